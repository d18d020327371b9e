// The menu items of the Construct, Transform and Measure commands for a set of selections: their
// texts and whether their rules enable them, as the command rules say; the Shift forms; running the
// commands through the command table.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/undo.h"
#include "display/command_table.h"
#include "display/enable_functions.h"
#include "display/menus.h"
#include "display/selection_census.h"
#include "geometry/value_parents.h"
#include "geometry/path_types.h"
#include "presentation/motion.h"
#include "support/sketch_fixture.h"

namespace plinthora::test {
namespace {

using C = Construction;
using Cmd = Command;

// The items of the three menus, with the text each shows when its rule disables it.
struct Item {
  // The command whose state is computed for this item, through the command table.
  Cmd command;
  // The text expected when the item's rule disables it; it is compared after the mnemonic is
  // stripped, so it carries no mnemonic marker.
  const char* defaultText;
};
// Each Construct, Transform and Measure item checked against every selection case; an item missing
// here is never checked, and its order only sets the order in which failures are reported.
const std::vector<Item> kItems = {
    {Cmd::kPointOnObject, "Point On Object"},
    {Cmd::kMidpoint, "Midpoint"},
    {Cmd::kIntersection, "Intersection"},
    {Cmd::kSegment, "Segment"},
    {Cmd::kRay, "Ray"},
    {Cmd::kLine, "Line"},
    {Cmd::kParallelLine, "Parallel Line"},
    {Cmd::kPerpendicularLine, "Perpendicular Line"},
    {Cmd::kAngleBisector, "Angle Bisector"},
    {Cmd::kCircleByCentreAndPoint, "Circle By Center+Point"},
    {Cmd::kCircleByCentreAndRadius, "Circle By Center+Radius"},
    {Cmd::kArcOnCircle, "Arc On Circle"},
    {Cmd::kArcThroughPoints, "Arc Through 3 Points"},
    {Cmd::kInterior, "Interior"},
    {Cmd::kLocus, "Locus"},
    {Cmd::kMarkCentre, "Mark Center"},
    {Cmd::kMarkMirror, "Mark Mirror"},
    {Cmd::kMarkAngle, "Mark Angle"},
    {Cmd::kMarkRatio, "Mark Ratio"},
    {Cmd::kMarkVector, "Mark Vector"},
    {Cmd::kMarkDistance, "Mark Distance"},
    {Cmd::kTranslate, "Translate..."},
    {Cmd::kRotate, "Rotate..."},
    {Cmd::kDilate, "Dilate..."},
    {Cmd::kReflect, "Reflect"},
    {Cmd::kIterate, "Iterate..."},
    {Cmd::kLength, "Length"},
    {Cmd::kDistance, "Distance"},
    {Cmd::kPerimeter, "Perimeter"},
    {Cmd::kCircumference, "Circumference"},
    {Cmd::kAngle, "Angle"},
    {Cmd::kArea, "Area"},
    {Cmd::kArcAngle, "Arc Angle"},
    {Cmd::kArcLength, "Arc Length"},
    {Cmd::kRadius, "Radius"},
    {Cmd::kRatio, "Ratio"},
    {Cmd::kCalculate, "Calculate..."},
    {Cmd::kCoordinates, "Coordinates"},
    {Cmd::kAbscissa, "Abscissa (x)"},
    {Cmd::kOrdinate, "Ordinate (y)"},
    {Cmd::kCoordinateDistance, "Coordinate Distance"},
    {Cmd::kSlope, "Slope"},
    {Cmd::kEquation, "Equation"},
};

// The items a selection enables, with their texts; every other item is disabled with its default
// text.
using Enabled = std::map<Cmd, std::string>;

// The four Transform items. Every case that enables anything other than Calculate starts from this
// set, since each of those selections holds something transformable.
const Enabled kTransforms = {
    {Cmd::kTranslate, "Translate..."}, {Cmd::kRotate, "Rotate..."}, {Cmd::kDilate, "Dilate..."}, {Cmd::kReflect, "Reflect"}};

// Takes the base map by value, so the caller's map is never changed. std::map::insert keeps an
// existing key, so when both maps name the same command the base text wins, not the one in more.
Enabled With(Enabled items, const Enabled& more) {
  items.insert(more.begin(), more.end());
  return items;
}

// Fixture helpers that compute states and run commands against the fixture's sketch, with no host
// set unless a test sets one.
class Commands : public SketchTest {
 protected:
  // Builds a fresh environment on every call. The document is marked open because items such as
  // the File commands read the document state; shift selects the Shift forms of the items.
  CommandEnvironment Environment(bool shift = false) {
    CommandEnvironment environment;
    environment.sketch = &sketch();
    environment.document.open = true;
    environment.shift = shift;
    return environment;
  }
  // Deselects everything first, so the selection holds exactly the given objects in the given
  // order; census rules that depend on order, such as Iterate To Depth, see that order.
  void SelectOnly(const std::vector<SketchObject*>& objects) {
    DeselectAll(sketch());
    for (SketchObject* o : objects) Select(sketch(), *o);
  }
  // Computes the item's state from the current selection without running anything, so it can be
  // called repeatedly without changing the sketch.
  CommandState State(Cmd command, bool shift = false) { return ComputeCommandState(command, Environment(shift)); }
  // Runs through a new session whose environment has no host, so commands that need a host report
  // their result instead of being performed by one.
  Result Run(Cmd command, bool shift = false) {
    CommandSession session;
    session.environment = Environment(shift);
    return CommandRunNumber(session, command);
  }
  // A distance measurement with a value, made by hand: measurements are not computed yet.
  SketchObject* DistanceMeasurement() {
    // The kind is set both on the template and on the allocated object, so the census sees a
    // distance measurement whatever the allocation copies from the template.
    ObjectTemplate made;
    made.construction = C::kMeasureDistance;
    made.kind = Kind::kDistanceMeasurement;
    ObjectPtr object = AllocateObject(ObjectClass::kMeasurement, made);
    object->kind = Kind::kDistanceMeasurement;
    // Marked as existing by hand, because the Mark Distance and Mark Scale Factor rules expect a
    // defined value.
    object->exists = 1;
    return InsertObject(sketch(), std::move(object));
  }
};

// For each selection case, every item in kItems must match the expected rule state and text, and
// the final enabled flag must combine the rule with availability.
TEST_F(Commands, ItemsFollowTheSelectionAsTheRulesSay) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* c = Point(100, 100);
  SketchObject* d = Point(0, 100);
  // Lies on b's position, so {b, twin} is two coincident points: a case that enables Distance but
  // none of the constructions that need distinct points.
  SketchObject* twin = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* bc = Make(C::kSegment, {b, c});
  std::vector<SketchObject*> seven = {a, b, c, d};
  // Adds three more points, (50,300), (60,280) and (70,220), to reach seven, so Interior reads
  // "Polygon Interior" rather than a named shape.
  for (int i = 0; i < 3; ++i) seven.push_back(Point(50 + 10 * i, 300 - 20 * i * i));
  // p, q and r all lie on y = 200. The case expects the three-point items, such as Angle Bisector
  // and Arc On Circle, to be rule-enabled even though the points are collinear.
  SketchObject* p = Point(0, 200);
  SketchObject* q = Point(50, 200);
  SketchObject* r = Point(100, 200);
  SketchObject* centre = Point(300, 300);
  SketchObject* onCircle = Point(400, 300);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {centre, onCircle});
  // Lies on the circle, at distance 100 from the centre like onCircle, so the circle case has two
  // points on it for Arc On Circle.
  SketchObject* alsoOnCircle = Point(300, 200);
  SketchObject* distance = DistanceMeasurement();

