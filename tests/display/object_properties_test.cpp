/*
 * Tests the round trip between ReadProperties and ApplyProperties on objects built with the
 * SketchTest fixture helpers. ReadProperties fills an ObjectProperties value; a test edits a copy
 * and hands it back to ApplyProperties, which returns kOk when something changed and kErrCancelled
 * when nothing did. The checks cover the description, parents and children lists, undoing label
 * and visibility edits, dropping an unselectable object from the selection, and the use-label
 * flag, which is stored as a bit of the object's label settings.
 */
#include "display/object_properties.h"

#include <gtest/gtest.h>

#include "core/sketch.h"
#include "core/undo.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"

namespace plinthora::test {
namespace {

using C = Construction;

class ObjectPropertiesTest : public SketchTest {};

// The parents are the segment's two endpoints in construction order, and the children list holds
// only the midpoint built on it. Applying the properties exactly as read must return
// kErrCancelled, so an unchanged dialog makes no undo step.
TEST_F(ObjectPropertiesTest, PagesShowTheObjectAndItsDistinctRelatives) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {ab});
  const ObjectProperties properties = ReadProperties(sketch(), *ab);
  EXPECT_NE(properties.description.find("Segment"), std::string::npos) << properties.description;
  EXPECT_EQ(properties.parents, (std::vector<SketchObject*>{a, b}));
  EXPECT_EQ(properties.children, (std::vector<SketchObject*>{m}));
  EXPECT_TRUE(properties.labelPage);
  EXPECT_FALSE(properties.hidden);
  EXPECT_TRUE(properties.selectable);
  EXPECT_EQ(ApplyProperties(sketch(), *ab, properties), kErrCancelled) << "nothing changed";
}

TEST_F(ObjectPropertiesTest, ChangesApplyAndUndoBackToTheStart) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  const ObjectProperties before = ReadProperties(sketch(), *ab);
  // The whole-sketch snapshot is taken before any edit, so after the undo loop the entire state
  // must match, not just the three fields checked on the segment.
  const std::vector<ObjectState> start = Snapshot(sketch());

  ObjectProperties wanted = before;
  wanted.label = "side";
  wanted.labelShown = true;
  wanted.hidden = true;
  ASSERT_EQ(ApplyProperties(sketch(), *ab, wanted), kOk);
  const ObjectProperties after = ReadProperties(sketch(), *ab);
  EXPECT_EQ(after.label, "side");
  EXPECT_TRUE(after.labelShown);
  EXPECT_TRUE(after.hidden);

  while (sketch().undo.doneCount > 0) ASSERT_EQ(Undo(sketch()), kOk);
  const ObjectProperties undone = ReadProperties(sketch(), *ab);
  EXPECT_EQ(undone.label, before.label);
  EXPECT_EQ(undone.labelShown, before.labelShown);
  EXPECT_EQ(undone.hidden, before.hidden);
  EXPECT_EQ(Snapshot(sketch()), start);
  CheckStructure(sketch());
}

TEST_F(ObjectPropertiesTest, AnObjectTheArrowCannotSelectLeavesTheSelection) {
  SketchObject* a = Point(0, 0);
  Select(sketch(), *a);
  ObjectProperties wanted = ReadProperties(sketch(), *a);
  wanted.selectable = false;
  // Marking the sketch saved first means IsModified can only become true because of the
  // ApplyProperties call below.
  MarkSaved(sketch());
  ASSERT_EQ(ApplyProperties(sketch(), *a, wanted), kOk);
  // selectable is an integer field on the object, and the property flag set to false must leave it
  // at zero.
  EXPECT_EQ(a->selectable, 0);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(IsModified(sketch())) << "a setting that is no undo step still needs saving";
}

// The Label page's use-label check box ("Use Label In Custom Tools"): the label goes with the
// object into a custom tool. Not an undo step, but the document needs saving.
TEST_F(ObjectPropertiesTest, TheUseLabelFlagIsTheLabelPagesCheckBox) {
  SketchObject* a = Point(0, 0);
  ObjectProperties wanted = ReadProperties(sketch(), *a);
  EXPECT_EQ(wanted.useLabelText, "Use Label In Custom Tools");
  EXPECT_FALSE(wanted.useLabel);
  MarkSaved(sketch());
  wanted.useLabel = true;
  ASSERT_EQ(ApplyProperties(sketch(), *a, wanted), kOk);
  // The check box maps to the kLabelSettingUseLabel bit of label.setting, and the property read
  // back must report the same bit.
  EXPECT_TRUE(a->label.setting & kLabelSettingUseLabel);
  EXPECT_TRUE(ReadProperties(sketch(), *a).useLabel);
  EXPECT_TRUE(IsModified(sketch()));
  // Reuses the same wanted value, so only the flag differs; clearing the check box must clear the
  // bit again.
  wanted.useLabel = false;
  ASSERT_EQ(ApplyProperties(sketch(), *a, wanted), kOk);
  EXPECT_FALSE(a->label.setting & kLabelSettingUseLabel);
}

}  // namespace
}  // namespace plinthora::test
