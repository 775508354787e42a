// The scenario language: that what is wrong is found, and is told clearly.
#include <gtest/gtest.h>

#include "tests/support/Probe.h"

namespace campaign {
namespace {

/// Each part is twice the one before.
std::string doublingParts(int count) {
  // Part 0 has one step and part n has 2 to the power n, so a short text grows very long once its
  // parts are expanded: with a count of 13 the last part alone comes to 8192 steps.
  std::string text = "part 0\nend turn\n";
  for (int part = 0; part < count; ++part) {
    // Each part continues the one written just before it, since a part can only name an earlier
    // one.
    text += words("part", part + 1, "\ncontinue", part, "\ncontinue", part) + '\n';
  }
  return text;
}

// The messages are compared whole, so a changed wording in the parser has to be changed here too.
TEST(Scenario, MalformedLinesAreToldWithTheirPlace) {
  const std::pair<std::string, const char*> cases[]{
      {"", "f:1: the file has no play"},
      {"play p", "f:1: expected 'map', found 'play'"},
      {"map M\nstart",
       "f:2: expected 'unit', 'new ids from', 'may reopen', 'may win open', 'may meet unstarted', 'may repeat', 'aid', "
       "'guided', 'play' or 'part', found "
       "'start'"},
      {"map M\nunit 1 TANK player 0 at 1,1", "f:2: expected a unit template, found 'TANK'"},
      {"map M\nunit 1 1 BUNKER player 0 at 1,1", "f:2: unit 1 is placed twice"},
      {"map M\nunit 1-3 BUNKER player 0 at 1,1 2,2", "f:2: give one tile, or one for each unit"},
      {"map M\nunit 1 US_INFANTRY_MG player 0 in 2", "f:2: no earlier unit 2 has room for unit 1"},
      {"map M\nplay p\n\n  jump  # high", "f:4: expected a step, found 'jump'"},
      {"map M\nplay p\nmove 1 to 1,", "f:3: expected a tile X,Y, found '1,'"},
      {"map M\nplay p\nend turn now", "f:3: expected the end of the line, found 'now'"},
      {"map M\nplay p\nexpect luck", "f:3: expected an expectation, found 'luck'"},
      {"map M\nplay p\nafter nan start", "f:3: expected seconds, found 'nan'"},
      {"map M\nplay p\nskip to round 2000000000", "f:3: expected a number from 0 to 1000, found '2000000000'"},
      {"map M\nplay p\ncontinue p", "f:3: no earlier play or part 'p'"},
      {"map M\npart p\nplay p", "f:3: the name 'p' is taken"},
      {"map M\nplay p\nst\033art", "f:3: the line has a control character"},
      {"map M\nunit 1000 BUNKER player 0 at 1,1", "f:2: expected N or FIRST-LAST, up to 999, found '1000'"},
      {"map M\nnew ids from 1000000000", "f:2: expected a number from 1 to 1000, found '1000000000'"},
      {"map M\nplay p\nexpect count 0 0-9999", "f:3: a range has at most 100 units"},
      {"map M\n" + doublingParts(13) + "play p\ncontinue 13\nplay q\ncontinue 13", "f:46: the plays are too long"},
  };
  for (const auto& [text, message] : cases) {
    try {
      parseScenario(text, "f");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ScenarioError& failure) {
      // Both sides are C strings, so the text has to be compared; EXPECT_EQ would compare the
      // pointers.
      EXPECT_STREQ(failure.what(), message);
    }
  }
}

// Two halves, at 0 and at 3 seconds. The parameter x goes with the subtitle `one` and is not
// carried over to `two`. The roll decides the gold: a roll of 2 gives 10 * 2 = 20.
Task scene(Probe& p) {
  p.engine.addPopupTextParameter("x", 2);
  p.engine.displaySubtitle("one");
  co_await p.engine.wait(3s);
  p.engine.displaySubtitle("two");
  p.engine.gainGold(PLAYER_ID, 10 * p.engine.random(1, 3));
}

// An expectation sees what has happened since the last action, so after `end turn` neither the
// calls nor the subtitles of the scene are found any more. The `*` stands for an argument that may
// be anything, here the player.
TEST(Scenario, LooksBackToTheLastAction) {
  play(probe({.first = scene}), skirmish + R"(
    start
    rolls 2
    call first
    expect call displaySubtitle one
    expect call at 3 gainGold * 20
    expect 2 calls displaySubtitle
    expect subtitles one two
    expect subtitle one x=2
    end turn
    expect no call displaySubtitle
    expect no subtitle
  )");
}

// The script runs up to the moment of an `after` step, that moment included, before the step.
TEST(Scenario, ASubtitleShownAtTheSecondAStepBeginsBelongsToTheStepBefore) {
  // `two` is shown at exactly 3 seconds. It counts for the call, and `select 1`, which begins at
  // that same moment, finds no subtitle of its own.
  play(probe({.first = scene}), skirmish + R"(
    start
    call first
    after 3s expect subtitles one two
    after 3s select 1
    expect no subtitle
  )");
}

// A saved unit id holds under any numbering when the play names the unit.
TEST(Scenario, AnExpectedValueMayNameAUnit) {
  const Behaviour keepsTheNewest{.first = [](Probe& p) -> Task {
    p.engine.storeValue("v", number(p.engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {1, 5}, SquadId{1}).getId()));
    co_return;
  }};
  play(probe(keepsTheNewest), skirmish + "start; call first; let tank = newest JP_TANK_LIGHT; expect value v $tank");
  // The counterpart: `tank` now names unit 5 while the script has stored 100, which shows that the
  // name's value really is compared.
  const std::string error =
      InlinePlay{probe(keepsTheNewest), skirmish + "start; call first; let tank = 5; expect value v $tank"}.error;
  EXPECT_NE(error.find("it is 100"), std::string::npos) << error;
}

TEST(Scenario, StepsThatCannotHappenAndFalseExpectationsFail) {
  // Each case runs after a `start` of its own, so the first one starts the game twice. In the case
  // that comes too late, the expectation has already let the scene run on to 3 seconds, past the
  // second that `after 1s` asks for.
  const std::pair<const char*, const char*> cases[]{
      {"start", "the game has started already"},
      {"move 55 to 1,1", "there is no unit 55"},
      {"move 5 to 1,1", "the side of unit 5 is not on turn"},
      {"move 3 to 1,1", "unit 3 is aboard unit 2"},
      {"move tank to 1,1", "no unit is called tank"},
      {"attack 2 by 1", "are on the same side"},
      {"attack 5 by 1 kills 6", "unit 6 has no part in the attack"},
      {"attack 5 by 1 clears 5", "unit 5 is no manned bunker or nest"},
      {"destroy squad 9 by 1", "there are no such units"},
      {"skip to round 0", "that turn has begun already"},
      {"call first; expect no mission 1; after 1s end turn", "comes too late"},
      {"rolls 4; call first", "in first: the roll 4 does not lie from 1 to 3"},
      {"expect refused end turn", "it happened"},
      {"expect victory", "the outcome is unfinished"},
      {"expect value v 0", "it is -1"},
      {"expect unit 5 6 at 5,5", "unit 6 is JP_TANK_LIGHT at 6,5"},
      {"expect unit 1 gone", "unit 1 exists"},
      {"expect count 1 every JP_TANK_LIGHT", "there are 2"},
      {"call first; expect call displaySubtitle two; expect call displaySubtitle one", "too early in the order"},
      {"call first; expect call at 2 displaySubtitle two", "at 3 displaySubtitle two"},
      {"call first; expect call displaySub", "there was no displaySub"},
      {"call first; expect no call wait 3", "at 0 wait 3"},
      {"call first; expect subtitles one", "shown: one x=2 two"},
      {"call first; expect subtitle two x=2", "shown: one x=2 two"},
  };
  for (const auto& [steps, message] : cases) {
    const std::string error = InlinePlay{probe({.first = scene}), skirmish + "start;" + steps}.error;
    // A play that wrongly succeeds leaves an empty error, in which no message is found, so it
    // fails here as well.
    EXPECT_NE(error.find(message), std::string::npos) << steps << " gave: " << error;
  }
}

TEST(Scenario, AFailingScriptIsNamedAndNeverHangs) {
  const std::pair<std::function<Task(Probe&)>, const char*> cases[]{
      {[](Probe& p) -> Task {
         co_await p.engine.wait(1s);
         p.engine.displaySubtitle("T_UNHEARD_OF");
       },
       "Inline, in first: no text for T_UNHEARD_OF"},
      {[](Probe& p) -> Task {
         // Every wait ends and leads to the next, so the game's time moves on without end.
         for (;;) co_await p.engine.wait(1s);
       },
       "never comes to rest"},
      {[](Probe& p) -> Task {
         while (p.engine.getCurrentRound() == 0) continue;
         // Never reached, but without it the lambda would be no coroutine. The loop above never
         // suspends, so it can only be stopped from within the engine call it makes.
         co_return;
       },
       "never comes to rest"},
      {[](Probe& p) -> Task {
         // Each run ends properly but asks for the next one.
         p.engine.runForPlayer(PLAYER_ID, p.first);
         co_return;
       },
       "never comes to rest"},
  };
  for (const auto& [body, message] : cases) {
    const std::string error = InlinePlay{probe({.first = body}), "start; call first"}.error;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// `[[nodiscard]]` catches a task dropped at once; one kept in a variable compiles, and fails when it is destroyed.
TEST(Scenario, ATaskKeptAndNeverAwaitedFailsTheScript) {
  const auto camera = [](Probe& p) { return p.engine.moveCameraEx({1, 1}, 0.7, 1s, Block::yes); };
  // A coroutine lambda keeps its captures in the closure and not in the coroutine's frame, so the
  // function object must outlive the task that it starts.
  const std::pair<std::function<Task(Probe&)>, const char*> cases[]{
      {[=](Probe& p) -> Task {
         Task move = camera(p);
         co_await p.engine.wait(1s);
       },
       "in first: a task was destroyed without having been awaited: a co_await is missing"},
      {[=](Probe& p) -> Task {
         // Awaiting late is allowed, even after other calls, as long as it happens before the task
         // is destroyed.
         Task move = camera(p);
         p.engine.print("before");
         co_await move;
       },
       ""},
      {[=](Probe& p) -> Task {
         Task move = camera(p);
         co_await p.engine.wait(1s);
         // The exception destroys `move` unawaited too, but the script's own error is the one to
         // be told.
         throw std::runtime_error{"lost"};
       },
       "in first: lost"},
  };
  for (const auto& [body, message] : cases) {
    const std::string error = InlinePlay{probe({.first = body}), "start; call first"}.error;
    // An empty message means that the play must succeed. It needs its own branch, because an empty
    // text is found in any error.
    if (*message) {
      EXPECT_NE(error.find(message), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
  }
  // A task suspended when the game is over takes what it kept along when it is destroyed: nothing is forgotten.
  const Behaviour heldAtTheEnd{.first = [=](Probe& p) -> Task {
                                 Task move = camera(p);
                                 // Still waiting when `second` ends the game at 1 second, so
                                 // `move` is destroyed along with the suspended frame.
                                 co_await p.engine.wait(5s);
                                 co_await move;
                               },
                               .second = [](Probe& p) -> Task {
                                 p.engine.endGame();
                                 co_return;
                               }};
  // The counter is shared by all games, so only its change counts. The play is a temporary that is
  // gone by the end of its statement, before the counter is read again.
  const auto before = Task::droppedUnstarted();
  EXPECT_EQ(InlinePlay(probe(heldAtTheEnd), "start; call first; after 1s call second").error, "");
  EXPECT_EQ(Task::droppedUnstarted(), before);
}

}  // namespace
}  // namespace campaign
