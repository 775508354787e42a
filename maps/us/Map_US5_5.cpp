/*
 * Scripts a battle with three required goals, met in whatever order the player chooses: capture
 * supply crates, clear a northern landing zone and take the enemy base. Each handler that
 * completes a required goal marks it and then asks whether all three are done, so the last one
 * starts the victory. Kills are assigned to a landing zone by the squad of the lost unit, counted
 * at once and announced through a queue for the player. Clearing a zone sends in landing craft,
 * and a second, optional zone in the south works the same way without affecting victory. Losing
 * one of the three mission crates ends the game.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US5.h"

namespace campaign {
namespace {

// The first three are needed for victory; secureSouthLanding is secondary and only brings
// reinforcements.
constexpr struct {
  MissionId captureNorthCrates{1}, secureNorthLanding{2}, getBase{3}, secureSouthLanding{4};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.captureNorthCrates, Rank::primary, Text::T_CAMP_US5_5_PRIMARY1, 100},
    {missionIds.secureNorthLanding, Rank::primary, Text::T_CAMP_US5_5_PRIMARY2, 125},
    {missionIds.getBase, Rank::primary, Text::T_MISSION_CAP_DESTROY_BASE, 150},
    {missionIds.secureSouthLanding, Rank::secondary, Text::T_CAMP_US5_5_SECONDARY1, 75},
};

constexpr struct {
  SquadId cratesNW{1}, cratesN{2}, cratesNE{3}, cratesSE{4}, depot{5}, depot2{31}, bridgeN{6}, bridgeS{7};
  SquadId streetN{8}, bombedVillage{9}, riceVillage{10}, behindBase{11}, beachN{12}, beachS{13};
  SquadId bunker{14}, beachTower{15}, baseTower{16}, watchtowerBack{32}, mines{30};
} enemySquadIds;

// The handlers for capture, attack and destruction each test for SE and leave it alone, so the
// mission deals with ids 0, 1 and 2 only.
constexpr struct { UnitId NW{0}, N{1}, NE{2}, SE{3}; } crates;  // `SE` is no part of the crate mission
constexpr UnitId baseId{30};

constexpr Tile baseTile{6, 4};
constexpr Tile northWestCrateTile{9, 18};
constexpr Tile southZoneView{22, 5};
constexpr Tile landingSceneColumn{13, -1};
constexpr int landingCraftEntryColumn = 29;

// A row's tile is where its landing craft goes.
constexpr ShortSpawnRow playerReinforcementsNorth[]{
    {Units::US_TANK_MEDIUM, {28, 18}}, {Units::US_INFANTRY_FLAME, {27, 19}}, {Units::US_INFANTRY_MG, {27, 17}},
    {Units::US_INFANTRY_AT, {28, 20}}, {Units::US_SUPPLYTRUCK, {28, 16}},    {Units::US_TANK_LIGHT, {27, 15}},
};
constexpr ShortSpawnRow playerReinforcementsSouth[]{
    {Units::US_TANK_LIGHT, {28, 10}}, {Units::US_INFANTRY_AT, {28, 9}},      {Units::US_INFANTRY_MG, {28, 11}},
    {Units::US_INFANTRY_AT, {28, 8}}, {Units::US_INFANTRY_MORTAR, {28, 12}},
};

constexpr int cratesToCapture = 3;
// Counts the losses of two squads together, cratesNE and beachN. The southern 7 is made up the
// same way from cratesSE and beachS, so changing the size of these squads on the map means
// checking both numbers.
constexpr int northLandingToDestroy = 6;
constexpr int southLandingtoDestroy = 7;
constexpr Counter northCounter{missionIds.secureNorthLanding, northLandingToDestroy,
                               Text::T_CAMP_US5_5_PRIMARY2_COUNTER};
constexpr Counter southCounter{missionIds.secureSouthLanding, southLandingtoDestroy,
                               Text::T_CAMP_US5_5_SECONDARY1_COUNTER};

/// Capture three crates whole, clear the northern landing zone and take the base. Each zone cleared brings troops.
class Map_US5_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override { startGame(missions, 500); }

  // The landing scene can start in two ways: by a player unit entering the column named here, or
  // by the first crate captured. Capturing and destroying the base lead to the same handler.
  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, missionFailed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onSupplyCrateCaptured);
    addCaptureOrDestroyGoal(Units::JP_HEADQUARTER, ANY, onBaseGotten);
    engine.addOnEnterTileTrigger(landingSceneColumn, {PLAYER_ID}, Stop::yes, startSecureLandingCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnGameResumeTrigger(loadValues);
  }

  // A landing defender that dies aboard a holder or in a cleared bunker or nest is lost as well.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyUnitDestroyed}}; }

  // A game saved before `losses` heard of such defenders kept their bunkers and nests under these keys.
  OldHolderIds northLandingPosts{*this, "northLandingPostIds"};
  OldHolderIds southLandingPosts{*this, "southLandingPostIds"};

  // Both zones are read together because one loss handler serves both and sorts the units by squad
  // afterwards.
  std::vector<UnitId> oldCrewHolders() override { return OldHolderIds::readAll(northLandingPosts, southLandingPosts); }

  void addAiOrders() override {
    orders.holdBuilding(enemySquadIds.cratesNW, crates.NW, northWestCrateTile, 2);
    orders.holdBuilding(enemySquadIds.cratesN, crates.N, {16, 21}, 2);
    orders.holdBuilding(enemySquadIds.cratesNE, crates.NE, {22, 18}, 2);
    orders.holdBuilding(enemySquadIds.cratesSE, crates.SE, {20, 5}, 2);
    // Two squads guard the base building, both with the same tile and radius.
    orders.holdBuilding(enemySquadIds.depot, baseId, baseTile, 2);
    orders.holdBuilding(enemySquadIds.depot2, baseId, baseTile, 2);
    orders.holdTile(enemySquadIds.bridgeN, {14, 12}, 2);
    engine.setSquadCamouCount(enemySquadIds.cratesNE, 1);
    digIn(enemySquadIds.riceVillage, {10, 6});
    digIn(enemySquadIds.behindBase, {1, 9});
    orders.holdTile(enemySquadIds.bridgeS, {14, 5}, 2);
    orders.holdTile(enemySquadIds.streetN, {14, 17}, 2);
    orders.holdTile(enemySquadIds.bombedVillage, {11, 2}, 2);
    orders.holdTile(enemySquadIds.beachN, {21, 14}, 2);
    orders.holdTile(enemySquadIds.beachS, {23, 4}, 2);
    orders.holdTile(enemySquadIds.bunker, {11, 9}, 3);
    orders.holdTile(enemySquadIds.beachTower, {15, 8}, 4);
    orders.holdTile(enemySquadIds.watchtowerBack, {4, 8}, 4);
    orders.holdTile(enemySquadIds.baseTower, {7, 6}, 4);
  }

  // For squads that should be hard to spot and to dislodge: they hold a radius of 3 and get 4 as
  // both camouflage and fortify count.
  void digIn(SquadId squad, Tile tile) {
    orders.holdTile(squad, tile, 3);
    engine.setSquadCamouCount(squad, 4);
    engine.setSquadFortifyCount(squad, 4);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_5_INTRO_FLAVOR1, 4s);

    co_await sayAndMark(Text::T_CAMP_US5_5_INTRO_FLAVOR2, baseTile, 6s, 3s);
    co_await sayAndMark(Text::T_CAMP_US5_5_INTRO_FLAVOR3, northWestCrateTile, 5s, 3s);

    co_await sayWhileMoving(Text::T_CAMP_US5_5_INTRO_FLAVOR4, {2, 21}, 6s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // Only two of the four missions begin here. The landing zones follow when their scene has
    // played.
    startTheMission({missionIds.captureNorthCrates, missionIds.getBase});
  }

  // ---- The crates

  /// Every capture counts, also that of a crate taken back. The first shows no counter.
  SCRIPT_CALLBACK(Task, onSupplyCrateCaptured, Captured capture) {
    // The southern crate shares the template of the others, so the trigger fires for it too and it
    // has to be sorted out by id.
    if (capture.captured.getId() == crates.SE) co_return;
    utils.incrementMissionProgress(missionIds.captureNorthCrates);
    const int captures = engine.getMissionProgress(missionIds.captureNorthCrates);
    // The first capture starts the landing scene if a unit has not already done so by crossing the
    // column. The second shows the counter, and the third accomplishes the goal.
    if (captures == 1) {
      if (isNew(missionIds.secureNorthLanding)) {
        // Only the tile is filled in, as no unit entered anything. Code in the scene that read
        // another field of the entry would get a default value on this path.
        co_await startSecureLandingCutscene({.tile = capture.captured.getTile()});
      }
    } else if (captures >= cratesToCapture) {
      engine.removeTrigger(onSupplyCrateCaptured);
      engine.removeTrigger(missionFailed);  // a crate taken back and lost now loses nothing
      engine.setMissionStatus(missionIds.captureNorthCrates, MissionStatus::ACCOMPLISHED);
      if (checkForVictory()) co_await startVictoryCutscene();
    } else {
      co_await utils.showMissionProgress(captures, Text::T_CAMP_US5_5_PRIMARY1_COUNTER);
    }
  }

  // ---- The landing zones

  /// Reads only the tile, which the camera returns to.
  SCRIPT_CALLBACK(Task, startSecureLandingCutscene, EnterTile entry) {
    // Removed at the start, so that units crossing the column during or after the scene do not
    // replay it. This holds for the start by a captured crate as well.
    engine.removeTrigger(startSecureLandingCutscene);
    co_await utils.startCutscene();
    co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR1, {22, 19}, 7s);
    // The player may take the base before the scene is seen. The tour then has three stops lasting
    // 7 + 7 + 6 = 20 seconds, instead of four lasting 7 + 5 + 7 + 6 = 25.
    if (isAccomplished(missionIds.getBase)) {
      // The short form drops the second stop and the last line, so these two lines come one stop later.
      co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR2, southZoneView, 7s);
      co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR3, entry.tile, 6s);
    } else {
      co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR2, {20, 14}, 5s);
      co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR3, southZoneView, 7s);
      co_await textAndCamMove(Text::T_CAMP_US5_5_PRIMARY2_FLAVOR4, entry.tile, 6s);
    }
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.secureNorthLanding, missionIds.secureSouthLanding);
  }

  Task textAndCamMove(TextKey text, Tile tile, Seconds duration) {
    co_await sayWhileMoving(text, tile, duration);
    co_await utils.antiRush();
  }

  SCRIPT_CALLBACK(void, onEnemyUnitDestroyed, Unit unit) {
    const SquadId squad = unit.getSquadId();
    // The squad decides the zone, not the place where the unit dies. A defender that has wandered
    // off still counts for its own zone, and other enemy units in the area count for none.
    if (squad == enemySquadIds.cratesNE || squad == enemySquadIds.beachN) {
      countKill(missionIds.secureNorthLanding, prepareNorthLandingMissionProgress);
    } else if (squad == enemySquadIds.cratesSE || squad == enemySquadIds.beachS) {
      countKill(missionIds.secureSouthLanding, prepareSouthLandingMissionProgress);
    }
  }

  /// Kills count before the mission has started and after it is over.
  void countKill(MissionId zone, PlainCallback prepare) {
    utils.incrementMissionProgress(zone);
    // The kill is counted immediately but shown later, so several kills can be on the counter
    // before the first callback runs. Once the zone is accomplished, nothing more is queued and no
    // second set of reinforcements is sent.
    if (!isAccomplished(zone)) engine.runForPlayer(PLAYER_ID, prepare);
  }

  PREPARE_CALLBACK(prepareNorthLandingMissionProgress, showNorthLandingMissionProgress);
  PREPARE_CALLBACK(prepareSouthLandingMissionProgress, showSouthLandingMissionProgress);

  SCRIPT_CALLBACK(Task, showNorthLandingMissionProgress) {
    co_await showCounter(northCounter);
    if (!isDue(northCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.secureNorthLanding, MissionStatus::ACCOMPLISHED);
    // The reinforcements are skipped when this was the last goal open, as the victory scene
    // follows instead.
    if (checkForVictory()) {
      co_await startVictoryCutscene();
    } else {
      co_await spawnLctReinforcements(playerReinforcementsNorth, Text::T_CAMP_US5_5_PRIMARY2_FLAVOR5);
    }
  }

  SCRIPT_CALLBACK(Task, showSouthLandingMissionProgress) {
    co_await showCounter(southCounter);
    if (!isDue(southCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.secureSouthLanding, MissionStatus::ACCOMPLISHED);
    // No victory check is needed here, since this goal is not among the three that checkForVictory
    // asks for.
    co_await spawnLctReinforcements(playerReinforcementsSouth, Text::T_CAMP_US5_5_SECONDARY1_FLAVOR1);
  }

  /// The units stay aboard for the player to unload.
  Task spawnLctReinforcements(ShortSpawnTable reinforcements, TextKey text) {
    co_await utils.startCutscene();
    engine.displaySubtitle(text);
    // Takes the first row, so the table must not be empty. The move does not block, and the first
    // craft comes in while the camera is still on its way.
    co_await engine.moveCameraEx(reinforcements.front().tile, 0.7, 5s, Block::no);
    for (const ShortSpawnRow row : reinforcements) {
      // A craft enters at column 29 in the row of its destination and sails straight in: the tank
      // bound for {28, 18} starts at {29, 18}, the infantry bound for {27, 19} at {29, 19}.
      const Tile edge{landingCraftEntryColumn, row.tile.y};
      const Unit craft =
          engine.spawnUnitWithTransporter(PLAYER_ID, Units::US_SHIP_LCT, row.templateId, edge, PLAYER_SQUAD);
      co_await engine.moveUnitEx(craft.getId(), row.tile, Block::yes);
      co_await engine.wait(0.5s);
    }
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
  }

  // ---- The base

  SCRIPT_CALLBACK(Task, onBaseGotten) {
    // Removed because the base can be captured once and destroyed later, which would bring this
    // scene a second time.
    engine.removeTrigger(onBaseGotten);
    co_await utils.setMissionStatus(missionIds.getBase, MissionStatus::ACCOMPLISHED);
    if (checkForVictory()) {
      co_await startVictoryCutscene();
    } else {
      co_await playCutscene(Subtitle{Text::T_CAMP_US5_5_PRIMARY3_FLAVOR1, 5s});
    }
  }

  // ---- Victory

  [[nodiscard]] bool checkForVictory() {
    // Reads the goals and changes nothing, so a caller must mark its own goal first and start the
    // victory scene itself when this returns true.
    return allAccomplished({missionIds.captureNorthCrates, missionIds.secureNorthLanding, missionIds.getBase});
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US5_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US5_5_VICTORY_FLAVOR2, 6s});
  }

  // The southern goal is the only one that can still wait in the queue at a victory. The northern
  // one is also queued, but victory is not reached before it is marked.
  void settleQueuedGoals() override { accomplishIfDue(southCounter); }

  // ---- Defeat

  /// An area attack that hits `SE` gets the hint all the same.
  SCRIPT_CALLBACK(Task, stopAttackingHint, HasAttacked attack) {
    // The attack may carry no defender, so that is tested before the id is read.
    if (attack.defender && attack.defender->getId() == crates.SE) co_return;
    co_await utils.attackedWarning(attack, stopAttackingBuilding, Units::SUPPLY_CRATES);
  }

  /// At once, in either turn, and without the usual blank second.
  SCRIPT_CALLBACK(Task, missionFailed, Unit crate) {
    // The order of the two tests matters: begin claims the defeat, so it must not be reached for
    // the southern crate. When it returns false, this handler stops and the goal is not marked as
    // failed.
    if (crate.getId() == crates.SE || !ending.begin(Ending::defeat)) co_return;
    utils.disablePlayerInteraction();
    engine.dismissSubtitle();
    engine.setMissionStatus(missionIds.captureNorthCrates, MissionStatus::FAILED);
    co_await endGameWith(Text::T_MISSION_FAILED);
  }
};

}  // namespace

EXPORT_MAP(Map_US5_5)

}  // namespace campaign
