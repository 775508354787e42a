// The table of the engine functions that each map calls, in docs/engine-calls.md, is what the plays call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "maps/MapList.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"

namespace campaign {
namespace {

const std::filesystem::path sourceDir = scenarioFileOf("").parent_path().parent_path();

std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream in{file};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The functions that a game implements, in the order of the headers, under the names that the trace gives them:
/// a registration by its `addOn...Trigger`, a wait as `wait`, a removal as `removeTrigger`.
std::vector<std::string> engineFunctions() {
  static const std::regex declared{R"re(virtual [^;(~]*?\b(\w+)\(|void (addOn\w+Trigger)\()re"};
  const std::map<std::string, std::string> traced{
      {"resumeAfter", "wait"}, {"removeTriggersNamed", "removeTrigger"}, {"addTrigger", ""}};
  std::vector<std::string> functions;
  for (const char* header : {"ScriptManager.h", "Triggers.h", "Unit.h"}) {
    const std::string text = contentsOf(sourceDir / "engine" / header);
    for (std::sregex_iterator each{text.begin(), text.end(), declared}, end; each != end; ++each) {
      std::string name = (*each)[1].matched ? (*each)[1].str() : (*each)[2].str();
      if (const auto renamed = traced.find(name); renamed != traced.end()) name = renamed->second;
      if (!name.empty()) functions.push_back(name);
    }
  }
  return functions;
}

/// What the map's plays call, plainly and with a resume before every idle step.
std::set<std::string, std::less<>> callsOf(const MapEntry& map) {
  const Scenario scenario = readScenario(scenarioFileOf(map.name));
  std::set<std::string, std::less<>> calls;
  for (const bool resume : {false, true}) {
    if (resume && scenario.guided) continue;
    for (const Play& play : scenario.plays) {
      Playthrough playthrough{scenario, map.load, projectTexts(), {.trace = true, .resume = resume}};
      try {
        playthrough.run(play);
      } catch (const ScenarioError& failure) {
        ADD_FAILURE() << map.name << ", play '" << play.name << "': " << failure.what();
      }
      for (const JournalLine& line : playthrough.game.journal.lines) {
        if (line.kind == JournalLine::Kind::call) calls.insert(line.text.substr(0, line.text.find(' ')));
      }
    }
  }
  return calls;
}

std::string listed(const std::vector<std::string_view>& maps) {
  std::string text;
  for (const std::string_view map : maps) text += (text.empty() ? "" : ", ") + std::string{map};
  return text;
}

/// A row for each function: the maps that call it, or those that do not where they are fewer.
std::string table() {
  std::map<std::string, std::vector<std::string_view>, std::less<>> callers;
  for (const MapEntry& map : allMaps()) {
    for (const std::string& call : callsOf(map)) callers[call].push_back(map.name);
  }
  std::string text = "| Function | Maps |\n|---|---|\n";
  for (const std::string& function : engineFunctions()) {
    const auto& calling = callers[function];
    std::vector<std::string_view> others;
    for (const MapEntry& map : allMaps()) {
      if (std::ranges::find(calling, map.name) == calling.end()) others.push_back(map.name);
    }
    std::string maps = others.empty()                   ? "every map"
                       : calling.empty()                ? "none"
                       : calling.size() > others.size() ? "every map but " + listed(others)
                                                        : listed(calling);
    if (function == "readUnit" || function == "readCargo") maps = "not recorded: every `Unit` reads through it";
    text += "| `" + function + "` | " + maps + " |\n";
    callers.erase(function);
  }
  for (const auto& [function, maps] : callers) ADD_FAILURE() << "the trace has " << function << ", no engine function";
  return text;
}

TEST(EngineCalls, TheTableOfEachMapsCallsIsWhatItsPlaysCall) {
  const std::string documented = contentsOf(sourceDir / "docs" / "engine-calls.md");
  const std::string measured = table();
  const auto start = documented.find("| Function | Maps |");
  if (start != std::string::npos && documented.substr(start) == measured) return;
  const auto written = std::filesystem::absolute("engine-calls-table.md");
  std::ofstream{written} << measured;
  FAIL() << "the table in docs/engine-calls.md is not what the plays call: the measured one is in " << written;
}

}  // namespace
}  // namespace campaign
