/*
 * Scripts a three-turn naval lesson as a chain of small steps, in which a player action fires a
 * trigger and its callback sets up the next step. A typical step calls beginStep, opens the tiles
 * or buttons wanted now, shows a subtitle and registers the callback that follows. Ships are
 * addressed by position: the constant tables give the tiles of each stage, and the enum values are
 * their row numbers, so enums and tables must stay in the same order. Ids stored at the start tell
 * similar ships apart, while the shared step counter tracks loops over two destroyers or two
 * bombers and is reset before each loop.
 */
#include <algorithm>

#include "maps/tutorial/TutorialMap.h"

namespace campaign {
namespace {

/// The three or five tiles of a ship: the middle, then the front, then the back.
class ShipTiles {
 public:
  // Takes at most five tiles. In the constexpr tables a sixth would write past the array during
  // constant evaluation and so fail to compile.
  constexpr ShipTiles(std::initializer_list<Tile> given) : length{given.size()} { std::ranges::copy(given, tiles); }

  // Limits the list to the tiles given: a destroyer yields 3 tiles, not the 5 slots of the array,
  // so the default tiles at the end are not opened by mistake.
  [[nodiscard]] constexpr TileList all() const { return {tiles, length}; }
  [[nodiscard]] constexpr Tile middle() const { return tiles[0]; }
  // Relies on the order middle, front, back. A row written in another order would compile, but
  // loadIntoAc would then send the bombers to the wrong end of the carrier.
  [[nodiscard]] constexpr Tile bow() const { return tiles[1]; }

 private:
  // Value-initialised, so that the slots a three-tile ship leaves unused hold default tiles.
  Tile tiles[5]{};
  std::size_t length;
};

// ---- The player's fleet

enum Ship { battleship, rightDestroyer, leftDestroyer, submarine, carrier };
// Lets loops visit just the two destroyers. The values are also their rows in the player's tables,
// 1 for the right one and 2 for the left one.
constexpr Ship destroyers[]{rightDestroyer, leftDestroyer};

// The row order is that of Ship, and playIntro stores the new ids in the same order. Moving a row
// here means moving it in the enum and in the two movement tables as well.
constexpr SpawnRow playerUnits[]{
    {PLAYER_ID, Units::TUT_US_SHIP_BS, {18, 0}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_SHIP_DESTROYER, {22, 0}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_SHIP_DESTROYER, {15, 0}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_SUBMARINE, {20, 0}, PLAYER_SQUAD},
    {PLAYER_ID, Units::TUT_US_SHIP_AC, {21, 0}, PLAYER_SQUAD},
};
// Tiles after the intro, one row for each Ship. The submarine's middle and the carrier's bow are
// both {17, 7}, and the lesson on the selection wheel depends on that overlap.
constexpr ShipTiles playerUnitsIntroMove[]{
    {{16, 4}, {15, 6}, {15, 5}, {16, 3}, {17, 2}},
    {{20, 8}, {19, 9}, {20, 7}},
    {{13, 3}, {13, 4}, {14, 2}},
    {{17, 7}, {17, 8}, {18, 6}},  // under the carrier's bow
    {{18, 5}, {17, 7}, {18, 6}, {19, 4}, {19, 3}},
};
// Tiles after the first move, for the first four Ship values. The carrier has no row because it
// stays where the intro left it, so indexing this table with carrier would read past its end.
constexpr ShipTiles playerUnitsFirstMove[]{
    {{14, 7}, {13, 9}, {14, 8}, {15, 6}, {15, 5}},
    {{16, 12}, {15, 13}, {16, 11}},
    {{11, 9}, {12, 10}, {11, 8}},
    {{14, 12}, {13, 13}, {14, 11}},
};

// ---- The enemy's ships

enum EnemyShip { enemyLeftDestroyer, enemyRightDestroyer, enemyBattleship };

// Rows follow EnemyShip. The middle tiles are also used by prepareMap to look up the ships already
// on the map, so they must match the map's own placement.
constexpr ShipTiles enemyPos[]{
    {{11, 17}, {11, 16}, {12, 18}},
    {{14, 17}, {14, 16}, {15, 18}},
    {{9, 13}, {10, 13}, {11, 13}, {8, 13}, {7, 13}},
};
// Where the two enemy destroyers stand from turn 2 on. Their middles, {13, 12} and {15, 12}, lie
// on either side of the submarine's {14, 12}. The enemy battleship does not move and has no row.
constexpr ShipTiles destroyerAttackMove[]{
    {{13, 12}, {13, 11}, {12, 13}},
    {{15, 12}, {15, 11}, {14, 13}},
};

// ---- Other tiles

/// Two for each way that the battleship may turn: up right, right, down left, left.
constexpr Tile bsRotationTiles[]{{16, 5}, {17, 6}, {17, 4}, {18, 4}, {15, 3}, {15, 2}, {15, 4}, {14, 4}};
// Each tile is one step from the carrier's bow at {17, 7}. selectBomber reads the same table later
// to find the bombers that have not yet moved off.
constexpr Tile unloadBomberTiles[]{{16, 7}, {17, 8}};
// These are the middle and front of the submarine's turn 1 position. moveBomber fills them in this
// order, and turn 3 looks for the returning bombers on them.
constexpr Tile bomberMoveTiles[]{{13, 13}, {14, 12}};  // free once the submarine is sunk
constexpr Tile lctSpawnTile{18, 8};
constexpr Tile lctMoveTile{21, 14};
// Directly next to lctMoveTile: x stays 21 and y goes from 14 to 15. The infantry is put down here
// and then selected on the same tile.
constexpr Tile lctUnloadTile{21, 15};
constexpr Tile harborTile{19, 17};
constexpr Tile harborBuyTile{18, 16};

// Threshold for destroyerSupplied, which must match the unit's full health. Set higher than a
// destroyer can reach, it would keep turn 3 from going on.
constexpr int destroyerMaxHealth = 800;

// A buy button is the REINFORCEMENT base plus the unit type, so each unit type has a button value
// of its own.
constexpr InteractionButton buyBomberButton = InteractionButton::REINFORCEMENT + Units::TUT_US_PLANE_BOMBER;
constexpr InteractionButton buyInfantryButton = InteractionButton::REINFORCEMENT + Units::TUT_US_INFANTRY_MG;
constexpr InteractionButton buySupplyShipButton = InteractionButton::REINFORCEMENT + Units::TUT_US_SHIP_SUPPLY;
constexpr InteractionButton buySubmarineButton = InteractionButton::REINFORCEMENT + Units::TUT_US_SUBMARINE;
// Both are offered for each unloading, so the player may take the two bombers out in either order.
constexpr InteractionButton unloadButtons[]{InteractionButton::TRANSPORT_UNLOAD_1,
                                            InteractionButton::TRANSPORT_UNLOAD_2};

constexpr UnitFilter ownBattleship{PLAYER_ID, Units::TUT_US_SHIP_BS};
// Matches by owner and type, so it fits both destroyers. Which one the player can pick is decided
// by the tiles a step opens, or by the id looked up in getTargetIndex.
constexpr UnitFilter ownDestroyer{PLAYER_ID, Units::TUT_US_SHIP_DESTROYER};
constexpr UnitFilter ownSubmarine{PLAYER_ID, Units::TUT_US_SUBMARINE};
constexpr UnitFilter ownCarrier{PLAYER_ID, Units::TUT_US_SHIP_AC};
constexpr UnitFilter ownBomber{PLAYER_ID, Units::TUT_US_PLANE_BOMBER};
constexpr UnitFilter ownInfantry{PLAYER_ID, Units::TUT_US_INFANTRY_MG};
constexpr UnitFilter ownHarbor{PLAYER_ID, Units::TUT_HARBOR};
// Fits both enemy destroyers, so a step that means one of them must open that ship's tiles alone.
constexpr UnitFilter hostileDestroyer{AI_ID, Units::TUT_JP_SHIP_DESTROYER};
constexpr UnitFilter hostileBattleship{AI_ID, Units::TUT_JP_SHIP_BS};

/// `NO_UNIT` beyond the end of the list.
UnitId idAt(UnitList ids, int row) { return row < lengthOf(ids) ? ids[row] : NO_UNIT; }

/// War at sea: turning, sonar, the submarine, the carrier with its bombers and landing craft, and the harbor.
class Map_Tutorial3 final : public TutorialMap {
  // No registration has this name: removing it removes nothing, as it always has.
  TriggerLabel allBombersSuppliedStep{*this, "allBombersSupplied"};

