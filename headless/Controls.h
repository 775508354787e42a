// What the player can reach on the screen. A saved game forgets all of it.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/Types.h"

namespace campaign {

struct ButtonState {
  bool enabled = true;
  bool blocked = false;
  bool highlighted = false;

  [[nodiscard]] bool pressable() const { return enabled && !blocked; }
};

struct Controls {
  bool inputBlocked = false;
  bool inCutscene = false;
  int blockingCameraMoves = 0;
  std::optional<std::vector<Tile>> openTiles;  ///< Nothing while every tile is open.
  std::map<InteractionButton, ButtonState> buttons;
  ButtonState otherButtons;  ///< Stands for every button that is not in `buttons`.
  ButtonState endTurnButton;
  bool cursorEnabled = true;
  Tile cursor{0, 0};
  UnitId selected = NO_UNIT;

  [[nodiscard]] bool inputFree() const { return !inputBlocked && !inCutscene && blockingCameraMoves == 0; }
  [[nodiscard]] bool isOpen(Tile tile) const {
    return !openTiles || std::ranges::find(*openTiles, tile) != openTiles->end();
  }
  [[nodiscard]] ButtonState& button(InteractionButton code) {
    return buttons.try_emplace(code, otherButtons).first->second;
  }
};

}  // namespace campaign
