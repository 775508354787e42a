// The contract between a game and its map scripts.
//
// A game implements every pure virtual function of `ScriptManager` and of its bases `Triggers` and `UnitAccess`,
// and keeps the rules below, on which the maps rely. Everything happens on one thread. README.md shows the loop.
//
// Ownership
//  A. The game owns the script that `MapEntry::load` returns, and outlives it: the script keeps a reference to the
//     game. The game reaches the script through that pointer alone: `onGameStart` in a new game, `onGameResume` in
//     every resumed one (rule 15), and `findCallback`.
//  B. `findCallback` gives null for a name that the script lacks, such as one in a save from another version. The
//     game reports the name and goes on without that call.
//  C. A task runs from `start` to its end, through every `resumeAfter` of its callback. `ScriptRunner`
//     (engine/ScriptRunner.h) keeps the tasks for the game: it starts a callback by name, ties each handle that
//     `resumeAfter` is given to its task, resumes it when the game says that its time has come, settles every task
//     that is done and reports a failure with its callback's name, and says whether a save is allowed (rule 15). A game
//     that keeps the tasks itself must do the same. The tasks tell their runs apart by themselves (`CurrentRun`), and
//     the script may go on with another run inside the one that the game runs, and finish it there, as when a scene
//     that waited for the stage starts at the moment the scene before it ends. So after each start and resume the
//     game asks every task whether it is `done` and settles each that is (`rethrowFailure`, report, drop), not only
//     the one it ran; and a handle belongs to the task whose `run()` is `CurrentRun::get()` as `resumeAfter` is
//     called, which need not be the task that the game started or resumed last. Destroy suspended tasks before the
//     script; never destroy a handle, which belongs to its task. A task that the script stops, as it stops every
//     other scene once the map's ending has begun, ends done and without failure. `LoopCheck` stops a game that gets
//     this order wrong, with a message. It is on wherever the engine folder is built without `NDEBUG`, as with the
//     debug, sanitize and clang presets, and off with it, as in a game's release build.
//
// Order of calls
//  1. One callback runs at a time, until it returns or waits; then the next ready one starts. Matching
//     registrations run in the order registered. One removed meanwhile is skipped; one added meanwhile waits for
//     the next event. A name registered twice fires twice. So each registration needs an identity of its own,
//     such as its place in the order of registration, which `Trigger` does not carry: an event goes to the
//     registrations that match it when it is raised, and each is skipped if it is gone by its turn.
//     An event is on its way to its registrations (rule 15) from the moment it is raised, before it is matched too,
//     until the last registration that it matched has started; so are the events that a move or an attack under way
//     has yet to raise, such as its next tile's.
//  2. `runForPlayer` never holds its caller. In that player's turn the callback starts as soon as the caller waits
//     or returns, else at that turn's start. Requests keep their order and are not merged. One made in
//     `onGameStart` for player 0 starts in the first turn, before its turn-start triggers.
//  3. A turn starts with: action points refilled, waiting requests, turn-start triggers. The first turn has no
//     refill and starts after `onGameStart`, before its timed call. Turn-end triggers see the old round. A turn
//     does not end while a callback is suspended or an action that the script ordered is under way: the end-turn
//     button pressed meanwhile takes effect then, and the turn-end triggers are done when the same holds again. Timed
//     calls hold no turn: one falls due in whichever turn runs then, the computer's included, in which game time
//     passes as in the player's. A request for the player on turn from a turn-end callback starts in that turn,
//     unless the script ended it (`endTurn`).
//  4. Turns count from 0 over both players. A round is a turn of player 0 and then one of player 1.
//  5. One attack gives has-attacked, then bunker-cleared, then unit-destroyed for each unit, then squad-destroyed,
//     with no game time between; what one of them requested starts before the next. Within one kind the units come
//     in any order. For instance:
//         has-attacked: runForPlayer(player on turn, a); wait(2s)  ->  a starts now
//         bunker-cleared, unit-destroyed, squad-destroyed          ->  start now, one after another
//         has-attacked goes on                                     ->  2 seconds later
//     A `sleep(0s)` is a timed call, and comes after all of them.
//  6. After `endGame` no callback starts or goes on, and the rest of its caller's commands do nothing. The library
//     keeps the second half itself: a script's `engine` hands no command on after `endGame`, and each run ends at
//     its next wait. So a game need only start no callback after it.
//
// Events
//  7. Has-attacked calls each matching registration once, however many units match it. Its template and unit
//     filters must match one and the same unit: the attacker, the defender or a unit hit. A single attack's
//     `allUnitsHit` is its defender alone; an area attack's holds the units it hit, and its `defender` is the one
//     that strikes back, if any.
//  8. A destroyed unit is already gone from the lookups and the no-units checks when its events fire. Cargo dies
//     with its holder, counts in its squad no more and raises no unit-destroyed, but a squad that it leaves empty is
//     destroyed. So does the crew of a bunker or nest that is cleared: it dies in the attack, with no event of its
//     own, and the bunker-cleared event comes when it is gone from the bunker already: a unit that dies reads health 0
//     or less from then on, and one that stands reads more. The library's loss watch
//     (library/LossWatch.h) tells a map of both. A crew member that the attack hit itself, as it cleared or destroyed
//     the bunker or nest, may also raise a unit-destroyed of its own, after the bunker-cleared and among the attack's
//     others in any order, or none: the map hears of it once either way, as the library turns away a unit-destroyed of
//     a unit that it has told the map of already (`MapScript::admitsRun`), and tells the map of none whose
//     unit-destroyed has come. A destroyed unit, cargo and crew included, still reads its last owner, template and
//     squad. A unit that the map places is handed to the script from the start.
//  9. A captured unit keeps its id and template. It leaves its squad, and reads `NO_SQUAD` in the callback already; a
//     squad that it leaves empty is destroyed, and squad-destroyed comes after unit-captured. A cleared bunker or nest
//     has no owner, but still reads its squad.
// 10. Enter-tile fires for every tile passed, planes included, for a holder but not its cargo, and for a unit
//     unloaded there, before its unit-unloaded. The callbacks of a tile start, each up to its first wait, before the
//     unit enters the next. A registration with the stop flag that matches as the unit enters halts it there, even
//     if the callback ignores it: its move ends on that tile, with unit-moved. A move that ends on a holder of its
//     side with room boards it: enter-tile for each tile, the holder's included, then unit-moved, then unit-occupied;
//     the unit is aboard by the time of both.
// 11. A squad's orders go with its last unit. AI-calculation comes in the computer's turn for a squad with units,
//     whenever the computer works out its moves: after the turn's start and its turn-start callbacks, each run up to
//     its first wait or its end, so that a wave spawned then is calculated in the same turn, and as often as the
//     computer likes; never after `disableAICalculation`. Its registration's `flag` is always set and filters nothing.
//     The headless engine keeps one set of squad ids for both players, and no map gives one id to squads of both
//     (the player's, where a map has one, is `PLAYER_SQUAD`, 0): a game may keep them per player or not.
//     The orders go however the last unit goes, also when the script removes it, which raises no squad-destroyed;
//     orders given to a squad without units stay for the units that join it. The turn-start callbacks and requests
//     before an AI-calculation may still wait: like the computer's moves, it is an event between callbacks.
// 12. A script's spawn raises no event, and a fog reveal is no sighting. Scripted moves and attacks raise the same
//     events as a player's, work for either side at any time, and always return. The path of a scripted move is the
//     game's: the headless engine, which finds none, raises enter-tile for the tile of arrival alone, so no play shows
//     what a map does with the tiles on the way. A scripted move of cargo takes it out of its holder with the move's
//     enter-tile and unit-moved and no unit-unloaded, though a game may send one: the unit is no cargo from then on,
//     and dies with that holder no more. If both die in one attack, each raises a unit-destroyed of its own, in any
//     order (rule 5), and the library tells the map of each once.
//
// State
// 13. A spawn always gives a unit, also on a taken tile, and also after `endGame`: then one that is gone from the
//     lookups already, in no squad. A placed unit's id lies below `PLACED_UNIT_IDS` (engine/Unit.h); a new id is
//     above 0 and below 2^24, never reused and never a placed one's, and otherwise the game's choice: the library
//     follows every unit by the events and lookups, not by ids it expects, and a registration's filter may name any
//     of them. A holder's slots lie below `CARGO_SLOTS`, whose comment says which templates carry how many. A spawn
//     goes aboard only a holder of its side (`spawnUnit`); a nest that a unit builds has no owner until a unit boards
//     it, with its unit-occupied, so the library knows every nest that a spawn may man but one that a capture gave an
//     owner while nobody had manned it. A unit that the script was never handed reads `UnitState{}`:
//     template -1, which no real unit has. Handed means by this script or by an earlier load of the same game, since
//     the save keeps the ids that a script holds: so a resumed script reads a unit destroyed before the save as that
//     unit last was.
// 14. Input block and cutscene mode are switches, not counters; a resumed game begins with both off, and its
//     game-resume triggers switch on what they need. A command about a missing unit does nothing.
// 15. A game may be saved whenever no callback is suspended, no event is on its way to its registrations and no
//     request whose turn has come waits to start, and only then: `ScriptRunner::maySave` says so. What is pending goes
//     on after the resume as it would have: a timed call keeps its name and the time left to it, a request waits for
//     its turn, and an action that the script ordered without waiting (`Block::no`) goes on and raises its events when
//     it is over. An event reaches all its registrations, and a request whose turn has come starts, before a game may
//     be saved: no save falls between them (rules 1, 2 and 5), so a request made as its caller waits has started before
//     any save. A save in cutscene mode arises only where a script has started a cutscene and handed its next step to a
//     timed call or to `continueAfterCutscene` with nothing suspended: the library's own scenes always have a
//     callback suspended, so no save falls inside one. The save keeps units, missions, orders and their ids, gold,
//     registrations, saved values, waiting requests, timed calls and actions under way, reinforcement points,
//     fortification and the random state. It need not keep component switches, the attackable and capturable flags,
//     button states or tile locks: the maps apply those again. A resumed game goes on in the saved turn, out of
//     cutscene mode (rule 14): only the game-resume triggers fire, not the turn-start ones. They need only have
//     started, each run up to its first wait or its end, with what it requested that starts as it waits or returns
//     (rule 2); then the game calls `onGameResume`, whatever the save holds, also if it holds no game-resume
//     registration at all; then come the timed calls due at that moment, in their order, and the pending
//     `continueAfterCutscene` calls. No other event or request is handled, and no save made, before the call. A save
//     may fall while a turn ends, as when a timed call falls due after the end was asked for: it keeps that the turn
//     is ending, and the resumed game ends it as the plain one would, with the turn-end triggers that have not fired
//     yet and then the next turn. No other callback starts before the game-resume triggers have, and none at all
//     before `onGameStart` in a new game. So in a resumed game the library's game-resume callbacks, if the save holds
//     them, run before any callback that is no game-resume trigger. A save that holds none of them, as one written by
//     a version of a map that made none, is known by its saved values: the library sets itself up at the first
//     game-resume trigger of the map's own that the save holds, else in `onGameResume`. The call is required: where a
//     save holds no game-resume registration, it is the only way in before an event matches one of the save's
//     registrations, which moves, boarding and whole turns may never do. A game that does not make it (a build before
//     the call) sets the library up only at the first callback that it starts, and a unit lost before then goes
//     unheard. A key that an older version of a map did not store reads -1 in its save, and the map takes that for
//     what the older version did.
// 16. Player input is refused while input is blocked, in a cutscene, or on a locked tile or button. Else the player
//     may act whenever no callback runs, also while one waits or a timed call is pending.
//
// An exception in a callback ends its task; the game reports it with the map and the callback. One that fails inside
// a callback that another plays, as a queued scene plays inside its prepare function, arrives as `std::runtime_error`
// with "in <that callback>: " before its message.
#pragma once

