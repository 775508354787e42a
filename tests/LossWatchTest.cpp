#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "headless/HeadlessEngine.h"
#include "headless/Players.h"
#include "library/MapTemplate.h"

namespace campaign {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr UnitId carrier{0}, depot{1}, transporter{2}, rifleman{3}, gunner{4}, nest{5}, crew{6}, enemyGun{7},
    enemyNest{8}, enemyCrew{9}, tank{10}, builtNest{120};

/// The template map, which hears of the player's losses and of the computer's infantry lost.
class LossMap : public MapTemplate {
 public:
  using MapTemplate::MapTemplate;

  std::vector<UnitId> playerLost, infantryLost, removedLost;
  SCRIPT_CALLBACK(void, notePlayerLoss, Unit unit) { playerLost.push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, noteInfantryLoss, Unit unit) { infantryLost.push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, noteRemoval, Unit unit) { removedLost.push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, removeTransporter) { engine.removeUnitEx(transporter, Animate::no); }
  SCRIPT_CALLBACK(Task, walkOut) { co_await engine.moveUnitEx(rifleman, {4, 3}, Block::yes); }
  SCRIPT_CALLBACK(Task, walkOutOfNest) { co_await engine.moveUnitEx(crew, {6, 7}, Block::yes); }
  SCRIPT_CALLBACK(void, removeCrew) { engine.removeUnitEx(crew, Animate::no); }
  SCRIPT_CALLBACK(void, stopHearing) { engine.removeTrigger(notePlayerLoss); }
  SCRIPT_CALLBACK(void, endTurnAndRemove) {
    engine.endTurn();
    engine.removeUnitEx(transporter, Animate::no);
  }
  SCRIPT_CALLBACK(void, spawnNest) { engine.spawnUnit(PLAYER_ID, Units::JP_MG_NEST, {1, 9}, NO_SQUAD); }

  bool hearsAtAll = true;
  std::optional<UnitId> onlyUnit;
  std::vector<UnitId> holdersOfOldSave;

 protected:
  std::vector<LossTrigger> lossTriggers() override {
    if (!hearsAtAll) return {};
    // The template below the rifleman's: an id that spilt over into the template's part would read as any rifleman.
    if (onlyUnit) return {{{PLAYER_ID, TemplateId{number(Units::JP_INFANTRY_AT) - 1}, *onlyUnit}, notePlayerLoss}};
    return {{{PLAYER_ID}, notePlayerLoss},
            {{AI_ID, Units::US_INFANTRY_MG}, noteInfantryLoss},
            {{PLAYER_ID}, noteRemoval, TriggerName::declared("removals"), Removals::heard}};
  }
  std::vector<UnitId> oldCrewHolders() override { return holdersOfOldSave; }
};

class Losses : public testing::Test {
 protected:
  Losses() {
    for (const TextKey key : {Text::T_MISSION_CAP_DEPOT, Text::T_MISSION_CAP_DESTROY_AIRFIELD,
                              Text::T_CAMP_TEMPLATE_SECONDARY2, Text::T_MISSION_FAILED, Text::T_MISSION_VICTORY}) {
      texts.add(std::string{key} + " = text", "test");
    }
  }

  void place() {
    Board& board = game.world.board;
    board.place({carrier, Units::JP_SHIP_AC, PLAYER_ID, {2, 2}});
    board.place({depot, Units::US_HEADQUARTER, AI_ID, {9, 9}});
    board.place({transporter, Units::JP_TRANSPORTER, PLAYER_ID, {4, 4}});
    board.place({rifleman, Units::JP_INFANTRY_AT, PLAYER_ID, {4, 5}});
    board.place({gunner, Units::JP_INFANTRY_MG, PLAYER_ID, {4, 6}});
    board.place({nest, Units::JP_MG_NEST, PLAYER_ID, {6, 6}});
    board.place({crew, Units::JP_INFANTRY_AT, PLAYER_ID, {6, 6}, NO_SQUAD, nest});  // placed inside: no boarding
    board.place({enemyGun, Units::US_TANK_LIGHT, AI_ID, {8, 8}});
    board.place({enemyNest, Units::US_MG_NEST, AI_ID, {8, 6}});
    board.place({enemyCrew, Units::US_INFANTRY_MG, AI_ID, {8, 6}, NO_SQUAD, enemyNest});
    board.place({tank, Units::JP_TANK_LIGHT, PLAYER_ID, {5, 8}});
    board.place({builtNest, Units::JP_MG_NEST, PLAYER_ID, {3, 8}});  // as if built during the game
  }

