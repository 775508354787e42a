#include "maps/multiplayer/MultiplayerMap.h"

namespace campaign {
namespace {

/// The two goals alone: no reinforcement points, and every purchase menu as the game provides it.
class PVP_noSea final : public MultiplayerMap {
  using MultiplayerMap::MultiplayerMap;
};

}  // namespace

EXPORT_MAP(PVP_noSea)

}  // namespace campaign
