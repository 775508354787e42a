// The three tests that every map in the list has to pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "library/Stage.h"
#include "maps/MapList.h"
#include "playmap/Differential.h"
#include "playmap/MadeUnits.h"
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

  /// Each play as far as it holds in that game, plainly and resumed, and a few seeds at random.
  void playAsAnotherGame(const PlayOptions& other) const {
    for (const Play& whole : scenario.plays) {
      const auto stop = stopUnder(other, scenario, whole, GetParam().load, projectTexts());
      const Play play = stop ? playedUpTo(whole, *stop) : whole;
      run(play, other);
      if (scenario.guided) continue;
      try {
        Differential{scenario, GetParam().load, projectTexts(), other}.run(play);
      } catch (const ScenarioError& failure) {
        ADD_FAILURE() << "play '" << play.name << "' resumed: " << failure.what();
      }
    }
    for (int seed = 1; seed <= resumedRandomSeeds; ++seed) {
      const auto report =
          playAtRandom(scenario, GetParam().load, projectTexts(), seed,
                       {.resume = !scenario.guided, .numbering = other.numbering, .order = other.order});
      if (report) FAIL() << *report;
    }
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

/// The keys that a map has stored since a later version than its first, besides the library's: a save of its first
/// version lacks them, and those that begin with one of them and `_`. A list saved by value keeps its order under
/// "<name>_order" since a later version too.
constexpr std::pair<std::string_view, std::string_view> newerKeys[]{
    {"Map_JP1_1", "capturedGun"},
    {"Map_JP1_1", "landUnitsOnSale"},
    {"Map_JP1_2", "capturedGun"},
    {"Map_JP1_2", "capturedHarbor"},
    {"Map_JP1_3", "capturedTruck"},
    {"Map_JP1_3", "capturedTruckIds"},
    {"Map_JP1_3", "hitByMine"},
    {"Map_JP1_3", "mineWentOff"},
    {"Map_JP1_4", "clearedBunker"},
    {"Map_JP1_5", "countedBuilding"},
    {"Map_JP2_2", "clearedNest"},
    {"Map_JP2_2", "defenderCrewIds"},
    {"Map_JP2_2", "playerTrucks_order"},
    {"Map_JP2_4", "reinforcementCrewIds"},
    {"Map_JP3_1", "countedArtillery"},
    {"Map_JP3_3", "battleshipsFound"},
    {"Map_JP3_3", "carrierSunkBeforeItsMission"},
    {"Map_JP3_4", "patrolIds_order"},
    {"Map_JP4_2", "countedArtillery"},
    {"Map_JP4_3", "shipsPurchasedBelowZero"},
    {"Map_JP4_4", "countedAirfield"},
    {"Map_JP4_4", "countedArtillery"},
    {"Map_JP4_5", "attackersSunkEarly"},
    {"Map_JP5_1", "capturedAirfield"},
    {"Map_JP5_2", "countedAirfield"},
    {"Map_JP5_2", "countedDefense"},
    {"Map_JP5_2", "eastCrewIds"},
    {"Map_JP5_2", "westCrewIds"},
    {"Map_JP5_4", "countedCleared"},
    {"Map_JP5_4", "depotCrewIds"},
    {"Map_JP5_4", "lineCrewIds"},
    {"Map_JP5_5", "countedArty"},
    {"Map_JP5_5", "countedNest"},
    {"Map_JP5_5", "crewInNest"},
    {"Map_JP5_5", "engineerPostIds"},
    {"Map_US1_3", "bunkerId_order"},
    {"Map_US1_4", "cameraPosX"},
    {"Map_US1_4", "cameraPosY"},
    {"Map_US1_4", "capturedHarbor"},
    {"Map_US1_4", "returnPosX"},
    {"Map_US1_4", "returnPosY"},
    {"Map_US1_5", "countedBeachNest"},
    {"Map_US1_5", "countedDepot"},
    {"Map_US1_5", "crewedBeachNestIds"},
    {"Map_US2_3", "bridgeGuardPostIds"},
    {"Map_US2_3", "countedArty"},
    {"Map_US2_3", "sniperHolderIds"},
    {"Map_US2_4", "northUnit_order"},
    {"Map_US2_4", "southUnit_order"},
    {"Map_US2_4", "untrackedRider"},
    {"Map_US2_5", "bunkerUnload"},
    {"Map_US2_5", "countedArty"},
    {"Map_US2_5", "playerUnits_order"},
    {"Map_US3_1", "capturedWatchtower"},
    {"Map_US3_2", "engineerHolderIds"},
    {"Map_US3_4", "countedHarbor"},
    {"Map_US3_4", "countedIslandBunker"},
    {"Map_US3_4", "guardedBunkerIds"},
    {"Map_US4_4", "survivorHolderIds"},
    {"Map_US4_5", "capturedArtillery"},
    {"Map_US4_5", "crewedNestIds"},
    {"Map_US5_1", "_unitsTransported_order"},
    {"Map_US5_1", "countedSupplyCrate"},
    {"Map_US5_1", "roadBlockCutsceneShown"},
    {"Map_US5_2", "capturedWatchtower"},
    {"Map_US5_2", "countedHarbor"},
    {"Map_US5_3", "countedCrate"},
    {"Map_US5_3", "mineOnEastBridge"},
    {"Map_US5_3", "mineOnWestBridge"},
    {"Map_US5_4", "countedArtillery"},
    {"Map_US5_5", "northLandingPostIds"},
    {"Map_US5_5", "southLandingPostIds"},
    {"Map_US6_1", "easternBlockadeUnitsDestroyed"},
    {"Map_US6_1", "westernBlockadeUnitsDestroyed"},
    {"Map_US6_2", "capturedWatchtower"},
    {"Map_US6_2", "countedSupplyCrate"},
    {"Map_US6_3", "cityDefenderPostIds"},
    {"Map_US6_4", "enemyCrewPostIds"},
    {"Map_US6_4", "heavyPlaneMineLayerOff"},
    {"Map_US6_4", "heavyPlaneMineLayerOffHighest"},
    {"Map_US6_4", "mineLayerOffPlanes"},
    {"Map_US6_5", "countedGun"},
    {"Map_US6_5", "unscannedLandingUnits"},
};
/// The same for every map.
constexpr std::string_view newerLibraryKeys[]{
    "decidedEnding",     "heldDefeat",       "warnedTemplate", "warnedUnit",    "warningAsked",     "lossWatch",
    "lossWatchTriggers", "lossWatchTrigger", "lossWatchCrews", "lossWatchCrew", "lossWatchBunkers", "lossWatchBunker"};
/// The registrations of the loss watch, which an older version's saves lack with its keys.
constexpr std::string_view newerLibraryCallbacks[]{"lossWatchBoarded", "lossWatchUnloaded", "lossWatchCleared",
                                                   "lossWatchDestroyed", "lossWatchResumed"};
/// The same for the registrations that a map has made since a later version than its first: these first read saved
/// values back with the keys above, and their first versions' saves hold no game-resume registration at all.
constexpr std::pair<std::string_view, std::string_view> newerCallbacks[]{
    {"Map_JP2_4", "loadValues"}, {"Map_US1_5", "loadValues"}, {"Map_US2_3", "loadValues"},
    {"Map_US3_2", "loadValues"}, {"Map_US5_5", "loadValues"},
};

/// What the saves of the map's first version lack.
template <class Options>
Options olderVersionOf(std::string_view name, Options older) {
  older.keysLeftOut.assign(std::begin(newerLibraryKeys), std::end(newerLibraryKeys));
  older.callbacksLeftOut.assign(std::begin(newerLibraryCallbacks), std::end(newerLibraryCallbacks));
  for (const auto& [map, key] : newerKeys) {
    if (map == name) older.keysLeftOut.emplace_back(key);
  }
  for (const auto& [map, callback] : newerCallbacks) {
    if (map == name) older.callbacksLeftOut.emplace_back(callback);
  }
  return older;
}

// A map reads a key that its older version did not store as what that version did: resumed from such saves at every
// step, its first play ends as it does without a save.
TEST_P(EveryMap, PlaysOnFromTheSavesOfAnOlderVersion) {
  if (scenario.guided) GTEST_SKIP() << "a tutorial keeps its place in no saved game";
  const PlayOptions older = olderVersionOf(GetParam().name, PlayOptions{.resume = true});
  // What the first play does, without what it expects of the newer version.
  Play deeds{scenario.plays.front().name, {}};
  for (const Step& step : scenario.plays.front().steps) {
    if (step.role == StepRole::action || step.role == StepRole::preparation) deeds.steps.push_back(step);
  }
  EXPECT_EQ(run(deeds, older), run(deeds));
}

/// Maps whose first versions made no game-resume registration at all, and in whose saves moves, boarding and whole
/// turns may reach no registration before a loss that only the library hears of.
constexpr std::string_view savedWithNoResumeRegistration[]{"Map_JP2_5", "Map_US3_3", "Map_US4_3"};

// Resumed at random from such saves before every step, the map ends as it does without a save.
TEST_P(EveryMap, RandomPlayFromTheSavesOfAnOlderVersion) {
  if (std::ranges::count(savedWithNoResumeRegistration, GetParam().name) == 0) {
    GTEST_SKIP() << "its first version's saves hold game-resume registrations, or it hears of no losses";
  }
  RandomOptions older = olderVersionOf(GetParam().name, RandomOptions{.resume = true});
  // An ending that this version has decided stays decided: a save that forgot it would go on with a story that is
  // over, which no older version's save of that moment did either.
  std::erase_if(older.keysLeftOut, [](const std::string& key) { return key == Stage::decisionKey; });
  for (int seed = 1; seed <= resumedRandomSeeds; ++seed) {
    const auto report = playAtRandom(scenario, GetParam().load, projectTexts(), seed, older);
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

/// As another game numbers the units it makes and fills its holders: each play as far as it names no made unit by
/// the usual id, plainly and resumed, and a few seeds at random.
TEST_P(EveryMap, PlaysUnderAnotherNumbering) { playAsAnotherGame({.numbering = Numbering::other}); }

/// As another game orders the units of an attack's events within each kind: each play as far as it holds in the usual
/// order only, plainly and resumed, and a few seeds at random, with the steps that only this order makes.
TEST_P(EveryMap, PlaysInAnotherOrder) { playAsAnotherGame({.order = EventOrder::other}); }

INSTANTIATE_TEST_SUITE_P(, EveryMap, testing::ValuesIn(allMaps().begin(), allMaps().end()),
                         [](const auto& map) { return std::string{map.param.name}; });

}  // namespace
}  // namespace campaign
