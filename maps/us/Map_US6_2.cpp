/*
 * Sets up and runs one campaign map: tables of missions, squads, orders and spawns feed a map
 * class that reacts to engine triggers. setTriggers connects the events; the callbacks update
 * counts or mission status and play scenes, some directly and some through engine.runForPlayer.
 * Scenes are coroutines, so the game can change while one is suspended, which is why one-time
 * triggers are removed before their scene starts. Counts that later decisions rest on sit in saved
 * fields. The map is won once enough units have left through the escape area, and lost when no
 * units remain before that.
 */
#include <algorithm>

#include "library/Names.h"
#include "library/text/US6.h"
#include "maps/us/US6Map.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId CROSS_THE_AREA{1}, DESTROY_WATCHTOWERS{2}, CAPTURE_SUPPLIES{3}, DEFEAT_AMBUSH_SQUAD{4};
} missionIds;

// These rows exist from the start, but each mission is announced later by a scene: the intro takes
// the crossing and the supplies, the watchtower scene takes the towers.
constexpr MissionRow missions[]{
    {missionIds.CROSS_THE_AREA, Rank::primary, Text::T_CAMP_US6_2_PRIMARY1, 100},
    {missionIds.DESTROY_WATCHTOWERS, Rank::secondary, Text::T_CAMP_US6_2_SECONDARY1, 100},
    {missionIds.CAPTURE_SUPPLIES, Rank::secondary, Text::T_CAMP_US6_2_SECONDARY2, 50},
};
// Kept apart from the rows above because playAmbush creates this mission only after an ambush has
// been sprung, so the player doesn't see it coming.
constexpr MissionRow hiddenMissions[]{
    {missionIds.DEFEAT_AMBUSH_SQUAD, Rank::secondary, Text::T_CAMP_US6_2_SECONDARY3, 50},
};

// AMBUSH has no units at first and no row in startOrders; spawnEnemyAmbushSquad fills it and gives
// its order.
constexpr struct {
  SquadId DEFENDERS_SUPPLY_CRATES_NORTH_WEST{1}, DEFENDERS_VILLAGE_WEST{2}, DEFENDERS_VILLAGE_SOUTH_WEST{3};
  SquadId DEFENDERS_SUPPLY_CRATES_NORTH_EAST{4}, DEFENDERS_BRIDGE_SOUTH{5}, DEFENDERS_VILLAGE_EAST{6};
  SquadId DEFENDERS_DEEP_JUNGLE{7}, AMBUSH{8};
  SquadId WATCHTOWER_VILLAGE_WEST{21}, WATCHTOWER_VILLAGE_SOUTH{22}, WATCHTOWER_CENTER{23}, WATCHTOWER_VILLAGE_EAST{24};
  SquadId MG_NEST_SUPPLY_CRATES_NORTH_WEST{31}, MG_NEST_SUPPLY_CRATES_NORTH_EAST{32}, MG_NEST_BRIDGE_SOUTH{33};
  SquadId SNIPER_DEEP_JUNGLE_ONE{34}, SNIPER_DEEP_JUNGLE_TWO{35}, MINES{50};
} enemySquadIds;

constexpr UnitId SUPPLY_CRATE_WEST_UNIT_ID{6};
[[maybe_unused]] constexpr UnitId SUPPLY_CRATE_EAST_UNIT_ID{4};  // any id but the western one means east

// Radii for the orders below: 2 for the defender squads and the ambush, 3 for the MG nests, 4 for
// watchtowers and snipers.
constexpr int aiRadiusNormal = 2;
constexpr int aiRadiusWide = 3;
constexpr int aiRadiusArtillery = 4;

constexpr OrderRow startOrders[]{
    {enemySquadIds.DEFENDERS_SUPPLY_CRATES_NORTH_WEST, Tile{7, 16}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_WEST, Tile{5, 11}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_SOUTH_WEST, Tile{8, 6}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_SUPPLY_CRATES_NORTH_EAST, Tile{14, 18}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_BRIDGE_SOUTH, Tile{15, 19}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_EAST, Tile{20, 10}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_DEEP_JUNGLE, Tile{19, 16}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_WEST, Tile{8, 7}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_SOUTH, Tile{6, 9}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_CENTER, Tile{14, 11}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_EAST, Tile{20, 9}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_SUPPLY_CRATES_NORTH_WEST, Tile{5, 16}, aiRadiusWide, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_SUPPLY_CRATES_NORTH_EAST, Tile{11, 18}, aiRadiusWide, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_BRIDGE_SOUTH, Tile{14, 7}, aiRadiusWide, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_DEEP_JUNGLE_ONE, Tile{17, 19}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_DEEP_JUNGLE_TWO, Tile{18, 18}, aiRadiusArtillery, AiOrder::DEFEND},
};

