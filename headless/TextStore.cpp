/*
 * Loads texts by key from lines of text files and fills their placeholders with numbers. Loading
 * rejects malformed lines, so that filling can rely on a closing brace after each opening one.
 * Checking and rendering share one routine and therefore fail on the same keys and parameters.
 */
#include "headless/TextStore.h"

#include <set>
#include <stdexcept>

#include "headless/TextFile.h"
#include "headless/Words.h"

namespace campaign {

TextStore TextStore::fromFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The set sorts the paths, so the file blamed for a duplicate key does not depend on the order
  // in which the folder is listed.
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator{folder, error}) {
    if (entry.path().extension() == ".txt") files.insert(entry.path());
  }
  if (error) throw std::runtime_error{"cannot read " + folder.string()};
  TextStore store;
  for (const auto& file : files) store.add(readTextFile(file), file.string());
  return store;
}

void TextStore::add(std::string_view contents, std::string_view fileName) {
  int lineNumber = 0;
  const auto fail = [&](const std::string& problem) {
    throw std::runtime_error{std::string{fileName} + ':' + word(lineNumber) + ": " + problem};
  };
  for (std::string_view line : splitLines(contents)) {
    // Counted before blank and comment lines are skipped, so that errors give the line's real
    // position in the file.
    ++lineNumber;
    line = trimmed(line);
    if (line.empty() || line.starts_with('#')) continue;
    // The first = divides the line, so the text may contain more of them. Without any, the text is
    // empty and the line fails below.
    const auto equals = line.find('=');
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view text = equals == std::string_view::npos ? "" : trimmed(line.substr(equals + 1));
    if (splitWords(key).size() != 1 || text.empty()) fail("expected KEY = text");
    // Testing the last { is enough, since a } after it also follows every earlier {. `fill`
    // depends on this and does not test its own search for a }.
    const auto lastOpening = text.rfind('{');
    if (lastOpening != std::string_view::npos && text.find('}', lastOpening) == std::string_view::npos) {
      fail("a placeholder lacks its }");
    }
    if (!texts.emplace(key, text).second) fail(words(key, "is defined twice"));
  }
}

void TextStore::check(TextKey key, const PopupParameters& parameters) const { fill(key, parameters, nullptr); }

std::string TextStore::render(TextKey key, const PopupParameters& parameters) const {
  std::string filled;
  fill(key, parameters, &filled);
  return filled;
}

// With a null `filled` this only looks for errors. A key without a text that does not begin with
// T_ is its own result, and its parameters are ignored.
void TextStore::fill(TextKey key, const PopupParameters& parameters, std::string* filled) const {
  const auto found = texts.find(key);
  if (found == texts.end()) {
    if (key.starts_with("T_")) throw std::runtime_error{words("no text for", key)};
    if (filled) *filled = key;
    return;
  }
  std::string_view rest = found->second;
  for (auto opening = rest.find('{'); opening != std::string_view::npos; opening = rest.find('{')) {
    const auto closing = rest.find('}', opening);
    const std::string_view name = rest.substr(opening + 1, closing - opening - 1);
    const auto parameter = parameters.find(name);
    if (parameter == parameters.end()) throw std::runtime_error{words("placeholder", name, "of", key, "is not filled")};
    if (filled) filled->append(rest.substr(0, opening)).append(word(parameter->second));
    // With x = 3 and y = 5, "{x} of {y}" first yields "3" and leaves " of {y}"; the end result is
    // "3 of 5".
    rest.remove_prefix(closing + 1);
  }
  if (filled) filled->append(rest);
}

}  // namespace campaign
