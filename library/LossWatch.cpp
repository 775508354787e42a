#include "library/LossWatch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "library/Format.h"
#include "library/Units.h"

namespace campaign {

namespace {

constexpr std::string_view begunKey = "lossWatch";
constexpr std::string_view registrationsKey = "lossWatchTriggers";
constexpr std::string_view crewsKey = "lossWatchCrews";
constexpr std::string_view madeBunkersKey = "lossWatchBunkers";
constexpr std::string_view removalsKey = "lossWatchRemovals";
/// What `begunKey` holds while the saved game keeps cargo removed that is still to be heard.
constexpr double withRemovals = 2;

/// A name as a saved number: exact in a double, and the same in every build.
std::uint64_t hashOf(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char letter : name) {
    hash ^= static_cast<unsigned char>(letter);
    hash *= 1099511628211ULL;
  }
  return hash & ((std::uint64_t{1} << 52) - 1);
}

// The keys of the lists are "<list>_<position>", a registration's "<list>_<position>_<part>".
constexpr std::string_view registrationList = "lossWatchTrigger";
constexpr std::string_view crewList = "lossWatchCrew";
constexpr std::string_view madeBunkerList = "lossWatchBunker";
constexpr std::string_view removalList = "lossWatchRemoval";

std::string registrationKey(int index, std::string_view part) {
  return formatText("%s_%i_%s", {registrationList, index, part});
}
std::string crewKey(int index) { return formatText("%s_%i", {crewList, index}); }
std::string madeBunkerKey(int index) { return formatText("%s_%i", {madeBunkerList, index}); }
std::string removalKey(int index) { return formatText("%s_%i", {removalList, index}); }

constexpr double idSpan = UNIT_IDS;
constexpr double hashSpan = double(std::uint64_t{1} << 52);

/// A unit id saved under the key, or nothing.
std::optional<UnitId> readUnitId(ScriptManager& engine, std::string_view key) {
  const UnitId id = readSaved<UnitId>(engine, key);
  if (id == NO_UNIT) return std::nullopt;
  return id;
}

/// A list's length saved under the key, 0 if none. Its entries are read up to the first that is missing, so that no
/// length makes the script loop past what the game holds.
int readLength(ScriptManager& engine, std::string_view key) {
  return std::max(readSavedCount(engine, key, UNIT_IDS), 0);
}

// The options lie above the filters: one bit for `Removals`, one for `HeldCargo`, and one for unit 2^24 - 1, which
// fills the unit's part as "any unit" would. A filter saved before one of them reads as the option's default.
constexpr double packedFilters = 8 * 16 * 4096 * idSpan;
constexpr int lastIdOption = 4;

double packFilter(UnitFilter filter, Removals removals, HeldCargo cargo) {
  const double player = number(filter.player) + 1;
  const double kind = number(filter.templateId) + 1;
  const bool lastId = number(filter.id) == UNIT_IDS - 1;
  const double unit = lastId ? 0 : number(filter.id) + 1;
  const double options = (lastId ? lastIdOption : 0) + (cargo == HeldCargo::countedWithHolder ? 2 : 0) +
                         (removals == Removals::heard ? 1 : 0);
  return (((options * 16 + player) * 4096 + kind) * idSpan) + unit;
}

UnitFilter unpackFilter(double packed, Removals& removals, HeldCargo& cargo) {
  auto whole = static_cast<std::uint64_t>(packed);
  auto unit = static_cast<int>(whole % UNIT_IDS);
  whole /= UNIT_IDS;
  const auto kind = static_cast<int>(whole % 4096);
  whole /= 4096;
  const auto player = static_cast<int>(whole % 16);
  const std::uint64_t options = whole / 16;
  removals = options % 2 == 1 ? Removals::heard : Removals::ignored;
  cargo = options / 2 % 2 == 1 ? HeldCargo::countedWithHolder : HeldCargo::heard;
  if (options & lastIdOption) unit = UNIT_IDS;
  return {PlayerId{player - 1}, TemplateId{kind - 1}, UnitId{unit - 1}};
}

bool passes(int filter, int value) { return filter == -1 || filter == value; }

}  // namespace

