/*
 * Drives the sketch core through the test fixture, which supplies a document, free points, Make
 * for constructions, and views of construction order and layer rings. Make returns an object
 * together with flags that say whether an equal object was reused, found with reversed parents, or
 * shown again. The tests then check how new objects are placed in layer rings, the hidden count,
 * the order of selection, which objects a delete cascade removes, and what recompute does. That
 * includes non-existence reasons and the dependent list built before a move. Objects removed by
 * DeleteCascade stay allocated until the test passes them to FreeObject.
 */
#include <gtest/gtest.h>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/visibility.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::FreePoint;
using test::Make;
using test::Order;
using test::Ring;
using test::TestDocument;

// Layer index that the point tests read through Ring and lastSelectedInLayer.
constexpr int kPointLayer = 11;
// Layer index that the test on lines, rays and segments reads through Ring.
constexpr int kStraightLayer = 6;

// A second midpoint of the same segment reuses the first and sets kFoundExisting. After the
// midpoint is hidden with state 1, asking again also sets kShownAgain, shows it, and brings
// hiddenCount back to 0. The order then holds four objects (a, b, s, m), so nothing new was added.
TEST(Construct, MidpointTwiceFindsTheFirstAndShowsItAgain) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  ConstructOutcome first = Make(sketch, C::kMidpoint, {s});
  ASSERT_NE(first.object, nullptr);
  EXPECT_EQ(first.flags, 0);
  EXPECT_EQ(first.object->kind, Kind::kMidpoint);

  ConstructOutcome again = Make(sketch, C::kMidpoint, {s});
  EXPECT_EQ(again.object, first.object);
  EXPECT_EQ(again.flags, kFoundExisting);

  SetVisibility(sketch, *first.object, 1, false);
  ConstructOutcome shown = Make(sketch, C::kMidpoint, {s});
  EXPECT_EQ(shown.object, first.object);
  EXPECT_EQ(shown.flags, kFoundExisting | kShownAgain);
  EXPECT_TRUE(first.object->IsShown());
  EXPECT_EQ(sketch.hiddenCount, 0);
  EXPECT_EQ(Order(sketch).size(), 4u);
}

// Segment BA matches segment AB and reports kFoundReversed as well. A ray is matched only with its
// parents in the same order.
TEST(Construct, SegmentInReverseOrderIsFound) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  ConstructOutcome ba = Make(sketch, C::kSegment, {b, a});
  EXPECT_EQ(ba.object, ab);
  EXPECT_EQ(ba.flags, kFoundExisting | kFoundReversed);
  // A ray is not a segment, and has a direction: BA is a new ray.
  SketchObject* rayAB = Make(sketch, C::kRay, {a, b}).object;
  EXPECT_NE(rayAB, ab);
  EXPECT_NE(Make(sketch, C::kRay, {b, a}).object, rayAB);
}

// The two segments meet at their shared endpoint a, so the intersection returns a itself. Only the
// kFoundExisting bit is checked, and other flag bits may also be set. Five objects in the order
// (three points, two segments) show that no new point was added.
TEST(Construct, IntersectionOfSegmentsSharingAnEndpointIsThatEndpoint) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 0, 10);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* ca = Make(sketch, C::kSegment, {c, a}).object;
  ConstructOutcome x = Make(sketch, C::kIntersectStraights, {ab, ca});
  EXPECT_EQ(x.object, a);
  EXPECT_EQ(x.flags & kFoundExisting, kFoundExisting);
  EXPECT_EQ(Order(sketch).size(), 5u);
}

// With no parents, a midpoint request still returns an object, and its construction is kFree.
TEST(Construct, EmptyParentListBecomesAFreeObject) {
  TestDocument doc;
  ConstructOutcome outcome = Make(doc.sketch(), C::kMidpoint, {});
  ASSERT_NE(outcome.object, nullptr);
  EXPECT_EQ(outcome.object->construction, Construction::kFree);
}

