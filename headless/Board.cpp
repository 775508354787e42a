/*
 * Keeps every unit in one map sorted by id, and answers which unit stands where and who holds
 * whom. Being aboard is recorded twice, in the unit's holder and in a slot of the holder's cargo,
 * and load and leaveHolder keep the two in step. Units that go only lose their alive flag, so
 * searches for living units test it, while record and ever do not.
 */
#include "headless/Board.h"

#include <algorithm>
#include <ranges>

#include "headless/Errors.h"
#include "headless/UnitKinds.h"
#include "headless/Words.h"

namespace campaign {
namespace {

/// Which of the units on one tile a lookup gives: the highest.
int prominence(const BoardUnit& unit) {
  // A mine ranks lowest, a mobile unit without slots above it, and holders and immobile units
  // highest.
  if (kindOf(unit.templateId) == UnitKind::mine) return 0;
  return isMobile(unit.templateId) && cargoSlots(unit.templateId) == 0 ? 1 : 2;
}

}  // namespace

bool UnitSwitches::can(ComponentType component) const {
  return std::ranges::none_of(disabledComponents, [&](const auto& off) { return off.first == component; });
}

void Board::place(const PlacedUnit& placed) {
  // Units that are gone count too, so an id is not used twice. Both checks come before the record
  // is made, so a refusal leaves the board unchanged.
  if (units.contains(placed.id)) throw Refused{words("unit", placed.id, "is placed twice")};
  BoardUnit* holder = find(placed.holder);
  if (placed.holder != NO_UNIT && !(holder && hasRoom(*holder, placed.templateId))) {
    throw Refused{words("no earlier unit", placed.holder, "has room for unit", placed.id)};
  }
  // Adding to a std::map moves no other element, so the holder pointer stays valid.
  BoardUnit& unit = units[placed.id];
  unit.id = placed.id;
  unit.templateId = placed.templateId;
  unit.playerId = placed.player;
  unit.squadId = placed.squad;
  unit.tile = placed.tile;
  unit.rotation = placed.facing;
  unit.health = placed.health;
  unit.actionPoints = unit.actionPointsPerTurn = placed.actionPoints;
  unit.switches = unit.placedSwitches = placed.switches;
  // Overrides the placed tile with the holder's.
  if (holder) load(unit, *holder);
  // A placed id 250 makes the next new one 251; a placed 40 leaves the initial 100 alone.
  nextId = std::max(nextId, number(placed.id) + 1);
}

void Board::numberUnits(Numbering way) {
  // Placed ids go up to 999. The other way's ids are far above them, and a gap between two of them finds a script
  // that takes the next unit made for the one after the last.
  constexpr int otherIdStep = 7;
  numbering = way;
  if (way == Numbering::other) {
    nextId = number(FIRST_OTHER_ID);
    idStep = otherIdStep;
  }
}

BoardUnit& Board::create(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) {
  const UnitId id{nextId};
  place({.id = id, .templateId = templateId, .player = player, .tile = tile, .squad = squad});
  // Replaces the step of one that place has just made: in the other numbering, 100000 is followed
  // by 100007.
  nextId = number(id) + idStep;
  return record(id);
}

const BoardUnit* Board::ever(UnitId id) const {
  const auto found = units.find(id);
  return found != units.end() ? &found->second : nullptr;
}

BoardUnit* Board::find(UnitId id) {
  const auto found = units.find(id);
  return found != units.end() && found->second.alive ? &found->second : nullptr;
}

BoardUnit* Board::unitAt(Tile tile) {
  BoardUnit* best = nullptr;
  for (auto& [id, unit] : units) {
    // Cargo shares its holder's tile, so it is skipped and the holder is found instead.
    if (!unit.alive || unit.tile != tile || unit.holder != NO_UNIT) continue;
    // Among equals the lowest id wins, as only a strictly higher rank replaces the best.
    if (!best || prominence(unit) > prominence(*best)) best = &unit;
  }
  return best;
}

std::vector<UnitId> Board::squad(SquadId squad) const {
  return select([&](const BoardUnit& unit) { return unit.membership() == squad; });
}

// Tries the tile itself, then ever larger squares around it, each scanned from its lowest row and
// column and cut off at 0. With 4,4 taken, the next tried is 3,3. A mine makes a tile count as
// taken.
Tile Board::freeTileNear(Tile tile) {
  for (int reach = 0;; ++reach) {
    for (int y = std::max(0, tile.y - reach); y <= tile.y + reach; ++y) {
      for (int x = std::max(0, tile.x - reach); x <= tile.x + reach; ++x) {
        if (!unitAt({x, y})) return {x, y};
      }
    }
  }
}

bool Board::hasRoom(const BoardUnit& holder, TemplateId cargo) {
  // Counts filled slots, since cargo may contain blank ones.
  const auto aboard = std::ranges::count_if(holder.cargo, [](UnitId id) { return id != NO_UNIT; });
  return canCarry(holder.templateId, cargo) && aboard < cargoSlots(holder.templateId);
}

int Board::slotFilled(const BoardUnit& holder, int nth) const {
  const int slots = cargoSlots(holder.templateId);
  // With 5 slots in the other numbering, nth 0 gives slot 4 and nth 4 gives slot 0. A number out
  // of range comes back unchanged.
  return numbering == Numbering::other && nth >= 0 && nth < slots ? slots - 1 - nth : nth;
}

BoardUnit* Board::holderFor(const BoardUnit& unit) {
  for (auto& [id, other] : units) {
    if (other.alive && other.tile == unit.tile && other.playerId == unit.playerId && other.holder == NO_UNIT &&
        hasRoom(other, unit.templateId)) {
      return &other;
    }
  }
  return nullptr;
}

void Board::load(BoardUnit& unit, BoardUnit& holder) {
  // Frees the slot in any former holder first. Room is not checked here; that is up to the caller.
  put(unit, holder.tile);
  unit.holder = holder.id;
  std::vector<UnitId>& slots = holder.cargo;
  if (numbering == Numbering::other) {
    // Cargo normally grows only as needed, so blank slots are added first: the first unit aboard a
    // carrier can then take slot 4. The maximum keeps filled slots from being cut off.
    slots.resize(std::max(slots.size(), static_cast<std::size_t>(cargoSlots(holder.templateId))), NO_UNIT);
    if (const auto freeSlot = std::find(slots.rbegin(), slots.rend(), NO_UNIT); freeSlot != slots.rend()) {
      *freeSlot = unit.id;
      return;
    }
  } else if (const auto freeSlot = std::ranges::find(slots, NO_UNIT); freeSlot != slots.end()) {
    *freeSlot = unit.id;
    return;
  }
  // Reached in the usual numbering when no earlier slot is blank.
  slots.push_back(unit.id);
}

void Board::put(BoardUnit& unit, Tile tile) {
  leaveHolder(unit);
  for (const UnitId id : withCargo(unit)) record(id).tile = tile;
}

std::vector<UnitId> Board::takeOff(BoardUnit& unit) {
  leaveHolder(unit);
  // Listed after the unit has left its own holder, but its links to its cargo stay, so a lost
  // transporter still shows what it carried.
  const auto gone = withCargo(unit);
  for (const UnitId id : gone) record(id).alive = false;
  return gone;
}

void Board::refill(PlayerId player) {
  for (auto& [id, unit] : units) {
    if (!unit.alive || unit.playerId != player) continue;
    unit.actionPoints = unit.actionPointsPerTurn;
    unit.attacksMade = 0;
  }
}

void Board::forgetSwitches() {
  // Goes back to the switches the unit was placed with, which need not be the defaults.
  for (auto& [id, unit] : units) unit.switches = unit.placedSwitches;
}

void Board::leaveHolder(BoardUnit& unit) {
  if (unit.holder == NO_UNIT) return;
  // The slot is blanked, not erased, because erasing would shift the later units to other slots.
  std::ranges::replace(record(unit.holder).cargo, unit.id, NO_UNIT);
  unit.holder = NO_UNIT;
}

std::vector<UnitId> Board::withCargo(const BoardUnit& unit) {
  std::vector<UnitId> all{unit.id};
  // The list grows while it is walked, so cargo within cargo is found too: 1 holding 2 holding 3
  // gives 1, 2, 3. An index is used because push_back may move the elements.
  for (std::size_t next = 0; next < all.size(); ++next) {
    for (const UnitId id : record(all[next]).cargo) {
      if (id != NO_UNIT) all.push_back(id);
    }
  }
  return all;
}

}  // namespace campaign
