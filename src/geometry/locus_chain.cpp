#include "geometry/locus_chain.h"

#include "core/recompute.h"
#include "core/sampling.h"
#include "core/sketch_object.h"

namespace plinthora {

void RecomputeLocusChain(Sketch& sketch, const SketchObject& locus) {
  const std::uint32_t count = locus.ParentCount();
  for (std::uint32_t i = kLocusChainStart; i < count; ++i) RecomputeObject(sketch, *locus.Parent(i), nullptr, true);
}

void RecomputeLocusChainAtSample(Sketch& sketch, const SketchObject& locus) {
  const std::uint32_t count = locus.ParentCount();
  const SketchObject* traced = locus.Parent(kLocusTraced);
  bool& deferred = ScreenGeometryDeferred();
  const bool was = deferred;
  for (std::uint32_t i = kLocusChainStart; i < count; ++i) {
    SketchObject& object = *locus.Parent(i);
    // A shown label is placed from its object's screen geometry; other classes (texts, values,
    // loci, images) may read what they or their parents show.
    deferred = &object != traced && !object.label.shown && ClassInfo(object.objectClass).shape != kShapeNone;
    RecomputeObject(sketch, object, nullptr, true);
  }
  deferred = was;
}

bool IsPointLocus(const SketchObject& object) {
  return object.construction == Construction::kLocus && object.ParentCount() > kLocusChainStart &&
         object.Parent(kLocusTraced)->objectClass == ObjectClass::kPoint &&
         object.Parent(kLocusDriver)->objectClass == ObjectClass::kPoint;
}

}  // namespace plinthora
