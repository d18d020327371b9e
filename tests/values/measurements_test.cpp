// Scalar measurements: values against independent oracles over random configurations (fixed
// seeds), the degenerate cases, the text and its slots, name modes and units.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/construction_table.h"
#include "support/sketch_fixture.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;
constexpr double kPi = std::numbers::pi;

// Pixels in one unit at 96 pixels per inch: pixels, centimetres, inches.
constexpr double kPixelsPerUnit[] = {1, 96 / 2.54, 96};

class Measuring : public test::SketchTest {
 protected:
  void SetUp() override { SetScreenResolution(96); }

  // Checks that the construction made a measurement, so a wrong construction fails here and not at
  // the value check.
  SketchObject* Measure(Construction construction, std::vector<SketchObject*> parents) {
    SketchObject* m = Make(construction, std::move(parents));
    EXPECT_EQ(m->objectClass, ObjectClass::kMeasurement);
    return m;
  }
  // A missing value fails the test, and the measurement's text is printed to show why.
  static double ValueOf(const SketchObject* m) {
    const MeasurementReading reading = MeasurementValue(*m);
    EXPECT_TRUE(reading.hasValue) << TextOf(m);
    return reading.value;
  }
  static bool HasValue(const SketchObject* m) { return MeasurementValue(*m).hasValue; }
  static std::string TextOf(const SketchObject* m) { return MfsPlainTextString(TextTreeOf(*m)); }
  // Changes the units for the whole sketch through ChangeUnits.
  void Units(int distance, int angle) { ChangeUnits(sketch(), distance, angle); }
  // The same for the measurements of one random case only, which keeps long random runs short.
  void Units(int distance, int angle, std::initializer_list<SketchObject*> measurements) {
    // Sets the options directly and recomputes only the listed measurements, not the whole sketch.
    sketch().options.distanceUnit = distance;
    sketch().options.angleUnit = angle;
    for (SketchObject* m : measurements) RecomputeObject(sketch(), *m, nullptr, true);
  }
  static void Label(SketchObject* object, const char* text) {
    object->label.text = text;
    object->label.source = 7;
  }
};

// The angle from BA to BC, counter-clockwise positive (y up), in (-pi, pi].
double OracleAngle(Vec2 a, Vec2 b, Vec2 c) {
  // Vectors BA and BC are taken with y flipped to point up. atan2(cross, dot) then gives the
  // signed angle. For a = (100, 0), b = (0, 0), c = (0, -100): u = (100, 0), v = (0, 100), cross =
  // 10000 and dot = 0, giving π/2.
  const Vec2 u{a.x - b.x, b.y - a.y};
  const Vec2 v{c.x - b.x, b.y - c.y};
  return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

// An angle in radians in each unit: radians signed, degrees never negative, directed degrees signed.
double InUnit(double radians, int angleUnit) {
  // Worked example for -π/2: radians gives about -1.5708, degrees gives 90, and the default case,
  // directed degrees, gives -90.
  switch (angleUnit) {
    case kUnitRadians: return radians;
    case kUnitDegrees: return std::fabs(radians) * 180 / kPi;
    default: return radians * 180 / kPi;
  }
}

TEST_F(Measuring, DistancesAgreeWithEuclidAndTheWholeLineInEveryUnit) {
  test::RandomPlane plane(11);
  for (int i = 0; i < 60; ++i) {
    const Vec2 a = plane.PointIn(), b = plane.PointIn(), p = plane.PointIn();
    SketchObject* A = Point(a.x, a.y);
    SketchObject* B = Point(b.x, b.y);
    SketchObject* P = Point(p.x, p.y);
    SketchObject* between = Measure(C::kMeasureDistance, {A, B});
    SketchObject* toSegment = Measure(C::kMeasureDistanceToStraight, {P, Make(C::kSegment, {A, B})});
    SketchObject* length = Measure(C::kMeasureLength, {Make(C::kSegment, {A, B})});
    // The unit index is also the index into kPixelsPerUnit, so the oracle is divided by the
    // matching factor.
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      Units(unit, kUnitDegrees, {between, toSegment, length});
      // For example, 96 pixels in centimetres is 96 / (96 / 2.54) = 2.54.
      const double euclid = std::hypot(b.x - a.x, b.y - a.y) / kPixelsPerUnit[unit];
      EXPECT_NEAR(ValueOf(between), euclid, 1e-9 * euclid);
      EXPECT_NEAR(ValueOf(length), euclid, 1e-9 * euclid);
      // The distance to the segment is the distance to its whole line, even beyond its ends.
      const double toLine = test::DistanceToLine(p, a, b) / kPixelsPerUnit[unit];
      EXPECT_NEAR(ValueOf(toSegment), toLine, 1e-9 * test::ScaleOf({toLine, euclid}));
    }
  }
}

