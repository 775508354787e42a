/*
 * Drives a naval mission through triggers registered at the start or added while it runs, with
 * coroutines for the scenes they set off. A sighted battleship, or the loss of all three unseen,
 * ends the opening phase, in which the player's ships are held. Sinkings pass through popup queues
 * into the mission counters, and those counters bring enemy reinforcements, move the enemy planes
 * and complete the missions. The mission status is also the state that other steps test: loading,
 * reinforcements and victory read it, so the point at which a scene changes a status matters.
 * Progress that the missions don't record is kept in saved variables and keys.
 */
#include <algorithm>

#include "library/PendingPopups.h"
#include "library/mission_framework.h"
#include "library/text/JP3.h"

namespace campaign {
namespace {

constexpr struct { MissionId locateSource{1}, destroyBattleships{2}, destroySupplyships{3}, destroyAC{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.locateSource, Rank::primary, Text::T_CAMP_JP3_3_PRIMARY1, 25},
    {missionIds.destroyBattleships, Rank::primary, Text::T_CAMP_JP3_3_PRIMARY2, 100},
    {missionIds.destroySupplyships, Rank::primary, Text::T_CAMP_JP3_3_PRIMARY3, 75},
    {missionIds.destroyAC, Rank::secondary, Text::T_CAMP_JP3_3_SECONDARY2, 75},
};

// The seamines, the two reinforcement squads and the planes have no row in `startOrders`. The
// reinforcements get their orders once they have spawned, and the planes in `movePlanes`.
constexpr struct {
  SquadId battleship1{1}, battleship2{2}, battleship3{3}, supplyships{4}, submarines{5}, AC{6}, destroyer{7};
  SquadId artillery1{8}, artillery2{9}, artillery3{10}, islandNorth{11}, airfield{12}, harbor{13}, seamines{14};
  SquadId reinforcements{15}, moreReinforcements{16}, planes{17};
} enemySquadIds;

constexpr auto battleship1Id = unitIds(3);
constexpr auto battleship2Id = unitIds(5);
constexpr auto battleship3Id = unitIds(4);
constexpr auto supplyshipIds = unitIds(6, 7, 8);
constexpr auto submarineIds = unitIds(39, 40, 44);
constexpr auto ACId = unitIds(9);
constexpr auto destroyerIds = unitIds(10, 11);
constexpr auto artillery1Id = unitIds(13);
constexpr auto artillery2Id = unitIds(12);
constexpr auto artillery3Id = unitIds(16);
constexpr auto islandNorthIds = unitIds(24, 25, 26, 27, 28, 29);
constexpr auto airfieldIds = unitIds(30, 35, 48, 49);
constexpr auto harborIds = unitIds(34, 36, 37, 38);
constexpr auto seaminesIds = unitIds(19, 20, 21, 22, 46, 47);
constexpr auto planeIds = unitIds(41, 42, 43, 45);

// The same ids as in `battleship1Id` to `battleship3Id`, so a renumbered ship has to be changed in
// both places. The array serves two ends: the order of the sonar pulses in the sighting scene, and
// the test in `onBSdestroyed` whether a battleship is left.
constexpr UnitId sonarBattleship1{3};
constexpr UnitId sonarBattleship2{5};
constexpr UnitId sonarBattleship3{4};
constexpr UnitId sonarBattleships[]{sonarBattleship1, sonarBattleship2, sonarBattleship3};

constexpr UnitId playerCarrierId{14};
constexpr UnitId playerBattleshipId{15};
constexpr UnitId playerDestroyer1Id{23};
constexpr UnitId playerDestroyer2Id{18};
constexpr UnitId playerDestroyer3Id{32};
constexpr UnitId playerSubmarineId{17};
constexpr UnitId playerSupplyshipId{31};
constexpr UnitId playerStartPlane{33};
// The ships that lose nothing but movement when the fleet is held. The carrier, the battleship and
// the supply ship have helpers of their own because more is switched off with them.
constexpr UnitId playerEscorts[]{playerDestroyer1Id, playerDestroyer2Id, playerDestroyer3Id, playerSubmarineId};

/// The player's ships, with the action points that each gets in the turn in which the fleet is freed.
constexpr struct {
  UnitId id;
  double actionPoints;
} playerFleet[]{{playerCarrierId, 5},    {playerBattleshipId, 5}, {playerDestroyer1Id, 6}, {playerDestroyer2Id, 6},
                {playerDestroyer3Id, 6}, {playerSubmarineId, 6},  {playerSupplyshipId, 8}};

constexpr Tile supplyRoute{27, 23};
constexpr Tile enemyHarbor{33, 9};
constexpr Tile enemyCarrier{36, 16};

// The destroyer and the three artillery squads have two rows, first DEFEND and then a second one
// further down. Artillery 1, for example, has 6 in its DEFEND row and 15 in its ATTACK row, both
// for tile 21, 4. A change to one of these squads has to take both rows into account.
constexpr OrderRow startOrders[]{
    {enemySquadIds.battleship1, Tile{19, 26}, 10, AiOrder::DEFEND},
    {enemySquadIds.battleship2, Tile{22, 20}, 10, AiOrder::DEFEND},
    {enemySquadIds.battleship3, Tile{25, 14}, 10, AiOrder::DEFEND},
    {enemySquadIds.supplyships, Tile{29, 16}, 4, AiOrder::DEFEND, {FLAG_AVOID_ENEMY}},
    {enemySquadIds.submarines, Tile{22, 20}, 11, AiOrder::DEFEND},
    {enemySquadIds.AC, Tile{36, 15}, 3, AiOrder::DEFEND},
    {enemySquadIds.destroyer, Tile{35, 21}, 5, AiOrder::DEFEND},
    {enemySquadIds.artillery1, Tile{21, 4}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery2, Tile{27, 8}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery3, Tile{35, 8}, 6, AiOrder::DEFEND},
    {enemySquadIds.islandNorth, Tile{29, 27}, 5, AiOrder::DEFEND},
    {enemySquadIds.airfield, Tile{28, 4}, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, enemyHarbor, 4, AiOrder::DEFEND},
    {enemySquadIds.destroyer, NO_TILE, 10, AiOrder::DEFEND},
    {enemySquadIds.artillery1, Tile{21, 4}, 15, AiOrder::ATTACK},
    {enemySquadIds.artillery2, Tile{27, 8}, 15, AiOrder::ATTACK},
    {enemySquadIds.artillery3, Tile{35, 8}, 15, AiOrder::ATTACK},
};

// Where `movePlanes` sends the planes, in the order of departure. The pause follows a plane's own
// start and delays the next one, so the last row needs none.
constexpr struct {
  UnitId plane;
  Tile tile;
  Seconds pause;
} planePosts[]{
    {UnitId{43}, {28, 18}, 2s}, {UnitId{45}, {27, 12}, 2s}, {UnitId{41}, {24, 10}, 2s}, {UnitId{42}, {31, 14}, 0s}};

constexpr Tile reinforcementWaypoints[]{{17, 17}};
constexpr SpawnRow reinforcements[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {13, 27}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_SUBMARINE, {15, 27}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_PLANE_HEAVY, {14, 27}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_PLANE_BOMBER, {14, 25}, enemySquadIds.reinforcements},
};

constexpr Tile moreReinforcementWaypoints[]{{18, 16}};
constexpr SpawnRow moreReinforcements[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {14, 2}, enemySquadIds.moreReinforcements},
    {AI_ID, Units::US_SUBMARINE, {13, 3}, enemySquadIds.moreReinforcements},
    {AI_ID, Units::US_PLANE_BOMBER, {13, 2}, enemySquadIds.moreReinforcements},
};

