/*
 * Leads the player through a first battle on land as a chain of callbacks, in which a step usually
 * shows a subtitle, opens the tile or button it wants used and registers the trigger that starts
 * the next step. Where the player may choose among several units, a step resets the step counter,
 * offers the units that still have something to do, and is entered again after an action until
 * nothing is counted. The position tables and the unit ids share the order of `Row`. Enemy turns
 * are ended at once, and `runForPlayer` starts the next lesson.
 */
#include <algorithm>

#include "maps/tutorial/TutorialMap.h"

namespace campaign {
namespace {

// The rows of the player's tables.
enum Row { mg1, mg2, at, tank };
// Leaves out the tank, which moves in steps of its own. `infantryRowOf` searches just these rows.
constexpr Row infantryRows[]{mg1, mg2, at};
constexpr Row allRows[]{mg1, mg2, at, tank};

// Indexed by `Row`, so the order matters: `playerUnitIds[tank]` is the fourth entry, id 6. These
// ids must match the units placed on the map.
constexpr auto playerUnitIds = unitIds(1, 2, 3, 6);
constexpr Tile playerUnitsStart[]{{3, 15}, {2, 15}, {1, 15}, {3, 14}};
// Indexed by `Row`, like the tables around it. The tank's entry {3, 11} is also where turn 2
// expects to find it.
constexpr Tile playerUnitsFirstMove[]{{4, 11}, {5, 12}, {2, 11}, {3, 11}};
// The tiles from which turn 2 attacks. They are read again in turn 3, when the second machine gun
// is looked for at {4, 9}.
constexpr Tile playerUnitsAttackMove[]{{6, 10}, {4, 9}, {5, 8}, {5, 10}};

/// The tank is sent to the target, and stopped on its way where the defenders come into sight.
constexpr struct { Tile target{5, 8}, stop{3, 9}; } playerTankScout;
// The same tile as `enemyDefenderPos.mg`, just as `buyTile` is that of `enemyDefenderPos.tank`:
// turn 3 uses the ground the defenders held.
constexpr Tile playerMg2Move{6, 9};
constexpr Tile buyTile{6, 8};
// A purchase button is the base value plus the template of the unit on sale, so another unit needs
// another sum.
constexpr InteractionButton buyTankButton = InteractionButton::REINFORCEMENT + Units::TUT_US_TANK_MEDIUM;

constexpr UnitId depotId{0};
constexpr Tile depotPos{5, 9};
// The steps ask whether a unit stands on these tiles to learn if a defender is still there. No ids
// are kept for the defenders.
constexpr struct { Tile mg{6, 9}, tank{6, 8}; } enemyDefenderPos;

// Spawned at the start of turn 3. Their tank is a medium one, while the defender of turn 2 is
// matched as a light one, so the two lessons need different filters.
constexpr struct {
  SpawnRow mg{AI_ID, Units::TUT_JP_INFANTRY_MG, {9, 8}, SquadId{2}};
  SpawnRow tank{AI_ID, Units::TUT_JP_TANK_MEDIUM, {9, 7}, SquadId{2}};
} enemyAttackUnits;
constexpr struct { Tile mg{7, 9}, tank{7, 8}; } enemyAttackPos;

// Matches by template, not by id, so a tank bought in turn 3 passes this filter as well as the
// first one.
constexpr UnitFilter ownTank{PLAYER_ID, Units::TUT_US_TANK_MEDIUM};
// Fits both machine gun units. Where just one is meant, the step has to open only that unit's
// tile.
constexpr UnitFilter ownMg{PLAYER_ID, Units::TUT_US_INFANTRY_MG};
// The depot keeps its enemy template when it changes hands. This filter therefore matches it from
// the capture on, and before that the steps ask for the same template under `AI_ID`.
constexpr UnitFilter ownDepot{PLAYER_ID, Units::TUT_JP_HEADQUARTER_5X};

/// A supply, or nothing when supply mode has just begun.
using SupplyOrStart = std::variant<NoEvent, Supplied>;

// The way back from a unit to its row in the tables: id 3 gives `at`, while the tank's id 6 or an
// unknown id gives nothing.
std::optional<Row> infantryRowOf(UnitId unit) {
  for (const Row row : infantryRows) {
    if (playerUnitIds[row] == unit) return row;
  }
  return std::nullopt;
}

/// The basics on land: moving, scouting, attacking, capturing, supplying, buying and fortifying.
class Map_Tutorial1 final : public TutorialMap {
 public:
  explicit Map_Tutorial1(ScriptManager& engine)
      : TutorialMap{engine,
                    {.xp = 50, .gold = 1500, .cursorStart = {2, 13}, .victoryText = Text::T_TUTORIAL1_VICTORY_FLAVOR}} {
  }

