/*
 * Runs a campaign map in which the player must capture three enemy buildings, with a side goal of
 * destroying tanks. setTriggers ties game events to callbacks, and after that each step is driven
 * by an event rather than by a main loop. Capture callbacks record their goal's status and then
 * call checkForVictory, which chooses between the depot scene, the victory scene and nothing.
 * Mission status is the shared state: a goal that is still new has neither been shown nor
 * captured, and scenes are played or dropped on that ground. The enemy planes form a loop of their
 * own, in which the loss of one wave arms the spawner for the next until the airfield is taken.
 */
#include <span>

#include "library/mission_framework.h"
#include "library/text/JP2.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct { MissionId capDepot{1}, capAirfield{2}, capHarbor{3}, destroyTanks{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.capDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 25},
    {missionIds.capAirfield, Rank::primary, Text::T_MISSION_CAP_AIRFIELD, 75},
    {missionIds.capHarbor, Rank::primary, Text::T_MISSION_CAP_HARBOR, 75},
    {missionIds.destroyTanks, Rank::secondary, Text::T_CAMP_JP2_3_SECONDARY, 75},
};

constexpr struct {
  SquadId depotDefense{1}, airfieldDefense{2}, harborDefense{3};
  SquadId topIsland{4}, southIslandUpper{5}, southIslandLower{6}, westIsland{7};
  // planeAttackWave has no row in startOrders, because its planes do not exist at the start.
  // spawnPlane gives them this squad id, and the waypoint, redirect and respawn callbacks all find
  // them by it.
  SquadId planeAttackWave{9}, harborBunker{30}, southLowMgNest{60};
} enemySquadIds;

// The id lists from here to westIslandIds are read only by placedSquads. Orders go by squad id, so
// changing a list does not change what a squad does.
constexpr auto depotDefenseIds = unitIds(3, 4, 5);
constexpr auto airfieldDefenseIds = unitIds(7, 8, 9, 10, 11);
constexpr auto harborDefenseIds = unitIds(14, 16, 17, 18, 19, 20, 21);
constexpr auto topIslandIds = unitIds(13, 22, 23, 24);
constexpr auto southIslandIds = unitIds(6, 12, 27, 28, 29, 31, 32);
constexpr auto westIslandIds = unitIds(15, 33, 36);

constexpr Tile depotPos{7, 14};
constexpr Tile airfieldPos{14, 22};
constexpr Tile harborPos{17, 2};
constexpr Tile airfieldCutsceneTiles[]{{8, 24}, {18, 12}};
constexpr Tile harborCutsceneTiles[]{{17, 11}, {11, 6}, {9, 3}};

constexpr OrderRow startOrders[]{
    {enemySquadIds.airfieldDefense, airfieldPos, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.harborDefense, harborPos, 4, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.depotDefense, depotPos, 2, AiOrder::DEFEND},
    {enemySquadIds.topIsland, Tile{5, 22}, 1, AiOrder::DEFEND},
    {enemySquadIds.southIslandUpper, Tile{3, 8}, 2, AiOrder::DEFEND},
    {enemySquadIds.southIslandLower, Tile{6, 2}, 1, AiOrder::DEFEND},
    {enemySquadIds.westIsland, Tile{17, 15}, 1, AiOrder::DEFEND},
    {enemySquadIds.harborBunker, Tile{15, 2}, 3, AiOrder::DEFEND},
    {enemySquadIds.southLowMgNest, Tile{7, 2}, 3, AiOrder::DEFEND},
};

constexpr SpawnRow depotReward[]{
    {PLAYER_ID, Units::JP_TANK_LIGHT, depotPos, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_MOBILE_AA, depotPos, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SUPPLYTRUCK, depotPos, PLAYER_SQUAD},
};

// Passed to armSpawner after a wave is destroyed. The first wave gets one less, 3 instead of 4.
constexpr int planeWaveRespawnInterval = 4;
constexpr Tile waypointTable[]{{4, 21}, {7, 14}, {5, 3}, {16, 4}, {17, 15}, {13, 21}};
// Row order matters: the two spans below split this table by position, with the heavy plane last.
// A further light plane belongs before the last row; a second heavy one needs both spans changed.
constexpr ShortSpawnRow planeAttackWaveUnits[]{
    {Units::US_PLANE_LIGHT, {13, 23}},
    {Units::US_PLANE_LIGHT, {14, 23}},
    {Units::US_PLANE_HEAVY, {12, 23}},
};
// With three rows, first(2) gives the two light planes and last(1) the heavy one.
constexpr auto lightWave = std::span{planeAttackWaveUnits}.first(std::size(planeAttackWaveUnits) - 1);
constexpr auto heavyWave = std::span{planeAttackWaveUnits}.last(1);