// A translated midpoint takes the plain kind kPoint, not kMidpoint, and translating that image
// again still gives kPoint. A translated parallel becomes a kLine of class kStraight. The colour
// is read from the pre-image when the image is made, so the change to parallel shows up in the new
// image.
TEST(Construct, KindOfImages) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* v1 = FreePoint(sketch, 1, 1);
  SketchObject* v2 = FreePoint(sketch, 2, 3);
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {s}).object;
  SketchObject* image = Make(sketch, C::kTranslateByVector, {m, v1, v2}).object;
  EXPECT_EQ(image->kind, Kind::kPoint);
  EXPECT_EQ(image->objectClass, ObjectClass::kPoint);
  SketchObject* imageOfImage = Make(sketch, C::kTranslateByVector, {image, v2, v1}).object;
  EXPECT_EQ(imageOfImage->kind, Kind::kPoint);
  SketchObject* parallel = Make(sketch, C::kParallel, {a, s}).object;
  SketchObject* parallelImage = Make(sketch, C::kTranslateByVector, {parallel, v1, v2}).object;
  EXPECT_EQ(parallelImage->kind, Kind::kLine);
  EXPECT_EQ(parallelImage->objectClass, ObjectClass::kStraight);
  // Images take line style and colour from their pre-image.
  parallel->colour = Rgb(1, 2, 3);
  SketchObject* recoloured = Make(sketch, C::kTranslateByVector, {parallel, v2, v1}).object;
  EXPECT_EQ(recoloured->colour, Rgb(1, 2, 3));
}

// The point ring keeps points on paths at the end. The free point c goes in before p, and the
// midpoint m, which is neither free nor on a path, goes to the front.
TEST(Layers, PointsOnPathsStayOnTopAndFreePointsGoBehindThem) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  // A free point goes behind the last point that is not on a path: free points keep their order.
  EXPECT_EQ(Ring(sketch, kPointLayer), (std::vector<SketchObject*>{a, b}));
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* p = Make(sketch, C::kPointOnPath, {s}, {0, 0}).object;
  EXPECT_EQ(Ring(sketch, kPointLayer), (std::vector<SketchObject*>{a, b, p}));
  SketchObject* c = FreePoint(sketch, 5, 5);
  EXPECT_EQ(Ring(sketch, kPointLayer), (std::vector<SketchObject*>{a, b, c, p}));
  SketchObject* m = Make(sketch, C::kMidpoint, {s}).object;
  EXPECT_EQ(Ring(sketch, kPointLayer), (std::vector<SketchObject*>{m, a, b, c, p}));
}

// In the straight-object ring, segments stay at the end, a ray goes in just before the segments,
// and a new line goes to the front.
TEST(Layers, SegmentsStayOnTopAndRaysGoBehindThem) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 0, 10);
  SketchObject* line = Make(sketch, C::kLine, {a, b}).object;
  SketchObject* segment = Make(sketch, C::kSegment, {a, c}).object;
  EXPECT_EQ(Ring(sketch, kStraightLayer), (std::vector<SketchObject*>{line, segment}));
  SketchObject* ray = Make(sketch, C::kRay, {b, c}).object;
  EXPECT_EQ(Ring(sketch, kStraightLayer), (std::vector<SketchObject*>{line, ray, segment}));
  SketchObject* line2 = Make(sketch, C::kLine, {b, c}).object;
  EXPECT_EQ(Ring(sketch, kStraightLayer), (std::vector<SketchObject*>{line2, line, ray, segment}));
}

// Deleting the only object must clear every head pointer that referred to it: the layer ring, the
// layer's last selection, the first and last object, and the first selected object.
TEST(Layers, RemovingTheOnlyObjectEmptiesTheLayer) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  Select(sketch, *a);
  ASSERT_EQ(sketch.lastSelectedInLayer[kPointLayer], a);
  DeleteObject(sketch, a, true);
  EXPECT_EQ(sketch.layerRing[kPointLayer], nullptr);
  EXPECT_EQ(sketch.lastSelectedInLayer[kPointLayer], nullptr);
  EXPECT_EQ(sketch.firstObject, nullptr);
  EXPECT_EQ(sketch.lastObject, nullptr);
  EXPECT_EQ(sketch.firstSelected, nullptr);
}

