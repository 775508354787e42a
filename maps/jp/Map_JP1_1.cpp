/*
 * Scripts one campaign map as a chain of callbacks. The start registers the triggers and schedules
 * the intro, which starts the first missions. Two separate ship counts lead to the landing, which
 * puts land units on sale and starts the depot mission; the harbor and the depot together lead to
 * the victory. Beside this, the first attack sets off the plane waves and the first artillery
 * fight a side mission. Events mostly hand their scenes to a `prepare` callback run for the
 * player, so what a scene needs later is kept in mission states and saved fields.
 */
#include "library/PlaneWaves.h"
#include "library/mission_framework.h"
#include "library/text/JP1.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId breakStrait{1}, breakHarbor{2}, getHarbor{3}, getDepot{4}, destroyArty{5}, getAirfield{6};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.breakStrait, Rank::primary, Text::T_CAMP_JP1_1_PRIMARY1, 75},
    {missionIds.breakHarbor, Rank::primary, Text::T_CAMP_JP1_1_PRIMARY2, 75},
    {missionIds.getHarbor, Rank::primary, Text::T_MISSION_CAP_DESTROY_HARBOR, 75},
    {missionIds.getDepot, Rank::primary, Text::T_MISSION_CAP_DEPOT, 100},
    {missionIds.destroyArty, Rank::secondary, Text::T_CAMP_JP1_1_SECONDARY1, 25},
    {missionIds.getAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
};

constexpr struct {
  SquadId strait{1}, harborDefense{2}, harbor{3}, planeAttackWave{4}, airfield{5}, depot{6}, antiair{7}, depotMg{8};
  SquadId artillery1{9}, artillery2{10}, artillery3{11}, artillery4{12};
} enemySquadIds;

// The lengths of `straitIds` and `harborIds` are the totals of their counters, while
// `onEnemyDestroyed` counts by squad. List and squad therefore have to hold the same ships: a list
// that is too long could never be completed.
constexpr auto straitIds = unitIds(15, 16, 17);
constexpr auto harborIds = unitIds(7, 18, 19, 20, 21);
constexpr auto artilleryIds = unitIds(4, 5, 6);  // four squads, but any three pieces meet the goal
constexpr auto depotIds = unitIds(25, 26, 27, 28, 30);
constexpr auto harborDefIds = unitIds(8, 35, 36);
constexpr auto airfieldIds = unitIds(29, 31, 32, 33);
constexpr auto antiairIds = unitIds(22, 23, 24);

constexpr UnitId harborId{0};
constexpr UnitId airfieldId{1};
constexpr UnitId depotId{2};
constexpr UnitId carrierId{3};

constexpr Tile straitPos{10, 11};
constexpr Tile harborPos{26, 13};
constexpr Tile depotPos{17, 26};
constexpr Tile airfieldPos{25, 26};

