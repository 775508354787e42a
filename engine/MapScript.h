#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/ScriptManager.h"

namespace campaign {

/// The script of one map, as a game sees it. All of a script's state lies in this object.
///
/// New game: construct the script and call `onGameStart`. Resumed game: construct the script and fire the
/// game-resume triggers, without `onGameStart`. Destroy every suspended task before the script.
class MapScript {
 public:
  explicit MapScript(ScriptManager& engine) : engine{engine} {}
  MapScript(const MapScript&) = delete;
  MapScript& operator=(const MapScript&) = delete;
  virtual ~MapScript() = default;

  virtual void onGameStart() = 0;

  /// The callback of that name, or null. To call it, start the task that its `run` gives.
  [[nodiscard]] const NamedCallback* findCallback(std::string_view name) const;
  /// Every callback of the script, in the order declared.
  [[nodiscard]] const std::vector<const NamedCallback*>& allCallbacks() const { return callbacks; }

  ScriptManager& engine;

 protected:
  /// Called when a run that the game started begins, and when it has come to its end: returned, or stopped at a
  /// wait. A run that fails with an exception, or whose task is destroyed while it waits, has no end.
  virtual void runStarted([[maybe_unused]] CurrentRun::Id run) {}
  virtual void runFinished([[maybe_unused]] CurrentRun::Id run) {}

  /// Lets a derived script replace any callback declared so far with its own of the same name. Otherwise a name
  /// declared twice throws `std::logic_error`.
  void allowReplacingCallbacks() { replaceable = callbacks.size(); }

 private:
  friend NamedCallback;
  void add(const NamedCallback& callback);

  std::vector<const NamedCallback*> callbacks;
  std::size_t replaceable = 0;  ///< How many of the first entries may be replaced.
};

}  // namespace campaign
