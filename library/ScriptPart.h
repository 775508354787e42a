#pragma once

#include "engine/MapScript.h"

namespace campaign {

/// Base of an object that is a member of a script and owns callbacks. They share the script's table of names.
class ScriptPart {
 public:
  explicit ScriptPart(MapScript& script) : script{script}, engine{script.engine} {}

  /// Lets `SCRIPT_CALLBACK` be used in a part as it is in a script.
  operator MapScript&() const { return script; }

 protected:
  MapScript& script;
  ScriptManager& engine;
};

}  // namespace campaign
