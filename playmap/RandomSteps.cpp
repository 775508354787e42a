/*
 * Makes up the text of one step that the present board might allow. Either a roll settles on a
 * common step such as the end of a turn, or a trigger, as a rule one that the script has
 * registered, is turned into a step that could set it off. The methods for the single kinds of
 * step draw their units from the live board and give an empty string where none suits, which the
 * caller takes as no idea. Nothing is performed here, so a step may still be refused. The runs are
 * seeded: another number or order of rolls changes what a seed plays.
 */
#include "playmap/RandomSteps.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "headless/UnitKinds.h"

namespace campaign {
namespace {

using enum Units;

bool anyUnit(const BoardUnit&) { return true; }
bool isMine(const BoardUnit& unit) { return kindOf(unit.templateId) == UnitKind::mine; }
// Mines are left out even if attackable, since they have steps of their own in mineStep().
bool isTarget(const BoardUnit& unit) { return !isMine(unit) && unit.switches.attackable; }
bool isBunker(const BoardUnit& unit) { return kindOf(unit.templateId) == UnitKind::bunker; }
bool isInfantry(const BoardUnit& unit) { return kindOf(unit.templateId) == UnitKind::infantry; }
bool isBuilding(const BoardUnit& unit) { return kindOf(unit.templateId) == UnitKind::building; }
bool isBase(const BoardUnit& unit) { return isBuilding(unit) || isCarrier(unit.templateId); }
bool isHolder(const BoardUnit& unit) { return cargoSlots(unit.templateId) > 0; }
bool moves(const BoardUnit& unit) { return isMobile(unit.templateId); }
// A bunker can shoot without being able to move, but needs an owner to shoot for.
bool fights(const BoardUnit& unit) { return moves(unit) || (isBunker(unit) && unit.playerId != NO_PLAYER); }
bool setsOffMines(const BoardUnit& unit) { return moves(unit) && kindOf(unit.templateId) != UnitKind::plane; }

// What capture() goes for when the filter names no unit. The two templates at the end count
// whatever their kind.
bool isPrize(const BoardUnit& unit) {
  return (isBuilding(unit) && unit.templateId != DESTROYABLE_BRIDGE) || unit.templateId == US_SUPPLYTRUCK_CAP ||
         unit.templateId == JP_COAST_ARTILLERY_CAP;
}

// Whoever is not the player has the player as opponent, NO_PLAYER included.
PlayerId opponentOf(PlayerId player) { return player == PLAYER_ID ? AI_ID : PLAYER_ID; }

// A filter that gives a player alone does not count as naming units. A template number of -1
// stands for any template.
bool namesUnits(const UnitFilter& filter) { return number(filter.templateId) != -1 || filter.id != NO_UNIT; }

// Each field left at its wildcard lets every unit through, so an empty filter passes them all.
bool passes(const UnitFilter& filter, const BoardUnit& unit) {
  return (filter.player == NO_PLAYER || filter.player == unit.playerId) &&
         (number(filter.templateId) == -1 || filter.templateId == unit.templateId) &&
         (filter.id == NO_UNIT || filter.id == unit.id);
}

/// The filter without its player, where that is not the player of the unit.
UnitFilter ofAnyOwner(const UnitFilter& filter) { return {ANY, filter.templateId, filter.id}; }

}  // namespace

// The rolls come one after the other, so each chance applies to what the earlier ones left: a
// resume comes up in 11/12 of 1/30, about 3 in 100. Pure chance comes first, and the script's
// registrations get what remains.
std::string RandomSteps::next() {
  if (oneIn(12)) return "end turn";
  if (oneIn(30)) return "resume";
  if (inAnotherOrder() && oneIn(6)) return unusualLoss();
  if (oneIn(15)) return killing(pick({}, isTarget));
  // Tries a kind whether or not the script has registered for it, with a filter that passes any
  // unit. Kinds numbered above OrderDefendRetreat are not drawn, and one without a case in
  // stepFor() gives no idea.
  if (oneIn(6)) return stepFor({.kind = TriggerKind{dice.roll(0, number(TriggerKind::OrderDefendRetreat))}});
  return stepFor(pickRegistration());
}

// By callback first, or a line of forty tiles would crowd out everything else.
Trigger RandomSteps::pickRegistration() {
  std::map<std::string_view, std::vector<const Trigger*>> byCallback;
  for (const auto& [number, trigger] : game.dispatcher.registry.all()) {
    byCallback[trigger.callbackName].push_back(&trigger);
  }
  // With nothing registered, stepFor() makes an end of turn of this.
  if (byCallback.empty()) return {.kind = TriggerKind::TurnStart};
  // With one callback on forty tiles and another on a single one, each callback is drawn half the
  // time, and each of the forty tiles once in eighty.
  const auto& group = std::next(byCallback.begin(), indexBelow(byCallback.size()))->second;
  return *group[indexBelow(group.size())];
}

// Reads the trigger as a wish: its kind picks the step, its filter, tile or squad narrows the
// units. The step need not set the trigger off, as with the loss of one squad member among
// several.
std::string RandomSteps::stepFor(const Trigger& wanted) {
  const BoardUnit* unit = nullptr;
  switch (wanted.kind) {
    using enum TriggerKind;
    // Mostly gives up, so that a standing registration for resumes does not fill the run with
    // them.
    case GameResume: return oneIn(3) ? "resume" : "";
    case TurnStart:
    case TurnEnd: return "end turn";
    case UnitDestroyed:
      if (inAnotherOrder() && oneIn(3)) return lossInNest(wanted.unit);
      return killing(pick(wanted.unit, isTarget));
    case UnitHasAttacked: return attackInvolving(wanted.unit);
    case UnitCaptured: return capture(wanted.unit);
    case UnitSighted: return sighting(wanted.unit);
    case EnterTile:
    case UnitMoved: return move(wanted);
    case UnitPurchased: return purchase();
    case UnitCreated: return construction(wanted.unit.templateId);
    case UnitOccupied: return boarding(wanted.unit);
    case MineTriggered:
    case MineDetected:
    case MineDisamed: return mineStep(wanted);
    case AiCalculation:
    case OrderDefendSupport:
    case OrderDefendRetreat: return squadStep(wanted.kind);
    case UnitDeselected: return "deselect";
    case UnitSelected: return (unit = pick(wanted.unit, anyUnit)) ? words("select", unit->id) : "";
    case UnitBySonarDetected:
      // The kind is checked after the draw, so a filter that also fits land units often ends in no
      // idea.
      unit = pick(wanted.unit, moves);
      return unit && kindOf(unit->templateId) == UnitKind::ship ? words("sonar finds", unit->id) : "";
    case UnitRotated:
      unit = pickOwn(wanted.unit, moves);
      return unit ? words("rotate", unit->id, "to", FaceDirection{dice.roll(0, 5)}) : "";
    case UnitUnloaded:
      // Asks the board directly, because pick() leaves out units that are inside another.
      unit = pickOneOf(game.world.board.select(
          [&](const BoardUnit& cargo) { return cargo.holder != NO_UNIT && passes(wanted.unit, cargo); }));
      return unit ? words("unload", unit->id, "to", place(game.world.board.freeTileNear(unit->tile))) : "";
    case UnitSupplied: {
      unit = pickOwn(wanted.unit, moves);
      const BoardUnit* supplier = pickOwn({}, moves);
      // Both are drawn from the same units, so the same one may come up twice, and a unit cannot
      // supply itself.
      return unit && supplier && unit != supplier ? words("supply", unit->id, "by", supplier->id) : "";
    }
    case BunkerCleared:
      unit = pick(wanted.unit, isBunker);
      return unit ? attack(pickOwn({}, fights), unit, words("clears", unit->id)) : "";
    case SquadDestroyed: {
      const auto members = game.world.board.select([&](const BoardUnit& member) {
        // Without the NO_SQUAD check, a wish without a squad could match units that belong to
        // none.
        return member.membership() == wanted.squad && member.holder == NO_UNIT && wanted.squad != NO_SQUAD;
      });
      return oneIn(2) ? areaAttack(members, true) : killing(pickOneOf(members));
    }
    default: return "";
  }
}

// ---- Fighting

std::string RandomSteps::killing(const BoardUnit* victim) {
  // Takes null, so that callers can pass on a failed pick unchecked.
  if (!victim || spares(*victim)) return "";
  if (victim->playerId == onTurn()) {
    // In its own turn a unit dies by return fire, perhaps with its target.
    const BoardUnit* target = pick({opponentOf(onTurn())}, fights);
    // To die by return fire the victim has to attack first, so one that cannot fight has no way to
    // die in its own turn.
    if (!target || !fights(*victim)) return "";
    const bool both = oneIn(3) && !spares(*target);
    return attack(victim, target, both ? words("kills", target->id, victim->id) : words("kills", victim->id));
  }
  if (oneIn(3)) {
    // Two of a kind are likely to count for the same mission.
    const BoardUnit* second = pick({victim->playerId, oneIn(2) ? victim->templateId : TemplateId{ANY}}, isTarget);
    // The second draw may miss or hit the victim again. The step is then a plain attack on the
    // victim alone.
    if (second && second != victim) return areaAttack({victim->id, second->id}, true);
  }
  return attack(pickOwn({}, fights), victim, words("kills", victim->id));
}

std::string RandomSteps::unusualLoss() {
  if (oneIn(2)) return lossInNest({});
  // The victim must be the opponent's, since areaAttack() refuses to hit units of the side on
  // turn.
  return killingAround(pick({opponentOf(onTurn())}, isTarget));
}

std::string RandomSteps::lossInNest(const UnitFilter& wanted) {
  // If no crew can be shot, a unit of the side on turn mans a nest instead, which gives a later
  // turn of the other side something to shoot at.
  std::string step = shootingInNest(pickCrew(wanted));
  return step.empty() ? manning(wanted) : step;
}

std::string RandomSteps::manning(const UnitFilter& wanted) {
  const BoardUnit* unit = pickOwn(wanted, isInfantry);
  if (!unit) return "";
  const BoardUnit* nest = pickOneOf(game.world.board.select([&](const BoardUnit& holder) {
    return holder.holder == NO_UNIT && isBunker(holder) &&
           (holder.playerId == unit->playerId || holder.playerId == NO_PLAYER) &&
           Board::hasRoom(holder, unit->templateId);
  }));
  return nest ? words("board", unit->id, "into", nest->id) : "";
}

std::string RandomSteps::shootingInNest(const BoardUnit* crew) {
  if (!crew || spares(*crew)) return "";
  // The crew must be inside a holder here, as pickCrew() sees to. The nest has to be the
  // opponent's, or the side on turn would shoot its own.
  const BoardUnit& nest = game.world.board.record(crew->holder);
  if (nest.playerId == onTurn() || !isTarget(nest)) return "";
  std::vector<UnitId> shot{crew->id};
  for (const UnitId other : nest.cargo) {
    // Empty slots hold NO_UNIT and must be skipped before the lookup. Each other occupant dies
    // with it half the time, unless spared.
    if (other != NO_UNIT && other != crew->id && oneIn(2) && !spares(game.world.board.record(other))) {
      shot.push_back(other);
    }
  }
  const BoardUnit* attacker = pickOwn({}, fights);
  if (!attacker) return "";
  const std::string results = words("clears", nest.id, "kills", shot);
  const BoardUnit* beside = pick({nest.playerId}, isTarget);
  // The results end with the list of the killed, so the unit beside joins it by coming last: with
  // attacker 5, nest 9, crew 12 and unit 7 beside, "area attack by 5 hits 9 7 clears 9 kills 12
  // 7".
  if (oneIn(3) && beside && beside != &nest && !spares(*beside)) {
    // A unit in the open dies in the same attack, and its event comes before or after the crew's.
    return words("area attack by", attacker->id, "hits", nest.id, beside->id, results, beside->id);
  }
  return attack(attacker, &nest, results);
}

std::string RandomSteps::killingAround(const BoardUnit* victim) {
  if (!victim || spares(*victim)) return "";
  const auto near = [&](const BoardUnit& unit) {
    // The eight tiles around count, diagonals too: a victim on 4,7 reaches from 3,6 to 5,8.
    return std::abs(unit.tile.x - victim->tile.x) <= 1 && std::abs(unit.tile.y - victim->tile.y) <= 1;
  };
  std::vector<UnitId> hit{victim->id};
  for (const UnitId id : game.world.board.select([&](const BoardUnit& unit) {
         return unit.holder == NO_UNIT && unit.playerId == victim->playerId && unit.id != victim->id && near(unit) &&
                isTarget(unit);
       })) {
    if (oneIn(2)) hit.push_back(id);
  }
  // A victim alone would be an ordinary loss, which killing() covers. Neighbours are not checked
  // for sparing here. areaAttack() does that, and one spared unit calls off the whole step.
  return hit.size() > 1 ? areaAttack(hit, true) : "";
}

std::string RandomSteps::attackInvolving(const UnitFilter& wanted) {
  // The filter's player is the side that attacks, and the other side cannot attack in this turn.
  if (wanted.player == opponentOf(onTurn())) return "";
  // The owner is dropped because the unit may take either part: it attacks if its side is on turn,
  // and is attacked otherwise.
  const BoardUnit* involved = pick(ofAnyOwner(wanted), isTarget);
  if (!involved) return "";
  const BoardUnit* enemy = pick({opponentOf(onTurn())}, isTarget);
  if (involved->playerId == onTurn()) return fights(*involved) ? attack(involved, enemy, "") : "";
  if (oneIn(4)) return killing(involved);
  if (oneIn(3)) {
    return areaAttack(enemy && enemy != involved ? std::vector{enemy->id, involved->id} : std::vector{involved->id},
                      false);
  }
  // A unit with 1 health has nothing to lose short of death. Otherwise it survives: from 5 health
  // it is left with 1 to 5.
  const bool wounds = oneIn(2) && involved->health > 1;
  const std::string result = wounds ? words("wounds", involved->id, "to", dice.roll(1, involved->health)) : "";
  return attack(pickOwn({}, fights), involved, result);
}

std::string RandomSteps::attack(const BoardUnit* attacker, const BoardUnit* target, const std::string& result) {
  if (!attacker || !target) return "";
  return words("attack", target->id, "by", attacker->id) + (result.empty() ? "" : ' ' + result);
}

// The first unit in `hit` may also be named as the defender, so the order of the list matters.
// With `killsAll` false the step names no losses.
std::string RandomSteps::areaAttack(std::vector<UnitId> hit, bool killsAll) {
  const BoardUnit* attacker = pickOwn({}, fights);
  const auto isOffLimits = [&](UnitId id) {
    const BoardUnit& unit = game.world.board.record(id);
    // spares() rolls anew on each call. A unit that killing() has already let through is asked
    // again here, so one that a registration names dies this way in 1/3 of 1/3, or 1 in 9 tries.
    return unit.playerId == onTurn() || (killsAll && spares(unit));
  };
  if (!attacker || hit.empty() || std::ranges::any_of(hit, isOffLimits)) return "";
  std::string step = words("area attack by", attacker->id, "hits", hit);
  if (oneIn(2) && fights(game.world.board.record(hit.front()))) step = words(step, "defender", hit.front());
  return killsAll ? words(step, "kills", hit) : step;
}

std::string RandomSteps::capture(const UnitFilter& wanted) {
  // The filter's player is the side that captures, so the target is sought without it and the
  // capturer with it. A filter that names units may lead to any target, one that does not to a
  // prize.
  const BoardUnit* target = pick(ofAnyOwner(wanted), namesUnits(wanted) ? isTarget : isPrize);
  const BoardUnit* capturer = pickOwn({wanted.player}, isInfantry);
  return target && capturer && !spares(*target) ? words("capture", target->id, "by", capturer->id) : "";
}

std::string RandomSteps::mineStep(const Trigger& wanted) {
  const BoardUnit* mine = pick(wanted.unit, isMine);
  const BoardUnit* unit = pickOwn({}, setsOffMines);
  // Ships go with naval mines and all other units with the rest; a mixed pair is dropped.
  if (!mine || !unit || (kindOf(unit->templateId) == UnitKind::ship) != (mine->templateId == MINE_NAVAL)) return "";
  if (wanted.kind == TriggerKind::MineDetected) return words("detect", mine->id, "by", unit->id);
  if (wanted.kind == TriggerKind::MineDisamed) return words("disarm", mine->id, "by", unit->id);
  // It takes a move to run into a mine.
  if (onTurn() == PLAYER_ID && !game.controls.inputFree()) return "";
  const std::string step = words("mine", mine->id, "hits", unit->id);
  return oneIn(2) && !spares(*unit) ? words(step, "kills", unit->id) : step;
}

// ---- Everything else

std::string RandomSteps::sighting(const UnitFilter& wanted) {
  const BoardUnit* seen = pick(wanted, anyUnit);
  // The seer comes from the side opposed to the seen unit, whichever side is on turn, so that
  // units can be sighted in either turn.
  const BoardUnit* seer = seen ? pick({opponentOf(seen->playerId)}, fights) : nullptr;
  return seer ? words("sight", seen->id, "by", seer->id) : "";
}

std::string RandomSteps::move(const Trigger& wanted) {
  const BoardUnit* unit = pickOwn(wanted.unit, moves);
  if (!unit) return "";
  Tile tile = anyTile();
  // A negative coordinate leaves that axis open. For a wanted tile of -1,5 and a random 3,8 the
  // move goes to 3,5.
  if (wanted.tile.x >= 0) tile.x = wanted.tile.x;
  if (wanted.tile.y >= 0) tile.y = wanted.tile.y;
  // Passes through the wanted tile and stops one further along x: via 3,5 to 4,5.
  if (oneIn(3)) return words("move", unit->id, "to", place({tile.x + 1, tile.y}), "via", place(tile));
  return words("move", unit->id, "to", place(tile));
}

std::string RandomSteps::purchase() {
  const BoardUnit* base = pickOwn({}, isBase);
  const BoardUnit* model = pickOwn({}, moves);
  if (!base) return "";
  // A captured base sells its new owner's units.
  const bool japanese = isBetween((model ? model : base)->templateId, JP_INFANTRY_MG, JP_HARBOR);
  const TemplateId bought{japanese ? dice.roll(number(JP_INFANTRY_MG), number(JP_TRANSPORTER))
                                   : dice.roll(number(US_INFANTRY_MG), number(US_TRANSPORTER))};
  // The range also holds templates that cannot move, and carriers. A draw of one of these gives no
  // idea.
  return isMobile(bought) && !isCarrier(bought) ? words("buy", bought, "from", base->id) : "";
}

std::string RandomSteps::construction(TemplateId wanted) {
  const BoardUnit* builder = pickOwn({}, isInfantry);
  if (number(wanted) == -1) wanted = oneIn(2) ? MINE_LAND : US_MG_NEST;
  return builder ? words("build", wanted, "by", builder->id, "at", place(anyTile())) : "";
}

std::string RandomSteps::boarding(const UnitFilter& wanted) {
  const BoardUnit* unit = pickOwn(wanted, moves);
  // The holder may be of either side, full, or the unit itself. Whether it can be boarded shows
  // when the step is attempted.
  const BoardUnit* holder = pick({}, isHolder);
  return unit && holder ? words("board", unit->id, "into", holder->id) : "";
}

std::string RandomSteps::squadStep(TriggerKind kind) {
  const BoardUnit* member = pick({AI_ID}, [](const BoardUnit& unit) { return unit.squadId != NO_SQUAD; });
  // The member is sought on the AI's side, and a squad acts in the AI's own turn.
  if (!member || onTurn() != AI_ID) return "";
  if (kind == TriggerKind::OrderDefendSupport) return words("squad", member->squadId, "calls support");
  if (kind == TriggerKind::OrderDefendRetreat) return words("squad", member->squadId, "calls retreat");
  // Half calculate, a quarter finish and a quarter finish with 1, since the second roll applies to
  // the other half.
  return words("squad", member->squadId, oneIn(2) ? "calculates" : oneIn(2) ? "finishes" : "finishes 1");
}

// ---- Picking units

const BoardUnit* RandomSteps::pick(const UnitFilter& filter, Test test) {
  return pickOneOf(game.world.board.select(
      [&](const BoardUnit& unit) { return unit.holder == NO_UNIT && passes(filter, unit) && test(unit); }));
}

const BoardUnit* RandomSteps::pickCrew(const UnitFilter& filter) {
  return pickOneOf(game.world.board.select([&](const BoardUnit& unit) {
    // A unit in the open has no holder and drops out here. The bunker must stand in the open
    // itself and have an owner, so that it belongs to a side that can be attacked.
    const BoardUnit* holder = game.world.board.ever(unit.holder);
    return holder && isBunker(*holder) && holder->holder == NO_UNIT && holder->playerId != NO_PLAYER &&
           passes(filter, unit);
  }));
}

const BoardUnit* RandomSteps::pickOwn(UnitFilter filter, Test test) {
  // A filter for the other side must fail here. The next line would otherwise overwrite its player
  // and pick a unit that the trigger does not mean.
  if (filter.player == opponentOf(onTurn())) return nullptr;
  filter.player = onTurn();
  return pick(filter, test);
}

const BoardUnit* RandomSteps::pickOneOf(const std::vector<UnitId>& units) {
  // The check for an empty list comes first, as there is no index below 0 to draw.
  return units.empty() ? nullptr : game.world.board.find(units[indexBelow(units.size())]);
}

// Protects the player's units that a registration for UnitDestroyed names by template or id, in
// two of three calls. A registration for any loss of a player's unit protects none, or hardly a
// unit could die. Since each call rolls, ask once and keep the answer where it must hold for a
// whole step.
bool RandomSteps::spares(const BoardUnit& unit) {
  if (unit.playerId != PLAYER_ID || oneIn(3)) return false;
  return std::ranges::any_of(game.dispatcher.registry.all(), [&](const auto& entry) {
    const Trigger& trigger = entry.second;
    return trigger.kind == TriggerKind::UnitDestroyed && namesUnits(trigger.unit) && passes(trigger.unit, unit);
  });
}

}  // namespace campaign
