/*
 * Builds coordinate systems and the points and plots placed on them, each command as one undoable
 * step. A command plans a list of PartMaker closures, and RunParts runs them through
 * ConstructBatch. Each closure gets the sketch and the objects made so far, so a part refers to
 * earlier parts by their index in `made`. When no system exists, SystemOrParts puts the parts of a
 * new one ahead of the command's own parts, so the system joins that step; MarkMadeSystem then
 * makes it active. The shared state is sketch.currentCoordinateSystem, which FindCoordinateSystem,
 * MarkCoordinateSystem and ActiveOrFirstSystem read or set.
 */
#include "values/coordinate_commands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "core/data_words.h"
#include "core/mark_slots.h"
#include "core/marks.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "geometry/value_parents.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"
#include "values/function_plots.h"
#include "values/units.h"

namespace plinthora {

namespace {

using C = Construction;

ConstructOutcome MakePart(Sketch& sketch, C construction, std::vector<SketchObject*> parents,
                          std::vector<std::uint32_t> data = {}) {
  // Every part is built with findDuplicate off; `data` defaults to no words.
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  request.data = std::move(data);
  request.findDuplicate = false;
  return Construct(sketch, std::move(request));
}

std::vector<std::uint32_t> DistanceWords(double distance) {
  // One double packed by AppendDouble, the form the distance-taking constructions here receive
  // (scale.ux or scale.uy).
  std::vector<std::uint32_t> words;
  AppendDouble(words, distance);
  return words;
}

// An axis whose orientation is not given by a unit point: set before its first recomputation.
ConstructOutcome MakeAxis(Sketch& sketch, C construction, std::vector<SketchObject*> parents, bool horizontal) {
  ConstructOutcome outcome = MakePart(sketch, construction, std::move(parents));
  // A failed construction gives a null object, so the orientation flag is written only on success.
  if (outcome.object != nullptr) outcome.object->straight().horizontal = horizontal ? 1 : 0;
  return outcome;
}

Vec2 WindowCentre(const Sketch& sketch) {
  // Pixel centre of the visible area, e.g. left 0, right 801 gives x 400.5; dividing by 2.0 keeps
  // the half.
  const Rect16& w = sketch.visibleArea;
  return {(w.left + w.right) / 2.0, (w.top + w.bottom) / 2.0};
}

bool IsLength(const SketchObject& object) {
  // Segments, measurements and calculations can each supply a unit distance.
  return KindIs(object.kind, Kind::kSegment) || object.objectClass == ObjectClass::kMeasurement ||
         object.objectClass == ObjectClass::kCalculation;
}

// The parts of a new system in creation order, the system last; false when the selection does not
// fit the form.
bool PlanSystem(Sketch& sketch, SystemForm form, std::span<SketchObject* const> selection, std::int32_t gridType,
                std::optional<Vec2> fit, std::vector<PartMaker>& parts) {
  SketchObject* origin = nullptr;
  std::vector<SketchObject*> lengths;
  SketchObject* circle = nullptr;
  // The first point becomes the origin and the first circle the unit circle; later ones fall
  // through to IsLength, where a point or circle that is not a length is dropped.
  for (SketchObject* object : selection) {
    if (object->objectClass == ObjectClass::kPoint && origin == nullptr) origin = object;
    else if (object->objectClass == ObjectClass::kCircle && circle == nullptr) circle = object;
    else if (IsLength(*object)) lengths.push_back(object);
  }
  // kNew discards any selected point so its origin is always new; the unit-distance forms need
  // exactly one or two lengths, while a selected point is optional for them.
  switch (form) {
    case SystemForm::kNew: origin = nullptr; break;
    case SystemForm::kOrigin:
      if (origin == nullptr) return false;
      break;
    case SystemForm::kUnitCircle:
      if (circle == nullptr) return false;
      break;
    case SystemForm::kUnitDistance:
      if (lengths.size() != 1) return false;
      break;
    case SystemForm::kUnitDistances:
      if (lengths.size() != 2) return false;
      break;
  }
  // The origin is made first when no point is selected for it.
  const bool newOrigin = form != SystemForm::kUnitCircle && origin == nullptr;
  const std::size_t originAt = parts.size();  // the new origin's part, after any the caller planned
  // Resolved when the parts run, because a new origin exists only after its own part has run and
  // sits at `originAt` in `made`.
  const auto originOf = [origin, newOrigin, originAt](const std::vector<SketchObject*>& made) {
    return newOrigin ? made[originAt] : origin;
  };
  if (newOrigin) {
    const Vec2 centre = WindowCentre(sketch);
    // The centre is captured at plan time; the point is made from a default request and then moved
    // there.
    parts.push_back([centre](Sketch& page, const std::vector<SketchObject*>&) {
      ConstructOutcome outcome = Construct(page, ConstructRequest{});
      if (outcome.object) outcome.object->point() = {centre.x, centre.y};
      return outcome;
    });
  }
  const std::size_t first = parts.size();  // the parts after the origin
  // Indexes count from `first`, so at(made, 0) is the first part after the origin whether or not
  // one was planned.
  const auto at = [first](const std::vector<SketchObject*>& made, std::size_t i) { return made[first + i]; };
  // Parts after the origin here: 0 x unit point, 1 y unit point, 2 x axis, 3 y axis.
  if (form == SystemForm::kNew || form == SystemForm::kOrigin) {
    const SystemScale scale = FitSystemScale(sketch.visibleArea, NewSystemUnitLength(sketch), fit, gridType);
    const bool square = scale.gridType != kGridRectangular;
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, C::kUnitPointOnHorizontalAxis, {originOf(made)}, DistanceWords(scale.ux));
    });
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      // Any grid other than rectangular takes a y unit point squared from the x unit point; a
      // rectangular grid gets its own distance uy.
      if (square) return MakePart(page, C::kUnitPointSquare, {originOf(made), at(made, 0)});
      return MakePart(page, C::kUnitPointAtDistance, {originOf(made), at(made, 0)}, DistanceWords(scale.uy));
    });
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, C::kAxisByUnitPoint, {originOf(made), at(made, 0)});
    });
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, C::kAxisByUnitPoint, {originOf(made), at(made, 1)});
    });
    // Assigned after the unit-point closures, which do not use it, and before the system's closure
    // copies it, so the system gets the fitted grid type.
    gridType = scale.gridType;
  } else {
    if (form == SystemForm::kUnitCircle) {
      // Both axes come from the circle alone, horizontal first; no origin part is planned for this
      // form.
      parts.push_back([circle](Sketch& page, const std::vector<SketchObject*>&) {
        return MakeAxis(page, C::kAxisByUnitCircle, {circle}, true);
      });
      parts.push_back([circle](Sketch& page, const std::vector<SketchObject*>&) {
        return MakeAxis(page, C::kAxisByUnitCircle, {circle}, false);
      });
    } else {
      SketchObject* xLength = lengths[0];
      // With one length both axes share it and the units are equal; with two, the second sets the
      // y unit.
      SketchObject* yLength = lengths.size() > 1 ? lengths[1] : lengths[0];
      parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
        return MakeAxis(page, C::kAxisByUnitDistance, {originOf(made), xLength}, true);
      });
      parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
        return MakeAxis(page, C::kAxisByUnitDistance, {originOf(made), yLength}, false);
      });
      // Two independent lengths may give unequal units, so the grid is forced to rectangular.
      if (form == SystemForm::kUnitDistances) gridType = kGridRectangular;
    }
    // In these forms the axes are parts 0 and 1, and each unit point is derived from its axis,
    // giving parts 2 and 3.
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, C::kUnitPointAtAxisUnit, {at(made, 0)});
    });
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, C::kUnitPointAtAxisUnit, {at(made, 1)});
    });
  }
  const bool axesFirst = form != SystemForm::kNew && form != SystemForm::kOrigin;
  parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
    // Picks where the two axes sit: parts 0 and 1 when axes came first, 2 and 3 when the unit
    // points did.
    const std::size_t x = axesFirst ? 0 : 2;
    ConstructOutcome outcome = MakePart(page, C::kCoordinateSystem, {at(made, x), at(made, x + 1)});
    // Grid settings are written only when the system was made and its payload holds a
    // CoordinateSystemPayload; gridShown 1 makes a new system show its grid.
    if (auto* system = outcome.object ? std::get_if<CoordinateSystemPayload>(&outcome.object->payload) : nullptr) {
      system->gridType = gridType;
      system->gridShown = 1;
    }
    return outcome;
  });
  return true;
}

