/*
 * Runs one campaign mission: an intro cutscene lands the player's units, trigger callbacks react
 * to what they do, and a victory cutscene ends the game. Constant tables hold missions, squads,
 * tiles, orders and start units, and the class at the end works through them. The intro saves the
 * ids of two engineers, and the harbor callbacks match arriving units against those ids and win
 * once both are counted. Village, outpost, mine and pursuer events hang on triggers of their own,
 * which their handlers remove so that each plays once. The cutscenes are coroutines, so the order
 * of the awaited steps is the order on screen.
 */
#include "library/mission_framework.h"
#include "library/text/JP4.h"
#include "maps/jp/EngineerCount.h"

namespace campaign {
namespace {

constexpr struct { MissionId ReachHarborWithEngineers{1}, GoToVillage{2}, CaptureEnemyOutpost{3}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.ReachHarborWithEngineers, Rank::primary, Text::T_CAMP_JP4_1_PRIMARY1, 175},
    {missionIds.GoToVillage, Rank::secondary, Text::T_CAMP_JP4_1_SECONDARY1, 25},
    {missionIds.CaptureEnemyOutpost, Rank::secondary, Text::T_CAMP_JP4_1_SECONDARY2, 50},
};

constexpr struct {
  // The ids link spawned units to orders. 50, 51 and 60 go to units that the cutscenes below
  // spawn; 1 to 12 are only given orders here, and 40 gets none.
  SquadId HQdefenders{1}, HQbunker{2}, outpostWest{3}, watchtowerOutpostWest{4}, roadblock{5}, MGnestRoadblock{6};
  SquadId outpostBridgeLeft{7}, watchtowerBridgeLeft{8}, roadblockBridgeRight{9}, watchtowerBridgeRight{10};
  SquadId dockDefenders{11}, watchtowerDock{12};
  SquadId mines{40}, pursuers1{50}, pursuers2{51}, introDestroyer{60};
} enemySquadIds;

// Used for the arrival triggers, the order to `dockDefenders` and the reveal in the intro.
// `engineerLeftTiles` is written out as fixed coordinates around this tile, so moving the harbor
// means rewriting that list too.
constexpr Tile harbor{14, 25};
constexpr Tile village{12, 11};
constexpr Tile outpost{2, 6};
constexpr Tile westPost{8, 14};
// Two columns west of the harbor on the same row, so the pursuers end up beside the place the
// engineers have to reach.
constexpr Tile pursuitGoal{12, 25};
// Not the whole ring around the harbor area: its four eastern tiles are left out.
constexpr Tile engineerLeftTiles[]{{14, 27}, {13, 27}, {13, 26}, {12, 25}, {13, 24}, {13, 23}, {14, 23}, {15, 23}};
constexpr Tile pursuerTriggerline[]{{1, 21}, {2, 21}, {3, 21}};

// `HQdefenders` get their order only once the villagers have pointed the outpost out.
constexpr OrderRow startOrders[]{
    {enemySquadIds.HQbunker, Tile{5, 9}, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostWest, westPost, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerOutpostWest, Tile{8, 15}, 4, AiOrder::DEFEND},
    {enemySquadIds.roadblock, Tile{2, 18}, 3, AiOrder::DEFEND},
    {enemySquadIds.MGnestRoadblock, Tile{1, 17}, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostBridgeLeft, Tile{2, 25}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerBridgeLeft, Tile{3, 25}, 4, AiOrder::DEFEND},
    {enemySquadIds.roadblockBridgeRight, Tile{7, 27}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerBridgeRight, Tile{8, 28}, 4, AiOrder::DEFEND},
    {enemySquadIds.dockDefenders, harbor, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerDock, Tile{14, 24}, 4, AiOrder::DEFEND},
};

// The 2 is the number of engineers that `engineers` tracks; `winOrShowCounter` tests for both
// through `bothCounted` and not through this number, so the two have to agree.
constexpr Counter engineerCounter{missionIds.ReachHarborWithEngineers, 2, Text::T_CAMP_JP4_1_PRIMARY1_COUNTER};

// Seven rows share three tiles: {16, 8} is used twice, {15, 6} twice and {15, 7} three times. They
// can't be launched all at once; `putLandingForceToSea` clears a tile before its next use.
constexpr SpawnRow playerStartUnit1{PLAYER_ID, Units::JP_INFANTRY_ENGINEER, {16, 8}, NO_SQUAD};
constexpr SpawnRow playerStartUnit2{PLAYER_ID, Units::JP_INFANTRY_ENGINEER, {15, 7}, NO_SQUAD};
constexpr SpawnRow playerStartUnit3{PLAYER_ID, Units::JP_INFANTRY_MG, {15, 6}, NO_SQUAD};
constexpr SpawnRow playerStartUnit4{PLAYER_ID, Units::JP_INFANTRY_SNIPER, {15, 7}, NO_SQUAD};
constexpr SpawnRow playerStartUnit5{PLAYER_ID, Units::JP_INFANTRY_MORTAR, {16, 8}, NO_SQUAD};
constexpr SpawnRow playerStartUnit6{PLAYER_ID, Units::JP_TANK_LIGHT, {15, 6}, NO_SQUAD};
constexpr SpawnRow playerStartUnit7{PLAYER_ID, Units::JP_INFANTRY_MG, {15, 7}, NO_SQUAD};

/// Land two engineers and bring both to the harbor alive. A village and an outpost lie on the way.
class Map_JP4_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Remembers which two units are the engineers and whether each is counted at the harbor. The
  // quoted names are save keys, so changing one would lose the value in existing saves.
  EngineerCount engineers{*this, missionIds.ReachHarborWithEngineers, "engineer1AtHarbor", "engineer2AtHarbor"};
  // A game saved before `losses` heard of engineers lost in a holder kept the holders here.
  SavedKey<UnitId> transporter1Id{*this, "transporter1Id"};
  SavedKey<UnitId> transporter2Id{*this, "transporter2Id"};
  // Nothing in this class writes this key. `putLandingForceToSea` reads it straight after
  // launching a craft to learn the id of the unit inside, because `launchLandingCraft` returns the
  // id of the craft.
  SavedKey<UnitId> transportedUnit{*this, "transportedUnit"};

