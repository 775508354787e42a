#include <algorithm>
#include <utility>
#include <vector>

#include "library/mission_framework.h"
#include "library/text/JP2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId secureLanding{1}, escortTrucks{2}, destroyMgNests{3}, findMines{4}, takeCamp{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.secureLanding, Rank::primary, Text::T_CAMP_JP2_2_PRIMARY1, 25},
    {missionIds.escortTrucks, Rank::primary, Text::T_CAMP_JP2_2_PRIMARY2, 100},
    {missionIds.destroyMgNests, Rank::secondary, Text::T_CAMP_JP2_2_SECONDARY1, 50},
    {missionIds.findMines, Rank::secondary, Text::T_CAMP_JP2_2_SECONDARY2, 50},
    {missionIds.takeCamp, Rank::secondary, Text::T_CAMP_JP2_2_SECONDARY3, 50},
};

constexpr struct {
  SquadId depotDefense{1}, campDefense{2}, lastEnemies{3}, southWay2{4}, southWay{5}, almostEnd{6}, mines{7};
  SquadId nearBridgeLower{8}, nearBridgeRight{9}, nearBridgeUpper{10};
  SquadId southWayMg{11}, campMg{12}, almostEndMg{13}, endMg{14};
} enemySquadIds;

constexpr auto depotDefenseIds = unitIds(4, 5, 7);
constexpr auto campDefenseIds = unitIds(9, 11, 13, 33);
constexpr auto lastEnemyIds = unitIds(3, 15, 18, 19, 20, 21, 45);  // the first one destroys the bridge
constexpr auto southWayIds = unitIds(6, 8, 27, 29, 30, 31);
constexpr auto almostEndIds = unitIds(32, 34, 35, 36, 37);
constexpr auto mineIds = unitIds(38, 39, 40, 41, 42, 43);
constexpr auto nearBridgeIds = unitIds(22, 23, 24, 25, 26, 47, 48);

constexpr UnitId landingDepotId{0};  // a Japanese headquarters, although the enemy holds it
constexpr UnitId bridgeId{2};

constexpr Tile depot{8, 16};
constexpr Tile camp{14, 2};
constexpr Tile bridgeArea{18, 15};
constexpr Tile bridgeCutsceneTiles[]{{14, 13}, {14, 16}, {13, 17}, {14, 18}};
constexpr Tile campCutsceneTiles[]{{9, 2}, {8, 3}};
constexpr Tile goalTiles[]{{20, 21}, {21, 21}, {23, 15}, {23, 16}, {23, 17}, {23, 18}, {23, 19}};

