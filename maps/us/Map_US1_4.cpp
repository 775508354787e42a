/*
 * Runs a map on which three harbors must fall, by destruction or capture, and each fall draws a
 * counter-move. Both events lead to the same callback for a harbor, which sets its goal, calls
 * checkForVictory and, for the north and east ones, has a ship group spawned for the computer
 * player. The group moves in, its camera tiles go into a saved slot, and a scene for the player
 * shows it. The airfield is a side goal that opens on contact and ends the plane waves when it
 * falls. Counter, marks and tiles are saved because these steps run for different players.
 */
#include "library/PlaneWaves.h"
#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId destroyNorthHarbor{1}, destroyEastHarbor{2}, destroySouthHarbor{3}, destroyAirfield{4};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyNorthHarbor, Rank::primary, Text::T_CAMP_US1_4_PRIMARY1, 50},
    {missionIds.destroyEastHarbor, Rank::primary, Text::T_CAMP_US1_4_PRIMARY2, 75},
    {missionIds.destroySouthHarbor, Rank::primary, Text::T_CAMP_US1_4_PRIMARY3, 100},
    {missionIds.destroyAirfield, Rank::secondary, Text::T_CAMP_US1_4_SECONDARY, 50},
};

constexpr struct {
  SquadId northHarborDefender{1}, topShips{2}, planeAttackWave{3}, reinforcement{4};
  SquadId southHarborDefense{5}, eastHarborDefense{6}, mines{7};
  SquadId northHarborArty1{8}, northharborArty2{9}, centerArty1{10}, centerArty2{11}, centerArty3{12};
  SquadId airfieldArty1{13}, airfieldArty2{14}, cliffArty1{15}, cliffArty2{16}, eastHarborArty{17};
  SquadId southHarborArty1{18}, southHarborArty2{19}, southHarborArty3{20};
  SquadId buildings{21}, reinforcementPlane{22};
} enemySquadIds;

constexpr auto northHarborIds = unitIds(22, 23, 31, 32);
constexpr auto coastArtilleryIds = unitIds(4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21);
constexpr auto southHarborIds = unitIds(24, 25, 26);
constexpr auto eastHarborIds = unitIds(33, 34, 35);
constexpr auto mineIds = unitIds(39, 40, 41, 42, 43);

// The ids go into the trigger filters and the tiles below into the camera work, so a building that
// moves needs its tile changed here.
constexpr UnitId northHarborId{0};
constexpr UnitId southHarborId{1};
constexpr UnitId eastHarborId{2};
constexpr UnitId airfieldId{3};
constexpr UnitId carrierId{7};

constexpr Tile northHarbor{6, 24};
constexpr Tile eastHarbor{35, 27};
constexpr Tile southHarbor{24, 4};
constexpr Tile airfield{22, 18};

