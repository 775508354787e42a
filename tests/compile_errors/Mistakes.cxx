// Slips that must not compile. Each is switched on by its macro; with none the file is sound.
#include "library/MapTemplate.h"

namespace campaign {

class Mistakes : public MapTemplate {
  TriggerLabel bridgeLots{*this, "bridgeLots"};
  SavedListName lots{*this, "lots"};

  // The slips form one #elif chain, so a build switches on at most one, the first whose macro is
  // defined. Each needs a compile of its own.
  SCRIPT_CALLBACK(Task, onLoss, Unit unit) {
#if defined(MISSPELT_CALLBACK)
    engine.addOnUnitDestroyedTrigger({}, onLos);
#elif defined(WRONG_EVENT)
    engine.addOnUnitCapturedTrigger({}, onLoss);
#elif defined(EVENT_NEVER_GIVEN)
    // The callback takes a Unit, and a run for a player has none to hand over.
    engine.runForPlayer(PLAYER_ID, onLoss);
#elif defined(SQUAD_AS_UNIT)
    engine.fortifyUnit(unit.getSquadId());
#elif defined(FORGOTTEN_TASK)
    utils.startCutscene();
#elif defined(FORGOTTEN_WAIT)
    engine.wait(1s);
#elif defined(TRIGGER_NAME_WRITTEN_OUT)
    engine.removeTrigger("bridgeLots");
#elif defined(LIST_NAME_WRITTEN_OUT)
    utils.saveValuesFromTableIntoSavefileByCounter("bridgeLots", UnitList{});
#endif
    // From here on the lines compile under every macro, so they must stay valid. An error here
    // would fail each build whatever its slip.
    engine.addOnUnitDestroyedTrigger({}, onLoss, bridgeLots);
    engine.removeTrigger(bridgeLots);
    utils.saveValuesFromTableIntoSavefileByCounter(lots, UnitList{});
    engine.fortifyUnit(unit.getId());
    co_await utils.startCutscene();
    co_await engine.wait(1s);
  }
};

}  // namespace campaign
