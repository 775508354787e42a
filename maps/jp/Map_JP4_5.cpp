/*
 * Runs a mission in which the battleship must reach a shipyard, is taken off the map, and returns
 * stronger on the player's fourth turn start after that. Meanwhile destroyers and single planes
 * are sent at the yard, whose loss means defeat until the upgrade is done. Sightings, attacks and
 * the end of the upgrade open the scenes that start the other missions, and tests for a new
 * mission keep a scene from playing twice. Upgrade, harbor and carrier may be finished in any
 * order, as each one checks for victory. Saved variables carry the turn count, the wave switch and
 * the new ship's id.
 */
#include "library/mission_framework.h"
#include "library/text/JP4.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId upgradeLeviathan{1}, destroyHarbor{2}, destroyAC{3}, defeatShips{4}, captureDestroyAirfield{5};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.upgradeLeviathan, Rank::primary, Text::T_CAMP_JP4_5_PRIMARY1, 25},
    {missionIds.destroyHarbor, Rank::primary, Text::T_CAMP_JP4_5_PRIMARY2, 75},
    {missionIds.destroyAC, Rank::primary, Text::T_CAMP_JP4_5_PRIMARY3, 75},
    {missionIds.defeatShips, Rank::secondary, Text::T_CAMP_JP4_5_SECONDARY1, 25},
    {missionIds.captureDestroyAirfield, Rank::secondary, Text::T_CAMP_JP4_5_SECONDARY2, 25},
};

constexpr struct {
  SquadId firstPlanes{31}, artillery1{1}, artillery2{2}, artillery3{3}, artillery4{4}, artillery5{5};
  SquadId islandLeft{6}, harbor{7}, watchtowerAirfield{9}, airfield{10}, destroyer{8};
  SquadId harborSubmarine{11}, enemyACdestroyer{12}, airfieldDefensePlane{13};
  SquadId shipReinforcements{20}, planeACdefenders{21}, planes{30}, destroyerAttackers{40}, mines{50};
  SquadId submarineAttackers{41};  // never filled
} enemySquadIds;

constexpr UnitId playerShipyard{0};
constexpr UnitId enemyHarbor{2};
constexpr UnitId playerHarbor{3};
constexpr UnitId leviathanId{4};
constexpr UnitId enemyAirfield{6};
constexpr UnitId enemyAC{7};
constexpr UnitId playerAC{26};
// Several names here also occur in enemySquadIds with other numbers: artillery2 is unit 12 but
// squad 2. Fortifying goes by the unit id, orders by the squad id.
constexpr UnitId artillery1{8};
constexpr UnitId artillery2{12};
constexpr UnitId artillery3{11};
constexpr UnitId artillery4{23};
constexpr UnitId artillery5{27};
constexpr UnitId antiAirLeftIsland{16};
constexpr UnitId fortifiedIds[]{artillery1, artillery2,        artillery3, artillery4,
                                artillery5, antiAirLeftIsland, UnitId{22}, UnitId{24}};

constexpr Tile shipyardTile{7, 32};
// Serves as the spawn tile of the upgraded ship, as the target of the attacking destroyers and as
// the fallback view when no attacker tile was stored. Moving it changes all three.
constexpr Tile slipway{9, 31};
constexpr Tile carrierTile{3, 5};
constexpr Tile harborTile{23, 10};
constexpr Tile airfieldTile{23, 16};
constexpr Tile airfieldDefensePost{23, 18};
// Five neighbouring tiles in row 14, from x 12 to x 16. Entering one of them calls up the
// carrier's reinforcements.
constexpr Tile southernLine[]{{12, 14}, {13, 14}, {14, 14}, {15, 14}, {16, 14}};

// Squads that are spawned during play are not listed; the code that spawns them gives them their
// orders.
constexpr OrderRow startOrders[]{
    {enemySquadIds.firstPlanes, Tile{18, 25}, 3, AiOrder::DEFEND},
    {enemySquadIds.artillery1, Tile{3, 15}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery2, Tile{4, 13}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery3, Tile{19, 14}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery4, Tile{23, 12}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery5, Tile{15, 1}, 6, AiOrder::DEFEND},
    {enemySquadIds.islandLeft, Tile{2, 13}, 3, AiOrder::DEFEND},
    {enemySquadIds.harbor, harborTile, 3, AiOrder::DEFEND},
    {enemySquadIds.watchtowerAirfield, Tile{22, 19}, 4, AiOrder::DEFEND},
    {enemySquadIds.airfield, airfieldTile, 3, AiOrder::DEFEND},
    {enemySquadIds.destroyer, Tile{14, 14}, 3, AiOrder::DEFEND},
    {enemySquadIds.harborSubmarine, Tile{21, 6}, 4, AiOrder::DEFEND},
    {enemySquadIds.enemyACdestroyer, Tile{6, 5}, 3, AiOrder::DEFEND},
};

