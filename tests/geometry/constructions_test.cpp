/*
 * Tests the geometry of single constructions built with Make on the SketchTest fixture:
 * perpendiculars, parallels, angle bisectors, arcs, circles, interiors, midpoints and
 * intersections. Random sweeps with fixed seeds compare each result with an independent formula,
 * and hand-built cases pin exact values. A table of impossible inputs checks that the object is
 * still made but does not exist, with the reason item NonExistenceReason gives. Tolerances are
 * multiplied by ScaleOf of the values involved, so they grow with the size of the coordinates.
 */
#include "geometry/constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "geometry/angles.h"
#include "geometry/arcs.h"
#include "geometry/path_types.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using test::DistanceToLine;
using test::RandomPlane;
using test::ScaleOf;

using C = Construction;

class Constructions : public test::SketchTest {
 public:
  // These read the straight payload: the two stored end points and the direction (dx, dy).
  static Vec2 First(const SketchObject* s) { return {s->straight().x1, s->straight().y1}; }
  static Vec2 Second(const SketchObject* s) { return {s->straight().x2, s->straight().y2}; }
  static Vec2 DirectionOf(const SketchObject* s) { return {s->straight().dx, s->straight().dy}; }

  // The parameter is encoded for the path's own type and passed as the construction data of a
  // point on that path.
  SketchObject* OnPath(SketchObject* path, PathParameter parameter) {
    return Make(C::kPointOnPath, {path}, EncodeParameter(PathTypeOf(*path), parameter));
  }
};

// The perpendicular's direction must have a dot product with the segment's direction, and the
// parallel's a cross product, no larger than 1e-12 of the product of their lengths. That keeps the
// cosine or sine of the angle between them below 1e-12.
TEST_F(Constructions, PerpendicularsAndParallelsOnRandomSegments) {
  RandomPlane random(31);
  for (int i = 0; i < 2000; ++i) {
    SketchObject* p = Point(random.Coordinate(), random.Coordinate());
    SketchObject* a = Point(random.Coordinate(), random.Coordinate());
    SketchObject* b = Point(random.Coordinate(), random.Coordinate());
    SketchObject* s = Make(C::kSegment, {a, b});
    SketchObject* perpendicular = Make(C::kPerpendicular, {p, s});
    SketchObject* parallel = Make(C::kParallel, {p, s});
    SCOPED_TRACE(i);
    ASSERT_TRUE(perpendicular->Exists() && parallel->Exists());
    const Vec2 ds = DirectionOf(s), dp = DirectionOf(perpendicular), dq = DirectionOf(parallel);
    const double lengths = std::sqrt(Dot(ds, ds) * Dot(dp, dp));
    EXPECT_LE(std::fabs(Dot(ds, dp)), 1e-12 * lengths);
    EXPECT_LE(std::fabs(Cross(ds, dq)), 1e-12 * lengths);
    // Both are centred at the point.
    for (const SketchObject* line : {perpendicular, parallel}) {
      // Each line's two stored ends must average to the point, so the line is placed symmetrically
      // about it.
      const Vec2 middle = Scale(Add(First(line), Second(line)), 0.5);
      EXPECT_LE(Distance(middle, At(p)), 1e-9 * ScaleOf({middle.x, middle.y}));
    }
    EXPECT_EQ(perpendicular->kind, Kind::kPerpendicularLine);  // Perpendicular Line
  }
}

// A vertical segment must give exact results, not just near ones: the perpendicular has dy exactly
// 0 at y = 30, and the parallel has dx exactly 0 with its ends averaging 30.
TEST_F(Constructions, PerpendicularToAVerticalSegmentIsHorizontal) {
  SketchObject* s = Make(C::kSegment, {Point(40, 0), Point(40, 100)});
  SketchObject* p = Point(40, 30);
  const SketchObject* perpendicular = Make(C::kPerpendicular, {p, s});
  const SketchObject* parallel = Make(C::kParallel, {p, s});
  EXPECT_EQ(perpendicular->straight().dy, 0);
  EXPECT_EQ(perpendicular->straight().y1, 30);
  EXPECT_EQ(parallel->straight().dx, 0);
  EXPECT_EQ((parallel->straight().y1 + parallel->straight().y2) / 2, 30);
}

