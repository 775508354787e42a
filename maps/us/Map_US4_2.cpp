/*
 * Runs a scenario in two phases: a supply truck is escorted to a target tile, then the headquarter
 * that appears there is held. Triggers queue scenes, and the scenes move the mission statuses on,
 * which decide what later triggers do. The hold turns on the progress of protectOutpost: the
 * player's turn start raises it, a popup scene turns it into the rounds left or the victory, and
 * the AI's turn start picks a wave by it. The village and its watchtower are a side branch with
 * several ways in. Losing the truck before it arrives, or the headquarter, means defeat.
 */
#include "library/text/US4.h"
#include "maps/us/US4Map.h"

namespace campaign {
namespace {

// Id 5 is not used. Each row of missions carries its own id, so the numbers need not run without a
// gap.
constexpr struct {
  MissionId scoutArea{1}, protectTruck{2}, buildOutpost{3}, protectOutpost{4}, scoutVillage{6}, destroyWatchtower{7};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.scoutArea, Rank::primary, Text::T_CAMP_US4_2_PRIMARY1, 50},
    {missionIds.protectTruck, Rank::primary, Text::T_CAMP_US4_2_PRIMARY2, 50},
    {missionIds.buildOutpost, Rank::primary, Text::T_CAMP_US4_2_PRIMARY3, 50},
    {missionIds.protectOutpost, Rank::primary, Text::T_CAMP_US4_2_PRIMARY4, 100},
    {missionIds.scoutVillage, Rank::secondary, Text::T_CAMP_US4_2_SECONDARY1, 50},
    {missionIds.destroyWatchtower, Rank::secondary, Text::T_CAMP_US4_2_SECONDARY3, 100},
};

// Squads 1 to 15 and the snipers, 21 and 22, have rows in startOrders. Squads 16 to 20 have none,
// because their units do not exist at the start; spawnWave gives them their orders.
constexpr struct {
  SquadId bridgeDefender1{1}, bridgeDefender2{2}, southernDefender{3}, southernMotar{4};
  SquadId northernDefender1{5}, northernDefender2{6};
  SquadId villageDefender1{7}, villageDefender2{8}, villageTank{9}, villageDefender3{10}, villageDefender4{11};
  SquadId villageDefender5{12}, villageDefender6{13}, villageDefender7{14}, villageDefender8{15};
  SquadId wave1{16}, wave2{17}, wave3{18}, wave4{19}, wave5{20};
  SquadId sniperNearOutpost{21}, sniperRoadWest{22};
} enemySquadIds;

constexpr auto camoflagedUnits = unitIds(1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21);

constexpr Tile headquarter{11, 9};
// The medium tank of the intro also starts here, and waves 2, 4 and 5 each bring in one unit on
// this tile.
constexpr Tile truckStart{23, 11};
// One column away from the headquarter tile {11, 9}, so the building is spawned beside the truck
// and not on top of it.
constexpr Tile truckTarget{12, 9};
constexpr Tile watchtower{4, 17};
constexpr Tile waveGoal{8, 10};  // west of the headquarter, not on it

constexpr OrderRow startOrders[]{
    {enemySquadIds.bridgeDefender1, Tile{19, 7}, 1, AiOrder::DEFEND},
    {enemySquadIds.bridgeDefender2, Tile{16, 10}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernDefender, Tile{10, 1}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernMotar, Tile{8, 1}, 1, AiOrder::DEFEND},
    {enemySquadIds.northernDefender1, Tile{9, 22}, 1, AiOrder::DEFEND},
    {enemySquadIds.northernDefender2, Tile{4, 23}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender1, Tile{4, 19}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender2, Tile{5, 16}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageTank, Tile{4, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.villageDefender3, Tile{5, 12}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender4, Tile{2, 11}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender5, Tile{7, 11}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender6, Tile{5, 8}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender7, Tile{7, 4}, 1, AiOrder::DEFEND},
    {enemySquadIds.villageDefender8, Tile{9, 17}, 1, AiOrder::DEFEND},
    {enemySquadIds.sniperNearOutpost, Tile{11, 13}, 4, AiOrder::DEFEND},
    {enemySquadIds.sniperRoadWest, Tile{8, 8}, 4, AiOrder::DEFEND},
};

// Rounds are counted from 1 at the start of the player's turns. When the count is 9,
// roundsLeftPopup goes for victory instead of showing a number.
constexpr int roundsToHold = 9;
// The progress at which the first wave comes. With 2, the five waves come at progress 2, 3, 4, 5
// and 6, which leaves 7 and 8 without a new wave before the victory at 9.
constexpr int firstWaveRound = 2;  // of the hold

// All rows of a table name the same squad, so the units of a wave share their orders although they
// enter at tiles far apart.
constexpr SpawnRow wave1[]{
    {AI_ID, Units::JP_TANK_LIGHT, {10, 23}, enemySquadIds.wave1},
    {AI_ID, Units::JP_PLANE_LIGHT, {23, 1}, enemySquadIds.wave1},
    {AI_ID, Units::JP_INFANTRY_MORTAR, {12, 1}, enemySquadIds.wave1},
    {AI_ID, Units::JP_INFANTRY_MG, {1, 12}, enemySquadIds.wave1},
    {AI_ID, Units::JP_INFANTRY_AT, {3, 23}, enemySquadIds.wave1},
};
constexpr SpawnRow wave2[]{
    {AI_ID, Units::JP_TANK_MEDIUM, {10, 23}, enemySquadIds.wave2},
    {AI_ID, Units::JP_TANK_LIGHT, {23, 11}, enemySquadIds.wave2},
    {AI_ID, Units::JP_INFANTRY_MG, {12, 1}, enemySquadIds.wave2},
    {AI_ID, Units::JP_INFANTRY_AT, {1, 12}, enemySquadIds.wave2},
    {AI_ID, Units::JP_INFANTRY_MG, {3, 23}, enemySquadIds.wave2},
};
// In all the waves, planes enter at {23, 1}, which no ground unit uses.
constexpr SpawnRow wave3[]{
    {AI_ID, Units::JP_INFANTRY_MG, {10, 23}, enemySquadIds.wave3},
    {AI_ID, Units::JP_PLANE_BOMBER, {23, 1}, enemySquadIds.wave3},
    {AI_ID, Units::JP_TANK_MEDIUM, {12, 1}, enemySquadIds.wave3},
    {AI_ID, Units::JP_INFANTRY_MG, {6, 1}, enemySquadIds.wave3},
    {AI_ID, Units::JP_INFANTRY_MORTAR, {1, 12}, enemySquadIds.wave3},
};
constexpr SpawnRow wave4[]{
    {AI_ID, Units::JP_INFANTRY_AT, {10, 23}, enemySquadIds.wave4},
    {AI_ID, Units::JP_INFANTRY_MG, {23, 11}, enemySquadIds.wave4},
    {AI_ID, Units::JP_PLANE_HEAVY, {23, 1}, enemySquadIds.wave4},
    {AI_ID, Units::JP_TANK_LIGHT, {12, 1}, enemySquadIds.wave4},
    {AI_ID, Units::JP_INFANTRY_MG, {1, 12}, enemySquadIds.wave4},
};
constexpr SpawnRow wave5[]{
    {AI_ID, Units::JP_TANK_MEDIUM, {10, 23}, enemySquadIds.wave5},
    {AI_ID, Units::JP_INFANTRY_AT, {23, 11}, enemySquadIds.wave5},
    {AI_ID, Units::JP_INFANTRY_SNIPER, {6, 1}, enemySquadIds.wave5},
    {AI_ID, Units::JP_INFANTRY_MORTAR, {1, 12}, enemySquadIds.wave5},
    {AI_ID, Units::JP_INFANTRY_SNIPER, {3, 23}, enemySquadIds.wave5},
};
// The order in this list is the order of arrival. spawnWaves takes the length from here, so a
// sixth table would come at progress 7 with no change to the code there.
constexpr SpawnTable waves[]{wave1, wave2, wave3, wave4, wave5};

/// Lead a supply truck to the spot where it builds a headquarter, and hold that for nine rounds against five waves.
class Map_US4_2 final : public US4Map {
  using US4Map::US4Map;
  // The trigger for the loss of the headquarter is registered under this label. It differs from
  // the callback transitionToFailHq only in the case of one letter, so the two are easily mixed
  // up.
  TriggerLabel transitionToFailhq{*this, "transitionToFailhq"};

  // Carries the tile from targetAreaEnterd to the queued scene, which takes no argument.
  SavedTile enteringUnit{*this, "enteringUnitX", "enteringUnitY"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    camoflageUnits();
    engine.gainGold(PLAYER_ID, 1200);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_SUPPLYTRUCK}, truckAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SUPPLYTRUCK}, transitionToFailTruck);
    // Both headquarter triggers are registered at the start, although truckOnTargetCutscene spawns
    // the building only later.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_HEADQUARTER}, hqAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, transitionToFailHq, transitionToFailhq);
    utils.addOnEnterAreaTrigger(headquarter, 3, {PLAYER_ID}, Stop::yes, targetAreaEnterd);
    // A second way to the village scene, for a player who crosses column 7 before the scene of the
    // target area has told of the village.
    addTileLine(tilesOfColumn(7, 1, 14), Stop::yes, playDiscoverVillageCutscene);
    engine.addOnEnterTileTrigger(truckTarget, {PLAYER_ID, Units::US_SUPPLYTRUCK}, Stop::yes, truckOnTarget);
    engine.addOnUnitSightedTrigger({ANY, Units::JP_WATCHTOWER}, Announce::yes, watchtowerSighted);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_WATCHTOWER}, watchtowerHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_WATCHTOWER}, watchtowerDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_WATCHTOWER}, watchtowerDestroyed);  // it cannot fall then
    // The two turn triggers work as a pair: this one raises the progress of the hold, and
    // spawnWaves reads it when the AI's turn starts.
    engine.addOnTurnStartTrigger({PLAYER_ID}, onRoundStart);
    engine.addOnTurnStartTrigger({AI_ID}, spawnWaves);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  void camoflageUnits() { utils.camouflageSquad(camoflagedUnits); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await bringInTheForce();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_INTRO_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_INTRO_FLAVOR2, 5s);

    co_await engine.moveCameraEx(truckStart, 1, 1s, Block::no);
    engine.showMarkerAt(truckStart);
    engine.displaySubtitle(Text::T_CAMP_US4_2_INTRO_FLAVOR3);
    co_await engine.wait(5s);
    co_await engine.moveCameraEx({22, 10}, 0.7, 1s, Block::no);
    engine.hideMarkerAt(truckStart);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    // Input stays off until startTheMission has set all the statuses; that method turns it on
    // again as its last step.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // The order keeps the entry tiles free. The light tank has to leave the edge tile before the
  // next group uses it, and the medium tank has to leave {23, 11} before the truck is placed
  // there, which is why the walks block.
  Task bringInTheForce() {
    constexpr Tile edge{24, 11};
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_LIGHT, edge, PLAYER_SQUAD}, {22, 10}, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_MEDIUM, {23, 11}, NO_SQUAD}, {21, 11}, Block::yes);
    co_await driveIn({PLAYER_ID, Units::US_INFANTRY_ENGINEER, edge, PLAYER_SQUAD}, Units::US_INFANTRY_FLAME,
                     Units::US_INFANTRY_MG, {22, 11});
    engine.spawnUnit(PLAYER_ID, Units::US_SUPPLYTRUCK, truckStart, PLAYER_SQUAD);
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.scoutArea, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.protectTruck, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.buildOutpost, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.protectOutpost, MissionStatus::NOT_STARTED);
    // spawnWaves checks no status and relies on this 0 until the hold begins: 0 - 2 gives -2,
    // which brings no wave.
    engine.setMissionProgress(missionIds.protectOutpost, 0);
    engine.setMissionStatus(missionIds.scoutVillage, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.destroyWatchtower, MissionStatus::NOT_STARTED);
    utils.enablePlayerInteraction();
  }

  // ---- The target area

  SCRIPT_CALLBACK(Task, targetAreaEnterd, EnterTile entry) {
    enteringUnit.store(entry.tile);
    // Removed before the scene is queued, because the rest of the force is likely to enter the
    // same area while the scene waits.
    engine.removeTrigger(targetAreaEnterd);
    co_await queueScene(targetAreaEnteredCutscene);
  }

  SCRIPT_CALLBACK(Task, targetAreaEnteredCutscene) {
    co_await utils.startCutscene();
    engine.revealFogOfWar(headquarter, 1, Reveal::yes);
    co_await engine.moveCameraEx(headquarter, 0.7, 1s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_PRIMARY1_FLAVOR1, 5s);

    co_await engine.moveCameraEx(truckTarget, 1, 1s, Block::no);
    engine.showMarkerAt(truckTarget);
    engine.displaySubtitle(Text::T_CAMP_US4_2_PRIMARY3_FLAVOR1);
    co_await engine.wait(3s);
    co_await engine.moveCameraEx(enteringUnit.read().value_or(truckTarget), 0.7, 1s, Block::no);
    engine.hideMarkerAt(truckTarget);
    // Takes back the reveal from the top of the scene, so it has to name the same area.
    engine.revealFogOfWar(headquarter, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    engine.setMissionStatus(missionIds.scoutArea, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    engine.setMissionStatus(missionIds.buildOutpost, MissionStatus::IN_PROGRESS);

    // The tile line or the watchtower scene may have revealed the village already. Then both the
    // pause and the scene are skipped.
    if (isVillageKnown()) co_return;
    co_await engine.wait(2s);
    co_await playDiscoverVillageCutscene();
    engine.print("end of Cutscene");
  }

  // ---- The headquarter

  SCRIPT_CALLBACK(Task, truckOnTarget) {
    // With the truck on its target its task is done, so its loss no longer means defeat. The
    // triggers are removed before the scene is queued, so a truck destroyed while the scene waits
    // costs nothing.
    engine.removeTrigger(truckOnTarget);
    engine.removeTrigger(truckAttackedWarning);
    engine.removeTrigger(transitionToFailTruck);
    co_await queueScene(truckOnTargetCutscene);
  }

  SCRIPT_CALLBACK(Task, truckOnTargetCutscene) {
    co_await engine.wait(0.5s);
    co_await startSceneAt(headquarter);
    engine.spawnUnit(PLAYER_ID, Units::US_HEADQUARTER, headquarter, PLAYER_SQUAD);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_PRIMARY3_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_PRIMARY4_FLAVOR1, 5s);
    co_await utils.endCutscene();
    engine.setMissionStatus(missionIds.buildOutpost, MissionStatus::ACCOMPLISHED);
    engine.setMissionStatus(missionIds.protectTruck, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(4s);
    // Counting begins with the first player turn that starts after this line, because onRoundStart
    // ignores turns until the mission is in progress.
    engine.setMissionStatus(missionIds.protectOutpost, MissionStatus::IN_PROGRESS);
  }

  // ---- The hold: its rounds are the progress of `protectOutpost`

  SCRIPT_CALLBACK(Task, onRoundStart) {
    // Turns before the hold, after its completion or after a defeat must not count. The progress
    // would otherwise rise too early and bring the waves before there is a headquarter to hold.
    if (ending.is(Ending::defeat) || !isInProgress(missionIds.protectOutpost)) co_return;
    utils.incrementMissionProgress(missionIds.protectOutpost);
    co_await queueScene(roundsLeftPopup);
  }

  SCRIPT_CALLBACK(Task, roundsLeftPopup) {
    // Read when the scene plays. After the first counted round it is 1 and the popup shows 9 - 1 =
    // 8. At 9 the other branch asks for the victory, which is thus settled only when this queued
    // scene gets its turn and not at the turn start.
    const int roundsHeld = engine.getMissionProgress(missionIds.protectOutpost);
    if (roundsHeld != roundsToHold) {
      co_await showPopup({Text::T_CAMP_US4_2_PRIMARY4_COUNTER, 3s}, "remainingRounds", roundsToHold - roundsHeld);
    } else if (ending.decide(Ending::victory)) {
      engine.setMissionStatus(missionIds.protectOutpost, MissionStatus::ACCOMPLISHED);
      co_await engine.wait(3s);
      co_await startVictoryCutscene();
    }
  }

  SCRIPT_CALLBACK(void, spawnWaves) {
    // Progress 2 gives index 0, the first wave, and 6 gives index 4, the last. Below 2 the index
    // is negative and from 7 on it lies past the table, so both bounds are needed.
    const int wave = engine.getMissionProgress(missionIds.protectOutpost) - firstWaveRound;
    if (wave >= 0 && wave < lengthOf(waves)) spawnWave(waves[wave]);
  }

  /// The squad gets its pair of orders once for each unit.
  void spawnWave(SpawnTable wave) {
    for (const SpawnRow& row : wave) {
      utils.spawnUnitFromTable(row);
      // The move and the hold that follows name the same goal and the same number, so the two
      // calls have to be changed together. The flags belong to the move alone.
      orders.give({row.squad, waveGoal, 3, AiOrder::MOVE, {without(FLAG_STACK_TOGETHER), FLAG_HOLD_FIRE}});
      orders.holdTile(row.squad, waveGoal, 3);
    }
  }

  // ---- The village and its watchtower

  bool isVillageKnown() { return isInProgress(missionIds.scoutVillage) || isAccomplished(missionIds.scoutVillage); }

  /// Not queued: from the tile line it plays at once, even over another scene.
  SCRIPT_CALLBACK(Task, playDiscoverVillageCutscene) {
    // Also matters when targetAreaEnteredCutscene calls this directly: a later crossing of column
    // 7 then does not play the scene again.
    engine.removeTrigger(playDiscoverVillageCutscene);
    // The watchtower scene completes scoutVillage even if this scene has never played, and there
    // is nothing left to announce then.
    if (isVillageKnown()) co_return;
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({5, 14}, 0.5, 2s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_SECONDARY1_FLAVOR1, 5s);
    co_await utils.endCutscene();
    co_await engine.wait(1s);
    // The watchtower can be found while this scene runs, which completes the mission, so it must
    // not be set back to in progress here.
    startIfNew(missionIds.scoutVillage);
  }

  SCRIPT_CALLBACK(Task, watchtowerSighted) {
    stopWatchingForWatchtower();
    co_await queueScene(watchtowerSightedCutscene);
  }

  // Leads to the same scene as watchtowerSighted, but starts it by runForPlayer for the human
  // player and through the prepare callback, where the sighting queues it directly.
  SCRIPT_CALLBACK(void, watchtowerHasAttacked) {
    stopWatchingForWatchtower();
    engine.runForPlayer(PLAYER_ID, prepareWatchtowerSightedCutscene);
  }

  // A sighting and an attack are two ways to one scene. Whichever comes first removes both
  // triggers, so the scene is not started a second time.
  void stopWatchingForWatchtower() {
    engine.removeTrigger(watchtowerSighted);
    engine.removeTrigger(watchtowerHasAttacked);
  }

  PREPARE_CALLBACK(prepareWatchtowerSightedCutscene, watchtowerSightedCutscene);

  SCRIPT_CALLBACK(Task, watchtowerSightedCutscene) {
    co_await startSceneAt(watchtower);
    engine.revealFogOfWar(watchtower, 1, Reveal::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(watchtower);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_2_SECONDARY3_FLAVOR1, 5s);
    engine.displaySubtitle(Text::T_CAMP_US4_2_SECONDARY3_FLAVOR2);
    co_await engine.wait(5s);
    engine.hideMarkerAt(watchtower);
    co_await engine.wait(1s);
    engine.revealFogOfWar(watchtower, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    engine.setMissionStatus(missionIds.scoutVillage, MissionStatus::ACCOMPLISHED);  // this is what there was to find
    co_await engine.wait(3s);
    // The tower may have been destroyed or captured during the scene or the pause, so the mission
    // is not simply set to in progress.
    startIfNew(missionIds.destroyWatchtower);
  }

  // Serves both destruction and capture by the player. It asks for no status, so a tower that
  // falls before its scene has played counts as well.
  SCRIPT_CALLBACK(void, watchtowerDestroyed) {
    engine.removeTrigger(watchtowerDestroyed);
    engine.setMissionStatus(missionIds.destroyWatchtower, MissionStatus::ACCOMPLISHED);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US4_2_VICTORY_FLAVOR1, 3s},
                         Subtitle{Text::T_CAMP_US4_2_VICTORY_FLAVOR2, 3s},
                         Subtitle{Text::T_CAMP_US4_2_VICTORY_FLAVOR3, 5s});
  }

  // ---- Defeat

  WARNING_CALLBACK(truckAttackedWarning, protectBuildingOrUnit, Units::US_SUPPLYTRUCK);
  // Stays registered through the whole hold, while the warning for the truck is removed when the
  // truck arrives.
  WARNING_CALLBACK(hqAttackedWarning, protectBuildingOrUnit, Units::US_HEADQUARTER);

  // Only forwards, but needs a name of its own: truckOnTarget removes the truck's trigger by it,
  // and the one for the headquarter has to stay.
  SCRIPT_CALLBACK(void, transitionToFailTruck) { transitionToFail(); }
  SCRIPT_CALLBACK(void, transitionToFailHq) { transitionToFail(); }
};

}  // namespace

EXPORT_MAP(Map_US4_2)

}  // namespace campaign
