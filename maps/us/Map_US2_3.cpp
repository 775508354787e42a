/*
 * Runs a land mission won by putting two groups of three artillery pieces out of action, in either
 * order. Destroyed and captured pieces both pass through `onArtyDestroyed`, which remembers them
 * by id and raises the counter of their group; the scene of the second group to fall starts the
 * victory. A barricade and five snipers are side goals, counted from the start but opened by
 * scenes of their own. Triggers are removed by callback name, so registrations sharing a name end
 * together. Units lost aboard a holder reach the same callbacks through `lossTriggers`.
 */
#include <algorithm>
#include <utility>

#include "library/mission_framework.h"
#include "library/text/JP1.h"
#include "library/text/US1.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId destroyNorthArty{1}, destroySouthArty{2}, destroyBarricade{3}, destroySniper{4};
} missionIds;

constexpr MissionRow missions[]{
    {missionIds.destroyNorthArty, Rank::primary, Text::T_CAMP_US2_3_PRIMARY1, 100},
    {missionIds.destroySouthArty, Rank::primary, Text::T_CAMP_US2_3_PRIMARY2, 125},
    {missionIds.destroyBarricade, Rank::secondary, Text::T_CAMP_US2_3_SECONDARY1, 50},
    {missionIds.destroySniper, Rank::secondary, Text::T_CAMP_US2_3_SECONDARY2, 75},
};

// The snipers have no squad here, because the triggers tell them by unit type. The barricade's
// guards are told by squad, so their number must match the units meant to count.
constexpr struct {
  SquadId bridge{1}, depot{2}, northArty{3}, northArtyDef{4}, southArty{5}, southArtyDef{6};
  SquadId firstAttackers{7}, backup1{8}, backup2{9}, mines{10}, depotMgNest{12}, northArtyBunker{13};
} enemySquadIds;

// The counters below take their targets from the lengths of such lists: 5 guards, 3 pieces in each
// artillery group, 5 snipers. Adding an id raises the goal with it.
constexpr auto bridgeIds = unitIds(7, 8, 9, 10, 11);
constexpr auto depotIds = unitIds(13, 14, 15, 16, 17, 36);
constexpr auto northArtyIds = unitIds(0, 1, 2);
constexpr auto northArtyDefIds = unitIds(18, 19, 20, 21);
constexpr auto southArtyIds = unitIds(3, 4, 5);
constexpr auto southArtyDefIds = unitIds(22, 23, 24, 25);
constexpr auto firstAtkIds = unitIds(37, 38, 39);
constexpr auto backup1Ids = unitIds(31, 32, 33);
constexpr auto backup2Ids = unitIds(34, 35);
constexpr auto mineIds = unitIds(40, 41, 42, 43);
constexpr auto sniperIds = unitIds(26, 27, 28, 29, 30);

constexpr UnitId depotId{6};
constexpr UnitId huntedPlayerUnitId{44};

constexpr Tile northArtyTile{13, 22};
constexpr Tile southArtyTile{14, 4};
constexpr Tile bridgeTile{4, 12};

// The scene at the bridge starts from either side: the first five tiles lie in front of it, the
// other nine behind.
constexpr Tile nearBridgeLine[]{
    {1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16},                                      // in front of the bridge
    {3, 8},  {4, 8},  {5, 8},  {6, 8},  {6, 9},  {7, 10}, {7, 11}, {8, 12}, {8, 13},  // behind it
};
constexpr Tile beforeSouthArtyLine[]{{6, 2},   {6, 3},   {7, 4},   {7, 5},   {8, 6},   {8, 7},   {9, 8},  {9, 9},
                                     {10, 10}, {10, 11}, {11, 11}, {12, 11}, {13, 11}, {14, 11}, {15, 11}};
constexpr Tile beforeNorthArtyLine[]{{9, 15},  {10, 15}, {11, 15}, {12, 15}, {13, 15},
                                     {14, 15}, {15, 15}, {8, 18},  {8, 24},  {8, 25}};