  void start() {
    place();
    startPlaced();
  }
  void startPlaced() {
    game.start();
    game.dispatcher.runUntilIdle();
  }

  void resume() {
    game.resume();
    game.dispatcher.runUntilIdle();
  }

  void board(UnitId unit, UnitId holder) {
    Players{game}.board(unit, holder);
    game.dispatcher.runUntilIdle();
  }
  void destroy(UnitId unit, UnitId by) {
    Players{game}.attack({.attacker = by, .defender = unit, .hit = {unit}, .killed = {unit}});
    game.dispatcher.runUntilIdle();
  }
  void clear(UnitId bunker, UnitId by) {
    Players{game}.attack({.attacker = by, .defender = bunker, .hit = {bunker}, .cleared = {bunker}});
    game.dispatcher.runUntilIdle();
  }
  void endTurn() {
    Players{game}.endTurn();
    game.dispatcher.runUntilIdle();
  }
  void call(const NamedCallback& callback) {
    game.dispatcher.call(callback.name(), NoEvent{});
    game.dispatcher.runUntilIdle();
  }

  LossMap* map = nullptr;
  bool hears = true;
  std::optional<UnitId> onlyUnit;
  std::vector<UnitId> oldHolders;
  TextStore texts;
  /// Another map to load in place of `LossMap`.
  ScriptLoader otherMap;
  HeadlessEngine game{[this](ScriptManager& engine) -> std::unique_ptr<MapScript> {
                        if (otherMap) return otherMap(engine);
                        auto script = std::make_unique<LossMap>(engine);
                        map = script.get();
                        map->hearsAtAll = hears;
                        map->onlyUnit = onlyUnit;
                        map->holdersOfOldSave = oldHolders;
                        return script;
                      },
                      texts};
};

TEST_F(Losses, CargoAndCrewsAreLostOnceWhereverTheyDieAndTheDeadHolderIsNoLoss) {
  start();
  board(rifleman, transporter);
  board(gunner, transporter);
  endTurn();
  destroy(transporter, enemyGun);
  // The transporter brings a unit-destroyed of its own, which this registration does not hear.
  EXPECT_THAT(map->playerLost, ElementsAre(rifleman, gunner));
  clear(nest, enemyGun);
  EXPECT_THAT(map->playerLost, ElementsAre(rifleman, gunner, crew));
  EXPECT_THAT(map->infantryLost, IsEmpty());
  destroy(nest, enemyGun);  // empty by now
  EXPECT_THAT(map->playerLost, ElementsAre(rifleman, gunner, crew));
  EXPECT_EQ(map->removedLost, map->playerLost);  // one that hears removals hears the rest too
}

TEST_F(Losses, TheFiltersAreThoseOfUnitDestroyed) {
  start();
  endTurn();
  endTurn();
  clear(enemyNest, tank);
  EXPECT_THAT(map->infantryLost, ElementsAre(enemyCrew));
  EXPECT_THAT(map->playerLost, IsEmpty());
}

TEST_F(Losses, AUnitThatLeftItsHolderIsNoLossOfIt) {
  start();
  board(rifleman, transporter);
  Players{game}.unload(rifleman, {4, 3});
  game.dispatcher.runUntilIdle();
  endTurn();
  destroy(transporter, enemyGun);
  EXPECT_THAT(map->playerLost, IsEmpty());
}

TEST_F(Losses, WhatIsFollowedAndWhoHearsItOutliveASave) {
  start();
  board(rifleman, transporter);
  resume();
  endTurn();
  clear(nest, enemyGun);
  destroy(transporter, enemyGun);
  EXPECT_THAT(map->playerLost, ElementsAre(crew, rifleman));
  resume();
  call(map->stopHearing);
  destroy(carrier, enemyGun);
  EXPECT_THAT(map->playerLost, IsEmpty());
}

TEST_F(Losses, ARegistrationRemovedAndAUnitThatGotOutLeaveTheRestInTheSave) {
  start();
  board(rifleman, transporter);
  board(gunner, transporter);
  Players{game}.unload(rifleman, {4, 3});
  game.dispatcher.runUntilIdle();
  call(map->stopHearing);  // the first of the three
  resume();
  endTurn();
  destroy(transporter, enemyGun);
  endTurn();
  clear(enemyNest, tank);
  EXPECT_THAT(map->playerLost, IsEmpty());
  EXPECT_THAT(map->removedLost, ElementsAre(gunner));
  EXPECT_THAT(map->infantryLost, ElementsAre(enemyCrew));
}

TEST_F(Losses, CargoTakenOffWithItsHolderIsHeardOnlyWhereAsked) {
  start();
  board(rifleman, transporter);
  board(gunner, transporter);
  call(map->walkOut);  // a scripted move out of a holder raises no unloading
  call(map->removeTransporter);
  EXPECT_THAT(map->removedLost, ElementsAre(gunner));
  EXPECT_THAT(map->playerLost, IsEmpty());
}

TEST_F(Losses, AGameSavedBeforeTheMapHeardItsLossesTakesOverTheMapsOwnHolders) {
  hears = false;
  start();
  board(rifleman, transporter);
  board(gunner, builtNest);
  hears = true;
  oldHolders = {builtNest};
  resume();
  endTurn();
  clear(builtNest, enemyGun);
  destroy(transporter, enemyGun);
  EXPECT_THAT(map->playerLost, ElementsAre(gunner, rifleman));
}

// A unit that a scripted move took out of its holder raises no unloading: the watch still follows it, but it stands.
TEST_F(Losses, NeverForAUnitThatStillStands) {
  start();
  board(rifleman, transporter);
  call(map->walkOut);
  call(map->walkOutOfNest);
  endTurn();
  destroy(transporter, enemyGun);
  clear(nest, enemyGun);
  EXPECT_THAT(map->playerLost, IsEmpty());
}

TEST_F(Losses, CargoThatTheGameDoesNotRemoveIsStillFollowed) {
  start();
  call(map->removeCrew);  // cargo cannot be removed by itself
  endTurn();
  clear(nest, enemyGun);
  EXPECT_THAT(map->playerLost, ElementsAre(crew));
}

// Each of the watch's looks at a holder's slots reads them all: a plane in the carrier's last slots that came aboard
// without an event, as a spawn's cargo does (rule 12), shows only in the slots as the carrier dies; a crew that the
// game keeps in the nest's last slot below `CARGO_SLOTS` (rule 13) is gone from the nest once it is cleared (rule 8),
// so only the look over the placed holders at the start knows of it.
TEST_F(Losses, EverySlotAndEveryPlacedIdCounts) {
  constexpr UnitId highNest{PLACED_UNIT_IDS - 1}, highCrew{PLACED_UNIT_IDS - 2};
  place();
  Board& board = game.world.board;
  std::vector<UnitId> planes;
  const auto placePlane = [&](int slot) {
    planes.push_back(UnitId{20 + slot});
    board.place({planes.back(), Units::JP_PLANE_LIGHT, PLAYER_ID, {2, 2}, NO_SQUAD, carrier});
  };
  for (int slot = 0; slot < 3; ++slot) placePlane(slot);
  board.place({highNest, Units::JP_MG_NEST, PLAYER_ID, {7, 2}});
  board.place({highCrew, Units::JP_INFANTRY_MG, PLAYER_ID, {7, 2}, NO_SQUAD, highNest});
  std::vector<UnitId>& slots = board.record(highNest).cargo;
  slots.assign(CARGO_SLOTS, NO_UNIT);
  slots.back() = highCrew;
  startPlaced();
  for (int slot = 3; slot < CARGO_SLOTS; ++slot) placePlane(slot);
  endTurn();
  destroy(carrier, enemyGun);
  EXPECT_EQ(map->playerLost, planes);
  clear(highNest, enemyGun);
  EXPECT_THAT(map->playerLost.back(), highCrew);
}

TEST_F(Losses, AMapThatHearsNothingMakesNoCallOfTheWatch) {
  hears = false;
  game.journal.keepsCalls = true;
  start();
  board(rifleman, transporter);
  for (const JournalLine& line : game.journal.lines) EXPECT_THAT(line.text, testing::Not(testing::HasSubstr("loss")));
}

// The request for the running turn would wait for the player's next turn, with the removal unsaved meanwhile.
TEST_F(Losses, CargoRemovedAfterTheEndOfTheTurnWasAskedIsHeardInTheNextTurn) {
  start();
  board(rifleman, transporter);
  call(map->endTurnAndRemove);
  EXPECT_THAT(map->removedLost, ElementsAre(rifleman));
  resume();
  endTurn();
  EXPECT_THAT(map->removedLost, IsEmpty());
}

// As another game numbers them, far above the placed ids: only the watch's own list names them in a saved game.
TEST_F(Losses, ANestMadeDuringTheGameLeavesTheSaveWhenItIsGone) {
  game.world.board.numberUnits(Numbering::other);
  start();
  endTurn();
  for (int made = 0; made < 3; ++made) {
    call(map->spawnNest);
    EXPECT_EQ(game.getValue("lossWatchBunkers"), 1);
    const auto built = UnitId{static_cast<int>(game.getValue("lossWatchBunker_1"))};
    destroy(built, enemyGun);
    EXPECT_EQ(game.getValue("lossWatchBunkers"), 0);
    EXPECT_EQ(game.getValue("lossWatchBunker_1"), -1);
  }
}

// Rule 13 allows it, and it must not read back as "any unit".
TEST_F(Losses, ARegistrationForTheHighestIdKeepsItsUnitInTheSave) {
  onlyUnit = UnitId{(1 << 24) - 1};
  start();
  board(rifleman, transporter);
  resume();
  endTurn();
  destroy(transporter, enemyGun);
  EXPECT_THAT(map->playerLost, IsEmpty());
}

/// A saved number of the watch's as a player's edit or a file cut short may leave it, in a save that holds the
/// three registrations, the crew in the nest and the rifleman aboard the transporter.
struct SavedNumber {
  const char* key;
  double value;
  bool reported;  ///< On the console, as out of its range.
  std::vector<UnitId> lost;
};

void PrintTo(const SavedNumber& saved, std::ostream* out) { *out << saved.key << " " << saved.value; }

constexpr double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e300;
// The transporter's slots still show its rider as it dies, and the nest's crew is found again on the resume: a broken
// list of crews loses nobody.
const SavedNumber savedNumbers[]{
    {"lossWatchCrews", 5e8, true, {crew, rifleman}},
    {"lossWatchCrews", 1e6, false, {crew, rifleman}},  // only those stored are read
    {"lossWatchCrew_1", nan, true, {crew, rifleman}},
    {"lossWatchCrew_1", huge, true, {crew, rifleman}},
    {"lossWatchCrew_1", -1, false, {crew, rifleman}},
    {"lossWatchTriggers", std::numeric_limits<double>::infinity(), true, {}},
    {"lossWatchTrigger_1_callback", -1, false, {}},
    {"lossWatchTrigger_1_filter", -3, true, {}},
    {"lossWatchTrigger_1_filter", huge, true, {}},
    {"lossWatchBunkers", 3e9, true, {crew, rifleman}},
    {"lossWatchBunker_1", nan, true, {crew, rifleman}},
};

class SavedNumbers : public Losses, public testing::WithParamInterface<SavedNumber> {};

TEST_P(SavedNumbers, OutOfTheirRangeReadAsNeverStored) {
  const SavedNumber& saved = GetParam();
  start();
  board(rifleman, transporter);
  game.storeValue("lossWatchBunker_1", 2000);
  game.storeValue("lossWatchBunkers", 1);
  game.storeValue(saved.key, saved.value);
  game.journal.keepsCalls = true;
  resume();
  endTurn();
  clear(nest, enemyGun);
  destroy(transporter, enemyGun);
  EXPECT_EQ(map->playerLost, saved.lost);
  const bool printed = std::ranges::any_of(game.journal.lines, [&](const JournalLine& line) {
    return line.text.find("print") != std::string::npos && line.text.find(saved.key) != std::string::npos;
  });
  EXPECT_EQ(printed, saved.reported);
}

INSTANTIATE_TEST_SUITE_P(Losses, SavedNumbers, testing::ValuesIn(savedNumbers));

/// Counts its units lost aboard a transporter with it, as the transporter's unit-destroyed comes, and hears the rest
/// from the watch; the transporter's registration comes before the watch's or, made during the game, after it.
class HolderMap : public MapTemplate {
 public:
  using MapTemplate::MapTemplate;

