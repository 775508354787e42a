/*
 * Turns attacks into warnings for the player. `attackedWarning` picks out of one attack the units
 * to warn about and hands each to the given method. `protectBuildingOrUnit` saves the unit and
 * asks for a queued scene in the player's turn, which reads the saved values back when it plays.
 * `stopAttackingBuilding` takes the stage and plays its scene in the same run.
 */
#include "library/Utils.h"

namespace campaign {

namespace {

// Both lists are exact: other buildings get the unit's warning, and other ships a plain marker.

TextKey warningFor(TemplateId templateId) {
  switch (templateId) {
    case Units::JP_AIRFIELD:
    case Units::JP_HARBOR:
    case Units::JP_HEADQUARTER:
    case Units::JP_SHIPYARD:
    case Units::US_AIRFIELD:
    case Units::US_HARBOR:
    case Units::US_HEADQUARTER: return Text::T_MISSION_BUILDING_ATTACKED_WARNING;
    case Units::SUPPLY_CRATES: return Text::T_MISSION_CAMP_ATTACKED_WARNING;
    default: return Text::T_MISSION_UNIT_ATTACKED_WARNING;
  }
}

BigShip markerFor(TemplateId templateId) {
  switch (templateId) {
    case Units::JP_SHIP_AC:
    case Units::JP_SHIP_BS:
    case Units::JP_SHIP_DESTROYER:
    case Units::US_SHIP_AC:
    case Units::US_SHIP_BS:
    case Units::US_SHIP_DESTROYER: return BigShip::yes;
    default: return BigShip::no;
  }
}

}  // namespace

AoeCheck Utils::checkForAoe(const HasAttacked& attack) {
  if (!attack.isAoe) return {AoeCheck::Kind::singleAttack, {}};
  if (attack.allUnitsHit.empty()) return {AoeCheck::Kind::areaWithoutHits, {}};
  return {AoeCheck::Kind::areaWithHits, attack.allUnitsHit};
}

Task Utils::attackedWarning(HasAttacked attack, WarningFunction warn, std::optional<TemplateId> neededTemplate) {
  const TemplateId attacker = attack.attacker.getTemplateId();
  if (attacker == Units::MINE_LAND || attacker == Units::MINE_NAVAL) co_return;

  const AoeCheck check = checkForAoe(attack);
  if (check.kind == AoeCheck::Kind::singleAttack && attack.defender) co_await (this->*warn)(*attack.defender);
  // `neededTemplate` narrows area attacks only; the defender of a single attack is passed on
  // whatever its template. An empty `neededTemplate` equals no template, so an area attack then
  // warns about nothing.
  for (const Unit unit : check.unitsHit) {
    if (unit.getTemplateId() == neededTemplate) co_await (this->*warn)(unit);
  }
}

// `defenderId`, `templateId` and `alreadyTriggered` of the warning are the saved `warnedUnit`, `warnedTemplate` and
// `warningAsked`.
Task Utils::protectBuildingOrUnit(Unit defender) {
  // Stored ahead of the check, so that a warning already asked for shows the unit attacked last:
  // if unit 3 and then unit 7 is hit, one scene plays, for 7.
  warnedUnit.store(defender.getId());
  warnedTemplate.store(defender.getTemplateId());
  if (warningAsked.read()) co_return;
  warningAsked.store(true);
  engine.runForPlayer(PLAYER_ID, prepareProtectIt);
}

Task Utils::prepareProtectItBody() {
  // Cleared before the scene is queued: an attack from here on asks for another one.
  warningAsked.erase();
  queueTable.push_back(protectIt);
  co_await cutsceneQueue();
}

Task Utils::protectItBody() {
  // A game saved before the warning was kept has none: it shows nothing, as it did.
  const auto unit = engine.getUnitById(warnedUnit.read());
  const auto templateId = warnedTemplate.read();
  if (!unit || templateId == TemplateId{-1}) co_return;
  disablePlayerInteraction();
  engine.displaySubtitle(warningFor(templateId));
  co_await highlightUnit(unit->getTile(), 2s, Block::yes, markerFor(templateId));
  co_await engine.wait(3s);
  hideAllMarkers();
  co_await hideDialogue();
  enablePlayerInteraction();
}

Task Utils::stopAttackingBuilding(Unit defender) {
  const Tile tile = defender.getTile();
  // A blow that destroyed the building can leave its tile empty, with nothing to point at.
  if (!engine.getUnitAt(tile)) co_return;
  co_await takeStage();
  disablePlayerInteraction();
  engine.displaySubtitle(Text::T_MISSION_BUILDING_ATTACKED_BY_PLAYER);
  co_await highlightUnit(tile, 2s, Block::yes);
  co_await engine.wait(2s);
  hideAllMarkers();
  co_await hideDialogue();
  enablePlayerInteraction();
}

}  // namespace campaign
