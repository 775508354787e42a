/*
 * Teaches the finer points of war over four turns, as a chain of steps in which a subtitle, an
 * opened tile or button and a trigger lead from one to the next. In the first two turns the same
 * few steps run once per unit, and the step counter picks the row of the position tables that is
 * due. Each of the first three turns closes through `endOfTurn`, after which `skipEnemyTurn` opens
 * the next one. Units are mostly found by the tile where an earlier step has left them, so the
 * tables depend on one another across the turns.
 */
#include "maps/tutorial/TutorialMap.h"

namespace campaign {
namespace {

// ---- The four first units. The loops find their rows by the step counter, counted from 1.

enum Row { atInfantry, tank1, tank2, lightTank };

// In the order of `Row`, which is also the order of spawning. All four appear on the same tile, so
// each must drive off before the next can follow.
constexpr SpawnRow playerUnits[]{
    {PLAYER_ID, Units::TUT_US_INFANTRY_AT, {11, 14}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_TANK_MEDIUM, {11, 14}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_TANK_MEDIUM, {11, 14}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_TANK_LIGHT, {11, 14}, PLAYER_SQUAD},
};
// In the order of `Row`. `recursiveTankHiding` later looks for the tanks on these tiles.
constexpr Tile playerUnitIntroMove[]{{10, 10}, {9, 11}, {10, 11}, {11, 12}};
// Has no row for the infantry, so it lies one behind the other tables: its first row is tank 1.
// Tank 2 goes to {10, 10}, the tile the infantry has left by then.
constexpr Tile playerTanksCamoMove[]{{8, 11}, {10, 10}, {9, 12}};  // the tanks only
// Where the units end turn 1, and so where turn 2 looks for them.
constexpr Tile playerUnitFirstMove[]{{8, 9}, {6, 9}, {7, 10}, {8, 10}};
// The rows also give the order of the attacks. The infantry and tank 2 both fire at {3, 5}, from
// {5, 7} and {4, 7}.
constexpr struct {
  Tile move;
  Tile attack;
} playerUnitSurpriseAttack[]{{{5, 7}, {3, 5}}, {{5, 5}, {4, 4}}, {{4, 7}, {3, 5}}, {{4, 5}, {4, 6}}};
// Clears the units away from the captured base before the reinforcements appear there. The tank
// without a tile is skipped by a case of its own in the cutscene.
constexpr Tile playerUnitCutsceneMove[]{{6, 4}, NO_TILE, {2, 6}, {2, 3}};  // tank 1 camouflages where it stands

// ---- The enemy's base

constexpr struct { Tile depot{3, 4}, airfield{3, 7}; } buildingPositions;
// Used twice: the enemy's reconnaissance planes appear here in turn 1, and the player's own planes
// in turn 3, after the airfield has been captured.
constexpr Tile airfieldTiles[]{{3, 8}, {2, 9}};

// One leg of a plane's route, and whether the scene waits for it to be flown.
struct Flight {
  Tile tile;
  Block shouldBlock;
};
// A row per plane, two legs each. The first plane's last leg does not block, so the second sets
// out while it is still under way. The very last leg blocks, so the second plane has arrived
// before both are removed.
constexpr Flight reconAircraftPos[2][2]{
    {{{4, 9}, Block::yes}, {{13, 9}, Block::no}},
    {{{3, 12}, Block::yes}, {{14, 12}, Block::yes}},
};

// ---- Turn 3

enum Reinforcement { engineer, supplyTruck, transporter, mortar, fighter, bomber };

// In the order of `Reinforcement`, because the steps look up the tile of a unit by that name:
// `playerReinforcements[mortar].tile` is {2, 4}.
constexpr SpawnRow playerReinforcements[]{
    {PLAYER_ID, Units::TUT_US_INFANTRY_ENGI, {4, 4}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_SUPPLYTRUCK, {3, 5}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_TRANSPORTER, {2, 5}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_INFANTRY_MORTAR, {2, 4}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_PLANE_LIGHT, airfieldTiles[0], PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_PLANE_BOMBER, airfieldTiles[1], PLAYER_SQUAD},
};
// The transporter stops at {3, 10} and the mortar gets out at {4, 10}, where it stays hidden until
// turn 4.
constexpr struct { Tile move{3, 10}, unload{4, 10}; } transporterMove;
// The player's mine is laid on {6, 8}, which must remain the medium tank's goal in
// `attackerMovePos`. The nest is built on {4, 7}, the tile from which tank 2 attacked in turn 2.
constexpr struct { Tile move{5, 7}, ownMine{6, 8}, enemyMine{6, 7}, nest{4, 7}; } engineerPositions;
constexpr InteractionButton buildNestButton = InteractionButton::BUILDER + Units::TUT_US_MG_NEST;

// ---- Turn 4

enum Attacker { enemyMg1, enemyMg2, enemyMediumTank, enemyLightTank };

// In the order of `Attacker`, as is the table of their goals below. `targetAttacker` reads both
// with one index.
constexpr SpawnRow enemyAttackers[]{
    {AI_ID, Units::TUT_JP_INFANTRY_MG, {8, 11}, SquadId{1}},
    {AI_ID, Units::TUT_JP_INFANTRY_MG, {9, 9}, SquadId{1}},
    {AI_ID, Units::TUT_JP_TANK_MEDIUM, {9, 10}, SquadId{1}},
    {AI_ID, Units::TUT_JP_TANK_LIGHT, {9, 11}, SquadId{1}},
};
constexpr Tile attackerMovePos[]{{6, 10}, {7, 9}, {6, 8}, {6, 9}};  // the medium tank runs onto the player's mine
// The tiles from which the two planes attack, each a move of its own before the attack button is
// offered.
constexpr struct { Tile fighter{7, 10}, bomber{5, 9}; } planesMovePos;

// These filters name templates of which the player gets one unit each. There is none for the
// medium tank, of which there are two: steps about it depend on the open tile instead.
constexpr UnitFilter ownAtInfantry{PLAYER_ID, Units::TUT_US_INFANTRY_AT};
constexpr UnitFilter ownMortar{PLAYER_ID, Units::TUT_US_INFANTRY_MORTAR};
constexpr UnitFilter ownEngineer{PLAYER_ID, Units::TUT_US_INFANTRY_ENGI};
constexpr UnitFilter ownTransporter{PLAYER_ID, Units::TUT_US_TRANSPORTER};
constexpr UnitFilter ownFighter{PLAYER_ID, Units::TUT_US_PLANE_LIGHT};
constexpr UnitFilter ownBomber{PLAYER_ID, Units::TUT_US_PLANE_BOMBER};

/// A sighting, or nothing when a step calls.
using SightingOrCall = std::variant<NoEvent, Sighted>;

/// Advanced war on land and in the air: hiding, a surprise attack, transport, mines, a nest, a mortar and planes.
class Map_Tutorial2 final : public TutorialMap {
  // One label for two selection triggers, the nest's and the tank's. Whichever is picked,
  // `camoAttack` can end both by this name.
  TriggerLabel camoAttackSelection{*this, "camoAttack"};

