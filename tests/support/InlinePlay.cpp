/*
 * Turns a short text into a scenario, plays it at construction and reads the results back from the
 * game's journal. A scenario error during the run is kept as text, so the journal up to that point
 * can still be read. Only the play function turns that error into a test failure.
 */
#include "tests/support/InlinePlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "headless/TextFile.h"
#include "playmap/ProjectFiles.h"

namespace campaign {

Scenario inlineScenario(std::string_view text) {
  std::string lines{text};
  std::ranges::replace(lines, ';', '\n');
  std::string setUp = "map Inline\n";
  std::string steps = "play inline\n";
  for (std::string_view line : splitLines(lines)) {
    // Trimming comes first because the prefix tests need the word at the very start, and raw
    // strings are indented. A unit line written after a step still lands in the set-up.
    line = trimmed(line);
    (line.starts_with("unit ") || line.starts_with("may ") ? setUp : steps).append(line).append("\n");
  }
  return parseScenario(setUp + steps, "inline");
}

InlinePlay::InlinePlay(ScriptLoader loader, std::string_view text, PlayOptions options, const TextStore* texts)
    : scenario{std::make_unique<Scenario>(inlineScenario(text))} {
  // These two override whatever the caller passed.
  options.trace = options.callAnything = true;
  playthrough = std::make_unique<Playthrough>(*scenario, std::move(loader), texts ? *texts : projectTexts(), options);
  try {
    playthrough->run(scenario->plays.front());
  } catch (const ScenarioError& failure) {
    error = failure.problem;
  }
}

Lines InlinePlay::trace() const { return game().journal.trace(); }

Lines InlinePlay::calls() const {
  const Playthrough::Mark& since = playthrough->lastAction;
  Lines calls;
  // With the last action begun at 5, a call at 7 is listed as "2 ...".
  for (const JournalLine& line : std::span{game().journal.lines}.subspan(since.line)) {
    if (line.kind == JournalLine::Kind::call) calls.push_back(words(line.time - since.time, line.text));
  }
  return calls;
}

Lines InlinePlay::untimedCalls() const {
  Lines untimed = calls();
  // "2 print hello" becomes "print hello". Without a space, find gives npos, adding 1 wraps to 0,
  // and nothing is erased.
  for (std::string& call : untimed) call.erase(0, call.find(' ') + 1);
  return untimed;
}

Lines InlinePlay::printed() const {
  constexpr std::string_view operation = "print ";
  Lines printed;
  for (const JournalLine& line : game().journal.lines) {
    if (line.text.starts_with(operation)) printed.push_back(line.text.substr(operation.size()));
  }
  return printed;
}

InlinePlay play(ScriptLoader loader, std::string_view text, PlayOptions options) {
  InlinePlay result{std::move(loader), text, options};
  if (result.error.empty()) return result;
  constexpr std::size_t linesShown = 60;
  const Lines trace = result.trace();
  std::string lastLines;
  // The min keeps last() within a trace shorter than the limit.
  for (const std::string& line : std::span{trace}.last(std::min(trace.size(), linesShown))) lastLines += '\n' + line;
  ADD_FAILURE() << result.error << lastLines;
  return result;
}

}  // namespace campaign
