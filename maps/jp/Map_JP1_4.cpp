/*
 * Runs a defence map in which three buildings are attacked on fixed round schedules held in
 * constant wave tables. On each AI turn `spawnAttackers` passes every assault with its saved
 * `WaveState` to `spawnWaveIfDue`, which spawns at most one part and moves the state on. Spawning
 * and killing attackers raise and lower the progress of `protectMainDepot`, which serves as the
 * live attacker count. Triggers react to losses and hand the scenes over to the player's side.
 * Victory is tested only once the last airfield wave has been announced, while losing the main
 * depot ends the map in defeat.
 */
#include <algorithm>
#include <tuple>
#include <utility>

#include "library/mission_framework.h"
#include "library/text/JP1.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId protectMainDepot{1}, protectAirfield{3}, protectSecDepot{4}, dontLoseBunker{5};
} missionIds;

// Only the main depot's loss is wired to `transitionToFail`. The three secondary missions can fail
// while the map goes on.
constexpr MissionRow missions[]{
    {missionIds.protectMainDepot, Rank::primary, Text::T_CAMP_JP1_4_PRIMARY1, 125},
    {missionIds.protectAirfield, Rank::secondary, Text::T_CAMP_JP1_4_SECONDARY1, 75},
    {missionIds.protectSecDepot, Rank::secondary, Text::T_CAMP_JP1_4_SECONDARY2, 75},
    {missionIds.dontLoseBunker, Rank::secondary, Text::T_CAMP_JP1_4_SECONDARY3, 50},
};

// Each wave part has a squad number of its own, 1 to 19 without repeats, because strike orders are
// given per squad. Reusing a number would put units of different waves under one order.
constexpr struct {
  SquadId targetMainDepot1{1}, targetMainDepot2a{2}, targetMainDepot2b{3}, targetMainDepot3{4}, targetMainDepot4{5};
  SquadId targetMainDepot5a{6}, targetMainDepot5b{7};
  SquadId targetSecDepot1{8}, targetSecDepot2{9}, targetSecDepot3{10}, targetSecDepot4{11}, targetSecDepot5{12};
  SquadId targetAirfield1a{13}, targetAirfield1b{14}, targetAirfield2{15}, targetAirfield3{16};
  SquadId targetAirfield4a{17}, targetAirfield4b{18}, targetAirfield5{19};
} enemySquadIds;

// These ids select the destroy triggers and the strike targets. The second depot has id 0, so zero
// is a real unit here and cannot stand for "no unit".
constexpr struct { UnitId mainDepot{1}, secDepot{0}, airfield{2}; } targets;
constexpr auto playerBunkers = unitIds(4, 5, 6, 7);
constexpr int bunkersToKeep = 2;

// The building tiles serve the camera and the markers only. Attackers find their target by unit
// id, so a building that moves on the map needs its tile changed here as well.
constexpr Tile mainDepotTile{2, 11};
constexpr Tile secDepotTile{9, 4};
constexpr Tile airfieldTile{4, 18};

// The three sets share no tile, so assaults that are due together do not compete for space: round
// 18 brings wave 5b of the main depot and wave 5 of the second depot. Each set has four tiles,
// which is also the size of the largest wave part.
constexpr Tile waveSpawnTilesTop[]{{16, 22}, {17, 22}, {18, 22}, {17, 21}};
constexpr Tile waveSpawnTilesBot[]{{17, 11}, {18, 11}, {17, 12}, {18, 12}};
constexpr Tile waveSpawnTilesBot2[]{{17, 10}, {18, 10}, {17, 9}, {18, 9}};

/// An attacker, and the building that its squad is sent at.
struct WaveRow {
  SpawnRow spawn;
  UnitId target;
};
using WaveTable = std::span<const WaveRow>;

