/*
 * Keeps a wave source's state in saved variables. Switching on, a spawn and a loss each store the
 * current round, from which the interval then counts.
 */
#include "maps/us/WaveTimer.h"

namespace campaign {

WaveTimer::WaveTimer(SavingScript& script, int interval, SavedKeys keys)
    : spawnIsActive{script, keys.spawnIsActive, false},
      isAlive{script, keys.isAlive, false},
      round{script, keys.round, 0},
      engine{script.engine},
      interval{interval} {}

void WaveTimer::start() {
  spawnIsActive = true;
  restartInterval();
}

// Started in round 3 with an interval of 2, this holds in round 5 and no longer in round 6.
bool WaveTimer::isDueNow() const { return isWaiting() && engine.getCurrentRound() == round + interval; }

bool WaveTimer::isDueOrOverdue() const { return isWaiting() && engine.getCurrentRound() >= round + interval; }

void WaveTimer::waveSpawned() {
  isAlive = true;
  restartInterval();
}

void WaveTimer::waveLost() {
  isAlive = false;
  restartInterval();
}

void WaveTimer::restartInterval() { round = engine.getCurrentRound(); }

}  // namespace campaign
