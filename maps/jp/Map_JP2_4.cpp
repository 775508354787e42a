/*
 * Scripts a campaign map in which the player lands from a carrier, must capture the enemy
 * headquarters and must capture or destroy an airfield. Constant tables hold the missions, squads,
 * orders and spawn rows, and one map class puts them into play. onGameStart registers the
 * triggers, and from then on control runs from trigger to callback: the landing opens further
 * goals and arms the ground waves, while the plane waves are armed from the start. Mission
 * statuses are the state these callbacks share, so a status has to be set before the check that
 * reads it. The one-time callbacks remove their trigger before their first wait, since a waiting
 * coroutine leaves room for the same event to come again.
 */
#include <algorithm>
#include <vector>

#include "library/mission_framework.h"
#include "library/text/JP2.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

constexpr struct { MissionId reachShore{1}, capHq{2}, getAirfield{3}, capDepot{4}, killReinforcements{5}; } missionIds;

// These rows only define the goals. startTheMission opens reachShore, shoreReached opens capHq and
// capDepot, and the airfield and reinforcement cutscenes open the remaining two when they end.
constexpr MissionRow missions[]{
    {missionIds.reachShore, Rank::primary, Text::T_CAMP_US1_1_PRIMARY1, 25},
    {missionIds.capHq, Rank::primary, Text::T_MISSION_CAP_BASE, 125},
    {missionIds.getAirfield, Rank::primary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 75},
    {missionIds.capDepot, Rank::secondary, Text::T_MISSION_CAP_OUTPOST, 50},
    {missionIds.killReinforcements, Rank::secondary, Text::T_CAMP_JP2_4_SECONDARY2, 50},
};

// Spawn rows, orders, kill counting and waypoint checks all meet through these numbers, so they
// must stay distinct. If attackWave shared a number with reinforcements, for instance, dead wave
// units would count towards the secondary goal.
constexpr struct {
  SquadId baseDefense{1}, reinforcements{2}, depotDefense{3};
  SquadId artillery1{4}, artillery2{5}, artillery3{6}, artillery4{7};
  SquadId planeAttackWave{8}, attackWave{9}, depotDefenseMg{10}, baseDefenseBunker{20};
} enemySquadIds;

// The orders below address squads, not these unit lists, so a change here does not alter who
// defends what. Within this map the three lists are read by placedSquads alone.
constexpr auto hqDefenseIds = unitIds(7, 8, 9, 10, 11, 21);
constexpr auto baseDefenseIds = unitIds(12, 13, 14, 15, 17, 18, 19, 20);
constexpr auto artilleryids = unitIds(3, 4, 5);

// The headquarters and the depot are both US_HEADQUARTER units. Triggers that must tell them apart
// therefore carry the id as well: losing unit 0 ends the map, while losing unit 2 fails only a
// secondary goal.
constexpr UnitId hqId{0};
[[maybe_unused]] constexpr UnitId airfieldId{1};  // its triggers go by template
constexpr UnitId depotId{2};
constexpr UnitId carrierId{22};

constexpr Tile hqTile{18, 6};
constexpr Tile outpostView{4, 22};
constexpr Tile airfieldView{18, 2};
constexpr Tile gatheringPoint{15, 19};
constexpr Tile shoreTiles[]{{2, 19}, {3, 18}, {4, 18}, {6, 18}, {7, 18}, {8, 18}, {10, 17}};

// The depot squad gets two rows, one tied to the building's id and one to a plain tile, and the
// tile does not depend on the building still standing. The reinforcements and both wave squads
// have no row because they do not exist yet; they get a holding order or waypoints once spawned.
constexpr OrderRow startOrders[]{
    {enemySquadIds.depotDefense, depotId, 3, AiOrder::DEFEND},
    {enemySquadIds.depotDefense, outpostView, 3, AiOrder::DEFEND},
    {enemySquadIds.depotDefenseMg, Tile{3, 20}, 3, AiOrder::DEFEND},
    {enemySquadIds.artillery1, Tile{5, 18}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery2, Tile{11, 15}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery3, Tile{15, 8}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery4, Tile{14, 5}, 6, AiOrder::DEFEND},
    {enemySquadIds.baseDefense, hqTile, 3, AiOrder::DEFEND},
    {enemySquadIds.baseDefenseBunker, Tile{19, 8}, 3, AiOrder::DEFEND},
};

