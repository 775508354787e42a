/*
 * Runs a naval map in which the player wins by sinking two enemy fleets, with a harbor and five
 * gun squads as side goals. Game start creates the missions, registers the triggers and schedules
 * the intro, whose last step opens the missions and unlocks input. From then on the triggers drive
 * everything: a loss or capture is counted at once and leaves a saved pending mark, and a callback
 * run for the player later works through those marks, shows progress and checks for victory.
 * Missions must be marked accomplished before the victory check, because that check reads only
 * their status.
 */
#include "library/mission_framework.h"
#include "library/text/JP1.h"

namespace campaign {
namespace {

constexpr struct { MissionId sinkBsFleet{1}, sinkAcFleet{2}, destroyHarbor{3}, destroyArty{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.sinkBsFleet, Rank::primary, Text::T_CAMP_JP1_2_PRIMARY1, 75},
    {missionIds.sinkAcFleet, Rank::primary, Text::T_CAMP_JP1_2_PRIMARY2, 100},
    {missionIds.destroyHarbor, Rank::secondary, Text::T_MISSION_DESTROY_HARBOR, 50},
    {missionIds.destroyArty, Rank::secondary, Text::T_CAMP_JP1_1_SECONDARY1, 50},  // the first map's title
};

constexpr struct {
  SquadId bsFleet{1}, acFleet{2}, harbor{3};
  // The artillery numbers must stay consecutive, because the kill goal tests for the range 4 to 8.
  // A new squad that is not artillery needs a number outside it, as randomDef has with 10.
  SquadId artillery1{4}, artillery2{5}, artillery3{6}, artillery4{7}, artillery5{8}, randomDef{10};
} enemySquadIds;

// Kills are counted by squad, but the target is the length of this list: six ids here mean six
// sinkings. List and squad must therefore be changed together.
constexpr auto bsFleetIds = unitIds(0, 12, 13, 14, 15, 16);
constexpr auto acFleetIds = unitIds(1, 8, 9, 10, 11);
constexpr auto harborIds = unitIds(17, 18, 19, 20);
constexpr auto artyIds = unitIds(3, 4, 5, 6, 7);

constexpr UnitId playerAc{25};

constexpr Tile carrierStart{3, 4};
constexpr Tile harborTile{36, 6};

// The idle squads are left out on purpose: playerHasAttacked wakes only a squad that has no
// orders, so an entry here would keep it from reacting.
constexpr OrderRow startOrders[]{
    {enemySquadIds.artillery1, Tile{8, 34}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery2, Tile{14, 28}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery3, Tile{21, 27}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery4, Tile{31, 29}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery5, Tile{35, 4}, 6, AiOrder::DEFEND},
    {enemySquadIds.randomDef, Tile{22, 14}, 5, AiOrder::DEFEND},
};

/// The squads that lie at anchor until they are attacked.
constexpr struct {
  SquadId squad;
  Tile home;
} idleSquads[]{{enemySquadIds.bsFleet, {7, 27}}, {enemySquadIds.acFleet, {26, 31}}, {enemySquadIds.harbor, {34, 10}}};

constexpr Counter bsFleetCounter{missionIds.sinkBsFleet, lengthOf(bsFleetIds), Text::T_CAMP_JP1_2_PRIMARY1_COUNTER};
constexpr Counter acFleetCounter{missionIds.sinkAcFleet, lengthOf(acFleetIds), Text::T_CAMP_JP1_2_PRIMARY2_COUNTER};
constexpr Counter artyCounter{missionIds.destroyArty, lengthOf(artyIds), Text::T_CAMP_JP1_2_SECONDARY2_COUNTER};

/// A mission that counts the kills in a run of squads.
struct KillGoal {
  Counter counter;
  Rank rank;
  // Both ends of the range belong to it, so a goal for a single squad names that squad twice.
  SquadId firstSquad;
  SquadId lastSquad;
  std::string_view pendingKey;  ///< Saved while the mission has a kill that the player has not been shown.
};

// The artillery is settled first, because a fleet may end the map.
constexpr KillGoal killGoals[]{
    {artyCounter, Rank::secondary, enemySquadIds.artillery1, enemySquadIds.artillery5, "artyKillPending"},
    {bsFleetCounter, Rank::primary, enemySquadIds.bsFleet, enemySquadIds.bsFleet, "bsFleetKillPending"},
    {acFleetCounter, Rank::primary, enemySquadIds.acFleet, enemySquadIds.acFleet, "acFleetKillPending"},
};
// onEnemyDestroyed recognizes the artillery goal by its address, so the artillery must remain the
// first row, or this index must change with it.
constexpr const KillGoal& artyGoal = killGoals[0];

/// Sink two fleets. Each lies idle until it is attacked, and then goes for the carrier.
class Map_JP1_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedKey<SquadId> lastLoser{*this, "squadId"};
  /// A gun that we capture is one gun less. It counts once, also if the enemy takes it back and loses it again.
  SavedUnitMarks capturedGuns{*this, "capturedGun"};
  /// The harbor that we capture is destroyed for the enemy. It counts once, whoever holds it afterwards.
  SavedUnitMarks capturedHarbors{*this, "capturedHarbor"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    planesInCarrier();
    engine.gainGold(PLAYER_ID, 500);
    engine.setReinforcementPoints(playerAc, {4, 0}, {5, 3});
    scheduleIntro();
  }

