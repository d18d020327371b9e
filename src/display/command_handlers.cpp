#include "display/command_handlers.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <vector>

#include "core/appearance.h"
#include "core/construct.h"
#include "core/marks.h"
#include "core/merge_split.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "customtools/tool_stepping.h"
#include "display/draw_sketch.h"
#include "display/sketch_commands.h"
#include "geometry/construct_commands.h"
#include "geometry/iteration.h"
#include "geometry/loci.h"
#include "geometry/transform_commands.h"
#include "presentation/buttons.h"
#include "presentation/motion.h"
#include "shell/alerts.h"
#include "text/labels.h"
#include "values/coordinate_commands.h"
#include "values/measure_commands.h"

namespace plinthora {

namespace {

using CC = CommandCode;

Sketch& Page(CommandEnvironment& environment) { return *environment.sketch; }

std::vector<SketchObject*> Selected(CommandEnvironment& environment) { return SelectionArray(Page(environment)); }

// A batch that made nothing changes nothing and is no failure the user must see.
Result Outcome(const BatchOutcome& outcome) { return outcome.result; }

// The Measure command a construct script entry stands for: measurements are made by the Measure
// commands, which place their texts and show the labels of what they measure. The measurements on
// a coordinate system wait for the commands that find or make the system.
std::optional<MeasureCommand> MeasureCommandOfScript(std::uint32_t entry) {
  switch (static_cast<int>(entry)) {
    case kScriptLengths: return MeasureCommand::kLength;
    case kScriptDistance:
    case kScriptDistanceToStraight: return MeasureCommand::kDistance;
    case kScriptPerimeters: return MeasureCommand::kPerimeter;
    case kScriptCircumferences: return MeasureCommand::kCircumference;
    case kScriptAngle: return MeasureCommand::kAngle;
    case kScriptAreas: return MeasureCommand::kArea;
    case kScriptArcAngles:
    case kScriptArcAngleOnCircle: return MeasureCommand::kArcAngle;
    case kScriptArcLengths:
    case kScriptArcLengthOnCircle: return MeasureCommand::kArcLength;
    case kScriptGeometricSlopes: return MeasureCommand::kGeometricSlope;
    case kScriptRadii: return MeasureCommand::kRadius;
    case kScriptRatio: return MeasureCommand::kRatio;
    case kScriptAbscissas: return MeasureCommand::kAbscissa;
    case kScriptOrdinates: return MeasureCommand::kOrdinate;
    case kScriptCoordinates:
    case kScriptPolarCoordinates: return MeasureCommand::kCoordinates;
    case kScriptCoordinateDistance: return MeasureCommand::kCoordinateDistance;
    case kScriptSlopes: return MeasureCommand::kSlope;
    default: return std::nullopt;
  }
}

// 0: a construct script; the variant is its entry.
Result RunScript(CommandEnvironment& environment, std::uint32_t variant) {
  if (const std::optional<MeasureCommand> measure = MeasureCommandOfScript(variant)) {
    const std::vector<SketchObject*> selection = Selected(environment);
    if (NeedsSystem(*measure)) return Outcome(MeasureOnActiveSystem(Page(environment), *measure, selection));
    return Outcome(RunMeasure(Page(environment), *measure, selection));
  }
  if (variant == kScriptPlotRectangular || variant == kScriptPlotPolar) {
    const std::vector<SketchObject*> selection = Selected(environment);
    if (selection.size() != 2) return kErrCancelled;
    return Outcome(PlotValues(Page(environment), variant == kScriptPlotPolar, *selection[0], *selection[1]));
  }
  if (variant == kScriptFunctionPlots) {
    const std::vector<SketchObject*> selection = Selected(environment);
    return Outcome(PlotFunctions(Page(environment), selection));
  }
  if (variant == kScriptTerminalPoints) return Outcome(ConstructTerminalPoints(Page(environment)));
  return Outcome(RunConstructScript(Page(environment), static_cast<int>(variant), Selected(environment)));
}
bool ScriptOffered(const CommandEnvironment&, std::uint32_t variant) {
  return MeasureCommandOfScript(variant).has_value() || variant == kScriptPlotRectangular ||
         variant == kScriptPlotPolar || variant == kScriptTerminalPoints || variant == kScriptFunctionPlots || ScriptIsBuilt(static_cast<int>(variant));
}

// 1: segments, rays or lines through the selected points; the variant is the construction.
Result StraightsByPoints(CommandEnvironment& environment, std::uint32_t variant) {
  const std::optional<Construction> construction = ConstructionFromNumber(static_cast<int>(variant));
  if (!construction) return kErrCancelled;
  const std::vector<SketchObject*> points = Selected(environment);
  return Outcome(ConstructStraightsByPoints(Page(environment), *construction, points));
}

// 2: the intersections of the two selected objects.
Result Intersections(CommandEnvironment& environment, std::uint32_t) {
  const std::vector<SketchObject*> list = Selected(environment);
  if (list.size() != 2) return kErrCancelled;
  return Outcome(ConstructIntersections(Page(environment), *list[0], *list[1]));
}

// 3: a point on each selected path.
Result PointsOnPaths(CommandEnvironment& environment, std::uint32_t) {
  const std::vector<SketchObject*> paths = Selected(environment);
  return Outcome(ConstructPointsOnPaths(Page(environment), paths));
}

// 4: Translate, Rotate and Dilate through their dialogs (the host's; without one the remembered
// values), Reflect at once. The questions about undefined amounts are asked as alerts.
Result Transform(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > 3) return kErrCancelled;
  const TransformKind kind = static_cast<TransformKind>(variant);
  if (kind != TransformKind::kReflect && environment.host != nullptr && !environment.host->TransformDialog(Page(environment), kind))
    return kErrCancelled;
  const TransformQuestion ask = [](Result question) { return AskResult(question, false); };
  return Outcome(TransformSelection(Page(environment), kind, {}, ask));
}

// 5: the Mark commands; the variant is the MarkCommand.
Result MarkSelection(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > static_cast<std::uint32_t>(MarkCommand::kDistance)) return kErrCancelled;
  const std::vector<SketchObject*> objects = Selected(environment);
  return MarkObjects(Page(environment), static_cast<MarkCommand>(variant), objects) ? kOk : kErrCancelled;
}