 private:
  // Grows by one id per supply and is never emptied, so a player who leaves supply mode early goes
  // on with the units still missing.
  std::vector<UnitId> unitsAlreadySupplied;
  // Tells the controller's hint, which may be waiting in its pause, that the tank has been
  // selected meanwhile.
  bool firstSelectionMade = false;

  Task playIntro() override {
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_INTRO_FLAVOR1, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_INTRO_FLAVOR2, 6s);
  }

  // ---- Turn 1: selecting and moving

  Task firstExplanations() override {
    const Tile tile = playerUnitsStart[tank];
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_PRIMARY_FLAVOR1, 6s);
    engine.showMarkerAt(tile);
    // With every other tile shut, the tank is the one thing the player can pick.
    engine.disableAllTilesExcept(tile);
    // A controller player must first bring the cursor to the tank, and gets the call to select it
    // from `cursorOverUnitFirstSelection`. On touch that call comes at once, with a finger. Both
    // ways end in the same selection trigger below.
    if (engine.isControllerConnected()) {
      engine.displaySubtitle(Text::T_TUTORIAL_CONTROLLER_MOVE_CURSOR);
      engine.addOnControllerSelectedTileTrigger(tile, cursorOverUnitFirstSelection, utils.cursorOverUnit);
    } else {
      engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR2_TOUCH);
      engine.showFingerAtTile(tile, 1.5s);
      engine.loopFingerClicks(1.5s);
    }
    engine.addOnUnitSelectedTrigger(ownTank, firstSelection);
  }

  SCRIPT_CALLBACK(Task, cursorOverUnitFirstSelection, Tile tile) {
    // During the pause the cursor must not slip off the tank, and a quick player may select it. Either way the
    // cursor would then be switched off away from the only open tile.
    engine.setControllerCursorEnabled(false);
    co_await utils.hideDialogue();
    // The selection may have run during the wait above. Its subtitle is then on show, and must not
    // be replaced by the call to select.
    if (firstSelectionMade) co_return;
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR2_CONTROLLER);
    utils.cursorOverUnitSinglePress(tile, EnableCursor::no);
  }

  SCRIPT_CALLBACK(Task, firstSelection) {
    const Tile target = playerUnitsFirstMove[tank];
    // Set ahead of the `co_await` in this step, so that the waiting controller hint finds it when
    // it resumes.
    firstSelectionMade = true;
    engine.hideFinger();
    beginStep(firstSelection, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR6);
    utils.tutorialAttackOrMovePreparation(target);
    // Both triggers below are registered after the camera has arrived, so neither step can start
    // during the pan.
    co_await engine.moveCameraEx(target, 0.8, 2s, Block::yes);
    // One tile, two triggers: picking it explains the preview of the move, entering it ends the
    // step.
    engine.addOnTileSelectedTrigger(target, PLAYER_ID, firstMovePreview);
    engine.addOnEnterTileTrigger(target, ownTank, Stop::yes, firstMoveDone);
  }

  SCRIPT_CALLBACK(Task, firstMovePreview, Tile tile) {
    // Taken away at once, so that picking the tile again does not repeat the explanation. The
    // trigger for entering the tile is left in place.
    engine.removeTrigger(firstMovePreview);
    engine.hideFinger();
    engine.removeAllMarkers();
    engine.dismissSubtitle();
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR7);
    co_await engine.moveCameraEx(tile, 0.7, 2s, Block::yes);
    engine.showMarkerAt(tile);
    engine.addOnTileDeselectedTrigger(tile, PLAYER_ID, removeMarker);
  }

  SCRIPT_CALLBACK(Task, firstMoveDone) {
    beginStep(firstMoveDone, Clear::subtitle);
    co_await firstMoveInfantry();
  }

  // One pass of a loop that is entered again after each infantry move. It counts afresh from where
  // the units stand: the tank is on its tile already, so the first pass counts 3, then 2, then 1,
  // and at 0 the turn may end.
  SCRIPT_CALLBACK(Task, firstMoveInfantry) {
    beginStep(firstMoveInfantry, Clear::both);
    // Must come before the loop, because `enableMovement` raises the counter for each unit it
    // offers.
    setStepCounter(0);
    for (const Row row : allRows) {
      enableMovement(playerUnitIds[row], playerUnitsFirstMove[row], infantryFirstMoveSelected);
    }
    const int stillToMove = stepCounter();
    if (stillToMove > 0) {
      // Shown on the first pass alone. With 2 or 1 left, the player knows what to do.
      if (stillToMove == 3) engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR8);
      freeCursor();
      co_return;
    }
    co_await utils.hideDialogue();
    utils.cleanupController();
    co_await engine.moveCameraEx({3, 11}, 0.7, 3s, Block::no);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR9);
    co_await engine.wait(3s);
    promptTurnEnd({3, 11}, skipFirstEnemyTurn);
  }

  // Reads the count that `firstMoveInfantry` has left: 3 for the first unit picked, 2 for the
  // second, and the default for the last. Nothing may change the counter between the two steps.
  SCRIPT_CALLBACK(void, infantryFirstMoveSelected, Unit unit) {
    beginStep(infantryFirstMoveSelected, Clear::both);
    switch (stepCounter()) {
      case 3: engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR3); break;
      case 2: engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR4); break;
      default: engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR5);
    }
    const auto row = infantryRowOf(unit.getId());
    if (!row) return;
    utils.tutorialAttackOrMovePreparationNoFinger(playerUnitsFirstMove[*row]);
    // The filter holds the id of the unit just picked, so another one entering the tile would not
    // count. Its arrival begins the next pass.
    awaitMove(playerUnitsFirstMove[*row], {PLAYER_ID, ANY, unit.getId()}, firstMoveInfantry);
  }

  // The enemy does nothing in this turn. The next step is handed over to run for the player, since
  // this callback belongs to the enemy's turn.
  SCRIPT_CALLBACK(void, skipFirstEnemyTurn) {
    endEnemyTurn();
    engine.dismissSubtitle();
    engine.runForPlayer(PLAYER_ID, startSecondPlayerTurn);
  }

  // ---- Turn 2: scouting and attacking

  SCRIPT_CALLBACK(Task, startSecondPlayerTurn) {
    beginStep({}, Clear::nothing);
    // Shut before the first wait, or the player could end the turn in the middle of the
    // explanations.
    engine.disableEndTurnButton();
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR10);
    co_await engine.wait(2s);
    co_await engine.moveCameraEx(depotPos, 0.7, 4s, Block::yes);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_PRIMARY_FLAVOR11, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR12);
    utils.tutorialSelectionPreparationNoFinger(playerUnitsFirstMove[tank]);
    engine.addOnUnitSelectedTrigger(ownTank, scoutTankSelected);
  }

  // The marked target is {5, 8}, but the lesson goes on from {3, 9}, where the tank is stopped.
  // The route from {3, 11} must therefore lead over the stop tile, or `enemySighted` never starts.
  SCRIPT_CALLBACK(void, scoutTankSelected) {
    beginStep(scoutTankSelected, Clear::markers);
    utils.tutorialAttackOrMovePreparationNoFinger(playerTankScout.target);
    engine.addOnTileSelectedTrigger(playerTankScout.target, PLAYER_ID, removeMarker);
    engine.addOnEnterTileTrigger(playerTankScout.stop, ownTank, Stop::yes, enemySighted);
  }

  SCRIPT_CALLBACK(Task, enemySighted) {
    beginStep(enemySighted, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_PRIMARY_FLAVOR13, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_PRIMARY_FLAVOR14, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR15);
    utils.tutorialAttackOrMovePreparationNoFinger(playerUnitsAttackMove[tank]);
    awaitMove(playerUnitsAttackMove[tank], ownTank, tankInPosition);
  }

  SCRIPT_CALLBACK(void, tankInPosition) {
    beginStep(tankInPosition, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR16);
    utils.tutorialAttackOrMovePreparationNoFinger(enemyDefenderPos.tank);
    // The third argument files the callback under the label `removeMarker`, so that both kinds of
    // marker removal go by one name.
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_JP_TANK_LIGHT}, removeMarkerAndFinger, removeMarker);
    engine.addOnUnitHasAttackedTrigger(ownTank, tankHasAttacked);
  }

  SCRIPT_CALLBACK(void, tankHasAttacked) {
    beginStep(tankHasAttacked, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR17);
    infantryToAttackPosition();
  }

  // The second loop of this kind, entered after the tank's attack and after each infantry unit has
  // done its part. Units already in position, or gone, are not offered, and when none is left the
  // capture begins.
  SCRIPT_CALLBACK(void, infantryToAttackPosition) {
    beginStep(infantryToAttackPosition, Clear::markers);
    setStepCounter(0);
    for (const Row row : infantryRows) {
      enableMovement(playerUnitIds[row], playerUnitsAttackMove[row], infantryIntoAttackRangeSelected);
    }
    if (stepCounter() == 0) {
      captureDepot();
    } else {
      freeCursor();
    }
  }

  SCRIPT_CALLBACK(void, infantryIntoAttackRangeSelected, Unit unit) {
    beginStep(infantryIntoAttackRangeSelected, Clear::markers);
    const auto row = infantryRowOf(unit.getId());
    if (!row) return;
    const Tile position = playerUnitsAttackMove[*row];
    const UnitFilter thisUnit{PLAYER_ID, ANY, unit.getId()};
    utils.tutorialAttackOrMovePreparationNoFinger(position);
    engine.addOnTileSelectedTrigger(position, PLAYER_ID, removeMarkerHideSubs, removeMarker);
    // Decides whether the move must be followed by an attack. If the first machine gun has already
    // destroyed the one at {6, 9}, the second finds the tile empty, and its move alone leads back
    // to the loop.
    if (engine.getUnitAt(*row == at ? enemyDefenderPos.tank : enemyDefenderPos.mg)) {
      engine.addOnEnterTileTrigger(position, thisUnit, Stop::yes, firstAttackInfantry);
    } else {
      engine.addOnEnterTileTrigger(position, thisUnit, Stop::yes, infantryToAttackPosition);
    }
  }

  // Picks the target by the template of the unit that arrived. This has to agree with the choice
  // in `infantryIntoAttackRangeSelected`: the anti-tank row goes for the tank, the others for the
  // machine gun.
  SCRIPT_CALLBACK(void, firstAttackInfantry, EnterTile entry) {
    beginStep(firstAttackInfantry, Clear::markers);
    const bool isMg = entry.templateId == Units::TUT_US_INFANTRY_MG;
    engine.displaySubtitle(isMg ? Text::T_TUTORIAL1_PRIMARY_FLAVOR18 : Text::T_TUTORIAL1_PRIMARY_FLAVOR19);
    utils.tutorialAttackOrMovePreparationNoFinger(isMg ? enemyDefenderPos.mg : enemyDefenderPos.tank);
    engine.addOnUnitSelectedTrigger({AI_ID}, removeMarkerFingerSubs, removeMarker);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, infantryToAttackPosition);
  }

  // ---- Turn 2: the depot

  void captureDepot() {
    // Called directly from the loop, so there is no trigger of its own to name here.
    beginStep({}, Clear::markers);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR20);
    utils.tutorialAttackOrMovePreparationNoFinger(depotPos);
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_JP_HEADQUARTER_5X}, removeMarker);
    engine.addOnUnitCapturedTrigger(ownDepot, depotCaptured);
  }

  SCRIPT_CALLBACK(void, depotCaptured) {
    beginStep(depotCaptured, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR21);
    utils.tutorialSelectionPreparationNoFinger(depotPos);
    engine.addOnUnitSelectedTrigger(ownDepot, depotSelected);
  }

  /// Also whenever the player leaves supply mode too early.
  SCRIPT_CALLBACK(void, depotSelected) {
    // A player who leaves supply mode early comes here with this trigger still active. Entering
    // the mode again registers it anew, so without this line one supply would be reported twice.
    engine.removeTrigger(unitSupplied);
    beginStep(depotSelected, Clear::both);
    // Keeps units off sale until `readyToBuyTank` switches the dealer on again.
    engine.disableComponent(depotId, ComponentType::DEALER);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR22);
    offerDepotButton(InteractionButton::SUPPLY, 2);
    engine.addOnInteractionButtonSelectedTrigger(ownDepot, InteractionButton::SUPPLY, depotInSupplyMode);
  }

  SCRIPT_CALLBACK(Task, depotInSupplyMode) {
    beginStep(depotInSupplyMode, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR23);
    engine.stopHighlightingInteractionButton(InteractionButton::SUPPLY);
    engine.addOnInteractionButtonDeselectedTrigger(ownDepot, InteractionButton::SUPPLY, depotSelected);
    // The first pass is called by hand: it registers the supply trigger and marks the units, with
    // nothing supplied yet.
    co_await unitSupplied(NoEvent{});
  }

  // Runs once with `NoEvent` to set up, then once per supply. The trigger stays registered between
  // the passes, which is why `beginStep` is given no name. With four units alive the passes count
  // 4, 3, 2, 1 and 0.
  SCRIPT_CALLBACK(Task, unitSupplied, SupplyOrStart event) {
    beginStep({}, Clear::nothing);
    setStepCounter(0);
    if (const auto* supply = std::get_if<Supplied>(&event)) {
      unitsAlreadySupplied.push_back(supply->unit.getId());
    } else {
      engine.addOnUnitSuppliedTrigger({PLAYER_ID}, unitSupplied);
    }
    for (const UnitId unit : playerUnitIds) highlightUnitsForSupply(unit);
    if (stepCounter() == 0) {
      engine.removeTrigger(unitSupplied);
      engine.removeTrigger(depotSelected);  // or leaving supply mode would begin the lesson again
      co_await prepareSecondTurnEnd();
    } else {
      engine.addOnUnitSelectedTrigger({PLAYER_ID}, removeMarker);
      freeCursor();
    }
  }

  Task prepareSecondTurnEnd() {
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR24);
    co_await engine.wait(2s);
    promptTurnEnd(depotPos, skipSecondEnemyTurn);
  }

  SCRIPT_CALLBACK(void, skipSecondEnemyTurn) {
    endEnemyTurn();  // the subtitle stays through the enemy's attack
    engine.runForPlayer(PLAYER_ID, startEnemyAttack);
  }

  // ---- Turn 3: the enemy's attack, instant supply, buying and fortifying. The steps that do without `beginStep`
  // each clean up in a way of their own.

  SCRIPT_CALLBACK(Task, startEnemyAttack) {
    // Runs in the player's turn, though it shows the enemy's attack, so the player is kept from
    // ending the turn meanwhile.
    engine.disableEndTurnButton();
    co_await utils.startCutscene();
    const UnitId enemyMg = utils.spawnUnitFromTable(enemyAttackUnits.mg);
    const UnitId enemyTank = utils.spawnUnitFromTable(enemyAttackUnits.tank);
    // One attack after the other: the tank hits the second machine gun, which the next steps then
    // heal, and the enemy machine gun hits the first.
    co_await moveAndAttack(enemyTank, enemyAttackPos.tank, playerUnitIds[mg2]);
    co_await moveAndAttack(enemyMg, enemyAttackPos.mg, playerUnitIds[mg1]);
    co_await utils.endCutscene();

    engine.disableAllTilesExcept({0, 0});
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR25);
    utils.tutorialSelectionPreparationNoFinger(playerUnitsAttackMove[mg2]);
    // The filter fits both machine guns, so the choice of the injured one rests on the tile opened
    // above.
    engine.addOnUnitSelectedTrigger(ownMg, injuredInfantrySelected);
  }

  Task moveAndAttack(UnitId attacker, Tile position, UnitId target) {
    co_await engine.moveUnitEx(attacker, position, Block::yes);
    co_await utils.antiRush();
    co_await engine.attackUnitEx(attacker, target, Block::yes);
  }

  SCRIPT_CALLBACK(Task, injuredInfantrySelected) {
    beginStep(injuredInfantrySelected, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL1_PRIMARY_FLAVOR26, 5s);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR27);
    utils.tutorialEnableAndHighlightButton(InteractionButton::INSTANT_SUPPLY_SINGLE);
    // The button being released, not pressed, counts as the supply being done.
    engine.addOnInteractionButtonDeselectedTrigger(ownMg, InteractionButton::INSTANT_SUPPLY_SINGLE, infantryResupplied);
  }

  SCRIPT_CALLBACK(void, infantryResupplied) {
    endButtonStep(infantryResupplied);
    engine.dismissSubtitle();
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR28);
    utils.tutorialAttackOrMovePreparationNoFinger(playerMg2Move);
    awaitMove(playerMg2Move, ownMg, finishOffInfantry);
  }

  SCRIPT_CALLBACK(void, finishOffInfantry) {
    // `endButtonStep` leaves the subtitle alone, so the text of the step before stays up until
    // `enemyInfantryDown` clears it.
    endButtonStep(finishOffInfantry);
    utils.tutorialAttackOrMovePreparationNoFinger(enemyAttackPos.mg);
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_JP_INFANTRY_MG}, removeMarker);
    engine.addOnUnitHasAttackedTrigger(ownMg, enemyInfantryDown);
  }

  SCRIPT_CALLBACK(void, enemyInfantryDown) {
    beginStep(enemyInfantryDown, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR29);
    utils.tutorialSelectionPreparationNoFinger(depotPos);
    engine.addOnUnitSelectedTrigger(ownDepot, readyToBuyTank);
  }

  SCRIPT_CALLBACK(void, readyToBuyTank) {
    beginStep(readyToBuyTank, Clear::markers);
    // Has to precede the offer, since the depot's dealer has been off since turn 2.
    engine.enableComponent(depotId, ComponentType::DEALER);
    offerDepotButton(buyTankButton, 1);
    engine.addOnInteractionButtonSelectedTrigger({PLAYER_ID}, buyTankButton, selectBuyTile);
  }

  SCRIPT_CALLBACK(void, selectBuyTile) {
    // The purchase button is shut as soon as it is pressed, and the player is led to the tile for
    // the new tank. The next step waits for the depot to be deselected.
    utils.tutorialDisableButton(buyTankButton);
    engine.removeTrigger(selectBuyTile);
    utils.cleanupController();
    utils.hideAllMarkers();
    utils.tutorialSelectionPreparationNoFinger(buyTile);
    engine.addOnUnitDeselectedTrigger(ownDepot, activateFortifyMode);
  }

  SCRIPT_CALLBACK(void, activateFortifyMode) {
    beginStep(activateFortifyMode, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR31);
    utils.tutorialEnableAndHighlightButton(InteractionButton::FORTIFY);
    engine.addOnInteractionButtonDeselectedTrigger(ownTank, ANY, tankFortified);
  }

  SCRIPT_CALLBACK(void, tankFortified) {
    endButtonStep(tankFortified);
    engine.dismissSubtitle();
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR33);
    targetEnemyTank();
    // Two triggers answer the same attack: one decides what comes next, the other changes the
    // text.
    engine.addOnUnitHasAttackedTrigger(ownTank, prepareFinalAttacks);
    engine.addOnUnitHasAttackedTrigger(ownTank, attackTankSubtitle);
  }

  /// Comes even if that attack has won the map.
  SCRIPT_CALLBACK(Task, attackTankSubtitle) {
    // Later attacks by the tank must not bring the text back.
    engine.removeTrigger(attackTankSubtitle);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_TUTORIAL1_PRIMARY_FLAVOR34);
  }

  // Entered after each attack. While an enemy stands on {7, 8}, the anti-tank infantry and the
  // first tank are offered if they have attacks left. Victory follows when the tile is empty or
  // when neither can attack any more, so the map ends even if the enemy tank survives.
  SCRIPT_CALLBACK(Task, prepareFinalAttacks) {
    beginStep(prepareFinalAttacks, Clear::nothing);
    setStepCounter(0);
    if (engine.getUnitAt(enemyAttackPos.tank)) {
      enableAttackers(playerUnitIds[at]);
      enableAttackers(playerUnitIds[tank]);
      if (stepCounter() > 0) {
        freeCursor();
        co_return;
      }
      co_await utils.hideDialogue();
      utils.cleanupController();
    }
    co_await startVictoryCutscene();
  }

  SCRIPT_CALLBACK(void, attackEnemyTank) {
    beginStep(attackEnemyTank, Clear::markers);
    targetEnemyTank();
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, prepareFinalAttacks);
  }

  void targetEnemyTank() {
    utils.tutorialAttackOrMovePreparationNoFinger(enemyAttackPos.tank);
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_JP_TANK_MEDIUM}, removeMarker);
  }

  void clearForVictory() override { beginStep({}, Clear::markers); }

  // ---- Offering several units to choose from. Each one offered raises the step counter.

  void enableMovement(UnitId unit, Tile target, CallbackFor<Unit> onSelection) {
    const auto tile = tileOf(unit);
    // A unit that is gone or already on its target is not counted. The loops rely on this to reach
    // 0.
    if (!tile || *tile == target) return;
    offerUnitAt(*tile, cursorOverUnitSinglePressEnable);
    // Bound to the unit's id, so the callback learns which of the offered units was picked.
    engine.addOnUnitSelectedTrigger({PLAYER_ID, ANY, unit}, onSelection);
    raiseStepCounter();
  }

  // Registers no selection trigger, unlike its two neighbours: the supply trigger in
  // `unitSupplied` listens for all the player's units.
  void highlightUnitsForSupply(UnitId unit) {
    const auto tile = tileOf(unit);
    if (!tile || std::ranges::count(unitsAlreadySupplied, unit) > 0) return;
    offerUnitAt(*tile, cursorOverUnitDoublePressEnable);
    raiseStepCounter();
  }

  void enableAttackers(UnitId unit) {
    const auto attacker = engine.getUnitById(unit);
    if (!attacker || !attacker->hasAttacksLeft()) return;
    offerUnitAt(attacker->getTile(), cursorOverUnitSinglePressEnable);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, ANY, unit}, attackEnemyTank);
    raiseStepCounter();
  }

  // Adds the tile to those already open, so a loop can offer several units side by side.
  void offerUnitAt(Tile tile, CallbackFor<Tile> onCursorOver) {
    engine.enableAdditionalTile(tile);
    engine.showMarkerAt(tile);
    if (engine.isControllerConnected())
      engine.addOnControllerSelectedTileTrigger(tile, onCursorOver, utils.cursorOverUnit);
  }

  void freeCursor() {
    if (engine.isControllerConnected()) engine.setControllerCursorEnabled(true);
  }

  SCRIPT_CALLBACK(void, cursorOverUnitSinglePressEnable, Tile tile) {
    utils.cursorOverUnitSinglePress(tile, EnableCursor::yes);
  }

  // ---- Buttons

  void offerDepotButton(InteractionButton button, int controllerPresses) {
    utils.tutorialEnableAndHighlightButton(button);
    if (engine.isControllerConnected()) {
      utils.showControllerButtonGfx(ControllerButton::FACE_DOWN, controllerPresses, depotPos, EnableCursor::no);
    }
  }

  // Shuts all interaction buttons, not just the one the step used, and clears the markers and
  // controller hints along with the trigger.
  void endButtonStep(TriggerName name) {
    engine.removeTrigger(name);
    engine.disableAllInteractionButtons();
    utils.cleanupController();
    utils.hideAllMarkers();
  }
};

}  // namespace

EXPORT_MAP(Map_Tutorial1)

}  // namespace campaign
