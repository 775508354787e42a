/*
 * Runs a map in stages: find the prison, capture it, and bring the three units that appear there
 * to one evacuation tile. Capturing the prison spawns the survivors, opens the rescue goal and
 * lets the air raids begin. From then on rescues and losses feed two saved counters, and
 * checkForVictory is asked after either; it shows what remains, or ends the map once no survivor
 * is left to wait for. A loss is counted before that test, since the third one means defeat. The
 * raid count lives in a plain member, with a saved copy that loadValues reads back on resuming.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "library/text/US4.h"
#include "maps/us/US4Map.h"

namespace campaign {
namespace {

constexpr struct { MissionId searchSurvivors{1}, capturePrison{2}, rescueSurvivors{3}, captureOutpost{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.searchSurvivors, Rank::primary, Text::T_CAMP_US4_4_PRIMARY1, 100},
    {missionIds.capturePrison, Rank::primary, Text::T_CAMP_US4_4_PRIMARY2, 100},
    {missionIds.rescueSurvivors, Rank::primary, Text::T_CAMP_US4_4_PRIMARY3, 200},
    {missionIds.captureOutpost, Rank::secondary, Text::T_MISSION_CAP_BASE, 50},
};

constexpr struct {
  SquadId southernBridgeDefenders{1}, southernVillageDefenders{2}, westernRoadGuard{3}, southernSniper{4};
  SquadId southernForestAmbush{5}, crossroadGuard{6}, northernForestAmbush{7}, outpostDefenders{8}, prisonGuard{9};
  SquadId northernVillageDefenders{10}, warplane{11}, bunker{12};
} enemySquadIds;

// Both guards are fortified once in onGameStart and frozen again at the start of each enemy turn.
constexpr UnitId firstGuardId{2};
constexpr UnitId secondGuardId{23};

constexpr Tile prison{4, 24};
constexpr Tile outpost{4, 29};
constexpr Tile evacuationTile{18, 31};
// The number of tiles sets `survivors`, and with it the units spawned, the target of the rescue
// goal, the starting count and the number of losses that means defeat. A fourth tile would raise
// them all to 4 together.
constexpr Tile survivorTiles[]{{5, 24}, {4, 23}, {3, 23}};
constexpr int survivors = lengthOf(survivorTiles);

// The warplane squad has no row, as its planes do not exist yet. It gets raidOrder with each raid.
constexpr OrderRow startOrders[]{
    {enemySquadIds.southernBridgeDefenders, Tile{15, 3}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernVillageDefenders, Tile{4, 8}, 1, AiOrder::DEFEND},
    {enemySquadIds.westernRoadGuard, Tile{3, 16}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernSniper, Tile{11, 13}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernForestAmbush, Tile{8, 15}, 1, AiOrder::DEFEND},
    {enemySquadIds.crossroadGuard, Tile{11, 25}, 1, AiOrder::DEFEND},
    {enemySquadIds.northernForestAmbush, Tile{8, 27}, 1, AiOrder::DEFEND},
    {enemySquadIds.outpostDefenders, outpost, 2, AiOrder::DEFEND},
    {enemySquadIds.prisonGuard, prison, 1, AiOrder::DEFEND},
    {enemySquadIds.northernVillageDefenders, Tile{16, 27}, 2, AiOrder::DEFEND},
    {enemySquadIds.bunker, Tile{6, 29}, 2, AiOrder::DEFEND},
};

constexpr Discovery prisonDiscovery{
    prison, {Text::T_CAMP_US4_4_PRIMARY2_FLAVOR1, 3s}, {Text::T_CAMP_US4_4_PRIMARY2_FLAVOR2, 5s}};
constexpr Discovery outpostDiscovery{
    outpost, {Text::T_CAMP_US4_4_SECONDARY1_FLAVOR1, 3s}, {Text::T_CAMP_US4_4_SECONDARY1_FLAVOR2, 3s}};

constexpr int raidsInAll = 5;
constexpr SpawnRow raider{AI_ID, Units::JP_PLANE_LIGHT, {15, 17}, enemySquadIds.warplane};
constexpr OrderRow raidOrder{enemySquadIds.warplane, Tile{13, 26}, 8, AiOrder::ATTACK, killAndSearch};

/// Capture a prison and bring its three survivors out under air raids. One who gets through is enough.
class Map_US4_4 final : public US4Map {
  using US4Map::US4Map;
  // The trigger for attacks on the prison is registered under this label, while the callback it
  // runs is stopAttackingHint. The two names differ, so look for the label when following the
  // trigger.
  TriggerLabel stopAttackingOutpostHint{*this, "stopAttackingOutpostHint"};

  // A game saved before `losses` followed the survivors kept their holders in these lists, each once for each aboard.
  OldHolderIds oldTransporters{*this, "transporterIds"};
  OldHolderIds oldSurvivorHolders{*this, "survivorHolderIds"};
  /// The raids sent so far.
  int maxPlanes = 0;
  // The copy of maxPlanes that survives saving. onEnemyTurnEnd writes it after each raid and
  // loadValues reads it back; without it a resumed game would start the raids over from zero.
  SavedKey<int> savedMaxPlanes{*this, "maxPlanes"};

  // Survivors neither rescued nor lost. It starts at 3 and reaches 0 only if at least one was
  // rescued, because countLoss leaves it alone on the third loss.
  SavedKey<int> remainingSurvivors{*this, "remainingSurvivors"};
  // Losses so far. The key is spelled like the member, and saved games hold it in that spelling,
  // so correcting the string would orphan their value.
  SavedKey<int> destoyedSurvivors{*this, "destoyedSurvivors"};
  SavedTile prisonSeeingUnit{*this, "prisonSeeingUnitX", "prisonSeeingUnitY"};
  SavedTile outpostSeeingUnit{*this, "outpostSeeingUnitX", "outpostSeeingUnitY"};

  // ---- Start

  void onGameStart() override {
    // Goals, triggers, loss tracking and orders are set up before the intro is scheduled, so that
    // the scene and the first turn find them in place. Both survivor counters are stored here
    // because later code reads them before it changes them.
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    engine.gainGold(PLAYER_ID, 500);
    remainingSurvivors.store(survivors);
    destoyedSurvivors.store(0);
    engine.setAiAttackPriority(Units::JP_HEADQUARTER, 1, Preferred::yes);
    engine.setAiAttackPriority(Units::PRISON, 1, Preferred::yes);
    engine.fortifyUnit(firstGuardId);
    engine.fortifyUnit(secondGuardId);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SURVIVORS}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::PRISON}, stopAttackingHint, stopAttackingOutpostHint);
    engine.addOnUnitSightedTrigger({ANY, Units::PRISON}, Announce::yes, prisonSighted);
    engine.addOnUnitCapturedTrigger({ANY, Units::PRISON}, prisonCaptured);
    engine.addOnUnitDestroyedTrigger({ANY, Units::PRISON}, prisonDestroyed);
    engine.addOnUnitOccupiedTrigger({PLAYER_ID, Units::US_SURVIVORS}, unitEnteredTransporter);
    // Two ways out over the same tile: a survivor on foot counts as one, a transporter as the
    // number of survivors it carries.
    engine.addOnEnterTileTrigger(evacuationTile, {PLAYER_ID, Units::US_SURVIVORS}, Stop::yes, survivorEvacuated);
    engine.addOnEnterTileTrigger(evacuationTile, {PLAYER_ID, Units::US_TRANSPORTER}, Stop::yes, transporterOnTarget);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_SURVIVORS}, survivorDestroyed);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_TRANSPORTER}, transporterDestroyed);
    // The side in the filter matters: a headquarters that the player holds does not set off the
    // discovery scene.
    engine.addOnUnitSightedTrigger({AI_ID, Units::JP_HEADQUARTER}, Announce::yes, outpostSighted);
    engine.addOnUnitCapturedTrigger({ANY, Units::JP_HEADQUARTER}, outpostCaptured);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_HEADQUARTER}, outpostDestroyed);
    engine.addOnTurnEndTrigger({AI_ID}, onEnemyTurnEnd);
    engine.addOnTurnStartTrigger({AI_ID}, reduceDepotGuardActionPoints);
  }

  /// A survivor who dies in a holder or in a cleared nest is lost as well; those in a transporter count with it.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{ANY, Units::US_SURVIVORS}, survivorDestroyed, {}, Removals::ignored, HeldCargo::countedWithHolder}};
  }
  std::vector<UnitId> oldCrewHolders() override { return OldHolderIds::readAll(oldTransporters, oldSurvivorHolders); }

  /// The raid count is not stored at the start, so it may read -1.
  OVERRIDE_CALLBACK(void, loadValues) { maxPlanes = std::max(savedMaxPlanes.read(), 0); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  SCRIPT_CALLBACK(void, reduceDepotGuardActionPoints) {
    // The trigger behind this is not removed anywhere in the map, so the freeze is renewed every
    // enemy turn.
    freeze(secondGuardId);
    freeze(firstGuardId);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US4_4_INTRO_FLAVOR1);
    // The vehicles enter from the front of the column to the back: the first tank goes to row 5,
    // the next to row 4, then come rows 3, 2 and 1. Each finds its way clear, and the blocking
    // moves free the shared spawn tiles in time.
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_LIGHT, {9, 0}, NO_SQUAD}, {9, 5}, Block::yes);
    co_await spawnAndWalk({PLAYER_ID, Units::US_TANK_MEDIUM, {9, 0}, NO_SQUAD}, {9, 4}, Block::yes);
    co_await driveIn({PLAYER_ID, Units::US_INFANTRY_MG, {8, 0}, NO_SQUAD}, Units::US_INFANTRY_AT,
                     Units::US_INFANTRY_FLAME, {8, 3});
    co_await driveIn({PLAYER_ID, Units::US_INFANTRY_ENGINEER, {8, 0}, NO_SQUAD}, Units::US_INFANTRY_MORTAR,
                     Units::US_INFANTRY_MORTAR, {8, 2});
    engine.spawnUnit(PLAYER_ID, Units::US_SUPPLYTRUCK, {8, 1}, NO_SQUAD);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_4_INTRO_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_4_INTRO_FLAVOR3, 5s);
    co_await utils.endCutscene();
    // The player's input stays off until startTheMission has set all four goals; turning it on
    // again is that method's last step.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.searchSurvivors, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.capturePrison, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.rescueSurvivors, MissionStatus::NOT_STARTED);
    utils.setMissionProgress(missionIds.rescueSurvivors, 0, survivors);
    engine.setMissionStatus(missionIds.captureOutpost, MissionStatus::NOT_STARTED);
    utils.enablePlayerInteraction();
  }

  // ---- The prison

  SCRIPT_CALLBACK(Task, prisonSighted, Sighted sighting) {
    // Removed before the scene is queued, so a second sighting can neither queue it again nor
    // replace the stored tile.
    engine.removeTrigger(prisonSighted);
    prisonSeeingUnit.store(sighting.seeingUnit.getTile());
    co_await queueScene(prisonSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, prisonSightedCutscene) {
    co_await playDiscovery(prisonDiscovery, prisonSeeingUnit.read());
    // A scene may play some time after the sighting. Starting the goal only if it is new keeps a
    // status that it has gained in the meantime.
    startIfNew(missionIds.capturePrison);
  }

  SCRIPT_CALLBACK(Task, prisonCaptured) {
    // From here on the prison may be destroyed without costing the game, as its trigger goes with
    // the other two. The sighting goes too, since there is nothing left to discover.
    engine.removeTrigger(prisonCaptured);
    engine.removeTrigger(prisonDestroyed);
    engine.removeTrigger(prisonSighted);
    co_await queueScene(prisonCapturedCutscene);
  }

  SCRIPT_CALLBACK(Task, prisonCapturedCutscene) {
    co_await startSceneAt(prison);
    // Done while the camera is on the prison, so the player sees the survivors appear before the
    // scene moves on to the way out.
    freeTheSurvivors();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_4_PRIMARY1_FLAVOR1, 5s);
    co_await engine.moveCameraEx({11, 27}, 0.5, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_4_PRIMARY3_FLAVOR1, 3s);

    co_await engine.moveCameraEx({18, 30}, 1, 3s, Block::no);
    engine.displaySubtitle(Text::T_CAMP_US4_4_PRIMARY3_FLAVOR2);
    co_await utils.markUnit(evacuationTile, 1, 5s);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx(prison, 0.7, 5s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_4_PRIMARY3_FLAVOR3, 5s);
    co_await utils.endCutscene();
    co_await engine.wait(2s);
    // This status is also the switch for the raids: onEnemyTurnEnd sends none until it reads
    // ACCOMPLISHED.
    engine.setMissionStatus(missionIds.capturePrison, MissionStatus::ACCOMPLISHED);
    engine.setMissionStatus(missionIds.searchSurvivors, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(3s);
    engine.setMissionStatus(missionIds.rescueSurvivors, MissionStatus::IN_PROGRESS);
  }

  void freeTheSurvivors() {
    // First all three tiles are cleared, then all three are filled. An empty tile gives no unit
    // and is passed over.
    for (const Tile tile : survivorTiles) {
      if (const auto unit = engine.getUnitAt(tile)) engine.removeUnitEx(unit->getId(), Animate::yes);  // friend or foe
    }
    for (const Tile tile : survivorTiles) engine.spawnUnit(PLAYER_ID, Units::US_SURVIVORS, tile, NO_SQUAD);
  }

  // Reached only while the prison is uncaptured. The survivors come into play through its capture
  // alone, so its loss ends the map.
  SCRIPT_CALLBACK(void, prisonDestroyed) {
    engine.setMissionStatus(missionIds.capturePrison, MissionStatus::FAILED);
    transitionToFail();
  }

  // ---- Survivors in holders. Only a transporter takes them out, but in any holder they die with it.

  /// The holders themselves are followed by `losses`; the console still hears of each boarding.
  SCRIPT_CALLBACK(void, unitEnteredTransporter) { engine.print("unit entered transporter"); }

  /// The survivors aboard, in the order they went in.
  std::vector<UnitId> survivorsIn(UnitId holder) {
    // Other units aboard are filtered out, and the order of the rest is kept. A holder with one
    // engineer and two survivors gives a list of two.
    std::vector<UnitId> aboard = losses.aboard(holder);
    std::erase_if(aboard, [this](UnitId unit) { return Unit{engine, unit}.getTemplateId() != Units::US_SURVIVORS; });
    return aboard;
  }

  // ---- The rescue

  SCRIPT_CALLBACK(Task, survivorEvacuated, EnterTile entry) {
    engine.removeUnitEx(entry.unitId, Animate::yes);
    countRescued(1);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, transporterOnTarget, EnterTile entry) {
    // Counted before the transporter is removed, while it can still be asked for its load. One
    // with no survivors aboard stays on the map and may come back with some.
    const int aboard = static_cast<int>(survivorsIn(entry.unitId).size());
    if (aboard == 0) co_return;
    countRescued(aboard);
    engine.removeUnitEx(entry.unitId, Animate::yes);
    co_await checkForVictory();
  }

  // Progress rises and the remaining count falls by the same number. Two rescued out of three
  // gives progress 2 and leaves 1 to wait for.
  void countRescued(int rescued) {
    utils.updateMissionProgress(missionIds.rescueSurvivors, rescued);
    remainingSurvivors.store(remainingSurvivors.read() - rescued);
  }

  SCRIPT_CALLBACK(Task, survivorDestroyed) {
    countLoss();
    co_await checkForVictory();
  }

  /// Its survivors count one by one, with one victory test after them all.
  SCRIPT_CALLBACK(Task, transporterDestroyed, Unit transporter) {
    std::vector<UnitId> aboard = survivorsIn(transporter.getId());
    // Leaves out survivors that `losses` does not leave to the holder, so that nobody is counted
    // twice.
    std::erase_if(aboard, [this](UnitId survivor) { return !losses.countWithHolder(Unit{engine, survivor}); });
    // Without this, losing an empty transporter would go on to checkForVictory and show a popup
    // although the count had not changed.
    if (aboard.empty()) co_return;
    for (std::size_t lost = 0; lost < aboard.size(); ++lost) countLoss();
    co_await checkForVictory();
  }

  void countLoss() {
    // One rescue and two losses take the remaining count from 3 to 0, which is a victory. With
    // three losses it goes 3, 2, 1 and stays there, so defeat can never look like a finished
    // rescue.
    const int lost = destoyedSurvivors.read() + 1;
    destoyedSurvivors.store(lost);
    if (lost >= survivors) {
      transitionToFail();
    } else {
      remainingSurvivors.store(remainingSurvivors.read() - 1);
    }
  }

  PREPARE_CALLBACK(prepareRemainingSurvivorsPopup, remainingSurvivorsPopup);

  SCRIPT_CALLBACK(Task, remainingSurvivorsPopup) {
    if (destoyedSurvivors.read() >= survivors) co_return;  // the last one fell while this waited for the player's turn
    // The number is read when the popup plays, not when it was asked for, so after several losses
    // in one enemy turn it shows the latest state.
    co_await showPopup({Text::T_CAMP_US4_4_PRIMARY3_COUNTER, 3s}, "remainingSurvivors", remainingSurvivors.read());
  }

  // ---- The raids

  SCRIPT_CALLBACK(void, onEnemyTurnEnd) {
    // Raids come at the end of the enemy's turn in odd rounds. With the prison taken in round 6
    // they fall in rounds 7, 9, 11, 13 and 15, and then the limit of five stops them.
    if (!isAccomplished(missionIds.capturePrison) || engine.getCurrentRound() % 2 != 1) return;
    if (maxPlanes >= raidsInAll) return;
    utils.spawnUnitFromTable(raider);
    orders.give(raidOrder);  // behind those of the earlier raids
    ++maxPlanes;
    engine.print(std::to_string(maxPlanes));
    savedMaxPlanes.store(maxPlanes);
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, outpostSighted, Sighted sighting) {
    engine.removeTrigger(outpostSighted);
    outpostSeeingUnit.store(sighting.seeingUnit.getTile());
    co_await queueScene(outpostSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, outpostSightedCutscene) {
    co_await playDiscovery(outpostDiscovery, outpostSeeingUnit.read());
    startIfNew(missionIds.captureOutpost);
  }

  SCRIPT_CALLBACK(void, outpostCaptured) {
    // Once captured, the outpost may fall without turning the accomplished goal into a failed one.
    engine.removeTrigger(outpostDestroyed);
    engine.setMissionStatus(missionIds.captureOutpost, MissionStatus::ACCOMPLISHED);
  }

  SCRIPT_CALLBACK(void, outpostDestroyed) { engine.setMissionStatus(missionIds.captureOutpost, MissionStatus::FAILED); }

  // ---- Victory

  Task checkForVictory() {
    // Tested first, because after the third loss the remaining count is still 1 and the popup
    // would be asked for in a lost game.
    if (ending.is(Ending::defeat)) co_return;
    if (remainingSurvivors.read() != 0) {
      engine.runForPlayer(PLAYER_ID, prepareRemainingSurvivorsPopup);
      co_return;
    }
    // A remaining count of 0 accomplishes the goal even if some survivors died on the way.
    engine.setMissionStatus(missionIds.rescueSurvivors, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    co_await utils.takeStage();  // at once, but after a popup that plays: one scene at a time
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US4_4_VICTORY_FLAVOR1, 3s},
                         Subtitle{Text::T_CAMP_US4_4_VICTORY_FLAVOR2, 3s},
                         Subtitle{Text::T_CAMP_US4_4_VICTORY_FLAVOR3, 3s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SURVIVORS);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::PRISON);
};

}  // namespace

EXPORT_MAP(Map_US4_4)

}  // namespace campaign
