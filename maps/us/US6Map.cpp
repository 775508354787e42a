#include "maps/us/US6Map.h"

#include <algorithm>
#include <string>
#include <utility>

#include "library/Format.h"
#include "library/Names.h"

namespace campaign {

UnitScan::UnitScan(US6Map& map) : engine{map.engine}, name{map, "madeAboveTheScan"} {
  map.scan = this;
  map.stagedEngine().observe(*this);
}

std::vector<Unit> UnitScan::units() {
  std::vector<Unit> found;
  for (int id = 0; id <= HIGHEST_ID; ++id) {
    if (const auto unit = engine.getUnitById(UnitId{id})) found.push_back(*unit);
  }
  const auto addIfThere = [&](UnitId id) {
    if (const auto unit = engine.getUnitById(id)) found.push_back(*unit);
  };
  std::ranges::for_each(earlier, addIfThere);
  // Those that are gone drop out, so that the list holds no more than the units that stand.
  const int stored = static_cast<int>(followed().size());
  std::erase_if(*made, [&](UnitId id) {
    const auto unit = engine.getUnitById(id);
    if (unit) found.push_back(*unit);
    return !unit;
  });
  if (std::cmp_less(made->size(), stored)) storeFollowed(stored);
  return found;
}

std::vector<Unit> UnitScan::squad(SquadId squad) {
  std::vector<Unit> found = units();
  std::erase_if(found, [squad](Unit unit) { return unit.getSquadId() != squad; });
  return found;
}

bool UnitScan::playerHasUnitsLeft(bool (*counts)(TemplateId)) {
  const bool scanFindsOne = std::ranges::any_of(
      units(), [counts](Unit unit) { return unit.getPlayerId() == PLAYER_ID && counts(unit.getTemplateId()); });
  if (scanFindsOne) return true;
  std::vector<TemplateId> notCounted;
  for (const auto& [kind, name] : membersOf<Units>()) {
    if (!counts(kind)) notCounted.push_back(kind);
  }
  return !engine.noUnitsLeftExt(PLAYER_ID, notCounted);
}

void UnitScan::madeEarlier(std::span<const UnitId> units) { earlier.assign(units.begin(), units.end()); }

// A transporter spawned with its cargo brings the cargo aboard, in whichever slots the game puts it.
void UnitScan::spawned(Unit unit) {
  follow(unit.getId());
  for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
    if (const auto cargo = unit.getLoadedUnitAt(slot)) follow(cargo->getId());
  }
}

void UnitScan::follow(UnitId unit) {
  if (number(unit) <= HIGHEST_ID) return;
  followed();
  made->push_back(unit);  // a spawn gives new units only, as no id is used twice
  const int count = static_cast<int>(made->size());
  engine.storeValue(name.key(count), number(unit));
  engine.storeValue(lengthKey(), count);
}

const std::vector<UnitId>& UnitScan::followed() {
  if (made) return *made;
  made.emplace();
  // Stored whole, so the list ends at the first position not stored, whatever its length says.
  const int length = readSavedCount(engine, lengthKey(), UNIT_IDS);
  for (int position = 1; position <= length; ++position) {
    const auto unit = readSaved<UnitId>(engine, name.key(position));
    if (unit == NO_UNIT) break;
    made->push_back(unit);
  }
  return *made;
}

void UnitScan::storeFollowed(int stored) {
  int position = 0;
  for (const UnitId unit : *made) engine.storeValue(name.key(++position), number(unit));
  engine.storeValue(lengthKey(), position);
  while (position < stored) engine.deleteValue(name.key(++position));
}

std::string UnitScan::lengthKey() const { return formatText("%s_length", {name.text()}); }

void US6Map::storeValues() {
  CampaignMap::storeValues();
  if (scan) scan->startsAnew();
}

void US6Map::startMission(MissionId mission) { startIfNew(mission); }

void US6Map::startMission(CountedMission counted) {
  startMission(counted.counter.mission);
  utils.setMissionProgress(counted.counter.mission, counted.progress, counted.counter.target);
}

void US6Map::countAndSave(Counter counter, SavedCount& saved, PlainCallback prepare) {
  utils.incrementMissionProgress(counter.mission);
  saved.set(engine.getMissionProgress(counter.mission));
  engine.runForPlayer(PLAYER_ID, prepare);
}

void US6Map::announceOnce(SavedVariable<bool>& announced, Unit enemy, PlainCallback prepare) {
  if (announced) return;
  announced = true;
  cutsceneHighlightUnitId = enemy.getId();
  engine.runForPlayer(PLAYER_ID, prepare);
}

void US6Map::resetCutsceneHighlight() { cutsceneHighlightUnitId = NO_UNIT; }

Task US6Map::showHighlight(int revealRadius) {
  const auto tile = tileOf(cutsceneHighlightUnitId);
  if (!tile) co_return;
  engine.revealFogOfWar(*tile, revealRadius, Reveal::yes);
  co_await engine.moveCameraEx(*tile, NORMAL_ZOOM, 1.5s, Block::yes);
}

Task US6Map::coverHighlight(int revealRadius) {
  const auto unit = engine.getUnitById(cutsceneHighlightUnitId);
  if (!unit) co_return;
  co_await engine.wait(0.5s);
  engine.revealFogOfWar(unit->getTile(), revealRadius, Reveal::no);
}

void US6Map::transitionToFailSteps() { engine.runForPlayer(PLAYER_ID, prepareMissionFailed); }

Task US6Map::prepareMissionFailedBody() {
  // A game resumed in the computer's turn has forgotten the defeat, and a counter ahead in the queue might win it.
  ending.decideBehindTheScene(Ending::defeat);  // a popup that plays now plays to its end, and the queue goes on
  co_await queueScene(missionFailed);
}

}  // namespace campaign
