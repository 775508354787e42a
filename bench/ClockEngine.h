/*
 * Drives one script coroutine without a playable game behind it, so a benchmark pays for little
 * but the script. Running a task starts it; each wait hands its coroutine to the engine, which
 * adds the delay to a clock and keeps the handle, and the run loop resumes it with no real time
 * passing. Most other commands are dropped and queries give fixed answers, so the script meets no
 * units or events. A derived engine can replace how waits are handled.
 */
#pragma once

#include <coroutine>
#include <utility>

#include "engine/ScriptManager.h"

namespace campaign {

/// A game that keeps the clock and nothing else, so that what is measured is the script alone.
class ClockEngine : public ScriptManager {
 public:
  /// Runs the task to its end. One task at a time.
  void run(Task task) {
    // Goes as far as the first wait, which has filled the waiting slot by the time this returns,
    // or to the end if the script never waits. The loop empties the slot before it resumes the
    // handle, as the resumed script may put its next wait there; emptying it afterwards would lose
    // that one.
    task.start();
    while (!task.done() && waiting) std::exchange(waiting, {}).resume();
    // Comes last, so that an exception which ended the script reaches the caller instead of
    // passing for a finished run.
    task.rethrowFailure();
  }

  // Adds up over runs, since running a task does not reset it: two runs of a scene that waits 50s
  // in all leave it at 100s.
  Seconds clock{};
  int valuesStored = 0;

 private:
  void resumeAfter(Seconds delay, std::coroutine_handle<> coroutine) override {
    // The coroutine is still suspending during this call, so it is only noted here and resumed
    // from the loop. With a single run nothing else can fall due earlier, so the clock may jump
    // straight ahead: waits of 4s and 1s take it from 0 to 5s.
    clock += delay;
    waiting = coroutine;
  }

  // Null while no wait is pending. The coroutine belongs to its task, so it is resumed through
  // this handle but not destroyed.
  std::coroutine_handle<> waiting;

