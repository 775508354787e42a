// Which registrations an event is for: `matches` of engine/Triggers.h, on registrations as a script makes them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "library/Constants.h"
#include "library/Units.h"
#include "tests/support/InlinePlay.h"

namespace campaign {
namespace {

using enum Units;
using Add = std::function<void(ScriptManager&, const Callback<void()>&)>;
using Party = Occurrence::Party;

/// A registration, the events that it hears and those that differ from the first of them in one filter only.
struct Row {
  // Names the row in the trace of a failed check.
  const char* what;
  // Makes exactly one registration with the given callback; the test pairs rows with registrations
  // one to one.
  Add add;
  // Must not be empty: the test also takes the first event and changes its kind.
  std::vector<Occurrence> heard;
  // Stays empty for a registration without filters, such as game resume, which nothing but another
  // kind of event can miss.
  std::vector<Occurrence> missed = {};
};

// Builds an event with a single unit. Fields not named here, such as the tile and the squad, keep
// their defaults.
Occurrence ofUnit(TriggerKind kind, PlayerId player, Party unit) {
  return {.kind = kind, .player = player, .units = {unit}};
}

/// The unit filter {player 1, JP_TANK_LIGHT, 5}, for the kinds that have one.
Row unitRow(const char* what, TriggerKind kind,
            std::function<void(ScriptManager&, UnitFilter, const Callback<void()>&)> add) {
  // The inner lambda captures `add` by copy, because the row is kept in a static table long after
  // this parameter is gone. The three missed events each change one part of the filter: the
  // player, then the template, then the id from 5 to 6. A filter that `matches` ignored would thus
  // show up by itself.
  return {what,
          [add](ScriptManager& game, const Callback<void()>& heard) {
            add(game, {AI_ID, JP_TANK_LIGHT, UnitId{5}}, heard);
          },
          {ofUnit(kind, AI_ID, {JP_TANK_LIGHT, UnitId{5}})},
          {ofUnit(kind, PLAYER_ID, {JP_TANK_LIGHT, UnitId{5}}), ofUnit(kind, AI_ID, {JP_TANK_MEDIUM, UnitId{5}}),
           ofUnit(kind, AI_ID, {JP_TANK_LIGHT, UnitId{6}})}};
}

/// The owner and template filter {player 1, MINE_LAND}, for the kinds that have no unit filter but these.
Row ownerAndTemplateRow(const char* what, TriggerKind kind,
                        std::function<void(ScriptManager&, PlayerId, TemplateId, const Callback<void()>&)> add) {
  // The id 10 is in no filter, so only the owner and the template can decide. The missed events
  // change one of them each: the player, or MINE_LAND to MINE_NAVAL.
  const Party mine{MINE_LAND, UnitId{10}};
  return {what,
          [add](ScriptManager& game, const Callback<void()>& heard) { add(game, AI_ID, MINE_LAND, heard); },
          {ofUnit(kind, AI_ID, mine)},
          {ofUnit(kind, PLAYER_ID, mine), ofUnit(kind, AI_ID, {MINE_NAVAL, UnitId{10}})}};
}

// The order of the rows is the order in which they are registered, and the test relies on it to
// find the registration of each row. A new row may go anywhere, as long as it registers once.
const std::vector<Row>& rows() {
  using enum TriggerKind;
  // Copied into the rows as they are built, so it need not outlive this call as the table does.
  const Party tank{JP_TANK_LIGHT, UnitId{5}};
  // Built at the first call and kept, so the script that registers and the test that checks walk
  // the same rows. In the turn start row the filter of turn 0 and round 2 hears the AI's turn 5
  // but not its turn 3: the zero filters nothing, and the round decides.
  static const std::vector<Row> table{
      {"game resume", [](auto& game, auto& heard) { game.addOnGameResumeTrigger(heard); }, {{.kind = GameResume}}},
      {"turn start of a player and round, whatever the turn",
       [](auto& game, auto& heard) { game.addOnTurnStartTrigger({.player = AI_ID, .turn = 0, .round = 2}, heard); },
       {{.kind = TurnStart, .player = AI_ID, .turn = 5}},
       {{.kind = TurnStart, .player = PLAYER_ID, .turn = 4}, {.kind = TurnStart, .player = AI_ID, .turn = 3}}},
      {"turn end of a turn",
       [](auto& game, auto& heard) { game.addOnTurnEndTrigger({.turn = 3}, heard); },
       {{.kind = TurnEnd, .player = AI_ID, .turn = 3}},
       {{.kind = TurnEnd, .player = AI_ID, .turn = 5}}},
      unitRow("unit destroyed", UnitDestroyed,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitDestroyedTrigger(unit, heard); }),
      unitRow("unit captured", UnitCaptured,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitCapturedTrigger(unit, heard); }),
      unitRow(
          "unit sighted", UnitSighted,
          [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitSightedTrigger(unit, Announce::yes, heard); }),
      unitRow("unit by sonar detected", UnitBySonarDetected,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitBySonarDetectedTrigger(unit, heard); }),
      unitRow("unit moved", UnitMoved,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitMovedTrigger(unit, heard); }),
      unitRow("unit selected", UnitSelected,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitSelectedTrigger(unit, heard); }),
      unitRow("unit deselected", UnitDeselected,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitDeselectedTrigger(unit, heard); }),
      unitRow("unit occupied", UnitOccupied,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitOccupiedTrigger(unit, heard); }),
      unitRow("unit unloaded", UnitUnloaded,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitUnloadedTrigger(unit, heard); }),
      unitRow("unit supplied", UnitSupplied,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnUnitSuppliedTrigger(unit, heard); }),
      unitRow("bunker cleared", BunkerCleared,
              [](auto& game, UnitFilter unit, auto& heard) { game.addOnBunkerClearedTrigger(unit, heard); }),
      {"has attacked: the template and the id of one and the same unit among those in the attack",
       [](auto& game, auto& heard) {
         // In the second missed event both values are present, the template on unit 6 and the id 5
         // on a US_TANK_LIGHT. A check that looked for each of them anywhere in the attack would
         // wrongly match, so one unit must satisfy both.
         game.addOnUnitHasAttackedTrigger({PLAYER_ID, JP_TANK_LIGHT, UnitId{5}}, heard);
       },
       {{.kind = UnitHasAttacked, .player = PLAYER_ID, .units = {{US_TANK_LIGHT, UnitId{1}}, tank}}},
       {{.kind = UnitHasAttacked, .player = AI_ID, .units = {{US_TANK_LIGHT, UnitId{1}}, tank}},
        {.kind = UnitHasAttacked,
         .player = PLAYER_ID,
         .units = {{JP_TANK_LIGHT, UnitId{6}}, {US_TANK_LIGHT, UnitId{5}}}}}},
      {"enter tile of a column, any row",
       [](auto& game, auto& heard) {
         // The -1 leaves the row open: 3,7 is heard, and 4,7 is missed by its column. `Stop::yes`
         // has no part in the matching here; what it does to a move is checked by `halts` in the
         // last test.
         game.addOnEnterTileTrigger({3, -1}, {PLAYER_ID}, Stop::yes, heard);
       },
       {{.kind = EnterTile, .player = PLAYER_ID, .units = {tank}, .tile = {3, 7}}},
       {{.kind = EnterTile, .player = PLAYER_ID, .units = {tank}, .tile = {4, 7}},
        {.kind = EnterTile, .player = AI_ID, .units = {tank}, .tile = {3, 7}}}},
      {"unit rotated",
       [](auto& game, auto& heard) { game.addOnUnitRotatedTrigger(AI_ID, heard); },
       {ofUnit(UnitRotated, AI_ID, tank)},
       {ofUnit(UnitRotated, PLAYER_ID, tank)}},
      ownerAndTemplateRow("unit created", UnitCreated,
                          [](auto& game, PlayerId player, TemplateId templateId, auto& heard) {
                            // Owner and template go in as separate arguments, since this call
                            // takes no UnitFilter. An id therefore cannot be filtered.
                            game.addOnUnitCreatedTrigger(player, templateId, heard);
                          }),
      {"unit purchased",
       [](auto& game, auto& heard) { game.addOnUnitPurchasedTrigger(PLAYER_ID, heard); },
       {ofUnit(UnitPurchased, PLAYER_ID, tank)},
       {ofUnit(UnitPurchased, AI_ID, tank)}},
      ownerAndTemplateRow("mine triggered", MineTriggered,
                          [](auto& game, PlayerId player, TemplateId templateId, auto& heard) {
                            game.addOnMineTriggeredTrigger(player, templateId, heard);
                          }),
      ownerAndTemplateRow("mine detected", MineDetected,
                          [](auto& game, PlayerId player, TemplateId templateId, auto& heard) {
                            game.addOnMineDetectedTrigger(player, templateId, heard);
                          }),
      {"mine disarmed",
       [](auto& game, auto& heard) { game.addOnMineDisamedTrigger(AI_ID, heard); },
       {ofUnit(MineDisamed, AI_ID, {MINE_LAND, UnitId{10}})},
       {ofUnit(MineDisamed, PLAYER_ID, {MINE_LAND, UnitId{10}})}},
      {"squad destroyed",
       [](auto& game, auto& heard) { game.addOnSquadDestroyedTrigger(SquadId{2}, heard); },
       {{.kind = SquadDestroyed, .squad = SquadId{2}}},
       {{.kind = SquadDestroyed, .squad = SquadId{1}}}},
      {"AI-calculation of any squad",
       [](auto& game, auto& heard) { game.addOnAiCalculationTrigger(heard); },
       {{.kind = AiCalculation}}},
      {"defend support",
       [](auto& game, auto& heard) { game.addOnOrderDefendSupportTrigger(heard); },
       {{.kind = OrderDefendSupport}}},
      {"defend retreat",
       [](auto& game, auto& heard) { game.addOnOrderDefendRetreatTrigger(heard); },
       {{.kind = OrderDefendRetreat}}},
      {"tile selected",
       [](auto& game, auto& heard) {
         // Tile and player are both filters here: the missed events are the next row, 3,5, for the
         // same player and the same tile for the other player.
         game.addOnTileSelectedTrigger({3, 4}, PLAYER_ID, heard);
       },
       {{.kind = TileSelected, .player = PLAYER_ID, .tile = {3, 4}}},
       {{.kind = TileSelected, .player = PLAYER_ID, .tile = {3, 5}},
        {.kind = TileSelected, .player = AI_ID, .tile = {3, 4}}}},
      {"tile deselected, any tile",
       [](auto& game, auto& heard) { game.addOnTileDeselectedTrigger(NO_TILE, PLAYER_ID, heard); },
       {{.kind = TileDeselected, .player = PLAYER_ID, .tile = {3, 4}}},
       {{.kind = TileDeselected, .player = AI_ID, .tile = {3, 4}}}},
      {"interaction tile selected",
       [](auto& game, auto& heard) {
         // `ANY` stands in the player's place, so only the tile is left to miss by, and no event
         // of another player is listed as missed.
         game.addOnInteractionTileSelectedTrigger({3, 4}, ANY, heard);
       },
       {{.kind = InteractionTileSelected, .player = PLAYER_ID, .tile = {3, 4}}},
       {{.kind = InteractionTileSelected, .player = PLAYER_ID, .tile = {4, 4}}}},
      {"interaction button selected",
       [](auto& game, auto& heard) {
         // The filter gives no id, so unit 1 is heard by its player and template. Of the missed
         // events one has the right unit with another button, the other the right button with
         // another template; unit and button must both fit.
         game.addOnInteractionButtonSelectedTrigger({PLAYER_ID, US_TANK_LIGHT}, InteractionButton::ROTATE, heard);
       },
       {{.kind = InteractionButtonSelected,
         .player = PLAYER_ID,
         .units = {{US_TANK_LIGHT, UnitId{1}}},
         .button = InteractionButton::ROTATE}},
       {{.kind = InteractionButtonSelected,
         .player = PLAYER_ID,
         .units = {{US_TANK_LIGHT, UnitId{1}}},
         .button = InteractionButton::ATTACK},
        {.kind = InteractionButtonSelected,
         .player = PLAYER_ID,
         .units = {{US_TANK_MEDIUM, UnitId{1}}},
         .button = InteractionButton::ROTATE}}},
      {"interaction button deselected, any button",
       [](auto& game, auto& heard) { game.addOnInteractionButtonDeselectedTrigger({.id = UnitId{1}}, ANY, heard); },
       {{.kind = InteractionButtonDeselected,
         .player = PLAYER_ID,
         .units = {{US_TANK_LIGHT, UnitId{1}}},
         .button = InteractionButton::ROTATE}},
       {{.kind = InteractionButtonDeselected,
         .player = PLAYER_ID,
         .units = {{US_TANK_LIGHT, UnitId{2}}},
         .button = InteractionButton::ROTATE}}},
      {"controller selected tile",
       [](auto& game, auto& heard) {
         // The missed tile 4,3 is the registered one with column and row swapped, so a mix-up of
         // the two would be noticed.
         game.addOnControllerSelectedTileTrigger({3, 4}, heard);
       },
       {{.kind = ControllerSelectedTile, .tile = {3, 4}}},
       {{.kind = ControllerSelectedTile, .tile = {4, 3}}}},
      {"controller button released",
       [](auto& game, auto& heard) { game.addOnControllerButtonReleasedTrigger(ControllerButton::FACE_DOWN, heard); },
       {{.kind = ControllerButtonReleased, .controllerButton = ControllerButton::FACE_DOWN}},
       {{.kind = ControllerButtonReleased, .controllerButton = ControllerButton::FACE_UP}}},
  };
  return table;
}

