// Expectations about the calls and subtitles since the last action began.
#include <algorithm>

#include "headless/TextFile.h"
#include "playmap/StepForms.h"

namespace campaign {
namespace {

using Pattern = std::vector<std::string>;

Pattern readPattern(WordReader& reader) {
  // An empty pattern is refused here because `findCalls` and `listSimilar` look at its first word
  // unchecked.
  if (reader.atEnd()) reader.fail("an operation");
  return reader.rest();
}

/// The numbers of the journal's lines, from that one on, that are calls and fit the pattern.
std::vector<std::size_t> findCalls(Playthrough& play, Pattern pattern, std::size_t from) {
  for (std::string& wanted : pattern) {
    // `$name` becomes the id that `let` gave the name in this game; the pattern is a copy, so the
    // step keeps the name for its next performance.
    if (wanted.starts_with('$')) wanted = word(play.unitNamed(wanted.substr(1)));
  }
  const auto fits = [](const std::string& wanted, const std::string& given) {
    return wanted == "*" || wanted == given;
  };
  const auto& lines = play.game.journal.lines;
  std::vector<std::size_t> found;
  for (std::size_t index = from; index < lines.size(); ++index) {
    if (lines[index].kind != JournalLine::Kind::call) continue;
    // A cheap test that spares splitting most lines into words; the comparison of whole words
    // below still decides.
    if (pattern.front() != "*" && !lines[index].text.starts_with(pattern.front())) continue;
    // The pattern fits once all its words are used up, so it may be shorter than the call: `op 3`
    // fits the call `op 3 7`, but `op 3 7` does not fit `op 3`. A `*` stands for exactly one word.
    if (std::ranges::mismatch(pattern, splitWords(lines[index].text), fits).in1 == pattern.end())
      found.push_back(index);
  }
  return found;
}

Seconds sinceAction(Playthrough& play, std::size_t line) {
  return play.game.journal.lines[line].time - play.lastAction.time;
}

/// The calls of the pattern's operation, to show what came instead.
std::string listSimilar(Playthrough& play, const Pattern& pattern) {
  constexpr std::size_t mostListed = 8;
  // Searches from the last action and not from `searchFrom`, so that calls which fit but came
  // before the last one matched are listed too, and marked as too early.
  auto similar = findCalls(play, pattern, play.lastAction.line);
  if (similar.empty()) similar = findCalls(play, {pattern.front()}, play.lastAction.line);
  if (similar.empty()) return words("there was no", pattern.front());
  std::string list = "there was";
  for (std::size_t index = 0; index < std::min(similar.size(), mostListed); ++index) {
    const std::size_t line = similar[index];
    list += words(index == 0 ? ": at" : "; at", sinceAction(play, line), play.game.journal.lines[line].text);
    if (line < play.searchFrom) list += " (too early in the order)";
  }
  return similar.size() > mostListed ? list + "; ..." : list;
}

Deed call(WordReader& reader) {
  std::optional<Seconds> time;
  if (reader.take("at")) time = reader.seconds();
  return [time, pattern = readPattern(reader)](Playthrough& play) {
    for (const std::size_t line : findCalls(play, pattern, play.searchFrom)) {
      // The time counts from the last action, with half a millisecond of tolerance: for 1.2 s, a
      // call at 1.2004 s fits and one at 1.2006 s is passed over for a later one.
      if (time && std::chrono::abs(sinceAction(play, line) - *time) > 0.5ms) continue;
      // The next step searches from the line after this one, so call expectations in a row must be
      // met in order, and one call cannot meet two of them.
      play.matchedUpTo = line + 1;
      return;
    }
    expectThat(false, listSimilar(play, pattern));
  };
}

Deed exactlySoManyCalls(int count, Pattern pattern) {
  return [=](Playthrough& play) {
    // Counts from the last action, whatever earlier expectations have matched.
    if (std::ssize(findCalls(play, pattern, play.lastAction.line)) == count) return;
    // Order plays no part in a count, so no call listed in the message may be marked as too early.
    play.searchFrom = play.lastAction.line;
    expectThat(false, listSimilar(play, pattern));
  };
}

Deed noCall(WordReader& reader) { return exactlySoManyCalls(0, readPattern(reader)); }

Deed countedCalls(WordReader& reader) {
  // This form is the bare word `expect`, so anything but a number here is an expectation that does
  // not exist.
  if (!reader.atNumber()) reader.fail("an expectation");
  const int count = reader.count();
  if (!reader.take("call")) reader.require("calls");
  return exactlySoManyCalls(count, readPattern(reader));
}

// A view into the journal's own list, to be used before another subtitle is added.
std::span<const ShownSubtitle> recentSubtitles(Playthrough& play) {
  return std::span{play.game.journal.subtitles}.subspan(play.lastAction.subtitle);
}

void expectOfSubtitles(Playthrough& play, bool holds) {
  if (holds) return;
  std::string shown;
  for (const auto& [key, parameters] : recentSubtitles(play)) {
    appendWords(shown, key);
    for (const auto& [name, value] : parameters) appendWords(shown, name + '=' + word(value));
  }
  expectThat(false, "shown:", shown.empty() ? "none" : shown);
}

Deed subtitles(WordReader& reader) {
  return [keys = reader.rest()](Playthrough& play) {
    for (const std::string& key : keys) requireTextKey(play, key);
    // The whole list must agree in order and length: keys A B fail if A B C were shown. Without
    // keys, nothing may have been shown.
    expectOfSubtitles(play, std::ranges::equal(keys, recentSubtitles(play), {}, {}, &ShownSubtitle::key));
  };
}

Deed subtitle(WordReader& reader) {
  // A plain string in place of a key may have several words.
  std::string key = reader.word("a text key");
  while (!reader.atEnd() && reader.peek().find('=') == std::string_view::npos) appendWords(key, reader.word(""));
  PopupParameters parameters;
  // What remains must be settings: `gold=50` stores 50 under `gold`, and a name given twice keeps
  // its last number.
  while (!reader.atEnd()) {
    const std::string_view setting = reader.peek();
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos) reader.fail("NAME=NUMBER");
    parameters[std::string{setting.substr(0, equals)}] =
        reader.found(toInteger(setting.substr(equals + 1)), "NAME=NUMBER");
  }
  // The parameters stated need only be among those shown: `gold=50` fits a subtitle with `count=2`
  // and `gold=50`. `includes` relies on both sides being sorted alike.
  return [=](Playthrough& play) {
    expectOfSubtitles(play, std::ranges::any_of(recentSubtitles(play), [&](const ShownSubtitle& shown) {
                        return shown.key == key && std::ranges::includes(shown.parameters, parameters);
                      }));
  };
}

Deed noSubtitle(WordReader& reader) {
  // All the words form one key, since a plain string may have several. With none, no subtitle at
  // all may have been shown.
  return [key = words(reader.rest())](Playthrough& play) {
    if (!key.empty()) requireTextKey(play, key);
    const auto shown = recentSubtitles(play);
    expectOfSubtitles(play, key.empty() ? shown.empty() : std::ranges::count(shown, key, &ShownSubtitle::key) == 0);
  };
}

// The role `callExpectation` is what makes `Playthrough::run` keep calls in the journal; under
// another role, a form that looks for calls could find none.
constexpr StepForm forms[]{
    {"expect call", StepRole::callExpectation, call},     {"expect no call", StepRole::callExpectation, noCall},
    {"expect", StepRole::callExpectation, countedCalls},  {"expect subtitles", StepRole::expectation, subtitles},
    {"expect subtitle", StepRole::expectation, subtitle}, {"expect no subtitle", StepRole::expectation, noSubtitle},
};

}  // namespace

std::span<const StepForm> journalExpectations() { return forms; }

}  // namespace campaign
