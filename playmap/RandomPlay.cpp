#include "playmap/RandomPlay.h"

#include <algorithm>
#include <vector>

#include "playmap/Differential.h"
#include "playmap/MadeUnits.h"
#include "playmap/Playthrough.h"
#include "playmap/RandomGestures.h"
#include "playmap/RandomSteps.h"

namespace campaign {
namespace {

constexpr int stepsPerRun = 60;
constexpr int attemptsPerStep = 30;

class RandomRun {
 public:
  RandomRun(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts, int seed,
            const PlayOptions& game)
      : scenario{scenario}, loader{loader}, texts{texts}, dice(seed), seed{seed}, game{sameGame(game)} {}

  /// Throws `ScenarioError` when it has found something.
  void run() {
    replay();
    if (dice.roll(0, 2) > 0) followOnePlay();
    perform(parseStep(words("seed", seed)));
    if (!play->game.dispatcher.started()) perform(parseStep("start"));
    const std::size_t opening = steps.size();
    for (int count = 0; count < stepsPerRun; ++count) {
      // Nothing can happen during the intro, when nobody has moved yet.
      if (steps.size() > opening && dice.roll(0, 1) == 0 && interruptScene()) continue;
      play->perform(soundness);
      if (!play->game.dispatcher.over() && improvise("")) continue;
      if (steps.size() == opening) return;
      // Most maps can be won or lost in a step or two, so take the last ones back and try another way.
      steps.resize(steps.size() - std::min<std::size_t>(dice.roll(1, 4), steps.size() - opening));
      replay();
    }
    play->perform(soundness);
  }

  std::vector<Step> steps;
  const Step soundness = parseStep("expect sound");

 private:
  void replay() {
    play.emplace(scenario, loader, texts, game);
    for (const Step& step : steps) play->perform(step);
  }

  /// Chance alone seldom gets past a map's first goals.
  void followOnePlay() {
    const auto& plays = scenario.plays;
    const auto& model = plays[dice.roll(0, 1) == 0 ? 0 : dice.roll(0, static_cast<int>(plays.size()) - 1)].steps;
    std::vector<const Step*> deeds;
    for (const Step& step : model) {
      // A made unit's id in the usual numbering is none in another.
      if (game.numbering != Numbering::usual && namesMadeUnit(scenario, step)) break;
      if (step.role == StepRole::action || step.role == StepRole::preparation) deeds.push_back(&step);
    }
    if (deeds.empty()) return;
    // Short of the last one, which as a rule ends the game; often only just, or a long map's end would go untried.
    const int last = static_cast<int>(deeds.size()) - 1;
    deeds.resize(dice.roll(dice.roll(0, 2) == 0 ? std::max(0, last - 2) : 0, last));
    for (const Step* step : deeds) perform(*step);
  }

  bool interruptScene() {
    const Seconds delay = 0.5s * dice.roll(0, dice.roll(0, 1) == 0 ? 4 : 30);
    play->letRun(delay);
    const Dispatcher& dispatcher = play->game.dispatcher;
    return dispatcher.busy() && !dispatcher.over() && improvise("after " + word(delay) + "s ");
  }

  /// False if nothing that comes to mind can happen.
  bool improvise(const std::string& timing) {
    for (int attempt = 0; attempt < attemptsPerStep; ++attempt) {
      const bool byHand = scenario.guided && dice.roll(0, 2) > 0;
      const std::string idea = byHand ? randomGesture(*play, dice) : RandomSteps{play->game, dice}.next();
      if (idea.empty()) continue;
      // Such a resume would wait for the callback, and the game might end meanwhile: a step that cannot happen
      // must leave the game as it was.
      if (!timing.empty() && idea == "resume" && play->game.dispatcher.suspended()) continue;
      steps.push_back(parseStep(timing + idea));
      if (play->attempt(steps.back())) return true;
      steps.pop_back();
    }
    return false;
  }

  void perform(const Step& step) {
    steps.push_back(step);
    play->perform(step);
  }

  const Scenario& scenario;
  const ScriptLoader& loader;
  const TextStore& texts;
  std::optional<Playthrough> play;
  Dice dice;
  int seed;
  PlayOptions game;
};

/// The outcome and the state of each mission.
std::string endOf(const HeadlessEngine& game) {
  std::string end{outcomeName(game.outcome())};
  for (const auto& [id, mission] : game.world.missions) end += words(";", id, mission.status, mission.progress);
  return end;
}

/// Drops every step but the last without which the same problem comes up.
void shorten(Play& failing, const auto& failsAlike) {
  for (bool shortened = true; shortened;) {
    shortened = false;
    // Two at a time as well, since turns end in pairs.
    for (const int length : {1, 2}) {
      for (auto first = std::ssize(failing.steps) - 1 - length; first >= 0; --first) {
        if (first + length >= std::ssize(failing.steps)) continue;
        Play shorter = failing;
        shorter.steps.erase(shorter.steps.begin() + first, shorter.steps.begin() + first + length);
        if (!failsAlike(shorter)) continue;
        failing = std::move(shorter);
        shortened = true;
      }
    }
  }
}

}  // namespace

std::optional<std::string> playAtRandom(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts,
                                        int seed, RandomOptions options) {
  const PlayOptions game{.numbering = options.numbering, .order = options.order};
  if (scenario.guided && seed % 2 == 1) return followGuidanceAtRandom(scenario, loader, texts, seed, game);
  RandomRun run{scenario, loader, texts, seed, game};
  std::string problem;
  bool resumed = false;
  try {
    run.run();
  } catch (const ScenarioError& failure) {
    problem = failure.problem;
  }
  const bool older = !options.keysLeftOut.empty() || !options.callbacksLeftOut.empty();
  Play failing{words("random seed", seed), std::move(run.steps)};
  // A save without the ending's own keys forgets an ending decided before it, which no older version's save held.
  if (!older) failing.steps.push_back(run.soundness);
  const auto problemOf = [&](const Play& play) -> std::optional<std::string> {
    try {
      if (resumed && older) {
        PlayOptions fromOlderSaves = game;
        fromOlderSaves.resume = true;
        fromOlderSaves.keysLeftOut = options.keysLeftOut;
        fromOlderSaves.callbacksLeftOut = options.callbacksLeftOut;
        Playthrough plainly{scenario, loader, texts, game};
        Playthrough resumedly{scenario, loader, texts, fromOlderSaves};
        plainly.run(play);
        resumedly.run(play);
        const std::string plainEnd = endOf(plainly.game);
        const std::string resumedEnd = endOf(resumedly.game);
        if (plainEnd != resumedEnd) {
          return "resumed from older saves, it ends otherwise: plainly '" + plainEnd + "', resumed '" + resumedEnd +
                 "'";
        }
      } else if (resumed) {
        Differential{scenario, loader, texts, game}.run(play);
      } else {
        Playthrough{scenario, loader, texts, game}.run(play);
      }
      return std::nullopt;
    } catch (const ScenarioError& failure) {
      return failure.problem;
    }
  };
  if (problem.empty()) {
    if (!options.resume) return std::nullopt;
    // The same run once more, with a resume before each step that finds the script idle.
    resumed = true;
    const auto found = problemOf(failing);
    if (!found) return std::nullopt;
    problem = *found;
  }

  if (options.shorten) shorten(failing, [&](const Play& play) { return problemOf(play) == problem; });
  std::string report = words("#", scenario.mapName, "seed", seed) + (resumed ? " with --resume: " : ": ") + problem +
                       "\nplay " + failing.name + '\n';
  for (const Step& step : failing.steps) report += "  " + step.text + '\n';
  return report;
}

}  // namespace campaign
