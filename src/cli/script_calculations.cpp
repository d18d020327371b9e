/*
 * Runs the script statements that build calculations, functions and parameters, and reports on
 * them. An expression text is fed keystroke by keystroke into a CalculatorEditor over a
 * SketchCalculatorHost. The host collects the objects referenced through "{NAME}". The editor's
 * tokens and the host's objects then form an ExpressionDraft for NewCalculation. Parameters skip
 * the editor and go straight to NewParameter. Each statement reports failure by filling ctx.error
 * and returning false, keeps the engine's result in ctx.result where one is made, and writes its
 * JSON lines to ctx.out.
 */
#include "cli/script_calculations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "core/kind_table.h"
#include "shell/calculator_editor.h"
#include "shell/calculator_host.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "values/calculations.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora::cli {

namespace {

using ScriptCalculatorHost = SketchCalculatorHost;

// Types `text` into the editor: each character as a keystroke, "{NAME}" as a click on the object.
bool TypeText(ScriptContext& ctx, CalculatorEditor& editor, ScriptCalculatorHost& host, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      // The name is everything between the '{' and the first '}' after it.
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) {
        ctx.error = "unclosed { in the expression";
        return false;
      }
      const std::string name(text.substr(i + 1, close - i - 1));
      const std::vector<SketchObject*> named = ctx.runner.Lookup(name);
      // The name must bind exactly one object: none gives "unknown name", and several make the
      // click ambiguous.
      if (named.size() != 1) {
        ctx.error = named.empty() ? "unknown name " + name : name + " names more than one object";
        return false;
      }
      SketchObject* object = named.front();
      if (CalculationIf(object->payload) == nullptr && MeasurementIf(object->payload) == nullptr) {
        ctx.error = name + " is not a value or a function";
        return false;
      }
      // The host hands out the index the token refers to, and a negative index is taken as the
      // host being unable to hold another reference.
      const int index = host.Reference(object);
      if (index < 0) {
        ctx.error = "too many references";
        return false;
      }
      // A function goes in as an application token, which applies the function; any other value
      // goes in as a plain reference token.
      const bool function = SketchCalculatorHost::IsFunction(*object);
      editor.Insert(function ? ApplicationToken(index) : ReferenceToken(index));
      i = close + 1;
      continue;
    }
    // One character: a UTF-8 lead byte and its continuation bytes.
    std::size_t length = 1;
    // The sequence length comes from the lead byte's high bits: 0xC3 gives 2, 0xE2 gives 3, 0xF0
    // and up give 4, and ASCII or a stray continuation byte gives 1.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    // Clamps a sequence cut short at the end of the text, so a 4-byte lead with only 2 bytes left
    // sends those 2.
    length = std::min(length, text.size() - i);
    (void)editor.Type(text.substr(i, length));
    i += length;
  }
  return true;
}

// Only quoted text is accepted, and a name or number argument is quoted back in the message.
bool TextArgument(ScriptContext& ctx, const ScriptValue& arg) {
  if (arg.type == ScriptValue::Type::kText) return true;
  ctx.error = "expected a quoted expression, not " + arg.text;
  return false;
}

// Turns a compile result into a message by using its number as the index into kMeaning. For
// example, result 2 at token 5 gives "... (result 2, token 5): a closing parenthesis has no
// opening partner". Index 0 and numbers past the table add no meaning text.
std::string CompileMessage(CompileResult result, int position) {
  static constexpr const char* kMeaning[] = {
      "",
      "an opening parenthesis is not closed",
      "a closing parenthesis has no opening partner",
      "the expression ends where a value is expected",
      "a token stands where it cannot",
      "out of memory",
      "the expression is empty",
      "the expression is too complex",
  };
  const auto index = static_cast<std::size_t>(result);
  return "the expression does not compile (result " + std::to_string(index) + ", token " + std::to_string(position) +
         "): " + (index < std::size(kMeaning) ? kMeaning[index] : "");
}

