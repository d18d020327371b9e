// Document units: conversions, the units texts of every dimension, and the names in dialogs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "core/data_words.h"
#include "core/sketch.h"
#include "geometry/value_parents.h"
#include "persistence/compact_transform.h"
#include "text/mfs_write.h"
#include "values/expression_tokens.h"
#include "values/units.h"

namespace plinthora {
namespace {

// Runs a test with the application's options as the document's (no sketch current) and puts them
// back afterwards.
class DocumentUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheEngine().preferences.options;
    savedResolution_ = TheEngine().preferences.resolutionInEffect;
    savedSketch_ = SetCurrentSketch(nullptr);
    SetScreenResolution(96);
  }
  void TearDown() override {
    TheEngine().preferences.options = saved_;
    TheEngine().preferences.resolutionInEffect = savedResolution_;
    SetCurrentSketch(savedSketch_);
  }
  OptionsBlock& Options() { return TheEngine().preferences.options; }

 private:
  OptionsBlock saved_;
  std::uint16_t savedResolution_ = 96;
  Sketch* savedSketch_ = nullptr;
};

TEST_F(DocumentUnits, DistanceConversionsRoundTrip) {
  EXPECT_DOUBLE_EQ(PixelsPerUnit(kUnitPixels), 1.0);
  EXPECT_DOUBLE_EQ(PixelsPerUnit(kUnitInches), 96.0);
  EXPECT_DOUBLE_EQ(PixelsPerUnit(kUnitCentimetres), 96.0 / 2.54);
  EXPECT_DOUBLE_EQ(PixelsPerUnit(9), 1.0);  // an unknown unit converts as pixels
  EXPECT_DOUBLE_EQ(ToDistanceUnitsOf(96, kUnitInches), 1.0);
  EXPECT_DOUBLE_EQ(ToDistanceUnitsOf(96, -3), 96.0);
  for (int unit : {0, 1, 2, 5}) {
    for (double pixels : {-250.0, 0.0, 1.0, 37.8, 1e6}) {
      SCOPED_TRACE(::testing::Message() << unit << " " << pixels);
      EXPECT_NEAR(FromDistanceUnits(ToDistanceUnitsOf(pixels, unit), unit), pixels, 1e-9 * (1 + std::fabs(pixels)));
    }
  }
  Options().distanceUnit = kUnitCentimetres;
  EXPECT_DOUBLE_EQ(ToDistanceUnits(96), 2.54);
  SetScreenResolution(120);
  EXPECT_DOUBLE_EQ(ToDistanceUnits(120), 2.54);
  SetScreenResolution(0);  // ignored
  EXPECT_DOUBLE_EQ(PixelsPerUnit(kUnitInches), 120.0);
}

// Measurements, fixed transformation distances and the handheld format's compact values all turn
// centimetres and inches into pixels; at any resolution they must use the same factor, or a
// distance typed in one place reads back as another number in the next.
TEST_F(DocumentUnits, EveryConversionUsesTheResolutionInEffect) {
  for (int resolution : {72, 96, 110, 120, 144, 300}) {
    SetScreenResolution(resolution);
    EXPECT_EQ(TheEngine().preferences.resolutionInEffect, resolution);
    // One inch is 2.54 cm at every resolution.
    EXPECT_NEAR(FromDistanceUnits(2.54, kUnitCentimetres), FromDistanceUnits(1, kUnitInches), 1e-12 * resolution);
    EXPECT_EQ(FromDistanceUnits(1, kUnitInches), resolution);
    std::unique_ptr<Sketch> sketch = CreateSketch(nullptr);
    for (int unit : {kUnitPixels, kUnitCentimetres, kUnitInches}) {
      SCOPED_TRACE(::testing::Message() << resolution << " pixels per inch, unit " << unit);
      EXPECT_EQ(PixelsPerDistanceUnit(unit), PixelsPerUnit(unit));
      sketch->options.distanceUnit = unit;
      EXPECT_EQ(DistanceToSketchUnits(*sketch, 3.5), FromDistanceUnits(3.5, unit));
      // A translation by a fixed horizontal distance of 100 pixels (its words: the pixels, the
      // value as typed, the unit, a reserved word) through the handheld format's compact form:
      // the value as typed it rebuilds is what the units show for the pixels it rebuilds.
      constexpr Construction kTranslateByFixedDistance = Construction::kTranslateMarkedVertical;
      std::vector<std::uint32_t> words;
      AppendDouble(words, 100);
      AppendDouble(words, ToDistanceUnitsOf(100, unit));
      words.push_back(static_cast<std::uint32_t>(unit));
      words.push_back(0);
      std::vector<std::uint8_t> compact;
      ASSERT_TRUE(CompactFromWords(kTranslateByFixedDistance, words, resolution, compact));
      std::vector<std::uint32_t> rebuilt;
      ASSERT_TRUE(WordsFromCompact(kTranslateByFixedDistance, compact, sketch->options, resolution, rebuilt));
      ASSERT_EQ(rebuilt.size(), words.size());
      EXPECT_EQ(WordsDouble(rebuilt, 2), ToDistanceUnitsOf(WordsDouble(rebuilt, 0), unit));
    }
  }
}

TEST_F(DocumentUnits, ThickLineWidthFollowsTheResolution) {
  EXPECT_EQ(ThickLineWidth(96), 3);
  EXPECT_EQ(ThickLineWidth(72), 2);
  EXPECT_EQ(ThickLineWidth(200), 6);
  EXPECT_EQ(ThickLineWidth(16), 1);
  EXPECT_EQ(ThickLineWidth(10), 1);
}

