/*
 * Records the geometry of a traced object at each sample of a sampling run into SampleRecords, and
 * hit-tests those records, choosing the operations by the traced class's shape code through
 * kLocusShapeTable. PrepareSampleRecords sizes the stores once. Each run then calls BeginSampling,
 * then RecordSample or RecordPointSample once per sample, then FinishSampling, which marks which
 * point samples are joined to their predecessor. Point samples keep only a position in samples,
 * while the other shapes also keep a payload copy in shapes. FillStandIn turns that copy back into
 * a SketchObject, so the traced class's own hit tests can be reused on it.
 */
#include "geometry/locus_shapes.h"

#include <new>
#include <utility>

#include "geometry/sample_joins.h"

namespace plinthora {

namespace {

// While true, PrepareSampleRecords reports kErrNoMemory and leaves the store as it was; only
// SetSampleAllocationFailsForTesting sets it.
bool gAllocationFails = false;

// A point sample hits within 4 pixels, like the straight objects' hit band.
constexpr double kHitToleranceSquared = 16;

// Converts sketch coordinates to a screen pixel with ToScreen on each axis, so bounds and hit
// tests compare in screen units.
ScreenPoint ScreenOf(Vec2 p) { return {ToScreen(p.x), ToScreen(p.y)}; }

// Squared distance from p to the closed segment ab: t is clamped to [0, 1], so a point past an end
// measures to that end, and a zero-length segment gives t = 0 and the distance to a. Example: p
// (5, 3), a (0, 0), b (4, 0) give t = 1.25, clamped to 1, foot (4, 0), result 1 + 9 = 10.
double SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = Sub(b, a);
  const double length2 = Dot(ab, ab);
  double t = length2 > 0 ? Dot(Sub(p, a), ab) / length2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const Vec2 foot = Add(a, Scale(ab, t));
  const Vec2 d = Sub(p, foot);
  return Dot(d, d);
}

// The sample a joined point sample is joined from.
std::uint32_t PreviousIndex(const SampleRecords& records, std::uint32_t index) {
  // Sample 0 is joined from the last sample; FinishSampling sets that join only for a closed path.
  return index == 0 ? records.count - 1 : index - 1;
}

// Rounds a sketch point to its screen pixel, so hit distances are measured between rounded pixels
// rather than exact positions.
Vec2 ScreenCentre(Vec2 p) {
  const ScreenPoint s = ScreenOf(p);
  return {static_cast<double>(s.h), static_cast<double>(s.v)};
}

// Only x and y are copied; points keep no entry in shapes, which PrepareSampleRecords sizes to 0
// for them.
void RecordPoint(SampleRecords& records, std::uint32_t index, const SketchObject& traced) {
  records.samples[index].point = {traced.point().x, traced.point().y};
}

// Copies the payload into shapes when the traced object holds a T; for any other alternative the
// slot keeps what it had.
template <typename T>
void RecordPayload(SampleRecords& records, std::uint32_t index, const SketchObject& traced) {
  if (const T* payload = std::get_if<T>(&traced.payload)) records.shapes[index] = *payload;
}
// For payloads held boxed in the object (arcs and polygons in the table), the value is copied out
// through both indirections into the unboxed ShapeSample slot.
template <typename T>
void RecordBoxedPayload(SampleRecords& records, std::uint32_t index, const SketchObject& traced) {
  if (const auto* payload = std::get_if<Boxed<T>>(&traced.payload)) records.shapes[index] = **payload;
}

// A point sample is hit within the tolerance of its own pixel or, when joined, of the segment
// drawn from the previous sample. Example: a click 3 pixels right and 2 down has squared distance
// 13, within 16, while 3 and 3 gives 18 and misses unless the joining segment passes closer.
bool HitPointSample(const SampleRecords& records, std::uint32_t index, int h, int v) {
  const Vec2 p{static_cast<double>(h), static_cast<double>(v)};
  const LocusSample& sample = records.samples[index];
  const Vec2 here = ScreenCentre(sample.point);
  if (SegmentDistanceSquared(p, here, here) <= kHitToleranceSquared) return true;
  if (!sample.joined) return false;
  const Vec2 before = ScreenCentre(records.samples[PreviousIndex(records, index)].point);
  return SegmentDistanceSquared(p, before, here) <= kHitToleranceSquared;
}

// A rectangle hits a point sample only when it contains the sample's pixel; the joining segment is
// not tested here.
bool HitRectPointSample(const SampleRecords& records, std::uint32_t index, const Rect16& rect) {
  const ScreenPoint s = ScreenOf(records.samples[index].point);
  return rect.Contains(s.h, s.v);
}

// Non-point shapes are hit as the traced class hits its own geometry, on a stand-in object that
// holds the sample's payload.
struct StandIn {
  // Filled in the constructor by FillStandIn, so it can be hit-tested as soon as it is declared.
  SketchObject object;
  StandIn(const SampleRecords& records, std::uint32_t index) { FillStandIn(object, records, index); }
};

// The recorded bounds are checked first, so the class operation runs only for clicks inside them.
// A class without hitTestPoint counts every click inside the bounds as a hit.
bool HitShapeSample(const SampleRecords& records, std::uint32_t index, int h, int v) {
  if (!records.samples[index].bounds.Contains(h, v)) return false;
  StandIn standIn(records, index);
  auto hit = OpsOf(standIn.object).hitTestPoint;
  return hit == nullptr || hit(standIn.object, h, v);
}

// Same order for rectangles: the bounds must intersect before hitTestRect runs, and a missing
// operation makes intersection enough.
bool HitRectShapeSample(const SampleRecords& records, std::uint32_t index, const Rect16& rect) {
  if (!RectsIntersect(records.samples[index].bounds, rect)) return false;
  StandIn standIn(records, index);
  auto hit = OpsOf(standIn.object).hitTestRect;
  return hit == nullptr || hit(standIn.object, rect);
}

}  // namespace

