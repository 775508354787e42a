// The scenarios and texts in the source tree that this program was built from.
#pragma once

#include <filesystem>
#include <string_view>

#include "headless/TextStore.h"

namespace campaign {

std::filesystem::path scenarioFileOf(std::string_view mapName);

/// Read on first use.
const TextStore& projectTexts();

}  // namespace campaign
