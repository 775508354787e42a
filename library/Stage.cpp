/*
 * Lets the runs of a map's script share the game one scene at a time, and closes the story to
 * other runs once an ending is decided. Commands come in through StagedEngine, which hands them to
 * the game or drops them; for those that tell the story it first asks Stage about the running run.
 * A run that finds the stage taken suspends in a StageTurn. Giving the stage up names the next
 * holder at once, but that run is resumed only after the current one has waited or ended. The
 * decided ending and a held defeat are cached in Stage and kept in the saved game.
 */
#include "library/Stage.h"

#include "library/Constants.h"
#include "library/Saved.h"

#include <algorithm>
#include <utility>

namespace campaign {

namespace {

constexpr std::string_view decidedEndingKey = Stage::decisionKey;

// A task without steps, returned where a command is refused, so that the caller can still await
// the result as usual.
Task nothing() { co_return; }

}  // namespace

// ---- Stage

bool Stage::tryTake(Run run) {
  // After beginEnding nobody else gets the stage, not even when its holder has ended, as finished
  // does not release it then.
  if (forGood) return holder == run;
  // A holder that asks again keeps the stage: clearing releasing cancels the handover that its
  // last switch-off had set for its next wait. A command outside every run has id 0, which equals
  // an empty holder, so it passes here without occupying the stage.
  if (holder == run) {
    releasing = false;
    return true;
  }
  // A run that asks is not queued: it runs. Those that are queued come first.
  if ((!holder || !holderAlive) && waiting.empty()) {
    take(run);
    return true;
  }
  // A refusal records nothing: the run enters the queue only when its StageTurn is suspended.
  return false;
}

// Switching on passes for whichever run asks, though it takes the stage only if that is free.
// Switching off is refused just when another live run holds the stage and switched this on itself.
// Example: run 5 holds the stage and blocked input; run 7 asks to unblock, so which.by == holder
// == 5 and the answer is false. Had run 7 blocked input before run 5 took the stage, by would be 7
// and its release would pass.
bool Stage::mayTurn(Switch& which, Run run, bool on) {
  if (on) {
    if (holder == run) releasing = false;
    if (!forGood && holder != run && mayShow(run)) take(run);
    // The first run to switch it on stays on record until it is off; a second switch-on does not
    // change whose scene it is.
    if (!which.on) which.by = run;
    which.on = true;
    return true;
  }
  const bool othersScene = holder && holderAlive && holder != run && which.by == holder;
  if (othersScene) return false;
  which.on = false;
  // The run may go on with another scene before it waits, as an intro starts the missions after its cutscene.
  if (holder == run && !input.on && !cutscene.on && !forGood) releasing = true;
  return true;
}

// Only the address is stored. The turn lives in a suspended coroutine's frame, and its destructor
// strikes it from the lists, so a turn must stay where it was built while it is queued.
void Stage::queue(StageTurn& turn) { waiting.push_back(&turn); }

bool Stage::passes(Run run) {
  // True means more than a yes: the stage has already gone to the first in the queue, so the
  // caller must queue next and show nothing before that.
  if (forGood || holder != run || waiting.empty() || input.on || cutscene.on) return false;
  release();  // the run queues behind them as it waits
  return true;
}

Stage::Run Stage::current() const {
  const Run run = CurrentRun::get();
  // CurrentRun may name a run that this script did not start, so the id counts only if it is in
  // live. With live = {4, 6}, a current id of 9 gives 0.
  return std::ranges::find(live, run) == live.end() ? 0 : run;
}

// The run is cleared from every role and from the queue before release, so that the stage cannot
// be handed back to a run that has just ended. owner keeps its id; ownerAlive alone closes the
// story for it.
void Stage::finished(Run run) {
  std::erase(live, run);
  if (owner == run) ownerAlive = false;
  if (ahead == run) ahead = 0;
  if (queueAhead == run) queueAhead = 0;
  if (queueRun == run) queueRun = 0;
  leaveQueue(run);
  if (holder == run && !forGood) release();
}

void Stage::take(Run run) {
  holder = run;
  holderAlive = true;
  leaveQueue(run);
}

void Stage::leaveQueue(Run run) {
  // Most often nobody waits; a deque is slow to search even when it is empty.
  if (!waiting.empty()) std::erase_if(waiting, [&](const StageTurn* turn) { return turn->run == run; });
}

// Hands over in one step: the next holder is set before it is resumed, so no run that asks in
// between can slip in. Example: holder 3 with runs 5 and 8 waiting becomes holder 5 with 8
// waiting, and the turn of 5 lies in given until nextToWake fetches it.
void Stage::release() {
  // A run allowed to finish its scene after the decision loses that leave with the stage, and
  // stops at its next wait.
  if (ahead == holder) ahead = 0;
  holder = 0;
  holderAlive = false;
  releasing = false;
  if (waiting.empty()) return;
  StageTurn* next = waiting.front();
  waiting.pop_front();
  holder = next->run;
  holderAlive = true;
  given.push_back(next);
}

// A turn is taken off its list before it is returned, because the run resumed from it may change
// both lists or destroy the turn.
StageTurn* Stage::nextToWake() {
  if (!given.empty()) {
    StageTurn* next = given.front();
    given.erase(given.begin());
    return next;
  }
  // Known to be decided: a run that has waited has read the decision already, so this asks the game nothing.
  if (waiting.empty() || !keepsEndings || !outcome || !*outcome) return nullptr;
  // Searches past the front of the queue: the ending's own runs may stand there and must go on
  // waiting, while a run behind them is already due to be stopped.
  const auto over = std::ranges::find_if(waiting, [&](const StageTurn* turn) { return !storyOpenFor(turn->run); });
  if (over == waiting.end()) return nullptr;
  StageTurn* next = *over;
  waiting.erase(over);
  return next;
}

void Stage::leave(StageTurn& turn) {
  if (!waiting.empty()) std::erase(waiting, &turn);
  // Each turn comes through here as it is destroyed. One that was resumed is in neither list and
  // changes nothing. One destroyed after it was given the stage but before it was resumed would
  // leave a holder that never plays, so the stage moves on to the next.
  const bool wasGiven = std::erase(given, &turn) > 0;
  if (wasGiven && holder == turn.run && !forGood) release();
}

bool Stage::storyOpenFor(Run run) {
  if (!decided()) return true;
  // Testing run first keeps id 0 out: ahead and queueAhead are 0 when unused, and a command
  // outside every run would otherwise match them.
  return run && ((run == owner && ownerAlive) || run == ahead || run == queueAhead);
}

std::optional<Stage::Outcome> Stage::decided() {
  if (!keepsEndings) return std::nullopt;
  // The outer optional tells whether the saved game has been read, the inner one whether there is
  // a decision. The empty inner value is set before the test, so that an undecided game is also
  // read only once. A saved 1 becomes defeat, a saved 0 victory, and a negative number leaves it
  // undecided.
  if (!outcome) {
    const double saved = readSavedNumber(game, decidedEndingKey, {0, number(Outcome::defeat)});
    outcome.emplace();
    if (saved >= 0) *outcome = static_cast<Outcome>(static_cast<int>(saved));
  }
  return *outcome;
}

void Stage::decide(Outcome decision, bool owned, bool behindTheScene) {
  // The decision counts in memory from here on, also when saving it is put off, so the story
  // closes to the other runs at once.
  outcome = decision;
  const bool behind = behindTheScene && !forGood;
  // Behind another run's scene, the ending begins only once that scene and the queue's scenes ahead have played: it is
  // kept from then on. No game is saved meanwhile, as they are suspended runs.
  storeLater = behind && holder && holderAlive && holder != queueRun;
  if (!storeLater) game.storeValue(decidedEndingKey, static_cast<int>(decision));
  owner = owned ? current() : 0;
  ownerAlive = owned;
  if (!behindTheScene || forGood) return;
  if (holder && holderAlive) ahead = holder;
  // The queue's run may wait behind a scene that another run plays: it keeps its turn, as the ending is queued in it.
  queueAhead = queueRun;
}

void Stage::holdDefeat() {
  held = true;
  game.storeValue(Stage::heldDefeatKey, 1);
}

bool Stage::defeatHeld() {
  if (!holdsDefeats) return false;
  // Read once at most and then answered from memory; a map that has not called holdDefeats never
  // gets this far.
  if (!held) held = game.getValue(Stage::heldDefeatKey) > 0;
  return *held;
}

void Stage::beginEnding() {
  owner = current();
  ownerAlive = true;
  // Takes the stage over without release(), which would hand it to the first run in the queue
  // instead of the ending.
  take(owner);
  // Held for good: a scene that the run, or the holder before it, ended just now gives nothing up at its next wait.
  releasing = false;
  forGood = true;
  // From here only the owner goes on: the run that was playing its scene and the run of the queue
  // lose their leave, unless one of them is the owner.
  ahead = 0;
  queueAhead = 0;
  // outcome is known to be filled here, as only decide sets storeLater and it sets outcome first.
  if (storeLater) game.storeValue(decidedEndingKey, static_cast<int>(**outcome));
  storeLater = false;
  // The runs still queued are woken to end, as the story is over for them.
}

void Stage::noteNewGame() {
  // Fills both caches without reading the saved game, and only where they are still unknown, so a
  // decision already made stays.
  if (!outcome) outcome.emplace();
  if (!held) held = false;
}

// ---- StagedEngine

bool StagedEngine::story() {
  if (ended) return false;
  // A shortcut for the common case: it needs neither the saved game nor a search through the live
  // runs.
  if (stage.surelyOpen()) return true;
  // Must come before storyOpenFor, which would otherwise read the saved game for a command made as
  // a new game starts.
  if (stage.startingNewGame()) stage.noteNewGame();
  return stage.storyOpenFor(stage.current());
}

bool StagedEngine::enterStage() { return !story() || stage.tryTake(stage.current()); }

Task StagedEngine::queueForStage() {
  // The turn is a local of this task, so destroying the suspended task also takes the run out of
  // the queue.
  StageTurn turn{*this, stage.current()};
  co_await turn;
}

StageTurn::~StageTurn() { engine.stage.leave(*this); }

// The handle and the place in the queue must be set before others are woken: a woken run may end
// and give the stage straight back, which resumes this turn from within the call. The turn may
// then be gone, so nothing may touch its members after wakeWaiting.
void StageTurn::await_suspend(std::coroutine_handle<> waiting) {
  handle = waiting;
  engine.stage.queue(*this);
  // No run is running while this one is suspended; await_resume puts its id back.
  CurrentRun::set(0);
  // A run that has passed the stage on has waited now, and the next goes on.
  engine.wakeWaiting();
}

// Asks again after each run, as a run just woken may have handed the stage on or decided the
// ending. The id is restored each time because the woken run sets its own, and the loop stops if
// that run ended the game.
void StagedEngine::wakeEach() {
  while (StageTurn* next = stage.nextToWake()) {
    const CurrentRun::Id running = CurrentRun::get();
    std::exchange(next->handle, {}).resume();  // it runs until it waits or ends; `next` may be gone then
    CurrentRun::set(running);
    if (ended) return;
  }
}

void StagedEngine::finished(CurrentRun::Id run) {
  stage.finished(run);
  wakeWaiting();
}

Task StagedEngine::passStage() {
  // story() has to be asked first: passes() gives the stage away, which a run that is no longer in
  // the story must not do.
  if (!story() || !stage.passes(stage.current())) co_return;
  co_await queueForStage();
}

bool StageEntry::await_ready() { return engine.enterStage(); }

std::coroutine_handle<> StageEntry::await_suspend(std::coroutine_handle<> waiting) {
  // Reached only when await_ready could not get the stage, so the queueing task is made just for a
  // run that must wait. It is kept in this object, which has to outlive the suspension.
  queued.emplace(engine.queueForStage());
  return queued->await_suspend(waiting);
}

void StageEntry::await_resume() const {
  if (queued) queued->await_resume();
}

void StagedEngine::resumeAfter(Seconds delay, std::coroutine_handle<> waiting) {
  // This is how a run ends at its next wait once the story is over for it: it is stopped before
  // its handle reaches the game, so no timer is left to resume it.
  if (!story()) throw RunStopped{};
  // The stage is given up first and the next run is woken last, when this run's handle is already
  // with the game; otherwise two runs would be under way at once.
  stage.waits();
  resumeAfterIn(game, delay, waiting);
  wakeWaiting();
}

void StagedEngine::addTrigger(Trigger&& trigger) {
  if (!ended) addTriggerTo(game, std::move(trigger));
}

bool StagedEngine::admits(const Event& event) {
  bool admitted = true;
  // The observer is asked before admitted is tested. The other way round, the first refusal would
  // keep the later observers from hearing of the event.
  for (EngineObserver* observer : observers) admitted = observer->admits(event) && admitted;
  return admitted;
}

void StagedEngine::removeTriggersNamed(std::string_view triggerName) {
  if (ended) return;
  removeTriggersNamedIn(game, triggerName);
  for (EngineObserver* observer : observers) observer->triggersRemoved(triggerName);
}

void StagedEngine::blockUI(bool block) {
  // The order matters, as mayTurn records the switch: a run outside the story must not change that
  // record. If a release is refused, the game is not told and input stays blocked.
  if (story() && stage.mayTurn(stage.input, stage.current(), block)) game.blockUI(block);
}

void StagedEngine::startCutscene() {
  if (story() && stage.mayTurn(stage.cutscene, stage.current(), true)) game.startCutscene();
}

void StagedEngine::stopCutscene() {
  if (story() && stage.mayTurn(stage.cutscene, stage.current(), false)) game.stopCutscene();
}

// Everything else is handed on as it is; the story's commands only while the story goes on for the caller.

void StagedEngine::sleep(Seconds delay, PlainCallback callback) {
  if (!ended) game.sleep(delay, callback);
}

void StagedEngine::runForPlayer(PlayerId player, PlainCallback callback) {
  if (!ended) game.runForPlayer(player, callback);
}

// Queries go to the game unchecked, here and below, so they still answer after endGame.
int StagedEngine::getCurrentRound() { return game.getCurrentRound(); }

int StagedEngine::getCurrentTurn() { return game.getCurrentTurn(); }

void StagedEngine::endTurn() {
  if (ended) return;
  game.endTurn();
  for (EngineObserver* observer : observers) observer->turnEndAsked();
}

void StagedEngine::endGame() {
  if (ended) return;
  // Set before the game is told, so that a command arriving during that call is already dropped. A
  // second endGame does nothing.
  ended = true;
  game.endGame();
}

void StagedEngine::storeValue(std::string_view key, double value) {
  if (!ended) game.storeValue(key, value);
}

double StagedEngine::getValue(std::string_view key) { return game.getValue(key); }

void StagedEngine::deleteValue(std::string_view key) {
  if (!ended) game.deleteValue(key);
}

void StagedEngine::createMission(MissionId mission, Rank rank, TextKey title) {
  if (!story()) return;
  game.createMission(mission, rank, title);
  // A mission created anew starts over: with its old entry left in, a goal met before would count
  // as met already and could not be met again.
  std::erase_if(statuses, [&](const auto& each) { return each.first == mission; });
  statuses.emplace_back(mission, MissionStatus::NOT_STARTED);
}

void StagedEngine::removeMission(MissionId mission) {
  if (!story()) return;
  game.removeMission(mission);
  std::erase_if(statuses, [&](const auto& each) { return each.first == mission; });
}

void StagedEngine::setMissionXp(MissionId mission, int xp) {
  if (story()) game.setMissionXp(mission, xp);
}

void StagedEngine::setMissionStatus(MissionId mission, MissionStatus status) {
  // settles is asked only when the story is closed for the run; while it is open, any change of
  // status may go on.
  if (ended || !(story() || settles(mission, status))) return;
  auto known = std::ranges::find(statuses, mission, &std::pair<MissionId, MissionStatus>::first);
  // A mission not seen yet takes the game's own status as its start. If a resumed game already has
  // it as ACCOMPLISHED, setting that again is dropped below and not shown a second time.
  if (known == statuses.end()) known = statuses.emplace(statuses.end(), mission, game.getMissionStatus(mission));
  // A goal met or lost is so once; a game shows each time it is set.
  const bool over = status == MissionStatus::ACCOMPLISHED || status == MissionStatus::FAILED;
  if (over && known->second == status) return;
  known->second = status;
  game.setMissionStatus(mission, status);
}

bool StagedEngine::settles(MissionId mission, MissionStatus status) {
  // A loss stays a loss, and a goal met as the map is won is met, whoever marks it; nothing else changes. So the
  // counts go on too while the victory plays, for the goals that it settles.
  const MissionStatus now = game.getMissionStatus(mission);
  // Example after a decided victory: an open goal may become ACCOMPLISHED or FAILED, but a FAILED
  // one cannot become ACCOMPLISHED. After a defeat, goals can only be lost.
  if (status == MissionStatus::FAILED) return now != MissionStatus::ACCOMPLISHED;
  return status == MissionStatus::ACCOMPLISHED && now != MissionStatus::FAILED &&
         stage.decided() == Stage::Outcome::victory;
}

MissionStatus StagedEngine::getMissionStatus(MissionId mission) { return game.getMissionStatus(mission); }

void StagedEngine::setMissionProgress(MissionId mission, int progress) {
  // After a decided defeat the counts stand still for runs outside the story; after a victory they
  // move on.
  if (!ended && (story() || stage.decided() == Stage::Outcome::victory)) game.setMissionProgress(mission, progress);
}

int StagedEngine::getMissionProgress(MissionId mission) { return game.getMissionProgress(mission); }

void StagedEngine::setMaxMissionProgress(MissionId mission, int maxValue) {
  if (!ended && (story() || stage.decided() == Stage::Outcome::victory)) game.setMaxMissionProgress(mission, maxValue);
}

void StagedEngine::continueAfterCutscene(PlainCallback callback) {
  if (!ended) game.continueAfterCutscene(callback);
}

void StagedEngine::displaySubtitle(TextKey text, std::optional<Seconds> readingTime) {
  if (story()) game.displaySubtitle(text, readingTime);
}

void StagedEngine::displaySubtitleAutoEx(TextKey text, Skippable skippable) {
  if (story()) game.displaySubtitleAutoEx(text, skippable);
}

void StagedEngine::dismissSubtitle() {
  if (story()) game.dismissSubtitle();
}

void StagedEngine::preparePopupText() {
  if (story()) game.preparePopupText();
}

void StagedEngine::addPopupTextParameter(std::string_view name, int value) {
  if (story()) game.addPopupTextParameter(name, value);
}

Task StagedEngine::moveCameraEx(Tile tile, double zoom, Seconds duration, Block shouldBlock) {
  if (!story()) return nothing();
  return game.moveCameraEx(tile, zoom, duration, shouldBlock);
}

CameraPosition StagedEngine::getCurrentCameraPosition() { return game.getCurrentCameraPosition(); }

void StagedEngine::revealFogOfWar(Tile tile, int radius, Reveal reveal) {
  if (story()) game.revealFogOfWar(tile, radius, reveal);
}

void StagedEngine::showMarkerAt(Tile tile) {
  if (story()) game.showMarkerAt(tile);
}

void StagedEngine::showScaledMarkerAt(Tile tile, double scale) {
  if (story()) game.showScaledMarkerAt(tile, scale);
}

void StagedEngine::hideMarkerAt(Tile tile) {
  if (story()) game.hideMarkerAt(tile);
}

void StagedEngine::removeAllMarkers() {
  if (story()) game.removeAllMarkers();
}

std::optional<Unit> StagedEngine::getUnitById(UnitId unit) { return game.getUnitById(unit); }

std::optional<Unit> StagedEngine::getUnitAt(Tile tile) { return game.getUnitAt(tile); }

UnitId StagedEngine::getUnitIdFromTransporterByIndex(UnitId transporter, int slot) {
  return game.getUnitIdFromTransporterByIndex(transporter, slot);
}

bool StagedEngine::noUnitsLeft(PlayerId player) { return game.noUnitsLeft(player); }

bool StagedEngine::noUnitsLeftExt(PlayerId player, const std::vector<TemplateId>& notCounted) {
  return game.noUnitsLeftExt(player, notCounted);
}

Unit StagedEngine::spawnUnit(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                             std::optional<AiState> state) {
  // The caller gets a unit with no id instead of a failure, and the observers hear nothing, as the
  // game was not asked.
  if (!story()) return Unit{*this, NO_UNIT};
  return spawned(game.spawnUnit(player, templateId, tile, squad, state));
}

void StagedEngine::spawnUnits(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                              std::optional<AiState> state, int count) {
  if (!story()) return;
  game.spawnUnits(player, templateId, tile, squad, state, count);
  // The game returns no units here, so the observers learn only the tile and have to look there
  // themselves.
  for (EngineObserver* observer : observers) observer->spawnedAt(tile);
}

Unit StagedEngine::spawnUnitFreeTileSearch(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) {
  if (!story()) return Unit{*this, NO_UNIT};
  return spawned(game.spawnUnitFreeTileSearch(player, templateId, tile, squad));
}

Unit StagedEngine::spawnUnitWithTransporter(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile,
                                            SquadId squad) {
  if (!story()) return Unit{*this, NO_UNIT};
  return spawned(game.spawnUnitWithTransporter(player, transporter, cargo, tile, squad));
}

Unit StagedEngine::spawnUnitWithTransporterFreeTileSearch(PlayerId player, TemplateId transporter, TemplateId cargo,
                                                          Tile tile, SquadId squad) {
  if (!story()) return Unit{*this, NO_UNIT};
  return spawned(game.spawnUnitWithTransporterFreeTileSearch(player, transporter, cargo, tile, squad));
}

Unit StagedEngine::spawned(Unit unit) {
  for (EngineObserver* observer : observers) {
    observer->spawned(unit);
    // The tile is asked of the unit and not taken from the command, since a free tile search may
    // have put it elsewhere.
    observer->spawnedAt(unit.getTile());
  }
  return unit;
}

void StagedEngine::removeUnitEx(UnitId unit, Animate animate) {
  if (!story()) return;
  // Told before the removal, while the unit and its cargo can still be looked up.
  for (EngineObserver* observer : observers) observer->removing(unit);
  game.removeUnitEx(unit, animate);
}

Task StagedEngine::moveUnitEx(UnitId unit, Tile tile, Block shouldBlock) {
  if (!story()) return nothing();
  return game.moveUnitEx(unit, tile, shouldBlock);
}

Task StagedEngine::attackUnitEx(UnitId attacker, UnitId target, Block shouldBlock) {
  if (!story()) return nothing();
  return game.attackUnitEx(attacker, target, shouldBlock);
}

Task StagedEngine::unloadUnitFromTransporterEx(UnitId transporter, UnitId cargo, Tile tile, Block shouldBlock) {
  if (!story()) return nothing();
  return game.unloadUnitFromTransporterEx(transporter, cargo, tile, shouldBlock);
}

void StagedEngine::captureUnit(UnitId capturer, UnitId target, TextKey text) {
  if (story()) game.captureUnit(capturer, target, text);
}

Task StagedEngine::captureUnitEx(UnitId capturer, UnitId target, Block shouldBlock) {
  if (!story()) return nothing();
  return game.captureUnitEx(capturer, target, shouldBlock);
}

Task StagedEngine::transformUnit(UnitId unit, Tile tile, int index, Block shouldBlock) {
  if (!story()) return nothing();
  return game.transformUnit(unit, tile, index, shouldBlock);
}

void StagedEngine::rotateUnit(UnitId unit, FaceDirection direction) {
  if (story()) game.rotateUnit(unit, direction);
}

void StagedEngine::fortifyUnit(UnitId unit) {
  if (story()) game.fortifyUnit(unit);
}

void StagedEngine::camouflageUnit(UnitId unit) {
  if (story()) game.camouflageUnit(unit);
}

void StagedEngine::activateSonar(UnitId unit) {
  if (story()) game.activateSonar(unit);
}

void StagedEngine::detectMines(UnitId unit) {
  if (story()) game.detectMines(unit);
}

// Held back only by endGame: a run that is out of the story may still switch components until its
// next wait stops it.
void StagedEngine::disableComponent(UnitId unit, ComponentType component, int componentIndex) {
  if (!ended) game.disableComponent(unit, component, componentIndex);
}

void StagedEngine::enableComponent(UnitId unit, ComponentType component, int componentIndex) {
  if (!ended) game.enableComponent(unit, component, componentIndex);
}

OrderId StagedEngine::addOrder(SquadId squad, Target target, int radius, AiOrder kind) {
  // The caller needs an id even though no order was placed, and gets -1.
  if (!story()) return OrderId{-1};
  return game.addOrder(squad, target, radius, kind);
}

void StagedEngine::removeOrder(SquadId squad, OrderId order) {
  if (story()) game.removeOrder(squad, order);
}

void StagedEngine::removeAllOrders(SquadId squad) {
  if (story()) game.removeAllOrders(squad);
}

void StagedEngine::enableOrderFlag(OrderId order, AiOrderFlag flag) {
  if (story()) game.enableOrderFlag(order, flag);
}

void StagedEngine::disableOrderFlag(OrderId order, AiOrderFlag flag) {
  if (story()) game.disableOrderFlag(order, flag);
}

int StagedEngine::getSquadOrderCount(SquadId squad) { return game.getSquadOrderCount(squad); }

void StagedEngine::changeSquadState(PlayerId player, SquadId squad, AiState state) {
  if (story()) game.changeSquadState(player, squad, state);
}

void StagedEngine::setAiAttackPriority(TemplateId templateId, int priority, Preferred preferred) {
  if (story()) game.setAiAttackPriority(templateId, priority, preferred);
}

void StagedEngine::setSquadCamouCount(SquadId squad, int count) {
  if (story()) game.setSquadCamouCount(squad, count);
}

void StagedEngine::setSquadFortifyCount(SquadId squad, int count) {
  if (story()) game.setSquadFortifyCount(squad, count);
}

void StagedEngine::disableAICalculation() {
  if (story()) game.disableAICalculation();
}

void StagedEngine::gainGold(PlayerId player, int amount) {
  if (story()) game.gainGold(player, amount);
}

void StagedEngine::setReinforcementPoints(UnitId base, Tile edgeTile, Tile innerTile) {
  if (story()) game.setReinforcementPoints(base, edgeTile, innerTile);
}

void StagedEngine::removeReinforcementsFromBase(UnitId base, TemplateId templateId) {
  if (story()) game.removeReinforcementsFromBase(base, templateId);
}

// The limits on tiles and buttons ask only for endGame, so a run that set them can still lift them
// after the story has closed for it.
void StagedEngine::disableAllTilesExcept(Tile tile) {
  if (!ended) game.disableAllTilesExcept(tile);
}

void StagedEngine::enableAdditionalTile(Tile tile) {
  if (!ended) game.enableAdditionalTile(tile);
}

void StagedEngine::enableAllTiles() {
  if (!ended) game.enableAllTiles();
}

void StagedEngine::disableInteractionButton(InteractionButton button) {
  if (!ended) game.disableInteractionButton(button);
}

void StagedEngine::enableInteractionButton(InteractionButton button) {
  if (!ended) game.enableInteractionButton(button);
}

void StagedEngine::disableAllInteractionButtons() {
  if (!ended) game.disableAllInteractionButtons();
}

void StagedEngine::blockInteractionButton(InteractionButton button) {
  if (!ended) game.blockInteractionButton(button);
}

void StagedEngine::unblockInteractionButton(InteractionButton button) {
  if (!ended) game.unblockInteractionButton(button);
}

void StagedEngine::startHighlightingInteractionButton(InteractionButton button) {
  if (!ended) game.startHighlightingInteractionButton(button);
}

void StagedEngine::stopHighlightingInteractionButton(InteractionButton button) {
  if (!ended) game.stopHighlightingInteractionButton(button);
}

void StagedEngine::disableEndTurnButton() {
  if (!ended) game.disableEndTurnButton();
}

void StagedEngine::enableEndTurnButton() {
  if (!ended) game.enableEndTurnButton();
}

void StagedEngine::startHighlightingEndTurnButton() {
  if (!ended) game.startHighlightingEndTurnButton();
}

void StagedEngine::stopHighlightingEndTurnButton() {
  if (!ended) game.stopHighlightingEndTurnButton();
}

void StagedEngine::disableSkipCutsceneButton() {
  if (!ended) game.disableSkipCutsceneButton();
}

void StagedEngine::disableSkipReplayButton() {
  if (!ended) game.disableSkipReplayButton();
}

// The finger follows the story, unlike the button highlights above, and that includes hiding it.
void StagedEngine::showFingerAtTile(Tile tile, Seconds fadeIn) {
  if (story()) game.showFingerAtTile(tile, fadeIn);
}

void StagedEngine::moveFingerToTile(Tile tile) {
  if (story()) game.moveFingerToTile(tile);
}

void StagedEngine::loopFingerClicks(Seconds interval) {
  if (story()) game.loopFingerClicks(interval);
}

void StagedEngine::hideFinger() {
  if (story()) game.hideFinger();
}

bool StagedEngine::isControllerConnected() { return game.isControllerConnected(); }

void StagedEngine::setControllerCursorEnabled(bool enabled) {
  if (!ended) game.setControllerCursorEnabled(enabled);
}

void StagedEngine::setControllerCursorPosition(Tile tile) {
  if (!ended) game.setControllerCursorPosition(tile);
}

void StagedEngine::showControllerButtonAtTile(ControllerButton button, Tile tile, Seconds fadeIn) {
  if (story()) game.showControllerButtonAtTile(button, tile, fadeIn);
}

void StagedEngine::hideControllerButton() {
  if (story()) game.hideControllerButton();
}

int StagedEngine::random(int lowest, int highest) { return game.random(lowest, highest); }

void StagedEngine::print(std::string_view line) {
  if (!ended) game.print(line);
}

UnitState StagedEngine::readUnit(UnitId unit) { return game.readUnit(unit); }

UnitId StagedEngine::readCargo(UnitId holder, int slot) { return game.readCargo(holder, slot); }

// These setters change a unit for whichever run calls, also after the ending is decided, until
// endGame. No observer is told of them.
void StagedEngine::setHealth(UnitId unit, int health) {
  if (!ended) game.setHealth(unit, health);
}

void StagedEngine::setActionPoints(UnitId unit, double points) {
  if (!ended) game.setActionPoints(unit, points);
}

void StagedEngine::setAttacksPerTurn(UnitId unit, int attacks) {
  if (!ended) game.setAttacksPerTurn(unit, attacks);
}

void StagedEngine::setMaxPlaneTurns(UnitId unit, int turns) {
  if (!ended) game.setMaxPlaneTurns(unit, turns);
}

void StagedEngine::setPlaneTurns(UnitId unit, int turns) {
  if (!ended) game.setPlaneTurns(unit, turns);
}

void StagedEngine::setIsAttackable(UnitId unit, bool attackable) {
  if (!ended) game.setIsAttackable(unit, attackable);
}

void StagedEngine::setCanBeCaptured(UnitId unit, bool capturable) {
  if (!ended) game.setCanBeCaptured(unit, capturable);
}
}  // namespace campaign
