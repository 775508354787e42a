#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace campaign {

/// The result of whatever takes game time: a coroutine that does nothing until it is awaited or started.
///
/// A script awaits a task. A game starts the task of a callback and keeps it until it is done; destroying a
/// suspended task drops it together with all that it awaits. Coroutines take their parameters by value.
///
/// A task that waits hands only its innermost coroutine to `ScriptManager::resumeAfter`. When that one ends, the task
/// that awaited it goes on, and so up to the callback's own task: so a game keeps, with each handle, the task it was
/// running, and after resuming the handle asks that task whether it is `done`. README.md shows the whole loop.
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
    if (frame) frame.destroy();
  }

  /// Runs the task up to its first wait, or to its end. Call it once, on the task that a callback's `run` gave.
  void start() { frame.resume(); }

  [[nodiscard]] bool done() const { return frame.done(); }

  /// Throws the exception that ended the task, if one did.
  void rethrowFailure() const {
    if (frame.promise().failure) std::rethrow_exception(frame.promise().failure);
  }

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
    frame.promise().awaiter = awaiter;
    return frame;
  }
  void await_resume() const { rethrowFailure(); }

 private:
  explicit Task(std::coroutine_handle<promise_type> frame) : frame{frame} {}

  std::coroutine_handle<promise_type> frame;
};

}  // namespace campaign
