#pragma once
// The chain of a locus: its parents are the traced object B, the path K, the driving point D, and
// then every object between D and B in construction order, ending with B. Sampling moves D to a
// sample position, recomputes the chain, and finally puts D back and recomputes the chain once
// more, so that every object is exactly where it was.

#include <cstdint>
#include <vector>

#include "core/recompute.h"
#include "core/sketch_object.h"

namespace plinthora {

struct Sketch;

// Parent positions of a locus.
inline constexpr std::size_t kLocusTraced = 0;
inline constexpr std::size_t kLocusPath = 1;
inline constexpr std::size_t kLocusDriver = 2;
inline constexpr std::size_t kLocusChainStart = 3;

// The driving point's state while it is moved for sampling.
struct DriverState {
  PointPayload position;
  std::int32_t exists = 0;
};

[[nodiscard]] inline DriverState SaveDriver(const SketchObject& driver) { return {driver.point(), driver.exists}; }
inline void PlaceDriver(SketchObject& driver, double x, double y) {
  driver.point() = {x, y};
  driver.exists = 1;
}
inline void RestoreDriver(SketchObject& driver, const DriverState& state) {
  driver.point() = state.position;
  driver.exists = state.exists;
}

// Recomputes the chain of `locus` (its parents from the fourth on), in order, in full.
void RecomputeLocusChain(Sketch& sketch, const SketchObject& locus);

// The same at a sample, which records only the traced object (RecomputeAtSample): the other
// objects of the chain may keep their screen geometry. The run puts everything back with
// RecomputeLocusChain.
void RecomputeLocusChainAtSample(Sketch& sketch, const SketchObject& locus);

// The chain of `locus` at a sample prepared once for a sampling run (PrepareSampleChain): running
// the prepared chain (RecomputeSampleChain) does what RecomputeLocusChainAtSample does. Throws
// std::bad_alloc.
void PrepareLocusChainAtSample(const SketchObject& locus, std::vector<SampleChainEntry>& chain);

// Whether `object` is a locus of a point driven along a path (class Locus, construction Locus).
[[nodiscard]] bool IsPointLocus(const SketchObject& object);

}  // namespace plinthora
