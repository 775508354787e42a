/*
 * Turns trigger registrations and journal entries into lines of text that can be read or compared.
 * When the journal keeps calls, `HeadlessEngine::addTrigger` has a registration described here and
 * passes the description on as the name of the traced call. `Journal::trace` later picks the call
 * and step lines out of everything noted, in the order in which they were noted. Nothing here
 * changes the trigger or the journal.
 */
#include "headless/Journal.h"

#include "headless/Words.h"

namespace campaign {
namespace {

// Rebuilds the registering call from the trigger's kind, followed by the filters listed for that
// kind. A filter that its case doesn't list is left out of the text, even if the trigger carries
// one.
std::string nameAndFilters(const Trigger& trigger) {
  const auto& [player, templateId, unitId] = trigger.unit;
  const std::string unit = words(player, templateId, unitId);
  const std::string when = words(trigger.when.player, trigger.when.turn, trigger.when.round);
  // The event is named without its prefix and suffix: `TurnEnd` becomes `addOnTurnEndTrigger`,
  // then the filters follow.
  const auto call = [](const char* event, const auto&... filters) {
    return words("addOn" + std::string{event} + "Trigger", filters...);
  };
  switch (trigger.kind) {
    using enum TriggerKind;
    case GameResume: return call("GameResume");
    case TurnStart: return call("TurnStart", when);
    case TurnEnd: return call("TurnEnd", when);
    case UnitDestroyed: return call("UnitDestroyed", unit);
    case UnitHasAttacked: return call("UnitHasAttacked", unit);
    case UnitCaptured: return call("UnitCaptured", unit);
    case UnitSighted: return call("UnitSighted", unit, trigger.flag);
    case UnitBySonarDetected: return call("UnitBySonarDetected", unit);
    case EnterTile: return call("EnterTile", trigger.tile, unit, trigger.flag);
    case UnitMoved: return call("UnitMoved", unit);
    case UnitRotated: return call("UnitRotated", player);
    case UnitSelected: return call("UnitSelected", unit);
    case UnitDeselected: return call("UnitDeselected", unit);
    case UnitCreated: return call("UnitCreated", player, templateId);
    case UnitPurchased: return call("UnitPurchased", player);
    case UnitOccupied: return call("UnitOccupied", unit);
    case UnitUnloaded: return call("UnitUnloaded", unit);
    case UnitSupplied: return call("UnitSupplied", unit);
    case BunkerCleared: return call("BunkerCleared", unit);
    // Mine events put a fixed -1 second and the template third, unlike the usual order of player,
    // template and unit.
    case MineTriggered: return call("MineTriggered", player, -1, templateId);
    case MineDetected: return call("MineDetected", player, -1, templateId);
    case MineDisamed: return call("MineDisamed", player);
    case SquadDestroyed: return call("SquadDestroyed", trigger.squad);
    case AiCalculation: return call("AiCalculation", trigger.flag);
    case OrderDefendSupport: return call("OrderDefendSupport");
    case OrderDefendRetreat: return call("OrderDefendRetreat");
    case TileSelected: return call("TileSelected", trigger.tile, player);
    case TileDeselected: return call("TileDeselected", trigger.tile, player);
    case InteractionTileSelected: return call("InteractionTileSelected", trigger.tile, player);
    case InteractionButtonSelected: return call("InteractionButtonSelected", unit, trigger.button);
    case InteractionButtonDeselected: return call("InteractionButtonDeselected", unit, trigger.button);
    case ControllerSelectedTile: return call("ControllerSelectedTile", trigger.tile);
    case ControllerButtonReleased: return call("ControllerButtonReleased", trigger.controllerButton);
  }
  // Reached only by a kind without a case above, so a newly added kind reads `addOnUnknownTrigger`
  // until it gets one.
  return call("Unknown");
}

}  // namespace

std::vector<std::string> Journal::trace() const {
  std::vector<std::string> trace;
  for (const JournalLine& line : lines) {
    // Calls carry their time; steps carry a `> ` mark instead. Lines of other kinds, such as the
    // story, are skipped.
    if (line.kind == JournalLine::Kind::call) trace.push_back(words(line.time, line.text));
    if (line.kind == JournalLine::Kind::step) trace.push_back("> " + line.text);
  }
  return trace;
}

std::string describeRegistration(const Trigger& trigger) {
  // The callback and the trigger's name come last, after however many filters the kind has.
  return words(nameAndFilters(trigger), trigger.callbackName, trigger.triggerName);
}

}  // namespace campaign
