#pragma once
// Straight objects (segments, rays, lines and axes): their derived values, where they are drawn,
// and the straight data that intersections read from them.

#include <optional>

#include "core/sketch_object.h"

namespace plinthora {

// Half-size of the square (centred at the origin) that drawn rays and lines are clipped to.
inline constexpr double kStraightClipLimit = 20000;
// A screen point hits a curve or a straight object within this many units.
inline constexpr double kHitTolerance = 4;

enum class StraightType { kSegment, kRay, kLine };

// Base kinds that stand for straight data in intersections: Line, Ray, Segment, Axis.
[[nodiscard]] StraightType StraightTypeOfKind(Kind baseKind);

// Fills dx, dy, slope (dy/dx, 0 when dx is 0) and lengthSquared16 from the two defining points and
// clears exists when they coincide. Returns whether the object can exist.
// (In line: it runs for every straight object recomputed, and it reads back what its caller has
// just stored.)
inline bool FinishStraight(StraightPayload& s, std::int32_t& exists) {
  s.dx = s.x2 - s.x1;
  s.dy = s.y2 - s.y1;
  s.slope = s.dx != 0 ? s.dy / s.dx : 0;
  s.lengthSquared16 = 16 * (s.dx * s.dx + s.dy * s.dy);
  if (s.dx == 0 && s.dy == 0) {
    exists = 0;
    return false;
  }
  return true;
}
void FinishStraight(SketchObject& object);

// The straight datum of an object: a Straight or Axis, or an Arc or ArcInterior whose orientation
// is 0 (an arc that has become straight counts as the segment between its end points).
struct StraightDatum {
  Vec2 p1, p2;
  Kind baseKind = Kind::kSegment;  // Line, Ray, Segment or Axis
  [[nodiscard]] Vec2 Direction() const { return Sub(p2, p1); }
  [[nodiscard]] StraightType Type() const { return StraightTypeOfKind(baseKind); }
};
[[nodiscard]] std::optional<StraightDatum> StraightDataOf(const SketchObject& object);

// Clips the points origin + t * direction, t in [tLow, tHigh], to the rectangle; false when nothing
// is left. Infinite bounds stand for rays and lines.
[[nodiscard]] bool ClipParameterRange(Vec2 origin, Vec2 direction, double left, double top, double right,
                                      double bottom, double& tLow, double& tHigh);

// The parameter range of a straight type: [0, 1], [0, inf) or (-inf, inf).
void StraightRange(StraightType type, double& tLow, double& tHigh);

// Class operations of Straight (shared with Axis).
void RefreshStraight(SketchObject& object);
bool HitTestStraightPoint(const SketchObject& object, int h, int v);
bool HitTestStraightRect(const SketchObject& object, const Rect16& rect);

}  // namespace plinthora