std::vector<UnitId> OldHolderIds::read() const {
  const int length = readLength(engine, formatText("%s_length", {name.text()}));
  std::vector<UnitId> holders;
  for (int position = 1; position <= length; ++position) {
    const std::optional<UnitId> holder = readUnitId(engine, name.key(position));
    if (!holder) break;
    holders.push_back(*holder);
  }
  return holders;
}

bool isBunkerOrNest(TemplateId kind) {
  return kind == Units::BUNKER || kind == Units::US_MG_NEST || kind == Units::JP_MG_NEST ||
         kind == Units::TUT_US_MG_NEST;
}

LossWatch::LossWatch(StagedScript& script) : ScriptPart{script}, staged{script.stagedEngine()} {
  staged.observe(*this);
  for (const std::string_view key : {begunKey, registrationsKey, crewsKey, madeBunkersKey, removalsKey}) {
    script.declareName(NameKind::savedKey, key);
  }
  for (const std::string_view list : {registrationList, crewList, madeBunkerList, removalList}) {
    script.declareName(NameKind::savedList, list);
  }
}

void LossWatch::addOnUnitLostTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name, Removals removals,
                                     HeldCargo cargo) {
  load();
  begin();
  registrations.push_back({.callbackHash = hashOf(callback.name()),
                           .nameHash = hashOf(name.orElse(callback.name())),
                           .filter = unit,
                           .removals = removals,
                           .cargo = cargo,
                           .callback = script.findCallback(callback.name()),
                           .serial = nextSerial++});
  storeRegistrations(registrations.size() - 1);
}

void LossWatch::addOnUnitGoneTrigger(UnitFilter unit, CallbackFor<Unit> callback, TriggerName name) {
  engine.addOnUnitDestroyedTrigger(unit, callback, name);
  addOnUnitLostTrigger(unit, callback, name);
}

void LossWatch::add(std::span<const LossTrigger> table) {
  for (const LossTrigger& row : table) {
    addOnUnitLostTrigger(row.unit, row.callback, row.name, row.removals, row.cargo);
  }
}

bool LossWatch::countWithHolder(Unit unit) {
  if (unit.getHealth() > 0) return false;
  Heard& loss = heardOf(unit.getId());
  if (loss.withoutTheMap || loss.byTheGame) return false;
  loss.byTheMap = true;
  return true;
}

void LossWatch::keepCargoOf(std::span<const LossTrigger> table) {
  load();
  std::optional<std::size_t> changed;
  for (std::size_t index = 0; index < registrations.size(); ++index) {
    Registration& registration = registrations[index];
    if (registration.cargo == HeldCargo::countedWithHolder) continue;
    const auto made = std::ranges::find_if(table, [&](const LossTrigger& row) {
      return row.cargo == HeldCargo::countedWithHolder && hashOf(row.callback.name()) == registration.callbackHash &&
             hashOf(row.name.orElse(row.callback.name())) == registration.nameHash &&
             packFilter(row.unit, row.removals, row.cargo) ==
                 packFilter(registration.filter, registration.removals, HeldCargo::countedWithHolder);
    });
    if (made == table.end()) continue;
    registration.cargo = HeldCargo::countedWithHolder;
    if (!changed) changed = index;
  }
  if (changed) storeRegistrations(*changed);
}

bool LossWatch::absentFromSave() {
  load();
  return !begun;
}

void LossWatch::followCrewOf(UnitId holder) {
  load();
  begin();
  if (engine.readUnit(holder).health <= 0) return;
  for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
    const UnitId crew = engine.readCargo(holder, slot);
    if (crew != NO_UNIT) follow(holder, crew);
  }
}

void LossWatch::heardBeforeItsRegistrations(Unit unit) {
  if (unit.getHealth() > 0) return;
  bool asked = !removed.empty();
  for (const UnitId cargo : goingWith(unit.getId(), Followed::yes)) {
    if (Unit{engine, cargo}.getHealth() > 0) continue;
    forget(cargo);
    removed.push_back({cargo, Way::died});
    if (!asked) engine.runForPlayer(PlayerId{engine.getCurrentTurn() % 2}, lossWatchRemoved);
    asked = true;
  }
}

std::vector<UnitId> LossWatch::aboard(UnitId holder) {
  std::vector<UnitId> units;
  for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
    const UnitId cargo = engine.readCargo(holder, slot);
    if (cargo != NO_UNIT) units.push_back(cargo);
  }
  return units;
}

