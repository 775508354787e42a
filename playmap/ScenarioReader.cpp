/*
 * Turns the text of a scenario into a `Scenario` in one pass: the map's name, then set-up lines,
 * then the plays and parts with their steps. Set-up goes straight into the scenario, but the
 * blocks of steps stay in the reader, so that a later block can copy an earlier one, until
 * finish() hands over the plays. A std::runtime_error from any line leaves parseScenario as a
 * `ScenarioError` with that line's number.
 */
#include <algorithm>
#include <utility>

#include "headless/TextFile.h"
#include "headless/Words.h"
#include "playmap/Scenario.h"
#include "playmap/WordReader.h"

namespace campaign {
namespace {

/// Of all steps in a file, with each `continue` written out: parts that continue each other twice over double in
/// length with every line.
constexpr std::size_t mostCharacters = 200'000;
/// Also bounds the number of placed units, which most lookups go through.
constexpr int highestPlacedId = PLACED_UNIT_IDS - 1;

// Reads one option per call. The tiles stay apart from the unit because one line may place several
// units, and readUnits deals them out afterwards.
void readUnitOption(WordReader& reader, PlacedUnit& unit, std::vector<Tile>& tiles) {
  if (reader.take("at")) {
    tiles = reader.tiles();
  } else if (reader.take("squad")) {
    unit.squad = reader.squad();
  } else if (reader.take("in")) {
    unit.holder = UnitId{reader.count()};
  } else if (reader.take("health")) {
    unit.health = reader.integer(1);
  } else if (reader.take("points")) {
    unit.actionPoints = reader.real();
  } else if (reader.take("facing")) {
    unit.facing = reader.direction();
  } else if (reader.take("unattackable")) {
    unit.switches.attackable = false;
  } else if (reader.take("uncapturable")) {
    unit.switches.capturable = false;
  } else {
    reader.fail("an option of 'unit'");
  }
}

class ScenarioReader {
 public:
  explicit ScenarioReader(Scenario& scenario) : scenario{scenario} {}

  // The order of the tests is the order of the file: nothing but `map` may come first, and set-up
  // ends at the first `play` or `part`. From then on a line that is no block command must be a
  // step.
  void readLine(std::string_view line, int lineNumber) {
    WordReader reader{line};
    if (reader.atEnd()) return;
    if (scenario.mapName.empty()) {
      reader.require("map");
      scenario.mapName = reader.word("the name of a map");
      scenario.mapLine = lineNumber;
      reader.requireEnd();
    } else if (reader.at("play") || reader.at("part")) {
      beginBlock(reader);
    } else if (blocks.empty()) {
      readSetUp(reader);
    } else if (reader.take("continue")) {
      continueBlock(words(reader.rest()));
    } else if (reader.take("only in the usual order")) {
      reader.requireEnd();
      markUsualOrder(lineNumber);
    } else {
      Step step = parseStep(line);
      step.line = lineNumber;
      addStep(std::move(step));
    }
  }

  // Moves the plays out of the blocks, so it must come last. Parts are dropped here, as their
  // steps already stand in the plays that continue them.
  void finish() {
    for (Block& block : blocks) {
      if (block.isPlay) scenario.plays.push_back(std::move(block.play));
    }
    if (scenario.plays.empty()) throw std::runtime_error{"the file has no play"};
  }

 private:
  struct Block {
    Play play;
    bool isPlay;
  };

  void readSetUp(WordReader& reader) {
    if (reader.take("unit")) {
      readUnits(reader);
    } else if (reader.take("new ids from")) {
      scenario.firstNewId = UnitId{reader.integer(1, highestPlacedId + 1)};
      reader.requireEnd();
    } else if (reader.take("may reopen")) {
      // The body runs before the test, so a bare `may reopen` goes to the reader and doesn't pass
      // as an empty list. The lists below do the same.
      do scenario.mayReopen.push_back(reader.mission());
      while (!reader.atEnd());
    } else if (reader.take("may win open")) {
      do scenario.mayWinOpen.push_back(reader.mission());
      while (!reader.atEnd());
    } else if (reader.take("may meet unstarted")) {
      do scenario.mayMeetUnstarted.push_back(reader.mission());
      while (!reader.atEnd());
    } else if (reader.take("may repeat")) {
      do {
        std::string what = reader.word("a text key, a template or a mission");
        if (!reader.take("at")) {
          scenario.mayRepeat.push_back(std::move(what));
          // In a do-while loop this jumps to the test at the end, so a plain entry as the last
          // word ends the list.
          continue;
        }
        // A template spawned again only on these tiles: the rest of the line.
        for (const Tile tile : reader.tiles()) scenario.mayRepeat.push_back(words(what, "at", tile));
      } while (!reader.atEnd());
    } else if (reader.take("aid")) {
      // Adds to the three default aids and doesn't replace them.
      do scenario.aids.push_back(reader.word("the name of a callback"));
      while (!reader.atEnd());
    } else if (reader.take("guided")) {
      reader.requireEnd();
      scenario.guided = true;
    } else {
      reader.fail(
          "'unit', 'new ids from', 'may reopen', 'may win open', 'may meet unstarted', 'may repeat', 'aid', 'guided', "
          "'play' or 'part'");
    }
  }

