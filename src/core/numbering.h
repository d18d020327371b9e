#pragma once
// Identities (constructions, kinds, classes, result codes) are scoped enumerations; tables are
// indexed by them and documents store their numbers. These two conversions are the only way from
// an identity to its number.

#include <cstddef>
#include <type_traits>

namespace plinthora {

template <typename E>
  requires std::is_enum_v<E>
[[nodiscard]] constexpr int NumberOf(E value) {
  return static_cast<int>(value);
}

template <typename E>
  requires std::is_enum_v<E>
[[nodiscard]] constexpr std::size_t IndexOf(E value) {
  return static_cast<std::size_t>(value);
}

}  // namespace plinthora