TEST_F(Measuring, DistanceToAVerticalLineIsTheHorizontalGap) {
  Units(kUnitPixels, kUnitDegrees);
  SketchObject* line = Make(C::kLine, {Point(40, -10), Point(40, 300)});
  // The line is x = 40 and the point has x = -17. The distance is 57 whatever the y values are.
  EXPECT_DOUBLE_EQ(ValueOf(Measure(C::kMeasureDistanceToStraight, {Point(-17, 1000), line})), 57.0);
}

TEST_F(Measuring, AnglesFollowTheSignConventionOfEachUnit) {
  test::RandomPlane plane(23);
  for (int i = 0; i < 80; ++i) {
    const Vec2 a = plane.PointIn(), b = plane.PointIn(), c = plane.PointIn();
    SketchObject* angle = Measure(C::kMeasureAngle, {Point(a.x, a.y), Point(b.x, b.y), Point(c.x, c.y)});
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      Units(kUnitCentimetres, unit, {angle});
      const double expected = InUnit(OracleAngle(a, b, c), unit);
      EXPECT_NEAR(ValueOf(angle), expected, 1e-9 * test::ScaleOf({expected}));
      // Plain degrees take the size of the angle, so the value may never be negative even when the
      // oracle angle is.
      if (unit == kUnitDegrees) {
        EXPECT_GE(ValueOf(angle), 0);
      }
    }
  }
}

TEST_F(Measuring, AClockwiseQuarterTurnIsMinusNinetyDirectedDegrees) {
  // From BA (to the right) to BC (down the screen) turns clockwise as the user sees it.
  SketchObject* angle = Measure(C::kMeasureAngle, {Point(100, 0), Point(0, 0), Point(0, 100)});
  Units(kUnitCentimetres, kUnitDirectedDegrees);
  // The same angle reads -90 in directed degrees, 90 in degrees and -π/2 in radians.
  EXPECT_NEAR(ValueOf(angle), -90, 1e-12);
  Units(kUnitCentimetres, kUnitDegrees);
  EXPECT_NEAR(ValueOf(angle), 90, 1e-12);
  Units(kUnitCentimetres, kUnitRadians);
  EXPECT_DOUBLE_EQ(ValueOf(angle), -kPi / 2);
}

TEST_F(Measuring, ARightAngleInRadiansShowsHalfWithThePiSign) {
  // The units are set before the measurement is made, so its first text is already built in
  // radians.
  Units(kUnitCentimetres, kUnitRadians);
  SketchObject* A = Point(100, 0);
  SketchObject* B = Point(0, 0);
  SketchObject* C = Point(0, -100);
  Label(A, "A"), Label(B, "B"), Label(C, "C");
  SketchObject* angle = Measure(C::kMeasureAngle, {A, B, C});
  // The π form shows the value as a multiple of π: π/2 prints as 0.50pi.
  EXPECT_DOUBLE_EQ(ValueOf(angle), kPi / 2);  // from the right to up the screen: counter-clockwise
  EXPECT_EQ(TextOf(angle), "mAngle ABC = 0.50pi radians");
  // Moving C down the screen turns the angle clockwise, so the sign flips.
  MovePoint(C, 0, 100);
  EXPECT_EQ(TextOf(angle), "mAngle ABC = -0.50pi radians");
  Units(kUnitCentimetres, kUnitDegrees);
  EXPECT_EQ(TextOf(angle), "mAngle ABC = 90.00deg");
  // In degrees, the payload's angleInPi flag is cleared.
  EXPECT_EQ(MeasurementIf(angle->payload)->angleInPi, 0);
  // Back to radians: the text is built again in the pi form.
  Units(kUnitCentimetres, kUnitRadians);
  EXPECT_EQ(TextOf(angle), "mAngle ABC = -0.50pi radians");
}

// The signed area by the trapezoid rule, an independent form of the shoelace sum.
double TrapezoidArea(const std::vector<Vec2>& v) {
  // Each edge adds (q.x - p.x)(q.y + p.y), and the total is minus twice the signed area. For the
  // unit square (0,0), (1,0), (1,1), (0,1), the terms are 0, 0, -2 and 0. The sum is -2 and the
  // area is 1.
  double sum = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 p = v[i], q = v[(i + 1) % v.size()];
    sum += (q.x - p.x) * (q.y + p.y);
  }
  return std::fabs(sum) / 2;
}

