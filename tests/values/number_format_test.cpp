// Numbers as users read them: the coefficient modes, scientific and infinity forms, angles as
// multiples of pi, tick labels, ranges and the token form of numbers.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/sketch.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "values/expression_tokens.h"
#include "values/number_format.h"

namespace plinthora {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const std::string kTimesTen = "\u00B710";

// Each row gives a value, a precision, a mode and the expected form and texts; precision -1 is the
// free format, where 3.14159 and -0.0001 come out with all their digits.
TEST(FormatNumber, ModesAndForms) {
  struct Case {
    double value;
    int precision;
    int mode;
    NumberForm form;
    const char* number;
    const char* exponent;
  };
  // Worked case: 123456789 at precision 3 is past a million, so the mantissa 1.23456789 is rounded
  // to three decimals, giving 1.235, and the exponent 8 is kept apart from the number text.
  const Case cases[] = {
      // A negative number that prints as zero is zero in a plain value, not in a term.
      {-0.004, 2, kNumberPlain, NumberForm::kPlain, "0.00", ""},
      {-0.004, 2, kNumberTerm, NumberForm::kPlain, "-0.00", ""},
      {-0.0, 2, kNumberPlain, NumberForm::kPlain, "0.00", ""},
      {-0.4, 0, kNumberPlain, NumberForm::kPlain, "0", ""},
      {-0.6, 0, kNumberPlain, NumberForm::kPlain, "-1", ""},
      {-0.0000004, 6, kNumberPlain, NumberForm::kPlain, "0.000000", ""},
      {-0.0001, -1, kNumberPlain, NumberForm::kPlain, "-0.0001", ""},  // free format keeps its sign
      // Zero and one in coefficient positions.
      {0, 2, kNumberPlain, NumberForm::kPlain, "0.00", ""},
      {0, 2, kNumberTerm, NumberForm::kPlain, "", ""},
      {0, 2, kNumberInnerCoefficient, NumberForm::kPlain, "0.00", ""},
      {1, 2, kNumberLeadingCoefficient, NumberForm::kPlain, "", ""},
      {-1, 2, kNumberLeadingCoefficient, NumberForm::kPlain, "-", ""},
      {1, 2, kNumberInnerCoefficient, NumberForm::kPlain, "+", ""},
      {-1, 2, kNumberInnerCoefficient, NumberForm::kPlain, "-", ""},
      {1, 2, kNumberPlain, NumberForm::kPlain, "1.00", ""},
      {1, 2, kNumberTerm, NumberForm::kPlain, "+1.00", ""},
      {2, 2, kNumberLeadingCoefficient, NumberForm::kPlain, "2.00", ""},
      {1.5, 3, kNumberInnerCoefficient, NumberForm::kPlain, "+1.500", ""},
      {5, 0, kNumberPlain, NumberForm::kPlain, "5", ""},
      {3.14159, -1, kNumberPlain, NumberForm::kPlain, "3.14159", ""},
      {1000000, 2, kNumberPlain, NumberForm::kPlain, "1000000.00", ""},
      // Above a million: a mantissa with one more significant digit than the decimals asked for.
      {2500000, 2, kNumberPlain, NumberForm::kScientific, "2.50", "6"},
      {2500000, 2, kNumberTerm, NumberForm::kScientific, "+2.50", "6"},
      {-2500000, 2, kNumberTerm, NumberForm::kScientific, "-2.50", "6"},
      {123456789, 3, kNumberPlain, NumberForm::kScientific, "1.235", "8"},
      {1234567, 0, kNumberPlain, NumberForm::kScientific, "1", "6"},
      {1e7, -1, kNumberPlain, NumberForm::kScientific, "1", "7"},
      {1e100, 2, kNumberPlain, NumberForm::kScientific, "1.00", "100"},
      // Infinities: the sign, then the infinity sign.
      {kInfinity, 2, kNumberPlain, NumberForm::kInfinity, "", ""},
      {kInfinity, 2, kNumberTerm, NumberForm::kInfinity, "+", ""},
      {-kInfinity, 2, kNumberPlain, NumberForm::kInfinity, "-", ""},
      {std::nan(""), 2, kNumberPlain, NumberForm::kPlain, "nan", ""},
  };
  // The trace names the value, precision and mode, so a failing row can be found in the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " precision " << c.precision << " mode " << c.mode);
    const NumberParts parts = FormatNumberParts(c.value, c.precision, c.mode);
    EXPECT_EQ(parts.form, c.form);
    EXPECT_EQ(parts.number, c.number);
    EXPECT_EQ(parts.exponent, c.exponent);
  }
}

