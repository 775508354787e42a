#include "library/mission_framework.h"

#include <utility>
#include <variant>

namespace campaign {

bool Ending::settle(Outcome wanted, bool owned, bool behindTheScene) {
  if (isDecided()) return false;
  if (wanted == victory && stage.defeatHeld()) return false;
  stage.decide(static_cast<Stage::Outcome>(wanted), owned, behindTheScene);
  return true;
}

bool Ending::holdDefeat() {
  if (isDecided() || stage.defeatHeld()) return false;
  stage.holdDefeat();
  return true;
}

bool Ending::begin(Outcome wanted) {
  decide(wanted);
  if (begun || !is(wanted)) return false;
  begun = true;
  stage.beginEnding();
  return true;
}

CampaignMap::CampaignMap(ScriptManager& engine) : BasicMap{engine} {
  allowReplacingCallbacks();
  stage().keepEndings();
}

void CampaignMap::startGame(std::span<const MissionRow> missions, int gold) {
  utils.createMissions(missions);
  setTriggers();
  const std::vector<LossTrigger> lost = lossTriggers();
  losses.add(lost);
  storeValues();
  addAiOrders();
  engine.gainGold(PLAYER_ID, gold);
  scheduleIntro();
}

void CampaignMap::storeValues() { storeSavedVariables(); }

void CampaignMap::loadValuesSteps() { loadSavedVariables(); }

void CampaignMap::resumeLossTriggers() {
  const std::vector<LossTrigger> lost = lossTriggers();
  if (lost.empty()) return;
  if (!losses.absentFromSave()) {
    losses.keepCargoOf(lost);
    return;
  }
  losses.add(lost);
  for (const UnitId holder : oldCrewHolders()) losses.followCrewOf(holder);
}

bool CampaignMap::setUpSaveWithoutTheWatch() {
  // Also a new game in which the watch begins later: its `lossTriggers` are none as yet.
  if (lossTriggers().empty() || !losses.absentFromSave()) return false;
  loadValuesSteps();
  resumeLossTriggers();
  return true;
}

void CampaignMap::onGameResume() {
  BasicMap::onGameResume();
  // The game-resume triggers have started, and the first of them has set the map up where it had to.
  if (std::exchange(reached, true)) return;
  // The save holds no game-resume registration: nothing else reaches the script before an event matches one of its
  // registrations, which may come long after a loss.
  setUpSaveWithoutTheWatch();
}

void CampaignMap::runStarted(CurrentRun::Id run) {
  BasicMap::runStarted(run);
  // A new game: `onGameStart` has made its commands outside every run.
  if (std::exchange(reached, true) || stage().surelyOpen()) return;
  // The game-resume triggers start before any other callback: if the save holds the library's, one of them comes
  // first, or the watch's own follows a trigger of the map's and the save says the watch had begun.
  const NamedCallback* first = lastStartedCallback();
  if (first == &loadValues || first == &losses.lossWatchResumed) return;
  if (!setUpSaveWithoutTheWatch()) return;
  // Only where the game does not call `onGameResume` can the first callback be one that an event started. That event
  // came before the watch's registrations: a holder destroyed by it takes its cargo along.
  if (const Event* event = startingEvent(); event && std::holds_alternative<Unit>(*event)) {
    losses.heardBeforeItsRegistrations(std::get<Unit>(*event));
  }
}

void CampaignMap::scheduleIntro() { engine.sleep(0s, startIntroCutscene); }

void CampaignMap::startTheMission(std::initializer_list<MissionId> firstMissions) {
  for (const MissionId mission : firstMissions) engine.setMissionStatus(mission, MissionStatus::IN_PROGRESS);
  utils.enablePlayerInteraction();
}

Task CampaignMap::playEnding(Ending::Outcome outcome) {
  if (!ending.begin(outcome)) co_return;
  if (outcome == Ending::victory) {
    co_await startVictoryCutsceneSteps();
  } else {
    co_await missionFailedSteps();
  }
}

Task CampaignMap::startVictoryCutsceneSteps() { return playVictory(); }

Task CampaignMap::endInVictoryAfter(Task scene) {
  co_await scene;
  utils.disablePlayerInteraction();
  co_await victoryEndGame();
}

Task CampaignMap::victoryEndGame() {
  settleQueuedGoals();
  co_await utils.hideDialogue();
  settleOpenGoals();
  co_await endGameWith(Text::T_MISSION_VICTORY);
}

void CampaignMap::askForDefeat() {
  const bool first = defeatWaits ? ending.holdDefeat() : ending.decideForLater(Ending::defeat);
  if (first) transitionToFailSteps();
}

void CampaignMap::defeatWaitsItsTurn() {
  defeatWaits = true;
  stage().holdDefeats();
}

void CampaignMap::transitionToFailSteps() { engine.runForPlayer(PLAYER_ID, missionFailed); }

Task CampaignMap::missionFailedSteps() {
  utils.disablePlayerInteraction();
  co_await utils.hideDialogue();
  co_await endGameWith(Text::T_MISSION_FAILED);
}

void CampaignMap::failIfNoUnitsLeft() {
  if (engine.noUnitsLeft(PLAYER_ID)) transitionToFail();
}

void CampaignMap::failIfNoUnitsLeft(const std::vector<TemplateId>& notCounted) {
  if (engine.noUnitsLeftExt(PLAYER_ID, notCounted)) transitionToFail();
}

Task CampaignMap::endGameWith(TextKey lastWords) {
  co_await utils.displaySubtitleWithDuration(lastWords, 4s);
  utils.endGame();
}

void CampaignMap::testingSteps() {
  constexpr SquadId developmentSquad{42};
  engine.spawnUnit(PLAYER_ID, Units::ALMIGHTY_GOD, {1, 1}, developmentSquad);
  engine.spawnUnit(PLAYER_ID, Units::NOTSOMIGHTY_POKEY, {2, 1}, developmentSquad);
}

void CampaignMap::removeSquadsBody() {
  for (const UnitList squad : placedSquads()) utils.removeSquad(squad);
}

void CampaignMap::showParametersBody(Unit selectedUnit) { utils.printUnitInfo(selectedUnit); }

}  // namespace campaign