TEST_F(Measuring, PolygonAreasAndPerimetersAgreeWithTheTrapezoidRule) {
  test::RandomPlane plane(5);
  for (int i = 0; i < 40; ++i) {
    std::vector<Vec2> corners;
    std::vector<SketchObject*> points;
    // The polygons have 3 to 7 corners, cycling with i % 5.
    for (int n = 3 + i % 5; n > 0; --n) {
      corners.push_back(plane.PointIn(500));
      points.push_back(Point(corners.back().x, corners.back().y));
    }
    SketchObject* polygon = Make(C::kPolygonInterior, points);
    SketchObject* area = Measure(C::kMeasureArea, {polygon});
    SketchObject* perimeter = Measure(C::kMeasurePerimeter, {polygon});
    double around = 0;
    // The oracle perimeter is the sum of the edge lengths, including the closing edge from the
    // last corner back to the first.
    for (std::size_t k = 0; k < corners.size(); ++k) around += Distance(corners[k], corners[(k + 1) % corners.size()]);
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      Units(unit, kUnitDegrees, {area, perimeter});
      const double f = kPixelsPerUnit[unit];
      // Area scales with the square of the unit factor, so the pixel area is divided by f².
      const double expected = TrapezoidArea(corners) / (f * f);
      EXPECT_NEAR(ValueOf(area), expected, 1e-9 * test::ScaleOf({expected, 1e6 / (f * f)}));
      EXPECT_NEAR(ValueOf(perimeter), around / f, 1e-9 * around / f);
    }
  }
}

TEST_F(Measuring, CirclesMeasureByTheirRadius) {
  test::RandomPlane plane(8);
  for (int i = 0; i < 30; ++i) {
    const Vec2 o = plane.PointIn(), p = plane.PointIn();
    // The radius is the distance from the centre o to the point p.
    SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(o.x, o.y), Point(p.x, p.y)});
    SketchObject* interior = Make(C::kCircleInterior, {circle});
    const double r = Distance(o, p);
    SketchObject* radius = Measure(C::kMeasureRadius, {circle});
    // Circumference and area are checked on both the circle and its interior; each must reduce to
    // the same r.
    SketchObject* circumference = Measure(C::kMeasureCircumference, {interior});
    SketchObject* area = Measure(C::kMeasureArea, {circle});
    SketchObject* interiorArea = Measure(C::kMeasureArea, {interior});
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      Units(unit, kUnitDegrees, {radius, circumference, area, interiorArea});
      const double ru = r / kPixelsPerUnit[unit];
      EXPECT_NEAR(ValueOf(radius), ru, 1e-9 * ru);
      EXPECT_NEAR(ValueOf(circumference), 2 * kPi * ru, 1e-9 * ru);
      EXPECT_NEAR(ValueOf(area), kPi * ru * ru, 1e-9 * ru * ru);
      EXPECT_NEAR(ValueOf(interiorArea), kPi * ru * ru, 1e-9 * ru * ru);
    }
  }
}

// Counter-clockwise direction of p seen from o, in [0, 2pi), with y up.
double MathDirection(Vec2 o, Vec2 p) {
  const double angle = std::atan2(o.y - p.y, p.x - o.x);
  // Negative atan2 results are moved up by 2π, so every direction falls in [0, 2π).
  return angle < 0 ? angle + 2 * kPi : angle;
}

// Applying fmod twice maps any angle, negative ones included, into [0, 2π). For example, -π/2
// becomes 3π/2.
double Wrap(double angle) { return std::fmod(std::fmod(angle, 2 * kPi) + 2 * kPi, 2 * kPi); }

TEST_F(Measuring, ArcsByCentreMeasureTheirSweepLengthAndRegions) {
  test::RandomPlane plane(31);
  for (int i = 0; i < 40; ++i) {
    const Vec2 o = plane.PointIn(), start = plane.PointIn(), towards = plane.PointIn();
    SketchObject* arc = Make(C::kArcByCentre, {Point(o.x, o.y), Point(start.x, start.y), Point(towards.x, towards.y)});
    ASSERT_TRUE(arc->Exists());
    SketchObject* sector = Make(C::kArcSector, {arc});
    SketchObject* segment = Make(C::kArcSegment, {arc});
    SketchObject* angle = Measure(C::kMeasureArcAngle, {arc});
    SketchObject* length = Measure(C::kMeasureArcLength, {arc});
    SketchObject* sectorArea = Measure(C::kMeasureArea, {sector});
    SketchObject* segmentArea = Measure(C::kMeasureArea, {segment});
    SketchObject* sectorPerimeter = Measure(C::kMeasurePerimeter, {sector});
    SketchObject* segmentPerimeter = Measure(C::kMeasurePerimeter, {segment});
    // The arc runs clockwise on the screen from its start point to the direction of `towards`.
    const double r = Distance(o, start);
    // This is the clockwise sweep from start to towards. For example, start at 90 degrees and
    // towards at 0 degrees give θ = π/2.
    const double theta = Wrap(MathDirection(o, start) - MathDirection(o, towards));
    // `towards` itself need not lie on the circle. The end point is where its direction from o
    // meets the circle of radius r.
    const Vec2 end{o.x + r * std::cos(MathDirection(o, towards)), o.y - r * std::sin(MathDirection(o, towards))};
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      // One index sets both the distance unit and the angle unit, so every measurement is checked
      // in all three of each.
      Units(unit, unit, {angle, length, sectorArea, segmentArea, sectorPerimeter, segmentPerimeter});
      const double ru = r / kPixelsPerUnit[unit];
      const double chord = Distance(start, end) / kPixelsPerUnit[unit];
      const double tolerance = 1e-8 * test::ScaleOf({ru * ru});
      EXPECT_NEAR(ValueOf(angle), InUnit(theta, unit), 1e-8 * test::ScaleOf({InUnit(theta, unit)}));
      EXPECT_NEAR(ValueOf(length), ru * theta, tolerance);
      EXPECT_NEAR(ValueOf(sectorArea), ru * ru * theta / 2, tolerance);
      // A segment is the sector minus the triangle o-start-end, so its area is r²θ/2 - r²sinθ/2.
      EXPECT_NEAR(ValueOf(segmentArea), ru * ru * (theta - std::sin(theta)) / 2, tolerance);
      EXPECT_NEAR(ValueOf(sectorPerimeter), ru * theta + 2 * ru, tolerance);
      // A sector's perimeter is the arc plus two radii; a segment's is the arc plus the chord.
      EXPECT_NEAR(ValueOf(segmentPerimeter), ru * theta + chord, tolerance);
    }
  }
}

