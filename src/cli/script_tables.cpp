// The rows of the script language: constructions by name and commands by their words.

#include <algorithm>
#include <cmath>
#include <ostream>

#include "cli/script.h"
#include "persistence/clipboard_script.h"
#include "cli/script_calculations.h"
#include "cli/script_coords.h"
#include "cli/script_locus.h"
#include "cli/script_iterate.h"
#include "cli/script_buttons.h"
#include "cli/script_motion.h"
#include "cli/script_tools.h"
#include "core/construct.h"
#include "core/drag.h"
#include "core/merge_split.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "geometry/construct_commands.h"
#include "core/marks.h"
#include "display/enable_functions.h"
#include "display/menus.h"
#include "geometry/path_types.h"
#include "geometry/transform_commands.h"
#include "geometry/value_parents.h"
#include "values/measure_commands.h"
#include "values/measurements.h"
#include "shell/string_lists.h"
#include "persistence/document.h"
#include "shell/result_table.h"
#include "text/captions.h"
#include "text/labels.h"

namespace plinthora::cli {

namespace {

// Reports the count mismatch, e.g. count 2 with 3 arguments gives "expected 2 arguments, got 3";
// count 1 uses the singular.
bool ExpectCount(ScriptContext& ctx, std::span<const ScriptValue> args, std::size_t count) {
  if (args.size() == count) return true;
  ctx.error = "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
              std::to_string(args.size());
  return false;
}

// A null object means ArgObject has already set the error, so it is left as is. Otherwise the kind
// test goes through KindIs and the error uses the kind's singular name.
bool RequireKind(ScriptContext& ctx, const SketchObject* object, Kind kind, const ScriptValue& arg) {
  if (object == nullptr) return false;
  if (KindIs(object->kind, kind)) return true;
  ctx.error = arg.text + " is not " + KindName(kind, false, 1);
  return false;
}

// Names an object by its kind; passed to SplitMergeMenuText to build the menu item's text.
std::string ScriptName(const SketchObject& o) { return KindName(o.kind, false, 0); }

// Resolves every argument to objects (a name may stand for several).
bool ArgObjects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  // Only bare names are accepted here; a number or quoted text is rejected by its text. Each
  // name's bound objects are appended in bind order, and repeats across names are kept.
  for (const ScriptValue& arg : args) {
    if (arg.type != ScriptValue::Type::kName) {
      ctx.error = "expected the name of an object, not " + arg.text;
      return false;
    }
    std::vector<SketchObject*> named = ctx.runner.Lookup(arg.text);
    if (named.empty()) {
      ctx.error = "unknown name " + arg.text;
      return false;
    }
    objects.insert(objects.end(), named.begin(), named.end());
  }
  return true;
}

// Only a bare name matches, so quoted "marked" is text, not the word.
bool IsWord(const ScriptValue& arg, std::string_view word) {
  return arg.type == ScriptValue::Type::kName && arg.text == word;
}

// The outcome of one engine command that makes objects.
bool TakeBatch(ScriptContext& ctx, BatchOutcome outcome, std::vector<SketchObject*>& made) {
  // The result is stored even on refusal. A cancelled result counts as a refusal here, as do
  // failures.
  ctx.result = outcome.result;
  if (IsFailure(outcome.result) || outcome.result == kErrCancelled) {
    ctx.error = "the engine refused the construction (result " + std::to_string(NumberOf(outcome.result)) + ")";
    return false;
  }
  made = std::move(outcome.results);
  return true;
}

// Runs a command of the command table as its menu item would, with `objects` (when given) as the
// selection in this order; `shift` asks for the command's Shift form. When the command is disabled
// `disabled` is the error.
bool RunTableCommand(ScriptContext& ctx, Command command, const std::vector<SketchObject*>* objects, bool shift,
                     const std::string& disabled) {
  // Null `objects` keeps the current selection, as undo, redo and the Clear after a cut need.
  if (objects != nullptr) {
    DeselectAll(ctx.sketch);
    for (SketchObject* object : *objects) Select(ctx.sketch, *object);
  }
  CommandSession& session = ctx.runner.Commands();
  // Shift is set on the shared session environment before the state is computed and reset on every
  // path below, so it never carries into a later command.
  session.environment.shift = shift;
  const CommandState state = ComputeCommandState(command, session.environment);
  // A command whose rule is disabled is not run; `disabled` becomes the error.
  if (!state.ruleEnabled) {
    session.environment.shift = false;
    ctx.error = disabled;
    return false;
  }
  ctx.result = CommandRunNumber(session, command);
  session.environment.shift = false;
  // A cancelled run is reported with the same `disabled` text, as nothing was done.
  if (ctx.result == kErrCancelled) {
    ctx.error = disabled;
    return false;
  }
  if (IsFailure(ctx.result)) {
    ctx.error = "result " + std::to_string(NumberOf(ctx.result)) + ": " + std::string(ResultTitle(ctx.result)) + ": " +
                std::string(ResultMessage(ctx.result));
    return false;
  }
  return true;
}

bool MakeFreePoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // y is read only when x parsed, so the error is the first bad argument's.
  if (!ExpectCount(ctx, args, 2)) return false;
  auto x = ArgNumber(ctx, args[0]);
  auto y = x ? ArgNumber(ctx, args[1]) : std::nullopt;
  if (!x || !y) return false;
  // The batch makes one object; the maker ignores its index, constructs a default point and then
  // sets its coordinates to (x, y).
  auto maker = [&](Sketch& sketch, int) {
    ConstructOutcome outcome = Construct(sketch, ConstructRequest{});
    if (outcome.object) outcome.object->point() = {*x, *y};
    return outcome;
  };
  return TakeBatch(ctx, ConstructBatch(ctx.sketch, 1, maker, kNameFromSelection, true, false), made);
}

// Segment, ray or line through two points; with three or more, one around the points in turn.
template <Construction kConstruction>
bool MakeStraight(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // Fewer than two arguments always ends here, with ExpectCount reporting that two were expected.
  if (args.size() < 2) return ExpectCount(ctx, args, 2);
  std::vector<SketchObject*> points;
  for (const ScriptValue& arg : args) {
    SketchObject* point = ArgObject(ctx, arg);
    if (!RequireKind(ctx, point, Kind::kPoint, arg)) return false;
    points.push_back(point);
  }
  // Neighbours wrap around, so the last point is also compared with the first: Segment(A, B, A)
  // fails on the pair (A, A), while a repeat that is not adjacent, as in A, B, A, C, is allowed.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i] == points[(i + 1) % points.size()]) {
      ctx.error = "neighbouring points must be different";
      return false;
    }
  }
  return TakeBatch(ctx, ConstructStraightsByPoints(ctx.sketch, kConstruction, points), made);
}

