/*
 * Tests the command from its arguments to its output by calling `runPlaymap` in this process, with
 * string streams in place of the console. Tests that need a scenario of their own write it to the
 * fixture's temporary file and pass that path as an argument. They then compare the exit status,
 * the output and the errors. Several scenarios hold an expectation that would fail, so that a
 * status of 0 proves that the command stopped or chose another play before reaching it.
 */
#include "playmap/Command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace campaign {
namespace {

struct Result {
  int status;
  std::string out;
  std::string errors;
};

// Each call has fresh streams, so a result holds the text of one run alone.
Result playmap(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream errors;
  const int status = runPlaymap(arguments, out, errors);
  return {status, out.str(), errors.str()};
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class Command : public testing::Test {
 protected:
  // Tests that never write the file end here too; removing a file that does not exist is no error.
  void TearDown() override { std::filesystem::remove(file); }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // command reads it. Opening it again replaces the earlier text, which the loops over cases need.
  void write(std::string_view text) { std::ofstream{file} << text; }

  // The random number keeps tests that run at the same time from sharing a file. Messages about
  // the file are matched from `.scenario:` on, as the rest of its path varies.
  const std::string file = testing::TempDir() + std::to_string(std::random_device{}()) + ".scenario";
};

TEST_F(Command, PlaysAMapByName) {
  EXPECT_TRUE(contains(playmap({"--list"}).out, "Map_US1_1\n"));

  const Result story = playmap({"Map_US1_1"});
  // The errors are printed on failure, since the status alone would not tell what went wrong.
  EXPECT_EQ(story.status, 0) << story.errors;
  EXPECT_TRUE(contains(story.out, "Round 0") && contains(story.out, "mission accomplished")) << story.out;
  EXPECT_TRUE(story.out.ends_with("\nvictory\n"));

  const Result trace = playmap({"--trace", "--resume", "Map_US1_1"});
  EXPECT_TRUE(trace.out.starts_with("> start\n0 createMission 1 true "));
  // `> resume` shows that the option took effect, while the victory at the end shows that the play
  // still finishes.
  EXPECT_TRUE(contains(trace.out, "\n9 moveCameraEx 9 9 0.4 3 true\n") && contains(trace.out, "\n> resume\n"));
  EXPECT_TRUE(trace.out.ends_with("\nvictory\n"));
}

TEST_F(Command, TellsOfReinforcementsLockedMenusAndExperience) {
  const std::string match = playmap({"PVP_1_4"}).out;
  EXPECT_TRUE(contains(match, "unit 39 come in at 0 4 and move to 3 4\n")) << match;
  EXPECT_TRUE(contains(match, "resumed\n     0  Purchase menu locked: CARRIER_SEA\n")) << match;
  // The second argument picks one play of the map by its name, which may contain spaces.
  EXPECT_TRUE(contains(playmap({"MapAiTest", "the carrier sinks as the victory begins"}).out, "missions: 100\n"));
}

TEST_F(Command, ChoosesAPlayOfAFile) {
  // The play `wrong` fails when it is run, so the status 0 below shows that naming `one turn`
  // leaves it out. `continue opening` brings in the `start` that the part holds.
  write("map Map_US1_1\npart opening\nstart\nplay wrong\nexpect defeat\nplay one turn\ncontinue opening\nend turn\n");
  const Result chosen = playmap({file, "one turn"});
  EXPECT_EQ(chosen.status, 0) << chosen.errors;
  EXPECT_TRUE(chosen.out.ends_with("player 1\nunfinished\n")) << chosen.out;

  const Result all = playmap({"--all", file});
  // One failed play is enough for a failing status, yet the second play is still run and reported.
  EXPECT_NE(all.status, 0);
  EXPECT_EQ(all.out, "wrong: unfinished\none turn: unfinished\n");
}

TEST_F(Command, PlaysAsAnotherGameNumbersUnitsUpToAStepThatNamesAMadeOne) {
  write(
      "map Map_US1_1\nunit 3 US_INFANTRY_MG player 0 at 3,3\nplay made\nstart\nexpect unit 100 exists\nexpect "
      "defeat\nplay placed\nstart\nexpect unit 3 exists\n");
  const Result all = playmap({"--all", "--other-numbering", "--resume", file});
  EXPECT_EQ(all.status, 0) << all.errors;
  EXPECT_EQ(all.out,
            "made: unfinished (under --other-numbering it stops before line 5: it names unit 100, which no unit line "
            "places)\nplaced: unfinished\n");
  // Without the option nothing cuts the play short, and the same file fails.
  EXPECT_EQ(playmap({"--all", file}).status, 1);
  // A range of seeds can be combined with this option.
  EXPECT_EQ(playmap({"--random", "1-3", "--other-numbering", file}).status, 0);
}

TEST_F(Command, PlaysInAnotherOrderUpToWhereAPlayHoldsOnlyInTheUsualOne) {
  write(
      "map Map_US1_1\nplay ordered\nstart\nonly in the usual order\nexpect defeat\npart opening\nstart\nonly in "
      "the usual order\nplay continued\ncontinue opening\nend turn\n");
  const Result all = playmap({"--all", "--other-order", "--resume", file});
  EXPECT_EQ(all.status, 0) << all.errors;
  EXPECT_EQ(all.out,
            "ordered: unfinished (under --other-order it stops before line 4: what follows holds in the usual order "
            "only)\ncontinued: unfinished (under --other-order it stops before line 8: what follows holds in the usual "
            "order only)\n");
  // In the usual order the marker stops nothing, and `expect defeat` fails.
  EXPECT_EQ(playmap({"--all", file}).status, 1);
  // Both options together are accepted with `--random`.
  EXPECT_EQ(playmap({"--random", "1-3", "--other-order", "--other-numbering", file}).status, 0);
}

// Covers wrong arguments, unreadable files, scenarios that do not parse and steps that fail while
// playing. A new kind of error needs one more entry with its arguments, the file's text and a part
// of the message.
TEST_F(Command, GivesOneMessageAndFails) {
  struct Case {
    std::vector<std::string> arguments;
    const char* fileText;
    const char* message;
  };
  const Case cases[]{
      {{}, "", "name a map"},
      {{"Map_Nowhere"}, "", "unknown map Map_Nowhere"},
      {{"--fast", "Map_US1_1"}, "", "unknown option --fast"},
      {{"--list", "Map_US1_1"}, "", "--list takes nothing else"},
      {{"--list", "--other-numbering"}, "", "--list takes nothing else"},
      {{"--list", "--other-order"}, "", "--list takes nothing else"},
      {{"Map_US1_1", "surrender"}, "", "unknown play 'surrender'"},
      {{"Map_US1_1", "--random"}, "", "--random needs a seed"},
      {{"--random", "1", "--trace", "Map_US1_1"}, "", "--random takes no other option"},
      {{"--random", "1", "--resume", "Map_Tutorial1"}, "", "a tutorial keeps its place in no saved game"},
      {{"--tally", "Map_US1_1"}, "", "--tally goes with --random"},
      {{"no/such.scenario"}, "", "cannot read no/such.scenario"},
      {{"/"}, "", "cannot read /"},
      {{file}, "\nmap Map_Nowhere\nplay p", ".scenario:2: unknown map Map_Nowhere"},
      {{file}, "map Map_US1_1\nplay p\nstart\nexpect victory", ".scenario:4: 'expect victory' failed"},
      {{file},
       "map Map_US1_1\nplay p\nonly in the usual order\nonly in the usual order",
       ".scenario:4: the play holds only in the usual order already"},
      {{file}, "map Map_US1_1\nplay p\nstart\ncall startVictoryCutscene", ".scenario:4: 'call startVictoryCutscene'"},
      {{"--random", "1", file}, "map Map_US1_1\nplay p\nstart\nstart\nend turn", ".scenario:4: 'start' cannot happen"},
  };
  for (const Case& each : cases) {
    // The file is rewritten for each case, including those whose arguments do not mention it.
    write(each.fileText);
    const Result result = playmap(each.arguments);
    EXPECT_NE(result.status, 0) << each.message;
    EXPECT_TRUE(contains(result.errors, each.message)) << result.errors;
    // One line break means one message: neither a second error nor a usage text may follow.
    EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
  }
}

TEST_F(Command, RefusesAnExpectationAboutANameThatTheMapLacks) {
  // Names that the map lacks are paired with the expected refusal. The entries without a message
  // use names that it has, including a trigger without a number and one with a number.
  const std::pair<const char*, const char*> cases[]{
      {"expect no trigger onTankDestoryed", "the map has no callback or trigger named onTankDestoryed"},
      {"expect trigger onTankDestoryed 0", "the map has no callback or trigger named onTankDestoryed"},
      {"expect value wavesSnet -1", "the map has no saved key named wavesSnet"},
      {"expect no subtitle T_CAMP_US1_1_NO_SUCH_TEXT", "the map has no text named T_CAMP_US1_1_NO_SUCH_TEXT"},
      {"expect subtitles T_MISSION_FAILED T_NO_SUCH", "the map has no text named T_NO_SUCH"},
      {"expect no trigger reachedShore", ""},
      {"expect no trigger stopAttackingHint 0", ""},
      {"expect no subtitle T_MISSION_FAILED", ""},
  };
  for (const auto& [line, message] : cases) {
    // The expectation comes last, after a start and a finished turn, so the steps before it are
    // the same for each case.
    write(std::string{"map Map_US1_1\nplay p\nstart\nend turn\n"} + line + '\n');
    const Result result = playmap({file});
    if (*message) {
      EXPECT_TRUE(contains(result.errors, message)) << line << " gave: " << result.errors;
    } else {
      // Whether the expectation itself holds does not matter here. What counts is that the name is
      // not refused, so the test looks for the words that the refusals share and ignores the
      // status.
      EXPECT_FALSE(contains(result.errors, "the map has no")) << line << " gave: " << result.errors;
    }
  }
}

}  // namespace
}  // namespace campaign
