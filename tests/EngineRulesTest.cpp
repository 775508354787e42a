// The rules of `ScriptManager`, as the headless engine keeps them. Each case begins with the number of its rule.
#include <gtest/gtest.h>

#include <coroutine>

#include "headless/Errors.h"
#include "playmap/ProjectFiles.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

using enum Units;

// One rule played in a game of its own. The script registers its callbacks and makes its calls,
// the steps drive the game and hold the expectations about its state, and what the callbacks print
// is compared as a whole, so a missing, extra or misplaced call shows up as a different list of
// lines.
struct Case {
  const char* rule;
  // Filled by position in most cases: the start function first, then the callbacks that a probe
  // offers as p.first and p.second. Cases that need other members, or no start function, name
  // them.
  Behaviour script;
  // Appended to the skirmish setup, so lines before "start" can still add units to the map. Times
  // after "after" and "call at" count from the last step that acted on the game: a call due at 5s
  // is "at 4" once a turn was ended at 1s.
  const char* steps;
  // Left out, it is an empty list, which is still compared: such a case also asserts that its
  // script prints nothing.
  Lines printed = {};
};

// Builds a new probe and a new game for each case, so no registration, unit or pending call leaks
// from one to the next. The order of the cases therefore does not matter.
void check(std::initializer_list<Case> cases) {
  for (const Case& each : cases) {
    // Adds the rule to the message of a failure below, as all cases share the same assertion line.
    SCOPED_TRACE(each.rule);
    // EXPECT rather than ASSERT, so that a case that fails does not hide the results of those
    // after it.
    EXPECT_EQ(play(probe(each.script), skirmish + each.steps).printed(), each.printed);
  }
}

// A callback that stays suspended for two seconds of game time. Whatever is printed between its
// two lines ran while it waited, which is how the cases show what may start in a pause and what
// must hold until the end. Used as a callback itself or awaited by another one.
Task saysAroundWait(Probe& p) {
  p.say("before");
  co_await p.engine.wait(2s);
  p.say("after");
}

