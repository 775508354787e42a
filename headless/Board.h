// The units of a game and where they are.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/Unit.h"

namespace campaign {

inline constexpr int FULL_HEALTH = 1000;
inline constexpr double FULL_ACTION_POINTS = 10;

/// What a script can switch on a unit and a saved game forgets.
struct UnitSwitches {
  bool attackable = true;
  bool capturable = true;
  std::vector<std::pair<ComponentType, int>> disabledComponents;

  /// False while any component of that type is off.
  [[nodiscard]] bool can(ComponentType component) const;
};

/// A unit as the map's data has it before the script starts.
struct PlacedUnit {
  UnitId id = NO_UNIT;
  TemplateId templateId{};
  PlayerId player = NO_PLAYER;
  Tile tile = NO_TILE;
  SquadId squad = NO_SQUAD;
  UnitId holder = NO_UNIT;
  FaceDirection facing{};
  int health = FULL_HEALTH;
  double actionPoints = FULL_ACTION_POINTS;
  UnitSwitches switches;
};

struct BoardUnit : UnitState {
  UnitId id = NO_UNIT;
  bool alive = true;
  UnitId holder = NO_UNIT;
  std::vector<UnitId> cargo;  ///< By slot. A unit that leaves frees its slot and the others keep theirs.
  double actionPointsPerTurn = FULL_ACTION_POINTS;
  int attacksPerTurn = 1;
  int attacksMade = 0;
  bool fortified = false;
  bool camouflaged = false;
  Tile reinforcementTile = NO_TILE;
  std::vector<TemplateId> notForSale;
  UnitSwitches switches;
  UnitSwitches placedSwitches;
  bool wasCleared = false;

  /// A cleared bunker or nest still reads its squad's id, but is no longer a member.
  [[nodiscard]] SquadId membership() const { return wasCleared ? NO_SQUAD : squadId; }
};

/// How a game numbers the units that it makes, and which free slot of a holder a unit that boards takes. Of new ids
/// `ScriptManager` promises what its rule 13 says, and of slots nothing: both ways keep to that.
enum class Numbering {
  /// From 100, or from just above the highest placed id, one after another; a holder fills its lowest free slot.
  usual,
  /// As another game might: far above the placed ids and not one after another, and a holder fills its highest free
  /// slot first, so that a carrier's fifth slot is taken before its first. Ids from `FIRST_OTHER_ID` on.
  other,
};

/// The first id that the other numbering gives.
inline constexpr UnitId FIRST_OTHER_ID{100'000};

/// Units that are gone stay in here, so that a script's handles stay readable and references never dangle.
class Board {
 public:
  /// Before any unit is placed.
  void numberUnits(Numbering way);
  /// Before any unit is placed, in the usual numbering: the first id to give out, unless a placed unit has that one or
  /// a higher.
  void numberNewUnitsFrom(UnitId first) { nextId = number(first); }
  /// Throws `Refused` if the id is taken, or the holder is missing or has no room for the unit.
  void place(const PlacedUnit& placed);
  BoardUnit& create(PlayerId player, TemplateId templateId, Tile tile, SquadId squad);

  /// Any unit that ever was. Throws `std::out_of_range` for another id.
  [[nodiscard]] BoardUnit& record(UnitId id) { return units.at(id); }
  /// Any unit that ever was, or null.
  [[nodiscard]] const BoardUnit* ever(UnitId id) const;
  /// The living unit, or null.
  [[nodiscard]] BoardUnit* find(UnitId id);
  [[nodiscard]] BoardUnit* unitAt(Tile tile);
  /// The living units that pass the test, oldest first.
  template <class Test>
  [[nodiscard]] std::vector<UnitId> select(Test test) const {
    std::vector<UnitId> found;
    for (const auto& [id, unit] : units) {
      if (unit.alive && test(unit)) found.push_back(id);
    }
    return found;
  }
  [[nodiscard]] std::vector<UnitId> squad(SquadId squad) const;
  [[nodiscard]] Tile freeTileNear(Tile tile);

  [[nodiscard]] static bool hasRoom(const BoardUnit& holder, TemplateId cargo);
  /// The slot of the holder that is the `nth` that it fills, counted from 0.
  [[nodiscard]] int slotFilled(const BoardUnit& holder, int nth) const;
  /// A holder of the unit's side on the unit's tile that can take it in, or null.
  [[nodiscard]] BoardUnit* holderFor(const BoardUnit& unit);
  void load(BoardUnit& unit, BoardUnit& holder);
  /// Puts the unit on the tile, out of its holder and with its cargo.
  void put(BoardUnit& unit, Tile tile);
  /// Takes the unit and its cargo out of the game. Gives them all, the unit first.
  std::vector<UnitId> takeOff(BoardUnit& unit);

  void refill(PlayerId player);
  void forgetSwitches();

  /// Every unit that ever was, as a save keeps them.
  [[nodiscard]] const std::map<UnitId, BoardUnit>& everyUnit() const { return units; }
  /// The id that the next new unit gets.
  [[nodiscard]] int nextNewId() const { return nextId; }
  /// Numbers new units, and fills holders, as that board does: the way belongs to the game, not to a save.
  void numberLike(const Board& other) {
    numbering = other.numbering;
    idStep = other.idStep;
  }
  /// The units of a save, which gives their holders and cargo as they were.
  void restore(std::map<UnitId, BoardUnit> saved, int nextNewId) {
    units = std::move(saved);
    nextId = nextNewId;
  }

 private:
  void leaveHolder(BoardUnit& unit);
  [[nodiscard]] std::vector<UnitId> withCargo(const BoardUnit& unit);

  std::map<UnitId, BoardUnit> units;
  Numbering numbering = Numbering::usual;
  /// Well above the placed ids, so that a new unit is never taken for one that a scenario leaves out.
  int nextId = 100;
  int idStep = 1;
};

}  // namespace campaign
