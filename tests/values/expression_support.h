#pragma once
// Shared pieces of the expression tests: parents whose values, dimensions, names and functions a
// test sets directly; a fixture that owns the document units; token spelling helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/sketch.h"
#include "values/expression_eval.h"
#include "values/expression_parents.h"
#include "values/expressions.h"
#include "values/units.h"

namespace plinthora {

inline void PrintTo(CompileResult result, std::ostream* os) { *os << "compile result " << static_cast<int>(result); }
inline void PrintTo(const Dimension& d, std::ostream* os) {
  *os << "(angle " << d.anglePower << ", distance " << d.distancePower << (d.inconsistent ? ", inconsistent)" : ")");
}

namespace test {

// One parent of an expression as a test describes it.
struct TestParent {
  std::string name = "m";
  std::optional<double> value{};
  Dimension dimension{};
  const void* identity = nullptr;  // null: its own object
  bool measurementName = false;    // shown under a measurement's default name
  std::string labelMarkup{};       // when set, the label is this markup instead of a Text of the name
  // A function parent: its compiled form, its own parents and its cache.
  CompiledExpression* function = nullptr;
  const ExpressionParents* functionParents = nullptr;
  FunctionCache* cache = nullptr;
};

class TestParents : public ExpressionParents {
 public:
  TestParents() = default;
  explicit TestParents(std::vector<TestParent> parents) : parents_(std::move(parents)) {}

  std::vector<TestParent>& parents() { return parents_; }
  // How often each parent's value was read.
  mutable std::vector<int> reads;

  int Count() const override { return static_cast<int>(parents_.size()); }
  const void* Identity(int index) const override { return At(index).identity; }
  std::string Name(int index) const override { return At(index).name; }
  bool Value(int index, double& value) const override {
    if (reads.size() < parents_.size()) reads.resize(parents_.size());
    ++reads[static_cast<std::size_t>(index)];
    if (!At(index).value) return false;
    value = *At(index).value;
    return true;
  }
  Dimension ValueDimension(int index) const override { return At(index).dimension; }
  FunctionRef Function(int index) const override {
    const TestParent& p = At(index);
    return {p.function, p.functionParents, p.cache};
  }
  MfsResult Label(int index, MfsNode* parent, MfsNode** out) const override;
  bool ShowsMeasurementName(int index) const override { return At(index).measurementName; }

 private:
  const TestParent& At(int index) const { return parents_.at(static_cast<std::size_t>(index)); }
  std::vector<TestParent> parents_;
};

// The new parent list of a compile, seen through the list the tokens referenced: position i is
// current parent `order[i]`.
class RemappedParents : public ExpressionParents {
 public:
  RemappedParents(const ExpressionParents& current, std::vector<int> order) : current_(current), order_(std::move(order)) {}
  int Count() const override { return static_cast<int>(order_.size()); }
  std::string Name(int index) const override { return current_.Name(Old(index)); }
  bool Value(int index, double& value) const override { return current_.Value(Old(index), value); }
  Dimension ValueDimension(int index) const override { return current_.ValueDimension(Old(index)); }
  FunctionRef Function(int index) const override { return current_.Function(Old(index)); }
  MfsResult Label(int index, MfsNode* parent, MfsNode** out) const override {
    return current_.Label(Old(index), parent, out);
  }
  bool ShowsMeasurementName(int index) const override { return current_.ShowsMeasurementName(Old(index)); }

 private:
  int Old(int index) const { return order_.at(static_cast<std::size_t>(index)); }
  const ExpressionParents& current_;
  std::vector<int> order_;
};

// Runs a test with the application's options as the document's (no sketch current), at 96 pixels
// per inch, and puts everything back afterwards.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheEngine().preferences.options;
    savedResolution_ = TheEngine().preferences.resolutionInEffect;
    savedSeparator_ = TheEngine().preferences.decimalSeparator;
    savedSketch_ = SetCurrentSketch(nullptr);
    SetScreenResolution(96);
    Options().angleUnit = kUnitDegrees;
    Options().distanceUnit = kUnitCentimetres;
  }
  void TearDown() override {
    TheEngine().preferences.options = saved_;
    TheEngine().preferences.resolutionInEffect = savedResolution_;
    TheEngine().preferences.decimalSeparator = savedSeparator_;
    SetCurrentSketch(savedSketch_);
  }
  static OptionsBlock& Options() { return TheEngine().preferences.options; }

