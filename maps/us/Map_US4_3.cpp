/*
 * Scripts a map that is won when a supply truck enters one goal tile. The engine runs the class's
 * callbacks as triggers fire: setTriggers ties events to them, the intro brings in the column and
 * opens two goals, and a crossed line, a sighting or an attack opens the other three. Where a
 * scene has to wait its turn, the callback first stores a tile in a saved key and the scene reads
 * it back. Capture and destruction close the goals. The truck's arrival claims the ending before
 * it does anything else, so a game whose ending is already decided is not won as well.
 */
#include "library/text/US4.h"
#include "maps/us/US4Map.h"

namespace campaign {
namespace {

// The ids skip 2, so they are not positions in the table below: protectTank is 4 but stands in the
// third row.
constexpr struct {
  MissionId leadTruck{1}, captureOutpost{3}, protectTank{4}, captureDestroyAirfield{5}, destroyArtillery{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.leadTruck, Rank::primary, Text::T_CAMP_US4_3_PRIMARY1, 50},
    {missionIds.captureOutpost, Rank::secondary, Text::T_MISSION_CAP_OUTPOST, 50},
    {missionIds.protectTank, Rank::secondary, Text::T_CAMP_US4_3_SECONDARY1, 100},
    {missionIds.captureDestroyAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
    {missionIds.destroyArtillery, Rank::secondary, Text::T_CAMP_US4_3_SECONDARY3, 50},
};

// villageAttack is left out of addAiOrders on purpose of play: its one order comes from
// outpostSightedCutscene, after the player has been shown the outpost.
constexpr struct {
  SquadId easternVillageDefenders{1}, easternSniper{2}, villageDef{3}, villageAttack{4};
  SquadId artillery{8}, airplanes{9}, lastSquad{10}, airfieldNest{13}, westernNest{14};
  SquadId easternDestroyer{15}, easternBS{16}, westernDestroyer{17}, westernBS{18}, watchtower{19}, centralAA{20};
} enemySquadIds;

constexpr UnitId guardedUnitId{0};

constexpr Tile arrival{29, 19};
constexpr Tile mediumTankStart{26, 17};
constexpr Tile goal{2, 20};
constexpr Tile goalMarker{2, 24};  // four rows off the goal
constexpr Tile outpost{15, 10};
constexpr Tile airfield{13, 16};
constexpr Tile artillery{12, 13};
// Five tiles of column 21, rows 10 to 14, armed as one line. The first unit to step on one of them
// sets off the outpost scene.
constexpr Tile outpostLine[]{{21, 10}, {21, 11}, {21, 12}, {21, 13}, {21, 14}};

constexpr Discovery outpostDiscovery{
    outpost, {Text::T_CAMP_US4_3_PRIMARY5_FLAVOR1, 3s}, {Text::T_CAMP_US4_3_PRIMARY5_FLAVOR2, 5s}, Reveal::yes};
// No reveal argument here, unlike the other two discoveries, so this one takes the default of
// Discovery.
constexpr Discovery airfieldDiscovery{
    airfield, {Text::T_CAMP_US4_3_PRIMARY6_FLAVOR1, 5s}, {Text::T_CAMP_US4_3_PRIMARY6_FLAVOR2, 3s}};
constexpr Discovery artilleryDiscovery{
    artillery, {Text::T_CAMP_US4_3_SECONDARY3_FLAVOR1, 3s}, {Text::T_CAMP_US4_3_SECONDARY3_FLAVOR2, 3s}, Reveal::yes};

/// Lead a supply truck across the island. Only the loss of the captured outpost is a defeat.
class Map_US4_3 final : public US4Map {
  using US4Map::US4Map;

  // The x and y keys are the names under which a saved game holds the tile. Renaming one would cut
  // existing saves off from their value. The same goes for the two below.
  SavedTile airfieldSeeingUnit{*this, "airfieldSeeingUnitX", "airfieldSeeingUnitY"};
  SavedTile artillerySeeingUnit{*this, "artillerySeeingUnitX", "artillerySeeingUnitY"};
  SavedTile attackedUnit{*this, "attackedUnitX", "attackedUnitY"};

  // ---- Start

  void onGameStart() override { startGame(missions, 1250); }

  void setTriggers() override {
    // The same building with two meanings, told apart by the side in the filter: an attack by the
    // enemy warns the player to protect it, an attack by the player brings the hint to stop.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingOutpostHint);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, transitionToFail);
    engine.addOnEnterTileTrigger(goal, {ANY, Units::US_SUPPLYTRUCK}, Stop::yes, truckOnTarget);
    addTileLine(outpostLine, Stop::yes, outpostSightedCutscene);
    engine.addOnUnitCapturedTrigger({ANY, Units::JP_HEADQUARTER}, outpostCaptured);
    engine.addOnUnitSightedTrigger({ANY, Units::JP_AIRFIELD}, Announce::yes, airfieldSighted);
    // Capture and destruction share one callback, so whichever happens first closes the goal.
    engine.addOnUnitCapturedTrigger({ANY, Units::JP_AIRFIELD}, airfieldCapturedDestroyed);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_AIRFIELD}, airfieldCapturedDestroyed);
    engine.addOnUnitSightedTrigger({AI_ID, Units::JP_ARTILLERY}, Announce::yes, artillerySighted);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_ARTILLERY}, artilleryAttacked);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_ARTILLERY}, artilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, artilleryDestroyed);  // it cannot fall then
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_TANK_MEDIUM}, tankDestroyed);
  }

  // A tank or an artillery piece that dies aboard a holder is lost as well.
  std::vector<LossTrigger> lossTriggers() override {
    // These are the same callbacks as in setTriggers, so a unit lost aboard a holder has the same
    // effect on its goal as one destroyed in the open.
    return {{{ANY, Units::JP_ARTILLERY}, artilleryDestroyed}, {{ANY, Units::US_TANK_MEDIUM}, tankDestroyed}};
  }

  void addAiOrders() override {
    orders.holdTile(enemySquadIds.easternVillageDefenders, {26, 11}, 1);
    orders.holdTile(enemySquadIds.easternSniper, {23, 16}, 1);
    orders.holdTile(enemySquadIds.artillery, artillery, 6);
    orders.holdTile(enemySquadIds.airplanes, {15, 13}, 3);
    orders.holdTile(enemySquadIds.lastSquad, {3, 15}, 2);
    orders.holdTile(enemySquadIds.airfieldNest, {14, 16}, 1);
    orders.holdTile(enemySquadIds.westernNest, {4, 16}, 1);
    orders.holdTile(enemySquadIds.easternDestroyer, {22, 2}, 5);
    orders.holdTile(enemySquadIds.westernBS, {6, 4}, 6);
    orders.holdTile(enemySquadIds.watchtower, {9, 14}, 4);
    orders.holdTile(enemySquadIds.centralAA, {9, 16}, 1);
    orders.holdBuilding(enemySquadIds.villageDef, guardedUnitId, outpost, 1);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US4_3_INTRO_FLAVOR1);
    co_await bringInTheColumn();
    co_await utils.hideDialogue();

    // The camera moves without blocking while the subtitle shows, and the 5s wait below matches
    // the 5s of the move. Change one and the other has to follow, or the next move starts before
    // this one is over.
    co_await engine.moveCameraEx({15, 12}, 0.5, 5s, Block::no);
    engine.displaySubtitle(Text::T_CAMP_US4_3_INTRO_FLAVOR2);
    co_await engine.wait(5s);
    co_await engine.moveCameraEx(goal, 1, 5s, Block::no);
    engine.displaySubtitle(Text::T_CAMP_US4_3_INTRO_FLAVOR3);
    co_await engine.wait(5s);
    // The fog is lifted around the goal for the two seconds that the marker shows. The call with
    // Reveal::no must use the same tile and radius, or part of the area would stay visible in
    // play.
    engine.revealFogOfWar(goal, 1, Reveal::yes);
    engine.showMarkerAt(goalMarker);
    co_await engine.wait(2s);
    engine.revealFogOfWar(goal, 1, Reveal::no);
    engine.hideMarkerAt(goalMarker);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx({16, 9}, 0.5, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_INTRO_FLAVOR4, 5s);

    constexpr Tile column{27, 18};
    co_await engine.moveCameraEx(column, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_INTRO_FLAVOR6, 3s);
    co_await engine.moveCameraEx(column, 1, 1s, Block::no);
    engine.displaySubtitle(Text::T_CAMP_US4_3_INTRO_FLAVOR7);
    // The marker outlives its subtitle: it stays for the 5s wait and the 2s of the next line, so
    // for seven seconds at least.
    engine.showMarkerAt(mediumTankStart);
    co_await engine.wait(5s);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_INTRO_FLAVOR8, 2s);
    engine.hideMarkerAt(mediumTankStart);
    co_await engine.moveCameraEx(column, 0.7, 1s, Block::yes);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // Just these two goals are open from the start. The outpost, the airfield and the artillery
    // open when they are discovered.
    startTheMission({missionIds.leadTruck, missionIds.protectTank});
  }

  // The units that move in all spawn on the arrival tile, so each move blocks until the tile is
  // free for the next. The truck is set straight on its final tile and needs no such wait.
  Task bringInTheColumn() {
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_LIGHT, arrival, NO_SQUAD}, {26, 15}, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_LIGHT, arrival, NO_SQUAD}, {26, 16}, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_MEDIUM, arrival, NO_SQUAD}, mediumTankStart, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::US_MOBILE_AA, arrival, NO_SQUAD}, {27, 18}, Block::yes);
    co_await driveIn({PLAYER_ID, Units::US_INFANTRY_MG, arrival, NO_SQUAD}, Units::US_INFANTRY_AT,
                     Units::US_INFANTRY_FLAME, {28, 18});
    engine.spawnUnit(PLAYER_ID, Units::US_SUPPLYTRUCK, {28, 19}, NO_SQUAD);
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, outpostSightedCutscene, EnterTile entry) {
    // The trigger goes before the first co_await. The scene suspends this callback, and a second
    // unit crossing the line meanwhile would otherwise start it again.
    engine.removeTrigger(outpostSightedCutscene);
    co_await playDiscovery(outpostDiscovery, entry.tile);
    co_await startIfNewAndWait(missionIds.captureOutpost);
    // Given after the scene and the goal's start, so the attack does not begin while the player is
    // still watching.
    orders.strikeAndHold(enemySquadIds.villageAttack, Tile{21, 12}, 1, noFlags);
  }

  SCRIPT_CALLBACK(Task, outpostCaptured) {
    engine.removeTrigger(outpostCaptured);
    co_await utils.setMissionStatus(missionIds.captureOutpost, MissionStatus::ACCOMPLISHED);
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, airfieldSighted, Sighted sighting) {
    // The queued scene takes no arguments, so the tile has to be stored before it is queued. A
    // further sighting before the trigger is removed stores its own tile over this one.
    airfieldSeeingUnit.store(sighting.seeingUnit.getTile());
    co_await queueScene(airfieldSightedCutscene);
    engine.removeTrigger(airfieldSighted);  // until here it is the queue that drops a second sighting
  }

  SCRIPT_CALLBACK(Task, airfieldSightedCutscene) {
    co_await playDiscovery(airfieldDiscovery, airfieldSeeingUnit.read());
    co_await startIfNewAndWait(missionIds.captureDestroyAirfield);
  }

  SCRIPT_CALLBACK(Task, airfieldCapturedDestroyed) {
    engine.removeTrigger(airfieldCapturedDestroyed);
    co_await utils.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::ACCOMPLISHED);
  }

  // ---- The artillery: found by a sighting or by an attack, whichever comes first

  SCRIPT_CALLBACK(void, artillerySighted, Sighted sighting) {
    // Stored first, because the scene runs later, on the player's turn, and finds the tile only
    // here. Both triggers are then removed, so that the sighting and the attack cannot each play a
    // scene for the same discovery.
    artillerySeeingUnit.store(sighting.seeingUnit.getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtillerySightedCutscene);
    engine.removeTrigger(artillerySighted);
    engine.removeTrigger(artilleryAttacked);
  }

  SCRIPT_CALLBACK(void, artilleryAttacked, HasAttacked attack) {
    // An attack without a defender gives no tile to return to. Both triggers stay armed, so a
    // later attack or sighting can still open the goal.
    if (!attack.defender) return;
    attackedUnit.store(attack.defender->getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtilleryAttackedCutscene);
    engine.removeTrigger(artilleryAttacked);
    engine.removeTrigger(artillerySighted);
  }

  PREPARE_CALLBACK(prepareArtillerySightedCutscene, artillerySightedCutscene);
  PREPARE_CALLBACK(prepareArtilleryAttackedCutscene, artilleryAttackedCutscene);

  SCRIPT_CALLBACK(Task, artillerySightedCutscene) { co_await showArtillery(artillerySeeingUnit.read()); }
  SCRIPT_CALLBACK(Task, artilleryAttackedCutscene) { co_await showArtillery(attackedUnit.read()); }

  // The common end of both routes, which differ only in the tile handed over. It may be empty, and
  // is passed on as it is.
  Task showArtillery(std::optional<Tile> returnTile) {
    co_await playDiscovery(artilleryDiscovery, returnTile);
    co_await startIfNewAndWait(missionIds.destroyArtillery);
  }

  /// One piece is enough.
  SCRIPT_CALLBACK(Task, artilleryDestroyed) {
    // Reached by destruction, by the player's capture, and through `losses` for a piece that dies
    // aboard a holder.
    engine.removeTrigger(artilleryDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyArtillery, MissionStatus::ACCOMPLISHED);
  }

  // ---- The medium tank

  SCRIPT_CALLBACK(Task, tankDestroyed) {
    // A failed goal does not end the map. The status set here is what settleOpenGoals later looks
    // at.
    engine.removeTrigger(tankDestroyed);
    co_await utils.setMissionStatus(missionIds.protectTank, MissionStatus::FAILED);
  }

  // ---- Victory

  SCRIPT_CALLBACK(Task, truckOnTarget, EnterTile entry) {
    // If the ending has been decided already, this leaves at once and the truck stays on the map.
    // The test comes before the first change, so a refused victory alters nothing.
    if (!ending.decide(Ending::victory)) co_return;
    engine.removeTrigger(truckOnTarget);
    engine.removeUnitEx(entry.unitId, Animate::yes);
    co_await utils.setMissionStatus(missionIds.leadTruck, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }

  /// Cutscene mode stays on to the end.
  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_VICTORY_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_VICTORY_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_3_VICTORY_FLAVOR3, 3s);
    co_await victoryEndGame();
  }

  // Nothing during play accomplishes protectTank, since the tank could still be lost until the
  // end. A goal that has not failed by now is therefore counted as kept.
  void settleOpenGoals() override {
    if (!hasFailed(missionIds.protectTank)) {
      engine.setMissionStatus(missionIds.protectTank, MissionStatus::ACCOMPLISHED);
    }
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingOutpostHint, stopAttackingBuilding, Units::JP_HEADQUARTER);
};

}  // namespace

EXPORT_MAP(Map_US4_3)

}  // namespace campaign
