#pragma once
// Small geometric tests shared by the hit tests of the classes: nearest points on segments and
// whether segments, circles and arcs meet a screen rectangle.

#include "core/geometry_types.h"

namespace plinthora {

// The parameter in [0, 1] of the point of segment a-b nearest to p (0 for a zero-length segment).
[[nodiscard]] double NearestOnSegment(Vec2 a, Vec2 b, Vec2 p);
[[nodiscard]] double DistanceToSegment(Vec2 a, Vec2 b, Vec2 p);

[[nodiscard]] bool PointInRect(Vec2 p, const Rect16& rect);
[[nodiscard]] bool SegmentMeetsRect(Vec2 a, Vec2 b, const Rect16& rect);

// The points where the circle crosses the segment a-b (0, 1 or 2 of them); returns how many.
int CircleSegmentCrossings(Vec2 centre, double radius, Vec2 a, Vec2 b, Vec2 out[2]);

// Even-odd rule.
[[nodiscard]] bool PointInPolygon(const Vec2* vertices, std::size_t count, Vec2 p);

}  // namespace plinthora
