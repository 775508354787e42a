/*
 * Drives a landing mission with two primary goals, an island with two buildings and a pair of
 * harbors, which can be met in either order. Both paths end in checkForVictory, which plays the
 * victory scene once the two are accomplished. Triggers set at the start feed the missions'
 * progress values, and saved marks keep a captured harbor or cleared bunker from counting twice.
 * Defenders and island buildings pass through prepare callbacks before their progress is shown,
 * while mines and harbors are handled directly. Losing the carrier is the defeat, and a resumed
 * game checks for it again.
 */
#include "library/PlaneWaves.h"
#include "library/mission_framework.h"
#include "library/text/US3.h"

namespace campaign {
namespace {

constexpr struct { MissionId getIslandSE{1}, destroyHarbors{2}, disarmMines{4}, destroyAllDefenders{5}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.getIslandSE, Rank::primary, Text::T_CAMP_US3_4_PRIMARY1, 125},
    {missionIds.destroyHarbors, Rank::primary, Text::T_CAMP_US3_4_PRIMARY2, 125},
    {missionIds.disarmMines, Rank::secondary, Text::T_CAMP_US3_4_SECONDARY1, 50},
    {missionIds.destroyAllDefenders, Rank::secondary, Text::T_CAMP_US3_4_SECONDARY2, 75},
};

// Ship waves take the numbers from 17 upwards, one each, so a squad placed on the map must stay
// below that.
constexpr struct {
  SquadId depotDefense{1}, airfieldDefense{2}, depotBunker{3}, airfieldMgNest{4};
  SquadId islandArtyN{5}, islandArtyW{6}, islandArtyS{7};
  SquadId fleetCenter{8}, fleetEast{9}, fleetWest{10}, fleetSouth{11}, fleetNorth{12};
  SquadId planeAttackWave{13}, westHarborAA{14}, eastHarborArty{16};
  SquadId fleetAttackers{17};  // and all above it
} enemySquadIds;

// More than a record: its length is the target of the defenders' goal. Id 11 and the ids 14 to 24
// make 12. A guard placed on the map but missing here would let the goal be met with one still
// alive.
constexpr auto islandIds = unitIds(11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24);
// These only record what is placed on the map.
[[maybe_unused]] constexpr auto artyIds = unitIds(25, 26, 27);
[[maybe_unused]] constexpr auto centerFleetIds = unitIds(28, 29, 30, 31, 32);
[[maybe_unused]] constexpr auto eastFleetIds = unitIds(33, 34, 35, 36);
[[maybe_unused]] constexpr auto westFleetIds = unitIds(37, 38, 39, 40);
[[maybe_unused]] constexpr auto southFleetIds = unitIds(41);
[[maybe_unused]] constexpr auto northFleetIds = unitIds(42);
[[maybe_unused]] constexpr auto mineIds = unitIds(43, 44, 45, 47, 48, 49, 50, 51, 52, 56, 57, 58);

constexpr UnitId westHarborId{0};
constexpr UnitId hqId{2};
constexpr UnitId airfieldId{3};
constexpr UnitId acId{4};

constexpr Tile westHarbor{5, 24};
constexpr Tile eastHarbor{22, 33};
constexpr Tile depot{24, 14};
constexpr Tile airfield{26, 6};

// The north and south fleets have no orders until another fleet is attacked.
constexpr OrderRow startOrders[]{
    {enemySquadIds.depotDefense, hqId, 2, AiOrder::DEFEND},
    {enemySquadIds.depotDefense, depot, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfieldId, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfield, 2, AiOrder::DEFEND},
    {enemySquadIds.westHarborAA, westHarborId, 3, AiOrder::DEFEND},
    {enemySquadIds.westHarborAA, westHarbor, 3, AiOrder::DEFEND},
    {enemySquadIds.depotBunker, Tile{24, 12}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldMgNest, Tile{14, 5}, 3, AiOrder::DEFEND},  // far from the airfield
    {enemySquadIds.islandArtyN, Tile{23, 20}, 6, AiOrder::DEFEND},
    {enemySquadIds.islandArtyW, Tile{21, 14}, 6, AiOrder::DEFEND},
    {enemySquadIds.islandArtyS, Tile{21, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.eastHarborArty, Tile{23, 33}, 6, AiOrder::DEFEND},
    {enemySquadIds.fleetCenter, Tile{15, 20}, 6, AiOrder::DEFEND},
    {enemySquadIds.fleetEast, Tile{22, 28}, 4, AiOrder::DEFEND},
    {enemySquadIds.fleetWest, Tile{7, 31}, 4, AiOrder::DEFEND},
};

/// The progress of `getIslandSE` is no count: it tells which buildings have fallen.
constexpr struct { int depot{1}, airfield{2}, both{3}; } fallen;

constexpr int harborsToDestroy = 2;
// Fewer than the dozen in mineIds, so the goal can be met with mines left in the water.
constexpr int minesToDisarm = 5;
constexpr int defendersToKill = lengthOf(islandIds);
constexpr Counter harborCounter{missionIds.destroyHarbors, harborsToDestroy, Text::T_CAMP_US3_4_PRIMARY2_COUNTER};
constexpr Counter mineCounter{missionIds.disarmMines, minesToDisarm, Text::T_CAMP_US3_4_SECONDARY1_COUNTER};
constexpr Counter defenderCounter{missionIds.destroyAllDefenders, defendersToKill,
                                  Text::T_CAMP_US3_4_SECONDARY2_COUNTER};

constexpr int planeWaveRespawnInterval = 5;
constexpr Tile waypointTable[]{{9, 10}, {14, 21}, {22, 30}, {5, 27}, {24, 15}, {24, 6}};
constexpr SpawnRow planeAttackWaveUnits1[]{
    {AI_ID, Units::JP_PLANE_LIGHT, {24, 7}, enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, {25, 6}, enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits2[]{
    {AI_ID, Units::JP_PLANE_BOMBER, {24, 7}, enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits3[]{
    {AI_ID, Units::JP_PLANE_HEAVY, {24, 7}, enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, {25, 6}, enemySquadIds.planeAttackWave},
};

constexpr int shipWaveRespawnInterval = 6;
constexpr ShortSpawnRow shipAttackWaveUnits1[]{{Units::JP_SHIP_BS, {0, 35}}, {Units::JP_SHIP_DESTROYER, {2, 39}}};
constexpr ShortSpawnRow shipAttackWaveUnits2[]{{Units::JP_SHIP_DESTROYER, {0, 35}},
                                               {Units::JP_SHIP_DESTROYER, {2, 39}}};
// A wave may have at most as many ships as shipMovePos has tiles, for onEnemyTurnStart uses one
// index for both. The order matters too: the ship from {2, 39} is to go to {4, 37}.
constexpr ShortSpawnTable shipWaves[]{shipAttackWaveUnits1, shipAttackWaveUnits2};
constexpr Tile shipMovePos[]{{3, 35}, {4, 37}};

/// Take the island and destroy two harbors, through minefields and five fleets. The airfield sends planes and the
/// harbors send ships until they fall.
class Map_US3_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  /// The ship waves so far; each has a squad of its own.
  SavedVariable<int> shipAttackersAdjustment{*this, "shipAttackersAdjustment", 0};

  /// A harbor counts once, whether it was destroyed or captured, and also if it was taken back in between.
  SavedUnitMarks countedHarbors{*this, "countedHarbor"};
  /// A cleared bunker or nest has no owner: it counted when it was cleared, and does not count again.
  SavedUnitMarks countedIslandBunkers{*this, "countedIslandBunker"};
  // A game saved before `losses` heard of guards lost in a holder kept each bunker here once for each who manned it.
  OldHolderIds oldGuardedBunkers{*this, "guardedBunkerIds"};

  // The lambda holds while the airfield stands: island progress 0 or 1 passes, while 2 (airfield)
  // and 3 (both) do not. This relies on the depot having the smaller value.
  PlaneWaves waves{*this,
                   {.squad = enemySquadIds.planeAttackWave,
                    .waves = {planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3},
                    .waypoints = waypointTable,
                    .interval = planeWaveRespawnInterval},
                   [this] { return islandProgress() < fallen.airfield; }};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    // Set at once, as the intro of this map stages no fight whose dead could be counted.
    setTriggers();
    const std::vector<LossTrigger> lost = lostDefenders();
    losses.add(lost);
    addAiOrders();
    storeValues();
    engine.gainGold(PLAYER_ID, 2000);
    engine.setReinforcementPoints(acId, {0, 6}, {3, 6});
    scheduleIntro();
  }

  // Called on resume through the trigger in setTriggers. The defeat decided here is what
  // showIslandMissionProgress asks for before it grants the last primary goal.
  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // A defeat may wait in the saved game, and the island must not be taken after it.
    if (!engine.getUnitById(acId)) ending.decide(Ending::defeat);
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onHarborDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborCaptured);  // it cannot be destroyed then
    addCaptureOrDestroyGoal(Units::JP_HEADQUARTER, ANY, onHqGotten);
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, onAirfieldGotten);
    // Detecting a mine and running into one both reveal the minefield, so either may open the
    // goal.
    engine.addOnMineDetectedTrigger(AI_ID, Units::MINE_NAVAL, onMineFound);
    engine.addOnMineTriggeredTrigger(AI_ID, Units::MINE_NAVAL, onMineFound);
    engine.addOnMineDisamedTrigger(AI_ID, onMineDisarmed);
    engine.addOnUnitUnloadedTrigger({PLAYER_ID}, onIslandEntered);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_PLANE_LIGHT}, planeHasAttacked);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_PLANE_BOMBER}, planeHasAttacked);  // no heavy planes
    // Has no type filter, so enemy ships and planes come here too. The handler picks out the
    // island's defenders by their squad.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID}, onBunkerCleared);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, onPlayerHasAttacked);
    // These planes answer no calls for support.
    engine.addOnAiCalculationTrigger(waves.checkWaypoints);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planeAttackWave, waves.waveSquadDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
  }

  // Guards who die aboard a holder or in a cleared bunker or nest are killed as well, each once.
  std::vector<LossTrigger> lostDefenders() { return {{{AI_ID}, onEnemyDestroyed}}; }
  /// Asked on every resume. Only a game saved before `losses` kept them lacks them, and the goal may be met there.
  std::vector<LossTrigger> lossTriggers() override {
    if (losses.absentFromSave() && isAccomplished(missionIds.destroyAllDefenders)) return {};
    return lostDefenders();
  }
  std::vector<UnitId> oldCrewHolders() override { return oldGuardedBunkers.read(); }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 1}, waves.spawnNewWave);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_INTRO_FLAVOR1, 3s);
    co_await sayAndMark(Text::T_CAMP_US3_4_INTRO_FLAVOR2, westHarbor, 6s, 2s);
    co_await utils.antiRush();
    co_await sayAndMark(Text::T_CAMP_US3_4_INTRO_FLAVOR3, eastHarbor, 7s, 2s);
    co_await utils.antiRush();

    engine.displaySubtitle(Text::T_CAMP_US3_4_INTRO_FLAVOR4);
    co_await utils.showAndMarkUnit(depot, 7s, 1, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_INTRO_FLAVOR5, 4s);
    engine.removeAllMarkers();
    // Covers the depot again after its showing. The radius of 1 is the one passed to
    // showAndMarkUnit above, so the two have to change together.
    engine.revealFogOfWar(depot, 1, Reveal::no);
    co_await utils.hideDialogue();

    co_await sayAndMark(Text::T_CAMP_US3_4_INTRO_FLAVOR6, airfield, 7s, 2s);
    co_await sayWhileMoving(Text::T_CAMP_US3_4_INTRO_FLAVOR7, {5, 6}, 7s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.getIslandSE, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroyHarbors, MissionStatus::IN_PROGRESS);
    // The target is 3, reached when the depot (1) and the airfield (2) have both been reported.
    utils.setMissionProgress(missionIds.getIslandSE, 0, fallen.both);
    resetCounter(harborCounter);
    resetCounter(defenderCounter);
    resetCounter(mineCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The enemy's ships

  /// The first wave comes in round 0 already.
  SCRIPT_CALLBACK(Task, onEnemyTurnStart) {
    // Rounds 0, 6 and 12 bring squads 17, 18 and 19. One remaining harbor is enough to keep the
    // waves coming, since only the second one removes this trigger.
    if (engine.getCurrentRound() % shipWaveRespawnInterval != 0) co_return;
    const auto wave = pickAtRandom(shipWaves);
    const SquadId squad{number(enemySquadIds.fleetAttackers) + shipAttackersAdjustment};
    for (std::size_t i = 0; i < wave.size(); ++i) {
      co_await spawnAndWalk({AI_ID, wave[i].templateId, wave[i].tile, squad}, shipMovePos[i], Block::no);
    }
    orders.strike(squad, acId, 6, noFlags);
    // Saved with the game. If it started again at 0 after loading, a new wave would join the squad
    // of older ships and share its orders.
    shipAttackersAdjustment += 1;
  }

  SCRIPT_CALLBACK(void, onPlayerHasAttacked, HasAttacked attack) {
    if (!attack.defender) return;
    // Takes the squad from the enemy's side of the fight: the defender if it belongs to the AI,
    // otherwise the attacker. An attack without a defending unit has already returned.
    const SquadId squad = (attack.defender->getPlayerId() == AI_ID ? *attack.defender : attack.attacker).getSquadId();
    if (squad == enemySquadIds.fleetEast || squad == enemySquadIds.fleetWest) wakeFleet(enemySquadIds.fleetNorth);
    if (squad == enemySquadIds.fleetCenter) wakeFleet(enemySquadIds.fleetSouth);
  }

  // Having no orders is what marks a fleet as asleep. startOrders leaves the north and south
  // fleets out, and once woken they have an order, so later attacks do not repeat it. A start
  // order for either would keep it from ever being woken here.
  void wakeFleet(SquadId fleet) {
    if (engine.getSquadOrderCount(fleet) == 0) orders.strikeAndHold(fleet, acId, 5);
  }

  // ---- The mines. Nothing here is queued.

  SCRIPT_CALLBACK(Task, onMineFound) {
    // Removed before the scene, so that another mine found while it plays does not begin it again.
    engine.removeTrigger(onMineFound);
    co_await playCutscene(Subtitle{Text::T_CAMP_US3_4_SECONDARY1_FLAVOR1, 3s},
                          Subtitle{Text::T_CAMP_US3_4_SECONDARY1_FLAVOR2, 4s});
    co_await startIfNewAndWait(missionIds.disarmMines);
  }

  SCRIPT_CALLBACK(Task, onMineDisarmed) {
    utils.incrementMissionProgress(missionIds.disarmMines);
    co_await showCounter(mineCounter);
    if (!isDue(mineCounter)) co_return;
    engine.removeTrigger(onMineDisarmed);
    co_await utils.setMissionStatus(missionIds.disarmMines, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 3s);
  }

  // ---- The island's defenders

  /// Any landing counts, wherever it is.
  SCRIPT_CALLBACK(Task, onIslandEntered, Transported landing) {
    if (landing.holder.getTemplateId() == Units::US_SHIP_LCT) co_await startIslandCutscene();
  }

  SCRIPT_CALLBACK(void, planeHasAttacked, HasAttacked attack) {
    // Only the guard squads 1 and 2 qualify. An air attack on the bunker or the nest, squads 3 and
    // 4, does not open the goal, although both count towards it.
    if (attack.defender && guardsABuilding(attack.defender->getSquadId())) {
      engine.runForPlayer(PLAYER_ID, prepareIslandCutscene);
    }
  }

  static bool guardsABuilding(SquadId squad) {
    return squad == enemySquadIds.depotDefense || squad == enemySquadIds.airfieldDefense;
  }

  PREPARE_CALLBACK(prepareIslandCutscene, startIslandCutscene);

  SCRIPT_CALLBACK(Task, startIslandCutscene) {
    // A landing and an air attack lead to this same scene and either may come first, so both
    // triggers go together.
    engine.removeTrigger(onIslandEntered);
    engine.removeTrigger(planeHasAttacked);
    co_await playCutscene(Subtitle{Text::T_CAMP_US3_4_SECONDARY2_FLAVOR1, 5s},
                          Subtitle{Text::T_CAMP_US3_4_SECONDARY2_FLAVOR2, 4s});
    co_await startIfNewAndWait(missionIds.destroyAllDefenders);
  }

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit enemy) {
    const SquadId squad = enemy.getSquadId();
    // The bunker and the nest can be lost in two ways. Destroyed without having been cleared, a
    // post counts here. Cleared, it was counted and marked by onBunkerCleared, so if the enemy
    // mans it again and it is then destroyed, it adds nothing.
    const bool isPost = squad == enemySquadIds.depotBunker || squad == enemySquadIds.airfieldMgNest;
    if (guardsABuilding(squad) || (isPost && !countedIslandBunkers.has(enemy.getId()))) countDefender();
  }

  /// The guards who manned it are heard of from `losses`.
  SCRIPT_CALLBACK(void, onBunkerCleared, BunkerCleared clearance) {
    if (countedIslandBunkers.markFirstTime(clearance.bunker.getId())) countDefender();
  }

  void countDefender() { count(defenderCounter, prepareDefenderMissionProgress); }

  PREPARE_CALLBACK(prepareDefenderMissionProgress, showDefenderMissionProgress);

  SCRIPT_CALLBACK(Task, showDefenderMissionProgress) {
    co_await showCounterAtMilestones(defenderCounter);
    if (!isDue(defenderCounter)) co_return;
    // Reached with the twelfth defender. Both callbacks that feed the counter go, so that later
    // losses do not accomplish the goal again.
    engine.removeTrigger(onBunkerCleared);
    engine.removeTrigger(onEnemyDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyAllDefenders, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_SECONDARY2_FLAVOR3, 3s);
  }

  // ---- The harbors

  SCRIPT_CALLBACK(Task, onHarborDestroyed, Unit harbor) {
    // Only asks and sets no mark, since a destroyed harbor cannot fall again. One that was
    // captured, retaken by the enemy and then destroyed stops here, so the count stays at 1.
    if (countedHarbors.has(harbor.getId())) co_return;
    co_await countHarbor();
  }

  SCRIPT_CALLBACK(Task, onHarborCaptured, Captured capture) {
    if (countedHarbors.markFirstTime(capture.captured.getId())) co_await countHarbor();
  }

  Task countHarbor() {
    // Adds one without asking, so callers must first rule out a harbor that has already counted.
    utils.incrementMissionProgress(missionIds.destroyHarbors);
    co_await showCounter(harborCounter);
    if (!isDue(harborCounter)) co_return;
    engine.removeTrigger(onHarborDestroyed);
    engine.removeTrigger(onHarborCaptured);
    // Ends the ship waves. Ships already at sea keep their orders.
    engine.removeTrigger(onEnemyTurnStart);
    co_await utils.setMissionStatus(missionIds.destroyHarbors, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The depot and the airfield

  int islandProgress() { return engine.getMissionProgress(missionIds.getIslandSE); }

  // The trigger goes first, so the depot is reported once. The airfield does the same, and the
  // values 1 and 2 then build up to 3 whichever falls first.
  SCRIPT_CALLBACK(void, onHqGotten) {
    engine.removeTrigger(onHqGotten);
    reportFall(fallen.depot);
  }

  SCRIPT_CALLBACK(void, onAirfieldGotten) {
    // These two bring new planes, one after a wave is destroyed and one by spawning it, so both
    // must go with the airfield. checkWaypoints stays registered, as planes may still be in the
    // air.
    engine.removeTrigger(waves.waveSquadDestroyed);
    engine.removeTrigger(waves.spawnNewWave);
    engine.removeTrigger(onAirfieldGotten);
    reportFall(fallen.airfield);
  }

  void reportFall(int building) {
    utils.updateMissionProgress(missionIds.getIslandSE, building);
    engine.runForPlayer(PLAYER_ID, prepareIslandMissionProgress);
  }

  PREPARE_CALLBACK(prepareIslandMissionProgress, showIslandMissionProgress);

  SCRIPT_CALLBACK(Task, showIslandMissionProgress) {
    // Kept in a variable so that the choice of line rests on one reading. If it is 3 already, both
    // buildings fell before this ran, and neither line is shown.
    const int progress = islandProgress();
    if (progress == fallen.depot && engine.getUnitById(hqId)) {  // a destroyed depot gets no line
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_PRIMARY1_FLAVOR1, 5s);
    } else if (progress == fallen.airfield) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_PRIMARY1_FLAVOR2, 5s);
    }
    if (islandProgress() != fallen.both) co_return;  // read anew: the other may have fallen during the line
    // A lost map must not end with every primary goal met.
    if (ending.is(Ending::defeat) && isAccomplished(missionIds.destroyHarbors)) co_return;
    co_await utils.setMissionStatus(missionIds.getIslandSE, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // Called right after a primary goal is met, so the first branch means that the harbors came
    // first and the island is left, and the second the reverse.
    if (!isAccomplished(missionIds.getIslandSE)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_PRIMARY_FLAVOR1, 4s);
    } else if (!isAccomplished(missionIds.destroyHarbors)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_4_PRIMARY_FLAVOR2, 4s);
    } else {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US3_4_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US3_4_VICTORY_FLAVOR2, 5s});
  }

  // The defenders' final scene goes through a prepare callback and may still be waiting when the
  // map is won, with the count full but the goal open. The mines need no such step, because their
  // handler sets the status itself.
  void settleQueuedGoals() override { accomplishIfDue(defenderCounter); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
};

}  // namespace

EXPORT_MAP(Map_US3_4)

}  // namespace campaign
