#include "engine/MapScript.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace campaign {

NamedCallback::NamedCallback(MapScript& script, std::string_view name) : script{&script}, callbackName{name} {
  script.add(*this);
}

void NamedCallback::beginRun(bool startedByGame) const {
  if (startedByGame) script->runStarted(CurrentRun::get());
}

void NamedCallback::finishRun(bool startedByGame) const {
  if (startedByGame) script->runFinished(CurrentRun::get());
}

void NamedCallback::refuseEvent() const {
  throw std::invalid_argument{"callback " + std::string{name()} + " does not read this kind of event"};
}

const NamedCallback* MapScript::findCallback(std::string_view name) const {
  const auto found = std::ranges::find(callbacks, name, &NamedCallback::name);
  return found == callbacks.end() ? nullptr : *found;
}

void MapScript::add(const NamedCallback& callback) {
  const auto namesake = std::ranges::find(callbacks, callback.name(), &NamedCallback::name);
  if (namesake != callbacks.end()) {
    if (static_cast<std::size_t>(namesake - callbacks.begin()) >= replaceable) {
      throw std::logic_error{"callback " + std::string{callback.name()} + " is declared twice"};
    }
    callbacks.erase(namesake);
    --replaceable;
  }
  callbacks.push_back(&callback);
}

}  // namespace campaign