TEST_F(DocumentUnits, AngleConversions) {
  // The conversion factors are the program's own constants, slightly off the exact 180/pi and
  // pi/180, so a right angle reads 89.9999999999998 before it is rounded for display.
  EXPECT_EQ(ToAngleUnitsOf(1.0, kUnitDegrees, false), 57.295779513082195);
  EXPECT_EQ(FromAngleUnits(1.0, kUnitDegrees), 0.017453292519943334);
  const double angle = -std::numbers::pi / 2;
  EXPECT_DOUBLE_EQ(ToAngleUnitsOf(angle, kUnitRadians, false), angle);
  EXPECT_NEAR(ToAngleUnitsOf(angle, kUnitDegrees, false), 90.0, 1e-9);   // degrees are never negative
  EXPECT_NEAR(ToAngleUnitsOf(angle, kUnitDegrees, true), -90.0, 1e-9);   // unless asked for directed
  EXPECT_NEAR(ToAngleUnitsOf(angle, kUnitDirectedDegrees, false), -90.0, 1e-9);
  EXPECT_DOUBLE_EQ(ToAngleUnitsOf(angle, 7, false), 0.0);
  EXPECT_NEAR(FromAngleUnits(90, kUnitDegrees), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(FromAngleUnits(-90, kUnitDirectedDegrees), -std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(FromAngleUnits(1.25, kUnitRadians), 1.25);
  EXPECT_DOUBLE_EQ(FromAngleUnits(1.25, 3), 0.0);
  for (int unit : {0, 2}) {
    for (double radians : {-3.0, -0.1, 0.0, 2.0}) {
      EXPECT_NEAR(FromAngleUnits(ToAngleUnitsOf(radians, unit, false), unit), radians, 1e-12);
    }
  }
  Options().angleUnit = kUnitDegrees;
  EXPECT_NEAR(ToAngleUnits(angle, false), 90.0, 1e-9);
  Options().angleUnit = kUnitDirectedDegrees;
  EXPECT_NEAR(ToAngleUnits(angle, false), -90.0, 1e-9);
}

TEST_F(DocumentUnits, UnitsTextOfEveryDimension) {
  struct Case {
    int a;  // angle power
    int b;  // distance power
    bool withPi;
    int angleUnit;
    const char* markup;
  };
  const Case cases[] = {
      {0, 0, false, kUnitDegrees, "<0>"},
      {1, 0, false, kUnitDegrees, "<!B0>"},
      {1, 0, false, kUnitDirectedDegrees, "<!B0>"},
      {1, 0, true, kUnitRadians, "<H<!70><T8x radians>>"},
      {1, 0, false, kUnitRadians, "<T8x radians>"},
      {2, 0, false, kUnitDegrees, "<H<T1x ><+<T3xdeg><T1x2>>>"},
      {-1, 0, false, kUnitRadians, "<H<T1x ><+<T3xrad><T2x-1>>>"},
      {0, 1, false, kUnitDegrees, "<T3x cm>"},
      {0, 2, false, kUnitDegrees, "<H<T1x ><+<T2xcm><T1x2>>>"},
      {0, -1, false, kUnitDegrees, "<H<T1x ><+<T2xcm><T2x-1>>>"},
      {1, 1, false, kUnitDegrees, "<H<T3x cm><!D7><T3xdeg>>"},
      {-1, -2, false, kUnitDegrees, "<H<T1x ><+<T2xcm><T2x-2>><!D7><+<T3xdeg><T2x-1>>>"},
      {1, -1, false, kUnitDegrees, "<H<T1x ><S+2</<T3xdeg><T2xcm>>>>"},
      {2, -3, false, kUnitDegrees, "<H<T1x ><S+2</<+<T3xdeg><T1x2>><+<T2xcm><T1x3>>>>>"},
      {-1, 1, false, kUnitDegrees, "<H<T1x ><S+2</<T2xcm><T3xdeg>>>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "a=" << c.a << " b=" << c.b);
    const MfsTree units = UnitsTextFor(c.a, c.b, c.withPi, c.angleUnit, kUnitCentimetres);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(MfsWriteString(units.get()), c.markup);
  }
  Options().distanceUnit = kUnitInches;
  EXPECT_EQ(MfsWriteString(UnitsText(0, 1, false).get()), "<T4x in.>");
  EXPECT_EQ(MfsPlainTextString(UnitsText(0, 2, false).get()), " (in^2)");
}

TEST_F(DocumentUnits, NamesAndUnitTokens) {
  EXPECT_EQ(PrecisionName(0), "units");
  EXPECT_EQ(PrecisionName(2), "hundredths");
  EXPECT_EQ(PrecisionName(5), "hundred thousandths");
  EXPECT_EQ(PrecisionName(6), "");
  EXPECT_EQ(DistanceUnitName(kUnitCentimetres), "cm");
  EXPECT_EQ(AngleUnitName(kUnitDirectedDegrees), "directed degrees");

  Options().angleUnit = kUnitDegrees;
  Options().distanceUnit = kUnitInches;
  using V = std::vector<ExpressionToken>;
  EXPECT_EQ(NumberToExpressionTokens(30, NumberTokenForm::kValue, NumberUnit::kAngle), (V{3, 0, 257}));
  EXPECT_EQ(NumberToExpressionTokens(2.5e12, NumberTokenForm::kValue, NumberUnit::kDistance),
            (V{2, 10, 5, 514, 4098, 1, 0, 4100, 1, 2}));
}

}  // namespace
}  // namespace plinthora
