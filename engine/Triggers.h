// How a script asks to be called back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Callback.h"
#include "engine/Types.h"

namespace campaign {

/// Which units a trigger is about. What is left out matches all.
struct UnitFilter {
  PlayerId player = ANY;
  TemplateId templateId = ANY;
  UnitId id = ANY;
};

/// Which turns a trigger is about; -1 matches all. Where a round is given it decides, and the turn is ignored.
struct TurnFilter {
  PlayerId player = ANY;
  int turn = -1;
  int round = -1;
};

/// Each kind with the members of `Trigger` that filter it, and the event that its callback is given.
enum class TriggerKind {
  GameResume,                   ///< no filter -> `NoEvent`
  TurnStart,                    ///< when -> `Turn`
  TurnEnd,                      ///< when -> `Turn`
  UnitDestroyed,                ///< unit -> `Unit`
  UnitHasAttacked,              ///< unit -> `HasAttacked`
  UnitCaptured,                 ///< unit -> `Captured`
  UnitSighted,                  ///< unit -> `Sighted`
  UnitBySonarDetected,          ///< unit -> `NoEvent`
  EnterTile,                    ///< tile, unit -> `EnterTile`
  UnitMoved,                    ///< unit -> `Unit`
  UnitRotated,                  ///< unit.player -> `NoEvent`
  UnitSelected,                 ///< unit -> `Unit`
  UnitDeselected,               ///< unit -> `Unit`
  UnitCreated,                  ///< unit.player, unit.templateId -> `Unit`
  UnitPurchased,                ///< unit.player -> `Unit`
  UnitOccupied,                 ///< unit -> `Transported`
  UnitUnloaded,                 ///< unit -> `Transported`
  UnitSupplied,                 ///< unit -> `Supplied`
  BunkerCleared,                ///< unit -> `BunkerCleared`
  MineTriggered,                ///< unit.player, unit.templateId -> `MineContact`
  MineDetected,                 ///< unit.player, unit.templateId -> `MineContact`
  MineDisamed,                  ///< unit.player -> `NoEvent`
  SquadDestroyed,               ///< squad -> `SquadId`
  AiCalculation,                ///< no filter -> `AiCalculation`
  OrderDefendSupport,           ///< no filter -> `DefendCall`
  OrderDefendRetreat,           ///< no filter -> `DefendCall`
  TileSelected,                 ///< tile, unit.player -> `Tile`
  TileDeselected,               ///< tile, unit.player -> `Tile`
  InteractionTileSelected,      ///< tile, unit.player -> `Tile`
  InteractionButtonSelected,    ///< unit, button -> `NoEvent`
  InteractionButtonDeselected,  ///< unit, button -> `NoEvent`
  ControllerSelectedTile,       ///< tile -> `Tile`
  ControllerButtonReleased,     ///< controllerButton -> `NoEvent`
};

/// One registration, as a game keeps and saves it. The filters that its kind does not use are -1.
struct Trigger {
  TriggerKind kind{};
  UnitFilter unit{};
  Tile tile = NO_TILE;
  TurnFilter when{};
  SquadId squad = ANY;
  InteractionButton button = ANY;
  ControllerButton controllerButton = ANY;
  bool flag = false;  ///< `Stop` for enter-tile, `Announce` for unit-sighted; always set for AI-calculation.
  std::string callbackName{};
  std::string triggerName{};  ///< The name given, or else `callbackName`: what `removeTrigger` compares.
};

/// Something that happened, as the filters of its kind see it, for `matches`. What no filter of its kind reads may be
/// left out.
struct Occurrence {
  struct Party {
    TemplateId templateId;
    UnitId id;
  };

