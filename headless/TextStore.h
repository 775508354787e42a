// The words behind the text keys.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/Types.h"

namespace campaign {

using PopupParameters = std::map<std::string, int, std::less<>>;

/// Text files have lines `KEY = text` and comment lines that begin with `#`. `{x}` in a text is a placeholder.
/// Every error is a `std::runtime_error`.
class TextStore {
 public:
  /// Reads every .txt file in the folder.
  static TextStore fromFolder(const std::filesystem::path& folder);

  /// Fails on a malformed line and on a key that has a text already.
  void add(std::string_view contents, std::string_view fileName);

  [[nodiscard]] bool has(TextKey key) const { return texts.contains(key); }
  /// Fails on a key beginning with T_ that has no text, and on a placeholder without a parameter.
  void check(TextKey key, const PopupParameters& parameters = {}) const;
  /// The text with its placeholders filled; a string that is no key as it stands. Fails as `check` does.
  [[nodiscard]] std::string render(TextKey key, const PopupParameters& parameters = {}) const;

 private:
  void fill(TextKey key, const PopupParameters& parameters, std::string* filled) const;

  std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace campaign