  // The items any selection made only of points enables; Mark Center and Mark Vector appear here
  // whatever the number of points.
  const Enabled points = With(kTransforms, {{Cmd::kMarkCentre, "Mark Center"},
                                            {Cmd::kMarkVector, "Mark Vector"},
                                            {Cmd::kCoordinates, "Coordinates"},
                                            {Cmd::kAbscissa, "Abscissa (x)"},
                                            {Cmd::kOrdinate, "Ordinate (y)"},
                                            {Cmd::kIterate, "Iterate..."},
                                            {Cmd::kCalculate, "Calculate..."}});
  // Adds the items that need at least three points, with the plural texts used when the selection
  // makes more than one object.
  const Enabled manyPoints = With(points, {{Cmd::kSegment, "Segments"}, {Cmd::kRay, "Rays"}, {Cmd::kLine, "Lines"},
                                           {Cmd::kMarkAngle, "Mark Angle"}});
  struct Case {
    const char* what;
    std::vector<SketchObject*> selection;
    Enabled enabled;
  };
  // The texts name the result: "Points On Segments" and "Midpoints" for two segments,
  // "Quadrilateral", "Triangle" or "Polygon" Interior by point count, and "Mark Scale Factor" for
  // a measurement.
  const std::vector<Case> cases = {
      {"one segment", {ab}, With(kTransforms, {{Cmd::kPointOnObject, "Point On Segment"},
                                               {Cmd::kMidpoint, "Midpoint"},
                                               {Cmd::kMarkMirror, "Mark Mirror"},
                                               {Cmd::kLength, "Length"},
                                               {Cmd::kSlope, "Slope"},
                                               {Cmd::kCalculate, "Calculate..."}})},
      {"two segments", {ab, bc}, With(kTransforms, {{Cmd::kPointOnObject, "Points On Segments"},
                                                    {Cmd::kMidpoint, "Midpoints"},
                                                    {Cmd::kIntersection, "Intersection"},
                                                    {Cmd::kMarkMirror, "Mark Mirror"},
                                                    {Cmd::kMarkRatio, "Mark Segment Ratio"},
                                                    {Cmd::kLength, "Length"},
                                                    {Cmd::kRatio, "Ratio"},
                                                    {Cmd::kSlope, "Slope"},
                                                    {Cmd::kCalculate, "Calculate..."}})},
      {"a segment and a point", {ab, c}, With(kTransforms, {{Cmd::kParallelLine, "Parallel Line"},
                                                             {Cmd::kPerpendicularLine, "Perpendicular Line"},
                                                             {Cmd::kCircleByCentreAndRadius, "Circle By Center+Radius"},
                                                             {Cmd::kMarkCentre, "Mark Center"},
                                                             {Cmd::kMarkMirror, "Mark Mirror"},
                                                             {Cmd::kDistance, "Distance"},
                                                             {Cmd::kCalculate, "Calculate..."}})},
      {"four points", {a, b, c, d}, With(manyPoints, {{Cmd::kInterior, "Quadrilateral Interior"}})},
      {"seven points", seven, With(manyPoints, {{Cmd::kInterior, "Polygon Interior"}})},
      {"three collinear points", {p, q, r}, With(manyPoints, {{Cmd::kInterior, "Triangle Interior"},
                                                              {Cmd::kAngleBisector, "Angle Bisector"},
                                                              {Cmd::kArcOnCircle, "Arc On Circle"},
                                                              {Cmd::kMarkRatio, "Mark Ratio"},
                                                              {Cmd::kAngle, "Angle"},
                                                              {Cmd::kRatio, "Ratio"}})},
      {"two coincident points", {b, twin}, With(points, {{Cmd::kDistance, "Distance"},
                                                         {Cmd::kCoordinateDistance, "Coordinate Distance"}})},
      {"a circle and two points on it", {circle, onCircle, alsoOnCircle},
       With(kTransforms, {{Cmd::kArcOnCircle, "Arc On Circle"},
                          {Cmd::kMarkCentre, "Mark Center"},
                          {Cmd::kMarkVector, "Mark Vector"},
                          {Cmd::kArcAngle, "Arc Angle"},
                          {Cmd::kArcLength, "Arc Length"},
                          {Cmd::kCalculate, "Calculate..."}})},
      // A measurement is transformable: its text moves with its position.
      {"a defined distance measurement", {distance}, With(kTransforms, {{Cmd::kMarkRatio, "Mark Scale Factor"},
                                                                        {Cmd::kMarkDistance, "Mark Distance"},
                                                                        {Cmd::kCalculate, "Calculate..."}})},
      {"nothing", {}, {{Cmd::kCalculate, "Calculate..."}}},
  };
  // Each case replaces the whole selection, so no case depends on the ones before it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SelectOnly(k.selection);
    for (const Item& item : kItems) {
      SCOPED_TRACE(item.defaultText);
      // Every item is computed without Shift, so only the plain forms of the texts are checked
      // here.
      const CommandState state = State(item.command);
      const auto enabled = k.enabled.find(item.command);
      // An item absent from the case's map must be rule-disabled, and one present must be
      // rule-enabled.
      EXPECT_EQ(state.ruleEnabled, enabled != k.enabled.end());
      // A disabled item keeps its default text, while an enabled one may show a selection-specific
      // text, such as "Points On Segments" for two segments.
      EXPECT_EQ(WithoutMnemonic(state.text), enabled != k.enabled.end() ? enabled->second : item.defaultText);
      // An item is enabled when its rule enables it and its handler can run.
      EXPECT_EQ(state.enabled, state.ruleEnabled && state.available);
    }
  }
}

