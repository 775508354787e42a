/*
 * Runs a repeating cycle of waves: arm schedules spawnNewWave, and the loss of plan.squad calls
 * arm again with plan.interval. The spawn itself arms nothing, so the cycle goes on only through a
 * destroyed squad or another call of arm. Between waves the other callbacks keep the squad on
 * patrol or redirect it.
 */
#include "library/PlaneWaves.h"

#include <utility>

namespace campaign {

// The lambda asks the map at each spawn, not once at construction.
PlaneWaves::PlaneWaves(BasicMap& map, Plan plan, MissionId source)
    : PlaneWaves{map, std::move(plan), [&map, source] { return !map.isAccomplished(source); }} {}

PlaneWaves::PlaneWaves(BasicMap& map, Plan plan, std::function<bool()> sourceStands)
    : ScriptPart{map}, map{map}, plan{std::move(plan)}, sourceStands{std::move(sourceStands)} {}

void PlaneWaves::setTriggers() {
  engine.addOnAiCalculationTrigger(checkWaypoints);
  engine.addOnOrderDefendSupportTrigger(callPlanes);
  engine.addOnSquadDestroyedTrigger(plan.squad, waveSquadDestroyed);
}

void PlaneWaves::arm(int rounds) { map.armSpawner(spawnNewWave, rounds); }

void PlaneWaves::stop() {
  engine.removeTrigger(waveSquadDestroyed);
  engine.removeTrigger(spawnNewWave);
  engine.removeTrigger(callPlanes);
}

void PlaneWaves::spawnNewWaveBody() {
  // Removed before the test, so one arming gives one attempt, even when nothing spawns.
  engine.removeTrigger(spawnNewWave);
  if (sourceStands()) map.spawnAll(plan.waves.size() == 1 ? plan.waves.front() : map.pickAtRandom(plan.waves));
}

void PlaneWaves::waveSquadDestroyedBody() { arm(plan.interval); }

void PlaneWaves::checkWaypointsBody(AiCalculation calculation) {
  // The trigger is registered without a squad, so calculations for others are dropped here.
  if (calculation.squadId == plan.squad) map.utils.checkWaypoints(calculation, plan.waypoints);
}

// Whoever asks is answered, even while no wave is alive.
void PlaneWaves::callPlanesBody(DefendCall call) { map.orders.redirect(plan.squad, call); }

}  // namespace campaign
