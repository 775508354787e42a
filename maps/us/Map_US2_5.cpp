/*
 * Runs a siege mission in stages, each opening the next: the harbor's capture starts ground and
 * plane waves, a fixed number of rounds later two guns appear, and once both are taken out the
 * fleet comes for the troops. Triggers set for a turn or an event lead from stage to stage, and
 * scenes run as coroutines. The list of the player's units gives the total to be saved, while the
 * two craft slots record which landing craft is in service and whether anyone has boarded it. Each
 * departure or loss checks whether anybody is left.
 */
#include <algorithm>

#include "library/TrackedUnits.h"
#include "library/mission_framework.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId capHarbor{1}, stayAlive{2}, destroyArty{3}, escape{4}, secureUnits{5}, getAirfield{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.capHarbor, Rank::primary, Text::T_MISSION_CAP_HARBOR, 100},
    {missionIds.stayAlive, Rank::primary, Text::T_CAMP_US2_5_PRIMARY2, 125},
    {missionIds.destroyArty, Rank::primary, Text::T_CAMP_US2_5_PRIMARY3, 75},
    {missionIds.escape, Rank::primary, Text::T_CAMP_US2_5_PRIMARY4, 75},  // the victory sets the reward anew
    {missionIds.secureUnits, Rank::secondary, Text::T_CAMP_US2_5_SECONDARY1, 100},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 75},
};

// checkWaypoints compares squad ids with attackers1n, so a squad that is not a ground wave needs
// an id below 16, and a new wave's squad one of 16 or more.
constexpr struct {
  SquadId cityDefense{1}, forestAttack{2}, forestAmbush{3}, beachAttack{4}, villageAmbush{5}, islandDefense{6};
  SquadId bridgeAttack{7}, planes{8}, arty1{9}, cityBunker1{11}, citybunker3{13}, islandMg{14}, arty2{15};
  // Every id from here up is a ground wave's.
  SquadId attackers1n{16}, attackers1w{17}, attackers2n{18}, attackers2w{19}, attackers3n{20}, attackers3w{21};
  SquadId attackers4n{22}, attackers4w{23}, attackers5n{24}, attackers5w{25};
} enemySquadIds;

constexpr auto cityDefenseIds = unitIds(24, 25, 26, 28, 30, 31);
constexpr auto forestAttackIds = unitIds(4, 5);
constexpr auto forestAmbushIds = unitIds(6, 7);
constexpr auto beachAttackIds = unitIds(11, 12);
constexpr auto villageAmbushIds = unitIds(13, 14, 15);
constexpr auto islandDefenseIds = unitIds(16, 17, 18, 20);
constexpr auto bridgeAttackIds = unitIds(21, 22, 23);

constexpr UnitId harborId{0};
constexpr UnitId depotId{1};
constexpr auto playerStartIds = unitIds(32, 33, 34, 35, 36, 37, 38, 39, 40);

constexpr Tile harborArea{16, 10};
constexpr Tile airfieldTile{3, 19};

