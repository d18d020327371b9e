/*
 * Computes the angle a-o-b from the dot and cross products of u = a - o and v = b - o, each result
 * guarded by the shared tolerance: a projection ratio, a unit (cosine, sine) pair, a signed angle
 * and a turn sign. DirectionAngle measures from the +x direction, and PseudoAngle orders
 * directions without trigonometry.
 */
#include "geometry/angles.h"

#include <cmath>
#include <numbers>

namespace plinthora {

namespace {

bool WithinTolerance(double value) { return value > -kAngleTolerance && value < kAngleTolerance; }

}  // namespace

AngleResult AngleBetween(Vec2 a, Vec2 o, Vec2 b) {
  const Vec2 u = Sub(a, o);
  const Vec2 v = Sub(b, o);
  const double dot = Dot(u, v);
  const double cross = Cross(u, v);
  AngleResult result;
  const double uu = Dot(u, u);
  result.defined = !WithinTolerance(uu);
  if (result.defined) result.ratio = dot / uu;
  const double pair = dot * dot + cross * cross;
  result.pairDefined = !WithinTolerance(pair);
  if (result.pairDefined) {
    const double norm = std::sqrt(pair);
    result.cosine = dot / norm;
    result.sine = cross / norm;
  }
  if (std::fabs(dot) < kAngleTolerance) {
    // A right angle, or no angle at all when the cross product vanishes too.
    if (std::fabs(cross) >= kAngleTolerance) result.angle = cross >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  } else {
    // atan2(cross / dot, 1) only reaches (-pi/2, pi/2), so for dot < 0 a half turn is added toward
    // the sign of cross: u = (1, 0), v = (-1, 1) gives -pi/4 + pi = 3pi/4.
    result.angle = std::atan2(cross / dot, 1.0);
    if (dot < 0) result.angle += cross >= 0 ? std::numbers::pi : -std::numbers::pi;
  }
  result.turn = std::fabs(cross) < kAngleTolerance ? 0 : (cross > 0 ? 1 : -1);
  return result;
}

double DirectionAngle(Vec2 c, Vec2 p) { return AngleBetween({c.x + 100, c.y}, c, p).angle; }

double PseudoAngle(Vec2 c, Vec2 p) {
  const Vec2 d = Sub(p, c);
  const double a = std::fabs(d.x);
  const double b = std::fabs(d.y);
  if (a == 0 && b == 0) return 0;
  // Each quadrant spans 2: q is b/a below the diagonal and 2 - a/b above it, so d = (3, 4) gives q
  // = 2 - 0.75 = 1.25.
  const double q = a > b ? b / a : 2 - a / b;
  if (d.x >= 0 && d.y >= 0) return q;
  if (d.x >= 0 && d.y < 0) return 8 - q;
  if (d.x < 0 && d.y > 0) return 4 - q;
  return 4 + q;
}

}  // namespace plinthora