 public:
  explicit Map_Tutorial2(ScriptManager& engine)
      : TutorialMap{
            engine,
            {.xp = 75, .gold = 1500, .cursorStart = {10, 12}, .victoryText = Text::T_TUTORIAL2_VICTORY_FLAVOR}} {}

 private:
  // Both are empty after a resume.
  std::vector<UnitId> playerUnitIds;
  // The cutscenes loop up to the length of these vectors, so with empty ones they make no pass,
  // instead of reaching for units that are not listed.
  std::vector<UnitId> reconAircraftIds;

  Task playIntro() override {
    engine.displaySubtitle(Text::T_TUTORIAL2_INTRO_FLAVOR1);
    co_await utils.antiRush();
    for (int row = 0; row < lengthOf(playerUnits); ++row) {
      // The ids are collected in spawning order, so an index into the vector is a `Row`.
      playerUnitIds.push_back(utils.spawnUnitFromTable(playerUnits[row]));
      // Waits for the move to finish, since the next unit appears on the tile this one is leaving.
      co_await engine.moveUnitEx(playerUnitIds.back(), playerUnitIntroMove[row], Block::yes);
    }
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    co_await sayWhileMoving(Text::T_TUTORIAL2_INTRO_FLAVOR2, {3, 5}, 6s, 0.8);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_INTRO_FLAVOR3, 5s);
    co_await sayWhileMoving(Text::T_TUTORIAL2_INTRO_FLAVOR4, {9, 10}, 6s);
  }

  /// The instruction of a loop stays through its first pass and goes with the second.
  Clear subtitleOnSecondPass() { return stepCounter() == 1 ? Clear::subtitle : Clear::nothing; }

  // ---- Turn 1: camouflage and the reconnaissance planes

  Task firstExplanations() override {
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR1);
    utils.tutorialSelectionPreparationNoFinger(playerUnitIntroMove[atInfantry]);
    engine.addOnUnitSelectedTrigger(ownAtInfantry, camouflageIntroduction);
    // Nothing is awaited here, and it is this statement that makes the function a coroutine.
    co_return;
  }