// Compared with the progress counters after a sinking has been added. The map places three
// battleships (ids 3, 5, 4) and three supply ships (6, 7, 8), and neither reinforcement table adds
// more, so a higher goal could not be reached with these ships.
constexpr int oneBattleShipDestroyed = 1;
constexpr int battleshipsToDestroy = 3;
constexpr int supplyshipsToDestroy = 3;

/// The fleet lies still until its plane finds the enemy. Then sink three battleships and three supply ships.
class Map_JP3_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Cleared at the end of `startMoreReinforcementsCutscene`. From then on a further supply ship
  // sunk, also after a load, brings no second wave.
  SavedVariable<bool> spawnMoreReinforcements{*this, "spawnMoreReinforcements", true};
  SavedVariable<bool> planesHaveMoved{*this, "planesHaveMoved", false};
  /// Set only when it sinks; a game saved before then reads it as off.
  SavedKey<bool> carrierSunkBeforeItsMission{*this, "carrierSunkBeforeItsMission"};
  // One queue for each kind of ship, so that the two counts stay apart. A sinking is added at once
  // and taken out by a loop that shows the popups one after the other: two ships sunk in quick
  // succession raise the counter by two, not by one.
  PendingPopups sunkBattleships{*this};
  PendingPopups sunkSupplyships{*this};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 1500);
    engine.setReinforcementPoints(playerCarrierId, {0, 12}, {3, 12});
    scheduleIntro();
  }

  // `loadValues` is registered ahead of `onGameResume`, which reads the `fleetHeldAgain` that
  // `loadValues` sets. `spawnReinforcements` and `movePlanes` are absent here because
  // `countBattleship` adds them when a battleship has been sunk.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnTurnStartTrigger({PLAYER_ID}, reduceActionPoints);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_SHIP_BS}, Announce::yes, onBattleshipSighted);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_SHIP_SUPPLY}, Announce::yes, onSupplyshipSighted);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_BS}, onBSdestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_SUPPLY}, onSupplyshipDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onEnemyACdestroyed);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_SHIP_AC}, Announce::yes, onEnemyACsighted);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_PLANE_LIGHT, playerStartPlane}, onPlayerStartPlaneDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypointsReinforcements);
    engine.addOnAiCalculationTrigger(checkWaypointsMoreReinforcements);
    engine.addOnOrderDefendSupportTrigger(callSubmarines);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    engine.addOnGameResumeTrigger(onGameResume);
    engine.addOnTurnStartTrigger({PLAYER_ID}, disablePlayerSonarAtTurnStart);
  }

  // Our last units may fall aboard a holder or in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}}; }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({2, 4}, 1, 1s, Block::yes);
    co_await engine.wait(1s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR1, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR2, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR3, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR4, 4s);
    co_await engine.moveCameraEx({2, 4}, 0.7, 1s, Block::yes);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR5, 5s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_INTRO_FLAVOR6, 4s);
    co_await utils.endCutscene();

    // The mission starts before the fleet is held. `onGameResume` relies on this: a mission that
    // is still new tells it that the intro has yet to hold the fleet.
    startIfNew(missionIds.locateSource);
    co_await engine.wait(1s);
    disablePlayerFleet();
    utils.disablePlayerInteraction();
    startTheMission({});
    if (const auto plane = engine.getUnitById(playerStartPlane)) {
      // The maximum is set along with the current value, so the plane starts its search with 9 of
      // 9 turns.
      plane->setMaxPlaneTurns(9);
      plane->setPlaneTurns(9);
    }
  }

  // ---- The frozen fleet. A button is off for all of the player's units, the scouting plane included.

  void disablePlayerFleet() {
    // Safe to repeat on a resumed game, because the helpers pass over ships that are gone. What
    // goes off differs: movement and DEALER for the carrier, movement and mine detection for the
    // supply ship, movement alone for the battleship and the escorts.
    disablePlayerCarrier();
    disablePlayerBattleship();
    for (const UnitId escort : playerEscorts) disablePlayerShip(escort);
    disablePlayerSupplyship();
  }

  void disablePlayerCarrier() {
    switchOff(playerCarrierId, ComponentType::MOVEMENT);
    switchOff(playerCarrierId, ComponentType::DEALER);
    engine.disableInteractionButton(InteractionButton::ROTATE);
  }

  void disablePlayerBattleship() {
    disablePlayerShip(playerBattleshipId);
    engine.disableInteractionButton(InteractionButton::SONAR);
  }

  void disablePlayerSupplyship() {
    switchOff(playerSupplyshipId, ComponentType::MOVEMENT);
    switchOff(playerSupplyshipId, ComponentType::DETECT_MINE);
  }

  void disablePlayerShip(UnitId ship) {
    switchOff(ship, ComponentType::MOVEMENT);
    engine.disableInteractionButton(InteractionButton::ROTATE);
  }

  /// Sonar and mine detection stay off until the third battleship is sunk.
  void preparePlayerEnablement() {
    enablePlayerCarrier();
    enablePlayerShip(playerBattleshipId);
    for (const UnitId escort : playerEscorts) enablePlayerShip(escort);
    switchOn(playerSupplyshipId, ComponentType::MOVEMENT);
  }

  void enablePlayerCarrier() {
    switchOn(playerCarrierId, ComponentType::MOVEMENT);
    switchOn(playerCarrierId, ComponentType::DEALER);
    engine.enableInteractionButton(InteractionButton::ROTATE);
  }

  void enablePlayerShip(UnitId ship) {
    switchOn(ship, ComponentType::MOVEMENT);
    engine.enableInteractionButton(InteractionButton::ROTATE);
  }

  // The id lists are fixed while ships can sink, so the unit is looked up before its component is
  // touched. `switchOn` does the same.
  void switchOff(UnitId ship, ComponentType component) {
    if (engine.getUnitById(ship)) engine.disableComponent(ship, component);
  }

  void switchOn(UnitId ship, ComponentType component) {
    if (engine.getUnitById(ship)) engine.enableComponent(ship, component);
  }

  /// Only until the sighting, and the fleet from the end of the intro. Later on `loadValues` keeps sonar and mine
  /// detection off until the third battleship.
  SCRIPT_CALLBACK(void, onGameResume) {
    if (fleetHeldAgain) return;
    // Two cases before the sighting. If the mission is new, the game was saved before the intro
    // ended, and the intro will hold the fleet itself. If it has started, the intro is over and
    // the hold has to be applied again here.
    if (isNew(missionIds.locateSource)) {
      engine.disableInteractionButton(InteractionButton::SONAR);  // as the turn's start has done
    } else {
      disablePlayerFleet();
    }
  }

  /// Set on resume, before `onGameResume` fires: a sighting cut short by a decided defeat has dropped
  /// `onGameResume` and left the fleet held, so `loadValues` holds it again, once.
  bool fleetHeldAgain = false;

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    battleshipsFound = battleshipsFoundKey.read();
    // Three stages can be loaded. Before the source is located, the fleet is left to
    // `onGameResume` unless a defeat is already decided. With the source located and, say, two
    // battleships sunk, the fleet may move but sonar and mine detection go off again. With the
    // third sunk, nothing is held back.
    if (!isAccomplished(missionIds.locateSource)) {
      fleetHeldAgain = ending.isDecided();
      if (fleetHeldAgain) disablePlayerFleet();
      return;
    }
    if (isAccomplished(missionIds.destroyBattleships)) return;
    engine.disableInteractionButton(InteractionButton::SONAR);
    switchOff(playerSupplyshipId, ComponentType::DETECT_MINE);
  }

  // Works beside the switched-off components and is undone separately: `onBattleshipSighted`
  // removes this trigger and resets the action points at once, whereas movement returns through
  // `preparePlayerEnablement` after the scene.
  SCRIPT_CALLBACK(void, reduceActionPoints) {
    for (const auto& ship : playerFleet) freeze(ship.id);
  }

  // Repeated at the start of the player's turns until `countBattleship` removes the trigger, so
  // switching the button on elsewhere would last no longer than the next turn start.
  SCRIPT_CALLBACK(void, disablePlayerSonarAtTurnStart) { engine.disableInteractionButton(InteractionButton::SONAR); }

  // ---- The battleships. Like the other sightings, this one plays at once and outside the queue.

  /// The sighting plays once, also when a decided defeat has cut it short. Stored when it begins: a game saved before
  /// it, or by a version that kept it in memory alone, reads it as not found.
  bool battleshipsFound = false;
  SavedKey<bool> battleshipsFoundKey{*this, "battleshipsFound"};

  SCRIPT_CALLBACK(Task, onBattleshipSighted) {
    // The flag and the removed triggers come before the first wait. A second battleship sighted or
    // sunk while this scene waits for the stage must not start it again, and from here on the loss
    // of the scouting plane no longer means defeat.
    battleshipsFound = true;
    battleshipsFoundKey.store(true);
    engine.removeTrigger(onBattleshipSighted);
    engine.removeTrigger(reduceActionPoints);
    engine.removeTrigger(onGameResume);
    engine.removeTrigger(onPlayerStartPlaneDestroyed);
    for (const auto& ship : playerFleet) resetActionPoints(ship.id, ship.actionPoints);

    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.startCutscene();
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({22, 20}, 0.3, 2s, Block::yes);
    co_await engine.wait(2s);
    for (const UnitId battleship : sonarBattleships) {
      if (engine.getUnitById(battleship)) engine.activateSonar(battleship);
      // The wait stands outside the test, so the three steps take 15 seconds in all even when one
      // of the battleships has already been sunk.
      co_await engine.wait(5s);
    }
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY1_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY1_FLAVOR2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY1_FLAVOR3, 4s);
    co_await utils.endCutscene();

    // The status changes only after the scene. `loadValues` takes an accomplished mission as the
    // sign that the fleet has been released.
    engine.setMissionStatus(missionIds.locateSource, MissionStatus::ACCOMPLISHED);
    startIfNew(missionIds.destroyBattleships);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY1_FLAVOR4, 6s);
    preparePlayerEnablement();
    utils.enablePlayerInteraction();
    // The other two missions may have been met before this one. If all battleships were sunk
    // unseen, their own check can come while this mission is still open, and victory then has to
    // be found here.
    co_await checkForVictory();
  }

  /// With the last battleship sunk before any was seen, the enemy is found all the same.
  SCRIPT_CALLBACK(Task, onBSdestroyed) {
    engine.runForPlayer(PLAYER_ID, prepareBattleshipMissionProgress);
    // No scene if it has already begun, or if the search is not in progress, as before the end of
    // the intro.
    if (battleshipsFound || !isInProgress(missionIds.locateSource)) co_return;
    // True only when ids 3, 5 and 4 are all gone. With 3 and 5 sunk and 4 afloat nothing happens,
    // since the last one can still be sighted in the normal way.
    if (std::ranges::none_of(sonarBattleships, [this](UnitId ship) { return engine.getUnitById(ship).has_value(); })) {
      co_await onBattleshipSighted();
    }
  }

  SCRIPT_CALLBACK(Task, prepareBattleshipMissionProgress) {
    co_await sunkBattleships.add(showBattleshipMissionProgress);
  }

  SCRIPT_CALLBACK(Task, showBattleshipMissionProgress) {
    while (sunkBattleships.takeOne()) co_await countBattleship();
  }

  Task countBattleship() {
    utils.incrementMissionProgress(missionIds.destroyBattleships);
    const int sunk = engine.getMissionProgress(missionIds.destroyBattleships);
    // The counter has just been raised, so it is the carrier mission that decides here: once its
    // scene has started it, further sinkings bring no reinforcements. They arrive at the start of
    // an enemy turn, not at the moment of the sinking.
    if (sunk >= oneBattleShipDestroyed && carrierMissionUnstarted()) {
      engine.addOnTurnStartTrigger({AI_ID}, spawnReinforcements);
    }
    // Sinkings one and two show the counter and, if the planes have not moved yet, send them at
    // the player's next turn start. The third goes on below and completes the mission.
    if (sunk < battleshipsToDestroy) {
      co_await utils.showMissionProgress(sunk, Text::T_CAMP_JP3_MAP3_PRIMARY2_COUNTER);
      if (!planesHaveMoved) engine.addOnTurnStartTrigger({PLAYER_ID}, movePlanes);
      co_return;
    }
    co_await utils.setMissionStatus(missionIds.destroyBattleships, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onBSdestroyed);
    // Has to go together with enabling the button, or the next turn start would switch sonar off
    // again.
    engine.removeTrigger(disablePlayerSonarAtTurnStart);
    engine.enableInteractionButton(InteractionButton::SONAR);
    switchOn(playerSupplyshipId, ComponentType::DETECT_MINE);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY1_FLAVOR5, 6s);
    utils.enablePlayerInteraction();
    co_await checkForVictory();
  }

  /// Marked as moved before the first wait, so that a battleship popup shown meanwhile does not send them again.
  SCRIPT_CALLBACK(Task, movePlanes) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.removeTrigger(movePlanes);
    planesHaveMoved = true;
    orders.holdTile(enemySquadIds.planes, {25, 17}, 6);
    for (const auto& post : planePosts) {
      if (!engine.getUnitById(post.plane)) continue;
      // Does not wait for the flight to end, so the pauses alone space the planes out. With all
      // four present they start after 0, 2, 4 and 6 seconds. If unit 45 is gone, its pause is
      // skipped too and the last plane starts after 4.
      co_await engine.moveUnitEx(post.plane, post.tile, Block::no);
      if (post.pause > 0s) co_await engine.wait(post.pause);
    }
    utils.enablePlayerInteraction();
  }

  // ---- The supply ships

  SCRIPT_CALLBACK(Task, onSupplyshipSighted) {
    // Removed before waiting for the stage, so that a second supply ship sighted meanwhile does
    // not line up the same scene again.
    engine.removeTrigger(onSupplyshipSighted);
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.startCutscene();
    co_await engine.wait(1s);
    co_await utils.revealArea(supplyRoute, 2s, 1, Block::yes);
    co_await engine.wait(2s);
    engine.showMarkerAt(supplyRoute);
    co_await sayAndPause(Text::T_CAMP_JP3_3_PRIMARY2_FLAVOR1, 4s);

    co_await engine.moveCameraEx(enemyHarbor, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    engine.revealFogOfWar(enemyHarbor, 1, Reveal::yes);
    co_await engine.wait(2s);
    engine.showMarkerAt(enemyHarbor);
    co_await sayAndPause(Text::T_CAMP_JP3_3_PRIMARY2_FLAVOR2, 5s);
    co_await sayAndPause(Text::T_CAMP_JP3_3_PRIMARY2_FLAVOR3, 4s);

    // Takes back both views opened above. Tile and size repeat the values used for revealing them,
    // so they need to be changed in pairs.
    engine.revealFogOfWar(supplyRoute, 1, Reveal::no);
    engine.revealFogOfWar(enemyHarbor, 1, Reveal::no);
    utils.hideAllMarkers();
    co_await engine.moveCameraEx({26, 16}, 0.7, 2s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    startIfNew(missionIds.destroySupplyships);
    utils.enablePlayerInteraction();
  }

  // Unlike the battleships, supply ships sunk unseen need no substitute for the sighting scene:
  // the third sinking sets the mission to accomplished whether or not that scene has played.
  SCRIPT_CALLBACK(void, onSupplyshipDestroyed) { engine.runForPlayer(PLAYER_ID, prepareSupplyshipMissionProgress); }

  SCRIPT_CALLBACK(Task, prepareSupplyshipMissionProgress) {
    co_await sunkSupplyships.add(showSupplyshipMissionProgress);
  }

  SCRIPT_CALLBACK(Task, showSupplyshipMissionProgress) {
    while (sunkSupplyships.takeOne()) co_await countSupplyship();
  }

  Task countSupplyship() {
    utils.incrementMissionProgress(missionIds.destroySupplyships);
    const int sunk = engine.getMissionProgress(missionIds.destroySupplyships);
    if (sunk < supplyshipsToDestroy) {
      co_await utils.showMissionProgress(sunk, Text::T_CAMP_JP3_MAP3_PRIMARY3_COUNTER);
      // Reached for the first and the second supply ship. The second call normally finds the
      // switch cleared and returns at once. The third sinking calls no one and completes the
      // mission.
      engine.runForPlayer(AI_ID, callMoreReinforcements);
      co_await engine.wait(1s);
      co_await utils.hideDialogue();
      co_return;
    }
    co_await utils.setMissionStatus(missionIds.destroySupplyships, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onSupplyshipDestroyed);
    utils.enablePlayerInteraction();
    co_await checkForVictory();
  }

  // ---- The first reinforcements, for a battleship sunk before the carrier mission has started

  SCRIPT_CALLBACK(void, spawnReinforcements) {
    // Removes itself, so that the wave does not come again with the next enemy turn. The units are
    // spawned before the scene and the orders, since the squad is empty until then.
    engine.removeTrigger(spawnReinforcements);
    spawnAll(reinforcements);
    engine.runForPlayer(PLAYER_ID, prepareReinforcementCutscene);
    engine.runForPlayer(AI_ID, giveReinforcementsOrders);
  }

  SCRIPT_CALLBACK(void, giveReinforcementsOrders) {
    orders.strike(enemySquadIds.reinforcements, Tile{19, 16}, 4, noFlags);
  }

  SCRIPT_CALLBACK(void, checkWaypointsReinforcements, AiCalculation calculation) {
    // The trigger reports calculations for other squads as well, and these waypoints are meant for
    // this squad alone.
    if (calculation.squadId == enemySquadIds.reinforcements) utils.checkWaypoints(calculation, reinforcementWaypoints);
  }

  PREPARE_CALLBACK(prepareReinforcementCutscene, startReinforcementCutscene);

  SCRIPT_CALLBACK(Task, startReinforcementCutscene) {
    const bool carrierAfloat = engine.getUnitById(ACId.front()).has_value();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({14, 23}, 0.5, 3s, Block::yes);
    engine.displaySubtitle(Text::T_CAMP_JP3_3_SECONDARY1_FLAVOR1);
    co_await engine.wait(3s);
    // The second half of the scene shows the enemy carrier and starts its mission. It is left out
    // if the carrier was gone when the scene began, or if `onEnemyACsighted` has started the
    // mission already. The reinforcements themselves are shown in either case.
    if (!carrierAfloat || !isNew(missionIds.destroyAC)) {
      co_await utils.hideDialogue();
      co_await utils.endCutscene();
      engine.removeTrigger(prepareReinforcementCutscene);
      co_return;
    }
    engine.displaySubtitle(Text::T_CAMP_JP3_3_SECONDARY1_FLAVOR2);
    co_await engine.moveCameraEx({37, 16}, 0.7, 3s, Block::yes);
    engine.revealFogOfWar(enemyCarrier, 1, Reveal::yes);
    co_await engine.wait(3s);
    engine.revealFogOfWar(enemyCarrier, 1, Reveal::no);
    co_await moveCameraToUnit(playerCarrierId, 3s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await engine.wait(1s);
    startIfNew(missionIds.destroyAC);
  }

  // ---- The second reinforcements, once, for a supply ship

  SCRIPT_CALLBACK(void, callMoreReinforcements) {
    if (!spawnMoreReinforcements) return;
    engine.removeTrigger(callMoreReinforcements);  // the switch is cleared only by the cutscene
    // Spawned row by row and not with `spawnAll`, because the unit that each spawn returns is
    // needed to turn it.
    for (const SpawnRow& row : moreReinforcements) {
      engine.rotateUnit(utils.spawnUnitFromTable(row), FaceDirection::NORTHEAST);
    }
    engine.runForPlayer(PLAYER_ID, prepareMoreReinforcementsCutscene);
    engine.runForPlayer(AI_ID, giveTheMoreReinforcementsOrders);
  }

  SCRIPT_CALLBACK(void, giveTheMoreReinforcementsOrders) {
    orders.strike(enemySquadIds.moreReinforcements, Tile{26, 16}, 20, noFlags);
  }

  SCRIPT_CALLBACK(void, checkWaypointsMoreReinforcements, AiCalculation calculation) {
    if (calculation.squadId != enemySquadIds.moreReinforcements) return;
    utils.checkWaypoints(calculation, moreReinforcementWaypoints);
  }

  PREPARE_CALLBACK(prepareMoreReinforcementsCutscene, startMoreReinforcementsCutscene);

  SCRIPT_CALLBACK(Task, startMoreReinforcementsCutscene) {
    constexpr Tile approach{15, 6};

    engine.removeTrigger(prepareMoreReinforcementsCutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea(approach, 3s, 5, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_PRIMARY2_FLAVOR4, 5s);
    engine.revealFogOfWar(approach, 5, Reveal::no);
    co_await moveCameraToUnit(playerCarrierId, 2s);
    co_await engine.wait(1s);
    co_await utils.endCutscene();
    engine.removeTrigger(prepareMoreReinforcementsCutscene);
    spawnMoreReinforcements = false;
  }

  // ---- Calls for support. Any squad is answered, though none of this map's orders is an important one.

  SCRIPT_CALLBACK(void, callSubmarines, DefendCall call) { orders.redirect(enemySquadIds.submarines, call); }
  // Both support callbacks are registered from the start, so a call can redirect the planes before
  // `movePlanes` has given them a tile to hold.
  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) { orders.redirect(enemySquadIds.planes, call); }

  // ---- The enemy carrier

  SCRIPT_CALLBACK(Task, onEnemyACsighted) {
    engine.removeTrigger(onEnemyACsighted);
    co_await utils.takeStage();  // the reinforcements' scene may show the carrier meanwhile
    // Tested again after the wait, and before the player's interaction is switched off, so this
    // early return leaves nothing to restore.
    if (!isNew(missionIds.destroyAC)) co_return;
    utils.disablePlayerInteraction();
    co_await engine.moveCameraEx(enemyCarrier, 0.7, 2s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_SECONDARY1_FLAVOR2, 6s);
    if (engine.getUnitById(ACId.front())) startIfNew(missionIds.destroyAC);  // sunk meanwhile, its goal is met
    utils.enablePlayerInteraction();
  }

  /// Sunk before its mission has started, unseen or while it is shown, the carrier meets its goal all the same.
  SCRIPT_CALLBACK(Task, onEnemyACdestroyed) {
    engine.removeTrigger(onEnemyACdestroyed);
    // Has to be stored before the status changes, because afterwards the mission is no longer new
    // and the two ways of meeting it could not be told apart.
    if (isNew(missionIds.destroyAC)) carrierSunkBeforeItsMission.store(true);
    co_await utils.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
  }

  /// Its scene has not started the carrier's mission: the mission is new, or was met by a carrier sunk before it.
  bool carrierMissionUnstarted() {
    // A carrier sunk unseen leaves the mission accomplished with the key set, which gives true, so
    // the next battleship sunk still brings the reinforcements. A carrier sunk after its mission
    // had started leaves the key unset and gives false, as does a mission still in progress.
    const MissionStatus status = engine.getMissionStatus(missionIds.destroyAC);
    if (status == MissionStatus::ACCOMPLISHED) return carrierSunkBeforeItsMission.read();
    return status == MissionStatus::NOT_STARTED;
  }

  // ---- Victory

  Task checkForVictory() {
    // Called wherever one of these three missions is completed, after its status has been set, so
    // they can be met in any order and the last one leads to the victory scene. The carrier
    // mission is secondary and is not asked for.
    if (allAccomplished({missionIds.locateSource, missionIds.destroyBattleships, missionIds.destroySupplyships})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({29, 17}, 0.5, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_VICTORY_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_3_VICTORY_FLAVOR2, 3s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd, Unit lost) {
    // The loss of the carrier is enough for defeat even with the rest of the fleet afloat. For
    // other units it takes the loss of the last one.
    if (engine.noUnitsLeft(PLAYER_ID) || lost.getTemplateId() == Units::JP_SHIP_AC) transitionToFail();
  }

  // Applies only until the battleships are found. Before that the fleet cannot move, and the plane
  // is what carries the search.
  SCRIPT_CALLBACK(void, onPlayerStartPlaneDestroyed) { transitionToFail(); }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // Follows the order of `enemySquadIds` but leaves out the two reinforcement squads, whose
    // units do not exist until they are spawned during play.
    return {battleship1Id,  battleship2Id, battleship3Id, supplyshipIds, submarineIds,
            ACId,           destroyerIds,  artillery1Id,  artillery2Id,  artillery3Id,
            islandNorthIds, airfieldIds,   harborIds,     seaminesIds,   planeIds};
  }
};

}  // namespace

EXPORT_MAP(Map_JP3_3)

}  // namespace campaign