// 10: hides the shown selected objects as one step.
// 9: Construct > Locus. Variant 0 makes the locus the selection defines; a point on a path alone
// (variant 1) does not say what to trace, which the locus error tells.
Result Locus(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant != 0) return kErrNoLocus;
  const std::vector<SketchObject*> selection = Selected(environment);
  return Outcome(ConstructLocusFromSelection(Page(environment), selection));
}

Result HideSelection(CommandEnvironment& environment, std::uint32_t) {
  std::vector<SketchObject*> shown;
  for (SketchObject* object : Selected(environment))
    if (object->IsShown()) shown.push_back(object);
  if (shown.empty()) return kErrCancelled;
  return RecordObjects(Page(environment), kActionHide, kNameFromSelection, std::move(shown), kEntryHid, true);
}

// 11: shows every object hidden the ordinary way as one step, named after them.
Result ShowAllHidden(CommandEnvironment& environment, std::uint32_t) {
  Sketch& sketch = Page(environment);
  std::vector<SketchObject*> hidden;
  for (SketchObject* object : sketch.Objects())
    if (object->visibility == 1) hidden.push_back(object);
  if (hidden.empty()) return kErrCancelled;
  DeselectAll(sketch);
  for (SketchObject* object : hidden) Select(sketch, *object);
  return RecordObjects(sketch, kActionShow, kNameFromSelection, std::move(hidden), kEntryShowed, true);
}

