/*
 * Computes where straight objects, circles and arcs cross. IntersectionPoint picks the routine
 * from the construction code and the parents' current shapes: IntersectLines for two straights,
 * IntersectLineCircle for a straight and a circle or arc, and IntersectCircles for two circles or
 * arcs. Each pair of shapes has up to two crossing points, and the side argument chooses one of
 * them. When fallBack is set, the other side is tried if the first gives no point. A parent that
 * is an arc also rejects any point that OnArc puts off the arc.
 */
#include "geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcs.h"

namespace plinthora {

namespace {

// t is the parameter along p1 to p2: a segment takes [0, 1] widened by slack at both ends, a ray
// takes everything from -slack on, and a line takes every t.
bool WithinType(StraightType type, double t, double slack) {
  switch (type) {
    case StraightType::kSegment: return t >= -slack && t <= 1 + slack;
    case StraightType::kRay: return t >= -slack;
    case StraightType::kLine: return true;
  }
  // Reached only for a value outside the three listed types.
  return false;
}

// The two roots of A z^2 + B z + C(r) = 0 in one coordinate, tested against the radius band:
// none when the line misses the circle of radius r + band, both roots at the touching point when
// it misses the circle of radius r - band, otherwise the two roots for the exact radius.
// cOffset is C without the -r^2 term.
bool SolveAgainstBand(double a, double b, double cOffset, double r, double& low, double& high) {
  // The C term is cOffset minus radius squared, so the same quadratic can be tested against the
  // widened, narrowed and exact radius.
  auto discriminant = [&](double radius) { return b * b - 4 * a * (cOffset - radius * radius); };
  if (discriminant(r + kTangencyBand) < 0) return false;
  // The narrowed radius is clamped at 0. A positive discriminant there means a true crossing;
  // otherwise the line only grazes the band and counts as tangent, with one double root.
  if (discriminant(std::max(r - kTangencyBand, 0.0)) > 0) {
    const double root = std::sqrt(discriminant(r));
    low = (-b - root) / (2 * a);
    high = (-b + root) / (2 * a);
  } else {
    low = high = -b / (2 * a);
  }
  return true;
}

}  // namespace

// The arc pointer is kept so that later steps can flip the side by its orientation and test OnArc.
// An arc with orientation 0 gives no circle data.
std::optional<CircleDatum> CircleDataOf(const SketchObject& object) {
  if (const auto* c = std::get_if<CirclePayload>(&object.payload)) return CircleDatum{{c->cx, c->cy}, c->radius, nullptr};
  if (const auto* a = ArcIf(object.payload); a && a->orientation != 0)
    return CircleDatum{{a->cx, a->cy}, a->radius, a};
  return std::nullopt;
}

std::optional<Vec2> IntersectLines(const StraightDatum& first, const StraightDatum& second) {
  const Vec2 d1 = first.Direction();
  const Vec2 d2 = second.Direction();
  // det is the cross product of the two directions. For (0,0)-(2,0) and (1,-1)-(1,1), det = 4, w =
  // (1,-1), t = u = 0.5, and the point is (1,0).
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(det) < kParallelDeterminant) return std::nullopt;
  const Vec2 w = Sub(second.p1, first.p1);
  const double t = (w.x * d2.y - w.y * d2.x) / det;
  const double u = (w.x * d1.y - w.y * d1.x) / det;
  // Slack 0: a segment or ray must contain the crossing exactly.
  if (!WithinType(first.Type(), t, 0) || !WithinType(second.Type(), u, 0)) return std::nullopt;
  return Add(first.p1, Scale(d1, t));
}

std::optional<Vec2> IntersectLineCircle(const StraightDatum& line, const CircleDatum& circle, int side) {
  const Vec2 p1 = line.p1;
  const Vec2 d = line.Direction();
  const double r = circle.radius;
  const double cx = circle.centre.x, cy = circle.centre.y;
  double tLow = 0, tHigh = 0, slack = 0;
  // A vertical line has no slope to solve with, so y is found from the horizontal offset to the
  // centre.
  if (d.x == 0) {
    if (d.y == 0) return std::nullopt;
    // Vertical: the distance from the centre is |x1 - cx|.
    const double offset = p1.x - cx;
    const double offsetSquared = offset * offset;
    if (offsetSquared > (r + kTangencyBand) * (r + kTangencyBand)) return std::nullopt;
    double yLow = cy, yHigh = cy;
    // Inside the narrowed radius the line crosses twice. Within the band both points sit level
    // with the centre, at cy.
    if (!(offsetSquared > (r - kTangencyBand) * (r - kTangencyBand))) {
      const double half = std::sqrt(r * r - offsetSquared);
      yLow = cy - half;
      yHigh = cy + half;
    }
    tLow = (yLow - p1.y) / d.y;
    tHigh = (yHigh - p1.y) / d.y;
    slack = std::fabs(kEndSlack / d.y);
  } else {
    const double m = d.y / d.x;
    // Solving in x when |slope| is at most 1, and in y otherwise, keeps the divisor the larger
    // direction component.
    if (std::fabs(m) <= 1) {
      // y = m x + k
      const double k = p1.y - m * p1.x;
      double xLow = 0, xHigh = 0;
      if (!SolveAgainstBand(1 + m * m, 2 * (m * (k - cy) - cx), cx * cx + (k - cy) * (k - cy), r, xLow, xHigh))
        return std::nullopt;
      tLow = (xLow - p1.x) / d.x;
      tHigh = (xHigh - p1.x) / d.x;
      slack = std::fabs(kEndSlack / d.x);
    } else {
      // x = n y + k
      const double n = d.x / d.y;
      const double k = p1.x - n * p1.y;
      double yLow = 0, yHigh = 0;
      if (!SolveAgainstBand(1 + n * n, 2 * (n * (k - cx) - cy), cy * cy + (k - cx) * (k - cx), r, yLow, yHigh))
        return std::nullopt;
      tLow = (yLow - p1.y) / d.y;
      tHigh = (yHigh - p1.y) / d.y;
      slack = std::fabs(kEndSlack / d.y);
    }
  }
  // The order of the two roots depends on the sign of the direction, so they are sorted by
  // parameter.
  if (tLow > tHigh) std::swap(tLow, tHigh);
  // On an arc, the side is multiplied by its orientation, so +1 picks the lower-parameter root
  // only on arcs of orientation +1.
  const int sign = circle.arc ? side * circle.arc->orientation : side;
  const double t = sign > 0 ? tLow : tHigh;
  if (!WithinType(line.Type(), t, slack)) return std::nullopt;
  const Vec2 point = Add(p1, Scale(d, t));
  if (circle.arc && !OnArc(point, *circle.arc)) return std::nullopt;
  return point;
}

