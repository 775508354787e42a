/*
 * Scripts a campaign map in which the player captures two airfields, defends the southern one
 * against a counter-attack and then survives a landing in two waves. Capturing the south airfield
 * spawns the attackers, and the assault starts once the north airfield is captured and the
 * attackers are beaten, in whichever order that happens. Enemy losses feed three counters through
 * one callback, and the progress tasks behind them move the missions forward. Mission statuses
 * also decide whether plane waves are armed again, so they are set before the spawners are
 * removed. Defeat can come at any point through a destroyed airfield or the loss of the player's
 * units, and it is checked again before the victory.
 */
#include "library/mission_framework.h"
#include "library/text/JP2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId capAirfieldS{1}, capAirfieldN{2}, surviveAssault{3}, defendAirfieldS{4}, capDepot{5}, destroyLct{6};
} missionIds;

// The rows follow the course of play and not the numbers: the ids run 1, 4, 2, 3, 5, 6. Code must
// therefore use missionIds and never a row's position.
constexpr MissionRow missions[]{
    {missionIds.capAirfieldS, Rank::primary, Text::T_CAMP_JP2_5_PRIMARY1, 75},
    {missionIds.defendAirfieldS, Rank::primary, Text::T_CAMP_JP2_5_PRIMARY2, 50},
    {missionIds.capAirfieldN, Rank::primary, Text::T_CAMP_JP2_5_PRIMARY3, 100},
    {missionIds.surviveAssault, Rank::primary, Text::T_CAMP_JP2_5_PRIMARY4, 100},
    {missionIds.capDepot, Rank::secondary, Text::T_MISSION_CAP_DEPOT, 50},
    {missionIds.destroyLct, Rank::secondary, Text::T_CAMP_JP2_5_SECONDARY2, 50},
};

// The two assault squads count towards one goal but have separate ids, because they arrive at
// different times and each gets its own landing orders.
constexpr struct {
  SquadId airfieldNorth{1}, airfieldSouth{2}, depot{3}, village{4}, landingForest{5};
  SquadId attackers{6}, assaulters1{7}, assaulters2{8}, planeWaveN{9}, planeWaveS{10}, northMg{11};
} enemySquadIds;

// onAirfieldCaptured, the spawners and isLost tell the airfields apart by these ids, since both
// share one template.
constexpr UnitId airfieldSId{0};
constexpr UnitId airfieldNId{1};

constexpr Tile airfieldNorth{14, 31};
constexpr Tile airfieldSouth{13, 7};
constexpr Tile depot{7, 26};

// Each airfield garrison has one row for the building and one for its tile, and the second does
// not depend on the unit still being there.
constexpr OrderRow startOrders[]{
    {enemySquadIds.airfieldNorth, airfieldNId, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldNorth, airfieldNorth, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldSouth, airfieldSId, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldSouth, airfieldSouth, 2, AiOrder::DEFEND},
    {enemySquadIds.depot, depot, 2, AiOrder::DEFEND},
    {enemySquadIds.village, Tile{8, 12}, 1, AiOrder::DEFEND},
    {enemySquadIds.landingForest, Tile{9, 18}, 1, AiOrder::DEFEND},
    {enemySquadIds.northMg, Tile{10, 27}, 3, AiOrder::DEFEND},
};

constexpr int planeWaveNRespawnInterval = 7;
constexpr Tile waypointTableN[]{{8, 26}, {7, 12}, {12, 19}, {14, 30}};
constexpr SpawnRow planeAttackWaveNUnits1[]{
    {AI_ID, Units::US_PLANE_LIGHT, {15, 30}, enemySquadIds.planeWaveN},
    {AI_ID, Units::US_PLANE_HEAVY, {15, 31}, enemySquadIds.planeWaveN},
};

constexpr int planeWaveSRespawnInterval = 7;
// The same four tiles as in waypointTableN, in another order, so the two plane squads patrol the
// same points without flying in step: the north starts with (8, 26), the south with (7, 12).
constexpr Tile waypointTableS[]{{7, 12}, {8, 26}, {14, 30}, {12, 19}};
constexpr SpawnRow planeAttackWaveSUnits1[]{
    {AI_ID, Units::US_PLANE_LIGHT, {13, 5}, enemySquadIds.planeWaveS},
    {AI_ID, Units::US_PLANE_LIGHT, {14, 6}, enemySquadIds.planeWaveS},
};

