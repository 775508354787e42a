// Random play for a map that guides the player.
#pragma once

#include <optional>
#include <string>

#include "playmap/Playthrough.h"

namespace campaign {

/// The text of a tap, press or cursor move among those on offer. It may yet be refused. Empty if there is none.
std::string randomGesture(Playthrough& play, Dice& dice);

/// Plays from the start, by touch or by controller, with nothing but such gestures: whatever their order and however
/// hasty, they have to win the map. If they do not, gives the problem and the run as a play.
std::optional<std::string> followGuidanceAtRandom(const Scenario& scenario, const ScriptLoader& loader,
                                                  const TextStore& texts, int seed, const PlayOptions& game = {});

}  // namespace campaign
