/*
 * Turns the command's arguments into one request, loads the scenario it names, and plays one play,
 * all of them or a range of random seeds. Control runs from runPlaymap through readArguments to
 * serve, which hands over to runPlay or runSeeds. A play that fails is caught in runPlay, so that
 * what was played up to then is still printed. Other errors travel as exceptions up to runPlaymap,
 * which prints them and gives exit status 1. The functions share no state but the request and the
 * scenario, which are not changed once made.
 */
#include "playmap/Command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>

#include "headless/SaveFile.h"
#include "headless/TextFile.h"
#include "maps/MapList.h"
#include "playmap/Differential.h"
#include "playmap/MadeUnits.h"
#include "playmap/Playthrough.h"
#include "playmap/ProjectFiles.h"
#include "playmap/RandomPlay.h"
#include "playmap/WordReader.h"

namespace campaign {
namespace {

// Printed as it stands, line breaks included. Nothing ties it to the parser, so a change to the
// options in readArguments has to be made here as well.
constexpr std::string_view help = R"(Plays a map's scenario on the headless engine.

usage: playmap [--trace] [--resume] [--other-numbering] [--other-order] MAP_OR_FILE [PLAY]
       playmap --saves DIR [--trace] [--other-numbering] [--other-order] MAP_OR_FILE [PLAY]
       playmap --from SAVE STEP [--trace] [--other-numbering] [--other-order] MAP_OR_FILE [PLAY]
       playmap --all [--trace] [--resume] [--other-numbering] [--other-order] MAP_OR_FILE
       playmap --random FIRST[-LAST] [--resume] [--tally] [--other-numbering] [--other-order] MAP_OR_FILE
       playmap --list

MAP is a name from --list, and stands for scenarios/MAP.scenario. Without PLAY the file's
first play is run. The output is what the player would see, with the game's time in seconds.
Its last line is victory, defeat, ended (over with neither text) or unfinished.

