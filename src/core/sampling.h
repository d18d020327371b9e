#pragma once
// The nesting counter of sampling runs: loci and iteration move objects to sample positions and
// back. While any run is going on, the objects' states are provisional: bounds are not published
// and tables do not add entries. Scopes nest (a locus of a point on a locus samples inside a
// sampling run).

namespace plinthora {

[[nodiscard]] int& SamplingNesting();

// Whether a sampling run is going on.
[[nodiscard]] inline bool SamplingRunning() { return SamplingNesting() > 0; }

// Raises the counter for its lifetime.
class SamplingScope {
 public:
  SamplingScope() { ++SamplingNesting(); }
  ~SamplingScope() { --SamplingNesting(); }
  SamplingScope(const SamplingScope&) = delete;
  SamplingScope& operator=(const SamplingScope&) = delete;
  // Whether this scope is the outermost run.
  [[nodiscard]] static bool Outermost() { return SamplingNesting() == 1; }
};

// Whether the geometric constructions recomputed now leave their screen geometry (screen
// coordinates and bounds) as it was. A sampling run sets it around the working objects whose screen
// geometry no sample reads, and recomputes every one of them in full when it puts its driving
// object back.
[[nodiscard]] inline bool& ScreenGeometryDeferred() {
  static bool deferred = false;
  return deferred;
}

}  // namespace plinthora
