/*
 * Geometric tests on plain points, segments, rectangles and polygons for hit testing. None of them
 * reads a sketch object.
 */
#include "geometry/region_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/straight.h"

namespace plinthora {

double NearestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 d = Sub(b, a);
  const double lengthSquared = Dot(d, d);
  if (lengthSquared == 0) return 0;
  // Projects p onto line a-b as a fraction of d, then clamps the result so that it stays on the
  // segment. For example, a (0,0), b (10,0) and p (15,3) give 1.5, which is clamped to 1.
  return std::clamp(Dot(Sub(p, a), d) / lengthSquared, 0.0, 1.0);
}

double DistanceToSegment(Vec2 a, Vec2 b, Vec2 p) {
  return Distance(p, Add(a, Scale(Sub(b, a), NearestOnSegment(a, b, p))));
}

bool PointInRect(Vec2 p, const Rect16& rect) {
  return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

bool SegmentMeetsRect(Vec2 a, Vec2 b, const Rect16& rect) {
  double tLow = 0, tHigh = 1;
  // The answer is whatever ClipParameterRange reports for the segment's whole parameter range [0,
  // 1].
  return ClipParameterRange(a, Sub(b, a), rect.left, rect.top, rect.right, rect.bottom, tLow, tHigh);
}

int CircleSegmentCrossings(Vec2 centre, double radius, Vec2 a, Vec2 b, Vec2 out[2]) {
  const Vec2 d = Sub(b, a);
  const Vec2 f = Sub(a, centre);
  const double qa = Dot(d, d);
  if (qa == 0) return 0;
  const double qb = 2 * Dot(f, d);
  // Solves |a + t d - centre|^2 = r^2 as qa t^2 + qb t + qc = 0. Only roots with t in [0, 1] lie
  // on the segment, and a tangent (zero discriminant) stores the same point twice.
  const double qc = Dot(f, f) - radius * radius;
  const double discriminant = qb * qb - 4 * qa * qc;
  if (discriminant < 0) return 0;
  const double root = std::sqrt(discriminant);
  int count = 0;
  for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
    if (t >= 0 && t <= 1) out[count++] = Add(a, Scale(d, t));
  }
  return count;
}

bool PointInPolygon(const Vec2* vertices, std::size_t count, Vec2 p) {
  bool inside = false;
  // j starts at the last vertex, so the first edge closes the polygon from the last vertex back to
  // the first.
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const Vec2 a = vertices[i], b = vertices[j];
    // The ray goes rightward from p. An edge toggles inside when its ends straddle p's height and
    // it crosses that height right of p. The straddle test also keeps b.y - a.y nonzero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace plinthora
