#pragma once
// Intersections of straight objects, circles and arcs, and the rules of the intersection
// constructions 9 and 11..14.

#include <optional>

#include "core/sketch_object.h"
#include "geometry/straight.h"

namespace plinthora {

// Below this determinant two straight objects are parallel.
inline constexpr double kParallelDeterminant = 1e-8;
// Band around the radius within which a line is tangent to a circle.
inline constexpr double kTangencyBand = 0.0002;
// Distance slack at the ends of rays and segments when they meet circles.
inline constexpr double kEndSlack = 0.00005;

// A circle, circle interior or true arc: centre and radius, and the arc when it is one.
struct CircleDatum {
  Vec2 centre;
  double radius = 0;
  const ArcPayload* arc = nullptr;
};
[[nodiscard]] std::optional<CircleDatum> CircleDataOf(const SketchObject& object);

[[nodiscard]] std::optional<Vec2> IntersectLines(const StraightDatum& first, const StraightDatum& second);

// side +1 takes the root with the lower parameter along the line, -1 the higher; for an arc the side
// is multiplied by the arc's orientation first.
[[nodiscard]] std::optional<Vec2> IntersectLineCircle(const StraightDatum& line, const CircleDatum& circle, int side);

// side +1 gives the intersection on the left of the direction from the first centre to the second,
// as seen on the screen.
[[nodiscard]] std::optional<Vec2> IntersectCircles(const CircleDatum& first, const CircleDatum& second, int side);

// The point of intersection construction 9, 11, 12, 13 or 14 with these two parents. Without
// fallBack the construction's own side alone is tried (the Construct menu's test of which sides
// give points); with it the other side stands in when the own side gives nothing.
[[nodiscard]] std::optional<Vec2> IntersectionPoint(Construction construction, const SketchObject& first,
                                                    const SketchObject& second, bool fallBack);

}  // namespace plinthora
