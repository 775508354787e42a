// The ways in which a step names units. They are looked up when the step is performed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "playmap/WordReader.h"

namespace campaign {

class Playthrough;

/// An id or a name is given whether or not its unit lives; any other way throws `Refused` if it finds no unit.
using OneUnit = std::function<UnitId(Playthrough&)>;
/// Without repeats, and possibly empty.
using SomeUnits = std::function<std::vector<UnitId>(Playthrough&)>;

OneUnit readUnit(WordReader& reader);
/// As many as follow, at least one.
SomeUnits readUnits(WordReader& reader);
/// A word that `let` may give to a unit.
std::string readUnitName(WordReader& reader);

}  // namespace campaign
