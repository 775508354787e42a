#include "maps/multiplayer/MultiplayerMap.h"

namespace campaign {
namespace {

constexpr MultiplayerMap::Side bothSides[]{
    {.base = UnitId{3}, .carrier = UnitId{8}, .edgeTile = {0, 11}, .innerTile = {3, 11}},
    // This side's inner tile is four columns in, not three.
    {.base = UnitId{7}, .carrier = UnitId{10}, .edgeTile = {29, 11}, .innerTile = {25, 11}},
};

constexpr InteractionButton carrierMenus[]{InteractionButton::CARRIER_SEA};

/// West against east. The carriers sell no ships.
class PVP_1_5 final : public MultiplayerMap {
 public:
  explicit PVP_1_5(ScriptManager& engine) : MultiplayerMap{engine, bothSides, carrierMenus} {}
};

}  // namespace

EXPORT_MAP(PVP_1_5)

}  // namespace campaign