// The constructions and transformations this version builds are offered whenever their rules
// enable them; running an item its rule enables but nothing can run yet says so and changes nothing.
TEST_F(Commands, EnabledRulesRunOrSayTheyAreNotBuilt) {
  // c lies off the line through a and b, so {a, b, c} enables the three-point constructions.
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* c = Point(40, 80);
  SketchObject* ab = Make(C::kSegment, {a, b});
  // One segment, two points, three points, and a segment with a point cover most of the built
  // constructions.
  const std::vector<std::vector<SketchObject*>> selections = {{ab}, {a, b}, {a, b, c}, {ab, c}};
  // The commands expected to be runnable whenever their rules enable them; any other rule-enabled
  // item may still be unavailable.
  const std::set<Cmd> built = {Cmd::kPointOnObject, Cmd::kMidpoint, Cmd::kSegment, Cmd::kRay, Cmd::kLine,
                               Cmd::kParallelLine, Cmd::kPerpendicularLine, Cmd::kAngleBisector,
                               Cmd::kCircleByCentreAndPoint, Cmd::kCircleByCentreAndRadius, Cmd::kArcOnCircle,
                               Cmd::kArcThroughPoints, Cmd::kInterior, Cmd::kMarkCentre, Cmd::kMarkMirror,
                               Cmd::kMarkAngle, Cmd::kMarkVector, Cmd::kReflect};
  // The sketch is left unchanged after each run, because only unavailable items are run here.
  for (const std::vector<SketchObject*>& selection : selections) {
    for (const Item& item : kItems) {
      SCOPED_TRACE(std::string(item.defaultText) + " on " + std::to_string(selection.size()) + " objects");
      // Reselected for each item, so every state is computed from the same selection.
      SelectOnly(selection);
      const CommandState state = State(item.command);
      // Rule-disabled items are checked elsewhere, so they are skipped here.
      if (!state.ruleEnabled) continue;
      // A built command whose rule enables it must also be available.
      if (built.count(item.command) != 0) {
        EXPECT_TRUE(state.enabled);
      }
      // Only items whose rule enables them but which cannot run reach the run below.
      if (state.enabled) continue;
      const auto before = Snapshot(sketch());
      const std::size_t steps = sketch().undo.doneCount;
      // The run must report kErrCommandNotBuilt and leave both the objects and the undo history as
      // they were.
      EXPECT_EQ(Run(item.command), kErrCommandNotBuilt);
      EXPECT_EQ(Snapshot(sketch()), before);
      EXPECT_EQ(sketch().undo.doneCount, steps);
    }
  }
}

