// The tables of all steps. A new step is one entry in one of them, and the function that the entry names.
#pragma once

#include <span>
#include <stdexcept>
#include <string_view>

#include "playmap/Playthrough.h"
#include "playmap/Scenario.h"
#include "playmap/UnitNames.h"
#include "playmap/WordReader.h"

namespace campaign {

struct StepForm {
  std::string_view opening;  ///< The step's first words. The longest opening that fits a line is taken.
  StepRole role;
  Deed (*read)(WordReader& reader);  ///< Reads the words after the opening.
  bool savesGame = false;            ///< See `Step`.
};

std::span<const StepForm> gameSteps();
std::span<const StepForm> actionSteps();
std::span<const StepForm> attackSteps();
std::span<const StepForm> gestureSteps();
std::span<const StepForm> stateExpectations();
std::span<const StepForm> unitExpectations();
std::span<const StepForm> journalExpectations();

/// The form that the next words open, having passed over its opening.
const StepForm& readStepForm(WordReader& reader);

/// `R [player P]`, as the number of that turn.
int readTurn(WordReader& reader);

/// `RESULT...`, the rest of the line, as a strike that has only those filled in.
std::function<Strike(Playthrough&)> readStrikeResults(WordReader& reader);

// An expectation about a name that the map does not have could never fail. These refuse such a name, for a map whose
// source is in the tree.

/// A callback's name, or a string in the map's source.
void requireTriggerName(Playthrough& play, std::string_view name);
/// A string in the map's source, or one followed by `_` and more, as in a key made from a name and an id.
void requireSavedKey(Playthrough& play, std::string_view key);
/// A key that has a text, or a string in the map's source that is shown as it stands.
void requireTextKey(Playthrough& play, std::string_view key);

/// Fails an expectation, saying what is so instead.
template <class... Words>
void expectThat(bool holds, const Words&... instead) {
  if (!holds) throw std::runtime_error{words(instead...)};
}

}  // namespace campaign