#include <coroutine>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/Task.h"
#include "engine/Triggers.h"
#include "engine/Types.h"
#include "engine/Unit.h"

namespace campaign {

class ScriptManager : public Triggers, public UnitAccess {
 public:
  // ---- Time and turns

  /// A pause that has yet to be awaited.
  struct [[nodiscard]] Wait : std::suspend_always, LoopCheck::Held {
    ScriptManager* game;
    Seconds delay;
    CurrentRun::Id run = 0;

    void await_suspend(std::coroutine_handle<> waiting) {
      run = CurrentRun::get();
#ifndef NDEBUG
      given();
#endif
      game->resumeAfter(delay, waiting);
      CurrentRun::set(0);
    }
    void await_resume() noexcept {
#ifdef NDEBUG
      CurrentRun::set(run);
#else
      resumed(run);
#endif
    }
  };

  /// Suspends the caller while the game and other callbacks go on.
  Wait wait(Seconds delay) { return {{}, {}, this, delay}; }
  /// Returns at once, and calls the callback once after the delay. A game keeps the callback's name only.
  virtual void sleep(Seconds delay, PlainCallback callback) = 0;
  /// Calls the callback once in that player's turn (rules 2 and 3). A game keeps the callback's name only.
  virtual void runForPlayer(PlayerId player, PlainCallback callback) = 0;
  [[nodiscard]] virtual int getCurrentRound() = 0;
  [[nodiscard]] virtual int getCurrentTurn() = 0;
  /// Ends the running turn once the calling callback has returned. Requests made from now on wait for a later turn.
  virtual void endTurn() = 0;
  /// Ends the map. The outcome is in the missions and the last closing text shown: `T_MISSION_VICTORY` (a tutorial's
  /// "T_TUTORIAL..._VICTORY_FLAVOR") is a victory, `T_MISSION_FAILED` a defeat. A map that shows neither, as the
  /// multiplayer and development maps, leaves the outcome to the game.
  virtual void endGame() = 0;

