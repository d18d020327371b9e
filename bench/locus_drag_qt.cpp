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
#include "bench_util.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "display/tracking.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"

namespace {

using namespace plinthora;
using C = Construction;

QGuiApplication& LocusApplication() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "plinthora_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  return application;
}

void PaintDirty(Sketch& sketch, QImage& image) {
  const Rect16 dirty = TakeDirtyRect(sketch);
  if (dirty.IsEmpty()) return;
  QPainter painter(&image);
  const QRect area(QPoint(dirty.left - 7, dirty.top - 7), QPoint(dirty.right + 6, dirty.bottom + 6));
  painter.setClipRect(area.intersected(image.rect()));
  painter.fillRect(area.intersected(image.rect()), Qt::white);
  QtDrawSurface surface(painter);
  DrawSketch(sketch, surface, dirty);
}

void DragWithLocus(benchmark::State& state) {
  LocusApplication();
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  SketchObject* o = bench::AddPoint(sketch, 300, 300);
  SketchObject* p = bench::AddPoint(sketch, 500, 300);
  SketchObject* circle = bench::Add(sketch, C::kCircleByCentreAndPoint, {o, p});
  ConstructRequest on;
  on.construction = C::kPointOnPath;
  on.parents = {circle};
  on.data = EncodeParameter(kPathCircle, PathParameter{0, 0, 1, 0});
  SketchObject* d = Construct(sketch, std::move(on)).object;
  RecomputeObject(sketch, *d, nullptr, true);
  SketchObject* f = bench::AddPoint(sketch, 500, 450);
  SketchObject* m = bench::Add(sketch, C::kMidpoint, {bench::Add(sketch, C::kSegment, {d, f})});
  ConstructOutcome locus = ConstructLocus(sketch, m, circle, d);
  if (locus.object == nullptr || SetLocusSampleCount(sketch, *locus.object, 2000) != kOk) {
    state.SkipWithError("the locus was not made");
    return;
  }
  DeselectAll(sketch);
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
  tracker.ToolMouseDown(0, {500, 450}, time);
  tracker.ToolMouseMove(0, {520, 450}, time += 16);
  if (tracker.State() != TrackingState::kDragging) {
    state.SkipWithError("the drag did not start");
    return;
  }
  PaintDirty(sketch, image);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Vec2 pointer{500 + 60 * std::cos(step * 0.05), 450 + 40 * std::sin(step * 0.05)};
    tracker.ToolMouseMove(0, {std::round(pointer.x), std::round(pointer.y)}, time += 16);
    PaintDirty(sketch, image);
  }
  tracker.ToolMouseUp(0, {500, 450}, time += 16);
  if (LocusIf(locus.object->payload)->records.count != 2000) state.SkipWithError("the locus lost its samples");
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(DragWithLocus)->Unit(benchmark::kMillisecond);
