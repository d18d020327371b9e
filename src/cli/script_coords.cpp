/*
 * Runs the script statements for coordinate systems, plotted points and function plots, plus the
 * grid, snap, window and mark-system commands. Constructions resolve their arguments to sketch
 * objects or numbers, check them, call the engine, and pass the BatchOutcome through Take. Take
 * turns that outcome into the made list or an error. Commands change the sketch's options or the
 * active system directly. Numbers given in the document's angle unit are converted with
 * FromAngleUnits before they reach the engine.
 */
#include "cli/script_coords.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "values/coordinate_commands.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"
#include "values/function_plots.h"
#include "values/units.h"

namespace plinthora::cli {

namespace {

// Only a bare name matches, so a quoted "polar" does not count as the word.
bool IsWordArg(const ScriptValue& arg, std::string_view word) {
  return arg.type == ScriptValue::Type::kName && arg.text == word;
}

// A cancelled outcome and an empty result list count as refusals, just like a failure. With
// lastOnly the made list keeps just the last object made, and otherwise it keeps every object
// made.
bool Take(ScriptContext& ctx, BatchOutcome outcome, std::vector<SketchObject*>& made, bool lastOnly) {
  ctx.result = outcome.result;
  if (IsFailure(outcome.result) || outcome.result == kErrCancelled || outcome.results.empty()) {
    ctx.error = "the engine refused the construction (result " + std::to_string(NumberOf(outcome.result)) + ")";
    return false;
  }
  if (lastOnly) made = {outcome.results.back()};
  else made = std::move(outcome.results);
  return true;
}

// The one object a name stands for, or the system among several (a name bound by CoordinateSystem).
SketchObject* NamedObject(ScriptContext& ctx, const ScriptValue& arg) {
  if (arg.type != ScriptValue::Type::kName) {
    ctx.error = "expected the name of an object, not " + arg.text;
    return nullptr;
  }
  const std::vector<SketchObject*> objects = ctx.runner.Lookup(arg.text);
  if (objects.empty()) {
    ctx.error = "unknown name " + arg.text;
    return nullptr;
  }
  // A coordinate system among the bound objects wins, and otherwise the first bound object is
  // used.
  for (SketchObject* object : objects)
    if (object->objectClass == ObjectClass::kCoordinateSystem) return object;
  return objects.front();
}

}  // namespace

bool MakeCoordinateSystem(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  std::vector<SketchObject*> objects;
  for (const ScriptValue& arg : args) {
    SketchObject* object = NamedObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  // Anything that is neither a point nor a circle counts as a length, and the engine decides
  // whether it can serve as one.
  int points = 0, circles = 0, lengths = 0;
  for (const SketchObject* object : objects) {
    if (object->objectClass == ObjectClass::kPoint) ++points;
    else if (object->objectClass == ObjectClass::kCircle) ++circles;
    else ++lengths;
  }
  // The counts pick the form. (O) gives kOrigin and (c) gives kUnitCircle. (O, s) gives 1 point
  // and 1 length, so kUnitDistance. (s, t) gives kUnitDistances. (c, O) or two points match no
  // form and are rejected.
  SystemForm form = SystemForm::kNew;
  if (objects.empty()) form = SystemForm::kNew;
  else if (objects.size() == 1 && points == 1) form = SystemForm::kOrigin;
  else if (objects.size() == 1 && circles == 1) form = SystemForm::kUnitCircle;
  else if (circles == 0 && points <= 1 && lengths == 1) form = SystemForm::kUnitDistance;
  else if (circles == 0 && points <= 1 && lengths == 2) form = SystemForm::kUnitDistances;
  else {
    ctx.error = "expected CoordinateSystem(), (origin), (circle), (length) or (length, length), with an optional origin point";
    return false;
  }
  return Take(ctx, DefineCoordinateSystem(ctx.sketch, form, objects), made, false);
}

bool MakePlotPoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // A third argument that is not the word polar makes the call non-polar with three arguments,
  // which is rejected.
  const bool polar = args.size() == 3 && IsWordArg(args[2], "polar");
  if (args.size() != 2 && !polar) {
    ctx.error = "expected PlotPoint(x, y) or PlotPoint(r, theta, polar)";
    return false;
  }
  const std::optional<double> a = ArgNumber(ctx, args[0]);
  // The second number is read only if the first was, so only the first error is reported.
  const std::optional<double> b = a ? ArgNumber(ctx, args[1]) : std::nullopt;
  if (!a || !b) return false;
  // In polar form only theta is converted from the document's angle unit, and r is passed as
  // given.
  const double second = polar ? FromAngleUnits(*b, ctx.sketch.options.angleUnit) : *b;
  return Take(ctx, PlotPoint(ctx.sketch, polar, *a, second), made, true);
}

bool MakePlotAs(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  const bool polar = args.size() == 3 && IsWordArg(args[2], "polar");
  if (args.size() != 2 && !polar) {
    ctx.error = "expected PlotAs(m1, m2) or PlotAs(m1, m2, polar)";
    return false;
  }
  SketchObject* first = ArgObject(ctx, args[0]);
  SketchObject* second = first ? ArgObject(ctx, args[1]) : nullptr;
  if (!first || !second) return false;
  // Both arguments must be measurements or calculations.
  for (const SketchObject* value : {first, second}) {
    if (value->objectClass != ObjectClass::kMeasurement && value->objectClass != ObjectClass::kCalculation) {
      ctx.error = "PlotAs plots two measurements or calculations";
      return false;
    }
  }
  return Take(ctx, PlotValues(ctx.sketch, polar, *first, *second), made, true);
}

bool MakePlot(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // One, three or four arguments: a domain needs both ends.
  if (args.size() != 1 && args.size() != 3 && args.size() != 4) {
    ctx.error = "expected Plot(f), Plot(f, from, to) or Plot(f, from, to, samples)";
    return false;
  }
  SketchObject* function = ArgObject(ctx, args[0]);
  if (function == nullptr) return false;
  if (!IsFunctionKind(ExpressionKindOf(*function))) {
    ctx.error = args[0].text + " is not a function";
    return false;
  }
  FunctionPlotArguments given;
  // A null arguments pointer lets the engine choose the domain and sample count, and it is set
  // only when ends are given.
  const FunctionPlotArguments* arguments = nullptr;
  if (args.size() >= 3) {
    const std::optional<double> from = ArgNumber(ctx, args[1]);
    const std::optional<double> to = from ? ArgNumber(ctx, args[2]) : std::nullopt;
    if (!from || !to) return false;
    if (!std::isfinite(*from) || !std::isfinite(*to)) {
      ctx.error = "the domain's ends are finite numbers";
      return false;
    }
    // Only r=f(theta) has an angle for its variable, so x=f(y) and theta=f(r) keep their ends as
    // typed.
    const bool polar = ExpressionKindOf(*function) == ExpressionKind::kROfTheta;
    given.from = polar ? FromAngleUnits(*from, ctx.sketch.options.angleUnit) : *from;
    given.to = polar ? FromAngleUnits(*to, ctx.sketch.options.angleUnit) : *to;
    arguments = &given;
  }
  if (args.size() == 4) {
    const std::optional<double> count = ArgNumber(ctx, args[3]);
    if (!count) return false;
    // Fractions, infinities and NaN are rejected. Zero and negative counts go on to the engine.
    // The count is clamped to the 32-bit range, so 1e12 becomes 2147483647.
    if (!std::isfinite(*count) || *count != std::floor(*count)) {
      ctx.error = "the number of samples is a whole number";
      return false;
    }
    given.sampleCount = static_cast<std::int64_t>(std::clamp(*count, -2147483648.0, 2147483647.0));
  }
  // A one-element array supplies the list of functions to plot.
  SketchObject* functions[] = {function};
  return Take(ctx, PlotFunctions(ctx.sketch, functions, arguments), made, true);
}

bool CommandGrid(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected grid on|off|square|rectangular|polar";
    return false;
  }
  const std::string& what = args[0].text;
  if (what == "on" || what == "off") {
    const bool on = what == "on";
    // With no system, "off" succeeds without doing anything, and "on" makes a new system and
    // returns its result.
    if (FindCoordinateSystem(ctx.sketch) == nullptr) {
      if (!on) return true;
      ctx.result = DefineCoordinateSystem(ctx.sketch, SystemForm::kNew, {}).result;
      return !IsFailure(ctx.result);
    }
    ctx.result = SetGridShown(ctx.sketch, on);
  } else {
    // Grid types need an existing system and are never made on demand.
    static constexpr std::pair<std::string_view, std::int32_t> kTypes[] = {
        {"polar", kGridPolar}, {"square", kGridSquare}, {"rectangular", kGridRectangular}};
    const auto* type = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& row) { return row.first == what; });
    if (type == std::end(kTypes)) {
      ctx.error = "expected grid on|off|square|rectangular|polar";
      return false;
    }
    if (FindCoordinateSystem(ctx.sketch) == nullptr) {
      ctx.error = "there is no coordinate system";
      return false;
    }
    ctx.result = SetGridType(ctx.sketch, type->second);
  }
  if (ctx.result == kErrCancelled) ctx.result = kOk;  // already so
  return !IsFailure(ctx.result);
}

