// One drag frame with a 2 000-sample locus that depends on the dragged point: the midpoint of a
// segment from a point D on a circle to the dragged point F, traced as D runs along the circle.
// Each frame is one mouse move through the tool tracker (the drag, the recomputation, which samples
// the locus again) and the repaint of the changed area into an 800 x 600 image through the QPainter
// surface. frames_per_second is the figure to watch (60 is the goal).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "bench_qt.h"
#include "bench_util.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "display/tracking.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"

namespace {

using namespace plinthora;
using C = Construction;

void DragWithLocus(benchmark::State& state) {
  bench::OffscreenApplication();
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* locus = bench::MidpointLocus(sketch, {300, 300}, {500, 300}, {500, 450}, 2000);
  if (locus == nullptr) {
    state.SkipWithError("the locus was not made");
    return;
  }
  DeselectAll(sketch);
  QImage image = bench::PaintWhole(sketch);
  struct Host : TrackingHost {} host;
  ToolTracker tracker(sketch, host);
  tracker.SetTool(kToolTranslateArrow);
  std::int64_t time = 0;
  tracker.ToolMouseDown(0, {500, 450}, time);
  tracker.ToolMouseMove(0, {520, 450}, time += 16);
  if (tracker.State() != TrackingState::kDragging) {
    state.SkipWithError("the drag did not start");
    return;
  }
  bench::RepaintDirty(sketch, image);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Vec2 pointer{500 + 60 * std::cos(step * 0.05), 450 + 40 * std::sin(step * 0.05)};
    tracker.ToolMouseMove(0, {std::round(pointer.x), std::round(pointer.y)}, time += 16);
    bench::RepaintDirty(sketch, image);
  }
  tracker.ToolMouseUp(0, {500, 450}, time += 16);
  if (LocusIf(locus->payload)->records.count != 2000) state.SkipWithError("the locus lost its samples");
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(DragWithLocus)->Unit(benchmark::kMillisecond);
