/*
 * Runs one campaign map by registering callbacks for engine events and reacting to each with
 * cutscenes, mission changes, spawns and AI orders. Constant tables hold the missions, squads,
 * orders and units; the map class holds the flow and the state that goes into a save. Game start
 * creates the first missions, sets the triggers and hands out orders, after which control passes
 * to the callbacks. Each blockade mission comes into being only on first contact, and earlier
 * losses are carried over from a saved count. Taking both the airfield and the harbor wins, while
 * the loss of the player's carrier leads to defeat.
 */
#include "library/text/US6.h"
#include "maps/us/US6Map.h"
#include "maps/us/WaveTimer.h"

namespace campaign {
namespace {

// These ids tie together the mission tables, the counters and the status calls. The two blockade
// ids have no mission behind them until discoverBlockade creates one.
constexpr struct {
  MissionId CAPTURE_DESTROY_HARBOR{1}, CAPTURE_DESTROY_AIRFIELD{2};
  MissionId CLEAR_EASTERN_SHIP_BLOCKADE{3}, CLEAR_WESTERN_SHIP_BLOCKADE{4}, DISARM_MINES{5};
} missionIds;

// Created at game start. The mine mission is among them but is announced only by
// playMineMissionCutscene; the blockade missions stay out because they must not exist before
// contact.
constexpr MissionRow missions[]{
    {missionIds.CAPTURE_DESTROY_HARBOR, Rank::primary, Text::T_CAMP_US6_1_PRIMARY1, 100},
    {missionIds.CAPTURE_DESTROY_AIRFIELD, Rank::primary, Text::T_CAMP_US6_1_PRIMARY2, 100},
    {missionIds.DISARM_MINES, Rank::secondary, Text::T_CAMP_US6_1_SECONDARY3, 50},
};
// A table of its own, so that this mission can be created alone. discoverBlockade reads the id
// from the first row, so the table must never be empty.
constexpr MissionRow optionalMissionEast[]{
    {missionIds.CLEAR_EASTERN_SHIP_BLOCKADE, Rank::secondary, Text::T_CAMP_US6_1_SECONDARY1, 75},
};
constexpr MissionRow optionalMissionWest[]{
    {missionIds.CLEAR_WESTERN_SHIP_BLOCKADE, Rank::secondary, Text::T_CAMP_US6_1_SECONDARY2, 75},
};

// Handlers tell enemy groups apart by squad id alone, so the numbers must stay unique. The eastern
// blockade spans two squads, 2 and 3, and code that asks about it has to accept both.
constexpr struct {
  SquadId FLEET_BLOCKADE_WEST{1}, FLEET_BLOCKADE_EAST{2}, SUBMARINES_BLOCKADE_EAST{3};
  SquadId DEFENDERS_VILLAGE_WEST{4}, DEFENDERS_VILLAGE_CENTER{5};
  SquadId DEFENDERS_COAST_WEST_BOTTOM{6}, DEFENDERS_COAST_WEST_TOP{7}, DEFENDERS_COAST_EAST{8};
  SquadId ARTILLERY_COAST_NORTH_ONE{11}, ARTILLERY_COAST_NORTH_TWO{12};
  SquadId ARTILLERY_COAST_CENTER_ONE{13}, ARTILLERY_COAST_CENTER_TWO{14};
  SquadId ARTILLERY_COAST_CENTER_THREE{15}, ARTILLERY_COAST_CENTER_FOUR{16};
  SquadId ARTILLERY_COAST_SOUTH_ONE{17}, ARTILLERY_COAST_SOUTH_TWO{18};
  SquadId ARTILLERY_AA_COAST_SOUTH{21}, ARTILLERY_AA_COAST_CENTER{22};
  SquadId ARTILLERY_AA_AIRFIELD{23}, ARTILLERY_AA_HARBOR{24};
  SquadId WATCHTOWER_VILLAGE_SOUTH{25}, WATCHTOWER_VILLAGE_NORTH{26}, WATCHTOWER_AIRFIELD{27};
  SquadId MG_NEST_SUPPLY_CRATES{31}, SNIPER_HARBOR{32};
  SquadId AIRCRAFT_WAVE_AIRFIELD_WEST{41}, AIRCRAFT_WAVE_AIRFIELD_EAST{42}, MINES{50};
} enemySquadIds;

// The carrier is looked up by this id each time its position is needed: for the planes on deck,
// for the landing force and as the target of enemy plane waves.
constexpr UnitId PLAYER_AC_UNIT_ID{0};
// The goals know these two by their templates.
[[maybe_unused]] constexpr UnitId ENEMY_HARBOR_UNIT_ID{2};
[[maybe_unused]] constexpr UnitId ENEMY_AIRFIELD_UNIT_ID{3};

// The numbers do not follow the order of the names: WEST_ONE is 38 while WEST_THREE is 36. Look an
// id up here instead of working it out from its neighbour.
constexpr UnitId ENEMY_FLEET_BLOCKADE_WEST_ONE_UNIT_ID{38};
constexpr UnitId ENEMY_FLEET_BLOCKADE_WEST_TWO_UNIT_ID{39};
constexpr UnitId ENEMY_FLEET_BLOCKADE_WEST_THREE_UNIT_ID{36};
constexpr UnitId ENEMY_FLEET_BLOCKADE_WEST_FOUR_UNIT_ID{37};
constexpr UnitId ENEMY_FLEET_BLOCKADE_EAST_ONE_UNIT_ID{33};
constexpr UnitId ENEMY_FLEET_BLOCKADE_EAST_TWO_UNIT_ID{31};
constexpr UnitId ENEMY_FLEET_BLOCKADE_EAST_THREE_UNIT_ID{32};
// The eastern submarines are free to move.
constexpr UnitId frozenShipIds[]{
    ENEMY_FLEET_BLOCKADE_WEST_ONE_UNIT_ID,   ENEMY_FLEET_BLOCKADE_WEST_TWO_UNIT_ID,
    ENEMY_FLEET_BLOCKADE_WEST_THREE_UNIT_ID, ENEMY_FLEET_BLOCKADE_WEST_FOUR_UNIT_ID,
    ENEMY_FLEET_BLOCKADE_EAST_ONE_UNIT_ID,   ENEMY_FLEET_BLOCKADE_EAST_TWO_UNIT_ID,
    ENEMY_FLEET_BLOCKADE_EAST_THREE_UNIT_ID,
};

// Radii for the order tables. The normal one also serves the strike order given to each plane
// wave, so changing it affects more than the defenders on the ground.
constexpr int aiRadiusNormal = 2;
constexpr int aiRadiusWide = 3;
constexpr int aiRadiusArtillery = 4;
constexpr int aiRadiusShip = 5;
constexpr int aiRadiusHowitzer = 6;

// Each squad that defends from the start has one row here. The two aircraft squads are absent
// because their planes do not exist yet; spawnEnemyPlaneWave gives them their orders.
constexpr OrderRow startOrders[]{
    {enemySquadIds.FLEET_BLOCKADE_WEST, Tile{12, 30}, aiRadiusShip, AiOrder::DEFEND},
    {enemySquadIds.FLEET_BLOCKADE_EAST, Tile{25, 16}, aiRadiusShip, AiOrder::DEFEND},
    {enemySquadIds.SUBMARINES_BLOCKADE_EAST, Tile{23, 14}, aiRadiusShip, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_WEST, Tile{12, 19}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_VILLAGE_CENTER, Tile{16, 21}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_COAST_WEST_BOTTOM, Tile{19, 25}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_COAST_WEST_TOP, Tile{23, 32}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.DEFENDERS_COAST_EAST, Tile{27, 28}, aiRadiusNormal, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_NORTH_ONE, Tile{3, 27}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_NORTH_TWO, Tile{8, 34}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_CENTER_ONE, Tile{8, 10}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_CENTER_TWO, Tile{11, 15}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_CENTER_THREE, Tile{17, 18}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_CENTER_FOUR, Tile{20, 22}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_SOUTH_ONE, Tile{18, 2}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_SOUTH_TWO, Tile{27, 10}, aiRadiusHowitzer, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_AA_COAST_SOUTH, Tile{15, 17}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_AA_COAST_CENTER, Tile{19, 25}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_AA_AIRFIELD, Tile{22, 35}, aiRadiusHowitzer, AiOrder::DEFEND},  // wider than the other AA
    {enemySquadIds.ARTILLERY_AA_HARBOR, Tile{27, 30}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_SOUTH, Tile{12, 21}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_NORTH, Tile{23, 29}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_AIRFIELD, Tile{25, 34}, aiRadiusArtillery, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_SUPPLY_CRATES, Tile{16, 22}, aiRadiusWide, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_HARBOR, Tile{24, 26}, aiRadiusArtillery, AiOrder::DEFEND},
};

// Shared by both wave timers, so a change alters the rhythm of the western and the eastern planes
// together.
constexpr int AIRCRAFT_WAVE_SPAWN_INTERVAL = 2;
// West and east have separate tables and squads, so that the loss of one wave is reported to its
// own timer and leaves the other alone.
constexpr SpawnRow enemyWesternPlaneWave[]{
    {AI_ID, Units::JP_PLANE_LIGHT, {23, 35}, enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_WEST},
};
constexpr SpawnRow enemyEasternPlaneWave[]{
    {AI_ID, Units::JP_PLANE_HEAVY, {24, 36}, enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_EAST},
};

// One landing craft is spawned per entry, in this order, so the tank and the supply truck arrive
// last. Repeating a template, as with the machine guns, brings another craft.
constexpr TemplateId playerLandingTroops[]{Units::US_INFANTRY_AT,    Units::US_INFANTRY_MG, Units::US_INFANTRY_MG,
                                           Units::US_INFANTRY_FLAME, Units::US_TANK_LIGHT,  Units::US_SUPPLYTRUCK};

// Serves both as the mission's target and as the cap of the saved count, which keeps the two
// equal.
constexpr int MINES_TO_DISARM = 6;
constexpr int NUMBER_OF_ENEMIES_WESTERN_BLOCKADE = 4;
// Higher than the three frozen eastern ships, because losses from the submarine squad count
// towards this blockade too.
constexpr int NUMBER_OF_ENEMIES_EASTERN_BLOCKADE = 5;
// A counter joins a mission id, its target and its text, so the progress methods can work for any
// mission without knowing which one it is.
constexpr Counter mineCounter{missionIds.DISARM_MINES, MINES_TO_DISARM, Text::T_CAMP_US6_1_SECONDARY3_COUNTER};
constexpr Counter westCounter{missionIds.CLEAR_WESTERN_SHIP_BLOCKADE, NUMBER_OF_ENEMIES_WESTERN_BLOCKADE,
                              Text::T_CAMP_US6_1_SECONDARY2_COUNTER};
constexpr Counter eastCounter{missionIds.CLEAR_EASTERN_SHIP_BLOCKADE, NUMBER_OF_ENEMIES_EASTERN_BLOCKADE,
                              Text::T_CAMP_US6_1_SECONDARY1_COUNTER};

/// Take a harbor and an airfield behind two fleet blockades. The first blockade cleared brings the landing force.
class Map_US6_1 final : public US6Map {
  using US6Map::US6Map;

