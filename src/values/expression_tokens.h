#pragma once
// Editable expression tokens: the sequence the calculator edits and documents store, one unsigned
// 16-bit code per token. Only the codes that numbers need are named here; the expression language
// (parsing, compiling, printing) builds on the same codes.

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
  kTokenMinus = 4097,
  kTokenTimes = 4098,
  kTokenDivide = 4099,
  kTokenPower = 4100,
  kTokenNegate = 4101,
};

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
