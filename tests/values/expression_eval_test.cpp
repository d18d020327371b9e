// Evaluating compiled expressions against a straightforward evaluation of the same formulas, the
// rules where plain floating point differs (negative bases, logarithms of zero, undefined
// results), units that change after compiling, the function cache, and the dimension algebra.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "values/expression_support.h"

namespace plinthora {
namespace {

using test::Compile;
using test::Evaluate;
using test::TestParent;
using test::TestParents;
using test::Tokens;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

class Evaluating : public test::ExpressionTest {
 protected:
  // The measured values, then the function f(x) = x^3 - 2x as the last parent.
  TestParents WithCube(std::vector<TestParent> measured) {
    measured.push_back({.name = "f", .function = &cube, .functionParents = &none, .cache = &cache});
    return TestParents(std::move(measured));
  }

  CompiledExpression cube = CompileExpression(Tokens("x ^ 3 - 2 x"), ExpressionKind::kYOfX, IndexedParents(0)).compiled;
  FunctionCache cache;
  const NoParents none;
};

// Random formulas over numbers (some with unit tokens), pi, e, every built-in function, powers,
// measured values and a function parent, typed with full and with the fewest parentheses, compiled
// under one choice of document units and evaluated under another.
TEST_F(Evaluating, AgreesWithStraightforwardEvaluation) {
  TestParents parents = WithCube({{.name = "a", .value = 2.75}, {.name = "b", .value = -41.5}, {.name = "c", .value = 0.125}});
  test::FormulaContext context;
  context.values = {2.75, -41.5, 0.125, std::nullopt};
  context.functions = {nullptr, nullptr, nullptr, [](double x) -> std::optional<double> {
    // An application is an evaluation of its own: not-a-number fails it.
    const double y = std::pow(x, 3) - 2 * x;
    if (std::isnan(y)) return std::nullopt;
    return y;
  }};
  constexpr int kAngleUnits[] = {kUnitRadians, kUnitDegrees, kUnitDirectedDegrees};
  constexpr int kDistanceUnits[] = {kUnitPixels, kUnitCentimetres, kUnitInches};
  std::mt19937 random(31);
  std::uniform_int_distribution<int> unitChoice(0, 2);
  int defined = 0;
  int undefined = 0;
  int infinite = 0;
  for (int round = 0; round < 8000; ++round) {
    const auto formula = test::RandomFormula(random, {.parentCount = 3, .functionParents = {3}, .units = true});
    const auto tokens = test::FormulaTokens(*formula, round % 3 != 0, &random);
    SCOPED_TRACE(::testing::Message() << "round " << round << ": "
                                      << ExpressionToPlainText(tokens, ExpressionKind::kCalculation, &parents));
    Options().angleUnit = kAngleUnits[unitChoice(random)];
    Options().distanceUnit = kDistanceUnits[unitChoice(random)];
    const CompileOutput output = CompileExpression(tokens, ExpressionKind::kCalculation, parents);
    ASSERT_EQ(output.result, CompileResult::kOk);
    // The document's units change after compiling.
    Options().angleUnit = kAngleUnits[unitChoice(random)];
    Options().distanceUnit = kDistanceUnits[unitChoice(random)];
    context.degrees = Options().angleUnit != kUnitRadians;
    context.distanceUnit = Options().distanceUnit;
    SCOPED_TRACE(::testing::Message() << "evaluated in angle unit " << Options().angleUnit << ", distance unit "
                                      << Options().distanceUnit);
    cache.Clear();
    const auto actual = EvaluateExpression(output.compiled, test::RemappedParents(parents, output.parents));
    double magnitude = 0;
    const auto expected = test::FormulaResult(*formula, context, &magnitude);
    // Both sides read digits and convert units by the same factors, so only the order of
    // operations could part them: 1e-12 of the value (absolute below 1).
    ASSERT_TRUE(test::SameOutcome(actual, expected, 0, 1e-12)) << "largest intermediate " << magnitude;
    ++(actual ? defined : undefined);
    if (actual && std::isinf(*actual)) ++infinite;
  }
  EXPECT_GT(defined, 4000);
  EXPECT_GT(undefined, 100);  // the undefined outcomes are compared too
  EXPECT_GT(infinite, 20);    // and infinite values
}

// Evaluation keeps programs in a prepared form whose steps combine operators with their operands;
// it must agree with the token by token evaluation of the same program to the bit: the same value,
// the same failures, the same function applications in the same order (the function's cache ends
// the same). Random formulas, then one case for each way steps combine.
TEST_F(Evaluating, PreparedFormAgreesWithTokenByTokenToTheBit) {
  TestParents parents = WithCube({{.name = "a", .value = 2.75}, {.name = "b", .value = -41.5}, {.name = "c", .value = 0.125}});
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  auto agree = [&](const CompiledExpression& compiled, const ExpressionParents& p) {
    cache.Clear();
    double prepared = 0;
    const bool preparedOk = EvaluateExpressionInto(compiled, p, prepared);
    const FunctionCache afterPrepared = cache;
    cache.Clear();
    double stepwise = 0;
    const bool stepwiseOk = EvaluateExpressionByTokens(compiled, p, stepwise);
    ASSERT_EQ(preparedOk, stepwiseOk) << prepared << " against " << stepwise;
    if (preparedOk) {
      EXPECT_EQ(bits(prepared), bits(stepwise)) << prepared << " against " << stepwise;
    }
    EXPECT_EQ(afterPrepared.valid, cache.valid);
    EXPECT_EQ(bits(afterPrepared.argument), bits(cache.argument));
    EXPECT_EQ(afterPrepared.resultValid, cache.resultValid);
    EXPECT_EQ(bits(afterPrepared.result), bits(cache.result));
  };
  std::mt19937 random(57);
  std::uniform_int_distribution<int> unitChoice(0, 2);
  constexpr int kAngleUnits[] = {kUnitRadians, kUnitDegrees, kUnitDirectedDegrees};
  constexpr int kDistanceUnits[] = {kUnitPixels, kUnitCentimetres, kUnitInches};
  for (int round = 0; round < 6000; ++round) {
    const auto formula = test::RandomFormula(random, {.parentCount = 3, .functionParents = {3}, .units = true});
    const auto tokens = test::FormulaTokens(*formula, round % 2 == 0, &random);
    SCOPED_TRACE(::testing::Message() << "round " << round << ": "
                                      << ExpressionToPlainText(tokens, ExpressionKind::kCalculation, &parents));
    Options().angleUnit = kAngleUnits[unitChoice(random)];
    Options().distanceUnit = kDistanceUnits[unitChoice(random)];
    const CompileOutput output = CompileExpression(tokens, ExpressionKind::kCalculation, parents);
    ASSERT_EQ(output.result, CompileResult::kOk);
    agree(output.compiled, test::RemappedParents(parents, output.parents));
  }
  const char* const spellings[] = {
      "#0 + #1",                           // operator between two operands
      "#0 - #1 * #2 / #0",                 // operators with an operand
      "#2 - ( #0 + #1 )",                  // an operand with a computed right-hand side
      "( #0 + #1 ) * ( #1 - #2 ) / ( #2 - #0 )",  // both sides computed
      "#0 ^ 2 + #1 ^ 2 - #2 ^ 3",          // powers of operands
      "#0 / #1 ^ #2 * 3 ^ #0",
      "#1 ^ ( 1 / 3 ) + #1 ^ ( 2 / 5 )",   // negative bases, odd roots
      "#0 + #1 ^ 0.5",                     // a negative base without an odd root fails
      "3 * #2 ^ 2 - 2 / #1 ^ #0 + #0 * #1 ^ 3",  // an operand with a power of operands
      "( 2 - #1 ^ 0.5 ) + 1",              // the same, failing
      "2 ^ 3 ^ 2 - #0 ^ #2 ^ #0",
      "#1 ^ - 2 * ( #0 - 2.75 ) ^ - 1",    // zero to a negative power
      "@3( #0 ) + @3( #1 ) - @3( #0 )",    // applications, in the program's order
      "#0 - @3( 2 ) ^ 2 + 3 * @3( #2 )",
      "sqrt( #1 ) + @3( 1 )",              // a failure before an application
      "1 / 0 - 1 / 0",                     // infinities to not-a-number
      "( 1 / 0 ) * #2 + #0 / 0",
      "30 deg + #0 - 5 cm * #2",           // unit constants
      "neg ( #0 - #1 ) + abs( #1 ) - sgn( #2 ) * ln( #0 ) + round( #1 )",
  };
  for (const char* spelling : spellings) {
    SCOPED_TRACE(spelling);
    const CompileOutput output = test::Compile(spelling, parents);
    ASSERT_EQ(output.result, CompileResult::kOk);
    agree(output.compiled, test::RemappedParents(parents, output.parents));
  }
}

// The prepared form reads a program's constants where the program keeps them: a function's variable
// slot, written before each evaluation, and any other constant changed in place are read as they are
// now by the same prepared program. Random functions of x (with measured values and a function
// parent) are each prepared once and evaluated at many arguments, then with a constant changed, and
// must agree with the token by token evaluation to the bit every time.
TEST_F(Evaluating, PreparedFunctionsReadTheirVariableAndConstantsAsTheyAreNow) {
  TestParents parents = WithCube({{.name = "a", .value = 2.75}, {.name = "b", .value = -41.5}});
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  std::mt19937 random(83);
  std::uniform_real_distribution<double> argument(-8, 8);
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    const auto formula =
        test::RandomFormula(random, {.parentCount = 2, .functionParents = {2}, .variable = true, .units = true});
    const auto tokens = test::FormulaTokens(*formula, round % 2 == 0, &random);
    SCOPED_TRACE(::testing::Message() << "round " << round << ": "
                                      << ExpressionToPlainText(tokens, ExpressionKind::kYOfX, &parents));
    CompileOutput output = CompileExpression(tokens, ExpressionKind::kYOfX, parents);
    ASSERT_EQ(output.result, CompileResult::kOk);
    CompiledExpression& compiled = output.compiled;
    const test::RemappedParents remapped(parents, output.parents);
    for (int at = 0; at < 6; ++at) {
      // The last evaluations run with a constant other than the variable changed in place.
      if (at == 4 && compiled.constants.size() > 1) compiled.constants.back() += 0.5;
      compiled.constants[0] = at == 0 ? 0.0 : argument(random);
      cache.Clear();
      double prepared = 0;
      const bool preparedOk = EvaluateExpressionInto(compiled, remapped, prepared);
      cache.Clear();
      double stepwise = 0;
      const bool stepwiseOk = EvaluateExpressionByTokens(compiled, remapped, stepwise);
      ASSERT_EQ(preparedOk, stepwiseOk) << "x = " << compiled.constants[0];
      if (preparedOk) {
        EXPECT_EQ(bits(prepared), bits(stepwise)) << "x = " << compiled.constants[0];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 3000);
}

TEST_F(Evaluating, RulesWherePlainFloatingPointDiffers) {
  struct Case {
    const char* spelling;
    int angleUnit;
    std::optional<double> value;
  };
  const int deg = kUnitDegrees;
  const int rad = kUnitRadians;
  const Case cases[] = {
      {"( - 8 ) ^ ( 1 / 3 )", deg, -2},
      {"( - 8 ) ^ ( 2 / 3 )", deg, 4},
      {"( - 8 ) ^ 0.1", deg, std::nullopt},           // 1/10: an even denominator outside 3..11
      {"( - 8 ) ^ ( - 1 / 3 )", deg, -0.5},
      {"( - 32 ) ^ 0.2", deg, -2},                    // 1/5
      {"( - 32 ) ^ 0.4", deg, 4},                     // 2/5
      {"( - 2 ) ^ ( 3 / 7 )", deg, -std::pow(2.0, 3.0 / 7)},
      {"( - 2 ) ^ ( 2 / 9 )", deg, std::pow(2.0, 2.0 / 9)},
      {"( - 2 ) ^ ( 1 / 11 )", deg, -std::pow(2.0, 1.0 / 11)},
      {"( - 2 ) ^ 0.5", deg, std::nullopt},
      {"( - 2 ) ^ ( 1 / 13 )", deg, std::nullopt},    // 13 is no small denominator
      {"( - 2 ) ^ 3", deg, -8},                       // whole exponents are ordinary powers
      {"( - 2 ) ^ - 2", deg, 0.25},
      {"0 ^ 0", deg, 1},
      {"ln( 0 )", deg, -kInfinity},                   // a value, not a failure
      {"log( 0 )", deg, -kInfinity},
      {"ln( - 1 )", deg, std::nullopt},
      {"log( - 0.001 )", deg, std::nullopt},
      {"sqrt( - 0.0001 )", deg, std::nullopt},
      {"sqrt( 0 )", deg, 0},
      {"1 / 0", deg, kInfinity},
      {"- 1 / 0", deg, -kInfinity},
      {"0 / 0", deg, std::nullopt},
      {"1 / 0 - 1 / 0", deg, std::nullopt},
      {"1 / ( 1 / 0 )", deg, 0},
      {"Arcsin( 1 )", deg, 90},
      {"Arcsin( 1 )", rad, std::numbers::pi / 2},
      {"Arcsin( - 1 )", deg, -90},                    // inverse functions answer directed
      {"Arccos( - 1 )", deg, 180},
      {"Arctan( 1 )", rad, std::numbers::pi / 4},
      {"Arcsin( 2 )", deg, std::nullopt},
      {"sin( 30 )", deg, 0.5},
      {"cos( pi )", rad, -1},
      {"tan( 45 )", deg, 1},
      {"sgn( 0 )", deg, 0},
      {"sgn( - 3 )", deg, -1},
      {"sgn( 0.001 )", deg, 1},
      {"round( - 2.5 )", deg, -2},
      {"round( 2.5 )", deg, 3},
      {"trunc( - 2.5 )", deg, -2},
      {"trunc( 2.5 )", deg, 2},
      {"abs( - 3 )", deg, 3},
      {"log( 1000 )", deg, 3},
      {"ln( e )", deg, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    Options().angleUnit = c.angleUnit;
    const std::optional<double> value = Evaluate(c.spelling, NoParents());
    ASSERT_EQ(value.has_value(), c.value.has_value()) << (value ? *value : 0);
    if (!value) continue;
    if (std::isinf(*c.value)) {
      EXPECT_EQ(*value, *c.value);
    } else {
      EXPECT_NEAR(*value, *c.value, 1e-9 * std::max(1.0, std::fabs(*c.value)));
    }
  }
}

// The negative-base rule against roots computed another way: (-a)^(n/q) with q odd is the q-th
// root of (-a)^n.
TEST_F(Evaluating, NegativeBasesTakeOddRoots) {
  for (int q : {3, 5, 7, 9, 11}) {
    for (int n = -12; n <= 12; ++n) {
      if (n % q == 0) continue;
      for (double base : {-0.5, -2.0, -27.0}) {
        SCOPED_TRACE(::testing::Message() << base << " ^ " << n << "/" << q);
        const std::optional<double> value = ExpressionPower(base, static_cast<double>(n) / q);
        ASSERT_TRUE(value.has_value());
        const double root = std::pow(std::fabs(base), static_cast<double>(n) / q);
        EXPECT_NEAR(*value, (n % 2 != 0 ? -root : root), 1e-12 * root);
      }
    }
  }
  for (double exponent : {0.5, 0.25, 1.0 / 6, 0.1, 1.0 / 13, std::numbers::pi}) {
    SCOPED_TRACE(exponent);
    EXPECT_FALSE(ExpressionPower(-3, exponent).has_value());
    EXPECT_EQ(ExpressionPower(3, exponent), std::pow(3.0, exponent));
  }
  EXPECT_EQ(ExpressionPower(-kInfinity, 3), -kInfinity);
  EXPECT_EQ(ExpressionPower(-2, kInfinity), kInfinity);
  EXPECT_FALSE(ExpressionPower(-2, std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST_F(Evaluating, ParentsWithoutValueOrInfiniteValue) {
  TestParents parents({{.name = "a", .value = std::nullopt},
                       {.name = "b", .value = kInfinity},
                       {.name = "c", .value = 4}});
  EXPECT_EQ(Evaluate("#2 * 2", parents), 8.0);
  EXPECT_EQ(Evaluate("#0 * 0 + #2", parents), std::nullopt);  // a parent without a value fails
  EXPECT_EQ(Evaluate("#1 + #2", parents), kInfinity);
  EXPECT_EQ(Evaluate("#2 / #1", parents), 0.0);
  EXPECT_EQ(Evaluate("#1 - #1", parents), std::nullopt);
  EXPECT_NEAR(*Evaluate("Arctan( #1 )", parents), 90.0, 1e-12);
}

TEST_F(Evaluating, UnitConstantsFollowTheDocumentUnits) {
  const CompileOutput angle = Compile("30 deg", NoParents());
  const CompileOutput distance = Compile("5 cm", NoParents());
  const CompileOutput negative = Compile("neg 30 deg", NoParents());
  ASSERT_EQ(angle.result, CompileResult::kOk);
  EXPECT_NEAR(*EvaluateExpression(angle.compiled, NoParents()), 30, 1e-12);
  EXPECT_NEAR(*EvaluateExpression(distance.compiled, NoParents()), 5, 1e-12);
  Options().angleUnit = kUnitRadians;
  Options().distanceUnit = kUnitInches;
  EXPECT_NEAR(*EvaluateExpression(angle.compiled, NoParents()), 0.5235987755982988, 1e-12);
  EXPECT_NEAR(*EvaluateExpression(distance.compiled, NoParents()), 5 / 2.54, 1e-12);  // 1.9685
  EXPECT_NEAR(*EvaluateExpression(negative.compiled, NoParents()), -0.5235987755982988, 1e-12);
  // Angle constants are directed: plain degrees keep the sign of a negative constant (programs
  // made by differentiation hold such constants).
  Options().angleUnit = kUnitDegrees;
  CompiledExpression negativeAngle;
  negativeAngle.tokens = {MakeCompiledToken(kClassAngle, 0)};
  negativeAngle.constants = {-0.5};
  EXPECT_NEAR(*EvaluateExpression(negativeAngle, NoParents()), -0.5 * kRadiansToDegrees, 1e-12);
  Options().angleUnit = kUnitDirectedDegrees;
  EXPECT_NEAR(*EvaluateExpression(angle.compiled, NoParents()), 30, 1e-12);
  Options().distanceUnit = kUnitPixels;
  EXPECT_NEAR(*EvaluateExpression(distance.compiled, NoParents()), 5 * 96 / 2.54, 1e-9);
  // A distance typed in inches is held at the resolution in effect when compiled.
  SetScreenResolution(120);
  EXPECT_NEAR(*Evaluate("1 in", NoParents()), 120, 1e-12);
  // Trigonometric functions read the unit at evaluation time.
  const CompileOutput sine = Compile("sin( 90 )", NoParents());
  Options().angleUnit = kUnitDegrees;
  EXPECT_NEAR(*EvaluateExpression(sine.compiled, NoParents()), 1, 1e-15);
  Options().angleUnit = kUnitRadians;
  EXPECT_NEAR(*EvaluateExpression(sine.compiled, NoParents()), std::sin(90.0), 1e-15);
  // An angle constant as an argument means the same angle in every unit.
  const CompileOutput sineOfAngle = Compile("sin( 30 deg )", NoParents());
  for (int unit : {kUnitRadians, kUnitDegrees, kUnitDirectedDegrees}) {
    Options().angleUnit = unit;
    EXPECT_NEAR(*EvaluateExpression(sineOfAngle.compiled, NoParents()), 0.5, 1e-12);
  }
}

// A function f(x) = x^2 + k whose own parent k counts its reads: each evaluation of f reads k once.
class FunctionCacheTest : public Evaluating {
 protected:
  void SetUp() override {
    Evaluating::SetUp();
    own_ = TestParents({{.name = "k", .value = 10}});
    square_ = CompileExpression(Tokens("x ^ 2 + #0"), ExpressionKind::kYOfX, own_).compiled;
    calculation_ = TestParents({{.name = "f", .function = &square_, .functionParents = &own_, .cache = &cache_}});
  }
  int FunctionEvaluations() const { return own_.reads.empty() ? 0 : own_.reads[0]; }

  TestParents own_;
  CompiledExpression square_;
  FunctionCache cache_;
  TestParents calculation_;
};

TEST_F(FunctionCacheTest, SameArgumentEvaluatesOnce) {
  EXPECT_EQ(Evaluate("@0( 3 ) + @0( 3 )", calculation_), 38.0);
  EXPECT_EQ(FunctionEvaluations(), 1);
  EXPECT_TRUE(cache_.valid);
  EXPECT_EQ(cache_.argument, 3.0);
  EXPECT_EQ(cache_.result, 19.0);
  EXPECT_EQ(square_.constants[0], 3.0);  // the argument went into the variable's slot
  EXPECT_EQ(Evaluate("@0( 3 ) + @0( 4 ) + @0( 4 )", calculation_), 19.0 + 26 + 26);
  EXPECT_EQ(FunctionEvaluations(), 2);  // 3 came from the cache, 4 once
  EXPECT_EQ(Evaluate("@0( @0( 1 ) )", calculation_), 131.0);  // f(11)
  EXPECT_EQ(FunctionEvaluations(), 4);
}

TEST_F(FunctionCacheTest, ClearingTheCacheEvaluatesAgain) {
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 2), 14.0);
  own_.parents()[0].value = 20;
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 2), 14.0);  // stale until the function recomputes
  cache_.Clear();
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 2), 24.0);
  EXPECT_EQ(FunctionEvaluations(), 2);
}

TEST_F(FunctionCacheTest, FailuresAreCachedToo) {
  own_.parents()[0].value = std::nullopt;
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 2), std::nullopt);
  EXPECT_TRUE(cache_.valid);
  EXPECT_FALSE(cache_.resultValid);
  own_.parents()[0].value = 1;
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 2), std::nullopt);  // the cached failure
  EXPECT_EQ(FunctionEvaluations(), 1);
  EXPECT_EQ(ApplyFunction({&square_, &own_, &cache_}, 3), 10.0);
}

