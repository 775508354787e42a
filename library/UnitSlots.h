#pragma once

#include "library/Saved.h"

namespace campaign {

/// Two saved unit ids used as slots. A free slot holds `NO_UNIT`, and one unit may fill both.
class UnitSlots {
 public:
  UnitSlots(SavedVariable<UnitId>& first, SavedVariable<UnitId>& second) : first{first}, second{second} {}

  [[nodiscard]] bool contains(UnitId unit) const { return first == unit || second == unit; }
  [[nodiscard]] bool hasRoom() const { return contains(NO_UNIT); }

  /// Takes the first free slot. Nothing if there is none.
  void add(UnitId unit) { replace(NO_UNIT, unit); }
  /// Frees one slot only. Nothing if the unit has none.
  void remove(UnitId unit) { replace(unit, NO_UNIT); }

 private:
  void replace(UnitId before, UnitId after) {
    if (contains(before)) (first == before ? first : second) = after;
  }

  SavedVariable<UnitId>& first;
  SavedVariable<UnitId>& second;
};

}  // namespace campaign
