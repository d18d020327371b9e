/*
 * Builds loci and samples them again on each recompute. ConstructLocus finds the chain of objects
 * between the driving point and the traced object, then makes the locus with traced, path, driver
 * and that chain as its parents. SampleLocus moves the driver to each sample position along the
 * path, recomputes the chain there and records the traced object into the payload's sample
 * records. It then puts the driver back and recomputes the chain at the driver's real place. The
 * sample count comes from given settings, from a stored count or from the preferences, and the
 * record buffer is sized to it before any count is kept. Bounds are published only outside nested
 * sampling runs.
 */
#include "geometry/loci.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "core/recompute.h"
#include "core/transfer.h"
#include "core/sampling.h"
#include "core/undo.h"
#include "geometry/locus_chain.h"
#include "geometry/locus_shapes.h"
#include "geometry/path_types.h"
#include "values/function_plots.h"

namespace plinthora {

namespace {

// The mode stored by a locus made without settings.
constexpr std::int32_t kLocusMode = 4;
// The lower bound of every default sample count.
constexpr std::int32_t kMinimumSamples = 10;

// The recorder of one sampling run, with the locus's chain prepared for the run (or, without the
// memory for that, recomputed as it is at each sample).
struct SamplingRun {
  Sketch* sketch;
  const SketchObject* locus;
  SketchObject* driver;
  SketchObject* traced;
  SampleRecords* records;
  // Null when preparing the chain ran out of memory; RecordAt then recomputes the chain through
  // RecomputeLocusChainAtSample at every sample instead.
  const std::vector<SampleChainEntry>* chain;
};

// SamplePath's callback for each sample; the parameter value is unused. Where the path gives no
// position, the driver is marked as not existing, so the chain recomputes without it. The traced
// object is recorded either way.
void RecordAt(void* context, double, double x, double y, int exists) {
  auto& run = *static_cast<SamplingRun*>(context);
  if (exists) PlaceDriver(*run.driver, x, y);
  else run.driver->exists = 0;
  if (run.chain) RecomputeSampleChain(*run.sketch, *run.chain);
  else RecomputeLocusChainAtSample(*run.sketch, *run.locus);
  RecordSample(*run.records, *run.traced);
}

// Sizes the store for `count` samples of the traced class; the colour flag and whether endKind is
// 0 are passed on as they are.
Result PrepareRecords(LocusPayload& payload, std::int32_t count) {
  return PrepareSampleRecords(payload.records, payload.tracedClass, static_cast<std::uint32_t>(count),
                              payload.colourFlag != 0, payload.endKind == 0);
}

// The locus's bounds cover its samples; what it draws (its extent, which the draw loop tests) also
// covers what samples of straight objects draw beyond their defining points.
void PublishBounds(SketchObject& object, const SampleRecords& records) {
  object.bounds = records.bounds;
  object.extentBounds = records.bounds;
  UnionRect(object.extentBounds, records.extentBounds);
}

}  // namespace

// One forward walk from the driver marks an object as a descendant when any parent is the driver
// or an earlier descendant, which relies on parents coming before their children in sketch order.
// For example, with D the driver, M the midpoint of D and A, and C a circle about M, `after` is
// [M, C]; tracing C gives the chain [M, C].
Result LocusChain(const Sketch& sketch, const SketchObject* traced, const SketchObject* path, const SketchObject* driver,
                  std::vector<SketchObject*>& chain) {
  chain.clear();
  // The walk starts at the driver's next link, so the driver must be in the sketch.
  if (traced == nullptr || path == nullptr || driver == nullptr || !driver->InSketch()) return kErrNoLocus;
  if (driver->objectClass != ObjectClass::kPoint || PathTypeOf(*path) == kPathNone) return kErrNoLocus;
  if (!ClassHasLocusShape(traced->objectClass)) return kErrNoLocus;
  try {
    // The descendants of the driver, in construction order after it.
    std::unordered_set<const SketchObject*> descendants;
    std::vector<SketchObject*> after;
    for (SketchObject* o = driver->nextInSketch; o != nullptr; o = o->nextInSketch) {
      for (const SketchObject* parent : o->parents) {
        if (parent == driver || descendants.count(parent)) {
          descendants.insert(o);
          after.push_back(o);
          break;
        }
      }
    }
    // A path that depends on the driver would move while being sampled, and a traced object that
    // does not depend on it would never move.
    if (descendants.count(path) || !descendants.count(traced)) return kErrNoLocus;
    // Of those, the ancestors of the traced object (and itself).
    std::unordered_set<const SketchObject*> ancestors{traced};
    // Walking backwards lets every ancestor be added before it is reached.
    for (auto it = after.rbegin(); it != after.rend(); ++it) {
      if (!ancestors.count(*it)) continue;
      for (const SketchObject* parent : (*it)->parents) ancestors.insert(parent);
    }
    for (SketchObject* o : after)
      if (ancestors.count(o)) chain.push_back(o);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  (void)sketch;
  if (chain.empty() || chain.back() != traced) return kErrNoLocus;
  return kOk;
}

bool DefinesLocus(const Sketch& sketch, const SketchObject* traced, const SketchObject* path,
                  const SketchObject* driver) {
  std::vector<SketchObject*> chain;
  return LocusChain(sketch, traced, path, driver, chain) == kOk;
}

// The parent order traced, path, driver, chain is the order that the kLocus… indices in
// InitLocusPayload and SampleLocus read.
ConstructOutcome ConstructLocus(Sketch& sketch, SketchObject* traced, SketchObject* path, SketchObject* driver,
                                const LocusSettings* settings) {
  ConstructOutcome outcome;
  std::vector<SketchObject*> chain;
  outcome.result = LocusChain(sketch, traced, path, driver, chain);
  if (outcome.result != kOk) return outcome;
  // The visible area gives the default sampled range; with a mode other than 0, a default count
  // replaces the count in the settings.
  LocusArguments locusArguments{settings, sketch.visibleArea, sketch.mode};
  PayloadArguments arguments;
  arguments.extra = &locusArguments;
  ConstructRequest request;
  request.construction = Construction::kLocus;
  request.parents = {traced, path, driver};
  request.parents.insert(request.parents.end(), chain.begin(), chain.end());
  request.arguments = &arguments;
  return Construct(sketch, std::move(request));
}

bool LocusFromSelection(const Sketch& sketch, std::span<SketchObject* const> selection, SketchObject*& traced,
                        SketchObject*& path, SketchObject*& driver) {
  // With two objects, one must be a point on a path and that path is its first parent; both orders
  // are tried.
  if (selection.size() == 2) {
    for (std::size_t i = 0; i < 2; ++i) {
      SketchObject* d = selection[i];
      SketchObject* b = selection[1 - i];
      if (d->construction != Construction::kPointOnPath || d->ParentCount() == 0) continue;
      if (DefinesLocus(sketch, b, d->Parent(0), d)) {
        traced = b;
        path = d->Parent(0);
        driver = d;
        return true;
      }
    }
    return false;
  }
  if (selection.size() != 3) return false;
  // Every ordered triple is tried and the first one that fits wins, so when several triples fit,
  // the selection order decides which is used.
  for (SketchObject* d : selection) {
    if (d->objectClass != ObjectClass::kPoint) continue;
    for (SketchObject* k : selection) {
      if (k == d) continue;
      for (SketchObject* b : selection) {
        if (b == d || b == k || !DefinesLocus(sketch, b, k, d)) continue;
        traced = b;
        path = k;
        driver = d;
        return true;
      }
    }
  }
  return false;
}

BatchOutcome ConstructLocusFromSelection(Sketch& sketch, std::span<SketchObject* const> selection) {
  SketchObject *traced = nullptr, *path = nullptr, *driver = nullptr;
  if (!LocusFromSelection(sketch, selection, traced, path, driver)) {
    BatchOutcome refused;
    refused.result = kErrNoLocus;
    return refused;
  }
  // The batch makes one locus, so the index is ignored.
  auto maker = [&](Sketch& page, int) { return ConstructLocus(page, traced, path, driver); };
  return ConstructBatch(sketch, 1, maker, kNameFromSelection, true, false);
}

// For example, 100 becomes 133 and 100 becomes 75; the product is truncated, and the result is
// clamped by the caller.
std::int64_t RaisedSampleCount(std::int32_t count) { return static_cast<std::int64_t>(count * 1.33); }
std::int64_t LoweredSampleCount(std::int32_t count) { return static_cast<std::int64_t>(count * 0.75); }

std::int32_t DefaultSampleCount(ObjectClass tracedClass, const AppPreferences& preferences) {
  // For example, locusSamples 500 and maxSamples 1000 give 500 for a point and 100 for other
  // shapes. A locusSamples of 30 gives 30 and 10, because 30 / 5 = 6 is raised to 10.
  const std::int32_t pointCount = std::clamp(preferences.locusSamples, kMinimumSamples, std::max(preferences.maxSamples, kMinimumSamples));
  // Every sample of another shape draws a whole object: a fifth as many keep such a locus as quick
  // to draw as a point locus while still showing its envelope.
  if (ClassInfo(tracedClass).shape == kShapePoint) return pointCount;
  return std::max(kMinimumSamples, pointCount / 5);
}

bool InitLocusPayload(SketchObject* object, const PayloadArguments* arguments) {
  // A null object is accepted without work.
  if (object == nullptr) return true;
  if (object->construction == Construction::kFunctionPlot) return InitFunctionPlotPayload(object, arguments);
  LocusPayload* payload = LocusIf(object->payload);
  // The payload needs at least the traced object, the path, the driver and one chain entry.
  if (payload == nullptr || object->ParentCount() <= kLocusChainStart) return false;
  const LocusArguments* given =
      arguments && arguments->extra ? static_cast<const LocusArguments*>(arguments->extra) : nullptr;
  const AppPreferences& preferences = TheEngine().preferences;
  SketchObject& traced = *object->Parent(kLocusTraced);
  SketchObject& path = *object->Parent(kLocusPath);
  payload->tracedClass = traced.objectClass;
  payload->colourFlag = 0;
  payload->sampleSize = LocusSampleSize(traced.objectClass, payload->colourFlag != 0);
  // With no arguments, a count already in the payload (as reading a document leaves it) is kept,
  // clamped, along with the stored range.
  const bool readFromDocument = given == nullptr && payload->sampleCount > 0;
  std::int32_t count = 0;
  if (given && given->settings) {
    const LocusSettings& s = *given->settings;
    payload->rangeLow = s.rangeLow;
    payload->rangeHigh = s.rangeHigh;
    payload->mode = s.mode;
    payload->endKind = s.endKind;
    payload->word = s.word;
    count = given->sketchMode == 0 ? ClampSampleCount(s.sampleCount, preferences.maxSamples)
                                   : DefaultSampleCount(traced.objectClass, preferences);
  } else if (readFromDocument) {
    count = ClampSampleCount(payload->sampleCount, preferences.maxSamples);
  } else {
    // Without arguments, an 800 by 600 view is used, and the range starts from 0..1 before
    // VisibleRange is asked.
    const Rect16 view = given ? given->view : Rect16{0, 0, 800, 600};
    double low = 0, high = 1;
    (void)VisibleRange(path, view, low, high);
    payload->rangeLow = low;
    payload->rangeHigh = high;
    payload->endKind = EndKind(path);
    payload->mode = kLocusMode;
    count = DefaultSampleCount(traced.objectClass, preferences);
  }
  payload->sampleCount = count;
  // Returns false when the sample buffer cannot be had, so the locus is refused.
  return PrepareRecords(*payload, count) == kOk;
}

void SampleLocus(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  LocusPayload* payload = LocusIf(object.payload);
  if (payload == nullptr || parents.size() <= kLocusChainStart) {
    object.exists = 0;
    return;
  }
  SketchObject& traced = *parents[kLocusTraced];
  SketchObject& path = *parents[kLocusPath];
  SketchObject& driver = *parents[kLocusDriver];
  if (!path.Exists() || driver.objectClass != ObjectClass::kPoint) {
    object.exists = 0;
    return;
  }
  // The driver is saved here so it can be restored after the samples have moved it.
  const DriverState saved = SaveDriver(driver);
  // A point driven along a ray or line widens the sampled range to take in where it is.
  if (driver.construction == Construction::kPointOnPath && driver.Parent(0) == &path &&
      (payload->endKind == 2 || payload->endKind == 3)) {
    Vec2 foot{};
    PathParameter at;
    // The range only widens. For example, with range 0..1 and the driver at t = 1.5, the range
    // becomes 0..1.5 and stays so after the driver moves back.
    if (ProjectToPath(path, {saved.position.x, saved.position.y}, foot, at)) {
      payload->rangeLow = std::min(payload->rangeLow, at.t);
      payload->rangeHigh = std::max(payload->rangeHigh, at.t);
    }
  }
  SampleRecords& records = payload->records;
  // A count given back by undo gets its buffer here; without memory the old count stays.
  if (records.capacity != static_cast<std::uint32_t>(payload->sampleCount) &&
      PrepareRecords(*payload, payload->sampleCount) != kOk)
    payload->sampleCount = static_cast<std::int32_t>(records.capacity);
  BeginSampling(records);
  {
    // Scopes nest when a locus is sampled inside another run; only the outermost one publishes
    // bounds.
    SamplingScope scope;
    std::vector<SampleChainEntry> chain;
    bool prepared = true;
    // Running out of memory here only slows sampling; it does not stop it.
    try {
      PrepareLocusChainAtSample(object, chain);
    } catch (const std::bad_alloc&) {
      prepared = false;
    }
    SamplingRun run{&sketch, &object, &driver, &traced, &records, prepared ? &chain : nullptr};
    (void)SamplePath(path, static_cast<int>(std::min<std::uint32_t>(records.capacity, static_cast<std::uint32_t>(payload->sampleCount))),
                     payload->rangeLow, payload->rangeHigh, RecordAt, &run);
    FinishSampling(records);
    // The driver is restored and the chain recomputed after sampling, so the dependent objects are
    // back at the driver's real position and not at the last sample.
    RestoreDriver(driver, saved);
    RecomputeLocusChain(sketch, object);
    if (SamplingScope::Outermost()) PublishBounds(object, records);
  }
  // The locus exists only when some sample added to its bounds.
  object.exists = records.bounds.IsEmpty() ? 0 : 1;
}

Result SetLocusSampleCount(Sketch& sketch, SketchObject& locus, std::int64_t count) {
  LocusPayload* payload = LocusIf(locus.payload);
  if (payload == nullptr) return kErrDamaged;
  const std::int32_t clamped = ClampSampleCount(count, TheEngine().preferences.maxSamples);
  // The buffer is prepared before the count is stored, so on failure the old count and buffer
  // stay.
  if (Result result = PrepareRecords(*payload, clamped); result != kOk) return result;
  payload->sampleCount = clamped;
  RecomputeObject(sketch, locus, nullptr, true);
  return kOk;
}

Result ChangeLocusSampleCount(Sketch& sketch, SketchObject& locus, std::int64_t count) {
  if (LocusIf(locus.payload) == nullptr) return kErrCancelled;
  try {
    // The saved copy is taken before the change, so the step can return the old count and range.
    std::unique_ptr<UndoStep> step = BeginStep(sketch, kActionChange, kNameFromSelection);
    AddSavedCopy(*step, locus);
    // Invalidated both before and after, so the areas of both the old and the new samples are
    // redrawn.
    InvalidateObject(sketch, locus);
    if (Result result = SetLocusSampleCount(sketch, locus, count); result != kOk) return result;
    InvalidateObject(sketch, locus);
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// Each locus changes in its own undo step.
Result StepSelectedLoci(Sketch& sketch, int direction) {
  Result result = kErrCancelled;
  for (SketchObject* object : SelectionArray(sketch)) {
    const LocusPayload* payload = LocusIf(object->payload);
    if (payload == nullptr ||
        (object->construction != Construction::kLocus && object->construction != Construction::kFunctionPlot))
      continue;
    const std::int64_t wanted =
        direction > 0 ? RaisedSampleCount(payload->sampleCount) : LoweredSampleCount(payload->sampleCount);
    const Result stepped = ChangeLocusSampleCount(sketch, *object, wanted);
    // The first locus's result replaces kErrCancelled; after that, only failures overwrite it, so
    // any failure is reported.
    if (result == kErrCancelled || IsFailure(stepped)) result = stepped;
  }
  return result;
}

// Transfers rangeLow, rangeHigh and sampleCount in this order. A count read back is clamped to the
// current maximum; its buffer is resized by SampleLocus when the capacity differs.
Result TransferLocusState(SketchObject& object, Transfer& transfer) {
  LocusPayload* payload = LocusIf(object.payload);
  if (payload == nullptr) return kErrDamaged;
  transfer.F64(payload->rangeLow);
  transfer.F64(payload->rangeHigh);
  transfer.I32(payload->sampleCount);
  if (transfer.Reading()) payload->sampleCount = ClampSampleCount(payload->sampleCount, TheEngine().preferences.maxSamples);
  return kOk;
}

void RefreshLocus(SketchObject& object) {
  // While a sampling run is going, records are incomplete, so no bounds are published from them.
  if (object.construction == Construction::kFunctionPlot) {
    if (!SamplingRunning()) PublishFunctionPlotBounds(object);
    return;
  }
  if (const LocusPayload* payload = LocusIf(object.payload); payload && !SamplingRunning())
    PublishBounds(object, payload->records);
}

// A missing payload never hits.
bool HitTestLocusPoint(const SketchObject& object, int h, int v) {
  const LocusPayload* payload = LocusIf(object.payload);
  return payload && HitTestSamplesPoint(payload->records, h, v);
}

bool HitTestLocusRect(const SketchObject& object, const Rect16& rect) {
  const LocusPayload* payload = LocusIf(object.payload);
  return payload && HitTestSamplesRect(payload->records, rect);
}

}  // namespace plinthora