// Runs `parts` as one step; the made objects come back in order. With `selected`, the results
// selected are those it gives.
BatchOutcome RunParts(Sketch& sketch, std::vector<PartMaker> parts, int undoName, bool select,
                      std::optional<IndexRange> selected = std::nullopt) {
  // Shared by reference with `maker`: each call appends its object, even a null one, so `made[i]`
  // stays the result of part i.
  std::vector<SketchObject*> made;
  auto maker = [&](Sketch& page, int i) {
    ConstructOutcome outcome = parts[static_cast<std::size_t>(i)](page, made);
    made.push_back(outcome.object);
    return outcome;
  };
  // Parts run in order, each seeing every result before it.
  return ConstructBatch(sketch, static_cast<int>(parts.size()), maker, undoName, select, false, selected);
}

// The active system, or the parts that make one (marked once made) when there is none.
SketchObject* SystemOrParts(Sketch& sketch, std::optional<Vec2> fit, std::vector<PartMaker>& parts) {
  // An existing system leaves `parts` untouched.
  if (SketchObject* system = FindCoordinateSystem(sketch)) return system;
  (void)PlanSystem(sketch, SystemForm::kNew, {}, kGridSquare, fit, parts);
  // Null tells the caller to take the system from the made objects; PlanSystem's last part is
  // always the system, and kNew never fails the form check.
  return nullptr;
}