  // The callback is dropped, not queued, so work that a script puts off this way is no part of the
  // measured run.
  void sleep(Seconds, PlainCallback) override {}
  void runForPlayer(PlayerId, PlainCallback) override {}
  int getCurrentRound() override { return {}; }
  int getCurrentTurn() override { return {}; }
  void endTurn() override {}
  void endGame() override {}
  void storeValue(std::string_view, double) override { ++valuesStored; }
  double getValue(std::string_view) override { return -1; }  // never stored
  void deleteValue(std::string_view) override {}
  void createMission(MissionId, Rank, TextKey) override {}
  void removeMission(MissionId) override {}
  void setMissionXp(MissionId, int) override {}
  void setMissionStatus(MissionId, MissionStatus) override {}
  MissionStatus getMissionStatus(MissionId) override { return {}; }
  void setMissionProgress(MissionId, int) override {}
  int getMissionProgress(MissionId) override { return {}; }
  void setMaxMissionProgress(MissionId, int) override {}
  void blockUI(bool) override {}
  void startCutscene() override {}
  void stopCutscene() override {}
  void continueAfterCutscene(PlainCallback) override {}
  void displaySubtitle(TextKey, std::optional<Seconds>) override {}
  void displaySubtitleAutoEx(TextKey, Skippable) override {}
  void dismissSubtitle() override {}
  void preparePopupText() override {}
  void addPopupTextParameter(std::string_view, int) override {}
  // An empty coroutine: awaiting it neither moves the clock nor fills the waiting slot, whatever
  // the block argument says.
  Task moveCameraEx(Tile, double, Seconds, Block) override { co_return; }
  CameraPosition getCurrentCameraPosition() override { return {}; }
  void revealFogOfWar(Tile, int, Reveal) override {}
  void showMarkerAt(Tile) override {}
  void showScaledMarkerAt(Tile, double) override {}
  void hideMarkerAt(Tile) override {}
  void removeAllMarkers() override {}
  std::optional<Unit> getUnitById(UnitId) override { return {}; }
  std::optional<Unit> getUnitAt(Tile) override { return {}; }
  UnitId getUnitIdFromTransporterByIndex(UnitId, int) override { return {}; }
  bool noUnitsLeft(PlayerId) override { return {}; }
  bool noUnitsLeftExt(PlayerId, const std::vector<TemplateId>&) override { return {}; }
  // Unlike the lookups above, a spawn has no empty result to give, so the script gets a unit of
  // this engine with the id NO_UNIT.
  Unit spawnUnit(PlayerId, TemplateId, Tile, SquadId, std::optional<AiState>) override { return {*this, NO_UNIT}; }
  void spawnUnits(PlayerId, TemplateId, Tile, SquadId, std::optional<AiState>, int) override {}
  Unit spawnUnitFreeTileSearch(PlayerId, TemplateId, Tile, SquadId) override { return {*this, NO_UNIT}; }
  Unit spawnUnitWithTransporter(PlayerId, TemplateId, TemplateId, Tile, SquadId) override { return {*this, NO_UNIT}; }
  Unit spawnUnitWithTransporterFreeTileSearch(PlayerId, TemplateId, TemplateId, Tile, SquadId) override {
    return {*this, NO_UNIT};
  }
  void removeUnitEx(UnitId, Animate) override {}
  Task moveUnitEx(UnitId, Tile, Block) override { co_return; }
  Task attackUnitEx(UnitId, UnitId, Block) override { co_return; }
  Task unloadUnitFromTransporterEx(UnitId, UnitId, Tile, Block) override { co_return; }
  void captureUnit(UnitId, UnitId, TextKey) override {}
  Task captureUnitEx(UnitId, UnitId, Block) override { co_return; }
  Task transformUnit(UnitId, Tile, int, Block) override { co_return; }
  void rotateUnit(UnitId, FaceDirection) override {}
  void fortifyUnit(UnitId) override {}
  void camouflageUnit(UnitId) override {}
  void activateSonar(UnitId) override {}
  void detectMines(UnitId) override {}
  void disableComponent(UnitId, ComponentType, int) override {}
  void enableComponent(UnitId, ComponentType, int) override {}
  OrderId addOrder(SquadId, Target, int, AiOrder) override { return {}; }
  void removeOrder(SquadId, OrderId) override {}
  void removeAllOrders(SquadId) override {}
  void enableOrderFlag(OrderId, AiOrderFlag) override {}
  void disableOrderFlag(OrderId, AiOrderFlag) override {}
  int getSquadOrderCount(SquadId) override { return {}; }
  void changeSquadState(PlayerId, SquadId, AiState) override {}
  void setAiAttackPriority(TemplateId, int, Preferred) override {}
  void setSquadCamouCount(SquadId, int) override {}
  void setSquadFortifyCount(SquadId, int) override {}
  void disableAICalculation() override {}
  void gainGold(PlayerId, int) override {}
  void setReinforcementPoints(UnitId, Tile, Tile) override {}
  void removeReinforcementsFromBase(UnitId, TemplateId) override {}
  void disableAllTilesExcept(Tile) override {}
  void enableAdditionalTile(Tile) override {}
  void enableAllTiles() override {}
  void disableInteractionButton(InteractionButton) override {}
  void enableInteractionButton(InteractionButton) override {}
  void disableAllInteractionButtons() override {}
  void blockInteractionButton(InteractionButton) override {}
  void unblockInteractionButton(InteractionButton) override {}
  void startHighlightingInteractionButton(InteractionButton) override {}
  void stopHighlightingInteractionButton(InteractionButton) override {}
  void disableEndTurnButton() override {}
  void enableEndTurnButton() override {}
  void startHighlightingEndTurnButton() override {}
  void stopHighlightingEndTurnButton() override {}
  void disableSkipCutsceneButton() override {}
  void disableSkipReplayButton() override {}
  void showFingerAtTile(Tile, Seconds) override {}
  void moveFingerToTile(Tile) override {}
  void loopFingerClicks(Seconds) override {}
  void hideFinger() override {}
  bool isControllerConnected() override { return {}; }
  void setControllerCursorEnabled(bool) override {}
  void setControllerCursorPosition(Tile) override {}
  void showControllerButtonAtTile(ControllerButton, Tile, Seconds) override {}
  void hideControllerButton() override {}
  int random(int, int) override { return {}; }
  void print(std::string_view) override {}
  // The default state, which by rule 13 of ScriptManager is what a unit never handed to the script
  // reads.
  UnitState readUnit(UnitId) override { return {}; }
  UnitId readCargo(UnitId, int) override { return {}; }
  void setHealth(UnitId, int) override {}
  void setActionPoints(UnitId, double) override {}
  void setAttacksPerTurn(UnitId, int) override {}
  void setMaxPlaneTurns(UnitId, int) override {}
  void setPlaneTurns(UnitId, int) override {}
  void setIsAttackable(UnitId, bool) override {}
  void setCanBeCaptured(UnitId, bool) override {}
  // Registrations are discarded, so no event starts a callback here; the benchmark finds one by
  // name and runs it itself.
  void addTrigger(Trigger&&) override {}
  void removeTriggersNamed(std::string_view) override {}
};

}  // namespace campaign
