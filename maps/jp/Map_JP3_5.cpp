/*
 * Runs a map with four primary goals, each closed by a handler that then checks for victory. Three
 * of them open after the first part of the intro, the carrier and plane goals after the second,
 * and the goals to keep the player's two buildings when a unit is first selected. Enemy planes
 * form a loop: a lost plane arms the next wave and is counted on the player's turn, until six are
 * counted or the enemy airfield falls. Taking the harbor and crossing certain tiles bring further
 * squads. Goal handlers take off their own trigger first, so that they act once.
 */
#include "library/PendingPopups.h"
#include "library/mission_framework.h"
#include "library/text/JP3.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId captureHarbor{1}, captureDepot{2}, captureAirfield{3}, destroyAC{4};
  MissionId doNotLoseAirfield{5}, doNotLoseHarbor{6}, defeatPlanes{7};
} missionIds;

// The rows do not follow the ids: destroyAC has id 4 and comes first. The code below names goals
// by id, so rows can change places without harm to it.
constexpr MissionRow missions[]{
    {missionIds.destroyAC, Rank::primary, Text::T_CAMP_JP3_5_PRIMARY1, 75},
    {missionIds.captureHarbor, Rank::primary, Text::T_CAMP_JP3_5_PRIMARY2, 100},
    {missionIds.captureAirfield, Rank::primary, Text::T_CAMP_JP3_5_PRIMARY3, 100},
    {missionIds.captureDepot, Rank::primary, Text::T_CAMP_JP3_5_PRIMARY4, 100},
    {missionIds.doNotLoseAirfield, Rank::secondary, Text::T_CAMP_JP3_5_SECONDARY1, 25},
    {missionIds.doNotLoseHarbor, Rank::secondary, Text::T_CAMP_JP3_5_SECONDARY2, 25},
    {missionIds.defeatPlanes, Rank::secondary, Text::T_CAMP_JP3_5_SECONDARY3, 50},
};

// The planes are in three squads because their ways differ: startPlanes attacks in the intro,
// planeWaves flies from the airfield and planesOnAC comes in beside the carrier. The submarine has
// its own squad so that it can get another order than the two ships it arrives with.
constexpr struct {
  SquadId aircraftcarrier{1}, UnitAircraftCarrier{55}, harborLand{2}, harborSea{3}, airfield{4}, supplies{19};
  SquadId headquarter{5}, planeWaves{6}, mgNestAirfield{8}, mgNestHQ{9};
  SquadId artilleryOne{10}, artilleryTwo{11}, artilleryThree{12}, mines{7}, startPlanes{13}, battleship{14};
  SquadId depotSquad{15}, shipReinforcements{18}, harborTank{20}, planesOnAC{25}, reinforcementSubmarine{26};
} enemySquadIds;

constexpr auto carrierIds = unitIds(26, 27, 45);
constexpr auto harborLandIds = unitIds(40, 41, 42);
constexpr auto harborSeaIds = unitIds(23, 25, 46);
constexpr auto airfieldIds = unitIds(7, 8, 10, 16, 27);
constexpr auto suppliesIds = unitIds(2, 17, 59);
constexpr auto headquarterIds = unitIds(1, 12, 13, 14, 15, 49);
constexpr auto mgNestAirfieldIds = unitIds(29);
constexpr auto MGnestHQIds = unitIds(28);
constexpr auto artilleryOneIds = unitIds(31);
constexpr auto artilleryTwoIds = unitIds(9);
constexpr auto artilleryThreeIds = unitIds(30);
constexpr auto minesIds = unitIds(19, 20, 21, 22, 24, 43, 44, 47, 60, 61, 63);
constexpr auto startPlane1Ids = unitIds(58);

constexpr struct { UnitId playerAirfield{6}, playerHarbor{0}, playerAC{53}; } playerUnitIds;
// Lets onAcDestroyed ask who holds this airfield at that moment.
constexpr UnitId enemyAirfieldId{5};
constexpr UnitId enemyHarborId{1};
constexpr UnitId enemyAC{18};
[[maybe_unused]] constexpr UnitId enemyDepotId{3};  // watched by its template instead
[[maybe_unused]] constexpr UnitId enemyBS{48};      // gets no orders
constexpr UnitId airfieldGuardId{27};
constexpr auto supplyGuardIds = unitIds(2, 59);

