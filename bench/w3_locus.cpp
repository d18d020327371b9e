// W3: a locus with 2 000 samples, the midpoint of a segment whose end D runs along a circle. Each
// iteration samples the locus once (D placed at every sample, the segment and the midpoint
// recomputed, the midpoint recorded, the joins found, D put back). The same samples computed on
// plain arrays (the circle point by rotation, the midpoint, stored) are timed in the same run:
// ns_per_sample, array_ns_per_sample and ratio_W3_to_arrays (aim: at most 10, and at most
// 1 000 ns per sample in any case).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench_util.h"
#include "core/sketch.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"

namespace {

using namespace plinthora;
using C = Construction;

constexpr int kSamples = 2000;

// The plain-array limit: the same positions, by the same rotation, into two arrays.
double ArraySecondsPerSample(int n) {
  std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  const std::size_t rounds = 5000;
  const double start = bench::ThreadCpuSeconds();
  for (std::size_t r = 0; r < rounds; ++r) {
    const double cx = 200, cy = 200, radius = 100, fx = 400 + static_cast<double>(r % 7), fy = 400;
    const double step = 2 * std::numbers::pi / n, stepCos = std::cos(step), stepSin = std::sin(step);
    double cosine = 1, sine = 0;
    for (int i = 0; i < n; ++i) {
      x[static_cast<std::size_t>(i)] = (cx + radius * cosine + fx) * 0.5;
      y[static_cast<std::size_t>(i)] = (cy - radius * sine + fy) * 0.5;
      const double nextCos = cosine * stepCos - sine * stepSin;
      sine = sine * stepCos + cosine * stepSin;
      cosine = nextCos;
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  return (bench::ThreadCpuSeconds() - start) / static_cast<double>(rounds) / n;
}

void W3MidpointLocus(benchmark::State& state) {
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* locus = bench::MidpointLocus(sketch, {200, 200}, {300, 200}, {400, 400}, kSamples);
  if (locus == nullptr || LocusIf(locus->payload)->records.count != kSamples) {
    state.SkipWithError("the locus was not made with 2 000 samples");
    return;
  }
  const double baseline = ArraySecondsPerSample(kSamples);
  for (auto _ : state) {
    RecomputeObject(sketch, *locus, nullptr, false);
    benchmark::DoNotOptimize(LocusIf(locus->payload)->records.samples.data());
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(kSamples * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["array_ns_per_sample"] = baseline * 1e9;
  state.counters["ratio_W3_to_arrays"] = benchmark::Counter(
      baseline * kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(W3MidpointLocus)->Unit(benchmark::kMicrosecond);