bool MakeFromText(ScriptContext& ctx, std::string_view text, ExpressionKind kind, std::vector<SketchObject*>& made) {
  // The host and editor exist only for this call, and the host ends up holding every object the
  // text referenced.
  ScriptCalculatorHost host(ctx.sketch);
  CalculatorEditor editor(host, kind);
  if (!TypeText(ctx, editor, host, text)) return false;
  // OK, as Return gives it: a name typed in full but still waiting for more letters ("r" of the
  // variable, which also begins "round") is taken.
  (void)editor.Type("\r");
  ExpressionDraft draft;
  draft.kind = kind;
  draft.tokens = editor.Tokens();
  // The objects referenced through "{NAME}" become the new calculation's parents.
  draft.parents = host.Objects();
  const CalculationOutcome outcome = NewCalculation(ctx.sketch, draft);
  // A compile failure returns before ctx.result is touched, so it keeps whatever value it had
  // before.
  if (outcome.compile != CompileResult::kOk) {
    ctx.error = CompileMessage(outcome.compile, outcome.position);
    return false;
  }
  // The engine's result is kept even when it is a failure, so the caller can see its number.
  ctx.result = outcome.result;
  if (outcome.object == nullptr || IsFailure(outcome.result)) {
    ctx.error = "the engine refused the calculation (result " + std::to_string(NumberOf(outcome.result)) + ")";
    return false;
  }
  // On success, made is replaced by exactly the one new object.
  made = {outcome.object};
  return true;
}

}  // namespace

bool MakeCalculation(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (args.size() != 1) {
    ctx.error = "expected Calculate(\"EXPRESSION\")";
    return false;
  }
  if (!TextArgument(ctx, args[0])) return false;
  return MakeFromText(ctx, args[0].text, ExpressionKind::kCalculation, made);
}

bool MakeFunction(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // A second argument is optional, and without it the kind stays y=f(x).
  if (args.empty() || args.size() > 2) {
    ctx.error = "expected Function(\"EXPRESSION\") or Function(\"EXPRESSION\", \"y=f(x)\")";
    return false;
  }
  if (!TextArgument(ctx, args[0])) return false;
  ExpressionKind kind = ExpressionKind::kYOfX;
  if (args.size() == 2) {
    static constexpr std::pair<std::string_view, ExpressionKind> kForms[] = {
        {"y=f(x)", ExpressionKind::kYOfX},
        {"x=f(y)", ExpressionKind::kXOfY},
        {"r=f(theta)", ExpressionKind::kROfTheta},
        {"theta=f(r)", ExpressionKind::kThetaOfR},
    };
    // Spaces are stripped so "y = f(x)" matches "y=f(x)". Matching is otherwise exact and
    // case-sensitive.
    std::string form;
    for (char c : args[1].text)
      if (c != ' ') form += c;
    const auto* row = std::find_if(std::begin(kForms), std::end(kForms), [&](const auto& r) { return r.first == form; });
    // A name or number argument whose text happens to spell a form is still rejected, because the
    // argument must be quoted text.
    if (args[1].type != ScriptValue::Type::kText || row == std::end(kForms)) {
      ctx.error = "unknown function form " + args[1].text + " (y=f(x), x=f(y), r=f(theta), theta=f(r))";
      return false;
    }
    kind = row->second;
  }
  return MakeFromText(ctx, args[0].text, kind, made);
}

bool MakeParameter(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // The value must be a literal number, not a name.
  if (args.empty() || args.size() > 2 || args[0].type != ScriptValue::Type::kNumber) {
    ctx.error = "expected Parameter(VALUE), Parameter(VALUE, distance) or Parameter(VALUE, angle)";
    return false;
  }
  NumberUnit unit = NumberUnit::kNone;
  if (args.size() == 2) {
    // The unit must be a bare word, so a quoted "distance" is rejected. Without a second argument
    // the parameter has no unit.
    if (args[1].type == ScriptValue::Type::kName && args[1].text == "distance") unit = NumberUnit::kDistance;
    else if (args[1].type == ScriptValue::Type::kName && args[1].text == "angle") unit = NumberUnit::kAngle;
    else {
      ctx.error = "unknown unit " + args[1].text + " (distance or angle)";
      return false;
    }
  }
  const CalculationOutcome outcome = NewParameter(ctx.sketch, {}, args[0].number, unit);
  ctx.result = outcome.result;
  // A null object counts as a refusal even when the result is not a failure.
  if (outcome.object == nullptr || IsFailure(outcome.result)) {
    ctx.error = "the engine refused the parameter (result " + std::to_string(NumberOf(outcome.result)) + ")";
    return false;
  }
  made = {outcome.object};
  return true;
}

