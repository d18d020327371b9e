#include "values/expression_eval.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Runs the program token by token: the path for programs the decoded form does not take.
std::optional<double> EvaluateTokens(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting) {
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

// ---- the decoded form ----
//
// A program is decoded once into steps that know their stack slots (the depth at every token is
// fixed by the program), with an operand that is a constant or a parent's value and the operator
// after it taken as one step, and each referenced parent's value read once before the steps run.
// Decoded programs are kept in a small table per thread, keyed by the program's token buffer and
// checked against a copy of its tokens at every use, so a program changed or replaced at the same
// address is decoded again. Constants are read from the program as it runs (a function's variable
// slot changes with every application). Programs the steps do not cover (longer than the table
// holds, more parents than it reads ahead, anything malformed) run token by token.

constexpr std::size_t kMaxDecodedTokens = 48;
constexpr std::size_t kMaxDecodedValues = 8;
constexpr std::size_t kDecodedPrograms = 64;
constexpr std::uint16_t kScratchSlot = kMaxDecodedTokens;  // where a push at depth 0 puts the empty top

enum StepCode : std::uint8_t {
  // Pushes: the top moves to stack[slot], the operand becomes the top.
  kStepValue,
  kStepConstant,
  kStepAngle,
  kStepDistance,
  // top = top op operand (the operand being the right-hand side).
  kStepPlusValue,
  kStepMinusValue,
  kStepTimesValue,
  kStepDivideValue,
  kStepPowerValue,
  kStepPlusConstant,
  kStepMinusConstant,
  kStepTimesConstant,
  kStepDivideConstant,
  kStepPowerConstant,
  // top = stack[slot] op top.
  kStepPlus,
  kStepMinus,
  kStepTimes,
  kStepDivide,
  kStepPower,
  kStepNegate,
  kStepSquareRoot,   // the two commonest built-in functions, in line
  kStepAbsolute,
  kStepFunction,     // built-in function `arg` of the top
  kStepApplication,  // function parent `arg` applied to the top
};

struct Step {
  std::uint8_t code;
  std::uint16_t slot;
  std::uint16_t arg;  // value: its read-ahead entry; constant: its entry; function or parent index
};

struct DecodedProgram {
  const CompiledToken* key;  // the token buffer decoded
  std::uint32_t tokenCount;
  std::uint32_t constantCount;
  bool decodable;  // false: the program runs token by token
  bool busy;       // being run (perhaps under a function it applies): not to be decoded over
  std::uint16_t stepCount;
  std::uint16_t valueCount;
  CompiledToken tokens[kMaxDecodedTokens];
  std::uint16_t valueParents[kMaxDecodedValues];  // parent index of each read-ahead value
  Step steps[kMaxDecodedTokens];
};

thread_local DecodedProgram gDecoded[kDecodedPrograms];

// The step for `op` with a right-hand operand of class `cls`, or the step that pops it.
StepCode BinaryStep(int op, int cls) {
  static constexpr StepCode kWithValue[] = {kStepPlusValue, kStepMinusValue, kStepTimesValue, kStepDivideValue,
                                            kStepPowerValue};
  static constexpr StepCode kWithConstant[] = {kStepPlusConstant, kStepMinusConstant, kStepTimesConstant,
                                               kStepDivideConstant, kStepPowerConstant};
  static constexpr StepCode kPopping[] = {kStepPlus, kStepMinus, kStepTimes, kStepDivide, kStepPower};
  if (cls == kClassValue) return kWithValue[op];
  if (cls == kClassConstant) return kWithConstant[op];
  return kPopping[op];
}

void Decode(const CompiledExpression& compiled, DecodedProgram& program) {
  const std::size_t count = compiled.tokens.size();
  program.key = compiled.tokens.data();
  program.tokenCount = static_cast<std::uint32_t>(count);
  program.constantCount = static_cast<std::uint32_t>(compiled.constants.size());
  std::memcpy(program.tokens, compiled.tokens.data(), count * sizeof(CompiledToken));
  program.decodable = false;
  program.stepCount = 0;
  program.valueCount = 0;
  std::size_t depth = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CompiledToken token = compiled.tokens[i];
    const int cls = CompiledClassOf(token);
    const int index = CompiledIndexOf(token);
    Step step{};
    step.arg = static_cast<std::uint16_t>(index);
    if (cls == kClassConstant || cls == kClassAngle || cls == kClassDistance || cls == kClassValue) {
      if (cls != kClassValue && static_cast<std::size_t>(index) >= compiled.constants.size()) return;
      if (cls == kClassValue) {
        std::uint16_t entry = 0;
        while (entry < program.valueCount && program.valueParents[entry] != index) ++entry;
        if (entry == program.valueCount) {
          if (entry == kMaxDecodedValues) return;
          program.valueParents[program.valueCount++] = static_cast<std::uint16_t>(index);
        }
        step.arg = entry;
      }
      // An operand with a binary operator after it, on a stack that holds the left-hand side.
      const CompiledToken next = i + 1 < count ? compiled.tokens[i + 1] : 0;
      if (depth >= 1 && (cls == kClassValue || cls == kClassConstant) && CompiledClassOf(next) == kClassOperator &&
          CompiledIndexOf(next) < kOpNegate) {
        step.code = BinaryStep(CompiledIndexOf(next), cls);
        ++i;
      } else {
        step.code = cls == kClassValue      ? kStepValue
                    : cls == kClassConstant ? kStepConstant
                    : cls == kClassAngle    ? kStepAngle
                                            : kStepDistance;
        step.slot = depth > 0 ? static_cast<std::uint16_t>(depth - 1) : kScratchSlot;
        ++depth;
      }
    } else if (depth < 1) {
      return;
    } else if (cls == kClassApplication) {
      step.code = kStepApplication;
    } else if (cls == kClassFunction) {
      step.code = index == kFnSqrt ? kStepSquareRoot : index == kFnAbs ? kStepAbsolute : kStepFunction;
    } else if (cls == kClassOperator && index == kOpNegate) {
      step.code = kStepNegate;
    } else if (cls == kClassOperator && index < kOpNegate) {
      if (depth < 2) return;
      step.code = BinaryStep(index, 0);
      step.slot = static_cast<std::uint16_t>(depth - 2);
      --depth;
    } else {
      return;
    }
    program.steps[program.stepCount++] = step;
  }
  program.decodable = depth >= 1;
}

