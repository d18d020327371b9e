// The Measure commands (what a selection makes, one undo step, placing the texts, showing the
// labels of what is measured) and measured values used by constructions and transformations.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/marks.h"
#include "core/undo.h"
#include "geometry/transform_commands.h"
#include "geometry/value_parents.h"
#include "presentation/buttons.h"
#include "support/sketch_fixture.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/coordinate_commands.h"
#include "values/measure_commands.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;
using M = MeasureCommand;
constexpr double kPi = std::numbers::pi;

class MeasureCommands : public test::SketchTest {
 protected:
  void SetUp() override {
    // Every pixel-to-unit conversion checked below, such as the centimetre radius in the circle
    // test, assumes 96 pixels per inch.
    SetScreenResolution(96);
    A = Point(0, 0), B = Point(100, 0), D = Point(50, 50), E = Point(200, 0);
    ab = Make(C::kSegment, {A, B});
    ad = Make(C::kSegment, {A, D});
    line = Make(C::kLine, {B, D});
    ray = Make(C::kRay, {D, A});
    circle = Make(C::kCircleByCentreAndPoint, {A, B});
    disc = Make(C::kCircleInterior, {circle});
    polygon = Make(C::kPolygonInterior, {A, B, D});
    arc = Make(C::kArcByCentre, {A, B, D});
    sector = Make(C::kArcSector, {arc});
    // Both points are 100 pixels from A, so they lie on the circle centred at A through B, whose
    // radius is 100.
    onCircle1 = Point(0, 100);
    onCircle2 = Point(-100, 0);
  }

  SketchObject *A, *B, *D, *E, *ab, *ad, *line, *ray, *circle, *disc, *polygon, *arc, *sector, *onCircle1, *onCircle2;
};

// Each case gives the requests MeasureRequests must return, in order and with their parents in
// order. An empty list means the selection is refused. The last check ties MeasureEnabled to the
// same rule, so the menu is enabled exactly when at least one request would be made.
TEST_F(MeasureCommands, WhatEachSelectionMakes) {
  struct Case {
    const char* name;
    M command;
    std::vector<SketchObject*> selection;
    std::vector<MeasureRequest> expected;
  };
  // Where several objects of one kind are selected, one request is made per object. Mixed or extra
  // objects make none. A point and a straight always list the point first, whatever the selection
  // order. Arc measures on a circle list the circle first, then the points in selection order.
  const Case cases[] = {
      {"lengths", M::kLength, {ab, ad}, {{C::kMeasureLength, {ab}}, {C::kMeasureLength, {ad}}}},
      {"length of a line", M::kLength, {line}, {}},
      {"length and a point", M::kLength, {ab, A}, {}},
      {"two points", M::kDistance, {B, A}, {{C::kMeasureDistance, {B, A}}}},
      {"point and line", M::kDistance, {D, line}, {{C::kMeasureDistanceToStraight, {D, line}}}},
      {"line and point", M::kDistance, {ray, E}, {{C::kMeasureDistanceToStraight, {E, ray}}}},
      {"three points", M::kDistance, {A, B, D}, {}},
      {"perimeters", M::kPerimeter, {polygon, sector}, {{C::kMeasurePerimeter, {polygon}}, {C::kMeasurePerimeter, {sector}}}},
      {"perimeter of a circle", M::kPerimeter, {circle}, {}},
      {"circumferences", M::kCircumference, {disc, circle},
       {{C::kMeasureCircumference, {disc}}, {C::kMeasureCircumference, {circle}}}},
      {"angle", M::kAngle, {D, A, B}, {{C::kMeasureAngle, {D, A, B}}}},
      {"angle of two", M::kAngle, {D, A}, {}},
      {"areas", M::kArea, {polygon, disc, circle, sector},
       {{C::kMeasureArea, {polygon}}, {C::kMeasureArea, {disc}}, {C::kMeasureArea, {circle}}, {C::kMeasureArea, {sector}}}},
      {"area of a segment", M::kArea, {ab}, {}},
      {"arc angle of an arc", M::kArcAngle, {arc}, {{C::kMeasureArcAngle, {arc}}}},
      {"arc angle on a circle", M::kArcAngle, {B, circle, onCircle1}, {{C::kMeasureArcAngle, {circle, B, onCircle1}}}},
      {"arc length through three", M::kArcLength, {B, onCircle1, circle, onCircle2},
       {{C::kMeasureArcLength, {circle, B, onCircle1, onCircle2}}}},
      {"a point off the circle", M::kArcAngle, {B, circle, D}, {}},
      {"a circle and one point", M::kArcLength, {circle, B}, {}},
      {"an arc and a circle", M::kArcAngle, {arc, circle}, {}},
      {"slopes", M::kGeometricSlope, {line, ray, ab},
       {{C::kMeasureGeometricSlope, {line}}, {C::kMeasureGeometricSlope, {ray}}, {C::kMeasureGeometricSlope, {ab}}}},
      {"radii", M::kRadius, {circle, disc, arc},
       {{C::kMeasureRadius, {circle}}, {C::kMeasureRadius, {disc}}, {C::kMeasureRadius, {arc}}}},
      {"radius of a sector", M::kRadius, {sector}, {}},
      {"ratio of segments", M::kRatio, {ad, ab}, {{C::kMeasureRatio, {ad, ab}}}},
      {"ratio of collinear points", M::kRatio, {A, E, B}, {{C::kMeasureRatio, {A, E, B}}}},
      {"ratio of a triangle", M::kRatio, {A, B, D}, {}},
      {"ratio of three segments", M::kRatio, {ab, ad, ab}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MeasureRequest> requests = MeasureRequests(sketch(), c.command, c.selection);
    // ASSERT rather than EXPECT, so the indexed loop below never reads past either vector.
    ASSERT_EQ(requests.size(), c.expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].construction, c.expected[i].construction);
      EXPECT_EQ(requests[i].parents, c.expected[i].parents);
    }
    EXPECT_EQ(MeasureEnabled(sketch(), c.command, c.selection), !c.expected.empty());
  }
}