// With Shift, Undo and Redo become Undo All and Redo All and walk back or forward through the
// whole history.
TEST_F(Commands, ShiftGivesUndoAllAndRedoAll) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  // With nothing done, Shift Undo keeps the plain text "Undo" and is disabled.
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kUndo, true).text), "Undo");
  EXPECT_FALSE(State(Cmd::kUndo, true).enabled);
  SelectOnly({a, b});
  ASSERT_EQ(Run(Cmd::kSegment), kOk);
  SelectOnly({a, b});
  ASSERT_EQ(Run(Cmd::kLine), kOk);
  // Without Shift, the Undo item shows the same text as the undo step menu.
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kUndo).text), WithoutMnemonic(StepMenuText(sketch(), StepMenu::kUndo)));
  const CommandState undoAll = State(Cmd::kUndo, true);
  EXPECT_TRUE(undoAll.enabled);
  EXPECT_EQ(WithoutMnemonic(undoAll.text), "Undo All");

  // Undo All takes back both steps; Redo All does them again.
  const std::size_t objects = Order(sketch()).size();
  // A single run takes back every step, so the done count drops to zero.
  ASSERT_EQ(Run(Cmd::kUndo, true), kOk);
  EXPECT_EQ(sketch().undo.doneCount, 0u);
  EXPECT_EQ(Order(sketch()).size(), objects - 2);
  // With nothing left to undo, the plain Undo item is disabled too.
  EXPECT_FALSE(State(Cmd::kUndo).enabled);
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kRedo, true).text), "Redo All");
  // Redo All restores both steps and both objects.
  ASSERT_EQ(Run(Cmd::kRedo, true), kOk);
  EXPECT_EQ(sketch().undo.doneCount, 2u);
  EXPECT_EQ(Order(sketch()).size(), objects);
}

// A host that stops Undo All after the first pause.
class StoppingHost final : public CommandHost {
 public:
  // Counts each pause, and returning true asks the run to stop after the step just taken.
  bool BetweenSteps() override {
    ++pauses;
    return true;
  }
  int pauses = 0;
};

// Three steps are done first, so a stop after the first pause is visible in the remaining undo
// count.
TEST_F(Commands, UndoAllStopsWhenTheHostSaysSo) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  for (Cmd command : {Cmd::kSegment, Cmd::kRay, Cmd::kLine}) {
    SelectOnly({a, b});
    ASSERT_EQ(Run(command), kOk);
  }
  StoppingHost host;
  CommandSession session;
  // Shift turns Undo into Undo All, and the host is attached only to this session's environment.
  session.environment = Environment(true);
  session.environment.host = &host;
  ASSERT_EQ(CommandRunNumber(session, Cmd::kUndo), kOk);
  EXPECT_EQ(host.pauses, 1);
  // Three steps minus the single one undone before the host stopped the run leaves two.
  EXPECT_EQ(sketch().undo.doneCount, 2u) << "one step undone, the pause, then the stop";
}

// The Shift form of Iterate accepts a value followed by its pre-images, which the plain form does
// not.
TEST_F(Commands, ShiftGivesIterateToDepthForAValueAndItsPreImages) {
  SketchObject* value = DistanceMeasurement();
  SketchObject* a = Point(0, 0);
  // A value comes first and a point second, which is the order Iterate To Depth needs.
  SelectOnly({value, a});
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kIterate, true).text), "Iterate To Depth...");
  EXPECT_TRUE(State(Cmd::kIterate, true).ruleEnabled);
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kIterate).text), "Iterate...");
  // Without Shift, the same selection is rule-disabled, because the measurement cannot serve as a
  // pre-image.
  EXPECT_FALSE(State(Cmd::kIterate).ruleEnabled) << "a measurement is no pre-image";
  // The value must come first.
  SelectOnly({a, value});
  // With the value second the Shift rule is disabled as well, so the census depends on selection
  // order.
  EXPECT_FALSE(State(Cmd::kIterate, true).ruleEnabled);
}

// A construction run adds one undo step, selects only its result, and is reversed exactly by Undo
// and rebuilt by Redo.
TEST_F(Commands, ConstructCommandsAreOneUndoStepThatUndoTakesBack) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SelectOnly({ab});
  // The state before the construction, for comparison after the undo.
  const auto before = Snapshot(sketch());
  ASSERT_EQ(Run(Cmd::kMidpoint), kOk);
  ASSERT_EQ(sketch().lastObject->construction, C::kMidpoint);
  // After the run the selection is exactly the new midpoint.
  EXPECT_EQ(SelectionArray(sketch()), std::vector<SketchObject*>{sketch().lastObject});
  EXPECT_EQ(sketch().undo.doneCount, 1u);
  ASSERT_EQ(Run(Cmd::kUndo), kOk);
  // Undo restores every object's state, not only the object count.
  EXPECT_EQ(Snapshot(sketch()), before);
  ASSERT_EQ(Run(Cmd::kRedo), kOk);
  // Redo rebuilds a midpoint as the newest object.
  EXPECT_EQ(sketch().lastObject->construction, C::kMidpoint);
  // A command its rule disables does nothing.
  SelectOnly({a});
  const auto now = Snapshot(sketch());
  // A rule-disabled command reports kErrCancelled, which is distinct from kErrCommandNotBuilt for
  // an unavailable one, and leaves the sketch unchanged.
  EXPECT_EQ(Run(Cmd::kMidpoint), kErrCancelled);
  EXPECT_EQ(Snapshot(sketch()), now);
}

