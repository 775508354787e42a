// Attacks and mines, with the results that a play gives them.
#include <algorithm>

#include "headless/Errors.h"
#include "playmap/StepForms.h"

namespace campaign {
namespace {

/// Fills in one part of a strike.
using Clause = std::function<void(Playthrough&, Strike&)>;

// The list is chosen by a member pointer, so that one function serves the units hit, killed and
// cleared.
Clause listClause(WordReader& reader, std::vector<UnitId> Strike::*list) {
  return [list, units = readUnits(reader)](Playthrough& play, Strike& strike) {
    // Appends instead of assigning, so a line may repeat a result: `kills A kills B` leaves both
    // in the list.
    std::ranges::copy(units(play), std::back_inserter(strike.*list));
  };
}

Clause unitClause(WordReader& reader, UnitId Strike::*part) {
  return [part, unit = readUnit(reader)](Playthrough& play, Strike& strike) { strike.*part = unit(play); };
}

// Reads one result, which begins with its verb. The first two take a list of units, while "wounds"
// takes one unit and the health given for it after "to".
Clause readResult(WordReader& reader) {
  if (reader.take("kills")) return listClause(reader, &Strike::killed);
  if (reader.take("clears")) return listClause(reader, &Strike::cleared);
  if (!reader.take("wounds")) reader.fail("'kills', 'clears' or 'wounds'");
  const OneUnit unit = readUnit(reader);
  reader.require("to");
  return [unit, health = reader.integer(1)](Playthrough& play, Strike& strike) {
    strike.wounded.emplace_back(unit(play), health);
  };
}

/// Adds the results, which are the rest of the line, to the clauses read so far.
std::function<Strike(Playthrough&)> readStrike(WordReader& reader, std::vector<Clause> clauses) {
  while (!reader.atEnd()) clauses.push_back(readResult(reader));
  // Each call starts from an empty strike and lets the clauses fill it in the order they were
  // read. Units are looked up here, at the time of the step, so the same deed can be played in
  // several games.
  return [clauses](Playthrough& play) {
    Strike strike;
    for (const Clause& clause : clauses) clause(play, strike);
    return strike;
  };
}

Deed attack(WordReader& reader) {
  // The defender is written before the attacker, and both must be read before readStrike, which
  // takes the rest of the line as results.
  std::vector clauses{unitClause(reader, &Strike::defender)};
  reader.require("by");
  clauses.push_back(unitClause(reader, &Strike::attacker));
  return [describe = readStrike(reader, clauses)](Playthrough& play) {
    Strike strike = describe(play);
    // A plain attack hits its defender alone. The line has no words for this, so it is set once
    // the clauses have run.
    strike.hit = {strike.defender};
    play.players.attack(strike);
  };
}

std::vector<Clause> readAttackerAndHits(WordReader& reader) {
  std::vector clauses{unitClause(reader, &Strike::attacker)};
  reader.require("hits");
  clauses.push_back(listClause(reader, &Strike::hit));
  return clauses;
}

Deed areaAttack(WordReader& reader) {
  auto clauses = readAttackerAndHits(reader);
  // Has to come before the results, as readResult accepts no such word. Without it the strike's
  // defender keeps its initial value.
  if (reader.take("defender")) clauses.push_back(unitClause(reader, &Strike::defender));
  return [describe = readStrike(reader, clauses)](Playthrough& play) {
    Strike strike = describe(play);
    strike.isArea = true;
    play.players.attack(strike);
  };
}

Deed mine(WordReader& reader) {
  // The inner call is an argument, so the attacker and the hits are read before readStrike starts
  // on the results.
  return [describe = readStrike(reader, readAttackerAndHits(reader))](Playthrough& play) {
    Strike strike = describe(play);
    // One unit hit makes it a plain strike with that unit as the defender; two or more make it an
    // area strike without one. The count is known only now, as the list is looked up during play.
    strike.isArea = strike.hit.size() != 1;
    if (!strike.isArea) strike.defender = strike.hit.front();
    play.players.setOffMine(strike);
  };
}

Deed destroy(WordReader& reader) {
  const SomeUnits targets = readUnits(reader);
  reader.require("by");
  return [targets, attacker = readUnit(reader)](Playthrough& play) {
    const UnitId attackerId = attacker(play);
    const auto listed = targets(play);
    // A copy, because the filter looks holders up in the full list while it removes entries from
    // this one. If a carrier and the unit inside it are both listed, the carrier alone is
    // attacked.
    auto victims = listed;
    std::erase_if(victims, [&](UnitId id) {
      const BoardUnit* unit = play.board().find(id);
      return unit && std::ranges::count(listed, unit->holder) > 0;  // It goes down with its holder.
    });
    // Also guards the front() in the loop below, which needs at least one victim.
    if (victims.empty()) throw Refused{"there are no such units"};
    for (const UnitId id : victims) {
      // Between two attacks the game runs until idle, so the script has dealt with one loss before
      // the next. There is no such run before the first attack or after the last.
      if (id != victims.front()) play.game.dispatcher.runUntilIdle();
      play.players.attack({.attacker = attackerId, .defender = id, .hit = {id}, .killed = {id}});
    }
  };
}

// The words here end where each reader begins: "area attack by" already includes its "by", while
// attack and destroy read theirs after the targets.
constexpr StepForm forms[]{
    {"attack", StepRole::action, attack},
    {"area attack by", StepRole::action, areaAttack},
    {"mine", StepRole::action, mine},
    {"destroy", StepRole::action, destroy},
};

}  // namespace

// Reads a line that holds results alone. The strike it describes names no attacker, defender or
// units hit, which is left to the caller.
std::function<Strike(Playthrough&)> readStrikeResults(WordReader& reader) { return readStrike(reader, {}); }

std::span<const StepForm> attackSteps() { return forms; }

}  // namespace campaign
