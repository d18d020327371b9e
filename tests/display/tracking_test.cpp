/*
 * Drives a ToolTracker with synthetic press, move and release events against a live sketch, then
 * checks the sketch, the selection, the undo history and what the tracker told its host.
 * RecordingHost stands in for the window: it logs every callback and scrolls its own
 * ViewTransform, handing the new view back to the tracker so its window-to-sketch mapping matches
 * the host. The fixture owns one host and one tracker, wired to each other at construction. It
 * also keeps a clock that each event helper advances by ten, so consecutive events never share a
 * timestamp. The cases cover arrow tools, construction tools, hit testing, hints, emphasis,
 * scrolling, context presses and double clicks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/construction_table.h"
#include "core/drag.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "display/tracking.h"
#include "core/marks.h"
#include "support/sketch_fixture.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "text/text_objects.h"
#include "values/calculations.h"
#include "values/expression_tokens.h"
#include "recording_surface.h"

namespace plinthora::test {
namespace {

using C = Construction;

// Absolute tolerance for coordinate checks in ExpectAt. Rotations and projections carry rounding
// error, so positions are compared with EXPECT_NEAR rather than exact equality.
constexpr double kTolerance = 1e-9;

// The window side of tracking: remembers what the tracker asked for, and scrolls its view as a
// window would.
class RecordingHost : public TrackingHost {
 public:
  // Logs the request, then moves the view's scroll offset opposite to the delta: a scroll of
  // (10,-5) lowers scrollX by 10 and raises scrollY by 5. When a tracker is attached it gets the
  // new view, so later pointer positions are mapped through the same view the host now shows.
  void ScrollBy(int dx, int dy) override {
    scrolls.push_back({dx, dy});
    view.scrollX -= dx;
    view.scrollY -= dy;
    if (tracker) tracker->SetView(view);
  }
  // Each callback only appends to its log and never calls back into the tracker, so tests can
  // assert on the exact sequence of requests.
  void ShowResult(Result code) override { results.push_back(code); }
  void ShowContextMenu(bool onObject) override { contextMenus.push_back(onObject); }
  void HintChanged(const std::string& text) override { hints.push_back(text); }
  void FeedbackChanged() override { ++feedbackChanges; }
  // Title and body are joined with ": ", so one string comparison checks both, as the information
  // tool case does.
  void ShowDescription(const std::string& title, const std::string& description) override {
    descriptions.push_back(title + ": " + description);
  }
  // Keeps the object's address, so the double-click case compares by identity, not by value.
  void OpenDefinitionEditor(SketchObject& object, DefinitionEditor editor) override {
    editors.push_back({&object, editor});
  }

  // Back-pointer set by the fixture. While it is null, ScrollBy only logs and moves its own view.
  ToolTracker* tracker = nullptr;
  // The view ScrollBy changes. The Alt-scroll case maps window coordinates to sketch coordinates
  // through it.
  ViewTransform view;
  std::vector<std::pair<int, int>> scrolls;
  std::vector<Result> results;
  std::vector<bool> contextMenus;
  std::vector<std::string> hints;
  std::vector<std::string> descriptions;
  std::vector<std::pair<SketchObject*, DefinitionEditor>> editors;
  int feedbackChanges = 0;
};

class TrackingTest : public SketchTest {
 protected:
  // host_ is declared before tracker_, so it is built first and the tracker gets a constructed
  // host. The back-pointer can only be set in the body, once tracker_ exists.
  TrackingTest() : tracker_(sketch(), host_) { host_.tracker = &tracker_; }

  // Each event takes time_ += 10. A press followed by the five moves of Drag spans only 60 units,
  // far below the 500-unit hold that turns a tiny move into a drag in the hold case.
  void Press(Vec2 p, unsigned modifiers = 0) { tracker_.ToolMouseDown(modifiers, p, time_ += 10); }
  void MoveTo(Vec2 p, unsigned modifiers = 0) { tracker_.ToolMouseMove(modifiers, p, time_ += 10); }
  void Release(Vec2 p, unsigned modifiers = 0) { tracker_.ToolMouseUp(modifiers, p, time_ += 10); }
  // The press and release share a point and have no move between them, so the tracker never passes
  // the drag threshold.
  void Click(Vec2 p, unsigned modifiers = 0) {
    Press(p, modifiers);
    Release(p, modifiers);
  }
  // Press, five moves along the way, release.
  void Drag(Vec2 from, Vec2 to, unsigned modifiers = 0) {
    Press(from, modifiers);
    // Intermediate points at fifths of the way. From (100,100) to (130,160) this gives (106,112),
    // (112,124), up to (130,160), so the last move already sits on the target before the release.
    for (int i = 1; i <= 5; ++i) MoveTo({from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5}, modifiers);
    Release(to, modifiers);
  }

  // Count of done undo steps. Tests read it before and after an action to count the steps that
  // action added.
  std::size_t Steps() const { return doc().undo.doneCount; }
  // Const view of the fixture's sketch, reached through a cast because sketch() is called on a
  // non-const fixture.
  const Sketch& doc() const { return const_cast<TrackingTest*>(this)->sketch(); }
  // The selection in the order SelectionArray returns it. Tests compare whole vectors, so that
  // order matters.
  std::vector<SketchObject*> Selected() { return SelectionArray(sketch()); }
  // Copies the sketch's objects in iteration order so tests can count and index them. In the
  // point-tool case, for example, objects[1] is the second point made.
  std::vector<SketchObject*> Objects() {
    std::vector<SketchObject*> objects;
    for (SketchObject* o : sketch().Objects()) objects.push_back(o);
    return objects;
  }
  // Checks both coordinates of a point-like object within kTolerance.
  static void ExpectAt(const SketchObject* p, Vec2 at) {
    EXPECT_NEAR(p->point().x, at.x, kTolerance);
    EXPECT_NEAR(p->point().y, at.y, kTolerance);
  }

  RecordingHost host_;
  ToolTracker tracker_;
  std::int64_t time_ = 0;
};

// Arrow tools --------------------------------------------------------------------------------

TEST_F(TrackingTest, ADragStartsOnlyPastSixPixels) {
  // Each case presses on a fresh point and moves by an offset. (6,6) stays pressed while (7,0)
  // drags, so the threshold is more than six pixels on either axis, not a distance. (6,6) is about
  // 8.5 pixels away, yet it does not drag.
  struct Case {
    Vec2 offset;
    bool drags;
  };
  const Case cases[] = {{{6, 6}, false}, {{-6, 6}, false}, {{6, -6}, false}, {{7, 0}, true},
                        {{0, -7}, true}, {{7, 7}, true},   {{-7, 3}, true}};
  // Points sit 50 apart, so no press with a seven-pixel offset reaches a point left by an earlier
  // case.
  double x = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.offset.x) + "," + ::testing::PrintToString(c.offset.y));
    SketchObject* p = Point(x += 50, 100);
    const Vec2 start = At(p);
    const Vec2 end = Add(start, c.offset);
    Press(start);
    MoveTo(end);
    // Below the threshold the tracker waits in the pressed state and the point stays put. Past it,
    // the point follows the pointer at once.
    EXPECT_EQ(tracker_.State(), c.drags ? TrackingState::kDragging : TrackingState::kPressedOnObject);
    ExpectAt(p, c.drags ? end : start);
    Release(end);
    // Release always ends in idle, and the position reached by the drag is kept.
    EXPECT_EQ(tracker_.State(), TrackingState::kIdle);
    ExpectAt(p, c.drags ? end : start);
  }
}

// Explicit timestamps: a one-pixel move 499 units after the press stays pressed, but the same
// position reported 500 units after the press starts the drag.
TEST_F(TrackingTest, HoldingHalfASecondThenMovingOnePixelStartsADrag) {
  SketchObject* p = Point(100, 100);
  tracker_.ToolMouseDown(0, {100, 100}, 1000);
  tracker_.ToolMouseMove(0, {101, 100}, 1499);
  EXPECT_EQ(tracker_.State(), TrackingState::kPressedOnObject);
  ExpectAt(p, {100, 100});
  // The pointer has not moved since the last event, so elapsed time alone turns the press into a
  // drag.
  tracker_.ToolMouseMove(0, {101, 100}, 1500);
  EXPECT_EQ(tracker_.State(), TrackingState::kDragging);
  ExpectAt(p, {101, 100});
  tracker_.ToolMouseUp(0, {101, 100}, 1600);
  // The fixture's Point helper adds no undo step, so the one step counted here is the drag.
  EXPECT_EQ(Steps(), 1u);
}

// Runs one drag under each of the translate, rotate and dilate arrows about a marked centre. It
// checks the point's new place against DragTransform, and that undo and redo restore whole-sketch
// snapshots.
TEST_F(TrackingTest, EachArrowDragIsOneUndoStepThatUndoReverses) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  SketchObject* s = Make(C::kSegment, {a, b});
  // The midpoint depends on the segment, so the drag has dependents to recompute, and the
  // snapshots check those too.
  Make(C::kMidpoint, {s});
  SketchObject* centre = Point(150, 250);
  SketchObject* marked[] = {centre};
  // Marks the pivot that DragTransform receives below as At(centre).
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kCentre, marked));
  struct Case {
    int tool;
    const char* undoText;
  };
  for (const Case& c : {Case{kToolTranslateArrow, "&Undo Translate"}, Case{kToolRotateArrow, "&Undo Rotate"},
                        Case{kToolDilateArrow, "&Undo Dilate"}}) {
    SCOPED_TRACE(c.undoText);
    // The tool's offset from kToolTranslateArrow is what DragTransform receives below as its
    // transform kind.
    tracker_.SetTool(c.tool);
    const auto before = plinthora::test::Snapshot(sketch());
    const std::size_t steps = Steps();
    const Vec2 from = At(a), to{130, 160};
    Drag(from, to);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), c.undoText);
    // The dragged point went where the drag transformation of the arrow takes it.
    const TransformRecord t = DragTransform(c.tool - kToolTranslateArrow, from, to, At(centre));
    // Translation puts the point on the pointer. Rotation applies the record's matrix [c -s; s c]
    // about (cx,cy), so with c=0 and s=1 about (150,250), (100,100) goes to (300,200). Dilation
    // scales the offset from the centre by t.scale.
    const Vec2 expected = c.tool == kToolTranslateArrow ? to
                          : c.tool == kToolRotateArrow
                              ? Vec2{t.cx + t.c * (from.x - t.cx) - t.s * (from.y - t.cy),
                                     t.cy + t.s * (from.x - t.cx) + t.c * (from.y - t.cy)}
                              : Add(At(centre), Scale(Sub(from, At(centre)), t.scale));
    ExpectAt(a, expected);
    // Only the pressed point moves: the segment's other end and the centre keep their places.
    ExpectAt(b, {200, 100});
    ExpectAt(centre, {150, 250});
    const auto after = plinthora::test::Snapshot(sketch());
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), before);
    ASSERT_EQ(Redo(sketch()), kOk);
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), after);
    // Undoes again so each tool's case starts with a back at (100,100).
    ASSERT_EQ(Undo(sketch()), kOk);
  }
}

// Dragging inside a shown label's box moves only the label, by the pointer delta, as one Move
// Label step. The label keeps its offset from the point, so dragging the point later carries the
// label with it.
TEST_F(TrackingTest, ALabelDraggedByTheArrowMovesAloneInOneStep) {
  SketchObject* a = Point(100, 100);
  ShowLabel(sketch(), *a, true);
  const LabelBlock before = a->label;
  // A zero-width box would give the press nowhere to land.
  ASSERT_GT(before.boxWidth, 0);
  tracker_.SetTool(kToolTranslateArrow);
  const std::size_t steps = Steps();
  // Two units inside the box's top-left corner, so the press falls on the label.
  const Vec2 grab{before.boxLeft + 2.0, before.boxTop + 2.0};
  Drag(grab, {grab.x + 40, grab.y + 20});
  ExpectAt(a, {100, 100});
  EXPECT_EQ(a->label.boxLeft, before.boxLeft + 40);
  EXPECT_EQ(a->label.boxTop, before.boxTop + 20);
  EXPECT_EQ(a->label.offsetX, before.offsetX + 40);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Move Label");
  const LabelBlock moved = a->label;
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(a->label.offsetX, before.offsetX);
  EXPECT_EQ(a->label.boxLeft, before.boxLeft);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(a->label.boxLeft, moved.boxLeft);

  // The label follows its point when the point is dragged.
  Drag({100, 100}, {150, 130});
  ExpectAt(a, {150, 130});
  // The box follows the point plus the stored offset: with the point at (150,130), the box's left
  // edge is 150 + offsetX.
  EXPECT_EQ(a->label.boxLeft, 150 + moved.offsetX);
  EXPECT_EQ(a->label.boxTop, 130 + moved.offsetY);
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(a->label.boxLeft, moved.boxLeft) << "undoing the drag takes the label back with the point";
  EXPECT_EQ(a->label.boxTop, moved.boxTop);
}

// Each text-tool click on a point toggles its label and counts as its own undo step. The first
// show gives the letter A, and a later show reuses it.
TEST_F(TrackingTest, TheTextToolShowsAndHidesLabelsByClicking) {
  SketchObject* a = Point(100, 100);
  tracker_.SetTool(kToolText);
  const std::size_t steps = Steps();
  Click({100, 100});
  EXPECT_EQ(a->label.shown, 1);
  EXPECT_EQ(a->label.text, "A");
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Show Label");
  Click({100, 100});
  EXPECT_EQ(a->label.shown, 0);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Hide Label");
  EXPECT_EQ(Steps(), steps + 2);
  Click({100, 100});
  EXPECT_EQ(a->label.text, "A") << "showing again keeps the letter";
}

// Results go through ShowDescription, not the undo history. A click on empty space reports
// nothing, so exactly one description is logged.
TEST_F(TrackingTest, TheInformationToolDescribesTheObjectClicked) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 100);
  Make(C::kSegment, {a, b});
  tracker_.SetTool(kToolInformation);
  const std::size_t steps = Steps();
  Click({200, 100});
  Click({200, 300});  // nothing there
  EXPECT_EQ(host_.descriptions, (std::vector<std::string>{"Segment AB: Segment AB joins Point A and Point B."}));
  EXPECT_EQ(Steps(), steps) << "describing changes nothing that undo would take back";
}

// The centre is at (100,100) with the point 100 to its right. The drag ends on the vertical
// through the centre, so the point should end at (100,0) and stay 100 away.
TEST_F(TrackingTest, ARotationKeepsTheDistanceToTheMarkedCentre) {
  SketchObject* p = Point(200, 100);
  SketchObject* centre = Point(100, 100);
  SketchObject* marked[] = {centre};
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kCentre, marked));
  tracker_.SetTool(kToolRotateArrow);
  Drag({200, 100}, {100, 30});
  EXPECT_NEAR(Distance(At(p), At(centre)), 100, 1e-9);
  EXPECT_NEAR(At(p).x, 100, 1e-9);  // turned a quarter turn, toward the pointer
  EXPECT_NEAR(At(p).y, 0, 1e-9);
}

// Clicks toggle a lone point. On two coincident points, repeated clicks cycle the single selection
// through the stack, and Shift adds the next point instead of replacing.
TEST_F(TrackingTest, ClickingSelectsDeselectsAndWalksDownThroughStackedObjects) {
  SketchObject* lone = Point(300, 300);
  Click({300, 300});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{lone}));
  Click({300, 300});
  EXPECT_TRUE(Selected().empty()) << "a click on a selected point deselects it";

  SketchObject* lower = Point(60, 60);
  SketchObject* upper = Point(60, 60);
  Click({60, 60});
  const std::vector<SketchObject*> first = Selected();
  ASSERT_EQ(first.size(), 1u);
  Click({60, 60});
  const std::vector<SketchObject*> second = Selected();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first, second);
  // Which coincident point comes first is left open; only the alternation between them is
  // required.
  EXPECT_TRUE((first[0] == lower && second[0] == upper) || (first[0] == upper && second[0] == lower));
  Click({60, 60});
  // A third click wraps back to the first.
  EXPECT_EQ(Selected(), first);
  Click({60, 60}, kModShift);
  EXPECT_EQ(Selected().size(), 2u) << "Shift adds the next object of the stack";

  Click({500, 10}, kModShift);
  EXPECT_EQ(Selected().size(), 2u) << "a Shift-click on empty space keeps the selection";
  Click({500, 10});
  EXPECT_TRUE(Selected().empty()) << "a plain click on empty space deselects everything";
}

// What moves depends on the selection at the press. A selected object under the pointer, or one
// found beneath it, carries the whole selection. An unselected object replaces the selection and
// moves alone. With Shift it is added, and everything selected moves.
TEST_F(TrackingTest, DraggingMovesTheSelectionOrTheObjectAlone) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  SketchObject* s = Make(C::kSegment, {a, b});
  Select(sketch(), *s);
  // Press on the selected segment: dragging moves it (both of its end points).
  Drag({150, 100}, {150, 140});
  ExpectAt(a, {100, 140});
  ExpectAt(b, {200, 140});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{s}));
  // A press on its end point finds the selected segment beneath: the selection is dragged.
  Drag({100, 140}, {100, 160});
  ExpectAt(a, {100, 160});
  ExpectAt(b, {200, 160});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{s}));

  // A press on an unselected object with nothing selected beneath replaces the selection by it,
  // and it is dragged alone.
  DeselectAll(sketch());
  Select(sketch(), *b);
  // b is selected but not under the press, so a replaces it and only a moves, by (-10,+30).
  Drag({100, 160}, {90, 190});
  ExpectAt(a, {90, 190});
  ExpectAt(b, {200, 160});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{a}));
  // With Shift the press adds the object and the whole selection moves.
  Drag({200, 160}, {210, 170}, kModShift);
  ExpectAt(a, {100, 200});
  ExpectAt(b, {210, 170});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{a, b}));
}

// Two lines cross at (200,150). A click one unit off still builds the crossing point exactly on
// the intersection, selects it and records one step.
TEST_F(TrackingTest, ClickingACrossingConstructsAndSelectsTheIntersection) {
  SketchObject* l1 = Make(C::kLine, {Point(100, 100), Point(300, 200)});
  SketchObject* l2 = Make(C::kLine, {Point(100, 200), Point(300, 100)});
  // Neither the selected-beneath search nor unselectable objects are requested. The hit-testing
  // case shows what each flag changes.
  const HitResult hit = HitTest(sketch(), {200, 150}, false, false);
  EXPECT_EQ(hit.flags, kHitOnPath | kHitIntersection);
  const std::size_t steps = Steps();
  Click({200, 151});
  const std::vector<SketchObject*> selected = Selected();
  ASSERT_EQ(selected.size(), 1u);
  SketchObject* x = selected[0];
  EXPECT_EQ(x->construction, C::kIntersectStraights);
  // Parent order is left open; only that the point depends on both lines is required.
  EXPECT_TRUE((x->Parent(0) == l1 && x->Parent(1) == l2) || (x->Parent(0) == l2 && x->Parent(1) == l1));
  ExpectAt(x, {200, 150});
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Construct Intersection");
  // Clicking there again finds the point, and so deselects it.
  Click({200, 150});
  EXPECT_TRUE(Selected().empty());
  // The second click only changes the selection, so the step count stays where the construction
  // left it.
  EXPECT_EQ(Steps(), steps + 1);
  ASSERT_EQ(Undo(sketch()), kOk);
  // After the undo the object still answers InSketch, and it reports that it has been removed.
  EXPECT_FALSE(x->InSketch());
}

// A press on empty space followed by a move starts a rectangle that reselects on every move:
// growing adds what it meets, shrinking drops it, and the release ends it.
TEST_F(TrackingTest, TheSelectionRectangleSelectsWhatItMeets) {
  SketchObject* p1 = Point(10, 10);
  SketchObject* p2 = Point(50, 50);
  SketchObject* p3 = Point(90, 90);
  SketchObject* far = Point(200, 200);
  SketchObject* top = Point(300, 0);
  SketchObject* bottom = Point(300, 100);
  SketchObject* s = Make(C::kSegment, {top, bottom});

  Press({0, 0});
  MoveTo({100, 100});
  EXPECT_EQ(tracker_.State(), TrackingState::kSelectionRectangle);
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{p1, p2, p3}));
  MoveTo({30, 30});  // shrinking gives back what the rectangle left
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{p1}));
  RecordingSurface feedback;
  tracker_.DrawFeedback(feedback);
  ASSERT_EQ(feedback.calls.size(), 1u);
  EXPECT_EQ(feedback.calls[0].pen.style, Pen::Style::kDotted);
  // For a rectangle from (0,0) to (30,30), the expected box is {0,0,31,31}, one beyond the pointer
  // on the far edges.
  EXPECT_EQ(feedback.calls[0].box, (Rect16{0, 0, 31, 31}));
  Release({30, 30});
  EXPECT_EQ(tracker_.State(), TrackingState::kIdle);

  // A segment is selected where the rectangle crosses it, without its end points.
  Drag({250, 40}, {350, 60});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{s}));

  // With Shift the selection at the press stays.
  Drag({180, 180}, {220, 220}, kModShift);
  // Shift keeps s from before the press and adds far, with the earlier selection listed first.
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{s, far}));
  // Unselectable and hidden objects are left out.
  p2->selectable = 0;
  SetVisibility(sketch(), *p3, 1, false);
  Drag({0, 0}, {100, 100});
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{p1}));
}

// Construction tools -------------------------------------------------------------------------

TEST_F(TrackingTest, ThePointToolMakesOnePointPerClick) {
  // Press makes the point, a move past the threshold carries it, and a press on an existing point
  // only selects that point.
  tracker_.SetTool(kToolPoint);
  // A drag of less than 7 pixels leaves the point at the press point.
  Press({40, 40});
  // The offset (6,5) is within six pixels on both axes, so the point stays at the press.
  MoveTo({46, 45});
  Release({46, 45});
  std::vector<SketchObject*> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  ExpectAt(objects[0], {40, 40});
  EXPECT_EQ(objects[0]->construction, Construction::kFree);
  EXPECT_EQ(Selected(), objects);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Construct Point");

  // From 7 pixels on the point follows the pointer.
  Drag({100, 40}, {120, 70});
  objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  ExpectAt(objects[1], {120, 70});
  EXPECT_EQ(Steps(), 2u);

  // On an existing point nothing is made; the point is selected.
  Click({40, 40});
  EXPECT_EQ(Objects().size(), 2u);
  EXPECT_EQ(Steps(), 2u);
  // objects[0] is the first point made, the one at (40,40).
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{objects[0]}));
}

// Clicks near a path make a point bound to it and placed on it. (50,102) lands at (50,100) on the
// horizontal segment, and (400,52) lands on the circle of radius 50 about (400,100).
TEST_F(TrackingTest, ThePointToolPutsPointsOnPaths) {
  SketchObject* s = Make(C::kSegment, {Point(0, 100), Point(200, 100)});
  SketchObject* c = Make(C::kCircleByCentreAndPoint, {Point(400, 100), Point(450, 100)});
  tracker_.SetTool(kToolPoint);
  Click({50, 102});
  SketchObject* onSegment = sketch().lastObject;
  EXPECT_EQ(onSegment->construction, C::kPointOnPath);
  EXPECT_EQ(onSegment->Parent(0), s);
  ExpectAt(onSegment, {50, 100});
  Click({400, 52});
  SketchObject* onCircle = sketch().lastObject;
  EXPECT_EQ(onCircle->construction, C::kPointOnPath);
  EXPECT_EQ(onCircle->Parent(0), c);
  EXPECT_NEAR(Distance(At(onCircle), {400, 100}), 50, 1e-9);
  EXPECT_EQ(Steps(), 2u);
}

// Each tool drags from (10,y) to (110,y+50) on empty space, making two free end points and the
// object. The circle's radius is then the drag length, hypot(100,50) ≈ 111.8.
TEST_F(TrackingTest, StraightedgesAndTheCompassMakeTheirObjectInOneStep) {
  struct Case {
    int tool;
    Construction construction;
    Kind kind;
    const char* undoText;
  };
  const Case cases[] = {{kToolSegment, C::kSegment, Kind::kSegment, "&Undo Construct Segment"},
                        {kToolRay, C::kRay, Kind::kRay, "&Undo Construct Ray"},
                        {kToolLine, C::kLine, Kind::kLine, "&Undo Construct Line"},
                        {kToolCompass, C::kCircleByCentreAndPoint, Kind::kCircle, "&Undo Construct Circle"}};
  // y grows by 100 per case, so no drag starts on an object from an earlier case.
  double y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undoText);
    tracker_.SetTool(c.tool);
    const std::size_t objects = Objects().size();
    const std::size_t steps = Steps();
    const auto before = plinthora::test::Snapshot(sketch());
    y += 100;
    Drag({10, y}, {110, y + 50});
    ASSERT_EQ(Objects().size(), objects + 3);
    // lastObject is the tool's object, added after its two end points.
    SketchObject* made = sketch().lastObject;
    EXPECT_EQ(made->construction, c.construction);
    EXPECT_EQ(made->kind, c.kind);
    ExpectAt(made->Parent(0), {10, y});
    ExpectAt(made->Parent(1), {110, y + 50});
    EXPECT_EQ(made->Parent(0)->construction, Construction::kFree);
    EXPECT_EQ(Selected(), (std::vector<SketchObject*>{made}));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), c.undoText);
    const auto after = plinthora::test::Snapshot(sketch());
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), before);
    ASSERT_EQ(Redo(sketch()), kOk);
    // The redone state is kept, so objects pile up across cases and the last one is the circle
    // checked below.
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), after);
  }
  SketchObject* circle = sketch().lastObject;
  EXPECT_NEAR(circle->circle().radius, std::hypot(100, 50), 1e-9);
}

// Each end of a straightedge drag reuses what it lands on: an existing point directly, a crossing
// by constructing an intersection, and a path by constructing a point on it.
TEST_F(TrackingTest, StraightedgesUseExistingPointsPathsAndCrossings) {
  SketchObject* a = Point(50, 50);
  SketchObject* b = Point(250, 50);
  SketchObject* l1 = Make(C::kLine, {Point(100, 300), Point(300, 400)});
  SketchObject* l2 = Make(C::kLine, {Point(100, 400), Point(300, 300)});
  tracker_.SetTool(kToolSegment);
  std::size_t count = Objects().size();
  // The release at (250,51) is one unit from b but still hits it, so no end point is made.
  Drag({50, 50}, {250, 51});
  ASSERT_EQ(Objects().size(), count + 1) << "only the segment is new";
  SketchObject* s = sketch().lastObject;
  EXPECT_EQ(s->Parent(0), a);
  EXPECT_EQ(s->Parent(1), b);

  // From the crossing of the two lines to a place on the first segment.
  count = Objects().size();
  Drag({200, 350}, {150, 52});
  // Three new objects: the intersection point, the point on s, and the new segment.
  ASSERT_EQ(Objects().size(), count + 3);
  SketchObject* t = sketch().lastObject;
  EXPECT_EQ(t->Parent(0)->construction, C::kIntersectStraights);
  EXPECT_TRUE(t->Parent(0)->parents.Contains(l1) && t->Parent(0)->parents.Contains(l2));
  ExpectAt(t->Parent(0), {200, 350});
  EXPECT_EQ(t->Parent(1)->construction, C::kPointOnPath);
  EXPECT_EQ(t->Parent(1)->Parent(0), s);
  ExpectAt(t->Parent(1), {150, 50});

  // A short drag, or one back onto the first point, makes nothing.
  count = Objects().size();
  const std::size_t steps = Steps();
  // The offset (5,-6) stays within the threshold.
  Drag({400, 50}, {405, 44});
  // This drag leaves the first point and comes back to it, ending where it began.
  Press({50, 50});
  MoveTo({100, 100});
  MoveTo({50, 50});
  Release({50, 50});
  EXPECT_EQ(Objects().size(), count);
  EXPECT_EQ(Steps(), steps);
  Drag({50, 50}, {150, 150});
  EXPECT_EQ(Objects().size(), count + 2);  // a point and the segment from the existing point
  EXPECT_EQ(Steps(), steps + 1);
}

// In every case the larger coordinate is kept and the other is replaced, rounded to a whole
// number, so the direction lies on a multiple of 15 degrees. (100,20) is about 11 degrees and
// becomes (100,27), since 100·tan 15° ≈ 26.8. (60,100) becomes (58,100), 30 degrees from the
// vertical. The pairs 13/14, 41/42 and 77/78 fix where one step gives way to the next.
TEST(ConstrainTo15Degrees, TurnsOffsetsToMultiplesOfFifteenDegrees) {
  struct Case {
    Vec2 offset, constrained;
  };
  const Case cases[] = {{{100, 20}, {100, 27}},   {{100, 10}, {100, 0}},     {{60, 100}, {58, 100}},
                        {{90, 100}, {100, 100}},  {{-100, 20}, {-100, 27}},  {{100, -50}, {100, -58}},
                        {{0, 80}, {0, 80}},       {{-30, -100}, {-27, -100}}, {{100, 42}, {100, 58}},
                        {{100, 41}, {100, 27}},   {{100, 78}, {100, 100}},   {{100, 77}, {100, 58}},
                        {{100, 14}, {100, 27}},   {{100, 13}, {100, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.offset.x) + "," + ::testing::PrintToString(c.offset.y));
    const Vec2 result = ConstrainTo15Degrees(c.offset);
    EXPECT_EQ(result.x, c.constrained.x);
    EXPECT_EQ(result.y, c.constrained.y);
  }
}

// The first four offsets above, now as Shift drags of the segment tool. Starts 300 apart keep the
// drags from meeting, and the second end point lands at start plus the constrained offset.
TEST_F(TrackingTest, ShiftConstrainsTheSecondPointOfAStraightedge) {
  tracker_.SetTool(kToolSegment);
  const Vec2 offsets[][2] = {{{100, 20}, {100, 27}}, {{100, 10}, {100, 0}}, {{60, 100}, {58, 100}},
                             {{90, 100}, {100, 100}}};
  double x = 0;
  for (const auto& c : offsets) {
    x += 300;
    const Vec2 start{x, 100};
    Drag(start, Add(start, c[0]), kModShift);
    SketchObject* s = sketch().lastObject;
    ASSERT_EQ(s->construction, C::kSegment);
    ExpectAt(s->Parent(1), Add(start, c[1]));
  }
}

// After the press only the new first point is drawn. After a move there is a line from press to
// pointer plus two point marks. After the release nothing is drawn, because the segment now lives
// in the sketch.
TEST_F(TrackingTest, ConstructionFeedbackShowsTheObjectFromItsFirstPoint) {
  tracker_.SetTool(kToolSegment);
  Press({10, 10});
  RecordingSurface surface;
  tracker_.DrawFeedback(surface);
  EXPECT_EQ(surface.Of(DrawCall::Op::kEllipse).size(), 1u);  // the new first point
  EXPECT_TRUE(surface.Of(DrawCall::Op::kLine).empty());
  MoveTo({60, 40});
  // A fresh surface each time, so the counts cover one DrawFeedback call.
  surface = RecordingSurface{};
  tracker_.DrawFeedback(surface);
  const auto lines = surface.Of(DrawCall::Op::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<ScreenPoint>{{10, 10}, {60, 40}}));
  EXPECT_EQ(surface.Of(DrawCall::Op::kEllipse).size(), 2u);
  Release({60, 40});
  surface = RecordingSurface{};
  tracker_.DrawFeedback(surface);
  EXPECT_TRUE(surface.calls.empty());
}

// Hit testing, hints, emphasis, scrolling ------------------------------------------------------

TEST_F(TrackingTest, HitTestingPassesOverExcludedFadedAndUnselectableObjects) {
  SketchObject* s = Make(C::kSegment, {Point(0, 0), Point(200, 0)});
  HitResult hit = HitTest(sketch(), {100, 2}, false, false);
  EXPECT_EQ(hit.object, s);
  EXPECT_EQ(hit.flags, kHitOnPath);
  EXPECT_EQ(HitTest(sketch(), {100, 7}, false, false).object, nullptr);

  s->attributes |= kAttrStrongFade;
  EXPECT_EQ(HitTest(sketch(), {100, 2}, false, false).object, nullptr);
  EXPECT_EQ(HitTest(sketch(), {100, 2}, false, false, true).object, s);
  s->attributes = 0;
  s->selectable = 0;
  EXPECT_EQ(HitTest(sketch(), {100, 2}, false, false).object, nullptr);
  EXPECT_EQ(HitTest(sketch(), {100, 2}, false, true).object, s);
  s->selectable = 1;
  s->hitExcluded = 1;
  EXPECT_EQ(HitTest(sketch(), {100, 2}, false, true).object, nullptr);
  s->hitExcluded = 0;

  // Points lie above the segment; with wantSelected the selected segment beneath is found too.
  SketchObject* p = Point(100, 0);
  Select(sketch(), *s);
  hit = HitTest(sketch(), {100, 1}, true, false);
  EXPECT_EQ(hit.object, p);
  EXPECT_EQ(hit.selectedBeneath, s);
  EXPECT_EQ(hit.flags, 0);
}

// HintText follows the last hover or pointer event. Arrow hints name what a click or drag would do
// given the selection. Construction hints build a sentence in pieces from the start of the drag to
// its end, and go blank where nothing can be used.
TEST_F(TrackingTest, HintsFollowThePointer) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  Make(C::kSegment, {a, b});
  tracker_.ToolHover(0, {100, 100});
  EXPECT_EQ(tracker_.HintText(), "Drag or Select Point");
  tracker_.ToolHover(0, {150, 101});
  EXPECT_EQ(tracker_.HintText(), "Drag or Select Segment");
  tracker_.ToolHover(0, {500, 500});
  EXPECT_EQ(tracker_.HintText(), "Select or drag objects");
  Select(sketch(), *a);
  tracker_.ToolHover(0, {100, 100});
  EXPECT_EQ(tracker_.HintText(), "Drag or Deselect Point");
  tracker_.ToolHover(0, {500, 500});
  EXPECT_EQ(tracker_.HintText(), "Selected: Point");
  Select(sketch(), *b);
  tracker_.ToolHover(0, {500, 500});
  EXPECT_EQ(tracker_.HintText(), "Selected: 2 Points");
  tracker_.ToolHover(0, {100, 100});
  EXPECT_EQ(tracker_.HintText(), "Drag Selected Points or Deselect Point");
  tracker_.ToolHover(kModAlt, {500, 500});
  // With Alt held, the hover hint offers scrolling in place of selecting.
  EXPECT_EQ(tracker_.HintText(), "Click to begin scrolling the window");
  // Over a stack holding a selected point, a click would select the next one.
  SketchObject* stacked = Point(300, 300);
  Point(300, 300);
  DeselectAll(sketch());
  Select(sketch(), *stacked);
  tracker_.ToolHover(0, {300, 300});
  EXPECT_EQ(tracker_.HintText(), "Drag Selected Point or Select Next Point");

  tracker_.SetTool(kToolSegment);
  // Changing tool clears the hint until the next hover.
  EXPECT_EQ(tracker_.HintText(), "");
  tracker_.ToolHover(0, {500, 500});
  EXPECT_EQ(tracker_.HintText(), "Construct Segment...");
  tracker_.ToolHover(0, {100, 100});
  EXPECT_EQ(tracker_.HintText(), "...from Point...");
  tracker_.ToolHover(0, {150, 100});
  EXPECT_EQ(tracker_.HintText(), "...from Point on Segment...");
  Press({500, 500});
  MoveTo({200, 100});
  EXPECT_EQ(tracker_.HintText(), "...to Point.");
  MoveTo({600, 600});
  // Over empty space in mid-drag the hint is empty rather than naming a target.
  EXPECT_EQ(tracker_.HintText(), "");
  Release({600, 600});

  tracker_.SetTool(kToolPoint);
  tracker_.ToolHover(0, {150, 100});
  EXPECT_EQ(tracker_.HintText(), "...on Segment.");
  tracker_.ToolHover(0, {100, 100});
  EXPECT_EQ(tracker_.HintText(), "...at Point...");
  // The host hears of each change once.
  EXPECT_EQ(host_.hints.back(), "...at Point...");
  EXPECT_NE(host_.hints[host_.hints.size() - 2], host_.hints.back());
}

// Hovering sets kAttrEmphasised on whatever would be hit: one line alone, both lines at their
// crossing, nothing over empty space. The rest checks the flag does not outlive a delete and an
// undo of the emphasised line.
TEST_F(TrackingTest, ThePointerEmphasisesWhatItIsOver) {
  SketchObject* l1 = Make(C::kLine, {Point(100, 100), Point(300, 200)});
  SketchObject* l2 = Make(C::kLine, {Point(100, 200), Point(300, 100)});
  tracker_.ToolHover(0, {150, 125});
  EXPECT_TRUE(l1->attributes & kAttrEmphasised);
  EXPECT_FALSE(l2->attributes & kAttrEmphasised);
  tracker_.ToolHover(0, {200, 150});
  EXPECT_EQ(tracker_.HintText(), "Click to construct the intersection");
  EXPECT_TRUE((l1->attributes & kAttrEmphasised) && (l2->attributes & kAttrEmphasised));
  tracker_.ToolHover(0, {600, 600});
  for (SketchObject* o : Objects()) EXPECT_FALSE(o->attributes & kAttrEmphasised);
  // Emphasis left on an object that an undo took away is cleared once it is back.
  tracker_.ToolHover(0, {150, 125});
  // Deleting with an empty selection still returns kOk.
  ASSERT_EQ(DeleteSelection(sketch()), kOk);  // nothing selected: no step
  Select(sketch(), *l1);
  ASSERT_EQ(DeleteSelection(sketch()), kOk);
  // l1 was deleted while still emphasised from the hover at (150,125).
  tracker_.ToolHover(0, {600, 600});
  ASSERT_EQ(Undo(sketch()), kOk);
  tracker_.ToolHover(0, {600, 600});
  for (SketchObject* o : Objects()) EXPECT_FALSE(o->attributes & kAttrEmphasised);
}

// An Alt press enters scrolling. Each move asks the host to scroll by the window-space delta since
// the previous event. No sketch object moves, nothing gets selected and no undo step is recorded.
TEST_F(TrackingTest, AltScrollsTheWindowByThePointerMovement) {
  SketchObject* p = Point(100, 100);
  // Converts through the host's current view, which each scroll changes, so every event names a
  // window position under the view in force at that moment.
  auto windowPoint = [&](double x, double y) { return host_.view.ToSketch(x, y); };
  tracker_.ToolMouseDown(kModAlt, windowPoint(100, 100), 0);
  EXPECT_EQ(tracker_.State(), TrackingState::kScrolling);
  EXPECT_EQ(tracker_.HintText(), "Drag to scroll the window");
  tracker_.ToolMouseMove(kModAlt, windowPoint(110, 95), 10);
  tracker_.ToolMouseMove(kModAlt, windowPoint(120, 95), 20);
  tracker_.ToolMouseMove(0, windowPoint(120, 95), 30);
  tracker_.ToolMouseUp(0, windowPoint(120, 95), 40);
  // Two scrolls, (10,-5) and then (10,0). The third move has no delta and asks for none.
  EXPECT_EQ(host_.scrolls, (std::vector<std::pair<int, int>>{{10, -5}, {10, 0}}));
  EXPECT_EQ(tracker_.State(), TrackingState::kIdle);
  ExpectAt(p, {100, 100});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Steps(), 0u);
}

// A context click selects the object under it, replacing the selection, and opens a menu flagged
// as on an object. On empty space the menu is flagged off-object and the selection is kept.
TEST_F(TrackingTest, TheContextButtonSelectsWhatItIsOver) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  Select(sketch(), *b);
  Click({100, 100}, kModContext);
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{a}));
  Click({500, 500}, kModContext);
  EXPECT_EQ(host_.contextMenus, (std::vector<bool>{true, false}));
  EXPECT_EQ(Selected(), (std::vector<SketchObject*>{a}));
}

// The expected values fit x as (10+30)/2 = 20 and y as (10-20)/2 = -5. Half results round up, so
// (11-20)/2 = -4.5 gives -4. Large inputs stop at ±30000.
TEST(ViewTransform, MapsBetweenWindowAndSketch) {
  ViewTransform view{30, -20, 2, 2};
  EXPECT_EQ(view.ToSketch(10, 10), (Vec2{20, -5}));
  EXPECT_EQ(view.ToWindow({20, -5}), (Vec2{10, 10}));
  EXPECT_EQ(view.ToSketch(11, 11), (Vec2{21, -4})) << "halves round up";
  EXPECT_EQ(view.ToSketch(1e6, -1e6), (Vec2{30000, -30000}));
}

// Escape returns true only when it clears a selection while idle. During a press it keeps the
// selection and returns false, and with nothing selected it returns false. It records no undo
// step.
TEST_F(TrackingTest, EscapeDeselectsOnlyWhenIdle) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 100);
  Click(At(a));
  Click(At(b), kModShift);
  ASSERT_EQ(Selected().size(), 2u);
  Press(At(b));
  EXPECT_FALSE(tracker_.Escape()) << "a press in progress keeps its selection";
  Release(At(b));
  EXPECT_TRUE(tracker_.Escape());
  EXPECT_TRUE(Selected().empty());
  EXPECT_FALSE(tracker_.Escape());
  EXPECT_EQ(Steps(), 0u);
}

// Without Shift a context press replaces the selection with the object. With Shift it adds the
// object, leaving two selected.
TEST_F(TrackingTest, AContextPressSelectsTheObjectAloneUnlessShiftIsHeld) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 100);
  SketchObject* c = Point(500, 100);
  Click(At(a));
  Press(At(b), kModContext);
  Release(At(b), kModContext);
  EXPECT_EQ(Selected(), std::vector<SketchObject*>{b});
  ASSERT_EQ(host_.contextMenus, std::vector<bool>{true});
  Press(At(c), kModContext | kModShift);
  Release(At(c), kModContext | kModShift);
  EXPECT_EQ(Selected().size(), 2u);
}

// A double click (Qt reports press, release, then a press with the double-click modifier and a
// release) on a calculation, function or parameter opens the editor of its definition on it alone,
// as Edit Definition would; it neither drags, nor adds an undo step, nor moves anything. Single
// clicks, and double clicks on other objects, open nothing.
TEST_F(TrackingTest, ADoubleClickOnAValueOrFunctionOpensTheEditorOfItsDefinition) {
  // b lies away from the value objects, so clicking it resets the selection before each case.
  SketchObject* a = Point(60, 300);
  SketchObject* b = Point(400, 320);
  ExpressionDraft sum;
  // Tokens for 1 + 2, and below for a y-of-x function of the variable times itself.
  sum.tokens = {1, kTokenPlus, 2};
  SketchObject* calculation = NewCalculation(sketch(), sum).object;
  ExpressionDraft square;
  square.kind = ExpressionKind::kYOfX;
  square.tokens = {kTokenVariable, kTokenTimes, kTokenVariable};
  SketchObject* function = NewCalculation(sketch(), square).object;
  SketchObject* parameter = NewParameter(sketch(), "t", 2.5, NumberUnit::kNone).object;
  ASSERT_NE(calculation, nullptr);
  ASSERT_NE(function, nullptr);
  ASSERT_NE(parameter, nullptr);
  // Apart from each other and from the points, so each press hits one object.
  MoveTextTo(*calculation, 100, 40);
  MoveTextTo(*function, 100, 120);
  MoveTextTo(*parameter, 100, 200);
  // Centre of an object's bounds, used as the press point for objects placed by MoveTextTo rather
  // than by a point.
  auto middle = [](const SketchObject* o) {
    return Vec2{(o->bounds.left + o->bounds.right) / 2.0, (o->bounds.top + o->bounds.bottom) / 2.0};
  };
  struct Case {
    const char* what;
    SketchObject* object;
    Vec2 at;
    DefinitionEditor opens;
  };
  const Case cases[] = {
      {"calculation", calculation, middle(calculation), DefinitionEditor::kCalculator},
      {"function", function, middle(function), DefinitionEditor::kCalculator},
      {"parameter", parameter, middle(parameter), DefinitionEditor::kParameterValue},
      {"point", a, At(a), DefinitionEditor::kNone},
  };
  const std::size_t steps = Steps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The editor expected from a double click, or kNone for the point.
    EXPECT_EQ(DefinitionEditorFor(*c.object), c.opens);
    Click(At(b));  // another selection to start from
    host_.editors.clear();
    const auto before = test::Snapshot(sketch());
    Click(c.at);
    EXPECT_TRUE(host_.editors.empty()) << "a single click opens nothing";
    Press(c.at, kModDoubleClick);
    // The pointer wanders while the button is still down: no drag follows an opened editor.
    MoveTo(Add(c.at, {30, 30}), kModDoubleClick);
    Release(Add(c.at, {30, 30}), kModDoubleClick);
    // The wandering (30,30) move after the double press leaves no drag running: the state is idle
    // and only the object is selected.
    EXPECT_EQ(tracker_.State(), TrackingState::kIdle);
    EXPECT_EQ(Selected(), std::vector<SketchObject*>{c.object});
    // For the point, only the selection and the absence of an editor are checked.
    if (c.opens == DefinitionEditor::kNone) {
      EXPECT_TRUE(host_.editors.empty());
      continue;
    }
    ASSERT_EQ(host_.editors.size(), 1u);
    EXPECT_EQ(host_.editors[0].first, c.object);
    EXPECT_EQ(host_.editors[0].second, c.opens);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(test::Snapshot(sketch()), before) << "nothing moved";
  }
  // No case in this test sent a result code to the host.
  EXPECT_TRUE(host_.results.empty());
}

}  // namespace
}  // namespace plinthora::test

