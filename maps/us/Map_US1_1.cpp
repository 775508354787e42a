/*
 * Runs a landing map on callbacks: onGameStart creates the goals, registers the triggers, gives
 * the enemy its orders and ends by scheduling the intro, which starts the first goal. Entering the
 * shore line meets that goal and opens the other two, the depot and the airfield. The airfield's
 * fall stops the plane waves, while the capture of the enemy headquarters wins and its destruction
 * loses. The constants above the class tie the parts together, since the same squad, unit and goal
 * ids serve the tables, the orders, the triggers and the scenes.
 */
#include "library/PlaneWaves.h"
#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

constexpr struct { MissionId reachTheShore{1}, captureDepot{2}, getAirfield{3}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.reachTheShore, Rank::primary, Text::T_CAMP_US1_1_PRIMARY1, 25},
    {missionIds.captureDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 75},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
};

constexpr struct {
  SquadId southernBeach{1}, northernBeach{2}, airfieldDefense{3}, depotDefense{5}, planeAttackWave{11};
} enemySquadIds;

constexpr auto southernBeachIds = unitIds(4, 5, 6, 11, 29);
constexpr auto northernBeachIds = unitIds(7, 8, 9, 12, 28);
constexpr auto airfieldDefenseIds = unitIds(10, 14, 21, 24);
constexpr auto depotDefenseIds = unitIds(15, 17, 18, 22, 23);

constexpr UnitId playerCarrierId{0};
constexpr UnitId enemyBaseId{1};
constexpr UnitId enemyAirfieldId{2};

// The id and the tile stand for the same building: guardBuilding takes both, and the scenes point
// the camera at the tile. Moving a building means changing its tile here as well.
constexpr Tile enemyBase{17, 5};
constexpr Tile enemyAirfield{17, 17};
constexpr Tile landingPositions[]{{4, 1}, {5, 2}, {4, 3}, {5, 4},   {6, 4},   {6, 5},   {7, 6},   {8, 6},
                                  {8, 7}, {9, 8}, {8, 9}, {10, 13}, {11, 13}, {12, 14}, {12, 15}, {13, 16}};

// Passed to the waves as their interval; addAiOrders arms them with one less, 3 - 1 = 2.
constexpr int planeWaveRespawnInterval = 3;
constexpr Tile waypointTable[]{{17, 4}, {8, 5}, {3, 17}, {16, 17}};
constexpr SpawnRow planeAttackWaveUnits[]{
    {AI_ID, Units::JP_PLANE_LIGHT, {16, 16}, enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, {16, 17}, enemySquadIds.planeAttackWave},
};

/// Land from a fixed carrier and capture the depot. The airfield sends planes until it falls.
class Map_US1_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // The waves are driven from three places: setTriggers registers their triggers, addAiOrders arms
  // them and airfieldUnderControl stops them. The one spawn table gives two light planes.
  PlaneWaves waves{*this,
                   {.squad = enemySquadIds.planeAttackWave,
                    .waves = {planeAttackWaveUnits},
                    .waypoints = waypointTable,
                    .interval = planeWaveRespawnInterval},
                   missionIds.getAirfield};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    planesInCarrier(playerCarrierId, Units::US_PLANE_LIGHT, 2);
    engine.gainGold(PLAYER_ID, 1000);
    // Called directly, because the trigger in setTriggers is for a resumed game and this one is
    // new.
    disableCarrier();
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(disableCarrier);
    engine.addOnTurnStartTrigger({PLAYER_ID}, zeroApCarrierForKestrel);
    addTileLine(landingPositions, Stop::yes, reachedShore);
    // In these filters the player is the attacker for an attack, the owner for a loss and the
    // captor for a capture. So the headquarters gives a hint when we shoot at it, a victory when
    // we take it and a defeat when it is destroyed while the enemy owns it.
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, startVictoryCutscene);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, missionFailed);  // at once, in either turn
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, airfieldUnderControl);
    waves.setTriggers();
  }

  void addAiOrders() override {
    orders.holdTile(enemySquadIds.northernBeach, {12, 13}, 3);
    orders.holdTile(enemySquadIds.southernBeach, {11, 6}, 4);
    orders.guardBuilding(enemySquadIds.airfieldDefense, enemyAirfieldId, enemyAirfield, 4);
    orders.guardBuilding(enemySquadIds.depotDefense, enemyBaseId, enemyBase, 3);
    waves.arm(planeWaveRespawnInterval - 1);
  }

  SCRIPT_CALLBACK(void, disableCarrier) {
    engine.disableComponent(playerCarrierId, ComponentType::ROTATION);
    engine.disableComponent(playerCarrierId, ComponentType::MOVEMENT);
  }

  SCRIPT_CALLBACK(void, zeroApCarrierForKestrel) { freeze(playerCarrierId); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR1, 5s);
    // Shown without a duration, so the text stays up during the wait and the camera move until
    // hideDialogue takes it away.
    engine.displaySubtitle(Text::T_CAMP_US1_1_INTRO_FLAVOR2);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx({9, 9}, 0.4, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR5, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR6, 5s);
    co_await engine.moveCameraEx({2, 17}, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.reachTheShore});
  }

  // ---- The landing

  SCRIPT_CALLBACK(Task, reachedShore, EnterTile entry) {
    if (entry.templateId == Units::US_PLANE_LIGHT) co_return;  // only the light plane is no landing
    co_await utils.setMissionStatus(missionIds.reachTheShore, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR1, 5s);
    co_await sayAndMark(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR2, enemyBase, 5s, 2s);
    // The airfield can fall before the landing, since its triggers are registered at the start.
    // The scene then leaves it out and just brings the camera to the landing tile.
    if (isAccomplished(missionIds.getAirfield)) {
      co_await engine.moveCameraEx(entry.tile, 0.7, 5s, Block::yes);
    } else {
      co_await utils.showAndMarkUnit(enemyAirfield, 5s, 1, Block::yes);
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_PRIMARY1_FLAVOR3, 5s);
      co_await utils.antiRush();
      co_await utils.hideMarkerAndMoveBack(entry.tile, 5s, 1, enemyAirfield, Block::yes);
    }
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    startIfNew(missionIds.captureDepot);
    // If the airfield fell first, its goal is no longer new and stays accomplished.
    startIfNew(missionIds.getAirfield);
    co_await engine.wait(2s);
    engine.removeTrigger(reachedShore);
    utils.enablePlayerInteraction();
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, airfieldUnderControl) {
    // Waits for a scene that is already playing, so that the praise does not run into it.
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    co_await utils.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 3s);  // input is free again by now
    utils.enablePlayerInteraction();
    waves.stop();
    engine.removeTrigger(airfieldUnderControl);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // Reached by capturing the headquarters. The goal is settled first, so that it is met when the
    // victory plays.
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    co_await playVictory(Subtitle{Text::T_CAMP_US1_1_VICTORY_FLAVOR, 3s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {southernBeachIds, northernBeachIds, airfieldDefenseIds, depotDefenseIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US1_1)

}  // namespace campaign
