/*
 * Runs a campaign map that the player wins by capturing a depot and loses when the carrier is lost
 * or the depot is destroyed. onGameStart creates the missions, registers the triggers, hands out
 * the orders and schedules the intro; from then on the engine drives the map through the callbacks
 * named in setTriggers. Two plane waves cycle between their spawners and waveSquadDestroyed until
 * the airfield mission is accomplished. Watchtowers feed a counter, and two saved tiles carry the
 * place of the first contact over to a cutscene that runs later.
 */
#include "library/mission_framework.h"
#include "library/text/US3.h"

namespace campaign {
namespace {

constexpr struct { MissionId capDepot{1}, getAirfield{2}, destroyWatchtower{3}; } missionIds;

// destroyWatchtower has its row from the start, but it comes into play when
// startWatchtowerCutscene starts it.
constexpr MissionRow missions[]{
    {missionIds.capDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
    {missionIds.destroyWatchtower, Rank::secondary, Text::T_CAMP_US3_1_SECONDARY2, 75},
};

constexpr struct {
  SquadId lFighterWave{1}, planeAttackWave{2}, hqDefense{3}, airfieldDefense{4};
  SquadId northBeachDefense{5}, centerBeachDefense{6}, southBeachDefense{7}, southStreetDefense{8};
  SquadId islandMgNest{9}, northBunker{10}, centerBunker{11}, southBunker{12};
  SquadId northWatchtower{13}, craterWatchtower{14}, southWatchtower{15}, beachWatchtower{16}, streetWatchtower{17};
  SquadId navalMines{18}, northArty{19}, craterArty{20}, barricadeArty{21}, southArty{22}, southDefense{23};
} enemySquadIds;

// Unit ids name the building itself, while depot and airfield below are map tiles. In startOrders,
// hqDefense and airfieldDefense get one row for each of the two.
constexpr UnitId airfieldId{0};
constexpr UnitId depotId{1};
constexpr UnitId playerAc{15};

// Besides being an order target, this tile is a stop of the intro camera and the fallback for a
// watchtower cutscene that finds no stored tile.
constexpr Tile depot{20, 11};
constexpr Tile airfield{21, 18};

// `southStreetDefense` and `navalMines` get no orders.
constexpr OrderRow startOrders[]{
    {enemySquadIds.hqDefense, depotId, 2, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.hqDefense, depot, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfieldId, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfield, 3, AiOrder::DEFEND},
    {enemySquadIds.northBeachDefense, Tile{15, 18}, 2, AiOrder::DEFEND},
    {enemySquadIds.centerBeachDefense, Tile{17, 12}, 2, AiOrder::DEFEND},
    {enemySquadIds.southBeachDefense, Tile{12, 7}, 3, AiOrder::DEFEND},
    {enemySquadIds.southDefense, Tile{14, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.islandMgNest, Tile{10, 15}, 3, AiOrder::DEFEND},
    {enemySquadIds.northBunker, Tile{21, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.centerBunker, Tile{18, 12}, 3, AiOrder::DEFEND},
    {enemySquadIds.southBunker, Tile{20, 9}, 3, AiOrder::DEFEND},
    {enemySquadIds.northWatchtower, Tile{13, 18}, 4, AiOrder::DEFEND},
    {enemySquadIds.craterWatchtower, Tile{17, 14}, 4, AiOrder::DEFEND},
    {enemySquadIds.southWatchtower, Tile{14, 4}, 4, AiOrder::DEFEND},
    {enemySquadIds.beachWatchtower, Tile{11, 9}, 4, AiOrder::DEFEND},
    {enemySquadIds.streetWatchtower, Tile{19, 6}, 4, AiOrder::DEFEND},
    {enemySquadIds.northArty, Tile{12, 19}, 6, AiOrder::DEFEND},
    {enemySquadIds.craterArty, Tile{17, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.barricadeArty, Tile{15, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.southArty, Tile{12, 3}, 6, AiOrder::DEFEND},
};

// waveSquadDestroyed uses the full interval, so the wait is counted from the loss of the squad and
// not from its last spawn.
constexpr int lFighterWaveRespawnInterval = 3;
constexpr Tile lFighterWaypointTable[]{{13, 18}, {9, 16}, {9, 6}, {18, 5}, {21, 18}};
constexpr SpawnRow lFighterWaveUnits[]{
    {AI_ID, Units::JP_PLANE_LIGHT, {20, 19}, enemySquadIds.lFighterWave},
    {AI_ID, Units::JP_PLANE_LIGHT, {22, 19}, enemySquadIds.lFighterWave},
};

constexpr int planeWaveRespawnInterval = 3;
// The route begins at the depot tile and ends at the airfield tile, so moving either building on
// the map means changing this table too.
constexpr Tile planeWaypointTable[]{{20, 11}, {12, 6}, {14, 19}, {21, 18}};
// A wave is one of these rows, not both.
constexpr SpawnRow planeAttackWaveUnits[]{
    {AI_ID, Units::JP_PLANE_HEAVY, {21, 19}, enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_BOMBER, {21, 19}, enemySquadIds.planeAttackWave},
};

// Five matches the five watchtower squads, ids 13 to 17. The mission falls due on this number, so
// check it when a tower is added or removed.
constexpr int watchtowersToDestroy = 5;
constexpr Counter watchtowerCounter{missionIds.destroyWatchtower, watchtowersToDestroy,
                                    Text::T_CAMP_US3_1_SECONDARY2_COUNTER};

/// Capture the depot from a carrier that never moves. The airfield sends two kinds of wave until it falls.
class Map_US3_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // onWatchtowerFound fills this and returnUnitTile. startWatchtowerCutscene takes no arguments
  // and depends on both, then erases them once the camera has used them.
  SavedTile watchtowerTile{*this, "watchtowerX", "watchtowerY"};
  SavedTile returnUnitTile{*this, "returnUnitX", "returnUnitY"};
  /// The watchtowers that the player has captured.
  SavedUnitMarks capturedWatchtowers{*this, "capturedWatchtower"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    planesInCarrier(playerAc, Units::US_PLANE_LIGHT, 2);
    // Called directly here so that the carrier is already frozen before the first resume or turn
    // start runs the same callback again.
    removeAcAp();
    engine.gainGold(PLAYER_ID, 3000);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(removeAcAp);
    engine.addOnTurnStartTrigger({PLAYER_ID}, removeAcAp);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    // Capture and destruction of the depot have opposite ends: this trigger plays the victory,
    // while the next one calls transitionToFail, so shooting the depot down loses the map.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, startVictoryCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, transitionToFail);
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, onAirfieldGotten);
    // The same callback serves sighting and attack, because either can be the first contact. That
    // is why it takes a Contact, which can hold either event.
    engine.addOnUnitSightedTrigger({AI_ID, Units::JP_WATCHTOWER}, Announce::yes, onWatchtowerFound);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_WATCHTOWER}, onWatchtowerFound);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_WATCHTOWER}, onWatchtowerDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_WATCHTOWER}, onWatchtowerCaptured);
    // This trigger names no squad and the one for destroyed squads takes ANY, so both handlers
    // compare the squad id themselves and ignore squads other than the two waves.
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The shortened first intervals put the waves out of step: 3 - 1 = 2 for this one and 3 - 2 =
    // 1 for the light fighters.
    armSpawner(spawnNewPlaneWave, planeWaveRespawnInterval - 1);
    armSpawner(spawnNewLFighters, lFighterWaveRespawnInterval - 2);
  }

