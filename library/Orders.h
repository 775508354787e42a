// The orders that scripts give the computer's squads.
#pragma once

#include <optional>
#include <span>

#include "engine/ScriptManager.h"
#include "library/Constants.h"

namespace campaign {

/// A flag to switch on an order. A plain flag is switched on; `without(flag)` is switched off.
struct FlagSwitch {
  constexpr FlagSwitch() = default;
  constexpr FlagSwitch(AiOrderFlag flag, bool on = true) : flag{flag}, on{on} {}

  std::optional<AiOrderFlag> flag;
  bool on = true;
};

constexpr FlagSwitch without(AiOrderFlag flag) { return {flag, false}; }

/// The flags of one order, in the order they are switched.
struct OrderFlags {
  constexpr OrderFlags(FlagSwitch first = {}, FlagSwitch second = {}, FlagSwitch third = {}, FlagSwitch fourth = {})
      : switches{first, second, third, fourth} {}

  FlagSwitch switches[4];
};

struct OrderRow {
  SquadId squad;
  Target target;
  int radius;
  AiOrder kind;
  OrderFlags flags{};
};

/// Single orders, tables of them, and the sequences that many squads get. A patrol is `Utils::addWaypoints`.
class Orders {
 public:
  explicit Orders(ScriptManager& engine) : engine{engine} {}

  OrderId give(const OrderRow& order);
  void giveAll(std::span<const OrderRow> table);

  /// `DEFEND` about the tile.
  void holdTile(SquadId squad, Tile tile, int radius);
  /// An important `DEFEND` about the building, so that the guards call for support; then `DEFEND` about its tile.
  void guardBuilding(SquadId squad, UnitId building, Tile tile, int radius);
  /// `ATTACK` with the flags, then `DEFEND` about the same target.
  void strikeAndHold(SquadId squad, Target target, int radius, OrderFlags flags = {FLAG_KILL_ALL_AT_WAY});
  /// `MOVE` to the coast and unload there, then `ATTACK`.
  void landing(SquadId squad, Tile coast, int coastRadius, Target target, int radius);
  /// Drops the squad's orders and sends it to defend the spot that another squad has called from.
  void redirect(SquadId squad, DefendCall call);

 private:
  ScriptManager& engine;
};

}  // namespace campaign