// Arc and polygon payloads are boxed again, as the object's payload variant holds them, and an
// empty (monostate) shape leaves the payload as it was. Only class, kind, exists, bounds and
// payload are set.
void FillStandIn(SketchObject& object, const SampleRecords& records, std::uint32_t index) {
  object.objectClass = records.tracedClass;
  object.kind = records.tracedKind;
  object.exists = 1;
  object.bounds = records.samples[index].bounds;
  std::visit(
      [&](const auto& shape) {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, ArcPayload> || std::is_same_v<T, PolygonPayload>)
          object.payload = Boxed<T>(shape);
        else if constexpr (!std::is_same_v<T, std::monostate>)
          object.payload = shape;
      },
      records.shapes[index]);
}

// One row per class shape code.
const std::array<LocusShapeOps, kLocusShapeCount> kLocusShapeTable = {{
    /* 0 point            */ {kShapePoint, 16, RecordPoint, HitPointSample, HitRectPointSample},
    /* 1 straight         */ {kShapeStraight, 8, RecordPayload<StraightPayload>, HitShapeSample, HitRectShapeSample},
    /* 2 circle           */ {kShapeCircle, 8, RecordPayload<CirclePayload>, HitShapeSample, HitRectShapeSample},
    /* 3 polygon interior */ {kShapePolygon, 4, RecordBoxedPayload<PolygonPayload>, HitShapeSample, HitRectShapeSample},
    /* 4 arc              */ {kShapeArc, 8, RecordBoxedPayload<ArcPayload>, HitShapeSample, HitRectShapeSample},
}};

// Shape codes outside 0 to 4 give null, which callers read as a class that cannot be traced.
const LocusShapeOps* LocusShapeOf(int shape) {
  if (shape < 0 || shape >= kLocusShapeCount) return nullptr;
  return &kLocusShapeTable[static_cast<std::size_t>(shape)];
}

bool ClassHasLocusShape(ObjectClass objectClass) { return LocusShapeOf(ClassInfo(objectClass).shape) != nullptr; }

// Example: a traced circle with colour takes 8 + 4 = 12 bytes, and a point without colour takes
// 16.
int LocusSampleSize(ObjectClass tracedClass, bool colour) {
  const LocusShapeOps* ops = LocusShapeOf(ClassInfo(tracedClass).shape);
  if (ops == nullptr) return 0;
  return ops->sampleSize + (colour ? 4 : 0);
}

