// The human player's hand: taps on tiles, presses on buttons, and the controller.
#pragma once

#include <functional>
#include <vector>

#include "headless/Players.h"

namespace campaign {

/// What comes of a tap that confirms an action. The game would work it out; here a scenario says it.
struct TapOutcome {
  std::vector<Tile> via;     ///< The way to a move's tile, or to where a capturer or supplier stops.
  UnitId sighted = NO_UNIT;  ///< Seen on that way.
  int suppliedTo = FULL_HEALTH;
  Strike strike;  ///< Only its results are read.
};

/// Where `Players` is told an action, this works the action out from the selection and the button in force, and
/// raises the interface's events around it. Each function throws `Refused` and changes nothing, or does the thing.
///
/// With a controller a tap is the cursor going to the tile and a release of `FACE_DOWN`, and a press is such a
/// release alone. The release always comes before the action's own events.
class Gestures : private Players {
 public:
  using Players::Players;

  /// Selects, deselects or places at once. Anything else takes one tap to pick the tile and one to confirm.
  void tap(Tile tile, const TapOutcome& outcome = {});
  /// Pressing the button of the mode in force leaves that mode.
  void press(InteractionButton button);
  void pressEndTurn();
  void moveCursor(Tile tile);
  void release(ControllerButton button);

  /// The units in the open that cover the tile, mines apart. A long ship lies along the way it faces.
  [[nodiscard]] std::vector<UnitId> unitsOn(Tile tile) const;

 private:
  /// What a gesture will do, once nothing has refused it.
  using Effect = std::function<void()>;

  void requireHand() const;
  void requireController() const;
  /// The selected unit, if it is the player's and in the open.
  BoardUnit* selection();

  Effect planTap(Tile tile, const TapOutcome& outcome);
  Effect planTapOnUnit(Tile tile, BoardUnit& unit, const TapOutcome& outcome);
  Effect planTapInMode(Tile tile, BoardUnit& self, const TapOutcome& outcome);
  Effect planMove(Tile tile, BoardUnit& self, const TapOutcome& outcome);
  Effect planAttack(Tile tile, BoardUnit& self, BoardUnit& target, const TapOutcome& outcome);
  Effect planSupply(Tile tile, BoardUnit& self, BoardUnit& target, const TapOutcome& outcome);
  Effect planPlacing(Tile tile, BoardUnit& self, InteractionButton mode);
  /// Picks the tile, and the target on it. If the tile is picked already, does the action.
  Effect pickOrConfirm(Tile tile, const BoardUnit* target, Effect action);

  Effect planPress(InteractionButton button);
  Effect planWheelChoice(InteractionButton button);
  Effect planPurchase(BoardUnit& base, InteractionButton button);
  /// The button is selected, does its work and is deselected.
  Effect onePress(const BoardUnit& self, InteractionButton button, Effect work);

  void dropPick();
  void leaveMode();
  /// Null leaves nothing selected.
  void changeSelection(const BoardUnit* unit);
  void raiseTile(TriggerKind kind, Tile tile);
  void raiseButton(const BoardUnit& unit, TriggerKind kind, InteractionButton button);
};

}  // namespace campaign
