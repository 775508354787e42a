/*
 * Drives a naval hunt in which contacts move the story on. Seeing a unit of the main fleet brings
 * the reinforcements, while seeing or fighting the carrier plays its discovery scene and opens the
 * goal to sink it; that scene also brings the reinforcements if they have not come yet. An attack
 * is turned into a sighting, so both kinds of contact run through acSighted. Ids saved at the
 * contact carry the two units over to the scene, which runs for the player. Sinking the carrier
 * wins, even unseen, and losing the player's own carrier fails the mission.
 */
#include "library/mission_framework.h"
#include "library/text/US1.h"

namespace campaign {
namespace {

constexpr struct { MissionId findAC{1}, destroyAC{2}, defeatBackup{3}, defendBS{4}; } missionIds;

constexpr MissionRow missions[]{
    {missionIds.findAC, Rank::primary, Text::T_CAMP_US1_2_PRIMARY1, 50},
    {missionIds.destroyAC, Rank::primary, Text::T_CAMP_US1_2_PRIMARY2, 100},
    {missionIds.defeatBackup, Rank::secondary, Text::T_CAMP_US1_2_SECONDARY1, 50},
    {missionIds.defendBS, Rank::secondary, Text::T_CAMP_US1_2_SECONDARY2, 50},
};

// The enemy carrier has a squad of its own, apart from mainFleet, because acSighted tells the two
// kinds of contact by squad.
constexpr struct { SquadId mainFleet{1}, reinforcements{3}, destroyerSquad{4}, enemyAc{52}; } enemySquadIds;

constexpr UnitId playerBattleshipId{0};
constexpr UnitId playerCarrierId{5};
constexpr UnitId enemyCarrierId{6};

// The first row also sets the place that the arrival scene reveals, (13, 31), so keep the middle
// ship on top.
constexpr SpawnRow reinforcementsJP[]{
    {AI_ID, Units::JP_SHIP_BS, {13, 31}, enemySquadIds.reinforcements},
    {AI_ID, Units::JP_SHIP_DESTROYER, {11, 31}, enemySquadIds.reinforcements},
    {AI_ID, Units::JP_SHIP_DESTROYER, {15, 31}, enemySquadIds.reinforcements},
};

constexpr Counter backupCounter{missionIds.defeatBackup, lengthOf(reinforcementsJP),
                                Text::T_CAMP_US1_2_SECONDARY1_COUNTER};

/// Find the enemy carrier and sink it. The first contact with its fleet brings three more ships.
class Map_US1_2 final : public CampaignMap {
  using CampaignMap::CampaignMap;

