/*
 * Writes a game as lines of text, a keyword and its words on each, and reads such a text back.
 * `Writer` appends the words of a line and `Line` takes them off again one by one, so both sides
 * must have the same words in the same order, and a change to one needs the same change in the
 * other. `readSaveFile` puts what it reads straight into the `SavedGame`, except the units: these
 * are gathered first, held against each other by `checkUnits` and then given to the board. Bad
 * text ends the reading with a `SaveFileError` that names a line.
 */
#include "headless/SaveFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "headless/UnitKinds.h"
#include "library/Names.h"

namespace campaign {
namespace {

// Opens the first line, ahead of the version, so that a foreign file and a save of another version
// can be told apart.
constexpr std::string_view heading = "campaign save";
/// Far beyond any game, and far from where the clock's milliseconds overflow.
constexpr Schedule::Moment latest = std::chrono::hours{24 * 365 * 100};

// In the order of `TriggerKind`.
constexpr std::array<std::string_view, 33> kindNames{
    "GameResume",
    "TurnStart",
    "TurnEnd",
    "UnitDestroyed",
    "UnitHasAttacked",
    "UnitCaptured",
    "UnitSighted",
    "UnitBySonarDetected",
    "EnterTile",
    "UnitMoved",
    "UnitRotated",
    "UnitSelected",
    "UnitDeselected",
    "UnitCreated",
    "UnitPurchased",
    "UnitOccupied",
    "UnitUnloaded",
    "UnitSupplied",
    "BunkerCleared",
    "MineTriggered",
    "MineDetected",
    "MineDisamed",
    "SquadDestroyed",
    "AiCalculation",
    "OrderDefendSupport",
    "OrderDefendRetreat",
    "TileSelected",
    "TileDeselected",
    "InteractionTileSelected",
    "InteractionButtonSelected",
    "InteractionButtonDeselected",
    "ControllerSelectedTile",
    "ControllerButtonReleased",
};
// A kind inserted before the last one shifts its number and fails here until the table grows with
// it. The order of the names is not checked and has to be kept by hand.
static_assert(number(TriggerKind::ControllerButtonReleased) + 1 == kindNames.size());

constexpr std::array<std::string_view, 4> actionNames{"move", "attack", "unload", "capture"};
static_assert(static_cast<int>(UnitAction::Kind::capture) + 1 == actionNames.size());

// The position of a name is the value of the `Schedule::TurnEnd`, which is cast to an index when
// writing and back from one when reading.
constexpr std::array<std::string_view, 3> turnEndNames{"none", "asked", "announced"};

// ---- Writing

/// A text in quotes, with `"`, `\\` and line breaks escaped.
struct Quoted {
  std::string_view text;
};

/// The shortest digits that read back as the same number.
struct Exact {
  double value;
};

/// Appends to one string, which a save is written and read back at every resume.
class Writer {
 public:
  /// A line of words.
  template <class... Parts>
  void line(std::string_view keyword, const Parts&... parts) {
    out += keyword;
    ((out += ' ', put(parts)), ...);
    out += '\n';
  }
  /// The same, with more words to come.
  template <class... Parts>
  void begin(std::string_view keyword, const Parts&... parts) {
    line(keyword, parts...);
    // Takes the line break off again so that `more` can go on with the same line; each `begin`
    // needs an `end`.
    out.pop_back();
  }
  template <class... Parts>
  void more(const Parts&... parts) {
    ((out += ' ', put(parts)), ...);
  }
  void end() { out += '\n'; }

  std::string out;

