/*
 * Runs a map on which the player takes a depot while an enemy convoy drives for the city. Engine
 * triggers registered in setTriggers drive it: callbacks record events in saved fields at once,
 * and scenes that may have to wait are queued through engine.runForPlayer. Two saved flags, for
 * the convoy reaching the city and for the player entering it, decide between stronger defenders
 * and healed ones. Kills and losses arrive through the destroyed triggers and the loss watch, and
 * are sorted by squad or unit kind. Victory needs both primary missions and is tested whenever one
 * of them is completed.
 */
#include <algorithm>
#include <cmath>

#include "library/text/US6.h"
#include "maps/us/US6Map.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId CAPTURE_DESTROY_ENEMY_DEPOT{1}, DESTROY_CITY_DEFENDERS{2};
  MissionId DESTROY_REINFORCEMENT_CONVOY{3}, CAPTURE_DESTROY_ENEMY_HARBOR{4}, DO_NOT_LOSE_ENGINEERS{5};
} missionIds;

// All five are created at the start but announced in pairs or singly: depot and harbor after the
// intro, convoy and engineers after the first unit is selected, the defenders once the player
// enters the city.
constexpr MissionRow missions[]{
    {missionIds.CAPTURE_DESTROY_ENEMY_DEPOT, Rank::primary, Text::T_CAMP_US6_3_PRIMARY1, 100},
    {missionIds.DESTROY_CITY_DEFENDERS, Rank::primary, Text::T_CAMP_US6_3_PRIMARY2, 100},
    {missionIds.DESTROY_REINFORCEMENT_CONVOY, Rank::secondary, Text::T_CAMP_US6_3_SECONDARY1, 50},
    {missionIds.CAPTURE_DESTROY_ENEMY_HARBOR, Rank::secondary, Text::T_CAMP_US6_3_SECONDARY2, 50},
    {missionIds.DO_NOT_LOSE_ENGINEERS, Rank::secondary, Text::T_CAMP_US6_3_SECONDARY3, 50},
};

// CONVOY and the two city waves have no row in startOrders, since their units arrive during play
// and get orders then. These squad ids also decide which kills count towards which mission.
constexpr struct {
  SquadId DEFENDERS_VILLAGE_NORTH{1}, DEFENDERS_DEEP_JUNGLE{2}, DEFENDERS_HARBOR{3};
  SquadId DEFENDERS_FORESTS{4}, DEFENDERS_ROAD{5}, DEFENDERS_VILLAGE_SOUTH{6};
  SquadId DEFENDERS_CITY_WAVE_ONE{7}, DEFENDERS_CITY_WAVE_TWO{8}, CONVOY{11};
  SquadId WATCHTOWER_CLIFF_SOUTH{21}, WATCHTOWER_CLIFF_NORTH{22}, WATCHTOWER_CROSSING{23}, MG_NEST_HARBOR{24};
  SquadId SNIPER_DEEP_JUNGLE{31}, SNIPER_CROSSING{32}, SNIPER_FOREST_SOUTH{33}, MINES{50};
} enemySquadIds;

// Used only to place markers in the scene about the engineers. Losses go by unit kind, so
// engineers with other ids count too.
constexpr UnitId PLAYER_ENGINEER_ONE_UNIT_ID{46};
constexpr UnitId PLAYER_ENGINEER_TWO_UNIT_ID{47};

// Shared by the camera, the fog, the area that the convoy must reach and the tile that both waves
// hold, so moving it shifts all of them.
constexpr Tile city{14, 2};
constexpr Tile convoyArrival{15, 25};

// 1 is for the moving convoy, 2 for the defender squads, 3 for the MG nest and the city waves, 4
// for watchtowers and snipers.
constexpr int aiRadiusShort = 1;
constexpr int aiRadiusNormal = 2;
constexpr int aiRadiusWide = 3;
constexpr int aiRadiusArtillery = 4;

constexpr OrderRow startOrders[]{
    {enemySquadIds.DEFENDERS_VILLAGE_NORTH, Tile{4, 18}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_DEEP_JUNGLE, Tile{7, 25}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_HARBOR, Tile{8, 14}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_FORESTS, Tile{8, 7}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_ROAD, Tile{11, 11}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_SOUTH, Tile{13, 8}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_CLIFF_SOUTH, Tile{10, 18}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_CLIFF_NORTH, Tile{12, 21}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_CROSSING, Tile{13, 11}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_HARBOR, Tile{7, 13}, aiRadiusWide, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_DEEP_JUNGLE, Tile{7, 23}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_CROSSING, Tile{12, 15}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_FOREST_SOUTH, Tile{10, 6}, aiRadiusArtillery, AiOrder::DEFEND},
};

