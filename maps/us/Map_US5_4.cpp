/*
 * Scripts a battle in two phases: the player must take the enemy harbor before round 15, then
 * defend it and sink eight ships. Saved variables carry the phase, the capture round and the enemy
 * carrier's id, and the event handlers read them to decide what an event means. Taking the harbor
 * switches the phase and starts a clock, counted from the capture round, for the enemy waves and
 * the player's own fleet. Scenes that follow a sighting, a counted gun or a defeat go through the
 * engine's queue for the player. Running out of rounds, losing the harbor or losing the player's
 * carrier all end in the same defeat path.
 */
#include "library/mission_framework.h"
#include "library/text/US5.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId CAPTURE_HARBOR{1}, DEFEAT_ENEMY_FLEET{2}, DESTROY_ENEMY_AC{3}, DESTROY_ARTILLERIES{4};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.CAPTURE_HARBOR, Rank::primary, Text::T_CAMP_US5_4_PRIMARY1, 75},
    {missionIds.DEFEAT_ENEMY_FLEET, Rank::primary, Text::T_CAMP_US5_4_PRIMARY2, 125},
    {missionIds.DESTROY_ENEMY_AC, Rank::primary, Text::T_CAMP_US5_4_PRIMARY3, 100},
    {missionIds.DESTROY_ARTILLERIES, Rank::secondary, Text::T_CAMP_US5_4_SECONDARY1, 50},
};

// The current value is kept in a saved variable, so the two numbers should stay as they are. The
// phase only moves forward, from 1 to 2, when the harbor is captured.
enum class levelPhase { CAPTURE_HARBOR = 1, DESTROY_ENEMY_FLEET = 2 };

// The names do not always match what a squad holds: ENEMY_DESTROYER gets the single JP_SHIP_BS of
// shipWaveThree, and SHIP_WAVE_THREE gets the submarine and battleship of shipWaveFour.
constexpr struct {
  SquadId HARBOR{1}, AIRFIELD{2}, SQUAD_SOUTH{3}, SQUAD_NORTH{4}, SUPPLIES{5}, ROAD_BLOCK_NORTH{6};
  SquadId WATCHTOWER_AIRFIELD{10}, WATCHTOWER_HARBOR{11}, ISLAND_DEFENDER{12};
  SquadId ARTILLERY_NORTH{27}, ARTILLERY_SOUTH{28}, MOBILE_AA_NORTH{29};
  SquadId SHIP_WAVE_ONE{20}, SHIP_WAVE_TWO{21}, SHIP_WAVE_THREE{22}, ENEMY_AC{24}, ENEMY_DESTROYER{36};
  SquadId PLANE_CARRIER_ONE{40}, PLANE_CARRIER_TWO{41};
  SquadId GROUND_FORCE_ONE{30}, GROUND_FORCE_TWO{31}, GROUND_FORCE_THREE{32};
  SquadId GROUND_FORCE_FOUR{33}, GROUND_FORCE_FIVE{34}, GROUND_FORCE_SIX{35};
} enemySquadIds;

// The id stays in use after the capture: the enemy's planes and landed troops of the second phase
// strike this same unit while the player owns it.
constexpr UnitId ENEMY_HARBOR_ID{1};
constexpr auto fortifiedIds = unitIds(9, 10);

constexpr int ARTILLERIES_TO_DESTROY = 2;
// The wave tables hold 2 + 2 + 1 + 2 = 7 ships, and the carrier makes 8. A row added to or taken
// from a table needs the same change here, or the goal is met too early or cannot be met.
constexpr int SHIPS_TO_DESTROY = 8;  // the four ship waves and the carrier
// Counted from the start of the game. The warning comes at 15 - 3 = 12, and the failing scene at
// the start of the player's turn in round 15, so round 14 is the last in which a capture comes in
// time.
constexpr int MAX_NUMBER_OF_ROUNDS_UNTIL_ENEMY_FLEET_SPAWN = 15;
constexpr int COUNTDOWN_FOR_CAPTURING_ENEMY_HARBOR = 3;
// Counted from the capture: a harbor taken in round 9 brings the fleet at the start of the
// player's turn in round 16, one round after the last enemy wave.
constexpr int NUMBER_OF_ROUNDS_UNTIL_PLAYER_FLEET_SPAWN = 7;

