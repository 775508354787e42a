/*
 * Runs a mission in which two separate halves of the player's army must each reach their own
 * arrival line, and the enemy base must be captured or destroyed, in either order; whichever comes
 * second starts the victory. The engine drives it through triggers set up at the start, whose
 * handlers change mission states, order enemy squads or play scenes as coroutines. The handlers
 * share two lists of unit ids, one for each half. An emptied list means defeat, so purchases and
 * losses must reach the lists, and the lists must be stored and loaded with the game.
 */
#include <algorithm>
#include <utility>

#include "library/TrackedUnits.h"
#include "library/mission_framework.h"
#include "library/text/US2.h"

namespace campaign {
namespace {

constexpr struct { MissionId uniteArmy{1}, getBase{2}, destroyAirfield{3}, keepTanks{4}, capOutpost{5}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.uniteArmy, Rank::primary, Text::T_CAMP_US2_4_PRIMARY1, 50},
    {missionIds.getBase, Rank::primary, Text::T_MISSION_CAP_DESTROY_BASE, 100},
    {missionIds.destroyAirfield, Rank::secondary, Text::T_MISSION_DESTROY_AIRFIELD, 50},
    {missionIds.keepTanks, Rank::secondary, Text::T_CAMP_US2_4_SECONDARY2, 75},
    {missionIds.capOutpost, Rank::secondary, Text::T_MISSION_CAP_OUTPOST, 50},
};

constexpr struct {
  SquadId baseDefense{1}, outpostDefense{2}, airfieldDefense{3}, attackersSouth{4}, attackersNorth{5};
  SquadId beachIslandAmbush{6}, southBridgeDefense{7}, firstAttackersNorth{8};
  SquadId beachIslandMg1{9}, beachIslandMg2{10}, baseBunker{11}, defenseBaseTank{13};
} enemySquadIds;

constexpr auto baseDefenseIds = unitIds(15, 16, 17, 18, 19, 20, 21, 22, 23);
constexpr auto outpostDefenseIds = unitIds(25, 27, 28, 29);
constexpr auto airfieldDefenseIds = unitIds(30, 31, 32, 34, 35);
constexpr auto attackersSouthIds = unitIds(36, 37, 38);
constexpr auto attackersNorthIds = unitIds(39, 40, 41, 43);
constexpr auto beachIslandAmbushIds = unitIds(50, 51, 52, 53, 54, 55);
constexpr auto southBridgeDefenseIds = unitIds(45, 46);
constexpr auto firstAttackersNorthIds = unitIds(56, 57, 58);

constexpr UnitId baseId{0};
constexpr UnitId outpostId{1};
constexpr UnitId airfieldId{2};
// Both tanks are also members of their halves: 7 is in northHalfIds and 12 in southHalfIds. The
// loss of one therefore shrinks its half and fails keepTanks as well.
constexpr struct { UnitId north{7}, south{12}; } mediumTankIds;
constexpr auto northHalfIds = unitIds(4, 5, 6, 7, 8);
constexpr auto southHalfIds = unitIds(9, 10, 11, 12, 13, 14);
constexpr int halvesToUnite = 2;

constexpr Tile northStart{2, 19};
constexpr Tile southStart{3, 4};
constexpr Tile baseTile{29, 17};
constexpr Tile outpostTile{11, 4};
constexpr Tile airfieldTile{12, 19};

constexpr Tile northArrivalLine[]{{18, 14}, {18, 15}, {18, 16}, {18, 17}, {18, 18}, {18, 19}, {18, 20}, {18, 21}};
constexpr Tile southArrivalLine[]{{22, 11}, {23, 11}, {24, 10}};
// Two columns, x = 8 and x = 16, each from y = 13 to 21, with the airfield at {12, 19} between
// them, so that an approach from either side begins the scene.
constexpr Tile nearAirfieldLine[]{{8, 13},  {8, 14},  {8, 15},  {8, 16},  {8, 17},  {8, 18},
                                  {8, 19},  {8, 20},  {8, 21},  {16, 13}, {16, 14}, {16, 15},
                                  {16, 16}, {16, 17}, {16, 18}, {16, 19}, {16, 20}, {16, 21}};
constexpr Tile northAttackLine[]{{16, 18}, {16, 19}, {16, 20}, {16, 21}};
constexpr Tile southBeachLine[]{{15, 4}, {15, 5}, {15, 6}, {15, 7}};

/// Unite the two halves of the army and take the base. Neither half may be wiped out, even after the union.
class Map_US2_4 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  // The ids of the half's units that still count as alive. The list is matched against each lost
  // unit, and the loss that empties it decides the defeat.
  TrackedUnits playerUnitIdsNorth{*this, "northUnit"};
  TrackedUnits playerUnitIdsSouth{*this, "southUnit"};
  SavedUnitMarks untrackedRiders{*this, "untrackedRider"};  ///< Only in a game saved before `losses` followed them.

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    playerUnitIdsNorth.startWith(northHalfIds);
    playerUnitIdsSouth.startWith(southHalfIds);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    // The lists have to be filled by startWith before this, or the stored values would lack the
    // starting units.
    storeValues();
    addAiOrders();
    setCapturable(airfieldId, false);
    engine.gainGold(PLAYER_ID, 750);
    scheduleIntro();
  }

  // Triggers are tied to handlers by name, and a handler that should answer once removes its own
  // trigger. Those of the base, the outpost and the player's losses stay for the whole map.
  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID}, onPlayerUnitDestroyed);
    engine.addOnUnitPurchasedTrigger(PLAYER_ID, onUnitBought);
    addTileLine(northArrivalLine, Stop::no, northArrived);
    addTileLine(southArrivalLine, Stop::no, southArrived);
    addCaptureOrDestroyGoal(Units::JP_HEADQUARTER, baseId, onBaseGotten);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_HEADQUARTER, outpostId}, onOutpostCaptured);
    addTileLine(nearAirfieldLine, Stop::yes, nearAirfield);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, onAirfieldDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_TANK_MEDIUM, mediumTankIds.south}, onMediumTankDestroyed);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_TANK_MEDIUM, mediumTankIds.north}, onMediumTankDestroyed);
    addTileLine(northAttackLine, Stop::no, giveNorthAttackOrder);
    addTileLine(southBeachLine, Stop::no, giveSouthBeachOrder);
  }

  void storeValues() override {
    playerUnitIdsNorth.store();
    playerUnitIdsSouth.store();
  }

  // A unit that dies aboard a holder or in a cleared bunker is lost as well.
  std::vector<LossTrigger> lossTriggers() override {
    // The same handlers with the same filters as in setTriggers, for deaths inside a holder. A new
    // handler for a lost player unit belongs in both places, or it misses the units that die
    // aboard.
    return {{{PLAYER_ID}, onPlayerUnitDestroyed},
            {{PLAYER_ID, Units::US_TANK_MEDIUM, mediumTankIds.south}, onMediumTankDestroyed},
            {{PLAYER_ID, Units::US_TANK_MEDIUM, mediumTankIds.north}, onMediumTankDestroyed}};
  }

  // Runs on resuming a saved game. Both lists must be loaded before takeBackRiders, which asks the
  // north list whom to leave out.
  OVERRIDE_CALLBACK(void, loadValues) {
    playerUnitIdsNorth.load();
    playerUnitIdsSouth.load();
    if (losses.absentFromSave()) takeBackRiders();
    setCapturable(airfieldId, false);
  }

  /// A game saved before `losses` followed the riders kept a holder's id in the south half in place of each unit of
  /// it aboard, and marked the units of neither half aboard. Each unit of the half stands for itself again.
  void takeBackRiders() {
    playerUnitIdsSouth.takeBackRiders([this](Unit rider) {
      return !playerUnitIdsNorth.contains(rider.getId()) && !untrackedRiders.has(rider.getId());
    });
  }

  // Two squads march on the player's starting places from the beginning, and the others named here
  // hold their ground. attackersNorth and beachIslandAmbush get no order yet; they wait until a
  // unit crosses their line.
  void addAiOrders() override {
    sendAttackers(enemySquadIds.attackersSouth, southStart);
    sendAttackers(enemySquadIds.firstAttackersNorth, northStart);
    orders.holdTile(enemySquadIds.baseDefense, {26, 16}, 3);
    orders.holdBuilding(enemySquadIds.defenseBaseTank, baseId, {28, 17}, 3);
    orders.holdBuilding(enemySquadIds.outpostDefense, outpostId, outpostTile, 2);
    orders.holdBuilding(enemySquadIds.airfieldDefense, airfieldId, {12, 9}, 2);  // not the airfield's tile
    orders.holdTile(enemySquadIds.southBridgeDefense, {23, 10}, 2);
    orders.holdTile(enemySquadIds.beachIslandMg1, {17, 4}, 3);
    orders.holdTile(enemySquadIds.beachIslandMg2, {21, 6}, 3);
    orders.holdTile(enemySquadIds.baseBunker, {27, 16}, 3);
  }

  void sendAttackers(SquadId squad, Tile tile) { orders.strikeAndHold(squad, tile, 3, searchAndKill); }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_4_INTRO_FLAVOR1, 5s);

    engine.displaySubtitle(Text::T_CAMP_US2_4_INTRO_FLAVOR2);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(southStart, 0.7, 6s, Block::yes);
    co_await utils.hideDialogue();

    co_await sayWhileMoving(Text::T_CAMP_US2_4_INTRO_FLAVOR3, {20, 15}, 7s, 0.5);

    co_await showBuilding(Text::T_CAMP_US2_4_INTRO_FLAVOR4, baseTile, 4s);
    co_await showBuilding(Text::T_CAMP_US2_4_INTRO_FLAVOR5, outpostTile, 8s);

    co_await sayWhileMoving(Text::T_SUBTITLE_INTRO_END_1, southStart, 4s);
    co_await utils.endCutscene();
    utils.disablePlayerInteraction();
    startTheMission();
  }

  /// The camera stays at the building.
  Task showBuilding(TextKey text, Tile building, Seconds camMoveDuration) {
    engine.displaySubtitle(text);
    co_await engine.moveCameraEx(building, 0.7, camMoveDuration, Block::yes);
    co_await utils.antiRush();
    co_await utils.markUnit(building, 1, 2s);
    co_await utils.hideDialogue();
  }

  // Opens three of the five missions. getBase and destroyAirfield stay new for now, which isNew
  // and startIfNewAndWait look at later.
  void startTheMission() {
    engine.setMissionStatus(missionIds.uniteArmy, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.capOutpost, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.keepTanks, MissionStatus::IN_PROGRESS);
    utils.setMissionProgress(missionIds.uniteArmy, 0, halvesToUnite);
    utils.enablePlayerInteraction();
  }

  // ---- Who belongs to which half. Only the south half gets purchases, and arrives aboard a holder.

  SCRIPT_CALLBACK(void, onUnitBought, Unit unit) { playerUnitIdsSouth.add(unit.getId()); }

  /// Also for a unit lost aboard a holder or in a cleared bunker.
  SCRIPT_CALLBACK(void, onPlayerUnitDestroyed, Unit unit) {
    checkTroopPartStatus(playerUnitIdsNorth, unit.getId());
    checkTroopPartStatus(playerUnitIdsSouth, unit.getId());
  }

  /// A unit of the south half, or a holder with one aboard, also inside a holder aboard.
  bool standsForSouthHalf(UnitId unit) {
    // The recursion goes down through the riders and ends at a unit with nobody aboard. For
    // example, a holder outside the list that carries unit 9 is not found itself, but 9 is, so the
    // holder counts as an arrival of the south half.
    return playerUnitIdsSouth.contains(unit) ||
           std::ranges::any_of(losses.aboard(unit), [this](UnitId rider) { return standsForSouthHalf(rider); });
  }

  // Takes the unit off first and then looks at what is left. If only unit 8 remains in the north
  // half, losing it empties the list and decides the defeat; with 7 and 8 left, losing 7 does not.
  void checkTroopPartStatus(TrackedUnits& half, UnitId lostUnit) {
    if (!half.contains(lostUnit)) return;
    half.remove(lostUnit);
    if (half.ids().empty() && ending.decide(Ending::defeat)) engine.runForPlayer(PLAYER_ID, troopPartAnnihilated);
  }

  // ---- The union

  SCRIPT_CALLBACK(Task, northArrived, EnterTile entry) {
    if (playerUnitIdsNorth.contains(entry.unitId)) co_await checkArmyArrived(northArrived);
  }

  SCRIPT_CALLBACK(Task, southArrived, EnterTile entry) {
    if (standsForSouthHalf(entry.unitId)) co_await checkArmyArrived(southArrived);
  }

  // The trigger goes before anything is awaited, so a second unit on the same line cannot count
  // again. The first line brings the progress to 1 of 2 and stops there; the second brings it to 2
  // and starts the union scene.
  Task checkArmyArrived(TriggerName arrivalLine) {
    engine.removeTrigger(arrivalLine);
    utils.incrementMissionProgress(missionIds.uniteArmy);
    if (engine.getMissionProgress(missionIds.uniteArmy) != halvesToUnite) co_return;
    co_await startArmyUnitedCutscene();
    // From here a purchase no longer joins the south half, so it cannot keep that half from being
    // wiped out.
    engine.removeTrigger(onUnitBought);
  }

  Task startArmyUnitedCutscene() {
    co_await utils.setMissionStatus(missionIds.uniteArmy, MissionStatus::ACCOMPLISHED);
    // The base may fall before the halves meet. onBaseGotten then leaves the victory to this
    // branch, as uniteArmy was still open.
    if (!isNew(missionIds.getBase)) {
      co_await startVictoryCutscene();  // the base is taken already
      co_return;
    }
    co_await utils.startCutscene();
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_2, 4s);
    co_await showBuilding(Text::T_CAMP_US2_4_PRIMARY_FLAVOR1, baseTile, 4s);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.getBase);
  }

  // ---- The base and the outpost. Their triggers stay, so a second capture repeats the step.

  SCRIPT_CALLBACK(Task, onBaseGotten) {
    // Marks the base before looking at uniteArmy, so that the later of the two goals finds the
    // other one accomplished and starts the victory.
    co_await utils.setMissionStatus(missionIds.getBase, MissionStatus::ACCOMPLISHED);
    if (isAccomplished(missionIds.uniteArmy)) {
      co_await startVictoryCutscene();
    } else {
      co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_4_PRIMARY_FLAVOR2, 5s);
    }
  }

  SCRIPT_CALLBACK(Task, onOutpostCaptured) {
    co_await utils.setMissionStatus(missionIds.capOutpost, MissionStatus::ACCOMPLISHED);
  }

  // ---- The airfield

  bool airfieldSceneBegun = false;

  // Its trigger goes only at the end of the scene, so a second entry meanwhile comes here too: the first to take the
  // stage plays it. No save comes while a run waits, so the flag needs none.
  SCRIPT_CALLBACK(Task, nearAirfield) {
    co_await utils.takeStage();
    // exchange returns the old value: the first run gets false and plays the scene, a later one
    // gets true and leaves.
    if (std::exchange(airfieldSceneBegun, true)) co_return;
    co_await utils.startCutscene();
    co_await showBuilding(Text::T_CAMP_US2_4_SECONDARY1_FLAVOR1, airfieldTile, 4s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_4_SECONDARY1_FLAVOR2, 6s);
    co_await utils.endCutscene();
    engine.removeTrigger(nearAirfield);
    // If the airfield was destroyed before anyone came near, its mission is already accomplished
    // and is not opened again.
    co_await startIfNewAndWait(missionIds.destroyAirfield);
  }

  SCRIPT_CALLBACK(Task, onAirfieldDestroyed) {
    engine.removeTrigger(onAirfieldDestroyed);
    co_await utils.setMissionStatus(missionIds.destroyAirfield, MissionStatus::ACCOMPLISHED);
  }

  // ---- The squads that lie in wait

  SCRIPT_CALLBACK(void, giveNorthAttackOrder, EnterTile entry) {
    // The squad is sent to the very tile that was crossed: a unit entering {16, 19} draws
    // attackersNorth to {16, 19}.
    giveOrder(giveNorthAttackOrder, enemySquadIds.attackersNorth, entry.tile);
  }

  SCRIPT_CALLBACK(void, giveSouthBeachOrder, EnterTile entry) {
    giveOrder(giveSouthBeachOrder, enemySquadIds.beachIslandAmbush, entry.tile);
  }

  void giveOrder(TriggerName line, SquadId squad, Tile enteredTile) {
    engine.removeTrigger(line);
    sendAttackers(squad, enteredTile);
  }

  // ---- The medium tanks

  SCRIPT_CALLBACK(void, onMediumTankDestroyed) {
    engine.runForPlayer(PLAYER_ID, failMediumTankMission);
    engine.removeTrigger(onMediumTankDestroyed);
  }

  SCRIPT_CALLBACK(Task, failMediumTankMission) {
    if (hasFailed(missionIds.keepTanks)) co_return;
    co_await utils.setMissionStatus(missionIds.keepTanks, MissionStatus::FAILED);
  }

  // ---- Victory

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_SUBTITLE_PRAISE_1, 4s}, Subtitle{Text::T_CAMP_US2_4_VICTORY_FLAVOR1, 5s});
  }

  // keepTanks has no event that wins it during play. It stays in progress until a tank is lost or
  // the end of the map settles it here.
  void settleOpenGoals() override { utils.missionCheckerAccomplish(missionIds.keepTanks); }

  // ---- Defeat

  SCRIPT_CALLBACK(Task, troopPartAnnihilated) {
    if (!ending.begin(Ending::defeat)) co_return;
    utils.disablePlayerInteraction();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US2_4_PRIMARY_FLAVOR3, 5s);
    co_await missionFailedSteps();
  }

  // ---- Development aids

  std::vector<UnitList> placedSquads() const override {
    return {baseDefenseIds,    outpostDefenseIds,    airfieldDefenseIds,    attackersSouthIds,
            attackersNorthIds, beachIslandAmbushIds, southBridgeDefenseIds, firstAttackersNorthIds};
  }
};

}  // namespace

EXPORT_MAP(Map_US2_4)

}  // namespace campaign
