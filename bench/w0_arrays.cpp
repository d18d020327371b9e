// W0: the arithmetic of the midpoint chain on plain arrays of doubles in topological order, the
// limit no object model can beat. M0 = B; Mk = midpoint of M(k-1)A for odd k, of M(k-1)B for even
// k, as in W1.

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void W0MidpointChainArrays(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<double> x(n + 2), y(n + 2);  // 0: A, 1: B, 2..: M1..Mn
  x[1] = 1000;
  y[1] = 500;
  double ax = 0, ay = 0;
  for (auto _ : state) {
    ax += 1;
    ay += 0.5;
    x[0] = ax;
    y[0] = ay;
    const double bx = x[1], by = y[1];
    double px = bx, py = by;
    for (std::size_t k = 2; k < n + 2; k += 2) {
      px = (px + ax) * 0.5;
      py = (py + ay) * 0.5;
      x[k] = px;
      y[k] = py;
      if (k + 1 == n + 2) break;
      px = (px + bx) * 0.5;
      py = (py + by) * 0.5;
      x[k + 1] = px;
      y[k + 1] = py;
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_object"] = 2 * sizeof(double);
}

}  // namespace

BENCHMARK(W0MidpointChainArrays)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
