// Games saved as files, some of them by earlier builds and kept in tests/saves, go on as the same play goes without the
// save; and a file that is no save of ours is refused with a reason, never half read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "headless/Players.h"
#include "headless/SaveFile.h"
#include "headless/TextFile.h"
#include "library/Format.h"
#include "maps/MapList.h"
#include "playmap/Differential.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"
#include "tests/support/Probe.h"

namespace campaign {
namespace {

/// tests/saves/MAP-PLAY-STEP.save: saved before that step of the map's play, both counted from 1. The play's name,
/// which the save notes, is what finds it.
struct Fixture {
  std::filesystem::path file;
  std::string map;
  std::size_t play = 0;
  std::size_t step = 0;
};

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file.filename().string(); }

std::vector<Fixture> fixtures() {
  const auto folder = scenarioFileOf("").parent_path().parent_path() / "tests" / "saves";
  const std::regex named{R"((Map_\w+)-(\d+)-(\d+)\.save)"};
  std::vector<Fixture> found;
  for (const auto& entry : std::filesystem::directory_iterator{folder}) {
    std::smatch parts;
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, parts, named)) continue;
    found.push_back({entry.path(), parts[1], std::stoul(parts[2]), std::stoul(parts[3])});
  }
  std::ranges::sort(found, {}, &Fixture::file);
  return found;
}

/// What the player sees, and what the game holds of the story: all of `describeGame` but the saved values, the
/// registrations and what is pending, which a newer version of the map may keep otherwise.
/// The units that the map's data places today and the saved game never had are left out too.
std::vector<std::string> shown(const Playthrough& playing, std::size_t subtitlesFrom,
                               const std::vector<InteractionButton>& buttons, const Board& saved) {
  std::vector<std::string> lines = describeGame(playing.game, subtitlesFrom, buttons);
  std::erase_if(lines, [&](const std::string& line) {
    if (line.starts_with("unit ")) {
      const int id = std::stoi(line.substr(5));
      return id < saved.nextNewId() && !saved.everyUnit().contains(UnitId{id});
    }
    return line.starts_with("value ") || line.starts_with("registration ") || line.starts_with("pending ");
  });
  return lines;
}

/// The first line in which the resumed game differs, or "".
std::string firstDifference(const Playthrough& resumed, const Playthrough& plain, std::size_t plainSubtitles,
                            const Board& saved) {
  std::set<InteractionButton> named;
  for (const Playthrough* playing : {&resumed, &plain}) {
    for (const auto& [button, state] : playing->game.controls.buttons) named.insert(button);
  }
  const std::vector<InteractionButton> buttons{named.begin(), named.end()};
  const auto after = shown(resumed, 0, buttons, saved);
  const auto before = shown(plain, plainSubtitles, buttons, saved);
  const auto [first, second] = std::ranges::mismatch(before, after);
  if (first == before.end() && second == after.end()) return "";
  return "plainly '" + (first == before.end() ? "nothing more" : *first) + "', resumed '" +
         (second == after.end() ? "nothing more" : *second) + "'";
}

/// The units aboard a holder, or in a bunker or nest, that live.
long aboard(const SavedGame& saved) {
  return std::ranges::count_if(saved.world.board.everyUnit(),
                               [](const auto& entry) { return entry.second.alive && entry.second.holder != NO_UNIT; });
}

class SaveFiles : public testing::TestWithParam<Fixture> {};

