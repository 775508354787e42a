// Text with placeholders, for saved keys and console lines.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Types.h"

namespace campaign {

/// A whole number, an id or a string, as it is written into a text.
struct FormatValue {
  FormatValue(int value) : text{std::to_string(value)} {}
  FormatValue(Enumeration auto value) : FormatValue{number(value)} {}
  FormatValue(std::string_view value) : text{value} {}
  FormatValue(const char* value) : text{value} {}

  std::string text;
};

/// Puts the values in place of each "%i" and "%s", in order. A placeholder without a value stays.
std::string formatText(std::string_view pattern, std::initializer_list<FormatValue> values);

}  // namespace campaign
