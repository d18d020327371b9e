/*
 * Tests the low-level intersection routines on plain values, without a sketch. IntersectLines
 * takes two StraightDatum values, IntersectLineCircle a straight and a CircleDatum, and
 * IntersectCircles two circles. A CircleDatum whose third field points to an ArcPayload limits
 * results to that arc. Each routine returns an optional point, and the side argument of the circle
 * routines, +1 or -1, picks one of the two roots. Random sweeps check results against distance
 * formulas, and case tables pin the parallel threshold, the tangency band and the slack at segment
 * and ray ends.
 */
#include "geometry/intersections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/kind_table.h"
#include "geometry/angles.h"
#include "geometry/arcs.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using test::DistanceToLine;
using test::RandomPlane;
using test::ScaleOf;

// The kind decides how the straight is bounded: kLine is unbounded, kSegment stops at both points,
// and kRay starts at the first point.
StraightDatum LineThrough(Vec2 a, Vec2 b, Kind kind = Kind::kLine) { return {a, b, kind}; }

// t and u place the line intersection along each pair as fractions from the first point to the
// second. Strictly inside both, with a 1e-9 margin, the segments must meet, and clearly outside
// either they must not. Values within 1e-9 of an end are not checked, and met > 100 makes sure the
// meeting branch ran.
TEST(IntersectLines, RandomPointsLieOnBothLines) {
  RandomPlane random(21);
  int met = 0;
  for (int i = 0; i < 5000; ++i) {
    const Vec2 a = random.PointIn(), b = random.PointIn(), c = random.PointIn(), d = random.PointIn();
    const std::optional<Vec2> p = IntersectLines(LineThrough(a, b), LineThrough(c, d));
    SCOPED_TRACE(i);
    ASSERT_TRUE(p.has_value());  // random lines are never parallel within 1e-8
    const double scale = ScaleOf({p->x, p->y, a.x, a.y, c.x, c.y});
    EXPECT_LE(DistanceToLine(*p, a, b), 1e-9 * scale);
    EXPECT_LE(DistanceToLine(*p, c, d), 1e-9 * scale);
    // As segments they meet exactly when the point lies within both.
    const std::optional<Vec2> q = IntersectLines(LineThrough(a, b, Kind::kSegment), LineThrough(c, d, Kind::kSegment));
    const double t = Dot(Sub(*p, a), Sub(b, a)) / Dot(Sub(b, a), Sub(b, a));
    const double u = Dot(Sub(*p, c), Sub(d, c)) / Dot(Sub(d, c), Sub(d, c));
    if (t > 1e-9 && t < 1 - 1e-9 && u > 1e-9 && u < 1 - 1e-9) {
      ASSERT_TRUE(q.has_value());
      ++met;
    }
    if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9) {
      EXPECT_FALSE(q.has_value());
    }
  }
  EXPECT_GT(met, 100);
}

