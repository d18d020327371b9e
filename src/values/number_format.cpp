/*
 * Turns doubles into the texts users read. FormatC prints with printf and puts '.' back where the
 * process locale uses another decimal point. WithDecimalSeparator then swaps that '.' for the
 * preferences' separator, and the user texts here pass through both in that order.
 * FormatNumberParts chooses a number's form and its strings. BuildNumberNodes makes the Row whose
 * three remembered nodes FormatNumber later rewrites from those parts, so a slot must come from
 * BuildNumberNodes before FormatNumber uses it. AngleText, TickLabelText and RangeText each return
 * a plain string for sentences, axis ticks and dialogs.
 */
#include "values/number_format.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

#include "core/sketch.h"
#include "shell/string_lists.h"
#include "text/symbol_font.h"

namespace plinthora {
namespace {

// Above these a negative number printed with p decimals (p = 0..6) would read as "-0".
constexpr std::array<double, 7> kNegativeZeroLimits = {-0.5, -0.05, -0.005, -0.0005, -0.00005, -0.000005, -0.0000005};

// The exponent of a printed number without "+" and leading zeros, a "-" kept ("e+06" -> "6").
std::string TrimExponent(std::string_view exponent) {
  std::string out;
  std::size_t i = 0;
  if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) {
    if (exponent[i] == '-') out.push_back('-');
    ++i;
  }
  while (i + 1 < exponent.size() && exponent[i] == '0') ++i;
  out.append(exponent.substr(i));
  return out;
}

// Removes zeros after the decimal point, and the point when nothing is left after it.
void TrimDecimals(std::string& text, bool dropBarePoint) {
  // Without a point the zeros are integer digits, and "100" must stay "100".
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (dropBarePoint && !text.empty() && text.back() == '.') text.pop_back();
}

std::string_view TimesTen() { return ListString(kListMisc, 46); }

}  // namespace

std::string WithDecimalSeparator(std::string text) {
  const std::string& separator = TheEngine().preferences.decimalSeparator;
  // Only the first '.' is replaced; FormatC output holds at most one decimal point.
  if (separator == "." || separator.empty()) return text;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

std::string FormatC(const char* format, ...) {
  std::array<char, 512> buffer{};
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf returns the length it would have needed, so a longer text is cut to the 511
  // characters the buffer holds. A negative result gives an empty text.
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  std::string text(buffer.data(), length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1));
  // The process locale may use another decimal point; the program always writes ".".
  const std::string_view point = std::localeconv()->decimal_point;
  if (point.empty() || point == ".") return text;
  std::string out;
  // The locale's point can be longer than one byte, so each match is replaced whole and the scan
  // skips past it.
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, point.size(), point) == 0) {
      out.push_back('.');
      i += point.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

NumberParts FormatNumberParts(double value, int precision, int mode) {
  NumberParts parts;
  // Precision is clamped to -1..15; for example, 20 prints 15 decimals.
  const int p = precision < -1 ? -1 : precision > 15 ? 15 : precision;
  const bool signedMode = mode == kNumberTerm || mode == kNumberInnerCoefficient;
  if (std::isinf(value)) {
    parts.form = NumberForm::kInfinity;
    parts.number = std::string(value < 0 ? "-" : signedMode ? "+" : "");
    return parts;
  }
  // NaN also takes this branch; "%g" prints it without an 'e', so it comes back in plain form.
  if (std::fabs(value) > 1000000.0 || std::isnan(value)) {
    // Scientific: "g" with one more significant digit than the decimals asked for.
    std::string text = WithDecimalSeparator(p == -1  ? FormatC("%g", value)
                                            : p == 0 ? FormatC("%.0g", value)
                                                     : FormatC("%#.*g", p + 1, value));
    if (signedMode && value > 0) text = "+" + text;
    // For example, 2500000 with p = 2 prints "%#.3g" as "2.50e+06", which splits into mantissa
    // "2.50" and exponent "6".
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
      parts.form = NumberForm::kPlain;
      parts.number = text;
      return parts;
    }
    parts.form = NumberForm::kScientific;
    parts.number = text.substr(0, e);
    parts.exponent = TrimExponent(std::string_view(text).substr(e + 1));
    return parts;
  }
  // -0.0 == 0 holds, so this assignment turns a negative zero into +0 before it is printed.
  if (value == 0) value = 0.0;  // never a negative zero
  // In plain mode a small negative that would round to zero becomes 0. For example, -0.004 with p
  // = 2 lies above -0.005, so it prints "0.00" instead of "-0.00". Free format (p = -1) and the
  // other modes are not adjusted.
  if (mode == kNumberPlain && p >= 0 && p <= 6 && value < 0 && value > kNegativeZeroLimits[static_cast<std::size_t>(p)])
    value = 0.0;
  parts.form = NumberForm::kPlain;
  // A zero term leaves the number text empty, so the term disappears from the equation.
  if (mode == kNumberTerm && value == 0) return parts;
  // A coefficient of 1 or -1 shows only its sign, so a product reads "x" or "-x" instead of "1x".
  if ((mode == kNumberLeadingCoefficient || mode == kNumberInnerCoefficient) && std::fabs(value) == 1) {
    parts.number = std::string(value < 0 ? "-" : mode == kNumberInnerCoefficient ? "+" : "");
    return parts;
  }
  parts.number = WithDecimalSeparator(p == -1  ? FormatC("%g", value)
                                      : p == 0 ? FormatC("%.0f", value)
                                               : FormatC("%#.*f", p, value));
  // Term and inner-coefficient modes put '+' before positive numbers so they read as a continued
  // sum.
  if (signedMode && value > 0) parts.number = "+" + parts.number;
  return parts;
}

