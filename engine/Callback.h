// The functions of a script that a game calls by name.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/Events.h"
#include "engine/Task.h"

namespace campaign {

class MapScript;

/// Thrown at a wait to end a run that its script has stopped, such as a scene when the map's ending has begun.
/// The run's task then ends quietly, as if its callback had returned.
struct RunStopped {};

/// An entry in a script's table of names. It enters itself when the script is constructed, so a saved game
/// finds it in a script that has never run `onGameStart`.
class NamedCallback {
 public:
  NamedCallback(const NamedCallback&) = delete;
  NamedCallback& operator=(const NamedCallback&) = delete;

  [[nodiscard]] std::string_view name() const { return callbackName; }

  /// The task fails with `std::invalid_argument` if the callback reads another kind of event.
  virtual Task run(Event event) const = 0;

 protected:
  /// The name must outlive the script.
  NamedCallback(MapScript& script, std::string_view name);
  ~NamedCallback() = default;

  [[noreturn]] void refuseEvent() const;
  /// Throws the failure again, as `std::runtime_error`, with the callback's name before its message.
  [[noreturn]] void failInside(const std::exception& failure) const;
  /// Tell the script that a run which the game started has begun, and has come to its end. False if the script turns
  /// the run away (`MapScript::admitsRun`): it then does nothing, and has no end to tell.
  [[nodiscard]] bool beginRun(bool startedByGame, const Event& event) const;
  void finishRun(bool startedByGame) const;

 private:
  MapScript* script;
  std::string_view callbackName;
};

/// Whether a callback with this parameter reads events of type `E`: it is `E`, or a variant that lists `E`.
template <class Parameter, class E>
inline constexpr bool readsEvent = std::same_as<Parameter, E>;
template <class... Alternatives, class E>
inline constexpr bool readsEvent<std::variant<Alternatives...>, E> = (std::same_as<Alternatives, E> || ...);

template <class Signature>
class Callback;

/// A callback that returns `void` or `Task` and takes nothing, one event, or a variant of events.
template <class Result, class... Parameter>
class Callback<Result(Parameter...)> final : public NamedCallback {
  static_assert(std::same_as<Result, void> || std::same_as<Result, Task>, "a callback returns void or Task");
  static_assert(sizeof...(Parameter) <= 1, "a callback takes one event at most");
  static_assert((!std::is_reference_v<Parameter> && ...), "a callback takes its event by value");

 public:
  Callback(MapScript& script, std::string_view name, std::function<Result(Parameter...)> body)
      : NamedCallback{script, name}, body{std::move(body)} {}

  Result operator()(Parameter... event) const { return body(std::move(event)...); }

  Task run([[maybe_unused]] Event event) const override {
    const bool startedByGame = co_await Task::StartedByGame{.callback = name()};
    if (!beginRun(startedByGame, event)) co_return;
    try {
      if constexpr (std::same_as<Result, void>) {
        body(take<Parameter>(event)...);
      } else {
        try {
          Task steps = body(take<Parameter>(event)...);
          co_await steps;
        } catch (const RunStopped&) {
          if (!startedByGame) throw;
        }
      }
    } catch (const std::exception& failure) {
      // The game names the callback that it started; one played inside it, such as a queued scene, names itself.
      if (startedByGame) throw;
      failInside(failure);
    }
    finishRun(startedByGame);
  }

 private:
  template <class P>
  P take(Event& event) const {
    return std::visit(
        [this]<class E>(E& given) -> P {
          if constexpr (readsEvent<P, E>) {
            return std::move(given);
          } else {
            refuseEvent();
          }
        },
        event);
  }

  std::function<Result(Parameter...)> body;
};

/// A reference to a callback that reads events of type `E` or reads nothing. No other converts to it.
template <class E>
class CallbackFor {
 public:
  template <class Result, class... Parameter>
  CallbackFor(const Callback<Result(Parameter...)>& callback) requires((readsEvent<Parameter, E> && ...))
      : callback{&callback} {}

  [[nodiscard]] std::string_view name() const { return callback->name(); }
  Task operator()(E event = {}) const { return callback->run(std::move(event)); }

  bool operator==(const CallbackFor&) const = default;

 private:
  const NamedCallback* callback;
};

/// A callback that can be called without an event.
using PlainCallback = CallbackFor<NoEvent>;

}  // namespace campaign

/// Declares the member `name`, a callback under that name. Its body follows:
///
///     SCRIPT_CALLBACK(Task, reachedShore, EnterTile entry) { ... }
///
/// The one member is registered, removed, queued and called directly.
#define SCRIPT_CALLBACK(Result, name, ...)                                                                \
  ::campaign::Callback<Result(__VA_ARGS__)> name{*this, #name,                                            \
                                                 [this](auto... event) { return name##Body(event...); }}; \
  Result name##Body(__VA_ARGS__)