// The counter key says 2, though the title says 1.
constexpr Counter artilleryCounter{missionIds.DESTROY_ARTILLERIES, ARTILLERIES_TO_DESTROY,
                                   Text::T_CAMP_US5_4_SECONDARY2_COUNTER};

// Used for two units: the enemy harbor from the start of the game, and the player's carrier once
// it has been spawned.
constexpr struct { Tile edge{10, 29}, inner{11, 27}; } reinforcementPoints;
constexpr struct { int column = 9, firstRow = 1, lastRow = 30; } artilleryLine;
constexpr Tile northArtillery{13, 18};
constexpr Tile southArtillery{20, 8};
constexpr Tile harborApproach{11, 12};
constexpr Tile escortStation{17, 22};
constexpr Tile northLandingPoint{7, 21};
constexpr Tile southLandingPoint{7, 9};
constexpr Tile landingCraftEntry{29, 14};

constexpr OrderRow startOrders[]{
    {enemySquadIds.HARBOR, Tile{8, 14}, 1, AiOrder::DEFEND},
    {enemySquadIds.AIRFIELD, Tile{3, 13}, 1, AiOrder::DEFEND},
    {enemySquadIds.SQUAD_SOUTH, Tile{3, 8}, 1, AiOrder::DEFEND},
    {enemySquadIds.SQUAD_NORTH, Tile{3, 24}, 1, AiOrder::DEFEND},
    {enemySquadIds.SUPPLIES, Tile{7, 17}, 1, AiOrder::DEFEND},
    {enemySquadIds.ROAD_BLOCK_NORTH, Tile{3, 18}, 1, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_AIRFIELD, Tile{2, 11}, 4, AiOrder::DEFEND},
    {enemySquadIds.WATCHTOWER_HARBOR, Tile{6, 15}, 4, AiOrder::DEFEND},
    {enemySquadIds.ISLAND_DEFENDER, Tile{19, 6}, 2, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_NORTH, northArtillery, 6, AiOrder::DEFEND},
    {enemySquadIds.ARTILLERY_SOUTH, southArtillery, 6, AiOrder::DEFEND},
    {enemySquadIds.MOBILE_AA_NORTH, northArtillery, 4, AiOrder::DEFEND},
};

// These two ships have a second use: if time runs out, the failing scene brings them in and points
// the camera at the first row's tile.
constexpr ShortSpawnRow shipWaveOne[]{{Units::JP_SHIP_DESTROYER, {29, 23}}, {Units::JP_SHIP_DESTROYER, {29, 21}}};
constexpr ShortSpawnRow shipWaveTwo[]{{Units::JP_SHIP_DESTROYER, {29, 12}}, {Units::JP_SHIP_DESTROYER, {29, 14}}};
constexpr ShortSpawnRow shipWaveThree[]{{Units::JP_SHIP_BS, {29, 18}}};
constexpr ShortSpawnRow shipWaveFour[]{{Units::JP_SUBMARINE, {29, 16}}, {Units::JP_SHIP_BS, {29, 18}}};
constexpr ShortSpawnRow planeWaveOne[]{{Units::JP_PLANE_LIGHT, {30, 22}}, {Units::JP_PLANE_BOMBER, {30, 23}}};
constexpr ShortSpawnRow planeWaveTwo[]{{Units::JP_PLANE_LIGHT, {30, 20}}, {Units::JP_PLANE_BOMBER, {30, 19}}};

// Where these appear depends on the enemy carrier.
constexpr TemplateId groundWaveOne[]{Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT};
constexpr TemplateId groundWaveTwo[]{Units::JP_INFANTRY_SNIPER, Units::JP_TANK_LIGHT};
constexpr TemplateId groundWaveThree[]{Units::JP_MOBILE_AA, Units::JP_INFANTRY_MG};
constexpr TemplateId groundWaveFour[]{Units::JP_INFANTRY_MG, Units::JP_INFANTRY_AT};
constexpr TemplateId groundWaveFive[]{Units::JP_INFANTRY_MORTAR, Units::JP_TANK_MEDIUM};
constexpr TemplateId groundWaveSix[]{Units::JP_MOBILE_AA, Units::JP_INFANTRY_MG};

