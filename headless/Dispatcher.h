// The clock, the turns, and the order in which a script is called: rules 1 to 6 of `ScriptManager`.
#pragma once

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MapScript.h"
#include "engine/ScriptRunner.h"
#include "headless/Registry.h"
#include "headless/Runs.h"

namespace campaign {

/// An action that the script ordered without waiting for it (`Block::no`), kept as data so that a save holds it.
struct UnitAction {
  enum class Kind { move, attack, unload, capture };

  Kind kind = Kind::move;
  UnitId unit = NO_UNIT;   ///< The unit that moves, attacks, is unloaded or captures.
  UnitId other = NO_UNIT;  ///< The target, the transporter or the building.
  Tile tile = NO_TILE;     ///< Where it moves or is unloaded.
};

/// What a saved game keeps of the clock, the turns, the registrations and what is pending.
struct Schedule {
  using Moment = std::chrono::milliseconds;
  enum class TurnEnd { none, asked, announced };

  struct Request {
    PlayerId player;
    std::string callbackName;
    int earliestTurn;
    int requestedBy = 0;  ///< The run that asked for it, for the scene watch; 0 for the engine or an unknown run.
  };
  /// A timed call, or an action's end.
  struct Timer {
    Moment at{0};
    std::optional<UnitAction> action;
    std::string callbackName;  ///< Of a timed call.
    int requestedBy = 0;
  };

  Moment clock{0};
  int turn = 0;
  TurnEnd turnEnd = TurnEnd::none;
  bool scriptEndedTurn = false;
  long timersRun = 0;
  Registry::Entries registrations;
  int nextRegistration = 0;
  std::set<std::string, std::less<>> removedNames;
  std::vector<Request> requests;
  std::vector<Timer> timers;  ///< In the order in which they fall due.
};

/// Nothing is called from inside the functions that ask for it: all waits for `runUntilIdle` or `runUntil`.
class Dispatcher {
 public:
  /// `beforeTurn` is called as each turn begins, ahead of the script.
  explicit Dispatcher(std::function<void(Turn)> beforeTurn);

  // ---- Running. These throw `ScriptError` if a callback fails, the script never comes to rest, or a callback is
  // suspended with nothing due that could resume it: no wait, action or timed call.

  void startGame(std::unique_ptr<MapScript> fresh);
  /// Everything pending is kept by name, so it goes on in the fresh script. No callback may be suspended. The
  /// game-resume triggers fire, and once they have started, `onGameResume` is called before anything else.
  void resumeGame(std::unique_ptr<MapScript> fresh);
  void runUntilIdle();
  /// Runs all that is due up to that time, and sets the clock to it. Without `timersDueThen`, the timed calls due
  /// at that very moment wait.
  void runUntil(Seconds time, bool timersDueThen = true);
  /// Runs until so many timed calls and waits have ended since the start, and then all that is due short of the next.
  void runUntilTimer(long count);
  /// Runs until the game may be saved: until no callback is suspended and no event is being delivered. False if the
  /// game ends first.
  bool runUntilSavable();

  /// Called when nothing is due but a timed call, a wait or an action's end, just before it. Something that the hook
  /// raises or asks for comes first, and then the hook is called again before the same one.
  std::function<void()> beforeTimer;

  // ---- Events

  /// Delivered after those raised before it, to the registrations that exist then.
  void raise(Occurrence occurrence);
  /// Does something in its place among the events.
  void then(std::function<void()> stage) { stages.push_back(std::move(stage)); }
  /// Ends the action later, through `performAction`. Until then the game counts as busy.
  void finishAfter(Seconds delay, UnitAction action);
  std::function<void(const UnitAction&)> performAction;
  void call(std::string_view callbackName, Event event);

  // ---- What a script asks for

  /// Asked for by the run that runs now, unless `requestedBy` names another.
  void callAfter(Seconds delay, std::string_view callbackName, std::optional<int> requestedBy = {});
  void resumeAfter(Seconds delay, std::coroutine_handle<> waiting);
  void request(PlayerId player, std::string_view callbackName);
  void removeNamed(std::string_view triggerName);
  /// Counts a piece of the script's work, and throws when there is no end to it.
  void countWork();

  enum class EndedBy { player, script };
  /// The turn ends as soon as nothing is suspended.
  void endTurn(EndedBy who);
  void endGame() { ended = true; }

  // ---- State

