/*
 * Creates missions from a table and changes their status and progress through the engine, which is
 * asked for the current values each time, as no copy is kept here. The plain functions finish
 * within the call. Those returning a Task also hold the awaiting run for a subtitle or a
 * two-second pause, with player input blocked around it.
 */
#include "library/Utils.h"

namespace campaign {

void Utils::disablePlayerInteraction() { engine.blockUI(true); }

void Utils::enablePlayerInteraction() { engine.blockUI(false); }

void Utils::createMissions(std::span<const MissionRow> missions) {
  for (const MissionRow& mission : missions) {
    engine.createMission(mission.id, mission.rank, mission.title);
    engine.setMissionXp(mission.id, mission.xp);
  }
}

// Adds to the stored value without clamping: at 2, a change of -1 stores 1.
void Utils::updateMissionProgress(MissionId mission, int change) {
  engine.setMissionProgress(mission, engine.getMissionProgress(mission) + change);
}

void Utils::incrementMissionProgress(MissionId mission) { updateMissionProgress(mission, 1); }

void Utils::decrementMissionProgress(MissionId mission) { updateMissionProgress(mission, -1); }

Task Utils::showMissionProgress(int progress, TextKey text) {
  // Awaited before input is blocked, so waiting for the stage does not itself lock the player out.
  co_await takeStage();
  disablePlayerInteraction();
  engine.preparePopupText();
  engine.addPopupTextParameter("x", progress);
  co_await displaySubtitleWithDuration(text, 2s);
  enablePlayerInteraction();
}

// The change is made at once. While another run's scene plays, which blocks input itself, the pause leaves input
// to that scene.

Task Utils::setMissionStatus(MissionId mission, MissionStatus status) {
  // Read once, before the wait, so that the run unblocks input afterwards exactly if it blocked
  // it.
  const bool alone = onStage();
  if (alone) disablePlayerInteraction();
  engine.setMissionStatus(mission, status);
  co_await engine.wait(2s);
  if (alone) enablePlayerInteraction();
}

Task Utils::setMissionStatusAndProgress(MissionId mission, MissionStatus status, int progress, int maxValue) {
  const bool alone = onStage();
  if (alone) disablePlayerInteraction();
  engine.setMissionStatus(mission, status);
  setMissionProgress(mission, progress, maxValue);
  co_await engine.wait(2s);
  if (alone) enablePlayerInteraction();
}

void Utils::setMissionProgress(MissionId mission, int progress, int maxValue) {
  engine.setMissionProgress(mission, progress);
  engine.setMaxMissionProgress(mission, maxValue);
}

void Utils::missionCheckerAccomplish(MissionId mission) {
  // A mission in any other status keeps it, so a repeated call changes nothing.
  if (engine.getMissionStatus(mission) == MissionStatus::IN_PROGRESS) {
    engine.setMissionStatus(mission, MissionStatus::ACCOMPLISHED);
  }
}

}  // namespace campaign
