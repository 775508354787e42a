/*
 * Turns moves, boardings, attacks, captures and removals into changes on the board and occurrences
 * handed to the dispatcher. A move runs from walk or arrive to finishMove, which may go on to
 * board. An attack runs through clear and kill, which gather the squads that lost a member in one
 * shared list; that list is worked off last, when all losses are on the board. References to units
 * outlive deferred steps because the board keeps the records of units that are gone.
 */
#include "headless/Battlefield.h"

#include <algorithm>

namespace campaign {

// Copies the owner and kind as they are at this moment, so it matters whether a caller changes the
// owner before or after: clear calls it before, capture after.
Occurrence Battlefield::about(const BoardUnit& unit, TriggerKind kind, Event event) {
  return {.kind = kind, .player = unit.playerId, .units = {{unit.templateId, unit.id}}, .event = std::move(event)};
}

Occurrence Battlefield::entering(const BoardUnit& unit, Tile tile) {
  Occurrence entry = about(unit, TriggerKind::EnterTile, EnterTile{tile, unit.playerId, unit.templateId, unit.id});
  entry.tile = tile;
  return entry;
}

// The path must hold at least one tile, since walk reads the first before any test.
void Battlefield::move(BoardUnit& unit, std::vector<Tile> path) { walk(unit, std::move(path), 0); }

// A tile at a time, so that each callback finds the unit on its tile and may arm or disarm the tiles ahead.
void Battlefield::walk(BoardUnit& unit, std::vector<Tile> path, std::size_t next) {
  world.board.put(unit, path[next]);
  Occurrence entry = entering(unit, path[next]);
  // Asked before the entry is raised, so a callback that disarms this tile cannot undo the halt.
  // In a path of 3 tiles, next = 2 halts without a stop flag, as 2 + 1 is the size.
  const bool halts = next + 1 == path.size() || dispatcher.registry.halts(entry);
  dispatcher.raise(std::move(entry));
  // The deferred step owns the path, so it needs nothing from this call's locals.
  dispatcher.then([this, &unit, path = std::move(path), next, halts] {
    if (halts) {
      finishMove(unit);
    } else if (unit.alive) {
      walk(unit, path, next + 1);
    }
  });
}

void Battlefield::arrive(BoardUnit& unit, Tile tile) {
  dispatcher.raise(entering(unit, tile));
  dispatcher.then([this, &unit] { finishMove(unit); });
}

void Battlefield::finishMove(BoardUnit& unit) {
  // A callback on the last tile may have destroyed or removed the unit; then it neither reports a
  // move nor boards.
  if (!unit.alive) return;
  dispatcher.raise(about(unit, TriggerKind::UnitMoved, handle(unit)));
  BoardUnit* holder = world.board.holderFor(unit);
  if (holder && unit.holder == NO_UNIT) board(unit, *holder);
}

void Battlefield::board(BoardUnit& unit, BoardUnit& holder) {
  // Boarding an ownerless holder, such as a cleared bunker, takes it over. After a move the owners
  // already match, because holderFor asks for that.
  if (holder.playerId == NO_PLAYER) holder.playerId = unit.playerId;
  world.board.load(unit, holder);
  dispatcher.raise(about(unit, TriggerKind::UnitOccupied, Transported{handle(holder), handle(unit)}));
}

void Battlefield::unload(BoardUnit& unit, Tile tile) {
  // Must come before put, which takes the unit out of its holder and resets unit.holder.
  const BoardUnit& holder = world.board.record(unit.holder);
  world.board.put(unit, tile);
  dispatcher.raise(entering(unit, tile));
  dispatcher.raise(about(unit, TriggerKind::UnitUnloaded, Transported{handle(holder), handle(unit)}));
}

void Battlefield::attack(const Strike& strike) {
  Board& board = world.board;
  BoardUnit& attacker = board.record(strike.attacker);
  ++attacker.attacksMade;
  dispatcher.raise(describeAttack(strike));

  // Filled while the casualties are applied and raised only afterwards, so the board already shows
  // the whole outcome at the first of these events.
  std::vector<SquadId> losers;
  std::vector<Occurrence> clearings;
  std::vector<Occurrence> deaths;
  for (const auto& [id, health] : strike.wounded) board.record(id).health = health;
  for (const UnitId id : strike.cleared) clearings.push_back(clear(board.record(id), attacker, losers));
  for (const UnitId id : strike.killed) {
    BoardUnit& unit = board.record(id);
    kill(unit, losers);
    // Cargo that dies with this unit gets no event of its own unless the strike lists it as killed
    // too.
    deaths.push_back(about(unit, TriggerKind::UnitDestroyed, handle(unit)));
  }
  for (Occurrence& clearing : inOrder(std::move(clearings))) dispatcher.raise(std::move(clearing));
  for (Occurrence& death : inOrder(std::move(deaths))) dispatcher.raise(std::move(death));
  raiseSquadsDestroyed(losers);
}

// The units for the filters start with the attacker, then the defender, then each unit hit.
Occurrence Battlefield::describeAttack(const Strike& strike) {
  const BoardUnit& attacker = world.board.record(strike.attacker);
  Occurrence occurrence = about(attacker, TriggerKind::UnitHasAttacked);
  const auto involve = [&](UnitId id) {
    occurrence.units.push_back({world.board.record(id).templateId, id});
    return Unit{access, id};
  };
  HasAttacked event{handle(attacker), strike.isArea, std::nullopt, {}};
  if (strike.defender != NO_UNIT) event.defender = involve(strike.defender);
  for (const UnitId id : strike.hit) event.allUnitsHit.push_back(involve(id));
  occurrence.event = std::move(event);
  return occurrence;
}

void Battlefield::explode(const Strike& strike) {
  BoardUnit& mine = world.board.record(strike.attacker);
  // Needs at least one unit in strike.hit, the first being the one that set off the mine.
  dispatcher.raise(about(mine, TriggerKind::MineTriggered, MineContact{mine.tile, strike.hit.front()}));
  attack(strike);
  // A mine that its own strike killed is gone already; otherwise it leaves without a
  // unit-destroyed event.
  if (mine.alive) remove(mine);
}

Occurrence Battlefield::clear(BoardUnit& bunker, const BoardUnit& attacker, std::vector<SquadId>& losers) {
  // Built while the bunker still has its owner, so that filters on the player match the side that
  // lost it.
  Occurrence clearing = about(bunker, TriggerKind::BunkerCleared, BunkerCleared{handle(attacker), handle(bunker)});
  // Loops over a copy, because kill blanks the slots of bunker.cargo on the way.
  for (const UnitId crew : std::vector{bunker.cargo}) {
    if (crew != NO_UNIT) kill(world.board.record(crew), losers);
  }
  bunker.playerId = NO_PLAYER;
  // Read before wasCleared is set: from then on membership gives NO_SQUAD, and the squad would not
  // be checked for being empty.
  losers.push_back(bunker.membership());
  bunker.wasCleared = true;
  return clearing;
}

void Battlefield::kill(BoardUnit& unit, std::vector<SquadId>& losers) {
  // A unit that is already gone adds no second loss.
  if (!unit.alive) return;
  for (const UnitId id : world.board.takeOff(unit)) {
    BoardUnit& dead = world.board.record(id);
    dead.health = 0;
    losers.push_back(dead.membership());
  }
}

void Battlefield::capture(BoardUnit& capturer, BoardUnit& target) {
  target.playerId = capturer.playerId;
  // Saved before the squad is overwritten, to see below whether the target was its last member.
  const SquadId loser = target.membership();
  target.squadId = NO_SQUAD;
  dispatcher.raise(about(target, TriggerKind::UnitCaptured, Captured{handle(capturer), handle(target)}));
  raiseSquadsDestroyed({loser});
}

void Battlefield::remove(BoardUnit& unit) {
  std::vector<SquadId> losers;
  for (const UnitId id : world.board.takeOff(unit)) losers.push_back(world.board.record(id).membership());
  // The result is dropped on purpose of silence: orders of emptied squads go, but no
  // squad-destroyed event is raised.
  disbandEmpty(losers);
}

std::vector<SquadId> Battlefield::disbandEmpty(const std::vector<SquadId>& losers) {
  std::vector<SquadId> empty;
  for (const SquadId squad : losers) {
    // Losers {3, -1, 3, 5} with a living unit left in squad 5 give {3}: no squad, repeats and
    // squads with members are passed over.
    if (squad == NO_SQUAD || std::ranges::count(empty, squad) > 0 || !world.board.squad(squad).empty()) continue;
    empty.push_back(squad);
    std::erase_if(world.orders, [&](const SquadOrder& order) { return order.squad == squad; });
  }
  return empty;
}

void Battlefield::raiseSquadsDestroyed(const std::vector<SquadId>& losers) {
  for (const SquadId squad : inOrder(disbandEmpty(losers))) {
    dispatcher.raise({.kind = TriggerKind::SquadDestroyed, .squad = squad, .event = squad});
  }
}

}  // namespace campaign
