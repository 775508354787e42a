// The scenarios and texts in the source tree that this program was built from.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "headless/TextStore.h"

namespace campaign {

std::filesystem::path scenarioFileOf(std::string_view mapName);

/// Read on first use.
const TextStore& projectTexts();

/// The map's source file and the map headers that it includes, or nothing for a script without a file of its own.
std::string mapSource(std::string_view mapName);

using QuotedStrings = std::set<std::string, std::less<>>;

/// Every string in quotes in the map's source file, in the map headers that it includes and in the library. Null for
/// a script without a source file of its own, such as a test's.
const QuotedStrings* quotedInSources(std::string_view mapName);

}  // namespace campaign
