// The smallest whole campaign map, to copy when starting a new one. No game loads it.
#pragma once

#include "library/mission_framework.h"

namespace campaign {

/// Capture the enemy depot and keep the carrier afloat.
class MapTemplate : public CampaignMap {
 public:
  using CampaignMap::CampaignMap;

  void onGameStart() override { startGame(missions, 1500); }

 protected:
  static constexpr struct { MissionId captureDepot, getAirfield; } missionIds{MissionId{1}, MissionId{2}};

  static constexpr MissionRow missions[]{
      {missionIds.captureDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 125},
      {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
  };

  // ---- Start

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.captureDepot});
  }

  // ---- The map's own story goes here. The callback that meets the last goal calls `startVictoryCutscene`.

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);
};

}  // namespace campaign