// Step by step from the save on, the resumed game shows what the plain play shows, and holds to its expectations.
TEST_P(SaveFiles, PlayOnAsTheGameDoesWithoutTheSave) {
  const Fixture& fixture = GetParam();
  const MapEntry* map = findMap(fixture.map);
  ASSERT_NE(map, nullptr);
  const Scenario scenario = readScenario(scenarioFileOf(fixture.map));
  const std::string text = readTextFile(fixture.file);
  // The play by the name that the save notes, where the plays have moved since.
  std::smatch noted;
  ASSERT_TRUE(std::regex_search(text, noted, std::regex{"\n# before step \\d+ of play '(.*)'\n"}));
  const auto named = std::ranges::find(scenario.plays, noted[1].str(), &Play::name);
  ASSERT_NE(named, scenario.plays.end()) << "no play is named " << noted[1];
  const Play& play = *named;
  ASSERT_LE(fixture.step, play.steps.size());
  const SavedGame saved = readSaveFile(text);
  EXPECT_EQ(saved.map, fixture.map);
  // Its plays put nothing aboard at a moment that may be saved.
  if (fixture.map != "Map_JP3_3") {
    EXPECT_GT(aboard(saved), 0) << "the save shows nothing of holders";
  }

  Playthrough plain{scenario, map->load, projectTexts()};
  Playthrough resumed{scenario, map->load, projectTexts()};
  resumed.names = namesNotedIn(text);
  const bool expectsCalls = std::ranges::count(play.steps, StepRole::callExpectation, &Step::role) > 0;
  plain.game.journal.keepsCalls = resumed.game.journal.keepsCalls = expectsCalls;
  std::size_t index = fixture.step - 1;
  try {
    for (std::size_t before = 0; before < index; ++before) plain.perform(play.steps[before]);
    plain.letRun();
    const std::size_t subtitles = plain.game.journal.subtitles.size();
    resumed.resumeFrom(saved);
    ASSERT_EQ(firstDifference(resumed, plain, subtitles, saved.world.board), "") << "as resumed";
    for (; index < play.steps.size(); ++index) {
      resumed.perform(play.steps[index]);
      plain.perform(play.steps[index]);
      ASSERT_EQ(firstDifference(resumed, plain, subtitles, saved.world.board), "")
          << "after '" << play.steps[index].text << "'";
    }
    resumed.finish();
    plain.finish();
    ASSERT_EQ(firstDifference(resumed, plain, subtitles, saved.world.board), "") << "at the end";
  } catch (const ScenarioError& failure) {
    FAIL() << failure.what();
  }
}

INSTANTIATE_TEST_SUITE_P(, SaveFiles, testing::ValuesIn(fixtures()), [](const auto& fixture) {
  const std::string name = fixture.param.file.stem().string();
  return std::regex_replace(name, std::regex{"-"}, "_");
});

/// Saves as a player's copy may hold them: cut short, with lines dropped or repeated, numbers huge or not finite,
/// counts that do not match, and cargo that holds its holder.
class Mutations {
 public:
  explicit Mutations(std::string_view text) {
    for (const std::string_view line : splitLines(text)) lines.emplace_back(line);
  }

  std::string next(std::mt19937& random) {
    std::vector<std::string> changed = lines;
    const auto pick = [&](std::size_t count) {
      return std::uniform_int_distribution<std::size_t>{0, count - 1}(random);
    };
    const std::size_t at = 1 + pick(changed.size() - 1);
    switch (pick(7)) {
      case 0: {  // cut short, in the middle of a line
        changed.resize(at + 1);
        changed.back().resize(pick(changed.back().size() + 1));
        break;
      }
      case 1: changed.erase(changed.begin() + static_cast<long>(at)); break;
      case 2: changed.insert(changed.begin() + static_cast<long>(at), changed[at]); break;
      case 3: {  // a number of the line replaced
        static constexpr std::array<std::string_view, 10> odd{"nan", "inf",      "-inf",      "1e300", "-1",
                                                              "-2",  "16777216", "999999999", "5e8",   "0.5"};
        std::vector<std::size_t> numbers;
        const std::string& line = changed[at];
        for (std::size_t each = 1; each < line.size(); ++each) {
          if (line[each - 1] == ' ' && (std::isdigit(line[each]) || line[each] == '-')) numbers.push_back(each);
        }
        if (numbers.empty()) break;
        const std::size_t from = numbers[pick(numbers.size())];
        const std::size_t to = std::min(line.find_first_of(" ,", from), line.size());
        changed[at] = line.substr(0, from) + std::string{odd[pick(odd.size())]} + line.substr(to);
        break;
      }
      case 4: {  // a holder with more cargo than it has slots, or cargo in a unit that holds none
        const std::size_t unit = unitLine(changed, pick);
        if (unit) changed[unit] += changed[unit].find(" cargo ") == std::string::npos ? " cargo 1" : " 1 2 3 4 5 6 7 8";
        break;
      }
      case 5: {  // a holder aboard a holder that the file lacks
        const std::size_t unit = unitLine(changed, pick);
        std::string& text = changed[unit];
        const std::size_t in = text.find(" in ");
        if (!unit || text.find(" cargo ") == std::string::npos) break;
        text = text.substr(0, in) + " in 16777215" + text.substr(std::min(text.find(' ', in + 4), text.size()));
        break;
      }
      default: {  // two units aboard each other
        const std::size_t first = unitLine(changed, pick), second = unitLine(changed, pick);
        if (!first || first == second) break;
        const auto id = [&](std::size_t line) { return changed[line].substr(5, changed[line].find(' ', 5) - 5); };
        const auto aboard = [&](std::size_t line, const std::string& holder, const std::string& cargo) {
          std::string& text = changed[line];
          const std::size_t in = text.find(" in ");
          const std::size_t rest = std::min(text.find(' ', in + 4), text.size());
          text = text.substr(0, in) + " in " + holder + " cargo " + cargo + text.substr(rest);
        };
        const std::string a = id(first), b = id(second);
        aboard(first, b, b);
        aboard(second, a, a);
        break;
      }
    }
    std::string text;
    for (const std::string& line : changed) text += line + '\n';
    return text;
  }