 public:
  explicit Map_Tutorial3(ScriptManager& engine)
      : TutorialMap{
            engine,
            {.xp = 100, .gold = 4000, .cursorStart = {18, 3}, .victoryText = Text::T_TUTORIAL3_VICTORY_FLAVOR}} {}

 private:
  // Both are empty after a resume.
  std::vector<UnitId> playerUnitIds;
  // Indexed by EnemyShip, with NO_UNIT holding the place of a ship that was not found.
  std::vector<UnitId> enemyUnitIds;
  // Counted in buyBomber. It starts at 0 with the map object and nothing sets it back.
  int bombersBought = 0;

  // ---- Start

  void prepareMap() override {
    // Without a unit on the harbor tile the reinforcement points are left unset.
    if (const auto harbor = engine.getUnitAt(harborTile)) {
      engine.setReinforcementPoints(harbor->getId(), {14, 0}, {12, 3});
    }
    for (const ShipTiles& ship : enemyPos) {
      const auto unit = engine.getUnitAt(ship.middle());
      // A missing ship still takes a slot. Skipping it would shift the later ids, and
      // enemyBattleship would then index the wrong ship or none.
      enemyUnitIds.push_back(unit ? unit->getId() : NO_UNIT);
    }
  }

  Task playIntro() override {
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_INTRO_FLAVOR1, 5s);
    engine.displaySubtitle(Text::T_TUTORIAL3_INTRO_FLAVOR2);
    co_await engine.moveCameraEx({17, 5}, 0.6, 4s, Block::no);
    co_await utils.antiRush();
    // One ship is spawned and moved per pass. The submarine, row 3, comes before the carrier, row
    // 4, whose bow ends on the submarine's tile.
    for (int row = 0; row < lengthOf(playerUnits); ++row) {
      const UnitId ship = utils.spawnUnitFromTable(playerUnits[row]);
      // The push order makes the list index equal to the Ship value, which idAt and getTargetIndex
      // rely on.
      playerUnitIds.push_back(ship);
      co_await engine.moveUnitEx(ship, playerUnitsIntroMove[row].middle(), Block::yes);
      // The others arrive on that heading.
      if (row == rightDestroyer || row == submarine) engine.rotateUnit(ship, FaceDirection::NORTHWEST);
      co_await engine.wait(0.5s);
    }
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_INTRO_FLAVOR3, 5s);
  }

  // ---- Turn 1: the battleship

