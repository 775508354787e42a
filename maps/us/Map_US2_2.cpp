/*
 * Runs a landing mission in two stages, parted by the sinking of one battleship. Until then the
 * harbor cannot be attacked and the carrier lacks its land units; `battleshipDestroyed` lifts both
 * limits and opens the goals for depot and airfield. Meanwhile four camouflaged squads wait for an
 * alarm, two fighters are replaced while the airfield holds, and one callback sorts enemy losses
 * into ships and tanks. Capturing the headquarters wins, while its destruction or the loss of the
 * carrier fails the mission. The fighter flags are saved with the game, and `loadValues` puts the
 * first stage's limits back on resume.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId destroyBs{1}, capDepot{2}, getHarbor{3}, destroyShips{4}, destroyTanks{5}, getAirfield{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyBs, Rank::primary, Text::T_CAMP_US2_2_PRIMARY1, 75},
    {missionIds.capDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100},
    {missionIds.getHarbor, Rank::secondary, Text::T_MISSION_CAP_DESTROY_HARBOR, 50},
    {missionIds.destroyShips, Rank::secondary, Text::T_CAMP_US2_2_SECONDARY2, 50},
    {missionIds.destroyTanks, Rank::secondary, Text::T_CAMP_US2_2_SECONDARY3, 50},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
};

// An order goes to a whole squad, so a bunker, nest or gun that holds a tile of its own needs its
// own squad here.
constexpr struct {
  SquadId fleet{1}, harbor{2}, airfield{3}, forest{4}, depot{5}, northernBeach{6}, street{7}, mines{10};
  SquadId acFighter{11}, hFighter{12};
  SquadId streetBunker1{13}, streetBunker2{14}, forestBunker{15}, airfieldMg{16}, streetMg{17};
  SquadId artillery1{18}, artillery2{19}, artillery3{20}, artillery4{21};
} enemySquadIds;

// `onEnemyDestroyed` recognises the battleship by `front()`. Another ship in that place would open
// the second stage instead.
constexpr auto fleetIds = unitIds(19, 20, 21, 22, 23);  // the battleship first
constexpr auto harborIds = unitIds(7, 8, 44, 45, 46, 47, 48);
constexpr auto forestIds = unitIds(16, 35, 36, 37, 38);
constexpr auto northernBeachIds = unitIds(24, 26, 27, 28);
constexpr auto streetIds = unitIds(49, 50);

constexpr UnitId playerAc{0};
constexpr UnitId harborId{5};
constexpr UnitId airfieldId{6};
constexpr UnitId depotId{14};

constexpr Tile battleshipTile{12, 13};
constexpr Tile harborTile{15, 8};
constexpr Tile airfieldTile{23, 10};
constexpr Tile depotTile{21, 23};

constexpr int tanksToDestroy = 5;
// Five ids less the battleship make a target of 4. The battleship has its own goal and does not
// raise this counter.
constexpr Counter shipCounter{missionIds.destroyShips, lengthOf(fleetIds) - 1, Text::T_CAMP_US2_2_SECONDARY2_COUNTER};
constexpr Counter tankCounter{missionIds.destroyTanks, tanksToDestroy, Text::T_CAMP_US2_2_SECONDARY3_COUNTER};

constexpr int acFighterRespawnInterval = 6;
constexpr int hFighterRespawnInterval = 7;
// `planeSpawn` tries these in order: with a unit on {23, 11} the fighter starts from {24, 10}.
constexpr Tile airfieldTiles[]{{23, 11}, {24, 10}, {24, 9}};
constexpr Tile acFighterWaypointTable[]{{15, 8}, {16, 17}, {21, 23}, {22, 11}};
constexpr Tile hFighterWaypointTable[]{{21, 21}, {10, 19}, {9, 7}, {19, 15}, {24, 12}};
// `planeSpawn` finds the tile.
constexpr SpawnRow acFighter{AI_ID, Units::JP_PLANE_LIGHT, NO_TILE, enemySquadIds.acFighter};
constexpr SpawnRow hFighter{AI_ID, Units::JP_PLANE_HEAVY, NO_TILE, enemySquadIds.hFighter};
// The trigger names of a fighter's return. Its first flight is registered under the spawner's own name.

/// Sink the battleship that shields the harbor, then land and capture the depot.
class Map_US2_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;
  // The fighters' spawners, by the names of the old script.
  TriggerLabel acFighterReturn{*this, "spawnAcFighter"};
  TriggerLabel hFighterReturn{*this, "spawnHFighter"};

  // While true, the fighter is replaced after a loss. Being saved, the flag keeps a game resumed
  // after the airfield's fall from bringing the fighter back.
  SavedVariable<bool> spawnAcFighter{*this, "spawnAcFighter", true};
  SavedVariable<bool> spawnHFighter{*this, "spawnHFighter", true};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    // The four squads camouflaged here have no orders in `addAiOrders`. They get them from
    // `passiveToAggressive` once the alarm is raised.
    utils.camouflageSquad(harborIds);
    utils.camouflageSquad(forestIds);
    utils.camouflageSquad(northernBeachIds);
    utils.camouflageSquad(streetIds);
    engine.gainGold(PLAYER_ID, 500);
    setReinforcementPoints(playerAc);
    utils.removeLandUnitsFromBase(playerAc);
    // Closes the harbor for the first stage. `battleshipDestroyed` lifts this together with the
    // removal of the carrier's land units.
    setAttackable(harborId, false);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    // Victory comes from capturing the headquarters, which its destruction makes impossible, so
    // that fails the mission. `stopAttackingHint` answers the player's attacks on it.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, startVictoryCutscene);  // battleship or no
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onHarborControlled);
    // The last argument registers the capture under the name `onHarborControlled`, so that one
    // removal ends both the capture and the destruction trigger.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborCaptured, onHarborControlled);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onAirfieldControlled);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onAirfieldControlled);
    engine.addOnUnitSightedTrigger({PLAYER_ID}, Announce::no, onBeingSeen);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, enemyGotAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_TANK_LIGHT}, onTankHasAttacked);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_TANK_MEDIUM}, onTankHasAttacked);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, prepareSecondaryIntroCutscene);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnOrderDefendSupportTrigger(callPlanes);
    // Registered for any squad; `waveSquadDestroyed` picks out the two fighters by itself.
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
  }

  // A tank that dies aboard a holder is lost as well, and counts as destroyed.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyDestroyed}}; }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // With the battleship sunk both limits have been lifted and must not return. Before that, each
    // resume applies them anew.
    if (isAccomplished(missionIds.destroyBs)) return;
    setAttackable(harborId, false);
    utils.removeLandUnitsFromBase(playerAc);
  }

  void addAiOrders() override {
    orders.strike(enemySquadIds.fleet, playerAc, 6, {FLAG_IS_IMPORTANT, FLAG_SEARCH_AREA_AFTER_ATTACK});
    orders.holdTile(enemySquadIds.fleet, {10, 12}, 6);
    orders.guardBuilding(enemySquadIds.airfield, airfieldId, airfieldTile, 3);
    orders.guardBuilding(enemySquadIds.depot, depotId, depotTile, 2);
    orders.holdTile(enemySquadIds.artillery1, {16, 22}, 6);
    orders.holdTile(enemySquadIds.artillery2, {16, 17}, 6);
    orders.holdTile(enemySquadIds.artillery3, {16, 10}, 6);
    orders.holdTile(enemySquadIds.artillery4, {13, 3}, 6);
    orders.holdTile(enemySquadIds.forestBunker, {19, 18}, 3);
    orders.holdTile(enemySquadIds.streetBunker1, {19, 10}, 3);
    orders.holdTile(enemySquadIds.streetBunker2, {19, 7}, 3);
    orders.holdTile(enemySquadIds.streetMg, {17, 23}, 3);
    orders.holdTile(enemySquadIds.airfieldMg, {22, 7}, 3);
    // The first flights come sooner than the replacements: 6 - 1 = 5 for `acFighter` and 7 - 4 = 3
    // for `hFighter`. They are registered without a return label.
    armSpawner(spawnAcFighterUnit, acFighterRespawnInterval - 1);
    armSpawner(spawnHFighterUnit, hFighterRespawnInterval - 4);
  }

  /// The carrier and the captured harbor share their tiles.
  void setReinforcementPoints(UnitId base) { engine.setReinforcementPoints(base, {0, 12}, {3, 12}); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US2_2_INTRO_FLAVOR1);
    co_await engine.wait(3s);
    // The pan lasts 4 seconds and is not waited for. The fog therefore lifts 2 seconds into it,
    // and the second wait gives the camera time to arrive.
    co_await engine.moveCameraEx(battleshipTile, 0.4, 4s, Block::no);
    co_await engine.wait(2s);
    engine.revealFogOfWar(battleshipTile, 4, Reveal::yes);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    engine.showMarkerAt(battleshipTile);
    co_await sayAndPause(Text::T_CAMP_US2_2_INTRO_FLAVOR2, 5s);

    engine.displaySubtitle(Text::T_SUBTITLE_INTRO_END_1);
    // Radius 4 repeats that of the reveal above, so that the same area is covered again.
    co_await utils.hideMarkerAndMoveBack({2, 5}, 5s, 4, battleshipTile, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.destroyBs, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroyShips, MissionStatus::IN_PROGRESS);
    resetCounter(shipCounter);
    // The tank goal opens with a later scene, but tanks destroyed before it count already, so the
    // counter must be ready from the start.
    resetCounter(tankCounter);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, prepareSecondaryIntroCutscene) {
    engine.removeTrigger(prepareSecondaryIntroCutscene);
    // Queued because the first turn may begin while the intro still holds the stage.
    co_await queueScene(startSecondaryIntroCutscene);
  }

  SCRIPT_CALLBACK(Task, startSecondaryIntroCutscene) {
    co_await utils.startCutscene();
    co_await showBuilding(Text::T_CAMP_US2_2_SECONDARY1_FLAVOR1, harborTile, 4s, 2s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.getHarbor);
  }

  /// The camera stays at the building.
  Task showBuilding(TextKey text, Tile building, Seconds camMoveDuration, Seconds markDuration) {
    engine.displaySubtitle(text);
    co_await utils.showAndMarkUnit(building, camMoveDuration, 1, Block::yes);
    co_await engine.wait(markDuration);
    utils.hideAllMarkers();
    // Covers again the radius of 1 that `showAndMarkUnit` was given; the two numbers must agree.
    engine.revealFogOfWar(building, 1, Reveal::no);
    co_await utils.hideDialogue();
  }

  // ---- Waking the camouflaged squads

  SCRIPT_CALLBACK(void, onBeingSeen, Sighted sighting) {
    // American planes may scout without waking anyone. Any other player unit that is seen raises
    // the alarm.
    if (!isAmericanPlane(sighting.seenUnit.getTemplateId())) passiveToAggressive();
  }

  // Hits on the fleet or on mines leave the camouflaged squads passive, so the battle for the
  // battleship can be fought without rousing the shore.
  static bool raisesAlarm(Unit attacked) {
    return attacked.getSquadId() != enemySquadIds.fleet && attacked.getSquadId() != enemySquadIds.mines;
  }

  SCRIPT_CALLBACK(void, enemyGotAttacked, HasAttacked attack) {
    const AoeCheck check = Utils::checkForAoe(attack);
    // A single attack looks at its defender, which may be absent and then raises no alarm. An area
    // attack needs just one unit hit that does: a mine together with a bunker is enough, a mine
    // alone is not.
    const bool alarm = check.kind == AoeCheck::Kind::singleAttack ? attack.defender && raisesAlarm(*attack.defender)
                                                                  : std::ranges::any_of(check.unitsHit, raisesAlarm);
    if (alarm) passiveToAggressive();
  }

  // Wakes all four squads together, whichever was seen or hit. Removing both alarm triggers keeps
  // later sightings and attacks from giving the orders again.
  void passiveToAggressive() {
    orders.holdTile(enemySquadIds.forest, {21, 17}, 2);
    orders.holdTile(enemySquadIds.northernBeach, {18, 22}, 2);
    orders.holdTile(enemySquadIds.street, {19, 13}, 1);
    orders.holdBuilding(enemySquadIds.harbor, harborId, harborTile, 3);
    engine.removeTrigger(onBeingSeen);
    engine.removeTrigger(enemyGotAttacked);
  }

  // ---- Counting ships and tanks. Neither the counters nor the battleship's scene go through the queue.

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (unit.getSquadId() == enemySquadIds.fleet) {
      // Battleship and escort share a squad, so the id tells them apart. The battleship starts its
      // own scene instead of raising the ship counter.
      if (unit.getId() == fleetIds.front()) {
        engine.runForPlayer(PLAYER_ID, battleshipDestroyed);
      } else {
        count(shipCounter, showFleetMissionProgress);
      }
    }
    const bool isTank = unit.getTemplateId() == Units::JP_TANK_LIGHT || unit.getTemplateId() == Units::JP_TANK_MEDIUM;
    // The count ends with the goal: the fifth tank can accomplish it, and tanks lost after that
    // are ignored.
    if (!isAccomplished(missionIds.destroyTanks) && isTank) count(tankCounter, showTankMissionProgress);
  }

  SCRIPT_CALLBACK(Task, showFleetMissionProgress) { co_await accomplishOrShow(shipCounter); }

  SCRIPT_CALLBACK(Task, showTankMissionProgress) { co_await accomplishOrShow(tankCounter); }

  /// Unlike `showOrAccomplish`, looks at the progress once only.
  Task accomplishOrShow(Counter counter) {
    const int progress = engine.getMissionProgress(counter.mission);
    // Compares with "at least" because several losses in one attack may have carried the progress
    // past the target before this runs.
    if (progress >= counter.target) {
      co_await utils.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
    } else {
      co_await utils.showMissionProgress(progress, counter.text);
    }
  }

  SCRIPT_CALLBACK(void, onTankHasAttacked) {
    // Both tank types register this name, so the first fight with either ends both registrations
    // and the scene is started a single time.
    engine.removeTrigger(onTankHasAttacked);
    engine.runForPlayer(PLAYER_ID, prepareTankMissionCutscene);
  }

  PREPARE_CALLBACK(prepareTankMissionCutscene, startTankMissionCutscene);

  SCRIPT_CALLBACK(Task, startTankMissionCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_2_SECONDARY3_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_US2_2_SECONDARY3_FLAVOR2, 4s});
    // Enough tanks may have fallen before this scene runs. A goal already accomplished must not go
    // back to being in progress, hence the test for new.
    co_await startIfNewAndWait(missionIds.destroyTanks);
  }

  // ---- The battleship

  SCRIPT_CALLBACK(Task, battleshipDestroyed) {
    co_await utils.setMissionStatus(missionIds.destroyBs, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_2_PRIMARY1_FLAVOR1, 4s);
    co_await showBuilding(Text::T_CAMP_US2_2_PRIMARY1_FLAVOR2, airfieldTile, 5s, 3s);
    co_await engine.wait(1s);
    co_await showBuilding(Text::T_CAMP_US2_2_PRIMARY1_FLAVOR3, depotTile, 5s, 3s);
    co_await engine.wait(1s);
    // FLAVOR5 is for a player who has already sunk the four escort ships, FLAVOR4 for one who
    // still has some to hunt.
    engine.displaySubtitle(isAccomplished(missionIds.destroyShips) ? Text::T_CAMP_US2_2_PRIMARY1_FLAVOR5
                                                                   : Text::T_CAMP_US2_2_PRIMARY1_FLAVOR4);
    co_await moveCameraToUnit(playerAc, 5s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    startIfNew(missionIds.capDepot);
    // The airfield can be taken or destroyed while the battleship still floats. That result
    // stands, since just a new goal is started.
    startIfNew(missionIds.getAirfield);
    engine.gainGold(PLAYER_ID, 1250);
    setAttackable(harborId, true);
    utils.addLandUnitsToBase(playerAc);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, onHarborCaptured, Captured capture) {
    // Makes the captured harbor a second base for reinforcements. A destroyed harbor goes straight
    // to `onHarborControlled` and skips this.
    setReinforcementPoints(capture.captured.getId());
    co_await onHarborControlled();
  }

  SCRIPT_CALLBACK(Task, onHarborControlled) {
    // Ends both ways into this callback, so a harbor captured now and destroyed later does not win
    // the goal twice.
    engine.removeTrigger(onHarborControlled);
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.setMissionStatus(missionIds.getHarbor, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);  // input is free again by now
    utils.enablePlayerInteraction();
  }

  // ---- The airfield and its two fighters

  SCRIPT_CALLBACK(Task, onAirfieldControlled) {
    engine.removeTrigger(onAirfieldControlled);
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    utils.enablePlayerInteraction();
    // The flags cover what the removals below do not. A first flight still waiting is registered
    // under the spawner's own name; it will run, find its flag false and spawn nothing.
    spawnAcFighter = false;
    spawnHFighter = false;
    engine.removeTrigger(acFighterReturn);
    engine.removeTrigger(hFighterReturn);
    engine.removeTrigger(waveSquadDestroyed);
    // Fighters still in the air answer no more defend calls, but `checkWaypoints` stays and keeps
    // them on their routes.
    engine.removeTrigger(callPlanes);
  }

  SCRIPT_CALLBACK(void, spawnAcFighterUnit) {
    if (spawnAcFighter) planeSpawn(acFighter);
    engine.removeTrigger(acFighterReturn);
  }

  SCRIPT_CALLBACK(void, spawnHFighterUnit) {
    if (spawnHFighter) planeSpawn(hFighter);
    engine.removeTrigger(hFighterReturn);
  }

  /// With all three tiles taken nothing spawns, and so that fighter never comes again.
  void planeSpawn(SpawnRow fighter) {
    for (const Tile tile : airfieldTiles) {
      if (engine.getUnitAt(tile)) continue;
      // `fighter` is a copy, so the constant row keeps `NO_TILE` and the next flight searches for
      // a free tile afresh.
      fighter.tile = tile;
      utils.spawnUnitFromTable(fighter);
      return;
    }
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    // The interval runs from the loss of the squad, 6 for this fighter and 7 for the other. The
    // return label lets `onAirfieldControlled` cancel a replacement that is already armed.
    if (spawnAcFighter && squad == enemySquadIds.acFighter) {
      armSpawner(spawnAcFighterUnit, acFighterRespawnInterval, acFighterReturn);
    }
    if (spawnHFighter && squad == enemySquadIds.hFighter) {
      armSpawner(spawnHFighterUnit, hFighterRespawnInterval, hFighterReturn);
    }
  }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.acFighter) utils.checkWaypoints(calculation, acFighterWaypointTable);
    if (calculation.squadId == enemySquadIds.hFighter) utils.checkWaypoints(calculation, hFighterWaypointTable);
  }

  SCRIPT_CALLBACK(void, callPlanes, DefendCall call) {
    orders.redirect(enemySquadIds.hFighter, call);
    orders.redirect(enemySquadIds.acFighter, call);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // Marks the goal as won even if the battleship still floats and `battleshipDestroyed` has not
    // opened it yet.
    co_await utils.setMissionStatus(missionIds.capDepot, MissionStatus::ACCOMPLISHED);
    co_await playVictory(Subtitle{Text::T_SUBTITLE_PRAISE_1, 4s}, Subtitle{Text::T_CAMP_US2_2_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US2_2_VICTORY_FLAVOR2, 5s},
                         Subtitle{Text::T_CAMP_US2_2_VICTORY_FLAVOR3, 5s},
                         Subtitle{Text::T_CAMP_US2_2_VICTORY_FLAVOR4, 5s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // Names all five id lists declared at the top; a new list belongs here too.
    return {fleetIds, harborIds, forestIds, northernBeachIds, streetIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US2_2)

}  // namespace campaign
