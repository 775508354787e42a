// The crew of a bunker or nest dies with its clearing, without an event of its own, and a unit that the map places
// inside one raises no boarding.
#pragma once

#include "library/BasicMap.h"
#include "library/HolderList.h"

namespace campaign {

/// Placed units have small ids, as the scans of other maps take them to.
inline constexpr int highestPlacedUnitId = 100;

[[nodiscard]] inline bool isBunker(Unit unit) {
  const TemplateId kind = unit.getTemplateId();
  return kind == Units::BUNKER || kind == Units::US_MG_NEST || kind == Units::JP_MG_NEST;
}

/// Enters in its list every bunker or nest that the map places with counted units aboard, once for each of them.
/// For the start, before anything has been spawned. `listFor` gives the list of the goal that counts a unit, or null.
template <class ListFor>
void listPlacedCrews(BasicMap& map, ListFor listFor) {
  for (int id = 0; id <= highestPlacedUnitId; ++id) {
    const auto holder = map.engine.getUnitById(UnitId{id});
    if (!holder || !isBunker(*holder)) continue;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const auto unit = holder->getLoadedUnitAt(slot);
      if (!unit) continue;
      if (HolderList* list = listFor(*unit)) list->add(holder->getId());
    }
  }
}

/// A counted unit that mans a bunker or nest is entered under it, in the list of its goal.
inline void enterCrew(Transported boarding, HolderList* list) {
  if (list && isBunker(boarding.holder)) list->add(boarding.holder.getId());
}

/// A counted unit that leaves a bunker or nest is struck off.
inline void strikeOffCrew(Transported unloading, HolderList* list) {
  if (list && isBunker(unloading.holder)) list->strikeOff(unloading.holder.getId());
}

/// The crew that dies with a bunker or nest, cleared or destroyed: its entries go, and the list is stored if it had
/// any.
inline int takeCrew(HolderList& list, UnitId bunker) {
  const int crew = list.takeAll(bunker);
  if (crew > 0) list.store();
  return crew;
}

}  // namespace campaign
