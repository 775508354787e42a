// Plays a map at random, to find what its plays do not.
#pragma once

#include <optional>
#include <string>

#include "headless/HeadlessEngine.h"
#include "playmap/Scenario.h"

namespace campaign {

/// Plays one seed on the scenario's placed units. If the script fails or `expect sound` does not hold, gives the map,
/// the seed, the problem and the steps that are needed to bring it about, as a play for the scenario's file.
std::optional<std::string> playAtRandom(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts,
                                        int seed);

}  // namespace campaign
