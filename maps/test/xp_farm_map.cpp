#include "library/BasicMap.h"

namespace campaign {
namespace {

constexpr struct { MissionId MAIN{1}; } Mission;

/// Pays one large experience reward and ends by itself, without a word.
class xp_farm_map final : public BasicMap {
  using BasicMap::BasicMap;

  void onGameStart() override {
    engine.createMission(Mission.MAIN, Rank::primary, Text::T_MISSION_VICTORY);
    engine.setMissionXp(Mission.MAIN, 100000);
    engine.setMissionStatus(Mission.MAIN, MissionStatus::IN_PROGRESS);
    engine.sleep(3s, start);
  }

  SCRIPT_CALLBACK(void, start) {
    engine.setMissionStatus(Mission.MAIN, MissionStatus::ACCOMPLISHED);
    engine.sleep(3s, endMission);
  }

  SCRIPT_CALLBACK(void, endMission) { engine.endGame(); }
};

}  // namespace

EXPORT_MAP(xp_farm_map)

}  // namespace campaign
