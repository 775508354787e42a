// A small game of its own, not the headless engine, that plays a map through `ScriptRunner` and resumes it as a game
// does; and two games that run the tasks themselves in the wrong order, which stop at once instead of losing a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ClockEngine.h"
#include "engine/ScriptRunner.h"
#include "library/Constants.h"
#include "library/Units.h"
#include "maps/MapList.h"

namespace campaign {
namespace {

/// A filter's id or template matches any where it is `ANY`, which is -1.
template <Enumeration Id>
bool matches(Id filter, Id given) {
  return number(filter) == -1 || filter == given;
}

/// How the game runs the callbacks' tasks.
enum class Loop {
  runner,
  /// Settles only the task that it started or resumed, and ties each wait to that task.
  settlesTheTaskItRan,
  /// Settles every task that is done, but ties each wait to the task that it started or resumed last, and forgets the
  /// waits of a task that it drops.
  tiesWaitsToTheTaskItRan,
};

/// Units on tiles, registrations, a clock and turns: what `Map_US1_1` reads and raises, and nothing of the tasks
/// when it runs them through the runner.
class SmallGame final : public ClockEngine {
 public:
  explicit SmallGame(Loop loop) : loop{loop} {}
  ~SmallGame() override {
    runner.clear();
    ownTasks.clear();
  }

  void place(int id, TemplateId templateId, int player, Tile tile) {
    units[UnitId{id}] = {.templateId = templateId, .playerId = PlayerId{player}, .tile = tile, .health = 1000};
  }

  void begin(std::string_view map) { begin(findMap(map)->load(*this)); }
  void begin(std::unique_ptr<MapScript> fresh) {
    script = std::move(fresh);
    script->onGameStart();
    raiseTurn(TriggerKind::TurnStart);
  }

  /// As the game goes on from its save: units, missions, registrations, timed calls and values stay, a fresh script
  /// comes, input is free, the game-resume triggers fire and then the script hears `onGameResume`.
  void resume(std::string_view map) {
    ASSERT_TRUE(maySave());
    script = findMap(map)->load(*this);
    inputBlocked = false;
    std::vector<int> matching;
    for (const Registration& each : registrations) {
      if (each.trigger.kind == TriggerKind::GameResume) matching.push_back(each.number);
    }
    deliver(matching, NoEvent{});
    script->onGameResume();
  }

  /// Runs every timed call and wait that is due within so many seconds, in order of time.
  void runFor(Seconds time) {
    const Seconds until = clock + time;
    while (!ended && !timers.empty() && timers.begin()->first <= until) {
      const auto next = timers.extract(timers.begin());
      clock = next.key();
      next.mapped()();
    }
    if (!ended) clock = until;
  }
  void runUntilIdle() { runFor(600s); }

  void endTurnAndRun() {
    runUntilIdle();
    raiseTurn(TriggerKind::TurnEnd);
    ++turn;
    raiseTurn(TriggerKind::TurnStart);
    runUntilIdle();
  }

  void enter(int id, Tile tile) {
    UnitState& unit = units.at(UnitId{id});
    unit.tile = tile;
    raise(TriggerKind::EnterTile, UnitId{id}, EnterTile{tile, unit.playerId, unit.templateId, UnitId{id}}, tile);
  }
  void capture(int target, int by) {
    units.at(UnitId{target}).playerId = units.at(UnitId{by}).playerId;
    raise(TriggerKind::UnitCaptured, UnitId{target}, Captured{unitOf(by), unitOf(target)}, NO_TILE,
          units.at(UnitId{by}).playerId);
  }
  /// An attack that hits these units, and destroys those listed in `killed`.
  void attack(int by, std::vector<int> hit, std::vector<int> killed, bool area) {
    std::vector<Unit> hitUnits;
    for (const int each : hit) hitUnits.push_back(unitOf(each));
    for (const int each : killed) units.at(UnitId{each}).health = 0;
    std::optional<Unit> defender;
    if (!area) defender = unitOf(hit.front());
    std::vector<UnitId> involved{UnitId{by}};
    for (const int each : hit) involved.push_back(UnitId{each});
    raiseAll(TriggerKind::UnitHasAttacked, involved, HasAttacked{unitOf(by), area, defender, hitUnits},
             units.at(UnitId{by}).playerId);
    for (const int each : killed) raise(TriggerKind::UnitDestroyed, UnitId{each}, unitOf(each));
  }

  [[nodiscard]] bool maySave() const { return runner.maySave({}); }
  /// As a registration that matches, a timed call that is due or a request whose turn has come.
  void call(const std::string& name, Event event) { callNamed(name, std::move(event)); }