// 13: variant bit 0 redo, bit 1 all steps (paced by the host, which may stop between steps).
Result UndoRedo(CommandEnvironment& environment, std::uint32_t variant) {
  Sketch& sketch = Page(environment);
  const bool redo = (variant & 1u) != 0;
  if ((redo ? sketch.undo.NextRedo() : sketch.undo.LastDone()) == nullptr) return kErrCancelled;
  if ((variant & 2u) == 0) return redo ? Redo(sketch) : Undo(sketch);
  bool stopped = false;
  CommandHost* host = environment.host;
  const std::function<void()> between = [&] { stopped = host != nullptr && host->BetweenSteps(); };
  const std::function<bool()> stop = [&] { return stopped; };
  return redo ? RedoAll(sketch, stop, between) : UndoAll(sketch, stop, between);
}

// 14: the split or merge the selection asks for.
Result SplitOrMerge(CommandEnvironment& environment, std::uint32_t) {
  const SplitMergeChoice choice = SplitMergeState(Page(environment), Selected(environment));
  if (choice.command == SplitMergeCommand::kNone) return kErrCancelled;
  return RunSplitMerge(Page(environment), choice);
}

// 19: traces the traceable selected objects, or stops tracing them when all are traced (variant 0).
// Tracing is a display setting: it makes no undo step.
Result Trace(CommandEnvironment& environment, std::uint32_t variant) {
  bool changed = false;
  for (SketchObject* object : Selected(environment)) {
    if (!ClassInfo(*object).traceable) continue;
    const std::int32_t traced = variant == 0 ? 0 : 1;
    if (object->traced != traced) {
      object->traced = traced;
      changed = true;
    }
  }
  if (!changed) return kErrCancelled;
  NotifyChanged(Page(environment));
  return kOk;
}

// Motion commands. Motion makes no undo steps: it is a display state, like tracing.
// 18: Animate sets the selected points and parameters running (dependent points through their
// movable parents).
Result AnimateCommand(CommandEnvironment& environment, std::uint32_t) { return AnimateSelection(Page(environment)); }

// 20: Increase Speed (variant 0) and Decrease Speed (1) of the selected objects' motions.
Result SpeedCommand(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > 1) return kErrCommandNotBuilt;
  const std::vector<SketchObject*> selected = Selected(environment);
  SetMotionSpeed(Page(environment), selected, false, variant == 0 ? kMotionFaster : kMotionSlower, true);
  return kOk;
}

// 25: Edit > Action Buttons; the variant is the button kind. The button acts on the selection in
// the order it was selected (a move: point, destination, point, ...); the items whose forms follow
// ("Animation...", "Link...") open the new button's Properties when the window offers them.
Result ActionButtonCommand(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > static_cast<std::uint32_t>(ButtonSubtype::kPresent)) return kErrCancelled;
  Sketch& sketch = Page(environment);
  const ButtonSubtype subtype = static_cast<ButtonSubtype>(variant);
  std::vector<SketchObject*> targets;
  if (subtype != ButtonSubtype::kPageLink && subtype != ButtonSubtype::kUrlLink) targets = Selected(environment);
  SketchObject* made = nullptr;
  const Result result = CreateButton(sketch, subtype, targets, true, true, &made);
  if (result != kOk || made == nullptr) return result;
  if (subtype != ButtonSubtype::kHide && environment.host != nullptr &&
      environment.host->Performs(CommandCode::kProperties, 0))
    return environment.host->Perform(CommandCode::kProperties, 0);
  return kOk;
}

// 32: Stop Animation stops every motion of the page.
Result StopCommand(CommandEnvironment& environment, std::uint32_t) {
  if (!MotionsRunning(Page(environment))) return kErrCancelled;
  StopMotions(Page(environment), {}, true, false);
  return kOk;
}

// 33: Pause Animation (variant 0) and Resume Animation (1).
Result PauseCommand(CommandEnvironment& environment, std::uint32_t variant) {
  PauseAllMotions(Page(environment), variant == 0);
  return kOk;
}

