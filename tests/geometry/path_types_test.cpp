/*
 * Tests the per-path-type geometry used for points placed on objects. It covers projecting a point
 * to a path with its parameter, the point at a parameter, and the encoded parameter used to place
 * points. It also covers arc parameterisation including sector and segment boundaries, the
 * parameter range visible in a view, the kind of ends a path has, and random parameter choice.
 * Every path is built from fresh free points through the fixture's Make, so it is recomputed
 * before it is queried, and random cases use fixed seeds.
 */
#include "geometry/path_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/kind_table.h"
#include "geometry/arcs.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::RandomPlane;
using test::ScaleOf;

constexpr double kTwoPi = 2 * std::numbers::pi;

class PathTypes : public test::SketchTest {
 protected:
  // Each helper makes new free points for its parents, so two calls never share a point.
  SketchObject* Segment(Vec2 a, Vec2 b) { return Make(C::kSegment, {Point(a.x, a.y), Point(b.x, b.y)}); }
  SketchObject* Ray(Vec2 a, Vec2 b) { return Make(C::kRay, {Point(a.x, a.y), Point(b.x, b.y)}); }
  SketchObject* Line(Vec2 a, Vec2 b) { return Make(C::kLine, {Point(a.x, a.y), Point(b.x, b.y)}); }
  // The rim point lies r to the right of the centre, which makes the radius r.
  SketchObject* Circle(Vec2 c, double r) { return Make(C::kCircleByCentreAndPoint, {Point(c.x, c.y), Point(c.x + r, c.y)}); }
  SketchObject* Arc3(Vec2 a, Vec2 b, Vec2 c) { return Make(C::kArcThroughPoints, {Point(a.x, a.y), Point(b.x, b.y), Point(c.x, c.y)}); }
};

TEST_F(PathTypes, ProjectionClampsAtTheEndsOfSegmentsAndRays) {
  struct Case {
    const char* name;
    Construction construction;
    Vec2 p;
    double t;
    Vec2 foot;
  };
  // Every path runs from (0, 0) to (100, 0), so t is x / 100 before clamping. (250, 40) gives 2.5,
  // which a ray keeps and a segment clamps to 1; (-30, 40) gives -0.3, which only a line keeps.
  const Case cases[] = {
      {"segment beyond its end", C::kSegment, {250, 40}, 1, {100, 0}},
      {"segment before its start", C::kSegment, {-30, 40}, 0, {0, 0}},
      {"segment inside", C::kSegment, {25, -40}, 0.25, {25, 0}},
      {"ray behind its origin", C::kRay, {-30, 40}, 0, {0, 0}},
      {"ray far ahead", C::kRay, {250, 40}, 2.5, {250, 0}},
      {"line behind its first point", C::kLine, {-30, 40}, -0.3, {-30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SketchObject* path = Make(c.construction, {Point(0, 0), Point(100, 0)});
    Vec2 foot;
    PathParameter parameter;
    ASSERT_TRUE(ProjectToPath(*path, c.p, foot, parameter));
    EXPECT_NEAR(parameter.t, c.t, 1e-12);
    EXPECT_NEAR(foot.x, c.foot.x, 1e-12);
    EXPECT_NEAR(foot.y, c.foot.y, 1e-12);
  }
}

TEST_F(PathTypes, PointsOnRandomPathsProjectBackToTheirParameter) {
  RandomPlane random(41);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const Vec2 a = random.PointIn(), b = random.PointIn();
    for (SketchObject* straight : {Segment(a, b), Line(a, b)}) {
      // Segments draw t from [0, 1) and lines from [-3, 3), so lines are also tested outside their
      // two defining points.
      const PathParameter at{.t = straight->kind == Kind::kSegment ? random.Positive(0, 1) : random.Coordinate(3)};
      Vec2 point, foot;
      ASSERT_TRUE(PathTypeInfoOf(PathTypeOf(*straight))->pointAtParameter(*straight, at, point));
      PathParameter back;
      ASSERT_TRUE(ProjectToPath(*straight, point, foot, back));
      // ScaleOf never returns less than 1, so the tolerance is relative for large values and an
      // absolute 1e-9 for small ones.
      EXPECT_NEAR(back.t, at.t, 1e-9 * ScaleOf({at.t}));
      EXPECT_LE(Distance(foot, point), 1e-9 * ScaleOf({point.x, point.y}));
    }
    SketchObject* circle = Circle(random.PointIn(), random.Positive(1, 500));
    const double angle = random.Positive(0, kTwoPi);
    Vec2 point, foot;
    ASSERT_TRUE(PathTypeInfoOf(kPathCircle)->pointAtParameter(*circle, {.t = angle}, point));
    PathParameter back;
    ASSERT_TRUE(ProjectToPath(*circle, point, foot, back));
    // A circle's parameter is an angle, and projection returns that angle.
    EXPECT_NEAR(back.t, angle, 1e-9);
    // The stored form (cos, sin) places the same point, counter-clockwise on the screen.
    Vec2 placed;
    ASSERT_TRUE(PlacePointOnPath(*circle, EncodeParameter(kPathCircle, back), placed));
    EXPECT_LE(Distance(placed, point), 1e-9 * ScaleOf({point.x, point.y}));
  }
  SketchObject* circle = Circle({0, 0}, 10);
  Vec2 up;
  ASSERT_TRUE(PathTypeInfoOf(kPathCircle)->pointAtParameter(*circle, {.t = std::numbers::pi / 2}, up));
  EXPECT_NEAR(up.y, -10, 1e-12) << "a quarter turn goes up on the screen";
}

TEST_F(PathTypes, PolygonEdgesAndTheirParameters) {
  // A 100 by 100 square with vertices in order (0, 0), (100, 0), (100, 100), (0, 100).
  SketchObject* polygon = Make(C::kPolygonInterior, {Point(0, 0), Point(100, 0), Point(100, 100), Point(0, 100)});
  struct Case {
    Vec2 p;
    int edge;
    double t;
  };
  // Edge i runs from vertex i to vertex i + 1; the last closes the polygon. Ties go to the earlier.
  const Case cases[] = {{{50, -10}, 0, 0.5}, {{110, 25}, 1, 0.25}, {{50, 130}, 2, 0.5}, {{-1, 90}, 3, 0.1}, {{-5, -5}, 0, 0}};
  // (-1, 90) projects onto edge 3, from (0, 100) to (0, 0), 10 along its 100, so t is 0.1. (-5,
  // -5) is nearest the corner shared by edges 3 and 0 and goes to edge 0 at t = 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    Vec2 foot;
    PathParameter parameter;
    ASSERT_TRUE(ProjectToPath(*polygon, c.p, foot, parameter));
    EXPECT_EQ(parameter.edge, c.edge);
    EXPECT_NEAR(parameter.t, c.t, 1e-12);
    Vec2 placed;
    ASSERT_TRUE(PlacePointOnPath(*polygon, EncodeParameter(kPathPolygon, parameter), placed));
    // Placing from the encoded parameter must reproduce the projection's foot exactly, not just
    // nearly.
    EXPECT_EQ(placed, foot);
  }
  Vec2 nowhere;
  // The square's edges are numbered 0 to 3, so edge 4 is refused.
  EXPECT_FALSE(PlacePointOnPath(*polygon, EncodeParameter(kPathPolygon, {.t = 0.5, .edge = 4}), nowhere));
}

