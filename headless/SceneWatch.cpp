#include "headless/SceneWatch.h"

#include <algorithm>
#include <utility>

#include "headless/Words.h"

namespace campaign {
namespace {

std::string at(Seconds time) { return "at " + word(time) + "s"; }

std::string describe(std::string_view operation, int run, const Runs& runs) {
  return words(operation, "of", runs[run].root);
}

}  // namespace

void SceneWatch::staged(CallName operation, Seconds time, const Runs& runs) {
  const int run = runs.now();
  const Settling settles = std::exchange(settling, Settling::none);
  const bool settled = settles == Settling::failure || (victory == true && settles != Settling::none);
  if (ending && !endingRun && !settled) storyInEnding.push_back({time, run, operation.name()});
  if (operation.reach() != CallName::Reach::scene || !scene || sceneFault) return;
  // The ending comes instead of the rest of a scene that plays when it begins.
  if (ending && belongsToEnding(run, runs) && !belongsToEnding(scene->run, runs)) {
    scene->run = run;
    return;
  }
  // A scene handed on goes on in the runs that its run asked for. One that nobody goes on with is taken over.
  if (runs.descendsFrom(run, scene->run)) return;
  if (!runs.goesOn(scene->run)) {
    scene->run = run;
    return;
  }
  sceneFault = words("two scenes at once:", at(time), describe(operation.name(), run, runs), "inside the scene that",
                     describe(scene->operation, scene->run, runs), "began", at(scene->time));
}

void SceneWatch::switched(bool inputBlocked, bool inCutscene, Seconds time, const Runs& runs) {
  if (!inputBlocked && !inCutscene) {
    scene.reset();
  } else if (!scene) {
    // Whoever switched it on holds it, even if that was a fault.
    scene = Call{time, runs.now(), inputBlocked ? "blockUI" : "startCutscene"};
  }
}

void SceneWatch::endingBegins(std::string_view how, std::optional<bool> told, Seconds time, const Runs& runs) {
  if (ending) return;
  ending = Call{time, runs.now(), how};
  victory = told;
}

void SceneWatch::gameEnds(const Runs& runs) {
  if (!ending) ending = Call{{}, runs.now(), "endGame"};
  endingRun = runs.now();
}

void SceneWatch::resumed() { scene.reset(); }

bool SceneWatch::belongsToEnding(int run, const Runs& runs) const {
  // Until `endGame`, the run that began the ending and those it asks for, or the runs that asked for it.
  if (endingRun) return runs.descendsFrom(*endingRun, run);
  return runs.descendsFrom(run, ending->run) || runs.descendsFrom(ending->run, run);
}

void SceneWatch::once(Once first, bool byOneRunToo) {
  const auto earlier = std::ranges::find_if(seen, [&](const Once& each) {
    return each.what == first.what && each.detail == first.detail && (byOneRunToo || each.run != first.run);
  });
  if (earlier == seen.end()) {
    seen.push_back(std::move(first));
  } else {
    repeats.emplace_back(*earlier, std::move(first));
  }
}

void SceneWatch::shown(std::string_view text, bool withParameters, Seconds time, const Runs& runs) {
  // A popup that counts shows its text with a new number each time. The shared texts (warnings, praise, the endings,
  // the tutorials' turn end) are there to be shown again.
  const bool mapsOwn =
      text.starts_with("T_CAMP_") || (text.starts_with("T_TUTORIAL") && !text.starts_with("T_TUTORIAL_"));
  if (withParameters || !mapsOwn) return;
  once({std::string{text}, "shown", time, runs.now(), runs[runs.now()].root}, true);
}

void SceneWatch::spawned(std::string_view group, int round, Seconds time, const Runs& runs) {
  // What one run spawns several times is one group, such as the rows of one wave.
  const std::string what{group.substr(0, group.find(' '))};
  once({what, words("spawned", group, "in round", round), time, runs.now(), runs[runs.now()].root}, false);
}

void SceneWatch::statusAgain(int mission, std::string_view status, Seconds time, const Runs& runs) {
  repeats.push_back({{word(mission), words("set", status), time, 0, "before"},
                     {word(mission), words("set", status, "again"), time, runs.now(), runs[runs.now()].root}});
}

std::optional<std::string> SceneWatch::repeated(const std::vector<std::string>& allowed) const {
  for (const auto& repeat : repeats) {
    const auto& first = repeat.first;
    const auto& again = repeat.second;
    if (std::ranges::count(allowed, first.what) > 0) continue;
    // "TEMPLATE at X Y": a group spawned again on that tile.
    const auto onItsTile = [&](const std::string& each) {
      return each.starts_with(first.what + " at ") &&
             again.detail.find(each.substr(first.what.size()) + " into ") != std::string::npos;
    };
    if (std::ranges::any_of(allowed, onItsTile)) continue;
    return words("happened twice:", first.what, again.detail, at(again.time), "by", again.root, "after", at(first.time),
                 "by", first.root);
  }
  return std::nullopt;
}

void SceneWatch::beforeStart(int mission, std::string_view what, Seconds time, const Runs& runs) {
  unstarted.push_back({word(mission), std::string{what}, time, runs.now(), runs[runs.now()].root});
}

std::optional<std::string> SceneWatch::early(const std::vector<MissionId>& allowed) const {
  for (const Once& each : unstarted) {
    if (std::ranges::any_of(allowed, [&](MissionId mission) { return word(mission) == each.what; })) continue;
    return words("mission", each.what, "not started yet:", each.detail, at(each.time), "by", each.root);
  }
  return std::nullopt;
}

std::optional<std::string> SceneWatch::fault(const Runs& runs) const {
  if (sceneFault) return sceneFault;
  if (!ending) return std::nullopt;
  for (const Call& call : storyInEnding) {
    if (belongsToEnding(call.run, runs)) continue;
    const int endedBy = endingRun.value_or(ending->run);
    return words("the story goes on inside the ending:", at(call.time), describe(call.operation, call.run, runs),
                 "after", ending->operation, "of", runs[ending->run].root, at(ending->time), "in the ending of",
                 runs[endedBy].root);
  }
  return std::nullopt;
}

}  // namespace campaign
