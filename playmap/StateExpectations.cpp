// Expectations about the game as it stands, units apart.
#include <algorithm>
#include <cmath>

#include "headless/Errors.h"
#include "playmap/StepForms.h"

namespace campaign {
namespace {

// The form has no further words to read. The expected outcome is a template argument, so that one
// function serves four rows of the table.
template <Outcome expected>
Deed outcome(WordReader&) {
  return [](Playthrough& play) {
    expectThat(play.game.outcome() == expected, "the outcome is", outcomeName(play.game.outcome()));
  };
}

// Tests for the mission before looking it up, so that a missing one is a failed expectation with
// its id and not an exception from at().
const MissionState& missionOf(Playthrough& play, MissionId id) {
  expectThat(play.game.world.missions.contains(id), "there is no mission", id);
  return play.game.world.missions.at(id);
}

Deed mission(WordReader& reader) {
  const MissionId id = reader.mission();
  // The capture is filled while the step is parsed, so a wrong status fails before any play runs.
  // Only the body waits for the play. The other expectations split their work in the same way.
  return [id, status = reader.member<MissionStatus>("a mission status")](Playthrough& play) {
    expectThat(missionOf(play, id).status == status, "it is", missionOf(play, id).status);
  };
}

// An entry in `missions` fails this whatever its status, so a finished mission counts as existing.
Deed noMission(WordReader& reader) {
  return
      [id = reader.mission()](Playthrough& play) { expectThat(!play.game.world.missions.contains(id), "it exists"); };
}

Deed progress(WordReader& reader) {
  const MissionId id = reader.mission();
  const int count = reader.integer();
  std::optional<int> maximum;
  if (reader.take("of")) maximum = reader.integer();
  return [=](Playthrough& play) {
    const MissionState& state = missionOf(play, id);
    // Without `of` the maximum is compared with itself and passes: `2` accepts both 2 of 5 and 2
    // of 9, while `2 of 5` accepts only the first.
    expectThat(state.progress == count && state.maxProgress == maximum.value_or(state.maxProgress), "it is",
               state.progress, "of", state.maxProgress);
  };
}

Deed xp(WordReader& reader) {
  const MissionId id = reader.mission();
  return [id, xp = reader.integer()](Playthrough& play) {
    expectThat(missionOf(play, id).xp == xp, "it is", missionOf(play, id).xp);
  };
}

Deed value(WordReader& reader) {
  const std::string key = reader.word("a key");
  // `$tank` is the id of the unit of that name, as in `expect call`.
  const std::string unit = reader.peek().starts_with('$') ? reader.word("a unit").substr(1) : "";
  // A number is read only if no unit was named, as the name has already used up the word.
  const double given = unit.empty() ? reader.real() : 0;
  return [key, unit, given](Playthrough& play) {
    requireSavedKey(play, key);
    // The name is turned into an id only in the play, since units are known by name there and not
    // while parsing.
    const double expected = unit.empty() ? given : number(play.unitNamed(unit));
    const auto& values = play.game.world.values;
    // A key without a saved value counts as -1, so expecting -1 also holds for a key that was
    // never set.
    const double actual = values.contains(key) ? values.at(key) : -1;
    // Values are doubles, so a sum may miss by a hair: 0.1 + 0.2 differs from 0.3 by about 6e-17,
    // well inside the tolerance.
    expectThat(std::abs(actual - expected) < 1e-9, "it is", actual);
  };
}

Deed gold(WordReader& reader) {
  const PlayerId player = reader.player();
  return [player, amount = reader.integer()](Playthrough& play) {
    expectThat(play.game.world.gold[player] == amount, "it is", play.game.world.gold[player]);
  };
}

Deed round(WordReader& reader) {
  // Looks past the round's number before readTurn takes the words.
  const bool playerGiven = reader.peek(1) == "player";
  return [playerGiven, expected = readTurn(reader)](Playthrough& play) {
    const Turn turn = play.game.dispatcher.turn();
    // With a player the exact turn must match. Without one only the round counts, and the halving
    // drops the player's part: turns 6 and 7 both give round 3.
    expectThat(playerGiven ? turn.turn == expected : turn.round == expected / 2, "it is round", turn.round, "player",
               turn.playerId);
  };
}

Deed camera(WordReader& reader) {
  return [tile = reader.tile()](Playthrough& play) {
    expectThat(play.game.world.camera == tile, "it is at", place(play.game.world.camera));
  };
}

// Counts over all registrations, because several may share one trigger name.
int registrationsNamed(Playthrough& play, const std::string& name) {
  return static_cast<int>(std::ranges::count_if(play.game.dispatcher.registry.all(),
                                                [&](const auto& entry) { return entry.second.triggerName == name; }));
}

Deed trigger(WordReader& reader) {
  const std::string name = reader.word("a trigger name");
  std::optional<int> expected;
  if (!reader.atEnd()) expected = reader.count();
  return [=](Playthrough& play) {
    requireTriggerName(play, name);
    const int count = registrationsNamed(play, name);
    // With a number the count must match exactly; without one a single registration is enough.
    expectThat(expected ? count == *expected : count > 0, "it has", count, "registrations");
  };
}

Deed noTrigger(WordReader& reader) {
  return [name = reader.word("a trigger name")](Playthrough& play) {
    // A misspelt name would have no registrations either, so the name is checked before the count.
    requireTriggerName(play, name);
    expectThat(registrationsNamed(play, name) == 0, "it is registered");
  };
}

// One word from each of three pairs, in the spelling that the step uses.
std::vector<std::string> stateWords(const ButtonState& button) {
  return {button.enabled ? "enabled" : "disabled", button.blocked ? "blocked" : "unblocked",
          button.highlighted ? "highlighted" : "plain"};
}

Deed button(WordReader& reader) {
  std::optional<InteractionButton> code;
  // The end-turn button is kept apart from the others in the controls, so an empty code stands for
  // it.
  if (!reader.take("END_TURN")) code = reader.button();
  std::vector<std::string> states{reader.word("a button's state")};
  std::ranges::copy(reader.rest(), std::back_inserter(states));
  return [=](Playthrough& play) {
    Controls& controls = play.game.controls;
    const auto actual = stateWords(code ? controls.button(*code) : controls.endTurnButton);
    // The states may come in any order, and those not named aren't checked: `enabled` alone passes
    // for a blocked button too.
    for (const std::string& state : states) expectThat(std::ranges::count(actual, state) > 0, "it is", actual);
  };
}

Deed tile(WordReader& reader) {
  const Tile tile = reader.tile();
  const bool open = reader.take("open");
  if (!open && !reader.take("locked")) reader.fail("'open' or 'locked'");
  return [=](Playthrough& play) { expectThat(play.game.controls.isOpen(tile) == open, "it is not"); };
}

template <bool free>
Deed input(WordReader&) {
  return [](Playthrough& play) { expectThat(play.game.controls.inputFree() == free, "it is not"); };
}

// Reads the rest of the line as a step of its own and keeps its deed. Only `Refused` counts as
// success; any other exception passes through and fails the step. If the deed succeeds, its
// effects remain, but the expectation fails.
Deed refused(WordReader& reader) {
  if (reader.at("expect")) reader.fail("an action");
  return [deed = readStepForm(reader).read(reader)](Playthrough& play) {
    try {
      deed(play);
    } catch (const Refused&) {
      return;
    }
    expectThat(false, "it happened");
  };
}

// Gathers the rules that a play should keep whatever its story is. The first broken one ends the
// check, so later faults show only once it is gone.
Deed sound(WordReader&) {
  return [](Playthrough& play) {
    const HeadlessEngine& game = play.game;
    expectThat(game.journal.endings.size() <= 1, "a second ending was shown");
    if (const auto fault = game.scenes.fault(game.dispatcher.runs)) expectThat(false, *fault);
    if (const auto fault = game.scenes.repeated(play.scenario.mayRepeat)) expectThat(false, *fault);
    // Each mission that was reopened must be listed under `may reopen`.
    for (const MissionId id : game.journal.reopened) {
      expectThat(std::ranges::count(play.scenario.mayReopen, id) > 0, "finished mission", id, "was reopened");
    }
    if (const auto fault = game.scenes.early(play.scenario.mayMeetUnstarted)) expectThat(false, *fault);
    if (game.outcome() == Outcome::victory) {
      for (const auto& [id, mission] : game.world.missions) {
        // Only primary missions count, and only at a victory; a defeat may leave them in progress.
        const bool open = mission.rank == Rank::primary && mission.status == MissionStatus::IN_PROGRESS;
        expectThat(!open || std::ranges::count(play.scenario.mayWinOpen, id) > 0, "a victory while primary mission", id,
                   "is in progress");
      }
    }
    // In the computer's turn a script may well keep input blocked for a scene that it has asked to play next.
    if (game.dispatcher.over() || game.dispatcher.busy() || game.dispatcher.turn().playerId != PLAYER_ID) return;
    // These two are tested only in the player's turn, with the dispatcher neither over nor busy.
    // While a script runs, a cutscene or blocked input may be quite in order.
    expectThat(!game.controls.inCutscene, "a cutscene was left on");
    expectThat(!game.controls.inputBlocked, "input was left blocked");
  };
}

// No row counts as an action, not even `expect refused`, which tries one. Later expectations
// therefore still look back to the last real action.
constexpr StepRole role = StepRole::expectation;
// Each row ties the opening words of a step to the function that reads the rest. A new expectation
// needs such a function and a row here.
constexpr StepForm forms[]{
    {"expect victory", role, outcome<Outcome::victory>},
    {"expect defeat", role, outcome<Outcome::defeat>},
    {"expect ended", role, outcome<Outcome::ended>},
    {"expect unfinished", role, outcome<Outcome::unfinished>},
    {"expect mission", role, mission},
    {"expect no mission", role, noMission},
    {"expect progress", role, progress},
    {"expect xp", role, xp},
    {"expect value", role, value},
    {"expect gold", role, gold},
    {"expect round", role, round},
    {"expect camera", role, camera},
    {"expect trigger", role, trigger},
    {"expect no trigger", role, noTrigger},
    {"expect button", role, button},
    {"expect tile", role, tile},
    {"expect input free", role, input<true>},
    {"expect input blocked", role, input<false>},
    {"expect refused", role, refused},
    {"expect sound", role, sound},
};

}  // namespace

// The table lasts as long as the program, so the span stays valid for its callers.
std::span<const StepForm> stateExpectations() { return forms; }

}  // namespace campaign