 private:
  void put(std::string_view part) { out += part; }
  // Without this overload a string literal would turn into a `bool` rather than a `string_view`,
  // and be written as `yes`.
  void put(const char* part) { out += part; }
  void put(bool part) { out += part ? "yes" : "no"; }
  void put(long long part) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), part);
    out.append(digits.data(), written.ptr);
  }
  // An `int` converts to `bool`, `long long` and `std::uint64_t` equally well, so without this
  // overload the call would be ambiguous.
  void put(int part) { put(static_cast<long long>(part)); }
  void put(std::uint64_t part) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), part);
    out.append(digits.data(), written.ptr);
  }
  void put(Exact part) {
    // Room for the longest result, such as `-1.7976931348623157e+308` with its 24 characters, so
    // the error code of `to_chars` need not be looked at.
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), part.value);
    out.append(digits.data(), written.ptr);
  }
  void put(Tile tile) {
    // No space around the comma, for `Line::tile` takes the tile as one word.
    put(tile.x);
    out += ',';
    put(tile.y);
  }
  void put(Quoted part) {
    out += '"';
    for (const char each : part.text) {
      // A raw line break would end the line for the reader, so it becomes a backslash and an `n`.
      // A quote or a backslash gets a backslash before it: `say "hi"` is written as `"say
      // \"hi\""`.
      if (each == '\n') {
        out += "\\n";
        continue;
      }
      if (each == '"' || each == '\\') out += '\\';
      out += each;
    }
    out += '"';
  }
  template <Enumeration E>
  void put(E part) {
    // These stand for plain numbers and are read back with `id` or `unit`. Other enumerations go
    // by name, and a value without a name falls back to its number, which `Line::member` accepts
    // as well.
    if constexpr (std::is_same_v<E, PlayerId> || std::is_same_v<E, UnitId> || std::is_same_v<E, SquadId> ||
                  std::is_same_v<E, MissionId> || std::is_same_v<E, OrderId> || std::is_same_v<E, InteractionButton>) {
      put(number(part));
    } else if (const auto name = nameOf(part)) {
      out += *name;
    } else {
      put(number(part));
    }
  }
};

void writeUnit(Writer& writer, const BoardUnit& unit) {
  // The fixed words come first, in the order that `readUnit` expects. The rest are marks, written
  // only where they apply, and may be read in any order.
  writer.begin("unit", unit.id, unit.templateId, "player", unit.playerId, "squad", unit.squadId, "at", unit.tile,
               "facing", unit.rotation, "health", unit.health, "points", Exact{unit.actionPoints}, "of",
               Exact{unit.actionPointsPerTurn}, "attacks", unit.attacksMade, "of", unit.attacksPerTurn, "in",
               unit.holder);
  if (!unit.cargo.empty()) writer.more("cargo");
  // Empty slots are written too, as -1, so that each passenger keeps its place: `cargo 12 -1 14`.
  for (const UnitId id : unit.cargo) writer.more(id);
  if (unit.fortified) writer.more("fortified");
  if (unit.camouflaged) writer.more("camouflaged");
  if (unit.reinforcementTile != NO_TILE) writer.more("reinforcements", unit.reinforcementTile);
  for (const TemplateId withheld : unit.notForSale) writer.more("sells-no", withheld);
  // Saves the switches that the unit was placed with, not `switches` as they stand now; `readUnit`
  // sets the latter from the former.
  if (!unit.placedSwitches.attackable) writer.more("unattackable");
  if (!unit.placedSwitches.capturable) writer.more("uncapturable");
  for (const auto& [component, index] : unit.placedSwitches.disabledComponents) {
    writer.more("cannot", component, index);
  }
  if (unit.wasCleared) writer.more("cleared");
  if (!unit.alive) writer.more("gone");
  writer.end();
}

// The number is part of the line because the gaps left by removed registrations must survive. Both
// names are quoted, so they may be empty or hold spaces.
void writeRegistration(Writer& writer, int numberInOrder, const Trigger& trigger) {
  writer.line("registration", numberInOrder, kindNames.at(number(trigger.kind)), "player", trigger.unit.player,
              "template", trigger.unit.templateId, "unit", trigger.unit.id, "tile", trigger.tile, "when",
              trigger.when.player, trigger.when.turn, trigger.when.round, "squad", trigger.squad, "button",
              trigger.button, "controller", trigger.controllerButton, "flag", trigger.flag, "callback",
              Quoted{trigger.callbackName}, "name", Quoted{trigger.triggerName});
}

// ---- Reading

/// The words of one line.
class Line {
 public:
  // Keeps a view of the text, and so do the words that `next` returns: the text must outlive them.
  Line(std::string_view text, int number) : rest{text}, lineNumber{number} {}