// The strait squad has no row here, as `fightStarted` gives it its order. The depot, harbor
// defense and airfield squads wait for `landingOrders`.
constexpr OrderRow startOrders[]{
    {enemySquadIds.harbor, Tile{20, 11}, 4, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.depotMg, Tile{18, 27}, 3, AiOrder::DEFEND},
    {enemySquadIds.artillery1, Tile{9, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery2, Tile{10, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery3, Tile{10, 7}, 6, AiOrder::DEFEND},
    {enemySquadIds.artillery4, Tile{27, 12}, 6, AiOrder::DEFEND},
};
// Each squad has two rows, the building by its id first and then the building's tile.
constexpr OrderRow landingOrders[]{
    {enemySquadIds.depot, depotId, 3, AiOrder::DEFEND, {FLAG_IS_IMPORTANT}},
    {enemySquadIds.depot, depotPos, 3, AiOrder::DEFEND},
    {enemySquadIds.harborDefense, harborId, 3, AiOrder::DEFEND},
    {enemySquadIds.harborDefense, harborPos, 3, AiOrder::DEFEND},
    {enemySquadIds.airfield, airfieldId, 3, AiOrder::DEFEND},
    {enemySquadIds.airfield, airfieldPos, 3, AiOrder::DEFEND},
};

constexpr int planeWaveRespawnInterval = 5;
// Three of these repeat `depotPos`, `harborPos` and `airfieldPos` as plain numbers, so a change to
// one of those has to be made here too.
constexpr Tile waypointTable[]{{17, 26}, {14, 11}, {26, 13}, {25, 26}};
// The waves pick from these by index, and no wave uses an index twice: the first takes 0, 1 and 3,
// the second 2 and 1. A plane added to a wave needs a tile which that wave leaves free.
constexpr Tile airfieldSpawnTiles[]{{26, 26}, {26, 25}, {27, 24}, {27, 26}};
constexpr SpawnRow planeAttackWaveUnits1[]{
    {AI_ID, Units::US_PLANE_LIGHT, airfieldSpawnTiles[0], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_LIGHT, airfieldSpawnTiles[1], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_LIGHT, airfieldSpawnTiles[3], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits2[]{
    {AI_ID, Units::US_PLANE_BOMBER, airfieldSpawnTiles[2], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_BOMBER, airfieldSpawnTiles[1], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits3[]{
    {AI_ID, Units::US_PLANE_HEAVY, airfieldSpawnTiles[0], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_LIGHT, airfieldSpawnTiles[1], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_LIGHT, airfieldSpawnTiles[2], enemySquadIds.planeAttackWave},
};
constexpr SpawnRow planeAttackWaveUnits4[]{
    {AI_ID, Units::US_PLANE_HEAVY, airfieldSpawnTiles[3], enemySquadIds.planeAttackWave},
    {AI_ID, Units::US_PLANE_BOMBER, airfieldSpawnTiles[1], enemySquadIds.planeAttackWave},
};

// The totals follow from the id lists: 3 ships in the strait, 5 in the harbor, 3 guns.
constexpr Counter straitCounter{missionIds.breakStrait, lengthOf(straitIds), Text::T_CAMP_JP1_1_PRIMARY1_COUNTER};
constexpr Counter harborCounter{missionIds.breakHarbor, lengthOf(harborIds), Text::T_CAMP_JP1_1_PRIMARY2_COUNTER};
constexpr Counter artyCounter{missionIds.destroyArty, lengthOf(artilleryIds), Text::T_CAMP_JP1_1_SECONDARY1_COUNTER};

/// Sink the ships in the strait and the lagoon, then land and take the harbor and the depot.
class Map_JP1_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Carries the place of the first artillery fight over to its scene, which plays in a later run,
  // in the player's turn, and erases it.
  SavedTile artyTile{*this, "artyX", "artyY"};
  /// 0 from the landing's hand-over until the carrier sells land units, then 1. Never stored before the sea is clear,
  /// and in a game saved by a version that sold them as soon as it was.
  SavedKey<int> landUnitsOnSale{*this, "landUnitsOnSale"};
  /// A gun that we capture is one gun less. It counts once, also if the enemy takes it back and loses it again.
  SavedUnitMarks capturedGuns{*this, "capturedGun"};

  PlaneWaves waves{
      *this,
      {.squad = enemySquadIds.planeAttackWave,
       .waves = {planeAttackWaveUnits1, planeAttackWaveUnits2, planeAttackWaveUnits3, planeAttackWaveUnits4},
       .waypoints = waypointTable,
       .interval = planeWaveRespawnInterval},
      missionIds.getAirfield};

  // ---- Start

  void onGameStart() override {
    // The steps are written out instead of calling `startGame`, so `storeValues` is not called and
    // nothing is saved for `landUnitsOnSale` at the start.
    utils.createMissions(missions);
    setTriggers();
    planesInCarrier(carrierId, Units::JP_PLANE_LIGHT, 3);
    engine.gainGold(PLAYER_ID, 500);
    engine.setReinforcementPoints(carrierId, {1, 29}, {3, 26});
    // Holds until `startLandMissions` adds the land units again; `loadValues` repeats it for a
    // game resumed before then.
    utils.removeLandUnitsFromBase(carrierId);
    camouflageEnemy();
    addAiOrders();
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    // The harbor goal is met by destruction as well as by capture, so both events lead to the same
    // callback. The airfield below works the same way.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HARBOR}, onHarborControlled);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HARBOR}, onHarborControlled);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_AIRFIELD}, onAirfieldControlled);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_AIRFIELD}, onAirfieldControlled);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, stopAttackingHint);
    // Unlike the harbor, the depot has to be captured: destroying it asks for the defeat.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_HEADQUARTER}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_HEADQUARTER}, onDepotCaptured);
    engine.addOnUnitHasAttackedTrigger({}, fightStarted);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_ARTILLERY}, onArtilleryAttacked);
    // The owner in the filter matters: a gun that is lost while the player holds it is no enemy
    // loss and does not get here.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_ARTILLERY}, onArtilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_ARTILLERY}, onArtilleryCaptured, onArtilleryDestroyed);
    // No template is given, so this runs for every enemy unit lost; the callback sorts the ships
    // out by squad.
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    waves.setTriggers();
  }

  OVERRIDE_CALLBACK(void, loadValues) {
    // With one ship squad still afloat the land units are removed. With both goals met and 0
    // saved, the game was stored between the hand-over and the sale, so they are removed as well,
    // until `startLandMissions` adds them. With 1 saved they stay.
    if (!seaIsClear() || landUnitsOnSale.read() == 0) utils.removeLandUnitsFromBase(carrierId);
  }

  void camouflageEnemy() {
    // The two ship squads and the anti-air units are not camouflaged.
    utils.camouflageSquad(artilleryIds);
    utils.camouflageSquad(depotIds);
    utils.camouflageSquad(harborDefIds);
    utils.camouflageSquad(airfieldIds);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_INTRO_FLAVOR1, 4s);
    // Does not block, so the camera travels while the next subtitle is up. The same holds for the
    // later moves with `Block::no`.
    co_await engine.moveCameraEx(straitPos, 0.5, 4s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_INTRO_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_INTRO_FLAVOR3, 5s);

    co_await sayAndMark(Text::T_CAMP_JP1_1_INTRO_FLAVOR4, harborPos, 5s, 2s);

    co_await engine.moveCameraEx({2, 25}, 0.7, 6s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_INTRO_FLAVOR5, 6s);
    co_await utils.endCutscene();
    // Keeps the input blocked until `startTheMission` has set the missions and counters; freeing
    // it is the last step there.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Hides the `startTheMission` of `CampaignMap`, since the counters have to be reset as well
  // before the player can act. The depot, artillery and airfield missions are not started here:
  // each starts at the end of, or after, its own scene.
  void startTheMission() {
    engine.setMissionStatus(missionIds.breakStrait, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.breakHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.getHarbor, MissionStatus::IN_PROGRESS);
    resetCounter(straitCounter);
    resetCounter(harborCounter);
    // Reset although its mission has not started, because guns lost before then already count.
    resetCounter(artyCounter);
    utils.enablePlayerInteraction();
  }

  // ---- The ships. Whichever squad is sunk second leads to the landing.

  bool seaIsClear() { return allAccomplished({missionIds.breakStrait, missionIds.breakHarbor}); }

  // A unit of any other squad, such as a plane or a gun, matches neither line and changes nothing.
  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    if (unit.getSquadId() == enemySquadIds.strait) count(straitCounter, prepareBreakStraitMissionProgress);
    if (unit.getSquadId() == enemySquadIds.harbor) count(harborCounter, prepareHarborBreakMissionProgress);
  }

  PREPARE_CALLBACK(prepareBreakStraitMissionProgress, showBreakStraitMissionProgress);

  SCRIPT_CALLBACK(Task, showBreakStraitMissionProgress) {
    co_await showCounter(straitCounter);
    // The counter is shown after a loss in any case. With 2 of 3 ships sunk the run ends here; the
    // third leads on to the scene.
    if (!isDue(straitCounter)) co_return;
    // Set before the scene, because the other squad's scene asks for it. The scene for the squad
    // sunk first finds the other goal open and only comments on it; the scene for the second finds
    // it met and goes on to the landing.
    co_await utils.setMissionStatus(missionIds.breakStrait, MissionStatus::ACCOMPLISHED);
    co_await startStraitCutscene();
  }

  Task startStraitCutscene() {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    if (isAccomplished(missionIds.breakHarbor)) {
      co_await onwardToLand();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY1_FLAVOR1, 5s);
    }
    co_await utils.endCutscene();
  }

  PREPARE_CALLBACK(prepareHarborBreakMissionProgress, showHarborBreakMissionProgress);

  SCRIPT_CALLBACK(Task, showHarborBreakMissionProgress) {
    co_await showCounter(harborCounter);
    if (!isDue(harborCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.breakHarbor, MissionStatus::ACCOMPLISHED);
    co_await startLagoonClearedCutscene();
  }

  Task startLagoonClearedCutscene() {
    co_await utils.startCutscene();  // no praise here
    // Mirrors `startStraitCutscene`: a lagoon cleared last leads ashore, one cleared first leaves
    // the strait to do.
    if (isAccomplished(missionIds.breakStrait)) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY2_FLAVOR1, 5s);
      co_await onwardToLand();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY2_FLAVOR2, 6s);
    }
    co_await utils.endCutscene();
  }

  // ---- The landing

  Task onwardToLand() {
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY1_FLAVOR2, 6s);
    // The harbor can fall while ships are still afloat, so its goal may be met by now. Either way
    // the last subtitle is shown without a duration: it stays up while the depot is marked, until
    // `hideDialogue`.
    if (isAccomplished(missionIds.getHarbor)) {
      engine.displaySubtitle(Text::T_CAMP_JP1_1_PRIMARY1_FLAVOR3);
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY1_FLAVOR4, 5s);
      engine.displaySubtitle(Text::T_CAMP_JP1_1_PRIMARY1_FLAVOR5);
    }
    co_await utils.showAndMarkUnit(depotPos, 5s, 1, Block::yes);
    co_await utils.hideDialogue();
    co_await engine.wait(2s);
    co_await utils.hideMarkerAndMoveBack(depotPos, 0s, 1, depotPos, Block::no);
    // Saved before the hand-over: if the game is stored before `startLandMissions` has run,
    // `loadValues` sees the 0 and keeps the land units off sale.
    landUnitsOnSale.store(0);
    engine.continueAfterCutscene(startLandMissions);
  }

  SCRIPT_CALLBACK(Task, startLandMissions) {
    co_await engine.wait(1s);
    utils.addLandUnitsToBase(carrierId);
    // Follows the sale directly, with no wait in between, so a save cannot fall between the two
    // and disagree with the carrier's stock.
    landUnitsOnSale.store(1);
    // The depot may have been captured before the sea was clear. Its mission is then not new and
    // keeps its result.
    co_await startIfNewAndWait(missionIds.getDepot);
    engine.gainGold(PLAYER_ID, 1000);
    orders.giveAll(landingOrders);
  }

  // ---- The harbor and the depot. These two win the map, whatever ships are left.

  SCRIPT_CALLBACK(Task, onHarborControlled) {
    // Removed before the first `co_await`: while this run waits, another harbor event could
    // otherwise start it a second time. `onDepotCaptured` does the same.
    engine.removeTrigger(onHarborControlled);
    co_await utils.setMissionStatus(missionIds.getHarbor, MissionStatus::ACCOMPLISHED);
    // The goal's own status is set first, so whichever of harbor and depot comes second finds the
    // other accomplished and starts the victory.
    if (isAccomplished(missionIds.getDepot)) {
      co_await startVictoryCutscene();
    } else if (seaIsClear()) {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY3_FLAVOR, 4s);
    }
  }

  SCRIPT_CALLBACK(Task, onDepotCaptured) {
    engine.removeTrigger(onDepotCaptured);
    co_await utils.setMissionStatus(missionIds.getDepot, MissionStatus::ACCOMPLISHED);
    if (isAccomplished(missionIds.getHarbor)) {
      co_await startVictoryCutscene();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_PRIMARY4_FLAVOR, 4s);
    }
  }

  // ---- The artillery

  SCRIPT_CALLBACK(void, onArtilleryAttacked, HasAttacked attack) {
    engine.removeTrigger(onArtilleryAttacked);
    // The scene is to show the gun, whichever side of the attack it was on. If a ship fires on a
    // gun, the defender is shown. If a gun fires on a ship, or the attack has no single defender,
    // the gun is looked up in the attack. If none is found, no tile is stored and the scene leaves
    // the camera where it is.
    const bool showsDefender = attack.defender && attack.attacker.getTemplateId() != Units::US_ARTILLERY;
    const auto shown = showsDefender ? attack.defender : unitOfTemplateIn(attack, Units::US_ARTILLERY);
    if (shown) artyTile.store(shown->getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtilleryCutscene);
  }

  PREPARE_CALLBACK(prepareArtilleryCutscene, startArtilleryCutscene);

  SCRIPT_CALLBACK(Task, startArtilleryCutscene) {
    co_await utils.startCutscene();
    const auto artillery = artyTile.read();
    // Erased once read, as the tile serves this one scene only.
    artyTile.erase();
    if (artillery) co_await engine.moveCameraEx(*artillery, 0.7, 4s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_SECONDARY1_FLAVOR, 4s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.destroyArty);
  }

  SCRIPT_CALLBACK(Task, onArtilleryCaptured, Captured capture) {
    if (capturedGuns.has(capture.captured.getId())) co_return;
    // Marked before `countArtillery`, which waits: an event for the same gun during that wait
    // already finds the mark.
    capturedGuns.mark(capture.captured.getId());
    co_await countArtillery();
  }

  SCRIPT_CALLBACK(Task, onArtilleryDestroyed, Unit gun) {
    // Sets no mark of its own, since a destroyed gun cannot be lost again. A gun captured earlier
    // was counted then: captured, retaken and destroyed, it adds 1 and not 2.
    if (!capturedGuns.has(gun.getId())) co_await countArtillery();
  }

  /// Kills count before the mission has started, too.
  Task countArtillery() {
    utils.incrementMissionProgress(missionIds.destroyArty);
    co_await engine.wait(0.2s);
    engine.runForPlayer(PLAYER_ID, prepareArtilleryMissionProgress);
  }

  PREPARE_CALLBACK(prepareArtilleryMissionProgress, showArtilleryMissionProgress);

  SCRIPT_CALLBACK(Task, showArtilleryMissionProgress) {
    co_await showCounter(artyCounter);
    if (!isDue(artyCounter)) co_return;
    engine.setMissionStatus(missionIds.destroyArty, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    // A further gun destroyed after this no longer raises the progress of a goal that is met.
    engine.removeTrigger(onArtilleryDestroyed);
  }

  // ---- The airfield

  /// The first shot of the map, by either side, raises the alarm.
  SCRIPT_CALLBACK(void, fightStarted) {
    // The trigger matches every attack, so it has to go at once for the alarm to be raised only
    // once.
    engine.removeTrigger(fightStarted);
    engine.runForPlayer(AI_ID, waves.spawnNewWave);
    // The first order this squad gets.
    orders.holdTile(enemySquadIds.strait, straitPos, 4);
    engine.runForPlayer(PLAYER_ID, prepareAirAttackInfoCutscene);
  }

  PREPARE_CALLBACK(prepareAirAttackInfoCutscene, startAirAttackInfoCutscene);

  SCRIPT_CALLBACK(Task, startAirAttackInfoCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_SECONDARY2_FLAVOR2, 4s);

    // Shown without a duration, so the text stays up while the camera travels to the airfield and
    // goes only with `hideDialogue`.
    engine.displaySubtitle(Text::T_CAMP_JP1_1_SECONDARY2_FLAVOR3);
    co_await engine.wait(1s);
    co_await engine.moveCameraEx(airfieldPos, 0.7, 6s, Block::no);
    co_await engine.wait(4s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_JP1_1_SECONDARY2_FLAVOR4);
    co_await engine.wait(2s);
    co_await utils.markUnit(airfieldPos, 1, 2s);
    // Looked up now, as the carrier may have moved since the alarm. Without a tile the camera
    // stays at the airfield and the scene goes on.
    const auto carrier = tileOf(carrierId);
    if (carrier) co_await engine.moveCameraEx(*carrier, 0.7, 6s, Block::no);
    co_await engine.wait(3s);
    co_await utils.hideDialogue();

    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 4s);
    co_await utils.endCutscene();
    // The airfield may have been taken before this scene plays, and its mission is then not
    // started again.
    co_await startIfNewAndWait(missionIds.getAirfield);
  }

  SCRIPT_CALLBACK(Task, onAirfieldControlled) {
    co_await utils.setMissionStatus(missionIds.getAirfield, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP1_1_SECONDARY2_FLAVOR1, 5s);
    // The waves spawn beside the airfield, so its loss ends them.
    waves.stop();
    engine.removeTrigger(onAirfieldControlled);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // Only the subtitles, 16 seconds of text, belong to this map; `playVictory` then blocks the
    // input and ends the game.
    co_await playVictory(Subtitle{Text::T_CAMP_JP1_1_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_JP1_1_VICTORY_FLAVOR2, 6s},
                         Subtitle{Text::T_CAMP_JP1_1_VICTORY_FLAVOR3, 6s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::JP_SHIP_AC);
  // Answers the player's own attacks on the depot, whose destruction would lose the map.
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::US_HEADQUARTER);

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // The three buildings and the carrier, ids 0 to 3, are in none of these lists, so
    // `removeSquads` leaves them standing.
    return {straitIds, harborIds, artilleryIds, depotIds, harborDefIds, airfieldIds, antiairIds};
  }
};

}  // namespace

// The class is local to this file, so the rest of the program reaches the map only through this
// line.
EXPORT_MAP(Map_JP1_1)

}  // namespace campaign
