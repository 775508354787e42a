// What the two sides can do, and when they cannot.
#pragma once

#include <optional>
#include <vector>

#include "headless/HeadlessEngine.h"

namespace campaign {

/// Each function either throws `Refused` and changes nothing, or does the thing and raises its events, which the
/// script gets when the dispatcher next runs. Player 0 is bound by the controls; player 1 only by the turn.
class Players {
 public:
  explicit Players(HeadlessEngine& game) : game{game} {}

  // ---- Actions of the side on turn

  void endTurn();
  void move(UnitId unit, const std::vector<Tile>& path);
  void attack(const Strike& strike);
  void capture(UnitId target, UnitId capturer);
  void select(UnitId unit);
  void deselect();
  void board(UnitId unit, UnitId holder);
  void unload(UnitId unit, Tile tile);
  void supply(UnitId unit, UnitId supplier, int health);
  void rotate(UnitId unit, FaceDirection direction);
  void buy(TemplateId templateId, UnitId base, std::optional<Tile> tile);
  void build(TemplateId templateId, UnitId builder, Tile tile);
  void detect(const std::vector<UnitId>& mines, UnitId finder);
  void disarm(UnitId mine, UnitId engineer);

  // ---- Reactions, in either turn

  void sight(UnitId seen, UnitId seer);
  void findBySonar(UnitId unit);
  /// The attacker is the mine.
  void setOffMine(const Strike& strike);

  // ---- The computer's squads

  void calculate(SquadId squad);
  /// All of them if no count is given.
  void finishOrders(SquadId squad, std::optional<int> count);
  void callSupport(SquadId squad);
  void callRetreat(SquadId squad);

  /// Throws `Refused` unless the game has started and is not over.
  void requireGame() const;

 protected:
  [[nodiscard]] bool humanOnTurn() const { return game.dispatcher.turn().playerId == PLAYER_ID; }
  void requireInput() const;
  void requireOpen(Tile tile) const;
  void requireButton(InteractionButton button);
  void requireSquad(SquadId squad) const;
  void requireResults(const Strike& strike);
  BoardUnit& living(UnitId unit);
  BoardUnit& inTheOpen(UnitId unit);
  BoardUnit& mine(UnitId unit);
  /// A unit of the side on turn that is free to act, and has that ability switched on.
  BoardUnit& actor(UnitId unit, std::optional<ComponentType> ability);
  BoardUnit& mover(UnitId unit);
  /// A base that is free to act and has that template for sale.
  BoardUnit& seller(UnitId base, TemplateId templateId);
  /// Brings a bought unit into the game.
  void deliver(TemplateId templateId, BoardUnit& base, std::optional<Tile> tile);
  void raise(const BoardUnit& unit, TriggerKind kind, Event event = {});
  void raiseDefendCall(TriggerKind kind, const SquadOrder& order);
  [[nodiscard]] Unit handle(const BoardUnit& unit) const { return game.battlefield.handle(unit); }

  HeadlessEngine& game;
};

}  // namespace campaign