// Both vectors are built before either is moved in, so a bad_alloc leaves records untouched, and
// the other fields are reset only after both moves succeed. Points get an empty shapes vector.
Result PrepareSampleRecords(SampleRecords& records, ObjectClass tracedClass, std::uint32_t capacity, bool colour,
                            bool closed) {
  const int shape = ClassInfo(tracedClass).shape;
  if (LocusShapeOf(shape) == nullptr) return kErrNoMemory;
  if (gAllocationFails) return kErrNoMemory;
  try {
    std::vector<LocusSample> samples(capacity);
    std::vector<ShapeSample> shapes(shape == kShapePoint ? 0 : capacity);
    records.samples = std::move(samples);
    records.shapes = std::move(shapes);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  records.shape = static_cast<std::int8_t>(shape);
  records.tracedClass = tracedClass;
  records.colour = colour;
  records.closed = closed;
  records.capacity = capacity;
  records.count = 0;
  records.bounds = kEmptyRect;
  records.extentBounds = kEmptyRect;
  return kOk;
}

void BeginSampling(SampleRecords& records) {
  records.count = 0;
  records.bounds = kEmptyRect;
  records.extentBounds = kEmptyRect;
}

// Writes are dropped once count reaches capacity or the store's size. A missing traced object
// still takes a slot, with empty bounds and no geometry, so indices follow sample order.
// tracedKind comes from the last existing sample, for FillStandIn, and extent bounds grow only for
// classes flagged usesExtentBounds.
void RecordSample(SampleRecords& records, const SketchObject& traced, std::uint32_t colour) {
  const LocusShapeOps* ops = LocusShapeOf(records.shape);
  if (ops == nullptr || records.count >= records.capacity || records.count >= records.samples.size()) return;
  const std::uint32_t index = records.count++;
  LocusSample& sample = records.samples[index];
  sample.exists = traced.Exists() ? 1 : 0;
  sample.joined = 0;
  sample.colour = colour;
  sample.bounds = kEmptyRect;
  if (!sample.exists) return;
  // Points, the commonest traced shape, without the call through the table.
  if (records.shape == kShapePoint) RecordPoint(records, index, traced);
  else ops->record(records, index, traced);
  sample.bounds = traced.bounds;
  records.tracedKind = traced.kind;
  UnionRect(records.bounds, traced.bounds);
  if (ClassInfo(traced).usesExtentBounds) UnionRect(records.extentBounds, traced.extentBounds);
}

// Point store only; colour is always 0. A valid sample's bounds are the one-pixel rectangle at its
// screen position, for example from (10, 20) to (11, 21).
void RecordPointSample(SampleRecords& records, Vec2 point, bool exists) {
  if (records.shape != kShapePoint || records.count >= records.capacity || records.count >= records.samples.size()) return;
  LocusSample& sample = records.samples[records.count++];
  sample.exists = exists ? 1 : 0;
  sample.joined = 0;
  sample.colour = 0;
  sample.bounds = kEmptyRect;
  if (!exists) return;
  sample.point = point;
  const ScreenPoint s = ScreenOf(point);
  sample.bounds = {s.h, s.v, static_cast<std::int16_t>(s.h + 1), static_cast<std::int16_t>(s.v + 1)};
  UnionRect(records.bounds, sample.bounds);
}

// Example: count 5 with maximum 200 gives 10, count 5000 with maximum 200 gives 200, and a maximum
// below 10 still gives 10.
std::int32_t ClampSampleCount(std::int64_t count, std::int32_t maximum) {
  constexpr std::int32_t kMinimumSamples = 10;
  const std::int64_t limited = count < maximum ? count : maximum;
  return limited <= kMinimumSamples ? kMinimumSamples : static_cast<std::int32_t>(limited);
}

// Rebuilds joined from scratch for points only. A missing sample ends the run and clears the
// previous step, and the first sample of a run is never joined. Within a run, SampleStepJoined
// decides from the step to the previous pixel and the step before it.
void FinishSampling(SampleRecords& records) {
  if (records.shape != kShapePoint) return;
  ScreenStep previous;
  ScreenPoint last{};
  bool runOpen = false;
  for (std::uint32_t i = 0; i < records.count; ++i) {
    LocusSample& sample = records.samples[i];
    sample.joined = 0;
    if (!sample.exists) {
      runOpen = false;
      previous = {};
      continue;
    }
    const ScreenPoint here = ScreenOf(sample.point);
    if (runOpen) {
      const ScreenStep step{here.h - last.h, here.v - last.v};
      sample.joined = SampleStepJoined(step, previous) ? 1 : 0;
      previous = step;
    }
    last = here;
    runOpen = true;
  }
  // Round a closed path the last sample leads on to the first.
  if (records.closed && records.count > 2 && runOpen && records.samples[0].exists) {
    // Reached only when there are more than two samples and both the last and first samples exist.
    // The closing step is judged against the last step of the final run.
    const ScreenPoint first = ScreenOf(records.samples[0].point);
    records.samples[0].joined = SampleStepJoined({first.h - last.h, first.v - last.v}, previous) ? 1 : 0;
  }
}

// Stops at the first hit; missing samples are skipped, as the table's hit operations require.
bool HitTestSamplesPoint(const SampleRecords& records, int h, int v) {
  const LocusShapeOps* ops = LocusShapeOf(records.shape);
  if (ops == nullptr) return false;
  for (std::uint32_t i = 0; i < records.count; ++i)
    if (records.samples[i].exists && ops->hitPoint(records, i, h, v)) return true;
  return false;
}

bool HitTestSamplesRect(const SampleRecords& records, const Rect16& rect) {
  const LocusShapeOps* ops = LocusShapeOf(records.shape);
  if (ops == nullptr) return false;
  for (std::uint32_t i = 0; i < records.count; ++i)
    if (records.samples[i].exists && ops->hitRect(records, i, rect)) return true;
  return false;
}

void SetSampleAllocationFailsForTesting(bool fails) { gAllocationFails = fails; }

}  // namespace plinthora
