// Function plots: sampling y = sin(x) x + x^2 over -10..10 at 1 000 and 10 000 samples through the
// plot's recomputation (evaluation, mapping to the screen, validity, bounds and the jump rule),
// against the same samples evaluated and mapped by plain C++ in the same run; ratio is the cost of
// the plot per sample over the plain loop's.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_util.h"
#include "core/recompute.h"
#include "values/calculations.h"
#include "values/coordinate_commands.h"
#include "values/function_plots.h"

namespace plinthora {
namespace {

// sin(x) x + x^2
const std::vector<ExpressionToken> kTokens = {FunctionToken(kFnSin), kTokenVariable, kTokenClose, kTokenTimes,
                                              kTokenVariable, kTokenPlus, kTokenVariable, kTokenPower, 2};

// Reference formula for kTokens. std::sin works in radians, which is why the sketch's angle unit
// is set to radians below; otherwise the plot's sin would not match this one.
double Plain(double x) { return std::sin(x) * x + x * x; }

void FunctionPlotSampling(benchmark::State& state) {
  // The benchmark argument, 1 000 or 10 000, taken as the plot's sample count.
  const auto samples = static_cast<std::int32_t>(state.range(0));
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  sketch.options.angleUnit = kUnitRadians;
  ExpressionDraft draft;
  draft.kind = ExpressionKind::kYOfX;
  draft.tokens = kTokens;
  SketchObject* function = NewCalculation(sketch, draft).object;
  FunctionPlotArguments arguments;
  arguments.from = -10;
  arguments.to = 10;
  arguments.sampleCount = samples;
  SketchObject* functions[] = {function};
  // A calculation that failed to compile leaves function null; an empty outcome then takes the
  // skip below instead of plotting nothing.
  const BatchOutcome made = function != nullptr ? PlotFunctions(sketch, functions, &arguments) : BatchOutcome{};
  // The plot must carry a locus payload, because its sample records are read after the timed loop.
  if (made.results.empty() || LocusIf(made.results.back()->payload) == nullptr) {
    state.SkipWithError("the plot was not made");
    return;
  }
  SketchObject& plot = *made.results.back();
  // Only the origin (ox, oy) and unit lengths (ux, uy) are used: screen x = ox + ux·x, and screen
  // y = oy − uy·f(x), flipped because screen y grows downward.
  const CoordinateSystemPayload system = std::get<CoordinateSystemPayload>(FindCoordinateSystem(sketch)->payload);
  std::vector<Vec2> plain(static_cast<std::size_t>(samples));
  double plotSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    double start = bench::ThreadCpuSeconds();
    RecomputeObject(sketch, plot, nullptr, true);
    plotSeconds += bench::ThreadCpuSeconds() - start;
    start = bench::ThreadCpuSeconds();
    // Spacing so that sample 0 sits at −10 and the last at +10. For 1 000 samples: 20 / 999 ≈
    // 0.02002.
    const double step = 20.0 / (samples - 1);
    double x = -10;
    for (std::int32_t i = 0; i < samples; ++i) {
      // Stops the compiler from treating x as a known sequence and computing Plain ahead of time.
      benchmark::DoNotOptimize(x);
      plain[static_cast<std::size_t>(i)] = {system.ox + system.ux * x, system.oy - system.uy * Plain(x)};
      x += step;
    }
    benchmark::ClobberMemory();
    plainSeconds += bench::ThreadCpuSeconds() - start;
  }
  const SampleRecords& records = LocusIf(plot.payload)->records;
  // Checks ten evenly spaced samples; for 1 000 that is indices 0, 100, …, 900. x is accumulated
  // by repeated addition, so the 1e-6 tolerance allows for drift.
  for (std::int32_t i = 0; i < samples; i += samples / 10) {
    const Vec2 p = records.samples[static_cast<std::size_t>(i)].point, q = plain[static_cast<std::size_t>(i)];
    if (std::fabs(p.x - q.x) > 1e-6 || std::fabs(p.y - q.y) > 1e-6) state.SkipWithError("the plot disagrees with plain C++");
  }
  // Samples over all iterations, so each counter is a per-sample time.
  const double total = static_cast<double>(samples) * static_cast<double>(state.iterations());
  state.counters["ns_per_sample"] = plotSeconds / total * 1e9;
  state.counters["plain_ns_per_sample"] = plainSeconds / total * 1e9;
  state.counters["ratio"] = plotSeconds / plainSeconds;
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora

// Registers the benchmark twice, once with 1 000 samples and once with 10 000.
BENCHMARK(plinthora::FunctionPlotSampling)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
