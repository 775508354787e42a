#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "library/Format.h"
#include "library/LossWatch.h"
#include "library/Orders.h"
#include "library/Saved.h"
#include "library/Utils.h"

namespace campaign {

/// What a callback takes that serves a sighting and an attack alike.
using Contact = std::variant<Sighted, HasAttacked>;

/// The unit of this template in an attack: the attacker, else the defender, else the first one hit.
std::optional<Unit> unitOfTemplateIn(const HasAttacked& attack, TemplateId templateId);

/// A map script with the library, and the short patterns that many maps share.
class BasicMap : public SavingScript {
 public:
  using SavingScript::SavingScript;

  Utils utils{*this};
  Orders orders{engine};
  /// Hears of the units that leave play without a unit-destroyed: cargo and the crews of cleared bunkers and nests.
  LossWatch losses{*this};

  // ---- Missions

  /// Whether the mission is `NOT_STARTED`.
  [[nodiscard]] bool isNew(MissionId mission);
  [[nodiscard]] bool isInProgress(MissionId mission);
  [[nodiscard]] bool hasFailed(MissionId mission);
  [[nodiscard]] bool isAccomplished(MissionId mission);
  [[nodiscard]] bool allAccomplished(std::initializer_list<MissionId> missions);
  /// Starts the mission only while it is new, so that one finished meanwhile is not reopened. No wait.
  void startIfNew(MissionId mission);
  /// The same through `utils.setMissionStatus`: 2 seconds with input blocked if it starts, none if not.
  Task startIfNewAndWait(MissionId mission);
  /// Starts those that are new, all at once. 2 seconds with input blocked, even if none starts.
  Task announceMissions(std::same_as<MissionId> auto... missions) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    (startIfNew(missions), ...);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  // ---- Counters. A show function is `showCounter`, then the accomplishment if `isDue`. That second look
  // matters: a count made during the popup gets no popup of its own, because the queue drops the repeat.

  /// Progress 0, and the target as the maximum.
  void resetCounter(Counter counter);
  /// Raises the progress and asks for the prepare function in the player's turn.
  void count(Counter counter, PlainCallback prepare);
  /// Shows the popup if the progress is below the target.
  Task showCounter(Counter counter);
  /// For a long count: the same, but only at 1, at every fifth and at the last three before the target.
  Task showCounterAtMilestones(Counter counter);
  /// Whether the target is reached and the mission has yet to be accomplished.
  [[nodiscard]] bool isDue(Counter counter);
  /// Accomplishes the mission if it `isDue`. No wait.
  void accomplishIfDue(Counter counter);
  /// A whole show function: the popup; at the target the counting trigger, if one is named, is removed and the
  /// mission accomplished through `utils.setMissionStatus`.
  Task showOrAccomplish(Counter counter, std::optional<TriggerName> countingTrigger = {});
  /// The popup of a text that shows the total as "y" too: 3 seconds with input blocked.
  Task showCountOutOf(TextKey text, int progress, int total);

  // ---- Scenes

  /// Appends the scene to the cutscene queue and runs the queue.
  Task queueScene(Scene scene);
  /// A cutscene that is nothing but its subtitles.
  Task playCutscene(std::same_as<Subtitle> auto... subtitles) { return playSubtitles({subtitles...}); }
  /// A subtitle with 2 blank seconds after it, in place of the usual one.
  Task sayAndPause(TextKey text, Seconds duration);
  /// The subtitle is up while the camera travels to the tile; then `hideDialogue`.
  Task sayWhileMoving(TextKey text, Tile tile, Seconds camMoveDuration, double zoom = NORMAL_ZOOM);
  /// The subtitle is up while the camera travels to the site and `markUnit` shows it in radius 1; then `hideDialogue`.
  Task sayAndMark(TextKey text, Tile site, Seconds camMoveDuration, Seconds markDuration);
  /// Takes the camera to the unit at the normal zoom, and waits for it. Nothing if the unit is gone.
  Task moveCameraToUnit(UnitId unit, Seconds camMoveDuration);
  /// Where the camera is now, to bring it back after a scene.
  [[nodiscard]] Tile cameraTile();
  /// The tile of the unit, unless it is gone.
  [[nodiscard]] std::optional<Tile> tileOf(UnitId unit);

  // ---- Triggers

  /// One enter-tile trigger per tile, for every unit of the player.
  void addTileLine(TileList tiles, Stop stopUnit, CallbackFor<EnterTile> callback);
  /// The same for the units that pass the filter.
  void addTileLine(TileList tiles, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback);
  /// The player's capture of the building, then its destruction while it is the computer's.
  void addCaptureOrDestroyGoal(TemplateId templateId, UnitId building, const Callback<Task()>& callback);
  void addCaptureOrDestroyGoal(TemplateId templateId, UnitId building, const Callback<void()>& callback);
  /// Calls the spawner at the start of the computer's turn, that many rounds from now.
  void armSpawner(CallbackFor<Turn> spawner, int rounds, TriggerName name = {});

  // ---- Units

  void spawnAll(SpawnTable table);
  void spawnAll(PlayerId player, SquadId squad, ShortSpawnTable table);
  /// Each unit on the tile with the same position in the list.
  void spawnAll(PlayerId player, SquadId squad, TemplateList units, TileList tiles);
  /// Spawns the row's unit and moves it to the tile.
  Task spawnAndWalk(SpawnRow row, Tile destination, Block shouldBlock);
  /// Spawns the rows one by one; each unit has arrived before the next comes.
  Task marchIn(PlayerId player, SquadId squad, ArrivalTable table);
  /// Spawns planes of the player, in `PLAYER_SQUAD`, aboard the carrier. Nothing if it is gone.
  void planesInCarrier(UnitId carrier, TemplateId plane, int planes);

  // These four do nothing if the unit is gone. Action points hold for this turn, and `freeze` leaves none.
  void freeze(UnitId unit);
  void resetActionPoints(UnitId unit, double points);
  void setAttackable(UnitId unit, bool attackable);
  void setCapturable(UnitId unit, bool capturable);

  /// One of the alternatives, by a draw from 0 to their number less 1.
  template <class Table>
  [[nodiscard]] const auto& pickAtRandom(const Table& alternatives) {
    return alternatives[static_cast<std::size_t>(engine.random(0, lengthOf(alternatives) - 1))];
  }

 private:
  Task playSubtitles(std::vector<Subtitle> subtitles);
};

}  // namespace campaign

/// Declares the prepare function `name`: asked for in the player's turn, it queues the scene.
#define PREPARE_CALLBACK(name, scene)                  \
  ::campaign::Callback<::campaign::Task()> name {      \
    *this, #name, [this] { return queueScene(scene); } \
  }

/// Declares the has-attacked callback `name`. The further arguments are those of `Utils::attackedWarning`: the
/// warning function and, as a rule, the guarded template.
#define WARNING_CALLBACK(name, ...)                                                                             \
  ::campaign::Callback<::campaign::Task(::campaign::HasAttacked)> name {                                        \
    *this, #name, [this](::campaign::HasAttacked attack) { return utils.attackedWarning(attack, __VA_ARGS__); } \
  }

/// Ends a map's source file, in namespace `campaign`: makes the script known to the list of maps.
#define EXPORT_MAP(name) \
  std::unique_ptr<MapScript> load_##name(ScriptManager& engine) { return std::make_unique<name>(engine); }
