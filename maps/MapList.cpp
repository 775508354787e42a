/*
 * Expands one list of maps twice, first into declarations of the load functions and then into a
 * table of names and loaders, which `findMap` searches in order.
 */
#include "maps/MapList.h"

#include <algorithm>

namespace campaign {

#define MAP(name) std::unique_ptr<MapScript> load_##name(ScriptManager& engine);
#include "maps/MapList.inc"
#undef MAP

std::span<const MapEntry> allMaps() {
  static constexpr MapEntry maps[]{
#define MAP(name) {#name, load_##name},
#include "maps/MapList.inc"
#undef MAP
  };
  return maps;
}

const MapEntry* findMap(std::string_view name) {
  const auto maps = allMaps();
  const auto found = std::ranges::find(maps, name, &MapEntry::name);
  return found == maps.end() ? nullptr : &*found;
}

}  // namespace campaign
