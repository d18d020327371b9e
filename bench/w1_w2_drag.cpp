// W1, the midpoint chain between free A and B (bench::MidpointChain): every object exists at any
// length, and dragging A moves every midpoint. W2, a lattice: every step draws the perpendicular to a fixed line through the previous
// point and the parallel through the point before it, and intersects them. Each benchmark times one
// mouse movement (ApplyDrag), reports the planning time, the time to build the sketch, resident bytes
// per object, and the ratio of W1 to the plain-array limit W0.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_util.h"
#include "core/drag.h"
#include "core/sketch.h"

namespace plinthora {
namespace {

using bench::Add;
using bench::AddPoint;
using bench::EveryObjectExists;
using C = Construction;

struct Built {
  std::unique_ptr<Document> document;
  Sketch* sketch = nullptr;
  SketchObject* dragged = nullptr;
  std::size_t objects = 0;
  double buildSeconds = 0;
  double bytesPerObject = 0;
};

template <typename Builder>
Built Build(Builder&& builder) {
  Built built;
  built.document = std::make_unique<Document>();
  built.document->pages.push_back(CreateSketch(built.document.get()));
  built.sketch = built.document->pages.front().get();
  SetCurrentSketch(built.sketch);
  const std::size_t before = bench::HeapBytesInUse();
  const auto start = std::chrono::steady_clock::now();
  built.dragged = builder(*built.sketch);
  built.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (SketchObject* o : built.sketch->Objects()) built.objects += o != nullptr;
  built.bytesPerObject = static_cast<double>(bench::HeapBytesInUse()) - static_cast<double>(before);
  built.bytesPerObject /= static_cast<double>(built.objects);
  return built;
}

// The plain-array chain of the same length (the arithmetic of W0), timed here so every run reports
// its own ratio; in CPU time, as the drag's counters are.
double ArraySecondsPerMidpoint(std::size_t n) {
  std::vector<double> x(n), y(n);
  // Ten million midpoints at least, so that a short chain's time stands well above the clock's noise.
  const std::size_t rounds = std::max<std::size_t>(20, 10'000'000 / std::max<std::size_t>(n, 1));
  const double bx = 1000, by = 500;
  const double start = bench::ThreadCpuSeconds();
  for (std::size_t r = 0; r < rounds; ++r) {
    const double ax = static_cast<double>(r % 100), ay = 0.5 * ax;
    double px = bx, py = by;
    for (std::size_t k = 0; k < n; k += 2) {
      px = (px + ax) * 0.5;
      py = (py + ay) * 0.5;
      x[k] = px;
      y[k] = py;
      if (k + 1 == n) break;
      px = (px + bx) * 0.5;
      py = (py + by) * 0.5;
      x[k + 1] = px;
      y[k + 1] = py;
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  return (bench::ThreadCpuSeconds() - start) / static_cast<double>(rounds) / static_cast<double>(n);
}

void RunDrag(benchmark::State& state, Built& built, double perObjectBaseline, std::size_t baselineUnits) {
  Sketch& sketch = *built.sketch;
  built.dragged->nextMoved = nullptr;
  DragPlan plan;
  const auto planStart = std::chrono::steady_clock::now();
  if (PlanDrag(sketch, built.dragged, kDragTranslate, plan) != kOk) {
    state.SkipWithError("planning failed");
    return;
  }
  const double planSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - planStart).count();
  // A workload whose objects stopped existing would time the cheap path of a missing object.
  if (!EveryObjectExists(sketch)) {
    state.SkipWithError("an object of the built sketch does not exist");
    return;
  }
  const Vec2 start{built.dragged->point().x, built.dragged->point().y};
  double offset = 0;
  for (auto _ : state) {
    offset = offset > 100 ? 0 : offset + 1;
    ApplyDrag(sketch, plan, start, {start.x + offset, start.y + 0.5 * offset});
    sketch.dirtyRect = kEmptyRect;
  }
  if (!EveryObjectExists(sketch)) {
    state.SkipWithError("an object stopped existing during the drag");
    return;
  }
  const double objects = static_cast<double>(built.objects);
  state.counters["objects"] = objects;
  state.counters["ns_per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["plan_ms"] = planSeconds * 1e3;
  state.counters["build_ns_per_object"] = built.buildSeconds * 1e9 / objects;
  state.counters["bytes_per_object"] = built.bytesPerObject;
  if (perObjectBaseline > 0) state.counters["W0_ns_per_midpoint"] = perObjectBaseline * 1e9;
  state.counters["baseline_units"] = static_cast<double>(baselineUnits);
}

void W1MidpointChainDrag(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  Built built = Build([n](Sketch& sketch) {
    SketchObject* a = AddPoint(sketch, 0, 0);
    SketchObject* b = AddPoint(sketch, 1000, 500);
    bench::MidpointChain(sketch, a, b, n);
    return a;
  });
  const double baseline = ArraySecondsPerMidpoint(n);
  RunDrag(state, built, baseline, n);
  // Time per movement over the plain arrays' time for the same chain (a midpoint of the chain is a
  // segment and a midpoint object).
  state.counters["ratio_W1_to_W0"] = benchmark::Counter(
      baseline * static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  SetCurrentSketch(nullptr);
}

void W2LatticeDrag(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  Built built = Build([n](Sketch& sketch) {
    SketchObject* l1 = AddPoint(sketch, 0, 0);
    SketchObject* l2 = AddPoint(sketch, 1000, 100);
    SketchObject* line = Add(sketch, C::kLine, {l1, l2});
    SketchObject* older = AddPoint(sketch, 100, 300);
    SketchObject* newer = AddPoint(sketch, 300, 200);
    for (std::size_t k = 0; k < n; ++k) {
      SketchObject* perpendicular = Add(sketch, C::kPerpendicular, {newer, line});
      SketchObject* parallel = Add(sketch, C::kParallel, {older, line});
      SketchObject* crossing = Add(sketch, C::kIntersectStraights, {perpendicular, parallel});
      older = newer;
      newer = crossing;
    }
    return l1;
  });
  RunDrag(state, built, 0, n);
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora

BENCHMARK(plinthora::W1MidpointChainDrag)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(plinthora::W2LatticeDrag)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