  --trace    print instead each step as "> step" and each engine call of the script as
             "SECONDS operation arguments..."
  --resume   save, load a fresh script and resume before every step that finds the script
             idle, and before every timed call, wait or end of an action that falls due while
             no callback is suspended; hold the resumed game to what the same play shows
             without a resume: after each resume the texts shown since the last one, missions,
             units and their flags and switches, registrations, saved values, gold, orders,
             buttons, tile locks, the camera, what is pending and the time must be those of
             the plain game; the first difference fails. With --random, each seed's run is
             played both ways
  --saves    write a save into the folder DIR before every step that a resume of --resume
             would come before, if the game may be saved there, as DIR/STEP.save, where STEP
             counts the play's steps from 1
  --from     go on from the saved game in the file SAVE with a fresh script, as a resume
             does, and play the play's steps from step STEP on, with the names of units that
             --saves noted in it. docs/save-files.md describes the file
  --other-numbering
             number and hold units as another game might: units made during the game get ids
             from 100000 on, 7 apart, and a holder fills its last free slot first (a carrier's
             fifth, a landing craft's third; `cargo N of` counts in the order of filling). A play that
             names a made unit by its usual id, or expects a value or an engine call to hold
             one, stops before that step, and says so; ids from 100000 on are the ones that
             this numbering gives
  --other-order
             send the events of one attack as another game might: the bunker-cleared events, the
             unit-destroyed events and the squad-destroyed events each in the reverse order of
             the usual one, the kinds in the same order. With --random, steps also come that the
             usual seeds never make: an attack that clears a bunker or nest and kills some of its
             crew there, and an area attack that kills a unit and units of its side around it
  --all      run every play, and print its name and outcome
  --random   play these seeds at random, and print the first run that fails as a play
  --tally    with --random, play every seed, also if a play of the file fails, print each
             failing seed's problem on a line and then how many failed
  --list     print the names of the maps
  --help     print this

The exit status is 0 when every step could happen and every expectation held.
docs/scenarios.md describes the scenario files.
)";

// The defaults describe a plain run of one play. The optional members double as switches: if one
// holds a value, its option was given.
struct Request {
  bool help = false;
  bool list = false;
  bool all = false;
  bool tally = false;
  // The first and the last seed, both played. A single seed has the two equal.
  std::optional<std::pair<int, int>> seeds;
  PlayOptions options;
  std::string mapOrFile;
  std::string playName;
  std::optional<std::filesystem::path> savesTo;
  std::optional<std::pair<std::filesystem::path, std::size_t>> from;
};

// Uses the reader for ranges and accepts a result whose two ends agree: "7" gives step 7, while
// "3-5" is refused.
std::size_t readStep(const std::string& argument) {
  try {
    WordReader reader{argument};
    const auto [step, same] = reader.range(1'000'000);
    reader.requireEnd();
    // A range or a zero falls through to the throw at the end, where a reader's error lands too,
    // so each bad argument gets the same message.
    if (step == same && step >= 1) return static_cast<std::size_t>(step);
  } catch (const std::runtime_error&) {
  }
  throw std::runtime_error{"--from needs a save file and a step's number, counting from 1"};
}

std::pair<int, int> readSeeds(const std::string& argument) {
  // Far enough below the largest 32-bit int, 2'147'483'647, that the ++seed after the last round
  // in runSeeds cannot overflow.
  constexpr int highestSeed = 1'000'000'000;
  try {
    WordReader reader{argument};
    const auto seeds = reader.range(highestSeed);
    reader.requireEnd();
    return seeds;
  } catch (const std::runtime_error&) {
    // Replaces the reader's own message, which knows nothing of the option that the argument
    // belongs to.
    throw std::runtime_error{"--random needs a seed or a range of seeds, such as 1-500"};
  }
}

// Reads the arguments in one pass and checks afterwards which of them go together, so their order
// on the command line does not matter. The first argument that is no option names the map or file;
// later ones make up the play's name.
Request readArguments(const std::vector<std::string>& arguments) {
  Request request;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "--help") {
      request.help = true;
    } else if (argument == "--list") {
      request.list = true;
    } else if (argument == "--all") {
      request.all = true;
    } else if (argument == "--trace") {
      request.options.trace = true;
    } else if (argument == "--tally") {
      request.tally = true;
    } else if (argument == "--resume") {
      request.options.resume = true;
    } else if (argument == "--saves") {
      // Advancing the index here also skips the value, which would otherwise be read as a map's
      // name in the next round of the loop.
      if (++index >= arguments.size()) throw std::runtime_error{"--saves needs a folder"};
      request.savesTo = arguments[index];
    } else if (argument == "--from") {
      // Two values must follow. With --from at index 0 and three arguments in all, 0 + 2 is still
      // below 3; with two arguments it is not.
      if (index + 2 >= arguments.size()) throw std::runtime_error{"--from needs a save file and a step's number"};
      request.from.emplace(arguments[index + 1], readStep(arguments[index + 2]));
      index += 2;
    } else if (argument == "--other-numbering") {
      request.options.numbering = Numbering::other;
    } else if (argument == "--other-order") {
      request.options.order = EventOrder::other;
    } else if (argument == "--random") {
      request.seeds = readSeeds(++index < arguments.size() ? arguments[index] : "");
    } else if (argument.starts_with('-')) {
      throw std::runtime_error{"unknown option " + argument + "; see --help"};
    } else {
      // A play's name needs no quotes.
      appendWords(request.mapOrFile.empty() ? request.mapOrFile : request.playName, argument);
    }
  }
  // Returns before the checks, so help needs no map and is given even beside options that would be
  // refused together.
  if (request.help) return request;
  if (request.list) {
    if (!request.mapOrFile.empty() || request.all || request.seeds || request.options.trace || request.options.resume ||
        request.options.numbering != Numbering::usual || request.options.order != EventOrder::usual) {
      throw std::runtime_error{"--list takes nothing else"};
    }
    return request;
  }
  if (request.mapOrFile.empty()) throw std::runtime_error{"name a map; see --help"};
  if ((request.all || request.seeds) && !request.playName.empty()) {
    throw std::runtime_error{"--all and --random take no play"};
  }
  if (request.seeds && (request.all || request.options.trace)) {
    throw std::runtime_error{
        "--random takes no other option than --resume, --tally, --other-numbering and --other-order"};
  }
  if (request.tally && !request.seeds) throw std::runtime_error{"--tally goes with --random"};
  // Runs that play more than one game are ruled out here. runPlay relies on it: with either option
  // it uses its single game without testing that there is one.
  if ((request.savesTo || request.from) && (request.all || request.seeds || request.options.resume)) {
    throw std::runtime_error{"--saves and --from take one play, without --all, --random or --resume"};
  }
  if (request.savesTo && request.from) throw std::runtime_error{"--saves and --from do not go together"};
  // Worked out last, as it depends on two options that may come in either order. The story is
  // wanted neither beside a trace nor when each play gets just its outcome line.
  request.options.story = !request.options.trace && !request.all;
  return request;
}

