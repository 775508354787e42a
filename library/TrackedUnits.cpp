/*
 * Mirrors a vector in which ids may repeat to the savefile, with a count key for each repeated id.
 * Loading prefers the saved order and otherwise rebuilds repeats from the counts. A switch deletes
 * the old id's keys, then stores what remains.
 */
#include "library/TrackedUnits.h"

#include <algorithm>
#include <set>
#include <utility>

namespace campaign {

void TrackedUnits::store() const {
  map.utils.saveValuesFromTableIntoSavefile(saveName, entries);
  for (const UnitId unit : std::set<UnitId>(entries.begin(), entries.end())) {
    if (const int count = countOf(unit); count > 1) map.engine.storeValue(countKey(unit), count);
  }
}

void TrackedUnits::load() {
  if (auto ordered = map.utils.loadSavedOrder(saveName)) {
    entries = std::move(*ordered);
    return;
  }
  entries.clear();
  for (const UnitId unit : map.utils.loadValuesFromSavefileIntoeEmptyTable(saveName)) {
    // At least one entry, since the id was listed; 1 + CARGO_SLOTS is a holder's own entry plus
    // one per slot.
    const int count = std::max(1, readSavedCount(map.engine, countKey(unit), 1 + CARGO_SLOTS));
    entries.insert(entries.end(), static_cast<std::size_t>(count), unit);
  }
}

void TrackedUnits::add(UnitId unit) {
  entries.push_back(unit);
  store();
}

void TrackedUnits::switchTableEntry(UnitId oldId, UnitId newId) {
  const auto entry = std::ranges::find(entries, oldId);
  if (entry == entries.end()) return;
  // Must precede the erase: with 7, 7 listed, erasing first would leave a count of 1, and the old
  // count key would stay.
  deleteKeys(oldId);
  entries.erase(entry);
  add(newId);
}

void TrackedUnits::remove(UnitId unit) {
  deleteKeys(unit);
  std::erase(entries, unit);
}

void TrackedUnits::takeBackRiders(const std::function<bool(Unit)>& takes) {
  const std::vector<UnitId> listed = entries;
  std::vector<UnitId> holders;
  for (const UnitId id : listed) {
    if (std::ranges::find(holders, id) == holders.end()) holders.push_back(id);
  }
  std::ranges::sort(holders);
  for (const UnitId id : holders) {
    const auto holder = map.engine.getUnitById(id);
    if (!holder) continue;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const auto rider = holder->getLoadedUnitAt(slot);
      // Each switch uses up one of the holder's entries: 9, 9, 9 with riders 4 and 5 becomes 9, 4,
      // 5.
      if (rider && takes(*rider)) switchTableEntry(id, rider->getId());
    }
  }
}

int TrackedUnits::countOf(UnitId unit) const { return static_cast<int>(std::ranges::count(entries, unit)); }

std::string TrackedUnits::countKey(UnitId unit) const { return saveName.key(number(unit)) + "_count"; }

void TrackedUnits::deleteKeys(UnitId unit) const {
  map.engine.deleteValue(saveName.key(number(unit)));
  if (countOf(unit) > 1) map.engine.deleteValue(countKey(unit));
}

}  // namespace campaign
