/*
 * Reads a whole file into one string and cuts strings into lines, words and trimmed pieces. Lines
 * and trimmed pieces are views into the caller's text, which must outlive them, while words are
 * copies.
 */
#include "headless/TextFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace campaign {
namespace {

// The carriage return counts as blank, so trimming also drops what a Windows line ending leaves
// behind.
constexpr std::string_view blanks = " \t\r";

}  // namespace

std::string readTextFile(const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream stream;
  if (std::filesystem::is_regular_file(file, error)) stream.open(file);
  if (!stream.is_open()) throw std::runtime_error{"cannot read " + file.string()};
  std::ostringstream contents;
  contents << stream.rdbuf();
  return std::move(contents).str();
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find('\n')));
    // The cut is capped because a last line may lack its newline: "a\nb" loses 2 characters, then
    // 1.
    text.remove_prefix(std::min(lines.back().size() + 1, text.size()));
  }
  return lines;
}

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  // Trimming before each cut puts a word at the very front, so the size of the last word is what
  // to skip.
  for (line = trimmed(line); !line.empty(); line = trimmed(line.substr(words.back().size()))) {
    words.emplace_back(line.substr(0, line.find_first_of(blanks)));
  }
  return words;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace campaign
