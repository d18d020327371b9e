#include "geometry/locus_chain.h"

#include "core/recompute.h"

namespace plinthora {

void RecomputeLocusChain(Sketch& sketch, const SketchObject& locus) {
  const std::uint32_t count = locus.ParentCount();
  for (std::uint32_t i = kLocusChainStart; i < count; ++i) RecomputeObject(sketch, *locus.Parent(i), nullptr, true);
}

bool IsPointLocus(const SketchObject& object) {
  return object.construction == Construction::kLocus && object.ParentCount() > kLocusChainStart &&
         object.Parent(kLocusTraced)->objectClass == ObjectClass::kPoint &&
         object.Parent(kLocusDriver)->objectClass == ObjectClass::kPoint;
}

}  // namespace plinthora