// So h = 0.9e-8 counts as parallel and 1.1e-8 does not, and coincident lines have det 0 and give
// no point. The ray from (0, 0) toward +x misses the line x = -1 behind it but meets x = 0 at its
// origin. A segment ending at x = 99.999 misses x = 100.
TEST(IntersectLines, ParallelDeterminantAndEnds) {
  struct Case {
    const char* name;
    StraightDatum first, second;
    bool meets;
  };
  // d1 = (1, 0); d2 = (1, h) gives det = h.
  const Case cases[] = {
      {"determinant below 1e-8", LineThrough({0, 0}, {1, 0}), LineThrough({0, 5}, {1, 5 + 0.9e-8}), false},
      {"determinant above 1e-8", LineThrough({0, 0}, {1, 0}), LineThrough({0, 5}, {1, 5 + 1.1e-8}), true},
      {"coincident lines", LineThrough({0, 0}, {1, 0}), LineThrough({2, 0}, {3, 0}), false},
      {"segments touching at an end", LineThrough({0, 0}, {100, 0}, Kind::kSegment),
       LineThrough({100, 0}, {100, 100}, Kind::kSegment), true},
      {"segment ending short", LineThrough({0, 0}, {99.999, 0}, Kind::kSegment),
       LineThrough({100, -50}, {100, 50}, Kind::kSegment), false},
      {"ray behind its origin", LineThrough({0, 0}, {10, 0}, Kind::kRay), LineThrough({-1, -5}, {-1, 5}), false},
      {"ray at its origin", LineThrough({0, 0}, {10, 0}, Kind::kRay), LineThrough({0, -5}, {0, 5}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IntersectLines(c.first, c.second).has_value(), c.meets);
  }
}

TEST(IntersectLineCircle, RandomPointsLieOnLineAndCircle) {
  RandomPlane random(22);
  int both = 0;
  for (int i = 0; i < 5000; ++i) {
    const Vec2 a = random.PointIn(), b = random.PointIn();
    // Steep, flat and vertical lines all occur.
    const Vec2 bb = i % 10 == 0 ? Vec2{a.x, b.y} : b;
    const CircleDatum circle{random.PointIn(500), random.Positive(1, 800), nullptr};
    const double distance = DistanceToLine(circle.centre, a, bb);
    const std::optional<Vec2> low = IntersectLineCircle(LineThrough(a, bb), circle, 1);
    const std::optional<Vec2> high = IntersectLineCircle(LineThrough(a, bb), circle, -1);
    SCOPED_TRACE(i);
    // Both sides exist or neither does, because at tangency the two roots become one point.
    ASSERT_EQ(low.has_value(), high.has_value());
    // Well inside, with a margin of 1e-6, there must be two roots, and beyond the tangency band of
    // 0.0002 plus that margin there must be none. Distances in between are left unchecked.
    if (distance < circle.radius - 1e-6) {
      ASSERT_TRUE(low.has_value());
      ++both;
    }
    if (distance > circle.radius + 0.0002 + 1e-6) {
      ASSERT_FALSE(low.has_value());
    }
    if (!low) continue;
    for (const Vec2& p : {*low, *high}) {
      const double scale = ScaleOf({p.x, p.y, a.x, a.y, circle.centre.x, circle.centre.y, circle.radius});
      EXPECT_LE(DistanceToLine(p, a, bb), 1e-9 * scale);
      EXPECT_LE(std::fabs(Distance(p, circle.centre) - circle.radius), 1e-9 * scale);
    }
    // Side +1 is the root earlier along the line.
    const Vec2 d = Sub(bb, a);
    // The root for side +1 has the smaller projection on the direction from a to bb, within a
    // tolerance scaled by |d|^2.
    EXPECT_LE(Dot(Sub(*low, a), d), Dot(Sub(*high, a), d) + 1e-9 * Dot(d, d));
  }
  EXPECT_GT(both, 500);
}

// The band reaches 0.0002 on either side of the radius. A flat line at 100.00019 still touches at
// one point shared by both sides, while 100.00021 does not, and 0.00019 inside the circle also
// gives one shared point. The line across runs from y = 50 toward y = -50, so the earlier root,
// side +1, is (0, 100).
TEST(IntersectLineCircle, TangencyBandAndEndSlack) {
  const CircleDatum unit{{0, 0}, 100, nullptr};
  struct Case {
    const char* name;
    StraightDatum line;
    bool meets;
    Vec2 low, high;  // expected when it meets
  };
  const Case cases[] = {
      {"flat line inside the band", LineThrough({-50, 100.00019}, {50, 100.00019}), true, {0, 100.00019}, {0, 100.00019}},
      {"flat line outside the band", LineThrough({-50, 100.00021}, {50, 100.00021}), false, {}, {}},
      {"flat line just inside the circle band", LineThrough({-50, 99.99981}, {50, 99.99981}), true, {0, 99.99981}, {0, 99.99981}},
      {"steep line inside the band", LineThrough({100.00019 - 5e-4, -50}, {100.00019 + 5e-4, 50}), true, {}, {}},
      {"vertical line inside the band", LineThrough({-100.00019, -50}, {-100.00019, 50}), true, {-100.00019, 0}, {-100.00019, 0}},
      {"vertical line outside the band", LineThrough({-100.00021, -50}, {-100.00021, 50}), false, {}, {}},
      {"vertical line across", LineThrough({0, 50}, {0, -50}), true, {0, 100}, {0, -100}},
      {"diameter", LineThrough({0, 0}, {100, 0}), true, {-100, 0}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Vec2> low = IntersectLineCircle(c.line, unit, 1);
    const std::optional<Vec2> high = IntersectLineCircle(c.line, unit, -1);
    EXPECT_EQ(low.has_value(), c.meets);
    EXPECT_EQ(high.has_value(), c.meets);
    // Cases that leave both expected points at their default skip the coordinate checks, as the
    // steep line does.
    if (c.meets && (c.low != Vec2{} || c.high != Vec2{})) {
      EXPECT_NEAR(low->x, c.low.x, 1e-9);
      EXPECT_NEAR(low->y, c.low.y, 1e-9);
      EXPECT_NEAR(high->x, c.high.x, 1e-9);
      EXPECT_NEAR(high->y, c.high.y, 1e-9);
    }
  }
  // A segment from the centre out to 100 - 0.00004 still reaches the circle (slack 0.00005 of the
  // unit length); one ending at 100 - 0.00006 does not.
  const double slackInside = 1 - 0.00004 / 100, slackOutside = 1 - 0.00006 / 100;
  EXPECT_TRUE(IntersectLineCircle(LineThrough({0, 0}, {100 * slackInside, 0}, Kind::kSegment), unit, -1).has_value());
  EXPECT_FALSE(IntersectLineCircle(LineThrough({0, 0}, {100 * slackOutside, 0}, Kind::kSegment), unit, -1).has_value());
  // A ray starting just past the far side: the slack at its origin is 0.00005 of its unit length.
  EXPECT_TRUE(IntersectLineCircle(LineThrough({100.00004, 0}, {101.00004, 0}, Kind::kRay), unit, -1).has_value());
  // Both rays point away from the circle from just past (100, 0), so their only candidate is that
  // point, 0.00004 or 0.00006 behind the origin along a direction of length 1.
  EXPECT_FALSE(IntersectLineCircle(LineThrough({100.00006, 0}, {101.00006, 0}, Kind::kRay), unit, -1).has_value());
}

// Each random arc is built from its angles and then given pseudo-angles of its ends about the
// centre, which the on-arc test uses.
TEST(IntersectLineCircle, ArcsKeepOnlyTheirOwnPoints) {
  RandomPlane random(24);
  for (int i = 0; i < 3000; ++i) {
    ArcPayload arc;
    arc.cx = random.Coordinate(300);
    arc.cy = random.Coordinate(300);
    arc.radius = random.Positive(10, 400);
    arc.startAngle = random.Coordinate(3);
    arc.endAngle = random.Coordinate(3);
    arc.orientation = i % 2 ? 1 : -1;
    SetArcEndPointsFromAngles(arc);
    arc.startPseudo = PseudoAngle({arc.cx, arc.cy}, arc.start);
    arc.endPseudo = PseudoAngle({arc.cx, arc.cy}, arc.end);
    // Adding 8, one full turn in pseudo-angle units, keeps the end above the start when the arc
    // wraps past 0.
    if (arc.endPseudo < arc.startPseudo) arc.endPseudo += 8;
    const StraightDatum line = LineThrough(random.PointIn(), random.PointIn());
    const CircleDatum whole{{arc.cx, arc.cy}, arc.radius, nullptr};
    const CircleDatum onArc{{arc.cx, arc.cy}, arc.radius, &arc};
    SCOPED_TRACE(i);
    // Each side gives its circle point when that point lies on the arc; with orientation -1 the
    // sides are exchanged.
    for (int side : {1, -1}) {
      // The whole circle is asked for side times orientation, so with orientation -1 the arc's
      // side +1 is compared with the circle's side -1.
      const std::optional<Vec2> circlePoint = IntersectLineCircle(line, whole, side * arc.orientation);
      const std::optional<Vec2> arcPoint = IntersectLineCircle(line, onArc, side);
      if (!circlePoint) {
        EXPECT_FALSE(arcPoint);
        continue;
      }
      // The arc keeps a circle point exactly when OnArc accepts it, and then returns that same
      // point.
      EXPECT_EQ(arcPoint.has_value(), OnArc(*circlePoint, arc));
      if (arcPoint) {
        EXPECT_EQ(*arcPoint, *circlePoint);
      }
    }
  }
}

// Two crossing points are required when d lies between |r1 - r2| and r1 + r2 with a margin of
// 1e-6. None are allowed when d is clearly outside that range, and near-tangent pairs are not
// checked.
TEST(IntersectCircles, RandomPointsLieOnBothCircles) {
  RandomPlane random(23);
  int met = 0;
  for (int i = 0; i < 5000; ++i) {
    const CircleDatum k1{random.PointIn(300), random.Positive(1, 400), nullptr};
    const CircleDatum k2{random.PointIn(300), random.Positive(1, 400), nullptr};
    const double d = Distance(k1.centre, k2.centre);
    const std::optional<Vec2> left = IntersectCircles(k1, k2, 1);
    const std::optional<Vec2> right = IntersectCircles(k1, k2, -1);
    SCOPED_TRACE(i);
    const bool crossing = d < k1.radius + k2.radius - 1e-6 && d > std::fabs(k1.radius - k2.radius) + 1e-6;
    const bool apart = d > k1.radius + k2.radius + 1e-6 || d < std::fabs(k1.radius - k2.radius) - 1e-6;
    if (crossing) {
      ASSERT_TRUE(left && right);
    }
    if (apart) {
      ASSERT_FALSE(left || right);
    }
    if (!left) continue;
    ++met;
    for (const Vec2& p : {*left, *right}) {
      const double scale = ScaleOf({p.x, p.y, k1.radius, k2.radius, k1.centre.x, k1.centre.y});
      EXPECT_LE(std::fabs(Distance(p, k1.centre) - k1.radius), 1e-9 * scale);
      EXPECT_LE(std::fabs(Distance(p, k2.centre) - k2.radius), 1e-9 * scale);
    }
    // Side +1 lies on the left of the direction k1 -> k2 as seen on the screen (y down).
    EXPECT_LE(Cross(Sub(k2.centre, k1.centre), Sub(*left, k1.centre)), 1e-6);
    EXPECT_GE(Cross(Sub(k2.centre, k1.centre), Sub(*right, k1.centre)), -1e-6);
  }
  EXPECT_GT(met, 1000);
}

// Circles sharing a centre give no point, whether their radii are equal or not. Centres 100 apart
// with radii 50 touch once, at (50, 0).
TEST(IntersectCircles, DegenerateCases) {
  const CircleDatum k{{0, 0}, 50, nullptr};
  EXPECT_FALSE(IntersectCircles(k, {{0, 0}, 50, nullptr}, 1)) << "coinciding circles";
  EXPECT_FALSE(IntersectCircles(k, {{0, 0}, 20, nullptr}, 1)) << "concentric circles";
  const std::optional<Vec2> touching = IntersectCircles(k, {{100, 0}, 50, nullptr}, 1);
  ASSERT_TRUE(touching) << "externally tangent circles meet once";
  EXPECT_NEAR(touching->x, 50, 1e-12);
  EXPECT_NEAR(touching->y, 0, 1e-12);
}

}  // namespace
}  // namespace plinthora