bool CommandValue(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 2 || args[1].type != ScriptValue::Type::kNumber) {
    ctx.error = "expected value FUNCTION X";
    return false;
  }
  // A null return from ArgObject ends the command with false.
  SketchObject* function = ArgObject(ctx, args[0]);
  if (function == nullptr) return false;
  // The object must both have a function kind and carry a calculation payload.
  if (!IsFunctionKind(ExpressionKindOf(*function)) || CalculationIf(function->payload) == nullptr) {
    ctx.error = args[0].text + " is not a function";
    return false;
  }
  // An absent value prints as JSON null, e.g. {"name": "f", "x": 2, "value": null}.
  const std::optional<double> value = FunctionValue(ctx.sketch, *function, args[1].number);
  ctx.out << "{\"name\": \"" << JsonEscaped(args[0].text) << "\", \"x\": " << JsonNumber(args[1].number)
          << ", \"value\": " << (value ? JsonNumber(*value) : std::string("null")) << "}\n";
  return true;
}

bool CommandCalculator(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1 || args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected calculator \"TEXT\"";
    return false;
  }
  // Nothing is compiled or added to the sketch. No Return is typed, so a name still waiting for
  // more letters shows as the editor left it.
  ScriptCalculatorHost host(ctx.sketch);
  CalculatorEditor editor(host, ExpressionKind::kCalculation);
  if (!TypeText(ctx, editor, host, args[0].text)) return false;
  const CalculatorFlags& f = editor.Flags();
  auto flag = [](bool on) { return on ? "true" : "false"; };
  ctx.out << "{\"tokens\": [";
  // Tokens are printed with their stream operator, separated by ", ".
  for (std::size_t i = 0; i < editor.Tokens().size(); ++i) ctx.out << (i ? ", " : "") << editor.Tokens()[i];
  ctx.out << "], \"ok\": " << flag(f.ok) << ", \"digits\": " << flag(f.digits) << ", \"point\": " << flag(f.point)
          << ", \"operators\": " << flag(f.operators) << ", \"minus\": " << flag(f.minus)
          << ", \"close\": " << flag(f.close) << ", \"open\": " << flag(f.open) << ", \"units\": " << flag(f.units)
          << ", \"backspace\": " << flag(f.backspace) << ", \"preview\": \"" << JsonEscaped(editor.Preview().text)
          << "\"}\n";
  return true;
}

bool CommandSetParameter(ScriptContext& ctx, std::span<const ScriptValue> args) {
  SketchObject* parameter = ArgObject(ctx, args[0]);
  if (parameter == nullptr) return false;
  if (!IsParameter(*parameter)) {
    ctx.error = args[0].text + " is not a parameter";
    return false;
  }
  // Only a parameter gets this far. A null from ArgNumber ends the command.
  const std::optional<double> value = ArgNumber(ctx, args[1]);
  if (!value) return false;
  ctx.result = SetParameterValue(ctx.sketch, *parameter, *value);
  if (IsFailure(ctx.result)) {
    ctx.error = "the engine refused the value (result " + std::to_string(NumberOf(ctx.result)) + ")";
    return false;
  }
  return true;
}

void PrintCalculationFields(std::ostream& out, const Sketch& sketch, const SketchObject& object) {
  // Objects without a calculation payload add no fields.
  const CalculationPayload* c = CalculationIf(object.payload);
  if (c == nullptr) return;
  const bool function = IsFunctionKind(c->expressionKind);
  const MeasurementReading reading = MeasurementValue(object);
  // A function prints a null value and empty units, and so does a calculation without a reading.
  out << ", \"value\": " << (!function && reading.hasValue ? JsonNumber(reading.value) : std::string("null"));
  std::string units;
  const Dimension& d = c->compiled.dimension;
  // Units are written only for a consistent dimension with some nonzero power, so a plain number
  // prints "units": "".
  if (!function && !d.inconsistent && d.HasPower()) {
    MfsTree tree = UnitsTextFor(d.anglePower, d.distancePower, c->angleInPi != 0, sketch.options.angleUnit,
                                sketch.options.distanceUnit);
    // An empty tree leaves the units text empty.
    if (tree) units = MfsPlainTextString(tree.get());
  }
  out << ", \"units\": \"" << JsonEscaped(units) << "\"";
}

}  // namespace plinthora::cli
