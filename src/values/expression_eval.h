#pragma once
// Evaluating compiled expressions and finding their dimension.
//
// Values are in display units: angle constants (held in radians) and distance constants (held in
// pixels) are converted to the document's units when evaluated, so an expression follows a change
// of units without being compiled again; trigonometric functions read their argument in the
// document's angle unit and inverse ones answer in it (directed). Infinities are values; a
// not-a-number result, a parent without a value, a square root or logarithm of a negative number
// and a fractional power of a negative number without a small odd denominator are failures.

#include <optional>
#include <string_view>

#include "values/expression_parents.h"

namespace plinthora {

// Function applications nest through function objects; deeper nesting than this fails (an
// evaluation), or is inconsistent (a dimension), rather than exhausting the stack.
inline constexpr int kMaxFunctionNesting = 64;

// The value of the compiled program with `parents` as its parent list, written into `value`; false
// on failure (`value` unchanged).
[[nodiscard]] bool EvaluateExpressionInto(const CompiledExpression& compiled, const ExpressionParents& parents,
                                          double& value);
// The same, none on failure. (In line, so that the optional is made where it is used: returned from
// a call, it comes back through memory in a way the processor cannot forward.)
[[nodiscard]] inline std::optional<double> EvaluateExpression(const CompiledExpression& compiled,
                                                              const ExpressionParents& parents) {
  double value = 0;
  if (!EvaluateExpressionInto(compiled, parents, value)) return std::nullopt;
  return value;
}

// The same evaluation run token by token, without the prepared form that evaluation keeps between
// uses: the reference that form is checked against. Agrees with EvaluateExpressionInto bit for bit.
[[nodiscard]] bool EvaluateExpressionByTokens(const CompiledExpression& compiled, const ExpressionParents& parents,
                                              double& value);

// A function applied to an argument with the cache rules: when the cache holds exactly this
// argument the cached result (or failure) is the answer; otherwise the argument is stored into the
// function's variable slot (constant entry 0), its expression evaluated on its own parents, and the
// outcome cached. Fails for a reference that is not a function.
[[nodiscard]] bool ApplyFunctionInto(const FunctionRef& function, double argument, double& value);
[[nodiscard]] inline std::optional<double> ApplyFunction(const FunctionRef& function, double argument) {
  double value = 0;
  if (!ApplyFunctionInto(function, argument, value)) return std::nullopt;
  return value;
}

// The dimension of the compiled program: `variable` is the dimension of a function's variable
// (none: dimensionless).
[[nodiscard]] Dimension ExpressionDimension(const CompiledExpression& compiled, const ExpressionParents& parents,
                                            std::optional<Dimension> variable = std::nullopt);

// ab for a negative base a and an exponent b that is not a whole number: read as n/q with q the
// first of 3, 5, 7, 9, 11 that fits to within 2e-13; odd n gives -|a|^b, even n |a|^b; none when
// no denominator fits. Every other power is std::pow.
[[nodiscard]] std::optional<double> ExpressionPower(double base, double exponent);

// The number a dialog field's text stands for (values/expressions.h, TextToTokens), compiled as a
// calculation without parents; none when the text is not a valid expression or its value is not a
// number.
[[nodiscard]] std::optional<double> TextToValue(std::string_view text);

}  // namespace plinthora
