#pragma once
// Menu commands on the selection that belong to the engine: Select All by tool, Erase Traces
// (draw_sketch.h), and the Construct commands made from the selected objects in the order of
// selection. Each construction is one undo step ("Construct ..."); a command that does not apply
// to the selection changes nothing and returns kErrCancelled (104, never shown). Deleting the
// selection is DeleteSelection (core/construct.h).

#include "core/result.h"

namespace plinthora {

struct Sketch;

enum class SelectionCommand {
  kPointOnObject,            // a point on each selected path object
  kMidpoint,                 // the midpoint of each selected segment
  kIntersection,             // the intersections of two selected objects that meet
  kSegment,                  // two or more points: segments from each to the next (and back)
  kRay,
  kLine,
  kParallel,                 // through the point(s), parallel to the straight object(s)
  kPerpendicular,
  kAngleBisector,            // three points: first, vertex, last
  kCircleByCentreAndPoint,   // two points: the centre first
  kCircleByCentreAndRadius,  // centre(s) and segment or distance radius (radii)
  kInterior,                 // 3 or more points, circles, or arcs
  kArcOnCircle,
  kArcThroughPoints,
};

// Whether the command applies to the current selection (the menu item is enabled).
[[nodiscard]] bool CommandApplies(const Sketch& sketch, SelectionCommand command);
[[nodiscard]] Result RunSelectionCommand(Sketch& sketch, SelectionCommand command);

// Selects every shown, existing, selectable object the tool works on: points for the point tool,
// circles for the compass, segments, rays or lines for the straightedges, everything otherwise.
// The selection is replaced; no undo step is recorded.
void SelectAll(Sketch& sketch, int tool);

}  // namespace plinthora
