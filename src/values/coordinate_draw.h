#pragma once
// The class operations of axes and coordinate systems. An axis is drawn as its line with tick
// marks across it and numbers under (x axis) or left of (y axis) every numbered tick; a system
// draws its grid over the visible part of the window: dots (line style 0), lines (1) or both (2)
// for square and rectangular grids, circles about the origin and rays every 15 degrees for a polar
// grid.

#include "core/sketch_object.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"

namespace plinthora {

void DrawAxis(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
// The straight object's bounds, widened for the marks and one row (or column) of numbers.
void RefreshAxis(SketchObject& object);

void DrawCoordinateSystem(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void RefreshCoordinateSystem(SketchObject& object);
// A system is picked through its axes and points, never by a click on its grid.
bool HitCoordinateSystemPoint(const SketchObject& object, int h, int v);
bool HitCoordinateSystemRect(const SketchObject& object, const Rect16& rect);

}  // namespace plinthora