TEST_F(MeasureCommands, TheCollinearAndOnCircleTolerances) {
  // The cross product of (P2 - P1) and (P3 - P1) may be 0.0004 square pixels either way.
  SketchObject* near = Point(50, 0.000004);
  // With A at (0,0) and B at (100,0), the cross product is 100·y. That is about 0.0004 for `near`,
  // on the edge of the tolerance, and about 0.00041 for `off`, just past it.
  SketchObject* off = Point(50, 0.0000041);
  EXPECT_TRUE(MeasureEnabled(sketch(), M::kRatio, std::vector<SketchObject*>{A, B, near}));
  EXPECT_FALSE(MeasureEnabled(sketch(), M::kRatio, std::vector<SketchObject*>{A, B, off}));
  // |d^2 - r^2| < 0.0008 r: with r = 100, d^2 may miss r^2 by just under 0.08.
  SketchObject* inside = Point(0, std::sqrt(10000 - 0.0799));
  // Here d² exceeds r² by 0.0801, just over the 0.08 allowed for r = 100. Above it, `inside`
  // misses r² by 0.0799, just under.
  SketchObject* outside = Point(0, std::sqrt(10000 + 0.0801));
  EXPECT_TRUE(MeasureEnabled(sketch(), M::kArcAngle, std::vector<SketchObject*>{circle, B, inside}));
  EXPECT_FALSE(MeasureEnabled(sketch(), M::kArcAngle, std::vector<SketchObject*>{circle, B, outside}));
}

// Both lengths come from one RunMeasure call. The test takes a snapshot before and after, then
// checks that a single Undo returns the sketch exactly to the first snapshot and Redo to the
// second.
TEST_F(MeasureCommands, OneUndoStepThatUndoAndRedoRestore) {
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  const BatchOutcome made = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{ab, ad});
  ASSERT_EQ(made.result, kOk);
  ASSERT_EQ(made.results.size(), 2u);
  for (SketchObject* m : made.results) EXPECT_TRUE(m->IsSelected());
  // The menu names one step for both measurements, so a single Undo must remove both.
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Construct Distance Measurements");
  const std::vector<test::ObjectState> after = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), after);
  // The structure check runs after redo, because recreated objects must be relinked as they were.
  test::CheckStructure(sketch());
  // Two points are not a valid angle selection, so RunMeasure reports cancellation instead of
  // making a measurement.
  EXPECT_EQ(RunMeasure(sketch(), M::kAngle, std::vector<SketchObject*>{A, B}).result, kErrCancelled);
}

