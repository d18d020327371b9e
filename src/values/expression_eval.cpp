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

std::optional<double> BuiltIn(int function, double x) {
  switch (function) {
    case kFnSin: return std::sin(FromAngleUnits(x, DocumentOptions().angleUnit));
    case kFnCos: return std::cos(FromAngleUnits(x, DocumentOptions().angleUnit));
    case kFnTan: return std::tan(FromAngleUnits(x, DocumentOptions().angleUnit));
    case kFnArcsin: return ToAngleUnits(std::asin(x), true);
    case kFnArccos: return ToAngleUnits(std::acos(x), true);
    case kFnArctan: return ToAngleUnits(std::atan(x), true);
    case kFnAbs: return std::fabs(x);
    case kFnSqrt:
      if (x < 0) return std::nullopt;
      return std::sqrt(x);
    case kFnLn:
      if (x < 0) return std::nullopt;
      return std::log(x);  // log(0) is -infinity, a value
    case kFnLog:
      if (x < 0) return std::nullopt;
      return std::log10(x);
    case kFnSgn:
      if (x > 0) return 1.0;
      if (x < 0) return -1.0;
      return x;  // zero (and not-a-number) unchanged
    case kFnRound: return std::floor(x + 0.5);
    case kFnTrunc: return x >= 0 ? std::floor(x) : -std::floor(-x);
    default: return std::nullopt;
  }
}

std::optional<double> Binary(int op, double a, double b) {
  switch (op) {
    case kOpPlus: return a + b;
    case kOpMinus: return a - b;
    case kOpTimes: return a * b;
    case kOpDivide: return a / b;
    case kOpPower: return ExpressionPower(a, b);
    default: return std::nullopt;
  }
}

std::optional<double> Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting) {
  std::array<double, kInlineStack> inlineStack;
  std::vector<double> heapStack;
  double* stack = inlineStack.data();
  if (compiled.tokens.size() > kInlineStack) {
    heapStack.resize(compiled.tokens.size());
    stack = heapStack.data();
  }
  std::size_t depth = 0;
  const std::size_t constantCount = compiled.constants.size();
  for (const CompiledToken token : compiled.tokens) {
    const int index = CompiledIndexOf(token);
    switch (CompiledClassOf(token)) {
      case kClassConstant:
        if (static_cast<std::size_t>(index) >= constantCount) return std::nullopt;
        stack[depth++] = compiled.constants[static_cast<std::size_t>(index)];
        break;
      case kClassAngle:
        if (static_cast<std::size_t>(index) >= constantCount) return std::nullopt;
        stack[depth++] = ToAngleUnits(compiled.constants[static_cast<std::size_t>(index)], true);
        break;
      case kClassDistance:
        if (static_cast<std::size_t>(index) >= constantCount) return std::nullopt;
        stack[depth++] = ToDistanceUnits(compiled.constants[static_cast<std::size_t>(index)]);
        break;
      case kClassValue: {
        const std::optional<double> value = parents.Value(index);
        if (!value) return std::nullopt;
        stack[depth++] = *value;
        break;
      }
      case kClassApplication: {
        if (depth < 1) return std::nullopt;
        const std::optional<double> value = Apply(parents.Function(index), stack[depth - 1], nesting);
        if (!value) return std::nullopt;
        stack[depth - 1] = *value;
        break;
      }
      case kClassFunction: {
        if (depth < 1) return std::nullopt;
        const std::optional<double> value = BuiltIn(index, stack[depth - 1]);
        if (!value) return std::nullopt;
        stack[depth - 1] = *value;
        break;
      }
      case kClassOperator: {
        if (index == kOpNegate) {
          if (depth < 1) return std::nullopt;
          stack[depth - 1] = -stack[depth - 1];
          break;
        }
        if (depth < 2) return std::nullopt;
        const std::optional<double> value = Binary(index, stack[depth - 2], stack[depth - 1]);
        if (!value) return std::nullopt;
        --depth;
        stack[depth - 1] = *value;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (depth < 1 || std::isnan(stack[depth - 1])) return std::nullopt;
  return stack[depth - 1];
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
  if (!(base < 0) || exponent == std::floor(exponent)) return std::pow(base, exponent);
  const double magnitude = std::pow(std::fabs(base), exponent);
  for (const double q : kOddDenominators) {
    const double b = std::fabs(q * exponent) + 1e-13;
    const double n = std::floor(b);
    if (b - n <= 2e-13) return std::fmod(n, 2.0) == 1.0 ? -magnitude : magnitude;
  }
  return std::nullopt;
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