// The bisector is a ray starting at the vertex. Its second point splits the signed angle into two
// equal halves, each smaller than a right angle in size.
TEST_F(Constructions, BisectorsHalveRandomAngles) {
  RandomPlane random(32);
  for (int i = 0; i < 2000; ++i) {
    SketchObject* p = Point(random.Coordinate(), random.Coordinate());
    SketchObject* v = Point(random.Coordinate(), random.Coordinate());
    SketchObject* q = Point(random.Coordinate(), random.Coordinate());
    const SketchObject* ray = Make(C::kAngleBisector, {p, v, q});
    SCOPED_TRACE(i);
    // A straight angle has no bisector (see the degenerate cases), so triples within about 0.0016
    // of pi are left out.
    if (std::fabs(AngleBetween(At(p), At(v), At(q)).angle) > 3.14) continue;  // nearly straight
    ASSERT_TRUE(ray->Exists());
    EXPECT_EQ(First(ray), At(v));
    const double toP = AngleBetween(At(p), At(v), Second(ray)).angle;
    const double toQ = AngleBetween(Second(ray), At(v), At(q)).angle;
    EXPECT_NEAR(toP, toQ, 1e-9);
    EXPECT_LT(std::fabs(toP), std::numbers::pi / 2);
  }
}

// Both sides point the same way from the vertex, so the angle is zero and the ray lies on the x
// axis. Its second point is expected at x = sqrt(9000), about 94.87.
TEST_F(Constructions, BisectorOfAnAngleWithTheVertexOutsideRunsAlongBothSides) {
  SketchObject* vertex = Point(0, 0);
  const SketchObject* ray = Make(C::kAngleBisector, {Point(50, 0), vertex, Point(100, 0)});
  ASSERT_TRUE(ray->Exists());
  EXPECT_EQ(First(ray), At(vertex));
  EXPECT_EQ(Second(ray).y, 0);
  EXPECT_NEAR(Second(ray).x, std::sqrt(9000.0), 1e-12);
}

// Each case builds fresh parents inside its lambda through the fixture passed in, so no case
// shares objects with another. The reason item is compared as a plain number.
TEST_F(Constructions, DegenerateCasesGiveTheirReasons) {
  // Each case builds an object that cannot exist; the reason is the construction's own.
  struct Case {
    const char* name;
    std::function<SketchObject*(Constructions&)> build;
    int reason;
  };
  const Case cases[] = {
      {"circle through its centre", [](Constructions& t) { return t.Make(C::kCircleByCentreAndPoint, {t.Point(5, 5), t.Point(5, 5)}); }, 6},
      {"segment of coincident points", [](Constructions& t) { return t.Make(C::kSegment, {t.Point(5, 5), t.Point(5, 5)}); }, 6},
      {"line of coincident points", [](Constructions& t) { return t.Make(C::kLine, {t.Point(5, 5), t.Point(5, 5)}); }, 6},
      {"bisector of a straight angle",
       [](Constructions& t) { return t.Make(C::kAngleBisector, {t.Point(0, 0), t.Point(50, 0), t.Point(100, 0)}); }, 11},
      {"bisector with the vertex on a side",
       [](Constructions& t) { return t.Make(C::kAngleBisector, {t.Point(50, 0), t.Point(50, 0), t.Point(0, 100)}); }, 11},
      {"parallel lines",
       [](Constructions& t) {
         return t.Make(C::kIntersectStraights, {t.Make(C::kLine, {t.Point(0, 0), t.Point(100, 0)}),
                                           t.Make(C::kLine, {t.Point(0, 50), t.Point(100, 50)})});
       }, 5},
      {"line missing a circle",
       [](Constructions& t) {
         return t.Make(C::kIntersectStraightCurveFirst, {t.Make(C::kLine, {t.Point(0, 200), t.Point(100, 200)}),
                                        t.Make(C::kCircleByCentreAndPoint, {t.Point(0, 0), t.Point(100, 0)})});
       }, 5},
      {"concentric circles",
       [](Constructions& t) {
         SketchObject* o = t.Point(0, 0);
         return t.Make(C::kIntersectCurvesFirst, {t.Make(C::kCircleByCentreAndPoint, {o, t.Point(100, 0)}), t.Make(C::kCircleByCentreAndPoint, {o, t.Point(50, 0)})});
       }, 5},
      {"arc on a circle from its centre",
       [](Constructions& t) {
         SketchObject* o = t.Point(0, 0);
         return t.Make(C::kArcOnCircle, {t.Make(C::kCircleByCentreAndPoint, {o, t.Point(100, 0)}), t.Point(0, 0), t.Point(0, 100)});
       }, 10},
      {"arc through collinear points, middle outside",
       [](Constructions& t) { return t.Make(C::kArcThroughPoints, {t.Point(0, 0), t.Point(200, 0), t.Point(100, 0)}); }, 12},
      {"sector of a straight arc",
       [](Constructions& t) {
         return t.Make(C::kArcSector, {t.Make(C::kArcThroughPoints, {t.Point(0, 0), t.Point(50, 0), t.Point(100, 0)})});
       }, 8},
      {"point beyond the end of an arc",
       [](Constructions& t) {
         SketchObject* arc = t.Make(C::kArcThroughPoints, {t.Point(0, 0), t.Point(50, -50), t.Point(100, 0)});
         return t.OnPath(arc, {.t = 1.5});
       }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SketchObject* object = c.build(*this);
    // Make returns an object even when the construction cannot exist; only Exists() and the reason
    // show that it failed.
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->Exists());
    EXPECT_EQ(NonExistenceReason(*object).item, c.reason);
  }
}

