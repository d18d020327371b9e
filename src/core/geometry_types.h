#pragma once
// Small value types of sketch and screen geometry.
// Sketch coordinates are doubles in pixels at the standard scale, y growing downwards; angles are
// radians. Screen coordinates are 16-bit integers: floor(value + 0.5) clamped to -30000..30000.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plinthora {

// A point on the screen (16-bit, clamped to -30000..30000 by ToScreen).
struct ScreenPoint {
  std::int16_t h = 0;
  std::int16_t v = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct Vec2 {
  double x = 0;
  double y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

[[nodiscard]] inline Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
[[nodiscard]] inline Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
[[nodiscard]] inline Vec2 Scale(Vec2 a, double s) { return {a.x * s, a.y * s}; }
[[nodiscard]] inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
[[nodiscard]] inline double Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline constexpr int kScreenLimit = 30000;

// floor(value + 0.5), clamped to the screen range; NaN maps to 0.
// The limits are whole numbers, so clamping before the floor gives the same; within them the floor
// is the truncation, one lower for a negative fraction (no library call, no branch).
[[nodiscard]] inline int16_t ToScreen(double value) {
  if (!(value == value)) return 0;
  const double r = std::clamp(value + 0.5, -static_cast<double>(kScreenLimit), static_cast<double>(kScreenLimit));
  const int truncated = static_cast<int>(r);
  return static_cast<int16_t>(truncated - (static_cast<double>(truncated) > r ? 1 : 0));
}

// A screen rectangle; right and bottom are exclusive.
struct Rect16 {
  int16_t left = 32767;
  int16_t top = 32767;
  int16_t right = -32768;
  int16_t bottom = -32768;
  friend bool operator==(const Rect16&, const Rect16&) = default;

  [[nodiscard]] bool IsEmpty() const { return left >= right || top >= bottom; }
  [[nodiscard]] bool Contains(int h, int v) const { return h >= left && h < right && v >= top && v < bottom; }
};

inline constexpr Rect16 kEmptyRect{32767, 32767, -32768, -32768};
// Everything: a new sketch draws itself once in full.
inline constexpr Rect16 kWholeRect{-32640, -32640, 32639, 32639};

// Grows `into` to cover `r`; an empty `r` changes nothing.
inline void UnionRect(Rect16& into, const Rect16& r) {
  if (r.IsEmpty()) return;
  if (into.IsEmpty()) { into = r; return; }
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

[[nodiscard]] inline bool RectsIntersect(const Rect16& a, const Rect16& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

}  // namespace plinthora