  SavedCount minesDisarmed{*this, "minesDisarmed", Cap{MINES_TO_DISARM}};
  WaveTimer westernPlanes{*this,
                          AIRCRAFT_WAVE_SPAWN_INTERVAL,
                          {.spawnIsActive = "westernAirfieldPlaneWaveSpawnIsActive",
                           .isAlive = "westernAirfieldPlaneWaveIsAlive",
                           .round = "westernAirfieldRoundOfPlaneWaveInitiation"}};
  WaveTimer easternPlanes{*this,
                          AIRCRAFT_WAVE_SPAWN_INTERVAL,
                          {.spawnIsActive = "easternAirfieldPlaneWaveSpawnIsActive",
                           .isAlive = "easternAirfieldPlaneWaveIsAlive",
                           .round = "easternAirfieldRoundOfPlaneWaveInitiation"}};
  // These three flags let announceOnce play each first-contact scene a single time. They are saved
  // because sightings and attacks go on after a game is loaded.
  SavedVariable<bool> aircraftWarningCutsceneShown{*this, "aircraftWarningCutsceneShown", false};
  SavedVariable<bool> easternFleetMissionHasStarted{*this, "easternFleetMissionHasStarted", false};
  SavedVariable<bool> westernFleetMissionHasStarted{*this, "westernFleetMissionHasStarted", false};
  // Counted from the start, so that a ship lost before its blockade's mission exists is not forgotten.
  SavedCount westernBlockadeUnitsDestroyed{*this, "westernBlockadeUnitsDestroyed"};
  SavedCount easternBlockadeUnitsDestroyed{*this, "easternBlockadeUnitsDestroyed"};