constexpr OrderRow startOrders[]{
    {enemySquadIds.depotDefense, depot, 2, AiOrder::DEFEND},
    {enemySquadIds.nearBridgeUpper, Tile{12, 17}, 1, AiOrder::DEFEND},
    {enemySquadIds.nearBridgeLower, Tile{12, 12}, 1, AiOrder::DEFEND},
    {enemySquadIds.nearBridgeRight, Tile{16, 15}, 1, AiOrder::DEFEND},
    {enemySquadIds.southWay, Tile{5, 5}, 2, AiOrder::DEFEND},
    {enemySquadIds.southWayMg, Tile{4, 4}, 3, AiOrder::DEFEND},
    {enemySquadIds.southWay2, Tile{8, 1}, 1, AiOrder::DEFEND},
    {enemySquadIds.campDefense, camp, 2, AiOrder::DEFEND},
    {enemySquadIds.campMg, Tile{12, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.almostEnd, Tile{20, 6}, 2, AiOrder::DEFEND},
    {enemySquadIds.almostEndMg, Tile{18, 7}, 3, AiOrder::DEFEND},
    {enemySquadIds.endMg, Tile{21, 16}, 3, AiOrder::DEFEND},
};
constexpr OrderRow lastStand{enemySquadIds.lastEnemies, Tile{21, 17}, 2, AiOrder::DEFEND};

// Each of the player's units arrives in a landing craft of its own.
constexpr SpawnRow playerUnits[]{
    {PLAYER_ID, Units::JP_TANK_LIGHT, {2, 21}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_AT, {1, 21}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_MG, {3, 21}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_MG, {1, 16}, PLAYER_SQUAD},
};
constexpr struct {
  Tile move;
  Tile unload;
} playerUnitsTiles[]{{{3, 19}, {4, 18}}, {{3, 18}, {3, 17}}, {{4, 19}, {5, 18}}, {{3, 16}, {4, 16}}};

constexpr int trucksToEscort = 3;  // they are the first rows
constexpr SpawnRow escortUnits[]{
    {PLAYER_ID, Units::JP_SUPPLYTRUCK, {2, 22}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SUPPLYTRUCK, {1, 22}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SUPPLYTRUCK, {0, 20}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_MG, {0, 19}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_MORTAR, {0, 18}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_TANK_MEDIUM, {0, 17}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_INFANTRY_ENGINEER, {3, 22}, PLAYER_SQUAD},
};
constexpr Tile escortUnitsMovetiles[]{{2, 21}, {1, 21}, {1, 20}, {1, 19}, {1, 18}, {1, 17}, {3, 21}};

constexpr int mgNestsToDestroy = 4;
constexpr int minesToFind = 3;
constexpr Counter defenderCounter{missionIds.secureLanding, lengthOf(depotDefenseIds),
                                  Text::T_CAMP_JP2_2_PRIMARY1_COUNTER};
constexpr Counter mgNestCounter{missionIds.destroyMgNests, mgNestsToDestroy, Text::T_CAMP_JP2_2_SECONDARY1_COUNTER};
constexpr Counter mineCounter{missionIds.findMines, minesToFind, Text::T_CAMP_JP2_2_SECONDARY2_COUNTER};

/// Secure the landing zone, then bring three supply trucks east. The bridge on the direct way does not last.
class Map_JP2_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName truckListName{*this, "playerTrucks"};

  std::vector<UnitId> playerTrucks;  ///< A destroyed truck leaves the list, a delivered one stays.
  SavedKey<UnitId> transportedUnit{*this, "transportedUnit"};
  /// A cleared nest is lost to the enemy. It counts once, also if the enemy mans it again and loses it again.
  SavedUnitMarks clearedNests{*this, "clearedNest"};
  /// A game saved before `losses` heard of defenders lost in a nest listed the nests here, once for each defender.
  OldHolderIds oldDefenderCrews{*this, "defenderCrewIds"};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_HEADQUARTER}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, checkLandingMission);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    addTileLine(campCutsceneTiles, Stop::yes, nearCamp);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onCampSecured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, onCampDestroyed);
    addTileLine(goalTiles, {PLAYER_ID, Units::JP_SUPPLYTRUCK}, Stop::yes, onTruckGoalReached);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SUPPLYTRUCK}, onTruckDestroyed);
    addTileLine(bridgeCutsceneTiles, Stop::yes, nearBridge);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_MG_NEST}, onMgNestHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_MG_NEST}, onMgNestDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID, Units::US_MG_NEST}, onMgNestCleared, onMgNestDestroyed);
    engine.addOnMineDetectedTrigger(AI_ID, Units::MINE_LAND, onMineDetected);
    engine.addOnMineTriggeredTrigger(AI_ID, ANY, onMineExploded);
  }

  // Depot defenders die in a nest or a holder, a truck in its landing craft, our last units anywhere.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID}, checkForEnd},
            {{AI_ID}, onEnemyDestroyed},
            {{PLAYER_ID, Units::JP_SUPPLYTRUCK}, onTruckDestroyed}};
  }
  std::vector<UnitId> oldCrewHolders() override { return oldDefenderCrews.read(); }

  OVERRIDE_CALLBACK(void, loadValues) {
    playerTrucks = utils.loadValuesFromSavefileIntoeEmptyTable(truckListName);
    // A defeat may wait in a game saved before the decision was kept, and the escort must not be completed after
    // it. A player whose last unit was the camp or the secured landing's depot, taken back by the enemy, lost no unit
    // to destruction and is not defeated, so once either has been held no unit count decides it; nor before the
    // intro has landed anyone. A game saved since the losses were watched keeps its decision, and no unit count decides
    // it either: the last unit may also have gone without a loss, as an empty nest that the enemy cleared.
    const bool heldABuilding = isAccomplished(missionIds.takeCamp) || isAccomplished(missionIds.secureLanding);
    const bool decisionKept = !losses.absentFromSave();
    const bool noUnitsLost = !decisionKept && !isNew(missionIds.secureLanding) && !heldABuilding &&
                             engine.noUnitsLeftExt(PLAYER_ID, {Units::MINE_LAND});
    if (!engine.getUnitById(landingDepotId) || noUnitsLost) ending.decide(Ending::defeat);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_INTRO_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_INTRO_FLAVOR2, 6s);

    engine.displaySubtitle(Text::T_CAMP_JP2_2_INTRO_FLAVOR3);
    for (int row = 0; row < lengthOf(playerUnits); ++row) {
      const UnitId craft = utils.spawnUnitInTransporter(playerUnits[row], Units::JP_SHIP_LCT);
      const auto tiles = playerUnitsTiles[row];
      co_await utils.moveTransporterAndUnloadIt(craft, transportedUnit.read(), tiles.move, tiles.unload);
      co_await utils.antiRush();
    }
    co_await utils.hideDialogue();

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_INTRO_FLAVOR4, 4s);
    co_await sayAndMark(Text::T_CAMP_JP2_2_INTRO_FLAVOR5, depot, 3s, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 3s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.secureLanding, MissionStatus::IN_PROGRESS);
    resetCounter(defenderCounter);
    resetCounter(mgNestCounter);
    utils.setMissionProgress(missionIds.escortTrucks, 0, trucksToEscort);
    resetCounter(mineCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The landing zone: the depot and its three defenders, in either order

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (isDepotDefender(unit)) count(defenderCounter, prepareLandingMissionProgress);
  }

  static bool isDepotDefender(Unit unit) { return unit.getSquadId() == enemySquadIds.depotDefense; }

  PREPARE_CALLBACK(prepareLandingMissionProgress, showLandingMissionProgress);

  SCRIPT_CALLBACK(Task, showLandingMissionProgress) {
    co_await showCounter(defenderCounter);
    if (isDue(defenderCounter)) co_await checkLandingMission();
  }

  SCRIPT_CALLBACK(Task, checkLandingMission) {
    const auto building = engine.getUnitById(landingDepotId);
    if (!building || isAccomplished(missionIds.secureLanding)) co_return;
    const bool defendersGone = isDue(defenderCounter);
    if (defendersGone && building->getPlayerId() == PLAYER_ID) {
      co_await startLandingSecuredCutscene();
    } else if (defendersGone && building->getPlayerId() == AI_ID) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_PRIMARY1_FLAVOR4, 4s);
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_PRIMARY1_FLAVOR5, 4s);
    }
  }

  Task startLandingSecuredCutscene() {
    co_await utils.setMissionStatus(missionIds.secureLanding, MissionStatus::ACCOMPLISHED);
    co_await utils.startCutscene();

    engine.displaySubtitle(Text::T_CAMP_JP2_2_PRIMARY1_FLAVOR1);
    co_await engine.moveCameraEx({2, 19}, 0.7, 2s, Block::no);
    for (int row = 0; row < lengthOf(escortUnits); ++row) {
      const UnitId craft = utils.spawnUnitInTransporter(escortUnits[row], Units::JP_SHIP_LCT);
      co_await engine.moveUnitEx(craft, escortUnitsMovetiles[row], Block::no);  // the player does the unloading
      if (row < trucksToEscort) playerTrucks.push_back(transportedUnit.read());
      utils.saveValuesFromTableIntoSavefile(truckListName, playerTrucks);
      co_await engine.wait(1s);
    }
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_CAMP_JP2_2_PRIMARY1_FLAVOR2, {20, 16}, 8s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_PRIMARY1_FLAVOR3, 5s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.escortTrucks, MissionStatus::IN_PROGRESS);
    startIfNew(missionIds.findMines);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  // ---- The escort

  /// Any supply truck counts, on the list or not.
  SCRIPT_CALLBACK(Task, onTruckGoalReached, EnterTile entry) {
    utils.incrementMissionProgress(missionIds.escortTrucks);
    engine.removeUnitEx(entry.unitId, Animate::no);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(void, onTruckDestroyed, Unit truck) { strikeOffTruck(truck.getId()); }

  void strikeOffTruck(UnitId truck) {
    if (std::erase(playerTrucks, truck) == 0) return;
    engine.deleteValue(truckListName.key(number(truck)));
    utils.saveValuesFromTableIntoSavefile(truckListName, playerTrucks);
    engine.runForPlayer(PLAYER_ID, prepareCheckForVictory);
  }

  PREPARE_CALLBACK(prepareCheckForVictory, checkForVictory);

  /// The escort is over when no truck is left on the way, whether the last one arrived or was destroyed.
  SCRIPT_CALLBACK(Task, checkForVictory) {
    if (trucksOnTheWay()) co_await showEscortCounter();
    // Look again: a truck lost during the popup gets no check of its own. A truck bought and driven to a goal tile
    // before the escort has set out is no escort.
    if (trucksOnTheWay() || !isInProgress(missionIds.escortTrucks)) co_return;
    if (ending.is(Ending::defeat)) co_return;  // a lost map must not end with every primary goal met
    if (deliveries() == 0) {
      transitionToFail();
      co_return;
    }
    co_await utils.setMissionStatus(missionIds.escortTrucks, MissionStatus::ACCOMPLISHED);
    engine.setMissionXp(missionIds.escortTrucks, 200 + 75 * lengthOf(playerTrucks));
    co_await startVictoryCutscene();
  }

  int deliveries() { return engine.getMissionProgress(missionIds.escortTrucks); }
  bool trucksOnTheWay() { return deliveries() < lengthOf(playerTrucks); }

  Task showEscortCounter() {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.preparePopupText();
    engine.addPopupTextParameter("x", deliveries());
    engine.addPopupTextParameter("y", lengthOf(playerTrucks));
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_PRIMARY2_COUNTER, 2s);
    utils.enablePlayerInteraction();
  }

  // ---- The bridge

  bool bridgeSceneBegun = false;

  // Its trigger goes only at the end of the scene, so a second entry meanwhile comes here too: the first to take the
  // stage plays it. No save comes while a run waits, so the flag needs none.
  SCRIPT_CALLBACK(Task, nearBridge, EnterTile entry) {
    co_await utils.takeStage();
    if (std::exchange(bridgeSceneBegun, true)) co_return;
    co_await utils.startCutscene();
    co_await utils.revealArea(bridgeArea, 3s, 2, Block::yes);
    co_await engine.wait(1s);
    const UnitId demolisher = lastEnemyIds.front();
    if (engine.getUnitById(demolisher) && engine.getUnitById(bridgeId)) {
      co_await engine.attackUnitEx(demolisher, bridgeId, Block::yes);
    }
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_2_PRIMARY2_FLAVOR1, 3s);
    engine.displaySubtitle(Text::T_CAMP_JP2_2_PRIMARY2_FLAVOR2);
    co_await utils.hideArea({4, 9}, 8s, 2, bridgeArea, Block::yes);  // to where the southern way starts
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    sendBridgeSquadsAt(entry.tile);
    orders.give(lastStand);
    engine.removeTrigger(nearBridge);
  }

  void sendBridgeSquadsAt(Tile tile) {
    for (const SquadId squad :
         {enemySquadIds.nearBridgeLower, enemySquadIds.nearBridgeRight, enemySquadIds.nearBridgeUpper}) {
      orders.strikeAndHold(squad, tile, 4, killAndSearch);
    }
  }

  // ---- The camp

  SCRIPT_CALLBACK(Task, nearCamp) {
    engine.removeTrigger(nearCamp);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(camp, 0.7, 2s, Block::yes);
    engine.displaySubtitle(Text::T_CAMP_JP2_2_SECONDARY3_FLAVOR1);
    co_await utils.markUnit(camp, 1, 2s);
    co_await engine.wait(1s);
    co_await utils.hideDialogue();
    // A player who takes the southern way loses the bridge without seeing it go.
    if (engine.getUnitById(bridgeId)) {
      engine.removeTrigger(nearBridge);
      engine.removeUnitEx(bridgeId, Animate::yes);
      orders.give(lastStand);
    }
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.takeCamp);
  }

  SCRIPT_CALLBACK(Task, onCampSecured) { co_await endCampMission(MissionStatus::ACCOMPLISHED); }
  SCRIPT_CALLBACK(Task, onCampDestroyed) { co_await endCampMission(MissionStatus::FAILED); }

  Task endCampMission(MissionStatus result) {
    engine.removeTrigger(onCampSecured);
    engine.removeTrigger(onCampDestroyed);
    co_await utils.setMissionStatus(missionIds.takeCamp, result);
  }

  // ---- The machine-gun nests

  SCRIPT_CALLBACK(void, onMgNestHasAttacked) {
    engine.runForPlayer(PLAYER_ID, prepareMgNestCutscene);
    engine.removeTrigger(onMgNestHasAttacked);
  }

  PREPARE_CALLBACK(prepareMgNestCutscene, startMgNestCutscene);

  SCRIPT_CALLBACK(Task, startMgNestCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP2_2_SECONDARY1_FLAVOR1, 6s});
    // Nests count from the start: one lost in the fight that brought this scene is kept.
    co_await utils.setMissionStatusAndProgress(missionIds.destroyMgNests, MissionStatus::IN_PROGRESS,
                                               engine.getMissionProgress(missionIds.destroyMgNests), mgNestsToDestroy);
  }

  SCRIPT_CALLBACK(void, onMgNestCleared, BunkerCleared clearance) {
    if (clearedNests.markFirstTime(clearance.bunker.getId())) count(mgNestCounter, prepareMgNestMissionProgress);
  }

  SCRIPT_CALLBACK(void, onMgNestDestroyed, Unit nest) {
    if (!clearedNests.has(nest.getId())) count(mgNestCounter, prepareMgNestMissionProgress);
  }

  PREPARE_CALLBACK(prepareMgNestMissionProgress, showMgNestMissionProgress);

  SCRIPT_CALLBACK(Task, showMgNestMissionProgress) {
    co_await showCounter(mgNestCounter);
    if (!isDue(mgNestCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.destroyMgNests, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 3s);
    engine.removeTrigger(onMgNestDestroyed);
  }

  // ---- The mines

  SCRIPT_CALLBACK(Task, onMineExploded) { co_await startMineMission(); }

  SCRIPT_CALLBACK(Task, onMineDetected) {
    co_await startMineMission();
    utils.incrementMissionProgress(missionIds.findMines);
    if (engine.getMissionProgress(missionIds.findMines) <= minesToFind) co_await prepareMineDetectedMissionProgress();
  }

  Task startMineMission() {
    engine.removeTrigger(onMineExploded);
    co_await startIfNewAndWait(missionIds.findMines);
  }

  Task prepareMineDetectedMissionProgress() {
    utils.queueTable.push_back(showMineDetectedMissionProgress);
    co_await engine.wait(0.2s);  // lets the other mines of the same sweep be counted
    co_await utils.cutsceneQueue();
  }

  SCRIPT_CALLBACK(Task, showMineDetectedMissionProgress) {
    co_await showCounter(mineCounter);
    if (!isDue(mineCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.findMines, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onMineDetected);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP2_2_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP2_2_VICTORY_FLAVOR2, 4s});
  }

  void settleQueuedGoals() override { accomplishIfDue(mgNestCounter); }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {depotDefenseIds, campDefenseIds, lastEnemyIds, southWayIds, almostEndIds, mineIds, nearBridgeIds};
  }
};

}  // namespace

EXPORT_MAP(Map_JP2_2)

}  // namespace campaign
