#pragma once
// Drawing of recorded samples (loci and iterated images). Point samples are drawn as polylines
// through the runs of joined samples, a lone sample as a dot; straight objects, circles, arcs and
// interiors are drawn from every recorded sample, each as the traced class draws itself (a family
// of straight objects shows its envelope). Colour, line style and fading come from `style`, the
// object that owns the samples.

#include "core/sketch_object.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"

namespace plinthora {

void DrawSampleRecords(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                       const SampleRecords& records);
// The highlight: the bare shapes with the pen and brush the caller selected.
void DrawSampleRecordsSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                                const SampleRecords& records);
// Scaled output: every sample passed through `transform`.
void DrawSampleRecordsTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                                  const SampleRecords& records, const DrawTransform& transform);

}  // namespace plinthora