constexpr Tile playerBase{2, 9};
// Also the first waypoint of the plane waves.
constexpr Tile enemyCarrier{15, 18};
constexpr Tile enemyHarbor{14, 4};
constexpr Tile enemyAirfield{30, 16};
constexpr Tile enemyHq{34, 3};

// UnitAircraftCarrier and planeWaves have two rows each, the later one with a flag that the
// earlier lacks. The rows of planeWaves name no tile, as its way is in waypointTablePlane.
constexpr OrderRow startOrders[]{
    {enemySquadIds.aircraftcarrier, enemyCarrier, 4, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.UnitAircraftCarrier, Target{enemyCarrier, enemyAC}, 3, AiOrder::DEFEND},
    {enemySquadIds.harborLand, enemyHarbor, 4, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.harborSea, Tile{17, 4}, 4, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.airfield, enemyAirfield, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.supplies, Tile{24, 16}, 1, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.headquarter, enemyHq, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.planeWaves, NO_TILE, 1, AiOrder::MOVE},
    {enemySquadIds.mgNestAirfield, Target{{31, 14}, mgNestAirfieldIds.front()}, 3, AiOrder::DEFEND},
    {enemySquadIds.mgNestHQ, Target{{35, 10}, MGnestHQIds.front()}, 3, AiOrder::DEFEND},
    {enemySquadIds.artilleryOne, Target{{20, 12}, artilleryOneIds.front()}, 6, AiOrder::DEFEND},
    {enemySquadIds.artilleryTwo, Target{{27, 10}, artilleryTwoIds.front()}, 6, AiOrder::DEFEND},
    {enemySquadIds.artilleryThree, Target{{31, 21}, artilleryThreeIds.front()}, 6, AiOrder::DEFEND},
    {enemySquadIds.UnitAircraftCarrier, enemyAC, 5, AiOrder::DEFEND, {FLAG_AVOID_ENEMY}},
    {enemySquadIds.planeWaves, NO_TILE, 1, AiOrder::MOVE, {FLAG_KILL_ALL_AT_WAY}},
};

// Triggers are registered once per template, so a plane kind that is missing here would neither
// count towards the goal nor bring the next wave.
constexpr TemplateId enemyPlanes[]{Units::US_PLANE_BOMBER, Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT};
constexpr int planesToDefeat = 6;
// Keeps goal, limit and text together for showCounter and isDue, so that what is shown and what is
// tested cannot differ.
constexpr Counter planeCounter{missionIds.defeatPlanes, planesToDefeat, Text::T_CAMP_JP3_MAP5_SECONDARY3_COUNTER};

constexpr int planeWaveRespawnInterval = 1;
// A round trip: from the carrier's tile {15, 18} along the south, up to {1, 9} next to the
// player's base, and back by the harbor to the airfield tile {28, 15}.
constexpr Tile waypointTablePlane[]{{15, 18}, {4, 18}, {1, 9}, {13, 5}, {28, 15}};
constexpr Tile airfieldTiles[]{{28, 15}, {29, 15}};
// A wave is a single plane. The three tables differ in its kind and in which of the two airfield
// tiles it appears on.
constexpr SpawnRow planeWaveUnitsOne[]{{AI_ID, Units::US_PLANE_HEAVY, airfieldTiles[1], enemySquadIds.planeWaves}};
constexpr SpawnRow planeWaveUnitsTwo[]{{AI_ID, Units::US_PLANE_BOMBER, airfieldTiles[1], enemySquadIds.planeWaves}};
constexpr SpawnRow planeWaveUnitsThree[]{{AI_ID, Units::US_PLANE_LIGHT, airfieldTiles[0], enemySquadIds.planeWaves}};
constexpr SpawnTable planeWaves[]{planeWaveUnitsOne, planeWaveUnitsTwo, planeWaveUnitsThree};

constexpr Tile ACplanesWaypoints[]{{9, 18}, {4, 17}};

