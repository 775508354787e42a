#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "library/Constants.h"
#include "library/Rows.h"
#include "library/Saved.h"
#include "library/ScriptPart.h"
#include "library/Stage.h"
#include "library/Text.h"
#include "library/Units.h"

namespace campaign {

inline constexpr double NORMAL_ZOOM = 0.7;
inline constexpr double BIG_SHIP_MARKER_SCALE = 1.3875;

enum class BigShip : bool { no, yes };
enum class EnableCursor : bool { no, yes };
enum class RemoveMarker : bool { no, yes };
enum class RemoveSubtitle : bool { no, yes };

/// What the cutscene queue plays. Two entries are the same scene when they are the same callback.
using Scene = PlainCallback;

/// An attack as `checkForAoe` sees it.
struct AoeCheck {
  enum class Kind { singleAttack = -1, areaWithoutHits = 0, areaWithHits = 1 };

  Kind kind;
  std::vector<Unit> unitsHit;  ///< Filled for `areaWithHits` only.
};

/// The operations that missions, cutscenes, spawns, warnings and tutorial steps are built from.
///
/// Several share a name with one of the engine's and add blocking or pauses to it, so a script always says
/// `utils.` or `engine.`. Whatever blocks input here ends by unblocking it, whoever had blocked it before.
/// None of this object's state is saved.
class Utils : public ScriptPart {
 public:
  explicit Utils(StagedScript& script) : ScriptPart{script}, staged{script.stagedEngine()} {}

  // ---- The stage (Stage.h)

  /// Waits until this run may show a scene, and takes the stage for it: at once if nothing else plays. Every
  /// operation below that shows something begins with it.
  StageEntry takeStage() { return staged.takeStage(); }
  /// Whether this run may show something now without waiting.
  [[nodiscard]] bool onStage() { return staged.stage.mayShow(CurrentRun::get()); }
  /// Between two scenes of one run: the scenes that wait for the stage play first, and then this run takes it back.
  /// Nothing, and no time, when none waits.
  [[nodiscard]] Task passStage() { return staged.passStage(); }

  // ---- Missions (Missions.cpp)

  void disablePlayerInteraction();
  void enablePlayerInteraction();
  void createMissions(std::span<const MissionRow> missions);
  void updateMissionProgress(MissionId mission, int change);
  void incrementMissionProgress(MissionId mission);
  void decrementMissionProgress(MissionId mission);
  /// Shows the text with "x" set to the number, a counter's progress or any other: 3 seconds with input blocked.
  Task showMissionProgress(int progress, TextKey text);
  /// Sets the status, then 2 seconds with input blocked.
  Task setMissionStatus(MissionId mission, MissionStatus status);
  /// Sets all three, then 2 seconds with input blocked.
  Task setMissionStatusAndProgress(MissionId mission, MissionStatus status, int progress, int maxValue);
  void setMissionProgress(MissionId mission, int progress, int maxValue);
  /// Accomplishes the mission if it is `IN_PROGRESS`.
  void missionCheckerAccomplish(MissionId mission);

  // ---- Saved lists (SavedLists.cpp)

  /// By value: each id under "<name>_<id>", the largest under "<name>_highest"; and the order, as the length under
  /// "<name>_order" and each id under "<name>_order_<position>". Keys of ids that have left the list are not
  /// deleted, but the order leaves them out.
  void saveValuesFromTableIntoSavefile(const SavedListName& saveName, UnitList list);
  /// Gives a list saved by value in the order saved, without repeats. One saved without its order comes back in
  /// ascending order, with the ids of every key that is left.
  [[nodiscard]] std::vector<UnitId> loadValuesFromSavefileIntoeEmptyTable(const SavedListName& saveName);
  /// The order of a list saved by value, repeats included; nothing for one saved without it.
  [[nodiscard]] std::optional<std::vector<UnitId>> loadSavedOrder(const SavedListName& saveName);
  std::vector<UnitId>& addValueToTableAndSave(UnitId value, const SavedListName& saveName, std::vector<UnitId>& list);
  /// Takes out the first equal element and deletes its key. The highest key is never lowered.
  std::vector<UnitId>& removeValueFromTableAndSave(UnitId value, const SavedListName& saveName,
                                                   std::vector<UnitId>& list);
  /// By position: element i, counted from 1, under "<name>_<i>".
  void saveValuesFromTableIntoSavefileByCounter(const SavedListName& saveName, UnitList list);
  void saveValuesFromTableIntoSavefileByCounter(const SavedListName& saveName, std::span<const double> list);
  /// Fills the list from one saved by position, up to the first -1.
  std::span<UnitId> loadValuesFromSavefileIntoExistingTable(const SavedListName& saveName, std::span<UnitId> list);
  std::span<double> loadValuesFromSavefileIntoExistingTable(const SavedListName& saveName, std::span<double> list);

