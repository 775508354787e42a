/*
 * Runs one campaign map whose victory needs two primary goals: the enemy airfield destroyed and
 * the depot captured. The tables of ids, tiles, orders and spawns feed `onGameStart`, which
 * creates the missions, registers the triggers and schedules the intro; from then on the triggers
 * drive everything. Handlers set a mission's status and, for a primary goal, call
 * `checkForVictory`. Handlers that run once remove their own trigger, and some remove a rival's
 * too, so the registered triggers also record which outcomes are still open.
 */
#include "library/mission_framework.h"
#include "library/text/JP5.h"

namespace campaign {
namespace {

constexpr struct { MissionId destroyAirfield{1}, capDeopt{2}, destroyWithKami{3}, capCrate{4}; } missionIds;

// Only the two primary rows are tested by `checkForVictory`; the secondary ones can stay open or
// fail without holding up the victory.
constexpr MissionRow missions[]{
    {missionIds.destroyAirfield, Rank::primary, Text::T_MISSION_DESTROY_AIRFIELD, 125},
    {missionIds.capDeopt, Rank::primary, Text::T_MISSION_CAP_DEPOT, 125},
    {missionIds.destroyWithKami, Rank::secondary, Text::T_CAMP_JP5_3_SECONDARY1, 50},
    {missionIds.capCrate, Rank::secondary, Text::T_CAMP_JP5_3_SECONDARY2, 50},
};

// `reinforcements` has no row in `startOrders`, because its units don't exist until
// `spawnEnemyReinforcements` creates them and gives them their order.
constexpr struct {
  SquadId airfield{1}, airfieldTower{2}, leftBeachNorth{3}, leftBeachSouth{4}, leftBeachSouthMg{5}, crate{6};
  SquadId southVillage{7}, beachIsland{8}, beachIslandMg{9}, depot{10}, rightStreet{11}, rightStreetMg{12};
  SquadId deepForestEast{13}, deepForestWest{14}, reinforcements{15};
} enemySquadIds;

constexpr UnitId airfieldId{1};
constexpr UnitId depotId{2};
constexpr UnitId crateId{3};

constexpr Tile airfieldTile{5, 26};
constexpr Tile depotTile{25, 3};
constexpr Tile crateTile{11, 8};
constexpr Tile playerStart{20, 28};

// The crate and depot squads have two rows each, one naming the unit to defend and one its tile.
// The other squads defend a tile alone.
constexpr OrderRow startOrders[]{
    {enemySquadIds.airfield, airfieldTile, 3, AiOrder::DEFEND},
    {enemySquadIds.crate, crateId, 3, AiOrder::DEFEND},
    {enemySquadIds.crate, crateTile, 3, AiOrder::DEFEND},
    {enemySquadIds.depot, depotId, 3, AiOrder::DEFEND},
    {enemySquadIds.depot, depotTile, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldTower, Tile{5, 24}, 4, AiOrder::DEFEND},
    {enemySquadIds.leftBeachNorth, Tile{5, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.leftBeachSouth, Tile{6, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.leftBeachSouthMg, Tile{5, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.southVillage, Tile{14, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.beachIsland, Tile{17, 9}, 3, AiOrder::DEFEND},
    {enemySquadIds.beachIslandMg, Tile{17, 10}, 3, AiOrder::DEFEND},
    {enemySquadIds.rightStreet, Tile{24, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.rightStreetMg, Tile{24, 15}, 3, AiOrder::DEFEND},
    {enemySquadIds.deepForestEast, Tile{24, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.deepForestWest, Tile{20, 16}, 3, AiOrder::DEFEND},
};

// Also the tile of the medium tank below, in the middle of the arriving group. The cutscene
// reveals this tile, so move it along with the spawn rows.
constexpr Tile reinforcementsArrival{6, 30};
constexpr ShortSpawnRow enemyReinforcements[]{
    {Units::US_INFANTRY_MG, {5, 30}}, {Units::US_TANK_MEDIUM, {6, 30}}, {Units::US_INFANTRY_MG, {7, 30}},
    {Units::US_TANK_LIGHT, {6, 31}},  {Units::US_INFANTRY_AT, {7, 31}},
};

constexpr int enemiesToDestroyWithKami = 7;
constexpr Counter kamiCounter{missionIds.destroyWithKami, enemiesToDestroyWithKami,
                              Text::T_CAMP_JP5_3_SECONDARY1_COUNTER};

/// Destroy the airfield and capture the depot with amphibious tanks. An airfield left standing is reinforced.
class Map_JP5_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    // Rules out capture, leaving destruction as the way to complete the airfield mission.
    // `loadValues` repeats this call when a saved game resumes, so a change here must be made
    // there as well.
    setCapturable(airfieldId, false);
    engine.gainGold(PLAYER_ID, 1000);
    scheduleIntro();
  }

  // The building and crate triggers filter by owner and unit type, not by the ids above. A second
  // US headquarters, airfield or crate placed on this map would set off the same handlers.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    // Once the depot is destroyed in enemy hands it can't be captured any more, so the game is
    // lost. `onDepotCaptured` takes this trigger away.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onCrateCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, onCrateDestroyed);
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, startSecondaryIntroCutscene);
    // Registered for either owner, since the handler must also see fights in which the amphibious
    // tank is the one attacked.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_TANK_AMPHIBIOUS}, onKamiAttacked);
    engine.addOnTurnEndTrigger({.player = AI_ID, .round = 15}, spawnEnemyReinforcements);
  }

  /// A unit lost aboard a holder or in a cleared nest ends the player's game as a destroyed one does.
  std::vector<LossTrigger> lossTriggers() override { return {{{PLAYER_ID}, checkForEnd}}; }

  OVERRIDE_CALLBACK(void, loadValues) { setCapturable(airfieldId, false); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_3_INTRO_FLAVOR1, 7s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_3_INTRO_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_3_INTRO_FLAVOR3, 5s);
    co_await sayAndMark(Text::T_CAMP_JP5_3_INTRO_FLAVOR4, airfieldTile, 7s, 3s);
    co_await sayWhileMoving(Text::T_CAMP_JP5_3_INTRO_FLAVOR5, playerStart, 8s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // Just two of the four missions start here. The depot and the crate are announced by
    // `startSecondaryIntroCutscene`, when the player first selects a unit.
    startTheMission({missionIds.destroyAirfield, missionIds.destroyWithKami});
  }

  SCRIPT_CALLBACK(Task, startSecondaryIntroCutscene) {
    // Goes before the first `co_await`: while the scene is suspended, another selection would
    // otherwise start it a second time.
    engine.removeTrigger(startSecondaryIntroCutscene);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_3_INTRO_FLAVOR6, 5s);
    co_await sayAndMark(Text::T_CAMP_JP5_3_INTRO_FLAVOR7, crateTile, 6s, 2s);
    co_await sayAndMark(Text::T_CAMP_JP5_3_INTRO_FLAVOR8, depotTile, 6s, 2s);
    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, playerStart, 6s);  // wherever the selected unit stands
    co_await utils.endCutscene();
    co_await announceMissions(missionIds.capDeopt, missionIds.capCrate);
  }

  // ---- The depot, the airfield and the crate

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    engine.removeTrigger(onDepotCaptured);
    engine.removeTrigger(transitionToFail);  // taken back by the enemy and then destroyed, it was still captured
    co_await utils.setMissionStatus(missionIds.capDeopt, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // Destroying the airfield before the enemy's turn ends in round 15 also cancels the enemy's
  // reinforcements. The status is set before the victory check, which reads it; as the depot's
  // handler does the same, the two goals can be completed in either order.
  SCRIPT_CALLBACK(Task, onAirfieldDestroyed) {
    engine.removeTrigger(onAirfieldDestroyed);
    engine.removeTrigger(spawnEnemyReinforcements);
    co_await utils.setMissionStatus(missionIds.destroyAirfield, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onCrateCaptured) { co_await decideCrateMission(MissionStatus::ACCOMPLISHED); }
  SCRIPT_CALLBACK(Task, onCrateDestroyed) { co_await decideCrateMission(MissionStatus::FAILED); }

  /// The first of capture and destruction decides: a crate taken back by the enemy and destroyed stays captured.
  Task decideCrateMission(MissionStatus status) {
    // Both triggers go, whichever of them fired, so the later event can't overwrite the status set
    // here.
    engine.removeTrigger(onCrateCaptured);
    engine.removeTrigger(onCrateDestroyed);
    co_await utils.setMissionStatus(missionIds.capCrate, status);
  }

  // ---- The amphibious tanks

  /// Only the tank's opponent counts, not the further victims of an area attack.
  SCRIPT_CALLBACK(void, onKamiAttacked, HasAttacked attack) {
    // Picks the other side of the fight. If the tank fired, that is the defender, which may be
    // absent; if the tank was fired at, it is the attacker. An enemy that attacks the tank and
    // ends at 0 health therefore counts, while one that destroys the tank and survives with 4
    // health doesn't.
    const bool kamiFired = attack.attacker.getTemplateId() == Units::JP_TANK_AMPHIBIOUS;
    const std::optional<Unit> opponent = kamiFired ? attack.defender : attack.attacker;
    if (opponent && opponent->getHealth() <= 0) count(kamiCounter, prepareKamiProgress);
  }

  PREPARE_CALLBACK(prepareKamiProgress, showKamiProgress);

  SCRIPT_CALLBACK(Task, showKamiProgress) { co_await showOrAccomplish(kamiCounter, onKamiAttacked); }

  // ---- The enemy's reinforcements

  SCRIPT_CALLBACK(void, spawnEnemyReinforcements) {
    engine.removeTrigger(spawnEnemyReinforcements);
    spawnAll(AI_ID, enemySquadIds.reinforcements, enemyReinforcements);
    // Needs the squad to exist, so it follows the spawn.
    orders.holdBuilding(enemySquadIds.reinforcements, airfieldId, airfieldTile, 3);
    // This handler runs at the end of the enemy's turn, so the scene is handed over to the player
    // through the prepare callback. The units are already on the map by then; the scene only shows
    // them.
    engine.runForPlayer(PLAYER_ID, prepareReinforcementsCutscene);
  }

  PREPARE_CALLBACK(prepareReinforcementsCutscene, startReinforcementsCutscene);

  SCRIPT_CALLBACK(Task, startReinforcementsCutscene) {
    co_await utils.startCutscene();
    // Must be read before `revealArea` moves the camera, or the scene would return to the arrival
    // tile instead of the player's view.
    const Tile returnTile = cameraTile();
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS_ENEMY);
    co_await utils.revealArea(reinforcementsArrival, 6s, 1, Block::yes);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    co_await utils.hideMarkerAndMoveBack(returnTile, 6s, 1, reinforcementsArrival, Block::yes);
    co_await utils.antiRush();
    co_await utils.endCutscene();
  }

  // ---- Victory

  Task checkForVictory() {
    // Called after each primary goal; the first call finds the other goal still open and does
    // nothing.
    if (allAccomplished({missionIds.destroyAirfield, missionIds.capDeopt})) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP5_3_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP5_3_VICTORY_FLAVOR2, 5s});
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  // Warns a player who fires on the headquarters, because destroying it before its capture loses
  // the game.
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);
};

}  // namespace

EXPORT_MAP(Map_JP5_3)

}  // namespace campaign