 private:
  template <class Pick>
  std::size_t unitLine(const std::vector<std::string>& changed, Pick& pick) {
    std::vector<std::size_t> units;
    for (std::size_t each = 0; each < changed.size(); ++each) {
      if (changed[each].starts_with("unit ")) units.push_back(each);
    }
    return units.empty() ? 0 : units[pick(units.size())];
  }

  std::vector<std::string> lines;
};

// Whatever a copy of a save holds, the game refuses it by its line or goes on: no other failure, no hang.
TEST_P(SaveFiles, AMutatedSaveIsRefusedByItsLineOrPlaysOn) {
  const Fixture& fixture = GetParam();
  const MapEntry* map = findMap(fixture.map);
  ASSERT_NE(map, nullptr);
  const Scenario scenario = readScenario(scenarioFileOf(fixture.map));
  Mutations mutations{readTextFile(fixture.file)};
  std::mt19937 random{static_cast<unsigned>(fixture.play * 1000 + fixture.step)};
  for (int round = 0; round < 60; ++round) {
    const std::string text = mutations.next(random);
    SavedGame saved;
    try {
      saved = readSaveFile(text);
    } catch (const SaveFileError& refusal) {
      EXPECT_TRUE(std::string_view{refusal.what()}.starts_with("line ")) << refusal.what() << "\n" << text;
      continue;
    } catch (const std::exception& failure) {
      ADD_FAILURE() << "not a SaveFileError: " << failure.what() << "\n" << text;
      continue;
    }
    try {
      Playthrough resumed{scenario, map->load, projectTexts()};
      resumed.resumeFrom(saved);
      for (int turn = 0; turn < 3 && !resumed.game.dispatcher.over(); ++turn) {
        Players{resumed.game}.endTurn();
        resumed.letRun();
      }
    } catch (const std::exception& failure) {
      ADD_FAILURE() << "read, but failed: " << failure.what() << "\n" << text;
    }
  }
}

/// What the script has printed from that line of the journal on.
Lines printedFrom(const Playthrough& playing, std::size_t line) {
  Lines printed;
  for (std::size_t index = line; index < playing.game.journal.lines.size(); ++index) {
    const JournalLine& each = playing.game.journal.lines[index];
    if (each.kind == JournalLine::Kind::call && each.text.starts_with("print ")) printed.push_back(each.text.substr(6));
  }
  return printed;
}

/// A game of the skirmish that is saved after its first step, once `toTheSave` has run it on to that moment, and
/// goes on from the save's text beside the plain game through the play's other steps and its end.
struct SavedBeside {
  SavedBeside(const ScriptLoader& loader, const std::function<void(Playthrough&)>& toTheSave)
      : plain{scenario, loader, projectTexts(), {.trace = true}},
        resumed{scenario, loader, projectTexts(), {.trace = true}} {
    const Play& play = scenario.plays.front();
    plain.perform(play.steps[0]);
    toTheSave(plain);
    text = writeSaveFile(plain.game.save());
    savedAt = plain.game.journal.lines.size();
    resumed.resumeFrom(readSaveFile(text));
    for (std::size_t index = 1; index < play.steps.size(); ++index) {
      plain.perform(play.steps[index]);
      resumed.perform(play.steps[index]);
    }
    plain.finish();
    resumed.finish();
  }

  const Scenario scenario = inlineScenario(skirmish + "start; end turn; end turn");
  Playthrough plain, resumed;
  std::string text;
  std::size_t savedAt = 0;
};