// A construction of the Construct menu that runs a construct script on its arguments.
template <ConstructCommand kCommand>
bool MakeByScript(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  std::vector<SketchObject*> objects;
  for (const ScriptValue& arg : args) {
    // Numbers are rejected first, with a message that names them, before ArgObjects would give its
    // generic one.
    if (arg.type == ScriptValue::Type::kNumber) {
      ctx.error = "expected objects; plain numbers are no objects (values come with measurements and parameters)";
      return false;
    }
  }
  if (!ArgObjects(ctx, args, objects)) return false;
  // The construct script is chosen from the objects given; a negative entry means none fits them.
  const int entry = ScriptEntryFor(ctx.sketch, kCommand, objects);
  if (entry < 0) {
    // The rows are indexed by the ConstructCommand value, so they must stay in that enum's order;
    // commands that share a script share a row text.
    static constexpr std::string_view kNeeds[] = {
        "a point and straight objects, or points and one straight object",
        "a point and straight objects, or points and one straight object",
        "segments",
        "two different points: the centre and a point on the circle",
        "a centre and segments (or distances), or centres and one segment (or distance)",
        "three points: one on the first side, the vertex, one on the second side",
        "three or more points, or circles",
        "a circle and two points on it, or the centre and two points",
        "three points",
        "arcs",
        "arcs",
    };
    ctx.error = "this construction needs " + std::string(kNeeds[static_cast<int>(kCommand)]);
    return false;
  }
  return TakeBatch(ctx, RunConstructScript(ctx.sketch, entry, std::move(objects)), made);
}

// Intersect(a, b) makes what the Construct menu makes; Intersect(a, b, 1) or (a, b, -1) only the
// intersection of that side.
bool MakeIntersection(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // Two or three arguments; any other count is reported as expecting two.
  if (args.size() != 2 && args.size() != 3) return ExpectCount(ctx, args, 2);
  SketchObject* a = ArgObject(ctx, args[0]);
  // b is resolved only when a resolved, so the first bad name's error is kept.
  SketchObject* b = a ? ArgObject(ctx, args[1]) : nullptr;
  if (!a || !b) return false;
  int side = 0;
  if (args.size() == 3) {
    const std::optional<double> number = ArgNumber(ctx, args[2]);
    if (!number) return false;
    // Only exactly 1 or -1 is accepted; leaving the side out (0) gives every intersection the menu
    // makes.
    if (*number != 1 && *number != -1) {
      ctx.error = "the side is 1 or -1";
      return false;
    }
    side = *number > 0 ? 1 : -1;
  }
  // Planning first lets the error name both arguments before anything is constructed.
  if (PlanIntersections(*a, *b, side).count == 0) {
    ctx.error = args[0].text + " and " + args[1].text + " cannot be intersected (two straight objects, circles or arcs)";
    return false;
  }
  return TakeBatch(ctx, ConstructIntersections(ctx.sketch, *a, *b, side), made);
}

// PointOn(path, t): the stored parameter t (the angle in radians for circles); polygons take the
// edge index as a third argument.
bool MakePointOn(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (args.size() != 2 && args.size() != 3) return ExpectCount(ctx, args, 2);
  SketchObject* path = ArgObject(ctx, args[0]);
  if (!path) return false;
  const PathType type = PathTypeOf(*path);
  const PathTypeInfo* info = PathTypeInfoOf(type);
  // A path type with no info, or one that cannot take a point, is rejected before t is read.
  if (!info || !info->placePointOnPath) {
    ctx.error = args[0].text + " is not a path a point can be put on";
    return false;
  }
  const std::optional<double> t = ArgNumber(ctx, args[1]);
  if (!t) return false;
  PathParameter parameter;
  parameter.t = *t;
  // Cosine and sine of t are filled in for every path type; for circles t is the angle in radians.
  parameter.cosine = std::cos(*t);
  parameter.sine = std::sin(*t);
  if (args.size() == 3) {
    const std::optional<double> edge = ArgNumber(ctx, args[2]);
    if (!edge) return false;
    // Example: edge 3 on a polygon gives edge 3; 2.5, -1, 65536 or any edge on a non-polygon are
    // rejected.
    if (type != kPathPolygon || *edge < 0 || *edge > 0xFFFF || *edge != std::floor(*edge)) {
      ctx.error = "an edge index (a whole number) is given for polygons only";
      return false;
    }
    parameter.edge = static_cast<std::int32_t>(*edge);
  }
  return TakeBatch(ctx, ConstructPointOnPath(ctx.sketch, *path, parameter), made);
}

// --- Transformations ------------------------------------------------------------------------------

// Selects the objects of the first argument as the pre-images and runs the command, answering its
// questions with "construct anyway".
bool RunTransform(ScriptContext& ctx, const ScriptValue& preImages, TransformKind kind, std::vector<SketchObject*>& made) {
  // Only the first argument's names become the pre-images; the caller has already written any
  // other arguments into the sketch's transformValues.
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, std::span<const ScriptValue>(&preImages, 1), objects)) return false;
  DeselectAll(ctx.sketch);
  for (SketchObject* object : objects) Select(ctx.sketch, *object);
  Result asked = kOk;
  // Each question the command asks is recorded (the last one wins) and answered with true, which
  // goes ahead with the construction; ctx.question stays kOk when none was asked.
  auto ask = [&asked](Result question) {
    asked = question;
    return true;
  };
  BatchOutcome outcome = TransformSelection(ctx.sketch, kind, {}, ask);
  ctx.question = asked;
  ctx.result = outcome.result;
  if (IsFailure(outcome.result) || outcome.result == kErrCancelled) {
    // When the alert has a title, the error gets the alert's title and message from the message
    // list; otherwise only the result number.
    const AlertItems alert = TransformAlertItems(outcome.result);
    ctx.error = "result " + std::to_string(NumberOf(outcome.result));
    if (alert.title >= 0)
      ctx.error += ": " + std::string(ListString(kListMessages, alert.title)) + ": " +
                   std::string(ListString(kListMessages, alert.message));
    return false;
  }
  made = std::move(outcome.results);
  return true;
}

// A number in the sketch's distance unit, or `marked`.
bool DistanceArgument(ScriptContext& ctx, const ScriptValue& arg, bool& marked, std::optional<double>& pixels) {
  // The word `marked` sets the flag and leaves `pixels` as it was. A number is converted from the
  // sketch's distance unit. When parsing fails, " or marked" is appended to ArgNumber's error.
  marked = IsWord(arg, "marked");
  if (marked) return true;
  const std::optional<double> value = ArgNumber(ctx, arg);
  if (!value) {
    ctx.error += " or marked";
    return false;
  }
  pixels = DistanceToSketchUnits(ctx.sketch, *value);
  return true;
}

