/*
 * Tests the settings an animate button keeps for each of its targets. They cover the sentence the
 * Animate page shows per target and changes made as single undo steps. They also cover parameter
 * settings that are copied from the parameter but owned by the button, angle amounts kept in
 * internal units, custom speed multiples, and save-open-save round trips. A lower-level test
 * encodes and decodes animate records as words, and a disabled test writes seed documents for
 * fuzzing. The sketch and the point and construction makers come from test::SketchTest.
 */
#include "presentation/animate_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "core/undo.h"
#include "persistence/document.h"
#include "persistence/test_files.h"
#include "presentation/animate_records.h"
#include "presentation/buttons.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"
#include "values/calculations.h"
#include "values/expression_tokens.h"

namespace plinthora {
namespace {

using C = Construction;

class AnimateTargetsTest : public test::SketchTest {
 protected:
  // Makes an animate button over the targets and returns it; a failed create is reported through
  // EXPECT_EQ rather than stopping the test.
  SketchObject* AnimateButton(std::vector<SketchObject*> targets) {
    SketchObject* made = nullptr;
    EXPECT_EQ(CreateButton(sketch(), ButtonSubtype::kAnimate, targets, true, false, &made), kOk);
    return made;
  }
  // Marks the label as user-given, then sets its text, so the sentences below print these names.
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
  // Speed index 0, 1 and 2 read slow, medium and fast, and kAnimateOtherSpeed prints the value
  // that follows it. On a circle, forward reads counterclockwise and backward clockwise. A free
  // point moves randomly on the plane whatever direction is set, and a constructed midpoint moves
  // only through its parents.
  const Case cases[] = {
      {onCircle, {MotionDirection::kForward, false, 1}, "P counterclockwise around c at medium speed."},
      {onCircle, {MotionDirection::kBackward, true, 2}, "P clockwise around c at fast speed (once only)."},
      {onSegment, {MotionDirection::kBidirectional, false, 0}, "Q bidirectionally along s at slow speed."},
      {onSegment, {MotionDirection::kRandom, false, 1}, "Q randomly along s at medium speed."},
      {o, {MotionDirection::kForward, false, 1}, "O randomly on the plane at medium speed."},
      {midpoint, {MotionDirection::kForward, false, 1}, "M by animating its parents."},
      {onSegment, {MotionDirection::kForward, false, kAnimateOtherSpeed, 2.5}, "Q forward along s at speed 2.5."},
      {o, {MotionDirection::kForward, true, kAnimateOtherSpeed, 0.25}, "O randomly on the plane at speed 0.25 (once only)."},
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
  const std::vector<AnimateTarget> initial = AnimateTargetsOf(sketch(), *button);
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_EQ(initial[0], (AnimateTarget{MotionDirection::kForward, false, 1})) << "forward at medium speed";

  const std::vector<AnimateTarget> wanted = {{MotionDirection::kBackward, true, 2}};
  // doneCount counts undo steps, so one call must add exactly one.
  const std::size_t steps = sketch().undo.doneCount;
  ASSERT_EQ(SetAnimateTargets(sketch(), *button, wanted), kOk);
  EXPECT_EQ(sketch().undo.doneCount, steps + 1);
  EXPECT_EQ(AnimateTargetsOf(sketch(), *button), wanted);
  // Setting values equal to those already kept is cancelled rather than recorded, and an empty
  // list for a button with one target is invalid.
  EXPECT_EQ(SetAnimateTargets(sketch(), *button, wanted), kErrCancelled) << "nothing changes";
  EXPECT_EQ(SetAnimateTargets(sketch(), *button, {}), kErrInvalid) << "one setting per target";

  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(AnimateTargetsOf(sketch(), *button), initial);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(AnimateTargetsOf(sketch(), *button), wanted);

  ASSERT_EQ(PressButton(sketch(), *button), kOk);
  const Motion* motion = MotionOf(sketch(), *p);
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->direction, MotionDirection::kBackward);
  EXPECT_EQ(motion->end, MotionEnd::kOnce);
  // Fast is 5 times the base speed; medium, by the other-speed test, is 3 times.
  EXPECT_DOUBLE_EQ(motion->speed, 5 * TheEngine().preferences.motionBaseSpeed) << "fast";
}

// A parameter's sentence tells how its value changes, from the settings the button keeps.
TEST_F(AnimateTargetsTest, ParameterSentencesFollowTheButtonsSettings) {
  SketchObject* t = NewParameter(sketch(), "t", 0, NumberUnit::kNone).object;
  ASSERT_NE(t, nullptr);
  struct Case {
    MotionDirection direction;
    bool continuous;
    bool once;
    const char* sentence;
  };
  // Direction picks increasing, decreasing or between, and continuous picks continuously or
  // discretely. Random instead reads randomly between, with no such word, and changeBy appears in
  // no sentence.
  const Case cases[] = {
      {MotionDirection::kForward, true, false, "t increasing continuously from -5 to 7."},
      {MotionDirection::kBackward, false, true, "t decreasing discretely from 7 to -5 (once only)."},
      {MotionDirection::kBidirectional, false, false, "t discretely between -5 and 7."},
      {MotionDirection::kRandom, true, false, "t randomly between -5 and 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    AnimateTarget settings{c.direction, c.once, 1};
    settings.continuous = c.continuous;
    settings.changeBy = 2;
    settings.domainLow = -5;
    settings.domainHigh = 7;
    EXPECT_EQ(AnimateTargetSentence(sketch(), *t, settings), c.sentence);
  }
}

// A button keeps its own settings for a parameter, starting from the parameter's: changing them is
// one undo step that leaves the parameter's own settings alone, they are clamped as the
// parameter's are, and pressing the button runs the parameter by them.
TEST_F(AnimateTargetsTest, ParameterSettingsBelongToTheButton) {
  SketchObject* t = NewParameter(sketch(), "t", 0, NumberUnit::kNone).object;
  ASSERT_NE(t, nullptr);
  const ParameterSettingsValues own = ParameterSettings(sketch(), *t);
  SketchObject* button = AnimateButton({t});
  ASSERT_NE(button, nullptr);
  // A new button starts from the parameter's own settings, field by field; own stores the
  // direction as an int, hence the cast.
  const std::vector<AnimateTarget> initial = AnimateTargetsOf(sketch(), *button);
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_EQ(static_cast<int>(initial[0].direction), own.direction);
  EXPECT_EQ(initial[0].domainLow, own.domainFrom);
  EXPECT_EQ(initial[0].domainHigh, own.domainTo);
  EXPECT_EQ(initial[0].changeBy, own.changeBy);
  EXPECT_EQ(initial[0].period, own.period);
  EXPECT_EQ(initial[0].continuous, own.continuous);

  struct Case {
    const char* name;
    AnimateTarget entered;
    AnimateTarget kept;
  };
  const auto target = [](MotionDirection d, bool continuous, double by, double period, double low, double high) {
    AnimateTarget t{d, false, 1};
    t.continuous = continuous;
    t.changeBy = by;
    t.period = period;
    t.domainLow = low;
    t.domainHigh = high;
    return t;
  };
  // Clamping as expected: a domain entered backwards, 10 to 0, is swapped to 0 to 10; an empty
  // domain 5 to 5 becomes 4 to 5; a forward amount of -2 becomes 2 backward; a period of 0 becomes
  // 0.001.
  const Case cases[] = {
      {"as entered", target(MotionDirection::kForward, false, 1, 1, 0, 10),
       target(MotionDirection::kForward, false, 1, 1, 0, 10)},
      {"a domain entered backwards", target(MotionDirection::kForward, true, 2, 3, 10, 0),
       target(MotionDirection::kForward, true, 2, 3, 0, 10)},
      {"an empty domain", target(MotionDirection::kBidirectional, true, 1, 1, 5, 5),
       target(MotionDirection::kBidirectional, true, 1, 1, 4, 5)},
      {"a negative amount reverses", target(MotionDirection::kForward, true, -2, 1, 0, 10),
       target(MotionDirection::kBackward, true, 2, 1, 0, 10)},
      {"no time at all", target(MotionDirection::kRandom, false, 1, 0, 0, 10),
       target(MotionDirection::kRandom, false, 1, 0.001, 0, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t steps = sketch().undo.doneCount;
    const std::vector<AnimateTarget> before = AnimateTargetsOf(sketch(), *button);
    ASSERT_EQ(SetAnimateTargets(sketch(), *button, {c.entered}), kOk);
    EXPECT_EQ(sketch().undo.doneCount, steps + 1);
    EXPECT_EQ(AnimateTargetsOf(sketch(), *button), std::vector<AnimateTarget>{c.kept});
    EXPECT_EQ(ParameterSettings(sketch(), *t), own) << "the parameter's own settings stay";
    // Undo must give back the previous settings exactly; redo then reapplies this case, so the
    // next case starts from what this one kept.
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(AnimateTargetsOf(sketch(), *button), before);
    ASSERT_EQ(Redo(sketch()), kOk);
  }

  ASSERT_EQ(SetAnimateTargets(sketch(), *button, {target(MotionDirection::kForward, false, 1, 1, 0, 10)}), kOk);
  ASSERT_EQ(PressButton(sketch(), *button), kOk);
  const Motion* motion = MotionOf(sketch(), *t);
  ASSERT_NE(motion, nullptr);
  EXPECT_TRUE(motion->discrete);
  EXPECT_FALSE(motion->random);
  EXPECT_EQ(motion->low, 0);
  EXPECT_EQ(motion->high, 10);
  EXPECT_EQ(motion->change, 1);
  // The period of 1 appears in the motion as a discreteInterval of 1000.
  EXPECT_EQ(motion->discreteInterval, 1000);
}

// Amounts are kept in internal units: an angle parameter's domain means the same angle after the
// document changes from degrees to radians.
TEST_F(AnimateTargetsTest, AngleDomainsSurviveAChangeOfUnits) {
  sketch().options.angleUnit = kUnitDegrees;
  SketchObject* angle = NewParameter(sketch(), "a", 30, NumberUnit::kAngle).object;
  ASSERT_NE(angle, nullptr);
  SketchObject* button = AnimateButton({angle});
  std::vector<AnimateTarget> wanted = AnimateTargetsOf(sketch(), *button);
  wanted[0].domainLow = 0;
  wanted[0].domainHigh = 90;
  wanted[0].changeBy = 15;
  ASSERT_EQ(SetAnimateTargets(sketch(), *button, wanted), kOk);
  // The amounts were entered in degrees; after the switch they read in radians, 90° = π/2 and 15°
  // = π/12, so what is kept is the angle, not a number in the old unit.
  sketch().options.angleUnit = kUnitRadians;
  const AnimateTarget shown = AnimateTargetsOf(sketch(), *button)[0];
  EXPECT_NEAR(shown.domainHigh, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(shown.changeBy, std::numbers::pi / 12, 1e-12);
}

// A speed of its own is entered in multiples of medium speed, clamped to the motions' bounds, and
// runs the point at that many times medium speed.
TEST_F(AnimateTargetsTest, OtherSpeedsRunAtTheirMultipleOfMedium) {
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(100, 0)});
  SketchObject* p = PointOn(segment, 0.5);
  SketchObject* button = AnimateButton({p});
  const double base = TheEngine().preferences.motionBaseSpeed;
  struct Case {
    double entered, kept;
  };
  // 2.5 is kept as entered, while 1e9 and 0 clamp to kAnimateOtherSpeedHigh and
  // kAnimateOtherSpeedLow. The running speed is the multiple times medium, 3 × base, so 2.5 runs
  // at 7.5 × base.
  for (const Case& c : {Case{2.5, 2.5}, Case{1e9, kAnimateOtherSpeedHigh}, Case{0, kAnimateOtherSpeedLow}}) {
    SCOPED_TRACE(c.entered);
    ASSERT_EQ(SetAnimateTargets(sketch(), *button, {{MotionDirection::kForward, false, kAnimateOtherSpeed, c.entered}}), kOk);
    EXPECT_NEAR(AnimateTargetsOf(sketch(), *button)[0].otherSpeed, c.kept, c.kept * 1e-6);
    // This press starts the motion; the second press below stops it, so each case starts fresh.
    ASSERT_EQ(PressButton(sketch(), *button), kOk);
    ASSERT_NE(MotionOf(sketch(), *p), nullptr);
    EXPECT_NEAR(MotionOf(sketch(), *p)->speed, c.kept * 3 * base, c.kept * 3 * base * 1e-6);
    ASSERT_EQ(PressButton(sketch(), *button), kOk) << "stops";
  }
}

// The records a button keeps for points and parameters save, open and save again to the same
// bytes, and read back as they were.
TEST_F(AnimateTargetsTest, RecordsSurviveSaveOpenSave) {
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(100, 0)});
  SketchObject* p = PointOn(segment, 0.5);
  SketchObject* t = NewParameter(sketch(), "t", 0, NumberUnit::kNone).object;
  SketchObject* button = AnimateButton({p, t});
  std::vector<AnimateTarget> wanted = AnimateTargetsOf(sketch(), *button);
  // The point gets an other speed of 1.75; the parameter gets random, discrete motion over -3 to 4
  // with a period of 0.5.
  wanted[0] = {MotionDirection::kBidirectional, false, kAnimateOtherSpeed, 1.75};
  wanted[1].direction = MotionDirection::kRandom;
  wanted[1].continuous = false;
  wanted[1].domainLow = -3;
  wanted[1].domainHigh = 4;
  wanted[1].period = 0.5;
  ASSERT_EQ(SetAnimateTargets(sketch(), *button, wanted), kOk);
  // The kept settings, after any clamping, are what the opened copy must match.
  const std::vector<AnimateTarget> kept = AnimateTargetsOf(sketch(), *button);
  sketch().owner->isCopy = false;
  TempFolder folder;
  const std::string first = folder.Path("first.zyl");
  ASSERT_EQ(SaveDocumentFile(*sketch().owner, first, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  ASSERT_NE(opened.document, nullptr);
  const std::string second = folder.Path("second.zyl");
  ASSERT_EQ(SaveDocumentFile(*opened.document, second, false), kOk);
  // Saving the opened document must give the same bytes as the first save, so reading and writing
  // the records neither lose nor change anything.
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
  Sketch& page = *opened.document->pages.front();
  const SketchObject* read = nullptr;
  for (const SketchObject* o : page.Objects())
    if (IsActionButton(*o)) read = o;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(AnimateTargetsOf(page, *read), kept);
}

// Words of any count decode without reading past them, and what is encoded decodes the same.
TEST(AnimateRecords, EncodeDecodeRoundTripAndShortData) {
  AnimateRecord point;
  point.direction = MotionDirection::kBackward;
  point.once = true;
  point.speed = kAnimateCustomSpeed;
  point.customSpeed = 4.5;
  AnimateRecord parameter;
  parameter.direction = MotionDirection::kRandom;
  parameter.hasParameter = true;
  parameter.continuous = false;
  parameter.changeBy = 0.25;
  parameter.period = 2;
  parameter.low = -1;
  parameter.high = 3;
  const std::vector<AnimateRecord> records = {point, parameter};
  const std::vector<std::uint32_t> words = EncodeAnimateRecords(records);
  // Two records, one of them without parameter settings, still take twice the per-target plus
  // parameter word count.
  EXPECT_EQ(words.size(), 2 * (kAnimateWordsPerTarget + kAnimateParameterWords));
  EXPECT_EQ(DecodeAnimateRecords(words, 2), records);
  // Shifting right by 28 leaves the top four bits; 4 is binary 0100, so bit 30 is set and bits 28,
  // 29 and 31 are clear.
  EXPECT_EQ(words[2] >> 28, 4u) << "a random value is bit 30 alone";
  for (std::size_t n = 0; n < words.size(); ++n) {
    SCOPED_TRACE(n);
    // std::span(words).first(n) views the first n words without copying. Every prefix, even an
    // empty one, still decodes to the two records asked for, and the second gets no parameter
    // settings until the whole block is there.
    const std::vector<AnimateRecord> decoded = DecodeAnimateRecords(std::span(words).first(n), 2);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_FALSE(decoded[1].hasParameter && n < words.size()) << "parameter settings need the whole block";
  }
}

// Writes the fuzz seeds of this subsystem into $PLINTHORA_SEED_DIR: an animate button keeping
// settings of its own for a point and two parameters, and a two-page document whose page link
// presses a button on arrival. Run with --gtest_also_run_disabled_tests
// --gtest_filter='*WriteFuzzSeeds'.
TEST(AnimateSeeds, DISABLED_WriteFuzzSeeds) {
  // The DISABLED_ prefix keeps gtest from running this by default; without PLINTHORA_SEED_DIR set
  // it fails at once.
  const char* folder = std::getenv("PLINTHORA_SEED_DIR");
  ASSERT_NE(folder, nullptr);
  {
    test::TestDocument document;
    Sketch& page = document.sketch();
    SketchObject* a = test::FreePoint(page, 100, 100);
    SketchObject* t = NewParameter(page, "t", 2, NumberUnit::kNone).object;
    SketchObject* u = NewParameter(page, "u", 30, NumberUnit::kAngle).object;
    SketchObject* targets[] = {a, t, u};
    SketchObject* button = nullptr;
    ASSERT_EQ(CreateButton(page, ButtonSubtype::kAnimate, targets, true, false, &button), kOk);
    std::vector<AnimateTarget> wanted = AnimateTargetsOf(page, *button);
    // Each target's settings change from its defaults: an other speed of 2.5 for the point, a
    // discrete -3 to 3 domain for t, and random motion for the angle parameter u.
    wanted[0].speed = kAnimateOtherSpeed;
    wanted[0].otherSpeed = 2.5;
    wanted[1].continuous = false;
    wanted[1].domainLow = -3;
    wanted[1].domainHigh = 3;
    wanted[2].direction = MotionDirection::kRandom;
    ASSERT_EQ(SetAnimateTargets(page, *button, wanted), kOk);
    page.owner->isCopy = false;
    ASSERT_EQ(SaveDocumentFile(*page.owner, std::string(folder) + "/animate-parameters.zyl", false), kOk);
  }
  {
    test::TestDocument document;
    Document& owner = *document.sketch().owner;
    // A second page is appended to the same document and made current while its hide button is
    // created, then the first page is made current again.
    owner.pages.push_back(CreateSketch(&owner));
    Sketch& second = *owner.pages.back();
    SetCurrentSketch(&second);
    SketchObject* hidden[] = {test::FreePoint(second, 200, 200)};
    ASSERT_EQ(CreateButton(second, ButtonSubtype::kHide, hidden, true, false), kOk);
    SetCurrentSketch(&document.sketch());
    SketchObject* link = nullptr;
    ASSERT_EQ(CreateButton(document.sketch(), ButtonSubtype::kPageLink, {}, true, false, &link), kOk);
    // The page link's settings are read, given a time of 1, and written back through EditButton.
    ButtonSettings settings = SettingsOf(*link);
    settings.time = 1;
    ASSERT_EQ(EditButton(document.sketch(), *link, settings), kOk);
    owner.isCopy = false;
    ASSERT_EQ(SaveDocumentFile(owner, std::string(folder) + "/page-links.zyl", false), kOk);
  }
}

}  // namespace
}  // namespace plinthora
