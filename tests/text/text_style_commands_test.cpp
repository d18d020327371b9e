// The text style commands: toggles decided against the current style, size steps, and applying a
// style to the selected objects and the default styles of their categories.

#include <gtest/gtest.h>

#include "core/class_table.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "text/text_style_commands.h"
#include "support/printers.h"

namespace plinthora {
namespace {

// PlainStyle sets only the three toggle fields, weight, slant and underline, each to 1, and leaves
// size at 0. Read with the comment below, 0 marks a field the style does not set, so applying this
// style changes those three fields and nothing else.
TEST(TextStyleCommands, PartialStyles) {
  const MfsStyle plain = PlainStyle();
  EXPECT_EQ(plain[MfsStyle::kWeight], 1);
  EXPECT_EQ(plain[MfsStyle::kSlant], 1);
  EXPECT_EQ(plain[MfsStyle::kUnderline], 1);
  EXPECT_EQ(plain[MfsStyle::kSize], 0);  // nothing else is set

  MfsStyle current;
  // ToggledStyle is tried from weights 0, 1 and 2: 0 and 1 both give 2 and only 2 gives 1, so 2
  // counts as bold and any other value turns bold on. Each result must equal a style that holds
  // the weight alone, so no other field of `current` is carried into it.
  for (auto [from, to] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 1}}) {
    current[MfsStyle::kWeight] = static_cast<std::int16_t>(from);
    const MfsStyle toggled = ToggledStyle(current, MfsStyle::kWeight);
    EXPECT_EQ(toggled[MfsStyle::kWeight], to) << from;
    MfsStyle onlyWeight;
    onlyWeight[MfsStyle::kWeight] = static_cast<std::int16_t>(to);
    EXPECT_EQ(toggled, onlyWeight);
  }
  current[MfsStyle::kOver] = 4;
  EXPECT_EQ(PaletteStyle(current, MfsStyle::kOver, 4)[MfsStyle::kOver], 1);  // pressing the same overbar removes it
  // A different overbar value replaces the current one instead of clearing it, so only pressing
  // the value already set toggles.
  EXPECT_EQ(PaletteStyle(current, MfsStyle::kOver, 2)[MfsStyle::kOver], 2);
  EXPECT_EQ(SizeStyle(18)[MfsStyle::kSize], 18);
}

TEST(TextStyleCommands, SizeSteps) {
  struct Case {
    int size;
    int larger;
    int smaller;
  };
  // The cases show a ladder of sizes that includes 8, 9, 10, 12, 14, 24, 64, 72 and 128. A size
  // between rungs moves to the next rung each way, so 11 gives 12 and 10. At the ends a step that
  // has nowhere to go returns the size unchanged: 3 cannot shrink, and 128 and 200 cannot grow,
  // though 3 grows to 8 and 200 shrinks to 128.
  for (const Case& c : {Case{3, 8, 3}, Case{8, 9, 8}, Case{9, 10, 8}, Case{11, 12, 10}, Case{12, 14, 10},
                        Case{18, 24, 14}, Case{72, 128, 64}, Case{128, 128, 72}, Case{200, 200, 128}}) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(SteppedTextSize(c.size, true), c.larger);
    EXPECT_EQ(SteppedTextSize(c.size, false), c.smaller);
  }
}

// The style commands also write the category default styles in the shared TheEngine().preferences,
// so SetUp saves them and TearDown puts them back, keeping one test's defaults out of the next.
class SelectedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheEngine().preferences;
    sketch_ = CreateSketch(nullptr);
  }
  void TearDown() override {
    sketch_.reset();
    TheEngine().preferences = saved_;
  }
  // Gives a point kind Point and any other class kind Text, with text size 12, and selects the
  // object, so every object added here is part of the selection the commands act on.
  SketchObject* Add(ObjectClass objectClass, bool labelShown) {
    ObjectPtr object = AllocateObject(objectClass, ObjectTemplate{});
    object->kind = objectClass == ObjectClass::kPoint ? Kind::kPoint : Kind::kText;
    object->label.shown = labelShown ? 1 : 0;
    object->textStyle[MfsStyle::kSize] = 12;
    SketchObject* added = InsertObject(*sketch_, std::move(object));
    Select(*sketch_, *added);
    return added;
  }
  Sketch& sketch() { return *sketch_; }

 private:
  AppPreferences saved_;
  std::unique_ptr<Sketch> sketch_;
};