 private:
  OptionsBlock saved_;
  std::uint16_t savedResolution_ = 96;
  std::string savedSeparator_;
  Sketch* savedSketch_ = nullptr;
};

// Tokens from a compact spelling, one token per word: digits and "." as themselves (a run of them
// is one number: "12.5" is four tokens), "(" ")" "pi" "e" "x" "+" "-" "*" "/" "^" "neg",
// "rad" "deg" "ddeg" "pix" "cm" "in", a function name followed by "(" ("sin("), "#k" a reference
// to parent k, "@k(" an application of parent k, "end" the end marker, "?NNNN" a raw code.
std::vector<ExpressionToken> Tokens(std::string_view spelling);

// Compiles a spelling against parents (as a calculation unless a kind is given).
CompileOutput Compile(std::string_view spelling, const ParentIdentities& parents,
                      ExpressionKind kind = ExpressionKind::kCalculation);

// Compiles and evaluates; none when the compile fails too.
std::optional<double> Evaluate(std::string_view spelling, const ExpressionParents& parents,
                               ExpressionKind kind = ExpressionKind::kCalculation);

// ---- random expressions with an independent evaluation ----

// One node of a generated formula.
struct Formula {
  enum Type { kNumber, kPi, kE, kReference, kVariable, kNegate, kBinary, kFunction, kApplication };
  Type type = kNumber;
  std::string digits{};  // kNumber: as typed ("12.5")
  ExpressionToken unit = 0;  // kNumber: the unit token that follows it (256..258, 512..514), 0 for none
  int op = 0;          // kBinary: 0 + 1 - 2 * 3 / 4 ^
  int function = 0;    // kFunction: built-in function 0..12
  int parent = 0;      // kReference, kApplication
  std::unique_ptr<Formula> a{};
  std::unique_ptr<Formula> b{};
};

struct FormulaOptions {
  int parentCount = 0;             // references #0..#parentCount-1
  std::vector<int> functionParents{};  // parents that are functions (applications "@k(")
  bool variable = false;           // the variable may occur
  bool functions = true;           // built-in functions may occur
  bool units = false;              // numbers may carry angle and distance unit tokens
  int maxDepth = 4;
};

// Draws a formula from a seeded engine.
std::unique_ptr<Formula> RandomFormula(std::mt19937& random, const FormulaOptions& options, int depth = 0);

// The formula as tokens: fully parenthesised, or with the fewest parentheses that ordinary
// precedence (+ - below * / below negation below ^, ^ to the right) needs and sometimes an implied
// product ("2 pi", "3(x + 1)").
std::vector<ExpressionToken> FormulaTokens(const Formula& formula, bool fewestParentheses, std::mt19937* random = nullptr);

// What the formula should evaluate to, computed straight from its tree with the standard library:
// `values` are the parents' values, `functions` evaluate the function parents, `x` is the variable,
// `degrees` tells the angle unit and `distanceUnit` the distance unit (pixels, cm, inches at 96
// pixels per inch) in effect when it is evaluated. `magnitude` receives the largest intermediate
// magnitude.
struct FormulaContext {
  std::vector<std::optional<double>> values;
  std::vector<std::optional<double> (*)(double)> functions;  // by parent index; null: not a function
  double x = 0;
  bool degrees = false;
  int distanceUnit = 0;
};
std::optional<double> FormulaValue(const Formula& formula, const FormulaContext& context, double* magnitude);
// The same as a final result: not-a-number, which travels on inside a formula, fails at the end.
std::optional<double> FormulaResult(const Formula& formula, const FormulaContext& context, double* magnitude);

// Whether two outcomes agree: both fail, or both are values within `relative` of `scale`.
::testing::AssertionResult SameOutcome(std::optional<double> actual, std::optional<double> expected, double scale,
                                       double relative);

}  // namespace test
}  // namespace plinthora
