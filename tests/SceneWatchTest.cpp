// What `expect sound` finds of scenes that meet, of a story that goes on inside a decided ending, of what happens
// once done twice and of goals settled out of their turn.
#include <gtest/gtest.h>

#include <span>

#include "library/Text.h"
#include "library/Units.h"
#include "library/text/US1.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

using namespace Text;

/// A unit moved starts `first` and then `second`; the second runs as soon as the first waits.
Behaviour both(std::function<Task(Probe&)> first, std::function<Task(Probe&)> second) {
  // Mission 1 is created and put in progress before anything moves, so each case begins with one
  // open primary goal: some cases settle it, and a victory that leaves it open is a fault of its
  // own. Both callbacks are registered for the same event with an empty filter, so a single move
  // starts the two.
  return {[](Probe& p) {
            p.engine.createMission(MissionId{1}, Rank::primary, T_MISSION_VICTORY);
            p.engine.setMissionStatus(MissionId{1}, MissionStatus::IN_PROGRESS);
            // The order of these two registrations orders the runs within one moment: where both
            // act at 0s, the expected faults name `second` as the one that comes after `first`.
            p.engine.addOnUnitMovedTrigger({}, p.first);
            p.engine.addOnUnitMovedTrigger({}, p.second);
          },
          std::move(first), std::move(second)};
}

// Keeps the UI blocked from the first step until the wait is over, so a scene of 3s begun at 0s
// can be met by another run's steps until 3s.
Task scene(Probe& p, TextKey text, Seconds length) {
  p.engine.blockUI(true);
  p.engine.displaySubtitle(text);
  co_await p.engine.wait(length);
  // The release has to follow the wait. Before it, the scene would be over at once, and a step of
  // another run at 1s would meet nothing.
  p.engine.blockUI(false);
}

struct Case {
  const char* shape;
  Behaviour script;
  const char* fault;  ///< Empty for a sound game.
};

