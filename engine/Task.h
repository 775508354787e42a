#pragma once

#include <coroutine>
#include <exception>
#include <string>
#include <string_view>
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
  static void set(Id run) noexcept;
  static Id next() noexcept { return ++started; }

 private:
  friend class Task;
  friend class LoopCheck;

  static inline thread_local Id id = 0;
  static inline thread_local Id started = 0;
};

/// Stops the program with a message when a game that runs the script's tasks itself gets the order of rule C of
/// `ScriptManager` wrong, which `ScriptRunner` keeps for it; such a game would otherwise lose a scene or crash later.
/// It catches a game that
///  - goes on after a start or resume without asking every task that went on whether it is done, as one that
///    settles only the task it ran: a run may go on, and end, inside another;
///  - leaves a handle unresumed that fell due before one it has resumed, as one that ties each wait to the task that
///    it started or resumed last and forgets the wait with that task.
/// It is built where the engine folder is built without `NDEBUG`, and then on for each thread until `enable` says
/// otherwise; switched off, it stops nothing. With `NDEBUG` it is compiled out, tasks and waits included: a build
/// that a game ships pays nothing for it. Every folder of the campaign is built alike, as `add_subdirectory` builds
/// it.
class LoopCheck {
 public:
#ifdef NDEBUG
  static constexpr bool built = false;
#else
  static constexpr bool built = true;
#endif

  /// Switched on or off, it forgets what it knows, so that it starts afresh. Where it is not built, it stays off.
  static void enable(bool on) noexcept;
  [[nodiscard]] static bool on() noexcept;

#ifdef NDEBUG
  struct Held {};  // a wait holds nothing of the check
#else
  /// The part of a `ScriptManager::Wait` that lists it while the game holds its handle, newest first, so that the
  /// check costs no lookup where the game holds one handle.
  class Held {
   public:
    Held() noexcept {}  // sets nothing but `listed`, as a wait is made often
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
      if (listed) unlist();
    }

    /// The wait gives its handle to the game.
    void given() noexcept;
    /// The game resumes the handle, and the run of the wait goes on.
    void resumed(CurrentRun::Id run) noexcept;

   private:
    friend class LoopCheck;
    void resumedAmongOthers(CurrentRun::Id run) noexcept;
    void unlist() noexcept;

    Held* older;  ///< Given before this one, and still held.
    bool listed = false;
  };

  /// A task that the game started, until it is destroyed: listed, so that a failure can name its callback.
  class Root {
   public:
    Root() noexcept {}  // leaves the list alone, as a task is made often
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    ~Root() {
      if (run != 0) dropped();
    }

    /// 0 for a task that the game did not start.
    CurrentRun::Id run = 0;
    /// Set as the task starts.
    std::string_view callback;

   private:
    friend class LoopCheck;
    void dropped() noexcept;

    Root* older;
  };

  // What the tasks tell it.
  static void starting(Root& root, CurrentRun::Id run) noexcept;
  static void wentOn(CurrentRun::Id run) noexcept;
  /// The game asks whether the task of that root is done, and is told `done`.
  static bool asked(const Root& root, bool done) noexcept;

 private:
  /// `unasked` while more runs than one went on unasked: they are in a list.
  static constexpr CurrentRun::Id many = ~CurrentRun::Id{0};

  /// The game starts a task or resumes a handle: it must have asked every task that went on since whether it is done.
  static void checkAsked() noexcept {
    if (unasked != 0) foundUnasked();
  }
  static void foundUnasked() noexcept;
  [[noreturn]] static void startedAgain(const Root& root) noexcept;
  static void forgetUnasked() noexcept;
  static void wentOnToo(CurrentRun::Id run);
  static bool askedOfMany(CurrentRun::Id run, bool done) noexcept;
  static void checkEarlier(const Held& resumed) noexcept;
  /// The callback of the task that the game started for the run, as a failure names it.
  static std::string nameOf(CurrentRun::Id run);

  static inline thread_local bool enabled = true;
  /// The run that went on, and that the game has not asked since whether its task is done; 0 if none, `many` if
  /// more than one.
  static inline thread_local CurrentRun::Id unasked = 0;
  static inline thread_local Held* newest = nullptr;
  static inline thread_local Root* newestRoot = nullptr;
#endif
};

