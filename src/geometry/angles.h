#pragma once
// Angles between directions in sketch coordinates. The y axis grows downwards, so a positive cross
// product (u.x*v.y - u.y*v.x) and a positive angle turn clockwise on the screen; values are turned
// to the mathematical orientation only when they become measurements.

#include "core/geometry_types.h"

namespace plinthora {

// Below this, lengths, dot and cross products make angles, ratios and turn signs undefined.
inline constexpr double kAngleTolerance = 0.0004;

// Everything known about the angle a-o-b, with u = a - o and v = b - o.
struct AngleResult {
  bool defined = false;      // u.u is not within (-0.0004, 0.0004)
  double ratio = 0;          // dot / (u.u): the signed ratio |projection of v| / |u|
  bool pairDefined = false;  // dot^2 + cross^2 is not within (-0.0004, 0.0004)
  double cosine = 1;         // unit pair (dot, cross) / sqrt(dot^2 + cross^2)
  double sine = 0;
  double angle = 0;          // radians in (-pi, pi], positive clockwise on the screen
  int turn = 0;              // +1, -1, or 0 when |cross| < 0.0004
};

[[nodiscard]] AngleResult AngleBetween(Vec2 a, Vec2 o, Vec2 b);

// The direction angle of p seen from c: AngleBetween(c + (100, 0), c, p).angle.
[[nodiscard]] double DirectionAngle(Vec2 c, Vec2 p);

// A cheap stand-in for the direction angle of p seen from c: it grows monotonically with the
// screen angle, clockwise on the screen, through [0, 8). The centre itself gives 0.
[[nodiscard]] double PseudoAngle(Vec2 c, Vec2 p);

}  // namespace plinthora
