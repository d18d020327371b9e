/*
 * Tests the screen-space geometry that recomputation stores on objects: rounded and clamped point
 * bounds, and the drawn ends of segments, rays and lines inside a fixed clip square. It also
 * covers point and rectangle hit tests for the main object kinds and the bounds of arcs and
 * sectors. Point hits go through HitsPoint, which needs both the stored bounds and the class's own
 * test to agree.
 */
#include <gtest/gtest.h>

#include "core/class_table.h"
#include "geometry/straight.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

class ScreenGeometry : public test::SketchTest {};

// Because the bounds must contain the point as well, these cases also check that the bounds are
// large enough for every hit.
bool HitsPoint(const SketchObject& object, int h, int v) {
  return object.bounds.Contains(h, v) && OpsOf(object).hitTestPoint(object, h, v);
}

TEST_F(ScreenGeometry, PointBoundsUseThePointRadius) {
  const int s = TheEngine().preferences.pointSize;
  const SketchObject* p = Point(10.4, -20.5);
  // 10.4 rounds to 10 and -20.5 to -20. Right and bottom are exclusive, one past the point size.
  EXPECT_EQ(p->bounds, (Rect16{static_cast<std::int16_t>(10 - s), static_cast<std::int16_t>(-20 - s),
                               static_cast<std::int16_t>(10 + s + 1), static_cast<std::int16_t>(-20 + s + 1)}));
  const SketchObject* far = Point(40000, 0);
  EXPECT_EQ(far->bounds.left, 30000 - s) << "screen positions are clamped to 30000";
}

TEST_F(ScreenGeometry, StraightObjectsAreDrawnToTheClipSquare) {
  struct Case {
    const char* name;
    Construction construction;
    Vec2 a, b;
    ScreenPoint first, second;
  };
  // Rays and lines run out to ±20000 along their direction. The diagonal line of slope 2 reaches y
  // = ±20000 at x = ±10000, and a ray whose origin lies at -25000 keeps that origin as its first
  // end.
  const Case cases[] = {
      {"segment", C::kSegment, {10, 20}, {30.6, 40.4}, {10, 20}, {31, 40}},
      {"ray", C::kRay, {10, 20}, {110, 20}, {10, 20}, {20000, 20}},
      {"ray backwards", C::kRay, {10, 20}, {-90, 20}, {10, 20}, {-20000, 20}},
      {"line", C::kLine, {10, 20}, {110, 20}, {-20000, 20}, {20000, 20}},
      {"diagonal line", C::kLine, {0, 0}, {1, 2}, {-10000, -20000}, {10000, 20000}},
      {"ray from outside the square", C::kRay, {-25000, 0}, {0, 0}, {-25000, 0}, {20000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SketchObject* straight = Make(c.construction, {Point(c.a.x, c.a.y), Point(c.b.x, c.b.y)});
    ASSERT_TRUE(straight->Exists());
    EXPECT_EQ(straight->straight().drawnEnds[0], c.first);
    EXPECT_EQ(straight->straight().drawnEnds[1], c.second);
    // lengthSquared16 is sixteen times the squared distance between the two defining points, for
    // rays and lines too.
    EXPECT_EQ(straight->straight().lengthSquared16, 16 * (Dot(Sub(c.b, c.a), Sub(c.b, c.a))));
  }
}

TEST_F(ScreenGeometry, HitTestsWithinFourUnits) {
  const SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(100, 0)});
  const SketchObject* ray = Make(C::kRay, {Point(0, 50), Point(100, 50)});
  const SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(300, 300), Point(400, 300)});
  const SketchObject* interior = Make(C::kCircleInterior, {const_cast<SketchObject*>(circle)});
  const SketchObject* polygon = Make(C::kPolygonInterior, {Point(500, 500), Point(600, 500), Point(500, 600)});
  struct Case {
    const char* name;
    const SketchObject* object;
    int h, v;
    bool hit;
  };
  // Hits reach four units from a line: 3 off hits and 5 off misses. A circle is hit only on its
  // outline, and its interior anywhere inside.
  const Case cases[] = {
      {"on a segment", segment, 50, 0, true},
      {"3 units off a segment", segment, 50, 3, true},
      {"5 units off a segment", segment, 50, 5, false},
      {"past a segment's end", segment, 110, 0, false},
      {"behind a ray's origin", ray, -10, 50, false},
      {"far along a ray", ray, 3000, 52, true},
      {"on a circle", circle, 400, 300, true},
      {"inside a circle", circle, 350, 300, false},
      {"inside a circle interior", interior, 350, 300, true},
      {"inside a polygon", polygon, 520, 520, true},
      {"outside a polygon", polygon, 590, 590, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitsPoint(*c.object, c.h, c.v), c.hit);
  }
  EXPECT_TRUE(OpsOf(*segment).hitTestRect(*segment, Rect16{40, -10, 60, 10}));
  EXPECT_FALSE(OpsOf(*segment).hitTestRect(*segment, Rect16{40, 10, 60, 20}));
  EXPECT_TRUE(OpsOf(*circle).hitTestRect(*circle, Rect16{390, 290, 410, 310}));
  EXPECT_FALSE(OpsOf(*circle).hitTestRect(*circle, Rect16{290, 290, 310, 310})) << "inside, away from the line";
  // A small rectangle wholly inside the triangle counts as a hit.
  EXPECT_TRUE(OpsOf(*polygon).hitTestRect(*polygon, Rect16{510, 510, 520, 520}));
}

TEST_F(ScreenGeometry, ArcBoundsCoverTheArcOnly) {
  // The upper half of the circle of radius 100 about the origin.
  const SketchObject* arc = Make(C::kArcThroughPoints, {Point(100, 0), Point(0, -100), Point(-100, 0)});
  ASSERT_TRUE(arc->Exists());
  EXPECT_LE(arc->bounds.top, -100);
  EXPECT_LT(arc->bounds.bottom, 10) << "the lower half is not covered";
  EXPECT_TRUE(HitsPoint(*arc, 0, -100));
  EXPECT_FALSE(HitsPoint(*arc, 0, 100));
  const SketchObject* sector = Make(C::kArcSector, {const_cast<SketchObject*>(arc)});
  // The sector adds the region between the arc and the centre, so a point above the centre hits
  // and its mirror image below misses.
  EXPECT_TRUE(HitsPoint(*sector, 10, -50));
  EXPECT_FALSE(HitsPoint(*sector, 10, 50));
}

}  // namespace
}  // namespace plinthora