TEST(EngineRules, OrderOfCalls) {
  check({
      {"1: the next callback starts when one waits; a name registered twice fires twice",
       {[](Probe& p) {
          // p.first prints "before" and suspends, both registrations of p.a then run for the same
          // move, and "after" follows two seconds later. Waiting callbacks do not hold up the rest
          // of their event.
          p.engine.addOnUnitMovedTrigger({}, p.first);
          p.engine.addOnUnitMovedTrigger({}, p.a);
          p.engine.addOnUnitMovedTrigger({}, p.a);
        },
        saysAroundWait},
       "start; move 1 to 1,2; expect call at 2 print after",
       {"before", "a", "a", "after"}},
      {"1: one removed meanwhile is skipped, one added waits for the next event",
       {[](Probe& p) {
          // Both callbacks share a name, so the removal made by the first also takes out p.a,
          // which was still due for this very move. The second move then reaches p.b alone, since
          // the group is gone.
          p.engine.addOnUnitMovedTrigger({}, p.first, TriggerName::declared("group"));
          p.engine.addOnUnitMovedTrigger({}, p.a, TriggerName::declared("group"));
        },
        [](Probe& p) -> Task {
          p.engine.removeTrigger(TriggerName::declared("group"));
          // Added while the event is being handled, so it is not called for the move to 1,2; the
          // move to 1,3 is the first that it hears.
          p.engine.addOnUnitMovedTrigger({}, p.b);
          co_return;
        }},
       "start; move 1 to 1,2; expect no call print; move 1 to 1,3",
       {"b"}},
      {"2: a request starts when its caller waits, and is not merged",
       {[](Probe& p) { p.engine.sleep(0s, p.first); },
        [](Probe& p) -> Task {
          // Two equal requests give two calls. Neither starts here: "before" is printed first, and
          // both run when the awaited task suspends its caller.
          p.engine.runForPlayer(PLAYER_ID, p.a);
          p.engine.runForPlayer(PLAYER_ID, p.a);
          co_await saysAroundWait(p);
        }},
       "start",
       {"before", "a", "a", "after"}},
      {"2, 3: requests come before turn-start triggers, unless removed, from onGameStart too; the first turn "
       "before the timed call",
       {[](Probe& p) {
          // Due at once, yet it runs after the turn-start trigger of the first turn: "turn 0 0 0"
          // comes before "b".
          p.engine.sleep(0s, p.b);
          p.engine.addOnTurnStartTrigger({}, p.turn);
          // The requests for the computer are kept until its turn comes, where "a" is printed
          // ahead of "turn 1 1 0". The one for the player on turn runs before the first turn-start
          // trigger.
          p.engine.runForPlayer(AI_ID, p.first);
          p.engine.runForPlayer(AI_ID, p.a);
          p.engine.runForPlayer(PLAYER_ID, p.second);
          // Withdraws the request made three lines above. A callback's own name reaches its
          // pending requests, not just its registrations.
          p.engine.removeTrigger(p.first);
        },
        {},
        [](Probe& p) -> Task {
          p.say("player 0");
          co_return;
        }},
       "start; end turn",
       {"player 0", "turn 0 0 0", "b", "a", "turn 1 1 0"}},
      {"3: action points are refilled at the owner's turn start, but not the first",
       {[](Probe& p) { p.engine.getUnitById(UnitId{1})->setActionPoints(0); }},
       "start; expect refused move 1 to 1,2; end turn; expect unit 1 points 0; end turn; move 1 to 1,2"},
      {"3: a turn does not end while a callback is suspended",
       {[](Probe& p) {
          // The turn is ended at 1s, while the callback waits until 2s. At 1.5s it is still player
          // 0's turn; the turn-end trigger fires after "after" has been printed, and only then
          // does player 1 follow.
          p.engine.addOnUnitMovedTrigger({}, p.first);
          p.engine.addOnTurnEndTrigger({}, p.turn);
        },
        saysAroundWait},
       "start; move 1 to 1,2; after 1s end turn; after 0.5s expect round 0 player 0; expect round 0 player 1",
       {"before", "after", "turn 0 0 0"}},
      {"3: after endTurn its caller sees the old turn, and its request waits for the player's next",
       {[](Probe& p) { p.engine.addOnUnitMovedTrigger({}, p.first); },
        [](Probe& p) -> Task {
          // Marks the turn as ending without ending it on the spot: getCurrentTurn below still
          // gives 0.
          p.engine.endTurn();
          // Player 0 is still on turn here, but the request comes after endTurn, so it is kept
          // through the computer's turn and runs once that one has ended too.
          p.engine.runForPlayer(PLAYER_ID, p.a);
          p.say(p.engine.getCurrentTurn());
          co_return;
        }},
       "start; move 1 to 1,2; expect round 0 player 1; expect no call print a; end turn",
       {"0", "a"}},
      {"3: a turn does not end while an action that the script ordered is under way",
       {[](Probe& p) {
          p.engine.addOnUnitMovedTrigger({}, p.unit);
          p.engine.addOnTurnEndTrigger({}, p.turn);
        },
        [](Probe& p) -> Task {
          // Block::no lets the callback finish while the unit is still moving, so it is the move
          // and not a suspended callback that holds the turn. Its unit-moved event is printed
          // before the turn-end one.
          co_await p.engine.moveUnitEx(UnitId{1}, {1, 2}, Block::no);
          co_return;
        }},
       "start; call first; after 0s end turn",
       {"unit 1 health 1000", "turn 0 0 0"}},
      {"4: a round filter decides over a turn filter",
       {[](Probe& p) {
         // Turns are counted over both players, two to a round, and printed as player, turn,
         // round. Here the turn filter is 1 and the round filter 2: turn 1 lies in round 0 and
         // does not fire, while the computer's turn in round 2, which is turn 5, does.
         p.engine.addOnTurnStartTrigger({AI_ID, 1, 2}, p.turn);
         // With no round given the turn filter counts: turn 2 is player 0's in round 1.
         p.engine.addOnTurnStartTrigger({.turn = 2}, p.turn);
       }},
       "start; skip to round 4",
       {"turn 0 2 1", "turn 1 5 2"}},
      {"3: a timed call holds no turn's end, and game time passes in the computer's turn",
       {[](Probe& p) {
          p.engine.addOnTurnStartTrigger({}, p.turn);
          p.engine.addOnUnitMovedTrigger({}, p.first);
        },
        [](Probe& p) -> Task {
          // Asked for at 0s and due at 5s. The turn ended at 1s passes to the computer without
          // waiting for it, and the call comes 4s after that, in the computer's turn.
          p.engine.sleep(5s, p.a);
          co_return;
        }},
       "start; move 1 to 1,2; after 1s end turn; after 2s expect round 0 player 1; expect call at 4 print a",
       {"turn 0 0 0", "turn 1 1 0", "a"}},
      {"2, 3: a request for the player on turn from a turn-end callback starts in the ending turn",
       {[](Probe& p) {
          p.engine.addOnTurnStartTrigger({}, p.turn);
          p.engine.addOnTurnEndTrigger({}, p.first);
        },
        [](Probe& p) -> Task {
          // Unlike a request made after endTurn in an ordinary callback, this one still runs in
          // the ending turn. The turn also waits for the callback's own pause: "after" comes
          // before "turn 1 1 0".
          p.engine.runForPlayer(PLAYER_ID, p.a);
          co_await saysAroundWait(p);
        }},
       "start; end turn",
       {"turn 0 0 0", "before", "a", "after", "turn 1 1 0"}},
      {"5, 9: the events of one attack, with a request in between",
       {[](Probe& p) {
          // Registered in an order unlike that of the events, so the expected lines can come only
          // from the order in which the attack raises them: attacked, cleared, each unit
          // destroyed, squad destroyed.
          p.engine.addOnSquadDestroyedTrigger(ANY, p.squad);
          p.engine.addOnUnitDestroyedTrigger({AI_ID}, p.unit);
          // The filter names the owner before the clearing. By the time the callback reads the
          // unit it belongs to nobody, hence "cleared for -1".
          p.engine.addOnBunkerClearedTrigger({AI_ID}, p.cleared);
          p.engine.addOnUnitHasAttackedTrigger({}, p.first);
        },
        [](Probe& p) -> Task {
          p.engine.runForPlayer(PLAYER_ID, p.a);
          // The rest of the attack's events do not wait for this pause: they are all printed
          // between "before" and "after".
          co_await saysAroundWait(p);
        }},
       "start; area attack by 1 hits 5 6 7 kills 5 6 clears 7",
       {"before", "a", "cleared for -1", "unit 5 health 0", "unit 6 health 0", "squad 1", "after"}},
      {"1: a name that no callback and no registration has cannot be removed",
       {[](Probe& p) {
         p.engine.addOnUnitMovedTrigger({}, p.a, TriggerName::declared("group"));
         p.engine.removeTrigger(TriggerName::declared("group"));
         // Nothing is registered under the name any more, yet this passes, as the name has been in
         // use. A callback that was never registered, as p.b below, may be removed as well. A name
         // that is neither is an error, which a test further down checks.
         p.engine.removeTrigger(TriggerName::declared("group"));
         p.engine.removeTrigger(p.b);
         p.say("removed");
       }},
       "start",
       {"removed"}},
      {"6: nothing goes on after endGame",
       {[](Probe& p) {
          // Suspended until 2s when the game ends at 1s, so its "after" is never printed.
          p.engine.sleep(0s, p.first);
          p.engine.sleep(1s, p.second);
          // Due at the same moment as p.second but asked for later, so the game has ended before
          // its turn to run comes.
          p.engine.sleep(1s, p.a);
        },
        saysAroundWait,
        [](Probe& p) -> Task {
          p.engine.endGame();
          // Neither this nor the spawn below shows in the game: gold stays at 0 and squad 1 at two
          // units. The callback's own line is not printed either.
          p.engine.gainGold(PLAYER_ID, 5);
          p.say(p.engine.spawnUnit(AI_ID, JP_TANK_LIGHT, {1, 5}, SquadId{1}).getId());
          co_return;
        }},
       "start; expect ended; expect gold 0 0; expect squad 1 size 2; expect refused end turn",
       {"before"}},
  });
}

