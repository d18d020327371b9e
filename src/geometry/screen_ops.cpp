// Screen geometry and hit tests of points, circles and polygon interiors (straight objects and arcs
// have theirs beside the rest of their geometry), the polygon payload's set-up and the point's
// state copy.

#include <algorithm>
#include <cmath>

#include "core/construct.h"
#include "core/sketch.h"
#include "geometry/class_ops.h"
#include "geometry/region_tests.h"
#include "geometry/screen_bounds.h"
#include "geometry/straight.h"

namespace plinthora {

void RefreshPoint(SketchObject& object) {
  const PointPayload& p = object.point();
  const int h = ToScreen(p.x), v = ToScreen(p.y);
  const int s = TheEngine().preferences.pointSize;
  // Screen positions lie within kScreenLimit, so a point size that keeps every side within 16 bits
  // needs no clamping (the same sides, fewer steps at every sample of a locus).
  constexpr int kUnclampedSize = 32767 - 1 - kScreenLimit;
  if (s >= 0 && s <= kUnclampedSize) {
    object.bounds = {static_cast<std::int16_t>(h - s), static_cast<std::int16_t>(v - s),
                     static_cast<std::int16_t>(h + s + 1), static_cast<std::int16_t>(v + s + 1)};
    return;
  }
  auto clamp = [](int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); };
  object.bounds = {clamp(h - s), clamp(v - s), clamp(h + s + 1), clamp(v + s + 1)};
}

bool HitAlwaysPoint(const SketchObject&, int, int) { return true; }
bool HitAlwaysRect(const SketchObject&, const Rect16&) { return true; }

void RefreshCircle(SketchObject& object) {
  CirclePayload& c = object.circle();
  c.screenCentre = {ToScreen(c.cx), ToScreen(c.cy)};
  c.screenRadius = ToScreen(c.radius);
  ScreenBounds bounds;
  bounds.Add(c.cx - c.radius, c.cy - c.radius);
  bounds.Add(c.cx + c.radius, c.cy + c.radius);
  object.bounds = bounds.Rect(static_cast<int>(kHitTolerance));
}

bool HitTestCirclePoint(const SketchObject& object, int h, int v) {
  const CirclePayload& c = object.circle();
  return std::fabs(std::hypot(h - c.cx, v - c.cy) - c.radius) <= kHitTolerance;
}

bool HitTestCircleInteriorPoint(const SketchObject& object, int h, int v) {
  const CirclePayload& c = object.circle();
  return std::hypot(h - c.cx, v - c.cy) <= c.radius;
}

bool HitTestCircleRect(const SketchObject& object, const Rect16& rect) {
  // The circle line crosses the rectangle: the rectangle's nearest point lies inside the circle and
  // its farthest corner outside.
  const CirclePayload& c = object.circle();
  const double nearestX = std::clamp(c.cx, static_cast<double>(rect.left), static_cast<double>(rect.right));
  const double nearestY = std::clamp(c.cy, static_cast<double>(rect.top), static_cast<double>(rect.bottom));
  const double farthestX = std::max(std::fabs(c.cx - rect.left), std::fabs(c.cx - rect.right));
  const double farthestY = std::max(std::fabs(c.cy - rect.top), std::fabs(c.cy - rect.bottom));
  return std::hypot(nearestX - c.cx, nearestY - c.cy) <= c.radius && std::hypot(farthestX, farthestY) >= c.radius;
}

void RefreshPolygon(SketchObject& object) {
  PolygonPayload& polygon = object.polygon();
  polygon.screenVertices.resize(polygon.vertices.size());
  ScreenBounds bounds;
  for (std::size_t i = 0; i < polygon.vertices.size(); ++i) {
    polygon.screenVertices[i] = {ToScreen(polygon.vertices[i].x), ToScreen(polygon.vertices[i].y)};
    bounds.Add(polygon.screenVertices[i]);
  }
  object.bounds = bounds.Rect(1);
}

bool HitTestPolygonPoint(const SketchObject& object, int h, int v) {
  const std::vector<Vec2>& vertices = object.polygon().vertices;
  return PointInPolygon(vertices.data(), vertices.size(), {static_cast<double>(h), static_cast<double>(v)});
}

bool HitTestPolygonRect(const SketchObject& object, const Rect16& rect) {
  const std::vector<Vec2>& v = object.polygon().vertices;
  if (v.empty()) return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (SegmentMeetsRect(v[i], v[(i + 1) % v.size()], rect)) return true;
  const Vec2 rectCentre{(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0};
  return PointInPolygon(v.data(), v.size(), rectCentre);
}

bool InitPolygonPayload(SketchObject* object, const PayloadArguments* arguments) {
  if (object == nullptr) return true;  // nothing of the arguments is owned here
  std::size_t count = 0;
  const Construction construction = object->construction;
  const SketchObject* first = object->Parent(0);
  if (construction == Construction::kFree || first == nullptr) {
    count = arguments ? static_cast<std::size_t>(std::max(arguments->vertexCount, 0)) : 0;
  } else if (first->objectClass == ObjectClass::kPolygonInterior) {
    count = first->polygon().vertices.size();  // an image of a polygon
  } else {
    count = object->ParentCount();
  }
  if (count > 0xFFFF) return false;
  PolygonPayload& polygon = object->polygon();
  polygon.vertices.assign(count, Vec2{});
  polygon.screenVertices.assign(count, ScreenPoint{});
  polygon.work.assign(count, 0);
  return true;
}

void CopyPointState(const SketchObject& from, SketchObject& to) {
  to.exists = from.exists;
  to.point() = from.point();
}

}  // namespace plinthora
