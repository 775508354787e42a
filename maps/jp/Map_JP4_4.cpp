/*
 * Holds the player's battleship, carrier and supply ship without action points until eight US
 * coast guns are counted as lost. onGameStart registers the triggers and enemy orders; after that,
 * engine callbacks drive the play. Destroyed and captured guns feed one counter, and when it is
 * full the freeze ends and the canal mission starts. The battleship entering the canal line then
 * leads to victory. Beside this, each of two airfields sends plane waves, ruled by a saved switch,
 * until it is captured or destroyed. Saved marks keep a captured gun or airfield from counting a
 * second time.
 */
#include "library/mission_framework.h"
#include "library/text/JP4.h"

namespace campaign {
namespace {

// The ids do not follow the row order of missions: the canal mission has id 3 but stands second
// there. Refer to a mission by its name, not by its row.
constexpr struct {
  MissionId destroyAllCoastArtilleries{1}, captureDestroyBothAirfields{2}, crossTheCanalwithLeviathan{3};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyAllCoastArtilleries, Rank::primary, Text::T_CAMP_JP4_4_PRIMARY1, 125},
    {missionIds.crossTheCanalwithLeviathan, Rank::primary, Text::T_CAMP_JP4_4_PRIMARY2, 50},
    {missionIds.captureDestroyBothAirfields, Rank::secondary, Text::T_CAMP_JP4_4_SECONDARY1, 50},
};

// Orders, spawn rows and squad triggers find a squad by number alone, so a new squad needs a
// number that is not used here. The two planeAttackWave squads are filled during play from the
// spawn tables below.
constexpr struct {
  SquadId beachNorth{1}, crossing{2}, airfieldNorth{3}, roadblock{4}, cannon1{5}, cannon2{6}, cannon3{7}, cannon4{8};
  SquadId cannon1SquadNorth{9}, cannon2SquadNorth{10}, cannon3SquadNorth{11}, cannon4SquadNorth{12};
  SquadId bunkerNorth{13}, harbor{14}, watchtowerNorthLeft{15}, watchtowerNorthMiddle{16}, watchtowerNorthRight{17};
  SquadId beachSouth{18}, cannon5{19}, cannon6{20}, cannon7{21}, cannon8{22};
  SquadId cannon5SquadSouth{23}, cannon6SquadSouth{24}, cannon7SquadSouth{25}, cannon8SquadSouth{26};
  SquadId village{27}, watchtowerSouthLeft{28}, watchtowerSouthMiddle{29}, watchtowerSouthRight{30}, airfieldSouth{31};
  SquadId destroyerMiddle{32}, submarine{33}, lastDefenders{34};
  SquadId mobileAA1{75}, mobileAA2{76}, mobileAA3{77}, mobileAA4{78};
  SquadId startPlanesNorth{47}, startPlanesSouth{48}, planeAttackWaveNorth{40}, planeAttackWaveSouth{41};
  SquadId supplyCratesNorth{45}, supplyCratesSouth{46}, mines{50};
} enemySquadIds;

constexpr UnitId leviathanId{11};
constexpr UnitId ACId{12};
constexpr UnitId airfieldNorthId{10};
constexpr UnitId airfieldSouthId{9};
constexpr UnitId enemyHarborId{21};
// restrictEnemyUnits takes the movement component from these four units at the start and again on
// resume.
constexpr auto mobileAaIds = unitIds(81, 51, 79, 38);

constexpr Tile airfieldNorthPost{11, 28};
constexpr Tile airfieldSouthPost{30, 9};
constexpr Tile cannon1Post{9, 15};
constexpr Tile cannon5Post{15, 10};
// The intro uncovers and marks these two posts. Both are also order tiles in startOrders, so
// changing a constant moves the marker together with the orders.
constexpr Tile nearestCannons[]{cannon1Post, cannon5Post};
// One tile in each row from y 28 to y 19, shifting by at most one column between neighbours, so
// that the line has no gap. A changed tile must keep it closed, or the battleship could pass
// without finishing the mission.
constexpr Tile canalCrossedTiles[]{{30, 28}, {30, 27}, {31, 26}, {31, 25}, {31, 24},
                                   {32, 23}, {33, 22}, {33, 21}, {34, 20}, {34, 19}};

// Each gun shares its tile with a squad of its own, the gun with 6 and the squad with 3, so moving
// a gun means changing both rows. The start planes and the wave planes are not listed: they get
// strike orders through attackLeviathan.
constexpr OrderRow startOrders[]{
    {enemySquadIds.beachNorth, Tile{2, 17}, 3, AiOrder::DEFEND},
    {enemySquadIds.crossing, Tile{5, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.airfieldNorth, airfieldNorthPost, 3, AiOrder::DEFEND},
    {enemySquadIds.roadblock, Tile{17, 30}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon1, cannon1Post, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon2, Tile{11, 20}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon3, Tile{14, 24}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon4, Tile{18, 25}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon1SquadNorth, cannon1Post, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon2SquadNorth, Tile{11, 20}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon3SquadNorth, Tile{14, 24}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon4SquadNorth, Tile{18, 25}, 3, AiOrder::DEFEND},
    {enemySquadIds.bunkerNorth, Tile{22, 30}, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, Tile{26, 28}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerNorthLeft, Tile{9, 18}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerNorthMiddle, Tile{14, 30}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerNorthRight, Tile{25, 27}, 4, AiOrder::DEFEND},
    {enemySquadIds.beachSouth, Tile{15, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon5, cannon5Post, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon6, Tile{18, 13}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon7, Tile{24, 12}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon8, Tile{27, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.cannon5SquadSouth, cannon5Post, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon6SquadSouth, Tile{18, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon7SquadSouth, Tile{24, 12}, 3, AiOrder::DEFEND},
    {enemySquadIds.cannon8SquadSouth, Tile{27, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.village, Tile{19, 7}, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerSouthLeft, Tile{16, 4}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerSouthMiddle, Tile{23, 9}, 4, AiOrder::DEFEND},
    {enemySquadIds.watchtowerSouthRight, Tile{30, 10}, 4, AiOrder::DEFEND},
    {enemySquadIds.airfieldSouth, airfieldSouthPost, 3, AiOrder::DEFEND},
    {enemySquadIds.destroyerMiddle, Tile{17, 18}, 4, AiOrder::DEFEND},
    {enemySquadIds.submarine, Tile{21, 19}, 4, AiOrder::DEFEND},
    {enemySquadIds.lastDefenders, Tile{30, 22}, 4, AiOrder::DEFEND},
    {enemySquadIds.mobileAA1, Tile{10, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.mobileAA2, Tile{19, 26}, 3, AiOrder::DEFEND},
    {enemySquadIds.mobileAA3, Tile{15, 9}, 3, AiOrder::DEFEND},
    {enemySquadIds.mobileAA4, Tile{27, 15}, 3, AiOrder::DEFEND},
};

// Each row becomes one landing craft with its cargo at the given tile, so these six rows bring six
// craft. A further row needs no other change.
constexpr ShortSpawnRow landingForce[]{
    {Units::JP_TANK_LIGHT, {5, 4}},  {Units::JP_INFANTRY_MG, {4, 3}}, {Units::JP_INFANTRY_AT, {4, 2}},
    {Units::JP_TANK_MEDIUM, {3, 5}}, {Units::JP_SUPPLYTRUCK, {3, 4}}, {Units::JP_INFANTRY_SNIPER, {2, 3}},
};

// Equals the number of cannon squads, cannon1 to cannon8. Captured guns count towards it too,
// despite the name.
constexpr int artilleriesToDestroy = 8;
constexpr int airfieldsToCapture = 2;
constexpr Counter artilleryCounter{missionIds.destroyAllCoastArtilleries, artilleriesToDestroy,
                                   Text::T_CAMP_JP4_4_PRIMARY1_COUNTER};
// Its key says SECONDARY2, though there is one secondary mission only.
constexpr Counter airfieldCounter{missionIds.captureDestroyBothAirfields, airfieldsToCapture,
                                  Text::T_CAMP_JP4_4_SECONDARY2_COUNTER};

// Passed to armSpawner at the start and again when a wave has been lost. The wait therefore runs
// from the loss and not from the last spawn, and a wave that survives holds back the next one.
constexpr int planeWaveRespawnIntervalNorth = 5;
// A northern wave is sent by {9, 19}, {4, 22} and {5, 4} before its attack on the battleship; the
// southern table does the same for the other airfield.
constexpr Tile waypointsTablePlanesNorth[]{{9, 19}, {4, 22}, {5, 4}};
// Each wave table holds one plane, so losing that plane empties the squad and lets the next wave
// be armed. With two rows in a table, both planes would have to fall first.
constexpr SpawnRow planeWaveUnitsAirfieldNorth1[]{
    {AI_ID, Units::US_PLANE_LIGHT, {11, 29}, enemySquadIds.planeAttackWaveNorth}};
constexpr SpawnRow planeWaveUnitsAirfieldNorth2[]{
    {AI_ID, Units::US_PLANE_HEAVY, {10, 29}, enemySquadIds.planeAttackWaveNorth}};
constexpr SpawnRow planeWaveUnitsAirfieldNorth3[]{
    {AI_ID, Units::US_PLANE_BOMBER, {11, 29}, enemySquadIds.planeAttackWaveNorth}};
constexpr SpawnTable northernWaves[]{planeWaveUnitsAirfieldNorth1, planeWaveUnitsAirfieldNorth2,
                                     planeWaveUnitsAirfieldNorth3};

constexpr int planeWaveRespawnIntervalSouth = 5;
constexpr Tile waypointsTablePlanesSouth[]{{21, 6}, {15, 6}, {5, 5}};
constexpr SpawnRow planeWaveUnitsAirfieldSouth1[]{
    {AI_ID, Units::US_PLANE_LIGHT, {29, 9}, enemySquadIds.planeAttackWaveSouth}};
constexpr SpawnRow planeWaveUnitsAirfieldSouth2[]{
    {AI_ID, Units::US_PLANE_HEAVY, {28, 9}, enemySquadIds.planeAttackWaveSouth}};
constexpr SpawnRow planeWaveUnitsAirfieldSouth3[]{
    {AI_ID, Units::US_PLANE_BOMBER, {29, 9}, enemySquadIds.planeAttackWaveSouth}};
constexpr SpawnTable southernWaves[]{planeWaveUnitsAirfieldSouth1, planeWaveUnitsAirfieldSouth2,
                                     planeWaveUnitsAirfieldSouth3};

/// The fleet is held until a landing force has destroyed eight coast guns. Then the super-battleship runs for the
/// canal.
class Map_JP4_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;
  // A name without a callback of its own. The capture and destruction handlers are both registered
  // under it, so that one removeTrigger call ends both.
  TriggerLabel onAirfieldCapturedDestroyed{*this, "onAirfieldCapturedDestroyed"};

  // On from an airfield's first wave until it falls.
  SavedVariable<bool> spawnPlaneWaveNorth{*this, "spawnPlaneWaveNorth", false};
  SavedVariable<bool> spawnPlaneWaveSouth{*this, "spawnPlaneWaveSouth", false};
  // The supply ship is spawned in the intro, so unlike the carrier and the battleship it has no id
  // known beforehand. It is saved because the freeze needs it again after a resume.
  SavedKey<UnitId> supplyshipId{*this, "supplyshipId"};
  // A gun or an airfield that the player captured has counted, also if the enemy takes it back.
  SavedUnitMarks countedArtillery{*this, "countedArtillery"};
  SavedUnitMarks countedAirfield{*this, "countedAirfield"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 2500);
    // These limits are set again in loadValues, so a new one belongs in restrictEnemyUnits and not
    // here.
    restrictEnemyUnits();
    scheduleIntro();
  }

  void setTriggers() override {
    constexpr UnitFilter leviathan{PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN};
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_BS_LEVIATHAN}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger(leviathan, transitionToFail);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planeAttackWaveNorth, northernPlaneDestroyed);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planeAttackWaveSouth, southernPlaneDestroyed);
    engine.addOnAiCalculationTrigger(checkWaypointsPlanes);
    // This arming brings the first wave of each airfield; later ones are armed when a wave is
    // lost. The switches are still false here and are turned on by sendWave.
    armSpawner(spawnPlaneWaveUnitsNorth, planeWaveRespawnIntervalNorth);
    armSpawner(spawnPlaneWaveUnitsSouth, planeWaveRespawnIntervalSouth);
    engine.addOnTurnStartTrigger({PLAYER_ID}, reduceActionPoints);
    engine.addOnUnitUnloadedTrigger({PLAYER_ID}, playAirfieldCutscene);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldCaptured, onAirfieldCapturedDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldDestroyed, onAirfieldCapturedDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_ARTILLERY}, onArtilleryDestroyed);
    // Registered under the name of the destruction handler, so that removing onArtilleryDestroyed
    // at the eighth gun ends the counting of captures as well.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_ARTILLERY}, onArtilleryCaptured, onArtilleryDestroyed);
    // Armed from the first turn, although the canal mission starts later. Until then it is the
    // freeze that keeps the battleship away from the line.
    addTileLine(canalCrossedTiles, leviathan, Stop::yes, onCanalCrossed);
  }

