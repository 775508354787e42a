/*
 * Reads and writes numbers in the saved game, where -1 stands for a key never stored. Checked
 * reads go through readSavedNumber, which turns an unusable number into that same -1. Saved
 * variables enter themselves in their script's list, which storing and loading then walk in order
 * of construction.
 */
#include "library/Saved.h"

#include <cmath>

#include "library/Format.h"

namespace campaign {

double readSavedNumber(ScriptManager& engine, std::string_view key, SavedRange range) {
  const double value = engine.getValue(key);
  // The test for -1 comes first, so a missing key stays silent even where the range starts at 0.
  if (value == -1 || (std::isfinite(value) && value >= range.lowest && value <= range.highest)) return value;
  engine.print(formatText("The saved value of %s is out of its range, and reads as never stored", {key}));
  return -1;
}

int readSavedCount(ScriptManager& engine, std::string_view key, int most) {
  // With most at 10, a saved 10 is kept, 11 gives -1, and 2.7 is cut to 2.
  return static_cast<int>(readSavedNumber(engine, key, {0, static_cast<double>(most)}));
}

std::string savedListKey(std::string_view saveName, int index) { return formatText("%s_%i", {saveName, index}); }

std::string KeyPattern::key(int value) const { return formatText(pattern, {value}); }

void SavedTile::store(Tile tile) const {
  x.store(tile.x);
  y.store(tile.y);
}

std::optional<Tile> SavedTile::read() const {
  const Tile tile{x.read(), y.read()};
  // One missing coordinate is enough to void the pair.
  if (tile.x == -1 || tile.y == -1) return std::nullopt;
  return tile;
}

void SavedTile::erase() const {
  x.erase();
  y.erase();
}

void SavingScript::storeSavedVariables() const {
  for (const SavedVariableBase* variable : savedVariables) variable->store();
}

void SavingScript::loadSavedVariables() {
  for (SavedVariableBase* variable : savedVariables) variable->load();
}

SavedVariableBase::SavedVariableBase(SavingScript& script, std::string_view key, double start, SavedRange range)
    : key{script, key, NameKind::savedVariable}, value{start}, range{range} {
  // The list keeps this address, so the variable must stay where it was built.
  script.savedVariables.push_back(this);
}

}  // namespace campaign
