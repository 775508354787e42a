/*
 * Drives a sea evacuation whose goals overlap rather than follow one another. Capturing the harbor
 * launches the first LCT and brings in the player's fleet with its carrier; the first successful
 * evacuation makes the enemy fleet due. Loads that reach the carrier and land units that die both
 * lower remainingLandUnits. checkForEnd acts when that count runs out, and checkForVictory is
 * asked there and when the enemy carrier sinks. Destruction callbacks and `losses` divide the
 * counting of cargo between them, so that a unit is struck off once. Sightings and attacks store
 * tiles in saved keys, which the scenes read when their turn comes.
 */
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "library/text/US4.h"
#include "maps/us/US4Map.h"

namespace campaign {
namespace {

constexpr struct {
  MissionId captureHarbor{1}, evacuateSurviviors{2}, destroyAC{3}, captureDestroyAirfield{4}, destroyArtillery{5};
  MissionId destroyBlockade{6}, protectAC{7};
} missionIds;

// The rows are not in the order of the ids: protectAC has id 7 and stands third. Look goals up by
// id, not by position.
constexpr MissionRow missions[]{
    {missionIds.captureHarbor, Rank::primary, Text::T_MISSION_CAP_HARBOR, 50},
    {missionIds.evacuateSurviviors, Rank::primary, Text::T_CAMP_US4_5_PRIMARY2, 200},
    {missionIds.protectAC, Rank::primary, Text::T_CAMP_US4_5_PRIMARY3, 50},
    {missionIds.destroyAC, Rank::primary, Text::T_CAMP_US4_5_PRIMARY4, 100},
    {missionIds.captureDestroyAirfield, Rank::secondary, Text::T_MISSION_CAP_DESTROY_AIRFIELD, 50},
    {missionIds.destroyArtillery, Rank::secondary, Text::T_CAMP_US4_5_SECONDARY2, 150},
    {missionIds.destroyBlockade, Rank::secondary, Text::T_CAMP_US4_5_SECONDARY3, 50},
};

constexpr struct {
  SquadId bayBlockade{1}, northernArtillery{2}, southeastArtillery{3}, southwestArtillery{4}, MGNest{5}, warplanes{6};
  SquadId northernVillageDefenders{7}, southernVillageDefenders{8}, reinforcementsFleet{9}, airfieldDefender{10};
} enemySquadIds;

constexpr UnitId harborId{1};
constexpr auto camoflagedUnits = unitIds(14, 15, 17, 18, 20, 21);
// Unit 18 is in both lists: it is fortified in onGameStart and camouflaged along with the AI
// orders.
constexpr auto fortifiedUnits = unitIds(18, 6, 12);

constexpr Tile arrival{1, 6};
constexpr Tile harbor{6, 10};
constexpr Tile airfield{6, 19};
constexpr Tile carrierAnchorage{27, 3};
constexpr Tile enemyFleetView{18, 23};
constexpr Tile enemyCarrierAnchorage{17, 26};

// Each LCT is launched here. The tiles below border it, so an LCT entering one of them has just
// left the berth, which is the moment to ask for the next.
constexpr Tile berth{7, 12};
constexpr Tile berthExits[]{{6, 12}, {6, 13}, {7, 13}, {8, 12}, {7, 11}};  // not the sixth neighbour, (6, 11)
// The limit is enforced in spawnNewLCT, right before a launch. spawnLCT tests more loosely.
constexpr int maxLCTs = 3;
/// From the carrier's middle to one of its ends, by facing. Opposite facings share a row.
constexpr Tile carrierEndOffsets[]{{-1, 2}, {-2, 0}, {1, 2}};

// The reinforcements fleet has no row. Its ships are spawned in a later scene, which gives the
// order at its end.
constexpr OrderRow startOrders[]{
    {enemySquadIds.bayBlockade, Tile{18, 16}, 3, AiOrder::DEFEND},
    {enemySquadIds.northernArtillery, Tile{12, 17}, 1, AiOrder::DEFEND},
    {enemySquadIds.southeastArtillery, Tile{17, 10}, 1, AiOrder::DEFEND},
    {enemySquadIds.southwestArtillery, Tile{9, 5}, 1, AiOrder::DEFEND},
    {enemySquadIds.MGNest, Tile{5, 18}, 3, AiOrder::DEFEND},
    {enemySquadIds.warplanes, Tile{13, 13}, 6, AiOrder::DEFEND},
    {enemySquadIds.northernVillageDefenders, Tile{5, 9}, 1, AiOrder::DEFEND},
    {enemySquadIds.southernVillageDefenders, Tile{13, 3}, 1, AiOrder::DEFEND},
    {enemySquadIds.airfieldDefender, airfield, 2, AiOrder::DEFEND},
};

// This must match what bringInTheLandUnits spawns: one tank, two transporters, three infantry,
// three survivors and one supply truck make ten. With a higher number here the count could not run
// out by evacuation and loss of those units alone.
constexpr int landUnits = 10;
/// Transporters are counted apart, with their passengers. Mortars count when evacuated, not when lost.
constexpr TemplateId countedWhenLost[]{Units::US_TANK_MEDIUM,    Units::US_INFANTRY_MG, Units::US_INFANTRY_AT,
                                       Units::US_INFANTRY_FLAME, Units::US_SUPPLYTRUCK, Units::US_SURVIVORS,
                                       Units::US_MOBILE_AA};
constexpr TemplateId countedWhenEvacuated[]{Units::US_INFANTRY_AT,     Units::US_INFANTRY_FLAME, Units::US_INFANTRY_MG,
                                            Units::US_INFANTRY_MORTAR, Units::US_SURVIVORS,      Units::US_TANK_MEDIUM,
                                            Units::US_TRANSPORTER,     Units::US_MOBILE_AA,      Units::US_SUPPLYTRUCK};

// The sighting, attack and destruction triggers are registered for both templates with the same
// callbacks, so the two kinds of ship count alike.
constexpr TemplateId blockadeTemplates[]{Units::JP_SHIP_BS, Units::JP_SHIP_DESTROYER};
// These two popups show what is left, not the count.
constexpr Counter artilleryCounter{missionIds.destroyArtillery, 3, Text::T_CAMP_US4_5_SECONDARY2_COUNTER};
// The goal, the number of kills it takes, and the popup text. The popup shows the target less the
// progress: 2 after the first kill, 1 after the second.
constexpr Counter blockadeCounter{missionIds.destroyBlockade, 3, Text::T_CAMP_US4_5_SECONDARY3_COUNTER};

/// Capture the harbor, ferry ten land units out to the carrier, and sink the enemy carrier that comes to stop it.
class Map_US4_5 final : public US4Map {
  using US4Map::US4Map;