  std::vector<std::string> subtitles;
  std::map<int, MissionStatus> missions;
  bool inputBlocked = false;
  bool ended = false;
  std::vector<std::string> failures;

 private:
  Unit unitOf(int id) { return Unit{*this, UnitId{id}}; }

  struct Registration {
    int number;
    Trigger trigger;
  };

  void raise(TriggerKind kind, UnitId unit, Event event, Tile tile = NO_TILE,
             std::optional<PlayerId> player = std::nullopt) {
    raiseAll(kind, {unit}, std::move(event), player, tile);
  }

  /// Calls, one after another, the registrations that match as the event is raised, and skips one removed meanwhile.
  void raiseAll(TriggerKind kind, const std::vector<UnitId>& involved, Event event,
                std::optional<PlayerId> player = std::nullopt, Tile tile = NO_TILE) {
    std::vector<int> matching;
    for (const Registration& each : registrations) {
      const Trigger& trigger = each.trigger;
      if (trigger.kind != kind) continue;
      const UnitState& first = units.at(involved.front());
      const bool sameUnit = std::ranges::any_of(involved, [&](UnitId id) {
        return matches(trigger.unit.templateId, units.at(id).templateId) && matches(trigger.unit.id, id);
      });
      if (!matches(trigger.unit.player, player.value_or(first.playerId)) || !sameUnit) continue;
      if (trigger.tile != NO_TILE && (trigger.tile.x != -1 && trigger.tile.x != tile.x)) continue;
      if (trigger.tile != NO_TILE && (trigger.tile.y != -1 && trigger.tile.y != tile.y)) continue;
      matching.push_back(each.number);
    }
    deliver(matching, event);
  }

  void raiseTurn(TriggerKind kind) {
    const Turn now{PlayerId{turn % 2}, turn, turn / 2};
    std::vector<int> matching;
    for (const Registration& each : registrations) {
      const Trigger& trigger = each.trigger;
      if (trigger.kind != kind || !matches(trigger.when.player, now.playerId)) continue;
      if (trigger.when.round != -1 ? trigger.when.round != now.round
                                   : trigger.when.turn != -1 && trigger.when.turn != now.turn) {
        continue;
      }
      matching.push_back(each.number);
    }
    deliver(matching, now);
  }

  void deliver(const std::vector<int>& matching, const Event& event) {
    for (const int number : matching) {
      const auto found = std::ranges::find(registrations, number, &Registration::number);
      if (found != registrations.end() && !ended) callNamed(found->trigger.callbackName, event);
    }
  }

  void callNamed(const std::string& name, Event event) {
    if (loop == Loop::runner) {
      if (!runner.start(*script, name, std::move(event))) failures.push_back(name + ": no such callback");
      return;
    }
    OwnTask& task = ownTasks.emplace_back(OwnTask{name, script->findCallback(name)->run(std::move(event)), ++lastId});
    current = task.id;
    task.task.start();
    settleOwn(task.id);
  }

  // ---- The two wrong loops

  struct OwnTask {
    std::string callback;
    Task task;
    int id;
  };

  void settleOwn(int ran) {
    for (auto each = ownTasks.begin(); each != ownTasks.end();) {
      const bool settles = loop == Loop::tiesWaitsToTheTaskItRan || each->id == ran;
      if (settles && each->task.done()) {
        each = ownTasks.erase(each);
      } else {
        ++each;
      }
    }
  }

  // ---- ScriptManager

  void resumeAfter(Seconds delay, std::coroutine_handle<> waiting) override {
    if (loop == Loop::runner) {
      timers.emplace(clock + delay, [this, handle = runner.waiting(waiting)] { runner.resume(handle); });
      return;
    }
    timers.emplace(clock + delay, [this, owner = current, waiting] {
      const bool forgotten = std::ranges::none_of(ownTasks, [&](const OwnTask& each) { return each.id == owner; });
      if (forgotten && loop == Loop::tiesWaitsToTheTaskItRan) return;  // dropped with its task
      current = owner;
      waiting.resume();
      settleOwn(owner);
    });
  }