TEST_F(Measuring, ArcAnglesOnACircleRunThroughTheMiddlePoint) {
  test::RandomPlane plane(47);
  for (int i = 0; i < 80; ++i) {
    const Vec2 o = plane.PointIn(300);
    const double r = plane.Positive(20, 400);
    double t[3];
    SketchObject* p[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = plane.Positive(0, 2 * kPi);
      // A point at angle t has its y subtracted, so t runs counter-clockwise as the user sees it.
      p[k] = Point(o.x + r * std::cos(t[k]), o.y - r * std::sin(t[k]));
    }
    // The circle passes through (o.x + r, o.y), so it has the same r as the three points.
    SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(o.x, o.y), Point(o.x + r, o.y)});
    SketchObject* minor = Measure(C::kMeasureArcAngle, {circle, p[0], p[1]});
    SketchObject* through = Measure(C::kMeasureArcAngle, {circle, p[0], p[1], p[2]});
    SketchObject* throughLength = Measure(C::kMeasureArcLength, {circle, p[0], p[1], p[2]});
    // Counter-clockwise from P1, P2 comes before P3 exactly when the arc through P2 turns that way.
    const double toSecond = Wrap(t[1] - t[0]);
    const double toThird = Wrap(t[2] - t[0]);
    // For example, with t = 0, π/2 and π, toSecond < toThird and the arc is +π. With t₁ = 3π/2
    // instead, the arc runs clockwise and is π - 2π = -π.
    const double arc = toSecond < toThird ? toThird : toThird - 2 * kPi;
    // Without a middle point, the shorter way is taken as a signed angle in (-π, π].
    double shortest = toSecond > kPi ? toSecond - 2 * kPi : toSecond;
    for (int unit = 0; unit < 3; ++unit) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " unit " << unit);
      // Distances are in pixels here, so the arc length compares directly with r in pixels.
      Units(kUnitPixels, unit, {minor, through, throughLength});
      EXPECT_NEAR(ValueOf(through), InUnit(arc, unit), 1e-7 * test::ScaleOf({InUnit(arc, unit)}));
      EXPECT_NEAR(ValueOf(minor), InUnit(shortest, unit), 1e-7 * test::ScaleOf({InUnit(shortest, unit)}));
      // The length uses |arc|, because a clockwise arc is as long as a counter-clockwise one.
      EXPECT_NEAR(ValueOf(throughLength), r * std::fabs(arc), 1e-7 * r);
    }
  }
}

TEST_F(Measuring, AMiddlePointOnTheLongArcGivesMoreThanHalfATurn) {
  Units(kUnitCentimetres, kUnitDegrees);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(0, 0), Point(100, 0)});
  // P1 at 0 degrees, P3 at 90 degrees (counter-clockwise); P2 at 200 degrees lies on the long way.
  SketchObject* p1 = Point(100, 0);
  SketchObject* p3 = Point(0, -100);
  SketchObject* p2 = Point(100 * std::cos(200 * kPi / 180), -100 * std::sin(200 * kPi / 180));
  // Counter-clockwise from P1, P2 at 200 degrees comes after P3 at 90 degrees. The arc therefore
  // runs clockwise and is -270 degrees, which reads 270 in degrees.
  EXPECT_NEAR(ValueOf(Measure(C::kMeasureArcAngle, {circle, p1, p2, p3})), 270, 1e-9);
  // Without P2, the shorter way of 90 degrees is measured.
  EXPECT_NEAR(ValueOf(Measure(C::kMeasureArcAngle, {circle, p1, p3})), 90, 1e-9);
}

