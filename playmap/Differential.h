// Plays a play twice, plainly and with a save and resume before each step that finds the script idle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "playmap/Playthrough.h"

namespace campaign {

/// After each resume, once the script is idle again, compares what the two games show: the texts shown since the
/// last comparison, missions, units and their flags, registrations, saved values, gold, orders, buttons, tile locks,
/// the camera and the time. The switches that a save forgets are compared too, so a map that fails to apply them
/// again on resume is caught.
class Differential {
 public:
  /// The options are those of the resumed game; the plain one keeps no journal lines, and numbers units alike.
  Differential(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts, PlayOptions options = {});
  Differential(const Differential&) = delete;
  Differential& operator=(const Differential&) = delete;

  // These throw `ScenarioError`, for a step that fails in either game or for the first difference.

  void run(const Play& play);
  void perform(const Step& step);
  void finish();

  Playthrough plain;
  Playthrough resumed;

 private:
  void compare();
  void inResumed(const std::function<void()>& work) const;

  const Step* stepInHand = nullptr;
  int lastLine = 0;
  std::size_t plainSubtitles = 0;
  std::size_t resumedSubtitles = 0;
};

/// The first difference between the two games.
struct Difference : ScenarioError {
  using ScenarioError::ScenarioError;
};

/// What the game shows, a line for each thing, with the texts shown from that one on and the buttons named.
std::vector<std::string> describeGame(const HeadlessEngine& game, std::size_t subtitlesFrom,
                                      const std::vector<InteractionButton>& buttons);

}  // namespace campaign
