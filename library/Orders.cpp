/*
 * Turns order rows into engine orders. The helpers all end in give, which adds the order first and
 * then switches its flags through the id it got back. A sequence is several such calls in a row,
 * so the squad receives its orders in the order the calls are written.
 */
#include "library/Orders.h"

namespace campaign {

OrderId Orders::give(const OrderRow& order) {
  const OrderId id = engine.addOrder(order.squad, order.target, order.radius, order.kind);
  for (const auto& [flag, on] : order.flags.switches) {
    // An OrderFlags always has four slots, so {FLAG_IS_IMPORTANT} leaves three empty ones to pass
    // over.
    if (!flag) continue;
    if (on) {
      engine.enableOrderFlag(id, *flag);
    } else {
      engine.disableOrderFlag(id, *flag);
    }
  }
  return id;
}

void Orders::giveAll(std::span<const OrderRow> table) {
  for (const OrderRow& order : table) give(order);
}

void Orders::holdTile(SquadId squad, Tile tile, int radius) { give({squad, tile, radius, AiOrder::DEFEND}); }

void Orders::holdBuilding(SquadId squad, UnitId building, Tile tile, int radius) {
  give({squad, building, radius, AiOrder::DEFEND});
  holdTile(squad, tile, radius);
}

void Orders::guardBuilding(SquadId squad, UnitId building, Tile tile, int radius) {
  give({squad, building, radius, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}});
  holdTile(squad, tile, radius);
}

void Orders::strike(SquadId squad, Target target, int radius, OrderFlags flags) {
  give({squad, target, radius, AiOrder::ATTACK, flags});
}

void Orders::strikeAndHold(SquadId squad, Target target, int radius, OrderFlags flags) {
  strike(squad, target, radius, flags);
  give({squad, target, radius, AiOrder::DEFEND});
}

void Orders::landing(SquadId squad, Tile coast, int coastRadius, Target target, int radius) {
  give({squad, coast, coastRadius, AiOrder::MOVE, {FLAG_MOVE_TO_COAST_AND_UNLOAD}});
  strike(squad, target, radius);
}

void Orders::redirect(SquadId squad, DefendCall call) {
  // The removal has to come first: after holdTile it would take the new order away too.
  engine.removeAllOrders(squad);
  holdTile(squad, call.tile, call.radius);
}

}  // namespace campaign