  // ---- Saved values

  virtual void storeValue(std::string_view key, double value) = 0;
  /// -1 for a key that was never stored.
  [[nodiscard]] virtual double getValue(std::string_view key) = 0;
  /// The key then reads -1 again.
  virtual void deleteValue(std::string_view key) = 0;

  // ---- Missions

  /// Adds a mission that is `NOT_STARTED`, with progress 0 and no maximum.
  virtual void createMission(MissionId mission, Rank rank, TextKey title) = 0;
  /// Takes the mission off the map's list.
  virtual void removeMission(MissionId mission) = 0;
  /// The experience reward. A map may raise it just after the mission is accomplished.
  virtual void setMissionXp(MissionId mission, int xp) = 0;
  /// Setting the status that the mission has changes nothing, and a game shows nothing again: the maps do it often.
  virtual void setMissionStatus(MissionId mission, MissionStatus status) = 0;
  /// `NOT_STARTED` for an unknown mission.
  [[nodiscard]] virtual MissionStatus getMissionStatus(MissionId mission) = 0;
  /// Progress is kept in any status and is not clamped.
  virtual void setMissionProgress(MissionId mission, int progress) = 0;
  /// 0 for an unknown mission.
  [[nodiscard]] virtual int getMissionProgress(MissionId mission) = 0;
  /// The maximum shown beside the progress; -1 for none.
  virtual void setMaxMissionProgress(MissionId mission, int maxValue) = 0;

