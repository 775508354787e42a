// A saved game as text: what a game keeps over a save, a line for each thing, so that a person can read two saves
// and compare them. docs/save-files.md describes the lines.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/Dispatcher.h"
#include "headless/World.h"

namespace campaign {

/// The version that this build writes and reads, on the first line of every save.
inline constexpr int saveFileVersion = 1;

/// What a save keeps, and nothing of the script: the units with all their state, missions, saved values, gold,
/// orders, the random state, the camera, registrations, requests, timed calls and actions under way, the clock and
/// the turn. The switches that a script sets on a unit are not kept; those that the map's data gives it are.
struct SavedGame {
  std::string map;  ///< The map that wrote it, or "" if nobody said.
  World world;
  Schedule schedule;
  /// The `continueAfterCutscene` calls that wait for cutscene mode to end, each with the run that asked for it.
  std::vector<std::pair<std::string, int>> afterCutscene;
};

/// Text that is no save of this version, or that contradicts itself.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string writeSaveFile(const SavedGame& game);
/// The same for a game's parts where they are.
[[nodiscard]] std::string writeSaveFile(std::string_view map, const World& world, const Schedule& schedule,
                                        const std::vector<std::pair<std::string, int>>& afterCutscene);
/// Throws `SaveFileError`, which names the line, for anything that `writeSaveFile` would not have written.
[[nodiscard]] SavedGame readSaveFile(std::string_view text);

}  // namespace campaign
