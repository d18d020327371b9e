#pragma once
// The compiled form of an expression and the state a function object keeps beside it: plain value
// types that object payloads hold, so they sit with the model while the compiler, the evaluator
// and the typesetter (values/expressions.h and its neighbours) work on them.

#include <cstdint>
#include <vector>

#include "values/dimension.h"

namespace plinthora {

// Which variable an expression has: the four function forms, or none for a calculation. Other
// numbers compile as calculations.
enum class ExpressionKind : std::int32_t {
  kYOfX = 0,        // y = f(x)
  kXOfY = 1,        // x = f(y)
  kROfTheta = 2,    // r = f(theta)
  kThetaOfR = 3,    // theta = f(r)
  kCalculation = 4, // no variable
};
inline constexpr int kExpressionKindCount = 5;

[[nodiscard]] constexpr bool IsFunctionKind(ExpressionKind kind) {
  return kind >= ExpressionKind::kYOfX && kind <= ExpressionKind::kThetaOfR;
}

// Compiled tokens are (class << 12) | index.
enum CompiledClass : int {
  kClassOperator = 1,     // 0 +, 1 -, 2 x, 3 /, 4 ^, 5 negation
  kClassFunction = 2,     // built-in function 0..12
  kClassConstant = 3,     // constant entry; in functions entry 0 is the variable
  kClassAngle = 4,        // constant entry held in radians
  kClassDistance = 5,     // constant entry held in pixels
  kClassValue = 6,        // value of parent index
  kClassApplication = 7,  // function parent index applied to the value on top of the stack
};

enum ExpressionOperator : int { kOpPlus = 0, kOpMinus = 1, kOpTimes = 2, kOpDivide = 3, kOpPower = 4, kOpNegate = 5 };

using CompiledToken = std::uint16_t;
[[nodiscard]] constexpr CompiledToken MakeCompiledToken(int cls, int index) {
  return static_cast<CompiledToken>((cls << 12) | (index & 0x0FFF));
}
[[nodiscard]] constexpr int CompiledClassOf(CompiledToken t) { return t >> 12; }
[[nodiscard]] constexpr int CompiledIndexOf(CompiledToken t) { return t & 0x0FFF; }

// The compiled form. Invariants after a successful compile: every index of a constant class is
// below constants.size(); every parent index is below the new parent count; in functions entry 0
// exists and is the variable's slot.
struct CompiledExpression {
  std::vector<CompiledToken> tokens;  // postfix program
  std::vector<double> constants;
  Dimension dimension;
  ExpressionKind kind = ExpressionKind::kCalculation;
  friend bool operator==(const CompiledExpression&, const CompiledExpression&) = default;
};

// The function cache of a function object: the last argument it was applied to and what came of
// it. It lives between two recomputations of the function, which clear it.
struct FunctionCache {
  bool valid = false;        // `argument` holds the last argument
  double argument = 0;
  bool resultValid = false;  // the application gave `result`; false: it failed
  double result = 0;
  void Clear() { *this = FunctionCache{}; }
};

}  // namespace plinthora
