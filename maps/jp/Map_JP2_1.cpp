/*
 * Plays a naval map in stages that tile lines and unit losses set off. Five planes fly in from the
 * west; crossing one column arms an ambush, and crossing a later one reveals the player's fleet
 * under attack. Wiping out the first attackers brings the enemy's main fleet, and victory needs
 * both the player's carrier repaired and the enemy's sunk. Kills are counted from the start, even
 * before their missions begin, and ids of spawned units go through saved values so that later
 * handlers can find them. Losing the player's carrier ends the map in defeat.
 */
#include "library/mission_framework.h"
#include "library/text/JP2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId scoutArea{1}, defendAc{2}, destroyAttacker{3}, sinkAc{4}, destroyPlanes{5}, sinkBs{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.scoutArea, Rank::primary, Text::T_CAMP_JP2_1_PRIMARY1, 25},
    {missionIds.defendAc, Rank::primary, Text::T_CAMP_JP2_1_PRIMARY2, 50},
    {missionIds.destroyAttacker, Rank::primary, Text::T_CAMP_JP2_1_PRIMARY3, 75},
    {missionIds.sinkAc, Rank::primary, Text::T_CAMP_JP2_1_PRIMARY4, 75},
    {missionIds.destroyPlanes, Rank::secondary, Text::T_CAMP_JP2_1_SECONDARY1, 50},
    {missionIds.sinkBs, Rank::secondary, Text::T_CAMP_JP2_1_SECONDARY2, 50},
};

constexpr struct { SquadId mainFleet{1}, firstAttacker{2}, planes{7}; } enemySquadIds;

constexpr UnitId harborId{0};
constexpr UnitId airfieldId{1};

constexpr int ambushColumn = 9;
constexpr int fleetColumn = 18;
constexpr Tile anchorage{28, 10};

// The order is that of arrival: row 10 leads, then 9 and 11, then 8 and 12. The position in the
// table, counted from 1, is also the number in the plane's saved key, so the plane from {0, 11} is
// stored as plane3.
constexpr struct {
  Tile spawnTile;
  Tile moveTile;
} planePositions[]{
    {{0, 10}, {3, 10}}, {{0, 9}, {2, 9}}, {{0, 11}, {2, 11}}, {{0, 8}, {2, 8}}, {{0, 12}, {2, 12}},
};

// The order matters: carrierRow picks the first entry, the carrier, and doomedDestroyerRow the
// fifth, the destroyer at {27, 7} that is sunk in the opening exchange. Inserting a ship above
// either one shifts its number.
constexpr SpawnRow playerFleet[]{
    {PLAYER_ID, Units::JP_SHIP_AC, {29, 10}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SHIP_BS, {26, 11}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SHIP_DESTROYER, {24, 11}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SHIP_DESTROYER, {24, 8}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SHIP_DESTROYER, {27, 7}, PLAYER_SQUAD},
    {PLAYER_ID, Units::JP_SHIP_SUPPLY, {30, 12}, PLAYER_SQUAD},
};

constexpr SpawnRow ambushPlanes[]{
    {AI_ID, Units::US_PLANE_LIGHT, {12, 18}, enemySquadIds.planes},
    {AI_ID, Units::US_PLANE_LIGHT, {13, 18}, enemySquadIds.planes},
    {AI_ID, Units::US_PLANE_HEAVY, {17, 1}, enemySquadIds.planes},
    {AI_ID, Units::US_PLANE_LIGHT, {18, 1}, enemySquadIds.planes},
};

constexpr struct {
  SpawnRow ship;
  FaceDirection facing;
} firstAttackerFleet[]{
    {{AI_ID, Units::US_SHIP_DESTROYER, {28, 3}, enemySquadIds.firstAttacker}, FaceDirection::NORTHWEST},
    {{AI_ID, Units::US_SHIP_DESTROYER, {30, 5}, enemySquadIds.firstAttacker}, FaceDirection::NORTHEAST},
    {{AI_ID, Units::US_SHIP_DESTROYER, {32, 5}, enemySquadIds.firstAttacker}, FaceDirection::NORTHEAST},
};
constexpr SpawnRow firstAttackerPlanes[]{
    {AI_ID, Units::US_PLANE_BOMBER, {32, 2}, enemySquadIds.firstAttacker},
    {AI_ID, Units::US_PLANE_HEAVY, {28, 2}, enemySquadIds.firstAttacker},
    {AI_ID, Units::US_PLANE_LIGHT, {32, 6}, enemySquadIds.firstAttacker},
    {AI_ID, Units::US_PLANE_LIGHT, {29, 5}, enemySquadIds.firstAttacker},
};