// A number in the sketch's angle unit (counter-clockwise), or `marked`.
bool AngleArgument(ScriptContext& ctx, const ScriptValue& arg, bool& marked, double& radians) {
  // As for distances: `marked` leaves the angle untouched, a number is converted from the sketch's
  // angle unit to radians.
  marked = IsWord(arg, "marked");
  if (marked) return true;
  const std::optional<double> value = ArgNumber(ctx, arg);
  if (!value) {
    ctx.error += " or marked";
    return false;
  }
  radians = AngleToRadians(*value, ctx.sketch.options.angleUnit);
  return true;
}

// Translate(obj, marked): by the marked vector. Translate(obj, H, V): rectangular, each a distance
// or `marked`. Translate(obj, polar, D, A): a distance and an angle, each fixed or `marked`.
bool MakeTranslation(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // The values are written straight into the sketch's transformValues, and those already written
  // stay there when a later argument or the transform fails.
  TransformDialogValues& values = ctx.sketch.transformValues;
  if (args.size() == 2 && IsWord(args[1], "marked")) {
    values.translateMode = TransformDialogValues::kMarkedVector;
  } else if (args.size() == 3) {
    values.translateMode = TransformDialogValues::kRectangular;
    if (!DistanceArgument(ctx, args[1], values.horizontalMarked, values.horizontalDistance) ||
        !DistanceArgument(ctx, args[2], values.verticalMarked, values.verticalDistance))
      return false;
  } else if (args.size() == 4 && IsWord(args[1], "polar")) {
    values.translateMode = TransformDialogValues::kPolar;
    if (!DistanceArgument(ctx, args[2], values.polarDistanceMarked, values.polarDistance) ||
        !AngleArgument(ctx, args[3], values.polarAngleMarked, values.translateAngle))
      return false;
  } else {
    ctx.error = "expected Translate(objects, marked), Translate(objects, dx, dy) or Translate(objects, polar, distance, angle)";
    return false;
  }
  return RunTransform(ctx, args[0], TransformKind::kTranslate, made);
}

// Rotate(obj, angle) or Rotate(obj, marked), about the marked centre.
bool MakeRotation(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // The angle goes into the sketch's rotation values before the transform runs; `marked` sets only
  // the flag.
  if (!ExpectCount(ctx, args, 2)) return false;
  TransformDialogValues& values = ctx.sketch.transformValues;
  if (!AngleArgument(ctx, args[1], values.rotateMarked, values.rotateAngle)) return false;
  return RunTransform(ctx, args[0], TransformKind::kRotate, made);
}

// Dilate(obj, numerator, denominator) or Dilate(obj, marked), about the marked centre.
bool MakeDilation(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  TransformDialogValues& values = ctx.sketch.transformValues;
  // The marked flag is cleared only when both numbers parse, so a failed parse leaves the earlier
  // dilation values in place.
  if (args.size() == 2 && IsWord(args[1], "marked")) {
    values.dilateMarked = true;
  } else if (args.size() == 3) {
    const std::optional<double> numerator = ArgNumber(ctx, args[1]);
    const std::optional<double> denominator = numerator ? ArgNumber(ctx, args[2]) : std::nullopt;
    if (!numerator || !denominator) return false;
    values.dilateMarked = false;
    values.dilateNumerator = *numerator;
    values.dilateDenominator = *denominator;
  } else {
    ctx.error = "expected Dilate(objects, numerator, denominator) or Dilate(objects, marked)";
    return false;
  }
  return RunTransform(ctx, args[0], TransformKind::kDilate, made);
}

// Only the pre-images are given; nothing is written into transformValues.
bool MakeReflection(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (!ExpectCount(ctx, args, 1)) return false;
  return RunTransform(ctx, args[0], TransformKind::kReflect, made);
}

// --- Measurements ---------------------------------------------------------------------------------

// A Measure command on the objects given, in the order given.
template <MeasureCommand kCommand>
bool MakeMeasurement(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  std::vector<SketchObject*> objects;
  // The objects are passed to MeasureEnabled and RunMeasure in the order written, which matters
  // for commands that need the vertex second.
  if (!ArgObjects(ctx, args, objects)) return false;
  if (!MeasureEnabled(ctx.sketch, kCommand, objects)) {
    // The rows follow the MeasureCommand values in order; the index is checked against the table,
    // so a command past its end gets "other objects".
    static constexpr std::string_view kNeeds[] = {
        "segments",
        "two points, or a point and a straight object",
        "polygon or arc interiors",
        "circles or circle interiors",
        "three points, the vertex second",
        "interiors, arc interiors or circles",
        "arcs, or a circle and two or three points on it",
        "arcs, or a circle and two or three points on it",
        "straight objects",
        "circles, circle interiors or arcs",
        "two segments, or three collinear points",
    };
    const auto index = static_cast<std::size_t>(kCommand);
    ctx.error = "this measurement needs " + std::string(index < std::size(kNeeds) ? kNeeds[index] : "other objects");
    return false;
  }
  return TakeBatch(ctx, RunMeasure(ctx.sketch, kCommand, objects), made);
}

// Caption("text") or Caption("text", x, y): a caption with its top-left corner at (x, y), (0, 0)
// when not given; the text is markup when it parses as markup.
bool MakeCaption(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // One or three arguments (text, or text and x, y); two or four are reported as expecting one.
  if (args.size() != 1 && args.size() != 3) return ExpectCount(ctx, args, 1);
  if (args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected the caption's text in quotes";
    return false;
  }
  Vec2 at{0, 0};
  if (args.size() == 3) {
    const std::optional<double> x = ArgNumber(ctx, args[1]);
    const std::optional<double> y = x ? ArgNumber(ctx, args[2]) : std::nullopt;
    if (!x || !y) return false;
    at = {*x, *y};
  }
  SketchObject* caption = nullptr;
  ctx.result = ConstructCaption(ctx.sketch, args[0].text, at, &caption);
  // A missing caption is also a failure, even when the result itself is not.
  if (IsFailure(ctx.result) || caption == nullptr) {
    ctx.error = "the caption could not be made (result " + std::to_string(NumberOf(ctx.result)) + ")";
    return false;
  }
  // The caption is the only object made.
  made = {caption};
  return true;
}

