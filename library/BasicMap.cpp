/*
 * Implements the patterns that map scripts share: mission status, counters, scenes, triggers and
 * spawning. Counters live in the engine as mission progress, so the methods read it anew instead
 * of keeping a copy. Methods that return a Task can suspend, and the game may change meanwhile;
 * several therefore look up a state or a tile only after a wait. Most scenes take the stage before
 * they touch the camera, the subtitles or the player's input.
 */
#include "library/BasicMap.h"

#include <algorithm>

namespace campaign {

namespace {

// One callback serves two separate triggers, and neither is removed here when the other fires. The
// `auto` parameter lets callbacks with and without a Task share this code.
void watchCaptureAndDestruction(ScriptManager& engine, TemplateId templateId, UnitId building, const auto& callback) {
  engine.addOnUnitCapturedTrigger({PLAYER_ID, templateId, building}, callback);
  engine.addOnUnitDestroyedTrigger({AI_ID, templateId, building}, callback);
}

}  // namespace

std::optional<Unit> unitOfTemplateIn(const HasAttacked& attack, TemplateId templateId) {
  if (attack.attacker.getTemplateId() == templateId) return attack.attacker;
  if (attack.defender && attack.defender->getTemplateId() == templateId) return attack.defender;
  // An attack may hit units besides its defender, so these are searched last. The caller must
  // expect an empty result.
  const auto hit = std::ranges::find(attack.allUnitsHit, templateId, &Unit::getTemplateId);
  if (hit == attack.allUnitsHit.end()) return std::nullopt;
  return *hit;
}

bool BasicMap::isNew(MissionId mission) { return engine.getMissionStatus(mission) == MissionStatus::NOT_STARTED; }

bool BasicMap::isInProgress(MissionId mission) {
  return engine.getMissionStatus(mission) == MissionStatus::IN_PROGRESS;
}

bool BasicMap::hasFailed(MissionId mission) { return engine.getMissionStatus(mission) == MissionStatus::FAILED; }

bool BasicMap::isAccomplished(MissionId mission) {
  return engine.getMissionStatus(mission) == MissionStatus::ACCOMPLISHED;
}

bool BasicMap::allAccomplished(std::initializer_list<MissionId> missions) {
  return std::ranges::all_of(missions, [this](MissionId mission) { return isAccomplished(mission); });
}

void BasicMap::startIfNew(MissionId mission) {
  if (isNew(mission)) engine.setMissionStatus(mission, MissionStatus::IN_PROGRESS);
}

Task BasicMap::startIfNewAndWait(MissionId mission) {
  if (isNew(mission)) co_await utils.setMissionStatus(mission, MissionStatus::IN_PROGRESS);
}

void BasicMap::resetCounter(Counter counter) { utils.setMissionProgress(counter.mission, 0, counter.target); }

// The progress is raised before the prepare function is asked for, so the scene it queues finds
// the new number.
void BasicMap::count(Counter counter, PlainCallback prepare) {
  utils.incrementMissionProgress(counter.mission);
  engine.runForPlayer(PLAYER_ID, prepare);
}

Task BasicMap::showCounter(Counter counter) {
  const int progress = engine.getMissionProgress(counter.mission);
  if (progress < counter.target) co_await utils.showMissionProgress(progress, counter.text);
}

Task BasicMap::showCounterAtMilestones(Counter counter) {
  const int progress = engine.getMissionProgress(counter.mission);
  // With a target of 12 the popup comes at 1, 5, 9, 10 and 11. At 12 this test passes too, but
  // `showCounter` stays silent once the target is reached.
  if (progress == 1 || progress % 5 == 0 || progress >= counter.target - 3) co_await showCounter(counter);
}

// Accomplished is the one status that rules this out; a new or a failed mission at its target is
// due as well.
bool BasicMap::isDue(Counter counter) {
  return engine.getMissionProgress(counter.mission) >= counter.target && !isAccomplished(counter.mission);
}

void BasicMap::accomplishIfDue(Counter counter) {
  if (isDue(counter)) engine.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
}

Task BasicMap::showOrAccomplish(Counter counter, std::optional<TriggerName> countingTrigger) {
  co_await showCounter(counter);
  // Reads the progress again after the popup. With a target of 5, a fifth count made while the
  // popup for 4 is up still accomplishes the mission here.
  if (!isDue(counter)) co_return;
  // Removed before the wait below, so that the trigger cannot count on while the status is being
  // shown.
  if (countingTrigger) engine.removeTrigger(*countingTrigger);
  co_await utils.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
}

Task BasicMap::showCountOutOf(TextKey text, int progress, int total) {
  // Awaited before input is disabled, so the player is not locked out while this scene still waits
  // for its turn.
  co_await utils.takeStage();
  utils.disablePlayerInteraction();
  engine.preparePopupText();
  // The names must match the placeholders {x} and {y} of the text.
  engine.addPopupTextParameter("x", progress);
  engine.addPopupTextParameter("y", total);
  co_await utils.displaySubtitleWithDuration(text, 2s);
  utils.enablePlayerInteraction();
}

Task BasicMap::queueScene(Scene scene) {
  utils.queueTable.push_back(scene);
  co_await utils.cutsceneQueue();
}

// The list is taken by value because a coroutine keeps its parameters across suspensions.
// `playCutscene` returns the Task at once, and a reference to its temporary list would dangle.
Task BasicMap::playSubtitles(std::vector<Subtitle> subtitles) {
  co_await utils.takeStage();
  co_await utils.startCutscene();
  for (const Subtitle subtitle : subtitles) {
    co_await utils.displaySubtitleWithDuration(subtitle.text, subtitle.duration);
  }
  co_await utils.endCutscene();
}

Task BasicMap::sayAndPause(TextKey text, Seconds duration) {
  co_await utils.takeStage();
  co_await utils.displaySubtitleWithDuration(text, duration);
  co_await utils.hideDialogue();
}

Task BasicMap::sayWhileMoving(TextKey text, Tile tile, Seconds camMoveDuration, double zoom) {
  co_await utils.takeStage();
  // Not awaited, so the camera sets off while the subtitle is up. The blocking move then keeps
  // `hideDialogue` from running before the camera arrives.
  engine.displaySubtitle(text);
  co_await engine.moveCameraEx(tile, zoom, camMoveDuration, Block::yes);
  co_await utils.hideDialogue();
}

Task BasicMap::sayAndMark(TextKey text, Tile site, Seconds camMoveDuration, Seconds markDuration) {
  co_await utils.takeStage();
  engine.displaySubtitle(text);
  co_await engine.moveCameraEx(site, NORMAL_ZOOM, camMoveDuration, Block::yes);
  co_await utils.markUnit(site, 1, markDuration);
  co_await utils.hideDialogue();
}

Task BasicMap::moveCameraToUnit(UnitId unit, Seconds camMoveDuration) {
  co_await utils.takeStage();
  // The tile is looked up after the stage is taken, since the unit may have moved or gone during
  // that wait.
  if (const auto tile = tileOf(unit)) co_await engine.moveCameraEx(*tile, NORMAL_ZOOM, camMoveDuration, Block::yes);
}

Tile BasicMap::cameraTile() {
  const CameraPosition camera = engine.getCurrentCameraPosition();
  return {camera.getMapPositionX(), camera.getMapPositionY()};
}

std::optional<Tile> BasicMap::tileOf(UnitId unit) {
  const auto found = engine.getUnitById(unit);
  if (!found) return std::nullopt;
  return found->getTile();
}

void BasicMap::addTileLine(TileList tiles, Stop stopUnit, CallbackFor<EnterTile> callback) {
  addTileLine(tiles, {PLAYER_ID}, stopUnit, callback);
}

void BasicMap::addTileLine(TileList tiles, UnitFilter unit, Stop stopUnit, CallbackFor<EnterTile> callback) {
  // Each tile has a trigger of its own, and a tile listed twice gets two.
  for (const Tile tile : tiles) engine.addOnEnterTileTrigger(tile, unit, stopUnit, callback);
}

void BasicMap::addCaptureOrDestroyGoal(TemplateId templateId, UnitId building, const Callback<Task()>& callback) {
  watchCaptureAndDestruction(engine, templateId, building, callback);
}

void BasicMap::addCaptureOrDestroyGoal(TemplateId templateId, UnitId building, const Callback<void()>& callback) {
  watchCaptureAndDestruction(engine, templateId, building, callback);
}

void BasicMap::armSpawner(CallbackFor<Turn> spawner, int rounds, TriggerName name) {
  // The trigger wants an absolute round: armed in round 4 with `rounds` 2, it names round 6.
  engine.addOnTurnStartTrigger({.player = AI_ID, .round = engine.getCurrentRound() + rounds}, spawner, name);
}

void BasicMap::spawnAll(SpawnTable table) {
  for (const SpawnRow& row : table) utils.spawnUnitFromTable(row);
}

void BasicMap::spawnAll(PlayerId player, SquadId squad, ShortSpawnTable table) {
  for (const ShortSpawnRow& row : table) utils.spawnUnitFromShortTable(player, squad, row);
}

void BasicMap::spawnAll(PlayerId player, SquadId squad, TemplateList units, TileList tiles) {
  // The loop runs over the units, so `tiles` must be at least as long; surplus tiles are ignored.
  for (std::size_t i = 0; i < units.size(); ++i) engine.spawnUnit(player, units[i], tiles[i], squad);
}

Task BasicMap::spawnAndWalk(SpawnRow row, Tile destination, Block shouldBlock) {
  const UnitId unit = utils.spawnUnitFromTable(row);
  co_await engine.moveUnitEx(unit, destination, shouldBlock);
}

Task BasicMap::marchIn(PlayerId player, SquadId squad, ArrivalTable table) {
  for (const ArrivalRow row : table) {
    const UnitId unit = utils.spawnUnitFromTable({player, row.templateId, row.spawnTile, squad});
    // A row with `NO_TILE` stays where it spawned. For the others the wait clears the spawn tile,
    // so that consecutive rows can use the same one.
    if (row.moveTile != NO_TILE) co_await engine.moveUnitEx(unit, row.moveTile, Block::yes);
  }
}

void BasicMap::planesInCarrier(UnitId carrier, TemplateId plane, int planes) {
  const auto deck = tileOf(carrier);
  if (!deck) return;
  // All planes are spawned on the carrier's own tile. Its free slots are not checked here, and a
  // count of 0 or less spawns none.
  for (int i = 0; i < planes; ++i) engine.spawnUnit(PLAYER_ID, plane, *deck, PLAYER_SQUAD);
}

void BasicMap::freeze(UnitId unit) { resetActionPoints(unit, 0); }

void BasicMap::resetActionPoints(UnitId unit, double points) {
  if (const auto found = engine.getUnitById(unit)) found->setActionPoints(points);
}

void BasicMap::setAttackable(UnitId unit, bool attackable) {
  if (const auto found = engine.getUnitById(unit)) found->setIsAttackable(attackable);
}

void BasicMap::setCapturable(UnitId unit, bool capturable) {
  if (const auto found = engine.getUnitById(unit)) found->setCanBeCaptured(capturable);
}

}  // namespace campaign
