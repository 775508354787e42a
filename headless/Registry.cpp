/*
 * Keeps the script's registrations by number and finds the ones an event is for by testing each
 * with `matches`.
 */
#include "headless/Registry.h"

#include <algorithm>

namespace campaign {

void Registry::remove(std::string_view triggerName) {
  // Drops every registration of that name. The name is remembered only if there was one, so an
  // unknown name leaves no trace.
  if (std::erase_if(entries, [&](const auto& entry) { return entry.second.triggerName == triggerName; }) > 0) {
    removed.emplace(triggerName);
  }
}

void Registry::leaveOut(std::string_view callbackName) {
  std::erase_if(entries, [&](const auto& entry) { return entry.second.callbackName == callbackName; });
}

bool Registry::hasHadName(std::string_view triggerName) const {
  return removed.contains(triggerName) ||
         std::ranges::any_of(entries, [&](const auto& entry) { return entry.second.triggerName == triggerName; });
}

std::vector<int> Registry::matching(const Occurrence& occurrence) const {
  // Walking the map by rising number gives the order of registration.
  std::vector<int> numbers;
  for (const auto& [number, trigger] : entries) {
    if (matches(trigger, occurrence)) numbers.push_back(number);
  }
  return numbers;
}

bool Registry::halts(const Occurrence& entering) const {
  return std::ranges::any_of(entries, [&](const auto& entry) { return campaign::halts(entry.second, entering); });
}

}  // namespace campaign
