/*
 * Runs a landing mission in which two beaches and a set of fixed defences must be cleared, with
 * the capture of two airfields as a side goal. After onGameStart has set up goals, triggers and
 * orders, the rest is driven by events. Handlers filter losses by squad or unit id, raise a
 * counter and pass to a scene that shows progress, sets the status and tests for victory. The
 * defence and airfield goals are introduced by cutscenes that the first contact sets off, and
 * saved tiles tell those scenes where to point the camera. Each airfield renews its plane wave
 * until it is captured or destroyed.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/JP5.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId clearBeachEast{1}, clearBeachWest{2}, destroyDefenses{3}, captureAirfields{4};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.clearBeachEast, Rank::primary, Text::T_CAMP_JP5_2_PRIMARY1, 125},
    {missionIds.clearBeachWest, Rank::primary, Text::T_CAMP_JP5_2_PRIMARY2, 125},
    {missionIds.destroyDefenses, Rank::primary, Text::T_CAMP_JP5_2_PRIMARY3, 125},
    {missionIds.captureAirfields, Rank::secondary, Text::T_CAMP_JP5_2_SECONDARY1, 50},
};

constexpr struct {
  SquadId defendersEast{1}, defendersWest{2}, airfieldNorth{3}, airfieldEast{4}, defendersForest{5}, city{6};
  SquadId cityMgNest{7}, towerCliff{8}, towerHuts{9}, towerAirfieldE{10}, towerAirfieldN{11}, towerBeach{12};
  SquadId bunkerCrates{13}, planeWaveEast{14}, planeWaveNorth{15}, cliffAa{16};
} enemySquadIds;

constexpr struct { UnitId west{0}, east{53}; } carrierIds;
constexpr struct { UnitId east{1}, north{2}; } airfieldIds;
constexpr struct { UnitId westR{4}, east{5}; } crateIds;

constexpr Tile westCarrier{4, 3};
constexpr Tile eastCarrier{18, 2};
constexpr Tile northAirfield{10, 26};
constexpr Tile eastAirfield{17, 27};
constexpr Tile cliffTower{9, 11};
constexpr Tile beachTower{18, 11};

// A target is either a unit id or a tile. Four squads have two rows, one of each kind:
// defendersEast, for instance, has the eastern crate and the tile {17, 17}. The two plane wave
// squads are missing because they get their orders when they spawn.
constexpr OrderRow startOrders[]{
    {enemySquadIds.defendersEast, crateIds.east, 3, AiOrder::DEFEND},
    {enemySquadIds.defendersEast, Tile{17, 17}, 3, AiOrder::DEFEND},
    {enemySquadIds.defendersWest, crateIds.westR, 3, AiOrder::DEFEND},
    {enemySquadIds.defendersWest, Tile{5, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldNorth, airfieldIds.north, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldNorth, northAirfield, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldEast, airfieldIds.east, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldEast, eastAirfield, 3, AiOrder::DEFEND},
    {enemySquadIds.defendersForest, Tile{8, 17}, 2, AiOrder::DEFEND},
    {enemySquadIds.city, Tile{14, 20}, 3, AiOrder::DEFEND},
    {enemySquadIds.cliffAa, Tile{10, 11}, 3, AiOrder::DEFEND},
    {enemySquadIds.bunkerCrates, Tile{18, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.towerCliff, cliffTower, 4, AiOrder::DEFEND},
    {enemySquadIds.towerHuts, Tile{6, 18}, 4, AiOrder::DEFEND},
    {enemySquadIds.towerAirfieldE, Tile{18, 27}, 4, AiOrder::DEFEND},
    {enemySquadIds.towerAirfieldN, Tile{10, 24}, 4, AiOrder::DEFEND},
    {enemySquadIds.towerBeach, beachTower, 4, AiOrder::DEFEND},
};

// The US side's towers have the Japanese template.
constexpr TemplateId defenseTemplates[]{Units::BUNKER, Units::JP_WATCHTOWER, Units::US_MG_NEST};

// Passed to armSpawner when a wave has been wiped out, so it is counted from the loss of the old
// wave and not from its launch.
constexpr int planeWaveRespawnInterval = 5;
constexpr Tile airfieldEastSpawn[]{{17, 28}, {16, 27}};
constexpr Tile airfieldNorthSpawn[]{{9, 27}, {10, 27}};
constexpr Tile waypointsEast[]{{15, 18}, {18, 10}};
constexpr Tile waypointsNorth[]{{10, 19}, {4, 18}};
constexpr TemplateId planeAttackWaveUnits1[]{Units::US_PLANE_LIGHT, Units::US_PLANE_LIGHT};
constexpr TemplateId planeAttackWaveUnits2[]{Units::US_PLANE_BOMBER};
constexpr TemplateId planeAttackWaveUnits3[]{Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT};
// Both airfields draw from this table. A wave should have no more than two planes, since each
// airfield offers two spawn tiles.
constexpr TemplateList planeAttackWaves[]{planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3};

constexpr int defendersToDestroyE = 7;
// Covers two squads, defendersWest and defendersForest, whose losses countDefender adds to the
// same counter.
constexpr int defendersToDestroyW = 10;
constexpr int defensesToDestroy = 6;
constexpr int airfieldsToCap = 2;
constexpr Counter beachEastCounter{missionIds.clearBeachEast, defendersToDestroyE, Text::T_CAMP_JP5_2_PRIMARY1_COUNTER};
constexpr Counter beachWestCounter{missionIds.clearBeachWest, defendersToDestroyW, Text::T_CAMP_JP5_2_PRIMARY2_COUNTER};
constexpr Counter defensesCounter{missionIds.destroyDefenses, defensesToDestroy, Text::T_CAMP_JP5_2_PRIMARY3_COUNTER};
constexpr Counter airfieldCounter{missionIds.captureAirfields, airfieldsToCap, Text::T_CAMP_JP5_2_SECONDARY1_COUNTER};

/// Land from two carriers, clear two beaches and destroy the defences. Two airfields send planes until they fall.
class Map_JP5_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Cleared for good when the airfield is captured or destroyed, even if the enemy takes it back
  // later. Both the spawner and waveSquadDestroyed read it.
  SavedVariable<bool> spawnWaveEast{*this, "spawnWaveEast", true};
  SavedVariable<bool> spawnWaveNorth{*this, "spawnWaveNorth", true};
  // The scenes take no arguments, so the handlers leave the camera tiles in these saved fields.
  // Each may be unset, and the readers must cope with an empty result.
  SavedTile planeCutsceneTile{*this, "planeCutsceneX", "planeCutsceneY"};
  SavedTile defensesTile{*this, "defensesX", "defensesY"};
  SavedTile returnTile{*this, "returnX", "returnY"};
  Tile cutsceneWatchtowerPos = cliffTower;  // not saved: it is used as soon as it is set
  // A defence counts once when it is cleared or captured, though the enemy may man it again or take it back; an
  // airfield once when captured.
  SavedUnitMarks countedDefense{*this, "countedDefense"};
  SavedUnitMarks countedAirfield{*this, "countedAirfield"};
  // A game saved before `losses` heard of beach defenders lost in a cleared defence kept the defences here, once for
  // each defender inside.
  OldHolderIds oldEastCrews{*this, "eastCrewIds"};
  OldHolderIds oldWestCrews{*this, "westCrewIds"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    // Losses that do not arrive through an ordinary destroyed trigger are registered separately,
    // with the same list that lossTriggers supplies.
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 2500);
    // The western carrier is listed twice on purpose: it gets two planes and the eastern one gets
    // one.
    for (const Tile deck : {westCarrier, westCarrier, eastCarrier}) {
      engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, deck, PLAYER_SQUAD);
    }
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    // The filter names no unit id, so losing either of the two carriers ends the mission.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    for (const TemplateId plane : {Units::US_PLANE_BOMBER, Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT}) {
      engine.addOnUnitHasAttackedTrigger({ANY, plane}, onPlaneHasAttacked);
    }
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_AIRFIELD}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldCaptured);
    engine.addOnUnitUnloadedTrigger({PLAYER_ID}, onUnitUnloaded);
    // The loops below all use defenseTemplates. A new kind of defence added to that table is
    // therefore picked up for attack, destruction, clearing and capture alike, but
    // defensesToDestroy has to be adjusted by hand.
    for (const TemplateId defense : defenseTemplates) {
      engine.addOnUnitHasAttackedTrigger({ANY, defense}, onDefensesAttacked);
    }
    for (const TemplateId defense : defenseTemplates) {
      engine.addOnUnitDestroyedTrigger({AI_ID, defense}, onDefenseDestroyed);
    }
    // A cleared defence has no owner afterwards, so its clearing is its loss.
    for (const TemplateId defense : defenseTemplates) {
      engine.addOnBunkerClearedTrigger({AI_ID, defense}, onDefenseCleared, onDefenseDestroyed);
    }
    // A captured one can no longer be destroyed: its capture is its loss.
    for (const TemplateId defense : defenseTemplates) {
      engine.addOnUnitCapturedTrigger({PLAYER_ID, defense}, onDefenseCaptured, onDefenseDestroyed);
    }
    // No type is given, so this fires for any enemy unit destroyed; countDefender sorts out the
    // beach squads.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onDefenderDestroyed);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
    // The eastern airfield starts two rounds after the northern one. Both spawners remove
    // themselves when they fire and come back only through waveSquadDestroyed.
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 2}, spawnNewWaveEast);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 0}, spawnNewWaveNorth);
  }

  /// Beach defenders lost aboard a holder or in a cleared defence count as well.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, countDefender}}; }

  std::vector<UnitId> oldCrewHolders() override { return OldHolderIds::readAll(oldEastCrews, oldWestCrews); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_2_INTRO_FLAVOR1, 5s);
    co_await sayWhileMoving(Text::T_CAMP_JP5_2_INTRO_FLAVOR2, {4, 17}, 4s);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_JP5_2_INTRO_FLAVOR3, {18, 14}, 6s);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {18, 3}, 4s);
    co_await utils.antiRush();
    co_await utils.endCutscene();
    // Keeps the player from acting until startTheMission has set the statuses and counters; its
    // last line gives control back.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Only the beaches are set in progress here. The defence and airfield goals start at the end of
  // their own cutscenes, yet their counters are reset now along with the others.
  void startTheMission() {
    engine.setMissionStatus(missionIds.clearBeachEast, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.clearBeachWest, MissionStatus::IN_PROGRESS);
    for (const Counter counter : {beachEastCounter, beachWestCounter, defensesCounter, airfieldCounter}) {
      resetCounter(counter);
    }
    utils.enablePlayerInteraction();
  }

  // ---- The waves

  SCRIPT_CALLBACK(void, spawnNewWaveEast) {
    engine.removeTrigger(spawnNewWaveEast);
    if (spawnWaveEast) spawnNewWave(enemySquadIds.planeWaveEast, airfieldEastSpawn, waypointsEast);
  }

  SCRIPT_CALLBACK(void, spawnNewWaveNorth) {
    engine.removeTrigger(spawnNewWaveNorth);
    if (spawnWaveNorth) spawnNewWave(enemySquadIds.planeWaveNorth, airfieldNorthSpawn, waypointsNorth);
  }

  /// Both airfields go for the west carrier, and a wave flies its route only once.
  void spawnNewWave(SquadId squadId, TileList spawnPos, TileList waypointTable) {
    spawnAll(AI_ID, squadId, pickAtRandom(planeAttackWaves), spawnPos);
    // The route is given first and the strike last. An eastern wave gets {15, 18}, then {18, 10},
    // and then the western carrier. The planes hold fire on the route legs, while the strike order
    // carries no such flag here.
    for (const Tile waypoint : waypointTable) orders.give({squadId, waypoint, 2, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    orders.strike(squadId, carrierIds.west, 4);
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squadId) {
    if (squadId == enemySquadIds.planeWaveEast && spawnWaveEast) {
      armSpawner(spawnNewWaveEast, planeWaveRespawnInterval);
    } else if (squadId == enemySquadIds.planeWaveNorth && spawnWaveNorth) {
      armSpawner(spawnNewWaveNorth, planeWaveRespawnInterval);
    }
  }

  // Any id other than the eastern airfield's stops the northern waves. Calling it again for the
  // same airfield changes nothing.
  void disablePlaneWaves(UnitId airfieldId) {
    (airfieldId == airfieldIds.east ? spawnWaveEast : spawnWaveNorth) = false;
  }

  // ---- The airfields. Once the goal has failed, the fall of the other one still ends its waves.

  SCRIPT_CALLBACK(void, onPlaneHasAttacked, HasAttacked attack) {
    engine.removeTrigger(onPlaneHasAttacked);
    // Either side may have fired. If the player attacked, the attacker is the player's unit;
    // otherwise it is the defender, which can be empty. In that case no tile is stored and the
    // camera does not travel back.
    const std::optional<Unit> playerUnit =
        attack.attacker.getPlayerId() == PLAYER_ID ? attack.attacker : attack.defender;
    if (playerUnit) planeCutsceneTile.store(playerUnit->getTile());
    engine.runForPlayer(PLAYER_ID, prepareAirfieldCutscene);
  }

  PREPARE_CALLBACK(prepareAirfieldCutscene, startAirfieldsCutscene);

  SCRIPT_CALLBACK(Task, startAirfieldsCutscene) {
    co_await utils.startCutscene();
    co_await sayAndMark(Text::T_CAMP_JP5_2_SECONDARY1_FLAVOR1, northAirfield, 4s, 2s);
    co_await sayAndMark(Text::T_CAMP_JP5_2_SECONDARY1_FLAVOR2, eastAirfield, 4s, 2s);
    co_await sayOnTheWayBack(Text::T_CAMP_JP5_2_SECONDARY1_FLAVOR3, planeCutsceneTile.read());
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.captureAirfields);
  }

  /// Without a tile the camera stays.
  Task sayOnTheWayBack(TextKey text, std::optional<Tile> tile) {
    engine.displaySubtitle(text);
    if (tile) co_await engine.moveCameraEx(*tile, 0.7, 4s, Block::yes);
    co_await utils.hideDialogue();
  }

  SCRIPT_CALLBACK(Task, onAirfieldCaptured, Captured capture) {
    // Has to come before the early return: the waves must stop even if the goal has failed or this
    // airfield was counted before.
    disablePlaneWaves(capture.captured.getId());
    // The failure test comes first, so no airfield is marked once the goal has failed. An airfield
    // that is retaken by the enemy and captured again stops here and is not counted twice.
    if (hasFailed(missionIds.captureAirfields) || !countedAirfield.markFirstTime(capture.captured.getId())) co_return;
    utils.incrementMissionProgress(missionIds.captureAirfields);
    // The first capture gives 1 of 2 and shows the counter. The second reaches the target and sets
    // the status instead.
    if (isDue(airfieldCounter)) {
      engine.removeTrigger(onAirfieldCaptured);
      // Without this, an airfield that the enemy retakes and then loses by destruction would turn
      // the accomplished goal into a failed one.
      engine.removeTrigger(onAirfieldDestroyed);
      co_await utils.setMissionStatus(missionIds.captureAirfields, MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(airfieldCounter);
    }
  }

  SCRIPT_CALLBACK(Task, onAirfieldDestroyed, Unit airfield) {
    disablePlaneWaves(airfield.getId());
    // One destroyed airfield is enough to fail the goal, since both must be captured. The test
    // keeps a second loss from setting the failure again.
    if (hasFailed(missionIds.captureAirfields)) co_return;
    co_await utils.setMissionStatus(missionIds.captureAirfields, MissionStatus::FAILED);
  }

  // ---- The defences

  SCRIPT_CALLBACK(void, onDefensesAttacked, HasAttacked attack) {
    // Tells the defence from its opponent. If the enemy fired, the defence is the attacker; if the
    // player fired, it is the defender. The defence becomes the tile to show, its opponent the
    // tile to return to, and either is skipped when the unit is missing.
    const bool defenseFired = attack.attacker.getPlayerId() == AI_ID;
    const std::optional<Unit> defense = defenseFired ? attack.attacker : attack.defender;
    const std::optional<Unit> other = defenseFired ? attack.defender : attack.attacker;
    if (defense) defensesTile.store(defense->getTile());
    if (other) returnTile.store(other->getTile());
    engine.runForPlayer(PLAYER_ID, prepareDefensesCutscene);
  }

  SCRIPT_CALLBACK(Task, onUnitUnloaded, Transported landing) {
    // Only a landing from this ship type introduces the defences. Other unloading leaves the
    // trigger in place for a later landing.
    if (landing.holder.getTemplateId() != Units::JP_SHIP_LCT) co_return;
    returnTile.store(landing.unit.getTile());
    // Picks the tower on the side of the landing: a unit put ashore at x = 17 gets the beach tower
    // at {18, 11}, one at x = 5 keeps the default cliff tower at {9, 11}.
    if (landing.unit.getX() > 11) cutsceneWatchtowerPos = beachTower;
    co_await startDefensesCutscene();
  }

  PREPARE_CALLBACK(prepareDefensesCutscene, startDefensesCutscene);

  SCRIPT_CALLBACK(Task, startDefensesCutscene) {
    // A landing and an attack both lead here. Both triggers are removed before the first wait, so
    // that neither can start the scene again while it is playing.
    engine.removeTrigger(onUnitUnloaded);
    engine.removeTrigger(onDefensesAttacked);
    const std::optional<Tile> back = returnTile.read();
    // A defence that took part in a fight is preferred. The tower chosen by the landing side is
    // used only if no such tile was stored.
    const Tile shown = defensesTile.read().value_or(cutsceneWatchtowerPos);
    co_await utils.startCutscene();
    co_await sayAndMark(Text::T_CAMP_JP5_2_PRIMARY3_FLAVOR1, shown, 4s, 2s);
    co_await sayOnTheWayBack(Text::T_CAMP_JP5_2_PRIMARY3_FLAVOR2, back);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyDefenses);
  }

  SCRIPT_CALLBACK(void, onDefenseDestroyed, Unit defense) {
    // Only reads the mark. A defence that was cleared, manned again by the enemy and then
    // destroyed was counted at its clearing and is skipped here.
    if (!countedDefense.has(defense.getId())) count(defensesCounter, prepareDefensesMissionProgress);
  }

  SCRIPT_CALLBACK(void, onDefenseCleared, BunkerCleared clearance) {
    // Clearing and capture share one set of marks, so a defence that is first cleared and then
    // captured adds 1 and not 2.
    if (countedDefense.markFirstTime(clearance.bunker.getId())) count(defensesCounter, prepareDefensesMissionProgress);
  }

  SCRIPT_CALLBACK(void, onDefenseCaptured, Captured capture) {
    if (countedDefense.markFirstTime(capture.captured.getId())) count(defensesCounter, prepareDefensesMissionProgress);
  }

  PREPARE_CALLBACK(prepareDefensesMissionProgress, showDefensesMissionProgress);

  SCRIPT_CALLBACK(Task, showDefensesMissionProgress) {
    co_await showCounter(defensesCounter);
    // The scene ends here after showing the counter until all six defences are accounted for.
    if (!isDue(defensesCounter)) co_return;
    engine.removeTrigger(onDefenseDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyDefenses, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The beaches

  SCRIPT_CALLBACK(void, onDefenderDestroyed, Unit unit) { countDefender(unit); }

  /// Also one lost aboard a holder or in a cleared defence.
  SCRIPT_CALLBACK(void, countDefender, Unit unit) {
    // The squad alone decides which beach a loss belongs to. Enemy units of any other squad are
    // ignored, so both callers can pass every loss without filtering.
    const SquadId squadId = unit.getSquadId();
    if (squadId == enemySquadIds.defendersEast) {
      count(beachEastCounter, prepareBeachEastMissionProgress);
    } else if (squadId == enemySquadIds.defendersWest || squadId == enemySquadIds.defendersForest) {
      count(beachWestCounter, prepareBeachWestMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareBeachEastMissionProgress, showBeachEastMissionProgress);
  PREPARE_CALLBACK(prepareBeachWestMissionProgress, showBeachWestMissionProgress);

  SCRIPT_CALLBACK(Task, showBeachEastMissionProgress) { co_await showBeachProgress(beachEastCounter); }
  SCRIPT_CALLBACK(Task, showBeachWestMissionProgress) { co_await showBeachProgress(beachWestCounter); }

  /// Every kill past the target accomplishes the mission again.
  Task showBeachProgress(Counter beach) {
    co_await showCounter(beach);
    // Compares with less-than and not for equality: with a target of 7, a count of 6 stops here,
    // while 7 and 8 both go on. The count can pass the target if several defenders fall before the
    // scene reads it.
    if (engine.getMissionProgress(beach.mission) < beach.target) co_return;
    co_await utils.setMissionStatus(beach.mission, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // Each primary goal calls this after setting its own status, so they can be completed in any
    // order. The airfields are not required.
    if (allAccomplished({missionIds.clearBeachEast, missionIds.clearBeachWest, missionIds.destroyDefenses})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP5_2_VICTORY_FLAVOR1, 3s},
                         Subtitle{Text::T_CAMP_JP5_2_VICTORY_FLAVOR2, 5s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);
  // Warns the player off because destroying an airfield, unlike capturing it, fails the airfield
  // goal.
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_AIRFIELD);
};

}  // namespace

EXPORT_MAP(Map_JP5_2)

}  // namespace campaign