// A known map's name wins over a file of the same name in the current folder.
Scenario loadScenario(const std::string& mapOrFile) {
  if (findMap(mapOrFile)) return readScenario(scenarioFileOf(mapOrFile));
  std::error_code error;
  // A word without a dot or slash that is no file either is taken for a misspelt map, which gets a
  // more helpful message than a file that cannot be read. The error code keeps exists from
  // throwing.
  if (mapOrFile.find_first_of("./") == std::string::npos && !std::filesystem::exists(mapOrFile, error)) {
    throw std::runtime_error{"unknown map " + mapOrFile + "; see --list"};
  }
  return readScenario(mapOrFile);
}

ScriptLoader loaderFor(const Scenario& scenario) {
  const MapEntry* map = findMap(scenario.mapName);
  // The error carries the scenario's file and the line that names the map, so the message points
  // to the place to mend.
  if (!map) throw ScenarioError{scenario.fileName, scenario.mapLine, "unknown map " + scenario.mapName};
  return map->load;
}

const Play& choosePlay(const Scenario& scenario, const std::string& name) {
  // Counts on a scenario with at least one play. The result refers into the scenario, which must
  // outlive it.
  if (name.empty()) return scenario.plays.front();
  const auto found = std::ranges::find(scenario.plays, name, &Play::name);
  if (found != scenario.plays.end()) return *found;
  std::string known;
  // Lists the plays for the message, each in quotes and parted by commas: 'first', 'second'.
  for (const Play& play : scenario.plays) known += (known.empty() ? "'" : ", '") + play.name + '\'';
  throw std::runtime_error{scenario.fileName + ": unknown play '" + name + "'; there is " + known};
}

// Prints either the trace or the story. The width of 6 lines up the times on the right, and has to
// be set again for each line, as a stream forgets it after one output.
void printJournal(const Journal& journal, const PlayOptions& options, std::ostream& out) {
  if (options.trace) {
    for (const std::string& line : journal.trace()) out << line << '\n';
  }
  for (const JournalLine& line : journal.lines) {
    if (line.kind == JournalLine::Kind::story) out << std::setw(6) << word(line.time) << "  " << line.text << '\n';
  }
}

/// Where the game may be saved.
void writeSaveBefore(Playthrough& playing, const Play& play, std::size_t step, const std::filesystem::path& folder) {
  const Dispatcher& dispatcher = playing.game.dispatcher;
  // Leaves without a file and without an error, so the numbers of the files in the folder can have
  // gaps.
  if (!dispatcher.started() || dispatcher.suspended() || dispatcher.delivering() || dispatcher.over()) return;
  const std::filesystem::path file = folder / (std::to_string(step) + ".save");
  std::ofstream out{file, std::ios::binary};
  out << saveBefore(playing, play, step);
  // Flushing brings out errors that buffering would hide. It also reports a file that could not be
  // opened, as the stream has been in a failed state since then.
  if (!out.flush()) throw std::runtime_error{"cannot write " + file.string()};
}

/// The play, or under another numbering or order the part of it that holds there, and why the rest is left out.
std::pair<Play, std::string> playable(const Scenario& scenario, const Play& play, const PlayOptions& options) {
  // An empty result means that the whole play holds under these options, and then there is no note
  // to print.
  const auto stop = stopUnder(options, scenario, play, loaderFor(scenario), projectTexts());
  if (!stop) return {play, ""};
  // The note begins with a space and a bracket because runPlay prints it straight behind the
  // outcome.
  return {playedUpTo(play, *stop),
          words(" (under", stop->option, "it stops before line", stop->line) + ": " + stop->reason + ')'};
}

/// Prints as much as was played, also when the play fails.
bool runPlay(const Scenario& scenario, const Play& whole, const Request& request, std::ostream& out,
             std::ostream& errors) {
  const auto [play, shortened] = playable(scenario, whole, request.options);
  // Exactly one of the two is filled, and both stay in this function, so the references to the
  // game and the callback below hold until it returns.
  std::optional<Playthrough> alone;
  std::optional<Differential> twice;
  if (request.options.resume) {
    twice.emplace(scenario, loaderFor(scenario), projectTexts(), request.options);
  } else {
    alone.emplace(scenario, loaderFor(scenario), projectTexts(), request.options);
  }
  // With resumes, the output shows the resumed game and not the plain one it is compared with.
  const HeadlessEngine& game = twice ? twice->resumed.game : alone->game;
  if (request.savesTo) {
    std::filesystem::create_directories(*request.savesTo);
    // The play gets a capture of its own because it is a structured binding, which a default
    // capture does not reliably cover in older C++.
    alone->beforeAction = [&, &play = play](std::size_t step) {
      writeSaveBefore(*alone, play, step, *request.savesTo);
    };
  }
  std::string failure;
  try {
    if (twice) {
      twice->run(play);
    } else if (request.from) {
      const std::string saved = readTextFile(request.from->first);
      // Set before the run, so that the steps played from here on can use names given to units
      // before the save.
      alone->names = namesNotedIn(saved);
      alone->runFrom(readSaveFile(saved), play, request.from->second);
    } else {
      alone->run(play);
    }
  } catch (const ScenarioError& error) {
    failure = error.what();
  } catch (const SaveFileError& error) {
    failure = request.from->first.string() + ": " + error.what();
  }
  printJournal(game.journal, request.options, out);
  if (request.all) out << play.name << ": ";
  // The endl flushes the output before the failure is written, which keeps the two in order when
  // both streams go to one terminal.
  out << outcomeName(game.outcome()) << shortened << std::endl;
  if (!failure.empty()) errors << "playmap: " << failure << '\n';
  return failure.empty();
}

