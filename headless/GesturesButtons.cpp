// Presses on buttons.
#include <algorithm>
#include <utility>

#include "headless/Errors.h"
#include "headless/Gestures.h"
#include "headless/UnitKinds.h"

namespace campaign {
namespace {

using enum InteractionButton;

bool isAmong(InteractionButton button, std::initializer_list<InteractionButton> listed) {
  return std::ranges::count(listed, button) > 0;
}

bool isMenu(InteractionButton button) {
  return isAmong(button, {CARRIER_SUPPLY, CARRIER_UNLOAD, CARRIER_LAND, CARRIER_AIR, CARRIER_SEA});
}

/// A mode waits for a tap. Every other button does its work at once.
bool isMode(InteractionButton button) {
  // The slot and template lookups count as soon as they hold a value, so an unload button for slot
  // 0 is a mode too.
  return isAmong(button, {ATTACK, ROTATE, SUPPLY, LAY_MINES, DISARM_MINE}) || unloadSlotOf(button) ||
         templateOf(button, REINFORCEMENT) || templateOf(button, BUILDER);
}

// Whatever is neither a plane nor a submarine falls under `SELECTION_WHEEL_GROUND`.
InteractionButton wheelEntryOf(TemplateId templateId) {
  if (kindOf(templateId) == UnitKind::plane) return SELECTION_WHEEL_AIR;
  return isSubmarine(templateId) ? SELECTION_WHEEL_SUB : SELECTION_WHEEL_GROUND;
}

}  // namespace

void Gestures::press(InteractionButton button) {
  requireHand();
  requireButton(button);
  // Planning comes first because it may throw `Refused`: at that point no event has been raised
  // and nothing has changed. The effect runs only after the controller's release, so its own
  // events follow that one.
  const Effect effect = planPress(button);
  if (game.circumstances.controllerConnected) release(ControllerButton::FACE_DOWN);
  effect();
}

void Gestures::pressEndTurn() {
  requireHand();
  endTurn();
  // The turn ends only after the events raised by then.
  if (game.circumstances.controllerConnected) {
    game.dispatcher.raise(
        {.kind = TriggerKind::ControllerButtonReleased, .controllerButton = ControllerButton::FACE_UP});
  }
}

Gestures::Effect Gestures::planPress(InteractionButton button) {
  if (isAmong(button, {SELECTION_WHEEL_AIR, SELECTION_WHEEL_GROUND, SELECTION_WHEEL_SUB}))
    return planWheelChoice(button);
  BoardUnit* self = selection();
  if (!self) throw Refused{"no unit of the player is selected"};
  if (button == game.controls.gesture.mode) return [this] { leaveMode(); };

  const auto slot = unloadSlotOf(button);
  // An unload button needs cargo in its slot, a menu button needs a carrier, and `SUPPLY` needs a
  // building.
  const bool lacksButton = (slot && game.readCargo(self->id, game.world.board.slotFilled(*self, *slot)) == NO_UNIT) ||
                           (isMenu(button) && !isCarrier(self->templateId)) ||
                           (button == SUPPLY && kindOf(self->templateId) != UnitKind::building);
  if (lacksButton) throw Refused{words("unit", self->id, "has no button", button)};
  // A null effect means that the purchase still needs a tile. The button then falls through and
  // becomes the mode in force, since reinforcement buttons count as modes.
  if (templateOf(button, REINFORCEMENT)) {
    if (Effect atOnce = planPurchase(*self, button)) return atOnce;
  }
  if (isMenu(button) || isMode(button)) {
    // The old mode is left before the new button is recorded. A menu goes into `gesture.menu`,
    // where `planPurchase` looks for it when a carrier buys. No deselection is raised here, as the
    // button stays in force.
    return [this, self, button] {
      leaveMode();
      (isMenu(button) ? game.controls.gesture.menu : game.controls.gesture.mode) = button;
      raiseButton(*self, TriggerKind::InteractionButtonSelected, button);
    };
  }
  // A button without a line of its own below still raises both of its events.
  return onePress(*self, button, [self, button] {
    if (button == FORTIFY) self->fortified = true;
    if (button == CAMOUFLAGE) self->camouflaged = true;
    if (button == INSTANT_SUPPLY_SINGLE || button == INSTANT_SUPPLY_FULL) self->health = FULL_HEALTH;
  });
}

Gestures::Effect Gestures::planWheelChoice(InteractionButton button) {
  if (game.controls.gesture.wheel == NO_TILE) throw Refused{"the selection wheel is not open"};
  // The first match in the order of `unitsOn` wins: with two ground units on the tile, the ground
  // entry selects the one listed first.
  for (const UnitId id : unitsOn(game.controls.gesture.wheel)) {
    const BoardUnit& unit = living(id);
    if (wheelEntryOf(unit.templateId) == button) return [this, &unit] { changeSelection(&unit); };
  }
  throw Refused{words("the selection wheel has no entry", button)};
}

/// A carrier's plane goes aboard and a long ship comes to the reinforcement point. Null for any other unit, which
/// has yet to be given a tile.
Gestures::Effect Gestures::planPurchase(BoardUnit& base, InteractionButton button) {
  // The caller must have checked that the button is a reinforcement button, or there is no
  // template to read.
  const TemplateId bought = *templateOf(button, REINFORCEMENT);
  seller(base.id, bought);
  if (isCarrier(base.templateId) && game.controls.gesture.menu != carrierMenuFor(bought)) {
    throw Refused{words("the menu", carrierMenuFor(bought), "is not open")};
  }
  const bool goesAboard = kindOf(bought) == UnitKind::plane && Board::hasRoom(base, bought);
  // A unit two tiles long whose base has a reinforcement point is delivered at once. Without that
  // point, or with a length of one tile, the result is null unless the unit goes aboard.
  if (!goesAboard && (lengthInTiles(bought) == 1 || base.reinforcementTile == NO_TILE)) return nullptr;
  return onePress(base, button, [this, &base, bought] { deliver(bought, base, std::nullopt); });
}

Gestures::Effect Gestures::onePress(const BoardUnit& self, InteractionButton button, Effect work) {
  // The work is done between the two events, so whoever hears the deselection already finds its
  // result.
  return [this, &self, button, work = std::move(work)] {
    leaveMode();
    raiseButton(self, TriggerKind::InteractionButtonSelected, button);
    work();
    raiseButton(self, TriggerKind::InteractionButtonDeselected, button);
  };
}

}  // namespace campaign
