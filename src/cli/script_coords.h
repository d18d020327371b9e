#pragma once
// The script statements of coordinate systems, plotted points and function plots: the
// constructions CoordinateSystem (and its forms on an origin, a unit circle or unit distances),
// PlotPoint, PlotAs and Plot, and the commands `mark system`, `grid`, `snap` and `window`.

#include <ostream>
#include <span>
#include <vector>

#include "cli/script.h"

namespace plinthora::cli {

// CoordinateSystem(), CoordinateSystem(O), CoordinateSystem(c), CoordinateSystem(s),
// CoordinateSystem(s, t) and CoordinateSystem(O, s[, t]): the objects made, the system last.
bool MakeCoordinateSystem(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
// PlotPoint(X, Y) or PlotPoint(R, THETA, polar) (theta in the document's angle unit).
bool MakePlotPoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
// PlotAs(m1, m2) or PlotAs(m1, m2, polar).
bool MakePlotAs(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);

// Plot(f), Plot(f, FROM, TO) or Plot(f, FROM, TO, SAMPLES): the plot of function f on the active
// system (FROM and TO in the variable's units; for r = f(theta) in the document's angle unit).
bool MakePlot(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);

// grid on|off|square|rectangular|polar: the active system's grid (a system is made for "on").
bool CommandGrid(ScriptContext& ctx, std::span<const ScriptValue> args);
// snap on|off: dragged and new points snap to the active system's grid.
bool CommandSnap(ScriptContext& ctx, std::span<const ScriptValue> args);
// window W H: the size of the sketch window that new systems fit and grids cover.
bool CommandWindow(ScriptContext& ctx, std::span<const ScriptValue> args);
// mark system NAME: the system NAME belongs to becomes the active one.
bool CommandMarkSystem(ScriptContext& ctx, std::span<const ScriptValue> args);

// The fields `print` adds for a coordinate system: "ox", "oy", "ux", "uy", "gridx", "gridy" and
// "grid" ("off" or the grid's type).
void PrintCoordinateFields(std::ostream& out, const SketchObject& object);

}  // namespace plinthora::cli
