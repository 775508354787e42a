// One play on the headless engine, from its placed units to its last step.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "headless/Gestures.h"
#include "headless/HeadlessEngine.h"
#include "headless/Players.h"
#include "playmap/Scenario.h"

namespace campaign {

struct PlayOptions {
  bool trace = false;         ///< Keep the steps and the script's calls in the journal.
  bool story = false;         ///< Keep what the player sees.
  bool resume = false;        ///< Resume after every action that leaves the script idle.
  bool callAnything = false;  ///< `call` takes any callback. For tests of the library.
};

class Playthrough {
 public:
  /// The scenario and the texts must outlive it.
  Playthrough(const Scenario& scenario, ScriptLoader loader, const TextStore& texts, PlayOptions options = {});

  // These throw `ScenarioError`.

  /// Every step, and then until the script is idle.
  void run(const Play& play);
  /// Waits for the step's moment and performs it.
  void perform(const Step& step);
  /// The same, but false instead of an error if the step cannot happen.
  bool attempt(const Step& step);
  /// Lets the script run until so long after the last action began, or until it is idle.
  void letRun(std::optional<Seconds> sinceAction = {});
  /// After the last step: until the script is idle, and the last resume if asked.
  void finish();

  // For the steps

  [[nodiscard]] Board& board() { return game.world.board; }
  [[nodiscard]] UnitId unitNamed(const std::string& name) const;

  /// Where the journal stood when the last action began.
  struct Mark {
    Seconds time{};
    std::size_t line = 0;
    std::size_t subtitle = 0;
  };

  const Scenario& scenario;
  const PlayOptions options;
  HeadlessEngine game;
  Players players{game};
  Gestures gestures{game};
  std::map<std::string, UnitId> names;
  Mark lastAction;
  /// The journal line at which an `expect call` starts to look. Such a step leaves `matchedUpTo` for the next one.
  std::size_t searchFrom = 0;
  std::optional<std::size_t> matchedUpTo;
  /// Called after each resume that `PlayOptions::resume` asks for, once the script is idle again.
  std::function<void()> afterResume;

 private:
  void performOrRefuse(const Step& step);
  void resumeIfAsked();
  void noteStep(const std::string& text);
  [[nodiscard]] ScenarioError error(int line, const std::string& problem) const;

  int lastActionLine = 0;
};

}  // namespace campaign
