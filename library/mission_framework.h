// The skeleton of a campaign map. MapTemplate.h shows it filled in.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "library/BasicMap.h"

namespace campaign {

/// Sees to it that a map ends once: the outcome decided first is the only one played, also after a save.
///
/// Once it is decided, nothing of the story goes on but the ending (see `Stage`).
class Ending {
 public:
  enum Outcome { victory, defeat };

  explicit Ending(Stage& stage) : stage{stage} {}

  /// Settles the outcome ahead of its scene, which the calling run goes on to play or to ask for. True if nothing
  /// was decided before. A victory is not decided once a defeat is held.
  bool decide(Outcome wanted) { return settle(wanted, true); }
  /// The same, for an ending that is queued behind the scene that plays now: that scene plays to its end first, and so
  /// do the scenes queued ahead of the ending.
  bool decideBehindTheScene(Outcome wanted) { return settle(wanted, true, true); }
  /// A defeat that waits behind the scenes asked for before it: until it is decided, the story goes on and no
  /// victory can be decided. True the first time.
  bool holdDefeat();
  /// The same for an outcome whose scene another run will play: until it begins, no run goes on with the story.
  bool decideForLater(Outcome wanted) { return settle(wanted, false); }
  /// Ask at the start of an ending's scene. True once, and only if the other outcome has not been decided. The
  /// calling run then holds the stage for good.
  [[nodiscard]] bool begin(Outcome wanted);

  [[nodiscard]] bool isDecided() { return stage.decided().has_value(); }
  /// Whether the map is lost: a defeat is decided, or held. A step that would meet a primary goal and ask for the
  /// victory then does nothing; the counts go on, and a goal whose mark asks for no victory, as another primary goal
  /// is still open, is marked.
  [[nodiscard]] bool victoryRuledOut() { return is(defeat) || stage.defeatHeld(); }
  [[nodiscard]] bool is(Outcome asked) { return stage.decided() == static_cast<Stage::Outcome>(asked); }

 private:
  bool settle(Outcome wanted, bool owned, bool behindTheScene = false);

  Stage& stage;
  bool begun = false;
};

/// The start, the two endings and the development aids of a campaign map.
///
/// A map gives one of the callbacks below its own steps with `OVERRIDE_CALLBACK`, which keeps the guard on the
/// endings. One that needs another signature is declared anew with `SCRIPT_CALLBACK`, and asks `ending` itself.
class CampaignMap : public BasicMap {
 public:
  explicit CampaignMap(ScriptManager& engine);

  /// Sets up a game whose save holds no game-resume registration, as one written by a version of the map that made
  /// none, as `loadValues` would.
  void onGameResume() final;

 protected:
  // ---- Start

  /// The usual `onGameStart`: the missions, `setTriggers`, `storeValues`, `addAiOrders`, the gold, `scheduleIntro`.
  void startGame(std::span<const MissionRow> missions, int gold);
  virtual void setTriggers() = 0;
  /// The registrations for units lost without a unit-destroyed (`losses`), made after `setTriggers`.
  [[nodiscard]] virtual std::vector<LossTrigger> lossTriggers() { return {}; }
  /// A game saved before the map heard of its losses from `losses` lacks those registrations: on resuming it they are
  /// made, and `losses` follows the crews of the holders that the map then kept under keys of its own, listed here.
  [[nodiscard]] virtual std::vector<UnitId> oldCrewHolders() { return {}; }
  /// Stores every saved variable.
  virtual void storeValues();
  virtual void addAiOrders() {}
  /// Hands the intro to a timed call: started directly, it would let the game's player-turn popup show.
  void scheduleIntro();

  /// For a game-resume trigger: reads every saved variable back.
  Callback<void()> loadValues{*this, "loadValues", [this] {
                                loadValuesSteps();
                                resumeLossTriggers();
                              }};
  virtual void loadValuesSteps();

  // ---- Intro

  Callback<Task()> startIntroCutscene{*this, "startIntroCutscene", [this] { return startIntroCutsceneSteps(); }};
  virtual Task startIntroCutsceneSteps() = 0;
  /// Starts the missions without a wait and frees the player's input.
  void startTheMission(std::initializer_list<MissionId> firstMissions);

  // ---- Victory

  /// Plays once, and only if no defeat has been asked for.
  Callback<Task()> startVictoryCutscene{*this, "startVictoryCutscene", [this] { return playEnding(Ending::victory); }};
  virtual Task startVictoryCutsceneSteps();
  /// The usual steps of a victory: a cutscene of these subtitles, input blocked, `victoryEndGame`.
  Task playVictory(std::same_as<Subtitle> auto... subtitles) { return endInVictoryAfter(playCutscene(subtitles...)); }
  /// `settleQueuedGoals`, `hideDialogue`, `settleOpenGoals`, then `endGameWith` the victory text.
  Task victoryEndGame();
  /// Settles the goals whose popups will never play: they wait behind the victory in the queue, or for the next turn.
  virtual void settleQueuedGoals() {}
  /// Settles the goals that only the victory decides, such as a unit that was to be kept alive.
  virtual void settleOpenGoals() {}

  // ---- Defeat

  /// Decides the defeat, unless an ending is decided already, and asks for `missionFailed` in the player's turn.
  Callback<void()> transitionToFail{*this, "transitionToFail", [this] { askForDefeat(); }};
  virtual void transitionToFailSteps();
  /// For a map whose text plays its defeat after the scenes asked for before it: the defeat is held, not decided,
  /// until its scene takes its place (`Ending::holdDefeat`). Call it in the map's constructor.
  void defeatWaitsItsTurn();
  /// Plays once, and only if no victory has been decided: input blocked, `hideDialogue`, `endGameWith` its text.
  Callback<Task()> missionFailed{*this, "missionFailed", [this] { return playEnding(Ending::defeat); }};
  virtual Task missionFailedSteps();
  /// `transitionToFail` if the player has no unit left.
  void failIfNoUnitsLeft();
  /// The same if the player has nothing left but units of these templates.
  void failIfNoUnitsLeft(const std::vector<TemplateId>& notCounted);

  /// The text for 4 seconds, 1 blank second, the end of the game.
  Task endGameWith(TextKey lastWords);

  Ending ending{stage()};

  // ---- Development aids, which can be called by name and are no part of play

  /// Spawns two development units for the player.
  Callback<void()> testing{*this, "testing", [this] { testingSteps(); }};
  virtual void testingSteps();
  /// Takes `placedSquads` off the map.
  SCRIPT_CALLBACK(void, removeSquads);
  [[nodiscard]] virtual std::vector<UnitList> placedSquads() const { return {}; }
  SCRIPT_CALLBACK(void, showParameters, Unit selectedUnit);

  /// In a resumed game whose save holds none of the library's game-resume registrations but one of the map's own, the
  /// first callback that the game starts sets the map up as `loadValues` would; so does any first callback where the
  /// game does not call `onGameResume`.
  void runStarted(CurrentRun::Id run) override;

 private:
  void askForDefeat();
  bool defeatWaits = false;
  /// A run has started since the script was loaded, or the game has called `onGameResume`.
  bool reached = false;
  /// The steps of `loadValues` for a game saved before the loss watch began, if the map has losses to hear of now.
  /// True if it made them.
  bool setUpSaveWithoutTheWatch();
  void resumeLossTriggers();
  Task playEnding(Ending::Outcome outcome);
  Task endInVictoryAfter(Task scene);
};

}  // namespace campaign

/// Gives a callback of `CampaignMap` the map's own steps. The body follows.
#define OVERRIDE_CALLBACK(Result, name) Result name##Steps() override