TEST(SceneWatch, FindsScenesThatMeetAndStoryInsideAnEnding) {
  const Case cases[]{
      {"two callbacks play a scene at once",
       both([](Probe& p) { return scene(p, T_SUBTITLE_PRAISE_1, 3s); },
            [](Probe& p) -> Task {
              // The wait puts the second scene at 1s, inside the 0s to 3s of the first. Its
              // opening blockUI is already the fault; its text and its end at 2s do not matter.
              co_await p.engine.wait(1s);
              co_await scene(p, T_SUBTITLE_PRAISE_2, 1s);
            }),
       "two scenes at once: at 1s blockUI of second inside the scene that blockUI of first began at 0s"},
      {"a camera move in the middle of another's cutscene",
       both(
           [](Probe& p) -> Task {
             // A cutscene opens a scene just as blockUI(true) does, and this one stays open until
             // 3s.
             p.engine.startCutscene();
             co_await p.engine.wait(3s);
             p.engine.stopCutscene();
           },
           [](Probe& p) -> Task {
             // The move counts as a step of a scene even with `Block::no`: at 0s it falls into the
             // cutscene of the first run.
             co_await p.engine.moveCameraEx({4, 4}, 1, 1s, Block::no);
           }),
       "two scenes at once: at 0s moveCameraEx of second inside the scene that startCutscene of first began at 0s"},
      {"one run plays a queue of scenes, and another spawns and reads meanwhile",
       both(
           [](Probe& p) -> Task {
             // Two scenes of one run, 0s to 2s and 2s to 4s, do not meet: the co_await lets the
             // first release the UI before the second blocks it.
             co_await scene(p, T_SUBTITLE_PRAISE_1, 2s);
             co_await scene(p, T_SUBTITLE_PRAISE_2, 2s);
           },
           [](Probe& p) -> Task {
             co_await p.engine.wait(1s);
             // At 1s the first scene is still playing. A spawn and a read of a status are expected
             // to pass in the middle of it, unlike the camera move of the row before.
             p.engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {6, 6}, SquadId{1});
             p.say(p.engine.getMissionStatus(MissionId{1}));
           }),
       ""},
      {"a scene handed on to a timed call and a player-turn request, then another scene",
       both(
           [](Probe& p) -> Task {
             p.engine.blockUI(true);
             p.engine.displaySubtitle(T_SUBTITLE_PRAISE_1);
             // This run ends with the UI still blocked. The scene is not left open, though: the
             // timed call carries it on in `second` at 2s.
             p.engine.sleep(2s, p.second);
             co_return;
           },
           [](Probe& p) -> Task {
             // The moved unit starts this too, before the timed call: it only waits then.
             if (p.engine.getValue("handedOn") < 0) {
               // A value not yet stored reads as less than zero, so the call that the move makes
               // at 0s ends here. The timed call at 2s finds 1 and goes past.
               p.engine.storeValue("handedOn", 1);
               co_return;
             }
             p.engine.displaySubtitle(T_SUBTITLE_PRAISE_2);
             p.engine.runForPlayer(PLAYER_ID, p.a);
             co_await p.engine.wait(1s);
             // Releases at 3s the block that the first run set at 0s. That one run closes the
             // scene of another is sound here because the scene was handed over by the timed call.
             p.engine.blockUI(false);
             // Starts at 3s, just after the release, so it is a new scene and does not meet the
             // old one.
             co_await scene(p, T_SUBTITLE_INTRO_END_1, 1s);
           }),
       ""},
      {"the story goes on inside a victory",
       both(
           [](Probe& p) -> Task {
             // No value is stored in this row, so the victory text alone decides the ending. The
             // wait leaves the game running until 3s, with time for others to act inside the
             // ending.
             p.engine.displaySubtitle(T_MISSION_VICTORY);
             co_await p.engine.wait(3s);
             p.engine.endGame();
           },
           [](Probe& p) -> Task {
             // Mission 1 is in progress already, so the goal does not change. The call itself,
             // made after the victory text, is what must be found.
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::IN_PROGRESS);
             co_return;
           }),
       "the story goes on inside the ending: at 0s setMissionStatus of second after T_MISSION_VICTORY of first at 0s "
       "in the ending of first"},
      {"a spawn after the stored decision of a defeat",
       both(
           [](Probe& p) -> Task {
             // The stored value begins the ending before any text: the spawn at 1s comes earlier
             // than T_MISSION_FAILED at 2s, so the fault can only refer back to this line.
             p.engine.storeValue("decidedEnding", 1);
             co_await p.engine.wait(2s);
             p.engine.displaySubtitle(T_MISSION_FAILED);
             p.engine.endGame();
           },
           [](Probe& p) -> Task {
             co_await p.engine.wait(1s);
             p.engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {6, 6}, SquadId{1});
           }),
       "the story goes on inside the ending: at 1s spawnUnit of second after storeValue decidedEnding of first at 0s"},
      {"a scene that the defeat cut short goes on after it",
       both([](Probe& p) { return scene(p, T_SUBTITLE_PRAISE_1, 3s); },
            [](Probe& p) -> Task {
              // Released first, as a defeat that ends the scene would.
              p.engine.blockUI(false);
              // The first run is still inside its scene and has its own release to come at 3s.
              // Nothing handed that scene to this run, so the release above is the step that the
              // fault names.
              p.engine.displaySubtitle(T_MISSION_FAILED);
              co_await p.engine.wait(5s);
              p.engine.endGame();
            }),
       "two scenes at once: at 0s blockUI of second"},
      {"the ending's own steps over a timed call, while others keep to saved values, flags and registrations",
       both(
           [](Probe& p) -> Task {
             p.engine.displaySubtitle(T_MISSION_VICTORY);
             p.engine.sleep(2s, p.a);
             co_await p.engine.wait(1s);
             // Settles the goal at 1s, inside the ending, but in the run that began the ending at
             // 0s, so it belongs to the ending and is no fault.
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
             co_await p.engine.wait(2s);
             p.engine.endGame();
           },
           [](Probe& p) -> Task {
             co_await p.engine.wait(1s);
             p.engine.storeValue("kills", 2);
             p.engine.setIsAttackable(UnitId{4}, false);
             p.engine.addOnTurnStartTrigger({}, p.turn);
             p.say("still here");
           }),
       ""},
      {"a goal met after a defeat is decided",
       both(
           [](Probe& p) -> Task {
             p.engine.storeValue("decidedEnding", 1);
             co_await p.engine.wait(2s);
             p.engine.displaySubtitle(T_MISSION_FAILED);
             p.engine.endGame();
           },
           [](Probe& p) -> Task {
             co_await p.engine.wait(1s);
             // The same call at the same moment is a fault here and sound in the next row. Here
             // the stored `decidedEnding` is 1 and a defeat follows, there it is 0 and a victory
             // follows.
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
           }),
       "the story goes on inside the ending: at 1s setMissionStatus of second"},
      {"a loss marked as the defeat plays, and a goal met and counted as the victory plays",
       both(
           [](Probe& p) -> Task {
             p.engine.storeValue("decidedEnding", 0);
             co_await p.engine.wait(2s);
             p.engine.displaySubtitle(T_MISSION_VICTORY);
             p.engine.endGame();
           },
           [](Probe& p) -> Task {
             co_await p.engine.wait(1s);
             p.engine.setMissionProgress(MissionId{1}, 3);
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
           }),
       ""},
      {"the ending comes instead of the rest of a scene",
       both(
           [](Probe& p) -> Task {
             p.engine.blockUI(true);
             p.engine.displaySubtitle(T_SUBTITLE_PRAISE_1);
             co_await p.engine.wait(3s);  // and goes no further, as the library stops it
           },
           [](Probe& p) -> Task {
             p.engine.storeValue("decidedEnding", 1);
             // Falls into the scene that the first run opened at 0s, yet is sound: the ending was
             // decided one step earlier, and the first run has no step left after its wait. In the
             // row of the scene cut short, the first run still had its release to come.
             p.engine.blockUI(true);
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::FAILED);
             p.engine.displaySubtitle(T_MISSION_FAILED);
             co_await p.engine.wait(4s);
             p.engine.endGame();
           }),
       ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.shape);
    // Moving unit 1 is the event that both callbacks wait for. What `expect sound` finds ends up
    // in `error`, which the checks below read.
    const InlinePlay played{probe(each.script), skirmish + "start; move 1 to 1,2; expect sound"};
    // The view compares characters, where two `const char*` would compare addresses. The empty
    // fault needs a branch of its own, as a search for "" succeeds in every string and would let
    // any error pass.
    if (std::string_view{each.fault}.empty()) {
      EXPECT_EQ(played.error, "");
    } else {
      // A part of the message is enough, so a row may give only its beginning, such as "two scenes
      // at once: at 0s blockUI of second".
      EXPECT_NE(played.error.find(each.fault), std::string::npos) << played.error;
    }
  }
}