std::vector<UnitId> LossWatch::followedIn(UnitId holder) {
  load();
  std::vector<UnitId> units;
  for (const Crew& crew : crews) {
    if (crew.holder == holder) units.push_back(crew.unit);
  }
  return units;
}

// ---- What the watch hears

void LossWatch::lossWatchBoardedBody(Transported boarding) {
  load();
  // A nest that a unit built is heard of first as it is manned: a spawn may man it too from now on.
  if (isBunkerOrNest(boarding.holder.getTemplateId())) knowBunker(boarding.holder.getId());
  follow(boarding.holder.getId(), boarding.unit.getId());
}

void LossWatch::lossWatchUnloadedBody(Transported unloading) {
  load();
  forget(unloading.unit.getId());
}

Task LossWatch::lossWatchClearedBody(BunkerCleared clearing) {
  load();
  std::vector<Loss> losses;
  for (const UnitId unit : followedIn(clearing.bunker.getId())) {
    if (Unit{engine, unit}.getHealth() > 0) continue;  // still stands: the game spared it
    forget(unit);
    losses.push_back({unit, Way::died});
  }
  co_await deliver(std::move(losses));
}

Task LossWatch::lossWatchDestroyedBody(Unit unit) {
  load();
  forget(unit.getId());
  forgetBunker(unit.getId());
  std::vector<Loss> losses;
  for (const UnitId cargo : goingWith(unit.getId(), Followed::yes)) {
    forget(cargo);  // one that stands was aboard no more, as after a scripted move (rule 12)
    if (Unit{engine, cargo}.getHealth() > 0) continue;
    losses.push_back({cargo, Way::died});
  }
  co_await deliver(std::move(losses));
}

void LossWatch::lossWatchResumedBody() { load(); }

Task LossWatch::lossWatchRemovedBody() {
  load();
  std::vector<Loss> losses = std::move(removed);
  removed.clear();
  if (std::exchange(keepsRemovals, false)) {
    engine.storeValue(removalsKey, 0);
    engine.storeValue(begunKey, 1);
  }
  co_await deliver(std::move(losses));
}

// These hear of every map's commands: they read nothing from the saved game themselves. A watch in use has
// read it by now, in a resumed game at its resume trigger.

void LossWatch::spawned(Unit unit) {
  if (begun && isBunkerOrNest(unit.getTemplateId())) knowBunker(unit.getId());
}

void LossWatch::knowBunker(UnitId bunker) {
  if (number(bunker) < PLACED_UNIT_IDS) {
    // A resumed game reads it again with the placed ones.
    if (placedBunkers && std::ranges::find(*placedBunkers, bunker) == placedBunkers->end()) {
      placedBunkers->push_back(bunker);
    }
    return;
  }
  if (std::ranges::find(madeBunkers, bunker) != madeBunkers.end()) return;
  madeBunkers.push_back(bunker);
  const int count = static_cast<int>(madeBunkers.size());
  engine.storeValue(madeBunkerKey(count), number(bunker));
  engine.storeValue(madeBunkersKey, count);
}

void LossWatch::forgetBunker(UnitId bunker) {
  const auto found = std::ranges::find(madeBunkers, bunker);
  if (found == madeBunkers.end()) return;
  const auto changed = static_cast<std::size_t>(found - madeBunkers.begin());
  madeBunkers.erase(found);
  const int count = static_cast<int>(madeBunkers.size());
  for (std::size_t index = changed; index < madeBunkers.size(); ++index) {
    engine.storeValue(madeBunkerKey(static_cast<int>(index) + 1), number(madeBunkers[index]));
  }
  engine.deleteValue(madeBunkerKey(count + 1));
  engine.storeValue(madeBunkersKey, count);
}

void LossWatch::spawnedAt(Tile tile) {
  if (!begun) return;
  // A spawn on a bunker or nest of its side may go in; a transporter's cargo is read when it dies.
  for (const UnitId id : mannableIds()) {
    const UnitState holder = engine.readUnit(id);
    if (holder.tile != tile || holder.health <= 0 || !isBunkerOrNest(holder.templateId)) continue;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const UnitId crew = engine.readCargo(id, slot);
      if (crew != NO_UNIT && !std::ranges::any_of(crews, [&](const Crew& each) { return each.unit == crew; })) {
        follow(id, crew);
      }
    }
  }
}

