/*
 * Splits the naming of units into two phases. While a line is parsed, `readUnit` and `readUnits`
 * choose a form by its first word and return a function; when the step is performed, that function
 * asks the `Playthrough` for the ids. Ids written as numbers are also recorded in the reader's
 * `unitsNamed`. A list has no end mark of its own: it goes on until the line ends or a closing
 * word comes, so a new word that may follow a list has to be added to `closingWords`.
 */
#include "playmap/UnitNames.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>

#include "headless/Errors.h"
#include "headless/UnitKinds.h"
#include "playmap/Playthrough.h"

namespace campaign {
namespace {

/// The words that may follow a list of units, and so end it.
constexpr std::string_view closingWords[]{
    "at",        "attackable", "by",     "camouflaged", "can",    "cannot",       "capturable",   "clears", "defender",
    "exists",    "facing",     "gone",   "health",      "in",     "is",           "kills",        "of",     "outside",
    "fortified", "player",     "points", "to",          "wounds", "unattackable", "uncapturable",
};
// These begin a longer way of naming units, so `readUnitName` refuses them as names.
constexpr std::string_view openingWords[]{"army", "cargo", "every", "member", "newest", "oldest", "squad"};

bool atUnit(const WordReader& reader) {
  // The end is tested separately because `peek` gives an empty word there, which is not among the
  // closing words.
  return !reader.atEnd() && std::ranges::count(closingWords, reader.peek()) == 0;
}

std::vector<UnitId> everyOf(Playthrough& play, TemplateId templateId, std::optional<PlayerId> owner = {}) {
  return play.board().select([&](const BoardUnit& unit) {
    // Without an owner, the unit's own player is compared with itself, which lets units of both
    // sides through.
    return unit.templateId == templateId && unit.playerId == owner.value_or(unit.playerId);
  });
}

OneUnit readByAge(WordReader& reader, bool newest) {
  return [newest, templateId = reader.templateId()](Playthrough& play) {
    const auto units = everyOf(play, templateId);
    if (units.empty()) throw Refused{words("there is no", templateId)};
    // Relies on `select` giving the units from the oldest to the newest.
    return newest ? units.back() : units.front();
  };
}

OneUnit readMember(WordReader& reader) {
  const int index = reader.count();
  reader.require("of squad");
  return [index, squad = reader.squad()](Playthrough& play) {
    const auto members = play.board().squad(squad);
    // Members are numbered from 0: a squad of three has members 0 to 2, and `member 3` is refused.
    // `count` has already ruled out negative numbers.
    if (index >= std::ssize(members)) throw Refused{words("squad", squad, "has no member", index)};
    return members[index];
  };
}

OneUnit readCargo(WordReader& reader) {
  const int slot = reader.count();
  reader.require("of");
  // The holder may itself be cargo, as in `cargo 0 of cargo 1 of 5`, because `readUnit` leads back
  // here.
  return [slot, holder = readUnit(reader)](Playthrough& play) {
    const UnitId id = holder(play);
    const BoardUnit* unit = play.board().find(id);
    // A holder that is not on the board ends in the same refusal as an empty slot.
    const UnitId cargo = unit ? play.game.readCargo(id, play.board().slotFilled(*unit, slot)) : NO_UNIT;
    if (cargo == NO_UNIT) throw Refused{words("unit", id, "has no cargo", slot)};
    return cargo;
  };
}

OneUnit readByTile(WordReader& reader) {
  // Drops the `@`, so `@3,4` is read as the tile 3,4. `readUnit` has made sure that the word
  // starts with it.
  return [tile = reader.found(toTile(reader.peek().substr(1)), "@X,Y")](Playthrough& play) {
    const BoardUnit* unit = play.board().unitAt(tile);
    if (!unit) throw Refused{words("there is no unit at", place(tile))};
    return unit->id;
  };
}

SomeUnits readGroup(WordReader& reader) {
  // Numbers are handled here and not left to `readUnit`, which takes a single id and would refuse
  // a range such as `4-6`.
  if (reader.atNumber()) {
    const std::vector<UnitId> ids = reader.unitIds();
    std::ranges::copy(ids, std::back_inserter(reader.unitsNamed));
    return [ids](Playthrough&) { return ids; };
  }
  if (reader.take("squad")) return [squad = reader.squad()](Playthrough& play) { return play.board().squad(squad); };
  if (reader.take("every")) {
    const TemplateId templateId = reader.templateId();
    std::optional<PlayerId> owner;
    // In `every T of squad 2`, the words `of squad` are a fact about the units and have to stay
    // unread. In `every T of 1`, the number is the owner.
    if (!reader.at("of squad") && reader.take("of")) owner = reader.player();
    return [=](Playthrough& play) { return everyOf(play, templateId, owner); };
  }
  if (reader.take("army")) {
    return [owner = reader.player()](Playthrough& play) {
      return play.board().select([&](const BoardUnit& unit) {
        const UnitKind kind = kindOf(unit.templateId);
        return unit.playerId == owner && kind != UnitKind::building && kind != UnitKind::mine;
      });
    };
  }
  return [unit = readUnit(reader)](Playthrough& play) { return std::vector{unit(play)}; };
}

}  // namespace

OneUnit readUnit(WordReader& reader) {
  if (reader.atNumber()) {
    const UnitId id{reader.count()};
    reader.unitsNamed.push_back(id);
    // The id is returned without a lookup, so the caller has to check whether the unit is there.
    return [id](Playthrough&) { return id; };
  }
  if (reader.peek().starts_with('@')) return readByTile(reader);
  if (reader.take("newest")) return readByAge(reader, true);
  if (reader.take("oldest")) return readByAge(reader, false);
  if (reader.take("member")) return readMember(reader);
  if (reader.take("cargo")) return readCargo(reader);
  return [name = readUnitName(reader)](Playthrough& play) { return play.unitNamed(name); };
}

SomeUnits readUnits(WordReader& reader) {
  std::vector<SomeUnits> groups{readGroup(reader)};
  while (atUnit(reader)) groups.push_back(readGroup(reader));
  return [groups](Playthrough& play) {
    std::vector<UnitId> all;
    std::set<UnitId> seen;
    for (const SomeUnits& group : groups) {
      for (const UnitId id : group(play)) {
        // Keeps the place of the first mention: `4-6 5 9` gives 4, 5, 6, 9.
        if (seen.insert(id).second) all.push_back(id);
      }
    }
    return all;
  };
}

std::string readUnitName(WordReader& reader) {
  // `atUnit` comes first because `front` needs a word that is not empty. The cast is needed
  // because `islower` is undefined for negative characters.
  if (!atUnit(reader) || !std::islower(static_cast<unsigned char>(reader.peek().front())) ||
      std::ranges::count(openingWords, reader.peek()) > 0) {
    reader.fail("a unit");
  }
  return reader.word("a unit");
}

}  // namespace campaign
