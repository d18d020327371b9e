#pragma once
// Editable expression tokens: the sequence the calculator edits and documents store, one unsigned
// 16-bit code per token, in reading order. The expression language (values/expressions.h) compiles,
// prints and typesets the same codes.

#include <cstdint>
#include <vector>

namespace plinthora {

using ExpressionToken = std::uint16_t;

enum : ExpressionToken {
  kTokenDigit0 = 0,         // digits 0..9 are their own codes
  kTokenDecimalPoint = 10,
  kTokenOpen = 11,          // "("
  kTokenClose = 12,         // ")"
  kTokenPi = 13,
  kTokenE = 14,
  kTokenVariable = 15,      // a function's independent variable
  kTokenAngleUnit = 256,    // + angle unit: a number in radians, degrees or directed degrees
  kTokenDistanceUnit = 512, // + distance unit: a number in pixels, cm or inches
  kTokenPlus = 4096,
  kTokenMinus = 4097,       // binary; at the start of an operand it means negation
  kTokenTimes = 4098,
  kTokenDivide = 4099,
  kTokenPower = 4100,
  kTokenNegate = 4101,
  kTokenEnd = 4102,         // the compiler's end-of-input marker; never stored
  kTokenFunction = 0x2000,  // + built-in function 0..12, applied to a parenthesised argument
  kTokenReference = 0x6000, // + k: the value of parent k of the owner
  kTokenApplication = 0x7000,  // + k: parent k, a function, applied to a parenthesised argument
};

inline constexpr int kBuiltInFunctionCount = 13;
// Parent indices that references can carry (the low 12 bits).
inline constexpr int kMaxReferenceIndex = 0x0FFF;

[[nodiscard]] constexpr bool IsDigitToken(ExpressionToken t) { return t <= 9; }
[[nodiscard]] constexpr bool IsAngleUnitToken(ExpressionToken t) { return t >= kTokenAngleUnit && t <= kTokenAngleUnit + 2; }
[[nodiscard]] constexpr bool IsDistanceUnitToken(ExpressionToken t) {
  return t >= kTokenDistanceUnit && t <= kTokenDistanceUnit + 2;
}
[[nodiscard]] constexpr bool IsOperatorToken(ExpressionToken t) { return t >= kTokenPlus && t <= kTokenNegate; }
[[nodiscard]] constexpr bool IsFunctionToken(ExpressionToken t) {
  return t >= kTokenFunction && t < kTokenFunction + kBuiltInFunctionCount;
}
[[nodiscard]] constexpr bool IsReferenceToken(ExpressionToken t) {
  return t >= kTokenReference && t <= kTokenReference + kMaxReferenceIndex;
}
[[nodiscard]] constexpr bool IsApplicationToken(ExpressionToken t) {
  return t >= kTokenApplication && t <= kTokenApplication + kMaxReferenceIndex;
}
// Tokens that open a parenthesis: "(", a built-in function, a function application.
[[nodiscard]] constexpr bool IsOpeningToken(ExpressionToken t) {
  return t == kTokenOpen || IsFunctionToken(t) || IsApplicationToken(t);
}
[[nodiscard]] constexpr ExpressionToken FunctionToken(int function) {
  return static_cast<ExpressionToken>(kTokenFunction + function);
}
[[nodiscard]] constexpr ExpressionToken ReferenceToken(int parent) {
  return static_cast<ExpressionToken>(kTokenReference + parent);
}
[[nodiscard]] constexpr ExpressionToken ApplicationToken(int parent) {
  return static_cast<ExpressionToken>(kTokenApplication + parent);
}
// The parent index of a reference or function application.
[[nodiscard]] constexpr int ParentIndexOf(ExpressionToken t) { return t & kMaxReferenceIndex; }

// Which unit token follows a number's mantissa.
enum class NumberUnit { kNone, kAngle, kDistance };

// The two token forms of a number:
//  - value form, for a number that becomes an expression (a parameter's value): nine significant
//    digits, trailing zeros after the point dropped;
//  - constant form, for a compiled constant turned back into tokens: seven significant digits, a
//    number with an exponent wrapped in parentheses.
// An exponent is written as "x 1 0 ^" and its digits; "-" is the negation token. With a unit the
// mantissa is followed by the document's angle or distance unit token. Infinities and NaN have no
// token form (empty result).
enum class NumberTokenForm { kValue, kConstant };
[[nodiscard]] std::vector<ExpressionToken> NumberToExpressionTokens(double value, NumberTokenForm form,
                                                                    NumberUnit unit);

}  // namespace plinthora
