#include <algorithm>
#include <utility>

#include "library/mission_framework.h"
#include "library/text/JP5.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId breakLine{1}, capDepot{2}, destroyReinforcements{3}, getHarbor{4}, getOutpost{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.breakLine, Rank::primary, Text::T_CAMP_JP5_4_PRIMARY1, 150},
    {missionIds.capDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100},
    {missionIds.destroyReinforcements, Rank::primary, Text::T_CAMP_JP5_4_PRIMARY3, 125},
    {missionIds.getHarbor, Rank::secondary, Text::T_MISSION_CAP_DESTROY_HARBOR, 75},
    {missionIds.getOutpost, Rank::secondary, Text::T_MISSION_CAP_DESTROY_OUTPOST, 50},
};

// Kills are counted by ranges of these ids: `lineAt1` to `lineTank`, and `depot` to `enemyReinforcements`.
constexpr struct {
  SquadId outpost{1}, harbor{2}, harborMg{3};
  SquadId lineAt1{4}, lineAt2{5}, lineAt3{6}, lineAt4{7}, lineMg1{8}, lineMg2{9};
  SquadId lineInf1{10}, lineInf2{11}, lineInf3{12}, lineTank{13};
  SquadId depot{14}, depotAt{15}, depotMg{16}, enemyReinforcements{17};
} enemySquadIds;

constexpr struct { UnitId depot{6}, outpost{1}, harbor{2}; } buildingIds;

constexpr Tile depotTile{18, 21};
constexpr Tile outpostTile{9, 10};
constexpr Tile harborTile{16, 3};
constexpr Tile lineCenter{13, 14};