// The first tile of a row is where the unit appears, the second where it moves to. Some rows here
// give no second tile, while each row of playerFleet has one, because spawnPlayerFleet passes it
// straight to the move.
constexpr ArrivalRow southernGroup[]{
    {Units::US_INFANTRY_MG_ELITE, {3, 1}, {4, 2}}, {Units::US_INFANTRY_AT_ELITE, {2, 1}, {3, 2}},
    {Units::US_TANK_LIGHT, {1, 1}, {2, 3}},        {Units::US_INFANTRY_MG_ELITE, {3, 1}},
    {Units::US_MOBILE_AA, {1, 1}, {2, 2}},         {Units::US_INFANTRY_MORTAR, {2, 1}},
    {Units::US_INFANTRY_AT_ELITE, {4, 1}},         {Units::US_SUPPLYTRUCK, {1, 1}},
};
constexpr ArrivalRow northernGroup[]{
    {Units::US_INFANTRY_MG_ELITE, {2, 30}, {1, 28}},
    {Units::US_INFANTRY_AT_ELITE, {1, 30}, {1, 29}},
    {Units::US_TANK_MEDIUM, {1, 30}, {1, 29}},  // the same tile as the unit before
    {Units::US_INFANTRY_MG_ELITE, {2, 30}, {3, 28}},
    {Units::US_INFANTRY_MORTAR, {2, 29}},
    {Units::US_SUPPLYTRUCK, {1, 30}},
    {Units::US_INFANTRY_ENGINEER, {2, 30}},
};
constexpr ArrivalRow playerFleet[]{
    {Units::US_SHIP_BS, {15, 31}, {17, 28}},
    {Units::US_SHIP_DESTROYER, {9, 31}, {12, 26}},
    {Units::US_SHIP_BS, {11, 31}, {14, 27}},
    {Units::US_SHIP_AC, {13, 31}, {15, 27}},
    // The supply ship makes for the second battleship's tile.
    {Units::US_SHIP_SUPPLY, {12, 31}, {14, 27}},
};

/// Capture the harbor before the enemy fleet arrives, then hold it and sink that fleet.
class Map_US5_4 final : public CampaignMap {
 public:
  /// The defeat goes through the cutscene queue: it plays after the scenes queued before it.
  explicit Map_US5_4(ScriptManager& engine) : CampaignMap{engine} { defeatWaitsItsTurn(); }

