/*
 * Runs a mission in which two enemy outposts buy attack waves until they fall, while the player
 * has to keep a headquarter. A scripted skirmish plays first, and startTheMission registers the
 * triggers once it is over; from then on callbacks drive the map. On wave rounds the enemy's turn
 * passes through defineWave, buildWaveUnits and spawnWave, which depend on one hidden counter for
 * a wave's squad and spawn tile. Taking an outpost accomplishes its mission, which also ends its
 * waves, and the second one leads to the victory scene.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US3.h"

namespace campaign {
namespace {

constexpr struct { MissionId defendHq{1}, getSEOutpost{2}, getSWOutpost{3}, destroyInfantry{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.defendHq, Rank::primary, Text::T_CAMP_US3_3_PRIMARY3, 100},
    {missionIds.getSEOutpost, Rank::primary, Text::T_CAMP_US3_3_PRIMARY1, 100},
    {missionIds.getSWOutpost, Rank::primary, Text::T_CAMP_US3_3_PRIMARY2, 100},
    {missionIds.destroyInfantry, Rank::secondary, Text::T_CAMP_US3_3_SECONDARY, 50},
};

constexpr struct {
  SquadId outpostSE{1}, outpostSW{2}, villageDef{3};
  SquadId watchtowerE{4}, watchtowerW{5}, watchtowerNE{6}, watchtowerNW{7}, watchtowerN{8}, watchtowerS{9};
  SquadId forestWest{10}, forestEast{11}, attackersHQ{12}, attackersCrates{13};
  // Must be even and above the placed squads. The parity of a wave's squad picks its tile in
  // spawnWave, and the counter starts at 0, so the first south-western wave is squad 14 and the
  // first south-eastern one 15.
  SquadId waveStart{14};  // and all above it
} enemySquadIds;

constexpr auto outpostSEIds = unitIds(14, 15, 17, 18);
constexpr auto outpostSWIds = unitIds(19, 20, 22, 23);
constexpr auto villageIds = unitIds(10, 11, 12);
constexpr auto watchtowerIds = unitIds(4, 5, 6, 7, 8, 9);
constexpr auto forestIds = unitIds(25, 26, 27, 28, 29, 30, 31);
constexpr auto attackerIds = unitIds(47, 49, 50, 51, 52);

// The outpost buildings themselves, not the guard squads of the same names. onOutpostDestroyed
// compares with these two ids, so another headquarter of that type would be ignored.
constexpr UnitId outpostSE{3};
constexpr UnitId outpostSW{2};
constexpr struct {
  UnitId enemyInfantry1{21}, enemyInfantry2{24}, playerInfantry{48}, playerMgNest{39}, playerFlame{16};
} introUnits;

constexpr Tile skirmishTile{5, 17};
constexpr Tile playerBase{4, 20};
constexpr Tile spawnTileSW{5, 3};
constexpr Tile spawnTileSE{18, 4};

constexpr OrderRow startOrders[]{
    // Guards that have lost their outpost fall back on the other one.
    {enemySquadIds.outpostSE, outpostSE, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostSE, spawnTileSW, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostSW, outpostSW, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostSW, spawnTileSE, 3, AiOrder::DEFEND},
    {enemySquadIds.villageDef, Tile{8, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.watchtowerE, Tile{17, 7}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerW, Tile{5, 5}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerNE, Tile{14, 10}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerNW, Tile{6, 9}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerN, Tile{8, 13}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerS, Tile{12, 6}, 4, AiOrder::DEFEND},
    {enemySquadIds.forestWest, Tile{12, 3}, 2, AiOrder::DEFEND},
    {enemySquadIds.forestEast, Tile{12, 5}, 2, AiOrder::DEFEND},
    {enemySquadIds.attackersHQ, Tile{3, 20}, 3, AiOrder::ATTACK, killAndSearch},
    {enemySquadIds.attackersCrates, Tile{9, 22}, 3, AiOrder::ATTACK, killAndSearch},
};

// A cost has to be above zero, or the buying loop in buildWaveUnits would not end.
struct WaveUnit {
  TemplateId templateId;
  int cost;
};

constexpr struct { int infantry{25}, tankL{60}, tankM{85}; } waveUnitCosts;

// Cheapest first.
constexpr WaveUnit waveUnits[]{
    {Units::JP_INFANTRY_MG, waveUnitCosts.infantry},     {Units::JP_INFANTRY_AT, waveUnitCosts.infantry},
    {Units::JP_INFANTRY_MORTAR, waveUnitCosts.infantry}, {Units::JP_INFANTRY_SNIPER, waveUnitCosts.infantry},
    {Units::JP_TANK_LIGHT, waveUnitCosts.tankL},         {Units::JP_TANK_MEDIUM, waveUnitCosts.tankM},
};

// Either budget puts the whole list on offer for the first purchase, since twice 75 is 150 and the
// dearest unit costs 85. A wave is therefore never empty.
constexpr struct { int smallWave{75}, bigWave{100}; } wavePoints;
// Rounds are taken modulo this. The even stages 0, 2, 4 and 6 bring waves and 8 to 11 are calm;
// round 26, for example, is stage 2.
constexpr int waveCycleRounds = 12;
constexpr int calmRounds = 4;  // the last of each cycle
/// The progress of this mission is never shown, and numbers the waves' squads.
constexpr MissionId waveSquadCounter = missionIds.getSEOutpost;

constexpr TemplateId enemyInfantry[]{Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT, Units::JP_INFANTRY_MORTAR,
                                     Units::JP_INFANTRY_SNIPER, Units::JP_INFANTRY_ENGINEER};
constexpr int infantryToDestroy = 20;
constexpr Counter infantryCounter{missionIds.destroyInfantry, infantryToDestroy, Text::T_CAMP_US3_3_SECONDARY_COUNTER};

/// Hold the headquarter against the waves that two outposts buy, and take both outposts.
class Map_US3_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;
  TriggerLabel onOutpostGotten{*this, "onOutpostGotten"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    addAiOrders();
    engine.gainGold(PLAYER_ID, 2500);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, prepareSecondIntroCutscene);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning1);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::SUPPLY_CRATES}, showAttackedWarning2);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onOutpostCaptured, onOutpostGotten);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, onOutpostDestroyed, onOutpostGotten);
    for (const TemplateId infantry : enemyInfantry) {
      engine.addOnUnitHasAttackedTrigger({ANY, infantry}, onInfantryAttacked);
      engine.addOnUnitDestroyedTrigger({AI_ID, infantry}, onInfantryDestroyed);
    }
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
  }

  // Made with the other registrations, once the intro's skirmish is over. A game saved before `losses` kept them
  // lacks them, and its count may be over.
  std::vector<LossTrigger> lossTriggers() override {
    // defendHq is new until startTheMission sets it in progress, which makes it the sign that the
    // skirmish has ended. Asked earlier, this answers with nothing, and startTheMission adds the
    // losses itself.
    if (isNew(missionIds.defendHq)) return {};
    if (losses.absentFromSave() && isAccomplished(missionIds.destroyInfantry)) return {};
    return infantryLosses();
  }

  // Infantry that dies aboard a holder or in a cleared nest is killed as well.
  std::vector<LossTrigger> infantryLosses() {
    std::vector<LossTrigger> lost;
    for (const TemplateId infantry : enemyInfantry) lost.push_back({{AI_ID, infantry}, onInfantryDestroyed});
    return lost;
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US3_3_INTRO_FLAVOR1);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(skirmishTile, 0.7, 1s, Block::no);
    co_await engine.moveUnitEx(introUnits.enemyInfantry1, skirmishTile, Block::yes);
    co_await engine.attackUnitEx(introUnits.enemyInfantry1, introUnits.playerInfantry, Block::yes);
    // The first unit passed to killUnit is the killer. Unit 21 hits the player's infantry and dies
    // to the nest, 24 walks onto the freed tile and kills that infantry, and the flame unit then
    // kills 24 from the neighbouring tile. Without this death first, two units would be sent to
    // one tile.
    co_await utils.killUnit(introUnits.playerMgNest, introUnits.enemyInfantry1);
    co_await utils.hideDialogue();

    co_await engine.moveUnitEx(introUnits.enemyInfantry2, skirmishTile, Block::yes);
    co_await utils.killUnit(introUnits.enemyInfantry2, introUnits.playerInfantry);
    co_await utils.antiRush();
    co_await engine.moveUnitEx(introUnits.playerFlame, {5, 18}, Block::yes);
    co_await utils.killUnit(introUnits.playerFlame, introUnits.enemyInfantry2);
    co_await utils.antiRush();

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_3_INTRO_FLAVOR2, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    setTriggers();  // only now, so that the skirmish counts for nothing
    const std::vector<LossTrigger> lost = infantryLosses();
    losses.add(lost);
    engine.setMissionStatus(missionIds.defendHq, MissionStatus::IN_PROGRESS);
    utils.setMissionProgress(waveSquadCounter, 0, -1);
    resetCounter(infantryCounter);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, prepareSecondIntroCutscene) {
    engine.removeTrigger(prepareSecondIntroCutscene);
    co_await queueScene(startSecondIntroCutscene);
  }

  SCRIPT_CALLBACK(Task, startSecondIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US3_3_INTRO_FLAVOR3);
    co_await utils.antiRush();
    co_await engine.moveCameraEx(spawnTileSW, 0.7, 7s, Block::yes);
    co_await utils.markUnit(spawnTileSW, 1, 3s);
    co_await utils.hideDialogue();
    co_await sayAndMark(Text::T_CAMP_US3_3_INTRO_FLAVOR4, spawnTileSE, 7s, 3s);

    co_await engine.moveCameraEx(playerBase, 0.7, 6s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_3_INTRO_FLAVOR5, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 3s);
    co_await utils.endCutscene();
    // An outpost may fall before this scene has played. Starting only new missions keeps its
    // accomplished status, which defineWave relies on.
    startIfNew(missionIds.getSEOutpost);
    startIfNew(missionIds.getSWOutpost);
  }

  // ---- The waves

  SCRIPT_CALLBACK(void, onEnemyTurnStart, Turn turn) {
    const int stage = turn.round % waveCycleRounds;
    if (stage % 2 != 0 || stage >= waveCycleRounds - calmRounds) return;
    // South-west first: it is to have the even squads.
    defineWave(missionIds.getSWOutpost, stage == 0 || stage == 4);
    // South-west is big at stages 0 and 4, south-east at 2 and 4. Stage 4 thus brings two big
    // waves, stage 6 two small ones, and stages 0 and 2 one of each.
    defineWave(missionIds.getSEOutpost, stage == 2 || stage == 4);
  }

  // spawnWave reads the counter before it goes up here, so the first pair of waves gets squads 14
  // and 15 and the next pair 16 and 17.
  void defineWave(MissionId outpost, bool isBigStage) {
    if (!isAccomplished(outpost)) spawnWave(buildWaveUnits(isBigStage ? wavePoints.bigWave : wavePoints.smallWave));
    utils.incrementMissionProgress(waveSquadCounter);  // also without a wave, so that each outpost keeps its parity
  }

  // Buys until nothing is on offer. With 75 points, a light tank leaves 15, which still pays for
  // infantry, as 30 is at least 25; that leaves -10 and ends the wave. A medium tank bought first
  // leaves -10 at once.
  std::vector<TemplateId> buildWaveUnits(int points) {
    std::vector<TemplateId> wave;
    while (const auto unit = findWaveUnit(points)) {
      points -= unit->cost;
      wave.push_back(unit->templateId);
    }
    return wave;
  }

  /// Half of a unit's cost is enough to buy it, so the last purchase may overdraw the points.
  std::optional<WaveUnit> findWaveUnit(int points) {
    // The count serves as the length of a prefix, which is right only while waveUnits is sorted by
    // cost. With 25 points the four infantry rows qualify (50 against 25) and the tanks do not (60
    // and 85), so the draw is among the first four. Zero must be caught before the draw, whose
    // range starts at 1.
    const auto onOffer = std::ranges::count_if(waveUnits, [points](WaveUnit unit) { return 2 * points >= unit.cost; });
    if (onOffer == 0) return std::nullopt;
    return waveUnits[engine.random(1, static_cast<int>(onOffer)) - 1];
  }

  void spawnWave(const std::vector<TemplateId>& wave) {
    const SquadId squad{number(enemySquadIds.waveStart) + engine.getMissionProgress(waveSquadCounter)};
    // The tile follows from the squad number alone, so a wave round has to call defineWave exactly
    // twice and in the same order.
    const Tile tile = number(squad) % 2 == 0 ? spawnTileSW : spawnTileSE;
    for (const TemplateId unit : wave) engine.spawnUnit(AI_ID, unit, tile, squad);
    orders.strike(squad, playerBase, 3);
  }

  // ---- The outposts. Their triggers stay, so a recapture is praised again.

  SCRIPT_CALLBACK(Task, onOutpostCaptured, Captured capture) { co_await onOutpostDestroyed(capture.captured); }

  // Serves captures as well, by way of onOutpostCaptured. The mission is not reopened here if the
  // enemy takes the building back, so a lost outpost buys no more waves.
  SCRIPT_CALLBACK(Task, onOutpostDestroyed, Unit outpost) {
    if (outpost.getId() != outpostSE && outpost.getId() != outpostSW) co_return;
    const MissionId mission = outpost.getId() == outpostSE ? missionIds.getSEOutpost : missionIds.getSWOutpost;
    co_await utils.setMissionStatus(mission, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // An ordinary function that hands back the task of the chosen scene; the scene runs under the
  // caller's co_await. The outpost that completes the pair skips the praise.
  Task checkForVictory() {
    if (allAccomplished({missionIds.getSEOutpost, missionIds.getSWOutpost})) return startVictoryCutscene();
    return playCutscene(Subtitle{Text::T_SUBTITLE_PRAISE_1, 3s}, Subtitle{Text::T_CAMP_US3_3_PRIMARY_FLAVOR, 4s});
  }

  // ---- The infantry

  SCRIPT_CALLBACK(void, onInfantryAttacked) {
    // One attack is enough to announce the goal. The trigger goes before the scene is requested,
    // so that later attacks do not request it again.
    engine.removeTrigger(onInfantryAttacked);
    engine.runForPlayer(PLAYER_ID, prepareInfantryMissionCutscene);
  }

  PREPARE_CALLBACK(prepareInfantryMissionCutscene, startInfantryMissionCutscene);

  SCRIPT_CALLBACK(Task, startInfantryMissionCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US3_3_SECONDARY_FLAVOR, 5s});
    co_await utils.setMissionStatus(missionIds.destroyInfantry, MissionStatus::IN_PROGRESS);
  }

  SCRIPT_CALLBACK(void, onInfantryDestroyed) { count(infantryCounter, prepareInfantryMissionProgress); }

  PREPARE_CALLBACK(prepareInfantryMissionProgress, showInfantryMissionProgress);

  SCRIPT_CALLBACK(Task, showInfantryMissionProgress) {
    co_await showCounterAtMilestones(infantryCounter);
    if (!isDue(infantryCounter)) co_return;
    // Reached once 20 are dead. The trigger goes so that further kills do not accomplish the goal
    // a second time.
    engine.removeTrigger(onInfantryDestroyed);
    engine.setMissionStatus(missionIds.destroyInfantry, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US3_3_VICTORY_FLAVOR, 5s});
  }

  // No trigger of this map accomplishes the defence, as it lasts as long as the map does.
  void settleOpenGoals() override { utils.missionCheckerAccomplish(missionIds.defendHq); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::SUPPLY_CRATES);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {outpostSEIds, outpostSWIds, villageIds, watchtowerIds, forestIds, attackerIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US3_3)

}  // namespace campaign
