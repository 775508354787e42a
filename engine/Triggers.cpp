/*
 * Turns each kind of registration a script can make into one `Trigger` record and passes it to the
 * engine behind the virtual `addTrigger`. A public method fills in the kind and the filters that
 * kind uses, leaves the other members at their defaults, which match everything, and goes through
 * `add` for the names. The callback itself is not kept: its parameter type limits what compiles,
 * and after that only its name travels on. Nothing in the record ties the kind to the event type,
 * so the `TriggerKind` and the `CallbackFor` of a method have to be changed together.
 */
#include "engine/Triggers.h"

#include <utility>

namespace campaign {

// Takes the record by value, so the names are written into a copy of its own. It doesn't look for
// an equal registration: the same call made twice hands over two records.
void Triggers::add(Trigger trigger, std::string_view callbackName, TriggerName name) {
  trigger.callbackName = callbackName;
  // A callback `onTurn` registered without a name gets `onTurn` here, so passing the callback to
  // `removeTrigger` finds it. Registered under the declared name `intro`, it is found by `intro`
  // only.
  trigger.triggerName = name.orElse(callbackName);
  // Both names must be set before this, as the record is given away here.
  addTrigger(std::move(trigger));
}

void Triggers::addOnGameResumeTrigger(PlainCallback callback, TriggerName name) {
  add({.kind = TriggerKind::GameResume}, callback.name(), name);
}

void Triggers::addOnTurnStartTrigger(TurnFilter when, CallbackFor<Turn> callback, TriggerName name) {
  // A round takes precedence over a turn when matched: round 3 fits turns 6 and 7, since both
  // halve to 3 in whole numbers.
  add({.kind = TriggerKind::TurnStart, .when = when}, callback.name(), name);
}

void Triggers::addOnTurnEndTrigger(TurnFilter when, CallbackFor<Turn> callback, TriggerName name) {
  add({.kind = TriggerKind::TurnEnd, .when = when}, callback.name(), name);
}

void Triggers::addOnUnitDestroyedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitDestroyed, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitHasAttackedTrigger(UnitFilter unit, CallbackFor<HasAttacked> callback, TriggerName name) {
  // One and the same unit has to pass template and id: a filter for template 4 and id 9 fails on
  // units 4/2 and 7/9, but passes on 4/9.
  add({.kind = TriggerKind::UnitHasAttacked, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitCapturedTrigger(UnitFilter unit, CallbackFor<Captured> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitCaptured, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitSightedTrigger(UnitFilter unit, Announce announce, CallbackFor<Sighted> callback,
                                       TriggerName name) {
  // `matches` doesn't read the flag, so announcing or not leaves the choice of units unchanged.
  // `halts` checks the kind first, so this flag can't stop a unit.
  add({.kind = TriggerKind::UnitSighted, .unit = unit, .flag = announce == Announce::yes}, callback.name(), name);
}

void Triggers::addOnUnitBySonarDetectedTrigger(UnitFilter unit, PlainCallback callback, TriggerName name) {
  add({.kind = TriggerKind::UnitBySonarDetected, .unit = unit}, callback.name(), name);
}

void Triggers::addOnEnterTileTrigger(Tile tile, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback,
                                     TriggerName name) {
  // The coordinates are compared separately: x 5 with y -1 fits every tile whose x is 5. Without
  // the stop flag the registration still matches, but `halts` is false for it. Designated
  // initializers must keep the order in which `Trigger` declares its members.
  add({.kind = TriggerKind::EnterTile, .unit = unit, .tile = tile, .flag = stopUnit == Stop::yes}, callback.name(),
      name);
}

void Triggers::addOnUnitMovedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitMoved, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitRotatedTrigger(PlayerId player, PlainCallback callback, TriggerName name) {
  // Only the owner is given; template and id stay `ANY`, so no particular unit is asked for.
  add({.kind = TriggerKind::UnitRotated, .unit = {player}}, callback.name(), name);
}

void Triggers::addOnUnitSelectedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitSelected, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitDeselectedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitDeselected, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitCreatedTrigger(PlayerId player, TemplateId templateId, CallbackFor<Unit> callback,
                                       TriggerName name) {
  // The braces fill `UnitFilter` by position, player and then template, so they depend on its
  // member order.
  add({.kind = TriggerKind::UnitCreated, .unit = {player, templateId}}, callback.name(), name);
}

void Triggers::addOnUnitPurchasedTrigger(PlayerId player, CallbackFor<Unit> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitPurchased, .unit = {player}}, callback.name(), name);
}

void Triggers::addOnUnitOccupiedTrigger(UnitFilter unit, CallbackFor<Transported> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitOccupied, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitUnloadedTrigger(UnitFilter unit, CallbackFor<Transported> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitUnloaded, .unit = unit}, callback.name(), name);
}

void Triggers::addOnUnitSuppliedTrigger(UnitFilter unit, CallbackFor<Supplied> callback, TriggerName name) {
  add({.kind = TriggerKind::UnitSupplied, .unit = unit}, callback.name(), name);
}

void Triggers::addOnBunkerClearedTrigger(UnitFilter unit, CallbackFor<BunkerCleared> callback, TriggerName name) {
  add({.kind = TriggerKind::BunkerCleared, .unit = unit}, callback.name(), name);
}

void Triggers::addOnMineTriggeredTrigger(PlayerId player, TemplateId templateId, CallbackFor<MineContact> callback,
                                         TriggerName name) {
  add({.kind = TriggerKind::MineTriggered, .unit = {player, templateId}}, callback.name(), name);
}

void Triggers::addOnMineDetectedTrigger(PlayerId player, TemplateId templateId, CallbackFor<MineContact> callback,
                                        TriggerName name) {
  add({.kind = TriggerKind::MineDetected, .unit = {player, templateId}}, callback.name(), name);
}

void Triggers::addOnMineDisamedTrigger(PlayerId player, PlainCallback callback, TriggerName name) {
  add({.kind = TriggerKind::MineDisamed, .unit = {player}}, callback.name(), name);
}

void Triggers::addOnSquadDestroyedTrigger(SquadId squad, CallbackFor<SquadId> callback, TriggerName name) {
  add({.kind = TriggerKind::SquadDestroyed, .squad = squad}, callback.name(), name);
}

void Triggers::addOnAiCalculationTrigger(CallbackFor<AiCalculation> callback, TriggerName name) {
  // With no filter set, this matches each occurrence of its kind.
  add({.kind = TriggerKind::AiCalculation, .flag = true}, callback.name(), name);
}

void Triggers::addOnOrderDefendSupportTrigger(CallbackFor<DefendCall> callback, TriggerName name) {
  add({.kind = TriggerKind::OrderDefendSupport}, callback.name(), name);
}

void Triggers::addOnOrderDefendRetreatTrigger(CallbackFor<DefendCall> callback, TriggerName name) {
  add({.kind = TriggerKind::OrderDefendRetreat}, callback.name(), name);
}

void Triggers::addOnTileSelectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback, TriggerName name) {
  // The player goes into the unit filter because `passesUnits` compares that member with the
  // occurrence's player, here the one who picked the tile. With template and id open, the
  // occurrence needs no units.
  add({.kind = TriggerKind::TileSelected, .unit = {player}, .tile = tile}, callback.name(), name);
}

void Triggers::addOnTileDeselectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback, TriggerName name) {
  add({.kind = TriggerKind::TileDeselected, .unit = {player}, .tile = tile}, callback.name(), name);
}

