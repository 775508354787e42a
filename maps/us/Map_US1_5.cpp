/*
 * Runs one island campaign mission, where taking or destroying the harbor wins and losing the last
 * units fails. Constant tables give the goals, squads, opening AI orders and reinforcements, and
 * one map class reacts to engine triggers that read them. Goals start at different times: harbor
 * and depots after the intro, mines in round 1, the beach when the player comes near it. Handlers
 * raise mission progress first, then show the counter, and complete the goal once its target is
 * met. Marks stored by unit id keep a depot or nest from counting twice.
 */
#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

// These ids do not follow the order of the rows below: getHarbor is 2 but stands in the first row.
// Refer to a mission by its id, not by its position in the table.
constexpr struct { MissionId capDepots{1}, getHarbor{2}, clearBeach{3}, disarmMines{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.getHarbor, Rank::primary, Text::T_MISSION_CAP_DESTROY_HARBOR, 125},
    {missionIds.capDepots, Rank::secondary, Text::T_CAMP_US1_5_SECONDARY1, 100},
    {missionIds.clearBeach, Rank::secondary, Text::T_CAMP_US1_5_SECONDARY2, 75},
    {missionIds.disarmMines, Rank::secondary, Text::T_CAMP_US1_5_SECONDARY3, 50},
};

// Squad numbers and unit numbers are separate series. Squad 61 is depotMgNest, while unit 61 is
// one of the mineIds.
constexpr struct {
  SquadId yoloGuys{1}, firstDepot{2}, bridgeGuys{3}, secondDepot{4}, beachGuys{5}, islandGuys{6}, thirdDepot{7};
  SquadId cliffSniper{8}, loneMGNest{9}, mines{10}, secDepotMg{11}, cliffArty{12}, beachMg1{13}, beachMg2{14};
  SquadId harbor{15}, depotMgNest{61}, firstDepot2{67}, bridgeDef{68}, crossRoadDef{69};
} enemySquadIds;

constexpr auto yoloGuysIds = unitIds(15, 16, 17);
constexpr auto firstDepotIds = unitIds(14, 19, 21, 22, 23, 24);
constexpr auto firstDepot2Ids = unitIds(31, 34);
constexpr auto bridgeGuysIds = unitIds(25, 27);
constexpr auto secondDepotIds = unitIds(18, 28, 29, 32, 33);
// Holds the nests of squads beachMg1 and beachMg2 as well as the infantry. Its length is the
// target of beachCounter, so adding or removing an id changes how many losses the goal needs.
constexpr auto beachGuysIds = unitIds(36, 37, 39, 40, 41);
constexpr auto islandGuysIds = unitIds(20, 42, 43);
constexpr auto thirdDepotIds = unitIds(46, 47, 51, 52, 54);
constexpr auto artySnipeIds = unitIds(55, 57);
// Five mines are placed but minesToDisarm asks for three, so the player can leave two alone.
constexpr auto mineIds = unitIds(56, 58, 59, 60, 61);

// Buildings share the UnitId type with troops. onDepotCaptured compares a captured building with
// the first and second depot only, so the third one raises the progress but brings no landing
// craft.
constexpr UnitId harborId{1};
constexpr UnitId firstIslandDepot{2};
constexpr UnitId secondIslandDepot{3};
constexpr UnitId thirdIslandDepot{4};

constexpr Tile firstDepotTile{16, 9};
constexpr Tile secondDepotTile{11, 22};
constexpr Tile harborTile{9, 4};
constexpr Tile islandTiles[]{{1, 5}, {2, 5}, {3, 6}};
constexpr Tile beachApproachTiles[]{{7, 22}, {7, 23}, {7, 24}, {7, 19}};

