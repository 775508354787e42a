// What a game hands to a callback. `TriggerKind` says which trigger brings which event.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "engine/Types.h"
#include "engine/Unit.h"

namespace campaign {

/// Brought by timed calls, player-turn calls and the triggers that have nothing to tell.
struct NoEvent {};

/// One attack. The units it killed read health 0 or less and are gone from the lookups.
struct HasAttacked {
  Unit attacker;  ///< May be a mine.
  bool isAoe;
  std::optional<Unit> defender;  ///< The target of a single attack; in an area attack the unit striking back, if any.
  std::vector<Unit> allUnitsHit;
};

struct Captured {
  Unit capturer;
  Unit captured;  ///< Keeps its id and template, and has its new owner already.
};

struct Sighted {
  Unit seeingUnit;
  Unit seenUnit;
};

struct EnterTile {
  Tile tile;
  PlayerId playerId;
  TemplateId templateId;
  UnitId unitId;
};

/// The turn that starts or ends.
struct Turn {
  PlayerId playerId;
  int turn;
  int round;
};

struct OrderRecord {
  OrderId id;

  [[nodiscard]] OrderId getOrderId() const { return id; }
};

/// The computer works out the moves of one squad.
struct AiCalculation {
  SquadId squadId;
  std::optional<OrderRecord> mainOrderData;   ///< The order in hand.
  std::vector<OrderRecord> allMainOrderData;  ///< The orders left, that one first.
};

/// A pressed squad asks for support, or for leave to retreat.
struct DefendCall {
  SquadId squadId;
  UnitId unitId;
  Tile tile;  ///< The middle of the defended area.
  int radius;
};

/// A unit has gone into a holder, or has come out and stands on its tile.
struct Transported {
  Unit holder;
  Unit unit;
};

struct Supplied {
  Unit supplier;
  Unit unit;
};

struct BunkerCleared {
  Unit attacker;
  Unit bunker;  ///< A bunker or a nest, by now without owner.
};

/// A mine has gone off or has been found.
struct MineContact {
  Tile tile;
  UnitId unitId;  ///< The unit that hit or found it, which may be gone.
};

using Event = std::variant<NoEvent, Unit, HasAttacked, Captured, Sighted, EnterTile, Turn, SquadId, AiCalculation,
                           DefendCall, Transported, Supplied, BunkerCleared, MineContact, Tile>;

}  // namespace campaign
