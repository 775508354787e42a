// The rows that the maps' tables are made of.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <vector>

#include "engine/Types.h"

namespace campaign {

/// The squad that scripts give the units they spawn for the player, unless they give `NO_SQUAD`.
inline constexpr SquadId PLAYER_SQUAD{0};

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

/// A unit that comes in on one tile and moves to another.
struct ArrivalRow {
  TemplateId templateId;
  Tile spawnTile;
  Tile moveTile = NO_TILE;  ///< Left out for one that stays where it appears.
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
using ShortSpawnTable = std::span<const ShortSpawnRow>;
using ArrivalTable = std::span<const ArrivalRow>;
using TemplateList = std::span<const TemplateId>;
using TileList = std::span<const Tile>;
using UnitList = std::span<const UnitId>;

/// A list of placed units: `constexpr auto beachIds = unitIds(4, 5, 6);`
constexpr auto unitIds(std::same_as<int> auto... ids) { return std::array<UnitId, sizeof...(ids)>{UnitId{ids}...}; }

/// A run of tiles in one column, both ends included.
inline std::vector<Tile> tilesOfColumn(int column, int firstRow, int lastRow) {
  std::vector<Tile> tiles;
  for (int row = firstRow; row <= lastRow; ++row) tiles.push_back({column, row});
  return tiles;
}

/// A run of tiles in one row, both ends included.
inline std::vector<Tile> tilesOfRow(int row, int firstColumn, int lastColumn) {
  std::vector<Tile> tiles;
  for (int column = firstColumn; column <= lastColumn; ++column) tiles.push_back({column, row});
  return tiles;
}

/// The number of rows of a table.
constexpr int lengthOf(const auto& table) { return static_cast<int>(std::size(table)); }

}  // namespace campaign