// Each building is attacked from the spawn tiles nearest to it, by waves that grow heavier.
constexpr WaveRow wave1MainDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot1}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot1}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot1}, targets.mainDepot},
};
// Parts a and b of a wave are spawned one round apart, so both may start again from the first
// spawn tile.
constexpr WaveRow wave2aMainDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot2a}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot2a}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot2a}, targets.mainDepot},
};
constexpr WaveRow wave2bMainDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot2b}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot2b}, targets.mainDepot},
};
constexpr WaveRow wave3MainDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot3}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_FLAME, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot3}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot3}, targets.mainDepot},
};
constexpr WaveRow wave4MainDepot[]{
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot4}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot4}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot4}, targets.mainDepot},
};
constexpr WaveRow wave5aMainDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot5a}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_FLAME, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot5a}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot5a}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesBot[3], enemySquadIds.targetMainDepot5a}, targets.mainDepot},
};
constexpr WaveRow wave5bMainDepot[]{
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot[0], enemySquadIds.targetMainDepot5b}, targets.mainDepot},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesBot[1], enemySquadIds.targetMainDepot5b}, targets.mainDepot},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesBot[2], enemySquadIds.targetMainDepot5b}, targets.mainDepot},
};

constexpr WaveRow wave1SecDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot2[0], enemySquadIds.targetSecDepot1}, targets.secDepot},
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot2[1], enemySquadIds.targetSecDepot1}, targets.secDepot},
};
constexpr WaveRow wave2SecDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot2[0], enemySquadIds.targetSecDepot2}, targets.secDepot},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesBot2[1], enemySquadIds.targetSecDepot2}, targets.secDepot},
};
constexpr WaveRow wave3SecDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot2[0], enemySquadIds.targetSecDepot3}, targets.secDepot},
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot2[1], enemySquadIds.targetSecDepot3}, targets.secDepot},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesBot2[2], enemySquadIds.targetSecDepot3}, targets.secDepot},
};
constexpr WaveRow wave4SecDepot[]{
    {{AI_ID, Units::US_INFANTRY_FLAME, waveSpawnTilesBot2[0], enemySquadIds.targetSecDepot4}, targets.secDepot},
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesBot2[1], enemySquadIds.targetSecDepot4}, targets.secDepot},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesBot2[2], enemySquadIds.targetSecDepot4}, targets.secDepot},
};
constexpr WaveRow wave5SecDepot[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesBot2[0], enemySquadIds.targetSecDepot5}, targets.secDepot},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesBot2[1], enemySquadIds.targetSecDepot5}, targets.secDepot},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesBot2[2], enemySquadIds.targetSecDepot5}, targets.secDepot},
};

// This part comes in round 3, and the lone tank of part b follows in round 4.
constexpr WaveRow wave1aAirfield[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesTop[0], enemySquadIds.targetAirfield1a}, targets.airfield},
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesTop[1], enemySquadIds.targetAirfield1a}, targets.airfield},
};
constexpr WaveRow wave1bAirfield[]{
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesTop[0], enemySquadIds.targetAirfield1b}, targets.airfield},
};
constexpr WaveRow wave2Airfield[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesTop[0], enemySquadIds.targetAirfield2}, targets.airfield},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesTop[1], enemySquadIds.targetAirfield2}, targets.airfield},
};
constexpr WaveRow wave3Airfield[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesTop[0], enemySquadIds.targetAirfield3}, targets.airfield},
    {{AI_ID, Units::US_INFANTRY_FLAME, waveSpawnTilesTop[1], enemySquadIds.targetAirfield3}, targets.airfield},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesTop[2], enemySquadIds.targetAirfield3}, targets.airfield},
};
constexpr WaveRow wave4aAirfield[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesTop[0], enemySquadIds.targetAirfield4a}, targets.airfield},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesTop[1], enemySquadIds.targetAirfield4a}, targets.airfield},
};
constexpr WaveRow wave4bAirfield[]{
    {{AI_ID, Units::US_INFANTRY_AT, waveSpawnTilesTop[0], enemySquadIds.targetAirfield4b}, targets.airfield},
    {{AI_ID, Units::US_INFANTRY_MORTAR, waveSpawnTilesTop[1], enemySquadIds.targetAirfield4b}, targets.airfield},
};
constexpr WaveRow wave5Airfield[]{
    {{AI_ID, Units::US_INFANTRY_MG, waveSpawnTilesTop[0], enemySquadIds.targetAirfield5}, targets.airfield},
    {{AI_ID, Units::US_INFANTRY_FLAME, waveSpawnTilesTop[1], enemySquadIds.targetAirfield5}, targets.airfield},
    {{AI_ID, Units::US_TANK_LIGHT, waveSpawnTilesTop[2], enemySquadIds.targetAirfield5}, targets.airfield},
    {{AI_ID, Units::US_TANK_MEDIUM, waveSpawnTilesTop[3], enemySquadIds.targetAirfield5}, targets.airfield},
};

