/*
 * Tests the construct-menu layer, which turns a command and the current selection into new
 * constructions. ScriptEntryFor matches the selection against kConstructScriptTable and returns an
 * entry position, or -1 when nothing fits. ScriptRequests expands that entry into ConstructRequest
 * values, each a construction with its parents in the order the construction takes them. The other
 * tests drive the batch helpers that build objects directly: straights through a run of points,
 * the intersections of two objects, random points on paths, and a point on a path whose parameter
 * is then moved, recomputed and transferred. Every object lives in the SketchTest fixture's
 * sketch.
 */
#include "geometry/construct_commands.h"

#include <gtest/gtest.h>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/transfer.h"
#include "core/undo.h"
#include "geometry/point_maps.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

class ConstructCommands : public test::SketchTest {
 public:
  SketchObject* Segment(SketchObject* a, SketchObject* b) { return Make(C::kSegment, {a, b}); }
};

// The entry depends on the shape of the selection as well as on the command, and parents are
// reordered. The perpendicular puts the point first whatever order it was picked in. One point
// with two segments makes one object per segment, and two points with one segment make one object
// per point. The arc command chooses an arc on a circle when a circle is selected, and an arc by
// centre for three points.
TEST_F(ConstructCommands, ScriptsOfTheConstructMenu) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(100, 0);
  SketchObject* r = Point(0, 100);
  SketchObject* s1 = Segment(p, q);
  SketchObject* s2 = Segment(q, r);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {p, q});
  SketchObject* arc = Make(C::kArcThroughPoints, {q, Point(70, 70), r});
  using Parents = std::vector<SketchObject*>;
  struct Case {
    const char* name;
    ConstructCommand command;
    Parents selection;
    int entry;
    std::vector<std::pair<Construction, Parents>> made;
  };
  const Case cases[] = {
      {"perpendicular, the point selected last", ConstructCommand::kPerpendicular, {s1, p}, kScriptPerpendicular, {{C::kPerpendicular, {p, s1}}}},
      {"perpendiculars to two segments", ConstructCommand::kPerpendicular, {p, s1, s2}, kScriptPerpendicular, {{C::kPerpendicular, {p, s1}}, {C::kPerpendicular, {p, s2}}}},
      {"perpendiculars through two points", ConstructCommand::kPerpendicular, {s1, q, r}, kScriptPerpendiculars, {{C::kPerpendicular, {q, s1}}, {C::kPerpendicular, {r, s1}}}},
      {"parallels to two segments", ConstructCommand::kParallel, {p, s1, s2}, kScriptParallel, {{C::kParallel, {p, s1}}, {C::kParallel, {p, s2}}}},
      {"midpoints", ConstructCommand::kMidpoint, {s1, s2}, kScriptMidpoints, {{C::kMidpoint, {s1}}, {C::kMidpoint, {s2}}}},
      {"circle", ConstructCommand::kCircleByCentreAndPoint, {p, q}, kScriptCircleByPoint, {{C::kCircleByCentreAndPoint, {p, q}}}},
      {"circles with one radius", ConstructCommand::kCircleByCentreAndRadius, {s1, q, r}, kScriptCirclesByRadius, {{C::kCircleByCentreAndRadius, {q, s1}}, {C::kCircleByCentreAndRadius, {r, s1}}}},
      {"circles with two radii", ConstructCommand::kCircleByCentreAndRadius, {s1, r, s2}, kScriptCircleByRadius, {{C::kCircleByCentreAndRadius, {r, s1}}, {C::kCircleByCentreAndRadius, {r, s2}}}},
      {"bisector", ConstructCommand::kAngleBisector, {q, p, r}, kScriptBisector, {{C::kAngleBisector, {q, p, r}}}},
      {"polygon", ConstructCommand::kInterior, {p, q, r}, kScriptPolygonInterior, {{C::kPolygonInterior, {p, q, r}}}},
      {"circle interior", ConstructCommand::kInterior, {circle}, kScriptCircleInteriors, {{C::kCircleInterior, {circle}}}},
      {"arc on a circle, circle selected last", ConstructCommand::kArcOnCircle, {q, r, circle}, kScriptArcOnCircle, {{C::kArcOnCircle, {circle, q, r}}}},
      {"arc about a centre", ConstructCommand::kArcOnCircle, {p, q, r}, kScriptArcOnCircleByPoints, {{C::kArcByCentre, {p, q, r}}}},
      {"arc through three points", ConstructCommand::kArcThroughPoints, {q, p, r}, kScriptArcThroughPoints, {{C::kArcThroughPoints, {q, p, r}}}},
      {"arc sector", ConstructCommand::kArcSector, {arc}, kScriptArcSectors, {{C::kArcSector, {arc}}}},
      {"arc segment", ConstructCommand::kArcSegment, {arc}, kScriptArcSegments, {{C::kArcSegment, {arc}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is checked first because ScriptRequests is given that position rather than the
    // command.
    ASSERT_EQ(ScriptEntryFor(sketch(), c.command, c.selection), c.entry);
    const std::vector<ConstructRequest> requests = ScriptRequests(sketch(), c.entry, c.selection);
    ASSERT_EQ(requests.size(), c.made.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].construction, c.made[i].first);
      // Parents are compared as whole vectors, so their order is checked as well as their members.
      EXPECT_EQ(requests[i].parents, c.made[i].second);
    }
  }
  // Selections that fit no entry give -1: a midpoint asked of a segment and a point, a
  // perpendicular from two points to two segments, and a bisector of only two points.
  EXPECT_EQ(ScriptEntryFor(sketch(), ConstructCommand::kMidpoint, Parents{s1, p}), -1);
  EXPECT_EQ(ScriptEntryFor(sketch(), ConstructCommand::kPerpendicular, Parents{p, q, s1, s2}), -1);
  EXPECT_EQ(ScriptEntryFor(sketch(), ConstructCommand::kAngleBisector, Parents{p, q}), -1);
  // Entry positions line up with the table: the arc on a circle begins after the last byte of the
  // entry before it, the terminal points' entry ends on its construction.
  EXPECT_EQ(kConstructScriptTable[kScriptArcOnCircle + 1], 1);
  EXPECT_EQ(kConstructScriptTable[kScriptTerminalPoints + 3], 19);
}

