// A script whose behaviour a test gives as lambdas, so that a table can hold a different script in each row.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/InlinePlay.h"

namespace campaign {

struct Probe;

/// `first` and `second` are the bodies of the callbacks of those names; `resume` is `onGameResume`.
struct Behaviour {
  std::function<void(Probe&)> start = [](Probe&) {};
  std::function<Task(Probe&)> first = {};
  std::function<Task(Probe&)> second = {};
  std::function<void(Probe&)> resume = [](Probe&) {};
};

struct Probe : MapScript {
  Probe(ScriptManager& engine, Behaviour behaviour) : MapScript{engine}, behaviour{std::move(behaviour)} {
    // The keys that the probes of the tests use; "decidedEnding" is the library's, which a probe stands in for.
    for (const std::string_view key : {"v", "kept", "handedOn", "kills", "decidedEnding"}) {
      declareName(NameKind::savedKey, key);
    }
  }

  void onGameStart() override { behaviour.start(*this); }
  void onGameResume() override { behaviour.resume(*this); }

  template <class... Words>
  void say(const Words&... said) {
    engine.print(words(said...));
  }

  SCRIPT_CALLBACK(Task, first) { return behaviour.first(*this); }
  SCRIPT_CALLBACK(Task, second) { return behaviour.second(*this); }
  SCRIPT_CALLBACK(void, a) { say("a"); }
  SCRIPT_CALLBACK(void, b) { say("b"); }
  SCRIPT_CALLBACK(void, turn, Turn event) { say("turn", event.playerId, event.turn, event.round); }
  SCRIPT_CALLBACK(void, unit, Unit event) { say("unit", event.getId(), "health", event.getHealth()); }
  SCRIPT_CALLBACK(void, squad, SquadId event) { say("squad", event); }
  SCRIPT_CALLBACK(void, entered, EnterTile event) { say("entered", event.tile, "by", event.unitId); }
  SCRIPT_CALLBACK(void, captured, Captured event) { say("captured for", event.captured.getPlayerId()); }
  SCRIPT_CALLBACK(void, cleared, BunkerCleared event) { say("cleared for", event.bunker.getPlayerId()); }
  SCRIPT_CALLBACK(void, carried, Transported event) { say("carried", event.unit.getId(), "by", event.holder.getId()); }
  SCRIPT_CALLBACK(void, mine, MineContact event) { say("mine", event.tile, "by", event.unitId); }
  SCRIPT_CALLBACK(void, defend, DefendCall event) { say("defend", event.unitId, event.tile, event.radius); }
  SCRIPT_CALLBACK(void, orders, AiCalculation event) { say("orders", static_cast<int>(event.allMainOrderData.size())); }
  SCRIPT_CALLBACK(void, attacked, HasAttacked event) {
    std::vector<UnitId> hit;
    for (const Unit unit : event.allUnitsHit) hit.push_back(unit.getId());
    say(event.isAoe ? "area" : "single", "attack by", event.attacker.getId(), "on",
        event.defender ? event.defender->getId() : NO_UNIT, "hitting", hit);
  }

  Behaviour behaviour;
};

inline ScriptLoader probe(Behaviour behaviour) {
  return [behaviour](ScriptManager& engine) { return std::make_unique<Probe>(engine, behaviour); };
}

/// A few units of each side, to put before a play's steps.
inline const std::string skirmish = R"(
  unit 0 US_SHIP_AC player 0 at 0,9
  unit 1 US_TANK_LIGHT player 0 at 1,1
  unit 2 US_TRANSPORTER player 0 at 2,1
  unit 3 US_INFANTRY_MG player 0 in 2
  unit 4 JP_HEADQUARTER player 1 at 9,9
  unit 5 6 JP_TANK_LIGHT player 1 at 5,5 squad 1
  unit 7 BUNKER player 1 at 7,5
  unit 8 JP_TRANSPORTER player 1 at 8,5 squad 2
  unit 9 JP_INFANTRY_MG player 1 in 8 squad 2
  unit 10 MINE_LAND player 1 at 3,3
)";

}  // namespace campaign