constexpr int snipersToDestroy = lengthOf(sniperIds);
constexpr TextKey artyCounterText = Text::T_CAMP_JP1_1_SECONDARY1_COUNTER;  // borrowed from another map
constexpr Counter northArtyCounter{missionIds.destroyNorthArty, lengthOf(northArtyIds), artyCounterText};
constexpr Counter southArtyCounter{missionIds.destroySouthArty, lengthOf(southArtyIds), artyCounterText};
constexpr Counter bridgeCounter{missionIds.destroyBarricade, lengthOf(bridgeIds),
                                Text::T_CAMP_US2_3_SECONDARY1_COUNTER};
constexpr Counter sniperCounter{missionIds.destroySniper, snipersToDestroy, Text::T_CAMP_US2_3_SECONDARY2_COUNTER};

/// Destroy two groups of artillery. A barricade at the bridge and five snipers stand in the way.
class Map_US2_3 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // Where the first sniper fight was. Its scene runs later, when the sniper may have moved or
  // died, so the tile is kept instead of the unit, and saved in case the game is resumed in
  // between.
  SavedTile sniperTile{*this, "sniperX", "sniperY"};
  /// A piece captured is one destroyed for its group. One that the enemy takes back counts no more.
  SavedUnitMarks countedArty{*this, "countedArty"};

  // ---- Start

  void onGameStart() override { startGame(missions, 1000); }

  void setTriggers() override {
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, checkGameOver);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_INFANTRY_SNIPER}, onSniperHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_INFANTRY_SNIPER}, onSniperDestroyed);
    addTileLine(nearBridgeLine, Stop::yes, startNearBridgeCutscene);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::JP_ARTILLERY}, onArtyHasAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_ARTILLERY}, onArtyDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, onArtyCaptured);
    // The south and north lines register the same scene, so removing its name once ends both.
    addTileLine(beforeSouthArtyLine, Stop::yes, startNearArtyCutscene);
    addTileLine(beforeNorthArtyLine, Stop::yes, startNearArtyCutscene);
    engine.addOnGameResumeTrigger(loadValues);
  }

  // A unit that dies aboard a holder or in a cleared nest is lost as well, and counts as destroyed. The counts end
  // with their registrations, which their names remove.
  std::vector<LossTrigger> lossTriggers() override {
    // Game over and the artillery are listed on each call. The snipers and the barricade are left
    // out when `stillCounts` says no, so that a count that has ended is not registered again.
    std::vector<LossTrigger> lost{{{PLAYER_ID}, checkGameOver}};
    if (stillCounts(missionIds.destroySniper)) lost.push_back({{AI_ID, Units::JP_INFANTRY_SNIPER}, onSniperDestroyed});
    if (stillCounts(missionIds.destroyBarricade)) lost.push_back({{AI_ID}, onEnemyDestroyed});
    lost.push_back({{AI_ID, Units::JP_ARTILLERY}, onArtyDestroyed});
    return lost;
  }

  /// A game saved before `losses` heard of lost units gets registrations only for the counts still running.
  bool resumed = false;
  void loadValuesSteps() override {
    CampaignMap::loadValuesSteps();
    resumed = true;
  }
  // A new game lists both side counts. A resumed game whose save knows `losses` lists neither. One
  // from before that lists the goals still open: with the snipers done and the barricade standing,
  // just the barricade is added.
  bool stillCounts(MissionId mission) { return !resumed || (losses.absentFromSave() && !isAccomplished(mission)); }

  /// A game saved before `losses` heard of them kept the holders of barricade guards and of snipers in these lists,
  /// once for each one aboard.
  OldHolderIds oldGuardPosts{*this, "bridgeGuardPostIds"};
  OldHolderIds oldSniperHolders{*this, "sniperHolderIds"};

  std::vector<UnitId> oldCrewHolders() override { return OldHolderIds::readAll(oldGuardPosts, oldSniperHolders); }

  // The bridge squad is missing on purpose: it gets its order in `startNearBridgeCutscene`. The
  // first attackers hunt unit 44 from the start, while the other squads listed hold their ground.
  void addAiOrders() override {
    orders.strikeAndHold(enemySquadIds.firstAttackers, huntedPlayerUnitId, 2, searchAndKill);
    orders.holdBuilding(enemySquadIds.depot, depotId, {6, 7}, 3);
    orders.holdTile(enemySquadIds.depotMgNest, {11, 8}, 3);
    orders.holdTile(enemySquadIds.backup2, {13, 14}, 2);
    orders.holdTile(enemySquadIds.backup1, {11, 19}, 1);
    orders.holdTile(enemySquadIds.northArty, northArtyTile, 7);
    orders.holdTile(enemySquadIds.northArtyDef, northArtyTile, 3);
    orders.holdTile(enemySquadIds.northArtyBunker, {12, 21}, 3);
    orders.holdTile(enemySquadIds.southArty, {13, 3}, 7);
    orders.holdTile(enemySquadIds.southArtyDef, southArtyTile, 3);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_3_INTRO_FLAVOR1, 4s);

    engine.displaySubtitle(Text::T_CAMP_US2_3_INTRO_FLAVOR2);
    // Radius 2 returns in the call that covers this area again, and the two must agree. The same
    // holds for the southern tile below.
    co_await utils.showAndMarkUnit(northArtyTile, 4s, 2, Block::yes);
    // The call above marks a single tile, so the other two pieces of the group get their markers
    // one by one.
    engine.showMarkerAt({14, 22});
    engine.showMarkerAt({13, 23});
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US2_3_INTRO_FLAVOR3);
    co_await utils.hideMarkerAndMoveBack(southArtyTile, 6s, 2, northArtyTile, Block::yes);
    engine.revealFogOfWar(southArtyTile, 2, Reveal::yes);
    engine.showMarkerAt(southArtyTile);
    engine.showMarkerAt({13, 3});
    engine.showMarkerAt({14, 3});
    co_await engine.wait(2s);
    co_await utils.hideDialogue();

    // The camera's way home takes 6 seconds and is not waited for, so the next subtitle, also 6
    // seconds long, plays over it.
    co_await utils.hideMarkerAndMoveBack({2, 23}, 6s, 2, southArtyTile, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_3_INTRO_FLAVOR4, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_INTRO_END_1, 3s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  void startTheMission() {
    engine.setMissionStatus(missionIds.destroyNorthArty, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.destroySouthArty, MissionStatus::IN_PROGRESS);
    // The last two count, and show their counters, before their missions start.
    for (const Counter counter : {northArtyCounter, southArtyCounter, bridgeCounter, sniperCounter}) {
      resetCounter(counter);
    }
    utils.enablePlayerInteraction();
  }

  // ---- The barricade

  SCRIPT_CALLBACK(Task, startNearBridgeCutscene, EnterTile entry) {
    // Removed before the first wait, so that a second unit entering the line cannot start the
    // scene again while it plays.
    engine.removeTrigger(startNearBridgeCutscene);
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US2_3_SECONDARY1_FLAVOR1, 4s);
    co_await engine.wait(2s);
    co_await utils.revealArea(bridgeTile, 2s, 2, Block::yes);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_3_SECONDARY1_FLAVOR2, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_3_SECONDARY1_FLAVOR3, 4s);
    // Takes the camera back to the tile where the line was entered and covers the radius of 2
    // opened above.
    co_await utils.hideArea(entry.tile, 2s, 2, bridgeTile, Block::yes);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    // The guards can fall to fire from a distance before anyone enters the line. The goal is then
    // no longer new and keeps its result.
    startIfNew(missionIds.destroyBarricade);
    orders.holdTile(enemySquadIds.bridge, bridgeTile, 2);
    co_await engine.wait(2s);
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit unit) {
    // Fires for enemy losses of any kind, so the squad test is what limits the count to the
    // barricade.
    if (isBridgeGuard(unit)) count(bridgeCounter, prepareBridgeMissionProgress);
  }

  static bool isBridgeGuard(Unit unit) { return unit.getSquadId() == enemySquadIds.bridge; }

  PREPARE_CALLBACK(prepareBridgeMissionProgress, showBridgeMissionProgress);

  SCRIPT_CALLBACK(Task, showBridgeMissionProgress) {
    co_await showCounter(bridgeCounter);
    if (isDue(bridgeCounter)) co_await startBridgeMissionCutscene();
  }

  Task startBridgeMissionCutscene() {
    // Ends the count for ordinary losses and for those aboard a holder, as both are registered
    // under this name. The artillery and the snipers have callbacks of their own and go on
    // counting.
    engine.removeTrigger(onEnemyDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyBarricade, MissionStatus::ACCOMPLISHED);
    co_await playCutscene(Subtitle{Text::T_SUBTITLE_PRAISE_1, 4s}, Subtitle{Text::T_CAMP_US2_3_SECONDARY1_FLAVOR4, 4s});
  }

  // ---- The snipers

  SCRIPT_CALLBACK(void, onSniperHasAttacked, HasAttacked attack) {
    engine.removeTrigger(onSniperHasAttacked);
    // `attack` is passed by value, so dropping the defender affects the search in the next line
    // and nothing outside this callback.
    if (attack.isAoe) attack.defender.reset();  // the first sniper hit is meant, not one that strikes back
    // If no sniper is found the tile stays unset, and the scene then does without its camera move.
    if (const auto sniper = unitOfTemplateIn(attack, Units::JP_INFANTRY_SNIPER)) sniperTile.store(sniper->getTile());
    engine.runForPlayer(PLAYER_ID, prepareSniperCutscene);
  }

  PREPARE_CALLBACK(prepareSniperCutscene, startSniperCutscene);

  SCRIPT_CALLBACK(Task, startSniperCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US1_5_PRIMARY_FLAVOR4);  // borrowed; it stays until the next replaces it
    co_await utils.antiRush();
    const auto sniper = sniperTile.read();
    // The move takes 2 seconds and is not waited for. Of the 4 seconds below, the other 2 are left
    // to look at the marked tile.
    if (sniper) co_await utils.showAndMarkUnit(*sniper, 2s, 1, Block::no);
    co_await engine.wait(4s);
    if (sniper) {
      engine.removeAllMarkers();
      // Radius 1 matches the one given to `showAndMarkUnit`, so what was uncovered is covered
      // again.
      engine.revealFogOfWar(*sniper, 1, Reveal::no);
    }
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_3_SECONDARY2_FLAVOR, 5s);
    co_await utils.endCutscene();

    utils.disablePlayerInteraction();
    co_await startIfNewAndWait(missionIds.destroySniper);
    sniperTile.erase();
    utils.enablePlayerInteraction();
  }

  SCRIPT_CALLBACK(void, onSniperDestroyed) { count(sniperCounter, prepareSniperMissionProgress); }

  PREPARE_CALLBACK(prepareSniperMissionProgress, showSniperMissionProgress);

  // Passes the name of the counting callback along with the counter, so that its registrations can
  // end when the goal is won.
  SCRIPT_CALLBACK(Task, showSniperMissionProgress) { co_await showOrAccomplish(sniperCounter, onSniperDestroyed); }

  // ---- First contact with the artillery: the player comes near it, or it fires

  SCRIPT_CALLBACK(Task, startNearArtyCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_3_PRIMARY_FLAVOR1, 4s},
                          Subtitle{Text::T_CAMP_US2_3_PRIMARY_FLAVOR3, 5s});
    engine.removeTrigger(startNearArtyCutscene);
    engine.removeTrigger(onArtyHasAttacked);
  }

  SCRIPT_CALLBACK(void, onArtyHasAttacked) {
    engine.runForPlayer(PLAYER_ID, prepareArtyAttackedCutscene);
    // Firing and coming near are two ways into the same first contact. Whichever is handled first
    // removes the trigger of the other as well.
    engine.removeTrigger(onArtyHasAttacked);
    engine.removeTrigger(startNearArtyCutscene);
  }

  PREPARE_CALLBACK(prepareArtyAttackedCutscene, startArtyAttackedCutscene);

  SCRIPT_CALLBACK(Task, startArtyAttackedCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US2_3_PRIMARY_FLAVOR2, 4s},
                          Subtitle{Text::T_CAMP_US2_3_PRIMARY_FLAVOR3, 5s});
  }

  // ---- Counting the artillery

  SCRIPT_CALLBACK(void, onArtyCaptured, Captured capture) { onArtyDestroyed(capture.captured); }

  SCRIPT_CALLBACK(void, onArtyDestroyed, Unit piece) {
    // A piece counts once, by id. Capturing one raises its group from 0 to 1; if the enemy takes
    // it back and it is destroyed later, it stops here and the count stays at 1.
    if (countedArty.has(piece.getId())) return;
    countedArty.mark(piece.getId());
    // Ids 0, 1 and 2 are the north group, and a piece with any other id counts for the south. A
    // third group on this map would need a case of its own.
    if (std::ranges::count(northArtyIds, piece.getId()) > 0) {
      count(northArtyCounter, prepareNorthArtyMissionProgress);
    } else {
      count(southArtyCounter, prepareSouthArtyMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareNorthArtyMissionProgress, showNorthArtyMissionProgress);
  PREPARE_CALLBACK(prepareSouthArtyMissionProgress, showSouthArtyMissionProgress);

  SCRIPT_CALLBACK(Task, showNorthArtyMissionProgress) {
    co_await showArtyMissionProgress(northArtyCounter, missionIds.destroySouthArty);
  }

  SCRIPT_CALLBACK(Task, showSouthArtyMissionProgress) {
    co_await showArtyMissionProgress(southArtyCounter, missionIds.destroyNorthArty);
  }

  Task showArtyMissionProgress(Counter group, MissionId otherMission) {
    co_await utils.antiRush();  // until every piece that one attack has destroyed is counted
    // Read after the pause and not passed in by the count, so an attack that destroys two pieces
    // shows 2 and not 1.
    const int progress = engine.getMissionProgress(group.mission);
    if (progress > group.target && isAccomplished(group.mission)) co_return;  // praised once, when the group fell
    if (progress >= group.target) {
      co_await startArtyDestroyedCutscene(group.mission, otherMission);
    } else {
      co_await utils.showMissionProgress(progress, group.text);
    }
  }

  Task startArtyDestroyedCutscene(MissionId mission, MissionId otherMission) {
    // Set before the other goal is looked at. The first group to fall finds the other still open
    // and earns praise; the second finds it accomplished and goes on to victory, whichever group
    // that is.
    co_await utils.setMissionStatus(mission, MissionStatus::ACCOMPLISHED);
    if (isAccomplished(otherMission)) {
      co_await startVictoryCutscene();
    } else {
      co_await playCutscene(Subtitle{Text::T_SUBTITLE_PRAISE_2, 3s}, Subtitle{Text::T_CAMP_US2_3_PRIMARY_FLAVOR4, 4s});
    }
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US2_3_VICTORY_FLAVOR1, 3s},
                         Subtitle{Text::T_CAMP_US2_3_VICTORY_FLAVOR2, 4s},
                         Subtitle{Text::T_CAMP_US2_3_VICTORY_FLAVOR3, 6s});
  }

  void settleQueuedGoals() override {
    // Victory needs both artillery goals accomplished, so just the side goals are settled here.
    // Their counters may be full while the scene that would accomplish them still waits in the
    // queue.
    accomplishIfDue(bridgeCounter);
    accomplishIfDue(sniperCounter);
  }

  // ---- Defeat

  SCRIPT_CALLBACK(void, checkGameOver) { failIfNoUnitsLeft({Units::BUNKER, Units::MINE_LAND, Units::SUPPLY_CRATES}); }

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    // Names all eleven id lists declared at the top; a new list belongs here too.
    return {bridgeIds,   depotIds,   northArtyIds, northArtyDefIds, southArtyIds, southArtyDefIds,
            firstAtkIds, backup1Ids, backup2Ids,   mineIds,         sniperIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US2_3)

}  // namespace campaign