// The spans only view the tables and own nothing, so a table must have static storage, as the
// namespace-scope arrays above do.
struct Wave {
  WaveTable partA;
  WaveTable partB{};  ///< Empty unless the wave is split.
};

// This number sizes the wave array, limits the wave lookup and is the total shown for the defence
// missions. An assault that listed fewer waves would still compile, and its missing waves would
// pass as empty ones.
constexpr int wavesPerTarget = 5;
// Part B follows part A after this many rounds. If a maximum were also 1, `spawnWaveInTwoParts`
// would take each call for a part A, repeat it and never reach part B or the next wave.
constexpr int partBWaveInteval = 1;
// A split wave tells its parts apart by the interval, so these two must be above `partBWaveInteval`.
constexpr int mainDepotWaveRespawnIntervalMax = 4;
constexpr int airfieldWaveRespawnIntervalMax = 4;

/// The waves against one building.
struct Assault {
  // A wave's number counts from 1, so wave n is found at index n - 1.
  Wave waves[wavesPerTarget];
  int maxRespawnInterval = 0;  ///< Needed for split waves only.
};

// In rounds 0, 4 and 5, 9, 13, 17 and 18.
constexpr Assault mainDepotAssault{{{wave1MainDepot},
                                    {wave2aMainDepot, wave2bMainDepot},
                                    {wave3MainDepot},
                                    {wave4MainDepot},
                                    {wave5aMainDepot, wave5bMainDepot}},
                                   mainDepotWaveRespawnIntervalMax};
// In rounds 2, 6, 10, 14, 18.
constexpr Assault secDepotAssault{
    {{wave1SecDepot}, {wave2SecDepot}, {wave3SecDepot}, {wave4SecDepot}, {wave5SecDepot}}};
// In rounds 3 and 4, 8, 12, 16 and 17, 21. The last of them opens the way to victory, so it comes after all others.
constexpr Assault airfieldAssault{{{wave1aAirfield, wave1bAirfield},
                                   {wave2Airfield},
                                   {wave3Airfield},
                                   {wave4aAirfield, wave4bAirfield},
                                   {wave5Airfield}},
                                  airfieldWaveRespawnIntervalMax};

/// How far an assault has come.
struct WaveState {
  // Turns false after the last wave. For the second depot it also turns false when the building is
  // destroyed.
  SavedVariable<bool> spawnWave;
  SavedVariable<int> waveIndicator;  ///< The next wave, counted from 1.
  // Rounds to wait after the last spawn. In an assault with split waves it also tells which part
  // is next: the maximum means part A or an unsplit wave, any other value means part B.
  SavedVariable<int> respawnInterval;
  // Set for each part, not just for each wave, so part B is timed from part A.
  SavedVariable<int> lastSpawnedInRound;

  // The indicator moves on only after the last part of a wave. After round 4 the main depot has
  // had wave 1 and part A of wave 2, the indicator is 2 and the result is 1; after part B in round
  // 5 the result is 2.
  [[nodiscard]] int wavesReceivedInFull() const { return waveIndicator - 1; }
};

/// The scene that follows one wave of an assault.
struct Announcement {
  int wave;
  PlainCallback prepare;
};