  // ---- Start

  void onGameStart() override {
    // The missions have to exist before the intro, scheduled last, can announce them.
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    westernPlanes.start();
    easternPlanes.start();
    spawnPlanesInCarrier();
    engine.setReinforcementPoints(PLAYER_AC_UNIT_ID, {2, 0}, {3, 3});
    engine.gainGold(PLAYER_ID, 1000);
    scheduleIntro();
  }

  // Several triggers overlap on purpose. A destroyed enemy harbor, for example, fires its own
  // callback and also the general one for enemy units, which sorts by squad and ignores what
  // belongs to no blockade.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnMineDisamedTrigger(AI_ID, onMineDisarmed);
    engine.addOnMineDetectedTrigger(AI_ID, ANY, onMineDetected);
    engine.addOnMineTriggeredTrigger(AI_ID, ANY, onMineTriggered);
    // A fallback: if no mine has been detected or triggered by round 4, the mine mission is
    // announced anyway.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 4}, onTurnStart);
    // Capture and destruction are separate events, so each building needs two triggers. Both lead
    // to the same method.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onEnemyAirfieldCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onEnemyAirfieldDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onEnemyHarborCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onEnemyHarborDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID}, onEnemyAttacked);
    engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, onEnemySighted);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    engine.addOnSquadDestroyedTrigger(ANY, onEnemySquadDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, onUnitSelected);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarningForAC);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    // Must come first, since the checks below judge the loaded values. A negative count marks one
    // the save did not hold; zero is a real count and is kept. With no western count and a mission
    // progress of 2, the count becomes 2.
    loadSavedVariables();
    // A game saved without these counts had counted only while each mission was in progress.
    if (westernBlockadeUnitsDestroyed < 0)
      westernBlockadeUnitsDestroyed.set(engine.getMissionProgress(westCounter.mission));
    if (easternBlockadeUnitsDestroyed < 0)
      easternBlockadeUnitsDestroyed.set(engine.getMissionProgress(eastCounter.mission));
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  void spawnPlanesInCarrier() {
    // The lookup yields nothing if the carrier is gone, and then no planes are spawned. The tile
    // is read from the unit, so the start position can change without an edit here.
    const auto deck = tileOf(PLAYER_AC_UNIT_ID);
    if (deck) engine.spawnUnits(PLAYER_ID, Units::US_PLANE_LIGHT, *deck, NO_SQUAD, std::nullopt, 2);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    // Each step is awaited, so text and camera moves follow one another and the durations add up.
    // Dropping a co_await would break that sequence.
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_INTRO_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_INTRO_FLAVOR2, 4s);
    co_await engine.wait(0.5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_PRIMARY1_FLAVOR1, 3s);
    // The camera visits the tile guarded by the airfield's AA squad, then the one of the eastern
    // coast defenders, before it goes back. If those orders move, these tiles may need to move
    // too.
    co_await engine.moveCameraEx({22, 35}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_PRIMARY1_FLAVOR2, 5s);
    co_await engine.moveCameraEx({27, 28}, 0.7, 2s, Block::yes);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({4, 4}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_PRIMARY1_FLAVOR3, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_PRIMARY1_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_PRIMARY1_FLAVOR5, 2s);
    co_await utils.endCutscene();

