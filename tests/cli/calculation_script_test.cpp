// Calculations, parameters and functions through the script language: expressions typed into the
// calculator as keystrokes, compared with a plain evaluation of the same formula written here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "script_run.h"
#include "values/units.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// The "value" of a printed line: a number, or none for null.
std::optional<double> ValueField(const std::string& line) {
  const std::size_t at = line.find("\"value\": ");
  // A line without a value field is reported as a failure and returns none.
  if (at == std::string::npos) {
    ADD_FAILURE() << "no value in " << line;
    return std::nullopt;
  }
  // This skips the nine characters of "\"value\": ".
  const char* start = line.c_str() + at + 9;
  if (std::string_view(start).starts_with("null")) return std::nullopt;
  // Infinities are printed as 1e999 and -1e999 and come back as HUGE_VAL with its sign.
  if (std::string_view(start).starts_with("1e999")) return HUGE_VAL;
  if (std::string_view(start).starts_with("-1e999")) return -HUGE_VAL;
  return std::strtod(start, nullptr);
}

TEST(CalculationScripts, TwiceAMeasuredSidePlusThree) {
  // B(300,0) and C(0,400) are 500 pixels apart, so 2*500+3 gives 1003, which is also shown in text
  // with two decimals.
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(300,0)\nC = Point(0,400)\nm = Distance(B,C)\nunits pixels\nc = "
      "Calculate(\"2*{m}+3\")\nprint c\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(Contains(run.lines[0], "\"class\": \"Calculation\", \"construction\": 52")) << run.lines[0];
  EXPECT_EQ(ValueField(run.lines[0]), 1003);
  EXPECT_TRUE(Contains(run.lines[0], "= 1003.00\"")) << run.lines[0];
}

TEST(CalculationScripts, TheCalculatorShowsItsTokensAndFlags) {
  const RunResult run = RunScript("calculator \"si\"\ncalculator \"2+\"\ncalculator \"s\"\ncalculator \"(2\"\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_TRUE(Contains(run.lines[0], "{\"tokens\": [8192], ")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"tokens\": [2, 4096], \"ok\": false")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[1], "\"operators\": false")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[1], "\"close\": false")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[1], "\"preview\": \"2 ...?\"")) << run.lines[1];
  // "s" waits for more letters: sin, sqrt and sgn all begin with it.
  EXPECT_TRUE(Contains(run.lines[2], "{\"tokens\": [], \"ok\": false")) << run.lines[2];
  // An unclosed parenthesis is still accepted: "(2" is ok, and a closing parenthesis is allowed
  // next.
  EXPECT_TRUE(Contains(run.lines[3], "\"ok\": true")) << run.lines[3];
  EXPECT_TRUE(Contains(run.lines[3], "\"close\": true")) << run.lines[3];
}

