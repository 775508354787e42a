/*
 * Scripts popups, close-up scenes and a transporter's arrival as coroutines, each step awaited
 * before the next begins. A scene opens with startSceneAt and must close with endSceneAt, which
 * ends the cutscene; playDiscovery puts its fog, marker and two lines between them. The popup
 * blocks input itself instead of opening a cutscene.
 */
#include "maps/us/US4Map.h"

namespace campaign {

Task US4Map::showPopup(Subtitle popup, std::string_view parameter, int value) {
  utils.disablePlayerInteraction();
  engine.preparePopupText();
  engine.addPopupTextParameter(parameter, value);
  co_await utils.displaySubtitleWithDuration(popup.text, popup.duration);
  utils.enablePlayerInteraction();
}

Task US4Map::startSceneAt(Tile site) {
  co_await utils.startCutscene();
  co_await engine.moveCameraEx(site, 1, 1s, Block::yes);
}

Task US4Map::endSceneAt(Tile returnTile) {
  co_await engine.moveCameraEx(returnTile, NORMAL_ZOOM, 1s, Block::yes);
  co_await utils.hideDialogue();
  co_await utils.endCutscene();
}

Task US4Map::playDiscovery(Discovery discovery, std::optional<Tile> returnTile) {
  const Tile site = discovery.site;
  co_await startSceneAt(site);
  if (discovery.liftFog == Reveal::yes) engine.revealFogOfWar(site, 1, Reveal::yes);
  engine.showMarkerAt(site);
  co_await utils.displaySubtitleWithDuration(discovery.first.text, discovery.first.duration);
  // Shown without a duration, so this line stays up through the wait and the camera's return,
  // until endSceneAt hides it.
  engine.displaySubtitle(discovery.second.text);
  co_await engine.wait(discovery.second.duration);
  engine.hideMarkerAt(site);
  if (discovery.liftFog == Reveal::yes) engine.revealFogOfWar(site, 1, Reveal::no);
  // Without a return tile the camera stays on the site and only the zoom changes, to NORMAL_ZOOM.
  co_await endSceneAt(returnTile.value_or(site));
}

Task US4Map::driveIn(SpawnRow first, TemplateId second, TemplateId third, Tile destination) {
  const auto [player, cargo, tile, squad] = first;
  const Unit transporter = engine.spawnUnitWithTransporter(player, Units::US_TRANSPORTER, cargo, tile, squad);
  engine.spawnUnit(player, second, tile, squad);
  engine.spawnUnit(player, third, tile, squad);
  co_await engine.moveUnitEx(transporter.getId(), destination, Block::yes);
}

}  // namespace campaign
