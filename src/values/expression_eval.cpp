#include "values/expression_eval.h"

#include <algorithm>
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

// Each of these writes the value into `value` and answers true, or answers false on failure (a
// flag rather than an optional, which comes back through memory in a way the processor cannot
// forward).
bool Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting, double& value);

bool Apply(const FunctionRef& function, double argument, int nesting, double& value) {
  if (!function.Valid() || nesting >= kMaxFunctionNesting) return false;
  FunctionCache& cache = *function.cache;
  if (cache.valid && cache.argument == argument) {
    if (!cache.resultValid) return false;
    value = cache.result;
    return true;
  }
  cache.valid = true;
  cache.argument = argument;
  cache.resultValid = false;
  CompiledExpression& compiled = *function.compiled;
  // Only a function has a variable slot; entry 0 of anything else is one of its own constants.
  if (!IsFunctionKind(compiled.kind) || compiled.constants.empty()) return false;
  compiled.constants[0] = argument;
  double result = 0;
  const bool evaluated = Evaluate(compiled, *function.parents, nesting + 1, result);
  cache.resultValid = evaluated;
  cache.result = evaluated ? result : 0.0;
  if (evaluated) value = result;
  return evaluated;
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
bool EvaluateTokens(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting, double& value) {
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
        double read = 0;
        if (!parents.Value(index, read)) return false;
        top = read;
      } else {
        if (static_cast<std::size_t>(index) >= constantCount) return false;
        top = compiled.constants[static_cast<std::size_t>(index)];
        if (cls == kClassAngle) top = ToAngleUnits(top, true);
        if (cls == kClassDistance) top = ToDistanceUnits(top);
      }
      ++depth;
      continue;
    }
    if (depth < 1) return false;
    switch (cls) {
      case kClassApplication: {
        double applied = 0;
        if (!Apply(parents.Function(index), top, nesting, applied)) return false;
        top = applied;
        break;
      }
      case kClassFunction: {
        double x = top;
        if (!BuiltIn(index, x)) return false;
        top = x;
        break;
      }
      case kClassOperator: {
        if (index == kOpNegate) {
          top = -top;
          break;
        }
        if (depth < 2) return false;
        const double left = below[depth - 2];
        switch (index) {
          case kOpPlus: top = left + top; break;
          case kOpMinus: top = left - top; break;
          case kOpTimes: top = left * top; break;
          case kOpDivide: top = left / top; break;
          case kOpPower: {
            double power = 0;
            if (!Power(left, top, power)) return false;
            top = power;
            break;
          }
          default: return false;
        }
        --depth;
        break;
      }
      default: return false;
    }
  }
  if (depth < 1 || std::isnan(top)) return false;
  value = top;
  return true;
}

// ---- the decoded form ----
//
// A program is decoded once into steps whose operands point at what they read: each referenced
// parent's value in the program's frame (read once before the steps run) and the program's
// constants where the program keeps them, so a constant changed in place, a function's variable
// slot among them, is read as it is now and nothing is copied at a run. The postfix program is read
// back into its tree, and the tree is laid out for a machine that keeps the value being computed in
// a register and spills it to a stack slot only when both operands of an operator are computed: an
// operator whose right-hand side is an operand (a parent's value or a constant) or an operand
// raised to an operand is one step, as is an operator between two operands or between an operand
// and an operand raised to an operand (3 c^2), and a step that starts a subexpression spills the
// value it replaces. A square is the product in line; every other power goes out of line. Operands
// have no side effects, so the order of function applications (and of their caches) is the
// program's. Each step does the arithmetic of the token by token path on the same values, so the
// two agree bit for bit.
//
// Decoded programs are kept in a small table per thread, keyed by the program's token buffer and
// constant buffer and checked against a copy of its tokens at every use, so a program changed or
// replaced at the same address is decoded again. Programs the steps do not cover (longer than the
// table holds, more parents than it reads ahead, anything malformed), and a program run again under
// itself (through a function it applies, which would overwrite its frame), run token by token.

constexpr std::size_t kMaxDecodedTokens = 48;
constexpr std::size_t kMaxDecodedValues = 8;
constexpr std::size_t kDecodedPrograms = 64;
constexpr std::uint16_t kScratchSlot = kMaxDecodedTokens;  // where a start with nothing to keep spills

