/*
 * Computes the geometry of arcs and arc interiors. FinishArc sets the pseudo-angle range after a
 * change and marks the parameter cache stale. UpdateArcParameterisation then rebuilds lengths and
 * break points lazily, once per recomputeCount. ArcPointAtParameter and ProjectToArc map between
 * boundary parameters and points through that cache and the closing pieces. RefreshArc derives
 * screen values and bounds, and the hit tests combine the distance to the circle, the angular
 * range from OnArc and the closing segments. A straight arc (orientation 0) skips all of this and
 * acts as the segment between its end points.
 */
#include "geometry/arcs.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/kind_table.h"
#include "geometry/angles.h"
#include "geometry/region_tests.h"
#include "geometry/screen_bounds.h"
#include "geometry/straight.h"

namespace plinthora {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A sentinel for cacheCount that makes the next UpdateArcParameterisation rebuild, unless
// recomputeCount happens to equal this minimum value.
constexpr std::int32_t kStaleCache = std::numeric_limits<std::int32_t>::min();

Vec2 Centre(const ArcPayload& a) { return {a.cx, a.cy}; }
// For a straight arc, cx and cy hold the first end point, and radius and startAngle hold the
// second.
Vec2 ChordStart(const ArcPayload& a) { return {a.cx, a.cy}; }  // straight arcs
Vec2 ChordEnd(const ArcPayload& a) { return {a.radius, a.startAngle}; }

Vec2 PointAtAngle(const ArcPayload& a, double angle) {
  return {a.cx + a.radius * std::cos(angle), a.cy + a.radius * std::sin(angle)};
}

bool Representable(double value) { return std::fabs(value) <= kScreenLimit; }

// The closing part as a list of (from, to) pieces in boundary order after the end point, with the
// parameter ranges they cover (highBreak..1 then 0..lowBreak).
struct ClosingPiece {
  Vec2 from, to;
  double tFrom, tTo;
};

// Splits the closing part at its middle (the chord's midpoint, or the centre for radii). Piece 0
// leaves the end point over highBreak..1 and piece 1 reaches the start point over 0..lowBreak, so
// the boundary closes back on t = 0. Returns the number of pieces written, 0 for plain arcs.
int ClosingPieces(const SketchObject& object, ClosingPiece pieces[2]) {
  const ArcPayload& a = object.arc();
  switch (ArcClosureOf(object)) {
    case ArcClosure::kNone:
      return 0;
    case ArcClosure::kChord: {
      const Vec2 middle = Scale(Add(a.start, a.end), 0.5);
      pieces[0] = {a.end, middle, a.highBreak, 1};
      pieces[1] = {middle, a.start, 0, a.lowBreak};
      return 2;
    }
    case ArcClosure::kRadii:
      pieces[0] = {a.end, Centre(a), a.highBreak, 1};
      pieces[1] = {Centre(a), a.start, 0, a.lowBreak};
      return 2;
  }
  return 0;
}

}  // namespace

ArcClosure ArcClosureOf(const SketchObject& object) {
  if (object.objectClass != ObjectClass::kArcInterior) return ArcClosure::kNone;
  if (KindIs(object.kind, Kind::kArcSector)) return ArcClosure::kRadii;
  if (KindIs(object.kind, Kind::kArcSegment)) return ArcClosure::kChord;
  return ArcClosure::kNone;
}