  Task firstExplanations() override {
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR1);
    // Opens all five tiles of the battleship, so a press on any part of the ship selects it.
    allShipTilesSelectable(playerUnitsIntroMove[battleship]);
    engine.addOnUnitSelectedTrigger(ownBattleship, bsSelected);
    co_return;
  }

  SCRIPT_CALLBACK(Task, bsSelected) {
    beginStep(bsSelected, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR2, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR3, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR4, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR5);
    // The button is offered after the timed subtitles, so the player can't enter rotation mode
    // while the explanation is still running.
    offerButton(InteractionButton::ROTATE, ownBattleship, inRotationMode);
  }

  // Opens eight tiles, two for each possible heading, and lets the player choose freely. The
  // lesson goes on whichever way the ship turns.
  SCRIPT_CALLBACK(void, inRotationMode) {
    beginStep(inRotationMode, Clear::subtitle);
    utils.tutorialBlockButton(InteractionButton::ROTATE);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR7);
    for (const Tile tile : bsRotationTiles) {
      engine.enableAdditionalTile(tile);
      // All eight tiles share one callback, so the first one picked closes the others.
      engine.addOnTileSelectedTrigger(tile, PLAYER_ID, blockAllOtherRotationTiles);
      utils.guideCursorTo(tile, utils.cursorOverUnitDoublePressDisable);
    }
    engine.addOnUnitRotatedTrigger(ANY, bsRotated);
  }

  SCRIPT_CALLBACK(void, blockAllOtherRotationTiles) {
    // Removes the registrations by callback name, so one call covers the whole set of rotation
    // tiles.
    engine.removeTrigger(blockAllOtherRotationTiles);
    // The tile {0, 0} is in none of the tables above, so the rotation tiles are all closed and a
    // second turn can't be ordered.
    engine.disableAllTilesExcept({0, 0});
  }

  SCRIPT_CALLBACK(void, bsRotated) {
    beginStep(bsRotated, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR8);
    utils.tutorialEnableAndHighlightButton(InteractionButton::ROTATE);
    // Waits for the button to be released, not pressed: the ship has already turned, and the
    // player must leave rotation mode before moving is taught.
    engine.addOnInteractionButtonDeselectedTrigger(ownBattleship, InteractionButton::ROTATE, readyToMove);
  }

  SCRIPT_CALLBACK(void, readyToMove) {
    // For the battleship this is {14, 7}, reached from its intro position at {16, 4}.
    const Tile target = playerUnitsFirstMove[battleship].middle();
    beginStep(readyToMove, Clear::nothing);
    utils.tutorialDisableButton(InteractionButton::ROTATE);
    utils.tutorialAttackOrMovePreparationNoFinger(target);
    awaitMove(target, ownBattleship, bsInPosition);
  }

  SCRIPT_CALLBACK(void, bsInPosition) {
    beginStep(bsInPosition, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR9);
    utils.tutorialEnableAndHighlightButton(InteractionButton::SONAR);
    // The next step comes with the release of the button. enemiesFound then waits for the
    // animation before it moves the camera away.
    engine.addOnInteractionButtonDeselectedTrigger(ownBattleship, InteractionButton::SONAR, enemiesFound);
  }

  // ---- Turn 1: the submarine

  SCRIPT_CALLBACK(Task, enemiesFound) {
    // The tile {17, 7}, where the submarine lies under the carrier's bow.
    const Tile sharedTile = playerUnitsIntroMove[submarine].middle();
    beginStep(enemiesFound, Clear::subtitle);
    utils.tutorialDisableButton(InteractionButton::SONAR);
    co_await engine.wait(3s);  // the sonar's animation
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR11);
    // A point between the two enemy destroyers, whose middles are at {11, 17} and {14, 17}, so
    // that one pan shows both.
    co_await panTo({13, 16}, 7s);
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR12);
    co_await utils.antiRush();
    co_await panTo(sharedTile, 4s);
    co_await utils.antiRush();
    co_await utils.hideDialogue();
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR13);
    onlyShipTileSelectable(sharedTile);
    // Listens to the tile and not to a unit, because two units share it and the player has yet to
    // choose between them in the wheel.
    engine.addOnInteractionTileSelectedTrigger(sharedTile, PLAYER_ID, selectionWheel);
  }

  SCRIPT_CALLBACK(Task, selectionWheel) {
    beginStep(selectionWheel, Clear::both);
    // Both choices are blocked while the subtitle runs. Afterwards only the submarine's is
    // enabled, so the carrier can't be picked from the wheel.
    engine.blockInteractionButton(InteractionButton::SELECTION_WHEEL_GROUND);
    engine.blockInteractionButton(InteractionButton::SELECTION_WHEEL_SUB);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR14, 6s);
    utils.tutorialEnableAndHighlightButton(InteractionButton::SELECTION_WHEEL_SUB);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR15);
    engine.addOnUnitSelectedTrigger(ownSubmarine, subSelected);
  }

  SCRIPT_CALLBACK(Task, subSelected) {
    beginStep(subSelected, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR16, 6s);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR17);
    // Silent running comes before the move, and startScouting opens the target tile only after
    // this button has been used.
    offerButton(InteractionButton::RUN_SILENT, ownSubmarine, startScouting);
  }

  SCRIPT_CALLBACK(Task, startScouting) {
    const Tile target = playerUnitsFirstMove[submarine].middle();
    beginStep(startScouting, Clear::subtitle);
    engine.disableAllInteractionButtons();
    utils.tutorialDisableButton(InteractionButton::RUN_SILENT);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR18);
    co_await targetTile(target);
    awaitMove(target, ownSubmarine, attackModeSub);
  }

  SCRIPT_CALLBACK(void, attackModeSub) {
    beginStep(attackModeSub, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR21);
    offerButton(InteractionButton::ATTACK, ownSubmarine, attackDestroyer);
  }

  SCRIPT_CALLBACK(Task, attackDestroyer) {
    beginStep(attackDestroyer, Clear::subtitle);
    utils.tutorialDisableButton(InteractionButton::ATTACK);
    // The right destroyer is at {14, 17}, straight ahead in y of the submarine's new position at
    // {14, 12}.
    co_await targetShip(enemyPos[enemyRightDestroyer], hostileDestroyer);
    // Moves on after the attack itself, whatever damage it did. The enemy destroyers are needed
    // again in turn 2.
    engine.addOnUnitHasAttackedTrigger(ownSubmarine, destroyerOrders);
  }

  // ---- Turn 1: the destroyers, in either order, and the battleship's attack

  SCRIPT_CALLBACK(Task, destroyerOrders) {
    beginStep(destroyerOrders, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR23);
    co_await selectDestroyer();
  }

  // Runs once from destroyerOrders and again after each destroyer's attack. It offers the
  // destroyers that still stand on their intro tiles, so it needs no record of who has gone: first
  // two are found, then one, then none, and the battleship takes over.
  SCRIPT_CALLBACK(Task, selectDestroyer) {
    beginStep(selectDestroyer, Clear::nothing);
    setStepCounter(0);
    for (const Ship destroyer : destroyers) {
      // An empty tile means that this destroyer has already moved, so it is not offered a second
      // time.
      if (!engine.getUnitAt(playerUnitsIntroMove[destroyer].middle())) continue;
      allShipTilesSelectable(playerUnitsIntroMove[destroyer]);
      engine.addOnUnitSelectedTrigger(ownDestroyer, moveDestroyer);
      raiseStepCounter();
      // Moves the camera for the first destroyer found and not again for the second.
      if (stepCounter() == 1) co_await engine.moveCameraEx({17, 6}, 0.6, 3s, Block::no);
    }
    // A count of 0 ends the loop of orders.
    if (stepCounter() == 0) co_await selectBsAgain();
  }

  /// The row of one of the two destroyers.
  [[nodiscard]] std::optional<Ship> getTargetIndex(UnitId unit) const {
    // After a resume the id list is empty and idAt gives NO_UNIT for both rows, so an ordinary
    // unit gets no row and the callers return early.
    for (const Ship destroyer : destroyers) {
      if (idAt(playerUnitIds, destroyer) == unit) return destroyer;
    }
    return std::nullopt;
  }

  SCRIPT_CALLBACK(Task, moveDestroyer, Unit unit) {
    beginStep(moveDestroyer, Clear::markers);
    const auto row = getTargetIndex(unit.getId());
    if (!row) co_return;
    // The row picks the destination: the right destroyer, row 1, goes to {16, 12}, and the left
    // one, row 2, to {11, 9}.
    const Tile target = playerUnitsFirstMove[*row].middle();
    co_await targetTile(target);
    engine.addOnTileSelectedTrigger(target, PLAYER_ID, removeMarkerHideSubs, removeMarker);
    // The callback receives the entry, from which attackEnemyShip learns which of the two
    // destroyers arrived.
    engine.addOnEnterTileTrigger(target, ownDestroyer, Stop::yes, attackEnemyShip);
  }

  /// Each destroyer has the enemy of its own row: the right one the right destroyer, the left one the battleship.
  SCRIPT_CALLBACK(Task, attackEnemyShip, EnterTile entry) {
    beginStep(attackEnemyShip, Clear::markers);
    const auto row = getTargetIndex(entry.unitId);
    if (!row) co_return;
    // The row of a player's ship is used on the enemy's table on purpose: 1 is enemyRightDestroyer
    // and 2 is enemyBattleship. Reordering either enum would change the targets. The filter names
    // just the owner, because the target can be of either type.
    co_await targetShip(enemyPos[*row], {AI_ID});
    // Goes back to selectDestroyer, which closes the loop over the two destroyers.
    engine.addOnUnitHasAttackedTrigger(ownDestroyer, selectDestroyer);
  }

  Task selectBsAgain() {
    // Called directly from selectDestroyer and not by a trigger, so there is no callback name to
    // pass.
    beginStep({}, Clear::nothing);
    co_await selectShip(playerUnitsFirstMove[battleship], 2s);
    engine.addOnUnitSelectedTrigger(ownBattleship, attackEnemyBs);
  }

  SCRIPT_CALLBACK(Task, attackEnemyBs) {
    beginStep(attackEnemyBs, Clear::markers);
    co_await selectShip(enemyPos[enemyBattleship], 3s);  // one press, unlike the other targets
    engine.addOnUnitSelectedTrigger(hostileBattleship, removeMarker);
    engine.addOnUnitHasAttackedTrigger(ownBattleship, endOfTurn);
  }

  // ---- Between the turns

  SCRIPT_CALLBACK(Task, endOfTurn) {
    beginStep(endOfTurn, Clear::both);
    // Reached at the end of turn 1 from the battleship's attack and at the end of turn 2 from
    // selectBomber, once no bomber is left to move.
    co_await announceTurnEnd(skipEnemyTurn);
  }

  SCRIPT_CALLBACK(void, skipEnemyTurn) {
    endEnemyTurn();
    engine.disableAllInteractionButtons();
    engine.dismissSubtitle();
    // The turn openings in playing order, second and then third. A new turn needs its opening
    // added here.
    askForNextTurn({startSecondPlayerTurn, startThirdPlayerTurn});
  }

  // ---- Turn 2: the enemy's attack and the answer

  SCRIPT_CALLBACK(Task, startSecondPlayerTurn) {
    engine.disableEndTurnButton();
    co_await utils.startCutscene();
    co_await engine.moveCameraEx(playerUnitsFirstMove[submarine].middle(), 0.6, 2s, Block::no);
    co_await stageMove(enemyLeftDestroyer);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR24);
    co_await engine.wait(2s);
    co_await stageAttack(enemyLeftDestroyer, submarine);
    co_await stageMove(enemyRightDestroyer);
    // Skipped by stageAttack if the first attack has already sunk the submarine.
    co_await stageAttack(enemyRightDestroyer, submarine);
    engine.dismissSubtitle();
    // This is the player's own turn, so its return fire would use up the attack that it needs later.
    if (const auto destroyer = engine.getUnitById(idAt(playerUnitIds, leftDestroyer))) destroyer->setAttacksPerTurn(2);
    co_await stageAttack(enemyBattleship, leftDestroyer);
    co_await utils.endCutscene();

    beginStep({}, Clear::nothing);
    engine.disableAllInteractionButtons();
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR25);
    // The battleship is looked for at its first-move position, since turn 1 had it attack from
    // there.
    co_await selectShip(playerUnitsFirstMove[battleship], 2s);
    engine.addOnUnitSelectedTrigger(ownBattleship, sinkDestroyerRight);
  }

  Task stageMove(EnemyShip destroyer) {
    // A ship that was not found, or has been lost, is passed over, so the cutscene goes on without
    // it.
    const UnitId id = idAt(enemyUnitIds, destroyer);
    if (engine.getUnitById(id)) co_await engine.moveUnitEx(id, destroyerAttackMove[destroyer].middle(), Block::yes);
  }

  Task stageAttack(EnemyShip attacker, Ship target) {
    const UnitId attackerId = idAt(enemyUnitIds, attacker);
    const UnitId targetId = idAt(playerUnitIds, target);
    // Both ids are checked anew at each attack, because an earlier attack in the same cutscene may
    // have removed the target.
    if (!engine.getUnitById(attackerId) || !engine.getUnitById(targetId)) co_return;
    co_await engine.attackUnitEx(attackerId, targetId, Block::yes);
  }

  SCRIPT_CALLBACK(Task, sinkDestroyerRight) {
    beginStep(sinkDestroyerRight, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR26);
    co_await targetShip(destroyerAttackMove[enemyRightDestroyer], hostileDestroyer);
    // Waits for the destruction and not just for an attack, so the next step starts only when an
    // enemy destroyer has gone.
    engine.addOnUnitDestroyedTrigger(hostileDestroyer, selectDestroyerLeft);
  }

  SCRIPT_CALLBACK(Task, selectDestroyerLeft) {
    beginStep(selectDestroyerLeft, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR27);
    co_await selectShip(playerUnitsFirstMove[leftDestroyer], 2s);
    // The filter fits either destroyer, but selectShip opened the tiles of the left one.
    engine.addOnUnitSelectedTrigger(ownDestroyer, sinkBattleship);
  }

  SCRIPT_CALLBACK(Task, sinkBattleship) {
    beginStep(sinkBattleship, Clear::markers);
    // Uses the starting position, because the enemy battleship stays there through the whole
    // script.
    co_await targetShip(enemyPos[enemyBattleship], hostileBattleship);
    engine.addOnUnitDestroyedTrigger(hostileBattleship, selectDestroyerRight);
  }

  SCRIPT_CALLBACK(Task, selectDestroyerRight) {
    beginStep(selectDestroyerRight, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR28);
    co_await selectShip(playerUnitsFirstMove[rightDestroyer], 2s);
    engine.addOnUnitSelectedTrigger(ownDestroyer, attackRemainingDestroyer);
  }

  SCRIPT_CALLBACK(void, attackRemainingDestroyer) {
    beginStep(attackRemainingDestroyer, Clear::markers);
    allShipTilesAttackable(destroyerAttackMove[enemyLeftDestroyer]);
    engine.addOnUnitSelectedTrigger(hostileDestroyer, removeMarker);
    // Goes on after the attack whether or not the target sinks. The bombers are later sent against
    // the same position.
    engine.addOnUnitHasAttackedTrigger(ownDestroyer, selectAc);
  }

  // ---- Turn 2: the bombers

  SCRIPT_CALLBACK(Task, selectAc) {
    beginStep(selectAc, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR29);
    // The carrier's intro tiles still hold in turns 2 and 3, as no step moves it.
    co_await selectShip(playerUnitsIntroMove[carrier], 3s);
    engine.addOnUnitSelectedTrigger(ownCarrier, planeBuyMode);
  }

  SCRIPT_CALLBACK(Task, planeBuyMode) {
    beginStep(planeBuyMode, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR30, 5s);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR31);
    // Unloading stays off until both bombers have been bought, and buyBomber then offers it.
    utils.tutorialDisableButton(InteractionButton::CARRIER_UNLOAD);
    offerCarrierMenu(InteractionButton::CARRIER_AIR, buyBomberButton, loadBombers);
  }

  SCRIPT_CALLBACK(void, loadBombers) {
    beginStep(loadBombers, Clear::subtitle);
    utils.tutorialBlockButton(InteractionButton::CARRIER_AIR);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR32);
    // Has buyBomber run each time the buy button is released, so one registration serves for both
    // purchases.
    engine.addOnInteractionButtonDeselectedTrigger({PLAYER_ID}, buyBomberButton, buyBomber);
  }

  SCRIPT_CALLBACK(void, buyBomber) {
    // Returns before beginStep, so the registration stays in place for the next purchase. The
    // first release makes the count 1 and returns, the second makes it 2 and goes on.
    if (++bombersBought < 2) return;
    beginStep(buyBomber, Clear::subtitle);
    utils.tutorialDisableButton(InteractionButton::CARRIER_AIR);
    utils.tutorialDisableButton(buyBomberButton);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR33);
    offerButton(InteractionButton::CARRIER_UNLOAD, {PLAYER_ID}, unloadWheel);
  }

  SCRIPT_CALLBACK(void, unloadWheel) {
    beginStep(unloadWheel, Clear::subtitle);
    utils.tutorialBlockButton(InteractionButton::CARRIER_UNLOAD);
    for (const InteractionButton button : unloadButtons) engine.blockInteractionButton(button);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR34);
    // Must come before the direct call below, which reads the counter to decide whether a bomber
    // is still to be unloaded.
    setStepCounter(0);
    unloadBomber();
  }

  /// The step counter is the number of bombers that have left the carrier.
  SCRIPT_CALLBACK(void, unloadBomber) {
    beginStep(unloadBomber, Clear::nothing);
    if (stepCounter() < 2) {
      // Reached with the counter at 0 and at 1. At 2 both bombers are out, and the player is asked
      // to deselect the carrier instead.
      for (const InteractionButton button : unloadButtons) offerButton(button, {PLAYER_ID}, selectUnloadTile);
    } else {
      engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR36);
      onlyShipTileSelectable(playerUnitsIntroMove[carrier].middle());
      engine.addOnUnitDeselectedTrigger(ownCarrier, prepareSelectBomber);
    }
  }

  SCRIPT_CALLBACK(void, selectUnloadTile) {
    beginStep(selectUnloadTile, Clear::nothing);
    // Blocks both buttons at once, so that a further press can't raise the counter again for the
    // same bomber.
    for (const InteractionButton button : unloadButtons) utils.tutorialBlockButton(button);
    // Raised before the lookup, so rowAt is asked for 1 with the first bomber and for 2 with the
    // second.
    raiseStepCounter();
    const Tile* target = rowAt(unloadBomberTiles, stepCounter());
    if (!target) return;
    utils.tutorialAttackOrMovePreparationNoFinger(*target);
    engine.addOnTileSelectedTrigger(*target, PLAYER_ID, removeMarker);
    engine.addOnTileDeselectedTrigger(*target, PLAYER_ID, blockSpamming);
    // Returns to unloadBomber, which offers the buttons again or ends the loop.
    engine.addOnUnitUnloadedTrigger(ownBomber, unloadBomber);
  }

  SCRIPT_CALLBACK(void, blockSpamming) {
    engine.removeTrigger(blockSpamming);
    // Closes the target tile once it has been used, so that it can't be pressed again while the
    // bomber is leaving.
    engine.disableAllTilesExcept({0, 0});
  }

  SCRIPT_CALLBACK(Task, prepareSelectBomber) {
    beginStep(prepareSelectBomber, Clear::both);
    engine.disableAllInteractionButtons();
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR37);
    co_await selectBomber();
  }

  // Finds the bombers by their unloading tiles, so one that has flown off drops out of the count.
  // It runs again after each bomber's attack: two are found, then one, then none, which ends the
  // turn.
  SCRIPT_CALLBACK(Task, selectBomber) {
    beginStep(selectBomber, Clear::nothing);
    setStepCounter(0);
    for (const Tile tile : unloadBomberTiles) {
      if (!engine.getUnitAt(tile)) continue;
      raiseStepCounter();
      utils.tutorialSelectionPreparationAddTile(tile);
      if (stepCounter() == 1) co_await engine.moveCameraEx(tile, 0.6, 2s, Block::no);
      engine.addOnUnitSelectedTrigger(ownBomber, moveBomber);
    }
    if (stepCounter() == 0) co_await endOfTurn();
  }

  SCRIPT_CALLBACK(Task, moveBomber) {
    beginStep(moveBomber, Clear::markers);
    for (const Tile tile : bomberMoveTiles) {
      // Takes the first free tile: {13, 13} for the first bomber and, with that one occupied, {14,
      // 12} for the second.
      if (engine.getUnitAt(tile)) continue;
      co_await targetTile(tile);
      awaitMove(tile, ownBomber, attackModeBombers);
      co_return;
    }
  }

  SCRIPT_CALLBACK(void, attackModeBombers) {
    beginStep(attackModeBombers, Clear::nothing);
    offerButton(InteractionButton::ATTACK, ownBomber, bombDestroyer);
  }

  SCRIPT_CALLBACK(void, bombDestroyer) {
    beginStep(bombDestroyer, Clear::nothing);
    utils.tutorialDisableButton(InteractionButton::ATTACK);
    // The middle tile alone, with a plain marker.
    utils.tutorialAttackOrMovePreparationNoFinger(destroyerAttackMove[enemyLeftDestroyer].middle());
    engine.addOnUnitSelectedTrigger(hostileDestroyer, removeMarker);
    // Back to selectBomber for the other bomber.
    engine.addOnUnitHasAttackedTrigger(ownBomber, selectBomber);
  }

  // ---- Turn 3: the landing

  /// Needs no `beginStep`: the board is still locked from the end of the last turn.
  SCRIPT_CALLBACK(Task, startThirdPlayerTurn) {
    engine.disableEndTurnButton();
    co_await utils.startCutscene();
    // Shows the goal first, then returns to the carrier, where the player has to act.
    co_await engine.moveCameraEx(harborTile, 0.7, 7s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR38, 5s);
    co_await engine.moveCameraEx(playerUnitsIntroMove[carrier].middle(), 0.6, 7s, Block::no);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR39, 6s);
    co_await utils.endCutscene();

    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR40);
    allShipTilesSelectable(playerUnitsIntroMove[carrier]);
    engine.addOnUnitSelectedTrigger(ownCarrier, landBuyMode);
  }

  SCRIPT_CALLBACK(void, landBuyMode) {
    beginStep(landBuyMode, Clear::markers);
    offerCarrierMenu(InteractionButton::CARRIER_LAND, buyInfantryButton, buyInfantry);
  }

  SCRIPT_CALLBACK(void, buyInfantry) {
    beginStep(buyInfantry, Clear::subtitle);
    utils.tutorialBlockButton(InteractionButton::CARRIER_LAND);
    // Reacts to the press of the button, unlike the bomber purchase, which counts releases.
    engine.addOnInteractionButtonSelectedTrigger({PLAYER_ID}, buyInfantryButton, spawnLct);
  }

  SCRIPT_CALLBACK(void, spawnLct) {
    beginStep(spawnLct, Clear::nothing);
    utils.tutorialDisableButton(buyInfantryButton);
    utils.tutorialSelectionPreparationNoFinger(lctSpawnTile);
    // Leaving the carrier's selection is the sign to go on, so the craft's move is explained only
    // when the carrier no longer holds the player's input.
    engine.addOnUnitDeselectedTrigger(ownCarrier, moveToShore);
  }

  SCRIPT_CALLBACK(Task, moveToShore) {
    beginStep(moveToShore, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR41);
    co_await targetTile(lctMoveTile);
    awaitMove(lctMoveTile, {PLAYER_ID, Units::TUT_US_SHIP_LCT}, unloadInfantry);
  }

  SCRIPT_CALLBACK(void, unloadInfantry) {
    beginStep(unloadInfantry, Clear::nothing);
    utils.tutorialEnableAndHighlightButton(InteractionButton::TRANSPORT_UNLOAD_1);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR42);
    engine.addOnInteractionButtonSelectedTrigger({PLAYER_ID}, InteractionButton::TRANSPORT_UNLOAD_1, selectUnloadTile2);
  }

  SCRIPT_CALLBACK(void, selectUnloadTile2) {
    beginStep(selectUnloadTile2, Clear::nothing);
    utils.tutorialDisableButton(InteractionButton::TRANSPORT_UNLOAD_1);
    utils.tutorialAttackOrMovePreparationNoFinger(lctUnloadTile);
    engine.addOnTileSelectedTrigger(lctUnloadTile, PLAYER_ID, removeMarker);
    // Waits for the infantry to be on land, because selectInfantry opens that same tile to pick
    // it.
    engine.addOnUnitUnloadedTrigger(ownInfantry, selectInfantry);
  }

  SCRIPT_CALLBACK(void, selectInfantry) {
    beginStep(selectInfantry, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR45);
    utils.tutorialSelectionPreparationNoFinger(lctUnloadTile);
    engine.addOnUnitSelectedTrigger(ownInfantry, infantrySelected);
  }

  SCRIPT_CALLBACK(Task, infantrySelected) {
    beginStep(infantrySelected, Clear::markers);
    co_await targetTile(harborTile);
    // Before the capture the harbor is matched under the AI's id, and the capture trigger below
    // matches it under the player's.
    engine.addOnUnitSelectedTrigger({AI_ID, Units::TUT_HARBOR}, removeMarker);
    engine.addOnUnitCapturedTrigger(ownHarbor, harborCaptured);
  }

  // ---- Turn 3: the supply ship

  SCRIPT_CALLBACK(void, harborCaptured) {
    beginStep(harborCaptured, Clear::subtitle);
    utils.tutorialSelectionPreparationNoFinger(harborTile);
    engine.addOnUnitSelectedTrigger(ownHarbor, harborSelected);
  }

  SCRIPT_CALLBACK(Task, harborSelected) {
    beginStep(harborSelected, Clear::markers);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR46, 7s);
    utils.tutorialEnableAndHighlightButton(buySupplyShipButton);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR47);
    // The filter ties the purchase to the captured harbor.
    engine.addOnInteractionButtonSelectedTrigger(ownHarbor, buySupplyShipButton, selectSupShipTile);
  }

  SCRIPT_CALLBACK(void, selectSupShipTile) {
    beginStep(selectSupShipTile, Clear::nothing);
    utils.tutorialDisableButton(buySupplyShipButton);
    utils.tutorialSelectionPreparationNoFinger(harborBuyTile);
    // The harbor must be deselected before the supply ship can be given orders.
    engine.addOnUnitDeselectedTrigger(ownHarbor, supplyShipSelected);
  }

  SCRIPT_CALLBACK(Task, supplyShipSelected) {
    // The right destroyer at {16, 12}, next to the tile {16, 13} opened below for the supply ship.
    const Tile destroyer = playerUnitsFirstMove[rightDestroyer].middle();
    beginStep(supplyShipSelected, Clear::both);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR49);
    // Not the usual preparation, which would hold the cursor on the destroyer even with the supply ship deselected.
    engine.disableAllTilesExcept(destroyer);
    engine.showMarkerAt(destroyer);
    utils.guideCursorTo(destroyer, cursorOverUnitDoublePressEnable);
    engine.enableAdditionalTile({16, 13});  // where the supply ship comes alongside, to select it again
    co_await panTo(destroyer, 2s);
    engine.addOnUnitSelectedTrigger(ownDestroyer, removeMarker);
    engine.addOnUnitSuppliedTrigger(ownDestroyer, destroyerSupplied);
  }

  SCRIPT_CALLBACK(void, destroyerSupplied, Supplied supply) {
    // Returns with the trigger still registered, so supplying goes on until health is full: at 799
    // the script waits for more, at 800 it proceeds.
    if (supply.unit.getHealth() < destroyerMaxHealth) return;
    beginStep(destroyerSupplied, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR50);
    // Asks the supplier for its tile instead of using a constant, so the ship is found wherever it
    // supplied from.
    utils.tutorialSelectionPreparationNoFinger(supply.supplier.getTile());
    engine.addOnUnitDeselectedTrigger({PLAYER_ID, Units::TUT_US_SHIP_SUPPLY}, selectBomberAgain);
  }

  // ---- Turn 3: the bombers return

  SCRIPT_CALLBACK(Task, selectBomberAgain) {
    beginStep(selectBomberAgain, Clear::markers);
    // These three are switched off so that the carrier serves just as a landing place in this
    // part. carrierSupplyMode enables supplying again when the bombers are aboard.
    utils.tutorialDisableButton(InteractionButton::CARRIER_UNLOAD);
    utils.tutorialDisableButton(InteractionButton::CARRIER_SUPPLY);
    utils.tutorialDisableButton(InteractionButton::CARRIER_LAND);
    setStepCounter(0);
    for (const Tile tile : bomberMoveTiles) {
      // A bomber that has gone aboard leaves its tile empty, so each pass finds one fewer. With
      // none left, whether loaded or lost, the script goes on to supplying.
      if (!engine.getUnitAt(tile)) continue;
      raiseStepCounter();
      if (stepCounter() == 1) co_await engine.moveCameraEx(tile, 0.6, 2s, Block::no);
      utils.tutorialSelectionPreparationAddTile(tile);
      engine.addOnUnitSelectedTrigger(ownBomber, loadIntoAc);
    }
    if (stepCounter() == 0) co_await carrierSupplyMode();
  }

  SCRIPT_CALLBACK(Task, loadIntoAc) {
    // The tile {17, 7}, free since the submarine left it in turn 1.
    const Tile bow = playerUnitsIntroMove[carrier].bow();
    beginStep(loadIntoAc, Clear::markers);
    engine.showScaledMarkerAt(bow, BIG_SHIP_MARKER_SCALE);
    co_await panTo(bow, 2s);
    utils.tutorialAttackOrMovePreparationOuterShipTile(bow);
    engine.addOnUnitSelectedTrigger(ownCarrier, removeMarker);
    // Closes the loop: when a bomber has gone aboard, selectBomberAgain looks for the next one.
    engine.addOnUnitOccupiedTrigger({PLAYER_ID}, selectBomberAgain);
  }

  // Called directly from selectBomberAgain, which has already begun the step, so it doesn't begin
  // another.
  Task carrierSupplyMode() {
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR51, 6s);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CARRIER_SUPPLY);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR52);
    engine.addOnInteractionButtonSelectedTrigger(ownCarrier, InteractionButton::CARRIER_SUPPLY, supplyBomber);
  }

  SCRIPT_CALLBACK(void, supplyBomber) {
    beginStep(supplyBomber, Clear::nothing);
    utils.tutorialBlockButton(InteractionButton::CARRIER_SUPPLY);
    // The counter last held the number of bombers found, and the sum checked in bomber must start
    // from 0.
    setStepCounter(0);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CARRIER_SUPPLY_1);
    engine.addOnInteractionButtonDeselectedTrigger({PLAYER_ID}, InteractionButton::CARRIER_SUPPLY_1, bomber567);
    utils.tutorialEnableAndHighlightButton(InteractionButton::CARRIER_SUPPLY_2);
    engine.addOnInteractionButtonDeselectedTrigger({PLAYER_ID}, InteractionButton::CARRIER_SUPPLY_2, bomber568);
  }

  // These two are named after their buttons' numbers. One adds 1 and the other 10, so that only both make 11.

  SCRIPT_CALLBACK(Task, bomber567) {
    utils.tutorialBlockButton(InteractionButton::CARRIER_SUPPLY_1);
    raiseStepCounter();
    co_await bomber(bomber567);
  }

  SCRIPT_CALLBACK(Task, bomber568) {
    utils.tutorialBlockButton(InteractionButton::CARRIER_SUPPLY_2);
    // From 0 this gives 10, which is not enough alone. If bomber567 ran first, it goes from 1 to
    // 11 and the step is complete.
    setStepCounter(stepCounter() + 10);
    co_await bomber(bomber568);
  }

  // Shared end of both callbacks. It removes just the caller's own registration, so the other
  // button can still be counted.
  Task bomber(TriggerName name) {
    engine.removeTrigger(name);
    if (stepCounter() >= 11) co_await allBombersSupplied();
  }

  // ---- Turn 3: a new submarine

  Task allBombersSupplied() {
    // Begun from bomber and not by a trigger, hence the label in place of a callback name.
    beginStep(allBombersSuppliedStep, Clear::subtitle);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR53);
    utils.tutorialSelectionPreparationNoFinger(harborTile);
    co_await panTo(harborTile, 3s);
    engine.addOnUnitSelectedTrigger(ownHarbor, buySubmarine);
  }

  SCRIPT_CALLBACK(Task, buySubmarine) {
    beginStep(buySubmarine, Clear::both);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR54, 6s);
    co_await utils.displaySubtitleWithDuration(Text::T_TUTORIAL3_PRIMARY_FLAVOR55, 6s);
    utils.tutorialEnableAndHighlightButton(buySubmarineButton);
    engine.displaySubtitle(Text::T_TUTORIAL3_PRIMARY_FLAVOR56);
    // Ends the lesson. Turn 3 has no endOfTurn step, so this is its one way to finish.
    engine.addOnUnitPurchasedTrigger(PLAYER_ID, startVictoryCutscene);  // any purchase wins
  }

  // ---- Guidance

  // These two add the ship's tiles to those that are open, and mark its middle.

  void allShipTilesSelectable(const ShipTiles& ship) {
    // One marker for the whole ship, while the loop below opens every tile of it.
    engine.showScaledMarkerAt(ship.middle(), BIG_SHIP_MARKER_SCALE);
    for (const Tile tile : ship.all()) utils.tutorialSelectionPreparationOuterShipTile(tile);
  }

  void allShipTilesAttackable(const ShipTiles& ship) {
    engine.showScaledMarkerAt(ship.middle(), BIG_SHIP_MARKER_SCALE);
    for (const Tile tile : ship.all()) utils.tutorialAttackOrMovePreparationOuterShipTile(tile);
  }

  // Unlike the two methods above it closes all other tiles, which matters where ships share or
  // adjoin a tile.
  void onlyShipTileSelectable(Tile tile) {
    engine.disableAllTilesExcept(tile);
    engine.showScaledMarkerAt(tile, BIG_SHIP_MARKER_SCALE);
    utils.guideCursorTo(tile, utils.cursorOverUnitSinglePressDisable);
  }

  Task panTo(Tile tile, Seconds duration) { return engine.moveCameraEx(tile, 0.6, duration, Block::yes); }

  // Takes the ship by value: a coroutine copies such parameters into its frame, so they last
  // through a suspension, whereas a reference might outlive what it refers to.
  Task selectShip(ShipTiles ship, Seconds panDuration) {
    allShipTilesSelectable(ship);
    co_await panTo(ship.middle(), panDuration);
  }

  /// The marker goes when the player picks such an enemy.
  Task targetShip(ShipTiles ship, UnitFilter enemy) {
    allShipTilesAttackable(ship);
    co_await panTo(ship.middle(), 2s);
    // Registered after the pan, so the marker stays at least until the camera has been moved to
    // the target.
    engine.addOnUnitSelectedTrigger(enemy, removeMarker);
  }

  Task targetTile(Tile tile) {
    utils.tutorialAttackOrMovePreparationNoFinger(tile);
    co_await panTo(tile, 2s);
  }

  // Enables the menu and its purchase together but listens just for the menu. The callback passed
  // in must register what happens on buying, as loadBombers and buyInfantry do.
  void offerCarrierMenu(InteractionButton menu, InteractionButton buyButton, PlainCallback onOpening) {
    utils.tutorialEnableAndHighlightButton(menu);
    utils.tutorialEnableAndHighlightButton(buyButton);
    engine.addOnInteractionButtonSelectedTrigger({PLAYER_ID}, menu, onOpening);
  }
};

}  // namespace

EXPORT_MAP(Map_Tutorial3)

}  // namespace campaign
