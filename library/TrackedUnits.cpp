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
    const int count = std::max(1, fromSaved<int>(map.engine.getValue(countKey(unit))));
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
  deleteKeys(oldId);
  entries.erase(entry);
  add(newId);
}

void TrackedUnits::remove(UnitId unit) {
  deleteKeys(unit);
  std::erase(entries, unit);
}

int TrackedUnits::countOf(UnitId unit) const { return static_cast<int>(std::ranges::count(entries, unit)); }

std::string TrackedUnits::countKey(UnitId unit) const { return saveName.key(number(unit)) + "_count"; }

void TrackedUnits::deleteKeys(UnitId unit) const {
  map.engine.deleteValue(saveName.key(number(unit)));
  if (countOf(unit) > 1) map.engine.deleteValue(countKey(unit));
}

}  // namespace campaign