constexpr int ROUND_OF_ENEMY_CONVOY_SPAWN = 5;
// Three rows, matching CONVOY_UNITS_TO_DESTROY. Change one with the other, or the mission could
// end too early or never.
constexpr ArrivalRow enemyConvoy[]{
    {Units::JP_SUPPLYTRUCK, {15, 27}, {15, 24}},
    {Units::JP_SUPPLYTRUCK, {15, 27}, {15, 25}},
    {Units::JP_SUPPLYTRUCK, {15, 27}, {16, 26}},
};

// Each wave has five rows in its normal and its enhanced form, so the two waves make the 10
// defenders of CITY_ENEMIES_TO_DESTROY whichever form comes.
constexpr ArrivalRow enemyCityWaveOne[]{
    {Units::JP_INFANTRY_MG, {16, 0}, {14, 3}},     {Units::JP_INFANTRY_MG, {16, 0}, {15, 2}},
    {Units::JP_INFANTRY_AT, {16, 0}, {16, 2}},     {Units::JP_TANK_LIGHT, {16, 0}, {15, 1}},
    {Units::JP_INFANTRY_MORTAR, {16, 0}, {16, 1}},
};
constexpr ArrivalRow enemyCityWaveTwo[]{
    {Units::JP_INFANTRY_AT, {15, 0}, {13, 3}},     {Units::JP_INFANTRY_AT, {15, 0}, {14, 2}},
    {Units::JP_TANK_LIGHT, {14, 0}, {13, 1}},      {Units::JP_INFANTRY_MG, {13, 0}, {12, 2}},
    {Units::JP_INFANTRY_MORTAR, {13, 0}, {12, 1}},
};
// The same five target tiles as the normal wave, but one MG unit gives way to a light tank and the
// light tank to a medium one.
constexpr ArrivalRow enemyCityWaveEnhancedOne[]{
    {Units::JP_INFANTRY_MG, {16, 0}, {14, 3}},     {Units::JP_TANK_LIGHT, {16, 0}, {15, 2}},
    {Units::JP_INFANTRY_AT, {16, 0}, {16, 2}},     {Units::JP_TANK_MEDIUM, {16, 0}, {15, 1}},
    {Units::JP_INFANTRY_MORTAR, {16, 0}, {16, 1}},
};
// Here an AT unit gives way to a light tank and the MG unit to a medium tank, again on the same
// target tiles.
constexpr ArrivalRow enemyCityWaveEnhancedTwo[]{
    {Units::JP_INFANTRY_AT, {15, 0}, {13, 3}},     {Units::JP_TANK_LIGHT, {14, 0}, {14, 2}},
    {Units::JP_TANK_LIGHT, {14, 0}, {13, 1}},      {Units::JP_TANK_MEDIUM, {13, 0}, {12, 2}},
    {Units::JP_INFANTRY_MORTAR, {13, 0}, {12, 1}},
};

constexpr int CONVOY_UNITS_TO_DESTROY = 3;
constexpr int CITY_ENEMIES_TO_DESTROY = 10;
// Also the starting value of engineersLeft, which counts down to 0.
constexpr int ENGINEERS_TO_LOSE = 2;
constexpr Counter convoyCounter{missionIds.DESTROY_REINFORCEMENT_CONVOY, CONVOY_UNITS_TO_DESTROY,
                                Text::T_CAMP_US6_3_SECONDARY1_COUNTER};
constexpr Counter defenderCounter{missionIds.DESTROY_CITY_DEFENDERS, CITY_ENEMIES_TO_DESTROY,
                                  Text::T_CAMP_US6_3_PRIMARY2_COUNTER};
// This one counts down.
constexpr Counter engineerCounter{missionIds.DO_NOT_LOSE_ENGINEERS, ENGINEERS_TO_LOSE,
                                  Text::T_CAMP_US6_3_SECONDARY3_COUNTER};

