// Cutscenes, subtitles, camera, fog and markers. What a script cannot read back is only traced.
#include <utility>

#include "headless/HeadlessEngine.h"
#include "library/Text.h"

namespace campaign {

// Like the cutscene calls below, this sets its flag in controls before calling sceneSwitched, so
// that the new state is already in place by then.
void HeadlessEngine::blockUI(bool block) {
  if (!accept("blockUI", block)) return;
  controls.inputBlocked = block;
  sceneSwitched();
}

void HeadlessEngine::startCutscene() {
  if (!accept("startCutscene")) return;
  controls.inCutscene = true;
  sceneSwitched();
}

void HeadlessEngine::stopCutscene() {
  if (!accept("stopCutscene")) return;
  leaveCutscene();
  sceneSwitched();
}

// The callback is stored with the run that asked for it. Outside a cutscene there is no
// stopCutscene to wait for, so the list is flushed at once, though still through the dispatcher
// and not by a direct call.
void HeadlessEngine::continueAfterCutscene(PlainCallback callback) {
  if (!accept("continueAfterCutscene", callback.name())) return;
  afterCutscene.emplace_back(callback.name(), dispatcher.runs.now());
  if (!controls.inCutscene) leaveCutscene();
}

void HeadlessEngine::leaveCutscene() {
  controls.inCutscene = false;
  // The list is emptied before the loop starts, so a callback added later belongs to the next
  // flush and none is scheduled twice. They are scheduled in the order they were added.
  for (const auto& [name, requestedBy] : std::exchange(afterCutscene, {})) dispatcher.callAfter(0s, name, requestedBy);
}

void HeadlessEngine::displaySubtitle(TextKey text, std::optional<Seconds> readingTime) {
  if (accept("displaySubtitle", text, readingTime)) showSubtitle(text);
}

void HeadlessEngine::displaySubtitleAutoEx(TextKey text, Skippable skippable) {
  if (accept("displaySubtitleAutoEx", text, skippable)) showSubtitle(text);
}

// Both subtitle calls end here. The text uses up the parameters gathered by addPopupTextParameter,
// so the next subtitle starts with none.
void HeadlessEngine::showSubtitle(TextKey text) {
  texts.check(text, popupParameters);
  scenes.shown(text, !popupParameters.empty(), dispatcher.now(), dispatcher.runs);
  // A text without parameters shows no count, so it is not matched to a mission. With them, a
  // counter shown for a mission still NOT_STARTED is reported.
  if (const auto counted = popupParameters.empty() ? std::nullopt : missionCounted(text);
      counted && world.missions.at(*counted).status == MissionStatus::NOT_STARTED) {
    scenes.beforeStart(number(*counted), words("its counter", text, "shown"), dispatcher.now(), dispatcher.runs);
  }
  // Must come before the next line, which moves the parameters out.
  if (journal.keepsStory) note(JournalLine::Kind::story, '"' + texts.render(text, popupParameters) + '"');
  journal.subtitles.push_back({std::string{text}, std::exchange(popupParameters, {})});
  // A tutorial closes with a text of its own.
  const bool won =
      text == Text::T_MISSION_VICTORY || (text.starts_with("T_TUTORIAL") && text.ends_with("_VICTORY_FLAVOR"));
  // The journal gets true for a victory and false for a failure. The closing text of a tutorial is
  // listed as a victory too, but does not reach endingBegins below.
  if (won || text == Text::T_MISSION_FAILED) journal.endings.push_back(won);
  if (text == Text::T_MISSION_VICTORY)
    scenes.endingBegins("T_MISSION_VICTORY", true, dispatcher.now(), dispatcher.runs);
  if (text == Text::T_MISSION_FAILED) scenes.endingBegins("T_MISSION_FAILED", false, dispatcher.now(), dispatcher.runs);
}

void HeadlessEngine::dismissSubtitle() { accept("dismissSubtitle"); }

void HeadlessEngine::preparePopupText() {
  // Drops parameters left from an earlier preparation that no subtitle has used.
  if (accept("preparePopupText")) popupParameters.clear();
}

void HeadlessEngine::addPopupTextParameter(std::string_view name, int value) {
  // Setting the same name again replaces its value.
  if (accept("addPopupTextParameter", name, value)) popupParameters[std::string{name}] = value;
}

Task HeadlessEngine::moveCameraEx(Tile tile, double zoom, Seconds duration, Block shouldBlock) {
  if (!accept("moveCameraEx", tile, zoom, duration, shouldBlock)) co_return;
  // The camera is at its goal before the pause, so getCurrentCameraPosition gives the new tile
  // even while the move is still running.
  world.camera = tile;
  // A count and not a flag, because moves can overlap: two at once make it 2, and it returns to 0
  // only after both have resumed from their pause.
  ++controls.blockingCameraMoves;
  co_await pause(duration, shouldBlock);
  --controls.blockingCameraMoves;
}

CameraPosition HeadlessEngine::getCurrentCameraPosition() {
  accept("getCurrentCameraPosition");
  return {world.camera};
}

void HeadlessEngine::revealFogOfWar(Tile tile, int radius, Reveal reveal) {
  accept("revealFogOfWar", tile, radius, reveal);
}

void HeadlessEngine::showMarkerAt(Tile tile) { accept("showMarkerAt", tile); }

void HeadlessEngine::showScaledMarkerAt(Tile tile, double scale) { accept("showScaledMarkerAt", tile, scale); }

void HeadlessEngine::hideMarkerAt(Tile tile) { accept("hideMarkerAt", tile); }

void HeadlessEngine::removeAllMarkers() { accept("removeAllMarkers"); }

}  // namespace campaign
