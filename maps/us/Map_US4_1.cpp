/*
 * Sets up a scenario and drives its seven missions through engine triggers. The start creates the
 * missions, registers the triggers, gives the squads their orders and schedules the intro, which
 * starts the missions when it ends. From then on triggers lead: finding a site plays a scene,
 * mostly a queued one that gets its return tile through a SavedTile, and the end of that scene
 * starts the mission. Capture or destruction completes the mission on a separate path, which may
 * run first. A supply truck on the jungle tile wins the map, and the loss of the carrier ends it
 * in defeat.
 */
#include "library/text/JP3.h"
#include "library/text/US4.h"
#include "maps/us/US4Map.h"

namespace campaign {
namespace {

// An id ties together a row in missions and the status calls of the handlers. A new mission needs
// an id here, a row below and a line in startTheMission.
constexpr struct {
  MissionId protectAC{1}, enterJungle{2}, destroyFleet{3}, captureDestroyHarbor{4}, captureDestroyOutpost{5};
  MissionId captureDestroyAirfield{6}, destroyArtillery{7};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.protectAC, Rank::primary, Text::T_CAMP_US4_1_PRIMARY1, 100},
    {missionIds.enterJungle, Rank::primary, Text::T_CAMP_US4_1_PRIMARY2, 100},
    {missionIds.destroyFleet, Rank::secondary, Text::T_CAMP_US4_1_SECONDARY1, 50},
    {missionIds.captureDestroyHarbor, Rank::secondary, Text::T_MISSION_CAP_DESTROY_HARBOR, 50},
    {missionIds.captureDestroyOutpost, Rank::secondary, Text::T_MISSION_CAP_DESTROY_OUTPOST, 50},
    {missionIds.captureDestroyAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
    {missionIds.destroyArtillery, Rank::secondary, Text::T_CAMP_US4_1_SECONDARY5, 50},
};

// Each of the fourteen squads has exactly one row in startOrders. A squad added here without a row
// there gets no order from addAiOrders.
constexpr struct {
  SquadId fleet{1}, warplanes{2}, artillery{3}, airfieldDefenders{4}, artilleryDefenders{5}, cityDefenders{6};
  SquadId bridgeAmbush{7}, reinforcements{8}, harborDefender{9}, bridgeBunker{10};
  SquadId mgNestWest{11}, mgNestSouth{12}, mgNestAirfield{13}, lastDefender{14};
} enemySquadIds;

// The triggers match the carrier by its template. This id serves where the code needs the one ship
// itself: for its plane, its reinforcement points and the tile where the landing craft appear.
constexpr UnitId playerCarrierId{6};
constexpr UnitId japaneseHarbor{1};
constexpr UnitId bridgeAT{16};
// Unit 13 is also in camoflagedUnits, and so is bridgeAT with id 16, so these two are both
// camouflaged at the start and frozen in the AI's turns.
constexpr auto frozenCityDefenders = unitIds(12, 13);
constexpr auto camoflagedUnits = unitIds(4, 13, 15, 16, 18, 19, 23, 24, 25, 40);

// Victory hangs on this single tile. The order of lastDefender lies beside it on {1, 11}, so the
// two belong together when the goal is moved.
constexpr Tile jungle{1, 10};
constexpr Tile harbor{11, 9};
constexpr Tile outpost{8, 10};
constexpr Tile airfield{13, 16};
constexpr Tile artillery{11, 5};
// The edge and the inner tile are passed as a pair, to the carrier at the start and to the harbor
// in harborCapturedDestroyed.
constexpr Tile reinforcementEdge{34, 19};
constexpr Tile reinforcementInner{33, 16};

// Every squad starts on the defence. In this class only the reinforcements squad gets something
// else later, when airfieldCapturedDestroyed sends it to the outpost.
constexpr OrderRow startOrders[]{
    {enemySquadIds.fleet, Tile{21, 11}, 5, AiOrder::DEFEND},
    {enemySquadIds.warplanes, Tile{21, 11}, 7, AiOrder::DEFEND},
    {enemySquadIds.artillery, artillery, 1, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefenders, airfield, 1, AiOrder::DEFEND},
    {enemySquadIds.artilleryDefenders, Tile{10, 1}, 2, AiOrder::DEFEND},
    {enemySquadIds.cityDefenders, outpost, 2, AiOrder::DEFEND},
    {enemySquadIds.bridgeAmbush, Tile{3, 11}, 1, AiOrder::DEFEND},
    {enemySquadIds.reinforcements, Tile{6, 17}, 2, AiOrder::DEFEND},
    {enemySquadIds.harborDefender, harbor, 3, AiOrder::DEFEND},
    {enemySquadIds.bridgeBunker, Tile{7, 4}, 2, AiOrder::DEFEND},
    {enemySquadIds.mgNestWest, Tile{3, 10}, 3, AiOrder::DEFEND},
    {enemySquadIds.mgNestSouth, Tile{9, 3}, 3, AiOrder::DEFEND},
    {enemySquadIds.mgNestAirfield, Tile{12, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.lastDefender, Tile{1, 11}, 1, AiOrder::DEFEND},
};

// Counts sinkings over the three ship types together, so it has to match the number of such ships
// on the map. With a larger value the countdown would not reach 0, and with a smaller one the
// mission would end while ships are still afloat.
constexpr int fleetSize = 5;
// Both ship loops in setTriggers run over this list. A type left out would neither reveal the
// fleet nor count when it sinks.
constexpr TemplateId fleetTemplates[]{Units::JP_SHIP_BS, Units::JP_SHIP_DESTROYER, Units::JP_SUBMARINE};

constexpr Discovery airfieldDiscovery{
    airfield, {Text::T_CAMP_US4_1_SECONDARY4_FLAVOR1, 3s}, {Text::T_CAMP_US4_1_SECONDARY4_FLAVOR2, 3s}};

/// Bring a supply truck from the carrier into the jungle. Five sites on the way become goals as they are found.
class Map_US4_1 final : public US4Map {
  using US4Map::US4Map;

  // A sighting reaches the trigger callback as an argument, but the queued scene takes none, so
  // the tile travels between the two in a saved value. Each site has its own pair of keys, because
  // scenes for several sites can be waiting at once and must not overwrite each other's tile.
  SavedTile seeingUnitHarbor{*this, "seeingUnitHarborX", "seeingUnitHarborY"};
  SavedTile seeingUnitOutpost{*this, "seeingUnitOutpostX", "seeingUnitOutpostY"};
  SavedTile seeingUnitAirfield{*this, "seeingUnitAirfieldX", "seeingUnitAirfieldY"};
  SavedTile seeingUnitArtillery{*this, "seeingUnitArtilleryX", "seeingUnitArtilleryY"};
  SavedTile attackedUnit{*this, "attackedUnitX", "attackedUnitY"};
  SavedTile carrierTile{*this, "carrierX", "carrierY"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    engine.setMissionProgress(missionIds.destroyFleet, fleetSize);  // a ship may sink before the fleet is found
    setTriggers();
    addAiOrders();
    planesInCarrier(playerCarrierId, Units::US_PLANE_LIGHT, 1);
    camoflageUnits();
    engine.gainGold(PLAYER_ID, 700);
    engine.setReinforcementPoints(playerCarrierId, reinforcementEdge, reinforcementInner);
    engine.fortifyUnit(UnitId{34});
    engine.fortifyUnit(bridgeAT);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    // The filter names a unit type and not a unit id, so a truck that arrives later by landing
    // craft wins here just like any other supply truck of the player.
    engine.addOnEnterTileTrigger(jungle, {PLAYER_ID, Units::US_SUPPLYTRUCK}, Stop::yes, supplyTruckReachedJungle);
    for (const TemplateId ship : fleetTemplates) {
      engine.addOnUnitSightedTrigger({ANY, ship}, Announce::yes, enemyFleetSighted);
    }
    for (const TemplateId ship : fleetTemplates) engine.addOnUnitDestroyedTrigger({ANY, ship}, shipDestroyed);
    watchBuilding(Units::JP_HARBOR, harborSighted, harborCapturedDestroyed);
    watchBuilding(Units::JP_HEADQUARTER, outpostSighted, outpostCapturedDestroyed);
    watchBuilding(Units::JP_AIRFIELD, airfieldSighted, airfieldCapturedDestroyed);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_ARTILLERY}, artilleryAttacked);
    engine.addOnUnitSightedTrigger({ANY, Units::JP_ARTILLERY}, Announce::yes, artillerySighted);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_ARTILLERY}, artilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, artilleryDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, reduceCitydefenderAP);
  }

  // Capture and destruction share one callback, so either completes the mission. That callback has
  // to remove itself, as the three passed in here do, because a building can be captured first and
  // destroyed later.
  void watchBuilding(TemplateId building, CallbackFor<Sighted> sighted, const Callback<void()>& capturedDestroyed) {
    engine.addOnUnitSightedTrigger({ANY, building}, Announce::yes, sighted);
    engine.addOnUnitCapturedTrigger({ANY, building}, capturedDestroyed);
    engine.addOnUnitDestroyedTrigger({ANY, building}, capturedDestroyed);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  void camoflageUnits() { utils.camouflageSquad(camoflagedUnits); }

  // Runs at the start of each AI turn and not just once at the start of the game, so units 12, 13
  // and 16 are frozen anew every time the AI is about to act.
  SCRIPT_CALLBACK(void, reduceCitydefenderAP) {
    for (const UnitId defender : frozenCityDefenders) freeze(defender);
    freeze(bridgeAT);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_1_INTRO_FLAVOR1, 3s);
    co_await engine.moveCameraEx(outpost, 0.5, 5s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_1_INTRO_FLAVOR2, 7s);

    co_await engine.moveCameraEx(jungle, 1, 3s, Block::no);
    // The fog around the goal is lifted only while the marker and the line are shown. The
    // Reveal::no call below has to name the same area, or it would stay in view after the intro.
    engine.revealFogOfWar(jungle, 1, Reveal::yes);
    engine.showMarkerAt(jungle);
    engine.displaySubtitle(Text::T_CAMP_US4_1_INTRO_FLAVOR3);
    co_await engine.wait(5s);
    engine.hideMarkerAt(jungle);
    engine.revealFogOfWar(jungle, 1, Reveal::no);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx({30, 13}, 0.5, 5s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_1_INTRO_FLAVOR4, 7s);

    constexpr Tile carrierStart{32, 16};
    co_await engine.moveCameraEx(carrierStart, 1, 3s, Block::no);
    engine.showScaledMarkerAt(carrierStart, BIG_SHIP_MARKER_SCALE);
    engine.displaySubtitle(Text::T_CAMP_US4_1_INTRO_FLAVOR5);
    co_await engine.wait(5s);
    co_await leaveSite(carrierStart, {30, 14});
    startTheMission();
  }

  // Only the two primary missions begin at once. The five secondary ones wait for startIfNew at
  // the end of their discovery scenes. The progress of destroyFleet is left alone, since
  // onGameStart has already set it.
  void startTheMission() {
    engine.setMissionStatus(missionIds.protectAC, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.enterJungle, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroyFleet, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.captureDestroyHarbor, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.captureDestroyOutpost, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.destroyArtillery, MissionStatus::NOT_STARTED);
  }

  // ---- Steps that the scenes share

  /// A cutscene of one line about a site.
  Task showSite(Tile site, Subtitle line, Tile returnTile) {
    co_await startSceneAt(site);
    co_await markSite(site, line);
    co_await leaveSite(site, returnTile);
  }

  /// The marker and the line stay up.
  Task markSite(Tile site, Subtitle line) {
    engine.showMarkerAt(site);
    engine.displaySubtitle(line.text);
    co_await engine.wait(line.duration);
  }

  // The counterpart of markSite: it takes down the marker on the same tile and then ends the scene
  // at returnTile. A scene that uses markSite without it must hide the marker itself, as
  // artilleryAttackedCutscene does.
  Task leaveSite(Tile site, Tile returnTile) {
    engine.hideMarkerAt(site);
    co_await endSceneAt(returnTile);
  }

  // ---- The enemy fleet

  /// Not queued: it plays at once, even over another scene.
  SCRIPT_CALLBACK(Task, enemyFleetSighted, Sighted sighting) {
    // Both tiles are read before the first wait, because the scene lasts several seconds and the
    // ship or its observer may have moved or sunk by then.
    const Tile seeingUnit = sighting.seeingUnit.getTile();
    const Tile ship = sighting.seenUnit.getTile();
    // Removed before the first co_await, so another ship that comes into view during the scene
    // does not start it again.
    engine.removeTrigger(enemyFleetSighted);
    co_await showSite(ship, {Text::T_CAMP_US4_1_SECONDARY1_FLAVOR1, 5s}, seeingUnit);
    co_await engine.wait(1s);
    startIfNew(missionIds.destroyFleet);
  }

  // The progress counts down from 5. The first four sinkings leave 4, 3, 2 and 1 and queue the
  // popup; the fifth leaves 0, completes the mission and brings in the landing craft. No status is
  // checked, so ships sunk before the fleet was sighted count too.
  SCRIPT_CALLBACK(Task, shipDestroyed) {
    utils.decrementMissionProgress(missionIds.destroyFleet);
    if (engine.getMissionProgress(missionIds.destroyFleet) > 0) {
      co_await queueScene(shipsLeftPopup);
      co_return;
    }
    engine.setMissionStatus(missionIds.destroyFleet, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(shipDestroyed);
    co_await engine.wait(2s);
    co_await prepareSupplytruckFromACcutscene();
  }

  SCRIPT_CALLBACK(Task, shipsLeftPopup) {
    // Read when the popup plays and not when the ship sank. If the first two ships sink before the
    // popup comes on, it says 3 and not 4.
    const int remaining = engine.getMissionProgress(missionIds.destroyFleet);
    co_await showPopup({Text::T_CAMP_US4_1_SECONDARY1_COUNTER, 2s}, "remainingShips", remaining);
  }

  PREPARE_CALLBACK(prepareSupplytruckFromACcutscene, playSupplytruckFromACcutscene);

  SCRIPT_CALLBACK(Task, playSupplytruckFromACcutscene) {
    const auto carrier = tileOf(playerCarrierId);
    // At least two seconds have passed since the last sinking, and the carrier may be gone.
    // Returning before startCutscene leaves no cutscene open.
    if (!carrier) co_return;
    engine.startCutscene();
    carrierTile.store(*carrier);
    const Tile launchTile = carrierTile.read().value_or(*carrier);
    co_await engine.moveCameraEx(launchTile, 0.7, 3s, Block::yes);
    launchLandingCraft(Units::US_SUPPLYTRUCK, launchTile);
    co_await engine.wait(1s);
    launchLandingCraft(Units::US_TANK_LIGHT, launchTile);
    co_await engine.wait(1s);
    launchLandingCraft(Units::US_INFANTRY_MG, launchTile);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_4_SECONDARY1_FLAVOR1, 3s);  // it has no line of its own
    engine.stopCutscene();
  }

  // All three calls pass the carrier's own tile, which the ship occupies, so the search for a free
  // tile is what gives each craft its place.
  void launchLandingCraft(TemplateId cargo, Tile carrier) {
    engine.spawnUnitWithTransporterFreeTileSearch(PLAYER_ID, Units::US_SHIP_LCT, cargo, carrier, NO_SQUAD);
  }

  // ---- The harbor

  SCRIPT_CALLBACK(Task, harborSighted, Sighted sighting) {
    // The tile is saved first, because the queued scene reads it, and the trigger is removed
    // before the wait, so a second sighting cannot queue the scene twice. The outpost and the
    // airfield keep the same order.
    seeingUnitHarbor.store(sighting.seeingUnit.getTile());
    engine.removeTrigger(harborSighted);
    co_await queueScene(harborSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, harborSightedCutscene) {
    const Tile seeingUnit = seeingUnitHarbor.read().value_or(harbor);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(harbor, 1, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_1_SECONDARY3_FLAVOR1, 3s);
    co_await markSite(harbor, {Text::T_CAMP_US4_1_SECONDARY3_FLAVOR2, 3s});
    co_await leaveSite(harbor, seeingUnit);
    // The harbor may have been captured or destroyed while the scene was waiting or playing.
    // Setting IN_PROGRESS without a check would then overwrite ACCOMPLISHED.
    startIfNew(missionIds.captureDestroyHarbor);
  }

  SCRIPT_CALLBACK(void, harborCapturedDestroyed) {
    engine.setMissionStatus(missionIds.captureDestroyHarbor, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(harborCapturedDestroyed);
    engine.setReinforcementPoints(japaneseHarbor, reinforcementEdge, reinforcementInner);
  }

  // ---- The outpost

  SCRIPT_CALLBACK(Task, outpostSighted, Sighted sighting) {
    seeingUnitOutpost.store(sighting.seeingUnit.getTile());
    engine.removeTrigger(outpostSighted);
    co_await queueScene(outpostSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, outpostSightedCutscene) {
    const Tile seeingUnit = seeingUnitOutpost.read().value_or(outpost);
    co_await startSceneAt(outpost);
    co_await markSite(outpost, {Text::T_CAMP_US4_1_SECONDARY2_FLAVOR1, 3s});
    // markSite leaves its line up, so the first line is cleared before the second one appears.
    co_await utils.hideDialogue();
    co_await markSite(outpost, {Text::T_CAMP_US4_1_SECONDARY2_FLAVOR2, 3s});
    co_await leaveSite(outpost, seeingUnit);
    startIfNew(missionIds.captureDestroyOutpost);
  }

  SCRIPT_CALLBACK(void, outpostCapturedDestroyed) {
    engine.removeTrigger(outpostCapturedDestroyed);
    engine.setMissionStatus(missionIds.captureDestroyOutpost, MissionStatus::ACCOMPLISHED);
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, airfieldSighted, Sighted sighting) {
    seeingUnitAirfield.store(sighting.seeingUnit.getTile());
    engine.removeTrigger(airfieldSighted);
    co_await queueScene(airfieldSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, airfieldSightedCutscene) {
    // Hands over the optional tile as it is, while the other scenes choose their own fallback with
    // value_or.
    co_await playDiscovery(airfieldDiscovery, seeingUnitAirfield.read());
    startIfNew(missionIds.captureDestroyAirfield);
  }

  SCRIPT_CALLBACK(void, airfieldCapturedDestroyed) {
    engine.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(airfieldCapturedDestroyed);
    // The old order on {6, 17} has to go first, since a removal after the strike order would take
    // that away too. The squad then heads for the outpost, so the fall of the airfield sets off a
    // counterattack.
    engine.removeAllOrders(enemySquadIds.reinforcements);
    orders.strikeAndHold(enemySquadIds.reinforcements, outpost, 2, killAndSearch);
  }

  // ---- The artillery: found by a sighting or by an attack, whichever comes first

  SCRIPT_CALLBACK(Task, artillerySighted, Sighted sighting) {
    seeingUnitArtillery.store(sighting.seeingUnit.getTile());
    co_await discoverArtillery(artillerySightedCutscene);
  }

  SCRIPT_CALLBACK(Task, artilleryAttacked, HasAttacked attack) {
    // Returns before any trigger is removed, so a later attack or sighting can still reveal the
    // artillery.
    if (!attack.defender) co_return;
    attackedUnit.store(attack.defender->getTile());
    co_await discoverArtillery(artilleryAttackedCutscene);
  }

  // Both triggers go before the scene is queued. Otherwise a sighting followed by an attack would
  // play two discovery scenes.
  Task discoverArtillery(Scene scene) {
    engine.removeTrigger(artilleryAttacked);
    engine.removeTrigger(artillerySighted);
    co_await queueScene(scene);
  }

  SCRIPT_CALLBACK(Task, artillerySightedCutscene) {
    const Tile seeingUnit = seeingUnitArtillery.read().value_or(artillery);
    co_await showSite(artillery, {Text::T_CAMP_US4_1_SECONDARY5_FLAVOR1, 3s}, seeingUnit);
    startIfNew(missionIds.destroyArtillery);
  }

  SCRIPT_CALLBACK(Task, artilleryAttackedCutscene) {
    const Tile defender = attackedUnit.read().value_or(artillery);
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(artillery, 1, 2s, Block::yes);
    // This scene lifts the fog, unlike the one for a sighting, because here the artillery was
    // noticed by an attack and may not have been seen yet.
    engine.revealFogOfWar(artillery, 1, Reveal::yes);
    co_await markSite(artillery, {Text::T_CAMP_US4_1_SECONDARY5_FLAVOR1, 3s});
    engine.hideMarkerAt(artillery);
    engine.revealFogOfWar(artillery, 1, Reveal::no);
    co_await endSceneAt(defender);
    startIfNew(missionIds.destroyArtillery);
  }

  /// One piece is enough. A captured one, which can no longer be destroyed, counts as destroyed.
  SCRIPT_CALLBACK(void, artilleryDestroyed) {
    engine.setMissionStatus(missionIds.destroyArtillery, MissionStatus::ACCOMPLISHED);
  }

  // ---- Victory

  SCRIPT_CALLBACK(Task, supplyTruckReachedJungle) {
    // The outcome is settled before the four seconds of waiting, in which other triggers can still
    // fire. When decide returns false, no mission is marked and no victory scene plays.
    if (!ending.decide(Ending::victory)) co_return;
    engine.setMissionStatus(missionIds.enterJungle, MissionStatus::ACCOMPLISHED);
    // Protecting the carrier has no end point of its own, so it is completed only here, together
    // with the victory.
    engine.setMissionStatus(missionIds.protectAC, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(4s);
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US4_1_VICTORY_FLAVOR1);  // stays up until `victoryEndGame` hides it
    co_await engine.wait(5s);
    co_await utils.endCutscene();
    // Comes after endCutscene, so that the player cannot act between the end of the scene and the
    // end of the game.
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
};

}  // namespace

EXPORT_MAP(Map_US4_1)

}  // namespace campaign