// Only visibility state 1 is counted. Hiding a twice counts once, state 4 on b is not counted,
// state 0 takes a out of the count, and deleting a hidden object takes it out as well.
TEST(Visibility, HiddenCountFollowsTheState) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 1, 0);
  SetVisibility(sketch, *a, 1, false);
  SetVisibility(sketch, *a, 1, false);
  EXPECT_EQ(sketch.hiddenCount, 1);
  SetVisibility(sketch, *b, 4, false);  // other hidden states are not counted
  EXPECT_EQ(sketch.hiddenCount, 1);
  SetVisibility(sketch, *a, 0, false);
  EXPECT_EQ(sketch.hiddenCount, 0);
  SetVisibility(sketch, *b, 1, false);
  EXPECT_EQ(sketch.hiddenCount, 1);
  DeleteObject(sketch, b, true);
  EXPECT_EQ(sketch.hiddenCount, 0);
}

// SelectionArray lists selections oldest first, while firstSelected holds the newest. Selecting an
// object that is already selected does not move it.
TEST(Selection, OrderOfSelectingIsKept) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 1, 0);
  SketchObject* c = FreePoint(sketch, 2, 0);
  Select(sketch, *b);
  Select(sketch, *c);
  Select(sketch, *a);
  Select(sketch, *b);  // already selected: no change
  EXPECT_EQ(SelectionArray(sketch), (std::vector<SketchObject*>{b, c, a}));
  EXPECT_EQ(sketch.firstSelected, a);  // the head is the most recent
  const std::uint32_t counter = sketch.selectionCounter;
  Deselect(sketch, *c);
  EXPECT_EQ(SelectionArray(sketch), (std::vector<SketchObject*>{b, a}));
  Deselect(sketch, *c);  // not selected: nothing changes
  // The counter was read before the two Deselect calls on c, and it rose by exactly one. So only
  // the call that changed the selection bumped it.
  EXPECT_EQ(sketch.selectionCounter, counter + 1);
  EXPECT_EQ(SelectionArray(sketch), (std::vector<SketchObject*>{b, a}));
  DeselectAll(sketch);
  EXPECT_TRUE(SelectionArray(sketch).empty());
  EXPECT_FALSE(a->IsSelected());
}

// Deleting a removes everything that depends on it, newest first: m, then s, then a. b stays, and
// s is also gone from b's children. The removed objects are still allocated, so the test frees
// them.
TEST(DeleteCascade, DescendantsGoFirstAndCompanionsFollow) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {s}).object;
  std::vector<SketchObject*> removed;
  DeleteCascade(sketch, a, removed);
  EXPECT_EQ(removed, (std::vector<SketchObject*>{m, s, a}));
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b}));
  EXPECT_TRUE(b->children.Empty());
  for (SketchObject* o : removed) FreeObject(o);
}

// Each case builds the construction from fresh free points and deletes it. It then checks which
// parents were deleted along with it, following the companion code named in the case.
TEST(DeleteCascade, CompanionCodes) {
  struct Case {
    const char* what;
    Construction construction;
    int parentCount;
    bool extraChildOfFirst;  // the first parent keeps another child
    std::vector<bool> parentsRemoved;
  };
  const Case cases[] = {
      {"code 1: every parent goes", C::kUnitPointSquare, 2, false, {true, true}},
      {"code 2: a childless first parent goes", C::kUnitPointOnHorizontalAxis, 1, false, {true}},
      {"code 2: a first parent with children stays", C::kUnitPointOnHorizontalAxis, 1, true, {false}},
      {"code 3: a childless second parent goes", C::kIteratedImage, 2, false, {false, true}},
      {"code 4: first when childless, second always", C::kAxisByUnitPoint, 2, true, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument doc;
    Sketch& sketch = doc.sketch();
    std::vector<SketchObject*> parents;
    for (int i = 0; i < c.parentCount; ++i) parents.push_back(FreePoint(sketch, i, i));
    // A midpoint of the first parent gives that parent another child, which decides codes 2 and 4.
    if (c.extraChildOfFirst) Make(sketch, C::kMidpoint, {parents[0]});
    SketchObject* object = Make(sketch, c.construction, parents).object;
    ASSERT_NE(object, nullptr);
    std::vector<SketchObject*> removed;
    DeleteCascade(sketch, object, removed);
    // The deleted object itself comes first in the removed list.
    EXPECT_EQ(removed.front(), object);
    for (int i = 0; i < c.parentCount; ++i)
      EXPECT_EQ(!parents[static_cast<std::size_t>(i)]->InSketch(), c.parentsRemoved[static_cast<std::size_t>(i)]) << i;
    for (SketchObject* o : removed) FreeObject(o);
  }
}

// When a parent is marked missing, recomputing m makes m non-existent but leaves its stored point
// unchanged. The reason then has item 2 and names s as the missing parent.
TEST(Recompute, ChildOfAMissingParentKeepsItsPayload) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {s}).object;
  RecomputeAll(sketch, false);
  ASSERT_TRUE(m->Exists());
  m->point() = {123, 456};
  s->exists = 0;
  RecomputeObject(sketch, *m, nullptr, true);
  EXPECT_FALSE(m->Exists());
  EXPECT_EQ(m->point(), (PointPayload{123, 456}));
  ExistenceReason reason = NonExistenceReason(*m);
  EXPECT_EQ(reason.item, 2);
  EXPECT_EQ(reason.parent, s);
}

