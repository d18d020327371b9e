/*
 * Checks how a sketch is painted by running DrawSketch against a RecordingSurface that keeps every
 * draw call, then reading back the ops, pens, brushes, boxes and points of those calls. The
 * fixture builds points and constructions through SketchTest helpers. Each Draw starts a fresh
 * surface, so a test sees only the calls of its latest pass, and PointAt maps a disc back to the
 * point drawn at its centre. The fixture tests cover layer order, halos, emphasis, clamping,
 * picture mode, the update rectangle, interior modes, pens, traces and scaling. The two
 * ClassDrawGeometry tests call the clipping geometry directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/sketch.h"
#include "display/class_draw.h"
#include "display/draw_sketch.h"
#include "support/sketch_fixture.h"
#include "recording_surface.h"

namespace plinthora::test {
namespace {

using C = Construction;

using Op = DrawCall::Op;


class DrawSketchTest : public SketchTest {
 protected:
  // Replacing surface_ first keeps calls from an earlier pass out of the result. The returned
  // vector is a copy, and surface_ is left holding the same calls, so tests can still ask it for
  // Of, Coordinates or saves afterwards.
  std::vector<DrawCall> Draw(const DrawOptions& options = {}, const Rect16& rect = kWholeRect) {
    surface_ = RecordingSurface{};
    DrawSketch(sketch(), surface_, rect, options);
    return surface_.calls;
  }

  // Reduces a call list to its ops alone, so draw order can be compared as one vector without pens
  // or geometry getting in the way.
  static std::vector<Op> Ops(const std::vector<DrawCall>& calls) {
    std::vector<Op> ops;
    for (const DrawCall& c : calls) ops.push_back(c.op);
    return ops;
  }

  // The point whose disc (or halo) a call draws.
  SketchObject* PointAt(const DrawCall& call, const std::vector<SketchObject*>& points) {
    // A point is matched by turning its sketch coordinates into screen coordinates with ToScreen
    // and comparing them with the call's centre. The first match wins, and nullptr means no listed
    // point sits at that centre.
    for (SketchObject* p : points)
      if (ToScreen(p->point().x) == call.CentreH() && ToScreen(p->point().y) == call.CentreV()) return p;
    return nullptr;
  }

  // Collects layer ring 11, the ring the point tests walk, in ring order rather than creation
  // order, because the painter follows the ring. The do-while records the head once and stops on
  // returning to it, so the ring must hold at least one object.
  std::vector<SketchObject*> PointRing() {
    std::vector<SketchObject*> ring;
    SketchObject* head = sketch().layerRing[11];
    SketchObject* o = head;
    do {
      ring.push_back(o);
      o = o->layerNext;
    } while (o != head);
    return ring;
  }

  // Read from the sketch's own options, so expectations follow whatever colour the fixture has
  // set.
  Colour Selection() { return sketch().options.colours[kSlotSelection]; }

  RecordingSurface surface_;
};

TEST_F(DrawSketchTest, LayersAreDrawnInIncreasingOrder) {
  // Points first, then the segment, then the interior: the order of creation must not matter.
  SketchObject* a = Point(10, 10);
  SketchObject* b = Point(100, 10);
  SketchObject* c = Point(50, 80);
  Make(C::kSegment, {a, b});
  Make(C::kPolygonInterior, {a, b, c});
  // The interior's polygon comes first, then the segment's line, then one disc for each of the
  // three points.
  EXPECT_EQ(Ops(Draw()), (std::vector<Op>{Op::kPolygon, Op::kLine, Op::kEllipse, Op::kEllipse, Op::kEllipse}));
}

TEST_F(DrawSketchTest, SelectedPointsAndSegmentsHaveAHaloBeneathThem) {
  SketchObject* a = Point(10, 10);
  SketchObject* b = Point(100, 10);
  SketchObject* s = Make(C::kSegment, {a, b});
  Select(sketch(), *a);
  Select(sketch(), *s);
  const std::vector<DrawCall> calls = Draw();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::kLine, Op::kLine, Op::kEllipse, Op::kEllipse, Op::kEllipse}));
  // The segment's 7-pixel halo in the selection colour, then the segment itself.
  EXPECT_EQ(calls[0].pen, (Pen{Selection(), 7, Pen::Style::kSolid}));
  EXPECT_TRUE(calls[0].brush.none);
  // Width 0 is the pen of an ordinary thin segment, as PenRule's "thin" case shows.
  EXPECT_EQ(calls[1].pen.width, 0);
  EXPECT_EQ(calls[1].points, calls[0].points);
  // The point's halo comes first in its layer, white-filled, with the point's own box.
  EXPECT_EQ(calls[2].pen, (Pen{Selection(), 7, Pen::Style::kSolid}));
  EXPECT_EQ(calls[2].brush, (Brush{Rgb(255, 255, 255), false}));
  EXPECT_EQ(PointAt(calls[2], {a}), a);
  EXPECT_EQ(calls[2].box, a->bounds);
  // Only membership is checked for the next disc, not which of the two points it is, so the order
  // of points within the layer is left open.
  EXPECT_NE(calls[3].pen.colour, Selection());
  EXPECT_TRUE(PointAt(calls[3], {a, b}) != nullptr);
}

TEST_F(DrawSketchTest, ASelectedInteriorGetsItsOnePixelHighlightOnTop) {
  SketchObject* a = Point(10, 10);
  SketchObject* b = Point(100, 10);
  SketchObject* c = Point(50, 80);
  SketchObject* interior = Make(C::kPolygonInterior, {a, b, c});
  Select(sketch(), *interior);
  // Draw's return value is dropped because only the polygon calls matter, and surface_.Of filters
  // those from the same pass.
  const std::vector<DrawCall> polygons = [&] {
    Draw();
    return surface_.Of(Op::kPolygon);
  }();
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].brush.colour, interior->colour);
  EXPECT_EQ(polygons[1].pen, (Pen{Selection(), 1, Pen::Style::kSolid}));
  EXPECT_TRUE(polygons[1].brush.none);
  EXPECT_EQ(polygons[1].points, polygons[0].points);
}

TEST_F(DrawSketchTest, AnEmphasisedPointIsDrawnLastWithAWiderPen) {
  std::vector<SketchObject*> points = {Point(10, 10), Point(30, 10), Point(50, 10)};
  const std::vector<SketchObject*> ring = PointRing();
  // The emphasised point is picked from the ring rather than from points, because the ring's order
  // is what the painter walks.
  SketchObject* emphasised = ring.front();
  emphasised->attributes |= kAttrEmphasised;
  const DrawOptions options;
  Draw(options);
  const std::vector<DrawCall> discs = surface_.Of(Op::kEllipse);
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_EQ(PointAt(discs.back(), points), emphasised);
  EXPECT_EQ(discs.back().pen.width, 2);
  EXPECT_EQ(discs.back().pen.colour, options.emphasisColour);
  // Every disc other than the last must keep the ordinary width 0.
  for (std::size_t i = 0; i + 1 < discs.size(); ++i) EXPECT_EQ(discs[i].pen.width, 0);
}

TEST_F(DrawSketchTest, AtMostTwoEmphasisedObjectsPerLayerArePutAside) {
  std::vector<SketchObject*> points = {Point(10, 10), Point(30, 10), Point(50, 10), Point(70, 10)};
  const std::vector<SketchObject*> ring = PointRing();
  // Marks ring[0], ring[1] and ring[2]; ring[3] stays plain.
  for (int i = 0; i < 3; ++i) ring[static_cast<std::size_t>(i)]->attributes |= kAttrEmphasised;
  Draw();
  std::vector<SketchObject*> order;
  for (const DrawCall& disc : surface_.Of(Op::kEllipse)) order.push_back(PointAt(disc, points));
  // The third is drawn in its place; the two put aside come last, the last put aside first.
  EXPECT_EQ(order, (std::vector<SketchObject*>{ring[2], ring[3], ring[1], ring[0]}));
}

TEST_F(DrawSketchTest, FarCoordinatesAreClampedToTheScreenRange) {
  // x = 40000 lies beyond kScreenLimit, and the next point lies far outside on both axes.
  SketchObject* far = Point(40000, 50);
  Point(-1e9, 1e9);
  Make(C::kSegment, {far, Point(-50000, -70000)});
  Draw();
  for (int c : surface_.Coordinates()) {
    EXPECT_LE(c, kScreenLimit);
    EXPECT_GE(c, -kScreenLimit);
  }
  const std::vector<DrawCall> discs = surface_.Of(Op::kEllipse);
  ASSERT_FALSE(discs.empty());
  const int radius = TheEngine().preferences.pointSize;
  // The far point's centre is clamped to kScreenLimit, and its box ends exactly at the limit
  // instead of radius + 1 beyond it, so the box edge is clamped as well. The vertical coordinate
  // 50 is untouched.
  EXPECT_TRUE(std::any_of(discs.begin(), discs.end(), [&](const DrawCall& d) {
    return d.box.left == kScreenLimit - radius && d.box.right == kScreenLimit && d.box.top == 50 - radius;
  }));
  // The long segment is clipped, not bent: its drawn ends stay on the line through its points.
  const std::vector<DrawCall> lines = surface_.Of(Op::kLine);
  ASSERT_EQ(lines.size(), 1u);
  for (const ScreenPoint& end : lines[0].points) {
    // d is the segment's direction, (-90000, -70050). |Cross(d, end - P)| / |d| is the
    // perpendicular distance of each drawn end from the line through P = (40000, 50).
    const Vec2 d{-50000 - 40000, -70000 - 50};
    const double offLine = std::fabs(Cross(d, Vec2{end.h - 40000.0, end.v - 50.0})) / std::hypot(d.x, d.y);
    EXPECT_LT(offLine, 1.0);
  }
}

TEST_F(DrawSketchTest, PictureModeDrawsOnlySelectedObjectsBetweenComments) {
  SketchObject* a = Point(10, 10);
  SketchObject* b = Point(100, 10);
  SketchObject* s = Make(C::kSegment, {a, b});
  DrawOptions picture;
  picture.mode = DrawMode::kSelection;
  // With nothing selected, picture mode issues no call at all, not even a save of the surface
  // state.
  EXPECT_TRUE(Draw(picture).empty());
  EXPECT_EQ(surface_.saves, 0);

  Select(sketch(), *s);
  const std::vector<DrawCall> calls = Draw(picture);
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::kBeginComment, Op::kLine, Op::kEndComment}));
  // Both comments carry the object's uid, so the output can be matched back to the object it came
  // from.
  EXPECT_EQ(calls[0].comment, s->uid);
  EXPECT_EQ(calls[2].comment, s->uid);
  EXPECT_EQ(calls[1].pen.width, 1);  // a picture is output at scale 1: round(1 / 3 + 1)
}

TEST_F(DrawSketchTest, ObjectsWithinSevenPixelsOfTheUpdateRectangleAreDrawn) {
  const int radius = TheEngine().preferences.pointSize;
  const Rect16 update{0, 0, 100, 100};
  struct Case {
    int gap;  // pixels between the update rectangle's right side and the point's bounds
    bool drawn;
  };
  for (const Case& c : {Case{0, true}, Case{6, true}, Case{7, false}, Case{8, false}}) {
    SCOPED_TRACE(c.gap);
    // Putting the centre at right + gap + radius puts the disc's left edge exactly gap pixels past
    // the rectangle. The rectangle grows to right 107, so gap 6 gives left 106 and the disc is
    // drawn, while gap 7 gives left 107 and touching the edge is not enough.
    SketchObject* p = Point(update.right + c.gap + radius, 50);
    ASSERT_EQ(p->bounds.left, update.right + c.gap);
    Draw({}, update);
    EXPECT_EQ(surface_.Of(Op::kEllipse).size(), c.drawn ? 1u : 0u);
    p->visibility = 2;  // out of the way of the next case
  }
}

TEST_F(DrawSketchTest, InteriorsCombineByAndOnLightAndByOrOnDarkBackgrounds) {
  struct Case {
    Colour background;
    InteriorMode mode;
    bool underpainted;
    Colour underpaint;
  };
  // White and black need no underpaint. Other backgrounds get a copy-mode underpaint first: white
  // under the mask mode, black under the merge mode. The channel sums 86 + 85 + 85 = 256 (dark)
  // and 86 + 86 + 85 = 257 (light) show where the switch lies.
  const Case cases[] = {
      {Rgb(255, 255, 255), InteriorMode::kMask, false, 0},
      {Rgb(255, 255, 200), InteriorMode::kMask, true, Rgb(255, 255, 255)},
      {Rgb(0, 0, 0), InteriorMode::kMerge, false, 0},
      {Rgb(0, 0, 64), InteriorMode::kMerge, true, Rgb(0, 0, 0)},
      {Rgb(86, 85, 85), InteriorMode::kMerge, true, Rgb(0, 0, 0)},  // 256 is still dark
      {Rgb(86, 86, 85), InteriorMode::kMask, true, Rgb(255, 255, 255)},
  };
  SketchObject* interior = Make(C::kPolygonInterior, {Point(10, 10), Point(100, 10), Point(50, 80)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    sketch().options.colours[kSlotBackground] = c.background;
    Draw();
    const std::vector<DrawCall> polygons = surface_.Of(Op::kPolygon);
    // An underpaint appears as an extra polygon, drawn before the interior itself and with no pen.
    ASSERT_EQ(polygons.size(), c.underpainted ? 2u : 1u);
    if (c.underpainted) {
      EXPECT_EQ(polygons[0].mode, InteriorMode::kCopy);
      EXPECT_EQ(polygons[0].brush.colour, c.underpaint);
      EXPECT_EQ(polygons[0].pen.style, Pen::Style::kNone);
    }
    // The last polygon is always the interior itself, filled and outlined in its own colour with a
    // thin pen.
    EXPECT_EQ(polygons.back().mode, c.mode);
    EXPECT_EQ(polygons.back().brush.colour, interior->colour);
    EXPECT_EQ(polygons.back().pen, (Pen{interior->colour, 0, Pen::Style::kSolid}));
  }
}

TEST_F(DrawSketchTest, OpaqueInteriorsCopyAndFadeByHalfWhileTraceFadingIsOff) {
  SketchObject* interior = Make(C::kPolygonInterior, {Point(10, 10), Point(100, 10), Point(50, 80)});
  interior->colour = Rgb(200, 100, 0);
  interior->attributes |= kAttrOpaqueInterior;
  sketch().options.colours[kSlotBackground] = Rgb(0, 0, 128);  // not underpainted: it is opaque
  sketch().options.traceFading = 0;
  Draw();
  std::vector<DrawCall> polygons = surface_.Of(Op::kPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].mode, InteriorMode::kCopy);
  // Each channel lies halfway between the interior colour and the background: (200 + 0) / 2 = 100,
  // (100 + 0) / 2 = 50, (0 + 128) / 2 = 64.
  EXPECT_EQ(polygons[0].brush.colour, Rgb(100, 50, 64));
  sketch().options.traceFading = 4;
  Draw();
  polygons = surface_.Of(Op::kPolygon);
  // With traceFading at 4 the opaque interior keeps its own colour.
  EXPECT_EQ(polygons[0].brush.colour, Rgb(200, 100, 0));
}

TEST_F(DrawSketchTest, PenRule) {
  SketchObject* s = Make(C::kSegment, {Point(0, 0), Point(10, 10)});
  s->colour = Rgb(200, 100, 0);
  const Colour emphasis = DrawOptions{}.emphasisColour;
  struct Case {
    const char* name;
    int lineStyle;
    std::uint8_t attributes;
    DrawMode mode;
    double scale;
    bool keepDashedWidth;
    bool isPoint;
    Pen expected;
  };
  // The fade rows fit c + (255 - c) · k / 20 rounded down, for example 100 + 155 · 10 / 20 = 177.5
  // → 177. Printed thin widths fit round(scale / 3 + 1): 1 at scale 1, 2 at scale 3. A printed
  // dashed pen keeps width 0 unless keepDashedWidth is set, and then gets round(6 / 3 + 1) = 3.
  const Case cases[] = {
      {"thin", 1, 0, DrawMode::kScreen, 1, false, false, {Rgb(200, 100, 0), 0, Pen::Style::kSolid}},
      {"thick", 2, 0, DrawMode::kScreen, 1, false, false, {Rgb(200, 100, 0), 3, Pen::Style::kSolid}},
      {"dashed", 0, 0, DrawMode::kScreen, 1, false, false, {Rgb(200, 100, 0), 0, Pen::Style::kDotted}},
      {"emphasised", 1, kAttrEmphasised, DrawMode::kScreen, 1, false, false, {emphasis, 2, Pen::Style::kSolid}},
      {"emphasised thick", 2, kAttrEmphasised, DrawMode::kScreen, 1, false, false, {emphasis, 5, Pen::Style::kSolid}},
      {"current fade k=10", 1, kAttrCurrentFade, DrawMode::kScreen, 1, false, false, {Rgb(227, 177, 127), 0, Pen::Style::kSolid}},
      {"strong fade k=15", 1, kAttrStrongFade, DrawMode::kScreen, 1, false, false, {Rgb(241, 216, 191), 0, Pen::Style::kSolid}},
      {"printed thin at 1", 1, 0, DrawMode::kScaled, 1, false, false, {Rgb(200, 100, 0), 1, Pen::Style::kSolid}},
      {"printed thin at 3", 1, 0, DrawMode::kScaled, 3, false, false, {Rgb(200, 100, 0), 2, Pen::Style::kSolid}},
      {"printed thick at 3", 2, 0, DrawMode::kScaled, 3, false, false, {Rgb(200, 100, 0), 6, Pen::Style::kSolid}},
      {"printed dashed at 6", 0, 0, DrawMode::kScaled, 6, false, false, {Rgb(200, 100, 0), 0, Pen::Style::kDotted}},
      {"printed dashed keeping width", 0, 0, DrawMode::kScaled, 6, true, false, {Rgb(200, 100, 0), 3, Pen::Style::kDotted}},
      {"a point ignores the line style", 2, 0, DrawMode::kScreen, 1, false, true, {Rgb(200, 100, 0), 0, Pen::Style::kSolid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->lineStyle = c.lineStyle;
    s->attributes = c.attributes;
    DrawOptions options;
    options.mode = c.mode;
    options.transform.scale = c.scale;
    options.keepDashedWidth = c.keepDashedWidth;
    // The same segment is reused for every case; only its style, its attributes and the options
    // change.
    EXPECT_EQ(MakePen(sketch(), *s, options, c.isPoint), c.expected);
  }
}

TEST_F(DrawSketchTest, UpdateRectangleGrowsBySevenExceptFarSides) {
  // Each side moves out by 7 only when the result stays within ±32767. A side at -32761 would
  // reach -32768, so it stays put, while -32760 grows to -32767.
  EXPECT_EQ(GrowUpdateRect({0, 0, 100, 100}, 7), (Rect16{-7, -7, 107, 107}));
  EXPECT_EQ(GrowUpdateRect({-32761, 0, 32761, 10}, 7), (Rect16{-32761, -7, 32761, 17}));
  EXPECT_EQ(GrowUpdateRect({-32760, -32760, 32760, 32760}, 7), (Rect16{-32767, -32767, 32767, 32767}));
}

// Counts the sketch's notifications, so tests can check they fire only when something has really
// changed.
class CountingListener : public SketchListener {
 public:
  int extentChanges = 0;
  int traceChanges = 0;
  void DrawnExtentChanged(Sketch&) override { ++extentChanges; }
  void TraceRegionChanged(Sketch&) override { ++traceChanges; }
};

TEST_F(DrawSketchTest, TracedObjectsGrowTheTraceRegionAndTheExtentIsReported) {
  CountingListener listener;
  sketch().window = &listener;
  SketchObject* p = Point(50, 60);
  p->traced = 1;
  Draw();
  // A traced point's trace region is its bounds grown by the same 7 pixels as the update
  // rectangle.
  EXPECT_EQ(sketch().traceRegion, GrowUpdateRect(p->bounds, 7));
  EXPECT_EQ(listener.traceChanges, 1);
  EXPECT_EQ(sketch().drawnExtent, p->bounds);
  EXPECT_EQ(listener.extentChanges, 1);
  // A second identical pass changes neither the extent nor the traces, so neither notification
  // fires again.
  Draw();
  EXPECT_EQ(listener.extentChanges, 1);
  EXPECT_EQ(listener.traceChanges, 1);

  SketchObject* q = Point(300, 20);
  Draw({}, {0, 0, 10, 10});  // the extent covers every shown object, drawn or not
  Rect16 both = p->bounds;
  UnionRect(both, q->bounds);
  EXPECT_EQ(sketch().drawnExtent, both);
  EXPECT_EQ(listener.extentChanges, 2);

  (void)TakeDirtyRect(sketch());
  EraseTraces(sketch());
  EXPECT_TRUE(sketch().traceRegion.IsEmpty());
  // Erasing marks the old trace region dirty for repainting and empties the region.
  EXPECT_EQ(TakeDirtyRect(sketch()), GrowUpdateRect(p->bounds, 7));
  EXPECT_EQ(listener.traceChanges, 2);
  // The listener is a local that dies at the end of the test, so the sketch must stop pointing at
  // it.
  sketch().window = nullptr;
}

TEST_F(DrawSketchTest, ScaledOutputPlacesAndWidensEverything) {
  SketchObject* a = Point(50, 50);
  Make(C::kSegment, {a, Point(150, 50)});
  DrawOptions options;
  options.mode = DrawMode::kScaled;
  // Scale 2 with offset (10, 20) sends (50, 50) to (2 · 50 + 10, 2 · 50 + 20) = (110, 120), and
  // (150, 50) to (310, 120).
  options.transform = {2, 10, 20};
  Draw(options);
  const std::vector<DrawCall> discs = surface_.Of(Op::kEllipse);
  ASSERT_EQ(discs.size(), 2u);
  // The disc radius is scaled too. The expected box ends one pixel past centre + radius, so right
  // and bottom are exclusive.
  const int radius = 2 * TheEngine().preferences.pointSize;
  EXPECT_TRUE(std::any_of(discs.begin(), discs.end(), [&](const DrawCall& d) {
    return d.box == Rect16{static_cast<std::int16_t>(110 - radius), static_cast<std::int16_t>(120 - radius),
                           static_cast<std::int16_t>(110 + radius + 1), static_cast<std::int16_t>(120 + radius + 1)};
  }));
  const std::vector<DrawCall> lines = surface_.Of(Op::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<ScreenPoint>{{110, 120}, {310, 120}}));
  EXPECT_EQ(lines[0].pen.width, 2);  // round(2 / 3 + 1)
}

TEST_F(DrawSketchTest, ArcsAreDrawnThroughTheirMiddlePoint) {
  // The surface's arcs run counter-clockwise from the first ray to the second: the arc through
  // three points must sweep over the middle one, whichever way round the points are given.
  const Vec2 triples[][3] = {{{200, 100}, {100, 200}, {0, 100}}, {{0, 100}, {100, 200}, {200, 100}},
                             {{100, 0}, {170, 170}, {0, 100}}, {{300, 300}, {250, 260}, {200, 300}}};
  for (const auto& triple : triples) {
    Sketch& s = sketch();
    while (s.lastObject) DeleteObject(s, s.lastObject, true);
    SketchObject* arc = Make(C::kArcThroughPoints, {Point(triple[0].x, triple[0].y), Point(triple[1].x, triple[1].y),
                                                 Point(triple[2].x, triple[2].y)});
    ASSERT_TRUE(arc->Exists());
    Draw();
    const std::vector<DrawCall> arcs = surface_.Of(Op::kArc);
    ASSERT_EQ(arcs.size(), 1u);
    const double cx = arc->arc().cx, cy = arc->arc().cy;
    // Counter-clockwise on the screen is the mathematical orientation with y turned up.
    auto angle = [&](double x, double y) { return std::atan2(-(y - cy), x - cx); };
    // Returns the anticlockwise sweep from one angle to another, folded into [0, 2π).
    auto ccw = [](double from, double to) {
      double d = std::fmod(to - from, 2 * std::numbers::pi);
      return d < 0 ? d + 2 * std::numbers::pi : d;
    };
    const double from = angle(arcs[0].points[0].h, arcs[0].points[0].v);
    const double to = angle(arcs[0].points[1].h, arcs[0].points[1].v);
    // The middle point lies on the drawn arc exactly when its sweep from the start ray is shorter
    // than the sweep to the end ray.
    EXPECT_LT(ccw(from, angle(triple[1].x, triple[1].y)), ccw(from, to));
  }
}

TEST_F(DrawSketchTest, HugeCirclesBecomeClippedPolylinesOnTheCircle) {
  const Vec2 centre{0, 100000};
  // The centre (0, 100000) through (0, 50) gives a radius of 99950, far beyond kScreenLimit, so
  // the circle cannot be drawn as an ellipse.
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(centre.x, centre.y), Point(0, 50)});
  const double radius = circle->circle().radius;
  Draw();
  EXPECT_TRUE(surface_.Of(Op::kEllipse).size() == 2u);  // the two points only
  const std::vector<DrawCall> polylines = surface_.Of(Op::kPolyline);
  ASSERT_FALSE(polylines.empty());
  std::size_t vertices = 0;
  for (const DrawCall& line : polylines) {
    for (const ScreenPoint& p : line.points) {
      EXPECT_LE(std::abs(p.h), kScreenLimit);
      EXPECT_LE(std::abs(p.v), kScreenLimit);
      EXPECT_NEAR(std::hypot(p.h - centre.x, p.v - centre.y), radius, 1.0);
      ++vertices;
    }
  }
  // More than 10 vertices shows the visible part is followed as a curve, not replaced by a single
  // chord.
  EXPECT_GT(vertices, 10u);
}

TEST(ClassDrawGeometry, VisibleArcPartsLieOnTheCircleInsideTheSquare) {
  struct Case {
    Vec2 centre;
    double radius, start, sweep;
  };
  // The cases are a small full circle, a huge circle passing just inside the square, a partial arc
  // near one corner, and a vast circle whose rim crosses the square near the origin.
  const Case cases[] = {{{0, 0}, 100, 0, 2 * std::numbers::pi},
                        {{0, 50000}, 49990, 0, 2 * std::numbers::pi},
                        {{40000, 40000}, 30000, 1, 4},
                        {{-1e6, 3}, 1e6 + 10, -0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    const auto parts = VisibleArcParts(c.centre, c.radius, c.start, c.sweep, 30000);
    ASSERT_FALSE(parts.empty());
    for (const auto& part : parts) {
      ASSERT_GE(part.size(), 2u);
      for (std::size_t i = 0; i < part.size(); ++i) {
        EXPECT_LE(std::fabs(part[i].x), 30000 + 1e-6);
        EXPECT_LE(std::fabs(part[i].y), 30000 + 1e-6);
        // The tolerance is relative to the radius, because absolute doubles lose precision at
        // radii near 1e6.
        EXPECT_NEAR(Distance(part[i], c.centre), c.radius, 1e-6 * c.radius);
        if (i > 0) {
          // Neighbours close enough that the chord strays at most a quarter pixel from the arc.
          const double chord = Distance(part[i], part[i - 1]);
          // A chord of length c on radius r bows at most about c² / (8r) from the arc, so at r =
          // 100 neighbours may be up to about 14.1 apart.
          EXPECT_LE(chord * chord / (8 * c.radius), 0.25 + 1e-9);
        }
      }
    }
  }
  // A circle of radius 10 centred at (0, 100000) lies wholly outside the square, so there is
  // nothing to draw.
  EXPECT_TRUE(VisibleArcParts({0, 100000}, 10, 0, 6, 30000).empty());
}

TEST(ClassDrawGeometry, ClippedPolygonsStayInsideAndKeepTheirInnerPart) {
  // A square of side 100000 centred at the origin clips to the whole clip square.
  const std::vector<Vec2> big = {{-50000, -50000}, {50000, -50000}, {50000, 50000}, {-50000, 50000}};
  std::vector<Vec2> clipped = ClipPolygonToSquare(big, 30000);
  double area = 0;
  // The shoelace sum of cross products is twice the signed area, and a clip square of half-size
  // 30000 has side 60000.
  for (std::size_t i = 0; i < clipped.size(); ++i) area += Cross(clipped[i], clipped[(i + 1) % clipped.size()]);
  EXPECT_NEAR(std::fabs(area) / 2, 60000.0 * 60000.0, 1);
  // A triangle with one far vertex: its edges keep their directions inside the square.
  const std::vector<Vec2> triangle = {{0, 0}, {100000, 500}, {0, 1000}};
  clipped = ClipPolygonToSquare(triangle, 30000);
  for (const Vec2& v : clipped) {
    EXPECT_LE(std::fabs(v.x), 30000 + 1e-9);
    // A vertex is on the first edge when it is collinear with the origin and the far vertex
    // (100000, 500).
    const bool onFirstEdge = std::fabs(Cross({100000, 500}, v)) < 1e-6 * 100000;
    const bool onSecondEdge = std::fabs(Cross(Sub({100000, 500}, {0, 1000}), Sub(v, {0, 1000}))) < 1e-6 * 100000;
    // x = 0 is the triangle's own closing edge, and x = 30000 is where the clip square cut it.
    const bool onBorder = std::fabs(v.x - 30000) < 1e-9 || v.x == 0;
    EXPECT_TRUE(onFirstEdge || onSecondEdge || onBorder);
  }
}

}  // namespace
}  // namespace plinthora::test
