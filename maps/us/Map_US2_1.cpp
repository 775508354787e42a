/*
 * Plays a submarine ambush on an enemy fleet as a chain of triggers, scenes and counters. Once the
 * intro has brought in four submarines and opened the goals, the script waits for either a
 * detection or the player's first attack. Both lead to `readyForBattle`, which sends the first
 * planes and gives the enemy its strike orders. From then on enemy losses feed two counters, and
 * the full fleet counter leads to victory. The state of the `avoidDetection` goal decides which
 * opening counts, so it must be in progress before the player may act.
 */
#include "library/mission_framework.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct { MissionId sinkFleet{1}, avoidDetection{2}, destroyPlanes{3}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.sinkFleet, Rank::primary, Text::T_CAMP_US2_1_PRIMARY, 100},
    {missionIds.avoidDetection, Rank::secondary, Text::T_CAMP_US2_1_SECONDARY1, 50},
    {missionIds.destroyPlanes, Rank::secondary, Text::T_CAMP_US2_1_SECONDARY2, 75},
};

constexpr struct { SquadId fleet{1}, acPlanes{2}, planes{3}; } enemySquadIds;

constexpr UnitId acId{11};
constexpr UnitId airfieldId{20};
// Eight ids, so the fleet counter needs eight losses. `onEnemyTurnStart` uses positions 0 and 1
// for the sonar, so those two must stay in front when ids are added.
constexpr auto fleetIds = unitIds(1, 10, 0, 2, 3, 4, 5, 6);  // the two battleships first

// A wave brings one or two planes, so five kills from waves alone take at least three of them,
// such as 2 + 2 + 1. Japanese planes of other squads count too, except those in the fleet squad.
constexpr int planesToDestroy = 5;
constexpr Counter fleetCounter{missionIds.sinkFleet, lengthOf(fleetIds), Text::T_CAMP_US2_1_PRIMARY_COUNTER};
constexpr Counter planeCounter{missionIds.destroyPlanes, planesToDestroy, Text::T_CAMP_US2_1_SECONDARY_COUNTER};

// Spawn tiles, target tiles and the rows of `playerSubs` pair up by index: submarine 0 enters at
// {4, 33} and goes to {8, 28}.
constexpr Tile subSpawnTiles[]{{4, 33}, {1, 32}, {1, 33}, {3, 33}};
constexpr Tile subTargetTiles[]{{8, 28}, {5, 28}, {3, 30}, {6, 30}};
constexpr SpawnRow playerSubs[]{
    {PLAYER_ID, Units::US_SUBMARINE, subSpawnTiles[0], PLAYER_SQUAD},
    {PLAYER_ID, Units::US_SUBMARINE, subSpawnTiles[1], PLAYER_SQUAD},
    {PLAYER_ID, Units::US_SUBMARINE, subSpawnTiles[2], PLAYER_SQUAD},
    {PLAYER_ID, Units::US_SUBMARINE, subSpawnTiles[3], PLAYER_SQUAD},
};

constexpr int planeWaveRespawnInterval = 6;
constexpr Tile waypointTable[]{{14, 6}, {23, 14}};
constexpr Tile airfieldTiles[]{{27, 3}, {28, 4}};
constexpr SpawnRow planeWaveUnits1[]{
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[0], enemySquadIds.planes},
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[1], enemySquadIds.planes},
};
constexpr SpawnRow planeWaveUnits2[]{
    {AI_ID, Units::JP_PLANE_BOMBER, airfieldTiles[0], enemySquadIds.planes},
};
constexpr SpawnRow planeWaveUnits3[]{
    {AI_ID, Units::JP_PLANE_BOMBER, airfieldTiles[0], enemySquadIds.planes},
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[1], enemySquadIds.planes},
};
// A new wave must use the squad `planes` as well. Its destruction arms the next wave, and both the
// waypoints and the defend calls look for that squad.
constexpr SpawnTable planeWaves[]{planeWaveUnits1, planeWaveUnits2, planeWaveUnits3};