// 44: stops the motions of every page of the document.
Result StopAllCommand(CommandEnvironment& environment, std::uint32_t) {
  Sketch& page = Page(environment);
  if (page.owner == nullptr) {
    StopMotions(page, {}, true, false);
    return kOk;
  }
  for (auto& other : page.owner->pages) StopMotions(*other, {}, true, false);
  return kOk;
}

// 21: variant 0 and 1 delete the selected objects (Delete, Clear); 2 clears edited text, which
// this version does not edit. Stepping through a custom tool asks before losing objects it builds
// on, and goes on after a deletion that leaves them alone.
Result Delete(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > 1) return kErrCommandNotBuilt;
  Sketch& page = Page(environment);
  if (page.firstSelected == nullptr) return kErrCancelled;
  const std::vector<SketchObject*> selection = SelectionArray(page);
  if (!ConfirmDeleteWhileStepping(page, selection)) return kErrCancelled;
  ToolStepping* stepping = RunningToolStepping();
  const bool stepped = stepping != nullptr && stepping->Continues(page);
  const Result result = DeleteSelection(page);
  if (stepped && RunningToolStepping() == stepping) stepping->Resume(page);
  return result;
}
bool DeleteOffered(const CommandEnvironment&, std::uint32_t variant) { return variant <= 1; }

// 23: Select All for the tool in the variant.
Result SelectAllByTool(CommandEnvironment& environment, std::uint32_t variant) {
  SelectAll(Page(environment), static_cast<int>(variant));
  return kOk;
}

// 24: the selection becomes the parents (variant 0) or children (1) of the selected objects that
// can be selected; no undo step.
Result SelectRelatives(CommandEnvironment& environment, std::uint32_t variant) {
  Sketch& sketch = Page(environment);
  std::vector<SketchObject*> relatives;
  for (SketchObject* object : SelectionArray(sketch)) {
    const ObjectListHandle& list = variant == 0 ? object->parents : object->children;
    for (SketchObject* relative : list) {
      if (!relative->IsShown() || relative->selectable == 0 || !ClassDrawsSelection(relative->objectClass)) continue;
      if (std::find(relatives.begin(), relatives.end(), relative) == relatives.end()) relatives.push_back(relative);
    }
  }
  if (relatives.empty()) return kErrCancelled;
  DeselectAll(sketch);
  for (SketchObject* relative : relatives) Select(sketch, *relative);
  return kOk;
}

// 28: snapping new points to the marked grid, on or off (variant 1 turns it on).
Result SnapPoints(CommandEnvironment& environment, std::uint32_t variant) {
  Page(environment).snapPoints = variant == 1 ? 1 : 0;
  Page(environment).dragSnap = Page(environment).snapPoints;
  return kOk;
}

// 26: Define Origin (0), Unit Circle (1), Unit Distance (2), Unit Distances (3), Define Coordinate
// System (4) and Mark Coordinate System (5).
Result CoordinateSystemCommand(CommandEnvironment& environment, std::uint32_t variant) {
  Sketch& sketch = Page(environment);
  const std::vector<SketchObject*> selection = Selected(environment);
  if (variant == 5) {
    if (selection.size() != 1) return kErrCancelled;
    SketchObject* system = SystemOfObject(*selection[0]);
    if (system == nullptr) return kErrCancelled;
    MarkCoordinateSystem(sketch, *system);
    return kOk;
  }
  static constexpr SystemForm kForms[] = {SystemForm::kOrigin, SystemForm::kUnitCircle, SystemForm::kUnitDistance,
                                          SystemForm::kUnitDistances, SystemForm::kNew};
  if (variant > 4) return kErrCancelled;
  return Outcome(DefineCoordinateSystem(sketch, kForms[variant], selection));
}