// A game built from nothing but its file goes on with what was pending: a timed call, a request, and actions that the
// script sent off without waiting, which end and raise their events after the resume.
TEST(SaveFile, AGameMadeFromItsFileGoesOnWithWhatWasPending) {
  const ScriptLoader loader =
      probe({[](Probe& p) {
               p.engine.addOnUnitMovedTrigger({}, p.unit);
               p.engine.addOnUnitUnloadedTrigger({}, p.carried);
               p.engine.addOnUnitCapturedTrigger({}, p.captured);
               p.engine.sleep(3s, p.a);
               p.engine.runForPlayer(AI_ID, p.b);
               p.engine.sleep(0s, p.first);
             },
             [](Probe& p) -> Task {
               co_await p.engine.moveUnitEx(UnitId{1}, {1, 4}, Block::no);
               co_await p.engine.unloadUnitFromTransporterEx(UnitId{2}, UnitId{3}, {3, 1}, Block::no);
               co_await p.engine.captureUnitEx(UnitId{9}, UnitId{7}, Block::no);
             }});
  const SavedBeside game{loader, [](Playthrough& plain) {
                           plain.game.dispatcher.runUntil(0.5s);
                           ASSERT_TRUE(plain.game.dispatcher.runUntilSavable());
                         }};
  EXPECT_NE(game.text.find("\naction unload "), std::string::npos) << game.text;
  EXPECT_EQ(printedFrom(game.resumed, 0), (Lines{"unit 1 health 1000", "carried 3 by 2", "captured for 1", "a", "b"}));
  EXPECT_EQ(printedFrom(game.resumed, 0), printedFrom(game.plain, game.savedAt));
  EXPECT_EQ(firstDifference(game.resumed, game.plain, 0, game.resumed.game.world.board), "");
}

/// Ends the player's first turn itself, with a timed call due at that moment, so that the game may be saved while the
/// turn ends; each turn end of the player asks for a callback in the player's turn.
struct TurnEnder : MapScript {
  using MapScript::MapScript;
  void onGameStart() override {
    engine.addOnTurnStartTrigger({}, turnStarts);
    engine.addOnTurnEndTrigger({.player = PLAYER_ID}, turnEnds);
    engine.sleep(1s, endsTheTurn);
  }
  SCRIPT_CALLBACK(void, endsTheTurn) {
    engine.endTurn();
    engine.sleep(0s, later);
  }
  SCRIPT_CALLBACK(void, later) { engine.print("later"); }
  SCRIPT_CALLBACK(void, turnStarts, Turn turn) { engine.print("turn start " + std::to_string(turn.turn)); }
  SCRIPT_CALLBACK(void, turnEnds, Turn turn) {
    engine.print("turn end " + std::to_string(turn.turn));
    engine.runForPlayer(PLAYER_ID, asked);
  }
  SCRIPT_CALLBACK(void, asked) { engine.print("asked in turn " + std::to_string(engine.getCurrentTurn())); }
};

// A game saved as its turn ends goes on as the plain one: it ends the turn with the turn-end triggers, and a request
// from them waits for the player's next turn if the script ended the turn, else starts in that turn (rules 3 and 15).
TEST(SaveFile, AGameSavedAsTheScriptEndsTheTurnEndsItAsThePlainOne) {
  // The turn is ending, and `later` is due.
  const SavedBeside game{loadScript<TurnEnder>, [](Playthrough& plain) { plain.game.dispatcher.runUntilTimer(1); }};
  EXPECT_NE(game.text.find(" ending asked by-script yes "), std::string::npos) << game.text;
  EXPECT_EQ(printedFrom(game.resumed, 0), (Lines{"later", "turn end 0", "turn start 1", "asked in turn 2",
                                                 "turn start 2", "turn end 2", "asked in turn 2", "turn start 3"}));
  EXPECT_EQ(printedFrom(game.resumed, 0), printedFrom(game.plain, game.savedAt));
}

// Every resume of a play goes through the file, so the plays with a resume test the format as a whole. This holds
// what they cannot see: a file read and written again is the same file.
TEST(SaveFile, ReadsBackWhatItWrites) {
  for (const Fixture& fixture : fixtures()) {
    const std::string text = readTextFile(fixture.file);
    std::string withoutNotes;
    for (const std::string_view line : splitLines(text)) {
      if (!line.starts_with('#')) withoutNotes += std::string{line} + '\n';
    }
    EXPECT_EQ(writeSaveFile(readSaveFile(text)), withoutNotes) << fixture.file;
  }
  // Texts and numbers as they are, whatever they hold.
  SavedGame odd = readSaveFile(readTextFile(fixtures().front().file));
  const std::string key = "a \"quoted\" key\\ with a\nbreak";
  odd.world.values[key] = 0.1 + 0.2;
  odd.world.values["tiny"] = -5e-324;
  odd.world.missions[MissionId{77}].title = "\\";
  const SavedGame back = readSaveFile(writeSaveFile(odd));
  EXPECT_EQ(back.world.values, odd.world.values);
  EXPECT_EQ(back.world.missions.at(MissionId{77}).title, "\\");
}