// The destroyer and the battleship strike together; the submarine is listed with them to arrive at
// the same time.
constexpr SpawnRow shipReinforcementSquad[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {9, 20}, enemySquadIds.shipReinforcements},
    {AI_ID, Units::US_SHIP_BS, {7, 20}, enemySquadIds.shipReinforcements},
    {AI_ID, Units::US_SUBMARINE, {8, 20}, enemySquadIds.reinforcementSubmarine},
};

constexpr int depotSquadSpawnTime = 1;
// A line across rows 14 to 20 beside the enemy airfield. Entering it arms the squad that comes
// from the headquarters.
constexpr Tile depotSpawnTriggerTiles[]{{30, 14}, {30, 15}, {31, 16}, {31, 17}, {32, 18}, {32, 19}, {33, 20}};
constexpr Tile waypointTableDepotSquad[]{{34, 10}, {30, 15}};
// The four rows share one tile next to the headquarters at {34, 3}.
constexpr SpawnRow depotSquad[]{
    {AI_ID, Units::US_TANK_MEDIUM, {35, 4}, enemySquadIds.depotSquad},
    {AI_ID, Units::US_INFANTRY_MG, {35, 4}, enemySquadIds.depotSquad},
    {AI_ID, Units::US_INFANTRY_MORTAR, {35, 4}, enemySquadIds.depotSquad},
    {AI_ID, Units::US_INFANTRY_MG, {35, 4}, enemySquadIds.depotSquad},
};

