// What the script layer costs a game. Run it from a release build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "bench/ClockEngine.h"
#include "library/MapTemplate.h"
#include "maps/MapList.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"

namespace campaign {
namespace {

class TalkativeMap final : public MapTemplate {
  using MapTemplate::MapTemplate;

  SCRIPT_CALLBACK(Task, tenSubtitles) {
    for (int i = 0; i < 10; ++i) co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
  }

  SCRIPT_CALLBACK(Task, oneSubtitle) { co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s); }
};

/// A game that keeps the clock and resumes what waits in the order of its time, so that runs can wait for each other.
class TimedEngine final : public ClockEngine {
 public:
  /// Starts the tasks one after the other, each as the game would start a callback, and runs them all to their end.
  void runAll(std::vector<Task>& tasks) {
    // After each start and resume a game asks every task whether it is done: a run may end inside another.
    const auto askEach = [&] { return std::ranges::count_if(tasks, &Task::done); };
    for (Task& task : tasks) {
      task.start();
      askEach();
    }
    while (!due.empty()) {
      const auto next = due.begin();
      clock = next->first;
      const std::coroutine_handle<> waiting = next->second;
      due.erase(next);
      waiting.resume();
      askEach();
    }
    for (const Task& task : tasks) task.rethrowFailure();
  }

  int waits = 0;

 private:
  void resumeAfter(Seconds delay, std::coroutine_handle<> coroutine) override {
    ++waits;
    due.emplace(clock + delay, coroutine);
  }

  std::multimap<Seconds, std::coroutine_handle<>> due;
};

struct LoadedMap {
  MapEntry entry;
  Scenario scenario;
};

std::vector<LoadedMap> loadAllMaps() {
  std::vector<LoadedMap> maps;
  for (const MapEntry& entry : allMaps()) maps.push_back({entry, readScenario(scenarioFileOf(entry.name))});
  return maps;
}

/// How long it takes to construct the script and run `onGameStart`, the units being placed already.
Seconds timeStart(const LoadedMap& map) {
  Playthrough playthrough{map.scenario, map.entry.load, projectTexts()};
  const auto before = std::chrono::steady_clock::now();
  playthrough.game.start();
  return std::chrono::steady_clock::now() - before;
}

/// A callback found by name that shows ten subtitles.
void scene(benchmark::State& state) {
  ClockEngine engine;
  const TalkativeMap map{engine};
  for (auto _ : state) engine.run(map.findCallback("tenSubtitles")->run({}));
  if (engine.clock != state.iterations() * 50s) state.SkipWithError("the scene did not play to its end");
}

/// A scene of one subtitle asked for while the ten subtitles play: it waits behind them.
void queuedScene(benchmark::State& state) {
  TimedEngine engine;
  const TalkativeMap map{engine};
  for (auto _ : state) {
    engine.clock = {};
    std::vector<Task> tasks;
    tasks.push_back(map.findCallback("tenSubtitles")->run({}));
    tasks.push_back(map.findCallback("oneSubtitle")->run({}));
    engine.runAll(tasks);
  }
  state.counters["ends at s"] = engine.clock.count();
  state.counters["waits"] = benchmark::Counter(engine.waits, benchmark::Counter::kAvgIterations);
}

/// The start of the map that takes longest to start.
void start(benchmark::State& state) {
  const auto maps = loadAllMaps();
  const LoadedMap& heaviest = *std::ranges::max_element(maps, {}, [](const LoadedMap& map) {
    Seconds best = Seconds::max();
    for (int i = 0; i < 20; ++i) best = std::min(best, timeStart(map));
    return best;
  });
  state.SetLabel(std::string{heaviest.entry.name});
  for (auto _ : state) state.SetIterationTime(timeStart(heaviest).count());
}

/// The first play of every map, with its expectations but for those that read the trace.
void firstPlays(benchmark::State& state) {
  auto maps = loadAllMaps();
  for (LoadedMap& map : maps) {
    std::erase_if(map.scenario.plays.front().steps,
                  [](const Step& step) { return step.role == StepRole::callExpectation; });
  }
  state.SetLabel(std::to_string(maps.size()) + " maps");
  for (auto _ : state) {
    for (const auto& [entry, scenario] : maps)
      Playthrough{scenario, entry.load, projectTexts()}.run(scenario.plays.front());
  }
}

BENCHMARK(scene);
BENCHMARK(queuedScene);
BENCHMARK(start)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(firstPlays)->Name("campaign")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace campaign

BENCHMARK_MAIN();