  // ---- Cutscenes, subtitles, camera, fog and markers (Cutscenes.cpp)

  /// 1 second.
  ScriptManager::Wait antiRush() { return engine.wait(1s); }
  /// Dismisses the subtitle, then 1 second.
  Task hideDialogue();
  /// The markers and the tutorial finger.
  void hideAllMarkers();
  /// Cutscene mode on, then 1 second.
  Task startCutscene();
  /// 1 second, then cutscene mode off.
  Task endCutscene();
  /// Takes the duration and 1 blank second.
  Task displaySubtitleWithDuration(TextKey text, Seconds duration);
  void endGame();
  void printUnitInfo(Unit unit);
  /// Moves the camera, then lifts the fog.
  Task revealArea(Tile tile, Seconds camMoveDuration, int revealRadius, Block shouldBlock);
  /// Covers the fog at `hideTile`, waits 1 second, then moves the camera to `returnTile`.
  Task hideArea(Tile returnTile, Seconds camMoveDuration, int revealRadius, Tile hideTile, Block shouldBlock);
  /// `revealArea`, then a marker.
  Task showAndMarkUnit(Tile tile, Seconds camMoveDuration, int revealRadius, Block shouldBlock,
                       BigShip isBigShip = BigShip::no);
  /// `hideAllMarkers`, then `hideArea`.
  Task hideMarkerAndMoveBack(Tile returnTile, Seconds camMoveDuration, int revealRadius, Tile hideTile,
                             Block shouldBlock);
  /// Moves the camera closer in and sets a marker. The fog stays.
  Task highlightUnit(Tile tile, Seconds camMoveDuration, Block shouldBlock, BigShip isBigShip = BigShip::no);
  /// Lifts the fog and shows a marker for a while. The camera stays.
  Task markUnit(Tile tile, int revealRadius, Seconds markDuration, BigShip isBigShip = BigShip::no);

  // ---- Enter-tile triggers over hex areas (HexAreas.cpp). Tiles with a negative column or row are left out.

  /// On every tile within the radius.
  void addOnEnterAreaTrigger(Tile centre, int radius, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback,
                             TriggerName name = {});
  /// On every tile at exactly the radius.
  void addOnEnterCircleTrigger(Tile centre, int radius, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback,
                               TriggerName name = {});
  /// On a triangle of `radius` rows, from the start row down. Direction 1 runs east and narrows, -1 runs west
  /// and widens.
  void createSector(Tile start, int radius, int direction, UnitFilter unit, Stop stopUnit,
                    CallbackFor<EnterTile> callback, TriggerName name = {});

  // ---- Spawning, transport and waypoints (Spawning.cpp)

  UnitId spawnUnitFromTable(SpawnRow row);
  UnitId spawnUnitFromShortTable(PlayerId player, SquadId squad, ShortSpawnRow row);
  /// Gives the transporter, and stores its cargo's id under "transportedUnit".
  UnitId spawnUnitInTransporter(SpawnRow row, TemplateId transporter);
  Task moveTransporterAndUnloadIt(UnitId transporter, UnitId cargo, Tile moveTile, Tile unloadTile);
  /// Stages a killing attack, unless the victim is gone already.
  Task killUnit(UnitId attacker, UnitId victim);
  void camouflageSquad(UnitList units);
  void removeSquad(UnitList units);
  /// These two switch the land-unit menu of every carrier, whichever is named.
  void addLandUnitsToBase(UnitId carrier);
  void removeLandUnitsFromBase(UnitId carrier);
  /// Gives the squad its waypoints again once it has no orders left.
  void checkWaypoints(const AiCalculation& calculation, TileList waypoints);
  void addWaypoints(SquadId squad, TileList waypoints);

  // ---- Attack warnings (Warnings.cpp)

  using WarningFunction = Task (Utils::*)(Unit);

  [[nodiscard]] static AoeCheck checkForAoe(const HasAttacked& attack);
  /// Warns for the defender of a single attack, whatever its template, or for each unit of the needed template
  /// that an area attack hit. Mines warn for nobody.
  Task attackedWarning(HasAttacked attack, WarningFunction warn, std::optional<TemplateId> neededTemplate = {});
  /// Shows the player, in their own turn, the guarded unit that was attacked last. The text is by its template: an
  /// airfield, harbor or headquarters of either side or the shipyard gets the building's warning, supply crates the
  /// camp's, any other unit the unit's; carriers, battleships and destroyers get the larger marker.
  Task protectBuildingOrUnit(Unit defender);
  /// Tells the player at once to spare a building.
  Task stopAttackingBuilding(Unit defender);

