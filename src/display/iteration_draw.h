#pragma once
// Drawing and hit-testing of iterated images: the samples their rule recorded, as VisitImageSamples
// chooses them (the full orbit or the final iteration), drawn by the drawing of recorded samples.
// Images of a preview rule are drawn faded and are never hit.

#include "core/sketch_object.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"

namespace plinthora {

struct DrawTransform;

void DrawIteratedImage(DrawSurface& surface, const DrawContext& context, const SketchObject& image);
void DrawIteratedImageSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& image);
void DrawIteratedImageTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& image,
                                  const DrawTransform& transform);
[[nodiscard]] bool HitIteratedImagePoint(const SketchObject& image, int h, int v);
[[nodiscard]] bool HitIteratedImageRect(const SketchObject& image, const Rect16& rect);

}  // namespace plinthora
