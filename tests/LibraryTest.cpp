/*
 * Checks the mission library by running map scripts in a headless game and comparing what they did
 * with written-out lists. The fixture loads one map and plays its start and intro to the end; a
 * test then queues work on the dispatcher, whose running also moves the game's clock. Calls and
 * subtitles land in a journal with their moment. Reading the journal empties it, so a test first
 * discards what came before, then queues its work, then looks. The later map tests are written as
 * text steps and expect an empty error, and the last two check name matching and text formatting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bench/ClockEngine.h"
#include "headless/HeadlessEngine.h"
#include "headless/Players.h"
#include "library/MapTemplate.h"
#include "library/PendingPopups.h"
#include "playmap/ProjectFiles.h"
#include "tests/support/InlinePlay.h"

namespace campaign {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

/// The template map with its pieces in reach, and a few scenes to queue.
class OpenMap : public MapTemplate {
 public:
  using MapTemplate::MapTemplate;
  using MapTemplate::missionFailed;
  using MapTemplate::startVictoryCutscene;
  using MapTemplate::transitionToFail;

  static constexpr Counter counter{missionIds.getAirfield, 2, "counter"};

  // A test puts a coroutine here and queues `runErrand`, which looks the function up when it runs.
  // The errand must be in place before the dispatcher next runs.
  std::function<Task()> errand;
  SCRIPT_CALLBACK(Task, runErrand) { return errand(); }
  SCRIPT_CALLBACK(void, ignore) {}
  SCRIPT_CALLBACK(Task, sceneA) { co_await utils.displaySubtitleWithDuration("a", 2s); }
  SCRIPT_CALLBACK(Task, sceneB) { co_await utils.displaySubtitleWithDuration("b", 2s); }
  PREPARE_CALLBACK(prepareA, sceneA);
  PREPARE_CALLBACK(prepareB, sceneB);
  PREPARE_CALLBACK(prepareCount, showCount);
  SCRIPT_CALLBACK(void, countOne) { count(counter, prepareCount); }
  SCRIPT_CALLBACK(Task, showCount) {
    // The goal is tested after the popup, not before, because the wait lets further counts in.
    // With a goal of 2, a popup that began at count 1 still accomplishes the mission if the second
    // count came while it was up.
    co_await showCounter(counter);
    if (!isDue(counter)) co_return;
    engine.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
    engine.displaySubtitle("done");
  }

  PendingPopups eachCount{*this};
  // Unlike `countOne`, this path keeps a number of popups owed: `add` records one more, and the
  // loop in `showEachCount` takes them one by one until none is left.
  SCRIPT_CALLBACK(void, countEach) { engine.runForPlayer(PLAYER_ID, prepareEachCount); }
  SCRIPT_CALLBACK(Task, prepareEachCount) { co_await eachCount.add(showEachCount); }
  SCRIPT_CALLBACK(Task, showEachCount) {
    while (eachCount.takeOne()) co_await utils.displaySubtitleWithDuration("counter", 2s);
  }

  // The start value differs from the -1 that a missing or unreadable number gives, so a fresh
  // variable, a restored one and a failed read can be told apart.
  SavedVariable<int> wavesLeft{*this, "wavesLeft", -4};
  SavedVariable<bool> warned{*this, "warned", false};
};

constexpr UnitId carrier{0}, depot{1}, tank{2}, gun{3}, crates{4}, mine{5};

class Library : public testing::Test {
 protected:
  // Texts and pieces are in place before `start`, and so is `keepsCalls`, since the first test
  // reads the calls of the start itself. Running to idle plays the intro through, so a test begins
  // with those calls still in the journal.
  Library() {
    for (const TextKey key : {Text::T_MISSION_CAP_DEPOT, Text::T_MISSION_CAP_DESTROY_AIRFIELD,
                              Text::T_CAMP_TEMPLATE_SECONDARY2, Text::T_MISSION_VICTORY, Text::T_MISSION_FAILED,
                              Text::T_MISSION_UNIT_ATTACKED_WARNING, Text::T_MISSION_CAMP_ATTACKED_WARNING,
                              Text::T_MISSION_BUILDING_ATTACKED_WARNING, Text::T_MISSION_BUILDING_ATTACKED_BY_PLAYER}) {
      texts.add(std::string{key} + " = text", "test");
    }
    game.world.board.place({carrier, Units::US_SHIP_AC, PLAYER_ID, {2, 2}});
    game.world.board.place({depot, Units::JP_HEADQUARTER, AI_ID, {9, 9}});
    game.world.board.place({tank, Units::US_TANK_LIGHT, PLAYER_ID, {5, 5}});
    game.world.board.place({gun, Units::JP_ARTILLERY, AI_ID, {8, 8}});
    game.world.board.place({crates, Units::SUPPLY_CRATES, PLAYER_ID, {3, 3}});
    game.world.board.place({mine, Units::MINE_LAND, AI_ID, {6, 6}});
    game.journal.keepsCalls = true;
    game.start();
    game.dispatcher.runUntilIdle();
  }

  /// The calls made since the last look whose operation begins with the prefix. Calls that came later than the
  /// first begin with the seconds since.
  Lines calls(std::string_view prefix = "") {
    game.dispatcher.runUntilIdle();
    Lines lines;
    for (const JournalLine& line : game.journal.lines) {
      if (!line.text.starts_with(prefix)) continue;
      // Seconds count from the first line in the journal, whether or not it matches the prefix,
      // and are cut to whole numbers: a call after 2.7 s gets a 2, one after 0.9 s gets no number.
      const int seconds = static_cast<int>((line.time - game.journal.lines.front().time).count());
      lines.push_back(seconds == 0 ? line.text : std::to_string(seconds) + " " + line.text);
    }
    game.journal.lines.clear();
    return lines;
  }

  // The first `calls` plays out and discards what is pending. Queuing the errand is a journalled
  // call too, so the journal is cleared once more before the errand runs; its own first call then
  // stands at second 0.
  Lines callsOf(std::function<Task()> errand, std::string_view prefix = "") {
    calls();
    map->errand = std::move(errand);
    map->engine.sleep(0s, map->runErrand);
    game.journal.lines.clear();
    return calls(prefix);
  }

  Lines subtitles() {
    game.dispatcher.runUntilIdle();
    Lines keys;
    for (const ShownSubtitle& subtitle : std::exchange(game.journal.subtitles, {})) keys.push_back(subtitle.key);
    return keys;
  }

  void endTurn() {
    Players{game}.endTurn();
    game.dispatcher.runUntilIdle();
  }

  Unit unit(UnitId id) { return {game, id}; }
  Utils& utils() { return map->utils; }

  // Members are built in this order, and `game` comes last because it needs the other two: it is
  // given `texts`, and its loader writes `map`. Were `map` below it, the null initializer could
  // wipe a pointer already set.
  OpenMap* map = nullptr;
  TextStore texts;
  HeadlessEngine game{[this](ScriptManager& engine) {
                        auto script = std::make_unique<OpenMap>(engine);
                        map = script.get();
                        return script;
                      },
                      texts};
};

TEST_F(Library, TheSkeletonStartsInOrder) {
  Lines started = calls();
  // The loss watch's own calls are the loss watch's tests' business; that it begins after `setTriggers` is not.
  const auto watchBegins = std::ranges::find(started, "storeValue lossWatch 1");
  // Fourteen calls come first: six that create the missions and set their XP, one for the resume
  // trigger and seven for the map's own triggers.
  EXPECT_EQ(watchBegins - started.begin(), 14);
  std::erase_if(started, [](const std::string& call) { return call.find("lossWatch") != std::string::npos; });
  // The intro is queued with a sleep of 0, so gold and saved variables are settled before it
  // begins. Mission 2 is not among those it starts; the test of finished missions relies on
  // finding it new.
  EXPECT_THAT(started,
              ElementsAre("createMission 1 true T_MISSION_CAP_DEPOT", "setMissionXp 1 125",
                          "createMission 2 false T_MISSION_CAP_DESTROY_AIRFIELD", "setMissionXp 2 50",
                          "createMission 3 false T_CAMP_TEMPLATE_SECONDARY2", "setMissionXp 3 50",
                          "addOnGameResumeTrigger loadValues loadValues",
                          "addOnUnitHasAttackedTrigger 1 US_SHIP_AC -1 showAttackedWarning showAttackedWarning",
                          "addOnUnitHasAttackedTrigger 0 JP_HEADQUARTER -1 stopAttackingHint stopAttackingHint",
                          "addOnUnitDestroyedTrigger 0 US_SHIP_AC -1 transitionToFail transitionToFail",
                          "addOnUnitDestroyedTrigger 0 -1 20 transitionToFail transitionToFail",
                          "addOnUnitCapturedTrigger 1 -1 20 transitionToFail transitionToFail",
                          "addOnUnitDestroyedTrigger 1 JP_TANK_LIGHT -1 onTankLost onTankLost",
                          "addOnUnitCapturedTrigger 0 JP_TANK_LIGHT -1 onTankLost onTankLost",
                          "storeValue wavesLeft -4", "storeValue warned 0", "gainGold 0 1500",
                          "sleep 0 startIntroCutscene", "startCutscene", "wait 1", "1 wait 1", "2 stopCutscene",
                          "2 blockUI true", "2 setMissionProgress 3 0", "2 setMaxMissionProgress 3 3",
                          "2 setMissionStatus 1 IN_PROGRESS", "2 setMissionStatus 3 IN_PROGRESS", "2 blockUI false"));
}

TEST_F(Library, WaitingOperationsKeepTheirOrderAndTiming) {
  // The rows share one game and run from top to bottom. The first `killUnit` sets the gun's health
  // to 1 before it fires, so the row after it finds no gun and stops at the lookup. A leading
  // number is the second of the call: `3 blockUI false` gives the controls back after 3 s.
  const struct {
    std::function<Task()> operation;
    Lines expected;
  } cases[]{
      {[&] { return utils().showMissionProgress(3, "count"); },
       {"blockUI true", "preparePopupText", "addPopupTextParameter x 3", "displaySubtitle count", "wait 2",
        "2 dismissSubtitle", "2 wait 1", "3 blockUI false"}},
      {[&] { return utils().setMissionStatusAndProgress(MissionId{2}, MissionStatus::IN_PROGRESS, 1, 5); },
       {"blockUI true", "setMissionStatus 2 IN_PROGRESS", "setMissionProgress 2 1", "setMaxMissionProgress 2 5",
        "wait 2", "2 blockUI false"}},
      {[&] {
         return utils().showAndMarkUnit({4, 5}, 2s, 3, Block::yes, BigShip::yes);
       },
       {"moveCameraEx 4 5 0.7 2 true", "2 revealFogOfWar 4 5 3 true", "2 showScaledMarkerAt 4 5 1.3875"}},
      {[&] {
         return utils().hideMarkerAndMoveBack({1, 2}, 4s, 3, {5, 6}, Block::no);
       },
       {"removeAllMarkers", "hideFinger", "revealFogOfWar 5 6 3 false", "wait 1", "1 moveCameraEx 1 2 0.7 4 false"}},
      {[&] {
         return utils().markUnit({4, 5}, 1, 2s);
       },
       {"revealFogOfWar 4 5 1 true", "showMarkerAt 4 5", "wait 2", "2 hideMarkerAt 4 5",
        "2 revealFogOfWar 4 5 1 false"}},
      {[&] { return utils().stopAttackingBuilding(unit(depot)); },
       {"getUnitAt 9 9", "blockUI true", "displaySubtitle T_MISSION_BUILDING_ATTACKED_BY_PLAYER",
        "moveCameraEx 9 9 0.8 2 true", "2 showMarkerAt 9 9", "2 wait 2", "4 removeAllMarkers", "4 hideFinger",
        "4 dismissSubtitle", "4 wait 1", "5 blockUI false"}},
      {[&] { return utils().killUnit(tank, gun); }, {"getUnitById 3", "setHealth 3 1", "attackUnitEx 2 3 true"}},
      {[&] { return utils().killUnit(tank, gun); }, {"getUnitById 3"}},  // gone by now
  };
  for (const auto& [operation, expected] : cases) EXPECT_THAT(callsOf(operation), ElementsAreArray(expected));
}

TEST_F(Library, AFinishedMissionIsNeitherReopenedNorAccomplishedAfterAll) {
  const MissionId mission{2};
  // Mission 2 has not been started, and the checker must leave it so; the same call succeeds once
  // `startIfNew` has opened it.
  utils().missionCheckerAccomplish(mission);
  EXPECT_TRUE(map->isNew(mission));
  map->startIfNew(mission);
  utils().missionCheckerAccomplish(mission);
  EXPECT_TRUE(map->isAccomplished(mission));

  game.setMissionStatus(mission, MissionStatus::FAILED);
  map->startIfNew(mission);
  utils().missionCheckerAccomplish(mission);
  // The status is read and nothing follows: no wait is spent on a mission that is already over.
  EXPECT_THAT(callsOf([&] { return map->startIfNewAndWait(mission); }), ElementsAre("getMissionStatus 2"));
  EXPECT_TRUE(map->hasFailed(mission));
}

TEST_F(Library, AListSavedByValueComesBackInItsOrderWithoutRepeats) {
  // Id 0 is a valid entry and must not pass for an empty slot. A repeated 7 keeps its first place,
  // so 7, 0, 3, 7 loads as 7, 0, 3. The last row writes over the list of the row before it, so
  // these two must stay in order.
  const struct {
    std::string_view name;
    std::vector<UnitId> saved, loaded;
    Lines printed;
  } cases[]{
      {"empty", {}, {}, {"print search index invalid!"}},
      {"zero", {UnitId{0}}, {UnitId{0}}, {}},
      {"mixed", {UnitId{7}, UnitId{0}, UnitId{3}, UnitId{7}}, {UnitId{7}, UnitId{0}, UnitId{3}}, {}},
      {"mixed", {UnitId{5}}, {UnitId{5}}, {}},  // the stale keys of 0 and 3 are no part of it
  };
  calls();
  for (const auto& [name, saved, loaded, printed] : cases) {
    const SavedListName list{*map, name};
    utils().saveValuesFromTableIntoSavefile(list, saved);
    EXPECT_EQ(utils().loadValuesFromSavefileIntoeEmptyTable(list), loaded) << name;
    EXPECT_EQ(calls("print"), printed) << name;
  }
}

TEST_F(Library, AListSavedByValueWithoutItsOrderComesBackAscending) {
  // As a game saved before the order was kept holds it: an id and the highest, and a stale key below it.
  for (const int id : {7, 0, 3}) game.storeValue("old_" + std::to_string(id), id);
  // No `old_order` is stored, so the load has to look for ids up to this highest one. It finds 0,
  // 3 and 7 and returns them ascending, not as written.
  game.storeValue("old_highest", 7);
  EXPECT_THAT(utils().loadValuesFromSavefileIntoeEmptyTable(SavedListName{*map, "old"}),
              ElementsAre(UnitId{0}, UnitId{3}, UnitId{7}));
}

TEST_F(Library, AddingAndRemovingKeepTheSavedListInStep) {
  calls();
  const SavedListName ids{*map, "ids"};
  std::vector<UnitId> list;
  for (const UnitId id : {UnitId{12}, UnitId{8}, UnitId{4}}) utils().addValueToTableAndSave(id, ids, list);
  utils().removeValueFromTableAndSave(UnitId{12}, ids, list);
  utils().removeValueFromTableAndSave(UnitId{9}, ids, list);
  EXPECT_THAT(calls("print"), ElementsAre("print ERROR, value was not found. The table has not been changed"));
  EXPECT_THAT(list, ElementsAre(UnitId{8}, UnitId{4}));
  EXPECT_EQ(utils().loadValuesFromSavefileIntoeEmptyTable(ids), list);
  // Removing 12 does not lower the highest id, which is an upper bound for the search and not the
  // largest id still present.
  EXPECT_EQ(game.getValue("ids_highest"), 12);
}

TEST_F(Library, AListSavedByPositionLoadsUpToTheFirstGap) {
  // Positions count from 1, so the 8 lands in `slot_4`. A -1 is also what a key never stored reads
  // as, so loading stops at the third entry and does not reach the 8, although it was saved. A 0
  // is an ordinary value and does not stop it.
  const double saved[]{0.5, 0, -1, 8};
  const SavedListName slot{*map, "slot"};
  utils().saveValuesFromTableIntoSavefileByCounter(slot, saved);
  EXPECT_EQ(game.getValue("slot_4"), 8);
  double loaded[]{9, 9, 9, 9};
  utils().loadValuesFromSavefileIntoExistingTable(slot, loaded);
  EXPECT_THAT(loaded, ElementsAre(0.5, 0, 9, 9));
}

TEST_F(Library, ASavedNumberOutOfItsRangeReadsAsNeverStoredAndTheConsoleSaysSo) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const auto whole = [&](std::string_view key) { return double(SavedKey<int>{*map, key}.read()); };
  const auto unit = [&](std::string_view key) { return double(number(SavedKey<UnitId>{*map, key}.read())); };
  const auto real = [&](std::string_view key) { return SavedKey<double>{*map, key}.read(); };
  const auto flag = [&](std::string_view key) { return double(SavedKey<bool>{*map, key}.read()); };
  const auto mark = [&](std::string_view) { return double(SavedUnitMarks{*map, "mark"}.has(UnitId{3})); };
  enum Said { silent, reported };
  // Converting a `double` that does not fit an `int` is undefined in C++, so the range has to be
  // checked first. For whole numbers 1 << 30 is already too large, while -(1 << 30) + 1 still
  // passes. Unit ids run from 0 to (1 << 24) - 1. A fraction is no range error: 2.5 reads as 2,
  // without a report.
  const struct {
    std::string_view key;
    double saved;
    std::function<double(std::string_view)> read;
    double expected;
    Said said;
  } cases[]{
      {"huge", 1e300, whole, -1, reported},
      {"below", -1e300, whole, -1, reported},
      {"nan", nan, whole, -1, reported},
      {"overflows", 1 << 30, whole, -1, reported},
      {"whole", -(1 << 30) + 1, whole, -(1 << 30) + 1, silent},
      {"fraction", 2.5, whole, 2, silent},
      {"unit", 1 << 24, unit, -1, reported},
      {"negative", -2, unit, -1, reported},
      {"last", (1 << 24) - 1, unit, (1 << 24) - 1, silent},
      {"infinite", inf, real, -1, reported},
      {"real", -0.25, real, -0.25, silent},
      {"flagged", nan, flag, 0, reported},
      {"set", 1, flag, 1, silent},
      {"mark_3", inf, mark, 0, reported},
  };
  calls();
  for (const auto& [key, saved, read, expected, said] : cases) {
    game.storeValue(key, saved);
    EXPECT_EQ(read(key), expected) << key;
    const std::string report =
        formatText("print The saved value of %s is out of its range, and reads as never stored", {key});
    EXPECT_EQ(calls("print"), said == reported ? Lines{report} : Lines{}) << key;
  }
  // Variables loaded by a resume follow the same rule: `wavesLeft` becomes -1, as for a key never
  // stored, and does not return to its start value of -4.
  game.storeValue("wavesLeft", 1e300);
  game.storeValue("warned", inf);
  game.resume();
  game.dispatcher.runUntilIdle();
  EXPECT_EQ(map->wavesLeft, -1);
  EXPECT_FALSE(map->warned);
}

TEST_F(Library, NoSavedCountMakesALoadReadPastTheEntriesSaved) {
  // The order entries written next are 5, 6 and 7. Ids 5 and 6 have no key of their own and are
  // dropped, so 7 alone remains; 3 and 9 are stored but do not appear in the order.
  for (const int id : {7, 3, 9}) game.storeValue("ids_" + std::to_string(id), id);
  for (const int position : {1, 2, 3}) game.storeValue("ids_order_" + std::to_string(position), 4 + position);
  game.storeValue("ids_order", 1e6);  // edited, or a game's own save
  game.storeValue("ids_highest", 1e9);
  calls();
  EXPECT_EQ(utils().loadValuesFromSavefileIntoeEmptyTable(SavedListName{*map, "ids"}),
            (std::vector<UnitId>{UnitId{7}}));
  // The stored count claims a million entries. The load has to stop where the entries do, after
  // the third position, instead of asking for a million keys.
  ASSERT_LT(calls("getValue").size(), 10u);
  game.storeValue("ids_order", 5e8);
  // 5e8 would still fit a saved whole number, but there are just 1 << 24 unit ids, so an order
  // that long is taken as none.
  EXPECT_EQ(utils().loadSavedOrder(SavedListName{*map, "ids"}), std::nullopt);
  // Old saves hold no order, and a highest id beyond every id reads as none.
  game.deleteValue("ids_order");
  EXPECT_THAT(utils().loadValuesFromSavefileIntoeEmptyTable(SavedListName{*map, "ids"}), IsEmpty());
}

TEST_F(Library, SavedVariablesSurviveAResume) {
  map->wavesLeft += 1;
  map->warned = true;
  game.resume();
  game.dispatcher.runUntilIdle();
  EXPECT_EQ(map->wavesLeft, -3);
  EXPECT_TRUE(map->warned);
}

std::string watching(int x, int y) {
  return formatText("addOnEnterTileTrigger %i %i 0 -1 -1 true ignore zone", {x, y});
}

// Rows are offset by half a tile, so x is first freed of that shift by taking off y / 2, rounded
// down. From 10,11 to 11,12 q is 5 - 5 = 0 and r is -1, which gives (0 + 1 + 1) / 2 = 1, a
// neighbour. From 10,11 to 9,12 q is 5 - 3 = 2, which gives 2.
int hexDistance(Tile a, Tile b) {
  const int q = (a.x - (a.y >> 1)) - (b.x - (b.y >> 1));
  const int r = a.y - b.y;
  return (std::abs(q) + std::abs(r) + std::abs(q + r)) / 2;
}

TEST_F(Library, AreasAndRingsCoverTheirTilesOnceAndStopAtTheLowEdges) {
  // The centres lie in even and odd rows, whose neighbours differ, and the last two lie by the low
  // edges, where tiles with a negative x or y must be left out. On the high side 10 + 5 stays
  // below 20, so the grid cuts nothing off.
  for (const Tile centre : {Tile{10, 10}, Tile{10, 11}, Tile{1, 0}, Tile{0, 1}}) {
    for (int radius = 0; radius <= 5; ++radius) {
      Lines area, ring;
      for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
          const int distance = hexDistance({x, y}, centre);
          if (distance <= radius) area.push_back(watching(x, y));
          // A ring of radius 0 is expected to watch nothing, although its area holds the centre.
          // The unordered comparison still counts lines, so a tile registered twice fails.
          if (distance == radius && radius > 0) ring.push_back(watching(x, y));
        }
      }
      calls();
      utils().addOnEnterAreaTrigger(centre, radius, {PLAYER_ID}, Stop::yes, map->ignore, TriggerName::declared("zone"));
      EXPECT_THAT(calls(), testing::UnorderedElementsAreArray(area));
      utils().addOnEnterCircleTrigger(centre, radius, {PLAYER_ID}, Stop::yes, map->ignore,
                                      TriggerName::declared("zone"));
      EXPECT_THAT(calls("addOn"), testing::UnorderedElementsAreArray(ring));
    }
  }
}

// The test before accepts the tiles in whatever order; this one fixes it. An area of radius 1
// starts with its centre, and a ring goes round from neighbour to neighbour, ending beside the
// tile it began with.
TEST_F(Library, AreasAndRingsAreRegisteredInOrder) {
  calls();
  utils().addOnEnterAreaTrigger({10, 11}, 1, {PLAYER_ID}, Stop::yes, map->ignore, TriggerName::declared("zone"));
  EXPECT_THAT(calls(), ElementsAre(watching(10, 11), watching(10, 12), watching(11, 12), watching(11, 11),
                                   watching(11, 10), watching(10, 10), watching(9, 11)));
  utils().addOnEnterCircleTrigger({10, 10}, 2, {PLAYER_ID}, Stop::yes, map->ignore, TriggerName::declared("zone"));
  EXPECT_THAT(calls("addOn"), ElementsAre(watching(9, 12), watching(10, 12), watching(11, 12), watching(11, 11),
                                          watching(12, 10), watching(11, 9), watching(11, 8), watching(10, 8),
                                          watching(9, 8), watching(8, 9), watching(8, 10), watching(8, 11)));
}

TEST_F(Library, OrdersSwitchTheirFlagsInTheOrderGiven) {
  calls();
  // Order ids count up as orders are added, here from 1 to 4. The flags passed in go to the first
  // order, the attack, and not to the defence after it; `landing` brings its own flags for orders
  // 3 and 4.
  map->orders.strikeAndHold(SquadId{3}, carrier, 6, {without(FLAG_STACK_TOGETHER), FLAG_KILL_ALL_AT_WAY});
  map->orders.landing(SquadId{4}, {7, 8}, 2, Tile{9, 9}, 5);
  EXPECT_THAT(calls(), ElementsAre("addOrder 3 -1 -1 0 6 ATTACK", "disableOrderFlag 1 FLAG_STACK_TOGETHER",
                                   "enableOrderFlag 1 FLAG_KILL_ALL_AT_WAY", "addOrder 3 -1 -1 0 6 DEFEND",
                                   "addOrder 4 7 8 -1 2 MOVE", "enableOrderFlag 3 FLAG_MOVE_TO_COAST_AND_UNLOAD",
                                   "addOrder 4 9 9 -1 5 ATTACK", "enableOrderFlag 4 FLAG_KILL_ALL_AT_WAY"));
}

TEST_F(Library, PlanesAreNotLoadedIntoACarrierThatIsGone) {
  game.removeUnitEx(carrier, Animate::no);
  map->planesInCarrier(carrier, Units::US_PLANE_LIGHT, 2);
  EXPECT_THAT(calls("spawn"), IsEmpty());
}

TEST_F(Library, AnAttackWarnsForTheUnitsItConcerns) {
  const Lines none, forUnit{"T_MISSION_UNIT_ATTACKED_WARNING"};
  // The answer depends on the pairing of target and guarded type. With crates, carrier and depot
  // listed together, the guarded carrier decides the text; the tank alone gives none, nor does the
  // listed carrier when no type is guarded. A mine's hit on the guarded carrier is silent too.
  const struct {
    HasAttacked attack;
    std::optional<TemplateId> guarded;
    Lines expected;
  } cases[]{
      {{unit(gun), false, unit(crates), {}}, Units::US_SHIP_AC, {"T_MISSION_CAMP_ATTACKED_WARNING"}},
      {{unit(gun), false, unit(depot), {}}, {}, {"T_MISSION_BUILDING_ATTACKED_WARNING"}},
      {{unit(gun), true, {}, {unit(crates), unit(carrier), unit(depot)}}, Units::US_SHIP_AC, forUnit},
      {{unit(gun), true, unit(tank), {unit(tank)}}, Units::US_SHIP_AC, none},
      {{unit(gun), true, {}, {unit(carrier)}}, {}, none},
      {{unit(mine), false, unit(carrier), {}}, Units::US_SHIP_AC, none},
  };
  for (const auto& row : cases) {
    callsOf([&] { return utils().attackedWarning(row.attack, protectBuildingOrUnit, row.guarded); });
    EXPECT_EQ(subtitles(), row.expected);
  }
}

TEST_F(Library, AttacksInOneComputerTurnGiveOneWarningForTheLastUnit) {
  // The second round shows that the record of a warning is cleared once it has been shown;
  // otherwise the next computer turn would stay silent.
  for (int round = 0; round < 2; ++round) {
    endTurn();
    // Each request replaces the one before it. The carrier comes last, and the marker at its tile
    // 2,2 shows that it was the one kept.
    for (const UnitId attacked : {crates, tank, carrier})
      callsOf([&] { return utils().protectBuildingOrUnit(unit(attacked)); });
    EXPECT_THAT(subtitles(), IsEmpty());
    endTurn();
    EXPECT_THAT(calls("show"), ElementsAre("2 showScaledMarkerAt 2 2 1.3875"));
    EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_UNIT_ATTACKED_WARNING"));
  }
}

TEST_F(Library, TheQueuePlaysInOrderAndEachSceneOncePerRun) {
  calls();
  // The second `prepareA` finds its scene already queued and adds nothing. Scene b follows at
  // second 3, after 2 s of subtitle and a 1 s pause.
  for (const auto* prepare : {&map->prepareA, &map->prepareB, &map->prepareA}) game.runForPlayer(PLAYER_ID, *prepare);
  EXPECT_THAT(calls("displaySubtitle"), ElementsAre("displaySubtitle a", "3 displaySubtitle b"));
  game.runForPlayer(PLAYER_ID, map->prepareA);
  EXPECT_THAT(calls("displaySubtitle"), ElementsAre("displaySubtitle a"));
}

TEST_F(Library, ACountMadeDuringThePopupStillMeetsTheGoalOnce) {
  // The first popup lasts until second 3, so the count at 1 s falls into it and gets none of its
  // own; the goal is seen when the popup ends. The count at 9 s finds the mission accomplished and
  // shows nothing.
  game.sleep(0s, map->countOne);
  game.sleep(1s, map->countOne);
  game.sleep(9s, map->countOne);
  EXPECT_THAT(subtitles(), ElementsAre("counter", "done"));
}

TEST_F(Library, PendingPopupsGiveACountMadeDuringThePopupItsOwn) {
  game.sleep(0s, map->countEach);
  game.sleep(1s, map->countEach);
  game.sleep(9s, map->countEach);
  EXPECT_THAT(subtitles(), ElementsAre("counter", "counter", "counter"));
}

TEST_F(Library, ADefeatAskedForBeatsALaterVictoryAndPlaysOnce) {
  endTurn();
  // The defeat is decided in the computer's turn but shown in the player's. The second request,
  // the victory and the direct `missionFailed` come too late to change or repeat it.
  map->transitionToFail();
  map->transitionToFail();
  game.sleep(0s, map->startVictoryCutscene);
  EXPECT_THAT(subtitles(), IsEmpty());
  game.runForPlayer(PLAYER_ID, map->missionFailed);
  endTurn();
  EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_FAILED"));
}

// Only `transitionToFail` decides the defeat at once; `missionFailed` decides when it runs.
TEST_F(Library, ADefeatAskedForWithoutTransitionToFailDecidesNothingUntilThePlayersTurn) {
  endTurn();
  game.runForPlayer(PLAYER_ID, map->missionFailed);
  game.sleep(0s, map->startVictoryCutscene);
  endTurn();
  // In the test before, the victory lost. Here nothing had been decided when it ran, so it takes
  // the ending, and the queued defeat shows nothing.
  EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_VICTORY"));
  EXPECT_EQ(game.outcome(), Outcome::victory);
}

// The waits inside the game's own commands, such as a blocking camera move, are no waits of the script: a scene
// that has ended leaves the stage at the script's next wait.
TEST_F(Library, TheGamesOwnWaitsPassTheStageBy) {
  calls();
  map->errand = [&]() -> Task {
    // Taking and giving back the controls makes a scene that is already over when the camera
    // moves. If the 2 s of the move counted as a wait of the script, a would appear at second 0;
    // if the stage were held until the coroutine ends, at second 3.
    utils().disablePlayerInteraction();
    utils().enablePlayerInteraction();
    co_await map->engine.moveCameraEx({1, 1}, 0.7, 2s, Block::yes);
    map->engine.print("moved");
    co_await map->engine.wait(1s);
  };
  game.sleep(0s, map->runErrand);
  game.sleep(0s, map->sceneA);
  Lines seen;
  for (const std::string& line : calls()) {
    if (line.ends_with("print moved") || line.ends_with("displaySubtitle a")) seen.push_back(line);
  }
  EXPECT_THAT(seen, ElementsAre("2 print moved", "2 displaySubtitle a"));
}

TEST_F(Library, AVictoryThatHasBegunPlaysAlone) {
  calls();
  game.sleep(0s, map->startVictoryCutscene);
  game.sleep(1s, map->startVictoryCutscene);
  game.sleep(1s, map->transitionToFail);
  game.sleep(1s, map->missionFailed);
  EXPECT_THAT(calls("displaySubtitle"), ElementsAre("3 displaySubtitle T_MISSION_VICTORY"));
  EXPECT_EQ(game.outcome(), Outcome::victory);
}

TEST_F(Library, ScenesTakeTheStageInTurnAndOnlyItsHolderReleasesIt) {
  calls();
  game.sleep(0s, map->sceneA);
  game.sleep(1s, map->sceneB);
  EXPECT_THAT(calls("displaySubtitle"), ElementsAre("displaySubtitle a", "3 displaySubtitle b"));

  map->errand = [&]() -> Task {
    utils().disablePlayerInteraction();
    co_await map->engine.wait(3s);
    utils().enablePlayerInteraction();
  };
  game.sleep(0s, map->runErrand);
  // Running for 1 s leaves the first errand in the middle of its wait, still holding the stage, so
  // the second meets a scene that is not its own.
  game.dispatcher.runUntil(game.dispatcher.now() + 1s);
  map->errand = [&]() -> Task {
    utils().enablePlayerInteraction();  // in the middle of the other's scene: nothing
    co_return;
  };
  game.sleep(0s, map->runErrand);
  EXPECT_THAT(calls("blockUI"), ElementsAre("blockUI true", "3 blockUI false"));
}

// A scene that waits for the stage makes no call while it waits, and starts at the moment the scene before it ends,
// not at the next look: here 3 s, where a look every 0.1 s from 1.05 s would come at 3.05 s.
TEST_F(Library, AQueuedSceneStartsAsTheSceneBeforeItEndsAndWaitsWithoutCalls) {
  calls();
  game.sleep(0s, map->sceneA);
  game.sleep(1.05s, map->sceneB);
  game.dispatcher.runUntilIdle();
  // Times are kept with their fractions here, because `calls` cuts to whole seconds and would show
  // a start at 3.05 s as 3.
  std::vector<std::pair<double, std::string>> seen;
  for (const JournalLine& line : game.journal.lines) {
    if (line.text.starts_with("wait") || line.text.starts_with("displaySubtitle") ||
        line.text.starts_with("dismissSubtitle")) {
      seen.emplace_back((line.time - game.journal.lines.front().time).count(), line.text);
    }
  }
  using Seen = std::pair<double, std::string>;
  EXPECT_THAT(seen, ElementsAre(Seen{0, "displaySubtitle a"}, Seen{0, "wait 2"}, Seen{2, "dismissSubtitle"},
                                Seen{2, "wait 1"}, Seen{3, "displaySubtitle b"}, Seen{3, "wait 2"},
                                Seen{5, "dismissSubtitle"}, Seen{5, "wait 1"}));
  EXPECT_FALSE(game.dispatcher.suspended());
}

// The ending takes the stage for good: a scene queued behind it ends at once, and leaves nothing suspended.
TEST_F(Library, AQueuedSceneEndsWhenTheEndingTakesTheStage) {
  calls();
  game.sleep(0s, map->startVictoryCutscene);
  game.sleep(1s, map->sceneB);
  EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_VICTORY"));
  EXPECT_FALSE(game.dispatcher.suspended());
}

TEST_F(Library, ADecidedEndingStopsTheRestOfTheStoryButMarksALoss) {
  calls();
  game.sleep(0s, map->sceneA);
  // The defeat is decided while scene a has its text up. The scene stops at the end of that wait,
  // so the defeat's text comes at second 2 and not at second 3.
  game.sleep(1s, map->transitionToFail);
  map->errand = [&]() -> Task {
    // After the decision a spawn has no effect and accomplishing a mission is refused, so mission
    // 1 stays in progress. Marking mission 2 as failed is still recorded.
    map->engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {7, 7}, SquadId{3});
    map->engine.setMissionStatus(MissionId{2}, MissionStatus::FAILED);
    co_await utils().setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
    map->engine.print("never");
  };
  game.sleep(2s, map->runErrand);
  EXPECT_THAT(calls("displaySubtitle"), ElementsAre("displaySubtitle a", "2 displaySubtitle T_MISSION_FAILED"));
  EXPECT_EQ(game.outcome(), Outcome::defeat);
  EXPECT_EQ(game.world.missions[MissionId{2}].status, MissionStatus::FAILED);
  EXPECT_EQ(game.world.missions[MissionId{1}].status, MissionStatus::IN_PROGRESS);
  EXPECT_EQ(game.world.board.find(UnitId{100}), nullptr);
  EXPECT_THAT(calls("print"), IsEmpty());
}

TEST_F(Library, ADefeatDecidedBeforeASaveStaysDecided) {
  endTurn();
  map->transitionToFail();
  // The decision is in the save as soon as it is made, which lets it hold after the resume against
  // the victory asked for.
  EXPECT_EQ(game.world.values["decidedEnding"], 1);
  game.resume();
  game.dispatcher.runUntilIdle();
  game.sleep(0s, map->startVictoryCutscene);
  endTurn();
  EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_FAILED"));
}

TEST_F(Library, AWarningAskedInTheComputersTurnOutlivesASave) {
  endTurn();
  // Both the request and the fact that it was made must come back with the save: without the first
  // there would be no warning, without the second there could be two.
  callsOf([&] { return utils().protectBuildingOrUnit(unit(carrier)); });
  game.resume();
  game.dispatcher.runUntilIdle();
  callsOf([&] { return utils().protectBuildingOrUnit(unit(carrier)); });  // the same turn: no second request
  endTurn();
  EXPECT_THAT(subtitles(), ElementsAre("T_MISSION_UNIT_ATTACKED_WARNING"));
}

/// A map whose one callback ends the game in the middle of its work.
struct EndsMidway final : BasicMap {
  using BasicMap::BasicMap;
  void onGameStart() override {}
  // `after` follows the end with no wait between, so the coroutine does reach that line and the
  // command itself must be held back. `later` stands behind a wait, where the run stops.
  SCRIPT_CALLBACK(Task, endThenGoOn) {
    engine.storeValue("before", 1);
    engine.endGame();
    engine.storeValue("after", 1);
    co_await engine.wait(1s);
    engine.storeValue("later", 1);
  }
};

TEST(LibraryEngine, HandsNoCommandOnAfterTheEndAndStopsTheRunAtItsNextWait) {
  ClockEngine game;  // a game that keeps no guard of its own
  const EndsMidway map{game};
  game.run(map.findCallback("endThenGoOn")->run({}));
  EXPECT_EQ(game.valuesStored, 1);
  EXPECT_EQ(game.clock, 0s);
}

TEST_F(Library, StepPreparationsGuideByFingerOrByCursor) {
  const std::string only = "disableAllTilesExcept 4 5", also = "enableAdditionalTile 4 5", mark = "showMarkerAt 4 5";
  // The board lines and the question for a controller are the same with and without one; then come
  // either the finger's lines or the cursor's. Variants with no finger lines still guide a
  // controller. `presses` goes into the callback's name: Double gives
  // `cursorOverUnitDoublePressDisable`.
  const struct {
    void (Utils::*prepare)(Tile);
    Lines board, finger;
    std::string_view presses;
  } cases[]{
      {&Utils::tutorialAttackOrMovePreparation,
       {only, mark},
       {"moveFingerToTile 4 5", "loopFingerClicks 1.5"},
       "Double"},
      {&Utils::tutorialAttackOrMovePreparationNoFinger, {only, mark}, {}, "Double"},
      {&Utils::tutorialAttackOrMovePreparationAddTile, {also, mark}, {}, "Double"},
      {&Utils::tutorialAttackOrMovePreparationOuterShipTile, {also}, {}, "Double"},
      {&Utils::tutorialSelectionPreparation,
       {only, mark},
       {"showFingerAtTile 4 5 1.5", "loopFingerClicks 1.5"},
       "Single"},
      {&Utils::tutorialSelectionPreparationNoFinger, {only, mark}, {}, "Single"},
      {&Utils::tutorialSelectionPreparationAddTile, {also, mark}, {}, "Single"},
      {&Utils::tutorialSelectionPreparationOuterShipTile, {also}, {}, "Single"},
  };
  calls();
  for (const auto& [prepare, board, finger, presses] : cases) {
    const Lines cursor{
        formatText("addOnControllerSelectedTileTrigger 4 5 cursorOverUnit%sPressDisable cursorOverUnit", {presses}),
        "setControllerCursorEnabled true"};
    for (const bool controller : {false, true}) {
      Lines expected = board;
      expected.push_back("isControllerConnected");
      for (const std::string& line : controller ? cursor : finger) expected.push_back(line);
      game.circumstances.controllerConnected = controller;
      (utils().*prepare)({4, 5});
      EXPECT_EQ(calls(), expected);
    }
  }
}

TEST_F(Library, TheButtonGraphicCountsReleasesAcrossACleanUp) {
  const auto release = [&] {
    calls();
    game.dispatcher.call("removeControllerButtonGfxEnable", {});
    return calls();
  };
  utils().cursorOverUnitDoublePress({4, 5}, EnableCursor::yes);
  EXPECT_THAT(release(), ElementsAre("setControllerCursorEnabled true"));
  // The count of releases must outlast this clean-up: the first release leaves the button showing,
  // and the second, made after it, hides the button and removes the trigger.
  utils().cleanupController();
  EXPECT_THAT(release(), ElementsAre("hideControllerButton", "removeTrigger removeControllerButtonGfx",
                                     "setControllerCursorEnabled true"));
}

TEST_F(Library, OnlyTheSkeletonsCallbacksCanBeDeclaredAgain) {
  struct Replacing : MapTemplate {
    using MapTemplate::MapTemplate;
    // This has another parameter list than the skeleton's callback, yet a lookup by name must find
    // this one.
    SCRIPT_CALLBACK(void, missionFailed, Unit) {}
  };
  const Replacing replacing{game};
  EXPECT_EQ(replacing.findCallback("missionFailed"), &replacing.missionFailed);

  struct Clashing : Replacing {
    using Replacing::Replacing;
    // Here the name is declared over a callback that is a map's own and not the skeleton's, so
    // building the map throws.
    SCRIPT_CALLBACK(void, missionFailed) {}
  };
  EXPECT_THROW(Clashing{game}, std::logic_error);
}

}  // namespace
}  // namespace campaign

namespace campaign {
namespace {

/// The template's placed units: the officer, a transporter, three tanks and one aboard a holder, and a tank of ours.
constexpr std::string_view templateUnits = R"(
  unit 0 US_SHIP_AC player 0 at 2,17
  unit 1 JP_HEADQUARTER player 1 at 17,5
  unit 20 US_INFANTRY_MG player 0 at 3,3
  unit 21 US_TRANSPORTER player 0 at 5,5
  unit 30-32 JP_TANK_LIGHT player 1 at 8,8
  unit 33 JP_TRANSPORTER player 1 at 12,8
  unit 34 JP_TANK_LIGHT player 1 in 33
  unit 40 US_TANK_LIGHT player 0 at 9,9
)";

const TextStore& templateTexts() {
  static const TextStore texts = [] {
    TextStore store = projectTexts();
    store.add(
        "T_CAMP_TEMPLATE_SECONDARY2 = Destroy three tanks\n"
        "T_CAMP_TEMPLATE_SECONDARY2_COUNTER = {x} of 3 tanks destroyed",
        "template");
    return store;
  }();
  return texts;
}

// However the officer goes, the map is lost; the carrier's loss is the skeleton's.
TEST(MapTemplate, TheOfficerLostAnyWayIsADefeat) {
  // The first `end turn` gives the computer its turn for the deed; the second returns to the
  // player, where the defeat is shown. In the third row the officer is not hit himself but goes
  // down with transporter 21.
  for (const std::string_view steps : {
           "start; end turn; destroy 20 by 30; end turn; expect defeat",
           "start; end turn; capture 20 by 30; end turn; expect defeat",
           "start; board 20 into 21; end turn; destroy 21 by 30; end turn; expect defeat",
       }) {
    const InlinePlay played{
        loadScript<MapTemplate>, std::string{templateUnits} + std::string{steps}, {}, &templateTexts()};
    EXPECT_EQ(played.error, "") << steps;
  }
}

// A tank counts destroyed, captured or lost aboard its holder, and once: a tank taken back and captured again does
// not count again. The third meets the goal.
TEST(MapTemplate, ATankCountsOnceWhicheverWayItGoes) {
  // Tank 31 counts at its first capture and is skipped at the second, so the progress stays 1.
  // Tank 30 destroyed makes 2. Destroying holder 33 takes tank 34 with it and makes 3, which
  // accomplishes the mission and ends the tank triggers.
  const InlinePlay played{loadScript<MapTemplate>,
                          std::string{templateUnits} +
                              "start; capture 31 by 40; expect progress 3 1 of 3; end turn; capture 31 by 32; end turn;"
                              "capture 31 by 40; expect progress 3 1; destroy 30 by 40; expect progress 3 2;"
                              "expect mission 3 IN_PROGRESS; destroy 33 by 40; expect progress 3 3;"
                              "expect mission 3 ACCOMPLISHED; expect no trigger onTankLost; expect sound",
                          {},
                          &templateTexts()};
  EXPECT_EQ(played.error, "");
}

/// A map of one counted goal, met by a counter's popup or by a trigger, whose victory begins with the given steps.
struct OpeningVictory : CampaignMap {
  OpeningVictory(ScriptManager& engine, std::function<Task(OpeningVictory&)> opening)
      : CampaignMap{engine}, opening{std::move(opening)} {}

  static constexpr MissionId goal{1};
  static constexpr Counter counter{goal, 2, Text::T_CAMP_TEMPLATE_SECONDARY2_COUNTER};
  static constexpr MissionRow missions[]{{goal, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100}};

  void onGameStart() override { startGame(missions, 0); }
  void setTriggers() override {
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_TANK_LIGHT}, onTankLost);
    engine.addOnUnitMovedTrigger({PLAYER_ID}, onMoved);
  }
  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    resetCounter(counter);
    startTheMission({goal});
    co_return;
  }
  SCRIPT_CALLBACK(void, onTankLost, Unit) { count(counter, prepareProgress); }
  PREPARE_CALLBACK(prepareProgress, showProgress);
  SCRIPT_CALLBACK(Task, showProgress) {
    co_await showOrAccomplish(counter);
    // The popup for the first of the two tanks comes through here as well, with the goal still
    // open; without this test it would start the victory too early.
    if (isAccomplished(goal)) co_await startVictoryCutscene();
  }
  SCRIPT_CALLBACK(Task, onMoved, Unit) {
    co_await utils.setMissionStatus(goal, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }
  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // The steps under test run as the first part of the ending, before the library's own victory
    // scene, so the stage must already be held for them.
    co_await opening(*this);
    co_await playVictory();
  }

  std::function<Task(OpeningVictory&)> opening;
};

// The ending holds the stage from its first step on, whatever the scene before it in the same run left behind.
TEST(CampaignMap, AVictoryPlaysWhateverItsStepsBeginWithAndWhoeverAsksForIt) {
  const struct {
    std::string_view opening;
    std::function<Task(OpeningVictory&)> steps;
  } openings[]{
      {"a bare wait", [](OpeningVictory& map) -> Task { co_await map.engine.wait(2s); }},
      {"a camera move",
       [](OpeningVictory& map) -> Task {
         co_await map.engine.moveCameraEx({4, 4}, NORMAL_ZOOM, 2s, Block::yes);
       }},
      {"a subtitle",
       [](OpeningVictory& map) { return map.utils.displaySubtitleWithDuration(Text::T_MISSION_CAP_DEPOT, 2s); }},
      {"nothing", [](OpeningVictory&) -> Task { co_return; }},
  };
  const std::pair<std::string_view, std::string_view> askers[]{
      {"a counter's popup", "destroy 1 2 by 0"},
      {"a trigger", "move 0 to 2,2"},
  };
  for (const auto& each : openings) {
    for (const auto& [asker, deed] : askers) {
      const auto load = [&](ScriptManager& engine) { return std::make_unique<OpeningVictory>(engine, each.steps); };
      const InlinePlay played{load,
                              "unit 0 US_TANK_LIGHT player 0 at 1,1; unit 1 2 JP_TANK_LIGHT player 1 at 5,5; start;" +
                                  std::string{deed} + "; expect mission 1 ACCOMPLISHED; expect victory; expect sound",
                              {},
                              &templateTexts()};
      EXPECT_EQ(played.error, "") << each.opening << " asked for by " << asker;
    }
  }
}

TEST(DeclaredNames, AKeyMatchesItsKeyItsListOrItsPatternOnly) {
  TextStore texts;
  HeadlessEngine game{[](ScriptManager& engine) { return std::make_unique<OpenMap>(engine); }, texts};
  OpenMap map{game};
  const SavedListName list{map, "crew"};
  const KeyPattern pattern{map, "plane%i"};
  const TriggerLabel label{map, "zone"};
  // A list's own name is no key: the key needs the underscore and something behind it. `%i` in a
  // pattern takes a whole number, with a minus or without, but not an empty place or further text
  // after the number. Kinds are kept apart, so the trigger `zone` is not a saved key.
  const struct {
    NameKind kind;
    std::string_view name;
    bool known;
  } cases[]{
      {NameKind::savedKey, "wavesLeft", true},     {NameKind::savedKey, "wavesLef", false},
      {NameKind::savedKey, "crew_3", true},        {NameKind::savedKey, "crew", false},
      {NameKind::savedKey, "crew_", false},        {NameKind::savedKey, "crews_3", false},
      {NameKind::savedKey, "plane12", true},       {NameKind::savedKey, "plane-1", true},
      {NameKind::savedKey, "plane", false},        {NameKind::savedKey, "planes1", false},
      {NameKind::savedKey, "plane1x", false},      {NameKind::savedKey, "zone", false},
      {NameKind::trigger, "zone", true},           {NameKind::trigger, "wavesLeft", false},
      {NameKind::savedKey, "decidedEnding", true},
  };
  for (const auto& [kind, name, known] : cases) EXPECT_EQ(map.declares(kind, name), known) << name;
}

TEST(Format, EachValueTakesTheNextPlaceholderAndAnyOtherTextStays) {
  // `%%` is no escape here: in `%%i` the first sign stays and the rest takes the value, giving
  // `%2`. `%d` stays as text and uses up no value, so `done` goes to the `%s` behind it.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {formatText("unit_%i_%s", {7, "tile"}), "unit_7_tile"},
      {formatText("%i%i", {-3}), "-3%i"},  // a placeholder without a value stays
      {formatText("key", {1}), "key"},     // a value without a placeholder is left out
      {formatText("100%% %d %s%", {"done"}), "100%% %d done%"},
      {formatText("%%i", {2}), "%2"},
      {formatText("", {}), ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace campaign
