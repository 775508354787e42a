// What has gone on in a game, for scenarios and tests to look back on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Triggers.h"
#include "headless/TextStore.h"

namespace campaign {

struct JournalLine {
  enum class Kind {
    call,   ///< An engine call of the script.
    story,  ///< Something the player sees.
    step,   ///< A step of a scenario.
  };

  Kind kind;
  Seconds time;
  std::string text;
};

struct ShownSubtitle {
  std::string key;
  PopupParameters parameters;
};

struct Journal {
  // Lines cost far more than the game itself, so they are written only on request.
  bool keepsCalls = false;
  bool keepsStory = false;
  std::vector<JournalLine> lines;

  std::vector<ShownSubtitle> subtitles;
  std::vector<bool> endings;                  ///< One for each closing text shown: true for a victory.
  std::vector<MissionId> reopened;            ///< Finished missions that were set back to `IN_PROGRESS`.
  std::vector<std::string> missingCallbacks;  ///< Called, but not in the script: skipped.

  /// The calls as `SECONDS operation arguments...` and the steps as `> step`.
  [[nodiscard]] std::vector<std::string> trace() const;
};

/// The call that makes this registration, as the trace has it.
std::string describeRegistration(const Trigger& trigger);

}  // namespace campaign