  SCRIPT_CALLBACK(Task, camouflageIntroduction) {
    beginStep(camouflageIntroduction, Clear::both);
    co_await engine.moveCameraEx({9, 9}, 0.7, 2s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR2, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR3);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CAMOUFLAGE);
    engine.enableInteractionButton(InteractionButton::RUN_SILENT);  // to be seen, not pressed
    utils.tutorialBlockButton(InteractionButton::RUN_SILENT);
    // The lesson goes on when the button is released, which is taken as the sign that the
    // camouflage is in place.
    engine.addOnInteractionButtonDeselectedTrigger(ownAtInfantry, InteractionButton::CAMOUFLAGE,
                                                   infantryInSilentRunMode);
  }

  SCRIPT_CALLBACK(Task, infantryInSilentRunMode) {
    beginStep(infantryInSilentRunMode, Clear::subtitle);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR4, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR5, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR7);
    // From {10, 10} to {8, 9}. The infantry thereby makes its move for the turn before the tanks
    // make theirs, which is why `recursiveTankMovement` may leave it out.
    utils.tutorialAttackOrMovePreparationNoFinger(playerUnitFirstMove[atInfantry]);
    awaitMove(playerUnitFirstMove[atInfantry], ownAtInfantry, noEnemiesInSight);
  }

  SCRIPT_CALLBACK(Task, noEnemiesInSight) {
    beginStep(noEnemiesInSight, Clear::subtitle);
    co_await utils.startCutscene();
    co_await sayWhileMoving(Text::T_TUTORIAL2_PRIMARY_FLAVOR9, {6, 9}, 4s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR10);
    co_await engine.moveCameraEx({3, 8}, 0.9, 6s, Block::yes);
    // Lifts the fog from both airfield tiles before the planes appear there, so that the player
    // sees them. It is laid back below once they have been shown.
    for (const Tile tile : airfieldTiles) engine.revealFogOfWar(tile, 1, Reveal::yes);
    for (const Tile tile : airfieldTiles) {
      // The ids are kept for the flight in `startPlaneMovingCutscene`, after the tanks have been
      // hidden.
      reconAircraftIds.push_back(engine.spawnUnit(AI_ID, Units::TUT_JP_PLANE_LIGHT, tile, SquadId{2}).getId());
      co_await utils.antiRush();
    }
    co_await utils.antiRush();
    for (const Tile tile : airfieldTiles) engine.revealFogOfWar(tile, 1, Reveal::no);
    co_await utils.hideDialogue();
    co_await sayWhileMoving(Text::T_TUTORIAL2_PRIMARY_FLAVOR11, {9, 11}, 6s);
    co_await utils.endCutscene();

    // The loop raises the counter before it reads it, so 0 makes the first pass number 1.
    setStepCounter(0);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR12);
    co_await recursiveTankHiding();
  }

  /// The step counter runs from 1 to 3, a pass for each tank.
  SCRIPT_CALLBACK(Task, recursiveTankHiding) {
    // The choice is made before the counter is raised: the first pass sees 0 and keeps the
    // instruction, the second sees 1 and clears it.
    beginStep(recursiveTankHiding, subtitleOnSecondPass());
    raiseStepCounter();
    // The 1 added skips the infantry's row. Pass 1 reads row 2, tank 1 at {9, 11}, and pass 3
    // reads row 4, the light tank. Pass 4 asks for a fifth row, finds none and goes on to the
    // planes.
    if (const Tile* tank = rowAt(playerUnitIntroMove, stepCounter() + 1)) {
      utils.tutorialSelectionPreparationNoFinger(*tank);
      engine.addOnUnitSelectedTrigger({PLAYER_ID}, moveToForest);
    } else {
      co_await startPlaneMovingCutscene();
    }
  }

  SCRIPT_CALLBACK(void, moveToForest) {
    beginStep(moveToForest, Clear::markers);
    const int index = stepCounter();
    engine.print(formatText("%i", {index}));
    // No shift here, since this table starts with tank 1: pass 1 sends it to {8, 11}.
    const Tile* forest = rowAt(playerTanksCamoMove, index);
    if (!forest) return;
    utils.tutorialAttackOrMovePreparationNoFinger(*forest);
    awaitMove(*forest, {PLAYER_ID}, camoTank);
  }

  SCRIPT_CALLBACK(void, camoTank) {
    beginStep(camoTank, Clear::nothing);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CAMOUFLAGE);
    // Back to the head of the loop for the next tank, once the camouflage button is released.
    engine.addOnInteractionButtonDeselectedTrigger({PLAYER_ID}, InteractionButton::CAMOUFLAGE, recursiveTankHiding);
  }

  Task startPlaneMovingCutscene() {
    co_await utils.hideDialogue();
    co_await utils.startCutscene();
    co_await engine.wait(2s);
    // Bounded by both the planes that exist and the routes there are, so neither array is read
    // past its end.
    for (int plane = 0; plane < lengthOf(reconAircraftIds) && plane < lengthOf(reconAircraftPos); ++plane) {
      for (const Flight flight : reconAircraftPos[plane]) {
        co_await engine.moveUnitEx(reconAircraftIds[plane], flight.tile, flight.shouldBlock);
      }
      co_await engine.wait(0.5s);
    }
    utils.removeSquad(reconAircraftIds);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR13);
    co_await utils.endCutscene();

    // The loop raises this to 2 before its first look, which is the row of tank 1 in the table of
    // first moves.
    setStepCounter(1);
    // The camouflage button is still on from the hiding of the last tank, and is not wanted while
    // the tanks move.
    engine.disableAllInteractionButtons();
    co_await recursiveTankMovement();
  }

  /// The step counter runs from 2 to 4: the infantry has moved already.
  SCRIPT_CALLBACK(Task, recursiveTankMovement) {
    beginStep(recursiveTankMovement, Clear::nothing);
    raiseStepCounter();
    // Takes 1 off, because the table of hiding places has no infantry row. The counter 2 finds
    // tank 1 at {8, 11}, 4 finds the light tank at {9, 12}, and 5 finds nothing and ends the turn.
    if (const Tile* tank = rowAt(playerTanksCamoMove, stepCounter() - 1)) {
      utils.tutorialSelectionPreparationNoFinger(*tank);
      engine.addOnUnitSelectedTrigger({PLAYER_ID}, moveTank);
    } else {
      co_await endOfTurn();
    }
  }

  SCRIPT_CALLBACK(void, moveTank) {
    beginStep(moveTank, Clear::markers);
    // This table does include the infantry, so the counter is used as it is: 2 sends tank 1 to {6,
    // 9}.
    const Tile* target = rowAt(playerUnitFirstMove, stepCounter());
    if (!target) return;
    utils.tutorialAttackOrMovePreparationNoFinger(*target);
    awaitMove(*target, {PLAYER_ID}, recursiveTankMovement);
  }

  // ---- Between the turns

  SCRIPT_CALLBACK(Task, endOfTurn) {
    // Reached in three ways: called by the tank loop in turn 1, by the capture of the airfield in
    // turn 2, and by the engineer entering the nest in turn 3. For the last two it is the
    // trigger's own callback.
    beginStep(endOfTurn, Clear::both);
    co_await announceTurnEnd(skipEnemyTurn);
  }

  SCRIPT_CALLBACK(void, skipEnemyTurn) {
    // The enemy makes no move of its own in these turns. What it does in turn 4 is played as a
    // scene in the player's turn.
    endEnemyTurn();
    engine.dismissSubtitle();
    // The starts are listed in the order of the turns they open, beginning with turn 2.
    askForNextTurn({startSecondPlayerTurn, startThirdPlayerTurn, startFourthPlayerTurn});
  }

  // ---- Turn 2: the surprise attack

  SCRIPT_CALLBACK(Task, startSecondPlayerTurn) {
    beginStep({}, Clear::nothing);
    // Comes before the first wait, so that the turn cannot be ended while the explanation is
    // running.
    engine.disableEndTurnButton();
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR14);
    co_await engine.wait(2s);
    setStepCounter(0);
    co_await recursiveMoveAndAttack();
  }

  /// The step counter runs from 1 to 4, a pass for each unit.
  SCRIPT_CALLBACK(Task, recursiveMoveAndAttack) {
    beginStep(recursiveMoveAndAttack, subtitleOnSecondPass());
    raiseStepCounter();
    // The units still stand where turn 1 has left them, so that table finds the next one. After
    // the fourth attack there is no fifth row, and the capture of the depot begins.
    if (const Tile* unit = rowAt(playerUnitFirstMove, stepCounter())) {
      co_await selectAndPan(*unit, 2s);
      engine.addOnUnitSelectedTrigger({PLAYER_ID}, moveToAttackPosition);
    } else {
      co_await captureDepot();
    }
  }

  SCRIPT_CALLBACK(void, moveToAttackPosition) {
    beginStep(moveToAttackPosition, Clear::markers);
    const int index = stepCounter();
    // The infantry and tank 1 sight the enemy before they are there.
    if (index < 3) engine.addOnUnitSightedTrigger({AI_ID}, Announce::yes, markAttackTarget);
    // The infantry first has to use its silent run, and gets its target after that button is
    // released. For the three tanks the target is marked straight away.
    if (index == 1) {
      utils.tutorialEnableAndHighlightButton(InteractionButton::RUN_SILENT);
      engine.addOnInteractionButtonDeselectedTrigger(ownAtInfantry, InteractionButton::RUN_SILENT, endSilentRun);
    } else {
      markAttackTarget(NoEvent{});
    }
  }

  SCRIPT_CALLBACK(void, endSilentRun) {
    // Removes just its own trigger, because the watch for sighted enemies, registered a step
    // earlier, has to outlast the button.
    engine.removeTrigger(endSilentRun);
    retireButton(InteractionButton::RUN_SILENT);
    markAttackTarget(NoEvent{});
  }

  /// A sighting on the way marks the same tile again. One after the last attack finds no row, and only ends the watch.
  SCRIPT_CALLBACK(void, markAttackTarget, SightingOrCall event) {
    const bool sighted = std::holds_alternative<Sighted>(event);
    // A sighting is answered once. A call from a step, by contrast, leaves the watch in place,
    // since the enemy may come into sight during the move that is about to start.
    if (sighted) engine.removeTrigger(markAttackTarget);
    const auto* row = rowAt(playerUnitSurpriseAttack, stepCounter());
    if (!row) {
      if (!sighted) engine.removeTrigger(markAttackTarget);
      return;
    }
    utils.tutorialAttackOrMovePreparationNoFinger(row->move);
    // Whichever unit enters the tile counts. On pass 2 that is tank 1 at {5, 5}, which is then led
    // to attack {4, 4}.
    awaitMove(row->move, {PLAYER_ID}, attackTarget);
  }

  SCRIPT_CALLBACK(Task, attackTarget) {
    beginStep(attackTarget, Clear::nothing);
    // There: a sighting from now on would lock the board to this tile again.
    if (stepCounter() < 3) engine.removeTrigger(markAttackTarget);
    const auto* row = rowAt(playerUnitSurpriseAttack, stepCounter());
    if (!row) co_return;
    co_await targetAndPan(row->attack, 2s);
    engine.addOnUnitSelectedTrigger({AI_ID}, removeMarker);
    // Any attack by the player closes this pass, whether or not its target is destroyed, and the
    // loop turns to the next unit.
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, recursiveMoveAndAttack);
  }

  Task captureDepot() {
    // Called from the loop rather than by a trigger, so none is named.
    beginStep({}, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR15);
    co_await targetAndPan(buildingPositions.depot, 2s);
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_JP_HEADQUARTER_5X}, removeMarker);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::TUT_JP_HEADQUARTER_5X}, depotCaptured);
  }

  SCRIPT_CALLBACK(Task, depotCaptured) {
    beginStep(depotCaptured, Clear::subtitle);
    // Tank 2 is looked for at {4, 7}, from where it attacked, and is next sent to capture the
    // airfield at {3, 7}. There are two medium tanks, so the open tile tells which one is meant.
    co_await selectAndPan(playerUnitSurpriseAttack[tank2].move, 2s);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::TUT_US_TANK_MEDIUM}, captureAirfield);
  }

  SCRIPT_CALLBACK(void, captureAirfield) {
    beginStep(captureAirfield, Clear::markers);
    utils.tutorialAttackOrMovePreparationNoFinger(buildingPositions.airfield);
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_AIRFIELD}, removeMarker);
    // The capture leads directly into the end of turn 2.
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::TUT_AIRFIELD}, endOfTurn);
  }

  // ---- Turn 3: supply and transport

  SCRIPT_CALLBACK(Task, startThirdPlayerTurn) {
    engine.disableEndTurnButton();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx({4, 6}, 0.7, 3s, Block::no);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR16);
    co_await engine.wait(2s);
    for (int row = 0; row < lengthOf(playerUnitIds); ++row) {
      // Tank 1 has no tile in the table of cutscene moves and must not be given one here. It hides
      // at {5, 5}, where `selectCamoUnit` looks for it in turn 4.
      if (row == tank1) {
        engine.camouflageUnit(playerUnitIds[row]);
        co_await utils.antiRush();
      } else {
        co_await engine.moveUnitEx(playerUnitIds[row], playerUnitCutsceneMove[row], Block::yes);
      }
    }
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR17);
    co_await engine.wait(2s);
    // After the moves above, because the first units stood in and around the base, where the
    // newcomers appear.
    for (const SpawnRow& row : playerReinforcements) {
      utils.spawnUnitFromTable(row);
      co_await utils.antiRush();
    }
    co_await engine.wait(2s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    // The step begins after the cutscene, and is started by the change of turn, so it has no
    // trigger to name.
    beginStep({}, Clear::nothing);
    engine.disableAllInteractionButtons();
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR18, 6s);
    co_await engine.moveCameraEx({6, 4}, 0.9, 3s, Block::yes);
    co_await engine.wait(4s);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR19);
    utils.tutorialSelectionPreparationNoFinger(playerReinforcements[supplyTruck].tile);
    co_await engine.moveCameraEx({3, 5}, 0.8, 3s, Block::yes);
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::TUT_US_SUPPLYTRUCK}, supplyWithTruck);
  }

  SCRIPT_CALLBACK(Task, supplyWithTruck) {
    beginStep(supplyWithTruck, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR20, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR22);
    // The tile the infantry was moved to in the cutscene, {6, 4}. The supply truck is led to the
    // unit, not to a free tile.
    utils.tutorialAttackOrMovePreparationNoFinger(playerUnitCutsceneMove[atInfantry]);
    engine.addOnUnitSelectedTrigger(ownAtInfantry, removeMarker);
    engine.addOnUnitSuppliedTrigger(ownAtInfantry, atSupplied);
  }

  SCRIPT_CALLBACK(void, atSupplied) {
    beginStep(atSupplied, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR23);
    utils.tutorialSelectionPreparationNoFinger(playerReinforcements[mortar].tile);
    engine.addOnUnitSelectedTrigger(ownMortar, mortarIntoTransporter);
  }

  SCRIPT_CALLBACK(Task, mortarIntoTransporter) {
    beginStep(mortarIntoTransporter, Clear::both);
    // Shows the destination around {4, 10} first and then returns to the base, so the player knows
    // where the transport is going before boarding.
    co_await engine.moveCameraEx({4, 10}, 0.7, 3s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR25, 6s);
    co_await engine.moveCameraEx({3, 5}, 0.7, 3s, Block::no);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR29);
    utils.tutorialAttackOrMovePreparationNoFinger(playerReinforcements[transporter].tile);
    engine.addOnUnitSelectedTrigger(ownTransporter, removeMarker);
    // The filter names the unit that gets in, not the vehicle it enters. The nest is watched in
    // the same way.
    engine.addOnUnitOccupiedTrigger(ownMortar, moveTransporter);
  }

  SCRIPT_CALLBACK(Task, moveTransporter) {
    beginStep(moveTransporter, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR27);
    co_await targetAndPan(transporterMove.move, 3s);
    // Waits for the transporter itself to arrive, as the mortar is on board.
    awaitMove(transporterMove.move, ownTransporter, beginUnloading);
  }

  SCRIPT_CALLBACK(void, beginUnloading) {
    beginStep(beginUnloading, Clear::nothing);
    offerButton(InteractionButton::TRANSPORT_UNLOAD_1, {PLAYER_ID}, unloadMortar);
  }

  SCRIPT_CALLBACK(void, unloadMortar) {
    beginStep(unloadMortar, Clear::nothing);
    engine.disableAllInteractionButtons();
    utils.tutorialAttackOrMovePreparationNoFinger(transporterMove.unload);
    // The mortar getting out on {4, 10} counts as its entering the tile, so unloading needs no
    // trigger of another kind.
    awaitMove(transporterMove.unload, ownMortar, selectMortar);
  }

  SCRIPT_CALLBACK(void, selectMortar) {
    beginStep(selectMortar, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR31);
    // The mortar is picked again on the tile where it has just got out, this time to be hidden.
    utils.tutorialSelectionPreparationNoFinger(transporterMove.unload);
    engine.addOnUnitSelectedTrigger(ownMortar, camoMortar);
  }

  SCRIPT_CALLBACK(void, camoMortar) {
    beginStep(camoMortar, Clear::markers);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CAMOUFLAGE);  // stays on until `setUpMine`
    engine.addOnInteractionButtonDeselectedTrigger({PLAYER_ID}, InteractionButton::CAMOUFLAGE, selectEngineer);
  }

  // ---- Turn 3: mines and the nest, whose tiles take a single press

  SCRIPT_CALLBACK(Task, selectEngineer) {
    beginStep(selectEngineer, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR32);
    // The engineer has not moved since it appeared at {4, 4}, so its spawning tile still finds it.
    co_await selectAndPan(playerReinforcements[engineer].tile, 3s);
    engine.addOnUnitSelectedTrigger(ownEngineer, moveEngineer);
  }

  SCRIPT_CALLBACK(Task, moveEngineer) {
    beginStep(moveEngineer, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR33);
    co_await targetAndPan(engineerPositions.move, 2s);
    awaitMove(engineerPositions.move, ownEngineer, enterMineMode);
  }

  SCRIPT_CALLBACK(void, enterMineMode) {
    beginStep(enterMineMode, Clear::nothing);
    offerButton(InteractionButton::LAY_MINES, ownEngineer, setUpMine);
  }

  SCRIPT_CALLBACK(void, setUpMine) {
    beginStep(setUpMine, Clear::subtitle);
    // Shuts all buttons, and with them the camouflage button that has been on since `camoMortar`.
    retireButton(InteractionButton::LAY_MINES);
    utils.tutorialSelectionPreparationNoFinger(engineerPositions.ownMine);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR36);
    // Goes on when a mine of the player's exists, not when the tile is picked.
    engine.addOnUnitCreatedTrigger(PLAYER_ID, Units::TUT_MINE_LAND, searchForMines);
  }

  SCRIPT_CALLBACK(Task, searchForMines) {
    beginStep(searchForMines, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR37, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR38);
    utils.tutorialEnableAndHighlightButton(InteractionButton::DETECT_MINES);
    // The release of the button starts the next step, although the search may still be running.
    // That step waits for it.
    engine.addOnInteractionButtonDeselectedTrigger(ownEngineer, InteractionButton::DETECT_MINES, activateDisarmMine);
  }

  SCRIPT_CALLBACK(Task, activateDisarmMine) {
    beginStep(activateDisarmMine, Clear::nothing);
    retireButton(InteractionButton::DETECT_MINES);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR39, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR40);
    co_await engine.wait(2s);  // for the search to finish
    offerButton(InteractionButton::DISARM_MINE, ownEngineer, disarmEnemyMine);
  }

  SCRIPT_CALLBACK(void, disarmEnemyMine) {
    beginStep(disarmEnemyMine, Clear::nothing);
    retireButton(InteractionButton::DISARM_MINE);
    utils.tutorialAttackOrMovePreparationNoFinger(engineerPositions.enemyMine);
    engine.addOnTileSelectedTrigger(engineerPositions.enemyMine, ANY, removeMarker);
    // Filtered by the owner of the mine, so the one the player has just laid does not count.
    engine.addOnMineDisamedTrigger(AI_ID, buildMgNest);
  }

  SCRIPT_CALLBACK(Task, buildMgNest) {
    beginStep(buildMgNest, Clear::subtitle);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR41, 4s);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR42);
    offerButton(buildNestButton, ownEngineer, selectMgNestSpot);
  }

  SCRIPT_CALLBACK(void, selectMgNestSpot) {
    beginStep(selectMgNestSpot, Clear::nothing);
    // Done by hand instead of with `retireButton`, which would disable all buttons. Here the one
    // button is blocked and the others are left as they are.
    engine.stopHighlightingInteractionButton(buildNestButton);
    engine.blockInteractionButton(buildNestButton);
    utils.tutorialSelectionPreparationNoFinger(engineerPositions.nest);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR46);
    engine.addOnTileSelectedTrigger(engineerPositions.nest, PLAYER_ID, removeMarker);
    engine.addOnUnitCreatedTrigger(ANY, Units::TUT_US_MG_NEST, enterMgNest);  // a new nest has no owner
  }

  SCRIPT_CALLBACK(void, enterMgNest) {
    beginStep(enterMgNest, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR47);
    utils.tutorialSelectionPreparationNoFinger(engineerPositions.nest);
    engine.addOnUnitSelectedTrigger({ANY, Units::TUT_US_MG_NEST}, removeMarker);
    // The engineer stays in the nest, which has no owner until then. In turn 4 it is looked for
    // among the player's units.
    engine.addOnUnitOccupiedTrigger(ownEngineer, endOfTurn);
  }

  // ---- Turn 4: the counter-attack, the mortar and attacks from camouflage

  SCRIPT_CALLBACK(Task, startFourthPlayerTurn) {
    engine.disableEndTurnButton();
    co_await utils.startCutscene();
    // The buttons used in turn 3 are shut before the scene, so none is left on for the attacks
    // that follow.
    engine.disableAllInteractionButtons();
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR48);
    co_await engine.moveCameraEx({6, 9}, 0.8, 2s, Block::yes);
    for (int row = 0; row < lengthOf(enemyAttackers); ++row) {
      // The attackers come one at a time, each finishing its move before the next appears. The
      // third runs onto {6, 8}, where the player's mine lies.
      co_await spawnAndWalk(enemyAttackers[row], attackerMovePos[row], Block::yes);
      co_await utils.antiRush();
    }
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR49, 6s);
    co_await utils.endCutscene();

    engine.disableAllTilesExcept({0, 0});
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR50);
    // The mortar has been waiting on the tile where it was unloaded, {4, 10}.
    utils.tutorialSelectionPreparationNoFinger(transporterMove.unload);
    engine.addOnUnitSelectedTrigger(ownMortar, useAoeAttack);
  }

  SCRIPT_CALLBACK(void, useAoeAttack) {
    beginStep(useAoeAttack, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR51);
    // Aims at the light tank on {6, 9}, which stands between the other attackers, with neighbours
    // at {6, 8} and {6, 10}.
    targetAttacker(enemyLightTank);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::TUT_US_INFANTRY_MORTAR}, prepareCamoUnitAttack);
  }

  SCRIPT_CALLBACK(Task, prepareCamoUnitAttack) {
    beginStep(prepareCamoUnitAttack, Clear::subtitle);
    // Shown here and not in `selectCamoUnit`, which is entered again after each attack and would
    // repeat the text.
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR54);
    co_await selectCamoUnit();
  }

  // Counts afresh on every pass which of the two hidden units can still attack. With both ready it
  // finds 2, after one attack 1, and at 0 it turns to the planes. If neither can attack from the
  // start, the lesson goes straight on.
  SCRIPT_CALLBACK(Task, selectCamoUnit) {
    beginStep(selectCamoUnit, Clear::nothing);
    setStepCounter(0);
    checkAttack(engineerPositions.nest, Units::TUT_US_MG_NEST, attackWithMgNest);
    checkAttack(playerUnitSurpriseAttack[tank1].move, Units::TUT_US_TANK_MEDIUM, attackWithCamoTank);
    if (stepCounter() == 0) co_await beginPlaneExplanation();
  }

  /// Offers and counts the unit on the tile, if it can still attack.
  void checkAttack(Tile tile, TemplateId templateId, CallbackFor<Unit> onSelection) {
    const auto unit = engine.getUnitAt(tile);
    // A unit that was lost, or has spent its attacks, is left out, so the loop cannot wait for it.
    if (!unit || !unit->hasAttacksLeft()) return;
    // Adds the tile to those already open, so that the nest and the tank can be offered together.
    utils.tutorialSelectionPreparationAddTile(tile);
    // Filed under the shared label, not under the callback's name, because the two units have
    // different callbacks.
    engine.addOnUnitSelectedTrigger({PLAYER_ID, templateId}, onSelection, camoAttackSelection);
    raiseStepCounter();
  }

  // The nest at {4, 7} is sent against the machine gun at {6, 10}, and the tank at {5, 5} against
  // the medium tank at {6, 8}.
  SCRIPT_CALLBACK(void, attackWithMgNest) { camoAttack(attackerMovePos[enemyMg1]); }
  SCRIPT_CALLBACK(void, attackWithCamoTank) { camoAttack(attackerMovePos[enemyMediumTank]); }

  void camoAttack(Tile target) {
    // Ends the offer for both units at once. The one not picked is offered again on the next pass.
    beginStep(camoAttackSelection, Clear::both);
    utils.tutorialAttackOrMovePreparationNoFinger(target);
    engine.addOnUnitSelectedTrigger({AI_ID}, removeMarker);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID}, selectCamoUnit);
  }

  // ---- Turn 4: the planes

  Task beginPlaneExplanation() {
    beginStep({}, Clear::nothing);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR55);
    // Both planes still stand on the airfield tiles where they appeared, the fighter on {3, 8} and
    // the bomber on {2, 9}.
    co_await selectAndPan(playerReinforcements[fighter].tile, 2s);
    engine.addOnUnitSelectedTrigger(ownFighter, moveLightFighter);
  }

  SCRIPT_CALLBACK(Task, moveLightFighter) {
    beginStep(moveLightFighter, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR57);
    co_await targetAndPan(planesMovePos.fighter, 2s);
    awaitMove(planesMovePos.fighter, ownFighter, enableAttackMode);
  }

  SCRIPT_CALLBACK(Task, enableAttackMode) {
    beginStep(enableAttackMode, Clear::subtitle);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL2_PRIMARY_FLAVOR61, 6s);
    utils.tutorialEnableAndHighlightButton(InteractionButton::ATTACK);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR63);
    // Unlike the camouflage button earlier, this one counts when it is pressed, since a target
    // must be chosen while the mode is on.
    engine.addOnInteractionButtonSelectedTrigger(ownFighter, InteractionButton::ATTACK, attackEnemyInfantry);
  }

  SCRIPT_CALLBACK(void, attackEnemyInfantry) {
    beginStep(attackEnemyInfantry, Clear::nothing);
    // The attack button has done its work, and is offered anew for the bomber later.
    engine.disableAllInteractionButtons();
    targetAttacker(enemyMg2);
    engine.addOnUnitHasAttackedTrigger(ownFighter, selectBomber);
  }

  SCRIPT_CALLBACK(Task, selectBomber) {
    beginStep(selectBomber, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR67);
    co_await selectAndPan(playerReinforcements[bomber].tile, 2s);
    engine.addOnUnitSelectedTrigger(ownBomber, moveBomber);
  }

  SCRIPT_CALLBACK(void, moveBomber) {
    beginStep(moveBomber, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL2_PRIMARY_FLAVOR68);
    // From {2, 9} to {5, 9}, one tile from the light tank that it attacks next.
    utils.tutorialAttackOrMovePreparationNoFinger(planesMovePos.bomber);
    awaitMove(planesMovePos.bomber, ownBomber, attackModeBomber);
  }

  SCRIPT_CALLBACK(void, attackModeBomber) {
    beginStep(attackModeBomber, Clear::nothing);
    offerButton(InteractionButton::ATTACK, ownBomber, attackEnemyTank);
  }

  SCRIPT_CALLBACK(void, attackEnemyTank) {
    beginStep(attackEnemyTank, Clear::nothing);
    engine.disableAllInteractionButtons();
    targetAttacker(enemyLightTank);
    engine.addOnUnitHasAttackedTrigger(ownBomber, startVictoryCutscene);  // never removed: input is shut from then on
  }

  // ---- Guidance

  Task selectAndPan(Tile tile, Seconds duration) {
    // The tile is prepared before the pan, and the caller registers its trigger after it. The
    // trigger must therefore stay behind the call, as it would otherwise be active while the
    // camera moves.
    utils.tutorialSelectionPreparationNoFinger(tile);
    co_await engine.moveCameraEx(tile, 0.7, duration, Block::yes);
  }

  Task targetAndPan(Tile tile, Seconds duration) {
    // The counterpart of `selectAndPan` for a tile to move to or attack, differing only in how the
    // tile is prepared.
    utils.tutorialAttackOrMovePreparationNoFinger(tile);
    co_await engine.moveCameraEx(tile, 0.7, duration, Block::yes);
  }

  /// The marker goes when the player picks an enemy of that kind.
  void targetAttacker(Attacker attacker) {
    // The tile comes from the table of goals and the template from the table of spawns, by one
    // index: `enemyLightTank` gives {6, 9} and the light tank's template.
    utils.tutorialAttackOrMovePreparationNoFinger(attackerMovePos[attacker]);
    engine.addOnUnitSelectedTrigger({AI_ID, enemyAttackers[attacker].templateId}, removeMarker);
  }

  void retireButton(InteractionButton button) {
    engine.stopHighlightingInteractionButton(button);
    // Disables every interaction button, not just the one given, so a step that needs another has
    // to enable it after this call.
    engine.disableAllInteractionButtons();
  }
};

}  // namespace

EXPORT_MAP(Map_Tutorial2)

}  // namespace campaign
