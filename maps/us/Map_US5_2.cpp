/*
 * Runs a landing mission: six units walk ashore one after another, then the player must capture a
 * depot and take two harbors, with two watchtowers as a side goal. setTriggers ties game events to
 * the callbacks, which advance a mission's progress until its Counter is due. Buildings can change
 * hands, so saved marks keyed by unit id stop one building from counting twice. The depot and
 * harbor callbacks both finish in checkForVictory, so the two primary goals can be met in either
 * order, and the watchtowers have no say in the win.
 */
#include "library/mission_framework.h"
#include "library/text/US5.h"

namespace campaign {
namespace {

// There is no mission 1.
constexpr struct { MissionId captureDepot{2}, captureDestroyHarbor{3}, destroyWatchtowers{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.captureDepot, Rank::primary, Text::T_CAMP_US5_2_PRIMARY2, 75},
    {missionIds.captureDestroyHarbor, Rank::primary, Text::T_CAMP_US5_2_PRIMARY3, 50},
    {missionIds.destroyWatchtowers, Rank::secondary, Text::T_CAMP_US5_2_SECONDARY1, 50},
};

constexpr struct {
  SquadId depot{1}, harborEast{2}, harborSouth{55}, squadWatchtowerLeft{3}, squadWatchtowerRight{4};
  SquadId squadForestHarbor{5}, squadNorth{6}, squadSouth{7}, watchtowerLeft{20}, watchtowerRight{21};
  SquadId mgNestNorth{22}, mgNestHarbor{23}, mgNestBridge{24};
  SquadId artilleryNorthCenter{30}, artilleryNorthCenterGuard{31}, artilleryNorthRight{40};
  SquadId artilleryNorthRightGuard{41}, artilleryNorthLeft{50}, eastBridge{51};
} enemySquadIds;

constexpr Tile depotTile{8, 7};
constexpr Tile eastHarborTile{2, 13};
constexpr Tile southHarborTile{19, 5};
constexpr Tile watchtowerLines[]{{15, -1}, {-1, 12}};  // all of column 15 and of row 12

// Two squads can guard one place under separate ids: squadWatchtowerLeft and watchtowerLeft both
// defend {8, 15}, with different numbers, 2 and 4.
constexpr OrderRow startOrders[]{
    {enemySquadIds.depot, depotTile, 2, AiOrder::DEFEND},
    {enemySquadIds.harborEast, eastHarborTile, 2, AiOrder::DEFEND},
    {enemySquadIds.harborSouth, southHarborTile, 2, AiOrder::DEFEND},
    {enemySquadIds.squadWatchtowerLeft, Tile{8, 15}, 2, AiOrder::DEFEND},
    {enemySquadIds.squadWatchtowerRight, Tile{21, 7}, 2, AiOrder::DEFEND},
    {enemySquadIds.squadForestHarbor, Tile{4, 17}, 2, AiOrder::DEFEND},
    {enemySquadIds.squadNorth, Tile{17, 19}, 2, AiOrder::DEFEND},
    {enemySquadIds.squadSouth, Tile{15, 5}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerLeft, Tile{8, 15}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerRight, Tile{19, 7}, 4, AiOrder::DEFEND},
    {enemySquadIds.mgNestNorth, Tile{5, 22}, 3, AiOrder::DEFEND},
    {enemySquadIds.mgNestHarbor, Tile{3, 14}, 3, AiOrder::DEFEND},
    {enemySquadIds.mgNestBridge, Tile{14, 6}, 3, AiOrder::DEFEND},
    {enemySquadIds.artilleryNorthCenter, Tile{7, 24}, 6, AiOrder::DEFEND},
    {enemySquadIds.artilleryNorthCenterGuard, Tile{7, 24}, 1, AiOrder::DEFEND},
    {enemySquadIds.artilleryNorthRight, Tile{14, 24}, 6, AiOrder::DEFEND},
    {enemySquadIds.artilleryNorthRightGuard, Tile{14, 21}, 2, AiOrder::DEFEND},
    {enemySquadIds.artilleryNorthLeft, Tile{3, 24}, 6, AiOrder::DEFEND},
    {enemySquadIds.eastBridge, Tile{5, 6}, 3, AiOrder::DEFEND},
};

constexpr SpawnRow depotReinforcements[]{
    {PLAYER_ID, Units::US_TANK_LIGHT, depotTile, PLAYER_SQUAD},
    {PLAYER_ID, Units::US_INFANTRY_FLAME, depotTile, PLAYER_SQUAD},
    {PLAYER_ID, Units::US_SUPPLYTRUCK, depotTile, PLAYER_SQUAD},
};

// Captures and destructions add up: one harbor captured and another destroyed reach 2.
constexpr int harborsToGet = 2;
constexpr int watchtowersToDestroy = 2;
// The harbors' counter key says 2, though their title says 3.
constexpr Counter harborCounter{missionIds.captureDestroyHarbor, harborsToGet, Text::T_CAMP_US5_2_PRIMARY2_COUNTER};
constexpr Counter watchtowerCounter{missionIds.destroyWatchtowers, watchtowersToDestroy,
                                    Text::T_CAMP_US5_2_SECONDARY1_COUNTER};

/// A harbor that the player captured, or one of the enemy's destroyed.
using HarborTaken = std::variant<Captured, Unit>;

/// Six elite units come ashore to capture a depot and take out two harbors. The map has no defeat.
class Map_US5_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // A harbor taken back by the enemy has counted already, when it is captured or destroyed again.
  SavedUnitMarks countedHarbors{*this, "countedHarbor"};
  /// A watchtower that the player captured counted then, also if it was taken back since.
  SavedUnitMarks capturedWatchtowers{*this, "capturedWatchtower"};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onDepotCaptured);
    addTileLine(watchtowerLines, Stop::yes, watchtowerCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_WATCHTOWER}, onWatchtowerDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_WATCHTOWER}, onWatchtowerCaptured);
    // One callback serves both harbor events, hence its variant parameter. The filters differ: a
    // capture counts when the player makes it, a destruction when the harbor is the enemy's, so a
    // harbor the player loses adds nothing.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborCapturedDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onHarborCapturedDestroyed);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR1);
    co_await engine.wait(1s);
    // The landing tiles repeat, {23, 21} twice and {23, 22} three times, so the calls must stay
    // one after another: each unit walks off before the next appears. The six destinations all
    // differ.
    co_await spawnAndMoveElite(Units::US_INFANTRY_MG_ELITE, {23, 20}, {22, 18});
    co_await spawnAndMoveElite(Units::US_INFANTRY_AT_ELITE, {23, 21}, {21, 19});
    co_await spawnAndMoveElite(Units::US_INFANTRY_MG_ELITE, {23, 22}, {22, 19});
    co_await spawnAndMoveElite(Units::US_INFANTRY_AT_ELITE, {23, 21}, {22, 20});
    co_await spawnAndMoveElite(Units::US_INFANTRY_MG_ELITE, {23, 22}, {21, 21});
    co_await spawnAndMoveElite(Units::US_INFANTRY_AT_ELITE, {23, 22}, {22, 21});
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR2, 7s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR3, 6s);

    engine.displaySubtitle(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR4);
    co_await engine.moveCameraEx({14, 14}, 0.7, 4s, Block::yes);
    co_await engine.moveCameraEx(depotTile, 0.7, 4s, Block::yes);
    co_await utils.markUnit(depotTile, 1, 3s);
    co_await utils.hideDialogue();
    co_await sayAndMark(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR5, eastHarborTile, 4s, 3s);
    engine.displaySubtitle(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR6, 4s);
    co_await engine.moveCameraEx(southHarborTile, 0.7, 6s, Block::yes);
    co_await utils.markUnit(southHarborTile, 1, 3s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US5_2_PRIMARY1_FLAVOR7, 4s);
    co_await engine.moveCameraEx({22, 20}, 0.7, 4s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // destroyWatchtowers is left out on purpose of this list: it starts in watchtowerCutscene,
    // when column 15 or row 12 is first entered.
    startTheMission({missionIds.captureDepot, missionIds.captureDestroyHarbor});
  }

  // Block::yes holds the coroutine until the walk is over, and the half second after it spaces out
  // the landings.
  Task spawnAndMoveElite(TemplateId templateId, Tile spawnTile, Tile moveTile) {
    co_await spawnAndWalk({PLAYER_ID, templateId, spawnTile, NO_SQUAD}, moveTile, Block::yes);
    co_await engine.wait(0.5s);
  }

  // ---- The depot and the harbors

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    // Removed before the first co_await, so that a depot lost and captured again brings no second
    // set of reinforcements.
    engine.removeTrigger(onDepotCaptured);
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    spawnAll(depotReinforcements);
    co_await checkForVictory();
  }

  /// Each harbor counts once.
  SCRIPT_CALLBACK(Task, onHarborCapturedDestroyed, HarborTaken taken) {
    // get_if yields null when the variant holds the destroyed Unit, and std::get is then sure to
    // find that alternative. Both paths end in the building's own id, so a harbor captured first
    // and destroyed later is recognized as the same one.
    const auto* capture = std::get_if<Captured>(&taken);
    const UnitId harbor = capture ? capture->captured.getId() : std::get<Unit>(taken).getId();
    if (countedHarbors.has(harbor)) co_return;
    // Marked before anything is awaited, so a further event for this harbor is turned away even
    // while the counter is still on screen.
    countedHarbors.mark(harbor);
    utils.incrementMissionProgress(missionIds.captureDestroyHarbor);
    if (isDue(harborCounter)) {
      engine.removeTrigger(onHarborCapturedDestroyed);
      co_await utils.setMissionStatus(missionIds.captureDestroyHarbor, MissionStatus::ACCOMPLISHED);
      // Must follow the status change, since checkForVictory reads the statuses. If the depot is
      // still open, nothing happens here and onDepotCaptured makes the same check later.
      co_await checkForVictory();
    } else {
      co_await showCounter(harborCounter);
    }
  }

  // ---- The watchtowers

  SCRIPT_CALLBACK(Task, watchtowerCutscene, EnterTile entry) {
    // The trigger covers two whole lines of tiles; removing it first lets only the first entry
    // play the scene.
    engine.removeTrigger(watchtowerCutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea(entry.tile, 2s, 1, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_2_SECONDARY1_FLAVOR1, 6s);
    co_await engine.wait(1s);
    // Takes back the view opened by revealArea, so tile and radius must match that call.
    engine.revealFogOfWar(entry.tile, 1, Reveal::no);
    co_await utils.endCutscene();
    // The watchtower triggers are live from the start, so a tower may have been counted before
    // this scene. The mission is therefore started only if it is still new.
    co_await startIfNewAndWait(missionIds.destroyWatchtowers);
  }

  SCRIPT_CALLBACK(void, onWatchtowerDestroyed, Unit watchtower) {
    // Nothing is marked here, as a destroyed tower cannot be destroyed again. Example: tower A is
    // captured (1), retaken by the enemy and destroyed (still 1, its mark is found); then tower B
    // is destroyed (2, due).
    if (!capturedWatchtowers.has(watchtower.getId())) count(watchtowerCounter, prepareWatchtowerCount);
  }

  /// A captured watchtower can no longer be destroyed: it counts as one.
  SCRIPT_CALLBACK(void, onWatchtowerCaptured, Captured capture) {
    // markFirstTime tests and marks in one step, so capturing the same tower again adds nothing.
    if (capturedWatchtowers.markFirstTime(capture.captured.getId())) count(watchtowerCounter, prepareWatchtowerCount);
  }

  PREPARE_CALLBACK(prepareWatchtowerCount, showWatchtowerProgress);

  // The two tower handlers return void and cannot await, so the part that takes time on screen
  // sits in this Task, reached through prepareWatchtowerCount.
  SCRIPT_CALLBACK(Task, showWatchtowerProgress) { co_await showOrAccomplish(watchtowerCounter, onWatchtowerDestroyed); }

  // ---- Victory

  Task checkForVictory() {
    // Called after each primary goal is accomplished; the call for the first one finds the other
    // still open and returns without effect.
    if (allAccomplished({missionIds.captureDepot, missionIds.captureDestroyHarbor})) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US5_2_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US5_2_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US5_2_VICTORY_FLAVOR3, 4s});
  }
};

}  // namespace

EXPORT_MAP(Map_US5_2)

}  // namespace campaign
