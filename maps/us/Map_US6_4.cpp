/*
 * Runs a defence map in which ground waves and planes go for the player's headquarter until 45
 * attackers are destroyed. At each computer turn the round number decides which ground waves spawn
 * and two wave timers decide on the planes, and both kinds draw on one shared spawn limit.
 * Destroyed units, attacks and mines feed saved counts, whose display tasks then check whether the
 * mission is met. Sightings and attacks start the cutscenes that announce further missions. Since
 * the counts run from the start of the map, a mission announced late opens with what was already
 * achieved.
 */
#include <algorithm>

#include "library/text/US6.h"
#include "maps/us/US6Map.h"
#include "maps/us/WaveTimer.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId DEFEAT_ENEMY_ATTACKERS{1}, DESTROY_TANKS_WITH_AT{2}, DESTROY_INFANTRY_WITH_MG_NEST{3};
  MissionId LET_ENEMY_DETONATE_MINES{4}, CAPTURE_DESTROY_AIRFIELD{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.DEFEAT_ENEMY_ATTACKERS, Rank::primary, Text::T_CAMP_US6_4_PRIMARY1, 125},
    {missionIds.DESTROY_TANKS_WITH_AT, Rank::secondary, Text::T_CAMP_US6_4_SECONDARY1, 50},
    {missionIds.DESTROY_INFANTRY_WITH_MG_NEST, Rank::secondary, Text::T_CAMP_US6_4_SECONDARY2, 50},
    {missionIds.LET_ENEMY_DETONATE_MINES, Rank::secondary, Text::T_CAMP_US6_4_SECONDARY3, 50},
    {missionIds.CAPTURE_DESTROY_AIRFIELD, Rank::secondary, Text::T_CAMP_US6_4_SECONDARY4, 75},
};

constexpr struct {
  // The plane squads 41 and 42 must stay below ENEMY_ATTACKER_INIT_SQUAD_ID: `meet` takes a squad
  // numbered 50 or higher for a ground attacker. A fixed squad added here needs a number under 50
  // as well.
  SquadId MG_NEST_AIRFIELD{11}, AIRCRAFT_WAVE_AIRFIELD_WEST{41}, AIRCRAFT_WAVE_AIRFIELD_EAST{42};
} enemySquadIds;
/// Every attack wave is a squad of its own, numbered from here.
constexpr SquadId ENEMY_ATTACKER_INIT_SQUAD_ID{50};

constexpr UnitId PLAYER_HEADQUARTER_UNIT_ID{3};
constexpr UnitId PLAYER_MG_NEST_ONE_UNIT_ID{1};
constexpr UnitId PLAYER_MG_NEST_TWO_UNIT_ID{2};
// Zero is an ordinary unit id in this map, so an id cannot be compared with 0 to find out whether
// it is set.
constexpr UnitId PLAYER_MG_NEST_THREE_UNIT_ID{0};
constexpr UnitId PLAYER_AT_GUN_ONE_UNIT_ID{21};
constexpr UnitId PLAYER_AT_GUN_TWO_UNIT_ID{4};
constexpr UnitId PLAYER_AT_GUN_THREE_UNIT_ID{6};
constexpr UnitId PLAYER_ENGINEER_ONE_UNIT_ID{17};
constexpr UnitId PLAYER_ENGINEER_TWO_UNIT_ID{18};
// The units in these lists can be lost during play, so their users look each id up before acting
// on it.
constexpr UnitId mgNestIds[]{PLAYER_MG_NEST_ONE_UNIT_ID, PLAYER_MG_NEST_TWO_UNIT_ID, PLAYER_MG_NEST_THREE_UNIT_ID};
constexpr UnitId atGunIds[]{PLAYER_AT_GUN_ONE_UNIT_ID, PLAYER_AT_GUN_TWO_UNIT_ID, PLAYER_AT_GUN_THREE_UNIT_ID};
constexpr UnitId engineerIds[]{PLAYER_ENGINEER_ONE_UNIT_ID, PLAYER_ENGINEER_TWO_UNIT_ID};

