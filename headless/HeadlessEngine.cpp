// Starting and resuming; time, turns and triggers; saved values and chance.
#include "headless/HeadlessEngine.h"

#include <stdexcept>
#include <utility>

#include "headless/Errors.h"

namespace campaign {

std::string_view outcomeName(Outcome outcome) {
  constexpr std::string_view names[]{"unfinished", "victory", "defeat", "ended"};
  // The names are indexed by the enum's value, so they must keep the order of `Outcome`: `victory`
  // is 1 and takes the second name. A new outcome needs its name at the same place.
  return names[number(outcome)];
}

// The functions handed to the dispatcher hold `this`, so the engine must stay at its address for
// as long as the dispatcher may call them.
HeadlessEngine::HeadlessEngine(ScriptLoader loader, const TextStore& texts)
    : dispatcher{[this](Turn turn) { beginTurn(turn); }}, loader{std::move(loader)}, texts{texts} {
  dispatcher.performAction = [this](const UnitAction& action) { finishAction(action); };
  dispatcher.missingCallback = [this](std::string_view name) {
    journal.missingCallbacks.emplace_back(name);
    tell("-- No callback", name, "in the script: skipped");
  };
}

void HeadlessEngine::start() {
  if (dispatcher.started()) throw Refused{"the game has started already"};
  dispatcher.startGame(loadScript());
}

void HeadlessEngine::resume(std::span<const std::string> keysLeftOut, std::span<const std::string> callbacksLeftOut) {
  if (!dispatcher.started()) throw Refused{"the game has not started"};
  // This must come before the keys are erased, because they are erased from the live world and a
  // refusal has to leave it whole.
  refuseUnlessSavable();
  // The game that was is thrown away, and the save lacks these keys.
  for (const std::string& left : keysLeftOut) {
    // Leaving out `gold` drops `gold` and `gold_2` but keeps `golden`, as the rest of a longer key
    // must begin with `_`.
    std::erase_if(world.values, [&](const auto& entry) {
      const std::string_view key = entry.first;
      return key == left || (key.starts_with(left) && key.substr(left.size()).starts_with('_'));
    });
  }
  for (const std::string& callback : callbacksLeftOut) dispatcher.registry.leaveOut(callback);
  resume(readSaveFile(writeSaveFile({}, world, dispatcher.saved(), afterCutscene)));
}

void HeadlessEngine::refuseUnlessSavable() const {
  if (dispatcher.over()) throw Refused{"the game is over"};
  if (dispatcher.suspended()) {
    throw Refused{words("a game cannot be saved while a callback is suspended:", dispatcher.suspendedCallbacks())};
  }
  if (dispatcher.delivering()) throw Refused{"a game cannot be saved while an event is being delivered"};
}

SavedGame HeadlessEngine::save(std::string_view map) const {
  refuseUnlessSavable();
  return {std::string{map}, world, dispatcher.saved(), afterCutscene};
}

void HeadlessEngine::resume(SavedGame saved) {
  // Unlike saving, this is allowed when the game is over, since the saved game replaces the
  // finished one.
  if (dispatcher.suspended() || dispatcher.delivering()) throw Refused{"a callback is suspended"};
  // The numbering is matched against the board still in play, so this has to happen before the
  // world is overwritten.
  saved.world.board.numberLike(world.board);
  world = std::move(saved.world);
  world.board.forgetSwitches();
  dispatcher.restore(std::move(saved.schedule));
  afterCutscene.clear();
  for (auto& [name, requestedBy] : saved.afterCutscene) {
    // A run that the restored dispatcher doesn't know is replaced by 0, so the callback itself is
    // kept even when the run that asked for it is gone.
    afterCutscene.emplace_back(std::move(name), dispatcher.runs.knows(requestedBy) ? requestedBy : 0);
  }
  // What a save forgets is thrown away.
  sinceResume.held.clear();
  for (const auto& [key, value] : world.values) sinceResume.held.insert(key);
  sinceResume.read.clear();
  leaveCutscene();
  controls = {};
  popupParameters.clear();
  scenes.resumed();
  tell("-- Saved and resumed");
  // The script is loaded last because its loader is given this engine, which by now holds the
  // saved world and fresh controls.
  dispatcher.resumeGame(loadScript());
}

Outcome HeadlessEngine::outcome() const {
  // When the game is over, the last ending in the journal decides: true is a victory, false a
  // defeat. Without any ending it is merely `ended`.
  if (!dispatcher.over()) return Outcome::unfinished;
  if (journal.endings.empty()) return Outcome::ended;
  return journal.endings.back() ? Outcome::victory : Outcome::defeat;
}

std::unique_ptr<MapScript> HeadlessEngine::loadScript() {
  // Any standard exception from the loader reaches the caller as a `ScriptError` that keeps the
  // original message.
  try {
    return loader(*this);
  } catch (const std::exception& failure) {
    throw ScriptError{std::string{"while loading: "} + failure.what()};
  }
}

void HeadlessEngine::beginTurn(Turn turn) {
  // Turn 0 refills nothing. The selection and the gesture are dropped on every turn, while the
  // other controls carry over.
  if (turn.turn > 0) world.board.refill(turn.playerId);
  controls.selected = NO_UNIT;
  controls.gesture = {};
  tell("-- Round", turn.round, "/ player", turn.playerId);
}

void HeadlessEngine::note(JournalLine::Kind kind, std::string text) {
  journal.lines.push_back({kind, dispatcher.now(), std::move(text)});
}

// ---- Time and turns

void HeadlessEngine::resumeAfter(Seconds delay, std::coroutine_handle<> waiting) {
  // Once the game is over the coroutine is not scheduled, so it stays suspended at its wait.
  if (accept("wait", delay)) dispatcher.resumeAfter(delay, waiting);
}

Task HeadlessEngine::pause(Seconds duration, Block shouldBlock) {
  struct Pause : std::suspend_always {
    Dispatcher* dispatcher;
    Seconds duration;

    // This goes to the dispatcher directly. The engine's own `resumeAfter` would trace a `wait`
    // that the script never asked for.
    void await_suspend(std::coroutine_handle<> waiting) const { dispatcher->resumeAfter(duration, waiting); }
  };
  const Pause untilOver{{}, &dispatcher, duration};
  // With any other `Block` value the task finishes without letting time pass. A blocking pause
  // suspends even for a duration of 0.
  if (shouldBlock == Block::yes) co_await untilOver;
}

void HeadlessEngine::sleep(Seconds delay, PlainCallback callback) {
  // The dispatcher is given the callback's name, not a function.
  if (accept("sleep", delay, callback.name())) dispatcher.callAfter(delay, callback.name());
}

void HeadlessEngine::runForPlayer(PlayerId player, PlainCallback callback) {
  if (accept("runForPlayer", player, callback.name())) dispatcher.request(player, callback.name());
}

int HeadlessEngine::getCurrentRound() {
  // The result of `accept` is ignored: a query has to return something, so it still answers after
  // the game is over, only untraced.
  accept("getCurrentRound");
  return dispatcher.turn().round;
}

int HeadlessEngine::getCurrentTurn() {
  accept("getCurrentTurn");
  return dispatcher.turn().turn;
}

void HeadlessEngine::endTurn() {
  if (accept("endTurn")) dispatcher.endTurn(Dispatcher::EndedBy::script);
}

void HeadlessEngine::endGame() {
  if (!accept("endGame")) return;
  scenes.gameEnds(dispatcher.runs);
  tellExperience();
  dispatcher.endGame();
}

// ---- Triggers

void HeadlessEngine::addTrigger(Trigger&& trigger) {
  // The description is built only when the journal keeps calls; otherwise the operation is
  // accepted under an empty name.
  const std::string described = journal.keepsCalls ? describeRegistration(trigger) : std::string{};
  if (accept(CallName::unstaged(described))) dispatcher.registry.add(std::move(trigger));
}

// A name that no callback has and no registration has had can only be a slip, which would remove nothing.
void HeadlessEngine::removeTriggersNamed(std::string_view triggerName) {
  if (!accept("removeTrigger", triggerName)) return;
  // With the check switched off every name passes, and the empty name always does. Past
  // registrations count as well, so removing the same trigger twice is no error.
  const bool known = !checksTriggerNames || triggerName.empty() ||
                     dispatcher.declares(NameKind::trigger, triggerName) || dispatcher.hasCallback(triggerName) ||
                     dispatcher.registry.hasHadName(triggerName);
  if (!known) {
    throw std::invalid_argument{words("no callback or registration is named", triggerName)};
  }
  dispatcher.removeNamed(triggerName);
}

// ---- Saved values

void HeadlessEngine::checkSavedKey(std::string_view key) const {
  if (checksSavedKeys && !dispatcher.declares(NameKind::savedKey, key)) {
    throw std::invalid_argument{words("the script declares no saved key", key)};
  }
}

void HeadlessEngine::storeValue(std::string_view key, double value) {
  if (!accept("storeValue", key, value)) return;
  // The check follows the trace, so a refused key still shows up there, and precedes the write, so
  // it is never stored.
  checkSavedKey(key);
  world.values[std::string{key}] = value;
  // The library keeps an ending that it has decided under this key.
  if (key == "decidedEnding") {
    scenes.endingBegins("storeValue decidedEnding", value == 0, dispatcher.now(), dispatcher.runs);
  }
}

double HeadlessEngine::getValue(std::string_view key) {
  accept("getValue", key);
  checkSavedKey(key);
  // Reads are recorded only if the last resume brought saved keys with it; before any resume the
  // set stays empty.
  if (!sinceResume.held.empty() && !sinceResume.read.contains(key)) sinceResume.read.emplace(key);
  const auto found = world.values.find(key);
  // A missing key reads as -1, which a script cannot tell from a stored -1.
  return found == world.values.end() ? -1 : found->second;
}

void HeadlessEngine::deleteValue(std::string_view key) {
  if (!accept("deleteValue", key)) return;
  checkSavedKey(key);
  world.values.erase(std::string{key});
}

// ---- Chance and the console

int HeadlessEngine::random(int lowest, int highest) {
  accept("random", lowest, highest);
  if (lowest > highest) throw std::invalid_argument{words("no number lies from", lowest, "to", highest)};
  // Rolls set by the scenario are used up first, and the world's dice are not touched until none
  // are left.
  if (circumstances.rolls.empty()) return world.dice.roll(lowest, highest);
  const int roll = circumstances.rolls.front();
  // The roll is taken off the queue before its range is checked. With rolls 7 and 2, `random(1,
  // 6)` throws on the 7, and the next such call returns 2.
  circumstances.rolls.pop_front();
  if (roll < lowest || roll > highest) {
    throw std::out_of_range{words("the roll", roll, "does not lie from", lowest, "to", highest)};
  }
  return roll;
}

void HeadlessEngine::print(std::string_view line) { accept("print", line); }

}  // namespace campaign
