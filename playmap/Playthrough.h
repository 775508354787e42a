// One play on the headless engine, from its placed units to its last step.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "headless/Gestures.h"
#include "headless/HeadlessEngine.h"
#include "headless/Players.h"
#include "playmap/Scenario.h"

namespace campaign {

struct PlayOptions {
  bool trace = false;  ///< Keep the steps and the script's calls in the journal.
  bool story = false;  ///< Keep what the player sees.
  /// Resume before every action that finds the script idle, and before every timed call, wait or end of an action
  /// that falls due while no callback is suspended.
  bool resume = false;
  bool callAnything = false;  ///< `call` takes any callback. For tests of the library.
  /// Keys that the saves of `resume` lack, with those that begin with one of them and `_`: as a version of the map
  /// before them saved.
  std::vector<std::string> keysLeftOut;
  /// Callbacks whose registrations those saves lack.
  std::vector<std::string> callbacksLeftOut;
  Numbering numbering = Numbering::usual;
  EventOrder order = EventOrder::usual;
};

/// The game's own ways, which a save does not keep: its numbering and the order of an attack's events.
[[nodiscard]] inline PlayOptions sameGame(const PlayOptions& options) {
  return {.numbering = options.numbering, .order = options.order};
}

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
  /// Lets the script run until so long after the last action began, or until it is idle. With `timersDueThen` false,
  /// the timed calls due at that very moment wait.
  void letRun(std::optional<Seconds> sinceAction = {}, bool timersDueThen = true);
  /// Lets the script run until so many timed calls, waits and actions have ended, and then short of the next one.
  void catchUp(long timers);
  /// After the last step: until the script is idle, and the last resume if asked.
  void finish();
  /// Goes on from a save, as a fresh script would, and plays the steps of the play from that one on, counting from
  /// 1. The save must be of this scenario's map. The names that the steps before gave are those in `names`.
  void runFrom(const SavedGame& saved, const Play& play, std::size_t firstStep);
  /// The same, up to the first step: the resume, and until the script is idle.
  void resumeFrom(const SavedGame& saved);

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
  /// Called after each resume that `PlayOptions::resume` asks for, once the script is idle again or, for a resume
  /// before a timed call, once the resume triggers have run.
  std::function<void()> afterResume;
  /// Called where a resume of `PlayOptions::resume` would come before a step, whether the game may be saved there or
  /// not, with the step's number in its play, counting from 1.
  std::function<void(std::size_t)> beforeAction;

 private:
  void performOrRefuse(const Step& step);
  void resumeIfAsked();
  /// Before a timed call, a wait or the end of an action, with nothing else due.
  void beforeTimer();
  void resumeNow();
  void letRunUntilSavable();
  void noteStep(const std::string& text);
  [[nodiscard]] ScenarioError error(int line, const std::string& problem) const;

  int lastActionLine = 0;
  const Play* playInHand = nullptr;
  /// The count of timers run when the game was last resumed before one.
  long resumedBeforeTimer = -1;
  bool comparisonDue = false;
  bool inDeed = false;
};

/// The game as a save file, with a note of the step before which it was saved and of the names that the steps before
/// it gave units. Throws `Refused` where it cannot be saved.
std::string saveBefore(const Playthrough& playing, const Play& play, std::size_t step);
/// The names noted in a save by `saveBefore`.
std::map<std::string, UnitId> namesNotedIn(std::string_view saveFile);

}  // namespace campaign
