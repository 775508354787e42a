#include <algorithm>
#include <array>

#include "library/mission_framework.h"
#include "library/text/JP1.h"

namespace campaign {
namespace {

constexpr struct { MissionId captureDepot{1}, raidTheConvois{2}, noEscape{3}, captureAllTrucks{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.captureDepot, Rank::primary, Text::T_MISSION_CAP_OUTPOST, 50},
    {missionIds.raidTheConvois, Rank::primary, Text::T_CAMP_JP1_3_PRIMARY2, 50},
    {missionIds.noEscape, Rank::secondary, Text::T_CAMP_JP1_3_SECONDARY1, 75},
    {missionIds.captureAllTrucks, Rank::secondary, Text::T_CAMP_JP1_3_SECONDARY2, 50},
};

constexpr struct { SquadId depotDefense{1}, convoi{2}, depot{3}; } enemySquadIds;

constexpr auto depotDefenseIds = unitIds(9, 10, 11, 12, 13, 14);

constexpr Tile outpostTile{10, 9};
constexpr Tile roadStart{2, 19};
constexpr Tile roadEnd{24, 16};

constexpr int convoiSpawnTime = 3;
constexpr int convoiSize = 7;

// Row i of a convoy fills slot i.
constexpr SpawnRow convoi1Units[convoiSize]{
    {AI_ID, Units::US_TANK_LIGHT, {2, 18}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_MG, {2, 19}, enemySquadIds.convoi},
    {AI_ID, Units::US_SUPPLYTRUCK_CAP, {1, 19}, enemySquadIds.convoi},
    {AI_ID, Units::US_SUPPLYTRUCK_CAP, {2, 20}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_MG, {1, 18}, enemySquadIds.convoi},
    {AI_ID, Units::US_TANK_LIGHT, {3, 20}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_AT, {1, 20}, enemySquadIds.convoi},
};
constexpr SpawnRow convoi2Units[convoiSize]{
    {AI_ID, Units::US_TANK_LIGHT, {2, 18}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_FLAME, {2, 19}, enemySquadIds.convoi},
    {AI_ID, Units::US_SUPPLYTRUCK_CAP, {1, 19}, enemySquadIds.convoi},
    {AI_ID, Units::US_SUPPLYTRUCK_CAP, {2, 20}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_MG, {1, 18}, enemySquadIds.convoi},
    {AI_ID, Units::US_TANK_MEDIUM, {3, 20}, enemySquadIds.convoi},
    {AI_ID, Units::US_INFANTRY_AT, {1, 20}, enemySquadIds.convoi},
};

// One route per slot; the points count from 1. Some units step onto a tile that an earlier slot has just left.
constexpr int lastPoint = 11;
constexpr int lastPointToTurnBack = 5;
constexpr Tile waypoints[convoiSize][lastPoint]{
    {{4, 14}, {8, 16}, {9, 17}, {11, 15}, {13, 14}, {15, 16}, {17, 19}, {18, 14}, {20, 12}, {22, 17}, {24, 17}},
    {{4, 16}, {7, 15}, {8, 17}, {10, 14}, {13, 12}, {15, 14}, {17, 17}, {19, 14}, {20, 13}, {22, 16}, {23, 15}},
    {{3, 15}, {7, 16}, {9, 18}, {10, 15}, {13, 13}, {16, 16}, {17, 18}, {17, 15}, {20, 14}, {21, 17}, {24, 16}},
    {{3, 16}, {6, 15}, {8, 18}, {11, 16}, {12, 13}, {15, 15}, {16, 18}, {18, 16}, {19, 13}, {21, 16}, {23, 17}},
    {{2, 15}, {6, 17}, {7, 17}, {10, 17}, {11, 13}, {14, 15}, {16, 17}, {18, 17}, {18, 13}, {21, 15}, {23, 18}},
    {{3, 17}, {6, 16}, {7, 19}, {9, 17}, {12, 14}, {14, 16}, {15, 18}, {18, 18}, {19, 14}, {20, 16}, {22, 17}},
    {{2, 17}, {5, 15}, {7, 18}, {10, 16}, {11, 14}, {14, 14}, {15, 17}, {17, 17}, {18, 14}, {20, 15}, {23, 16}},
};

/// An end of the road: the columns and rows where the enemy gets away, and the tile that it flees to.
struct EscapeArea {
  int left, right, bottom, top;
  Tile retreatPoint;
};

constexpr EscapeArea westEnd{1, 3, 18, 20, {2, 19}};
constexpr EscapeArea eastEnd{22, 25, 15, 18, {23, 17}};

constexpr int trucksToCapture = 4;
constexpr Counter truckCounter{missionIds.captureAllTrucks, trucksToCapture, Text::T_CAMP_JP1_3_PRIMARY2_COUNTER};

enum class Escaped : bool { no, yes };

/// Capture an outpost, then ambush two convoys. The script drives each along the road until it notices the player.
class Map_JP1_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName convoiListName{*this, "convoiIds"};
  /// The convoy's trucks that we have captured, in the order captured: they keep their ban on camouflage.
  SavedListName capturedTruckListName{*this, "capturedTruckIds"};
  TriggerLabel onMineExploded{*this, "onMineExploded"};

