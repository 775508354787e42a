// The engine as a map's script sees it: the game's, behind the stage that scenes take one at a time and behind the
// close of the story once the map's ending is decided.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/MapScript.h"

namespace campaign {

class StagedEngine;

/// A run that waits its turn for the stage, suspended where it asked for it, with no engine call: the stage resumes
/// it when it gives it the stage, or when the story is over for it. A task destroyed meanwhile leaves the queue.
class StageTurn {
 public:
  StageTurn(StagedEngine& engine, CurrentRun::Id run) : engine{engine}, run{run} {}
  StageTurn(const StageTurn&) = delete;
  StageTurn& operator=(const StageTurn&) = delete;
  ~StageTurn();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting);
  void await_resume() const noexcept { CurrentRun::set(run); }

 private:
  friend class Stage;
  friend class StagedEngine;

  StagedEngine& engine;
  CurrentRun::Id run;
  std::coroutine_handle<> handle;
};

/// Which of the script's runs may show what.
///
/// A scene is what a run shows from blocking input, starting cutscene mode or asking for the stage until both
/// are off again and the run waits. While one run holds the stage, a release by another does nothing, and a run
/// that asks for it waits its turn, in the order asked. A run that ends while it holds the stage leaves it to
/// whoever comes next.
///
/// Once the ending is decided, only the run that owns it goes on with the story: the others' story commands do
/// nothing, and they end at their next wait. The decision is in the saved game under "decidedEnding".
class Stage {
 public:
  using Run = CurrentRun::Id;
  enum class Outcome { victory, defeat };
  /// The key of the decision in the saved game.
  static constexpr std::string_view decisionKey = "decidedEnding";
  /// Where `holdDefeat` keeps a defeat that is held.
  static constexpr std::string_view heldDefeatKey = "heldDefeat";

  /// Input block or cutscene mode, and the run that switched it on.
  struct Switch {
    bool on = false;
    Run by = 0;
  };

  /// Whether the run may show something now: it holds the stage, or nobody does.
  [[nodiscard]] bool mayShow(Run run) const { return !holder || holder == run || !holderAlive; }
  /// Takes the stage if the run may show something, else queues it. True if it holds the stage now.
  bool tryTake(Run run);
  /// Whether switching input block or cutscene mode goes through: not a release in the middle of a scene
  /// that another run switched on itself.
  bool mayTurn(Switch& which, Run run, bool on);
  /// The running run waits: a scene that it has ended leaves the stage to the next now.
  void waits() {
    if (releasing && holder == current()) release();
  }
  /// The run waits in the queue, suspended.
  void queue(StageTurn& turn);
  /// The run holds the stage between two of its scenes, and runs wait for it: the next takes it, and the run queues
  /// behind them. False if it holds none, is in a scene, plays the ending, or none waits.
  bool passes(Run run);
  /// A run that the game started has begun, or has ended.
  void started(Run run) { live.push_back(run); }
  void finished(Run run);
  /// The running run, or 0 outside every run of this script, as in `onGameStart`.
  [[nodiscard]] Run current() const;

  /// Whether the run may go on with the story.
  [[nodiscard]] bool storyOpenFor(Run run);
  /// Whether every run may, as it is known that nothing is decided.
  [[nodiscard]] bool surelyOpen() const { return !keepsEndings || (outcome && !*outcome); }
  /// Nothing for a map that keeps no ending, or until one is decided.
  [[nodiscard]] std::optional<Outcome> decided();
  /// Keeps the outcome in the saved game: at once, or once the ending begins where it waits behind a scene of another
  /// run than the queue's. The run that decides goes on with the story if `owned`. If `behindTheScene`,
  /// so does the run that plays a scene now, until it leaves the stage, and the run that plays the cutscene queue,
  /// which plays the ending after the scenes queued ahead of it: also while it still waits for the stage.
  void decide(Outcome outcome, bool owned, bool behindTheScene = false);
  /// The run that plays the cutscene queue, or waits for the stage to play it; 0 once the queue has run empty.
  void queuePlayedBy(Run run) { queueRun = run; }
  /// For a map whose defeat waits behind the scenes asked for before it: no victory can be decided once it is held,
  /// and the story goes on until it is decided. It is in the saved game under "heldDefeat".
  void holdDefeat();
  [[nodiscard]] bool defeatHeld();
  void holdDefeats() { holdsDefeats = true; }
  /// The running run plays the ending, and holds the stage from now on.
  void beginEnding();
  /// For a map whose endings go through `decide`.
  void keepEndings() { keepsEndings = true; }
  /// A command made outside every run: the game has just started, with nothing decided.
  void noteNewGame();
  /// The game has been resumed: a command made outside every run, as in `MapScript::onGameResume`, reads the saved
  /// game as any other.
  void noteResumedGame() { resumed = true; }
  /// Whether a command made now is made as a new game starts: outside every run, in a game that was not resumed.
  [[nodiscard]] bool startingNewGame() const { return !resumed && current() == 0; }