TEST(SaveFile, RefusesWhatIsNoSaveOfThisVersion) {
  const std::string good = writeSaveFile(readSaveFile(readTextFile(fixtures().front().file)));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const auto firstLine = [&](std::string_view keyword) {
    const auto at = good.find('\n' + std::string{keyword} + ' ');
    return good.substr(at + 1, good.find('\n', at + 1) - at - 1);
  };
  const std::string unit = firstLine("unit");
  const std::string unitId = unit.substr(5, unit.find(' ', 5) - 5);
  const auto lineWith = [&](const std::string& word) {
    const auto at = good.rfind('\n', good.find(word));
    return good.substr(at + 1, good.find('\n', at + 1) - at - 1);
  };
  const std::string infantry = lineWith(" US_INFANTRY"), holder = lineWith(" cargo ");
  const std::string points = unit.substr(unit.find(" points "), unit.find(" of ") - unit.find(" points "));
  const std::string nextUnit = firstLine("next-unit");
  const int next = std::stoi(nextUnit.substr(10));
  const auto newUnit = [&](int id, std::string_view kind, int in, std::string_view cargo) {
    return formatText(
        "unit %i %s player 0 squad -1 at 1,1 facing SOUTHEAST health 1000 points 10 of 10 attacks 0 of 1 "
        "in %i%s",
        {id, kind, in, cargo});
  };
  // A holder aboard a holder that the file lacks.
  const std::string missingHolder = replaced(
      nextUnit, "next-unit " + std::to_string(next + 3) + "\n" + newUnit(next, "US_INFANTRY_MG", next + 1, "") + "\n" +
                    newUnit(next + 1, "US_SUPPLYTRUCK", next + 2, " cargo " + std::to_string(next)));
  const struct {
    std::string text;
    std::string reason;
  } broken[]{
      {"", "empty"},
      {"PK\x03\x04 some archive", "no saved game"},
      {replaced("campaign save 1", "campaign save 2"), "version 2"},
      {good.substr(0, good.size() / 2), ""},  // cut short anywhere: a line ends too soon, or 'end' is missing
      {good.substr(0, good.rfind("end")), "breaks off"},
      {good + "unit 1\n", "after the end"},
      {replaced("\nclock ", "\nclock x"), "line 3"},
      {replaced("\nnext-unit ", "\nnext-units "), "unknown line"},
      {replaced(unit, unit + " cargo 99999"), "holds what is not in it"},
      {replaced(unit, unit + "\n" + unit), "a second unit"},
      {replaced(unit, unit + " flying"), "unexpected 'flying'"},
      {replaced(unit, unit.substr(0, unit.rfind(" in ")) + " in " + unitId + " cargo " + unitId), "aboard itself"},
      {replaced(unit, unit.substr(0, unit.find(' ', 5)) + " 99999"), "no unit has template 99999"},
      {replaced(firstLine("mission"), "mission 1 primary NEARLY_DONE"), "no mission status"},
      {replaced(firstLine("registration"), "registration 0 UnitLevitated"), "no kind of registration"},
      {replaced(firstLine("value"), "value \"open"), "closing quote"},
      {missingHolder, "a holder that it is aboard is missing"},
      {replaced(unit, "unit -1" + unit.substr(unit.find(' ', 5))), "no unit's id"},
      {replaced(unit, "unit 16777216" + unit.substr(unit.find(' ', 5))), "no unit's id"},
      {replaced(unit, unit + " cargo 16777216"), "no unit's id"},
      {replaced(infantry, infantry + " cargo -1"), "more slots than its template has (0)"},
      {replaced(holder, holder + " -1 -1 -1 -1 -1 -1"), "more slots than its template has"},
      {replaced(unit, unit.substr(0, unit.find(points)) + " points nan" + unit.substr(unit.find(" of "))),
       "not finite"},
      {replaced(firstLine("clock"), firstLine("clock") + "\n" + firstLine("clock")), "a second 'clock' line"},
      {replaced(firstLine("dice"), firstLine("dice") + "\n" + firstLine("dice")), "a second 'dice' line"},
      {replaced(firstLine("clock") + "\n", ""), "lacks its 'clock' line"},
      {replaced(firstLine("dice") + "\n", ""), "lacks its 'dice' line"},
      {replaced(nextUnit, "next-unit 16777217"), "out of range"},
  };
  for (const auto& [text, reason] : broken) {
    try {
      (void)readSaveFile(text);
      ADD_FAILURE() << "read: " << text.substr(0, 80);
    } catch (const SaveFileError& refusal) {
      EXPECT_NE(std::string{refusal.what()}.find(reason), std::string::npos) << refusal.what();
      EXPECT_TRUE(std::regex_search(refusal.what(), std::regex{"^line \\d+: "})) << refusal.what();
    }
  }
}

}  // namespace
}  // namespace campaign
