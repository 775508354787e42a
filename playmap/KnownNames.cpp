// The names that a map has, so that an expectation about one that it lacks is refused.
#include <algorithm>

#include "playmap/ProjectFiles.h"
#include "playmap/StepForms.h"

namespace campaign {
namespace {

void refuseUnless(bool known, std::string_view what, std::string_view name) {
  if (!known) throw std::runtime_error{words("the map has no", what, "named", name, "so this cannot fail")};
}

}  // namespace

void requireTriggerName(Playthrough& play, std::string_view name) {
  const Dispatcher& dispatcher = play.game.dispatcher;
  refuseUnless(dispatcher.hasCallback(name) || dispatcher.declares(NameKind::trigger, name), "callback or trigger",
               name);
}

void requireSavedKey(Playthrough& play, std::string_view key) {
  refuseUnless(play.game.dispatcher.declares(NameKind::savedKey, key), "saved key", key);
}

void requireTextKey(Playthrough& play, std::string_view key) {
  const QuotedStrings* quoted = quotedInSources(play.scenario.mapName);
  if (!quoted) return;
  refuseUnless(projectTexts().has(key) || quoted->contains(key), "text", key);
}

}  // namespace campaign
