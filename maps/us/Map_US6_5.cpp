/*
 * Runs an attack map: the player wins by taking a depot and two airfields, through capture or
 * destruction, while plane waves and landing craft strike back. Three wave timers are asked at
 * each computer turn. Losing an airfield or the carrier clears the spawn switch of its timer, and
 * the loss of a whole squad reports its wave as gone. Destroyed and captured units feed the counts
 * for planes and guns, which run even before their missions are announced. Whichever primary goal
 * is met last gets through checkForVictory, which settles the landing mission and starts the
 * ending.
 */
#include "library/text/US6.h"
#include "maps/us/US6Map.h"
#include "maps/us/WaveTimer.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId CAPTURE_DESTROY_SUPPLY_DEPOT{1}, CAPTURE_DESTROY_AIRFIELDS{2}, DESTROY_ENEMY_AIRCRAFTS{3};
  MissionId PREVENT_ENEMY_LANDING{4}, DESTROY_ENEMY_ANTI_AIR{5}, DESTROY_ENEMY_AC{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.CAPTURE_DESTROY_SUPPLY_DEPOT, Rank::primary, Text::T_CAMP_US6_5_PRIMARY1, 100},
    {missionIds.CAPTURE_DESTROY_AIRFIELDS, Rank::primary, Text::T_CAMP_US6_5_PRIMARY2, 100},
    {missionIds.DESTROY_ENEMY_AIRCRAFTS, Rank::secondary, Text::T_CAMP_US6_5_SECONDARY1, 75},
    {missionIds.PREVENT_ENEMY_LANDING, Rank::secondary, Text::T_CAMP_US6_5_SECONDARY2, 75},
    {missionIds.DESTROY_ENEMY_ANTI_AIR, Rank::secondary, Text::T_CAMP_US6_5_SECONDARY3, 50},
};
// Kept apart from the other missions because the player first learns of it when it is fulfilled:
// onEnemyACDestroyed creates it and accomplishes it in the same step.
constexpr MissionRow hiddenMissions[]{
    {missionIds.DESTROY_ENEMY_AC, Rank::secondary, Text::T_CAMP_US6_5_SECONDARY4, 100},
};

constexpr struct {
  SquadId DEFENDER_VILLAGE_NORTH{1}, DEFENDER_VILLAGE_SOUTH{2}, DEFENDER_BEACH_NORTH{3}, DEFENDER_BEACH_SOUTH{4};
  SquadId DEFENDER_SUPPLY_CRATES{5}, DEFENDER_AIRFIELD_SOUTH{6}, DEFENDER_CITY_NORTH{7}, DEFENDER_CITY_SOUTH{8};
  SquadId SNIPER_VILLAGE_SOUTH{11}, SNIPER_AIRFIELD_SOUTH{12};
  SquadId WATCHTOWER_VILLAGE_NORTH{21}, WATCHTOWER_VILLAGE_SOUTH{22}, WATCHTOWER_BEACH_NORTH{23};
  SquadId WATCHTOWER_AIRFIELD_SOUTH{24}, MG_NEST_BEACH_SOUTH{25}, MG_NEST_CITY{26}, WATCHTOWER_CITY_NORTH{27};
  SquadId ARTILLERY_COAST_NORTH{31}, ARTILLERY_COAST_MID_ONE{32}, ARTILLERY_COAST_MID_TWO{33};
  SquadId ARTILLERY__COAST_MID_SOUTH{34};
  SquadId AA_VILLAGE_NORTH{41}, AA_VILLAGE_SOUTH{42}, AA_CITY_NORTH{43}, AA_CITY_SOUTH{44};
  SquadId AA_AIRFIELD_SOUTH{45}, AA_SUPPLY_CRATES{46};
  // Squads 51 to 53 are used again by each new wave and have no row in startOrders, as their
  // orders are given at the spawn. The trigger for a destroyed squad thus tells that the current
  // wave is gone.
  SquadId PLANE_WAVE_NORTH{51}, PLANE_WAVE_SOUTH{52}, LANDING_TROOP{53}, AC{61};
} enemySquadIds;

