// Finding, spawning and removing units, and their settings.
#include <algorithm>

#include "headless/HeadlessEngine.h"

namespace campaign {

// ---- Finding units

std::optional<Unit> HeadlessEngine::getUnitById(UnitId unit) {
  accept("getUnitById", unit);
  // The Unit handed out holds the engine and an id, not the unit's data, so its values are looked
  // up when they are asked for.
  if (!world.board.find(unit)) return std::nullopt;
  return Unit{*this, unit};
}

std::optional<Unit> HeadlessEngine::getUnitAt(Tile tile) {
  accept("getUnitAt", tile);
  const BoardUnit* unit = world.board.unitAt(tile);
  if (!unit) return std::nullopt;
  return Unit{*this, unit->id};
}

UnitId HeadlessEngine::getUnitIdFromTransporterByIndex(UnitId transporter, int slot) {
  accept("getUnitIdFromTransporterByIndex", transporter, slot);
  // readCargo also answers for units that find no longer gives, so the check here limits the call
  // to transporters that find still knows.
  return world.board.find(transporter) ? readCargo(transporter, slot) : NO_UNIT;
}

bool HeadlessEngine::noUnitsLeft(PlayerId player) {
  accept("noUnitsLeft", player);
  // The filter does not look at holder, so a unit aboard another is not left out by it.
  return world.board.select([&](const BoardUnit& unit) { return unit.playerId == player; }).empty();
}

bool HeadlessEngine::noUnitsLeftExt(PlayerId player, const std::vector<TemplateId>& notCounted) {
  accept("noUnitsLeftExt", player, notCounted);
  const auto counts = [&](const BoardUnit& unit) {
    // A player with only units of the listed templates counts as having none left.
    return unit.playerId == player && std::ranges::count(notCounted, unit.templateId) == 0;
  };
  return world.board.select(counts).empty();
}

// ---- Spawning and removing units

Unit HeadlessEngine::spawnUnit(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                               std::optional<AiState> state) {
  // The script needs a Unit even when the call is turned down, so it gets one already taken off
  // the board. The state goes to accept alone and does not shape the new unit.
  if (!accept("spawnUnit", player, templateId, tile, squad, state)) return stillborn(player, templateId, tile);
  watchSpawn(player, templateId, tile, squad);
  return spawn(player, templateId, tile, squad);
}

void HeadlessEngine::spawnUnits(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                                std::optional<AiState> state, int count) {
  if (!accept("spawnUnits", player, templateId, tile, squad, state, count)) return;
  // Scenes hears of the batch once, however many units it has. With a count of zero or less no
  // unit is made.
  watchSpawn(player, templateId, tile, squad);
  for (int made = 0; made < count; ++made) spawn(player, templateId, tile, squad);
}

Unit HeadlessEngine::spawnUnitFreeTileSearch(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) {
  if (!accept("spawnUnitFreeTileSearch", player, templateId, tile, squad)) return stillborn(player, templateId, tile);
  // Scenes gets the tile that was asked for, while the unit is made on the free tile found near
  // it.
  watchSpawn(player, templateId, tile, squad);
  return spawn(player, templateId, world.board.freeTileNear(tile), squad);
}

// The Unit returned is the transporter; its cargo is reached through the cargo slots.
Unit HeadlessEngine::spawnUnitWithTransporter(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile,
                                              SquadId squad) {
  if (!accept("spawnUnitWithTransporter", player, transporter, cargo, tile, squad)) {
    return stillborn(player, transporter, tile);
  }
  watchSpawn(player, transporter, tile, squad);
  return spawnLoaded(player, transporter, cargo, tile, squad);
}

Unit HeadlessEngine::spawnUnitWithTransporterFreeTileSearch(PlayerId player, TemplateId transporter, TemplateId cargo,
                                                            Tile tile, SquadId squad) {
  if (!accept("spawnUnitWithTransporterFreeTileSearch", player, transporter, cargo, tile, squad)) {
    return stillborn(player, transporter, tile);
  }
  watchSpawn(player, transporter, tile, squad);
  // The free tile is searched for once, so transporter and cargo are made on the same one.
  return spawnLoaded(player, transporter, cargo, world.board.freeTileNear(tile), squad);
}

void HeadlessEngine::watchSpawn(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) {
  scenes.spawned(words(templateId, "of player", player, "at", tile, "into squad", squad), dispatcher.turn().round,
                 dispatcher.now(), dispatcher.runs);
}

Unit HeadlessEngine::spawn(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) {
  BoardUnit& unit = world.board.create(player, templateId, tile, squad);
  // If the board names a holder for the new unit, it goes aboard at once and does not stay in the
  // open.
  if (BoardUnit* holder = world.board.holderFor(unit)) world.board.load(unit, *holder);
  return {*this, unit.id};
}

Unit HeadlessEngine::spawnLoaded(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile, SquadId squad) {
  BoardUnit& holder = world.board.create(player, transporter, tile, squad);
  // The reference to the holder is still used after a second create, so the board must keep units
  // where they are in memory when it adds another. The cargo is loaded into this holder directly,
  // without asking holderFor.
  world.board.load(world.board.create(player, cargo, tile, squad), holder);
  return {*this, holder.id};
}

// Makes a real unit and takes it straight off the board, so the handle has an id of its own that
// readUnit can look up through ever.
Unit HeadlessEngine::stillborn(PlayerId player, TemplateId templateId, Tile tile) {
  BoardUnit& unit = world.board.create(player, templateId, tile, NO_SQUAD);
  world.board.takeOff(unit);
  return {*this, unit.id};
}

void HeadlessEngine::removeUnitEx(UnitId id, Animate animate) {
  BoardUnit* unit = acceptFor("removeUnitEx", id, animate);
  // A unit aboard a holder is left where it is.
  if (unit && unit->holder == NO_UNIT) battlefield.remove(*unit);
}

// ---- Settings

void HeadlessEngine::disableComponent(UnitId id, ComponentType component, int componentIndex) {
  BoardUnit* unit = acceptFor("disableComponent", id, component, componentIndex);
  // The pair is what counts: index 0 and index 1 of the same component are switched off
  // separately.
  if (!unit || std::ranges::count(unit->switches.disabledComponents, std::pair{component, componentIndex}) > 0) return;
  unit->switches.disabledComponents.emplace_back(component, componentIndex);  // a switch: off once is off
}

void HeadlessEngine::enableComponent(UnitId id, ComponentType component, int componentIndex) {
  if (BoardUnit* unit = acceptFor("enableComponent", id, component, componentIndex)) {
    std::erase(unit->switches.disabledComponents, std::pair{component, componentIndex});
  }
}

void HeadlessEngine::setReinforcementPoints(UnitId base, Tile edgeTile, Tile innerTile) {
  if (BoardUnit* unit = acceptFor("setReinforcementPoints", base, edgeTile, innerTile)) {
    // Only the inner tile is stored; the edge tile appears just in the told line.
    unit->reinforcementTile = innerTile;
    tell("Units bought from unit", base, "come in at", edgeTile, "and move to", innerTile);
  }
}

void HeadlessEngine::removeReinforcementsFromBase(UnitId base, TemplateId templateId) {
  if (BoardUnit* unit = acceptFor("removeReinforcementsFromBase", base, templateId)) {
    // The list belongs to this one base, so other bases are not affected.
    unit->notForSale.push_back(templateId);
  }
}

// ---- Behind `Unit`

// A unit that never was reads as `UnitState` says, with no cargo.
UnitState HeadlessEngine::readUnit(UnitId id) {
  dispatcher.countWork();
  // Looks among all units there ever were, so a handle to a removed or stillborn unit can still be
  // read.
  const BoardUnit* unit = world.board.ever(id);
  if (!unit) return {};
  UnitState state = *unit;
  // Worked out at each read and not stored: 1 attack made of 2 gives true, 2 of 2 gives false.
  state.hasAttacksLeft = unit->attacksMade < unit->attacksPerTurn;
  return state;
}

UnitId HeadlessEngine::readCargo(UnitId holder, int slot) {
  const BoardUnit* unit = world.board.ever(holder);
  if (!unit) return NO_UNIT;
  // A slot below 0 or past the last one reads as NO_UNIT. The signed size keeps the comparison
  // right for negative slots.
  return slot >= 0 && slot < std::ssize(unit->cargo) ? unit->cargo[slot] : NO_UNIT;
}

void HeadlessEngine::setHealth(UnitId id, int health) {
  // Stores the number as given; setting 0 does not take the unit off the board here.
  if (BoardUnit* unit = acceptFor("setHealth", id, health)) unit->health = health;
}

void HeadlessEngine::setActionPoints(UnitId id, double points) {
  if (BoardUnit* unit = acceptFor("setActionPoints", id, points)) unit->actionPoints = points;
}

void HeadlessEngine::setAttacksPerTurn(UnitId id, int attacks) {
  // The attacks already made stay counted, so raising the limit from 1 to 2 after one attack
  // leaves one more this turn.
  if (BoardUnit* unit = acceptFor("setAttacksPerTurn", id, attacks)) unit->attacksPerTurn = attacks;
}

void HeadlessEngine::setMaxPlaneTurns(UnitId id, int turns) { accept("setMaxPlaneTurns", id, turns); }

void HeadlessEngine::setPlaneTurns(UnitId id, int turns) { accept("setPlaneTurns", id, turns); }

void HeadlessEngine::setIsAttackable(UnitId id, bool attackable) {
  if (BoardUnit* unit = acceptFor("setIsAttackable", id, attackable)) unit->switches.attackable = attackable;
}

void HeadlessEngine::setCanBeCaptured(UnitId id, bool capturable) {
  // Read when the player taps an enemy building, which is refused as a target for capture if this
  // is off.
  if (BoardUnit* unit = acceptFor("setCanBeCaptured", id, capturable)) unit->switches.capturable = capturable;
}

}  // namespace campaign