  void readUnits(WordReader& reader) {
    std::vector<UnitId> ids;
    // The ids end at the first word that is no number, which is the template.
    do std::ranges::copy(reader.unitIds(highestPlacedId), std::back_inserter(ids));
    while (reader.atNumber());
    PlacedUnit unit{.templateId = reader.templateId()};
    reader.require("player");
    unit.player = reader.player();
    std::vector<Tile> tiles;
    while (!reader.atEnd()) readUnitOption(reader, unit, tiles);
    if (tiles.empty() && unit.holder == NO_UNIT) reader.fail("'at' or 'in'");
    if (tiles.size() > 1 && tiles.size() != ids.size()) throw std::runtime_error{"give one tile, or one for each unit"};

    for (int index = 0; index < std::ssize(ids); ++index) {
      unit.id = ids[index];
      // A single tile starts a row to the right: three units at 3 4 stand on 3 4, 4 4 and 5 4.
      if (tiles.size() == 1) unit.tile = {tiles[0].x + index, tiles[0].y};
      if (tiles.size() > 1) unit.tile = tiles[index];
      trialBoard.place(unit);
      scenario.units.push_back(unit);
    }
  }

  void beginBlock(WordReader& reader) {
    const bool isPlay = reader.word("") == "play";
    if (reader.atEnd()) reader.fail("a name");
    std::string name = words(reader.rest());
    // Plays and parts share one set of names, since `continue` finds either by name alone.
    if (findBlock(name)) throw std::runtime_error{"the name '" + name + "' is taken"};
    blocks.push_back({{std::move(name), {}}, isPlay});
  }

  void continueBlock(const std::string& name) {
    const Block* earlier = findBlock(name);
    // A block can't continue itself: the loop below would add to the very list it walks through.
    if (!earlier || earlier == &blocks.back()) throw std::runtime_error{"no earlier play or part '" + name + '\''};
    const std::size_t before = blocks.back().play.steps.size();
    // Copied steps keep the line on which they were first written, and their text counts towards
    // the limit again.
    for (const Step& step : earlier->play.steps) addStep(step);
    Play& play = blocks.back().play;
    if (const auto mark = earlier->play.usualOrderFrom; mark && !play.usualOrderFrom) {
      // The mark moves by the steps already here: with 4 steps before and a mark at step 2, it
      // lands at 6. A mark that this play already has lies no later, so it stays.
      play.usualOrderFrom = {before + mark->step, mark->line};
    }
  }

  void markUsualOrder(int line) {
    Play& play = blocks.back().play;
    if (play.usualOrderFrom) throw std::runtime_error{"the play holds only in the usual order already"};
    // The index is that of the next step to be added, so the steps so far remain outside the mark.
    play.usualOrderFrom = {play.steps.size(), line};
  }

  void addStep(Step step) {
    // Summed over all blocks, parts included, and tested before the step is stored.
    characters += step.text.size();
    if (characters > mostCharacters) throw std::runtime_error{"the plays are too long"};
    blocks.back().play.steps.push_back(std::move(step));
  }

  // The pointer leads into `blocks`, so it holds only until another block is added.
  [[nodiscard]] const Block* findBlock(const std::string& name) const {
    const auto found = std::ranges::find_if(blocks, [&](const Block& block) { return block.play.name == name; });
    return found == blocks.end() ? nullptr : &*found;
  }

  Scenario& scenario;
  std::vector<Block> blocks;
  std::size_t characters = 0;
  Board trialBoard;  ///< Finds a unit that cannot be placed while its line is still known.
};

}  // namespace

Scenario parseScenario(std::string_view text, std::string fileName) {
  Scenario scenario{.fileName = std::move(fileName)};
  ScenarioReader reader{scenario};
  int lineNumber = 0;
  try {
    // Everything from the first '#' on is cut off, even inside a name. The number goes up before
    // readLine runs, so a failure in it names the right line.
    for (const std::string_view line : splitLines(text)) reader.readLine(line.substr(0, line.find('#')), ++lineNumber);
    reader.finish();
  } catch (const std::runtime_error& failure) {
    throw ScenarioError{scenario.fileName, std::max(lineNumber, 1), failure.what()};
  }
  return scenario;
}

Scenario readScenario(const std::filesystem::path& file) { return parseScenario(readTextFile(file), file.string()); }

}  // namespace campaign