// Binary step families are five codes in operator order (kOpPlus .. kOpPower).
enum StepCode : std::uint8_t {
  // Starts: stack[slot] = top, then top = ...
  kStepLoad = 0,        // *a
  kStepLoadAngle = 1,   // *a, an angle constant, in the document's unit
  kStepLoadDistance = 2,  // *a, a distance constant, in the document's unit
  kStepStart = 3,       // *a op *b
  // top = top op *b
  kStepWithOperand = kStepStart + 5,
  // top = *a op top
  kStepOperandWith = kStepWithOperand + 5,
  // top = stack[slot] op top
  kStepPopping = kStepOperandWith + 5,
  // top = top op (*a ^ *b), op one of + - x /
  kStepWithPower = kStepPopping + 5,
  // A start: stack[slot] = top, then top = *c op (*a ^ *b), op one of + - x /
  kStepStartWithPower = kStepWithPower + 4,
  kStepNegate = kStepStartWithPower + 4,
  kStepSquareRoot,   // the two commonest built-in functions, in line
  kStepAbsolute,
  kStepFunction,     // built-in function `argument` of the top
  kStepApplication,  // function parent `argument` applied to the top
  kStepEnd,          // after the last step
};

struct Step;
// What a run of the steps shares: the parents applications read, their nesting and where the value
// goes.
struct Run {
  const ExpressionParents& parents;
  int nesting;
  double& value;
};
// A step's operation: does the step with the value being computed (`top`) and hands over to the next
// step's operation as its last act, so that each step ends in the dispatch of the next; the end
// step answers for the run. `stack` holds the spilled values.
using StepOperation = bool (*)(const Step* s, double top, double* stack, const Run& run);

struct Step {
  StepOperation operation;
  const double* a;
  const double* b;
  const double* c;
  std::uint16_t slot;
  std::uint16_t argument;
};

// left ^ right as Power takes it when right is not 2 (the steps square in line); `ok` false when it
// fails. (A value rather than an output argument, which would keep the value being computed in
// memory; out of line, so that the square's path stays short.)
struct Powered {
  double value;
  bool ok;
};
[[gnu::noinline]] Powered GeneralPower(double left, double right) {
  double result = 0;
  const bool ok = Power(left, right, result);
  return {result, ok};
}

// ---- the steps' operations ----
//
// Each does the arithmetic of the token by token path on the same values, so the two agree bit for
// bit, and ends by handing over to the next step's operation (a call the compiler makes a jump, as
// the last act of a function with the same parameters; without that, a run nests one call per
// step, at most kMaxDecodedTokens + 1).

[[gnu::always_inline]] inline bool Next(const Step* s, double top, double* stack, const Run& run) {
  return s[1].operation(s + 1, top, stack, run);
}

template <int kOp>
[[gnu::always_inline]] inline double Combine(double left, double right) {
  if constexpr (kOp == kOpPlus) return left + right;
  if constexpr (kOp == kOpMinus) return left - right;
  if constexpr (kOp == kOpTimes) return left * right;
  if constexpr (kOp == kOpDivide) return left / right;
}

