/*
 * Leads a player through tutorial steps by limiting the usable tiles and buttons and by pointing
 * at a target with a marker, a finger or a controller prompt. A preparation method opens the
 * target tile, and with a controller connected `guideCursorTo` registers a trigger for the
 * cursor's arrival there. That arrival replaces the trigger with a button prompt, whose releases
 * are counted until the prompt is taken away. The counters and the outdated flag are shared, so
 * only one prompt can be tracked at a time.
 */
#include "library/Utils.h"

namespace campaign {

namespace {

constexpr Seconds FINGER_PACE = 1.5s;

}  // namespace

void Utils::showControllerButtonGfx(ControllerButton button, int buttonPressesNeeded, Tile tile,
                                    EnableCursor enableCursor) {
  engine.showControllerButtonAtTile(button, tile, 0.2s);
  controllerButtonPressesNeeded = buttonPressesNeeded;
  controllerButtonOutdated = false;
  // The choice takes effect when the button is released, not now.
  const auto& onRelease =
      enableCursor == EnableCursor::yes ? removeControllerButtonGfxEnable : removeControllerButtonGfxDisable;
  engine.addOnControllerButtonReleasedTrigger(button, onRelease, controllerButtonReleased);
}

void Utils::removeControllerButtonGfxEnableBody() {
  removeControllerButtonGfx();
  engine.setControllerCursorEnabled(true);
}

void Utils::removeControllerButtonGfxDisableBody() {
  removeControllerButtonGfx();
  // A press left over from an earlier step would strand the cursor away from the new target.
  if (!controllerButtonOutdated) engine.setControllerCursorEnabled(false);
}

void Utils::removeControllerButtonGfx() {
  // With two presses needed, the first release counts 1 and returns, so the prompt stays; the
  // second counts 2 and clears it.
  if (++controllerButtonPressedCount < controllerButtonPressesNeeded) return;
  engine.hideControllerButton();
  engine.removeTrigger(controllerButtonReleased);
  controllerButtonPressesNeeded = 0;
  controllerButtonPressedCount = 0;
}

// The target is reached: switching the cursor off keeps it there while the prompt waits for its
// press.
void Utils::cursorOver() {
  hideAllMarkers();
  engine.setControllerCursorEnabled(false);
  engine.removeTrigger(cursorOverUnit);
}

void Utils::cursorOverUnitSinglePress(Tile tile, EnableCursor enableCursor) {
  cursorOver();
  showControllerButtonGfx(ControllerButton::FACE_DOWN, 1, tile, enableCursor);
}

void Utils::cursorOverUnitDoublePress(Tile tile, EnableCursor enableCursor) {
  cursorOver();
  showControllerButtonGfx(ControllerButton::FACE_DOWN, 2, tile, enableCursor);
}

// The arrival trigger hands over only a tile, so the callback fixes the cursor choice: it stays
// off after the press, until something such as `guideCursorTo` turns it on.
void Utils::cursorOverUnitSinglePressDisableBody(Tile tile) { cursorOverUnitSinglePress(tile, EnableCursor::no); }

void Utils::cursorOverUnitDoublePressDisableBody(Tile tile) { cursorOverUnitDoublePress(tile, EnableCursor::no); }

void Utils::cleanupController() {
  engine.removeTrigger(cursorOverUnit);
  engine.hideControllerButton();
  // The release trigger stays registered, so a late release can still reach the callbacks; this
  // flag lets them tell.
  controllerButtonOutdated = true;
}

void Utils::checkControllerAndHideButton() {
  if (engine.isControllerConnected()) engine.hideControllerButton();
}

void Utils::onControllerConnect() {
  engine.setControllerCursorEnabled(true);
  engine.hideFinger();
}

void Utils::onControllerDisconnect() { engine.hideControllerButton(); }

// Lifts both a block and a disable, so it reopens a button whichever of the next two methods
// closed it.
void Utils::tutorialEnableAndHighlightButton(InteractionButton button) {
  engine.unblockInteractionButton(button);
  engine.startHighlightingInteractionButton(button);
  engine.enableInteractionButton(button);
}

void Utils::tutorialDisableButton(InteractionButton button) {
  engine.disableInteractionButton(button);
  engine.stopHighlightingInteractionButton(button);
}

void Utils::tutorialBlockButton(InteractionButton button) {
  engine.blockInteractionButton(button);
  engine.stopHighlightingInteractionButton(button);
}

// Closes the previous step. Call it before a preparation method, not after, because it shuts every
// tile but column 0, row 0, and removes the cursor trigger that a preparation registers.
void Utils::tutorialFunctionInit(TriggerName name, RemoveSubtitle removeSubtitle, RemoveMarker removeMarker) {
  engine.disableAllTilesExcept({0, 0});
  engine.removeTrigger(name);
  cleanupController();
  if (removeSubtitle == RemoveSubtitle::yes) engine.dismissSubtitle();
  if (removeMarker == RemoveMarker::yes) engine.removeAllMarkers();
}

// False without a controller, which tells the caller to point with the finger instead. The
// variants without a finger ignore the result.
bool Utils::guideCursorTo(Tile target, CallbackFor<Tile> onArrival) {
  if (!engine.isControllerConnected()) return false;
  engine.addOnControllerSelectedTileTrigger(target, onArrival, cursorOverUnit);
  engine.setControllerCursorEnabled(true);  // the last guided press left it off
  return true;
}

void Utils::tutorialAttackOrMovePreparation(Tile target) {
  engine.disableAllTilesExcept(target);
  engine.showMarkerAt(target);
  // Attacks and moves ask for two presses on the target, selections for one.
  if (guideCursorTo(target, cursorOverUnitDoublePressDisable)) return;
  engine.moveFingerToTile(target);
  engine.loopFingerClicks(FINGER_PACE);
}

void Utils::tutorialAttackOrMovePreparationNoFinger(Tile target) {
  engine.disableAllTilesExcept(target);
  engine.showMarkerAt(target);
  guideCursorTo(target, cursorOverUnitDoublePressDisable);
}

// Keeps the tiles that are already open, so a step can offer several targets: open the first with
// a method that shuts the rest, then add others with this.
void Utils::tutorialAttackOrMovePreparationAddTile(Tile target) {
  engine.enableAdditionalTile(target);
  engine.showMarkerAt(target);
  guideCursorTo(target, cursorOverUnitDoublePressDisable);
}

void Utils::tutorialAttackOrMovePreparationOuterShipTile(Tile target) {
  engine.enableAdditionalTile(target);
  guideCursorTo(target, cursorOverUnitDoublePressDisable);
}

void Utils::tutorialSelectionPreparation(Tile target) {
  engine.disableAllTilesExcept(target);
  engine.showMarkerAt(target);
  if (guideCursorTo(target, cursorOverUnitSinglePressDisable)) return;
  engine.showFingerAtTile(target, FINGER_PACE);
  engine.loopFingerClicks(FINGER_PACE);
}

void Utils::tutorialSelectionPreparationNoFinger(Tile target) {
  engine.disableAllTilesExcept(target);
  engine.showMarkerAt(target);
  guideCursorTo(target, cursorOverUnitSinglePressDisable);
}

void Utils::tutorialSelectionPreparationAddTile(Tile target) {
  engine.enableAdditionalTile(target);
  engine.showMarkerAt(target);
  guideCursorTo(target, cursorOverUnitSinglePressDisable);
}

// Adds the tile without a marker of its own; only the cursor's arrival is watched.
void Utils::tutorialSelectionPreparationOuterShipTile(Tile target) {
  engine.enableAdditionalTile(target);
  guideCursorTo(target, cursorOverUnitSinglePressDisable);
}

}  // namespace campaign
