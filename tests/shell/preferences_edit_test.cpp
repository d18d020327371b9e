// The Preferences dialog's state: the fading slider, the speed and resolution fields, the restart
// notices, and where OK sends the working copy by "Apply To".

#include "shell/preferences_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/measurement_sketch.h"
#include "support/sketch_fixture.h"
#include "values/measurements.h"

namespace plinthora {
namespace {

TEST(PreferencesFading, SliderShowsAndStoresTheRate) {
  // Every rate a ticked box can store comes back as itself.
  for (int rate = 1; rate <= 16; ++rate) {
    SCOPED_TRACE(rate);
    EXPECT_TRUE(FadingTicked(rate));
    const int position = FadingSliderPosition(rate);
    EXPECT_GE(position, 0);
    EXPECT_LE(position, kFadingSliderMaximum);
    EXPECT_EQ(FadingRate(true, position, rate), rate);
  }
  // Never faded: unticked at 9; ticking it there stores 7.
  EXPECT_FALSE(FadingTicked(0));
  EXPECT_EQ(FadingSliderPosition(0), 9);
  EXPECT_EQ(FadingRate(true, 9, 0), 7);
  EXPECT_EQ(FadingRate(false, 9, 0), 0);
  // Switched off, remembering 5: unticked at 11; left unticked it stays off with 5 remembered, and
  // unticking a ticked rate remembers it.
  EXPECT_FALSE(FadingTicked(-5));
  EXPECT_EQ(FadingSliderPosition(-5), 11);
  EXPECT_EQ(FadingRate(false, 11, -5), -5);
  EXPECT_EQ(FadingRate(false, 3, 13), -13);
}

TEST(PreferencesFields, SpeedAndResolutionRoundTripThroughWhatIsShown) {
  struct Case {
    int unit;
    bool centimetres;
  };
  for (const Case c : {Case{kUnitCentimetres, true}, Case{kUnitInches, false}, Case{kUnitPixels, false}}) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(SpeedShownInCentimetres(c.unit), c.centimetres);
    EXPECT_EQ(ResolutionShownPerCentimetre(c.unit), c.centimetres);
    for (const double speed : {0.6, 0.01, 3.25}) {
      EXPECT_DOUBLE_EQ(BaseSpeedFromShown(SpeedShown(speed, c.unit, 96), c.unit, 96), speed);
    }
    EXPECT_DOUBLE_EQ(PixelsPerInchFromShown(ResolutionShown(120, c.unit), c.unit), 120);
  }
  // 0.6 pixels per tick is 112.5 pixels per second: 112.5 / 96 inches, or 2.54 times that in cm.
  EXPECT_DOUBLE_EQ(SpeedShown(0.6, kUnitInches, 96), 112.5 / 96);
  EXPECT_NEAR(SpeedShown(0.6, kUnitCentimetres, 96), 112.5 / 96 * 2.54, 1e-12);
  EXPECT_NEAR(ResolutionShown(96, kUnitCentimetres), 96 / 2.54, 1e-12);
}

TEST(PreferencesFields, ChoicesOfExportQualityAndClipboardScale) {
  for (int choice = 0; choice < 3; ++choice) EXPECT_EQ(ExportQualityChoice(ExportQualityOfChoice(choice)), choice);
  for (int choice = 0; choice < 4; ++choice) EXPECT_EQ(ClipboardScaleChoice(ClipboardScaleOfChoice(choice)), choice);
  EXPECT_EQ(ExportQualityOfChoice(1), 5);
  EXPECT_EQ(ClipboardScaleOfChoice(3), 8);
}

// A resolution within 1 of the one in effect or of the dialog's changes nothing and says nothing;
// further off it is stored rounded with notice 137, while the resolution in effect stays.
TEST(PreferencesFields, EnteredResolutionNeedsARestart) {
  AppPreferences application;
  application.resolutionInEffect = 96;
  application.screenResolution = 96;
  PreferencesEdit edit = BeginPreferences(application, nullptr, true);
  EXPECT_EQ(SetEnteredResolution(edit, 97), kOk);
  EXPECT_EQ(edit.working.screenResolution, 96);
  EXPECT_EQ(SetEnteredResolution(edit, 99.4), kNoticeRestartForResolution);
  EXPECT_EQ(edit.working.screenResolution, 99);
  EXPECT_EQ(edit.working.resolutionInEffect, 96);
  EXPECT_EQ(SetEnteredResolution(edit, 98.5), kOk);  // within 1 of the dialog's 99 now
  EXPECT_EQ(SetEnteredResolution(edit, 0), kOk);     // not a resolution
  EXPECT_EQ(edit.working.screenResolution, 99);
}

TEST(PreferencesFields, ANewSymbolFontNeedsARestart) {
  PreferencesEdit edit = BeginPreferences(AppPreferences{}, nullptr, true);
  EXPECT_EQ(SetEnteredSymbolFont(edit, "Symbol"), kOk);
  EXPECT_EQ(SetEnteredSymbolFont(edit, "DejaVu Math"), kNoticeRestartForSymbolFont);
  EXPECT_EQ(edit.working.mathSymbolFont, "DejaVu Math");
  EXPECT_EQ(SetEnteredSymbolFont(edit, std::string(300, 'x')), kNoticeRestartForSymbolFont);
  EXPECT_EQ(edit.working.mathSymbolFont.size(), 255u);
}

TEST(PreferencesApplyTo, BoxesAndStates) {
  EXPECT_TRUE(ThisSketchTicked(ApplyTo::kThisSketch));
  EXPECT_FALSE(NewSketchesTicked(ApplyTo::kThisSketch));
  EXPECT_FALSE(ThisSketchTicked(ApplyTo::kNewSketches));
  EXPECT_TRUE(ThisSketchTicked(ApplyTo::kBoth) && NewSketchesTicked(ApplyTo::kBoth));
  for (const ApplyTo state : {ApplyTo::kThisSketch, ApplyTo::kNewSketches, ApplyTo::kBoth}) {
    EXPECT_EQ(ApplyToFromBoxes(ThisSketchTicked(state), NewSketchesTicked(state), ApplyTo::kThisSketch), state);
    EXPECT_EQ(ApplyToFromBoxes(false, false, state), state);
  }
}

class ApplyingPreferences : public ::testing::Test {
 protected:
  ApplyingPreferences() {
    sketch.options.distanceUnit = kUnitCentimetres;
    edit = BeginPreferences(application, &sketch.options, true);
    edit.working.options.distanceUnit = kUnitInches;
    edit.working.plotSamples = 800;
  }
  test::TestDocument document;
  Sketch& sketch = document.sketch();
  AppPreferences application;
  PreferencesEdit edit;
};

TEST_F(ApplyingPreferences, NewSketchesAloneLeavesTheCurrentSketch) {
  edit.applyTo = ApplyTo::kNewSketches;
  const PreferencesApplied applied = ApplyPreferences(edit, application, &sketch);
  EXPECT_FALSE(applied.sketchChanged);
  EXPECT_EQ(sketch.options.distanceUnit, kUnitCentimetres);
  EXPECT_EQ(application.options.distanceUnit, kUnitInches);
  EXPECT_EQ(application.plotSamples, 800);
}

TEST_F(ApplyingPreferences, ThisSketchKeepsTheApplicationsOptionsBlock) {
  edit.applyTo = ApplyTo::kThisSketch;
  const PreferencesApplied applied = ApplyPreferences(edit, application, &sketch);
  EXPECT_TRUE(applied.sketchChanged);
  EXPECT_EQ(sketch.options.distanceUnit, kUnitInches);
  EXPECT_EQ(application.options.distanceUnit, kUnitCentimetres);
  EXPECT_EQ(application.plotSamples, 800);  // the other pages' settings still go to the application
}

TEST_F(ApplyingPreferences, ThisSketchWithoutTheOtherPagesLeavesTheApplication) {
  edit.allPages = false;
  edit.applyTo = ApplyTo::kThisSketch;
  const AppPreferences before = application;
  (void)ApplyPreferences(edit, application, &sketch);
  EXPECT_EQ(sketch.options.distanceUnit, kUnitInches);
  EXPECT_EQ(application.options, before.options);
  EXPECT_EQ(application.plotSamples, before.plotSamples);
}

TEST_F(ApplyingPreferences, BothAndWhatTheWindowMustDo) {
  edit.applyTo = ApplyTo::kBoth;
  edit.working.options.traceFading = 4;  // was 0: fading starts
  edit.working.options.colours[kSlotBackground] = Rgb(0, 0, 64);
  const PreferencesApplied applied = ApplyPreferences(edit, application, &sketch);
  EXPECT_TRUE(applied.sketchChanged);
  EXPECT_TRUE(applied.startFading);
  EXPECT_TRUE(applied.selectionOrBackground);
  EXPECT_EQ(sketch.options, edit.working.options);
  EXPECT_EQ(application.options, edit.working.options);
  // Without a sketch open, the application still takes it all.
  edit.working.options.angleUnit = kUnitRadians;
  (void)ApplyPreferences(edit, application, nullptr);
  EXPECT_EQ(application.options.angleUnit, kUnitRadians);
  EXPECT_NE(sketch.options.angleUnit, kUnitRadians);
}

// The sketch's measurements follow a change of units at once, and with "Update Automatically" its
// objects in the old default colour of their class take the new one; others keep theirs.
TEST_F(ApplyingPreferences, TheSketchFollowsNewUnitsAndColours) {
  const std::vector<SketchObject*> measurements = test::BuildMeasurementSketch(sketch);
  SketchObject* distance = measurements.at(1);  // a length, in centimetres
  const double centimetres = MeasurementValue(*distance).value;
  const std::vector<SketchObject*> order = test::Order(sketch);
  SketchObject* point = order.at(0);    // A
  SketchObject* painted = order.at(1);  // B
  ASSERT_EQ(point->colour, sketch.options.colours[kSlotPoints]);
  painted->colour = Rgb(1, 2, 3);
  edit.working.options.colours[kSlotPoints] = Rgb(0, 0, 255);
  edit.applyTo = ApplyTo::kThisSketch;
  (void)ApplyPreferences(edit, application, &sketch);
  EXPECT_NEAR(MeasurementValue(*distance).value, centimetres / 2.54, 1e-9);
  EXPECT_EQ(point->colour, Rgb(0, 0, 255));
  EXPECT_EQ(painted->colour, Rgb(1, 2, 3));
  test::CheckStructure(sketch);
}

TEST_F(ApplyingPreferences, ResetGivesTheDefaultsForBoth) {
  edit.working.customColours = {Rgb(1, 2, 3)};
  AppPreferences defaults;
  defaults.startCount = 7;
  ResetPreferences(edit, defaults);
  EXPECT_EQ(edit.applyTo, ApplyTo::kBoth);
  EXPECT_EQ(edit.working.options.distanceUnit, kUnitCentimetres);
  EXPECT_EQ(edit.working.startCount, 7);
  EXPECT_EQ(edit.working.customColours.size(), kDefaultCustomColours.size());
  EXPECT_TRUE(edit.resetCustomColours);
}

}  // namespace
}  // namespace plinthora
