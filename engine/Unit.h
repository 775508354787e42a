#pragma once

#include <optional>

#include "engine/Types.h"

namespace campaign {

/// A transporter, landing craft, truck or nest carries units in slots 0 to 2.
inline constexpr int CARGO_SLOTS = 3;

/// What a script can read of a unit. As constructed, it is what a unit that the script was never handed reads:
/// template -1, which no real unit has, no owner, no squad, tile -1,-1, health 0 and no cargo.
struct UnitState {
  TemplateId templateId{-1};
  PlayerId playerId = NO_PLAYER;  ///< `NO_PLAYER` for a unit without owner, such as a cleared nest.
  SquadId squadId = NO_SQUAD;
  Tile tile = NO_TILE;  ///< The middle tile of a long ship; the holder's tile for cargo.
  FaceDirection rotation{};
  int health = 0;  ///< 0 or less once destroyed.
  double actionPoints = 0;
  bool hasAttacksLeft = false;
};

/// The part of a game that stands behind `Unit`.
///
/// Reading must work for every unit that the loaded script was ever handed: a destroyed or removed unit keeps
/// its last state and its cargo. Any other id reads `UnitState{}` and `NO_UNIT`. Changing such a unit does nothing.
class UnitAccess {
 public:
  virtual ~UnitAccess() = default;

  virtual UnitState readUnit(UnitId unit) = 0;
  /// The unit in that slot, counted from 0, or `NO_UNIT`.
  virtual UnitId readCargo(UnitId holder, int slot) = 0;

  virtual void setHealth(UnitId unit, int health) = 0;
  /// Holds for the running turn only.
  virtual void setActionPoints(UnitId unit, double points) = 0;
  /// Takes effect in the running turn, and lasts.
  virtual void setAttacksPerTurn(UnitId unit, int attacks) = 0;
  /// The most turns a plane may stay in the air.
  virtual void setMaxPlaneTurns(UnitId unit, int turns) = 0;
  /// The turns a plane may still stay in the air.
  virtual void setPlaneTurns(UnitId unit, int turns) = 0;
  /// A unit that cannot be attacked cannot be captured either, except by a script.
  virtual void setIsAttackable(UnitId unit, bool attackable) = 0;
  virtual void setCanBeCaptured(UnitId unit, bool capturable) = 0;
};

/// A cheap handle on a unit. It reads the unit's present state, and stays readable after the unit is gone.
class Unit {
 public:
  Unit(UnitAccess& game, UnitId id) : game{&game}, id{id} {}

  [[nodiscard]] UnitId getId() const { return id; }
  [[nodiscard]] Tile getTile() const { return state().tile; }
  [[nodiscard]] int getX() const { return getTile().x; }
  [[nodiscard]] int getY() const { return getTile().y; }
  [[nodiscard]] TemplateId getTemplateId() const { return state().templateId; }
  [[nodiscard]] SquadId getSquadId() const { return state().squadId; }
  [[nodiscard]] PlayerId getPlayerId() const { return state().playerId; }
  [[nodiscard]] int getHealth() const { return state().health; }
  [[nodiscard]] double getActionPoints() const { return state().actionPoints; }
  [[nodiscard]] FaceDirection getRotation() const { return state().rotation; }
  [[nodiscard]] bool hasAttacksLeft() const { return state().hasAttacksLeft; }

  [[nodiscard]] std::optional<Unit> getLoadedUnitAt(int slot) const {
    const UnitId cargo = game->readCargo(id, slot);
    if (cargo == NO_UNIT) return std::nullopt;
    return Unit{*game, cargo};
  }

  void setHealth(int health) const { game->setHealth(id, health); }
  void setActionPoints(double points) const { game->setActionPoints(id, points); }
  void setAttacksPerTurn(int attacks) const { game->setAttacksPerTurn(id, attacks); }
  void setMaxPlaneTurns(int turns) const { game->setMaxPlaneTurns(id, turns); }
  void setPlaneTurns(int turns) const { game->setPlaneTurns(id, turns); }
  void setIsAttackable(bool attackable) const { game->setIsAttackable(id, attackable); }
  void setCanBeCaptured(bool capturable) const { game->setCanBeCaptured(id, capturable); }

 private:
  [[nodiscard]] UnitState state() const { return game->readUnit(id); }

  UnitAccess* game;
  UnitId id;
};

}  // namespace campaign
