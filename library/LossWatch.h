// Cargo dies with its holder and the crew of a cleared bunker or nest with the clearing, and neither raises a
// unit-destroyed of its own. The loss watch tells the map of them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "library/Saved.h"
#include "library/ScriptPart.h"
#include "library/Stage.h"

namespace campaign {

/// Whether a registration for lost units also hears of cargo that the script takes off the map with its holder.
/// Such a unit is no loss unless the map says so, as an escape is none.
enum class Removals { ignored, heard };

/// Whether a registration for lost units also hears of cargo that the map counts with its holder, as the holder's
/// unit-destroyed comes, through `LossWatch::countWithHolder`. With `countedWithHolder` it hears of such a unit
/// neither before nor after the map counts it, whichever of the two registrations runs first.
enum class HeldCargo { heard, countedWithHolder };

/// A registration for lost units, as a table of a map holds it.
struct LossTrigger {
  UnitFilter unit;
  CallbackFor<Unit> callback;
  TriggerName name{};
  Removals removals = Removals::ignored;
  HeldCargo cargo = HeldCargo::heard;
};

/// The holders of counted units that a map listed itself before the loss watch, as its old saves hold them: by
/// position under "<name>_<i>", with their number under "<name>_length". For `CampaignMap::oldCrewHolders`.
class OldHolderIds {
 public:
  /// The name must outlive the script.
  OldHolderIds(MapScript& script, std::string_view name) : engine{script.engine}, name{script, name} {}

  /// Empty if the game holds no such list.
  [[nodiscard]] std::vector<UnitId> read() const;
  /// Those of several lists, in the order given.
  template <std::same_as<OldHolderIds>... More>
  [[nodiscard]] static std::vector<UnitId> readAll(const OldHolderIds& first, const More&... more) {
    std::vector<UnitId> holders = first.read();
    (append(holders, more.read()), ...);
    return holders;
  }

 private:
  static void append(std::vector<UnitId>& holders, const std::vector<UnitId>& more) {
    holders.insert(holders.end(), more.begin(), more.end());
  }

  ScriptManager& engine;
  SavedListName name;
};

/// Whether the template is a bunker or a nest, which can be cleared.
[[nodiscard]] bool isBunkerOrNest(TemplateId kind);

/// Tells the map of every unit that leaves play without a unit-destroyed of its own: cargo that dies with its holder,
/// the crew of a cleared bunker or nest, and for the registrations that ask for it, cargo taken off the map with its
/// holder. Each such unit comes once, as the `Unit` that a unit-destroyed would bring, which reads the unit as it
/// last was. It goes to the registrations that match it with the filters of unit-destroyed, in the order made, one
/// after another in the run that heard of the loss; not to one with `HeldCargo::countedWithHolder` if the map has
/// counted it with its holder.
///
/// From the first registration on, it follows every unit into and out of every holder with one set of registrations
/// of its own, and keeps what it follows and the map's registrations in the saved game. `removeTrigger` removes these
/// registrations by name as it removes the game's.
class LossWatch : public ScriptPart, EngineObserver {
 public:
  explicit LossWatch(StagedScript& script);

