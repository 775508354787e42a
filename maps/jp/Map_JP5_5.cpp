#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/JP5.h"

namespace campaign {
namespace {

constexpr struct { MissionId destroyArty{1}, capCrates{2}, capBase{3}, destroyTanks{4}, destroyEngi{5}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyArty, Rank::primary, Text::T_CAMP_JP5_5_PRIMARY1, 125},
    {missionIds.capBase, Rank::primary, Text::T_MISSION_CAP_BASE, 175},
    {missionIds.capCrates, Rank::secondary, Text::T_CAMP_JP5_5_SECONDARY1, 75},
    {missionIds.destroyTanks, Rank::secondary, Text::T_CAMP_JP5_5_SECONDARY2, 75},
    {missionIds.destroyEngi, Rank::secondary, Text::T_CAMP_JP5_5_SECONDARY3, 100},
};

constexpr struct {
  SquadId engi1{1}, engi2{2}, engi3{3}, engi4{4}, engi5{5}, engi6{6};
  SquadId arty1{7}, arty2{8}, arty3{9}, arty4{10}, arty5{11}, arty6{12};
  SquadId firstEncounter{13}, firstCrossroad{14}, preCity{15}, loneMortar{16}, citySouth{17}, cityCenter{18};
  SquadId cityEast{19}, cityWest{20}, base{21}, crate{22}, swSquad{23}, eastMountains{24};
} enemySquadIds;

constexpr struct { UnitId base{14}, crates{17}; } enemyBuildings;

constexpr Tile baseTile{12, 26};
constexpr Tile cratesTile{18, 19};

constexpr OrderRow startOrders[]{
    {enemySquadIds.arty1, Tile{10, 10}, 4, AiOrder::DEFEND},
    {enemySquadIds.arty2, Tile{10, 11}, 4, AiOrder::DEFEND},
    {enemySquadIds.arty3, Tile{10, 20}, 4, AiOrder::DEFEND},
    {enemySquadIds.arty4, Tile{11, 20}, 4, AiOrder::DEFEND},
    {enemySquadIds.arty5, Tile{10, 25}, 4, AiOrder::DEFEND},
    {enemySquadIds.arty6, Tile{11, 26}, 4, AiOrder::DEFEND},
    {enemySquadIds.firstEncounter, Tile{5, 5}, 2, AiOrder::ATTACK},
    {enemySquadIds.firstEncounter, Tile{6, 9}, 3, AiOrder::DEFEND},
    {enemySquadIds.firstCrossroad, Tile{9, 10}, 3, AiOrder::DEFEND},
    {enemySquadIds.preCity, Tile{9, 15}, 3, AiOrder::DEFEND},
    {enemySquadIds.loneMortar, Tile{13, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.citySouth, Tile{10, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityCenter, Tile{12, 23}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityEast, Tile{16, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.cityWest, Tile{9, 22}, 3, AiOrder::DEFEND},
    {enemySquadIds.base, enemyBuildings.base, 3, AiOrder::DEFEND},
    {enemySquadIds.base, baseTile, 3, AiOrder::DEFEND},
    {enemySquadIds.crate, enemyBuildings.crates, 2, AiOrder::DEFEND},
    {enemySquadIds.crate, cratesTile, 2, AiOrder::DEFEND},
    {enemySquadIds.swSquad, Tile{15, 6}, 3, AiOrder::DEFEND},
    {enemySquadIds.eastMountains, Tile{18, 13}, 3, AiOrder::DEFEND},
};

// Placed engineer k, from 1, is unit k in squad k. Its slot counts the computer's turn starts until it is a nest.
constexpr int placedEngis = 6;
constexpr struct { double unseen = -1, sighted = 2, digging = 1, gone = 0; } cooldown;

constexpr int artysToDestroy = 6;
constexpr int tanksToDestroy = 6;
constexpr int engisToDestroy = 6;
constexpr Counter artyCounter{missionIds.destroyArty, artysToDestroy, Text::T_CAMP_JP5_5_PRIMARY1_COUNTER};
constexpr Counter tankCounter{missionIds.destroyTanks, tanksToDestroy, Text::T_CAMP_JP5_5_SECONDARY2_COUNTER};
constexpr Counter engiCounter{missionIds.destroyEngi, engisToDestroy, Text::T_CAMP_JP5_5_SECONDARY3_COUNTER};

/// Destroy six anti-tank guns and capture the base. Engineers that have been seen dig themselves in.
class Map_JP5_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName cooldownSaveName{*this, "engisTransformCooldown"};

  std::vector<double> engisTransformCooldown = std::vector(placedEngis, cooldown.unseen);
  SavedTile artyTile{*this, "artyX", "artyY"};
  // A gun counts once when captured, though the enemy may take it back; a nest once when cleared.
  SavedUnitMarks countedArty{*this, "countedArty"};
  SavedUnitMarks countedNest{*this, "countedNest"};
  // A game saved before `losses` heard of engineers lost in a nest kept the nests that engineers manned in this list.
  // It kept the nest that an engineer dug in with under "crewOfNest_<nest id>" as well: the loss watch finds those
  // nests by itself, among the ids that it looks over.
  OldHolderIds oldPosts{*this, "engineerPostIds"};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint1);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onBaseCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, stopAttackingHint3);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onCratesCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, onCratesDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_TANK_LIGHT}, onTankDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_TANK_MEDIUM}, onTankDestroyed);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_INFANTRY_ENGINEER}, Announce::yes, onEngiSighted);
    engine.addOnTurnStartTrigger({AI_ID}, checkForEngiTransform);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_INFANTRY_ENGINEER}, onEngiDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_MG_NEST}, onMgNestDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID, Units::US_MG_NEST}, onMgNestCleared);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_AT_GUN}, onArtyHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AT_GUN}, onArtyDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AT_GUN}, onArtyCaptured);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, prepareSecondaryIntroCutscene);
  }

  // Engineers, tanks and guns that die aboard a truck or in a cleared nest count as well.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{AI_ID, Units::US_TANK_LIGHT}, onTankDestroyed},
            {{AI_ID, Units::US_TANK_MEDIUM}, onTankDestroyed},
            {{AI_ID, Units::US_INFANTRY_ENGINEER}, onEngiDestroyed},
            {{AI_ID, Units::US_AT_GUN}, onArtyDestroyed}};
  }

  std::vector<UnitId> oldCrewHolders() override { return oldPosts.read(); }

  void storeValues() override {
    utils.saveValuesFromTableIntoSavefileByCounter(cooldownSaveName, engisTransformCooldown);
  }

  /// Key by key: the library's load by position would stop at the first engineer not yet seen.
  OVERRIDE_CALLBACK(void, loadValues) {
    int position = 0;
    for (double& slot : engisTransformCooldown) slot = readSaved<double>(engine, cooldownSaveName.key(++position));
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP5_5_INTRO_FLAVOR1);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(baseTile, 0.7, 8s, Block::no);
    co_await engine.wait(3s);
    co_await utils.hideDialogue();
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP5_5_INTRO_FLAVOR2, 4s);
    co_await utils.antiRush();
    co_await markTheBase(Text::T_CAMP_JP5_5_INTRO_FLAVOR3);
    co_await sayWhileMoving(Text::T_CAMP_JP5_5_INTRO_FLAVOR4, {3, 4}, 8s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.capBase, missionIds.destroyTanks});
  }

  Task markTheBase(TextKey line) {
    engine.displaySubtitle(line);
    co_await utils.markUnit(baseTile, 1, 3s);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
    co_await utils.antiRush();
  }

  // ---- The crates

  SCRIPT_CALLBACK(Task, prepareSecondaryIntroCutscene) {
    engine.removeTrigger(prepareSecondaryIntroCutscene);
    co_await queueScene(startSecondaryIntroCutscene);
  }

  SCRIPT_CALLBACK(Task, startSecondaryIntroCutscene) {
    const Tile returnTile = cameraTile();
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP5_5_SECONDARY1_FLAVOR1);
    co_await engine.moveCameraEx({14, 8}, 0.7, 4s, Block::yes);
    co_await utils.antiRush();
    co_await engine.moveCameraEx(cratesTile, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.antiRush();
    co_await markTheBase(Text::T_CAMP_JP5_5_SECONDARY1_FLAVOR2);  // though the camera is at the crates
    engine.displaySubtitle(Text::T_CAMP_JP5_5_SECONDARY1_FLAVOR3);
    co_await engine.moveCameraEx({4, 17}, 0.7, 3s, Block::yes);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(returnTile, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.capCrates);
  }

  SCRIPT_CALLBACK(Task, onCratesCaptured) { co_await updateCrateMission(MissionStatus::ACCOMPLISHED); }
  SCRIPT_CALLBACK(Task, onCratesDestroyed) { co_await updateCrateMission(MissionStatus::FAILED); }

  Task updateCrateMission(MissionStatus status) {
    engine.removeTrigger(onCratesCaptured);
    engine.removeTrigger(onCratesDestroyed);
    engine.removeTrigger(stopAttackingHint3);
    co_await utils.setMissionStatus(missionIds.capCrates, status);
  }

  // ---- The engineers

  /// Null for the engineers that come with the nests.
  double* slotOf(UnitId engineer) {
    const int position = number(engineer);
    if (position < 1 || position > placedEngis) return nullptr;
    return &engisTransformCooldown[static_cast<std::size_t>(position - 1)];
  }

  bool isUnseen(UnitId engineer) {
    const double* slot = slotOf(engineer);
    return slot && *slot == cooldown.unseen;
  }

  /// Plays at once, in either turn, and not through the queue.
  SCRIPT_CALLBACK(Task, onEngiSighted, Sighted sighting) {
    const UnitId engineer = sighting.seenUnit.getId();
    const Tile engineerTile = sighting.seenUnit.getTile();
    const Tile returnTile = sighting.seeingUnit.getTile();
    co_await utils.takeStage();  // after the scene of an engineer sighted just before, which may be the first
    const bool isFirst = isNew(missionIds.destroyEngi);
    if (!isFirst && !isUnseen(engineer)) co_return;

    co_await utils.startCutscene();
    engine.displaySubtitle(isFirst ? Text::T_CAMP_JP5_5_SECONDARY3_FLAVOR1 : Text::T_CAMP_JP5_5_SECONDARY3_FLAVOR3);
    co_await engine.moveCameraEx(engineerTile, 0.7, 2s, Block::yes);
    if (isFirst) {
      co_await utils.hideDialogue();
      engine.displaySubtitle(Text::T_CAMP_JP5_5_SECONDARY3_FLAVOR2);
    } else {
      co_await utils.antiRush();
    }
    co_await utils.markUnit(engineerTile, 1, 2s);
    co_await engine.moveCameraEx(returnTile, 0.7, 2s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    if (isUnseen(engineer)) {  // it may have died during the scene
      *slotOf(engineer) = cooldown.sighted;
      storeValues();
    }
    if (isFirst) co_await startIfNewAndWait(missionIds.destroyEngi);
  }

  SCRIPT_CALLBACK(Task, checkForEngiTransform) {
    for (int position = 1; position <= placedEngis; ++position) {
      const UnitId engineer{position};
      double& slot = *slotOf(engineer);
      if (slot == cooldown.sighted) {
        slot = cooldown.digging;
      } else if (slot == cooldown.digging) {
        slot = cooldown.gone;
        co_await turnIntoNest(engineer, SquadId{position});
      }
    }
    storeValues();
  }

  /// The engineer is removed, not destroyed, so nothing is counted.
  Task turnIntoNest(UnitId engineer, SquadId squad) {
    const auto tile = tileOf(engineer);
    if (!tile) co_return;
    engine.removeUnitEx(engineer, Animate::yes);
    co_await engine.wait(0.25s);
    engine.spawnUnit(AI_ID, Units::US_MG_NEST, *tile, squad);
    engine.spawnUnit(AI_ID, Units::US_INFANTRY_ENGINEER, *tile, squad);
    orders.holdTile(squad, *tile, 3);
  }

  /// Also one lost in a truck or a cleared nest.
  SCRIPT_CALLBACK(void, onEngiDestroyed, Unit engineer) {
    if (double* slot = slotOf(engineer.getId())) *slot = cooldown.gone;
    storeValues();
    count(engiCounter, prepareEngiProgress);
  }

  SCRIPT_CALLBACK(void, onMgNestDestroyed, Unit nest) {
    if (!countedNest.has(nest.getId())) count(engiCounter, prepareEngiProgress);
  }

  /// A cleared nest has no owner afterwards: the clearing is its loss. Its crew comes from `losses`.
  SCRIPT_CALLBACK(void, onMgNestCleared, BunkerCleared clearance) {
    if (countedNest.markFirstTime(clearance.bunker.getId())) count(engiCounter, prepareEngiProgress);
  }

  PREPARE_CALLBACK(prepareEngiProgress, showEngiProgress);

  /// Every count past the target accomplishes the mission again.
  SCRIPT_CALLBACK(Task, showEngiProgress) {
    co_await showCounter(engiCounter);
    if (engine.getMissionProgress(missionIds.destroyEngi) < engisToDestroy) co_return;
    engine.setMissionStatus(missionIds.destroyEngi, MissionStatus::ACCOMPLISHED);
  }

  // ---- The tanks

  SCRIPT_CALLBACK(void, onTankDestroyed) { count(tankCounter, prepareTankProgress); }

  PREPARE_CALLBACK(prepareTankProgress, showTankProgress);

  SCRIPT_CALLBACK(Task, showTankProgress) {
    co_await showCounter(tankCounter);
    if (!isDue(tankCounter)) co_return;
    engine.removeTrigger(onTankDestroyed);
    engine.setMissionStatus(missionIds.destroyTanks, MissionStatus::ACCOMPLISHED);
  }

  // ---- The anti-tank guns

  SCRIPT_CALLBACK(void, onArtyHasAttacked, HasAttacked attack) {
    engine.removeTrigger(onArtyHasAttacked);
    if (const auto gun = gunIn(attack)) artyTile.store(gun->getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtyCutscene);
  }

  /// The computer's side of the fight; in an unanswered area attack, the first gun hit.
  static std::optional<Unit> gunIn(const HasAttacked& attack) {
    if (attack.attacker.getPlayerId() == AI_ID) return attack.attacker;
    if (attack.defender) return attack.defender;
    const auto hit = std::ranges::find(attack.allUnitsHit, Units::US_AT_GUN, &Unit::getTemplateId);
    if (hit == attack.allUnitsHit.end()) return std::nullopt;
    return *hit;
  }

  PREPARE_CALLBACK(prepareArtyCutscene, startArtyCutscene);

  SCRIPT_CALLBACK(Task, startArtyCutscene) {
    const Tile returnTile = cameraTile();
    const std::optional<Tile> gun = artyTile.read();
    artyTile.erase();
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP5_5_PRIMARY1_FLAVOR1);
    if (gun) {
      co_await engine.moveCameraEx(*gun, 0.7, 2s, Block::yes);
      co_await utils.markUnit(*gun, 1, 2s);
    }
    co_await utils.hideDialogue();
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_JP5_5_PRIMARY1_FLAVOR2, returnTile, 2s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyArty);
  }

  SCRIPT_CALLBACK(void, onArtyDestroyed, Unit gun) {
    if (!countedArty.has(gun.getId())) count(artyCounter, prepareArtyProgress);
  }

  /// A captured gun is one gun less, once.
  SCRIPT_CALLBACK(void, onArtyCaptured, Captured capture) {
    if (countedArty.markFirstTime(capture.captured.getId())) count(artyCounter, prepareArtyProgress);
  }

  PREPARE_CALLBACK(prepareArtyProgress, showArtyProgress);

  SCRIPT_CALLBACK(Task, showArtyProgress) {
    co_await showCounter(artyCounter);
    if (!isDue(artyCounter)) co_return;
    engine.setMissionStatus(missionIds.destroyArty, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- The base

  SCRIPT_CALLBACK(Task, onBaseCaptured) {
    engine.removeTrigger(onBaseCaptured);
    engine.removeTrigger(stopAttackingHint1);
    engine.removeTrigger(transitionToFail);  // taken back by the enemy and then destroyed, it was still captured
    co_await utils.setMissionStatus(missionIds.capBase, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    if (allAccomplished({missionIds.capBase, missionIds.destroyArty})) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP5_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP5_5_VICTORY_FLAVOR2, 4s});
  }

  void settleQueuedGoals() override {
    accomplishIfDue(tankCounter);
    accomplishIfDue(engiCounter);
  }

  // ---- Defeat, which only the destruction of the base brings

  WARNING_CALLBACK(stopAttackingHint1, stopAttackingBuilding, Units::US_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint3, stopAttackingBuilding, Units::SUPPLY_CRATES);
};

}  // namespace

EXPORT_MAP(Map_JP5_5)

}  // namespace campaign
