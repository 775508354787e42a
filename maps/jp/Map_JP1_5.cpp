/*
 * Runs a campaign map on which a scripted assault wins the player a first depot, after which two
 * more depots and a harbor must be taken. Constant tables describe squads, orders and waves; the
 * map class hands them to the engine and reacts through triggers. Whichever primary goal is met
 * first sets off a counter-attack on the first depot, if it still stands, and the other one brings
 * victory. Wave spawners disarm themselves when they fire and are armed again when their squad is
 * destroyed. Saved flags and marks keep a taken building from sending more waves or counting
 * twice.
 */
#include "library/mission_framework.h"
#include "library/text/JP1.h"

namespace campaign {
namespace {

constexpr struct { MissionId capDepots{1}, getHarbor{2}, getAirfields{3}, retakeDepot{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.capDepots, Rank::primary, Text::T_CAMP_JP1_5_PRIMARY1, 125},
    {missionIds.getHarbor, Rank::primary, Text::T_MISSION_CAP_DESTROY_HARBOR, 75},
    {missionIds.getAirfields, Rank::secondary, Text::T_CAMP_JP1_5_SECONDARY1, 50},
    {missionIds.retakeDepot, Rank::secondary, Text::T_CAMP_JP1_5_SECONDARY2, 50},
};

// Squads 4, 5, 6 and 11 receive units from this script, while the squads named in startOrders need
// units that are placed on the map. waveSquadDestroyed and checkWaypoints recognise a wave by its
// squad alone, so a number shared by two groups would mix up their respawns and routes.
constexpr struct {
  SquadId eastDepotDefense{1}, southDepotDefense{2}, harborDefense{3}, eastAirplaneWaves{4}, westAirplaneWaves{5};
  SquadId firstDepotDefense{6}, westAirfieldDefense{7}, eastAirfieldDefense{8}, attacker{9}, mines{10}, patrol{11};
  SquadId eastAirfieldMg{12}, attackers2{13}, villageCenterDef{14}, buildings{15}, villageSouthDef{16};
  SquadId crossRoadDef{17}, eastDepotDefense2{18};
} enemySquadIds;

constexpr struct { UnitId infantry1{6}, infantry2{7}, tank{8}; } firstDepotIds;
constexpr auto eastDepotIds = unitIds(30, 31, 32, 33, 34, 36, 37, 52);
constexpr auto southDepotIds = unitIds(19, 24, 25, 26, 28, 29, 50);
constexpr auto harborIds = unitIds(20, 21, 22, 23, 27, 35, 51);
constexpr auto westAirfieldIds = unitIds(9, 10, 11, 12, 13, 38);
constexpr auto eastAirfieldIds = unitIds(14, 15, 16, 17, 18);
constexpr auto mineIds = unitIds(46, 47, 48, 49);

constexpr UnitId southDepot{0};
constexpr UnitId patrolDepot{1};
constexpr UnitId harbor{2};
constexpr UnitId westAirfield{3};
constexpr UnitId eastAirfield{4};
constexpr UnitId playerBase{5};

constexpr Tile playerBaseTile{5, 23};

constexpr OrderFlags rush{FLAG_KILL_ALL_AT_WAY, FLAG_SEARCH_AREA_AFTER_ATTACK, without(FLAG_STACK_TOGETHER)};
// Rows of one squad belong in sequence. attacker goes for the player's base tile {5, 23} and then
// defends {5, 13}, ten rows away, while attackers2 defends the very tile it attacked. The two
// depot squads and the harbor squad name their building first, marked important, and a single tile
// second.
constexpr OrderRow startOrders[]{
    {enemySquadIds.eastDepotDefense, patrolDepot, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.eastDepotDefense, Tile{23, 21}, 3, AiOrder::DEFEND},
    {enemySquadIds.southDepotDefense, southDepot, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.southDepotDefense, Tile{15, 6}, 3, AiOrder::DEFEND},
    {enemySquadIds.harborDefense, harbor, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.harborDefense, Tile{23, 8}, 3, AiOrder::DEFEND},
    {enemySquadIds.westAirfieldDefense, westAirfield, 3, AiOrder::DEFEND},
    {enemySquadIds.westAirfieldDefense, Tile{4, 6}, 3, AiOrder::DEFEND},
    {enemySquadIds.eastAirfieldDefense, eastAirfield, 2, AiOrder::DEFEND},
    {enemySquadIds.eastAirfieldDefense, Tile{14, 18}, 2, AiOrder::DEFEND},
    {enemySquadIds.eastAirfieldMg, Tile{15, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.attacker, playerBaseTile, 3, AiOrder::ATTACK, rush},
    {enemySquadIds.attacker, Tile{5, 13}, 3, AiOrder::DEFEND},  // this group falls back, the second one stays
    {enemySquadIds.attackers2, playerBaseTile, 3, AiOrder::ATTACK, rush},
    {enemySquadIds.attackers2, playerBaseTile, 3, AiOrder::DEFEND},
    {enemySquadIds.villageCenterDef, Tile{17, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.villageSouthDef, Tile{10, 4}, 2, AiOrder::DEFEND},
    {enemySquadIds.crossRoadDef, Tile{18, 10}, 1, AiOrder::DEFEND},
    {enemySquadIds.eastDepotDefense2, Tile{24, 17}, 2, AiOrder::DEFEND},
};

// Five units share these two tiles: rows 0, 2 and 4 of playerStartUnits use the first, rows 1 and
// 3 the second.
constexpr Tile playerStartTiles[]{{5, 28}, {6, 28}};
constexpr SpawnRow playerStartUnits[]{
    {PLAYER_ID, Units::JP_INFANTRY_MG, playerStartTiles[0], PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_MG, playerStartTiles[1], PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_SNIPER, playerStartTiles[0], PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_TANK_MEDIUM, playerStartTiles[1], PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_AT, playerStartTiles[0], PLAYER_SQUAD},
};
constexpr TemplateId playerAdditionalUnits[]{Units::JP_INFANTRY_AT, Units::JP_TANK_LIGHT, Units::JP_SUPPLYTRUCK};

// The counter-attack clears these columns and rows. The first of its units takes the depot.
constexpr int leftDeleteBorder = 2;
constexpr int rightDeleteBorder = 8;
// Both pairs of borders are inclusive, and lower means the smaller row number. Columns 2 to 8 and
// rows 20 to 26 make 49 tiles, with playerBaseTile at column 5, row 23 in the middle. If the base
// moves, these four numbers have to move with it.
constexpr int lowerDeleteBorder = 20;
constexpr int upperDeleteBorder = 26;
constexpr Tile depotCaptureTiles[]{{6, 24}, {7, 24}, {6, 23}, {7, 23}, {6, 22}, {7, 22}};
constexpr SpawnRow depotCaptureEnemies[]{
    {AI_ID, Units::US_INFANTRY_MG, depotCaptureTiles[0], enemySquadIds.firstDepotDefense},
    {AI_ID, Units::US_INFANTRY_MG, depotCaptureTiles[1], enemySquadIds.firstDepotDefense},
    {AI_ID, Units::US_INFANTRY_MORTAR, depotCaptureTiles[2], enemySquadIds.firstDepotDefense},
    {AI_ID, Units::US_INFANTRY_AT, depotCaptureTiles[3], enemySquadIds.firstDepotDefense},
    {AI_ID, Units::US_TANK_LIGHT, depotCaptureTiles[4], enemySquadIds.firstDepotDefense},
    {AI_ID, Units::US_TANK_MEDIUM, depotCaptureTiles[5], enemySquadIds.firstDepotDefense},
};

/// A unit of a wave. Its tile comes from the wave's source, and so does the squad of a plane.
struct WaveRow {
  PlayerId player;
  TemplateId templateId;
  // Stays at NO_SQUAD in the plane tables, since the same tables serve both airfields and
  // spawnWave fills in the squad. Patrol rows set it themselves because they go straight to
  // spawnWaves.
  SquadId squad = NO_SQUAD;
};
using WaveTable = std::span<const WaveRow>;

constexpr int waveRespawnInterval = 3;
// spawnWaves pairs row i with tile i, so a tile list needs at least as many entries as the longest
// wave that uses it: two here, three in patrolSpawnTiles.
constexpr Tile eastAirfieldTiles[]{{15, 18}, {16, 18}};
constexpr Tile westAirfieldTiles[]{{3, 5}, {4, 5}};
constexpr Tile eastWaypoints[]{{8, 18}, {5, 7}, {14, 7}, {22, 10}, {24, 20}, {14, 19}};
constexpr Tile westWaypoints[]{{7, 17}, {17, 20}, {24, 17}, {22, 9}, {14, 6}, {4, 7}};
constexpr WaveRow airfieldWaveUnits1[]{{AI_ID, Units::US_PLANE_BOMBER}, {AI_ID, Units::US_PLANE_LIGHT}};
constexpr WaveRow airfieldWaveUnits2[]{{AI_ID, Units::US_PLANE_LIGHT}, {AI_ID, Units::US_PLANE_LIGHT}};
constexpr WaveRow airfieldWaveUnits3[]{{AI_ID, Units::US_PLANE_HEAVY}, {AI_ID, Units::US_PLANE_LIGHT}};
constexpr WaveTable airfieldWaves[]{airfieldWaveUnits1, airfieldWaveUnits2, airfieldWaveUnits3};

constexpr int patrolWaveRespawnInterval = 3;
constexpr Tile patrolSpawnTiles[]{{22, 21}, {23, 20}, {24, 20}};
constexpr Tile patrolWaypoints[]{{22, 10}, {17, 20}, {15, 7}};
constexpr WaveRow patrolWaveUnits1[]{
    {AI_ID, Units::US_INFANTRY_MG, enemySquadIds.patrol},
    {AI_ID, Units::US_INFANTRY_AT, enemySquadIds.patrol},
    {AI_ID, Units::US_TANK_MEDIUM, enemySquadIds.patrol},
};
constexpr WaveRow patrolWaveUnits2[]{
    {AI_ID, Units::US_INFANTRY_MG, enemySquadIds.patrol},
    {AI_ID, Units::US_INFANTRY_FLAME, enemySquadIds.patrol},
    {AI_ID, Units::US_TANK_LIGHT, enemySquadIds.patrol},
};

// Both are accomplished at exactly their target. A building counts once, also when the enemy takes it back.
constexpr Counter depotCounter{missionIds.capDepots, 2, Text::T_CAMP_JP1_5_PRIMARY1_COUNTER};
constexpr Counter airfieldCounter{missionIds.getAirfields, 2, Text::T_CAMP_JP1_5_SECONDARY1_COUNTER};

/// Storm a depot, then take two more and the harbor. Halfway there the enemy takes the first depot back.
class Map_JP1_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // While a flag is true, the loss of its squad may arm the next wave. Stopping the waves takes
  // two steps: clearing the flag keeps waveSquadDestroyed from arming a new one, and removing the
  // spawn trigger cancels one that is already armed.
  SavedVariable<bool> spawnWavesAirfieldEast{*this, "spawnWavesAirfieldEast", true};
  SavedVariable<bool> spawnWavesAirfieldWest{*this, "spawnWavesAirfieldWest", true};
  SavedVariable<bool> spawnPatrolWaves{*this, "spawnPatrolWaves", true};
  /// The depots and airfields already counted.
  SavedUnitMarks countedBuildings{*this, "countedBuilding"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    // Holds until addEnemyTakingBaseCutscene lifts it; loadValues sets it again after a load as
    // long as retakeDepot is still new.
    setAttackable(playerBase, false);
    engine.gainGold(PLAYER_ID, 1000);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    // In an attack trigger the player names the attacker: the player's own shot at a depot brings
    // the hint to stop, the enemy's shot the warning. In the destroyed triggers below it names the
    // owner of the lost unit.
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER, playerBase}, onBaseDepotTaken);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForGameEnd);
    addCaptureOrDestroyGoal(Units::US_HARBOR, ANY, onHarborTaken);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldTakenCap, onAirfieldTaken);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldTaken);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
  }

  // Our last units may fall aboard a holder or in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForGameEnd}}; }

  OVERRIDE_CALLBACK(void, loadValues) {
    // The counter-attack makes it attackable for good, also once it has been retaken.
    if (isNew(missionIds.retakeDepot)) setAttackable(playerBase, false);
    loadSavedVariables();
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The first waves come in the enemy's turns of rounds 1, 2 and 3: east planes, patrol, west
    // planes. After that waveSquadDestroyed arms the spawners, so these lines give just the start
    // of each cycle.
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 1}, spawnEastWave);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 3}, spawnWestWave);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 2}, spawnPatrol);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_5_INTRO_FLAVOR1, 3s);
    co_await stormTheBase();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_5_INTRO_FLAVOR2, 4s);
    co_await engine.wait(1s);

    // The camera stops follow the tiles of startOrders and need changing with them. {4, 6} belongs
    // to the west airfield, {15, 6} to the south depot and {14, 18} to the east airfield; {22, 9}
    // lies next to the harbor squad's {23, 8}, and {23, 22} next to the east depot squad's {23,
    // 21}.
    co_await sayWhileMoving(Text::T_CAMP_JP1_5_INTRO_FLAVOR3, {4, 6}, 5s);

    engine.displaySubtitle(Text::T_CAMP_JP1_5_INTRO_FLAVOR4);
    co_await engine.moveCameraEx({15, 6}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({22, 9}, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_CAMP_JP1_5_INTRO_FLAVOR5, {23, 22}, 5s);

    engine.displaySubtitle(Text::T_CAMP_JP1_5_INTRO_FLAVOR6);
    co_await engine.moveCameraEx({14, 18}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx(playerBaseTile, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // The first gunner has left {5, 28} before the sniper spawns there, the sniper has left it
  // before the anti-tank infantry does, and the second gunner has cleared {6, 28} for the tank.
  // Moving a spawn ahead of these awaited moves would put two units on one tile.
  Task stormTheBase() {
    const UnitId firstMg = utils.spawnUnitFromTable(playerStartUnits[0]);
    const UnitId secondMg = utils.spawnUnitFromTable(playerStartUnits[1]);
    co_await engine.moveUnitEx(firstMg, {5, 25}, Block::yes);
    co_await engine.moveUnitEx(secondMg, {6, 25}, Block::yes);
    const UnitId sniper = utils.spawnUnitFromTable(playerStartUnits[2]);
    co_await engine.attackUnitEx(firstMg, firstDepotIds.infantry1, Block::yes);
    co_await utils.killUnit(secondMg, firstDepotIds.infantry1);

    co_await engine.moveUnitEx(secondMg, {6, 24}, Block::yes);
    co_await engine.moveUnitEx(sniper, {7, 26}, Block::yes);
    const UnitId tank = utils.spawnUnitFromTable(playerStartUnits[3]);
    const UnitId antiTank = utils.spawnUnitFromTable(playerStartUnits[4]);
    co_await utils.killUnit(sniper, firstDepotIds.infantry2);

    co_await engine.moveUnitEx(antiTank, {6, 25}, Block::yes);
    co_await engine.attackUnitEx(antiTank, firstDepotIds.tank, Block::yes);
    co_await engine.moveUnitEx(tank, {7, 24}, Block::yes);
    co_await utils.killUnit(tank, firstDepotIds.tank);

    // Should this capture reach onDepotCaptured, it changes nothing: the playerBase branch
    // bypasses the count, and onBaseDepotTaken returns because retakeDepot is not in progress yet.
    engine.captureUnit(secondMg, playerBase, "");
    co_await engine.wait(1s);
    for (const TemplateId templateId : playerAdditionalUnits) {
      // The reinforcements appear on the depot's own tile. tileOf gives nothing when the depot no
      // longer exists, and then the unit is skipped while the pause still runs.
      if (const auto base = tileOf(playerBase)) utils.spawnUnitFromTable({PLAYER_ID, templateId, *base, PLAYER_SQUAD});
      co_await engine.wait(1s);
    }
  }

  void startTheMission() {
    // retakeDepot is not started here. It stays new until the counter-attack, and loadValues
    // relies on that to tell whether the depot is still protected.
    engine.setMissionStatus(missionIds.capDepots, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getAirfields, MissionStatus::IN_PROGRESS);
    resetCounter(depotCounter);
    resetCounter(airfieldCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The depots and the harbor

  SCRIPT_CALLBACK(Task, onDepotCaptured, Captured capture) {
    // This check has to come before the count. With one depot captured the progress stands at 1,
    // and winning back the first depot would otherwise lift it to 2 and complete the goal a depot
    // short.
    if (capture.captured.getId() == playerBase) {
      co_await queueScene(onBaseDepotTaken);
      co_return;
    }
    if (countedBuildings.has(capture.captured.getId())) co_return;
    countedBuildings.mark(capture.captured.getId());
    if (capture.captured.getId() == patrolDepot) {
      engine.removeTrigger(spawnPatrol);
      spawnPatrolWaves = false;
    }
    utils.incrementMissionProgress(missionIds.capDepots);
    co_await queueScene(prepareDepotMissionProgress);
  }

  /// Despite its name, this is the queued scene.
  SCRIPT_CALLBACK(Task, prepareDepotMissionProgress) {
    const int depots = engine.getMissionProgress(missionIds.capDepots);
    if (depots == depotCounter.target) {
      co_await accomplishPrimary(missionIds.capDepots);
    } else {
      co_await utils.showMissionProgress(depots, depotCounter.text);
    }
  }

  SCRIPT_CALLBACK(Task, onHarborTaken) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    // The goal answers to capture and destruction alike, so a harbor captured now and destroyed
    // later would otherwise complete it a second time.
    engine.removeTrigger(onHarborTaken);
    co_await accomplishPrimary(missionIds.getHarbor);
    utils.enablePlayerInteraction();
  }

  Task accomplishPrimary(MissionId mission) {
    engine.setMissionStatus(mission, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    co_await checkForVictory();
  }

  Task checkForVictory() {
    if (allAccomplished({missionIds.capDepots, missionIds.getHarbor})) return startVictoryCutscene();
    if (isAccomplished(missionIds.getHarbor)) return startHarborTakenCutscene();
    // Reached with capDepots accomplished and the harbor still open. No test is needed, because
    // accomplishPrimary has just completed one of the two goals. Completing the other one later
    // takes the first return, so the halfway scene belongs to the first goal alone.
    return startDepotsCapturedCutscene();
  }

  // ---- The counter-attack, after whichever primary goal comes first

  Task startDepotsCapturedCutscene() { return playHalfwayCutscene({Text::T_CAMP_JP1_5_PRIMARY1_FLAVOR, 6s}); }
  Task startHarborTakenCutscene() { return playHalfwayCutscene({Text::T_SUBTITLE_PRAISE_1, 4s}); }

  Task playHalfwayCutscene(Subtitle opening) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(opening.text, opening.duration);
    // Without the first depot there is nothing to counter-attack, and the cutscene is closed here.
    // In the other branch addEnemyTakingBaseCutscene closes it, so an endCutscene after the
    // branches would be one too many.
    if (tileOf(playerBase)) {
      co_await addEnemyTakingBaseCutscene();
    } else {
      co_await utils.endCutscene();
    }
  }

  /// Goes on with the open cutscene, and closes it.
  Task addEnemyTakingBaseCutscene() {
    // Has to run before the spawns below: the attackers' tiles, columns 6 and 7 in rows 22 to 24,
    // lie inside the swept area and may hold player units.
    removeAllPlayerUnitsAroundStartBase();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_5_SECONDARY2_FLAVOR1, 2s);
    engine.displaySubtitle(Text::T_CAMP_JP1_5_SECONDARY2_FLAVOR2);

    const UnitId capturer = utils.spawnUnitFromTable(depotCaptureEnemies[0]);
    spawnAll(SpawnTable{depotCaptureEnemies}.subspan(1));
    orders.holdBuilding(enemySquadIds.firstDepotDefense, playerBase, playerBaseTile, 3);
    // Block::no lets the camera and the subtitles go on while the capture plays.
    co_await engine.captureUnitEx(capturer, playerBase, Block::no);

    co_await engine.moveCameraEx({5, 24}, 0.7, 4s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_5_SECONDARY2_FLAVOR3, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_5_SECONDARY2_FLAVOR4, 5s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.retakeDepot);
    setAttackable(playerBase, true);  // or it could not be captured back
  }

  void removeAllPlayerUnitsAroundStartBase() {
    for (int row = lowerDeleteBorder; row <= upperDeleteBorder; ++row) {
      for (int column = leftDeleteBorder; column <= rightDeleteBorder; ++column) {
        const auto unit = engine.getUnitAt({column, row});
        // A captured depot keeps its American template, so the player's own depot shows up here as
        // US_HEADQUARTER and is spared. Without that test the sweep would remove the very building
        // the enemy is about to take. Empty tiles and units of the other side are passed over.
        if (unit && unit->getPlayerId() == PLAYER_ID && unit->getTemplateId() != Units::US_HEADQUARTER) {
          engine.removeUnitEx(unit->getId(), Animate::yes);
        }
      }
    }
  }

  /// Destroying the depot meets this goal as well, though it loses the map.
  SCRIPT_CALLBACK(Task, onBaseDepotTaken) {
    if (!isInProgress(missionIds.retakeDepot)) co_return;
    co_await utils.setMissionStatus(missionIds.retakeDepot, MissionStatus::ACCOMPLISHED);
  }

  // ---- The airfields

  SCRIPT_CALLBACK(Task, onAirfieldTakenCap, Captured capture) { co_await onAirfieldTaken(capture.captured); }

  SCRIPT_CALLBACK(Task, onAirfieldTaken, Unit airfield) {
    // An airfield can be captured first and destroyed later, which would bring it here twice. The
    // mark set on the first visit makes the second one return.
    if (countedBuildings.has(airfield.getId())) co_return;
    countedBuildings.mark(airfield.getId());
    if (airfield.getId() == eastAirfield) {
      spawnWavesAirfieldEast = false;
      engine.removeTrigger(spawnEastWave);
    } else {
      spawnWavesAirfieldWest = false;
      engine.removeTrigger(spawnWestWave);
    }
    utils.incrementMissionProgress(missionIds.getAirfields);
    const int airfields = engine.getMissionProgress(missionIds.getAirfields);
    if (airfields == airfieldCounter.target) {
      engine.removeTrigger(onAirfieldTaken);
      co_await utils.setMissionStatus(missionIds.getAirfields, MissionStatus::ACCOMPLISHED);
    } else {
      co_await utils.showMissionProgress(airfields, airfieldCounter.text);
    }
  }

  // ---- The waves: planes from both airfields, and a patrol from the east depot

  SCRIPT_CALLBACK(void, spawnEastWave) {
    spawnWave(eastAirfieldTiles, enemySquadIds.eastAirplaneWaves);
    // A spawner fires once and leaves the next wave to waveSquadDestroyed. If the trigger stayed,
    // it could add planes to a squad that is still in the air.
    engine.removeTrigger(spawnEastWave);
  }

  SCRIPT_CALLBACK(void, spawnWestWave) {
    spawnWave(westAirfieldTiles, enemySquadIds.westAirplaneWaves);
    engine.removeTrigger(spawnWestWave);
  }

  SCRIPT_CALLBACK(void, spawnPatrol) {
    engine.removeTrigger(spawnPatrol);
    const int draw = engine.random(0, 1);
    engine.print(formatText("%i", {draw}));
    spawnWaves(draw == 0 ? patrolWaveUnits1 : patrolWaveUnits2, patrolSpawnTiles);
  }

  void spawnWave(TileList spawnTiles, SquadId squad) {
    std::vector<WaveRow> planes;
    // Copies the drawn table with the caller's squad put in. If airfieldWaveUnits1 is drawn for
    // the east, a bomber appears on {15, 18} and a light plane on {16, 18}, both in squad 4.
    for (const WaveRow& row : pickAtRandom(airfieldWaves)) planes.push_back({row.player, row.templateId, squad});
    spawnWaves(planes, spawnTiles);
  }

  void spawnWaves(WaveTable spawnTable, TileList spawnTiles) {
    for (std::size_t i = 0; i < spawnTable.size(); ++i) {
      utils.spawnUnitFromTable(addSpawnPoint(spawnTable[i], spawnTiles[i]));
    }
  }

  static SpawnRow addSpawnPoint(WaveRow row, Tile point) { return {row.player, row.templateId, point, row.squad}; }

  // Squads without a route fall through all three tests. The wave squads have no row in
  // startOrders, so these routes are what guides them, apart from the redirects that callPlanes
  // gives the planes.
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.eastAirplaneWaves) utils.checkWaypoints(calculation, eastWaypoints);
    if (calculation.squadId == enemySquadIds.westAirplaneWaves) utils.checkWaypoints(calculation, westWaypoints);
    if (calculation.squadId == enemySquadIds.patrol) utils.checkWaypoints(calculation, patrolWaypoints);
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    // A squad whose flag is cleared matches no later branch either, as the squad ids differ, so
    // its waves end there. If squad 4 dies after the east airfield has been taken, no spawner is
    // armed.
    if (squad == enemySquadIds.eastAirplaneWaves && spawnWavesAirfieldEast) {
      armSpawner(spawnEastWave, waveRespawnInterval);
    } else if (squad == enemySquadIds.westAirplaneWaves && spawnWavesAirfieldWest) {
      armSpawner(spawnWestWave, waveRespawnInterval);
    } else if (squad == enemySquadIds.patrol && spawnPatrolWaves) {
      armSpawner(spawnPatrol, patrolWaveRespawnInterval);
    }
  }

  /// Planes answer even after their airfield has fallen.
  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) {
    orders.redirect(enemySquadIds.eastAirplaneWaves, call);
    orders.redirect(enemySquadIds.westAirplaneWaves, call);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(
        Subtitle{Text::T_CAMP_JP1_5_VICTORY_FLAVOR1, 4s}, Subtitle{Text::T_CaMP_JP1_5_VICTORY_FLAVOR2, 5s},
        Subtitle{Text::T_CAMP_JP1_5_VICTORY_FLAVOR3, 5s}, Subtitle{Text::T_CAMP_JP1_5_VICTORY_FLAVOR4, 4s});
  }

  // ---- Defeat

  /// A captured depot or harbor keeps the player in the game; a captured airfield does not.
  SCRIPT_CALLBACK(void, checkForGameEnd) {
    // The listed templates do not count as remaining units. Land mines are among them, so mines
    // alone do not keep the map running.
    failIfNoUnitsLeft({Units::MINE_LAND, Units::US_AIRFIELD, Units::ALMIGHTY_GOD, Units::NOTSOMIGHTY_POKEY});
  }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {eastDepotIds, southDepotIds, harborIds, westAirfieldIds, eastAirfieldIds, mineIds};
  }
};

}  // namespace

EXPORT_MAP(Map_JP1_5)

}  // namespace campaign