double ArcSweep(const ArcPayload& arc) {
  // fmod keeps the sign of the difference, so a negative result moves up one turn: start 5.5 and
  // end 0.5 give -5 + 2pi ≈ 1.28. A result that rounds to 2pi collapses to 0.
  double sweep = std::fmod(arc.endAngle - arc.startAngle, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  if (sweep >= kTwoPi) sweep = 0;
  return sweep;
}

bool OnArc(Vec2 p, const ArcPayload& arc) {
  double x = PseudoAngle(Centre(arc), p);
  // Pseudo-angles below startPseudo shift one full turn (8), so a range wrapping past direction 0
  // compares as a single interval against the endPseudo that FinishArc raised by 8.
  if (x < arc.startPseudo) x += 8;
  return x <= arc.endPseudo;
}

void SetArcEndPointsFromAngles(ArcPayload& arc) {
  arc.start = PointAtAngle(arc, arc.startAngle);
  arc.end = PointAtAngle(arc, arc.endAngle);
}

void FinishArc(SketchObject& object) {
  ArcPayload& a = object.arc();
  a.cacheCount = kStaleCache;
  // A true arc takes its pseudo-angle range from its end points, lifting endPseudo above
  // startPseudo when the arc passes direction 0. A straight arc unpacks its end points and has no
  // angular range.
  if (a.orientation != 0) {
    a.startPseudo = PseudoAngle(Centre(a), a.start);
    a.endPseudo = PseudoAngle(Centre(a), a.end);
    if (a.endPseudo < a.startPseudo) a.endPseudo += 8;
  } else {
    a.start = ChordStart(a);
    a.end = ChordEnd(a);
    a.startPseudo = a.endPseudo = 0;
  }
  RefreshArc(object);
}

void UpdateArcParameterisation(SketchObject& object) {
  ArcPayload& a = object.arc();
  if (a.cacheCount == object.recomputeCount) return;
  a.arcLength = a.radius * ArcSweep(a);
  switch (ArcClosureOf(object)) {
    case ArcClosure::kNone: a.halfClosure = 0; break;
    case ArcClosure::kChord: a.halfClosure = Distance(a.start, a.end) / 2; break;
    case ArcClosure::kRadii: a.halfClosure = a.radius; break;
  }
  // The boundary length is the arc plus both closing halves, each half given an equal share at the
  // ends of [0, 1]. For a sector with radius 10 and sweep pi/2: arcLength ≈ 15.71, total ≈ 35.71,
  // lowBreak ≈ 0.28, highBreak ≈ 0.72. A plain arc has breaks 0 and 1, and a zero total keeps
  // lowBreak at 0.
  a.total = a.arcLength + 2 * a.halfClosure;
  a.lowBreak = a.total > 0 ? a.halfClosure / a.total : 0;
  a.highBreak = 1 - a.lowBreak;
  a.cacheCount = object.recomputeCount;
}

bool ArcPointAtParameter(SketchObject& object, double t, Vec2& point) {
  ArcPayload& a = object.arc();
  if (a.orientation == 0) {
    point = Add(a.start, Scale(Sub(a.end, a.start), t));
    return true;
  }
  UpdateArcParameterisation(object);
  // With orientation -1 the parameter starts at the end point, so t is mirrored before the lookup.
  if (a.orientation < 0) t = 1 - t;
  // The slack lets a t rounded just outside the arc window land on the arc. Inside the window t is
  // clamped to the end points, otherwise scaled to an angle from startAngle across the sweep.
  if (t >= a.lowBreak - kArcParameterSlack && t <= a.highBreak + kArcParameterSlack) {
    if (t <= a.lowBreak) {
      point = a.start;
    } else if (t >= a.highBreak) {
      point = a.end;
    } else {
      point = PointAtAngle(a, a.startAngle + ArcSweep(a) * (t - a.lowBreak) / (a.highBreak - a.lowBreak));
    }
    return true;
  }
  ClosingPiece pieces[2];
  const int count = ClosingPieces(object, pieces);
  // Outside the arc window only the closing pieces remain; a plain arc has none and reports false.
  for (int i = 0; i < count; ++i) {
    const ClosingPiece& piece = pieces[i];
    if (t >= piece.tFrom && t <= piece.tTo) {
      const double span = piece.tTo - piece.tFrom;
      // A piece with zero span yields its from point instead of dividing by zero.
      point = Add(piece.from, Scale(Sub(piece.to, piece.from), span > 0 ? (t - piece.tFrom) / span : 0));
      return true;
    }
  }
  return false;
}

void ProjectToArc(SketchObject& object, Vec2 p, Vec2& foot, double& t) {
  ArcPayload& a = object.arc();
  if (a.orientation == 0) {
    t = NearestOnSegment(a.start, a.end, p);
    foot = Add(a.start, Scale(Sub(a.end, a.start), t));
    return;
  }
  UpdateArcParameterisation(object);
  // The arc part: the radial foot when p lies in the angular range, else the nearer end point.
  double bestT = a.lowBreak;
  Vec2 best = a.start;
  const Vec2 centre = Centre(a);
  if (p != centre && OnArc(p, a)) {
    const double angle = DirectionAngle(centre, p);
    best = PointAtAngle(a, angle);
    const double sweep = ArcSweep(a);
    double offset = std::fmod(angle - a.startAngle, kTwoPi);
    if (offset < 0) offset += kTwoPi;
    // The angular offset from startAngle, taken modulo 2pi, becomes a fraction of the sweep
    // clamped to [0, 1] and is placed between lowBreak and highBreak.
    const double fraction = sweep > 0 ? std::clamp(offset / sweep, 0.0, 1.0) : 0;
    bestT = a.lowBreak + fraction * (a.highBreak - a.lowBreak);
  } else if (Distance(p, a.end) < Distance(p, a.start)) {
    best = a.end;
    bestT = a.highBreak;
  }
  double bestDistance = Distance(p, best);
  ClosingPiece pieces[2];
  const int count = ClosingPieces(object, pieces);
  for (int i = 0; i < count; ++i) {
    const ClosingPiece& piece = pieces[i];
    const double u = NearestOnSegment(piece.from, piece.to, p);
    const Vec2 candidate = Add(piece.from, Scale(Sub(piece.to, piece.from), u));
    const double distance = Distance(p, candidate);
    // Only a strictly nearer closing point replaces the arc candidate; its t is interpolated along
    // the piece's parameter range.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
      bestT = piece.tFrom + u * (piece.tTo - piece.tFrom);
    }
  }
  foot = best;
  // Mirrored back for orientation -1, matching ArcPointAtParameter.
  t = a.orientation < 0 ? 1 - bestT : bestT;
}

