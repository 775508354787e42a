#include "maps/us/US6Map.h"

namespace campaign {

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

std::vector<Unit> US6Map::scanUnits() {
  std::vector<Unit> units;
  for (int id = 0; id <= HIGHEST_SCANNED_ID; ++id) {
    if (const auto unit = engine.getUnitById(UnitId{id})) units.push_back(*unit);
  }
  return units;
}

std::vector<Unit> US6Map::scanSquad(SquadId squad) {
  std::vector<Unit> units = scanUnits();
  std::erase_if(units, [squad](Unit unit) { return unit.getSquadId() != squad; });
  return units;
}

void US6Map::transitionToFailSteps() { engine.runForPlayer(PLAYER_ID, prepareMissionFailed); }

Task US6Map::prepareMissionFailedBody() {
  // A game resumed in the computer's turn has forgotten the defeat, and a counter ahead in the queue might win it.
  ending.decideBehindTheScene(Ending::defeat);  // a popup that plays now plays to its end, and the queue goes on
  co_await queueScene(missionFailed);
}

}  // namespace campaign
