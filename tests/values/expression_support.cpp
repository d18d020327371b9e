/*
 * Test helpers for the expression compiler: they turn a compact spelling into tokens and compile
 * or evaluate it, and they draw random formula trees with an evaluator that works from the tree
 * alone. A Formula from RandomFormula goes to FormulaTokens, which writes it fully parenthesised
 * or with the fewest parentheses. Tests compile those tokens and compare the program's value with
 * FormulaResult through SameOutcome. Evaluate and the typesetting tests read parents through
 * RemappedParents, because a compile numbers parents in the order its tokens referenced them.
 */
#include "values/expression_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <sstream>

#include "text/mfs_parse.h"

namespace plinthora::test {

// With no markup the base class builds the label; otherwise the markup is parsed from a local view
// onto the stored string and attached under parent.
MfsResult TestParents::Label(int index, MfsNode* parent, MfsNode** out) const {
  const TestParent& p = At(index);
  if (p.labelMarkup.empty()) return ExpressionParents::Label(index, parent, out);
  std::string_view cursor = p.labelMarkup;
  return MfsParse(cursor, nullptr, parent, out);
}

// Each whitespace-separated word is tried against the fixed words, then the function spellings,
// then the "#", "@" and "?" prefixes, and last character by character. So "12.5" gives the digit
// tokens 1 and 2, the decimal point, then 5. An empty or all-blank spelling gives no tokens.
std::vector<ExpressionToken> Tokens(std::string_view spelling) {
  static const std::pair<std::string_view, ExpressionToken> kWords[] = {
      {"(", kTokenOpen},         {")", kTokenClose},      {"pi", kTokenPi},
      {"e", kTokenE},            {"x", kTokenVariable},   {"+", kTokenPlus},
      {"-", kTokenMinus},        {"*", kTokenTimes},      {"/", kTokenDivide},
      {"^", kTokenPower},        {"neg", kTokenNegate},   {"end", kTokenEnd},
      {"rad", kTokenAngleUnit},  {"deg", kTokenAngleUnit + 1}, {"ddeg", kTokenAngleUnit + 2},
      {"pix", kTokenDistanceUnit}, {"cm", kTokenDistanceUnit + 1}, {"in", kTokenDistanceUnit + 2},
  };
  // Position f in this list becomes kTokenFunction + f, so the order is the built-in function
  // numbering; each spelling includes "(" because the function token itself opens the argument.
  static const std::string_view kFunctions[] = {"sin(", "cos(", "tan(", "Arcsin(", "Arccos(", "Arctan(", "abs(",
                                                "sqrt(", "ln(", "log(", "sgn(", "round(", "trunc("};
  std::vector<ExpressionToken> tokens;
  std::istringstream words{std::string(spelling)};
  std::string word;
  while (words >> word) {
    bool found = false;
    // Every fixed word is compared without stopping early; no two spellings are equal, so at most
    // one matches.
    for (const auto& [text, token] : kWords) {
      if (word == text) {
        tokens.push_back(token);
        found = true;
      }
    }
    for (int f = 0; f < kBuiltInFunctionCount && !found; ++f) {
      if (word == kFunctions[f]) {
        tokens.push_back(static_cast<ExpressionToken>(kTokenFunction + f));
        found = true;
      }
    }
    if (found) continue;
    // The stream never yields an empty word, so word[0] exists.
    if (word[0] == '#') {
      // std::atoi reads the digits after the prefix and stops at the first other character: "#12"
      // becomes kTokenReference + 12.
      tokens.push_back(static_cast<ExpressionToken>(kTokenReference + std::atoi(word.c_str() + 1)));
    } else if (word[0] == '@') {
      // For "@4(" the "(" stops std::atoi, giving kTokenApplication + 4; the application token
      // opens its argument as a function token does.
      tokens.push_back(static_cast<ExpressionToken>(kTokenApplication + std::atoi(word.c_str() + 1)));
    } else if (word[0] == '?') {
      // "?NNNN" passes a code through unchecked, so tests can feed tokens that have no spelling.
      tokens.push_back(static_cast<ExpressionToken>(std::atoi(word.c_str() + 1)));
    } else {
      // Any other character records a non-fatal failure, and the rest of the word is still read.
      for (char c : word) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
          tokens.push_back(static_cast<ExpressionToken>(c - '0'));
        } else if (c == '.') {
          tokens.push_back(kTokenDecimalPoint);
        } else {
          ADD_FAILURE() << "unknown spelling " << word;
        }
      }
    }
  }
  return tokens;
}

