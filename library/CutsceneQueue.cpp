#include <algorithm>

#include "library/Utils.h"

namespace campaign {

Task Utils::cutsceneQueue() {
  if (queueTable.empty()) {
    showedScenes.clear();
    co_return;
  }
  if (cutsceneActive) co_return;

  disablePlayerInteraction();
  const Scene scene = queueTable.front();
  if (std::ranges::find(showedScenes, scene) == showedScenes.end()) {
    cutsceneActive = true;
    co_await scene();
    showedScenes.push_back(scene);
  }
  queueTable.pop_front();
  cutsceneActive = false;
  co_await transitionToCutsceneQueue();
}

Task Utils::transitionToCutsceneQueue() {
  enablePlayerInteraction();
  co_await cutsceneQueue();
}

}  // namespace campaign