bool CommandSnap(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1 || (args[0].text != "on" && args[0].text != "off")) {
    ctx.error = "expected snap on|off";
    return false;
  }
  // The point-snap and drag-snap options are set together to 1 or 0.
  ctx.sketch.snapPoints = ctx.sketch.dragSnap = args[0].text == "on" ? 1 : 0;
  return true;
}

bool CommandWindow(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 2) {
    ctx.error = "expected window WIDTH HEIGHT";
    return false;
  }
  const std::optional<double> width = ArgNumber(ctx, args[0]);
  const std::optional<double> height = width ? ArgNumber(ctx, args[1]) : std::nullopt;
  if (!width || !height) return false;
  // The negated test also rejects NaN, since every comparison with NaN is false. The 30000 limit
  // fits int16, and lround rounds 640.5 to 641.
  if (!(*width >= 1 && *width <= 30000 && *height >= 1 && *height <= 30000)) {
    ctx.error = "the window is 1..30000 pixels wide and high";
    return false;
  }
  ctx.sketch.visibleArea = Rect16{0, 0, static_cast<std::int16_t>(std::lround(*width)),
                                  static_cast<std::int16_t>(std::lround(*height))};
  return true;
}

bool CommandMarkSystem(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected mark system NAME";
    return false;
  }
  SketchObject* object = NamedObject(ctx, args[0]);
  if (object == nullptr) return false;
  // Marking works through the system the object belongs to, so any object of a system can name it.
  SketchObject* system = SystemOfObject(*object);
  if (system == nullptr) {
    ctx.error = args[0].text + " belongs to no coordinate system";
    return false;
  }
  MarkCoordinateSystem(ctx.sketch, *system);
  return true;
}

void PrintCoordinateFields(std::ostream& out, const SketchObject& object) {
  const CoordinateSystemPayload* system = CoordinateSystemIf(object.payload);
  if (system == nullptr) return;
  static constexpr const char* kTypes[] = {"polar", "square", "rectangular"};
  out << ", \"ox\": " << JsonNumber(system->ox) << ", \"oy\": " << JsonNumber(system->oy) << ", \"ux\": "
      << JsonNumber(system->ux) << ", \"uy\": " << JsonNumber(system->uy) << ", \"gridx\": " << JsonNumber(system->gridStepX)
      << ", \"gridy\": " << JsonNumber(system->gridStepY) << ", \"grid\": \""
      << (system->gridShown == 0 ? "off" : system->gridType >= 0 && system->gridType <= 2 ? kTypes[system->gridType] : "?")
      << "\"";
}

}  // namespace plinthora::cli