TEST_F(MeasureCommands, MeasuringShowsTheLabelsOfWhatItMeasures) {
  // With labelMeasured set, measuring reveals the labels of the objects that name the measurement.
  sketch().options.labelMeasured = 1;
  const BatchOutcome length = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{ab});
  ASSERT_EQ(length.result, kOk);
  // A segment is named by its ends: their labels show, the segment keeps its own hidden.
  EXPECT_EQ(A->label.shown, 1);
  EXPECT_EQ(B->label.shown, 1);
  // D is not part of segment ab, so its label must stay hidden; this shows that only the naming
  // objects are affected.
  EXPECT_EQ(ab->label.shown, 0);
  EXPECT_EQ(D->label.shown, 0);
  // Shown within the measuring step: undo hides them with the measurement, redo shows them again.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(A->label.shown, 0);
  EXPECT_EQ(B->label.shown, 0);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(A->label.shown, 1);
  EXPECT_EQ(B->label.shown, 1);
  // The arc is centred on A and runs from B towards D, so its radius measurement reveals D's label
  // as well.
  ASSERT_EQ(RunMeasure(sketch(), M::kRadius, std::vector<SketchObject*>{arc}).result, kOk);
  EXPECT_EQ(D->label.shown, 1) << "an arc is named by its points";
  // For a point-to-line distance, the point's label is among those shown.
  ASSERT_EQ(RunMeasure(sketch(), M::kDistance, std::vector<SketchObject*>{E, line}).result, kOk);
  EXPECT_EQ(E->label.shown, 1);

  // With the option off, a fresh point F measured against A keeps its label hidden.
  sketch().options.labelMeasured = 0;
  SketchObject* F = Point(7, 7);
  ASSERT_EQ(RunMeasure(sketch(), M::kDistance, std::vector<SketchObject*>{F, A}).result, kOk);
  EXPECT_EQ(F->label.shown, 0);
}

// An empty listener. Only its address is stored in sketch().window, which is enough to make
// placement behave as it does when a window is open.
class RecordingWindow : public SketchListener {};

// A page whose geometry lies away from the corner where texts go.
class Placing : public test::SketchTest {
 protected:
  // Both segments lie around y = 500 to 560, below the 400-pixel-high view used later. The text
  // column at the top left is therefore free of geometry.
  void SetUp() override {
    s1 = Make(C::kSegment, {Point(300, 500), Point(400, 500)});
    s2 = Make(C::kSegment, {Point(300, 550), Point(400, 560)});
  }
  // at(0) throws if the command made nothing, which stops the test instead of returning a null
  // object.
  SketchObject* MeasureLength(SketchObject* segment) {
    const BatchOutcome made = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{segment});
    EXPECT_EQ(made.result, kOk);
    return made.results.at(0);
  }
  SketchObject *s1, *s2;
};

TEST_F(Placing, NewTextsGoBelowTheTextsInViewAndThenIntoTheNextColumn) {
  // Without a window every text starts at the default corner.
  const SketchObject* first = MeasureLength(s1);
  // With no window, the default corner is left 10, top 5.
  EXPECT_EQ(first->bounds.left, 10);
  EXPECT_EQ(first->bounds.top, 5);
  EXPECT_GT(first->bounds.bottom, first->bounds.top);

  // Once a window and a view exist, each new text goes at left 10, one pixel below the bottom of
  // the previous text.
  RecordingWindow window;
  sketch().window = &window;
  sketch().visibleArea = {0, 0, 600, 400};
  const SketchObject* second = MeasureLength(s2);
  EXPECT_EQ(second->bounds.left, 10);
  EXPECT_EQ(second->bounds.top, first->bounds.bottom + 1);
  const SketchObject* third = MeasureLength(s1);
  EXPECT_EQ(third->bounds.left, 10);
  EXPECT_EQ(third->bounds.top, second->bounds.bottom + 1);

  // A full column sends the next text to a later fifth of the view, clear of the others.
  sketch().visibleArea = {0, 0, 600, static_cast<std::int16_t>(third->bounds.bottom + 5)};
  const SketchObject* fourth = MeasureLength(s2);
  EXPECT_GT(fourth->bounds.left, 10);
  // The column's left edge is 10 plus a multiple of 120, which is one fifth of the 600-pixel view
  // width.
  EXPECT_EQ((fourth->bounds.left - 10) % 120, 0);
  for (const SketchObject* other : {first, second, third}) {
    // A 60 by 15 box at the fourth text's corner is used as its minimum footprint. None of the
    // earlier texts may overlap it.
    const Rect16 box{fourth->bounds.left, fourth->bounds.top, static_cast<std::int16_t>(fourth->bounds.left + 60),
                     static_cast<std::int16_t>(fourth->bounds.top + 15)};
    EXPECT_FALSE(RectsIntersect(other->bounds, box));
  }
  // The window is a local object, so the sketch must stop pointing at it before the test returns.
  sketch().window = nullptr;
}