TEST_F(Measuring, RatiosOfSegmentsAndOfCollinearPoints) {
  test::RandomPlane plane(3);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const Vec2 a = plane.PointIn(), b = plane.PointIn(), c = plane.PointIn(), d = plane.PointIn();
    SketchObject* first = Make(C::kSegment, {Point(a.x, a.y), Point(b.x, b.y)});
    SketchObject* second = Make(C::kSegment, {Point(c.x, c.y), Point(d.x, d.y)});
    // The ratio of two segments is the first length over the second.
    const double expected = Distance(a, b) / Distance(c, d);
    EXPECT_NEAR(ValueOf(Measure(C::kMeasureRatio, {first, second})), expected, 1e-12 * test::ScaleOf({expected}));
    // P3 = P1 + s (P2 - P1): the ratio P1P3 / P1P2 is s, with its sign.
    const double s = plane.Coordinate(5);
    SketchObject* p3 = Point(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y));
    EXPECT_NEAR(ValueOf(Measure(C::kMeasureRatio, {Point(a.x, a.y), Point(b.x, b.y), p3})), s, 1e-9);
  }
}

// A slope on the screen turns y upright. For example, from a = (0, 0) to b = (10, -20) the slope
// is 20 / 10 = 2.
TEST_F(Measuring, SlopesTurnTheScreenUpright) {
  test::RandomPlane plane(17);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const Vec2 a = plane.PointIn(), b = plane.PointIn();
    SketchObject* slope = Measure(C::kMeasureGeometricSlope, {Make(C::kRay, {Point(a.x, a.y), Point(b.x, b.y)})});
    const double expected = (a.y - b.y) / (b.x - a.x);
    EXPECT_NEAR(ValueOf(slope), expected, 1e-12 * test::ScaleOf({expected}));
    // Measured again in each distance unit, the number must not change.
    Units(i % 3, kUnitDegrees, {slope});
    EXPECT_NEAR(ValueOf(slope), expected, 1e-12 * test::ScaleOf({expected})) << "a slope has no units";
  }
}

// ---- the cases without a plain value ----

TEST_F(Measuring, CoincidentSegmentEndsMeasureZero) {
  SketchObject* A = Point(30, 40);
  SketchObject* B = Point(30, 40);
  SketchObject* segment = Make(C::kSegment, {A, B});
  // A segment with coincident ends does not exist, yet its length measurement does.
  ASSERT_FALSE(segment->Exists());
  SketchObject* length = Measure(C::kMeasureLength, {segment});
  ASSERT_TRUE(length->Exists());
  EXPECT_EQ(ValueOf(length), 0.0);
  MovePoint(B, 90, 120);
  // Moving B to (90, 120) from A at (30, 40) gives 100 pixels, which is 100 / (96 / 2.54), about
  // 2.646 cm.
  EXPECT_NEAR(ValueOf(length), 100 / kPixelsPerUnit[kUnitCentimetres], 1e-12);
}

TEST_F(Measuring, TheLengthOfASegmentThatCannotExistDoesNotExistEither) {
  // Coincident ends make 0; a missing end makes the measurement itself go.
  SketchObject* l1 = Make(C::kLine, {Point(0, 0), Point(100, 0)});
  SketchObject* l2 = Make(C::kLine, {Point(0, 50), Point(100, 50)});
  // The two lines are parallel, so their intersection does not exist, and neither does the segment
  // built on it.
  SketchObject* crossing = Make(C::kIntersectStraights, {l1, l2});
  ASSERT_FALSE(crossing->Exists());
  SketchObject* length = Measure(C::kMeasureLength, {Make(C::kSegment, {crossing, Point(5, 5)})});
  EXPECT_FALSE(length->Exists());
  EXPECT_FALSE(MeasurementValue(*length).hasValue);
}

TEST_F(Measuring, AStraightArcHasAnInfiniteRadius) {
  SketchObject* P1 = Point(0, 0);
  SketchObject* P2 = Point(50, 10);
  SketchObject* P3 = Point(100, 0);
  SketchObject* arc = Make(C::kArcThroughPoints, {P1, P2, P3});
  SketchObject* radius = Measure(C::kMeasureRadius, {arc});
  EXPECT_TRUE(std::isfinite(ValueOf(radius)));
  // Moving P2 to (50, 0) makes the three points collinear. The arc still exists, with orientation
  // 0, and its radius reads infinity.
  MovePoint(P2, 50, 0);
  ASSERT_TRUE(arc->Exists());
  ASSERT_EQ(arc->arc().orientation, 0);
  EXPECT_EQ(ValueOf(radius), std::numeric_limits<double>::infinity());
  // An infinite radius still counts as a value: the text shows " = " and never "undefined".
  EXPECT_NE(TextOf(radius).find(" = "), std::string::npos);
  EXPECT_EQ(TextOf(radius).find("undefined"), std::string::npos);
}

