/*
 * Turns one line of a scenario into a `Step`. `parseStep` takes an optional delay, lets
 * `readStepForm` pick the table entry, and has that entry's `read` function turn the remaining
 * words into a deed. One `WordReader` is handed along, carrying both the position in the line and
 * the units named so far.
 */
#include "playmap/StepForms.h"

#include <utility>

#include "headless/TextFile.h"

namespace campaign {

const StepForm& readStepForm(WordReader& reader) {
  const StepForm* best = nullptr;
  for (const auto table : {gameSteps(), actionSteps(), attackSteps(), gestureSteps(), stateExpectations(),
                           unitExpectations(), journalExpectations()}) {
    for (const StepForm& form : table) {
      // The strict comparison lets the earlier table win between openings of equal length.
      if (reader.at(form.opening) && (!best || form.opening.size() > best->opening.size())) best = &form;
    }
  }
  if (!best) reader.fail("a step");
  reader.require(best->opening);
  return *best;
}

int readTurn(WordReader& reader) {
  constexpr int highestRound = 1000;
  const int round = reader.integer(0, highestRound);
  // Two turns make a round: `3 player 1` gives 7, while `3` alone means player 0 and gives 6.
  return 2 * round + (reader.take("player") ? reader.integer(0, 1) : 0);
}

Step parseStep(std::string_view text) {
  WordReader reader{text};
  Step step{.text = std::string{trimmed(text)}};
  if (reader.take("after")) step.after = reader.seconds();
  const StepForm& form = readStepForm(reader);
  step.role = form.role;
  step.savesGame = form.savesGame;
  step.deed = form.read(reader);
  reader.requireEnd();
  // This has to follow `form.read`, which fills the list.
  step.unitsNamed = std::move(reader.unitsNamed);
  if (step.role == StepRole::callExpectation || form.opening == "expect value") {
    // A second reader starts over at the first word, because `reader` has reached the end by now.
    for (WordReader line{text}; !line.atEnd(); line.word("")) {
      if (const auto number = toInteger(line.peek())) step.numbersCompared.push_back(*number);
    }
  }
  return step;
}

}  // namespace campaign
