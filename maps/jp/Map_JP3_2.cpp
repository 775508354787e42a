/*
 * Drives a land mission around two captures that may come in either order. The first one plays a
 * cutscene that spawns two engineers, opens the tasks around them and arms the enemy planes; the
 * second leads to victory. Enemy waves run as a loop: a spawner removes itself and puts out one
 * random wave, and the loss of that squad arms the spawner again. Mines, nests and engineer losses
 * are counted even before their missions open, so the code that opens them has to cope with
 * progress already made.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/JP3.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId captureDepot{1}, disarmMines{2}, captureHQ{3}, protectEngineers{4}, captureAirfield{5}, buildMGnests{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.captureDepot, Rank::primary, Text::T_CAMP_JP3_2_PRIMARY1, 125},
    {missionIds.captureHQ, Rank::primary, Text::T_CAMP_JP3_2_PRIMARY2, 100},
    {missionIds.protectEngineers, Rank::secondary, Text::T_CAMP_JP3_2_SECONDARY2, 100},
    {missionIds.disarmMines, Rank::secondary, Text::T_CAMP_JP3_2_SECONDARY1, 50},
    {missionIds.captureAirfield, Rank::secondary, Text::T_CAMP_JP3_2_SECONDARY3, 50},
    {missionIds.buildMGnests, Rank::secondary, Text::T_CAMP_JP3_2_SECONDARY4, 50},
};

constexpr struct {
  SquadId depot{1}, minefield{2}, airfield{3}, headquarter{4}, planeAttackWave{5}, depotArtillery{7}, mines{8};
  SquadId MGnestairfield{9}, MGnestHQ{10}, MGnestMinefield{11}, bunkerMinefield{12}, bunkerHQ{13};
  SquadId streetGuys{14}, mgNestAtHQ{15};
  SquadId attackWaveOne{20}, attackWaveTwo{21}, attackWaveThree{22}, attackWaveFour{23};
} enemySquadIds;

// The placed squads, for reference: this map's `removeSquads` removes nothing.
[[maybe_unused]] constexpr auto depotIds = unitIds(17, 18, 19, 21, 27);
[[maybe_unused]] constexpr auto minefieldIds = unitIds(3, 32, 31, 38, 43, 50);
[[maybe_unused]] constexpr auto airfieldIds = unitIds(22, 23, 24, 27, 28, 35, 39);
[[maybe_unused]] constexpr auto headquarterIds = unitIds(8, 9, 10, 11, 25, 26, 34, 40);
[[maybe_unused]] constexpr auto depotartilleryIds = unitIds(4);
[[maybe_unused]] constexpr auto minesIds = unitIds(5, 6, 7, 16, 33, 36, 37, 41, 42, 49);
[[maybe_unused]] constexpr auto MGnestAirfieldIds = unitIds(39);
[[maybe_unused]] constexpr auto MGnestHQIds = unitIds(8);
[[maybe_unused]] constexpr auto MGnestMinefieldIds = unitIds(45);
[[maybe_unused]] constexpr auto bunkerMinefieldIds = unitIds(3);
[[maybe_unused]] constexpr auto bunkerHQIds = unitIds(30);
[[maybe_unused]] constexpr auto streetGuysIds = unitIds(47, 48);

// Depot and headquarters share the template US_HEADQUARTER, so only these ids tell them apart in
// the triggers.
constexpr UnitId enemyDepotId{0};
constexpr UnitId enemyHqId{1};

constexpr Tile enemyDepot{4, 7};
constexpr Tile enemyHq{16, 26};
constexpr Tile enemyAirfield{5, 24};
constexpr Tile bridge{11, 21};
// Only a nest on exactly one of these two tiles counts for buildMGnests. The length of the list
// matches mgNestsToBuild.
constexpr Tile mgNestTiles[]{{10, 21}, {12, 20}};

// The attack squads get NO_TILE here, and checkWaypoints steers them later. Their orders are given
// at the start, before spawnAttackWave1 puts any unit into them.
constexpr OrderRow startOrders[]{
    {enemySquadIds.depot, enemyDepot, 5, AiOrder::DEFEND, {FLAG_SEARCH_BETTER_POSITION}},
    {enemySquadIds.minefield, Tile{8, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfield, enemyAirfield, 3, AiOrder::DEFEND},
    {enemySquadIds.headquarter, enemyHq, 5, AiOrder::DEFEND},
    {enemySquadIds.MGnestairfield, Tile{6, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.MGnestHQ, Tile{14, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.MGnestMinefield, Tile{9, 12}, 3, AiOrder::DEFEND},
    {enemySquadIds.bunkerMinefield, Tile{8, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.bunkerHQ, Tile{15, 28}, 3, AiOrder::DEFEND},
    {enemySquadIds.depotArtillery, Tile{4, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.streetGuys, Tile{9, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.attackWaveOne, NO_TILE, 5, AiOrder::ATTACK, {FLAG_ATTACK_ALL_IN_RANGE}},
    {enemySquadIds.attackWaveTwo, NO_TILE, 5, AiOrder::ATTACK, {FLAG_ATTACK_ALL_IN_RANGE}},
    {enemySquadIds.attackWaveThree, NO_TILE, 5, AiOrder::ATTACK, {FLAG_ATTACK_ALL_IN_RANGE}},
    {enemySquadIds.attackWaveFour, NO_TILE, 5, AiOrder::ATTACK, {FLAG_ATTACK_ALL_IN_RANGE}},
    {enemySquadIds.mgNestAtHQ, Target{{18, 25}, UnitId{49}}, 5, AiOrder::DEFEND},
};

/// A guard and the tile on which it digs in when the mission starts.
struct Post {
  UnitId guard;
  Tile tile;
};
constexpr Post hqPosts[]{{UnitId{10}, {16, 27}}, {UnitId{26}, {16, 25}}};
constexpr Post depotPosts[]{{UnitId{21}, {5, 7}}, {UnitId{18}, {4, 8}}};

constexpr int attackWaveRespawnInterval = 2;
// The tiles form a line from (6, 27) to (14, 17). A gap in it would let a unit pass without
// starting the waves.
constexpr Tile attackWaveTiles[]{{6, 27}, {7, 26},  {7, 25},  {8, 24},  {8, 23},  {9, 22},  {8, 21}, {9, 20},
                                 {9, 19}, {10, 18}, {10, 17}, {11, 17}, {12, 17}, {13, 17}, {14, 17}};
constexpr Tile waypointTableAttack[]{{11, 20}, {10, 15}, {5, 9}, {4, 15}, {8, 17}};
constexpr SquadId attackWaveSquads[]{enemySquadIds.attackWaveOne, enemySquadIds.attackWaveTwo,
                                     enemySquadIds.attackWaveThree, enemySquadIds.attackWaveFour};
// Each wave is a single unit, so its death destroys the squad and is reported to
// waveSquadAttackDestroyed.
constexpr SpawnRow attackUnits1[]{{AI_ID, Units::US_INFANTRY_MG, {15, 25}, enemySquadIds.attackWaveOne}};
constexpr SpawnRow attackUnits2[]{{AI_ID, Units::US_TANK_LIGHT, {15, 25}, enemySquadIds.attackWaveTwo}};
constexpr SpawnRow attackUnits3[]{{AI_ID, Units::US_INFANTRY_MORTAR, {15, 25}, enemySquadIds.attackWaveThree}};
constexpr SpawnRow attackUnits4[]{{AI_ID, Units::US_INFANTRY_FLAME, {15, 25}, enemySquadIds.attackWaveFour}};
constexpr SpawnTable attackWaves[]{attackUnits1, attackUnits2, attackUnits3, attackUnits4};

constexpr int planeWaveRespawnInterval = 3;
constexpr Tile waypointTablePlane[]{{5, 8}, {15, 2}, {15, 25}, {11, 21}, {6, 22}};
constexpr Tile airfieldTiles[]{{4, 23}, {5, 23}};
constexpr SpawnRow planeWaveUnits1[]{{AI_ID, Units::US_PLANE_LIGHT, airfieldTiles[0], enemySquadIds.planeAttackWave}};
constexpr SpawnRow planeWaveUnits2[]{{AI_ID, Units::US_PLANE_HEAVY, airfieldTiles[1], enemySquadIds.planeAttackWave}};
constexpr SpawnTable planeWaves[]{planeWaveUnits1, planeWaveUnits2};

constexpr SquadId engineerSquadId{55};
// The maximum of a mission whose progress is the number of engineers still alive. It runs
// downwards, unlike that of the mines and the nests.
constexpr int engineersToProtect = 2;
constexpr int minesToDisarm = 7;
constexpr int mgNestsToBuild = 2;
constexpr Counter mineCounter{missionIds.disarmMines, minesToDisarm, Text::T_CAMP_JP3_2_SECONDARY1_COUNTER};
constexpr Counter nestCounter{missionIds.buildMGnests, mgNestsToBuild, Text::T_CAMP_JP3_2_SECONDARY4_COUNTER};

/// Capture the depot and the headquarters. The first of the two brings engineers, their tasks and enemy planes.
class Map_JP3_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // True from the first plane wave until the airfield is captured or destroyed.
  // waveSquadPlaneDestroyed reads it to decide whether another wave may be armed.
  SavedVariable<bool> spawnPlaneWave{*this, "spawnPlaneWave", false};
  SavedKey<UnitId> engineerOneId{*this, "engineerOneId"};
  SavedKey<UnitId> engineerTwoId{*this, "engineerTwoId"};
  // A game saved before `losses` heard of engineers lost in a holder kept the holders here.
  SavedKey<UnitId> transporter1Id{*this, "transporter1Id"};
  SavedKey<UnitId> transporter2Id{*this, "transporter2Id"};

  // ---- Start

  void onGameStart() override { startGame(missions, 700); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning2);
    // The hints are for either side's attacks. The captured depot may be lost, the captured headquarters may not.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_HEADQUARTER, enemyDepotId}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER, enemyDepotId}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER, enemyDepotId}, onDepotCaptured);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_HEADQUARTER, enemyHqId}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_HEADQUARTER, enemyHqId}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER, enemyHqId}, onHQcaptured);

    // Capture and destruction lead to the same callback, because either way the planes lose their
    // base.
    addCaptureOrDestroyGoal(Units::US_AIRFIELD, ANY, onAirfieldCaptured);
    engine.addOnMineDisamedTrigger(AI_ID, onMineDisarmed);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_PLANE_LIGHT}, Announce::yes, onPlaneSighted);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_PLANE_HEAVY}, Announce::yes, onPlaneSighted);

    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_INFANTRY_ENGINEER}, onEngineerGotAttacked);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_INFANTRY_ENGINEER}, onEngineerKilled);

    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planeAttackWave, waveSquadPlaneDestroyed);
    for (const SquadId squad : attackWaveSquads) engine.addOnSquadDestroyedTrigger(squad, waveSquadAttackDestroyed);
    addTileLine(attackWaveTiles, Stop::no, startSpawningAttackWave1);
    engine.addOnUnitCreatedTrigger(ANY, Units::JP_MG_NEST, onMGnestPlaced);
    engine.addOnEnterTileTrigger(bridge, {PLAYER_ID}, Stop::no, onEnterBridge);
  }

  // A unit that dies aboard a holder or in a cleared nest is lost as well.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID}, checkForEnd}, {{PLAYER_ID, Units::JP_INFANTRY_ENGINEER}, onEngineerKilled}};
  }
  std::vector<UnitId> oldCrewHolders() override { return {transporter1Id.read(), transporter2Id.read()}; }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_INTRO_FLAVOR1, 6s);

    // Shown without a duration, so that it can accompany the camera; leaveSite takes it down.
    engine.displaySubtitle(Text::T_CAMP_JP3_2_INTRO_FLAVOR2);
    co_await utils.revealArea(enemyHq, 4s, 1, Block::yes);
    co_await utils.markUnit(enemyHq, 1, 3s);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx({16, 2}, 0.7, 4s, Block::yes);
    co_await leaveSite(enemyHq);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_INTRO_FLAVOR3, 6s);

    engine.displaySubtitle(Text::T_CAMP_JP3_2_INTRO_FLAVOR4);
    co_await utils.showAndMarkUnit(enemyDepot, 3s, 1, Block::yes);
    co_await engine.wait(3s);
    co_await engine.moveCameraEx({16, 1}, 0.7, 3s, Block::yes);
    co_await leaveSite(enemyDepot);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_INTRO_FLAVOR5, 2s);

    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.captureDepot, missionIds.captureHQ});
    co_await moveUnits();  // the player has control by now
  }

  // Ends a visit that the caller opened with a reveal of 1. The fog call has to name the same site
  // and the same 1, or part of the area would stay revealed.
  Task leaveSite(Tile site) {
    engine.revealFogOfWar(site, 1, Reveal::no);
    utils.hideAllMarkers();
    co_await utils.hideDialogue();
  }

  Task moveUnits() {
    co_await digIn(hqPosts);
    co_await digIn(depotPosts);
  }

  // Works in two passes: the guards walk to their posts one after the other, and only then do they
  // dig in. Guard 10 goes to (16, 27), guard 26 to (16, 25), and then both are fortified where
  // they stand.
  Task digIn(std::span<const Post> posts) {
    for (const Post post : posts) co_await engine.moveUnitEx(post.guard, post.tile, Block::yes);
    for (const Post post : posts) engine.fortifyUnit(post.guard);
  }

  // ---- The two captures

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    // Removed before the await, so a depot that is lost and retaken during the cutscene cannot run
    // the capture twice.
    engine.removeTrigger(onDepotCaptured);
    co_await accomplishCapture(missionIds.captureDepot, missionIds.captureHQ);
  }

  SCRIPT_CALLBACK(Task, onHQcaptured) {
    engine.removeTrigger(onHQcaptured);
    // This removal and the next belong together. The first drops a wave that is already armed, the
    // second keeps the loss of a living squad from arming another.
    engine.removeTrigger(spawnAttackWave1);
    engine.removeTrigger(waveSquadAttackDestroyed);
    co_await accomplishCapture(missionIds.captureHQ, missionIds.captureDepot);
  }

  // Chooses by the state of the other capture. If the depot falls first, captureHQ is still in
  // progress and the engineers are sent; when the headquarters follows, captureDepot is
  // accomplished and the victory check runs. The reverse order works the same way.
  Task accomplishCapture(MissionId captured, MissionId other) {
    co_await utils.setMissionStatus(captured, MissionStatus::ACCOMPLISHED);
    if (isInProgress(other)) {
      co_await playSecondaryObjectivesCutscene();
    } else {
      co_await checkForVictory();
    }
  }

  Task playSecondaryObjectivesCutscene() {
    constexpr Tile bridgehead{11, 20};

    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP3_2_SECONDARY1_FLAVOR1);
    co_await engine.moveCameraEx({7, 13}, 1.1, 3s, Block::yes);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx({7, 16}, 1.1, 2s, Block::yes);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx({11, 18}, 1.1, 4s, Block::yes);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(enemyDepot, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_SECONDARY1_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_SECONDARY1_FLAVOR3, 6s);

    engine.displaySubtitle(Text::T_CAMP_JP3_2_SECONDARY1_FLAVOR4);
    co_await utils.revealArea(bridgehead, 2s, 1, Block::yes);
    co_await engine.wait(1s);
    for (const Tile site : mgNestTiles) engine.showMarkerAt(site);
    co_await engine.wait(4s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_JP3_2_SECONDARY2_FLAVOR1);
    co_await engine.moveCameraEx({15, 2}, 0.7, 2s, Block::yes);
    const UnitId first = engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_ENGINEER, {17, 0}, engineerSquadId).getId();
    const UnitId second = engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_ENGINEER, {16, 0}, engineerSquadId).getId();
    // Stored before the walk, so that onEngineerGotAttacked already knows both engineers if they
    // are attacked on their way in.
    engineerOneId.store(first);
    engineerTwoId.store(second);
    co_await engine.wait(1s);
    co_await engine.moveUnitEx(first, {13, 2}, Block::yes);
    co_await engine.moveUnitEx(second, {14, 2}, Block::yes);
    co_await engine.wait(3s);
    co_await leaveSite(bridgehead);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_SECONDARY2_FLAVOR2, 4s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.removeReinforcementsFromBase(enemyDepotId, Units::JP_INFANTRY_ENGINEER);
    // If the airfield has already fallen, onAirfieldCaptured has run and removed its own trigger.
    // Arming the spawner now would send planes from a lost field, with no callback left to stop
    // them.
    if (!isAccomplished(missionIds.captureAirfield)) armSpawner(spawnPlaneWave1, planeWaveRespawnInterval);
    // Mines count from the start of the map, so this mission may be finished by now and must not
    // be opened again.
    co_await startIfNewAndWait(missionIds.disarmMines);
    co_await engine.wait(1s);
    co_await utils.setMissionStatus(missionIds.protectEngineers, MissionStatus::IN_PROGRESS);
    // One of the two may have fallen on his way in.
    const int standing = static_cast<int>(engine.getUnitById(first).has_value()) +
                         static_cast<int>(engine.getUnitById(second).has_value());
    // Overwrites the running count, which is below 0 if other engineers fell earlier.
    utils.setMissionProgress(missionIds.protectEngineers, standing, engineersToProtect);
    // With nobody left the count starts at 0, and a further loss would make it -1, so
    // onEngineerKilled could not fail the mission on its own.
    if (standing == 0) co_await failEngineerGoal();
    co_await engine.wait(1s);
    co_await startIfNewAndWait(missionIds.buildMGnests);
    co_await engine.wait(1s);
    co_await checkForVictory();
    utils.enablePlayerInteraction();
  }

  // ---- Keeping the engineers alive

  /// Any engineer counts. Before the two arrive the count goes below 0, and their arrival sets it anew.
  SCRIPT_CALLBACK(Task, onEngineerKilled) {
    utils.decrementMissionProgress(missionIds.protectEngineers);
    // The test is for exactly 0. An engineer lost before the arrival takes the count from 0 to -1
    // and fails nothing, whereas afterwards it goes from 2 to 1 and then to 0, which does.
    if (engine.getMissionProgress(missionIds.protectEngineers) != 0) co_return;
    co_await failEngineerGoal();
  }

  // Removes both triggers, so later losses of engineers and attacks on them no longer reach a
  // mission that is over.
  Task failEngineerGoal() {
    co_await utils.setMissionStatus(missionIds.protectEngineers, MissionStatus::FAILED);
    engine.removeTrigger(onEngineerKilled);
    engine.removeTrigger(onEngineerGotAttacked);
  }

  /// Warns for the two who arrived, and for no other engineer.
  SCRIPT_CALLBACK(Task, onEngineerGotAttacked, HasAttacked attack) {
    if (!attack.defender) co_return;
    const UnitId defender = attack.defender->getId();
    if (defender != engineerOneId.read() && defender != engineerTwoId.read()) co_return;
    // The engineer may have died in this very attack, and then there is nobody left to warn about.
    if (engine.getUnitById(defender)) co_await showAttackedWarning(attack);
  }

  // ---- The mines and the bridge. Both count from the start of the map.

  SCRIPT_CALLBACK(Task, onMineDisarmed) {
    utils.incrementMissionProgress(missionIds.disarmMines);
    co_await showCounter(mineCounter);
    // The first six mines end here, after the counter. The seventh settles the mission and removes
    // the trigger.
    if (!isDue(mineCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.disarmMines, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onMineDisarmed);  // engineers lost from here on count all the same
    co_await playCutscene(Subtitle{Text::T_CAMP_JP3_2_SECONDARY1_FLAVOR5, 4s});
  }

  SCRIPT_CALLBACK(Task, onMGnestPlaced, Unit nest) {
    // A nest on (10, 21) counts, while one on the bridge at (11, 21) is ignored without a message.
    if (std::ranges::count(mgNestTiles, nest.getTile()) == 0) co_return;
    utils.incrementMissionProgress(missionIds.buildMGnests);
    co_await showCounter(nestCounter);
    if (!isDue(nestCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.buildMGnests, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onMGnestPlaced);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP3_2_SECONDARY4_FLAVOR1, 6s});
  }

  SCRIPT_CALLBACK(Task, onEnterBridge) {
    // Removed before the subtitle is awaited, or the next unit to step on the bridge would show it
    // again.
    engine.removeTrigger(onEnterBridge);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_SECONDARY4_FLAVOR2, 5s);
  }

  // ---- The waves

  SCRIPT_CALLBACK(void, startSpawningAttackWave1) {
    // The first crossing of the line starts the waves; after that the loss of each squad keeps
    // them going.
    engine.removeTrigger(startSpawningAttackWave1);
    spawnAttackWave1();
  }

  // Called directly for the first wave and by the armed trigger for later ones. The removal makes
  // each arming good for one wave, so the next has to wait until a squad is destroyed and
  // waveSquadAttackDestroyed arms it again.
  SCRIPT_CALLBACK(void, spawnAttackWave1) {
    engine.removeTrigger(spawnAttackWave1);
    spawnAll(pickAtRandom(attackWaves));
  }

  SCRIPT_CALLBACK(void, waveSquadAttackDestroyed) { armSpawner(spawnAttackWave1, attackWaveRespawnInterval); }

  SCRIPT_CALLBACK(void, spawnPlaneWave1) {
    spawnPlaneWave = true;
    engine.removeTrigger(spawnPlaneWave1);
    spawnAll(pickAtRandom(planeWaves));
  }

  SCRIPT_CALLBACK(void, waveSquadPlaneDestroyed) {
    // The flag matters while onAirfieldCaptured is waiting: it is cleared there at once, but this
    // trigger is removed only after the awaits.
    if (spawnPlaneWave) armSpawner(spawnPlaneWave1, planeWaveRespawnInterval);
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    // Planes and ground waves follow separate waypoint tables. Calculations for other squads pass
    // through unchanged.
    if (calculation.squadId == enemySquadIds.planeAttackWave) {
      utils.checkWaypoints(calculation, waypointTablePlane);
    } else if (std::ranges::count(attackWaveSquads, calculation.squadId) > 0) {
      utils.checkWaypoints(calculation, waypointTableAttack);
    }
  }

  // ---- The airfield

  SCRIPT_CALLBACK(void, onPlaneSighted) {
    engine.runForPlayer(PLAYER_ID, prepareAirfieldCutscene);
    engine.removeTrigger(onPlaneSighted);
  }

  PREPARE_CALLBACK(prepareAirfieldCutscene, startAirfieldCutscene);

  SCRIPT_CALLBACK(Task, startAirfieldCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_SECONDARY3_FLAVOR1, 3s);
    co_await utils.showAndMarkUnit(enemyAirfield, 3s, 1, Block::yes);
    co_await sayAndPause(Text::T_CAMP_JP3_2_SECONDARY3_FLAVOR2, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_2_SECONDARY3_FLAVOR3, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_2_SECONDARY3_FLAVOR4, 4s);
    utils.hideAllMarkers();
    engine.revealFogOfWar(enemyAirfield, 1, Reveal::no);
    co_await utils.endCutscene();
    // The airfield may have been taken between the sighting and this point, and an accomplished
    // mission must not be opened again.
    co_await startIfNewAndWait(missionIds.captureAirfield);
  }

  /// Taken once is enough: a field taken back by the enemy and then destroyed is not marked again.
  SCRIPT_CALLBACK(Task, onAirfieldCaptured) {
    // This step and the next two come before the first await, so no plane wave can be spawned or
    // armed while the callback waits for the stage.
    engine.removeTrigger(onAirfieldCaptured);
    engine.removeTrigger(spawnPlaneWave1);
    spawnPlaneWave = false;
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.setMissionStatus(missionIds.captureAirfield, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(waveSquadPlaneDestroyed);
    utils.enablePlayerInteraction();
  }

  // ---- Victory

  Task checkForVictory() {
    // Open secondary missions do not hold the victory back. If a capture is missing, nothing
    // happens to the input, so a caller that blocked it has to give it back itself.
    if (allAccomplished({missionIds.captureDepot, missionIds.captureHQ})) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({9, 16}, 0.5, 4s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_VICTORY_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_VICTORY_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_2_VICTORY_FLAVOR3, 2s);
    co_await utils.endCutscene();
    // endCutscene comes first, and input is then blocked again for the time that victoryEndGame
    // needs.
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // During play protectEngineers is only ever opened or failed, so if it is still open at the end
  // it has to be settled here.
  void settleOpenGoals() override { utils.missionCheckerAccomplish(missionIds.protectEngineers); }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft(); }

  // Not registered in setTriggers: onEngineerGotAttacked calls it after its own filter.
  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_INFANTRY_ENGINEER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Development aids

  OVERRIDE_CALLBACK(void, testing) {}
};

}  // namespace

// The unnamed namespace gives Map_JP3_2 internal linkage, so it has to be exported in the file
// that defines it.
EXPORT_MAP(Map_JP3_2)

}  // namespace campaign