// Centre of the area that evacuates a unit, with radius 1. The unit is then walked one column
// further, to exitTile, before it is taken off the map.
constexpr Tile escapeArea{22, 14};
constexpr Tile exitTile{23, 14};

// Each row holds a unit kind, the tile where it appears and the tile it marches to. The first row
// matters most: its target becomes the centre that the whole squad holds, so reordering rows moves
// the defence. A table must not be empty, as its front row is read.
constexpr ArrivalRow enemySouthernAmbushSquad[]{
    {Units::JP_TANK_AMPHIBIOUS, {12, 3}, {9, 5}},
    {Units::JP_TANK_AMPHIBIOUS, {12, 3}, {10, 5}},
    {Units::JP_TANK_AMPHIBIOUS, {12, 2}, {10, 4}},
};
constexpr ArrivalRow enemyNorthernAmbushSquad[]{
    {Units::JP_TANK_AMPHIBIOUS, {0, 15}, {4, 14}},
    {Units::JP_TANK_AMPHIBIOUS, {1, 16}, {4, 15}},
    {Units::JP_TANK_AMPHIBIOUS, {0, 15}, {3, 15}},
};
// Three of them are sent to the same tile.
constexpr ArrivalRow enemyEasternAmbushSquad[]{
    {Units::JP_INFANTRY_MG, {8, 21}, {9, 17}},
    {Units::JP_INFANTRY_AT, {8, 21}, {9, 18}},
    {Units::JP_TANK_AMPHIBIOUS, {8, 21}, {9, 18}},
    {Units::JP_INFANTRY_MORTAR, {8, 21}, {9, 18}},
};

// Used both as the spawn tile of all three units in a table and as the point that the camera and
// the lifted fog centre on.
constexpr Tile reinforcementSiteWest{6, 20};
constexpr Tile reinforcementSiteEast{14, 20};
constexpr ShortSpawnRow playerCrateReinforcementWest[]{
    {Units::US_INFANTRY_AT, reinforcementSiteWest},
    {Units::US_INFANTRY_MG, reinforcementSiteWest},
    {Units::US_INFANTRY_MORTAR, reinforcementSiteWest},
};
constexpr ShortSpawnRow playerCrateReinforcementEast[]{
    {Units::US_INFANTRY_MG, reinforcementSiteEast},
    {Units::US_INFANTRY_FLAME, reinforcementSiteEast},
    {Units::US_TANK_LIGHT, reinforcementSiteEast},
};

// Reached with "at least", so a third unit wins the map even while others are still on it.
constexpr int MINIMUM_UNITS_TO_ESCAPE = 3;
constexpr int WATCHTOWERS_TO_DESTROY = 4;
constexpr int SUPPLY_CRATES_TO_CAPTURE = 2;
// Binds a mission to its target number and popup text, so that counting, announcing and showing
// progress all work from the same values.
constexpr Counter watchtowerCounter{missionIds.DESTROY_WATCHTOWERS, WATCHTOWERS_TO_DESTROY,
                                    Text::T_CAMP_US6_2_SECONDARY1_COUNTER};
constexpr Counter crateCounter{missionIds.CAPTURE_SUPPLIES, SUPPLY_CRATES_TO_CAPTURE,
                               Text::T_CAMP_US6_2_SECONDARY2_COUNTER};

/// Get three units out through the jungle, past watchtowers and an ambush. Captured supplies bring more troops.
class Map_US6_2 final : public US6Map {
  using US6Map::US6Map;

  // Raised before the leaving scene plays and read after it by enoughHaveEscaped.
  SavedCount unitsEvacuated{*this, "unitsEvacuated"};
  SavedCount watchtowersDestroyed{*this, "watchtowersDestroyed"};
  // A copy of the engine's mission progress, set from it after each new crate rather than counted
  // separately.
  SavedCount supplyCratesCaptured{*this, "supplyCratesCaptured"};
  // A crate taken back by the enemy and captured again has counted already.
  SavedUnitMarks countedSupplyCrates{*this, "countedSupplyCrate"};
  // A watchtower that the player captured counted then, also if it was taken back since.
  SavedUnitMarks capturedWatchtowers{*this, "capturedWatchtower"};

  // ---- Start

