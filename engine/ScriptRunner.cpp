/*
 * Each callback's task lives in a list from its start until it is done, keyed by an id that ties
 * every waiting handle back to its task. Starting or resuming follows one path: note the id in
 * `entered`, run the script through `enter`, then let `settle` remove whatever has ended. Handles
 * are looked up by id before use, so one whose task has gone is not resumed.
 */
#include "engine/ScriptRunner.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace campaign {

void ScriptRunner::start(const NamedCallback& callback, Event event, int tag) {
  // Ids begin at 1, which leaves 0 to mean no task. The list keeps this reference valid when the
  // script starts further callbacks during its run.
  Running& started = tasks.emplace_back(Running{callback.name(), tag, callback.run(std::move(event)), ++lastId});
  // Set before the script runs, because `waiting` falls back on it when no task here matches the
  // current run.
  entered = started.id;
  enter(started.callback, [&] { started.task.start(); });
  settle();
}

bool ScriptRunner::start(const MapScript& script, std::string_view callbackName, Event event, int tag) {
  const NamedCallback* callback = script.findCallback(callbackName);
  if (!callback) return false;
  start(*callback, std::move(event), tag);
  return true;
}

ScriptRunner::Waiting ScriptRunner::waiting(std::coroutine_handle<> handle) const {
  // The run that waits may have gone on inside the one that the game ran: its task tells which it is.
  const Running* task = runningNow();
  return {handle, task ? task->id : entered};
}

void ScriptRunner::resume(const Waiting& waiting) {
  const auto task = find(waiting.task);
  if (task != tasks.end()) {
    entered = task->id;
    enter(task->callback, [&] { waiting.handle.resume(); });
  } else if (waiting.task == 0) {
    // Id 0 comes from a handle given before the first start, while `entered` was still 0.
    enter("a wait outside every callback", [&] { waiting.handle.resume(); });
  } else {
    return;  // dropped together with its task
  }
  settle();
}

const ScriptRunner::Running* ScriptRunner::taskOf(const Waiting& waiting) const {
  const auto found = std::ranges::find(tasks, waiting.task, &Running::id);
  return found == tasks.end() ? nullptr : &*found;
}

const ScriptRunner::Running* ScriptRunner::runningNow() const {
  const CurrentRun::Id run = CurrentRun::get();
  if (run == 0) return nullptr;
  // A run that belongs to no task in this list also gives null.
  const auto found = std::ranges::find_if(tasks, [&](const Running& each) { return each.task.run() == run; });
  return found == tasks.end() ? nullptr : &*found;
}

void ScriptRunner::settle() {
  // Every task that is done, not only the one that ran: a run may end inside another.
  for (auto each = tasks.begin(); each != tasks.end();) {
    if (!each->task.done()) {
      ++each;
      continue;
    }
    // Taken out of the list before `finished` and `report` are called: if either throws, the task
    // is not settled a second time.
    const Running done = std::move(*each);
    each = tasks.erase(each);
    if (finished) finished(done);
    try {
      done.task.rethrowFailure();
    } catch (const std::exception& failure) {
      report(done.callback, failure.what());
    } catch (...) {
      report(done.callback, "an unknown exception");
    }
  }
}

std::list<ScriptRunner::Running>::iterator ScriptRunner::find(std::uint64_t id) {
  return std::ranges::find(tasks, id, &Running::id);
}

void ScriptRunner::enter(std::string_view callback, const std::function<void()>& work) {
  // Only a change during the work counts, so a move from 4 to 6 gives one report, and earlier
  // drops give none.
  const auto before = Task::droppedUnstarted();
  work();
  if (Task::droppedUnstarted() != before) {
    report(callback, "a task was destroyed without having been awaited: a co_await is missing");
  }
}

}  // namespace campaign