MfsNode* BuildNumberNodes(MfsNode* parent, NumberSlot& slot) {
  MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
  if (row == nullptr) return nullptr;
  MfsNode* number = MfsNewText(row, "");
  MfsNode* holder = MfsNewNode(kMfsChoice, row, 0);
  MfsNode* plain = MfsNewNode(kMfsPlaceholder, nullptr, 0);
  MfsNode* scientific = MfsNewNode(kMfsSuperscript, nullptr, 0);
  MfsNode* infinity = MfsNewSymbol(nullptr, kSymbolInfinity);
  MfsNode* exponent = nullptr;
  // The "·10" text and then the empty exponent text go into the superscript in that order. The
  // assignment inside the condition keeps the exponent node for the slot.
  bool built = number != nullptr && holder != nullptr && plain != nullptr && scientific != nullptr &&
               infinity != nullptr && MfsNewText(scientific, TimesTen()) != nullptr &&
               (exponent = MfsNewText(scientific, "")) != nullptr;
  // The alternatives are created parentless and are attached only by MfsChoiceAppend. Any
  // alternative left unattached after a failure is freed here, and freeing the row releases the
  // attached ones with it.
  for (MfsNode* alternative : {plain, scientific, infinity}) {
    if (built && MfsChoiceAppend(holder, alternative)) continue;
    built = false;
    if (alternative != nullptr && alternative->parent == nullptr) MfsFreeNode(alternative);
  }
  if (!built) {
    MfsFreeNode(row);
    return nullptr;
  }
  // The holder starts in plain form, the selector NumberForm::kPlain.
  MfsSetChoice(holder, static_cast<std::int32_t>(NumberForm::kPlain));
  slot = {number, holder, exponent};
  // The row is attached last, so a failure above leaves `parent` untouched.
  return MfsAppendChild(parent, row);
}

void FormatNumber(const NumberSlot& slot, double value, int precision, int mode) {
  // FormatNumberParts builds std::strings that can throw. On bad_alloc, the texts already written
  // stay as they are.
  try {
    const NumberParts parts = FormatNumberParts(value, precision, mode);
    MfsSetText(slot.number, parts.number);
    // The exponent text is written only for scientific form; in the other forms it is hidden by
    // the holder's choice.
    if (parts.form == NumberForm::kScientific) MfsSetText(slot.exponent, parts.exponent);
    MfsSetChoice(slot.holder, static_cast<std::int32_t>(parts.form));
  } catch (const std::bad_alloc&) {
    // The previous texts stay.
  }
}