  [[nodiscard]] SaveFileError error(const std::string& problem) const {
    return SaveFileError{"line " + std::to_string(lineNumber) + ": " + problem};
  }

  [[nodiscard]] bool atEnd() {
    skipSpaces();
    return rest.empty();
  }
  void requireEnd() {
    if (!atEnd()) throw error("unexpected '" + std::string{next()} + "'");
  }
  std::string_view next() {
    skipSpaces();
    if (rest.empty()) throw error("the line ends too soon");
    // At the last word `find` gives `npos`, which `std::min` cuts down to the length left. Only
    // spaces part words; a tab would belong to one.
    const auto end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
  }
  [[nodiscard]] bool nextIsInteger() {
    skipSpaces();
    // Looks at the first character alone, which is enough to tell where a list of cargo stops and
    // a word such as `fortified` begins.
    return !rest.empty() && (rest.front() == '-' || (rest.front() >= '0' && rest.front() <= '9'));
  }
  /// The next word, if it is this one.
  bool take(std::string_view word) {
    skipSpaces();
    // The word must end here as well, so `take("gone")` leaves `goner` alone. A mismatch uses up
    // nothing but leading spaces, so the caller can go on to try another word.
    if (!rest.starts_with(word) || (rest.size() > word.size() && rest[word.size()] != ' ')) return false;
    rest.remove_prefix(word.size());
    return true;
  }
  void expect(std::string_view word) {
    if (!take(word)) throw error("'" + std::string{word} + "' expected");
  }
  long long integer() {
    const std::string_view word = next();
    long long value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    // Both tests are needed: `12x` reads as 12 without an error but stops short of the word's end,
    // while a number that is too large sets the error code.
    if (read.ec != std::errc{} || read.ptr != word.data() + word.size()) {
      throw error("'" + std::string{word} + "' is no whole number");
    }
    return value;
  }
  int small() {
    const long long value = integer();
    // Keeps well inside an `int` of 32 bits, so that even the sum of two such numbers, at most
    // 2,000,000,000, does not overflow.
    if (value < -1'000'000'000 || value > 1'000'000'000) throw error(std::to_string(value) + " is out of range");
    return static_cast<int>(value);
  }
  double real() {
    const std::string_view word = next();
    double value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    if (read.ec != std::errc{} || read.ptr != word.data() + word.size()) {
      throw error("'" + std::string{word} + "' is no number");
    }
    return value;
  }
  /// A number that is neither NaN nor infinite.
  double finite() {
    const double value = real();
    if (!std::isfinite(value)) throw error("a number that is not finite");
    return value;
  }
  bool yes() {
    if (take("yes")) return true;
    if (take("no")) return false;
    throw error("'yes' or 'no' expected");
  }
  Tile tile() {
    const std::string_view word = next();
    const auto comma = word.find(',');
    Tile tile{};
    // With no comma this is the word's end, and `y` below borrows the result of `x` so that
    // nothing past the end is read; the test that follows then refuses the word. For `12,-3` the
    // parts `12` and `-3` are read, each up to its own end.
    const char* middle = word.data() + std::min(comma, word.size());
    const auto x = std::from_chars(word.data(), middle, tile.x);
    const auto y = comma == std::string_view::npos ? x : std::from_chars(middle + 1, word.data() + word.size(), tile.y);
    if (comma == std::string_view::npos || x.ec != std::errc{} || x.ptr != middle || y.ec != std::errc{} ||
        y.ptr != word.data() + word.size()) {
      throw error("'" + std::string{word} + "' is no tile");
    }
    return tile;
  }
  std::string text() {
    skipSpaces();
    if (!rest.starts_with('"')) throw error("a quoted text expected");
    std::string out;
    // Starts after the opening quote and copies in stretches up to the next quote or backslash.
    // For `"a\"b"` it takes `a`, then the escaped quote, then `b`, and stops at the closing quote.
    for (std::size_t at = 1;;) {
      const std::size_t special = rest.find_first_of("\"\\", at);
      if (special == std::string_view::npos) break;
      out.append(rest.substr(at, special - at));
      if (rest[special] == '"') {
        rest.remove_prefix(special + 1);
        return out;
      }
      if (special + 1 == rest.size()) break;  // a backslash that escapes nothing
      // An `n` stands for a line break; any other character after a backslash stands for itself.
      out += rest[special + 1] == 'n' ? '\n' : rest[special + 1];
      at = special + 2;
    }
    throw error("a text without its closing quote");
  }
  template <Enumeration E>
  E member(std::string_view what) {
    const std::string_view word = next();
    int value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    // A number is taken as it is, whether or not a member has that value, since `Writer` puts one
    // where it has no name. A caller that needs a known member has to check, as `readUnit` does
    // for the template.
    if (read.ec == std::errc{} && read.ptr == word.data() + word.size()) return static_cast<E>(value);
    // A save names hundreds of members, each looked up among a few hundred names.
    static const auto byName = [] {
      std::unordered_map<std::string_view, E> members;
      for (const auto& member : membersOf<E>()) members.emplace(member.name, member.value);
      return members;
    }();
    const auto named = byName.find(word);
    if (named == byName.end()) throw error("no " + std::string{what} + " is named " + std::string{word});
    return named->second;
  }
  template <Enumeration E>
  E id() {
    return static_cast<E>(small());
  }
  /// A unit's id, which lies below `UNIT_IDS`, or -1 where none may stand.
  UnitId unit(bool noneAllowed = true) {
    const int value = small();
    if (value < (noneAllowed ? -1 : 0) || value >= UNIT_IDS) {
      throw error(std::to_string(value) + " is no unit's id: an id lies from 0 to " + std::to_string(UNIT_IDS - 1));
    }
    return UnitId{value};
  }
  template <std::size_t N>
  int oneOf(const std::array<std::string_view, N>& names, std::string_view what) {
    const std::string_view word = next();
    const auto found = std::ranges::find(names, word);
    if (found == names.end()) throw error("no " + std::string{what} + " is named " + std::string{word});
    // The position in the table, which callers cast to the enumeration, so the tables must keep
    // its order.
    return static_cast<int>(found - names.begin());
  }

