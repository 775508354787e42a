// A game saved before a map heard of its losses from the library kept the holders of its counted units under keys of
// its own. Resumed, it must count a unit that then dies in such a holder, also one with an id that the library's own
// look over the placed units does not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maps/MapList.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"

namespace campaign {
namespace {

struct OldSave {
  std::string_view map;
  /// The placed units and two plays: up to the save, and after it.
  std::string_view scenario;
  /// What the map had written for its holders.
  std::vector<std::pair<std::string, double>> keys;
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
     "new ids from 200\n"
     "unit 40 US_INFANTRY_MG player 0 at 2,24\n"
     "unit 46 47 US_INFANTRY_ENGINEER player 0 at 2,25\n"
     "unit 0 US_HEADQUARTER player 0 at 1,27\n"
     "unit 1 JP_HEADQUARTER player 1 at 13,2\n"
     "unit 10 JP_INFANTRY_MG player 1 at 4,18 squad 1\n"
     "play before\n start\n select 40\n build US_MG_NEST by 46 at 3,25\n board 47 into @3,25\n"
     "play after\n end turn\n attack @3,25 by 10 clears @3,25\n expect value engineersLeft 1\n",
     {{"nestWithEngineer_200", 1}}},
    {"Map_US5_5",
     "unit 40 US_INFANTRY_MG player 0 at 2,21\n"
     "unit 4 JP_INFANTRY_MG player 1 at 21,19 squad 3\n"
     "unit 120 BUNKER player 1 at 21,18 squad 14\n"
     "play before\n start\n end turn\n board 4 into 120\n"
     "play after\n end turn\n attack 120 by 40 clears 120\n expect progress 2 1\n",
     {{"northLandingPostIds_1", 120}, {"northLandingPostIds_length", 1}}},
    {"Map_US6_4",
     "unit 3 US_HEADQUARTER player 0 at 8,21\n"
     "unit 12 US_INFANTRY_MG player 0 at 9,17\n"
     "unit 5 JP_AIRFIELD player 1 at 11,5\n"
     "unit 50 JP_INFANTRY_MG player 1 at 12,7 squad 11\n"
     "unit 120 JP_MG_NEST player 1 at 12,6 squad 11\n"
     "play before\n start\n end turn\n board 50 into 120\n"
     "play after\n end turn\n attack 120 by 12 clears 120\n expect value enemyUnitsDestroyed 1\n",
     {{"enemyCrewPostIds_1", 120}, {"enemyCrewPostIds_length", 1}}},
    {"Map_US3_2",
     "unit 12 US_TANK_MEDIUM player 0 at 11,3\n"
     "unit 7 JP_INFANTRY_ENGINEER player 1 at 3,20\n"
     "unit 120 JP_MG_NEST player 1 at 9,9\n"
     "play before\n start\n end turn\n board 7 into 120\n"
     "play after\n end turn\n attack 120 by 12 clears 120\n expect progress 5 1\n",
     {{"engineerHolderIds_1", 120}, {"engineerHolderIds_length", 1}}},
    {"Map_US3_4",
     "unit 4 US_SHIP_AC player 0 at 5,6\n"
     "unit 5 US_SHIP_BS player 0 at 7,8\n"
     "unit 15 JP_INFANTRY_MG player 1 at 22,15 squad 1\n"
     "unit 120 BUNKER player 1 at 24,12 squad 3\n"
     "play before\n start\n end turn\n board 15 into 120\n"
     "play after\n end turn\n attack 120 by 5 clears 120\n expect progress 5 2\n",  // the bunker and its guard
     {{"guardedBunkerIds_1", 120}, {"guardedBunkerIds_length", 1}}},
    {"Map_US4_4",
     "unit 0 PRISON player 1 at 4,24\n"
     "unit 5 JP_INFANTRY_MG player 1 at 4,23 squad 9\n"
     "play before\n start\n unload newest US_INFANTRY_MG to 3,24\n capture 0 by newest US_INFANTRY_MG\n"
     " board @5,24 into 102\n"
     "play after\n move 102 to 18,31\n expect progress 3 1\n",  // counted from those followed aboard
     {{"transporterIds_1", 102}, {"transporterIds_length", 1}}},
    {"Map_US4_5",
     "unit 1 JP_HARBOR player 1 at 6,10\n"
     "unit 18 JP_INFANTRY_MG player 1 at 5,9 squad 7\n"
     "unit 120 JP_MG_NEST player 1 at 5,18 squad 5\n"
     "play before\n start\n attack 120 by newest US_TANK_MEDIUM clears 120\n board newest US_INFANTRY_MG into 120\n"
     "play after\n end turn\n attack 120 by 18 clears 120\n expect value remainingLandUnits 9\n",
     {{"crewedNestIds_1", 120}, {"crewedNestIds_length", 1}}},
    // A nest made during the game, under an id above those that the library looks over.
    {"Map_US1_5",
     "new ids from 1000\n"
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
     {{"crewedBeachNestIds_1", 1000}, {"crewedBeachNestIds_length", 1}}},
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
     "new ids from 200\n"
     "unit 0 JP_HEADQUARTER player 1 at 8,16\n"
     "unit 4 5 7 US_INFANTRY_MG player 1 at 7,15 squad 1\n"
     "unit 60 JP_TANK_LIGHT player 0 at 5,14\n"
     "unit 120 US_MG_NEST player 1 at 6,14 squad 11\n"
     "play before\n start\n end turn\n board 4 into 120\n"
     "play after\n end turn\n attack 120 by 60 clears 120\n expect progress 1 1\n",
     {{"defenderCrewIds_1", 120}, {"defenderCrewIds_length", 1}}},
    {"Map_JP2_4",
     "new ids from 200\n"
     "unit 22 JP_SHIP_AC player 0 at 2,3\n"
     "unit 30 JP_INFANTRY_MG player 0 at 3,17\n"
     "unit 31 JP_PLANE_BOMBER player 0 at 4,5\n"
     "unit 120 BUNKER player 1 at 13,22 squad 20\n"
     "play before\n start\n move 30 to 3,18\n end turn\n board @13,23 into 120\n"
     "play after\n end turn\n attack 120 by 31 clears 120\n expect progress 5 1\n",
     {{"reinforcementCrewIds_1", 120}, {"reinforcementCrewIds_length", 1}}},
    {"Map_JP4_1",
     "unit 0 US_HEADQUARTER player 1 at 2,6\n"
     "unit 1 US_INFANTRY_FLAME player 1 at 3,6 squad 1\n"
     "unit 150 JP_MG_NEST player 0 at 13,14\n"
     "play before\n start\n unload oldest JP_INFANTRY_ENGINEER to 13,13\n board oldest JP_INFANTRY_ENGINEER into 150\n"
     "play after\n end turn\n attack 150 by 1 clears 150\n end turn\n expect defeat\n",
     {{"transporter1Id", 150}}},
    {"Map_JP5_2",
     "unit 0 JP_SHIP_AC player 0 at 4,3\n"
     "unit 7 JP_SHIP_BS player 0 at 7,6\n"
     "unit 20 US_INFANTRY_MG player 1 at 1,20 squad 2\n"
     "unit 120 BUNKER player 1 at 18,16 squad 13\n"
     "play before\n start\n end turn\n board 20 into 120\n"
     "play after\n end turn\n attack 120 by 7 clears 120\n expect progress 2 1\n",
     {{"westCrewIds_1", 120}, {"westCrewIds_length", 1}}},
    {"Map_JP5_4",
     "unit 3 JP_INFANTRY_MG player 0 at 3,6\n"
     "unit 11 US_INFANTRY_MG player 1 at 11,14 squad 11\n"
     "unit 120 US_MG_NEST player 1 at 11,13 squad 8\n"
     "play before\n start\n end turn\n board 11 into 120\n"
     "play after\n end turn\n attack 120 by 3 clears 120\n expect progress 1 2\n",
     {{"lineCrewIds_1", 120}, {"lineCrewIds_length", 1}}},
    // The engineer that dug in with nest 200, and one that manned nest 150.
    {"Map_JP5_5",
     "new ids from 200\n"
     "unit 0 JP_INFANTRY_MG player 0 at 3,4\n"
     "unit 2 US_INFANTRY_ENGINEER player 1 at 8,13 squad 2\n"
     "unit 3 US_INFANTRY_ENGINEER player 1 at 14,12 squad 3\n"
     "unit 150 US_MG_NEST player 1 at 8,14\n"
     "play before\n start\n sight 3 by 0\n end turn\n board 2 into 150\n end turn\n end turn\n"
     "play after\n end turn\n attack 200 by 0 clears 200\n expect progress 5 2\n attack 150 by 0 clears 150\n"
     " expect progress 5 4\n",
     {{"crewOfNest_200", 201}, {"engineerPostIds_1", 150}, {"engineerPostIds_length", 1}}},
    // Saved before the map listed the bunkers that guards manned: when one is destroyed, those aboard die with it.
    {"Map_US3_4",
     "unit 4 US_SHIP_AC player 0 at 5,6\n"
     "unit 5 US_SHIP_BS player 0 at 7,8\n"
     "unit 11 BUNKER player 1 at 24,12 squad 3\n"
     "unit 15 16 JP_INFANTRY_MG player 1 at 22,15 squad 1\n"
     "play before\n start\n attack 11 by 5 clears 11\n end turn\n board 15 into 11\n board 16 into 11\n"
     "play after\n end turn\n destroy 11 by 5\n expect progress 5 3\n",
     {}},
    // Survivors aboard the truck 110 and the nest 114 stood in the transporters' list, as in one transporter 102.
    {"Map_US4_4",
     "unit 0 PRISON player 1 at 4,24\n"
     "unit 1 JP_HEADQUARTER player 1 at 4,29\n"
     "unit 6 JP_TANK_LIGHT player 1 at 11,25 squad 6\n"
     "play before\n start\n unload newest US_INFANTRY_MG to 3,24\n unload newest US_INFANTRY_ENGINEER to 7,2\n"
     " capture 0 by newest US_INFANTRY_MG\n board @5,24 into newest US_SUPPLYTRUCK\n"
     " build US_MG_NEST by newest US_INFANTRY_ENGINEER at 7,1\n board @4,23 into @7,1\n"
     " board @3,23 into oldest US_TRANSPORTER\n"
     "play after\n end turn\n destroy 110 by 6\n expect value destoyedSurvivors 1\n attack 114 by 6 clears 114\n"
     " expect value destoyedSurvivors 2\n expect value remainingSurvivors 1\n",
     {{"survivorHolderIds_1", -1},
      {"survivorHolderIds_2", -1},
      {"survivorHolderIds_length", -1},
      {"transporterIds_1", 110},
      {"transporterIds_2", 114},
      {"transporterIds_3", 102},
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

TEST(OldSaves, TheHoldersThatAMapKeptItselfAreFollowedOnResume) {
  for (const OldSave& save : oldSaves) {
    SCOPED_TRACE(save.map);
    const Scenario scenario = parseScenario("map " + std::string{save.map} + "\n" + std::string{save.scenario}, "");
    Playthrough playthrough{scenario, findMap(save.map)->load, projectTexts()};
    try {
      playthrough.run(scenario.plays.at(0));
      forgetTheWatch(playthrough.game);
      for (const auto& [key, value] : save.keys) playthrough.game.world.values[key] = value;
      playthrough.game.resume();
      playthrough.letRun();
      playthrough.run(scenario.plays.at(1));
    } catch (const ScenarioError& failure) {
      ADD_FAILURE() << failure.what();
    }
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
  try {
    playthrough.run(scenario.plays.at(0));
    auto& values = playthrough.game.world.values;
    const std::vector<int> landing{204, 205, 206, 207, 208, 209};  // each craft and its troops; the planes came first
    std::erase_if(values, [](const auto& value) { return value.first.starts_with("madeAboveTheScan"); });
    for (const auto& [key, value] : savedList("unscannedLandingUnits", landing, 0)) values[key] = value;
    playthrough.game.resume();
    playthrough.letRun();
    playthrough.run(scenario.plays.at(1));
  } catch (const ScenarioError& failure) {
    ADD_FAILURE() << failure.what();
  }
}

}  // namespace
}  // namespace campaign
