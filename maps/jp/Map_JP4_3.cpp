/*
 * Runs a mission in which one battleship must survive until the enemy harbor is destroyed.
 * Crossing a line of tiles spawns a group and gives it orders, and the line's callback removes
 * itself first so that it runs once. The first line also opens the two kill goals and starts the
 * counting of the battleship's kills. A saved count of warships bought and lost runs alongside,
 * and the last line reads it to size the final group. Destroying the harbor is enough for victory;
 * the airfield and the kills only settle goals of their own.
 */
#include "library/mission_framework.h"
#include "library/text/JP4.h"

namespace campaign {
namespace {

constexpr struct { MissionId destroyHarbor{1}, destroyPlanes{2}, sinkShips{3}, captureAirfield{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyHarbor, Rank::primary, Text::T_CAMP_JP4_3_PRIMARY1, 125},
    {missionIds.destroyPlanes, Rank::secondary, Text::T_CAMP_JP4_3_SECONDARY1, 50},
    {missionIds.sinkShips, Rank::secondary, Text::T_CAMP_JP4_3_SECONDARY2, 50},
    {missionIds.captureAirfield, Rank::secondary, Text::T_CAMP_JP4_3_SECONDARY3, 50},
};

constexpr struct {
  SquadId harborAttackers{1}, northAttackers{2}, planesAirfieldSouth{3}, planesAirfieldNorth{4};
  SquadId southEastAttackers{5}, squadNorthWest{6}, lastDefenders{7}, submarineDefenders1{10}, submarineDefenders2{11};
  SquadId artilleryIsland1{20}, artilleryIsland2{21}, artilleryAirfieldSouth{22}, artilleryAirfieldNorth{23};
  SquadId artilleryNorthWest{24}, MGnestAirfieldSouth{15};
  SquadId watchtowerAirfield{16}, watchtowerharbor{17}, watchtowerIsland{41};
  SquadId aaAirfieldNorth{18}, aaAirfieldSouth{19}, aaHarbor{40}, destroyersAtHarbor{30}, mines{50};
} enemySquadIds;

constexpr UnitId leviathanId{32};
// Here 0 is the id of a real unit and does not stand for a missing one.
constexpr UnitId playerHarborId{0};
constexpr UnitId airfieldSouth{2};
constexpr auto harborAaIds = unitIds(28, 44);
constexpr auto fortifiedIds = unitIds(13, 27);

constexpr Tile homeWaters{9, 3};
constexpr Tile harborPost{26, 15};
constexpr Tile airfieldSouthPost{17, 2};
constexpr Tile northWestGunPost{1, 23};
constexpr Tile triggerline3Tiles[]{{11, 17}, {12, 18}, {12, 19}, {13, 20}, {13, 21}, {14, 22}, {14, 23}};
constexpr Tile triggerline4Tiles[]{{18, 9}, {19, 10}, {19, 11}, {20, 12}, {20, 13}, {21, 14}, {21, 15}, {22, 16}};
// Registered with the same callback as triggerline4Tiles. Crossing either line calls the last
// defenders, and the one removal takes off both.
constexpr Tile minefieldTriggerLine[]{{14, 13}, {15, 12}, {15, 11}, {16, 10}, {16, 9}};

// The rows belong to three squads, and spawnAttackers gives each of them its order by name. A row
// with another squad id would need an order added there.
constexpr SpawnRow thirdLineAttackers[]{
    {AI_ID, Units::US_SHIP_DESTROYER, {26, 3}, enemySquadIds.southEastAttackers},
    {AI_ID, Units::US_SHIP_DESTROYER, {27, 5}, enemySquadIds.southEastAttackers},
    {AI_ID, Units::US_PLANE_BOMBER, {20, 25}, enemySquadIds.planesAirfieldNorth},
    {AI_ID, Units::US_PLANE_HEAVY, {20, 24}, enemySquadIds.planesAirfieldNorth},
    {AI_ID, Units::US_PLANE_LIGHT, {22, 25}, enemySquadIds.planesAirfieldNorth},
    {AI_ID, Units::US_SHIP_DESTROYER, {1, 18}, enemySquadIds.harborAttackers},
    {AI_ID, Units::US_PLANE_BOMBER, {1, 19}, enemySquadIds.harborAttackers},
    {AI_ID, Units::US_PLANE_LIGHT, {2, 18}, enemySquadIds.harborAttackers},
};

// A plane or ship counts only if the battleship itself destroys it, and only after the first line
// has been crossed.
constexpr int planesToKill = 5;
constexpr int shipsToSink = 4;
constexpr Counter planeCounter{missionIds.destroyPlanes, planesToKill, Text::T_CAMP_JP4_3_SECONDARY1_COUNTER_PLANE};
constexpr Counter shipCounter{missionIds.sinkShips, shipsToSink, Text::T_CAMP_JP4_3_SECONDARY2_COUNTER_SHIP};

/// With this many warships bought, the player meets one more of the last defenders.
constexpr int largeFleet = 4;

/// Lead the super-battleship against a US harbor and destroy it. Each line crossed on the way brings more attackers.
class Map_JP4_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Battleships and destroyers bought, less all those lost, so it may fall below 0.
  int shipsPurchasedByPlayer = 0;
  // Holds the count after each change, as the plain int does not outlast the session.
  // playBScutscene reads this copy and not the int.
  SavedKey<int> savedShipsPurchased{*this, "shipsPurchasedByPlayer"};
  // Set when the count was stored as -1, which a key never stored also reads.
  SavedKey<bool> savedShipsPurchasedBelowZero{*this, "shipsPurchasedBelowZero"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    engine.gainGold(PLAYER_ID, 2000);
    engine.setReinforcementPoints(playerHarborId, {9, 1}, {8, 3});
    for (const UnitId unit : fortifiedIds) engine.fortifyUnit(unit);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_BS_LEVIATHAN}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_AIRFIELD, airfieldSouth}, stopAttackingHint);
    // Tied to the unit id, so it is the loss of this one ship that ends the game.
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_BS_LEVIATHAN, leviathanId}, transitionToFail);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HARBOR}, onHarborDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HARBOR}, transitionToFail);  // it is to be destroyed
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD, airfieldSouth}, onAirfieldCaptured);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD, airfieldSouth}, onAirfieldDestroyed);

    addTileLine(tilesOfRow(6, 6, 14), Stop::yes, playHarborAttackCutscene);
    addTileLine(tilesOfRow(19, 1, 7), Stop::yes, playcoastArtilleryUnloadCutscene);
    addTileLine(triggerline3Tiles, Stop::yes, spawnAttackers);
    addTileLine(triggerline4Tiles, Stop::yes, playBScutscene);
    addTileLine(minefieldTriggerLine, Stop::yes, playBScutscene);

    engine.addOnUnitPurchasedTrigger(PLAYER_ID, onUnitPurchased);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_BS}, onPlayerShipDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_DESTROYER}, onPlayerShipDestroyed);
    engine.addOnTurnStartTrigger({AI_ID}, harborAaImmoveable);
  }

  /// A key never stored keeps the count at 0.
  OVERRIDE_CALLBACK(void, loadValues) {
    const int saved = savedShipsPurchased.read();
    // A stored 3 or -2 is taken over as it is. A reading of -1 is ambiguous: with the mark set it
    // is a real count, without it nothing was ever stored and the count stays 0.
    if (saved != -1 || savedShipsPurchasedBelowZero.read()) shipsPurchasedByPlayer = saved;
  }

  void addAiOrders() override {
    // These three squads go after the battleship by its unit id, so the order does not depend on
    // where it is. The squads below each hold a fixed tile instead.
    attackLeviathan(enemySquadIds.northAttackers, 3);
    attackLeviathan(enemySquadIds.planesAirfieldNorth, 3);
    attackLeviathan(enemySquadIds.planesAirfieldSouth, 3);
    orders.holdTile(enemySquadIds.submarineDefenders1, {15, 12}, 4);
    orders.holdTile(enemySquadIds.submarineDefenders2, {9, 17}, 4);
    orders.holdTile(enemySquadIds.artilleryIsland1, {11, 15}, 6);
    orders.holdTile(enemySquadIds.artilleryIsland2, {12, 13}, 6);
    orders.holdTile(enemySquadIds.artilleryAirfieldSouth, {15, 5}, 6);
    orders.holdTile(enemySquadIds.artilleryAirfieldNorth, {17, 24}, 6);
    orders.holdTile(enemySquadIds.MGnestAirfieldSouth, {18, 2}, 3);
    orders.holdTile(enemySquadIds.watchtowerAirfield, {20, 23}, 4);
    orders.holdTile(enemySquadIds.watchtowerharbor, {24, 15}, 4);
    orders.holdTile(enemySquadIds.watchtowerIsland, {17, 4}, 4);
    orders.holdTile(enemySquadIds.aaAirfieldNorth, {19, 25}, 3);
    orders.holdTile(enemySquadIds.aaAirfieldSouth, airfieldSouthPost, 3);
    orders.holdTile(enemySquadIds.aaHarbor, harborPost, 3);
    orders.holdTile(enemySquadIds.destroyersAtHarbor, {20, 12}, 5);
  }

  void attackLeviathan(SquadId squad, int radius) { orders.strike(squad, leviathanId, radius); }

  SCRIPT_CALLBACK(void, harborAaImmoveable) {
    // The trigger is left in place, so the guns are frozen anew whenever an AI turn starts.
    for (const UnitId gun : harborAaIds) freeze(gun);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR2, 3s);

    engine.displaySubtitle(Text::T_CAMP_JP4_3_INTRO_FLAVOR3);  // stays until the next line replaces it
    co_await utils.revealArea(harborPost, 3s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(harborPost);
    co_await engine.wait(2s);
    utils.hideAllMarkers();
    co_await engine.wait(1s);
    engine.revealFogOfWar(harborPost, 1, Reveal::no);

    co_await engine.moveCameraEx({13, 12}, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR4, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR5, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR6, 6s);

    co_await utils.revealArea(airfieldSouthPost, 2s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.showMarkerAt(airfieldSouthPost);
    co_await engine.wait(1s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR7, 6s);
    engine.removeAllMarkers();
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(airfieldSouthPost, 1, Reveal::no);

    co_await engine.moveCameraEx(homeWaters, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_INTRO_FLAVOR8, 6s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    // The two kill goals are not started here. They open when the first line is crossed, together
    // with the trigger that counts for them.
    startTheMission({missionIds.destroyHarbor, missionIds.captureAirfield});
  }

  // ---- The four lines

  SCRIPT_CALLBACK(Task, playHarborAttackCutscene) {
    engine.removeTrigger(playHarborAttackCutscene);
    co_await utils.startCutscene();
    co_await spawnAndWalk({AI_ID, Units::US_SHIP_DESTROYER, {1, 18}, enemySquadIds.harborAttackers}, {1, 17},
                          Block::yes);
    // The walk blocks until the bomber has left (1, 19), because the light plane is spawned on
    // that same tile next.
    co_await spawnAndWalk({AI_ID, Units::US_PLANE_BOMBER, {1, 19}, enemySquadIds.harborAttackers}, {2, 17}, Block::yes);
    engine.spawnUnit(AI_ID, Units::US_PLANE_LIGHT, {1, 19}, enemySquadIds.harborAttackers);
    co_await utils.revealArea({3, 16}, 2s, 2, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_PRIMARY1_FLAVOR1, 4s);
    engine.revealFogOfWar({3, 16}, 2, Reveal::no);
    co_await engine.moveCameraEx(homeWaters, 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_SECONDARY1_FLAVOR1, 4s);
    co_await utils.endCutscene();

    // For now the squad goes for a tile. If the third line is crossed later, spawnAttackers turns
    // it against the battleship.
    orders.strike(enemySquadIds.harborAttackers, Tile{3, 10}, 3, killAndSearch);
    co_await utils.setMissionStatus(missionIds.destroyPlanes, MissionStatus::IN_PROGRESS);
    co_await utils.setMissionStatus(missionIds.sinkShips, MissionStatus::IN_PROGRESS);
    // Registered after both goals have opened, so a kill made before this point is not counted.
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_SHIP_BS_LEVIATHAN}, onKilledByLeviathan);
  }

  SCRIPT_CALLBACK(Task, playcoastArtilleryUnloadCutscene) {
    engine.removeTrigger(playcoastArtilleryUnloadCutscene);
    co_await utils.startCutscene();
    co_await utils.revealArea({3, 22}, 2s, 3, Block::yes);  // stays revealed
    co_await engine.wait(1s);
    co_await spawnAndWalk({AI_ID, Units::US_MOBILE_AA, {1, 24}, enemySquadIds.squadNorthWest}, {2, 24}, Block::yes);
    // The truck takes (1, 24) after the anti-air unit has moved on to (2, 24). It has no squad and
    // is removed once the gun stands on (1, 23), so the hold order at the end concerns only the
    // anti-air unit and the gun.
    const UnitId truck = engine.spawnUnit(AI_ID, Units::US_TRANSPORTER, {1, 24}, NO_SQUAD).getId();
    co_await engine.wait(1s);
    engine.spawnUnit(AI_ID, Units::US_ARTILLERY, northWestGunPost, enemySquadIds.squadNorthWest);
    co_await engine.wait(2s);
    engine.removeUnitEx(truck, Animate::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_PRIMARY1_FLAVOR2, 4s);
    co_await utils.endCutscene();
    orders.holdTile(enemySquadIds.squadNorthWest, northWestGunPost, 6);
  }

  /// No cutscene mode here, and input stays free.
  SCRIPT_CALLBACK(Task, spawnAttackers) {
    engine.removeTrigger(spawnAttackers);
    spawnAll(thirdLineAttackers);
    co_await utils.revealArea({2, 17}, 3s, 2, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_PRIMARY1_FLAVOR3, 5s);
    co_await engine.wait(1s);
    engine.revealFogOfWar({2, 17}, 2, Reveal::no);
    // The orders follow once the new units are on the map, one for each squad in the table.
    // harborAttackers may still be heading for the tile given at the first line, and
    // planesAirfieldNorth has had this order since the start; newcomers and survivors now share
    // one target.
    attackLeviathan(enemySquadIds.southEastAttackers, 3);
    attackLeviathan(enemySquadIds.planesAirfieldNorth, 3);
    attackLeviathan(enemySquadIds.harborAttackers, 3);
  }

  /// The last defenders come unannounced.
  SCRIPT_CALLBACK(void, playBScutscene) {
    engine.removeTrigger(playBScutscene);
    engine.spawnUnit(AI_ID, Units::US_SHIP_BS, {25, 2}, enemySquadIds.lastDefenders);
    engine.spawnUnit(AI_ID, Units::US_SHIP_BS, {27, 3}, enemySquadIds.lastDefenders);
    // A count never stored reads -1 and fails the test just as 0 would. Five ships bought and one
    // lost give 4, which brings the extra destroyer. This callback runs once and nothing else uses
    // the count, so both counting triggers can go.
    if (savedShipsPurchased.read() >= largeFleet) {
      engine.removeTrigger(onUnitPurchased);
      engine.removeTrigger(onPlayerShipDestroyed);
      engine.spawnUnit(AI_ID, Units::US_SHIP_DESTROYER, {28, 8}, enemySquadIds.lastDefenders);
    }
    attackLeviathan(enemySquadIds.lastDefenders, 4);
  }

  // ---- The size of the player's fleet

  SCRIPT_CALLBACK(void, onUnitPurchased, Unit unit) {
    const TemplateId bought = unit.getTemplateId();
    // The same two types that onPlayerShipDestroyed takes off again. Other purchases leave the
    // count alone.
    if (bought == Units::JP_SHIP_BS || bought == Units::JP_SHIP_DESTROYER) {
      savedShipsPurchased.store(++shipsPurchasedByPlayer);
    }
  }

  SCRIPT_CALLBACK(void, onPlayerShipDestroyed) {
    savedShipsPurchased.store(--shipsPurchasedByPlayer);
    // Only -1 needs the mark, since it is the one value that loadValues cannot tell from a key
    // never stored. The mark may stay set when the count moves on, because it is consulted for -1
    // alone.
    if (shipsPurchasedByPlayer == -1) savedShipsPurchasedBelowZero.store(true);
  }

  // ---- The super-battleship's kills

  /// Return fire counts; a unit that is only caught in an area attack does not.
  SCRIPT_CALLBACK(Task, onKilledByLeviathan, HasAttacked attack) {
    if (!attack.defender) co_return;
    // Sorts the two units by side and not by who fired. If a US destroyer attacks the battleship
    // and is sunk by the return fire, it is the attacker, its health is 0 and the defender is the
    // battleship, so the kill counts as a ship.
    const bool enemyAttacks = attack.attacker.getPlayerId() == AI_ID;
    const Unit enemy = enemyAttacks ? attack.attacker : *attack.defender;
    const Unit own = enemyAttacks ? *attack.defender : attack.attacker;
    if (enemy.getHealth() > 0 || own.getTemplateId() != Units::JP_SHIP_BS_LEVIATHAN) co_return;

    const TemplateId victim = enemy.getTemplateId();
    // Battleships and destroyers are the only vessels that count. A carrier, for example, adds to
    // neither goal.
    if (victim == Units::US_SHIP_BS || victim == Units::US_SHIP_DESTROYER) {
      co_await countKill(shipCounter, prepareLeviathanShipKills);
    } else if (isAmericanPlane(victim)) {
      co_await countKill(planeCounter, prepareLeviathanPlaneKills);
    }
  }

  // The counter is taken by value, so the coroutine has its own copy across the wait. The goal is
  // checked after that second, because another kill may have completed it in the meantime.
  Task countKill(Counter counter, PlainCallback prepare) {
    co_await engine.wait(1s);
    if (!isAccomplished(counter.mission)) count(counter, prepare);
  }

  // Each prepare callback leads to the display callback named beside it, where showOrAccomplish
  // either shows the new number or closes the goal.
  PREPARE_CALLBACK(prepareLeviathanShipKills, displayLeviathanShipKills);
  PREPARE_CALLBACK(prepareLeviathanPlaneKills, displayLeviathanPlaneKills);

  SCRIPT_CALLBACK(Task, displayLeviathanShipKills) { co_await showOrAccomplish(shipCounter); }
  SCRIPT_CALLBACK(Task, displayLeviathanPlaneKills) { co_await showOrAccomplish(planeCounter); }

  // ---- The southern airfield

  SCRIPT_CALLBACK(Task, onAirfieldCaptured, Captured capture) {
    removeAirfieldTriggers();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(capture.captured.getTile(), 0.7, 2s, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_SECONDARY3_FLAVOR1, 5s);
    co_await utils.endCutscene();
    co_await utils.setMissionStatus(missionIds.captureAirfield, MissionStatus::ACCOMPLISHED);
  }

  SCRIPT_CALLBACK(Task, onAirfieldDestroyed) {
    removeAirfieldTriggers();
    co_await utils.setMissionStatus(missionIds.captureAirfield, MissionStatus::FAILED);
  }

  // Capture and destruction each settle the airfield goal. Whichever comes first removes both
  // triggers, so a captured airfield that is destroyed later does not turn the success into a
  // failure.
  void removeAirfieldTriggers() {
    engine.removeTrigger(onAirfieldDestroyed);
    engine.removeTrigger(onAirfieldCaptured);
  }

  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_AIRFIELD);

  // ---- Victory

  SCRIPT_CALLBACK(Task, onHarborDestroyed) {
    engine.removeTrigger(onHarborDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  Task checkForVictory() {
    // Only the harbor is asked for, so open or failed secondary goals do not hold up the victory.
    if (isAccomplished(missionIds.destroyHarbor)) co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    // The camera can count on finding the ship, as its loss would already have led to defeat.
    co_await moveCameraToUnit(leviathanId, 2s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_VICTORY_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP4_3_VICTORY_FLAVOR2, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    co_await victoryEndGame();
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_BS_LEVIATHAN);
};

}  // namespace

EXPORT_MAP(Map_JP4_3)

}  // namespace campaign