  Switch input;
  Switch cutscene;

 private:
  friend class StagedEngine;
  explicit Stage(ScriptManager& game) : game{game} {}

  friend class StageTurn;

  void take(Run run);
  void release();
  /// The run waits in the queue no more.
  void leaveQueue(Run run);
  /// A queued run that may go on now: the one given the stage, else one for which the story is over. Null if none.
  StageTurn* nextToWake();
  /// Whether `nextToWake` may find one: a quick look, as every wait asks.
  [[nodiscard]] bool mayWake() const {
    return !given.empty() || (!waiting.empty() && keepsEndings && outcome && *outcome);
  }
  void leave(StageTurn& turn);

  ScriptManager& game;
  Run holder = 0;
  bool holderAlive = false;
  bool releasing = false;          ///< The holder has switched both off, and gives the stage up at its next wait.
  std::deque<StageTurn*> waiting;  ///< Each suspended, in the order asked.
  std::vector<StageTurn*> given;   ///< Given the stage, to be resumed once the run that gave it up has waited.
  std::vector<Run> live;

  bool keepsEndings = false;

  std::optional<std::optional<Outcome>> outcome;  ///< Unknown until read from the saved game, or until a new game.
  Run owner = 0;
  bool ownerAlive = false;
  bool forGood = false;
  Run ahead = 0;  ///< Plays its scene to its end although the ending is decided.
  Run queueRun = 0;
  Run queueAhead = 0;       ///< Plays the scenes queued ahead of the ending, and then the ending.
  bool storeLater = false;  ///< The decision goes into the saved game as its ending begins.

  bool holdsDefeats = false;
  std::optional<bool> held;  ///< Unknown until read from the saved game, or until a new game.
  bool resumed = false;
};

/// Hears what the script does to units and registrations, for the library's own bookkeeping of them.
class EngineObserver {
 public:
  /// After a spawn that gave this unit.
  virtual void spawned(Unit unit) = 0;
  /// After a spawn on the tile, also one that gave nothing.
  virtual void spawnedAt(Tile tile) = 0;
  /// Before the unit and its cargo are taken off the map.
  virtual void removing(UnitId unit) = 0;
  /// After the game has been asked to remove the registrations of that name.
  virtual void triggersRemoved(std::string_view triggerName) = 0;
  /// After the script has asked the game to end the running turn.
  virtual void turnEndAsked() {}
  /// Whether a run that the game starts with this event goes on (`MapScript::admitsRun`).
  [[nodiscard]] virtual bool admits([[maybe_unused]] const Event& event) { return true; }

 protected:
  ~EngineObserver() = default;
};

/// What `takeStage` gives: it waits only if another run holds the stage.
class [[nodiscard]] StageEntry {
 public:
  explicit StageEntry(StagedEngine& engine) : engine{engine} {}

  bool await_ready();
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> waiting);
  void await_resume() const;

 private:
  StagedEngine& engine;
  std::optional<Task> queued;
};

/// Hands every command on to the game, and keeps the rules of `Stage`; after `endGame` it hands none on.
class StagedEngine final : public ScriptManager {
 public:
  explicit StagedEngine(ScriptManager& game) : game{game}, stage{game} {}

  ScriptManager& game;
  Stage stage;

  /// Goes on once the running run holds the stage: at once if it holds it or nobody does. Once the story is over
  /// for the run, at once too, and its commands then do nothing until its next wait ends it.
  StageEntry takeStage() { return StageEntry{*this}; }
  /// Whether the running run may go on now, holding the stage.
  bool enterStage();
  /// Waits its turn for the stage, with no engine call: it goes on at the moment the run before it leaves the stage,
  /// at that run's wait or end, or once the story is over for it.
  Task queueForStage();
  /// See `Utils::passStage`.
  Task passStage();
  /// Resumes, one after the other, the queued runs that may go on: each runs until it waits or ends. Called once the
  /// running run has handed its handle to the game, or has ended, so that one callback still runs at a time.
  void wakeWaiting() {
    if (!ended && stage.mayWake()) wakeEach();
  }
  /// A run that the game started has ended.
  void finished(CurrentRun::Id run);
  /// Each observer outlives the engine's use, and hears in the order in which it began to observe.
  void observe(EngineObserver& watcher) { observers.push_back(&watcher); }
  /// Whether every observer lets a run that the game starts with this event go on. Each hears of every such event.
  [[nodiscard]] bool admits(const Event& event);