TEST_F(PathTypes, ArcBoundaryParameters) {
  // Upper half circle on the screen: from (100, 0) over (0, -100) to (-100, 0), orientation -1
  // (P1 at the right, P3 at the left, the middle point above).
  SketchObject* arc = Arc3({100, 0}, {0, -100}, {-100, 0});
  ASSERT_TRUE(arc->Exists());
  ASSERT_EQ(arc->arc().orientation, -1);
  Vec2 p;
  // Half way along the arc is its top, (0, -100).
  ASSERT_TRUE(ArcPointAtParameter(*arc, 0.5, p));
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, -100, 1e-9);
  EXPECT_FALSE(ArcPointAtParameter(*arc, -1e-9, p)) << "outside the slack of a plain arc";
  EXPECT_TRUE(ArcPointAtParameter(*arc, -0.5e-10, p)) << "inside the slack";
  // A plain arc reports end kind 1, the same as a segment.
  EXPECT_EQ(EndKind(*arc), 1);

  // The sector's boundary adds the two radii; the segment's the chord.
  SketchObject* sector = Make(C::kArcSector, {arc});
  SketchObject* segment = Make(C::kArcSegment, {arc});
  EXPECT_EQ(EndKind(*sector), 0);
  EXPECT_EQ(EndKind(*segment), 0);
  UpdateArcParameterisation(*sector);
  const double pi = std::numbers::pi;
  // The sector boundary is the half circle, 100π, plus two radii of 100. The arc part therefore
  // begins at t = 100 / (100π + 200), after half of the closing radii, while arcLength stays the
  // length of the arc alone.
  EXPECT_NEAR(sector->arc().arcLength, 100 * pi, 1e-9);
  EXPECT_NEAR(sector->arc().lowBreak, 100 / (100 * pi + 200), 1e-12);
  UpdateArcParameterisation(*segment);
  // The closing chord runs from (100, 0) to (-100, 0), so half of it is 100.
  EXPECT_NEAR(segment->arc().halfClosure, 100, 1e-9);
  // t = 0 and 1 meet in the middle of the closing part: the centre for a sector (half way along
  // the radii) and the chord's midpoint for a segment.
  ASSERT_TRUE(ArcPointAtParameter(*sector, 0, p));
  EXPECT_NEAR(Distance(p, {0, 0}), 0, 1e-9);
  ASSERT_TRUE(ArcPointAtParameter(*segment, 1, p));
  EXPECT_NEAR(Distance(p, {0, 0}), 0, 1e-9);
  RandomPlane random(42);
  for (int i = 0; i < 500; ++i) {
    // The same round trip as for straight paths, over [0, 1) for each of the three boundaries.
    for (SketchObject* path : {arc, sector, segment}) {
      const double t = random.Positive(0, 1);
      ASSERT_TRUE(ArcPointAtParameter(*path, t, p));
      Vec2 foot;
      PathParameter back;
      ASSERT_TRUE(ProjectToPath(*path, p, foot, back));
      EXPECT_NEAR(back.t, t, 1e-9) << i;
    }
  }
}