// Makes all the registrations of the table in one game, so that the test can read them back from
// the registry. None of the listed events is played; they are only handed to `matches`.
struct Registers : MapScript {
  using MapScript::MapScript;
  void onGameStart() override {
    // Goes through the table from front to back. Another order would pair triggers with the wrong
    // rows in the test, even though the numbers still agreed.
    for (const Row& row : rows()) row.add(engine, heard);
  }
  // Empty, since the filters are judged without calling it. It only gives the registrations
  // something to refer to.
  SCRIPT_CALLBACK(void, heard) {}
};

TEST(Triggers, EachKindMatchesByItsOwnFilters) {
  // The game must have started, as the script registers in onGameStart.
  const InlinePlay played{loadScript<Registers>, "start"};
  // A reference into the game that `played` holds, so it is good only as long as `played` lives.
  const Registry::Entries& registered = played.game().dispatcher.registry.all();
  // An ASSERT, since the loop below moves on by one registration for each row: with fewer of them,
  // going on would read past the end.
  ASSERT_EQ(registered.size(), rows().size());
  auto registration = registered.begin();
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    // Takes the trigger and steps on, so each row uses up one registration. This holds because the
    // entries come in the order of registering.
    const Trigger& trigger = (registration++)->second;
    for (const Occurrence& event : row.heard) EXPECT_TRUE(matches(trigger, event));
    for (const Occurrence& event : row.missed) EXPECT_FALSE(matches(trigger, event));
    // A copy of an event known to match, so that the kind is all that differs when it is checked
    // again.
    Occurrence otherKind = row.heard.front();
    // UnitMoved serves as the other kind, except for the row that is UnitMoved itself, which gets
    // UnitDestroyed. That event has the same player, template and id, so a comparison of the
    // filters alone would let it through.
    otherKind.kind = otherKind.kind == TriggerKind::UnitMoved ? TriggerKind::UnitDestroyed : TriggerKind::UnitMoved;
    EXPECT_FALSE(matches(trigger, otherKind));
  }
}

TEST(Triggers, OnlyAnEnterTileRegistrationWithTheStopFlagHalts) {
  // Not const, since the flag is cleared further down to check the same trigger without it.
  Trigger stops{.kind = TriggerKind::EnterTile, .tile = {3, 4}, .flag = true};
  const Occurrence entering{.kind = TriggerKind::EnterTile, .tile = {3, 4}};
  EXPECT_TRUE(halts(stops, entering));
  // The flag alone does not halt: the event must match too, and 3,5 is not the registered 3,4.
  EXPECT_FALSE(halts(stops, Occurrence{.kind = TriggerKind::EnterTile, .tile = {3, 5}}));
  stops.flag = false;
  // The event still matches by kind and tile, so the cleared flag is the only reason left for not
  // halting.
  EXPECT_FALSE(halts(stops, entering));
}

}  // namespace
}  // namespace campaign