// The reference centre comes from the usual circumcentre formula, whose denominator d is zero
// exactly when the three points are collinear. Triples whose centre or radius goes past 29000 are
// skipped, since StraightArcs shows that a centre beyond 30000 gives a straight arc instead of a
// true one.
TEST_F(Constructions, ArcsThroughRandomPointsPassThroughAllThree) {
  RandomPlane random(33);
  int arcs = 0;
  for (int i = 0; i < 2000; ++i) {
    SketchObject* p1 = Point(random.Coordinate(300), random.Coordinate(300));
    SketchObject* p2 = Point(random.Coordinate(300), random.Coordinate(300));
    SketchObject* p3 = Point(random.Coordinate(300), random.Coordinate(300));
    const SketchObject* arc = Make(C::kArcThroughPoints, {p1, p2, p3});
    SCOPED_TRACE(i);
    // The circumcentre, by the textbook formula: arcs of moderate size must be true arcs.
    const Vec2 a1 = At(p1), a2 = At(p2), a3 = At(p3);
    const double d = 2 * (a1.x * (a2.y - a3.y) + a2.x * (a3.y - a1.y) + a3.x * (a1.y - a2.y));
    const double n1 = Dot(a1, a1), n2 = Dot(a2, a2), n3 = Dot(a3, a3);
    const Vec2 circumcentre{(n1 * (a2.y - a3.y) + n2 * (a3.y - a1.y) + n3 * (a1.y - a2.y)) / d,
                            (n1 * (a3.x - a2.x) + n2 * (a1.x - a3.x) + n3 * (a2.x - a1.x)) / d};
    if (Distance(circumcentre, a1) > 29000 || std::fabs(circumcentre.x) > 29000 || std::fabs(circumcentre.y) > 29000) continue;
    ASSERT_TRUE(arc->Exists());
    const ArcPayload& a = arc->arc();
    ASSERT_NE(a.orientation, 0);
    EXPECT_LE(Distance({a.cx, a.cy}, circumcentre), 1e-6 * ScaleOf({a.radius}));
    ++arcs;
    const Vec2 centre{a.cx, a.cy};
    const double scale = ScaleOf({a.cx, a.cy, a.radius});
    for (const SketchObject* p : {p1, p2, p3}) EXPECT_LE(std::fabs(Distance(At(p), centre) - a.radius), 1e-9 * scale);
    EXPECT_TRUE(OnArc(At(p2), a)) << "the arc runs through the middle point";
    // Orientation +1 means the arc starts at P1 and ends at P3, and -1 the reverse. It must equal
    // the turn at P3 from P1 to P2.
    EXPECT_EQ(a.orientation, AngleBetween(At(p1), At(p3), At(p2)).turn);
    EXPECT_EQ(a.orientation > 0 ? a.start : a.end, At(p1));
    EXPECT_EQ(a.orientation > 0 ? a.end : a.start, At(p3));
  }
  // At least 1800 of the 2000 triples must reach the checks, so the skip above cannot hide a
  // general failure.
  EXPECT_GT(arcs, 1800);
}

