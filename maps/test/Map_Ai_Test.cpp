#include "maps/test/AiTestMap.h"

namespace campaign {
namespace {

/// Gives one move order and registers no trigger. It never ends.
class Map_Ai_Test final : public AiTestMap {
  using AiTestMap::AiTestMap;

  // Squad 0 is none of `enemySquadIds`.
  void addAiOrders() override { orders.give({SquadId{0}, Tile{3, 13}, 1, AiOrder::MOVE}); }
};

}  // namespace

EXPORT_MAP(Map_Ai_Test)

}  // namespace campaign