  void sleep(Seconds delay, PlainCallback callback) override {
    timers.emplace(clock + delay, [this, name = std::string{callback.name()}] { callNamed(name, NoEvent{}); });
  }
  void storeValue(std::string_view key, double value) override { values.insert_or_assign(std::string{key}, value); }
  double getValue(std::string_view key) override {
    const auto found = values.find(key);
    return found == values.end() ? -1 : found->second;
  }
  void deleteValue(std::string_view key) override {
    if (const auto found = values.find(key); found != values.end()) values.erase(found);
  }
  int getCurrentRound() override { return turn / 2; }
  int getCurrentTurn() override { return turn; }
  void endGame() override { ended = true; }
  void createMission(MissionId mission, Rank, TextKey) override {
    missions[number(mission)] = MissionStatus::NOT_STARTED;
  }
  void setMissionStatus(MissionId mission, MissionStatus status) override { missions[number(mission)] = status; }
  MissionStatus getMissionStatus(MissionId mission) override {
    const auto found = missions.find(number(mission));
    return found == missions.end() ? MissionStatus::NOT_STARTED : found->second;
  }
  void blockUI(bool block) override { inputBlocked = block; }
  void displaySubtitle(TextKey text, std::optional<Seconds>) override { subtitles.emplace_back(text); }
  void displaySubtitleAutoEx(TextKey text, Skippable) override { subtitles.emplace_back(text); }
  Task moveCameraEx(Tile, double, Seconds duration, Block shouldBlock) override {
    if (shouldBlock == Block::yes) co_await wait(duration);
  }
  std::optional<Unit> getUnitById(UnitId unit) override {
    const auto found = units.find(unit);
    if (found == units.end() || found->second.health <= 0) return std::nullopt;
    return Unit{*this, unit};
  }
  std::optional<Unit> getUnitAt(Tile tile) override {
    for (const auto& [id, unit] : units) {
      if (unit.tile == tile && unit.health > 0) return Unit{*this, id};
    }
    return std::nullopt;
  }
  Unit spawnUnit(PlayerId player, TemplateId templateId, Tile tile, SquadId squad, std::optional<AiState>) override {
    const UnitId id{number(units.rbegin()->first) + 1};
    units[id] = {.templateId = templateId, .playerId = player, .squadId = squad, .tile = tile, .health = 1000};
    return Unit{*this, id};
  }
  UnitState readUnit(UnitId unit) override {
    const auto found = units.find(unit);
    return found == units.end() ? UnitState{} : found->second;
  }
  void addTrigger(Trigger&& trigger) override { registrations.push_back({++lastRegistration, std::move(trigger)}); }
  void removeTriggersNamed(std::string_view name) override {
    std::erase_if(registrations, [&](const Registration& each) { return each.trigger.triggerName == name; });
  }

  const Loop loop;
  std::unique_ptr<MapScript> script;
  ScriptRunner runner{[this](std::string_view callback, std::string_view failure) {
    failures.push_back(std::string{callback} + ": " + std::string{failure});
  }};
  std::list<OwnTask> ownTasks;
  int current = 0;
  int lastId = 0;

  std::map<UnitId, UnitState> units;
  std::map<std::string, double, std::less<>> values;
  std::vector<Registration> registrations;
  int lastRegistration = 0;
  std::multimap<Seconds, std::function<void()>> timers;
  int turn = 0;
};

/// The units of `Map_US1_1` that its story reads.
void placeUnits(SmallGame& game) {
  game.place(0, Units::US_SHIP_AC, 0, {2, 17});
  game.place(1, Units::JP_HEADQUARTER, 1, {17, 5});
  game.place(2, Units::JP_AIRFIELD, 1, {17, 17});
  game.place(3, Units::US_INFANTRY_MG, 0, {3, 3});
  game.place(13, Units::US_PLANE_LIGHT, 0, {3, 5});
  game.place(16, Units::US_PLANE_BOMBER, 0, {3, 7});
}

class GameLoop : public testing::Test {
 protected:
  void SetUp() override { LoopCheck::enable(true); }
  void TearDown() override { LoopCheck::enable(wasOn); }

