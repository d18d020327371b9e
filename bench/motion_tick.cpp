// A motion tick: 100 animated free points, each driving a midpoint chain of 100 dependents
// (10 000 in all), stepped once and recomputed, then the whole window drawn through the draw loop
// into a surface that draws nothing. Ticks per second should stay above the timer's own 62.5.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_util.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "presentation/motion.h"

namespace {

using namespace plinthora;

using bench::NullSurface;

void MotionTickWithDependents(benchmark::State& state) {
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SeedRandom(1);
  std::vector<SketchObject*> moving;
  for (int i = 0; i < 100; ++i) {
    SketchObject* a = bench::AddPoint(sketch, 100 + 6 * i, 100 + 4 * i);
    SketchObject* b = bench::AddPoint(sketch, 700 - 5 * i, 500 - 3 * i);
    bench::MidpointChain(sketch, a, b, 50);
    moving.push_back(a);
  }
  if (AnimateObjects(sketch, moving) != kOk) state.SkipWithError("the points could not be animated");
  NullSurface surface;
  const Rect16 window{0, 0, 800, 600};
  std::int64_t now = 0;
  for (auto _ : state) {
    now += kMotionTickMs;
    MotionTick(sketch, now);
    (void)TakeDirtyRect(sketch);
    DrawSketch(sketch, surface, window);
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  StopMotions(sketch, {}, true, false);
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(MotionTickWithDependents)->Unit(benchmark::kMillisecond);