// The Measure items make their measurements through the table, placed and as one undo step.
TEST_F(Commands, MeasureItemsMeasureTheSelection) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(300, 0);
  SketchObject* c = Point(0, 400);
  // A circle centred at the origin through b, which has radius 300.
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  struct Case {
    const char* what;
    std::vector<SketchObject*> selection;
    Cmd command;
    Construction made;
  };
  // Each selection and command pair must be enabled, make one measurement of the listed
  // construction that exists, and add exactly one undo step.
  const std::vector<Case> cases = {
      {"two points", {b, c}, Cmd::kDistance, C::kMeasureDistance},
      {"three points", {b, a, c}, Cmd::kAngle, C::kMeasureAngle},
      {"a circle", {circle}, Cmd::kArea, C::kMeasureArea},
      {"a circle", {circle}, Cmd::kRadius, C::kMeasureRadius},
  };
  // Earlier measurements are not undone, so each case records its own starting step count.
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    SelectOnly(item.selection);
    ASSERT_TRUE(State(item.command).enabled);
    const std::size_t steps = sketch().undo.doneCount;
    ASSERT_EQ(Run(item.command), kOk);
    SketchObject* made = sketch().lastObject;
    EXPECT_EQ(made->construction, item.made);
    EXPECT_TRUE(made->Exists());
    EXPECT_EQ(sketch().undo.doneCount, steps + 1);
  }
  // In pixel units the measured value equals the raw distance: from (300,0) to (0,400) it is
  // √(300² + 400²) = 500.
  sketch().options.distanceUnit = kUnitPixels;
  SelectOnly({b, c});
  ASSERT_EQ(Run(Cmd::kDistance), kOk);
  // value_or(0) turns a missing value into a clear mismatch with 500 rather than an exception.
  EXPECT_NEAR(ObjectValue(*sketch().lastObject).value_or(0), 500, 1e-9);
  ASSERT_EQ(Run(Cmd::kUndo), kOk);
  SelectOnly({a});
  // One point alone does not enable Distance.
  EXPECT_FALSE(State(Cmd::kDistance).enabled);
}

// Measure > Coordinates (and Equation) on a page without a coordinate system make the system and
// the measurements as one undo step: one undo takes all of it back.
TEST_F(Commands, MeasuringOnANewSystemIsOneStep) {
  SketchObject* a = Point(100, 50);
  SketchObject* b = Point(200, 80);
  SketchObject* line = Make(C::kLine, {a, b});
  // The starting state, before any coordinate system exists, which each round must return to.
  const std::vector<ObjectState> start = Snapshot(sketch());
  // Coordinates of two points and the Equation of a line both need a coordinate system, which the
  // command makes when none exists.
  for (const auto& [command, selection, made] : std::vector<std::tuple<Cmd, std::vector<SketchObject*>, Construction>>{
           {Cmd::kCoordinates, {a, b}, C::kCoordinatesText}, {Cmd::kEquation, {line}, C::kLinearEquationText}}) {
    SelectOnly(selection);
    const std::size_t steps = sketch().undo.doneCount;
    ASSERT_EQ(Run(command), kOk);
    // The system and the measurement are made as a single undo step.
    EXPECT_EQ(sketch().undo.doneCount, steps + 1) << "one step";
    EXPECT_EQ(sketch().lastObject->construction, made);
    EXPECT_TRUE(sketch().lastObject->Exists());
    // The coordinate system is expected as the measurement's last parent.
    EXPECT_EQ(sketch().lastObject->Parent(sketch().lastObject->ParentCount() - 1)->objectClass,
              ObjectClass::kCoordinateSystem);
    ASSERT_EQ(Run(Cmd::kUndo), kOk);
    // One undo removes the measurements and the system made with them.
    EXPECT_EQ(Snapshot(sketch()), start) << "the system went with the measurements";
  }
  // With a system already there, the command uses it and makes only the measurements.
  SelectOnly({a});
  // The first run makes the page's only system.
  ASSERT_EQ(Run(Cmd::kCoordinates), kOk);
  std::size_t systems = 0;
  for (SketchObject* o : sketch().Objects()) systems += o->objectClass == ObjectClass::kCoordinateSystem ? 1 : 0;
  SelectOnly({b});
  // The second run reuses the existing system, so the count of systems stays at one.
  ASSERT_EQ(Run(Cmd::kCoordinates), kOk);
  std::size_t after = 0;
  for (SketchObject* o : sketch().Objects()) after += o->objectClass == ObjectClass::kCoordinateSystem ? 1 : 0;
  EXPECT_EQ(systems, 1u);
  EXPECT_EQ(after, 1u);
}