constexpr UnitId PLAYER_AIRFIELD_UNIT_ID{9};
constexpr UnitId PLAYER_SUPPLY_DEPOT_UNIT_ID{8};
constexpr UnitId ENEMY_AC_UNIT_ID{0};
constexpr UnitId ENEMY_AIRFIELD_NORTH_UNIT_ID{6};
constexpr UnitId ENEMY_AIRFIELD_SOUTH_UNIT_ID{7};

// The starting place of the carrier, used for its order and for lifting the fog. The landings
// instead start from the tile where the carrier stands at that moment.
constexpr Tile enemyCarrier{3, 21};

// Each row gives a squad, the tile it holds, a distance and the kind of order. The squads that
// stand on the map from the start are listed here; a new one without a row gets no order from
// addAiOrders.
constexpr OrderRow startOrders[]{
    {enemySquadIds.DEFENDER_VILLAGE_NORTH, Tile{9, 14}, 1, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_VILLAGE_SOUTH, Tile{8, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_BEACH_NORTH, Tile{12, 18}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_BEACH_SOUTH, Tile{14, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_SUPPLY_CRATES, Tile{15, 11}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_AIRFIELD_SOUTH, Tile{19, 5}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_CITY_NORTH, Tile{19, 20}, 2, AiOrder::DEFEND},
    {enemySquadIds.DEFENDER_CITY_SOUTH, Tile{19, 16}, 2, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_VILLAGE_SOUTH, Tile{6, 5}, 4, AiOrder::DEFEND},
    {enemySquadIds.SNIPER_AIRFIELD_SOUTH, Tile{19, 9}, 4, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_NORTH, Tile{8, 14}, 4, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_VILLAGE_SOUTH, Tile{8, 2}, 4, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_BEACH_NORTH, Tile{13, 17}, 4, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_AIRFIELD_SOUTH, Tile{18, 5}, 4, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_BEACH_SOUTH, Tile{14, 4}, 3, AiOrder::DEFEND},
    {enemySquadIds.MG_NEST_CITY, Tile{20, 18}, 3, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_CITY_NORTH, Tile{18, 17}, 4, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_NORTH, Tile{12, 21}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_MID_ONE, Tile{14, 14}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_COAST_MID_TWO, Tile{13, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY__COAST_MID_SOUTH, Tile{18, 2}, 6, AiOrder::DEFEND},
    {enemySquadIds.AA_VILLAGE_NORTH, Tile{8, 15}, 4, AiOrder::DEFEND},
    {enemySquadIds.AA_VILLAGE_SOUTH, Tile{9, 3}, 4, AiOrder::DEFEND},
    {enemySquadIds.AA_CITY_NORTH, Tile{18, 21}, 4, AiOrder::DEFEND},
    {enemySquadIds.AA_CITY_SOUTH, Tile{19, 18}, 4, AiOrder::DEFEND},
    {enemySquadIds.AA_AIRFIELD_SOUTH, Tile{20, 7}, 4, AiOrder::DEFEND},
    {enemySquadIds.AA_SUPPLY_CRATES, Tile{17, 12}, 4, AiOrder::DEFEND},
    {enemySquadIds.AC, enemyCarrier, 5, AiOrder::DEFEND},
};

/// The template of each plane is drawn when it spawns.
struct PlaneWave {
  // A wave has at most two planes, one for each tile, and an occupied tile leaves one out.
  Tile tiles[2];
  SquadId squad;
  // The northern wave goes for the player's airfield and the southern one for the supply depot.
  // Losing either building is a defeat.
  UnitId target;
};

constexpr int AIRCRAFT_WAVE_SPAWN_INTERVAL = 1;
constexpr PlaneWave enemyPlaneWavePlateauNorth{
    {{20, 15}, {20, 14}}, enemySquadIds.PLANE_WAVE_NORTH, PLAYER_AIRFIELD_UNIT_ID};
constexpr PlaneWave enemyPlaneWavePlateauSouth{
    {{20, 5}, {20, 4}}, enemySquadIds.PLANE_WAVE_SOUTH, PLAYER_SUPPLY_DEPOT_UNIT_ID};

constexpr int LANDING_TROOPS_SPAWN_INTERVAL = 2;
// Each entry gets a landing craft of its own, so a wave consists of three craft with one unit
// aboard each.
constexpr TemplateId enemyLandingTroops[]{Units::JP_TANK_LIGHT, Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT};
// One of these points is drawn for the whole wave, so the three craft of a wave head for the same
// stretch of coast.
constexpr Tile landingPoints[]{{1, 14}, {2, 14}, {4, 15}};

constexpr int AIRFIELDS_TO_CAPTURE_DESTROY = 2;
constexpr int AIRCRAFT_TO_DESTROY = 12;
// Mobile anti-air guns and artillery count alike towards the 8, and a captured gun counts as much
// as a destroyed one.
constexpr int AA_TO_DESTROY = 8;
constexpr Counter airfieldCounter{missionIds.CAPTURE_DESTROY_AIRFIELDS, AIRFIELDS_TO_CAPTURE_DESTROY,
                                  Text::T_CAMP_US6_5_PRIMARY2_COUNTER};
constexpr Counter aircraftCounter{missionIds.DESTROY_ENEMY_AIRCRAFTS, AIRCRAFT_TO_DESTROY,
                                  Text::T_CAMP_US6_5_SECONDARY1_COUNTER};
constexpr Counter antiAirCounter{missionIds.DESTROY_ENEMY_ANTI_AIR, AA_TO_DESTROY,
                                 Text::T_CAMP_US6_5_SECONDARY3_COUNTER};

/// Take a depot and two airfields while their planes and a carrier's landing craft come at the player's base.
class Map_US6_5 final : public US6Map {
  using US6Map::US6Map;

  // The spawn switch of this timer also records that the northern airfield has not been taken yet.
  // airfieldTaken relies on that, so the switch must not be cleared for another reason; the same
  // holds for the southern timer.
  WaveTimer northernPlanes{*this,
                           AIRCRAFT_WAVE_SPAWN_INTERVAL,
                           {.spawnIsActive = "northernAirfieldPlaneWaveSpawnIsActive",
                            .isAlive = "northernAirfieldPlaneWaveIsAlive",
                            .round = "northernAirfieldRoundOfPlaneWaveInitialisation"}};
  WaveTimer southernPlanes{*this,
                           AIRCRAFT_WAVE_SPAWN_INTERVAL,
                           {.spawnIsActive = "southernAirfieldPlaneWaveSpawnIsActive",
                            .isAlive = "southernAirfieldPlaneWaveIsAlive",
                            .round = "southernAirfieldRoundOfPlaneWaveInitialisation"}};
  // The carrier governs this timer as the airfields govern the others. Its isAlive part is also
  // read when the carrier is destroyed, to tell whether a wave is still under way.
  WaveTimer landings{*this,
                     LANDING_TROOPS_SPAWN_INTERVAL,
                     {.spawnIsActive = "enemyLandingWaveSpawnIsActive",
                      .isAlive = "enemyLandingWaveIsAlive",
                      .round = "roundOfEnemyLandingWaveInitialisation"}};
  SavedCount enemyAirfieldsCapturedDestroyed{*this, "enemyAirfieldsCapturedDestroyed",
                                             Cap{AIRFIELDS_TO_CAPTURE_DESTROY}};
  // Remembered so that landingWaveLost can tell, when the last craft and troops are gone, that no
  // further wave will follow.
  SavedVariable<bool> enemyACIsDestroyed{*this, "enemyACIsDestroyed", false};
  SavedCount enemyAircraftDestroyed{*this, "enemyAircraftDestroyed", Cap{AIRCRAFT_TO_DESTROY}};
  SavedCount enemyAADestroyed{*this, "enemyAADestroyed", Cap{AA_TO_DESTROY}};
  // A gun that the player captured has counted, also if the enemy takes it back.
  SavedUnitMarks countedGuns{*this, "countedGun"};
  // Counts waves and not units: three craft with their troops raise it by one. isFirstLanding
  // depends on this.
  SavedCount enemyLandingTroopsSpawned{*this, "enemyLandingTroopsSpawned"};
  UnitScan scan{*this};
  /// The landing units with ids above those that the scan looks up, dead ones included, as a game saved before the
  /// scan followed them kept them.
  SavedListName unscannedLandingUnitsName{*this, "unscannedLandingUnits"};
  SavedVariable<bool> landingTroopsWarningCutsceneShown{*this, "landingTroopsWarningCutsceneShown", false};
  SavedVariable<bool> aircraftWarningCutsceneShown{*this, "aircraftWarningCutsceneShown", false};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    northernPlanes.start();
    southernPlanes.start();
    landings.start();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 750);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    // Takes the selection of any unit of the player, as its first use is merely to start the
    // cutscene about the guns.
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, onUnitSelected);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    engine.addOnSquadDestroyedTrigger(ANY, onEnemySquadDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onEnemyAirfieldCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onEnemyAirfieldDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onEnemyDepotCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, onEnemyDepotDestroyed);
    // Also called for buildings, ships and ground troops. The handler sorts by kind and lets go
    // whatever is neither a plane nor a gun.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_MOBILE_AA}, onEnemyGunCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, onEnemyGunCaptured);
    engine.addOnUnitUnloadedTrigger({AI_ID}, onEnemyUnitUnloaded);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_SHIP_AC}, onEnemyACDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID}, onEnemyAttacked);
    engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, onEnemySighted);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_AIRFIELD}, showAttackedWarningForAirfield);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarningForDepot);
    // The capture of these two is no defeat.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_AIRFIELD}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, transitionToFail);
  }

  // A plane or a gun that dies aboard a holder, such as the carrier, is lost as well.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyUnitDestroyed}}; }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_INTRO_FLAVOR1, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_INTRO_FLAVOR2, 4s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({19, 20}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY1_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY1_FLAVOR2, 3s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({19, 15}, 0.7, 1s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY2_FLAVOR1, 5s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({19, 5}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY2_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY2_FLAVOR3, 4s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({3, 8}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY2_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_PRIMARY2_FLAVOR5, 2s);
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.CAPTURE_DESTROY_SUPPLY_DEPOT,
                              CountedMission{airfieldCounter, enemyAirfieldsCapturedDestroyed});
  }

  SCRIPT_CALLBACK(Task, onUnitSelected) {
    // Removed before the cutscene starts, so a second selection during it cannot start it again.
    engine.removeTrigger(onUnitSelected);
    co_await startDestroyEnemyAAMissionCutscene();
  }

  Task startDestroyEnemyAAMissionCutscene() {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({14, 14}, 0.7, 1s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_SECONDARY3_FLAVOR1, 3s);
    co_await engine.moveCameraEx({13, 7}, 0.7, 1s, Block::yes);
    co_await engine.wait(0.25s);
    co_await engine.moveCameraEx({18, 2}, 0.7, 1s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_SECONDARY3_FLAVOR2, 7s);
    co_await engine.wait(0.25s);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();

    co_await announceCounted(antiAirCounter, enemyAADestroyed);
  }

  // ---- The computer's turn

  SCRIPT_CALLBACK(Task, onEnemyTurnStart) {
    // Runs before any new craft are spawned. New craft are halved at their spawn, and if this came
    // afterwards they would be halved twice in their first turn, from 8 points to 4 to 2.
    reduceMovementPointsOfLandingUnits();
    freeze(ENEMY_AC_UNIT_ID);
    sendPlanesIfDue(northernPlanes, enemyPlaneWavePlateauNorth);
    sendPlanesIfDue(southernPlanes, enemyPlaneWavePlateauSouth);
    // The landing comes last because it waits between its craft. The planes have already been
    // dealt with when the task leaves early here.
    if (!landings.isDueNow()) co_return;
    co_await spawnEnemyLandingTroops();
    // Told to the timer only after all craft of the wave have been launched.
    landings.waveSpawned();
  }

  SCRIPT_CALLBACK(void, onEnemySquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.PLANE_WAVE_NORTH) northernPlanes.waveLost();
    if (squad == enemySquadIds.PLANE_WAVE_SOUTH) southernPlanes.waveLost();
    // The landing wave has its own handler, as its loss also resets the warning and may settle a
    // mission.
    if (squad == enemySquadIds.LANDING_TROOP) landingWaveLost();
  }

  // ---- The plane waves

  void sendPlanesIfDue(WaveTimer& source, const PlaneWave& wave) {
    if (!source.isDueNow()) return;
    spawnEnemyPlaneWave(wave);
    source.waveSpawned();
  }

  void spawnEnemyPlaneWave(const PlaneWave& wave) {
    for (const Tile tile : wave.tiles) {
      // The template is drawn for each tile anew, so the two planes of a wave can be of different
      // kinds.
      if (!engine.getUnitAt(tile)) engine.spawnUnit(AI_ID, getPlaneWaveUnitTemplateId(), tile, wave.squad);
    }
    setUpPlaneWaveOrder(wave);
  }

  TemplateId getPlaneWaveUnitTemplateId() {
    const int draw = engine.random(0, 1000);
    // The factor pushes the draw towards the upper thresholds. In round 3 it is 50: a draw below
    // 600 gives a light plane, 600 to 849 a heavy one and 850 or more a bomber. From round 15 on
    // it is 200, and the limits fall to 450 and 700.
    const int value = draw + calcRandomFactor();
    if (value < 650) return Units::JP_PLANE_LIGHT;
    if (value < 900) return Units::JP_PLANE_HEAVY;
    return Units::JP_PLANE_BOMBER;
  }

  /// The later the round, the heavier the planes.
  int calcRandomFactor() {
    const int round = engine.getCurrentRound();
    // The tests run from the earliest round upwards, so each needs only its upper limit: round 5
    // fails the first and gets 65, round 10 gets 125, and round 15 fails all three and gets 200.
    if (round < 5) return 50;
    if (round < 10) return 65;
    if (round < 15) return 125;
    return 200;
  }

  void setUpPlaneWaveOrder(const PlaneWave& wave) {
    // Both orders name the same target: first the advance, which fights whatever is on the way,
    // and then the strike.
    orders.give({wave.squad, wave.target, 1, AiOrder::MOVE, {FLAG_KILL_ALL_AT_WAY}});
    orders.strike(wave.squad, wave.target, 2);
  }

  // ---- The landings

  static void halveActionPoints(Unit unit) { unit.setActionPoints(unit.getActionPoints() * 0.5); }

  void reduceMovementPointsOfLandingUnits() {
    // Repeated at each computer turn while units of the squad exist, so craft and landed troops
    // stay slow for as long as they live.
    for (const Unit unit : scan.squad(enemySquadIds.LANDING_TROOP)) halveActionPoints(unit);
  }

  void loadValuesSteps() override {
    // The base class goes first. Without a saved list the scan is given an empty one, so games
    // with and without the key take the same path.
    US6Map::loadValuesSteps();
    const std::vector<UnitId> unscanned =
        utils.loadSavedOrder(unscannedLandingUnitsName).value_or(std::vector<UnitId>{});
    scan.madeEarlier(unscanned);
  }

  Task spawnEnemyLandingTroops() {
    const auto carrier = tileOf(ENEMY_AC_UNIT_ID);
    // The carrier is the only starting place, so no craft is launched without it.
    if (!carrier) co_return;
    constexpr SquadId squad = enemySquadIds.LANDING_TROOP;
    // One tile below the carrier in y: from its starting place at 3, 21 the search for a free tile
    // begins at 3, 20.
    const Tile launchTile{carrier->x, carrier->y - 1};
    const Tile landingPoint = pickAtRandom(landingPoints);
    for (const TemplateId troops : enemyLandingTroops) {
      // Only the id is kept across the wait. The craft may be gone half a second later, so it is
      // looked up again before its points are halved.
      const UnitId craftId =
          engine.spawnUnitWithTransporterFreeTileSearch(AI_ID, Units::JP_SHIP_LCT, troops, launchTile, squad).getId();
      co_await engine.wait(0.5s);
      if (const auto craft = engine.getUnitById(craftId)) halveActionPoints(*craft);
    }
    // Raised once all three craft are out, so a craft sighted during the waits above still finds
    // the count of the waves before it.
    enemyLandingTroopsSpawned.increment();

    orders.give({squad, landingPoint, 1, AiOrder::MOVE, {FLAG_MOVE_TO_COAST_AND_UNLOAD}});
    // The middle order needs a tile, so it is left out if the airfield no longer has one. The
    // first order brings the troops ashore, and the last names the airfield by its id.
    if (const auto airfield = tileOf(PLAYER_AIRFIELD_UNIT_ID)) {
      orders.give({squad, *airfield, 1, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    }
    orders.strike(squad, PLAYER_AIRFIELD_UNIT_ID, 2, killAndSearch);
  }

  void landingWaveLost() {
    landings.isAlive = false;
    landingTroopsWarningCutsceneShown = false;  // the next wave is announced anew
    landings.restartInterval();
    // The landing mission is won when the carrier and the last wave are both gone. This line
    // covers the case in which the carrier went first; onEnemyACDestroyed covers the other.
    if (enemyACIsDestroyed) accomplishLandingMissionUnlessFailed();
  }

  SCRIPT_CALLBACK(void, onEnemyUnitUnloaded, Transported unloaded) {
    // Tested before the trigger is removed, so that other computer units leaving a transporter do
    // not use it up. The first landing unit to get ashore fails the mission for good.
    if (unloaded.unit.getSquadId() != enemySquadIds.LANDING_TROOP) return;
    engine.removeTrigger(onEnemyUnitUnloaded);
    engine.setMissionStatus(missionIds.PREVENT_ENEMY_LANDING, MissionStatus::FAILED);
  }

  SCRIPT_CALLBACK(void, onEnemyACDestroyed) {
    engine.removeTrigger(onEnemyACDestroyed);
    landings.spawnIsActive = false;
    enemyACIsDestroyed = true;
    // The mission has to exist before its status can be set, so the creation comes first.
    utils.createMissions(hiddenMissions);
    engine.setMissionStatus(missionIds.DESTROY_ENEMY_AC, MissionStatus::ACCOMPLISHED);
    // If a wave is still at sea, the decision is left to landingWaveLost, since its troops may yet
    // get ashore and fail the mission.
    if (!landings.isAlive) accomplishLandingMissionUnlessFailed();
  }

  /// Even if it never started.
  void accomplishLandingMissionUnlessFailed() {
    // A failure is final: neither the loss of the carrier nor the victory turns it into a success.
    if (hasFailed(missionIds.PREVENT_ENEMY_LANDING)) return;
    engine.setMissionStatus(missionIds.PREVENT_ENEMY_LANDING, MissionStatus::ACCOMPLISHED);
  }

  // ---- First contact with a plane and with each landing wave

  SCRIPT_CALLBACK(void, onEnemySighted, Sighted sighting) {
    const Unit enemy = sighting.seenUnit;
    if (enemy.getSquadId() == enemySquadIds.LANDING_TROOP) {
      // landingWaveLost clears this flag, so this trigger has to stay registered for the whole
      // game. The flag for aircraft is not cleared again, and so that warning comes once.
      announceOnce(landingTroopsWarningCutsceneShown, enemy, prepareLandingTroopsSightedCutscene);
    }
    if (isJapanesePlane(enemy.getTemplateId())) {
      announceOnce(aircraftWarningCutsceneShown, enemy, prepareAircraftSightedCutscene);
    }
  }

  /// Stays registered if a sighting came first.
  SCRIPT_CALLBACK(void, onEnemyAttacked, HasAttacked attack) {
    if (!isJapanesePlane(attack.attacker.getTemplateId()) || aircraftWarningCutsceneShown) return;
    engine.removeTrigger(onEnemyAttacked);
    announceOnce(aircraftWarningCutsceneShown, attack.attacker, prepareAircraftSightedCutscene);
  }

  PREPARE_CALLBACK(prepareAircraftSightedCutscene, playAircraftSightedCutscene);

  SCRIPT_CALLBACK(Task, playAircraftSightedCutscene) {
    co_await utils.startCutscene();
    co_await showHighlight(1);  // the fog stays lifted, and the camera stays there
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_SECONDARY1_FLAVOR1, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_SECONDARY1_FLAVOR2, 4s);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    // Planes shot down before this cutscene have been counted, so after three of them the mission
    // opens at 3 of 12.
    co_await announceCounted(aircraftCounter, enemyAircraftDestroyed);
  }

  PREPARE_CALLBACK(prepareLandingTroopsSightedCutscene, playLandingTroopsSightedCutscene);

  SCRIPT_CALLBACK(Task, playLandingTroopsSightedCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    // Empty if the sighted craft has been lost in the meantime. The camera then stays where it is,
    // and the subtitles are shown all the same.
    auto site = tileOf(cutsceneHighlightUnitId);
    if (site) {
      // A craft at 3, 20 is shown where it is, while one at 2, 15 is replaced by 2, 17. The
      // changed tile is kept, as the same one must be covered with fog again below.
      if (site->y < 17) site = Tile{2, 17};  // a craft nearer the coast is not followed
      engine.revealFogOfWar(*site, 1, Reveal::yes);
      co_await engine.moveCameraEx(*site, 0.7, 1.5s, Block::yes);
    }
    if (isFirstLanding()) {
      // Lifted only for the first wave, where the subtitles introduce the carrier, and undone in
      // the same branch.
      engine.revealFogOfWar(enemyCarrier, 2, Reveal::yes);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR1, 1s);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR2, 5s);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR3, 4s);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR4, 4s);
      engine.revealFogOfWar(enemyCarrier, 2, Reveal::no);
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR5, 3s);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_5_LANDING_TROOPS_WARNING_FLAVOR6, 3s);
    }
    // Uses the same tile and radius as the lifting above, under the same condition, so each
    // lifting is matched.
    if (site) engine.revealFogOfWar(*site, 1, Reveal::no);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    // The mission may have been settled before the cutscene ends, for example by an early
    // unloading, and must not be announced as a new one then.
    if (!isFirstLanding() || !isNew(missionIds.PREVENT_ENEMY_LANDING)) co_return;
    co_await announceMissions(missionIds.PREVENT_ENEMY_LANDING);
  }

  // The count goes up only at the end of a launch. A craft of the first wave may thus be sighted
  // at 0, while the others are still being launched, or at 1 afterwards.
  bool isFirstLanding() const { return enemyLandingTroopsSpawned <= 1; }

  // ---- Planes and guns destroyed. Each counts from the start, which its mission takes as its progress, and until
  // the mission is accomplished.

  SCRIPT_CALLBACK(void, onEnemyUnitDestroyed, Unit unit) {
    const TemplateId kind = unit.getTemplateId();
    const bool isGun = kind == Units::JP_MOBILE_AA || kind == Units::JP_ARTILLERY;
    if (isJapanesePlane(kind)) {
      countUntilMet(aircraftCounter, enemyAircraftDestroyed, prepareDestroyAircraftMissionProgress);
    } else if (isGun && !countedGuns.has(unit.getId())) {
      countGun();
    }
  }

  /// A captured gun is one gun less, once.
  SCRIPT_CALLBACK(void, onEnemyGunCaptured, Captured capture) {
    if (countedGuns.has(capture.captured.getId())) return;
    // Marked before it is counted, and by unit id, so a gun that changes hands several times still
    // counts as one.
    countedGuns.mark(capture.captured.getId());
    countGun();
  }

  void countGun() { countUntilMet(antiAirCounter, enemyAADestroyed, prepareDestroyAAMissionProgress); }

  /// Until its mission starts, a count is kept and not shown: the mission begins with it as its progress.
  void countUntilMet(Counter counter, SavedCount& kept, PlainCallback prepare) {
    const MissionStatus status = engine.getMissionStatus(counter.mission);
    // Once the mission is accomplished nothing more is counted or shown, although the trigger
    // still reports losses.
    if (status == MissionStatus::ACCOMPLISHED) return;
    utils.incrementMissionProgress(counter.mission);
    // The progress held by the mission is the leading value, and the saved count is copied from
    // it. The two stay equal also while the mission has not started.
    kept.set(engine.getMissionProgress(counter.mission));
    if (status != MissionStatus::NOT_STARTED) engine.runForPlayer(PLAYER_ID, prepare);
  }

  PREPARE_CALLBACK(prepareDestroyAircraftMissionProgress, showDestroyAircraftMissionProgress);
  PREPARE_CALLBACK(prepareDestroyAAMissionProgress, showDestroyAAMissionProgress);

  /// Starts the mission with the count kept so far, which may have met it already.
  Task announceCounted(Counter counter, SavedCount& kept) {
    co_await announceMissions(CountedMission{counter, kept});
    // Needed because countUntilMet shows nothing and accomplishes nothing before the start. If all
    // 8 guns are gone by then, no later loss would have to come, so the mission is completed right
    // here.
    if (kept >= counter.target) co_await utils.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
  }

  // Names no trigger, unlike the counters of a goal with a trigger of its own:
  // onEnemyUnitDestroyed serves both planes and guns, and the second count still needs it when the
  // first is met.
  SCRIPT_CALLBACK(Task, showDestroyAircraftMissionProgress) { co_await showOrAccomplish(aircraftCounter); }
  SCRIPT_CALLBACK(Task, showDestroyAAMissionProgress) { co_await showOrAccomplish(antiAirCounter); }

  // ---- The airfields and the depot

  SCRIPT_CALLBACK(void, onEnemyAirfieldCaptured, Captured capture) { airfieldTaken(capture.captured.getId()); }
  SCRIPT_CALLBACK(void, onEnemyAirfieldDestroyed, Unit airfield) { airfieldTaken(airfield.getId()); }

  void airfieldTaken(UnitId airfield) {
    // The triggers match any airfield of this kind, but only the two placed ones count towards the
    // mission and have a timer.
    if (airfield != ENEMY_AIRFIELD_NORTH_UNIT_ID && airfield != ENEMY_AIRFIELD_SOUTH_UNIT_ID) return;
    // Has to be a reference, so that clearing the switch below acts on the timer of the map
    // itself.
    WaveTimer& planes = airfield == ENEMY_AIRFIELD_NORTH_UNIT_ID ? northernPlanes : southernPlanes;
    if (!planes.spawnIsActive) return;  // one that was lost and is taken again has been counted
    enemyAirfieldsCapturedDestroyed.increment();
    utils.incrementMissionProgress(missionIds.CAPTURE_DESTROY_AIRFIELDS);
    // Ends the waves from this airfield and at the same time marks it as counted. The other
    // airfield goes on sending planes.
    planes.spawnIsActive = false;
    engine.runForPlayer(PLAYER_ID, prepareAirfieldMissionProgress);
  }

  PREPARE_CALLBACK(prepareAirfieldMissionProgress, showAirfieldMissionProgress);

  SCRIPT_CALLBACK(Task, showAirfieldMissionProgress) {
    co_await showCounter(airfieldCounter);
    // After the first airfield the count stands at 1 of 2, and both triggers stay for the second
    // one.
    if (!isDue(airfieldCounter)) co_return;
    engine.removeTrigger(onEnemyAirfieldDestroyed);
    engine.removeTrigger(onEnemyAirfieldCaptured);
    co_await utils.setMissionStatus(missionIds.CAPTURE_DESTROY_AIRFIELDS, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onEnemyDepotCaptured) { co_await depotTaken(); }
  SCRIPT_CALLBACK(Task, onEnemyDepotDestroyed) { co_await depotTaken(); }

  Task depotTaken() {
    // Capture and destruction share this path, and the first of them removes both triggers, so the
    // depot is counted once.
    engine.removeTrigger(onEnemyDepotCaptured);
    engine.removeTrigger(onEnemyDepotDestroyed);
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_SUPPLY_DEPOT, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // Called from the depot and from the airfields. The goal met first stops here, and the second
    // one gets through, in whichever order they come.
    if (!allAccomplished({missionIds.CAPTURE_DESTROY_SUPPLY_DEPOT, missionIds.CAPTURE_DESTROY_AIRFIELDS})) co_return;
    // Comes before the landing mission is settled and the cutscene is started, so neither happens
    // if the victory is not granted.
    if (!ending.decide(Ending::victory)) co_return;
    // A victory also settles the landing mission while the carrier is still afloat, provided that
    // no landing unit has been unloaded.
    if (!isAccomplished(missionIds.PREVENT_ENEMY_LANDING)) accomplishLandingMissionUnlessFailed();
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(
        Subtitle{Text::T_CAMP_US6_5_VICTORY_FLAVOR1, 2s}, Subtitle{Text::T_CAMP_US6_5_VICTORY_FLAVOR2, 5s},
        Subtitle{Text::T_CAMP_US6_5_VICTORY_FLAVOR3, 3s}, Subtitle{Text::T_CAMP_US6_5_VICTORY_FLAVOR4, 3s});
  }

  void settleQueuedGoals() override {
    // Only the two counted secondary missions are settled here. The primary ones lead on to
    // checkForVictory, and those about the landing and the carrier are set directly in their
    // handlers.
    accomplishIfDue(aircraftCounter);
    accomplishIfDue(antiAirCounter);
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarningForAirfield, protectBuildingOrUnit, Units::US_AIRFIELD);
  WARNING_CALLBACK(showAttackedWarningForDepot, protectBuildingOrUnit, Units::US_HEADQUARTER);
};

}  // namespace

EXPORT_MAP(Map_US6_5)

}  // namespace campaign