// Two points make one straight. Three points make three, and the last runs from the third point
// back to the first, closing the figure. The batch becomes one undo step whose menu text starts
// with the construct command, and the selection afterwards holds three objects.
TEST_F(ConstructCommands, StraightsByPointsCloseTheFigure) {
  std::vector<SketchObject*> points = {Point(0, 0), Point(100, 0), Point(50, 80)};
  // first(2) passes a view of only the first two points, so the same vector serves both calls.
  const BatchOutcome two = ConstructStraightsByPoints(sketch(), Construction::kSegment, std::span(points).first(2));
  ASSERT_EQ(two.results.size(), 1u);
  const BatchOutcome three = ConstructStraightsByPoints(sketch(), Construction::kRay, points);
  ASSERT_EQ(three.results.size(), 3u);
  EXPECT_EQ(three.results[2]->Parent(0), points[2]);
  EXPECT_EQ(three.results[2]->Parent(1), points[0]);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo).substr(0, 15), "&Undo Construct");
  EXPECT_EQ(SelectionCount(sketch()), 3u);
}

// In every case here the straight object becomes the first parent, whichever was selected first. A
// bounded segment gets only the sides it actually crosses. inward runs from the centre out through
// (100, 0) and keeps the far side. outward enters near x = 86.6 and ends at x = 0 inside the
// circle, so it keeps the near side. An unbounded line that misses still gets both objects, and
// neither of them exists.
TEST_F(ConstructCommands, IntersectionsMadeAsTheMenuMakesThem) {
  SketchObject* o = Point(0, 0);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(100, 0)});
  struct Case {
    const char* name;
    SketchObject* first;
    SketchObject* second;
    std::vector<Construction> constructions;
  };
  SketchObject* chord = Make(C::kLine, {Point(-200, 10), Point(200, 10)});
  SketchObject* inward = Segment(Point(0, 0), Point(200, 0));
  SketchObject* outward = Segment(Point(200, 50), Point(0, 50));
  SketchObject* apart = Make(C::kLine, {Point(-200, 300), Point(200, 300)});
  SketchObject* other = Make(C::kCircleByCentreAndPoint, {Point(150, 0), Point(150, 80)});
  SketchObject* line = Make(C::kLine, {Point(0, -5), Point(10, 5)});
  const Case cases[] = {
      {"a line through a circle", chord, circle, {C::kIntersectStraightCurveFirst, C::kIntersectStraightCurveSecond}},
      {"the circle selected first", circle, chord, {C::kIntersectStraightCurveFirst, C::kIntersectStraightCurveSecond}},
      {"a segment out of the circle: only the far side", inward, circle, {C::kIntersectStraightCurveSecond}},
      {"a segment into the circle: only the near side", outward, circle, {C::kIntersectStraightCurveFirst}},
      {"a line missing the circle: both, neither exists", apart, circle, {C::kIntersectStraightCurveFirst, C::kIntersectStraightCurveSecond}},
      {"two circles", circle, other, {C::kIntersectCurvesFirst, C::kIntersectCurvesSecond}},
      {"two lines", chord, line, {C::kIntersectStraights}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchOutcome outcome = ConstructIntersections(sketch(), *c.first, *c.second);
    ASSERT_EQ(outcome.results.size(), c.constructions.size());
    for (std::size_t i = 0; i < c.constructions.size(); ++i) {
      EXPECT_EQ(outcome.results[i]->construction, c.constructions[i]);
      // Curve-curve constructions are exempt from the parent check; the comparison counts on them
      // following the straight-curve ones in the Construction enum.
      EXPECT_TRUE(KindIs(outcome.results[i]->Parent(0)->kind, Kind::kStraightObject) || c.constructions[i] >= C::kIntersectCurvesFirst)
          << "the straight object comes first";
    }
  }
  // The extra argument -1 limits the batch to one side, which here is the construction for the
  // second root.
  const BatchOutcome oneSide = ConstructIntersections(sketch(), *chord, *circle, -1);
  ASSERT_EQ(oneSide.results.size(), 1u);
  EXPECT_EQ(oneSide.results.front()->construction, Construction::kIntersectStraightCurveSecond);
  // A point given as the first object plans 0 intersections.
  EXPECT_EQ(PlanIntersections(*o, *circle).count, 0) << "a point cannot be intersected";
}