constexpr SpawnRow attackers[]{
    {AI_ID, Units::US_INFANTRY_MG, {4, 6}, enemySquadIds.attackers},
    {AI_ID, Units::US_INFANTRY_AT, {2, 5}, enemySquadIds.attackers},
    {AI_ID, Units::US_INFANTRY_MORTAR, {3, 5}, enemySquadIds.attackers},
    {AI_ID, Units::US_INFANTRY_MG, {4, 5}, enemySquadIds.attackers},
    {AI_ID, Units::US_TANK_LIGHT, {3, 6}, enemySquadIds.attackers},
    {AI_ID, Units::US_PLANE_LIGHT, {3, 4}, enemySquadIds.attackers},
    {AI_ID, Units::US_MOBILE_AA, {4, 4}, enemySquadIds.attackers},
};

// Each of these comes in a landing craft of its own.
constexpr SpawnRow assaulters1[]{
    {AI_ID, Units::US_INFANTRY_MG, {20, 22}, enemySquadIds.assaulters1},
    {AI_ID, Units::US_INFANTRY_FLAME, {20, 21}, enemySquadIds.assaulters1},
    {AI_ID, Units::US_TANK_LIGHT, {20, 20}, enemySquadIds.assaulters1},
    {AI_ID, Units::US_INFANTRY_AT, {20, 19}, enemySquadIds.assaulters1},
    {AI_ID, Units::US_INFANTRY_MG, {20, 18}, enemySquadIds.assaulters1},
};
// Four start tiles, (20, 19) to (20, 22), are used by the first wave too. The second is armed one
// step later, and the action points given in spawnAssaulters let the first craft leave before it
// arrives.
constexpr SpawnRow assaulters2[]{
    {AI_ID, Units::US_INFANTRY_AT, {20, 23}, enemySquadIds.assaulters2},
    {AI_ID, Units::US_INFANTRY_MG, {20, 22}, enemySquadIds.assaulters2},
    {AI_ID, Units::US_TANK_MEDIUM, {20, 21}, enemySquadIds.assaulters2},
    {AI_ID, Units::US_TANK_LIGHT, {20, 20}, enemySquadIds.assaulters2},
    {AI_ID, Units::US_INFANTRY_MORTAR, {20, 19}, enemySquadIds.assaulters2},
};

// Four of the ten craft are enough, so this goal can be met well before the assault is over.
constexpr int lctsToDestroy = 4;
constexpr Counter attackerCounter{missionIds.defendAirfieldS, lengthOf(attackers), Text::T_CAMP_JP2_1_PRIMARY3_COUNTER};
// The target is 5 + 5 = 10 and follows the tables, yet the losses counted against it include the
// landing craft as well as the units they carry.
constexpr Counter assaultCounter{missionIds.surviveAssault, lengthOf(assaulters1) + lengthOf(assaulters2),
                                 Text::T_CAMP_JP2_5_PRIMARY4_COUNTER};
constexpr Counter lctCounter{missionIds.destroyLct, lctsToDestroy, Text::T_CAMP_JP2_5_SECONDARY2_COUNTER};