  TriggerKind kind;
  /// The owner of the unit that the filter is for, as `Triggers` says: has-attacked the attacker's, unit-captured the
  /// capturer's (the unit's new owner), bunker-cleared the owner before, the mine kinds the mine's. For the tile kinds
  /// the player who picked, for the turn kinds the player on turn.
  PlayerId player = NO_PLAYER;
  /// The unit that the filter is for; has-attacked gives the attacker, the defender and each unit hit, and matches if
  /// one of them passes both the template and the unit filter.
  std::vector<Party> units;
  Tile tile = NO_TILE;
  SquadId squad = NO_SQUAD;
  int turn = -1;  ///< Of the turn kinds, counted from 0; its round is `turn / 2` (rule 4 of `ScriptManager`).
  InteractionButton button = ANY;
  ControllerButton controllerButton = ANY;
  Event event;  ///< What the callbacks are given.
};

namespace matching {

template <class T>
bool passes(T filter, T value) {
  return filter == static_cast<T>(-1) || filter == value;
}

inline bool passesUnits(const UnitFilter& filter, const Occurrence& occurrence) {
  if (!passes(filter.player, occurrence.player)) return false;
  if (number(filter.templateId) == -1 && filter.id == NO_UNIT) return true;
  for (const Occurrence::Party unit : occurrence.units) {
    if (passes(filter.templateId, unit.templateId) && passes(filter.id, unit.id)) return true;
  }
  return false;
}

inline bool passesTurn(const TurnFilter& filter, const Occurrence& occurrence) {
  if (!passes(filter.player, occurrence.player)) return false;
  return filter.round == -1 ? passes(filter.turn, occurrence.turn) : filter.round == occurrence.turn / 2;
}

}  // namespace matching

/// Whether the registration is for this: its kind, and each of its filters is -1 or passes. A game calls it for every
/// registration as the event's turn comes (rule 1 of `ScriptManager`), and the matching ones run in the order
/// registered. Inline, as a game calls it for every registration.
[[nodiscard]] inline bool matches(const Trigger& trigger, const Occurrence& occurrence) {
  using namespace matching;
  // The filters that a kind does not use are -1, so one test serves all kinds.
  return trigger.kind == occurrence.kind && passes(trigger.tile.x, occurrence.tile.x) &&
         passes(trigger.tile.y, occurrence.tile.y) && passesUnits(trigger.unit, occurrence) &&
         passesTurn(trigger.when, occurrence) && passes(trigger.squad, occurrence.squad) &&
         passes(trigger.button, occurrence.button) && passes(trigger.controllerButton, occurrence.controllerButton);
}
/// Whether the registration halts the unit that enters a tile: it matches and has the stop flag (rule 10).
[[nodiscard]] inline bool halts(const Trigger& trigger, const Occurrence& entering) {
  return trigger.kind == TriggerKind::EnterTile && trigger.flag && matches(trigger, entering);
}

/// The name that a group of registrations is removed by: a string, or a callback standing for its own name.
class TriggerName {
 public:
  /// In a registration: the name of its callback.
  TriggerName() = default;
  TriggerName(const NamedCallback& callback) : name{callback.name()} {}
  /// A name that its script declares, such as the library's `TriggerLabel`. No string converts to one by itself, so
  /// that a misspelt name written out in a map does not compile.
  static TriggerName declared(std::string_view name) { return TriggerName{name}; }

  [[nodiscard]] std::string_view orElse(std::string_view fallback) const { return name.value_or(fallback); }

 private:
  explicit TriggerName(std::string_view name) : name{name} {}

  std::optional<std::string_view> name;
};

/// The trigger operations of `ScriptManager`. A registration fires on every matching event until it is removed.
/// Its callback reads that kind's event or reads nothing; any other does not compile.
class Triggers {
 public:
  virtual ~Triggers() = default;

