// A unit that the map places inside a bunker or nest raises no boarding of its own.
#pragma once

#include "library/BasicMap.h"
#include "library/HolderList.h"

namespace campaign {

/// Placed units have small ids, as the scans of other maps take them to.
inline constexpr int highestPlacedUnitId = 100;

/// Enters in the list every holder that the map places with counted units aboard, once for each of them. For the
/// start, before anything has been spawned.
template <class IsHolder, class ListFor>
void listPlacedCrews(BasicMap& map, IsHolder isHolder, ListFor listFor) {
  for (int id = 0; id <= highestPlacedUnitId; ++id) {
    const auto holder = map.engine.getUnitById(UnitId{id});
    if (!holder || !isHolder(*holder)) continue;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const auto unit = holder->getLoadedUnitAt(slot);
      if (!unit) continue;
      if (HolderList* list = listFor(*unit)) list->add(holder->getId());
    }
  }
}

}  // namespace campaign
