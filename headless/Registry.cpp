#include "headless/Registry.h"

#include <algorithm>

namespace campaign {
namespace {

template <class T>
bool passes(T filter, T value) {
  return filter == static_cast<T>(-1) || filter == value;
}

bool passesUnits(const UnitFilter& filter, const Occurrence& occurrence) {
  if (!passes(filter.player, occurrence.player)) return false;
  if (number(filter.templateId) == -1 && filter.id == NO_UNIT) return true;
  return std::ranges::any_of(occurrence.units, [&](Occurrence::Party unit) {
    return passes(filter.templateId, unit.templateId) && passes(filter.id, unit.id);
  });
}

bool passesTurn(const TurnFilter& filter, const Occurrence& occurrence) {
  if (!passes(filter.player, occurrence.player)) return false;
  return filter.round == -1 ? passes(filter.turn, occurrence.turn) : filter.round == occurrence.turn / 2;
}

// The filters that a kind does not use are -1, so one test serves all kinds.
bool matches(const Trigger& trigger, const Occurrence& occurrence) {
  return trigger.kind == occurrence.kind && passes(trigger.tile.x, occurrence.tile.x) &&
         passes(trigger.tile.y, occurrence.tile.y) && passesUnits(trigger.unit, occurrence) &&
         passesTurn(trigger.when, occurrence) && passes(trigger.squad, occurrence.squad) &&
         passes(trigger.button, occurrence.button) && passes(trigger.controllerButton, occurrence.controllerButton);
}

}  // namespace

void Registry::remove(std::string_view triggerName) {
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
  std::vector<int> numbers;
  for (const auto& [number, trigger] : entries) {
    if (matches(trigger, occurrence)) numbers.push_back(number);
  }
  return numbers;
}

bool Registry::halts(const Occurrence& entering) const {
  return std::ranges::any_of(entries,
                             [&](const auto& entry) { return entry.second.flag && matches(entry.second, entering); });
}

}  // namespace campaign