struct RepeatCase {
  const char* shape;
  Behaviour script;
  const char* allowed;  ///< A `may repeat` line, or empty.
  const char* fault;    ///< Empty for a sound game.
};

/// Plays each case after its scenario lines, and looks for its fault.
void expectEach(std::span<const RepeatCase> cases) {
  for (const RepeatCase& each : cases) {
    SCOPED_TRACE(each.shape);
    // The declaration gets a line of its own ahead of `start`, so it is read before the move. An
    // empty one adds only the line break.
    const std::string text = skirmish + each.allowed + "\nstart; move 1 to 1,2; expect sound";
    const InlinePlay played{probe(each.script), text};
    if (std::string_view{each.fault}.empty()) {
      EXPECT_EQ(played.error, "");
    } else {
      EXPECT_NE(played.error.find(each.fault), std::string::npos) << played.error;
    }
  }
}

// Does not block the UI, so two runs can show texts at the same moment without two scenes meeting.
// That leaves the repeat as the only thing to find.
Task show(Probe& p, TextKey text) {
  p.engine.displaySubtitle(text);
  co_await p.engine.wait(1s);
}

Task spawnGroup(Probe& p) {
  // Equal spawns within one run make a group and are no repeat. When two runs do this, four tanks
  // are spawned at 6,6 in round 0, and the second run's are the fault.
  p.engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {6, 6}, SquadId{3});
  p.engine.spawnUnit(AI_ID, Units::JP_TANK_LIGHT, {6, 6}, SquadId{3});  // one group of two
  co_return;
}

