// A frame of dragging: one drag update of a free point with 10 000 dependents (the midpoint chain of
// W1, bench::MidpointChain), then
// the redraw of a whole window through the draw loop into a surface that draws nothing. The
// frames-per-second counter is what a user dragging such a sketch would see at best. The second
// argument shows the label of every point, so that each frame also places and draws 5 000 labels.

#include <benchmark/benchmark.h>

#include "bench_util.h"
#include "core/drag.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "text/labels.h"

namespace {

using namespace plinthora;

using bench::NullSurface;

void DragFrameWithDependents(benchmark::State& state) {
  const int dependents = static_cast<int>(state.range(0));
  const bool labelled = state.range(1) != 0;
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* dragged = bench::AddPoint(sketch, 100, 100);
  SketchObject* fixed = bench::AddPoint(sketch, 900, 500);
  bench::MidpointChain(sketch, dragged, fixed, static_cast<std::size_t>(dependents / 2));

  if (labelled) {
    for (SketchObject* object : sketch.Objects())
      if (object->objectClass == ObjectClass::kPoint) ShowLabel(sketch, *object, true);
  }
  dragged->nextMoved = nullptr;
  DragPlan plan;
  if (PlanDrag(sketch, dragged, kDragTranslate, plan) != kOk) state.SkipWithError("the drag could not be planned");
  if (!bench::EveryObjectExists(sketch)) state.SkipWithError("an object of the chain does not exist");
  NullSurface surface;
  const Rect16 window{0, 0, 1200, 800};
  const Vec2 start{100, 100};
  double step = 0;
  for (auto _ : state) {
    step = step >= 300 ? 0 : step + 1;
    ApplyDrag(sketch, plan, start, {start.x + step, start.y + step / 2});
    (void)TakeDirtyRect(sketch);
    DrawSketch(sketch, surface, window);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["dependents"] = dependents;
  state.counters["labels"] = labelled ? 1 : 0;
  plan = DragPlan{};
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(DragFrameWithDependents)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
