#include "playmap/RandomGestures.h"

#include <algorithm>
#include <vector>

#include "headless/UnitKinds.h"

namespace campaign {
namespace {

/// What each attack takes from both sides, so that a scenario's `health` decides which attack kills.
constexpr int damage = 100;
constexpr Tile parkingTile{0, 0};  ///< The one tile that a locked board leaves open.

/// A run is stuck after so many ideas without a new registration. The longest step needs a few dozen.
constexpr int patience = 200;
constexpr int mostIdeas = 5000;

std::vector<const Trigger*> registrations(Playthrough& play, TriggerKind kind) {
  std::vector<const Trigger*> found;
  for (const auto& [number, trigger] : play.game.dispatcher.registry.all()) {
    if (trigger.kind == kind) found.push_back(&trigger);
  }
  return found;
}

/// The open tiles on which there is something to do.
std::vector<Tile> offeredTiles(Playthrough& play) {
  const Controls& controls = play.game.controls;
  std::vector<Tile> awaited;
  for (const TriggerKind kind : {TriggerKind::TileSelected, TriggerKind::EnterTile}) {
    for (const Trigger* trigger : registrations(play, kind)) awaited.push_back(trigger->tile);
  }
  std::vector<Tile> tiles = controls.openTiles.value_or(awaited);
  const InteractionButton mode = controls.gesture.mode;
  const bool wantsFreeTile = mode != InteractionButton::NONE && mode != InteractionButton::ATTACK;
  std::erase_if(tiles, [&](Tile tile) {
    const bool hasUse = wantsFreeTile || std::ranges::count(awaited, tile) > 0 || !play.gestures.unitsOn(tile).empty();
    return tile == parkingTile || !hasUse;
  });
  if (controls.gesture.picked != NO_TILE) tiles.push_back(controls.gesture.picked);
  return tiles;
}

std::string hit(const BoardUnit& unit) {
  return unit.health > damage ? words(" wounds", unit.id, "to", unit.health - damage) : words(" kills", unit.id);
}

/// What comes of confirming the tile, with a space in front.
std::string outcomeOn(Tile tile, Playthrough& play, Dice& dice) {
  Board& board = play.board();
  const BoardUnit* self = board.find(play.game.controls.selected);
  if (!self) return "";
  if (const auto units = play.gestures.unitsOn(tile); !units.empty()) {
    const BoardUnit& target = board.record(units.front());
    if (target.playerId != AI_ID) {  // a supply never takes health away
      return dice.roll(0, 2) == 0 ? words(" heals to", dice.roll(std::min(target.health, FULL_HEALTH), FULL_HEALTH))
                                  : "";
    }
    return kindOf(target.templateId) == UnitKind::building ? "" : hit(target) + hit(*self);
  }
  std::string outcome;
  const auto stops = registrations(play, TriggerKind::EnterTile);
  if (!stops.empty() && stops.front()->tile != tile) outcome = " via " + place(stops.front()->tile);
  const auto enemies = board.select([](const BoardUnit& unit) { return unit.playerId == AI_ID; });
  if (!enemies.empty() && dice.roll(0, 2) == 0) outcome += words(" sights", enemies.front());
  return outcome;
}

class GuidedRun {
 public:
  GuidedRun(const Scenario& scenario, const ScriptLoader& loader, const TextStore& texts, int seed,
            const PlayOptions& game)
      : play{scenario, loader, texts, sameGame(game)}, dice(seed) {}

  /// Throws `ScenarioError` when it has found something.
  void run() {
    // What the first play says of the script's own attacks holds here too.
    for (const Step& step : play.scenario.plays.front().steps) {
      if (step.role != StepRole::preparation) break;
      perform(step.text);
    }
    perform(dice.roll(0, 1) == 0 ? "controller on" : "controller off");
    perform("start");
    int newest = -1;
    for (int count = 0, idle = 0; count < mostIdeas && idle < patience && !play.game.dispatcher.over(); ++count) {
      const bool hasty = improvise();
      const auto& entries = play.game.dispatcher.registry.all();
      const int latest = entries.empty() ? newest : entries.rbegin()->first;
      idle = latest > newest || hasty ? 0 : idle + 1;
      newest = std::max(newest, latest);
    }
    perform("expect sound");
    perform("expect victory");
  }

  std::string steps;

 private:
  /// True if it came in the middle of a scene.
  bool improvise() {
    const Seconds delay = 0.5s * dice.roll(0, 6);
    bool hasty = dice.roll(0, 1) == 0 && play.game.dispatcher.now() <= play.lastAction.time + delay;
    play.letRun(hasty ? std::optional{delay} : std::nullopt);
    hasty = hasty && play.game.dispatcher.busy();
    if (!hasty) play.letRun();
    const std::string idea = randomGesture(play, dice);
    if (idea.empty()) return hasty;
    const std::string text = hasty ? "after " + word(delay) + "s " + idea : idea;
    const std::size_t length = steps.size();
    steps += "  " + text + '\n';
    if (!play.attempt(parseStep(text))) steps.resize(length);
    return hasty;
  }

  void perform(const std::string& text) {
    steps += "  " + text + '\n';
    play.perform(parseStep(text));
  }

  Playthrough play;
  Dice dice;
};

}  // namespace

std::string randomGesture(Playthrough& play, Dice& dice) {
  Controls& controls = play.game.controls;
  const bool hasCursor = play.game.circumstances.controllerConnected && controls.cursorEnabled;
  std::vector<std::string> ideas;
  for (const Tile tile : offeredTiles(play)) {
    ideas.push_back("tap " + place(tile) + outcomeOn(tile, play, dice));
    if (hasCursor) ideas.push_back("cursor to " + place(tile));
  }
  if (hasCursor) ideas.push_back("cursor to " + place(parkingTile));
  // A resumed game has forgotten its buttons, but still waits for them.
  for (const auto& [number, trigger] : play.game.dispatcher.registry.all()) {
    if (trigger.button != InteractionButton::NONE) static_cast<void>(controls.button(trigger.button));
  }
  for (const auto& [code, button] : controls.buttons) {
    if (button.pressable()) ideas.push_back(words("press", code));
  }
  if (controls.endTurnButton.pressable()) ideas.emplace_back("press END_TURN");
  return ideas.empty() ? "" : ideas[dice.roll(0, static_cast<int>(ideas.size()) - 1)];
}

std::optional<std::string> followGuidanceAtRandom(const Scenario& scenario, const ScriptLoader& loader,
                                                  const TextStore& texts, int seed, const PlayOptions& game) {
  GuidedRun run{scenario, loader, texts, seed, game};
  try {
    run.run();
    return std::nullopt;
  } catch (const ScenarioError& failure) {
    return words("#", scenario.mapName, "seed", seed) + ": " + failure.problem + words("\nplay random seed", seed) +
           '\n' + run.steps;
  }
}

}  // namespace campaign
