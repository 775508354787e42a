// The only file that is given the path of the source tree, so that all others compile alike in every checkout.
#include "playmap/ProjectFiles.h"

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace campaign {
namespace {

// scenarioFileOf() and projectTexts() use the macro itself, so they do not depend on this object
// having been constructed.
const std::filesystem::path sourceDir{CAMPAIGN_SOURCE_DIR};

std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream in{file};
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void collectQuoted(const std::string& source, QuotedStrings& quoted) {
  // Group 1 is the text between the quotes, without them. A match ends at its closing quote and
  // the search goes on behind it, so `"a" "b"` gives a and b, not the space between.
  static const std::regex inQuotes{R"re("([^"\\\n]*)")re"};
  for (std::sregex_iterator each{source.begin(), source.end(), inQuotes}, end; each != end; ++each) {
    quoted.insert((*each)[1].str());
  }
}

void collectLibrary(QuotedStrings& quoted) {
  for (const auto& file : std::filesystem::recursive_directory_iterator{sourceDir / "library"}) {
    if (file.is_regular_file()) collectQuoted(contentsOf(file.path()), quoted);
  }
}

std::unique_ptr<QuotedStrings> readQuoted(std::string_view mapName) {
  const std::string source = mapSource(mapName);
  // Decided before the library is read, or a script without a file would get the library's strings
  // instead of null.
  if (source.empty()) return nullptr;
  auto quoted = std::make_unique<QuotedStrings>();
  collectQuoted(source, *quoted);
  collectLibrary(*quoted);
  return quoted;
}

}  // namespace

std::filesystem::path scenarioFileOf(std::string_view mapName) {
  return CAMPAIGN_SOURCE_DIR "/scenarios/" + std::string{mapName} + ".scenario";
}

const TextStore& projectTexts() {
  static const TextStore texts = TextStore::fromFolder(CAMPAIGN_SOURCE_DIR "/texts");
  return texts;
}

}  // namespace campaign

namespace campaign {

std::string mapSource(std::string_view mapName) {
  const std::string fileName = std::string{mapName} + ".cpp";
  std::string source;
  for (const auto& folder : std::filesystem::directory_iterator{sourceDir / "maps"}) {
    if (folder.is_directory() && std::filesystem::exists(folder.path() / fileName)) {
      source = contentsOf(folder.path() / fileName);
    }
  }
  static const std::regex mapHeader{R"re(#include "(maps/[^"]+)")re"};
  std::string headers;
  // The iterators point into `source`, so the headers gather in a string of their own and are
  // joined on after the loop. Headers that those headers include are not followed.
  for (std::sregex_iterator each{source.begin(), source.end(), mapHeader}, end; each != end; ++each) {
    headers += contentsOf(sourceDir / (*each)[1].str());
  }
  return source + headers;
}

const QuotedStrings* quotedInSources(std::string_view mapName) {
  // Null is kept as well, so a script without a file is looked for once. Entries are never erased
  // and the sets lie on the heap, so a returned pointer stays good as the map grows.
  static std::map<std::string, std::unique_ptr<QuotedStrings>, std::less<>> read;
  auto found = read.find(mapName);
  if (found == read.end()) found = read.emplace(std::string{mapName}, readQuoted(mapName)).first;
  return found->second.get();
}

}  // namespace campaign
