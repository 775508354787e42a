// A stand-in for the game: no terrain, combat rules, computer player or graphics, and a clock that only counts.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MapScript.h"
#include "engine/ScriptManager.h"
#include "headless/Battlefield.h"
#include "headless/Controls.h"
#include "headless/Dispatcher.h"
#include "headless/Journal.h"
#include "headless/SaveFile.h"
#include "headless/SceneWatch.h"
#include "headless/TextStore.h"
#include "headless/Words.h"
#include "headless/World.h"

namespace campaign {

/// Constructs a fresh script.
using ScriptLoader = std::function<std::unique_ptr<MapScript>(ScriptManager&)>;

enum class Outcome { unfinished, victory, defeat, ended };

std::string_view outcomeName(Outcome outcome);

/// Place units on `world.board`, call `start`, act through `Players`, and let `dispatcher` run in between.
///
/// The `ScriptManager` operations are the script's: they are traced. Others read and set the public members.
class HeadlessEngine final : public ScriptManager {
 public:
  /// The texts must outlive the engine.
  HeadlessEngine(ScriptLoader loader, const TextStore& texts);

  /// Loads the script and calls `onGameStart`.
  void start();
  /// Saves, and goes on from that save with a fresh script; what is pending goes on too: timed calls, requests and
  /// the script's actions under way. Throws `Refused` while a callback is suspended or an event is being delivered.
  /// The save lacks the keys left out, and those that begin with one of them and `_`, as a save that an older
  /// version of the map wrote before it had them.
  ///
  /// The game goes through `writeSaveFile` and `readSaveFile` on the way, so that every resume tries the file too.
  /// It may also lack every registration of some callbacks.
  void resume(std::span<const std::string> keysLeftOut = {}, std::span<const std::string> callbacksLeftOut = {});
  /// The game as a save keeps it, as the map of that name. Throws `Refused` while it cannot be saved.
  [[nodiscard]] SavedGame save(std::string_view map = {}) const;
  /// Goes on from the save with a fresh script, whether this engine has played before or not: only what the save
  /// keeps is the saved game's; the journal, the scenario's circumstances and the watches stay this engine's. The
  /// game-resume triggers fire, and once they have started the script hears `onGameResume`.
  void resume(SavedGame saved);
  [[nodiscard]] Outcome outcome() const;

  World world;
  Controls controls;
  Circumstances circumstances;
  Journal journal;
  SceneWatch scenes;
  Dispatcher dispatcher;
  Battlefield battlefield{world, dispatcher, *this};
  /// Whether `removeTrigger` refuses a name that is none of the script's callbacks, declared names or registrations,
  /// nor "".
  bool checksTriggerNames = false;
  /// Whether a key that the script stores, reads or deletes must be one that it declares (`MapScript::declares`): a
  /// key written out with a slip in it would otherwise read -1 without a word.
  bool checksSavedKeys = false;
  /// Since the last resume: the keys that its save held, and those that the script has read.
  struct {
    std::set<std::string, std::less<>> held;
    std::set<std::string, std::less<>> read;
  } sinceResume;

  // Time and turns
  void sleep(Seconds delay, PlainCallback callback) override;
  void runForPlayer(PlayerId player, PlainCallback callback) override;
  int getCurrentRound() override;
  int getCurrentTurn() override;
  void endTurn() override;
  void endGame() override;

  // Saved values
  void storeValue(std::string_view key, double value) override;
  double getValue(std::string_view key) override;
  void deleteValue(std::string_view key) override;

  // Missions
  void createMission(MissionId mission, Rank rank, TextKey title) override;
  void removeMission(MissionId mission) override;
  void setMissionXp(MissionId mission, int xp) override;
  void setMissionStatus(MissionId mission, MissionStatus status) override;
  MissionStatus getMissionStatus(MissionId mission) override;
  void setMissionProgress(MissionId mission, int progress) override;
  int getMissionProgress(MissionId mission) override;
  void setMaxMissionProgress(MissionId mission, int maxValue) override;

  // Cutscenes and subtitles
  void blockUI(bool block) override;
  void startCutscene() override;
  void stopCutscene() override;
  void continueAfterCutscene(PlainCallback callback) override;
  void displaySubtitle(TextKey text, std::optional<Seconds> readingTime = {}) override;
  void displaySubtitleAutoEx(TextKey text, Skippable skippable) override;
  void dismissSubtitle() override;
  void preparePopupText() override;
  void addPopupTextParameter(std::string_view name, int value) override;

