#include "geometry/constructions.h"

#include <cmath>

#include "core/construction_table.h"
#include "core/sampling.h"
#include "core/transfer.h"
#include "geometry/angles.h"
#include "geometry/arcs.h"
#include "geometry/intersections.h"
#include "geometry/path_types.h"
#include "geometry/straight.h"
#include "geometry/value_parents.h"

namespace plinthora {

namespace {

// Distance of the bisector's construction points from the vertex: sqrt(9000).
constexpr double kBisectorArmSquared = 9000;
// Below this offset from the vertex in x and in y, the bisector's construction point is the vertex.
constexpr double kBisectorVertexTolerance = 0.01;
// A perpendicular bisector of a horizontal chord stands for this slope.
constexpr double kVerticalSlope = 100000;
// Beyond this radius or centre coordinate an arc through three points is straight.
constexpr double kArcLimit = 30000;

void Refresh(SketchObject& object) {
  if (ScreenGeometryDeferred()) return;
  if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
}

void SetPoint(SketchObject& object, Vec2 p) {
  object.point() = {p.x, p.y};
  Refresh(object);
}

Vec2 PointOf(const SketchObject& object) { return {object.point().x, object.point().y}; }

double Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A new straight object through a and b; it does not exist when they coincide.
void SetStraight(SketchObject& object, Vec2 a, Vec2 b) {
  StraightPayload& s = object.straight();
  s.x1 = a.x;
  s.y1 = a.y;
  s.x2 = b.x;
  s.y2 = b.y;
  if (FinishStraight(s, object.exists)) Refresh(object);
}

// The first two doubles of a circle's or a point's payload: its centre or its position.
Vec2 CentreOf(const SketchObject& object) {
  if (const auto* p = std::get_if<PointPayload>(&object.payload)) return {p->x, p->y};
  if (const auto* c = std::get_if<CirclePayload>(&object.payload)) return {c->cx, c->cy};
  if (const auto* a = ArcIf(object.payload)) return {a->cx, a->cy};
  return {};
}

bool Differ(Vec2 a, Vec2 b) {
  return std::fabs(a.x - b.x) >= kArcCoincidence || std::fabs(a.y - b.y) >= kArcCoincidence;
}

void SetTrueArc(SketchObject& object, Vec2 centre, double radius, Vec2 start, Vec2 end, int orientation) {
  ArcPayload& a = object.arc();
  a.cx = centre.x;
  a.cy = centre.y;
  a.radius = radius;
  a.startAngle = DirectionAngle(centre, start);
  a.endAngle = DirectionAngle(centre, end);
  a.orientation = orientation;
  a.start = start;
  a.end = end;
  FinishArc(object);
}

}  // namespace

void RecomputeFreeObject(Sketch&, SketchObject& object, std::span<SketchObject* const>) {
  // The position is the object's own data; only its screen values (for texts, the size of their
  // box) follow from it.
  Refresh(object);
}

void RecomputeMidpoint(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  // A straight payload's defining points are its straight datum's; read in place, they need not
  // make the round trip through the datum.
  if (const auto* s = std::get_if<StraightPayload>(&parents[0]->payload)) {
    SetPoint(object, {(s->x1 + s->x2) / 2, (s->y1 + s->y2) / 2});
    return;
  }
  const std::optional<StraightDatum> segment = StraightDataOf(*parents[0]);
  if (!segment) {
    object.exists = 0;
    return;
  }
  SetPoint(object, {(segment->p1.x + segment->p2.x) / 2, (segment->p1.y + segment->p2.y) / 2});
}

void RecomputeStraightByPoints(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  SetStraight(object, PointOf(*parents[0]), PointOf(*parents[1]));
}

void RecomputeCircleByPoint(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const Vec2 centre = PointOf(*parents[0]);
  const Vec2 through = PointOf(*parents[1]);
  if (through == centre) {
    object.exists = 0;
    return;
  }
  CirclePayload& c = object.circle();
  c.cx = centre.x;
  c.cy = centre.y;
  c.radius = Length(Sub(through, centre));
  Refresh(object);
}

void RecomputeCircleByRadius(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  double radius = 0;
  if (const std::optional<StraightDatum> segment = StraightDataOf(*parents[1])) {
    radius = Length(segment->Direction());
  } else {
    const std::optional<double> value = ObjectValue(*parents[1]);
    if (!value || !std::isfinite(*value) || !(*value > 0)) {
      object.exists = 0;
      return;
    }
    radius = DistanceToSketchUnits(sketch, *value);
  }
  const Vec2 centre = PointOf(*parents[0]);
  CirclePayload& c = object.circle();
  c.cx = centre.x;
  c.cy = centre.y;
  c.radius = radius;
  Refresh(object);
}

void RecomputePerpendicular(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const std::optional<StraightDatum> straight = StraightDataOf(*parents[1]);
  if (!straight) {
    object.exists = 0;
    return;
  }
  const Vec2 p = PointOf(*parents[0]);
  const Vec2 d = straight->Direction();
  SetStraight(object, {p.x + d.y / 2, p.y - d.x / 2}, {p.x - d.y / 2, p.y + d.x / 2});
}

void RecomputeParallel(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const std::optional<StraightDatum> straight = StraightDataOf(*parents[1]);
  if (!straight) {
    object.exists = 0;
    return;
  }
  const Vec2 p = PointOf(*parents[0]);
  const Vec2 d = straight->Direction();
  SetStraight(object, {p.x - d.x / 2, p.y - d.y / 2}, {p.x + d.x / 2, p.y + d.y / 2});
}

void RecomputeBisector(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const Vec2 p = PointOf(*parents[0]);
  const Vec2 vertex = PointOf(*parents[1]);
  const Vec2 q = PointOf(*parents[2]);
  if (p == vertex || vertex == q) {
    object.exists = 0;
    return;
  }
  // Both arms cut at the same distance from the vertex; their midpoint lies on the bisector unless
  // the angle is straight.
  const Vec2 toP = Sub(p, vertex);
  const Vec2 toQ = Sub(q, vertex);
  const Vec2 pArm = Add(vertex, Scale(toP, std::sqrt(kBisectorArmSquared / Dot(toP, toP))));
  const Vec2 qArm = Add(vertex, Scale(toQ, std::sqrt(kBisectorArmSquared / Dot(toQ, toQ))));
  const Vec2 middle{(pArm.x + qArm.x) / 2, (pArm.y + qArm.y) / 2};
  if (std::fabs(middle.x - vertex.x) > kBisectorVertexTolerance ||
      std::fabs(middle.y - vertex.y) > kBisectorVertexTolerance) {
    SetStraight(object, vertex, middle);
  } else {
    object.exists = 0;
  }
}

void RecomputePolygonInterior(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  PolygonPayload& polygon = object.polygon();
  polygon.vertices.resize(parents.size());
  polygon.screenVertices.resize(parents.size());
  polygon.work.resize(parents.size());
  for (std::size_t i = 0; i < parents.size(); ++i) polygon.vertices[i] = PointOf(*parents[i]);
  Refresh(object);
}

void RecomputeIntersection(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const std::optional<Vec2> point = IntersectionPoint(object.construction, *parents[0], *parents[1], true);
  if (!point) {
    object.exists = 0;
    return;
  }
  SetPoint(object, *point);
}

void RecomputeCircleInterior(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const auto* circle = std::get_if<CirclePayload>(&parents[0]->payload);
  if (!circle) {
    object.exists = 0;
    return;
  }
  CirclePayload& c = object.circle();
  c.cx = circle->cx;
  c.cy = circle->cy;
  c.radius = circle->radius;
  Refresh(object);
}

void RecomputePointOnPath(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  object.exists = 1;
  Vec2 point;
  if (!PlacePointOnPath(*parents[0], object.constructionData.Entries(), point)) {
    object.exists = 0;
    return;
  }
  SetPoint(object, point);
}

void RecomputeArcByCentre(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  // Arc on a circle (81: circle, start, end) and arc centred at a point (82: centre, start, end).
  const Vec2 centre = CentreOf(*parents[0]);
  const Vec2 start = PointOf(*parents[1]);
  const Vec2 through = PointOf(*parents[2]);
  const double radius = Length(Sub(start, centre));
  const double b = Length(Sub(through, centre));
  if (b != 0 && radius != 0) {
    // The end point is the second point pulled onto the circle through the first.
    const Vec2 end = Add(centre, Scale(Sub(through, centre), radius / b));
    if (Differ(end, start) && Differ(end, centre) && Differ(start, centre)) {
      SetTrueArc(object, centre, radius, start, end, -1);
      return;
    }
  }
  object.exists = 0;
}

void RecomputeArcThroughPoints(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const Vec2 p1 = PointOf(*parents[0]);
  const Vec2 p2 = PointOf(*parents[1]);
  const Vec2 p3 = PointOf(*parents[2]);
  const int turn = AngleBetween(p1, p3, p2).turn;
  if (turn != 0) {
    // The centre is where the perpendicular bisectors of the chords P1P2 and P2P3 meet.
    const Vec2 m1{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const Vec2 m2{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    const double slope1 = p2.y == p1.y ? kVerticalSlope : -(p2.x - p1.x) / (p2.y - p1.y);
    const double slope2 = p3.y == p2.y ? kVerticalSlope : -(p3.x - p2.x) / (p3.y - p2.y);
    if (slope1 != slope2) {
      const double cx = (slope1 * m1.x - slope2 * m2.x + m2.y - m1.y) / (slope1 - slope2);
      // The flatter bisector gives y with the smaller error.
      const double cy = std::fabs(slope1) <= std::fabs(slope2) ? m1.y + slope1 * (cx - m1.x) : m2.y + slope2 * (cx - m2.x);
      const Vec2 centre{cx, cy};
      const double radius = Length(Sub(p1, centre));
      if (radius <= kArcLimit && std::fabs(cx) <= kArcLimit && std::fabs(cy) <= kArcLimit) {
        if (turn > 0) SetTrueArc(object, centre, radius, p1, p3, 1);
        else SetTrueArc(object, centre, radius, p3, p1, -1);
        return;
      }
    }
  }
  // Straight: the middle point must lie between the outer ones.
  const bool between = std::fabs(p1.x - p2.x) >= 0.5 ? (p1.x - p2.x) * (p2.x - p3.x) > 0 : (p1.y - p2.y) * (p2.y - p3.y) > 0;
  if (!between) {
    object.exists = 0;
    return;
  }
  ArcPayload& a = object.arc();
  a.cx = p1.x;
  a.cy = p1.y;
  a.radius = p3.x;
  a.startAngle = p3.y;
  a.endAngle = 0;
  a.orientation = 0;
  FinishArc(object);
}

void RecomputeArcInterior(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  const auto* arc = ArcIf(parents[0]->payload);
  if (!arc || arc->orientation == 0) {
    object.exists = 0;
    return;
  }
  ArcPayload& a = object.arc();
  a.cx = arc->cx;
  a.cy = arc->cy;
  a.radius = arc->radius;
  a.startAngle = arc->startAngle;
  a.endAngle = arc->endAngle;
  a.orientation = arc->orientation;
  a.start = arc->start;
  a.end = arc->end;
  FinishArc(object);
}

Result TransferPointOnPathData(SketchObject& object, Transfer& transfer) {
  const SketchObject* path = object.Parent(0);
  const PathTypeInfo* info = path ? PathTypeInfoOf(PathTypeOf(*path)) : nullptr;
  if (!info) return kNoticeUnknownObjects;
  return TransferDataWords(object, transfer, static_cast<std::size_t>(info->parameterWords));
}

}  // namespace plinthora
