// The frame that the tutorials share.
#pragma once

#include <initializer_list>
#include <iterator>

#include "library/BasicMap.h"
#include "library/text/Tutorial.h"

namespace campaign {

/// What a step takes off the screen as it begins.
enum class Clear { nothing, subtitle, markers, both };

/// The row at that position, counted from 1 as the step counter does. Null if the table has none.
constexpr const auto* rowAt(const auto& table, int position) {
  return position >= 1 && position <= lengthOf(table) ? std::data(table) + (position - 1) : nullptr;
}

/// A map that leads the player through one action at a time, and cannot be lost.
///
/// A step is a callback named after its trigger. It locks the board, gives its instruction, opens the one tile or
/// button that is wanted, and registers the next step. The computer's turns are skipped, and the enemy acts only in
/// cutscenes. Nothing is saved: a resumed tutorial does no harm, but may not go on.
class TutorialMap : public BasicMap {
 public:
  void onGameStart() final;

 protected:
  struct Lesson {
    int xp;
    int gold;
    Tile cursorStart;
    TextKey victoryText;
  };

  TutorialMap(ScriptManager& engine, Lesson lesson) : BasicMap{engine}, lesson{lesson} {}

  // ---- Start

  /// What the map does with its placed units before the intro.
  virtual void prepareMap() {}
  /// The intro, between the start and the end of its cutscene.
  virtual Task playIntro() = 0;
  /// The first step.
  virtual Task firstExplanations() = 0;

  // ---- Steps

  /// `tutorialFunctionInit`. A step that no trigger leads to passes "".
  void beginStep(TriggerName name, Clear clear);
  /// The marker goes when the player picks the tile, and the next step comes when the unit has stopped on it.
  void awaitMove(Tile tile, UnitFilter unit, CallbackFor<EnterTile> next);
  /// Lets the player press the button, which brings the next step.
  void offerButton(InteractionButton button, UnitFilter unit, PlainCallback next);

  // The step counter is the progress of the only mission.
  [[nodiscard]] int stepCounter();
  void setStepCounter(int count);
  void raiseStepCounter();

  // All four are registered under the name "removeMarker". One that has not fired outlives its step.
  SCRIPT_CALLBACK(void, removeMarker);
  SCRIPT_CALLBACK(Task, removeMarkerHideSubs);
  SCRIPT_CALLBACK(void, removeMarkerAndFinger);
  SCRIPT_CALLBACK(Task, removeMarkerFingerSubs);

  /// Two presses, after each of which the cursor is free to go to another open tile.
  SCRIPT_CALLBACK(void, cursorOverUnitDoublePressEnable, Tile tile);

  // ---- Turns

  /// Lets the player end the turn, and asks for the skip function in the computer's.
  void promptTurnEnd(Tile buttonGfxTile, PlainCallback skip);
  /// The same after the shared text and a second.
  Task announceTurnEnd(PlainCallback skip);
  /// The start of every skip function.
  void endEnemyTurn();
  /// Asks for the function that opens the player's next turn. The list begins with the second turn.
  void askForNextTurn(std::initializer_list<PlainCallback> playerTurns);

  // ---- Victory

  SCRIPT_CALLBACK(Task, startVictoryCutscene);
  /// Locks the board and dismisses the subtitle.
  virtual void clearForVictory();

 private:
  SCRIPT_CALLBACK(Task, startIntroCutscene);
  Task startTheMission();

  Lesson lesson;
};

}  // namespace campaign