TEST_F(FunctionCacheTest, ApplicationsOfWhatIsNoFunction) {
  TestParents plain({{.name = "m", .value = 5}});
  EXPECT_EQ(Evaluate("@0( 2 )", plain), std::nullopt);
  // A calculation reached through an application keeps its constants.
  CompiledExpression calculation = Compile("7 + 1", NoParents()).compiled;
  FunctionCache cache;
  const NoParents none;
  TestParents wrong({{.name = "c", .function = &calculation, .functionParents = &none, .cache = &cache}});
  EXPECT_EQ(Evaluate("@0( 2 )", wrong), std::nullopt);
  EXPECT_EQ(calculation.constants, (std::vector<double>{7, 1}));
}

// Functions applying functions, deeper than evaluation follows: the application fails instead of
// exhausting the stack. The chain is made twice: with the application first in each function, and
// with it last in a long program, so that every level applies the next from the middle of its run.
TEST_F(Evaluating, NestingThroughFunctionsIsBounded) {
  constexpr int kChain = kMaxFunctionNesting + 10;
  std::string longBody;
  for (int i = 0; i < 20; ++i) longBody += "1 + ";
  longBody += "@0( x )";
  for (const auto& [body, step] : {std::pair<std::string, double>{"@0( x ) + 1", 1}, {longBody, 20}}) {
    SCOPED_TRACE(body);
    std::vector<CompiledExpression> functions(kChain);
    std::vector<FunctionCache> caches(kChain);
    std::vector<TestParents> lists(kChain);
    const NoParents none;
    functions[0] = CompileExpression(Tokens("x + 1"), ExpressionKind::kYOfX, none).compiled;
    for (int i = 1; i < kChain; ++i) {
      const auto previous = static_cast<std::size_t>(i - 1);
      lists[static_cast<std::size_t>(i)] =
          TestParents({{.name = "g", .function = &functions[previous],
                        .functionParents = i == 1 ? static_cast<const ExpressionParents*>(&none) : &lists[previous],
                        .cache = &caches[previous]}});
      functions[static_cast<std::size_t>(i)] =
          CompileExpression(Tokens(body), ExpressionKind::kYOfX, lists[static_cast<std::size_t>(i)]).compiled;
    }
    // Ten levels: fine.
    EXPECT_EQ(ApplyFunction({&functions[9], &lists[9], &caches[9]}, 0), 1 + 9 * step);
    for (auto& cache : caches) cache.Clear();
    EXPECT_EQ(ApplyFunction({&functions[kChain - 1], &lists[kChain - 1], &caches[kChain - 1]}, 0), std::nullopt);
    EXPECT_TRUE(ExpressionDimension(functions[kChain - 1], lists[kChain - 1], Dimension{}).inconsistent);
    EXPECT_FALSE(ExpressionDimension(functions[9], lists[9], Dimension{}).inconsistent);
  }
}

