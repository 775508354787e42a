#include "maps/multiplayer/MultiplayerMap.h"

namespace campaign {
namespace {

constexpr MultiplayerMap::Side bothSides[]{
    {.base = UnitId{5}, .carrier = UnitId{0}, .edgeTile = {5, 39}, .innerTile = {7, 35}},  // US
    {.base = UnitId{4}, .carrier = UnitId{1}, .edgeTile = {24, 0}, .innerTile = {22, 4}},  // JP
};

constexpr InteractionButton carrierMenus[]{InteractionButton::CARRIER_SEA, InteractionButton::CARRIER_LAND};

/// South against north. The carriers sell planes only.
class PVP_1_3 final : public MultiplayerMap {
 public:
  explicit PVP_1_3(ScriptManager& engine) : MultiplayerMap{engine, bothSides, carrierMenus} {}
};

}  // namespace

EXPORT_MAP(PVP_1_3)

}  // namespace campaign