// Constructions by their script name. Some names share one command (Polygon and CircleInterior;
// Arc and ArcCentre); ScriptEntryFor then picks the script from the objects given.
constexpr ScriptConstruction kConstructions[] = {
    {"Point", MakeFreePoint},
    {"Segment", MakeStraight<Construction::kSegment>},
    {"Ray", MakeStraight<Construction::kRay>},
    {"Line", MakeStraight<Construction::kLine>},
    {"Midpoint", MakeByScript<ConstructCommand::kMidpoint>},
    {"Circle", MakeByScript<ConstructCommand::kCircleByCentreAndPoint>},
    {"CircleR", MakeByScript<ConstructCommand::kCircleByCentreAndRadius>},
    {"Perpendicular", MakeByScript<ConstructCommand::kPerpendicular>},
    {"Parallel", MakeByScript<ConstructCommand::kParallel>},
    {"Bisector", MakeByScript<ConstructCommand::kAngleBisector>},
    {"Polygon", MakeByScript<ConstructCommand::kInterior>},
    {"CircleInterior", MakeByScript<ConstructCommand::kInterior>},
    {"Intersect", MakeIntersection},
    {"PointOn", MakePointOn},
    {"Arc", MakeByScript<ConstructCommand::kArcOnCircle>},
    {"ArcCentre", MakeByScript<ConstructCommand::kArcOnCircle>},
    {"Arc3", MakeByScript<ConstructCommand::kArcThroughPoints>},
    {"Sector", MakeByScript<ConstructCommand::kArcSector>},
    {"ArcSegment", MakeByScript<ConstructCommand::kArcSegment>},
    {"Translate", MakeTranslation},
    {"Rotate", MakeRotation},
    {"Dilate", MakeDilation},
    {"Reflect", MakeReflection},
    {"Length", MakeMeasurement<MeasureCommand::kLength>},
    {"Distance", MakeMeasurement<MeasureCommand::kDistance>},
    {"Perimeter", MakeMeasurement<MeasureCommand::kPerimeter>},
    {"Circumference", MakeMeasurement<MeasureCommand::kCircumference>},
    {"Angle", MakeMeasurement<MeasureCommand::kAngle>},
    {"Area", MakeMeasurement<MeasureCommand::kArea>},
    {"ArcAngle", MakeMeasurement<MeasureCommand::kArcAngle>},
    {"ArcLength", MakeMeasurement<MeasureCommand::kArcLength>},
    {"Slope", MakeMeasurement<MeasureCommand::kGeometricSlope>},
    {"Radius", MakeMeasurement<MeasureCommand::kRadius>},
    {"Ratio", MakeMeasurement<MeasureCommand::kRatio>},
    {"Caption", MakeCaption},
    {"Calculate", MakeCalculation},
    {"Function", MakeFunction},
    {"Parameter", MakeParameter},
    {"CoordinateSystem", MakeCoordinateSystem},
    {"PlotPoint", MakePlotPoint},
    {"PlotAs", MakePlotAs},
    {"Plot", MakePlot},
    {"Locus", MakeLocus},
    {"Iterate", MakeIteration},
    {"TerminalPoint", MakeTerminalPoint},
    {"Button", MakeButton},
};

bool CommandDelete(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Delete needs names; it does not fall back to the current selection.
  if (args.empty()) {
    ctx.error = "delete what?";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  // Deleting runs the menu's Delete with the named objects as the selection.
  return RunTableCommand(ctx, Command::kDelete, &objects, false, "nothing to delete");
}

// copy [NAME...] and cut [NAME...]: the objects (or the selection) onto the run's clipboard; a cut
// then deletes them as Clear does.
template <bool kCut>
bool CommandCopy(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Names replace the selection; without names the current selection is copied or cut.
  if (!args.empty()) {
    std::vector<SketchObject*> objects;
    if (!ArgObjects(ctx, args, objects)) return false;
    DeselectAll(ctx.sketch);
    for (SketchObject* object : objects) Select(ctx.sketch, *object);
  }
  if (ctx.sketch.firstSelected == nullptr) {
    ctx.error = kCut ? "nothing to cut" : "nothing to copy";
    return false;
  }
  std::vector<std::uint8_t> block;
  // The clipboard is replaced only when writing succeeds, so a failing copy keeps the previous
  // contents.
  const Result result = WriteSelectionScript(ctx.sketch, block);
  if (IsFailure(result)) {
    ctx.result = result;
    ctx.error = ResultError(result);
    return false;
  }
  ctx.runner.clipboard = std::move(block);
  std::vector<Sketch*> pages;
  // NotePasteSource gets every page of the current document along with the page being copied.
  for (const std::unique_ptr<Sketch>& page : ctx.runner.CurrentDocument().pages) pages.push_back(page.get());
  NotePasteSource(ctx.sketch, pages);
  // A copy ends here with success; a cut then runs Clear on the selection just copied.
  return !kCut || RunTableCommand(ctx, Command::kClear, nullptr, false, "nothing to cut");
}

// paste: the run's clipboard into the page shown; `NAME = paste` binds what it made.
bool CommandPaste(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!args.empty()) {
    ctx.error = "paste takes no arguments";
    return false;
  }
  if (ctx.runner.clipboard.empty()) {
    ctx.error = "nothing to paste";
    return false;
  }
  std::vector<SketchObject*> made;
  const Result result = PasteScript(ctx.sketch, ctx.runner.clipboard, &made);
  // What was made is bound before the result is checked, so a failing paste still binds the
  // objects it made.
  if (ctx.bound) ctx.bound->insert(ctx.bound->end(), made.begin(), made.end());
  ctx.result = result;
  if (!IsFailure(result)) return true;
  ctx.error = ResultError(result);
  return false;
}

template <bool kShow>
bool CommandVisibility(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (args.empty()) {
    ctx.error = kShow ? "show what?" : "hide what?";
    return false;
  }
  if (!ArgObjects(ctx, args, objects)) return false;
  std::vector<SketchObject*> changed;
  // Objects already in the wanted state are skipped, and an object reached through several names
  // is counted once. When nothing changes, the statement succeeds with no undo step.
  for (SketchObject* object : objects) {
    if (object->IsShown() != kShow && std::find(changed.begin(), changed.end(), object) == changed.end())
      changed.push_back(object);
  }
  if (changed.empty()) return true;
  // Hiding is the Display menu's command; showing named objects has no menu command.
  if (!kShow) return RunTableCommand(ctx, Command::kHideObjects, &changed, false, "nothing to hide");
  // Name the step after what it acts on.
  DeselectAll(ctx.sketch);
  // Selecting the changed objects lets the step name come from the selection.
  for (SketchObject* object : changed) Select(ctx.sketch, *object);
  ctx.result = RecordObjects(ctx.sketch, kActionShow, kNameFromSelection, changed, kEntryShowed, true);
  return !IsFailure(ctx.result);
}

bool CommandSelect(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  // Adds to the current selection in argument order; nothing is deselected first.
  for (SketchObject* object : objects) Select(ctx.sketch, *object);
  return true;
}