bool LoadStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return Next(s, *s->a, stack, run);
}
bool LoadAngleStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return Next(s, ToAngleUnits(*s->a, true), stack, run);
}
bool LoadDistanceStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return Next(s, ToDistanceUnits(*s->a), stack, run);
}
template <int kOp>
bool StartStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return Next(s, Combine<kOp>(*s->a, *s->b), stack, run);
}
template <int kOp>
bool WithOperandStep(const Step* s, double top, double* stack, const Run& run) {
  return Next(s, Combine<kOp>(top, *s->b), stack, run);
}
template <int kOp>
bool OperandWithStep(const Step* s, double top, double* stack, const Run& run) {
  return Next(s, Combine<kOp>(*s->a, top), stack, run);
}
template <int kOp>
bool PoppingStep(const Step* s, double top, double* stack, const Run& run) {
  return Next(s, Combine<kOp>(stack[s->slot], top), stack, run);
}
// Powers: base ^ exponent, then `then` of it, handed over; a square is the product in line, every
// other power goes out of line.
template <typename Then>
[[gnu::always_inline]] inline bool PowerThen(const Step* s, double base, double exponent, double* stack, const Run& run,
                                             Then then) {
  if (exponent == 2) return Next(s, then(base * base), stack, run);
  const Powered p = GeneralPower(base, exponent);
  return p.ok && Next(s, then(p.value), stack, run);
}
constexpr auto kItself = [](double power) { return power; };
bool StartPowerStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return PowerThen(s, *s->a, *s->b, stack, run, kItself);
}
bool WithOperandPowerStep(const Step* s, double top, double* stack, const Run& run) {
  return PowerThen(s, top, *s->b, stack, run, kItself);
}
bool OperandWithPowerStep(const Step* s, double top, double* stack, const Run& run) {
  return PowerThen(s, *s->a, top, stack, run, kItself);
}
bool PoppingPowerStep(const Step* s, double top, double* stack, const Run& run) {
  return PowerThen(s, stack[s->slot], top, stack, run, kItself);
}
template <int kOp>
bool WithPowerStep(const Step* s, double top, double* stack, const Run& run) {
  return PowerThen(s, *s->a, *s->b, stack, run, [top](double power) { return Combine<kOp>(top, power); });
}
template <int kOp>
bool StartWithPowerStep(const Step* s, double top, double* stack, const Run& run) {
  stack[s->slot] = top;
  return PowerThen(s, *s->a, *s->b, stack, run, [s](double power) { return Combine<kOp>(*s->c, power); });
}
bool NegateStep(const Step* s, double top, double* stack, const Run& run) { return Next(s, -top, stack, run); }
bool SquareRootStep(const Step* s, double top, double* stack, const Run& run) {
  // As BuiltIn takes it.
  return !(top < 0) && Next(s, std::sqrt(top), stack, run);
}
bool AbsoluteStep(const Step* s, double top, double* stack, const Run& run) {
  return Next(s, std::fabs(top), stack, run);
}
bool FunctionStep(const Step* s, double top, double* stack, const Run& run) {
  double x = top;
  if (!BuiltIn(s->argument, x)) return false;
  return Next(s, x, stack, run);
}
bool ApplicationStep(const Step* s, double top, double* stack, const Run& run) {
  double applied = 0;
  if (!Apply(run.parents.Function(s->argument), top, run.nesting, applied)) return false;
  return Next(s, applied, stack, run);
}
bool EndStep(const Step*, double top, double*, const Run& run) {
  if (std::isnan(top)) return false;
  run.value = top;
  return true;
}

// The operation of each step code, in code order.
constexpr StepOperation kStepOperations[] = {
    LoadStep, LoadAngleStep, LoadDistanceStep,
    StartStep<kOpPlus>, StartStep<kOpMinus>, StartStep<kOpTimes>, StartStep<kOpDivide>, StartPowerStep,
    WithOperandStep<kOpPlus>, WithOperandStep<kOpMinus>, WithOperandStep<kOpTimes>, WithOperandStep<kOpDivide>,
    WithOperandPowerStep,
    OperandWithStep<kOpPlus>, OperandWithStep<kOpMinus>, OperandWithStep<kOpTimes>, OperandWithStep<kOpDivide>,
    OperandWithPowerStep,
    PoppingStep<kOpPlus>, PoppingStep<kOpMinus>, PoppingStep<kOpTimes>, PoppingStep<kOpDivide>, PoppingPowerStep,
    WithPowerStep<kOpPlus>, WithPowerStep<kOpMinus>, WithPowerStep<kOpTimes>, WithPowerStep<kOpDivide>,
    StartWithPowerStep<kOpPlus>, StartWithPowerStep<kOpMinus>, StartWithPowerStep<kOpTimes>,
    StartWithPowerStep<kOpDivide>,
    NegateStep, SquareRootStep, AbsoluteStep, FunctionStep, ApplicationStep, EndStep,
};
static_assert(std::size(kStepOperations) == kStepEnd + 1);
static_assert(kOpPlus == 0 && kOpMinus == 1 && kOpTimes == 2 && kOpDivide == 3 && kOpPower == 4);


struct DecodedProgram {
  const CompiledToken* key;     // the token buffer decoded
  const double* constantsKey;   // the constant buffer the steps read
  std::uint32_t tokenCount;
  std::uint32_t constantCount;
  bool decodable;  // false: the program runs token by token
  bool busy;       // being run (perhaps under a function it applies): not to be decoded over
  std::uint16_t stepCount;
  std::uint16_t valueCount;
  CompiledToken tokens[kMaxDecodedTokens];
  std::uint16_t valueParents[kMaxDecodedValues];  // parent index of each read-ahead value
  double frame[kMaxDecodedValues];                // the values read ahead
  Step steps[kMaxDecodedTokens + 1];              // ending with kStepEnd
};

thread_local DecodedProgram gDecoded[kDecodedPrograms];

// The program read back into its tree.
struct Node {
  enum Kind : std::uint8_t { kOperand, kAngle, kDistance, kUnary, kBinary } kind;
  std::uint8_t code;        // kUnary: its step code; kBinary: its operator
  std::uint16_t argument;   // unary steps: their argument
  const double* operand;    // operands: what they read
  std::uint8_t left, right;
};

