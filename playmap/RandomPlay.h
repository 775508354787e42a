// Plays a map at random, to find what its plays do not.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "headless/HeadlessEngine.h"
#include "playmap/Scenario.h"

namespace campaign {

struct RandomOptions {
  /// Play the run again with a resume before each step that finds the script idle, and compare it with the plain one.
  bool resume = false;
  /// Cut the run down to the steps that matter.
  bool shorten = true;
  Numbering numbering = Numbering::usual;
  EventOrder order = EventOrder::usual;
  /// With `resume`: saves that lack these keys and every registration of these callbacks, as a version of the map
  /// before them wrote (see `PlayOptions`). The resumed run is then held to the plain one's outcome and missions
  /// alone, without `expect sound`.
  std::vector<std::string> keysLeftOut;
  std::vector<std::string> callbacksLeftOut;
};

/// Plays one seed on the scenario's placed units. If the script fails or `expect sound` does not hold, gives the map,
/// the seed, the problem and the steps that are needed to bring it about, as a play for the scenario's file.
std::optional<std::string> playAtRandom(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts,
                                        int seed, RandomOptions options = {});

}  // namespace campaign
