#include "display/locus_draw.h"

#include <vector>

#include "display/class_draw.h"
#include "geometry/locus_shapes.h"

namespace plinthora {

namespace {

// Draws the runs of joined point samples: a polyline per run, a dot for a lone sample, and the
// closing line from the last sample to the first round a closed path.
void EmitPointRuns(DrawSurface& surface, const SampleRecords& records, const DrawTransform* transform) {
  std::vector<ScreenPoint> run;
  run.reserve(records.count);
  auto screen = [&](Vec2 p) {
    if (transform) p = transform->Apply(p);
    return ScreenPoint{ToScreen(p.x), ToScreen(p.y)};
  };
  auto flush = [&] {
    // A run of a single sample is drawn as a zero-length line, so it shows as a dot.
    if (run.size() == 1) surface.Line(run[0].h, run[0].v, run[0].h, run[0].v);
    else if (run.size() > 1) surface.Polyline(run);
    run.clear();
  };
  const LocusSample* last = nullptr;
  // The loop stops at whichever is smaller, the count or the stored samples, so a count above the
  // vector size is never read past.
  for (std::uint32_t i = 0; i < records.count && i < records.samples.size(); ++i) {
    const LocusSample& sample = records.samples[i];
    // A missing sample ends the current run without starting a new one.
    if (!sample.exists) {
      flush();
      continue;
    }
    // An unjoined sample starts a new run. If samples 0-2 are joined, 3 is unjoined and 4 is
    // joined, the runs are {0,1,2} and {3,4}.
    if (i == 0 || !sample.joined) flush();
    run.push_back(screen(sample.point));
    last = &sample;
  }
  flush();
  // A joined flag on sample 0 marks a closed path. The closing line goes from the last existing
  // sample back to sample 0.
  if (records.count > 0 && records.samples[0].exists && records.samples[0].joined && last != nullptr) {
    const ScreenPoint a = screen(last->point), b = screen(records.samples[0].point);
    surface.Line(a.h, a.v, b.h, b.v);
  }
}

enum class Pass { kDraw, kSelection, kTransformed };

void EmitShapes(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                const SampleRecords& records, Pass pass, const DrawTransform* transform) {
  // Only the style fields are copied, and only once. FillStandIn then loads each sample's shape
  // into the same object.
  SketchObject standIn;
  standIn.colour = style.colour;
  standIn.lineStyle = style.lineStyle;
  standIn.attributes = style.attributes;
  for (std::uint32_t i = 0; i < records.count && i < records.shapes.size(); ++i) {
    if (!records.samples[i].exists) continue;
    FillStandIn(standIn, records, i);
    const ClassOps& ops = OpsOf(standIn);
    // An operation that the class leaves null is skipped. The transformed pass dereferences
    // transform, which only DrawSampleRecordsTransformed sets.
    switch (pass) {
      case Pass::kDraw:
        if (ops.draw) ops.draw(surface, context, standIn);
        break;
      case Pass::kSelection:
        if (ops.drawSelection) ops.drawSelection(surface, context, standIn);
        break;
      case Pass::kTransformed:
        if (ops.drawTransformed) ops.drawTransformed(surface, context, standIn, *transform);
        break;
    }
  }
}

void DrawRecords(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                 const SampleRecords& records, Pass pass, const DrawTransform* transform) {
  if (records.shape != kShapePoint) {
    EmitShapes(surface, context, style, records, pass, transform);
    return;
  }
  // The selection pass draws the bare runs, untransformed, with whatever pen and brush the caller
  // set.
  if (pass == Pass::kSelection) {
    EmitPointRuns(surface, records, nullptr);
    return;
  }
  // Save and Restore bracket the pen and brush change, so the caller's drawing state is the same
  // afterwards.
  surface.Save();
  surface.SetPen(PenFor(context, style, false));
  surface.SetBrush(Brush{0, true});
  EmitPointRuns(surface, records, transform);
  surface.Restore();
}

}  // namespace

void DrawSampleRecords(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                       const SampleRecords& records) {
  DrawRecords(surface, context, style, records, Pass::kDraw, nullptr);
}

void DrawSampleRecordsSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                                const SampleRecords& records) {
  DrawRecords(surface, context, style, records, Pass::kSelection, nullptr);
}

void DrawSampleRecordsTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& style,
                                  const SampleRecords& records, const DrawTransform& transform) {
  DrawRecords(surface, context, style, records, Pass::kTransformed, &transform);
}

}  // namespace plinthora