std::string AngleText(double radians, bool useSymbol) {
  // Clears a negative zero so it cannot print as "-0".
  if (radians == 0) radians = 0.0;
  // The angle is measured in twelfths of pi; for example, pi/4 gives 3.
  const double twelfths = radians * 12.0 / std::numbers::pi;
  // The bound keeps the rounded value in the range of long long.
  if (std::isfinite(twelfths) && std::fabs(twelfths) < 1e9) {
    const auto k = static_cast<long long>(std::floor(twelfths + 0.5));
    if (k != 0 && std::fabs(twelfths - static_cast<double>(k)) < 0.001) {
      long long numerator = k < 0 ? -k : k;
      long long denominator = 12;
      // Reduces k/12. For example, k = 9 stays 9/12 after halving, then the factor loop gives
      // "3Pi/4". For k = 24, halving gives 6/3, then numerator % denominator == 0 gives "2Pi".
      while (numerator % 2 == 0 && denominator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
      }
      if (denominator % numerator == 0) {
        denominator /= numerator;
        numerator = 1;
      } else if (numerator % denominator == 0) {
        numerator /= denominator;
        denominator = 1;
      }
      // Removes any common factor left from 3 upward; for example, 9/12 ends as 3/4.
      for (long long f = 3; f < denominator; ++f) {
        while (numerator % f == 0 && denominator % f == 0) {
          numerator /= f;
          denominator /= f;
        }
      }
      std::string text = k < 0 ? "-" : "";
      // A numerator of 1 is omitted, giving "Pi/4" instead of "1Pi/4".
      if (numerator > 1) text += std::to_string(numerator);
      text += useSymbol ? Utf8Of(SymbolToUnicode(kSymbolPi)) : std::string("Pi");
      if (denominator > 1) {
        text.push_back('/');
        text += std::to_string(denominator);
      }
      return text;
    }
  }
  // Three decimals, with one more below 0.01 twelfths and another below 0.001, so tiny angles keep
  // significant digits.
  int digits = 3;
  if (std::fabs(twelfths) < 0.01) ++digits;
  if (std::fabs(twelfths) < 0.001) ++digits;
  // The fixed form must fit a 32-byte buffer: integer digits, point, decimals, sign, terminator.
  const double magnitude = std::fabs(radians);
  // For example, 1234.5 has log10 of about 3.09, which gives 4 integer digits.
  const int integerDigits = magnitude >= 1 && std::isfinite(magnitude) ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
  // Infinite or oversized values fall back to "%g".
  const bool fixed = std::isfinite(radians) && integerDigits + digits + 3 <= 32;
  std::string text = fixed ? FormatC("%#.*f", digits, radians) : FormatC("%#.*g", digits, radians);
  // Trailing zeros go while one digit stays after the point; an exponent is left alone.
  if (text.find('e') == std::string::npos && text.find('.') != std::string::npos) {
    while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  }
  return WithDecimalSeparator(std::move(text));
}

TickLabel TickLabelText(double value) {
  TickLabel label;
  if (value == 0) value = 0.0;
  const double magnitude = std::fabs(value);
  // Very small or very large magnitudes split into mantissa and exponent. For example, 12345678
  // prints "1.234568e+07", which gives mantissa "1.234568" and exponent "7".
  if (value != 0 && (magnitude < 0.00000099 || magnitude > 9999999)) {
    const std::string text = FormatC("%e", value);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
      label.mantissa = text.substr(0, e);
      TrimDecimals(label.mantissa, true);
      label.mantissa = WithDecimalSeparator(std::move(label.mantissa));
      label.mantissa += TimesTen();
      label.exponent = TrimExponent(std::string_view(text).substr(e + 1));
      return label;
    }
    label.mantissa = text;  // inf or nan
    return label;
  }
  // "%f" prints six decimals before trimming; for example, 2.5 becomes "2.500000", then "2.5", and
  // 3 becomes "3".
  label.mantissa = FormatC("%f", value);
  TrimDecimals(label.mantissa, true);
  label.mantissa = WithDecimalSeparator(std::move(label.mantissa));
  return label;
}

std::string RangeText(double low, double high, std::string_view separator) {
  // For example, 0.05 gets 2 decimals because 0.5 < 1 but 5 is not. A value of 0.0004 stops at 3
  // and prints "0.000".
  const auto decimals = [](double x) {
    const double magnitude = std::fabs(x);
    if (magnitude >= 1) return 1;
    int places = 1;
    while (places < 3 && magnitude * std::pow(10.0, places) < 1) ++places;
    return places;
  };
  // Nearly equal bounds are shown once, using low's decimals.
  if (std::fabs(high - low) < 0.0001) {
    // Only an exact zero gives the empty text.
    if (low == 0) return {};
    return WithDecimalSeparator(FormatC("%.*f", decimals(low), low));
  }
  // Each number on its own: the separator between them may hold a point of its own.
  std::string text = WithDecimalSeparator(FormatC("%.*f", decimals(low), low));
  text += separator;
  text += WithDecimalSeparator(FormatC("%.*f", decimals(high), high));
  return text;
}

}  // namespace plinthora
