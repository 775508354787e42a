#include "playmap/MadeUnits.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "playmap/Playthrough.h"

namespace campaign {
namespace {

bool isPlaced(const Scenario& scenario, UnitId id) {
  return std::ranges::find(scenario.units, id, &PlacedUnit::id) != scenario.units.end();
}

/// An id that the other numbering gives names the same unit in every run under it, as random play's runs do.
bool isUsualMadeId(const Scenario& scenario, UnitId id) { return !isPlaced(scenario, id) && id < FIRST_OTHER_ID; }

/// A number compared with the script's own that may be the id of a unit made during the game.
struct Suspect {
  MadeUnitNamed stop;
  UnitId id;
};

}  // namespace

bool namesMadeUnit(const Scenario& scenario, const Step& step) {
  return std::ranges::any_of(step.unitsNamed, [&](UnitId id) { return isUsualMadeId(scenario, id); });
}

std::optional<MadeUnitNamed> madeUnitNamed(const Scenario& scenario, const Play& play, const ScriptLoader& loader,
                                           const TextStore& texts) {
  std::optional<MadeUnitNamed> named;
  std::vector<Suspect> suspects;
  for (std::size_t index = 0; index < play.steps.size() && !named; ++index) {
    const Step& step = play.steps[index];
    for (const int number : step.numbersCompared) {
      if (!isUsualMadeId(scenario, UnitId{number})) continue;
      suspects.push_back(
          {{index, step.line, words("it expects", number) + ", the id of a unit that the game makes"}, UnitId{number}});
    }
    const auto unplaced = std::ranges::find_if(step.unitsNamed, [&](UnitId id) { return isUsualMadeId(scenario, id); });
    if (unplaced != step.unitsNamed.end()) {
      named = {index, step.line, words("it names unit", *unplaced) + ", which no unit line places"};
    }
  }
  if (suspects.empty()) return named;
  Playthrough usual{scenario, loader, texts};
  try {
    usual.run(play);
  } catch (const ScenarioError&) {
    // As far as it went: the play fails in every numbering.
  }
  for (const Suspect& suspect : suspects) {
    if (usual.board().ever(suspect.id)) return suspect.stop;
  }
  return named;
}

std::optional<MadeUnitNamed> stopUnder(const PlayOptions& options, const Scenario& scenario, const Play& play,
                                       const ScriptLoader& loader, const TextStore& texts) {
  std::optional<MadeUnitNamed> stop;
  if (options.numbering != Numbering::usual) stop = madeUnitNamed(scenario, play, loader, texts);
  if (options.order == EventOrder::usual) return stop;
  const auto& marked = play.usualOrderFrom;
  if (!marked || (stop && stop->step <= marked->step)) return stop;
  return MadeUnitNamed{marked->step, marked->line, "what follows holds in the usual order only", "--other-order"};
}

Play playedUpTo(const Play& play, const MadeUnitNamed& stop) {
  const auto steps = play.steps.begin();
  return {play.name, {steps, std::next(steps, static_cast<std::ptrdiff_t>(stop.step))}};
}

}  // namespace campaign