 private:
  void skipSpaces() {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }

  std::string_view rest;
  int lineNumber;
};

BoardUnit readUnit(Line& line) {
  BoardUnit unit;
  unit.id = line.unit(false);
  unit.templateId = line.member<TemplateId>("template");
  if (!nameOf(unit.templateId)) throw line.error("no unit has template " + std::to_string(number(unit.templateId)));
  line.expect("player");
  unit.playerId = line.id<PlayerId>();
  line.expect("squad");
  unit.squadId = line.id<SquadId>();
  line.expect("at");
  unit.tile = line.tile();
  line.expect("facing");
  unit.rotation = line.member<FaceDirection>("direction");
  line.expect("health");
  unit.health = line.small();
  line.expect("points");
  unit.actionPoints = line.finite();
  line.expect("of");
  unit.actionPointsPerTurn = line.finite();
  line.expect("attacks");
  unit.attacksMade = line.small();
  line.expect("of");
  unit.attacksPerTurn = line.small();
  line.expect("in");
  unit.holder = line.unit();
  while (!line.atEnd()) {
    if (line.take("cargo")) {
      // At least one id must follow `cargo`. In `cargo 12 -1 fortified` two slots are read, the
      // second one empty, and the next pass of the outer loop takes `fortified`.
      do {
        unit.cargo.push_back(line.unit());
      } while (line.nextIsInteger());
    } else if (line.take("fortified")) {
      unit.fortified = true;
    } else if (line.take("camouflaged")) {
      unit.camouflaged = true;
    } else if (line.take("reinforcements")) {
      unit.reinforcementTile = line.tile();
    } else if (line.take("sells-no")) {
      unit.notForSale.push_back(line.member<TemplateId>("template"));
    } else if (line.take("unattackable")) {
      unit.placedSwitches.attackable = false;
    } else if (line.take("uncapturable")) {
      unit.placedSwitches.capturable = false;
    } else if (line.take("cannot")) {
      const auto component = line.member<ComponentType>("component");
      unit.placedSwitches.disabledComponents.emplace_back(component, line.small());
    } else if (line.take("cleared")) {
      unit.wasCleared = true;
    } else if (line.take("gone")) {
      unit.alive = false;
    } else {
      throw line.error("unexpected '" + std::string{line.next()} + "'");
    }
  }
  // Comes after the marks, which fill in the placed switches: the copy must have them all.
  unit.switches = unit.placedSwitches;
  return unit;
}

