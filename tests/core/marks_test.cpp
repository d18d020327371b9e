/*
 * Checks the mark slots of a sketch: which object kinds each slot accepts, how a group becomes
 * complete only through its last slot, and how alternative groups clear each other. It also covers
 * what MarkedObjects reports per command, how the two distance slots shift, and how deletion and
 * the MarkedObject and MarkedValue lookups treat marks. Tests mark one slot with Mark or several
 * through a command with MarkObjects, then read sketch().marks directly. That array holds both
 * object slots and group entries, so a group's state is read at its group index and its members at
 * their own slot indices.
 */
#include "core/marks.h"

#include <gtest/gtest.h>

#include "core/construct.h"
#include "geometry/value_parents.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;


// Fixture helpers. Measurement builds a measurement of the given construction on three new points
// at (0,0), (1,0) and (2,2), so each call adds three points. Slot and State read the object and
// the state of one entry of sketch().marks by index.
class Marks : public test::SketchTest {
 public:
  SketchObject* Measurement(Construction construction) { return Make(construction, {Point(0, 0), Point(1, 0), Point(2, 2)}); }
  SketchObject* Slot(int slot) { return sketch().marks[static_cast<std::size_t>(slot)].object; }
  std::int32_t State(int slot) { return sketch().marks[static_cast<std::size_t>(slot)].state; }
};

TEST_F(Marks, SlotsRefuseObjectsOfOtherKinds) {
  SketchObject* point = Point(0, 0);
  SketchObject* segment = Make(C::kSegment, {point, Point(1, 1)});
  struct Case {
    int slot;
    SketchObject* object;
    bool accepted;
  };
  // Centre takes a point and mirror a segment. The vector and angle-measurement entries refuse a
  // point, the ratio denominator takes a segment, and the first distance refuses one.
  const Case cases[] = {{kMarkCentre, point, true},    {kMarkCentre, segment, false}, {kMarkMirror, segment, true},
                        {kMarkMirror, point, false},    {kMarkVector, point, false},   {kMarkAngleMeasurement, point, false},
                        {kMarkRatioDenominator, segment, true}, {kMarkFirstDistance, segment, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Resets all marks, so an object accepted in one case cannot affect the next.
    sketch().marks = {};
    EXPECT_EQ(Mark(sketch(), c.slot, *c.object, false), c.accepted);
    EXPECT_EQ(Slot(c.slot), c.accepted ? c.object : nullptr);
  }
}

TEST_F(Marks, GroupsCompleteWithTheirLastSlot) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  // Marking the end first leaves the vector group incomplete. Marking the start, its last slot,
  // completes the group and sets the slot bit on the object.
  ASSERT_TRUE(Mark(sketch(), kMarkVectorEnd, *b, false));
  EXPECT_EQ(State(kMarkVector), 0);
  EXPECT_FALSE(GroupComplete(sketch().marks, kMarkVector));
  ASSERT_TRUE(Mark(sketch(), kMarkVectorStart, *a, false));
  EXPECT_EQ(State(kMarkVector), kSlotMarked);
  EXPECT_TRUE(GroupComplete(sketch().marks, kMarkVector));
  EXPECT_TRUE(a->markBits & kMarkSlotBit);
  // Marking the last slot while a member is empty clears the whole group.
  sketch().marks = {};
  ASSERT_TRUE(Mark(sketch(), kMarkVectorStart, *a, false));
  // Mark still reports acceptance, yet the start slot stays empty because the whole group was
  // cleared.
  EXPECT_EQ(Slot(kMarkVectorStart), nullptr);
  EXPECT_EQ(State(kMarkVector), 0);
}

TEST_F(Marks, AlternativesClearEachOther) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(10, 0);
  SketchObject* r = Point(20, 0);
  SketchObject* s1 = Make(C::kSegment, {p, q});
  SketchObject* s2 = Make(C::kSegment, {q, r});
  SketchObject* scale = Measurement(C::kMeasureLength);
  SketchObject* angle = Measurement(C::kMeasureAngle);

  // Three points fill the point-ratio alternative. The scale factor, the segment ratio and the
  // point ratio then each empty whichever of the others held.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, std::vector<SketchObject*>{p, q, r}));
  EXPECT_EQ(State(kMarkPointRatio), kSlotMarked);
  ASSERT_TRUE(Mark(sketch(), kMarkScaleFactor, *scale, false));
  EXPECT_EQ(State(kMarkPointRatio), 0) << "a scale factor clears the three-point ratio";
  EXPECT_EQ(Slot(kMarkRatioCommon), nullptr);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, std::vector<SketchObject*>{s1, s2}));
  EXPECT_EQ(State(kMarkSegmentRatio), kSlotMarked);
  EXPECT_EQ(Slot(kMarkRatioNumerator), s1);
  EXPECT_EQ(Slot(kMarkRatioDenominator), s2);
  EXPECT_EQ(Slot(kMarkScaleFactor), nullptr) << "a segment ratio clears the scale factor";
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, std::vector<SketchObject*>{p, q, r}));
  EXPECT_EQ(Slot(kMarkRatioNumerator), nullptr) << "and the three-point ratio the segment ratio";
  EXPECT_FALSE(s1->markBits & kMarkSlotBit);

  // The three-point angle and a single angle measurement are alternatives too: the measurement
  // empties the vertex slot and resets the angle group's state.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{p, q, r}));
  EXPECT_EQ(Slot(kMarkAngleFirst), p);
  EXPECT_EQ(Slot(kMarkAngleVertex), q);
  EXPECT_EQ(Slot(kMarkAngleLast), r);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{angle}));
  EXPECT_EQ(Slot(kMarkAngleVertex), nullptr);
  EXPECT_EQ(State(kMarkAngle), 0);
  EXPECT_EQ(Slot(kMarkPointRatio + 3), p) << "other alternatives are left alone";
  EXPECT_TRUE(p->markBits & kMarkSlotBit) << "p still occupies a ratio slot";
}