  // ---- Cutscenes and subtitles

  /// True refuses all input of the player, false allows it again.
  virtual void blockUI(bool block) = 0;
  /// Switches cutscene mode on, in which the player cannot act.
  virtual void startCutscene() = 0;
  virtual void stopCutscene() = 0;
  /// Calls the callback once when the running cutscene has ended. With none running, once the caller waits or
  /// returns: never inside this call.
  virtual void continueAfterCutscene(PlainCallback callback) = 0;
  /// Shows the text in place of the subtitle on screen, until it is dismissed. The reading time is only a hint.
  virtual void displaySubtitle(TextKey text, std::optional<Seconds> readingTime = {}) = 0;
  /// Shows a subtitle that goes away by itself.
  virtual void displaySubtitleAutoEx(TextKey text, Skippable skippable) = 0;
  virtual void dismissSubtitle() = 0;
  /// Starts a new, empty set of popup parameters.
  virtual void preparePopupText() = 0;
  /// Fills each `{name}` in the text of the next subtitle shown, with the whole number; that subtitle uses up the
  /// set. The texts' placeholders are `{x}`, `{y}` and a few names of their own, such as `{remainingRounds}`; one left
  /// unfilled fails the headless engine's play, and a parameter that the text lacks is ignored.
  virtual void addPopupTextParameter(std::string_view name, int value) = 0;