/// Ambush a fleet with four submarines. It lies still until the player fires or is found.
class Map_US2_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    engine.gainGold(PLAYER_ID, 500);
    engine.setReinforcementPoints(acId, {8, 34}, {9, 31});
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    // Sonar and sight register the same callback, so the single removal in `readyForBattle` ends
    // both.
    engine.addOnUnitBySonarDetectedTrigger({PLAYER_ID}, onDetected);
    engine.addOnUnitSightedTrigger({PLAYER_ID}, Announce::no, onDetected);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, onStartAttacking);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planes, waveSquadDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onAirfieldDestroyed);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US2_1_INTRO_FLAVOR1);
    co_await bringInSubmarine(0);
    co_await bringInSubmarine(1);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US2_1_INTRO_FLAVOR2);
    co_await bringInSubmarine(2);
    co_await bringInSubmarine(3);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_CAMP_US2_1_INTRO_FLAVOR3, {18, 10}, 6s, 0.3);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_1_INTRO_FLAVOR4, 5s);

    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {5, 30}, 6s);
    co_await utils.endCutscene();
    // Keeps input closed until `startTheMission` has set the goals. An attack made earlier would
    // find `avoidDetection` not yet in progress and be ignored by `onStartAttacking`.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  Task bringInSubmarine(std::size_t index) {
    const UnitId submarine = utils.spawnUnitFromTable(playerSubs[index]);
    co_await engine.moveUnitEx(submarine, subTargetTiles[index], Block::yes);
    engine.rotateUnit(submarine, FaceDirection::SOUTHEAST);
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.sinkFleet, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.avoidDetection, MissionStatus::IN_PROGRESS);
    resetCounter(fleetCounter);
    // The plane goal opens with the first plane shot down, yet its counter is set up now, because
    // `onEnemyDestroyed` reads the progress to recognise that first kill.
    resetCounter(planeCounter);
    utils.enablePlayerInteraction();
  }

  // ---- Lying in wait

  bool isUndetected() { return isInProgress(missionIds.avoidDetection); }

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {
    if (!isUndetected()) return;
    engine.activateSonar(fleetIds[0]);
    engine.activateSonar(fleetIds[1]);
  }

  SCRIPT_CALLBACK(void, onDetected) { engine.runForPlayer(PLAYER_ID, prepareDetectedCutscene); }

  /// A detection before the missions start, as in the intro, changes nothing: the scene would read the goal only
  /// once the intro has left the stage.
  SCRIPT_CALLBACK(Task, prepareDetectedCutscene) {
    if (isNew(missionIds.avoidDetection)) co_return;
    co_await queueScene(startDetectedCutscene);
  }

  SCRIPT_CALLBACK(Task, startDetectedCutscene) {
    // Asked again on stage, because another detection or the player's own attack may have settled
    // the goal while this scene was queued.
    if (!isUndetected()) co_return;
    co_await utils.setMissionStatus(missionIds.avoidDetection, MissionStatus::FAILED);
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_1_SECONDARY1_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_US2_1_SECONDARY1_FLAVOR2, 6s});
    readyForBattle();
  }

  SCRIPT_CALLBACK(Task, onStartAttacking) {
    if (!isUndetected()) co_return;
    co_await utils.setMissionStatus(missionIds.avoidDetection, MissionStatus::ACCOMPLISHED);
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_1_SECONDARY1_FLAVOR3, 4s});
    readyForBattle();
  }

  // Both openings end here. The fleet gets its strike order at this point and not before, which is
  // why it lies still until then. Removing the three names closes the waiting phase.
  void readyForBattle() {
    engine.runForPlayer(AI_ID, spawnNewWave);
    orders.strikeAndHold(enemySquadIds.fleet, acId, 5, {FLAG_KILL_ALL_AT_WAY, FLAG_IS_IMPORTANT});
    orders.strikeAndHold(enemySquadIds.planes, acId, 4);
    orders.strikeAndHold(enemySquadIds.acPlanes, acId, 4);
    engine.removeTrigger(onStartAttacking);
    engine.removeTrigger(onEnemyTurnStart);
    engine.removeTrigger(onDetected);
  }

  // ---- Counting ships and planes

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (unit.getSquadId() == enemySquadIds.fleet) {
      count(fleetCounter, prepareFleetMissionProgress);  // a plane of this squad counts here only
    } else if (isJapanesePlane(unit.getTemplateId())) {
      utils.incrementMissionProgress(missionIds.destroyPlanes);
      if (isAccomplished(missionIds.destroyPlanes)) return;
      // The progress has already been raised, so the first kill reads 1 and plays the scene that
      // opens the goal. Kills 2 to 5 run the counter's scene instead.
      const bool isFirst = engine.getMissionProgress(missionIds.destroyPlanes) == 1;
      engine.runForPlayer(PLAYER_ID, isFirst ? preparePlaneCutscene : preparePlaneMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareFleetMissionProgress, showFleetMissionProgress);
  PREPARE_CALLBACK(preparePlaneCutscene, startPlaneCutscene);
  PREPARE_CALLBACK(preparePlaneMissionProgress, showPlaneMissionProgress);

  SCRIPT_CALLBACK(Task, showFleetMissionProgress) {
    co_await showCounter(fleetCounter);
    if (!isDue(fleetCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.sinkFleet, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }

  SCRIPT_CALLBACK(Task, startPlaneCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_1_SECONDARY2_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_US2_1_SECONDARY2_FLAVOR2, 5s});
    co_await utils.setMissionStatus(missionIds.destroyPlanes, MissionStatus::IN_PROGRESS);
  }

  SCRIPT_CALLBACK(Task, showPlaneMissionProgress) { co_await showOrAccomplish(planeCounter); }

  // ---- The plane waves. Unlike `PlaneWaves`, they answer a call with an attack, and do so after the airfield's end.

  SCRIPT_CALLBACK(void, spawnNewWave) {
    // Uses up the registration made by `armSpawner`, so one arming gives one wave. The next is
    // armed when the squad has been destroyed.
    engine.removeTrigger(spawnNewWave);
    if (engine.getUnitById(airfieldId)) spawnAll(pickAtRandom(planeWaves));  // a captured airfield sends them too
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed) { armSpawner(spawnNewWave, planeWaveRespawnInterval); }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planes) utils.checkWaypoints(calculation, waypointTable);
  }

  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) {
    // Drops the strike on `acId` first, so that the tile of the call replaces it as the planes'
    // target.
    engine.removeAllOrders(enemySquadIds.planes);
    orders.strikeAndHold(enemySquadIds.planes, call.tile, call.radius, noFlags);
  }

  SCRIPT_CALLBACK(void, onAirfieldDestroyed) {
    // Cancels a wave already armed, and the next line keeps later losses from arming another.
    // `callPlanes` and `checkWaypoints` stay registered for planes still in the air.
    engine.removeTrigger(spawnNewWave);
    engine.removeTrigger(waveSquadDestroyed);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US2_1_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US2_1_VICTORY_FLAVOR2, 5s},
                         Subtitle{Text::T_CAMP_US2_1_VICTORY_FLAVOR3, 5s});
  }

  // The last plane's scene may still be waiting when the fleet falls. A count that has reached
  // five then wins its goal without it.
  void settleQueuedGoals() override { accomplishIfDue(planeCounter); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override { return {fleetIds}; }
};

}  // namespace

EXPORT_MAP(Map_US2_1)

}  // namespace campaign
