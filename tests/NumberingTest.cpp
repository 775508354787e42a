// Another game's numbering of the units that it makes and of its holders' slots, another order of an attack's events,
// and the plays that hold only under the usual ones.
#include <gtest/gtest.h>

#include "playmap/MadeUnits.h"
#include "playmap/ProjectFiles.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

using enum Units;

/// Spawns a carrier with a plane aboard and a second plane on its tile, which boards it.
Behaviour carrierWithTwoPlanes() {
  return {.start =
              [](Probe& p) {
                const Unit carrier =
                    p.engine.spawnUnitWithTransporter(PLAYER_ID, US_SHIP_AC, US_PLANE_LIGHT, {4, 4}, SquadId{5});
                const Unit plane = p.engine.spawnUnit(PLAYER_ID, US_PLANE_LIGHT, {4, 4}, SquadId{5});
                p.say("made", carrier.getId(), carrier.getLoadedUnitAt(0).has_value() ? "one" : "other", plane.getId());
                p.engine.storeValue("v", number(plane.getId()));
              },
          .first = [](Probe& p) -> Task {
            for (const UnitId holder : {UnitId{2}, p.engine.getUnitAt({4, 4})->getId()}) {
              std::vector<UnitId> slots;
              for (int slot = 0; slot < 5; ++slot)
                slots.push_back(p.engine.getUnitIdFromTransporterByIndex(holder, slot));
              p.say("slots", slots);
            }
            co_return;
          }};
}

TEST(Numbering, OtherGivesIdsFarFromThePlacedOnesAndFillsAHolderFromItsLastSlot) {
  // Unit 3 is aboard transporter 2 from the start; the tank boards after it, and 3 leaves and boards again.
  const std::string steps =
      skirmish +
      "start; expect unit cargo 0 of 2 is US_INFANTRY_MG; board 1 into 2; expect unit cargo 1 of 2 is "
      "US_TANK_LIGHT; unload cargo 0 of 2 to 2,2; board 3 into 2; call first";
  const struct {
    Numbering numbering;
    Lines printed;
  } cases[]{
      {Numbering::usual, {"made 100 one 102", "slots 3 1 -1 -1 -1", "slots 101 102 -1 -1 -1"}},
      {Numbering::other, {"made 100000 other 100014", "slots -1 1 3 -1 -1", "slots -1 -1 -1 100014 100007"}},
  };
  for (const auto& [numbering, printed] : cases) {
    SCOPED_TRACE(number(numbering));
    EXPECT_EQ(play(probe(carrierWithTwoPlanes()), steps, {.numbering = numbering}).printed(), printed);
  }
}

TEST(Numbering, APlayThatNamesAMadeUnitByItsUsualIdStopsBeforeThatStep) {
  const struct {
    const char* steps;
    std::optional<std::size_t> stop;
    const char* reason = "";
  } cases[]{
      {"start; move 1 to 1,2; move 102 to 3,3", 2, "it names unit 102, which no unit line places"},
      {"start; expect unit 5 6 102 exists", 1, "it names unit 102, which no unit line places"},
      {"start; expect value v 102", 1, "it expects 102, the id of a unit that the game makes"},
      {"start; expect call at 0 print made 100 one 102; move 1 to 1,2", 1,
       "it expects 100, the id of a unit that the game makes"},
      // Placed units, units named otherwise or by the other numbering's ids, and numbers that no unit made has
      {"start; move 1 to 1,2; expect unit newest US_PLANE_LIGHT in @4,4; expect unit cargo 1 of @4,4 exists", {}},
      {"start; expect unit 100007 in 100000; expect value v 100014", {}},
      {"start; expect value v 103; expect call print slots 3; expect unit 1 health 100", {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.steps);
    const Scenario scenario = inlineScenario(skirmish + each.steps);
    const auto stop = madeUnitNamed(scenario, scenario.plays.front(), probe(carrierWithTwoPlanes()), projectTexts());
    ASSERT_EQ(stop.has_value(), each.stop.has_value());
    if (!stop) continue;
    EXPECT_EQ(stop->step, *each.stop);
    EXPECT_EQ(stop->reason, each.reason);
    EXPECT_EQ(playedUpTo(scenario.plays.front(), *stop).steps.size(), *each.stop);
  }
}

// Rule 5 orders the kinds of event; within each kind the other order reverses the units and squads, whatever the
// attack lists first.
TEST(EventOrder, OtherReversesTheUnitsAndSquadsOfEachKindAndKeepsTheKinds) {
  const Behaviour listens{.start = [](Probe& p) {
    p.engine.addOnSquadDestroyedTrigger(ANY, p.squad);
    p.engine.addOnUnitDestroyedTrigger({AI_ID}, p.unit);
    p.engine.addOnBunkerClearedTrigger({}, p.cleared);
    p.engine.addOnUnitHasAttackedTrigger({}, p.attacked);
  }};
  const std::string steps = skirmish +
                            "unit 11 JP_MG_NEST player 1 at 9,1 squad 3; unit 12 JP_INFANTRY_MG player 1 in 11 squad 4;"
                            "unit 13 JP_INFANTRY_MG player 1 in 11 squad 5; start;"
                            "area attack by 1 hits 5 6 7 11 8 kills 5 6 8 12 clears 7 11";
  const Lines attack{"area attack by 1 on -1 hitting 5 6 7 11 8", "cleared for -1", "cleared for -1"};
  const struct {
    EventOrder order;
    Lines printed;
  } cases[]{
      {EventOrder::usual,
       {"unit 5 health 0", "unit 6 health 0", "unit 8 health 0", "unit 12 health 0", "squad 4", "squad 5", "squad 3",
        "squad 1", "squad 2"}},
      {EventOrder::other,
       {"unit 12 health 0", "unit 8 health 0", "unit 6 health 0", "unit 5 health 0", "squad 2", "squad 1", "squad 3",
        "squad 5", "squad 4"}},
  };
  for (const auto& [order, printed] : cases) {
    SCOPED_TRACE(order == EventOrder::usual ? "usual" : "other");
    Lines all = attack;
    all.insert(all.end(), printed.begin(), printed.end());
    EXPECT_EQ(play(probe(listens), steps, {.order = order}).printed(), all);
  }
}

}  // namespace
}  // namespace campaign
