#pragma once

#include <string_view>

#include "library/Saved.h"

namespace campaign {

/// The timer of a wave source that the map polls at the start of every computer turn. The next wave is due a fixed
/// number of rounds after the last one was lost.
///
/// Only the loss of its squad ends a wave, so one that found no room to spawn keeps its source silent.
class WaveTimer {
 public:
  struct SavedKeys {
    std::string_view spawnIsActive;
    std::string_view isAlive;
    std::string_view round;
  };

  WaveTimer(SavingScript& script, int interval, SavedKeys keys);

  /// Switches the source on and begins the first interval.
  void start();
  /// Whether a wave is due in exactly this round.
  [[nodiscard]] bool isDueNow() const;
  /// Whether a wave is due in this round or was in an earlier one.
  [[nodiscard]] bool isDueOrOverdue() const;
  void waveSpawned();
  void waveLost();
  /// Counts the interval from the current round.
  void restartInterval();

  SavedVariable<bool> spawnIsActive;
  SavedVariable<bool> isAlive;

 private:
  [[nodiscard]] bool isWaiting() const { return spawnIsActive && !isAlive; }

  SavedVariable<int> round;
  ScriptManager& engine;
  int interval;
};

}  // namespace campaign