std::vector<UnitId> LossWatch::mannableIds() {
  if (!placedBunkers) {
    placedBunkers.emplace();
    for (int id = 0; id < PLACED_UNIT_IDS; ++id) {
      if (isBunkerOrNest(engine.readUnit(UnitId{id}).templateId)) placedBunkers->push_back(UnitId{id});
    }
  }
  std::vector<UnitId> ids = *placedBunkers;
  ids.insert(ids.end(), madeBunkers.begin(), madeBunkers.end());
  return ids;
}

void LossWatch::removing(UnitId unit) {
  if (!begun) return;
  if (isAboard(unit)) return;  // the game removes no cargo by itself: it stays aboard, and is still followed
  forget(unit);
  forgetBunker(unit);
  const bool heard = std::ranges::any_of(
      registrations, [](const Registration& registration) { return registration.removals == Removals::heard; });
  bool asked = !removed.empty();
  // What goes with it is what it carries now: a unit that a scripted move took out raises no unloading.
  for (const UnitId cargo : goingWith(unit, Followed::no)) {
    forget(cargo);
    if (!heard) continue;
    removed.push_back({cargo, Way::removed});
    if (!asked) ask(lossWatchRemoved);
    asked = true;
  }
  storeRemovals();
}

void LossWatch::ask(PlainCallback callback) {
  const int turn = engine.getCurrentTurn();
  if (endingTurn != turn) {
    engine.runForPlayer(PlayerId{turn % 2}, callback);
    return;
  }
  // The running turn ends once its callbacks are done: the request is for the next.
  engine.runForPlayer(PlayerId{(turn + 1) % 2}, callback);
  keepsRemovals = true;
}

void LossWatch::storeRemovals() {
  if (!keepsRemovals) return;
  int index = 0;
  for (const Loss& loss : removed) {
    engine.storeValue(removalKey(++index), number(loss.unit) * 2 + (loss.way == Way::removed ? 1 : 0));
  }
  engine.storeValue(removalsKey, index);
  engine.storeValue(begunKey, withRemovals);
}

void LossWatch::turnEndAsked() {
  if (begun) endingTurn = engine.getCurrentTurn();
}

bool LossWatch::admits(const Event& event) {
  if (const Unit* unit = std::get_if<Unit>(&event); unit && unit->getHealth() <= 0) {
    // A unit-destroyed, which every registration of the event asks about in turn.
    Heard& loss = heardOf(unit->getId());
    if (loss.byTheWatch || loss.byTheMap) return false;
    loss.byTheGame = true;
    return true;
  }
  // Any other event but the attack's own comes after them. A request or a timed call, which may start between them
  // as what they asked for (rule 5), has no event, and is not asked about.
  if (!std::holds_alternative<BunkerCleared>(event) && !std::holds_alternative<SquadId>(event)) heard.clear();
  return true;
}

LossWatch::Heard& LossWatch::heardOf(UnitId unit) {
  const auto found = std::ranges::find(heard, unit, &Heard::unit);
  if (found != heard.end()) return *found;
  return heard.emplace_back(Heard{.unit = unit});
}

void LossWatch::triggersRemoved(std::string_view triggerName) {
  if (!begun) return;
  const std::uint64_t hash = hashOf(triggerName);
  const auto named = [&](const Registration& each) { return each.nameHash == hash; };
  const auto first = std::ranges::find_if(registrations, named);
  if (first == registrations.end()) return;
  const auto changed = static_cast<std::size_t>(first - registrations.begin());
  std::erase_if(registrations, named);
  storeRegistrations(changed);
}

// ---- Bookkeeping

void LossWatch::begin() {
  if (begun) return;
  begun = true;
  engine.storeValue(begunKey, 1);
  engine.addOnUnitOccupiedTrigger({}, lossWatchBoarded);
  engine.addOnUnitUnloadedTrigger({}, lossWatchUnloaded);
  engine.addOnBunkerClearedTrigger({}, lossWatchCleared);
  engine.addOnUnitDestroyedTrigger({}, lossWatchDestroyed);
  // A resumed game reads the watch back at once: a map may remove a registration before any loss comes.
  engine.addOnGameResumeTrigger(lossWatchResumed);
  // A unit that the map places inside a holder raises no boarding. In a game saved before the watch began, these
  // are also the holders manned then, those made during the game included when their ids lie as low.
  for (int id = 0; id < PLACED_UNIT_IDS; ++id) {
    if (engine.readUnit(UnitId{id}).health <= 0) continue;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const UnitId crew = engine.readCargo(UnitId{id}, slot);
      if (crew != NO_UNIT) follow(UnitId{id}, crew);
    }
  }
}

