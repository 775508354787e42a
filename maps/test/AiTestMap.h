// What the three maps for trying out the computer player have in common.
#pragma once

#include <vector>

#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {

/// The data and the intro of an early form of the first US landing. Only the texts are that map's: the rewards, the
/// squads and the pauses differ.
class AiTestMap : public CampaignMap {
 public:
  using CampaignMap::CampaignMap;

 protected:
  static constexpr struct {
    MissionId reachTheShore, captureDepot, destroyOrCapAirfield;
  } missionIds{MissionId{1}, MissionId{2}, MissionId{3}};

  static constexpr MissionRow missions[]{
      {missionIds.reachTheShore, Rank::primary, Text::T_CAMP_US1_1_PRIMARY1, 50},
      {missionIds.captureDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100},
      {missionIds.destroyOrCapAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 75},
  };

  static constexpr struct {
    SquadId southernBeach, northernBeach, airfieldDefense, attackAfterLand, depotDefense, planeAttackWave;
  } enemySquadIds{SquadId{1}, SquadId{2}, SquadId{3}, SquadId{4}, SquadId{5}, SquadId{11}};

  static constexpr auto southernBeachIds = unitIds(4, 5, 6);
  static constexpr auto northernBeachIds = unitIds(7, 8, 9);
  static constexpr auto airfieldDefenseIds = unitIds(10, 13, 14, 21, 24);
  static constexpr auto attackAfterLandIds = unitIds(11, 12, 19, 20);
  static constexpr auto depotDefenseIds = unitIds(15, 16, 17, 18, 22, 23);

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    triggerAerialAttacks();
    engine.gainGold(PLAYER_ID, 1500);
    scheduleIntro();
    addAiOrders();  // after the timed call, unlike a campaign map
  }

  void setTriggers() override {}
  virtual void triggerAerialAttacks() {}

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_1_INTRO_FLAVOR1, 5s);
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
    co_await utils.antiRush();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.reachTheShore});
    testing();  // on these maps the aid is part of play
  }

  // ---- Traces

  /// A squad without an order in hand reports the order id -1.
  void printCalculation(const AiCalculation& calculation) {
    const OrderId mainOrderId = calculation.mainOrderData ? calculation.mainOrderData->getOrderId() : OrderId{-1};
    engine.print(formatText("aiCalcB SquadId: %i , mainOrderId: %i , mainOrdersSize: %i",
                            {calculation.squadId, mainOrderId, lengthOf(calculation.allMainOrderData)}));
  }

  // ---- Development aids

  OVERRIDE_CALLBACK(void, testing) {
    engine.spawnUnit(PLAYER_ID, Units::NOTSOMIGHTY_POKEY, {8, 1}, SquadId{4});  // the number of an enemy squad too
  }

  std::vector<UnitList> placedSquads() const override {
    return {southernBeachIds, northernBeachIds, airfieldDefenseIds, attackAfterLandIds, depotDefenseIds};
  }
};

}  // namespace campaign
