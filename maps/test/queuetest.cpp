#include "library/mission_framework.h"

namespace campaign {
namespace {

constexpr struct { MissionId a{1}; } missionIds;

// The texts of this map are plain strings, not keys.
constexpr MissionRow missions[]{
    {missionIds.a, Rank::primary, "tmp: ", 175},
};

/// Four scenes meet in the cutscene queue as round 1 begins, and must play one after another. It never ends.
class queuetest final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override { startGame(missions, 1500); }

  void setTriggers() override {
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, subtitle2);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 0}, cutscene1);
    engine.addOnTurnStartTrigger({.player = AI_ID, .round = 0}, subtitle1);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, cutscene2);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await playCutscene(Subtitle{"tmp: gogo!", 4s});
    utils.disablePlayerInteraction();
    startTheMission({missionIds.a});
  }

  // ---- Raised in the computer's turn, and handed over to the player's

  SCRIPT_CALLBACK(void, cutscene1) { engine.runForPlayer(PLAYER_ID, prepareCutscene1); }
  PREPARE_CALLBACK(prepareCutscene1, startCutscene1);
  SCRIPT_CALLBACK(Task, startCutscene1) { return playCutscene(Subtitle{"a", 2s}); }

  SCRIPT_CALLBACK(void, subtitle1) { engine.runForPlayer(PLAYER_ID, prepareSubtitle1); }
  PREPARE_CALLBACK(prepareSubtitle1, startSubtitle1);
  SCRIPT_CALLBACK(Task, startSubtitle1) { return showWithInputBlocked("subtitle1"); }

  // ---- Raised in the player's turn

  SCRIPT_CALLBACK(Task, subtitle2) { return queueScene(startSubtitle2); }
  SCRIPT_CALLBACK(Task, startSubtitle2) { return showWithInputBlocked("subtitle2"); }

  SCRIPT_CALLBACK(Task, cutscene2) { return queueScene(startCutscene2); }
  SCRIPT_CALLBACK(Task, startCutscene2) { return playCutscene(Subtitle{"b", 2s}); }

  Task showWithInputBlocked(TextKey text) {
    utils.disablePlayerInteraction();
    co_await utils.displaySubtitleWithDuration(text, 3s);
    utils.enablePlayerInteraction();
  }

  // ---- Development aids

  OVERRIDE_CALLBACK(void, testing) {
    constexpr SquadId developmentSquad{42};
    engine.spawnUnit(PLAYER_ID, Units::ALMIGHTY_GOD, {1, 1}, developmentSquad, AiState::ATTACK_AGGRESSIVE);
    engine.spawnUnit(PLAYER_ID, Units::NOTSOMIGHTY_POKEY, {2, 1}, developmentSquad, AiState::ATTACK_AGGRESSIVE);
  }
};

}  // namespace

EXPORT_MAP(queuetest)

}  // namespace campaign
