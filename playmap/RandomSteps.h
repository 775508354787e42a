// Thinks up steps for random play.
#pragma once

#include <string>
#include <vector>

#include "headless/HeadlessEngine.h"

namespace campaign {

class RandomSteps {
 public:
  RandomSteps(HeadlessEngine& game, Dice& dice) : game{game}, dice{dice} {}

  /// The text of a step, mostly one that a registration waits for. It is plausible, but may yet be refused.
  /// Empty if nothing came to mind.
  std::string next();

 private:
  using Test = bool (*)(const BoardUnit&);

  [[nodiscard]] Trigger pickRegistration();
  std::string stepFor(const Trigger& wanted);

  std::string killing(const BoardUnit* victim);
  // Only in another order of events, so that the usual one's seeds play as they did.
  std::string unusualLoss();
  /// A crew member that passes the filter shot in its nest, or else such a unit that mans one.
  std::string lossInNest(const UnitFilter& wanted);
  std::string manning(const UnitFilter& wanted);
  /// The attack that clears the crew member's bunker or nest and kills it there, with some of the rest of the crew.
  std::string shootingInNest(const BoardUnit* crew);
  /// An area attack that kills the victim and the units of its side around it, such as a holder's former cargo.
  std::string killingAround(const BoardUnit* victim);
  std::string attackInvolving(const UnitFilter& wanted);
  std::string attack(const BoardUnit* attacker, const BoardUnit* target, const std::string& result);
  std::string areaAttack(std::vector<UnitId> hit, bool killsAll);
  std::string capture(const UnitFilter& wanted);
  std::string sighting(const UnitFilter& wanted);
  std::string move(const Trigger& wanted);
  std::string purchase();
  std::string construction(TemplateId wanted);
  std::string boarding(const UnitFilter& wanted);
  std::string mineStep(const Trigger& wanted);
  std::string squadStep(TriggerKind kind);

  /// A unit in the open that passes both, or null.
  const BoardUnit* pick(const UnitFilter& filter, Test test);
  const BoardUnit* pickOwn(UnitFilter filter, Test test);
  const BoardUnit* pickOneOf(const std::vector<UnitId>& units);
  /// A unit aboard a manned bunker or nest that passes the filter, or null.
  const BoardUnit* pickCrew(const UnitFilter& filter);
  [[nodiscard]] bool inAnotherOrder() const { return game.battlefield.order == EventOrder::other; }
  /// Mostly true for a key unit of the player, whose loss ends the game.
  bool spares(const BoardUnit& unit);
  [[nodiscard]] PlayerId onTurn() const { return game.dispatcher.turn().playerId; }
  Tile anyTile() { return {dice.roll(0, 30), dice.roll(0, 30)}; }
  bool oneIn(int count) { return dice.roll(1, count) == 1; }
  int indexBelow(std::size_t count) { return dice.roll(0, static_cast<int>(count) - 1); }

  HeadlessEngine& game;
  Dice& dice;
};

}  // namespace campaign
