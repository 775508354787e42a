// Games saved by a build from before `losses` followed the units aboard holders load and go on: what the maps kept
// under keys of their own is taken over once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "maps/MapList.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"

namespace campaign {
namespace {

struct OldSave {
  std::string_view map;
  std::vector<std::string> before;  ///< Steps of the game that is then saved.
  std::vector<std::string> droppedKeys;
  std::map<std::string, double> keptKeys;  ///< As the older build wrote them.
  std::vector<std::string> after;          ///< Steps after the resume.
};

void perform(Playthrough& playthrough, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) playthrough.perform(parseStep(step));
  playthrough.letRun();
}

/// A game that the older build saved has none of the watch's registrations and keys.
void forgetTheWatch(HeadlessEngine& game) {
  for (const char* name :
       {"lossWatchBoarded", "lossWatchUnloaded", "lossWatchCleared", "lossWatchDestroyed", "lossWatchRemoved"}) {
    game.removeTrigger(name);
  }
  std::erase_if(game.world.values, [](const auto& value) { return value.first.starts_with("lossWatch"); });
}

void playAcross(const OldSave& save) {
  const Scenario scenario = readScenario(scenarioFileOf(save.map));
  Playthrough playthrough{scenario, findMap(save.map)->load, projectTexts()};
  try {
    perform(playthrough, save.before);
    forgetTheWatch(playthrough.game);
    for (const std::string& key : save.droppedKeys) playthrough.game.world.values.erase(key);
    for (const auto& [key, value] : save.keptKeys) playthrough.game.world.values[key] = value;
    std::vector<std::string> after{"resume"};
    after.insert(after.end(), save.after.begin(), save.after.end());
    perform(playthrough, after);
  } catch (const ScenarioError& failure) {
    ADD_FAILURE() << save.map << ": " << failure.what();
  }
}

/// The list as `TrackedUnits` stores it, in this order.
std::map<std::string, double> savedList(const std::string& name, const std::vector<int>& ids) {
  std::map<std::string, double> keys{{name + "_highest", std::ranges::max(ids)},
                                     {name + "_order", static_cast<double>(ids.size())}};
  for (std::size_t index = 0; index < ids.size(); ++index) {
    keys[name + "_" + std::to_string(ids[index])] = ids[index];
    keys[name + "_order_" + std::to_string(index + 1)] = ids[index];
  }
  return keys;
}

TEST(OldSave, TheSouthHalfStandsForItselfAgainAndItsUnitAboardStillCounts) {
  // The truck 3 of neither half stood in the south half for unit 9 aboard it.
  playAcross({.map = "Map_US2_4",
              .before = {"start", "board 9 into 3"},
              .droppedKeys = {"southUnit_9"},
              .keptKeys = savedList("southUnit", {10, 11, 12, 13, 14, 3}),
              .after = {"unload 9 to 5,5", "expect value southUnit_9 9", "end turn", "destroy 9-14 by 36", "end turn",
                        "expect defeat"}});
}

TEST(OldSave, TheEscapeTotalLosesTheUnitsOfABunkerThatTheEnemyClears) {
  // The bunker 41 stood in the list for unit 32 aboard it.
  playAcross({.map = "Map_US2_5",
              .before = {"start", "board 32 into 41"},
              .droppedKeys = {"playerUnits_32"},
              .keptKeys = savedList("playerUnits", {33, 34, 35, 36, 37, 38, 39, 40, 41}),
              .after = {"end turn", "destroy 33 by 4", "expect progress 4 8", "attack 41 by 4 clears 41",
                        "expect progress 4 7"}});
}

TEST(OldSave, BeachInfantryInANestThatIsClearedCountOnceTheBeachIsUnderWay) {
  playAcross({.map = "Map_US1_5",
              .before = {"start", "move 6 to 7,19", "end turn", "board 36 into 40", "end turn"},
              .keptKeys = {{"crewedBeachNestIds_1", 40}, {"crewedBeachNestIds_length", 1}},
              .after = {"attack 40 by 6 clears 40", "expect progress 3 2 of 5"}});
}

}  // namespace
}  // namespace campaign