  /// A saved game has been loaded.
  void addOnGameResumeTrigger(PlainCallback callback, TriggerName name = {});
  void addOnTurnStartTrigger(TurnFilter when, CallbackFor<Turn> callback, TriggerName name = {});
  void addOnTurnEndTrigger(TurnFilter when, CallbackFor<Turn> callback, TriggerName name = {});
  /// The filter is for the unit and its owner at death.
  void addOnUnitDestroyedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {});
  /// The player is the attacker's owner; template and id match the attacker, the defender or a unit hit.
  void addOnUnitHasAttackedTrigger(UnitFilter unit, CallbackFor<HasAttacked> callback, TriggerName name = {});
  /// The player is the capturer; template and id are the captured unit's.
  void addOnUnitCapturedTrigger(UnitFilter unit, CallbackFor<Captured> callback, TriggerName name = {});
  /// The filter is for the unit that is seen.
  void addOnUnitSightedTrigger(UnitFilter unit, Announce announce, CallbackFor<Sighted> callback,
                               TriggerName name = {});
  /// The filter is for the unit that is detected.
  void addOnUnitBySonarDetectedTrigger(UnitFilter unit, PlainCallback callback, TriggerName name = {});
  /// The filter is for the entering unit. Column or row -1 means any.
  void addOnEnterTileTrigger(Tile tile, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback,
                             TriggerName name = {});
  /// After the move.
  void addOnUnitMovedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {});
  void addOnUnitRotatedTrigger(PlayerId player, PlainCallback callback, TriggerName name = {});
  void addOnUnitSelectedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {});
  void addOnUnitDeselectedTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {});
  /// A player has laid a mine or built a nest.
  void addOnUnitCreatedTrigger(PlayerId player, TemplateId templateId, CallbackFor<Unit> callback,
                               TriggerName name = {});
  void addOnUnitPurchasedTrigger(PlayerId player, CallbackFor<Unit> callback, TriggerName name = {});
  /// The filter is for the unit going in.
  void addOnUnitOccupiedTrigger(UnitFilter unit, CallbackFor<Transported> callback, TriggerName name = {});
  /// The filter is for the unit coming out.
  void addOnUnitUnloadedTrigger(UnitFilter unit, CallbackFor<Transported> callback, TriggerName name = {});
  /// The filter is for the unit that is supplied.
  void addOnUnitSuppliedTrigger(UnitFilter unit, CallbackFor<Supplied> callback, TriggerName name = {});
  /// The filter is for the bunker or nest, with the owner it had before.
  void addOnBunkerClearedTrigger(UnitFilter unit, CallbackFor<BunkerCleared> callback, TriggerName name = {});
  /// The filter is for the mine.
  void addOnMineTriggeredTrigger(PlayerId player, TemplateId templateId, CallbackFor<MineContact> callback,
                                 TriggerName name = {});
  /// The filter is for the mine.
  void addOnMineDetectedTrigger(PlayerId player, TemplateId templateId, CallbackFor<MineContact> callback,
                                TriggerName name = {});
  /// The player is the mine's owner.
  void addOnMineDisamedTrigger(PlayerId player, PlainCallback callback, TriggerName name = {});
  /// Each time a squad that had units loses its last in an attack, a capture or with its holder; not when the script
  /// removes it.
  void addOnSquadDestroyedTrigger(SquadId squad, CallbackFor<SquadId> callback, TriggerName name = {});
  /// For each of the computer's squads while it works out its moves.
  void addOnAiCalculationTrigger(CallbackFor<AiCalculation> callback, TriggerName name = {});
  /// From a squad whose `DEFEND` order has `FLAG_IS_IMPORTANT`.
  void addOnOrderDefendSupportTrigger(CallbackFor<DefendCall> callback, TriggerName name = {});
  /// From a squad whose `DEFEND` order lacks that flag.
  void addOnOrderDefendRetreatTrigger(CallbackFor<DefendCall> callback, TriggerName name = {});
  void addOnTileSelectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback, TriggerName name = {});
  void addOnTileDeselectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback, TriggerName name = {});
  /// A tile that several units share has been picked.
  void addOnInteractionTileSelectedTrigger(Tile tile, PlayerId player, CallbackFor<Tile> callback,
                                           TriggerName name = {});
  /// The filter is for the unit whose button it is.
  void addOnInteractionButtonSelectedTrigger(UnitFilter unit, InteractionButton button, PlainCallback callback,
                                             TriggerName name = {});
  /// The button's mode has ended.
  void addOnInteractionButtonDeselectedTrigger(UnitFilter unit, InteractionButton button, PlainCallback callback,
                                               TriggerName name = {});
  /// The controller cursor has come onto the tile.
  void addOnControllerSelectedTileTrigger(Tile tile, CallbackFor<Tile> callback, TriggerName name = {});
  void addOnControllerButtonReleasedTrigger(ControllerButton button, PlainCallback callback, TriggerName name = {});

  /// Removes every registration of that name, of any kind, and the `runForPlayer` requests for a callback of that
  /// name that have not started. A name with none is ignored. A callback may remove its own and go on.
  void removeTrigger(TriggerName name) { removeTriggersNamed(name.orElse("")); }

 protected:
  /// Keeps the registration, behind all earlier ones.
  virtual void addTrigger(Trigger&& trigger) = 0;
  /// Does what `removeTrigger` promises.
  virtual void removeTriggersNamed(std::string_view triggerName) = 0;

  /// For an engine that stands in front of another one and hands its registrations on.
  static void addTriggerTo(Triggers& game, Trigger&& trigger) { game.addTrigger(std::move(trigger)); }
  static void removeTriggersNamedIn(Triggers& game, std::string_view triggerName) {
    game.removeTriggersNamed(triggerName);
  }

 private:
  void add(Trigger trigger, std::string_view callbackName, TriggerName name);
};

}  // namespace campaign