Trigger readRegistration(Line& line) {
  Trigger trigger;
  trigger.kind = static_cast<TriggerKind>(line.oneOf(kindNames, "kind of registration"));
  line.expect("player");
  trigger.unit.player = line.id<PlayerId>();
  line.expect("template");
  trigger.unit.templateId = line.member<TemplateId>("template");
  line.expect("unit");
  trigger.unit.id = line.unit();
  line.expect("tile");
  trigger.tile = line.tile();
  line.expect("when");
  trigger.when.player = line.id<PlayerId>();
  trigger.when.turn = line.small();
  trigger.when.round = line.small();
  line.expect("squad");
  trigger.squad = line.id<SquadId>();
  line.expect("button");
  trigger.button = line.id<InteractionButton>();
  line.expect("controller");
  trigger.controllerButton = line.member<ControllerButton>("controller button");
  line.expect("flag");
  trigger.flag = line.yes();
  line.expect("callback");
  trigger.callbackName = line.text();
  line.expect("name");
  trigger.triggerName = line.text();
  return trigger;
}

/// Holders and cargo must name each other, and a holder holds no more than its slots, so that nothing that the game
/// does later finds a unit missing. A refusal names the unit's line.
void checkUnits(const std::map<UnitId, BoardUnit>& units, const std::map<UnitId, int>& lines, int nextId) {
  for (const auto& [id, unit] : units) {
    const auto refuse = [&, id = id](const std::string& problem) {
      return SaveFileError{"line " + std::to_string(lines.at(id)) + ": unit " + std::to_string(number(id)) + ": " +
                           problem};
    };
    // Otherwise the board could later hand out this id a second time.
    if (number(id) >= nextId) throw refuse("its id is not below the next unit's");
    if (unit.holder != NO_UNIT) {
      const auto holder = units.find(unit.holder);
      // Exactly one slot must name the unit: with none it would be lost, with two held twice.
      if (holder == units.end() || std::ranges::count(holder->second.cargo, id) != 1) {
        throw refuse("its holder does not hold it");
      }
    }
    // Each holder stands on the ground or in one more holder, so that taking one off ends.
    UnitId outer = unit.holder;
    // Follows the holders outwards. If 4 is in 5 and 5 in 4, the walk from 4 comes back to 4 and
    // is refused. If 3 is in 4 as well, the walk from 3 never meets 3 again, so the depth limit
    // ends it: a chain without a ring has fewer holders than there are units.
    for (std::size_t depth = 0; outer != NO_UNIT; ++depth) {
      if (outer == id || depth == units.size()) throw refuse("it is aboard itself");
      const auto holder = units.find(outer);
      if (holder == units.end()) throw refuse("a holder that it is aboard is missing");
      outer = holder->second.holder;
    }
    // The other direction: each filled slot must name a unit that says it is in here. Empty slots
    // are passed over.
    for (const UnitId cargo : unit.cargo) {
      if (cargo == NO_UNIT) continue;
      const auto aboard = units.find(cargo);
      if (aboard == units.end() || aboard->second.holder != id) throw refuse("holds what is not in it");
    }
    // Compares by value, whatever the signs of the two types. Empty slots count towards the limit
    // too.
    if (std::cmp_greater(unit.cargo.size(), cargoSlots(unit.templateId))) {
      throw refuse("more slots than its template has (" + std::to_string(cargoSlots(unit.templateId)) + ")");
    }
  }
}

}  // namespace

std::string writeSaveFile(const SavedGame& game) {
  // Goes through the parts, so that a game can also be saved from references without first being
  // copied into a `SavedGame`.
  return writeSaveFile(game.map, game.world, game.schedule, game.afterCutscene);
}

