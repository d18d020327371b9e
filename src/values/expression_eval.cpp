#include "values/expression_eval.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "values/units.h"

namespace plinthora {
namespace {

// Odd denominators tried, in order, for a fractional power of a negative base.
constexpr std::array<double, 5> kOddDenominators = {3, 5, 7, 9, 11};
// The program's stack fits here for every expression a person types; longer programs use the heap.
constexpr std::size_t kInlineStack = 32;

std::optional<double> Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting);

std::optional<double> Apply(const FunctionRef& function, double argument, int nesting) {
  if (!function.Valid() || nesting >= kMaxFunctionNesting) return std::nullopt;
  FunctionCache& cache = *function.cache;
  if (cache.valid && cache.argument == argument) {
    if (!cache.resultValid) return std::nullopt;
    return cache.result;
  }
  cache.valid = true;
  cache.argument = argument;
  cache.resultValid = false;
  CompiledExpression& compiled = *function.compiled;
  // Only a function has a variable slot; entry 0 of anything else is one of its own constants.
  if (!IsFunctionKind(compiled.kind) || compiled.constants.empty()) return std::nullopt;
  compiled.constants[0] = argument;
  const std::optional<double> result = Evaluate(compiled, *function.parents, nesting + 1);
  cache.resultValid = result.has_value();
  cache.result = result.value_or(0.0);
  return result;
}

// Applies built-in function `function` to x in place; false when it fails.
bool BuiltIn(int function, double& x) {
  switch (function) {
    case kFnSin: x = std::sin(FromAngleUnits(x, DocumentOptions().angleUnit)); return true;
    case kFnCos: x = std::cos(FromAngleUnits(x, DocumentOptions().angleUnit)); return true;
    case kFnTan: x = std::tan(FromAngleUnits(x, DocumentOptions().angleUnit)); return true;
    case kFnArcsin: x = ToAngleUnits(std::asin(x), true); return true;
    case kFnArccos: x = ToAngleUnits(std::acos(x), true); return true;
    case kFnArctan: x = ToAngleUnits(std::atan(x), true); return true;
    case kFnAbs: x = std::fabs(x); return true;
    case kFnSqrt:
      if (x < 0) return false;
      x = std::sqrt(x);
      return true;
    case kFnLn:
      if (x < 0) return false;
      x = std::log(x);  // log(0) is -infinity, a value
      return true;
    case kFnLog:
      if (x < 0) return false;
      x = std::log10(x);
      return true;
    case kFnSgn:
      if (x > 0) x = 1.0;
      if (x < 0) x = -1.0;
      return true;  // zero (and not-a-number) unchanged
    case kFnRound: x = std::floor(x + 0.5); return true;
    case kFnTrunc: x = x >= 0 ? std::floor(x) : -std::floor(-x); return true;
    default: return false;
  }
}

// A power under the rules for negative bases, into `result`; false when it fails.
bool Power(double base, double exponent, double& result) {
  // A square is the product, correctly rounded (compilers make the same substitution for a power
  // of 2 written in code); it spares the general routine in the commonest case.
  if (exponent == 2) {
    result = base * base;
    return true;
  }
  if (!(base < 0) || exponent == std::floor(exponent)) {
    result = std::pow(base, exponent);
    return true;
  }
  const double magnitude = std::pow(std::fabs(base), exponent);
  for (const double q : kOddDenominators) {
    const double b = std::fabs(q * exponent) + 1e-13;
    const double n = std::floor(b);
    if (b - n <= 2e-13) {
      result = std::fmod(n, 2.0) == 1.0 ? -magnitude : magnitude;
      return true;
    }
  }
  return false;
}

std::optional<double> Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting) {
  // The top entry lives in `top`, apart from the entries below it: each operation reads one
  // operand from memory at most and leaves its result in a register for the next one.
  std::array<double, kInlineStack> inlineStack;
  std::vector<double> heapStack;
  double* below = inlineStack.data();
  if (compiled.tokens.size() > kInlineStack) {
    heapStack.resize(compiled.tokens.size());
    below = heapStack.data();
  }
  std::size_t depth = 0;  // entries, the top included; below[0 .. depth - 2] lie under it
  double top = 0;
  const std::size_t constantCount = compiled.constants.size();
  for (const CompiledToken token : compiled.tokens) {
    const int index = CompiledIndexOf(token);
    const int cls = CompiledClassOf(token);
    // Classes that push a value: the current top moves down first.
    if (cls == kClassConstant || cls == kClassAngle || cls == kClassDistance || cls == kClassValue) {
      if (depth > 0) below[depth - 1] = top;
      if (cls == kClassValue) {
        // Through a local: `top` itself must never have its address taken, or it leaves the
        // register for memory.
        double value = 0;
        if (!parents.Value(index, value)) return std::nullopt;
        top = value;
      } else {
        if (static_cast<std::size_t>(index) >= constantCount) return std::nullopt;
        top = compiled.constants[static_cast<std::size_t>(index)];
        if (cls == kClassAngle) top = ToAngleUnits(top, true);
        if (cls == kClassDistance) top = ToDistanceUnits(top);
      }
      ++depth;
      continue;
    }
    if (depth < 1) return std::nullopt;
    switch (cls) {
      case kClassApplication: {
        const std::optional<double> value = Apply(parents.Function(index), top, nesting);
        if (!value) return std::nullopt;
        top = *value;
        break;
      }
      case kClassFunction: {
        double x = top;
        if (!BuiltIn(index, x)) return std::nullopt;
        top = x;
        break;
      }
      case kClassOperator: {
        if (index == kOpNegate) {
          top = -top;
          break;
        }
        if (depth < 2) return std::nullopt;
        const double left = below[depth - 2];
        switch (index) {
          case kOpPlus: top = left + top; break;
          case kOpMinus: top = left - top; break;
          case kOpTimes: top = left * top; break;
          case kOpDivide: top = left / top; break;
          case kOpPower: {
            double power = 0;
            if (!Power(left, top, power)) return std::nullopt;
            top = power;
            break;
          }
          default: return std::nullopt;
        }
        --depth;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (depth < 1 || std::isnan(top)) return std::nullopt;
  return top;
}

// ---- dimension ----

// Powers beyond the records' range make the dimension inconsistent.
Dimension Powers(std::int64_t angle, std::int64_t distance, bool inconsistent) {
  Dimension d;
  if (angle > kMaxDimensionPower || angle < -kMaxDimensionPower || distance > kMaxDimensionPower ||
      distance < -kMaxDimensionPower) {
    d.inconsistent = true;
    return d;
  }
  d.anglePower = static_cast<int>(angle);
  d.distancePower = static_cast<int>(distance);
  d.inconsistent = inconsistent;
  return d;
}

Dimension Inconsistent() {
  Dimension d;
  d.inconsistent = true;
  return d;
}

Dimension DimensionOf(const CompiledExpression& compiled, const ExpressionParents& parents,
                      std::optional<Dimension> variable, int nesting);
Dimension Settled(Dimension d);

Dimension FunctionDimension(int function, Dimension argument) {
  Dimension d;
  switch (function) {
    case kFnSin:
    case kFnCos:
    case kFnTan:
    case kFnSgn: return d;
    case kFnArcsin:
    case kFnArccos:
    case kFnArctan: d.anglePower = 1; return d;
    case kFnSqrt:
      if (argument.anglePower % 2 == 0 && argument.distancePower % 2 == 0) {
        return Powers(argument.anglePower / 2, argument.distancePower / 2, argument.inconsistent);
      }
      argument.inconsistent = true;
      return argument;
    case kFnLn:
    case kFnLog: d.inconsistent = argument.inconsistent || argument.HasPower(); return d;
    case kFnAbs:
    case kFnRound:
    case kFnTrunc: return argument;
    default: return Inconsistent();
  }
}

Dimension DimensionOf(const CompiledExpression& compiled, const ExpressionParents& parents,
                      std::optional<Dimension> variable, int nesting) {
  std::vector<Dimension> stack;
  stack.reserve(compiled.tokens.size());
  const bool isFunction = IsFunctionKind(compiled.kind);
  // An operand the program lacks has no dimension to speak of.
  auto pop = [&stack]() {
    if (stack.empty()) return Inconsistent();
    const Dimension d = stack.back();
    stack.pop_back();
    return d;
  };
  for (std::size_t i = 0; i < compiled.tokens.size(); ++i) {
    const CompiledToken token = compiled.tokens[i];
    const int index = CompiledIndexOf(token);
    switch (CompiledClassOf(token)) {
      case kClassConstant:
        stack.push_back(isFunction && index == 0 && variable ? *variable : Dimension{});
        break;
      case kClassAngle: stack.push_back(Powers(1, 0, false)); break;
      case kClassDistance: stack.push_back(Powers(0, 1, false)); break;
      case kClassValue: stack.push_back(parents.ValueDimension(index)); break;
      case kClassApplication: {
        const Dimension argument = pop();
        const FunctionRef function = parents.Function(index);
        if (!function.Valid() || nesting >= kMaxFunctionNesting) {
          stack.push_back(Inconsistent());
        } else {
          stack.push_back(DimensionOf(*function.compiled, *function.parents, argument, nesting + 1));
        }
        break;
      }
      case kClassFunction: stack.push_back(FunctionDimension(index, pop())); break;
      case kClassOperator: {
        if (index == kOpNegate) {
          stack.push_back(pop());
          break;
        }
        const Dimension right = pop();
        const Dimension left = pop();
        const bool flags = left.inconsistent || right.inconsistent;
        switch (index) {
          case kOpPlus:
          case kOpMinus: {
            Dimension d = left;
            d.inconsistent = flags || left.anglePower != right.anglePower || left.distancePower != right.distancePower;
            stack.push_back(d);
            break;
          }
          case kOpTimes:
            stack.push_back(Powers(std::int64_t{left.anglePower} + right.anglePower,
                                   std::int64_t{left.distancePower} + right.distancePower, flags));
            break;
          case kOpDivide:
            stack.push_back(Powers(std::int64_t{left.anglePower} - right.anglePower,
                                   std::int64_t{left.distancePower} - right.distancePower, flags));
            break;
          case kOpPower: {
            // An exponent written as a whole number scales the base's powers.
            const CompiledToken exponent = i > 0 ? compiled.tokens[i - 1] : 0;
            const int exponentIndex = CompiledIndexOf(exponent);
            const bool written = CompiledClassOf(exponent) == kClassConstant && !(isFunction && exponentIndex == 0) &&
                                 static_cast<std::size_t>(exponentIndex) < compiled.constants.size();
            const double n = written ? compiled.constants[static_cast<std::size_t>(exponentIndex)] : 0.5;
            if (written && std::isfinite(n) && n == std::floor(n)) {
              if (!left.HasPower()) {
                stack.push_back(left);
              } else if (std::fabs(n) > kMaxDimensionPower) {
                stack.push_back(Inconsistent());
              } else {
                const auto k = static_cast<std::int64_t>(n);
                stack.push_back(Powers(left.anglePower * k, left.distancePower * k, left.inconsistent));
              }
            } else if (left.HasPower() || right.HasPower() || flags) {
              stack.push_back(Inconsistent());
            } else {
              stack.push_back(Dimension{});
            }
            break;
          }
          default: stack.push_back(Inconsistent()); break;
        }
        break;
      }
      default: stack.push_back(Inconsistent()); break;
    }
    stack.back() = Settled(stack.back());
  }
  return stack.empty() ? Dimension{} : stack.back();
}

// An inconsistent dimension has no powers to speak of: keeping it as (0, 0) makes two inconsistent
// results equal however they came about.
Dimension Settled(Dimension d) { return d.inconsistent ? Inconsistent() : d; }

}  // namespace

std::optional<double> ExpressionPower(double base, double exponent) {
  double result = 0;
  if (!Power(base, exponent, result)) return std::nullopt;
  return result;
}

std::optional<double> EvaluateExpression(const CompiledExpression& compiled, const ExpressionParents& parents) {
  try {
    return Evaluate(compiled, parents, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<double> ApplyFunction(const FunctionRef& function, double argument) {
  try {
    return Apply(function, argument, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Dimension ExpressionDimension(const CompiledExpression& compiled, const ExpressionParents& parents,
                              std::optional<Dimension> variable) {
  try {
    return DimensionOf(compiled, parents, variable, 0);
  } catch (const std::bad_alloc&) {
    return Inconsistent();
  }
}

std::optional<double> TextToValue(std::string_view text) {
  try {
    const std::optional<std::vector<ExpressionToken>> tokens = TextToTokens(text);
    if (!tokens) return std::nullopt;
    const NoParents none;
    const CompileOutput output = CompileExpression(*tokens, ExpressionKind::kCalculation, none);
    if (output.result != CompileResult::kOk) return std::nullopt;
    return EvaluateExpression(output.compiled, none);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace plinthora
