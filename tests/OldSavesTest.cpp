// A game saved before a map heard of its losses from the library kept the holders of its counted units under keys of
// its own. Resumed, it must count a unit that then dies in such a holder. The holders are made during the game, with
// ids from 1000 on, above the placed ones that the library looks over itself: only the map's keys name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/TextFile.h"
#include "maps/MapList.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"
#include "playmap/UnitNames.h"
#include "playmap/WordReader.h"

namespace campaign {
namespace {

struct OldSave {
  std::string_view map;
  /// The placed units and two plays: up to the save, and after it.
  std::string_view scenario;
  /// What the map had written for its holders.
  std::vector<std::pair<std::string, double>> keys;
  /// Keys that held a holder's id, with the holder as a play names it.
  std::vector<std::pair<std::string, std::string>> holders{};
};

/// A list as `TrackedUnits` stores it, in this order, with the key of an id that left it deleted.
std::vector<std::pair<std::string, double>> savedList(const std::string& name, const std::vector<int>& ids, int left) {
  std::vector<std::pair<std::string, double>> keys{{name + "_" + std::to_string(left), -1},
                                                   {name + "_highest", std::ranges::max(ids)},
                                                   {name + "_order", static_cast<double>(ids.size())}};
  for (std::size_t index = 0; index < ids.size(); ++index) {
    keys.emplace_back(name + "_" + std::to_string(ids[index]), ids[index]);
    keys.emplace_back(name + "_order_" + std::to_string(index + 1), ids[index]);
  }
  return keys;
}

const OldSave oldSaves[]{
    {"Map_US6_3",
     "unit 40 US_INFANTRY_MG player 0 at 2,24\n"
     "unit 0 US_HEADQUARTER player 0 at 1,27\n"
     "unit 1 JP_HEADQUARTER player 1 at 13,2\n"
     "unit 10 JP_INFANTRY_MG player 1 at 4,18 squad 7\n"
     "unit 11 JP_INFANTRY_ENGINEER player 1 at 5,18\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 11 at 4,19\n board 10 into @4,19\n"
     "play after\n end turn\n attack @4,19 by 40 clears @4,19\n expect value enemyCityDefendersDestroyed 1\n",
     {{"cityDefenderPostIds_length", 1}},
     {{"cityDefenderPostIds_1", "@4,19"}}},
    {"Map_US5_5",
     "unit 40 US_INFANTRY_MG player 0 at 2,21\n"
     "unit 4 JP_INFANTRY_MG player 1 at 21,19 squad 3\n"
     "unit 5 JP_INFANTRY_ENGINEER player 1 at 22,19\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 5 at 21,18\n board 4 into @21,18\n"
     "play after\n end turn\n attack @21,18 by 40 clears @21,18\n expect progress 2 1\n",
     {{"northLandingPostIds_length", 1}},
     {{"northLandingPostIds_1", "@21,18"}}},
    {"Map_US6_4",
     "unit 3 US_HEADQUARTER player 0 at 8,21\n"
     "unit 12 US_INFANTRY_MG player 0 at 9,17\n"
     "unit 5 JP_AIRFIELD player 1 at 11,5\n"
     "unit 50 JP_INFANTRY_MG player 1 at 12,7 squad 11\n"
     "unit 51 JP_INFANTRY_ENGINEER player 1 at 13,7\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 51 at 12,6\n board 50 into @12,6\n"
     "play after\n end turn\n attack @12,6 by 12 clears @12,6\n expect value enemyUnitsDestroyed 1\n",
     {{"enemyCrewPostIds_length", 1}},
     {{"enemyCrewPostIds_1", "@12,6"}}},
    {"Map_US3_2",
     "unit 12 US_TANK_MEDIUM player 0 at 11,3\n"
     "unit 7 JP_INFANTRY_ENGINEER player 1 at 3,20\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 7 at 9,9\n board 7 into @9,9\n"
     "play after\n end turn\n attack @9,9 by 12 clears @9,9\n expect progress 5 1\n",
     {{"engineerHolderIds_length", 1}},
     {{"engineerHolderIds_1", "@9,9"}}},
    {"Map_US3_4",
     "unit 4 US_SHIP_AC player 0 at 5,6\n"
     "unit 5 US_SHIP_BS player 0 at 7,8\n"
     "unit 15 JP_INFANTRY_MG player 1 at 22,15 squad 1\n"
     "unit 16 JP_INFANTRY_ENGINEER player 1 at 23,15\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 16 at 24,12\n board 15 into @24,12\n"
     "play after\n end turn\n attack @24,12 by 5 clears @24,12\n expect progress 5 2\n",  // the nest and its guard
     {{"guardedBunkerIds_length", 1}},
     {{"guardedBunkerIds_1", "@24,12"}}},
    // A transporter that the map brought in leaves with a survivor: rescued, as read from its slots, and no loss.
    {"Map_US4_4",
     "unit 0 PRISON player 1 at 4,24\n"
     "unit 5 JP_INFANTRY_MG player 1 at 4,23 squad 9\n"
     "play before\n start\n unload newest US_INFANTRY_MG to 3,24\n capture 0 by newest US_INFANTRY_MG\n"
     " board @5,24 into 1002\n"
     "play after\n move 1002 to 18,31\n expect progress 3 1\n",
     {{"transporterIds_1", 1002}, {"transporterIds_length", 1}}},
    {"Map_US4_5",
     "unit 1 JP_HARBOR player 1 at 6,10\n"
     "unit 18 JP_INFANTRY_MG player 1 at 5,9 squad 7\n"
     "unit 19 JP_INFANTRY_ENGINEER player 1 at 6,18\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 19 at 5,18\n end turn\n"
     " board newest US_INFANTRY_MG into @5,18\n"
     "play after\n end turn\n attack @5,18 by 18 clears @5,18\n expect value remainingLandUnits 9\n",
     {{"crewedNestIds_length", 1}},
     {{"crewedNestIds_1", "@5,18"}}},
    {"Map_US1_5",
     "unit 5 US_INFANTRY_ENGINEER player 0 at 25,23\n"
     "unit 6 US_TANK_MEDIUM player 0 at 24,22\n"
     "unit 1 JP_HARBOR player 1 at 9,4\n"
     "unit 36 37 39 JP_INFANTRY_MG player 1 at 3,20 squad 5\n"
     "unit 40 41 JP_MG_NEST player 1 at 2,21 5,24 squad 13\n"
     "unit 55 JP_INFANTRY_SNIPER player 1 at 5,14 squad 8\n"
     "unit 57 JP_ARTILLERY player 1 at 11,7 squad 12\n"
     "play before\n start\n move 6 to 7,19\n end turn\n build JP_MG_NEST by 37 at 3,21\n board 36 into @3,21\n"
     " end turn\n"
     "play after\n attack @3,21 by 6 clears @3,21\n expect progress 3 1 of 5\n",
     {{"crewedBeachNestIds_length", 1}},
     {{"crewedBeachNestIds_1", "@3,21"}}},
    // A bridge guard and a sniper, each in a nest of its own.
    {"Map_US2_3",
     "unit 44 US_TANK_MEDIUM player 0 at 2,23\n"
     "unit 6 JP_HEADQUARTER player 1 at 6,7\n"
     "unit 7 JP_INFANTRY_AT player 1 at 2,12 squad 1\n"
     "unit 26 JP_INFANTRY_SNIPER player 1 at 5,19\n"
     "unit 25 JP_INFANTRY_ENGINEER player 1 at 4,17\n"
     "play before\n start\n end turn\n build JP_MG_NEST by 25 at 3,12\n board 7 into @3,12\n"
     " build JP_MG_NEST by 25 at 5,18\n board 26 into @5,18\n"
     "play after\n end turn\n attack @3,12 by 44 clears @3,12\n expect progress 3 1 of 5\n"
     " attack @5,18 by 44 clears @5,18\n expect progress 4 1 of 5\n",
     {{"bridgeGuardPostIds_length", 1}, {"sniperHolderIds_length", 1}},
     {{"bridgeGuardPostIds_1", "@3,12"}, {"sniperHolderIds_1", "@5,18"}}},
    // The truck 3 of neither half stood in the south half for unit 9 aboard it.
    {"Map_US2_4",
     "unit 0 1 JP_HEADQUARTER player 1 at 29,17 11,4\n"
     "unit 2 JP_AIRFIELD player 1 at 12,19\n"
     "unit 4-6 8 US_INFANTRY_MG player 0 at 1,19\n"
     "unit 7 US_TANK_MEDIUM player 0 at 2,20\n"
     "unit 9-11 13 US_INFANTRY_AT player 0 at 1,4\n"
     "unit 12 US_TANK_MEDIUM player 0 at 3,5\n"
     "unit 14 3 US_TRANSPORTER player 0 at 4,5 2,5\n"
     "unit 36 JP_TANK_LIGHT player 1 at 8,4 squad 4\n"
     "play before\n start\n board 9 into 3\n"
     "play after\n unload 9 to 5,5\n expect value southUnit_9 9\n end turn\n destroy 9-14 by 36\n end turn\n"
     " expect defeat\n",
     savedList("southUnit", {10, 11, 12, 13, 14, 3}, 9)},
    // The bunker 41 stood in the list for unit 32 aboard it.
    {"Map_US2_5",
     "unit 0 JP_HARBOR player 1 at 17,10\n"
     "unit 1 JP_HEADQUARTER player 1 at 14,9\n"
     "unit 2 JP_AIRFIELD player 1 at 3,19\n"
     "unit 4 JP_TANK_LIGHT player 1 at 8,5 squad 2\n"
     "unit 32-39 US_INFANTRY_MG player 0 at 1,3\n"
     "unit 40 US_INFANTRY_MORTAR player 0 at 3,4\n"
     "unit 41 BUNKER player -1 at 11,7\n"
     "play before\n start\n board 32 into 41\n"
     "play after\n end turn\n destroy 33 by 4\n expect progress 4 8\n attack 41 by 4 clears 41\n"
     " expect progress 4 7\n",
     savedList("playerUnits", {33, 34, 35, 36, 37, 38, 39, 40, 41}, 32)},
    {"Map_JP2_2",
     "unit 0 JP_HEADQUARTER player 1 at 8,16\n"
     "unit 4 5 7 US_INFANTRY_MG player 1 at 7,15 squad 1\n"
     "unit 8 US_INFANTRY_ENGINEER player 1 at 6,15\n"
     "unit 60 JP_TANK_LIGHT player 0 at 5,14\n"
     "play before\n start\n end turn\n build US_MG_NEST by 8 at 6,14\n board 4 into @6,14\n"
     "play after\n end turn\n attack @6,14 by 60 clears @6,14\n expect progress 1 1\n",
     {{"defenderCrewIds_length", 1}},
     {{"defenderCrewIds_1", "@6,14"}}},
    {"Map_JP2_4",
     "unit 22 JP_SHIP_AC player 0 at 2,3\n"
     "unit 30 JP_INFANTRY_MG player 0 at 3,17\n"
     "unit 31 JP_PLANE_BOMBER player 0 at 4,5\n"
     "unit 32 US_INFANTRY_ENGINEER player 1 at 14,22\n"
     "play before\n start\n move 30 to 3,18\n end turn\n build US_MG_NEST by 32 at 13,22\n"
     " board @13,23 into @13,22\n"
     "play after\n end turn\n attack @13,22 by 31 clears @13,22\n expect progress 5 1\n",
     {{"reinforcementCrewIds_length", 1}},
     {{"reinforcementCrewIds_1", "@13,22"}}},
    // The map kept the holder of each engineer that it brought in.
    {"Map_JP4_1",
     "unit 0 US_HEADQUARTER player 1 at 2,6\n"
     "unit 1 US_INFANTRY_FLAME player 1 at 3,6 squad 1\n"
     "play before\n start\n unload oldest JP_INFANTRY_ENGINEER to 13,13\n"
     " build JP_MG_NEST by oldest JP_INFANTRY_ENGINEER at 13,14\n board oldest JP_INFANTRY_ENGINEER into @13,14\n"
     "play after\n end turn\n attack @13,14 by 1 clears @13,14\n end turn\n expect defeat\n",
     {},
     {{"transporter1Id", "@13,14"}}},
    {"Map_JP3_2",
     "unit 12 JP_INFANTRY_MG player 0 at 16,2\n"
     "unit 0 1 US_HEADQUARTER player 1 at 4,7 16,26\n"
     "unit 18 US_INFANTRY_MG player 1 at 2,9 squad 1\n"
     "play before\n start\n capture 0 by 12\n build JP_MG_NEST by @13,2 at 12,3\n board @13,2 into @12,3\n"
     "play after\n end turn\n attack @12,3 by 18 clears @12,3\n expect progress 4 1\n",
     {},
     {{"transporter1Id", "@12,3"}}},
    {"Map_JP5_2",
     "unit 0 JP_SHIP_AC player 0 at 4,3\n"
     "unit 7 JP_SHIP_BS player 0 at 7,6\n"
     "unit 20 US_INFANTRY_MG player 1 at 1,20 squad 2\n"
     "unit 21 US_INFANTRY_ENGINEER player 1 at 17,16\n"
     "play before\n start\n end turn\n build US_MG_NEST by 21 at 18,16\n board 20 into @18,16\n"
     "play after\n end turn\n attack @18,16 by 7 clears @18,16\n expect progress 2 1\n",
     {{"westCrewIds_length", 1}},
     {{"westCrewIds_1", "@18,16"}}},
    {"Map_JP5_4",
     "unit 3 JP_INFANTRY_MG player 0 at 3,6\n"
     "unit 11 US_INFANTRY_MG player 1 at 11,14 squad 11\n"
     "unit 12 US_INFANTRY_ENGINEER player 1 at 12,14\n"
     "play before\n start\n end turn\n build US_MG_NEST by 12 at 11,13\n board 11 into @11,13\n"
     "play after\n end turn\n attack @11,13 by 3 clears @11,13\n expect progress 1 1\n",  // the crew: a built nest is
                                                                                          // in no squad
     {{"lineCrewIds_length", 1}},
     {{"lineCrewIds_1", "@11,13"}}},
    // An engineer that built a nest and manned it.
    {"Map_JP5_5",
     "unit 0 JP_INFANTRY_MG player 0 at 3,4\n"
     "unit 2 US_INFANTRY_ENGINEER player 1 at 8,13 squad 2\n"
     "play before\n start\n end turn\n build US_MG_NEST by 2 at 8,14\n board 2 into @8,14\n"
     "play after\n end turn\n attack @8,14 by 0 clears @8,14\n expect progress 5 2\n",
     {{"engineerPostIds_length", 1}},
     {{"engineerPostIds_1", "@8,14"}}},
    // Saved before the map listed the bunkers that guards manned: when one is destroyed, those aboard die with it.
    {"Map_US3_4",
     "unit 4 US_SHIP_AC player 0 at 5,6\n"
     "unit 5 US_SHIP_BS player 0 at 7,8\n"
     "unit 11 BUNKER player 1 at 24,12 squad 3\n"
     "unit 15 16 JP_INFANTRY_MG player 1 at 22,15 squad 1\n"
     "play before\n start\n attack 11 by 5 clears 11\n end turn\n board 15 into 11\n board 16 into 11\n"
     "play after\n end turn\n destroy 11 by 5\n expect progress 5 3\n",
     {}},
    // Survivors aboard the truck 1010 and the nest 1014 stood in the transporters' list, as in one transporter 1002.
    {"Map_US4_4",
     "unit 0 PRISON player 1 at 4,24\n"
     "unit 1 JP_HEADQUARTER player 1 at 4,29\n"
     "unit 6 JP_TANK_LIGHT player 1 at 11,25 squad 6\n"
     "play before\n start\n unload newest US_INFANTRY_MG to 3,24\n unload newest US_INFANTRY_ENGINEER to 7,2\n"
     " capture 0 by newest US_INFANTRY_MG\n board @5,24 into newest US_SUPPLYTRUCK\n"
     " build US_MG_NEST by newest US_INFANTRY_ENGINEER at 7,1\n board @4,23 into @7,1\n"
     " board @3,23 into oldest US_TRANSPORTER\n"
     "play after\n end turn\n destroy 1010 by 6\n expect value destoyedSurvivors 1\n attack 1014 by 6 clears 1014\n"
     " expect value destoyedSurvivors 2\n expect value remainingSurvivors 1\n",
     {{"survivorHolderIds_1", -1},
      {"survivorHolderIds_2", -1},
      {"survivorHolderIds_length", -1},
      {"transporterIds_1", 1010},
      {"transporterIds_2", 1014},
      {"transporterIds_3", 1002},
      {"transporterIds_length", 3}}},
};

/// What the library's watch adds to a game: a game saved by the older map has none of it.
void forgetTheWatch(HeadlessEngine& game) {
  std::erase_if(game.world.values, [](const auto& value) { return value.first.starts_with("lossWatch"); });
  for (const std::string_view name :
       {"lossWatchBoarded", "lossWatchUnloaded", "lossWatchCleared", "lossWatchDestroyed", "lossWatchResumed"}) {
    game.dispatcher.registry.remove(name);
  }
}

/// Plays the scenario's first play, makes the game what a save held, resumes it and plays the second.
void playAcrossAResume(Playthrough& playthrough, const std::function<void(HeadlessEngine&)>& asSaved) {
  try {
    playthrough.run(playthrough.scenario.plays.at(0));
    asSaved(playthrough.game);
    playthrough.game.resume();
    playthrough.letRun();
    playthrough.run(playthrough.scenario.plays.at(1));
  } catch (const ScenarioError& failure) {
    ADD_FAILURE() << failure.what();
  }
}

TEST(OldSaves, TheHoldersThatAMapKeptItselfAreFollowedOnResume) {
  for (const OldSave& save : oldSaves) {
    SCOPED_TRACE(save.map);
    const Scenario scenario =
        parseScenario("map " + std::string{save.map} + "\nnew ids from 1000\n" + std::string{save.scenario}, "");
    Playthrough playthrough{scenario, findMap(save.map)->load, projectTexts()};
    playAcrossAResume(playthrough, [&](HeadlessEngine& game) {
      forgetTheWatch(game);
      for (const auto& [key, value] : save.keys) game.world.values[key] = value;
      for (const auto& [key, holder] : save.holders) {
        WordReader words{holder};
        game.world.values[key] = number(readUnit(words)(playthrough));
      }
    });
  }
}

// US6_5 kept the landing units that its scan of ids does not reach in a list of its own, by value, before the scan
// followed the units that the map makes: a game saved then slows them still.
TEST(OldSaves, US6_5SlowsTheLandingUnitsThatItsOwnListKept) {
  const Scenario scenario = parseScenario(
      "map Map_US6_5\n"
      "new ids from 200\n"
      "unit 8 US_HEADQUARTER player 0 at 3,6\n"
      "unit 9 US_AIRFIELD player 0 at 3,10\n"
      "unit 12 US_PLANE_BOMBER player 0 at 2,9\n"
      "unit 0 JP_SHIP_AC player 1 at 3,21 squad 61\n"
      "play before\n start\n skip to round 2 player 1\n expect count 6 squad 53\n end turn\n"
      "play after\n end turn\n expect unit squad 53 points 5\n",
      "");
  Playthrough playthrough{scenario, findMap("Map_US6_5")->load, projectTexts()};
  playAcrossAResume(playthrough, [](HeadlessEngine& game) {
    auto& values = game.world.values;
    const std::vector<int> landing{204, 205, 206, 207, 208, 209};  // each craft and its troops; the planes came first
    std::erase_if(values, [](const auto& value) { return value.first.starts_with("madeAboveTheScan"); });
    for (const auto& [key, value] : savedList("unscannedLandingUnits", landing, 0)) values[key] = value;
  });
}

// US6_4 switches a heavy plane's mine layer off again on every resume. A plane bought near the highest id that the
// contract allows costs the resume no more than the planes it names, and a game saved while the map kept one mark per
// id, and the highest, goes on with both planes switched off.
TEST(OldSaves, US6_4ReadsItsHeavyPlanesWithoutTryingEveryIdUpToTheHighest) {
  const std::string file = readTextFile(scenarioFileOf("Map_US6_4"));
  const std::string placed = file.substr(file.find('\n') + 1, file.find("\nplay ") - file.find('\n'));
  const Scenario scenario = parseScenario(
      "map Map_US6_4\n" + placed +
          "play before\n start\n select 11\n deselect\n buy US_PLANE_HEAVY from 3 at 9,22\n select newest "
          "US_PLANE_HEAVY\n deselect\n"
          "play after\n expect unit 11 cannot MINE_LAYER\n expect unit 16777000 cannot MINE_LAYER\n",
      "");
  for (const bool old : {false, true}) {
    SCOPED_TRACE(old ? "saved with a mark for each id" : "saved now");
    Playthrough playthrough{scenario, findMap("Map_US6_4")->load, projectTexts(), {.trace = true}};
    playthrough.game.world.board.numberNewUnitsFrom(UnitId{16777000});
    std::size_t resumedAt = 0;
    playAcrossAResume(playthrough, [&](HeadlessEngine& game) {
      auto& values = game.world.values;
      if (old) {
        std::erase_if(values, [](const auto& value) { return value.first.starts_with("mineLayerOffPlanes"); });
        for (const int id : {11, 16777000}) values["heavyPlaneMineLayerOff_" + std::to_string(id)] = 1;
        values["heavyPlaneMineLayerOffHighest"] = 16777000;
      }
      resumedAt = game.journal.lines.size();
    });
    const auto& lines = playthrough.game.journal.lines;
    EXPECT_LT(std::count_if(lines.begin() + static_cast<long>(resumedAt), lines.end(),
                            [](const JournalLine& line) { return line.text.starts_with("getValue "); }),
              1200);
  }
}

// The units that a US6 map made above its scan stay in its saved list while they stand; those that it finds gone drop
// out, so that the list does not grow with every unit made over the whole game.
TEST(OldSaves, US6ScanForgetsTheUnitsItMadeThatAreGone) {
  const Scenario scenario = parseScenario(
      "map Map_US6_5\n"
      "new ids from 200\n"
      "unit 8 US_HEADQUARTER player 0 at 3,6\n"
      "unit 9 US_AIRFIELD player 0 at 3,10\n"
      "unit 0 JP_SHIP_AC player 1 at 3,21 squad 61\n"
      "play before\n start\n skip to round 2 player 1\n expect count 6 squad 53\n"
      "play after\n end turn\n end turn\n",
      "");
  Playthrough playthrough{scenario, findMap("Map_US6_5")->load, projectTexts()};
  auto& values = playthrough.game.world.values;
  const auto followed = [&] {
    std::vector<int> ids;
    for (int position = 1; position <= values.at("madeAboveTheScan_length"); ++position) {
      ids.push_back(static_cast<int>(values.at("madeAboveTheScan_" + std::to_string(position))));
    }
    return ids;
  };
  std::vector<int> standing;
  std::size_t made = 0;
  playAcrossAResume(playthrough, [&](HeadlessEngine& game) {
    standing = followed();
    made = standing.size();
    ASSERT_GT(made, 2u);
    Board& board = game.world.board;
    const std::vector<UnitId> lost = board.takeOff(board.record(UnitId{standing.at(1)}));
    std::erase_if(standing, [&](int id) { return std::ranges::count(lost, UnitId{id}) > 0; });
  });
  EXPECT_EQ(followed(), standing);
  EXPECT_FALSE(values.contains("madeAboveTheScan_" + std::to_string(made)));
}

}  // namespace
}  // namespace campaign
