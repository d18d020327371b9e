/*
 * Derives and uses the geometry of straight objects (segments, rays, lines, axes). FinishStraight
 * turns the two defining points into a direction and cached squares. RefreshStraight clips rays
 * and lines to a fixed square and stores the screen ends and bounds. The hit tests read the same
 * direction and cached squares. StraightDataOf hands the same points, with a base kind, to
 * intersection code, and also accepts arcs whose orientation is 0.
 */
#include "geometry/straight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/kind_table.h"
#include "geometry/screen_bounds.h"

namespace plinthora {

// Segment and Ray keep their own type; every other base kind, Axis included, is treated as an
// unbounded line.
StraightType StraightTypeOfKind(Kind baseKind) {
  switch (baseKind) {
    case Kind::kSegment: return StraightType::kSegment;
    case Kind::kRay: return StraightType::kRay;
    default: return StraightType::kLine;
  }
}

// Feeds the object's payload and its exists flag to the inline overload, so a zero-length straight
// object is marked as not existing.
void FinishStraight(SketchObject& object) { FinishStraight(object.straight(), object.exists); }

std::optional<StraightDatum> StraightDataOf(const SketchObject& object) {
  if (const auto* s = std::get_if<StraightPayload>(&object.payload)) {
    Kind base = KindInfoOf(object.kind).base;
    // Any base kind other than the four straight ones falls back to Line, so Type() on the datum
    // always gets a kind StraightTypeOfKind knows.
    if (base != Kind::kLine && base != Kind::kRay && base != Kind::kSegment && base != Kind::kAxis) base = Kind::kLine;
    return StraightDatum{{s->x1, s->y1}, {s->x2, s->y2}, base};
  }
  // An arc only counts here when its orientation is 0; the datum is built from its cx, cy, radius
  // and startAngle fields and is always of Segment kind.
  if (const auto* a = ArcIf(object.payload); a && a->orientation == 0)
    return StraightDatum{{a->cx, a->cy}, {a->radius, a->startAngle}, Kind::kSegment};
  return std::nullopt;
}

// Callers start from this range and then narrow it with ClipParameterRange, so the same code
// handles all three types.
void StraightRange(StraightType type, double& tLow, double& tHigh) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  tLow = type == StraightType::kLine ? -kInfinity : 0;
  tHigh = type == StraightType::kSegment ? 1 : kInfinity;
}

bool ClipParameterRange(Vec2 origin, Vec2 direction, double left, double top, double right, double bottom,
                        double& tLow, double& tHigh) {
  // Liang-Barsky: each border cuts the range from one side.
  auto cut = [&](double p, double q) {
    // p is 0 when the direction runs parallel to this border: the whole range is kept if the
    // origin is on the inner side (q >= 0) and dropped otherwise.
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > tHigh) return false;
      tLow = std::max(tLow, t);
    } else {
      if (t < tLow) return false;
      tHigh = std::min(tHigh, t);
    }
    return true;
  };
  // Worked case: origin (0,0), direction (1,0), rectangle -10..10, line range (-inf, inf). The
  // left cut gives t = -10 as the new tLow, the right cut gives 10 as tHigh, and both vertical
  // cuts have p = 0 with q = 10, so the result is [-10, 10]. The && chain stops at the first
  // failing border, which can leave tLow and tHigh half narrowed.
  return cut(-direction.x, origin.x - left) && cut(direction.x, right - origin.x) && cut(-direction.y, origin.y - top) &&
         cut(direction.y, bottom - origin.y) && tLow <= tHigh;
}

void RefreshStraight(SketchObject& object) {
  StraightPayload& s = object.straight();
  const Vec2 origin{s.x1, s.y1};
  const Vec2 direction{s.dx, s.dy};
  const StraightType type = StraightTypeOfKind(KindInfoOf(object.kind).base);
  Vec2 first = origin, second{s.x2, s.y2};
  // A segment is drawn between its two stored points as they are; only rays and lines need
  // clipping to the ±kStraightClipLimit square.
  if (type != StraightType::kSegment) {
    double tLow = 0, tHigh = 0;
    StraightRange(type, tLow, tHigh);
    const bool visible = ClipParameterRange(origin, direction, -kStraightClipLimit, -kStraightClipLimit,
                                            kStraightClipLimit, kStraightClipLimit, tLow, tHigh);
    if (!visible) {
      // Nothing of the ray or line reaches the square, so both drawn ends collapse onto the
      // origin.
      second = origin;
    } else {
      // A ray keeps its origin even outside the square; a line runs between the two border points.
      if (type == StraightType::kLine) first = Add(origin, Scale(direction, tLow));
      second = Add(origin, Scale(direction, tHigh));
    }
  }
  s.drawnEnds[0] = {ToScreen(first.x), ToScreen(first.y)};
  s.drawnEnds[1] = {ToScreen(second.x), ToScreen(second.y)};
  ScreenBounds bounds;
  bounds.Add(s.drawnEnds[0]);
  bounds.Add(s.drawnEnds[1]);
  // Bounds and extent bounds are the same box around the two drawn ends, grown by the hit
  // tolerance so near misses still reach the hit test.
  object.bounds = object.extentBounds = bounds.Rect(static_cast<int>(kHitTolerance));
}

bool HitTestStraightPoint(const SketchObject& object, int h, int v) {
  const StraightPayload& s = object.straight();
  const double lengthSquared = s.dx * s.dx + s.dy * s.dy;
  // A zero-length direction never hits, and leaving here early also avoids the division by
  // lengthSquared below.
  if (lengthSquared == 0) return false;
  const Vec2 w{h - s.x1, v - s.y1};
  const double cross = w.x * s.dy - w.y * s.dx;
  // cross^2 / |d|^2 is the squared distance to the line: within 4 units.
  if (!(cross * cross < s.lengthSquared16)) return false;
  // t is the projection of the click onto the direction: 0 at the first point, 1 at the second.
  const double t = Dot(w, {s.dx, s.dy}) / lengthSquared;
  // Turns the screen tolerance into parameter units: for a direction of length 100, slack is 4 /
  // 100 = 0.04, so a segment still accepts t from -0.04 to 1.04.
  const double slack = kHitTolerance / std::sqrt(lengthSquared);
  switch (StraightTypeOfKind(KindInfoOf(object.kind).base)) {
    case StraightType::kSegment: return t >= -slack && t <= 1 + slack;
    case StraightType::kRay: return t >= -slack;
    case StraightType::kLine: return true;
  }
  return false;
}

bool HitTestStraightRect(const SketchObject& object, const Rect16& rect) {
  const StraightPayload& s = object.straight();
  double tLow = 0, tHigh = 0;
  StraightRange(StraightTypeOfKind(KindInfoOf(object.kind).base), tLow, tHigh);
  // Reports a hit when any part of the straight's parameter range lies inside the rectangle.
  return ClipParameterRange({s.x1, s.y1}, {s.dx, s.dy}, rect.left, rect.top, rect.right, rect.bottom, tLow, tHigh);
}

}  // namespace plinthora