TEST(CalculationScripts, ParametersFunctionsAndTheirValues) {
  // With p = 2.5, f(2) = 4 + 2.5 = 6.5 and f(-1) = 3.5. k is typed as "sq" then "-x)", so k(1) is
  // the square root of -1 and prints null. c = f(3)*d = 11.5*1.5, becomes 19*1.5 after p is set to
  // 10, and returns to 11.5*1.5 after undo.
  const RunResult run = RunScript(
      "units cm\np = Parameter(2.5)\nd = Parameter(1.5, distance)\na = Parameter(30, angle)\n"
      "f = Function(\"x^2+{p}\")\nvalue f 2\nvalue f -1\nk = Function(\"sq-x)\")\nvalue k 1\n"
      "c = Calculate(\"{f}3)*{d}\")\nprint c\nset p 10\nprint p\nprint c\nundo\nprint c\nprint a\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 8u);
  EXPECT_EQ(run.lines[0], "{\"name\": \"f\", \"x\": 2, \"value\": 6.5}");
  EXPECT_EQ(run.lines[1], "{\"name\": \"f\", \"x\": -1, \"value\": 3.5}");
  EXPECT_EQ(run.lines[2], "{\"name\": \"k\", \"x\": 1, \"value\": null}");
  EXPECT_EQ(ValueField(run.lines[3]), 11.5 * 1.5);
  EXPECT_TRUE(Contains(run.lines[4], "\"kind\": \"Parameter\"")) << run.lines[4];
  EXPECT_TRUE(Contains(run.lines[4], "\"text\": \"p = 10.00\"")) << run.lines[4];
  EXPECT_EQ(ValueField(run.lines[5]), 19 * 1.5);
  EXPECT_EQ(ValueField(run.lines[6]), 11.5 * 1.5);
  EXPECT_TRUE(Contains(run.lines[7], "\"kind\": \"Angle Parameter\"")) << run.lines[7];
}

TEST(CalculationScripts, UnitTokensFollowAChangeOfUnits) {
  // Calculations keep their quantities rather than their numbers: after the units change, 30
  // degrees reads as pi/6 and 5 cm as 5/2.54 inches.
  const RunResult run = RunScript(
      "units cm degrees\na = Calculate(\"30degrees\")\nb = Calculate(\"5cm\")\nprint a\nprint b\n"
      "units inches radians\nprint a\nprint b\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_NEAR(*ValueField(run.lines[0]), 30, 1e-12);
  EXPECT_NEAR(*ValueField(run.lines[1]), 5, 1e-12);
  EXPECT_NEAR(*ValueField(run.lines[2]), std::numbers::pi / 6, 1e-12);
  EXPECT_NEAR(*ValueField(run.lines[3]), 5 / 2.54, 1e-12);
}

TEST(CalculationScripts, ExpressionsThatDoNotCompileMakeNothing) {
  const RunResult run = RunScript("c = Calculate(\"2+\")\nprint c\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 1: the expression does not compile (result 3")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 2: unknown name c")) << run.errors;
}

// ---- the oracle ----

// A formula written twice: as the keystrokes a user types, and evaluated here by the rules of the
// expression language (none: undefined).
struct Formula {
  std::string typed;
  std::optional<double> value;
};

// Builds random formulas paired with their expected values. A fixed seed repeats the same
// sequence, and the measured list must not be empty because Measured picks an index from it.
class FormulaMaker {
 public:
  FormulaMaker(std::uint32_t seed, std::vector<double> measured, bool degrees)
      : random_(seed), measured_(std::move(measured)), degrees_(degrees) {}

  Formula Make(int depth) {
    // At depth 0 or less only leaves are chosen (number, constant or measured value). Above that
    // every node kind can appear, and each child gets one less depth, so Make(3) nests at most
    // four levels.
    const int choice = Pick(depth <= 0 ? 3 : 7);
    switch (choice) {
      case 0: return Number();
      case 1: return Symbol();
      case 2: return Measured();
      case 3: return Function(depth - 1);
      case 4: return Negated(depth - 1);
      case 5: return Power(depth - 1);
      default: return Binary(depth - 1);
    }
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Numbers run from 0 to 19, half of them with one decimal, such as "7.3" worth 7.3.
  Formula Number() {
    const int whole = Pick(20);
    if (Pick(2) == 0) return {std::to_string(whole), whole};
    const int tenths = Pick(10);
    return {std::to_string(whole) + "." + std::to_string(tenths), whole + tenths / 10.0};
  }
  Formula Symbol() {
    // The constants of the language, as it has always written them.
    if (Pick(2) == 0) return {"p", 3.1415926535898};
    return {"e", 2.7182818284591};
  }
  // The formula writes "{m0}" up to "{mN}", naming the measurements the script defines, and takes
  // the printed values that were passed in.
  Formula Measured() {
    const std::size_t k = static_cast<std::size_t>(Pick(static_cast<int>(measured_.size())));
    return {"{m" + std::to_string(k) + "}", measured_[k]};
  }
  // Degrees turn into radians by the language's own pi, 3.1415926535898.
  double ToRadians(double x) const { return degrees_ ? x * (3.1415926535898 / 180) : x; }
  // Inverse functions return radians, which are turned back into degrees when the units are
  // degrees.
  double FromRadians(double x) const { return degrees_ ? x * (180 / 3.1415926535898) : x; }

  // Only the name's prefix and a closing parenthesis are typed around the argument, as in "sq-x)"
  // above; an undefined argument makes the whole call undefined.
  Formula Function(int depth) {
    struct Row {
      const char* typed;  // the shortest unique beginning of the name
      int f;
    };
    static constexpr Row kRows[] = {{"si", 0},   {"co", 1},   {"ta", 2},  {"arcs", 3}, {"arcc", 4},
                                    {"arct", 5}, {"ab", 6},   {"sq", 7},  {"ln", 8},   {"lo", 9},
                                    {"sg", 10},  {"ro", 11},  {"tr", 12}};
    const Row& row = kRows[Pick(13)];
    const Formula argument = Make(depth);
    Formula result{std::string(row.typed) + argument.typed + ")", std::nullopt};
    if (!argument.value) return result;
    const double x = *argument.value;
    std::optional<double> y;
    switch (row.f) {
      case 0: y = std::sin(ToRadians(x)); break;
      case 1: y = std::cos(ToRadians(x)); break;
      case 2: y = std::tan(ToRadians(x)); break;
      case 3: y = FromRadians(std::asin(x)); break;
      case 4: y = FromRadians(std::acos(x)); break;
      case 5: y = FromRadians(std::atan(x)); break;
      case 6: y = std::fabs(x); break;
      // A negative argument gives no value. NaN passes the !(x < 0) checks and yields NaN, which
      // the test treats as undefined.
      case 7: if (!(x < 0)) y = std::sqrt(x); break;
      // ln and log of zero give minus infinity, which the test compares exactly.
      case 8: if (!(x < 0)) y = std::log(x); break;
      case 9: if (!(x < 0)) y = std::log10(x); break;
      // Zero and NaN are returned as they are.
      case 10: y = x > 0 ? 1.0 : x < 0 ? -1.0 : x; break;
      // Halves round upward, so -2.5 gives -2 and 2.5 gives 3.
      case 11: y = std::floor(x + 0.5); break;
      // Truncation goes toward zero, so -2.7 gives -2.
      default: y = x >= 0 ? std::floor(x) : -std::floor(-x); break;
    }
    result.value = y;
    return result;
  }
  Formula Negated(int depth) {
    const Formula inner = Make(depth);
    // The parentheses keep "-" a unary minus whatever is typed before it.
    return {"(-" + inner.typed + ")", inner.value ? std::optional<double>(-*inner.value) : std::nullopt};
  }
  // Powers with small exponents, fractional ones with odd and even denominators among them.
  Formula Power(int depth) {
    const Formula base = Make(depth);
    static constexpr std::pair<const char*, double> kExponents[] = {
        {"2", 2}, {"3", 3}, {"(-1)", -1}, {"0.5", 0.5}, {"(1/3)", 1.0 / 3}, {"(2/3)", 2.0 / 3}, {"(1/5)", 0.2},
        {"(3/7)", 3.0 / 7}, {"0.1", 0.1}, {"(1/4)", 0.25}};
    const auto& [typed, exponent] = kExponents[Pick(static_cast<int>(std::size(kExponents)))];
    // The base is always parenthesised, so the exponent applies to all of it.
    Formula result{"(" + base.typed + ")^" + typed, std::nullopt};
    if (!base.value) return result;
    result.value = PowerRule(*base.value, exponent);
    return result;
  }
  static std::optional<double> PowerRule(double base, double exponent) {
    // A non-negative base or an integer exponent goes to std::pow. A negative base with a
    // fractional exponent has a real value only when some odd denominator fits.
    if (!(base < 0) || exponent == std::floor(exponent)) return std::pow(base, exponent);
    for (int q : {3, 5, 7, 9, 11}) {
      // The small offset lifts products that fall just below an integer, so a q*exponent of
      // 0.99999999999999 still counts as 1.
      const double b = std::fabs(q * exponent) + 1e-13;
      if (b - std::floor(b) <= 2e-13) {
        // For base -8 and exponent 1/3, q = 3 gives numerator 1, which is odd, so the result is
        // -2; with 2/3 the numerator is 2 and the result is 4. Exponents 0.5, 0.25 and 0.1 find no
        // odd q up to 11 and stay undefined.
        const double magnitude = std::pow(std::fabs(base), exponent);
        return static_cast<long long>(std::floor(b)) % 2 == 1 ? -magnitude : magnitude;
      }
    }
    return std::nullopt;
  }
  Formula Binary(int depth) {
    const Formula a = Make(depth);
    const Formula b = Make(depth);
    static constexpr char kOperators[] = "+-*/";
    const char op = kOperators[Pick(4)];
    // Each binary result is parenthesised, so the typed text evaluates in the same order as the
    // value computed here.
    Formula result{"(" + a.typed + op + b.typed + ")", std::nullopt};
    if (!a.value || !b.value) return result;
    switch (op) {
      case '+': result.value = *a.value + *b.value; break;
      case '-': result.value = *a.value - *b.value; break;
      case '*': result.value = *a.value * *b.value; break;
      // Division by zero gives an infinity, or NaN for 0/0, which the test then treats as
      // undefined.
      default: result.value = *a.value / *b.value; break;
    }
    return result;
  }

  std::mt19937 random_;
  std::vector<double> measured_;
  bool degrees_;
};

TEST(CalculationScripts, TypedFormulasAgreeWithAPlainEvaluation) {
  // Each angle unit has its own fixed seed, so both runs always type the same 150 formulas.
  for (const bool degrees : {true, false}) {
    SCOPED_TRACE(degrees ? "degrees" : "radians");
    // Three measured values: two distances and an angle.
    const std::string setup = std::string("units cm ") + (degrees ? "degrees" : "radians") +
                              "\nA = Point(10,20)\nB = Point(250,80)\nC = Point(60,300)\nm0 = Distance(A,B)\n"
                              "m1 = Distance(B,C)\nm2 = Angle(A,B,C)\nprint m0\nprint m1\nprint m2\n";
    // A first run of the setup alone prints the three measurements, and their printed values feed
    // the oracle.
    const RunResult measured = RunScript(setup);
    ASSERT_EQ(measured.status, 0) << measured.errors;
    ASSERT_EQ(measured.lines.size(), 3u);
    std::vector<double> values;
    for (const std::string& line : measured.lines) values.push_back(*ValueField(line));

    FormulaMaker maker(degrees ? 11 : 12, values, degrees);
    std::vector<Formula> formulas;
    std::string script = setup;
    for (int i = 0; i < 150; ++i) {
      formulas.push_back(maker.Make(3));
      script += "c" + std::to_string(i) + " = Calculate(\"" + formulas.back().typed + "\")\nprint c" +
                std::to_string(i) + "\n";
    }
    const RunResult run = RunScript(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The setup's three printed measurements come first, so the line for formula i is at 3 + i.
    ASSERT_EQ(run.lines.size(), 3 + formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      const Formula& formula = formulas[i];
      SCOPED_TRACE(formula.typed);
      const std::optional<double> got = ValueField(run.lines[3 + i]);
      std::optional<double> expected = formula.value;
      // NaN in the oracle means no value, matching a null in the printed line.
      if (expected && std::isnan(*expected)) expected.reset();
      ASSERT_EQ(got.has_value(), expected.has_value()) << run.lines[3 + i];
      if (!expected) continue;
      // Infinities must match exactly. Finite values must agree within 1e-12 relative, or 1e-12
      // absolute when the magnitude is below 1.
      if (std::isinf(*expected)) {
        EXPECT_EQ(*got, *expected);
      } else {
        EXPECT_NEAR(*got, *expected, 1e-12 * std::max(1.0, std::fabs(*expected))) << run.lines[3 + i];
      }
    }
  }
}

}  // namespace
}  // namespace plinthora::cli
