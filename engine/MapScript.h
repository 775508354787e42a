#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/ScriptManager.h"

namespace campaign {

/// What a name that a script writes as a string stands for.
enum class NameKind {
  trigger,        ///< A trigger name that is no callback's, shared by registrations.
  savedKey,       ///< A key of the saved game, exactly.
  savedVariable,  ///< The same, for a value that is stored at the start and read back on resume.
  savedList,      ///< The keys "<name>_..." of a saved list.
  keyPattern,     ///< Keys made from a pattern with "%i" in it, such as "plane%i".
};

/// A name that a script declares once, so that tools know it without reading the script's source.
struct DeclaredName {
  NameKind kind;
  std::string_view text;
};

/// The script of one map, as a game sees it. All of a script's state lies in this object.
///
/// New game: construct the script and call `onGameStart`. Resumed game: construct the script, fire the game-resume
/// triggers, without `onGameStart`, and then call `onGameResume`. Destroy every suspended task before the script.
class MapScript {
 public:
  explicit MapScript(ScriptManager& engine) : engine{engine} {}
  MapScript(const MapScript&) = delete;
  MapScript& operator=(const MapScript&) = delete;
  virtual ~MapScript() = default;

  virtual void onGameStart() = 0;
  /// In a resumed game, whatever the save holds: once every game-resume trigger has started, before any other event,
  /// timed call or request is handled and before the game may be saved (rule 15 of `ScriptManager`). A save that
  /// holds no game-resume registration, as one of a map's version that made none, reaches the script here first.
  virtual void onGameResume() {}

  /// The callback of that name, or null. To call it, start the task that its `run` gives.
  [[nodiscard]] const NamedCallback* findCallback(std::string_view name) const;
  /// Every name that the script and its parts declare, in the order declared.
  [[nodiscard]] const std::vector<DeclaredName>& declaredNames() const { return names; }
  /// The text must outlive the script. For the library's name types, which declare themselves when constructed.
  void declareName(NameKind kind, std::string_view text) { names.push_back({kind, text}); }
  /// Whether the name is declared as one of these kinds, or, for a saved key, matches a declared list or pattern.
  [[nodiscard]] bool declares(NameKind kind, std::string_view text) const;

  /// Every callback of the script, in the order declared.
  [[nodiscard]] const std::vector<const NamedCallback*>& allCallbacks() const { return callbacks; }

  ScriptManager& engine;

 protected:
  /// Whether a run that the game starts with an event goes on, asked before it begins: false for an event that the
  /// script has heard of by another way already, such as a unit lost that the library has told the map of. The run
  /// then does nothing. A run with no event, as a request or a timed call, always goes on, and is not asked about.
  [[nodiscard]] virtual bool admitsRun([[maybe_unused]] const Event& event) { return true; }
  /// Called when a run that the game started begins, and when it has come to its end: returned, or stopped at a
  /// wait. A run that fails with an exception, or whose task is destroyed while it waits, has no end.
  virtual void runStarted([[maybe_unused]] CurrentRun::Id run) {}
  virtual void runFinished([[maybe_unused]] CurrentRun::Id run) {}
  /// The callback of the run that the game started last, in `runStarted` the one that begins.
  [[nodiscard]] const NamedCallback* lastStartedCallback() const { return startedCallback; }
  /// In `runStarted`, the event that the game gave the beginning run.
  [[nodiscard]] const Event* startingEvent() const { return startedEvent; }

  /// Lets a derived script replace any callback declared so far with its own of the same name. Otherwise a name
  /// declared twice throws `std::logic_error`.
  void allowReplacingCallbacks() { replaceable = callbacks.size(); }

 private:
  friend NamedCallback;
  void add(const NamedCallback& callback);

  std::vector<const NamedCallback*> callbacks;
  std::vector<DeclaredName> names;
  std::size_t replaceable = 0;  ///< How many of the first entries may be replaced.
  const NamedCallback* startedCallback = nullptr;
  const Event* startedEvent = nullptr;
};

}  // namespace campaign