bool CommandDeselect(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.empty()) {
    // With no names every object is deselected.
    DeselectAll(ctx.sketch);
    return true;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  for (SketchObject* object : objects) Deselect(ctx.sketch, *object);
  return true;
}

bool CommandPrint(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Any two-argument print whose first argument is the bare word menu is a menu query, so an
  // object named menu cannot be printed together with one other name.
  if (args.size() == 2 && args[0].text == "menu" && args[0].type == ScriptValue::Type::kName) {
    if (args[1].text == "undo") {
      ctx.out << StepMenuText(ctx.sketch, StepMenu::kUndo) << "\n";
      return true;
    }
    if (args[1].text == "redo") {
      ctx.out << StepMenuText(ctx.sketch, StepMenu::kRedo) << "\n";
      return true;
    }
    if (args[1].text == "splitmerge") {
      // The split or merge item's text is computed for the current selection, with objects named
      // by kind.
      ctx.out << SplitMergeMenuText(SplitMergeState(ctx.sketch, SelectionArray(ctx.sketch)), ScriptName) << "\n";
      return true;
    }
    ctx.error = "unknown menu " + args[1].text;
    return false;
  }
  if (args.empty()) {
    ctx.error = "print what?";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  // Every bound object is printed, and an object reached through several names is printed each
  // time.
  for (SketchObject* object : objects) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

bool CommandList(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  // Only the objects of the current page's sketch, in its order.
  for (SketchObject* object : ctx.sketch.Objects()) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

bool CommandSelection(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  // The current selection, in selection order.
  for (SketchObject* object : SelectionArray(ctx.sketch)) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

// undo, redo, and with Shift undo all, redo all: the Edit menu's Undo and Redo items.
template <Command kCommand, bool kAll>
bool CommandStep(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  // kAll is passed as Shift, which turns Undo into Undo All and Redo into Redo All.
  return RunTableCommand(ctx, kCommand, nullptr, kAll, "there is nothing to take back or do again");
}

// The text of a result for a message: its alert title and message.
std::string ResultText(Result code) {
  return std::string(ResultTitle(code)) + ": " + std::string(ResultMessage(code));
}

bool ExpectPath(ScriptContext& ctx, std::span<const ScriptValue> args, std::string& path) {
  // Exactly one quoted argument; a bare name is rejected even when it looks like a file name.
  if (args.size() != 1 || args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected one quoted file name";
    return false;
  }
  path = args[0].text;
  return true;
}

template <bool kHandheld>
bool CommandSave(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string path;
  if (!ExpectPath(ctx, args, path)) return false;
  // kHandheld is true only for the `save zy4` row.
  ctx.result = SaveDocumentFile(ctx.runner.CurrentDocument(), path, kHandheld);
  if (IsFailure(ctx.result)) {
    ctx.error = "cannot save \"" + path + "\": error " + std::to_string(NumberOf(ctx.result)) + ": " + ResultText(ctx.result);
    return false;
  }
  return true;
}

bool CommandOpen(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string path;
  if (!ExpectPath(ctx, args, path)) return false;
  OpenedDocument opened;
  // The current document is passed to the opener; it is replaced only when opening succeeds.
  ctx.result = OpenDocumentFile(path, {&ctx.runner.CurrentDocument()}, opened);
  if (IsFailure(ctx.result)) {
    ctx.error = "cannot open \"" + path + "\": error " + std::to_string(NumberOf(ctx.result)) + ": " + ResultText(ctx.result);
    return false;
  }
  ctx.runner.ReplaceDocument(std::move(opened.document));
  // A message from opening goes into ctx.error while the command still returns success.
  if (!opened.message.empty()) ctx.error = "message: " + opened.message;
  return true;
}

// mark centre|mirror|vector|angle|ratio|distance NAME...: the Transform menu's Mark items with the
// objects selected in this order; the selection is given back afterwards.
bool CommandMark(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Each word maps to its Transform menu Mark command; only bare words match.
  static constexpr std::pair<std::string_view, Command> kWhat[] = {
      {"centre", Command::kMarkCentre}, {"mirror", Command::kMarkMirror}, {"vector", Command::kMarkVector},
      {"angle", Command::kMarkAngle},   {"ratio", Command::kMarkRatio},   {"distance", Command::kMarkDistance},
  };
  if (args.size() < 2) {
    ctx.error = "expected mark centre|mirror|vector|angle|ratio|distance NAME...";
    return false;
  }
  const auto* what = std::find_if(std::begin(kWhat), std::end(kWhat), [&](const auto& row) { return IsWord(args[0], row.first); });
  if (what == std::end(kWhat)) {
    ctx.error = "cannot mark " + args[0].text + " (centre, mirror, vector, angle, ratio or distance)";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args.subspan(1), objects)) return false;
  // The selection is saved before the mark replaces it and restored afterwards whether or not
  // marking succeeded.
  const std::vector<SketchObject*> previous = SelectionArray(ctx.sketch);
  const bool marked = RunTableCommand(ctx, what->second, &objects, false, "those objects do not make a " + args[0].text);
  DeselectAll(ctx.sketch);
  for (SketchObject* object : previous) Select(ctx.sketch, *object);
  return marked;
}

// The text of an item with the menus above it, without mnemonics: "Construct > Midpoint".
std::string ItemPath(const MenuBar& bar, const MenuItem& item) {
  // Walks from the item's menu up to menu 0, the bar itself, whose title is never added. Example:
  // item "&Midpoint" in menu 3 titled "&Construct" with no parent item gives "Construct >
  // Midpoint".
  std::string path = WithoutMnemonic(item.text);
  for (int menu = item.menu; menu > 0;) {
    const Menu& m = bar.menus[static_cast<std::size_t>(menu)];
    path = WithoutMnemonic(m.title) + " > " + path;
    // A menu with no parent item ends the walk by going to 0.
    menu = m.parentItem >= 0 ? bar.items[static_cast<std::size_t>(m.parentItem)].menu : 0;
  }
  return path;
}

// Visits the command items of a menu in menu order, submenus in place.
template <typename Visit>
void VisitItems(const MenuBar& bar, int menu, Visit&& visit) {
  // A submenu's command items are visited in place of the submenu item; items of other types are
  // skipped.
  for (int index : bar.menus[static_cast<std::size_t>(menu)].items) {
    const MenuItem& item = bar.items[static_cast<std::size_t>(index)];
    if (item.type == MenuItemType::kSubmenu && item.submenu >= 0) VisitItems(bar, item.submenu, visit);
    if (item.type == MenuItemType::kCommand) visit(index, item);
  }
}

// menu: every command item of the menus with its text, enabled flag and check state.
bool CommandMenu(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  const MenuBar& bar = ctx.runner.Commands().bar;
  // An empty bar prints nothing and still succeeds.
  if (bar.Empty()) return true;
  VisitItems(bar, 0, [&](int, const MenuItem& item) {
    ctx.out << ItemPath(bar, item) << (item.enabled ? " [enabled]" : " [disabled]") << (item.Checked() ? " [checked]" : "")
            << "\n";
  });
  return true;
}

// command "Item text" (or "Menu > Item text"): runs the item as a click does.
bool CommandCommand(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1 || args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected command \"Item text\"";
    return false;
  }
  const std::string& wanted = args[0].text;
  CommandSession& session = ctx.runner.Commands();
  int found = -1;
  // The first item in menu order whose bare text or full path equals the text wins.
  VisitItems(session.bar, 0, [&](int index, const MenuItem& item) {
    if (found < 0 && (WithoutMnemonic(item.text) == wanted || ItemPath(session.bar, item) == wanted)) found = index;
  });
  if (found < 0) {
    ctx.error = "no menu item \"" + wanted + "\"";
    return false;
  }
  // Copied, so the checks below use the item as it was found.
  const MenuItem item = session.bar.items[static_cast<std::size_t>(found)];
  if (!item.enabled) {
    ctx.error = "\"" + wanted + "\" is disabled";
    // An item whose rule allows it but which is not available gets the not-built result number and
    // message appended.
    if (item.ruleEnabled && !item.available)
      ctx.error += " (result " + std::to_string(NumberOf(kErrCommandNotBuilt)) + ": " +
                   std::string(ResultMessage(kErrCommandNotBuilt)) + ")";
    return false;
  }
  ctx.result = CommandRun(session, found);
  if (ctx.result == kErrCancelled) {
    ctx.error = "\"" + wanted + "\" did nothing";
    return false;
  }
  if (IsFailure(ctx.result)) {
    ctx.error = "result " + std::to_string(NumberOf(ctx.result)) + ": " + std::string(ResultTitle(ctx.result)) + ": " +
                std::string(ResultMessage(ctx.result));
    return false;
  }
  return true;
}

// marks: one JSON line per occupied mark slot.
bool CommandMarks(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  // The slot number is the index in marks; empty slots are skipped.
  for (std::size_t slot = 0; slot < ctx.sketch.marks.size(); ++slot) {
    const MarkSlot& mark = ctx.sketch.marks[slot];
    if (mark.object == nullptr) continue;
    ctx.out << "{\"slot\": " << slot << ", \"id\": " << ctx.runner.Identity(*mark.object).id << ", \"name\": \""
            << ctx.runner.Identity(*mark.object).name << "\"}\n";
  }
  return true;
}

// set NAME x y: moves a free point and recomputes what depends on it.
bool CommandSet(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Two arguments are a parameter's new value; only three mean a point.
  if (args.size() == 2) return CommandSetParameter(ctx, args);
  if (!ExpectCount(ctx, args, 3)) return false;
  SketchObject* point = ArgObject(ctx, args[0]);
  if (!point) return false;
  // Only free points can be set; constructed points are rejected.
  if (point->objectClass != ObjectClass::kPoint || point->construction != Construction::kFree) {
    ctx.error = args[0].text + " is not a free point";
    return false;
  }
  const std::optional<double> x = ArgNumber(ctx, args[1]);
  const std::optional<double> y = x ? ArgNumber(ctx, args[2]) : std::nullopt;
  if (!x || !y) return false;
  // The old state is invalidated before the point changes, and its screen geometry is refreshed
  // after.
  InvalidateObject(ctx.sketch, *point);
  point->point() = {*x, *y};
  if (auto refresh = OpsOf(*point).refreshScreenGeometry) refresh(*point);
  // The set point is the only moved object, so its chain is cleared before dependents are
  // collected.
  point->nextMoved = nullptr;
  std::vector<DependentEntry> dependents;
  ctx.result = CollectDependents(ctx.sketch, point, dependents);
  // A failure here returns false with ctx.result set and no message.
  if (IsFailure(ctx.result)) return false;
  // Dependents are recomputed in collected order, growing the sketch's dirty rectangle.
  RecomputeDependents(ctx.sketch, dependents, &ctx.sketch.dirtyRect, false);
  return true;
}

// units DISTANCE [ANGLE]: pixels|cm|inches, radians|degrees|directed.
bool CommandUnits(ScriptContext& ctx, std::span<const ScriptValue> args) {
  static constexpr std::pair<std::string_view, int> kDistance[] = {{"pixels", kUnitPixels}, {"cm", kUnitCentimetres}, {"inches", kUnitInches}};
  static constexpr std::pair<std::string_view, int> kAngle[] = {{"radians", kUnitRadians}, {"degrees", kUnitDegrees}, {"directed", kUnitDirectedDegrees}};
  if (args.empty() || args.size() > 2) {
    ctx.error = "expected units pixels|cm|inches [radians|degrees|directed]";
    return false;
  }
  const auto* distance = std::find_if(std::begin(kDistance), std::end(kDistance), [&](const auto& row) { return IsWord(args[0], row.first); });
  if (distance == std::end(kDistance)) {
    ctx.error = "unknown distance unit " + args[0].text;
    return false;
  }
  // Without a second word the angle unit stays as it was; both units are then applied together.
  int angleUnit = ctx.sketch.options.angleUnit;
  if (args.size() == 2) {
    const auto* angle = std::find_if(std::begin(kAngle), std::end(kAngle), [&](const auto& row) { return IsWord(args[1], row.first); });
    if (angle == std::end(kAngle)) {
      ctx.error = "unknown angle unit " + args[1].text;
      return false;
    }
    angleUnit = angle->second;
  }
  ChangeUnits(ctx.sketch, distance->second, angleUnit);
  return true;
}

// precision distance|angle|other N: the digits after the point (0..5) of new measurements of that
// kind of value.
bool CommandPrecision(ScriptContext& ctx, std::span<const ScriptValue> args) {
  static constexpr std::string_view kWhich[] = {"distance", "angle", "other"};
  if (args.size() != 2) {
    ctx.error = "expected precision distance|angle|other N";
    return false;
  }
  const auto* which = std::find_if(std::begin(kWhich), std::end(kWhich), [&](std::string_view w) { return IsWord(args[0], w); });
  if (which == std::end(kWhich)) {
    ctx.error = "unknown precision " + args[0].text + " (distance, angle or other)";
    return false;
  }
  const std::optional<double> digits = ArgNumber(ctx, args[1]);
  if (!digits) return false;
  // Whole numbers from 0 to 5 only; 6 and 2.5 are rejected.
  if (*digits < 0 || *digits > 5 || *digits != std::floor(*digits)) {
    ctx.error = "a precision is a whole number of digits from 0 to 5";
    return false;
  }
  OptionsBlock& options = ctx.sketch.options;
  // The fields follow kWhich's order, so the word's index picks one: "angle" is 1 and sets
  // anglePrecision.
  std::int32_t* fields[] = {&options.distancePrecision, &options.anglePrecision, &options.otherPrecision};
  *fields[which - std::begin(kWhich)] = static_cast<std::int32_t>(*digits);
  return true;
}

// Links the objects through nextMoved, in the given order.
SketchObject* LinkMoved(const std::vector<SketchObject*>& objects) {
  // Example: [A, B, C] links A to B, B to C and C to null and returns A; an empty list returns
  // null.
  for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->nextMoved = i + 1 < objects.size() ? objects[i + 1] : nullptr;
  return objects.empty() ? nullptr : objects.front();
}

// Drags the objects as the arrow tool does: one plan, ten equal mouse moves, one undo step.
bool RunDrag(ScriptContext& ctx, const std::vector<SketchObject*>& objects, int mode, Vec2 start, Vec2 end) {
  DragPlan plan;
  // The chain is needed only while planning and is cleared right after, so no object keeps a stale
  // link.
  ctx.result = PlanDrag(ctx.sketch, LinkMoved(objects), mode, plan);
  for (SketchObject* o : objects) o->nextMoved = nullptr;
  if (IsFailure(ctx.result)) {
    ctx.error = "the objects cannot be dragged (result " + std::to_string(NumberOf(ctx.result)) + ")";
    return false;
  }
  constexpr int kMoves = 10;
  // Ten moves at fractions 0.1 to 1.0 of the way. Example: start (0, 0), end (20, 10) moves to (2,
  // 1) first and (20, 10) last; FinishDrag then closes the undo step.
  for (int i = 1; i <= kMoves; ++i) {
    const double f = static_cast<double>(i) / kMoves;
    ApplyDrag(ctx.sketch, plan, start, {start.x + f * (end.x - start.x), start.y + f * (end.y - start.y)});
  }
  ctx.result = FinishDrag(ctx.sketch, plan);
  return !IsFailure(ctx.result);
}

// Splits "NAME... WORD a b [WORD c d ...]" at the first argument that is the word `keyword`.
bool SplitAtWord(ScriptContext& ctx, std::span<const ScriptValue> args, std::string_view keyword,
                 std::vector<SketchObject*>& objects, std::span<const ScriptValue>& rest) {
  // Example: "A B by 3 4" gives objects A, B and rest [3, 4]. The keyword first (no names) or
  // missing is an error.
  std::size_t at = 0;
  while (at < args.size() && !IsWord(args[at], keyword)) ++at;
  if (at == 0 || at == args.size()) {
    ctx.error = "expected NAME... " + std::string(keyword) + " ...";
    return false;
  }
  if (!ArgObjects(ctx, args.first(at), objects)) return false;
  rest = args.subspan(at + 1);
  return true;
}

// drag NAME... by dx dy
bool CommandDrag(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  std::span<const ScriptValue> rest;
  if (!SplitAtWord(ctx, args, "by", objects, rest)) return false;
  if (!ExpectCount(ctx, rest, 2)) return false;
  const std::optional<double> dx = ArgNumber(ctx, rest[0]);
  const std::optional<double> dy = dx ? ArgNumber(ctx, rest[1]) : std::nullopt;
  if (!dx || !dy) return false;
  // A drag is relative: from the origin to (dx, dy).
  return RunDrag(ctx, objects, kDragTranslate, {0, 0}, {*dx, *dy});
}

// rotate-drag / dilate-drag NAME... about C from x0 y0 to x1 y1
template <int kMode>
bool CommandTurnDrag(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  std::span<const ScriptValue> rest;
  if (!SplitAtWord(ctx, args, "about", objects, rest)) return false;
  // The rest must be exactly [C, from, x0, y0, to, x1, y1], so the numbers sit at 2, 3, 5 and 6.
  if (rest.size() != 7 || !IsWord(rest[1], "from") || !IsWord(rest[4], "to")) {
    ctx.error = "expected NAME... about C from x0 y0 to x1 y1";
    return false;
  }
  SketchObject* centre = ArgObject(ctx, rest[0]);
  if (!centre) return false;
  SketchObject* marked[] = {centre};
  // The centre is marked before the drag and stays marked afterwards.
  if (!MarkObjects(ctx.sketch, MarkCommand::kCentre, marked)) {
    ctx.error = rest[0].text + " cannot be the centre";
    return false;
  }
  double v[4];
  const std::size_t at[4] = {2, 3, 5, 6};
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> n = ArgNumber(ctx, rest[at[i]]);
    if (!n) return false;
    v[i] = *n;
  }
  return RunDrag(ctx, objects, kMode, {v[0], v[1]}, {v[2], v[3]});
}

// merge T1 T2 ... (texts into one caption) | merge T to P (a text to a point)
bool MergeTextStatement(ScriptContext& ctx, std::span<const ScriptValue> args, SketchObject* first) {
  // Three arguments with the word `to` merge a text to a point; any other shape merges every named
  // object into the first.
  const bool toPoint = args.size() == 3 && IsWord(args[1], "to");
  std::vector<SketchObject*> objects{first};
  if (toPoint) {
    SketchObject* point = ArgObject(ctx, args[2]);
    if (!point) return false;
    objects.push_back(point);
  } else if (!ArgObjects(ctx, args.subspan(1), objects)) {
    return false;
  }
  const SplitMergeChoice choice = SplitMergeState(ctx.sketch, objects);
  const SplitMergeCommand wanted = toPoint ? SplitMergeCommand::kMergeTextToPoint : SplitMergeCommand::kMergeText;
  // The choice must be the wanted merge and must keep the first argument first, so argument order
  // matters.
  if (choice.command != wanted || choice.first != first) {
    ctx.error = toPoint ? "cannot merge " + args[0].text + " to " + args[2].text + " (a text and a point)"
                        : std::string("only text objects merge into one caption");
    return false;
  }
  ctx.result = RunSplitMerge(ctx.sketch, choice);
  return !IsFailure(ctx.result);
}

// merge A B | merge A to PATH
bool CommandMerge(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // A mergeable text first takes the text statements; any other object falls through to points and
  // paths.
  if (args.size() >= 2) {
    SketchObject* first = ArgObject(ctx, args[0]);
    if (!first) return false;
    if (IsMergeableText(*first)) return MergeTextStatement(ctx, args, first);
  }
  const bool toPath = args.size() == 3 && IsWord(args[1], "to");
  if (args.size() != 2 && !toPath) {
    ctx.error = "expected merge A B or merge A to PATH";
    return false;
  }
  SketchObject* a = ArgObject(ctx, args[0]);
  // For `merge A to PATH` the path is the third argument; b is resolved only when a resolved.
  SketchObject* b = a ? ArgObject(ctx, args[toPath ? 2 : 1]) : nullptr;
  if (!b) return false;
  const SplitMergeChoice choice = SplitMergeState(ctx.sketch, {a, b});
  const SplitMergeCommand wanted = toPath ? SplitMergeCommand::kMergeToPath : SplitMergeCommand::kMergePoints;
  // The choice must be the wanted merge with A first; otherwise the error names both arguments.
  if (choice.command != wanted || choice.first != a) {
    ctx.error = "cannot merge " + args[0].text + (toPath ? " onto " : " into ") + args.back().text;
    return false;
  }
  ctx.result = RunSplitMerge(ctx.sketch, choice);
  return !IsFailure(ctx.result);
}

// split A
bool CommandSplit(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 1)) return false;
  SketchObject* a = ArgObject(ctx, args[0]);
  if (!a) return false;
  const SplitMergeChoice choice = SplitMergeState(ctx.sketch, {a});
  if (choice.command == SplitMergeCommand::kSplitText) {
    ctx.result = RunSplitMerge(ctx.sketch, choice);
    if (ctx.result == kErrCancelled) ctx.error = "the merged text was not split";
    // A cancelled text split is an error with its own message.
    return !IsFailure(ctx.result) && ctx.result != kErrCancelled;
  }
  if (choice.command != SplitMergeCommand::kSplitPoint && choice.command != SplitMergeCommand::kSplitFrom) {
    // For a free point with no split choice, SplitPoint is called only for its result code, which
    // the error reports.
    if (a->objectClass == ObjectClass::kPoint && a->construction == Construction::kFree) {
      ctx.result = SplitPoint(ctx.sketch, *a);  // reports why it cannot
      ctx.error = "the children of " + args[0].text + " cannot be split apart (result " + std::to_string(NumberOf(ctx.result)) + ")";
      return false;
    }
    ctx.error = "cannot split " + args[0].text;
    return false;
  }
  ctx.result = RunSplitMerge(ctx.sketch, choice);
  return !IsFailure(ctx.result);
}

