/*
 * Runs a guided lesson from the opening setup to the victory cutscene, with the derived map
 * supplying the intro and the steps. Control passes through callbacks: a step registers a trigger
 * that names the next step, then returns. The only progress kept here is the mission's own
 * progress value, which serves as the step counter. Turns alternate in the same way, as the prompt
 * for ending the player's turn also registers the function that runs in the computer's turn.
 */
#include "maps/tutorial/TutorialMap.h"

namespace campaign {
namespace {

constexpr struct { MissionId followInstructions{1}; } missionIds;

constexpr Tile turnEndGfxTile{5, 6};

}  // namespace

// ---- Start

void TutorialMap::onGameStart() {
  const MissionRow missions[]{{missionIds.followInstructions, Rank::primary, Text::T_TUTORIAL_PRIMARY, lesson.xp}};
  utils.createMissions(missions);
  engine.gainGold(PLAYER_ID, lesson.gold);
  engine.disableAICalculation();
  engine.disableEndTurnButton();
  engine.disableAllInteractionButtons();
  engine.disableSkipReplayButton();
  engine.disableSkipCutsceneButton();
  prepareMap();
  if (engine.isControllerConnected()) engine.setControllerCursorPosition(lesson.cursorStart);
  // This function is no coroutine and can't await the intro, so it hands the callback to the
  // engine and returns.
  engine.sleep(0s, startIntroCutscene);
}

Task TutorialMap::startIntroCutsceneBody() {
  co_await utils.startCutscene();
  co_await playIntro();
  co_await utils.endCutscene();
  engine.disableAllTilesExcept({0, 0});
  co_await startTheMission();
}

Task TutorialMap::startTheMission() {
  engine.setMissionStatus(missionIds.followInstructions, MissionStatus::IN_PROGRESS);
  // The counter starts at 0, for which rowAt() has no row, so a step must raise it before looking
  // up the first row of a table.
  setStepCounter(0);
  co_await engine.wait(3s);
  co_await firstExplanations();
}

// ---- Steps

void TutorialMap::beginStep(TriggerName name, Clear clear) {
  // The two flags are independent: Clear::both sets both, Clear::markers only the second, and
  // Clear::nothing neither.
  utils.tutorialFunctionInit(name, RemoveSubtitle{clear == Clear::subtitle || clear == Clear::both},
                             RemoveMarker{clear == Clear::markers || clear == Clear::both});
}

void TutorialMap::awaitMove(Tile tile, UnitFilter unit, CallbackFor<EnterTile> next) {
  engine.addOnTileSelectedTrigger(tile, PLAYER_ID, removeMarker);
  engine.addOnEnterTileTrigger(tile, unit, Stop::yes, next);
}

void TutorialMap::offerButton(InteractionButton button, UnitFilter unit, PlainCallback next) {
  utils.tutorialEnableAndHighlightButton(button);
  engine.addOnInteractionButtonSelectedTrigger(unit, button, next);
}

int TutorialMap::stepCounter() { return engine.getMissionProgress(missionIds.followInstructions); }

void TutorialMap::setStepCounter(int count) { engine.setMissionProgress(missionIds.followInstructions, count); }

void TutorialMap::raiseStepCounter() { utils.incrementMissionProgress(missionIds.followInstructions); }

void TutorialMap::removeMarkerBody() {
  // The four marker callbacks share one trigger name, so this goes by that name and not by the
  // variant that was registered.
  engine.removeTrigger(removeMarker);
  engine.removeAllMarkers();
}

Task TutorialMap::removeMarkerHideSubsBody() {
  removeMarker();
  co_await utils.hideDialogue();
}

void TutorialMap::removeMarkerAndFingerBody() {
  engine.removeTrigger(removeMarker);
  utils.hideAllMarkers();
}

Task TutorialMap::removeMarkerFingerSubsBody() {
  removeMarkerAndFinger();
  co_await utils.hideDialogue();
}

void TutorialMap::cursorOverUnitDoublePressEnableBody(Tile tile) {
  utils.cursorOverUnitDoublePress(tile, EnableCursor::yes);
}

// ---- Turns

void TutorialMap::promptTurnEnd(Tile buttonGfxTile, PlainCallback skip) {
  engine.enableEndTurnButton();
  engine.startHighlightingEndTurnButton();
  if (engine.isControllerConnected()) {
    utils.showControllerButtonGfx(ControllerButton::FACE_UP, 1, buttonGfxTile, EnableCursor::no);
  }
  engine.runForPlayer(AI_ID, skip);
}

// The button is enabled only after the wait, so the player can't end the turn while the text has
// just appeared.
Task TutorialMap::announceTurnEnd(PlainCallback skip) {
  engine.displaySubtitle(Text::T_TUTORIAL_TURN_END);
  co_await utils.antiRush();
  promptTurnEnd(turnEndGfxTile, skip);
}

// Undoes the button changes of promptTurnEnd(), so the next player turn starts with the button
// locked until it is prompted again.
void TutorialMap::endEnemyTurn() {
  engine.endTurn();
  engine.stopHighlightingEndTurnButton();
  engine.disableEndTurnButton();
}

// With two entries, a current round of 0 gives position 1 and the first entry; a round of 2 gives
// position 3, where rowAt() returns null and nothing is registered.
void TutorialMap::askForNextTurn(std::initializer_list<PlainCallback> playerTurns) {
  // The round is still the old one: the turn ends only when the skip function has returned.
  if (const auto* next = rowAt(playerTurns, engine.getCurrentRound() + 1)) engine.runForPlayer(PLAYER_ID, *next);
}

// ---- Victory

void TutorialMap::clearForVictory() {
  engine.disableAllTilesExcept({0, 0});
  engine.dismissSubtitle();
}

Task TutorialMap::startVictoryCutsceneBody() {
  // Comes before the first await, so the board is already locked while the status change and the
  // cutscene play out.
  clearForVictory();
  co_await utils.setMissionStatus(missionIds.followInstructions, MissionStatus::ACCOMPLISHED);
  co_await utils.passStage();                               // the last line of a step that the winning move answers too
  co_await playCutscene(Subtitle{lesson.victoryText, 8s});  // in place of the campaigns' victory text
  utils.disablePlayerInteraction();
  utils.endGame();
}

}  // namespace campaign
