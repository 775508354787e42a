// Watches that one scene plays at a time and that a decided ending plays alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "headless/Runs.h"

namespace campaign {

/// The name of an engine call, and what it may do to a scene or an ending. Where a name is written out, as in every
/// command of the headless engine, that is found as the program is compiled.
class CallName {
 public:
  enum class Reach {
    none,   ///< Reads, saved values, registrations, timed calls and requests, chance, the console, component
            ///< switches, unit flags, buttons and tile locks: a resume trigger applies some of them again.
    scene,  ///< What a scene shows: it may come from the run that plays the scene only.
    story,  ///< What carries the story on: it may come from the ending's run only, once an ending has begun.
  };

  consteval CallName(const char* name) : text{name}, how{reachOf(text)} {}
  /// A name made as the game runs, such as a registration's description: none of those bears on a scene.
  static CallName unstaged(std::string_view name) { return CallName{name, Reach::none}; }

  [[nodiscard]] std::string_view name() const { return text; }
  [[nodiscard]] Reach reach() const { return how; }

 private:
  CallName(std::string_view name, Reach reach) : text{name}, how{reach} {}

  static consteval Reach reachOf(std::string_view name) {
    using enum Reach;
    constexpr std::pair<std::string_view, Reach> staged[]{
        {"displaySubtitle", scene},
        {"displaySubtitleAutoEx", scene},
        {"dismissSubtitle", scene},
        {"preparePopupText", scene},
        {"addPopupTextParameter", scene},
        {"moveCameraEx", scene},
        {"blockUI", scene},
        {"startCutscene", scene},
        {"stopCutscene", scene},
        {"showMarkerAt", story},
        {"showScaledMarkerAt", story},
        {"hideMarkerAt", story},
        {"removeAllMarkers", story},
        {"revealFogOfWar", story},
        {"showFingerAtTile", story},
        {"moveFingerToTile", story},
        {"loopFingerClicks", story},
        {"hideFinger", story},
        {"showControllerButtonAtTile", story},
        {"hideControllerButton", story},
        {"spawnUnit", story},
        {"spawnUnits", story},
        {"spawnUnitFreeTileSearch", story},
        {"spawnUnitWithTransporter", story},
        {"spawnUnitWithTransporterFreeTileSearch", story},
        {"removeUnitEx", story},
        {"addOrder", story},
        {"removeOrder", story},
        {"removeAllOrders", story},
        {"enableOrderFlag", story},
        {"disableOrderFlag", story},
        {"changeSquadState", story},
        {"setSquadCamouCount", story},
        {"setSquadFortifyCount", story},
        {"gainGold", story},
        {"setReinforcementPoints", story},
        {"removeReinforcementsFromBase", story},
        {"moveUnitEx", story},
        {"attackUnitEx", story},
        {"unloadUnitFromTransporterEx", story},
        {"captureUnit", story},
        {"captureUnitEx", story},
        {"transformUnit", story},
        {"rotateUnit", story},
        {"fortifyUnit", story},
        {"camouflageUnit", story},
        {"activateSonar", story},
        {"detectMines", story},
        {"createMission", story},
        {"removeMission", story},
        {"setMissionXp", story},
        {"setMissionStatus", story},
        {"setMissionProgress", story},
        {"setMaxMissionProgress", story},
    };
    for (const auto& [each, reach] : staged) {
      if (each == name) return reach;
    }
    return none;
  }

  std::string_view text;
  Reach how;
};

/// A scene is what a run shows from blocking input or starting cutscene mode until both are off again. It belongs
/// to that run and to the runs that it asks for, which it hands the scene on to; once none of them runs or waits to
/// start, the next run to show something takes it over. An ending begins with the stored
/// decision, the closing text or `endGame`, whichever comes first, and belongs to the run that calls `endGame` and to
/// those that handed it on; a scene that another run plays when the ending begins is ended there. The watch keeps the
/// first fault of each kind.
class SceneWatch {
 public:
  /// Every call of the script, before it takes effect.
  void called(CallName operation, Seconds time, const Runs& runs) {
    if (operation.reach() != CallName::Reach::none) staged(operation, time, runs);
  }
  /// After input block or cutscene mode has been switched.
  void switched(bool inputBlocked, bool inCutscene, Seconds time, const Runs& runs);
  /// A stored decision or a closing text, and the outcome if it tells one. Only the first counts.
  void endingBegins(std::string_view how, std::optional<bool> victory, Seconds time, const Runs& runs);
  /// What the next call does to a mission, which may settle it once the ending is decided: a loss stays a loss,
  /// and while a victory plays, a goal met and the counts toward it are still marked.
  enum class Settling { none, failure, accomplishment, count };
  void nextSettles(Settling kind) { settling = kind; }
  void gameEnds(const Runs& runs);
  /// A saved game keeps no scene.
  void resumed();

  /// The first fault, as a message that names the time, the two runs and their calls.
  [[nodiscard]] std::optional<std::string> fault(const Runs& runs) const;

  // ---- What happens once: a map's own text without popup parameters, a group that two runs spawn on one tile into
  // one squad in one round, a mission's status. A scenario names what its map repeats on purpose.

  void shown(std::string_view text, bool withParameters, Seconds time, const Runs& runs);
  void spawned(std::string_view group, int round, Seconds time, const Runs& runs);
  /// A status set that the mission has already.
  void statusAgain(int mission, std::string_view status, Seconds time, const Runs& runs);
  /// The first repeat of a text key, a spawned template or a mission that `allowed` does not name.
  [[nodiscard]] std::optional<std::string> repeated(const std::vector<std::string>& allowed) const;

  // ---- A goal's counter shown, or the goal accomplished, while it has not started. A scenario names the missions
  // whose map does so on purpose.

  void beforeStart(int mission, std::string_view what, Seconds time, const Runs& runs);
  /// The first of a mission that `allowed` does not name.
  [[nodiscard]] std::optional<std::string> early(const std::vector<MissionId>& allowed) const;

 private:
  /// A call that may open, show or end a scene, or carry the story on.
  void staged(CallName operation, Seconds time, const Runs& runs);

  struct Call {
    Seconds time{};
    int run = 0;
    std::string_view operation;
  };

  [[nodiscard]] bool belongsToEnding(int run, const Runs& runs) const;

  std::optional<Call> scene;  ///< The call that opened the scene that plays now.
  std::optional<std::string> sceneFault;
  std::optional<Call> ending;       ///< The call that began it.
  std::vector<Call> storyInEnding;  ///< From its beginning on.
  std::optional<int> endingRun;     ///< Once `endGame` has been called.
  std::optional<bool> victory;      ///< The outcome, once told.
  Settling settling = Settling::none;

  struct Once {
    std::string what;  ///< The text key, the template, or the mission.
    std::string detail;
    Seconds time{};
    int run = 0;
    std::string root;
  };
  std::vector<Once> seen;
  std::vector<std::pair<Once, Once>> repeats;  ///< The first and the second time.
  std::vector<Once> unstarted;                 ///< The mission, and what came before it started.
  void once(Once first, bool byOneRunToo);
};

}  // namespace campaign