// label NAME "text": the object's label, as typed in the Label dialog (one undo step).
bool CommandLabel(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 2)) return false;
  SketchObject* object = ArgObject(ctx, args[0]);
  if (!object) return false;
  // The label must be quoted and not empty; a bare name is rejected.
  if (args[1].type != ScriptValue::Type::kText || args[1].text.empty()) {
    ctx.error = "expected the label in quotes, not empty";
    return false;
  }
  ctx.result = SetUserLabel(ctx.sketch, *object, args[1].text);
  return !IsFailure(ctx.result);
}

// labels "FIRST" NAME...: the objects labelled in turn from the first label (P1, P2, ...), as the
// Label Multiple Objects dialog does, in one undo step.
bool CommandLabels(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // The first label must be quoted and not empty, and at least one name must follow it.
  if (args.size() < 2 || args[0].type != ScriptValue::Type::kText || args[0].text.empty()) {
    ctx.error = "expected labels \"FIRST\" NAME...";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args.subspan(1), objects)) return false;
  // Labels are given in the order the names resolve, including repeats across names.
  ctx.result = LabelObjects(ctx.sketch, objects, args[0].text, false);
  return !IsFailure(ctx.result);
}

// showlabel NAME... / hidelabel NAME...: one undo step for the objects whose label changes.
template <bool kShow>
bool CommandShowLabel(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.empty()) {
    ctx.error = kShow ? "show whose label?" : "hide whose label?";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  const Result result = ShowLabels(ctx.sketch, objects, kShow);
  // A cancelled result means no label changed; the statement succeeds and ctx.result is left
  // alone.
  if (result == kErrCancelled) return true;  // every label was as asked already
  ctx.result = result;
  return !IsFailure(result);
}