inline void CurrentRun::set(Id run) noexcept {
  id = run;
#ifndef NDEBUG
  if (run != 0) LoopCheck::wentOn(run);
#endif
}

#ifdef NDEBUG
inline void LoopCheck::enable(bool) noexcept {}
inline bool LoopCheck::on() noexcept { return false; }
#else
inline bool LoopCheck::on() noexcept { return enabled; }

inline void LoopCheck::wentOn(CurrentRun::Id run) noexcept {
  if (run == unasked) return;
  if (unasked == 0) {
    unasked = run;
  } else {
    wentOnToo(run);
  }
}

inline bool LoopCheck::asked(const Root& root, bool done) noexcept {
  // A task that the game did not start has run 0, which goes for asked where nothing is unasked.
  if (root.run == unasked) {
    unasked = 0;
    return done;
  }
  if (unasked != many) return done;
  return askedOfMany(root.run, done);
}

inline void LoopCheck::starting(Root& root, CurrentRun::Id run) noexcept {
  checkAsked();
  if (root.run != 0) startedAgain(root);
  root.run = run;
  root.callback = {};
  root.older = newestRoot;
  newestRoot = &root;
}

inline void LoopCheck::Held::given() noexcept {
  older = newest;
  newest = this;
  listed = true;
}

inline void LoopCheck::Held::resumed(CurrentRun::Id run) noexcept {
  if (newest == this && !older) {
    newest = nullptr;
    checkAsked();
    unasked = run;  // nothing went on unasked before it
    CurrentRun::id = run;
  } else {
    resumedAmongOthers(run);
  }
  listed = false;  // here, so that the wait, which ends now, need not look again
}
#endif

/// The result of whatever takes game time: a coroutine that does nothing until it is awaited or started.
///
/// A script awaits a task. A game starts the task of a callback and keeps it until it is done; destroying a
/// suspended task drops it together with all that it awaits. Coroutines take their parameters by value. A task
/// dropped at once does not compile (`[[nodiscard]]`); one kept in a variable and never awaited is counted when it
/// is destroyed, by `droppedUnstarted`.
///
/// A task that waits hands only its innermost coroutine to `ScriptManager::resumeAfter`. When that one ends, the task
/// that awaited it goes on, and so up to the callback's own task. `ScriptRunner` keeps the tasks of a game as rule C
/// of `ScriptManager` asks.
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
#ifndef NDEBUG
    LoopCheck::Root root;
#endif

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
#ifndef NDEBUG
    LoopCheck::starting(frame.promise().root, frame.promise().run);
#endif
    frame.promise().startedByGame = true;
    frame.promise().begun = true;
    CurrentRun::set(frame.promise().run);
    frame.resume();
    CurrentRun::set(0);
  }

  [[nodiscard]] bool done() const {
#ifdef NDEBUG
    return frame.done();
#else
    return LoopCheck::asked(frame.promise().root, frame.done());
#endif
  }
  /// The run that `start` began, as `CurrentRun` names it; 0 before.
  [[nodiscard]] CurrentRun::Id run() const { return frame.promise().run; }

  /// Throws the exception that ended the task, if one did.
  void rethrowFailure() const {
#ifndef NDEBUG
    (void)LoopCheck::asked(frame.promise().root, frame.done());
#endif
    rethrow();
  }

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
    frame.promise().awaiter = awaiter;
    frame.promise().run = CurrentRun::get();
    frame.promise().begun = true;
    return frame;
  }
  void await_resume() const {
    // The awaiter goes on in the run that went on already: a run goes on only where a wait or the stage resumes it.
    CurrentRun::id = frame.promise().run;
    rethrow();
  }

  /// Whether the coroutine that awaits this is the one that the game started, not one that another awaits.
  struct StartedByGame {
    std::string_view callback;  ///< The name of the callback whose task this is.
    bool root = false;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> self) {
      root = self.promise().startedByGame;
#ifndef NDEBUG
      if (root) self.promise().root.callback = callback;
#endif
      return false;
    }
    bool await_resume() const noexcept { return root; }
  };

 private:
  explicit Task(std::coroutine_handle<promise_type> frame) : frame{frame} {}

  void rethrow() const {
    if (frame.promise().failure) std::rethrow_exception(frame.promise().failure);
  }

  std::coroutine_handle<promise_type> frame;

  static inline thread_local unsigned long long dropped = 0;
  static inline thread_local bool quiet = false;
};

}  // namespace campaign