TEST_F(Measuring, AVerticalSlopeIsUndefinedAndShowsNoUnits) {
  SketchObject* A = Point(10, 0);
  SketchObject* B = Point(10, 80);
  SketchObject* line = Make(C::kLine, {A, B});
  Label(line, "j");
  SketchObject* slope = Measure(C::kMeasureGeometricSlope, {line});
  EXPECT_FALSE(HasValue(slope));
  EXPECT_EQ(TextOf(slope), "Slope j = undefined");
  // The line now runs from (10, 0) to (30, 80). The slope is (0 - 80) / (30 - 10) = -4, with y
  // flipped.
  MovePoint(B, 30, 80);
  EXPECT_DOUBLE_EQ(ValueOf(slope), -4.0);
}

TEST_F(Measuring, AnUndefinedMeasurementDropsItsUnitsUntilItHasAValue) {
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(0, 0);
  SketchObject* C = Point(50, 50);
  Label(A, "A"), Label(B, "B"), Label(C, "C");
  // A and B coincide, so BA has no direction and the angle has no value.
  SketchObject* angle = Measure(C::kMeasureAngle, {A, B, C});
  EXPECT_FALSE(HasValue(angle));
  EXPECT_EQ(TextOf(angle), "mAngle ABC = undefined");
  MovePoint(A, 100, 0);
  // With A at (100, 0), the angle from BA to BC with C at (50, 50) is 45 degrees.
  EXPECT_EQ(TextOf(angle), "mAngle ABC = 45.00deg");
}