// Programs that the compiler never makes still evaluate safely.
TEST_F(Evaluating, MalformedProgramsFail) {
  const NoParents none;
  CompiledExpression c;
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // empty
  c.tokens = {MakeCompiledToken(kClassOperator, kOpPlus)};
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // no operands
  c.tokens = {MakeCompiledToken(kClassConstant, 3)};
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // no such constant
  c.constants = {1, 2, 3, 4};
  c.tokens = {MakeCompiledToken(kClassConstant, 3), MakeCompiledToken(kClassFunction, 13)};
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // no such function
  c.tokens = {MakeCompiledToken(kClassConstant, 3), MakeCompiledToken(kClassOperator, 9)};
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // no such operator
  c.tokens = {MakeCompiledToken(9, 0)};
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);  // no such class
  c.tokens = {MakeCompiledToken(kClassConstant, 0), MakeCompiledToken(kClassConstant, 1)};
  EXPECT_EQ(EvaluateExpression(c, none), 2.0);  // what is left on top is the value
}

// Evaluation keeps programs in a prepared form between uses: a program changed where it lies
// (same buffer, same length) is evaluated as what it now says, as are programs beyond what the
// prepared form takes (many distinct parents, long programs), and a parent named twice is read
// for its value as often as it is needed, with the same value each time.
TEST_F(Evaluating, ProgramsChangedInPlaceOrBeyondThePreparedFormEvaluateAsWritten) {
  const NoParents none;
  CompiledExpression c = Compile("2 + 3 * 4", none).compiled;
  ASSERT_EQ(EvaluateExpression(c, none), 14.0);
  const CompiledExpression other = Compile("2 * 3 - 4", none).compiled;
  ASSERT_EQ(other.tokens.size(), c.tokens.size());
  const CompiledToken* buffer = c.tokens.data();
  std::copy(other.tokens.begin(), other.tokens.end(), c.tokens.begin());
  c.constants = other.constants;
  ASSERT_EQ(c.tokens.data(), buffer);
  EXPECT_EQ(EvaluateExpression(c, none), 2.0);
  c.constants[2] = 10;  // a constant changed in place is read as it is now
  EXPECT_EQ(EvaluateExpression(c, none), -4.0);
  c.constants.resize(2);  // and one taken away fails the program
  EXPECT_EQ(EvaluateExpression(c, none), std::nullopt);

  std::vector<TestParent> many;
  std::string sum = "#0";
  double expected = 1;
  for (int i = 0; i < 12; ++i) {
    many.push_back({.name = std::string(1, static_cast<char>('a' + i)), .value = 1.0 + i});
    if (i > 0) {
      sum += " + #" + std::to_string(i);
      expected += 1.0 + i;
    }
  }
  TestParents parents(many);
  const CompileOutput wide = Compile(sum, parents);
  ASSERT_EQ(wide.result, CompileResult::kOk);
  EXPECT_EQ(EvaluateExpression(wide.compiled, test::RemappedParents(parents, wide.parents)), expected);
  std::string longSum = "1";
  for (int i = 2; i <= 40; ++i) longSum += " + " + std::to_string(i);
  const CompileOutput long40 = Compile(longSum, none);
  ASSERT_EQ(long40.result, CompileResult::kOk);
  ASSERT_GT(long40.compiled.tokens.size(), 64u);
  EXPECT_EQ(EvaluateExpression(long40.compiled, none), 820.0);

  TestParents twice({{.name = "a", .value = 3}, {.name = "b"}});
  EXPECT_EQ(Evaluate("#0 * #0 - #0", twice), 6.0);
  EXPECT_EQ(Evaluate("#0 * #0 - #1", twice), std::nullopt);  // a parent without a value fails it
}