    // Only the two primary missions are announced, although the mine mission already exists by
    // now.
    co_await announceMissions(missionIds.CAPTURE_DESTROY_AIRFIELD, missionIds.CAPTURE_DESTROY_HARBOR);
  }

  SCRIPT_CALLBACK(Task, onUnitSelected) {
    // Removed before the cutscene is awaited, because a later selection would otherwise start it
    // again.
    engine.removeTrigger(onUnitSelected);
    co_await startClearBlockadeMissionCutscene();
  }

  /// Starts no mission: each blockade gets its own when it is met.
  Task startClearBlockadeMissionCutscene() {
    co_await utils.startCutscene();
    // The view goes to the post of the first central coast artillery squad and returns to a fixed
    // tile, not to where the player was looking.
    co_await engine.moveCameraEx({8, 10}, 0.4, 2s, Block::yes);
    co_await engine.wait(0.5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_SECONDARY1_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_SECONDARY1_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_SECONDARY1_FLAVOR3, 6s);
    co_await engine.moveCameraEx({4, 4}, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
  }

  // ---- The mines

  SCRIPT_CALLBACK(void, onMineDetected) { announceMines(); }
  SCRIPT_CALLBACK(void, onMineTriggered) { announceMines(); }
  SCRIPT_CALLBACK(void, onTurnStart) { announceMines(); }

  // Whichever of the three events comes first removes all three triggers, so the scene is launched
  // once. If a mine is detected in round 2, for instance, nothing more happens in round 4.
  void announceMines() {
    engine.removeTrigger(onMineDetected);
    engine.removeTrigger(onMineTriggered);
    engine.removeTrigger(onTurnStart);
    engine.runForPlayer(PLAYER_ID, prepareMineMissionCutscene);
  }

  // Links the callback handed to runForPlayer with the cutscene it leads to. The other prepare and
  // play pairs work the same way.
  PREPARE_CALLBACK(prepareMineMissionCutscene, playMineMissionCutscene);

  SCRIPT_CALLBACK(Task, playMineMissionCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US6_1_SECONDARY3_FLAVOR1, 2s},
                          Subtitle{Text::T_CAMP_US6_1_SECONDARY3_FLAVOR2, 3s},
                          Subtitle{Text::T_CAMP_US6_1_SECONDARY3_FLAVOR3, 5s});
    // Disarming is counted from game start, so some mines may already be done when the mission is
    // announced. The saved count is passed along for that reason.
    co_await announceMissions(CountedMission{mineCounter, minesDisarmed});
  }

  SCRIPT_CALLBACK(void, onMineDisarmed) { countAndSave(mineCounter, minesDisarmed, prepareDisarmMineMissionProgress); }

  PREPARE_CALLBACK(prepareDisarmMineMissionProgress, showDisarmMineMissionProgress);

  // The mines can use the shared ending because nothing else follows from them. A blockade needs
  // its own, showBlockadeProgress, since clearing the first one brings troops.
  SCRIPT_CALLBACK(Task, showDisarmMineMissionProgress) { co_await showOrAccomplish(mineCounter, onMineDisarmed); }

  // ---- First contact with a blockade or a plane

  SCRIPT_CALLBACK(void, onEnemyAttacked, HasAttacked attack) { meet(attack.attacker); }
  // Sighting and attack lead to the same place, so an enemy that fires before it has been seen
  // still counts as met.
  SCRIPT_CALLBACK(void, onEnemySighted, Sighted sighting) { meet(sighting.seenUnit); }

  // Called for each enemy sighting and attack, so most calls should do nothing: units outside the
  // three groups fall through, and announceOnce stops repeats by the flag. Squad is tested before
  // template, so a blockade unit is handled as such whatever its type.
  void meet(Unit enemy) {
    if (isInEasternBlockade(enemy)) {
      announceOnce(easternFleetMissionHasStarted, enemy, prepareEnemyFleetBlockadeEastCutscene);
    } else if (isInWesternBlockade(enemy)) {
      announceOnce(westernFleetMissionHasStarted, enemy, prepareEnemyFleetBlockadeWestCutscene);
    } else if (isJapanesePlane(enemy.getTemplateId())) {
      announceOnce(aircraftWarningCutsceneShown, enemy, prepareEnemyAircraftWarningCutscene);
    }
  }

  static bool isInEasternBlockade(Unit unit) {
    return unit.getSquadId() == enemySquadIds.FLEET_BLOCKADE_EAST ||
           unit.getSquadId() == enemySquadIds.SUBMARINES_BLOCKADE_EAST;
  }

  static bool isInWesternBlockade(Unit unit) { return unit.getSquadId() == enemySquadIds.FLEET_BLOCKADE_WEST; }

  PREPARE_CALLBACK(prepareEnemyFleetBlockadeEastCutscene, playEnemyFleetBlockadeEastCutscene);
  PREPARE_CALLBACK(prepareEnemyFleetBlockadeWestCutscene, playEnemyFleetBlockadeWestCutscene);
  PREPARE_CALLBACK(prepareEnemyAircraftWarningCutscene, playEnemyAircraftWarningCutscene);

  SCRIPT_CALLBACK(Task, playEnemyFleetBlockadeEastCutscene) {
    co_await discoverBlockade(optionalMissionEast, missionIds.CLEAR_WESTERN_SHIP_BLOCKADE);
    // Losses before the mission starts only raise the saved count and trigger no progress display.
    // With all 5 units already gone, no further loss would come to finish the mission, so it is
    // finished from here.
    if (easternBlockadeUnitsDestroyed >= eastCounter.target) {
      engine.runForPlayer(PLAYER_ID, prepareClearBlockadeEastMissionProgress);  // cleared before it was met
    }
  }

  SCRIPT_CALLBACK(Task, playEnemyFleetBlockadeWestCutscene) {
    co_await discoverBlockade(optionalMissionWest, missionIds.CLEAR_EASTERN_SHIP_BLOCKADE);
    if (westernBlockadeUnitsDestroyed >= westCounter.target) {
      engine.runForPlayer(PLAYER_ID, prepareClearBlockadeWestMissionProgress);  // cleared before it was met
    }
  }

  // Any id other than the western one yields the eastern count, so pass only blockade missions.
  SavedCount& unitsDestroyedIn(MissionId blockade) {
    return blockade == westCounter.mission ? westernBlockadeUnitsDestroyed : easternBlockadeUnitsDestroyed;
  }

  Task discoverBlockade(std::span<const MissionRow> optionalMission, MissionId otherBlockade) {
    // Read before anything moves the camera, so the view can return to where the player left it.
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_ENEMY_FLEET_BLOCKADE_FLAVOR1, 2s);
    co_await showHighlight(2);  // the fog stays lifted
    // The same test decides on the landing force in showBlockadeProgress, so this line is heard
    // only while the landing is still to be earned.
    if (!isAccomplished(otherBlockade)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_ENEMY_FLEET_BLOCKADE_FLAVOR2, 4s);
    }
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    co_await utils.endCutscene();

    // Interaction is switched off again after the cutscene, while the new mission appears. Any
    // early exit added below must switch it back on.
    utils.disablePlayerInteraction();
    // Creation comes before the start and the progress update, which both refer to this mission by
    // id.
    utils.createMissions(optionalMission);
    const MissionId blockade = optionalMission.front().id;
    startMission(blockade);  // counted, yet shown without a maximum
    // Carries over earlier losses. If 2 western ships were sunk before contact, the mission opens
    // at 2 and needs 2 more to reach 4.
    if (const int destroyed = unitsDestroyedIn(blockade); destroyed > 0) engine.setMissionProgress(blockade, destroyed);
    co_await engine.wait(2s);
    resetCutsceneHighlight();
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, playEnemyAircraftWarningCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_AIRCRAFT_WARNING_FLAVOR1, 3s);
    co_await showHighlight(1);  // the fog stays lifted
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_AIRCRAFT_WARNING_FLAVOR2, 5s);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();
  }

  // ---- Clearing the blockades

  /// A ship sunk before its blockade's mission has started counts once the mission starts.
  SCRIPT_CALLBACK(void, onEnemyUnitDestroyed, Unit unit) {
    // Relies on squad membership, so a unit added to a blockade squad counts towards that blockade
    // without further changes, and the target must then be raised to match.
    if (isInWesternBlockade(unit)) {
      countBlockadeLoss(westCounter, westernBlockadeUnitsDestroyed, prepareClearBlockadeWestMissionProgress);
    } else if (isInEasternBlockade(unit)) {
      countBlockadeLoss(eastCounter, easternBlockadeUnitsDestroyed, prepareClearBlockadeEastMissionProgress);
    }
  }

  void countBlockadeLoss(Counter blockade, SavedCount& destroyed, PlainCallback prepare) {
    // Two counts run side by side: the mission's progress, moved only while the mission is in
    // progress, and the saved one, raised at each loss. With 1 early loss the mission starts at 1,
    // and the next loss brings both to 2.
    if (isInProgress(blockade.mission)) count(blockade, prepare);
    destroyed.increment();
  }

  PREPARE_CALLBACK(prepareClearBlockadeWestMissionProgress, showClearBlockadeWestMissionProgress);
  PREPARE_CALLBACK(prepareClearBlockadeEastMissionProgress, showClearBlockadeEastMissionProgress);

  SCRIPT_CALLBACK(Task, showClearBlockadeWestMissionProgress) {
    co_await showBlockadeProgress(westCounter, missionIds.CLEAR_EASTERN_SHIP_BLOCKADE);
  }

  SCRIPT_CALLBACK(Task, showClearBlockadeEastMissionProgress) {
    co_await showBlockadeProgress(eastCounter, missionIds.CLEAR_WESTERN_SHIP_BLOCKADE);
  }

  Task showBlockadeProgress(Counter blockade, MissionId otherBlockade) {
    co_await showCounter(blockade);
    // Below the target, showing the counter is all there is to do.
    if (!isDue(blockade)) co_return;
    co_await utils.setMissionStatus(blockade.mission, MissionStatus::ACCOMPLISHED);
    // Only the first blockade cleared passes this test. When the second is cleared, the first is
    // already accomplished, so no second landing follows. The status must therefore be set before
    // the other blockade gets this far.
    if (!isAccomplished(otherBlockade)) engine.runForPlayer(PLAYER_ID, prepareLandingCutscene);
  }

  // ---- The landing force

  PREPARE_CALLBACK(prepareLandingCutscene, playLandingCutscene);

  SCRIPT_CALLBACK(Task, playLandingCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_LANDING_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_1_LANDING_FLAVOR2, 3s);
    // Looked up only now, as the carrier may have moved since the game began. Without a carrier
    // the troops are left out, but the cutscene is still closed properly.
    if (const auto carrier = tileOf(PLAYER_AC_UNIT_ID)) {
      co_await engine.moveCameraEx(*carrier, 0.7, 2.5s, Block::yes);  // and there it stays
      co_await spawnPlayerLandingTroops(*carrier);
    }
    co_await utils.endCutscene();
  }

  Task spawnPlayerLandingTroops(Tile carrier) {
    for (const TemplateId troops : playerLandingTroops) {
      // The carrier's tile is only where the search for a free tile starts. The pause after each
      // craft lets them appear one by one, about 3 seconds for the six.
      engine.spawnUnitWithTransporterFreeTileSearch(PLAYER_ID, Units::US_SHIP_LCT, troops, carrier, NO_SQUAD);
      co_await engine.wait(0.5s);
    }
  }

  // ---- The computer's turn

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {
    // Renewed at each enemy turn, not set once at the start. The submarines are held only by their
    // defend order.
    for (const UnitId ship : frozenShipIds) freeze(ship);
    sendWaveIfDue(westernPlanes, enemyWesternPlaneWave);
    sendWaveIfDue(easternPlanes, enemyEasternPlaneWave);
  }

  // The timer decides when, the table decides what. waveSpawned is the counterpart of waveLost in
  // onEnemySquadDestroyed; the timer needs both calls to follow a wave.
  void sendWaveIfDue(WaveTimer& source, SpawnTable unitTable) {
    if (!source.isDueNow()) return;
    spawnEnemyPlaneWave(unitTable);
    source.waveSpawned();
  }

  void spawnEnemyPlaneWave(SpawnTable unitTable) {
    for (const SpawnRow& row : unitTable) {
      // An occupied tile makes its row drop out; no other tile is tried.
      if (!engine.getUnitAt(row.tile)) utils.spawnUnitFromTable(row);
    }
    // The order goes to the squad of the first row alone, so all rows of a table must share one
    // squad and the table must not be empty.
    orders.strike(unitTable.front().squad, PLAYER_AC_UNIT_ID, aiRadiusNormal, killAndSearch);
  }

  SCRIPT_CALLBACK(void, onEnemySquadDestroyed, SquadId squad) {
    // The trigger covers squads of any owner, so the squad id alone picks the timer, and other
    // squads pass without effect.
    if (squad == enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_EAST) easternPlanes.waveLost();
    if (squad == enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_WEST) westernPlanes.waveLost();
  }

  // ---- The airfield and the harbor

  SCRIPT_CALLBACK(Task, onEnemyAirfieldCaptured) { co_await airfieldTaken(); }
  SCRIPT_CALLBACK(Task, onEnemyAirfieldDestroyed) { co_await airfieldTaken(); }

  Task airfieldTaken() {
    // Either event settles the mission, so both triggers go at once and a later change of the
    // airfield cannot run this again.
    engine.removeTrigger(onEnemyAirfieldCaptured);
    engine.removeTrigger(onEnemyAirfieldDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_AIRFIELD, MissionStatus::ACCOMPLISHED);
    // One airfield feeds both waves, so both timers stop, and they do so before the victory check
    // may begin its cutscene. Planes already in the air are not touched.
    westernPlanes.spawnIsActive = false;
    easternPlanes.spawnIsActive = false;
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onEnemyHarborCaptured) { co_await harborTaken(); }
  SCRIPT_CALLBACK(Task, onEnemyHarborDestroyed) { co_await harborTaken(); }

  // Mirrors airfieldTaken but leaves the plane waves running, since those depend on the airfield
  // alone.
  Task harborTaken() {
    engine.removeTrigger(onEnemyHarborCaptured);
    engine.removeTrigger(onEnemyHarborDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_HARBOR, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // Each of the two missions calls this after setting its own status, so the first finds the
    // other still open and the second wins, in either order. Mines and blockades are not required.
    if (allAccomplished({missionIds.CAPTURE_DESTROY_AIRFIELD, missionIds.CAPTURE_DESTROY_HARBOR})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US6_1_VICTORY_FLAVOR1, 2s},
                         Subtitle{Text::T_CAMP_US6_1_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US6_1_VICTORY_FLAVOR3, 3s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarningForAC, protectBuildingOrUnit, Units::US_SHIP_AC);
};

}  // namespace

// Placed outside the unnamed namespace, yet it has to stay in this source file, because the class
// has internal linkage and cannot be named from elsewhere.
EXPORT_MAP(Map_US6_1)

}  // namespace campaign
