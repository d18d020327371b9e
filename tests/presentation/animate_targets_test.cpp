#include "presentation/animate_targets.h"

#include <gtest/gtest.h>

#include "core/undo.h"
#include "presentation/buttons.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"

namespace plinthora {
namespace {

using C = Construction;

class AnimateTargetsTest : public test::SketchTest {
 protected:
  SketchObject* AnimateButton(std::vector<SketchObject*> targets) {
    SketchObject* made = nullptr;
    EXPECT_EQ(CreateButton(sketch(), ButtonSubtype::kAnimate, targets, true, false, &made), kOk);
    return made;
  }
  void Name(SketchObject* o, const char* text) {
    o->label.source = kLabelUser;
    SetLabelText(sketch(), *o, text, false);
  }
};

// The sentences of the Animate page, one per kind of target, with the fillers of the settings.
TEST_F(AnimateTargetsTest, SentencesSayWhatEachTargetWillDo) {
  SketchObject* o = Point(200, 200);
  SketchObject* r = Point(300, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, r});
  SketchObject* segment = Make(C::kSegment, {o, r});
  SketchObject* onCircle = PointOn(circle, 0.2);
  SketchObject* onSegment = PointOn(segment, 0.5);
  SketchObject* midpoint = Make(C::kMidpoint, {segment});
  Name(o, "O");
  Name(circle, "c");
  Name(segment, "s");
  Name(onCircle, "P");
  Name(onSegment, "Q");
  Name(midpoint, "M");
  struct Case {
    SketchObject* target;
    AnimateTarget settings;
    const char* sentence;
  };
  const Case cases[] = {
      {onCircle, {MotionDirection::kForward, false, 1}, "P counterclockwise around c at medium speed."},
      {onCircle, {MotionDirection::kBackward, true, 2}, "P clockwise around c at fast speed (once only)."},
      {onSegment, {MotionDirection::kBidirectional, false, 0}, "Q bidirectionally along s at slow speed."},
      {onSegment, {MotionDirection::kRandom, false, 1}, "Q randomly along s at medium speed."},
      {o, {MotionDirection::kForward, false, 1}, "O randomly on the plane at medium speed."},
      {midpoint, {MotionDirection::kForward, false, 1}, "M by animating its parents."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(AnimateTargetSentence(sketch(), *c.target, c.settings), c.sentence);
  }
}

// The Animate page's changes are one undo step; undo brings the settings back, and pressing the
// button then runs the target as set.
TEST_F(AnimateTargetsTest, SettingsChangeAsOneStepAndPressingFollowsThem) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* p = PointOn(segment, 0.5);
  SketchObject* button = AnimateButton({p});
  ASSERT_NE(button, nullptr);
  const std::vector<AnimateTarget> initial = AnimateTargetsOf(*button);
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_EQ(initial[0], (AnimateTarget{MotionDirection::kForward, false, 1})) << "forward at medium speed";

  const std::vector<AnimateTarget> wanted = {{MotionDirection::kBackward, true, 2}};
  const std::size_t steps = sketch().undo.doneCount;
  ASSERT_EQ(SetAnimateTargets(sketch(), *button, wanted), kOk);
  EXPECT_EQ(sketch().undo.doneCount, steps + 1);
  EXPECT_EQ(AnimateTargetsOf(*button), wanted);
  EXPECT_EQ(SetAnimateTargets(sketch(), *button, wanted), kErrCancelled) << "nothing changes";
  EXPECT_EQ(SetAnimateTargets(sketch(), *button, {}), kErrInvalid) << "one setting per target";

  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(AnimateTargetsOf(*button), initial);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(AnimateTargetsOf(*button), wanted);

  ASSERT_EQ(PressButton(sketch(), *button), kOk);
  const Motion* motion = MotionOf(sketch(), *p);
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->direction, MotionDirection::kBackward);
  EXPECT_EQ(motion->end, MotionEnd::kOnce);
  EXPECT_DOUBLE_EQ(motion->speed, 5 * TheEngine().preferences.motionBaseSpeed) << "fast";
}

}  // namespace
}  // namespace plinthora