  void sleep(Seconds delay, PlainCallback callback) override;
  void runForPlayer(PlayerId player, PlainCallback callback) override;
  int getCurrentRound() override;
  int getCurrentTurn() override;
  void endTurn() override;
  void endGame() override;
  void storeValue(std::string_view key, double value) override;
  double getValue(std::string_view key) override;
  void deleteValue(std::string_view key) override;
  void createMission(MissionId mission, Rank rank, TextKey title) override;
  void removeMission(MissionId mission) override;
  void setMissionXp(MissionId mission, int xp) override;
  void setMissionStatus(MissionId mission, MissionStatus status) override;
  MissionStatus getMissionStatus(MissionId mission) override;
  void setMissionProgress(MissionId mission, int progress) override;
  int getMissionProgress(MissionId mission) override;
  void setMaxMissionProgress(MissionId mission, int maxValue) override;
  void blockUI(bool block) override;
  void startCutscene() override;
  void stopCutscene() override;
  void continueAfterCutscene(PlainCallback callback) override;
  void displaySubtitle(TextKey text, std::optional<Seconds> readingTime = {}) override;
  void displaySubtitleAutoEx(TextKey text, Skippable skippable) override;
  void dismissSubtitle() override;
  void preparePopupText() override;
  void addPopupTextParameter(std::string_view name, int value) override;
  Task moveCameraEx(Tile tile, double zoom, Seconds duration, Block shouldBlock) override;
  CameraPosition getCurrentCameraPosition() override;
  void revealFogOfWar(Tile tile, int radius, Reveal reveal) override;
  void showMarkerAt(Tile tile) override;
  void showScaledMarkerAt(Tile tile, double scale) override;
  void hideMarkerAt(Tile tile) override;
  void removeAllMarkers() override;
  std::optional<Unit> getUnitById(UnitId unit) override;
  std::optional<Unit> getUnitAt(Tile tile) override;
  UnitId getUnitIdFromTransporterByIndex(UnitId transporter, int slot) override;
  bool noUnitsLeft(PlayerId player) override;
  bool noUnitsLeftExt(PlayerId player, const std::vector<TemplateId>& notCounted) override;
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
  void gainGold(PlayerId player, int amount) override;
  void setReinforcementPoints(UnitId base, Tile edgeTile, Tile innerTile) override;
  void removeReinforcementsFromBase(UnitId base, TemplateId templateId) override;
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
  void showFingerAtTile(Tile tile, Seconds fadeIn) override;
  void moveFingerToTile(Tile tile) override;
  void loopFingerClicks(Seconds interval) override;
  void hideFinger() override;
  bool isControllerConnected() override;
  void setControllerCursorEnabled(bool enabled) override;
  void setControllerCursorPosition(Tile tile) override;
  void showControllerButtonAtTile(ControllerButton button, Tile tile, Seconds fadeIn) override;
  void hideControllerButton() override;
  int random(int lowest, int highest) override;
  void print(std::string_view line) override;

  UnitState readUnit(UnitId unit) override;
  UnitId readCargo(UnitId holder, int slot) override;
  void setHealth(UnitId unit, int health) override;
  void setActionPoints(UnitId unit, double points) override;
  void setAttacksPerTurn(UnitId unit, int attacks) override;
  void setMaxPlaneTurns(UnitId unit, int turns) override;
  void setPlaneTurns(UnitId unit, int turns) override;
  void setIsAttackable(UnitId unit, bool attackable) override;
  void setCanBeCaptured(UnitId unit, bool capturable) override;

 protected:
  void resumeAfter(Seconds delay, std::coroutine_handle<> waiting) override;
  void addTrigger(Trigger&& trigger) override;
  void removeTriggersNamed(std::string_view triggerName) override;

 private:
  /// Whether the running run may go on with the story. Never after `endGame`, after which no command is handed on
  /// to the game and every run ends at its next wait.
  [[nodiscard]] bool story();
  /// Whether a run for which the story is over may still set this status.
  [[nodiscard]] bool settles(MissionId mission, MissionStatus status);
  void wakeEach();
  /// Tells the observers of a spawn.
  Unit spawned(Unit unit);

  bool ended = false;
  std::vector<EngineObserver*> observers;
  /// The status of each mission as the script has set it, so that none is set twice: a game shows every change. A
  /// mission that a resumed game has not set yet is read once.
  std::vector<std::pair<MissionId, MissionStatus>> statuses;
};

/// Constructed ahead of the script, so that the script's `engine` can be the staged one.
struct StagedEngineHolder {
  explicit StagedEngineHolder(ScriptManager& game) : staged{game} {}

  StagedEngine staged;
};

/// A script whose `engine` keeps the rules of `Stage`.
class StagedScript : private StagedEngineHolder, public MapScript {
 public:
  explicit StagedScript(ScriptManager& game) : StagedEngineHolder{game}, MapScript{staged} {
    declareName(NameKind::savedKey, Stage::decisionKey);
    declareName(NameKind::savedKey, Stage::heldDefeatKey);
  }

  [[nodiscard]] Stage& stage() { return staged.stage; }
  [[nodiscard]] StagedEngine& stagedEngine() { return staged; }

  void onGameResume() override { staged.stage.noteResumedGame(); }

 protected:
  bool admitsRun(const Event& event) override { return staged.admits(event); }
  void runStarted(CurrentRun::Id run) override { staged.stage.started(run); }
  void runFinished(CurrentRun::Id run) override { staged.finished(run); }
};

}  // namespace campaign
