// What units and squads do, attacks apart.
#include "playmap/StepForms.h"

namespace campaign {
namespace {

/// `U by U` and `U into U`, for the actions that take two units in that order.
Deed twoUnits(WordReader& reader, std::string_view between, void (Players::*action)(UnitId, UnitId)) {
  // The two reads are statements of their own because each takes words off the same reader: the
  // first unit, then the word between, then the second unit. As arguments of one call they could
  // run in either order.
  const OneUnit first = readUnit(reader);
  reader.require(between);
  const OneUnit second = readUnit(reader);
  // The units are looked up when the step is played, not when the line is read. The readers are
  // captured by copy, as the locals are gone by then.
  return [=](Playthrough& play) { (play.players.*action)(first(play), second(play)); };
}

Deed capture(WordReader& reader) { return twoUnits(reader, "by", &Players::capture); }
Deed sight(WordReader& reader) { return twoUnits(reader, "by", &Players::sight); }
Deed disarm(WordReader& reader) { return twoUnits(reader, "by", &Players::disarm); }
Deed board(WordReader& reader) { return twoUnits(reader, "into", &Players::board); }

Deed detect(WordReader& reader) {
  const SomeUnits mines = readUnits(reader);
  reader.require("by");
  // The finder is read while the lambda is being made, so after "by" and before this function
  // returns. Moving the read into the body would leave its words unread on the line.
  return [mines, finder = readUnit(reader)](Playthrough& play) { play.players.detect(mines(play), finder(play)); };
}

Deed move(WordReader& reader) {
  const OneUnit unit = readUnit(reader);
  reader.require("to");
  const Tile goal = reader.tile();
  // The goal stands first on the line but goes last in the path: `to A via B C` gives B, C, A.
  // Without "via" the path holds the goal alone.
  std::vector<Tile> path;
  if (reader.take("via")) path = reader.tiles();
  path.push_back(goal);
  return [=](Playthrough& play) { play.players.move(unit(play), path); };
}

Deed select(WordReader& reader) {
  return [unit = readUnit(reader)](Playthrough& play) { play.players.select(unit(play)); };
}

// Takes no words, but keeps the reader parameter so that it fits the table of forms like the
// others.
Deed deselect(WordReader&) {
  return [](Playthrough& play) { play.players.deselect(); };
}

Deed unload(WordReader& reader) {
  const OneUnit unit = readUnit(reader);
  reader.require("to");
  return [unit, tile = reader.tile()](Playthrough& play) { play.players.unload(unit(play), tile); };
}

Deed supply(WordReader& reader) {
  const OneUnit unit = readUnit(reader);
  reader.require("by");
  const OneUnit supplier = readUnit(reader);
  // Without "to" the unit is supplied up to FULL_HEALTH.
  const int health = reader.take("to") ? reader.integer(1) : FULL_HEALTH;
  return [=](Playthrough& play) { play.players.supply(unit(play), supplier(play), health); };
}

Deed rotate(WordReader& reader) {
  const OneUnit unit = readUnit(reader);
  reader.require("to");
  return [unit, direction = reader.direction()](Playthrough& play) { play.players.rotate(unit(play), direction); };
}

Deed buy(WordReader& reader) {
  const TemplateId templateId = reader.templateId();
  reader.require("from");
  const OneUnit base = readUnit(reader);
  // Stays empty when the line has no "at", and goes to Players::buy like that, which leaves the
  // place open.
  std::optional<Tile> tile;
  if (reader.take("at")) tile = reader.tile();
  return [=](Playthrough& play) { play.players.buy(templateId, base(play), tile); };
}

Deed build(WordReader& reader) {
  const TemplateId templateId = reader.templateId();
  reader.require("by");
  const OneUnit builder = readUnit(reader);
  reader.require("at");
  const Tile tile = reader.tile();
  return [=](Playthrough& play) { play.players.build(templateId, builder(play), tile); };
}

Deed sonarFinds(WordReader& reader) {
  return [unit = readUnit(reader)](Playthrough& play) { play.players.findBySonar(unit(play)); };
}

Deed squad(WordReader& reader) {
  const SquadId id = reader.squad();
  // The squad comes before its verb, so one form serves four actions, told apart here. A take that
  // finds other words leaves them for the next try.
  if (reader.take("calculates")) return [id](Playthrough& play) { play.players.calculate(id); };
  if (reader.take("calls support")) return [id](Playthrough& play) { play.players.callSupport(id); };
  if (reader.take("calls retreat")) return [id](Playthrough& play) { play.players.callRetreat(id); };
  // The last verb is tested the other way round, so that a line with none of the four fails with
  // the whole list of choices.
  if (!reader.take("finishes")) reader.fail("'calculates', 'finishes', 'calls support' or 'calls retreat'");
  // A number may follow "finishes". Without one the empty count is handed on.
  std::optional<int> count;
  if (!reader.atEnd()) count = reader.count();
  return [=](Playthrough& play) { play.players.finishOrders(id, count); };
}

// Each entry pairs the opening words of a step with its reader, which starts behind those words. A
// new action needs its reader above and an entry here.
constexpr StepForm forms[]{
    {"move", StepRole::action, move},     {"capture", StepRole::action, capture},
    {"select", StepRole::action, select}, {"deselect", StepRole::action, deselect},
    {"board", StepRole::action, board},   {"unload", StepRole::action, unload},
    {"supply", StepRole::action, supply}, {"rotate", StepRole::action, rotate},
    {"buy", StepRole::action, buy},       {"build", StepRole::action, build},
    {"detect", StepRole::action, detect}, {"disarm", StepRole::action, disarm},
    {"sight", StepRole::action, sight},   {"sonar finds", StepRole::action, sonarFinds},
    {"squad", StepRole::action, squad},
};

}  // namespace

// The span refers to the table itself, which lasts as long as the program, so callers may keep it.
std::span<const StepForm> actionSteps() { return forms; }

}  // namespace campaign
