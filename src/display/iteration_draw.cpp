/*
 * Draws and hit-tests an iterated image by choosing which recorded samples to show and passing
 * them to the shared drawing of recorded samples. WithShownSamples finds the image's record
 * payload and its rule, then calls a callback with either the whole record store or a store of
 * chosen samples. Each public function wraps one drawing pass or one hit test in that callback.
 */
#include "display/iteration_draw.h"

#include "display/locus_draw.h"
#include "geometry/iteration.h"
#include "geometry/locus_shapes.h"

namespace plinthora {

namespace {

// Calls `use` with the samples drawing shows: the recorded store itself for the full orbit, a
// store of the chosen samples for the final iteration.
template <typename Use>
void WithShownSamples(const SketchObject& image, Use&& use) {
  const IteratedImagePayload* record = IteratedImageIf(image.payload);
  const SketchObject* rule = RuleOfImage(image);
  // With no record payload or no rule, the callback never runs: nothing is drawn and the hit tests
  // stay false.
  if (record == nullptr || rule == nullptr) return;
  // In the full-orbit case the record store is passed by reference. The final-only case builds a
  // separate store that lives only for this call.
  if (!RuleIf(rule->payload)->settings.finalOnly) {
    use(record->records);
    return;
  }
  const SampleRecords chosen = VisitedRecords(image);
  use(chosen);
}

}  // namespace

void DrawIteratedImage(DrawSurface& surface, const DrawContext& context, const SketchObject& image) {
  WithShownSamples(image, [&](const SampleRecords& records) { DrawSampleRecords(surface, context, image, records); });
}

void DrawIteratedImageSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& image) {
  WithShownSamples(image,
                   [&](const SampleRecords& records) { DrawSampleRecordsSelection(surface, context, image, records); });
}

void DrawIteratedImageTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& image,
                                  const DrawTransform& transform) {
  WithShownSamples(image, [&](const SampleRecords& records) {
    DrawSampleRecordsTransformed(surface, context, image, records, transform);
  });
}

bool HitIteratedImagePoint(const SketchObject& image, int h, int v) {
  // Strongly faded images report no hit before any samples are looked at.
  if (image.attributes & kAttrStrongFade) return false;
  bool hit = false;
  WithShownSamples(image, [&](const SampleRecords& records) { hit = HitTestSamplesPoint(records, h, v); });
  return hit;
}

bool HitIteratedImageRect(const SketchObject& image, const Rect16& rect) {
  if (image.attributes & kAttrStrongFade) return false;
  bool hit = false;
  WithShownSamples(image, [&](const SampleRecords& records) { hit = HitTestSamplesRect(records, rect); });
  return hit;
}

}  // namespace plinthora