constexpr OrderRow startOrders[]{
    {enemySquadIds.outpost, buildingIds.outpost, 3, AiOrder::DEFEND},
    {enemySquadIds.outpost, outpostTile, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, buildingIds.harbor, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, harborTile, 3, AiOrder::DEFEND},
    {enemySquadIds.harborMg, Tile{16, 7}, 3, AiOrder::DEFEND},
    {enemySquadIds.lineAt1, Tile{10, 16}, 4, AiOrder::DEFEND},
    {enemySquadIds.lineAt2, Tile{12, 16}, 4, AiOrder::DEFEND},
    {enemySquadIds.lineAt3, Tile{12, 13}, 4, AiOrder::DEFEND},
    {enemySquadIds.lineAt4, Tile{15, 14}, 4, AiOrder::DEFEND},
    {enemySquadIds.lineMg1, Tile{11, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.lineMg2, Tile{16, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.lineInf1, Tile{9, 16}, 2, AiOrder::DEFEND},
    {enemySquadIds.lineInf2, Tile{11, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.lineInf3, Tile{13, 13}, 2, AiOrder::DEFEND},
    {enemySquadIds.lineTank, Tile{13, 15}, 3, AiOrder::DEFEND},
    {enemySquadIds.depot, buildingIds.depot, 3, AiOrder::DEFEND},
    {enemySquadIds.depot, depotTile, 3, AiOrder::DEFEND},
    {enemySquadIds.depotAt, Tile{17, 20}, 4, AiOrder::DEFEND},
    {enemySquadIds.depotMg, Tile{17, 22}, 3, AiOrder::DEFEND},
};

constexpr Tile nearFortificationsTiles[]{{8, 10}, {7, 11}, {7, 12}, {6, 13}, {8, 9},  {9, 9},  {10, 9}, {11, 9},
                                         {12, 9}, {13, 9}, {14, 9}, {15, 9}, {16, 9}, {17, 9}, {18, 9}};
constexpr Tile nearDepotTiles[]{{18, 14}, {17, 15}, {17, 16}, {16, 17}, {16, 18}, {19, 14},
                                {20, 14}, {21, 14}, {22, 14}, {23, 14}, {24, 14}, {15, 19},
                                {15, 20}, {15, 21}, {15, 22}, {15, 23}, {15, 24}};

constexpr ShortSpawnRow enemyReinforcements[]{
    {Units::US_INFANTRY_MG, {19, 24}}, {Units::US_TANK_MEDIUM, {20, 25}}, {Units::US_INFANTRY_MG, {21, 25}},
    {Units::US_TANK_LIGHT, {19, 25}},  {Units::US_INFANTRY_AT, {20, 24}},
};

// The tanks come first and swim by themselves; each of the others gets a landing craft.
constexpr int numberOfAmphiTanks = 3;
constexpr ShortSpawnRow playerReinforcements[]{
    {Units::JP_TANK_AMPHIBIOUS, {2, 22}}, {Units::JP_TANK_AMPHIBIOUS, {2, 24}}, {Units::JP_TANK_AMPHIBIOUS, {1, 23}},
    {Units::JP_INFANTRY_MG, {1, 21}},     {Units::JP_INFANTRY_MG, {2, 23}},     {Units::JP_INFANTRY_ENGINEER, {1, 24}},
};

constexpr int lineDefsToDestroy = 12;
constexpr int enemiesToDestroy = 12;
constexpr Counter lineCounter{missionIds.breakLine, lineDefsToDestroy, Text::T_CAMP_JP5_4_PRIMARY1_COUNTER};
constexpr Counter reinforcementCounter{missionIds.destroyReinforcements, enemiesToDestroy,
                                       Text::T_CAMP_JP5_4_PRIMARY3_COUNTER};

/// Break a defensive line and capture the depot behind it. Both sides are reinforced on the way.
class Map_JP5_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedUnitMarks countedCleared{*this, "countedCleared"};
  // A game saved before `losses` heard of crews lost in a cleared bunker or nest kept the bunkers here, once for
  // each counted unit inside.
  OldHolderIds oldLineCrews{*this, "lineCrewIds"};
  OldHolderIds oldDepotCrews{*this, "depotCrewIds"};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER, buildingIds.depot}, onDepotCaptured);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER, buildingIds.depot}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER, buildingIds.depot}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    addCaptureOrDestroyGoal(Units::US_HEADQUARTER, buildingIds.outpost, onOutpostGotten);
    addCaptureOrDestroyGoal(Units::US_HARBOR, ANY, onHarborGotten);
    addTileLine(nearFortificationsTiles, Stop::yes, startNearFortificationsCutscene);
    utils.addOnEnterAreaTrigger(harborTile, 3, {PLAYER_ID}, Stop::yes, startNearFortificationsCutscene);
    addTileLine(nearDepotTiles, Stop::yes, startEnemyReinforcementsCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID}, onEnemyCleared);
  }

  // Units lost aboard a holder or in a cleared bunker or nest count, and end the player's game, as destroyed ones do.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}, {{AI_ID}, onEnemyLost}}; }

  std::vector<UnitId> oldCrewHolders() override { return OldHolderIds::readAll(oldLineCrews, oldDepotCrews); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_4_INTRO_FLAVOR1, 5s);
    co_await sayAndMark(Text::T_CAMP_JP5_4_INTRO_FLAVOR2, depotTile, 7s, 2s);
    co_await utils.antiRush();
    co_await sayAndMark(Text::T_CAMP_JP5_4_INTRO_FLAVOR3, outpostTile, 6s, 2s);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {3, 6}, 6s);
    co_await utils.antiRush();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.capDepot, missionIds.getOutpost});
  }

  // ---- The buildings

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    engine.removeTrigger(onDepotCaptured);
    engine.removeTrigger(transitionToFail);  // taken back by the enemy and then destroyed, it was still captured
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onHarborGotten) {
    engine.removeTrigger(onHarborGotten);
    co_await utils.setMissionStatus(missionIds.getHarbor, MissionStatus::ACCOMPLISHED);
  }

  SCRIPT_CALLBACK(Task, onOutpostGotten) {
    engine.removeTrigger(onOutpostGotten);
    co_await utils.setMissionStatus(missionIds.getOutpost, MissionStatus::ACCOMPLISHED);
  }

  // ---- In front of the line

  bool fortificationsShown = false;

  /// An entry in the quarter second before the trigger goes comes here too, and finds the scene begun. No save comes
  /// while a run waits, so the flag needs none.
  SCRIPT_CALLBACK(Task, startNearFortificationsCutscene, EnterTile entry) {
    co_await engine.wait(0.25s);
    engine.removeTrigger(startNearFortificationsCutscene);
    if (std::exchange(fortificationsShown, true)) co_return;

    co_await utils.startCutscene();
    co_await sayWhileMoving(Text::T_CAMP_JP5_4_PRIMARY1_FLAVOR1, lineCenter, 4s);
    engine.revealFogOfWar(lineCenter, 3, Reveal::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_4_PRIMARY1_FLAVOR2, 6s);
    engine.revealFogOfWar(lineCenter, 3, Reveal::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_4_PRIMARY1_FLAVOR3, 5s);
    const bool harborStands = isNew(missionIds.getHarbor);
    if (harborStands) {
      co_await sayAndMark(Text::T_CAMP_JP5_4_PRIMARY1_FLAVOR4, harborTile, 6s, 2s);
      co_await utils.antiRush();
    }
    co_await engine.moveCameraEx(entry.tile, 0.7, 5s, Block::yes);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.breakLine, MissionStatus::IN_PROGRESS);
    if (harborStands) engine.setMissionStatus(missionIds.getHarbor, MissionStatus::IN_PROGRESS);
    const int delay = harborStands ? 3 : 1;
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = engine.getCurrentRound() + delay},
                                 prepareAlliesCutscene);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    // A line that was wiped out from afar has no kill left to complete the mission.
    if (isDue(lineCounter)) engine.runForPlayer(PLAYER_ID, prepareLineProgress);
  }

  // ---- The player's reinforcements

  SCRIPT_CALLBACK(Task, prepareAlliesCutscene) {
    engine.removeTrigger(prepareAlliesCutscene);
    co_await queueScene(startAlliesCutscene);
  }

  SCRIPT_CALLBACK(Task, startAlliesCutscene) {
    co_await utils.startCutscene();
    spawnPlayerReinforcements();
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS);
    co_await engine.moveCameraEx({2, 23}, 0.7, 6s, Block::yes);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_4_PRIMARY1_FLAVOR5, 5s);
    co_await utils.endCutscene();
  }

  void spawnPlayerReinforcements() {
    const std::span rows{playerReinforcements};
    spawnAll(PLAYER_ID, PLAYER_SQUAD, rows.first(numberOfAmphiTanks));
    for (const ShortSpawnRow& troops : rows.subspan(numberOfAmphiTanks)) {
      engine.spawnUnitWithTransporter(PLAYER_ID, Units::JP_SHIP_LCT, troops.templateId, troops.tile, PLAYER_SQUAD);
    }
  }

  // ---- The enemy's reinforcements, which come in the player's turn

  SCRIPT_CALLBACK(Task, startEnemyReinforcementsCutscene) {
    engine.removeTrigger(startEnemyReinforcementsCutscene);
    spawnAll(AI_ID, enemySquadIds.enemyReinforcements, enemyReinforcements);
    orders.strikeAndHold(enemySquadIds.enemyReinforcements, Tile{18, 20}, 4, {FLAG_SEARCH_AREA_AFTER_ATTACK});

    co_await utils.startCutscene();
    const Tile returnTile = cameraTile();
    const Tile arrival = enemyReinforcements[0].tile;
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS_ENEMY);
    co_await utils.revealArea(arrival, 6s, 1, Block::yes);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_CAMP_JP5_4_PRIMARY4_FLAVOR1);  // numbered 4, though this is the third goal
    co_await utils.hideMarkerAndMoveBack(returnTile, 6s, 1, arrival, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.destroyReinforcements, MissionStatus::IN_PROGRESS);
  }

  // ---- Counting kills

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit enemy) {
    if (!countedCleared.has(enemy.getId())) countEnemy(enemy);
  }

  /// Aboard a holder, or the crew of a cleared bunker or nest.
  SCRIPT_CALLBACK(void, onEnemyLost, Unit enemy) { countEnemy(enemy); }

  /// A cleared bunker or nest has no owner afterwards: the clearing is its loss, once, though the enemy may man it
  /// again. Its crew comes from `losses`.
  SCRIPT_CALLBACK(void, onEnemyCleared, BunkerCleared clearance) {
    if (countedCleared.markFirstTime(clearance.bunker.getId())) countEnemy(clearance.bunker);
  }

  void countEnemy(Unit enemy) {
    const SquadId squadId = enemy.getSquadId();
    if (enemySquadIds.lineAt1 <= squadId && squadId <= enemySquadIds.lineTank) {
      countKill(missionIds.breakLine, prepareLineProgress);
    } else if (enemySquadIds.depot <= squadId && squadId <= enemySquadIds.enemyReinforcements) {
      countKill(missionIds.destroyReinforcements, prepareReinforcementProgress);
    }
  }

  /// Every kill counts, but only a running mission shows it.
  void countKill(MissionId mission, PlainCallback prepare) {
    utils.incrementMissionProgress(mission);
    if (isInProgress(mission)) engine.runForPlayer(PLAYER_ID, prepare);
  }

  PREPARE_CALLBACK(prepareLineProgress, showLineProgress);
  PREPARE_CALLBACK(prepareReinforcementProgress, showReinforcementProgress);

  SCRIPT_CALLBACK(Task, showLineProgress) { co_await showProgress(lineCounter); }
  SCRIPT_CALLBACK(Task, showReinforcementProgress) { co_await showProgress(reinforcementCounter); }

  Task showProgress(Counter counter) {
    co_await showCounter(counter);
    if (!isDue(counter)) co_return;
    engine.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    if (allAccomplished({missionIds.breakLine, missionIds.capDepot, missionIds.destroyReinforcements})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP5_4_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP5_4_VICTORY_FLAVOR2, 5s},
                         Subtitle{Text::T_CAMP_JP5_4_VICTORY_FLAVOR3, 5s});
  }

  // ---- Defeat

  /// A captured building keeps the player in the game.
  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);
};

}  // namespace

EXPORT_MAP(Map_JP5_4)

}  // namespace campaign