 private:
  // Stays -1 until the harbor is taken. It is read only in the second phase, and setUpLevelPhase
  // fills it as that phase begins.
  SavedVariable<int> roundOfEnemyHarborCapture{*this, "roundOfEnemyHarborCapture", -1};
  SavedVariable<levelPhase> currentLevelPhase{*this, "currentLevelPhase", levelPhase::CAPTURE_HARBOR};
  // Set when the carrier is spawned, three rounds after the capture. The landing waves look up the
  // carrier's position by this id, and the sighting scene turns the camera to it.
  SavedVariable<UnitId> enemyACId{*this, "enemyACId", NO_UNIT};
  // Set as soon as the defeat is certain, which can be well before the defeat scene plays. From
  // then on it silences the attack warnings.
  SavedVariable<bool> missionObjectiveIsLost{*this, "missionObjectiveIsLost", false};
  // A gun that the player captured has counted, also if the enemy takes it back.
  SavedUnitMarks countedArtillery{*this, "countedArtillery"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 3000);
    engine.setReinforcementPoints(ENEMY_HARBOR_ID, reinforcementPoints.edge, reinforcementPoints.inner);
    // A new game is in the first phase, so this call fortifies the units in fortifiedIds. The
    // other branch runs only through onEnemyHarborCaptured.
    setUpLevelPhase();
    scheduleIntro();
  }

  // The player named in a filter plays a different part by event: for a destroyed unit it is the
  // owner, for an attack the attacker. So AI_ID with JP_HARBOR warns the player of an enemy attack
  // on the harbor, while PLAYER_ID with JP_HARBOR tells the player to stop shooting at it.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onEnemyHarborCaptured);
    engine.addOnTurnStartTrigger({PLAYER_ID}, onTurnStart);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR}, onEnemyHarborDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyUnitDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, onEnemyArtilleryCaptured);
    engine.addOnUnitSightedTrigger({AI_ID, Units::JP_SHIP_AC}, Announce::yes, onEnemyACSighted);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_HARBOR}, showAttackedWarningForHarbor);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarningForAC);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HARBOR}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_HARBOR}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    addTileLine(tilesOfColumn(artilleryLine.column, artilleryLine.firstRow, artilleryLine.lastRow), Stop::yes,
                onEnterTile);
    engine.addOnUnitSelectedTrigger({}, onClick);
  }

  // A gun that dies aboard a holder is lost as well. Ships, the other units counted, never go aboard.
  std::vector<LossTrigger> lossTriggers() override { return {{{AI_ID, Units::JP_ARTILLERY}, onEnemyUnitDestroyed}}; }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    // A game saved before the held defeat was kept: the failure waits in it, asked for the player's turn.
    if (missionObjectiveIsLost) ending.holdDefeat();
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  /// Once as each phase begins. What it does is kept in a saved game.
  void setUpLevelPhase() {
    if (currentLevelPhase == levelPhase::CAPTURE_HARBOR) {
      for (const UnitId unit : fortifiedIds) engine.fortifyUnit(unit);
    } else {
      // The round has to be stored along with the new trigger, since spawnShipWave subtracts it
      // from the current round to pick the wave. With the initial -1 left in place, the first
      // difference would already lie beyond the last case in any later round.
      roundOfEnemyHarborCapture = engine.getCurrentRound();
      engine.addOnTurnStartTrigger({AI_ID}, onEnemyTurnStart);
    }
  }

  // The cutscenes here switch player interaction off just before they call this, so it is switched
  // on again even when the mission had already been started.
  void startMission(MissionId mission) {
    startIfNew(mission);
    utils.enablePlayerInteraction();
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR2, 3s);
    co_await marchIn(PLAYER_ID, NO_SQUAD, southernGroup);

    co_await engine.moveCameraEx({8, 14}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR3, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR4, 5s);

    co_await engine.moveCameraEx({2, 27}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR5, 4s);
    co_await marchIn(PLAYER_ID, NO_SQUAD, northernGroup);

    co_await engine.moveCameraEx({2, 2}, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_INTRO_FLAVOR6, 3s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.CAPTURE_HARBOR);
  }

  // ---- The clock of both phases

  SCRIPT_CALLBACK(Task, onTurnStart, Turn turn) {
    // Rounds are compared for equality, so each event happens in exactly one round. In the first
    // phase that is round 12 for the warning and round 15 for the failure; in the second it is the
    // capture round plus 7.
    if (currentLevelPhase == levelPhase::CAPTURE_HARBOR) {
      if (turn.round == MAX_NUMBER_OF_ROUNDS_UNTIL_ENEMY_FLEET_SPAWN - COUNTDOWN_FOR_CAPTURING_ENEMY_HARBOR) {
        co_await startEnemyFleetArrivalCutscene();
      } else if (turn.round == MAX_NUMBER_OF_ROUNDS_UNTIL_ENEMY_FLEET_SPAWN) {
        // With the clock removed, the player's fleet can no longer be called once the failing
        // scene is on its way.
        engine.removeTrigger(onTurnStart);
        co_await prepareMissonFailedCutscene();
      }
    } else if (turn.round == roundOfEnemyHarborCapture + NUMBER_OF_ROUNDS_UNTIL_PLAYER_FLEET_SPAWN) {
      engine.removeTrigger(onTurnStart);
      co_await preparePlayerFleetArrivalCutscene();
    }
  }

  Task startEnemyFleetArrivalCutscene() { return playCutscene(Subtitle{Text::T_CAMP_US5_4_WARNING_FLAVOR1, 5s}); }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, onEnemyHarborCaptured) {
    // Both triggers go before the first wait. A later recapture then changes neither the phase nor
    // the capture round, and crossing the artillery line starts no second scene, because the fleet
    // cutscene presents the guns itself.
    engine.removeTrigger(onEnemyHarborCaptured);
    engine.removeTrigger(onEnterTile);
    engine.setMissionStatus(missionIds.CAPTURE_HARBOR, MissionStatus::ACCOMPLISHED);
    if (currentLevelPhase == levelPhase::CAPTURE_HARBOR) {
      // The phase has to change before setUpLevelPhase is called, because that method picks its
      // branch by it. Both happen before the two-second wait, so events during the scene are
      // already judged by the rules of the second phase.
      currentLevelPhase = levelPhase::DESTROY_ENEMY_FLEET;
      setUpLevelPhase();
    }
    co_await engine.wait(2s);
    co_await startFleetCutscene();
  }

  Task startFleetCutscene() {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_PRIMARY2_FLAVOR1, 4s);
    // The guns are shown only if no unit of the player has crossed the artillery line so far. The
    // camera then has to be brought back to the harbor from the southern gun.
    if (artilleryIsNews()) {
      co_await presentArtillery();
      co_await moveCameraToUnit(ENEMY_HARBOR_ID, 3s);
    }
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.DEFEAT_ENEMY_FLEET);
    // Asked again instead of remembered, and still true if the guns were news above, since only
    // this call starts their mission within the scene.
    if (artilleryIsNews()) startMission(missionIds.DESTROY_ARTILLERIES);
  }

  // ---- The artillery

  bool artilleryIsNews() { return isNew(missionIds.DESTROY_ARTILLERIES); }

  SCRIPT_CALLBACK(Task, onEnterTile, EnterTile entry) {
    // One crossing is enough. The trigger covers column 9 over rows 1 to 30, so without this the
    // next step onto the line would call the handler again.
    engine.removeTrigger(onEnterTile);
    if (artilleryIsNews()) co_await startArtillerySoloCutscene(entry.unitId);
  }

  Task startArtillerySoloCutscene(UnitId unit) {
    // Read before the scene starts, so the camera has a place to return to whatever happens to the
    // unit meanwhile. If the unit has no tile, the camera stays at the last gun.
    const auto returnTile = tileOf(unit);
    co_await utils.startCutscene();
    co_await presentArtillery();
    if (returnTile) co_await engine.moveCameraEx(*returnTile, 0.7, 3s, Block::yes);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.DESTROY_ARTILLERIES);
  }

  Task presentArtillery() {
    // Not awaited: the line stays on screen while the camera visits both guns, and is dismissed
    // after the second.
    engine.displaySubtitle(Text::T_CAMP_US5_4_SECONDARY1_FLAVOR1);
    co_await showGun(northArtillery);
    engine.removeAllMarkers();
    co_await showGun(southArtillery);
    engine.dismissSubtitle();
    engine.removeAllMarkers();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_SECONDARY1_FLAVOR2, 6s);
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    // Takes back the view that showGun opened at each post. The 1 matches the one passed to
    // revealArea there, so change them together.
    engine.revealFogOfWar(northArtillery, 1, Reveal::no);
    engine.revealFogOfWar(southArtillery, 1, Reveal::no);
  }

  Task showGun(Tile post) {
    co_await utils.revealArea(post, 3s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(post);
    co_await engine.wait(2s);
  }

  // Shared by destroyed and captured guns, which both advance the same counter. The announcement
  // is queued, so the goal may be reached before the player is told.
  void onEnemyArtilleryDestroyed() { count(artilleryCounter, prepareArtilleryMissionProgress); }

  /// A captured gun is one gun less, once.
  SCRIPT_CALLBACK(void, onEnemyArtilleryCaptured, Captured capture) {
    // The mark makes a gun count once. If it is captured, retaken by the enemy and then destroyed,
    // the counter stands at 1 of 2: the capture marked it, and onEnemyUnitDestroyed skips marked
    // guns.
    if (countedArtillery.has(capture.captured.getId())) return;
    countedArtillery.mark(capture.captured.getId());
    onEnemyArtilleryDestroyed();
  }

  PREPARE_CALLBACK(prepareArtilleryMissionProgress, showArtilleryMissionProgress);

  SCRIPT_CALLBACK(Task, showArtilleryMissionProgress) { co_await showOrAccomplish(artilleryCounter); }

  // ---- The enemy's waves

  SCRIPT_CALLBACK(void, onEnemyTurnStart, Turn turn) { spawnShipWave(turn.round); }

  // The case is the number of rounds since the capture. For a harbor taken in round 9, the ships
  // come in rounds 10 to 13 and the landings in rounds 14 and 15. A difference of 0 matches no
  // case and brings nothing.
  void spawnShipWave(int round) {
    switch (round - roundOfEnemyHarborCapture) {
      case 1: setUpShipWaveUnits(shipWaveOne, harborApproach, 4, enemySquadIds.SHIP_WAVE_ONE); break;
      case 2: setUpShipWaveUnits(shipWaveTwo, harborApproach, 4, enemySquadIds.SHIP_WAVE_TWO); break;
      case 3:
        // The carrier has to come before cases 5 and 6, which launch their landing craft beside
        // it.
        spawnEnemyCarrier();
        // The third wave is the carrier's escort, so the third squad gets the fourth.
        setUpShipWaveUnits(shipWaveThree, escortStation, 4, enemySquadIds.ENEMY_DESTROYER);
        setUpPlaneWaveUnits(planeWaveOne, 3, enemySquadIds.PLANE_CARRIER_ONE);
        setUpPlaneWaveUnits(planeWaveTwo, 3, enemySquadIds.PLANE_CARRIER_TWO);
        break;
      case 4: setUpShipWaveUnits(shipWaveFour, escortStation, 4, enemySquadIds.SHIP_WAVE_THREE); break;
      case 5:
        setUpGroundWaveUnits(groundWaveOne, northLandingPoint, 1, enemySquadIds.GROUND_FORCE_ONE);
        setUpGroundWaveUnits(groundWaveTwo, northLandingPoint, 1, enemySquadIds.GROUND_FORCE_TWO);
        setUpGroundWaveUnits(groundWaveThree, northLandingPoint, 1, enemySquadIds.GROUND_FORCE_THREE);
        break;
      case 6:
        // This is the last wave, so the trigger has no more work.
        engine.removeTrigger(onEnemyTurnStart);
        setUpGroundWaveUnits(groundWaveFour, southLandingPoint, 1, enemySquadIds.GROUND_FORCE_FOUR);
        setUpGroundWaveUnits(groundWaveFive, southLandingPoint, 1, enemySquadIds.GROUND_FORCE_FIVE);
        setUpGroundWaveUnits(groundWaveSix, southLandingPoint, 1, enemySquadIds.GROUND_FORCE_SIX);
        break;
    }
  }

  // The returned id is the only link to the carrier for the later landings and the sighting scene,
  // so a carrier spawned elsewhere would have to store its id here too.
  void spawnEnemyCarrier() {
    enemyACId = engine.spawnUnit(AI_ID, Units::JP_SHIP_AC, {28, 21}, enemySquadIds.ENEMY_AC).getId();
    orders.give({enemySquadIds.ENEMY_AC, Tile{18, 17}, 1, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    orders.holdTile(enemySquadIds.ENEMY_AC, {18, 20}, 3);  // not the tile it sails to
  }

  // The ships enter at the tiles in the table, sail to the target with the hold-fire flag and are
  // then told to hold the area around it. The radius is a parameter because the failing scene uses
  // 5 where the waves use 4.
  void setUpShipWaveUnits(ShortSpawnTable wave, Tile target, int defendRadius, SquadId squad) {
    spawnAll(AI_ID, squad, wave);
    orders.give({squad, target, 1, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    orders.holdTile(squad, target, defendRadius);
  }

  void setUpPlaneWaveUnits(ShortSpawnTable wave, int attackRadius, SquadId squad) {
    spawnAll(AI_ID, squad, wave);
    attackHarbor(squad, attackRadius);
  }

  void setUpGroundWaveUnits(TemplateList wave, Tile landingPoint, int attackRadius, SquadId squad) {
    // The landing craft start one column to the left of the carrier: with the carrier at {18, 17}
    // that is {17, 17}. Without a carrier tile they come in at {29, 14} instead, so sinking it
    // moves the landings but does not stop them.
    const auto carrier = tileOf(enemyACId);
    const Tile spawnTile = carrier ? Tile{carrier->x - 1, carrier->y} : landingCraftEntry;
    for (const TemplateId cargo : wave) {
      // Both craft of a wave, and all three waves of a round, ask for the same tile. The free tile
      // search is what lets them appear side by side.
      engine.spawnUnitWithTransporterFreeTileSearch(AI_ID, Units::JP_SHIP_LCT, cargo, spawnTile, squad);
    }
    orders.give({squad, landingPoint, 2, AiOrder::MOVE, {FLAG_MOVE_TO_COAST_AND_UNLOAD}});
    // The harbor may have no tile any more, so the move order is given only when one is found. The
    // landing order above does not depend on it.
    if (const auto harbor = tileOf(ENEMY_HARBOR_ID)) orders.give({squad, *harbor, 1, AiOrder::MOVE, {FLAG_HOLD_FIRE}});
    attackHarbor(squad, attackRadius);
  }

  void attackHarbor(SquadId squad, int radius) { orders.strike(squad, ENEMY_HARBOR_ID, radius, killAndSearch); }

  // ---- The enemy's carrier

  SCRIPT_CALLBACK(void, onEnemyACSighted) {
    // The scene is shown for the first sighting only. It is queued for the player, because the
    // carrier can come into view outside the player's turn.
    engine.removeTrigger(onEnemyACSighted);
    engine.runForPlayer(PLAYER_ID, prepareEnemyACSightedCutscene);
  }

  PREPARE_CALLBACK(prepareEnemyACSightedCutscene, enemyACSightedCutscene);

  SCRIPT_CALLBACK(Task, enemyACSightedCutscene) {
    co_await utils.startCutscene();
    co_await moveCameraToUnit(enemyACId, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_PRIMARY3_FLAVOR1, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startMission(missionIds.DESTROY_ENEMY_AC);
  }

  // ---- The enemy's losses

  static bool isWarship(TemplateId kind) {
    // Landing craft are left out on purpose of the count: sinking a JP_SHIP_LCT of the ground
    // waves does not bring the fleet goal closer to 8.
    return kind == Units::JP_SHIP_BS || kind == Units::JP_SHIP_DESTROYER || kind == Units::JP_SUBMARINE ||
           kind == Units::JP_SHIP_AC;
  }

  SCRIPT_CALLBACK(Task, onEnemyUnitDestroyed, Unit unit) {
    const TemplateId kind = unit.getTemplateId();
    // Ships count only in the second phase. Those that the failing scene brings in belong to the
    // first, so sinking them advances nothing.
    if (currentLevelPhase == levelPhase::DESTROY_ENEMY_FLEET && isWarship(kind)) {
      co_await onEnemyShipDestroyed();
      // The carrier's own goal has to be marked before the victory check. If the carrier is the
      // eighth ship, the fleet goal is met one line earlier, and a check made first would still
      // find this goal open, with no further sinking to repeat it.
      if (kind == Units::JP_SHIP_AC) onEnemyACdestroyed();
      co_await checkForVictory();
    }
    if (kind == Units::JP_ARTILLERY && !countedArtillery.has(unit.getId())) onEnemyArtilleryDestroyed();
    // The harbor is not in this list because the fleet goal can only be met after its capture.
    // With these three done, no later loss has anything left to count.
    if (allAccomplished({missionIds.DEFEAT_ENEMY_FLEET, missionIds.DESTROY_ENEMY_AC, missionIds.DESTROY_ARTILLERIES})) {
      engine.removeTrigger(onEnemyUnitDestroyed);
    }
  }

  /// Shown at once and outside the queue, also in the computer's turn.
  Task onEnemyShipDestroyed() {
    // The count is raised first and read back, so the value shown includes this ship: the seventh
    // shows 7, the eighth accomplishes the goal instead of showing a counter.
    utils.incrementMissionProgress(missionIds.DEFEAT_ENEMY_FLEET);
    const int sunk = engine.getMissionProgress(missionIds.DEFEAT_ENEMY_FLEET);
    if (sunk >= SHIPS_TO_DESTROY) {
      if (ending.victoryRuledOut()) co_return;  // lost: the count stands, and wins nothing
      co_await utils.setMissionStatus(missionIds.DEFEAT_ENEMY_FLEET, MissionStatus::ACCOMPLISHED);
    } else {
      co_await utils.showMissionProgress(sunk, Text::T_CAMP_US5_4_PRIMARY2_COUNTER);
    }
  }

  /// Marked also once the map is lost: the carrier is one of the fleet's ships, so the fleet's goal is still open
  /// then and stays so, and no victory can follow.
  void onEnemyACdestroyed() { engine.setMissionStatus(missionIds.DESTROY_ENEMY_AC, MissionStatus::ACCOMPLISHED); }

  // ---- The player's fleet

  PREPARE_CALLBACK(preparePlayerFleetArrivalCutscene, startPlayerFleetArrivalCutscene);

  SCRIPT_CALLBACK(Task, startPlayerFleetArrivalCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_PLAYER_FLEET_ARRIVAL_FLAVOR1, 3s);
    co_await engine.moveCameraEx({14, 26}, 0.7, 2s, Block::yes);
    co_await spawnPlayerFleet();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_PLAYER_FLEET_ARRIVAL_FLAVOR2, 3s);
    co_await utils.endCutscene();
  }

  Task spawnPlayerFleet() {
    // Each ship is spawned only after the one before has finished its move. This keeps the entry
    // lane in order and means the second battleship has already arrived when the supply ship heads
    // for the same tile.
    for (const ArrivalRow row : playerFleet) {
      const Unit ship = engine.spawnUnit(PLAYER_ID, row.templateId, row.spawnTile, NO_SQUAD);
      if (ship.getTemplateId() == Units::US_SHIP_AC) {
        engine.setReinforcementPoints(ship.getId(), reinforcementPoints.edge, reinforcementPoints.inner);
        // The planes are spawned at the carrier's entry tile, so this has to stay ahead of the
        // carrier's move.
        engine.spawnUnits(PLAYER_ID, Units::US_PLANE_LIGHT, ship.getTile(), NO_SQUAD, {}, 3);
      }
      engine.rotateUnit(ship.getId(), FaceDirection::SOUTHEAST);
      co_await engine.moveUnitEx(ship.getId(), row.moveTile, Block::yes);
      // The voyage can leave the ship facing another way, so the heading is set again on arrival,
      // but only if it has changed.
      if (ship.getRotation() != FaceDirection::SOUTHEAST) engine.rotateUnit(ship.getId(), FaceDirection::SOUTHEAST);
    }
  }

  // ---- Victory

  Task checkForVictory() {
    // The artillery goal is secondary and not asked for. This is called after each warship sunk,
    // once the goals that the sinking affects have been updated.
    if (allAccomplished({missionIds.CAPTURE_HARBOR, missionIds.DEFEAT_ENEMY_FLEET, missionIds.DESTROY_ENEMY_AC})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US5_4_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US5_4_VICTORY_FLAVOR2, 4s});
  }

  // Only the artillery goal is accomplished through a queued callback, so only it can be due but
  // not yet marked when the game ends. The other goals are set directly in their handlers.
  void settleQueuedGoals() override { accomplishIfDue(artilleryCounter); }

  // ---- Defeat

  SCRIPT_CALLBACK(Task, showAttackedWarningForHarbor, HasAttacked attack) {
    if (!missionObjectiveIsLost) co_await utils.attackedWarning(attack, protectBuildingOrUnit, Units::JP_HARBOR);
  }

  SCRIPT_CALLBACK(Task, showAttackedWarningForAC, HasAttacked attack) {
    if (!missionObjectiveIsLost) co_await utils.attackedWarning(attack, protectBuildingOrUnit, Units::US_SHIP_AC);
  }

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HARBOR);

  // Covers the harbor while the enemy still owns it: destroying it instead of capturing it makes
  // the first goal impossible. Its loss in the player's hands goes to transitionToFail directly.
  SCRIPT_CALLBACK(void, onEnemyHarborDestroyed) { transitionToFail(); }

  PREPARE_CALLBACK(prepareMissonFailedCutscene, startMissonFailedCutscene);

  /// Time is up: the enemy fleet has come before the harbor was taken.
  SCRIPT_CALLBACK(Task, startMissonFailedCutscene) {
    // The scene shows the first ship's entry tile, {29, 23}. Revealing it before the camera moves
    // lets the player see the ships appear, and the same radius of 2 is hidden again afterwards.
    const Tile firstShip = shipWaveOne[0].tile;
    co_await utils.startCutscene();
    engine.revealFogOfWar(firstShip, 2, Reveal::yes);
    co_await engine.moveCameraEx(firstShip, 0.7, 3s, Block::yes);
    setUpShipWaveUnits(shipWaveOne, harborApproach, 5, enemySquadIds.SHIP_WAVE_ONE);  // wider than as a wave
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US5_4_FAILING_MISSION_FLAVOR1, 4s);
    engine.revealFogOfWar(firstShip, 2, Reveal::no);
    co_await utils.endCutscene();
    transitionToFail();
  }

  OVERRIDE_CALLBACK(void, transitionToFail) {
    // The flag is set at once, while the defeat scene waits its turn in the queue. Several causes
    // may lead here, such as the harbor and the carrier falling in the same enemy turn.
    missionObjectiveIsLost = true;
    engine.runForPlayer(PLAYER_ID, prepareMissionFailed);
  }

  PREPARE_CALLBACK(prepareMissionFailed, missionFailed);

  // ---- Development aids

  /// This one stays registered in play.
  SCRIPT_CALLBACK(void, onClick, Unit unit) { utils.printUnitInfo(unit); }
};

}  // namespace

EXPORT_MAP(Map_US5_4)

}  // namespace campaign
