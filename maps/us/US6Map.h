// What the maps of US campaign 6 have in common beyond the skeleton.
#pragma once

#include <vector>

#include "library/mission_framework.h"

namespace campaign {

/// A counted mission, and how far the count has come by the time it starts.
struct CountedMission {
  Counter counter;
  int progress;
};

/// A campaign map whose defeat waits its turn in the cutscene queue, whose counts are saved, and whose scenes are
/// told their unit through one saved value.
class US6Map : public CampaignMap {
 public:
  /// The defeat goes through the cutscene queue: it plays after the scenes queued before it.
  explicit US6Map(ScriptManager& engine) : CampaignMap{engine} { defeatWaitsItsTurn(); }

 protected:
  // ---- Missions

  /// A mission that is over already keeps its status. No wait.
  void startMission(MissionId mission);
  /// The same, then the progress, and the target as the maximum.
  void startMission(CountedMission counted);
  /// As `BasicMap::announceMissions`, but through `startMission`, so that counted missions may be among them.
  Task announceMissions(auto... missions) {
    utils.disablePlayerInteraction();
    (startMission(missions), ...);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }
  /// As `count`, with the new progress copied into the saved count.
  void countAndSave(Counter counter, SavedCount& saved, PlainCallback prepare);

  // ---- Scenes

  /// The unit that the next scene is about. A later contact overwrites it, and the first scene to play clears it.
  SavedVariable<UnitId> cutsceneHighlightUnitId{*this, "cutsceneHighlightUnitId", NO_UNIT};

  /// A first contact: unless the flag is set, sets it, highlights the unit and asks for the prepare function.
  void announceOnce(SavedVariable<bool>& announced, Unit enemy, PlainCallback prepare);
  void resetCutsceneHighlight();
  /// Lifts the fog around the highlighted unit and moves the camera there in 1.5 seconds. Nothing if it is gone.
  Task showHighlight(int revealRadius);
  /// Half a second, then the fog around the highlighted unit is covered. Nothing if it is gone.
  Task coverHighlight(int revealRadius);

  // ---- Units

  static constexpr int HIGHEST_SCANNED_ID = 100;
  /// The units with the ids 0 to `HIGHEST_SCANNED_ID`, in that order. Any with a higher id are not seen.
  [[nodiscard]] std::vector<Unit> scanUnits();
  /// Those of them that are in the squad.
  [[nodiscard]] std::vector<Unit> scanSquad(SquadId squad);

  // ---- Defeat

  OVERRIDE_CALLBACK(void, transitionToFail);
  SCRIPT_CALLBACK(Task, prepareMissionFailed);
};

}  // namespace campaign
