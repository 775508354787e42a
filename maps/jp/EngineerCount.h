#pragma once

#include <optional>
#include <string_view>

#include "library/BasicMap.h"

namespace campaign {

/// Two engineers who must be in an area at the same time. A mission's progress is the number of those counted there.
class EngineerCount {
 public:
  struct Engineer {
    int number;  ///< 1 or 2.
    SavedKey<UnitId> id;
    SavedVariable<bool> counted;
  };

  /// The ids are saved as "engineer1" and "engineer2", and whether each is counted under the given key.
  EngineerCount(BasicMap& map, MissionId mission, std::string_view firstCountedKey, std::string_view secondCountedKey);

  /// Null for any other unit.
  [[nodiscard]] Engineer* find(UnitId unit);
  /// Counts the engineer. False if it is counted already.
  bool arrive(Engineer& engineer);
  /// Takes the engineer off the count. False if it was not counted.
  bool leave(Engineer& engineer);
  [[nodiscard]] bool bothCounted() const { return first.counted && second.counted; }

  Engineer first;
  Engineer second;

 private:
  Utils& utils;
  MissionId mission;
};

}  // namespace campaign