/// Hold the main depot against timed waves, and a second depot, an airfield and four bunkers if possible.
///
/// The progress of `protectMainDepot` is the number of attackers alive. A lost building's mission shows the waves
/// that had come against it.
class Map_JP1_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // The starting round is set back by one interval to time the first wave: -4 + 4 makes it due in
  // round 0.
  WaveState mainDepot{{*this, "spawnMainDepotWave", true},
                      {*this, "mainDepotWaveIndicator", 1},
                      {*this, "mainDepotWaveRespawnInterval", mainDepotWaveRespawnIntervalMax},
                      {*this, "lastMainDepotWaveSpawnedInRound", -4}};
  // -2 + 4 makes the first wave due in round 2. No wave of this assault is split, so its interval
  // stays 4.
  WaveState secDepot{{*this, "spawnSecDepotWave", true},
                     {*this, "secDepotWaveIndicator", 1},
                     {*this, "secDepotWaveRespawnInterval", 4},
                     {*this, "lastSecDepotWaveSpawnedInRound", -2}};
  // -1 + 4 makes the first part due in round 3.
  WaveState airfield{{*this, "spawnAirfieldWave", true},
                     {*this, "airfieldWaveIndicator", 1},
                     {*this, "airfieldWaveRespawnInterval", airfieldWaveRespawnIntervalMax},
                     {*this, "lastAirfieldWaveSpawnedInRound", -1}};
  // Set by the scene of the last airfield wave. Until then kills lower the count silently and do
  // not lead to a victory check.
  SavedVariable<bool> showRemainingAttackers{*this, "showRemainingAttackers", false};
  // Kept as a tile, so the bunker scene can still show the place if the bunker itself is gone by
  // then.
  SavedTile bunkerPos{*this, "bunkerX", "bunkerY"};
  /// A bunker that the enemy has cleared is lost. Manned again, it is ours, but it is not lost a second time.
  SavedUnitMarks clearedBunkers{*this, "clearedBunker"};

  // ---- Start

  void onGameStart() override { startGame(missions, 1000); }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HEADQUARTER}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_AIRFIELD}, showAttackedWarning2);
    // Both depots are of the same unit type, so the unit id is needed to tell a failed secondary
    // mission from the end of the map.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_HEADQUARTER, targets.secDepot}, onSecDepotDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_HEADQUARTER, targets.mainDepot}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_AIRFIELD}, onAirfieldDestroyed);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 1}, startSecDepotCutscene);
    // Registered for any owner, so the bunker mission can start from a fight on either side's
    // turn.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::BUNKER}, onBunkerHasAttacked);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::BUNKER}, onBunkerDestroyed);
    engine.addOnBunkerClearedTrigger({PLAYER_ID, Units::BUNKER}, onBunkerCleared, onBunkerDestroyed);
    engine.addOnTurnStartTrigger({.player = PLAYER_ID, .round = 3}, bunkerAlternativeStart);
    engine.addOnTurnStartTrigger({AI_ID}, spawnAttackers);
    engine.addOnAiCalculationTrigger(checkOrders);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
  }

  // An attacker that dies in a bunker it took, cleared or destroyed with it, is one attacker fewer.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID}, onEnemyDestroyed}}; }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    // The camera move does not block, so the subtitle runs while the view is still travelling.
    co_await engine.moveCameraEx({8, 20}, 0.7, 4s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_INTRO_FLAVOR1, 6s);
    co_await engine.moveCameraEx({4, 8}, 0.7, 9s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_INTRO_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_INTRO_FLAVOR3, 5s);
    co_await pointOut(mainDepotTile, 3s, Text::T_CAMP_JP1_4_INTRO_FLAVOR4);
    co_await pointOut(airfieldTile, 3s, Text::T_CAMP_JP1_4_INTRO_FLAVOR5);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    // Input stays off from here until `startTheMission` has set the missions up and turns it on
    // again.
    utils.disablePlayerInteraction();
    co_await startTheMission();
  }

  // The text goes up before the camera moves and comes down last. After the move the marker stays
  // for 2 more seconds, and the text for 1 second beyond that.
  Task pointOut(Tile building, Seconds camMoveDuration, TextKey text) {
    engine.displaySubtitle(text);
    co_await utils.highlightUnit(building, camMoveDuration, Block::yes);
    co_await engine.wait(2s);
    engine.hideMarkerAt(building);
    co_await engine.wait(1s);
    co_await utils.hideDialogue();
  }

  // The second depot is left out because its mission starts with its own scene in round 1. The
  // bunker count is set to 4 of 4 already here, so that bunkers lost before their mission is
  // introduced are counted too.
  Task startTheMission() {
    co_await startDefense(missionIds.protectMainDepot);
    co_await startDefense(missionIds.protectAirfield);
    utils.setMissionProgress(missionIds.dontLoseBunker, lengthOf(playerBunkers), lengthOf(playerBunkers));
    utils.enablePlayerInteraction();
  }

  // Progress starts at 0 of 5. For the main depot this 0 is also the start of the attacker count,
  // so it has to be set before the first wave spawns.
  Task startDefense(MissionId mission) {
    co_await utils.setMissionStatusAndProgress(mission, MissionStatus::IN_PROGRESS, 0, wavesPerTarget);
  }

  // ---- The waves

  SCRIPT_CALLBACK(void, spawnAttackers) {
    // The third main depot wave comes in round 9 and the fifth airfield wave in round 21, and each
    // brings a scene. The second depot has none.
    spawnWaveIfDue(mainDepotAssault, mainDepot, Announcement{3, prepareHalfwayDoneCutscene});
    spawnWaveIfDue(secDepotAssault, secDepot, std::nullopt);
    spawnWaveIfDue(airfieldAssault, airfield, Announcement{5, prepareAlmostDoneCutscene});
  }

  // Spawns at most one part per call. Everything that decides the next spawn is written back to
  // the saved state.
  void spawnWaveIfDue(const Assault& assault, WaveState& state, std::optional<Announcement> announcement) {
    if (!state.spawnWave) return;
    const int round = engine.getCurrentRound();
    // Waits until the interval has passed. With the last spawn in round 5 and an interval of 4,
    // rounds 6 to 8 return here and round 9 spawns. A late spawn would shift all later ones of the
    // assault, as they are timed from the actual round.
    if (state.lastSpawnedInRound + state.respawnInterval > round) return;

    // Values from 1 to 4 are taken as they are and anything else becomes 5, so the index below
    // stays within 0 to 4 whatever the saved indicator holds.
    const int due =
        state.waveIndicator >= 1 && state.waveIndicator < wavesPerTarget ? state.waveIndicator : wavesPerTarget;
    const Wave& wave = assault.waves[due - 1];
    int next = due;
    if (wave.partB.empty()) {
      next = spawnWaveInOnePart(wave.partA, due);
    } else {
      // `std::tie` assigns through references, so the new interval goes straight into the saved
      // state, while the wave number waits in `next` until the end.
      std::tie(state.respawnInterval, next) =
          spawnWaveInTwoParts(state.respawnInterval, assault.maxRespawnInterval, wave, due);
    }
    // Wave 5 gives 6 once it is complete. After part A of a split wave 5 `next` is still 5, so
    // part B can follow. The flag is cleared before the announcement is launched, because the last
    // scene reads it for all three assaults.
    if (next > wavesPerTarget) state.spawnWave = false;
    // This tests the wave and not its part, so a split wave would run its scene twice. The two
    // waves announced here, 3 of the main depot and 5 of the airfield, are unsplit.
    if (announcement && announcement->wave == due) engine.runForPlayer(PLAYER_ID, announcement->prepare);
    state.lastSpawnedInRound = round;
    state.waveIndicator = next;
  }

  /// Gives the number of the next wave.
  int spawnWaveInOnePart(WaveTable waveTable, int waveIndicator) {
    for (const WaveRow& row : waveTable) spawnWaveUnit(row);
    return waveIndicator + 1;
  }

  /// Spawns the part that is due. Gives the rounds until the next spawn, and the number of its wave.
  std::pair<int, int> spawnWaveInTwoParts(int respawnInterval, int maxRespawnInterval, Wave wave, int waveIndicator) {
    // An interval below the maximum was left by part A, so part B is due. For wave 2 of the main
    // depot, round 4 finds 4, spawns part A and returns {1, 2}; round 5 finds 1, spawns part B and
    // returns {4, 3}.
    if (respawnInterval != maxRespawnInterval) {
      return {maxRespawnInterval, spawnWaveInOnePart(wave.partB, waveIndicator)};
    }
    for (const WaveRow& row : wave.partA) spawnWaveUnit(row);
    // The wave number is unchanged, so the next call looks up the same wave again for its part B.
    return {partBWaveInteval, waveIndicator};
  }

  /// The squad gets the same order once for each of its units.
  void spawnWaveUnit(const WaveRow& spawnData) {
    utils.spawnUnitFromTable(spawnData.spawn);
    orders.strike(spawnData.spawn.squad, spawnData.target, 2);
    // Every attacker is counted on the main depot's mission, whichever building it is sent at. If
    // all tables are spawned, that makes 21 + 13 + 16 = 50 units.
    utils.incrementMissionProgress(missionIds.protectMainDepot);
  }

  /// A squad whose target is gone turns on the main depot.
  SCRIPT_CALLBACK(void, checkOrders, AiCalculation calculation) {
    // Only a squad without any main order is redirected, so squads still on their way to a
    // standing target are left alone.
    if (calculation.allMainOrderData.empty()) orders.strike(calculation.squadId, targets.mainDepot, 2, noFlags);
  }

  PREPARE_CALLBACK(prepareHalfwayDoneCutscene, startHalfwayDoneCutscene);

  SCRIPT_CALLBACK(Task, startHalfwayDoneCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_4_PRIMARY_FLAVOR1, 6s});
  }

  PREPARE_CALLBACK(prepareAlmostDoneCutscene, startAlmostDoneCutscene);

  SCRIPT_CALLBACK(Task, startAlmostDoneCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP1_4_PRIMARY_FLAVOR2, 6s},
                          Subtitle{Text::T_CAMP_JP1_4_PRIMARY_FLAVOR3, 6s});
    // Set before the popup is awaited, so that a kill during the popup is already reported.
    showRemainingAttackers = true;
    co_await utils.showMissionProgress(attackersAlive(), Text::T_CAMP_JP1_4_PRIMARY_COUNTER);
    // The last attackers may be dead already, and then no further kill would end the map.
    if (!mainDepot.spawnWave && !secDepot.spawnWave && !airfield.spawnWave) co_await winIfNoAttackersLeft();
  }

  // ---- The last attackers

  int attackersAlive() { return engine.getMissionProgress(missionIds.protectMainDepot); }

  // Reached both from the destroy trigger and through `lossTriggers`. The count is lowered at
  // once, while the popup is left to the player's side.
  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (isBunkerOrNest(unit.getTemplateId())) return;  // a bunker that an attacker took is no attacker: its crew is
    utils.decrementMissionProgress(missionIds.protectMainDepot);
    if (showRemainingAttackers) engine.runForPlayer(PLAYER_ID, prepareRemainingAttackersMissionProgress);
  }

  SCRIPT_CALLBACK(Task, prepareRemainingAttackersMissionProgress) {
    const int attackers = attackersAlive();
    // Limits the popups to multiples of five and the last few: 10 and 5 are shown, 7 is not, and
    // from 4 down each kill counts. Zero must pass as well, because the queued scene makes the
    // victory check.
    if (attackers < 5 || attackers % 5 == 0) co_await queueScene(showRemainingAttackersMissionProgress);
  }

  SCRIPT_CALLBACK(Task, showRemainingAttackersMissionProgress) {
    // Read afresh, since more attackers may have died while the scene was waiting in the queue. At
    // zero the popup is skipped and only the victory check remains.
    const int attackers = attackersAlive();
    if (attackers > 0) co_await utils.showMissionProgress(attackers, Text::T_CAMP_JP1_4_PRIMARY_COUNTER);
    co_await winIfNoAttackersLeft();
  }

  Task winIfNoAttackersLeft() {
    // The check asks the engine for remaining units and does not rely on the counter. The order of
    // the two tests matters: `decide` must not be called for a victory while enemy units are left.
    if (!engine.noUnitsLeft(AI_ID) || !ending.decide(Ending::victory)) co_return;
    co_await utils.setMissionStatus(missionIds.protectMainDepot, MissionStatus::ACCOMPLISHED);
    co_await playWaitingLosses();
    co_await startVictoryCutscene();
  }

  /// The queue never gets past the victory, which would accomplish the mission of a loss that still waits in it.
  Task playWaitingLosses() {
    const Scene losses[]{startSecDepotDestroyedCutscene, startAirfieldDestroyedCutscene, showBunkerMissionProgress};
    for (const Scene loss : losses) {
      // A scene that waits several times is played once, as only its presence in the queue is
      // tested. The losses are played in the order of the array, not of the queue.
      if (std::ranges::count(utils.queueTable, loss) > 0) co_await loss();
    }
  }

  // ---- The second depot and the airfield

  SCRIPT_CALLBACK(Task, startSecDepotCutscene) {
    // The trigger removes itself, so the scene is not started a second time.
    engine.removeTrigger(startSecDepotCutscene);
    co_await utils.startCutscene();
    co_await pointOut(secDepotTile, 4s, Text::T_CAMP_JP1_4_SECONDARY2_FLAVOR1);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_SECONDARY2_FLAVOR2, 7s);
    co_await utils.endCutscene();
    // Starting sets the status to in progress and the count to 0, which would wipe out an earlier
    // result, so it is done only while the mission is new.
    if (isNew(missionIds.protectSecDepot)) co_await startDefense(missionIds.protectSecDepot);
  }

  SCRIPT_CALLBACK(void, onSecDepotDestroyed) {
    engine.runForPlayer(PLAYER_ID, prepareSecDepotDestroyedCutscene);
    // No further waves come for a depot that is gone, which also freezes its wave count. Its
    // living attackers are sent on by `checkOrders`.
    secDepot.spawnWave = false;
  }

  PREPARE_CALLBACK(prepareSecDepotDestroyedCutscene, startSecDepotDestroyedCutscene);

  SCRIPT_CALLBACK(Task, startSecDepotDestroyedCutscene) {
    co_await utils.setMissionStatus(missionIds.protectSecDepot, MissionStatus::FAILED);
    // Replaces the 0 with the waves withstood: a depot lost in round 11 has had those of rounds 2,
    // 6 and 10, which gives 3.
    engine.setMissionProgress(missionIds.protectSecDepot, secDepot.wavesReceivedInFull());
    co_await showRuin(secDepotTile, 2s, {Text::T_CAMP_JP1_4_SECONDARY2_FLAVOR3, 6s},
                      {Text::T_CAMP_JP1_4_SECONDARY2_FLAVOR4, 6s});
  }

  /// The airfield's waves go on: the victory waits for the last of them.
  SCRIPT_CALLBACK(void, onAirfieldDestroyed) { engine.runForPlayer(PLAYER_ID, prepareAirfieldDestroyedCutscene); }

  PREPARE_CALLBACK(prepareAirfieldDestroyedCutscene, startAirfieldDestroyedCutscene);

  SCRIPT_CALLBACK(Task, startAirfieldDestroyedCutscene) {
    co_await utils.setMissionStatus(missionIds.protectAirfield, MissionStatus::FAILED);
    engine.setMissionProgress(missionIds.protectAirfield, airfield.wavesReceivedInFull());
    co_await showRuin(airfieldTile, 3s, {Text::T_CAMP_JP1_4_SECONDARY1_FLAVOR1, 5s},
                      {Text::T_CAMP_JP1_4_SECONDARY1_FLAVOR2, 6s});
  }

  Task showRuin(Tile building, Seconds camMoveDuration, Subtitle first, Subtitle second) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(building, 0.7, camMoveDuration, Block::no);
    co_await utils.displaySubtitleWithDuration(first.text, first.duration);
    co_await utils.displaySubtitleWithDuration(second.text, second.duration);
    co_await utils.endCutscene();
  }

  // ---- The bunkers. Their mission starts with the first fight of one, or else in round 3.

  void removeBunkerStartTriggers() {
    // Two triggers lead to the same introduction. Whichever fires first removes both, so it is
    // prepared once.
    engine.removeTrigger(onBunkerHasAttacked);
    engine.removeTrigger(bunkerAlternativeStart);
  }

  // Without a bunker nothing is stored, and an earlier position is kept.
  void storeBunkerPos(std::optional<Unit> bunker) {
    if (bunker) bunkerPos.store(bunker->getTile());
  }

  SCRIPT_CALLBACK(void, onBunkerHasAttacked, HasAttacked attack) {
    removeBunkerStartTriggers();
    if (attack.isAoe) attack.defender.reset();  // the first bunker hit is meant, not one that strikes back
    // With the defender cleared for area attacks, only an attacking bunker can still be found in
    // them.
    storeBunkerPos(unitOfTemplateIn(attack, Units::BUNKER));
    engine.runForPlayer(PLAYER_ID, prepareBunkerMissionCutscene);
  }

  SCRIPT_CALLBACK(Task, bunkerAlternativeStart) {
    removeBunkerStartTriggers();
    // No bunker has fought by round 3, so the first one, id 4, stands in for the scene. It may no
    // longer exist, which `storeBunkerPos` allows for.
    storeBunkerPos(engine.getUnitById(playerBunkers.front()));
    co_await prepareBunkerMissionCutscene();
  }

  PREPARE_CALLBACK(prepareBunkerMissionCutscene, startBunkerMissionCutscene);

  SCRIPT_CALLBACK(Task, startBunkerMissionCutscene) {
    co_await utils.startCutscene();
    const auto bunker = bunkerPos.read();
    // Without a stored position the camera stays where it is and the subtitles play all the same.
    if (bunker) co_await engine.moveCameraEx(*bunker, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_SECONDARY3_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_SECONDARY3_FLAVOR2, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_4_SECONDARY3_FLAVOR3, 5s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.dontLoseBunker);
  }

  int bunkersLeft() { return engine.getMissionProgress(missionIds.dontLoseBunker); }

  SCRIPT_CALLBACK(void, onBunkerCleared, BunkerCleared clearance) {
    // Clearing counts once per bunker id. A bunker that is cleared, manned again and cleared again
    // lowers the count from 4 to 3, not to 2.
    if (clearedBunkers.markFirstTime(clearance.bunker.getId())) bunkerLost();
  }

  SCRIPT_CALLBACK(void, onBunkerDestroyed, Unit bunker) {
    // A bunker that was cleared before has been counted already, so its destruction changes
    // nothing. One destroyed without being cleared is counted here.
    if (!clearedBunkers.has(bunker.getId())) bunkerLost();
  }

  // The count is lowered at once and the popup follows later, so several losses in a row may be in
  // the count before the first popup reads it.
  void bunkerLost() {
    utils.decrementMissionProgress(missionIds.dontLoseBunker);
    engine.runForPlayer(PLAYER_ID, prepareBunkerMissionProgress);
  }

  PREPARE_CALLBACK(prepareBunkerMissionProgress, showBunkerMissionProgress);

  SCRIPT_CALLBACK(Task, showBunkerMissionProgress) {
    const int bunkers = bunkersLeft();
    // With 4 bunkers and 2 to keep, the first two losses show 3 and 2. The third leaves 1, which
    // skips the popup and fails the mission.
    if (bunkers >= bunkersToKeep) co_await utils.showMissionProgress(bunkers, Text::T_CAMP_JP1_4_SECONDARY3_COUNTER);
    if (bunkersLeft() >= bunkersToKeep) co_return;  // read again: a loss during the popup gets no turn of its own
    co_await utils.setMissionStatus(missionIds.dontLoseBunker, MissionStatus::FAILED);
    engine.removeTrigger(onBunkerDestroyed);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_SUBTITLE_PRAISE_2, 4s}, Subtitle{Text::T_CAMP_JP1_4_VICTORY_FLAVOR1, 4s});
  }

  // The main depot is not among them, because `winIfNoAttackersLeft` has marked it accomplished
  // before the victory scene starts.
  void settleOpenGoals() override {
    utils.missionCheckerAccomplish(missionIds.protectSecDepot);
    utils.missionCheckerAccomplish(missionIds.protectAirfield);
    utils.missionCheckerAccomplish(missionIds.dontLoseBunker);
  }

  // ---- Defeat

  OVERRIDE_CALLBACK(Task, missionFailed) {
    utils.disablePlayerInteraction();
    co_await utils.hideDialogue();
    // Replaces the attacker count with the number of complete waves, which fits the total of 5 set
    // at the start. A defeat after the wave of round 9 gives 3.
    engine.setMissionProgress(missionIds.protectMainDepot, mainDepot.wavesReceivedInFull());
    // A building that still stands keeps its 0.
    if (hasFailed(missionIds.protectSecDepot)) {
      engine.setMissionProgress(missionIds.protectSecDepot, secDepot.wavesReceivedInFull());
    }
    // The airfield's waves go on after its loss, so the number written by its scene may be out of
    // date. Lost in round 9 it got 2, but a defeat in round 13 gives 3.
    if (hasFailed(missionIds.protectAirfield)) {
      engine.setMissionProgress(missionIds.protectAirfield, airfield.wavesReceivedInFull());
    }
    co_await endGameWith(Text::T_MISSION_FAILED);
  }

  // The warnings are split by unit type, so both depots share this one and the airfield has its
  // own.
  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_HEADQUARTER);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::JP_AIRFIELD);
};

}  // namespace

EXPORT_MAP(Map_JP1_4)

}  // namespace campaign