// The rows of one squad stand in sequence: topShips first attacks and then defends, both with the
// tile (3, 7). The other squads have one row.
constexpr OrderRow startOrders[]{
    {enemySquadIds.northHarborArty1, Tile{4, 23}, 6, AiOrder::DEFEND},
    {enemySquadIds.northharborArty2, Tile{6, 25}, 6, AiOrder::DEFEND},
    {enemySquadIds.centerArty1, Tile{14, 15}, 6, AiOrder::DEFEND},
    {enemySquadIds.centerArty2, Tile{15, 8}, 6, AiOrder::DEFEND},
    {enemySquadIds.centerArty3, Tile{18, 11}, 6, AiOrder::DEFEND},
    {enemySquadIds.airfieldArty1, Tile{20, 18}, 6, AiOrder::DEFEND},
    {enemySquadIds.airfieldArty2, Tile{23, 20}, 6, AiOrder::DEFEND},
    {enemySquadIds.cliffArty1, Tile{27, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.cliffArty2, Tile{27, 14}, 6, AiOrder::DEFEND},
    {enemySquadIds.eastHarborArty, Tile{36, 27}, 6, AiOrder::DEFEND},
    {enemySquadIds.southHarborArty1, Tile{22, 3}, 6, AiOrder::DEFEND},
    {enemySquadIds.southHarborArty2, Tile{25, 4}, 6, AiOrder::DEFEND},
    {enemySquadIds.southHarborArty3, Tile{27, 2}, 6, AiOrder::DEFEND},
    {enemySquadIds.northHarborDefender, Tile{8, 19}, 5, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.eastHarborDefense, Tile{31, 24}, 5, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.southHarborDefense, Tile{29, 8}, 7, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.topShips, Tile{3, 7}, 8, AiOrder::ATTACK, killAndSearch},
    {enemySquadIds.topShips, Tile{3, 7}, 8, AiOrder::DEFEND},
};

// The interval between waves; addAiOrders arms them with two less, 4 - 2 = 2.
constexpr int planeWaveRespawnInterval = 4;
constexpr Tile waypointTable[]{{6, 20}, {32, 24}, {25, 7}};
// The wave tables pick from these by index, and within a wave no index is used twice, so planes
// that spawn together have a tile each: the first wave takes 1 to 3, the second 3 and 2, the third
// 0 and 1.
constexpr Tile airfieldTiles[]{{20, 17}, {21, 17}, {22, 17}, {23, 18}};
constexpr SpawnRow planeWaveUnits1[]{
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[1], enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[2], enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[3], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeWaveUnits2[]{
    {AI_ID, Units::JP_PLANE_HEAVY, airfieldTiles[3], enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[2], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeWaveUnits3[]{
    {AI_ID, Units::JP_PLANE_BOMBER, airfieldTiles[0], enemySquadIds.planeAttackWave},
    {AI_ID, Units::JP_PLANE_LIGHT, airfieldTiles[1], enemySquadIds.planeAttackWave},
};

constexpr Tile westTiles[]{{0, 16}, {0, 18}, {0, 19}};
// Matched by index with westReinforcements: the destroyer from (0, 16) goes to (2, 16). The table
// and this list must keep the same length and order.
constexpr Tile westMoveTiles[]{{2, 16}, {2, 18}, {2, 19}};
constexpr SpawnRow westReinforcements[]{
    {AI_ID, Units::JP_SHIP_DESTROYER, westTiles[0], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_SHIP_DESTROYER, westTiles[1], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_PLANE_LIGHT, westTiles[2], enemySquadIds.reinforcement},
};

constexpr Tile southTiles[]{{43, 0}, {40, 0}, {38, 0}, {38, 0}, {36, 0}};  // a ship and a plane share (38, 0)
// The two that come in at (38, 0) part here: the destroyer goes to (36, 3), the heavy plane to
// (39, 2).
constexpr Tile southMoveTiles[]{{41, 3}, {38, 3}, {36, 3}, {39, 2}, {35, 3}};
constexpr SpawnRow southReinforcements[]{
    {AI_ID, Units::JP_SHIP_DESTROYER, southTiles[0], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_SHIP_BS, southTiles[1], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_SHIP_DESTROYER, southTiles[2], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_PLANE_HEAVY, southTiles[3], enemySquadIds.reinforcement},
    {AI_ID, Units::JP_PLANE_LIGHT, southTiles[4], enemySquadIds.reinforcement},
};

constexpr Tile eastTiles[]{{43, 27}, {43, 25}};
// These planes have no list of move tiles. They are asked for at every harbor's fall and sent at
// the carrier as soon as they spawn, without a scene.
constexpr SpawnRow planeReinforcements[]{
    {AI_ID, Units::JP_PLANE_HEAVY, eastTiles[0], enemySquadIds.reinforcementPlane},
    {AI_ID, Units::JP_PLANE_HEAVY, eastTiles[1], enemySquadIds.reinforcementPlane},
};

/// The seeing unit and the one seen, or the attacker and the defender. Nothing for an attack without a defender.
std::optional<std::pair<Unit, Unit>> partiesOf(const Contact& contact) {
  // A contact holds either a sighting or an attack. The std::get below relies on that, as it would
  // throw for a third kind.
  if (const auto* sighting = std::get_if<Sighted>(&contact)) return std::pair{sighting->seeingUnit, sighting->seenUnit};
  const auto& attack = std::get<HasAttacked>(contact);
  if (!attack.defender) return std::nullopt;
  return std::pair{attack.attacker, *attack.defender};
}

/// Destroy three harbors. Each one that falls sends more of the enemy at the carrier.
class Map_US1_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Counts harbors, not events: the captured and destroyed paths must add one per harbor, since
  // the value picks the scene and 3 means victory.
  SavedVariable<int> harborsDestroyed{*this, "harborsDestroyed", 0};
  // Set at the first contact and not when the scene has played, so a second contact before the
  // player's turn asks for nothing.
  SavedVariable<bool> airfieldCutscenePlayed{*this, "airfieldCutscenePlayed", false};
  SavedTile playerTile{*this, "playerX", "playerY"};
  /// A harbor that we capture is destroyed for the enemy. It counts once, whoever holds it afterwards.
  SavedUnitMarks capturedHarbors{*this, "capturedHarbor"};
  // Where the next ship group is shown, and where the camera goes back to.
  SavedTile cameraPos{*this, "cameraPosX", "cameraPosY"};
  SavedTile returnPos{*this, "returnPosX", "returnPosY"};
  // The same for a group that comes while the other one is still to be shown, as when two harbors fall in one turn.
  SavedTile laterCameraPos{*this, "laterCameraPosX", "laterCameraPosY"};
  SavedTile laterReturnPos{*this, "laterReturnPosX", "laterReturnPosY"};
  /// A group's tiles wait in the first slot for its scene. Two groups come only in one computer's turn, whose spawns
  /// run side by side, so that no game is saved between them.
  bool groupUnshown = false;

  // Three spawn tables make three different waves. The calls that register, arm and stop them are
  // spread over setTriggers, addAiOrders and onAirfieldDestroyed.
  PlaneWaves waves{*this,
                   {.squad = enemySquadIds.planeAttackWave,
                    .waves = {planeWaveUnits1, planeWaveUnits2, planeWaveUnits3},
                    .waypoints = waypointTable,
                    .interval = planeWaveRespawnInterval},
                   missionIds.destroyAirfield};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    storeValues();
    addAiOrders();
    engine.setReinforcementPoints(carrierId, {0, 0}, {2, 4});
    engine.gainGold(PLAYER_ID, 1000);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    // A building that we capture counts as destroyed.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR, northHarborId}, onNorthHarborDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR, eastHarborId}, onEastHarborDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_HARBOR, southHarborId}, onSouthHarborDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD, airfieldId}, onAirfieldDestroyed);
    // No id in this filter, so one callback takes all harbors and sorts them itself.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HARBOR}, onHarborCaptured);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_AIRFIELD, airfieldId}, onAirfieldCaptured);
    waves.setTriggers();
    // Planes give the airfield away when they fight or are seen, the airfield itself when it is
    // seen. The filters go by template, so planes of other squads pass too and are sorted out by
    // givesAirfieldAway.
    for (const TemplateId plane : {Units::JP_PLANE_LIGHT, Units::JP_PLANE_HEAVY, Units::JP_PLANE_BOMBER}) {
      engine.addOnUnitHasAttackedTrigger({ANY, plane}, transitionToAirfieldMission);
    }
    for (const TemplateId seen :
         {Units::JP_PLANE_LIGHT, Units::JP_PLANE_HEAVY, Units::JP_PLANE_BOMBER, Units::JP_AIRFIELD}) {
      engine.addOnUnitSightedTrigger({AI_ID, seen}, Announce::yes, transitionToAirfieldMission);
    }
  }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    waves.arm(planeWaveRespawnInterval - 2);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_4_INTRO_FLAVOR1, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_4_INTRO_FLAVOR2, 4s);

    co_await utils.showAndMarkUnit(northHarbor, 3s, 1, Block::yes);
    co_await engine.wait(1s);
    engine.displaySubtitle(Text::T_CAMP_US1_4_INTRO_FLAVOR3);
    co_await engine.wait(3s);
    // The camera leaves for the next harbor over 6s without blocking. The two waits of 3s that
    // follow, with the next text between them, add up to that flight, so the marker at the east
    // harbor comes on arrival.
    co_await utils.hideMarkerAndMoveBack(eastHarbor, 6s, 1, northHarbor, Block::no);
    co_await engine.wait(3s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US1_4_INTRO_FLAVOR4);
    co_await engine.wait(3s);
    co_await utils.showAndMarkUnit(eastHarbor, 0s, 1, Block::no);
    co_await engine.wait(3s);
    // Same pattern with 5s: waits of 2s and 3s cover the flight to the south harbor.
    co_await utils.hideMarkerAndMoveBack(southHarbor, 5s, 1, eastHarbor, Block::no);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US1_4_INTRO_FLAVOR5);
    co_await engine.wait(3s);
    co_await utils.showAndMarkUnit(southHarbor, 0s, 1, Block::no);
    co_await engine.wait(2s);
    co_await utils.hideMarkerAndMoveBack({3, 6}, 4s, 1, southHarbor, Block::no);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 3s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission({missionIds.destroyNorthHarbor, missionIds.destroyEastHarbor, missionIds.destroySouthHarbor});
  }

  // ---- The harbors

  SCRIPT_CALLBACK(Task, onNorthHarborDestroyed) {
    co_await utils.setMissionStatus(missionIds.destroyNorthHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
    engine.runForPlayer(AI_ID, spawnWestReinforcements);
    // Needed on the capture path too, where this function is called directly: if the enemy retakes
    // the harbor and it is destroyed, that must not count again.
    engine.removeTrigger(onNorthHarborDestroyed);
  }

  SCRIPT_CALLBACK(Task, onEastHarborDestroyed) {
    co_await utils.setMissionStatus(missionIds.destroyEastHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
    engine.runForPlayer(AI_ID, spawnSouthReinforcements);  // there is no east group
    engine.removeTrigger(onEastHarborDestroyed);
  }

  // The one harbor whose fall brings no ship group; the planes from checkForVictory still come.
  SCRIPT_CALLBACK(Task, onSouthHarborDestroyed) {
    co_await utils.setMissionStatus(missionIds.destroySouthHarbor, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
    engine.removeTrigger(onSouthHarborDestroyed);
  }

  /// Its destruction, which the enemy cannot bring about any more, is no longer awaited once it has counted.
  SCRIPT_CALLBACK(Task, onHarborCaptured, Captured capture) {
    const UnitId harbor = capture.captured.getId();
    // A harbor taken, lost and taken again stops here the second time. The mark is saved, so this
    // holds across a resume.
    if (!capturedHarbors.markFirstTime(harbor)) co_return;
    if (harbor == northHarborId) {
      co_await onNorthHarborDestroyed();
    } else if (harbor == eastHarborId) {
      co_await onEastHarborDestroyed();
    } else if (harbor == southHarborId) {
      co_await onSouthHarborDestroyed();
    }
  }

  Task checkForVictory() {
    engine.runForPlayer(AI_ID, spawnPlaneReinforcements);
    // Raised before the comparison: the first harbor gives 1, the second 2, and the third goes to
    // the else branch and wins.
    harborsDestroyed += 1;
    if (harborsDestroyed == 1) {
      co_await playCutscene(Subtitle{Text::T_CAMP_US1_4_PRIMARY_FLAVOR1, 5s});
    } else if (harborsDestroyed == 2) {
      co_await playCutscene(Subtitle{Text::T_CAMP_US1_4_PRIMARY_FLAVOR2, 5s});
    } else {
      co_await startVictoryCutscene();
    }
  }

  // ---- The enemy's reinforcements

  void sendAtTheCarrier(SquadId squad) {
    // Both ship groups use one squad id. Without this, the new order would line up behind those
    // the squad still has from an earlier group.
    engine.removeAllOrders(squad);
    orders.strikeAndHold(squad, carrierId, 7);
  }

  SCRIPT_CALLBACK(void, spawnPlaneReinforcements) {
    spawnAll(planeReinforcements);
    sendAtTheCarrier(enemySquadIds.reinforcementPlane);
  }

  SCRIPT_CALLBACK(Task, spawnWestReinforcements) {
    // After the scene the camera goes back to (6, 21), near the north harbor at (6, 24), whose
    // fall brought this group.
    co_await prepareReinforcementCutscene(westReinforcements, westMoveTiles, {2, 17}, {6, 21});
  }

  SCRIPT_CALLBACK(Task, spawnSouthReinforcements) {
    co_await prepareReinforcementCutscene(southReinforcements, southMoveTiles, {39, 4}, {33, 25});
  }

  Task prepareReinforcementCutscene(SpawnTable group, TileList moveTiles, Tile camera, Tile returnTile) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      // Block::no lets the units move in side by side. The list moveTiles needs an entry for each
      // row of the group.
      co_await spawnAndWalk(group[i], moveTiles[i], Block::no);
      co_await utils.antiRush();
    }
    if (groupUnshown) {
      // Suppose north and east fall in one turn: the first group to get here takes the first slot
      // and sets groupUnshown, and the second finds it set and uses the later slot, so neither
      // overwrites the other's tiles.
      laterCameraPos.store(camera);
      laterReturnPos.store(returnTile);
      engine.runForPlayer(PLAYER_ID, transitionToLaterReinforcementCutscene);
      co_return;
    }
    cameraPos.store(camera);
    returnPos.store(returnTile);
    groupUnshown = true;
    engine.runForPlayer(PLAYER_ID, transitionToReinforcementCutscene);
  }

  SCRIPT_CALLBACK(Task, transitionToReinforcementCutscene) {
    sendAtTheCarrier(enemySquadIds.reinforcement);  // only now, so that the scene finds the ships where they came in
    co_await queueScene(startReinforcementCutscene);
  }

  SCRIPT_CALLBACK(Task, transitionToLaterReinforcementCutscene) {
    sendAtTheCarrier(enemySquadIds.reinforcement);
    co_await queueScene(startLaterReinforcementCutscene);
  }

  SCRIPT_CALLBACK(Task, startReinforcementCutscene) {
    // Cleared when the scene begins, so that the next group can take the first slot again.
    groupUnshown = false;
    co_await showShipGroup(&cameraPos, &returnPos);
  }

  SCRIPT_CALLBACK(Task, startLaterReinforcementCutscene) { co_await showShipGroup(&laterCameraPos, &laterReturnPos); }

  // Takes the slots by address and reads them after an await. They must outlive the coroutine, as
  // members of the map do and locals of a caller might not.
  Task showShipGroup(const SavedTile* cameraSlot, const SavedTile* returnSlot) {
    co_await utils.startCutscene();
    // A game saved before this change has no tiles for it.
    const auto camera = cameraSlot->read();
    if (camera) co_await utils.revealArea(*camera, 3s, 5, Block::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_MISSION_REINFORCEMENTS_ENEMY, 3s);
    const auto back = returnSlot->read();
    if (camera && back) co_await utils.hideArea(*back, 3s, 5, *camera, Block::yes);
    co_await utils.endCutscene();
  }

  // ---- The airfield

  SCRIPT_CALLBACK(void, transitionToAirfieldMission, Contact contact) {
    const auto parties = partiesOf(contact);
    if (!parties) return;
    const auto [first, second] = *parties;
    // Returns without removing the triggers, so a contact with other planes, such as those of
    // reinforcementPlane, does not use up the discovery.
    if (!givesAirfieldAway(first) && !givesAirfieldAway(second)) return;
    if (airfieldCutscenePlayed) return;
    airfieldCutscenePlayed = true;
    // Keeps the tile of the player's side for the way back. If an enemy plane attacks our ship,
    // first is the plane, so second, the ship, gives the tile.
    playerTile.store((first.getPlayerId() == PLAYER_ID ? first : second).getTile());
    engine.runForPlayer(PLAYER_ID, prepareAirfieldMission);
    engine.removeTrigger(transitionToAirfieldMission);
  }

  // Goes by squad because reinforcementPlane flies heavy planes too, but spawns them at eastTiles
  // and not at the airfield.
  static bool givesAirfieldAway(Unit unit) {
    return unit.getSquadId() == enemySquadIds.planeAttackWave || unit.getSquadId() == enemySquadIds.buildings;
  }

  PREPARE_CALLBACK(prepareAirfieldMission, startAirfieldCutscene);

  SCRIPT_CALLBACK(Task, startAirfieldCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US1_4_SECONDARY_FLAVOR1);
    co_await utils.showAndMarkUnit(airfield, 3s, 1, Block::yes, BigShip::yes);
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    // Without a saved tile the airfield is its own return tile and the camera stays there.
    co_await utils.hideMarkerAndMoveBack(playerTile.read().value_or(airfield), 3s, 1, airfield, Block::yes);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyAirfield);
  }

  /// The airfield counts once: after its scene neither its destruction nor a second capture is awaited.
  SCRIPT_CALLBACK(Task, onAirfieldCaptured) {
    engine.removeTrigger(onAirfieldCaptured);
    co_await onAirfieldDestroyed();
  }

  SCRIPT_CALLBACK(Task, onAirfieldDestroyed) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.setMissionStatus(missionIds.destroyAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_4_SECONDARY_FLAVOR2, 5s);
    utils.enablePlayerInteraction();
    waves.stop();
    engine.removeTrigger(onAirfieldDestroyed);
    // Once the airfield has fallen, meeting one of its planes must not open the discovery scene.
    engine.removeTrigger(transitionToAirfieldMission);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US1_4_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US1_4_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US1_4_VICTORY_FLAVOR3, 4s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {northHarborIds, coastArtilleryIds, southHarborIds, eastHarborIds, mineIds};
  }
};

}  // namespace

// The class sits in an unnamed namespace and cannot be named from another source file, so this
// line has to stay in the file that defines it.
EXPORT_MAP(Map_US1_4)

}  // namespace campaign