TEST(EngineRules, Events) {
  check({
      {"7: the player is the attacker's, the template either side's; one call for each registration; a single "
       "attack hits its defender, an area attack those it lists",
       {[](Probe& p) {
         // Attacking 4 gives no call, as neither side has the template; attacking 5 does, by the
         // defender's. The area attack on 4, 5 and 6 gives one call however many units match. The
         // last attack involves both units again, but its attacker is the computer's.
         p.engine.addOnUnitHasAttackedTrigger({PLAYER_ID, JP_TANK_LIGHT}, p.attacked);
       }},
       "start; attack 4 by 1; attack 5 by 1; area attack by 1 hits 4 5 6; area attack by 1 hits 5 6 defender 6;"
       "end turn; attack 1 by 5",
       {"single attack by 1 on 5 hitting 5", "area attack by 1 on -1 hitting 4 5 6",
        "area attack by 1 on 6 hitting 5 6"}},
      {"7: the template and the unit filter must match the same unit",
       {[](Probe& p) {
         // Unit 5 has the template and unit 1 the id. Were the two filters matched separately,
         // this registration would fire as well and the line would be printed twice.
         p.engine.addOnUnitHasAttackedTrigger({.templateId = JP_TANK_LIGHT, .id = UnitId{1}}, p.attacked);
         p.engine.addOnUnitHasAttackedTrigger({.templateId = US_TANK_LIGHT, .id = UnitId{1}}, p.attacked);
       }},
       "start; attack 5 by 1",
       {"single attack by 1 on 5 hitting 5"}},
      {"5: one attack's events come in their order, and what one asks for starts before the next",
       {[](Probe& p) {
          p.engine.addOnSquadDestroyedTrigger(ANY, p.squad);
          p.engine.addOnUnitDestroyedTrigger({}, p.unit);
          p.engine.addOnBunkerClearedTrigger({}, p.cleared);
          p.engine.addOnUnitHasAttackedTrigger({}, p.first);
        },
        [](Probe& p) -> Task {
          // Here the callback does not wait: the request starts once it has returned, still ahead
          // of the attack's next event.
          p.engine.runForPlayer(PLAYER_ID, p.a);
          p.say("attacked");
          co_return;
        }},
       "unit 11 JP_MG_NEST player 1 at 9,1 squad 3; start; area attack by 1 hits 5 11 6 clears 11 kills 5 6",
       {"attacked", "a", "cleared for -1", "unit 5 health 0", "unit 6 health 0", "squad 3", "squad 1"}},
      {"8: the dead are gone from the lookups; cargo dies without an event and leaves its squad",
       {[](Probe& p) {
          p.engine.addOnUnitHasAttackedTrigger({}, p.first);
          p.engine.addOnUnitDestroyedTrigger({}, p.unit);
          p.engine.addOnSquadDestroyedTrigger(SquadId{2}, p.squad);
        },
        [](Probe& p) -> Task {
          // Runs on the attack event, before the destroyed event is raised, and the lookups
          // already miss both the holder and its cargo.
          p.say(p.engine.getUnitAt({8, 5}).has_value(), p.engine.getUnitById(UnitId{9}).has_value());
          // A handle made from the id still reads the dead unit, cargo list included, where a
          // lookup would give nothing to ask.
          p.say("had", Unit{p.engine, UnitId{8}}.getLoadedUnitAt(0)->getId());
          co_return;
        }},
       "start; attack 8 by 1 kills 8",
       {"false false", "had 9", "unit 8 health 0", "squad 2"}},
      {"8, 13: a destroyed unit, cargo included, reads its last owner, template and squad, in a resumed script too",
       {.first = [](Probe& p) -> Task {
         for (const UnitId id : {UnitId{8}, UnitId{9}}) {
           // Built from the id because getUnitById no longer finds the dead. The same callback is
           // called before and after the resume and must print the same, so the save has to carry
           // these last values.
           const Unit dead{p.engine, id};
           p.say(id, dead.getTemplateId(), dead.getPlayerId(), dead.getSquadId(), dead.getHealth() <= 0);
         }
         co_return;
       }},
       "start; attack 8 by 1 kills 8; call first; resume; call first",
       {"8 JP_TRANSPORTER 1 2 true", "9 JP_INFANTRY_MG 1 2 true", "8 JP_TRANSPORTER 1 2 true",
        "9 JP_INFANTRY_MG 1 2 true"}},
      {"8, 11: cargo that dies with its holder destroys its own squad if it was the last",
       {[](Probe& p) { p.engine.addOnSquadDestroyedTrigger(ANY, p.squad); }},
       "unit 11 JP_INFANTRY_AT player 1 in 8 squad 4; start; attack 8 by 1 kills 8",
       {"squad 2", "squad 4"}},
      {"8, 11: removing takes cargo along and raises nothing, no squad-destroyed either, but the orders go; cargo "
       "cannot "
       "be removed by itself",
       {[](Probe& p) {
         p.engine.addOnUnitDestroyedTrigger({}, p.unit);
         p.engine.addOnSquadDestroyedTrigger(ANY, p.squad);
         // Gives squad 2 an order, so that the steps can see it go when the removal below empties
         // the squad.
         p.engine.addOrder(SquadId{2}, UnitId{4}, 1, AiOrder::ATTACK);
         p.engine.removeUnitEx(UnitId{8}, Animate::no);
         // Unit 3 is aboard unit 2, so this leaves it where it is and raises no error.
         p.engine.removeUnitEx(UnitId{3}, Animate::no);
       }},
       "start; expect unit 8 9 gone; expect unit 3 in 2; expect squad 2 orders 0"},
      {"9: the captured filter's player is the capturer; a script captures the unattackable",
       {[](Probe& p) {
          p.engine.addOnUnitCapturedTrigger({PLAYER_ID, JP_HEADQUARTER}, p.captured);
          // Bars the player's own capture and attack, both refused in the steps, but not the
          // script's captureUnit below.
          p.engine.getUnitById(UnitId{4})->setIsAttackable(false);
        },
        [](Probe& p) -> Task {
          p.engine.captureUnit(UnitId{1}, UnitId{4}, "");
          co_return;
        }},
       "start; expect refused capture 4 by 1; expect refused attack 4 by 1; call first",
       {"captured for 0"}},
      {"9: a cleared nest keeps its squad id, and its squad is destroyed once",
       {[](Probe& p) { p.engine.addOnSquadDestroyedTrigger(ANY, p.squad); }},
       "unit 11 JP_MG_NEST player 1 at 9,1 squad 3; start; attack 11 by 1 clears 11;"
       "expect unit 11 player -1 of squad 3; expect squad 3 size 0; destroy 11 by 1",
       {"squad 3"}},
      {"10: every tile passed, up to a stop flag; the holder, and its cargo only when unloaded",
       {[](Probe& p) {
         // A -1 in a tile matches any value, so this covers all of row 2. Unit 3, aboard unit 2,
         // raises nothing while carried; its own entry comes when it is unloaded to 4,2.
         p.engine.addOnEnterTileTrigger({-1, 2}, {PLAYER_ID}, Stop::no, p.entered);
         // Stops the unit at 3,2 on its way to 4,2. The unit-moved event comes after that, for the
         // tile it really reached.
         p.engine.addOnEnterTileTrigger({3, 2}, {.id = UnitId{2}}, Stop::yes, p.a);
         p.engine.addOnUnitMovedTrigger({}, p.b);
         p.engine.addOnUnitUnloadedTrigger({.templateId = US_INFANTRY_MG}, p.carried);
       }},
       "start; move 2 to 4,2 via 2,2 3,2; expect unit 2 3 at 3,2; unload 3 to 4,2; expect unit 3 outside at 4,2",
       {"entered 2 2 by 2", "entered 3 2 by 2", "a", "b", "entered 4 2 by 3", "carried 3 by 2"}},
      {"10: a move onto a holder: enter-tile, then unit-moved and unit-occupied, with the unit aboard in both",
       {[](Probe& p) {
          p.engine.addOnEnterTileTrigger(NO_TILE, {PLAYER_ID}, Stop::no, p.entered);
          p.engine.addOnUnitMovedTrigger({}, p.first);
          p.engine.addOnUnitOccupiedTrigger({}, p.first);
        },
        [](Probe& p) -> Task {
          // Index 1, as unit 3 is already aboard at index 0. Both events call this, and both must
          // find the new unit there.
          p.say("aboard", p.engine.getUnitIdFromTransporterByIndex(UnitId{2}, 1));
          co_return;
        }},
       "start; move 1 to 2,1",
       {"entered 2 1 by 1", "aboard 1", "aboard 1"}},
      {"11: a squad is destroyed each time it loses its last unit, and its orders with it",
       {[](Probe& p) {
          p.engine.addOnSquadDestroyedTrigger(SquadId{1}, p.squad);
          // The order outlives the loss of unit 5, since unit 6 is left, and goes with the squad's
          // last unit.
          p.engine.addOrder(SquadId{1}, UnitId{77}, 1, AiOrder::ATTACK);
        },
        [](Probe& p) -> Task {
          // Fills the emptied squad again, so that losing this unit raises the event for the same
          // squad a second time.
          p.engine.spawnUnit(AI_ID, JP_TANK_LIGHT, {1, 5}, SquadId{1});
          co_return;
        }},
       "start; destroy 5 by 1; expect squad 1 orders 1; destroy squad 1 by 1; expect squad 1 orders 0;"
       "call first; destroy newest JP_TANK_LIGHT by 1",
       {"squad 1", "squad 1"}},
      {"11: AI-calculation, in the computer's turn, for a squad spawned at its start; never once switched off",
       {[](Probe& p) {
          p.engine.addOnAiCalculationTrigger(p.orders);
          p.engine.addOnTurnStartTrigger({AI_ID}, p.first);
        },
        [](Probe& p) -> Task {
          // Spawned by the turn-start trigger of the very turn in which the squad then calculates:
          // it need not have existed when the turn began.
          p.engine.spawnUnit(AI_ID, JP_TANK_LIGHT, {1, 5}, SquadId{9});
          p.engine.addOrder(SquadId{9}, Tile{1, 6}, 1, AiOrder::MOVE);
          co_return;
        },
        [](Probe& p) -> Task {
          p.engine.disableAICalculation();
          co_return;
        }},
       "start; expect refused squad 1 calculates; end turn; squad 9 calculates; call second;"
       "expect refused squad 9 calculates",
       {"orders 1"}},
      {"12: scripted actions raise events before their caller goes on, for either side, and always return",
       {[](Probe& p) {
          p.engine.addOnEnterTileTrigger({4, 4}, {}, Stop::no, p.entered);
          p.engine.addOnUnitDestroyedTrigger({}, p.unit);
        },
        [](Probe& p) -> Task {
          // With Block::yes the events of the action are handled before the next line runs, so
          // "entered 4 4 by 5" precedes "spared".
          co_await p.engine.moveUnitEx(UnitId{5}, {4, 4}, Block::yes);
          co_await p.engine.attackUnitEx(UnitId{5}, UnitId{1}, Block::yes);
          p.say("spared");
          // The first attack left the unit alive. With one health point left the next one kills
          // it.
          p.engine.getUnitById(UnitId{1})->setHealth(1);
          co_await p.engine.attackUnitEx(UnitId{5}, UnitId{1}, Block::yes);
          // The target is already dead, but the call must still return, or "done" would not be
          // printed.
          co_await p.engine.attackUnitEx(UnitId{5}, UnitId{1}, Block::yes);
          p.say("done");
        }},
       "start; call first; expect call at 3 print done",
       {"entered 4 4 by 5", "spared", "unit 1 health 0", "done"}},
      {"12: the scenario decides a scripted attack",
       {.first = [](Probe& p) { return p.engine.attackUnitEx(UnitId{5}, UnitId{1}, Block::no); }},
       "start; scripted kills attacker; call first; expect unit 5 gone; expect unit 1 exists"},
      {"a mine goes off, attacks and is gone without being destroyed",
       {[](Probe& p) {
         // Without a filter it would print the mine too if that counted as destroyed; the one line
         // expected is unit 1's.
         p.engine.addOnUnitDestroyedTrigger({}, p.unit);
         p.engine.addOnUnitHasAttackedTrigger({AI_ID}, p.attacked);
         p.engine.addOnMineDetectedTrigger(AI_ID, MINE_LAND, p.mine);
         p.engine.addOnMineTriggeredTrigger(AI_ID, MINE_LAND, p.mine);
       }},
       "start; detect 10 by 2; mine 10 hits 1 kills 1; expect unit 10 gone",
       {"mine 3 3 by 2", "mine 3 3 by 1", "single attack by 10 on 1 hitting 1", "unit 1 health 0"}},
      {"a squad's calls and calculations follow its orders",
       {[](Probe& p) {
         p.engine.addOnAiCalculationTrigger(p.orders);
         p.engine.addOnOrderDefendSupportTrigger(p.defend);
         p.engine.addOnOrderDefendRetreatTrigger(p.defend);
         // The new order's id goes straight into the flag call. The squad's call for support hands
         // over this order, with unit 4 as its target, and the call for retreat the one below,
         // which has a tile and so prints -1 for the unit.
         p.engine.enableOrderFlag(p.engine.addOrder(SquadId{1}, UnitId{4}, 3, AiOrder::DEFEND), FLAG_IS_IMPORTANT);
         p.engine.addOrder(SquadId{1}, Tile{6, 6}, 2, AiOrder::DEFEND);
       }},
       "start; expect refused squad 1 calculates; end turn; squad 1 calls support; squad 1 calls retreat;"
       "squad 1 finishes 1; squad 1 calculates; expect refused squad 1 calls support",
       {"defend 4 9 9 3", "defend -1 6 6 2", "orders 1"}},
      {"buying, building, boarding, supplying and selecting",
       {[](Probe& p) {
         p.engine.addOnUnitPurchasedTrigger(PLAYER_ID, p.unit);
         // The built nest belongs to nobody until the bought unit 100 boards it; then it is player
         // 0's. New units are numbered from 100 in the order they appear, so the nest is 101.
         p.engine.addOnUnitCreatedTrigger(ANY, US_MG_NEST, p.unit);
         p.engine.addOnUnitOccupiedTrigger({}, p.carried);
         p.engine.addOnUnitSuppliedTrigger({.id = UnitId{1}}, p.a);
         // Selecting unit 2 deselects unit 1, which is the call expected last, with the health
         // that the supply set.
         p.engine.addOnUnitDeselectedTrigger({}, p.unit);
       }},
       "start; buy US_INFANTRY_AT from 0; build US_MG_NEST by 100 at 4,7; expect unit @4,7 player -1;"
       "board 100 into @4,7; expect unit @4,7 is US_MG_NEST player 0; supply 1 by 2 to 800; select 1; select 2",
       {"unit 100 health 1000", "unit 101 health 1000", "carried 100 by 101", "a", "unit 1 health 800"}},
  });
}