struct Tree {
  Node nodes[kMaxDecodedTokens];
  std::size_t count = 0;
  [[nodiscard]] bool IsOperand(std::size_t n) const { return nodes[n].kind == Node::kOperand; }
  [[nodiscard]] const double* Operand(std::size_t n) const { return nodes[n].operand; }
  // An operand raised to an operand.
  [[nodiscard]] bool IsPowerOfOperands(std::size_t n) const {
    const Node& node = nodes[n];
    return node.kind == Node::kBinary && node.code == kOpPower && IsOperand(node.left) && IsOperand(node.right);
  }
};

void Emit(DecodedProgram& program, std::uint8_t code, std::uint16_t slot, const double* a, const double* b,
          std::uint16_t argument = 0, const double* c = nullptr) {
  program.steps[program.stepCount++] = Step{kStepOperations[code], a, b, c, slot, argument};
}

// Lays out node n: its value ends in the top, stack slots from `depth` on are free, and the first
// step (always a start) spills the top to `spill`.
void Lay(const Tree& tree, std::size_t n, std::uint16_t depth, std::uint16_t spill, DecodedProgram& program) {
  const Node& node = tree.nodes[n];
  switch (node.kind) {
    case Node::kOperand: Emit(program, kStepLoad, spill, node.operand, nullptr); return;
    case Node::kAngle: Emit(program, kStepLoadAngle, spill, node.operand, nullptr); return;
    case Node::kDistance: Emit(program, kStepLoadDistance, spill, node.operand, nullptr); return;
    case Node::kUnary:
      Lay(tree, node.left, depth, spill, program);
      Emit(program, node.code, 0, nullptr, nullptr, node.argument);
      return;
    case Node::kBinary: break;
  }
  const std::uint8_t op = node.code;
  if (tree.IsOperand(node.left) && tree.IsOperand(node.right)) {
    Emit(program, static_cast<std::uint8_t>(kStepStart + op), spill, tree.Operand(node.left), tree.Operand(node.right));
  } else if (tree.IsOperand(node.right)) {
    Lay(tree, node.left, depth, spill, program);
    Emit(program, static_cast<std::uint8_t>(kStepWithOperand + op), 0, nullptr, tree.Operand(node.right));
  } else if (op != kOpPower && tree.IsPowerOfOperands(node.right) && tree.IsOperand(node.left)) {
    const Node& power = tree.nodes[node.right];
    Emit(program, static_cast<std::uint8_t>(kStepStartWithPower + op), spill, tree.Operand(power.left),
         tree.Operand(power.right), 0, tree.Operand(node.left));
  } else if (op != kOpPower && tree.IsPowerOfOperands(node.right)) {
    const Node& power = tree.nodes[node.right];
    Lay(tree, node.left, depth, spill, program);
    Emit(program, static_cast<std::uint8_t>(kStepWithPower + op), 0, tree.Operand(power.left),
         tree.Operand(power.right));
  } else if (tree.IsOperand(node.left)) {
    // An operand has no side effects: the right-hand side may run first.
    Lay(tree, node.right, depth, spill, program);
    Emit(program, static_cast<std::uint8_t>(kStepOperandWith + op), 0, tree.Operand(node.left), nullptr);
  } else {
    Lay(tree, node.left, depth, spill, program);
    Lay(tree, node.right, static_cast<std::uint16_t>(depth + 1), depth, program);
    Emit(program, static_cast<std::uint8_t>(kStepPopping + op), depth, nullptr, nullptr);
  }
}