// Read across, this is the order of arrival: carrier, two light planes, battleship, light plane,
// destroyer. The next unit may spawn while the last one is still moving, so the six spawn tiles
// are all different.
constexpr ArrivalRow mainFleet[]{
    {Units::US_SHIP_AC, {37, 1}, {36, 3}},     {Units::US_PLANE_LIGHT, {39, 0}, {36, 5}},
    {Units::US_PLANE_LIGHT, {38, 0}, {35, 3}}, {Units::US_SHIP_BS, {30, 1}, {29, 3}},
    {Units::US_PLANE_LIGHT, {37, 0}, {36, 1}}, {Units::US_SHIP_DESTROYER, {33, 1}, {33, 2}},
};

// Spawned units are saved under their row's number, counted from 1, and read when they are needed.
constexpr int carrierRow = 1;
constexpr int doomedDestroyerRow = 5;

constexpr int startPlaneTurns = 9;
constexpr int roundsToRepair = 3;
// The script brings 4 planes in the ambush, 4 with the first attackers and 3 with the main fleet,
// 11 in all. The first two groups make 8, so a goal of 7 can be met before the main fleet arrives.
constexpr int planesToDestroy = 7;
constexpr Counter planeCounter{missionIds.destroyPlanes, planesToDestroy, Text::T_CAMP_JP2_1_SECONDARY1_COUNTER};
// 3 destroyers and 4 planes give a target of 7, which follows the tables when a row is added. Such
// a row has to belong to the firstAttacker squad, or it would raise the target without being
// counted by onEnemyDestroyed.
constexpr Counter attackerCounter{missionIds.destroyAttacker,
                                  lengthOf(firstAttackerFleet) + lengthOf(firstAttackerPlanes),
                                  Text::T_CAMP_JP2_1_PRIMARY3_COUNTER};

