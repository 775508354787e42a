// For the units that a goal must count once, whichever way they go.
#pragma once

#include "library/Saved.h"

namespace campaign {

/// Marks the unit. True if it was not marked before, so that it is counted now.
inline bool markFirstTime(const SavedUnitMarks& counted, UnitId unit) {
  if (counted.has(unit)) return false;
  counted.mark(unit);
  return true;
}

}  // namespace campaign