// SeedRandom(99) makes the random positions repeat. Each round places one point on each of five
// path kinds: segment, line, circle, polygon interior and arc. Projecting the point back onto its
// path must land within 1e-6 of it.
TEST_F(ConstructCommands, RandomPointsOnPathsLieOnThem) {
  SeedRandom(99);
  std::vector<SketchObject*> paths = {Segment(Point(0, 0), Point(300, 100)), Make(C::kLine, {Point(0, 0), Point(1, 1)}),
                                      Make(C::kCircleByCentreAndPoint, {Point(200, 200), Point(250, 200)}),
                                      Make(C::kPolygonInterior, {Point(0, 0), Point(100, 0), Point(50, 50)}),
                                      Make(C::kArcThroughPoints, {Point(100, 0), Point(0, -100), Point(-100, 0)})};
  for (int round = 0; round < 50; ++round) {
    const BatchOutcome outcome = ConstructPointsOnPaths(sketch(), paths);
    ASSERT_EQ(outcome.results.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(i);
      const SketchObject* point = outcome.results[i];
      ASSERT_TRUE(point->Exists());
      Vec2 foot;
      PathParameter parameter;
      ASSERT_TRUE(ProjectToPath(*paths[i], At(point), foot, parameter));
      EXPECT_LE(Distance(foot, At(point)), 1e-9 * 1000);
    }
  }
}

// t = 0.5 puts the point at (50, 0). Translating by (500, 30) would carry it to (550, 30), off the
// segment. mapPoints instead keeps it on the path at the end (100, 0), and recomputing with the
// replaced parameter leaves it there.
TEST_F(ConstructCommands, APointOnASegmentStaysOnItWhenMoved) {
  SketchObject* segment = Segment(Point(0, 0), Point(100, 0));
  SketchObject* point = ConstructPointOnPath(sketch(), *segment, {.t = 0.5}).results.front();
  TransformRecord record;
  record.tx = 500;
  record.ty = 30;
  // The point is passed as both the source and the target of the map.
  OpsOf(*point).mapPoints(*point, *point, record, PointMapFor(MapType::kTranslate));
  EXPECT_EQ(At(point), (Vec2{100, 0})) << "beyond the end it stays at the end";
  RecomputeObject(sketch(), *point, nullptr, true);
  EXPECT_EQ(At(point), (Vec2{100, 0})) << "with its parameter replaced";
  // Its saved parameter moves through the path type's transfer.
  std::vector<std::uint8_t> bytes;
  Transfer writer = Transfer::Write(bytes);
  ASSERT_EQ(ConstructionInfoOf(*point).transferData(*point, writer), kOk);
  // The parameter is written as 8 bytes, so a reader given only the first 4 must report an error.
  // A full read restores t = 1, the end the move left it at.
  EXPECT_EQ(bytes.size(), 8u);
  Transfer shortReader = Transfer::Read(std::span<const std::uint8_t>(bytes).first(4));
  EXPECT_NE(ConstructionInfoOf(*point).transferData(*point, shortReader), kOk);
  Transfer reader = Transfer::Read(bytes);
  ASSERT_EQ(ConstructionInfoOf(*point).transferData(*point, reader), kOk);
  EXPECT_EQ(DataDouble(point->constructionData, 0), 1.0);
}

}  // namespace
}  // namespace plinthora
