/*
 * Plays steps against a headless game. Before each step the script runs until it is idle, or until
 * the time that the step's `after` gives; then the journal's position is marked and the step's
 * deed is done. The mark of the last action is what expectations measure from. If the options ask
 * for it, the game is also saved and resumed before actions without `after`, before timers and at
 * the end, and `afterResume` is called once the resume has settled. Steps given singly to
 * `perform` need a `finish` after the last.
 */
#include "playmap/Playthrough.h"

#include <algorithm>
#include <utility>

#include "headless/Errors.h"
#include "headless/TextFile.h"
#include "playmap/ProjectFiles.h"

namespace campaign {
namespace {

/// Set for as long as it lives.
struct ScopedFlag {
  explicit ScopedFlag(bool& flag) : flag{flag} { flag = true; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;
  // Clears the flag when a deed throws too. It does not restore an earlier value, so two must not
  // be nested on one flag.
  ~ScopedFlag() { flag = false; }

  bool& flag;
};

}  // namespace

Playthrough::Playthrough(const Scenario& scenario, ScriptLoader loader, const TextStore& texts, PlayOptions options)
    : scenario{scenario}, options{options}, game{std::move(loader), texts} {
  game.journal.keepsCalls = options.trace;
  game.journal.keepsStory = options.story;
  game.checksTriggerNames = true;
  game.checksSavedKeys = true;
  board().numberUnits(options.numbering);
  game.battlefield.order = options.order;
  // Another game knows nothing of the ids that a scenario keeps clear for the units that a map makes.
  if (scenario.firstNewId && options.numbering == Numbering::usual) board().numberNewUnitsFrom(*scenario.firstNewId);
  for (const PlacedUnit& unit : scenario.units) board().place(unit);
  // The dispatcher keeps `this`, so the object must stay where it was built.
  if (options.resume) game.dispatcher.beforeTimer = [this] { beforeTimer(); };
}

void Playthrough::run(const Play& play) {
  // Decided before the first step, because an expectation looks back at calls that must already
  // have been kept.
  if (std::ranges::count(play.steps, StepRole::callExpectation, &Step::role) > 0) game.journal.keepsCalls = true;
  playInHand = &play;
  for (const Step& step : play.steps) perform(step);
  finish();
}

void Playthrough::runFrom(const SavedGame& saved, const Play& play, std::size_t firstStep) {
  if (!saved.map.empty() && saved.map != scenario.mapName) {
    throw std::runtime_error{"the save is of " + saved.map + ", not of " + scenario.mapName};
  }
  // Steps count from 1: a play of five accepts 1 to 5, and step 3 is at index 2.
  if (firstStep < 1 || firstStep > play.steps.size()) {
    throw std::runtime_error{words("play '" + play.name + "' has no step", static_cast<int>(firstStep))};
  }
  if (std::ranges::count(play.steps, StepRole::callExpectation, &Step::role) > 0) game.journal.keepsCalls = true;
  playInHand = &play;
  resumeFrom(saved);
  for (std::size_t index = firstStep - 1; index < play.steps.size(); ++index) perform(play.steps[index]);
  finish();
}

void Playthrough::finish() {
  // The last action has to run its course before the final resume.
  letRun();
  resumeIfAsked();
}

void Playthrough::perform(const Step& step) {
  try {
    performOrRefuse(step);
  } catch (const Refused& refusal) {
    throw error(step.line, '\'' + step.text + "' cannot happen: " + refusal.what());
  }
}

// Only a refusal gives false; other failures still throw. Even then the script has run up to the
// step, so the game may have moved on.
bool Playthrough::attempt(const Step& step) {
  try {
    performOrRefuse(step);
    return true;
  } catch (const Refused&) {
    return false;
  }
}

void Playthrough::performOrRefuse(const Step& step) {
  letRun(step.after, !step.savesGame);
  // Earlier steps may have used up the time: with the last action at 10 s and `after` 2 s, the
  // step is too late once the clock is past 12.0005 s.
  if (step.after && game.dispatcher.now() > lastAction.time + *step.after + 0.5ms) {
    throw error(step.line, '\'' + step.text + "' comes too late: the steps before it took longer");
  }
  if (step.savesGame && step.after) letRunUntilSavable();
  const bool isAction = step.role == StepRole::action;
  // Only now, so that the expectations about the last action have seen what it did and nothing else.
  if (isAction && !step.after) {
    // Tells by address whether the step belongs to the play in hand; one from elsewhere has no
    // number to report. The call comes before the automatic resume, so it sees the game as yet
    // untouched by that.
    if (beforeAction && playInHand && &step >= playInHand->steps.data() &&
        &step < playInHand->steps.data() + playInHand->steps.size()) {
      beforeAction(static_cast<std::size_t>(&step - playInHand->steps.data()) + 1);
    }
    resumeIfAsked();
  }
  noteStep(step.text);
  // Taken before the deed, so that whatever the deed itself writes counts as coming after the
  // action.
  const Mark mark{game.dispatcher.now(), game.journal.lines.size(), game.journal.subtitles.size()};
  // A match serves only the very next step; after a step that matched no call, the search starts
  // again at the last action.
  searchFrom = std::exchange(matchedUpTo, std::nullopt).value_or(lastAction.line);
  try {
    // A step that lets the script run in between, such as `skip to round`, is one step for the plain game too.
    const ScopedFlag duringDeed{inDeed};
    step.deed(*this);
  } catch (const Refused&) {
    // Passed on as it is, so that `perform` can report it and `attempt` can turn it into false.
    throw;
  } catch (const ScriptError& failure) {
    throw error(step.line, scenario.mapName + ", " + failure.what());
  } catch (const std::exception& failure) {
    throw error(step.line, '\'' + step.text + "' failed: " + failure.what());
  }
  if (isAction) {
    // Reached only if the deed succeeded: a refused action leaves the old mark standing.
    lastAction = mark;
    lastActionLine = step.line;
  }
}

void Playthrough::resumeFrom(const SavedGame& saved) {
  noteStep("resume from a save");
  try {
    game.resume(saved);
  } catch (const std::exception& failure) {
    throw error(lastActionLine, scenario.mapName + ", " + failure.what());
  }
  letRun();
}

void Playthrough::letRun(std::optional<Seconds> sinceAction, bool timersDueThen) {
  try {
    if (sinceAction) {
      game.dispatcher.runUntil(lastAction.time + *sinceAction, timersDueThen);
    } else {
      game.dispatcher.runUntilIdle();
    }
  } catch (const ScenarioError&) {
    // It has its line already, as when `afterResume` finds a difference while the dispatcher is
    // running.
    throw;
  } catch (const std::exception& failure) {
    throw error(lastActionLine, scenario.mapName + ", " + failure.what());
  }
  // The game ended in the resume triggers.
  if (std::exchange(comparisonDue, false) && afterResume) afterResume();
}

void Playthrough::letRunUntilSavable() {
  try {
    game.dispatcher.runUntilSavable();
  } catch (const std::exception& failure) {
    throw error(lastActionLine, scenario.mapName + ", " + failure.what());
  }
}

void Playthrough::catchUp(long timers) {
  try {
    game.dispatcher.runUntilTimer(timers);
  } catch (const std::exception& failure) {
    throw error(lastActionLine, scenario.mapName + ", " + failure.what());
  }
}

void Playthrough::resumeIfAsked() {
  // There is nothing to resume before the start or once the game is over.
  if (!options.resume || !game.dispatcher.started() || game.dispatcher.over()) return;
  resumeNow();
  letRun();
  if (afterResume) afterResume();
}

// A game may be saved here as long as no callback is suspended: a timed call, an action under way and a waiting
// request go on after the resume.
void Playthrough::beforeTimer() {
  const Dispatcher& dispatcher = game.dispatcher;
  if (inDeed) return;
  // A resume takes two calls: the first resumes, and the next, when the resume's own work is done,
  // compares.
  if (std::exchange(comparisonDue, false)) {
    if (afterResume) afterResume();
  } else if (resumedBeforeTimer != dispatcher.timersRun() && !dispatcher.suspended() && !dispatcher.over()) {
    // Stops a second resume before the same timer: if 4 timers have run, 4 is noted, and no
    // further resume comes here until that count changes.
    resumedBeforeTimer = dispatcher.timersRun();
    resumeNow();
    comparisonDue = true;
  }
}

void Playthrough::resumeNow() {
  noteStep("resume");
  // The play does not know of this resume, and may yet deselect what it has selected.
  const UnitId selected = game.controls.selected;
  try {
    game.resume(options.keysLeftOut, options.callbacksLeftOut);
  } catch (const std::exception& failure) {
    throw error(lastActionLine, scenario.mapName + ", " + failure.what());
  }
  game.controls.selected = selected;
}

UnitId Playthrough::unitNamed(const std::string& name) const {
  const auto found = names.find(name);
  if (found == names.end()) throw std::runtime_error{words("no unit is called", name)};
  return found->second;
}

void Playthrough::noteStep(const std::string& text) {
  if (options.trace) game.journal.lines.push_back({JournalLine::Kind::step, game.dispatcher.now(), text});
}

ScenarioError Playthrough::error(int line, const std::string& problem) const {
  return {scenario.fileName, line, problem};
}

namespace {

constexpr std::string_view namePrefix = "let";

}  // namespace

std::string saveBefore(const Playthrough& playing, const Play& play, std::size_t step) {
  std::string text = writeSaveFile(playing.game.save(playing.scenario.mapName));
  std::string note = "# before step " + std::to_string(step) + " of play '" + play.name + "'\n";
  for (const auto& [name, unit] : playing.names) note += words("#", namePrefix, name, unit) + '\n';
  // The notes go below the first line, which stays first. Each name becomes a line such as `# let
  // scout 12`, which `namesNotedIn` reads back.
  text.insert(text.find('\n') + 1, note);
  return text;
}

std::map<std::string, UnitId> namesNotedIn(std::string_view saveFile) {
  std::map<std::string, UnitId> names;
  for (const std::string_view line : splitLines(saveFile)) {
    const auto parts = splitWords(line);
    // Other lines, the note about the step among them, are skipped. `runFrom` does not fill in
    // `names`, so its caller has to put these there first.
    if (parts.size() != 4 || parts[0] != "#" || parts[1] != namePrefix) continue;
    try {
      names[parts[2]] = UnitId{std::stoi(parts[3])};
    } catch (const std::exception&) {
      throw SaveFileError{"a name noted for unit '" + parts[3] + "'"};
    }
  }
  return names;
}

}  // namespace campaign