// Sweeps negative values from -1e-9 towards -2, growing by a factor of 1.37 (about 68 values for
// each precision), so the small negatives that round to zero at each precision from 0 to 6 are
// among those tried.
TEST(FormatNumber, PlainValuesNeverShowANegativeZero) {
  for (int precision = 0; precision <= 6; ++precision) {
    // The zero text comes from printf-style formatting, so "-" + zero is exactly the negative zero
    // that must never appear: "-0" at precision 0, "-0.00" at precision 2.
    const std::string zero = FormatC("%.*f", precision, 0.0);
    for (double v = -1e-9; v > -2.0; v *= 1.37) {
      const std::string text = FormatNumberParts(v, precision, kNumberPlain).number;
      EXPECT_NE(text, "-" + zero) << v << " at precision " << precision;
    }
  }
}

// Formats three numbers into one slot in turn, so each FormatNumber call must replace what the
// previous one wrote rather than add to it.
TEST(FormatNumber, WritesIntoTheSlotNodes) {
  NumberSlot slot;
  // The returned row holds the nodes that FormatNumber writes into through slot, so the row must
  // stay alive for every call below.
  MfsTree row(BuildNumberNodes(nullptr, slot));
  ASSERT_NE(row, nullptr);
  FormatNumber(slot, 2500000, 2, kNumberPlain);
  // 2500000 at precision 2 takes the scientific form: the number, kTimesTen and the exponent 6 are
  // separate nodes, which the plain text joins with a caret.
  EXPECT_EQ(MfsWriteString(row.get()), "<H<T4x2.50><?2<0><+<T4x" + kTimesTen + "><T1x6>><!A5>>>");
  EXPECT_EQ(MfsPlainTextString(row.get()), "2.50(" + kTimesTen + "^6)");
  FormatNumber(slot, -kInfinity, 2, kNumberPlain);
  EXPECT_EQ(MfsPlainTextString(row.get()), "-?");  // the infinity sign has no plain word
  EXPECT_EQ(slot.holder->choice().selector, 3);
  // A term after an infinity shows the slot going back to the plain form, with the sign written.
  FormatNumber(slot, 0.5, 1, kNumberTerm);
  EXPECT_EQ(MfsPlainTextString(row.get()), "+0.5");
}