TEST(Recompute, ReasonsNameTheOneMissingParentOrTheConstruction) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 0, 10);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* ac = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* bisector = Make(sketch, C::kAngleBisector, {a, b, c}).object;
  SketchObject* y = Make(sketch, C::kIntersectStraights, {bisector, ac}).object;
  // ab is not a parent of y, so only bisector and ac count as its missing parents.
  ab->exists = 0;
  bisector->exists = 0;
  ac->exists = 0;
  y->exists = 0;
  EXPECT_EQ(NonExistenceReason(*y).item, 3);  // two parents missing
  ac->exists = 1;
  bisector->exists = 1;
  // Once both parents exist again, y's absence comes from its own construction, and the reason has
  // item 5.
  EXPECT_EQ(NonExistenceReason(*y).item, 5);  // its own reason: the parents do not intersect
  EXPECT_EQ(NonExistenceText(*y, nullptr), " It does not currently exist because its parents do not intersect.");
}

// A list built from a alone holds a, s and m in construction order. It leaves out the unrelated
// point c and the button.
TEST(Recompute, DependentsInConstructionOrderSkipUnaffectedChildren) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* s = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {s}).object;
  SketchObject* c = FreePoint(sketch, 5, 5);
  SketchObject* button = Make(sketch, C::kActionButton, {a}).object;  // buttons never follow their parents
  ASSERT_NE(button, nullptr);
  // A null nextMoved makes a the only moved object in the chain.
  a->nextMoved = nullptr;
  std::vector<DependentEntry> list;
  ASSERT_EQ(CollectDependents(sketch, a, list), kOk);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].object, a);
  EXPECT_EQ(list[0].mark, kMarkMoved | kMarkMovedAlso);
  EXPECT_EQ(list[1].object, s);
  EXPECT_EQ(list[2].object, m);
  // Every recompute mark is back to 0 after collection, so the next collection starts clean.
  for (SketchObject* o : Order(sketch)) EXPECT_EQ(o->recomputeMark, 0);
  (void)c;

  // Moving an object that also depends on another moved object recomputes it.
  a->nextMoved = m;
  m->nextMoved = nullptr;
  // The list is reused, and the size of 3 shows that the call refills it rather than appending to
  // it.
  ASSERT_EQ(CollectDependents(sketch, a, list), kOk);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].mark, kMarkMoved | kMarkMovedAlso | kMarkDependent);
  const std::int32_t before = m->recomputeCount;
  const std::int32_t beforeA = a->recomputeCount;
  // m, which is both moved and dependent, is recomputed exactly once.
  RecomputeDependents(sketch, list, nullptr, false);
  EXPECT_EQ(m->recomputeCount, before + 1);
  EXPECT_EQ(a->recomputeCount, beforeA);  // moved directly, only its area counts
}

}  // namespace
}  // namespace plinthora
