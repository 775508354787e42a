/*
 * Runs a map as a chain of goals in which one trigger handler opens the next. The third destroyed
 * patrol squad brings a headquarters, the sniper goal and the truck goal; the truck's arrival
 * opens the harbor goal and starts the attack waves. The harbor can also be found or taken
 * earlier, so scenes look at the present state of a goal before they open it. Scenes are
 * coroutines that can overlap, which takeStage and two flags keep in order. Victory needs the
 * three primary goals; the sniper goal leads to a surprise squad instead.
 */
#include <utility>

#include "library/UnitSlots.h"
#include "library/mission_framework.h"
#include "library/text/JP3.h"

namespace campaign {
namespace {

constexpr struct { MissionId ambushPatrols{1}, sendTruck{2}, captureHarbor{3}, deploySnipers{4}; } missionIds;

// The harbor has the PRIMARY4 texts; those of PRIMARY3 tell of the truck's arrival.
constexpr MissionRow missions[]{
    {missionIds.ambushPatrols, Rank::primary, Text::T_CAMP_JP3_4_PRIMARY1, 100},
    {missionIds.sendTruck, Rank::primary, Text::T_CAMP_JP3_4_PRIMARY2, 50},
    {missionIds.captureHarbor, Rank::primary, Text::T_CAMP_JP3_4_PRIMARY4, 100},
    {missionIds.deploySnipers, Rank::secondary, Text::T_CAMP_JP3_4_SECONDARY1, 50},
};

// These numbers tie a squad's parts together: its row in startOrders, its spawn rows, the trigger
// for its destruction and the squadId compared in the waypoint callbacks. The patrols have no row
// in startOrders because spawnPatrol gives them their orders as a wave comes in.
constexpr struct {
  SquadId patrols{1}, attackers{2}, crossroad{5}, harbor{6}, road{7};
  SquadId mgNestSupplies1{9}, mgNestSupplies2{10}, mgNestHarbor{11}, supplies{15}, unitsSupplies{16};
  SquadId bunkerHarbor{17}, woodsEast{18}, surpriseSquad{19}, coastArtillery{20};
  SquadId beach{21}, mgNestBeach{22}, mines{23}, bridge{24};
} enemySquadIds;

// The lists from here to minesIds serve placedSquads and steer nothing in play, where orders go by
// squad id. Units 28 and 29 are the pair that the intro walks down the road and removes, so three
// of these five are left when play begins.
constexpr auto crossroadIds = unitIds(13, 21, 25, 28, 29);
constexpr auto harborIds = unitIds(14, 15, 16, 20, 23, 37, 38);
constexpr auto roadIds = unitIds(17, 18, 34, 41);
constexpr auto mgNestSupplies1Ids = unitIds(26);
constexpr auto mgNestSupplies2Ids = unitIds(27);
constexpr auto mgNestHarbor = unitIds(36);
constexpr auto suppliesIds = unitIds(9, 10, 12, 19, 40);
constexpr auto bunkerharbor = unitIds(32);
constexpr auto woodsEast = unitIds(22, 33, 39);
constexpr auto coastArtilleryIds = unitIds(42);
constexpr auto beachIds = unitIds(44, 45);
constexpr auto mgNestBeach = unitIds(46);
constexpr auto minesIds = unitIds(47, 49, 50, 51, 52, 53, 54);

constexpr struct { UnitId supplies{1}, harbor{2}; } enemyBuildingIds;
constexpr struct { UnitId first{28}, second{29}; } introPatrolIds;
// Two from the harbor list (14, 37), one from the crossroad (13) and one from the supplies (10).
// They are fortified when the intro is over.
constexpr auto fortifiedIds = unitIds(14, 37, 13, 10);
// Target of a patrol's last order, given after the five stops of patrolRoute.
constexpr UnitId patrolTargetId{0};

constexpr Tile playerCamp{12, 30};
// More than the guards' post: the truck goal's marker, the scene on the truck's arrival and the
// player's second headquarters all use this tile.
constexpr Tile enemySupplies{9, 6};
constexpr Tile enemyHarbor{19, 7};
// The six tiles around enemySupplies {9, 6}. The truck has arrived when it enters one of them, so
// it need not reach the supplies' own tile.
constexpr Tile depotPoints[]{{8, 7}, {9, 7}, {10, 6}, {9, 5}, {8, 5}, {8, 6}};

// The rows of attackers and surpriseSquad are given at the start although their units are spawned
// much later. They name no tile, because the way of these two squads comes from their waypoint
// tables during the computer's calculation.
constexpr OrderRow startOrders[]{
    {enemySquadIds.attackers, NO_TILE, 5, AiOrder::ATTACK, {FLAG_SEARCH_AREA_AFTER_ATTACK}},
    {enemySquadIds.crossroad, Tile{13, 10}, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, enemyHarbor, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.road, Tile{9, 17}, 5, AiOrder::DEFEND},
    {enemySquadIds.surpriseSquad, NO_TILE, 6, AiOrder::ATTACK, {FLAG_KILL_ALL_AT_WAY}},
    {enemySquadIds.mgNestSupplies1, Tile{11, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.mgNestSupplies2, Tile{6, 5}, 6, AiOrder::DEFEND},
    {enemySquadIds.mgNestHarbor, Tile{16, 9}, 6, AiOrder::DEFEND},
    {enemySquadIds.unitsSupplies, enemySupplies, 2, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.bunkerHarbor, Tile{20, 12}, 6, AiOrder::DEFEND},
    {enemySquadIds.woodsEast, Tile{17, 16}, 4, AiOrder::DEFEND},
    {enemySquadIds.coastArtillery, Tile{15, 7}, 10, AiOrder::ATTACK, {FLAG_ATTACK_ALL_IN_RANGE}},
    {enemySquadIds.bridge, Tile{3, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.beach, Tile{17, 23}, 5, AiOrder::DEFEND},
    {enemySquadIds.mgNestBeach, Tile{16, 23}, 4, AiOrder::DEFEND},
};

/// The rows of a group of the computer's that comes in on one tile.
constexpr auto group(SquadId squad, Tile tile, std::same_as<TemplateId> auto... members) {
  // The pack expands to one row per member, all with the same tile and squad: three templates give
  // an array of three rows. At least one member is needed, since the array takes its type and
  // length from the rows.
  return std::array{SpawnRow{AI_ID, members, tile, squad}...};
}

// Counts squads, not units. A patrol has five units and adds one to the count when the last of
// them is gone, so the goal takes fifteen kills.
constexpr int patrolsToKill = 3;
constexpr int patrolWaveRespawnInterval = 1;
constexpr Tile patrolStart{19, 11};
// The order here is the order of travel: spawnPatrol turns the stops into one move order each,
// from first to last.
constexpr Tile patrolRoute[]{{12, 12}, {10, 16}, {9, 22}, {6, 24}, {10, 29}};
constexpr auto patrolWaveUnits1 =
    group(enemySquadIds.patrols, patrolStart, Units::US_INFANTRY_MG, Units::US_INFANTRY_AT, Units::US_INFANTRY_FLAME,
          Units::US_TANK_LIGHT, Units::US_INFANTRY_MG);
constexpr auto patrolWaveUnits2 =
    group(enemySquadIds.patrols, patrolStart, Units::US_INFANTRY_MG, Units::US_INFANTRY_MG, Units::US_INFANTRY_FLAME,
          Units::US_TANK_MEDIUM, Units::US_INFANTRY_AT);
constexpr auto patrolWaveUnits3 =
    group(enemySquadIds.patrols, patrolStart, Units::US_INFANTRY_FLAME, Units::US_TANK_LIGHT, Units::US_INFANTRY_MG,
          Units::US_INFANTRY_AT, Units::US_INFANTRY_FLAME);
// One entry is drawn for each patrol, and the same one may come twice in a row. A new variant
// needs its group above and an entry here; drawWave takes the length from the array.
constexpr SpawnTable patrolWaves[]{patrolWaveUnits1, patrolWaveUnits2, patrolWaveUnits3};

constexpr int attackWaveSpawnTime = 1;
// Added to the current round when an attack wave is destroyed.
constexpr int attackWaveRespawnInterval = 2;
constexpr Tile attackersStart{21, 8};
// The second point is next to enemySupplies, where the player's second headquarters stands by the
// time these waves come.
constexpr Tile attackersWaypoints[]{{12, 9}, {10, 6}};
constexpr auto attackWaveUnitsOne = group(enemySquadIds.attackers, attackersStart, Units::US_INFANTRY_MG,
                                          Units::US_INFANTRY_MORTAR, Units::US_INFANTRY_FLAME);
constexpr auto attackWaveUnitsTwo =
    group(enemySquadIds.attackers, attackersStart, Units::US_INFANTRY_MG, Units::US_TANK_LIGHT, Units::US_INFANTRY_AT);
constexpr auto attackWaveUnitsThree =
    group(enemySquadIds.attackers, attackersStart, Units::US_INFANTRY_MG, Units::US_INFANTRY_MG, Units::US_TANK_LIGHT);
constexpr SpawnTable attackWaves[]{attackWaveUnitsOne, attackWaveUnitsTwo, attackWaveUnitsThree};

constexpr int surpriseSquadSpawnTime = 1;
// Passes the road tiles near the mountains and ends at {10, 28}, two rows short of the player's
// camp.
constexpr Tile surpriseSquadWaypoints[]{{12, 11}, {11, 20}, {6, 24}, {10, 28}};
constexpr auto surpriseSquad = group(enemySquadIds.surpriseSquad, {8, 1}, Units::US_TANK_MEDIUM, Units::US_INFANTRY_MG,
                                     Units::US_INFANTRY_MORTAR, Units::US_INFANTRY_FLAME, Units::US_INFANTRY_MG);

// The mountain tiles along the roads, and the tiles around them. The last four mountain tiles have no such ring.
constexpr Tile sniperDeployPoints[]{{7, 25},  {7, 24},  {8, 24},  {5, 23},  {5, 22},  {5, 21},  {9, 19},
                                    {9, 18},  {8, 19},  {8, 18},  {12, 20}, {11, 19}, {12, 18}, {11, 17},
                                    {12, 17}, {11, 15}, {12, 14}, {3, 28},  {4, 28},  {3, 29},  {10, 2}};
// Entering one of these takes a sniper out of the count: he is counted on {5, 22} and withdrawn
// when he steps to {6, 22}. No tile may be in both lists, or one step would deploy and withdraw
// him. From the four mountain tiles without a ring a sniper can walk off and keep his slot until
// he enters a tile listed here or boards a transporter.
constexpr Tile sniperRemovedPoints[]{{5, 24},  {4, 23},  {3, 23},  {3, 22},  {3, 21},  {4, 20},  {5, 20},  {6, 20},
                                     {6, 21},  {6, 22},  {6, 23},  {6, 24},  {6, 25},  {7, 26},  {8, 26},  {8, 25},
                                     {9, 24},  {8, 23},  {7, 23},  {10, 20}, {9, 20},  {8, 20},  {7, 20},  {6, 19},
                                     {7, 18},  {7, 17},  {8, 17},  {9, 17},  {10, 18}, {10, 19}, {11, 20}, {11, 21},
                                     {12, 21}, {13, 20}, {13, 19}, {13, 18}, {13, 17}, {13, 16}, {12, 16}, {11, 16},
                                     {10, 17}, {11, 18}, {12, 15}, {13, 14}, {12, 13}, {11, 13}, {11, 14}, {10, 15}};

/// Ambush three patrols, bring a truck to the enemy's supplies and take the harbor.
class Map_JP3_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName patrolListName{*this, "patrolIds"};

  // Grows with each patrol, and the ids of fallen units stay in it. It is the plain working copy;
  // spawnPatrol writes it to the save under patrolListName.
  std::vector<UnitId> patrolIds;
  // The first two snipers in the mountains. One who is killed there keeps his slot.
  SavedVariable<UnitId> snipersDeployedId1{*this, "snipersDeployedId1", NO_UNIT};
  SavedVariable<UnitId> snipersDeployedId2{*this, "snipersDeployedId2", NO_UNIT};
  // Works on the two variables above, so a taken slot is in the save without further code. It has
  // to stay below them, because members are initialised in the order of their declaration.
  UnitSlots deployedSnipers{snipersDeployedId1, snipersDeployedId2};

  // ---- Start

  void onGameStart() override { startGame(missions, 850); }

  // Arms what can happen from the first turn on. The sniper tiles, the depot tiles and the
  // spawners are armed later, by the scenes and handlers that open them.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HARBOR}, showAttackedWarning);
    // The unit id narrows this to one pile of crates, whose destruction loses the map.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES, enemyBuildingIds.supplies}, onSuppliesDestroyed);
    addCaptureOrDestroyGoal(Units::US_HARBOR, ANY, onHarborCaptured);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_HARBOR}, Announce::yes, onHarborSighted);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.patrols, onWaveSquadPatrolDestroyed);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.attackers, onWaveSquadAttackersDestroyed);
    // This trigger reports the squad that is being calculated, so the two callbacks compare
    // squadId first and leave other squads alone.
    engine.addOnAiCalculationTrigger(checkWaypointsSurpriseSquad);
    engine.addOnAiCalculationTrigger(checkWaypointsAttackers);
    engine.addOnTurnStartTrigger({AI_ID}, setPatrolActionPoints);
    // Armed long before the sniper goal opens. Until then it does nothing, since withdrawSniper
    // returns for a sniper who holds no slot.
    engine.addOnUnitOccupiedTrigger({PLAYER_ID, Units::JP_INFANTRY_SNIPER}, onSniperInTransporter);
  }

  // Our last units may fall in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}}; }

  void storeValues() override {}  // a sniper slot that was never stored reads as free

  // The patrol list is a plain vector, so it is read back by name here. Without this,
  // setPatrolActionPoints would miss the patrols from before the save.
  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    patrolIds = utils.loadValuesFromSavefileIntoeEmptyTable(patrolListName);
  }

  // The first patrol gets its trigger here, for round 1; later ones are armed when the patrol
  // before them is destroyed.
  void addAiOrders() override {
    orders.giveAll(startOrders);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 1}, spawnPatrol);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    constexpr Tile road{6, 25};

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR1, 3s);
    co_await engine.moveCameraEx(road, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR2, 2s);

    // Not awaited as a timed subtitle: the text stays up while the camera rests and the patrol
    // walks, until hideDialogue below.
    engine.displaySubtitle(Text::T_CAMP_JP3_4_INTRO_FLAVOR3);
    co_await engine.wait(2s);
    co_await utils.revealArea(road, 2s, 1, Block::yes);  // the camera is there already: a pause
    co_await engine.wait(1s);
    // The moves block, so the two take turns: 28 goes to {6, 25}, 29 closes up to {6, 24}, then 28
    // goes on to {4, 27} and 29 to {5, 26}.
    co_await engine.moveUnitEx(introPatrolIds.first, road, Block::yes);
    co_await engine.moveUnitEx(introPatrolIds.second, {6, 24}, Block::yes);
    co_await engine.moveUnitEx(introPatrolIds.first, {4, 27}, Block::yes);
    co_await engine.moveUnitEx(introPatrolIds.second, {5, 26}, Block::yes);
    engine.removeUnitEx(introPatrolIds.first, Animate::yes);
    engine.removeUnitEx(introPatrolIds.second, Animate::yes);
    co_await engine.moveCameraEx({10, 28}, 0.7, 2s, Block::yes);
    // Takes back the sight that revealArea gave on the road tile, with the same radius of 1.
    engine.revealFogOfWar(road, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await engine.moveCameraEx({10, 28}, 0.7, 2s, Block::yes);  // likewise
    co_await engine.wait(2s);

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR4, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR5, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR6, 8s);
    co_await engine.moveCameraEx(playerCamp, 1, 2s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_INTRO_FLAVOR7, 8s);
    co_await engine.moveCameraEx({9, 28}, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
    // Keeps input off between the end of the cutscene and the end of startTheMission, which turns
    // it on when the first goal is set.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Opens the ambush goal alone. The truck and harbor goals stay new, and the later isNew checks
  // depend on that to tell whether their scenes have run.
  void startTheMission() {
    engine.setMissionStatus(missionIds.ambushPatrols, MissionStatus::IN_PROGRESS);
    utils.setMissionProgress(missionIds.ambushPatrols, 0, patrolsToKill);
    for (const UnitId guard : fortifiedIds) engine.fortifyUnit(guard);
    utils.enablePlayerInteraction();
  }

  // ---- The patrols

  SpawnTable drawWave(std::span<const SpawnTable> waves) {
    // The bounds are the first and the last index, so three waves give 0, 1 or 2. The span must
    // not be empty, or the upper bound would be -1.
    const int draw = engine.random(0, lengthOf(waves) - 1);
    engine.print(formatText("%i", {draw}));
    return waves[static_cast<std::size_t>(draw)];
  }

  SCRIPT_CALLBACK(Task, spawnPatrol) {
    // A patrol arms this callback again when it is destroyed, so the spent trigger has to go
    // first; one arming brings one patrol.
    engine.removeTrigger(spawnPatrol);
    for (const SpawnRow& row : drawWave(patrolWaves)) {
      patrolIds.push_back(utils.spawnUnitFromTable(row));
      // Written as soon as the list changes, because storeValues stores nothing.
      utils.saveValuesFromTableIntoSavefile(patrolListName, patrolIds);
    }
    co_await engine.wait(3s);
    // The stops become five separate orders, and the strike on patrolTargetId follows them.
    for (const Tile stop : patrolRoute) {
      orders.give({enemySquadIds.patrols, stop, 2, AiOrder::MOVE, {FLAG_KILL_ALL_AT_WAY}});
    }
    orders.strike(enemySquadIds.patrols, patrolTargetId, 2, noFlags);
  }

  SCRIPT_CALLBACK(Task, setPatrolActionPoints) {
    co_await engine.wait(1s);  // a patrol that comes in this turn is there by then
    // There is no co_await inside the loop, so spawnPatrol cannot add to the list while it is
    // being walked.
    for (const UnitId id : patrolIds) resetActionPoints(id, 11);
  }

  SCRIPT_CALLBACK(void, onWaveSquadPatrolDestroyed) {
    // Also armed by the third loss, though the goal is met by then;
    // showWaveSquadPatrolMissionProgress drops that spawner again.
    armSpawner(spawnPatrol, patrolWaveRespawnInterval);
    engine.runForPlayer(PLAYER_ID, prepareWaveSquadPatrolMissionProgress);
  }

  PREPARE_CALLBACK(prepareWaveSquadPatrolMissionProgress, showWaveSquadPatrolMissionProgress);

  SCRIPT_CALLBACK(Task, showWaveSquadPatrolMissionProgress) {
    // Raised before it is read, so the number includes the patrol that has just fallen: the third
    // loss reads 3 and meets the goal.
    utils.incrementMissionProgress(missionIds.ambushPatrols);
    const int ambushed = engine.getMissionProgress(missionIds.ambushPatrols);
    if (ambushed >= patrolsToKill) {
      co_await utils.setMissionStatus(missionIds.ambushPatrols, MissionStatus::ACCOMPLISHED);
      engine.removeTrigger(spawnPatrol);
      // The scenes run one after another. The headquarters and truck must be there before the
      // truck goal asks for a drive, and the victory check comes last, when the goals of these
      // scenes are open.
      co_await startDepotCutscene();
      co_await startSniperCutscene();
      co_await startSupplytruckCutscene();
      co_await checkForVictory();
    } else if (isInProgress(missionIds.ambushPatrols)) {
      // Shown only while the goal is open, since the harbor's fall may have settled it before this
      // callback ran.
      co_await utils.showMissionProgress(ambushed, Text::T_CAMP_JP3_MAP4_PRIMARY1_COUNTER);
    }
  }

  /// Leaves the cutscene on for the next scene.
  Task startDepotCutscene() {
    constexpr Tile truckTile{11, 30};

    co_await utils.startCutscene();
    co_await engine.moveCameraEx(playerCamp, 0.7, 3s, Block::yes);
    // A unit on the tile, of whatever kind, means that no truck is spawned.
    if (!engine.getUnitAt(truckTile)) {
      engine.spawnUnit(PLAYER_ID, Units::JP_SUPPLYTRUCK, truckTile, NO_SQUAD);
      co_await engine.wait(1s);
    }
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY1_FLAVOR1, 6s);
    // Whatever stands on the camp tile is removed, as the headquarters takes its place. On an
    // empty tile clearTile does nothing.
    clearTile(playerCamp);
    engine.spawnUnit(PLAYER_ID, Units::JP_HEADQUARTER, playerCamp, NO_SQUAD);
    co_await engine.wait(2s);
  }

  void clearTile(Tile tile) {
    if (const auto unit = engine.getUnitAt(tile)) engine.removeUnitEx(unit->getId(), Animate::yes);
  }

  // ---- The snipers

  Task startSniperCutscene() {
    // The depot scene has left its cutscene on; the endCutscene below closes both.
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(playerCamp, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_SECONDARY1_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_SECONDARY1_FLAVOR2, 7s);
    // Stays up while the camera visits three road tiles beside the mountains, all taken from
    // sniperRemovedPoints.
    engine.displaySubtitle(Text::T_CAMP_JP3_4_SECONDARY1_FLAVOR3);
    co_await engine.wait(6s);
    co_await lookAt({6, 23}, 3s);
    co_await lookAt({10, 19}, 2s);
    co_await lookAt({12, 16}, 2s);
    co_await lookAt(playerCamp, 3s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    // Armed with the goal, so a tile entered before this scene does not count.
    addTileLine(sniperDeployPoints, {PLAYER_ID, Units::JP_INFANTRY_SNIPER}, Stop::yes, onSniperDeployed);
    addTileLine(sniperRemovedPoints, {PLAYER_ID, Units::JP_INFANTRY_SNIPER}, Stop::yes, onSniperRemoved);
    engine.setMissionStatus(missionIds.deploySnipers, MissionStatus::IN_PROGRESS);
    co_await engine.wait(2s);
  }

  Task lookAt(Tile tile, Seconds travelTime) {
    co_await engine.moveCameraEx(tile, 0.7, travelTime, Block::yes);
    co_await engine.wait(2s);
  }

  SCRIPT_CALLBACK(Task, onSniperDeployed, EnterTile entry) {
    engine.print(formatText("snipersDeployedId1: %i; snipersDeployedId2: %i; unitId: %i;",
                            {snipersDeployedId1.get(), snipersDeployedId2.get(), entry.unitId}));
    // Has to come first. A deployed sniper who moves from {7, 25} to {7, 24} enters a deploy tile
    // again; without this test he would take the second slot or, with both slots taken, pass for
    // the third sniper.
    if (deployedSnipers.contains(entry.unitId)) {
      engine.print("sniper is deployed already");
    } else if (deployedSnipers.hasRoom()) {
      engine.print("sniper takes a slot");
      // Progress and slots change together, here and in withdrawSniper. Two snipers give progress
      // 2 with both slots taken, and the next newcomer finds no room and finishes the goal.
      utils.incrementMissionProgress(missionIds.deploySnipers);
      deployedSnipers.add(entry.unitId);
      co_await showSniperCount();
    } else {
      engine.print("third sniper deployed");
      co_await finishSniperMission();
    }
  }

  SCRIPT_CALLBACK(Task, onSniperRemoved, EnterTile entry) { co_await withdrawSniper(entry.unitId); }
  SCRIPT_CALLBACK(Task, onSniperInTransporter, Transported boarding) { co_await withdrawSniper(boarding.unit.getId()); }

  // Called for snipers who may hold no slot, such as one who crosses a ring tile on his way up.
  // The early return keeps the progress from falling below the number of taken slots.
  Task withdrawSniper(UnitId sniper) {
    if (!deployedSnipers.contains(sniper)) co_return;
    utils.decrementMissionProgress(missionIds.deploySnipers);
    deployedSnipers.remove(sniper);
    co_await showSniperCount();
  }

  Task showSniperCount() {
    const int deployed = engine.getMissionProgress(missionIds.deploySnipers);
    co_await utils.showMissionProgress(deployed, Text::T_CAMP_JP3_4_SECONDARY1_COUNTER);
  }

  /// The third sniper does not raise the progress.
  Task finishSniperMission() {
    // Off before the scene starts, so that no sniper who moves during it can finish the goal a
    // second time or change the count.
    engine.removeTrigger(onSniperDeployed);
    engine.removeTrigger(onSniperRemoved);
    engine.removeTrigger(onSniperInTransporter);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP3_4_SECONDARY1_FLAVOR4, 4s});
    co_await utils.setMissionStatus(missionIds.deploySnipers, MissionStatus::ACCOMPLISHED);
    // The enemy's answer comes only when the goal is met; a player who leaves the snipers out does
    // not meet this squad.
    armSpawner(spawnSurpriseSquad, surpriseSquadSpawnTime);
  }

  SCRIPT_CALLBACK(void, spawnSurpriseSquad) {
    engine.removeTrigger(spawnSurpriseSquad);
    spawnAll(surpriseSquad);
  }

  SCRIPT_CALLBACK(void, checkWaypointsSurpriseSquad, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.surpriseSquad) utils.checkWaypoints(calculation, surpriseSquadWaypoints);
  }

  // ---- The supply truck

  // The harbor can fall in the free seconds after the sniper scene, when the truck goal is about to be shown: it is
  // shown once. Only a scene under way needs this, so it is not saved.
  bool truckGoalShown = false;

  Task startSupplytruckCutscene() {
    if (truckGoalShown) co_return;
    // Set before the first co_await, so the second caller returns even while this run still waits
    // for the stage.
    truckGoalShown = true;
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.startCutscene();
    co_await engine.wait(1s);
    engine.displaySubtitle(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR1);
    co_await engine.wait(4s);
    engine.displaySubtitle(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR2);
    co_await utils.revealArea(enemySupplies, 3s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(enemySupplies);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR4, 5s);
    co_await engine.moveCameraEx({11, 29}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR5, 7s);
    // Undoes revealArea and showMarkerAt from above, before play goes on.
    engine.revealFogOfWar(enemySupplies, 1, Reveal::no);
    utils.hideAllMarkers();
    co_await utils.endCutscene();

    // The depot tiles are armed here, together with the goal, so a truck that drives by earlier
    // does not fulfil it.
    addTileLine(depotPoints, {PLAYER_ID, Units::JP_SUPPLYTRUCK}, Stop::yes, onSuppliesReached);
    utils.setMissionProgress(missionIds.sendTruck, 0, 1);
    engine.setMissionStatus(missionIds.sendTruck, MissionStatus::IN_PROGRESS);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, onSuppliesReached) {
    // Off at once, since a truck that enters another of the six tiles would start the scene again.
    engine.removeTrigger(onSuppliesReached);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY2_FLAVOR6, 5s);
    co_await utils.setMissionStatus(missionIds.sendTruck, MissionStatus::ACCOMPLISHED);
    utils.disablePlayerInteraction();
    co_await engine.wait(1s);
    co_await playSecondHeadquartersCutscene();
    co_await engine.wait(1s);

    // Empty when the harbor has been destroyed. Then neither the attack waves nor the strike below
    // are needed.
    if (const auto harbor = engine.getUnitById(enemyBuildingIds.harbor)) {
      // A player who has found the harbor by now is spared the attack waves.
      if (harbor->getPlayerId() == AI_ID && isNew(missionIds.captureHarbor)) {
        armSpawner(spawnAttackers, attackWaveSpawnTime);
        co_await startHarborCutscene();
      }
      // This squad has defended the tile so far. With the player's headquarters on it, the same
      // tile becomes its target, whoever holds the harbor.
      orders.strike(enemySquadIds.unitsSupplies, enemySupplies, 2, noFlags);
    }
    utils.enablePlayerInteraction();
    // Needed when the harbor and the ambush goal were settled first and the truck was the last one
    // missing.
    co_await checkForVictory();
  }

  Task playSecondHeadquartersCutscene() {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(enemySupplies, 1, 3s, Block::yes);
    co_await engine.wait(2s);
    engine.revealFogOfWar(enemySupplies, 1, Reveal::yes);  // and stays lifted
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY3_FLAVOR1, 4s);
    // The supplies make room for the headquarters that is spawned on their tile.
    clearTile(enemySupplies);
    co_await engine.wait(1s);
    engine.spawnUnit(PLAYER_ID, Units::JP_HEADQUARTER, enemySupplies, NO_SQUAD);
    co_await engine.wait(1s);

    engine.displaySubtitle(Text::T_CAMP_JP3_4_PRIMARY3_FLAVOR2);
    co_await engine.wait(3s);
    co_await engine.moveCameraEx(enemySupplies, 0.7, 1s, Block::yes);
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_MG, {10, 7}, PLAYER_SQUAD);
    co_await engine.wait(2s);
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_AT, {10, 6}, PLAYER_SQUAD);
    co_await engine.wait(1s);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY3_FLAVOR3, 4s);

    co_await engine.moveCameraEx({1, 3}, 0.7, 2s, Block::yes);
    co_await engine.wait(1s);
    // A second group, away from the depot. Unlike the two infantry units above, these three are in
    // no squad.
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_MG, {1, 3}, NO_SQUAD);
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_MORTAR, {1, 2}, NO_SQUAD);
    engine.spawnUnit(PLAYER_ID, Units::JP_TANK_LIGHT, {2, 2}, NO_SQUAD);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY3_FLAVOR4, 6s);
    co_await utils.endCutscene();
  }

  // ---- The attack waves. The first comes at the start of the computer's turn, the later ones at its end.

  SCRIPT_CALLBACK(void, spawnAttackers) {
    engine.removeTrigger(spawnAttackers);
    spawnAll(drawWave(attackWaves));
  }

  SCRIPT_CALLBACK(void, onWaveSquadAttackersDestroyed) {
    // A wave destroyed in round 8 returns at the end of the computer's turn in round 10.
    const int round = engine.getCurrentRound() + attackWaveRespawnInterval;
    engine.addOnTurnEndTrigger({.player = AI_ID, .round = round}, spawnAttackers);
  }

  SCRIPT_CALLBACK(void, checkWaypointsAttackers, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.attackers) utils.checkWaypoints(calculation, attackersWaypoints);
  }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, onHarborSighted) { co_await startHarborCutscene(); }

  bool harborCutsceneBegun = false;

  Task startHarborCutscene() {
    // Removed before the wait for the stage, so a further sighting does not queue another run.
    engine.removeTrigger(onHarborSighted);
    // Once, from the sighting or the truck's arrival, whichever takes the stage first. The flag needs no saving: only a
    // run that waits for the stage can come second, and a game is saved while none does.
    co_await utils.takeStage();
    // Sets the flag and returns its old value: the first run reads false and goes on, the second
    // reads true and ends.
    if (std::exchange(harborCutsceneBegun, true)) co_return;
    co_await utils.startCutscene();
    co_await utils.revealArea(enemyHarbor, 3s, 1, Block::yes);
    co_await engine.wait(2s);
    engine.showMarkerAt(enemyHarbor);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY4_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY4_FLAVOR2, 4s);
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(enemyHarbor, 1, Reveal::no);
    co_await utils.endCutscene();

    // Looked up after the scene, because the harbor may have changed hands meanwhile. If it is the
    // player's, the goal is met; if another holds it, the goal opens unless it already has; if it
    // is gone, onHarborCaptured settles the goal.
    const auto harbor = engine.getUnitById(enemyBuildingIds.harbor);
    if (harbor && harbor->getPlayerId() == PLAYER_ID) {
      co_await utils.setMissionStatus(missionIds.captureHarbor, MissionStatus::ACCOMPLISHED);
    } else if (harbor) {
      startIfNew(missionIds.captureHarbor);
    }
    co_await engine.wait(1s);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onHarborCaptured) {
    // The patrol spawner goes together with the handler that arms it. With that handler left on,
    // the fall of a patrol still on the map would bring another. The attackers' pair is removed
    // below for the same reason.
    engine.removeTrigger(onHarborCaptured);
    engine.removeTrigger(spawnPatrol);
    engine.removeTrigger(onWaveSquadPatrolDestroyed);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_PRIMARY4_FLAVOR3, 2s);
    co_await utils.setMissionStatus(missionIds.captureHarbor, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(spawnAttackers);
    engine.removeTrigger(onWaveSquadAttackersDestroyed);

    // Ahead of the third patrol there is no headquarters, no new truck and no sniper mission.
    if (isInProgress(missionIds.ambushPatrols)) {
      co_await playCutscene(Subtitle{Text::T_CAMP_JP3_4_PRIMARY1_FLAVOR2, 6s});
      co_await utils.setMissionStatus(missionIds.ambushPatrols, MissionStatus::ACCOMPLISHED);
    }
    // New means that the third patrol has not opened the truck goal yet; it is opened here and
    // victory waits for the truck. Otherwise that goal is open or done, and the harbor may have
    // been the last one missing.
    if (isNew(missionIds.sendTruck)) {
      co_await startSupplytruckCutscene();
    } else {
      co_await checkForVictory();
    }
  }

  // ---- Victory

  Task checkForVictory() {
    // The sniper goal is left out, as it is secondary.
    if (allAccomplished({missionIds.captureHarbor, missionIds.ambushPatrols, missionIds.sendTruck})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    utils.disablePlayerInteraction();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({13, 10}, 0.5, 3s, Block::yes);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_VICTORY_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_VICTORY_FLAVOR2, 3s);
    co_await utils.endCutscene();
    // Input stays off after the cutscene, so that nothing can be played before the map ends.
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, onSuppliesDestroyed) { engine.runForPlayer(PLAYER_ID, transitionToFail); }

  // Crates, mines and a harbor do not count as units that are left, so a captured harbor alone
  // does not keep the map going.
  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::SUPPLY_CRATES, Units::MINE_LAND, Units::US_HARBOR}); }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_HARBOR);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // Squads that come in by spawn rows have no list here.
    return {crossroadIds, harborIds,   roadIds,      mgNestSupplies1Ids, mgNestSupplies2Ids,
            mgNestHarbor, suppliesIds, bunkerharbor, woodsEast,          coastArtilleryIds,
            beachIds,     mgNestBeach, minesIds};
  }
};

}  // namespace

EXPORT_MAP(Map_JP3_4)

}  // namespace campaign
