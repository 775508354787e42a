// The conditions that several of the players' actions share.
#include <algorithm>

#include "headless/Errors.h"
#include "headless/Players.h"
#include "headless/UnitKinds.h"

namespace campaign {

void Players::requireGame() const {
  if (!game.dispatcher.started()) throw Refused{"the game has not started"};
  if (game.dispatcher.over()) throw Refused{"the game is over"};
}

void Players::requireInput() const {
  requireGame();
  if (game.dispatcher.turnIsEnding()) throw Refused{"the turn is ending"};
  // The computer's side is done here: cutscenes and blocked input hold up the human side alone.
  if (!humanOnTurn()) return;
  if (game.controls.inCutscene) throw Refused{"a cutscene is on"};
  if (!game.controls.inputFree()) throw Refused{"input is blocked"};
}

void Players::requireOpen(Tile tile) const {
  if (humanOnTurn() && !game.controls.isOpen(tile)) throw Refused{words("tile", place(tile), "is locked")};
}

void Players::requireButton(InteractionButton button) {
  if (humanOnTurn() && !game.controls.button(button).pressable()) {
    throw Refused{words("button", button, "cannot be pressed")};
  }
}

void Players::requireSquad(SquadId squad) const {
  requireGame();
  // `NO_SQUAD` is refused by itself, because units outside any squad carry it and would otherwise
  // pass for a squad.
  if (squad == NO_SQUAD || game.world.board.squad(squad).empty()) throw Refused{words("squad", squad, "has no units")};
}

// Checks the outcome that a strike claims, list by list, without changing anything. Whoever is
// killed, cleared or wounded must be the attacker, the defender, one of those hit, or a unit
// inside a bunker that is hit. If bunker 7 is hit and unit 9 sits in it, 9 may be killed though
// `hit` does not name it.
void Players::requireResults(const Strike& strike) {
  const auto isHit = [&](UnitId id) { return id == strike.defender || std::ranges::count(strike.hit, id) > 0; };
  const auto requireInvolved = [&](UnitId id) {
    // A unit in a bunker can be shot in it.
    const BoardUnit* holder = game.world.board.find(living(id).holder);
    const bool isCrew = holder && kindOf(holder->templateId) == UnitKind::bunker && isHit(holder->id);
    if (id != strike.attacker && !isHit(id) && !isCrew) throw Refused{words("unit", id, "has no part in the attack")};
  };
  if (strike.hit.empty()) throw Refused{"the attack hits nobody"};
  for (const UnitId id : strike.hit) {
    if (!inTheOpen(id).switches.attackable) throw Refused{words("unit", id, "cannot be attacked")};
    // The count includes the id itself, so a second mention makes it 2 and is refused.
    if (std::ranges::count(strike.hit, id) > 1) throw Refused{words("unit", id, "is hit twice")};
  }
  for (const UnitId id : strike.killed) {
    requireInvolved(id);
    if (std::ranges::count(strike.killed, id) > 1) throw Refused{words("unit", id, "is killed twice")};
  }
  for (const UnitId id : strike.cleared) {
    requireInvolved(id);
    const BoardUnit& bunker = living(id);
    // An owner is the sign that a bunker is manned; one of `NO_PLAYER` has nobody to clear out.
    if (kindOf(bunker.templateId) != UnitKind::bunker || bunker.playerId == NO_PLAYER ||
        std::ranges::count(strike.cleared, id) > 1) {
      throw Refused{words("unit", id, "is no manned bunker or nest")};
    }
  }
  for (const auto& [id, health] : strike.wounded) {
    requireInvolved(id);
    // A unit brought down to 0 belongs in `killed` instead.
    if (health < 1) throw Refused{"a wounded unit has at least health 1"};
  }
}

BoardUnit& Players::living(UnitId id) {
  requireGame();
  BoardUnit* unit = game.world.board.find(id);
  if (!unit) throw Refused{words("there is no unit", id)};
  return *unit;
}

BoardUnit& Players::inTheOpen(UnitId id) {
  BoardUnit& unit = living(id);
  if (unit.holder != NO_UNIT) throw Refused{words("unit", id, "is aboard unit", unit.holder)};
  return unit;
}

BoardUnit& Players::mine(UnitId id) {
  BoardUnit& unit = living(id);
  if (kindOf(unit.templateId) != UnitKind::mine) throw Refused{words("unit", id, "is no mine")};
  return unit;
}

// The turn is checked before the controls, and the lock of the tile last. Without an `ability`, as
// when `unload` asks about a holder, the test of the switch is left out.
BoardUnit& Players::actor(UnitId id, std::optional<ComponentType> ability) {
  BoardUnit& unit = inTheOpen(id);
  if (unit.playerId != game.dispatcher.turn().playerId) throw Refused{words("the side of unit", id, "is not on turn")};
  requireInput();
  if (ability && !unit.switches.can(*ability)) throw Refused{words("unit", id, "has", *ability, "switched off")};
  // The selection outlasts a tile lock; any other unit has to be picked first.
  if (game.controls.selected != id) requireOpen(unit.tile);
  return unit;
}

BoardUnit& Players::mover(UnitId id) {
  BoardUnit& unit = actor(id, ComponentType::MOVEMENT);
  if (!isMobile(unit.templateId)) throw Refused{words("a", unit.templateId, "cannot move")};
  // Points can be fractional, so a unit with 0.5 left passes. Whether they pay for the path is not
  // checked here.
  if (unit.actionPoints <= 0) throw Refused{words("unit", id, "has no action points")};
  return unit;
}

BoardUnit& Players::seller(UnitId baseId, TemplateId templateId) {
  BoardUnit& base = actor(baseId, ComponentType::DEALER);
  const bool isBase = isCarrier(base.templateId) || kindOf(base.templateId) == UnitKind::building;
  // The stock is kept as a list of exceptions: a base sells any template that `notForSale` does
  // not name.
  if (!isBase || std::ranges::count(base.notForSale, templateId) > 0) {
    throw Refused{words("unit", baseId, "does not sell", templateId)};
  }
  return base;
}

}  // namespace campaign
