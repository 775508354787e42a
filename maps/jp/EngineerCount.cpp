/*
 * Moves a mission's progress by one only when an engineer's saved flag changes, so a repeated
 * `arrive` or `leave` has no effect.
 */
#include "maps/jp/EngineerCount.h"

namespace campaign {

EngineerCount::EngineerCount(BasicMap& map, MissionId mission, std::string_view firstCountedKey,
                             std::string_view secondCountedKey)
    : first{1, {map, "engineer1"}, {map, firstCountedKey, false}},
      second{2, {map, "engineer2"}, {map, secondCountedKey, false}},
      utils{map.utils},
      mission{mission} {}

// Points at the member itself, so a change made through it is what `bothCounted` reads.
EngineerCount::Engineer* EngineerCount::find(UnitId unit) {
  if (unit == first.id.read()) return &first;
  if (unit == second.id.read()) return &second;
  return nullptr;
}

bool EngineerCount::arrive(Engineer& engineer) {
  if (engineer.counted) return false;
  utils.incrementMissionProgress(mission);
  engineer.counted = true;
  return true;
}

bool EngineerCount::leave(Engineer& engineer) {
  if (!engineer.counted) return false;
  utils.decrementMissionProgress(mission);
  engineer.counted = false;
  return true;
}

}  // namespace campaign