// Runs decoded steps; the same arithmetic, in the same order, as the token by token path.
std::optional<double> RunSteps(const DecodedProgram& program, const CompiledExpression& compiled,
                               const ExpressionParents& parents, int nesting) {
  double values[kMaxDecodedValues];
  for (std::uint16_t v = 0; v < program.valueCount; ++v) {
    double value = 0;
    if (!parents.Value(program.valueParents[v], value)) return std::nullopt;
    values[v] = value;
  }
  const double* constants = compiled.constants.data();
  double stack[kMaxDecodedTokens + 1];
  double top = 0;
  const Step* const end = program.steps + program.stepCount;
  for (const Step* step = program.steps; step != end; ++step) {
    // Decoding wrote only the codes below: the dispatch needs no range check.
    if (step->code > kStepApplication) __builtin_unreachable();
    switch (step->code) {
      case kStepValue:
        stack[step->slot] = top;
        top = values[step->arg];
        break;
      case kStepConstant:
        stack[step->slot] = top;
        top = constants[step->arg];
        break;
      case kStepAngle:
        stack[step->slot] = top;
        top = ToAngleUnits(constants[step->arg], true);
        break;
      case kStepDistance:
        stack[step->slot] = top;
        top = ToDistanceUnits(constants[step->arg]);
        break;
      case kStepPlusValue: top = top + values[step->arg]; break;
      case kStepMinusValue: top = top - values[step->arg]; break;
      case kStepTimesValue: top = top * values[step->arg]; break;
      case kStepDivideValue: top = top / values[step->arg]; break;
      case kStepPlusConstant: top = top + constants[step->arg]; break;
      case kStepMinusConstant: top = top - constants[step->arg]; break;
      case kStepTimesConstant: top = top * constants[step->arg]; break;
      case kStepDivideConstant: top = top / constants[step->arg]; break;
      case kStepPlus: top = stack[step->slot] + top; break;
      case kStepMinus: top = stack[step->slot] - top; break;
      case kStepTimes: top = stack[step->slot] * top; break;
      case kStepDivide: top = stack[step->slot] / top; break;
      case kStepPowerConstant:
        // A square, as Power takes it, without the call.
        if (constants[step->arg] == 2) {
          top = top * top;
          break;
        }
        [[fallthrough]];
      case kStepPowerValue:
      case kStepPower: {
        const double base = step->code == kStepPower ? stack[step->slot] : top;
        const double exponent = step->code == kStepPower        ? top
                                : step->code == kStepPowerValue ? values[step->arg]
                                                                : constants[step->arg];
        double power = 0;
        if (!Power(base, exponent, power)) return std::nullopt;
        top = power;
        break;
      }
      case kStepNegate: top = -top; break;
      case kStepSquareRoot:
        // As BuiltIn takes it.
        if (top < 0) return std::nullopt;
        top = std::sqrt(top);
        break;
      case kStepAbsolute: top = std::fabs(top); break;
      case kStepFunction: {
        double x = top;
        if (!BuiltIn(step->arg, x)) return std::nullopt;
        top = x;
        break;
      }
      case kStepApplication: {
        const std::optional<double> value = Apply(parents.Function(step->arg), top, nesting);
        if (!value) return std::nullopt;
        top = *value;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (std::isnan(top)) return std::nullopt;
  return top;
}

// Whether the kept copy holds the program's tokens, compared four at a time.
bool SameTokens(const CompiledToken* kept, const CompiledToken* tokens, std::size_t count) {
  std::uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, kept + i, sizeof a);
    std::memcpy(&b, tokens + i, sizeof b);
    differ |= a ^ b;
  }
  for (; i < count; ++i) differ |= static_cast<std::uint64_t>(kept[i] ^ tokens[i]);
  return differ == 0;
}

// Marks a decoded program as running for as long as it runs.
class Running {
 public:
  explicit Running(DecodedProgram& program) : program_(program), was_(program.busy) { program.busy = true; }
  ~Running() { program_.busy = was_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  DecodedProgram& program_;
  bool was_;
};

std::optional<double> Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting) {
  const std::size_t count = compiled.tokens.size();
  if (count == 0 || count > kMaxDecodedTokens) return EvaluateTokens(compiled, parents, nesting);
  const CompiledToken* tokens = compiled.tokens.data();
  DecodedProgram& program = gDecoded[(reinterpret_cast<std::uintptr_t>(tokens) >> 4) % kDecodedPrograms];
  if (program.key != tokens || program.tokenCount != count || program.constantCount != compiled.constants.size() ||
      !SameTokens(program.tokens, tokens, count)) {
    if (program.busy) return EvaluateTokens(compiled, parents, nesting);
    Decode(compiled, program);
  }
  if (!program.decodable) return EvaluateTokens(compiled, parents, nesting);
  const Running running(program);
  return RunSteps(program, compiled, parents, nesting);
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
