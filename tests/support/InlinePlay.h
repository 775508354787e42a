// Runs a few lines of scenario against a script that a test defines.
//
//     struct Greeter : MapScript {
//       using MapScript::MapScript;
//       void onGameStart() override { engine.sleep(2s, greet); }
//       SCRIPT_CALLBACK(void, greet) { engine.print("hello"); }
//     };
//
//     EXPECT_EQ(play<Greeter>("start").calls(), (Lines{"0 sleep 2 greet", "2 print hello"}));
//
// The text is `unit` lines and then steps, without `map` and `play`; a semicolon also ends a line. `call` takes any
// callback. A step that goes wrong fails the test with the trace, so the text's own `expect` lines may be all of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playmap/Playthrough.h"

namespace campaign {

using Lines = std::vector<std::string>;

template <class Script>
std::unique_ptr<MapScript> loadScript(ScriptManager& engine) {
  return std::make_unique<Script>(engine);
}

/// A scenario of one play, from such a text.
Scenario inlineScenario(std::string_view text);

/// A play that has been run, as far as it went.
class InlinePlay {
 public:
  /// Does not fail the test by itself: see `error`. Without texts of its own it has the project's.
  InlinePlay(ScriptLoader loader, std::string_view text, PlayOptions options = {}, const TextStore* texts = nullptr);

  /// As `playmap --trace` prints it.
  [[nodiscard]] Lines trace() const;
  /// `SECONDS operation arguments...` for each call since the last action began, with the seconds counted from then.
  [[nodiscard]] Lines calls() const;
  /// The same without the seconds.
  [[nodiscard]] Lines untimedCalls() const;
  /// What the script has printed in the whole play.
  [[nodiscard]] Lines printed() const;
  [[nodiscard]] HeadlessEngine& game() const { return playthrough->game; }

  std::string error;  ///< Empty if every step held.

 private:
  std::unique_ptr<Scenario> scenario;
  std::unique_ptr<Playthrough> playthrough;
};

/// Runs the play, and fails the test if a step goes wrong.
InlinePlay play(ScriptLoader loader, std::string_view text, PlayOptions options = {});

template <class Script>
InlinePlay play(std::string_view text, PlayOptions options = {}) {
  return play(loadScript<Script>, text, options);
}

}  // namespace campaign
