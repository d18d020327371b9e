#pragma once
// Recomputation. Construction order is a topological order of the dependency graph, so
// recomputing any prefix-closed set of objects in construction order always sees up-to-date
// parents. Existence is recomputed, never stored as a cause: an object that needs all its parents
// stops existing as soon as one does not, and keeps its last payload.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "core/result.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

// Recomputes one object; with `counted` its recomputeCount grows and a shown label that follows
// the geometry is re-placed. The object's area (when it exists and is shown) is added to `area`.
void RecomputeObject(Sketch& sketch, SketchObject& object, Rect16* area, bool counted);

// Recomputes `objects` in order, counted, as a sampling run does at a sample, where only the
// `recorded` object's state is kept: every other one whose class has a traced shape (points,
// straight objects, circles, polygon and arc interiors, arcs) and that shows no label is recomputed
// with ScreenGeometryDeferred set, so the geometric constructions that consult it leave its screen
// geometry as it was; payloads and existence are computed as always.
void RecomputeAtSample(Sketch& sketch, std::span<SketchObject* const> objects, const SketchObject* recorded);

// A sampling run's objects as RecomputeAtSample treats them, worked out once for the run: what a
// sample does to each of them stays the same from one sample to the next (its recomputation, whether
// it needs its parents, whether its screen geometry waits, whether it places a label), so only the
// recomputation itself is left to a sample. Objects being matched by a custom tool are left out, as
// RecomputeAtSample leaves them alone.
struct SampleChainEntry {
  SketchObject* object = nullptr;
  void (*recompute)(Sketch&, SketchObject&, std::span<SketchObject* const>) = nullptr;
  bool needsParents = false;
  bool deferred = false;     // ScreenGeometryDeferred while it is recomputed
  bool placesLabel = false;  // shows a label, which may follow its geometry
};

// Prepares `objects` for RecomputeSampleChain into `chain` (cleared first). Throws std::bad_alloc.
void PrepareSampleChain(std::span<SketchObject* const> objects, const SketchObject* recorded,
                        std::vector<SampleChainEntry>& chain);

// Does what RecomputeAtSample does to the objects `chain` was prepared from.
void RecomputeSampleChain(Sketch& sketch, std::span<const SampleChainEntry> chain);

// Recomputes every object in construction order; with accumulateOldAreas the old areas are
// invalidated too.
void RecomputeAll(Sketch& sketch, bool accumulateOldAreas);

struct DependentEntry {
  SketchObject* object;
  std::int32_t mark;  // kMarkMoved (moved directly), kMarkDependent (depends on a moved object)
};

// The moved objects (linked through nextMoved from `firstMoved`) and everything that depends on
// them through a parent whose response in drag mode `mode` is not "unaffected", in construction
// order. Throws nothing; on memory failure returns kErrNoMemory with the marks cleared.
[[nodiscard]] Result CollectDependents(Sketch& sketch, SketchObject* firstMoved, std::vector<DependentEntry>& out,
                                       int mode = 0);

// Recomputes the dependents: an object moved directly and not depending on another moved object is
// not recomputed, only its area is added.
void RecomputeDependents(Sketch& sketch, const std::vector<DependentEntry>& list, Rect16* area,
                         bool oldAreasAlreadyAdded);

// The response of `child` to a move of its parent at index `position` in drag mode `mode`.
[[nodiscard]] int ParentResponse(const SketchObject& child, std::size_t position, int mode);

struct ExistenceReason {
  int item = 0;                     // item of the reasons list (0 when the object exists)
  const SketchObject* parent = nullptr;  // the one missing parent (item 2)
};
[[nodiscard]] ExistenceReason NonExistenceReason(const SketchObject& object);

// The reason as a sentence, with ^A filled by `nameOf(parent)`.
[[nodiscard]] std::string NonExistenceText(const SketchObject& object, std::string (*nameOf)(const SketchObject&));

}  // namespace plinthora
