#include <algorithm>

#include "library/Format.h"
#include "library/Saved.h"
#include "library/Utils.h"

namespace campaign {

namespace {

std::string highestKey(std::string_view saveName) { return formatText("%s_highest", {saveName}); }

/// The most entries that a saved list may have: each unit once, and a holder once more for each slot, as a list
/// followed through holders keeps it.
constexpr int MOST_ENTRIES = UNIT_IDS * (1 + CARGO_SLOTS);

// The order of a list saved by value: its length, and each id by its position from 1. A game saved before it was
// kept has no length, and reads its list in ascending order.
std::string orderKey(std::string_view saveName) { return formatText("%s_order", {saveName}); }
std::string orderKey(std::string_view saveName, int position) {
  return formatText("%s_order_%i", {saveName, position});
}

void saveOrder(ScriptManager& engine, std::string_view saveName, UnitList list) {
  int position = 0;
  for (const UnitId value : list) engine.storeValue(orderKey(saveName, ++position), number(value));
  engine.storeValue(orderKey(saveName), position);
}

/// The ids in the order saved, repeats included, but those whose own key has been deleted since. The order is stored
/// whole, so it ends at the first position not stored, whatever its length says.
std::vector<UnitId> loadOrder(ScriptManager& engine, std::string_view saveName, int length) {
  std::vector<UnitId> list;
  for (int position = 1; position <= length; ++position) {
    const auto value = readSaved<UnitId>(engine, orderKey(saveName, position));
    if (value == NO_UNIT) break;
    if (std::ranges::find(list, value) != list.end() || engine.getValue(savedListKey(saveName, number(value))) != -1) {
      list.push_back(value);
    }
  }
  return list;
}

std::vector<UnitId> withoutRepeats(std::vector<UnitId> list) {
  std::vector<UnitId> once;
  for (const UnitId value : list) {
    if (std::ranges::find(once, value) == once.end()) once.push_back(value);
  }
  return once;
}

template <class T>
void saveByPosition(ScriptManager& engine, std::string_view saveName, std::span<const T> list) {
  int position = 0;
  for (const T element : list) engine.storeValue(savedListKey(saveName, ++position), toSaved(element));
}

template <class T>
std::span<T> loadByPosition(ScriptManager& engine, std::string_view saveName, std::span<T> list) {
  int position = 0;
  for (T& element : list) {
    const double saved = readSavedNumber(engine, savedListKey(saveName, ++position), savedRange<T>());
    if (saved == -1) break;
    element = fromSaved<T>(saved);
  }
  return list;
}

}  // namespace

void Utils::saveValuesFromTableIntoSavefile(const SavedListName& listName, UnitList list) {
  const std::string_view saveName = listName.text();
  int highest = 0;
  for (const UnitId value : list) {
    engine.storeValue(savedListKey(saveName, number(value)), number(value));
    highest = std::max(highest, number(value));
  }
  engine.storeValue(highestKey(saveName), highest);
  saveOrder(engine, saveName, list);
}

std::vector<UnitId> Utils::loadValuesFromSavefileIntoeEmptyTable(const SavedListName& listName) {
  const std::string_view saveName = listName.text();
  const int highest = number(readSaved<UnitId>(engine, highestKey(saveName)));
  const int length = readSavedCount(engine, orderKey(saveName), MOST_ENTRIES);
  std::vector<UnitId> list;
  if (length >= 0) {
    list = withoutRepeats(loadOrder(engine, saveName, length));
  } else {
    for (int index = 0; index <= highest; ++index) {
      const auto value = readSaved<UnitId>(engine, savedListKey(saveName, index));
      if (value != NO_UNIT) list.push_back(value);
    }
  }
  // A highest of 0 stands both for an empty list and for one that holds only unit 0.
  if (highest <= 0 && list.empty()) engine.print("search index invalid!");
  return list;
}

std::optional<std::vector<UnitId>> Utils::loadSavedOrder(const SavedListName& listName) {
  const std::string_view saveName = listName.text();
  const int length = readSavedCount(engine, orderKey(saveName), MOST_ENTRIES);
  if (length < 0) return std::nullopt;
  return loadOrder(engine, saveName, length);
}

std::vector<UnitId>& Utils::addValueToTableAndSave(UnitId value, const SavedListName& listName,
                                                   std::vector<UnitId>& list) {
  const std::string_view saveName = listName.text();
  list.push_back(value);
  engine.storeValue(savedListKey(saveName, number(value)), number(value));
  if (number(value) > engine.getValue(highestKey(saveName))) engine.storeValue(highestKey(saveName), number(value));
  saveOrder(engine, saveName, list);
  return list;
}

std::vector<UnitId>& Utils::removeValueFromTableAndSave(UnitId value, const SavedListName& listName,
                                                        std::vector<UnitId>& list) {
  const std::string_view saveName = listName.text();
  const auto found = std::ranges::find(list, value);
  if (found == list.end()) {
    engine.print("ERROR, value was not found. The table has not been changed");
  } else {
    list.erase(found);
    engine.deleteValue(savedListKey(saveName, number(value)));
    saveOrder(engine, saveName, list);
  }
  return list;
}

void Utils::saveValuesFromTableIntoSavefileByCounter(const SavedListName& listName, UnitList list) {
  const std::string_view saveName = listName.text();
  saveByPosition(engine, saveName, list);
}

void Utils::saveValuesFromTableIntoSavefileByCounter(const SavedListName& listName, std::span<const double> list) {
  const std::string_view saveName = listName.text();
  saveByPosition(engine, saveName, list);
}

std::span<UnitId> Utils::loadValuesFromSavefileIntoExistingTable(const SavedListName& listName,
                                                                 std::span<UnitId> list) {
  const std::string_view saveName = listName.text();
  return loadByPosition(engine, saveName, list);
}

std::span<double> Utils::loadValuesFromSavefileIntoExistingTable(const SavedListName& listName,
                                                                 std::span<double> list) {
  const std::string_view saveName = listName.text();
  return loadByPosition(engine, saveName, list);
}

}  // namespace campaign