/// Capture two airfields, hold the southern one against a counter-attack, then beat off an assault from the sea.
class Map_JP2_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override { startGame(missions, 500); }

  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning1);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint1);
    // The depot is the US_HEADQUARTER unit of this map, so these triggers need no id.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, onDepotDestroyed);
    // Any loss of the player's may be the last one, so each leads to the check.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_AIRFIELD}, showAttackedWarning2);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_AIRFIELD}, stopAttackingHint2);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldCaptured);
    // Applies to either airfield under either owner, including one the player has already
    // captured.
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_AIRFIELD}, transitionToFail);
    // The depot is introduced when the player first selects a unit, which keeps that scene out of
    // the main intro.
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, startSecondIntroCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
  }

  // A unit sunk in its landing craft is a kill of its own, and our last units may fall in a holder or a nest.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}, {{AI_ID}, onEnemyDestroyed}}; }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The first waves are staggered: the north gets 7 - 4 = 3 and the south 7 - 2 = 5. Each later
    // wave uses the full 7 from waveSquadDestroyed.
    armSpawner(spawnNewWaveNorth, planeWaveNRespawnInterval - 4);
    armSpawner(spawnNewWaveSouth, planeWaveSRespawnInterval - 2);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP2_5_INTRO_FLAVOR1);
    co_await engine.wait(2s);

    co_await engine.moveCameraEx(airfieldNorth, 0.7, 6s, Block::no);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_CAMP_JP2_5_INTRO_FLAVOR2);
    co_await engine.wait(4s);
    co_await utils.markUnit(airfieldNorth, 1, 2s);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx(airfieldSouth, 0.7, 7s, Block::no);
    co_await utils.antiRush();
    engine.displaySubtitle(Text::T_CAMP_JP2_5_INTRO_FLAVOR3);
    co_await engine.wait(5s);
    co_await utils.markUnit(airfieldSouth, 1, 2s);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx({2, 16}, 0.7, 6s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 5s);
    co_await utils.endCutscene();
    // Input remains off while the goals and counters are prepared; startTheMission must be reached
    // to switch it on again.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.capAirfieldN, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.capAirfieldS, MissionStatus::IN_PROGRESS);
    // All three counters are reset up front, although two of their goals start much later, so no
    // loss can be counted before its counter is ready.
    resetCounter(attackerCounter);
    resetCounter(assaultCounter);
    resetCounter(lctCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The depot

  SCRIPT_CALLBACK(Task, startSecondIntroCutscene) {
    // Removed before the first wait, or selecting another unit would start the scene a second
    // time.
    engine.removeTrigger(startSecondIntroCutscene);
    co_await utils.startCutscene();
    co_await sayWhileMoving(Text::T_CAMP_JP2_5_SECONDARY1_FLAVOR1, depot, 5s);
    co_await utils.markUnit(depot, 1, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_5_SECONDARY1_FLAVOR2, 4s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.capDepot);
  }

  SCRIPT_CALLBACK(Task, onDepotCaptured) { co_await endDepotMission(MissionStatus::ACCOMPLISHED); }
  SCRIPT_CALLBACK(Task, onDepotDestroyed) { co_await endDepotMission(MissionStatus::FAILED); }

  // Shared by both outcomes. Removing the two triggers before the wait makes the first result
  // final, so a captured depot that is destroyed later still counts as accomplished.
  Task endDepotMission(MissionStatus result) {
    engine.removeTrigger(onDepotCaptured);
    engine.removeTrigger(onDepotDestroyed);
    co_await utils.setMissionStatus(missionIds.capDepot, result);
  }

  // ---- The plane waves

  SCRIPT_CALLBACK(void, spawnNewWaveNorth) { spawnWave(spawnNewWaveNorth, airfieldNId, planeAttackWaveNUnits1); }
  SCRIPT_CALLBACK(void, spawnNewWaveSouth) { spawnWave(spawnNewWaveSouth, airfieldSId, planeAttackWaveSUnits1); }

  // Each spawner passes its own trigger name, so the registration is used up even if nothing is
  // spawned. The next one comes from waveSquadDestroyed, which needs a squad that has lived and
  // died; a round without planes therefore ends that chain.
  void spawnWave(TriggerName spawner, UnitId airfield, SpawnTable planes) {
    engine.removeTrigger(spawner);
    if (engine.getUnitById(airfield)) spawnAll(planes);  // whoever holds it: a capture removes the spawner instead
  }

  // Arms a side again only after its whole squad is destroyed, so each airfield has at most one
  // wave in the air. Nothing here takes back the accomplished status, so an airfield that the
  // enemy recaptures sends no further waves.
  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.planeWaveN && !isAccomplished(missionIds.capAirfieldN)) {
      armSpawner(spawnNewWaveNorth, planeWaveNRespawnInterval);
    } else if (squad == enemySquadIds.planeWaveS && !isAccomplished(missionIds.capAirfieldS)) {
      armSpawner(spawnNewWaveSouth, planeWaveSRespawnInterval);
    }
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planeWaveN) utils.checkWaypoints(calculation, waypointTableN);
    if (calculation.squadId == enemySquadIds.planeWaveS) utils.checkWaypoints(calculation, waypointTableS);
  }

  // ---- The airfields

  /// Until the assault begins, a recapture takes the same steps again: the south airfield must be defended anew.
  SCRIPT_CALLBACK(Task, onAirfieldCaptured, Captured capture) {
    // One trigger serves both airfields, so the captured unit's id chooses the branch.
    if (capture.captured.getId() == airfieldNId) {
      co_await utils.setMissionStatus(missionIds.capAirfieldN, MissionStatus::ACCOMPLISHED);
      // Once the status is set, waveSquadDestroyed arms no more waves, and this removal then drops
      // one that was armed earlier. In the reverse order a squad dying in between could arm the
      // spawner again.
      engine.removeTrigger(spawnNewWaveNorth);
      co_await checkForAssault();
    } else if (capture.captured.getId() == airfieldSId) {
      co_await utils.setMissionStatus(missionIds.capAirfieldS, MissionStatus::ACCOMPLISHED);
      engine.removeTrigger(spawnNewWaveSouth);
      co_await playCutscene(Subtitle{Text::T_CAMP_JP2_5_PRIMARY1_FLAVOR1, 5s},
                            Subtitle{Text::T_CAMP_JP2_5_PRIMARY1_FLAVOR2, 5s});
      // A plain status change and not a start-if-new call, because a recapture has to put a
      // defence that was already won back in progress. checkForAssault then holds the assault
      // back.
      co_await utils.setMissionStatus(missionIds.defendAirfieldS, MissionStatus::IN_PROGRESS);
      // The capture happens on the player's side, so the spawning and its orders are handed over
      // to run for the AI.
      engine.runForPlayer(AI_ID, spawnAttackers);
    }
  }

  SCRIPT_CALLBACK(void, spawnAttackers) {
    spawnAll(attackers);
    // The target (13, 8) lies right beside the south airfield at (13, 7). The stacking flag is
    // explicitly switched off for this squad.
    orders.strikeAndHold(enemySquadIds.attackers, Tile{13, 8}, 4,
                         {FLAG_SEARCH_AREA_AFTER_ATTACK, FLAG_KILL_ALL_AT_WAY, without(FLAG_STACK_TOGETHER)});
  }

  // ---- The assault

  Task checkForAssault() {
    // Called after the north capture and after the defence, so the later of the two starts the
    // assault. The south capture needs no test of its own, because the attackers are spawned only
    // by that capture.
    if (allAccomplished({missionIds.capAirfieldN, missionIds.defendAirfieldS})) {
      // From here on a recaptured airfield must not restart the defence or send the attackers
      // again in the middle of the assault.
      engine.removeTrigger(onAirfieldCaptured);
      co_await startAssaultCutscene();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
    }
  }

  Task startAssaultCutscene() {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_5_PRIMARY4_FLAVOR1, 6s);
    co_await engine.moveCameraEx({19, 19}, 0.7, 6s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_5_PRIMARY4_FLAVOR2, 7s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_5_PRIMARY4_FLAVOR3, 7s);
    co_await utils.endCutscene();

    // Gold, goals and both spawners are put in place while input is off, so the player cannot act
    // on a half-prepared assault.
    utils.disablePlayerInteraction();
    engine.gainGold(PLAYER_ID, 500);
    engine.setMissionStatus(missionIds.surviveAssault, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroyLct, MissionStatus::IN_PROGRESS);
    // Both waves are armed together with delays of 3 and 4, so the second comes right after the
    // first, whether or not the first has been beaten.
    armSpawner(spawnAssaulters1, 3);
    armSpawner(spawnAssaulters2, 4);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, spawnAssaulters1) {
    engine.removeTrigger(spawnAssaulters1);
    spawnAssaulters(assaulters1, enemySquadIds.assaulters1);
  }

  SCRIPT_CALLBACK(void, spawnAssaulters2) {
    engine.removeTrigger(spawnAssaulters2);
    spawnAssaulters(assaulters2, enemySquadIds.assaulters2);
  }

  // Puts each row's unit into its own craft, then gives the whole squad two orders. The loop comes
  // first so that the squad exists when it is addressed.
  void spawnAssaulters(SpawnTable rows, SquadId squad) {
    for (const SpawnRow& row : rows) {
      // The lookup can come back empty, and that row is then passed over without disturbing the
      // others.
      const auto craft = engine.getUnitById(utils.spawnUnitInTransporter(row, Units::US_SHIP_LCT));
      if (craft) craft->setActionPoints(4);  // so that it sets off in this turn
    }
    // The landing order precedes the attack on the depot: the squad starts at sea at x = 20 and
    // has to unload on the coast before it can fight its way inland.
    orders.give({squad, Tile{14, 19}, 6, AiOrder::MOVE, {FLAG_MOVE_TO_COAST_AND_UNLOAD}});
    orders.strikeAndHold(squad, depot, 2, searchAndKill);
  }

  // ---- Counting the enemy's losses

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    // Squads decide which counter a loss belongs to, and losses from garrisons or plane waves
    // match neither branch. Sinking one loaded craft shows the rule: the craft counts once for
    // lctCounter and once for assaultCounter, and its passenger adds another to the assault, so
    // five such sinkings make ten.
    const SquadId squad = unit.getSquadId();
    if (squad == enemySquadIds.attackers) {
      count(attackerCounter, prepareAttackerMissionProgress);
    } else if (squad == enemySquadIds.assaulters1 || squad == enemySquadIds.assaulters2) {
      // Craft sunk after the goal is met no longer raise this counter, but they still count for
      // the assault below.
      if (isInProgress(missionIds.destroyLct) && unit.getTemplateId() == Units::US_SHIP_LCT) {
        count(lctCounter, prepareLctMissionProgress);
      }
      count(assaultCounter, prepareAssaultMissionProgress);  // craft count too, so the first wave alone can make ten
    }
  }

  PREPARE_CALLBACK(prepareAttackerMissionProgress, showAttackerMissionProgress);
  PREPARE_CALLBACK(prepareLctMissionProgress, showLctMissionProgress);
  PREPARE_CALLBACK(prepareAssaultMissionProgress, showAssaultMissionProgress);

  // Runs after each counted loss and stops early while the target of 7 is not reached. It is
  // written out, unlike the craft counter, because meeting this goal may also begin the assault.
  SCRIPT_CALLBACK(Task, showAttackerMissionProgress) {
    co_await showCounter(attackerCounter);
    if (!isDue(attackerCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.defendAirfieldS, MissionStatus::ACCOMPLISHED);
    co_await checkForAssault();
  }

  SCRIPT_CALLBACK(Task, showLctMissionProgress) { co_await showOrAccomplish(lctCounter); }

  // Shows the count first, so the player sees the last loss even if the map is already lost. The
  // defeat test has to stand before the status change, for example when the player's last unit
  // falls in the same fight as the tenth loss.
  SCRIPT_CALLBACK(Task, showAssaultMissionProgress) {
    co_await showCounter(assaultCounter);
    if (!isDue(assaultCounter)) co_return;
    if (isLost()) co_return;  // a lost map must not end with every primary goal met
    co_await utils.setMissionStatus(missionIds.surviveAssault, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP2_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP2_5_VICTORY_FLAVOR2, 6s});
  }

  // One sunk craft can be both the fourth for lctCounter and the tenth for assaultCounter. The
  // craft goal is then settled from the count itself, even if its own progress task has not had
  // its turn.
  void settleQueuedGoals() override { accomplishIfDue(lctCounter); }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  /// Whatever has asked for the defeat. Read from the map, since the ending is forgotten when a game is resumed.
  bool isLost() {
    // Looks the airfields up whoever owns them, matching the ANY trigger: one taken back by the
    // enemy is not yet a defeat, a destroyed one is. The template list for the remaining units has
    // to agree with the one in checkForEnd, or the two would differ on when the player is beaten.
    return !engine.getUnitById(airfieldNId) || !engine.getUnitById(airfieldSId) ||
           engine.noUnitsLeftExt(PLAYER_ID, {Units::MINE_LAND});
  }

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::US_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHint1, stopAttackingBuilding, Units::US_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint2, stopAttackingBuilding, Units::US_AIRFIELD);
};

}  // namespace

EXPORT_MAP(Map_JP2_5)

}  // namespace campaign