  bool spawnBackup = true;  // not saved: after a resume the status of `defeatBackup` keeps the ships from coming twice
  // Saved because the scene that reads them runs for the player and may come after a save. They
  // are erased there once read.
  SavedKey<UnitId> seeingUnit{*this, "seeingUnit"};
  SavedKey<UnitId> seenUnit{*this, "seenUnit"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    addAiOrders();
    engine.setReinforcementPoints(playerCarrierId, {29, 0}, {27, 4});
    engine.gainGold(PLAYER_ID, 500);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning1);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_BS, playerBattleshipId}, showAttackedWarning2);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_BS, playerBattleshipId}, onBsDestroyed);
    // The empty filter sets no condition on the unit, so acSighted has to pick by squad. It
    // ignores the rest and keeps the trigger until there is contact with the carrier.
    engine.addOnUnitSightedTrigger({}, Announce::yes, acSighted);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_SHIP_AC}, onCarrierDestroyed);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_SHIP_AC}, onCarrierAttacked);
    engine.addOnUnitDestroyedTrigger({AI_ID}, onEnemyDestroyed);
  }

  void addAiOrders() override {
    orders.holdTile(enemySquadIds.destroyerSquad, {15, 20}, 6);
    orders.give({enemySquadIds.mainFleet, enemyCarrierId, 8, AiOrder::DEFEND});
    orders.holdTile(enemySquadIds.enemyAc, {4, 8}, 3);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await playCutscene(Subtitle{Text::T_CAMP_US1_2_INTRO_FLAVOR1, 5s},
                          Subtitle{Text::T_CAMP_US1_2_INTRO_FLAVOR2, 5s},
                          Subtitle{Text::T_CAMP_US1_2_INTRO_FLAVOR3, 5s});
    utils.disablePlayerInteraction();
    startTheMission();
  }

  // Opens just the two goals that apply from the outset. The goal destroyAC waits for a contact,
  // and defeatBackup must stay new, as reinforcementsArrived takes any other status to mean that
  // the ships have come.
  void startTheMission() {
    engine.setMissionStatus(missionIds.findAC, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.defendBS, MissionStatus::IN_PROGRESS);
    resetCounter(backupCounter);
    utils.enablePlayerInteraction();
  }

  // ---- Finding the carrier

  SCRIPT_CALLBACK(Task, acSighted, Sighted sighting) {
    const SquadId squad = sighting.seenUnit.getSquadId();
    if (squad == enemySquadIds.mainFleet && spawnBackup) {
      // Cleared before the await, so that another fleet unit seen during the scene does not start
      // a second arrival.
      spawnBackup = false;
      co_await reinforcementsArrived(sighting.seeingUnit.getTile());  // at once, in either turn
    } else if (squad == enemySquadIds.enemyAc) {
      engine.removeTrigger(acSighted);
      engine.removeTrigger(onCarrierAttacked);
      seeingUnit.store(sighting.seeingUnit.getId());
      seenUnit.store(sighting.seenUnit.getId());
      engine.runForPlayer(PLAYER_ID, startAcSightedCutscene);
    }
  }

  // Sorts the two sides into seeing and seen. If our plane hits the carrier, the defender is the
  // AI's and becomes the seen unit; if the carrier strikes first, the attacker takes that place.
  SCRIPT_CALLBACK(Task, onCarrierAttacked, HasAttacked attack) {
    engine.removeTrigger(onCarrierAttacked);
    if (!attack.defender) co_return;  // the carrier can still be found by sight
    if (attack.defender->getPlayerId() == AI_ID) {
      co_await acSighted({attack.attacker, *attack.defender});
    } else {
      co_await acSighted({*attack.defender, attack.attacker});
    }
  }

  SCRIPT_CALLBACK(Task, startAcSightedCutscene) {
    // Either unit may have been sunk since the contact.
    const auto finder = tileOf(seeingUnit.read());
    const auto carrier = tileOf(seenUnit.read());
    const Tile returnTile = finder ? *finder : cameraTile();
    seeingUnit.erase();
    seenUnit.erase();
    co_await utils.setMissionStatus(missionIds.findAC, MissionStatus::ACCOMPLISHED);

    co_await utils.startCutscene();
    if (carrier) co_await utils.showAndMarkUnit(*carrier, 2s, 1, Block::yes, BigShip::yes);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_2_PRIMARY1_FLAVOR, 3s);
    if (carrier) co_await utils.hideMarkerAndMoveBack(returnTile, 2s, 1, *carrier, Block::yes);
    co_await utils.endCutscene();

    co_await startIfNewAndWait(missionIds.destroyAC);
    // Covers a carrier found before its fleet. The flag stays true here, and a fleet sighting
    // after the arrival is turned away by the status of defeatBackup.
    if (spawnBackup) co_await reinforcementsArrived(returnTile);
  }

  // ---- The enemy's reinforcements

  Task reinforcementsArrived(Tile returnTile) {
    if (!isNew(missionIds.defeatBackup)) co_return;
    const Tile arrival = reinforcementsJP[0].tile;
    co_await utils.startCutscene();
    co_await utils.revealArea(arrival, 2s, 3, Block::yes);
    co_await utils.antiRush();
    spawnAll(reinforcementsJP);
    orders.strikeAndHold(enemySquadIds.reinforcements, playerCarrierId, 6);
    co_await utils.antiRush();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US1_2_SECONDARY1_FLAVOR, 3s);
    co_await utils.hideArea(returnTile, 2s, 3, arrival, Block::yes);
    co_await utils.endCutscene();
    co_await startIfNewAndWait(missionIds.defeatBackup);
  }

  SCRIPT_CALLBACK(void, onEnemyDestroyed, Unit destroyedUnit) {
    // The trigger reports enemy losses of all squads, so ships that are not reinforcements are
    // left out of the count here.
    if (destroyedUnit.getSquadId() == enemySquadIds.reinforcements) {
      count(backupCounter, prepareReinforcementMissionProgress);
    }
  }

  PREPARE_CALLBACK(prepareReinforcementMissionProgress, showReinforcementMissionProgress);

  SCRIPT_CALLBACK(Task, showReinforcementMissionProgress) {
    co_await showCounter(backupCounter);
    // The counter is shown after each loss, but the goal is met at the third, as the target is the
    // length of the spawn table. Losses one and two return here.
    if (!isDue(backupCounter)) co_return;
    engine.setMissionStatus(missionIds.defeatBackup, MissionStatus::ACCOMPLISHED);
    co_await utils.displaySubtitleWithDuration(Text::T_SUBTITLE_PRAISE_1, 4s);
    engine.removeTrigger(onEnemyDestroyed);
  }

  // ---- The player's battleship

  SCRIPT_CALLBACK(Task, onBsDestroyed) {
    engine.removeTrigger(onBsDestroyed);
    // A secondary goal: its failure does not end the mission, unlike the loss of the carrier.
    co_await utils.setMissionStatus(missionIds.defendBS, MissionStatus::FAILED);
  }

  // ---- Victory

  SCRIPT_CALLBACK(void, onCarrierDestroyed) {
    engine.removeTrigger(onCarrierDestroyed);
    engine.runForPlayer(PLAYER_ID, startVictoryCutscene);
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    // A carrier sunk unseen counts as found.
    if (!isAccomplished(missionIds.findAC)) engine.setMissionStatus(missionIds.findAC, MissionStatus::ACCOMPLISHED);
    co_await utils.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
    co_await playVictory(Subtitle{Text::T_CAMP_US1_2_VICTORY_FLAVOR1, 4s},
                         Subtitle{Text::T_CAMP_US1_2_VICTORY_FLAVOR2, 4s});
  }

  // No event above accomplishes defendBS: it is in progress from the start, and onBsDestroyed can
  // make it fail. So a battleship that survives has to be credited here.
  void settleOpenGoals() override { utils.missionCheckerAccomplish(missionIds.defendBS); }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning1, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(showAttackedWarning2, protectBuildingOrUnit, Units::US_SHIP_BS);
};

}  // namespace

EXPORT_MAP(Map_US1_2)

}  // namespace campaign
