// Typed access to the numbers in the saved game.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MapScript.h"
#include "library/Stage.h"

namespace campaign {

/// A count, a real number, a flag or an id, as the saved game holds it.
template <class T>
constexpr double toSaved(T value) {
  if constexpr (Enumeration<T>) {
    return number(value);
  } else {
    return value;
  }
}

/// The numbers that a saved value may hold; -1, a key never stored, is always among them.
struct SavedRange {
  double lowest = -std::numeric_limits<double>::max();
  double highest = std::numeric_limits<double>::max();
};

/// A saved whole number lies between `-SAVED_WHOLE_NUMBERS` and `SAVED_WHOLE_NUMBERS`, the bounds excluded, so that
/// the sum or difference of two of them never overflows.
inline constexpr int SAVED_WHOLE_NUMBERS = 1 << 30;

/// What a T may hold in the saved game: any finite number for a real number or a flag, a unit id or -1 for a unit,
/// and a whole number within `SAVED_WHOLE_NUMBERS` for any other.
template <class T>
constexpr SavedRange savedRange() {
  if constexpr (std::same_as<T, double> || std::same_as<T, bool>) {
    return {};
  } else if constexpr (std::same_as<T, UnitId>) {
    return {-1, UNIT_IDS - 1};
  } else {
    return {-SAVED_WHOLE_NUMBERS + 1, SAVED_WHOLE_NUMBERS - 1};
  }
}

/// A number read with `readSavedNumber`, as a T: a key never stored gives -1, or false for a flag.
template <class T>
constexpr T fromSaved(double value) {
  if constexpr (std::same_as<T, double>) {
    return value;
  } else if constexpr (std::same_as<T, bool>) {
    return value == 1;
  } else {
    return static_cast<T>(static_cast<int>(value));
  }
}

/// The number saved under the key, -1 if it was never stored. A saved game is a file that a player may edit or cut
/// short: a number that is NaN, infinite or out of the range reads as never stored, and the console says so with its
/// key.
double readSavedNumber(ScriptManager& engine, std::string_view key, SavedRange range);

/// The value saved under the key, as `readSavedNumber` checks it for a T.
template <class T>
T readSaved(ScriptManager& engine, std::string_view key) {
  return fromSaved<T>(readSavedNumber(engine, key, savedRange<T>()));
}

/// A number of entries saved under the key, from 0 to `most`, or -1 if it was never stored or out of that range.
/// `most` is what the game can hold, so that no saved count makes a loop run past it.
int readSavedCount(ScriptManager& engine, std::string_view key, int most);

/// The key of one element of a saved list: "<name>_<index>".
std::string savedListKey(std::string_view saveName, int index);

/// A trigger name that is no callback's, shared by several registrations: declared once, as a member of its script.
class TriggerLabel {
 public:
  /// The name must outlive the script.
  TriggerLabel(MapScript& script, std::string_view name) : name{name} { script.declareName(NameKind::trigger, name); }

  operator TriggerName() const { return TriggerName::declared(name); }
  [[nodiscard]] std::string_view text() const { return name; }

 private:
  std::string_view name;
};

/// The name of a saved list, whose keys are "<name>_...": declared once, as a member of its script.
class SavedListName {
 public:
  /// The name must outlive the script.
  SavedListName(MapScript& script, std::string_view name) : name{name} {
    script.declareName(NameKind::savedList, name);
  }

  [[nodiscard]] std::string_view text() const { return name; }
  /// "<name>_<index>".
  [[nodiscard]] std::string key(int index) const { return savedListKey(name, index); }

 private:
  std::string_view name;
};

/// Keys made from a pattern with "%i" in it, such as "plane%i": declared once, as a member of its script.
class KeyPattern {
 public:
  /// The pattern must outlive the script.
  KeyPattern(MapScript& script, std::string_view pattern) : pattern{pattern} {
    script.declareName(NameKind::keyPattern, pattern);
  }

  [[nodiscard]] std::string key(int value) const;

 private:
  std::string_view pattern;
};

/// A value that lives in the saved game alone, such as a unit handed from an event to a later scene.
template <class T>
class SavedKey {
 public:
  /// The key must outlive the script.
  SavedKey(MapScript& script, std::string_view key, NameKind kind = NameKind::savedKey)
      : engine{script.engine}, key{key} {
    script.declareName(kind, key);
  }