CompileOutput Compile(std::string_view spelling, const ParentIdentities& parents, ExpressionKind kind) {
  return CompileExpression(Tokens(spelling), kind, parents);
}

// A failed compile gives none, like an undefined value; otherwise the program is evaluated against
// the parents in the order output.parents lists them.
std::optional<double> Evaluate(std::string_view spelling, const ExpressionParents& parents, ExpressionKind kind) {
  const CompileOutput output = Compile(spelling, parents, kind);
  if (output.result != CompileResult::kOk) return std::nullopt;
  return EvaluateExpression(output.compiled, RemappedParents(parents, output.parents));
}

}  // namespace plinthora::test

namespace plinthora::test {
namespace {

// Precedence of a written formula node: sums 1, products 2, negation 3, powers 4, atoms 5.
int FormulaPrecedence(const Formula& f) {
  switch (f.type) {
    case Formula::kBinary: return f.op <= 1 ? 1 : f.op <= 3 ? 2 : 4;
    case Formula::kNegate: return 3;
    default: return 5;
  }
}

// Leaves are numbers, pi, e, references and the variable; the fully parenthesised writing encloses
// every operand that is not one of these, a function call included.
bool IsLeaf(const Formula& f) {
  return f.type != Formula::kNegate && f.type != Formula::kBinary && f.type != Formula::kFunction &&
         f.type != Formula::kApplication;
}

// With small set (for exponents) the whole part is 0 to 3 with an optional ".5". Otherwise one
// draw in ten is "0", and the rest are 0 to 99 with an optional fraction 1 to 99 written unpadded:
// fraction 5 gives "7.5", 50 gives "7.50", and ".05" never occurs.
std::unique_ptr<Formula> Number(std::mt19937& random, bool small) {
  auto f = std::make_unique<Formula>();
  f->type = Formula::kNumber;
  // Zero often enough for ln 0, 1/0 and 0/0.
  if (!small && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
    f->digits = "0";
    return f;
  }
  std::uniform_int_distribution<int> whole(0, small ? 3 : 99);
  f->digits = std::to_string(whole(random));
  if (std::uniform_int_distribution<int>(0, 1)(random) == 1) {
    f->digits += small ? ".5" : "." + std::to_string(std::uniform_int_distribution<int>(1, 99)(random));
  }
  return f;
}

// Declared ahead because Write and WriteOperand call each other.
void Write(const Formula& f, bool fewest, std::mt19937* random, std::vector<ExpressionToken>& out);

void WriteOperand(const Formula& f, bool parenthesised, bool fewest, std::mt19937* random,
                  std::vector<ExpressionToken>& out) {
  if (parenthesised) out.push_back(kTokenOpen);
  Write(f, fewest, random, out);
  if (parenthesised) out.push_back(kTokenClose);
}

// A function or application writes one token that also opens its argument, then the argument and a
// close. A negation writes kTokenNegate or kTokenMinus by a coin flip when random is given, and
// kTokenMinus otherwise.
void Write(const Formula& f, bool fewest, std::mt19937* random, std::vector<ExpressionToken>& out) {
  switch (f.type) {
    case Formula::kNumber:
      for (char c : f.digits) out.push_back(c == '.' ? ExpressionToken{kTokenDecimalPoint} : static_cast<ExpressionToken>(c - '0'));
      // A unit of 0 means none; otherwise the unit token follows the last digit.
      if (f.unit != 0) out.push_back(f.unit);
      return;
    case Formula::kPi: out.push_back(kTokenPi); return;
    case Formula::kE: out.push_back(kTokenE); return;
    case Formula::kReference: out.push_back(static_cast<ExpressionToken>(kTokenReference + f.parent)); return;
    case Formula::kVariable: out.push_back(kTokenVariable); return;
    case Formula::kFunction:
    case Formula::kApplication:
      out.push_back(static_cast<ExpressionToken>(f.type == Formula::kFunction ? kTokenFunction + f.function
                                                                               : kTokenApplication + f.parent));
      Write(*f.a, fewest, random, out);
      out.push_back(kTokenClose);
      return;
    case Formula::kNegate: {
      const bool negateToken = random != nullptr && std::uniform_int_distribution<int>(0, 1)(*random) == 1;
      out.push_back(negateToken ? kTokenNegate : kTokenMinus);
      // With fewest parentheses a negation encloses only sums and products (precedence below 3),
      // so "- 2 ^ 2" stays bare and means -(2 ^ 2).
      WriteOperand(*f.a, fewest ? FormulaPrecedence(*f.a) < 3 : !IsLeaf(*f.a), fewest, random, out);
      return;
    }
    case Formula::kBinary: {
      const int p = FormulaPrecedence(f);
      const int pa = FormulaPrecedence(*f.a);
      const int pb = FormulaPrecedence(*f.b);
      // Powers group to the right: a power as the left operand of a power is enclosed, "(2 ^ 3) ^
      // 2", while "2 ^ 3 ^ 2" needs none. Any other operator of equal precedence on the right is
      // enclosed, "2 - (3 - 4)". A negation under a power has precedence 3 < 4, giving "(- 2) ^ 2"
      // and "2 ^ (- 1)".
      const bool leftParens = fewest ? (pa < p || (p == 4 && pa == 4)) : !IsLeaf(*f.a);
      const bool rightParens = fewest ? (pb < p || (pb == p && p != 4)) : !IsLeaf(*f.b);
      WriteOperand(*f.a, leftParens, fewest, random, out);
      // Remembered so the operator can be erased after the right operand has been written.
      const std::size_t operatorAt = out.size();
      out.push_back(static_cast<ExpressionToken>(kTokenPlus + f.op));
      WriteOperand(*f.b, rightParens, fewest, random, out);
      // "2 pi", "3 (x + 1)": a number directly before a symbol, a parenthesis, a function or a
      // reference multiplies.
      if (fewest && random != nullptr && f.op == 2 && f.a->type == Formula::kNumber && operatorAt + 1 < out.size()) {
        const ExpressionToken next = out[operatorAt + 1];
        const bool implied = next == kTokenPi || next == kTokenE || next == kTokenOpen || next == kTokenVariable ||
                             IsFunctionToken(next) || IsReferenceToken(next) || IsApplicationToken(next);
        if (implied && std::uniform_int_distribution<int>(0, 1)(*random) == 1) {
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(operatorAt));
        }
      }
      return;
    }
  }
}

// Raises *magnitude to |v| for finite v when a magnitude is wanted, and returns v unchanged so it
// can wrap a value in place.
double Track(double v, double* magnitude) {
  if (magnitude != nullptr && std::isfinite(v)) *magnitude = std::max(*magnitude, std::fabs(v));
  return v;
}

}  // namespace

