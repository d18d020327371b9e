/*
 * Turns a number into the editable tokens that spell it. printf formats it, zeros trailing a
 * fraction are trimmed, and the mantissa's characters become digit, point and negation tokens. The
 * document's unit token follows, and an exponent is spelled as times ten to a power.
 */
#include "values/expression_tokens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {
namespace {

// Any character other than a digit, '.' or '-' yields no token.
void AppendCharacters(std::vector<ExpressionToken>& tokens, std::string_view text) {
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      tokens.push_back(static_cast<ExpressionToken>(kTokenDigit0 + (c - '0')));
    } else if (c == '.') {
      tokens.push_back(kTokenDecimalPoint);
    } else if (c == '-') {
      tokens.push_back(kTokenNegate);
    }
    // "+" signs carry nothing.
  }
}

}  // namespace

std::vector<ExpressionToken> NumberToExpressionTokens(double value, NumberTokenForm form, NumberUnit unit) {
  std::vector<ExpressionToken> tokens;
  if (!std::isfinite(value)) return tokens;
  // '%#.9g' gives nine significant digits and always a point; '%.7g' gives seven. Example: 1234.5
  // in value form prints 1234.50000 and is trimmed to 1234.5.
  const std::string text = form == NumberTokenForm::kValue ? FormatC("%#.9g", value) : FormatC("%.7g", value);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // Trimming only when there is a point keeps the zeros of a whole number such as 100.
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  const bool wrap = form == NumberTokenForm::kConstant && e != std::string::npos;
  if (wrap) tokens.push_back(kTokenOpen);
  AppendCharacters(tokens, mantissa);
  const OptionsBlock& options = DocumentOptions();
  if (unit == NumberUnit::kAngle) {
    // The clamp keeps the unit token within the three codes IsAngleUnitToken accepts, even for an
    // out-of-range option.
    tokens.push_back(static_cast<ExpressionToken>(kTokenAngleUnit + std::clamp(options.angleUnit, 0, 2)));
  } else if (unit == NumberUnit::kDistance) {
    tokens.push_back(static_cast<ExpressionToken>(kTokenDistanceUnit + std::clamp(options.distanceUnit, 0, 2)));
  }
  if (e != std::string::npos) {
    // Example: 1.5e-07 becomes 1 . 5, times, 1 0, power, negate, 7; the exponent loses its sign
    // and leading zeros but keeps at least one digit.
    tokens.insert(tokens.end(), {kTokenTimes, kTokenDigit0 + 1, kTokenDigit0, kTokenPower});
    std::string_view exponent = std::string_view(text).substr(e + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    if (negative) tokens.push_back(kTokenNegate);
    AppendCharacters(tokens, exponent);
  }
  if (wrap) tokens.push_back(kTokenClose);
  return tokens;
}

}  // namespace plinthora