bool runSeeds(const Scenario& scenario, const Request& request, std::ostream& out) {
  const auto [first, last] = *request.seeds;
  // A tally prints one line for each failing seed, so the work of shortening a failing run is
  // spared there.
  const RandomOptions options{.resume = request.options.resume,
                              .shorten = !request.tally,
                              .numbering = request.options.numbering,
                              .order = request.options.order};
  const PlayOptions numbered = sameGame(request.options);
  // Refused before anything is played, as no seed could give a useful result with resumes.
  if (options.resume && scenario.guided) throw std::runtime_error{"a tutorial keeps its place in no saved game"};
  // Random play sets out from the plays, and a fault in one of them is no finding of a seed. A tally counts anyway.
  for (const Play& whole : scenario.plays) {
    // Under another numbering or order only the part of the play that holds there is run. The note
    // on the rest is dropped.
    const Play play = playable(scenario, whole, numbered).first;
    try {
      if (options.resume) {
        Differential{scenario, loaderFor(scenario), projectTexts(), numbered}.run(play);
      } else {
        Playthrough{scenario, loaderFor(scenario), projectTexts(), numbered}.run(play);
      }
    } catch (const ScenarioError& failure) {
      // Without a tally the failure goes on up to runPlaymap, and no seed is played.
      if (!request.tally) throw;
      out << "# a play fails: " << failure.what() << '\n';
    }
  }
  int failed = 0;
  for (int seed = first; seed <= last; ++seed) {
    const auto report = playAtRandom(scenario, loaderFor(scenario), projectTexts(), seed, options);
    if (!report) continue;
    if (!request.tally) {
      // The first failing seed ends the run, so the output is one report that can be used as a
      // play.
      out << *report;
      return false;
    }
    ++failed;
    // Just the first line of the report. If it has no line break, find gives npos and substr takes
    // the whole text.
    out << report->substr(0, report->find('\n')) << '\n';
  }
  if (request.tally)
    out << scenario.mapName << ": " << failed << " of seeds " << first << " to " << last << " failed\n";
  // After a tally without failures this comes in addition to the line above: for seeds 1-500,
  // first "0 of seeds 1 to 500 failed", then "seeds 1 to 500 found nothing".
  if (failed == 0) out << scenario.mapName << ": seeds " << first << " to " << last << " found nothing\n";
  return failed == 0;
}

// Help and the list come first because they need no scenario. Random play goes before the choice
// of a play, as it uses all of them.
bool serve(const Request& request, std::ostream& out, std::ostream& errors) {
  if (request.help) {
    out << help;
    return true;
  }
  if (request.list) {
    for (const MapEntry& map : allMaps()) out << map.name << '\n';
    return true;
  }
  const Scenario scenario = loadScenario(request.mapOrFile);
  if (request.seeds) return runSeeds(scenario, request, out);
  if (!request.all) return runPlay(scenario, choosePlay(scenario, request.playName), request, out, errors);
  bool allHeld = true;
  // The &= evaluates its right side even after a failure, so the remaining plays still run. With
  // && the first failure would end them.
  for (const Play& play : scenario.plays) allHeld &= runPlay(scenario, play, request, out, errors);
  return allHeld;
}

}  // namespace

int runPlaymap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
  try {
    const bool succeeded = serve(readArguments(arguments), out, errors);
    // Output that could not be written must not pass as success, and buffering may hide that until
    // the flush.
    if (!out.flush()) throw std::runtime_error{"cannot write the output"};
    return succeeded ? 0 : 1;
  } catch (const std::exception& failure) {
    errors << "playmap: " << failure.what() << '\n';
    return 1;
  }
}

}  // namespace campaign