TEST_F(PathTypes, VisibleRangesAndEndKinds) {
  const Rect16 view{0, 0, 800, 600};
  double low = 0, high = 0;
  SketchObject* ray = Ray({400, 300}, {500, 300});
  // The ray starts at (400, 300) and moves 100 per unit of t, so it leaves the 800 wide view at x
  // = 800, t = 4. The line also runs back to x = 0 at t = -4.
  ASSERT_TRUE(VisibleRange(*ray, view, low, high));
  EXPECT_NEAR(low, 0, 1e-12);
  EXPECT_NEAR(high, 4, 1e-12);
  SketchObject* line = Line({400, 300}, {500, 300});
  ASSERT_TRUE(VisibleRange(*line, view, low, high));
  EXPECT_NEAR(low, -4, 1e-12);
  EXPECT_NEAR(high, 4, 1e-12);
  SketchObject* away = Line({400, 3000}, {500, 3000});
  ASSERT_TRUE(VisibleRange(*away, view, low, high));
  // A line that never enters the view gets the fixed range -1 to 2; a ray gets the same range cut
  // at its origin, 0 to 2.
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, 2);
  SketchObject* awayRay = Ray({400, 3000}, {500, 3000});
  ASSERT_TRUE(VisibleRange(*awayRay, view, low, high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 2);
  ASSERT_TRUE(VisibleRange(*Circle({0, 0}, 5), view, low, high));
  // A circle's visible range is the full turn, compared exactly.
  EXPECT_EQ(high, kTwoPi);
  // Expected end kinds: 1 for segments, 2 for rays, 3 for lines, and 0 for closed circles and
  // polygons.
  EXPECT_EQ(EndKind(*Segment({0, 0}, {1, 1})), 1);
  EXPECT_EQ(EndKind(*ray), 2);
  EXPECT_EQ(EndKind(*line), 3);
  EXPECT_EQ(EndKind(*Circle({0, 0}, 5)), 0);
  EXPECT_EQ(EndKind(*Make(C::kPolygonInterior, {Point(0, 0), Point(1, 0), Point(0, 1)})), 0);
}

TEST_F(PathTypes, RandomParametersStayInTheirRanges) {
  // SeedRandom fixes the sequence RandomParameter draws from, so the 2000 draws are the same on
  // every run.
  SeedRandom(1234);
  const Rect16 view{0, 0, 800, 600};
  SketchObject* segment = Segment({100, 100}, {700, 500});
  SketchObject* line = Line({100, 100}, {200, 100});
  SketchObject* circle = Circle({400, 300}, 50);
  for (int i = 0; i < 2000; ++i) {
    PathParameter parameter;
    Vec2 point;
    ASSERT_TRUE(RandomParameter(*segment, true, view, parameter, point));
    // Segment parameters come from [0.1, 0.9] with the middle stretch (0.4, 0.6) left out.
    EXPECT_TRUE(parameter.t >= 0.1 && parameter.t <= 0.9 && !(parameter.t > 0.4 && parameter.t < 0.6)) << parameter.t;
    ASSERT_TRUE(RandomParameter(*line, true, view, parameter, point));
    // On this line x = 100 + 100 t, so the view's x range from 0 to 800 is t from -1 to 7.
    EXPECT_TRUE(parameter.t >= -1 && parameter.t <= 7) << parameter.t;
    ASSERT_TRUE(RandomParameter(*circle, true, view, parameter, point));
    EXPECT_NEAR(Distance(point, {400, 300}), 50, 1e-9);
    // A circle parameter carries its cosine next to the angle.
    EXPECT_NEAR(parameter.cosine, std::cos(parameter.t), 1e-12);
  }
}

}  // namespace
}  // namespace plinthora