  // Camera, fog and markers
  Task moveCameraEx(Tile tile, double zoom, Seconds duration, Block shouldBlock) override;
  CameraPosition getCurrentCameraPosition() override;
  void revealFogOfWar(Tile tile, int radius, Reveal reveal) override;
  void showMarkerAt(Tile tile) override;
  void showScaledMarkerAt(Tile tile, double scale) override;
  void hideMarkerAt(Tile tile) override;
  void removeAllMarkers() override;

  // Finding units
  std::optional<Unit> getUnitById(UnitId unit) override;
  std::optional<Unit> getUnitAt(Tile tile) override;
  UnitId getUnitIdFromTransporterByIndex(UnitId transporter, int slot) override;
  bool noUnitsLeft(PlayerId player) override;
  bool noUnitsLeftExt(PlayerId player, const std::vector<TemplateId>& notCounted) override;

  // Spawning and removing units
  Unit spawnUnit(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                 std::optional<AiState> state = {}) override;
  void spawnUnits(PlayerId player, TemplateId templateId, Tile tile, SquadId squad, std::optional<AiState> state,
                  int count) override;
  Unit spawnUnitFreeTileSearch(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) override;
  Unit spawnUnitWithTransporter(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile,
                                SquadId squad) override;
  Unit spawnUnitWithTransporterFreeTileSearch(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile,
                                              SquadId squad) override;
  void removeUnitEx(UnitId unit, Animate animate) override;

  // Acting for a unit
  Task moveUnitEx(UnitId unit, Tile tile, Block shouldBlock) override;
  Task attackUnitEx(UnitId attacker, UnitId target, Block shouldBlock) override;
  Task unloadUnitFromTransporterEx(UnitId transporter, UnitId cargo, Tile tile, Block shouldBlock) override;
  void captureUnit(UnitId capturer, UnitId target, TextKey text) override;
  Task captureUnitEx(UnitId capturer, UnitId target, Block shouldBlock) override;
  Task transformUnit(UnitId unit, Tile tile, int index, Block shouldBlock) override;
  void rotateUnit(UnitId unit, FaceDirection direction) override;
  void fortifyUnit(UnitId unit) override;
  void camouflageUnit(UnitId unit) override;
  void activateSonar(UnitId unit) override;
  void detectMines(UnitId unit) override;
  void disableComponent(UnitId unit, ComponentType component, int componentIndex = 0) override;
  void enableComponent(UnitId unit, ComponentType component, int componentIndex = 0) override;

  // The computer's squads
  OrderId addOrder(SquadId squad, Target target, int radius, AiOrder kind) override;
  void removeOrder(SquadId squad, OrderId order) override;
  void removeAllOrders(SquadId squad) override;
  void enableOrderFlag(OrderId order, AiOrderFlag flag) override;
  void disableOrderFlag(OrderId order, AiOrderFlag flag) override;
  int getSquadOrderCount(SquadId squad) override;
  void changeSquadState(PlayerId player, SquadId squad, AiState state) override;
  void setAiAttackPriority(TemplateId templateId, int priority, Preferred preferred) override;
  void setSquadCamouCount(SquadId squad, int count) override;
  void setSquadFortifyCount(SquadId squad, int count) override;
  void disableAICalculation() override;

  // Gold and bases
  void gainGold(PlayerId player, int amount) override;
  void setReinforcementPoints(UnitId base, Tile edgeTile, Tile innerTile) override;
  void removeReinforcementsFromBase(UnitId base, TemplateId templateId) override;

  // Tiles and buttons
  void disableAllTilesExcept(Tile tile) override;
  void enableAdditionalTile(Tile tile) override;
  void enableAllTiles() override;
  void disableInteractionButton(InteractionButton button) override;
  void enableInteractionButton(InteractionButton button) override;
  void disableAllInteractionButtons() override;
  void blockInteractionButton(InteractionButton button) override;
  void unblockInteractionButton(InteractionButton button) override;
  void startHighlightingInteractionButton(InteractionButton button) override;
  void stopHighlightingInteractionButton(InteractionButton button) override;
  void disableEndTurnButton() override;
  void enableEndTurnButton() override;
  void startHighlightingEndTurnButton() override;
  void stopHighlightingEndTurnButton() override;
  void disableSkipCutsceneButton() override;
  void disableSkipReplayButton() override;

