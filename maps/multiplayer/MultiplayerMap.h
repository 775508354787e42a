// The one script behind the multiplayer maps. Each map brings only its data.
#pragma once

#include <span>

#include "library/BasicMap.h"

namespace campaign {

/// Two human players with the same two goals. The game itself judges them and ends the match.
class MultiplayerMap : public BasicMap {
 public:
  /// A player's base and carrier. What either of them sells comes in at the same two tiles.
  struct Side {
    UnitId base;
    UnitId carrier;
    Tile edgeTile;
    Tile innerTile;
  };

  /// A map with the goals and nothing else.
  explicit MultiplayerMap(ScriptManager& engine) : BasicMap{engine} {}
  /// A map with carriers, and with a harbor that sells the ships in their place. The tables must outlive the script.
  MultiplayerMap(ScriptManager& engine, std::span<const Side> sides, std::span<const InteractionButton> lockedMenus)
      : BasicMap{engine}, sides{sides}, lockedMenus{lockedMenus} {}

  void onGameStart() override {
    engine.createMission(Mission.destroyUnits, Rank::primary, Text::T_MULTIPLAYER_GOAL_DESTROYALL);
    engine.createMission(Mission.destroyDepot, Rank::primary, Text::T_MULTIPLAYER_GOAL_DESTROYBASE);
    engine.setMissionStatus(Mission.destroyUnits, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(Mission.destroyDepot, MissionStatus::IN_PROGRESS);
    if (sides.empty()) return;

    disableCarrierShipBuy();
    for (const Side& side : sides) engine.setReinforcementPoints(side.base, side.edgeTile, side.innerTile);
    for (const Side& side : sides) engine.setReinforcementPoints(side.carrier, side.edgeTile, side.innerTile);
    engine.addOnGameResumeTrigger(disableCarrierShipBuy);
  }

 private:
  static constexpr struct { MissionId destroyUnits, destroyDepot; } Mission{MissionId{1}, MissionId{2}};

  SCRIPT_CALLBACK(void, disableCarrierShipBuy) {
    for (const InteractionButton menu : lockedMenus) utils.tutorialDisableButton(menu);
  }

  std::span<const Side> sides;
  std::span<const InteractionButton> lockedMenus;
};

}  // namespace campaign
