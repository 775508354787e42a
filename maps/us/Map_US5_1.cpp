/*
 * Runs one campaign map as a set of engine triggers whose callbacks move missions forward, play
 * scenes and give the enemy its orders. The start creates the missions, registers triggers, stores
 * the saved state and orders the squads; after that control passes from callback to callback. Most
 * scenes end by starting the mission they introduce. Progress lives in saved variables and mission
 * states, which a resumed game reads back before play goes on. Each of the three primary missions
 * checks for victory when it is accomplished, so they may finish in any order, while the loss of
 * the carrier or the airfield leads to defeat.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US5.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId BRING_UNITS_TO_BEACH{1}, CAPTURE_AIRFIELD{2}, DESTROY_ENEMY_FLEET{3};
  MissionId ELIMINATE_ROAD_BLOCKS{4}, CAPTURE_SUPPLIES{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.BRING_UNITS_TO_BEACH, Rank::primary, Text::T_CAMP_US5_1_PRIMARY1, 125},
    {missionIds.CAPTURE_AIRFIELD, Rank::primary, Text::T_CAMP_US5_1_PRIMARY2, 125},
    {missionIds.DESTROY_ENEMY_FLEET, Rank::primary, Text::T_CAMP_US5_1_PRIMARY3, 125},
    {missionIds.ELIMINATE_ROAD_BLOCKS, Rank::secondary, Text::T_CAMP_US5_1_SECONDARY1, 50},
    {missionIds.CAPTURE_SUPPLIES, Rank::secondary, Text::T_CAMP_US5_1_SECONDARY2, 50},
};

constexpr struct {
  SquadId ROAD_BLOCK_SOUTH{1}, ROAD_BLOCK_NORTH{2}, DOCK{3}, CENTER{4}, BEACH_WEST{5}, BEACH_MID{6}, BEACH_EAST{7};
  SquadId AIRFIELD{8}, VILLAGE_SOUTH{9}, WATCHTOWER{30};
  SquadId ARTILLERY_WEST_COST_TOP{20}, ARTILLERY_WEST_COST_BOTTOM{22}, ARTILLERY_EAST_COST_TOP{23};
  SquadId ARTILLERY_EAST_ISLAND{24}, ARTILLERY_WEST_ISLAND_TOP{25}, ARTILLERY_WEST_ISLAND_MID{26};
  SquadId ARTILLERY_FAR_EAST_ISLAND{27};
  SquadId PLANE_PATROL{66}, ENEMY_FLEET{10}, NAVAL_MINES{40};
} enemySquadIds;

constexpr UnitId PLAYER_AC_ID{32};
constexpr UnitId ENEMY_AIRFIELD_ID{2};
constexpr UnitId ENEMY_HARBOR_SUPPLY_CRATE_ONE_ID{38};
constexpr UnitId ENEMY_HARBOR_SUPPLY_CRATE_TWO_ID{48};
// Both harbor crates in one list, which drives the trigger registration and also filters captures,
// since the capture trigger itself matches any supply crate.
constexpr UnitId harborCrateIds[]{ENEMY_HARBOR_SUPPLY_CRATE_ONE_ID, ENEMY_HARBOR_SUPPLY_CRATE_TWO_ID};
// The last id tried when the intro looks for landing craft, itself included. A craft with a higher
// id would get no marker.
constexpr int HIGHEST_SCANNED_UNIT_ID = 100;

constexpr int NUMBER_OF_TURNS_UNTIL_ENEMY_FLEET_ARRIVAL = 4;
// Counted from the round in which the fleet was detected, not from the start of the game. A fleet
// sighted in round 2 gets its attack order at the player's turn in round 3.
constexpr int NUMBER_OF_TURNS_UNTIL_ENEMY_FLEET_ATTACK = 1;
constexpr int UNITS_TO_UNLOAD = 1;
constexpr int ROAD_BLOCKS_TO_DESTROY = 2;
constexpr int SUPPLY_CRATES_TO_CAPTURE = 2;

// A landing counts at this row or any smaller one: a unit set down at y 21 counts, one at y 22
// does not.
constexpr int LAST_BEACH_ROW = 21;
// The columns are inclusive at both ends, and the row lies just outside the rows that count as
// beach.
constexpr struct { int row = 22, firstColumn = 1, lastColumn = 25; } planeLine;
constexpr struct { Tile first{7, 4}, last{12, 7}; } eliteLandingField;
constexpr Tile enemyFleetView{5, 36};

constexpr OrderRow startOrders[]{
    {enemySquadIds.ROAD_BLOCK_SOUTH, Tile{12, 2}, 2, AiOrder::DEFEND},
    {enemySquadIds.ROAD_BLOCK_NORTH, Tile{13, 9}, 2, AiOrder::DEFEND},
    {enemySquadIds.DOCK, Tile{21, 2}, 2, AiOrder::DEFEND},
    {enemySquadIds.CENTER, Tile{8, 11}, 2, AiOrder::DEFEND},
    {enemySquadIds.BEACH_WEST, Tile{6, 17}, 2, AiOrder::DEFEND},
    {enemySquadIds.BEACH_MID, Tile{11, 18}, 2, AiOrder::DEFEND},
    {enemySquadIds.BEACH_EAST, Tile{15, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.AIRFIELD, Tile{5, 2}, 2, AiOrder::DEFEND},
    {enemySquadIds.VILLAGE_SOUTH, Tile{16, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER, Tile{15, 7}, 2, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_WEST_COST_TOP, Tile{4, 17}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_WEST_COST_BOTTOM, Tile{2, 6}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_EAST_COST_TOP, Tile{14, 20}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_EAST_ISLAND, Tile{18, 27}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_WEST_ISLAND_TOP, Tile{7, 30}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_WEST_ISLAND_MID, Tile{5, 27}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_FAR_EAST_ISLAND, Tile{22, 25}, 6, AiOrder::DEFEND},
};

// The fleet holds around a fixed tile until it has been detected. The id of this order is kept so
// that it can be withdrawn before the attack order is given.
constexpr OrderRow fleetWaitOrder{enemySquadIds.ENEMY_FLEET, Tile{6, 36}, 4, AiOrder::DEFEND};
// The target is the carrier's unit id instead of a tile, unlike the waiting order above.
constexpr OrderRow fleetAttackOrder{enemySquadIds.ENEMY_FLEET, PLAYER_AC_ID, 6, AiOrder::ATTACK, killAndSearch};

constexpr Tile planePatrolWaypoints[]{{17, 5}, {10, 17}};
// Used only to replace a destroyed patrol. The first patrol is not spawned here: at the start its
// squad just receives its orders.
constexpr SpawnRow planePatrolUnits[]{
    {AI_ID, Units::JP_PLANE_HEAVY, {4, 2}, enemySquadIds.PLANE_PATROL},
    {AI_ID, Units::JP_PLANE_BOMBER, {3, 1}, enemySquadIds.PLANE_PATROL},
};

// Shared by the saved flag and by the raw lookup in loadValues, which must ask for the very key
// the flag is stored under.
constexpr std::string_view roadBlockSceneKey = "roadBlockCutsceneShown";

/// Land, capture the airfield whole, and sink the fleet that comes for the carrier.
class Map_US5_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName transportedListName{*this, "_unitsTransported"};

  SavedCount roadBlocksDestroyed{*this, "roadBlocksDestroyed", Cap{ROAD_BLOCKS_TO_DESTROY}};
  SavedCount unitsUnloaded{*this, "unitsUnloaded", Cap{UNITS_TO_UNLOAD}};
  SavedVariable<bool> rubberBoatCutsceneShown{*this, "rubberBoatCutsceneShown", false};
  SavedVariable<bool> enemyFleetArrived{*this, "enemyFleetArrived", false};
  // With the initial -1 the attack round works out as -1 + 1 = 0, which says nothing about a real
  // sighting. The attack test therefore also asks for enemyFleetArrived.
  SavedVariable<int> roundOfEnemyFleetDetection{*this, "roundOfEnemyFleetDetection", -1};
  // Holds a placeholder until addAiOrders gives the waiting order, then whichever fleet order is
  // current.
  SavedVariable<OrderId> enemyFleetOrder{*this, "enemyFleetOrder", OrderId{-1}};
  // Starts as true, so the first enemy turn does not spawn a second patrol beside the one that got
  // its orders at the start.
  SavedVariable<bool> enemyPlanePatrolIsActive{*this, "enemyPlanePatrolIsActive", true};
  SavedVariable<bool> roadBlockCutsceneShown{*this, roadBlockSceneKey, false};
  // A crate taken back by the enemy and captured again has counted already.
  SavedUnitMarks countedSupplyCrates{*this, "countedSupplyCrate"};
  // A plain vector that does not save itself, unlike the members above. Whoever changes it must
  // write it out under transportedListName, and loadValues fills it again.
  std::vector<UnitId> _unitsTransported;

  // ---- Start

  void onGameStart() override {
    // The missions come first because the callbacks registered next change their progress and
    // status by id.
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    loadPlanesInCarrier();
    engine.setReinforcementPoints(PLAYER_AC_ID, {22, 35}, {19, 35});
    engine.gainGold(PLAYER_ID, 1500);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD, ENEMY_AIRFIELD_ID}, onAirfieldCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onSupplyCrateCaptured);
    engine.addOnTurnStartTrigger({PLAYER_ID}, onPlayerTurnStart);
    engine.addOnUnitUnloadedTrigger({PLAYER_ID}, onUnitUnloaded);
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, onUnitSelected);
    // Three kinds of ship lead to one callback, so whichever is seen first reveals the fleet. The
    // callback then removes itself, and the other kinds do not replay the scene.
    for (const TemplateId ship : {Units::JP_SHIP_BS, Units::JP_SHIP_DESTROYER, Units::JP_SUBMARINE}) {
      engine.addOnUnitSightedTrigger({AI_ID, ship}, Announce::yes, onEnemyFleetSighted);
    }
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    engine.addOnSquadDestroyedTrigger(ANY, onEnemySquadDestroyed);
    for (const UnitId crate : harborCrateIds) engine.addOnUnitDestroyedTrigger({.id = crate}, onSupplyCrateDestroyed);
    watchEliteLandingField(Units::US_INFANTRY_MG_ELITE, onEliteMGEnterTile);
    watchEliteLandingField(Units::US_INFANTRY_AT_ELITE, onEliteATEnterTile);
    watchPlaneLine();
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarningForAC);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_AIRFIELD}, showAttackedWarningForAirfield);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, stopAttackingHintForAirfield);
    for (const UnitId crate : harborCrateIds) {
      engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::SUPPLY_CRATES, crate}, stopAttackingHintForSupplyCrates);
    }
    // Registered for both sides, because the airfield changes hands during the map and its
    // destruction must mean defeat before the capture as well as after it.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, transitionToFail);
  }

  // Adds one line of tiles per column, from x 7 to x 12 with both ends included, each given rows 4
  // and 7 as its bounds. The two elite kinds have separate callbacks, but both end in
  // showRubberBoatsOnce.
  void watchEliteLandingField(TemplateId elite, CallbackFor<EnterTile> callback) {
    for (int x = eliteLandingField.first.x; x <= eliteLandingField.last.x; ++x) {
      addTileLine(tilesOfColumn(x, eliteLandingField.first.y, eliteLandingField.last.y), {PLAYER_ID, elite}, Stop::yes,
                  callback);
    }
  }

  /// The line halts the carrier too.
  void watchPlaneLine() {
    // 25 columns with four unit kinds make 100 registrations, all with the same callback, so the
    // code refers to the whole line by that callback when it takes the line away.
    for (int x = planeLine.firstColumn; x <= planeLine.lastColumn; ++x) {
      for (const TemplateId kind :
           {Units::US_PLANE_LIGHT, Units::US_PLANE_HEAVY, Units::US_PLANE_BOMBER, Units::US_SHIP_AC}) {
        engine.addOnEnterTileTrigger({x, planeLine.row}, {PLAYER_ID, kind}, Stop::yes, onPlaneEnterTile);
      }
    }
  }

  void storeValues() override {
    storeSavedVariables();
    utils.saveValuesFromTableIntoSavefile(transportedListName, _unitsTransported);
  }

  // Restores the saved variables before anything tests them, then the list of landed units, and
  // last decides on defeat if the carrier or the airfield no longer exists.
  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // A game saved before the flag was kept showed the scene at the landing only while its mission was new.
    if (engine.getValue(roadBlockSceneKey) == -1) roadBlockCutsceneShown = !isNew(missionIds.ELIMINATE_ROAD_BLOCKS);
    _unitsTransported = utils.loadValuesFromSavefileIntoeEmptyTable(transportedListName);
    // The scene of such a loss waits in the saved game, and a ship sunk before it must not win the map.
    if (!engine.getUnitById(PLAYER_AC_ID) || !engine.getUnitById(ENEMY_AIRFIELD_ID)) ending.decide(Ending::defeat);
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    setPlanePatrolOrder();
    // Kept because onPlayerTurnStart needs this id to withdraw the order.
    enemyFleetOrder = orders.give(fleetWaitOrder);
  }

  void loadPlanesInCarrier() {
    // Without a carrier on the map there is no tile to spawn on, and the planes are left out.
    if (const auto deck = tileOf(PLAYER_AC_ID)) {
      engine.spawnUnits(PLAYER_ID, Units::US_PLANE_LIGHT, *deck, NO_SQUAD, {}, 3);
    }
  }

  // Gives control back to the player. Scenes that call disablePlayerInteraction after endCutscene
  // rely on reaching this call, so a new scene that disables interaction has to end here too or
  // enable it itself.
  void startMission(MissionId mission) {
    startIfNew(mission);
    utils.enablePlayerInteraction();
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_INTRO_FLAVOR1, 4s);
    markAssaultCraft();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_INTRO_FLAVOR2, 6s);
    co_await engine.wait(0.5s);
    engine.removeAllMarkers();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_INTRO_FLAVOR3, 5s);

    co_await engine.moveCameraEx({16, 14}, 0.7, 3s, Block::yes);
    engine.displaySubtitle(Text::T_CAMP_US5_1_INTRO_FLAVOR4);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({9, 20}, 0.7, 2s, Block::yes);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({3, 6}, 0.7, 2s, Block::yes);
    engine.dismissSubtitle();

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_INTRO_FLAVOR5, 6s);
    co_await engine.moveCameraEx({18, 35}, 0.7, 3s, Block::yes);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.BRING_UNITS_TO_BEACH);
  }

  /// Marks the player's loaded landing craft, but for those with a truck or an anti-aircraft gun in front.
  void markAssaultCraft() {
    // Walks the ids one by one and passes over gaps, units of other players, other kinds of unit
    // and empty craft.
    for (int id = 0; id <= HIGHEST_SCANNED_UNIT_ID; ++id) {
      const auto craft = engine.getUnitById(UnitId{id});
      if (!craft || craft->getPlayerId() != PLAYER_ID || craft->getTemplateId() != Units::US_SHIP_LCT) continue;
      const auto cargo = inFront(*craft);
      if (!cargo) continue;
      const TemplateId kind = cargo->getTemplateId();
      if (kind != Units::US_SUPPLYTRUCK && kind != Units::US_MOBILE_AA) engine.showMarkerAt(craft->getTile());
    }
  }

  /// The unit in the craft's lowest slot that holds one, so that a craft's only unit is found in whichever slot the
  /// game seats it.
  static std::optional<Unit> inFront(Unit craft) {
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      if (auto cargo = craft.getLoadedUnitAt(slot)) return cargo;
    }
    return std::nullopt;
  }

  // ---- The first selection

  SCRIPT_CALLBACK(Task, onUnitSelected, Unit unit) {
    // Removed before the scene starts, so that selecting another unit does not start it again.
    engine.removeTrigger(onUnitSelected);
    co_await startAirfieldHarborCutscene(unit.getTile());
  }

  // Shows the airfield and the harbor, brings the camera back to the selected unit's tile, and
  // only then starts the two missions that belong to those places.
  Task startAirfieldHarborCutscene(Tile returnTile) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR1, 4s);
    co_await engine.moveCameraEx({3, 3}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR3, 5s);
    co_await engine.moveCameraEx({20, 4}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR5, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR6, 3s);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(returnTile, 0.7, 3s, Block::yes);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.CAPTURE_AIRFIELD);
    startMission(missionIds.CAPTURE_SUPPLIES);
  }

  // ---- The beach

  bool checkUnitTransported(UnitId unit) const { return std::ranges::count(_unitsTransported, unit) > 0; }

  SCRIPT_CALLBACK(Task, onUnitUnloaded, Transported landing) {
    const Unit unit = landing.unit;
    // Landings beyond the beach rows leave the trigger in place, so the same unit can still count
    // later when it is unloaded further up.
    if (unit.getY() > LAST_BEACH_ROW || checkUnitTransported(unit.getId())) co_return;
    utils.incrementMissionProgress(missionIds.BRING_UNITS_TO_BEACH);
    // The engine's mission progress is the source of the number, and the saved count is set from
    // it instead of being raised separately.
    unitsUnloaded.set(engine.getMissionProgress(missionIds.BRING_UNITS_TO_BEACH));
    if (unitsUnloaded >= UNITS_TO_UNLOAD) {
      // With UNITS_TO_UNLOAD at 1, the first landing that counts raises the progress to 1 and
      // takes this branch. The trigger goes before any scene is awaited.
      engine.removeTrigger(onUnitUnloaded);
      engine.setMissionStatus(missionIds.BRING_UNITS_TO_BEACH, MissionStatus::ACCOMPLISHED);
      // Also when both road blocks fell unseen. The mission shows it in a game saved without the flag.
      if (!isInProgress(missionIds.ELIMINATE_ROAD_BLOCKS) && !roadBlockCutsceneShown) {
        // This landing shows the scene in place of the plane line. onPlaneEnterTile does not test
        // the flag, so a line left standing would show the scene again at the next crossing.
        engine.removeTrigger(onPlaneEnterTile);
        co_await startRoadBloackCutscene(unit.getTile());
      }
      // Awaited after the road block scene, so a victory reached by this landing does not cut into
      // it.
      co_await checkForVictory();
    } else {
      co_await utils.showMissionProgress(unitsUnloaded, Text::T_CAMP_US5_1_PRIMARY1_COUNTER);
    }
    _unitsTransported.push_back(unit.getId());
    utils.saveValuesFromTableIntoSavefile(transportedListName, _unitsTransported);
  }

  // ---- The enemy's squads

  SCRIPT_CALLBACK(Task, onEnemySquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.ROAD_BLOCK_SOUTH || squad == enemySquadIds.ROAD_BLOCK_NORTH) {
      co_await countRoadBlock();
      // The loss of the northern road block is a second way to the rubber boat scene, for a player
      // who has not yet brought an elite unit onto the landing field.
      if (squad == enemySquadIds.ROAD_BLOCK_NORTH && !rubberBoatCutsceneShown) co_await showRubberBoatsOnce();
    } else if (squad == enemySquadIds.ENEMY_FLEET) {
      co_await utils.setMissionStatus(missionIds.DESTROY_ENEMY_FLEET, MissionStatus::ACCOMPLISHED);
      co_await checkForVictory();
    } else if (squad == enemySquadIds.PLANE_PATROL) {
      // Only records the loss. The replacement comes at the start of the next enemy turn, in
      // onEnemyTurnStart.
      enemyPlanePatrolIsActive = false;
    }
  }

  // ---- The road blocks

  SCRIPT_CALLBACK(Task, onPlaneEnterTile, EnterTile entry) {
    engine.removeTrigger(onPlaneEnterTile);
    co_await startRoadBloackCutscene(entry.tile);
  }

  // Reached from the plane line or from the first landing. The caller passes the tile of its own
  // event, so the camera returns to where the player was acting.
  Task startRoadBloackCutscene(Tile returnTile) {
    // Set before the first wait, so the flag already holds while the scene is playing.
    roadBlockCutsceneShown = true;
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR7, 5s);
    co_await engine.moveCameraEx({13, 10}, 0.7, 2s, Block::yes);
    co_await engine.wait(3s);
    co_await engine.moveCameraEx({11, 1}, 0.7, 2s, Block::yes);
    co_await engine.wait(2s);
    engine.dismissSubtitle();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_SECONDARY1_FLAVOR8, 3s);
    co_await engine.moveCameraEx(returnTile, 0.7, 3s, Block::yes);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.ELIMINATE_ROAD_BLOCKS);
  }

  // Counts a road block even before its mission has been introduced. The first loss gives 1 of 2
  // and shows the counter, the second gives 2 and accomplishes the mission.
  Task countRoadBlock() {
    utils.incrementMissionProgress(missionIds.ELIMINATE_ROAD_BLOCKS);
    roadBlocksDestroyed.set(engine.getMissionProgress(missionIds.ELIMINATE_ROAD_BLOCKS));
    if (roadBlocksDestroyed >= ROAD_BLOCKS_TO_DESTROY) {
      co_await utils.setMissionStatus(missionIds.ELIMINATE_ROAD_BLOCKS, MissionStatus::ACCOMPLISHED);
    } else {
      co_await utils.showMissionProgress(roadBlocksDestroyed, Text::T_CAMP_US5_1_SECONDARY1_COUNTER);
    }
  }

  // ---- The rubber boats

  SCRIPT_CALLBACK(Task, onEliteMGEnterTile) { co_await showRubberBoatsOnce(); }
  SCRIPT_CALLBACK(Task, onEliteATEnterTile) { co_await showRubberBoatsOnce(); }

  // Meeting point of three causes: either elite kind on the landing field, or the fall of the
  // northern road block. The flag is set before the scene is awaited, so a later cause returns at
  // the test above it.
  Task showRubberBoatsOnce() {
    engine.removeTrigger(onEliteMGEnterTile);
    engine.removeTrigger(onEliteATEnterTile);
    if (rubberBoatCutsceneShown) co_return;
    rubberBoatCutsceneShown = true;
    co_await prepareRubberBoatcutscene();  // at once, in either turn
  }

  PREPARE_CALLBACK(prepareRubberBoatcutscene, rubberBoatCutscene);

  SCRIPT_CALLBACK(Task, rubberBoatCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({9, 4}, 0.7, 2s, Block::yes);  // and there it stays
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_PRIMARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_PRIMARY1_FLAVOR2, 5s);
    co_await utils.endCutscene();
  }

  // ---- The enemy fleet

  SCRIPT_CALLBACK(Task, onEnemyFleetSighted) {
    engine.removeTrigger(onEnemyFleetSighted);
    // The round and the flag are both stored before the scene is awaited, because
    // onPlayerTurnStart decides on the attack from the two together.
    roundOfEnemyFleetDetection = engine.getCurrentRound();
    enemyFleetArrived = true;
    co_await prepareFleetCutscene();  // at once, in either turn
  }

  SCRIPT_CALLBACK(Task, onPlayerTurnStart, Turn turn) {
    // The fleet shows itself in round 4 if nobody has sighted it by then. That call sets the
    // detection round to 4, so the next test compares 4 with 5 and the attack waits for round 5.
    if (turn.round == NUMBER_OF_TURNS_UNTIL_ENEMY_FLEET_ARRIVAL && !enemyFleetArrived) co_await onEnemyFleetSighted();
    if (turn.round == roundOfEnemyFleetDetection + NUMBER_OF_TURNS_UNTIL_ENEMY_FLEET_ATTACK && enemyFleetArrived) {
      // Nothing is left to do at the player's turns once the attack is ordered. The waiting order
      // is withdrawn first, so that the squad is not left with both.
      engine.removeTrigger(onPlayerTurnStart);
      engine.removeOrder(enemySquadIds.ENEMY_FLEET, enemyFleetOrder);
      enemyFleetOrder = orders.give(fleetAttackOrder);
    }
  }

  PREPARE_CALLBACK(prepareFleetCutscene, playEnemyFleetcutscene);

  SCRIPT_CALLBACK(Task, playEnemyFleetcutscene) {
    co_await utils.startCutscene();
    engine.revealFogOfWar(enemyFleetView, 4, Reveal::yes);
    co_await engine.moveCameraEx(enemyFleetView, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_PRIMARY3_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_1_PRIMARY3_FLAVOR2, 5s);
    co_await engine.wait(0.5s);
    // Takes back the view opened above, with the same tile and the same size, so the fleet's
    // waters do not stay revealed after the scene.
    engine.revealFogOfWar(enemyFleetView, 4, Reveal::no);
    // Follows the unit and not a fixed tile, since the carrier may have moved by the time the
    // fleet is seen.
    co_await moveCameraToUnit(PLAYER_AC_ID, 2s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.DESTROY_ENEMY_FLEET);
  }

  // ---- The airfield and its patrol

  void setPlanePatrolOrder() {
    utils.addWaypoints(enemySquadIds.PLANE_PATROL, planePatrolWaypoints);
    orders.strike(enemySquadIds.PLANE_PATROL, PLAYER_AC_ID, 3);
  }

  void spawnPlanePatrol() {
    spawnAll(planePatrolUnits);
    // The orders follow the spawn, when the squad has units again to carry them out.
    setPlanePatrolOrder();
  }

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {
    // The capture is tested first: once the airfield is taken, a patrol shot down earlier is not
    // replaced, and the trigger ends here. Until then a lost patrol returns without any limit on
    // the number of times.
    if (isAccomplished(missionIds.CAPTURE_AIRFIELD)) {
      engine.removeTrigger(onEnemyTurnStart);
    } else if (!enemyPlanePatrolIsActive) {
      spawnPlanePatrol();
      enemyPlanePatrolIsActive = true;
    }
  }

  SCRIPT_CALLBACK(Task, onAirfieldCaptured) {
    engine.removeTrigger(onAirfieldCaptured);
    co_await utils.setMissionStatus(missionIds.CAPTURE_AIRFIELD, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The supply crates

  /// Each crate counts once, also if it is taken back and captured again.
  SCRIPT_CALLBACK(Task, onSupplyCrateCaptured, Captured capture) {
    // A failed mission must not be accomplished later by capturing the remaining crate, and this
    // trigger stays registered after a failure.
    if (hasFailed(missionIds.CAPTURE_SUPPLIES)) co_return;
    const UnitId crate = capture.captured.getId();
    if (std::ranges::count(harborCrateIds, crate) == 0 || countedSupplyCrates.has(crate)) co_return;
    // Marked before the progress is raised. Capturing crate 38 gives 1 and shows the counter,
    // capturing 38 again returns above, and capturing 48 gives 2 and accomplishes the mission.
    countedSupplyCrates.mark(crate);
    utils.incrementMissionProgress(missionIds.CAPTURE_SUPPLIES);
    const int captures = engine.getMissionProgress(missionIds.CAPTURE_SUPPLIES);
    if (captures >= SUPPLY_CRATES_TO_CAPTURE) {
      // Both were captured: a crate lost afterwards takes nothing back.
      engine.removeTrigger(onSupplyCrateCaptured);
      engine.removeTrigger(onSupplyCrateDestroyed);
      engine.setMissionStatus(missionIds.CAPTURE_SUPPLIES, MissionStatus::ACCOMPLISHED);
    } else {
      co_await utils.showMissionProgress(captures, Text::T_CAMP_US5_1_SECONDARY2_COUNTER);
    }
  }

  /// A crate lost before both were captured fails the mission.
  SCRIPT_CALLBACK(void, onSupplyCrateDestroyed) {
    // One lost crate settles the failure, even if the other has been counted, so the second crate
    // needs no watching.
    engine.removeTrigger(onSupplyCrateDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_SUPPLIES, MissionStatus::FAILED);
  }

  // ---- Victory

  Task checkForVictory() {
    // Only the primary missions are asked for. The road blocks and the supplies neither hold up
    // the victory nor bring it about, which is why their handlers do not call this.
    if (allAccomplished(
            {missionIds.BRING_UNITS_TO_BEACH, missionIds.CAPTURE_AIRFIELD, missionIds.DESTROY_ENEMY_FLEET})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US5_1_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US5_1_VICTORY_FLAVOR2, 4s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarningForAC, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(showAttackedWarningForAirfield, protectBuildingOrUnit, Units::JP_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHintForAirfield, stopAttackingBuilding, Units::JP_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHintForSupplyCrates, stopAttackingBuilding, Units::SUPPLY_CRATES);
};

}  // namespace

EXPORT_MAP(Map_US5_1)

}  // namespace campaign
