#pragma once
// Loci: the positions an object B takes while a driving point D runs along a path K. A locus
// samples them: it moves D to each sample position along K, recomputes the chain between D and B,
// records B's geometry (geometry/locus_shapes.h), and puts D back. Function plots share the class
// and the sample store.

#include <cstdint>
#include <span>

#include "core/construct.h"
#include "core/sketch.h"
#include "geometry/locus_shapes.h"

namespace plinthora {

// The settings a locus can be created with: the sampled part of the path's parameter range, the
// mode (4 for loci), the requested number of samples, the path's end kind and a carried word.
struct LocusSettings {
  double rangeLow = 0, rangeHigh = 0;
  std::int32_t mode = 4;
  std::int32_t sampleCount = 0;
  std::int32_t endKind = 0;
  std::int32_t word = 0;
};

// What ConstructLocus hands the class's initPayload: the settings (null: defaults from the path
// and the preferences) and the visible area the default range is taken from.
struct LocusArguments {
  const LocusSettings* settings = nullptr;
  Rect16 view{0, 0, 800, 600};
  std::int32_t sketchMode = 0;
};

// The locus of `traced` as `driver` moves along `path`: B, K, D and the chain as parents. Fails
// with kErrNoLocus when the path depends on the driver or the traced object does not; with
// kErrNoMemory (and no locus) when the sample buffer cannot be allocated.
[[nodiscard]] ConstructOutcome ConstructLocus(Sketch& sketch, SketchObject* traced, SketchObject* path,
                                              SketchObject* driver, const LocusSettings* settings = nullptr);

// The chain from `driver` to `traced` in construction order, ending with `traced`; kErrNoLocus
// when the selection does not define a locus.
[[nodiscard]] Result LocusChain(const Sketch& sketch, const SketchObject* traced, const SketchObject* path,
                                const SketchObject* driver, std::vector<SketchObject*>& chain);

// Whether `traced`, `path` and `driver` define a locus.
[[nodiscard]] bool DefinesLocus(const Sketch& sketch, const SketchObject* traced, const SketchObject* path,
                                const SketchObject* driver);

// The traced object, path and driver a selection names: a point on a path and an object it drives
// (the path is the point's own), or a point, a path it does not drive and an object it drives, in
// any order. False when the selection defines no locus.
[[nodiscard]] bool LocusFromSelection(const Sketch& sketch, std::span<SketchObject* const> selection,
                                      SketchObject*& traced, SketchObject*& path, SketchObject*& driver);
// Construct > Locus: the locus the selection defines, as one undo step, selected afterwards.
[[nodiscard]] BatchOutcome ConstructLocusFromSelection(Sketch& sketch, std::span<SketchObject* const> selection);

// The count the + and - steps ask for (x 1.33 and x 0.75, truncated), before clamping.
[[nodiscard]] std::int64_t RaisedSampleCount(std::int32_t count);
[[nodiscard]] std::int64_t LoweredSampleCount(std::int32_t count);
// The default count of a new locus tracing an object of `tracedClass`.
[[nodiscard]] std::int32_t DefaultSampleCount(ObjectClass tracedClass, const AppPreferences& preferences);

// Gives a locus a new sample count (clamped), reallocates its buffer and samples it again; on
// memory failure nothing changes.
[[nodiscard]] Result SetLocusSampleCount(Sketch& sketch, SketchObject& locus, std::int64_t count);

// The same as one undo step ("Change"), as the user changes it.
[[nodiscard]] Result ChangeLocusSampleCount(Sketch& sketch, SketchObject& locus, std::int64_t count);
// The + and - keys on the selected loci: each raises (direction > 0) or lowers its count, one undo
// step each; kErrCancelled when no locus is selected.
[[nodiscard]] Result StepSelectedLoci(Sketch& sketch, int direction);

// The class operations of loci.
bool InitLocusPayload(SketchObject* object, const PayloadArguments* arguments);
void RefreshLocus(SketchObject& object);
bool HitTestLocusPoint(const SketchObject& object, int h, int v);
bool HitTestLocusRect(const SketchObject& object, const Rect16& rect);
// The state undo keeps: the sampled range and the sample count.
Result TransferLocusState(SketchObject& object, Transfer& transfer);

// The recompute of loci: samples the traced object along the path.
void SampleLocus(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

}  // namespace plinthora
