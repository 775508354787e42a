/*
 * Runs a naval mission from start to victory or defeat through event triggers. onGameStart creates
 * the goals, registers the triggers and gives the enemy its standing orders. Two airfields and a
 * carrier send plane waves: the loss of a wave squad arms its spawner again for as long as its
 * source stands. Handlers for sunk ships and lost airfields pass to scenes run for the player,
 * which set the goal's status and then test for victory. A fight involving the enemy carrier, or
 * an advance over a line of tiles, brings in a fleet once, and sinking it is the optional goal.
 */
#include "library/mission_framework.h"
#include "library/text/JP5.h"

namespace campaign {
namespace {

constexpr struct { MissionId destroyCarrier{1}, destroyAirfields{2}, destroyFleet{3}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyCarrier, Rank::primary, Text::T_CAMP_JP5_1_PRIMARY1, 125},
    {missionIds.destroyAirfields, Rank::primary, Text::T_CAMP_JP5_1_PRIMARY2, 150},
    {missionIds.destroyFleet, Rank::secondary, Text::T_CAMP_JP5_1_SECONDARY, 75},
};

constexpr struct {
  SquadId airfieldWaveNorth{1}, airfieldWaveSouth{2}, carrierWave{3}, reinforcements{4};
  SquadId artyCliff1{5}, artyCliff2{6}, artyCliff3{7}, artyCliff4{8}, artyAirfieldN{9}, artyAirfieldS{10};
  SquadId artyForest{11}, fleet{12}, carrierDefPlanes{13}, carrier{14};
} enemySquadIds;

constexpr UnitId playerAcId{0};
constexpr UnitId enemyAcId{3};
constexpr struct { UnitId north{2}, center{1}; } airfieldIds;  // `center` is the southern one

// The three wave squads and the reinforcements have no row because they are spawned later. The
// airfield waves get their strike order when they spawn, the reinforcements at the end of their
// cutscene. The carrier's defence planes are tied to the carrier's unit id, the other squads to
// fixed tiles.
constexpr OrderRow startOrders[]{
    {enemySquadIds.artyCliff1, Tile{15, 33}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyCliff2, Tile{14, 26}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyCliff3, Tile{13, 21}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyCliff4, Tile{17, 18}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyAirfieldN, Tile{23, 38}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyAirfieldS, Tile{18, 24}, 6, AiOrder::DEFEND},
    {enemySquadIds.artyForest, Tile{18, 39}, 6, AiOrder::DEFEND},
    {enemySquadIds.fleet, Tile{26, 24}, 7, AiOrder::DEFEND},
    {enemySquadIds.carrierDefPlanes, enemyAcId, 5, AiOrder::DEFEND},
    {enemySquadIds.carrier, Tile{27, 32}, 6, AiOrder::DEFEND},
};

constexpr int planeWaveRespawnInterval = 4;
constexpr Tile airfieldNorthSpawn[]{{21, 39}, {22, 38}};
constexpr Tile airfieldSouthSpawn[]{{17, 23}, {17, 22}};
constexpr Tile waypointTable[]{{6, 31}, {4, 24}, {11, 13}, {23, 12}, {26, 25}, {20, 36}};
constexpr TemplateId planeAttackWaveUnits1[]{Units::US_PLANE_LIGHT, Units::US_PLANE_LIGHT};
constexpr TemplateId planeAttackWaveUnits2[]{Units::US_PLANE_BOMBER};
constexpr TemplateId planeAttackWaveUnits3[]{Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT};
// No wave may hold more planes than a spawn list has tiles, which is two, and none may be empty:
// spawnNewWave uses the wave's length minus one as an index into the spawn list.
constexpr TemplateList planeAttackWaves[]{planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3};

constexpr Tile fleetArrival{2, 14};
constexpr ShortSpawnRow enemyReinforcements[]{
    {Units::US_SUBMARINE, {2, 16}},      {Units::US_SUBMARINE, {2, 18}},      {Units::US_SHIP_BS, {1, 21}},
    {Units::US_SHIP_DESTROYER, {1, 15}}, {Units::US_SHIP_DESTROYER, {1, 17}}, {Units::US_SHIP_DESTROYER, {1, 19}},
};

constexpr int airfieldsToDestroy = 2;
// Taken from the table, so the target follows when a ship is added or removed: 2 submarines, 1
// battleship row and 3 destroyers give 6.
constexpr int shipsToSink = lengthOf(enemyReinforcements);
// The airfields are the second goal, but their counter's key is numbered 1.
constexpr Counter airfieldCounter{missionIds.destroyAirfields, airfieldsToDestroy, Text::T_CAMP_JP5_1_PRIMARY1_COUNTER};
constexpr Counter fleetCounter{missionIds.destroyFleet, shipsToSink, Text::T_CAMP_JP5_1_SECONDARY_COUNTER};

/// Sink a carrier and destroy two airfields, all of which send planes. Closing in calls a fleet into the player's rear.
class Map_JP5_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Both flags start true and are cleared when their airfield falls; nothing in this class sets
  // them again. They are saved so that a resumed game does not restart the waves of a fallen
  // airfield. The carrier needs no flag, since the status of its goal serves the same purpose.
  SavedVariable<bool> spawnWaveNorth{*this, "spawnWaveNorth", true};
  SavedVariable<bool> spawnWaveSouth{*this, "spawnWaveSouth", true};
  /// An airfield that we capture is destroyed for the enemy. It counts once, also if it is taken back and lost again.
  SavedUnitMarks capturedAirfields{*this, "capturedAirfield"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 750);
    engine.setReinforcementPoints(playerAcId, {6, 41}, {8, 38});
    for (int i = 0; i < 3; ++i) engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, {3, 37}, PLAYER_SQUAD);  // on deck
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
    // The first waves are staggered: north in round 0, south in round 1, carrier in round 3. Later
    // waves depend on when the previous one was lost.
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 0}, spawnNewWaveNorth);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 1}, spawnNewWaveSouth);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 3}, spawnNewWaveCarrier);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_SHIP_AC}, onCarrierAttacked);
    addTileLine(tilesOfColumn(18, 1, 15), Stop::no, reinforcementsTriggered);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD_LOWHP}, onAirfieldDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD_LOWHP}, onAirfieldCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onCarrierDestroyed);
    // This list must cover each ship type in enemyReinforcements. A type left out would still
    // raise shipsToSink, but its sinking would not be counted, and the fleet goal could not be
    // reached.
    for (const TemplateId ship : {Units::US_SHIP_BS, Units::US_SHIP_DESTROYER, Units::US_SUBMARINE}) {
      engine.addOnUnitDestroyedTrigger({AI_ID, ship}, onFleetUnitDestroyed);
    }
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_1_INTRO_FLAVOR1, 4s);
    co_await sayWhileMoving(Text::T_CAMP_JP5_1_INTRO_FLAVOR2, {16, 12}, 7s, 0.5);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_JP5_1_INTRO_FLAVOR3, {17, 24}, 5s, 0.5);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_JP5_1_INTRO_FLAVOR4, {24, 36}, 6s, 0.5);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {5, 34}, 6s, 0.5);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // The fleet goal is left out on purpose: it is set in progress by the reinforcement cutscene.
    startTheMission({missionIds.destroyAirfields, missionIds.destroyCarrier});
  }

  // ---- The waves. The spawner of a fallen source stays registered, and spawns nothing.

  TemplateList findWave() { return pickAtRandom(planeAttackWaves); }

  SCRIPT_CALLBACK(void, spawnNewWaveNorth) {
    engine.removeTrigger(spawnNewWaveNorth);
    // The flag is tested here as well as in waveSquadDestroyed, because the airfield can fall
    // between arming and spawning. If a wave is lost and the airfield is taken two rounds later,
    // the armed spawner still fires, finds the flag false and does nothing.
    if (spawnWaveNorth) spawnNewWave(enemySquadIds.airfieldWaveNorth, airfieldNorthSpawn);
  }

  SCRIPT_CALLBACK(void, spawnNewWaveSouth) {
    engine.removeTrigger(spawnNewWaveSouth);
    if (spawnWaveSouth) spawnNewWave(enemySquadIds.airfieldWaveSouth, airfieldSouthSpawn);
  }

  void spawnNewWave(SquadId squadId, TileList spawnPos) {
    const TemplateList wave = findWave();
    spawnAll(AI_ID, squadId, wave, spawnPos);
    // The index depends on the size of the wave. In the north a pair of planes gives spawnPos[1],
    // which is {22, 38}, and a lone bomber gives spawnPos[0], which is {21, 39}.
    orders.strike(squadId, spawnPos[wave.size() - 1], 3, noFlags);  // it clears its own airfield first
  }

  // Unlike the airfield waves, these planes get no strike order here; their route comes from
  // checkWaypoints.
  SCRIPT_CALLBACK(void, spawnNewWaveCarrier) {
    engine.removeTrigger(spawnNewWaveCarrier);
    if (isAccomplished(missionIds.destroyCarrier)) return;
    for (const TemplateId plane : findWave()) {
      // The deck is looked up for every plane because the carrier can move and may be gone.
      // Without a tile nothing is spawned.
      if (const auto deck = tileOf(enemyAcId)) {
        engine.spawnUnitFreeTileSearch(AI_ID, plane, *deck, enemySquadIds.carrierWave);
      }
    }
  }

  // All three wave squads share one waypoint table. Other squads are passed over, so that their
  // standing orders are not disturbed.
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    const SquadId squadId = calculation.squadId;
    if (squadId == enemySquadIds.airfieldWaveNorth || squadId == enemySquadIds.airfieldWaveSouth ||
        squadId == enemySquadIds.carrierWave) {
      utils.checkWaypoints(calculation, waypointTable);
    }
  }

  // Called for any destroyed squad. A spawner is armed only once its own squad is wiped out, so a
  // source does not send a second wave while a plane of the first survives.
  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squadId) {
    if (squadId == enemySquadIds.airfieldWaveNorth && spawnWaveNorth) {
      armSpawner(spawnNewWaveNorth, planeWaveRespawnInterval);
    } else if (squadId == enemySquadIds.airfieldWaveSouth && spawnWaveSouth) {
      armSpawner(spawnNewWaveSouth, planeWaveRespawnInterval);
    } else if (squadId == enemySquadIds.carrierWave && !isAccomplished(missionIds.destroyCarrier)) {
      armSpawner(spawnNewWaveCarrier, planeWaveRespawnInterval);
    }
  }

  // ---- The airfields

  SCRIPT_CALLBACK(void, onAirfieldDestroyed, Unit airfield) {
    // A captured airfield was already counted at its capture, so its later destruction must not
    // count again. Destruction sets no mark itself.
    if (!capturedAirfields.has(airfield.getId())) airfieldFallen(airfield);
  }

  SCRIPT_CALLBACK(void, onAirfieldCaptured, Captured capture) {
    if (capturedAirfields.markFirstTime(capture.captured.getId())) airfieldFallen(capture.captured);
  }

  /// Its planes stop for good.
  void airfieldFallen(Unit airfield) {
    (airfield.getId() == airfieldIds.north ? spawnWaveNorth : spawnWaveSouth) = false;
    // Both callers check the mark first, so an airfield gets here once. Any id other than the
    // northern one stops the southern waves, which holds only while the map has two such
    // airfields.
    count(airfieldCounter, prepareAirfieldMissionProgress);
  }

  PREPARE_CALLBACK(prepareAirfieldMissionProgress, showAirfieldMissionProgress);

  SCRIPT_CALLBACK(Task, showAirfieldMissionProgress) {
    co_await showCounter(airfieldCounter);
    // Capture and destruction share this count: one airfield captured and the other destroyed
    // makes 2 and completes the goal.
    if (!isDue(airfieldCounter)) co_return;
    engine.removeTrigger(onAirfieldDestroyed);
    // The status has to be set before checkForVictory, which reads nothing but statuses.
    co_await utils.setMissionStatus(missionIds.destroyAirfields, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The enemy's carrier

  SCRIPT_CALLBACK(void, onCarrierDestroyed) {
    engine.runForPlayer(PLAYER_ID, prepareCarrierMissionFinished);
    // The old order ties these planes to the carrier that has just been lost. It is removed before
    // they are sent against the player's carrier.
    engine.removeAllOrders(enemySquadIds.carrierDefPlanes);
    orders.strike(enemySquadIds.carrierDefPlanes, playerAcId, 3);
  }

  PREPARE_CALLBACK(prepareCarrierMissionFinished, showCarrierMissionFinished);

  SCRIPT_CALLBACK(Task, showCarrierMissionFinished) {
    co_await utils.setMissionStatus(missionIds.destroyCarrier, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The enemy's fleet

  SCRIPT_CALLBACK(void, reinforcementsTriggered, EnterTile entry) {
    // Japanese planes may cross the line without calling the fleet; any other unit that sets off
    // the trigger calls it.
    if (!isJapanesePlane(entry.templateId)) onCarrierAttacked();
  }

  /// The carrier's own attack calls the fleet as well.
  SCRIPT_CALLBACK(void, onCarrierAttacked) {
    // Both triggers are removed whichever of them fired. Otherwise the other one could spawn the
    // fleet a second time, and twelve ships would face a target of six.
    engine.removeTrigger(onCarrierAttacked);
    engine.removeTrigger(reinforcementsTriggered);
    engine.runForPlayer(AI_ID, spawnEnemyReinforcements);
  }

  SCRIPT_CALLBACK(void, spawnEnemyReinforcements) {
    spawnAll(AI_ID, enemySquadIds.reinforcements, enemyReinforcements);
    // The ships are spawned on the enemy's behalf first, and only then is the scene requested for
    // the player, so that it has something to show.
    engine.runForPlayer(PLAYER_ID, prepareReinforcementCutscene);
  }

  PREPARE_CALLBACK(prepareReinforcementCutscene, startReinforcementCutscene);

  SCRIPT_CALLBACK(Task, startReinforcementCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS_ENEMY);
    co_await utils.revealArea(fleetArrival, 5s, 5, Block::yes);
    co_await engine.wait(2s);
    // The camera goes back to the player's carrier if it has a tile. Otherwise the fog is handled
    // without a camera move.
    if (const auto carrier = tileOf(playerAcId)) {
      co_await utils.hideArea(*carrier, 5s, 5, fleetArrival, Block::yes);
    } else {
      engine.revealFogOfWar(fleetArrival, 5, Reveal::no);
      co_await utils.antiRush();
    }
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.destroyFleet, MissionStatus::IN_PROGRESS);
    // Only now, so that the scene finds the ships where they came in.
    orders.strike(enemySquadIds.reinforcements, playerAcId, 6);
  }

  SCRIPT_CALLBACK(void, onFleetUnitDestroyed, Unit ship) {
    // The squad is checked because the trigger filters only by owner and type: ships of the same
    // types in other squads must not count.
    if (ship.getSquadId() == enemySquadIds.reinforcements) count(fleetCounter, prepareFleetMissionProgress);
  }

  PREPARE_CALLBACK(prepareFleetMissionProgress, showFleetMissionProgress);

  SCRIPT_CALLBACK(Task, showFleetMissionProgress) { co_await showOrAccomplish(fleetCounter, onFleetUnitDestroyed); }

  // ---- Victory

  Task checkForVictory() {
    // Called after each of the two primary goals, so the one completed last starts the victory.
    // The fleet is not required.
    if (allAccomplished({missionIds.destroyCarrier, missionIds.destroyAirfields})) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP5_1_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP5_1_VICTORY_FLAVOR2, 6s});
  }

  // Victory does not wait for the fleet goal, so its count may be complete while its status has
  // not caught up.
  void settleQueuedGoals() override { accomplishIfDue(fleetCounter); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);
};

}  // namespace

EXPORT_MAP(Map_JP5_1)

}  // namespace campaign
