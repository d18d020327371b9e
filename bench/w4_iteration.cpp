// W4: iteration runs. A triangle under a rotation by 30 degrees and a dilation by 0.9999 about a
// centre, iterated to depth 10 000 with one map; a point halved towards two corners, iterated to
// depth 12 with two maps (8 190 images). Each run is timed together with the plain-array
// computation of the same images, and the ratio of the two is reported.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "bench_util.h"
#include "core/data_words.h"
#include "geometry/iteration.h"

namespace plinthora::bench {
namespace {

// Appends the words DoubleToWords gives for each value, in order; with angle set, two more words,
// 1 then 0, close the data.
std::vector<std::uint32_t> Words(std::initializer_list<double> values, bool angle) {
  std::vector<std::uint32_t> words;
  for (double v : values) {
    for (const std::uint32_t word : DoubleToWords(v)) words.push_back(word);
  }
  if (angle) {
    words.push_back(1);  // degrees
    words.push_back(0);
  }
  return words;
}

// Builds the construction from the given parents and data, then recomputes the new object at once
// with the same final argument true that the timed loops pass for the rule.
SketchObject* AddWithData(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
                          std::vector<std::uint32_t> data) {
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  request.data = std::move(data);
  SketchObject* object = Construct(sketch, std::move(request)).object;
  RecomputeObject(sketch, *object, nullptr, true);
  return object;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each seed is rotated about the centre and the result dilated about it, so one step turns a
// vertex by 30 degrees and scales its distance from the centre by 0.9999; the three dilated points
// form the single map.
void W4OneMapTriangle(benchmark::State& state) {
  constexpr std::uint32_t kDepth = 10000;
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  // The sample limit is an engine-wide preference, set to the depth before the rule is built and
  // not restored on return.
  TheEngine().preferences.maxIterationSamples = static_cast<std::int32_t>(kDepth);
  const double theta = std::numbers::pi / 6, ratio = 0.9999;
  SketchObject* centre = AddPoint(sketch, 400, 300);
  const std::vector<Vec2> start{{520, 300}, {480, 240}, {550, 260}};
  std::vector<SketchObject*> seeds, images;
  for (const Vec2& v : start) {
    SketchObject* seed = AddPoint(sketch, v.x, v.y);
    // Rotation data are -sin θ, cos θ and 30, then the two angle words from Words.
    SketchObject* rotated = AddWithData(sketch, Construction::kRotateByFixedAngle, {seed, centre},
                                        Words({-std::sin(theta), std::cos(theta), 30}, true));
    rotated->visibility = 1;
    seeds.push_back(seed);
    images.push_back(AddWithData(sketch, Construction::kDilateByFixedRatio, {rotated, centre}, Words({ratio}, false)));
  }
  for (std::size_t i = 0; i < 3; ++i) Add(sketch, Construction::kSegment, {images[i], images[(i + 1) % 3]});
  CreateRuleRequest request;
  request.seeds = seeds;
  // A single map listing the images in seed order, so image i takes the place of seed i at each
  // level.
  request.maps = {images};
  request.depth = kDepth;
  SketchObject* rule = CreateIterationRule(sketch, request).rule;
  // Level-major storage: the three vertices of level L sit at 3L, 3L+1 and 3L+2.
  std::vector<double> x(3 * kDepth), y(3 * kDepth);
  double engine = 0, arrays = 0;
  for (auto _ : state) {
    // Only the recompute lies between t0 and t1, and only the array loop lies between t1 and t2;
    // the library's own time covers both.
    const auto t0 = std::chrono::steady_clock::now();
    RecomputeObject(sketch, *rule, nullptr, true);
    const auto t1 = std::chrono::steady_clock::now();
    // The same iterates on plain arrays: the seeds take their images' places, the images follow.
    const double c = std::cos(theta) * ratio, s = std::sin(theta) * ratio;
    std::vector<Vec2> now = start;
    for (std::uint32_t level = 0; level < kDepth; ++level) {
      for (std::size_t v = 0; v < 3; ++v) {
        const double dx = now[v].x - 400, dy = now[v].y - 300;
        now[v] = {400 + c * dx + s * dy, 300 - s * dx + c * dy};
        x[3 * level + v] = now[v].x;
        y[3 * level + v] = now[v].y;
      }
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
    const auto t2 = std::chrono::steady_clock::now();
    engine += Seconds(t1 - t0);
    arrays += Seconds(t2 - t1);
  }
  const double runs = static_cast<double>(state.iterations());
  // Per level of depth, each level holding three vertices, so the totals divide by 10 000.
  state.counters["ns_per_image"] = engine / runs / kDepth * 1e9;
  state.counters["array_ns_per_image"] = arrays / runs / kDepth * 1e9;
  // A zero array time gives a ratio of 0 instead of a division by zero.
  state.counters["ratio"] = arrays > 0 ? engine / arrays : 0;
  SetCurrentSketch(nullptr);
}

void W4TwoMapsDepth12(benchmark::State& state) {
  constexpr std::uint32_t kDepth = 12;
  // Two maps double the images at each level: 2 + 4 + ... + 4 096 = 8 190 over levels 0 to 11.
  constexpr std::size_t kImages = 8190;
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& sketch = *document.pages.front();
  SetCurrentSketch(&sketch);
  // The limit of 10 000 is above the 8 190 images.
  TheEngine().preferences.maxIterationSamples = 10000;
  SketchObject* a = AddPoint(sketch, 100, 500);
  SketchObject* b = AddPoint(sketch, 700, 500);
  SketchObject* p = AddPoint(sketch, 400, 100);
  CreateRuleRequest request;
  request.seeds = {p};
  // Two maps of one image each: p halved towards a, and p halved towards b.
  request.maps = {{AddWithData(sketch, Construction::kDilateByFixedRatio, {p, a}, Words({0.5}, false))},
                  {AddWithData(sketch, Construction::kDilateByFixedRatio, {p, b}, Words({0.5}, false))}};
  request.depth = kDepth;
  SketchObject* rule = CreateIterationRule(sketch, request).rule;
  std::vector<Vec2> samples(kImages);
  double engine = 0, arrays = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    RecomputeObject(sketch, *rule, nullptr, true);
    const auto t1 = std::chrono::steady_clock::now();
    // The same images in depth-first pre-order on plain values.
    std::size_t at = 0;
    // Each call takes corner a, then corner b, halving the seed towards it and recursing from that
    // node before the next corner, which gives the pre-order. Level 11 stores without recursing,
    // so the stores fill samples exactly. From (400, 100), the first node is (250, 300).
    std::function<void(Vec2, std::uint32_t)> walk = [&](Vec2 seed, std::uint32_t level) {
      for (const Vec2 corner : {Vec2{100, 500}, Vec2{700, 500}}) {
        const Vec2 node{(seed.x + corner.x) / 2, (seed.y + corner.y) / 2};
        samples[at++] = {(node.x + 100) / 2, (node.y + 500) / 2};
        if (level + 1 < kDepth) walk(node, level + 1);
      }
    };
    walk({400, 100}, 0);
    benchmark::DoNotOptimize(samples.data());
    const auto t2 = std::chrono::steady_clock::now();
    engine += Seconds(t1 - t0);
    arrays += Seconds(t2 - t1);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ns_per_image"] = engine / runs / kImages * 1e9;
  state.counters["array_ns_per_image"] = arrays / runs / kImages * 1e9;
  state.counters["ratio"] = arrays > 0 ? engine / arrays : 0;
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora::bench

BENCHMARK(plinthora::bench::W4OneMapTriangle)->Unit(benchmark::kMillisecond);
BENCHMARK(plinthora::bench::W4TwoMapsDepth12)->Unit(benchmark::kMillisecond);
