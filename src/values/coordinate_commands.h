#pragma once
// The Graph commands on coordinate systems: defining a system (from nothing, an origin, a unit
// circle or unit distances), finding or making the active one, marking it, its grid, and plotted
// points at typed or measured coordinates. Each command is one undo step; a system made on demand
// belongs to the step of the command that needed it.

#include <optional>
#include <span>
#include <vector>

#include "core/construct.h"
#include "core/geometry_types.h"
#include "core/sketch.h"
#include "values/calculations.h"
#include "values/measure_commands.h"

namespace plinthora {

struct FunctionPlotArguments;

enum class SystemForm {
  kNew,            // a free origin at the window centre
  kOrigin,         // the selected point as origin
  kUnitCircle,     // centre and radius of the selected circle
  kUnitDistance,   // a square system whose unit is the selected length (and optionally a point as origin)
  kUnitDistances,  // a rectangular system, x unit from the first length, y unit from the second
};

// The pixels per unit a new system starts with: the document's distance unit, times 10 until at
// least 10 pixels.
[[nodiscard]] double NewSystemUnitLength(const Sketch& sketch);

// The scales (ux, uy) and grid type a new system takes so that the point of coordinates `fit` is
// visible in the window with a tenth to spare, starting from `unit` pixels per unit.
struct SystemScale {
  double ux = 1, uy = 1;
  std::int32_t gridType = 1;
};
[[nodiscard]] SystemScale FitSystemScale(const Rect16& window, double unit, std::optional<Vec2> fit, std::int32_t gridType);

// The marked system when it exists; otherwise the first shown existing system, else the last
// hidden one (shown again); the one found is marked. Null when there is none.
[[nodiscard]] SketchObject* FindCoordinateSystem(Sketch& sketch);

// The system of an axis, a point, a circle or a system object, or null.
[[nodiscard]] SketchObject* SystemOfObject(SketchObject& object);

// Marks `system` as the active one.
void MarkCoordinateSystem(Sketch& sketch, SketchObject& system);

// Define Coordinate System and its forms, as one step; the system is marked and shows its grid.
// The results are the objects made, the system last.
[[nodiscard]] BatchOutcome DefineCoordinateSystem(Sketch& sketch, SystemForm form, std::span<SketchObject* const> selection,
                                                  std::int32_t gridType = 1, std::optional<Vec2> fit = std::nullopt);

// Shows or hides the active system's grid, or changes its type (a type change recomputes the grid
// steps), as one step. kErrCancelled when there is no system or nothing changes.
[[nodiscard]] Result SetGridShown(Sketch& sketch, bool shown);
[[nodiscard]] Result SetGridType(Sketch& sketch, std::int32_t gridType);

// The active system's own objects: the system, its axes, their unit points and the origin when it
// serves the system alone. Empty when there is no system.
[[nodiscard]] std::vector<SketchObject*> CoordinateSystemParts(Sketch& sketch);
// Whether the active system is shown.
[[nodiscard]] bool CoordinateSystemShown(Sketch& sketch);
// Graph > Show Coordinate System / Hide Coordinate System (the Shift form of Show Grid): shows
// or hides the active system's own objects as one step; showing makes a system when there is
// none. kErrCancelled when nothing changes.
[[nodiscard]] Result SetCoordinateSystemShown(Sketch& sketch, bool shown);

// A plotted point at typed coordinates (x, y) or (r, theta in radians) on the active system, made
// (to show the point) when there is none.
[[nodiscard]] BatchOutcome PlotPoint(Sketch& sketch, bool polar, double a, double b);
// Changes the typed coordinates of a plotted point of construction 71 or 72, as one step.
[[nodiscard]] Result EditPlottedPoint(Sketch& sketch, SketchObject& point, double a, double b);
// A point plotted at two measured values (x and y, or r and theta in the document's angle unit).
[[nodiscard]] BatchOutcome PlotValues(Sketch& sketch, bool polar, SketchObject& first, SketchObject& second);

// Graph > Plot Function: a plot of each selected function on the active system (made in the same
// step when there is none), as one step. Functions that use trigonometry while angles are not in
// radians first offer to switch to radians. `arguments` (null: the defaults) gives a domain and a
// number of samples; the view is the page's window. kErrCancelled when no function is given.
[[nodiscard]] BatchOutcome PlotFunctions(Sketch& sketch, std::span<SketchObject* const> functions,
                                         const FunctionPlotArguments* arguments = nullptr);

// Graph > Plot New Function...: the function of `draft` (a function kind) and its plot on the
// active system (made when there is none) as one undo step; the function is selected. Functions
// that use trigonometry while angles are not in radians then offer to switch to radians. The
// outcome's object is the function; a draft that does not compile changes nothing.
[[nodiscard]] CalculationOutcome PlotNewFunction(Sketch& sketch, const ExpressionDraft& draft);

// Makes the system when none is found, as its own step (the measurements on a system then use it).
[[nodiscard]] SketchObject* EnsureCoordinateSystem(Sketch& sketch, Result& result);

// A Measure command on the active coordinate system: when the page has none, the system is made
// in the same undo step as the measurements (and marked).
[[nodiscard]] BatchOutcome MeasureOnActiveSystem(Sketch& sketch, MeasureCommand command,
                                                 std::span<SketchObject* const> selection);

}  // namespace plinthora
