// One drag frame with three function plots of 2 000 samples each on a coordinate system whose unit
// point is dragged: every frame rescales the axes, samples the three plots again and repaints the
// changed area into an 800 x 600 image through the QPainter surface. frames_per_second is the
// figure to watch (60 is the goal).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_qt.h"
#include "bench_util.h"
#include "display/tracking.h"
#include "values/calculations.h"
#include "values/coordinate_commands.h"
#include "values/coordinate_systems.h"
#include "values/function_plots.h"

namespace {

using namespace plinthora;

void DragWithFunctionPlots(benchmark::State& state) {
  // The offscreen application must exist before any QImage is painted.
  bench::OffscreenApplication();
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  sketch.options.angleUnit = kUnitRadians;
  // The visible area matches the 800 × 600 image that frames are painted into.
  sketch.visibleArea = {0, 0, 800, 600};
  // sin(x) x + x^2, 0.5 x^3 - x, and x^2 / 4 - 3.
  const std::vector<std::vector<ExpressionToken>> formulas = {
      {FunctionToken(kFnSin), kTokenVariable, kTokenClose, kTokenTimes, kTokenVariable, kTokenPlus, kTokenVariable,
       kTokenPower, 2},
      {0, kTokenDecimalPoint, 5, kTokenVariable, kTokenPower, 3, kTokenMinus, kTokenVariable},
      {kTokenVariable, kTokenPower, 2, kTokenDivide, 4, kTokenMinus, 3}};
  std::vector<SketchObject*> plots;
  for (const auto& tokens : formulas) {
    ExpressionDraft draft;
    draft.kind = ExpressionKind::kYOfX;
    draft.tokens = tokens;
    SketchObject* function = NewCalculation(sketch, draft).object;
    FunctionPlotArguments arguments;
    arguments.from = -10;
    arguments.to = 10;
    arguments.sampleCount = 2000;
    SketchObject* functions[] = {function};
    // A null function yields an empty outcome and a skip, as in the single-plot benchmark.
    const BatchOutcome made = function != nullptr ? PlotFunctions(sketch, functions, &arguments) : BatchOutcome{};
    if (made.results.empty()) {
      state.SkipWithError("a plot was not made");
      return;
    }
    plots.push_back(made.results.back());
  }
  SketchObject* system = FindCoordinateSystem(sketch);
  const SketchObject* axis = system != nullptr ? HorizontalAxisOf(*system) : nullptr;
  if (axis == nullptr) {
    state.SkipWithError("no system");
    return;
  }
  // The axis's second parent is the point that gets dragged.
  SketchObject* unit = axis->Parent(1);
  // Rounded so the mouse-down lands on a whole pixel, like the rounded moves later.
  const Vec2 start{std::round(unit->point().x), std::round(unit->point().y)};
  DeselectAll(sketch);
  // Painted in full once, so the timed frames repaint only their dirty area.
  QImage image = bench::PaintWhole(sketch);
  struct Host : TrackingHost {} host;
  ToolTracker tracker(sketch, host);
  tracker.SetTool(kToolTranslateArrow);
  std::int64_t time = 0;
  // A press followed by a 20-pixel move 16 ms later starts the drag before timing begins.
  tracker.ToolMouseDown(0, {start.x, start.y}, time);
  tracker.ToolMouseMove(0, {start.x + 20, start.y}, time += 16);
  if (tracker.State() != TrackingState::kDragging) {
    state.SkipWithError("the drag did not start");
    return;
  }
  // Clears the first move's dirty area so it is not counted in the first timed frame.
  bench::RepaintDirty(sketch, image);
  int step = 0;
  for (auto _ : state) {
    ++step;
    // x swings between start + 3 and start + 27, with a period of about 63 frames, at 16 ms a
    // frame (about 60 Hz).
    tracker.ToolMouseMove(0, {std::round(start.x + 15 + 12 * std::sin(step * 0.1)), start.y}, time += 16);
    bench::RepaintDirty(sketch, image);
  }
  tracker.ToolMouseUp(0, {start.x, start.y}, time += 16);
  for (SketchObject* plot : plots)
    if (LocusIf(plot->payload)->records.count != 2000) state.SkipWithError("a plot lost its samples");
  // kIsRate divides the iteration count by elapsed time, which gives frames per second.
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetCurrentSketch(nullptr);
}

}  // namespace

BENCHMARK(DragWithFunctionPlots)->Unit(benchmark::kMillisecond);
