#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace campaign {

/// Which callback run is executing: the task that the game started, with everything that it awaits, is one run.
///
/// A game does nothing for it. The tasks set it when they start and when they go on after a wait, so a script
/// can tell its runs apart: a scene belongs to the run that began it. It is no state of any script.
class CurrentRun {
 public:
  /// Runs are numbered from 1 as they start; 0 is none.
  using Id = unsigned long long;

  /// 0 outside every callback, as in `onGameStart`.
  [[nodiscard]] static Id get() noexcept { return id; }
  static void set(Id run) noexcept { id = run; }
  static Id next() noexcept { return ++started; }

 private:
  static inline thread_local Id id = 0;
  static inline thread_local Id started = 0;
};

/// The result of whatever takes game time: a coroutine that does nothing until it is awaited or started.
///
/// A script awaits a task. A game starts the task of a callback and keeps it until it is done; destroying a
/// suspended task drops it together with all that it awaits. Coroutines take their parameters by value. A task
/// dropped at once does not compile (`[[nodiscard]]`); one kept in a variable and never awaited is counted when it
/// is destroyed, by `droppedUnstarted`.
///
/// A task that waits hands only its innermost coroutine to `ScriptManager::resumeAfter`. When that one ends, the task
/// that awaited it goes on, and so up to the callback's own task. The script may go on with another run inside the one
/// that the game runs, so after each start and resume a game asks every task it keeps whether it is `done` (rule C of
/// `ScriptManager`). README.md shows the whole loop.
///
/// A game's own command that takes time, such as `moveUnitEx`, is a coroutine too, and so begins only when awaited:
///
///     Task Game::moveUnitEx(UnitId unit, Tile tile, Block shouldBlock) {
///       beginMove(unit, tile);                           // the game's own; its events come at the end
///       if (shouldBlock == Block::yes) co_await wait(moveTime(unit, tile));
///     }
class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::coroutine_handle<> awaiter = std::noop_coroutine();
    std::exception_ptr failure;
    CurrentRun::Id run = 0;  ///< The run this task belongs to.
    bool startedByGame = false;
    bool begun = false;  ///< Started or awaited.

    struct ResumeAwaiter : std::suspend_always {
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> finished) const noexcept {
        return finished.promise().awaiter;
      }
    };

    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    ResumeAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };

  Task(Task&& other) noexcept : frame{std::exchange(other.frame, {})} {}
  Task& operator=(Task&& other) noexcept {
    std::swap(frame, other.frame);
    return *this;
  }
  ~Task() {
    if (!frame) return;
    const bool suspended = frame.promise().begun && !frame.done();
    if (!frame.promise().begun && !quiet && std::uncaught_exceptions() == 0) ++dropped;
    // A suspended task takes along the tasks that it holds for later: they were never forgotten.
    const bool wasQuiet = std::exchange(quiet, quiet || suspended);
    frame.destroy();
    quiet = wasQuiet;
  }

  /// How many tasks this thread has destroyed that never began: each one a forgotten `co_await` on a task kept in a
  /// variable, which compiles. Tasks that an exception or a suspended task takes along do not count. A game may
  /// compare the number before and after each start and resume, as the headless engine does, which fails the script.
  [[nodiscard]] static unsigned long long droppedUnstarted() noexcept { return dropped; }

  /// Runs the task up to its first wait, or to its end, as a run of its own. Call it once, on the task that a
  /// callback's `run` gave.
  void start() {
    frame.promise().run = CurrentRun::next();
    frame.promise().startedByGame = true;
    frame.promise().begun = true;
    CurrentRun::set(frame.promise().run);
    frame.resume();
    CurrentRun::set(0);
  }

  [[nodiscard]] bool done() const { return frame.done(); }
  /// The run that `start` began, as `CurrentRun` names it; 0 before.
  [[nodiscard]] CurrentRun::Id run() const { return frame.promise().run; }

  /// Throws the exception that ended the task, if one did.
  void rethrowFailure() const {
    if (frame.promise().failure) std::rethrow_exception(frame.promise().failure);
  }

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
    frame.promise().awaiter = awaiter;
    frame.promise().run = CurrentRun::get();
    frame.promise().begun = true;
    return frame;
  }
  void await_resume() const {
    CurrentRun::set(frame.promise().run);
    rethrowFailure();
  }

  /// Whether the coroutine that awaits this is the one that the game started, not one that another awaits.
  struct StartedByGame {
    bool root = false;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> self) noexcept {
      root = self.promise().startedByGame;
      return false;
    }
    bool await_resume() const noexcept { return root; }
  };

 private:
  explicit Task(std::coroutine_handle<promise_type> frame) : frame{frame} {}

  std::coroutine_handle<promise_type> frame;

  static inline thread_local unsigned long long dropped = 0;
  static inline thread_local bool quiet = false;
};

}  // namespace campaign
