/*
 * Plays one play in two games side by side, one of them resumed from a save again and again, and
 * fails at the first difference. Each step goes to the resumed game first. After a resume, that
 * game calls compare, which brings the plain game up to the same point, turns both into lines of
 * text and looks for the first pair that differs. Then the plain game takes the step as well. The
 * order matters: compare relies on the plain game not yet having had the step in hand.
 */
#include "playmap/Differential.h"

#include <algorithm>
#include <set>

#include "headless/Errors.h"

namespace campaign {
namespace {

std::string describeButton(const ButtonState& state) {
  return words(state.enabled ? "enabled" : "disabled", state.blocked ? "blocked" : "unblocked",
               state.highlighted ? "highlighted" : "plain");
}

std::string describeUnit(const BoardUnit& unit) {
  std::string line = words("unit", unit.id, unit.templateId, "player", unit.playerId, "at", place(unit.tile), "health",
                           unit.health, "points", unit.actionPoints, "squad", unit.membership(), "in", unit.holder);
  line = words(line, unit.switches.attackable ? "attackable" : "unattackable",
               unit.switches.capturable ? "capturable" : "uncapturable");
  // Sorted as a copy, so that two units with the same components switched off give the same line,
  // whatever order they were switched off in.
  std::vector<std::pair<ComponentType, int>> off = unit.switches.disabledComponents;
  std::ranges::sort(off);
  for (const auto& [component, index] : off) line = words(line, "cannot", component, index);
  // From here on a trait is named only if the unit has it. A difference still shows, as one of the
  // two lines is then longer.
  if (unit.fortified) line = words(line, "fortified");
  if (unit.camouflaged) line = words(line, "camouflaged");
  if (unit.reinforcementTile != NO_TILE) line = words(line, "reinforcements at", place(unit.reinforcementTile));
  for (const TemplateId withheld : unit.notForSale) line = words(line, "sells no", withheld);
  return line;
}

PlayOptions withResumes(PlayOptions options) {
  options.resume = true;
  return options;
}

}  // namespace

// Gives the state as lines that can be compared one by one, so everything in them must come in an
// order that does not depend on the game's history. The caller passes the same buttons for both
// games, and the number of subtitles already compared.
std::vector<std::string> describeGame(const HeadlessEngine& game, std::size_t subtitlesFrom,
                                      const std::vector<InteractionButton>& buttons) {
  std::vector<std::string> lines;
  const Dispatcher& dispatcher = game.dispatcher;
  lines.push_back(words("outcome", outcomeName(game.outcome())));
  for (std::size_t index = subtitlesFrom; index < game.journal.subtitles.size(); ++index) {
    const ShownSubtitle& shown = game.journal.subtitles[index];
    std::string line = words("subtitle", shown.key);
    for (const auto& [name, value] : shown.parameters) line = words(line, name + '=' + word(value));
    lines.push_back(line);
  }
  // Closes the subtitles, whose number may differ. If one game shows a text more, the message sets
  // that text against this line and not against an unrelated mission.
  lines.emplace_back("no further subtitle");
  for (const auto& [id, mission] : game.world.missions) {
    lines.push_back(words("mission", id, mission.title, mission.rank == Rank::primary ? "primary" : "secondary",
                          mission.status, "progress", mission.progress, "of", mission.maxProgress, "xp", mission.xp));
  }
  Board& board = const_cast<Board&>(game.world.board);
  for (const UnitId id : board.select([](const BoardUnit&) { return true; })) {
    lines.push_back(describeUnit(board.record(id)));
  }
  // Sorts the registrations by their text and leaves out their numbers, so registering in another
  // order is no difference. A multiset keeps duplicates, so a trigger registered twice instead of
  // once does count.
  std::multiset<std::string> registrations;
  for (const auto& [number, trigger] : dispatcher.registry.all()) registrations.insert(describeRegistration(trigger));
  for (const std::string& registration : registrations) lines.push_back("registration " + registration);
  for (const auto& [key, value] : game.world.values) lines.push_back(words("value", key, value));
  for (const auto& [player, amount] : game.world.gold) lines.push_back(words("gold", player, amount));
  for (const SquadOrder& order : game.world.orders) {
    std::string line = words("order", order.id, "squad", order.squad, "at", place(order.target.tile), "unit",
                             order.target.unit, "radius", order.radius, order.kind);
    for (const AiOrderFlag flag : order.flags) line = words(line, flag);
    lines.push_back(line);
  }
  const Controls& controls = game.controls;
  for (const InteractionButton button : buttons) {
    // A button without an entry of its own has the state of all other buttons, so an entry equal
    // to that state makes no difference.
    const auto found = controls.buttons.find(button);
    lines.push_back(words("button", button,
                          describeButton(found != controls.buttons.end() ? found->second : controls.otherButtons)));
  }
  lines.push_back(words("other buttons", describeButton(controls.otherButtons)));
  lines.push_back(words("button END_TURN", describeButton(controls.endTurnButton)));
  // No list means that no tile is locked, which is not the same as an empty list. The tiles are
  // sorted by x, then y, as their order has no meaning.
  if (controls.openTiles) {
    std::vector<Tile> open = *controls.openTiles;
    std::ranges::sort(open, {}, [](Tile tile) { return std::pair{tile.x, tile.y}; });
    std::string line = "open tiles";
    for (const Tile tile : open) line = words(line, place(tile));
    lines.push_back(line);
  } else {
    lines.emplace_back("every tile open");
  }
  lines.push_back(words("camera", place(game.world.camera)));
  for (const std::string& line : dispatcher.pending()) lines.push_back("pending " + line);
  // Last, as a difference in time mostly follows from one of the above.
  lines.push_back(words("time", dispatcher.now(), "turn", dispatcher.turn().turn));
  return lines;
}

Differential::Differential(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts,
                           PlayOptions options)
    : plain{scenario, loader, texts, sameGame(options)}, resumed{scenario, loader, texts, withResumes(options)} {
  // The callback holds the address of this object, so the object must stay where it was made.
  resumed.afterResume = [this] { compare(); };
}

void Differential::run(const Play& play) {
  // Calls are recorded just for plays that have expectations about them. Both games must be told
  // before the first step, or earlier calls would be missing.
  if (std::ranges::count(play.steps, StepRole::callExpectation, &Step::role) > 0) {
    plain.game.journal.keepsCalls = resumed.game.journal.keepsCalls = true;
  }
  for (const Step& step : play.steps) perform(step);
  finish();
}

void Differential::perform(const Step& step) {
  // Kept for the messages of compare and checkReadBack, which run inside the resumed game's step.
  // The line is kept apart, as it is still needed after the last step.
  stepInHand = &step;
  lastLine = step.line;
  inResumed([&] { resumed.perform(step); });
  stepInHand = nullptr;
  // Runs only once the resumed game has finished the step, and so after any comparison made on the
  // way.
  plain.perform(step);
}

// No step is in hand any more, so a difference found here is reported as being after the last
// step.
void Differential::finish() {
  inResumed([&] { resumed.finish(); });
  plain.letRun();
}

void Differential::inResumed(const std::function<void()>& work) const {
  try {
    work();
  } catch (const Difference&) {
    throw;
  } catch (const ScenarioError& failure) {
    // Any other failure in the resumed game gets a note that resumes were at work, as the same
    // play may well pass without them.
    throw ScenarioError{plain.scenario.fileName, lastLine, "with a resume before each step, " + failure.problem};
  }
}

// A map that forgets to read a saved variable back compiles and plays, and goes on with its start value.
void Differential::checkReadBack() const {
  const HeadlessEngine& game = resumed.game;
  for (const DeclaredName& name : game.dispatcher.declaredNames()) {
    // Passes over names of other kinds and saved variables that the resumed game does not list as
    // held.
    if (name.kind != NameKind::savedVariable || !game.sinceResume.held.contains(name.text)) continue;
    if (game.sinceResume.read.contains(name.text)) continue;
    const std::string where = stepInHand ? "before '" + stepInHand->text + "'" : "after the last step";
    throw Difference{plain.scenario.fileName, lastLine,
                     words("the resumed game never reads back the saved variable", name.text, where,
                           "(is loadValues a game-resume trigger?)")};
  }
}

void Differential::compare() {
  // Goes first because it names the cause. A variable that was not read back would otherwise show
  // up below as some difference that follows from it.
  checkReadBack();
  // The plain game goes as far as the resumed one.
  plain.catchUp(resumed.game.dispatcher.timersRun());
  // The buttons of both games together, so that both descriptions have the same button lines. One
  // that is set in a single game is then compared with the other game's general state.
  std::set<InteractionButton> named;
  for (const Controls* controls : {&plain.game.controls, &resumed.game.controls}) {
    for (const auto& [button, state] : controls->buttons) named.insert(button);
  }
  const std::vector<InteractionButton> buttons{named.begin(), named.end()};
  const auto before = describeGame(plain.game, plainSubtitles, buttons);
  const auto after = describeGame(resumed.game, resumedSubtitles, buttons);
  // Moved on after both descriptions are made, so each subtitle is compared once. With 3 texts
  // compared so far, the next comparison starts at index 3. Each game has its own count, as their
  // journals are separate.
  plainSubtitles = plain.game.journal.subtitles.size();
  resumedSubtitles = resumed.game.journal.subtitles.size();
  // Stops at the first unequal pair or where the shorter list ends. The games agree only if both
  // lists ended together.
  const auto [first, second] = std::ranges::mismatch(before, after);
  if (first == before.end() && second == after.end()) return;
  const std::string where = stepInHand ? "before '" + stepInHand->text + "'" : "after the last step";
  // An iterator at the end must not be read. It means that this game's description ran out first,
  // and the message says so.
  const std::string plainly = first == before.end() ? "nothing more" : *first;
  const std::string afterResume = second == after.end() ? "nothing more" : *second;
  throw Difference{plain.scenario.fileName, lastLine,
                   "a resumed game differs " + where + ": plainly '" + plainly + "', resumed '" + afterResume + "'"};
}

}  // namespace campaign