// ---- dimensions ----

class Dimensions : public test::ExpressionTest {
 protected:
  // Parents: a length, an area, an angle, a ratio, an inconsistent value.
  TestParents parents_{{{.name = "L", .value = 1, .dimension = {0, 1, false}},
                        {.name = "A", .value = 1, .dimension = {0, 2, false}},
                        {.name = "T", .value = 1, .dimension = {1, 0, false}},
                        {.name = "R", .value = 1, .dimension = {0, 0, false}},
                        {.name = "I", .value = 1, .dimension = {0, 1, true}}}};

  Dimension Of(std::string_view spelling, ExpressionKind kind = ExpressionKind::kCalculation,
               std::optional<Dimension> variable = std::nullopt) {
    const CompileOutput output = Compile(spelling, parents_, kind);
    EXPECT_EQ(output.result, CompileResult::kOk) << spelling;
    return ExpressionDimension(output.compiled, test::RemappedParents(parents_, output.parents), variable);
  }
};

TEST_F(Dimensions, Rules) {
  struct Case {
    const char* spelling;
    Dimension dimension;
  };
  const Dimension none{};
  const Dimension length{0, 1, false};
  const Dimension angle{1, 0, false};
  const Dimension inconsistent{0, 0, true};
  const Case cases[] = {
      {"2", none},
      {"30 deg", angle},
      {"5 cm", length},
      {"#0", length},
      {"#0 * #0", {0, 2, false}},
      {"#1 / #0", length},
      {"#0 / #1", {0, -1, false}},
      {"#0 + #0", length},
      {"#0 - 3 cm", length},
      {"#0 + #1", inconsistent},          // unequal powers cannot be added
      {"#0 + 2", inconsistent},
      {"#0 ^ 2", {0, 2, false}},          // a whole exponent written directly scales
      {"#0 ^ 3 * #2", {1, 3, false}},
      {"#0 ^ - 2", inconsistent},         // a negation is not written directly
      {"#0 ^ 0.5", inconsistent},
      {"#3 ^ 0.5", none},
      {"2 ^ #3", none},
      {"2 ^ #0", inconsistent},
      {"sqrt( #1 )", length},
      {"sqrt( #0 )", inconsistent},
      {"sin( #2 )", none},
      {"sgn( #0 )", none},
      {"Arcsin( #3 )", angle},
      {"ln( #0 )", inconsistent},
      {"log( #3 )", none},
      {"abs( #0 )", length},
      {"round( #2 )", angle},
      {"- #1", {0, 2, false}},
      {"#4 * #0", inconsistent},          // the flag travels through products (and leaves no powers)
      {"#4", inconsistent},
      {"sin( #4 )", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    EXPECT_EQ(Of(c.spelling), c.dimension);
  }
  // The variable takes the dimension given for it, none when none is given.
  EXPECT_EQ(Of("x * #0", ExpressionKind::kYOfX, length), (Dimension{0, 2, false}));
  EXPECT_EQ(Of("x * #0", ExpressionKind::kYOfX), length);
  // Powers out of the records' range.
  EXPECT_TRUE(Of("#0 ^ 40000").inconsistent);
  EXPECT_EQ(Of("#3 ^ 40000"), none);
}

TEST_F(Dimensions, FunctionApplicationsTakeTheArgumentsDimension) {
  // f(x) = x^2 applied to a length is an area; g(x) = x + 1 cm applied to a length is a length.
  const NoParents none;
  CompiledExpression square = CompileExpression(Tokens("x ^ 2"), ExpressionKind::kYOfX, none).compiled;
  CompiledExpression shift = CompileExpression(Tokens("x + 1 cm"), ExpressionKind::kYOfX, none).compiled;
  FunctionCache c1, c2;
  parents_.parents().push_back({.name = "f", .function = &square, .functionParents = &none, .cache = &c1});
  parents_.parents().push_back({.name = "g", .function = &shift, .functionParents = &none, .cache = &c2});
  EXPECT_EQ(Of("@5( #0 )"), (Dimension{0, 2, false}));
  EXPECT_EQ(Of("@5( #2 )"), (Dimension{2, 0, false}));
  EXPECT_EQ(Of("@6( #0 )"), (Dimension{0, 1, false}));
  EXPECT_TRUE(Of("@6( #2 )").inconsistent);
  EXPECT_TRUE(Of("@0( 2 )").inconsistent);  // a length is no function
}

// Invariants of the algebra over random sub-expressions P and Q: products add powers, quotients
// subtract them, whole powers scale them, square roots of squares give back the operand, sums need
// equal powers.
TEST_F(Dimensions, AlgebraInvariants) {
  std::mt19937 random(99);
  for (int round = 0; round < 800; ++round) {
    const auto p = test::RandomFormula(random, {.parentCount = 4, .functions = false, .maxDepth = 2});
    const auto q = test::RandomFormula(random, {.parentCount = 4, .functions = false, .maxDepth = 2});
    const auto pt = test::FormulaTokens(*p, false);
    const auto qt = test::FormulaTokens(*q, false);
    auto join = [&](std::vector<ExpressionToken> a, std::vector<ExpressionToken> middle, std::vector<ExpressionToken> b) {
      std::vector<ExpressionToken> all = {kTokenOpen};
      all.insert(all.end(), a.begin(), a.end());
      all.push_back(kTokenClose);
      all.insert(all.end(), middle.begin(), middle.end());
      if (!b.empty()) {
        all.push_back(kTokenOpen);
        all.insert(all.end(), b.begin(), b.end());
        all.push_back(kTokenClose);
      }
      return all;
    };
    auto dimension = [&](const std::vector<ExpressionToken>& tokens) {
      const CompileOutput output = CompileExpression(tokens, ExpressionKind::kCalculation, parents_);
      EXPECT_EQ(output.result, CompileResult::kOk);
      return ExpressionDimension(output.compiled, test::RemappedParents(parents_, output.parents));
    };
    const Dimension dp = dimension(pt);
    const Dimension dq = dimension(qt);
    SCOPED_TRACE(ExpressionToPlainText(pt, ExpressionKind::kCalculation, &parents_) + "  and  " +
                 ExpressionToPlainText(qt, ExpressionKind::kCalculation, &parents_));
    // An inconsistent result has no powers.
    auto settled = [](Dimension d) { return d.inconsistent ? Dimension{0, 0, true} : d; };
    const Dimension product = dimension(join(pt, {kTokenTimes}, qt));
    EXPECT_EQ(product, settled({dp.anglePower + dq.anglePower, dp.distancePower + dq.distancePower,
                                dp.inconsistent || dq.inconsistent}));
    const Dimension quotient = dimension(join(pt, {kTokenDivide}, qt));
    EXPECT_EQ(quotient, settled({dp.anglePower - dq.anglePower, dp.distancePower - dq.distancePower,
                                 dp.inconsistent || dq.inconsistent}));
    const Dimension cube = dimension(join(pt, {kTokenPower, 3}, {}));
    EXPECT_EQ(cube, settled({3 * dp.anglePower, 3 * dp.distancePower, dp.inconsistent}));
    std::vector<ExpressionToken> rootOfSquare = {FunctionToken(kFnSqrt)};
    const auto square = join(pt, {kTokenTimes}, pt);
    rootOfSquare.insert(rootOfSquare.end(), square.begin(), square.end());
    rootOfSquare.push_back(kTokenClose);
    EXPECT_EQ(dimension(rootOfSquare), dp);
    const Dimension sum = dimension(join(pt, {kTokenPlus}, qt));
    EXPECT_EQ(sum.inconsistent, dp.inconsistent || dq.inconsistent || dp.anglePower != dq.anglePower ||
                                    dp.distancePower != dq.distancePower);
    EXPECT_EQ(dimension(join(pt, {kTokenMinus}, pt)), dp);
  }
}

}  // namespace
}  // namespace plinthora