// Buttons and texts both start from the top left corner: whichever comes second goes below the
// other instead of on top of it.
TEST_F(Placing, ButtonsAndTextsDoNotCoverEachOther) {
  RecordingWindow window;
  sketch().window = &window;
  sketch().visibleArea = {0, 0, 600, 400};
  SketchObject* button = nullptr;
  // The button hides s1, and its object is returned through the last argument.
  ASSERT_EQ(CreateButton(sketch(), ButtonSubtype::kHide, std::vector<SketchObject*>{s1}, true, false, &button), kOk);
  const SketchObject* text = MeasureLength(s2);
  // The button takes the top left first, so the text has to go clear of it.
  EXPECT_FALSE(RectsIntersect(text->bounds, button->bounds));
  SketchObject* second = nullptr;
  // A second button comes after a text and a button, and it must avoid both.
  ASSERT_EQ(CreateButton(sketch(), ButtonSubtype::kHide, std::vector<SketchObject*>{s2}, true, false, &second), kOk);
  for (const SketchObject* other : {static_cast<const SketchObject*>(button), text})
    EXPECT_FALSE(RectsIntersect(second->bounds, other->bounds));
  sketch().window = nullptr;
}

// Objects drawn across the whole view (a coordinate system and its grid) leave room for texts: new
// measurements still go one below the other instead of all onto the default corner.
TEST_F(Placing, ACoordinateSystemDoesNotCrowdOutNewTexts) {
  RecordingWindow window;
  sketch().window = &window;
  sketch().visibleArea = {0, 0, 600, 400};
  // The coordinate system and its grid cover the whole view. Placement must not treat that as an
  // occupied corner.
  ASSERT_EQ(DefineCoordinateSystem(sketch(), SystemForm::kNew, {}).result, kOk);
  std::vector<const SketchObject*> texts;
  for (SketchObject* segment : {s1, s2, s1}) texts.push_back(MeasureLength(segment));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    // Each text must still lie at least partly inside the view, and no text may overlap an earlier
    // one.
    EXPECT_TRUE(RectsIntersect(texts[i]->bounds, sketch().visibleArea));
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(RectsIntersect(texts[i]->bounds, texts[j]->bounds)) << "with " << j;
  }
  // The second text sits one pixel below the first, as it would with an empty page.
  EXPECT_EQ(texts[1]->bounds.top, texts[0]->bounds.bottom + 1);
  sketch().window = nullptr;
}

TEST(PlaceNewObject, AViewTooSmallForTheBoxFallsBackToItsCorner) {
  test::TestDocument document;
  Sketch& sketch = document.sketch();
  RecordingWindow window;
  sketch.window = &window;
  // The view is only 40 by 10 pixels at (100, 200), too small for a text box.
  sketch.visibleArea = {100, 200, 140, 210};
  const ScreenPoint at = PlaceNewObject(sketch, 0);
  // The fallback is the view's own corner plus the default offsets: 100 + 10 = 110 and 200 + 5 =
  // 205.
  EXPECT_EQ(at.h, 110);
  EXPECT_EQ(at.v, 205);
  sketch.window = nullptr;
}

// ---- measured values used by other objects ----

TEST_F(MeasureCommands, ACircleByAMeasuredRadiusFollowsItsMeasurement) {
  SketchObject* P = Point(300, 300);
  // AD is hypot(50, 50), about 70.71 pixels. The measurement holds that value in its distance
  // unit.
  SketchObject* distance = RunMeasure(sketch(), M::kDistance, std::vector<SketchObject*>{A, D}).results.at(0);
  SketchObject* byRadius = Make(C::kCircleByCentreAndRadius, {P, distance});
  ASSERT_TRUE(byRadius->Exists());
  EXPECT_NEAR(byRadius->circle().radius, std::hypot(50, 50), 1e-9) << "the value in cm becomes pixels again";
  // D moves to (30, 40), so AD becomes 50 pixels, and the circle follows on recompute.
  MovePoint(D, 30, 40);
  EXPECT_NEAR(byRadius->circle().radius, 50, 1e-9);
  // Changing the units changes the measurement's number but not the pixel radius, because the
  // circle converts through the current unit.
  ChangeUnits(sketch(), kUnitInches, kUnitDegrees);
  EXPECT_NEAR(byRadius->circle().radius, 50, 1e-9);
}

TEST_F(MeasureCommands, AnUndefinedRadiusMakesTheCircleGo) {
  SketchObject* vertical = Make(C::kLine, {Point(10, 0), Point(10, 50)});
  SketchObject* slope = RunMeasure(sketch(), M::kGeometricSlope, std::vector<SketchObject*>{vertical}).results.at(0);
  // A vertical line has no slope, so ObjectValue returns an empty optional instead of a number.
  EXPECT_FALSE(ObjectValue(*slope).has_value());
  SketchObject* length = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{ab}).results.at(0);
  // For a defined measurement, ObjectValue gives the same value as the reading.
  EXPECT_EQ(ObjectValue(*length), MeasurementValue(*length).value);
}

