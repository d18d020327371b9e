#pragma once
// Turning doubles into the texts users read: numbers in formatted text (with scientific and
// infinity forms and the coefficient modes of equations), angles as multiples of pi, axis tick
// labels and ranges. These texts are for the user and write the decimal separator of the
// preferences (decimalSeparator: "." unless the desktop program sets its session's); FormatC, for
// texts read back, always writes ".". Neither depends on the process locale.

#include <cstdarg>
#include <string>
#include <string_view>

#include "text/mfs_node.h"

namespace plinthora {

// How a number is written into a coefficient position.
enum NumberMode : int {
  kNumberPlain = 0,                // zero and one written, no "+"
  kNumberTerm = 1,                 // an additive term: zero gives nothing, a positive number gets "+"
  kNumberLeadingCoefficient = 2,   // magnitude one gives only the sign ("-" or nothing)
  kNumberInnerCoefficient = 3,     // magnitude one gives only the sign ("-" or "+"), positive gets "+"
};

// The three forms of a number's exponent holder; the values are the holder Choice's selectors.
enum class NumberForm : int {
  kPlain = 1,       // the number alone
  kScientific = 2,  // the mantissa, then "·10" with the exponent raised
  kInfinity = 3,    // the sign, then the infinity sign
};

struct NumberParts {
  NumberForm form = NumberForm::kPlain;
  std::string number;    // the number Text: the value, the mantissa, or the sign of an infinity
  std::string exponent;  // the raised exponent in scientific form ("6", "-7")
  friend bool operator==(const NumberParts&, const NumberParts&) = default;
};

// The texts of a number with `precision` digits after the point (-1: free "%g" format) in a mode.
[[nodiscard]] NumberParts FormatNumberParts(double value, int precision, int mode);

// The nodes of a number inside a formatted text: the number Text, then the exponent holder, a
// Choice of (1) a Placeholder, (2) a Superscript of "·10" and the exponent Text, (3) the infinity
// Symbol. Texts remember these three nodes as a slot and rewrite them when the value changes.
struct NumberSlot {
  MfsNode* number = nullptr;
  MfsNode* holder = nullptr;
  MfsNode* exponent = nullptr;
};

// Builds a Row holding a slot's nodes under `parent` (null for a root); null when memory is short.
[[nodiscard]] MfsNode* BuildNumberNodes(MfsNode* parent, NumberSlot& slot);

// Writes the value into the slot's nodes (texts and the holder's form), marking what changed.
// Never fails: when memory is short the previous texts stay.
void FormatNumber(const NumberSlot& slot, double value, int precision, int mode);

// An angle in radians written into a sentence: a multiple of pi where it is one to within 0.001 of
// a twelfth ("Pi/6", "5Pi/12", "-Pi/2", "2Pi"; with `useSymbol` the pi character instead of "Pi"),
// otherwise a decimal number with trailing zeros trimmed to one digit after the point ("1.0").
[[nodiscard]] std::string AngleText(double radians, bool useSymbol);

// An axis tick number: a plain decimal with trailing zeros (and a bare point) removed, or for
// magnitudes below 9.9e-7 or above 9999999 a mantissa followed by "·10" and the exponent to raise.
struct TickLabel {
  std::string mantissa;
  std::string exponent;  // empty for the plain form
};
[[nodiscard]] TickLabel TickLabelText(double value);

// Two numbers for a dialog (a domain, a scale): each with as many decimals as its first
// significant digit needs (at most 3, numbers of at least 1 use 1), joined by `separator`; two
// numbers closer than 0.0001 are shown as one, and a single zero gives an empty text.
[[nodiscard]] std::string RangeText(double low, double high, std::string_view separator);

// A number printed by FormatC (its one "." the decimal point) with the user's decimal separator.
[[nodiscard]] std::string WithDecimalSeparator(std::string text);

// printf-style formatting with "." as the decimal point in every locale.
[[nodiscard]] std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plinthora
