#pragma once
// The per-class payloads of sketch objects. Coordinates are sketch coordinates (doubles, y
// growing downwards); screen values are 16-bit and clamped to -30000..30000.

#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "core/geometry_types.h"
#include "text/mfs_node.h"

namespace plinthora {

struct PointPayload {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointPayload&, const PointPayload&) = default;
};

// Segments, rays, lines and axes. (x1, y1) and (x2, y2) are the two defining points; a screen
// point hits the object when the square of its cross product with (dx, dy), taken from the first
// point, is below lengthSquared16 (within 4 units).
struct StraightPayload {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double dx = 0, dy = 0;
  double slope = 0;           // dy / dx, meaningful only when dx != 0
  double lengthSquared16 = 0; // 16 (dx^2 + dy^2)
  std::array<ScreenPoint, 2> drawnEnds{};  // clipped to the square of +-20000
  friend bool operator==(const StraightPayload&, const StraightPayload&) = default;
};

// Circles and circle interiors.
struct CirclePayload {
  double cx = 0, cy = 0, radius = 0;
  ScreenPoint screenCentre{};
  std::int16_t screenRadius = 0;
  friend bool operator==(const CirclePayload&, const CirclePayload&) = default;
};

// Polygon interiors: vertices in order, their screen points, and a per-vertex work array.
struct PolygonPayload {
  std::vector<Vec2> vertices;
  std::vector<ScreenPoint> screenVertices;
  std::vector<std::int32_t> work;
  [[nodiscard]] std::uint16_t VertexCount() const { return static_cast<std::uint16_t>(vertices.size()); }
  friend bool operator==(const PolygonPayload&, const PolygonPayload&) = default;
};

// Arcs and arc interiors. Angles are radians measured as direction angles from the centre;
// orientation is -1 or +1 for a true arc and 0 for a straight arc, which keeps its two end points
// in (cx, cy, radius, startAngle) as x1, y1, x2, y2.
struct ArcPayload {
  double cx = 0, cy = 0, radius = 0, startAngle = 0, endAngle = 0;
  std::int32_t orientation = 0;
  Vec2 start{}, end{};
  ScreenPoint screenCentre{};
  std::int16_t screenRadius = 0;
  ScreenPoint screenStart{}, screenEnd{};
  double startPseudo = 0, endPseudo = 0;  // endPseudo >= startPseudo
  // Cached parameterisation, valid while cacheCount equals the object's recomputeCount. The cache is
  // derived (placing a label on the arc fills it, for one), so equal arcs may differ in it.
  double arcLength = 0, halfClosure = 0, total = 0, lowBreak = 0, highBreak = 0;
  std::int32_t cacheCount = -1;
  friend bool operator==(const ArcPayload& a, const ArcPayload& b) {
    return a.cx == b.cx && a.cy == b.cy && a.radius == b.radius && a.startAngle == b.startAngle &&
           a.endAngle == b.endAngle && a.orientation == b.orientation && a.start == b.start && a.end == b.end &&
           a.screenCentre == b.screenCentre && a.screenRadius == b.screenRadius && a.screenStart == b.screenStart &&
           a.screenEnd == b.screenEnd && a.startPseudo == b.startPseudo && a.endPseudo == b.endPseudo;
  }
};

// Text-like objects (captions, measurements, calculations): the formatted text they show. The text's
// box has its top-left corner at the top-left of the object's bounds, which hold where the text is
// (the payload's saved state, which moves and is copied); layout gives the box its size.
struct TextPayload {
  MfsTree text;

  TextPayload() = default;
  TextPayload(const TextPayload& other) : text(other.text ? MfsClone(*other.text) : MfsTree{}) {}
  TextPayload(TextPayload&&) noexcept = default;
  TextPayload& operator=(const TextPayload& other) {
    if (this != &other) text = other.text ? MfsClone(*other.text) : MfsTree{};
    return *this;
  }
  TextPayload& operator=(TextPayload&&) noexcept = default;
  friend bool operator==(const TextPayload& a, const TextPayload& b) { return MfsTreesEqual(a.text.get(), b.text.get()); }
};

// A payload kept on the heap, with value semantics: large, rarer payloads live here so that every
// object stays small (objects are walked by the hundred thousand on every drag movement).
template <typename T>
class Boxed {
 public:
  Boxed() : value_(std::make_unique<T>()) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
  Boxed(const Boxed& other) : value_(std::make_unique<T>(*other)) {}
  Boxed(Boxed&& other) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) value_ = std::make_unique<T>(*other);
    return *this;
  }
  Boxed& operator=(Boxed&& other) noexcept = default;
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  friend bool operator==(const Boxed& a, const Boxed& b) { return *a == *b; }

 private:
  std::unique_ptr<T> value_;
};

// Every payload; which one an object holds follows from its class (see PayloadForClass).
using Payload = std::variant<std::monostate, PointPayload, StraightPayload, CirclePayload,
                             Boxed<PolygonPayload>, Boxed<ArcPayload>, Boxed<TextPayload>>;

// The arc or polygon payload, or null when the payload is another one.
[[nodiscard]] inline ArcPayload* ArcIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<ArcPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const ArcPayload* ArcIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<ArcPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline PolygonPayload* PolygonIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<PolygonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const PolygonPayload* PolygonIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<PolygonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}

[[nodiscard]] inline TextPayload* TextIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<TextPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const TextPayload* TextIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<TextPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}

enum class ObjectClass : std::int32_t;

// A fresh, zeroed payload for an object of class `objectClass`.
[[nodiscard]] Payload PayloadForClass(ObjectClass objectClass);

}  // namespace plinthora