TEST_F(Constructions, StraightArcs) {
  // Collinear with the middle point between: the segment P1P3.
  const SketchObject* straight = Make(C::kArcThroughPoints, {Point(0, 0), Point(40, 40), Point(100, 100)});
  ASSERT_TRUE(straight->Exists());
  // Orientation 0 marks a straight arc, whose start and end are still P1 and P3.
  EXPECT_EQ(straight->arc().orientation, 0);
  EXPECT_EQ(straight->arc().start, (Vec2{0, 0}));
  EXPECT_EQ(straight->arc().end, (Vec2{100, 100}));
  // So nearly collinear that the centre lies beyond 30000: straight as well.
  const SketchObject* flat = Make(C::kArcThroughPoints, {Point(0, 0), Point(50, 0.01), Point(100, 0)});
  ASSERT_TRUE(flat->Exists());
  EXPECT_EQ(flat->arc().orientation, 0);
  // A vertical middle test: |P1.x - P2.x| < 0.5 compares y instead.
  EXPECT_TRUE(Make(C::kArcThroughPoints, {Point(0, 0), Point(0.2, 50), Point(0, 100)})->Exists());
}

// The arc on a circle and the arc by centre must agree. Each starts at the given start point, runs
// with orientation -1, and ends where the ray from the centre toward the third point meets the
// circle. The third point itself need not lie on the circle.
TEST_F(Constructions, ArcsOnCirclesEndOnTheCircle) {
  RandomPlane random(34);
  for (int i = 0; i < 1000; ++i) {
    SketchObject* o = Point(random.Coordinate(), random.Coordinate());
    SketchObject* start = Point(random.Coordinate(), random.Coordinate());
    SketchObject* toward = Point(random.Coordinate(), random.Coordinate());
    SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, start});
    for (SketchObject* arc : {Make(C::kArcOnCircle, {circle, start, toward}), Make(C::kArcByCentre, {o, start, toward})}) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(arc->Exists());
      const ArcPayload& a = arc->arc();
      EXPECT_EQ(a.orientation, -1);
      EXPECT_EQ(a.start, At(start));
      EXPECT_NEAR(Distance(a.end, At(o)), a.radius, 1e-9 * ScaleOf({a.radius, a.cx, a.cy}));
      // The end point lies in the direction of the second point.
      const Vec2 toEnd = Sub(a.end, At(o)), toToward = Sub(At(toward), At(o));
      // The end must be parallel to the direction of the third point (cross product near zero) and
      // on the same side of the centre (positive dot product), not opposite it.
      EXPECT_LE(std::fabs(Cross(toEnd, toToward)), 1e-9 * std::sqrt(Dot(toEnd, toEnd) * Dot(toToward, toToward)));
      EXPECT_GT(Dot(toEnd, toToward), 0);
      // The boundary parameter runs the other way: t = 0 is the end point.
      Vec2 p;
      ASSERT_TRUE(ArcPointAtParameter(*arc, 0, p));
      EXPECT_EQ(p, a.end);
    }
  }
}

TEST_F(Constructions, IntersectionsOfBoundedParentsFallBackToTheOtherSide) {
  SketchObject* o = Point(0, 0);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(100, 0)});
  // A segment from inside to outside crosses once: both constructions give that crossing.
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(200, 0)});
  const SketchObject* low = Make(C::kIntersectStraightCurveFirst, {segment, circle});
  const SketchObject* high = Make(C::kIntersectStraightCurveSecond, {segment, circle});
  ASSERT_TRUE(low->Exists() && high->Exists());
  EXPECT_EQ(At(low), (Vec2{100, 0}));
  EXPECT_EQ(At(high), (Vec2{100, 0}));
  // A tangent line gives one point for both.
  SketchObject* tangent = Make(C::kLine, {Point(-50, 100.0001), Point(50, 100.0001)});
  // The line lies 0.0001 outside the circle of radius 100, inside the tangency band, so both sides
  // give the single touching point at x = 0.
  const SketchObject* touchLow = Make(C::kIntersectStraightCurveFirst, {tangent, circle});
  const SketchObject* touchHigh = Make(C::kIntersectStraightCurveSecond, {tangent, circle});
  ASSERT_TRUE(touchLow->Exists() && touchHigh->Exists());
  EXPECT_EQ(At(touchLow), At(touchHigh));
  EXPECT_NEAR(At(touchLow).x, 0, 1e-9);
  // A circle and an arc (on the circle of centre (100, 0) through o) that contains only the upper
  // of the two crossings, (50, -86.6).
  const double diagonal = 100 / std::sqrt(2.0);
  // 100 - diagonal is about 29.3 and diagonal about 70.7. So the middle point lies on the circle
  // about (100, 0) between (0, 0) and (100, -100), the quarter that holds y = -86.6 and not y =
  // +86.6.
  SketchObject* arc = Make(C::kArcThroughPoints, {Point(0, 0), Point(100 - diagonal, -diagonal), Point(100, -100)});
  const SketchObject* left = Make(C::kIntersectCurvesFirst, {circle, arc});
  const SketchObject* right = Make(C::kIntersectCurvesSecond, {circle, arc});
  ASSERT_TRUE(left->Exists() && right->Exists());
  EXPECT_EQ(At(left), At(right));
  EXPECT_NEAR(At(left).x, 50, 1e-9);
  EXPECT_NEAR(At(left).y, -std::sqrt(7500.0), 1e-9);
}

