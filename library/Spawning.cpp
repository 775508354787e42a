/*
 * Helpers over the engine that spawn units, move and unload transporters, stage a kill and give
 * squads their patrols. The spawn functions return the id of what they placed, and the transporter
 * one also stores its cargo's id for later use. The tasks await each engine step before the next
 * begins. A patrol is a list of orders that checkWaypoints gives again once the squad has none
 * left.
 */
#include "library/Format.h"
#include "library/Utils.h"

namespace campaign {

UnitId Utils::spawnUnitFromTable(SpawnRow row) {
  return engine.spawnUnit(row.player, row.templateId, row.tile, row.squad).getId();
}

UnitId Utils::spawnUnitFromShortTable(PlayerId player, SquadId squad, ShortSpawnRow row) {
  return spawnUnitFromTable({player, row.templateId, row.tile, squad});
}

UnitId Utils::spawnUnitInTransporter(SpawnRow row, TemplateId transporter) {
  engine.print(formatText("player: %i; transporter: %i; template: %i; column: %i; row: %i; squad: %i;",
                          {row.player, transporter, row.templateId, row.tile.x, row.tile.y, row.squad}));
  const UnitId holder =
      engine.spawnUnitWithTransporter(row.player, transporter, row.templateId, row.tile, row.squad).getId();
  // The game chooses the slot: a game that fills its holders from the last slot puts the unit there.
  UnitId cargo = NO_UNIT;
  // Slots are tried from 0 upwards, and the first that yields a unit ends the search.
  for (int slot = 0; slot < CARGO_SLOTS && cargo == NO_UNIT; ++slot) {
    cargo = engine.getUnitIdFromTransporterByIndex(holder, slot);
  }
  // The caller gets only the holder back, so the cargo is handed on through transportedUnit. It is
  // NO_UNIT if no slot yielded one.
  transportedUnit.store(cargo);
  return holder;
}

Task Utils::moveTransporterAndUnloadIt(UnitId transporter, UnitId cargo, Tile moveTile, Tile unloadTile) {
  // The move is awaited first, so that unloading does not start on the way.
  co_await engine.moveUnitEx(transporter, moveTile, Block::yes);
  co_await engine.unloadUnitFromTransporterEx(transporter, cargo, unloadTile, Block::yes);
}

Task Utils::killUnit(UnitId attacker, UnitId victim) {
  const auto unit = engine.getUnitById(victim);
  // A victim that no longer exists ends the task without an attack.
  if (!unit) co_return;
  // With one point of health left, even a weak hit is enough.
  unit->setHealth(1);
  co_await engine.attackUnitEx(attacker, victim, Block::yes);
}

void Utils::camouflageSquad(UnitList units) {
  for (const UnitId unit : units) engine.camouflageUnit(unit);
}

void Utils::removeSquad(UnitList units) {
  for (const UnitId unit : units) engine.removeUnitEx(unit, Animate::no);
}

void Utils::addLandUnitsToBase(UnitId) { engine.enableInteractionButton(InteractionButton::CARRIER_LAND); }

void Utils::removeLandUnitsFromBase(UnitId) { engine.disableInteractionButton(InteractionButton::CARRIER_LAND); }

void Utils::checkWaypoints(const AiCalculation& calculation, TileList waypoints) {
  // Without this test, every calculation would add the whole list again on top of the orders still
  // running.
  if (calculation.allMainOrderData.empty()) addWaypoints(calculation.squadId, waypoints);
}

void Utils::addWaypoints(SquadId squad, TileList waypoints) {
  for (const Tile waypoint : waypoints) {
    // The flag needs the id that addOrder returns. Three tiles give three MOVE orders of radius 1,
    // in list order, each holding fire.
    engine.enableOrderFlag(engine.addOrder(squad, waypoint, 1, AiOrder::MOVE), FLAG_HOLD_FIRE);
  }
}

}  // namespace campaign
