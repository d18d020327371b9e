#include "geometry/locus_chain.h"

#include "core/recompute.h"
#include "core/sampling.h"
#include "core/sketch_object.h"

namespace plinthora {

void RecomputeLocusChain(Sketch& sketch, const SketchObject& locus) {
  // In full even when this runs under an object whose own screen geometry waits (a point on a locus
  // in the chain of another locus): what the chain shows must be put back.
  bool& deferred = ScreenGeometryDeferred();
  const bool was = deferred;
  deferred = false;
  const std::uint32_t count = locus.ParentCount();
  for (std::uint32_t i = kLocusChainStart; i < count; ++i) RecomputeObject(sketch, *locus.Parent(i), nullptr, true);
  deferred = was;
}

void RecomputeLocusChainAtSample(Sketch& sketch, const SketchObject& locus) {
  const std::span<SketchObject* const> parents = locus.parents.Entries();
  if (parents.size() > kLocusChainStart) RecomputeAtSample(sketch, parents.subspan(kLocusChainStart), parents[kLocusTraced]);
}

void PrepareLocusChainAtSample(const SketchObject& locus, std::vector<SampleChainEntry>& chain) {
  const std::span<SketchObject* const> parents = locus.parents.Entries();
  chain.clear();
  if (parents.size() > kLocusChainStart) PrepareSampleChain(parents.subspan(kLocusChainStart), parents[kLocusTraced], chain);
}

bool IsPointLocus(const SketchObject& object) {
  return object.construction == Construction::kLocus && object.ParentCount() > kLocusChainStart &&
         object.Parent(kLocusTraced)->objectClass == ObjectClass::kPoint &&
         object.Parent(kLocusDriver)->objectClass == ObjectClass::kPoint;
}

}  // namespace plinthora
