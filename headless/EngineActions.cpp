// What a script makes units do. An action's events come at its end, before a waiting caller goes on.
#include "headless/HeadlessEngine.h"
#include "headless/UnitKinds.h"

namespace campaign {
namespace {

// Shared by the end of an action and the wait of its caller. Were the wait shorter, the caller
// would go on before the action had taken effect.
constexpr Seconds actionTime = 1s;

}  // namespace

Task HeadlessEngine::moveUnitEx(UnitId id, Tile tile, Block shouldBlock) {
  BoardUnit* unit = acceptFor("moveUnitEx", id, tile, shouldBlock);
  if (!unit) co_return;
  // The unit leaves at once: scripts spawn the next one on its tile without waiting.
  world.board.put(*unit, tile);
  // Scheduled ahead of the pause. Both fall due at the same moment, timers of one moment keep
  // their order, and events are delivered before the next timer, so a waiting caller sees the
  // results of the arrival.
  dispatcher.finishAfter(actionTime, {.kind = UnitAction::Kind::move, .unit = id, .tile = tile});
  co_await pause(actionTime, shouldBlock);
}

Task HeadlessEngine::attackUnitEx(UnitId attacker, UnitId target, Block shouldBlock) {
  // Both units must exist now, and `finishAttack` looks again, since either may be gone a second
  // later.
  if (!acceptFor("attackUnitEx", attacker, target, shouldBlock) || !world.board.find(target)) co_return;
  dispatcher.finishAfter(actionTime, {.kind = UnitAction::Kind::attack, .unit = attacker, .other = target});
  co_await pause(actionTime, shouldBlock);
}

void HeadlessEngine::finishAction(const UnitAction& action) {
  // An action keeps ids and no pointers, because the unit may have left the board since the order
  // was given. In that case nothing happens.
  BoardUnit* unit = world.board.find(action.unit);
  switch (action.kind) {
    case UnitAction::Kind::move:
      if (unit) battlefield.arrive(*unit, action.tile);
      break;
    case UnitAction::Kind::attack: finishAttack(action.unit, action.other); break;
    case UnitAction::Kind::unload:
      // The cargo may have left this transporter in the meantime, and then it is not put down a
      // second time.
      if (unit && unit->holder == action.other) battlefield.unload(*unit, action.tile);
      break;
    case UnitAction::Kind::capture:
      if (BoardUnit* building = world.board.find(action.other); unit && building) battlefield.capture(*unit, *building);
      break;
  }
}

void HeadlessEngine::finishAttack(UnitId attacker, UnitId target) {
  BoardUnit* defender = world.board.find(target);
  if (!defender || !world.board.find(attacker)) return;
  // Return fire uses up an attack. Infantry does not return a vehicle's.
  const bool outgunned = kindOf(defender->templateId) == UnitKind::infantry &&
                         kindOf(world.board.record(attacker).templateId) == UnitKind::vehicle;
  // Counted before the outcome is known, so a defender that dies in this attack has used one up
  // too.
  if (!outgunned) ++defender->attacksMade;
  // Without a prescribed outcome, a target at health 1 dies and one at health 2 lives.
  Victim victim = defender->health <= 1 ? Victim::target : Victim::nobody;
  // Each attack that gets this far uses up one prescribed outcome, in order. It replaces the
  // default entirely: `nobody` spares even a target at health 1.
  if (!circumstances.victims.empty()) {
    victim = circumstances.victims.front();
    circumstances.victims.pop_front();
  }
  Strike strike{.attacker = attacker, .defender = target, .hit = {target}};
  if (victim == Victim::target || victim == Victim::both) strike.killed.push_back(target);
  if (victim == Victim::attacker || victim == Victim::both) strike.killed.push_back(attacker);
  // For a target that is no bunker, `crew` has no effect: nobody is killed and nothing is cleared.
  if (victim == Victim::crew && kindOf(defender->templateId) == UnitKind::bunker) strike.cleared.push_back(target);
  battlefield.attack(strike);
}

Task HeadlessEngine::unloadUnitFromTransporterEx(UnitId transporter, UnitId cargo, Tile tile, Block shouldBlock) {
  if (!acceptFor("unloadUnitFromTransporterEx", transporter, cargo, tile, shouldBlock)) co_return;
  // Whether the cargo is really aboard is not asked here but in `finishAction`, when the second is
  // over.
  if (!world.board.find(cargo)) co_return;
  dispatcher.finishAfter(actionTime,
                         {.kind = UnitAction::Kind::unload, .unit = cargo, .other = transporter, .tile = tile});
  co_await pause(actionTime, shouldBlock);
}

// Takes effect within the call, with no timer, unlike `captureUnitEx`. The text is checked only if
// both units exist.
void HeadlessEngine::captureUnit(UnitId capturer, UnitId target, TextKey text) {
  BoardUnit* unit = acceptFor("captureUnit", capturer, target, text);
  BoardUnit* building = world.board.find(target);
  if (!unit || !building) return;
  texts.check(text);
  battlefield.capture(*unit, *building);
}

Task HeadlessEngine::captureUnitEx(UnitId capturer, UnitId target, Block shouldBlock) {
  BoardUnit* unit = acceptFor("captureUnitEx", capturer, target, shouldBlock);
  BoardUnit* building = world.board.find(target);
  // Nothing is scheduled and the caller does not wait if either unit is absent, so the task ends
  // at once.
  if (!unit || !building) co_return;
  dispatcher.finishAfter(actionTime, {.kind = UnitAction::Kind::capture, .unit = capturer, .other = target});
  co_await pause(actionTime, shouldBlock);
}

// What a unit turns into is the game's data, so here it stays what it is.
Task HeadlessEngine::transformUnit(UnitId id, Tile tile, int index, Block shouldBlock) {
  // No action is scheduled, so nothing is under way that could hold up the end of the turn, apart
  // from a caller that waits.
  if (acceptFor("transformUnit", id, tile, index, shouldBlock)) co_await pause(actionTime, shouldBlock);
}

void HeadlessEngine::rotateUnit(UnitId id, FaceDirection direction) {
  if (BoardUnit* unit = acceptFor("rotateUnit", id, direction)) unit->rotation = direction;
}

void HeadlessEngine::fortifyUnit(UnitId id) {
  if (BoardUnit* unit = acceptFor("fortifyUnit", id)) unit->fortified = true;
}

void HeadlessEngine::camouflageUnit(UnitId id) {
  if (BoardUnit* unit = acceptFor("camouflageUnit", id)) unit->camouflaged = true;
}

// What these two find depends on distances, so a scenario has to say it.
void HeadlessEngine::activateSonar(UnitId id) { accept("activateSonar", id); }

void HeadlessEngine::detectMines(UnitId id) { accept("detectMines", id); }

}  // namespace campaign