// Restrictions of two kinds for one case. After the resume unit 1 can move and unit 4 can be
// captured again, while the submarine stays off the base's list. Unit 11, marked uncapturable in
// the map itself, stays so as well.
Task restrictUnits(Probe& p) {
  p.engine.disableComponent(UnitId{1}, ComponentType::MOVEMENT);
  p.engine.getUnitById(UnitId{4})->setCanBeCaptured(false);
  p.engine.disableInteractionButton(InteractionButton::CARRIER_LAND);
  p.engine.removeReinforcementsFromBase(UnitId{0}, US_SUBMARINE);
  co_return;
}

TEST(EngineRules, State) {
  check({
      {"13: who goes aboard when spawned",
       {[](Probe& p) {
         // Unit 2 already carries unit 3 and takes two more, so 100 and 101 go aboard and 102
         // stays outside.
         p.engine.spawnUnits(PLAYER_ID, US_INFANTRY_AT, {2, 1}, NO_SQUAD, {}, 3);
         // Becomes unit 103, a plane on its own carrier, and goes aboard. The four calls below
         // stay outside as 104 to 107: a ship, a plane at a transporter, infantry at an enemy
         // transporter, and a plane that was to look for a free tile.
         p.engine.spawnUnit(PLAYER_ID, US_PLANE_LIGHT, {0, 9}, NO_SQUAD);
         p.engine.spawnUnit(PLAYER_ID, US_SHIP_LCT, {0, 9}, NO_SQUAD);
         p.engine.spawnUnit(AI_ID, JP_PLANE_LIGHT, {8, 5}, NO_SQUAD);
         p.engine.spawnUnit(PLAYER_ID, US_INFANTRY_AT, {8, 5}, NO_SQUAD);
         p.engine.spawnUnitFreeTileSearch(PLAYER_ID, US_PLANE_LIGHT, {0, 9}, NO_SQUAD);
       }},
       "start; expect unit 100 101 in 2; expect unit 103 in 0; expect unit 102 104-107 outside;"
       "expect unit @2,1 is US_TRANSPORTER; expect unit @0,9 is US_SHIP_AC"},
      {"13: a carrier has room for five",
       {[](Probe& p) {
         p.engine.spawnUnits(PLAYER_ID, US_PLANE_LIGHT, {0, 9}, NO_SQUAD, {}, 6);
       }},
       "start; expect unit 100-104 in 0; expect unit 105 outside"},
      {"13: a unit that the script was never handed reads as no real unit does",
       {[](Probe& p) {
         const Unit unknown{p.engine, UnitId{77}};
         // The tile prints as two numbers, so the five -1 are template, player, squad, x and y,
         // followed by health 0 and no cargo.
         p.say(number(unknown.getTemplateId()), unknown.getPlayerId(), unknown.getSquadId(), unknown.getTile(),
               unknown.getHealth(), unknown.getLoadedUnitAt(0).has_value());
       }},
       "start",
       {"-1 -1 -1 -1 -1 0 false"}},
      {"14: continueAfterCutscene without a cutscene calls once its caller waits",
       {.first = [](Probe& p) -> Task {
         // Does not call at once even though no cutscene runs: "asked" is printed first, and the
         // call starts when the wait below suspends this callback, at 0s.
         p.engine.continueAfterCutscene(p.a);
         p.say("asked");
         co_await p.engine.wait(1s);
         p.say("waited");
       }},
       "start; call first; expect call at 0 print a",
       {"asked", "a", "waited"}},
      {"14: switches are no counters; progress is not clamped; an unknown mission",
       {[](Probe& p) {
         p.engine.blockUI(true);
         p.engine.blockUI(true);
         // One call frees the input that two calls blocked.
         p.engine.blockUI(false);
         p.engine.createMission(MissionId{1}, Rank::primary, "Win");
         p.engine.setMaxMissionProgress(MissionId{1}, 2);
         p.engine.setMissionProgress(MissionId{1}, 5);
         // Mission 2 was never created. Asking for it is no error and gives the values of one not
         // started.
         p.say(p.engine.getMissionStatus(MissionId{2}), p.engine.getMissionProgress(MissionId{2}));
       }},
       "start; expect input free; expect progress 1 5 of 2",
       {"NOT_STARTED 0"}},
      {"15: pending calls go on in the fresh script, which does not start again",
       {[](Probe& p) {
          p.say("started");
          p.engine.addOnGameResumeTrigger(p.b);
          // Kept in the save for the computer's turn, it runs in the resumed game once the
          // player's turn ends. "started" is printed a single time, as the start function is not
          // run again.
          p.engine.runForPlayer(AI_ID, p.a);
          // Due at 5s, which is 4s after the resume at 1s. Its callback then waits until 7s, and
          // so the resume tried at 6s is refused.
          p.engine.sleep(5s, p.first);
        },
        saysAroundWait},
       "start; after 1s resume; after 5s expect refused resume; expect call at 4 print before; end turn",
       {"started", "b", "before", "after", "a"}},
      {"15: a save with a timed call pending and an action under way: both go on, the action with its events",
       {[](Probe& p) {
          p.engine.addOnGameResumeTrigger(p.b);
          p.engine.addOnUnitMovedTrigger({}, p.unit);
          // Starts the callback that orders the move without waiting for it, so no callback is
          // suspended and the game can be saved twice while the unit is on its way.
          p.engine.sleep(0s, p.first);
        },
        [](Probe& p) -> Task {
          co_await p.engine.moveUnitEx(UnitId{1}, {1, 2}, Block::no);
          p.engine.sleep(3s, p.a);
        }},
       "start; after 0s resume; after 0.5s resume; expect unit 1 at 1,2; expect call at 2.5 print a",
       {"b", "b", "unit 1 health 1000", "a"}},
      {"15: once the game-resume triggers have started, with what they asked for that starts with them, the script "
       "hears onGameResume, before the timed calls due then",
       {.start =
            [](Probe& p) {
              p.engine.addOnGameResumeTrigger(p.first);
              p.engine.addOnGameResumeTrigger(p.b);
              p.engine.sleep(0s, p.a);
            },
        .first = [](Probe& p) -> Task {
          p.say("first");
          // Starts when this callback waits, before the next game-resume trigger: "second" is
          // printed ahead of "b".
          p.engine.runForPlayer(PLAYER_ID, p.second);
          co_await p.engine.wait(1s);
          p.say("waited");
        },
        .second = [](Probe& p) -> Task {
          p.say("second");
          co_return;
        },
        .resume = [](Probe& p) { p.say("resumed"); }},
       "start; after 0s resume; expect call at 1 print waited",
       {"first", "second", "b", "resumed", "a", "waited"}},
      {"15: also where the save holds no game-resume registration",
       {.start = [](Probe& p) { p.engine.sleep(0s, p.a); }, .resume = [](Probe& p) { p.say("resumed"); }},
       "start; after 0s resume",
       {"resumed", "a"}},
      {"15: on resume the game-resume triggers start first, then come the timed calls due then, then the calls "
       "after the cutscene",
       {[](Probe& p) { p.engine.addOnGameResumeTrigger(p.first); }, saysAroundWait,
        [](Probe& p) -> Task {
          // Saved at 1s, with the cutscene running and the timed call due at that very moment. The
          // game-resume trigger prints "before", then come "b" and "a"; "after" follows 2s after
          // the resume.
          p.engine.startCutscene();
          p.engine.continueAfterCutscene(p.a);
          p.engine.sleep(1s, p.b);
          co_return;
        }},
       "start; call second; after 1s resume; expect call at 2 print after",
       {"before", "b", "a", "after"}},
      {"15: a save waits for a callback that is suspended, and for the registrations of an event",
       {[](Probe& p) {
          // The save asked for at 1s is put off until p.first has ended at 2s, so p.b is printed
          // last, at 0s of the resumed game.
          p.engine.addOnGameResumeTrigger(p.b);
          p.engine.addOnUnitMovedTrigger({}, p.first);
          p.engine.addOnUnitMovedTrigger({}, p.a);
        },
        saysAroundWait},
       "start; move 1 to 1,2; after 1s resume; expect call at 0 print b",
       {"before", "a", "after", "b"}},
      {"14, 15: a save in a cutscene or with input blocked leaves both; the resumed turn fires no turn-start "
       "triggers again",
       {[](Probe& p) {
         // Printed once: the game is resumed within turn 0, which does not start anew.
         p.engine.addOnTurnStartTrigger({}, p.turn);
         p.engine.addOnGameResumeTrigger(p.b);
         p.engine.blockUI(true);
         p.engine.startCutscene();
         p.engine.continueAfterCutscene(p.a);
       }},
       "start; resume; expect input free",
       {"turn 0 0 0", "b", "a"}},
      {"15: a save forgets switches and buttons, but not the map's own data or what a base sells",
       {.first = restrictUnits},
       "unit 11 JP_HARBOR player 1 at 9,1 uncapturable; start; call first;"
       "expect refused move 1 to 1,2; expect refused capture 4 by 1; expect refused buy US_TANK_LIGHT from 0; resume;"
       "move 1 to 1,2; capture 4 by 1; buy US_TANK_LIGHT from 0;"
       "expect refused capture 11 by 1; expect refused buy US_SUBMARINE from 0"},
      {"16: no input in a cutscene or a blocking camera move, but reactions",
       {.first = [](Probe& p) -> Task {
         // The cutscene runs from 0s to 2s and the camera move from 2s to 4s. Ending the turn is
         // refused at 1s, while the sighting at 1s goes through; p.a starts at 2s, which is 1s
         // after the sighting; selecting is refused at 3s and possible after the move.
         p.engine.startCutscene();
         p.engine.continueAfterCutscene(p.a);
         co_await p.engine.wait(2s);
         p.engine.stopCutscene();
         co_await p.engine.moveCameraEx({1, 1}, 0.7, 2s, Block::yes);
       }},
       "start; call first; after 1s expect refused end turn; after 1s sight 5 by 1; after 2s expect refused select 1;"
       "expect call at 1 print a; select 1",
       {"a"}},
      {"16: locked tiles and buttons bind player 0 only",
       {[](Probe& p) {
         // Leaves 1,1 open, and the next line adds 1,2. Unit 2 stands on 2,1, so it may not move
         // even to an open tile. The computer's unit 5 moves and turns without regard to either
         // lock.
         p.engine.disableAllTilesExcept({1, 1});
         p.engine.enableAdditionalTile({1, 2});
         p.engine.disableAllInteractionButtons();
         // Highlighting does not enable a button: the steps expect it disabled and highlighted at
         // once, and not blocked, which is a separate state.
         p.engine.startHighlightingInteractionButton(InteractionButton::REINFORCEMENT + US_TANK_LIGHT);
       }},
       "start; expect refused move 1 to 1,3; expect refused move 2 to 1,2; expect refused rotate 1 to WEST;"
       "expect button REINFORCEMENT+US_TANK_LIGHT disabled unblocked highlighted;"
       "move 1 to 1,2; end turn; move 5 to 5,6; rotate 5 to WEST"},
  });
}