TEST_F(Measuring, ZeroLengthRatioBases) {
  // Segments of zero length do not exist as objects, so the routine is given straight payloads as
  // they would be.
  auto straight = [](double length) {
    ObjectTemplate t;
    ObjectPtr object = AllocateObject(ObjectClass::kStraight, t);
    // Assigning {} value-initialises the other fields. The x2 set below is the only nonzero
    // coordinate.
    object->straight() = {};
    object->straight().x2 = length;
    object->exists = 1;
    return object;
  };
  // The routine from variant slot 11 is called directly. Its results on the cases below are those
  // of a ratio of the two lengths.
  const MeasureFn ratio = kMeasurementVariants[11].compute;
  const OptionsBlock options;
  struct Case {
    double numerator, denominator;
    bool hasValue;
    double value;
  };
  // The cases are: a positive number over zero gives infinity, zero over zero gives no value, and
  // 3/2 and 0/2 give their plain quotients.
  for (const Case& c : {Case{3, 0, true, std::numeric_limits<double>::infinity()}, Case{0, 0, false, 0}, Case{3, 2, true, 1.5},
                        Case{0, 2, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.numerator << " / " << c.denominator);
    ObjectPtr a = straight(c.numerator), b = straight(c.denominator);
    SketchObject* const parents[] = {a.get(), b.get()};
    const MeasuredValue measured = ratio(options, std::span<SketchObject* const>(parents));
    EXPECT_EQ(measured.hasValue, c.hasValue);
    if (c.hasValue) {
      EXPECT_EQ(measured.value, c.value);
    }
  }
}

TEST_F(Measuring, ThreePointRatiosWithCoincidentPoints) {
  SketchObject* P1 = Point(10, 10);
  SketchObject* P2 = Point(10, 10);
  SketchObject* P3 = Point(40, 10);
  // P1 and P2 coincide, so the ratio P1P3 / P1P2 is 30 / 0, which is infinity.
  SketchObject* ratio = Measure(C::kMeasureRatio, {P1, P2, P3});
  EXPECT_EQ(ValueOf(ratio), std::numeric_limits<double>::infinity());
  // Now P3 coincides as well, giving 0 / 0 and no value.
  MovePoint(P3, 10, 10);
  EXPECT_FALSE(HasValue(ratio));
  MovePoint(P2, 20, 10);
  // P2 moves to (20, 0) while P3 still coincides with P1, so the ratio is 0 / 10 = 0.
  EXPECT_DOUBLE_EQ(ValueOf(ratio), 0.0);
}

TEST(SignedAngle, DefinitionsAtTheTolerances) {
  // |u|^2 below 0.0004: nothing at all.
  EXPECT_FALSE(SignedAngle({0.01, 0}, {0, 0}, {5, 5}).has_value());
  // v too short for an angle, but the ratio stands.
  const auto flat = SignedAngle({10, 0}, {0, 0}, {0.00001, 0.00001});
  ASSERT_TRUE(flat.has_value());
  EXPECT_FALSE(flat->angle.has_value());
  EXPECT_EQ(flat->turn, 0);
  // A straight angle is +pi.
  const auto straight = SignedAngle({10, 0}, {0, 0}, {-10, 0});
  ASSERT_TRUE(straight && straight->angle);
  EXPECT_DOUBLE_EQ(*straight->angle, kPi);
  EXPECT_DOUBLE_EQ(straight->ratio, -1.0);
  // Down the screen from the right is clockwise: +pi/2 in screen orientation, turn +1.
  const auto quarter = SignedAngle({10, 0}, {0, 0}, {0, 10});
  ASSERT_TRUE(quarter && quarter->angle);
  EXPECT_DOUBLE_EQ(*quarter->angle, kPi / 2);
  EXPECT_EQ(quarter->turn, 1);
}

// ---- the text ----

TEST_F(Measuring, TheNameComesFromTheParentsLabels) {
  Units(kUnitPixels, kUnitDegrees);
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(300, 0);
  SketchObject* C = Point(0, 400);
  Label(A, "A"), Label(B, "B"), Label(C, "C");
  SketchObject* bc = Measure(C::kMeasureDistance, {B, C});
  // BC = hypot(300, 400) = 500 pixels.
  EXPECT_EQ(ValueOf(bc), 500);
  EXPECT_EQ(TextOf(bc), "BC = 500.00 pixels");
  SketchObject* polygon = Make(C::kPolygonInterior, {A, B, C});
  Label(polygon, "P");
  // The right triangle has legs 300 and 400, so its area is 60000 square pixels.
  EXPECT_EQ(TextOf(Measure(C::kMeasureArea, {polygon})), "Area P = 60000.00 (pix^2)");
  SketchObject* segment = Make(C::kSegment, {A, C});
  Label(segment, "k");
  // Segment AC lies on x = 0, so the distance from B is its x, 300.
  EXPECT_EQ(TextOf(Measure(C::kMeasureDistanceToStraight, {B, segment})), "Distance B to k = 300.00 pixels");
}

TEST_F(Measuring, TemplatesByParentCount) {
  struct Case {
    int variant, parents, item;
  };
  // Each case is a variant, a parent count and the expected template item. An item of -1 marks a
  // parent count that has no template for that variant.
  const Case cases[] = {{7, 1, 7},  {7, 3, 8},  {7, 4, 9},   {7, 2, -1}, {8, 1, 10},  {8, 3, 11}, {8, 4, 12},
                        {11, 2, 15}, {11, 3, 16}, {11, 1, -1}, {0, 1, 0},  {16, 3, 1}, {17, 2, 13}, {15, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " with " << c.parents);
    EXPECT_EQ(ResolvedTemplate(c.variant, c.parents), c.item);
  }
  // Every measurement construction reaches its variant's row.
  for (const ConstructionInfo& row : kConstructionTable) {
    if (row.resultClass != ObjectClass::kMeasurement) continue;
    SCOPED_TRACE(::testing::Message() << "construction " << NumberOf(row.number));
    ASSERT_LT(row.measurementVariant, kMeasurementVariantCount);
    EXPECT_NE(kMeasurementVariants[static_cast<std::size_t>(row.measurementVariant)].compute, nullptr);
    EXPECT_EQ(row.recompute, RecomputeMeasurement);
  }
}

TEST_F(Measuring, NameModes) {
  Units(kUnitPixels, kUnitDegrees);
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(30, 40);
  Label(A, "A"), Label(B, "B");
  SketchObject* m = Measure(C::kMeasureDistance, {A, B});
  Label(m, "m1");
  EXPECT_EQ(TextOf(m), "AB = 50.00 pixels");
  // The cases run through modes 1, 2, 3 and 0. Mode 1 shows the value alone, mode 2 a custom name
  // tree, mode 3 the measurement's own label, and mode 0 the name built from the parents.
  SetNameMode(sketch(), *m, 1, {});
  EXPECT_EQ(TextOf(m), "50.00 pixels");
  SetNameMode(sketch(), *m, 2, MfsParse("<T'd'>").tree);
  EXPECT_EQ(TextOf(m), "d = 50.00 pixels");
  SetNameMode(sketch(), *m, 3, {});
  EXPECT_EQ(TextOf(m), "m1 = 50.00 pixels");
  // Switching out of mode 2 must release the custom name, not just hide it.
  EXPECT_FALSE(MeasurementIf(m->payload)->customName) << "leaving mode 2 frees the custom name";
  SetNameMode(sketch(), *m, 0, {});
  EXPECT_EQ(TextOf(m), "AB = 50.00 pixels");
  EXPECT_EQ(MfsPlainTextString(MeasurementName(sketch(), *m).get()), "AB");
}

TEST_F(Measuring, PrecisionDefaultsByDimensionAndShowsNewDigits) {
  OptionsBlock& options = sketch().options;
  options.distancePrecision = 1;
  options.anglePrecision = 3;
  options.otherPrecision = 0;
  // With these options, (1, 0) and (2, 0) give the distance precision, (0, 1) the angle precision,
  // and (0, 0) and (1, 1) the other precision.
  EXPECT_EQ(DefaultPrecision(options, 1, 0), 1);
  EXPECT_EQ(DefaultPrecision(options, 2, 0), 1);
  EXPECT_EQ(DefaultPrecision(options, 0, 1), 3);
  EXPECT_EQ(DefaultPrecision(options, 0, 0), 0);
  EXPECT_EQ(DefaultPrecision(options, 1, 1), 0);
  Units(kUnitPixels, kUnitDegrees);
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(10, 0);
  SketchObject* C = Point(10, 10);
  Label(A, "A"), Label(B, "B"), Label(C, "C");
  SketchObject* distance = Measure(C::kMeasureDistance, {A, B});
  EXPECT_EQ(TextOf(distance), "AB = 10.0 pixels");
  EXPECT_EQ(TextOf(Measure(C::kMeasureAngle, {A, B, C})), "mAngle ABC = 90.000deg");
  SketchObject* P = Point(20, 0);
  Label(P, "P");
  // AP / AB = 20 / 10 = 2, shown with the other precision of 0 digits.
  EXPECT_EQ(TextOf(Measure(C::kMeasureRatio, {A, B, P})), "(AP/AB) = 2");
  // A measurement's own precision overrides the default and takes effect when its text is
  // rewritten.
  SetMeasurementPrecision(*distance, 4);
  EXPECT_EQ(TextOf(distance), "AB = 10.0000 pixels");
}

TEST_F(Measuring, DraggingRewritesTheNumberAndAUnitChangeRebuildsTheText) {
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(96, 0);
  Label(A, "A"), Label(B, "B");
  SketchObject* m = Measure(C::kMeasureDistance, {A, B});
  // No units are set, so the measurement is in centimetres: 96 pixels is 2.54 cm at 96 pixels per
  // inch.
  EXPECT_EQ(TextOf(m), "AB = 2.54 cm");
  const MeasurementPayload& payload = *MeasurementIf(m->payload);
  const MfsNode* tree = payload.text.get();
  const MfsNode* number = payload.slotNodes[MeasurementPayload::kSlotNumber];
  // At 192 pixels it reads 5.08 cm. Dragging only rewrites the number slot, so the tree and slot
  // pointers stay the same.
  MovePoint(B, 192, 0);
  EXPECT_EQ(TextOf(m), "AB = 5.08 cm");
  EXPECT_EQ(payload.text.get(), tree) << "a new value is written into the same nodes";
  EXPECT_EQ(payload.slotNodes[MeasurementPayload::kSlotNumber], number);
  // A unit change rebuilds the text, and the payload records the unit it was built with. 192
  // pixels is 2 inches.
  ChangeUnits(sketch(), kUnitInches, kUnitDegrees);
  EXPECT_EQ(TextOf(m), "AB = 2.00 in.");
  EXPECT_EQ(payload.distanceUnitAtBuild, kUnitInches);
}

TEST_F(Measuring, LargeValuesTakeTheScientificForm) {
  Units(kUnitPixels, kUnitDegrees);
  SketchObject* A = Point(0, 0);
  SketchObject* B = Point(1500, 0);
  Label(A, "A"), Label(B, "B");
  SketchObject* polygon = Make(C::kPolygonInterior, {A, B, Point(1500, 1500), Point(0, 1500)});
  Label(polygon, "P");
  // 1500² = 2 250 000, which is shown in the scientific form as 2.25·10⁶.
  EXPECT_EQ(TextOf(Measure(C::kMeasureArea, {polygon})), "Area P = 2.25(\u00B710^6) (pix^2)");
}

TEST_F(Measuring, ACopiedPayloadKeepsItsOwnSlots) {
  SketchObject* m = Measure(C::kMeasureDistance, {Point(0, 0), Point(10, 0)});
  const MeasurementPayload& original = *MeasurementIf(m->payload);
  // Copying a payload must duplicate its text tree. Each slot then points into the copy's own
  // tree, not the original's.
  MeasurementPayload copy = original;
  ASSERT_TRUE(copy.text);
  EXPECT_EQ(copy, original);
  for (int slot = 0; slot < MeasurementPayload::kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_NE(copy.slotNodes[static_cast<std::size_t>(slot)], nullptr);
    EXPECT_NE(copy.slotNodes[static_cast<std::size_t>(slot)], original.slotNodes[static_cast<std::size_t>(slot)]);
    EXPECT_EQ(copy.slotNodes[static_cast<std::size_t>(slot)]->kind, original.slotNodes[static_cast<std::size_t>(slot)]->kind);
  }
  // Rewriting the copy's number slot must leave the original's text unchanged.
  MfsSetText(copy.slotNodes[MeasurementPayload::kSlotNumber], "9");
  EXPECT_NE(MfsPlainTextString(copy.text.get()), MfsPlainTextString(original.text.get()));
}

}  // namespace
}  // namespace plinthora
