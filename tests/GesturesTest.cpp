// What the tutorials' plays cannot show: the order of a gesture's events, and the gestures that are refused.
#include <gtest/gtest.h>

#include "library/Constants.h"
#include "library/Units.h"
#include "tests/support/InlinePlay.h"

namespace campaign {
namespace {

// Prints one word for each event it hears, so the printed lines show which triggers ran and in
// what order. The last three callbacks are registered for no event; the steps start them by name
// with `call`, to bring about a state in which a gesture is refused.
struct Listener : MapScript {
  using MapScript::MapScript;

  void onGameStart() override {
    engine.addOnControllerSelectedTileTrigger(NO_TILE, cursor);
    engine.addOnControllerButtonReleasedTrigger(ControllerButton::FACE_DOWN, released);
    engine.addOnTileSelectedTrigger(NO_TILE, PLAYER_ID, picked);
    engine.addOnTileDeselectedTrigger(NO_TILE, PLAYER_ID, dropped);
    engine.addOnEnterTileTrigger(NO_TILE, {}, Stop::no, entered);
    engine.addOnUnitSightedTrigger({}, Announce::no, sighted);
  }

  SCRIPT_CALLBACK(void, cursor) { engine.print("cursor"); }
  SCRIPT_CALLBACK(void, released) { engine.print("released"); }
  SCRIPT_CALLBACK(void, picked) { engine.print("picked"); }
  SCRIPT_CALLBACK(void, dropped) { engine.print("dropped"); }
  SCRIPT_CALLBACK(void, entered) { engine.print("entered"); }
  SCRIPT_CALLBACK(void, sighted) { engine.print("sighted"); }
  SCRIPT_CALLBACK(void, stopCursor) { engine.setControllerCursorEnabled(false); }
  SCRIPT_CALLBACK(void, blockInput) { engine.blockUI(true); }
  SCRIPT_CALLBACK(Task, enemyFires) { co_await engine.attackUnitEx(UnitId{2}, UnitId{1}, Block::yes); }
};

// These steps print nothing themselves: the refused plays below begin with them and still expect
// an empty list.
const std::string tankSelected =
    "unit 1 US_TANK_LIGHT player 0 at 1,1; unit 2 JP_TANK_LIGHT player 1 at 5,5; start; tap 1,1; ";

TEST(Gestures, TheReleaseAndThePickComeBeforeTheAction) {
  // Two taps give two releases. The first picks 2,2; the second drops the selection and lets the
  // tank go. The sighting of unit 2 is reported before the tile is entered.
  EXPECT_EQ(play<Listener>(tankSelected + "controller on; double tap 2,2 sights 2").printed(),
            (Lines{"cursor", "released", "picked", "released", "dropped", "sighted", "entered"}));
}

TEST(Gestures, ARefusedOneRaisesNothing) {
  for (const char* steps : {
           "expect refused cursor to 2,2",
           "controller on; call stopCursor; expect refused tap 2,2",
           "controller on; call blockInput; expect refused tap 2,2; expect refused press FORTIFY",
           "controller on; call enemyFires; expect refused tap 5,5",
           "controller on; expect refused press SELECTION_WHEEL_SUB; expect refused press TRANSPORT_UNLOAD_1",
           "tap 1,1; expect refused tap 2,2; expect refused press FORTIFY",
           "end turn; expect refused tap 5,5",
       }) {
    // Each row is a play of its own, so a switched-off cursor or blocked input does not carry over
    // to the next row.
    EXPECT_EQ(play<Listener>(tankSelected + steps).printed(), Lines{}) << steps;
  }
}

}  // namespace
}  // namespace campaign
