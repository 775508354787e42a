// The small values that pass between a game and its map scripts.
#pragma once

#include <chrono>
#include <string_view>
#include <type_traits>

namespace campaign {

using namespace std::chrono_literals;

/// Game time. Fractions are allowed: `0.5s`.
using Seconds = std::chrono::duration<double>;

/// The name of a text, which the game turns into words. A string that is no key is shown as it stands.
using TextKey = std::string_view;

// Every kind of id is a type of its own. 0 is a real id; -1 means "any" in a filter and "none" elsewhere.
enum class PlayerId : int {};
enum class UnitId : int {};
enum class SquadId : int {};
enum class MissionId : int {};
enum class OrderId : int {};

// The game's enumerations. Their members are in library/Constants.h and library/Units.h.
enum class AiOrder : int;
enum class AiOrderFlag : int;
enum class AiState : int;
enum class ComponentType : int;
enum class ControllerButton : int;
enum class FaceDirection : int;
enum class InteractionButton : int;
enum class MissionStatus : int;
enum class Units : int;

/// The kind of a unit.
using TemplateId = Units;

template <class T>
concept Enumeration = std::is_enum_v<T>;

/// The number behind an id or a member of an enumeration.
constexpr int number(Enumeration auto value) { return static_cast<int>(value); }

/// Stands for any id or template in a trigger's filter, where it is -1. A game tests a filter by `number(id) == -1`:
/// `ANY` converts to an id, but does not compare with one.
inline constexpr struct Any {
  template <Enumeration T>
  constexpr operator T() const {
    return static_cast<T>(-1);
  }
} ANY;

inline constexpr PlayerId PLAYER_ID{0};  ///< The human player.
inline constexpr PlayerId AI_ID{1};      ///< The computer, or the second human on a multiplayer map.
inline constexpr PlayerId NO_PLAYER{-1};
inline constexpr UnitId NO_UNIT{-1};
inline constexpr SquadId NO_SQUAD{-1};

/// A column and a row, each from 0. Odd rows sit half a tile to the east.
struct Tile {
  int x;
  int y;

  constexpr bool operator==(const Tile&) const = default;
};

inline constexpr Tile NO_TILE{-1, -1};

/// What an order is about: a tile or a unit. The part left out is -1.
struct Target {
  constexpr Target(Tile tile) : tile{tile} {}
  constexpr Target(UnitId unit) : unit{unit} {}
  constexpr Target(Tile tile, UnitId unit) : tile{tile}, unit{unit} {}

  Tile tile = NO_TILE;
  UnitId unit = NO_UNIT;
};

/// Where the camera looks.
struct CameraPosition {
  Tile tile;

  [[nodiscard]] constexpr int getMapPositionX() const { return tile.x; }
  [[nodiscard]] constexpr int getMapPositionY() const { return tile.y; }
};

// Flag arguments. The first member is false on the wire, the second true.
enum class Animate : bool { no, yes };    ///< A removed unit may fade out instead of vanishing.
enum class Announce : bool { no, yes };   ///< The game may add its own cue to a sighting. It filters nothing.
enum class Block : bool { no, yes };      ///< The caller waits until the action is over.
enum class Preferred : bool { no, yes };  ///< The computer seeks such targets out instead of only ranking them.
enum class Rank : bool { secondary, primary };
enum class Reveal : bool { no, yes };     ///< Lift the fog, or cover it again.
enum class Skippable : bool { no, yes };  ///< The player may tap a subtitle away.
enum class Stop : bool { no, yes };       ///< The entering unit halts on the tile.

}  // namespace campaign