constexpr int tanksToDestroy = 5;
// The counter text comes from the US2 set, hence the second text header.
constexpr Counter tankCounter{missionIds.destroyTanks, tanksToDestroy, Text::T_CAMP_US2_2_SECONDARY3_COUNTER};

/// Capture a depot, an airfield and a harbor, all three whole. The airfield sends light and heavy waves in turn.
class Map_JP2_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Its parity picks the next wave, so it is saved to keep light and heavy alternating after a
  // load.
  SavedVariable<int> numberOfPlaneWavesSpawned{*this, "numberOfPlaneWavesSpawned", 0};
  // Set at the end of startDepotCutscene and read by checkForVictory, so the reward is not handed
  // out twice.
  SavedVariable<bool> depotCutscenePlayed{*this, "depotCutscenePlayed", false};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    storeValues();
    engine.gainGold(PLAYER_ID, 500);
    // Comes last, when the triggers and the squads' orders are already in place.
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning1);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_AIRFIELD}, showAttackedWarning2);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HARBOR}, showAttackedWarning3);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint1);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_AIRFIELD}, stopAttackingHint2);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HARBOR}, stopAttackingHint3);
    for (const TemplateId building : {Units::US_HEADQUARTER, Units::US_AIRFIELD, Units::US_HARBOR}) {
      // ANY owner: the map is lost with one of these buildings whether the enemy still holds it or
      // the player has already captured it.
      engine.addOnUnitDestroyedTrigger({ANY, building}, transitionToFail);
    }
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HARBOR}, onHarborCaptured);
    addTileLine(airfieldCutsceneTiles, Stop::yes, startAirfieldCutscene);
    addTileLine(harborCutsceneTiles, Stop::yes, startHarborCutscene);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_TANK_LIGHT}, onTankAttacked);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_TANK_MEDIUM}, onTankAttacked);
    // Both tank types feed one callback and one counter, so three light and two medium tanks
    // together reach the goal of five. Only tanks of the enemy count.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_TANK_LIGHT}, onTankDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_TANK_MEDIUM}, onTankDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planeAttackWave, waveSquadDestroyed);
  }

  // Our last units may fall in a nest that the enemy clears, and a tank aboard a holder.
  std::vector<LossTrigger> lossTriggers() override {
    // These rows repeat filters and callbacks that setTriggers uses for destroyed units, so that
    // both kinds of loss have the same effect. Another tank type for the goal would need an entry
    // in both places.
    return {{{PLAYER_ID}, checkForEnd},
            {{AI_ID, Units::US_TANK_LIGHT}, onTankDestroyed},
            {{AI_ID, Units::US_TANK_MEDIUM}, onTankDestroyed}};
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // A goal that is no longer new has been shown or captured, so its scene must not wait on the
    // tiles after a load. An airfield captured without crossing them is accomplished, for example,
    // and its trigger goes as well.
    if (!isNew(missionIds.capHarbor)) engine.removeTrigger(startHarborCutscene);
    if (!isNew(missionIds.capAirfield)) engine.removeTrigger(startAirfieldCutscene);
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    armSpawner(spawnNewWave, planeWaveRespawnInterval - 1);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_3_INTRO_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_3_INTRO_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_3_INTRO_FLAVOR3, 6s);

    // Shown without a duration, this subtitle stays up while the depot is marked, until
    // hideDialogue takes it away.
    engine.displaySubtitle(Text::T_CAMP_JP2_3_INTRO_FLAVOR4);
    co_await engine.wait(2s);
    co_await utils.markUnit(depotPos, 1, 2s);
    co_await utils.antiRush();
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_SUBTITLE_INTRO_END_1);
    engine.spawnUnits(PLAYER_ID, Units::JP_INFANTRY_MG, {9, 13}, PLAYER_SQUAD, AiState::DEFEND, 2);
    co_await utils.antiRush();
    engine.spawnUnits(PLAYER_ID, Units::JP_INFANTRY_AT, {11, 12}, PLAYER_SQUAD, AiState::DEFEND, 2);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    // Input stays off until startTheMission has opened the first goal and reset the tank counter;
    // that method turns it on again.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    // Only the depot goal opens here. The airfield and harbor goals stay new until a scene or a
    // capture changes them, and loadValues, startDepotCutscene and checkForVictory depend on that.
    engine.setMissionStatus(missionIds.capDepot, MissionStatus::IN_PROGRESS);
    // Tanks count from here on, whether or not the scene that introduces their goal has played.
    resetCounter(tankCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The depot

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    engine.removeTrigger(onDepotCaptured);
    // The status has to be set before checkForVictory, which returns at once while the depot goal
    // is not accomplished.
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  /// Brings the reward and shows whichever of the other two goals the player has yet to come across.
  Task startDepotCutscene() {
    // Read once, before the scene: the same two answers choose what is shown and, after
    // endCutscene, which goals open. If the airfield is already captured and the harbor is new,
    // only the harbor is shown and set in progress, and the airfield stays accomplished.
    const bool airfieldIsNew = isNew(missionIds.capAirfield);
    const bool harborIsNew = isNew(missionIds.capHarbor);
    co_await utils.startCutscene();
    spawnAll(depotReward);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_3_PRIMARY1_FLAVOR1, 6s);
    if (airfieldIsNew) {
      // The airfield is shown right here, so crossing its tiles later must not show it again.
      engine.removeTrigger(startAirfieldCutscene);
      co_await airfieldCutsceneContent(depotPos);
    }
    if (harborIsNew) {
      // harborCutsceneContent expects a subtitle on screen; this one differs from the one used
      // when a unit comes across the harbor.
      engine.displaySubtitle(Text::T_CAMP_JP2_3_PRIMARY3_FLAVOR1);
      co_await harborCutsceneContent(depotPos);
      engine.removeTrigger(startHarborCutscene);
    }
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    if (airfieldIsNew) engine.setMissionStatus(missionIds.capAirfield, MissionStatus::IN_PROGRESS);
    if (harborIsNew) engine.setMissionStatus(missionIds.capHarbor, MissionStatus::IN_PROGRESS);
    depotCutscenePlayed = true;
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, startAirfieldCutscene, EnterTile entry) {
    // Removed before the first wait, so that another unit entering the tiles during the scene does
    // not start it again.
    engine.removeTrigger(startAirfieldCutscene);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_3_PRIMARY2_FLAVOR1, 5s);
    co_await airfieldCutsceneContent(entry.tile);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.capAirfield, MissionStatus::IN_PROGRESS);
  }

  Task airfieldCutsceneContent(Tile returnTile) {
    engine.displaySubtitle(Text::T_CAMP_JP2_3_PRIMARY2_FLAVOR2);
    co_await utils.showAndMarkUnit(airfieldPos, 5s, 1, Block::yes);
    co_await engine.wait(2s);
    // The move back does not block, so the subtitle can go while the camera travels. The waits
    // below give the move time before the caller ends the cutscene.
    co_await utils.hideMarkerAndMoveBack(returnTile, 5s, 1, airfieldPos, Block::no);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
    co_await engine.wait(4s);
  }

  SCRIPT_CALLBACK(Task, onAirfieldCaptured) {
    engine.removeTrigger(onAirfieldCaptured);
    // The next three removals stop the wave loop: a lost wave no longer arms the spawner, a
    // spawner already armed goes, and defenders can no longer call the planes. checkWaypoints
    // stays, so planes still in the air keep to their route.
    engine.removeTrigger(waveSquadDestroyed);
    engine.removeTrigger(spawnNewWave);
    engine.removeTrigger(callPlanes);
    // The player may capture the airfield without having crossed the scene's tiles.
    engine.removeTrigger(startAirfieldCutscene);
    co_await utils.setMissionStatus(missionIds.capAirfield, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The plane waves

  SCRIPT_CALLBACK(void, spawnNewWave) {
    // Each arming yields one wave. Only waveSquadDestroyed arms the spawner again, so a second
    // wave does not come while planes of the last one survive.
    engine.removeTrigger(spawnNewWave);
    if (isAccomplished(missionIds.capAirfield)) return;
    // Count 0 sends the two light planes, 1 the heavy one, 2 the light ones again. The count goes
    // up only after the choice, so the first wave is light.
    for (const ShortSpawnRow row : numberOfPlaneWavesSpawned % 2 == 0 ? lightWave : heavyWave) spawnPlane(row);
    numberOfPlaneWavesSpawned += 1;
  }

  void spawnPlane(ShortSpawnRow row) { utils.spawnUnitFromShortTable(AI_ID, enemySquadIds.planeAttackWave, row); }

  // The interval runs from the loss of the whole squad, not from the previous spawn, so a wave
  // that survives holds back the next.
  SCRIPT_CALLBACK(void, waveSquadDestroyed) { armSpawner(spawnNewWave, planeWaveRespawnInterval); }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    // The trigger is not bound to a squad, so the others are filtered out here; without the test
    // they would be sent along the planes' waypoints too.
    if (calculation.squadId == enemySquadIds.planeAttackWave) utils.checkWaypoints(calculation, waypointTable);
  }

  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) { orders.redirect(enemySquadIds.planeAttackWave, call); }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, startHarborCutscene, EnterTile entry) {
    engine.removeTrigger(startHarborCutscene);
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP2_3_PRIMARY3_FLAVOR2);
    co_await harborCutsceneContent(entry.tile);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.capHarbor, MissionStatus::IN_PROGRESS);
  }

  /// Begins with the caller's subtitle on screen.
  Task harborCutsceneContent(Tile returnTile) {
    co_await engine.moveCameraEx(harborPos, 0.7, 5s, Block::yes);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_CAMP_JP2_3_PRIMARY3_FLAVOR3);
    co_await utils.markUnit(harborPos, 1, 3s);
    co_await engine.wait(4s);
    engine.displaySubtitle(Text::T_CAMP_JP2_3_PRIMARY3_FLAVOR4);
    // Unlike in the airfield scene, this move blocks, so the camera is back before the caller goes
    // on.
    co_await engine.moveCameraEx(returnTile, 0.7, 5s, Block::yes);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
  }

  SCRIPT_CALLBACK(Task, onHarborCaptured) {
    engine.removeTrigger(onHarborCaptured);
    engine.removeTrigger(startHarborCutscene);
    co_await utils.setMissionStatus(missionIds.capHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The tanks

  SCRIPT_CALLBACK(void, onTankAttacked) {
    // This callback is not a Task and cannot wait for a scene, so it passes the scene on through
    // the prepare callback. It then removes its trigger, as the goal needs only one introduction.
    engine.runForPlayer(PLAYER_ID, prepareTankMissionCutscene);
    engine.removeTrigger(onTankAttacked);
  }

  PREPARE_CALLBACK(prepareTankMissionCutscene, startTankMissionCutscene);

  SCRIPT_CALLBACK(Task, startTankMissionCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP2_3_SECONDARY_FLAVOR1, 5s});
    co_await utils.setMissionStatus(missionIds.destroyTanks, MissionStatus::IN_PROGRESS);
  }

  SCRIPT_CALLBACK(void, onTankDestroyed) { count(tankCounter, prepareTankMissionProgress); }

  PREPARE_CALLBACK(prepareTankMissionProgress, showTankMissionProgress);

  SCRIPT_CALLBACK(Task, showTankMissionProgress) {
    co_await showCounter(tankCounter);
    // With a goal of five, the fourth tank shows the counter and stops here; the fifth goes on to
    // accomplish the goal.
    if (!isDue(tankCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.destroyTanks, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onTankDestroyed);
  }

  // ---- Victory

  /// A player who has found both other goals before the depot gets neither its scene nor its reward.
  Task checkForVictory() {
    if (!isAccomplished(missionIds.capDepot)) co_return;
    // Taking the airfield, then the depot, with the harbor still new plays the depot scene;
    // capturing the harbor afterwards fails this test and leads to victory. Before the depot
    // falls, the other captures only record their status.
    if ((isNew(missionIds.capAirfield) || isNew(missionIds.capHarbor)) && !depotCutscenePlayed) {
      // No victory test is needed after the scene: one of the two goals was new, and so not yet
      // captured.
      co_await startDepotCutscene();
    } else if (allAccomplished({missionIds.capAirfield, missionIds.capHarbor})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP2_3_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP2_3_VICTORY_FLAVOR2, 4s}, Subtitle{Text::T_SUBTITLE_PRAISE_1, 4s});
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::BUNKER, Units::MINE_LAND, Units::SUPPLY_CRATES}); }

  // One warning and one hint for each building type, since each callback is tied to a single type.
  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::US_AIRFIELD);
  WARNING_CALLBACK(showAttackedWarning3, protectBuildingOrUnit, Units::US_HARBOR);
  WARNING_CALLBACK(stopAttackingHint1, stopAttackingBuilding, Units::US_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint2, stopAttackingBuilding, Units::US_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHint3, stopAttackingBuilding, Units::US_HARBOR);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {depotDefenseIds, airfieldDefenseIds, harborDefenseIds, topIslandIds, southIslandIds, westIslandIds};
  }
};

}  // namespace

EXPORT_MAP(Map_JP2_3)

}  // namespace campaign