std::optional<Vec2> IntersectCircles(const CircleDatum& first, const CircleDatum& second, int side) {
  const Vec2 d = Sub(second.centre, first.centre);
  const double d2 = Dot(d, d);
  const double r1 = first.radius, r2 = second.radius;
  // w is negative when the circles are apart or one lies inside the other. Centres (0,0) and (2,0)
  // with radii 2 and 2 give w = 12 × 4 = 48.
  const double w = ((r1 + r2) * (r1 + r2) - d2) * (d2 - (r1 - r2) * (r1 - r2));
  if (d2 == 0 || w < 0) return std::nullopt;
  const double l = d2 + r1 * r1 - r2 * r2;
  const double t = std::sqrt(w);
  if (std::isnan(t)) return std::nullopt;
  // l along d gives the foot of the chord, and t along the normal gives the half-chord. In the
  // example, side +1 gives (8, -13.86) / 8 = (1, -1.73).
  const Vec2 offset = side > 0 ? Vec2{d.x * l + d.y * t, d.y * l - d.x * t} : Vec2{d.x * l - d.y * t, d.y * l + d.x * t};
  const Vec2 point = Add(first.centre, Scale(offset, 1 / (2 * d2)));
  if (first.arc && !OnArc(point, *first.arc)) return std::nullopt;
  if (second.arc && !OnArc(point, *second.arc)) return std::nullopt;
  return point;
}

std::optional<Vec2> IntersectionPoint(Construction construction, const SketchObject& first, const SketchObject& second,
                                      bool fallBack) {
  const std::optional<StraightDatum> firstStraight = StraightDataOf(first);
  const std::optional<StraightDatum> secondStraight = StraightDataOf(second);
  if (construction == Construction::kIntersectStraights) {
    if (!firstStraight || !secondStraight) return std::nullopt;
    return IntersectLines(*firstStraight, *secondStraight);
  }
  if (construction == Construction::kIntersectStraightCurveFirst || construction == Construction::kIntersectStraightCurveSecond) {
    if (!firstStraight) return std::nullopt;
    // A curve parent that is read as straight is met as a line.
    if (secondStraight) return IntersectLines(*firstStraight, *secondStraight);
    const std::optional<CircleDatum> circle = CircleDataOf(second);
    if (!circle) return std::nullopt;
    const int side = construction == Construction::kIntersectStraightCurveFirst ? 1 : -1;
    std::optional<Vec2> point = IntersectLineCircle(*firstStraight, *circle, side);
    if (!point && fallBack) point = IntersectLineCircle(*firstStraight, *circle, -side);
    return point;
  }
  // 13 and 14: two circles or arcs, either of which may have become straight.
  int s = construction == Construction::kIntersectCurvesFirst ? 1 : -1;
  if (firstStraight && secondStraight) return IntersectLines(*firstStraight, *secondStraight);
  if (firstStraight || secondStraight) {
    // With construction 13, a straight first parent asks for side +1 and a straight second parent
    // asks for side -1; construction 14 asks for the reverse.
    if (firstStraight) s = -s;
    const StraightDatum& line = firstStraight ? *firstStraight : *secondStraight;
    const std::optional<CircleDatum> circle = CircleDataOf(firstStraight ? second : first);
    if (!circle) return std::nullopt;
    std::optional<Vec2> point = IntersectLineCircle(line, *circle, -s);
    if (!point && fallBack) point = IntersectLineCircle(line, *circle, s);
    return point;
  }
  const std::optional<CircleDatum> a = CircleDataOf(first);
  const std::optional<CircleDatum> b = CircleDataOf(second);
  if (!a || !b) return std::nullopt;
  std::optional<Vec2> point = IntersectCircles(*a, *b, s);
  if (!point && fallBack) point = IntersectCircles(*a, *b, -s);
  return point;
}

}  // namespace plinthora