  const bool wasOn = LoopCheck::on();
};

/// What `LoopCheck` stops, where the engine folder is built with it.
class GameLoopCheck : public GameLoop {
 protected:
  void SetUp() override {
    if (!LoopCheck::built) GTEST_SKIP() << "LoopCheck is compiled out: this build defines NDEBUG";
    GameLoop::SetUp();
  }
};

constexpr MissionId reachTheShore{1}, captureDepot{2}, getAirfield{3};

TEST_F(GameLoop, APlayedMapIsWonThroughTheRunnerAcrossAResume) {
  SmallGame game{Loop::runner};
  placeUnits(game);
  game.begin("Map_US1_1");
  game.runFor(10s);
  EXPECT_FALSE(game.maySave());  // the intro plays
  game.runUntilIdle();
  EXPECT_TRUE(game.maySave());
  EXPECT_EQ(game.missions[number(reachTheShore)], MissionStatus::IN_PROGRESS);

  game.enter(3, {4, 3});
  game.runUntilIdle();
  EXPECT_EQ(game.missions[number(reachTheShore)], MissionStatus::ACCOMPLISHED);
  EXPECT_EQ(game.missions[number(captureDepot)], MissionStatus::IN_PROGRESS);
  game.resume("Map_US1_1");
  game.endTurnAndRun();
  game.endTurnAndRun();

  game.capture(2, 3);
  game.runUntilIdle();
  EXPECT_EQ(game.missions[number(getAirfield)], MissionStatus::ACCOMPLISHED);
  game.attack(3, {1}, {}, false);
  game.runUntilIdle();
  game.capture(1, 3);
  game.runUntilIdle();
  EXPECT_TRUE(game.ended);
  EXPECT_EQ(game.missions[number(captureDepot)], MissionStatus::ACCOMPLISHED);
  ASSERT_GE(game.subtitles.size(), 2u);
  EXPECT_EQ(game.subtitles.end()[-2], "T_CAMP_US1_1_VICTORY_FLAVOR");
  EXPECT_EQ(game.subtitles.back(), "T_MISSION_VICTORY");
  EXPECT_EQ(game.failures, std::vector<std::string>{});
}

/// The airfield falls in an attack on the depot: its praise waits for the attack's hint, and goes on inside the hint's
/// run as the hint ends.
void airfieldFallsInTheAttack(SmallGame& game) {
  placeUnits(game);
  game.begin("Map_US1_1");
  game.runUntilIdle();
  game.attack(16, {1, 2}, {2}, true);
  game.runUntilIdle();
}

TEST_F(GameLoop, APraiseThatGoesOnInsideAnotherRunIsShownThroughTheRunner) {
  SmallGame game{Loop::runner};
  airfieldFallsInTheAttack(game);
  ASSERT_GE(game.subtitles.size(), 2u);
  EXPECT_EQ(game.subtitles.end()[-2], "T_MISSION_BUILDING_ATTACKED_BY_PLAYER");
  EXPECT_EQ(game.subtitles.back(), "T_SUBTITLE_PRAISE_1");
  EXPECT_EQ(game.missions[number(getAirfield)], MissionStatus::ACCOMPLISHED);
  EXPECT_FALSE(game.inputBlocked);
  EXPECT_TRUE(game.maySave());
  EXPECT_EQ(game.failures, std::vector<std::string>{});
}

TEST_F(GameLoopCheck, AGameThatSettlesOnlyTheTaskItRanStopsAtOnce) {
  EXPECT_DEATH(
      {
        SmallGame game{Loop::settlesTheTaskItRan};
        airfieldFallsInTheAttack(game);
      },
      "the task of airfieldUnderControl went on, and the game went on without asking whether it is done");
}

TEST_F(GameLoopCheck, AGameThatTiesAWaitToTheTaskItRanStopsWhenALaterWaitEnds) {
  EXPECT_DEATH(
      {
        SmallGame game{Loop::tiesWaitsToTheTaskItRan};
        airfieldFallsInTheAttack(game);
        game.capture(1, 3);
        game.runUntilIdle();
      },
      "the wait of airfieldUnderControl fell due before this one of [a-zA-Z]+, and has not been resumed");
}

/// A script whose callbacks fail in the ways that the runner reports.
struct Failing final : MapScript {
  using MapScript::MapScript;
  void onGameStart() override {}

  SCRIPT_CALLBACK(Task, throwsAfterAWait) {
    co_await engine.wait(1s);
    throw std::runtime_error{"no depot"};
  }
  SCRIPT_CALLBACK(Task, forgetsAnAwait) {
    const Task forgotten = engine.moveCameraEx({1, 1}, 0.7, 1s, Block::yes);
    co_return;
  }
};

TEST_F(GameLoopCheck, AGameThatStartsATaskTwiceStops) {
  EXPECT_DEATH(
      {
        SmallGame game{Loop::runner};
        const Failing script{game};
        Task task = script.findCallback("throwsAfterAWait")->run(NoEvent{});
        task.start();
        EXPECT_FALSE(task.done());
        task.start();
      },
      "the task of throwsAfterAWait was started again");
}

TEST_F(GameLoop, TheRunnerReportsAFailureWithItsCallback) {
  SmallGame game{Loop::runner};
  game.begin(std::make_unique<Failing>(game));
  game.call("throwsAfterAWait", NoEvent{});
  game.call("forgetsAnAwait", NoEvent{});
  game.call("noSuchCallback", NoEvent{});  // as in a save from another version of the map
  EXPECT_FALSE(game.maySave());
  game.runUntilIdle();
  EXPECT_TRUE(game.maySave());
  EXPECT_EQ(game.failures,
            (std::vector<std::string>{
                "forgetsAnAwait: a task was destroyed without having been awaited: a co_await is missing",
                "noSuchCallback: no such callback", "throwsAfterAWait: no depot"}));
}

}  // namespace
}  // namespace campaign
