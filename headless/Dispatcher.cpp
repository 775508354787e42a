/*
 * Drives a script on a simulated clock, one piece of work per pass of `runNext`. Events become
 * stages, a stage turns its event into a list of matching registrations, and these start
 * callbacks; timed calls, waits and the ends of actions sit in one map ordered by moment. The
 * clock jumps to the next timer when nothing else is left to do, so no real time passes. Asking
 * for something just queues it: the run functions do the work later. `runs.running` names the run
 * at work, so that what it asks for can be put down to it.
 */
#include "headless/Dispatcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "headless/Errors.h"
#include "headless/Words.h"

namespace campaign {
namespace {

/// Calls and engine commands between two rests. The longest scene needs a few thousand.
constexpr int workLimit = 200'000;

std::chrono::milliseconds toMoment(Seconds time) { return std::chrono::round<std::chrono::milliseconds>(time); }

/// Does the work, and names the callback in whatever it throws.
void inCallback(std::string_view name, const auto& work) {
  try {
    work();
  } catch (const std::exception& failure) {
    // Callers get one type to catch whatever the script threw. Just the text of the first
    // exception survives.
    throw ScriptError{words("in", name) + ": " + failure.what()};
  } catch (...) {
    throw ScriptError{words("in", name) + ": an unknown exception"};
  }
}

/// Runs a piece of the script, and fails it if a task of it was destroyed before it began: a missing `co_await`.
void checkingDrops(std::string_view name, const auto& work) {
  // The count is a running total, so the difference tells what this piece of work dropped. If the
  // work throws, the comparison is skipped and that error goes out instead.
  const auto before = Task::droppedUnstarted();
  work();
  if (Task::droppedUnstarted() != before) {
    throw ScriptError{words("in", name) + ": a task was destroyed without having been awaited: a co_await is missing"};
  }
}

}  // namespace

Dispatcher::Dispatcher(std::function<void(Turn)> beforeTurn)
    : beforeTurn{std::move(beforeTurn)}, runner{[](std::string_view callback, std::string_view failure) {
        throw ScriptError{words("in", callback) + ": " + std::string{failure}};
      }} {
  // The function keeps `this`, and the next line keeps the address of a member, so a dispatcher
  // has to stay where it was built.
  runner.finished = [this](const ScriptRunner::Running& task) { runs.end(task.tag); };
  runs.tasks = &runner;
}

void Dispatcher::startGame(std::unique_ptr<MapScript> fresh) {
  script = std::move(fresh);
  // Runs at once, ahead of the first turn. `beginTurn` merely queues its event, so triggers
  // registered in here already exist when that event is matched.
  callOutsideEveryRun("onGameStart", [&] { script->onGameStart(); });
  beginTurn();
}

void Dispatcher::resumeGame(std::unique_ptr<MapScript> fresh) {
  script = std::move(fresh);
  // `runNext` empties `matches` before it takes another stage, so the stage queued below waits
  // until the last matching trigger has started.
  raise({.kind = TriggerKind::GameResume});
  // Once the game-resume triggers have started, and what they asked for that starts with them, before anything else.
  then([this] { callOutsideEveryRun("onGameResume", [&] { script->onGameResume(); }); });
}

void Dispatcher::callOutsideEveryRun(std::string_view name, const std::function<void()>& call) {
  runs.running = runs.begin(name, 0);
  checkingDrops(name, [&] { inCallback(name, call); });
  // `running` is back at 0 before the run is ended, because the argument is evaluated first.
  runs.end(std::exchange(runs.running, 0));
}

void Dispatcher::runUntilIdle() { runAll(std::nullopt); }

void Dispatcher::runUntil(Seconds time, bool timersDueThen) {
  // With 2 s the limit is 2000 ms, and a timer at 2000 still runs. Without `timersDueThen` it is
  // 1999 ms, so that timer stays in the map although the clock is then set to 2000.
  runAll(toMoment(time) - Moment{timersDueThen ? 0 : 1});
  // The clock never goes back if it is already later, and it keeps the moment at which the game
  // ended.
  if (!ended) clock = std::max(clock, toMoment(time));
}

void Dispatcher::runUntilTimer(long count) { runAll(std::nullopt, count); }

bool Dispatcher::runUntilSavable() {
  work = 0;
  // Tested before each step, so a game that may be saved already is left as it is. There is no
  // time limit: the clock goes as far as it must.
  while (!maySave()) {
    if (!runNext(std::nullopt, std::nullopt)) return false;
    countWork();
  }
  return !ended;
}

void Dispatcher::runAll(std::optional<Moment> limit, std::optional<long> timerCount) {
  // The count starts afresh with each run, so the limit applies to one stretch between rests and
  // not to the whole game.
  work = 0;
  while (runNext(limit, timerCount)) countWork();
}

void Dispatcher::countWork() {
  // The 200,000th piece of work still passes and the next one throws.
  if (++work > workLimit) throw ScriptError{"the script never comes to rest"};
}

// The order of these tests is the order of calls.
bool Dispatcher::runNext(std::optional<Moment> limit, std::optional<long> timerCount) {
  if (ended) return false;
  if (runNextRequest() || runNextMatch()) return true;
  if (!stages.empty()) {
    // The stage leaves the queue before it runs. One that throws is not repeated, and whatever it
    // adds through `then` goes behind the stages already waiting.
    const auto stage = std::move(stages.front());
    stages.pop_front();
    stage();
    return true;
  }
  const auto timerDueBy = [&](Moment moment) { return !timers.empty() && timers.begin()->first <= moment; };
  // Timers due at the current clock still belong to the ending turn. At 5000 ms a call after 0 s
  // runs before the turn advances, while one due at 5001 falls into what follows.
  if (turnIsEnding() && !busy() && !timerDueBy(clock)) {
    advanceTurn();
    return true;
  }
  // A callback suspended with no wait, action or timed call to come is suspended for good, and so is the game.
  if (timers.empty() && suspended()) {
    std::string names;
    for (const std::string_view name : suspendedCallbacks()) names += (names.empty() ? "" : ", ") + std::string{name};
    throw ScriptError{words("in", names) + ": suspended with nothing due to resume it"};
  }
  // Stands after the tests for requests, events and the turn. With a count of 3, all that the
  // third timer sets off is therefore done before this stops short of the fourth.
  if (!timerDueBy(limit.value_or(Moment::max())) || (timerCount && timersDone >= *timerCount)) return false;
  if (beforeTimer) {
    beforeTimer();
    // The timer stays in the map, and the next pass takes the new work first. A hook that raises
    // something at each call ends up at `workLimit`.
    if (ended || delivering()) return true;
  }
  runNextTimer();
  return true;
}

bool Dispatcher::maySave() const {
  return runner.maySave({.delivering = !matches.empty() || !stages.empty(), .requestDue = requestDue()});
}

bool Dispatcher::delivering() const { return requestDue() || !matches.empty() || !stages.empty(); }

// Has to agree with the test in `runNextRequest`, or `delivering` would report a request that is
// never picked up, or miss one that is.
bool Dispatcher::requestDue() const {
  return std::ranges::any_of(requests, [&](const Request& request) {
    return request.player == turn().playerId && request.earliestTurn <= turnNumber;
  });
}

std::vector<std::string> Dispatcher::pending() const {
  std::vector<std::string> lines;
  for (const auto& [moment, timer] : timers) {
    switch (timer.kind) {
      case Timer::Kind::call: lines.push_back(words("timed call", timer.callbackName, "at", Seconds{moment})); break;
      case Timer::Kind::wait: {
        const ScriptRunner::Running* task = runner.taskOf(timer.waiting);
        lines.push_back(words("wait of", task ? task->callback : "the engine", "at", Seconds{moment}));
        break;
      }
      case Timer::Kind::action: lines.push_back(words("action", "at", Seconds{moment})); break;
    }
  }
  for (const Request& request : requests) {
    lines.push_back(
        words("request", request.callbackName, "for player", request.player, "from turn", request.earliestTurn));
  }
  return lines;
}

bool Dispatcher::runNextRequest() {
  const auto due = std::ranges::find_if(requests, [&](const Request& request) {
    return request.player == turn().playerId && request.earliestTurn <= turnNumber;
  });
  if (due == requests.end()) return false;
  // Name and run are taken out before the erasure destroys the request. It goes before the
  // callback starts, since the callback may add requests and so move the vector's elements.
  const std::string name = std::move(due->callbackName);
  const int requestedBy = due->requestedBy;
  requests.erase(due);
  start(name, NoEvent{}, requestedBy);
  return true;
}

bool Dispatcher::runNextMatch() {
  if (matches.empty()) return false;
  // Looked up by number at the last moment: a callback that ran for the same event may have
  // removed this registration, which is then skipped.
  const auto registration = registry.all().find(matches.front());
  matches.pop_front();
  if (registration != registry.all().end()) start(registration->second.callbackName, eventInHand);
  return true;
}

void Dispatcher::runNextTimer() {
  // Taken out of the map before anything runs, so callbacks may schedule freely. Timers of the
  // same moment come in the order in which they were scheduled.
  const auto timer = timers.extract(timers.begin());
  clock = timer.key();
  ++timersDone;
  Timer& due = timer.mapped();
  switch (due.kind) {
    case Timer::Kind::call: start(due.callbackName, NoEvent{}, due.requestedBy); break;
    case Timer::Kind::wait: {
      const ScriptRunner::Running* task = runner.taskOf(due.waiting);
      // What the resumed callback asks for counts as its own run's. The tag is read first, as the
      // task may finish during `resume`.
      runs.running = task ? task->tag : 0;
      runner.resume(due.waiting);
      runs.running = 0;
      break;
    }
    case Timer::Kind::action:
      // Lowered before the action takes effect, so the action no longer counts as busy while its
      // consequences are dealt with.
      --actionsUnderWay;
      performAction(due.action);
      break;
  }
}

void Dispatcher::raise(Occurrence occurrence) {
  then([this, occurrence = std::move(occurrence)]() mutable {
    // Matching waits until the stage runs, so a trigger registered by an earlier event's callback
    // is found too.
    for (const int number : registry.matching(occurrence)) matches.push_back(number);
    // No registration still needs the previous event, because a stage is taken only when `matches`
    // is empty.
    eventInHand = std::move(occurrence.event);
  });
}

void Dispatcher::finishAfter(Seconds delay, UnitAction action) {
  ++actionsUnderWay;
  schedule(delay, {.kind = Timer::Kind::action, .action = action});
}

void Dispatcher::call(std::string_view callbackName, Event event) {
  then([this, name = std::string{callbackName}, event = std::move(event)] { start(name, event); });
}

void Dispatcher::callAfter(Seconds delay, std::string_view callbackName, std::optional<int> requestedBy) {
  // Settled now, because another run, or none, will be current when the timer falls due.
  const int by = requestedBy.value_or(runs.now());
  runs.asks(by);
  schedule(delay, {.kind = Timer::Kind::call, .callbackName = std::string{callbackName}, .requestedBy = by});
}

void Dispatcher::resumeAfter(Seconds delay, std::coroutine_handle<> waiting) {
  schedule(delay, {.kind = Timer::Kind::wait, .waiting = runner.waiting(waiting)});
}

void Dispatcher::schedule(Seconds delay, Timer timer) {
  // A negative delay counts as 0. Otherwise the timer would lie in the past and `runNextTimer`
  // would turn the clock back.
  timers.emplace(clock + std::max(toMoment(delay), Moment{0}), std::move(timer));
}

Schedule Dispatcher::saved() const {
  Schedule saved{.clock = clock,
                 .turn = turnNumber,
                 .turnEnd = phase == Phase::running    ? Schedule::TurnEnd::none
                            : phase == Phase::endAsked ? Schedule::TurnEnd::asked
                                                       : Schedule::TurnEnd::announced,
                 .scriptEndedTurn = scriptEndedTurn,
                 .timersRun = timersDone,
                 .registrations = registry.all(),
                 .nextRegistration = registry.nextNumber(),
                 .removedNames = registry.removedNames(),
                 .requests = requests};
  for (const auto& [moment, timer] : timers) {
    // A suspended coroutine cannot be written down as data, unlike a callback's name or a
    // `UnitAction`.
    if (timer.kind == Timer::Kind::wait) throw std::logic_error{"a game with a callback suspended is saved"};
    Schedule::Timer& kept = saved.timers.emplace_back(Schedule::Timer{.at = moment});
    if (timer.kind == Timer::Kind::action) {
      kept.action = timer.action;
    } else {
      kept.callbackName = timer.callbackName;
      kept.requestedBy = timer.requestedBy;
    }
  }
  return saved;
}

void Dispatcher::restore(Schedule saved) {
  if (suspended() || delivering()) throw std::logic_error{"a game is resumed with a callback suspended"};
  const auto known = [&](int run) { return runs.knows(run) ? run : 0; };
  clock = saved.clock;
  turnNumber = saved.turn;
  phase = saved.turnEnd == Schedule::TurnEnd::none    ? Phase::running
          : saved.turnEnd == Schedule::TurnEnd::asked ? Phase::endAsked
                                                      : Phase::endAnnounced;
  scriptEndedTurn = saved.scriptEndedTurn;
  timersDone = saved.timersRun;
  ended = false;
  registry.restore(std::move(saved.registrations), saved.nextRegistration, std::move(saved.removedNames));
  requests = std::move(saved.requests);
  for (Request& request : requests) request.requestedBy = known(request.requestedBy);
  timers.clear();
  // Counted anew from the saved timers. Were it too low, the turn could end before those actions
  // do.
  actionsUnderWay = 0;
  for (Schedule::Timer& timer : saved.timers) {
    if (timer.action) {
      ++actionsUnderWay;
      timers.emplace(timer.at, Timer{.kind = Timer::Kind::action, .action = *timer.action});
    } else {
      // The saved order is that of the map, so inserting in turn keeps the order among timers of
      // one moment.
      timers.emplace(timer.at, Timer{.kind = Timer::Kind::call,
                                     .callbackName = std::move(timer.callbackName),
                                     .requestedBy = known(timer.requestedBy)});
    }
  }
}

// If the script ends turn 4 and then asks for player 0, the request counts from turn 5. That turn
// is player 1's, so the callback starts in turn 6 and not at once.
void Dispatcher::request(PlayerId player, std::string_view callbackName) {
  // A script that has ended the turn and then asks for this player means that player's next turn.
  requests.push_back({player, std::string{callbackName}, scriptEndedTurn ? turnNumber + 1 : turnNumber, runs.now()});
}

// Drops waiting requests for a callback of that name as well. Timed calls by that name stay.
void Dispatcher::removeNamed(std::string_view triggerName) {
  registry.remove(triggerName);
  std::erase_if(requests, [&](const Request& request) {
    if (request.callbackName != triggerName) return false;
    runs.asks(request.requestedBy, -1);
    return true;
  });
}

void Dispatcher::endTurn(EndedBy who) {
  // Asking again changes nothing once the end is under way, so the end is announced once per turn.
  if (phase == Phase::running) phase = Phase::endAsked;
  if (who == EndedBy::script) scriptEndedTurn = true;
}

void Dispatcher::advanceTurn() {
  // The first pass announces the end, while `turnNumber` is still the old one. The turn changes on
  // a later pass, when the triggers of that event are through and nothing is busy.
  if (phase == Phase::endAsked) {
    phase = Phase::endAnnounced;
    raiseTurn(TriggerKind::TurnEnd);
    return;
  }
  phase = Phase::running;
  scriptEndedTurn = false;
  // Requests of the new player come due with this number, so they start before the triggers for
  // the turn's start, whose event is still a stage.
  ++turnNumber;
  beginTurn();
}

void Dispatcher::beginTurn() {
  beforeTurn(turn());
  raiseTurn(TriggerKind::TurnStart);
}

void Dispatcher::raiseTurn(TriggerKind kind) {
  raise({.kind = kind, .player = turn().playerId, .turn = turnNumber, .event = turn()});
}

void Dispatcher::start(std::string_view callbackName, Event event, int requestedBy) {
  const NamedCallback* callback = script->findCallback(callbackName);
  if (!callback) {
    // Rule B of `ScriptManager`: the game reports it and goes on.
    runs.asks(requestedBy, -1);
    if (missingCallback) missingCallback(callbackName);
    return;
  }
  const int run = runs.begin(callback->name(), requestedBy);
  // Set until the callback ends or first suspends. Afterwards `runNextTimer` sets it again for
  // each resumption, and `finished` ends the run.
  runs.running = run;
  runner.start(*callback, std::move(event), run);
  runs.running = 0;
}

}  // namespace campaign
