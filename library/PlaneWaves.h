#pragma once

#include <functional>
#include <vector>

#include "library/BasicMap.h"

namespace campaign {

/// The plane-wave cycle of one source. A wave patrols its waypoints and answers calls for support; the next one
/// comes a fixed number of rounds after its last unit is gone, until the source falls.
///
/// The map says when each registration is made, and when the first wave comes.
class PlaneWaves : public ScriptPart {
 public:
  struct Plan {
    SquadId squad;
    std::vector<SpawnTable> waves;  ///< One table, or several to draw from.
    TileList waypoints;
    int interval;  ///< Rounds from the fall of a wave to the next.
  };

  /// No wave spawns once the source's mission is accomplished.
  PlaneWaves(BasicMap& map, Plan plan, MissionId source);
  /// A wave spawns only if the map's own test says so.
  PlaneWaves(BasicMap& map, Plan plan, std::function<bool()> sourceStands);

  /// Registers `checkWaypoints`, `callPlanes` and `waveSquadDestroyed`, in this order.
  void setTriggers();
  /// Arms a wave for the computer's turn that many rounds from now.
  void arm(int rounds);
  /// Removes "waveSquadDestroyed", "spawnNewWave" and "callPlanes", in this order. A wave in the air patrols on.
  void stop();

  SCRIPT_CALLBACK(void, spawnNewWave);
  SCRIPT_CALLBACK(void, waveSquadDestroyed);
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation);
  SCRIPT_CALLBACK(void, callPlanes, DefendCall call);

 private:
  BasicMap& map;
  Plan plan;
  std::function<bool()> sourceStands;
};

}  // namespace campaign
