/*
 * Splits a line into words once and then moves a position over them. Looking ahead with `peek`,
 * `at` and `atNumber` leaves the position alone; the typed readers convert the next word and step
 * past it if it fits. A word that does not fit is still the current one when `fail` runs, which is
 * how the message can quote it. Conversions reject by giving no value or -1, and the reader that
 * called them turns this into an error.
 */
#include "playmap/WordReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "headless/TextFile.h"

namespace campaign {
namespace {

// Far beyond any real scenario; they keep a damaged one from overflowing or running for ever.
constexpr std::size_t mostWords = 500;
// Both limits are inclusive: a coordinate may be 999, and a range may hold 100 units.
constexpr int highestCoordinate = 999;
constexpr int longestRange = 100;
constexpr double longestTime = 86'400;

template <class Number>
std::optional<Number> toNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be a number, so `12a` is refused, as is a value too large for the type.
  // The last test is for `inf` and `nan`, which `from_chars` accepts for a double.
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// What comes before and after the first separator; nothing after it if there is none.
std::pair<std::string_view, std::optional<std::string_view>> splitAt(std::string_view word, char separator) {
  const auto at = word.find(separator);
  if (at == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, at), word.substr(at + 1)};
}

}  // namespace

std::optional<int> toInteger(std::string_view word) { return toNumber<int>(word); }

std::optional<Tile> toTile(std::string_view word) {
  const auto [column, row] = splitAt(word, ',');
  // A missing or malformed part becomes -1 and fails the range test below. `3,4,5` is refused too,
  // since its second part is `4,5`.
  const Tile tile{toInteger(column).value_or(-1), toInteger(row.value_or("")).value_or(-1)};
  if (std::min(tile.x, tile.y) < 0 || std::max(tile.x, tile.y) > highestCoordinate) return std::nullopt;
  return tile;
}

WordReader::WordReader(std::string_view line) : words{splitWords(line)} {
  if (words.size() > mostWords) throw std::runtime_error{"the line is too long"};
  // They would garble the message that quotes the word.
  const auto isControl = [](unsigned char letter) { return std::iscntrl(letter) != 0; };
  for (const std::string& word : words) {
    if (std::ranges::any_of(word, isControl)) throw std::runtime_error{"the line has a control character"};
  }
}

std::string_view WordReader::peek(std::size_t ahead) const {
  // The view points into `words`, which does not change after construction.
  return position + ahead < words.size() ? std::string_view{words[position + ahead]} : "";
}

// A minus sign does not count, although `integer` can read a negative number.
bool WordReader::atNumber() const { return !atEnd() && peek().front() >= '0' && peek().front() <= '9'; }

bool WordReader::at(std::string_view phrase) const {
  for (std::size_t ahead = 0;; ++ahead) {
    const auto [first, others] = splitAt(phrase, ' ');
    // Beyond the end `peek` gives an empty word, which ends the loop for a phrase longer than the
    // rest of the line.
    if (peek(ahead) != first) return false;
    if (!others) return true;
    phrase = *others;
  }
}

bool WordReader::take(std::string_view phrase) {
  if (!at(phrase)) return false;
  // A phrase has one word more than it has spaces, so `of squad` moves two words on. Phrases
  // therefore need single spaces.
  position += 1 + std::ranges::count(phrase, ' ');
  return true;
}

void WordReader::require(std::string_view phrase) {
  if (!take(phrase)) fail('\'' + std::string{phrase} + '\'');
}

void WordReader::requireEnd() const {
  if (!atEnd()) fail("the end of the line");
}

void WordReader::fail(std::string_view wanted) const {
  const std::string instead = atEnd() ? "the end of the line" : '\'' + std::string{peek()} + '\'';
  throw std::runtime_error{"expected " + std::string{wanted} + ", found " + instead};
}

std::string WordReader::word(std::string_view wanted) {
  if (atEnd()) fail(wanted);
  return words[position++];
}

std::vector<std::string> WordReader::rest() {
  std::vector<std::string> rest;
  while (!atEnd()) rest.push_back(words[position++]);
  return rest;
}

int WordReader::integer(int lowest, int highest) {
  const auto value = toInteger(peek());
  // A number outside the limits gets a message that states them. A word that is no number falls
  // through to `found`.
  if (value && (*value < lowest || *value > highest)) {
    fail("a number from " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return found(value, "a whole number");
}

double WordReader::real() { return found(toNumber<double>(peek()), "a number"); }

Seconds WordReader::seconds() {
  std::string_view digits = peek();
  if (digits.ends_with('s')) digits.remove_suffix(1);
  // Negative, malformed and missing times all end up below 0 and share one message. Zero is
  // allowed.
  const double value = toNumber<double>(digits).value_or(-1);
  if (value < 0 || value > longestTime) fail("seconds");
  ++position;
  return Seconds{value};
}

Tile WordReader::tile() { return found(toTile(peek()), "a tile X,Y"); }

std::vector<Tile> WordReader::tiles() {
  std::vector<Tile> tiles{tile()};
  while (atNumber()) tiles.push_back(tile());
  return tiles;
}

std::pair<int, int> WordReader::range(int highest) {
  const auto [from, to] = splitAt(peek(), '-');
  const int first = toInteger(from).value_or(-1);
  // A single number is its own end, so `4` gives 4 and 4. `4-` gives -1 and is refused, as is the
  // reversed `6-4`.
  const int last = toInteger(to.value_or(from)).value_or(-1);
  if (first < 0 || last < first || last > highest) fail("N or FIRST-LAST, up to " + std::to_string(highest));
  ++position;
  return {first, last};
}

std::vector<UnitId> WordReader::unitIds(int highest) {
  const auto [first, last] = range(highest);
  // Checked before the list is built: `1-100` passes with a difference of 99, `1-101` does not.
  if (last - first >= longestRange) {
    throw std::runtime_error{"a range has at most " + std::to_string(longestRange) + " units"};
  }
  std::vector<UnitId> ids;
  for (int id = first; id <= last; ++id) ids.push_back(UnitId{id});
  return ids;
}

InteractionButton WordReader::button() {
  const auto [baseName, addition] = splitAt(peek(), '+');
  const auto base = memberNamed<InteractionButton>(baseName);
  // `found` settles both cases: it accepts a plain button and fails for an unknown one.
  if (!base || !addition) return found(base, "a button");
  const auto templateId = memberNamed<TemplateId>(*addition);
  // The part after `+` is a template's name or a plain number. Either has to lie from 0 to 999
  // before it is added to the button's value.
  const int offset = templateId ? number(*templateId) : toInteger(*addition).value_or(-1);
  if (offset < 0 || offset > 999) fail("a button");
  ++position;
  return *base + offset;
}

}  // namespace campaign