// Commands by their words. Several rows start with the word of another row ("page", "undo",
// "redo", "save", "mark", "tool"), so a row's full text is its key.
constexpr ScriptCommand kCommands[] = {
    {"delete", CommandDelete},
    {"copy", CommandCopy<false>},
    {"cut", CommandCopy<true>},
    {"paste", CommandPaste},
    {"hide", CommandVisibility<false>},
    {"show", CommandVisibility<true>},
    {"select", CommandSelect},
    {"deselect", CommandDeselect},
    {"print", CommandPrint},
    {"list", CommandList},
    {"selection", CommandSelection},
    {"samples", CommandSamples},
    {"animate", CommandAnimate},
    {"tick", CommandTick},
    {"stop", CommandStop},
    {"pause", CommandPause},
    {"faster", CommandFaster},
    {"slower", CommandSlower},
    {"reverse", CommandReverse},
    {"press", CommandPress},
    {"page new", CommandPageNew},
    {"page remove", CommandPageRemove},
    {"page name", CommandPageName},
    {"pages", CommandPages},
    {"page", CommandPage},
    {"undo", CommandStep<Command::kUndo, false>},
    {"redo", CommandStep<Command::kRedo, false>},
    {"undo all", CommandStep<Command::kUndo, true>},
    {"redo all", CommandStep<Command::kRedo, true>},
    {"menu", CommandMenu},
    {"command", CommandCommand},
    {"mark", CommandMark},
    {"marks", CommandMarks},
    {"set", CommandSet},
    {"units", CommandUnits},
    {"precision", CommandPrecision},
    {"drag", CommandDrag},
    {"rotate-drag", CommandTurnDrag<kDragRotate>},
    {"dilate-drag", CommandTurnDrag<kDragDilate>},
    {"merge", CommandMerge},
    {"split", CommandSplit},
    {"label", CommandLabel},
    {"labels", CommandLabels},
    {"showlabel", CommandShowLabel<true>},
    {"hidelabel", CommandShowLabel<false>},
    {"save", CommandSave<false>},
    {"save zy4", CommandSave<true>},
    {"open", CommandOpen},
    {"value", CommandValue},
    {"calculator", CommandCalculator},
    {"mark system", CommandMarkSystem},
    {"grid", CommandGrid},
    {"snap", CommandSnap},
    {"window", CommandWindow},
    {"depth", CommandDepth},
    {"tool create", CommandToolCreate},
    {"tool apply", CommandToolApply},
    {"tool step", CommandToolStep},
    {"tool rename", CommandToolRename},
    {"tool delete", CommandToolDelete},
    {"tools", CommandTools},
    {"script", CommandScript},
};

}  // namespace

// Both spans view the static tables above and stay valid for the whole run.
std::span<const ScriptConstruction> ScriptConstructions() { return kConstructions; }
std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

}  // namespace plinthora::cli
