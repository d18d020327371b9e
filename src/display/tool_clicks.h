#pragma once
// Applying a custom tool by clicking in the sketch: each click matches the next given.

#include "core/geometry_types.h"
#include "core/result.h"
#include "customtools/tool_apply.h"

namespace plinthora {

// A click at `point` (sketch coordinates): the object under the mouse is taken when it fits the
// next given; where none does and a point fits the given, the point tool's point is made there
// (a free point, a point on a path or an intersection) and taken. `matched` tells whether a given
// was matched; 27 when nothing there can stand for the given.
[[nodiscard]] Result ClickCustomTool(ToolApplication& application, Vec2 point, bool& matched);

}  // namespace plinthora