TEST(SceneWatch, FindsWhatHappensOnceDoneTwice) {
  // The rows that declare tiles probe how the tile is compared: 6,6 is excused when it stands in a
  // list after 5,6, but neither 6,5, which swaps column and row, nor 16,6, which merely contains
  // the characters "6,6", excuses it.
  const RepeatCase cases[]{
      {"a map's own text shown by two runs",
       both([](Probe& p) { return show(p, T_CAMP_US1_1_PRIMARY1_FLAVOR1); },
            [](Probe& p) { return show(p, T_CAMP_US1_1_PRIMARY1_FLAVOR1); }),
       "", "happened twice: T_CAMP_US1_1_PRIMARY1_FLAVOR1 shown at 0s by second after at 0s by first"},
      {"the same, declared",
       both([](Probe& p) { return show(p, T_CAMP_US1_1_PRIMARY1_FLAVOR1); },
            [](Probe& p) { return show(p, T_CAMP_US1_1_PRIMARY1_FLAVOR1); }),
       "may repeat T_CAMP_US1_1_PRIMARY1_FLAVOR1", ""},
      {"shared praise, and a counter's text with its number",
       both(
           [](Probe& p) -> Task {
             co_await show(p, T_SUBTITLE_PRAISE_1);
             // The parameter is set ahead of the text that uses it. The runs fill x with 1 and
             // with 2, so the same counter key is shown with two numbers, which is no repeat.
             p.engine.preparePopupText();
             p.engine.addPopupTextParameter("x", 1);
             co_await show(p, T_CAMP_US1_2_SECONDARY1_COUNTER);
           },
           [](Probe& p) -> Task {
             co_await show(p, T_SUBTITLE_PRAISE_1);
             p.engine.preparePopupText();
             p.engine.addPopupTextParameter("x", 2);
             co_await show(p, T_CAMP_US1_2_SECONDARY1_COUNTER);
           }),
       "", ""},
      {"one group spawned by one run, and again by another in the same round", both(spawnGroup, spawnGroup), "",
       "happened twice: JP_TANK_LIGHT spawned JP_TANK_LIGHT of player 1 at 6 6 into squad 3 in round 0"},
      {"the same, declared for its tile among others", both(spawnGroup, spawnGroup),
       "may repeat JP_TANK_LIGHT at 5,6 6,6 T_CAMP_US1_1_PRIMARY1_FLAVOR1", ""},
      {"the same, declared for other tiles only", both(spawnGroup, spawnGroup), "may repeat JP_TANK_LIGHT at 6,5 16,6",
       "happened twice: JP_TANK_LIGHT spawned JP_TANK_LIGHT of player 1 at 6 6 into squad 3 in round 0"},
      {"a goal met twice",
       both(
           [](Probe& p) -> Task {
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
             co_return;
           },
           [](Probe& p) -> Task {
             // The first run has already accomplished mission 1 at 0s, so this setting is the one
             // reported as "again".
             p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
             co_return;
           }),
       "", "happened twice: 1 set ACCOMPLISHED again at 0s by second"},
  };
  expectEach(cases);
}

Task startAndWin(Probe& p) {
  // Neither this run nor the setup settles mission 1, so it is still in progress when the victory
  // text appears. Only `may win open 1` excuses that.
  p.engine.displaySubtitle(T_MISSION_VICTORY);
  p.engine.endGame();
  co_return;
}

Task count(Probe& p, MissionStatus status) {
  p.engine.createMission(MissionId{2}, Rank::secondary, T_CAMP_US1_2_SECONDARY1);
  // Set before the counter is shown, since the status at that moment decides: NOT_STARTED makes
  // the counter come too early, IN_PROGRESS makes it sound.
  p.engine.setMissionStatus(MissionId{2}, status);
  p.engine.preparePopupText();
  p.engine.addPopupTextParameter("x", 1);
  // The key is the text key of mission 2 with _COUNTER added, and the expected fault names mission
  // 2 for it.
  co_await show(p, T_CAMP_US1_2_SECONDARY1_COUNTER);
}

// Fixes the status, because `both` takes functions of a Probe alone.
Task countUnstarted(Probe& p) { return count(p, MissionStatus::NOT_STARTED); }

Task meetUnstarted(Probe& p) {
  p.engine.createMission(MissionId{3}, Rank::secondary, T_CAMP_US1_2_SECONDARY1);
  // The mission goes from created to accomplished with no IN_PROGRESS between, which is the fault.
  // Its id differs from that of `count`, so a row can run both and needs 2 and 3 declared.
  p.engine.setMissionStatus(MissionId{3}, MissionStatus::ACCOMPLISHED);
  co_return;
}

Task startThenMeet(Probe& p) {
  co_await count(p, MissionStatus::IN_PROGRESS);
  // Mission 1 was put in progress by the setup and mission 2 by `count`, so nothing here happens
  // before its start.
  p.engine.setMissionStatus(MissionId{1}, MissionStatus::ACCOMPLISHED);
}

// Fills the place of a run that a case does not need. The co_return makes this a coroutine;
// without it no Task would be returned.
Task idle(Probe&) { co_return; }

TEST(SceneWatch, FindsGoalsSettledOutOfTheirTurn) {
  const RepeatCase cases[]{
      {"a victory while a primary goal is in progress", both(idle, startAndWin), "",
       "a victory while primary mission 1 is in progress"},
      {"the same, declared", both(idle, startAndWin), "may win open 1", ""},
      {"a goal's counter shown before it starts", both(idle, countUnstarted), "",
       "mission 2 not started yet: its counter T_CAMP_US1_2_SECONDARY1_COUNTER shown at 0s by second"},
      {"a goal accomplished before it starts", both(meetUnstarted, idle), "",
       "mission 3 not started yet: accomplished at 0s by first"},
      {"the two, declared", both(meetUnstarted, countUnstarted), "may meet unstarted 2 3", ""},
      {"both once started", both(startThenMeet, idle), "", ""},
  };
  expectEach(cases);
}

}  // namespace
}  // namespace campaign