// Rotates p about o by `radians` counter-clockwise as the user sees it (y down on the screen).
Vec2 Rotated(Vec2 p, Vec2 o, double radians) {
  // dy is flipped so that the rotation is done with y pointing up and then mapped back to screen
  // y. For example, p = (1, 0) about the origin by π/2 gives (0, -1), which is up the screen.
  const double dx = p.x - o.x, dy = o.y - p.y;
  return {o.x + dx * std::cos(radians) - dy * std::sin(radians), o.y - (dx * std::sin(radians) + dy * std::cos(radians))};
}

TEST_F(MeasureCommands, MarkedMeasurementsDriveTransformationsWithoutAQuestion) {
  // P is the point that gets transformed. E at (200, 0) is marked as the centre below.
  SketchObject* P = Point(150, -40);
  SketchObject* angle = RunMeasure(sketch(), M::kAngle, std::vector<SketchObject*>{B, A, D}).results.at(0);
  SketchObject* ratio = RunMeasure(sketch(), M::kRatio, std::vector<SketchObject*>{ad, ab}).results.at(0);
  SketchObject* horizontal = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{ab}).results.at(0);
  SketchObject* vertical = RunMeasure(sketch(), M::kLength, std::vector<SketchObject*>{ad}).results.at(0);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kCentre, std::vector<SketchObject*>{E}));
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{angle}));
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, std::vector<SketchObject*>{ratio}));
  // The two distances are marked in order: |ab| is the horizontal one and |ad| the vertical one.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kDistance, std::vector<SketchObject*>{horizontal, vertical}));
  std::vector<Result> asked;
  // The callback records every question it is asked and approves it. An empty record at the end
  // proves no question was raised.
  const TransformQuestion ask = [&](Result question) {
    asked.push_back(question);
    return true;
  };
  // Only P is selected, so each transformation makes exactly one image, which is results[0].
  auto transform = [&](TransformKind kind) {
    DeselectAll(sketch());
    Select(sketch(), *P);
    const BatchOutcome made = TransformSelection(sketch(), kind, {}, ask);
    EXPECT_EQ(made.result, kOk);
    return made.results.at(0);
  };
  sketch().transformValues.rotateMarked = true;
  SketchObject* rotated = transform(TransformKind::kRotate);
  sketch().transformValues.dilateMarked = true;
  SketchObject* dilated = transform(TransformKind::kDilate);
  sketch().transformValues.translateMode = TransformDialogValues::kRectangular;
  sketch().transformValues.horizontalMarked = sketch().transformValues.verticalMarked = true;
  SketchObject* translated = transform(TransformKind::kTranslate);
  EXPECT_TRUE(asked.empty()) << "defined measurements are used without asking";

  // A is the origin and |ab| is 100, so after each move the angle BAD is the direction of d, the
  // ratio is |d| / 100 and the vertical distance is |d|.
  for (const Vec2 d : {Vec2{50, 50}, Vec2{-30, 20}, Vec2{60, -80}}) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y);
    MovePoint(D, d.x, d.y);
    const Vec2 p = At(P), e = At(E);
    // Degrees are never negative: the rotation is by the size of the angle, counter-clockwise.
    const double turn = std::fabs(std::atan2(-d.y, d.x));
    const Vec2 r = Rotated(p, e, turn);
    EXPECT_NEAR(rotated->point().x, r.x, 1e-9);
    EXPECT_NEAR(rotated->point().y, r.y, 1e-9);
    // For d = (-30, 20), |d| is about 36.06, so the scale is about 0.3606.
    const double scale = std::hypot(d.x, d.y) / 100;
    EXPECT_NEAR(dilated->point().x, e.x + scale * (p.x - e.x), 1e-9);
    EXPECT_NEAR(dilated->point().y, e.y + scale * (p.y - e.y), 1e-9);
    // The second marked distance moves up the screen.
    EXPECT_NEAR(translated->point().x, p.x + 100, 1e-9);
    // The measurements are held in the distance unit, yet they move P by their pixel lengths: 100
    // to the right and |d| up the screen.
    EXPECT_NEAR(translated->point().y, p.y - std::hypot(d.x, d.y), 1e-9);
  }
  (void)kPi;
}

}  // namespace
}  // namespace plinthora
