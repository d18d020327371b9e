// Expressions: a compiled 30-token calculation that references three measured values, against the
// same formula written as a plain C++ function (timed in the same run, so every run reports its own
// ratio); and a function y = f(x) applied to 10 000 arguments through the function-application
// path, as plotting samples it, against the same function in plain C++.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "values/expression_eval.h"
#include "values/expressions.h"

namespace plinthora {
namespace {

// Three measured values, read through the same interface a calculation's parents answer.
class MeasuredValues final : public ExpressionParents {
 public:
  double values[3] = {3.25, 4.5, 1.75};
  [[nodiscard]] int Count() const override { return 3; }
  [[nodiscard]] std::string Name(int index) const override { return std::string(1, static_cast<char>('a' + index)); }
  [[nodiscard]] bool Value(int index, double& value) const override {
    value = values[index];
    return true;
  }
  [[nodiscard]] Dimension ValueDimension(int) const override { return {0, 1, false}; }
};

// (a + b) * c - sqrt(a^2 + b^2) / 2.5 + 3 * c^2 + 10, as typed: 30 tokens.
const std::vector<ExpressionToken> kCalculationTokens = {
    kTokenOpen, ReferenceToken(0), kTokenPlus, ReferenceToken(1), kTokenClose, kTokenTimes, ReferenceToken(2),
    kTokenMinus, FunctionToken(kFnSqrt), ReferenceToken(0), kTokenPower, 2, kTokenPlus, ReferenceToken(1),
    kTokenPower, 2, kTokenClose, kTokenDivide, 2, kTokenDecimalPoint, 5, kTokenPlus, 3, kTokenTimes,
    ReferenceToken(2), kTokenPower, 2, kTokenPlus, 1, 0};

double PlainCalculation(double a, double b, double c) {
  return (a + b) * c - std::sqrt(a * a + b * b) / 2.5 + 3 * c * c + 10;
}

// 0.5 x^3 - 2 x + sqrt(abs(x)) + 1
const std::vector<ExpressionToken> kFunctionTokens = {
    0, kTokenDecimalPoint, 5, kTokenVariable, kTokenPower, 3, kTokenMinus, 2, kTokenVariable, kTokenPlus,
    FunctionToken(kFnSqrt), FunctionToken(kFnAbs), kTokenVariable, kTokenClose, kTokenClose, kTokenPlus, 1};

double PlainFunction(double x) { return 0.5 * x * x * x - 2 * x + std::sqrt(std::fabs(x)) + 1; }

constexpr int kSamples = 10'000;

bool Close(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); }

void ExpressionCalculation(benchmark::State& state) {
  MeasuredValues parents;
  const CompileOutput output = CompileExpression(kCalculationTokens, ExpressionKind::kCalculation, parents);
  if (kCalculationTokens.size() != 30 || output.result != CompileResult::kOk) {
    state.SkipWithError("the calculation does not compile as 30 tokens");
    return;
  }
  const std::optional<double> check = EvaluateExpression(output.compiled, parents);
  if (!check || !Close(*check, PlainCalculation(3.25, 4.5, 1.75))) {
    state.SkipWithError("the compiled calculation disagrees with the plain formula");
    return;
  }
  // Both loops in CPU time, one million evaluations each per iteration, with a measured value that
  // moves as during a drag.
  double compiledSeconds = 0;
  double plainSeconds = 0;
  double foldedSeconds = 0;
  double chainedSeconds = 0;
  double chainedPlainSeconds = 0;
  for (auto _ : state) {
    constexpr int kRounds = 1'000'000;
    double sum = 0;
    double start = bench::ThreadCpuSeconds();
    for (int r = 0; r < kRounds; ++r) {
      parents.values[0] += 1e-9;
      sum += EvaluateExpression(output.compiled, parents).value_or(0);
    }
    compiledSeconds += bench::ThreadCpuSeconds() - start;
    // The plain function gets its three measured values as the calculation does, read where they
    // are kept: with two of them written in as constants, the compiler folds half the formula away
    // and the comparison is no longer with the same formula.
    double* values = parents.values;
    benchmark::DoNotOptimize(values);
    start = bench::ThreadCpuSeconds();
    for (int r = 0; r < kRounds; ++r) {
      values[0] += 1e-9;
      benchmark::ClobberMemory();
      sum += PlainCalculation(values[0], values[1], values[2]);
    }
    plainSeconds += bench::ThreadCpuSeconds() - start;
    // For comparison with earlier figures: the values b and c written in as constants.
    double a = values[0];
    start = bench::ThreadCpuSeconds();
    for (int r = 0; r < kRounds; ++r) {
      a += 1e-9;
      benchmark::DoNotOptimize(a);
      sum += PlainCalculation(a, 4.5, 1.75);
    }
    foldedSeconds += bench::ThreadCpuSeconds() - start;
    // One evaluation at a time: each one's value feeds the next one's input (by a term too small
    // to change it), so neither form overlaps successive evaluations and each takes its whole
    // chain of dependent operations.
    double chained = 0;
    start = bench::ThreadCpuSeconds();
    for (int r = 0; r < kRounds; ++r) {
      values[0] += 1e-9 + chained * 1e-300;
      chained = EvaluateExpression(output.compiled, parents).value_or(0);
    }
    chainedSeconds += bench::ThreadCpuSeconds() - start;
    start = bench::ThreadCpuSeconds();
    for (int r = 0; r < kRounds; ++r) {
      values[0] += 1e-9 + chained * 1e-300;
      benchmark::ClobberMemory();
      chained = PlainCalculation(values[0], values[1], values[2]);
    }
    chainedPlainSeconds += bench::ThreadCpuSeconds() - start;
    sum += chained;
    benchmark::DoNotOptimize(sum);
  }
  const double evaluations = 1e6 * static_cast<double>(state.iterations());
  state.counters["ns_per_evaluation"] = compiledSeconds / evaluations * 1e9;
  state.counters["plain_ns_per_evaluation"] = plainSeconds / evaluations * 1e9;
  state.counters["ratio"] = compiledSeconds / plainSeconds;
  state.counters["folded_plain_ns_per_evaluation"] = foldedSeconds / evaluations * 1e9;
  state.counters["ratio_to_folded"] = compiledSeconds / foldedSeconds;
  state.counters["chained_ns_per_evaluation"] = chainedSeconds / evaluations * 1e9;
  state.counters["chained_plain_ns_per_evaluation"] = chainedPlainSeconds / evaluations * 1e9;
  state.counters["chained_ratio"] = chainedSeconds / chainedPlainSeconds;
  state.counters["compiled_tokens"] = static_cast<double>(output.compiled.tokens.size());
}

void ExpressionFunctionSamples(benchmark::State& state) {
  const NoParents none;
  CompiledExpression function =
      CompileExpression(kFunctionTokens, ExpressionKind::kYOfX, IndexedParents(0)).compiled;
  FunctionCache cache;
  const FunctionRef ref{&function, &none, &cache};
  std::vector<double> arguments(kSamples);
  for (int i = 0; i < kSamples; ++i) arguments[static_cast<std::size_t>(i)] = -10 + 20.0 * i / (kSamples - 1);
  for (const double x : {-3.5, 0.0, 7.25}) {
    cache.Clear();
    const std::optional<double> y = ApplyFunction(ref, x);
    if (!y || !Close(*y, PlainFunction(x))) {
      state.SkipWithError("the compiled function disagrees with the plain function");
      return;
    }
  }
  double plainSeconds = 0;
  double sum = 0;
  for (auto _ : state) {
    // A recomputed function starts with an empty cache; neighbouring samples differ, so each one
    // evaluates.
    cache.Clear();
    for (const double x : arguments) sum += ApplyFunction(ref, x).value_or(0);
    state.PauseTiming();
    const double start = bench::ThreadCpuSeconds();
    for (const double x : arguments) {
      double v = x;
      benchmark::DoNotOptimize(v);
      sum += PlainFunction(v);
    }
    plainSeconds += bench::ThreadCpuSeconds() - start;
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["ns_per_sample"] =
      benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["plain_ns_per_sample"] = plainSeconds / (static_cast<double>(kSamples) * state.iterations()) * 1e9;
}

}  // namespace
}  // namespace plinthora

BENCHMARK(plinthora::ExpressionCalculation)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(plinthora::ExpressionFunctionSamples)->Unit(benchmark::kMicrosecond);
