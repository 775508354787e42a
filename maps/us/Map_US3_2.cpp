/*
 * Runs a campaign map that is won by capturing four supply crates, and lost when a crate other
 * than the player's starting one is destroyed or no unit that counts is left. onGameStart sets up
 * missions, triggers, loss tracking, orders and two patrol spawners, and the engine then calls the
 * handlers. Entering the engineer line starts a timed side mission: kills feed a counter, while
 * the deadline turns the surviving engineers into nests. Both outcomes of that race go through
 * endTheRace, which removes the kill trigger and the deadline together. The patrols respawn
 * without a mission to stop them.
 */
#include "library/mission_framework.h"
#include "library/text/US3.h"

namespace campaign {
namespace {

// The numbers are identities and not a display order: capSupplies is 2, yet it stands first in the
// table below.
constexpr struct { MissionId capAirfield{1}, capSupplies{2}, getOutpost{3}, getHarbor{4}, stopEngis{5}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.capSupplies, Rank::primary, Text::T_CAMP_US3_2_PRIMARY, 125},
    {missionIds.capAirfield, Rank::secondary, Text::T_MISSION_CAP_AIRFIELD, 50},
    {missionIds.getOutpost, Rank::secondary, Text::T_MISSION_CAP_DESTROY_OUTPOST, 50},
    {missionIds.getHarbor, Rank::secondary, Text::T_MISSION_CAP_DESTROY_HARBOR, 75},
    {missionIds.stopEngis, Rank::secondary, Text::T_CAMP_US3_2_SECONDARY4, 50},
};

// Six of these squads have no row in startOrders. The three nest squads get their order from
// buildNest, the two attack waves follow waypoint tables, and mines gets none.
constexpr struct {
  SquadId outpostDefense{1}, harborDefense{2}, airfieldDefense{3}, supplyDefEast{4}, supplyDefWest{5};
  SquadId supplyCrateLeft{6}, supplyCrateTop{7}, supplyCrateBot{8}, supplyCrateRight{9};
  SquadId engiBuiltMgNest1{10}, engiBuiltMgNest2{11}, engiBuiltMgNest3{12};
  SquadId outPostCrossroad{13}, northRoadAmbush{14}, island{15}, streetToSupplyWest{16}, watchtowerWest{17};
  SquadId harborMgNest{18}, airfieldMgNest{19}, watchtowerEast{20}, streetToSupplyEast{21};
  SquadId attackWave1{22}, mines{23}, attackWave2{24};
} enemySquadIds;

// camouflageSquads passes this list on at the start of the game. The lists from outpostIds to
// mineIds are read by placedSquads alone.
constexpr auto crossroadIds = unitIds(28, 37, 38);
constexpr auto outpostIds = unitIds(31, 32, 33, 34, 35, 36);
constexpr auto harborIds = unitIds(46, 47, 49, 50, 51);
constexpr auto airfieldIds = unitIds(52, 55, 57, 59, 60);
constexpr auto supplyCrateIds = unitIds(16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27);
constexpr auto westWatchtowerIds = unitIds(40, 41, 42, 43, 44);
constexpr auto eastWatchtowerIds = unitIds(61, 62, 63, 64, 65);
constexpr auto islandIds = unitIds(45, 30);
constexpr auto ambushIds = unitIds(29, 48, 53, 54);
constexpr auto mineIds = unitIds(66, 67, 68, 69, 70, 71, 72, 73);
// Order matters: firstPlayerUnitTile walks the list from the front, so the camera returns to unit
// 11 if it still has a tile, and otherwise tries 12 and so on.
constexpr auto playerUnits = unitIds(11, 12, 13, 14, 15, 18, 39);

constexpr UnitId harborId{0};
constexpr UnitId airfieldId{1};
constexpr UnitId outpostId{2};
// These four crates equal suppliesToCapture, and each has a guard squad of its own in startOrders.
constexpr struct { UnitId left{3}, top{4}, bottom{5}, right{6}; } crateIds;
// checkCrate lets the loss of this crate pass; the loss of another one fails the map.
constexpr UnitId playerStartCrate{10};

constexpr Tile outpost{3, 3};
constexpr Tile harbor{19, 4};
constexpr Tile airfield{17, 21};

// Several squads get one row for a unit id and one for a tile: supplyCrateLeft, for example, takes
// crateIds.left and also Tile{1, 21}. The row of northRoadAmbush holds until startAmbush removes
// it.
constexpr OrderRow startOrders[]{
    {enemySquadIds.outpostDefense, outpostId, 3, AiOrder::DEFEND},
    {enemySquadIds.outpostDefense, outpost, 3, AiOrder::DEFEND},
    {enemySquadIds.harborDefense, harborId, 3, AiOrder::DEFEND},
    {enemySquadIds.harborDefense, harbor, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfieldId, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefense, airfield, 3, AiOrder::DEFEND},
    {enemySquadIds.supplyDefEast, Tile{8, 23}, 2, AiOrder::DEFEND},
    {enemySquadIds.supplyDefWest, Tile{1, 19}, 2, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateLeft, crateIds.left, 1, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateLeft, Tile{1, 21}, 3, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateTop, crateIds.top, 1, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateTop, Tile{3, 22}, 3, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateBot, crateIds.bottom, 1, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateBot, Tile{4, 21}, 3, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateRight, crateIds.right, 1, AiOrder::DEFEND},
    {enemySquadIds.supplyCrateRight, Tile{6, 22}, 3, AiOrder::DEFEND},
    {enemySquadIds.outPostCrossroad, Tile{11, 1}, 3, AiOrder::ATTACK, killAndSearch},
    {enemySquadIds.outPostCrossroad, Tile{11, 1}, 3, AiOrder::DEFEND},
    {enemySquadIds.northRoadAmbush, Tile{21, 19}, 2, AiOrder::DEFEND},
    {enemySquadIds.island, Tile{9, 17}, 2, AiOrder::DEFEND},
    {enemySquadIds.streetToSupplyWest, Tile{3, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerWest, Tile{2, 13}, 4, AiOrder::DEFEND},
    {enemySquadIds.harborMgNest, Tile{17, 5}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldMgNest, Tile{17, 19}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerEast, Tile{12, 22}, 4, AiOrder::DEFEND},
    {enemySquadIds.streetToSupplyEast, Tile{13, 22}, 3, AiOrder::DEFEND},
};

constexpr int suppliesToCapture = 4;
constexpr Counter supplyCounter{missionIds.capSupplies, suppliesToCapture, Text::T_CAMP_US3_2_PRIMARY_COUNTER};

// Read with the same index as engiNestSquads: engineer 8 at index 1 builds for engiBuiltMgNest2.
// Lengthening this list alone would make the loop in engiBuildingDone read past the end of the
// squads.
constexpr auto engiIds = unitIds(7, 8, 9);
// These tiles serve the markers and the fog in the cutscene. A nest rises where its engineer
// stands at the deadline, which may be elsewhere.
constexpr Tile engiPos[]{{3, 20}, {5, 24}, {7, 21}};
constexpr SquadId engiNestSquads[]{enemySquadIds.engiBuiltMgNest1, enemySquadIds.engiBuiltMgNest2,
                                   enemySquadIds.engiBuiltMgNest3};
constexpr int engiMissionTime = 4;  // rounds
constexpr int engisToDestroy = 3;
constexpr Counter engiCounter{missionIds.stopEngis, engisToDestroy, Text::T_CAMP_US3_2_SECONDARY4_COUNTER};

// Entering one of these tiles starts the race, so a tile left out is a place to cross without
// starting it. ambushLine works the same way for startAmbush.
constexpr Tile engineerLine[]{{1, 15}, {2, 15},  {3, 15},  {4, 15},  {5, 15},  {6, 16},  {6, 17},  {7, 17},  {8, 17},
                              {9, 17}, {10, 18}, {10, 19}, {11, 20}, {11, 21}, {12, 22}, {12, 23}, {13, 24}, {13, 25}};
constexpr Tile ambushLine[]{{18, 12}, {19, 12}, {20, 12}, {21, 12}, {16, 14}, {16, 15}, {17, 16}, {17, 17},
                            {18, 18}, {18, 19}, {19, 20}, {19, 21}, {20, 22}, {20, 23}, {21, 24}, {21, 25}};

constexpr int attackWaveRespawnInterval = 8;
// The second table is this one reversed, so the two patrols visit the same six points in opposite
// order. A change to a point here belongs in both.
constexpr Tile attackWaypointTable1[]{{18, 15}, {18, 6}, {7, 8}, {3, 13}, {4, 23}, {16, 20}};
constexpr Tile attackWaypointTable2[]{{16, 20}, {4, 23}, {3, 13}, {7, 8}, {18, 6}, {18, 15}};
// The longest unit list below has three entries, as many as there are tiles here. A fourth unit
// would have no tile of its own.
constexpr Tile attackSpawnTile[]{{19, 24}, {18, 25}, {19, 25}};  // one for each unit of a wave
constexpr TemplateId attackWaveUnits1[]{Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT, Units::JP_INFANTRY_MORTAR};
constexpr TemplateId attackWaveUnits2[]{Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT};
constexpr TemplateId attackWaveUnits3[]{Units::JP_TANK_LIGHT, Units::JP_INFANTRY_SNIPER};
constexpr TemplateId attackWaveUnits4[]{Units::JP_INFANTRY_MG, Units::JP_TANK_LIGHT};
constexpr TemplateId attackWaveUnits5[]{Units::JP_INFANTRY_MG, Units::JP_TANK_MEDIUM};
// Both patrols draw from this one list, so attackWave1 and attackWave2 can field the same units at
// the same time.
constexpr TemplateList attackWaves[]{attackWaveUnits1, attackWaveUnits2, attackWaveUnits3, attackWaveUnits4,
                                     attackWaveUnits5};

/// Capture four supply crates whole, and stop three engineers before they have built their nests.
class Map_US3_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // A game saved before `losses` heard of engineers lost in a holder kept each holder here once for each aboard.
  OldHolderIds oldEngineerHolders{*this, "engineerHolderIds"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    // The race counts as open from the outset, before its mission is started, so engineers lost
    // early are reported too.
    const std::vector<LossTrigger> lost = lostUnits(Race::open);
    losses.add(lost);
    addAiOrders();
    camouflageSquads();
    engine.gainGold(PLAYER_ID, 1500);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, stopAttackingHint1);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onAirfieldCaptured);
    // The airfield has to be taken whole: destroying it fails its mission, whereas the harbor and
    // the outpost below use one handler for both events.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onAirfieldDestroyed);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onAirfieldSelected);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::SUPPLY_CRATES}, showAttackedWarning2);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, stopAttackingHint2);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::SUPPLY_CRATES}, checkCrate);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::SUPPLY_CRATES}, onSupplyCrateCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onHarborGotten);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborGotten);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning3);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HEADQUARTER}, onOutpostGotten);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER}, onOutpostGotten);
    // The filter names no template, so the loss of a crate or a mine asks the question as well as
    // that of a soldier. checkForEnd sorts out what counts.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, startSecondaryIntroCutscene);
    engine.addOnUnitSelectedTrigger({PLAYER_ID}, startSecondaryIntroCutscene);
    addTileLine(engineerLine, Stop::yes, startEngiMissionCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_INFANTRY_ENGINEER}, onEngineerDestroyed);
    addTileLine(ambushLine, Stop::no, startAmbush);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(ANY, waveSquadDestroyed);
    engine.addOnGameResumeTrigger(loadValues);  // `losses` reads the saved game back
  }

  // Units that die aboard a holder or in a cleared nest are lost as well. An engineer counts while the race runs.
  /// Asked on every resume. Only a game saved before `losses` kept them lacks them, and the race may be over there.
  std::vector<LossTrigger> lossTriggers() override {
    // Both halves are needed. A save that holds the losses gets the full list even after the race,
    // while an older one with stopEngis failed or accomplished gets Race::over, which leaves the
    // engineers out.
    const bool over =
        losses.absentFromSave() && (hasFailed(missionIds.stopEngis) || isAccomplished(missionIds.stopEngis));
    return lostUnits(over ? Race::over : Race::open);
  }
  enum class Race { open, over };
  // The player's entry is in the list in either case, since running out of units can end the game
  // at any time. The engineers' entry depends on the race.
  std::vector<LossTrigger> lostUnits(Race race) {
    std::vector<LossTrigger> lost{{{PLAYER_ID}, checkForEnd}};
    if (race == Race::open) lost.push_back({{AI_ID, Units::JP_INFANTRY_ENGINEER}, onEngineerDestroyed});
    return lost;
  }
  // An id may occur more than once, and the repeats carry meaning: 40 listed twice stands for two
  // engineers in holder 40. Dropping duplicates would lose one of them.
  std::vector<UnitId> oldCrewHolders() override { return oldEngineerHolders.read(); }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    // The first patrols are staggered, with 8 - 4 = 4 for attackWave1 and 8 - 2 = 6 for
    // attackWave2. Later ones wait the full 8.
    armSpawner(spawnNewAttackWave1, attackWaveRespawnInterval - 4);
    armSpawner(spawnNewAttackWave2, attackWaveRespawnInterval - 2);
  }

  void camouflageSquads() { utils.camouflageSquad(crossroadIds); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US3_2_INTRO_FLAVOR1, 5s);
    co_await sayWhileMoving(Text::T_CAMP_US3_2_INTRO_FLAVOR2, {4, 22}, 7s);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_US3_2_INTRO_FLAVOR3, {12, 23}, 5s);
    co_await utils.antiRush();
    co_await sayWhileMoving(Text::T_CAMP_US3_2_INTRO_FLAVOR4, {3, 15}, 5s);
    co_await utils.antiRush();

    engine.displaySubtitle(Text::T_CAMP_US3_2_INTRO_FLAVOR5);
    co_await engine.moveCameraEx({4, 4}, 0.7, 5s, Block::yes);  // beside the outpost, not on it
    co_await utils.markUnit(outpost, 1, 3s);
    co_await utils.hideDialogue();
    co_await utils.antiRush();

    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, {11, 3}, 5s);
    co_await utils.endCutscene();
    // The lock bridges the gap between the end of the cutscene and startTheMission, which sets
    // statuses and counters before it gives control back.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Two missions start here. The airfield and the harbor are announced by
  // startSecondaryIntroCutscene, and stopEngis waits for the engineer line. Its counter is reset
  // now all the same, because kills before that count too.
  void startTheMission() {
    engine.setMissionStatus(missionIds.capSupplies, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getOutpost, MissionStatus::IN_PROGRESS);
    resetCounter(supplyCounter);
    resetCounter(engiCounter);
    utils.enablePlayerInteraction();
  }

  /// At the player's first selection, or else in round 1. Not queued.
  SCRIPT_CALLBACK(Task, startSecondaryIntroCutscene) {
    // Removed before the first co_await: the callback hangs on two events, and the second must not
    // start the scene again while it plays.
    engine.removeTrigger(startSecondaryIntroCutscene);
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US3_2_INTRO_FLAVOR6);
    co_await engine.moveCameraEx(airfield, 0.7, 8s, Block::yes);
    co_await utils.antiRush();
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US3_2_INTRO_FLAVOR7);
    co_await utils.markUnit(airfield, 1, 3s);
    co_await utils.antiRush();
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US3_2_INTRO_FLAVOR8);
    co_await engine.moveCameraEx(harbor, 0.7, 6s, Block::yes);
    co_await utils.antiRush();
    co_await utils.markUnit(harbor, 1, 3s);
    co_await utils.antiRush();
    const auto returnTile = firstPlayerUnitTile();
    // If none of the listed units has a tile, this move is skipped and the camera stays at the
    // harbor.
    if (returnTile) co_await engine.moveCameraEx(*returnTile, 0.7, 4s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    co_await announceMissions(missionIds.capAirfield, missionIds.getHarbor);
  }

  std::optional<Tile> firstPlayerUnitTile() {
    for (const UnitId unit : playerUnits) {
      if (const auto tile = tileOf(unit)) return tile;
    }
    return std::nullopt;
  }

  // ---- The race against the engineers

  SCRIPT_CALLBACK(Task, startEngiMissionCutscene, EnterTile entry) {
    // Another unit may enter the line later. With the trigger gone before the scene begins, it
    // cannot start a second race or a second deadline.
    engine.removeTrigger(startEngiMissionCutscene);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({5, 21}, 0.6, 3s, Block::yes);
    engine.displaySubtitle(Text::T_CAMP_US3_2_SECONDARY4_FLAVOR);
    for (const Tile tile : engiPos) {
      engine.revealFogOfWar(tile, 1, Reveal::yes);
      engine.showMarkerAt(tile);
    }
    co_await engine.wait(4s);
    // Undoes the loop above for the same tiles, so that neither a marker nor a revealed patch
    // outlives the scene. A change to one loop belongs in the other.
    for (const Tile tile : engiPos) {
      engine.hideMarkerAt(tile);
      engine.revealFogOfWar(tile, 1, Reveal::no);
    }
    co_await engine.moveCameraEx(entry.tile, 0.7, 3s, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.stopEngis, MissionStatus::IN_PROGRESS);
    // The clock starts after the scene and the status, so the player loses no time to the camera.
    // From here the race ends with the third kill or with engiBuildingDone, whichever comes first.
    armSpawner(engiBuildingDone, engiMissionTime);
  }

  // Registered from the start of the game and not just during the race, so three kills before a
  // unit crosses the line win the mission outright.
  SCRIPT_CALLBACK(void, onEngineerDestroyed) { count(engiCounter, prepareEngiMissionProgress); }

  PREPARE_CALLBACK(prepareEngiMissionProgress, showEngiMissionProgress);

  SCRIPT_CALLBACK(Task, showEngiMissionProgress) {
    co_await showCounter(engiCounter);
    // A kill in the computer's turn of the deadline is shown after the failure, and comes too late.
    if (!isDue(engiCounter) || hasFailed(missionIds.stopEngis)) co_return;
    // Comes before the next co_await, so that the deadline cannot strike while the success is
    // being shown.
    endTheRace();
    engine.removeTrigger(startEngiMissionCutscene);  // a race that is won must not start afterwards
    co_await utils.setMissionStatus(missionIds.stopEngis, MissionStatus::ACCOMPLISHED);
    engine.displaySubtitleAutoEx(Text::T_SUBTITLE_PRAISE_2, Skippable::no);
  }

  SCRIPT_CALLBACK(Task, engiBuildingDone) {
    engine.removeTrigger(engiBuildingDone);
    // Awaiting each nest finishes one site before the next begins. The failure below follows
    // however many nests were built, since reaching the deadline decides the race.
    for (std::size_t i = 0; i < engiIds.size(); ++i) co_await buildNest(engiIds[i], engiNestSquads[i]);
    engine.runForPlayer(PLAYER_ID, engiMissionFailed);
  }

  Task buildNest(UnitId engineer, SquadId squad) {
    // The tile is read before the removal, because afterwards the engineer has no place on the
    // map. For one that is already dead the result is empty, and no nest is built.
    const auto site = tileOf(engineer);
    if (!site) co_return;
    engine.removeUnitEx(engineer, Animate::yes);
    co_await utils.antiRush();
    // The nest has to stand before the new engineer is spawned on its tile, or there would be
    // nothing to go inside. Both join the same squad, so the one order below covers them.
    engine.spawnUnit(AI_ID, Units::JP_MG_NEST, *site, squad);
    engine.spawnUnit(AI_ID, Units::JP_INFANTRY_ENGINEER, *site, squad);  // goes inside
    orders.holdTile(squad, *site, 3);
  }

  SCRIPT_CALLBACK(Task, engiMissionFailed) {
    endTheRace();
    // showEngiMissionProgress tests for this status, which keeps a late third kill from turning
    // the failure into a success.
    co_await utils.setMissionStatus(missionIds.stopEngis, MissionStatus::FAILED);
  }

  // Shared by both outcomes. It leaves startEngiMissionCutscene alone: at the deadline that
  // trigger is long gone, and a win before the crossing removes it separately.
  void endTheRace() {
    engine.removeTrigger(onEngineerDestroyed);
    engine.removeTrigger(engiBuildingDone);
  }

  // ---- The ambush and the patrols

  SCRIPT_CALLBACK(void, startAmbush, EnterTile entry) {
    engine.removeTrigger(startAmbush);
    // Clears the DEFEND row from startOrders, which would otherwise remain beside the new strike
    // and hold the squad to {21, 19}.
    engine.removeAllOrders(enemySquadIds.northRoadAmbush);
    orders.strikeAndHold(enemySquadIds.northRoadAmbush, entry.tile, 3, killAndSearch);
  }

  // The spawners keep their triggers, each of which is for one round only.
  SCRIPT_CALLBACK(void, spawnNewAttackWave1) { spawnAttackWave(enemySquadIds.attackWave1); }
  SCRIPT_CALLBACK(void, spawnNewAttackWave2) { spawnAttackWave(enemySquadIds.attackWave2); }

  // Picking attackWaveUnits3, for example, gives the squad a light tank and a sniper. The squad id
  // then decides which route checkWaypoints applies to them.
  void spawnAttackWave(SquadId squad) { spawnAll(AI_ID, squad, pickAtRandom(attackWaves), attackSpawnTile); }

  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.attackWave1) utils.checkWaypoints(calculation, attackWaypointTable1);
    if (calculation.squadId == enemySquadIds.attackWave2) utils.checkWaypoints(calculation, attackWaypointTable2);
  }

  // No mission is tested, so the patrols keep coming back. Each squad arms its own spawner: losing
  // attackWave1 sets 8 for that one and leaves the schedule of attackWave2 as it was.
  SCRIPT_CALLBACK(void, waveSquadDestroyed, SquadId squad) {
    if (squad == enemySquadIds.attackWave1) armSpawner(spawnNewAttackWave1, attackWaveRespawnInterval);
    if (squad == enemySquadIds.attackWave2) armSpawner(spawnNewAttackWave2, attackWaveRespawnInterval);
  }

  // ---- The buildings

  SCRIPT_CALLBACK(Task, onAirfieldCaptured) {
    co_await endAirfieldMission(MissionStatus::ACCOMPLISHED);
    co_await playCutscene(Subtitle{Text::T_CAMP_US3_2_SECONDARY1_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_US3_2_SECONDARY1_FLAVOR2, 4s});
  }

  SCRIPT_CALLBACK(Task, onAirfieldDestroyed) { co_await endAirfieldMission(MissionStatus::FAILED); }

  // Whichever event comes first decides. Both triggers go before the co_await, so an airfield that
  // is captured and later destroyed stays accomplished.
  Task endAirfieldMission(MissionStatus outcome) {
    engine.removeTrigger(onAirfieldCaptured);
    engine.removeTrigger(onAirfieldDestroyed);
    co_await utils.setMissionStatus(missionIds.capAirfield, outcome);
  }

  // The trigger is left in place, so the subtitle can come up again on a later selection.
  SCRIPT_CALLBACK(Task, onAirfieldSelected) {
    co_await utils.takeStage();
    engine.displaySubtitleAutoEx(Text::T_CAMP_US3_2_SECONDARY1_FLAVOR3, Skippable::no);
  }

  SCRIPT_CALLBACK(Task, onHarborGotten) {
    // Registered for capture and destruction alike. Removing it on the first event keeps a harbor
    // that is captured and later destroyed from being reported twice; onOutpostGotten works the
    // same way.
    engine.removeTrigger(onHarborGotten);
    co_await utils.setMissionStatus(missionIds.getHarbor, MissionStatus::ACCOMPLISHED);
  }

  SCRIPT_CALLBACK(Task, onOutpostGotten) {
    engine.removeTrigger(onOutpostGotten);
    co_await utils.setMissionStatus(missionIds.getOutpost, MissionStatus::ACCOMPLISHED);
  }

  // ---- The crates

  /// Every capture counts, also that of a crate which the player has held before.
  SCRIPT_CALLBACK(Task, onSupplyCrateCaptured) {
    // Progress is raised before the counter is shown and tested, so both see the new value. The
    // first three captures stop at isDue, and the fourth goes on to the victory.
    utils.incrementMissionProgress(missionIds.capSupplies);
    co_await showCounter(supplyCounter);
    if (!isDue(supplyCounter)) co_return;
    engine.removeTrigger(onSupplyCrateCaptured);
    co_await utils.setMissionStatus(missionIds.capSupplies, MissionStatus::ACCOMPLISHED);
    // Called directly, since setTriggers registers no event for the victory here.
    co_await startVictoryCutscene();
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US3_2_VICTORY_FLAVOR1, 3s},
                         Subtitle{Text::T_CAMP_US3_2_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US3_2_VICTORY_FLAVOR3, 4s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::SUPPLY_CRATES);
  WARNING_CALLBACK(showAttackedWarning3, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(stopAttackingHint1, stopAttackingBuilding, Units::JP_AIRFIELD);
  WARNING_CALLBACK(stopAttackingHint2, stopAttackingBuilding, Units::SUPPLY_CRATES);

  SCRIPT_CALLBACK(void, checkCrate, Unit crate) {
    // The trigger filters by template and cannot tell crates apart, so the id decides: losing
    // crate 10 passes, while losing crate 4 fails the map.
    if (crate.getId() != playerStartCrate) transitionToFail();
  }

  /// A captured outpost keeps the player in the game; the other buildings do not.
  SCRIPT_CALLBACK(void, checkForEnd) {
    // The listed templates do not count as units left: a player with just a land mine and an MG
    // nest has lost. JP_HEADQUARTER is missing from the list because the outpost does count.
    failIfNoUnitsLeft({Units::MINE_LAND, Units::US_MG_NEST, Units::JP_MG_NEST, Units::JP_AIRFIELD, Units::JP_HARBOR,
                       Units::SUPPLY_CRATES});
  }

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // The lists are written out by hand, so a new list of placed units has to be added here as
    // well.
    return {outpostIds,        harborIds, airfieldIds, supplyCrateIds, westWatchtowerIds,
            eastWatchtowerIds, islandIds, ambushIds,   mineIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US3_2)

}  // namespace campaign