constexpr Tile northSpawnPos{5, 19};
constexpr Tile westSpawnPos{2, 5};
constexpr SpawnRow attackWave1n[]{
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers1n},
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers1n},
    {AI_ID, Units::JP_INFANTRY_MORTAR, northSpawnPos, enemySquadIds.attackers1n},
    {AI_ID, Units::JP_TANK_MEDIUM, northSpawnPos, enemySquadIds.attackers1n},
};
constexpr SpawnRow attackWave1w[]{
    {AI_ID, Units::JP_INFANTRY_MG, westSpawnPos, enemySquadIds.attackers1w},
    {AI_ID, Units::JP_INFANTRY_AT, westSpawnPos, enemySquadIds.attackers1w},
    {AI_ID, Units::JP_INFANTRY_SNIPER, westSpawnPos, enemySquadIds.attackers1w},
};
constexpr SpawnRow attackWave2w[]{
    {AI_ID, Units::JP_INFANTRY_MG, westSpawnPos, enemySquadIds.attackers2w},
    {AI_ID, Units::JP_INFANTRY_SNIPER, westSpawnPos, enemySquadIds.attackers2w},
    {AI_ID, Units::JP_TANK_MEDIUM, westSpawnPos, enemySquadIds.attackers2w},
};
constexpr SpawnRow attackWave2n[]{
    {AI_ID, Units::JP_INFANTRY_MORTAR, northSpawnPos, enemySquadIds.attackers2n},
    {AI_ID, Units::JP_INFANTRY_AT, northSpawnPos, enemySquadIds.attackers2n},
    {AI_ID, Units::JP_TANK_LIGHT, northSpawnPos, enemySquadIds.attackers2n},
};
constexpr SpawnRow attackWave3[]{
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers3n},
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers3n},
    {AI_ID, Units::JP_TANK_LIGHT, northSpawnPos, enemySquadIds.attackers3n},
    {AI_ID, Units::JP_INFANTRY_AT, westSpawnPos, enemySquadIds.attackers3w},
    {AI_ID, Units::JP_INFANTRY_MORTAR, westSpawnPos, enemySquadIds.attackers3w},
    {AI_ID, Units::JP_TANK_LIGHT, westSpawnPos, enemySquadIds.attackers3w},
};
constexpr SpawnRow attackWave4n[]{
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers4n},
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers4n},
};
constexpr SpawnRow attackWave4w[]{
    {AI_ID, Units::JP_INFANTRY_MORTAR, westSpawnPos, enemySquadIds.attackers4w},
    {AI_ID, Units::JP_INFANTRY_AT, westSpawnPos, enemySquadIds.attackers4w},
    {AI_ID, Units::JP_INFANTRY_SNIPER, westSpawnPos, enemySquadIds.attackers4w},
    {AI_ID, Units::JP_INFANTRY_SNIPER, westSpawnPos, enemySquadIds.attackers4w},
};
constexpr SpawnRow attackWave5[]{
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers5n},
    {AI_ID, Units::JP_INFANTRY_MG, northSpawnPos, enemySquadIds.attackers5n},
    {AI_ID, Units::JP_INFANTRY_AT, northSpawnPos, enemySquadIds.attackers5n},
    {AI_ID, Units::JP_TANK_LIGHT, northSpawnPos, enemySquadIds.attackers5n},
    {AI_ID, Units::JP_TANK_MEDIUM, westSpawnPos, enemySquadIds.attackers5w},
    {AI_ID, Units::JP_INFANTRY_MORTAR, westSpawnPos, enemySquadIds.attackers5w},
};
// Spawns nothing. In the cycle below it gives the player a round without a new ground wave. The
// cycle has eleven stages and starts again after the last.
constexpr SpawnTable lull{};
/// One stage a round, from the round of the harbor's capture. Of the second pair the western wave comes first.
constexpr SpawnTable attackWaveCycle[]{lull,        attackWave1n, attackWave1w, attackWave2w, attackWave2n, lull,
                                       attackWave3, lull,         attackWave4n, attackWave4w, attackWave5};

// The first plane wave after the harbor's capture is armed with two less, that is 3; each later
// one with the full 5 after the planes of the last are gone.
constexpr int planeWaveRespawnInterval = 5;
constexpr Tile waypointTable[]{{14, 9}, {4, 6}, {4, 18}};
constexpr Tile airfieldTiles[]{{2, 19}, {3, 18}, {3, 17}};
constexpr SpawnRow planeWave1[]{
    {AI_ID, Units::JP_PLANE_BOMBER, airfieldTiles[0], enemySquadIds.planes},
};
constexpr SpawnRow planeWave2[]{
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[2], enemySquadIds.planes},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[1], enemySquadIds.planes},
};
constexpr SpawnRow planeWave3[]{
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[0], enemySquadIds.planes},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[1], enemySquadIds.planes},
};
constexpr SpawnTable planeWaves[]{planeWave1, planeWave2, planeWave3};

// Counted from the round in which the siege starts. After a start in round 4 the artillery scene
// belongs to round 11, and the guns appear at the end of the enemy's turn in round 10.
constexpr int artyMissionTime = 7;
constexpr Tile artyArea{17, 17};
constexpr Tile artySpawnPos[]{{18, 15}, {19, 18}};
constexpr SpawnRow arty[]{
    {AI_ID, Units::JP_ARTILLERY, artySpawnPos[0], enemySquadIds.arty1},
    {AI_ID, Units::JP_ARTILLERY, artySpawnPos[1], enemySquadIds.arty2},
};
// The target is the length of arty, now 2, so a further row there raises it by itself. Its tile
// must also be added to artySpawnPos, from which the scene takes its markers.
constexpr Counter artyCounter{missionIds.destroyArty, lengthOf(arty), Text::T_CAMP_US2_5_PRIMARY3_COUNTER};