  // ---- Camera, fog and markers. A command that gives a `Task` begins when the task is awaited, not at the call; with
  // `Block::no` the caller goes on at once, and the action's events come when it is over. README.md shows one. The
  // waits inside such a command are the game's own, by `wait` or by a timer of its own: the library's stage sees only
  // the script's waits, so a scene that has ended hands the stage on, and a stopped run ends, at the script's next.
  // With `Block::yes` the caller goes on once the action is over and its events have reached their registrations,
  // each of which has started (rule 1).

  /// Zoom 0.7 is the normal view; smaller values show more.
  virtual Task moveCameraEx(Tile tile, double zoom, Seconds duration, Block shouldBlock) = 0;
  [[nodiscard]] virtual CameraPosition getCurrentCameraPosition() = 0;
  /// Lifts the fog around the tile, until the same tile and radius are covered again.
  virtual void revealFogOfWar(Tile tile, int radius, Reveal reveal) = 0;
  virtual void showMarkerAt(Tile tile) = 0;
  virtual void showScaledMarkerAt(Tile tile, double scale) = 0;
  virtual void hideMarkerAt(Tile tile) = 0;
  virtual void removeAllMarkers() = 0;

  // ---- Finding units

  /// Finds cargo too. Nothing for an id that is destroyed, removed, never placed or -1.
  [[nodiscard]] virtual std::optional<Unit> getUnitById(UnitId unit) = 0;
  /// The unit on the tile, planes included; a holder or building rather than what is in it.
  [[nodiscard]] virtual std::optional<Unit> getUnitAt(Tile tile) = 0;
  /// The unit in that slot, counted from 0, or `NO_UNIT`. What the maps take for holders, as the headless engine
  /// has them: a carrier (`US_SHIP_AC`, `JP_SHIP_AC`, `TUT_US_SHIP_AC`) has five slots, for infantry, vehicles and
  /// planes; a landing craft (`US_SHIP_LCT`, `JP_SHIP_LCT`, `TUT_US_SHIP_LCT`, `US_RUBBERBOAT`) three, for infantry
  /// and vehicles; a truck (the transporters and supply trucks) three, for infantry and vehicles other than trucks;
  /// a bunker or nest (`BUNKER`, `US_MG_NEST`, `JP_MG_NEST`, `TUT_US_MG_NEST`) three, for infantry. No other template
  /// carries anything, and ships and buildings never board.
  [[nodiscard]] virtual UnitId getUnitIdFromTransporterByIndex(UnitId transporter, int slot) = 0;
  /// Whether the player owns no unit at all.
  [[nodiscard]] virtual bool noUnitsLeft(PlayerId player) = 0;
  /// Whether the player owns no unit but those of the listed templates.
  [[nodiscard]] virtual bool noUnitsLeftExt(PlayerId player, const std::vector<TemplateId>& notCounted) = 0;

  // ---- Spawning and removing units

