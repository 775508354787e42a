// Steps about the game as a whole: its start, its turns, and what a play decides in its place.
#include <algorithm>

#include "headless/Errors.h"
#include "playmap/StepForms.h"

namespace campaign {
namespace {

Deed start(WordReader&) {
  return [](Playthrough& play) { play.game.start(); };
}

Deed resume(WordReader&) {
  return [](Playthrough& play) { play.game.resume(); };
}

/// A save that a version of the map wrote before it had these keys.
Deed resumeWithout(WordReader& reader) {
  std::vector<std::string> keys;
  std::vector<std::string> callbacks;
  while (!reader.atEnd() && !reader.take("registrations")) keys.push_back(reader.word("a saved key"));
  while (!reader.atEnd()) callbacks.push_back(reader.word("a callback"));
  if (keys.empty() && callbacks.empty()) static_cast<void>(reader.word("a saved key"));
  // The names are checked when the step is performed, not when it is read, since only the running
  // game knows what it has declared and registered by then.
  return [keys, callbacks](Playthrough& play) {
    for (const std::string& key : keys) {
      // A saved list goes by its name too, with all its keys.
      const std::vector<DeclaredName> names = play.game.dispatcher.declaredNames();
      const bool list = std::ranges::any_of(
          names, [&](const DeclaredName& name) { return name.kind == NameKind::savedList && name.text == key; });
      if (!list) requireSavedKey(play, key);
    }
    for (const std::string& callback : callbacks) {
      // The registry is searched as it stands at this moment, so a callback that is registered
      // only later in the play is refused.
      const bool registered = std::ranges::any_of(play.game.dispatcher.registry.all(), [&](const auto& entry) {
        return entry.second.callbackName == callback;
      });
      if (!registered) throw Refused{"no registration of " + callback + " to leave out"};
    }
    play.game.resume(keys, callbacks);
  };
}

Deed endTurn(WordReader&) {
  return [](Playthrough& play) { play.players.endTurn(); };
}

Deed skipToRound(WordReader& reader) {
  // A goal that is the current turn is refused like a past one. With turn 2 current, a goal of 5,
  // and each end of turn moving on by one once the script has run, the loop ends turns 2 and 3 and
  // runs them out, then ends turn 4 and returns while turn 5 has yet to begin.
  return [goal = readTurn(reader)](Playthrough& play) {
    Dispatcher& dispatcher = play.game.dispatcher;
    if (dispatcher.turn().turn >= goal) throw Refused{"that turn has begun already"};
    while (dispatcher.turn().turn < goal) {
      play.players.endTurn();
      // The last turn is left to begin like any other action, so that `after` can come in the middle of it.
      if (dispatcher.turn().turn + 1 == goal) return;
      dispatcher.runUntilIdle();
    }
  };
}

Deed call(WordReader& reader) {
  const std::string name = reader.word("a development aid");
  // The unit is optional: without one this function stays empty, and the aid is called with a
  // default event.
  const OneUnit unit = reader.atEnd() ? nullptr : readUnit(reader);
  return [=](Playthrough& play) {
    play.players.requireGame();
    // `callAnything` lifts only the scenario's list of aids; the callback must exist in either
    // case.
    const bool allowed = play.options.callAnything || std::ranges::count(play.scenario.aids, name) > 0;
    if (!allowed || !play.game.dispatcher.hasCallback(name)) throw Refused{words(name, "is no development aid")};
    Event event;
    if (unit) {
      const BoardUnit* given = play.board().find(unit(play));
      if (!given) throw Refused{words("there is no unit", unit(play))};
      event = play.game.battlefield.handle(*given);
    }
    play.game.dispatcher.call(name, std::move(event));
  };
}

Deed rolls(WordReader& reader) {
  // Reading the first result outside the loop makes at least one necessary.
  std::vector<int> results{reader.integer()};
  while (!reader.atEnd()) results.push_back(reader.integer());
  // Results queue behind those still waiting: `rolls 3 5` and then `rolls 1` leave 3, 5, 1 if none
  // is used in between.
  return [=](Playthrough& play) { std::ranges::copy(results, std::back_inserter(play.game.circumstances.rolls)); };
}

Deed seed(WordReader& reader) {
  return [seed = reader.count()](Playthrough& play) {
    // Rolls still waiting are dropped along with the old dice, so a play that wants both must give
    // `rolls` after `seed`.
    play.game.circumstances.rolls.clear();
    play.game.world.dice = Dice(seed);
  };
}

Victim readVictim(WordReader& reader) {
  if (reader.take("nobody")) return Victim::nobody;
  if (reader.take("target")) return Victim::target;
  if (reader.take("attacker")) return Victim::attacker;
  if (reader.take("both")) return Victim::both;
  if (reader.take("crew")) return Victim::crew;
  // Nothing is returned after this, so `fail` has to throw.
  reader.fail("'target', 'attacker', 'both', 'nobody' or 'crew'");
}

Deed scriptedKills(WordReader& reader) {
  std::vector<Victim> victims{readVictim(reader)};
  while (!reader.atEnd()) victims.push_back(readVictim(reader));
  return [=](Playthrough& play) { std::ranges::copy(victims, std::back_inserter(play.game.circumstances.victims)); };
}

// The state is a template argument so that each of the two forms is a plain function that fits the
// table, with nothing to capture.
template <bool connected>
Deed controller(WordReader&) {
  return [](Playthrough& play) { play.game.circumstances.controllerConnected = connected; };
}

Deed let(WordReader& reader) {
  const std::string name = readUnitName(reader);
  reader.require("=");
  // The unit is looked up once, when the step is performed, and the name keeps that id whatever
  // happens to the unit later. Using a name again replaces its unit.
  return [name, unit = readUnit(reader)](Playthrough& play) { play.names.insert_or_assign(name, unit(play)); };
}

// The role decides what later steps see: `Playthrough` moves its mark of the last action for an
// action only, so expectations after a preparation still look back to the action before it.
constexpr StepForm forms[]{
    {"start", StepRole::action, start},
    {"resume", StepRole::action, resume, true},
    {"resume without", StepRole::action, resumeWithout, true},
    {"end turn", StepRole::action, endTurn},
    {"skip to round", StepRole::action, skipToRound},
    {"call", StepRole::action, call},
    {"rolls", StepRole::preparation, rolls},
    {"seed", StepRole::preparation, seed},
    {"scripted kills", StepRole::preparation, scriptedKills},
    {"controller on", StepRole::preparation, controller<true>},
    {"controller off", StepRole::preparation, controller<false>},
    {"let", StepRole::preparation, let},
};

}  // namespace

std::span<const StepForm> gameSteps() { return forms; }

}  // namespace campaign