  SavedVariable<int> convoiIndicator{*this, "convoiIndicator", 0};
  SavedVariable<int> currentPoint{*this, "currentPoint", 1};
  SavedVariable<bool> moveConvoi{*this, "moveConvoi", false};
  SavedVariable<int> unitsEscaped{*this, "unitsEscaped", 0};
  std::array<UnitId, convoiSize> convoiIds{NO_UNIT, NO_UNIT, NO_UNIT, NO_UNIT, NO_UNIT, NO_UNIT, NO_UNIT};
  // Since the last step of a convoy on the road: whether one of our mines went off, and the units that set them off.
  SavedKey<bool> mineWentOff{*this, "mineWentOff"};
  SavedUnitMarks hitByMine{*this, "hitByMine"};
  /// A truck counts once, also if the enemy takes it back and we capture it again.
  SavedUnitMarks capturedTrucks{*this, "capturedTruck"};

  // ---- Start

  void onGameStart() override { startGame(missions, 500); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_SUPPLYTRUCK_CAP}, onTruckCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
  }

  // A convoy soldier may die aboard a convoy truck, and our last units in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyDestroyed}, {{PLAYER_ID}, checkForEnd}}; }

  void storeValues() override {
    storeSavedVariables();
    storeConvoiIds();
  }

  void storeConvoiIds() { utils.saveValuesFromTableIntoSavefileByCounter(convoiListName, convoiIds); }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // The library's reader would stop at the first empty slot.
    int position = 0;
    for (UnitId& slot : convoiIds) slot = readSaved<UnitId>(engine, convoiListName.key(++position));
    if (convoiIndicator > 0) keepConvoiUncamouflaged();
    keepCapturedTrucksUncamouflaged();
    // A defeat may wait in the saved game, and the last convoy unit lost after it must not win the map. An outpost
    // that the enemy has taken after our last unit fell asked for none, as a capture is no loss.
    if (!outpostStands() || (engine.noUnitsLeftExt(PLAYER_ID, {Units::MINE_LAND}) && !enemyHoldsOutpost())) {
      ending.decide(Ending::defeat);
    }
  }

  bool enemyHoldsOutpost() {
    const auto building = engine.getUnitAt(outpostTile);
    return building && building->getPlayerId() == AI_ID;
  }

  bool outpostStands() {
    const auto building = engine.getUnitAt(outpostTile);
    return building && building->getTemplateId() == Units::US_HEADQUARTER;
  }

  void addAiOrders() override { orders.holdTile(enemySquadIds.depotDefense, outpostTile, 2); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_INTRO_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_INTRO_FLAVOR2, 6s);

    engine.displaySubtitle(Text::T_CAMP_JP1_3_INTRO_FLAVOR3);
    co_await utils.antiRush();
    co_await engine.moveCameraEx(outpostTile, 0.7, 4s, Block::yes);
    co_await utils.antiRush();
    co_await utils.markUnit(outpostTile, 1, 2s);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {4, 3}, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.captureDepot});
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    engine.removeTrigger(onDepotCaptured);
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 3s);

    co_await flyTo(roadStart, 6s, Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR1);
    engine.displaySubtitle(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR2);
    co_await glimpse(roadStart, 3s);

    co_await engine.moveCameraEx(roadEnd, 0.7, 15s, Block::no);
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR3, 6s);
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR4, 6s);
    co_await engine.wait(2s);
    engine.displaySubtitle(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR5);
    co_await glimpse(roadEnd, 4s);

    co_await flyTo(outpostTile, 7s, Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR6);
    engine.spawnUnits(PLAYER_ID, Units::JP_INFANTRY_SNIPER, outpostTile, PLAYER_SQUAD, std::nullopt, 2);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR7, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_PRIMARY1_FLAVOR8, 7s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.raidTheConvois, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.captureAllTrucks, MissionStatus::IN_PROGRESS);
    resetCounter(truckCounter);
    utils.setMissionProgress(missionIds.noEscape, 0, -1);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    armSpawner(spawnFirstConvoi, convoiSpawnTime);
  }

  Task flyTo(Tile tile, Seconds duration, TextKey text) {
    engine.displaySubtitle(text);
    co_await engine.moveCameraEx(tile, 0.7, duration, Block::yes);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
  }

  /// Lifts the fog for a while, then dismisses the subtitle.
  Task glimpse(Tile tile, Seconds duration) {
    engine.revealFogOfWar(tile, 2, Reveal::yes);
    co_await engine.wait(duration);
    engine.revealFogOfWar(tile, 2, Reveal::no);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
  }

  // ---- A convoy sets out

  bool isFirstConvoi() const { return convoiIndicator == 1; }

  SCRIPT_CALLBACK(void, spawnFirstConvoi) {
    engine.removeTrigger(spawnFirstConvoi);
    noticedTrigger();
    spawnConvoi(convoi1Units);
  }

  SCRIPT_CALLBACK(void, spawnSecondConvoi) {
    engine.removeTrigger(spawnSecondConvoi);
    spawnConvoi(convoi2Units);
  }

  void spawnConvoi(std::span<const SpawnRow, convoiSize> convoi) {
    for (std::size_t slot = 0; slot < convoiIds.size(); ++slot) {
      convoiIds[slot] = utils.spawnUnitFromTable(convoi[slot]);
      engine.disableComponent(convoiIds[slot], ComponentType::CAMOUFLAGE);
    }
    storeConvoiIds();
    engine.setSquadCamouCount(enemySquadIds.convoi, -1);
    moveConvoi = true;
    convoiIndicator += 1;
    engine.runForPlayer(PLAYER_ID, prepareConvoiCutscene);
  }

  /// As at the spawn: the saved game does not keep these switches.
  void keepConvoiUncamouflaged() {
    for (const UnitId unit : convoiIds) {
      if (unit != NO_UNIT) engine.disableComponent(unit, ComponentType::CAMOUFLAGE);
    }
    engine.setSquadCamouCount(enemySquadIds.convoi, -1);
  }

  /// A captured truck has left its slot, but not its switch. A game saved before this list was kept has none.
  void keepCapturedTrucksUncamouflaged() {
    for (const UnitId truck : utils.loadSavedOrder(capturedTruckListName).value_or(std::vector<UnitId>{})) {
      engine.disableComponent(truck, ComponentType::CAMOUFLAGE);
    }
  }

  void noteCapturedTruck(UnitId truck) {
    if (std::ranges::count(convoiIds, truck) == 0) return;
    std::vector<UnitId> trucks = utils.loadSavedOrder(capturedTruckListName).value_or(std::vector<UnitId>{});
    trucks.push_back(truck);
    utils.saveValuesFromTableIntoSavefile(capturedTruckListName, trucks);
  }

  PREPARE_CALLBACK(prepareConvoiCutscene, startConvoiCutscene);

  SCRIPT_CALLBACK(Task, startConvoiCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(isFirstConvoi() ? Text::T_CAMP_JP1_3_PRIMARY2_FLAVOR1 : Text::T_CAMP_JP1_3_PRIMARY2_FLAVOR2);
    co_await engine.moveCameraEx(roadStart, 0.7, 6s, Block::yes);
    co_await utils.hideDialogue();
    if (isFirstConvoi()) engine.displaySubtitle(Text::T_CAMP_JP1_3_SECONDARY1_FLAVOR1);
    co_await glimpse(roadStart, 4s);
    co_await utils.endCutscene();
    if (isFirstConvoi()) co_await startIfNewAndWait(missionIds.noEscape);
  }

  // ---- On the road

  SCRIPT_CALLBACK(Task, onEnemyTurnStart) {
    if (!moveConvoi) co_return;
    if (currentPoint <= lastPoint) co_await driveToCurrentPoint();
    if (currentPoint == lastPoint) engine.addOnTurnStartTrigger({PLAYER_ID}, enemyGotAwayEast);
    forgetMines();
    currentPoint += 1;  // also after a step that a mine or a retreat has cut short
  }

  /// One unit after the other. Any move may end in a sighting, on a mine or in the unit's death.
  Task driveToCurrentPoint() {
    double actionPoints = 3;
    for (std::size_t slot = 0; slot < convoiIds.size(); ++slot) {
      if (convoiIds[slot] == NO_UNIT) continue;
      if (!mineWentOff.read() && moveConvoi) {
        co_await engine.moveUnitEx(convoiIds[slot], waypoints[slot][currentPoint - 1], Block::yes);
      }
      if (hitByMine.has(convoiIds[slot])) actionPoints = 0;  // for all behind it as well
      resetActionPoints(convoiIds[slot], actionPoints);
    }
  }

  /// Only the convoy's own units are ever looked up, and new ids are never given twice.
  void forgetMines() {
    if (!mineWentOff.read()) return;
    for (const UnitId unit : convoiIds) {
      if (unit != NO_UNIT) hitByMine.unmark(unit);
    }
    mineWentOff.erase();
  }

  // ---- The convoy notices the player. It has one chance: the first event uses it up, whomever it concerns.

  void noticedTrigger() {
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, onEnemyAttacked);
    engine.addOnUnitSightedTrigger({PLAYER_ID}, Announce::yes, onBeingSeen);
    engine.addOnMineTriggeredTrigger(PLAYER_ID, ANY, oneMineExploded, onMineExploded);
  }

  void closeNoticeGate() {
    engine.removeTrigger(onBeingSeen);
    engine.removeTrigger(onEnemyAttacked);
    engine.removeTrigger(onMineExploded);
  }

  SCRIPT_CALLBACK(void, onBeingSeen, Sighted sighting) {
    closeNoticeGate();
    const Unit enemy = sighting.seeingUnit.getPlayerId() == AI_ID ? sighting.seeingUnit : sighting.seenUnit;
    checkForNotice(enemy.getSquadId());
    checkForRetreat(enemy.getSquadId());
  }

  SCRIPT_CALLBACK(void, onEnemyAttacked, HasAttacked attack) {
    closeNoticeGate();
    const AoeCheck check = Utils::checkForAoe(attack);
    if (check.kind == AoeCheck::Kind::singleAttack) {
      if (attack.defender) checkForRetreat(attack.defender->getSquadId());
    } else if (std::ranges::count(check.unitsHit, enemySquadIds.convoi, &Unit::getSquadId) > 0) {
      checkForRetreat(enemySquadIds.convoi);
    }
  }

  SCRIPT_CALLBACK(void, oneMineExploded, MineContact mine) {
    closeNoticeGate();
    mineWentOff.store(true);
    hitByMine.mark(mine.unitId);
    if (const auto victim = engine.getUnitById(mine.unitId)) checkForRetreat(victim->getSquadId());
  }

  void checkForNotice(SquadId squad) {
    if (squad != enemySquadIds.convoi) return;
    const bool computersTurn = engine.getCurrentTurn() % 2 == 1;
    if (computersTurn) engine.runForPlayer(PLAYER_ID, prepareNoticedCutscene);
  }

  PREPARE_CALLBACK(prepareNoticedCutscene, startNoticedCutscene);

  SCRIPT_CALLBACK(Task, startNoticedCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_3_PRIMARY2_FLAVOR4, 6s});
  }

  /// From here on the computer drives the convoy, to the nearer end of the road.
  void checkForRetreat(SquadId squad) {
    if (squad != enemySquadIds.convoi || !moveConvoi) return;
    const bool turnsBack = currentPoint <= lastPointToTurnBack;
    const OrderId retreat = engine.addOrder(squad, (turnsBack ? westEnd : eastEnd).retreatPoint, 1, AiOrder::MOVE);
    engine.addOnTurnStartTrigger({PLAYER_ID}, turnsBack ? enemyGotAwayWest : enemyGotAwayEast);
    leaveTheRoute();
    engine.disableOrderFlag(retreat, FLAG_HOLD_FIRE);
    engine.disableOrderFlag(retreat, FLAG_STACK_TOGETHER);
  }

  void leaveTheRoute() {
    moveConvoi = false;
    currentPoint = 1;
  }

  // ---- Escape

  SCRIPT_CALLBACK(Task, enemyGotAwayWest) { co_await enemyGotAway(westEnd); }
  SCRIPT_CALLBACK(Task, enemyGotAwayEast) { co_await enemyGotAway(eastEnd); }

  /// Any unit of the computer in the area gets away, but only the convoy's own count as escaped, also those that
  /// ride along aboard a truck.
  Task enemyGotAway(EscapeArea area) {
    for (int column = area.left; column <= area.right; ++column) {
      for (int row = area.bottom; row <= area.top; ++row) {
        const auto unit = engine.getUnitAt({column, row});
        if (!unit || unit->getPlayerId() != AI_ID) continue;
        std::vector<UnitId> leaving{unit->getId()};
        for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
          if (const auto cargo = unit->getLoadedUnitAt(slot)) leaving.push_back(cargo->getId());
        }
        engine.removeUnitEx(unit->getId(), Animate::yes);
        for (const UnitId escaped : leaving) {
          if (std::ranges::count(convoiIds, escaped) == 0) continue;
          unitsEscaped += 1;
          if (!removeFromTable(escaped, Escaped::yes)) continue;
          if (unitsEscaped >= convoiSize) {
            transitionToFail();
          } else {
            co_await convoiIsOver();
          }
          co_return;
        }
      }
    }
  }

  PREPARE_CALLBACK(prepareFailNoEscapeMission, failNoEscapeMission);

  SCRIPT_CALLBACK(Task, failNoEscapeMission) {
    co_await utils.setMissionStatus(missionIds.noEscape, MissionStatus::FAILED);
  }

  // ---- The end of a convoy

  /// Empties the unit's slot, if it has one. True if every slot is empty.
  bool removeFromTable(UnitId unit, Escaped escape) {
    if (const auto slot = std::ranges::find(convoiIds, unit); slot != convoiIds.end()) {
      *slot = NO_UNIT;
      if (escape == Escaped::yes) {
        if (engine.getMissionProgress(missionIds.noEscape) == 0) {
          engine.runForPlayer(PLAYER_ID, prepareFailNoEscapeMission);
        }
        utils.incrementMissionProgress(missionIds.noEscape);
      }
      storeConvoiIds();
    }
    return std::ranges::count(convoiIds, NO_UNIT) == convoiSize;
  }

  SCRIPT_CALLBACK(Task, onEnemyDestroyed, Unit unit) {
    if (unit.getSquadId() != enemySquadIds.convoi) co_return;
    if (removeFromTable(unit.getId(), Escaped::no)) co_await convoiIsOver();
  }

  SCRIPT_CALLBACK(Task, onTruckCaptured, Captured capture) {
    if (capturedTrucks.has(capture.captured.getId())) co_return;
    capturedTrucks.mark(capture.captured.getId());
    noteCapturedTruck(capture.captured.getId());
    utils.incrementMissionProgress(missionIds.captureAllTrucks);
    co_await showCounter(truckCounter);
    if (isDue(truckCounter)) {
      engine.removeTrigger(onTruckCaptured);
      co_await utils.setMissionStatus(missionIds.captureAllTrucks, MissionStatus::ACCOMPLISHED);
    }
    if (removeFromTable(capture.captured.getId(), Escaped::no)) co_await convoiIsOver();
  }

  Task convoiIsOver() {
    if (isFirstConvoi()) {
      engine.runForPlayer(PLAYER_ID, prepareNextConvoiCutscene);
    } else if (!ending.victoryRuledOut() && outpostStands()) {
      // An outpost destroyed by the same attack loses the map, whether its unit-destroyed comes before this unit's
      // or after it.
      co_await startVictoryCutscene();
    }
  }

  SCRIPT_CALLBACK(Task, prepareNextConvoiCutscene) {
    engine.removeTrigger(enemyGotAwayEast);
    engine.removeTrigger(enemyGotAwayWest);
    resetConvoiStats();
    co_await queueScene(startNextConvoiCutscene);
  }

  void resetConvoiStats() {
    leaveTheRoute();
    unitsEscaped = 0;
    noticedTrigger();  // already now: a fight before the second convoy comes leaves it unwary
    for (const UnitId unit : convoiIds) {
      if (unit != NO_UNIT) engine.removeUnitEx(unit, Animate::yes);
    }
  }

  SCRIPT_CALLBACK(Task, startNextConvoiCutscene) {
    co_await utils.startCutscene();
    if (!hasFailed(missionIds.noEscape)) co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_3_PRIMARY2_FLAVOR3, 6s);
    co_await utils.endCutscene();
    armSpawner(spawnSecondConvoi, convoiSpawnTime);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.setMissionStatus(missionIds.raidTheConvois, MissionStatus::ACCOMPLISHED);
    // The failure may still wait in the queue, behind scenes that outlast the victory.
    if (engine.getMissionProgress(missionIds.noEscape) > 0 && isInProgress(missionIds.noEscape)) {
      engine.setMissionStatus(missionIds.noEscape, MissionStatus::FAILED);
    }
    utils.missionCheckerAccomplish(missionIds.noEscape);
    co_await playVictory(Subtitle{Text::T_CAMP_JP1_3_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP1_3_VICTORY_FLAVOR2, 6s});
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override { return {depotDefenseIds}; }
};

}  // namespace

EXPORT_MAP(Map_JP1_3)

}  // namespace campaign
