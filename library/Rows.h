// The rows that the maps' tables are made of.
#pragma once

#include <array>
#include <concepts>
#include <span>

#include "engine/Types.h"

namespace campaign {

struct MissionRow {
  MissionId id;
  Rank rank;
  TextKey title;
  int xp;
};

struct SpawnRow {
  PlayerId player;
  TemplateId templateId;
  Tile tile;
  SquadId squad;
};

/// A spawn row whose player and squad are given separately.
struct ShortSpawnRow {
  TemplateId templateId;
  Tile tile;
};

/// One line of a cutscene.
struct Subtitle {
  TextKey text;
  Seconds duration;
};

/// A mission whose progress counts up to a target. The counter's text shows the count as "x".
struct Counter {
  MissionId mission;
  int target;
  TextKey text;
};

using SpawnTable = std::span<const SpawnRow>;
using TileList = std::span<const Tile>;
using UnitList = std::span<const UnitId>;

/// A list of placed units: `constexpr auto beachIds = unitIds(4, 5, 6);`
constexpr auto unitIds(std::same_as<int> auto... ids) { return std::array<UnitId, sizeof...(ids)>{UnitId{ids}...}; }

/// The number of rows of a table.
constexpr int lengthOf(const auto& table) { return static_cast<int>(std::size(table)); }

}  // namespace campaign
