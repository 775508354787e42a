#pragma once

#include <optional>

#include "engine/Types.h"

namespace campaign {

/// Every slot that a holder has lies from 0 to `CARGO_SLOTS - 1`, as many as a carrier has. A slot that a holder
/// lacks reads `NO_UNIT`.
inline constexpr int CARGO_SLOTS = 5;
/// The slots of a transporter, landing craft, truck, bunker or nest. Any other unit but a carrier has none.
inline constexpr int TRANSPORTER_SLOTS = 3;

/// A unit that a map places has an id from 0 to `PLACED_UNIT_IDS - 1`; a game refuses a map that places one above.
/// The units made during the game may have any other id.
inline constexpr int PLACED_UNIT_IDS = 1000;
/// Every unit's id lies from 0 to `UNIT_IDS - 1`.
inline constexpr int UNIT_IDS = 1 << 24;

/// What a script can read of a unit. As constructed, it is what a unit that the script was never handed reads:
/// template -1, which no real unit has, no owner, no squad, tile -1,-1, health 0 and no cargo.
struct UnitState {
  TemplateId templateId{-1};
  PlayerId playerId = NO_PLAYER;  ///< `NO_PLAYER` for a unit without owner, such as a cleared nest.
  SquadId squadId = NO_SQUAD;
  Tile tile = NO_TILE;  ///< The middle tile of a long ship; the holder's tile for cargo.
  FaceDirection rotation{};
  int health = 0;  ///< Above 0 while the unit stands; 0 or less once destroyed, cargo and crew included.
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
