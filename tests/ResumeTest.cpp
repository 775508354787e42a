// A game played with a resume before each idle step must show what the same game shows without one.
#include <gtest/gtest.h>

#include "library/Text.h"
#include "playmap/Differential.h"
#include "playmap/ProjectFiles.h"
#include "playmap/RandomPlay.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

using enum Units;

/// The problem of the play, run plainly and resumed, or empty.
std::string differenceIn(const ScriptLoader& loader, const std::string& steps) {
  const Scenario scenario = inlineScenario(skirmish + steps);
  try {
    // The run reports a difference by throwing, so the text returned is that of the first problem
    // met; steps after it are not compared.
    Differential{scenario, loader, projectTexts()}.run(scenario.plays.front());
  } catch (const ScenarioError& failure) {
    return failure.problem;
  }
  return "";
}

// Three settings that a resumed game does not have unless the script makes them again. The cases
// below use this both at the start and in the resume callback.
void switchOff(Probe& p) {
  p.engine.disableComponent(UnitId{1}, ComponentType::CAMOUFLAGE);
  p.engine.blockInteractionButton(InteractionButton::FORTIFY);
  p.engine.setIsAttackable(UnitId{4}, false);
}

TEST(Resume, FindsWhatASaveLosesOrAdds) {
  // Each case is a script and the text its report must contain. The first function runs at the
  // start; the second is `first`, which most cases register for the resume. An empty text means
  // that both games must agree.
  const std::pair<Behaviour, const char*> cases[]{
      {{switchOff},
       "a resumed game differs before 'move 1 to 1,2': plainly 'unit 1 US_TANK_LIGHT player 0 at 1,1 "
       "health 1000 points 10 squad -1 in -1 attackable capturable cannot CAMOUFLAGE 0', resumed"},
      {{[](Probe& p) {
          p.engine.disableComponent(UnitId{1}, ComponentType::CAMOUFLAGE);
          p.engine.setIsAttackable(UnitId{4}, false);
          p.engine.addOnGameResumeTrigger(p.first);
          // The resume callback below restores the two unit settings but not this block. With the
          // units equal again, the button is the difference that gets reported.
          p.engine.blockInteractionButton(InteractionButton::FORTIFY);
        },
        [](Probe& p) -> Task {
          p.engine.disableComponent(UnitId{1}, ComponentType::CAMOUFLAGE);
          p.engine.setIsAttackable(UnitId{4}, false);
          co_return;
        }},
       "plainly 'button FORTIFY enabled blocked plain', resumed 'button FORTIFY enabled unblocked plain'"},
      {{[](Probe& p) {
          switchOff(p);
          p.engine.addOnGameResumeTrigger(p.first);
        },
        [](Probe& p) -> Task {
          // Everything the start switched off is switched off again, so this is the one case
          // without a difference.
          switchOff(p);
          co_return;
        }},
       ""},
      {{[](Probe& p) { p.engine.addOnGameResumeTrigger(p.first); },
        [](Probe& p) -> Task {
          // The reverse of a loss: the resume itself adds a subtitle that the plain game never
          // shows.
          p.engine.displaySubtitle(Text::T_SUBTITLE_PRAISE_1);
          co_return;
        }},
       "plainly 'no further subtitle', resumed 'subtitle T_SUBTITLE_PRAISE_1'"},
      {{[](Probe& p) { p.engine.addOnGameResumeTrigger(p.first); },
        [](Probe& p) -> Task { co_await p.engine.wait(2s); }},
       "plainly 'time 0 turn 0', resumed 'time 2 turn 0'"},
      {{[](Probe& p) { p.engine.addOnGameResumeTrigger(p.first); },
        [](Probe& p) -> Task {
          // The request stays pending for the AI player, so it shows up as state that the plain
          // game lacks.
          p.engine.runForPlayer(AI_ID, p.a);
          co_return;
        }},
       "plainly 'time 0 turn 0', resumed 'pending request a for player 1 from turn 0'"},
      // Only a save with the timed call pending loses the block.
      {{[](Probe& p) {
          p.engine.blockInteractionButton(InteractionButton::FORTIFY);
          // `first` serves as the timed call here, not as a resume callback. Once it has run, the
          // button is unblocked in both games, so a resume after the 5 s would find nothing.
          p.engine.sleep(5s, p.first);
        },
        [](Probe& p) -> Task {
          p.engine.unblockInteractionButton(InteractionButton::FORTIFY);
          co_return;
        }},
       "a resumed game differs before 'move 1 to 1,2': plainly 'button FORTIFY enabled blocked plain', resumed "
       "'button FORTIFY enabled unblocked plain'"},
  };
  for (const auto& [script, problem] : cases) {
    SCOPED_TRACE(problem);
    const std::string found = differenceIn(probe(script), "start; move 1 to 1,2; end turn");
    // An empty text is found in every string, so the search below would pass whatever was
    // reported; this case needs the comparison for equality.
    if (std::string_view{problem}.empty()) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_NE(found.find(problem), std::string::npos) << found;
    }
  }
}