constexpr int ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_SHORT = 2;
constexpr int ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_NORMAL = 3;
constexpr int ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_LONG = 4;
// Shifts the rhythm of the ground waves. Round 1 counts as 3 and brings the two southern waves,
// round 2 counts as 4 and brings the eastern, western and north-eastern ones, and round 3 counts
// as 5 and brings none.
constexpr int GAME_ROUND_OFFSET = 2;
// Ground rows name neither owner nor squad, because spawnEnemyAttackerWave fills in AI_ID and a
// fresh squad id for each wave.
constexpr ShortSpawnRow enemyAttackerWaveSouthWest[]{
    {Units::JP_INFANTRY_AT, {1, 2}},
    {Units::JP_INFANTRY_MG, {2, 2}},
    {Units::JP_INFANTRY_MG, {2, 1}},
    {Units::JP_TANK_LIGHT, {1, 1}},
};
constexpr ShortSpawnRow enemyAttackerWaveSouthEast[]{
    {Units::JP_INFANTRY_AT, {17, 2}},
    {Units::JP_INFANTRY_MG, {16, 1}},
    {Units::JP_TANK_MEDIUM, {17, 1}},
};
constexpr ShortSpawnRow enemyAttackerWaveEast[]{
    {Units::JP_INFANTRY_MG, {18, 17}},
    {Units::JP_INFANTRY_MORTAR, {19, 17}},
    {Units::JP_INFANTRY_AT, {19, 18}},
};
constexpr ShortSpawnRow enemyAttackerWaveWest[]{
    {Units::JP_TANK_AMPHIBIOUS, {1, 21}},
    {Units::JP_TANK_AMPHIBIOUS, {1, 22}},
};
constexpr ShortSpawnRow enemyAttackerWaveNorthEast[]{
    {Units::JP_INFANTRY_MG, {15, 23}},
    {Units::JP_TANK_LIGHT, {16, 24}},
};

constexpr int AIRCRAFT_WAVE_SPAWN_INTERVAL = 2;
// Plane rows carry a fixed squad that is used again for each wave from this side. By that squad
// onEnemySquadDestroyed knows which timer has lost its wave.
constexpr SpawnRow enemyWesternPlaneWave[]{
    {AI_ID, Units::JP_PLANE_LIGHT, {12, 4}, enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_WEST},
};
constexpr SpawnRow enemyEasternPlaneWave[]{
    {AI_ID, Units::JP_PLANE_HEAVY, {12, 5}, enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_EAST},
};

/// Also the most units that all waves together bring.
constexpr int ENEMY_ATTACKERS_TO_DEFEAT = 45;
// One pass of the ground waves holds exactly five tanks: a light one in the south-west, a medium
// one in the south-east, two amphibious ones in the west and a light one in the north-east. A tank
// killed by other means has to be made up from a later wave.
constexpr int ENEMY_TANKS_TO_DESTROY_WITH_AT = 5;
constexpr int ENEMY_INFANTRY_TO_DESTROY_WITH_MG_NEST = 10;
constexpr int MINES_TO_DETONATE_BY_ENEMY_UNITS = 6;
// Each counter ties a mission to its target and its popup text. The saved counts below take their
// Cap from the same constants, so a target is changed in one place.
constexpr Counter attackerCounter{missionIds.DEFEAT_ENEMY_ATTACKERS, ENEMY_ATTACKERS_TO_DEFEAT,
                                  Text::T_CAMP_US6_4_PRIMARY1_COUNTER};
constexpr Counter tankCounter{missionIds.DESTROY_TANKS_WITH_AT, ENEMY_TANKS_TO_DESTROY_WITH_AT,
                              Text::T_CAMP_US6_4_SECONDARY1_COUNTER};
constexpr Counter infantryCounter{missionIds.DESTROY_INFANTRY_WITH_MG_NEST, ENEMY_INFANTRY_TO_DESTROY_WITH_MG_NEST,
                                  Text::T_CAMP_US6_4_SECONDARY2_COUNTER};
constexpr Counter mineCounter{missionIds.LET_ENEMY_DETONATE_MINES, MINES_TO_DETONATE_BY_ENEMY_UNITS,
                              Text::T_CAMP_US6_4_SECONDARY3_COUNTER};

/// Hold the headquarter until 45 attackers, who come from five sides and by air, are destroyed.
class Map_US6_4 final : public US6Map {
  using US6Map::US6Map;