void LossWatch::load() {
  if (loaded) return;
  loaded = true;
  // Outside every run of a game that was not resumed, the game has just started, with nothing saved.
  if (staged.stage.startingNewGame()) return;
  const double begunAs = engine.getValue(begunKey);
  begun = begunAs == 1 || begunAs == withRemovals;
  if (!begun) return;
  const auto names = script.allCallbacks();
  const int count = readLength(engine, registrationsKey);
  for (int index = 1; index <= count; ++index) {
    const double callback = readSavedNumber(engine, registrationKey(index, "callback"), {0, hashSpan - 1});
    const double name = readSavedNumber(engine, registrationKey(index, "name"), {0, hashSpan - 1});
    const double filter = readSavedNumber(engine, registrationKey(index, "filter"), {0, packedFilters - 1});
    if (callback == -1 || name == -1 || filter == -1) break;
    Registration registration{};
    registration.callbackHash = static_cast<std::uint64_t>(callback);
    registration.nameHash = static_cast<std::uint64_t>(name);
    registration.filter = unpackFilter(filter, registration.removals, registration.cargo);
    const auto found = std::ranges::find_if(
        names, [&](const NamedCallback* each) { return hashOf(each->name()) == registration.callbackHash; });
    registration.callback = found == names.end() ? nullptr : *found;
    registration.serial = nextSerial++;
    registrations.push_back(registration);
  }
  const int madeCount = readLength(engine, madeBunkersKey);
  for (int index = 1; index <= madeCount; ++index) {
    const std::optional<UnitId> bunker = readUnitId(engine, madeBunkerKey(index));
    if (!bunker) break;
    madeBunkers.push_back(*bunker);
  }
  const int crewCount = readLength(engine, crewsKey);
  for (int index = 1; index <= crewCount; ++index) {
    const double packed = readSavedNumber(engine, crewKey(index), {0, idSpan * idSpan - 1});
    if (packed == -1) break;
    const auto whole = static_cast<std::uint64_t>(packed);
    crews.push_back({UnitId{static_cast<int>(whole / UNIT_IDS)}, UnitId{static_cast<int>(whole % UNIT_IDS)}});
  }
  // Cargo taken off with its holder after the end of the turn was asked, still to be heard in the next turn.
  const int removals = begunAs == withRemovals ? readLength(engine, removalsKey) : 0;
  for (int index = 1; index <= removals; ++index) {
    const double packed = readSavedNumber(engine, removalKey(index), {0, 2 * idSpan - 1});
    if (packed == -1) break;
    const auto whole = static_cast<std::uint64_t>(packed);
    removed.push_back({UnitId{static_cast<int>(whole / 2)}, whole % 2 == 1 ? Way::removed : Way::died});
    keepsRemovals = true;
  }
  findCrewsAgain();
}

// A holder that dies keeps its cargo in its slots, but a bunker or nest that is cleared is empty by then (rule 8): only
// those need their crews followed. In a game saved by this build every one is followed already.
void LossWatch::findCrewsAgain() {
  std::vector<UnitId> holders = mannableIds();
  for (const Crew& crew : crews) {
    if (std::ranges::find(holders, crew.holder) == holders.end()) holders.push_back(crew.holder);
  }
  for (const UnitId holder : holders) {
    const UnitState state = engine.readUnit(holder);
    if (state.health <= 0 || !isBunkerOrNest(state.templateId)) continue;
    for (const UnitId unit : aboard(holder)) {
      if (std::ranges::find(crews, unit, &Crew::unit) != crews.end()) continue;
      // A nest that the script took off keeps its last state and cargo, and only the lookups tell it is gone.
      if (!engine.getUnitById(holder)) break;
      follow(holder, unit);
    }
  }
}

void LossWatch::storeRegistrations(std::size_t first) {
  int index = static_cast<int>(first);
  for (const Registration& registration : std::span{registrations}.subspan(first)) {
    ++index;
    engine.storeValue(registrationKey(index, "callback"), static_cast<double>(registration.callbackHash));
    engine.storeValue(registrationKey(index, "name"), static_cast<double>(registration.nameHash));
    engine.storeValue(registrationKey(index, "filter"),
                      packFilter(registration.filter, registration.removals, registration.cargo));
  }
  engine.storeValue(registrationsKey, index);
}