  /// For the units that match the filter, as for `addOnUnitDestroyedTrigger`.
  void addOnUnitLostTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {},
                            Removals removals = Removals::ignored, HeldCargo cargo = HeldCargo::heard);
  /// Both: the units destroyed, then those lost, through the same callback and under one name.
  void addOnUnitGoneTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name = {});

  void add(std::span<const LossTrigger> table);

  /// In a resumed game: whether it was saved before the watch began, as by an older build of the map, whose
  /// registrations for lost units the game then lacks.
  [[nodiscard]] bool absentFromSave();
  /// Follows the units aboard the holder now. For a game saved before the watch began, whose holders of counted
  /// units the map kept under keys of its own.
  void followCrewOf(UnitId holder);

  /// A unit destroyed by the event that set the watch up, in a game saved before it began: the cargo that died with it
  /// is heard of in a run of its own that starts next.
  void heardBeforeItsRegistrations(Unit unit);

  /// For a map that counts a unit lost with its holder as the holder's unit-destroyed comes: the registrations with
  /// `HeldCargo::countedWithHolder` do not hear of it. False, and the map does not count it, if one of them has
  /// heard of it already or it still stands.
  [[nodiscard]] bool countWithHolder(Unit unit);

  /// In a resumed game: a registration saved before registrations kept `HeldCargo` reads as `heard`. One that a row of
  /// the map's table makes, with the same callback, name and filters, takes the row's.
  void keepCargoOf(std::span<const LossTrigger> table);

  /// The units aboard the holder now, by slot.
  [[nodiscard]] std::vector<UnitId> aboard(UnitId holder);

  SCRIPT_CALLBACK(void, lossWatchBoarded, Transported boarding);
  SCRIPT_CALLBACK(void, lossWatchUnloaded, Transported unloading);
  SCRIPT_CALLBACK(Task, lossWatchCleared, BunkerCleared clearing);
  SCRIPT_CALLBACK(Task, lossWatchDestroyed, Unit unit);
  /// Hears of the cargo that a removal took along, in the turn's player's run that it asks for, and of the cargo of
  /// `heardBeforeItsRegistrations`.
  SCRIPT_CALLBACK(Task, lossWatchRemoved);
  /// Reads the saved game back, before the map's commands after a resume reach the watch.
  SCRIPT_CALLBACK(void, lossWatchResumed);

 private:
  enum class Way { died, removed };
  struct Registration {
    std::uint64_t callbackHash;
    std::uint64_t nameHash;
    UnitFilter filter;
    Removals removals;
    HeldCargo cargo;
    const NamedCallback* callback;  ///< Null if the script lacks it, as after a change of the map.
    int serial;                     ///< Tells apart two registrations of one name.
  };
  struct Crew {
    UnitId holder;
    UnitId unit;
  };
  struct Loss {
    UnitId unit;
    Way way;
  };
  struct Heard {
    UnitId unit;
    bool byTheGame = false;      ///< Its own unit-destroyed has begun to reach the map's registrations.
    bool byTheWatch = false;     ///< The watch has brought it to a registration.
    bool byTheMap = false;       ///< The map has counted it with its holder (`countWithHolder`).
    bool withoutTheMap = false;  ///< A registration with `HeldCargo::countedWithHolder` has heard of it.
  };

  void spawned(Unit unit) override;
  void spawnedAt(Tile tile) override;
  void removing(UnitId unit) override;
  void triggersRemoved(std::string_view triggerName) override;
  void turnEndAsked() override;
  /// Turns away a unit-destroyed of a unit that the map has heard of from the watch, or has counted with its holder:
  /// a game may send one for a crew member that the attack shot as it cleared the rest, or for a unit that a script
  /// moved out of a holder which dies with it in one attack. Each unit reaches the map once, whichever way comes first.
  bool admits(const Event& event) override;
  Heard& heardOf(UnitId unit);

  /// Registers the watch's own triggers and finds the crews placed on the map, the first time.
  void begin();
  /// Reads what a saved game holds, the first time anything asks in a fresh script.
  void load();
  /// Follows every unit aboard a standing bunker or nest that the watch can name, the placed ones, those it knows as
  /// made and those of the crews it follows, which it does not follow yet: a watch begun by an older build missed the
  /// crew that a spawn put into a nest that a unit had built.
  void findCrewsAgain();
  /// Stores the registrations from the one at `first` on, which are all that changed, and their count.
  void storeRegistrations(std::size_t first);
  /// The same for the units followed.
  void storeCrews(std::size_t first);
  /// The bunkers and nests placed on the map, spawned since or manned after a unit built them, which a spawn may man.
  [[nodiscard]] std::vector<UnitId> mannableIds();
  /// Counts the bunker or nest among those.
  void knowBunker(UnitId bunker);
  /// A bunker or nest made during the game that is gone, destroyed or removed, is none of those any more.
  void forgetBunker(UnitId bunker);
  /// Asks for the callback in the running turn, or in the next once the script has asked to end this one.
  void ask(PlainCallback callback);
  /// Keeps `removed` in the saved game, if it is to be heard in the next turn.
  void storeRemovals();

  void follow(UnitId holder, UnitId unit);
  /// Whether the unit is followed and still in the slots of its holder.
  [[nodiscard]] bool isAboard(UnitId unit);
  /// Stops following the unit, wherever it is aboard. True if it was followed.
  bool forget(UnitId unit);
  /// Takes the unit out of those followed without storing them; the place where the first change is, if any.
  std::optional<std::size_t> drop(UnitId unit);
  enum class Followed { no, yes };
  /// The units followed aboard the holder, in the order they went in.
  std::vector<UnitId> followedIn(UnitId holder);
  /// The units that go with the holder: its cargo, with `Followed::yes` those followed aboard it too, and theirs, each
  /// once.
  std::vector<UnitId> goingWith(UnitId holder, Followed followed);
  /// Each unit once to each matching registration, in the running run.
  Task deliver(std::vector<Loss> losses);
  [[nodiscard]] bool matches(const Registration& registration, UnitId unit, Way way);

  StagedEngine& staged;
  bool loaded = false;
  bool begun = false;
  int nextSerial = 0;
  std::vector<Registration> registrations;
  std::vector<Crew> crews;
  std::vector<UnitId> madeBunkers;  ///< The bunkers and nests made during the game, with ids above the placed ones.
  /// Those among the placed ids, read when first needed: a placed unit keeps its kind.
  std::optional<std::vector<UnitId>> placedBunkers;
  std::vector<Loss> removed;  ///< Heard of a removal or before the registrations, until `lossWatchRemoved` runs.
  /// The turn that the script has asked to end, if any. A removal heard after that waits for the next turn, and a game
  /// may be saved before it comes (rule 15): the cargo it took along is kept in the saved game until it is heard.
  std::optional<int> endingTurn;
  bool keepsRemovals = false;  ///< `removed` is in the saved game.
  /// The units lost in the attack whose events come now, and which ways have told the map of each. An attack's events
  /// come one after another with no save between (rules 5 and 15), so this need not outlive the script; it is dropped
  /// at the next event that no attack gives.
  std::vector<Heard> heard;
};

}  // namespace campaign