  // After the start this changes only through countLCTs: up by one at a launch, down by one when
  // an LCT is destroyed or has delivered its load.
  SavedKey<int> LCTsAfloat{*this, "LCT"};
  // NO_UNIT until the carrier has been spawned. Code that may run earlier has to allow for that,
  // as loadValues does.
  SavedKey<UnitId> ACId{*this, "ACId"};
  // Land units neither evacuated nor lost. Both fates lower it, so on its own it does not tell a
  // success from a disaster; anyEvacuated does that.
  SavedKey<int> remainingLandUnits{*this, "remainingLandUnits"};
  SavedKey<UnitId> transporterId{*this, "transporterId"};

  SavedTile airfieldSeeingUnit{*this, "airfieldSeeingUnitX", "airfieldSeeingUnitY"};
  SavedTile artillerySeeingUnit{*this, "artillerySeeingUnitX", "artillerySeeingUnitY"};
  // Where the discovery scene points the camera: the tile of the piece that was seen, or that of
  // the attacker if an attack came first.
  SavedTile artilleryTile{*this, "artilleryX", "artilleryY"};
  SavedTile blockadeSeeingUnit{*this, "blockadeSeeingUnitX", "blockadeSeeingUnitY"};
  SavedTile shipTile{*this, "shipX", "shipY"};
  SavedTile byShipAttackedUnit{*this, "byShipAttackedUnitX", "byShipAttackedUnitY"};
  /// The artillery pieces that the player has captured.
  SavedUnitMarks capturedArtillery{*this, "capturedArtillery"};
  // A game saved before `losses` followed the crews of nests kept each nest here once for each land unit in it.
  OldHolderIds oldCrewedNests{*this, "crewedNestIds"};

  // ---- Start

  void onGameStart() override {
    utils.createMissions(missions);
    setTriggers();
    const std::vector<LossTrigger> lost = lossTriggers();
    losses.add(lost);
    addAiOrders();
    engine.gainGold(PLAYER_ID, 800);
    LCTsAfloat.store(0);
    // Stored so that a game resumed before the fleet arrives is seen to have no carrier yet.
    ACId.store(NO_UNIT);
    remainingLandUnits.store(landUnits);
    engine.setReinforcementPoints(harborId, {28, 0}, {26, 3});
    for (const UnitId unit : fortifiedUnits) engine.fortifyUnit(unit);
    scheduleIntro();
  }

