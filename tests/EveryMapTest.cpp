// The three tests that every map in the list has to pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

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

/// Saved variables that a map, as its source says, leaves out on purpose: unstored at the start, a flag reads as off
/// and a slot as free; `MapAiTest` reads its own back only after the first round.
constexpr std::pair<std::string_view, std::string_view> leftOut[]{
    {"Map_US2_5", "spawnPlaneWaves"},
    {"Map_JP3_2", "transporter1Id"},
    {"Map_JP3_2", "transporter2Id"},
    {"Map_JP3_4", "snipersDeployedId1"},
    {"Map_JP3_4", "snipersDeployedId2"},
    {"Map_JP4_1", "transporter1Id"},
    {"Map_JP4_1", "transporter2Id"},
    {"Map_JP4_2", "planeWavesInProgress"},
    {"Map_JP4_2", "shipWavesInProgress"},
    {"Map_JP4_2", "roadWavesInProgress"},
    {"MapAiTest", "lastPlaneWaveSpawnedInRound"},
    {"MapAiTest", "spawnPlaneWaves"},
    {"MapAiTest", "planeWaveUnitsAlive"},
    {"MapAiTest", "numberOfPlaneWavesSpawned"},
};

// A map that forgets to store its saved variables at the start, or to read them back on resume, compiles and plays.
TEST_P(EveryMap, StoresEverySavedVariableAtTheStartAndReadsItBackOnResume) {
  const Play startAndResume = parseScenario(words("map", GetParam().name, "\nplay p\nstart\nresume"), "").plays.front();
  Playthrough playthrough{scenario, GetParam().load, projectTexts(), {.trace = true}};
  playthrough.perform(startAndResume.steps.front());
  playthrough.letRun();
  std::vector<std::string> keys;
  for (const DeclaredName& name : playthrough.game.dispatcher.declaredNames()) {
    const std::pair<std::string_view, std::string_view> found{GetParam().name, name.text};
    if (name.kind == NameKind::savedVariable && std::ranges::count(leftOut, found) == 0) {
      keys.emplace_back(name.text);
    }
  }
  if (keys.empty()) GTEST_SKIP() << "the map has no saved variables";
  for (const std::string& key : keys) EXPECT_TRUE(playthrough.game.world.values.contains(key)) << key << " at start";
  playthrough.perform(startAndResume.steps.back());
  playthrough.letRun();
  const auto trace = playthrough.game.journal.trace();
  const auto resumed = std::ranges::find(trace, "> resume");
  for (const std::string& key : keys) {
    EXPECT_TRUE(
        std::any_of(resumed, trace.end(), [&](const std::string& line) { return line.ends_with(" getValue " + key); }))
        << key << " on resume";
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
