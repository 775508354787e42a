// What units do to the world, and the events that follow: rules 5 and 7 to 12 of `ScriptManager`.
#pragma once

#include <algorithm>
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

/// The order of an attack's events within each kind. Rule 5 of `ScriptManager` orders the kinds (has-attacked, then
/// bunker-cleared, then unit-destroyed, then squad-destroyed) and not the units within a kind: both ways keep to it.
enum class EventOrder {
  /// In the order that the attack lists its units, and the squads in the order that they lost their last unit.
  usual,
  /// As another game might: the same events in the reverse order within each kind.
  other,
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

  /// The way belongs to the game, not to a save.
  EventOrder order = EventOrder::usual;

 private:
  /// The events of one kind, or their squads, in the order in which they come.
  template <class Each>
  [[nodiscard]] std::vector<Each> inOrder(std::vector<Each> all) const {
    if (order == EventOrder::other) std::reverse(all.begin(), all.end());
    return all;
  }
  [[nodiscard]] static Occurrence entering(const BoardUnit& unit, Tile tile);
  void walk(BoardUnit& unit, std::vector<Tile> path, std::size_t next);
  void finishMove(BoardUnit& unit);
  [[nodiscard]] Occurrence describeAttack(const Strike& strike);
  /// Gives its bunker-cleared event, for its owner before it.
  [[nodiscard]] Occurrence clear(BoardUnit& bunker, const BoardUnit& attacker, std::vector<SquadId>& losers);
  void kill(BoardUnit& unit, std::vector<SquadId>& losers);
  /// Of the squads that have just lost a unit, those with none left. Their orders are dropped.
  std::vector<SquadId> disbandEmpty(const std::vector<SquadId>& losers);
  void raiseSquadsDestroyed(const std::vector<SquadId>& losers);

  World& world;
  Dispatcher& dispatcher;
  UnitAccess& access;
};

}  // namespace campaign