// 27: shows the active system's grid, or hides it when it is shown (variant 0); shows the active
// system (1) or hides it (2).
Result GridCommand(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant == 1 || variant == 2) return SetCoordinateSystemShown(Page(environment), variant == 1);
  if (variant != 0) return kErrCancelled;
  Sketch& sketch = Page(environment);
  SketchObject* system = FindCoordinateSystem(sketch);
  if (system == nullptr) {
    const BatchOutcome made = DefineCoordinateSystem(sketch, SystemForm::kNew, {});
    return Outcome(made);
  }
  const auto* payload = std::get_if<CoordinateSystemPayload>(&system->payload);
  return SetGridShown(sketch, payload == nullptr || payload->gridShown == 0);
}
bool GridOffered(const CommandEnvironment&, std::uint32_t variant) { return variant <= 2; }

// 30: the active system's grid form; the variant is the grid type.
Result GridFormCommand(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > 2) return kErrCancelled;
  return SetGridType(Page(environment), static_cast<std::int32_t>(variant));
}

// 40: equations of the selected lines and circles on the active system.
Result EquationCommand(CommandEnvironment& environment, std::uint32_t) {
  const std::vector<SketchObject*> selection = Selected(environment);
  return Outcome(MeasureOnActiveSystem(Page(environment), MeasureCommand::kEquation, selection));
}

// 31.
Result Erase(CommandEnvironment& environment, std::uint32_t) {
  EraseTraces(Page(environment));
  return kOk;
}

// 34: shows (variant 0) or hides (1) the labels of the selected objects, as one step.
Result Labels(CommandEnvironment& environment, std::uint32_t variant) {
  if (variant > 1) return kErrCancelled;
  const std::vector<SketchObject*> selection = Selected(environment);
  return ShowLabels(Page(environment), selection, variant == 0);
}

// 38: the Line Width items: the style in the low bits; bit 7 (the Shift form) also makes it the
// style of new objects.
Result LineWidth(CommandEnvironment& environment, std::uint32_t variant) {
  return SetSelectionLineStyle(Page(environment), static_cast<int>(variant & 0x7Fu), (variant & 0x80u) != 0);
}

// 51: sectors (variant 0) or segments (1) of the selected arcs.
Result ArcInteriors(CommandEnvironment& environment, std::uint32_t variant) {
  return RunScript(environment, static_cast<std::uint32_t>(variant == 0 ? kScriptArcSectors : kScriptArcSegments));
}
bool ArcInteriorsOffered(const CommandEnvironment& environment, std::uint32_t variant) {
  return ScriptOffered(environment, static_cast<std::uint32_t>(variant == 0 ? kScriptArcSectors : kScriptArcSegments));
}

constexpr CommandHandler OnPage(HandlerFn run, HandlerOffersFn offers = nullptr) { return {HandlerKind::kSketch, run, offers}; }
constexpr CommandHandler Host() { return {HandlerKind::kHost, nullptr, nullptr}; }
constexpr CommandHandler NotBuilt() { return {}; }

}  // namespace