// A node is a leaf at maxDepth, or by a 30% chance below the root, so the root is an operation
// unless maxDepth is 0 or less. Leaf rolls: 0–7 pi, 8–14 e, references up to 34 and the variable
// up to 49 when allowed, else a number; a number rolled 80 or more gets a unit when units are on.
// Operation rolls: 0–11 negation, functions up to 29 and applications up to 37 when allowed, else
// a binary operator.
std::unique_ptr<Formula> RandomFormula(std::mt19937& random, const FormulaOptions& options, int depth) {
  std::uniform_int_distribution<int> percent(0, 99);
  if (depth >= options.maxDepth || (depth > 0 && percent(random) < 30)) {
    const int roll = percent(random);
    auto f = std::make_unique<Formula>();
    if (roll < 8) {
      f->type = Formula::kPi;
    } else if (roll < 15) {
      f->type = Formula::kE;
    } else if (roll < 35 && options.parentCount > 0) {
      f->type = Formula::kReference;
      f->parent = std::uniform_int_distribution<int>(0, options.parentCount - 1)(random);
    } else if (roll < 50 && options.variable) {
      f->type = Formula::kVariable;
    } else {
      auto number = Number(random, false);
      if (options.units && roll >= 80) {
        // radians, degrees, directed degrees; pixels, cm, inches
        constexpr ExpressionToken kUnits[] = {kTokenAngleUnit,     kTokenAngleUnit + 1,     kTokenAngleUnit + 2,
                                              kTokenDistanceUnit, kTokenDistanceUnit + 1, kTokenDistanceUnit + 2};
        number->unit = kUnits[std::uniform_int_distribution<int>(0, 5)(random)];
      }
      // The number replaces f, which is dropped.
      return number;
    }
    return f;
  }
  auto f = std::make_unique<Formula>();
  const int roll = percent(random);
  if (roll < 12) {
    f->type = Formula::kNegate;
    f->a = RandomFormula(random, options, depth + 1);
  } else if (roll < 30 && options.functions) {
    f->type = Formula::kFunction;
    f->function = std::uniform_int_distribution<int>(0, kBuiltInFunctionCount - 1)(random);
    f->a = RandomFormula(random, options, depth + 1);
  } else if (roll < 38 && !options.functionParents.empty()) {
    f->type = Formula::kApplication;
    f->parent = options.functionParents[std::uniform_int_distribution<std::size_t>(
        0, options.functionParents.size() - 1)(random)];
    f->a = RandomFormula(random, options, depth + 1);
  } else {
    f->type = Formula::kBinary;
    f->op = std::uniform_int_distribution<int>(0, 4)(random);
    f->a = RandomFormula(random, options, depth + 1);
    // The exponent roll is drawn for every binary node but only matters for powers: 85–99 give a
    // random subtree, 0–59 a small number, and 60–84 a ratio n / q.
    const int exponentRoll = percent(random);
    if (f->op != 4 || exponentRoll >= 85) {
      f->b = RandomFormula(random, options, depth + 1);
    } else if (exponentRoll < 60) {
      // Exponents stay small so that powers stay within reach of double precision.
      f->b = Number(random, true);
    } else {
      // n / q with a small denominator, odd or not, often of a negative base: the odd roots.
      auto ratio = std::make_unique<Formula>();
      ratio->type = Formula::kBinary;
      ratio->op = 3;
      // The ratio's operands keep the default type kNumber, so only their digits are set: a
      // numerator from 1 to 12 over one of the listed denominators.
      ratio->a = std::make_unique<Formula>();
      ratio->a->digits = std::to_string(std::uniform_int_distribution<int>(1, 12)(random));
      ratio->b = std::make_unique<Formula>();
      constexpr int kDenominators[] = {2, 3, 4, 5, 7, 9, 11, 13};
      ratio->b->digits = std::to_string(kDenominators[std::uniform_int_distribution<int>(0, 7)(random)]);
      f->b = std::move(ratio);
      // Half of these bases are negated, giving cases such as (-8) ^ (1 / 3) that FormulaValue
      // answers with an odd root.
      if (percent(random) < 50) {
        auto negation = std::make_unique<Formula>();
        negation->type = Formula::kNegate;
        negation->a = std::move(f->a);
        f->a = std::move(negation);
      }
    }
  }
  return f;
}