// What the window points out after a Mark command: the objects of that command's slots, the
// alternative that holds, each once.
TEST_F(Marks, MarkedObjectsAreWhatEachCommandMarked) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(10, 0);
  SketchObject* r = Point(20, 0);
  SketchObject* s1 = Make(C::kSegment, {p, q});
  SketchObject* s2 = Make(C::kSegment, {q, r});
  SketchObject* angle = Measurement(C::kMeasureAngle);
  using V = std::vector<SketchObject*>;

  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kCentre), V{}) << "nothing marked yet";
  // Given q then p, the centre command keeps only q.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kCentre, V{q, p}));
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kCentre), V{q});
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kVector, V{p, r}));
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kVector), (V{p, r})) << "start, then end";
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, V{p, q, r}));
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kRatio), (V{p, q, r}));
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, V{s1, s2}));
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kRatio), (V{s1, s2})) << "only the alternative that holds";
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, V{angle}));
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kAngle), V{angle});
  EXPECT_EQ(MarkedObjects(sketch(), MarkShown::kMirror), V{});
}

TEST_F(Marks, DistancesShift) {
  SketchObject* d1 = Measurement(C::kMeasureLength);
  SketchObject* d2 = Measurement(C::kMeasureLength);
  SketchObject* d3 = Measurement(C::kMeasureLength);
  // Marking the second distance while both slots are empty fills the first with the same object.
  // Each later mark moves the old second into the first, so d1 drops out after d3 and loses its
  // slot bit.
  ASSERT_TRUE(Mark(sketch(), kMarkSecondDistance, *d1, false));
  EXPECT_EQ(Slot(kMarkFirstDistance), d1) << "the only distance is the first one too";
  EXPECT_EQ(Slot(kMarkSecondDistance), d1);
  ASSERT_TRUE(Mark(sketch(), kMarkSecondDistance, *d2, false));
  EXPECT_EQ(Slot(kMarkFirstDistance), d1);
  EXPECT_EQ(Slot(kMarkSecondDistance), d2);
  ASSERT_TRUE(Mark(sketch(), kMarkSecondDistance, *d3, false));
  EXPECT_EQ(Slot(kMarkFirstDistance), d2);
  EXPECT_EQ(Slot(kMarkSecondDistance), d3);
  EXPECT_FALSE(d1->markBits & kMarkSlotBit);
}

TEST_F(Marks, DeletingAMarkedObjectClearsItsSlots) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kVector, std::vector<SketchObject*>{a, b}));
  // a fills two slots, the vector start and the centre, so deleting it must empty both.
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *a, false));
  DeselectAll(sketch());
  Select(sketch(), *a);
  ASSERT_EQ(DeleteSelection(sketch()), kOk);
  EXPECT_EQ(Slot(kMarkCentre), nullptr);
  EXPECT_EQ(Slot(kMarkVectorStart), nullptr);
  EXPECT_EQ(State(kMarkVector), 0) << "the group is no longer complete";
  EXPECT_EQ(Slot(kMarkVectorEnd), b);
  EXPECT_FALSE(a->markBits & kMarkSlotBit) << "undo brings it back unmarked";
}

TEST_F(Marks, MarkedObjectsAndValuesSetTheFirstPendingWarning) {
  SketchObject* a = Point(0, 0);
  SketchObject* measurement = Measurement(C::kMeasureLength);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *a, false));
  ASSERT_TRUE(Mark(sketch(), kMarkScaleFactor, *measurement, false));
  // MarkedObject and MarkedValue set pending only while it is still kOk. A missing slot sets the
  // given warning and returns null.
  Result pending = kOk;
  EXPECT_EQ(MarkedObject(sketch(), kMarkCentre, kQuestionNoCentre, pending), a);
  EXPECT_EQ(pending, kOk);
  EXPECT_EQ(MarkedObject(sketch(), kMarkMirror, kQuestionNoMirror, pending), nullptr);
  EXPECT_EQ(pending, kQuestionNoMirror);
  // MarkedValue returns the measurement even when it raises a warning, so the caller gets the
  // object and the warning together.
  EXPECT_EQ(MarkedValue(sketch(), kMarkScaleFactor, kQuestionUndefinedScale, pending), measurement);
  EXPECT_EQ(pending, kQuestionNoMirror) << "the first warning stays";
  pending = kOk;
  EXPECT_EQ(MarkedValue(sketch(), kMarkScaleFactor, kQuestionUndefinedScale, pending), measurement);
  EXPECT_EQ(pending, kQuestionUndefinedScale) << "a measurement without a value";
}

}  // namespace
}  // namespace plinthora
