/*
 * Runs a mission in which the player lands by boat, captures a depot and then holds it against
 * four timed convoys, with supply crates and bridge mines as side goals. Capturing the depot is
 * the turning point: onDepotCaptured stores the round and adds the triggers for convoy arrivals
 * and losses. From then on checkForConvoy compares each player turn with that stored round and
 * spawns the convoys in order. The first convoy also closes the bridge goal. Destroying the fourth
 * convoy squad leads to victory, while the destruction of the headquarter leads to defeat. Saved
 * flags and marks keep bridges and crates from counting twice.
 */
#include <algorithm>
#include <string>

#include "library/mission_framework.h"
#include "library/text/US5.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId captureDepot{1}, defDepot{2}, destroyConvoys{3}, captureCrates{4}, prepareBridges{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.captureDepot, Rank::primary, Text::T_CAMP_US5_3_PRIMARY1, 125},
    {missionIds.defDepot, Rank::primary, Text::T_CAMP_US5_3_PRIMARY2, 50},
    {missionIds.destroyConvoys, Rank::primary, Text::T_CAMP_US5_3_PRIMARY3, 150},
    {missionIds.captureCrates, Rank::secondary, Text::T_CAMP_US5_3_SECONDARY1, 50},
    {missionIds.prepareBridges, Rank::secondary, Text::T_CAMP_US5_3_SECONDARY2, 100},
};

// The convoy ids must stay consecutive and free of other squads, because onConvoyDestroyed tests
// for the range from convoy1 to convoy4, 8 to 11. The valley guards, with 12, fall just outside
// it.
constexpr struct {
  SquadId depot{1}, crates{2}, forestCross{3}, centerCross{4}, southStreet{5}, northStreet{6}, northStreetMgNest{7};
  SquadId convoy1{8}, convoy2{9}, convoy3{10}, convoy4{11}, valley{12};
} enemySquadIds;

constexpr UnitId depotId{0};
constexpr UnitId crateWId{1};
constexpr UnitId crateEId{2};

constexpr Tile depotTile{7, 21};
constexpr Tile crateTiles[]{{5, 2}, {6, 3}};
constexpr Tile convoyRallyTile{7, 22};
constexpr Tile firstConvoyView{15, 1};
constexpr Tile westBridgeTile{16, 13};
constexpr Tile eastBridgeTile{21, 13};
// This bridge covers two tiles, and a mine on either one is enough.
constexpr Tile southBridgeTiles[]{{20, 6}, {20, 7}};

