#pragma once
// The samples an object records for drawing (loci, function plots and iterated images): one entry
// point, so that drawing, hit testing and the command-line tool see the same samples in the same
// order.

#include <cstdint>
#include <functional>

#include "core/sketch_object.h"
#include "geometry/locus_shapes.h"

namespace plinthora {

// The sample store of the object; null when it records none.
[[nodiscard]] const SampleRecords* SampleRecordsOf(const SketchObject& object);

// Visits the samples drawing visits, in order; returns how many were visited (0 for an object
// without samples).
std::uint32_t VisitSamples(const SketchObject& object, const std::function<void(const VisitedSample&)>& visit);

}  // namespace plinthora
