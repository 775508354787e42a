/*
 * Runs a map with two harbors to capture as its main goals, and with bunkers and a headquarters as
 * side goals that open on contact. The harbor callbacks share harborCaptureFunction, which wins
 * the game once both are accomplished. Bunkers reach one counter by two paths, cleared and
 * destroyed, and a saved list of cleared ids keeps a bunker from being counted on both. The first
 * bunker met is remembered by its saved id until its scene runs for the player. After a resume,
 * loadValues has to refill the list before the next bunker event is judged.
 */
#include <algorithm>

#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId capSouthHarbor{1}, capNorthHarbor{2}, clear1stBunker{3}, capOrDestroyDepot{4}, clearAllBunker{5};
} missionIds;

// Each row carries its own id, so position and id need not agree: goal 5 stands before goal 4
// here.
constexpr MissionRow missions[]{
    {missionIds.capSouthHarbor, Rank::primary, Text::T_CAMP_US1_3_PRIMARY1, 75},
    {missionIds.capNorthHarbor, Rank::primary, Text::T_CAMP_US1_3_PRIMARY2, 100},
    {missionIds.clear1stBunker, Rank::secondary, Text::T_CAMP_US1_3_SECONDARY1, 25},
    {missionIds.clearAllBunker, Rank::secondary, Text::T_CAMP_US1_3_SECONDARY2, 75},
    {missionIds.capOrDestroyDepot, Rank::secondary, Text::T_MISSION_CAP_DESTROY_DEPOT, 50},
};

constexpr struct {
  SquadId firstBunkerSquad{2}, hqDepotSquad{3}, bridgeBunkers{4}, southHarborSquad{5}, loneSquad{6},
      northHarborSquad{7};
  SquadId shipwreckSquad{8}, standbySquad{9};
  SquadId bunker1{10}, bunker2{11}, bunker3{12}, bunker4{13}, bunker5{14}, bunker6{15};
  SquadId secondaryAttack{77};
} enemySquadIds;

constexpr UnitId huntedPlayerUnitId{0};
// These ids decide which goal a harbor belongs to, in the capture filters and in
// onEnemyHarborDestroyed, where whatever is not the south one is taken as the north one.
constexpr struct { UnitId south{1}, north{2}; } harborIds;
constexpr UnitId hqId{3};

constexpr Tile southHarborPos{14, 3};
constexpr Tile northHarborPos{17, 14};
constexpr Tile enemyHqPos{3, 2};
// An L around the headquarters at (3, 2): the row y = 8 from x = 1 to 6 and the column x = 7 from
// y = 1 to 8, 14 tiles in all. Entering one of them leads to nearEnemyHq.
constexpr Tile enemyHqLine[]{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 1},
                             {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}};

// Bunkers are counted by template, not by squad, so this number must fit the bunkers on the map;
// with fewer there, the goal could not be met.
constexpr int bunkersToKill = 6;
constexpr Counter bunkerCounter{missionIds.clearAllBunker, bunkersToKill, Text::T_CAMP_US1_3_SECONDARY2_COUNTER};