  SCRIPT_CALLBACK(void, removeAcAp) { freeze(playerAc); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_1_INTRO_FLAVOR2, 6s);  // there is no FLAVOR1

    co_await sayWhileMoving(Text::T_CAMP_US3_1_INTRO_FLAVOR3, {12, 6}, 6s);
    co_await utils.antiRush();

    engine.displaySubtitle(Text::T_CAMP_US3_1_INTRO_FLAVOR4);
    co_await engine.moveCameraEx(depot, 0.7, 5s, Block::yes);
    co_await utils.markUnit(depot, 1, 2s);
    co_await engine.moveCameraEx(airfield, 0.7, 3s, Block::yes);
    co_await utils.markUnit(airfield, 1, 2s);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {3, 11}, 6s);
    co_await utils.endCutscene();
    // Input is locked again until startTheMission unlocks it, so the statuses and the counter are
    // set before the player can act. The two calls belong together.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // destroyWatchtower is not started here because it waits for the first contact with a tower, but
  // its counter is reset already so that counting begins from zero.
  void startTheMission() {
    engine.setMissionStatus(missionIds.capDepot, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getAirfield, MissionStatus::IN_PROGRESS);
    resetCounter(watchtowerCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The airfield and its waves. Its fall removes none of their triggers: they test its mission.

  SCRIPT_CALLBACK(Task, onAirfieldGotten) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.removeTrigger(onAirfieldGotten);
    // This status is the switch that ends the waves: both spawners and waveSquadDestroyed test it.
    co_await utils.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 3s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, spawnNewLFighters) {
    engine.removeTrigger(spawnNewLFighters);
    // The mission is tested at the moment of spawning too, because the airfield can fall while the
    // spawner is already armed.
    if (!isAccomplished(missionIds.getAirfield)) spawnAll(lFighterWaveUnits);
  }

  SCRIPT_CALLBACK(void, spawnNewPlaneWave) {
    engine.removeTrigger(spawnNewPlaneWave);
    if (isAccomplished(missionIds.getAirfield)) return;
    // The row number runs from 1 to 2, hence the minus one below: 1 picks the heavy plane at index
    // 0, and 2 the bomber at index 1.
    const int row = engine.random(1, lengthOf(planeAttackWaveUnits));
    utils.spawnUnitFromTable(planeAttackWaveUnits[row - 1]);
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.lFighterWave) utils.checkWaypoints(calculation, lFighterWaypointTable);
    if (calculation.squadId == enemySquadIds.planeAttackWave) utils.checkWaypoints(calculation, planeWaypointTable);
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    // Returning here ends the cycle, since no spawner is armed for a next wave. Before that, a
    // lost fighter squad arms its spawner with 3 again.
    if (isAccomplished(missionIds.getAirfield)) return;
    if (squad == enemySquadIds.lFighterWave) armSpawner(spawnNewLFighters, lFighterWaveRespawnInterval);
    if (squad == enemySquadIds.planeAttackWave) armSpawner(spawnNewPlaneWave, planeWaveRespawnInterval);
  }

  // The airfield mission is not tested here, so planes that outlive its fall still answer calls
  // for support.
  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) {
    orders.redirect(enemySquadIds.planeAttackWave, call);
    orders.redirect(enemySquadIds.lFighterWave, call);
  }

  // ---- The watchtowers

  SCRIPT_CALLBACK(void, onWatchtowerFound, Contact contact) {
    engine.removeTrigger(onWatchtowerFound);
    const auto [watchtower, returnUnit] = watchtowerAndOtherParty(contact);
    // Tiles are stored instead of units, since either unit may be gone by the time the cutscene
    // runs for the player.
    watchtowerTile.store(watchtower.getTile());
    returnUnitTile.store(returnUnit.getTile());
    engine.runForPlayer(PLAYER_ID, prepareWatchtowerCutscene);
  }

  /// A watchtower whose own attack has no defender is its own other party.
  static std::pair<Unit, Unit> watchtowerAndOtherParty(const Contact& contact) {
    // A sighting says which unit was seen, and that one is taken as the tower. In an attack the
    // tower may be on either side, so the code below has to look for it.
    if (const auto* sighting = std::get_if<Sighted>(&contact)) return {sighting->seenUnit, sighting->seeingUnit};
    // std::get throws if the Contact holds another type, so a third kind of event would need its
    // own branch above this line.
    const auto& attack = std::get<HasAttacked>(contact);
    const Unit watchtower = unitOfTemplateIn(attack, Units::JP_WATCHTOWER).value_or(attack.attacker);
    // Comparing ids tells who struck. When a unit fires at the tower, the ids differ and the
    // attacker is the other party; when the tower fires, they match and the defender is wanted.
    if (watchtower.getId() != attack.attacker.getId()) return {watchtower, attack.attacker};
    return {watchtower, attack.defender.value_or(watchtower)};
  }

  PREPARE_CALLBACK(prepareWatchtowerCutscene, startWatchtowerCutscene);

  SCRIPT_CALLBACK(Task, startWatchtowerCutscene) {
    co_await utils.startCutscene();
    // Without a stored tile the scene shows the depot, and the return move below falls back to
    // this same tile, so the camera has a target in either case.
    const Tile watchtower = watchtowerTile.read().value_or(depot);
    co_await sayAndMark(Text::T_CAMP_US3_1_SECONDARY2_FLAVOR1, watchtower, 2s, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_1_SECONDARY2_FLAVOR2, 5s);
    co_await engine.moveCameraEx(returnUnitTile.read().value_or(watchtower), 0.7, 2s, Block::yes);
    watchtowerTile.erase();
    returnUnitTile.erase();
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyWatchtower);
  }

  /// One that the player captured counted then, also if it was taken back since.
  SCRIPT_CALLBACK(void, onWatchtowerDestroyed, Unit watchtower) {
    if (!capturedWatchtowers.has(watchtower.getId())) count(watchtowerCounter, prepareWatchtowerMissionProgress);
  }

  /// A captured watchtower can no longer be destroyed: it counts as one.
  SCRIPT_CALLBACK(void, onWatchtowerCaptured, Captured capture) {
    // The mark makes a capture count once for each unit id: a tower that is captured, lost and
    // captured again finds its mark set and adds nothing.
    if (capturedWatchtowers.markFirstTime(capture.captured.getId())) {
      count(watchtowerCounter, prepareWatchtowerMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareWatchtowerMissionProgress, showWatchtowerMissionProgress);

  SCRIPT_CALLBACK(Task, showWatchtowerMissionProgress) {
    co_await showCounter(watchtowerCounter);
    // With five towers needed, the first four calls end here after showing the count. The fifth
    // closes the mission and takes down both triggers, so further towers no longer count.
    if (!isDue(watchtowerCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.destroyWatchtower, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onWatchtowerDestroyed);
    engine.removeTrigger(onWatchtowerCaptured);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // Reached straight from the depot's capture trigger. The secondary missions are not tested, so
    // the map can be won with both of them still open.
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::ACCOMPLISHED);
    co_await playVictory(Subtitle{Text::T_CAMP_US3_1_VICTORY_FLAVOR, 4s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);
};

}  // namespace

// The class sits in an unnamed namespace, so other source files cannot name it. The export
// therefore has to stand in this file, after the class.
EXPORT_MAP(Map_US3_1)

}  // namespace campaign
