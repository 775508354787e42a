// Reads one line of a scenario from left to right.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/Names.h"

namespace campaign {

/// Whatever does not find what it asks for throws `std::runtime_error`.
class WordReader {
 public:
  explicit WordReader(std::string_view line);

  [[nodiscard]] bool atEnd() const { return position == words.size(); }
  /// Empty beyond the end.
  [[nodiscard]] std::string_view peek(std::size_t ahead = 0) const;
  [[nodiscard]] bool atNumber() const;
  /// Whether these words, one or several, come next.
  [[nodiscard]] bool at(std::string_view phrase) const;
  /// Passes over these words if they come next.
  bool take(std::string_view phrase);
  void require(std::string_view phrase);
  void requireEnd() const;
  [[noreturn]] void fail(std::string_view wanted) const;

  std::string word(std::string_view wanted);
  std::vector<std::string> rest();
  int integer(int lowest = -1'000'000'000, int highest = 1'000'000'000);
  int count() { return integer(0); }
  double real();
  /// `2.5s` or `2.5`.
  Seconds seconds();
  Tile tile();
  /// One or more.
  std::vector<Tile> tiles();
  /// `4` or `4-6`: the first and the last.
  std::pair<int, int> range(int highest);
  std::vector<UnitId> unitIds(int highest = 1'000'000'000);
  PlayerId player() { return PlayerId{integer(-1, 1)}; }
  SquadId squad() { return SquadId{integer(-1)}; }
  MissionId mission() { return MissionId{integer()}; }
  TemplateId templateId() { return member<TemplateId>("a unit template"); }
  FaceDirection direction() { return member<FaceDirection>("a direction"); }
  InteractionButton button();

  /// The ids by which the line has named units so far.
  std::vector<UnitId> unitsNamed;

  template <Enumeration E>
  E member(std::string_view wanted) {
    return found(memberNamed<E>(peek()), wanted);
  }

  /// Passes over the next word, of which the caller has made this.
  template <class T>
  T found(std::optional<T> value, std::string_view wanted) {
    if (!value) fail(wanted);
    ++position;
    return *value;
  }

 private:
  std::vector<std::string> words;
  std::size_t position = 0;
};

std::optional<int> toInteger(std::string_view word);
std::optional<Tile> toTile(std::string_view word);

}  // namespace campaign
