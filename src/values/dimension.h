#pragma once
// The dimension of a value: the power of angle and the power of distance, plus a flag telling that
// the value mixes dimensions in a way that has none (the logarithm of a length, a length plus an
// angle). A length is angle^0 distance^1, an area distance^2, an angle angle^1, a ratio neither.
// Powers stay within the 16-bit range of the document records; arithmetic that would leave it
// marks the result inconsistent instead. An inconsistent dimension computed from an expression has
// no powers (both 0).

#include <cstdint>

namespace plinthora {

struct Dimension {
  int anglePower = 0;
  int distancePower = 0;
  bool inconsistent = false;

  [[nodiscard]] bool HasPower() const { return anglePower != 0 || distancePower != 0; }
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

inline constexpr int kMaxDimensionPower = 32767;

}  // namespace plinthora
