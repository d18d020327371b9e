#include "geometry/point_maps.h"

#include <array>
#include <cmath>
#include <numbers>

#include "geometry/angles.h"

namespace plinthora {

namespace {

constexpr double kPi = std::numbers::pi;

Vec2 SamePoint(Vec2 p, const TransformRecord&) { return p; }
double SameLength(double length, const TransformRecord&) { return length; }
double SameAngle(double angle, const TransformRecord&) { return angle; }

Vec2 TranslatePoint(Vec2 p, const TransformRecord& r) { return {p.x + r.tx, p.y + r.ty}; }

// Exact values are tested first, in this order, so that quarter and half turns stay exact.
Vec2 RotatePoint(Vec2 p, const TransformRecord& r) {
  const double dx = p.x - r.cx, dy = p.y - r.cy;
  if (r.c == 1) return p;
  if (r.s == 1) return {r.cx - dy, r.cy + dx};
  if (r.s == -1) return {r.cx + dy, r.cy - dx};
  if (r.c == -1) return {2 * r.cx - p.x, 2 * r.cy - p.y};
  return {r.cx + r.c * dx - r.s * dy, r.cy + r.c * dy + r.s * dx};
}

double RotateAngle(double angle, const TransformRecord& r) {
  if (r.c == 1) return angle;
  if (r.s == 1) return angle + kPi / 2;
  if (r.s == -1) return angle - kPi / 2;
  if (r.c == -1) return angle + kPi;
  return angle + std::atan(r.s / r.c) + (r.c < 0 ? kPi : 0);
}

Vec2 DilatePoint(Vec2 p, const TransformRecord& r) {
  return {r.cx + r.scale * (p.x - r.cx), r.cy + r.scale * (p.y - r.cy)};
}

double DilateLength(double length, const TransformRecord& r) { return length * r.scale; }

// A negative factor turns every direction around (a dilation by -k is one by k and a half turn),
// so arcs keep their end points on the images of theirs.
double DilateAngle(double angle, const TransformRecord& r) { return r.scale < 0 ? angle + kPi : angle; }

Vec2 ReflectPoint(Vec2 p, const TransformRecord& r) {
  const Vec2 a{r.ax, r.ay};
  const Vec2 d{r.bx - r.ax, r.by - r.ay};
  const double e = Dot(Sub(p, a), d) / Dot(d, d);
  return {2 * (a.x + e * d.x) - p.x, 2 * (a.y + e * d.y) - p.y};
}

// The direction turns by twice the angle from itself to the mirror's direction.
double ReflectAngle(double angle, const TransformRecord& r) {
  const Vec2 a{r.ax, r.ay};
  const Vec2 along{a.x + 100 * std::cos(angle), a.y + 100 * std::sin(angle)};
  const double phi = AngleBetween(along, a, {r.bx, r.by}).angle;
  return angle + 2 * phi;
}

constexpr std::array<PointMap, 5> kPointMaps = {{
    {MapType::kTranslate, TranslatePoint, SameLength, SameAngle},
    {MapType::kRotate, RotatePoint, SameLength, RotateAngle},
    {MapType::kDilate, DilatePoint, DilateLength, DilateAngle},
    {MapType::kReflect, ReflectPoint, SameLength, ReflectAngle},
    {MapType::kCopy, SamePoint, SameLength, SameAngle},
}};

constexpr bool MapsInOrder() {
  for (std::size_t i = 0; i < kPointMaps.size(); ++i)
    if (static_cast<std::size_t>(kPointMaps[i].type) != i) return false;
  return true;
}
static_assert(MapsInOrder(), "point maps are indexed by map type");

}  // namespace

const PointMap& PointMapFor(MapType type) { return kPointMaps[static_cast<std::size_t>(type)]; }

}  // namespace plinthora
