// Expectations about units and squads.
#include <algorithm>
#include <cmath>

#include "playmap/StepForms.h"

namespace campaign {
namespace {

/// Whether something is true of a living unit.
using Fact = std::function<bool(Playthrough&, const BoardUnit&)>;

// Compares one field of the unit with a value fixed at parse time. Both arguments are captured by
// copy, so the fact can outlive the reader that supplied them.
template <class Member, class Value>
Fact has(Member member, Value value) {
  return [=](Playthrough&, const BoardUnit& unit) { return unit.*member == value; };
}

Fact hasSwitch(bool UnitSwitches::*member, bool on) {
  return [=](Playthrough&, const BoardUnit& unit) { return unit.switches.*member == on; };
}

Fact hasComponent(WordReader& reader, bool on) {
  // The capture's initializer reads the component while the line is being parsed. The returned
  // fact no longer needs the reader.
  return [on, component = reader.member<ComponentType>("a component")](Playthrough&, const BoardUnit& unit) {
    return unit.switches.can(component) == on;
  };
}

// Reads one fact and leaves the reader at the word after it, so that `unit` can call this
// repeatedly until the line ends. A word that starts no fact makes the line fail at parse time,
// before anything is played.
Fact readFact(WordReader& reader) {
  if (reader.take("exists")) return has(&BoardUnit::alive, true);
  if (reader.take("is")) return has(&BoardUnit::templateId, reader.templateId());
  if (reader.take("at")) return has(&BoardUnit::tile, reader.tile());
  if (reader.take("player")) return has(&BoardUnit::playerId, reader.player());
  if (reader.take("of squad")) return has(&BoardUnit::squadId, reader.squad());
  if (reader.take("health")) return has(&BoardUnit::health, reader.integer());
  if (reader.take("facing")) return has(&BoardUnit::rotation, reader.direction());
  if (reader.take("outside")) return has(&BoardUnit::holder, NO_UNIT);
  if (reader.take("fortified")) return has(&BoardUnit::fortified, true);
  if (reader.take("camouflaged")) return has(&BoardUnit::camouflaged, true);
  if (reader.take("attackable")) return hasSwitch(&UnitSwitches::attackable, true);
  if (reader.take("unattackable")) return hasSwitch(&UnitSwitches::attackable, false);
  if (reader.take("capturable")) return hasSwitch(&UnitSwitches::capturable, true);
  if (reader.take("uncapturable")) return hasSwitch(&UnitSwitches::capturable, false);
  if (reader.take("can")) return hasComponent(reader, true);
  if (reader.take("cannot")) return hasComponent(reader, false);
  // The holder is looked up each time the fact is tested, since a name or a tile may mean another
  // unit by then.
  if (reader.take("in")) {
    return
        [holder = readUnit(reader)](Playthrough& play, const BoardUnit& unit) { return unit.holder == holder(play); };
  }
  if (!reader.take("points")) reader.fail("a fact about a unit");
  return [points = reader.real()](Playthrough&, const BoardUnit& unit) {
    // Action points can be fractions, so sums that differ by a rounding error still count as
    // equal.
    return std::abs(unit.actionPoints - points) < 1e-9;
  };
}

// Words the unit's state as the facts of `readFact` are written, so a failed expectation shows
// what could have been expected instead. Switches are mentioned when they are off, the other flags
// when they are on.
std::string describe(const BoardUnit& unit) {
  std::string facts = words("unit", unit.id, "is", unit.templateId, "at", place(unit.tile), "player", unit.playerId,
                            "of squad", unit.squadId, "health", unit.health, "points", unit.actionPoints, "facing",
                            unit.rotation, unit.holder == NO_UNIT ? "outside" : words("in", unit.holder));
  if (unit.fortified) facts += " fortified";
  if (unit.camouflaged) facts += " camouflaged";
  if (!unit.switches.attackable) facts += " unattackable";
  if (!unit.switches.capturable) facts += " uncapturable";
  for (const auto& [component, index] : unit.switches.disabledComponents) facts += " cannot " + word(component);
  return facts;
}

Deed unit(WordReader& reader) {
  const SomeUnits units = readUnits(reader);
  // This comes before the facts because it wants the opposite of them: no unit may be found. An
  // empty selection therefore passes here, while it fails below.
  if (reader.take("gone")) {
    return [units](Playthrough& play) {
      for (const UnitId id : units(play)) expectThat(!play.board().find(id), "unit", id, "exists");
    };
  }
  // The first fact is read unconditionally, so a line that names units and says nothing about them
  // is refused.
  std::vector facts{readFact(reader)};
  while (!reader.atEnd()) facts.push_back(readFact(reader));
  return [=](Playthrough& play) {
    const auto ids = units(play);
    // Without this check, a selection such as `every` with no matches would fulfil any fact.
    expectThat(!ids.empty(), "there are no such units");
    for (const UnitId id : ids) {
      const BoardUnit* unit = play.board().find(id);
      expectThat(unit != nullptr, "there is no unit", id);
      // The explicit test keeps `describe` from running for units that pass, as arguments of
      // `expectThat` are evaluated even when it holds.
      if (!std::ranges::all_of(facts, [&](const Fact& fact) { return fact(play, *unit); })) {
        expectThat(false, describe(*unit));
      }
    }
  };
}

Deed count(WordReader& reader) {
  const int expected = reader.count();
  // Units that are not on the board are left out of the count, so `expect count 1 4-6` holds if
  // just one of the three is found. The expected number is read in its own statement first,
  // because it precedes the units on the line.
  return [expected, units = readUnits(reader)](Playthrough& play) {
    const auto alive = std::ranges::count_if(units(play), [&](UnitId id) { return play.board().find(id) != nullptr; });
    expectThat(alive == expected, "there are", static_cast<int>(alive));
  };
}

Deed squad(WordReader& reader) {
  const SquadId id = reader.squad();
  const bool ofOrders = reader.take("orders");
  if (!ofOrders && !reader.take("size")) reader.fail("'size' or 'orders'");
  // Both forms share this deed: `orders` counts the squad's orders in the world, `size` its units
  // on the board.
  return [id, ofOrders, expected = reader.count()](Playthrough& play) {
    const int actual = static_cast<int>(ofOrders ? play.game.world.ordersOf(id).size() : play.board().squad(id).size());
    expectThat(actual == expected, "it has", actual);
  };
}

constexpr StepForm forms[]{
    {"expect unit", StepRole::expectation, unit},
    {"expect count", StepRole::expectation, count},
    {"expect squad", StepRole::expectation, squad},
};

}  // namespace

// The array has static storage, so a reference to one of its entries stays valid after
// `readStepForm` returns it.
std::span<const StepForm> unitExpectations() { return forms; }

}  // namespace campaign
