// The game's half of running a script's callbacks: what rule C of `ScriptManager` asks, done once for every game.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Events.h"
#include "engine/MapScript.h"
#include "engine/Task.h"

namespace campaign {

/// Keeps the tasks of the callbacks that a game has started, and runs them through their waits.
///
/// A game calls `start` whenever a registration matches, a timed call is due or a request's turn has come, hands each
/// handle that `resumeAfter` is given to `waiting`, and calls `resume` when its time has come. After each start and
/// resume the runner settles every task that is done, whichever run finished it, and reports each failure with its
/// callback's name. So the game writes nothing of the tasks.
///
/// Keep the runner after the script, so that it is destroyed first: it drops the tasks that are still suspended.
class ScriptRunner {
 public:
  /// A task that the game started and that is not settled yet.
  struct Running {
    std::string_view callback;  ///< The callback's name, as the script holds it.
    int tag = 0;                ///< The game's own number for this call, as given to `start`.
    Task task;
    std::uint64_t id = 0;  ///< Never reused, so that a handle of a dropped task is known for one.
  };

  /// A handle that `resumeAfter` was given, with the task that it belongs to.
  struct Waiting {
    std::coroutine_handle<> handle;
    std::uint64_t task = 0;
  };

  /// Hears of a task that failed, with its callback's name and what ended it: an exception, or a task of the script
  /// destroyed before it was awaited (a missing `co_await`). It may throw; the runner is left as it was then, and the
  /// other tasks that are done are settled at the next start or resume.
  using Report = std::function<void(std::string_view callback, std::string_view failure)>;

  explicit ScriptRunner(Report report) : report{std::move(report)} {}
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// Starts the callback with the event, runs it up to its first wait or to its end, and settles. The `tag` is the
  /// game's, handed back in `Running`.
  void start(const NamedCallback& callback, Event event, int tag = 0);
  /// The same by name. False, and nothing started, if the script lacks the name (rule B): the game reports it.
  bool start(const MapScript& script, std::string_view callbackName, Event event, int tag = 0);

  /// Call it from `resumeAfter`: the handle belongs to the task of the run that waits now, which need not be the task
  /// that the game started or resumed last.
  [[nodiscard]] Waiting waiting(std::coroutine_handle<> handle) const;
  /// Resumes the handle when its time has come, and settles. A handle whose task has been dropped is left alone; one
  /// given outside every task is resumed.
  void resume(const Waiting& waiting);
  /// The task that the handle belongs to; null once that task is gone.
  [[nodiscard]] const Running* taskOf(const Waiting& waiting) const;

  /// Every task that is done: each is dropped, and `report` hears of each that failed.
  void settle();
  /// If set, hears of every task as it is settled, before a failure of it is reported.
  std::function<void(const Running& task)> finished;
  /// Drops every task, suspended or not, as a game does before it drops the script. The handles go with them.
  void clear() { tasks.clear(); }

  /// Whether a callback is suspended.
  [[nodiscard]] bool suspended() const { return !tasks.empty(); }
  /// The callbacks of the tasks that are suspended, in the order started.
  [[nodiscard]] std::vector<std::string_view> suspendedCallbacks() const {
    std::vector<std::string_view> names;
    for (const Running& each : tasks) names.push_back(each.callback);
    return names;
  }

  /// What only the game knows of the moment between two callbacks.
  struct Between {
    bool delivering = false;  ///< An event is on its way, matched or not yet (rule 1 of `ScriptManager`).
    bool requestDue = false;  ///< A `runForPlayer` request whose turn has come has not started.
  };
  /// Whether the game may be saved now (rule 15): no callback is suspended, no event is on its way and no request
  /// whose turn has come waits to start.
  [[nodiscard]] bool maySave(Between now) const { return !suspended() && !now.delivering && !now.requestDue; }

  /// The task of the run that goes on now, or null outside every task of this runner.
  [[nodiscard]] const Running* runningNow() const;

 private:
  std::list<Running>::iterator find(std::uint64_t id);
  /// Runs a piece of the script for that task, and fails the task's callback if a task was destroyed before it was
  /// awaited: a `co_await` is missing.
  void enter(std::string_view callback, const std::function<void()>& work);

  Report report;
  std::list<Running> tasks;
  std::uint64_t lastId = 0;
  /// The task that the runner started or resumed last: the owner of a handle given outside every run.
  std::uint64_t entered = 0;
};

}  // namespace campaign
