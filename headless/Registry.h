// The registrations of a script, and which of them an event is for.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Triggers.h"

namespace campaign {

class Registry {
 public:
  /// Numbers count up in the order of registration and are never reused.
  using Entries = std::map<int, Trigger>;

  void add(Trigger trigger) { entries.emplace(next++, std::move(trigger)); }
  void remove(std::string_view triggerName);
  /// Drops the registrations of that callback as if they had never been made, as a save of an older version lacks them.
  void leaveOut(std::string_view callbackName);
  /// Whether a registration of this game has had that trigger name, removed or not.
  [[nodiscard]] bool hasHadName(std::string_view triggerName) const;

  [[nodiscard]] const Entries& all() const { return entries; }
  /// The number that the next registration gets.
  [[nodiscard]] int nextNumber() const { return next; }
  /// The names of the registrations removed.
  [[nodiscard]] const std::set<std::string, std::less<>>& removedNames() const { return removed; }
  /// As a save had them.
  void restore(Entries saved, int nextNumber, std::set<std::string, std::less<>> removedNames) {
    entries = std::move(saved);
    next = nextNumber;
    removed = std::move(removedNames);
  }
  /// The numbers of the registrations that wait for this, in order.
  [[nodiscard]] std::vector<int> matching(const Occurrence& occurrence) const;
  /// Whether a registration with the stop flag waits for this.
  [[nodiscard]] bool halts(const Occurrence& entering) const;

 private:
  Entries entries;
  int next = 0;
  /// The names of the registrations removed; those of the rest are in `entries`.
  std::set<std::string, std::less<>> removed;
};

}  // namespace campaign
