#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/BasicMap.h"

namespace campaign {

/// A list of unit ids that is followed through holders. A holder's id stands in it once for each listed unit inside,
/// besides the holder's own entry if it has one.
///
/// It is a saved list by value, stored at every change. An id with several entries has their number under
/// "<name>_<id>_count" as well.
class TrackedUnits {
 public:
  /// The name must outlive the script.
  TrackedUnits(BasicMap& map, std::string_view saveName) : map{map}, saveName{map, saveName} {}

  /// The units at the start of a game. They are not saved until `store`.
  void startWith(UnitList units) { entries.assign(units.begin(), units.end()); }
  void store() const;
  /// Reads the list back in its order; one saved before the order was kept comes back in ascending order.
  void load();

  void add(UnitId unit);
  /// For a boarding or an unloading: the first entry of the old id goes, and the new id is appended. Nothing if the
  /// old id is not listed.
  void switchTableEntry(UnitId oldId, UnitId newId);
  /// For a game saved while a holder's id stood in the list in place of each listed unit aboard it: each unit aboard
  /// a listed holder that the test takes stands for itself again.
  void takeBackRiders(const std::function<bool(Unit)>& takes = [](Unit) { return true; });
  /// Takes out every entry of the id, and deletes its key.
  void remove(UnitId unit);

  [[nodiscard]] bool contains(UnitId unit) const { return countOf(unit) > 0; }
  [[nodiscard]] UnitList ids() const { return entries; }

 private:
  [[nodiscard]] int countOf(UnitId unit) const;
  [[nodiscard]] std::string countKey(UnitId unit) const;
  void deleteKeys(UnitId unit) const;

  BasicMap& map;
  SavedListName saveName;
  std::vector<UnitId> entries;
};

}  // namespace campaign
