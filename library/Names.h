// The members of the game's enumerations by name, for tools that read or print them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "library/Constants.h"
#include "library/Units.h"

namespace campaign {

template <Enumeration E>
struct NamedMember {
  E value;
  std::string_view name;
};

/// Every member of `Units` or of an enumeration of Constants.h.
template <Enumeration E>
std::span<const NamedMember<E>> membersOf();

template <>
std::span<const NamedMember<ComponentType>> membersOf();
template <>
std::span<const NamedMember<AiState>> membersOf();
template <>
std::span<const NamedMember<AiOrder>> membersOf();
template <>
std::span<const NamedMember<AiOrderFlag>> membersOf();
template <>
std::span<const NamedMember<InteractionButton>> membersOf();
template <>
std::span<const NamedMember<MissionStatus>> membersOf();
template <>
std::span<const NamedMember<FaceDirection>> membersOf();
template <>
std::span<const NamedMember<ControllerButton>> membersOf();
template <>
std::span<const NamedMember<Units>> membersOf();

template <Enumeration E>
std::optional<std::string_view> nameOf(E value) {
  for (const auto& member : membersOf<E>()) {
    if (member.value == value) return member.name;
  }
  return std::nullopt;
}

template <Enumeration E>
std::optional<E> memberNamed(std::string_view name) {
  for (const auto& member : membersOf<E>()) {
    if (member.name == name) return member.value;
  }
  return std::nullopt;
}

}  // namespace campaign