// None of the guards calls for support.
constexpr OrderRow startOrders[]{
    {enemySquadIds.depot, depotId, 2, AiOrder::DEFEND},
    {enemySquadIds.depot, depotTile, 2, AiOrder::DEFEND},
    {enemySquadIds.crates, crateWId, 3, AiOrder::DEFEND},
    {enemySquadIds.crates, crateEId, 3, AiOrder::DEFEND},
    {enemySquadIds.crates, Tile{5, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.forestCross, Tile{13, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.centerCross, Tile{20, 11}, 3, AiOrder::DEFEND},
    {enemySquadIds.southStreet, Tile{15, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.northStreet, Tile{24, 19}, 2, AiOrder::DEFEND},
    {enemySquadIds.northStreetMgNest, Tile{23, 20}, 3, AiOrder::DEFEND},
    {enemySquadIds.valley, Tile{11, 20}, 2, AiOrder::DEFEND},
};

// The six rows fill column 1 from row 12 to row 17 without sharing a tile. onGameStart lands them
// in the order of their numbers, from row 14 outward: 14, 15, 13, 16, 12, 17.
constexpr SpawnRow playerStartUnits1{PLAYER_ID, Units::US_INFANTRY_MG_ELITE, {1, 14}, NO_SQUAD};
constexpr SpawnRow playerStartUnits2{PLAYER_ID, Units::US_INFANTRY_AT_ELITE, {1, 15}, NO_SQUAD};
constexpr SpawnRow playerStartUnits3{PLAYER_ID, Units::US_INFANTRY_MG_ELITE, {1, 13}, NO_SQUAD};
constexpr SpawnRow playerStartUnits4{PLAYER_ID, Units::US_INFANTRY_AT_ELITE, {1, 16}, NO_SQUAD};
constexpr SpawnRow playerStartUnits5{PLAYER_ID, Units::US_INFANTRY_MG_ELITE, {1, 12}, NO_SQUAD};
constexpr SpawnRow playerStartUnits6{PLAYER_ID, Units::US_INFANTRY_MG_ELITE, {1, 17}, NO_SQUAD};

constexpr SpawnRow depotReinforcements[]{
    {PLAYER_ID, Units::US_INFANTRY_ENGINEER, depotTile, PLAYER_SQUAD},
    {PLAYER_ID, Units::US_SUPPLYTRUCK, depotTile, PLAYER_SQUAD},
    {PLAYER_ID, Units::US_TANK_MEDIUM, depotTile, PLAYER_SQUAD},
};

// Convoys 1 and 4 appear on the same three tiles around {16, 1}, convoys 2 and 3 around {26, 21}.
// Within one table no tile is used twice.
constexpr ShortSpawnRow convoy1Units[]{
    {Units::JP_INFANTRY_MG, {16, 1}},
    {Units::JP_TANK_MEDIUM, {16, 0}},
    {Units::JP_INFANTRY_MG, {15, 1}},
};
constexpr ShortSpawnRow convoy2Units[]{
    {Units::JP_INFANTRY_MG, {25, 21}},
    {Units::JP_TANK_LIGHT, {26, 22}},
    {Units::JP_TANK_LIGHT, {26, 21}},
};
constexpr ShortSpawnRow convoy3Units[]{
    {Units::JP_INFANTRY_AT, {26, 20}}, {Units::JP_TANK_MEDIUM, {25, 21}}, {Units::JP_INFANTRY_MG, {26, 22}},
    {Units::JP_INFANTRY_MG, {26, 21}}, {Units::JP_INFANTRY_AT, {25, 22}},
};
constexpr ShortSpawnRow convoy4Units[]{
    {Units::JP_INFANTRY_MG, {16, 1}},
    {Units::JP_TANK_MEDIUM, {16, 0}},
    {Units::JP_TANK_LIGHT, {15, 1}},
};

// In rounds after the capture of the depot.
constexpr int timeToFirstConvoy = 10;
// Counted from the capture, not from the convoy before: the second comes 2 rounds after the first,
// the third 3 rounds after the second.
constexpr int timeToSecondConvoy = 12;
constexpr int timeToThirdConvoy = 15;
constexpr int timeToFourthConvoy = 17;

constexpr int convoysToDestroy = 4;
constexpr int cratesToCapture = 2;
// One for each bridge, not for each tile: the south bridge has two tiles but adds only 1.
constexpr int minesToSetUp = 3;
constexpr Counter convoyKills{missionIds.destroyConvoys, convoysToDestroy, Text::T_CAMP_US5_3_PRIMARY3_COUNTER};
constexpr Counter crateCounter{missionIds.captureCrates, cratesToCapture, Text::T_CAMP_US5_3_SECONDARY1_COUNTER};
constexpr Counter mineCounter{missionIds.prepareBridges, minesToSetUp, Text::T_CAMP_US5_3_SECONDARY2_COUNTER};

/// Land by rubber boat, capture the depot whole, and hold it against four convoys.
class Map_US5_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Stays -1 until onDepotCaptured sets it. checkForConvoy subtracts it from the current round, so
  // that trigger must not be added before the depot is taken.
  SavedVariable<int> convoyStartTimer{*this, "convoyStartTimer", -1};  ///< The round of the capture.
  // Doubles as the index of the next convoy: checkForConvoy wants 0 before it sends the first and
  // 3 before it sends the fourth.
  SavedVariable<int> convoyCounter{*this, "convoyCounter", 0};         ///< The convoys that have come.
  SavedVariable<bool> mineOnSouthBridge{*this, "mineOnSouthBridge", false};
  // A bridge mined again, after its mine went off, has counted already.
  SavedVariable<bool> mineOnWestBridge{*this, "mineOnWestBridge", false};
  SavedVariable<bool> mineOnEastBridge{*this, "mineOnEastBridge", false};
  // A crate taken back by the enemy and captured again has counted already.
  SavedUnitMarks countedCrates{*this, "countedCrate"};

  // ---- Start

  void onGameStart() override {
    // The missions come first, since the callbacks and orders set up after them work on their ids,
    // and the intro is scheduled last, when units and gold are in place.
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    for (const SpawnRow& elite : {playerStartUnits1, playerStartUnits2, playerStartUnits3, playerStartUnits4,
                                  playerStartUnits5, playerStartUnits6}) {
      utils.spawnUnitInTransporter(elite, Units::US_RUBBERBOAT);
    }
    engine.gainGold(PLAYER_ID, 750);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    // ANY makes the loss of the headquarter a defeat whoever owns it, so it must survive the
    // player's own assault as well as the convoys.
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_HEADQUARTER}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onDepotCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onSupplyCratesCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, onSupplyCratesDestroyed);
    engine.addOnUnitCreatedTrigger(PLAYER_ID, Units::MINE_LAND, onMineSetUp);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_3_INTRO_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_3_INTRO_FLAVOR2, 5s);

    engine.displaySubtitle(Text::T_CAMP_US5_3_INTRO_FLAVOR3);
    co_await utils.antiRush();
    co_await engine.moveCameraEx(depotTile, 0.7, 3s, Block::yes);
    co_await utils.antiRush();
    co_await utils.markUnit(depotTile, 1, 3s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US5_3_INTRO_FLAVOR4, 4s);
    co_await engine.moveCameraEx({5, 3}, 0.7, 6s, Block::yes);
    // The crates are revealed and marked one by one, but removeAllMarkers clears both markers at
    // once. The reveal is then taken back with the same tiles and radius.
    for (const Tile crate : crateTiles) engine.revealFogOfWar(crate, 1, Reveal::yes);
    for (const Tile crate : crateTiles) engine.showMarkerAt(crate);
    co_await engine.wait(3s);
    engine.removeAllMarkers();
    for (const Tile crate : crateTiles) engine.revealFogOfWar(crate, 1, Reveal::no);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await engine.moveCameraEx({1, 14}, 0.7, 4s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // The other three missions start later: destroyConvoys and prepareBridges with the capture of
    // the depot, defDepot after the first convoy's cutscene.
    startTheMission({missionIds.captureDepot, missionIds.captureCrates});
  }

  // ---- The depot

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    // Removed before the first co_await: a second capture would pay the gold and reinforcements
    // again and reset the convoy clock.
    engine.removeTrigger(onDepotCaptured);
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    spawnAll(depotReinforcements);
    engine.gainGold(PLAYER_ID, 500);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_3_PRIMARY1_FLAVOR1, 6s);
    co_await sayWhileMoving(Text::T_CAMP_US5_3_PRIMARY1_FLAVOR2, {20, 11}, 6s, 0.5);
    co_await engine.moveCameraEx({20, 11}, 0.7, 2s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_3_PRIMARY1_FLAVOR3, 6s);
    co_await sayWhileMoving(Text::T_CAMP_US5_3_PRIMARY1_FLAVOR4, depotTile, 6s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.destroyConvoys, MissionStatus::IN_PROGRESS);
    // Mines are watched from the start of the game, so this mission may have moved on already,
    // unlike destroyConvoys, whose trigger is added only below.
    startIfNew(missionIds.prepareBridges);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    engine.addOnTurnStartTrigger({PLAYER_ID}, checkForConvoy);
    engine.addOnSquadDestroyedTrigger(ANY, onConvoyDestroyed);
    // No co_await lies between adding the turn trigger and this line, so checkForConvoy does not
    // run while the value is still -1.
    convoyStartTimer = engine.getCurrentRound();
  }

  // ---- The convoys, which come at the start of the player's turn

  SCRIPT_CALLBACK(void, checkForConvoy, Turn turn) {
    engine.print(std::to_string(turn.round));
    for (const int time : {timeToFirstConvoy, timeToSecondConvoy, timeToThirdConvoy, timeToFourthConvoy}) {
      engine.print(std::to_string(convoyStartTimer + time));
    }

    // Both conditions must hold: the exact round, and all earlier convoys sent. With the depot
    // captured in round 5, the convoys come in rounds 15, 17, 20 and 22.
    const int sinceCapture = turn.round - convoyStartTimer;
    if (sinceCapture == timeToFirstConvoy && convoyCounter == 0) {
      spawnConvoy(enemySquadIds.convoy1, convoy1Units);
      // This handler returns void and cannot await, so the cutscene is handed over to run as a
      // Task of its own.
      engine.runForPlayer(PLAYER_ID, startFirstConvoySpawnedCutscene);
    } else if (sinceCapture == timeToSecondConvoy && convoyCounter == 1) {
      spawnConvoy(enemySquadIds.convoy2, convoy2Units);
    } else if (sinceCapture == timeToThirdConvoy && convoyCounter == 2) {
      spawnConvoy(enemySquadIds.convoy3, convoy3Units);
    } else if (sinceCapture == timeToFourthConvoy && convoyCounter == 3) {
      engine.removeTrigger(checkForConvoy);
      spawnConvoy(enemySquadIds.convoy4, convoy4Units);
    }
  }

  // Units are spawned before the orders, which address them by squad id. The squad first moves
  // with its fire held to the rally tile {7, 22}, next to the depot at {7, 21}, then strikes the
  // depot and holds that tile.
  void spawnConvoy(SquadId squad, ShortSpawnTable convoy) {
    convoyCounter += 1;
    spawnAll(AI_ID, squad, convoy);
    orders.give({squad, convoyRallyTile, 2, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    orders.strike(squad, depotId, 2, noFlags);
    orders.holdTile(squad, convoyRallyTile, 3);
  }

  SCRIPT_CALLBACK(Task, startFirstConvoySpawnedCutscene) {
    // The first convoy is the deadline for the bridges. The trigger goes before anything is
    // awaited, so a mine laid during the cutscene no longer counts, and the check below keeps an
    // accomplished mission from being turned into a failed one.
    engine.removeTrigger(onMineSetUp);
    if (!isAccomplished(missionIds.prepareBridges)) {
      co_await utils.setMissionStatus(missionIds.prepareBridges, MissionStatus::FAILED);
    }

    co_await utils.startCutscene();
    // The camera moves for 3s without blocking, and the two waits of 1.5s add up to the same time,
    // so the fog lifts as it arrives. The subtitle appears halfway.
    co_await engine.moveCameraEx(firstConvoyView, 0.7, 3s, Block::no);
    co_await engine.wait(1.5s);
    engine.displaySubtitle(Text::T_CAMP_US5_3_PRIMARY3_FLAVOR1);
    co_await engine.wait(1.5s);
    engine.revealFogOfWar(firstConvoyView, 1, Reveal::yes);
    co_await engine.wait(2s);
    engine.revealFogOfWar(firstConvoyView, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await engine.moveCameraEx({9, 20}, 0.7, 3s, Block::yes);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.defDepot, MissionStatus::IN_PROGRESS);
  }

  // Fires for any squad on the map, guards included, and keeps only the convoys: squad 10 counts,
  // squad 12 does not. A convoy counts once its whole squad is gone, not per unit.
  SCRIPT_CALLBACK(void, onConvoyDestroyed, SquadId squad) {
    if (enemySquadIds.convoy1 <= squad && squad <= enemySquadIds.convoy4) {
      count(convoyKills, prepareConvoyMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareConvoyMissionProgress, showConvoyMissionProgress);

  SCRIPT_CALLBACK(Task, showConvoyMissionProgress) {
    // The counter is shown for the last convoy too, before the mission is accomplished; the crate
    // and bridge goals skip it on their final step.
    co_await showCounter(convoyKills);
    if (!isDue(convoyKills)) co_return;
    co_await utils.setMissionStatus(missionIds.destroyConvoys, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }

  // ---- The supply crates

  /// Each crate counts once.
  SCRIPT_CALLBACK(Task, onSupplyCratesCaptured, Captured capture) {
    const UnitId crate = capture.captured.getId();
    if (countedCrates.has(crate)) co_return;
    // Marked ahead of any co_await, so capturing this crate again is ignored. Crate 1 captured,
    // lost and retaken leaves the progress at 1; crate 2 brings it to 2.
    countedCrates.mark(crate);
    utils.incrementMissionProgress(missionIds.captureCrates);
    if (isDue(crateCounter)) {
      co_await endCrateMission(MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(crateCounter);
    }
  }

  // Both crates are needed, so the loss of a single enemy crate already fails the goal.
  SCRIPT_CALLBACK(Task, onSupplyCratesDestroyed) { co_await endCrateMission(MissionStatus::FAILED); }

  Task endCrateMission(MissionStatus status) {
    // Both triggers go before the status is set, so whichever outcome comes first is final.
    engine.removeTrigger(onSupplyCratesCaptured);
    engine.removeTrigger(onSupplyCratesDestroyed);
    co_await utils.setMissionStatus(missionIds.captureCrates, status);
  }

  // ---- The bridges

  /// Only the south bridge, which is two tiles long, is kept from counting twice. Any mine shows the counter.
  SCRIPT_CALLBACK(Task, onMineSetUp, Unit mine) {
    // Each of the three bridges has its own flag. Mines on {20, 6} and {20, 7} make 1, one on {16,
    // 13} makes 2 and one on {21, 13} makes 3. A mine elsewhere leaves the progress as it was.
    const Tile tile = mine.getTile();
    if (tile == westBridgeTile) {
      countBridge(mineOnWestBridge);
    } else if (tile == eastBridgeTile) {
      countBridge(mineOnEastBridge);
    } else if (std::ranges::count(southBridgeTiles, tile) > 0) {
      countBridge(mineOnSouthBridge);
    }

    if (isDue(mineCounter)) {
      engine.removeTrigger(onMineSetUp);
      co_await utils.setMissionStatus(missionIds.prepareBridges, MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(mineCounter);
    }
  }

  // Takes the saved variable by reference, so the flag set here is the member itself; a copy would
  // let the same bridge count again.
  void countBridge(SavedVariable<bool>& mined) {
    if (mined) return;
    utils.incrementMissionProgress(missionIds.prepareBridges);
    mined = true;
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US5_3_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US5_3_VICTORY_FLAVOR2, 4s});
  }

  // No event accomplishes defDepot, as holding the depot is only proven once the mission is won;
  // it is settled here instead.
  void settleOpenGoals() override { engine.setMissionStatus(missionIds.defDepot, MissionStatus::ACCOMPLISHED); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);
};

}  // namespace

EXPORT_MAP(Map_US5_3)

}  // namespace campaign