// One handler per command code, in code order.
constexpr std::array<CommandHandler, kCommandCodeCount> kCommandHandlers = {{
    /*  0 construct script        */ OnPage(RunScript, ScriptOffered),
    /*  1 straight by points      */ OnPage(StraightsByPoints),
    /*  2 intersection            */ OnPage(Intersections),
    /*  3 point on object         */ OnPage(PointsOnPaths),
    /*  4 transform               */ OnPage(Transform),
    /*  5 mark                    */ OnPage(MarkSelection),
    /*  6                         */ NotBuilt(),
    /*  7                         */ NotBuilt(),
    /*  8 save, save as           */ Host(),
    /*  9 locus                   */ OnPage(Locus),
    /* 10 hide                    */ OnPage(HideSelection),
    /* 11 show all hidden         */ OnPage(ShowAllHidden),
    /* 12 window command          */ Host(),
    /* 13 undo, redo              */ OnPage(UndoRedo),
    /* 14 split/merge             */ OnPage(SplitOrMerge),
    /* 15                         */ NotBuilt(),
    /* 16                         */ NotBuilt(),
    /* 17                         */ NotBuilt(),
    /* 18 animate                 */ OnPage(AnimateCommand),
    /* 19 trace                   */ OnPage(Trace),
    /* 20 speed                   */ OnPage(SpeedCommand),
    /* 21 delete, clear           */ OnPage(Delete, DeleteOffered),
    /* 22                         */ NotBuilt(),
    /* 23 select all              */ OnPage(SelectAllByTool),
    /* 24 select parents/children */ OnPage(SelectRelatives),
    /* 25 action buttons          */ OnPage(ActionButtonCommand),
    /* 26 coordinate system       */ OnPage(CoordinateSystemCommand),
    /* 27 grid                    */ OnPage(GridCommand, GridOffered),
    /* 28 snap points             */ OnPage(SnapPoints),
    /* 29 plot points             */ Host(),
    /* 30 grid form               */ OnPage(GridFormCommand),
    /* 31 erase traces            */ OnPage(Erase),
    /* 32 stop                    */ OnPage(StopCommand),
    /* 33 pause, resume           */ OnPage(PauseCommand),
    /* 34 labels                  */ OnPage(Labels),
    /* 35 preferences             */ Host(),
    /* 36 properties              */ Host(),
    /* 37 toolbox                 */ Host(),
    /* 38 line width              */ OnPage(LineWidth),
    /* 39 calculate               */ Host(),
    /* 40 equation                */ OnPage(EquationCommand),
    /* 41                         */ NotBuilt(),
    /* 42 text style              */ Host(),
    /* 43 text palette            */ Host(),
    /* 44 stop all sketches       */ OnPage(StopAllCommand),
    /* 45 save as web page        */ Host(),
    /* 46 parametric colour       */ NotBuilt(),
    /* 47 other colour            */ Host(),
    /* 48 motion controller       */ Host(),
    /* 49 plot function           */ Host(),
    /* 50 derivative              */ NotBuilt(),
    /* 51 arc interior            */ OnPage(ArcInteriors, ArcInteriorsOffered),
    /* 52 cut                     */ Host(),  // the system clipboard is the window layer's
    /* 53 copy                    */ Host(),
    /* 54 paste                   */ Host(),
    /* 55                         */ NotBuilt(),
    /* 56                         */ NotBuilt(),
    /* 57                         */ NotBuilt(),
    /* 58                         */ NotBuilt(),
    /* 59                         */ NotBuilt(),
    /* 60 iterate                 */ Host(),
    /* 61 add table data          */ NotBuilt(),
    /* 62 remove table data       */ NotBuilt(),
    /* 63 plot table data         */ NotBuilt(),
    /* 64 edit label              */ Host(),
}};

bool HandlerOffers(CommandCode code, const CommandEnvironment& environment, std::uint32_t variant) {
  if (NumberOf(code) < 0 || NumberOf(code) >= kCommandCodeCount) return false;
  const CommandHandler& handler = kCommandHandlers[IndexOf(code)];
  switch (handler.kind) {
    case HandlerKind::kNotBuilt:
      return false;
    case HandlerKind::kHost:
      return environment.host != nullptr && environment.host->Performs(code, variant);
    case HandlerKind::kSketch:
      if (environment.sketch == nullptr || handler.run == nullptr) return false;
      return handler.offers == nullptr || handler.offers(environment, variant);
  }
  return false;
}

Result RunHandler(CommandCode code, CommandEnvironment& environment, std::uint32_t variant) {
  if (!HandlerOffers(code, environment, variant)) return kErrCommandNotBuilt;
  const CommandHandler& handler = kCommandHandlers[IndexOf(code)];
  try {
    if (handler.kind == HandlerKind::kHost) return environment.host->Perform(code, variant);
    SetCurrentSketch(environment.sketch);
    return handler.run(environment, variant);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
