// The enumerations of the game. The numbers are the game's own and must stay as they are.
#pragma once

#include "engine/Types.h"

namespace campaign {

/// The abilities of a unit that a script can switch off and on. `DEALER` is a base's ability to sell units.
enum class ComponentType : int {
  ROTATION = 0,
  MOVEMENT = 1,
  ATTACK_HANDLER = 2,
  ATTACK = 3,
  DEALER = 4,
  CAPTURE = 5,
  SUPPLY = 6,
  SUPPLIER = 7,
  SUPPLYABLE = 8,
  FORTIFY = 9,
  CAMOUFLAGE = 10,
  MINE_LAYER = 11,
  DISARM_MINE = 12,
  DETECT_MINE = 13,
  BUILDER = 14,
  HUD = 15,
};

/// The states of a computer squad.
enum class AiState : int {
  WAIT = 0,
  ATTACK = 1,
  DEFEND = 2,
  RETREAT = 3,
  SCOUTING = 4,
  AIRPLANE = 5,
  ATTACK_AGGRESSIVE = 6,
  PASSIVE = 7,
  MOVE = 8,
  MOVE_AGGRESSIVE = 9,
};

/// The kinds of order that a squad can be given.
enum class AiOrder : int {
  ATTACK = 0,
  SCOUT = 1,
  DEFEND = 2,
  MOVE = 3,
  CAPTURE = 4,
};

/// The flags of one order.
enum class AiOrderFlag : int {
  FLAG_HOLD_FIRE = 0,
  FLAG_RUN_SILENT = 1,
  FLAG_SEARCH_BETTER_POSITION = 2,
  FLAG_AVOID_ENEMY = 3,
  FLAG_STACK_TOGETHER = 4,  ///< The units keep together while they move.
  FLAG_IS_IMPORTANT = 5,    ///< A pressed defender calls for support; without it, it asks to retreat.
  FLAG_SNEAK_ATTACK = 6,
  FLAG_KILL_ALL_AT_WAY = 7,      ///< The squad attacks every enemy on its way.
  FLAG_ATTACK_ALL_IN_RANGE = 8,  ///< The squad attacks what it can reach and gives no chase.
  FLAG_MOVE_TO_COAST_AND_UNLOAD = 9,
  FLAG_SEARCH_AREA_AFTER_ATTACK = 10,
  FLAG_DONT_MOVE = 11,
  FLAG_ONLY_ATTACK_IN_AREA = 12,
};
using enum AiOrderFlag;

/// The buttons of the game's interface.
enum class InteractionButton : int {
  NONE = -1,
  FORTIFY = 0,
  CAMOUFLAGE = 1,
  TRANSPORT = 2,
  ATTACK = 3,
  ROTATE = 4,
  SUPPLY = 5,
  INSTANT_SUPPLY_SINGLE = 6,
  INSTANT_SUPPLY_FULL = 7,
  SONAR = 8,
  RUN_SILENT = 9,
  LAY_MINES = 10,
  DETECT_MINES = 11,
  DISARM_MINE = 12,
  TRANSPORT_UNLOAD_1 = 13,
  TRANSPORT_UNLOAD_2 = 14,
  TRANSPORT_UNLOAD_3 = 15,
  TRANSPORT_UNLOAD_4 = 16,
  TRANSPORT_UNLOAD_5 = 17,
  CARRIER_SUPPLY = 50,
  CARRIER_UNLOAD = 51,
  CARRIER_LAND = 123,  ///< A carrier's menu for buying land units; the next two are for planes and ships.
  CARRIER_AIR = 124,
  CARRIER_SEA = 125,
  CARRIER_SUPPLY_1 = 567,
  CARRIER_SUPPLY_2 = 568,
  CARRIER_SUPPLY_4 = 570,
  CARRIER_SUPPLY_5 = 571,
  CARRIER_SUPPLY_3 = 579,  ///< Not 569: this is the game's number.
  SELECTION_WHEEL_AIR = 600,
  SELECTION_WHEEL_GROUND = 601,
  SELECTION_WHEEL_SUB = 602,
  REINFORCEMENT = 1000,  ///< Plus a template: the button that buys it.
  BUILDER = 2000,        ///< Plus a template: the engineer's button that builds it.
  TRANSFORM = 3000,      ///< Plus the index of a transform component: that transformation.
};

constexpr InteractionButton operator+(InteractionButton base, int index) {
  return InteractionButton{number(base) + index};
}
constexpr InteractionButton operator+(InteractionButton base, TemplateId templateId) {
  return base + number(templateId);
}

enum class MissionStatus : int {
  NOT_STARTED = 0,
  IN_PROGRESS = 1,
  FAILED = 2,
  ACCOMPLISHED = 3,
};

enum class FaceDirection : int {
  SOUTHEAST = 0,
  EAST = 1,
  NORTHEAST = 2,
  NORTHWEST = 3,
  WEST = 4,
  SOUTHWEST = 5,
};

enum class ControllerButton : int {
  DPAD_UP = 1,
  DPAD_DOWN = 2,
  DPAD_LEFT = 3,
  DPAD_RIGHT = 4,
  FACE_UP = 5,
  FACE_DOWN = 6,
  FACE_LEFT = 7,
  FACE_RIGHT = 8,
  SHOULDER_L1 = 9,
  SHOULDER_R1 = 10,
  THUMB_LEFT = 11,
  THUMB_RIGHT = 12,
  SELECT = 13,
  START = 14,
  MODE = 15,
};

}  // namespace campaign
