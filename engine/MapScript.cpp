/*
 * Keeps a script's table of callbacks and brackets the runs that a game starts. Each callback
 * enters itself in the table on construction, and a lookup by name hands it back. A run started by
 * the game with an event first asks the script for leave, then reports its start and later its
 * end; a callback played inside another skips all of this.
 */
#include "engine/MapScript.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace campaign {

NamedCallback::NamedCallback(MapScript& script, std::string_view name) : script{&script}, callbackName{name} {
  script.add(*this);
}

bool NamedCallback::beginRun(bool startedByGame, const Event& event) const {
  if (!startedByGame) return true;
  if (!std::holds_alternative<NoEvent>(event) && !script->admitsRun(event)) return false;
  script->startedCallback = this;
  script->startedEvent = &event;
  script->runStarted(CurrentRun::get());
  // The body may move the event away next, so the pointer serves only during runStarted;
  // startedCallback stays until the next start.
  script->startedEvent = nullptr;
  return true;
}

void NamedCallback::finishRun(bool startedByGame) const {
  if (startedByGame) script->runFinished(CurrentRun::get());
}

void NamedCallback::failInside(const std::exception& failure) const {
  throw std::runtime_error{"in " + std::string{name()} + ": " + failure.what()};
}

void NamedCallback::refuseEvent() const {
  throw std::invalid_argument{"callback " + std::string{name()} + " does not read this kind of event"};
}

const NamedCallback* MapScript::findCallback(std::string_view name) const {
  const auto found = std::ranges::find_if(callbacks, [&](const NamedCallback* each) { return each->name() == name; });
  return found == callbacks.end() ? nullptr : *found;
}

namespace {

/// Whether the key is the pattern with a whole number in place of each "%i".
bool fitsPattern(std::string_view key, std::string_view pattern) {
  while (!pattern.empty()) {
    if (pattern.starts_with("%i")) {
      std::size_t digits = key.starts_with('-') ? 1 : 0;
      while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
      // For plane%i, plane-12 passes, while plane and plane- fail here.
      if (digits == 0 || key.substr(0, digits) == "-") return false;
      key.remove_prefix(digits);
      pattern.remove_prefix(2);
    } else {
      if (key.empty() || key.front() != pattern.front()) return false;
      key.remove_prefix(1);
      pattern.remove_prefix(1);
    }
  }
  return key.empty();
}

}  // namespace

bool MapScript::declares(NameKind kind, std::string_view text) const {
  return std::ranges::any_of(names, [&](const DeclaredName& name) {
    // A trigger is matched by declared triggers alone; a query for any other kind is answered by
    // all the saved kinds together.
    if (kind == NameKind::trigger) return name.kind == NameKind::trigger && name.text == text;
    switch (name.kind) {
      case NameKind::trigger: return false;
      case NameKind::savedKey:
      case NameKind::savedVariable: return name.text == text;
      case NameKind::savedList:
        // A list named x claims x_1, but neither x nor x_.
        return text.size() > name.text.size() + 1 && text.starts_with(name.text) && text[name.text.size()] == '_';
      case NameKind::keyPattern: return fitsPattern(text, name.text);
    }
    return false;
  });
}

void MapScript::add(const NamedCallback& callback) {
  const auto namesake =
      std::ranges::find_if(callbacks, [&](const NamedCallback* each) { return each->name() == callback.name(); });
  if (namesake != callbacks.end()) {
    if (static_cast<std::size_t>(namesake - callbacks.begin()) >= replaceable) {
      throw std::logic_error{"callback " + std::string{callback.name()} + " is declared twice"};
    }
    callbacks.erase(namesake);
    // With a, b and c replaceable, a new b leaves the order a, c, b and the count at 2, so the new
    // b lies outside the range and another b throws.
    --replaceable;
  }
  callbacks.push_back(&callback);
}

}  // namespace campaign
