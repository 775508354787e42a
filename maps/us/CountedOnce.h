// For the units that a goal must count once, whichever way they go.
#pragma once

#include <algorithm>
#include <vector>

#include "library/Saved.h"

namespace campaign {

/// Marks the unit. True if it was not marked before, so that it is counted now.
inline bool markFirstTime(const SavedUnitMarks& counted, UnitId unit) {
  if (counted.has(unit)) return false;
  counted.mark(unit);
  return true;
}

/// Each id once, in ascending order: the holders of a list in which a holder stands once for each unit aboard.
inline std::vector<UnitId> distinct(std::vector<UnitId> ids) {
  std::ranges::sort(ids);
  const auto [last, end] = std::ranges::unique(ids);
  ids.erase(last, end);
  return ids;
}

}  // namespace campaign
