// What the player can reach on the screen. A saved game forgets all of it.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "library/Constants.h"

namespace campaign {

struct ButtonState {
  bool enabled = true;
  bool blocked = false;
  bool highlighted = false;

  [[nodiscard]] bool pressable() const { return enabled && !blocked; }
};

/// What the player has begun with the selected unit.
struct Gesture {
  InteractionButton mode = InteractionButton::NONE;  ///< Lasts even if its button is disabled or blocked meanwhile.
  InteractionButton menu = InteractionButton::NONE;  ///< The carrier's menu that was opened last.
  Tile picked = NO_TILE;                             ///< Waits for the tap that confirms it.
  Tile wheel = NO_TILE;                              ///< Where the selection wheel is open.
};

/// The template of a button from the range that begins at `REINFORCEMENT` or `BUILDER`.
inline std::optional<TemplateId> templateOf(InteractionButton button, InteractionButton range) {
  constexpr int rangeLength = 1000;
  if (button < range || button >= range + rangeLength) return std::nullopt;
  return TemplateId{number(button) - number(range)};
}

/// The place, counted from 0, of an unload button among the holder's slots in the order in which it fills them
/// (`Board::slotFilled`).
inline std::optional<int> unloadSlotOf(InteractionButton button) {
  using enum InteractionButton;
  if (button < TRANSPORT_UNLOAD_1 || button > TRANSPORT_UNLOAD_5) return std::nullopt;
  return number(button) - number(TRANSPORT_UNLOAD_1);
}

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
  Gesture gesture;

  [[nodiscard]] bool inputFree() const { return !inputBlocked && !inCutscene && blockingCameraMoves == 0; }
  [[nodiscard]] bool isOpen(Tile tile) const {
    return !openTiles || std::ranges::find(*openTiles, tile) != openTiles->end();
  }
  [[nodiscard]] ButtonState& button(InteractionButton code) {
    return buttons.try_emplace(code, otherButtons).first->second;
  }
};

}  // namespace campaign