// Out of line: merged into its caller, it would leave the value being computed no register to stay
// in.
[[gnu::noinline]] void Decode(const CompiledExpression& compiled, DecodedProgram& program) {
  const std::size_t count = compiled.tokens.size();
  program.key = compiled.tokens.data();
  program.constantsKey = compiled.constants.data();
  program.tokenCount = static_cast<std::uint32_t>(count);
  program.constantCount = static_cast<std::uint32_t>(compiled.constants.size());
  std::memcpy(program.tokens, compiled.tokens.data(), count * sizeof(CompiledToken));
  program.decodable = false;
  program.stepCount = 0;
  program.valueCount = 0;
  Tree tree;
  std::uint8_t roots[kMaxDecodedTokens];
  std::size_t depth = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CompiledToken token = compiled.tokens[i];
    const int cls = CompiledClassOf(token);
    const int index = CompiledIndexOf(token);
    Node node{};
    node.argument = static_cast<std::uint16_t>(index);
    if (cls == kClassConstant || cls == kClassAngle || cls == kClassDistance) {
      if (static_cast<std::size_t>(index) >= compiled.constants.size()) return;
      node.kind = cls == kClassConstant ? Node::kOperand : cls == kClassAngle ? Node::kAngle : Node::kDistance;
      node.operand = compiled.constants.data() + index;
    } else if (cls == kClassValue) {
      std::uint16_t entry = 0;
      while (entry < program.valueCount && program.valueParents[entry] != index) ++entry;
      if (entry == program.valueCount) {
        if (entry == kMaxDecodedValues) return;
        program.valueParents[program.valueCount++] = static_cast<std::uint16_t>(index);
      }
      node.kind = Node::kOperand;
      node.operand = program.frame + entry;
    } else if (cls == kClassApplication || cls == kClassFunction || (cls == kClassOperator && index == kOpNegate)) {
      if (depth < 1) return;
      node.kind = Node::kUnary;
      node.code = cls == kClassApplication ? kStepApplication
                  : cls == kClassOperator  ? kStepNegate
                  : index == kFnSqrt       ? kStepSquareRoot
                  : index == kFnAbs        ? kStepAbsolute
                                           : kStepFunction;
      node.left = roots[--depth];
    } else if (cls == kClassOperator && index < kOpNegate) {
      if (depth < 2) return;
      node.kind = Node::kBinary;
      node.code = static_cast<std::uint8_t>(index);
      node.right = roots[--depth];
      node.left = roots[--depth];
    } else {
      return;
    }
    tree.nodes[tree.count] = node;
    roots[depth++] = static_cast<std::uint8_t>(tree.count++);
  }
  // The compiler leaves one value; anything else runs token by token.
  if (depth != 1) return;
  Lay(tree, roots[0], 0, kScratchSlot, program);
  program.steps[program.stepCount] = Step{kStepOperations[kStepEnd], nullptr, nullptr, nullptr, 0, 0};
  program.decodable = true;
}

// Runs decoded steps: reads the parents' values into the frame, then hands over to the first step.
bool RunSteps(DecodedProgram& program, const ExpressionParents& parents, int nesting, double& value) {
  for (std::uint16_t v = 0; v < program.valueCount; ++v) {
    if (!parents.Value(program.valueParents[v], program.frame[v])) return false;
  }
  double stack[kMaxDecodedTokens + 1];
  const Run run{parents, nesting, value};
  return program.steps[0].operation(program.steps, 0.0, stack, run);
}

// Whether `program` holds the decoded form of `compiled`.
inline bool Holds(const DecodedProgram& program, const CompiledExpression& compiled) {
  const std::size_t count = compiled.tokens.size();
  return program.key == compiled.tokens.data() && program.constantsKey == compiled.constants.data() &&
         program.tokenCount == count && program.constantCount == compiled.constants.size() &&
         std::memcmp(program.tokens, compiled.tokens.data(), count * sizeof(CompiledToken)) == 0;
}

// Marks a decoded program as running for as long as it runs.
class Running {
 public:
  explicit Running(DecodedProgram& program) : program_(program) { program.busy = true; }
  ~Running() { program_.busy = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  DecodedProgram& program_;
};

bool Evaluate(const CompiledExpression& compiled, const ExpressionParents& parents, int nesting, double& value) {
  const std::size_t count = compiled.tokens.size();
  if (count == 0 || count > kMaxDecodedTokens) return EvaluateTokens(compiled, parents, nesting, value);
  DecodedProgram& program =
      gDecoded[(reinterpret_cast<std::uintptr_t>(compiled.tokens.data()) >> 4) % kDecodedPrograms];
  // A running program is neither decoded over nor run again under itself (its frame holds the
  // values the run underway reads).
  if (program.busy) return EvaluateTokens(compiled, parents, nesting, value);
  if (!Holds(program, compiled)) Decode(compiled, program);
  if (!program.decodable) return EvaluateTokens(compiled, parents, nesting, value);
  const Running running(program);
  return RunSteps(program, parents, nesting, value);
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

bool EvaluateExpressionInto(const CompiledExpression& compiled, const ExpressionParents& parents, double& value) {
  try {
    return Evaluate(compiled, parents, 0, value);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool EvaluateExpressionByTokens(const CompiledExpression& compiled, const ExpressionParents& parents, double& value) {
  try {
    return EvaluateTokens(compiled, parents, 0, value);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ApplyFunctionInto(const FunctionRef& function, double argument, double& value) {
  try {
    return Apply(function, argument, 0, value);
  } catch (const std::bad_alloc&) {
    return false;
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
