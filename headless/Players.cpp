/*
 * Runs the checks of a player's action first and then makes the change or reports it. Helpers such
 * as `actor`, `mover` and `seller` look up a unit and check it in one call, so the steps after
 * them can work with the reference they return. Moves, strikes, captures, boarding and unloading
 * are handed to the battlefield; other actions set units or controls here and raise the event
 * themselves. The squad functions work on the orders in `game.world`.
 */
#include "headless/Players.h"

#include <utility>

#include "headless/Errors.h"
#include "headless/UnitKinds.h"

namespace campaign {
namespace {

// Compares the owners alone: a unit of `NO_PLAYER` passes as the enemy of either side, while two
// such units count as one side.
void requireEnemies(const BoardUnit& one, const BoardUnit& other) {
  if (one.playerId == other.playerId) throw Refused{words("units", one.id, "and", other.id, "are on the same side")};
}

}  // namespace

void Players::raise(const BoardUnit& unit, TriggerKind kind, Event event) {
  game.dispatcher.raise(Battlefield::about(unit, kind, std::move(event)));
}

// ---- Actions of the side on turn

void Players::endTurn() {
  requireInput();
  // `requireInput` has already refused a turn that is ending, so it is not ended twice. The button
  // binds only the human side.
  if (humanOnTurn() && !game.controls.endTurnButton.pressable()) throw Refused{"the end-turn button is disabled"};
  game.dispatcher.endTurn(Dispatcher::EndedBy::player);
}

void Players::move(UnitId id, const std::vector<Tile>& path) {
  BoardUnit& unit = mover(id);
  // The path needs at least one tile, for its last one is read here. The tiles on the way are not
  // checked against the locks.
  requireOpen(path.back());
  game.battlefield.move(unit, path);
}

void Players::attack(const Strike& strike) {
  const BoardUnit& attacker = actor(strike.attacker, ComponentType::ATTACK);
  // Must stay ahead of `strike.hit.front()`, since it refuses an attack that hits nobody.
  requireResults(strike);
  if (strike.defender != NO_UNIT) requireEnemies(attacker, inTheOpen(strike.defender));
  requireOpen(living(strike.hit.front()).tile);
  game.battlefield.attack(strike);
}

void Players::capture(UnitId targetId, UnitId capturerId) {
  BoardUnit& capturer = actor(capturerId, ComponentType::CAPTURE);
  BoardUnit& target = inTheOpen(targetId);
  requireEnemies(capturer, target);
  if (!target.switches.capturable || !target.switches.attackable) {
    throw Refused{words("unit", targetId, "cannot be captured")};
  }
  requireOpen(target.tile);
  game.battlefield.capture(capturer, target);
}

void Players::select(UnitId id) {
  const BoardUnit& unit = inTheOpen(id);
  requireInput();
  requireOpen(unit.tile);
  // Comes after the checks, so a refusal keeps the old selection. If the selected unit is no
  // longer found, `deselect` would refuse, so it is passed over.
  if (game.world.board.find(game.controls.selected)) deselect();
  game.controls.selected = id;
  raise(unit, TriggerKind::UnitSelected, handle(unit));
}

void Players::deselect() {
  requireInput();
  const BoardUnit* unit = game.world.board.find(game.controls.selected);
  if (!unit) throw Refused{"no unit is selected"};
  game.controls.selected = NO_UNIT;
  game.controls.gesture = {};
  raise(*unit, TriggerKind::UnitDeselected, handle(*unit));
}

void Players::board(UnitId id, UnitId holderId) {
  BoardUnit& unit = mover(id);
  BoardUnit& holder = inTheOpen(holderId);
  // A holder without an owner takes units of either side, such as the bunker that `build` sets up
  // for `NO_PLAYER`.
  if ((holder.playerId != unit.playerId && holder.playerId != NO_PLAYER) || !Board::hasRoom(holder, unit.templateId)) {
    throw Refused{words("unit", holderId, "has no room for unit", id)};
  }
  requireOpen(holder.tile);
  game.battlefield.board(unit, holder);
}

void Players::unload(UnitId id, Tile tile) {
  BoardUnit& unit = living(id);
  if (unit.holder == NO_UNIT) throw Refused{words("unit", id, "is not aboard")};
  // Called for its checks alone: the holder must be on turn, free to act and not itself aboard
  // something.
  actor(unit.holder, std::nullopt);
  requireOpen(tile);
  game.battlefield.unload(unit, tile);
}

void Players::supply(UnitId id, UnitId supplierId, int health) {
  const BoardUnit& supplier = actor(supplierId, ComponentType::SUPPLIER);
  BoardUnit& unit = living(id);
  if (unit.playerId != supplier.playerId || !unit.switches.can(ComponentType::SUPPLYABLE) || health < 1) {
    throw Refused{words("unit", id, "cannot be so supplied")};
  }
  requireOpen(unit.tile);
  // `health` is the new value, not an addition: a unit at 30 supplied with 80 stands at 80.
  unit.health = health;
  raise(unit, TriggerKind::UnitSupplied, Supplied{handle(supplier), handle(unit)});
}

void Players::rotate(UnitId id, FaceDirection direction) {
  BoardUnit& unit = actor(id, ComponentType::ROTATION);
  requireButton(InteractionButton::ROTATE);
  unit.rotation = direction;
  raise(unit, TriggerKind::UnitRotated);
}

void Players::buy(TemplateId templateId, UnitId baseId, std::optional<Tile> tile) {
  BoardUnit& base = seller(baseId, templateId);
  if (isCarrier(base.templateId)) requireButton(carrierMenuFor(templateId));
  requireButton(InteractionButton::REINFORCEMENT + templateId);
  if (tile) requireOpen(*tile);
  deliver(templateId, base, tile);
}

void Players::deliver(TemplateId templateId, BoardUnit& base, std::optional<Tile> tile) {
  Board& board = game.world.board;
  // Worked out before `tile` is filled in below, since a missing tile is what lets a plane go
  // aboard.
  const bool goesAboard = !tile && kindOf(templateId) == UnitKind::plane && Board::hasRoom(base, templateId);
  if (!tile) tile = board.freeTileNear(base.reinforcementTile == NO_TILE ? base.tile : base.reinforcementTile);
  BoardUnit& unit = board.create(base.playerId, templateId, *tile, NO_SQUAD);
  if (goesAboard) board.load(unit, base);
  raise(unit, TriggerKind::UnitPurchased, handle(unit));
}

void Players::build(TemplateId templateId, UnitId builderId, Tile tile) {
  const bool isMine = kindOf(templateId) == UnitKind::mine;
  const BoardUnit& builder = actor(builderId, isMine ? ComponentType::MINE_LAYER : ComponentType::BUILDER);
  if (!isMine && kindOf(templateId) != UnitKind::bunker) throw Refused{words("a", templateId, "cannot be built")};
  requireButton(isMine ? InteractionButton::LAY_MINES : InteractionButton::BUILDER + templateId);
  requireOpen(tile);
  // A mine belongs to the side that lays it. A bunker starts without an owner, so `board` can let
  // in units of either side.
  const BoardUnit& unit = game.world.board.create(isMine ? builder.playerId : NO_PLAYER, templateId, tile, NO_SQUAD);
  raise(unit, TriggerKind::UnitCreated, handle(unit));
}

void Players::detect(const std::vector<UnitId>& mineIds, UnitId finderId) {
  if (mineIds.empty()) throw Refused{"there are no such units"};
  // Checks all the mines before the first event is raised, so one bad id among several leaves no
  // partial report.
  for (const UnitId id : mineIds) {
    const BoardUnit& found = mine(id);
    requireEnemies(actor(finderId, ComponentType::DETECT_MINE), found);
  }
  requireButton(InteractionButton::DETECT_MINES);
  for (const UnitId id : mineIds) {
    const BoardUnit& found = mine(id);
    raise(found, TriggerKind::MineDetected, MineContact{found.tile, finderId});
  }
}

void Players::disarm(UnitId mineId, UnitId engineerId) {
  BoardUnit& found = mine(mineId);
  requireEnemies(actor(engineerId, ComponentType::DISARM_MINE), found);
  requireButton(InteractionButton::DISARM_MINE);
  requireOpen(found.tile);
  game.battlefield.remove(found);
  // `found` is still read after the removal, which relies on the board keeping units that are
  // gone.
  raise(found, TriggerKind::MineDisamed);
}

// ---- Reactions

void Players::sight(UnitId seenId, UnitId seerId) {
  const BoardUnit& seen = inTheOpen(seenId);
  const BoardUnit& seer = inTheOpen(seerId);
  requireEnemies(seen, seer);
  raise(seen, TriggerKind::UnitSighted, Sighted{handle(seer), handle(seen)});
}

void Players::findBySonar(UnitId id) { raise(inTheOpen(id), TriggerKind::UnitBySonarDetected); }

void Players::setOffMine(const Strike& strike) {
  const BoardUnit& laid = mine(strike.attacker);
  requireResults(strike);
  // Only the first unit hit must be an enemy of the mine; the others in the blast may be of either
  // side.
  requireEnemies(laid, living(strike.hit.front()));
  game.battlefield.explode(strike);
}

// ---- The computer's squads

void Players::calculate(SquadId squad) {
  requireSquad(squad);
  if (humanOnTurn()) throw Refused{"the computer is not on turn"};
  if (!game.world.aiCalculates) throw Refused{"the computer works out no moves"};
  AiCalculation event{squad, std::nullopt, {}};
  for (const SquadOrder& order : game.world.ordersOf(squad)) event.allMainOrderData.push_back({order.id});
  // Repeats the first order, and stays empty for a squad without orders, which still gets its
  // event.
  if (!event.allMainOrderData.empty()) event.mainOrderData = event.allMainOrderData.front();
  game.dispatcher.raise({.kind = TriggerKind::AiCalculation, .event = std::move(event)});
}

void Players::finishOrders(SquadId squad, std::optional<int> count) {
  requireSquad(squad);
  // The ids come from this separate list, since the loop erases from `game.world.orders`. Of three
  // orders, a count of 2 drops the first two, no count drops all three, and a count of 4 is
  // refused before anything changes.
  const auto orders = game.world.ordersOf(squad);
  const int left = static_cast<int>(orders.size());
  if (count.value_or(left) > left) throw Refused{words("squad", squad, "has only", left, "orders")};
  for (int done = 0; done < count.value_or(left); ++done) {
    std::erase_if(game.world.orders, [&](const SquadOrder& order) { return order.id == orders[done].id; });
  }
}

void Players::callSupport(SquadId squad) {
  requireSquad(squad);
  for (const SquadOrder& order : game.world.ordersOf(squad)) {
    if (order.flags.contains(FLAG_IS_IMPORTANT)) return raiseDefendCall(TriggerKind::OrderDefendSupport, order);
  }
  throw Refused{words("squad", squad, "has no important order")};
}

void Players::callRetreat(SquadId squad) {
  requireSquad(squad);
  for (const SquadOrder& order : game.world.ordersOf(squad)) {
    if (order.kind == AiOrder::DEFEND && !order.flags.contains(FLAG_IS_IMPORTANT)) {
      return raiseDefendCall(TriggerKind::OrderDefendRetreat, order);
    }
  }
  throw Refused{words("squad", squad, "has no DEFEND order that it may give up")};
}

void Players::raiseDefendCall(TriggerKind kind, const SquadOrder& order) {
  const BoardUnit* defended = game.world.board.find(order.target.unit);
  // A defended unit may have moved since the order was given, so its present tile counts; the
  // target's own tile serves when no unit is found.
  const Tile middle = defended ? defended->tile : order.target.tile;
  game.dispatcher.raise({.kind = kind, .event = DefendCall{order.squad, order.target.unit, middle, order.radius}});
}

}  // namespace campaign