  // Guidance by finger and controller
  void showFingerAtTile(Tile tile, Seconds fadeIn) override;
  void moveFingerToTile(Tile tile) override;
  void loopFingerClicks(Seconds interval) override;
  void hideFinger() override;
  bool isControllerConnected() override;
  void setControllerCursorEnabled(bool enabled) override;
  void setControllerCursorPosition(Tile tile) override;
  void showControllerButtonAtTile(ControllerButton button, Tile tile, Seconds fadeIn) override;
  void hideControllerButton() override;

  // Chance and the console
  int random(int lowest, int highest) override;
  void print(std::string_view line) override;

  // Behind `Unit`
  UnitState readUnit(UnitId unit) override;
  UnitId readCargo(UnitId holder, int slot) override;
  void setHealth(UnitId unit, int health) override;
  void setActionPoints(UnitId unit, double points) override;
  void setAttacksPerTurn(UnitId unit, int attacks) override;
  void setMaxPlaneTurns(UnitId unit, int turns) override;
  void setPlaneTurns(UnitId unit, int turns) override;
  void setIsAttackable(UnitId unit, bool attackable) override;
  void setCanBeCaptured(UnitId unit, bool capturable) override;

 private:
  void addTrigger(Trigger&& trigger) override;
  void removeTriggersNamed(std::string_view triggerName) override;
  void resumeAfter(Seconds delay, std::coroutine_handle<> waiting) override;

  /// Every operation begins with this, which traces it. False once the game is over: a command then does nothing.
  template <class... Arguments>
  bool accept(CallName operation, const Arguments&... arguments) {
    dispatcher.countWork();
    if (dispatcher.over()) return false;
    scenes.called(operation, dispatcher.now(), dispatcher.runs);
    if (journal.keepsCalls) note(JournalLine::Kind::call, words(operation.name(), arguments...));
    return true;
  }
  /// The same for a command about a unit. Null if the command is to do nothing.
  template <class... Arguments>
  BoardUnit* acceptFor(CallName operation, UnitId unit, const Arguments&... arguments) {
    return accept(operation, unit, arguments...) ? world.board.find(unit) : nullptr;
  }
  void note(JournalLine::Kind kind, std::string text);
  /// Adds a line to what the player sees.
  void tell(const auto&... parts) {
    if (journal.keepsStory) note(JournalLine::Kind::story, words(parts...));
  }

  std::unique_ptr<MapScript> loadScript();
  void checkSavedKey(std::string_view key) const;
  void beginTurn(Turn turn);
  void showSubtitle(TextKey text);
  void tellMission(const MissionState& mission);
  /// The mission whose counter the text is: `TITLE_COUNTER...` for the mission of that title or, if there is none,
  /// for the one mission whose title differs from it in its last digits only.
  [[nodiscard]] std::optional<MissionId> missionCounted(std::string_view text) const;
  void tellExperience();
  void leaveCutscene();
  void sceneSwitched() {
    scenes.switched(controls.inputBlocked, controls.inCutscene, dispatcher.now(), dispatcher.runs);
  }
  Unit spawn(PlayerId player, TemplateId templateId, Tile tile, SquadId squad);
  /// Tells the scene watch of a group that the script spawns.
  void watchSpawn(PlayerId player, TemplateId templateId, Tile tile, SquadId squad);
  Unit spawnLoaded(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile, SquadId squad);
  /// Stands in for a unit that a script spawns after the end of the game.
  Unit stillborn(PlayerId player, TemplateId templateId, Tile tile);
  void refuseUnlessSavable() const;
  void finishAction(const UnitAction& action);
  void finishAttack(UnitId attacker, UnitId target);
  /// Lets the time of an action pass, unseen by the trace.
  Task pause(Seconds duration, Block shouldBlock);

  ScriptLoader loader;
  const TextStore& texts;
  PopupParameters popupParameters;
  std::vector<std::pair<std::string, int>> afterCutscene;  ///< The callbacks and the runs that asked for them.
};

}  // namespace campaign
