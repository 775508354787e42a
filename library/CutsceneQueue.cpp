#include <algorithm>

#include "library/Utils.h"

namespace campaign {

Task Utils::cutsceneQueue() {
  if (queueTable.empty()) {
    showedScenes.clear();
    staged.stage.queuePlayedBy(0);
    co_return;
  }
  if (cutsceneActive) co_return;

  // Busy while it waits for the stage too, so that a scene queued meanwhile joins this run of the queue.
  cutsceneActive = true;
  staged.stage.queuePlayedBy(staged.stage.current());
  co_await takeStage();
  disablePlayerInteraction();
  const Scene scene = queueTable.front();
  if (std::ranges::find(showedScenes, scene) == showedScenes.end()) {
    co_await playQueued(scene);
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

Task Utils::playQueued(Scene scene) {
  try {
    co_await scene();
  } catch (const RunStopped&) {
    // The ending has begun, or is decided: the scenes after this one go no further either, unless one is the
    // ending itself.
  }
}

}  // namespace campaign