// A squad may have several rows, for example one for the depot building and one for a tile. The
// island squad and the three beach squads have no row: they get their orders from goIslandGuys and
// startReinforcementIncCutscene when the player comes near.
constexpr OrderRow startOrders[]{
    {enemySquadIds.firstDepot, firstIslandDepot, 3, AiOrder::DEFEND},
    {enemySquadIds.firstDepot, firstDepotTile, 3, AiOrder::DEFEND},
    {enemySquadIds.secondDepot, secondIslandDepot, 3, AiOrder::DEFEND},
    {enemySquadIds.secondDepot, secondDepotTile, 3, AiOrder::DEFEND},
    {enemySquadIds.secDepotMg, Tile{13, 18}, 1, AiOrder::DEFEND},
    {enemySquadIds.depotMgNest, Tile{11, 23}, 3, AiOrder::DEFEND},
    {enemySquadIds.thirdDepot, thirdIslandDepot, 2, AiOrder::DEFEND},
    {enemySquadIds.thirdDepot, Tile{8, 9}, 2, AiOrder::DEFEND},
    {enemySquadIds.harbor, harborId, 2, AiOrder::DEFEND},
    {enemySquadIds.harbor, harborTile, 2, AiOrder::DEFEND},
    {enemySquadIds.firstDepot2, Tile{18, 6}, 1, AiOrder::DEFEND},
    {enemySquadIds.bridgeGuys, Tile{14, 19}, 2, AiOrder::DEFEND},
    {enemySquadIds.cliffArty, Tile{11, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.cliffSniper, Tile{5, 14}, 4, AiOrder::DEFEND},
    {enemySquadIds.bridgeDef, Tile{16, 14}, 2, AiOrder::DEFEND},
    {enemySquadIds.crossRoadDef, Tile{5, 7}, 2, AiOrder::DEFEND},
    {enemySquadIds.yoloGuys, Tile{24, 14}, 3, AiOrder::ATTACK, searchAndKill},
    {enemySquadIds.yoloGuys, Tile{24, 14}, 3, AiOrder::DEFEND},
    {enemySquadIds.loneMGNest, Tile{2, 12}, 3, AiOrder::DEFEND},
};

// The player's reinforcements, each in a landing craft of its own. The camera looks at the first tile of a list.
constexpr Tile southSpawn[]{{19, 1}, {20, 1}};
constexpr Tile northSpawn[]{{10, 26}, {11, 26}};
// Both tiles receive a unit here, and the first is also the camera target. In the two lists above,
// the first tile serves the camera only and the unit lands at index 1.
constexpr Tile beachSpawn[]{{1, 24}, {2, 26}};
constexpr SpawnRow firstDepotReinforcement[]{{PLAYER_ID, Units::US_TANK_LIGHT, southSpawn[1], PLAYER_SQUAD}};
constexpr SpawnRow secondDepotReinforcement[]{{PLAYER_ID, Units::US_INFANTRY_FLAME, northSpawn[1], PLAYER_SQUAD}};
constexpr SpawnRow beachReinforcement[]{
    {PLAYER_ID, Units::US_INFANTRY_MG, beachSpawn[0], PLAYER_SQUAD},
    {PLAYER_ID, Units::US_INFANTRY_AT, beachSpawn[1], PLAYER_SQUAD},
};

constexpr int minesToDisarm = 3;
// The target matches the three island depots. showDepotCaptureMissionProgress compares the
// progress with it for equality.
constexpr Counter depotCounter{missionIds.capDepots, 3, Text::T_CAMP_US1_5_SECONDARY1_COUNTER};
// Five ids in beachGuysIds make the target 5, nests included.
constexpr Counter beachCounter{missionIds.clearBeach, lengthOf(beachGuysIds), Text::T_CAMP_US1_5_SECONDARY2_COUNTER};
constexpr Counter mineCounter{missionIds.disarmMines, minesToDisarm, Text::T_CAMP_US1_5_SECONDARY3_COUNTER};

/// Fight across the islands to the harbor. Depots and a cleared beach bring landing craft with fresh troops.
class Map_US1_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // ---- Start

  void onGameStart() override {
    // The goals exist from here on, but none is in progress yet. startTheMission sets the first
    // two going when the intro has ended.
    utils.createMissions(missions);
    setTriggers();
    losses.addOnUnitLostTrigger({PLAYER_ID}, checkForEnd);  // the first of `lossTriggers`, the beach's comes later
    addAiOrders();
    engine.camouflageUnit(artySnipeIds[1]);
    engine.gainGold(PLAYER_ID, 750);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onDepotCaptured);
    addCaptureOrDestroyGoal(Units::JP_HARBOR, ANY, onHarborUnderControl);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_ARTILLERY}, onArtilleryAttack);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_INFANTRY_SNIPER, artySnipeIds[0]}, onSniperAttack);
    engine.addOnMineDisamedTrigger(AI_ID, onMineDisarmed);
    addTileLine(islandTiles, Stop::no, goIslandGuys);
    addTileLine(beachApproachTiles, Stop::yes, startReinforcementIncCutscene);
    // Later than the intro on purpose of the script's order: mines disarmed in round 0 are already
    // counted by onMineDisarmed, and the scene takes that number over.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, startSecondaryIntroCutscene);
    engine.addOnGameResumeTrigger(loadValues);
  }

  // A unit that dies aboard a holder or in a cleared nest is lost as well. A game saved before `losses` heard of the
  // beach infantry lost in a nest lacks the beach's registration, which stands while the beach is being cleared.
  std::vector<LossTrigger> lossTriggers() override {
    std::vector<LossTrigger> lost{{{PLAYER_ID}, checkForEnd}};
    // The status tells whether the registration is due. Before IN_PROGRESS,
    // startReinforcementIncCutscene has yet to add it; after ACCOMPLISHED,
    // showBeachClearMissionProgress has already removed it.
    if (losses.absentFromSave() && engine.getMissionStatus(missionIds.clearBeach) == MissionStatus::IN_PROGRESS) {
      lost.push_back({{AI_ID}, onBeachGuysDestroyed});
    }
    return lost;
  }

  /// Such a game kept the nests of the beach infantry in this list, once for each one aboard.
  OldHolderIds oldBeachNests{*this, "crewedBeachNestIds"};

  std::vector<UnitId> oldCrewHolders() override { return oldBeachNests.read(); }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US1_5_INTRO_FLAVOR1);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx(firstDepotTile, 0.7, 4s, Block::yes);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx(secondDepotTile, 0.7, 3s, Block::no);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_INTRO_FLAVOR2, 4s);

    // Block::no lets the scene go on while the camera travels. The move takes 5s: after 4s the
    // subtitle appears, after one more second the camera arrives and the harbor is marked.
    co_await engine.moveCameraEx(harborTile, 0.7, 5s, Block::no);
    co_await engine.wait(4s);
    engine.displaySubtitle(Text::T_CAMP_US1_5_INTRO_FLAVOR3);
    co_await engine.wait(1s);
    co_await utils.showAndMarkUnit(harborTile, 0s, 1, Block::no);
    co_await engine.wait(3s);
    co_await utils.hideDialogue();

    // The move back takes 5s and the subtitle starts after 2s, so its 4s outlast the camera by one
    // second.
    co_await utils.hideMarkerAndMoveBack({25, 23}, 5s, 1, harborTile, Block::no);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    // Interaction stays off between the end of the scene and the start of the goals.
    // startTheMission turns it on again, so the two calls belong together.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // The beach counter is reset here although its goal starts later. The mine counter is left out,
  // because startSecondaryIntroCutscene reads its progress and carries it on.
  void startTheMission() {
    engine.setMissionStatus(missionIds.getHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.capDepots, MissionStatus::IN_PROGRESS);
    resetCounter(beachCounter);
    resetCounter(depotCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The mines

  SCRIPT_CALLBACK(Task, startSecondaryIntroCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US1_5_SECONDARY3_FLAVOR1, 5s},
                          Subtitle{Text::T_CAMP_US1_5_SECONDARY3_FLAVOR2, 4s});
    utils.disablePlayerInteraction();
    // Three mines disarmed in round 0 have already accomplished the goal, and setting IN_PROGRESS
    // would take that back. With two disarmed, the goal opens at 2 of 3.
    if (!isAccomplished(missionIds.disarmMines)) {  // mines of round 0 count on
      const int disarmed = engine.getMissionProgress(missionIds.disarmMines);
      co_await utils.setMissionStatusAndProgress(missionIds.disarmMines, MissionStatus::IN_PROGRESS, disarmed,
                                                 minesToDisarm);
    }
    utils.enablePlayerInteraction();
    engine.removeTrigger(startSecondaryIntroCutscene);
  }

  SCRIPT_CALLBACK(Task, onMineDisarmed) {
    utils.incrementMissionProgress(missionIds.disarmMines);
    co_await showCounter(mineCounter);
    if (!isDue(mineCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.disarmMines, MissionStatus::ACCOMPLISHED);
    // Without this, the fourth and fifth mine would raise the progress above the target.
    engine.removeTrigger(onMineDisarmed);
  }

  // ---- The depots

  /// Each depot counts once.
  SavedUnitMarks countedDepots{*this, "countedDepot"};

  /// A depot that is lost and taken again sends another landing craft.
  SCRIPT_CALLBACK(Task, onDepotCaptured, Captured capture) {
    // Only the progress depends on the mark; the landing craft below do not. The first capture of
    // the second depot queues the counter and then the craft, a recapture queues the craft alone.
    if (!countedDepots.has(capture.captured.getId())) {
      countedDepots.mark(capture.captured.getId());
      utils.incrementMissionProgress(missionIds.capDepots);
      utils.queueTable.push_back(showDepotCaptureMissionProgress);
    }
    if (capture.captured.getId() == firstIslandDepot) utils.queueTable.push_back(startFirstDepotCapCutscene);
    if (capture.captured.getId() == secondIslandDepot) utils.queueTable.push_back(startSecondDepotCapCutscene);
    co_await utils.cutsceneQueue();
  }

  SCRIPT_CALLBACK(Task, showDepotCaptureMissionProgress) {
    co_await showCounter(depotCounter);
    // The capture trigger is not removed after the third depot, because a retaken depot still has
    // to send its craft.
    if (engine.getMissionProgress(missionIds.capDepots) != depotCounter.target) co_return;  // above it, nothing
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.capDepots, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(Task, startFirstDepotCapCutscene) {
    co_await showLandingCraft(southSpawn[0], firstDepotReinforcement);
  }

  SCRIPT_CALLBACK(Task, startSecondDepotCapCutscene) {
    co_await showLandingCraft(northSpawn[0], secondDepotReinforcement);
  }

  // Common to both depots and the beach. The camera move blocks, so it is over before the first
  // craft appears. The rows are read after several suspensions, so the table must outlive the
  // scene; the tables passed here have static lifetime.
  Task showLandingCraft(Tile camera, SpawnTable troops) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_MISSION_REINFORCEMENTS);
    co_await engine.moveCameraEx(camera, 0.7, 2s, Block::yes);
    for (const SpawnRow& row : troops) {
      utils.spawnUnitInTransporter(row, Units::US_SHIP_LCT);
      co_await utils.antiRush();
    }
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
  }

  // ---- The cliff's artillery and sniper, and the island squad. Neither scene brings the camera back.

  SCRIPT_CALLBACK(void, onArtilleryAttack) {
    // The attack handler is no coroutine and cannot await a scene. It hands over to the prepare
    // callback, which is paired with the scene to start, and then drops its trigger so that the
    // scene plays once.
    engine.runForPlayer(PLAYER_ID, prepareArtilleryCutscene);
    engine.removeTrigger(onArtilleryAttack);
  }

  PREPARE_CALLBACK(prepareArtilleryCutscene, startArtilleryCutscene);

  SCRIPT_CALLBACK(Task, startArtilleryCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR1, 4s);
    co_await engine.moveCameraEx({11, 6}, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR3, 5s);
    co_await utils.endCutscene();
  }

  SCRIPT_CALLBACK(void, onSniperAttack) {
    engine.runForPlayer(PLAYER_ID, prepareSniperCutscene);
    // Unlike the artillery's trigger, this one survives goIslandGuys and ends only with the
    // sniper's first attack.
    engine.removeTrigger(onSniperAttack);
  }

  PREPARE_CALLBACK(prepareSniperCutscene, startSniperCutscene);

  SCRIPT_CALLBACK(Task, startSniperCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR4, 4s);
    co_await engine.moveCameraEx({6, 14}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR5, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_PRIMARY_FLAVOR6, 5s);
    co_await utils.endCutscene();
  }

  // Wakes the island squad, which has held no order until now. The artillery trigger may already
  // be gone at this point, if the artillery has fired before.
  SCRIPT_CALLBACK(void, goIslandGuys) {
    orders.strikeAndHold(enemySquadIds.islandGuys, Tile{1, 11}, 3, searchAndKill);
    engine.removeTrigger(goIslandGuys);
    engine.removeTrigger(onArtilleryAttack);  // this far in, the artillery is no news
  }

  // ---- The beach

  SCRIPT_CALLBACK(Task, startReinforcementIncCutscene) {
    // Removed before the first suspension, so that another unit reaching the approach tiles during
    // the scene cannot start it a second time.
    engine.removeTrigger(startReinforcementIncCutscene);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_SECONDARY2_FLAVOR1, 5s);
    co_await engine.moveCameraEx({3, 22}, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_SECONDARY2_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_5_SECONDARY2_FLAVOR3, 5s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    co_await utils.setMissionStatus(missionIds.clearBeach, MissionStatus::IN_PROGRESS);
    utils.enablePlayerInteraction();

    orders.holdTile(enemySquadIds.beachGuys, {4, 20}, 3);
    orders.holdTile(enemySquadIds.beachMg1, {2, 21}, 3);
    orders.holdTile(enemySquadIds.beachMg2, {5, 24}, 3);
    // From here to the end nothing is awaited. Losses up to this point, also those during the
    // scene, are found by countEarlierBeachLosses, and later ones come through the two triggers,
    // so none falls in between.
    losses.addOnUnitGoneTrigger({AI_ID}, onBeachGuysDestroyed);
    engine.addOnBunkerClearedTrigger({AI_ID, Units::JP_MG_NEST}, onBeachMgCleared);
    countEarlierBeachLosses();
  }

  /// The beach units that were killed, and the nests that were cleared, before anyone came near.
  void countEarlierBeachLosses() {
    int lost = 0;
    for (const UnitId id : beachGuysIds) {
      const auto unit = engine.getUnitById(id);
      // The order of the tests matters. A missing unit must be caught before it is dereferenced,
      // and isFirstCountOf comes last because it marks the nest: marking one the enemy still holds
      // would lose its later count. One dead soldier and one cleared nest give 2 of 5.
      if (!unit || (isBeachNest(*unit) && unit->getPlayerId() != AI_ID && isFirstCountOf(*unit))) ++lost;
    }
    if (lost == 0) return;
    utils.setMissionProgress(missionIds.clearBeach, lost, beachCounter.target);
    // The usual progress scene also handles completion, so if all five are gone already, the goal
    // is accomplished and the reinforcements come at once.
    engine.runForPlayer(PLAYER_ID, prepareBeachClearMissionProgress);
  }

  // Goes by squad, not by unit type, because the cleared trigger reports every AI nest of type
  // JP_MG_NEST on the map.
  static bool isBeachNest(Unit unit) {
    return unit.getSquadId() == enemySquadIds.beachMg1 || unit.getSquadId() == enemySquadIds.beachMg2;
  }

  /// A nest counts once, also when the enemy mans it again after it was cleared.
  SavedUnitMarks countedBeachNests{*this, "countedBeachNest"};

  // Asking changes the answer: the first call marks the nest and every later one returns false.
  // Call it only when the nest is about to be counted.
  bool isFirstCountOf(Unit nest) {
    if (countedBeachNests.has(nest.getId())) return false;
    countedBeachNests.mark(nest.getId());
    return true;
  }

  /// Beach infantry lost in a nest, cleared or destroyed, come here too.
  SCRIPT_CALLBACK(void, onBeachGuysDestroyed, Unit unit) {
    // A nest without owner was counted when it was cleared.
    if (unit.getSquadId() == enemySquadIds.beachGuys ||
        (isBeachNest(unit) && unit.getPlayerId() == AI_ID && isFirstCountOf(unit))) {
      // Infantry needs no mark, as each soldier is lost only once. A nest that was cleared, manned
      // again by the enemy and then destroyed is already marked and adds nothing.
      count(beachCounter, prepareBeachClearMissionProgress);
    }
  }

  // A cleared nest still stands, so it is counted here and not as a loss. Its mark is shared with
  // the other two counting paths.
  SCRIPT_CALLBACK(void, onBeachMgCleared, BunkerCleared clearance) {
    if (isBeachNest(clearance.bunker) && isFirstCountOf(clearance.bunker)) {
      count(beachCounter, prepareBeachClearMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareBeachClearMissionProgress, showBeachClearMissionProgress);

  SCRIPT_CALLBACK(Task, showBeachClearMissionProgress) {
    co_await showCounter(beachCounter);
    if (!isDue(beachCounter)) co_return;
    // Both triggers go before the status changes and the landing craft scene begins, so losses
    // during those steps no longer reach the counter.
    engine.removeTrigger(onBeachGuysDestroyed);
    engine.removeTrigger(onBeachMgCleared);
    co_await utils.setMissionStatus(missionIds.clearBeach, MissionStatus::ACCOMPLISHED);
    co_await startBeachReinforcementCutscene();
  }

  Task startBeachReinforcementCutscene() { co_await showLandingCraft(beachSpawn[0], beachReinforcement); }

  // ---- Victory

  SCRIPT_CALLBACK(Task, onHarborUnderControl) {
    // The secondary goals are not checked, so the harbor alone decides the victory.
    co_await utils.setMissionStatus(missionIds.getHarbor, MissionStatus::ACCOMPLISHED);
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US1_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US1_5_VICTORY_FLAVOR2, 5s},
                         Subtitle{Text::T_CAMP_US1_5_VICTORY_FLAVOR3, 4s});
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft({Units::MINE_LAND}); }

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // Names all the id lists above, and a new list has to be added by hand. The harbor and the
    // depots, units 1 to 4, are not included.
    return {yoloGuysIds,  firstDepotIds, firstDepot2Ids, bridgeGuysIds, secondDepotIds,
            beachGuysIds, islandGuysIds, thirdDepotIds,  artySnipeIds,  mineIds};
  }
};

}  // namespace

// The class lives in an unnamed namespace and cannot be named from another source file, so the
// export has to stand in this one.
EXPORT_MAP(Map_US1_5)

}  // namespace campaign