  std::vector<UnitId>* counted = nullptr;
  std::vector<UnitId>* heardByAll = nullptr;
  bool transporterFirst = true;
  HeldCargo cargo = HeldCargo::countedWithHolder;

  SCRIPT_CALLBACK(void, unitLost, Unit unit) { counted->push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, anyLoss, Unit unit) { heardByAll->push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, transporterDestroyed, Unit holder) {
    for (const UnitId unit : losses.aboard(holder.getId())) {
      if (losses.countWithHolder(Unit{engine, unit})) counted->push_back(unit);
    }
  }
  SCRIPT_CALLBACK(void, hearTransporters) { addTransporterTrigger(); }

 protected:
  void setTriggers() override {
    MapTemplate::setTriggers();
    if (transporterFirst) addTransporterTrigger();
  }
  std::vector<LossTrigger> lossTriggers() override {
    return {{{PLAYER_ID}, unitLost, {}, Removals::ignored, cargo}, {{PLAYER_ID}, anyLoss}};
  }

 private:
  void addTransporterTrigger() {
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::JP_TRANSPORTER}, transporterDestroyed);
  }
};

/// With the transporter's registration first, or the watch's.
class CountedWithHolder : public Losses, public testing::WithParamInterface<bool> {
 protected:
  CountedWithHolder() {
    otherMap = [this](ScriptManager& engine) {
      auto script = std::make_unique<HolderMap>(engine);
      holderMap = script.get();
      holderMap->counted = &counted;
      holderMap->heardByAll = &heardByAll;
      holderMap->transporterFirst = GetParam();
      holderMap->cargo = cargo;
      return script;
    };
  }