  /// A gun lost aboard a holder is one gun less as well.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID, Units::US_ARTILLERY}, onArtilleryDestroyed}}; }

  OVERRIDE_CALLBACK(void, loadValues) {
    // Must come first: the mission check decides on a freeze that reads the saved id of the supply
    // ship.
    loadSavedVariables();
    restrictEnemyUnits();
    // The turn-start trigger does not cover a game resumed in the middle of a turn, so the freeze
    // is applied here. Once the guns are done it must be skipped, or resuming would take away the
    // points that the fleet was given back.
    if (!isAccomplished(missionIds.destroyAllCoastArtilleries)) reduceActionPoints();
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    attackLeviathan(enemySquadIds.startPlanesNorth);
    attackLeviathan(enemySquadIds.startPlanesSouth);
  }

  // Shared by the start planes and both waves. It aims at a fixed unit id, which holds because the
  // battleship is never replaced in this map.
  void attackLeviathan(SquadId squad) { orders.strike(squad, leviathanId, 2); }

  void restrictEnemyUnits() {
    setCapturable(enemyHarborId, false);
    for (const UnitId gun : mobileAaIds) engine.disableComponent(gun, ComponentType::MOVEMENT);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_INTRO_FLAVOR1, 4s);
    const UnitId supplyShip = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_SUPPLY, {4, 1}, NO_SQUAD).getId();
    co_await engine.moveCameraEx({9, 7}, 0.7, 2s, Block::yes);
    co_await engine.moveUnitEx(supplyShip, {9, 7}, Block::yes);
    co_await engine.wait(2s);
    engine.detectMines(supplyShip);
    supplyshipId.store(supplyShip);
    co_await engine.wait(2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_INTRO_FLAVOR2, 6s);

    engine.displaySubtitle(Text::T_CAMP_JP4_4_INTRO_FLAVOR3);
    co_await engine.moveCameraEx({12, 12}, 0.5, 2s, Block::yes);
    // The view and the markers are for the subtitle only. Both are withdrawn after the wait, so
    // the player keeps no sight of the guns.
    for (const Tile tile : nearestCannons) engine.revealFogOfWar(tile, 1, Reveal::yes);
    for (const Tile tile : nearestCannons) engine.showMarkerAt(tile);
    co_await engine.wait(4s);
    engine.dismissSubtitle();
    utils.hideAllMarkers();
    for (const Tile tile : nearestCannons) engine.revealFogOfWar(tile, 1, Reveal::no);
    co_await engine.wait(1s);

    co_await engine.moveCameraEx({5, 3}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_INTRO_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_INTRO_FLAVOR5, 5s);
    engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, {3, 3}, PLAYER_SQUAD);
    engine.spawnUnit(PLAYER_ID, Units::JP_PLANE_LIGHT, {3, 3}, PLAYER_SQUAD);
    for (const ShortSpawnRow cargo : landingForce) {
      engine.spawnUnitWithTransporter(PLAYER_ID, Units::JP_SHIP_LCT, cargo.templateId, cargo.tile, NO_SQUAD);
    }
    co_await utils.endCutscene();
    freeze(supplyshipId.read());  // the first turn began before it came
    utils.disablePlayerInteraction();
    startTheMission({missionIds.destroyAllCoastArtilleries});
  }

  // ---- The coast artillery holds the fleet

  SCRIPT_CALLBACK(void, reduceActionPoints) {
    // Repeated at the start of each player turn until showArtilleryMissionProgress removes the
    // trigger. Whatever is blocked here must be released in crossCanalCutscene, as the carrier
    // button is.
    freeze(ACId);
    freeze(leviathanId);
    freeze(supplyshipId.read());
    engine.disableInteractionButton(InteractionButton::CARRIER_SEA);
  }

  SCRIPT_CALLBACK(void, onArtilleryDestroyed, Unit gun) {
    // A gun that was captured, retaken and then destroyed is already marked and is skipped. A gun
    // destroyed without a capture needs no mark, since it is gone.
    if (!countedArtillery.has(gun.getId())) count(artilleryCounter, prepareArtilleryMissionProgress);
  }

  /// A captured gun is one gun less, once.
  SCRIPT_CALLBACK(void, onArtilleryCaptured, Captured capture) {
    if (countedArtillery.markFirstTime(capture.captured.getId())) {
      count(artilleryCounter, prepareArtilleryMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareArtilleryMissionProgress, showArtilleryMissionProgress);

  SCRIPT_CALLBACK(Task, showArtilleryMissionProgress) {
    co_await showCounter(artilleryCounter);
    // With seven guns counted the popup is all that happens; with the eighth the code goes on to
    // free the fleet.
    if (!isDue(artilleryCounter)) co_return;
    engine.removeTrigger(onArtilleryDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyAllCoastArtilleries, MissionStatus::ACCOMPLISHED);
    // Has to go before the points are given back in crossCanalCutscene, or the next turn start
    // would freeze the ships again.
    engine.removeTrigger(reduceActionPoints);
    co_await crossCanalCutscene();
  }

  Task crossCanalCutscene() {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({7, 4}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_PRIMARY1_FLAVOR1, 4s);
    co_await utils.endCutscene();
    // Undoes reduceActionPoints for the same three ships, with 5, 5 and 8 points, so that they can
    // move in the current turn.
    resetActionPoints(ACId, 5);
    resetActionPoints(leviathanId, 5);
    resetActionPoints(supplyshipId.read(), 8);
    engine.enableInteractionButton(InteractionButton::CARRIER_SEA);
    engine.setReinforcementPoints(ACId, {1, 4}, {3, 4});
    co_await utils.setMissionStatus(missionIds.crossTheCanalwithLeviathan, MissionStatus::IN_PROGRESS);
  }

  // ---- The airfields

  SCRIPT_CALLBACK(Task, playAirfieldCutscene) {
    // Removed before the first wait, so that further units unloaded from the landing craft do not
    // start the scene again.
    engine.removeTrigger(playAirfieldCutscene);
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_JP4_4_SECONDARY1_FLAVOR1);
    co_await pointOut(airfieldNorthPost);
    co_await pointOut(airfieldSouthPost);
    utils.hideAllMarkers();
    co_await engine.wait(1s);
    // pointOut leaves its area uncovered, so that both airfields stay in view together; covering
    // them again is left to this caller.
    engine.revealFogOfWar(airfieldNorthPost, 1, Reveal::no);
    engine.revealFogOfWar(airfieldSouthPost, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_SECONDARY1_FLAVOR2, 7s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.captureDestroyBothAirfields);
  }

  Task pointOut(Tile airfield) {
    co_await utils.revealArea(airfield, 3s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(airfield);
    co_await engine.wait(2s);
  }

  SCRIPT_CALLBACK(Task, onAirfieldCaptured, Captured capture) {
    // The mark is set at the first capture. If the enemy retakes the airfield and the player
    // captures it again, markFirstTime is false and nothing is counted.
    if (countedAirfield.markFirstTime(capture.captured.getId())) co_await countAirfield(capture.captured);
  }

  /// A capture and a destruction count alike, once an airfield.
  SCRIPT_CALLBACK(Task, onAirfieldDestroyed, Unit airfield) {
    if (countedAirfield.has(airfield.getId())) co_return;
    co_await countAirfield(airfield);
  }

  Task countAirfield(Unit airfield) {
    if (isAccomplished(missionIds.captureDestroyBothAirfields)) co_return;
    utils.incrementMissionProgress(missionIds.captureDestroyBothAirfields);
    // Waves end with the airfield that sends them, also when the other one still stands. This
    // comes before the first wait, so no wave can start during the popup.
    if (airfield.getId() == airfieldNorthId) stopWaves(spawnPlaneWaveUnitsNorth, spawnPlaneWaveNorth);
    if (airfield.getId() == airfieldSouthId) stopWaves(spawnPlaneWaveUnitsSouth, spawnPlaneWaveSouth);
    // The first airfield brings the progress to 1 and shows the counter; the second brings it to
    // 2, ends both handlers and completes the mission.
    if (isDue(airfieldCounter)) {
      engine.removeTrigger(onAirfieldCapturedDestroyed);
      co_await utils.setMissionStatus(missionIds.captureDestroyBothAirfields, MissionStatus::ACCOMPLISHED);
    } else {
      co_await showCounter(airfieldCounter);
    }
  }

  // ---- The plane waves

  SCRIPT_CALLBACK(void, spawnPlaneWaveUnitsNorth) {
    sendWave(spawnPlaneWaveUnitsNorth, spawnPlaneWaveNorth, northernWaves);
  }

  SCRIPT_CALLBACK(void, spawnPlaneWaveUnitsSouth) {
    sendWave(spawnPlaneWaveUnitsSouth, spawnPlaneWaveSouth, southernWaves);
  }

  // The spawner is removed as it fires, so one arming gives one wave. The switch is passed by
  // reference because the saved variable itself must change: it allows the next arming once this
  // wave is lost.
  void sendWave(TriggerName spawner, SavedVariable<bool>& waveSwitch, std::span<const SpawnTable> waves) {
    engine.removeTrigger(spawner);
    waveSwitch = true;
    spawnAll(pickAtRandom(waves));
  }

  void stopWaves(TriggerName spawner, SavedVariable<bool>& waveSwitch) {
    // Both steps are needed. Removing the trigger cancels a wave that is already armed, while
    // clearing the switch stops the loss of a plane still in the air from arming another.
    engine.removeTrigger(spawner);
    waveSwitch = false;
  }

  SCRIPT_CALLBACK(void, northernPlaneDestroyed) {
    if (spawnPlaneWaveNorth) armSpawner(spawnPlaneWaveUnitsNorth, planeWaveRespawnIntervalNorth);
  }

  SCRIPT_CALLBACK(void, southernPlaneDestroyed) {
    if (spawnPlaneWaveSouth) armSpawner(spawnPlaneWaveUnitsSouth, planeWaveRespawnIntervalSouth);
  }

  SCRIPT_CALLBACK(void, checkWaypointsPlanes, AiCalculation calculation) {
    // Calculations for other squads pass through untouched. The start planes are among them, so
    // they fly without waypoints.
    if (calculation.squadId == enemySquadIds.planeAttackWaveNorth) steerWave(calculation, waypointsTablePlanesNorth);
    if (calculation.squadId == enemySquadIds.planeAttackWaveSouth) steerWave(calculation, waypointsTablePlanesSouth);
  }

  /// Every calculation appends one more attack behind the waypoints.
  void steerWave(const AiCalculation& calculation, TileList waypoints) {
    utils.checkWaypoints(calculation, waypoints);
    attackLeviathan(calculation.squadId);
  }

  // ---- Victory

  SCRIPT_CALLBACK(Task, onCanalCrossed) {
    engine.removeTrigger(onCanalCrossed);
    co_await utils.setMissionStatus(missionIds.crossTheCanalwithLeviathan, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  Task checkForVictory() {
    // Called from the crossing alone, so it relies on the guns being finished first, which the
    // freeze brings about. The airfields are secondary and are not asked for.
    if (allAccomplished({missionIds.destroyAllCoastArtilleries, missionIds.crossTheCanalwithLeviathan})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await moveCameraToUnit(leviathanId, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_VICTORY_FLAVOR1, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_4_VICTORY_FLAVOR2, 2s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // ---- Defeat

  /// Warns once in the map. A naval mine does not use the warning up.
  SCRIPT_CALLBACK(Task, showAttackedWarning, HasAttacked attack) {
    // Returning before removeTrigger is what keeps the warning for a later attack.
    if (attack.attacker.getTemplateId() == Units::MINE_NAVAL) co_return;
    // The defender is optional and has to be tested before its template is read.
    if (!attack.defender || attack.defender->getTemplateId() != Units::JP_SHIP_BS_LEVIATHAN) co_return;
    engine.removeTrigger(showAttackedWarning);
    co_await utils.attackedWarning(attack, protectBuildingOrUnit, Units::JP_SHIP_BS_LEVIATHAN);
  }
};

}  // namespace

EXPORT_MAP(Map_JP4_4)

}  // namespace campaign