// Without random the writing is fixed: every negation is kTokenMinus and no product is implied.
std::vector<ExpressionToken> FormulaTokens(const Formula& formula, bool fewestParentheses, std::mt19937* random) {
  std::vector<ExpressionToken> out;
  Write(formula, fewestParentheses, random, out);
  return out;
}

// None stands for undefined. That covers a parent without a value, a function parent giving none,
// a negative square root or logarithm, a negative base that no odd root fits, and any node with an
// undefined operand. Not-a-number and infinities travel on as values. Each child's value is
// tracked into magnitude, and the node's own value is tracked by its caller.
std::optional<double> FormulaValue(const Formula& f, const FormulaContext& context, double* magnitude) {
  auto inner = [&](const Formula& g) -> std::optional<double> {
    const std::optional<double> v = FormulaValue(g, context, magnitude);
    if (!v) return std::nullopt;
    return Track(*v, magnitude);
  };
  std::optional<double> result;
  switch (f.type) {
    case Formula::kNumber: {
      // Digits as the language reads them: the whole part exactly, then each decimal digit d at
      // place k adds d * 0.1^k.
      const std::size_t point = f.digits.find('.');
      // For "47.35" the whole part is 47, then 3 * 0.1 and 5 * 0.01 are added; without a point,
      // substr takes the whole string.
      double v = std::strtod(f.digits.substr(0, point).c_str(), nullptr);
      if (point != std::string::npos) {
        for (std::size_t k = 1; point + k < f.digits.size(); ++k) {
          v += (f.digits[point + k] - '0') * std::pow(0.1, static_cast<double>(k));
        }
      }
      // A number with a unit is held in radians or pixels and shown in the unit in effect, with
      // the program's conversion factors.
      if (f.unit >= kTokenAngleUnit && f.unit <= kTokenAngleUnit + 2) {
        if (f.unit != kTokenAngleUnit) v *= kDegreesToRadians;
        if (context.degrees) v *= kRadiansToDegrees;
      }
      // The factors are pixels per unit, indexed from kTokenDistanceUnit: pixel 1, centimetre
      // about 37.795, inch 96. "2 in" in centimetres is 192 / 37.795 = 5.08, and distanceUnit 0
      // leaves pixels.
      if (f.unit >= kTokenDistanceUnit && f.unit <= kTokenDistanceUnit + 2) {
        constexpr double kPixelsPerInch = 96;
        const double pixelsPer[] = {1, kPixelsPerInch * 0.39370078740157477, kPixelsPerInch};
        v *= pixelsPer[f.unit - kTokenDistanceUnit];
        if (context.distanceUnit != 0) v /= pixelsPer[context.distanceUnit];
      }
      result = v;
      break;
    }
    // The symbols stand for the language's constants, and degrees convert by its factors.
    case Formula::kPi: result = kExpressionPi; break;
    case Formula::kE: result = kExpressionE; break;
    case Formula::kVariable: result = context.x; break;
    // at throws for an index past the list; an empty optional value gives none.
    case Formula::kReference: result = context.values.at(static_cast<std::size_t>(f.parent)); break;
    case Formula::kNegate: {
      const auto a = inner(*f.a);
      if (a) result = -*a;
      break;
    }
    case Formula::kApplication: {
      const auto a = inner(*f.a);
      if (a) result = context.functions.at(static_cast<std::size_t>(f.parent))(*a);
      break;
    }
    case Formula::kFunction: {
      const auto a = inner(*f.a);
      if (!a) break;
      const double v = *a;
      // The arguments of sin, cos and tan are turned into radians, and the results of the inverse
      // functions are turned back, only when degrees are in effect.
      const double toRadians = context.degrees ? kDegreesToRadians : 1.0;
      const double fromRadians = context.degrees ? kRadiansToDegrees : 1.0;
      switch (f.function) {
        case kFnSin: result = std::sin(v * toRadians); break;
        case kFnCos: result = std::cos(v * toRadians); break;
        case kFnTan: result = std::tan(v * toRadians); break;
        case kFnArcsin: result = std::asin(v) * fromRadians; break;
        case kFnArccos: result = std::acos(v) * fromRadians; break;
        case kFnArctan: result = std::atan(v) * fromRadians; break;
        case kFnAbs: result = std::fabs(v); break;
        // A negative square root is none, while not-a-number passes through. !(v < 0) lets zero
        // and not-a-number into the logarithms, so ln 0 is minus infinity.
        case kFnSqrt: if (v >= 0 || std::isnan(v)) result = std::sqrt(v); break;
        case kFnLn: if (!(v < 0)) result = std::log(v); break;
        case kFnLog: if (!(v < 0)) result = std::log10(v); break;
        // Zero and not-a-number return v itself, which keeps -0.
        case kFnSgn: result = v > 0 ? 1.0 : v < 0 ? -1.0 : v; break;
        // Halves round up: 2.5 gives 3 and -2.5 gives -2.
        case kFnRound: result = std::floor(v + 0.5); break;
        case kFnTrunc: result = std::trunc(v); break;
        default: break;
      }
      break;
    }
    case Formula::kBinary: {
      const auto a = inner(*f.a);
      // The right operand is evaluated, and its magnitude tracked, only when the left is defined.
      const auto b = a ? inner(*f.b) : std::nullopt;
      if (!b) break;
      switch (f.op) {
        case 0: result = *a + *b; break;
        case 1: result = *a - *b; break;
        case 2: result = *a * *b; break;
        case 3: result = *a / *b; break;
        default:
          // Integer and infinite exponents go to std::pow. Otherwise each odd q is tried until b *
          // q lies within 1e-9 of an integer n, and the result is |a| ^ b, negated when n is odd.
          // (-8) ^ (1/3) has n = 1 and gives -2; (-8) ^ (2/3) has n = 2 and gives 4. An exponent
          // such as 1/2 fits no odd q and leaves none.
          if (*a < 0 && !std::isinf(*b) && !(*b == std::trunc(*b))) {
            // A negative base takes an exponent n/q with a small odd q: an odd root of its power.
            for (const int q : {3, 5, 7, 9, 11}) {
              const double n = std::round(*b * q);
              if (std::fabs(*b * q - n) < 1e-9) {
                const double m = std::pow(-*a, *b);
                result = std::fmod(std::fabs(n), 2.0) == 1.0 ? -m : m;
                break;
              }
            }
          } else {
            result = std::pow(*a, *b);
          }
          break;
      }
      break;
    }
  }
  return result;
}

