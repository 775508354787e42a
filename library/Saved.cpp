#include "library/Saved.h"

#include "library/Format.h"

namespace campaign {

std::string savedListKey(std::string_view saveName, int index) { return formatText("%s_%i", {saveName, index}); }

std::string KeyPattern::key(int value) const { return formatText(pattern, {value}); }

void SavedTile::store(Tile tile) const {
  x.store(tile.x);
  y.store(tile.y);
}

std::optional<Tile> SavedTile::read() const {
  const Tile tile{x.read(), y.read()};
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

SavedVariableBase::SavedVariableBase(SavingScript& script, std::string_view key, double start)
    : key{script, key, NameKind::savedVariable}, value{start} {
  script.savedVariables.push_back(this);
}

}  // namespace campaign
