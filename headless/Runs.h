// Which callback run makes each call of the script, and which run asked for which.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ScriptRunner.h"

namespace campaign {

/// A run is one task that the engine starts: a trigger's callback, a timed call, a player-turn request,
/// `onGameStart`, `onGameResume`. Whatever it calls directly or awaits belongs to it. Run 0 stands for the engine
/// itself.
class Runs {
 public:
  struct Record {
    std::string root;     ///< The callback that the engine started.
    int requestedBy = 0;  ///< The run that asked for it by a timed call or a request, else 0.
    bool alive = true;
    int waiting = 0;  ///< Timed calls and requests that it has asked for and that have not started.
  };

  Runs() { records.push_back({"the engine", 0, false}); }

  int begin(std::string_view root, int requestedBy) {
    if (requestedBy != 0) --records.at(requestedBy).waiting;
    records.push_back({std::string{root}, requestedBy, true});
    return static_cast<int>(records.size()) - 1;
  }
  /// A timed call or a request that `run` has asked for, or one of those dropped.
  void asks(int run, int change = 1) {
    if (run != 0) records.at(run).waiting += change;
  }
  void end(int run) { records.at(run).alive = false; }

  [[nodiscard]] const Record& operator[](int run) const { return records.at(run); }
  [[nodiscard]] bool knows(int run) const { return run >= 0 && run < static_cast<int>(records.size()); }
  /// Whether `later` is `run` or was asked for by it, or by one that it asked for, and so on.
  [[nodiscard]] bool descendsFrom(int later, int run) const {
    // A run is always asked for by an earlier one.
    for (int next = later; next >= run && next != 0; next = records.at(next).requestedBy) {
      if (next == run) return true;
    }
    return false;
  }

  /// Whether the run, or one that it asked for and so on, still runs or waits to start.
  [[nodiscard]] bool goesOn(int run) const {
    for (int later = run; later < static_cast<int>(records.size()); ++later) {
      const Record& record = records[later];
      if ((record.alive || record.waiting > 0) && descendsFrom(later, run)) return true;
    }
    return false;
  }

  /// The run whose code runs now, or 0. The script may go on with another run inside the one that the engine runs,
  /// as when a scene that waited for the stage starts as the scene before it ends: its task tells which.
  [[nodiscard]] int now() const {
    const ScriptRunner::Running* task = tasks ? tasks->runningNow() : nullptr;
    return task ? task->tag : running;
  }
  /// The run that the engine started or resumed, or 0.
  int running = 0;
  /// The tasks of the runs, each tagged with its run.
  const ScriptRunner* tasks = nullptr;

 private:
  std::vector<Record> records;
};

}  // namespace campaign