TEST_F(SelectedTexts, StylesGoToObjectsThatShowText) {
  SketchObject* caption = Add(ObjectClass::kText, false);
  SketchObject* labelled = Add(ObjectClass::kPoint, true);
  SketchObject* unlabelled = Add(ObjectClass::kPoint, false);
  // The toggle is worked out from CommonTextStyle over the whole selection. The caption and the
  // point whose label is shown take it, and the point with a hidden label does not. The text and
  // geometric category defaults turn bold, and the table category does not, since no table is
  // selected.
  ASSERT_EQ(ApplyTextStyle(sketch(), ToggledStyle(CommonTextStyle(sketch()), MfsStyle::kWeight)), kOk);
  EXPECT_TRUE(caption->textStyle.IsBold());
  EXPECT_TRUE(labelled->textStyle.IsBold());
  EXPECT_FALSE(unlabelled->textStyle.IsBold());
  EXPECT_EQ(caption->textStyle[MfsStyle::kSize], 12);  // fields the command does not set stay
  const auto& defaults = TheEngine().preferences.categoryTextStyles;
  EXPECT_TRUE(defaults[kCategoryText].IsBold());
  EXPECT_TRUE(defaults[kCategoryGeometric].IsBold());
  EXPECT_FALSE(defaults[kCategoryTable].IsBold());

  // Now all are bold: the menu command turns bold off.
  EXPECT_EQ(CommonTextStyle(sketch())[MfsStyle::kWeight], 2);
  // Every selected style now has weight 2, so ToggledStyle gives weight 1 and bold is cleared.
  ASSERT_EQ(ApplyTextStyle(sketch(), ToggledStyle(CommonTextStyle(sketch()), MfsStyle::kWeight)), kOk);
  EXPECT_EQ(caption->textStyle[MfsStyle::kWeight], 1);
}

TEST_F(SelectedTexts, EachStyleCommandIsOneStepThatUndoExchangesBack) {
  SketchObject* caption = Add(ObjectClass::kText, false);
  SketchObject* labelled = Add(ObjectClass::kPoint, true);
  const MfsStyle captionBefore = caption->textStyle;
  const MfsStyle labelBefore = labelled->textStyle;
  ASSERT_EQ(ApplyTextStyle(sketch(), SizeStyle(24)), kOk);
  ASSERT_EQ(StepSelectedTextSizes(sketch(), true), kOk);
  const MfsStyle captionAfter = caption->textStyle;
  // Size 24 followed by one step up gives 36, so 36 is the rung after 24. The two commands leave
  // two undo steps.
  EXPECT_EQ(captionAfter[MfsStyle::kSize], 36);
  EXPECT_EQ(sketch().undo.doneCount, 2u);

  // The first Undo restores size 24 and the second restores both objects' styles as they were
  // before either command. Two Redos bring back the styles after both commands.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(caption->textStyle[MfsStyle::kSize], 24);
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(caption->textStyle, captionBefore);
  EXPECT_EQ(labelled->textStyle, labelBefore);
  ASSERT_EQ(Redo(sketch()), kOk);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(caption->textStyle, captionAfter);
  // A command that changes nothing leaves no step.
  ASSERT_EQ(ApplyTextStyle(sketch(), SizeStyle(36)), kOk);
  // The selection is already at size 36, so applying SizeStyle(36) changes nothing and records no
  // step.
  EXPECT_EQ(sketch().undo.doneCount, 2u);
}

TEST_F(SelectedTexts, IncreaseAndDecrease) {
  SketchObject* caption = Add(ObjectClass::kText, false);
  SketchObject* labelled = Add(ObjectClass::kPoint, true);
  // From 12 one step up gives 14 for both objects. Because the selection ends at one size, every
  // category default also takes 14.
  ASSERT_EQ(StepSelectedTextSizes(sketch(), true), kOk);
  EXPECT_EQ(caption->textStyle[MfsStyle::kSize], 14);
  EXPECT_EQ(labelled->textStyle[MfsStyle::kSize], 14);
  for (const MfsStyle& defaults : TheEngine().preferences.categoryTextStyles) EXPECT_EQ(defaults[MfsStyle::kSize], 14);

  // Objects that end at different sizes leave the defaults alone.
  labelled->textStyle[MfsStyle::kSize] = 36;
  // Stepping down sends 14 to 12 and 36 to 24. The sizes now differ, so the category defaults keep
  // the 14 from the step before.
  ASSERT_EQ(StepSelectedTextSizes(sketch(), false), kOk);
  EXPECT_EQ(caption->textStyle[MfsStyle::kSize], 12);
  EXPECT_EQ(labelled->textStyle[MfsStyle::kSize], 24);
  EXPECT_EQ(TheEngine().preferences.categoryTextStyles[kCategoryText][MfsStyle::kSize], 14);
}

}  // namespace
}  // namespace plinthora