// A command that makes the system first leaves selected what it selects on a page that has one:
// its measurements, not the parts of the system.
TEST_F(Commands, MeasuringOnANewSystemSelectsOnlyTheMeasurements) {
  SketchObject* a = Point(100, 50);
  SketchObject* b = Point(200, 80);
  SketchObject* line = Make(C::kLine, {a, b});
  // Takes the measurement and text objects listed after the first objectsBefore entries, which are
  // the objects the run added, and returns them in sketch order.
  const auto measurements = [this](std::size_t objectsBefore) {
    std::vector<SketchObject*> made;
    std::size_t index = 0;
    for (SketchObject* o : sketch().Objects()) {
      if (index++ < objectsBefore) continue;
      const ObjectClass c = o->objectClass;
      if (c == ObjectClass::kMeasurement || c == ObjectClass::kText) made.push_back(o);
    }
    return made;
  };
  // Each coordinate measure is run on a page without a system and then on a page with one.
  for (const auto& [command, selection] : std::vector<std::pair<Cmd, std::vector<SketchObject*>>>{
           {Cmd::kCoordinates, {a, b}}, {Cmd::kAbscissa, {a}}, {Cmd::kOrdinate, {b}},
           {Cmd::kCoordinateDistance, {a, b}}, {Cmd::kSlope, {line}}, {Cmd::kEquation, {line}}}) {
    SCOPED_TRACE(NumberOf(command));
    std::string undoItem;
    // In the first round the run makes the system; in the second it measures on that system.
    for (const bool systemFirst : {true, false}) {
      SCOPED_TRACE(systemFirst ? "page without a system" : "page with a system");
      SelectOnly(selection);
      // The object count before the run marks where the new objects begin.
      const std::size_t objectsBefore = Order(sketch()).size();
      ASSERT_EQ(Run(command), kOk);
      const std::vector<SketchObject*> made = measurements(objectsBefore);
      // Coordinates of two points makes one measurement per point; each other command makes one.
      ASSERT_EQ(made.size(), command == Cmd::kCoordinates ? 2u : 1u);
      // The selection must be exactly the new measurements, in order, and never the system's
      // parts.
      EXPECT_EQ(SelectionArray(sketch()), made);
      // The step is named after the measurements either way.
      if (systemFirst) undoItem = StepMenuText(sketch(), StepMenu::kUndo);
      else EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), undoItem);
      // The second round measures on the system the first one made.
      if (!systemFirst) {
        // Two undos take back the second round's measurement and then the first round's
        // measurement with its system, leaving the page as it was for the next command.
        ASSERT_EQ(Run(Cmd::kUndo), kOk);
        ASSERT_EQ(Run(Cmd::kUndo), kOk);
      }
    }
  }
}

TEST_F(Commands, TheLabelItemShowsOrHidesTheSelectedLabels) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  // Each step selects objects, checks the item's state and text, and optionally runs it; the next
  // step sees the result.
  struct Step {
    std::vector<SketchObject*> selection;
    bool enabled;
    const char* text;
    bool run;
  };
  // Nothing selected disables the item. One hidden label offers "Show Label" and, once shown,
  // "Hide Label". A mix shows all; a run when all are shown hides all.
  const Step steps[] = {
      {{}, false, "Show Labels", false},
      {{a}, true, "Show Label", true},
      {{a}, true, "Hide Label", false},
      {{a, b, ab}, true, "Show Labels", true},  // not all shown: show them all
      {{a, b, ab}, true, "Hide Labels", true},
      {{a, b, ab}, true, "Show Labels", false},
  };
  // The step index is traced so a failure points to its row.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(i);
    SelectOnly(step.selection);
    const CommandState state = State(Cmd::kShowLabels);
    EXPECT_EQ(state.enabled, step.enabled);
    EXPECT_EQ(WithoutMnemonic(state.text), step.text);
    if (step.run) {
      ASSERT_EQ(Run(Cmd::kShowLabels), kOk);
    }
  }
  // The labels keep their texts across being shown and hidden.
  EXPECT_EQ(a->label.text, "A");
  EXPECT_EQ(ab->label.text, "j");
  // The last run hid all three labels, so undoing it shows them again.
  ASSERT_EQ(Run(Cmd::kUndo), kOk);
  EXPECT_TRUE(a->label.shown && b->label.shown && ab->label.shown);
}

TEST_F(Commands, EditAndDisplayCommandsWork) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});

  // Hide, then Show All Hidden brings it back; each is one step.
  SelectOnly({ab});
  // The item names the kind of the single selected object.
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kHideObjects).text), "Hide Segment");
  // With nothing hidden there is nothing to show, so Show All Hidden is disabled.
  EXPECT_FALSE(State(Cmd::kShowAllHidden).enabled);
  ASSERT_EQ(Run(Cmd::kHideObjects), kOk);
  EXPECT_FALSE(ab->IsShown());
  EXPECT_TRUE(State(Cmd::kShowAllHidden).enabled);
  ASSERT_EQ(Run(Cmd::kShowAllHidden), kOk);
  EXPECT_TRUE(ab->IsShown());
  // Hide and Show All Hidden each added one undo step.
  EXPECT_EQ(sketch().undo.doneCount, 2u);

  // Select Parents and Select Children walk the graph.
  SelectOnly({ab});
  ASSERT_EQ(Run(Cmd::kSelectParents), kOk);
  // The parents are selected in the order a, b.
  EXPECT_EQ(SelectionArray(sketch()), (std::vector<SketchObject*>{a, b}));
  SelectOnly({a});
  ASSERT_EQ(Run(Cmd::kSelectChildren), kOk);
  EXPECT_EQ(SelectionArray(sketch()), std::vector<SketchObject*>{ab});

  // Trace is checked once every traceable selected object is traced.
  SelectOnly({ab, a});
  // Neither object is traced yet, so the item is unchecked; running it traces both.
  EXPECT_FALSE(State(Cmd::kTrace).state & kStateChecked);
  ASSERT_EQ(Run(Cmd::kTrace), kOk);
  EXPECT_TRUE(ab->traced && a->traced);
  EXPECT_TRUE(State(Cmd::kTrace).state & kStateChecked);
  // Running it again while all are traced turns tracing off for both.
  ASSERT_EQ(Run(Cmd::kTrace), kOk);
  EXPECT_FALSE(ab->traced || a->traced);

  // Snap Points toggles and shows its check mark.
  EXPECT_FALSE(State(Cmd::kSnapPoints).state & kStateChecked);
  ASSERT_EQ(Run(Cmd::kSnapPoints), kOk);
  EXPECT_TRUE(State(Cmd::kSnapPoints).state & kStateChecked);
  ASSERT_EQ(Run(Cmd::kSnapPoints), kOk);
  EXPECT_EQ(sketch().snapPoints, 0);

  // Clear deletes the selection as Delete does.
  SelectOnly({ab});
  // The text names the kind, like Hide does.
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kClear).text), "Clear Segment");
  ASSERT_EQ(Run(Cmd::kClear), kOk);
  EXPECT_FALSE(ab->InSketch());
  // Only the two points remain after the segment is removed.
  EXPECT_EQ(Order(sketch()).size(), 2u);
}