  // ---- The cutscene queue (CutsceneQueue.cpp)

  /// Plays `queueTable` in order with input blocked, each scene at most once until the queue runs empty. Returns
  /// at once while a scene is playing: that run reaches the new entries.
  Task cutsceneQueue();
  Task transitionToCutsceneQueue();

  std::deque<Scene> queueTable;

  // ---- Tutorial and controller guidance (Guidance.cpp)

  /// Shows the button over the tile until it has been released that many times.
  void showControllerButtonGfx(ControllerButton button, int buttonPressesNeeded, Tile tile, EnableCursor enableCursor);
  void removeControllerButtonGfx();
  void cursorOver();
  void cursorOverUnitSinglePress(Tile tile, EnableCursor enableCursor);
  void cursorOverUnitDoublePress(Tile tile, EnableCursor enableCursor);
  SCRIPT_CALLBACK(void, cursorOverUnitSinglePressDisable, Tile tile);
  SCRIPT_CALLBACK(void, cursorOverUnitDoublePressDisable, Tile tile);
  /// Switches the cursor on and waits for it to reach the target. Gives false if no controller is connected.
  bool guideCursorTo(Tile target, CallbackFor<Tile> onArrival);
  /// Leaves the release registration and the count of presses, but such a press no longer switches the cursor off.
  void cleanupController();
  void checkControllerAndHideButton();
  void onControllerConnect();
  void onControllerDisconnect();
  void tutorialEnableAndHighlightButton(InteractionButton button);
  void tutorialDisableButton(InteractionButton button);
  void tutorialBlockButton(InteractionButton button);
  /// The start of a step: locks the board and removes the step's trigger and the last step's guidance.
  void tutorialFunctionInit(TriggerName name, RemoveSubtitle removeSubtitle, RemoveMarker removeMarker);

  // The plain and NoFinger forms open only the target; the AddTile and OuterShipTile forms open it as well.
  // All but OuterShipTile mark it. With a controller an attack or move takes two presses, a selection one.
  void tutorialAttackOrMovePreparation(Tile target);
  void tutorialAttackOrMovePreparationNoFinger(Tile target);
  void tutorialAttackOrMovePreparationAddTile(Tile target);
  void tutorialAttackOrMovePreparationOuterShipTile(Tile target);
  void tutorialSelectionPreparation(Tile target);
  void tutorialSelectionPreparationNoFinger(Tile target);
  void tutorialSelectionPreparationAddTile(Tile target);
  void tutorialSelectionPreparationOuterShipTile(Tile target);

  /// The name of the registrations that guide the cursor to a unit, which a tutorial's own share.
  const TriggerLabel cursorOverUnit{script, "cursorOverUnit"};

 private:
  void showMarker(Tile tile, BigShip isBigShip);

  SCRIPT_CALLBACK(Task, prepareProtectIt);
  SCRIPT_CALLBACK(Task, protectIt);
  SCRIPT_CALLBACK(void, removeControllerButtonGfxEnable);
  SCRIPT_CALLBACK(void, removeControllerButtonGfxDisable);

  /// A scene stopped because the ending has begun does not stop the queue, which may hold the ending.
  Task playQueued(Scene scene);

  StagedEngine& staged;
  std::vector<Scene> showedScenes;
  bool cutsceneActive = false;

  // The guarded unit attacked last, and whether its warning waits for the player's turn: kept in the saved game,
  // where the request for the warning waits too. These were `defenderId`, `templateId` and `alreadyTriggered`, which
  // a resume forgot while the request stayed.
  SavedKey<UnitId> warnedUnit{script, "warnedUnit"};
  SavedKey<TemplateId> warnedTemplate{script, "warnedTemplate"};
  SavedKey<bool> warningAsked{script, "warningAsked"};

  TriggerLabel controllerButtonReleased{script, "removeControllerButtonGfx"};
  /// "transportedUnit": the cargo of the transporter that `spawnUnitInTransporter` gave last.
  SavedKey<UnitId> transportedUnit{script, "transportedUnit"};

  int controllerButtonPressesNeeded = 0;
  int controllerButtonPressedCount = 0;
  bool controllerButtonOutdated = false;  ///< The step that showed the last graphic is over.
};

// The two warning functions, as `attackedWarning` takes them.
inline constexpr Utils::WarningFunction protectBuildingOrUnit = &Utils::protectBuildingOrUnit;
inline constexpr Utils::WarningFunction stopAttackingBuilding = &Utils::stopAttackingBuilding;

}  // namespace campaign
