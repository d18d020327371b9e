#pragma once
// Text-like objects: captions, measurements, calculations (and tables and buttons as they come).
// Each shows a formatted text whose box has its top-left corner at the top-left of the object's
// bounds; the bounds are the object's saved state (what moves, what undo and documents keep), and
// layout on the measuring device gives the box its size. These are the class operations such
// objects share.

#include <cstdint>

#include "core/geometry_types.h"
#include "core/result.h"
#include "core/sketch_object.h"
#include "core/transform_record.h"
#include "display/draw_context.h"
#include "text/mfs_node.h"
#include "text/mfs_style.h"

namespace plinthora {

class Transfer;
struct Sketch;

// The formatted text the object shows, or null (an object that is not text-like, or has no text).
[[nodiscard]] MfsNode* TextTreeOf(SketchObject& object);
[[nodiscard]] const MfsNode* TextTreeOf(const SketchObject& object);

// Gives the object a new text (replacing the old one) and lays it out.
void SetObjectText(SketchObject& object, MfsTree text);

// Puts the text's top-left corner at (left, top), screen pixels, keeping its size.
void MoveTextTo(SketchObject& object, int left, int top);

// The style the object's text starts from: its text style, with the object's colour when the style
// names none.
[[nodiscard]] MfsStyle BaseTextStyle(const SketchObject& object, Colour colour);

// The top-left corner for a new text-like object of attribute group `attributeGroup` (0 texts,
// measurements, calculations and tables; 1 buttons and pictures): the default corner (10, 5) when
// the page is not in a window; otherwise the first place below the most recent shown object of the
// group in view (or from the visible area's top-left corner) where a trial box meets no shown
// object other than a button, searching down and then in columns a fifth of the view wide.
[[nodiscard]] ScreenPoint PlaceNewObject(const Sketch& sketch, int attributeGroup);

// Class operations shared by the text-like classes.
void RefreshTextObject(SketchObject& object);
void DrawTextObject(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawTextObjectSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object);
void DrawTextObjectTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                               const DrawTransform& transform);
bool HitTextObjectPoint(const SketchObject& object, int h, int v);
bool HitTextObjectRect(const SketchObject& object, const Rect16& rect);
// The saved state: the bounds rectangle (left, top, right, bottom, 16-bit each).
Result TransferBoundsPayload(SketchObject& object, Transfer& transfer);
// Maps the centre of the bounds and moves the rectangle by the rounded difference.
void MapBoundsPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                     const PointMap& map);

}  // namespace plinthora