  void start() {
    Losses::start();
    if (!GetParam()) call(holderMap->hearTransporters);
  }
  void loseTheTransporterAndTheNest() {
    endTurn();
    destroy(transporter, enemyGun);
    clear(nest, enemyGun);
  }

  /// A game whose registration was saved with one option, resumed by a map whose table gives the other.
  void savedWith(HeldCargo saved, HeldCargo today) {
    cargo = saved;
    start();
    board(rifleman, transporter);
    cargo = today;
    resume();
    loseTheTransporterAndTheNest();
  }

  std::vector<UnitId> counted, heardByAll;
  HeldCargo cargo = HeldCargo::countedWithHolder;
  HolderMap* holderMap = nullptr;
};

// The crew of the cleared nest had no holder that counted it.
TEST_P(CountedWithHolder, EachUnitCountsOnceAndARegistrationWithoutTheOptionHearsAll) {
  start();
  board(rifleman, transporter);
  board(gunner, transporter);
  loseTheTransporterAndTheNest();
  EXPECT_THAT(counted, ElementsAre(rifleman, gunner, crew));
  EXPECT_THAT(heardByAll, ElementsAre(rifleman, gunner, crew));
}

TEST_P(CountedWithHolder, AResumedGameKeepsTheOption) {
  savedWith(HeldCargo::countedWithHolder, HeldCargo::heard);
  EXPECT_THAT(counted, ElementsAre(rifleman, crew));
}

