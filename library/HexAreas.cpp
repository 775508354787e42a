#include "library/Format.h"
#include "library/Utils.h"

namespace campaign {

namespace {

constexpr int EASTWARDS = 1;
constexpr int WESTWARDS = -1;

/// 1 for an odd number, also a negative one.
constexpr int parity(int value) { return value & 1; }

/// A negative column or row would register "any", and so arm a whole row or column.
constexpr bool canBeWatched(Tile tile) { return tile.x >= 0 && tile.y >= 0; }

/// The first and last column of an area's row at a distance from its centre row.
struct RowSpan {
  int west;
  int east;
};

constexpr RowSpan rowSpan(Tile centre, int radius, int distance) {
  const int west = centre.x - radius + (distance + parity(centre.y)) / 2;
  return {west, west + 2 * radius - distance};
}

}  // namespace

void Utils::createSector(Tile start, int radius, int direction, UnitFilter unit, Stop stopUnit,
                         CallbackFor<EnterTile> callback, TriggerName name) {
  for (int row = 0; row < radius; ++row) {
    const int width = direction == EASTWARDS ? radius - row : row + 1;
    for (int step = 0; step < width; ++step) {
      const Tile tile{start.x + step * direction, start.y};
      if (canBeWatched(tile)) engine.addOnEnterTileTrigger(tile, unit, stopUnit, callback, name);
    }
    start = {start.x + parity(start.y), start.y - 1};
  }
}

void Utils::addOnEnterAreaTrigger(Tile centre, int radius, UnitFilter unit, Stop stopUnit,
                                  CallbackFor<EnterTile> callback, TriggerName name) {
  if (canBeWatched(centre)) engine.addOnEnterTileTrigger(centre, unit, stopUnit, callback, name);

  const auto sector = [&](Tile start, int direction) {
    createSector(start, radius, direction, unit, stopUnit, callback, name);
  };
  const auto [x, y] = centre;
  const RowSpan rim = rowSpan(centre, radius, radius);
  sector({rim.west, y + radius}, EASTWARDS);                                      // upper left
  sector({rim.east, y + radius}, WESTWARDS);                                      // upper right
  sector({x + 1, y}, EASTWARDS);                                                  // right
  sector({x + parity(y), y - 1}, WESTWARDS);                                      // lower right
  sector({x + parity(y) - radius, y - 1}, EASTWARDS);                             // lower left
  sector({rowSpan(centre, radius, radius - 1).west, y + radius - 1}, WESTWARDS);  // left
}

void Utils::addOnEnterCircleTrigger(Tile centre, int radius, UnitFilter unit, Stop stopUnit,
                                    CallbackFor<EnterTile> callback, TriggerName name) {
  const auto watch = [&](Tile tile) {
    if (!canBeWatched(tile)) return;
    engine.addOnEnterTileTrigger(tile, unit, stopUnit, callback, name);
    engine.print(formatText("ring tile: column %i, row %i", {tile.x, tile.y}));
  };
  const auto row = [&](int distance) { return rowSpan(centre, radius, distance); };
  const int y = centre.y;
  for (int i = 0; i < radius; ++i) watch({row(radius).west + i, y + radius});      // upper side
  for (int i = 0; i < radius; ++i) watch({row(radius - i).east, y + radius - i});  // upper right
  for (int i = 0; i < radius; ++i) watch({row(i).east, y - i});                    // right
  for (int i = 0; i < radius; ++i) watch({row(radius).east - i, y - radius});      // lower side
  for (int i = 0; i < radius; ++i) watch({row(radius - i).west, y - radius + i});  // lower left
  for (int i = 0; i < radius; ++i) watch({row(i).west, y + i});                    // left
}

}  // namespace campaign