  // The strings are the keys under which the values are saved. Renaming one cuts the link to games
  // that were saved under the old key.
  SavedCount enemyUnitsDestroyed{*this, "enemyUnitsDestroyed", Cap{ENEMY_ATTACKERS_TO_DEFEAT}};
  SavedCount enemyTankUnitsDestroyedByAT{*this, "enemyTankUnitsDestroyedByAT", Cap{ENEMY_TANKS_TO_DESTROY_WITH_AT}};
  SavedCount enemyInfantryUnitsDestroyedByMGNest{*this, "enemyInfantryUnitsDestroyedByMGNest",
                                                 Cap{ENEMY_INFANTRY_TO_DESTROY_WITH_MG_NEST}};
  SavedCount minesDetonatedByEnemy{*this, "minesDetonatedByEnemy", Cap{MINES_TO_DETONATE_BY_ENEMY_UNITS}};
  // Saved, though nothing tests it.
  SavedVariable<bool> enemyAirfieldIsCapturedDestroyed{*this, "enemyAirfieldIsCapturedDestroyed", false};
  SavedVariable<bool> attackerArrivalCutsceneShown{*this, "attackerArrivalCutsceneShown", false};
  SavedVariable<bool> aircraftWarningCutsceneShown{*this, "aircraftWarningCutsceneShown", false};
  // The two plane timers run independently, each with its own saved keys, so losing the western
  // wave leaves the eastern one untouched. The airfield, however, switches off both.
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
  // Holds the id for the next wave, not that of the last one. It is saved so that a resumed game
  // goes on numbering where it stopped and does not mix a new wave into an old squad.
  SavedVariable<SquadId> enemyAttackWaveGeneratedSquadId{*this, "enemyAttackWaveGeneratedSquadId",
                                                         ENEMY_ATTACKER_INIT_SQUAD_ID};
  // Has no Cap of its own, as spawnWithinLimit stops counting at 45. It counts what was spawned,
  // while enemyUnitsDestroyed counts what was lost.
  SavedCount enemyUnitsSpawned{*this, "enemyUnitsSpawned"};
  /// The heavy planes whose mine layer has been switched off, as a saved list. A saved game forgets a switched-off
  /// component, so the resume switches it off again; a game saved without these keys leaves it to the next selection.
  SavedListName mineLayerOffPlanes{*this, "mineLayerOffPlanes"};
  // The list in memory that belongs to the saved one above. Additions go through switchedOff,
  // which keeps the two in step and free of duplicates.
  std::vector<UnitId> planesMineLayerOff;
  /// A game saved before the list kept a mark for each plane ("heavyPlaneMineLayerOff_<id>") and the highest such id.
  SavedUnitMarks mineLayerOff{*this, "heavyPlaneMineLayerOff"};
  SavedKey<UnitId> mineLayerOffHighest{*this, "heavyPlaneMineLayerOffHighest"};
  // A game saved before `losses` heard of attackers lost in a holder kept their bunkers and nests under these keys.
  OldHolderIds enemyCrewPosts{*this, "enemyCrewPostIds"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    westernPlanes.start();
    easternPlanes.start();
    for (const UnitId gun : atGunIds) {
      if (engine.getUnitById(gun)) engine.fortifyUnit(gun);
    }
    engine.gainGold(PLAYER_ID, 500);
    scheduleIntro();
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    // The plane list is filled from the saved list or, if there is none, from the old marks. Both
    // branches end in planesMineLayerOff, so the loop after them serves either kind of saved game.
    loadSavedVariables();
    if (auto saved = utils.loadSavedOrder(mineLayerOffPlanes)) {
      planesMineLayerOff = std::move(*saved);
    } else {
      takeOldMarks();
    }
    for (const UnitId plane : planesMineLayerOff) {
      // A plane lost since it was listed stays in the list, so each id is looked up before its
      // component is touched.
      if (engine.getUnitById(plane)) engine.disableComponent(plane, ComponentType::MINE_LAYER);
    }
  }

  /// The old marks of the placed ids, and of the highest: those of the planes bought in between are left to their
  /// next selection, as nothing but trying every id would find them.
  void takeOldMarks() {
    const UnitId highest = mineLayerOffHighest.read();
    // With a highest id of 3 the loop tests 0 to 3, provided that those are placed ids. With a
    // highest id of PLACED_UNIT_IDS or more it ends at PLACED_UNIT_IDS - 1, and the line after the
    // loop tests the highest by itself. The two ranges do not overlap.
    for (int id = 0; id < std::min(number(highest) + 1, PLACED_UNIT_IDS); ++id) {
      if (mineLayerOff.has(UnitId{id})) switchedOff(UnitId{id});
    }
    if (number(highest) >= PLACED_UNIT_IDS && mineLayerOff.has(highest)) switchedOff(highest);
  }

