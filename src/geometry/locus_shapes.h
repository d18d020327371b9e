#pragma once
// The shape operations of traced objects: how a locus (and an iterated image) records the state of
// what it traces at each sample, and how the recorded samples are hit and bounded. One row per
// class shape code: 0 point, 1 straight, 2 circle, 3 polygon interior, 4 arc. Their drawing lives
// with the draw operations (display/locus_draw.h).
//
// A sampling run is Begin, then Record once per sample (at most capacity times), then Finish,
// which joins the point samples for drawing with the shared jump rule (geometry/sample_joins.h).

#include <array>
#include <cstdint>

#include "core/result.h"
#include "core/sketch_object.h"

namespace plinthora {

struct LocusShapeOps {
  ClassShape shape;
  // Bytes of one record in the sample buffer's stored form (point 16, straight 8, circle 8,
  // polygon interior 4, arc 8), before the 4 bytes of a recorded colour.
  std::uint8_t sampleSize;
  // Stores the traced object's geometry at the write position (its existence and bounds are
  // stored by RecordSample for every shape).
  void (*record)(SampleRecords& records, std::uint32_t index, const SketchObject& traced);
  // Whether a screen point (rectangle) hits the sample; called only for samples whose traced object
  // existed.
  bool (*hitPoint)(const SampleRecords& records, std::uint32_t index, int h, int v);
  bool (*hitRect)(const SampleRecords& records, std::uint32_t index, const Rect16& rect);
};

inline constexpr int kLocusShapeCount = 5;
extern const std::array<LocusShapeOps, kLocusShapeCount> kLocusShapeTable;

// The row of a shape code, null for shapes that cannot be traced.
[[nodiscard]] const LocusShapeOps* LocusShapeOf(int shape);
// Whether objects of a class can be traced by a locus (their class has one of the five shapes).
[[nodiscard]] bool ClassHasLocusShape(ObjectClass objectClass);
// The bytes one sample of the class takes in the sample buffer, 0 for classes without a shape.
[[nodiscard]] int LocusSampleSize(ObjectClass tracedClass, bool colour);

// Sizes the store for `capacity` samples of `tracedClass`. On memory failure (code kErrNoMemory)
// the store is left as it was.
[[nodiscard]] Result PrepareSampleRecords(SampleRecords& records, ObjectClass tracedClass, std::uint32_t capacity,
                                          bool colour, bool closed);
// Starts a sampling run: the write position goes back to 0 and the bounds are emptied.
void BeginSampling(SampleRecords& records);
// Records the traced object's state at the write position and extends the bounds (and the extent
// bounds of classes that keep them) when it exists; ignored once `capacity` samples are written.
void RecordSample(SampleRecords& records, const SketchObject& traced, std::uint32_t colour = 0);
// Records a point sample at the write position directly (function plots): its position and
// whether it is valid; a valid sample's screen pixel extends the bounds.
void RecordPointSample(SampleRecords& records, Vec2 point, bool exists);
// Ends a sampling run: point samples are joined to their predecessors by the jump rule.
void FinishSampling(SampleRecords& records);

// Hit tests over the recorded samples; the caller tested the bounds first.
[[nodiscard]] bool HitTestSamplesPoint(const SampleRecords& records, int h, int v);
[[nodiscard]] bool HitTestSamplesRect(const SampleRecords& records, const Rect16& rect);

// Makes `object` stand for a non-point sample: the traced class and kind, existing, with the
// sample's payload and bounds (drawing and hit tests reuse the traced class's own operations).
void FillStandIn(SketchObject& object, const SampleRecords& records, std::uint32_t index);

// A sample as drawing visits it: only samples whose traced object existed, in sampling order.
struct VisitedSample {
  std::uint32_t index = 0;
  bool joined = false;               // point shape: a line runs to it from the previous visited sample
  const LocusSample* sample = nullptr;
  const ShapeSample* shape = nullptr;  // non-point shapes: the traced geometry
};

// Visits the samples drawing visits, in order; returns how many were visited.
template <typename Visitor>
std::uint32_t VisitRecordedSamples(const SampleRecords& records, Visitor&& visit) {
  std::uint32_t visited = 0;
  for (std::uint32_t i = 0; i < records.count && i < records.samples.size(); ++i) {
    const LocusSample& sample = records.samples[i];
    if (!sample.exists) continue;
    VisitedSample v{i, sample.joined != 0, &sample, i < records.shapes.size() ? &records.shapes[i] : nullptr};
    visit(v);
    ++visited;
  }
  return visited;
}

// A requested number of samples brought into range: 10 when min(count, maximum) <= 10, else
// min(count, maximum).
[[nodiscard]] std::int32_t ClampSampleCount(std::int64_t count, std::int32_t maximum);

// The allocation-failure hook of tests: while set, preparing a sample store fails as a failed
// allocation would.
void SetSampleAllocationFailsForTesting(bool fails);

}  // namespace plinthora
