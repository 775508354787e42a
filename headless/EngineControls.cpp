// Tile locks, buttons, and the guidance by finger and controller.
#include "headless/HeadlessEngine.h"

namespace campaign {

void HeadlessEngine::disableAllTilesExcept(Tile tile) {
  // Replaces the earlier list, so tiles opened before are closed again unless they are this one.
  if (accept("disableAllTilesExcept", tile)) controls.openTiles = std::vector{tile};
}

void HeadlessEngine::enableAdditionalTile(Tile tile) {
  // Without a list every tile is open already, and starting one here would close all the others. A
  // tile listed twice does no harm, as `isOpen` merely searches.
  if (accept("enableAdditionalTile", tile) && controls.openTiles) controls.openTiles->push_back(tile);
}

void HeadlessEngine::enableAllTiles() {
  // Removes the list itself. An empty list would mean the opposite: no tile open.
  if (accept("enableAllTiles")) controls.openTiles.reset();
}

void HeadlessEngine::disableAllInteractionButtons() {
  if (!accept("disableAllInteractionButtons")) return;
  // Covers the buttons without an entry, which copy this state when first touched; the loop covers
  // those that have one. Blocks and highlights stay as they are.
  controls.otherButtons.enabled = false;
  for (auto& [code, button] : controls.buttons) button.enabled = false;
}

void HeadlessEngine::disableInteractionButton(InteractionButton button) {
  if (!accept("disableInteractionButton", button)) return;
  // Relies on the carrier's menus lying next to each other in the enumeration.
  const bool isCarrierMenu = InteractionButton::CARRIER_LAND <= button && button <= InteractionButton::CARRIER_SEA;
  // Asked before the button is disabled, so the line appears when an enabled menu is locked and
  // not when it was locked already.
  if (isCarrierMenu && controls.button(button).enabled) tell("Purchase menu locked:", button);
  controls.button(button).enabled = false;
}

void HeadlessEngine::enableInteractionButton(InteractionButton button) {
  // Gives the button an entry of its own, so after `disableAllInteractionButtons` this one works
  // while the others stay off.
  if (accept("enableInteractionButton", button)) controls.button(button).enabled = true;
}

void HeadlessEngine::blockInteractionButton(InteractionButton button) {
  // Kept apart from `enabled`: a blocked button cannot be pressed even after it is enabled, until
  // the block is lifted.
  if (accept("blockInteractionButton", button)) controls.button(button).blocked = true;
}

void HeadlessEngine::unblockInteractionButton(InteractionButton button) {
  if (accept("unblockInteractionButton", button)) controls.button(button).blocked = false;
}

void HeadlessEngine::startHighlightingInteractionButton(InteractionButton button) {
  if (accept("startHighlightingInteractionButton", button)) controls.button(button).highlighted = true;
}

void HeadlessEngine::stopHighlightingInteractionButton(InteractionButton button) {
  if (accept("stopHighlightingInteractionButton", button)) controls.button(button).highlighted = false;
}

void HeadlessEngine::disableEndTurnButton() {
  // This button is not in the map, so `disableAllInteractionButtons` does not reach it.
  if (accept("disableEndTurnButton")) controls.endTurnButton.enabled = false;
}

void HeadlessEngine::enableEndTurnButton() {
  if (accept("enableEndTurnButton")) controls.endTurnButton.enabled = true;
}

void HeadlessEngine::startHighlightingEndTurnButton() {
  if (accept("startHighlightingEndTurnButton")) controls.endTurnButton.highlighted = true;
}

void HeadlessEngine::stopHighlightingEndTurnButton() {
  if (accept("stopHighlightingEndTurnButton")) controls.endTurnButton.highlighted = false;
}

// Changes nothing in `controls`, and neither do the calls for the finger below.
void HeadlessEngine::disableSkipCutsceneButton() { accept("disableSkipCutsceneButton"); }

void HeadlessEngine::disableSkipReplayButton() { accept("disableSkipReplayButton"); }

void HeadlessEngine::showFingerAtTile(Tile tile, Seconds fadeIn) { accept("showFingerAtTile", tile, fadeIn); }

void HeadlessEngine::moveFingerToTile(Tile tile) { accept("moveFingerToTile", tile); }

void HeadlessEngine::loopFingerClicks(Seconds interval) { accept("loopFingerClicks", interval); }

void HeadlessEngine::hideFinger() { accept("hideFinger"); }

bool HeadlessEngine::isControllerConnected() {
  accept("isControllerConnected");
  // The answer comes from the scenario's circumstances, whatever `accept` returns.
  return circumstances.controllerConnected;
}

void HeadlessEngine::setControllerCursorEnabled(bool enabled) {
  if (accept("setControllerCursorEnabled", enabled)) controls.cursorEnabled = enabled;
}

void HeadlessEngine::setControllerCursorPosition(Tile tile) {
  // Stored even while the cursor is disabled.
  if (accept("setControllerCursorPosition", tile)) controls.cursor = tile;
}

void HeadlessEngine::showControllerButtonAtTile(ControllerButton button, Tile tile, Seconds fadeIn) {
  accept("showControllerButtonAtTile", button, tile, fadeIn);
}

void HeadlessEngine::hideControllerButton() { accept("hideControllerButton"); }

}  // namespace campaign