TEST_P(CountedWithHolder, ARegistrationSavedBeforeTheOptionTakesItFromTheMap) {
  savedWith(HeldCargo::heard, HeldCargo::countedWithHolder);
  EXPECT_THAT(counted, ElementsAre(rifleman, crew));
}

INSTANTIATE_TEST_SUITE_P(WhicheverRegistrationComesFirst, CountedWithHolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheHoldersFirst" : "TheWatchsFirst";
                         });

/// Hears the player's units destroyed and lost: through one callback, through another that counts as the first, or
/// counting the cargo of a holder with it as the holder's unit-destroyed comes.
enum class Listener { oneCallback, anotherCallback, countedWithHolder };

class OnceMap : public MapTemplate {
 public:
  using MapTemplate::MapTemplate;

  std::vector<UnitId>* heard = nullptr;
  Listener listener = Listener::oneCallback;

  SCRIPT_CALLBACK(void, unitLost, Unit unit) { heard->push_back(unit.getId()); }
  SCRIPT_CALLBACK(void, unitDestroyed, Unit unit) {
    if (listener != Listener::countedWithHolder) {
      unitLost(unit);
      return;
    }
    for (const UnitId aboard : losses.aboard(unit.getId())) {
      if (losses.countWithHolder(Unit{engine, aboard})) heard->push_back(aboard);
    }
    heard->push_back(unit.getId());
  }
  SCRIPT_CALLBACK(Task, walkOut) { co_await engine.moveUnitEx(rifleman, {4, 3}, Block::yes); }

