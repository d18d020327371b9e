// Random formulas typed into the calculator as a user types them (digits, signs, "p" and "e",
// function names until the function appears, unit names), with references and function
// applications clicked: the keypad flags must let every keystroke through, the tokens must be the
// formula's, and the typed calculation must evaluate to the straightforward value.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "shell/calculator_editor.h"
#include "shell/string_lists.h"
#include "values/expression_support.h"

namespace plinthora {
namespace {

using test::TestParents;

class TypingHost final : public CalculatorHost {
 public:
  explicit TypingHost(const TestParents& parents) : parents_(parents) {}
  [[nodiscard]] const ExpressionParents& Parents() const override { return parents_; }

 private:
  const TestParents& parents_;
};

class TypingFormulas : public test::ExpressionTest {};

// Types one token the way a user would; false when the editor did not take it.
bool TypeToken(CalculatorEditor& editor, ExpressionToken token) {
  const std::size_t before = editor.Tokens().size();
  auto type = [&editor](char c) { (void)editor.Type(std::string_view(&c, 1)); };
  if (IsDigitToken(token)) {
    type(static_cast<char>('0' + token));
  } else if (token == kTokenDecimalPoint) {
    type('.');
  } else if (token == kTokenOpen) {
    type('(');
  } else if (token == kTokenClose) {
    type(')');
  } else if (token == kTokenPi) {
    type('p');
  } else if (token == kTokenE) {
    type('e');
  } else if (IsOperatorToken(token)) {
    type("+-*/^-"[token - kTokenPlus]);
  } else if (IsFunctionToken(token) || token == kTokenDistanceUnit + 1 || token == kTokenDistanceUnit + 2 ||
             token == kTokenAngleUnit || token == kTokenAngleUnit + 1) {
    // The name, letter by letter, until the editor completes it.
    std::string_view name;
    if (IsFunctionToken(token)) {
      name = ListString(kListCalculator, kBuiltInFunctions[token - kTokenFunction].nameItem);
    } else {
      const int item = IsDistanceUnitToken(token) ? 3 + (token - kTokenDistanceUnit) : 6 + (token - kTokenAngleUnit);
      name = ListString(kListUnits, item);
    }
    for (std::size_t i = 0; i < name.size() && editor.Tokens().size() == before; ++i) type(name[i]);
  } else {
    // References and applications are clicked; pixels and directed degrees come from the menu.
    editor.Insert(token);
  }
  return editor.Tokens().size() == before + 1 && editor.Tokens()[editor.Caret() - 1] == token;
}

TEST_F(TypingFormulas, TypedFormulasGiveTheirTokensAndValues) {
  const NoParents none;
  CompiledExpression cube = CompileExpression(test::Tokens("x ^ 3 - 2 x"), ExpressionKind::kYOfX, none).compiled;
  FunctionCache cache;
  TestParents parents({{.name = "a", .value = 2.75},
                       {.name = "b", .value = -41.5},
                       {.name = "c", .value = 0.125},
                       {.name = "f", .function = &cube, .functionParents = &none, .cache = &cache}});
  test::FormulaContext context;
  context.values = {2.75, -41.5, 0.125, std::nullopt};
  context.functions = {nullptr, nullptr, nullptr, [](double x) -> std::optional<double> {
    const double y = std::pow(x, 3) - 2 * x;
    if (std::isnan(y)) return std::nullopt;
    return y;
  }};
  context.degrees = Options().angleUnit != kUnitRadians;
  context.distanceUnit = Options().distanceUnit;
  TypingHost host(parents);
  std::mt19937 random(77);
  for (int round = 0; round < 1500; ++round) {
    const auto formula = test::RandomFormula(random, {.parentCount = 3, .functionParents = {3}, .units = true});
    std::vector<ExpressionToken> tokens = test::FormulaTokens(*formula, round % 3 != 0, &random);
    // A typed minus is always the one code that means both subtraction and negation.
    for (ExpressionToken& token : tokens) {
      if (token == kTokenNegate) token = kTokenMinus;
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << ": "
                                      << ExpressionToPlainText(tokens, ExpressionKind::kCalculation, &parents));
    CalculatorEditor editor(host, ExpressionKind::kCalculation);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      ASSERT_TRUE(TypeToken(editor, tokens[i])) << "token " << i << " (" << tokens[i] << ") not taken";
    }
    ASSERT_EQ(editor.Tokens(), tokens);
    ASSERT_TRUE(editor.Flags().ok);
    cache.Clear();
    const CalculatorPreview preview = editor.Preview();
    ASSERT_TRUE(preview.complete);
    double magnitude = 0;
    const std::optional<double> expected = test::FormulaResult(*formula, context, &magnitude);
    ASSERT_TRUE(test::SameOutcome(preview.hasValue ? std::optional<double>(preview.value) : std::nullopt, expected, 0,
                                  1e-12));
  }
}

}  // namespace
}  // namespace plinthora
