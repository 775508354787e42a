#pragma once

#include "engine/Types.h"

namespace campaign {

/// The unit templates, with the game's numbers. Headquarters are what the missions call depots, bases and outposts.
/// The trucks are the transporters and the supply trucks: each carries three, infantry or vehicles other than trucks.
enum class Units : int {
  // Development
  ALMIGHTY_GOD = 0,
  NOTSOMIGHTY_POKEY = 1,
  GAMEPAD_BLOCK = 2,
  SHORT_SIGHTED_GOD = 92,
  SHORT_SIGHTED_GOD2 = 96,

  // US
  US_INFANTRY_MG = 3,
  US_INFANTRY_AT = 4,
  US_INFANTRY_MORTAR = 5,
  US_INFANTRY_FLAME = 6,
  US_INFANTRY_ENGINEER = 7,
  US_TANK_LIGHT = 8,
  US_TANK_MEDIUM = 9,
  US_ARTILLERY = 10,
  US_MOBILE_AA = 11,
  US_MG_NEST = 12,
  US_PLANE_LIGHT = 13,
  US_PLANE_HEAVY = 14,
  US_PLANE_BOMBER = 15,
  US_SHIP_AC = 16,
  US_SHIP_BS = 17,
  US_SHIP_DESTROYER = 18,
  US_SHIP_SUPPLY = 19,
  US_SHIP_LCT = 20,
  US_SUBMARINE = 21,
  US_SUPPLYTRUCK = 22,  ///< The truck of the missions: a truck that also supplies.
  US_TRANSPORTER = 23,  ///< A truck that carries, and supplies nobody.
  US_HEADQUARTER = 24,
  US_AIRFIELD = 25,
  US_HARBOR = 26,
  US_SURVIVORS = 89,
  US_INFANTRY_MG_ELITE = 93,
  US_INFANTRY_AT_ELITE = 94,
  US_RUBBERBOAT = 95,
  US_AT_GUN = 99,

  // US special
  US_SUPPLYTRUCK_CAP = 56,  ///< A supply truck too.
  US_AIRFIELD_LOWHP = 100,

  // US tutorial
  TUT_US_INFANTRY_MG = 58,
  TUT_US_INFANTRY_AT = 59,
  TUT_US_TANK_MEDIUM = 60,
  TUT_US_TANK_LIGHT = 66,
  TUT_US_PLANE_LIGHT = 68,
  TUT_US_PLANE_BOMBER = 69,
  TUT_US_TRANSPORTER = 70,  ///< A truck.
  TUT_US_SUPPLYTRUCK = 71,  ///< A truck that also supplies.
  TUT_US_INFANTRY_MORTAR = 72,
  TUT_US_INFANTRY_ENGI = 73,
  TUT_US_MG_NEST = 74,
  TUT_US_PLANE_HEAVY = 75,
  TUT_US_SHIP_AC = 76,
  TUT_US_SHIP_BS = 77,
  TUT_US_SHIP_DESTROYER = 78,
  TUT_US_SHIP_SUPPLY = 79,
  TUT_US_SHIP_LCT = 80,
  TUT_US_SUBMARINE = 81,

  // JP
  JP_INFANTRY_MG = 27,
  JP_INFANTRY_AT = 28,
  JP_INFANTRY_MORTAR = 29,
  JP_INFANTRY_SNIPER = 30,
  JP_INFANTRY_ENGINEER = 31,
  JP_TANK_LIGHT = 32,
  JP_TANK_MEDIUM = 33,
  JP_ARTILLERY = 34,
  JP_MOBILE_AA = 35,
  JP_MG_NEST = 36,
  JP_PLANE_LIGHT = 37,
  JP_PLANE_HEAVY = 38,
  JP_PLANE_BOMBER = 39,
  JP_SHIP_AC = 40,
  JP_SHIP_BS = 41,
  JP_SHIP_DESTROYER = 42,
  JP_SHIP_SUPPLY = 43,
  JP_SHIP_LCT = 44,
  JP_SUBMARINE = 45,
  JP_SUPPLYTRUCK = 46,  ///< The truck of the missions: a truck that also supplies.
  JP_TRANSPORTER = 47,  ///< A truck that carries, and supplies nobody.
  JP_HEADQUARTER = 48,
  JP_AIRFIELD = 49,
  JP_HARBOR = 50,
  JP_WATCHTOWER = 86,
  JP_SHIPYARD = 90,
  JP_TANK_AMPHIBIOUS = 98,

  // JP special
  JP_SHIP_BS_LEVIATHAN = 91,
  JP_COAST_ARTILLERY_CAP = 97,

  // JP tutorial
  TUT_JP_HEADQUARTER_5X = 57,
  TUT_JP_INFANTRY_MG = 61,
  TUT_JP_TANK_LIGHT = 62,
  TUT_JP_TANK_MEDIUM = 63,
  TUT_JP_PLANE_LIGHT = 67,
  TUT_JP_PLANE_BOMBER = 82,
  TUT_JP_SHIP_DESTROYER = 83,
  TUT_JP_SHIP_BS = 84,

  // Neutral
  BUNKER = 51,
  MINE_LAND = 52,
  MINE_NAVAL = 53,
  SUPPLY_CRATES = 54,
  DESTROYABLE_BRIDGE = 55,
  GOVERNMENT = 87,
  PRISON = 88,

  // Neutral tutorial
  TUT_AIRFIELD = 64,
  TUT_MINE_LAND = 65,
  TUT_HARBOR = 85,
};

/// Whether the template lies in a run of consecutive templates, both ends included.
constexpr bool isBetween(TemplateId templateId, TemplateId first, TemplateId last) {
  return first <= templateId && templateId <= last;
}

constexpr bool isAmericanPlane(TemplateId templateId) {
  return isBetween(templateId, Units::US_PLANE_LIGHT, Units::US_PLANE_BOMBER);
}

constexpr bool isJapanesePlane(TemplateId templateId) {
  return isBetween(templateId, Units::JP_PLANE_LIGHT, Units::JP_PLANE_BOMBER);
}

}  // namespace campaign
