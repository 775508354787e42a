/*
 * Checks that a list of followed units keeps its repeats and its order over a resume and leaves no
 * stored key behind. A passenger's entry turns into its carrier's id on boarding and back on
 * unloading, and each resume loads the list from the stored values and prints it for the test to
 * compare.
 */
#include <gtest/gtest.h>

#include "library/TrackedUnits.h"
#include "tests/support/InlinePlay.h"

namespace campaign {
namespace {

/// Follows the craft 1 and the soldiers 2 and 3, but not soldier 4.
struct Convoy : BasicMap {
  using BasicMap::BasicMap;

  TrackedUnits units{*this, "convoy"};

  void onGameStart() override {
    units.startWith(unitIds(1, 2, 3));
    units.store();
    engine.addOnGameResumeTrigger(reload);
    engine.addOnUnitOccupiedTrigger({}, entered);
    engine.addOnUnitUnloadedTrigger({}, unloaded);
    engine.addOnUnitDestroyedTrigger({}, lost);
  }

  SCRIPT_CALLBACK(void, reload) {
    units.load();
    std::string line = "ids";
    for (const UnitId unit : units.ids()) line += formatText(" %i", {unit});
    engine.print(line);
  }
  SCRIPT_CALLBACK(void, entered, Transported ride) { units.switchTableEntry(ride.unit.getId(), ride.holder.getId()); }
  SCRIPT_CALLBACK(void, unloaded, Transported ride) { units.switchTableEntry(ride.holder.getId(), ride.unit.getId()); }
  // Removes every entry with this id, so the passengers counted under a destroyed carrier go with
  // it.
  SCRIPT_CALLBACK(void, lost, Unit unit) { units.remove(unit.getId()); }
};

TEST(TrackedUnits, RepeatsSurviveAResumeAndLeaveNoKeyBehind) {
  // Both soldiers aboard give 1 1 1, stored as a count of 3. Unloading 3 and then 2 gives 1 1 3
  // and 1 3 2, as the unit let out goes to the end. Soldier 4 is not followed, so its boarding
  // stores nothing.
  const InlinePlay run = play<Convoy>(R"(
    unit 1 US_SHIP_LCT player 0 at 1,1
    unit 2-4 US_INFANTRY_MG player 0 at 2,1
    unit 5 JP_TANK_LIGHT player 1 at 5,5
    start
    board 2 into 1; board 3 into 1; expect value convoy_1_count 3; expect value convoy_2 -1; resume
    unload 3 to 3,1; resume
    unload 2 to 2,1; expect value convoy_1_count -1; resume
    board 4 into 1; expect no call storeValue
    board 2 into 1; end turn; destroy 1 by 5; expect value convoy_1_count -1; resume
  )");
  EXPECT_EQ(run.printed(), (Lines{"ids 1 1 1", "ids 1 1 3", "ids 1 3 2", "ids 3"}));  // the order of the running game
}

}  // namespace
}  // namespace campaign
