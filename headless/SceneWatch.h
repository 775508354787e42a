// Watches that one scene plays at a time and that a decided ending plays alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "headless/Runs.h"

namespace campaign {

/// A scene is what a run shows from blocking input or starting cutscene mode until both are off again. It belongs
/// to that run and to the runs that it asks for, which it hands the scene on to; once none of them runs or waits to
/// start, the next run to show something takes it over. An ending begins with the stored
/// decision, the closing text or `endGame`, whichever comes first, and belongs to the run that calls `endGame` and to
/// those that handed it on; a scene that another run plays when the ending begins is ended there. The watch keeps the
/// first fault of each kind.
class SceneWatch {
 public:
  /// Every call of the script, before it takes effect.
  void called(std::string_view operation, Seconds time, const Runs& runs);
  /// After input block or cutscene mode has been switched.
  void switched(bool inputBlocked, bool inCutscene, Seconds time, const Runs& runs);
  /// A stored decision or a closing text, and the outcome if it tells one. Only the first counts.
  void endingBegins(std::string_view how, std::optional<bool> victory, Seconds time, const Runs& runs);
  /// What the next call does to a mission, which may settle it once the ending is decided: a loss stays a loss,
  /// and while a victory plays, a goal met and the counts toward it are still marked.
  enum class Settling { none, failure, accomplishment, count };
  void nextSettles(Settling kind) { settling = kind; }
  void gameEnds(const Runs& runs);
  /// A saved game keeps no scene.
  void resumed();

  /// The first fault, as a message that names the time, the two runs and their calls.
  [[nodiscard]] std::optional<std::string> fault(const Runs& runs) const;

  // ---- What happens once: a map's own text without popup parameters, a group that two runs spawn on one tile into
  // one squad in one round, a mission's status. A scenario names what its map repeats on purpose.

  void shown(std::string_view text, bool withParameters, Seconds time, const Runs& runs);
  void spawned(std::string_view group, int round, Seconds time, const Runs& runs);
  /// A status set that the mission has already.
  void statusAgain(int mission, std::string_view status, Seconds time, const Runs& runs);
  /// The first repeat of a text key, a spawned template or a mission that `allowed` does not name.
  [[nodiscard]] std::optional<std::string> repeated(const std::vector<std::string>& allowed) const;

 private:
  struct Call {
    Seconds time{};
    int run = 0;
    std::string_view operation;
  };

  [[nodiscard]] bool belongsToEnding(int run, const Runs& runs) const;

  std::optional<Call> scene;  ///< The call that opened the scene that plays now.
  std::optional<std::string> sceneFault;
  std::optional<Call> ending;       ///< The call that began it.
  std::vector<Call> storyInEnding;  ///< From its beginning on.
  std::optional<int> endingRun;     ///< Once `endGame` has been called.
  std::optional<bool> victory;      ///< The outcome, once told.
  Settling settling = Settling::none;

  struct Once {
    std::string what;  ///< The text key, the template, or the mission.
    std::string detail;
    Seconds time{};
    int run = 0;
    std::string root;
  };
  std::vector<Once> seen;
  std::vector<std::pair<Once, Once>> repeats;  ///< The first and the second time.
  void once(Once first, bool byOneRunToo);
};

}  // namespace campaign
