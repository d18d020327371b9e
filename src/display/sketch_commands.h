#pragma once
// Menu commands on the selection that belong to the interaction layer: Select All by tool. Erase
// Traces is in draw_sketch.h; the Construct commands are rows of the command table
// (display/command_table.h) whose handlers run the construction routines of
// geometry/construct_commands.h.

namespace plinthora {

struct Sketch;

// Selects every shown, existing, selectable object the tool works on: points for the point tool,
// circles for the compass, segments, rays or lines for the straightedges, everything otherwise.
// The selection is replaced; no undo step is recorded.
void SelectAll(Sketch& sketch, int tool);

}  // namespace plinthora