/// Scout eastwards, find the fleet under attack, and hold its crippled carrier until the enemy's is sunk.
class Map_JP2_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  KeyPattern startPlaneKey{*this, "plane%i"};
  KeyPattern playerFleetKey{*this, "player%i"};
  KeyPattern enemyDestroyerKey{*this, "d%i"};

  void saveUnit(const KeyPattern& key, int row, UnitId unit) { engine.storeValue(key.key(row), toSaved(unit)); }
  UnitId savedUnit(const KeyPattern& key, int row) { return readSaved<UnitId>(engine, key.key(row)); }
  // Reads the value stored under player1 on each call. An id kept in a plain field would be lost
  // when a saved game is loaded.
  UnitId carrierId() { return savedUnit(playerFleetKey, carrierRow); }

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    utils.tutorialDisableButton(InteractionButton::CARRIER_SEA);
    engine.gainGold(PLAYER_ID, 750);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, onPlayerUnitDestroyed);
    // Stop::no lets the planes fly on, since this line just arms the ambush. The next one uses
    // Stop::yes because a cutscene starts as soon as it is crossed.
    addTileLine(tilesOfColumn(ambushColumn, 1, 18), Stop::no, triggerEnemyAmbush);
    addTileLine(tilesOfColumn(fleetColumn, 1, 18), Stop::yes, startFleetAttackedCutscene);
    for (const TemplateId plane : {Units::US_PLANE_BOMBER, Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT}) {
      engine.addOnUnitDestroyedTrigger({AI_ID, plane}, onPlaneDestroyed);
    }
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC}, onAcDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_BS}, onBattleshipDestroyed);
    // Matches planes too, so shooting down a plane of the first attackers reaches both
    // onPlaneDestroyed and onEnemyDestroyed and counts for two goals.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
  }

  // A plane that has landed on its carrier goes down with it.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID}, onPlayerUnitDestroyed},
            {{AI_ID, Units::US_PLANE_BOMBER}, onPlaneDestroyed},
            {{AI_ID, Units::US_PLANE_HEAVY}, onPlaneDestroyed},
            {{AI_ID, Units::US_PLANE_LIGHT}, onPlaneDestroyed},
            {{AI_ID}, onEnemyDestroyed}};
  }

  /// The saved game does not keep the switch.
  OVERRIDE_CALLBACK(void, loadValues) { utils.tutorialDisableButton(InteractionButton::CARRIER_SEA); }

  /// Kills count from the start, so a mission that starts late takes over what has been counted.
  void startCounterFromCount(Counter counter) {
    // Writes the current progress back together with the target. If one destroyer sinks in the
    // exchange of fire, the mission opens at 1 of 7 and not at 0.
    utils.setMissionProgress(counter.mission, engine.getMissionProgress(counter.mission), counter.target);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_INTRO_FLAVOR1, 5s);
    engine.displaySubtitle(Text::T_CAMP_JP2_1_INTRO_FLAVOR2);
    co_await spawnStartingPlanes();
    co_await engine.wait(3s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.scoutArea});
  }

  Task spawnStartingPlanes() {
    for (int row = 1; const auto position : planePositions) {
      const Unit plane = engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, position.spawnTile, PLAYER_SQUAD);
      co_await engine.moveUnitEx(plane.getId(), position.moveTile, Block::yes);
      plane.setMaxPlaneTurns(startPlaneTurns);
      plane.setPlaneTurns(startPlaneTurns);
      saveUnit(startPlaneKey, row, plane.getId());
      if (row % 2 == 1) co_await engine.wait(0.5s);  // the leader, then pair by pair
      ++row;
    }
  }

  // ---- The ambush

  SCRIPT_CALLBACK(void, triggerEnemyAmbush) {
    // Crossing the line only arms the ambush, which strikes when the enemy's next turn starts. The
    // trigger is then dropped, so that planes crossing later do not arm it again.
    engine.addOnTurnStartTrigger({AI_ID}, enemyAmbush);
    engine.removeTrigger(triggerEnemyAmbush);
  }

  SCRIPT_CALLBACK(void, enemyAmbush) {
    spawnAll(ambushPlanes);
    const OrderFlags spreadAndSearch{FLAG_SEARCH_AREA_AFTER_ATTACK, without(FLAG_STACK_TOGETHER)};
    orders.strike(enemySquadIds.planes, Tile{10, 8}, 9, spreadAndSearch);
    for (int row = 1; row <= lengthOf(planePositions); ++row) {
      orders.strike(enemySquadIds.planes, savedUnit(startPlaneKey, row), 5, noFlags);
    }
    // The handler runs in the enemy's turn, so the scene is handed over to the player.
    engine.runForPlayer(PLAYER_ID, startPlaneMissionCutscene);
    engine.removeTrigger(enemyAmbush);
  }

  SCRIPT_CALLBACK(Task, startPlaneMissionCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_SECONDARY1_FLAVOR1, 4s);
    co_await sayAndPause(Text::T_CAMP_JP2_1_SECONDARY1_FLAVOR2, 6s);
    co_await utils.endCutscene();
    // Enough planes may have been shot down by the time the scene ends. Without this return the
    // next call would set an accomplished goal back to in progress.
    if (isAccomplished(missionIds.destroyPlanes)) co_return;
    co_await utils.setMissionStatusAndProgress(missionIds.destroyPlanes, MissionStatus::IN_PROGRESS,
                                               engine.getMissionProgress(missionIds.destroyPlanes), planesToDestroy);
  }

  SCRIPT_CALLBACK(void, onPlaneDestroyed) { count(planeCounter, preparePlaneMissionProgress); }

  PREPARE_CALLBACK(preparePlaneMissionProgress, showPlaneMissionProgress);

  SCRIPT_CALLBACK(Task, showPlaneMissionProgress) {
    co_await showCounter(planeCounter);
    if (!isDue(planeCounter)) co_return;
    engine.displaySubtitle(Text::T_SUBTITLE_PRAISE_1);
    co_await utils.setMissionStatus(missionIds.destroyPlanes, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    engine.dismissSubtitle();
    engine.removeTrigger(onPlaneDestroyed);
  }

  // ---- The fleet under attack

  SCRIPT_CALLBACK(Task, startFleetAttackedCutscene) {
    // Once this goal is accomplished, onPlayerUnitDestroyed no longer fails the map for a lack of
    // units. The carrier spawned a few lines down becomes the unit that must not be lost.
    co_await utils.setMissionStatus(missionIds.scoutArea, MissionStatus::ACCOMPLISHED);
    co_await utils.startCutscene();
    respawnAsPlayerUnit(harborId, Units::JP_HARBOR);
    respawnAsPlayerUnit(airfieldId, Units::JP_AIRFIELD);
    spawnPlayerFleet();
    spawnFirstAttackers();
    sendAtTheFleet(enemySquadIds.firstAttacker);

    engine.displaySubtitle(Text::T_CAMP_JP2_1_PRIMARY1_FLAVOR1);
    co_await engine.moveCameraEx({31, 9}, 0.5, 5s, Block::yes);
    orders.strike(enemySquadIds.planes, anchorage, 8, noFlags);  // even if the ambush has yet to come
    co_await playExchangeOfFire();
    // The trigger freezes the carrier at the start of the player's turns to come. The current turn
    // has already begun, so the direct call below takes care of it.
    engine.addOnTurnStartTrigger({PLAYER_ID}, crippleCarrier);
    crippleCarrier();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_PRIMARY1_FLAVOR2, 6s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.destroyAttacker, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.defendAc, MissionStatus::IN_PROGRESS);
    startCounterFromCount(attackerCounter);  // return fire in the exchange may have sunk one
    // Without this, another unit crossing the column would replay the scene and spawn both fleets
    // again.
    engine.removeTrigger(startFleetAttackedCutscene);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  void respawnAsPlayerUnit(UnitId building, TemplateId templateId) {
    // The tile has to be read before the old building is removed, as it cannot be looked up
    // afterwards. A building that is already gone has no tile and gets no replacement.
    const auto site = tileOf(building);
    if (!site) return;
    engine.removeUnitEx(building, Animate::yes);
    engine.spawnUnit(PLAYER_ID, templateId, *site, PLAYER_SQUAD);
  }

  void spawnPlayerFleet() {
    for (int row = 1; const SpawnRow& ship : playerFleet) {
      saveUnit(playerFleetKey, row++, utils.spawnUnitFromTable(ship));
    }
  }

  void spawnFirstAttackers() {
    for (int row = 1; const auto& [ship, facing] : firstAttackerFleet) {
      const UnitId destroyer = utils.spawnUnitFromTable(ship);
      saveUnit(enemyDestroyerKey, row++, destroyer);
      engine.rotateUnit(destroyer, facing);
    }
    spawnAll(firstAttackerPlanes);
  }

  void sendAtTheFleet(SquadId squad) {
    orders.strikeAndHold(squad, anchorage, 8,
                         {FLAG_KILL_ALL_AT_WAY, FLAG_SEARCH_AREA_AFTER_ATTACK, without(FLAG_STACK_TOGETHER)});
  }

  /// Two enemy destroyers sink one of the player's. The third hits the carrier, whose warning plays over the scene.
  Task playExchangeOfFire() {
    const UnitId victim = savedUnit(playerFleetKey, doomedDestroyerRow);
    co_await engine.attackUnitEx(savedUnit(enemyDestroyerKey, 1), victim, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.killUnit(savedUnit(enemyDestroyerKey, 2), victim);
    // An ordinary attack and not killUnit, since the loss of the carrier would end the map through
    // onPlayerUnitDestroyed.
    co_await engine.attackUnitEx(savedUnit(enemyDestroyerKey, 3), carrierId(), Block::yes);
  }

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    failIfNoUnitsLeft();  // the player's last unit may have fallen with it
    // The squad decides: planes of the ambush belong to squad 7 and do not count here, though they
    // do count towards planeCounter.
    if (unit.getSquadId() == enemySquadIds.firstAttacker) count(attackerCounter, prepareDestroyAttackerMissionProgress);
  }

  PREPARE_CALLBACK(prepareDestroyAttackerMissionProgress, showDestroyAttackerMissionProgress);

  SCRIPT_CALLBACK(Task, showDestroyAttackerMissionProgress) {
    co_await showCounter(attackerCounter);
    if (isDue(attackerCounter)) co_await startMainFleetCutscene();
  }

  // ---- The main fleet

  Task startMainFleetCutscene() {
    co_await utils.setMissionStatus(missionIds.destroyAttacker, MissionStatus::ACCOMPLISHED);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);

    engine.displaySubtitle(Text::T_CAMP_JP2_1_PRIMARY3_FLAVOR1);
    co_await engine.moveCameraEx({33, 3}, 0.6, 3s, Block::yes);
    for (const ArrivalRow row : mainFleet) {
      co_await spawnAndWalk({AI_ID, row.templateId, row.spawnTile, enemySquadIds.mainFleet}, row.moveTile, Block::no);
      co_await engine.wait(2s);
    }
    sendAtTheFleet(enemySquadIds.mainFleet);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_PRIMARY3_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_PRIMARY3_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_1_PRIMARY3_FLAVOR4, 5s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.sinkAc, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.sinkBs, MissionStatus::IN_PROGRESS);
    // Counted from the arrival of the main fleet: if this scene ends in round 6, the carrier is
    // repaired at the start of the player's turn in round 9. defendAc therefore cannot be
    // completed before the first attackers are beaten.
    const int repairRound = engine.getCurrentRound() + roundsToRepair;
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = repairRound}, carrierRepaired);
    engine.removeTrigger(onEnemyDestroyed);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onAcDestroyed) {
    engine.removeTrigger(onAcDestroyed);
    engine.runForPlayer(PLAYER_ID, prepareAcMissionCutscene);
  }

  PREPARE_CALLBACK(prepareAcMissionCutscene, startAcMissionCutscene);

  SCRIPT_CALLBACK(Task, startAcMissionCutscene) {
    co_await utils.setMissionStatus(missionIds.sinkAc, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(void, onBattleshipDestroyed) {
    engine.removeTrigger(onBattleshipDestroyed);
    engine.runForPlayer(PLAYER_ID, prepareBattleshipMissionEnd);
  }

  PREPARE_CALLBACK(prepareBattleshipMissionEnd, startBattleshipMissionEnd);

  SCRIPT_CALLBACK(Task, startBattleshipMissionEnd) {
    // No check for victory follows, because the battleship is a secondary goal.
    co_await utils.setMissionStatus(missionIds.sinkBs, MissionStatus::ACCOMPLISHED);
  }

  // ---- The crippled carrier

  SCRIPT_CALLBACK(void, crippleCarrier) { freeze(carrierId()); }

  SCRIPT_CALLBACK(Task, carrierRepaired) {
    // The freezing trigger has to go, or it would hit the carrier again at the next turn start. It
    // may already have run in this turn, so the action points are handed out directly below.
    engine.removeTrigger(crippleCarrier);
    engine.removeTrigger(carrierRepaired);
    const auto carrier = engine.getUnitById(carrierId());
    if (!carrier) co_return;
    carrier->setActionPoints(5);
    co_await queueScene(startCarrierRepairedCutscene);
  }

  SCRIPT_CALLBACK(Task, startCarrierRepairedCutscene) {
    co_await utils.setMissionStatus(missionIds.defendAc, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // Both callers have just accomplished one of the two goals. If the repair comes first,
    // defendAc alone is set and a scene about the remaining goal plays; sinking the enemy carrier
    // later finds both and wins. The joint test has to stand first, because the single tests would
    // be true as well.
    if (allAccomplished({missionIds.defendAc, missionIds.sinkAc})) {
      co_await startVictoryCutscene();
    } else if (isAccomplished(missionIds.sinkAc)) {
      co_await remainingMissionCutscene(Text::T_CAMP_JP2_1_PRIMARY4_FLAVOR);
    } else if (isAccomplished(missionIds.defendAc)) {
      co_await remainingMissionCutscene(Text::T_CAMP_JP2_1_PRIMARY2_FLAVOR);
    }
  }

  Task remainingMissionCutscene(TextKey text) { return playCutscene(Subtitle{text, 5s}); }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP2_1_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP2_1_VICTORY_FLAVOR2, 4s});
  }

  void settleQueuedGoals() override {
    accomplishIfDue(planeCounter);
    // The battleship has no counter to ask, so its scene still waiting in the queue serves as the
    // sign that it has been sunk. The status is then set directly, without playing the scene.
    if (std::ranges::count(utils.queueTable, Scene{startBattleshipMissionEnd}) > 0) {
      engine.setMissionStatus(missionIds.sinkBs, MissionStatus::ACCOMPLISHED);
    }
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, onPlayerUnitDestroyed, Unit unit) {
    if (isInProgress(missionIds.scoutArea) && engine.noUnitsLeft(PLAYER_ID)) transitionToFail();
    // Holds even after defendAc has been accomplished, so the repaired carrier still has to
    // survive until victory.
    if (unit.getTemplateId() == Units::JP_SHIP_AC) transitionToFail();
  }

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);
};

}  // namespace

EXPORT_MAP(Map_JP2_1)

}  // namespace campaign