constexpr SpawnRow reinforcements[]{
    {AI_ID, Units::US_INFANTRY_MG, {13, 23}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_INFANTRY_MG, {14, 23}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_INFANTRY_AT, {15, 23}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_MOBILE_AA, {14, 22}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_TANK_LIGHT, {15, 22}, enemySquadIds.reinforcements},
    {AI_ID, Units::US_TANK_LIGHT, {16, 22}, enemySquadIds.reinforcements},
};
// The target is the length of the table, here 6, so adding or removing a reinforcement row moves
// the goal with it. Each row must carry the reinforcements squad id, or its unit would raise the
// target without ever being counted.
constexpr Counter reinforcementCounter{missionIds.killReinforcements, lengthOf(reinforcements),
                                       Text::T_CAMP_JP2_4_SECONDARY2_COUNTER};

constexpr int planeWaveRespawnInterval = 6;
constexpr Tile planeWaypointTable[]{{15, 20}, {4, 21}, {3, 3}, {17, 4}};
constexpr Tile airfieldTiles[]{{16, 3}, {17, 3}, {18, 3}};
// All three variants use the planeAttackWave squad. That lets waveSquadDestroyed notice the end of
// a wave without knowing which variant was drawn.
constexpr SpawnRow planeAttackWaveUnits1[]{
    {AI_ID, Units::US_PLANE_LIGHT, airfieldTiles[0], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_LIGHT, airfieldTiles[2], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits2[]{
    {AI_ID, Units::US_PLANE_HEAVY, airfieldTiles[0], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits3[]{
    {AI_ID, Units::US_PLANE_BOMBER, airfieldTiles[1], enemySquadIds.planeAttackWave},
};
// The variants differ in length (2, 1 and 1 planes), so they are gathered as SpawnTable entries
// rather than as a two-dimensional array. A new variant joins the draw just by being listed here.
constexpr SpawnTable planeWaves[]{planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3};

// Fills in what the ground wave rows have in common, so the tables below name only templates. Each
// unit of a wave gets the same tile, hqTile, and the same squad, whose destruction leads to the
// next wave.
constexpr SpawnRow fromTheHq(TemplateId templateId) { return {AI_ID, templateId, hqTile, enemySquadIds.attackWave}; }

constexpr int attackWaveRespawnInterval = 6;
// The route leaves the headquarters at (18, 6), passes (17, 19), reaches (5, 22) beside the
// outpost, and ends at (17, 7), next to where it began. Since (17, 19) appears twice, the position
// in the table and not the tile alone tells the way out from the way back.
constexpr Tile attackWaypointTable[]{{17, 19}, {5, 22}, {17, 19}, {17, 7}};  // out and back by the same road
constexpr SpawnRow attackWaveUnits1[]{fromTheHq(Units::US_INFANTRY_MG), fromTheHq(Units::US_INFANTRY_MG),
                                      fromTheHq(Units::US_INFANTRY_AT), fromTheHq(Units::US_INFANTRY_MORTAR)};
constexpr SpawnRow attackWaveUnits2[]{fromTheHq(Units::US_INFANTRY_MG), fromTheHq(Units::US_TANK_MEDIUM)};
constexpr SpawnRow attackWaveUnits3[]{fromTheHq(Units::US_TANK_LIGHT), fromTheHq(Units::US_INFANTRY_FLAME)};
constexpr SpawnRow attackWaveUnits4[]{fromTheHq(Units::US_INFANTRY_MG), fromTheHq(Units::US_TANK_LIGHT)};
constexpr SpawnRow attackWaveUnits5[]{fromTheHq(Units::US_INFANTRY_MG), fromTheHq(Units::US_INFANTRY_AT),
                                      fromTheHq(Units::US_INFANTRY_FLAME), fromTheHq(Units::US_INFANTRY_MORTAR)};
constexpr SpawnTable attackWaves[]{attackWaveUnits1, attackWaveUnits2, attackWaveUnits3, attackWaveUnits4,
                                   attackWaveUnits5};

/// Land from the carrier, capture the headquarters and take the airfield. Each sends waves until it falls.
class Map_JP2_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    planesInCarrier(carrierId, Units::JP_PLANE_LIGHT, 2);
    engine.gainGold(PLAYER_ID, 3000);
    scheduleIntro();
  }

  void setTriggers() override {
    // The carrier triggers name no unit id, so they go by template and side.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning1);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    // Without an id this covers the depot as well as the headquarters, as does the hint on the
    // next line.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning2);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);
    // ANY keeps this in force after the capture: the map is also lost if the headquarters is
    // destroyed while the player holds it.
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_HEADQUARTER, hqId}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER, hqId}, onHqCaptured);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_AIRFIELD}, showAttackedWarning3);
    // Destroying the airfield is as good as capturing it, so both events lead to the same
    // callback, which must cope with either.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldGotten);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldGotten);
    addTileLine(shoreTiles, Stop::yes, shoreReached);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    // All three plane templates register under one callback name, which is the name that
    // onPlaneHasAttacked and onAirfieldGotten remove.
    for (const TemplateId plane : {Units::US_PLANE_BOMBER, Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT}) {
      engine.addOnUnitHasAttackedTrigger({ANY, plane}, onPlaneHasAttacked);
    }
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER, depotId}, onDepotCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER, depotId}, onDepotDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
    engine.addOnGameResumeTrigger(loadValues);
  }

  // A reinforcement that dies aboard a holder or in a cleared bunker is killed too; under the name of the count,
  // so that it ends with it.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyDestroyed}}; }
  std::vector<UnitId> oldCrewHolders() override { return oldReinforcementCrews.read(); }

  /// A game saved before `losses` heard of reinforcements lost in a bunker listed the bunkers here, once for each.
  OldHolderIds oldReinforcementCrews{*this, "reinforcementCrewIds"};

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The planes do not wait for the landing, unlike the ground waves, which shoreReached arms.
    armSpawner(spawnNewPlaneWave, planeWaveRespawnInterval);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_INTRO_FLAVOR1, 4s);

    engine.displaySubtitle(Text::T_CAMP_JP2_4_INTRO_FLAVOR2);
    co_await utils.showAndMarkUnit(hqTile, 6s, 2, Block::yes);
    co_await engine.wait(2s);
    engine.removeAllMarkers();
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_INTRO_FLAVOR3, 5s);
    // Covers the headquarters again after it was shown, with the same radius of 2; a smaller one
    // here would leave part of the area open.
    engine.revealFogOfWar(hqTile, 2, Reveal::no);
    co_await utils.antiRush();

    co_await engine.moveCameraEx({6, 18}, 0.5, 7s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_INTRO_FLAVOR4, 5s);
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_INTRO_FLAVOR5, 4s);
    co_await utils.antiRush();

    co_await engine.moveCameraEx({2, 3}, 0.7, 6s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_INTRO_FLAVOR6, 5s);
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    // Input stays off until the first goal and the counter are set. startTheMission turns it back
    // on, so nothing may leave between the two calls.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.reachShore, MissionStatus::IN_PROGRESS);
    // The counter starts from its reset state here, long before the reinforcements appear, so no
    // kill can reach it uninitialised.
    resetCounter(reinforcementCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The landing

  SCRIPT_CALLBACK(Task, shoreReached, EnterTile entry) {
    // A heavy plane does count as a landing.
    if (entry.templateId == Units::JP_PLANE_LIGHT || entry.templateId == Units::JP_PLANE_BOMBER) co_return;
    // The plane check above returns without removing the trigger, so a light plane or bomber
    // crossing the shore leaves the landing open for a later unit. This second check stops an
    // entry that arrives after the goal is met, which would otherwise play the scene and schedule
    // the reinforcements again.
    if (isAccomplished(missionIds.reachShore)) co_return;
    // Must come before the first wait: other units may enter shore tiles while the cutscene runs.
    engine.removeTrigger(shoreReached);
    co_await utils.setMissionStatus(missionIds.reachShore, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_PRIMARY1_FLAVOR1, 6s);
    engine.displaySubtitle(Text::T_CAMP_JP2_4_PRIMARY1_FLAVOR2);
    co_await pointOut(outpostView, 4s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    // The headquarters and the depot can fall before the landing is complete. Setting them plainly
    // to IN_PROGRESS would reopen a finished goal, hence the start-if-new form.
    startIfNew(missionIds.capHq);
    startIfNew(missionIds.capDepot);
    // Registered only now, so the reinforcements come with the first AI turn that starts after
    // this scene.
    engine.addOnTurnStartTrigger({AI_ID}, spawnReinforcements);
    // If the headquarters has already fallen, onHqCaptured has removed the spawner, and arming it
    // here would bring waves out of a captured building. The first wave gets a delay of 6 - 2 = 4,
    // later ones the full 6.
    if (!isAccomplished(missionIds.capHq)) armSpawner(spawnNewAttackWave, attackWaveRespawnInterval - 2);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  /// Shows and marks the building for 2 seconds. The camera stays on it.
  Task pointOut(Tile building, Seconds camMoveDuration) {
    co_await utils.showAndMarkUnit(building, camMoveDuration, 1, Block::yes);
    co_await engine.wait(2s);
    engine.removeAllMarkers();
    // The radius of 1 matches the one used to show the building.
    engine.revealFogOfWar(building, 1, Reveal::no);
  }

  // ---- The enemy's reinforcements

  SCRIPT_CALLBACK(void, spawnReinforcements) {
    // The trigger would fire on each AI turn, so it is dropped at once; a second run would place
    // six more units than the counter's target allows for.
    engine.removeTrigger(spawnReinforcements);
    spawnAll(reinforcements);
    orders.holdTile(enemySquadIds.reinforcements, gatheringPoint, 2);
    // This callback runs on the AI's turn, so the cutscene is handed over to run for the player
    // instead of being awaited here.
    engine.runForPlayer(PLAYER_ID, prepareReinforcementCutscene);
  }

  PREPARE_CALLBACK(prepareReinforcementCutscene, startReinforcementCutscene);

  SCRIPT_CALLBACK(Task, startReinforcementCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS_ENEMY);
    co_await utils.revealArea(gatheringPoint, 6s, 2, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_SECONDARY2_FLAVOR1, 4s);
    engine.revealFogOfWar(gatheringPoint, 2, Reveal::no);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.killReinforcements, MissionStatus::IN_PROGRESS);
  }

  // Counts by squad and not by template, so other enemy infantry and tanks are ignored. The same
  // callback serves units lost inside a holder, through lossTriggers.
  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (isReinforcement(unit)) count(reinforcementCounter, prepareReinforcementMissionProgress);
  }

  static bool isReinforcement(Unit unit) { return unit.getSquadId() == enemySquadIds.reinforcements; }

  PREPARE_CALLBACK(prepareReinforcementMissionProgress, showReinforcementMissionProgress);

  SCRIPT_CALLBACK(Task, showReinforcementMissionProgress) {
    // The callback's name is passed along so that the counting can end together with the goal.
    co_await showOrAccomplish(reinforcementCounter, onEnemyDestroyed);
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    removeDepotTriggers();
    co_await utils.takeStage();
    engine.displaySubtitle(Text::T_SUBTITLE_PRAISE_1);
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::ACCOMPLISHED);
    engine.dismissSubtitle();
  }

  SCRIPT_CALLBACK(Task, onDepotDestroyed) {
    removeDepotTriggers();
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::FAILED);
  }

  // Both triggers go together, which makes the first outcome final: a depot that is captured and
  // destroyed later does not turn the goal from accomplished to failed.
  void removeDepotTriggers() {
    engine.removeTrigger(onDepotCaptured);
    engine.removeTrigger(onDepotDestroyed);
  }

  // ---- The headquarters

  SCRIPT_CALLBACK(Task, onHqCaptured) {
    engine.removeTrigger(onHqCaptured);
    // Cancels a wave that is already armed. A wave still on the map fights on, and when it dies
    // waveSquadDestroyed sees the accomplished goal and arms no other.
    engine.removeTrigger(spawnNewAttackWave);
    co_await utils.setMissionStatus(missionIds.capHq, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The airfield

  SCRIPT_CALLBACK(void, onPlaneHasAttacked) {
    // One scene is enough, whichever plane sets it off.
    engine.removeTrigger(onPlaneHasAttacked);
    engine.runForPlayer(PLAYER_ID, prepareAirfieldCutscene);
  }

  PREPARE_CALLBACK(prepareAirfieldCutscene, startAirfieldCutscene);

  SCRIPT_CALLBACK(Task, startAirfieldCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_PRIMARY3_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_PRIMARY3_FLAVOR2, 5s);
    engine.displaySubtitle(Text::T_CAMP_JP2_4_PRIMARY3_FLAVOR3);
    co_await pointOut(airfieldView, 5s);
    co_await moveCameraToUnit(carrierId, 5s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    // The airfield can be taken before this scene has finished, and its accomplished status must
    // then stand.
    co_await startIfNewAndWait(missionIds.getAirfield);
  }

  SCRIPT_CALLBACK(Task, onAirfieldGotten) {
    engine.removeTrigger(onAirfieldGotten);
    engine.removeTrigger(spawnNewPlaneWave);
    // With the airfield gone, a surviving plane must no longer start the scene that introduces it
    // as a goal.
    engine.removeTrigger(onPlaneHasAttacked);
    co_await utils.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The waves. A spawner's registration is for one round, and stays behind unused until its source falls.

  SCRIPT_CALLBACK(void, spawnNewAttackWave) { spawnAll(pickAtRandom(attackWaves)); }
  SCRIPT_CALLBACK(void, spawnNewPlaneWave) { spawnAll(pickAtRandom(planeWaves)); }

  // A new wave is armed only when the whole squad is gone, so waves of one kind do not pile up and
  // the delay of 6 runs from the squad's end, not from its spawning. Once the source has fallen,
  // the status check breaks the chain for good.
  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.attackWave && !isAccomplished(missionIds.capHq)) {
      armSpawner(spawnNewAttackWave, attackWaveRespawnInterval);
    } else if (squad == enemySquadIds.planeAttackWave && !isAccomplished(missionIds.getAirfield)) {
      armSpawner(spawnNewPlaneWave, planeWaveRespawnInterval);
    }
  }

  // Squads other than the two wave squads pass through untouched and keep the orders they were
  // given.
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planeAttackWave) utils.checkWaypoints(calculation, planeWaypointTable);
    if (calculation.squadId == enemySquadIds.attackWave) utils.checkWaypoints(calculation, attackWaypointTable);
  }

  // ---- Victory, which does not need the landing

  Task checkForVictory() {
    // Both callers set their own status first, so the order of the two goals does not matter.
    // Taking the headquarters first plays FLAVOR1, and the airfield then finds both goals met and
    // starts the victory; the other way round, FLAVOR2 is heard first.
    if (allAccomplished({missionIds.capHq, missionIds.getAirfield})) {
      co_await startVictoryCutscene();
    } else if (isAccomplished(missionIds.capHq)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_PRIMARY2_FLAVOR1, 6s);
    } else if (isAccomplished(missionIds.getAirfield)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP2_4_PRIMARY2_FLAVOR2, 5s);
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP2_4_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP2_4_VICTORY_FLAVOR2, 6s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::JP_SHIP_AC);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning3, protectBuildingOrUnit, Units::US_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override { return {hqDefenseIds, baseDefenseIds, artilleryids}; }
};

}  // namespace

EXPORT_MAP(Map_JP2_4)

}  // namespace campaign
