/*
 * Fills placeholders in one pass from left to right, so inserted text is never searched for
 * placeholders.
 */
#include "library/Format.h"

namespace campaign {

std::string formatText(std::string_view pattern, std::initializer_list<FormatValue> values) {
  std::size_t length = pattern.size();
  for (const FormatValue& value : values) length += value.text.size();
  std::string text;
  text.reserve(length);
  std::size_t copied = 0;
  std::size_t at = 0;
  for (const FormatValue& value : values) {
    // Other percent signs are stepped over and kept: "%i of 5%, %s" with 3 and "x" gives "3 of 5%,
    // x". Surplus values are dropped.
    while ((at = pattern.find('%', at)) != std::string_view::npos && at + 1 < pattern.size() &&
           pattern[at + 1] != 'i' && pattern[at + 1] != 's') {
      ++at;
    }
    if (at == std::string_view::npos || at + 1 >= pattern.size()) break;
    text.append(pattern.substr(copied, at - copied)).append(value.text);
    at += 2;
    copied = at;
  }
  return text.append(pattern.substr(copied));
}

}  // namespace campaign