void RefreshArc(SketchObject& object) {
  ArcPayload& a = object.arc();
  ScreenBounds bounds;
  if (a.orientation == 0) {
    a.screenStart = {ToScreen(a.start.x), ToScreen(a.start.y)};
    a.screenEnd = {ToScreen(a.end.x), ToScreen(a.end.y)};
    bounds.Add(a.screenStart);
    bounds.Add(a.screenEnd);
  } else {
    // Beyond the screen range the screen values would be clamped into a different arc: leave them.
    const bool representable = Representable(a.cx) && Representable(a.cy) && Representable(a.radius) &&
                               Representable(a.start.x) && Representable(a.start.y) && Representable(a.end.x) &&
                               Representable(a.end.y);
    if (representable) {
      a.screenCentre = {ToScreen(a.cx), ToScreen(a.cy)};
      a.screenRadius = ToScreen(a.radius);
      a.screenStart = {ToScreen(a.start.x), ToScreen(a.start.y)};
      a.screenEnd = {ToScreen(a.end.x), ToScreen(a.end.y)};
    }
    bounds.Add(a.start.x, a.start.y);
    bounds.Add(a.end.x, a.end.y);
    // Besides the end points, only the circle's four axis-extreme points that lie in the angular
    // range can push the arc past its end points, so only those are added; a sector also adds its
    // centre.
    const Vec2 extremes[4] = {{a.cx + a.radius, a.cy}, {a.cx, a.cy + a.radius}, {a.cx - a.radius, a.cy}, {a.cx, a.cy - a.radius}};
    for (const Vec2& extreme : extremes)
      if (OnArc(extreme, a)) bounds.Add(extreme.x, extreme.y);
    if (ArcClosureOf(object) == ArcClosure::kRadii) bounds.Add(a.cx, a.cy);
  }
  object.bounds = bounds.Rect(static_cast<int>(kHitTolerance));
}