TEST(AngleText, MultiplesOfPiAndDecimals) {
  const double pi = std::numbers::pi;
  struct Case {
    double radians;
    const char* text;
  };
  const Case cases[] = {
      {pi / 2, "Pi/2"},     {-pi / 2, "-Pi/2"},  {pi / 6, "Pi/6"}, {5 * pi / 12, "5Pi/12"}, {2 * pi, "2Pi"},
      {pi, "Pi"},           {2 * pi / 3, "2Pi/3"}, {3 * pi / 4, "3Pi/4"}, {7 * pi / 6, "7Pi/6"},
      {1.0, "1.0"},         {0.5, "0.5"},        {0.0, "0.0"},     {-0.0, "0.0"},   {100.25, "100.25"},
      {0.001, "0.001"},     {-2.5, "-2.5"},      {1e40, "1.00e+40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radians);
    // With false, pi is spelled as the word Pi: multiples of pi with denominators 2, 3, 4, 6 and
    // 12 come out as fractions, other values as decimals with at least one decimal place, negative
    // zero as 0.0 and 1e40 in exponent form.
    EXPECT_EQ(AngleText(c.radians, false), c.text);
  }
  // With true, the same fraction uses the Greek letter pi instead of the word.
  EXPECT_EQ(AngleText(pi / 2, true), "\u03C0/2");
}

TEST(TickLabelText, PlainAndScientific) {
  struct Case {
    double value;
    std::string mantissa;
    const char* exponent;
  };
  const Case cases[] = {
      {0, "0", ""},       {2.5, "2.5", ""},          {10, "10", ""},          {-3, "-3", ""},
      {0.125, "0.125", ""}, {9999999, "9999999", ""}, {1e8, "1" + kTimesTen, "8"}, {1.5e8, "1.5" + kTimesTen, "8"},
      {1e-7, "1" + kTimesTen, "-7"}, {-2.5e-9, "-2.5" + kTimesTen, "-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Up to 9999999 the label is the plain number with an empty exponent; at 1e8 and for tiny
    // values such as 1e-7 the mantissa ends with kTimesTen and the exponent, with its own sign, is
    // a separate string.
    const TickLabel label = TickLabelText(c.value);
    EXPECT_EQ(label.mantissa, c.mantissa);
    EXPECT_EQ(label.exponent, c.exponent);
  }
}

TEST(RangeText, DecimalsFollowTheFirstSignificantDigit) {
  // 0.05 gets two decimals and 2 gets one, so each end gets its own count of decimals.
  EXPECT_EQ(RangeText(0.05, 2, " to "), "0.05 to 2.0");
  EXPECT_EQ(RangeText(-1.5, 0.5, " .. "), "-1.5 .. 0.5");
  EXPECT_EQ(RangeText(0.0004, 0.2, "-"), "0.000-0.2");
  EXPECT_EQ(RangeText(1, 1.00001, "-"), "1.0");  // closer than 0.0001: one number
  // Both ends zero gives an empty text, not a single 0.
  EXPECT_EQ(RangeText(0, 0, "-"), "");
}

// Runs a test with a decimal separator other than the point (as the desktop program sets from its
// session) and puts the point back afterwards, whatever the test does.
class UserDecimalSeparator : public ::testing::Test {
 protected:
  // TearDown runs even when an expectation in the body fails, so the next test always starts with
  // the separator saved at construction.
  void TearDown() override { TheEngine().preferences.decimalSeparator = saved_; }
  static void Use(const std::string& separator) { TheEngine().preferences.decimalSeparator = separator; }

 private:
  // Captured when the fixture is constructed, before the test body calls Use, so it holds the
  // separator that was in force beforehand.
  std::string saved_ = TheEngine().preferences.decimalSeparator;
};

// The point of a text written with "." replaced by `separator`: the oracle, since the separator
// changes nothing but the point.
std::string Separated(std::string text, const std::string& separator) {
  // Only the first point is replaced; each text checked holds at most one, and a text with none,
  // such as Pi/2, comes back unchanged. replace takes the separator's full byte length, so a
  // two-byte separator works too.
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

// Each value is formatted first with the point and then with the separator; the second text must
// equal the first with its point swapped, and the form and exponent must not change, across every
// mode and the precisions -1, 0, 2 and 5.
TEST_F(UserDecimalSeparator, EveryNumberForTheUserTakesTheSeparator) {
  const double pi = std::numbers::pi;
  const double values[] = {0, -0.004, 0.5, 1, -1, 1.5, 2.25, 3.14159, -2500000, 123456789, 1e-7, 1e100, kInfinity};
  const double angles[] = {pi / 2, 5 * pi / 12, 1.0, 0.001, -2.5, 100.25, 1e40};
  const double ticks[] = {0, 2.5, 10, 0.125, 9999999, 1.5e8, -2.5e-9};
  for (const std::string separator : {",", "\u066B"}) {  // the comma, the two-byte Arabic separator
    SCOPED_TRACE(separator);
    for (double value : values) {
      for (int precision : {-1, 0, 2, 5}) {
        for (int mode : {kNumberPlain, kNumberTerm, kNumberLeadingCoefficient, kNumberInnerCoefficient}) {
          SCOPED_TRACE(::testing::Message() << value << " precision " << precision << " mode " << mode);
          // The point is set again on every pass, because the previous pass left the separator in
          // force.
          Use(".");
          const NumberParts withPoint = FormatNumberParts(value, precision, mode);
          Use(separator);
          const NumberParts parts = FormatNumberParts(value, precision, mode);
          EXPECT_EQ(parts.form, withPoint.form);
          EXPECT_EQ(parts.number, Separated(withPoint.number, separator));
          EXPECT_EQ(parts.exponent, withPoint.exponent);
        }
      }
    }
    for (double radians : angles) {
      SCOPED_TRACE(radians);
      Use(".");
      const std::string withPoint = AngleText(radians, false);
      Use(separator);
      EXPECT_EQ(AngleText(radians, false), Separated(withPoint, separator));
    }
    for (double value : ticks) {
      SCOPED_TRACE(value);
      Use(".");
      const TickLabel withPoint = TickLabelText(value);
      Use(separator);
      const TickLabel label = TickLabelText(value);
      EXPECT_EQ(label.mantissa, Separated(withPoint.mantissa, separator));
      EXPECT_EQ(label.exponent, withPoint.exponent);
    }
  }
}

TEST_F(UserDecimalSeparator, CommaInSlotsAndRangesButNotInTextsReadBack) {
  Use(",");
  EXPECT_EQ(FormatNumberParts(2.25, 2, kNumberPlain).number, "2,25");
  EXPECT_EQ(FormatNumberParts(2500000, 2, kNumberTerm).number, "+2,50");
  // An angle written as a fraction of pi has no point, so the comma changes nothing.
  EXPECT_EQ(AngleText(std::numbers::pi / 6, false), "Pi/6");
  NumberSlot slot;
  MfsTree row(BuildNumberNodes(nullptr, slot));
  ASSERT_NE(row, nullptr);
  FormatNumber(slot, 0.5, 1, kNumberTerm);
  EXPECT_EQ(MfsPlainTextString(row.get()), "+0,5");
  // Each number of a range on its own; the text between them keeps its points.
  EXPECT_EQ(RangeText(0.05, 2, " .. "), "0,05 .. 2,0");
  EXPECT_EQ(RangeText(1, 1.00001, "-"), "1,0");
  // Texts read back keep the point: printf-style formatting and the token form of numbers.
  EXPECT_EQ(FormatC("%.2f", 1.5), "1.50");
  EXPECT_EQ(NumberToExpressionTokens(0.5, NumberTokenForm::kValue, NumberUnit::kNone),
            (std::vector<ExpressionToken>{0, kTokenDecimalPoint, 5}));
}

// The current locale name is copied into a string because later setlocale calls may overwrite the
// buffer it points to.
TEST(FormatC, UsesAPointInEveryLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool switched = false;
  // setlocale returns null and leaves the locale unchanged when a name is not installed, so the
  // last available name in the list stays in force.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr) switched = true;
  EXPECT_EQ(FormatC("%.2f", 1.5), "1.50");
  // The number formatter must keep the point even while the C numeric locale asks for a comma.
  EXPECT_EQ(FormatNumberParts(2.25, 1, kNumberPlain).number, "2.2");
  // The locale is put back before the skip, so no later test runs under a comma locale; when no
  // such locale exists, the expectations above still ran under the unchanged locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma on this machine";
}

// Reads tokens back into a number: the oracle for the token forms.
double TokensToValue(const std::vector<ExpressionToken>& tokens) {
  std::string text;
  for (ExpressionToken t : tokens) {
    // Digit tokens become their characters; any token that matches none of these tests adds
    // nothing to the text.
    if (t <= 9) text += static_cast<char>('0' + t);
    if (t == kTokenDecimalPoint) text += '.';
    if (t == kTokenNegate) text += '-';
    if (t == kTokenPower) text += 'e';
  }
  // "x 1 0 ^" reads as "10e"; take the mantissa's 10 back out.
  const std::size_t e = text.find("10e");
  // For a mantissa 1.5 and an exponent 20 the text reads 1.510e20; erasing the two characters
  // before e leaves 1.5e20. Only the first occurrence is taken out.
  if (e != std::string::npos) text.erase(e, 2);
  // strtod reads the decimal mark by LC_NUMERIC, which the locale test puts back after it runs.
  return std::strtod(text.c_str(), nullptr);
}

TEST(NumberToExpressionTokens, TwoForms) {
  using V = std::vector<ExpressionToken>;
  EXPECT_EQ(NumberToExpressionTokens(0.5, NumberTokenForm::kValue, NumberUnit::kNone), (V{0, 10, 5}));
  EXPECT_EQ(NumberToExpressionTokens(2, NumberTokenForm::kValue, NumberUnit::kNone), (V{2}));
  EXPECT_EQ(NumberToExpressionTokens(-1.5, NumberTokenForm::kValue, NumberUnit::kNone), (V{4101, 1, 10, 5}));
  EXPECT_EQ(NumberToExpressionTokens(1.5e20, NumberTokenForm::kValue, NumberUnit::kNone),
            (V{1, 10, 5, 4098, 1, 0, 4100, 2, 0}));
  EXPECT_EQ(NumberToExpressionTokens(1e-12, NumberTokenForm::kValue, NumberUnit::kNone),
            (V{1, 4098, 1, 0, 4100, 4101, 1, 2}));
  EXPECT_EQ(NumberToExpressionTokens(1e-10, NumberTokenForm::kConstant, NumberUnit::kNone),
            (V{11, 1, 4098, 1, 0, 4100, 4101, 1, 0, 12}));
  EXPECT_EQ(NumberToExpressionTokens(0.1, NumberTokenForm::kConstant, NumberUnit::kNone), (V{0, 10, 1}));
  // An infinity has no token form, so the result is empty.
  EXPECT_TRUE(NumberToExpressionTokens(kInfinity, NumberTokenForm::kValue, NumberUnit::kNone).empty());

  // Nine significant digits survive the value form, seven the constant form.
  for (double v : {0.1, 1.0 / 3.0, -123456.789012, 6.02214076e23, 1.602176634e-19, 299792458.0, 1e-300}) {
    SCOPED_TRACE(v);
    // A relative tolerance of 5e-9 is the largest rounding error of nine significant digits,
    // reached when the leading digit is 1: a step of 1e-8, half of which is 5e-9.
    EXPECT_NEAR(TokensToValue(NumberToExpressionTokens(v, NumberTokenForm::kValue, NumberUnit::kNone)), v,
                std::fabs(v) * 5e-9);
    // 5e-7 is the same bound for seven significant digits.
    EXPECT_NEAR(TokensToValue(NumberToExpressionTokens(v, NumberTokenForm::kConstant, NumberUnit::kNone)), v,
                std::fabs(v) * 5e-7);
  }
}

}  // namespace
}  // namespace plinthora