  void store(T value) const { engine.storeValue(key, toSaved(value)); }
  [[nodiscard]] T read() const { return readSaved<T>(engine, key); }
  /// The number saved, within the range (`readSavedNumber`).
  [[nodiscard]] double read(SavedRange range) const { return readSavedNumber(engine, key, range); }
  void erase() const { engine.deleteValue(key); }

 private:
  ScriptManager& engine;
  std::string_view key;
};

/// Units marked in the saved game, one flag "<name>_<unit id>" each, such as those already counted once.
class SavedUnitMarks {
 public:
  SavedUnitMarks(MapScript& script, std::string_view name) : engine{script.engine}, name{name} {
    script.declareName(NameKind::savedList, name);
  }

  [[nodiscard]] bool has(UnitId unit) const { return readSaved<bool>(engine, key(unit)); }
  void mark(UnitId unit) const { engine.storeValue(key(unit), 1); }
  /// Marks the unit. True if it was not marked before: for a unit that a goal counts once, whichever way it goes,
  /// though it may come back, captured and taken back or a nest cleared and manned again.
  bool markFirstTime(UnitId unit) const {
    if (has(unit)) return false;
    mark(unit);
    return true;
  }
  void unmark(UnitId unit) const { engine.deleteValue(key(unit)); }

 private:
  [[nodiscard]] std::string key(UnitId unit) const { return savedListKey(name, number(unit)); }

  ScriptManager& engine;
  std::string_view name;
};

/// A tile that lives in the saved game under two keys.
class SavedTile {
 public:
  SavedTile(MapScript& script, std::string_view keyX, std::string_view keyY) : x{script, keyX}, y{script, keyY} {}

  void store(Tile tile) const;
  /// Nothing if it was never stored.
  [[nodiscard]] std::optional<Tile> read() const;
  void erase() const;

 private:
  SavedKey<int> x;
  SavedKey<int> y;
};

class SavedVariableBase;

/// A script that knows its saved variables, in the order they are declared.
class SavingScript : public StagedScript {
 public:
  using StagedScript::StagedScript;

 protected:
  void storeSavedVariables() const;
  void loadSavedVariables();

 private:
  friend SavedVariableBase;
  std::vector<SavedVariableBase*> savedVariables;
};

class SavedVariableBase {
 public:
  SavedVariableBase(const SavedVariableBase&) = delete;
  SavedVariableBase& operator=(const SavedVariableBase&) = delete;

  void store() const { key.store(value); }
  /// Reads the variable back. It becomes -1 if it was never stored.
  void load() { value = key.read(range); }

 protected:
  SavedVariableBase(SavingScript& script, std::string_view key, double start, SavedRange range);
  ~SavedVariableBase() = default;

  SavedKey<double> key;
  double value;
  SavedRange range;
};

/// A variable of a map that is mirrored in the saved game: it stores itself whenever it is set.
template <class T>
class SavedVariable : public SavedVariableBase {
 public:
  SavedVariable(SavingScript& script, std::string_view key, T start)
      : SavedVariableBase{script, key, toSaved(start), savedRange<T>()} {}

  [[nodiscard]] T get() const { return fromSaved<T>(value); }
  operator T() const { return get(); }

  SavedVariable& operator=(T newValue) {
    value = toSaved(newValue);
    store();
    return *this;
  }
  SavedVariable& operator+=(T change) { return *this = get() + change; }
  SavedVariable& operator-=(T change) { return *this = get() - change; }
};

/// The most that a `SavedCount` may hold.
struct Cap {
  int value = std::numeric_limits<int>::max();
};

/// A saved count from 0, which a counted mission takes as its progress when it starts.
class SavedCount {
 public:
  SavedCount(SavingScript& script, std::string_view key, Cap cap = {}) : count{script, key, 0}, cap{cap} {}

  operator int() const { return count; }
  void set(int value) { count = std::min(value, cap.value); }
  void increment() { set(count + 1); }

 private:
  SavedVariable<int> count;
  Cap cap;
};

}  // namespace campaign
