// Cargo dies with its holder, and the crew of a cleared nest with the nest, without an event of their own.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "library/BasicMap.h"

namespace campaign {

/// Holders, each once for every unit aboard that a goal counts, so that those who die with a holder are counted.
/// Saved by position, with its length under a key of its own.
class HolderList {
 public:
  /// The names must outlive the script.
  HolderList(BasicMap& map, std::string_view name, std::string_view lengthKey)
      : map{map}, name{map, name}, length{map, lengthKey} {}

  /// Empty if it was never stored.
  void load() {
    entries.resize(static_cast<std::size_t>(std::max(length.read(), 0)));
    map.utils.loadValuesFromSavefileIntoExistingTable(name, entries);
  }
  void store() const {
    map.utils.saveValuesFromTableIntoSavefileByCounter(name, entries);
    length.store(lengthOf(entries));
  }

  void add(UnitId holder) {
    entries.push_back(holder);
    store();
  }
  /// One entry goes, and the list is stored. Nothing if the holder has none.
  void strikeOff(UnitId holder) {
    const auto entry = std::ranges::find(entries, holder);
    if (entry == entries.end()) return;
    entries.erase(entry);
    store();
  }
  /// Every entry of the holder goes, without storing. How many there were.
  int takeAll(UnitId holder) { return static_cast<int>(std::erase(entries, holder)); }

  [[nodiscard]] int count(UnitId holder) const { return static_cast<int>(std::ranges::count(entries, holder)); }
  [[nodiscard]] bool empty() const { return entries.empty(); }

  /// A unit can be shot in a nest, and is counted then: a holder that carries fewer counted units than it has
  /// entries loses the rest, so that its own loss does not count them again.
  template <class Counted>
  void forgetTheFallen(Counted isCounted) {
    for (const UnitId id : holders()) {
      const auto holder = map.engine.getUnitById(id);
      if (!holder) continue;
      int aboard = 0;
      for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
        const auto unit = holder->getLoadedUnitAt(slot);
        if (unit && isCounted(*unit)) ++aboard;
      }
      for (int listed = count(id); listed > aboard; --listed) strikeOff(id);
    }
  }

 private:
  /// Each holder once.
  [[nodiscard]] std::vector<UnitId> holders() const {
    std::vector<UnitId> ids = entries;
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  }

  BasicMap& map;
  SavedListName name;
  SavedKey<int> length;
  std::vector<UnitId> entries;
};

}  // namespace campaign