  /// On the tile of a holder of its side with room the unit goes aboard: planes only on carriers, ships never.
  /// Always gives a unit (rule 13). A carrier of the headless engine has room for five; no play of a map loads more
  /// than four onto one at a time.
  virtual Unit spawnUnit(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                         std::optional<AiState> state = {}) = 0;
  /// As `spawnUnit`, `count` times.
  virtual void spawnUnits(PlayerId player, TemplateId templateId, Tile tile, SquadId squad,
                          std::optional<AiState> state, int count) = 0;
  /// As `spawnUnit`, on that tile or a free one near it; the unit never goes aboard.
  virtual Unit spawnUnitFreeTileSearch(PlayerId player, TemplateId templateId, Tile tile, SquadId squad) = 0;
  /// Gives a new transporter that carries a new unit, in whichever slot the game puts it. Both are in the squad.
  virtual Unit spawnUnitWithTransporter(PlayerId player, TemplateId transporter, TemplateId cargo, Tile tile,
                                        SquadId squad) = 0;
  /// The same on that tile or a free one near it.
  virtual Unit spawnUnitWithTransporterFreeTileSearch(PlayerId player, TemplateId transporter, TemplateId cargo,
                                                      Tile tile, SquadId squad) = 0;
  /// Takes the unit and its cargo off the map at once and raises no event, not squad-destroyed either; a squad left
  /// without units loses its orders (rule 11). Cargo cannot be removed by itself.
  virtual void removeUnitEx(UnitId unit, Animate animate) = 0;

  // ---- Acting for a unit (rule 12). As with the camera, the action begins when its task is awaited.

  virtual Task moveUnitEx(UnitId unit, Tile tile, Block shouldBlock) = 0;
  virtual Task attackUnitEx(UnitId attacker, UnitId target, Block shouldBlock) = 0;
  virtual Task unloadUnitFromTransporterEx(UnitId transporter, UnitId cargo, Tile tile, Block shouldBlock) = 0;
  /// The building changes to the capturer's player at once, even an unattackable one. The text may be empty.
  virtual void captureUnit(UnitId capturer, UnitId target, TextKey text) = 0;
  /// The same as an action that takes time.
  virtual Task captureUnitEx(UnitId capturer, UnitId target, Block shouldBlock) = 0;
  /// Uses the unit's transform component of that index at the tile. Nothing counts as destroyed.
  virtual Task transformUnit(UnitId unit, Tile tile, int index, Block shouldBlock) = 0;
  /// The unit faces that way at once.
  virtual void rotateUnit(UnitId unit, FaceDirection direction) = 0;
  /// The unit is fortified from now on.
  virtual void fortifyUnit(UnitId unit) = 0;
  virtual void camouflageUnit(UnitId unit) = 0;
  /// The unit uses its sonar now.
  virtual void activateSonar(UnitId unit) = 0;
  /// The unit looks for the mines around it now.
  virtual void detectMines(UnitId unit) = 0;
  /// Switches an ability off. The index tells apart several components of one type.
  virtual void disableComponent(UnitId unit, ComponentType component, int componentIndex = 0) = 0;
  virtual void enableComponent(UnitId unit, ComponentType component, int componentIndex = 0) = 0;

  // ---- The computer's squads

  /// Appends an order; a squad carries out its orders one after another. An order to an empty squad, about a
  /// missing unit, or with both targets or neither is accepted.
  virtual OrderId addOrder(SquadId squad, Target target, int radius, AiOrder kind) = 0;
  /// Drops that one order, given by the id that `addOrder` returned.
  virtual void removeOrder(SquadId squad, OrderId order) = 0;
  virtual void removeAllOrders(SquadId squad) = 0;
  virtual void enableOrderFlag(OrderId order, AiOrderFlag flag) = 0;
  virtual void disableOrderFlag(OrderId order, AiOrderFlag flag) = 0;
  /// The orders that the squad has not yet worked through.
  [[nodiscard]] virtual int getSquadOrderCount(SquadId squad) = 0;
  /// Puts that player's squad into the state.
  virtual void changeSquadState(PlayerId player, SquadId squad, AiState state) = 0;
  /// How the computer ranks the template as a target: higher first, 0 for all at the start.
  virtual void setAiAttackPriority(TemplateId templateId, int priority, Preferred preferred) = 0;
  /// How many of the squad's units the computer keeps camouflaged: -1 none, 0 as many as it likes.
  virtual void setSquadCamouCount(SquadId squad, int count) = 0;
  /// How many of the squad's units the computer keeps fortified.
  virtual void setSquadFortifyCount(SquadId squad, int count) = 0;
  /// For the rest of the map the computer works out no moves.
  virtual void disableAICalculation() = 0;

