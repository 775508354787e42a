/*
 * Carries out the single steps of a scene: subtitles, camera moves, fog and markers. The steps
 * that take time are coroutines, and apart from `endCutscene` they take the stage, directly or
 * through a step they call, before they touch the engine. `hideMarkerAndMoveBack` takes it and
 * then calls `hideArea`, which takes it again, so `takeStage` has to let a run through that
 * already holds the stage.
 */
#include "library/Format.h"
#include "library/Utils.h"

namespace campaign {

namespace {

constexpr double HIGHLIGHT_ZOOM = 0.8;

}  // namespace

Task Utils::hideDialogue() {
  co_await takeStage();
  engine.dismissSubtitle();
  co_await antiRush();
}

void Utils::hideAllMarkers() {
  engine.removeAllMarkers();
  engine.hideFinger();
}

Task Utils::startCutscene() {
  co_await takeStage();
  engine.startCutscene();
  co_await antiRush();
}

// Pauses before the stop, where `startCutscene` pauses after the start, so both pauses fall inside
// the cutscene.
Task Utils::endCutscene() {
  co_await antiRush();
  engine.stopCutscene();
}

Task Utils::displaySubtitleWithDuration(TextKey text, Seconds duration) {
  co_await takeStage();
  engine.displaySubtitle(text);
  co_await engine.wait(duration);
  // `hideDialogue`, written out: the stage is this run's already, and subtitles are the commonest scene.
  engine.dismissSubtitle();
  co_await antiRush();
}

void Utils::endGame() { engine.endGame(); }

void Utils::printUnitInfo(Unit unit) {
  engine.print(formatText("unitId: %i; squadID: %i; templateId: %i; hp: %i;",
                          {unit.getId(), unit.getSquadId(), unit.getTemplateId(), unit.getHealth()}));
}

Task Utils::revealArea(Tile tile, Seconds camMoveDuration, int revealRadius, Block shouldBlock) {
  co_await takeStage();
  co_await engine.moveCameraEx(tile, NORMAL_ZOOM, camMoveDuration, shouldBlock);
  engine.revealFogOfWar(tile, revealRadius, Reveal::yes);
}

// The fog is put back before the camera leaves for `returnTile`. To undo a `revealArea`, pass its
// tile as `hideTile` and the same radius.
Task Utils::hideArea(Tile returnTile, Seconds camMoveDuration, int revealRadius, Tile hideTile, Block shouldBlock) {
  co_await takeStage();
  engine.revealFogOfWar(hideTile, revealRadius, Reveal::no);
  co_await antiRush();
  co_await engine.moveCameraEx(returnTile, NORMAL_ZOOM, camMoveDuration, shouldBlock);
}

Task Utils::showAndMarkUnit(Tile tile, Seconds camMoveDuration, int revealRadius, Block shouldBlock,
                            BigShip isBigShip) {
  co_await revealArea(tile, camMoveDuration, revealRadius, shouldBlock);
  showMarker(tile, isBigShip);
}

Task Utils::hideMarkerAndMoveBack(Tile returnTile, Seconds camMoveDuration, int revealRadius, Tile hideTile,
                                  Block shouldBlock) {
  // Taken before the markers go, or this would wipe those of a scene that another run is still
  // showing.
  co_await takeStage();
  hideAllMarkers();
  co_await hideArea(returnTile, camMoveDuration, revealRadius, hideTile, shouldBlock);
}

Task Utils::highlightUnit(Tile tile, Seconds camMoveDuration, Block shouldBlock, BigShip isBigShip) {
  co_await takeStage();
  co_await engine.moveCameraEx(tile, HIGHLIGHT_ZOOM, camMoveDuration, shouldBlock);
  showMarker(tile, isBigShip);
}

// Leaves the camera where it is and cleans up after itself: it hides the marker of this tile only
// and covers the same radius again.
Task Utils::markUnit(Tile tile, int revealRadius, Seconds markDuration, BigShip isBigShip) {
  co_await takeStage();
  engine.revealFogOfWar(tile, revealRadius, Reveal::yes);
  showMarker(tile, isBigShip);
  co_await engine.wait(markDuration);
  engine.hideMarkerAt(tile);
  engine.revealFogOfWar(tile, revealRadius, Reveal::no);
}

void Utils::showMarker(Tile tile, BigShip isBigShip) {
  if (isBigShip == BigShip::yes) {
    engine.showScaledMarkerAt(tile, BIG_SHIP_MARKER_SCALE);
  } else {
    engine.showMarkerAt(tile);
  }
}

}  // namespace campaign
