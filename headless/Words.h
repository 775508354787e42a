// How the values of the game are written in traces and messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Types.h"
#include "library/Names.h"

namespace campaign {

std::string word(int value);
std::string word(double value);
std::string word(bool value);
std::string word(Seconds value);
std::string word(std::string_view text);
std::string word(Tile tile);
/// `REINFORCEMENT+US_TANK_LIGHT` for a buy button.
std::string word(InteractionButton button);

inline std::string word(const char* text) { return word(std::string_view{text}); }

/// A member by its name, a flag as true or false, an id as its number.
template <Enumeration E>
std::string word(E value) {
  if constexpr (std::is_same_v<std::underlying_type_t<E>, bool>) {
    return word(static_cast<bool>(value));
  } else if constexpr (std::is_same_v<E, PlayerId> || std::is_same_v<E, UnitId> || std::is_same_v<E, SquadId> ||
                       std::is_same_v<E, MissionId> || std::is_same_v<E, OrderId>) {
    return word(number(value));
  } else {
    const auto name = nameOf(value);
    return name ? std::string{*name} : word(number(value));
  }
}

/// A tile as a scenario writes it: `4,7`.
std::string place(Tile tile);

template <class T>
void appendWords(std::string& line, const T& value) {
  if (!line.empty()) line += ' ';
  line += word(value);
}

template <class T>
void appendWords(std::string& line, const std::optional<T>& value) {
  if (value) appendWords(line, *value);
}

template <class T>
void appendWords(std::string& line, const std::vector<T>& values) {
  for (const T& value : values) appendWords(line, value);
}

/// The values with a space between each two. An empty optional or list adds nothing.
template <class... Values>
std::string words(const Values&... values) {
  std::string line;
  (appendWords(line, values), ...);
  return line;
}

}  // namespace campaign
