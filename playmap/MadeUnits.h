// Plays that hold only where the game numbers the units that it makes as the headless engine usually does, or sends an
// attack's events in its usual order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "headless/HeadlessEngine.h"
#include "playmap/Playthrough.h"
#include "playmap/Scenario.h"

namespace campaign {

/// Whether the step names by id a unit that no `unit` line places: one that the map or a player makes.
[[nodiscard]] bool namesMadeUnit(const Scenario& scenario, const Step& step);

/// The first step of a play that holds only under the usual numbering, or the usual order.
struct MadeUnitNamed {
  std::size_t step = 0;  ///< Its index in the play.
  int line = 0;
  std::string reason;
  std::string_view option = "--other-numbering";  ///< Under which the play stops there.
};

/// The first step that names a unit made during the game by the id that the usual numbering gives it, or expects a
/// saved value or an engine call to hold such an id; nothing if there is none. The second is found by playing the
/// play in the usual numbering.
[[nodiscard]] std::optional<MadeUnitNamed> madeUnitNamed(const Scenario& scenario, const Play& play,
                                                         const ScriptLoader& loader, const TextStore& texts);

/// The first step that holds where the game numbers or orders as `options` say, if it falls short of the whole
/// play: the one found by `madeUnitNamed`, or the first `only in the usual order`.
[[nodiscard]] std::optional<MadeUnitNamed> stopUnder(const PlayOptions& options, const Scenario& scenario,
                                                     const Play& play, const ScriptLoader& loader,
                                                     const TextStore& texts);

/// The play without that step and those after it. Under another numbering, the steps before it hold as they do in the
/// usual one.
[[nodiscard]] Play playedUpTo(const Play& play, const MadeUnitNamed& stop);

}  // namespace campaign
