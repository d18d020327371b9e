// Smooth dragging: a free point that more than 10 000 objects depend on, dragged with the
// translation arrow. Each frame is one mouse move through the tool tracker (the drag, the
// recomputation in construction order) and the repaint of the area the engine reports changed
// into an 800 x 600 image through the QPainter surface, as the sketch window does.
// frames_per_second is the figure to watch (60 is the goal). The first argument chooses the
// painting: 0 none (the engine's share alone), 1 plain, 2 anti-aliased. The second the sketch:
//   0 a triangle subdivided seven times by the midpoints of its sides (13 000 objects, of which
//     the dependents of the dragged corner; short segments, as iterated figures have);
//   1 a stress case: 5 000 segments from the dragged point to a ring of fixed points and their
//     5 000 midpoints, long lines all over the picture (1.4 million line pixels a frame).
// DragWithLabelsAndMeasurements drags the first sketch again with every point's label shown and 100
// distance measurements from the dragged corner whose texts are rewritten every frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "bench_qt.h"
#include "bench_util.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "display/tracking.h"
#include "text/text_objects.h"

namespace {

using namespace plinthora;

using bench::Add;
using bench::AddPoint;
using bench::Subdivide;
using C = Construction;
constexpr int kPairs = 5000;

std::size_t DependentsOf(Sketch& sketch, SketchObject* point) {
  point->nextMoved = nullptr;
  std::vector<DependentEntry> dependents;
  if (CollectDependents(sketch, point, dependents) != kOk) return 0;
  return dependents.size();
}

void DragTenThousandDependents(benchmark::State& state) {
  bench::OffscreenApplication();
  const bool painting = state.range(0) != 0;
  const bool antialiasing = state.range(0) == 2;
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* dragged = nullptr;
  if (state.range(1) == 0) {
    dragged = AddPoint(sketch, 400, 300);
    Subdivide(sketch, dragged, AddPoint(sketch, 40, 580), AddPoint(sketch, 760, 580), 7);
  } else {
    dragged = AddPoint(sketch, 400, 300);
    for (int i = 0; i < kPairs; ++i) {
      // Fixed ends on a ring around the dragged point, so every frame touches the whole picture.
      const double angle = 2 * std::numbers::pi * i / kPairs;
      SketchObject* end = AddPoint(sketch, 400 + 280 * std::cos(angle), 300 + 260 * std::sin(angle));
      SketchObject* segment = Add(sketch, C::kSegment, {dragged, end});
      Add(sketch, C::kMidpoint, {segment});
    }
  }
  DeselectAll(sketch);
  const std::size_t dependents = DependentsOf(sketch, dragged);
  QImage image = bench::PaintWhole(sketch);

  struct Host : TrackingHost {} host;
  ToolTracker tracker(sketch, host);
  tracker.SetTool(kToolTranslateArrow);
  std::int64_t time = 0;
  tracker.ToolMouseDown(0, {400, 300}, time);
  tracker.ToolMouseMove(0, {420, 300}, time += 16);
  if (tracker.State() != TrackingState::kDragging) {
    state.SkipWithError("the drag did not start");
    return;
  }
  bench::RepaintDirty(sketch, image, antialiasing);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Vec2 pointer{400 + 40 * std::cos(step * 0.05), 300 + 40 * std::sin(step * 0.05)};
    tracker.ToolMouseMove(0, {std::round(pointer.x), std::round(pointer.y)}, time += 16);
    if (painting) bench::RepaintDirty(sketch, image, antialiasing);
    else (void)TakeDirtyRect(sketch);
  }
  tracker.ToolMouseUp(0, {400, 300}, time += 16);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["dependents"] = static_cast<double>(dependents);
  SetCurrentSketch(nullptr);
}
void DragWithLabelsAndMeasurements(benchmark::State& state) {
  bench::OffscreenApplication();
  const bool painting = state.range(0) != 0;
  const bool antialiasing = state.range(0) == 2;
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* dragged = AddPoint(sketch, 400, 300);
  Subdivide(sketch, dragged, AddPoint(sketch, 40, 580), AddPoint(sketch, 760, 580), 7);
  std::vector<SketchObject*> points;
  int number = 0;
  for (SketchObject* object : sketch.Objects()) {
    if (object->objectClass != ObjectClass::kPoint) continue;
    object->label.text = "P[" + std::to_string(++number) + "]";
    object->label.source = 7;
    object->label.shown = 1;
    if (object != dragged) points.push_back(object);
  }
  // 100 distances from the dragged corner to points spread over the triangle, their texts in
  // columns down the left of the window.
  constexpr int kMeasurements = 100;
  for (int i = 0; i < kMeasurements; ++i) {
    SketchObject* m = Add(sketch, C::kMeasureDistance, {dragged, points[points.size() * static_cast<std::size_t>(i) / kMeasurements]});
    MoveTextTo(*m, 5 + 130 * (i / 34), 5 + 17 * (i % 34));
    RecomputeObject(sketch, *m, nullptr, true);
  }
  DeselectAll(sketch);
  if (!bench::EveryObjectExists(sketch)) {
    state.SkipWithError("an object does not exist");
    return;
  }
  const std::size_t dependents = DependentsOf(sketch, dragged);
  QImage image = bench::PaintWhole(sketch);

  struct Host : TrackingHost {} host;
  ToolTracker tracker(sketch, host);
  tracker.SetTool(kToolTranslateArrow);
  std::int64_t time = 0;
  tracker.ToolMouseDown(0, {400, 300}, time);
  tracker.ToolMouseMove(0, {420, 300}, time += 16);
  if (tracker.State() != TrackingState::kDragging) {
    state.SkipWithError("the drag did not start");
    return;
  }
  bench::RepaintDirty(sketch, image, antialiasing);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Vec2 pointer{400 + 40 * std::cos(step * 0.05), 300 + 40 * std::sin(step * 0.05)};
    tracker.ToolMouseMove(0, {std::round(pointer.x), std::round(pointer.y)}, time += 16);
    if (painting) bench::RepaintDirty(sketch, image, antialiasing);
    else (void)TakeDirtyRect(sketch);
  }
  tracker.ToolMouseUp(0, {400, 300}, time += 16);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["dependents"] = static_cast<double>(dependents);
  state.counters["measurements"] = kMeasurements;
  SetCurrentSketch(nullptr);
}
BENCHMARK(DragWithLabelsAndMeasurements)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("painting")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(DragTenThousandDependents)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"painting", "sketch"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