/// Capture two harbors whole. Six bunkers and a depot lie on the way.
class Map_US1_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedListName bunkerListName{*this, "bunkerId"};

  // The working copy of the saved list. onBunkerCleared writes the whole list back after each
  // addition, and loadValues fills it again on a resume.
  std::vector<UnitId> bunkersClearedIds;
  bool firstClearancePraised = false;  ///< Until the goal is met, which the saved game keeps.
  SavedKey<UnitId> firstBunkerId{*this, "firstBunkerId"};

  // ---- Start

  void onGameStart() override { startGame(missions, 750); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_HEADQUARTER}, showAttackedWarning1);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HARBOR}, stopAttackingHint);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HARBOR}, showAttackedWarning2);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onEnemyHarborDestroyed);  // a captured one may be lost
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR, harborIds.south}, onSouthHarborCapped);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR, harborIds.north}, onNorthHarborCapped);
    // Destroying or capturing the headquarters meets the same goal, so both events share a
    // callback.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, hqUnderControl);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, hqUnderControl);
    addTileLine(enemyHqLine, Stop::yes, nearEnemyHq);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::BUNKER}, onBunkerAttacked);
    engine.addOnUnitSightedTrigger({AI_ID, Units::BUNKER}, Announce::yes, onBunkerSeen);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::BUNKER}, onBunkerDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID, Units::BUNKER}, onBunkerCleared);
    engine.addOnOrderDefendSupportTrigger(onAiNeedsSupport);
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    bunkersClearedIds = utils.loadValuesFromSavefileIntoeEmptyTable(bunkerListName);
  }

  void addAiOrders() override {
    orders.holdTile(enemySquadIds.bridgeBunkers, {9, 3}, 3);
    orders.holdTile(enemySquadIds.loneSquad, {9, 16}, 1);
    orders.holdTile(enemySquadIds.shipwreckSquad, {15, 9}, 1);
    orders.holdTile(enemySquadIds.standbySquad, {11, 10}, 1);
    orders.holdTile(enemySquadIds.bunker1, {3, 9}, 3);
    orders.holdTile(enemySquadIds.bunker2, {9, 5}, 3);
    orders.holdTile(enemySquadIds.bunker3, {11, 2}, 3);
    orders.holdTile(enemySquadIds.bunker4, {13, 10}, 3);
    orders.holdTile(enemySquadIds.bunker5, {14, 15}, 3);
    orders.holdTile(enemySquadIds.bunker6, {8, 17}, 3);
    sendAtThePlayer(enemySquadIds.firstBunkerSquad);
    orders.guardBuilding(enemySquadIds.hqDepotSquad, hqId, enemyHqPos, 4);
    orders.guardBuilding(enemySquadIds.southHarborSquad, harborIds.south, southHarborPos, 4);
    orders.guardBuilding(enemySquadIds.northHarborSquad, harborIds.north, northHarborPos, 4);
    sendAtThePlayer(enemySquadIds.secondaryAttack);
  }

  // The squad gets two orders, and their sequence matters: first the strike at the hunted unit,
  // then the tile to hold, which follows it.
  void sendAtThePlayer(SquadId squad) {
    orders.strike(squad, huntedPlayerUnitId, 3, searchAndKill);
    orders.holdTile(squad, {2, 16}, 3);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_INTRO_FLAVOR1, 5s);

    engine.displaySubtitle(Text::T_CAMP_US1_3_INTRO_FLAVOR2);
    co_await utils.showAndMarkUnit(northHarborPos, 5s, 1, Block::yes);
    co_await utils.hideDialogue();
    co_await engine.wait(2s);
    // Return tile and marker tile are the same and the time is 0s, so the marker goes while the
    // camera stays on the harbor.
    co_await utils.hideMarkerAndMoveBack(northHarborPos, 0s, 1, northHarborPos, Block::no);
    co_await utils.antiRush();

    engine.displaySubtitle(Text::T_CAMP_US1_3_INTRO_FLAVOR3);
    co_await utils.showAndMarkUnit(southHarborPos, 5s, 1, Block::yes);
    co_await utils.hideDialogue();
    co_await engine.wait(2s);
    // This time the camera travels, 8s to (3, 16), and Block::no lets the next subtitles run
    // meanwhile.
    co_await utils.hideMarkerAndMoveBack({3, 16}, 8s, 1, southHarborPos, Block::no);
    co_await utils.antiRush();

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_INTRO_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_INTRO_FLAVOR5, 5s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Leaves the three secondary goals closed: the bunker goals open after the first contact scene
  // and the depot goal in nearEnemyHq.
  void startTheMission() {
    engine.setMissionStatus(missionIds.capSouthHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.capNorthHarbor, MissionStatus::IN_PROGRESS);
    resetCounter(bunkerCounter);
    utils.enablePlayerInteraction();
  }

  // ---- First contact with a bunker

  SCRIPT_CALLBACK(void, onBunkerSeen, Sighted sighting) {
    storeFirstBunkerId(sighting.seenUnit);
    engine.removeTrigger(onBunkerSeen);
    engine.removeTrigger(onBunkerAttacked);
    engine.runForPlayer(PLAYER_ID, prepareBunkerCutscene);
  }

  SCRIPT_CALLBACK(void, onBunkerAttacked, HasAttacked attack) {
    // In an area attack the first bunker hit is meant, not one that strikes back.
    if (attack.isAoe) attack.defender.reset();
    // The bunker may be on either side of the attack. If neither side is one, nothing is stored,
    // and the scene can do without a marker.
    if (const auto bunker = unitOfTemplateIn(attack, Units::BUNKER)) storeFirstBunkerId(*bunker);
    engine.removeTrigger(onBunkerAttacked);
    engine.removeTrigger(onBunkerSeen);
    engine.runForPlayer(PLAYER_ID, prepareBunkerCutscene);
  }

  // An id and not the Unit, because the bunker may be gone by the time the scene runs; tileOf then
  // yields nothing and the marker is skipped.
  void storeFirstBunkerId(Unit bunker) { firstBunkerId.store(bunker.getId()); }

  PREPARE_CALLBACK(prepareBunkerCutscene, startBunkerCutscene);

  SCRIPT_CALLBACK(Task, startBunkerCutscene) {
    if (isAccomplished(missionIds.clear1stBunker)) co_return;  // `clearAllBunker` then counts without being started
    co_await utils.startCutscene();
    const auto bunker = tileOf(firstBunkerId.read());
    if (bunker) co_await utils.showAndMarkUnit(*bunker, 2s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY1_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY1_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY2_FLAVOR1, 5s);
    if (bunker) co_await utils.hideMarkerAndMoveBack(*bunker, 0s, 1, *bunker, Block::no);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.clear1stBunker);
    co_await startIfNewAndWait(missionIds.clearAllBunker);
  }

  // ---- Counting the bunkers: each once, whether cleared, destroyed or both

  bool wasCleared(Unit bunker) const { return std::ranges::count(bunkersClearedIds, bunker.getId()) > 0; }

  SCRIPT_CALLBACK(Task, onBunkerCleared, BunkerCleared clearance) {
    // The bunker is not always in the field of that name: if the unit there has another template,
    // the bunker is taken from the attacker field.
    const Unit bunker = clearance.bunker.getTemplateId() == Units::BUNKER ? clearance.bunker : clearance.attacker;
    if (wasCleared(bunker)) co_return;
    // Listed, saved and counted before the first await. If the same bunker is destroyed while the
    // praise runs, onBunkerDestroyed already finds its id and does not count it twice.
    bunkersClearedIds.push_back(bunker.getId());
    utils.saveValuesFromTableIntoSavefile(bunkerListName, bunkersClearedIds);
    utils.incrementMissionProgress(missionIds.clearAllBunker);
    if (!isAccomplished(missionIds.clear1stBunker)) co_await praiseFirstClearance();
    engine.runForPlayer(PLAYER_ID, prepareClearAllBunkerMissionProgress);
  }

  /// After the scene that plays, such as the one of the bunker met. A second bunker cleared by the same attack
  /// waits its turn and is not praised again.
  Task praiseFirstClearance() {
    // Two bunkers cleared by one attack: the first call reads false, sets the flag and waits; the
    // second reads true and leaves after its own wait. Copying the flag before setting it is what
    // tells them apart.
    const bool praised = firstClearancePraised;
    firstClearancePraised = true;
    co_await utils.takeStage();
    if (praised) co_return;
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.clear1stBunker, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onBunkerDestroyed, Unit bunker) {
    // A bunker destroyed without being cleared is counted here. For example, four cleared and two
    // others destroyed make the six.
    if (!wasCleared(bunker)) count(bunkerCounter, prepareClearAllBunkerMissionProgress);
  }

  PREPARE_CALLBACK(prepareClearAllBunkerMissionProgress, showClearAllBunkerMissionProgress);

  SCRIPT_CALLBACK(Task, showClearAllBunkerMissionProgress) {
    co_await showCounter(bunkerCounter);
    // Below six the display is all that happens. At six the goal is met and both sources of the
    // count are removed.
    if (!isDue(bunkerCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.clearAllBunker, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onBunkerDestroyed);
    engine.removeTrigger(onBunkerCleared);
  }

  // ---- The enemy headquarters

  SCRIPT_CALLBACK(Task, nearEnemyHq, EnterTile entry) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY3_FLAVOR1, 3s);
    co_await utils.antiRush();
    co_await utils.showAndMarkUnit(enemyHqPos, 3s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_3_SECONDARY3_FLAVOR2, 3s);
    co_await utils.antiRush();
    co_await utils.hideMarkerAndMoveBack(entry.tile, 2s, 1, enemyHqPos, Block::yes);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.capOrDestroyDepot);
    engine.removeTrigger(nearEnemyHq);
  }

  SCRIPT_CALLBACK(Task, hqUnderControl) {
    engine.removeTrigger(hqUnderControl);
    // Lets a running scene finish before input is locked for the praise.
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.capOrDestroyDepot, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 3s);
    orders.strikeAndHold(enemySquadIds.bridgeBunkers, enemyHqPos, 4);  // behind its order to hold the bridge
    utils.enablePlayerInteraction();
  }

  // ---- The harbors

  /// The reserves answer the first call from a harbor's guards, and no other.
  SCRIPT_CALLBACK(void, onAiNeedsSupport, DefendCall call) {
    // Calls from other squads return before the removal, so they do not use up the single answer.
    if (call.squadId != enemySquadIds.southHarborSquad && call.squadId != enemySquadIds.northHarborSquad) return;
    orders.redirect(enemySquadIds.shipwreckSquad, call);
    orders.redirect(enemySquadIds.standbySquad, call);
    engine.removeTrigger(onAiNeedsSupport);
  }

  SCRIPT_CALLBACK(Task, onSouthHarborCapped) {
    co_await harborCaptureFunction(missionIds.capSouthHarbor, missionIds.capNorthHarbor);
    engine.removeTrigger(onSouthHarborCapped);
  }

  SCRIPT_CALLBACK(Task, onNorthHarborCapped) {
    co_await harborCaptureFunction(missionIds.capNorthHarbor, missionIds.capSouthHarbor);
    engine.removeTrigger(onNorthHarborCapped);
  }

  /// A harbor once captured stays won, also when the enemy takes it back and it is destroyed.
  SCRIPT_CALLBACK(void, onEnemyHarborDestroyed, Unit harbor) {
    const MissionId mission = harbor.getId() == harborIds.south ? missionIds.capSouthHarbor : missionIds.capNorthHarbor;
    if (!isAccomplished(mission)) transitionToFail();
  }

  Task harborCaptureFunction(MissionId capturedHarbor, MissionId otherHarbor) {
    // The status is set before the other harbor is looked at, so the order of capture does not
    // matter: with south first, north finds south accomplished and wins, and the other way round.
    co_await utils.setMissionStatus(capturedHarbor, MissionStatus::ACCOMPLISHED);
    if (isAccomplished(otherHarbor)) co_await startVictoryCutscene();
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US1_3_VICTROY_FLAVOR, 4s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::JP_HARBOR);
  // A harbor destroyed while the enemy holds it fails the mission unless its goal is already met,
  // hence a hint for the player who shoots at one.
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HARBOR);
};

}  // namespace

EXPORT_MAP(Map_US1_3)

}  // namespace campaign