void LossWatch::storeCrews(std::size_t first) {
  int index = static_cast<int>(first);
  for (const Crew& crew : std::span{crews}.subspan(first)) {
    engine.storeValue(crewKey(++index), number(crew.holder) * idSpan + number(crew.unit));
  }
  engine.storeValue(crewsKey, index);
}

void LossWatch::follow(UnitId holder, UnitId unit) {
  const std::size_t changed = drop(unit).value_or(crews.size());
  crews.push_back({holder, unit});
  storeCrews(changed);
}

bool LossWatch::forget(UnitId unit) {
  const auto changed = drop(unit);
  if (changed) storeCrews(*changed);
  return changed.has_value();
}

bool LossWatch::isAboard(UnitId unit) {
  const auto followed = std::ranges::find(crews, unit, &Crew::unit);
  if (followed == crews.end()) return false;
  const std::vector<UnitId> cargo = aboard(followed->holder);
  return std::ranges::find(cargo, unit) != cargo.end();
}

std::optional<std::size_t> LossWatch::drop(UnitId unit) {
  const auto aboard = [&](const Crew& crew) { return crew.unit == unit; };
  const auto first = std::ranges::find_if(crews, aboard);
  if (first == crews.end()) return std::nullopt;
  const auto changed = static_cast<std::size_t>(first - crews.begin());
  std::erase_if(crews, aboard);
  return changed;
}

std::vector<UnitId> LossWatch::goingWith(UnitId holder, Followed followed) {
  std::vector<UnitId> units;
  const auto take = [&](const std::vector<UnitId>& more) {
    for (const UnitId unit : more) {
      if (std::ranges::find(units, unit) == units.end()) units.push_back(unit);
    }
  };
  if (followed == Followed::yes) take(followedIn(holder));
  take(aboard(holder));
  // A truck in a landing craft takes its own cargo along.
  for (std::size_t next = 0; next < units.size(); ++next) {
    if (followed == Followed::yes) take(followedIn(units[next]));
    take(aboard(units[next]));
  }
  return units;
}

bool LossWatch::matches(const Registration& registration, UnitId unit, Way way) {
  if (way == Way::removed && registration.removals == Removals::ignored) return false;
  const Unit lost{engine, unit};
  return passes(number(registration.filter.player), number(lost.getPlayerId())) &&
         passes(number(registration.filter.templateId), number(lost.getTemplateId())) &&
         passes(number(registration.filter.id), number(unit));
}

Task LossWatch::deliver(std::vector<Loss> losses) {
  // Like an event: it goes to the registrations that match when it is heard, each skipped if removed by its turn.
  struct Due {
    int serial;
    UnitId unit;
  };
  std::vector<Due> due;
  for (const Loss& loss : losses) {
    for (const Registration& registration : registrations) {
      if (matches(registration, loss.unit, loss.way)) due.push_back({registration.serial, loss.unit});
    }
  }
  for (const Due& each : due) {
    const auto registration = std::ranges::find(registrations, each.serial, &Registration::serial);
    if (registration == registrations.end()) continue;
    Heard& loss = heardOf(each.unit);
    if (loss.byTheGame) continue;  // its own unit-destroyed has come: the map has it from there
    if (registration->cargo == HeldCargo::countedWithHolder) {
      if (loss.byTheMap) continue;
      loss.withoutTheMap = true;
    }
    loss.byTheWatch = true;
    if (!registration->callback) {
      // As the game reports a callback that a save names and the script lacks (rule B), and goes on. The save keeps
      // the name as a number only.
      const std::string saved = std::to_string(registration->callbackHash);
      const std::string line =
          formatText("no callback for lost unit %i: saved as %s", {number(each.unit), std::string_view{saved}});
      engine.print(line);
      continue;
    }
    Event event{Unit{engine, each.unit}};
    Task steps = registration->callback->run(std::move(event));
    try {
      co_await steps;
    } catch (const RunStopped&) {
      // The story is over for this run; what the rest may still mark, such as a count, it marks.
    }
  }
}

}  // namespace campaign
