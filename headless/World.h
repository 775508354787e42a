// The state of a game, apart from its script and its pending calls.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "headless/Board.h"
#include "library/Constants.h"

namespace campaign {

struct MissionState {
  std::string title;
  Rank rank = Rank::secondary;
  MissionStatus status = MissionStatus::NOT_STARTED;
  int xp = 0;
  int progress = 0;
  int maxProgress = -1;
};

struct SquadOrder {
  OrderId id;
  SquadId squad;
  Target target;
  int radius;
  AiOrder kind;
  std::set<AiOrderFlag> flags;
};

/// Random numbers that are the same with every compiler and standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed = 0) : state{seed} {}

  /// What a save keeps: a dice made from it rolls on as this one would.
  [[nodiscard]] std::uint64_t saved() const { return state; }

  /// Both ends included.
  int roll(int lowest, int highest) {
    std::uint64_t bits = state += 0x9e3779b97f4a7c15;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    const auto range = static_cast<std::uint64_t>(std::int64_t{highest} - lowest + 1);
    return static_cast<int>(lowest + static_cast<std::int64_t>((bits ^ (bits >> 31)) % range));
  }

 private:
  std::uint64_t state;
};

/// What a saved game keeps, but for the switches of the units.
struct World {
  Board board;
  std::map<MissionId, MissionState> missions;
  std::map<std::string, double, std::less<>> values;
  std::map<PlayerId, int> gold;
  std::vector<SquadOrder> orders;  ///< Of all squads, in the order given.
  int nextOrderId = 1;
  bool aiCalculates = true;
  Tile camera{0, 0};
  Dice dice;

  /// The orders that the squad has left, the one in hand first.
  [[nodiscard]] std::vector<SquadOrder> ordersOf(SquadId squad) const {
    std::vector<SquadOrder> found;
    for (const SquadOrder& order : orders) {
      if (order.squad == squad) found.push_back(order);
    }
    return found;
  }
};

/// Who dies in an attack that the script orders.
enum class Victim { nobody, target, attacker, both, crew };

/// What a scenario decides in place of the game.
struct Circumstances {
  std::deque<int> rolls;       ///< The next results of `random`.
  std::deque<Victim> victims;  ///< Of the script's next attacks.
  bool controllerConnected = false;
};

}  // namespace campaign