// The Select All text names the current tool's kind, and the state's variant records the tool
// number.
TEST_F(Commands, SelectAllAndItsTextFollowTheTool) {
  Point(0, 0);
  struct Case {
    int tool;
    const char* text;
  };
  // Each tool number is paired with the text it must produce.
  for (const Case& c : {Case{1, "Select All"}, Case{4, "Select All Points"}, Case{5, "Select All Circles"},
                        Case{6, "Select All Segments"}, Case{7, "Select All Rays"}, Case{8, "Select All Lines"}}) {
    SCOPED_TRACE(c.text);
    CommandEnvironment environment = Environment();
    environment.currentTool = c.tool;
    const CommandState state = ComputeCommandState(Cmd::kSelectAll, environment);
    EXPECT_EQ(WithoutMnemonic(state.text), c.text);
    // The variant is the tool number unchanged.
    EXPECT_EQ(state.variant, static_cast<std::uint32_t>(c.tool));
  }
}

// The File items take their texts from the document flags and the Shift key in the environment; no
// sketch selection is involved.
TEST_F(Commands, FileItemsFollowTheDocumentAndTheShiftKey) {
  CommandEnvironment environment = Environment();
  // Without an attached file, Save shows "Save..." because it must ask where to save.
  environment.document.attached = false;
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kSave, environment).text), "Save...");
  environment.document.attached = true;
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kSave, environment).text), "Save");
  environment.document.modified = true;
  // A modified document makes Close show "Close...".
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kClose, environment).text), "Close...");
  // Shift switches several items to their alternative forms.
  environment.shift = true;
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kSaveAs, environment).text), "Save As HTML...");
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kPreferences, environment).text), "Advanced Preferences...");
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kShowGrid, environment).text), "Show Coordinate System");
  // Without a host nothing performs the window layer's commands.
  EXPECT_TRUE(ComputeCommandState(Cmd::kSave, environment).ruleEnabled);
  EXPECT_FALSE(ComputeCommandState(Cmd::kSave, environment).enabled);
  // Paste follows the clipboard.
  environment.shift = false;
  // An empty clipboard leaves Paste rule-disabled.
  EXPECT_FALSE(ComputeCommandState(Cmd::kPaste, environment).ruleEnabled);
  environment.clipboard.picture = true;
  // A clipboard holding only a picture gives "Paste Picture".
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kPaste, environment).text), "Paste Picture");
  environment.clipboard.sketchData = true;
  // When the clipboard also holds sketch data, the plain "Paste" text wins over the picture.
  EXPECT_EQ(WithoutMnemonic(ComputeCommandState(Cmd::kPaste, environment).text), "Paste");
  EXPECT_TRUE(ComputeCommandState(Cmd::kPaste, environment).ruleEnabled);
}

// The census counts each object under its own kind and every general kind it belongs to, and sets
// flags describing the selection as a whole.
TEST_F(Commands, TheCensusCountsGeneralKindsAndUnions) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  const SelectionCensus census = TakeCensus(&sketch(), {ab, a}, Environment());
  // Both objects count as objects and geometric objects; the segment also counts as straight, path
  // and distance, and the point as point-like.
  EXPECT_EQ(census.Count(Kind::kObject), 2);
  EXPECT_EQ(census.Count(Kind::kGeometricObject), 2);
  EXPECT_EQ(census.Count(Kind::kSegment), 1);
  EXPECT_EQ(census.Count(Kind::kStraightObject), 1);
  EXPECT_EQ(census.Count(Kind::kPathObject), 1);
  EXPECT_EQ(census.Count(Kind::kDistance), 1) << "a segment is a distance";
  EXPECT_EQ(census.Count(Kind::kPoint), 1);
  EXPECT_EQ(census.Count(Kind::kPointLike), 1);
  EXPECT_EQ(census.Count(Kind::kCircle), 0);
  // The segment has parents and the point has children, so both flags are set.
  EXPECT_TRUE(census.Has(kCensusHasParents));
  EXPECT_TRUE(census.Has(kCensusHasChildren));
  EXPECT_TRUE(census.Has(kCensusTransformable));
  EXPECT_TRUE(census.Has(kCensusTraceable));
  EXPECT_FALSE(census.Has(kCensusUntraceable));
  EXPECT_FALSE(census.Has(kCensusAnimatable)) << "a segment cannot be animated";
  // Two free points can be animated, and they occupy distinct positions.
  EXPECT_TRUE(TakeCensus(&sketch(), {a, b}, Environment()).Has(kCensusAnimatable));
  EXPECT_TRUE(TakeCensus(&sketch(), {a, b}, Environment()).Has(kCensusTwoDistinctPoints));
  EXPECT_FALSE(TakeCensus(&sketch(), {a, b}, Environment()).Has(kCensusShift));
  // The Shift flag comes from the environment, not from the selection, so it is set even with an
  // empty selection.
  EXPECT_TRUE(TakeCensus(&sketch(), {}, Environment(true)).Has(kCensusShift));
}

