// Reading the plain files that texts and scenarios are kept in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace campaign {

/// Throws `std::runtime_error` if the file cannot be read.
std::string readTextFile(const std::filesystem::path& file);

std::vector<std::string_view> splitLines(std::string_view text);
std::vector<std::string> splitWords(std::string_view line);
std::string_view trimmed(std::string_view text);

}  // namespace campaign