TEST_F(Constructions, StraightObjectsThroughASharedPointIntersectThere) {
  SketchObject* a = Point(0, 0);
  SketchObject* ab = Make(C::kSegment, {a, Point(100, 0)});
  SketchObject* ac = Make(C::kSegment, {a, Point(0, 100)});
  // IntersectStraights returns the existing shared end point itself instead of making a new
  // object.
  EXPECT_EQ(Make(C::kIntersectStraights, {ab, ac}), a);
  // A line through a point on a segment meets the segment in that point.
  SketchObject* onSegment = OnPath(ab, {.t = 0.3});
  SketchObject* line = Make(C::kLine, {Point(30, 50), onSegment});
  EXPECT_EQ(Make(C::kIntersectStraights, {line, ab}), onSegment);
  // Either order of the two parents gives the same shared point.
  EXPECT_EQ(Make(C::kIntersectStraights, {ab, line}), onSegment);
  // Without a shared point a new intersection is made.
  SketchObject* other = Make(C::kLine, {Point(50, -10), Point(50, 10)});
  SketchObject* made = Make(C::kIntersectStraights, {ab, other});
  EXPECT_EQ(made->construction, C::kIntersectStraights);
  EXPECT_EQ(At(made), (Vec2{50, 0}));
}

// A radius taken from a segment is its length, 50 for (0, 0) to (30, 40); (10, 20) to (13, 24) is
// a 3-4-5 triangle, radius 5. The interior copies the circle's centre and radius. The polygon
// keeps its vertices in the order given, and its screen vertices match them here.
TEST_F(Constructions, CirclesAndInteriors) {
  SketchObject* o = Point(10, 20);
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(30, 40)});
  const SketchObject* byRadius = Make(C::kCircleByCentreAndRadius, {o, segment});
  ASSERT_TRUE(byRadius->Exists());
  EXPECT_EQ(byRadius->circle().radius, 50);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(13, 24)});
  EXPECT_EQ(circle->circle().radius, 5);
  const SketchObject* interior = Make(C::kCircleInterior, {circle});
  EXPECT_EQ(interior->circle().radius, 5);
  EXPECT_EQ(interior->circle().cx, 10);
  const SketchObject* polygon = Make(C::kPolygonInterior, {Point(0, 0), Point(10, 0), Point(0, 10), Point(-5, 5)});
  ASSERT_EQ(polygon->polygon().vertices.size(), 4u);
  EXPECT_EQ(polygon->polygon().vertices[2], (Vec2{0, 10}));
  EXPECT_EQ(polygon->polygon().screenVertices[3], (ScreenPoint{-5, 5}));
}

// Moving an end point to (20, 10) recomputes the dependent midpoint to halfway between it and (10,
// 30).
TEST_F(Constructions, MidpointsFollowTheirSegment) {
  SketchObject* a = Point(0, 0);
  SketchObject* midpoint = Make(C::kMidpoint, {Make(C::kSegment, {a, Point(10, 30)})});
  EXPECT_EQ(At(midpoint), (Vec2{5, 15}));
  MovePoint(a, 20, 10);
  EXPECT_EQ(At(midpoint), (Vec2{15, 20}));
}

}  // namespace
}  // namespace plinthora