// Construct > Locus with a traced point and its driver (in either order), or with the path named
// as well, makes the locus as one undo step; undo takes it away and leaves the sketch as it was.
TEST_F(Commands, LocusRunsThroughTheCommandTable) {
  // The circle is centred at (200,200) through (300,200), so its radius is 100.
  SketchObject* o = Point(200, 200);
  SketchObject* p = Point(300, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, p});
  // d is the driving point on the circle.
  SketchObject* d = Make(C::kPointOnPath, {circle}, {0, 0x3FF00000, 0, 0});  // cos 1, sin 0
  SketchObject* f = Point(400, 400);
  // m, the midpoint of segment d–f, moves with d, so it is the traced point and d is its driver.
  SketchObject* m = Make(C::kMidpoint, {Make(C::kSegment, {d, f})});
  SketchObject* loose = Point(10, 10);
  // The traced point and its driver in either order, and with the path named in between.
  const std::vector<std::vector<SketchObject*>> defining = {{m, d}, {d, m}, {m, circle, d}};
  for (const std::vector<SketchObject*>& selection : defining) {
    SCOPED_TRACE(selection.size());
    SelectOnly(selection);
    // Each defining selection must enable Locus.
    ASSERT_TRUE(State(Cmd::kLocus).enabled);
    const auto before = Snapshot(sketch());
    ASSERT_EQ(Run(Cmd::kLocus), kOk);
    const SketchObject* locus = sketch().lastObject;
    EXPECT_EQ(locus->construction, C::kLocus);
    EXPECT_TRUE(locus->Exists());
    EXPECT_TRUE(locus->IsSelected());
    // d stays at (300,200) after the locus is built, so making the locus leaves the driver where
    // it was.
    EXPECT_EQ(At(d), (Vec2{300, 200}));
    // Undo is called directly rather than through the table, and it must restore the snapshot.
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(Snapshot(sketch()), before);
  }
  // The loose point does not depend on d, so the pair does not define a locus.
  SelectOnly({loose, d});
  EXPECT_FALSE(State(Cmd::kLocus).enabled);
}

// Display > Animate sets the selection running; the tick moves it and what depends on it; the
// speed items follow the selection's motions; Stop Animation stops everything where it is. Motion
// makes no undo steps.
TEST_F(Commands, AnimateSpeedAndStopThroughTheMenus) {
  SketchObject* o = Point(200, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(300, 200)});
  // A point on the circle with a default circle parameter, which Animate can drive along the path.
  SketchObject* p = Make(C::kPointOnPath, {circle}, EncodeParameter(kPathCircle, PathParameter{}));
  SketchObject* f = Point(400, 400);
  SketchObject* segment = Make(C::kSegment, {p, f});
  // The undo count before animating; motion must leave it unchanged.
  const std::size_t steps = sketch().undo.doneCount;
  // With nothing moving, Stop Animation is disabled.
  EXPECT_FALSE(State(Cmd::kStopAnimation).enabled);
  SelectOnly({p});
  ASSERT_TRUE(State(Cmd::kAnimate).enabled);
  ASSERT_EQ(Run(Cmd::kAnimate), kOk);
  EXPECT_TRUE(State(Cmd::kStopAnimation).enabled);
  EXPECT_TRUE(State(Cmd::kIncreaseSpeed).enabled);
  // The motion's starting speed, so the speed items can be checked as ratios.
  const double start = MotionOf(sketch(), *p)->speed;
  ASSERT_EQ(Run(Cmd::kIncreaseSpeed), kOk);
  // Increase multiplies the speed by kMotionFaster, and Decrease brings it back to the start
  // within rounding.
  EXPECT_NEAR(MotionOf(sketch(), *p)->speed, start * kMotionFaster, 1e-12);
  ASSERT_EQ(Run(Cmd::kDecreaseSpeed), kOk);
  EXPECT_NEAR(MotionOf(sketch(), *p)->speed, start, 1e-12);
  // One hundred ticks at 16 steps apart move the point along the circle.
  for (std::int64_t t = 16; t <= 1600; t += 16) MotionTick(sketch(), t);
  // The point stays on the circle, at distance 100 from the centre.
  EXPECT_NEAR(std::hypot(At(p).x - 200, At(p).y - 200), 100, 1e-9);
  EXPECT_GT(std::hypot(At(p).x - 300, At(p).y - 200), 10) << "the point ran along its circle";
  // The segment's first end is p, so it must match p's moved position exactly.
  EXPECT_EQ(segment->straight().x1, At(p).x) << "the segment follows its end";
  EXPECT_EQ(segment->straight().y1, At(p).y);
  ASSERT_EQ(Run(Cmd::kPauseAnimation), kOk);
  // Once paused, the same item offers Resume Animation.
  EXPECT_EQ(WithoutMnemonic(State(Cmd::kPauseAnimation).text), "Resume Animation");
  ASSERT_EQ(Run(Cmd::kStopAnimation), kOk);
  const auto stopped = Snapshot(sketch());
  // Ticks after the stop change nothing.
  for (std::int64_t t = 1616; t <= 2000; t += 16) MotionTick(sketch(), t);
  EXPECT_EQ(Snapshot(sketch()), stopped);
  EXPECT_FALSE(State(Cmd::kStopAnimation).enabled);
  // Animating, changing speed, pausing and stopping added no undo steps.
  EXPECT_EQ(sketch().undo.doneCount, steps);
  (void)f;
}

}  // namespace
}  // namespace plinthora::test