 protected:
  void setTriggers() override {
    MapTemplate::setTriggers();
    if (listener == Listener::oneCallback) {
      engine.addOnUnitDestroyedTrigger({PLAYER_ID}, unitLost);
    } else {
      engine.addOnUnitDestroyedTrigger({PLAYER_ID}, unitDestroyed);
    }
  }
  std::vector<LossTrigger> lossTriggers() override {
    const HeldCargo cargo = listener == Listener::countedWithHolder ? HeldCargo::countedWithHolder : HeldCargo::heard;
    return {{{PLAYER_ID}, unitLost, {}, Removals::ignored, cargo}};
  }
};

/// One attack, and the units of the player that it takes out of play.
struct Attack {
  const char* name;
  bool riderWalksOut;
  Strike strike;
  std::vector<UnitId> lost;
};

const Attack attacks[]{
    {"ACrewMemberShotAsItsNestIsCleared",
     false,
     {.attacker = enemyGun, .defender = nest, .hit = {nest}, .killed = {crew}, .cleared = {nest}},
     {crew}},
    {"ANestAndItsShotCrewTheNestFirst",
     false,
     {.attacker = enemyGun, .defender = nest, .hit = {nest}, .killed = {nest, crew}},
     {nest, crew}},
    {"ANestAndItsShotCrewTheCrewFirst",
     false,
     {.attacker = enemyGun, .defender = nest, .hit = {nest}, .killed = {crew, nest}},
     {crew, nest}},
    {"ARiderMovedOutByTheScriptTheHolderFirst",
     true,
     {.attacker = enemyGun, .isArea = true, .hit = {transporter, rifleman}, .killed = {transporter, rifleman}},
     {transporter, rifleman}},
    {"ARiderMovedOutByTheScriptTheRiderFirst",
     true,
     {.attacker = enemyGun, .isArea = true, .hit = {rifleman, transporter}, .killed = {rifleman, transporter}},
     {rifleman, transporter}},
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

class EachUnitOnce : public Losses, public testing::WithParamInterface<std::tuple<Listener, Attack>> {
 protected:
  EachUnitOnce() {
    otherMap = [this](ScriptManager& engine) {
      auto script = std::make_unique<OnceMap>(engine);
      onceMap = script.get();
      onceMap->heard = &heard;
      onceMap->listener = std::get<Listener>(GetParam());
      return script;
    };
  }

  std::vector<UnitId> heard;
  OnceMap* onceMap = nullptr;
};

// Whatever the order of the attack's unit-destroyed events, and whichever way a game sends a unit that died aboard.
TEST_P(EachUnitOnce, WhicheverWayTellsOfIt) {
  const Attack& attack = std::get<Attack>(GetParam());
  start();
  board(rifleman, transporter);
  if (attack.riderWalksOut) call(onceMap->walkOut);
  endTurn();
  Players{game}.attack(attack.strike);
  game.dispatcher.runUntilIdle();
  EXPECT_THAT(heard, testing::UnorderedElementsAreArray(attack.lost));
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Listener, Attack>>& info) {
  constexpr const char* listeners[]{"OneCallback", "AnotherCallback", "CountedWithHolder"};
  return std::string{listeners[static_cast<int>(std::get<Listener>(info.param))]} + std::get<Attack>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Attacks, EachUnitOnce,
                         testing::Combine(testing::Values(Listener::oneCallback, Listener::anotherCallback,
                                                          Listener::countedWithHolder),
                                          testing::ValuesIn(attacks)),
                         nameOf);

}  // namespace
}  // namespace campaign