  [[nodiscard]] Seconds now() const { return clock; }
  [[nodiscard]] Turn turn() const { return {PlayerId{turnNumber % 2}, turnNumber, turnNumber / 2}; }
  [[nodiscard]] bool started() const { return script != nullptr; }
  [[nodiscard]] bool over() const { return ended; }
  [[nodiscard]] bool turnIsEnding() const { return phase != Phase::running; }
  /// Whether a callback is suspended or an action of the script is under way.
  [[nodiscard]] bool busy() const { return runner.suspended() || actionsUnderWay > 0; }
  /// Whether a callback is suspended.
  [[nodiscard]] bool suspended() const { return runner.suspended(); }
  /// Whether the game may be saved now (rule 15 of `ScriptManager`).
  [[nodiscard]] bool maySave() const;
  /// The callbacks that the engine started and that are suspended, in the order started.
  [[nodiscard]] std::vector<std::string_view> suspendedCallbacks() const { return runner.suspendedCallbacks(); }
  /// Whether an event is on its way to its registrations, or a request has come due, as happens only in between
  /// two callbacks.
  [[nodiscard]] bool delivering() const;
  /// Timed calls, waits and actions run so far.
  [[nodiscard]] long timersRun() const { return timersDone; }
  /// What is to come, a line each: the timed calls, waits and actions in order of time, then the waiting requests.
  [[nodiscard]] std::vector<std::string> pending() const;
  /// Names the callbacks that were called but that the script lacks, as may happen with a save from another version
  /// of a map. They are skipped.
  std::function<void(std::string_view)> missingCallback;
  [[nodiscard]] bool hasCallback(std::string_view name) const { return script && script->findCallback(name); }
  /// Every name that the script declares; none before it is loaded.
  [[nodiscard]] std::vector<DeclaredName> declaredNames() const {
    return script ? script->declaredNames() : std::vector<DeclaredName>{};
  }
  /// Whether the script declares the name as that kind (see `MapScript::declares`).
  [[nodiscard]] bool declares(NameKind kind, std::string_view name) const {
    return script && script->declares(kind, name);
  }

  /// What a save keeps. Only while the game may be saved: nothing suspended, nothing being delivered.
  [[nodiscard]] Schedule saved() const;
  /// Goes on from a save: the clock, the turn, the registrations and what is pending become the saved ones. A run that
  /// this engine does not know asked for nothing.
  void restore(Schedule saved);

  Registry registry;
  Runs runs;

 private:
  /// Whole milliseconds, so that 0.1 + 0.2 seconds is the same moment as 0.3.
  using Moment = std::chrono::milliseconds;
  enum class Phase { running, endAsked, endAnnounced };

  using Request = Schedule::Request;

  bool runNext(std::optional<Moment> limit, std::optional<long> timerCount);
  [[nodiscard]] bool requestDue() const;
  bool runNextRequest();
  bool runNextMatch();
  void runNextTimer();
  void advanceTurn();
  void beginTurn();
  void raiseTurn(TriggerKind kind);
  struct Timer;
  void schedule(Seconds delay, Timer timer);
  void runAll(std::optional<Moment> limit, std::optional<long> timerCount = {});
  void start(std::string_view callbackName, Event event, int requestedBy = 0);
  /// A call of the script that is no callback, as a run of its own: `onGameStart`, `onGameResume`.
  void callOutsideEveryRun(std::string_view name, const std::function<void()>& call);

  std::function<void(Turn)> beforeTurn;
  std::unique_ptr<MapScript> script;
  /// The callbacks' tasks, each tagged with its run in `runs`. After `script`, so that they are destroyed before it.
  ScriptRunner runner;

  std::vector<Request> requests;
  Event eventInHand;
  std::deque<int> matches;  ///< The registrations that `eventInHand` has yet to reach.
  std::deque<std::function<void()>> stages;
  struct Timer {
    enum class Kind { call, wait, action };
    Kind kind = Kind::call;
    std::string callbackName;         ///< Of a timed call.
    int requestedBy = 0;              ///< Of a timed call.
    ScriptRunner::Waiting waiting{};  ///< Of a wait.
    UnitAction action{};
  };
  std::multimap<Moment, Timer> timers;
  long timersDone = 0;
  int actionsUnderWay = 0;

  Moment clock{0};
  int turnNumber = 0;
  Phase phase = Phase::running;
  bool scriptEndedTurn = false;
  bool ended = false;
  int work = 0;
};

}  // namespace campaign