void Triggers::addOnInteractionTileSelectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback,
                                                   TriggerName name) {
  add({.kind = TriggerKind::InteractionTileSelected, .unit = {player}, .tile = tile}, callback.name(), name);
}

void Triggers::addOnInteractionButtonSelectedTrigger(UnitFilter unit, InteractionButton button, PlainCallback callback,
                                                     TriggerName name) {
  // Unit and button must both pass; a button left at `ANY` fits each button of the units chosen.
  add({.kind = TriggerKind::InteractionButtonSelected, .unit = unit, .button = button}, callback.name(), name);
}

void Triggers::addOnInteractionButtonDeselectedTrigger(UnitFilter unit, InteractionButton button,
                                                       PlainCallback callback, TriggerName name) {
  add({.kind = TriggerKind::InteractionButtonDeselected, .unit = unit, .button = button}, callback.name(), name);
}

void Triggers::addOnControllerSelectedTileTrigger(Tile tile, CallbackFor<Tile> callback, TriggerName name) {
  // No player is stored, so the tile alone decides.
  add({.kind = TriggerKind::ControllerSelectedTile, .tile = tile}, callback.name(), name);
}

void Triggers::addOnControllerButtonReleasedTrigger(ControllerButton button, PlainCallback callback, TriggerName name) {
  // Controller buttons have a member of their own, apart from the `button` of the interaction
  // kinds.
  add({.kind = TriggerKind::ControllerButtonReleased, .controllerButton = button}, callback.name(), name);
}

}  // namespace campaign
