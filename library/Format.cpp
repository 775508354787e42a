#include "library/Format.h"

#include <algorithm>

namespace campaign {

std::string formatText(std::string_view pattern, std::initializer_list<FormatValue> values) {
  std::string text;
  for (const FormatValue& value : values) {
    const auto placeholder = std::min(pattern.find("%i"), pattern.find("%s"));
    if (placeholder == std::string_view::npos) break;
    text.append(pattern.substr(0, placeholder)).append(value.text);
    pattern.remove_prefix(placeholder + 2);
  }
  return text.append(pattern);
}

}  // namespace campaign
