// The computer's orders. Nobody carries them out; they are kept for the script to read back.
#include <algorithm>

#include "headless/HeadlessEngine.h"

namespace campaign {

// The number is taken before accept, so the caller gets an id of its own even when no order is
// stored. If the next number is 7 and the call is turned down, 7 is returned, matches no order,
// and the next call gets 8.
OrderId HeadlessEngine::addOrder(SquadId squad, Target target, int radius, AiOrder kind) {
  const OrderId id{world.nextOrderId++};
  if (accept("addOrder", squad, target.tile, target.unit, radius, kind)) {
    world.orders.push_back({id, squad, target, radius, kind, {}});
  }
  return id;
}

void HeadlessEngine::removeOrder(SquadId squad, OrderId id) {
  if (!accept("removeOrder", squad, id)) return;
  // Squad and id must both match, so an order's id given with the wrong squad removes nothing.
  std::erase_if(world.orders, [&](const SquadOrder& order) { return order.squad == squad && order.id == id; });
}

void HeadlessEngine::removeAllOrders(SquadId squad) {
  if (!accept("removeAllOrders", squad)) return;
  std::erase_if(world.orders, [&](const SquadOrder& order) { return order.squad == squad; });
}

void HeadlessEngine::enableOrderFlag(OrderId id, AiOrderFlag flag) {
  // An id that was never stored or has been removed gives end() here, and the call then changes
  // nothing.
  const auto order = std::ranges::find(world.orders, id, &SquadOrder::id);
  if (accept("enableOrderFlag", id, flag) && order != world.orders.end()) order->flags.insert(flag);
}

void HeadlessEngine::disableOrderFlag(OrderId id, AiOrderFlag flag) {
  const auto order = std::ranges::find(world.orders, id, &SquadOrder::id);
  if (accept("disableOrderFlag", id, flag) && order != world.orders.end()) order->flags.erase(flag);
}

// Counts the stored orders of the squad whatever accept returns. Since orders are not carried out,
// the number falls only through the two remove calls.
int HeadlessEngine::getSquadOrderCount(SquadId squad) {
  accept("getSquadOrderCount", squad);
  return static_cast<int>(std::ranges::count(world.orders, squad, &SquadOrder::squad));
}

// Leaves the stored orders of the squad as they are; the new state is passed to accept and not
// kept here.
void HeadlessEngine::changeSquadState(PlayerId player, SquadId squad, AiState state) {
  accept("changeSquadState", player, squad, state);
}

void HeadlessEngine::setAiAttackPriority(TemplateId templateId, int priority, Preferred preferred) {
  accept("setAiAttackPriority", templateId, priority, preferred);
}

void HeadlessEngine::setSquadCamouCount(SquadId squad, int count) { accept("setSquadCamouCount", squad, count); }

void HeadlessEngine::setSquadFortifyCount(SquadId squad, int count) { accept("setSquadFortifyCount", squad, count); }

void HeadlessEngine::disableAICalculation() {
  // Nothing in these calls switches it on again.
  if (accept("disableAICalculation")) world.aiCalculates = false;
}

}  // namespace campaign
