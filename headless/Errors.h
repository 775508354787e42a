#pragma once

#include <stdexcept>

namespace campaign {

/// What a player or the computer was to do cannot happen. The game is as it was.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The script has failed. The game cannot go on.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace campaign
