// What the maps of US campaign 6 have in common beyond the skeleton.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/mission_framework.h"

namespace campaign {

class US6Map;

/// Finds units by looking up the ids 0 to `HIGHEST_ID`, and sees the units that the map made with higher ids as well,
/// since a game may number the units that it makes above it: it follows them from their spawn, in the saved game. A
/// map that scans holds one.
///
/// The units that the game makes itself, such as those bought at a base, and those of `spawnUnits`, which gives
/// none, it sees only within the ids looked up.
class UnitScan : private EngineObserver {
 public:
  static constexpr int HIGHEST_ID = 100;

  explicit UnitScan(US6Map& map);
  UnitScan(const UnitScan&) = delete;
  UnitScan& operator=(const UnitScan&) = delete;

  /// The units with the ids 0 to `HIGHEST_ID`, in that order, then those made above them, in the order made.
  [[nodiscard]] std::vector<Unit> units();
  /// Those of them that are in the squad.
  [[nodiscard]] std::vector<Unit> squad(SquadId squad);
  /// Whether the player has a unit of a kind that counts: one that the scan finds, else, as the game tells, one that
  /// the game made above the ids looked up, such as a unit bought at the base.
  [[nodiscard]] bool playerHasUnitsLeft(bool (*counts)(TemplateId));
  /// Units made above the ids looked up that a game saved before the scan followed them kept under a key of the
  /// map's own. They come before those followed since. For the map's resume.
  void madeEarlier(std::span<const UnitId> units);

 private:
  friend class US6Map;

  /// In a new game, before anything is made.
  void startsAnew() { made.emplace(); }

  void spawned(Unit unit) override;
  void spawnedAt(Tile) override {}
  void removing(UnitId) override {}
  void triggersRemoved(std::string_view) override {}

  /// Follows a unit that the map made, unless it is among the ids looked up.
  void follow(UnitId unit);
  /// A resumed game reads them from the saved game the first time they are needed.
  const std::vector<UnitId>& followed();
  /// Over the positions stored so far.
  void storeFollowed(int stored);
  [[nodiscard]] std::string lengthKey() const;

  ScriptManager& engine;
  /// By position from 1, "<name>_<position>", and their number under "<name>_length". Those gone drop out as the scan
  /// finds them gone.
  SavedListName name;
  std::optional<std::vector<UnitId>> made;
  std::vector<UnitId> earlier;
};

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

  // ---- Saved values

  /// At the start of a new game; it tells the map's scan, if it has one, that nothing has been made yet.
  void storeValues() override;

  // ---- Defeat

  OVERRIDE_CALLBACK(void, transitionToFail);
  SCRIPT_CALLBACK(Task, prepareMissionFailed);

 private:
  friend class UnitScan;

  UnitScan* scan = nullptr;
};

}  // namespace campaign
