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

inline constexpr OrderFlags noFlags{};
// The same two flags, switched in either order.
inline constexpr OrderFlags killAndSearch{FLAG_KILL_ALL_AT_WAY, FLAG_SEARCH_AREA_AFTER_ATTACK};
inline constexpr OrderFlags searchAndKill{FLAG_SEARCH_AREA_AFTER_ATTACK, FLAG_KILL_ALL_AT_WAY};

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
  /// `DEFEND` about the building, then about its tile.
  void holdBuilding(SquadId squad, UnitId building, Tile tile, int radius);
  /// The same with the first order important, so that the guards call for support.
  void guardBuilding(SquadId squad, UnitId building, Tile tile, int radius);
  /// `ATTACK` with the flags.
  void strike(SquadId squad, Target target, int radius, OrderFlags flags = {FLAG_KILL_ALL_AT_WAY});
  /// The same, then `DEFEND` about the same target.
  void strikeAndHold(SquadId squad, Target target, int radius, OrderFlags flags = {FLAG_KILL_ALL_AT_WAY});
  /// `MOVE` to the coast and unload there, then `strike`.
  void landing(SquadId squad, Tile coast, int coastRadius, Target target, int radius);
  /// Drops the squad's orders and sends it to defend the spot that another squad has called from.
  void redirect(SquadId squad, DefendCall call);

 private:
  ScriptManager& engine;
};

}  // namespace campaign
