// What units do to the world, and the events that follow: rules 5 and 7 to 12 of `ScriptManager`.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "headless/Dispatcher.h"
#include "headless/World.h"

namespace campaign {

/// One attack with all that came of it.
struct Strike {
  UnitId attacker = NO_UNIT;
  bool isArea = false;
  UnitId defender = NO_UNIT;
  std::vector<UnitId> hit;
  std::vector<UnitId> killed;
  std::vector<UnitId> cleared;
  std::vector<std::pair<UnitId, int>> wounded;  ///< Each with the health it has left.
};

/// Serves the script's actions and the players' alike. It does not ask whether a thing may happen; `Players` does.
class Battlefield {
 public:
  Battlefield(World& world, Dispatcher& dispatcher, UnitAccess& access)
      : world{world}, dispatcher{dispatcher}, access{access} {}

  /// Along the tiles, up to the first stop flag. A unit that ends on a holder of its side boards it.
  void move(BoardUnit& unit, std::vector<Tile> path);
  /// The events of a move that has brought the unit to the tile.
  void arrive(BoardUnit& unit, Tile tile);
  void board(BoardUnit& unit, BoardUnit& holder);
  void unload(BoardUnit& unit, Tile tile);
  void attack(const Strike& strike);
  /// The attacker is a mine, set off by the first unit hit.
  void explode(const Strike& strike);
  void capture(BoardUnit& capturer, BoardUnit& target);
  /// Takes the unit and its cargo away without an event.
  void remove(BoardUnit& unit);

  /// An occurrence that the filters see as being about this unit and its owner.
  [[nodiscard]] static Occurrence about(const BoardUnit& unit, TriggerKind kind, Event event = {});
  [[nodiscard]] Unit handle(const BoardUnit& unit) const { return {access, unit.id}; }

 private:
  [[nodiscard]] static Occurrence entering(const BoardUnit& unit, Tile tile);
  void walk(BoardUnit& unit, std::vector<Tile> path, std::size_t next);
  void finishMove(BoardUnit& unit);
  [[nodiscard]] Occurrence describeAttack(const Strike& strike);
  void clear(BoardUnit& bunker, const BoardUnit& attacker, std::vector<SquadId>& losers);
  void kill(BoardUnit& unit, std::vector<SquadId>& losers);
  /// Of the squads that have just lost a unit, those with none left. Their orders are dropped.
  std::vector<SquadId> disbandEmpty(const std::vector<SquadId>& losers);
  void raiseSquadsDestroyed(const std::vector<SquadId>& losers);

  World& world;
  Dispatcher& dispatcher;
  UnitAccess& access;
};

}  // namespace campaign
