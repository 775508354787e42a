// A scenario file, read. docs/scenarios.md describes the language.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "headless/Board.h"

namespace campaign {

class Playthrough;

/// What a step does. It throws `Refused` if it cannot happen, and `std::runtime_error` if an expectation fails.
using Deed = std::function<void(Playthrough&)>;

enum class StepRole {
  action,  ///< Sets the script going; expectations look back to the last one.
  preparation,
  expectation,
  callExpectation,  ///< An expectation that reads the trace.
};

struct Step {
  std::string text;
  int line = 0;
  StepRole role{};
  std::optional<Seconds> after;  ///< Since the last action began. Without it the step waits until the script is idle.
  /// The step saves the game. With `after` it comes at the first moment from then on at which the game may be saved:
  /// before the timed calls due then, or else as soon as no callback is suspended.
  bool savesGame = false;
  Deed deed;
  /// The ids by which the step names units.
  std::vector<UnitId> unitsNamed;
  /// The whole numbers of an expectation about saved values or engine calls, any of which may be a unit's id.
  std::vector<int> numbersCompared;
};

/// A place in a play: the index of the step after it, and its line.
struct PlayMark {
  std::size_t step = 0;
  int line = 0;
};

struct Play {
  std::string name;
  std::vector<Step> steps;
  /// From here on the play holds only where an attack's events come in the usual order (`only in the usual order`).
  std::optional<PlayMark> usualOrderFrom;
};

struct Scenario {
  std::string fileName;
  std::string mapName;
  int mapLine = 0;
  std::vector<PlacedUnit> units;
  std::optional<UnitId> firstNewId;
  std::vector<MissionId> mayReopen;
  /// Primary missions that the map means to leave in progress at a victory.
  std::vector<MissionId> mayWinOpen;
  /// Missions whose counter the map means to show, or that it means to accomplish, before they start.
  std::vector<MissionId> mayMeetUnstarted;
  /// Text keys, spawned templates and mission numbers that the map repeats on purpose. A template that it spawns again
  /// only on some tiles is written once for each, "TEMPLATE at X Y".
  std::vector<std::string> mayRepeat;
  std::vector<std::string> aids{"testing", "removeSquads", "showParameters"};
  bool guided = false;      ///< The map leads the player from one input to the next.
  std::vector<Play> plays;  ///< At least one.
};

/// Whatever is wrong with a scenario or goes wrong in a play: `FILE:LINE: problem`.
struct ScenarioError : std::runtime_error {
  ScenarioError(const std::string& fileName, int line, const std::string& problem)
      : std::runtime_error{fileName + ':' + std::to_string(line) + ": " + problem}, problem{problem} {}

  std::string problem;
};

/// Throws `ScenarioError`.
Scenario parseScenario(std::string_view text, std::string fileName);
Scenario readScenario(const std::filesystem::path& file);

/// Throws `std::runtime_error`.
Step parseStep(std::string_view text);

}  // namespace campaign