  void onGameStart() override { startGame(missions, 1000); }

  // Both the counting triggers and the announcing ones are armed here from the start, so towers
  // and crates count even before their missions have been announced.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, onUnitDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_WATCHTOWER}, onEnemyWatchtowerDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_WATCHTOWER}, onEnemyWatchtowerCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onEnemySupplyCrateCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, onEnemySupplyCrateDestroyed);
    // Fires for any squad; the callback picks out the ambush squad itself.
    engine.addOnSquadDestroyedTrigger(ANY, onEnemySquadDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID}, onEnemyAttacked);
    engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, onEnemySighted);
    // Makes sure the watchtower mission is announced in round 3 at the latest, if no tower has
    // been sighted and none has attacked by then.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 3}, onTurnStart);
    watchEscapeArea();
    // Three entrances to a single ambush: whichever is entered first removes all three triggers.
    utils.addOnEnterAreaTrigger({11, 5}, 3, {PLAYER_ID}, Stop::yes, onEnterSouthAmbushArea);
    utils.addOnEnterAreaTrigger({3, 15}, 3, {PLAYER_ID}, Stop::yes, onEnterNorthAmbushArea);
    utils.addOnEnterAreaTrigger({10, 16}, 2, {PLAYER_ID}, Stop::yes, onEnterEastAmbushArea);
    // Warns the player off shooting at crates, since destroying one fails the mission to capture
    // them.
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, stopAttackingHint);
  }

  // A unit that dies aboard a holder or in a cleared nest is lost as well. One led off the map is not.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, onUnitDestroyed}}; }

  // Puts the loss callback back after onEnterEscapeArea has removed it, this time through the loss
  // watch instead of the plain destroyed trigger.
  void watchForLosses() { losses.addOnUnitGoneTrigger({PLAYER_ID}, onUnitDestroyed); }

  // Called at setup and again after each evacuation, because the callback removes the trigger for
  // the length of its scene.
  void watchEscapeArea() { utils.addOnEnterAreaTrigger(escapeArea, 1, {PLAYER_ID}, Stop::yes, onEnterEscapeArea); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_INTRO_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_INTRO_FLAVOR2, 3s);
    // The fog is lifted before the camera travels, so the area is visible on arrival, and is
    // lowered again below with the same tile and radius.
    engine.revealFogOfWar(escapeArea, 1, Reveal::yes);
    co_await engine.moveCameraEx(escapeArea, 0.7, 3s, Block::yes);
    engine.showMarkerAt(escapeArea);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_INTRO_FLAVOR3, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_SECONDARY1_FLAVOR1, 2s);
    co_await engine.wait(0.5s);
    utils.hideAllMarkers();
    engine.revealFogOfWar(escapeArea, 1, Reveal::no);
    co_await engine.moveCameraEx({2, 3}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_PRIMARY1_FLAVOR3, 4s);
    co_await utils.endCutscene();

    // Comes after endCutscene, so the missions are announced once the scene is closed. The
    // watchtowers are left out here and get their own scene.
    co_await announceMissions(missionIds.CROSS_THE_AREA, CountedMission{crateCounter, supplyCratesCaptured});
  }

  // ---- The escape

  SCRIPT_CALLBACK(Task, onEnterEscapeArea, EnterTile entry) {
    // The unit may be gone by the time this runs. Returning before the removals keeps the area
    // armed for the next unit.
    if (!engine.getUnitById(entry.unitId)) co_return;
    // Without this a second unit entering during the scene would start another scene on top of it.
    engine.removeTrigger(onEnterEscapeArea);
    // While the unit is led out no loss may end the game; startLeaveAreaCutscene makes that test
    // itself once the unit is off the map.
    engine.removeTrigger(onUnitDestroyed);
    unitsEvacuated.increment();
    cutsceneHighlightUnitId = entry.unitId;
    co_await startLeaveAreaCutscene(entry.unitId);
  }

  /// Is told its unit, since a watchtower sighted meanwhile takes over the highlight.
  Task startLeaveAreaCutscene(UnitId unit) {
    co_await utils.startCutscene();
    co_await engine.moveUnitEx(unit, exitTile, Block::yes);
    engine.removeUnitEx(unit, Animate::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    // Tested only after the removal, so the unit just evacuated no longer counts as present. If it
    // was the last one, the total decides: two evacuated before it make three and win, one before
    // it makes two and loses. Nothing is armed again in that case.
    if (!checkForPlayerUnitsLeft()) {
      endWithoutUnits();
      co_return;
    }
    watchEscapeArea();
    watchForLosses();
    // Runs after each evacuation, so the third unit out completes the mission without waiting for
    // the rest.
    if (enoughHaveEscaped()) accomplishEscape();
  }

  bool enoughHaveEscaped() const { return unitsEvacuated >= MINIMUM_UNITS_TO_ESCAPE; }

  // Reached from the leaving scene and from endWithoutUnits. The status is set before the victory
  // callback is handed over, as that callback makes no test of its own.
  void accomplishEscape() {
    engine.setMissionStatus(missionIds.CROSS_THE_AREA, MissionStatus::ACCOMPLISHED);
    engine.runForPlayer(PLAYER_ID, checkForVictory);
  }

  // ---- The ambush

  SCRIPT_CALLBACK(Task, onEnterSouthAmbushArea) {
    // Has to come before the await: once the scene suspends, a unit could enter one of the other
    // areas and bring a second ambush.
    removeAmbushAreas();
    co_await startSouthernAmbushCutscene();
  }

  SCRIPT_CALLBACK(Task, onEnterNorthAmbushArea) {
    removeAmbushAreas();
    co_await startNorthernAmbushCutscene();
  }

  SCRIPT_CALLBACK(Task, onEnterEastAmbushArea) {
    removeAmbushAreas();
    co_await startEasternAmbushCutscene();
  }

  /// Only the area entered first has its ambush.
  void removeAmbushAreas() {
    engine.removeTrigger(onEnterSouthAmbushArea);
    engine.removeTrigger(onEnterNorthAmbushArea);
    engine.removeTrigger(onEnterEastAmbushArea);
  }

  // These three only choose a site and a table and pass on the task of playAmbush. The tables have
  // static storage, so they are still there whenever the suspended task resumes.
  Task startSouthernAmbushCutscene() { return playAmbush({9, 5}, enemySouthernAmbushSquad); }
  Task startNorthernAmbushCutscene() { return playAmbush({4, 14}, enemyNorthernAmbushSquad); }
  Task startEasternAmbushCutscene() { return playAmbush({9, 18}, enemyEasternAmbushSquad); }

  Task playAmbush(Tile site, ArrivalTable ambushSquad) {
    // Read before any camera move, so the view can return to where the player was looking.
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_AMBUSH_FLAVOR1, 2s);
    engine.revealFogOfWar(site, 3, Reveal::yes);
    co_await engine.moveCameraEx(site, 0.7, 1.5s, Block::yes);
    // Awaited, so the following subtitle and the lowering of the fog wait until the squad has
    // marched in and has its order.
    co_await spawnEnemyAmbushSquad(ambushSquad);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_AMBUSH_FLAVOR2, 3s);
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(site, 3, Reveal::no);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    co_await utils.endCutscene();

    // The scene is over, but the player stays locked out while the new mission is created, started
    // and left on screen for two seconds.
    utils.disablePlayerInteraction();
    // Must precede startMission, because the ambush mission has no row among those created at the
    // start.
    utils.createMissions(hiddenMissions);
    startMission(missionIds.DEFEAT_AMBUSH_SQUAD);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  Task spawnEnemyAmbushSquad(ArrivalTable ambushSquad) {
    co_await marchIn(AI_ID, enemySquadIds.AMBUSH, ambushSquad);
    // Given after the march, or the units might not reach their own tiles. The centre is the first
    // row's target: {9, 5} in the south, which is also the scene's site, but {9, 17} in the east,
    // where the camera looks at {9, 18}.
    orders.holdTile(enemySquadIds.AMBUSH, ambushSquad.front().moveTile, aiRadiusNormal);
  }

  SCRIPT_CALLBACK(void, onEnemySquadDestroyed, SquadId squad) {
    // Other squads leave the trigger in place, so it still hears the ambush squad fall later.
    if (squad != enemySquadIds.AMBUSH) return;
    engine.removeTrigger(onEnemySquadDestroyed);
    engine.setMissionStatus(missionIds.DEFEAT_AMBUSH_SQUAD, MissionStatus::ACCOMPLISHED);
  }

  // ---- The watchtowers

  SCRIPT_CALLBACK(void, onEnemyAttacked, HasAttacked attack) { meet(attack.attacker); }
  SCRIPT_CALLBACK(void, onEnemySighted, Sighted sighting) { meet(sighting.seenUnit); }
  // The round comes without a tower, so unlike meet this path sets no highlight.
  SCRIPT_CALLBACK(void, onTurnStart) { announceWatchtowers(); }

  void meet(Unit enemy) {
    // Both triggers report every kind of enemy unit. Leaving here keeps them armed until a
    // watchtower is the one that was seen or attacked.
    if (enemy.getTemplateId() != Units::JP_WATCHTOWER) return;
    cutsceneHighlightUnitId = enemy.getId();
    announceWatchtowers();
  }

  // Sighting, attack and round 3 all lead here. Removing all three triggers at once keeps the
  // mission from being announced twice.
  void announceWatchtowers() {
    engine.removeTrigger(onTurnStart);
    engine.removeTrigger(onEnemySighted);
    engine.removeTrigger(onEnemyAttacked);
    engine.runForPlayer(PLAYER_ID, prepareWatchtowerCutscene);
  }

  PREPARE_CALLBACK(prepareWatchtowerCutscene, playWatchtowerMissionCutscene);

  SCRIPT_CALLBACK(Task, playWatchtowerMissionCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await showHighlight(1);
    // These lines are about the watchtowers, although their mission is SECONDARY1.
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_SECONDARY2_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_SECONDARY2_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_SECONDARY2_FLAVOR3, 3s);
    // Takes the same radius as showHighlight above; change the two together.
    co_await coverHighlight(1);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    // Towers may already have fallen or been captured by now, so the saved count goes along with
    // the counter.
    co_await announceMissions(CountedMission{watchtowerCounter, watchtowersDestroyed});
  }

  SCRIPT_CALLBACK(void, onEnemyWatchtowerDestroyed, Unit watchtower) {
    // A tower can be captured, retaken by the enemy and then destroyed. The capture raised the
    // count by one and left a mark, so the destruction adds nothing.
    if (!capturedWatchtowers.has(watchtower.getId())) countWatchtower();
  }

  /// A captured watchtower can no longer be destroyed: it counts as one.
  SCRIPT_CALLBACK(void, onEnemyWatchtowerCaptured, Captured capture) {
    // Only the first capture of a tower marks it and counts; capturing it again after losing it
    // changes nothing.
    if (capturedWatchtowers.markFirstTime(capture.captured.getId())) countWatchtower();
  }

  void countWatchtower() { countAndSave(watchtowerCounter, watchtowersDestroyed, prepareWatchtowerMissionProgress); }

  PREPARE_CALLBACK(prepareWatchtowerMissionProgress, showWatchtowerMissionProgress);

  SCRIPT_CALLBACK(Task, showWatchtowerMissionProgress) {
    co_await showOrAccomplish(watchtowerCounter, onEnemyWatchtowerDestroyed);
  }

  // ---- The supply crates

  /// Every capture brings troops, even after the mission has failed; each crate counts once.
  SCRIPT_CALLBACK(void, onEnemySupplyCrateCaptured, Captured capture) {
    const UnitId crate = capture.captured.getId();
    // Kept in a variable because mark changes the answer, and the choice of popup below still
    // needs the earlier one.
    const bool isNewCrate = !countedSupplyCrates.has(crate);
    if (isNewCrate) {
      countedSupplyCrates.mark(crate);
      // The engine's progress is raised first and then copied to the saved count. The first crate
      // takes both from 0 to 1.
      utils.incrementMissionProgress(missionIds.CAPTURE_SUPPLIES);
      supplyCratesCaptured.set(engine.getMissionProgress(missionIds.CAPTURE_SUPPLIES));
    }
    // Passes the crate to the scene, which reads this field when it starts.
    cutsceneHighlightUnitId = crate;
    // Queued ahead of the progress popup. A crate captured for the second time gets this scene and
    // its troops but no popup.
    engine.runForPlayer(PLAYER_ID, prepareSupplyCrateCapturedCutscene);
    if (isNewCrate && !hasFailed(missionIds.CAPTURE_SUPPLIES)) {
      engine.runForPlayer(PLAYER_ID, prepareSupplyCrateMissionProgress);
    }
  }

  SCRIPT_CALLBACK(void, onEnemySupplyCrateDestroyed) {
    // One lost crate is enough to fail the mission. The capture trigger stays, so the other crate
    // can still bring troops.
    engine.removeTrigger(onEnemySupplyCrateDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_SUPPLIES, MissionStatus::FAILED);
  }

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::SUPPLY_CRATES);

  PREPARE_CALLBACK(prepareSupplyCrateCapturedCutscene, playSupplyCrateCapturedCutscene);

  /// Takes its crate on taking the stage: a watchtower sighted once the scene has begun highlights the tower for its
  /// own scene, and this one leaves it highlighted.
  SCRIPT_CALLBACK(Task, playSupplyCrateCapturedCutscene) {
    const UnitId crate = cutsceneHighlightUnitId;
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    // If the crate has gone before its scene starts, no troops come, but the subtitles still play.
    if (engine.getUnitById(crate)) {
      // Crate 6 brings an AT, an MG and a mortar unit to {6, 20}; any other crate brings the
      // eastern table to {14, 20}.
      const bool isWest = crate == SUPPLY_CRATE_WEST_UNIT_ID;
      const Tile site = isWest ? reinforcementSiteWest : reinforcementSiteEast;
      engine.revealFogOfWar(site, 2, Reveal::yes);  // and it stays lifted
      co_await engine.moveCameraEx(site, 0.7, 1s, Block::yes);
      spawnPlayerReinforcementUnits(isWest ? playerCrateReinforcementWest : playerCrateReinforcementEast);
    }
    // Chooses the line by progress: at 1 of 2 crates the first text is shown, at 2 the second.
    if (engine.getMissionProgress(missionIds.CAPTURE_SUPPLIES) < SUPPLY_CRATES_TO_CAPTURE) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_REINFORCEMENTS_FLAVOR1, 5s);
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_2_REINFORCEMENTS_FLAVOR2, 3s);
    }
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    if (cutsceneHighlightUnitId == crate) resetCutsceneHighlight();
    co_await utils.endCutscene();
  }

  void spawnPlayerReinforcementUnits(ShortSpawnTable unitTable) { spawnAll(PLAYER_ID, PLAYER_SQUAD, unitTable); }

  PREPARE_CALLBACK(prepareSupplyCrateMissionProgress, showSupplyCrateMissionProgress);

  SCRIPT_CALLBACK(Task, showSupplyCrateMissionProgress) {
    co_await showCounter(crateCounter);
    // With one crate still to go, both triggers stay armed for it.
    if (!isDue(crateCounter)) co_return;
    // Once both crates are counted, losing one can no longer fail the mission, and capturing one
    // again no longer brings troops.
    engine.removeTrigger(onEnemySupplyCrateCaptured);
    engine.removeTrigger(onEnemySupplyCrateDestroyed);
    co_await utils.setMissionStatus(missionIds.CAPTURE_SUPPLIES, MissionStatus::ACCOMPLISHED);
  }

  // ---- Victory

  /// Tests nothing: it is asked for only once the escape is accomplished.
  SCRIPT_CALLBACK(Task, checkForVictory) { co_await startVictoryCutscene(); }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US6_2_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US6_2_VICTORY_FLAVOR2, 3s},
                         Subtitle{Text::T_CAMP_US6_2_VICTORY_FLAVOR3, 2s});
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, onUnitDestroyed) {
    if (!checkForPlayerUnitsLeft()) endWithoutUnits();
  }

  /// Captured crates and the like do not count. Nor does the scan see every unit: a game may number those that it
  /// makes, such as the crates' reinforcements, above it. So where the scan finds nobody, the game is asked.
  bool checkForPlayerUnitsLeft() {
    const bool scanFindsOne = std::ranges::any_of(
        scanUnits(), [](Unit unit) { return unit.getPlayerId() == PLAYER_ID && counts(unit.getTemplateId()); });
    // Asked only if the scan found nobody, and with the kinds that the scan skips left out, so
    // both tests mean the same units.
    return scanFindsOne || !engine.noUnitsLeftExt(PLAYER_ID, uncounted());
  }

  // Relies on the numeric order of the template ids. The scan and the exclusion list both go
  // through it, so changing the range here changes both.
  static bool counts(TemplateId kind) { return isBetween(kind, Units::ALMIGHTY_GOD, Units::US_HEADQUARTER); }

  // Builds the opposite of counts by walking all members of Units, so a newly added kind is sorted
  // without a second list to maintain.
  static std::vector<TemplateId> uncounted() {
    std::vector<TemplateId> kinds;
    for (const auto& [kind, name] : membersOf<Units>()) {
      if (!counts(kind)) kinds.push_back(kind);
    }
    return kinds;
  }

  // Running out of units is no defeat in itself: with three or more evacuated it completes the
  // escape, with two or fewer it fails the map.
  void endWithoutUnits() {
    if (enoughHaveEscaped()) {
      accomplishEscape();
    } else {
      transitionToFail();
    }
  }
};

}  // namespace

EXPORT_MAP(Map_US6_2)

}  // namespace campaign
