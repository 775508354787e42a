#include "maps/test/AiTestMap.h"

namespace campaign {
namespace {

constexpr UnitId woundedGuardId{16};

/// Sends one squad to a tile and traces the computer's calculations. It never ends.
class AI_TEST final : public AiTestMap {
  using AiTestMap::AiTestMap;

  void onGameStart() override {
    AiTestMap::onGameStart();
    if (const auto guard = engine.getUnitById(woundedGuardId)) guard->setHealth(10);
  }

  void setTriggers() override { engine.addOnAiCalculationTrigger(aiCalcB); }

  void addAiOrders() override { orders.give({enemySquadIds.southernBeach, Tile{17, 22}, 1, AiOrder::MOVE}); }

  SCRIPT_CALLBACK(void, aiCalcB, AiCalculation calculation) { printCalculation(calculation); }
};

}  // namespace

EXPORT_MAP(AI_TEST)

}  // namespace campaign