// A game shows a mission's status when it changes. The maps set some statuses again and again.
TEST(EngineRules, AStatusSetAgainIsNotShownAgain) {
  const auto twice = [](Probe& p) {
    p.engine.createMission(MissionId{1}, Rank::primary, "Win");
    p.engine.setMissionStatus(MissionId{1}, MissionStatus::IN_PROGRESS);
    p.engine.setMissionStatus(MissionId{1}, MissionStatus::IN_PROGRESS);
  };
  // Played with the story option, as the test counts lines of the journal and not what the script
  // prints.
  const InlinePlay played{probe({twice}), "start", {.story = true}};
  EXPECT_EQ(std::ranges::count_if(played.game().journal.lines,
                                  [](const JournalLine& line) { return line.text.ends_with(": Win"); }),
            1)
      << played.error;
}

TEST(EngineRules, RemovingANameThatNothingHasIsAnError) {
  // An InlinePlay keeps the error as text, so the test can look for the callback and the name in
  // it.
  const InlinePlay removed{probe({[](Probe& p) { p.engine.removeTrigger(TriggerName::declared("onTankDestoryed")); }}),
                           skirmish + "start"};
  EXPECT_NE(removed.error.find("in onGameStart: no callback or registration is named onTankDestoryed"),
            std::string::npos)
      << removed.error;
}

