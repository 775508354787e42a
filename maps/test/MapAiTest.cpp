#include "maps/test/AiTestMap.h"

namespace campaign {
namespace {

constexpr UnitId enemyDepotId{1};

constexpr Tile enemyAirfield{17, 17};
constexpr Tile landingPositions[]{{4, 1}, {5, 2}, {4, 3},   {5, 4},   {6, 4},   {6, 5},   {8, 6},   {8, 7},
                                  {9, 8}, {8, 9}, {10, 12}, {10, 13}, {11, 13}, {12, 14}, {12, 15}, {13, 16}};

constexpr int planeWaveRespawnInterval = 4;

/// Land and capture the depot, while the computer's calculations and calls are traced on the console.
class MapAiTest final : public AiTestMap {
  using AiTestMap::AiTestMap;

  // The waves are only kept count of: none ever spawns.
  SavedVariable<int> spawnPlaneWaves{*this, "spawnPlaneWaves", 1};
  SavedVariable<int> planeWaveUnitsAlive{*this, "planeWaveUnitsAlive", 0};
  SavedVariable<int> numberOfPlaneWavesSpawned{*this, "numberOfPlaneWavesSpawned", 0};
  SavedVariable<int> lastPlaneWaveSpawnedInRound{*this, "lastPlaneWaveSpawnedInRound", -1};
  // From the first landing until the landing scene removes its trigger: a second landing meanwhile plays nothing.
  // The scene runs through before the game is idle again, so no save falls inside it.
  bool landed = false;

  // ---- Start

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    addTileLine(landingPositions, Stop::yes, reachedShore);
    engine.addOnAiCalculationTrigger(aiCalcB);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, startVictoryCutscene);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, protectBuildingOrUnit);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, missionFailed);  // at once, in either turn
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, airfieldUnderControl);
    engine.addOnOrderDefendRetreatTrigger(squadRetreat);
    engine.addOnOrderDefendSupportTrigger(squadSupport);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_PLANE_LIGHT}, onPlaneDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
  }

  void addAiOrders() override { orders.give({enemySquadIds.depotDefense, enemyDepotId, 4, AiOrder::DEFEND}); }

  /// The carrier keeps its action points and the plane count its value, whenever the game was saved.
  OVERRIDE_CALLBACK(void, loadValues) { loadSavedVariables(); }

  // ---- The landing

  SCRIPT_CALLBACK(Task, reachedShore, EnterTile entry) {
    if (entry.templateId == Units::US_PLANE_LIGHT) co_return;  // only the light plane is no landing
    if (landed) co_return;
    landed = true;
    engine.setMissionStatus(missionIds.reachTheShore, MissionStatus::ACCOMPLISHED);
    co_await utils.antiRush();

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR2, 5s);
    co_await utils.antiRush();
    co_await utils.showAndMarkUnit(enemyAirfield, 3s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR3, 5s);
    co_await utils.antiRush();
    co_await utils.hideMarkerAndMoveBack(entry.tile, 2s, 1, enemyAirfield, Block::yes);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    co_await utils.antiRush();
    startIfNew(missionIds.captureDepot);
    startIfNew(missionIds.destroyOrCapAirfield);
    engine.changeSquadState(AI_ID, enemySquadIds.southernBeach, AiState::ATTACK_AGGRESSIVE);
    engine.changeSquadState(AI_ID, enemySquadIds.northernBeach, AiState::ATTACK_AGGRESSIVE);
    engine.changeSquadState(AI_ID, enemySquadIds.attackAfterLand, AiState::ATTACK_AGGRESSIVE);
    engine.removeTrigger(reachedShore);
    utils.enablePlayerInteraction();
  }

  // ---- The airfield and its planes

  void triggerAerialAttacks() override {
    spawnPlaneWaves = 1;
    lastPlaneWaveSpawnedInRound = engine.getCurrentRound() - (planeWaveRespawnInterval - 1);
    numberOfPlaneWavesSpawned += 1;
  }

  SCRIPT_CALLBACK(void, onPlaneDestroyed) { planeWaveUnitsAlive -= 1; }  // may fall below 0

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {}  // no wave comes

  SCRIPT_CALLBACK(Task, airfieldUnderControl) {
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.destroyOrCapAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 2s);
    utils.enablePlayerInteraction();
    spawnPlaneWaves = 0;
    engine.removeTrigger(airfieldUnderControl);
    engine.removeTrigger(onEnemyTurnStart);
    engine.removeTrigger(onPlaneDestroyed);
  }

  // ---- Traces

  SCRIPT_CALLBACK(void, aiCalcB, AiCalculation calculation) {
    printCalculation(calculation);
    if (calculation.allMainOrderData.empty()) return;
    engine.print(formatText("Order Id: %i", {calculation.allMainOrderData.front().getOrderId()}));
  }

  SCRIPT_CALLBACK(void, squadRetreat, DefendCall call) {
    engine.print(formatText("Squad Want To Retreat: %i", {call.squadId}));
  }

  SCRIPT_CALLBACK(void, squadSupport, DefendCall call) {
    engine.print(formatText("Squad Want Support: %i", {call.squadId}));
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    engine.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    co_await utils.antiRush();
    co_await playVictory(Subtitle{Text::T_CAMP_US1_1_VICTORY_FLAVOR, 3s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, &Utils::protectBuildingOrUnit);  // no template, so area attacks never warn

  /// An attack on the enemy's depot gets the warning for a building of the player's own, not the hint to stop.
  SCRIPT_CALLBACK(Task, protectBuildingOrUnit, HasAttacked attack) {
    if (attack.defender) co_await utils.protectBuildingOrUnit(*attack.defender);
  }
};

}  // namespace

EXPORT_MAP(MapAiTest)

}  // namespace campaign
