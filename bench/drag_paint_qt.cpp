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

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "bench_util.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "display/tracking.h"

namespace {

using namespace plinthora;

using bench::Add;
using bench::AddPoint;
using C = Construction;
constexpr int kPairs = 5000;

QGuiApplication& Application() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "plinthora_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  return application;
}

// The corner triangles of (p, q, r) down to `depth`, each with its three sides and, while it is
// subdivided, their midpoints.
void Subdivide(Sketch& sketch, SketchObject* p, SketchObject* q, SketchObject* r, int depth) {
  SketchObject* pq = Add(sketch, C::kSegment, {p, q});
  SketchObject* qr = Add(sketch, C::kSegment, {q, r});
  SketchObject* rp = Add(sketch, C::kSegment, {r, p});
  if (depth == 0) return;
  SketchObject* mpq = Add(sketch, C::kMidpoint, {pq});
  SketchObject* mqr = Add(sketch, C::kMidpoint, {qr});
  SketchObject* mrp = Add(sketch, C::kMidpoint, {rp});
  Subdivide(sketch, p, mpq, mrp, depth - 1);
  Subdivide(sketch, mpq, q, mqr, depth - 1);
  Subdivide(sketch, mrp, mqr, r, depth - 1);
}

std::size_t DependentsOf(Sketch& sketch, SketchObject* point) {
  point->nextMoved = nullptr;
  std::vector<DependentEntry> dependents;
  if (CollectDependents(sketch, point, dependents) != kOk) return 0;
  return dependents.size();
}

void Repaint(Sketch& sketch, QImage& image, bool antialiasing) {
  const Rect16 dirty = TakeDirtyRect(sketch);
  if (dirty.IsEmpty()) return;
  QPainter painter(&image);
  const QRect area(QPoint(dirty.left - 7, dirty.top - 7), QPoint(dirty.right + 6, dirty.bottom + 6));
  painter.setClipRect(area.intersected(image.rect()));
  painter.fillRect(area.intersected(image.rect()), Qt::white);
  QtDrawSurface surface(painter);
  surface.SetAntialiasing(antialiasing);
  DrawSketch(sketch, surface, dirty);
}

void DragTenThousandDependents(benchmark::State& state) {
  Application();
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
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  (void)TakeDirtyRect(sketch);
  {
    QPainter painter(&image);
    QtDrawSurface surface(painter);
    DrawSketch(sketch, surface, kWholeRect);
  }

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
  Repaint(sketch, image, antialiasing);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Vec2 pointer{400 + 40 * std::cos(step * 0.05), 300 + 40 * std::sin(step * 0.05)};
    tracker.ToolMouseMove(0, {std::round(pointer.x), std::round(pointer.y)}, time += 16);
    if (painting) Repaint(sketch, image, antialiasing);
    else (void)TakeDirtyRect(sketch);
  }
  tracker.ToolMouseUp(0, {400, 300}, time += 16);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["dependents"] = static_cast<double>(dependents);
  SetCurrentSketch(nullptr);
}
BENCHMARK(DragTenThousandDependents)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"painting", "sketch"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
