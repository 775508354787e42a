// The player's touch and controller input.
#include "playmap/StepForms.h"

namespace campaign {
namespace {

// The parts are optional but are tried in this one order: path, sighted unit, supply, strike
// results.
std::function<TapOutcome(Playthrough&)> readOutcome(WordReader& reader) {
  TapOutcome stated;
  if (reader.take("via")) stated.via = reader.tiles();
  const OneUnit sighted = reader.take("sights") ? readUnit(reader) : nullptr;
  if (reader.take("heals to")) stated.suppliedTo = reader.integer(1);
  // Units and strike results are worked out anew at each performance, into a copy, so the same
  // deed can be performed again, as `double tap` does.
  return [stated, sighted, results = readStrikeResults(reader)](Playthrough& play) {
    TapOutcome outcome = stated;
    if (sighted) outcome.sighted = sighted(play);
    outcome.strike = results(play);
    return outcome;
  };
}

Deed tap(WordReader& reader) {
  const Tile tile = reader.tile();
  return [tile, outcome = readOutcome(reader)](Playthrough& play) { play.gestures.tap(tile, outcome(play)); };
}

// Both taps state the same outcome. The script runs until idle in between, so the second tap meets
// whatever the first one set going; as this is all one deed, `Playthrough` makes no resume of its
// own between them.
Deed doubleTap(WordReader& reader) {
  return [once = tap(reader)](Playthrough& play) {
    once(play);
    play.game.dispatcher.runUntilIdle();
    once(play);
  };
}

Deed press(WordReader& reader) {
  // Tried first, so that this word never reaches the reading of ordinary buttons.
  if (reader.take("END_TURN")) return [](Playthrough& play) { play.gestures.pressEndTurn(); };
  return [button = reader.button()](Playthrough& play) { play.gestures.press(button); };
}

Deed cursorTo(WordReader& reader) {
  return [tile = reader.tile()](Playthrough& play) { play.gestures.moveCursor(tile); };
}

Deed release(WordReader& reader) {
  const auto button = reader.member<ControllerButton>("a button of the controller");
  return [button](Playthrough& play) { play.gestures.release(button); };
}

constexpr StepForm forms[]{
    {"tap", StepRole::action, tap},         {"double tap", StepRole::action, doubleTap},
    {"press", StepRole::action, press},     {"cursor to", StepRole::action, cursorTo},
    {"release", StepRole::action, release},
};

}  // namespace

std::span<const StepForm> gestureSteps() { return forms; }

}  // namespace campaign