constexpr int fleetArrivalTime = 3;
constexpr int unitsNeeded = 5;
// The berths {19, 4} and {19, 3} are among these tiles. The place alone therefore does not tell a
// craft full of troops from a waiting one; reachedAC also asks for the loaded flag.
constexpr Tile escapedTiles[]{{18, 6}, {18, 5}, {19, 4}, {19, 3}, {20, 2}, {21, 2}, {21, 3},
                              {21, 4}, {20, 5}, {20, 6}, {19, 7}, {19, 8}, {18, 8}, {17, 7}};

/// One of the two landing craft of the evacuation, through all its replacements.
struct LctSlot {
  SavedVariable<UnitId> id;
  // Set when somebody boards, cleared when the craft reaches an escape tile or a new one replaces
  // a lost one. It says that someone boarded, not how many; unitsAboard counts them.
  SavedVariable<bool> loaded;
  Tile berth;
};

/// Capture the harbor, hold out against waves and artillery, and get the troops away to the fleet by landing craft.
class Map_US2_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // The round in which the siege began, the zero point of attackWaveCycle. It means nothing while
  // spawnAttackWave is false.
  SavedVariable<int> triggeredRound{*this, "triggeredRound", 0};
  SavedVariable<bool> spawnAttackWave{*this, "spawnAttackWave", false};
  SavedVariable<bool> spawnPlaneWaves{*this, "spawnPlaneWaves", false};
  LctSlot lct1{{*this, "lct1Id", NO_UNIT}, {*this, "lct1Loaded", false}, {19, 4}};
  LctSlot lct2{{*this, "lct2Id", NO_UNIT}, {*this, "lct2Loaded", false}, {19, 3}};
  SavedVariable<int> unitsEscaped{*this, "unitsEscaped", 0};
  // Written when the carrier appears and read on resuming, because the carrier has to be anchored
  // anew then.
  SavedKey<UnitId> acId{*this, "acId"};
  TrackedUnits playerUnits{*this, "playerUnits"};  ///< Those that have escaped stay in it.
  /// A gun captured is one destroyed. One that the enemy takes back counts no more.
  SavedUnitMarks countedArty{*this, "countedArty"};
  /// Whether the first unload button is on, as a bunker or nest was selected after the last landing craft. A save
  /// from before this key reads as off.
  SavedKey<bool> bunkerUnload{*this, "bunkerUnload"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    playerUnits.startWith(playerStartIds);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    disableButtons();
    engine.gainGold(PLAYER_ID, 500);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitPurchasedTrigger(PLAYER_ID, onUnitBought);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HARBOR}, stopAttackingHint);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborCaptured);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_HARBOR}, transitionToFail);
    addCaptureOrDestroyGoal(Units::JP_AIRFIELD, ANY, onAirfieldGotten);
    engine.addOnAiCalculationTrigger(checkWaypoints);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planes, waveSquadDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    engine.addOnOrderDefendSupportTrigger(supportCity);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_ARTILLERY}, onArtilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, onArtilleryCaptured);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_LCT}, onLctDestroyed);
    addTileLine(escapedTiles, {PLAYER_ID, Units::US_SHIP_LCT}, Stop::yes, reachedAC);
    engine.addOnOrderDefendSupportTrigger(cityNeedsHelp);
    // These shelters and the landing craft have opposite handlers: the last of them selected
    // decides whether the first unload button works.
    for (const TemplateId shelter : {Units::BUNKER, Units::JP_MG_NEST, Units::US_MG_NEST}) {
      engine.addOnUnitSelectedTrigger({PLAYER_ID, shelter}, unblockBunkerUnload);
    }
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::US_SHIP_LCT}, blockLctUnload);
  }

  /// All but `spawnPlaneWaves`, which reads as off until it is first set.
  void storeValues() override {
    triggeredRound.store();
    spawnAttackWave.store();
    for (const LctSlot* slot : {&lct1, &lct2}) {
      slot->id.store();
      slot->loaded.store();
    }
    unitsEscaped.store();
    playerUnits.store();
  }

  // A unit that dies aboard a holder or in a cleared bunker or nest is lost as well, and a gun counts as destroyed.
  // Those that the landing craft take to the fleet are not lost: they stay in the list.
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID}, checkForEnd}, {{AI_ID, Units::JP_ARTILLERY}, onArtilleryDestroyed}};
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    if (const UnitId carrier = acId.read(); carrier != NO_UNIT) anchorCarrier(carrier);
    disableButtons();
    // Must follow disableButtons, which turns off all five unload buttons and would undo it.
    if (bunkerUnload.read()) engine.enableInteractionButton(InteractionButton::TRANSPORT_UNLOAD_1);
    loadSavedVariables();
    playerUnits.load();
    if (losses.absentFromSave()) takeBackRiders();
  }

  /// A game saved before `losses` followed the units aboard kept a holder's id in the list in place of each unit
  /// aboard it. Each unit still aboard stands for itself again; the ids of the craft gone to the fleet stay.
  void takeBackRiders() { playerUnits.takeBackRiders(); }

  void addAiOrders() override {
    for (const SquadId squad : {enemySquadIds.forestAttack, enemySquadIds.forestAmbush, enemySquadIds.beachAttack}) {
      orders.strikeAndHold(squad, Tile{4, 5}, 5,
                           {FLAG_SEARCH_AREA_AFTER_ATTACK, FLAG_KILL_ALL_AT_WAY, without(FLAG_STACK_TOGETHER)});
    }
    orders.give({enemySquadIds.cityDefense, depotId, 3, AiOrder::DEFEND});
    orders.holdTile(enemySquadIds.villageAmbush, {7, 16}, 2);
    orders.holdTile(enemySquadIds.islandDefense, {17, 18}, 2);
    orders.holdTile(enemySquadIds.cityBunker1, {11, 7}, 3);
    orders.holdTile(enemySquadIds.citybunker3, {13, 13}, 3);
    orders.holdTile(enemySquadIds.bridgeAttack, {10, 15}, 2);
  }

  void disableButtons() {
    utils.tutorialDisableButton(InteractionButton::CARRIER_SEA);
    utils.tutorialDisableButton(InteractionButton::CARRIER_LAND);
    disableUnloadButtons();
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_INTRO_FLAVOR1, 4s);

    engine.displaySubtitle(Text::T_CAMP_US2_5_INTRO_FLAVOR2);
    co_await utils.antiRush();
    co_await engine.moveCameraEx({16, 9}, 0.5, 6s, Block::yes);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US2_5_INTRO_FLAVOR3);
    co_await engine.wait(3s);
    // Revealed here and hidden again below with the same arguments. The two calls must stay alike,
    // or part of the harbor would remain in sight.
    engine.revealFogOfWar(harborArea, 2, Reveal::yes);
    engine.showMarkerAt({17, 10});
    co_await engine.wait(2s);
    utils.hideAllMarkers();
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US2_5_INTRO_FLAVOR4);
    co_await engine.wait(2s);
    engine.showMarkerAt({14, 9});
    co_await engine.wait(2s);
    utils.hideAllMarkers();
    engine.revealFogOfWar(harborArea, 2, Reveal::no);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_CAMP_US2_5_INTRO_FLAVOR5, {3, 4}, 6s);

    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // stayAlive, destroyArty, escape and secureUnits stay new until their stage. Later checks read
  // that as progress through the map: a new stayAlive means the siege has not begun, a new escape
  // that the fleet has not come.
  void startTheMission() {
    engine.setMissionStatus(missionIds.capHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getAirfield, MissionStatus::IN_PROGRESS);
    resetCounter(artyCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The city. Both handlers answer the same call, one after the other.

  SCRIPT_CALLBACK(void, supportCity, DefendCall call) {
    if (call.squadId == enemySquadIds.cityDefense) orders.redirect(enemySquadIds.bridgeAttack, call);
  }

  SCRIPT_CALLBACK(void, cityNeedsHelp, DefendCall call) {
    if (call.squadId == enemySquadIds.cityDefense) {
      orders.strikeAndHold(enemySquadIds.bridgeAttack, Tile{13, 9}, 4, noFlags);
    }
  }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, onHarborCaptured) {
    // Removed before the first await, so a harbor lost and taken again does not start a second
    // siege.
    engine.removeTrigger(onHarborCaptured);
    co_await utils.setMissionStatus(missionIds.capHarbor, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY1_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY1_FLAVOR2, 5s);
    if (!isAccomplished(missionIds.getAirfield)) {
      co_await engine.moveCameraEx(airfieldTile, 0.7, 7s, Block::no);
      co_await utils.antiRush();
      engine.displaySubtitle(Text::T_CAMP_US2_5_PRIMARY1_FLAVOR3);
      co_await engine.wait(6s);
      co_await utils.markUnit(airfieldTile, 2, 2s);
      co_await utils.hideDialogue();
      co_await sayWhileMoving(Text::T_CAMP_US2_5_PRIMARY1_FLAVOR4, harborArea, 6s);
    }
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    startSiege();
    engine.gainGold(PLAYER_ID, 750);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  // Called once, after the scene. It fixes round zero of the waves and sets the two turn triggers
  // of the artillery, which lead on to the rest of the map.
  void startSiege() {
    engine.setMissionStatus(missionIds.stayAlive, MissionStatus::IN_PROGRESS);
    triggeredRound = engine.getCurrentRound();
    spawnAttackWave = true;
    // An airfield gotten before the siege means no plane waves at all.
    if (!isAccomplished(missionIds.getAirfield)) {
      spawnPlaneWaves = true;
      armSpawner(spawnNewWave, planeWaveRespawnInterval - 2);
    }
    const int artyRound = triggeredRound + artyMissionTime;
    // The guns come at the end of the enemy's turn before the scene, so they stand on their tiles
    // when it points at them.
    engine.addOnTurnEndTrigger({.player = AI_ID, .round = artyRound - 1}, spawnArty);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = artyRound}, prepareArtyMissionCutscene);
  }

  // ---- The waves. Nothing stops those on the ground.

  SCRIPT_CALLBACK(void, onEnemyTurnStart) {
    // Without this, the waves would come from the first round, with triggeredRound still 0.
    if (!spawnAttackWave) return;
    // The siege's own round gives stage 0. With a start in round 4, round 5 gives attackWave1n,
    // round 10 attackWave3 and round 15 the first lull again, as 11 % 11 is 0.
    spawnAttackers(attackWaveCycle[(engine.getCurrentRound() - triggeredRound) % lengthOf(attackWaveCycle)]);
  }

  void spawnAttackers(SpawnTable wave) { spawnAll(wave); }

  // Fires once for each arming. After the first wave only the loss of the planes arms it again, so
  // the next wave waits until the last one is gone.
  SCRIPT_CALLBACK(void, spawnNewWave) {
    engine.removeTrigger(spawnNewWave);
    if (spawnPlaneWaves) spawnAll(pickAtRandom(planeWaves));
  }

  SCRIPT_CALLBACK(void, waveSquadDestroyed) { armSpawner(spawnNewWave, planeWaveRespawnInterval); }

  // Planes follow the waypoint table. A ground wave gets its strike only while it has no main
  // order, so an order under way is not given again at each calculation; other squads, with ids
  // below 16, are left alone.
  SCRIPT_CALLBACK(void, checkWaypoints, AiCalculation calculation) {
    if (calculation.squadId == enemySquadIds.planes) {
      utils.checkWaypoints(calculation, waypointTable);
    } else if (calculation.squadId >= enemySquadIds.attackers1n && calculation.allMainOrderData.empty()) {
      const UnitId target = engine.getUnitById(depotId) ? depotId : harborId;  // whoever owns the depot
      orders.strike(calculation.squadId, target, 3);
    }
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, onAirfieldGotten) {
    // All three triggers go before the first await. Otherwise planes shot down while this run
    // waits for the stage could arm another wave, or a second capture could start this handler
    // again.
    engine.removeTrigger(waveSquadDestroyed);
    engine.removeTrigger(spawnNewWave);
    engine.removeTrigger(onAirfieldGotten);
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    spawnPlaneWaves = false;
    engine.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onAirfielSelected);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    // No plane wave has come before the siege, so the scene is left out then.
    if (isNew(missionIds.stayAlive)) co_return;
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_5_SECONDARY2_FLAVOR1, 5s});
  }

  SCRIPT_CALLBACK(void, onAirfielSelected) {
    engine.displaySubtitleAutoEx(Text::T_CAMP_US2_5_SECONDARY2_FLAVOR2, Skippable::no);
  }

  // ---- The artillery

  SCRIPT_CALLBACK(void, spawnArty) {
    spawnAll(arty);
    for (const SpawnRow& piece : arty) orders.holdTile(piece.squad, piece.tile, 5);
  }

  SCRIPT_CALLBACK(Task, prepareArtyMissionCutscene) {
    engine.removeTrigger(prepareArtyMissionCutscene);
    co_await queueScene(startArtyMissionCutscene);
  }

  SCRIPT_CALLBACK(Task, startArtyMissionCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY3_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY3_FLAVOR2, 4s);
    engine.displaySubtitle(Text::T_CAMP_US2_5_PRIMARY3_FLAVOR3);
    co_await engine.moveCameraEx(artyArea, 0.7, 5s, Block::yes);
    co_await utils.antiRush();
    engine.revealFogOfWar(artyArea, 2, Reveal::yes);
    for (const Tile piece : artySpawnPos) engine.showMarkerAt(piece);
    co_await engine.wait(2s);
    utils.hideAllMarkers();
    engine.revealFogOfWar(artyArea, 2, Reveal::no);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyArty);
  }

  SCRIPT_CALLBACK(void, onArtilleryCaptured, Captured capture) { onArtilleryDestroyed(capture.captured); }

  SCRIPT_CALLBACK(void, onArtilleryDestroyed, Unit piece) {
    // A gun captured, retaken by the enemy and then destroyed comes here twice under one id. The
    // mark keeps the second time from counting, so both guns must go to reach 2.
    if (countedArty.has(piece.getId())) return;
    countedArty.mark(piece.getId());
    count(artyCounter, prepareArtilleryMissionProgress);
  }

  PREPARE_CALLBACK(prepareArtilleryMissionProgress, showArtilleryMissionProgress);

  SCRIPT_CALLBACK(Task, showArtilleryMissionProgress) {
    co_await showCounter(artyCounter);
    if (!isDue(artyCounter)) co_return;
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.destroyArty, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onArtilleryDestroyed);
    engine.removeTrigger(onArtilleryCaptured);
    // Counted from the round in which the last gun is taken out: if that is round 13, the fleet
    // comes at the start of the player's turn in round 16.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = engine.getCurrentRound() + fleetArrivalTime},
                                 prepareFleetCutscene);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_5_PRIMARY3_FLAVOR4, 5s});
  }

  // ---- The fleet

  SCRIPT_CALLBACK(Task, prepareFleetCutscene) {
    engine.removeTrigger(prepareFleetCutscene);
    co_await queueScene(startFleetCutscene);
  }

  SCRIPT_CALLBACK(Task, startFleetCutscene) {
    co_await utils.setMissionStatus(missionIds.stayAlive, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US2_5_PRIMARY4_FLAVOR1);
    co_await engine.moveCameraEx({21, 2}, 0.5, 6s, Block::yes);

    const UnitId carrier = spawnShip(Units::US_SHIP_AC, {22, 0});
    acId.store(carrier);
    co_await engine.moveUnitEx(carrier, {19, 5}, Block::no);
    co_await engine.wait(2s);  // it must be under way before it is anchored
    anchorCarrier(carrier);

    const UnitId battleship = spawnShip(Units::US_SHIP_BS, {21, 5});
    co_await engine.moveUnitEx(battleship, {20, 8}, Block::yes);
    co_await utils.antiRush();

    const UnitId firstCraft = spawnShip(Units::US_SHIP_LCT, lct1.berth);
    const UnitId secondCraft = spawnShip(Units::US_SHIP_LCT, lct2.berth);
    co_await utils.antiRush();
    // From here slotOf knows the two craft. Until now both slots held NO_UNIT, and no craft
    // counted as one of the fleet's.
    lct1.id = firstCraft;
    lct2.id = secondCraft;

    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY4_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY4_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY4_FLAVOR4, 5s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.escape, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.secureUnits, MissionStatus::IN_PROGRESS);
    // The carrier, the battleship and the craft come through spawnShip, which adds nothing to
    // playerUnits, so they do not raise the number to be saved.
    updateUnitTotal();
    engine.removeTrigger(transitionToFail);  // the harbor may fall now, and so may the carrier
    engine.addOnUnitOccupiedTrigger({PLAYER_ID}, onUnitOccupied);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  UnitId spawnShip(TemplateId ship, Tile tile) { return engine.spawnUnit(PLAYER_ID, ship, tile, PLAYER_SQUAD).getId(); }

  void anchorCarrier(UnitId carrier) {
    // On resuming, the stored id may belong to a carrier that has been sunk since the fleet came.
    // Then there are no components to disable.
    if (engine.getUnitById(carrier)) {
      engine.disableComponent(carrier, ComponentType::MOVEMENT);
      engine.disableComponent(carrier, ComponentType::ROTATION);
    }
    utils.removeLandUnitsFromBase(carrier);
  }

  // ---- The landing craft. A craft of neither slot, such as one bought, carries nobody to the fleet.

  SCRIPT_CALLBACK(void, onUnitOccupied, Transported ride) {
    // Somebody has boarded a craft. The other case is a craft that itself goes aboard another
    // holder; it counts as loaded too.
    if (ride.holder.getTemplateId() == Units::US_SHIP_LCT) {
      insideShip(ride.holder.getId());
    } else if (ride.unit.getTemplateId() == Units::US_SHIP_LCT) {
      insideShip(ride.unit.getId());
    }
  }

  void insideShip(UnitId craft) {
    if (LctSlot* slot = slotOf(craft)) slot->loaded = true;
  }

  // Returns a pointer into the map object, so a change through it reaches the saved slot. Null
  // stands for a craft that is in neither slot, which the callers pass over.
  LctSlot* slotOf(UnitId craft) {
    if (craft == lct1.id) return &lct1;
    if (craft == lct2.id) return &lct2;
    return nullptr;
  }

  SCRIPT_CALLBACK(Task, reachedAC, EnterTile entry) {
    LctSlot* slot = slotOf(entry.unitId);
    if (!slot || !slot->loaded) co_return;
    // Cleared before the first await: the tiles lie close together, and a craft entering a second
    // one meanwhile could otherwise count twice. The craft that follows also starts out empty this
    // way.
    slot->loaded = false;
    co_await newLct(slot, entry.tile);
  }

  /// The craft leaves with its cargo, every unit aboard saved, and an empty one takes its place.
  Task newLct(LctSlot* slot, Tile tile) {
    const int total = engine.getMissionProgress(missionIds.escape);
    // Has to be counted before the craft is removed with its cargo. A craft marked as loaded but
    // with nothing aboard still counts as 1.
    const int saved = std::max(1, unitsAboard(Unit{engine, slot->id}));
    engine.removeUnitEx(slot->id, Animate::yes);
    unitsEscaped += saved;
    // With 4 out so far, a craft with 3 aboard makes 7 and completes the goal; the second test
    // keeps later craft from completing it again.
    if (unitsEscaped >= unitsNeeded && !isAccomplished(missionIds.secureUnits)) {
      co_await utils.setMissionStatus(missionIds.secureUnits, MissionStatus::ACCOMPLISHED);
    }
    checkForEnd2();  // after the last unit, the steps below run beside the victory

    co_await showCountOutOf(Text::T_CAMP_US2_5_SECONDARY1_COUNTER, unitsEscaped, total);
    // Takes over the slot on the tile that was entered, not at the berth. Its id replaces the old
    // one, and from then on boarding it counts.
    slot->id = spawnShip(Units::US_SHIP_LCT, tile);
  }

  /// Also those in a holder aboard.
  static int unitsAboard(Unit holder) {
    int units = 0;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      // Each unit aboard adds itself and its own riders. A craft with one soldier and a truck that
      // holds two more gives 1 + (1 + 2) = 4.
      if (const auto cargo = holder.getLoadedUnitAt(slot)) units += 1 + unitsAboard(*cargo);
    }
    return units;
  }

  // checkForEnd leaves landing craft out by their type, so a bought one is struck off here. For a
  // slot's craft lost in round 20, a trigger for round 21 brings the replacement.
  SCRIPT_CALLBACK(Task, onLctDestroyed, Unit craft) {
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_5_PRIMARY4_FLAVOR5, 5s);
    if (playerUnits.contains(craft.getId())) strikeOff(craft.getId());    // one bought; those aboard are lost
    if (craft.getId() != lct1.id && craft.getId() != lct2.id) co_return;  // a slot's own craft is replaced
    // Each slot has its own respawn trigger, so the loss of both craft in one round brings two
    // replacements.
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = engine.getCurrentRound() + 1},
                                 craft.getId() == lct1.id ? respawnLct1 : respawnLct2);
  }

  SCRIPT_CALLBACK(void, respawnLct1) { respawnLct(lct1, respawnLct1); }

  SCRIPT_CALLBACK(void, respawnLct2) { respawnLct(lct2, respawnLct2); }

  void respawnLct(LctSlot& slot, TriggerName trigger) {
    slot.id = spawnShip(Units::US_SHIP_LCT, slot.berth);
    // The lost craft may have had troops aboard. With the flag left on, its empty successor would
    // count one unit as saved on the next escape tile.
    slot.loaded = false;
    engine.removeTrigger(trigger);
  }

  /// Whoever boards a craft stays aboard. The buttons are those of every other holder too.
  SCRIPT_CALLBACK(void, blockLctUnload) {
    disableUnloadButtons();
    // Stored, so that a game resumed with a craft selected last does not turn the button back on.
    bunkerUnload.store(false);
  }

  void disableUnloadButtons() {
    using enum InteractionButton;
    for (const InteractionButton button :
         {TRANSPORT_UNLOAD_1, TRANSPORT_UNLOAD_2, TRANSPORT_UNLOAD_3, TRANSPORT_UNLOAD_4, TRANSPORT_UNLOAD_5}) {
      engine.disableInteractionButton(button);
    }
  }

  // Turns on the first of the five buttons only. The choice is stored, and loadValues repeats it
  // on resuming.
  SCRIPT_CALLBACK(void, unblockBunkerUnload) {
    engine.enableInteractionButton(InteractionButton::TRANSPORT_UNLOAD_1);
    bunkerUnload.store(true);
  }

  // ---- Keeping count of the player's units

  SCRIPT_CALLBACK(void, onUnitBought, Unit unit) {
    playerUnits.add(unit.getId());
    updateUnitTotal();
    printPlayerUnits("%i added; total units in table:", unit.getId());
  }

  /// Also for a unit lost aboard a holder, or in a bunker or nest that the enemy clears.
  SCRIPT_CALLBACK(void, checkForEnd, Unit lostUnit) {
    // The fleet's craft are not in the list, and a bought one is struck off by onLctDestroyed. The
    // check for the end follows for them all the same.
    if (lostUnit.getTemplateId() != Units::US_SHIP_LCT) strikeOff(lostUnit.getId());
    checkForEnd2();
  }

  void strikeOff(UnitId lostUnit) {
    playerUnits.remove(lostUnit);
    updateUnitTotal();
    printPlayerUnits("%i removed; total units in table:", lostUnit);
  }

  // The escape mission's progress holds the total, not the number saved, which is in unitsEscaped.
  // With 9 units at the start, 2 bought and 1 lost it is 10, however many have got away.
  void updateUnitTotal() { engine.setMissionProgress(missionIds.escape, lengthOf(playerUnits.ids())); }

  void printPlayerUnits(std::string_view heading, UnitId changed) {
    engine.print(formatText(heading, {changed}));
    for (const UnitId unit : playerUnits.ids()) engine.print(formatText("%i", {unit}));
  }

  /// The map ends when nobody is left to fetch. Bunkers, nests, planes and submarines count as somebody.
  void checkForEnd2() {
    // What may be left over without keeping the map going: buildings, mines and ships that nobody
    // needs to fetch, among others. If the player has only the carrier and an empty craft left,
    // the map ends; a single soldier ashore keeps it going.
    const std::vector<TemplateId> notCounted{Units::JP_HEADQUARTER,   Units::JP_HARBOR,         Units::JP_AIRFIELD,
                                             Units::MINE_LAND,        Units::US_SHIP_LCT,       Units::US_SHIP_BS,
                                             Units::US_SHIP_AC,       Units::US_SHIP_DESTROYER, Units::ALMIGHTY_GOD,
                                             Units::NOTSOMIGHTY_POKEY};
    if (!engine.noUnitsLeftExt(PLAYER_ID, notCounted)) return;
    // Before the fleet's arrival, or with nobody brought out, having no units left is a defeat.
    // One unit saved is enough for the victory.
    if (isNew(missionIds.escape) || unitsEscaped == 0) {
      transitionToFail();
    } else if (ending.decide(Ending::victory)) {
      engine.runForPlayer(PLAYER_ID, startVictoryCutscene);
    }
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    utils.disablePlayerInteraction();
    // Replaces the 75 from the mission table: five units out give 100 + 25 * 5 = 225.
    engine.setMissionXp(missionIds.escape, 100 + 25 * unitsEscaped);
    engine.setMissionStatus(missionIds.escape, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
    co_await playVictory(Subtitle{Text::T_CAMP_US2_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US2_5_VICTORY_FLAVOR2, 6s},
                         Subtitle{Text::T_CAMP_US2_5_VICTORY_FLAVOR3, 5s});
  }

  // ---- Defeat

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HARBOR);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {cityDefenseIds,   forestAttackIds,  forestAmbushIds, beachAttackIds,
            villageAmbushIds, islandDefenseIds, bridgeAttackIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US2_5)

}  // namespace campaign
