#pragma once

#include "library/BasicMap.h"

namespace campaign {

/// For a popup that does the counting itself, and so has to play once for every event although the cutscene queue
/// drops repeats. The prepare function calls `add`; the queued scene plays its steps `while (takeOne())`.
///
/// Nothing needs saving: an event waits as a player-turn request until `add`, and no game is saved before that returns.
///
/// The progress counts only the popups that have played, so a goal that the victory settles while events still wait
/// is settled from the units (whether those to be counted are all gone), not from the progress.
class PendingPopups {
 public:
  explicit PendingPopups(BasicMap& map) : map{map} {}

  /// Notes one event and queues the scene. If the queue has played it in this run already, it comes after the run.
  Task add(Scene scene) {
    ++pending;
    co_await map.queueScene(scene);
    while (pending > 0) {
      co_await map.utils.antiRush();
      if (pending > 0 && map.utils.queueTable.empty()) co_await map.queueScene(scene);
    }
  }

  /// Takes an event that has yet to be shown. False if there is none.
  [[nodiscard]] bool takeOne() {
    if (pending == 0) return false;
    --pending;
    return true;
  }

 private:
  BasicMap& map;
  int pending = 0;
};

}  // namespace campaign