  // ---- Start

  void onGameStart() override { startGame(missions, 1000); }

  void setTriggers() override {
    constexpr UnitFilter anyEngineer{PLAYER_ID, Units::JP_INFANTRY_ENGINEER};
    engine.addOnGameResumeTrigger(loadValues);
    // The filter goes by owner and type, not by id, so the loss of any engineer of the player
    // fails the mission, not just of the two that are counted.
    engine.addOnUnitDestroyedTrigger(anyEngineer, transitionToFail);

    utils.addOnEnterAreaTrigger(harbor, 1, anyEngineer, Stop::yes, onEngineerHasArrived);
    addTileLine(engineerLeftTiles, anyEngineer, Stop::no, onEngineerHasLeft);
    // An engineer who rides in does not enter the area as a unit of its own, so the vehicle needs
    // a trigger that looks at its cargo.
    utils.addOnEnterAreaTrigger(harbor, 1, {PLAYER_ID, Units::JP_TRANSPORTER}, Stop::yes, onTransporterHasArrived);

    engine.addOnUnitUnloadedTrigger({PLAYER_ID}, onUnitUnloadedVillageCutscene);
    utils.addOnEnterAreaTrigger(village, 1, {PLAYER_ID}, Stop::yes, onVillageReached);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onOutpostCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, onOutpostDestroyed);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);

    addTileLine(tilesOfColumn(6, 1, 18), Stop::yes, mineWarning);
    addTileLine(pursuerTriggerline, Stop::yes, onStartPursuer);
  }

  /// An engineer lost in any holder, nest or bunker, with it or cleared out of it, is lost as well.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID, Units::JP_INFANTRY_ENGINEER}, transitionToFail}};
  }
  std::vector<UnitId> oldCrewHolders() override { return {transporter1Id.read(), transporter2Id.read()}; }

  // Only the two flags are written here, since they change during play. The engineers' ids were
  // stored at launch, in `putLandingForceToSea`.
  void storeValues() override {
    engineers.first.counted.store();
    engineers.second.counted.store();
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR1, 4s);
    const Unit carrier = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_AC, {13, 1}, NO_SQUAD);
    carrier.setHealth(300);
    co_await engine.moveUnitEx(carrier.getId(), {15, 5}, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR4, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR5, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR6, 5s);

    // This area stays visible for the whole sea scene and is covered again near the end of the
    // intro, with the same center and radius. Change both calls together, or part of it stays
    // revealed.
    engine.revealFogOfWar({14, 5}, 4, Reveal::yes);
    const UnitId destroyer =
        engine.spawnUnit(AI_ID, Units::US_SHIP_DESTROYER, {15, 1}, enemySquadIds.introDestroyer).getId();
    co_await engine.moveUnitEx(destroyer, {16, 2}, Block::yes);
    co_await engine.attackUnitEx(destroyer, carrier.getId(), Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR7, 5s);
    // Awaited, so the destroyer's second attack starts only when all seven craft have been
    // launched.
    co_await putLandingForceToSea();
    co_await engine.attackUnitEx(destroyer, carrier.getId(), Block::yes);
    co_await engine.moveUnitEx(destroyer, {17, 0}, Block::yes);
    engine.removeUnitEx(destroyer, Animate::yes);  // the carrier stays

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR8, 4s);
    co_await utils.revealArea(harbor, 3s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR9, 7s);
    co_await engine.wait(1s);
    engine.revealFogOfWar(harbor, 1, Reveal::no);

    // Shown without waiting, so the text stays up during the three camera moves until
    // `dismissSubtitle` takes it away.
    engine.displaySubtitle(Text::T_CAMP_JP4_1_INTRO_FLAVOR10);
    co_await engine.moveCameraEx({4, 26}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({3, 14}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx({15, 9}, 0.7, 3s, Block::yes);
    engine.dismissSubtitle();

    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_INTRO_FLAVOR11, 3s);
    engine.revealFogOfWar({14, 5}, 4, Reveal::no);
    co_await utils.endCutscene();
    // Comes after `endCutscene` so that the player can't act between the end of the scene and the
    // start of the mission.
    utils.disablePlayerInteraction();
    startTheMission({missionIds.ReachHarborWithEngineers});
  }

  // Launches the seven start units in table order. The first two rows must stay the engineers,
  // because the ids read after those two launches are the ones the harbor callbacks look for.
  Task putLandingForceToSea() {
    const UnitId craft1 = launchLandingCraft(playerStartUnit1);
    // Has to happen before the next launch, which puts another unit's id under the same key.
    engineers.first.id.store(transportedUnit.read());
    co_await engine.wait(0.5s);
    const UnitId craft2 = launchLandingCraft(playerStartUnit2);
    engineers.second.id.store(transportedUnit.read());
    co_await engine.wait(0.5s);
    // Frees {16, 8} and {15, 7}. Craft 4 then starts from {15, 7} and craft 5 from {16, 8}.
    co_await engine.moveUnitEx(craft1, {16, 10}, Block::yes);
    co_await engine.moveUnitEx(craft2, {15, 10}, Block::yes);

    const UnitId craft3 = launchLandingCraft(playerStartUnit3);
    co_await engine.wait(0.5s);
    const UnitId craft4 = launchLandingCraft(playerStartUnit4);
    co_await engine.wait(0.5s);
    // Frees {15, 6} for craft 6 and {15, 7} for craft 7. Crafts 5 and 7 are never moved, as no
    // later row needs their tiles.
    co_await engine.moveUnitEx(craft3, {15, 9}, Block::yes);
    co_await engine.moveUnitEx(craft4, {14, 9}, Block::yes);

    launchLandingCraft(playerStartUnit5);
    co_await engine.wait(0.5s);
    const UnitId craft6 = launchLandingCraft(playerStartUnit6);
    co_await engine.wait(0.5s);
    co_await engine.moveUnitEx(craft6, {15, 8}, Block::yes);
    launchLandingCraft(playerStartUnit7);
  }

  UnitId launchLandingCraft(SpawnRow cargo) { return utils.spawnUnitInTransporter(cargo, Units::JP_SHIP_LCT); }

  // ---- The engineers at the harbor

  SCRIPT_CALLBACK(Task, onEngineerHasArrived, EnterTile entry) {
    // `find` gives null for an engineer who isn't one of the two from the intro, and `arrive`
    // gives false when nothing new was counted. In both cases no progress is shown.
    auto* engineer = engineers.find(entry.unitId);
    if (!engineer || !engineers.arrive(*engineer)) co_return;
    engine.print(formatText("engineer %i arrived", {engineer->number}));
    co_await showEngiProgress();
  }

  /// Only on foot: an engineer who is driven out stays counted.
  SCRIPT_CALLBACK(Task, onEngineerHasLeft, EnterTile entry) {
    auto* engineer = engineers.find(entry.unitId);
    if (!engineer || !engineers.leave(*engineer)) co_return;
    engine.print(formatText("engineer %i left", {engineer->number}));
    co_await showEngiProgress();
  }

  // Counts all passengers first and reports once. With both engineers aboard, `newlyCounted`
  // becomes 2 and victory starts a single time; reporting per passenger could start it twice. With
  // one engineer counted earlier and the other aboard it becomes 1, and `bothCounted` still leads
  // to victory. A truck without a new engineer shows nothing.
  SCRIPT_CALLBACK(Task, onTransporterHasArrived, EnterTile entry) {
    const auto truck = engine.getUnitById(entry.unitId);
    if (!truck) co_return;
    int newlyCounted = 0;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) newlyCounted += checkForEngi(truck->getLoadedUnitAt(slot));
    if (newlyCounted > 0) co_await winOrShowCounter();
  }

  // An empty slot arrives as an empty optional and counts 0, as does a passenger who isn't one of
  // the two engineers or is already counted.
  int checkForEngi(std::optional<Unit> passenger) {
    auto* engineer = passenger ? engineers.find(passenger->getId()) : nullptr;
    return engineer && engineers.arrive(*engineer) ? 1 : 0;
  }

  Task showEngiProgress() {
    // With both counted, the triggers go before the victory scene is awaited, so an engineer
    // stepping onto one of the leave tiles during it can't be taken off the count again.
    if (engineers.bothCounted()) {
      engine.removeTrigger(onEngineerHasArrived);
      engine.removeTrigger(onEngineerHasLeft);
    }
    co_await winOrShowCounter();
  }

  // Shared end of the walking and the riding path. The mission status is set before the victory
  // cutscene, which itself ends the game.
  Task winOrShowCounter() {
    if (engineers.bothCounted()) {
      utils.disablePlayerInteraction();
      co_await utils.setMissionStatus(missionIds.ReachHarborWithEngineers, MissionStatus::ACCOMPLISHED);
      co_await startVictoryCutscene();
    } else {
      co_await showCounter(engineerCounter);
    }
  }

  // ---- The village

  SCRIPT_CALLBACK(Task, onUnitUnloadedVillageCutscene) {
    // Removed before the first wait: the trigger answers to any unit of the player, and the other
    // craft would otherwise start the scene again as they unload.
    engine.removeTrigger(onUnitUnloadedVillageCutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea(village, 2s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR2, 6s);
    engine.revealFogOfWar(village, 1, Reveal::no);
    co_await engine.moveCameraEx({16, 12}, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
    startIfNew(missionIds.GoToVillage);
  }

  // Rewards the visit with two infantry units and a transporter, points out the outpost and opens
  // the mission to capture it. That mission may already have a result, since the outpost triggers
  // are set from the start and don't depend on the village; hence the start only if it is new.
  SCRIPT_CALLBACK(Task, onVillageReached) {
    engine.removeTrigger(onVillageReached);
    co_await utils.setMissionStatus(missionIds.GoToVillage, MissionStatus::ACCOMPLISHED);
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR3, 5s);

    engine.displaySubtitle(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR4);
    co_await utils.showAndMarkUnit(westPost, 2s, 1, Block::yes);
    co_await engine.wait(2s);
    co_await unmarkAndCover(westPost);
    co_await utils.showAndMarkUnit(outpost, 3s, 1, Block::yes);
    engine.dismissSubtitle();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR5, 7s);
    co_await unmarkAndCover(outpost);

    co_await engine.moveCameraEx(village, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR6, 6s);
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_MG, {11, 11}, NO_SQUAD);
    engine.spawnUnit(PLAYER_ID, Units::JP_INFANTRY_SNIPER, {12, 11}, NO_SQUAD);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_SECONDARY1_FLAVOR7, 4s);
    co_await engine.wait(1s);
    // The type that `onTransporterHasArrived` listens for, so from here on the engineers can also
    // be driven to the harbor.
    engine.spawnUnit(PLAYER_ID, Units::JP_TRANSPORTER, {12, 12}, NO_SQUAD);
    co_await utils.endCutscene();

    co_await startIfNewAndWait(missionIds.CaptureEnemyOutpost);
    orders.holdTile(enemySquadIds.HQdefenders, outpost, 4);
  }

  // Takes away the markers, then covers the site after half a second. The radius 1 matches the one
  // passed to `showAndMarkUnit`.
  Task unmarkAndCover(Tile site) {
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(site, 1, Reveal::no);
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, onOutpostCaptured) {
    engine.removeTrigger(onOutpostCaptured);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP4_1_SECONDARY2_FLAVOR1, 6s});
    co_await utils.setMissionStatus(missionIds.CaptureEnemyOutpost, MissionStatus::ACCOMPLISHED);
  }

  // The filter asks for a headquarters owned by the enemy. Destroying it before a capture fails
  // the secondary mission, even if the village was never visited, and the primary mission goes on.
  SCRIPT_CALLBACK(void, onOutpostDestroyed) {
    engine.removeTrigger(onOutpostDestroyed);
    engine.removeTrigger(onOutpostCaptured);
    // Taken back by the enemy after its capture, and then destroyed: the capture still counts.
    if (isAccomplished(missionIds.CaptureEnemyOutpost)) return;
    engine.setMissionStatus(missionIds.CaptureEnemyOutpost, MissionStatus::FAILED);
  }

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Mines and pursuers. Their keys say PRIMARY2, though there is no second primary mission.

  SCRIPT_CALLBACK(void, mineWarning) { engine.runForPlayer(PLAYER_ID, prepareMineWarningCutscene); }

  PREPARE_CALLBACK(prepareMineWarningCutscene, playMineWarning);

  SCRIPT_CALLBACK(Task, playMineWarning) {
    engine.removeTrigger(mineWarning);
    co_await playCutscene(Subtitle{Text::T_CAMP_JP4_1_PRIMARY2_FLAVOR1, 5s});
  }

  SCRIPT_CALLBACK(void, onStartPursuer) { engine.runForPlayer(PLAYER_ID, prepareStartPursuer); }

  PREPARE_CALLBACK(prepareStartPursuer, PursuerCutscene);

  // Brings in two groups at {2, 14} and {1, 3}. The squads don't match the places: the light tank
  // appears with the first group but belongs to `pursuers2`, like the two infantry units further
  // off. Both squads get their orders only after the cutscene, so none sets off while it plays.
  SCRIPT_CALLBACK(Task, PursuerCutscene) {
    engine.removeTrigger(onStartPursuer);
    co_await utils.startCutscene();
    co_await utils.revealArea({2, 14}, 2s, 1, Block::yes);  // stays revealed
    co_await spawnAndWalkIfFree({AI_ID, Units::US_TANK_MEDIUM, {1, 14}, enemySquadIds.pursuers1}, {2, 15});
    co_await spawnAndWalkIfFree({AI_ID, Units::US_TANK_LIGHT, {1, 13}, enemySquadIds.pursuers2}, {2, 14});
    engine.spawnUnit(AI_ID, Units::US_INFANTRY_MG, {1, 15}, enemySquadIds.pursuers1);

    engine.displaySubtitle(Text::T_CAMP_JP4_1_PRIMARY2_FLAVOR2);
    co_await utils.revealArea({1, 3}, 2s, 1, Block::yes);
    co_await spawnAndWalkIfFree({AI_ID, Units::US_INFANTRY_MG, {1, 2}, enemySquadIds.pursuers2}, {2, 3});
    // Starts on the same tile as the unit before it, which is why that one is walked off {1, 2}
    // first.
    co_await spawnAndWalkIfFree({AI_ID, Units::US_INFANTRY_AT, {1, 2}, enemySquadIds.pursuers2}, {1, 3});
    engine.dismissSubtitle();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_PRIMARY2_FLAVOR3, 4s);
    engine.revealFogOfWar({1, 3}, 1, Reveal::no);
    co_await utils.endCutscene();

    sendInPursuit(enemySquadIds.pursuers1);
    sendInPursuit(enemySquadIds.pursuers2);
  }

  // If something already stands on the destination, the unit stays where it was spawned and the
  // scene goes on. With a tank on {2, 15}, for example, the medium tank remains on {1, 14}.
  Task spawnAndWalkIfFree(SpawnRow row, Tile destination) {
    const UnitId unit = utils.spawnUnitFromTable(row);
    if (!engine.getUnitAt(destination)) co_await engine.moveUnitEx(unit, destination, Block::yes);
  }

  // Gives two orders for the same goal and radius: first the move, with the flag for killing on
  // the way, then the strike, with the flag for searching the area afterwards.
  void sendInPursuit(SquadId squad) {
    orders.give({squad, pursuitGoal, 3, AiOrder::MOVE, {FLAG_KILL_ALL_AT_WAY}});
    orders.strike(squad, pursuitGoal, 3, {FLAG_SEARCH_AREA_AFTER_ATTACK});
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({16, 26}, 0.7, 2s, Block::yes);
    const UnitId craft1 = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_LCT, {16, 27}, NO_SQUAD).getId();
    const UnitId craft2 = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_LCT, {16, 25}, NO_SQUAD).getId();
    co_await engine.moveUnitEx(craft1, {15, 26}, Block::yes);
    co_await engine.moveUnitEx(craft2, {16, 26}, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_VICTORY_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_VICTORY_FLAVOR2, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_VICTORY_FLAVOR3, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_1_VICTORY_FLAVOR4, 5s);
    co_await utils.endCutscene();
    // Repeated although `winOrShowCounter` did it before the scene, so that nothing can be ordered
    // between `endCutscene` and the end of the game.
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }
};

}  // namespace

// The class sits in an unnamed namespace and can't be named from another source file, so the
// export has to stay in this one.
EXPORT_MAP(Map_JP4_1)

}  // namespace campaign
