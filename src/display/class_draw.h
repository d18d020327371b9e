#pragma once
// The draw operations of the geometric classes (rows of the object class table): draw, the
// selection highlight and the transformed draw of scaled output, for points, straight objects,
// circles, arcs and the three kinds of interior.
//
// Look: a point is a filled disc of the point radius with a darker outline; straight objects run
// between their drawn ends (rays and lines to the clip square); circles and arcs are drawn by the
// surface's ellipse and arc operations while they fit the screen range and as clipped polylines
// beyond it; interiors are filled by the pass's interior mode and outlined in their colour. A
// highlight draws the bare shape with the pen and brush that BeginHighlight selected.

#include <vector>

#include "core/sketch_object.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"

namespace plinthora {

// The pen rule over a context.
[[nodiscard]] Pen PenFor(const DrawContext& context, const SketchObject& object, bool isPoint);
// The colour an interior is filled with: faded by attribute bits 3 and 2 (and by half when it is
// opaque while trace fading is off).
[[nodiscard]] Colour InteriorColour(const DrawContext& context, const SketchObject& object);

// Paints the interior's shape opaque in `colour` (copy mode, no outline): the underpainting that
// lets AND and OR fills show their own colour over a coloured background. Null transform: screen.
void UnderpaintInterior(DrawSurface& surface, const SketchObject& object, const DrawTransform* transform,
                        Colour colour);

void DrawPoint(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawPointSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawPointTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                          const DrawTransform& transform);

void DrawStraight(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawStraightSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawStraightTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                             const DrawTransform& transform);

void DrawCircle(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawCircleSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawCircleTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                           const DrawTransform& transform);

void DrawArc(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawArcSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawArcTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                        const DrawTransform& transform);

// Polygon, circle and arc interiors share their operations; the shape follows the payload.
void DrawInterior(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawInteriorSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawInteriorTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                             const DrawTransform& transform);

// Geometry helpers, exposed for tests.
// Clips the polygon to the square of +-limit (Sutherland-Hodgman).
[[nodiscard]] std::vector<Vec2> ClipPolygonToSquare(const std::vector<Vec2>& polygon, double limit);
// The parts of the circular arc from `startAngle` over `sweep` (direction angles, growing clockwise
// on the screen) that lie in the square of +-limit, each sampled within a quarter pixel.
[[nodiscard]] std::vector<std::vector<Vec2>> VisibleArcParts(Vec2 centre, double radius, double startAngle,
                                                             double sweep, double limit);

// Action buttons: the bevelled box with the label; the selection is a 3-pixel outline two pixels
// outside the box. A button is hit anywhere in its box; its face (right of the colour swatch) is
// the active area that a click presses.
void DrawActionButton(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawActionButtonSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawActionButtonTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                                 const DrawTransform& transform);
[[nodiscard]] bool HitActionButtonPoint(const SketchObject& object, int h, int v);
[[nodiscard]] bool HitActionButtonRect(const SketchObject& object, const Rect16& rect);
[[nodiscard]] bool HitActionButtonFace(const SketchObject& object, int h, int v);

}  // namespace plinthora