  void switchedOff(UnitId plane) {
    // The same plane comes here at each selection, so a listed one returns early instead of being
    // saved again.
    if (std::ranges::find(planesMineLayerOff, plane) != planesMineLayerOff.end()) return;
    utils.addValueToTableAndSave(plane, mineLayerOffPlanes, planesMineLayerOff);
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    // The loss of the airfield matches this filter as well as the narrower one for JP_AIRFIELD
    // below, which is one reason why isAttacker has to sort by kind.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_AT_GUN}, onATGunHasAttacked);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_MG_NEST}, onMGNestHasAttacked);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onEnemyAirfieldCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onEnemyAirfieldDestroyed);
    engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, onEnemySighted);
    engine.addOnUnitHasAttackedTrigger({AI_ID}, onEnemyAttacked);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    // Registered for any squad, so the handler itself picks out the two plane squads and ignores
    // the ground waves.
    engine.addOnSquadDestroyedTrigger(ANY, onEnemySquadDestroyed);
    engine.addOnMineTriggeredTrigger(PLAYER_ID, ANY, onMineTriggered);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::US_PLANE_HEAVY}, onPlaneHeavySelected);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, transitionToFail);
  }

  // An attacker that dies aboard a holder or in a cleared bunker or nest is lost as well.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyUnitDestroyed}}; }

  std::vector<UnitId> oldCrewHolders() override { return enemyCrewPosts.read(); }

  // Only the nest at the airfield gets a standing order here. Ground and plane waves receive
  // theirs when they spawn.
  void addAiOrders() override { orders.holdTile(enemySquadIds.MG_NEST_AIRFIELD, {12, 6}, 3); }

  SCRIPT_CALLBACK(void, onPlaneHeavySelected, Unit plane) {
    // Done at each selection because planes bought during play have no id known in advance.
    // Repeating it for the same plane adds nothing to the list.
    engine.disableComponent(plane.getId(), ComponentType::MINE_LAYER);
    switchedOff(plane.getId());
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_INTRO_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_INTRO_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_INTRO_FLAVOR3, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_PRIMARY1_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_PRIMARY1_FLAVOR2, 4s);
    co_await engine.wait(0.5s);
    mark(engineerIds);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY3_FLAVOR1, 5s);
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY3_FLAVOR2, 3s);
    co_await utils.endCutscene();

    // Only these two missions open with the intro. Those for tanks and infantry wait for the first
    // ground attacker, and the one for the airfield waits for the first plane.
    co_await announceMissions(CountedMission{attackerCounter, enemyUnitsDestroyed},
                              CountedMission{mineCounter, minesDetonatedByEnemy});
  }

  void mark(UnitList units) {
    for (const UnitId unit : units) {
      // A unit without a tile, such as one already destroyed, simply gets no marker.
      if (const auto tile = tileOf(unit)) engine.showMarkerAt(*tile);
    }
  }

  // ---- The waves

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {
    const int round = engine.getCurrentRound() + GAME_ROUND_OFFSET;
    // Several tests can pass in one turn. Round 10 counts as 12, which 3, 2 and 4 all divide, so
    // all five ground waves are due. When few places are left under the limit, the order of these
    // tests decides which waves still get units.
    if (round % ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_NORMAL == 0) {
      spawnEnemyAttackerWave(enemyAttackerWaveSouthWest);
      spawnEnemyAttackerWave(enemyAttackerWaveSouthEast);
    }
    if (round % ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_SHORT == 0) spawnEnemyAttackerWave(enemyAttackerWaveEast);
    if (round % ENEMY_ATTACKER_WAVE_SPAWN_INTERVAL_LONG == 0) {
      spawnEnemyAttackerWave(enemyAttackerWaveWest);
      spawnEnemyAttackerWave(enemyAttackerWaveNorthEast);
    }
    // The planes come after the ground waves and so get only the places that those have left.
    sendPlanesIfDue(westernPlanes, enemyWesternPlaneWave);
    sendPlanesIfDue(easternPlanes, enemyEasternPlaneWave);
    // Ground and plane waves both hang on this trigger, so reaching the limit ends the planes too,
    // even if the airfield still stands.
    if (allHaveSpawned()) engine.removeTrigger(onEnemyTurnStart);
  }

  bool allHaveSpawned() const { return enemyUnitsSpawned >= ENEMY_ATTACKERS_TO_DEFEAT; }

  void spawnWithinLimit(SpawnRow row) {
    // The limit is tested for each unit and not for each wave. With 44 units spawned, the first
    // row of a wave is placed and the rest are dropped.
    if (allHaveSpawned()) return;
    utils.spawnUnitFromTable(row);
    enemyUnitsSpawned.increment();
  }

  /// A wave that the limit leaves empty still takes a squad id and an order.
  void spawnEnemyAttackerWave(ShortSpawnTable unitTable) {
    // Read once, so that all rows and the order below share one id, and moved on only at the end.
    // The first three waves get 50, 51 and 52.
    const SquadId squad = enemyAttackWaveGeneratedSquadId;
    for (const ShortSpawnRow row : unitTable) spawnWithinLimit({AI_ID, row.templateId, row.tile, squad});
    attackHeadquarter(squad, {FLAG_KILL_ALL_AT_WAY, FLAG_STACK_TOGETHER, FLAG_SEARCH_AREA_AFTER_ATTACK});
    enemyAttackWaveGeneratedSquadId = SquadId{number(squad) + 1};
  }

  void sendPlanesIfDue(WaveTimer& source, SpawnTable unitTable) {
    if (!source.isDueOrOverdue()) return;
    spawnEnemyPlaneWave(unitTable);
    source.waveSpawned();
  }

  void spawnEnemyPlaneWave(SpawnTable unitTable) {
    for (const SpawnRow& row : unitTable) {
      // A row whose tile is occupied is skipped before the limit is touched, so a blocked plane
      // uses up none of the 45 places.
      if (!engine.getUnitAt(row.tile)) spawnWithinLimit(row);
    }
    // Takes the squad from the first row, so a table must not be empty and its rows must share one
    // squad.
    attackHeadquarter(unitTable.front().squad, killAndSearch);
  }

  void attackHeadquarter(SquadId squad, OrderFlags flags) {
    orders.strike(squad, PLAYER_HEADQUARTER_UNIT_ID, 2, flags);
  }

  SCRIPT_CALLBACK(void, onEnemySquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_EAST) easternPlanes.waveLost();
    if (squad == enemySquadIds.AIRCRAFT_WAVE_AIRFIELD_WEST) westernPlanes.waveLost();
  }

  // ---- First contact with the attackers and with a plane

  SCRIPT_CALLBACK(void, onEnemyAttacked, HasAttacked attack) { meet(attack.attacker); }
  SCRIPT_CALLBACK(void, onEnemySighted, Sighted sighting) { meet(sighting.seenUnit); }

  void meet(Unit enemy) {
    // One call announces at most one thing. A plane seen after its warning falls through to the
    // second test and fails it, since its squad is 41 or 42. Units of the airfield's nest, in
    // squad 11, fail both.
    if (isJapanesePlane(enemy.getTemplateId()) && !aircraftWarningCutsceneShown) {
      announce(aircraftWarningCutsceneShown, enemy, prepareEnemyAircraftWarningCutscene);
    } else if (enemy.getSquadId() >= ENEMY_ATTACKER_INIT_SQUAD_ID && !attackerArrivalCutsceneShown) {
      announce(attackerArrivalCutsceneShown, enemy, prepareAttackerArrivalCutscene);
    }
    // Tested after the announcements, so the call that sets the second flag also removes both
    // triggers.
    if (aircraftWarningCutsceneShown && attackerArrivalCutsceneShown) {
      engine.removeTrigger(onEnemyAttacked);
      engine.removeTrigger(onEnemySighted);
    }
  }

  /// Unlike `announceOnce`, stores the highlight before the flag.
  void announce(SavedVariable<bool>& announced, Unit enemy, PlainCallback prepare) {
    cutsceneHighlightUnitId = enemy.getId();
    // Set before the cutscene is started, so further sightings and attacks during it do not start
    // it again.
    announced = true;
    engine.runForPlayer(PLAYER_ID, prepare);
  }

  PREPARE_CALLBACK(prepareAttackerArrivalCutscene, playAttackerArrivalCutscene);

  /// The fog stays lifted, and the camera stays on the defences.
  SCRIPT_CALLBACK(Task, playAttackerArrivalCutscene) {
    co_await utils.startCutscene();
    co_await showHighlight(1);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY2_FLAVOR1, 2s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({8, 21}, 0.7, 1.5s, Block::yes);

    // hideAllMarkers clears every marker at once, so one group is hidden before the next is
    // marked.
    mark(mgNestIds);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY2_FLAVOR2, 5s);
    utils.hideAllMarkers();
    co_await engine.wait(1s);

    mark(atGunIds);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY1_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY1_FLAVOR3, 3s);
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    // Announced with the counts kept so far: two tanks already killed by AT guns make the mission
    // open at 2 of 5.
    co_await announceMissions(CountedMission{tankCounter, enemyTankUnitsDestroyedByAT},
                              CountedMission{infantryCounter, enemyInfantryUnitsDestroyedByMGNest});
  }

  PREPARE_CALLBACK(prepareEnemyAircraftWarningCutscene, playEnemyAircraftWarningCutscene);

  SCRIPT_CALLBACK(Task, playEnemyAircraftWarningCutscene) {
    // Must be read before the first camera move, because the cutscene ends by moving the camera
    // back to this tile.
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    co_await showHighlight(1);  // the fog stays lifted
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY4_FLAVOR1, 3s);
    co_await engine.wait(0.5s);
    co_await engine.moveCameraEx({11, 5}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY4_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY4_FLAVOR3, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY4_FLAVOR4, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US6_4_SECONDARY4_FLAVOR5, 5s);
    co_await engine.moveCameraEx(returnTile, 0.7, 1.5s, Block::yes);
    resetCutsceneHighlight();
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.CAPTURE_DESTROY_AIRFIELD);
  }

  // ---- The counters. All of them count from the start of the map.

  SCRIPT_CALLBACK(void, onEnemyUnitDestroyed, Unit unit) {
    if (isAttacker(unit)) countAttacker();
  }

  static bool isAttacker(Unit unit) {
    // Sorts by kind and not by squad. Any other computer unit counts towards the 45, whether a
    // wave brought it or it stood on the map from the start.
    return unit.getTemplateId() != Units::JP_AIRFIELD && unit.getTemplateId() != Units::JP_MG_NEST;
  }

  void countAttacker() { countAndSave(attackerCounter, enemyUnitsDestroyed, prepareDefeatAttackerMissionProgress); }

  SCRIPT_CALLBACK(void, onATGunHasAttacked, HasAttacked attack) {
    // Such a kill serves two goals: here it counts towards the 5 tanks, and through
    // onEnemyUnitDestroyed towards the 45 attackers.
    if (killedDefender(attack, isTank)) {
      countAndSave(tankCounter, enemyTankUnitsDestroyedByAT, prepareDestroyTankMissionProgress);
    }
  }

  SCRIPT_CALLBACK(void, onMGNestHasAttacked, HasAttacked attack) {
    if (killedDefender(attack, isInfantry)) {
      countAndSave(infantryCounter, enemyInfantryUnitsDestroyedByMGNest, prepareDestroyInfantryMissionProgress);
    }
  }

  SCRIPT_CALLBACK(void, onMineTriggered) {
    // Takes no argument and counts each call, so which mines count is settled by the filter at the
    // registration alone.
    countAndSave(mineCounter, minesDetonatedByEnemy, prepareMineMissionProgress);
  }

  /// The other units that an area attack hits are not looked at.
  static bool killedDefender(const HasAttacked& attack, bool (*isWanted)(TemplateId)) {
    // The presence of a defender is tested first, as the other two tests read from it. A hit that
    // leaves the defender with health above 0 does not count.
    return attack.defender && isWanted(attack.defender->getTemplateId()) && attack.defender->getHealth() <= 0;
  }

  static bool isTank(TemplateId kind) {
    // The range rests on the order of the template ids, and the amphibious tank is named
    // separately. A change in that order would silently alter what counts as a tank.
    return isBetween(kind, Units::JP_TANK_LIGHT, Units::JP_TANK_MEDIUM) || kind == Units::JP_TANK_AMPHIBIOUS;
  }

  static bool isInfantry(TemplateId kind) {
    return isBetween(kind, Units::JP_INFANTRY_MG, Units::JP_INFANTRY_ENGINEER);
  }

  // Each pair links the name passed to countAndSave with the task that shows the count and, once
  // it is due, accomplishes the mission.
  PREPARE_CALLBACK(prepareDefeatAttackerMissionProgress, showDefeatAttackerMissionProgress);
  PREPARE_CALLBACK(prepareDestroyTankMissionProgress, showDestroyTankMissionProgress);
  PREPARE_CALLBACK(prepareDestroyInfantryMissionProgress, showDestroyInfantryMissionProgress);
  PREPARE_CALLBACK(prepareMineMissionProgress, showMineMissionProgress);

  SCRIPT_CALLBACK(Task, showDefeatAttackerMissionProgress) {
    constexpr int killsPerPopup = 5;
    // Shows the counter at 5, 10, 15 and so on. The target of 45 is itself a multiple of 5, so the
    // last kill is shown as well; another target might not be.
    if (engine.getMissionProgress(attackerCounter.mission) % killsPerPopup == 0) co_await showCounter(attackerCounter);
    if (!isDue(attackerCounter) || ending.victoryRuledOut()) co_return;  // lost: the count stands, and wins nothing
    // Removed before the awaited status change, so a kill during that wait does not come in
    // through this trigger again.
    engine.removeTrigger(onEnemyUnitDestroyed);
    co_await utils.setMissionStatus(missionIds.DEFEAT_ENEMY_ATTACKERS, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, showDestroyTankMissionProgress) { co_await showOrAccomplish(tankCounter, onATGunHasAttacked); }

  SCRIPT_CALLBACK(Task, showDestroyInfantryMissionProgress) {
    co_await showOrAccomplish(infantryCounter, onMGNestHasAttacked);
  }

  SCRIPT_CALLBACK(Task, showMineMissionProgress) { co_await showOrAccomplish(mineCounter, onMineTriggered); }

  // ---- The airfield

  SCRIPT_CALLBACK(void, onEnemyAirfieldCaptured) {
    // Capture and destruction each remove both triggers, so the airfield is dealt with once. One
    // that is captured, lost and then destroyed changes nothing more.
    engine.removeTrigger(onEnemyAirfieldCaptured);
    engine.removeTrigger(onEnemyAirfieldDestroyed);
    airfieldTaken();
  }

  SCRIPT_CALLBACK(void, onEnemyAirfieldDestroyed) {
    engine.removeTrigger(onEnemyAirfieldDestroyed);
    engine.removeTrigger(onEnemyAirfieldCaptured);
    airfieldTaken();
  }

  void airfieldTaken() {
    engine.setMissionStatus(missionIds.CAPTURE_DESTROY_AIRFIELD, MissionStatus::ACCOMPLISHED);
    enemyAirfieldIsCapturedDestroyed = true;
    // Both timers depend on the one airfield, so both stop sending planes. Those already in the
    // air keep their orders.
    westernPlanes.spawnIsActive = false;
    easternPlanes.spawnIsActive = false;
  }

  // ---- Victory

  Task checkForVictory() {
    if (isAccomplished(missionIds.DEFEAT_ENEMY_ATTACKERS)) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US6_4_VICTORY_FLAVOR1, 2s},
                         Subtitle{Text::T_CAMP_US6_4_VICTORY_FLAVOR2, 3s},
                         Subtitle{Text::T_CAMP_US6_4_VICTORY_FLAVOR3, 3s});
  }

  void settleQueuedGoals() override {
    // Only the counted secondary missions are settled here. The primary one is accomplished by its
    // display task, which goes on to the victory, and the airfield mission is accomplished at once
    // in airfieldTaken.
    accomplishIfDue(tankCounter);
    accomplishIfDue(infantryCounter);
    accomplishIfDue(mineCounter);
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_HEADQUARTER);

  // ---- Development aids

  OVERRIDE_CALLBACK(void, testing) { engine.spawnUnit(PLAYER_ID, Units::ALMIGHTY_GOD, {6, 1}, SquadId{42}); }
};

}  // namespace

// Stands outside the unnamed namespace but in the same source file, the only place where the class
// can be named.
EXPORT_MAP(Map_US6_4)

}  // namespace campaign
