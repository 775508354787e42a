#pragma once

#include <string_view>

#include "library/Saved.h"

namespace campaign {

/// Two saved unit ids, which may be the same. A free slot holds `NO_UNIT`, and so does one that was never stored.
struct UnitSlots {
  UnitSlots(SavingScript& script, std::string_view firstKey, std::string_view secondKey)
      : first{script, firstKey, NO_UNIT}, second{script, secondKey, NO_UNIT} {}

  [[nodiscard]] bool contains(UnitId unit) const { return first == unit || second == unit; }
  [[nodiscard]] bool hasRoom() const { return contains(NO_UNIT); }

  /// Takes the first free slot. Nothing if there is none.
  void add(UnitId unit) { replace(NO_UNIT, unit); }
  /// Frees one slot only. Nothing if the unit has none.
  void remove(UnitId unit) { replace(unit, NO_UNIT); }

  SavedVariable<UnitId> first;
  SavedVariable<UnitId> second;

 private:
  void replace(UnitId before, UnitId after) {
    if (contains(before)) (first == before ? first : second) = after;
  }
};

}  // namespace campaign