  void setTriggers() override {
    engine.addOnGameResumeTrigger(loadValues);
    engine.addOnUnitHasAttackedTrigger({AI_ID, Units::US_SHIP_AC}, showAttackedWarning);
    engine.addOnUnitHasAttackedTrigger({PLAYER_ID, Units::JP_HARBOR}, stopAttackingHint);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_AC}, transitionToFail);
    engine.addOnUnitCapturedTrigger({ANY, Units::JP_HARBOR}, harborCaptured);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_HARBOR}, harborDestroyed);
    setSecondaryGoalTriggers();
    setEvacuationTriggers();
  }

  void setSecondaryGoalTriggers() {
    engine.addOnUnitSightedTrigger({ANY, Units::JP_AIRFIELD}, Announce::yes, airfieldSighted);
    engine.addOnUnitCapturedTrigger({ANY, Units::JP_AIRFIELD}, airfieldCapturedDestroyed);
    engine.addOnUnitDestroyedTrigger({AI_ID, Units::JP_AIRFIELD}, airfieldCapturedDestroyed);
    engine.addOnUnitSightedTrigger({ANY, Units::JP_ARTILLERY}, Announce::yes, artillerySighted);
    engine.addOnUnitHasAttackedTrigger({ANY, Units::JP_ARTILLERY}, artilleryAttacked);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_ARTILLERY}, artilleryDestroyed);
    engine.addOnUnitCapturedTrigger({PLAYER_ID, Units::JP_ARTILLERY}, artilleryCaptured);
    for (const TemplateId ship : blockadeTemplates) {
      engine.addOnUnitSightedTrigger({ANY, ship}, Announce::yes, blockadeSighted);
    }
    for (const TemplateId ship : blockadeTemplates) engine.addOnUnitHasAttackedTrigger({ANY, ship}, blockadeAttacked);
    for (const TemplateId ship : blockadeTemplates) engine.addOnUnitDestroyedTrigger({ANY, ship}, shipDestroyed);
  }

  void setEvacuationTriggers() {
    // Stop::no lets the LCT sail on over the exit tiles. At the carrier the areas use Stop::yes
    // instead, since the trip ends there.
    addTileLine(berthExits, {PLAYER_ID, Units::US_SHIP_LCT}, Stop::no, spawnLCT);
    engine.addOnUnitDestroyedTrigger({PLAYER_ID, Units::US_SHIP_LCT}, LCTDestroyed);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_TRANSPORTER}, transporterDestroyed);
    for (const TemplateId unit : countedWhenLost) engine.addOnUnitDestroyedTrigger({ANY, unit}, landUnitDestroyed);
    engine.addOnUnitMovedTrigger({ANY, Units::US_SHIP_AC}, ACMoved);
    engine.addOnUnitDestroyedTrigger({ANY, Units::US_SHIP_AC}, ACDestroyed);
    // Asked at the start of every player turn until one unit has been evacuated; then the callback
    // removes itself and queues the enemy fleet.
    engine.addOnTurnStartTrigger({PLAYER_ID}, enemyReinforcements);
    engine.addOnUnitDestroyedTrigger({ANY, Units::JP_SHIP_AC}, enemyACDestroyed);
  }

  /// A saved game forgets the button, and a land unit bought now would count among the ten.
  OVERRIDE_CALLBACK(void, loadValues) {
    if (const UnitId carrier = ACId.read(); carrier != NO_UNIT) utils.removeLandUnitsFromBase(carrier);
    // The defeat waits in the saved game, and an enemy carrier sunk before it must not win the map.
    if (hasFailed(missionIds.protectAC)) ending.decide(Ending::defeat);
  }

  /// A land unit that dies in a cleared nest, or aboard a holder that the map does not count itself, is lost too.
  std::vector<LossTrigger> lossTriggers() override {
    // The same rule for all rows: cargo whose holder does its own counting is left to that
    // holder's callback. Otherwise a passenger would be struck off once with the holder and once
    // more by itself.
    constexpr auto leftToHolder = HeldCargo::countedWithHolder;
    std::vector<LossTrigger> lost{{{ANY, Units::US_TRANSPORTER}, landUnitLost, {}, Removals::ignored, leftToHolder}};
    // The transporter has its row above because countedWhenLost leaves it out.
    for (const TemplateId unit : countedWhenLost) {
      lost.push_back({{ANY, unit}, landUnitLost, {}, Removals::ignored, leftToHolder});
    }
    return lost;
  }
  std::vector<UnitId> oldCrewHolders() override { return oldCrewedNests.read(); }

  void addAiOrders() override {
    orders.giveAll(startOrders);
    camoflageUnits();
  }

  void camoflageUnits() { utils.camouflageSquad(camoflagedUnits); }

  UnitId spawnForPlayer(TemplateId templateId, Tile tile) {
    return engine.spawnUnit(PLAYER_ID, templateId, tile, NO_SQUAD).getId();
  }

  Task bringIn(TemplateId templateId, Tile from, Tile to) {
    return spawnAndWalk({PLAYER_ID, templateId, from, NO_SQUAD}, to, Block::yes);
  }

  // ---- Intro

  OVERRIDE_CALLBACK(Task, startIntroCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US4_5_INTRO_FLAVOR0);
    co_await bringInTheLandUnits();
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_5_INTRO_FLAVOR1, 3s);

    co_await engine.moveCameraEx(harbor, 1, 1s, Block::yes);
    // The fog is lifted and the marker shown for as long as the 5s subtitle runs. unmarkInFog
    // below takes both back.
    markInFog(harbor);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_5_INTRO_FLAVOR2, 5s);
    engine.displaySubtitle(Text::T_CAMP_US4_5_INTRO_FLAVOR3);
    unmarkInFog(harbor);
    co_await engine.moveCameraEx({3, 7}, 0.7, 1s, Block::yes);
    co_await engine.wait(1s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();
    startTheMission();
  }

  /// A unit that rides in, and the tile where it gets off.
  struct Passenger {
    TemplateId templateId;
    Tile tile;
  };
  using Passengers = std::array<Passenger, TRANSPORTER_SLOTS>;

  Task bringInTheLandUnits() {
    // Static, so the tables outlive the suspensions of this coroutine and are not rebuilt in its
    // frame.
    static constexpr Passengers infantry{
        {{Units::US_INFANTRY_MG, {4, 6}}, {Units::US_INFANTRY_AT, {3, 6}}, {Units::US_INFANTRY_FLAME, {2, 7}}}};
    static constexpr Passengers survivors{
        {{Units::US_SURVIVORS, {1, 8}}, {Units::US_SURVIVORS, {2, 8}}, {Units::US_SURVIVORS, {2, 6}}}};

    // All units enter over the arrival tile, one after the other. The tank has to be gone before
    // the first transporter is put there.
    co_await bringIn(Units::US_TANK_MEDIUM, arrival, {3, 8});

    const UnitId first = spawnForPlayer(Units::US_TRANSPORTER, arrival);
    co_await deliver(first, infantry, {3, 7});
    co_await engine.wait(1s);
    co_await engine.transformUnit(first, {3, 7}, 0, Block::yes);

    const UnitId second = spawnForPlayer(Units::US_TRANSPORTER, arrival);
    co_await deliver(second, survivors, {1, 7});
    co_await engine.transformUnit(second, {1, 7}, 0, Block::yes);
    co_await engine.wait(1s);

    // Comes last because it stays on the arrival tile and would block whatever was to enter after
    // it.
    spawnForPlayer(Units::US_SUPPLYTRUCK, arrival);
  }

  /// Fills the transporter on the arrival tile, drives it to the stop and unloads it there.
  Task deliver(UnitId transporter, Passengers passengers, Tile stop) {
    // The passengers arrive by value, so the coroutine keeps its own copy across the waits.
    // aboard[i] holds the id of the unit made from passengers[i], which is how each one finds its
    // own tile when it gets off.
    std::array<UnitId, TRANSPORTER_SLOTS> aboard{};
    // They are spawned while the transporter still stands on the arrival tile, so this loop has to
    // run before the move.
    for (std::size_t i = 0; i < aboard.size(); ++i) aboard[i] = spawnForPlayer(passengers[i].templateId, arrival);
    co_await engine.moveUnitEx(transporter, stop, Block::yes);
    for (std::size_t i = 0; i < aboard.size(); ++i) {
      // A pause between two passengers, but none before the first: three passengers make two
      // pauses, one second in all.
      if (i > 0) co_await engine.wait(0.5s);
      co_await engine.unloadUnitFromTransporterEx(transporter, aboard[i], passengers[i].tile, Block::yes);
    }
  }

  // Only the evacuation and the harbor are open from the start. Both kill counters are reset here,
  // and the player's input is turned on last, when every goal has its status.
  void startTheMission() {
    engine.setMissionStatus(missionIds.evacuateSurviviors, MissionStatus::IN_PROGRESS);
    utils.setMissionProgress(missionIds.evacuateSurviviors, 0, landUnits);
    engine.setMissionStatus(missionIds.captureHarbor, MissionStatus::IN_PROGRESS);
    engine.setMissionStatus(missionIds.protectAC, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.destroyBlockade, MissionStatus::NOT_STARTED);
    resetCounter(blockadeCounter);
    engine.setMissionStatus(missionIds.destroyArtillery, MissionStatus::NOT_STARTED);
    resetCounter(artilleryCounter);
    engine.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::NOT_STARTED);
    engine.setMissionStatus(missionIds.destroyAC, MissionStatus::NOT_STARTED);
    utils.enablePlayerInteraction();
  }

  // ---- The harbor and the evacuation fleet

  SCRIPT_CALLBACK(Task, harborCaptured) {
    // The filter accepts a capture by either side, so the trigger goes at once. If the harbor
    // changed hands again, a second fleet would otherwise be queued.
    engine.removeTrigger(harborCaptured);
    engine.setMissionStatus(missionIds.captureHarbor, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(2s);
    co_await queueScene(evacuationFleetCutscene);
  }

  SCRIPT_CALLBACK(Task, evacuationFleetCutscene) {
    co_await utils.startCutscene();
    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY1_FLAVOR1);
    // The first LCT is launched directly, without the request that spawnLCT makes. Later ones
    // follow as the berth is left, or when an LCT is lost or has delivered.
    launchLCT();
    co_await engine.wait(3s);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY1_FLAVOR2);
    co_await engine.moveCameraEx({25, 7}, 0.5, 3s, Block::yes);
    // Several ships use the same corner, {29, 0}. Each blocking move takes one out of the way
    // before the next spawns there.
    co_await bringIn(Units::US_SHIP_BS, {29, 0}, {24, 9});
    co_await bringIn(Units::US_SHIP_DESTROYER, {27, 0}, {24, 5});
    co_await bringIn(Units::US_SHIP_DESTROYER, {29, 4}, {27, 7});
    co_await bringIn(Units::US_SUBMARINE, {29, 0}, {26, 6});
    co_await bringInTheCarrier();
    spawnForPlayer(Units::US_SHIP_SUPPLY, {26, 2});
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx({26, 5}, 0.7, 3s, Block::no);
    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY1_FLAVOR3);
    engine.showMarkerAt(carrierAnchorage);
    co_await engine.wait(5s);
    engine.hideMarkerAt(carrierAnchorage);
    co_await utils.hideDialogue();
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_5_PRIMARY1_FLAVOR4, 5s);
    co_await utils.endCutscene();

    // Opened only now, since until this scene there was no carrier to protect.
    startIfNew(missionIds.protectAC);
    // Registered here and not in setTriggers: the marker they show stands on the carrier, which
    // exists from this scene on. checkForEnd removes both when the evacuation is over.
    engine.addOnUnitSelectedTrigger({PLAYER_ID, Units::US_SHIP_LCT}, onLCTSelected);
    engine.addOnUnitDeselectedTrigger({PLAYER_ID, Units::US_SHIP_LCT}, OnLCTdeselected);
  }

  Task bringInTheCarrier() {
    constexpr Tile edge{29, 0};
    const UnitId carrier = spawnForPlayer(Units::US_SHIP_AC, edge);
    // Stored before the carrier sails, so that destinationOf, loadValues and the enemy fleet's
    // scene can find it from now on.
    ACId.store(carrier);
    // The evacuation counts exactly ten land units. One bought at the carrier would be counted
    // among them when lost or evacuated and upset the sum.
    utils.removeLandUnitsFromBase(carrier);
    engine.removeReinforcementsFromBase(carrier, Units::US_SHIP_BS);
    engine.removeReinforcementsFromBase(carrier, Units::US_SHIP_DESTROYER);
    engine.removeReinforcementsFromBase(carrier, Units::US_SUBMARINE);
    // The planes are spawned on the tile where the carrier still stands, so this comes before the
    // move.
    for (int plane = 0; plane < 3; ++plane) spawnForPlayer(Units::US_PLANE_LIGHT, edge);
    co_await engine.moveUnitEx(carrier, carrierAnchorage, Block::yes);
  }

  // ---- The berth

  /// A request passes with three afloat: one of them may be gone by the time it is carried out.
  SCRIPT_CALLBACK(void, spawnLCT) {
    // A request is dropped when the evacuation is accomplished, when more than three are afloat,
    // or when something occupies the berth.
    if (isAccomplished(missionIds.evacuateSurviviors) || LCTsAfloat.read() > maxLCTs || engine.getUnitAt(berth)) return;
    engine.runForPlayer(PLAYER_ID, spawnNewLCT);
  }

  SCRIPT_CALLBACK(Task, spawnNewLCT) {
    // The count is read after the pause, not before it. With two afloat the third is launched;
    // with three still afloat the request lapses.
    co_await engine.wait(2s);
    if (LCTsAfloat.read() < maxLCTs) launchLCT();
  }

  // Launching and counting stay together, so a new LCT cannot be left out of the limit.
  void launchLCT() {
    spawnForPlayer(Units::US_SHIP_LCT, berth);
    countLCTs(1);
  }

  void countLCTs(int change) {
    const int afloat = LCTsAfloat.read() + change;
    LCTsAfloat.store(afloat);
    engine.print(formatText("LCTs afloat: %i", {afloat}));
  }

  // ---- The way to the carrier

  /// The carrier's tile, if this LCT has something to take there.
  /// For a loaded craft, whichever slot its load is in.
  std::optional<Tile> destinationOf(Unit lct) {
    // Empty in two cases: nothing is aboard, or there is no tile for the carrier. The selection
    // callbacks then leave the marker alone.
    return losses.aboard(lct.getId()).empty() ? std::nullopt : tileOf(ACId.read());
  }

  SCRIPT_CALLBACK(void, onLCTSelected, Unit lct) {
    if (const auto carrier = destinationOf(lct)) engine.showScaledMarkerAt(*carrier, 1.5);
  }

  SCRIPT_CALLBACK(void, OnLCTdeselected, Unit lct) {
    if (const auto carrier = destinationOf(lct)) engine.hideMarkerAt(*carrier);
  }

  /// The areas of earlier moves stay armed.
  SCRIPT_CALLBACK(void, ACMoved, Unit carrier) {
    // A carrier at (27, 3) with facing 4 takes row 4 % 3 = 1, the offset {-2, 0}. Its middle and
    // ends are then (27, 3), (25, 3) and (29, 3), and an area of radius 1 is armed around each.
    const int facing = number(carrier.getRotation());
    const auto [x, y] = carrier.getTile();
    engine.print(formatText("carrier facing: %i; column: %i; row: %i;", {facing, x, y}));
    const Tile end = carrierEndOffsets[facing % lengthOf(carrierEndOffsets)];
    for (const Tile centre : {Tile{x, y}, Tile{x + end.x, y + end.y}, Tile{x - end.x, y - end.y}}) {
      utils.addOnEnterAreaTrigger(centre, 1, {PLAYER_ID, Units::US_SHIP_LCT}, Stop::yes, LCTreachedAC);
    }
  }

  /// Called once for each area on the tile; only the first call finds the LCT. Every land unit aboard leaves with it,
  /// and a loaded transporter brings its passengers along, who count as they would if they were lost with it.
  SCRIPT_CALLBACK(Task, LCTreachedAC, EnterTile entry) {
    const auto lct = engine.getUnitById(entry.unitId);
    // The first call removes the LCT, so later calls for the same arrival find no unit and stop
    // here. Without this test the load would be counted again.
    if (!lct) co_return;
    // A transporter with three passengers gives 1 + 3 = 4, so ten remaining become six and the
    // progress rises by four. A load whose template is not in countedWhenEvacuated adds nothing.
    int evacuated = 0;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const auto load = lct->getLoadedUnitAt(slot);
      if (load && std::ranges::count(countedWhenEvacuated, load->getTemplateId()) > 0)
        evacuated += 1 + passengersOf(*load);
    }
    // An LCT that brings nothing to count stays on the map and keeps its place in the limit.
    if (evacuated == 0) co_return;
    strikeOffLandUnits(evacuated);
    countLCTs(-1);
    utils.updateMissionProgress(missionIds.evacuateSurviviors, evacuated);
    engine.removeUnitEx(entry.unitId, Animate::yes);
    engine.runForPlayer(PLAYER_ID, prepareEvacPopUp);
    // The end is checked before a new LCT is asked for: if this load completed the evacuation, the
    // goal is accomplished by now and spawnLCT refuses.
    co_await checkForEnd();
    spawnLCT();
  }

  PREPARE_CALLBACK(prepareEvacPopUp, EvacPopUp);

  SCRIPT_CALLBACK(Task, EvacPopUp) {
    co_await showPopup({Text::T_CAMP_US4_5_PRIMARY2_COUNTER, 3s}, "remainingLandUnits", remainingLandUnits.read());
  }

  // ---- Losses. Cargo raises no event of its own, so it is counted with its holder.

  void strikeOffLandUnits(int units) {
    // The count has no lower stop here. checkForEnd asks whether it is above zero, so zero and
    // less both end the evacuation.
    for (int i = 0; i < units; ++i) remainingLandUnits.store(remainingLandUnits.read() - 1);
    engine.print(formatText("remaining land units: %i", {remainingLandUnits.read()}));
  }

  // Used for evacuation, where every occupied slot counts whatever the unit is. For losses
  // passengersCountedWith applies, which asks `losses` as well.
  static int passengersOf(Unit transporter) {
    int passengers = 0;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      if (transporter.getLoadedUnitAt(slot)) ++passengers;
    }
    return passengers;
  }

  // The common end of all land unit losses: first the count, then the test, which has to see the
  // new number.
  Task loseLandUnits(int units) {
    strikeOffLandUnits(units);
    co_await checkForEnd();
  }

  /// A supply truck's passengers are lost with it, as a transporter's are.
  SCRIPT_CALLBACK(Task, landUnitDestroyed, Unit unit) { co_await loseLandUnits(1 + passengersCountedWith(unit)); }

  /// Brought by `losses`, with no unit-destroyed of its own: it counts as if destroyed.
  SCRIPT_CALLBACK(Task, landUnitLost, Unit unit) { co_await loseLandUnits(1 + passengersCountedWith(unit)); }

  /// Those that count with the holder, which `losses` then does not bring.
  int passengersCountedWith(Unit holder) {
    // If a truck with two passengers is destroyed and `losses` leaves one of them to the holder,
    // this gives 1 and the loss is two units. The other passenger is brought by `losses` through
    // landUnitLost.
    int passengers = 0;
    for (int slot = 0; slot < CARGO_SLOTS; ++slot) {
      const auto passenger = holder.getLoadedUnitAt(slot);
      if (passenger && losses.countWithHolder(*passenger)) ++passengers;
    }
    return passengers;
  }

  SCRIPT_CALLBACK(Task, transporterDestroyed, Unit transporter) {
    // The transporter counts as a land unit itself: with three passengers left to it, four are
    // struck off.
    co_await loseLandUnits(1 + passengersCountedWith(transporter));
  }

  SCRIPT_CALLBACK(Task, LCTDestroyed, Unit lct) {
    // No lookup finds the load any more, so it is read from the wreck.
    auto load = lct.getLoadedUnitAt(0);
    if (load && !losses.countWithHolder(*load)) load.reset();  // brought already, with its passengers
    // The template and the passengers are read before the pause below. After it only the load's id
    // is still needed.
    const bool isTransporter = load && load->getTemplateId() == Units::US_TRANSPORTER;
    const int passengers = load ? passengersCountedWith(*load) : 0;
    countLCTs(-1);
    co_await engine.wait(0.5s);
    // With three afloat the loss leaves two, so a new LCT is requested. The count has to be
    // lowered first, or this test would still see three.
    if (LCTsAfloat.read() < maxLCTs) engine.runForPlayer(PLAYER_ID, spawnLCT);
    if (isTransporter) {
      // Both branches strike off the load and its passengers. An LCT that was empty, or whose load
      // `losses` has brought already, reaches neither.
      co_await transporterInLCTDestroyed(load->getId(), passengers);
    } else if (load) {
      co_await loseLandUnits(1 + passengers);
    }
  }

  Task transporterInLCTDestroyed(UnitId transporter, int passengers) {
    transporterId.store(transporter);
    co_await loseLandUnits(1 + passengers);
  }

  // ---- The end of the evacuation

  bool anyEvacuated() { return engine.getMissionProgress(missionIds.evacuateSurviviors) > 0; }

  Task checkForEnd() {
    // Called after every loss and every delivery, so most calls end here. The first test keeps a
    // decided game from being decided again by units that die afterwards.
    if (ending.isDecided() || remainingLandUnits.read() > 0) co_return;
    // The count can run out in two ways. If all ten were lost the map is lost; a single evacuated
    // unit is enough for the goal below.
    if (!anyEvacuated()) {
      engine.setMissionStatus(missionIds.evacuateSurviviors, MissionStatus::FAILED);
      transitionToFail();
      co_return;
    }
    // While the fleet's scene is playing this asks for it again, and the queue drops the repeat.
    if (isNew(missionIds.destroyAC)) co_await enemyReinforcements();
    engine.setMissionStatus(missionIds.evacuateSurviviors, MissionStatus::ACCOMPLISHED);
    engine.removeTrigger(onLCTSelected);
    engine.removeTrigger(OnLCTdeselected);
    co_await engine.wait(0.5s);
    // This wins only if the enemy carrier has been sunk already. Otherwise enemyACDestroyed asks
    // again later.
    co_await checkForVictory();
  }

  // ---- The enemy fleet

  SCRIPT_CALLBACK(Task, enemyReinforcements) {
    // Comes from the turn trigger and from checkForEnd. With nobody evacuated yet the trigger
    // stays, and the question is put again next turn.
    if (!anyEvacuated()) co_return;
    engine.removeTrigger(enemyReinforcements);
    co_await queueScene(enemyReinforcementsCutscene);
  }

  SCRIPT_CALLBACK(Task, enemyReinforcementsCutscene) {
    // Taken before the camera leaves. If the carrier has no tile, the way back at the end is
    // skipped.
    const auto returnTile = tileOf(ACId.read());
    co_await utils.startCutscene();
    co_await utils.revealArea(enemyFleetView, 1s, 5, Block::yes);
    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY4_FLAVOR1);
    co_await spawnAndWalk(enemyShip(Units::JP_SHIP_DESTROYER, {15, 29}), {19, 21}, Block::yes);
    co_await spawnAndWalk(enemyShip(Units::JP_SHIP_BS, {13, 29}), {17, 22}, Block::yes);
    co_await spawnAndWalk(enemyShip(Units::JP_SHIP_BS, {17, 29}), {20, 24}, Block::yes);
    co_await spawnAndWalk(enemyShip(Units::JP_SHIP_AC, {15, 29}), enemyCarrierAnchorage, Block::yes);
    co_await utils.hideDialogue();

    co_await engine.moveCameraEx({17, 25}, 1, 1s, Block::no);
    engine.showMarkerAt(enemyCarrierAnchorage);
    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY4_FLAVOR2);
    co_await spawnAndWalk(enemyShip(Units::JP_SUBMARINE, {11, 29}), {15, 23}, Block::yes);
    // The last submarine is spawned by hand because its id is needed for two moves: one into the
    // formation, and a second under the next subtitle.
    const UnitId lastSubmarine = utils.spawnUnitFromTable(enemyShip(Units::JP_SUBMARINE, {19, 29}));
    co_await engine.moveUnitEx(lastSubmarine, {21, 26}, Block::yes);
    co_await utils.hideDialogue();

    engine.displaySubtitle(Text::T_CAMP_US4_5_PRIMARY4_FLAVOR3);
    co_await engine.moveUnitEx(lastSubmarine, {20, 27}, Block::yes);
    engine.hideMarkerAt(enemyCarrierAnchorage);
    if (returnTile) co_await engine.moveCameraEx(*returnTile, 0.7, 1s, Block::no);
    // Same centre and radius as the reveal at the start of the scene, so exactly that area is
    // covered again.
    engine.revealFogOfWar(enemyFleetView, 5, Reveal::no);
    co_await engine.wait(1s);
    co_await utils.hideDialogue();
    co_await utils.endCutscene();

    // Given once all six ships are in the squad and the scene is over, so they do not act on it
    // while they are still being placed.
    orders.holdTile(enemySquadIds.reinforcementsFleet, {20, 19}, 9);
    startIfNew(missionIds.destroyAC);
  }

  static SpawnRow enemyShip(TemplateId ship, Tile edge) {
    return {AI_ID, ship, edge, enemySquadIds.reinforcementsFleet};
  }

  SCRIPT_CALLBACK(Task, enemyACDestroyed) {
    engine.setMissionStatus(missionIds.destroyAC, MissionStatus::ACCOMPLISHED);
    co_await checkForVictory();
  }

  // ---- Steps that the secondary goals share

  void markInFog(Tile site) {
    // markInFog and unmarkInFog are a pair. They share the radius, so calling both with the same
    // tile leaves the map as it was.
    engine.revealFogOfWar(site, 1, Reveal::yes);
    engine.showMarkerAt(site);
  }

  void unmarkInFog(Tile site) {
    engine.hideMarkerAt(site);
    engine.revealFogOfWar(site, 1, Reveal::no);
  }

  /// Counts whether the goal has been found or not. True for the kill that accomplishes it.
  bool countKill(Counter counter, PlainCallback preparePopup) {
    // With a target of 3, progress 1 and 2 ask for the popup and return false. Progress 3
    // accomplishes the goal and returns true, without a popup.
    utils.incrementMissionProgress(counter.mission);
    if (engine.getMissionProgress(counter.mission) != counter.target) {
      engine.runForPlayer(PLAYER_ID, preparePopup);
      return false;
    }
    engine.setMissionStatus(counter.mission, MissionStatus::ACCOMPLISHED);
    return true;
  }

  Task showRemaining(Counter counter, std::string_view parameter) {
    // Worked out when the popup plays, so kills that happened while it waited are included.
    return showPopup({counter.text, 3s}, parameter, counter.target - engine.getMissionProgress(counter.mission));
  }

  // ---- The airfield

  SCRIPT_CALLBACK(Task, airfieldSighted, Sighted sighting) {
    engine.removeTrigger(airfieldSighted);
    airfieldSeeingUnit.store(sighting.seeingUnit.getTile());
    co_await queueScene(airfieldSightedCutscene);
  }

  SCRIPT_CALLBACK(Task, airfieldSightedCutscene) {
    // With no stored tile the camera simply stays at the airfield. The value is read before the
    // scene starts.
    const Tile seeingUnit = airfieldSeeingUnit.read().value_or(airfield);
    co_await startSceneAt(airfield);
    engine.showMarkerAt(airfield);
    engine.displaySubtitle(Text::T_CAMP_US4_5_SECONDARY1_FLAVOR1);
    co_await engine.wait(3s);
    engine.displaySubtitle(Text::T_CAMP_US4_5_SECONDARY1_FLAVOR2);
    co_await engine.wait(5s);
    engine.hideMarkerAt(airfield);
    co_await utils.hideDialogue();
    co_await engine.moveCameraEx(seeingUnit, 0.7, 1s, Block::yes);
    co_await utils.endCutscene();
    startIfNew(missionIds.captureDestroyAirfield);
  }

  SCRIPT_CALLBACK(void, airfieldCapturedDestroyed) {
    engine.setMissionStatus(missionIds.captureDestroyAirfield, MissionStatus::ACCOMPLISHED);
  }

  // ---- The artillery: found by a sighting or by an attack, whichever comes first

  SCRIPT_CALLBACK(void, artillerySighted, Sighted sighting) {
    // Both routes are closed before anything else, so a sighting and an attack in quick succession
    // lead to one scene.
    engine.removeTrigger(artillerySighted);
    engine.removeTrigger(artilleryAttacked);
    artillerySeeingUnit.store(sighting.seeingUnit.getTile());
    artilleryTile.store(sighting.seenUnit.getTile());
    engine.runForPlayer(PLAYER_ID, prepareArtilleryCutscene);
  }

  SCRIPT_CALLBACK(void, artilleryAttacked, HasAttacked attack) {
    engine.removeTrigger(artilleryAttacked);
    engine.removeTrigger(artillerySighted);
    artilleryTile.store(attack.attacker.getTile());  // even if the attacker is the player's
    engine.runForPlayer(PLAYER_ID, prepareArtilleryAttackedCutscene);
  }

  PREPARE_CALLBACK(prepareArtilleryCutscene, artillerySightedCutscene);
  PREPARE_CALLBACK(prepareArtilleryAttackedCutscene, artilleryAttackedCutscene);

  SCRIPT_CALLBACK(Task, artillerySightedCutscene) {
    // Two fallbacks in a row: a missing seeing unit becomes the harbor, and a missing piece
    // becomes the seeing unit. The scene thus has a tile to show in any case.
    const Tile seeingUnit = artillerySeeingUnit.read().value_or(harbor);
    const Tile site = artilleryTile.read().value_or(seeingUnit);
    co_await startSceneAt(site);
    engine.showMarkerAt(site);
    engine.displaySubtitle(Text::T_CAMP_US4_5_SECONDARY2_FLAVOR1);
    co_await engine.wait(5s);
    engine.hideMarkerAt(site);
    co_await endSceneAt(seeingUnit);
    co_await engine.wait(2s);
    startIfNew(missionIds.destroyArtillery);
  }

  SCRIPT_CALLBACK(Task, artilleryAttackedCutscene) {
    const Tile site = artilleryTile.read().value_or(harbor);
    co_await startSceneAt(site);
    // On this route no unit has sighted the piece, so the fog is lifted along with the marker; the
    // sighting scene sets the marker alone. There is no seeing unit to return to either, so the
    // camera goes back to the harbor.
    markInFog(site);
    engine.displaySubtitle(Text::T_CAMP_US4_5_SECONDARY2_FLAVOR1);
    co_await engine.wait(5s);
    unmarkInFog(site);
    co_await endSceneAt(harbor);
    startIfNew(missionIds.destroyArtillery);
  }

  /// One that the player has captured counted then, and does not count again.
  SCRIPT_CALLBACK(void, artilleryDestroyed, Unit artillery) {
    if (!capturedArtillery.has(artillery.getId())) countKill(artilleryCounter, prepareRemainingArtilleryPopup);
  }

  /// A captured piece can no longer be destroyed: it counts as one.
  SCRIPT_CALLBACK(void, artilleryCaptured, Captured capture) {
    // True only the first time a given piece is captured. One that is lost to the enemy and taken
    // again does not count twice.
    if (capturedArtillery.markFirstTime(capture.captured.getId())) {
      countKill(artilleryCounter, prepareRemainingArtilleryPopup);
    }
  }

  PREPARE_CALLBACK(prepareRemainingArtilleryPopup, remainingArtilleryPopup);

  SCRIPT_CALLBACK(Task, remainingArtilleryPopup) { co_await showRemaining(artilleryCounter, "remainingArtillery"); }

  // ---- The blockade, found likewise. The enemy fleet's battleships and destroyer count for it too.

  SCRIPT_CALLBACK(void, blockadeSighted, Sighted sighting) {
    // Runs first on both routes, so that whichever discovery comes first shuts out the other.
    stopWatchingForBlockade();
    blockadeSeeingUnit.store(sighting.seeingUnit.getTile());
    shipTile.store(sighting.seenUnit.getTile());
    engine.runForPlayer(PLAYER_ID, prepareBlockadeSightedCutscene);
  }

  SCRIPT_CALLBACK(void, blockadeAttacked, HasAttacked attack) {
    stopWatchingForBlockade();
    shipTile.store(attack.attacker.getTile());  // even if the attacker is the player's
    // Chooses where the camera returns: the defender if there is one, else the first unit hit,
    // else the attacker. The emptiness test is needed because front() on an empty list is
    // undefined.
    const Unit firstHit = attack.allUnitsHit.empty() ? attack.attacker : attack.allUnitsHit.front();
    byShipAttackedUnit.store(attack.defender.value_or(firstHit).getTile());
    engine.runForPlayer(PLAYER_ID, prepareBlockadeAttackedCutscene);
  }

  void stopWatchingForBlockade() {
    engine.removeTrigger(blockadeSighted);
    engine.removeTrigger(blockadeAttacked);
  }

  PREPARE_CALLBACK(prepareBlockadeSightedCutscene, blockadeSightedCutscene);
  PREPARE_CALLBACK(prepareBlockadeAttackedCutscene, blockadeAttackedCutscene);

  SCRIPT_CALLBACK(Task, blockadeSightedCutscene) {
    co_await showBlockade(blockadeSeeingUnit.read().value_or(harbor));
    co_await engine.wait(1s);
    startIfNew(missionIds.destroyBlockade);
    co_await engine.wait(2s);
  }

  SCRIPT_CALLBACK(Task, blockadeAttackedCutscene) {
    co_await showBlockade(byShipAttackedUnit.read().value_or(harbor));
    startIfNew(missionIds.destroyBlockade);
  }

  Task showBlockade(Tile returnTile) {
    // Without a stored ship tile the scene plays at the return tile, which the callers have
    // already replaced by the harbor if it was missing.
    const Tile ship = shipTile.read().value_or(returnTile);
    co_await startSceneAt(ship);
    markInFog(ship);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_5_SECONDARY3_FLAVOR1, 5s);
    co_await utils.displaySubtitleWithDuration(Text::T_CAMP_US4_5_SECONDARY3_FLAVOR2, 5s);
    unmarkInFog(ship);
    co_await endSceneAt(returnTile);
  }

  SCRIPT_CALLBACK(void, shipDestroyed) {
    // Once the third ship has accomplished the goal the trigger goes, so the enemy fleet's later
    // losses cannot push the count past its target.
    if (countKill(blockadeCounter, prepareRemainingShipsPopup)) engine.removeTrigger(shipDestroyed);
  }

  PREPARE_CALLBACK(prepareRemainingShipsPopup, remainingShipsPopup);

  SCRIPT_CALLBACK(Task, remainingShipsPopup) { co_await showRemaining(blockadeCounter, "remainingShips"); }

  // ---- Victory

  /// Sinking the enemy carrier wins even with land units still ashore.
  Task checkForVictory() {
    // Three conditions: the harbor captured, the enemy carrier sunk, and at least one unit
    // evacuated. Because of the order in the next line the ending is claimed only when all hold;
    // an early check does not use it up.
    const bool isWon = allAccomplished({missionIds.captureHarbor, missionIds.destroyAC}) && anyEvacuated();
    if (!isWon || !ending.decide(Ending::victory)) co_return;
    if (!isAccomplished(missionIds.evacuateSurviviors)) {
      engine.setMissionStatus(missionIds.evacuateSurviviors, MissionStatus::ACCOMPLISHED);
      // The evacuation ends with the map, so ships that leave the berth must not call for new
      // ones.
      engine.removeTrigger(spawnLCT);
    }
    // Nothing earlier can accomplish this goal, as the carrier could be lost up to this point.
    engine.setMissionStatus(missionIds.protectAC, MissionStatus::ACCOMPLISHED);
    co_await engine.wait(3s);
    co_await startVictoryCutscene();
  }

  OVERRIDE_CALLBACK(Task, startVictoryCutscene) {
    co_await playVictory(Subtitle{Text::T_CAMP_US4_5_VICTORY_FLAVOR1, 5s},
                         Subtitle{Text::T_CAMP_US4_5_VICTORY_FLAVOR2, 5s},
                         Subtitle{Text::T_CAMP_US4_5_VICTORY_FLAVOR3, 3s});
  }

  // ---- Defeat

  WARNING_CALLBACK(showAttackedWarning, protectBuildingOrUnit, Units::US_SHIP_AC);
  WARNING_CALLBACK(stopAttackingHint, stopAttackingBuilding, Units::JP_HARBOR);

  SCRIPT_CALLBACK(Task, harborDestroyed) {
    // Once the harbor has been captured its goal is no longer in progress, and its destruction
    // changes nothing.
    if (!isInProgress(missionIds.captureHarbor)) co_return;
    engine.setMissionStatus(missionIds.captureHarbor, MissionStatus::FAILED);
    co_await engine.wait(2s);
    engine.runForPlayer(PLAYER_ID, transitionToFail);
  }

  SCRIPT_CALLBACK(void, ACDestroyed) {
    // checkForVictory waits three seconds before the final scene. A carrier lost in that time must
    // not turn the decided victory into a defeat.
    if (ending.is(Ending::victory)) return;
    engine.setMissionStatus(missionIds.protectAC, MissionStatus::FAILED);
    transitionToFail();
  }
};

}  // namespace

EXPORT_MAP(Map_US4_5)

}  // namespace campaign
