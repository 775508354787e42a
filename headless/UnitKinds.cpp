/*
 * Sorts unit templates into kinds and derives from the kind, or from short lists of templates, how
 * long a unit is, whether it moves and what it can hold. The answers depend on the template alone,
 * not on any unit in play. A new template has to be entered in each list that concerns it, because
 * those not listed get a default answer instead of an error.
 */
#include "headless/UnitKinds.h"

#include "engine/Unit.h"

namespace campaign {
namespace {

using enum Units;

constexpr int carrierSlots = CARGO_SLOTS;

bool isOneOf(TemplateId templateId, auto... listed) { return ((templateId == listed) || ...); }

bool isLandingCraft(TemplateId id) { return isOneOf(id, US_SHIP_LCT, JP_SHIP_LCT, TUT_US_SHIP_LCT, US_RUBBERBOAT); }

// Supply trucks are listed here as well as in `isSupplier`, so they have cargo slots like the
// transporters.
bool isTruck(TemplateId id) {
  return isOneOf(id, US_TRANSPORTER, JP_TRANSPORTER, TUT_US_TRANSPORTER, US_SUPPLYTRUCK, JP_SUPPLYTRUCK,
                 TUT_US_SUPPLYTRUCK, US_SUPPLYTRUCK_CAP);
}

}  // namespace

// The ranges rely on the order of the enumerators in `Units`: one inserted between two ends joins
// that kind. Whatever matches no test is a vehicle, which is how guns and trucks get their kind
// without being listed.
UnitKind kindOf(TemplateId id) {
  if (isBetween(id, US_INFANTRY_MG, US_INFANTRY_ENGINEER) || isBetween(id, JP_INFANTRY_MG, JP_INFANTRY_ENGINEER) ||
      isOneOf(id, US_SURVIVORS, US_INFANTRY_MG_ELITE, US_INFANTRY_AT_ELITE, TUT_US_INFANTRY_MG, TUT_US_INFANTRY_AT,
              TUT_US_INFANTRY_MORTAR, TUT_US_INFANTRY_ENGI, TUT_JP_INFANTRY_MG)) {
    return UnitKind::infantry;
  }
  if (isBetween(id, US_PLANE_LIGHT, US_PLANE_BOMBER) || isBetween(id, JP_PLANE_LIGHT, JP_PLANE_BOMBER) ||
      isOneOf(id, TUT_US_PLANE_LIGHT, TUT_US_PLANE_HEAVY, TUT_US_PLANE_BOMBER, TUT_JP_PLANE_LIGHT,
              TUT_JP_PLANE_BOMBER)) {
    return UnitKind::plane;
  }
  if (isBetween(id, US_SHIP_AC, US_SUBMARINE) || isBetween(id, JP_SHIP_AC, JP_SUBMARINE) ||
      isBetween(id, TUT_US_SHIP_AC, TUT_US_SUBMARINE) ||
      isOneOf(id, US_RUBBERBOAT, JP_SHIP_BS_LEVIATHAN, TUT_JP_SHIP_DESTROYER, TUT_JP_SHIP_BS)) {
    return UnitKind::ship;
  }
  if (isBetween(id, US_HEADQUARTER, US_HARBOR) || isBetween(id, JP_HEADQUARTER, JP_HARBOR) ||
      isOneOf(id, US_AIRFIELD_LOWHP, JP_WATCHTOWER, JP_SHIPYARD, TUT_JP_HEADQUARTER_5X, TUT_AIRFIELD, TUT_HARBOR,
              SUPPLY_CRATES, DESTROYABLE_BRIDGE, GOVERNMENT, PRISON)) {
    return UnitKind::building;
  }
  if (isOneOf(id, BUNKER, US_MG_NEST, JP_MG_NEST, TUT_US_MG_NEST)) return UnitKind::bunker;
  if (isOneOf(id, MINE_LAND, MINE_NAVAL, TUT_MINE_LAND)) return UnitKind::mine;
  return UnitKind::vehicle;
}

// Relies on the order of `UnitKind`: infantry, vehicle, plane and ship come first, and the kinds
// that stay in place follow. A new kind must go on the proper side of `ship`.
bool isMobile(TemplateId id) { return kindOf(id) <= UnitKind::ship; }

bool isCarrier(TemplateId id) { return isOneOf(id, US_SHIP_AC, JP_SHIP_AC, TUT_US_SHIP_AC); }

bool isSubmarine(TemplateId id) { return isOneOf(id, US_SUBMARINE, JP_SUBMARINE, TUT_US_SUBMARINE); }

bool isSupplier(TemplateId id) {
  return isOneOf(id, US_SUPPLYTRUCK, JP_SUPPLYTRUCK, TUT_US_SUPPLYTRUCK, US_SUPPLYTRUCK_CAP, US_SHIP_SUPPLY,
                 JP_SHIP_SUPPLY, TUT_US_SHIP_SUPPLY);
}

int lengthInTiles(TemplateId id) {
  if (isCarrier(id) || isOneOf(id, US_SHIP_BS, JP_SHIP_BS, JP_SHIP_BS_LEVIATHAN, TUT_US_SHIP_BS, TUT_JP_SHIP_BS))
    return 5;
  const bool isDestroyer =
      isOneOf(id, US_SHIP_DESTROYER, JP_SHIP_DESTROYER, TUT_US_SHIP_DESTROYER, TUT_JP_SHIP_DESTROYER);
  return isDestroyer || isSubmarine(id) ? 3 : 1;
}

InteractionButton carrierMenuFor(TemplateId templateId) {
  switch (kindOf(templateId)) {
    case UnitKind::plane: return InteractionButton::CARRIER_AIR;
    case UnitKind::ship: return InteractionButton::CARRIER_SEA;
    default: return InteractionButton::CARRIER_LAND;
  }
}

int cargoSlots(TemplateId holder) {
  if (isCarrier(holder)) return carrierSlots;
  // The whole chain of || is the condition of the ?, so bunkers get as many slots as trucks and
  // landing craft.
  return isLandingCraft(holder) || isTruck(holder) || kindOf(holder) == UnitKind::bunker ? TRANSPORTER_SLOTS : 0;
}

// Tells only whether the kinds fit together; free slots are not counted. Ships, bunkers, buildings
// and mines are never cargo.
bool canCarry(TemplateId holder, TemplateId cargo) {
  switch (kindOf(cargo)) {
    case UnitKind::infantry: return cargoSlots(holder) > 0;
    // A bunker has slots but takes no vehicle. A truck takes vehicles other than trucks, while
    // carriers and landing craft take trucks too.
    case UnitKind::vehicle: return isCarrier(holder) || isLandingCraft(holder) || (isTruck(holder) && !isTruck(cargo));
    case UnitKind::plane: return isCarrier(holder);
    default: return false;
  }
}

}  // namespace campaign
