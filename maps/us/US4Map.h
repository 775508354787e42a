// What the maps of US campaign 4 have in common beyond the skeleton.
#pragma once

#include <optional>
#include <string_view>

#include "library/mission_framework.h"

namespace campaign {

/// A site that the player has found, and the two lines that are said about it.
struct Discovery {
  Tile site;
  Subtitle first;
  Subtitle second;
  Reveal liftFog = Reveal::no;  ///< In radius 1, while the site is marked.
};

/// A campaign map whose force drives in during the intro, and whose goals are shown close up as they are found.
class US4Map : public CampaignMap {
 public:
  using CampaignMap::CampaignMap;

 protected:
  /// A popup whose text names its own parameter: the duration and 1 blank second, with input blocked.
  Task showPopup(Subtitle popup, std::string_view parameter, int value);
  /// Starts a cutscene and closes in on the site in 1 second.
  Task startSceneAt(Tile site);
  /// Takes the camera back to the tile in 1 second, hides the subtitle and ends the cutscene.
  Task endSceneAt(Tile returnTile);
  /// A cutscene: close in on the site in 1 second, mark it for both lines, and be back at the tile in 1 second.
  Task playDiscovery(Discovery discovery, std::optional<Tile> returnTile);
  /// Spawns a transporter with the row's unit and two more aboard, and waits while it drives to the tile.
  Task driveIn(SpawnRow first, TemplateId second, TemplateId third, Tile destination);
};

}  // namespace campaign