TEST(Resume, KeepsWhatASavedGameKeeps) {
  // Nothing here is registered for the resume, unlike in the cases above: missions, orders, gold,
  // reinforcements, triggers and pending calls must come back from the save alone.
  const Behaviour keeper{[](Probe& p) {
                           p.engine.createMission(MissionId{1}, Rank::primary, Text::T_MISSION_VICTORY);
                           p.engine.setMissionProgress(MissionId{1}, 2);
                           p.engine.setMaxMissionProgress(MissionId{1}, 5);
                           const OrderId order = p.engine.addOrder(SquadId{1}, UnitId{1}, 2, AiOrder::ATTACK);
                           p.engine.enableOrderFlag(order, AiOrderFlag::FLAG_IS_IMPORTANT);
                           p.engine.gainGold(PLAYER_ID, 300);
                           p.engine.setReinforcementPoints(UnitId{4}, {9, 0}, {9, 8});
                           p.engine.removeReinforcementsFromBase(UnitId{4}, JP_TANK_LIGHT);
                           p.engine.fortifyUnit(UnitId{5});
                           p.engine.storeValue("kept", 7);
                           p.engine.addOnUnitMovedTrigger({}, p.a);
                           p.engine.sleep(30s, p.b);
                           p.engine.runForPlayer(AI_ID, p.first);
                         },
                         [](Probe& p) -> Task {
                           p.engine.spawnUnit(AI_ID, JP_TANK_LIGHT, {6, 6}, SquadId{1});
                           // Saying the number makes the draw comparable. With the seed fixed by
                           // the play, a resume that disturbed the random sequence would show
                           // here.
                           p.say(p.engine.random(1, 6));
                           co_return;
                         }};
  EXPECT_EQ(differenceIn(probe(keeper), "seed 3; start; move 1 to 1,2; end turn; end turn; skip to round 20"), "");
}

/// A script with one saved variable, which it reads back on resume if told to.
template <bool readsBack>
struct Counting : MapScript {
  explicit Counting(ScriptManager& engine) : MapScript{engine} { declareName(NameKind::savedVariable, "count"); }
  void onGameStart() override {
    engine.storeValue("count", 2);
    // Without this registration `load` never runs, and `count` is stored but not read after a
    // resume.
    if (readsBack) engine.addOnGameResumeTrigger(load);
  }
  // The value is thrown away on purpose: the read alone decides whether the variable is reported.
  SCRIPT_CALLBACK(void, load) { static_cast<void>(engine.getValue("count")); }
};

TEST(Resume, FindsASavedVariableThatIsNeverReadBack) {
  // The two instances differ only in registering `load`, so the report can come from nothing but
  // the missing read.
  EXPECT_NE(
      differenceIn(loadScript<Counting<false>>, "start; end turn").find("never reads back the saved variable count"),
      std::string::npos);
  EXPECT_EQ(differenceIn(loadScript<Counting<true>>, "start; end turn"), "");
}

/// A version of the probe's script that has only `b`.
struct Older : MapScript {
  using MapScript::MapScript;
  void onGameStart() override {}
  // Keeps the name `b`, by which the call pending in the saved game finds it; there is no `a` to
  // find.
  SCRIPT_CALLBACK(void, b) { engine.print("b"); }
};

TEST(Resume, ACallbackThatTheSavedGameNamesAndTheScriptLacksIsReportedAndSkipped) {
  int loads = 0;
  const ScriptLoader newer = probe({[](Probe& p) {
    // Both calls are still pending when the play resumes after 1 s. `a` is due first, so `b` being
    // printed shows that a skipped callback does not hold up the next.
    p.engine.sleep(5s, p.a);
    p.engine.sleep(6s, p.b);
  }});
  const ScriptLoader loader = [&](ScriptManager& engine) {
    // The first load starts the game with the newer script; every later one, as on the resume,
    // gets `Older`.
    return ++loads == 1 ? newer(engine) : std::make_unique<Older>(engine);
  };
  const InlinePlay played = play(loader, skirmish + "start; after 1s resume; end turn");
  EXPECT_EQ(played.printed(), Lines{"b"});
  EXPECT_EQ(played.game().journal.missingCallbacks, Lines{"a"});
}

TEST(Resume, RandomPlayFindsALossAndGivesAPlayThatRepeatsIt) {
  // Each destroyed tank leaves the other unattackable, which a resume forgets.
  const ScriptLoader loader = probe({[](Probe& p) {
                                       // The loss needs a kill: until a light tank falls, the
                                       // script has set nothing that a resume could forget.
                                       p.engine.addOnUnitDestroyedTrigger({AI_ID, JP_TANK_LIGHT}, p.first);
                                     },
                                     [](Probe& p) -> Task {
                                       p.engine.setIsAttackable(UnitId{6}, false);
                                       co_return;
                                     }});
  const Scenario scenario = inlineScenario(skirmish + "start");
  std::optional<std::string> report;
  for (int seed = 1; seed <= 30 && !report; ++seed) {
    // The same seed is first played without resumes and must be clean, which ties a report from
    // the next line to the resume and not to the script.
    EXPECT_EQ(playAtRandom(scenario, loader, projectTexts(), seed), std::nullopt);
    report = playAtRandom(scenario, loader, projectTexts(), seed, {.resume = true});
  }
  ASSERT_TRUE(report);
  EXPECT_NE(report->find("with --resume: a resumed game differs before"), std::string::npos) << *report;
  // The steps cut from the report are played again through `differenceIn`, and must lead to a
  // difference without the random player.
  EXPECT_NE(differenceIn(loader, report->substr(report->find("\n  "))), "") << *report;
}

}  // namespace
}  // namespace campaign
