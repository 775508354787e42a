/*
 * Runs a naval landing mission from constant tables and a map class of event callbacks and
 * coroutine cutscenes. The missions are created before the triggers that raise and test them, and
 * the intro ends by opening the two capture missions. The fleet and artillery missions open later,
 * on first contact, though their losses count from the start. Progress goes up as soon as a loss
 * is reported, while its announcement is a separate callback handed to the player's side. The
 * three primary missions may be met in any order, and each of them ends in checkForVictory.
 */
#include "library/mission_framework.h"
#include "library/text/JP3.h"

namespace campaign {
namespace {

constexpr struct { MissionId defeatFleet{1}, captureHarbor{2}, captureDepot{3}, destroyArtillery{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.defeatFleet, Rank::primary, Text::T_CAMP_JP3_1_PRIMARY1, 175},
    {missionIds.captureHarbor, Rank::primary, Text::T_CAMP_JP3_1_PRIMARY2, 50},
    {missionIds.captureDepot, Rank::primary, Text::T_CAMP_JP3_1_PRIMARY3, 50},
    {missionIds.destroyArtillery, Rank::secondary, Text::T_CAMP_JP3_1_SECONDARY1, 50},
};

// Squads 7 and 8 are each a division of the fleet and a gun, and so get two orders.
constexpr struct {
  SquadId fleetNorth{1}, harbor{2}, depot{3}, peninsula{4}, mines{5}, island{6}, fleetMiddle{7}, fleetSouth{8};
  SquadId ArtilleryOne{7}, ArtilleryTwo{8}, ArtilleryThree{9}, ArtilleryFour{10}, ArtilleryFive{11}, ArtillerySix{12};
  SquadId depotMg{13};
} enemySquadIds;

[[maybe_unused]] constexpr auto fleetIds = unitIds(9, 11, 12, 13, 15, 16, 21, 36, 40);  // counted by template instead
// Only the number of ids is used: startTheMission takes it as the maximum of the artillery
// mission. It has to equal artilleriesToDestroy, or that maximum and the counter would disagree.
constexpr auto artilleryIds = unitIds(0, 1, 4, 17, 20, 21);
constexpr auto sonarBattleshipIds = unitIds(16, 12);

constexpr UnitId carrierId{5};
constexpr UnitId enemyHarborId{3};
constexpr UnitId tankId{27};

constexpr Tile enemyHarbor{31, 13};
constexpr Tile enemyDepot{32, 29};
// Fixed tiles for the markers and the fog. The cutscene does not look the guns up by id, so a gun
// that is placed elsewhere needs its entry here changed too.
constexpr Tile artillerySites[]{{17, 17}, {20, 16}, {15, 8}, {14, 4}, {15, 31}, {30, 24}};

constexpr OrderRow startOrders[]{
    {enemySquadIds.fleetNorth, Tile{18, 24}, 4, AiOrder::DEFEND},
    {enemySquadIds.fleetMiddle, Tile{26, 14}, 4, AiOrder::DEFEND},
    {enemySquadIds.fleetSouth, Tile{27, 6}, 5, AiOrder::DEFEND},
    {enemySquadIds.harbor, enemyHarbor, 6, AiOrder::DEFEND},
    {enemySquadIds.depot, enemyDepot, 6, AiOrder::DEFEND},
    {enemySquadIds.peninsula, Tile{21, 31}, 6, AiOrder::DEFEND, {FLAG_SEARCH_BETTER_POSITION}},
    {enemySquadIds.island, Tile{18, 10}, 6, AiOrder::DEFEND, {FLAG_SEARCH_BETTER_POSITION}},
    {enemySquadIds.ArtilleryOne, Tile{14, 4}, 6, AiOrder::DEFEND},
    {enemySquadIds.ArtilleryTwo, Tile{15, 8}, 6, AiOrder::DEFEND},
    {enemySquadIds.ArtilleryThree, Tile{17, 7}, 6, AiOrder::DEFEND},  // its marker is on (17, 17)
    {enemySquadIds.ArtilleryFour, Tile{20, 16}, 6, AiOrder::DEFEND},
    {enemySquadIds.ArtilleryFive, Tile{15, 31}, 6, AiOrder::DEFEND},
    {enemySquadIds.ArtillerySix, Tile{30, 24}, 6, AiOrder::DEFEND},
};

constexpr TemplateId warships[]{Units::US_SHIP_DESTROYER, Units::US_SHIP_BS, Units::US_SHIP_AC, Units::US_SUBMARINE};
// Equals the length of fleetIds. Losses are counted by template, so another enemy ship of a
// template in warships has to raise this number too.
constexpr int shipsInFleet = 9;

constexpr int artilleriesToDestroy = 6;
constexpr Counter artilleryCounter{missionIds.destroyArtillery, artilleriesToDestroy,
                                   Text::T_CAMP_JP3_1_SECONDARY1_COUNTER};

/// Sink the fleet, then land and capture the harbor and the depot. Six guns cover the approaches.
class Map_JP3_1 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // The place of the first attack on a gun, kept from onArtilleryAttacked until the cutscene has
  // shown it.
  SavedTile firstAttackerTile{*this, "artilleryX", "artilleryY"};
  /// A gun counts once, whether it is destroyed or taken, and also when it is taken back and falls later.
  SavedUnitMarks countedArtillery{*this, "countedArtillery"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    engine.gainGold(PLAYER_ID, 1700);
    engine.setReinforcementPoints(carrierId, {0, 23}, {2, 20});
    utils.removeLandUnitsFromBase(carrierId);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkForEnd);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_SHIP_AC}, transitionToFail);
    requireCapture(Units::US_HARBOR, onHarborCaptured);
    requireCapture(Units::US_HEADQUARTER, OnDepotCaptured);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::US_ARTILLERY}, onArtilleryAttacked);
    // A gun counts as destroyed only while the enemy owns it. One that the player has taken was
    // already counted by onArtilleryCaptured.
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::US_ARTILLERY}, onArtilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::US_ARTILLERY}, onArtilleryCaptured);
    for (const TemplateId ship : warships) engine.addOnUnitSightedTrigger({AI_ID, ship}, Announce::yes, onFleetSighted);
    for (const TemplateId ship : warships) engine.addOnUnitHasAttackedTrigger({AI_ID, ship}, onFleetHasAttacked);
    engine.addOnTurnStartTrigger({AI_ID}, BattleshipsUseSonar);
    for (const TemplateId ship : warships) engine.addOnUnitDestroyedTrigger({AI_ID, ship}, onFleetDestroyed);
  }

  // A gun may go down with the transporter that carries it, and our last units in a nest that the enemy clears.
  std::vector<LossTrigger> lossTriggers() override {
    // Both rows name callbacks that setTriggers also registers for destroyed units, so a loss
    // takes the same path whichever route reports it. If both report the same gun,
    // countedArtillery keeps it from counting twice.
    return {{{PLAYER_ID}, checkForEnd}, {{AI_ID, Units::US_ARTILLERY}, onArtilleryDestroyed}};
  }

  // For a building that has to be taken intact. The destruction filter names AI_ID, so a building
  // that is lost after the player has captured it does not fail the game. The filters go by
  // template, not by unit id.
  void requireCapture(TemplateId building, CallbackFor<Captured> onCaptured) {
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, building}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({AI_ID, building}, transitionToFail);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, building}, onCaptured);
  }

  // Restores on resume what follows from the mission status: no land units on the carrier while
  // the fleet is undefeated, and no dealer in a harbor already taken. Neither needs a saved field
  // of its own.
  OVERRIDE_CALLBACK(void, loadValues) {
    if (!isAccomplished(missionIds.defeatFleet)) utils.removeLandUnitsFromBase(carrierId);
    if (isAccomplished(missionIds.captureHarbor)) engine.disableComponent(enemyHarborId, ComponentType::DEALER);
  }

  void addAiOrders() override { orders.giveAll(startOrders); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_INTRO_FLAVOR1, 5s);
    co_await sayAndPause(Text::T_CAMP_JP3_1_INTRO_FLAVOR2, 5s);

    co_await engine.moveCameraEx(enemyHarbor, 0.5, 3s, Block::yes);
    co_await engine.wait(1s);
    co_await sayAndPause(Text::T_CAMP_JP3_1_INTRO_FLAVOR3, 4s);
    co_await engine.wait(2s);
    co_await pointOut(enemyHarbor, Text::T_CAMP_JP3_1_INTRO_FLAVOR4, 3s);

    co_await engine.moveCameraEx(enemyDepot, 0.5, 2s, Block::yes);
    co_await engine.wait(2s);
    co_await pointOut(enemyDepot, Text::T_CAMP_JP3_1_INTRO_FLAVOR5, 5s);

    co_await engine.moveCameraEx({25, 20}, 0.5, 3s, Block::yes);
    co_await engine.wait(2s);
    co_await sayAndPause(Text::T_CAMP_JP3_1_INTRO_FLAVOR6, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_1_INTRO_FLAVOR7, 3s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_INTRO_FLAVOR8, 3s);

    co_await engine.moveCameraEx({3, 16}, 0.5, 3s, Block::yes);
    co_await sayAndPause(Text::T_CAMP_JP3_1_INTRO_FLAVOR9, 3s);
    co_await utils.endCutscene();
    // Blocks input again after the cutscene, so the player cannot act until startTheMission has
    // opened the missions and lifted the block.
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Both fog calls have to name the same site and the same 1, or part of the area would stay
  // revealed. hideAllMarkers is not limited to this site, so use it for one site at a time.
  Task pointOut(Tile site, TextKey text, Seconds duration) {
    engine.revealFogOfWar(site, 1, Reveal::yes);
    engine.showMarkerAt(site);
    co_await sayAndPause(text, duration);
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    engine.revealFogOfWar(site, 1, Reveal::no);
  }

  // Opens just the two captures. The fleet mission waits for startFleetCutscene and the artillery
  // mission for startArtilleryCutscene.
  void startTheMission() {
    engine.addOnTurnStartTrigger({.player = AI_ID, .turn = 7, .round = 14}, moveTankToBase);
    engine.setMissionStatus(missionIds.captureHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.captureDepot, MissionStatus::IN_PROGRESS);
    // Set while the mission is still closed, since a gun may be counted before it opens.
    engine.setMaxMissionProgress(missionIds.destroyArtillery, lengthOf(artilleryIds));
    utils.enablePlayerInteraction();
  }

  // ---- The fleet

  SCRIPT_CALLBACK(Task, onFleetSighted) {
    // Comes before the await: a second ship sighted during the cutscene would otherwise start it
    // again.
    stopWatchingForFleet();
    co_await prepareFleetCutscene();  // at once, in either turn
  }

  SCRIPT_CALLBACK(void, onFleetHasAttacked) {
    engine.runForPlayer(PLAYER_ID, prepareFleetCutscene);
    stopWatchingForFleet();
  }

  void stopWatchingForFleet() {
    engine.removeTrigger(onFleetSighted);
    engine.removeTrigger(onFleetHasAttacked);
  }

  PREPARE_CALLBACK(prepareFleetCutscene, startFleetCutscene);

  SCRIPT_CALLBACK(Task, startFleetCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_JP3_1_PRIMARY1_FLAVOR1, 3s});
    // onFleetDestroyed counts from the start of the map, so ships sunk before this point are
    // already in the progress.
    startIfNew(missionIds.defeatFleet);
  }

  SCRIPT_CALLBACK(void, BattleshipsUseSonar) {
    // Acts in even rounds: in round 4 the remainder is 0 and the sonar goes on, in round 5 it is 1
    // and the callback returns.
    if (engine.getCurrentRound() % 2 != 0) return;
    for (const UnitId battleship : sonarBattleshipIds) {
      // Both battleships belong to the fleet and may be sunk by now, so each id is looked up
      // before use.
      if (engine.getUnitById(battleship)) engine.activateSonar(battleship);
    }
  }

  SCRIPT_CALLBACK(void, onFleetDestroyed) {
    utils.incrementMissionProgress(missionIds.defeatFleet);
    engine.runForPlayer(PLAYER_ID, allShipsDestroyed);
  }

  /// The fleet has no counter popup, and every ship past the ninth earns the praise again.
  SCRIPT_CALLBACK(Task, allShipsDestroyed) {
    // The progress is read when this runs, not when the ship sank. With 8 ships counted it
    // returns, with 9 it goes on.
    if (engine.getMissionProgress(missionIds.defeatFleet) < shipsInFleet) co_return;
    co_await utils.setMissionStatus(missionIds.defeatFleet, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_PRIMARY1_FLAVOR2, 4s);
    // The mission is accomplished by now, so loadValues no longer takes these units away on a
    // resume.
    utils.addLandUnitsToBase(carrierId);
    co_await checkForVictory();
  }

  // ---- The artillery

  SCRIPT_CALLBACK(void, onArtilleryAttacked, HasAttacked attack) {
    // A tile keeps its meaning even if the attacker moves or dies before the cutscene is shown.
    firstAttackerTile.store(attack.attacker.getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtilleryCutscene);
    // Later attacks then neither replay the cutscene nor overwrite the stored tile.
    engine.removeTrigger(onArtilleryAttacked);
  }

  PREPARE_CALLBACK(prepareArtilleryCutscene, startArtilleryCutscene);

  SCRIPT_CALLBACK(Task, startArtilleryCutscene) {
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({15, 13}, 0.3, 3s, Block::yes);
    co_await engine.wait(2s);
    // Shown without a duration, so that it can accompany the camera moves; hideDialogue below ends
    // it.
    engine.displaySubtitle(Text::T_CAMP_JP3_1_SECONDARY1_FLAVOR2);  // FLAVOR1 is the praise
    for (const Tile site : artillerySites) engine.revealFogOfWar(site, 1, Reveal::yes);
    for (const Tile site : artillerySites) engine.showMarkerAt(site);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx({17, 25}, 0.3, 2s, Block::yes);
    co_await engine.wait(3s);
    co_await engine.moveCameraEx({25, 20}, 0.3, 2s, Block::yes);
    co_await engine.wait(3s);

    co_await utils.hideDialogue();
    utils.hideAllMarkers();
    co_await engine.wait(0.5s);
    for (const Tile site : artillerySites) engine.revealFogOfWar(site, 1, Reveal::no);
    // Returns the view to where the shooting began. With no tile stored, the camera stays where
    // the tour ended.
    if (const auto attacker = firstAttackerTile.read()) co_await engine.moveCameraEx(*attacker, 0.7, 2s, Block::yes);
    co_await utils.endCutscene();
    firstAttackerTile.erase();
    co_await startIfNewAndWait(missionIds.destroyArtillery);  // guns taken without a shot may have met it
  }

  SCRIPT_CALLBACK(void, onArtilleryDestroyed, Unit gun) { countArtillery(gun); }
  SCRIPT_CALLBACK(void, onArtilleryCaptured, Captured capture) { countArtillery(capture.captured); }

  // Marks by unit id before counting. If gun 17 is captured, it is marked and the count goes up by
  // one; if the enemy retakes it and it is then destroyed, the mark is found and the count stays.
  void countArtillery(Unit gun) {
    if (countedArtillery.has(gun.getId())) return;
    countedArtillery.mark(gun.getId());
    count(artilleryCounter, prepareArtilleryMissionProgress);
  }

  PREPARE_CALLBACK(prepareArtilleryMissionProgress, showArtilleryMissionProgress);

  SCRIPT_CALLBACK(Task, showArtilleryMissionProgress) {
    co_await showCounter(artilleryCounter);
    if (!isDue(artilleryCounter)) co_return;
    co_await utils.setMissionStatus(missionIds.destroyArtillery, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_SECONDARY1_FLAVOR1, 4s);
    engine.removeTrigger(onArtilleryDestroyed);
    engine.removeTrigger(onArtilleryCaptured);
  }

  // ---- The harbor and the depot. Each shows a line that is numbered after the other's mission.

  SCRIPT_CALLBACK(Task, moveTankToBase) {
    // The tank may be lost before this turn comes. Its goal lies next to the depot tile (32, 29).
    if (engine.getUnitById(tankId)) co_await engine.moveUnitEx(tankId, {31, 29}, Block::yes);
  }

  SCRIPT_CALLBACK(Task, onHarborCaptured) {
    co_await utils.takeStage();
    // checkForVictory gives input back unless the game is won, so a path that blocks input here
    // must not leave without that call.
    utils.disablePlayerInteraction();
    engine.removeTrigger(onHarborCaptured);
    engine.disableComponent(enemyHarborId, ComponentType::DEALER);  // and again on every resume
    co_await utils.setMissionStatus(missionIds.captureHarbor, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_PRIMARY3_FLAVOR1, 4s);
    co_await checkForVictory();
  }

  SCRIPT_CALLBACK(Task, OnDepotCaptured) {
    co_await utils.takeStage();
    utils.disablePlayerInteraction();
    engine.removeTrigger(OnDepotCaptured);
    co_await utils.setMissionStatus(missionIds.captureDepot, MissionStatus::ACCOMPLISHED);
    co_await sayAndPause(Text::T_CAMP_JP3_1_PRIMARY2_FLAVOR1, 3s);
    co_await checkForVictory();
  }

  // ---- Victory

  Task checkForVictory() {
    // With the fleet and the harbor done but the depot still open, the else branch returns control
    // to the player. The last of the three leads to the ending, and the artillery is not asked
    // for.
    if (allAccomplished({missionIds.defeatFleet, missionIds.captureHarbor, missionIds.captureDepot})) {
      co_await startVictoryCutscene();
    } else {
      utils.enablePlayerInteraction();
    }
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_JP3_1_VICTORY_FLAVOR1, 4s);
    co_await sayAndPause(Text::T_CAMP_JP3_1_VICTORY_FLAVOR2, 3s);
    co_await utils.endCutscene();
    co_await victoryEndGame();  // input is not blocked for it here
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkForEnd) { failIfNoUnitsLeft(); }

  // No template is named, so area attacks never warn.
  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding);

  // ---- Development aids

  OVERRIDE_CALLBACK(void, testing) {}
};

}  // namespace

// Stands outside the unnamed namespace but in the same file, the only place from which the class
// can be named.
EXPORT_MAP(Map_JP3_1)

}  // namespace campaign
