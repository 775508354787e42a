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

/// Something that happened, as the filters see it. What no filter of its kind reads may be left out.
struct Occurrence {
  struct Party {
    TemplateId templateId;
    UnitId id;
  };

  TriggerKind kind;
  PlayerId player = NO_PLAYER;
  std::vector<Party> units;  ///< One of them has to pass both the template and the unit filter.
  Tile tile = NO_TILE;
  SquadId squad = NO_SQUAD;
  int turn = -1;
  InteractionButton button = ANY;
  ControllerButton controllerButton = ANY;
  Event event;
};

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