/// Sink the enemy carrier and take the harbor, the airfield and the headquarters, under attack from the air.
class Map_JP3_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Holds plane losses until they can be shown. Several can fall in one turn, and
  // showPlaneMissionProgress works them off singly.
  PendingPopups downedPlanes{*this};

  // ---- Start

  void onGameStart() override {
    // The goals are created first, since the triggers and handlers that follow set their status.
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    engine.gainGold(PLAYER_ID, 1000);
    engine.setReinforcementPoints(playerUnitIds.playerHarbor, {2, 0}, {3, 3});
    disableCarrierShipBuy();
    engine.fortifyUnit(artilleryOneIds.front());
    // A resumed game does not pass through onGameStart, so the button has to be disabled again
    // then.
    engine.addOnGameResumeTrigger(disableCarrierShipBuy);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    // The ids in these two triggers tie the secondary goals to the buildings the player starts
    // with; the loss of another airfield or harbor does not fail them.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_AIRFIELD, playerUnitIds.playerAirfield},
                                     onPlayerAirfieldDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_HARBOR, playerUnitIds.playerHarbor},
                                     onPlayerHarborDestroyed);
    // Goes by template, without an id, so the sinking of an enemy carrier of this kind meets the
    // goal.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onAcDestroyed);
    addCaptureOrDestroyGoal(Units::US_AIRFIELD, ANY, onAirfieldcaptured);
    addCaptureOrDestroyGoal(Units::US_HARBOR, ANY, onHarborCaptured);
    addCaptureOrDestroyGoal(Units::US_HEADQUARTER, ANY, onHqCaptured);
    // Three callbacks share this kind of trigger. They compare squadId first, so a squad follows
    // its own table and the others pass unchanged.
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnAiCalculationTrigger(checkWaypointsDepotSquad);
    addTileLine(depotSpawnTriggerTiles, Stop::no, prepareSpawnDepotSquad);
    // A line down column 9, between the player's base in the west and the enemy carrier at column
    // 15.
    addTileLine(tilesOfColumn(9, 11, 23), Stop::no, spawnSomePlanesOnEnemyAC);
    engine.addOnAiCalculationTrigger(checkWaypointsPlanesOnAC);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // Our last units may fall in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}}; }

  /// A game saved before `losses` heard of planes lost with their carrier counts them from now on, while the waves
  /// come; the map's other registrations for losses are made for it here, before them.
  void loadValuesSteps() override {
    CampaignMap::loadValuesSteps();
    // Two cases need nothing: a save that already holds the registrations, and one from before the
    // plane goal opened or after it closed. In the first of these, registering again would count a
    // plane twice.
    if (!losses.absentFromSave() || !isInProgress(missionIds.defeatPlanes)) return;
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    for (const TemplateId plane : enemyPlanes) losses.addOnUnitLostTrigger({AI_ID, plane}, onEnemyPlaneDestroyed);
  }

  SCRIPT_CALLBACK(void, disableCarrierShipBuy) { utils.tutorialDisableButton(InteractionButton::CARRIER_SEA); }

  // ---- Intro, with a round of play between its two parts

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(playerBase, 0.7, 2s, Block::yes);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR2, 5s);
    co_await glimpse(enemyHarbor);
    co_await glimpse(enemyAirfield);
    co_await glimpse(enemyHq);
    co_await engine.moveCameraEx(playerBase, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR4, 8s);
    co_await utils.endCutscene();

    co_await engine.wait(2s);  // input is not blocked
    // The player can act during the two seconds above. startIfNew opens a goal only if it has no
    // other status yet, so one that has been met meanwhile stays met.
    startIfNew(missionIds.captureHarbor);
    startIfNew(missionIds.captureDepot);
    startIfNew(missionIds.captureAirfield);
    // The second part waits for the player's turn 2, and with it the carrier goal, the plane goal
    // and the plane waves.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .turn = 2}, startIntroCutscenePartTwo);
  }

  // Shows a site for a moment and covers it again, so the intro leaves no lasting sight of the
  // enemy's buildings.
  Task glimpse(Tile site) {
    co_await utils.revealArea(site, 2s, 1, Block::yes);
    co_await engine.wait(2s);
    engine.revealFogOfWar(site, 1, Reveal::no);
  }

  SCRIPT_CALLBACK(Task, startIntroCutscenePartTwo) {
    co_await utils.startCutscene();
    // The id is kept, not the unit, because the plane may be shot down during the scene and has to
    // be looked up again.
    const UnitId plane = engine.spawnUnit(AI_ID, Units::US_PLANE_LIGHT, {14, 16}, enemySquadIds.startPlanes).getId();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR5, 3s);
    co_await engine.moveCameraEx({2, 14}, 0.5, 2s, Block::yes);
    co_await engine.wait(2s);
    co_await engine.moveUnitEx(plane, {4, 18}, Block::yes);
    // The player has had a round of play, so the airfield may be gone; the attack is then left
    // out.
    if (engine.getUnitById(playerUnitIds.playerAirfield)) {
      co_await engine.attackUnitEx(plane, playerUnitIds.playerAirfield, Block::yes);
    }
    // The attack can cost the plane. It flies back only if it still exists.
    if (engine.getUnitById(plane)) co_await engine.moveUnitEx(plane, {14, 17}, Block::yes);

    co_await utils.revealArea(enemyCarrier, 3s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR6, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR7, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR9, 5s);  // 8 is for the first selection
    co_await engine.wait(1s);
    co_await engine.moveCameraEx(playerBase, 0.7, 3s, Block::yes);
    engine.revealFogOfWar(enemyCarrier, 1, Reveal::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR10, 3s);
    co_await utils.endCutscene();

    // The scene moved the plane by hand. From here on the computer leads it, with a strike as its
    // order.
    orders.strike(enemySquadIds.startPlanes, Tile{3, 17}, 3, noFlags);
    // The next unit the player selects brings the subtitle that the scene above leaves out, and
    // opens the two goals for the buildings.
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, startAirfieldAndHarborMission);
    co_await startTheMission();
  }

  Task startTheMission() {
    utils.disablePlayerInteraction();
    startIfNew(missionIds.destroyAC);
    startIfNew(missionIds.defeatPlanes);
    // False if the enemy airfield fell before this part of the intro: onAirfieldcaptured has then
    // marked the plane goal, and neither the loss triggers nor the first wave may be set up.
    const bool wavesCome = !isAccomplished(missionIds.defeatPlanes);
    if (wavesCome) {
      // A plane that has landed on its carrier goes down with it.
      for (const TemplateId plane : enemyPlanes) losses.addOnUnitGoneTrigger({AI_ID, plane}, onEnemyPlaneDestroyed);
    }
    utils.enablePlayerInteraction();
    // Only now, so that the intro's attack does not count.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_AIRFIELD}, onPlayerBuildingAttacked);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_HARBOR}, onPlayerBuildingAttacked);
    if (wavesCome) armSpawner(spawnPlanes, planeWaveRespawnInterval);

    // The guard may have fallen by now, as may the two supply guards below, so a unit is looked up
    // before it gets an order.
    if (engine.getUnitById(airfieldGuardId)) {
      co_await engine.moveUnitEx(airfieldGuardId, {30, 17}, Block::no);
      engine.fortifyUnit(airfieldGuardId);
    }
    for (const UnitId guard : supplyGuardIds) {
      if (engine.getUnitById(guard)) engine.fortifyUnit(guard);
    }
  }

  // ---- The player's airfield and harbor

  SCRIPT_CALLBACK(Task, startAirfieldAndHarborMission) {
    engine.removeTrigger(startAirfieldAndHarborMission);
    // Waits for a scene under way before input is blocked; otherwise the two would switch input on
    // and off for each other.
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_INTRO_FLAVOR8, 5s);
    // A building that was lost before this moment has already set its goal to failed, and
    // startIfNew leaves that as it is.
    startIfNew(missionIds.doNotLoseAirfield);
    startIfNew(missionIds.doNotLoseHarbor);
    co_await engine.wait(1s);
    utils.enablePlayerInteraction();
  }

  // Buildings can be attacked during the computer's turn, while the subtitle belongs in the
  // player's. runForPlayer bridges the two.
  SCRIPT_CALLBACK(void, onPlayerBuildingAttacked) { engine.runForPlayer(PLAYER_ID, startPlayerBuildingMissions); }

  SCRIPT_CALLBACK(Task, startPlayerBuildingMissions) {
    engine.removeTrigger(startPlayerBuildingMissions);  // the further requests of the same turn
    engine.removeTrigger(onPlayerBuildingAttacked);
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_SECONDARY3_FLAVOR1, 6s);
    // Armed after the subtitle, so the next message answers a later attack and not the one that
    // led here.
    for (const TemplateId plane : enemyPlanes) {
      engine.addOnUnitHasAttackedTrigger({AI_ID, plane}, onPlanesHaveAttacked1);
    }
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onPlanesHaveAttacked1) {
    // One handler serves the three plane kinds. The first attack takes it off, so the message
    // comes once.
    engine.removeTrigger(onPlanesHaveAttacked1);
    engine.runForPlayer(PLAYER_ID, onPlanesHaveAttacked2);
  }

  SCRIPT_CALLBACK(Task, onPlanesHaveAttacked2) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_SECONDARY1_FLAVOR1, 4s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onPlayerAirfieldDestroyed) {
    // The failure is final: no other code sets this goal unless the building is still the player's
    // at the end.
    engine.removeTrigger(onPlayerAirfieldDestroyed);
    engine.setMissionStatus(missionIds.doNotLoseAirfield, MissionStatus::FAILED);
  }

  SCRIPT_CALLBACK(void, onPlayerHarborDestroyed) {
    engine.removeTrigger(onPlayerHarborDestroyed);
    engine.setMissionStatus(missionIds.doNotLoseHarbor, MissionStatus::FAILED);
  }

  // ---- The plane waves. A plane of any squad that is shot down brings the next one.

  SCRIPT_CALLBACK(void, spawnPlanes) {
    // The trigger is armed again by the loss of a plane, so the spent one is removed before the
    // new plane appears.
    engine.removeTrigger(spawnPlanes);
    spawnAll(pickAtRandom(planeWaves));
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planeWaves) utils.checkWaypoints(calculation, waypointTablePlane);
  }

  SCRIPT_CALLBACK(void, onEnemyPlaneDestroyed) {
    // Armed before the loss is counted, so the sixth plane arms a wave too. countPlane removes
    // that spawner when it reaches the limit.
    armSpawner(spawnPlanes, planeWaveRespawnInterval);
    engine.runForPlayer(PLAYER_ID, preparePlaneMissionProgress);
  }

  SCRIPT_CALLBACK(Task, preparePlaneMissionProgress) { co_await downedPlanes.add(showPlaneMissionProgress); }

  // Takes the waiting losses one at a time. Three planes lost in one turn are counted as 1, 2 and
  // 3, with the counter shown after each.
  SCRIPT_CALLBACK(Task, showPlaneMissionProgress) {
    while (downedPlanes.takeOne()) co_await countPlane();
  }

  Task countPlane() {
    // Losses can still be waiting when the goal is met, by the sixth plane or by the fall of the
    // airfield. They are taken from the list without effect.
    if (isAccomplished(missionIds.defeatPlanes)) co_return;
    utils.incrementMissionProgress(missionIds.defeatPlanes);
    co_await showCounter(planeCounter);
    // The progress has been raised already, so this passes the first five planes and goes on at
    // the sixth.
    if (!isDue(planeCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.defeatPlanes, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(spawnPlanes);
    engine.removeTrigger(onEnemyPlaneDestroyed);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP3_5_SECONDARY3_FLAVOR2, 5s});
  }

  // ---- The enemy carrier

  SCRIPT_CALLBACK(void, spawnSomePlanesOnEnemyAC) {
    // The line is used up by the first crossing. The two planes appear near the carrier, and their
    // loss counts for the plane goal like that of a wave.
    engine.removeTrigger(spawnSomePlanesOnEnemyAC);
    engine.spawnUnit(AI_ID, Units::US_PLANE_LIGHT, {15, 20}, enemySquadIds.planesOnAC);
    engine.spawnUnit(AI_ID, Units::US_PLANE_BOMBER, {14, 19}, enemySquadIds.planesOnAC);
    orders.strike(enemySquadIds.planesOnAC, NO_TILE, 4);
  }

  SCRIPT_CALLBACK(void, checkWaypointsPlanesOnAC, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planesOnAC) utils.checkWaypoints(calculation, ACplanesWaypoints);
  }

  SCRIPT_CALLBACK(Task, onAcDestroyed) {
    engine.removeTrigger(onAcDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
    const auto airfield = engine.getUnitById(enemyAirfieldId);
    // The subtitle is left out if the airfield has been destroyed or is no longer the computer's.
    if (airfield && airfield->getPlayerId() == AI_ID) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_PRIMARY1_FLAVOR1, 4s);
    }
    co_await checkForVictory();
  }

  // ---- The enemy airfield

  SCRIPT_CALLBACK(Task, onAirfieldcaptured) {
    engine.removeTrigger(onAirfieldcaptured);
    co_await utils.setMissionStatus(missionIds.captureAirfield, MissionStatus::ACCOMPLISHED);
    // Without the airfield no more waves come, so the plane goal is granted whatever the count.
    // The triggers go before the scene, so that a plane lost during it arms and counts nothing.
    if (!isAccomplished(missionIds.defeatPlanes)) {
      engine.removeTrigger(onEnemyPlaneDestroyed);
      engine.removeTrigger(spawnPlanes);
      // Set for the length of the scene only. settleQueuedGoals reads it if victory comes before
      // the status is set two lines below.
      planesGoalMetByAirfield = true;
      co_await playCutscene(Subtitle{Text::T_CAMP_JP3_5_PRIMARY3_FLAVOR1, 5s});
      co_await utils.setMissionStatus(missionIds.defeatPlanes, MissionStatus::ACCOMPLISHED);
      planesGoalMetByAirfield = false;
    }
    orders.strike(enemySquadIds.shipReinforcements, NO_TILE, 3, noFlags);  // whether they have come or not
    co_await checkForVictory();
  }

  /// The airfield has fallen and its scene plays before the planes' goal is marked, so a victory that cuts the scene
  /// short marks it. No save comes while the scene plays.
  bool planesGoalMetByAirfield = false;

  // ---- The enemy harbor

  SCRIPT_CALLBACK(Task, onHarborCaptured) {
    engine.removeTrigger(onHarborCaptured);
    co_await utils.setMissionStatus(missionIds.captureHarbor, MissionStatus::ACCOMPLISHED);
    engine.setReinforcementPoints(enemyHarborId, {20, 0}, {18, 3});
    // Delay 0, unlike the plane waves: the ships are the direct answer to the loss of the harbor.
    armSpawner(spawnShipReinforcements, 0);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, spawnShipReinforcements) {
    engine.removeTrigger(spawnShipReinforcements);
    spawnAll(shipReinforcementSquad);
    co_await engine.wait(1s);
    orders.strike(enemySquadIds.shipReinforcements, Tile{13, 13}, 4, {FLAG_ATTACK_ALL_IN_RANGE});
    // The submarine heads for {5, 4} near the player's side, while the ships strike at {13, 13}.
    orders.give({enemySquadIds.reinforcementSubmarine, Tile{5, 4}, 4, AiOrder::MOVE, {FLAG_ATTACK_ALL_IN_RANGE}});
    // The ships come on the computer's turn; the warning waits until the player's.
    engine.runForPlayer(PLAYER_ID, reinforcementWarning);
  }

  /// Blocks no input, and leaves the camera on the ships.
  SCRIPT_CALLBACK(Task, reinforcementWarning) {
    // The middle one of the three spawn tiles {7, 20}, {8, 20} and {9, 20}, so a radius of 3 shows
    // the whole group.
    constexpr Tile ships{8, 20};

    co_await utils.takeStage();
    co_await engine.moveCameraEx(ships, 0.5, 2s, Block::yes);
    engine.revealFogOfWar(ships, 3, Reveal::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_5_PRIMARY2_FLAVOR1, 5s);
    engine.revealFogOfWar(ships, 3, Reveal::no);
  }

  // ---- The enemy headquarters

  /// The line stays armed until the squad has come.
  SCRIPT_CALLBACK(void, prepareSpawnDepotSquad) { armSpawner(spawnDepotSquad, depotSquadSpawnTime); }

  SCRIPT_CALLBACK(void, spawnDepotSquad) {
    // Both have to go. The line has stayed armed since the first crossing, and left on it would
    // arm the spawner again and bring a second squad.
    engine.removeTrigger(prepareSpawnDepotSquad);
    engine.removeTrigger(spawnDepotSquad);
    spawnAll(depotSquad);
  }

  SCRIPT_CALLBACK(void, checkWaypointsDepotSquad, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.depotSquad) utils.checkWaypoints(calculation, waypointTableDepotSquad);
  }

  // The goal called captureDepot is met by the headquarters, not by the supplies.
  SCRIPT_CALLBACK(Task, onHqCaptured) {
    engine.removeTrigger(onHqCaptured);
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // The three secondary goals are left out; those for the player's buildings are settled in
    // settleOpenGoals.
    if (allAccomplished(
            {missionIds.destroyAC, missionIds.captureHarbor, missionIds.captureAirfield, missionIds.captureDepot})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP3_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP3_5_VICTORY_FLAVOR2, 4s});
  }

  /// A building that the enemy has taken is lost too, though it stands.
  void settleQueuedGoals() override {
    // The status is otherwise set after the airfield's scene. A victory that interrupts the scene
    // would leave the goal open without this.
    if (planesGoalMetByAirfield) engine.setMissionStatus(missionIds.defeatPlanes, MissionStatus::ACCOMPLISHED);
  }

  void settleOpenGoals() override {
    // Being kept to the end is what these goals ask for, so they can be met only when the map is
    // won.
    if (isStillOurs(playerUnitIds.playerAirfield)) utils.missionCheckerAccomplish(missionIds.doNotLoseAirfield);
    if (isStillOurs(playerUnitIds.playerHarbor)) utils.missionCheckerAccomplish(missionIds.doNotLoseHarbor);
  }

  // False for a destroyed building, which is no longer found, and for one that stands but belongs
  // to someone else.
  bool isStillOurs(UnitId building) {
    const auto unit = engine.getUnitById(building);
    return unit && unit->getPlayerId() == PLAYER_ID;
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd, Unit lost) {
    // Harbors do not count as units that are left: a player who has nothing else has lost.
    failIfNoUnitsLeft({Units::JP_HARBOR, Units::US_HARBOR});
    // The loss of a carrier of this kind ends the map at once, however many other units the player
    // has.
    if (lost.getTemplateId() == Units::JP_SHIP_AC) transitionToFail();
  }

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {carrierIds,        harborLandIds,     harborSeaIds,  airfieldIds,     suppliesIds,
            headquarterIds,    mgNestAirfieldIds, MGnestHQIds,   artilleryOneIds, artilleryTwoIds,
            artilleryThreeIds, minesIds,          startPlane1Ids};
  }
};

}  // namespace

EXPORT_MAP(Map_JP3_5)

}  // namespace campaign
