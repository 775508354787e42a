// Taps on tiles, the controller, and the state that all gestures share.
#include "headless/Gestures.h"

#include <algorithm>
#include <utility>

#include "headless/Errors.h"
#include "headless/UnitKinds.h"

namespace campaign {
namespace {

/// A distance in half tiles to the east, and in rows.
struct Offset {
  // Odd rows lie half a tile further east, so counting in half tiles keeps each distance a whole
  // number.
  int east;
  // Positive towards higher y.
  int rows;
};

/// By `FaceDirection`.
constexpr Offset neighbours[]{{1, -1}, {2, 0}, {1, 1}, {-1, 1}, {-2, 0}, {-1, -1}};

// The parity terms add the shift of odd rows. From (2, 1) to (3, 2) gives 2 * 1 + 0 - 1 = 1 east
// and 1 row, which is the neighbour {1, 1}.
Offset offsetBetween(Tile from, Tile to) { return {2 * (to.x - from.x) + (to.y & 1) - (from.y & 1), to.y - from.y}; }

// Picks the neighbour step that points most nearly the same way, by the largest dot product. For
// {4, 0} the step {2, 0} scores 8 and {1, 1} scores 4, so index 1 wins. On a tie the first in the
// list is taken, and two equal tiles give index 0.
FaceDirection directionBetween(Tile from, Tile to) {
  const Offset way = offsetBetween(from, to);
  // A row is the square root of 3 half tiles high.
  const auto alignment = [&](Offset step) { return step.east * way.east + 3 * step.rows * way.rows; };
  return FaceDirection{static_cast<int>(std::ranges::max_element(neighbours, {}, alignment) - neighbours)};
}

// Lays the unit along its rotation, centred on its own tile. Length 3 gives a reach of 1 and so
// the tiles at -1, 0 and 1 steps; length 1 covers just its own tile. In half tiles a straight line
// is a plain multiple of one step, which it would not be in tile coordinates.
bool covers(const BoardUnit& unit, Tile tile) {
  const Offset way = offsetBetween(unit.tile, tile);
  const Offset step = neighbours[number(unit.rotation)];
  const int reach = lengthInTiles(unit.templateId) / 2;
  for (int count = -reach; count <= reach; ++count) {
    if (way.east == count * step.east && way.rows == count * step.rows) return true;
  }
  return false;
}

/// A manned bunker or nest is selected, not entered.
bool takesIn(const BoardUnit& holder, const BoardUnit& unit) {
  // A bunker can be entered only while nobody owns it; other holders must belong to the unit's own
  // player.
  const PlayerId owner = kindOf(holder.templateId) == UnitKind::bunker ? NO_PLAYER : unit.playerId;
  return holder.playerId == owner && Board::hasRoom(holder, unit.templateId);
}

}  // namespace

// A tap has two stages. planTap checks the rules and throws Refused while the game is still
// untouched, then returns an Effect that makes the changes and raises the events. A new rule
// therefore belongs in the plan functions and not inside the lambdas they return.
void Gestures::tap(Tile tile, const TapOutcome& outcome) {
  requireHand();
  // A picked tile can be confirmed even if picking it has locked the board.
  if (game.controls.gesture.picked != tile) requireOpen(tile);
  const Effect effect = planTap(tile, outcome);
  if (game.circumstances.controllerConnected) {
    // moveCursor refuses a tile the cursor is already on, so a second tap on the same tile must
    // skip it.
    if (game.controls.cursor != tile) moveCursor(tile);
    // With a controller the cursor and button events come before the events of the tap itself.
    release(ControllerButton::FACE_DOWN);
  }
  effect();
}

void Gestures::moveCursor(Tile tile) {
  requireController();
  if (!game.controls.cursorEnabled) throw Refused{words("the cursor is off, on", place(game.controls.cursor))};
  if (game.controls.cursor == tile) throw Refused{"the cursor is there already"};
  // Set before the event is raised, so whatever reacts to it finds the cursor on the new tile.
  game.controls.cursor = tile;
  raiseTile(TriggerKind::ControllerSelectedTile, tile);
}

void Gestures::release(ControllerButton button) {
  requireController();
  game.dispatcher.raise({.kind = TriggerKind::ControllerButtonReleased, .controllerButton = button});
}

std::vector<UnitId> Gestures::unitsOn(Tile tile) const {
  return game.world.board.select([&](const BoardUnit& unit) {
    // Cargo and mines are left out. A tile with just a mine therefore counts as empty, both for
    // moving and for the modes that need a free tile.
    return unit.holder == NO_UNIT && kindOf(unit.templateId) != UnitKind::mine && covers(unit, tile);
  });
}

void Gestures::requireHand() const {
  requireInput();
  if (!humanOnTurn()) throw Refused{"the player is not on turn"};
}

void Gestures::requireController() const {
  requireHand();
  if (!game.circumstances.controllerConnected) throw Refused{"no controller is connected"};
}

// The selected id may belong to an enemy, to a unit gone aboard a holder or to one no longer
// there. This gives the unit only if it is the player's own and in the open, and null otherwise.
BoardUnit* Gestures::selection() {
  BoardUnit* unit = game.world.board.find(game.controls.selected);
  return unit && unit->playerId == PLAYER_ID && unit->holder == NO_UNIT ? unit : nullptr;
}

// ---- What a tap means

Gestures::Effect Gestures::planTap(Tile tile, const TapOutcome& outcome) {
  BoardUnit* self = selection();
  // A mode counts only while the player's own unit is in hand; otherwise the tap is read as a
  // plain one.
  if (self && game.controls.gesture.mode != InteractionButton::NONE) return planTapInMode(tile, *self, outcome);
  const auto units = unitsOn(tile);
  if (units.size() == 1) return planTapOnUnit(tile, living(units.front()), outcome);
  // With several units on the tile none is chosen yet: the wheel is opened there and the pick
  // dropped.
  if (units.size() > 1) {
    return [this, tile] {
      dropPick();
      game.controls.gesture.wheel = tile;
      raiseTile(TriggerKind::InteractionTileSelected, tile);
    };
  }
  if (!self) throw Refused{words("there is nothing to select on", place(tile))};
  return planMove(tile, mover(self->id), outcome);
}

Gestures::Effect Gestures::planTapOnUnit(Tile tile, BoardUnit& unit, const TapOutcome& outcome) {
  // Comes first so that a second tap on the selected unit lets go of it, before any check of that
  // unit against itself.
  if (unit.id == game.controls.selected) return [this] { changeSelection(nullptr); };
  BoardUnit* self = selection();
  // Boarding goes before selecting: with a fitting unit in hand, a tap on the player's own
  // transporter with room means getting in.
  if (self && takesIn(unit, *self)) {
    // mover is called in the capture list, so it runs while the tap is planned and not when the
    // action is carried out.
    return pickOrConfirm(tile, &unit, [this, &unit, cargo = &mover(self->id)] {
      game.controls.selected = unit.id;
      game.battlefield.board(*cargo, unit);
    });
  }
  if (self && unit.playerId == AI_ID) return planAttack(tile, *self, unit, outcome);
  // A unit at full health is simply selected, even with a supplier in hand.
  if (self && isSupplier(self->templateId) && unit.health < FULL_HEALTH) return planSupply(tile, *self, unit, outcome);
  return [this, &unit] { changeSelection(&unit); };
}

Gestures::Effect Gestures::planTapInMode(Tile tile, BoardUnit& self, const TapOutcome& outcome) {
  using enum InteractionButton;
  const InteractionButton mode = game.controls.gesture.mode;
  // Handled before looking at the units, since a direction may be given by a tile that is taken.
  // The mode is not left afterwards, so the unit can be turned again.
  if (mode == ROTATE) {
    return pickOrConfirm(tile, nullptr, [this, &self, tile] {
      self.rotation = directionBetween(self.tile, tile);
      raise(self, TriggerKind::UnitRotated);
    });
  }
  const auto units = unitsOn(tile);
  if (mode == ATTACK || mode == SUPPLY) {
    if (units.size() != 1) throw Refused{words("there is not one target on", place(tile))};
    BoardUnit& target = living(units.front());
    return mode == ATTACK ? planAttack(tile, self, target, outcome) : planSupply(tile, self, target, outcome);
  }
  // The modes from here on need a free tile. A mine does not count as a unit there, so disarming
  // gets past this check.
  if (!units.empty()) throw Refused{words("tile", place(tile), "is taken")};
  if (mode == DISARM_MINE) {
    // unitsOn skips mines, so the mine has to be looked up through the board.
    BoardUnit* found = game.world.board.unitAt(tile);
    if (!found) throw Refused{words("there is no mine on", place(tile))};
    return pickOrConfirm(tile, nullptr, [this, found] {
      leaveMode();
      game.battlefield.remove(*found);
      // The mine is described after its removal, so the board must keep a removed unit's data
      // readable.
      raise(*found, TriggerKind::MineDisamed);
    });
  }
  if (const auto slot = unloadSlotOf(mode)) {
    // The menu shows the units aboard in the order in which the holder fills its slots, whatever their numbers.
    const UnitId aboard = game.readCargo(self.id, game.world.board.slotFilled(self, *slot));
    return pickOrConfirm(tile, nullptr, [this, tile, cargo = &living(aboard)] {
      leaveMode();
      game.battlefield.unload(*cargo, tile);
    });
  }
  return planPlacing(tile, self, mode);
}

Gestures::Effect Gestures::planMove(Tile tile, BoardUnit& self, const TapOutcome& outcome) {
  const BoardUnit* seen = outcome.sighted == NO_UNIT ? nullptr : &inTheOpen(outcome.sighted);
  std::vector<Tile> path = outcome.via;
  // The tapped tile ends the path: passing A and B and tapping C gives A, B, C.
  path.push_back(tile);
  return pickOrConfirm(tile, nullptr, [this, &self, seen, path] {
    // The sighting is raised before the unit sets off.
    if (seen) raise(*seen, TriggerKind::UnitSighted, Sighted{handle(self), handle(*seen)});
    // Faces the end of the path and not its first step, and must come before the move while
    // self.tile is still the start.
    self.rotation = directionBetween(self.tile, path.back());
    game.battlefield.move(self, path);
  });
}

/// A building is captured instead.
Gestures::Effect Gestures::planAttack(Tile tile, BoardUnit& self, BoardUnit& target, const TapOutcome& outcome) {
  // The caller supplies the results; attacker, defender and the units hit are overwritten, so they
  // always fit the tap.
  Strike strike = outcome.strike;
  strike.attacker = self.id;
  strike.defender = target.id;
  strike.hit = {target.id};
  requireResults(strike);
  // A plain tap gets here only for enemies, but attack mode passes on whichever unit is on the
  // tile.
  if (target.playerId != AI_ID) throw Refused{words("unit", target.id, "is no enemy")};
  if (kindOf(target.templateId) == UnitKind::building) {
    actor(self.id, ComponentType::CAPTURE);
    if (!target.switches.capturable) throw Refused{words("unit", target.id, "cannot be captured")};
    return pickOrConfirm(tile, &target, [this, &self, &target, approach = outcome.via] {
      // Only the last tile of the approach matters: the unit is put there without passing the ones
      // before.
      if (!approach.empty()) game.world.board.put(self, approach.back());
      game.battlefield.capture(self, target);
    });
  }
  actor(self.id, ComponentType::ATTACK);
  // Checked after the building branch, so capturing does not depend on the attacks left.
  if (self.attacksMade >= self.attacksPerTurn) throw Refused{words("unit", self.id, "has no attack left")};
  return pickOrConfirm(tile, &target, [this, strike] {
    // Leaves the mode while the attacker is still in hand; with no selection leaveMode would not
    // raise the button event.
    leaveMode();
    game.battlefield.attack(strike);
  });
}

Gestures::Effect Gestures::planSupply(Tile tile, BoardUnit& self, BoardUnit& target, const TapOutcome& outcome) {
  actor(self.id, ComponentType::SUPPLIER);
  // In supply mode the target can be whichever unit is on the tile, even the supplier itself, so
  // both cases are refused here.
  if (target.playerId != PLAYER_ID || &target == &self) throw Refused{words("unit", target.id, "cannot be supplied")};
  return pickOrConfirm(tile, &target, [this, &self, &target, outcome] {
    if (!outcome.via.empty()) game.world.board.put(self, outcome.via.back());
    // The new health comes from the caller's outcome and is not worked out here.
    target.health = outcome.suppliedTo;
    raise(target, TriggerKind::UnitSupplied, Supplied{handle(self), handle(target)});
  });
}

/// A mine, a nest or a bought unit. A carrier's land unit comes in a landing craft.
Gestures::Effect Gestures::planPlacing(Tile tile, BoardUnit& self, InteractionButton mode) {
  // Acts on the first tap, without pickOrConfirm. It raises the selecting and deselecting of the
  // tile itself, in the order that a pick and its confirmation would give.
  return [this, &self, tile, mode] {
    Board& board = game.world.board;
    raiseTile(TriggerKind::TileSelected, tile);
    raiseTile(TriggerKind::TileDeselected, tile);
    leaveMode();
    if (const auto bought = templateOf(mode, InteractionButton::REINFORCEMENT)) {
      BoardUnit& unit = board.create(PLAYER_ID, *bought, tile, NO_SQUAD);
      // The comparison relies on the order of UnitKind, with the land kinds up to vehicle.
      if (isCarrier(self.templateId) && kindOf(*bought) <= UnitKind::vehicle) {
        board.load(unit, board.create(PLAYER_ID, Units::TUT_US_SHIP_LCT, tile, NO_SQUAD));
      }
      raise(unit, TriggerKind::UnitPurchased, handle(unit));
      // Takes what the board finds on the tile, since the bought unit may be aboard a landing
      // craft, while the event above names the bought unit itself.
      changeSelection(board.unitAt(tile));
      return;
    }
    // A mode that names no nest lays a mine. The nest gets no owner, while the mine belongs to the
    // player.
    const auto nest = templateOf(mode, InteractionButton::BUILDER);
    const BoardUnit& built =
        board.create(nest ? NO_PLAYER : PLAYER_ID, nest.value_or(Units::TUT_MINE_LAND), tile, NO_SQUAD);
    raise(built, TriggerKind::UnitCreated, handle(built));
  };
}

// The first tap on a tile picks it and the second carries out the action. Picking A and then
// tapping B deselects A and picks B. The action is not kept between taps: each tap is planned
// anew, so the outcome given with the confirming tap is the one that counts.
Gestures::Effect Gestures::pickOrConfirm(Tile tile, const BoardUnit* target, Effect action) {
  return [this, tile, target, action = std::move(action)] {
    // Compared before dropPick, which clears the picked tile.
    const bool confirms = game.controls.gesture.picked == tile;
    dropPick();
    if (confirms) return action();
    game.controls.gesture.picked = tile;
    raiseTile(TriggerKind::TileSelected, tile);
    // The target is shown as selected, but the unit that acts stays in hand.
    if (target) raise(*target, TriggerKind::UnitSelected, handle(*target));
  };
}

// ---- The selection and what hangs on it

void Gestures::dropPick() {
  // Cleared before the event is raised, so a second call raises nothing.
  const Tile picked = std::exchange(game.controls.gesture.picked, NO_TILE);
  if (picked != NO_TILE) raiseTile(TriggerKind::TileDeselected, picked);
}

// The tile is deselected before the button. Without a mode only the pick is dropped, so this can
// be called at any time.
void Gestures::leaveMode() {
  dropPick();
  const InteractionButton mode = std::exchange(game.controls.gesture.mode, InteractionButton::NONE);
  const BoardUnit* self = selection();
  if (self && mode != InteractionButton::NONE) raiseButton(*self, TriggerKind::InteractionButtonDeselected, mode);
}

// A null unit just clears the selection. The mode is left first, while the old unit is still
// selected, because the button event needs that unit.
void Gestures::changeSelection(const BoardUnit* unit) {
  leaveMode();
  if (game.world.board.find(game.controls.selected)) deselect();
  // Also closes the wheel, which leaveMode does not touch.
  game.controls.gesture = {};
  if (!unit) return;
  game.controls.selected = unit->id;
  raise(*unit, TriggerKind::UnitSelected, handle(*unit));
}

void Gestures::raiseTile(TriggerKind kind, Tile tile) {
  // The tile is given twice, as the tile of the occurrence and as the event itself.
  game.dispatcher.raise({.kind = kind, .player = PLAYER_ID, .tile = tile, .event = tile});
}

void Gestures::raiseButton(const BoardUnit& unit, TriggerKind kind, InteractionButton button) {
  Occurrence occurrence = Battlefield::about(unit, kind);
  occurrence.button = button;
  game.dispatcher.raise(std::move(occurrence));
}

}  // namespace campaign
