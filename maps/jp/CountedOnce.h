#pragma once

#include "library/Saved.h"

namespace campaign {

/// Marks a unit as counted, for a unit that may come back: one captured and taken back, or a nest cleared and manned
/// again. True only the first time.
inline bool firstCountOf(const SavedUnitMarks& counted, UnitId unit) {
  if (counted.has(unit)) return false;
  counted.mark(unit);
  return true;
}

}  // namespace campaign