// Slips that compile: each fails the play, and the message names what to look at.
TEST(EngineRules, SlipsThatCompileFailAndSayWhere) {
  // Declares a list, which covers keys such as crew_3, and a pattern, which covers keys such as
  // plane12.
  const auto declareCrewAndPlanes = [](Probe& p) {
    p.declareName(NameKind::savedList, "crew");
    p.declareName(NameKind::keyPattern, "plane%i");
  };
  const struct {
    std::string_view name;
    Behaviour behaviour;
    std::string_view steps;
    std::string_view error;  ///< Part of the message, or empty if the play holds.
  } cases[]{
      {"a key stored that the script does not declare",
       {[](Probe& p) { p.engine.storeValue("wavesLeft", 2); }},
       "start",
       "in onGameStart: the script declares no saved key wavesLeft"},
      {"a key read back with a slip in it",
       {.first = [](Probe& p) -> Task {
         p.engine.storeValue("v", 2);
         // The store above is accepted, so v is a declared key, but names are compared with their
         // case. The cast drops a result that nobody needs.
         static_cast<void>(p.engine.getValue("V"));
         co_return;
       }},
       "start; call first",
       "in first: the script declares no saved key V"},
      {"a key deleted that the script does not declare",
       {.first = [](Probe& p) -> Task {
         // v is a single key and not a list, so a number after it makes an undeclared name.
         p.engine.deleteValue("v_1");
         co_return;
       }},
       "start; call first",
       "in first: the script declares no saved key v_1"},
      {"keys of a declared list and pattern",
       {[=](Probe& p) {
         declareCrewAndPlanes(p);
         p.engine.storeValue("crew_3", 1);
         p.engine.storeValue("plane12", p.engine.getValue("crew_3"));
         p.engine.deleteValue("crew_3");
       }},
       "start",
       ""},
      {"a callback suspended on what the game knows nothing of",
       {.first = [](Probe& p) -> Task {
         co_await p.engine.wait(1s);
         // The wait before it is known to the game and ends at 1s. This suspension has no timer or
         // action behind it, so nothing could ever resume the callback, and the play has to fail
         // instead of hanging.
         co_await std::suspend_always{};
       }},
       "start; call first",
       "in first: suspended with nothing due to resume it"},
      {"a missing text in a callback that another plays",
       {.first = [](Probe& p) -> Task { co_await PlainCallback{p.second}(); },
        .second = [](Probe& p) -> Task {
          // Fails inside a callback that p.first awaits, and the message names both, the outer one
          // first.
          p.engine.displaySubtitle("T_NOT_WRITTEN_YET");
          co_return;
        }},
       "start; call first",
       "in first: in second: no text for T_NOT_WRITTEN_YET"},
  };
  for (const auto& each : cases) {
    const InlinePlay played{probe(each.behaviour), skirmish + std::string{each.steps}};
    // Needs its own branch: searching for an empty text always succeeds, so the check below would
    // pass whatever the error was.
    if (each.error.empty()) {
      EXPECT_EQ(played.error, "") << each.name;
    } else {
      EXPECT_NE(played.error.find(each.error), std::string::npos) << each.name << ": " << played.error;
    }
  }

  // Driven by hand, since the refusal is to be caught here. The last step brings the game to 1s,
  // when the callback still has 4s to wait.
  const Scenario scenario = inlineScenario("start; call first; after 1s expect round 0");
  Playthrough waiting{scenario,
                      probe({.first = [](Probe& p) -> Task { co_await p.engine.wait(5s); }}),
                      projectTexts(),
                      {.callAnything = true}};
  for (const Step& step : scenario.plays.front().steps) waiting.perform(step);
  try {
    waiting.game.resume();
    // Reached only if the resume did not throw; without it the test would pass when the save is
    // wrongly allowed.
    ADD_FAILURE() << "saved while first waits";
  } catch (const Refused& refusal) {
    // Compares the characters, as what() gives a pointer.
    EXPECT_STREQ(refusal.what(), "a game cannot be saved while a callback is suspended: first");
  }
}

