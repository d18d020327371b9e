/*
 * Exercises a sketch's undo history: steps are recorded by construction batches, deletions, hide
 * and show, and hand-built steps, then undone, redone and discarded. Construct1 and Point1 go
 * through ConstructBatch, so each construction is one titled step with its result selected. The
 * tests check the menu titles, object order and child lists after undo and redo, the modified flag
 * relative to the saved step, stopping UndoAll early, freeing of discarded steps, and exchange of
 * saved states. A parameterised test runs 1500 random edits per seed, checks structure after each
 * one, and every 25 steps makes a full undo and redo trip back to the same snapshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::FreePoint;
using test::Order;
using test::Ring;
using test::TestDocument;
using test::CheckStructure;
using test::Snapshot;
using test::ObjectState;


// Constructs through a batch, as the Construct menu does: one undo step, results selected.
SketchObject* Construct1(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents) {
  // The batch count is 1, so the maker runs once and ignores its index argument.
  auto maker = [&](Sketch& s, int) { return test::Make(s, construction, parents); };
  BatchOutcome outcome = ConstructBatch(sketch, 1, maker, kNameFromSelection, true, false);
  // A failure is reported but does not stop the test; the caller then receives nullptr.
  EXPECT_FALSE(IsFailure(outcome.result));
  return outcome.results.empty() ? nullptr : outcome.results.front();
}

// The coordinates are set inside the maker, so the point already has its position when the batch
// records the step.
SketchObject* Point1(Sketch& sketch, double x, double y) {
  auto maker = [&](Sketch& s, int) {
    ConstructOutcome outcome = test::Make(s, C::kFree, {});
    outcome.object->point() = {x, y};
    return outcome;
  };
  return ConstructBatch(sketch, 1, maker, kNameFromSelection, true, false).results.front();
}

TEST(Undo, NothingToUndoOrRedo) {
  TestDocument doc;
  // With an empty history both directions return kNothingToUndo, and the menu items carry no
  // action name.
  EXPECT_EQ(Undo(doc.sketch()), kNothingToUndo);
  EXPECT_EQ(Redo(doc.sketch()), kNothingToUndo);
  EXPECT_EQ(StepMenuText(doc.sketch(), StepMenu::kUndo), "&Undo");
  EXPECT_EQ(StepMenuText(doc.sketch(), StepMenu::kRedo), "&Redo");
}

TEST(Undo, MenuTextNamesTheActionAndWhatItActedOn) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = Point1(sketch, 0, 0);
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Construct Point");
  SketchObject* b = Point1(sketch, 10, 0);
  SketchObject* s = Construct1(sketch, C::kSegment, {a, b});
  Construct1(sketch, C::kMidpoint, {s});
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Construct Midpoint");
  // Construct1 leaves its result selected, so clearing the selection first makes the deletion act
  // on a and s only.
  DeselectAll(sketch);
  Select(sketch, *a);
  Select(sketch, *s);
  ASSERT_EQ(DeleteSelection(sketch), kOk);
  // A point and a segment are both objects of kind 2 ("Object"), in the plural.
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Delete Objects");
  ASSERT_EQ(Undo(sketch), kOk);
  // After the undo, the same title moves to the redo item.
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kRedo), "&Redo Delete Objects");
}

TEST(Undo, StepWithItsOwnTitle) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  // kActionOwnText takes the given title instead of building one; an empty step still commits.
  auto step = BeginStep(sketch, kActionOwnText, kNameNone, "Tidy Up");
  ASSERT_EQ(CommitStep(sketch, std::move(step), false), kOk);
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Tidy Up");
}

// After undoing the second point, recording a third one must drop the undone point from the redo
// side for good, leaving two points.
TEST(Undo, NewActionAfterUndoDropsTheRedoSide) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  Point1(sketch, 0, 0);
  Point1(sketch, 1, 1);
  ASSERT_EQ(Undo(sketch), kOk);
  ASSERT_NE(sketch.undo.NextRedo(), nullptr);
  Point1(sketch, 2, 2);
  EXPECT_EQ(sketch.undo.NextRedo(), nullptr);
  EXPECT_EQ(Redo(sketch), kNothingToUndo);
  EXPECT_EQ(Order(sketch).size(), 2u);
}

TEST(Undo, ConstructionComesBackAtItsPlace) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = Point1(sketch, 0, 0);
  SketchObject* b = Point1(sketch, 10, 0);
  SketchObject* s = Construct1(sketch, C::kSegment, {a, b});
  SketchObject* c = Point1(sketch, 5, 5);
  const std::vector<SketchObject*> order = Order(sketch);
  // Delete the segment, then take the deletion back: it returns between B and C.
  DeselectAll(sketch);
  Select(sketch, *a);
  // Deleting a also removes the segment that depends on it, so only b and c remain.
  ASSERT_EQ(DeleteSelection(sketch), kOk);
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b, c}));
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(Order(sketch), order);
  // Undo restores links as well as order: s is again a's first child.
  EXPECT_EQ(a->children.Entries()[0], s);
  // A redo and undo round trip must land on the same order again.
  ASSERT_EQ(Redo(sketch), kOk);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(Order(sketch), order);
  // Take back the construction of C and the segment, then do them again.
  ASSERT_EQ(Undo(sketch), kOk);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{a, b}));
  EXPECT_TRUE(a->children.Empty());
  ASSERT_EQ(Redo(sketch), kOk);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_EQ(Order(sketch), order);
}

TEST(Undo, ModifiedStateFollowsTheSavedStep) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  // The sketch is modified whenever the history position differs from the last saved one.
  EXPECT_FALSE(IsModified(sketch));
  Point1(sketch, 0, 0);
  EXPECT_TRUE(IsModified(sketch));
  MarkSaved(sketch);
  EXPECT_FALSE(IsModified(sketch));
  // Undoing past the saved step makes the sketch modified; redoing back to it clears the flag.
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_TRUE(IsModified(sketch));
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_FALSE(IsModified(sketch));
  ASSERT_EQ(Undo(sketch), kOk);
  Point1(sketch, 1, 1);  // the saved state is gone for good
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_TRUE(IsModified(sketch));
}

TEST(Undo, UndoAllStopsWhenAskedBetweenSteps) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  for (int i = 0; i < 5; ++i) Point1(sketch, i, i);
  int between = 0;
  // The callback counts the undone steps; once it reaches 2 the predicate stops the run, so three
  // of the five points remain.
  ASSERT_EQ(UndoAll(sketch, [&] { return between == 2; }, [&] { ++between; }), kOk);
  EXPECT_EQ(Order(sketch).size(), 3u);  // stopped after the second step
  // With no predicate, UndoAll empties the sketch, and RedoAll brings all five points back.
  ASSERT_EQ(UndoAll(sketch), kOk);
  EXPECT_TRUE(Order(sketch).empty());
  ASSERT_EQ(RedoAll(sketch), kOk);
  EXPECT_EQ(Order(sketch).size(), 5u);
}

TEST(Undo, DiscardingFreesWhatTheStepsHold) {
  // Run under LeakSanitizer: every object held by a discarded step is freed exactly once.
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = Point1(sketch, 0, 0);
  SketchObject* b = Point1(sketch, 10, 0);
  Construct1(sketch, C::kSegment, {a, b});
  DeselectAll(sketch);
  Select(sketch, *a);
  // The history now holds four steps: two points, the segment and the deletion.
  ASSERT_EQ(DeleteSelection(sketch), kOk);  // A and the segment are held by the done step
  ASSERT_EQ(Undo(sketch), kOk);
  ASSERT_EQ(Undo(sketch), kOk);  // the segment is held by the undone construction
  DiscardSteps(sketch.undo, 1);       // the oldest done step only
  EXPECT_EQ(sketch.undo.steps.size(), 3u);
  // Zero discards every step, but the live objects a and b stay; only objects held by steps are
  // freed.
  DiscardSteps(sketch.undo, 0);
  EXPECT_TRUE(sketch.undo.steps.empty());
  EXPECT_EQ(Order(sketch).size(), 2u);
}

TEST(Undo, HideAndShowAreSteps) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = Point1(sketch, 0, 0);
  // Records and applies the hide in one call: visibility becomes 1 and the hidden count rises to
  // 1.
  ASSERT_EQ(RecordObjects(sketch, kActionHide, kNameNone, {a}, kEntryHid, true), kOk);
  EXPECT_EQ(a->visibility, 1);
  EXPECT_EQ(sketch.hiddenCount, 1);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(a->visibility, 0);
  // Undoing a hide also leaves the object selected.
  EXPECT_TRUE(a->IsSelected());
  ASSERT_EQ(Redo(sketch), kOk);
  // Redo hides it again and the count returns to 1, not 2, so the count tracks the state rather
  // than the number of hides.
  EXPECT_EQ(sketch.hiddenCount, 1);
}

TEST(Undo, SavedStatesAreExchanged) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = Point1(sketch, 1, 2);
  SketchObject* b = Point1(sketch, 3, 4);
  SketchObject* s = Construct1(sketch, C::kSegment, {a, b});
  // Two data words hold the path parameter, written as a double in slot 0.
  SketchObject* p = test::Make(sketch, C::kPointOnPath, {s}, {0, 0}).object;
  SetDataDouble(p->constructionData, 0, 0.25);

  auto step = BeginStep(sketch, kActionTranslate, kNameNone);
  // The states are captured before the edits; undo and redo then exchange the stored and current
  // values, including the path parameter.
  AddMovedStates(*step, {a, b, p});
  a->point() = {10, 20};
  b->point() = {30, 40};
  SetDataDouble(p->constructionData, 0, 0.75);
  ASSERT_EQ(CommitStep(sketch, std::move(step), false), kOk);
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Translate");

  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(a->point(), (PointPayload{1, 2}));
  EXPECT_EQ(b->point(), (PointPayload{3, 4}));
  EXPECT_EQ(DataDouble(p->constructionData, 0), 0.25);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_EQ(a->point(), (PointPayload{10, 20}));
  EXPECT_EQ(DataDouble(p->constructionData, 0), 0.75);

  auto copy = BeginStep(sketch, kActionChange, kNameNone);
  // A saved copy covers the whole object, so visibility is restored along with the position.
  AddSavedCopy(*copy, *a);
  a->point() = {7, 7};
  a->visibility = 4;
  ASSERT_EQ(CommitStep(sketch, std::move(copy), false), kOk);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(a->point(), (PointPayload{10, 20}));
  EXPECT_EQ(a->visibility, 0);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_EQ(a->point(), (PointPayload{7, 7}));
  EXPECT_EQ(a->visibility, 4);

  // Reversal exchanges the sides of a point on a path; doing it twice is the identity.
  auto reversal = BeginStep(sketch, kActionMergePoints, kNameNone);
  AddReversed(*reversal, {p});
  // Passing true applies the step at once: 0.75 becomes 0.25, and undoing applies the same
  // exchange to give 0.75 back.
  ASSERT_EQ(CommitStep(sketch, std::move(reversal), true), kOk);
  EXPECT_EQ(DataDouble(p->constructionData, 0), 0.25);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(DataDouble(p->constructionData, 0), 0.75);
}

// --- Random sequences of edits, checking the structure after every step -------------------------

// Undo everything, redo everything, and return to where the history was: the sketch must be the
// same object for object.
void CheckUndoAllRedoAll(Sketch& sketch) {
  const std::vector<ObjectState> before = Snapshot(sketch);
  // The number of steps on the redo side before the trip, so the same number of undos afterwards
  // returns to the starting position.
  const std::size_t undone = sketch.undo.steps.size() - sketch.undo.doneCount;
  ASSERT_EQ(UndoAll(sketch), kOk);
  ASSERT_EQ(sketch.undo.doneCount, 0u);
  CheckStructure(sketch);
  ASSERT_EQ(RedoAll(sketch), kOk);
  CheckStructure(sketch);
  for (std::size_t i = 0; i < undone; ++i) ASSERT_EQ(Undo(sketch), kOk);
  // Snapshots compare object by object, so any change in order, links or state left by the trip
  // fails here.
  ASSERT_EQ(Snapshot(sketch), before);
}

class RandomEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomEdits, KeepTheSketchConsistent) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  // A seeded mt19937 makes each seed's sequence of edits reproducible.
  std::mt19937 random(GetParam());
  // The vector must not be empty; every caller checks this first.
  auto pick = [&](const std::vector<SketchObject*>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  for (int step = 0; step < 1500; ++step) {
    const std::vector<SketchObject*> objects = Order(sketch);
    std::vector<SketchObject*> points, segments;
    for (SketchObject* o : objects) {
      if (o->objectClass == ObjectClass::kPoint) points.push_back(o);
      if (o->kind == Kind::kSegment) segments.push_back(o);
    }
    // Ten operations with equal odds; undo holds two of them, so undos come twice as often as
    // redos.
    const int operation = std::uniform_int_distribution<int>(0, 9)(random);
    SCOPED_TRACE(::testing::Message() << "step " << step << " operation " << operation);
    switch (operation) {
      case 0:
        // The sketch is capped at 40 objects so deletions and undos keep pace with growth.
        if (objects.size() < 40) Point1(sketch, step, -step);
        break;
      case 1:
        if (points.size() >= 2) {
          SketchObject* a = pick(points);
          SketchObject* b = pick(points);
          // Picking the same point twice is skipped, so no segment has two equal endpoints.
          if (a != b) Construct1(sketch, C::kSegment, {a, b});
        }
        break;
      case 2:
        if (!segments.empty()) Construct1(sketch, C::kMidpoint, {pick(segments)});
        break;
      case 3:
        if (!objects.empty()) {
          DeselectAll(sketch);
          Select(sketch, *pick(objects));
          // Any object may be deleted, so its dependents are removed in the same step.
          ASSERT_EQ(DeleteSelection(sketch), kOk);
        }
        break;
      case 4:
      case 5:
        if (!objects.empty()) {
          SketchObject* o = pick(objects);
          const bool hide = operation == 4;
          // Only acts when the change is real: hide only shown objects and show only hidden ones.
          if (o->IsShown() == hide) {
            ASSERT_EQ(RecordObjects(sketch, hide ? kActionHide : kActionShow, kNameNone, {o},
                                    hide ? kEntryHid : kEntryShowed, true),
                      kOk);
          }
        }
        break;
      case 6:
        // Selecting without clearing first lets the selection grow; the delete case clears it
        // before choosing.
        if (!objects.empty()) Select(sketch, *pick(objects));
        else DeselectAll(sketch);
        break;
      case 7:
      case 8:
        // Guarded so Undo and Redo are called only when a step exists and must return kOk.
        if (sketch.undo.LastDone()) {
          ASSERT_EQ(Undo(sketch), kOk);
        }
        break;
      case 9:
        if (sketch.undo.NextRedo()) {
          ASSERT_EQ(Redo(sketch), kOk);
        }
        break;
    }
    ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
    // A full undo and redo trip every 25 steps, after the per-step structure check.
    if (step % 25 == 24) {
      ASSERT_NO_FATAL_FAILURE(CheckUndoAllRedoAll(sketch));
    }
  }
  ASSERT_NO_FATAL_FAILURE(CheckUndoAllRedoAll(sketch));
}

// Each seed gives a separate reproducible run of the same test.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 2026u));

}  // namespace
}  // namespace plinthora
