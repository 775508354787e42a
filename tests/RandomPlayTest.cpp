/*
 * Plays scripts with planted faults at random and checks that each fault is reported. The scripts
 * act when an enemy light tank falls, so a fault needs a play that destroys one, and some need a
 * second kill. `firstReport` gives the first report among up to 30 seeds, or an empty string. The
 * steps in that report are then run as a fixed play, which must fail with the same problem.
 */
#include "playmap/RandomPlay.h"

#include <gtest/gtest.h>

#include "library/Text.h"
#include "playmap/ProjectFiles.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

std::string firstReport(const Scenario& scenario, const ScriptLoader& loader) {
  for (int seed = 1; seed <= 30; ++seed) {
    if (const auto report = playAtRandom(scenario, loader, projectTexts(), seed)) return *report;
  }
  return "";
}

/// A script that does this whenever an enemy tank is destroyed.
ScriptLoader onTankDestroyed(std::function<Task(Probe&)> body) {
  const auto start = [](Probe& p) {
    p.engine.createMission(MissionId{1}, Rank::primary, "Win");
    p.engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_TANK_LIGHT}, p.first);
  };
  return probe({start, std::move(body)});
}

// The first kill finishes mission 1; the fault comes with the second, which sets the finished
// mission back to IN_PROGRESS.
Task reopen(Probe& p) {
  p.engine.setMissionStatus(MissionId{1}, MissionStatus::IN_PROGRESS);
  p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
  co_return;
}

TEST(RandomPlay, FindsFaultsAndGivesAPlayThatRepeatsThem) {
  const std::pair<std::function<Task(Probe&)>, const char*> faults[]{
      {reopen, "finished mission 1 was reopened"},
      {[](Probe& p) -> Task {
         p.engine.displaySubtitle(Text::T_MISSION_VICTORY);
         co_await p.engine.wait(4s);
         p.engine.endGame();
       },
       "a second ending was shown"},
      {[](Probe& p) -> Task {
         // Without a wait, so that two kills at once play no two scenes at once.
         p.engine.blockUI(true);
         // While unit 5 stands, the block is lifted at once; when unit 5 is the tank destroyed, it
         // stays.
         if (p.engine.getUnitById(UnitId{5})) p.engine.blockUI(false);
         co_return;
       },
       "input was left blocked"},
      {[](Probe& p) -> Task {
         p.engine.blockUI(true);
         p.engine.displaySubtitle(Text::T_SUBTITLE_PRAISE_1);
         // A second kill during this wait starts the callback again, so one scene begins inside
         // the other.
         co_await p.engine.wait(1s);
         p.engine.blockUI(false);
       },
       "s blockUI of first inside the scene that blockUI of first began at "},
      {[](Probe& p) -> Task {
         if (p.engine.getMissionStatus(MissionId{1}) == MissionStatus::ACCOMPLISHED) {
           p.engine.setMissionStatus(MissionId{2}, MissionStatus::IN_PROGRESS);
           co_return;
         }
         p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
         p.engine.displaySubtitle(Text::T_MISSION_VICTORY);
         co_await p.engine.wait(4s);
         p.engine.endGame();
       },
       "s setMissionStatus of first after T_MISSION_VICTORY of first at "},
      {[](Probe& p) -> Task {
         co_await p.engine.wait(5s);
         p.say(p.engine.getUnitById(UnitId{1}).value().getId());
       },
       "in first: "},
  };
  const Scenario scenario = inlineScenario(skirmish + "start");
  for (const auto& [body, problem] : faults) {
    const std::string report = firstReport(scenario, onTankDestroyed(body));
    ASSERT_NE(report.find(problem), std::string::npos) << problem << " is not in: " << report;
    // The steps begin at the first indented line. The assertion above has to come first: substr
    // throws if an empty report has no such line.
    const std::string steps = report.substr(report.find("\n  "));
    const std::string error = InlinePlay{onTankDestroyed(body), skirmish + steps}.error;
    EXPECT_NE(error.find(problem), std::string::npos) << error << "\nfrom " << report;
  }
}

TEST(RandomPlay, LetsAMapReopenWhatItMeansTo) {
  // The same script as in the first fault above, but the scenario permits the reopening, so none
  // of the 30 seeds may report it.
  EXPECT_EQ(firstReport(inlineScenario(skirmish + "may reopen 1; start"), onTankDestroyed(reopen)), "");
}

}  // namespace
}  // namespace campaign