// FormulaValue leaves the root untracked, so it is tracked here; not-a-number becomes none only at
// this point.
std::optional<double> FormulaResult(const Formula& formula, const FormulaContext& context, double* magnitude) {
  const std::optional<double> value = FormulaValue(formula, context, magnitude);
  if (!value || std::isnan(*value)) return std::nullopt;
  Track(*value, magnitude);
  return value;
}

::testing::AssertionResult SameOutcome(std::optional<double> actual, std::optional<double> expected, double scale,
                                       double relative) {
  // Two failures agree; a failure against a value does not.
  if (!actual && !expected) return ::testing::AssertionSuccess();
  if (!actual || !expected) {
    return ::testing::AssertionFailure() << "actual " << (actual ? std::to_string(*actual) : "undefined")
                                         << ", expected " << (expected ? std::to_string(*expected) : "undefined");
  }
  // Checking exact equality first lets equal infinities pass, since their difference would be
  // not-a-number.
  if (*actual == *expected) return ::testing::AssertionSuccess();
  // For relative 1e-12, scale 0 and expected 5 the tolerance is 5e-12; it never falls below
  // relative itself.
  const double tolerance = relative * std::max({1.0, scale, std::fabs(*expected)});
  if (std::fabs(*actual - *expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << *actual << ", expected " << *expected << " (tolerance "
                                       << tolerance << ")";
}

}  // namespace plinthora::test