/// One popup for each turn of the upgrade but the last.
constexpr TextKey upgradeCounterTexts[]{Text::T_CAMP_JP4_5_PRIMARY1_COUNTER1, Text::T_CAMP_JP4_5_PRIMARY1_COUNTER2,
                                        Text::T_CAMP_JP4_5_PRIMARY1_COUNTER3};
// Must not be above the number of popup texts, which is 3: on the fourth turn startTurnCounter
// returns before it looks at this value.
constexpr int upgradeTurnOfFirstWave = 2;

// Must equal the number of rows in shipAttackers, since ships of that squad are the ones counted.
// With fewer rows the mission could not be completed.
constexpr int shipsToDestroy = 3;
constexpr Counter shipCounter{missionIds.defeatShips, shipsToDestroy, Text::T_CAMP_JP4_5_SECONDARY1_COUNTER};
constexpr SpawnRow shipAttackers[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {2, 24}, enemySquadIds.destroyerAttackers},
    {AI_ID, Units::US_SHIP_DESTROYER, {2, 21}, enemySquadIds.destroyerAttackers},
    {AI_ID, Units::US_SHIP_DESTROYER, {2, 18}, enemySquadIds.destroyerAttackers},
};
// These appear around the carrier at {3, 5} and are spawned only if it is still afloat when the
// southern line is crossed.
constexpr SpawnRow carrierPlanes[]{
    {AI_ID, Units::US_PLANE_HEAVY, {2, 5}, enemySquadIds.planeACdefenders},
    {AI_ID, Units::US_PLANE_BOMBER, {4, 5}, enemySquadIds.planeACdefenders},
    {AI_ID, Units::US_PLANE_LIGHT, {5, 5}, enemySquadIds.planeACdefenders},
};

constexpr int planeWaveRespawnInterval = 1;
// Each of the three tables holds one plane, so every loss empties the squad and arms the next
// wave.
constexpr SpawnRow planeLight[]{{AI_ID, Units::US_PLANE_LIGHT, {23, 17}, enemySquadIds.planes}};
constexpr SpawnRow planeHeavy[]{{AI_ID, Units::US_PLANE_HEAVY, {24, 16}, enemySquadIds.planes}};
constexpr SpawnRow planeBomber[]{{AI_ID, Units::US_PLANE_BOMBER, {24, 16}, enemySquadIds.planes}};
constexpr SpawnTable planeWaves[]{planeLight, planeHeavy, planeBomber};

