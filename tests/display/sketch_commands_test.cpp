/*
 * Checks the Construct and appearance commands by driving them through the command table, as a
 * menu item would. The fixture builds a CommandEnvironment whose document is open and points at
 * the fixture's sketch, asks ComputeCommandState whether a command is enabled, and runs it with
 * CommandRunNumber in a fresh CommandSession. Table-driven cases pick a selection, run a command,
 * and compare the objects created, the undo count, the new selection and a whole-sketch snapshot
 * after undo. Further tests check that inapplicable selections disable a command and leave the
 * sketch untouched, that SelectAll picks objects by tool, and that line style and colour changes
 * are one undo step each.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/appearance.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "core/visibility.h"
#include "support/sketch_fixture.h"
#include "core/undo.h"
#include "display/menus.h"
#include "display/sketch_commands.h"
#include "display/tracking.h"
#include "support/sketch_fixture.h"

namespace plinthora::test {
namespace {

using C = Construction;


class SketchCommandsTest : public SketchTest {
 protected:
  void SelectOnly(std::initializer_list<SketchObject*> objects) {
    DeselectAll(sketch());
    for (SketchObject* o : objects) Select(sketch(), *o);
  }
  // Only the sketch pointer and the open-document flag are set; every other environment field
  // keeps its default.
  CommandEnvironment Environment() {
    CommandEnvironment environment;
    environment.sketch = &sketch();
    environment.document.open = true;
    return environment;
  }
  // The Construct commands run through the command table, as a menu item does.
  bool Enabled(Command command) { return ComputeCommandState(command, Environment()).enabled; }
  // Each run gets a new session, so nothing carries over from one command to the next.
  Result Run(Command command) {
    CommandSession session;
    session.environment = Environment();
    return CommandRunNumber(session, command);
  }
  // Copied into a vector so tests can index it; they rely on new objects appearing at the end.
  std::vector<SketchObject*> Objects() {
    std::vector<SketchObject*> objects;
    for (SketchObject* o : sketch().Objects()) objects.push_back(o);
    return objects;
  }
};

TEST_F(SketchCommandsTest, EachConstructCommandIsOneUndoStep) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* c = Point(50, 80);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* bc = Make(C::kSegment, {b, c});
  // A vertical line at x = 50. Its two defining points are created inline and not kept.
  SketchObject* vertical = Make(C::kLine, {Point(50, -50), Point(50, 50)});
  struct Case {
    const char* name;
    Command command;
    std::vector<SketchObject*> selection;
    std::vector<Construction> made;  // constructions of the new objects, in order
  };
  // The selection decides how many objects one command makes: two segments give two midpoints, and
  // three points give three rays. Each case still expects a single undo step.
  const Case cases[] = {
      {"midpoint", Command::kMidpoint, {ab}, {C::kMidpoint}},
      {"midpoints", Command::kMidpoint, {ab, bc}, {C::kMidpoint, C::kMidpoint}},
      {"intersection", Command::kIntersection, {ab, vertical}, {C::kIntersectStraights}},
      {"perpendicular", Command::kPerpendicularLine, {c, ab}, {C::kPerpendicular}},
      {"parallel", Command::kParallelLine, {c, ab}, {C::kParallel}},
      {"circle", Command::kCircleByCentreAndPoint, {a, c}, {C::kCircleByCentreAndPoint}},
      {"point on object", Command::kPointOnObject, {bc}, {C::kPointOnPath}},
      {"segments", Command::kSegment, {a, c}, {C::kSegment}},
      {"rays", Command::kRay, {a, b, c}, {C::kRay, C::kRay, C::kRay}},
      {"interior", Command::kInterior, {a, b, c}, {C::kPolygonInterior}},
  };
  // Each case undoes its own command, so every case starts from the same sketch.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DeselectAll(sketch());
    for (SketchObject* o : k.selection) Select(sketch(), *o);
    ASSERT_TRUE(Enabled(k.command));
    const auto before = plinthora::test::Snapshot(sketch());
    const std::size_t objects = Objects().size();
    const std::size_t steps = sketch().undo.doneCount;
    ASSERT_EQ(Run(k.command), kOk);
    EXPECT_EQ(sketch().undo.doneCount, steps + 1);
    const std::vector<SketchObject*> all = Objects();
    ASSERT_EQ(all.size(), objects + k.made.size());
    // New objects must follow the existing ones in the order listed in made.
    for (std::size_t i = 0; i < k.made.size(); ++i) EXPECT_EQ(all[objects + i]->construction, k.made[i]);
    // The new objects are the selection.
    EXPECT_EQ(SelectionArray(sketch()), std::vector<SketchObject*>(all.begin() + static_cast<long>(objects), all.end()));
    ASSERT_EQ(Undo(sketch()), kOk);
    // Undo must remove the new objects and restore every other part of the snapshot.
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), before);
  }
  // The intersection lies on both parents.
  SelectOnly({ab, vertical});
  ASSERT_EQ(Run(Command::kIntersection), kOk);
  EXPECT_NEAR(sketch().lastObject->point().x, 50, 1e-9);
  EXPECT_NEAR(sketch().lastObject->point().y, 0, 1e-9);
}

// Each case must be disabled, return kErrCancelled and leave the snapshot unchanged. doneCount
// must stay 0 across all cases because none of them records a step.
TEST_F(SketchCommandsTest, CommandsThatDoNotApplyChangeNothing) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  // twin sits at the same place as b, which makes the segment case degenerate.
  SketchObject* twin = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  // A line at y = 50, parallel to ab, so the two never meet.
  SketchObject* parallelLine = Make(C::kLine, {Point(0, 50), Point(100, 50)});
  struct Case {
    const char* name;
    Command command;
    std::vector<SketchObject*> selection;
  };
  const Case cases[] = {
      {"midpoint of a point", Command::kMidpoint, {a}},
      {"midpoint of a segment and a point", Command::kMidpoint, {ab, a}},
      {"parallel straight objects do not meet", Command::kIntersection, {ab, parallelLine}},
      {"segment between coincident points", Command::kSegment, {b, twin}},
      {"point on a point", Command::kPointOnObject, {a}},
      {"nothing selected", Command::kPerpendicularLine, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DeselectAll(sketch());
    for (SketchObject* o : k.selection) Select(sketch(), *o);
    const auto before = plinthora::test::Snapshot(sketch());
    EXPECT_FALSE(Enabled(k.command));
    EXPECT_EQ(Run(k.command), kErrCancelled);
    EXPECT_EQ(plinthora::test::Snapshot(sketch()), before);
    EXPECT_EQ(sketch().undo.doneCount, 0u);
  }
}

// SelectAll replaces the selection instead of adding to it: a is selected before each case, yet it
// is missing from the compass, segment, ray and line results. The hidden point appears in no
// expected list.
TEST_F(SketchCommandsTest, SelectAllFollowsTheTool) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* ray = Make(C::kRay, {a, b});
  SketchObject* line = Make(C::kLine, {a, b});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  SketchObject* hidden = Point(5, 5);
  SetVisibility(sketch(), *hidden, 1, false);
  struct Case {
    int tool;
    std::vector<SketchObject*> selected;
  };
  const Case cases[] = {{kToolTranslateArrow, {a, b, segment, ray, line, circle}},
                        {kToolPoint, {a, b}},
                        {kToolCompass, {circle}},
                        {kToolSegment, {segment}},
                        {kToolRay, {ray}},
                        {kToolLine, {line}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    SelectOnly({a});
    SelectAll(sketch(), c.tool);
    EXPECT_EQ(SelectionArray(sketch()), c.selected);
  }
  // Selecting does not count as an undo step.
  EXPECT_EQ(sketch().undo.doneCount, 0u);
}


// Line width and colour: one step per change, undone and redone exactly; objects without a line
// style keep theirs.
class AppearanceTest : public SketchCommandsTest {
 protected:
  struct Look {
    std::int32_t lineStyle;
    std::uint32_t colour;
    friend bool operator==(const Look&, const Look&) = default;
  };
  // Records the line style and colour of each object in object order, so the lists can be compared
  // with whole-vector equality.
  std::vector<Look> Looks() {
    std::vector<Look> looks;
    for (SketchObject* o : sketch().Objects()) looks.push_back({o->lineStyle, o->colour});
    return looks;
  }
};

// kThick must give the segment and the circle line style 2, while the point keeps its own.
// original[0] is a because it was created first.
TEST_F(AppearanceTest, LineWidthAndColourAreOneStepEachAndUndoExactly) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  const std::vector<Look> original = Looks();

  SelectOnly({ab, a, circle});
  ASSERT_TRUE(Enabled(Command::kThick));
  ASSERT_EQ(Run(Command::kThick), kOk);
  EXPECT_EQ(ab->lineStyle, 2);
  EXPECT_EQ(circle->lineStyle, 2);
  EXPECT_EQ(a->lineStyle, original[0].lineStyle) << "a point has no line style";
  const std::vector<Look> thick = Looks();

  // Sets the colour menu entry at index 13 on the whole selection. A second call with the same
  // colour changes nothing and is expected to return kErrCancelled without recording a step.
  ASSERT_EQ(SetSelectionColour(sketch(), kColourMenu[13]), kOk);
  EXPECT_EQ(CommonSelectionColour(sketch()), kColourMenu[13]);
  const std::vector<Look> blue = Looks();
  EXPECT_EQ(SetSelectionColour(sketch(), kColourMenu[13]), kErrCancelled) << "nothing changes, no step";

  // The first undo takes back only the colour change, and the second takes back the style change.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(Looks(), thick);
  EXPECT_TRUE(ab->IsSelected()) << "undo selects what it changed back";
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(Looks(), original);
  // Two redos must bring back both changes in order, ending at the looks recorded after the colour
  // change.
  ASSERT_EQ(Redo(sketch()), kOk);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(Looks(), blue);
  CheckStructure(sketch());
}

TEST_F(AppearanceTest, ShiftFormMakesTheStyleTheOneOfNewObjects) {
  // The engine preference is global and outlives this test, so it is saved here and written back
  // at the end.
  const std::int32_t saved = TheEngine().preferences.lineStyle;
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SelectOnly({Make(C::kSegment, {a, b})});
  CommandSession session;
  session.environment = Environment();
  // With shift held, kDashed must also change the style used for new objects: the segment made
  // afterwards is expected to have line style 0.
  session.environment.shift = true;
  ASSERT_EQ(CommandRunNumber(session, Command::kDashed), kOk);
  EXPECT_EQ(Make(C::kSegment, {b, Point(0, 50)})->lineStyle, 0);
  TheEngine().preferences.lineStyle = saved;
}

}  // namespace
}  // namespace plinthora::test