bool HitTestArcPoint(const SketchObject& object, int h, int v) {
  const ArcPayload& a = object.arc();
  const Vec2 p{static_cast<double>(h), static_cast<double>(v)};
  // A click counts when within tolerance of either end point, or of the circle in a direction
  // inside the angular range.
  if (a.orientation == 0) return DistanceToSegment(a.start, a.end, p) <= kHitTolerance;
  if (Distance(p, a.start) <= kHitTolerance || Distance(p, a.end) <= kHitTolerance) return true;
  return std::fabs(Distance(p, Centre(a)) - a.radius) <= kHitTolerance && OnArc(p, a);
}

namespace {

bool ArcCurveMeetsRect(const ArcPayload& a, const Rect16& rect) {
  if (a.orientation == 0) return SegmentMeetsRect(a.start, a.end, rect);
  // An arc lying wholly in the rectangle is caught by its end points; otherwise it must cross one
  // of the four edges at a point within its angular range.
  if (PointInRect(a.start, rect) || PointInRect(a.end, rect)) return true;
  const Vec2 corners[4] = {{static_cast<double>(rect.left), static_cast<double>(rect.top)},
                           {static_cast<double>(rect.right), static_cast<double>(rect.top)},
                           {static_cast<double>(rect.right), static_cast<double>(rect.bottom)},
                           {static_cast<double>(rect.left), static_cast<double>(rect.bottom)}};
  for (int i = 0; i < 4; ++i) {
    Vec2 crossings[2];
    const int count = CircleSegmentCrossings(Centre(a), a.radius, corners[i], corners[(i + 1) % 4], crossings);
    for (int k = 0; k < count; ++k)
      if (OnArc(crossings[k], a)) return true;
  }
  return false;
}

bool InsideArcInterior(const SketchObject& object, Vec2 p) {
  const ArcPayload& a = object.arc();
  if (a.orientation == 0) return false;
  if (Distance(p, Centre(a)) > a.radius) return false;
  // A sector's interior is the disc restricted to the angular range; the centre itself is accepted
  // explicitly.
  if (ArcClosureOf(object) == ArcClosure::kRadii) return OnArc(p, a) || p == Centre(a);
  // Arc segment: the region between the chord and the arc, on the arc's side of the chord.
  const Vec2 middle = PointAtAngle(a, a.startAngle + ArcSweep(a) / 2);
  const Vec2 chord = Sub(a.end, a.start);
  const double side = Cross(chord, Sub(middle, a.start));
  const double at = Cross(chord, Sub(p, a.start));
  // The sign of the arc middle's cross product with the chord fixes the arc's side; p counts when
  // its own sign agrees, points on the chord included.
  return side >= 0 ? at >= 0 : at <= 0;
}

}  // namespace

bool HitTestArcRect(const SketchObject& object, const Rect16& rect) { return ArcCurveMeetsRect(object.arc(), rect); }

bool HitTestArcInteriorPoint(const SketchObject& object, int h, int v) {
  return InsideArcInterior(object, {static_cast<double>(h), static_cast<double>(v)});
}

bool HitTestArcInteriorRect(const SketchObject& object, const Rect16& rect) {
  const ArcPayload& a = object.arc();
  if (ArcCurveMeetsRect(a, rect)) return true;
  ClosingPiece pieces[2];
  // The closing pieces do not need the parameter cache, only the end points and the centre.
  const int count = ClosingPieces(object, pieces);
  for (int i = 0; i < count; ++i)
    if (SegmentMeetsRect(pieces[i].from, pieces[i].to, rect)) return true;
  const Vec2 rectCentre{(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0};
  // When neither the curve nor a closing piece meets the rectangle, the rectangle lies wholly
  // inside or wholly outside the region, so its centre decides.
  return InsideArcInterior(object, rectCentre);
}

}  // namespace plinthora