TEST(EngineRules, TraceWritesArgumentsInTheGamesOrder) {
  const auto start = [](Probe& p) {
    // Open filters are written as -1, the stop flag as true, and the name after the callback. The
    // next call gives no name, and its trace shows the callback's own in that place: "a a".
    p.engine.addOnEnterTileTrigger({4, -1}, {PLAYER_ID}, Stop::yes, p.a, TriggerName::declared("line"));
    p.engine.addOnMineTriggeredTrigger(AI_ID, MINE_LAND, p.a);
    // The trace has room for a tile as well as a unit, in that order, so an order against unit 0
    // reads "-1 -1 0".
    p.engine.addOrder(SquadId{1}, UnitId{0}, 3, AiOrder::ATTACK);
    p.engine.spawnUnits(AI_ID, JP_TANK_LIGHT, {1, 2}, SquadId{3}, AiState::DEFEND, 2);
    p.engine.blockInteractionButton(InteractionButton::BUILDER + US_MG_NEST);
    const Unit tank = *p.engine.getUnitById(UnitId{1});
    // The unit has 10 points, so 0.7 is set and written in its short form. Reading the points
    // leaves no line in the trace.
    tank.setActionPoints(tank.getActionPoints() * 0.07);
    p.engine.addOnUnitRotatedTrigger(ANY, p.b, TriggerName::declared(""));
    p.engine.removeTrigger(TriggerName::declared(""));
  };
  EXPECT_EQ(play(probe({start}), skirmish + "start").trace(),
            (Lines{"> start", "0 addOnEnterTileTrigger 4 -1 0 -1 -1 true a line",
                   "0 addOnMineTriggeredTrigger 1 -1 MINE_LAND a a", "0 addOrder 1 -1 -1 0 3 ATTACK",
                   "0 spawnUnits 1 JP_TANK_LIGHT 1 2 3 DEFEND 2", "0 blockInteractionButton BUILDER+US_MG_NEST",
                   "0 getUnitById 1", "0 setActionPoints 1 0.7", "0 addOnUnitRotatedTrigger -1 b \"\"",
                   "0 removeTrigger \"\""}));
}

}  // namespace
}  // namespace campaign
