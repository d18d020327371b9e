#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/construct.h"
#include "core/merge_split.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "test_sketch_helpers.h"

namespace plinthora {
namespace {

using test::CheckStructure;
using test::FreePoint;
using test::Make;
using test::Order;
using test::Snapshot;
using test::TestDocument;

constexpr int kMidpoint = 1;
constexpr int kSegment = 2;
constexpr int kPointOnPath = 15;

// Runs `action`, checks the structure, then checks that undo restores the whole sketch exactly and
// redo brings the action's result back.
template <typename Action>
void CheckUndoRestores(Sketch& sketch, Action action) {
  RecomputeAll(sketch, false);
  const auto before = Snapshot(sketch);
  ASSERT_EQ(action(), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  const auto after = Snapshot(sketch);
  ASSERT_EQ(Undo(sketch), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  EXPECT_EQ(Snapshot(sketch), before);
  ASSERT_EQ(Redo(sketch), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  EXPECT_EQ(Snapshot(sketch), after);
}

TEST(Merge, DuplicateSegmentsMergeIntoOne) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 5, 5);
  SketchObject* ac = Make(sketch, kSegment, {a, c}).object;
  SketchObject* bc = Make(sketch, kSegment, {b, c}).object;
  SketchObject* mac = Make(sketch, kMidpoint, {ac}).object;
  SketchObject* mbc = Make(sketch, kMidpoint, {bc}).object;
  SketchObject* onAc = Make(sketch, kPointOnPath, {ac}, {0, 0}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // A, the segment AC and its midpoint merged away; the point on AC now lies on BC.
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b, c, bc, mbc, onAc}));
  EXPECT_EQ(onAc->Parent(0), bc);
  EXPECT_FALSE(a->InSketch());
  EXPECT_FALSE(mac->InSketch());
  EXPECT_EQ(SelectionArray(sketch), (std::vector<SketchObject*>{b}));
}

TEST(Merge, ReversedDuplicateReversesPointsOnIt) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 5, 5);
  SketchObject* ac = Make(sketch, kSegment, {a, c}).object;
  SketchObject* cb = Make(sketch, kSegment, {c, b}).object;
  SketchObject* onAc = Make(sketch, kPointOnPath, {ac}, {0, 0}).object;
  SetDataDouble(onAc->constructionData, 0, 0.25);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // AC became BC, which exists as CB: the point on it keeps its place by taking 1 - t.
  EXPECT_EQ(onAc->Parent(0), cb);
  EXPECT_EQ(DataDouble(onAc->constructionData, 0), 0.75);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(DataDouble(onAc->constructionData, 0), 0.25);
}

TEST(Merge, SegmentWhoseEndsBecomeOneGoesWithItsMidpoint) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, kMidpoint, {ab}).object;
  SketchObject* c = FreePoint(sketch, 3, 3);
  SketchObject* mc = Make(sketch, kSegment, {m, c}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // The midpoint merged into B, so the segment from it now starts at B.
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b, c, mc}));
  EXPECT_EQ(mc->Parent(0), b);
}

TEST(Merge, KeptObjectTakesTheSmallerVisibility) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SetVisibility(sketch, *b, 1, false);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  EXPECT_EQ(b->visibility, 0);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(b->visibility, 1);
}

TEST(Merge, NotIntoAPointThatDependsOnIt) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, kMidpoint, {ab}).object;
  EXPECT_EQ(SplitMergeState(sketch, {a, m}).command, SplitMergeCommand::kNone);
  EXPECT_EQ(SplitMergeState(sketch, {a, b}).command, SplitMergeCommand::kMergePoints);
  EXPECT_NE(MergePoints(sketch, *a, *m), kOk);
  EXPECT_EQ(Order(sketch).size(), 4u);
}

TEST(Split, SharedPointSplitsOnACircleOfRadius15) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 100, 100);
  SketchObject* b = FreePoint(sketch, 200, 100);
  SketchObject* c = FreePoint(sketch, 100, 200);
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  SketchObject* ac = Make(sketch, kSegment, {a, c}).object;
  const SplitMergeChoice choice = SplitMergeState(sketch, {a});
  EXPECT_EQ(choice.command, SplitMergeCommand::kSplitPoint);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitPoint(sketch, *a); }));
  SketchObject* other = ab->Parent(0) == a ? ac->Parent(0) : ab->Parent(0);
  ASSERT_NE(other, a);
  EXPECT_TRUE(ab->Parent(0) == a || ac->Parent(0) == a);
  // The split point at 15 degrees, the new one at 195 degrees (y grows downwards).
  const double r = 15, alpha = std::numbers::pi / 12;
  EXPECT_NEAR(a->point().x, 100 + r * std::cos(alpha), 1e-12);
  EXPECT_NEAR(a->point().y, 100 - r * std::sin(alpha), 1e-12);
  EXPECT_NEAR(other->point().x, 100 + r * std::cos(alpha + std::numbers::pi), 1e-12);
  EXPECT_NEAR(other->point().y, 100 - r * std::sin(alpha + std::numbers::pi), 1e-12);
}

TEST(Split, PointWithOneChildCannotBeSplit) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  Make(sketch, kSegment, {a, b});
  EXPECT_EQ(SplitPoint(sketch, *a), kCannotSplitPoint);
  EXPECT_EQ(sketch.undo.steps.size(), 0u);
}

TEST(Split, ChildListingThePointTwiceGetsAPointForEachPlace) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* polygon = Make(sketch, 8, {a, b, a}).object;  // a degenerate polygon ABA
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitPoint(sketch, *a); }));
  EXPECT_NE(polygon->Parent(0), polygon->Parent(2));
  EXPECT_EQ(Order(sketch).size(), 6u);  // two new points
  (void)ab;
}

TEST(Split, ConstrainedPointSplitsFromItsDefinition) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, kMidpoint, {ab}).object;
  m->point() = {5, 0};
  EXPECT_EQ(SplitMergeState(sketch, {m}).command, SplitMergeCommand::kSplitFrom);
  EXPECT_EQ(SplitMergeState(sketch, {ab, m}).command, SplitMergeCommand::kSplitFrom);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitFrom(sketch, *m); }));
  EXPECT_EQ(m->construction, 0);
  EXPECT_EQ(m->ParentCount(), 0);
  EXPECT_TRUE(ab->children.Empty());
  EXPECT_EQ(m->point(), (PointPayload{5, 0}));
}

TEST(Split, MenuTexts) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, kSegment, {a, b}).object;
  SketchObject* c = FreePoint(sketch, 3, 3);
  auto name = [](const SketchObject& o) { return std::string(o.objectClass == ObjectClass::kPoint ? "P" : "s"); };
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {c, b}), name), "&Merge Points");
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {c, ab}), name), "&Merge P To s");
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {ab}), name), "&Split/Merge");
}

}  // namespace
}  // namespace plinthora