std::string writeSaveFile(std::string_view map, const World& world, const Schedule& schedule,
                          const std::vector<std::pair<std::string, int>>& afterCutscene) {
  Writer writer;
  writer.out.reserve(16'384);
  writer.line(heading, saveFileVersion);
  writer.line("map", Quoted{map});
  writer.line("clock", static_cast<long long>(schedule.clock.count()), "turn", schedule.turn, "ending",
              turnEndNames.at(static_cast<int>(schedule.turnEnd)), "by-script", schedule.scriptEndedTurn, "timers-run",
              static_cast<long long>(schedule.timersRun));
  writer.line("dice", world.dice.saved());
  writer.line("computer-calculates", world.aiCalculates);
  writer.line("camera", world.camera);
  writer.line("next-unit", world.board.nextNewId());
  for (const auto& [id, unit] : world.board.everyUnit()) writeUnit(writer, unit);
  for (const auto& [id, mission] : world.missions) {
    writer.line("mission", id, mission.rank == Rank::primary ? "primary" : "secondary", mission.status, "xp",
                mission.xp, "progress", mission.progress, "of", mission.maxProgress, "title", Quoted{mission.title});
  }
  for (const auto& [key, value] : world.values) writer.line("value", Quoted{key}, Exact{value});
  for (const auto& [player, amount] : world.gold) writer.line("gold", player, amount);
  writer.line("next-order", world.nextOrderId);
  for (const SquadOrder& order : world.orders) {
    // Left open with `begin`, since an order can carry any number of flags, including none.
    writer.begin("order", order.id, "squad", order.squad, "at", order.target.tile, "unit", order.target.unit, "radius",
                 order.radius, order.kind);
    for (const AiOrderFlag flag : order.flags) writer.more(flag);
    writer.end();
  }
  // Written out because it cannot be told from the lines below: the registrations with the highest
  // numbers may have been removed, and their numbers must not come back.
  writer.line("next-registration", schedule.nextRegistration);
  for (const auto& [numberInOrder, trigger] : schedule.registrations) writeRegistration(writer, numberInOrder, trigger);
  for (const std::string& name : schedule.removedNames) writer.line("removed", Quoted{name});
  for (const Schedule::Request& request : schedule.requests) {
    writer.line("request", "player", request.player, "turn", request.earliestTurn, "by", request.requestedBy,
                "callback", Quoted{request.callbackName});
  }
  // Taken in the order that the schedule has them, which must be that of their times, or
  // `readSaveFile` refuses the text.
  for (const Schedule::Timer& timer : schedule.timers) {
    const auto at = static_cast<long long>(timer.at.count());
    if (timer.action) {
      const UnitAction& action = *timer.action;
      writer.line("action", actionNames.at(static_cast<int>(action.kind)), "at", at, "unit", action.unit, "other",
                  action.other, "tile", action.tile);
    } else {
      writer.line("timed-call", "at", at, "by", timer.requestedBy, "callback", Quoted{timer.callbackName});
    }
  }
  for (const auto& [name, requestedBy] : afterCutscene) {
    writer.line("after-cutscene", "by", requestedBy, "callback", Quoted{name});
  }
  // The sign that the text is whole; a save cut short lacks it.
  writer.line("end");
  // A member is not moved by a plain `return`, so the move is asked for to avoid copying the text.
  return std::move(writer.out);
}

SavedGame readSaveFile(std::string_view text) {
  SavedGame game;
  World& world = game.world;
  Schedule& schedule = game.schedule;
  std::map<UnitId, BoardUnit> units;
  std::map<UnitId, int> unitLines;
  std::optional<int> nextUnit;
  std::optional<int> lastRegistration;
  // The lines that a save holds once, by the number of the line that holds each.
  std::map<std::string, int, std::less<>> single;
  bool ended = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    std::string_view content = text.substr(0, end);
    if (content.ends_with('\r')) content.remove_suffix(1);
    // The last line may lack its break; the cut then stops at the end of the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    Line line{content, ++lineNumber};
    if (lineNumber == 1) {
      if (!content.starts_with(heading)) throw line.error("this is no saved game of these maps");
      line.expect(heading);
      const long long version = line.integer();
      line.requireEnd();
      if (version != saveFileVersion) {
        throw line.error("a save of version " + std::to_string(version) + "; this build reads version " +
                         std::to_string(saveFileVersion));
      }
      continue;
    }
    if (content.starts_with('#')) continue;  // a note for the reader
    // Notes may still follow `end`, but a blank line after it is refused like other text.
    if (ended) throw line.error("text after the end");
    if (line.atEnd()) continue;
    const std::string_view keyword = line.next();
    // The keywords listed may come more than once. Any other is entered in `single`, whose
    // `emplace` fails on the second one; the `&&` keeps the listed ones from being entered. A new
    // keyword for repeated lines has to be added here.
    if (keyword != "unit" && keyword != "mission" && keyword != "value" && keyword != "gold" && keyword != "order" &&
        keyword != "registration" && keyword != "removed" && keyword != "request" && keyword != "timed-call" &&
        keyword != "action" && keyword != "after-cutscene" &&
        !single.emplace(std::string{keyword}, lineNumber).second) {
      throw line.error("a second '" + std::string{keyword} + "' line");
    }
    if (keyword == "end") {
      ended = true;
    } else if (keyword == "map") {
      game.map = line.text();
    } else if (keyword == "clock") {
      // Timers are compared with this clock as they are read, so its line has to come before
      // theirs.
      schedule.clock = Schedule::Moment{line.integer()};
      line.expect("turn");
      schedule.turn = line.small();
      line.expect("ending");
      schedule.turnEnd = static_cast<Schedule::TurnEnd>(line.oneOf(turnEndNames, "end of turn"));
      line.expect("by-script");
      schedule.scriptEndedTurn = line.yes();
      line.expect("timers-run");
      schedule.timersRun = static_cast<long>(line.integer());
      if (schedule.clock < Schedule::Moment{0} || schedule.clock > latest || schedule.turn < 0) {
        throw line.error("the clock or the turn is out of range");
      }
    } else if (keyword == "dice") {
      const std::string_view word = line.next();
      // Read apart from `integer`, because the state is a 64-bit number without a sign and may
      // exceed a `long long`.
      std::uint64_t state = 0;
      const auto read = std::from_chars(word.data(), word.data() + word.size(), state);
      if (read.ec != std::errc{} || read.ptr != word.data() + word.size()) throw line.error("no random state");
      world.dice = Dice{state};
    } else if (keyword == "computer-calculates") {
      world.aiCalculates = line.yes();
    } else if (keyword == "camera") {
      world.camera = line.tile();
    } else if (keyword == "next-unit") {
      nextUnit = line.small();
      // `UNIT_IDS` itself is allowed: it means that no id is left for a new unit.
      if (*nextUnit < 0 || *nextUnit > UNIT_IDS) throw line.error("the next unit's id is out of range");
    } else if (keyword == "unit") {
      BoardUnit unit = readUnit(line);
      const UnitId id = unit.id;
      if (!units.emplace(id, std::move(unit)).second) throw line.error("a second unit with this id");
      unitLines.emplace(id, lineNumber);
    } else if (keyword == "mission") {
      const auto id = line.id<MissionId>();
      MissionState mission;
      if (line.take("primary")) {
        mission.rank = Rank::primary;
      } else {
        line.expect("secondary");
      }
      mission.status = line.member<MissionStatus>("mission status");
      line.expect("xp");
      mission.xp = line.small();
      line.expect("progress");
      mission.progress = line.small();
      line.expect("of");
      mission.maxProgress = line.small();
      line.expect("title");
      mission.title = line.text();
      if (!world.missions.emplace(id, std::move(mission)).second) throw line.error("a second mission with this id");
    } else if (keyword == "value") {
      std::string key = line.text();
      // Read with `real` and not `finite`: a value may be NaN or infinite, unlike a unit's points.
      const double value = line.real();
      if (!world.values.emplace(std::move(key), value).second) throw line.error("a second value with this key");
    } else if (keyword == "gold") {
      const auto player = line.id<PlayerId>();
      world.gold[player] = line.small();
    } else if (keyword == "next-order") {
      world.nextOrderId = line.small();
    } else if (keyword == "order") {
      const auto id = line.id<OrderId>();
      line.expect("squad");
      const auto squad = line.id<SquadId>();
      line.expect("at");
      const Tile tile = line.tile();
      line.expect("unit");
      const auto unit = line.unit();
      line.expect("radius");
      const int radius = line.small();
      SquadOrder order{id, squad, Target{tile, unit}, radius, line.member<AiOrder>("order"), {}};
      while (!line.atEnd()) order.flags.insert(line.member<AiOrderFlag>("order flag"));
      world.orders.push_back(std::move(order));
    } else if (keyword == "next-registration") {
      schedule.nextRegistration = line.small();
    } else if (keyword == "registration") {
      const int numberInOrder = line.small();
      // Rising numbers also rule out a repeated one, so the `emplace` below does not meet a taken
      // key.
      if (lastRegistration && numberInOrder <= *lastRegistration) throw line.error("registrations out of order");
      lastRegistration = numberInOrder;
      schedule.registrations.emplace(numberInOrder, readRegistration(line));
    } else if (keyword == "removed") {
      schedule.removedNames.insert(line.text());
    } else if (keyword == "request") {
      Schedule::Request request{};
      line.expect("player");
      request.player = line.id<PlayerId>();
      line.expect("turn");
      request.earliestTurn = line.small();
      line.expect("by");
      request.requestedBy = line.small();
      line.expect("callback");
      request.callbackName = line.text();
      schedule.requests.push_back(std::move(request));
    } else if (keyword == "timed-call" || keyword == "action") {
      Schedule::Timer timer;
      if (keyword == "action") timer.action = UnitAction{};
      if (timer.action) timer.action->kind = static_cast<UnitAction::Kind>(line.oneOf(actionNames, "action"));
      line.expect("at");
      timer.at = Schedule::Moment{line.integer()};
      if (timer.at < schedule.clock || timer.at > latest) throw line.error("falls due before the clock or too late");
      // Equal times are allowed and keep the order of their lines.
      if (!schedule.timers.empty() && timer.at < schedule.timers.back().at) throw line.error("out of order of time");
      if (timer.action) {
        line.expect("unit");
        timer.action->unit = line.unit();
        line.expect("other");
        timer.action->other = line.unit();
        line.expect("tile");
        timer.action->tile = line.tile();
      } else {
        line.expect("by");
        timer.requestedBy = line.small();
        line.expect("callback");
        timer.callbackName = line.text();
      }
      schedule.timers.push_back(std::move(timer));
    } else if (keyword == "after-cutscene") {
      line.expect("by");
      const int requestedBy = line.small();
      line.expect("callback");
      game.afterCutscene.emplace_back(line.text(), requestedBy);
    } else {
      throw line.error("unknown line '" + std::string{keyword} + "'");
    }
    line.requireEnd();
  }
  // Carries the number of the last line for errors about the whole text, or 1 where there were no
  // lines.
  const Line last{"", std::max(lineNumber, 1)};
  if (lineNumber == 0) throw last.error("an empty file is no saved game");
  if (!ended) throw last.error("the save breaks off: its last line 'end' is missing");
  // These cannot be left out. Other single lines, such as `map` or `camera`, may be missing, and
  // the game then keeps its starting values for them.
  for (const std::string_view needed : {"clock", "dice", "next-unit"}) {
    if (!single.contains(needed)) throw last.error("the save lacks its '" + std::string{needed} + "' line");
  }
  if (lastRegistration && *lastRegistration >= schedule.nextRegistration) {
    const auto said = single.find("next-registration");
    throw Line{"", said == single.end() ? lineNumber : said->second}.error(
        "a registration is numbered beyond 'next-registration'");
  }
  // Waits until all lines are read, since a unit may name a holder on a later line. `nextUnit` has
  // a value by now, as its line was required above.
  checkUnits(units, unitLines, *nextUnit);
  world.board.restore(std::move(units), *nextUnit);
  return game;
}

}  // namespace campaign
