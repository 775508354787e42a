/*
 * Runs one mission as a chain of callbacks in which each stage arms the next. The start registers
 * the triggers and locks the nest tiles and the guns, and the intro puts two engineers to sea.
 * Once both are counted at the shipyard, a cutscene arms a turn-start callback that opens the
 * emplacement goals and starts the wave spawners. Destroyed squads raise one shared counter, which
 * at 12 launches the battleship and brings in the carrier to be sunk. Progress lives in saved
 * variables and mission statuses, and after a load the locks are rebuilt from those statuses.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/JP4.h"
#include "maps/jp/EngineerCount.h"

namespace campaign {
namespace {

// The mission table, the counters and the status calls share these ids. They must stay distinct,
// since a status or progress call names its goal by id alone.
constexpr struct {
  MissionId bringEngineersToShipyard{1}, defendHarbor{2}, destroyAC{3}, doNotLoseLeviathan{4};
  MissionId buildMGnests{5}, reactivateArtillery{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.bringEngineersToShipyard, Rank::primary, Text::T_CAMP_JP4_2_PRIMARY1, 50},
    {missionIds.defendHarbor, Rank::primary, Text::T_CAMP_JP4_2_PRIMARY2, 100},
    {missionIds.destroyAC, Rank::primary, Text::T_CAMP_JP4_2_PRIMARY3, 75},
    {missionIds.doNotLoseLeviathan, Rank::primary, Text::T_CAMP_JP4_2_PRIMARY4, 75},
    {missionIds.buildMGnests, Rank::secondary, Text::T_CAMP_JP4_2_SECONDARY1, 50},
    {missionIds.reactivateArtillery, Rank::secondary, Text::T_CAMP_JP4_2_SECONDARY2, 50},
};

// Squad ids tie spawn rows, orders, routes and destroyed-triggers together. Each wave table needs
// an id of its own, for if two tables shared one, a strike order or a report of destruction would
// speak for both.
constexpr struct {
  SquadId enemyAC{1}, lastDestroyers{2}, northwestLCTs1{20}, northwestLCTs2{21};
  SquadId planesNorthEast{25}, planesNorth{26}, planesSouthEast{27}, planesWest{28};
  SquadId shipsSouth{29}, shipsEast{30}, shipsNorth{31};
  SquadId westRoad1{32}, westRoad2{33}, westRoad3{34}, westRoad4{35};
} enemySquadIds;

constexpr UnitId playerHarbor{1};
constexpr UnitId shipyard{10};
// setAllArtyCapturable walks these four guns, and artilleriesToActivate is 4 as well. A gun adds
// to the progress at most once, so the list and that number have to be changed together.
constexpr UnitId artilleryNorth{4};
constexpr UnitId artillerySouth{8};
constexpr UnitId artillerySand{5};
constexpr UnitId artilleryRock{7};

constexpr Tile shipyardTile{11, 21};
// Not the whole ring around the shipyard area: nine of its eighteen tiles are left out.
constexpr Tile engineerExitShipyardTiles[]{{11, 18}, {10, 18}, {9, 19},  {9, 20}, {8, 21},
                                           {9, 22},  {9, 23},  {10, 24}, {12, 24}};
// While the two engineers are not yet both counted at the shipyard, a player engineer who enters
// one of these tiles loses the game. After that the trigger is removed and the tiles have no
// effect.
constexpr Tile engineerEnterMissionLostTiles[]{{20, 10}, {26, 34}, {25, 33}, {26, 32}, {25, 31}, {27, 32}, {28, 32},
                                               {28, 25}, {27, 25}, {27, 24}, {27, 23}, {27, 22}, {26, 21}, {26, 20},
                                               {26, 19}, {27, 18}, {26, 17}, {27, 17}, {28, 18}};
constexpr Tile southNest{5, 14};
constexpr Tile westNest{3, 21};
constexpr Tile northNest{12, 32};
// These serve the fog and the markers of the cutscene. Locking and counting go by unit id, so a
// gun moved on the map needs its tile changed here too.
constexpr Tile artilleryTiles[]{{11, 10}, {20, 12}, {18, 21}, {18, 28}};
constexpr Tile spareCraftTiles[]{{5, 11}, {5, 10}};
constexpr Tile enemyWarningNorthWestTiles[]{{1, 30}, {1, 31}, {2, 32}, {2, 33}, {3, 34}};
constexpr Tile enemyWarningRoadWestTiles[]{{1, 10}, {1, 9}, {2, 8}, {2, 7}};
constexpr Tile slipway{13, 17};
constexpr Tile enemyCarrierTile{26, 5};

// Locking and counting both ask this one test, so the tiles closed at the start are the very ones
// where a nest counts later.
constexpr bool isNestTile(Tile tile) { return tile == southNest || tile == westNest || tile == northNest; }

constexpr int mgNestsToBuild = 3;
constexpr int artilleriesToActivate = 4;
// Counts squads destroyed, not units. Planes, ships, road troops and the two landing groups add to
// the same number: with both landing groups gone, ten more squads from the three wave chains make
// 2 + 10 = 12.
constexpr int squadsToDestroyinOrderToDefendHarbor = 12;
// The engineers' counter has the text of the map before.
constexpr Counter engineerCounter{missionIds.bringEngineersToShipyard, 2, Text::T_CAMP_JP4_1_PRIMARY1_COUNTER};
constexpr Counter nestCounter{missionIds.buildMGnests, mgNestsToBuild, Text::T_CAMP_JP4_2_SECONDARY1_COUNTER};
constexpr Counter artilleryCounter{missionIds.reactivateArtillery, artilleriesToActivate,
                                   Text::T_CAMP_JP4_2_SECONDARY2_COUNTER};

// Given to armSpawner when a plane squad is destroyed, so the gap runs from the loss of the old
// wave and not from its arrival.
constexpr int planeWaveRespawnInterval = 2;
// The rows of a wave table must carry the same squad id, and a table needs at least one row.
// sendWave takes the squad from the first row alone, so a second id in the table would be left
// without an order.
constexpr SpawnRow planes1[]{
    {AI_ID, Units::US_PLANE_LIGHT, {28, 5}, enemySquadIds.planesSouthEast},
    {AI_ID, Units::US_PLANE_HEAVY, {28, 8}, enemySquadIds.planesSouthEast},
};
constexpr SpawnRow planes2[]{
    {AI_ID, Units::US_PLANE_BOMBER, {28, 29}, enemySquadIds.planesNorthEast},
    {AI_ID, Units::US_PLANE_HEAVY, {28, 27}, enemySquadIds.planesNorthEast},
};
constexpr SpawnRow planes3[]{
    {AI_ID, Units::US_PLANE_HEAVY, {20, 34}, enemySquadIds.planesNorth},
    {AI_ID, Units::US_PLANE_HEAVY, {21, 34}, enemySquadIds.planesNorth},
};
constexpr SpawnRow planes4[]{
    {AI_ID, Units::US_PLANE_BOMBER, {4, 34}, enemySquadIds.planesWest},
    {AI_ID, Units::US_PLANE_LIGHT, {3, 34}, enemySquadIds.planesWest},
};
// A table added here also needs its squad in the watchSquads list of this chain. Otherwise its
// destruction would neither count nor re-arm the spawner, and no further plane wave would come.
constexpr SpawnTable planeWaves[]{planes1, planes2, planes3, planes4};

constexpr int shipRespawnInterval = 2;
constexpr SpawnRow shipsSouth[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {14, 1}, enemySquadIds.shipsSouth},
    {AI_ID, Units::US_SHIP_BS, {18, 1}, enemySquadIds.shipsSouth},
};
// Despite its name it comes in where the southern wave does.
constexpr SpawnRow shipsEast[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {14, 1}, enemySquadIds.shipsEast},
    {AI_ID, Units::US_SHIP_DESTROYER, {18, 1}, enemySquadIds.shipsEast},
};
constexpr SpawnRow shipsNorth[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {22, 34}, enemySquadIds.shipsNorth},
    {AI_ID, Units::US_SHIP_DESTROYER, {28, 28}, enemySquadIds.shipsNorth},
};
constexpr SpawnTable shipWaves[]{shipsEast, shipsNorth, shipsSouth};

constexpr int roadRespawnInterval = 2;
// Each road table fills the same five tiles, (1, 7) to (1, 10) and (2, 8), once each. The next
// road wave is armed only when the squad before it is destroyed, so two waves do not compete for
// these tiles.
constexpr SpawnRow westRoad1[]{
    {AI_ID, Units::US_INFANTRY_MG, {1, 8}, enemySquadIds.westRoad1},
    {AI_ID, Units::US_INFANTRY_MORTAR, {1, 7}, enemySquadIds.westRoad1},
    {AI_ID, Units::US_INFANTRY_AT, {1, 10}, enemySquadIds.westRoad1},
    {AI_ID, Units::US_TANK_LIGHT, {1, 9}, enemySquadIds.westRoad1},
    {AI_ID, Units::US_TANK_MEDIUM, {2, 8}, enemySquadIds.westRoad1},
};
constexpr SpawnRow westRoad2[]{
    {AI_ID, Units::US_TANK_LIGHT, {1, 9}, enemySquadIds.westRoad2},
    {AI_ID, Units::US_TANK_MEDIUM, {1, 8}, enemySquadIds.westRoad2},
    {AI_ID, Units::US_INFANTRY_MG, {1, 7}, enemySquadIds.westRoad2},
    {AI_ID, Units::US_INFANTRY_FLAME, {1, 10}, enemySquadIds.westRoad2},
    {AI_ID, Units::US_INFANTRY_MG, {2, 8}, enemySquadIds.westRoad2},
};
constexpr SpawnRow westRoad3[]{
    {AI_ID, Units::US_INFANTRY_MG, {1, 8}, enemySquadIds.westRoad3},
    {AI_ID, Units::US_INFANTRY_MORTAR, {1, 7}, enemySquadIds.westRoad3},
    {AI_ID, Units::US_INFANTRY_AT, {1, 9}, enemySquadIds.westRoad3},
    {AI_ID, Units::US_INFANTRY_MG, {1, 10}, enemySquadIds.westRoad3},
    {AI_ID, Units::US_TANK_MEDIUM, {2, 8}, enemySquadIds.westRoad3},
};
constexpr SpawnRow westRoad4[]{
    {AI_ID, Units::US_INFANTRY_MG, {1, 7}, enemySquadIds.westRoad4},
    {AI_ID, Units::US_TANK_LIGHT, {1, 8}, enemySquadIds.westRoad4},
    {AI_ID, Units::US_INFANTRY_AT, {1, 10}, enemySquadIds.westRoad4},
    {AI_ID, Units::US_TANK_MEDIUM, {1, 9}, enemySquadIds.westRoad4},
    {AI_ID, Units::US_INFANTRY_MORTAR, {2, 8}, enemySquadIds.westRoad4},
};
constexpr SpawnTable roadWaves[]{westRoad1, westRoad2, westRoad3, westRoad4};

// The rows carry neither player nor squad, because sendLandingCraft supplies both together with
// the craft.
constexpr ShortSpawnRow LCTattackersCargo[]{
    {Units::US_INFANTRY_MG, {1, 32}},
    {Units::US_INFANTRY_AT, {1, 33}},
    {Units::US_TANK_LIGHT, {1, 34}},
    {Units::US_INFANTRY_MORTAR, {2, 34}},
};
constexpr ShortSpawnRow LCTattackers2Cargo[]{
    {Units::US_TANK_MEDIUM, {1, 32}},
    {Units::US_INFANTRY_AT, {1, 33}},
    {Units::US_INFANTRY_MORTAR, {2, 34}},
    {Units::US_INFANTRY_MG, {1, 34}},
};

// The last waypoint is the shipyard itself, the same tile the strike order names. On the way (3,
// 20) lies next to the western nest tile (3, 21).
constexpr Tile planesSouthEastWaypointTable[]{{7, 10}, {3, 20}, {11, 21}};
constexpr Tile planesNorthEastWaypointTable[]{{12, 31}, {11, 21}};
constexpr Tile planesNorthWaypointTable[]{{11, 21}};
constexpr Tile planesWestWaypointTable[]{{3, 20}, {11, 21}};
// This route ends at (14, 18), beside the slipway, and not on the shipyard tile as the plane and
// road routes do.
constexpr Tile shipsEastWaypointTable[]{{7, 6}, {14, 18}};
constexpr Tile westRoad2SquadWaypointTable[]{{3, 20}, {11, 21}};
constexpr Tile westRoad4SquadWaypointTable[]{{3, 20}, {11, 21}};

// Pairs a squad with its route. A squad should have one entry only, as the lookup stops at the
// first match.
struct Patrol {
  SquadId squad;
  TileList waypoints;
};

// A squad without an entry has no route and follows its order alone; this holds for shipsNorth,
// shipsSouth, westRoad1, westRoad3 and both landing groups.
constexpr Patrol patrols[]{
    {enemySquadIds.planesSouthEast, planesSouthEastWaypointTable},
    {enemySquadIds.planesNorthEast, planesNorthEastWaypointTable},
    {enemySquadIds.planesNorth, planesNorthWaypointTable},
    {enemySquadIds.planesWest, planesWestWaypointTable},
    {enemySquadIds.shipsEast, shipsEastWaypointTable},
    {enemySquadIds.westRoad2, westRoad2SquadWaypointTable},
    {enemySquadIds.westRoad4, westRoad4SquadWaypointTable},
};

/// Bring two engineers to the shipyard, hold it against twelve waves, then sink a carrier with the super-battleship.
class Map_JP4_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;
  // Names one registration of transitionToFail, so that it can be removed by itself when the
  // harbor has been held. From then on the loss of the shipyard no longer loses the game.
  TriggerLabel shipyardDestroyed{*this, "shipyardDestroyed"};

  SavedVariable<int> harborDefended{*this, "harborDefended", 0};
  // Keeps the saved id of each engineer and whether he is counted. One who leaves is taken off
  // again, so the goal needs both counted at the same moment.
  EngineerCount engineers{*this, missionIds.bringEngineersToShipyard, "engineer1AtShipyard", "engineer2AtShipyard"};
  // The spawners ask these switches when they fire. They are saved so that a game loaded during
  // the defense goes on sending waves, and switchWaves sets all three together.
  SavedVariable<bool> planeWavesInProgress{*this, "planeWavesInProgress", false};
  SavedVariable<bool> shipWavesInProgress{*this, "shipWavesInProgress", false};
  SavedVariable<bool> roadWavesInProgress{*this, "roadWavesInProgress", false};
  // A gun counts once, though the enemy may take it back.
  SavedUnitMarks countedArtillery{*this, "countedArtillery"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    engine.gainGold(PLAYER_ID, 1500);
    engine.setReinforcementPoints(playerHarbor, {7, 1}, {9, 4});
    // Both locks hold until startEmplacementDefenseCutscene lifts them. They keep nests off the
    // counted tiles, and the guns out of the player's hands, before those goals are open.
    lockNestTiles();
    setAllArtyCapturable(false);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIPYARD}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIPYARD, shipyard}, transitionToFail, shipyardDestroyed);

    constexpr UnitFilter anyEngineer{PLAYER_ID, Units::JP_INFANTRY_ENGINEER};
    // The area reaches 2 tiles from the shipyard, while the exit tiles lie 3 away, so no tile both
    // counts an engineer and takes him off. The filter admits any player engineer; the callbacks
    // pick out the two that matter.
    utils.addOnEnterAreaTrigger(shipyardTile, 2, anyEngineer, Stop::no, onEngineerAtShipyard);
    addTileLine(engineerExitShipyardTiles, anyEngineer, Stop::no, onEngineerExitShipyard);
    addTileLine(engineerEnterMissionLostTiles, anyEngineer, Stop::yes, engineerOnWrongIsland);
    engine.addOnUnitCreatedTrigger(ANY, Units::JP_MG_NEST, onMGnestPlaced);  // a new nest has no owner
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_COAST_ARTILLERY_CAP}, onArtilleryCaptured);

    // Armed from the start, so the carrier is covered from the moment it enters, even while the
    // launch cutscene is still running.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onACdestroyed);
    addTileLine(enemyWarningNorthWestTiles, {AI_ID}, Stop::no, NorthWestWarning);
    addTileLine(enemyWarningRoadWestTiles, {AI_ID}, Stop::no, WestRoadWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN}, onLeviathanHasAttacked);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    // The landing groups have a callback of their own because their loss counts for the harbor but
    // must not arm another wave.
    watchSquads({enemySquadIds.northwestLCTs1, enemySquadIds.northwestLCTs2}, onLCTsquadDestroyed);
    watchSquads({enemySquadIds.planesNorth, enemySquadIds.planesNorthEast, enemySquadIds.planesSouthEast,
                 enemySquadIds.planesWest},
                onPlaneSquadDestroyed);
    watchSquads({enemySquadIds.shipsEast, enemySquadIds.shipsNorth, enemySquadIds.shipsSouth}, onShipSquadDestroyed);
    watchSquads({enemySquadIds.westRoad1, enemySquadIds.westRoad2, enemySquadIds.westRoad3, enemySquadIds.westRoad4},
                onRoadSquadDestroyed);
  }

  // Registers the same callback for several squads. A single removeTrigger call with the
  // callback's name then takes off the whole group, which incrementHarborDefense relies on.
  void watchSquads(std::initializer_list<SquadId> squads, CallbackFor<SquadId> onDestroyed) {
    for (const SquadId squad : squads) engine.addOnSquadDestroyedTrigger(squad, onDestroyed);
  }

  /// The wave switches are first stored when the waves start.
  void storeValues() override {
    harborDefended.store();
    engineers.first.counted.store();
    engineers.second.counted.store();
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // A goal that is still new means its lock is still wanted, so the lock is set again after a
    // load. This works only if a goal's status changes no later than its lock is lifted.
    if (isNew(missionIds.buildMGnests)) lockNestTiles();
    if (isNew(missionIds.reactivateArtillery)) setAllArtyCapturable(false);
  }

  /// Column 0 and row 0 are locked with them.
  void lockNestTiles() {
    // Works by exclusion: all tiles but (0, 0) are switched off, then columns 1 to 28 and rows 1
    // to 34 are switched on again except for the nest tiles. So (5, 13) comes back while (5, 14)
    // stays locked. On a larger map the loop bounds must grow, or the outer tiles would stay
    // locked too.
    engine.disableAllTilesExcept({0, 0});
    for (int column = 1; column <= 28; ++column) {
      for (int row = 1; row <= 34; ++row) {
        if (isNestTile({column, row})) {
          engine.print(formatText("blocked mg-nest tile @%i %i", {column, row}));
        } else {
          engine.enableAdditionalTile({column, row});
        }
      }
    }
  }

  void setAllArtyCapturable(bool capturable) {
    for (const UnitId gun : {artilleryNorth, artillerySouth, artillerySand, artilleryRock}) {
      setArtyCapturable(gun, capturable);
    }
  }

  void setArtyCapturable(UnitId id, bool capturable) {
    const auto gun = engine.getUnitById(id);
    // An id that no longer has a unit is passed over, and the other guns are still set.
    if (!gun) return;
    gun->setCanBeCaptured(capturable);
    // Both flags change together, so a gun that cannot yet be captured cannot be shot at either
    // and is still there when its goal opens.
    gun->setIsAttackable(capturable);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_INTRO_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_INTRO_FLAVOR2, 5s);
    co_await engine.moveCameraEx({7, 5}, 0.7, 3s, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::JP_SHIP_AC, {8, 0}, NO_SQUAD}, {9, 2}, Block::yes);
    co_await putEngineerToSea({8, 3}, engineers.first.id);
    co_await putEngineerToSea({9, 4}, engineers.second.id);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_INTRO_FLAVOR3, 6s);
    // The carrier's id was not kept, so it is looked up on (9, 2), where its walk ended. If
    // nothing stands there, the departure is skipped and the intro goes on.
    if (const auto carrier = engine.getUnitAt({9, 2})) co_await leaveTheMap(carrier->getId(), {8, 0});
    co_await engine.wait(1s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.bringEngineersToShipyard});
  }

  // The craft must be on the tile before the engineer, who is spawned onto the same tile. His id
  // is stored because the count at the shipyard knows the two engineers by id and not by type.
  Task putEngineerToSea(Tile tile, SavedKey<UnitId> engineerId) {
    engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_LCT, tile, NO_SQUAD);
    co_await engine.wait(0.5s);
    engineerId.store(engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_ENGINEER, tile, NO_SQUAD).getId());  // goes aboard
  }

  Task leaveTheMap(UnitId unit, Tile edge) {
    // The blocking move makes the removal wait until the unit has reached the edge; without it the
    // unit would vanish on the way.
    co_await engine.moveUnitEx(unit, edge, Block::yes);
    engine.removeUnitEx(unit, Animate::yes);
  }

  // ---- The engineers at the shipyard. Only those on foot count, and losing one is no defeat.

  SCRIPT_CALLBACK(Task, onEngineerAtShipyard, EnterTile entry) {
    auto* engineer = traceEngineer(entry.unitId);
    // An engineer other than the two from the intro gives null and ends here. So does one whom
    // arrive turns down, and the counter is not shown again for him.
    if (!engineer || !engineers.arrive(*engineer)) co_return;
    if (!engineers.bothCounted()) {
      co_await showCounter(engineerCounter);
      co_return;
    }
    // All three triggers go before the first wait. Otherwise an engineer walking about during the
    // status message could still be taken off the count, or lose the game on a forbidden tile,
    // after the goal was met.
    engine.removeTrigger(onEngineerAtShipyard);
    engine.removeTrigger(engineerOnWrongIsland);
    engine.removeTrigger(onEngineerExitShipyard);
    co_await utils.setMissionStatus(missionIds.bringEngineersToShipyard, MissionStatus::ACCOMPLISHED);
    co_await startShipyardDefenseCutscene();
  }

  SCRIPT_CALLBACK(Task, onEngineerExitShipyard, EnterTile entry) {
    auto* engineer = traceEngineer(entry.unitId);
    if (engineer && engineers.leave(*engineer)) co_await showCounter(engineerCounter);
  }

  /// Finds the engineer and names it on the console.
  EngineerCount::Engineer* traceEngineer(UnitId unit) {
    auto* engineer = engineers.find(unit);
    if (engineer) engine.print(formatText("engineer%i", {engineer->number}));
    return engineer;
  }

  // Being a callback of its own, it can be removed by name without touching the registration that
  // watches the shipyard.
  SCRIPT_CALLBACK(void, engineerOnWrongIsland) { transitionToFail(); }

  Task startShipyardDefenseCutscene() {
    co_await utils.startCutscene();
    co_await utils.revealArea(shipyardTile, 2s, 3, Block::yes);  // stays revealed
    // The scout belongs to no squad, so its removal does not count as a squad destroyed for the
    // harbor.
    const UnitId scout = engine.spawnUnit(AI_ID, Units::US_PLANE_LIGHT, {18, 34}, NO_SQUAD).getId();
    co_await engine.moveUnitEx(scout, {13, 23}, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR1, 4s);
    co_await engine.wait(2s);
    co_await leaveTheMap(scout, {13, 34});

    co_await engine.moveCameraEx(shipyardTile, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR5, 3s);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.defendHarbor, MissionStatus::IN_PROGRESS);
    // The next stage waits for a turn start of the player. Until then the nest tiles and the guns
    // stay locked and no wave is armed.
    engine.addOnTurnStartTrigger({PLAYER_ID}, startEmplacementDefenseCutscene);
  }

  // ---- The emplacements

  SCRIPT_CALLBACK(Task, startEmplacementDefenseCutscene) {
    // A turn-start trigger would fire again next turn, so it is taken off before the first wait. A
    // second run would arm all the spawners again.
    engine.removeTrigger(startEmplacementDefenseCutscene);
    co_await utils.startCutscene();
    co_await showNestTiles();
    co_await showArtillery();
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    // The statuses change before the locks are lifted, because loadValues judges the locks by the
    // status. Input is off during the two seconds in which the goals are open but the tiles and
    // guns are still locked.
    startIfNew(missionIds.buildMGnests);
    engine.setMissionStatus(missionIds.reactivateArtillery, MissionStatus::IN_PROGRESS);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    engine.enableAllTiles();
    setAllArtyCapturable(true);
    startWaves();
  }

  Task showNestTiles() {
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY1_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY1_FLAVOR2, 6s);
    co_await utils.revealArea(northNest, 3s, 1, Block::yes);
    co_await markNestTile(northNest, Text::T_CAMP_JP4_2_SECONDARY1_FLAVOR3);
    // The two craft are placed here, between two nest tiles, and are pointed out to the player
    // only at the end of showArtillery.
    for (const Tile tile : spareCraftTiles) engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_LCT, tile, NO_SQUAD);
    co_await engine.moveCameraEx(westNest, 0.7, 3s, Block::yes);
    co_await markNestTile(westNest, Text::T_CAMP_JP4_2_SECONDARY1_FLAVOR4);
    co_await utils.revealArea(southNest, 3s, 1, Block::yes);
    co_await markNestTile(southNest, Text::T_CAMP_JP4_2_SECONDARY1_FLAVOR5);
    co_await engine.wait(1s);
    // Only the northern and southern tiles were revealed. For the western one the camera merely
    // moved there, so it has no fog to restore.
    engine.revealFogOfWar(northNest, 1, Reveal::no);
    engine.revealFogOfWar(southNest, 1, Reveal::no);
    co_await engine.wait(1s);
  }

  Task markNestTile(Tile tile, TextKey text) {
    engine.showMarkerAt(tile);
    co_await utils.displaySubtitleWithDuration(text, 3s);
    engine.removeAllMarkers();
  }

  Task showArtillery() {
    co_await engine.moveCameraEx({15, 15}, 0.4, 3s, Block::yes);
    co_await engine.wait(1s);
    for (const Tile tile : artilleryTiles) engine.revealFogOfWar(tile, 1, Reveal::yes);
    for (const Tile tile : artilleryTiles) engine.showMarkerAt(tile);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY2_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY2_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY2_FLAVOR3, 4s);
    utils.hideAllMarkers();
    co_await engine.wait(1s);
    for (const Tile tile : artilleryTiles) engine.revealFogOfWar(tile, 1, Reveal::no);

    co_await engine.moveCameraEx(spareCraftTiles[0], 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    for (const Tile tile : spareCraftTiles) engine.showMarkerAt(tile);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_SECONDARY2_FLAVOR4, 4s);
    utils.hideAllMarkers();
    co_await engine.wait(2s);
  }

  /// A nest built anew on the same tile counts again.
  SCRIPT_CALLBACK(Task, onMGnestPlaced, Unit nest) {
    // The trigger reports a nest built anywhere, so the tile decides whether it counts.
    if (!isNestTile(nest.getTile())) co_return;
    utils.incrementMissionProgress(missionIds.buildMGnests);
    co_await engine.wait(0.5s);
    // The progress is read after the pause, when another nest may have been added, hence >= and
    // not ==. At 1 and 2 the counter is shown; at 3 the trigger goes and the goal is met.
    if (engine.getMissionProgress(missionIds.buildMGnests) >= mgNestsToBuild) {
      engine.removeTrigger(onMGnestPlaced);
      co_await utils.setMissionStatus(missionIds.buildMGnests, MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(nestCounter);
    }
  }

  /// A gun taken back counts again.
  SCRIPT_CALLBACK(Task, onArtilleryCaptured, Captured capture) {
    // The mark is kept by unit id, so a gun that was lost and captured again ends here and adds
    // nothing. Four different guns are needed to reach 4.
    if (!countedArtillery.markFirstTime(capture.captured.getId())) co_return;
    utils.incrementMissionProgress(missionIds.reactivateArtillery);
    if (engine.getMissionProgress(missionIds.reactivateArtillery) >= artilleriesToActivate) {
      co_await utils.setMissionStatus(missionIds.reactivateArtillery, MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(artilleryCounter);
    }
  }

  // ---- The waves

  void startWaves() {
    // The switches go on first, since a spawner that finds its switch off sends nothing. The
    // delays stagger the first arrivals: planes 1, ships 3, first landing 5, road 7, second
    // landing 8.
    switchWaves(true);
    armSpawner(spawnPlaneWave, 1);
    armSpawner(spawnShipWave, 3);
    armSpawner(LCTattackers, 5);
    armSpawner(spawnRoadWave, 7);
    armSpawner(LCTattackers2, 8);
  }

  void switchWaves(bool on) {
    planeWavesInProgress = on;
    shipWavesInProgress = on;
    roadWavesInProgress = on;
  }

  // One plane squad is out at a time: sendWave takes this trigger off, and onPlaneSquadDestroyed
  // puts it back. Ships and road troops run through the same loop, independently of the planes.
  SCRIPT_CALLBACK(void, spawnPlaneWave) {
    if (planeWavesInProgress) sendWave(spawnPlaneWave, planeWaves, 3);
  }

  SCRIPT_CALLBACK(void, spawnShipWave) {
    if (shipWavesInProgress) sendWave(spawnShipWave, shipWaves, 4);
  }

  SCRIPT_CALLBACK(void, spawnRoadWave) {
    if (roadWavesInProgress) sendWave(spawnRoadWave, roadWaves, 3);
  }

  /// Each table has a squad of its own, and all of them get the order, whichever was drawn.
  void sendWave(TriggerName spawner, std::span<const SpawnTable> waves, int attackRadius) {
    engine.removeTrigger(spawner);
    spawnAll(pickAtRandom(waves));
    for (const SpawnTable wave : waves) orders.strike(wave.front().squad, shipyardTile, attackRadius);
  }

  SCRIPT_CALLBACK(Task, LCTattackers) {
    co_await sendLandingCraft(LCTattackers, enemySquadIds.northwestLCTs1, LCTattackersCargo);
  }

  SCRIPT_CALLBACK(Task, LCTattackers2) {
    co_await sendLandingCraft(LCTattackers2, enemySquadIds.northwestLCTs2, LCTattackers2Cargo);
  }

  /// These have no switch: they come even after the launch.
  Task sendLandingCraft(TriggerName spawner, SquadId squad, ShortSpawnTable cargo) {
    engine.removeTrigger(spawner);
    for (std::size_t i = 0; i < cargo.size(); ++i) {
      if (i > 0) co_await engine.wait(0.5s);
      engine.spawnUnitWithTransporter(AI_ID, Units::US_SHIP_LCT, cargo[i].templateId, cargo[i].tile, squad);
    }
    // The order waits until the whole squad exists. Four cargo rows give four craft with three
    // pauses between them, 1.5 seconds in all.
    orders.landing(squad, {6, 30}, 3, shipyardTile, 2);
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    // Compares the squad member of each patrol with the squad now being calculated. A squad
    // without a route gives end and is left to its orders.
    const auto patrol = std::ranges::find(patrols, calculation.squadId, &Patrol::squad);
    if (patrol != std::end(patrols)) utils.checkWaypoints(calculation, patrol->waypoints);
  }

  SCRIPT_CALLBACK(Task, onPlaneSquadDestroyed) {
    // The next wave is armed even when this loss is the twelfth. A spawner that comes due after
    // the launch then finds its switch off and sends nothing.
    armSpawner(spawnPlaneWave, planeWaveRespawnInterval);
    co_await incrementHarborDefense();
  }

  SCRIPT_CALLBACK(Task, onShipSquadDestroyed) {
    armSpawner(spawnShipWave, shipRespawnInterval);
    co_await incrementHarborDefense();
  }

  SCRIPT_CALLBACK(Task, onRoadSquadDestroyed) {
    armSpawner(spawnRoadWave, roadRespawnInterval);
    co_await incrementHarborDefense();
  }

  SCRIPT_CALLBACK(Task, onLCTsquadDestroyed) { co_await incrementHarborDefense(); }

  Task incrementHarborDefense() {
    harborDefended += 1;
    // The eleventh squad gives 11 < 12 and returns; the twelfth goes on to the launch. The second
    // test keeps a later loss from starting the launch again.
    if (harborDefended < squadsToDestroyinOrderToDefendHarbor || isAccomplished(missionIds.defendHarbor)) co_return;
    utils.disablePlayerInteraction();
    // These removals come before the first wait, so that while the messages and the launch play,
    // no further squad counts and the loss of the shipyard does not end the game.
    engine.removeTrigger(onLCTsquadDestroyed);
    engine.removeTrigger(onPlaneSquadDestroyed);
    engine.removeTrigger(onShipSquadDestroyed);
    engine.removeTrigger(onRoadSquadDestroyed);
    engine.removeTrigger(shipyardDestroyed);
    engine.removeTrigger(showAttackedWarning);
    co_await utils.setMissionStatus(missionIds.defendHarbor, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(1s);
    co_await playLeviathancutscene();  // at once, in either turn
  }

  // ---- The two warnings

  SCRIPT_CALLBACK(void, NorthWestWarning) { engine.runForPlayer(PLAYER_ID, prepareNorthWestWarning); }

  PREPARE_CALLBACK(prepareNorthWestWarning, playNorthWestWarning);

  SCRIPT_CALLBACK(Task, playNorthWestWarning) {
    co_await playWarning(NorthWestWarning, {4, 31}, Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR6);
  }

  SCRIPT_CALLBACK(void, WestRoadWarning) { engine.runForPlayer(PLAYER_ID, prepareWestRoadWarning); }

  PREPARE_CALLBACK(prepareWestRoadWarning, playWestRoadWarning);

  SCRIPT_CALLBACK(Task, playWestRoadWarning) {
    co_await playWarning(WestRoadWarning, {2, 10}, Text::T_CAMP_JP4_2_PRIMARY2_FLAVOR7);
  }

  // The first parameter is the name of the tile-line callback. Removing it ends that warning for
  // the rest of the game, and the other line keeps its own.
  Task playWarning(TriggerName line, Tile site, TextKey text) {
    engine.removeTrigger(line);
    co_await utils.startCutscene();
    co_await utils.revealArea(site, 3s, 2, Block::yes);
    co_await utils.displaySubtitleWithDuration(text, 4s);
    engine.revealFogOfWar(site, 2, Reveal::no);
    co_await engine.wait(1s);
    co_await utils.endCutscene();
  }

  // ---- The super-battleship

  Task playLeviathancutscene() {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(slipway, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY3_FLAVOR1, 4s);
    // The id is kept for the end of the cutscene, where the last destroyers are ordered against
    // this very ship.
    const UnitId leviathan = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN, slipway, NO_SQUAD).getId();
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN}, onLeviathanDestroyed);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY3_FLAVOR2, 5s);

    co_await spawnAndWalk({AI_ID, Units::US_SHIP_AC, {28, 4}, enemySquadIds.enemyAC}, enemyCarrierTile, Block::yes);
    co_await spawnAndWalk({AI_ID, Units::US_SHIP_DESTROYER, {28, 7}, enemySquadIds.lastDestroyers}, {26, 7},
                          Block::yes);
    co_await spawnAndWalk({AI_ID, Units::US_SHIP_DESTROYER, {28, 1}, enemySquadIds.lastDestroyers}, {26, 3},
                          Block::yes);
    co_await utils.showAndMarkUnit(enemyCarrierTile, 3s, 2, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_2_PRIMARY3_FLAVOR3, 6s);
    utils.hideAllMarkers();
    co_await engine.wait(1s);
    engine.revealFogOfWar(enemyCarrierTile, 2, Reveal::no);
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.destroyAC, missionIds.doNotLoseLeviathan);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onACdestroyed);  // a second one; its call removes both
    orders.strike(enemySquadIds.lastDestroyers, leviathan, 4);
    utils.enablePlayerInteraction();
    // The switches go off only at the end of the launch, so a spawner that comes due while the
    // cutscene plays still sends its wave.
    switchWaves(false);
  }

  SCRIPT_CALLBACK(void, onLeviathanHasAttacked) {
    engine.removeTrigger(onLeviathanHasAttacked);
    engine.runForPlayer(PLAYER_ID, showLeviathanSpecifications);
  }

  SCRIPT_CALLBACK(Task, showLeviathanSpecifications) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP4_2_PRIMARY4_FLAVOR1, 6s});
  }

  /// The map goes on: other ships may still sink the carrier. Once the victory has kept the ship, a later loss
  /// leaves that result.
  SCRIPT_CALLBACK(void, onLeviathanDestroyed) {
    engine.removeTrigger(onLeviathanDestroyed);
    if (!isAccomplished(missionIds.doNotLoseLeviathan)) {
      engine.setMissionStatus(missionIds.doNotLoseLeviathan, MissionStatus::FAILED);
    }
  }

  // ---- Victory

  SCRIPT_CALLBACK(Task, onACdestroyed) {
    engine.removeTrigger(onACdestroyed);
    co_await utils.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  Task checkForVictory() {
    // Victory asks for the engineers, the harbor and the carrier. Nests, guns and the survival of
    // the battleship are left out, so failing them does not block it.
    if (!allAccomplished({missionIds.bringEngineersToShipyard, missionIds.defendHarbor, missionIds.destroyAC})) {
      co_return;
    }
    utils.missionCheckerAccomplish(missionIds.doNotLoseLeviathan);
    co_await engine.wait(1s);
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP4_2_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP4_2_VICTORY_FLAVOR2, 4s});
  }

  /// A carrier sunk while the launch still plays wins before the ship's goal has started, and the launch goes no
  /// further: the ship is afloat, so its goal is met all the same.
  void settleOpenGoals() override {
    // A goal already failed stays failed, so a battleship lost before the victory is not made good
    // here.
    if (!hasFailed(missionIds.doNotLoseLeviathan) && !isAccomplished(missionIds.doNotLoseLeviathan)) {
      engine.setMissionStatus(missionIds.doNotLoseLeviathan, MissionStatus::ACCOMPLISHED);
    }
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIPYARD);
};

}  // namespace

EXPORT_MAP(Map_JP4_2)

}  // namespace campaign
