/*
 * Turns game values into the text used in traces and messages, with one overload per type, so that
 * `words` can join values of mixed types.
 */
#include "headless/Words.h"

#include <cstdio>

namespace campaign {

std::string word(int value) { return std::to_string(value); }

std::string word(double value) {
  // Ten digits hide the binary noise of products such as 3 * 0.4.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.10g", value);
  return digits;
}

std::string word(bool value) { return value ? "true" : "false"; }

std::string word(Seconds value) { return word(value.count()); }

// An empty text is written as two quotes, so that it stays visible between other words.
std::string word(std::string_view text) { return text.empty() ? "\"\"" : std::string{text}; }

// Gives "4 7" with a space, where `place` gives "4,7".
std::string word(Tile tile) { return words(tile.x, tile.y); }

std::string word(InteractionButton button) {
  using enum InteractionButton;
  // Buttons above a base encode base plus offset, so the bases must stay in the order
  // REINFORCEMENT, BUILDER, TRANSFORM. A base itself passes these strict tests and is written by
  // its name.
  if (button > TRANSFORM) return "TRANSFORM+" + word(number(button) - number(TRANSFORM));
  if (button > BUILDER && button < TRANSFORM) return "BUILDER+" + word(TemplateId{number(button) - number(BUILDER)});
  if (button > REINFORCEMENT && button < BUILDER) {
    return "REINFORCEMENT+" + word(TemplateId{number(button) - number(REINFORCEMENT)});
  }
  const auto name = nameOf(button);
  return name && button != NONE ? std::string{*name} : word(number(button));
}

std::string place(Tile tile) { return word(tile.x) + ',' + word(tile.y); }

}  // namespace campaign
