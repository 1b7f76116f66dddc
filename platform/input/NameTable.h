#pragma once
// Enum values named by a table in enum order, looked up both ways.

#include <array>
#include <optional>
#include <string_view>

namespace platform {

template <class E, size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

template <class E, size_t N>
std::optional<E> ValueIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace platform
