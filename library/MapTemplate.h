// The smallest whole campaign map, to copy when starting a new one. No game loads it.
#pragma once

#include "library/mission_framework.h"

namespace campaign {

namespace Text {
// A map declares its own keys in library/text/<campaign>.h, and gives each a line in texts/<campaign>.txt.
TEXT_KEY(T_CAMP_TEMPLATE_SECONDARY2);
TEXT_KEY(T_CAMP_TEMPLATE_SECONDARY2_COUNTER);
}  // namespace Text

/// Capture the enemy depot, keep the carrier afloat and the officer alive, and destroy three tanks on the way.
class MapTemplate : public CampaignMap {
 public:
  using CampaignMap::CampaignMap;

  void onGameStart() override { startGame(missions, 1500); }

 protected:
  static constexpr struct {
    MissionId captureDepot, getAirfield, destroyTanks;
  } missionIds{MissionId{1}, MissionId{2}, MissionId{3}};

  static constexpr MissionRow missions[]{
      {missionIds.captureDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 125},
      {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
      {missionIds.destroyTanks, Rank::secondary, Text::T_CAMP_TEMPLATE_SECONDARY2, 50},
  };

  /// The placed unit whose loss, however it goes, loses the map.
  static constexpr UnitId officerId{20};
  static constexpr Counter tankCounter{missionIds.destroyTanks, 3, Text::T_CAMP_TEMPLATE_SECONDARY2_COUNTER};

  /// The tanks counted so far, so that a tank counts once whichever way it goes.
  SavedUnitMarks countedTanks{*this, "countedTank"};

  // ---- Start

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    // The officer is lost if destroyed, captured, or aboard a holder that is destroyed: `lossTriggers` hears of that.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, ANY, officerId}, transitionToFail);
    engine.addOnUnitCapturedTrigger({AI_ID, ANY, officerId}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_TANK_LIGHT}, onTankLost);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_TANK_LIGHT}, onTankLost);
  }

  // Units lost with their holder raise no unit-destroyed. The same callbacks serve both.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID, ANY, officerId}, transitionToFail}, {{AI_ID, Units::JP_TANK_LIGHT}, onTankLost}};
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    resetCounter(tankCounter);
    startTheMission({missionIds.captureDepot, missionIds.destroyTanks});
  }

  // ---- The map's own story goes here. The callback that meets the last goal calls `startVictoryCutscene`.

  // ---- The tanks: a counted goal

  SCRIPT_CALLBACK(void, onTankLost, std::variant<Unit, Captured> lost) {
    const Unit tank = std::holds_alternative<Unit>(lost) ? std::get<Unit>(lost) : std::get<Captured>(lost).captured;
    if (countedTanks.markFirstTime(tank.getId())) count(tankCounter, prepareTankProgress);
  }

  PREPARE_CALLBACK(prepareTankProgress, showTankProgress);

  // Looks at the progress again after the popup, which a tank lost meanwhile does not get.
  SCRIPT_CALLBACK(Task, showTankProgress) { co_await showOrAccomplish(tankCounter, onTankLost); }

  // ---- Victory

  // The popup of the last tank may still wait in the queue behind the victory.
  void settleQueuedGoals() override { accomplishIfDue(tankCounter); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HEADQUARTER);
};

}  // namespace campaign
