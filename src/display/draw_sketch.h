#pragma once
// Drawing a sketch: layer order, the update-rectangle test, selection highlights, the pen rule and
// interior fills. Each object draws its own shape through its class's draw operations.
//
// Layers 1..11 are drawn in increasing order (layer 0 never). Within a layer the ring is walked
// from its head, so the head lies beneath the objects after it. Screen coordinates handed to the
// surface are always rounded and clamped to -30000..30000.

#include <cstdint>

#include "core/geometry_types.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

// The context of a pass over the sketch: its colours and the interior mode chosen from its
// background, the options of the pass and the point size of the preferences.
[[nodiscard]] DrawContext MakeDrawContext(const Sketch& sketch, const DrawOptions& options);

// Draws the sketch's objects whose drawing rectangle meets `rect` (screen coordinates of the
// sketch, before any output transform) grown by 7 pixels. In screen
// mode it also grows the sketch's trace region by the rectangles of traced objects and, when the
// extent of everything shown changed, stores it and tells the sketch's window.
void DrawSketch(Sketch& sketch, DrawSurface& surface, const Rect16& rect, const DrawOptions& options = {});

// The pen for an object (the pen rule): faded, widened and dotted by its attributes and line
// style. Points ignore the line style.
[[nodiscard]] Pen MakePen(const Sketch& sketch, const SketchObject& object, const DrawOptions& options, bool isPoint);

// With on: saves the surface and selects the highlight pen and brush of `layer` in the sketch's
// selection colour (layers without their own keep the current ones). With off: restores it.
void BeginHighlight(DrawSurface& surface, const Sketch& sketch, int layer, bool on);
// The same in another colour.
void BeginHighlight(DrawSurface& surface, int layer, Colour colour);

// Draws one object's selection highlight in `colour` over whatever is drawn (in its layer's
// highlight style), whether or not it is selected: how the window points out an object, such as
// one just marked. Hidden and non-existing objects draw nothing.
void DrawObjectHighlight(Sketch& sketch, DrawSurface& surface, const SketchObject& object, Colour colour);

// The rectangle grown by `margin` on each side; a side already beyond +-32760 stays where it is.
[[nodiscard]] Rect16 GrowUpdateRect(const Rect16& rect, int margin);

// The screen area an object draws in: its bounds (extent bounds for the classes that keep them),
// joined with its label's box when the label is shown.
[[nodiscard]] Rect16 DrawingRect(const SketchObject& object);

// What changed on the screen since the last call (the sketch's dirty rectangle), emptied.
[[nodiscard]] Rect16 TakeDirtyRect(Sketch& sketch);

// Empties the trace region and invalidates the area the traces covered ("Erase Traces").
void EraseTraces(Sketch& sketch);

}  // namespace plinthora