void MarkMadeSystem(Sketch& sketch, const BatchOutcome& outcome) {
  // Marks each coordinate system the batch made, so a system made on demand becomes the active
  // one.
  for (SketchObject* object : outcome.results)
    if (object != nullptr && object->objectClass == ObjectClass::kCoordinateSystem) MarkCoordinateSystem(sketch, *object);
}

Result RecordSystemChange(Sketch& sketch, const char* title, const std::function<bool(CoordinateSystemPayload&)>& change) {
  SketchObject* object = FindCoordinateSystem(sketch);
  // No active system, or FindCoordinateSystem found none to mark or reshow.
  if (object == nullptr) return kErrCancelled;
  auto* system = std::get_if<CoordinateSystemPayload>(&object->payload);
  if (system == nullptr) return kErrCancelled;
  try {
    // The system's state is saved into the step before `change` runs, so undo can restore it.
    auto step = BeginStep(sketch, kActionOwnText, kNameNone, title);
    AddSavedCopy(*step, *object);
    // `change` returns false when the value is already set; the command is then cancelled.
    if (!change(*system)) return kErrCancelled;
    // Grid steps are recomputed from the changed payload before the system is recomputed and the
    // step committed.
    GridSteps(*system);
    SketchObject* changed[] = {object};
    RecomputeChanged(sketch, changed);
    NotifyChanged(sketch);
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace

double NewSystemUnitLength(const Sketch& sketch) {
  double unit = PixelsPerUnit(sketch.options.distanceUnit);
  // Zero, negative or NaN units become 1; otherwise the loop below would never end for 0 or NaN.
  if (!(unit > 0)) unit = 1;
  while (unit < 10) unit *= 10;
  return unit;
}

// Example: window 800 by 600, unit 50, fit (10, 2). Half sizes are 400 and 300; 10 × 50 = 500
// exceeds 400, so xRange = max(8, 11) = 11 and yRange = max(6, 2.2) = 6. That gives ux ≈ 36.4 and
// uy = 50, both set to 36.4 with a square grid.
SystemScale FitSystemScale(const Rect16& window, double unit, std::optional<Vec2> fit, std::int32_t gridType) {
  SystemScale scale{unit, unit, gridType};
  if (!fit) return scale;
  const double halfWidth = (window.right - window.left) / 2.0;
  const double halfHeight = (window.bottom - window.top) / 2.0;
  const double x = std::fabs(fit->x), y = std::fabs(fit->y);
  // A point already inside the window at the starting unit keeps the scale and grid type as given.
  if (x * unit <= halfWidth && y * unit <= halfHeight) return scale;
  // Ranges in units from the origin to the window's edge.
  const double xRange = std::max(halfWidth / unit, 1.1 * x);
  const double yRange = std::max(halfHeight / unit, 1.1 * y);
  const double ux = halfWidth / xRange, uy = halfHeight / yRange;
  // Ranges more than tenfold apart keep separate scales, e.g. fit (100, 1) in the window above:
  // xRange 110 against yRange 6.
  if (xRange > 10 * yRange || yRange > 10 * xRange) return {ux, uy, kGridRectangular};
  const double smaller = std::min(ux, uy);
  // Equal units cannot be rectangular, so a rectangular request becomes square.
  return {smaller, smaller, gridType == kGridRectangular ? kGridSquare : gridType};
}

SketchObject* FindCoordinateSystem(Sketch& sketch) {
  // A marked system that still exists is returned without being marked again.
  if (SketchObject* marked = sketch.currentCoordinateSystem; marked != nullptr && marked->Exists()) return marked;
  SketchObject* shown = nullptr;
  SketchObject* hidden = nullptr;
  // The scan stops at the first shown system; `hidden` keeps being overwritten, so it ends as the
  // last hidden one.
  for (SketchObject* object : sketch.Objects()) {
    if (object->objectClass != ObjectClass::kCoordinateSystem || !object->Exists()) continue;
    if (object->IsShown()) {
      shown = object;
      break;
    }
    hidden = object;
  }
  SketchObject* found = shown != nullptr ? shown : hidden;
  if (found == nullptr) return nullptr;
  // A hidden system that is chosen is shown again before being marked.
  if (!found->IsShown()) SetVisibility(sketch, *found, 0, true);
  MarkCoordinateSystem(sketch, *found);
  return found;
}

SketchObject* SystemOfObject(SketchObject& object) {
  if (object.objectClass == ObjectClass::kCoordinateSystem) return &object;
  // The first coordinate system among an axis's children.
  const auto systemOfAxis = [](SketchObject& axis) -> SketchObject* {
    for (SketchObject* child : axis.children)
      if (child->objectClass == ObjectClass::kCoordinateSystem) return child;
    return nullptr;
  };
  if (object.objectClass == ObjectClass::kAxis) return systemOfAxis(object);
  // Any other object is checked through its axis children.
  for (SketchObject* child : object.children) {
    if (child->objectClass == ObjectClass::kAxis)
      if (SketchObject* system = systemOfAxis(*child)) return system;
  }
  // A unit point's axis is its child; an origin's axes are too.
  return nullptr;
}

void MarkCoordinateSystem(Sketch& sketch, SketchObject& system) {
  // The pointer sets the active system; the mark's result is not used.
  sketch.currentCoordinateSystem = &system;
  (void)Mark(sketch, kMarkCoordinateSystem, system, true);
}

BatchOutcome DefineCoordinateSystem(Sketch& sketch, SystemForm form, std::span<SketchObject* const> selection,
                                    std::int32_t gridType, std::optional<Vec2> fit) {
  BatchOutcome outcome;
  std::vector<PartMaker> parts;
  // Planning allocates closures and vectors, so running out of memory is reported before anything
  // is built.
  try {
    if (!PlanSystem(sketch, form, selection, gridType, fit, parts)) {
      // The selection does not fit the form; nothing is made.
      outcome.result = kErrCancelled;
      return outcome;
    }
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  outcome = RunParts(sketch, std::move(parts), kNameFromSelection, false);
  MarkMadeSystem(sketch, outcome);
  return outcome;
}

Result SetGridShown(Sketch& sketch, bool shown) {
  return RecordSystemChange(sketch, shown ? "Show Grid" : "Hide Grid", [shown](CoordinateSystemPayload& system) {
    // Already in the requested state: false makes RecordSystemChange cancel without a change.
    if ((system.gridShown != 0) == shown) return false;
    system.gridShown = shown ? 1 : 0;
    return true;
  });
}

Result SetGridType(Sketch& sketch, std::int32_t gridType) {
  static constexpr const char* kTitles[] = {"Polar Grid", "Square Grid", "Rectangular Grid"};
  // The range check comes before any step, and also guards the kTitles lookup.
  if (gridType < 0 || gridType > 2) return kErrCancelled;
  return RecordSystemChange(sketch, kTitles[gridType], [gridType](CoordinateSystemPayload& system) {
    if (system.gridType == gridType) return false;
    system.gridType = gridType;
    return true;
  });
}

namespace {

// The marked system, else the first one of the sketch (shown or not).
SketchObject* ActiveOrFirstSystem(Sketch& sketch) {
  // Unlike FindCoordinateSystem it neither reshows nor marks anything, so queries leave the sketch
  // unchanged.
  if (SketchObject* marked = sketch.currentCoordinateSystem) return marked;
  for (SketchObject* object : sketch.Objects())
    if (object->objectClass == ObjectClass::kCoordinateSystem) return object;
  return nullptr;
}

}  // namespace

std::vector<SketchObject*> CoordinateSystemParts(Sketch& sketch) {
  std::vector<SketchObject*> parts;
  SketchObject* system = ActiveOrFirstSystem(sketch);
  if (system == nullptr) return parts;
  auto add = [&parts](SketchObject* object) {
    // Skips nulls and objects already listed, since axes can share a parent.
    if (object != nullptr && std::find(parts.begin(), parts.end(), object) == parts.end()) parts.push_back(object);
  };
  add(system);
  // A system's parents are its two axes, as PlanSystem builds it.
  for (SketchObject* axis : system->parents) {
    add(axis);
    for (SketchObject* parent : axis->parents) {
      // Unit points always belong to the system; other axis parents may be the origin, a circle or
      // a length.
      if (KindIs(parent->kind, Kind::kUnitPoint)) {
        add(parent);
        continue;
      }
      // The origin goes with the system when it was made for it: a free point whose children are
      // all parts of this system.
      if (parent->objectClass != ObjectClass::kPoint || parent->construction != C::kFree) continue;
      bool own = true;
      for (const SketchObject* child : parent->children)
        own = own && (child->objectClass == ObjectClass::kAxis || KindIs(child->kind, Kind::kUnitPoint));
      if (own) add(parent);
    }
  }
  return parts;
}

bool CoordinateSystemShown(Sketch& sketch) {
  const SketchObject* system = ActiveOrFirstSystem(sketch);
  return system != nullptr && system->IsShown();
}

Result SetCoordinateSystemShown(Sketch& sketch, bool shown) {
  if (ActiveOrFirstSystem(sketch) == nullptr) {
    // With no system, hiding has nothing to do and showing defines a new one as its own step.
    if (!shown) return kErrCancelled;
    return DefineCoordinateSystem(sketch, SystemForm::kNew, {}).result;
  }
  try {
    std::vector<SketchObject*> changing;
    for (SketchObject* object : CoordinateSystemParts(sketch))
      if (object->IsShown() != shown && (shown ? object->visibility == 1 : true)) changing.push_back(object);
    if (changing.empty()) return kErrCancelled;
    // Selection is cleared before the parts are hidden.
    if (!shown) DeselectAll(sketch);
    return RecordObjects(sketch, shown ? kActionShow : kActionHide, kNameFromSelection, std::move(changing),
                         shown ? kEntryShowed : kEntryHid, true);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

BatchOutcome PlotPoint(Sketch& sketch, bool polar, double a, double b) {
  BatchOutcome outcome;
  // Non-finite coordinates are refused before any planning.
  if (!std::isfinite(a) || !std::isfinite(b)) {
    outcome.result = kErrCancelled;
    return outcome;
  }
  std::vector<PartMaker> parts;
  try {
    // Converted only to fit a new system's scale, e.g. r 2, theta π/2 gives about (0, 2); the
    // point's data keeps a and b as typed.
    const Vec2 coordinates = polar ? Vec2{a * std::cos(b), a * std::sin(b)} : Vec2{a, b};
    SketchObject* system = SystemOrParts(sketch, coordinates, parts);
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      std::vector<std::uint32_t> data;
      AppendDouble(data, a);
      AppendDouble(data, b);
      return MakePart(page, polar ? C::kPlottedPointPolar : C::kPlottedPointRectangular,
                      {system != nullptr ? system : made.back()}, std::move(data));
    });
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  outcome = RunParts(sketch, std::move(parts), kNameFromSelection, false);
  MarkMadeSystem(sketch, outcome);
  return outcome;
}

Result EditPlottedPoint(Sketch& sketch, SketchObject& point, double a, double b) {
  // Only points plotted at typed coordinates can be edited this way.
  if (point.construction != C::kPlottedPointRectangular && point.construction != C::kPlottedPointPolar) return kErrCancelled;
  if (!std::isfinite(a) || !std::isfinite(b)) return kErrCancelled;
  try {
    auto step = BeginStep(sketch, kActionOwnText, kNameNone, "Edit Plotted Point");
    std::vector<SketchObject*> objects{&point};
    // Entry 23 keeps the point's data words as a count and the words, 32 bits each.
    std::vector<std::uint8_t> saved;
    const auto put = [&saved](std::uint32_t word) {
      // Low byte first: 0x01020304 is saved as 04 03 02 01.
      for (int shift = 0; shift < 32; shift += 8) saved.push_back(static_cast<std::uint8_t>(word >> shift));
    };
    put(point.constructionData.Count());
    for (std::uint32_t word : point.constructionData) put(word);
    AddEntry(*step, kEntryPathParameter, objects, std::move(saved));
    std::vector<std::uint32_t> data;
    AppendDouble(data, a);
    AppendDouble(data, b);
    // The new coordinates replace the data only after the old words are saved in the step.
    point.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(data));
    RecomputeChanged(sketch, objects);
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

BatchOutcome PlotValues(Sketch& sketch, bool polar, SketchObject& first, SketchObject& second) {
  BatchOutcome outcome;
  std::vector<PartMaker> parts;
  try {
    std::optional<Vec2> fit;
    const std::optional<double> a = ObjectValue(first), b = ObjectValue(second);
    // A fit is known only when both values exist and are finite; otherwise a new system keeps its
    // default scale.
    if (a && b && std::isfinite(*a) && std::isfinite(*b)) {
      // theta is converted from the document's angle unit before taking cos and sin.
      const double theta = FromAngleUnits(*b, sketch.options.angleUnit);
      fit = polar ? Vec2{*a * std::cos(theta), *a * std::sin(theta)} : Vec2{*a, *b};
    }
    SketchObject* system = SystemOrParts(sketch, fit, parts);
    SketchObject* x = &first;
    SketchObject* y = &second;
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return MakePart(page, polar ? C::kPlottedPointFromPolarValues : C::kPlottedPointFromValues,
                      {x, y, system != nullptr ? system : made.back()});
    });
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  outcome = RunParts(sketch, std::move(parts), kNameFromSelection, false);
  MarkMadeSystem(sketch, outcome);
  return outcome;
}

BatchOutcome PlotFunctions(Sketch& sketch, std::span<SketchObject* const> functions,
                           const FunctionPlotArguments* arguments) {
  BatchOutcome outcome;
  std::vector<SketchObject*> plotted;
  std::vector<PartMaker> parts;
  try {
    for (SketchObject* function : functions)
      if (function != nullptr && IsFunctionKind(ExpressionKindOf(*function))) plotted.push_back(function);
    if (plotted.empty()) {
      outcome.result = kErrCancelled;
      return outcome;
    }
    // The radians offer comes before anything is built.
    OfferRadiansForTrigonometry(sketch, plotted);
    SketchObject* system = SystemOrParts(sketch, std::nullopt, parts);
    // Only read when `system` is null, and then `parts` ends with the new system.
    const std::size_t systemAt = parts.size() - 1;  // when the system is made: its part
    FunctionPlotArguments given = arguments != nullptr ? *arguments : FunctionPlotArguments{};
    given.view = sketch.visibleArea;
    // Duplicate plots are looked for only when the caller gave no arguments.
    const bool findDuplicate = arguments == nullptr;
    for (SketchObject* function : plotted) {
      parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
        SketchObject* on = system != nullptr ? system : made[systemAt];
        // A system part that failed leaves a null here, and the plot part is cancelled.
        if (on == nullptr) {
          ConstructOutcome none;
          none.result = kErrCancelled;
          return none;
        }
        return ConstructFunctionPlot(page, *function, *on, &given, findDuplicate);
      });
    }
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  outcome = RunParts(sketch, std::move(parts), kNameFromSelection, false);
  MarkMadeSystem(sketch, outcome);
  return outcome;
}

CalculationOutcome PlotNewFunction(Sketch& sketch, const ExpressionDraft& draft) {
  CalculationOutcome outcome;
  std::vector<PartMaker> parts;
  try {
    if (!IsFunctionKind(draft.kind)) {
      outcome.result = kErrInvalid;
      return outcome;
    }
    // The function part goes first, so made.front() is the function and a new origin follows at
    // index 1.
    PartMaker function = NewCalculationPart(sketch, draft, outcome);
    // A draft that does not compile leaves an empty maker; `outcome` already carries its result.
    if (!function) return outcome;
    parts.push_back(std::move(function));
    SketchObject* system = SystemOrParts(sketch, std::nullopt, parts);
    const std::size_t systemAt = parts.size() - 1;  // when the system is made: its part
    FunctionPlotArguments given;
    given.view = sketch.visibleArea;
    parts.push_back([=](Sketch& page, const std::vector<SketchObject*>& made) {
      return ConstructFunctionPlot(page, *made.front(), system != nullptr ? *system : *made[systemAt], &given, false);
    });
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  // The function stays selected, as a new function is; the step is named after it.
  const BatchOutcome batch = RunParts(sketch, std::move(parts), kNameFromSelection, true, IndexRange{0, 1});
  MarkMadeSystem(sketch, batch);
  outcome.result = batch.result;
  // The first result is the function, since its part ran first.
  outcome.object = batch.results.empty() ? nullptr : batch.results.front();
  if (outcome.object != nullptr) {
    SketchObject* const functions[] = {outcome.object};
    // Here the offer comes after the function exists, since it is needed to check its
    // trigonometry.
    OfferRadiansForTrigonometry(sketch, functions);
  }
  return outcome;
}

BatchOutcome MeasureOnActiveSystem(Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection) {
  std::vector<PartMaker> parts;
  SketchObject* system = nullptr;
  try {
    // Out of memory while planning the system is reported before anything is measured.
    system = SystemOrParts(sketch, std::nullopt, parts);
  } catch (const std::bad_alloc&) {
    BatchOutcome outcome;
    outcome.result = kErrNoMemory;
    return outcome;
  }
  // With a system, the measurement uses it; otherwise the planned parts go to
  // RunMeasureMakingSystem so the system shares the measurement's step.
  if (system != nullptr || parts.empty()) return RunMeasure(sketch, command, selection, system);
  BatchOutcome outcome = RunMeasureMakingSystem(sketch, command, selection, std::move(parts));
  MarkMadeSystem(sketch, outcome);
  return outcome;
}

SketchObject* EnsureCoordinateSystem(Sketch& sketch, Result& result) {
  result = kOk;
  if (SketchObject* system = FindCoordinateSystem(sketch)) return system;
  const BatchOutcome outcome = DefineCoordinateSystem(sketch, SystemForm::kNew, {});
  result = outcome.result;
  // After a successful define, MarkMadeSystem has set this pointer to the new system; `result`
  // carries the define outcome.
  return sketch.currentCoordinateSystem;
}

}  // namespace plinthora
