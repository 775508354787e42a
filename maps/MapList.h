// Every map script by name.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/MapScript.h"

namespace campaign {

struct MapEntry {
  std::string_view name;
  /// Constructs a fresh script. The engine must outlive it.
  std::unique_ptr<MapScript> (*load)(ScriptManager& engine);
};

std::span<const MapEntry> allMaps();

/// The map of that name, or null.
const MapEntry* findMap(std::string_view name);

}  // namespace campaign
