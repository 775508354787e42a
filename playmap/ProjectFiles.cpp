// The only file that is given the path of the source tree, so that all others compile alike in every checkout.
#include "playmap/ProjectFiles.h"

namespace campaign {

std::filesystem::path scenarioFileOf(std::string_view mapName) {
  return CAMPAIGN_SOURCE_DIR "/scenarios/" + std::string{mapName} + ".scenario";
}

const TextStore& projectTexts() {
  static const TextStore texts = TextStore::fromFolder(CAMPAIGN_SOURCE_DIR "/texts");
  return texts;
}

}  // namespace campaign