/// Take the depot in the city and destroy its defenders. A convoy that gets through makes them stronger.
class Map_US6_3 final : public US6Map {
  using US6Map::US6Map;

  // Set as soon as a truck enters the area, ahead of its scene. It selects the enhanced waves and
  // keeps the convoy mission from being accomplished afterwards.
  SavedVariable<bool> enemyConvoyHasReachedDestination{*this, "enemyConvoyHasReachedDestination", false};
  SavedCount convoyUnitsDestroyed{*this, "convoyUnitsDestroyed"};
  // Tells the convoy's scene whether the defenders are already on the map and can be healed.
  SavedVariable<bool> playerHasEnteredCity{*this, "playerHasEnteredCity", false};
  // Saved, though nothing tests it: both waves come in one scene.
  SavedCount enemyCityDefenderWaveSpawned{*this, "enemyCityDefenderWaveSpawned"};
  // The saved count stops at 10, the number that the mission asks for.
  SavedCount enemyCityDefendersDestroyed{*this, "enemyCityDefendersDestroyed", Cap{CITY_ENEMIES_TO_DESTROY}};
  SavedVariable<int> engineersLeft{*this, "engineersLeft", ENGINEERS_TO_LOSE};
  // A game saved before `losses` heard of units lost in a holder kept the holders of city defenders under this key.
  // It marked the nests of engineers by id as well ("nestWithEngineer_<id>"): the loss watch finds those nests by
  // itself, among the ids that it looks over.
  OldHolderIds cityDefenderPosts{*this, "cityDefenderPostIds"};
  UnitScan scan{*this};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, onUnitSelected);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, onUnitDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onEnemyDepotCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, onEnemyDepotDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onEnemyHarborCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onEnemyHarborDestroyed);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = ROUND_OF_ENEMY_CONVOY_SPAWN}, onTurnStart);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    // Hears the loss of any enemy unit; the callback sorts out trucks and city defenders by squad.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, onEnemySighted);
    // Enemy units other than trucks can enter this area too, the city waves among them, so the
    // callback has to check the squad.
    utils.addOnEnterAreaTrigger(city, 2, {AI_ID}, Stop::no, onEnemyEnterArea);
    utils.addOnEnterAreaTrigger({13, 3}, 3, {PLAYER_ID}, Stop::yes, onEnterArea);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_INFANTRY_ENGINEER}, showAttackedWarning);
  }

  // A unit that dies aboard a holder or in a cleared nest is lost as well. A city defender driven off the map aboard
  // a convoy truck is out of the fight for good, and counts as destroyed, or the goal could never be met.
  std::vector<LossTrigger> lossTriggers() override {
    // The two rows treat removals differently: a player's unit taken off the map is no loss, while
    // an enemy's is heard. The last setting goes with the call of countWithHolder in
    // onUnitDestroyed, so change them together.
    return {{{PLAYER_ID}, onUnitDestroyed, {}, Removals::ignored, HeldCargo::countedWithHolder},
            {{AI_ID}, onEnemyUnitDestroyed, {}, Removals::heard}};
  }

  // Hands over the ids stored under the old key, so games saved in that form keep their city
  // defenders' holders.
  std::vector<UnitId> oldCrewHolders() override { return cityDefenderPosts.read(); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_INTRO_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_INTRO_FLAVOR2, 4s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx(city, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_PRIMARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_PRIMARY1_FLAVOR2, 5s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({7, 12}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY2_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY2_FLAVOR2, 5s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_INTRO_FLAVOR3, 2s);
    co_await utils.endCutscene();

    // The other three missions stay unannounced until their own scenes.
    co_await announceMissions(missionIds.CAPTURE_DESTROY_ENEMY_DEPOT, missionIds.CAPTURE_DESTROY_ENEMY_HARBOR);
  }

  SCRIPT_CALLBACK(Task, onUnitSelected) {
    // Removed before the scene begins, so that selecting another unit doesn't start it again.
    engine.removeTrigger(onUnitSelected);
    co_await startDestroyEnemyConvoyMissionCutscene();
  }

  Task startDestroyEnemyConvoyMissionCutscene() {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({14, 23}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY1_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY1_FLAVOR2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY1_FLAVOR3, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY1_FLAVOR4, 3s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);

    // Looked up after the camera is back. Either result may be empty if that engineer has no tile
    // to show.
    const auto engineerOne = tileOf(PLAYER_ENGINEER_ONE_UNIT_ID);
    const auto engineerTwo = tileOf(PLAYER_ENGINEER_TWO_UNIT_ID);
    if (engineerOne && engineerTwo) {  // one alone is not marked
      engine.showMarkerAt(*engineerOne);
      engine.showMarkerAt(*engineerTwo);
    }
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY3_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY3_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_SECONDARY3_FLAVOR3, 3s);
    // Repeats the condition above, so markers are hidden only where this scene has shown them.
    if (engineerOne && engineerTwo) utils.hideAllMarkers();
    co_await utils.endCutscene();

    // Trucks or engineers may have been lost before this scene, so the saved values are passed
    // with the counters. The engineers' value then starts below 2.
    co_await announceMissions(CountedMission{convoyCounter, convoyUnitsDestroyed},
                              CountedMission{engineerCounter, engineersLeft});
  }

  // ---- The convoy on the road

  /// The convoy comes whether or not its mission has started.
  SCRIPT_CALLBACK(void, onTurnStart) {
    engine.removeTrigger(onTurnStart);
    engine.runForPlayer(PLAYER_ID, prepareEnemyConvoyArrivalCutscene);
  }

  PREPARE_CALLBACK(prepareEnemyConvoyArrivalCutscene, playEnemyConvoyArrivalCutscene);

  SCRIPT_CALLBACK(Task, playEnemyConvoyArrivalCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    engine.revealFogOfWar(convoyArrival, 2, Reveal::yes);
    co_await engine.moveCameraEx(convoyArrival, 0.7, 2s, Block::yes);
    // The trucks march in before the subtitles start, and the fog stays lifted until both lines
    // have been shown.
    co_await spawnEnemyConvoy();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_ARRIVAL_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_ARRIVAL_FLAVOR2, 3s);
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(convoyArrival, 2, Reveal::no);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
  }

  Task spawnEnemyConvoy() {
    co_await marchIn(AI_ID, enemySquadIds.CONVOY, enemyConvoy);
    // Follows the march, so the trucks first reach their arrival tiles. The goal {13, 2} is one
    // column from the city's centre {14, 2}, well inside the area of radius 2 that reports their
    // arrival.
    orders.give({enemySquadIds.CONVOY, Tile{13, 2}, aiRadiusShort, AiOrder::MOVE, {FLAG_STACK_TOGETHER}});
  }

  // Runs at the start of each enemy turn, also before the convoy has come, when the squad has no
  // trucks to slow.
  SCRIPT_CALLBACK(void, onEnemyTurnStart) { reduceMovementPointsOfConvoyUnits(); }

  void reduceMovementPointsOfConvoyUnits() {
    constexpr double speedFactor = 0.4;
    for (const Unit truck : scan.squad(enemySquadIds.CONVOY)) {
      // Scales the points that the truck has at this moment: 10 become 4. It must run only once a
      // turn, as a second pass would shorten the same points again.
      truck.setActionPoints(truck.getActionPoints() * speedFactor);
    }
  }

  SCRIPT_CALLBACK(void, onEnemySighted, Sighted sighting) {
    // Other enemies leave the trigger armed, so the first sighted truck is still reported.
    if (sighting.seenUnit.getSquadId() != enemySquadIds.CONVOY) return;
    engine.removeTrigger(onEnemySighted);
    cutsceneHighlightUnitId = sighting.seenUnit.getId();
    engine.runForPlayer(PLAYER_ID, prepareConvoySightedCutscene);
  }

  PREPARE_CALLBACK(prepareConvoySightedCutscene, playConvoySightedCutscene);

  SCRIPT_CALLBACK(Task, playConvoySightedCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await showHighlight(1);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_SIGHTED_FLAVOR1, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_SIGHTED_FLAVOR2, 3s);
    // The radius has to match the one given to showHighlight.
    co_await coverHighlight(1);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();
  }

  // ---- The convoy in the city

  SCRIPT_CALLBACK(void, onEnemyEnterArea, EnterTile entry) {
    const auto unit = engine.getUnitById(entry.unitId);
    // Defenders spawned in the city enter this area as well, and a unit may be gone by now. Both
    // cases return before the trigger is removed, so a later truck is still noticed.
    if (!unit || unit->getSquadId() != enemySquadIds.CONVOY) return;
    engine.removeTrigger(onEnemyEnterArea);
    // Recorded here and not in the scene, because the scene is queued: defenders that spawn or
    // trucks that fall in the meantime must already see it.
    enemyConvoyHasReachedDestination = true;
    engine.runForPlayer(PLAYER_ID, prepareEnemyConvoyEnteredCityCutscene);
  }

  PREPARE_CALLBACK(prepareEnemyConvoyEnteredCityCutscene, playEnemyConvoyEnteredCityCutscene);

  SCRIPT_CALLBACK(Task, playEnemyConvoyEnteredCityCutscene) {
    const Tile returnTile = cameraTile();
    engine.setMissionStatus(missionIds.DESTROY_REINFORCEMENT_CONVOY, MissionStatus::FAILED);
    co_await utils.startCutscene();
    engine.revealFogOfWar(city, 2, Reveal::yes);
    co_await engine.moveCameraEx(city, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_ENTER_CITY_FLAVOR1, 3s);
    co_await engine.wait(0.5s);
    // All trucks leave the map before the effect of their arrival is shown.
    co_await despawnEnemyConvoy();
    // If the defenders are already there, the supplies heal them. Otherwise nothing is done here,
    // and the flag set on arrival brings the enhanced waves when the player enters.
    if (playerHasEnteredCity) {
      healEnemyCityDefenderUnits();
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_ENTER_CITY_FLAVOR3, 4s);
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_CONVOY_ENTER_CITY_FLAVOR2, 5s);
    }
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(city, 2, Reveal::no);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
  }

  Task despawnEnemyConvoy() {
    // The loop works on its own list, because moving and removing trucks changes the squad while
    // it runs.
    const std::vector<Unit> trucks = scan.squad(enemySquadIds.CONVOY);
    for (const Unit truck : trucks) {
      // Awaited, so the trucks drive off one after another, each removed once its move has ended.
      co_await engine.moveUnitEx(truck.getId(), {15, 0}, Block::yes);
      engine.removeUnitEx(truck.getId(), Animate::yes);
    }
  }

  void healEnemyCityDefenderUnits() {
    constexpr double healFactor = 0.3;
    for (const Unit unit : scan.units()) {
      if (!isCityDefender(unit)) continue;
      const int health = unit.getHealth();
      // Adds 30 percent of the current health, not of the full health, rounded to the nearest
      // whole number: 8 gains 2 and becomes 10, 9 gains 3 and becomes 12, 1 gains nothing. So weak
      // units profit least. No upper limit is applied here.
      unit.setHealth(health + static_cast<int>(std::lround(health * healFactor)));
    }
  }

  // ---- The city's defenders

  static bool isCityDefender(Unit unit) {
    return unit.getSquadId() == enemySquadIds.DEFENDERS_CITY_WAVE_ONE ||
           unit.getSquadId() == enemySquadIds.DEFENDERS_CITY_WAVE_TWO;
  }

  SCRIPT_CALLBACK(Task, onEnterArea) {
    engine.removeTrigger(onEnterArea);
    // Set before the scene, which suspends, so that a convoy arriving from now on heals defenders.
    playerHasEnteredCity = true;
    co_await startPlayerEnteredCityCutscene();
  }

  Task startPlayerEnteredCityCutscene() {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_PLAYER_ENTER_CITY_FLAVOR1, 3s);
    engine.revealFogOfWar(city, 3, Reveal::yes);
    co_await engine.moveCameraEx(city, 0.7, 1s, Block::yes);
    // Awaited in turn: the second wave marches only after the first has arrived and has its order.
    co_await spawnEnemyCityDefenders(enemySquadIds.DEFENDERS_CITY_WAVE_ONE, enemyCityWaveOne, enemyCityWaveEnhancedOne);
    co_await spawnEnemyCityDefenders(enemySquadIds.DEFENDERS_CITY_WAVE_TWO, enemyCityWaveTwo, enemyCityWaveEnhancedTwo);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_3_PLAYER_ENTER_CITY_FLAVOR2, 5s);
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(city, 3, Reveal::no);
    co_await engine.moveCameraEx(returnTile, 0.7, 1s, Block::yes);
    co_await utils.endCutscene();

    co_await announceMissions(CountedMission{defenderCounter, enemyCityDefendersDestroyed});
  }

  Task spawnEnemyCityDefenders(SquadId squad, ArrivalTable normalWave, ArrivalTable enhancedWave) {
    // Decided when the wave spawns. A convoy that arrives later cannot change the units and heals
    // them instead.
    const ArrivalTable wave = enemyConvoyHasReachedDestination ? enhancedWave : normalWave;
    co_await marchIn(AI_ID, squad, wave);
    orders.holdTile(squad, city, aiRadiusWide);
    enemyCityDefenderWaveSpawned.increment();
  }

  // ---- The player's kills

  SCRIPT_CALLBACK(void, onEnemyUnitDestroyed, Unit unit) {
    // Trucks and defenders belong to different squads, so a kill counts for one mission at most;
    // other enemies count for neither.
    if (unit.getSquadId() == enemySquadIds.CONVOY) {
      countAndSave(convoyCounter, convoyUnitsDestroyed, prepareConvoyMissionProgress);
    } else if (isCityDefender(unit)) {
      countCityDefender();
    }
  }

  void countCityDefender() {
    // The saved count is raised first because the progress scene reads it, and not the engine's
    // progress, to decide whether the mission is complete.
    enemyCityDefendersDestroyed.increment();
    count(defenderCounter, prepareCityDefendersMissionProgress);
  }

  PREPARE_CALLBACK(prepareConvoyMissionProgress, showConvoyMissionProgress);

  SCRIPT_CALLBACK(Task, showConvoyMissionProgress) {
    co_await showCounter(convoyCounter);
    // Tested after the popup, so it sees trucks lost while that was open. With all three counted
    // the mission still isn't accomplished once the convoy has reached the city, which keeps its
    // failure in place.
    if (!isDue(convoyCounter) || enemyConvoyHasReachedDestination) co_return;  // a truck lost in the city got through
    co_await utils.setMissionStatus(missionIds.DESTROY_REINFORCEMENT_CONVOY, MissionStatus::ACCOMPLISHED);
  }

  PREPARE_CALLBACK(prepareCityDefendersMissionProgress, showCityDefendersMissionProgress);

  /// Goes by the saved count, not by the mission's progress.
  SCRIPT_CALLBACK(Task, showCityDefendersMissionProgress) {
    if (enemyCityDefendersDestroyed < CITY_ENEMIES_TO_DESTROY) {
      co_await utils.showMissionProgress(enemyCityDefendersDestroyed, defenderCounter.text);
    }
    if (enemyCityDefendersDestroyed < CITY_ENEMIES_TO_DESTROY) co_return;  // the last may have fallen during the popup
    if (ending.victoryRuledOut()) co_return;                               // lost: the count stands, and wins nothing
    co_await utils.setMissionStatus(missionIds.DESTROY_CITY_DEFENDERS, MissionStatus::ACCOMPLISHED);
    // Comes after the awaited status change, since the victory test reads the status of both
    // primary missions.
    checkForVictory();
  }

  // ---- The player's losses

  /// Any engineer counts, not only the two placed ones, also one who dies aboard a holder: the crew counts with the
  /// holder, and `losses` brings one that dies in a cleared nest or in a holder carried by another. The units left are
  /// tested after each count; a holder that lost its crew, which is no engineer, has only their tests.
  SCRIPT_CALLBACK(void, onUnitDestroyed, Unit unit) {
    // Tells whether any crew member was counted. If so, the holder itself is not counted again: a
    // holder destroyed with one engineer aboard costs one engineer, not two losses.
    bool crewLost = false;
    for (const UnitId aboard : losses.aboard(unit.getId())) {
      const Unit crew{engine, aboard};
      // Crew that isn't to be counted with its holder is passed over. If that leaves nobody, the
      // holder is treated below like any other unit.
      if (!losses.countWithHolder(crew)) continue;
      crewLost = true;
      countLoss(isEngineer(crew) ? 1 : 0);
    }
    // The usual path for a unit with nobody aboard: 1 for an engineer, 0 for the rest, which still
    // leads to the test for units left.
    if (!crewLost) countLoss(isEngineer(unit) ? 1 : 0);
  }

  void countLoss(int engineersLost) {
    if (engineersLost > 0) {
      // More than two engineers can be lost, since any of them counts. The values go 2, 1, 0, and
      // a third loss stays at 0 instead of going negative.
      engine.setMissionProgress(missionIds.DO_NOT_LOSE_ENGINEERS, std::max(engineersLeft - engineersLost, 0));
      // Copies the engine's progress back, so the saved value and the displayed one agree.
      engineersLeft = engine.getMissionProgress(missionIds.DO_NOT_LOSE_ENGINEERS);
      engine.runForPlayer(PLAYER_ID, prepareEngineerMissionProgress);
    }
    // Tested for each loss, engineer or not, because any unit could have been the last.
    if (!checkForPlayerUnitsLeft()) transitionToFail();
  }

  static bool isEngineer(Unit unit) { return unit.getTemplateId() == Units::US_INFANTRY_ENGINEER; }

  PREPARE_CALLBACK(prepareEngineerMissionProgress, showEngineerMissionProgress);

  SCRIPT_CALLBACK(Task, showEngineerMissionProgress) {
    const int left = engine.getMissionProgress(engineerCounter.mission);
    // Reads the progress when the scene runs, not when the loss happened. If both engineers fell
    // before that, it is already 0 and the popup is skipped in favour of the failure.
    if (left > 0) co_await utils.showMissionProgress(left, engineerCounter.text);
    if (engine.getMissionProgress(engineerCounter.mission) > 0) co_return;  // the last may have fallen during the popup
    co_await utils.setMissionStatus(engineerCounter.mission, MissionStatus::FAILED);
  }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_INFANTRY_ENGINEER);

  // ---- The depot and the harbor

  SCRIPT_CALLBACK(void, onEnemyDepotCaptured) { depotTaken(); }
  SCRIPT_CALLBACK(void, onEnemyDepotDestroyed) { depotTaken(); }

  // Capturing and destroying are equal here. Both triggers go, so a depot that is captured,
  // retaken and then destroyed isn't handled a second time.
  void depotTaken() {
    engine.removeTrigger(onEnemyDepotCaptured);
    engine.removeTrigger(onEnemyDepotDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_ENEMY_DEPOT, MissionStatus::ACCOMPLISHED);
    checkForVictory();
  }

  SCRIPT_CALLBACK(void, onEnemyHarborCaptured) { harborTaken(); }
  SCRIPT_CALLBACK(void, onEnemyHarborDestroyed) { harborTaken(); }

  // Works like depotTaken, but without a victory test, as the harbor is a secondary mission.
  void harborTaken() {
    engine.removeTrigger(onEnemyHarborCaptured);
    engine.removeTrigger(onEnemyHarborDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_ENEMY_HARBOR, MissionStatus::ACCOMPLISHED);
  }

  // ---- Victory

  void checkForVictory() {
    if (!allAccomplished({missionIds.CAPTURE_DESTROY_ENEMY_DEPOT, missionIds.DESTROY_CITY_DEFENDERS})) return;
    // Registers the outcome before anything is shown. If this ending is refused, no engineer
    // status is changed and no victory scene is queued.
    if (!ending.decide(Ending::victory)) return;
    if (engineersLeft > 0) {  // even if it never started; not by its status, as the failure may still be queued
      engine.setMissionStatus(missionIds.DO_NOT_LOSE_ENGINEERS, MissionStatus::ACCOMPLISHED);
    }
    // Queued, so progress scenes handed over earlier can still be waiting when the outcome is
    // already decided.
    engine.runForPlayer(PLAYER_ID, startVictoryCutscene);
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US6_3_VICTORY_FLAVOR1, 2s},
                         Subtitle{Text::T_CAMP_US6_3_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US6_3_VICTORY_FLAVOR3, 3s});
  }

  // ---- Defeat

  /// Of the buildings only a captured depot keeps the player in the game.
  bool checkForPlayerUnitsLeft() { return scan.playerHasUnitsLeft(keepsThePlayerIn); }

  // The range relies on the order of the template ids. It ends at US_TRANSPORTER, and
  // JP_HEADQUARTER is named separately because a captured depot keeps its own kind.
  static bool keepsThePlayerIn(TemplateId kind) {
    return isBetween(kind, Units::ALMIGHTY_GOD, Units::US_TRANSPORTER) || kind == Units::JP_HEADQUARTER;
  }
};

}  // namespace

EXPORT_MAP(Map_US6_3)

}  // namespace campaign