/// Hold the shipyard while it upgrades the super-battleship, then destroy the US harbor and sink the carrier.
class Map_JP4_5 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  SavedVariable<int> turnsUntilUpgradeFinished{*this, "turnsUntilUpgradeFinished", 0};  // counts upwards
  // Needed beside the test that the airfield exists: a captured airfield still stands, but must
  // send no more planes.
  SavedVariable<bool> planeWavesInProgress{*this, "planeWavesInProgress", false};
  // The old ship is removed for the upgrade and its successor gets a new id, so leviathanId is of
  // no use from then on.
  SavedKey<UnitId> leviathanNewId{*this, "leviathanNewId"};
  SavedKey<UnitId> trespasser{*this, "trespasser"};
  // Stored at the moment of the attack, because the scene that shows the place runs later, when
  // the ship may have moved or been sunk.
  SavedTile attackerTile{*this, "attackerUnitX", "attackerUnitY"};
  // Attacking destroyers sunk before their mission is shown; the mission starts from them.
  SavedCount attackersSunkEarly{*this, "attackersSunkEarly", Cap{shipsToDestroy}};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 1700);
    for (const UnitId base : {playerHarbor, playerAC}) engine.setReinforcementPoints(base, {9, 36}, {10, 33});
    for (const UnitId unit : fortifiedIds) engine.fortifyUnit(unit);
    // The battleship starts with a health of 800; its successor in finishUpgrade gets 1800.
    if (const auto leviathan = engine.getUnitById(leviathanId)) leviathan->setHealth(800);
    // A harbor that cannot be captured leaves destruction as the way to finish its mission.
    // loadValues sets this again on resume.
    setCapturable(enemyHarbor, false);
    scheduleIntro();
  }

  void setTriggers() override {
    // By template, so that these hold for the upgraded ship too.
    constexpr UnitFilter leviathan{PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN};
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_BS_LEVIATHAN}, showAttackedWarningLeviathan);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarningAC);
    engine.addOnUnitDestroyedTrigger(leviathan, transitionToFail);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIPYARD}, onShipyardDestroyed);
    // The slipway at {9, 31} lies within this area around {7, 32}. The trigger must therefore be
    // gone before the upgraded ship appears there, since the filter matches that ship too.
    utils.addOnEnterAreaTrigger(shipyardTile, 3, leviathan, Stop::yes, onLeviathanAtShipyard);

    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HARBOR, enemyHarbor}, onHarborDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_AC, enemyAC}, onACdestroyed);
    addCaptureOrDestroyGoal(Units::US_AIRFIELD, ANY, onAirfieldCapturedDestroyed);
    // One callback is registered for three plane types and, further down, for the sighting of the
    // airfield. Whichever comes first opens the scene, and one removeTrigger ends them all.
    for (const TemplateId plane : {Units::US_PLANE_BOMBER, Units::US_PLANE_HEAVY, Units::US_PLANE_LIGHT}) {
      engine.addOnUnitHasAttackedTrigger({AI_ID, plane}, airfieldCutscene);
    }
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, onPlayerHasAttackedEnemyPlane);
    engine.addOnSquadDestroyedTrigger(enemySquadIds.planes, onPlaneDestroyed);
    addTileLine(southernLine, Stop::yes, onSouthernLineCrossedbyShip);

    engine.addOnUnitSightedTrigger({AI_ID, Units::US_AIRFIELD, enemyAirfield}, Announce::yes, airfieldCutscene);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_SHIP_AC}, Announce::yes, startACcutscene);
    engine.addOnUnitSightedTrigger({AI_ID, Units::US_HARBOR}, Announce::yes, startHarborCutscene);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_SUBMARINE}, onEnemyShipsHaveAttacked);
    // The filter also matches destroyers that guard the harbor waters or the carrier, so the
    // handler has to test the squad.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_SHIP_DESTROYER}, onEnemyShipsHaveAttacked);
    // Counts from the first turn. onShipDestroyed takes over once the mission is shown.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_DESTROYER}, onAttackerSunkEarly);
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    loadSavedVariables();
    setCapturable(enemyHarbor, false);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_INTRO_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_INTRO_FLAVOR2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_INTRO_FLAVOR3, 4s);
    co_await engine.moveCameraEx({7, 30}, 0.7, 3s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_INTRO_FLAVOR4, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.upgradeLeviathan});
  }

  // ---- The upgrade

  SCRIPT_CALLBACK(Task, onLeviathanAtShipyard) {
    // Without this the upgraded ship could start the upgrade again by moving near the shipyard.
    engine.removeTrigger(onLeviathanAtShipyard);
    co_await utils.startCutscene();
    engine.removeUnitEx(leviathanId, Animate::yes);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY1_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY1_FLAVOR2, 4s);
    co_await utils.endCutscene();
    // The counter starts with the player's next turn, so the turn in which the ship arrives is not
    // counted. The destroyers are left to the computer's side and do not appear during this scene.
    engine.addOnTurnStartTrigger({PLAYER_ID}, startTurnCounter);
    engine.runForPlayer(AI_ID, startShipAttackers);
  }

  SCRIPT_CALLBACK(Task, startTurnCounter) {
    if (ending.isDecided()) co_return;  // the shipyard fell in the computer's turn
    utils.incrementMissionProgress(missionIds.upgradeLeviathan);
    turnsUntilUpgradeFinished += 1;
    const int turn = turnsUntilUpgradeFinished;
    // There are three texts, so turns 1 to 3 show a popup and turn 4 finishes the upgrade. Adding
    // a text makes the upgrade one turn longer.
    if (turn > lengthOf(upgradeCounterTexts)) {
      co_await finishUpgrade();
      co_return;
    }
    const int progress = engine.getMissionProgress(missionIds.upgradeLeviathan);
    co_await utils.showMissionProgress(progress, upgradeCounterTexts[turn - 1]);
    if (turn == upgradeTurnOfFirstWave && !isAccomplished(missionIds.captureDestroyAirfield)) {
      // Has to be set before the call, because spawnNewPlane returns when the switch is off. If
      // the airfield has already fallen, neither happens and no wave is ever started.
      planeWavesInProgress = true;
      spawnNewPlane();  // this one comes in the player's turn
    }
  }

  Task finishUpgrade() {
    // Otherwise the next turn would count to 5, which is above 3 as well, and a second battleship
    // would be spawned.
    engine.removeTrigger(startTurnCounter);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(slipway, 0.7, 3s, Block::yes);
    const Unit leviathan = engine.spawnUnit(PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN, slipway, NO_SQUAD);
    leviathan.setHealth(1800);
    // Stored before the mission is accomplished, because from then on spawnNewPlane takes this id
    // as its target.
    leviathanNewId.store(leviathan.getId());
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY1_FLAVOR3, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY1_FLAVOR4, 5s);
    co_await utils.endCutscene();

    // From here on the loss of the shipyard is no defeat.
    engine.removeTrigger(onShipyardDestroyed);
    co_await utils.setMissionStatus(missionIds.upgradeLeviathan, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(1.5s);
    // Harbor and carrier may already be destroyed, in which case the upgrade is the last step to
    // victory. The carrier scene after it then returns at once, as its mission is no longer new.
    co_await checkForVictory();
    co_await startACcutscene();
  }

  // ---- The destroyers sent at the shipyard

  SCRIPT_CALLBACK(void, startShipAttackers) {
    spawnAll(shipAttackers);
    // The target is a tile and not a unit, for the battleship is off the map while these ships
    // approach.
    orders.strike(enemySquadIds.destroyerAttackers, slipway, 5);
  }

  SCRIPT_CALLBACK(void, onEnemyShipsHaveAttacked, HasAttacked attack) {
    const SquadId squad = attack.attacker.getSquadId();
    // Attacks by ships of other squads leave the trigger in place, so the scene waits for one of
    // the ships sent at the shipyard.
    if (squad != enemySquadIds.destroyerAttackers && squad != enemySquadIds.submarineAttackers) return;
    attackerTile.store(attack.attacker.getTile());
    engine.removeTrigger(onEnemyShipsHaveAttacked);
    // The attack may fall in the computer's turn, while the scene is meant for the player, so it
    // is passed on to the player's side.
    engine.runForPlayer(PLAYER_ID, prepareShipsHaveAttacked);
  }

  PREPARE_CALLBACK(prepareShipsHaveAttacked, onShipHasAttackedCutscene);

  SCRIPT_CALLBACK(Task, onShipHasAttackedCutscene) {
    const Tile attacker = attackerTile.read().value_or(slipway);
    co_await utils.startCutscene();
    co_await utils.revealArea(attacker, 2s, 1, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY1_FLAVOR1, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY1_FLAVOR2, 4s);
    engine.revealFogOfWar(attacker, 1, Reveal::no);
    co_await utils.endCutscene();

    // With both targets destroyed the ship mission is dropped instead of started, and no kill
    // triggers are registered for it.
    if (allAccomplished({missionIds.destroyAC, missionIds.destroyHarbor})) {
      engine.removeMission(missionIds.defeatShips);
      co_return;
    }
    // Ending the new state also stops onAttackerSunkEarly from counting. There is no wait between
    // this and the two registrations below, so no destroyer falls between the two counters or into
    // both.
    engine.setMissionStatus(missionIds.defeatShips, MissionStatus::IN_PROGRESS);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SUBMARINE}, onShipDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_SHIP_DESTROYER}, onShipDestroyed);
    // Destroyers sunk before now, say by return fire in the attack that showed them, count too.
    if (attackersSunkEarly <= 0) co_return;
    // One destroyer sunk early sets the progress to 1 and leaves two to sink. Three sunk early
    // complete the mission at once, since no further loss would come to do it.
    engine.setMissionProgress(missionIds.defeatShips, attackersSunkEarly);
    if (isDue(shipCounter)) co_await accomplishDefeatShips();
  }

  SCRIPT_CALLBACK(void, onAttackerSunkEarly, Unit ship) {
    if (ship.getSquadId() == enemySquadIds.destroyerAttackers && isNew(missionIds.defeatShips)) {
      attackersSunkEarly.increment();
    }
  }

  /// Shown at once, in either turn.
  SCRIPT_CALLBACK(Task, onShipDestroyed, Unit ship) {
    // The carrier's escort and the reinforcements include destroyers of the same type, which must
    // not count.
    if (ship.getSquadId() != enemySquadIds.destroyerAttackers) co_return;
    utils.incrementMissionProgress(missionIds.defeatShips);
    if (!isDue(shipCounter)) {
      co_await showCounter(shipCounter);
      co_return;
    }
    co_await accomplishDefeatShips();
  }

  Task accomplishDefeatShips() {
    engine.removeTrigger(onShipDestroyed);
    co_await utils.takeStage();  // after the count of a destroyer sunk in the same attack
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.defeatShips, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY1_FLAVOR3, 4s);
    utils.enablePlayerInteraction();
  }

  // ---- The carrier and the harbor: whichever is shown first leads into the other

  SCRIPT_CALLBACK(Task, startACcutscene) {
    co_await utils.takeStage();  // the other discovery may lead into this one meanwhile
    // Tested after takeStage and not before: a scene that was waiting for its turn would otherwise
    // play although the mission had been started meanwhile.
    if (!isNew(missionIds.destroyAC)) co_return;
    engine.removeTrigger(startACcutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea(carrierTile, 3s, 1, Block::yes);
    co_await engine.wait(3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY3_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY3_FLAVOR2, 5s);
    engine.revealFogOfWar(carrierTile, 1, Reveal::no);
    co_await engine.wait(1s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyAC);

    // Ends the chain between the two scenes. If the harbor was shown first, it led here and its
    // mission is no longer new; if the carrier came first, the harbor follows now.
    if (!isNew(missionIds.destroyHarbor)) co_return;
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY3_FLAVOR3, 5s);  // outside cutscene mode
    co_await engine.moveCameraEx(harborTile, 0.7, 3s, Block::yes);
    co_await startHarborCutscene();
  }

  SCRIPT_CALLBACK(Task, startHarborCutscene) {
    co_await utils.takeStage();  // the other discovery may lead into this one meanwhile
    if (!isNew(missionIds.destroyHarbor)) co_return;
    engine.removeTrigger(startHarborCutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea(harborTile, 1s, 1, Block::yes);
    // The key is one of the carrier's mission.
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY3_FLAVOR4, 5s);
    engine.revealFogOfWar(harborTile, 1, Reveal::no);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyHarbor);
    // Returns at once if the carrier scene led here, because that mission was started before the
    // harbor scene was called.
    co_await startACcutscene();
  }

  SCRIPT_CALLBACK(Task, onSouthernLineCrossedbyShip, EnterTile entry) {
    // Returning before removeTrigger lets Japanese planes cross freely without using up the event.
    if (isJapanesePlane(entry.templateId)) co_return;
    engine.removeTrigger(onSouthernLineCrossedbyShip);
    // Keeps the id of the unit that crossed, so that the carrier's planes can be sent after it
    // when the scene is over.
    trespasser.store(entry.unitId);
    co_await spawnAndWalk({AI_ID, Units::US_SHIP_BS, {8, 2}, enemySquadIds.shipReinforcements}, {8, 3}, Block::no);
    co_await spawnAndWalk({AI_ID, Units::US_SHIP_DESTROYER, {11, 2}, enemySquadIds.shipReinforcements}, {11, 3},
                          Block::no);
    if (engine.getUnitById(enemyAC)) spawnAll(carrierPlanes);

    co_await utils.startCutscene();
    co_await engine.moveCameraEx({9, 4}, 0.7, 2s, Block::yes);
    co_await engine.wait(1s);
    engine.revealFogOfWar({9, 4}, 2, Reveal::yes);  // stays revealed
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_PRIMARY3_FLAVOR5, 4s);
    co_await utils.endCutscene();

    // Orders come after the scene, so the ships and planes stay where they were placed while it
    // plays. One order covers the battleship and the destroyer, which share a squad.
    orders.holdTile(enemySquadIds.shipReinforcements, {11, 7}, 4);
    orders.strike(enemySquadIds.planeACdefenders, trespasser.read(), 3, killAndSearch);
  }

  // ---- The airfield

  SCRIPT_CALLBACK(void, airfieldCutscene) { engine.runForPlayer(PLAYER_ID, prepareAirfieldCutscene); }

  // Covers the case in which the player strikes first. Attacks on anything but an American plane
  // leave both triggers armed.
  SCRIPT_CALLBACK(void, onPlayerHasAttackedEnemyPlane, HasAttacked attack) {
    if (!attack.defender) return;
    if (!isAmericanPlane(attack.defender->getTemplateId())) return;
    engine.removeTrigger(onPlayerHasAttackedEnemyPlane);
    engine.removeTrigger(airfieldCutscene);
    engine.runForPlayer(PLAYER_ID, prepareAirfieldCutscene);
  }

  PREPARE_CALLBACK(prepareAirfieldCutscene, playAirfieldCutscene);

  SCRIPT_CALLBACK(Task, playAirfieldCutscene) {
    // Several planes may attack before the player's side gets to run the scene, and each attack
    // asks for it. Once the mission has started or the airfield has fallen, the remaining requests
    // end here.
    if (!isNew(missionIds.captureDestroyAirfield)) co_return;
    engine.removeTrigger(airfieldCutscene);
    engine.removeTrigger(onPlayerHasAttackedEnemyPlane);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(airfieldTile, 0.7, 3s, Block::yes);
    co_await engine.wait(1s);
    engine.revealFogOfWar(airfieldTile, 1, Reveal::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(airfieldTile);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY2_FLAVOR1, 3s);

    // This plane belongs to airfieldDefensePlane and not to planes, so its loss does not arm a new
    // wave.
    const UnitId plane =
        engine.spawnUnit(AI_ID, Units::US_PLANE_LIGHT, {23, 17}, enemySquadIds.airfieldDefensePlane).getId();
    co_await engine.wait(0.5s);
    co_await engine.moveUnitEx(plane, airfieldDefensePost, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY2_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY2_FLAVOR3, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_5_SECONDARY2_FLAVOR4, 4s);
    engine.removeAllMarkers();
    co_await engine.wait(1s);
    engine.revealFogOfWar(airfieldTile, 1, Reveal::no);
    co_await utils.endCutscene();

    co_await engine.wait(1s);
    co_await startIfNewAndWait(missionIds.captureDestroyAirfield);
    orders.holdTile(enemySquadIds.airfieldDefensePlane, airfieldDefensePost, 3);
  }

  /// Its registration is never removed: the round that it names comes only once.
  SCRIPT_CALLBACK(void, spawnNewPlane) {
    // The two tests cover the two ways to lose an airfield: a destroyed one is no longer found,
    // and a captured one has turned the switch off.
    if (!engine.getUnitById(enemyAirfield) || !planeWavesInProgress) return;
    spawnAll(pickAtRandom(planeWaves));
    // While the upgrade runs there is no battleship on the map, so planes go for the shipyard.
    // After it they go for the new ship by its stored id.
    const UnitId target = isAccomplished(missionIds.upgradeLeviathan) ? leviathanNewId.read() : playerShipyard;
    orders.strike(enemySquadIds.planes, target, 3);
  }

  // The next plane is armed by the loss of the last one, so at most one wave is in the air.
  SCRIPT_CALLBACK(void, onPlaneDestroyed) { armSpawner(spawnNewPlane, planeWaveRespawnInterval); }

  SCRIPT_CALLBACK(Task, onAirfieldCapturedDestroyed) {
    // A spawner that is already armed still fires, and this switch makes it return without a
    // plane. Removing onPlaneDestroyed keeps the last plane's loss from arming another.
    planeWavesInProgress = false;
    engine.removeTrigger(onPlaneDestroyed);
    co_await utils.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::ACCOMPLISHED);
  }

  // ---- Victory

  SCRIPT_CALLBACK(Task, onHarborDestroyed) {
    co_await utils.setMissionStatus(missionIds.destroyHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, onACdestroyed) {
    co_await utils.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  Task checkForVictory() {
    // Each of the three primary missions calls this when it is accomplished, so the last one leads
    // to victory whatever the order. The two secondary missions are not asked for.
    if (allAccomplished({missionIds.upgradeLeviathan, missionIds.destroyHarbor, missionIds.destroyAC})) {
      co_await startVictoryCutscene();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_JP4_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_JP4_5_VICTORY_FLAVOR2, 4s});
  }

  // ---- Defeat. The carrier gets warnings, but its loss is no defeat; with the shipyard it is the other way round.

  WARNING_CALLBACK(showAttackedWarningLeviathan, protectBuildingOrUnit, Units::JP_SHIP_BS_LEVIATHAN);
  WARNING_CALLBACK(showAttackedWarningAC, protectBuildingOrUnit, Units::JP_SHIP_AC);

  // The shipyard can fall in the computer's turn, so the defeat is passed to the player's side.
  // Until that has run its course, startTurnCounter checks whether the ending is decided.
  SCRIPT_CALLBACK(void, onShipyardDestroyed) { engine.runForPlayer(PLAYER_ID, transitionToFail); }
};

}  // namespace

EXPORT_MAP(Map_JP4_5)

}  // namespace campaign