  // A destroyed enemy harbor matches two of these triggers. onHarborDestroyed handles the mission,
  // while onEnemyDestroyed leaves early for the harbor squad.
  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HARBOR}, onHarborDestroyed);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, playerHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_ARTILLERY}, onArtilleryAttack);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_ARTILLERY}, onArtilleryCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HARBOR}, onHarborCaptured);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  void planesInCarrier() {
    for (int plane = 0; plane < 2; ++plane) {
      engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, carrierStart, PLAYER_SQUAD);
    }
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await sayWhileMoving(Text::T_CAMP_JP1_2_INTRO_FLAVOR1, {6, 28}, 7s);
    co_await sayWhileMoving(Text::T_CAMP_JP1_2_INTRO_FLAVOR2, {16, 35}, 7s);
    co_await sayWhileMoving(Text::T_CAMP_JP1_2_INTRO_FLAVOR3, {28, 30}, 7s);

    // This call is not awaited, so the text stays up while the harbor is shown and has to be
    // dismissed by hideDialogue.
    engine.displaySubtitle(Text::T_CAMP_JP1_2_INTRO_FLAVOR4);
    co_await utils.showAndMarkUnit(harborTile, 7s, 1, Block::yes);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_SUBTITLE_INTRO_END_1);
    co_await utils.hideMarkerAndMoveBack({2, 5}, 7s, 1, harborTile, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    // Input stays locked while startTheMission opens the missions and resets the counters; its
    // last step unlocks it.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // The artillery mission is not opened here but after the scene for the first artillery attack.
  // Its counter is reset now all the same, so guns lost before that scene count.
  void startTheMission() {
    engine.setMissionStatus(missionIds.sinkBsFleet, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.sinkAcFleet, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroyHarbor, MissionStatus::IN_PROGRESS);
    resetCounter(bsFleetCounter);
    resetCounter(acFleetCounter);
    resetCounter(artyCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The idle squads

  SCRIPT_CALLBACK(void, playerHasAttacked, HasAttacked attack) {
    if (!attack.defender) return;  // shelling that nobody answers wakes no squad
    for (const auto& [squad, home] : idleSquads) {
      // Only the squad that was hit wakes up. The order count keeps further attacks from giving
      // the same pair of orders again while the squad still has some.
      if (squad != attack.defender->getSquadId() || engine.getSquadOrderCount(squad) != 0) continue;
      orders.strike(squad, playerAc, 7);
      orders.holdTile(squad, home, 7);
    }
  }

  // ---- Counting the kills: each at once, and shown in the player's turn

  SavedKey<bool> pendingMark(const KillGoal& goal) { return {*this, goal.pendingKey}; }

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    const SquadId squad = unit.getSquadId();
    lastLoser.store(squad);
    if (squad == enemySquadIds.harbor) return;
    for (const KillGoal& goal : killGoals) {
      // Squad 6 falls within 4 to 8 and counts as artillery; squad 10 fits no goal and counts for
      // nothing.
      if (squad < goal.firstSquad || squad > goal.lastSquad) continue;
      // This gun was already counted when the player captured it, and the enemy has since taken it
      // back.
      if (&goal == &artyGoal && capturedGuns.has(unit.getId())) continue;
      countKill(goal);
    }
    engine.runForPlayer(PLAYER_ID, prepareOnEnemyDestroyedLogic);
  }

  SCRIPT_CALLBACK(void, onArtilleryCaptured, Captured capture) {
    if (capturedGuns.has(capture.captured.getId())) return;
    capturedGuns.mark(capture.captured.getId());
    // A capture weighs as much as a kill: three guns destroyed and two captured reach the target
    // of five.
    countKill(artyGoal);
    engine.runForPlayer(PLAYER_ID, prepareOnEnemyDestroyedLogic);
  }

  void countKill(const KillGoal& goal) {
    utils.incrementMissionProgress(goal.counter.mission);
    pendingMark(goal).store(true);
  }

  PREPARE_CALLBACK(prepareOnEnemyDestroyedLogic, onEnemyDestroyedLogic);

  /// The queue plays this once for any number of kills, so it also takes those that come in during its popups.
  SCRIPT_CALLBACK(Task, onEnemyDestroyedLogic) {
    // The search starts afresh after each popup instead of walking the list once, so a goal that
    // became pending meanwhile is still found. It stops as soon as the ending is decided.
    for (const KillGoal* goal = nextPendingGoal(); goal && !ending.isDecided(); goal = nextPendingGoal()) {
      // Erased before the wait: a kill during the popup sets the mark again and gets its own
      // round. Erasing afterwards would lose it.
      pendingMark(*goal).erase();
      co_await checkMissionProgress(goal->counter, goal->rank);
    }
  }

  const KillGoal* nextPendingGoal() {
    for (const KillGoal& goal : killGoals) {
      if (pendingMark(goal).read()) return &goal;
    }
    return nullptr;
  }

  /// A kill beyond the target brings the scene or the praise again.
  Task checkMissionProgress(Counter counter, Rank rank) {
    // Read when shown, not when counted, so three ships lost in one turn give a single popup with
    // the full total.
    const int progress = engine.getMissionProgress(counter.mission);
    if (progress < counter.target) {
      co_await utils.showMissionProgress(progress, counter.text);
      co_return;
    }
    // The status must be set before checkForVictory, or the second fleet's loss would play the
    // scene for the first.
    if (!isAccomplished(counter.mission)) co_await utils.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
    if (rank == Rank::primary) {
      co_await checkForVictory();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 5s);
    }
  }

  Task checkForVictory() {
    // With the first fleet at 6 of 6 and the other at 3 of 5, the interim scene plays; the fifth
    // loss in the other then brings victory.
    if (allAccomplished({missionIds.sinkAcFleet, missionIds.sinkBsFleet})) return startVictoryCutscene();
    return startFirstFleetDownCutscene();
  }

  Task startFirstFleetDownCutscene() {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_2_PRIMARY_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_JP1_2_PRIMARY_FLAVOR2, 4s});
  }

  // ---- The artillery and the harbor

  SCRIPT_CALLBACK(void, onArtilleryAttack) {
    engine.runForPlayer(PLAYER_ID, prepareArtilleryCutscene);
    // The trigger removes itself, so later attacks do not queue the scene again.
    engine.removeTrigger(onArtilleryAttack);
  }

  PREPARE_CALLBACK(prepareArtilleryCutscene, startArtilleryCutscene);

  SCRIPT_CALLBACK(Task, startArtilleryCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_2_SECONDARY2_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_JP1_2_SECONDARY2_FLAVOR2, 6s});
    // The player may have finished off the guns before this scene, so the mission is started only
    // if it is still new.
    co_await startIfNewAndWait(missionIds.destroyArty);
  }

  SCRIPT_CALLBACK(Task, onHarborDestroyed, Unit harbor) {
    // The capture has already completed the mission, so losing the same harbor after the enemy
    // retook it must not replay the scene.
    if (capturedHarbors.has(harbor.getId())) co_return;
    co_await harborFallen();
  }

  SCRIPT_CALLBACK(Task, onHarborCaptured, Captured capture) {
    // Checks and marks in one step, before the first wait, so a repeated capture finds the mark
    // already set.
    if (capturedHarbors.markFirstTime(capture.captured.getId())) co_await harborFallen();
  }

  Task harborFallen() {
    co_await utils.setMissionStatus(missionIds.destroyHarbor, MissionStatus::ACCOMPLISHED);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_2_SECONDARY1_FLAVOR, 5s});
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_SUBTITLE_PRAISE_1, 4s}, Subtitle{Text::T_CAMP_JP1_2_VICTORY_FLAVOR1, 5s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override { return {bsFleetIds, acFleetIds, harborIds, artyIds}; }
};

}  // namespace

EXPORT_MAP(Map_JP1_2)

}  // namespace campaign
