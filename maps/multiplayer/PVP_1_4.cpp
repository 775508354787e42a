#include "maps/multiplayer/MultiplayerMap.h"

namespace campaign {
namespace {

constexpr MultiplayerMap::Side bothSides[]{
    {.base = UnitId{0}, .carrier = UnitId{39}, .edgeTile = {0, 4}, .innerTile = {3, 4}},    // US
    {.base = UnitId{1}, .carrier = UnitId{22}, .edgeTile = {33, 4}, .innerTile = {30, 4}},  // JP
};

constexpr InteractionButton carrierMenus[]{InteractionButton::CARRIER_SEA};

/// West against east. The carriers sell no ships.
class PVP_1_4 final : public MultiplayerMap {
 public:
  explicit PVP_1_4(ScriptManager& engine) : MultiplayerMap{engine, bothSides, carrierMenus} {}
};

}  // namespace

EXPORT_MAP(PVP_1_4)

}  // namespace campaign
