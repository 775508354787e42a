// The three tests that every map in the list has to pass.
#include <gtest/gtest.h>

#include "maps/MapList.h"
#include "playmap/Differential.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"
#include "playmap/RandomPlay.h"

namespace campaign {

void PrintTo(const MapEntry& map, std::ostream* out) { *out << map.name; }

namespace {

/// Longer runs are for `playmap --random`.
constexpr int randomSeeds = 30;
constexpr int resumedRandomSeeds = 10;

class EveryMap : public testing::TestWithParam<MapEntry> {
 protected:
  void SetUp() override {
    scenario = readScenario(scenarioFileOf(GetParam().name));
    ASSERT_EQ(scenario.mapName, GetParam().name);
  }

  /// The outcome and the state of each mission.
  std::string run(const Play& play, PlayOptions options = {}) const {
    Playthrough playthrough{scenario, GetParam().load, projectTexts(), options};
    try {
      playthrough.run(play);
    } catch (const ScenarioError& failure) {
      ADD_FAILURE() << "play '" << play.name << "': " << failure.what();
    }
    std::string result{outcomeName(playthrough.game.outcome())};
    for (const auto& [id, mission] : playthrough.game.world.missions) {
      result += words("\nmission", id, mission.status, "progress", mission.progress);
    }
    return result;
  }

  Scenario scenario;
};

TEST_P(EveryMap, Plays) {
  for (const Play& play : scenario.plays) run(play);
}

TEST_P(EveryMap, PlaysAlikeWhenResumed) {
  if (scenario.guided) GTEST_SKIP() << "a tutorial keeps its place in no saved game";
  for (const Play& play : scenario.plays) {
    try {
      Differential{scenario, GetParam().load, projectTexts()}.run(play);
    } catch (const ScenarioError& failure) {
      ADD_FAILURE() << "play '" << play.name << "': " << failure.what();
    }
  }
}

TEST_P(EveryMap, RandomPlay) {
  for (int seed = 1; seed <= randomSeeds; ++seed) {
    const auto report = playAtRandom(scenario, GetParam().load, projectTexts(), seed);
    if (report) FAIL() << *report;
  }
}

TEST_P(EveryMap, RandomPlayAlikeWhenResumed) {
  if (scenario.guided) GTEST_SKIP() << "a tutorial keeps its place in no saved game";
  for (int seed = 1; seed <= resumedRandomSeeds; ++seed) {
    const auto report = playAtRandom(scenario, GetParam().load, projectTexts(), seed, {.resume = true});
    if (report) FAIL() << *report;
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryMap, testing::ValuesIn(allMaps().begin(), allMaps().end()),
                         [](const auto& map) { return std::string{map.param.name}; });

}  // namespace
}  // namespace campaign
