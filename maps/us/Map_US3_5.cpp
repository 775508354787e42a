/*
 * Scripts one campaign map as tables plus event handlers. The constexpr tables at the top hold
 * missions, squads, start orders, the arriving fleet and the waves, and the map class feeds them
 * to the engine and the campaign helpers. onGameStart creates the missions and registers the
 * triggers. From then on control comes in through callbacks, which change mission progress and
 * often go on to a cutscene or a queued message. The primary goals all end in checkForVictory,
 * which must run after the mission's new status is set. Mission status and progress live in the
 * engine; the class itself saves just the number of ships to sink.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US3.h"

namespace campaign {
namespace {

// These ids tie a mission's table row to its status, counter and victory checks. The rows below
// need not follow id order: getAirfield, with id 5, stands before sinkAllShips, with id 4.
constexpr struct {
  MissionId capGovernment{1}, getAllHarbors{2}, sinkBothBattleships{3};
  MissionId sinkAllShips{4}, getAirfield{5}, keepEnemyBunkers{6}, getOutpost{7};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.capGovernment, Rank::primary, Text::T_CAMP_US3_5_PRIMARY1, 125},
    {missionIds.getAllHarbors, Rank::primary, Text::T_CAMP_US3_5_PRIMARY2, 100},
    {missionIds.sinkBothBattleships, Rank::primary, Text::T_CAMP_US3_5_PRIMARY3, 75},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
    {missionIds.sinkAllShips, Rank::secondary, Text::T_CAMP_US3_5_SECONDARY2, 75},
    {missionIds.keepEnemyBunkers, Rank::secondary, Text::T_CAMP_US3_5_SECONDARY3, 75},
    {missionIds.getOutpost, Rank::secondary, Text::T_MISSION_CAP_OUTPOST, 50},  // its destruction counts too
};

// Squad ids link units to their orders and to the callbacks that filter by squad. attackWave,
// planeAttackWave and reinforcement have no row in startOrders, because their units are spawned
// during play.
constexpr struct {
  SquadId firstAttackers{1}, ruinedVillage{2}, coastDef{3}, roadVillage{4};
  SquadId citySE{5}, citySW{6}, cityE{7}, cityW{8}, cityNW{9}, govDef{10}, airfieldDef{11}, outpostDefense{12};
  SquadId northFleet{13}, southFleet{14}, attackWave{15}, planeAttackWave{16};
  SquadId ruinedVillageWT{17}, roadVillageWT{18}, outpostWT{19}, cityWT{20};
  SquadId cityBunkerSW{21}, cityBunkerN{22}, cityBunkerGov{23}, cityMgSE{24}, cityMgE{25}, reinforcement{26};
} enemySquadIds;

constexpr auto harborIds = unitIds(7, 8);
// Only the length of this list is used here: nine ids, with 31 left out, give shipsToSink its
// start value of 9. Adding or removing a ship on the map means changing this list too, or the
// fleet goal ends too early or never.
constexpr auto fleetIds = unitIds(27, 28, 29, 30, 32, 33, 34, 35, 36);  // the battleships first

// Zero is a real unit id here, so it must not be treated as "no unit".
constexpr UnitId governmentId{0};
constexpr UnitId airfieldId{9};
constexpr UnitId outpostId{14};

// Shared by the government defenders' order, the ground wave spawns and the intro camera, so
// moving it moves all of these together.
constexpr Tile hqTile{26, 29};
constexpr Tile airfield{29, 31};
constexpr Tile outpost{30, 3};
// Eight neighbouring tiles with y 17 and x from 22 to 29. The bunker cutscene hangs on this line,
// so a unit at {21, 17} or {30, 17} is not on it.
constexpr Tile defStructuresLine[]{{22, 17}, {23, 17}, {24, 17}, {25, 17}, {26, 17}, {27, 17}, {28, 17}, {29, 17}};

// A squad may have more than one row. firstAttackers gets ATTACK and DEFEND for the same tile,
// while the airfield, outpost and government squads get one order for the building's unit id and
// one for a tile.
constexpr OrderRow startOrders[]{
    {enemySquadIds.firstAttackers, Tile{13, 4}, 3, AiOrder::ATTACK},
    {enemySquadIds.firstAttackers, Tile{13, 4}, 3, AiOrder::DEFEND},
    {enemySquadIds.ruinedVillage, Tile{24, 7}, 2, AiOrder::DEFEND},
    {enemySquadIds.coastDef, Tile{21, 14}, 1, AiOrder::DEFEND},
    {enemySquadIds.roadVillage, Tile{25, 16}, 1, AiOrder::DEFEND},
    {enemySquadIds.citySE, Tile{30, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.citySW, Tile{25, 22}, 2, AiOrder::DEFEND},
    {enemySquadIds.cityE, Tile{30, 28}, 1, AiOrder::DEFEND},
    {enemySquadIds.cityW, Tile{24, 28}, 1, AiOrder::DEFEND},
    {enemySquadIds.cityNW, Tile{24, 33}, 1, AiOrder::DEFEND},
    {enemySquadIds.northFleet, Tile{16, 32}, 6, AiOrder::DEFEND},
    {enemySquadIds.southFleet, Tile{16, 23}, 6, AiOrder::DEFEND},
    {enemySquadIds.ruinedVillageWT, Tile{22, 9}, 5, AiOrder::DEFEND},
    {enemySquadIds.roadVillageWT, Tile{25, 17}, 5, AiOrder::DEFEND},
    {enemySquadIds.outpostWT, Tile{28, 3}, 5, AiOrder::DEFEND},
    {enemySquadIds.cityWT, Tile{28, 21}, 5, AiOrder::DEFEND},
    {enemySquadIds.cityBunkerSW, Tile{25, 21}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityBunkerN, Tile{28, 33}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityBunkerGov, Tile{25, 30}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityMgSE, Tile{31, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityMgE, Tile{28, 27}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldDef, airfieldId, 2, AiOrder::DEFEND},
    {enemySquadIds.airfieldDef, airfield, 2, AiOrder::DEFEND},
    {enemySquadIds.outpostDefense, outpostId, 2, AiOrder::DEFEND},
    {enemySquadIds.outpostDefense, outpost, 2, AiOrder::DEFEND},
    {enemySquadIds.govDef, governmentId, 2, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.govDef, hqTile, 2, AiOrder::DEFEND},
};

// One ship of the player's fleet: it appears on spawnTile, sails to moveTile and then turns if
// facing is set. An empty facing leaves it as the voyage left it.
struct ArrivingShip {
  TemplateId templateId;
  Tile spawnTile;
  Tile moveTile;
  std::optional<FaceDirection> facing{};
};

// The order of rows is the order of arrival. The carrier and the first destroyer share spawn tile
// {0, 5}, so the carrier has to come earlier and finish its move before the destroyer is spawned.
constexpr ArrivingShip playerFleet[]{
    {Units::US_SHIP_AC, {0, 5}, {4, 11}, FaceDirection::EAST},
    {Units::US_SHIP_BS, {0, 16}, {5, 18}, FaceDirection::EAST},
    {Units::US_SHIP_DESTROYER, {0, 5}, {4, 8}},  // the carrier has left that tile by then
    {Units::US_SHIP_DESTROYER, {0, 12}, {5, 15}},
    {Units::US_SUBMARINE, {0, 17}, {5, 17}},
    {Units::US_SHIP_BS, {0, 13}, {6, 13}},
    {Units::US_SHIP_DESTROYER, {0, 14}, {3, 14}},
    {Units::US_SUBMARINE, {0, 10}, {4, 10}},
};
// Serves as the camera target of the fleet's arrival and as one of the carrier's reinforcement
// points. It is also the tile where the destroyer from {0, 14} ends its voyage.
constexpr Tile anchorage{3, 14};

// Must match the number of ids in harborIds. With a higher value the goal could never be reached,
// since those harbors cannot be captured and each one is destroyed once.
constexpr int harborsToTake = 2;
constexpr int battleshipsToSink = 2;
constexpr Counter harborCounter{missionIds.getAllHarbors, harborsToTake, Text::T_CAMP_US3_5_PRIMARY2_COUNTER};
constexpr Counter battleshipCounter{missionIds.sinkBothBattleships, battleshipsToSink,
                                    Text::T_CAMP_US3_5_PRIMARY3_COUNTER};

// Compared with == after each sinking. Progress rises by one per ship, so the value 3 is met once
// and the reinforcements come a single time.
constexpr int reinforcementSpawn = 3;  // ships sunk
// The number of tiles is also the number of destroyers, and it is added to shipsToSink. A fourth
// tile would therefore raise both the spawn and the goal.
constexpr Tile enemyReinforcementSpawnPos[]{{1, 31}, {2, 33}, {4, 34}};

constexpr int attackWaveRespawnInterval = 5;
constexpr Tile attackWaypointTable[]{{29, 20}, {24, 8}, {15, 8}, {14, 23}, {15, 33}, {28, 31}};
constexpr SpawnRow attackWaveUnits1[]{
    {AI_ID, Units::JP_INFANTRY_MG, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_INFANTRY_AT, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_INFANTRY_MORTAR, hqTile, enemySquadIds.attackWave},
};
constexpr SpawnRow attackWaveUnits2[]{
    {AI_ID, Units::JP_INFANTRY_MG, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_TANK_MEDIUM, hqTile, enemySquadIds.attackWave},
};
constexpr SpawnRow attackWaveUnits3[]{
    {AI_ID, Units::JP_TANK_LIGHT, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_INFANTRY_MORTAR, hqTile, enemySquadIds.attackWave},
};
constexpr SpawnRow attackWaveUnits4[]{
    {AI_ID, Units::JP_INFANTRY_AT, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_TANK_LIGHT, hqTile, enemySquadIds.attackWave},
};
constexpr SpawnRow attackWaveUnits5[]{
    {AI_ID, Units::JP_INFANTRY_AT, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_INFANTRY_SNIPER, hqTile, enemySquadIds.attackWave},
    {AI_ID, Units::JP_INFANTRY_MORTAR, hqTile, enemySquadIds.attackWave},
};
// One entry is picked at random for each ground wave. All units in the entries belong to the
// attackWave squad, which is what lets waveSquadDestroyed notice the end of a wave.
constexpr SpawnTable attackWaves[]{attackWaveUnits1, attackWaveUnits2, attackWaveUnits3, attackWaveUnits4,
                                   attackWaveUnits5};

constexpr int planeWaveRespawnInterval = 5;
constexpr Tile planeWaypointTable[]{{15, 20}, {4, 21}, {3, 3}, {17, 4}};
// Spawn tiles for planes, next to the airfield tile {29, 31} but not on it. The wave of two light
// planes uses both, so its planes do not start on the same tile.
constexpr Tile airfieldTiles[]{{29, 30}, {30, 30}};
constexpr SpawnRow planeAttackWaveUnits1[]{
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[0], enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[1], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits2[]{
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[0], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits3[]{
    {AI_ID, Units::JP_PLANE_BOMBER, airfieldTiles[1], enemySquadIds.planeAttackWave},
};
constexpr SpawnTable planeWaves[]{planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3};

/// Capture the government building whole. With a fleet that arrives in round 3, destroy two harbors and sink two
/// battleships.
class Map_US3_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Starts at 9 and grows to 12 when the three enemy destroyers arrive. It is saved because the
  // total changes during play; after a resume loadValues has to read it back, or the goal would be
  // measured against 9 again.
  SavedVariable<int> shipsToSink{*this, "shipsToSink", lengthOf(fleetIds)};

  // ---- Start

  void onGameStart() override {
    // The missions must exist before triggers, orders or the intro touch their status or progress,
    // so this comes first.
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    // Called directly here because the trigger for the same function covers resumed games, not a
    // new one.
    uncapturableHarbors();
    engine.gainGold(PLAYER_ID, 1500);
    scheduleIntro();
  }

  void setTriggers() override {
    // Resume triggers restore what the script needs after loading: first the saved fleet total,
    // then the ban on capturing harbors.
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnGameResumeTrigger(uncapturableHarbors);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, startSecondIntroCutscene);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 3}, startThirdIntroCutscene);
    // In the attack triggers the player id names the attacker, so this one fires when the AI hits
    // the carrier. In the destroyed triggers for the carrier and the government it names the owner
    // of the lost unit.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning1);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    // The player is warned off shooting at the government because destroying it while the AI owns
    // it loses the map.
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::GOVERNMENT}, stopAttackingHint);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::GOVERNMENT}, onGovernmentCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::GOVERNMENT}, transitionToFail);  // once captured it may be lost
    // The AI attacks this building only after the player has taken it, so the warning concerns a
    // captured outpost. The airfield warning works the same way.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning2);
    addCaptureOrDestroyGoal(Units::JP_HEADQUARTER, ANY, onOutpostGotten);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onHarborDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_AIRFIELD}, showAttackedWarning3);
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, onAirfieldGotten);
    // All three ship types share one handler, which tells battleships apart itself. The
    // reinforcing destroyers are of a listed type, so their loss counts without a trigger of their
    // own.
    for (const TemplateId ship : {Units::JP_SHIP_BS, Units::JP_SHIP_DESTROYER, Units::JP_SUBMARINE}) {
      engine.addOnUnitDestroyedTrigger({AI_ID, ship}, onShipDestroyed);
    }
    addTileLine(defStructuresLine, Stop::yes, startDefStructuresCutscene);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_MG_NEST}, onEnemyDefStructureDestroyed);
    engine.addOnUnitDestroyedTrigger({ANY, Units::BUNKER}, onEnemyDefStructureDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    // Registered for any squad; the handler picks out the two wave squads.
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
    engine.addOnOrderDefendRetreatTrigger(getSupport);
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    shipsToSink.load();
    // Keeps plane waves from starting again in a resumed game once the airfield goal is met.
    if (isAccomplished(missionIds.getAirfield)) engine.removeTrigger(spawnNewPlaneWave);
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The first ground wave comes in the AI's round 2 and the first planes in round 3. Later waves
    // are armed by waveSquadDestroyed after the previous one has been wiped out.
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 2}, spawnNewAttackWave);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 3}, spawnNewPlaneWave);
  }

  SCRIPT_CALLBACK(void, uncapturableHarbors) {
    // With capture ruled out, destruction is the one way to take a harbor, which is why
    // onHarborDestroyed alone can count the goal.
    for (const UnitId id : harborIds) setCapturable(id, false);
  }

  // ---- Intro, in three parts

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await sayWhileMoving(Text::T_CAMP_US3_5_INTRO_FLAVOR1, hqTile, 8s);

    engine.displaySubtitle(Text::T_CAMP_US3_5_INTRO_FLAVOR2);
    co_await utils.markUnit(hqTile, 1, 5s);
    co_await utils.hideDialogue();

    co_await sayAndMark(Text::T_CAMP_US3_5_INTRO_FLAVOR3, airfield, 2s, 2s);

    // Block::no lets the script go on during the camera move, so the closing subtitle starts after
    // the two-second wait and not at the end of the pan.
    co_await engine.moveCameraEx({12, 3}, 0.7, 8s, Block::no);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 5s);
    co_await utils.endCutscene();
    // Input stays off until startTheMission has set the statuses and counters, so the player
    // cannot act on goals that are not yet set up.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Opens only the government and airfield goals. The harbor, battleship and fleet counters are
  // reset as well, although those goals are announced later, because a ship or harbor lost before
  // then already counts.
  void startTheMission() {
    engine.setMissionStatus(missionIds.capGovernment, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getAirfield, MissionStatus::IN_PROGRESS);
    resetCounter(harborCounter);
    resetCounter(battleshipCounter);
    resetCounter(fleetCounter());
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, startSecondIntroCutscene) {
    // The trigger is removed before the first co_await, so the scene cannot be started a second
    // time while it is suspended.
    engine.removeTrigger(startSecondIntroCutscene);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_5_SECONDARY4_FLAVOR1, 5s);
    co_await sayAndMark(Text::T_CAMP_US3_5_SECONDARY4_FLAVOR2, outpost, 5s, 2s);
    co_await engine.moveCameraEx({14, 5}, 0.7, 5s, Block::yes);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.getOutpost);
  }

  SCRIPT_CALLBACK(Task, startThirdIntroCutscene) {
    engine.removeTrigger(startThirdIntroCutscene);
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US3_5_PRIMARY2_FLAVOR1);
    co_await engine.moveCameraEx(anchorage, 0.5, 5s, Block::no);
    co_await engine.wait(2s);
    // Each voyage is awaited before the next ship is spawned, which keeps the shared spawn tile
    // {0, 5} free for its second user.
    for (const ArrivingShip& ship : playerFleet) co_await sailIn(ship);

    co_await sayWhileMoving(Text::T_CAMP_US3_5_PRIMARY2_FLAVOR2, {21, 28}, 7s, 0.5);

    co_await sayWhileMoving(Text::T_CAMP_US3_5_PRIMARY2_FLAVOR3, anchorage, 7s, 0.5);
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.sinkBothBattleships, missionIds.getAllHarbors);
  }

  // The ship is taken by value, so the coroutine holds its own copy while it is suspended during
  // the voyage.
  Task sailIn(ArrivingShip ship) {
    const UnitId id = engine.spawnUnit(PLAYER_ID, ship.templateId, ship.spawnTile, PLAYER_SQUAD).getId();
    co_await engine.moveUnitEx(id, ship.moveTile, Block::yes);
    // Only the carrier gets reinforcement points, and only after it has reached its place. The
    // other ships skip this step.
    if (ship.templateId == Units::US_SHIP_AC) engine.setReinforcementPoints(id, {0, 14}, anchorage);
    if (ship.facing) engine.rotateUnit(id, *ship.facing);
  }

  // ---- The enemy fleet

  Counter fleetCounter() const { return {missionIds.sinkAllShips, shipsToSink, Text::T_CAMP_US3_5_SECONDARY2_COUNTER}; }
  // Reads the mission's progress instead of keeping a second count, so the two cannot drift apart.
  int shipsSunk() { return engine.getMissionProgress(missionIds.sinkAllShips); }

  // A battleship counts twice, for its own goal and for the fleet goal. The fleet progress is
  // raised before the comparison: the third sinking brings it to 3, calls the reinforcements for
  // the AI, and then the message for the player is prepared.
  SCRIPT_CALLBACK(void, onShipDestroyed, Unit ship) {
    if (ship.getTemplateId() == Units::JP_SHIP_BS) count(battleshipCounter, prepareSinkBsProgress);
    utils.incrementMissionProgress(missionIds.sinkAllShips);
    if (shipsSunk() == reinforcementSpawn) engine.runForPlayer(AI_ID, spawnNavalReinforcements);
    engine.runForPlayer(PLAYER_ID, prepareSinkFleetProgress);
  }

  PREPARE_CALLBACK(prepareSinkBsProgress, showSinkBsProgress);

  SCRIPT_CALLBACK(Task, showSinkBsProgress) {
    co_await showCounter(battleshipCounter);
    // After the first of the two battleships only the counter is shown; the goal is settled at the
    // second.
    if (!isDue(battleshipCounter)) co_return;
    // A lost map must not end with every primary goal met.
    if (ending.is(Ending::defeat) && allAccomplished({missionIds.capGovernment, missionIds.getAllHarbors})) co_return;
    co_await utils.setMissionStatus(missionIds.sinkBothBattleships, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory(missionIds.sinkBothBattleships);
  }

  PREPARE_CALLBACK(prepareSinkFleetProgress, showSinkFleetProgress);

  SCRIPT_CALLBACK(Task, showSinkFleetProgress) {
    // Kept as a snapshot so that the message shows one steady number, even if another ship sinks
    // while it is on screen.
    const int sunk = shipsSunk();
    if (sunk < shipsToSink) {
      co_await startIfNewAndWait(missionIds.sinkAllShips);
      // The first sinking announces the mission in place of a count. From the second on the count
      // appears, for example 2 out of 9, or 4 out of 12 after the reinforcements.
      if (sunk > 1) co_await showCountOutOf(fleetCounter().text, sunk, shipsToSink);
    }
    // Read again and not taken from the snapshot, since ships may have sunk while the messages
    // above were playing.
    if (shipsSunk() >= shipsToSink) {
      co_await utils.setMissionStatus(missionIds.sinkAllShips, MissionStatus::ACCOMPLISHED);
    }
  }

  SCRIPT_CALLBACK(void, spawnNavalReinforcements) {
    for (const Tile tile : enemyReinforcementSpawnPos) {
      engine.spawnUnit(AI_ID, Units::JP_SHIP_DESTROYER, tile, enemySquadIds.reinforcement);
    }
    // Raising the total here keeps the goal open: after nine sinkings three ships are still
    // missing, as the target is now 12.
    shipsToSink += lengthOf(enemyReinforcementSpawnPos);  // the mission's maximum stays as it is
    orders.strikeAndHold(enemySquadIds.reinforcement, Tile{13, 23}, 5, noFlags);
    // The spawning runs for the AI, so the message has to be handed over to the player explicitly.
    engine.runForPlayer(PLAYER_ID, prepareReinforcementSubtitle);
  }

  PREPARE_CALLBACK(prepareReinforcementSubtitle, startReinforcementSubtitle);

  /// Without cutscene mode, and the camera stays there.
  SCRIPT_CALLBACK(Task, startReinforcementSubtitle) {
    // The middle entry of enemyReinforcementSpawnPos, written out again; change both together so
    // the camera still shows the new ships.
    constexpr Tile destroyers{2, 33};
    co_await engine.moveCameraEx(destroyers, 0.5, 5s, Block::yes);
    engine.revealFogOfWar(destroyers, 3, Reveal::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_MISSION_REINFORCEMENTS_ENEMY, 3s);
    // Takes back the reveal above with the same tile and size. It must wait for the subtitle, or
    // the fog would return before the player has seen the destroyers.
    engine.revealFogOfWar(destroyers, 3, Reveal::no);
  }

  // ---- The waves, and the enemy's calls for help

  SCRIPT_CALLBACK(void, spawnNewAttackWave) { spawnAll(pickAtRandom(attackWaves)); }
  SCRIPT_CALLBACK(void, spawnNewPlaneWave) { spawnAll(pickAtRandom(planeWaves)); }

  // Runs for every squad the AI calculates, but only the two wave squads follow waypoints. The
  // others keep to their own orders.
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planeAttackWave) utils.checkWaypoints(calculation, planeWaypointTable);
    if (calculation.squadId == enemySquadIds.attackWave) utils.checkWaypoints(calculation, attackWaypointTable);
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    // A wave may outlive the capture of the building that sends it. The status check keeps its
    // later destruction from arming the spawner again.
    if (squad == enemySquadIds.attackWave && !isAccomplished(missionIds.capGovernment)) {
      armSpawner(spawnNewAttackWave, attackWaveRespawnInterval);
    }
    if (squad == enemySquadIds.planeAttackWave && !isAccomplished(missionIds.getAirfield)) {
      armSpawner(spawnNewPlaneWave, planeWaveRespawnInterval);
    }
  }

  /// Only the first call of the map is answered, even if no plane is alive then.
  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) {
    engine.removeTrigger(callPlanes);
    orders.redirect(enemySquadIds.planeAttackWave, call);
  }

  SCRIPT_CALLBACK(void, getSupport, DefendCall call) {
    // Only the outpost's defenders bring the coast squad. The trigger stays in place, so a later
    // call from them redirects that squad again.
    if (call.squadId != enemySquadIds.outpostDefense) return;
    // The coast squad still has its start order to defend {21, 14}. Clearing it first leaves the
    // strike on the calling tile as its only order.
    engine.removeAllOrders(enemySquadIds.coastDef);
    orders.strikeAndHold(enemySquadIds.coastDef, call.tile, 3, noFlags);
  }

  // ---- The buildings

  SCRIPT_CALLBACK(Task, onGovernmentCaptured) {
    engine.removeTrigger(onGovernmentCaptured);
    // No new ground waves are sent from here on; units already on the map are not touched.
    engine.removeTrigger(spawnNewAttackWave);
    co_await utils.setMissionStatus(missionIds.capGovernment, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory(missionIds.capGovernment);
  }

  SCRIPT_CALLBACK(Task, onOutpostGotten) {
    engine.removeTrigger(onOutpostGotten);
    co_await utils.setMissionStatus(missionIds.getOutpost, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_5_SECONDARY4_FLAVOR3, 4s);
  }

  SCRIPT_CALLBACK(Task, onHarborDestroyed) {
    utils.incrementMissionProgress(missionIds.getAllHarbors);
    co_await showCounter(harborCounter);
    // The first harbor ends here with the counter at 1 of 2. Only the second goes on to remove the
    // triggers and set the status.
    if (!isDue(harborCounter)) co_return;
    engine.removeTrigger(onHarborDestroyed);
    // With both harbors gone there is nothing left to protect from capture in a resumed game.
    engine.removeTrigger(uncapturableHarbors);
    co_await utils.setMissionStatus(missionIds.getAllHarbors, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory(missionIds.getAllHarbors);
  }

  SCRIPT_CALLBACK(Task, onAirfieldGotten) {
    engine.removeTrigger(onAirfieldGotten);
    engine.removeTrigger(spawnNewPlaneWave);
    co_await utils.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
  }

  // ---- The bunkers and nests: watched from the start, whoever owns them

  SCRIPT_CALLBACK(Task, startDefStructuresCutscene) {
    engine.removeTrigger(startDefStructuresCutscene);
    co_await playCutscene(Subtitle{Text::T_CAMP_US3_5_SECONDARY3_FLAVOR1, 6s},
                          Subtitle{Text::T_CAMP_US3_5_SECONDARY3_FLAVOR2, 6s});
    co_await startIfNewAndWait(missionIds.keepEnemyBunkers);
  }

  SCRIPT_CALLBACK(void, onEnemyDefStructureDestroyed) {
    // A single lost bunker or nest decides the goal, so later losses need no handling.
    engine.removeTrigger(onEnemyDefStructureDestroyed);
    engine.runForPlayer(PLAYER_ID, prepareFailDefStructureMission);
  }

  // settleOpenGoals looks for showFailDefStructureMission in the queue by name, so renaming or
  // replacing that scene means changing the search as well.
  PREPARE_CALLBACK(prepareFailDefStructureMission, showFailDefStructureMission);

  SCRIPT_CALLBACK(Task, showFailDefStructureMission) {
    co_await utils.setMissionStatus(missionIds.keepEnemyBunkers, MissionStatus::FAILED);
  }

  // ---- Victory

  Task checkForVictory(MissionId justAccomplished) {
    if (allAccomplished({missionIds.capGovernment, missionIds.getAllHarbors, missionIds.sinkBothBattleships})) {
      return startVictoryCutscene();
    }
    if (justAccomplished == missionIds.capGovernment) return startGovernmentCappedCutscene();
    if (justAccomplished == missionIds.getAllHarbors) {
      return utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    }
    return startBsSunkCutscene();
  }

  Task startGovernmentCappedCutscene() {
    return playCutscene(Subtitle{Text::T_CAMP_US3_5_PRIMARY1_FLAVOR1, 3s},
                        Subtitle{Text::T_CAMP_US3_5_PRIMARY1_FLAVOR2, 4s});
  }

  Task startBsSunkCutscene() {
    return playCutscene(Subtitle{Text::T_CAMP_US3_5_PRIMARY3_FLAVOR1, 4s},
                        Subtitle{Text::T_CAMP_US3_5_PRIMARY3_FLAVOR2, 4s});
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US3_5_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US3_5_VICTORY_FLAVOR2, 4s});
  }

  // Settles secondary goals whose messages may still be waiting when the map ends. It sets
  // statuses directly, without awaiting a scene.
  void settleOpenGoals() override {
    // A victory by the last battleship plays inside the queue, and what waits behind it never plays.
    accomplishIfDue(fleetCounter());
    // A failure still in the queue has not reached the mission's status yet. It must be written
    // before the call below, which would otherwise find the bunker goal still open.
    if (std::ranges::count(utils.queueTable, Scene{showFailDefStructureMission}) > 0) {
      engine.setMissionStatus(missionIds.keepEnemyBunkers, MissionStatus::FAILED);
    }
    utils.missionCheckerAccomplish(missionIds.keepEnemyBunkers);
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning3, protectBuildingOrUnit, Units::JP_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::GOVERNMENT);
};

}  // namespace

EXPORT_MAP(Map_US3_5)

}  // namespace campaign