  // ---- Gold and bases

  virtual void gainGold(PlayerId player, int amount) = 0;
  /// Units bought at the base come in at the edge tile and move to the inner one. The points survive a capture.
  virtual void setReinforcementPoints(UnitId base, Tile edgeTile, Tile innerTile) = 0;
  /// The base sells that template no more, whoever owns it.
  virtual void removeReinforcementsFromBase(UnitId base, TemplateId templateId) = 0;

  // ---- Tiles and buttons. A button is enabled, blocked and highlighted independently; it can be pressed while it
  // is enabled and not blocked.

  /// Only this tile takes the player's input. The maps lock the board with tile (0, 0).
  virtual void disableAllTilesExcept(Tile tile) = 0;
  virtual void enableAdditionalTile(Tile tile) = 0;
  virtual void enableAllTiles() = 0;
  virtual void disableInteractionButton(InteractionButton button) = 0;
  virtual void enableInteractionButton(InteractionButton button) = 0;
  /// Covers the buy and build buttons too, until each is enabled again.
  virtual void disableAllInteractionButtons() = 0;
  virtual void blockInteractionButton(InteractionButton button) = 0;
  virtual void unblockInteractionButton(InteractionButton button) = 0;
  /// The button wobbles to draw the eye.
  virtual void startHighlightingInteractionButton(InteractionButton button) = 0;
  virtual void stopHighlightingInteractionButton(InteractionButton button) = 0;
  virtual void disableEndTurnButton() = 0;
  virtual void enableEndTurnButton() = 0;
  virtual void startHighlightingEndTurnButton() = 0;
  virtual void stopHighlightingEndTurnButton() = 0;
  /// For the rest of the map.
  virtual void disableSkipCutsceneButton() = 0;
  /// For the rest of the map.
  virtual void disableSkipReplayButton() = 0;

  // ---- Guidance by finger and controller

  /// The pointing hand fades in over the tile.
  virtual void showFingerAtTile(Tile tile, Seconds fadeIn) = 0;
  virtual void moveFingerToTile(Tile tile) = 0;
  /// The finger taps again and again until it is hidden.
  virtual void loopFingerClicks(Seconds interval) = 0;
  virtual void hideFinger() = 0;
  [[nodiscard]] virtual bool isControllerConnected() = 0;
  /// While the cursor is off the player cannot move it.
  virtual void setControllerCursorEnabled(bool enabled) = 0;
  virtual void setControllerCursorPosition(Tile tile) = 0;
  /// The picture of the button fades in over the tile.
  virtual void showControllerButtonAtTile(ControllerButton button, Tile tile, Seconds fadeIn) = 0;
  virtual void hideControllerButton() = 0;

  // ---- Chance and the console

  /// A whole number from `lowest` to `highest`, both included, each equally likely.
  [[nodiscard]] virtual int random(int lowest, int highest) = 0;
  /// One diagnostic line, which the player does not see.
  virtual void print(std::string_view line) = 0;

 protected:
  /// For an engine that stands in front of another one and hands its waits on.
  static void resumeAfterIn(ScriptManager& game, Seconds delay, std::coroutine_handle<> waiting) {
    game.resumeAfter(delay, waiting);
  }

  /// Carries out `wait`: resumes the coroutine once after the delay, never from inside this call. Hand it to
  /// `ScriptRunner::waiting`, and what that gives to `ScriptRunner::resume` when the time has come (rule C). Never
  /// destroy the handle. If its task is destroyed, forget it.
  virtual void resumeAfter(Seconds delay, std::coroutine_handle<> waiting) = 0;
};

}  // namespace campaign
