#pragma once
// Sketches with iteration rules for the tests of every suite: the data words of fixed rotations and
// dilations, and a page with a one-map rule (a rotated and dilated triangle, with a terminal point)
// and a two-map rule.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/data_words.h"
#include "core/recompute.h"
#include "core/options.h"
#include "geometry/iteration.h"
#include "support/sketch_fixture.h"

namespace plinthora::test {

// The data words of a rotation by a fixed angle: -sin, cos, the angle as typed (degrees), its unit,
// a reserved word.
inline std::vector<std::uint32_t> AngleData(double radians) {
  std::vector<std::uint32_t> words;
  for (double v : {-std::sin(radians), std::cos(radians), radians * 180 / std::numbers::pi}) {
    const auto pair = DoubleToWords(v);
    words.insert(words.end(), pair.begin(), pair.end());
  }
  words.push_back(static_cast<std::uint32_t>(kUnitDegrees));
  words.push_back(0);
  return words;
}

inline std::vector<std::uint32_t> RatioData(double ratio) {
  const auto pair = DoubleToWords(ratio);
  return {pair[0], pair[1]};
}

inline SketchObject* Built(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
                           std::vector<std::uint32_t> data = {}) {
  SketchObject* object = Make(sketch, construction, std::move(parents), std::move(data)).object;
  if (object) RecomputeObject(sketch, *object, nullptr, true);
  return object;
}

struct IterationSketch {
  SketchObject* centre = nullptr;
  std::vector<SketchObject*> triangle;  // the seeds of the one-map rule
  SketchObject* oneMapRule = nullptr;
  SketchObject* twoMapRule = nullptr;
  SketchObject* terminal = nullptr;
};

// A triangle rotated by 30 degrees and dilated by 0.9 about a centre, iterated to depth 12, with a
// terminal point of one vertex; and a point halved towards two corners, iterated to depth 4.
inline IterationSketch BuildIterationSketch(Sketch& sketch) {
  using C = Construction;
  IterationSketch built;
  built.centre = FreePoint(sketch, 300, 300);
  built.triangle = {FreePoint(sketch, 420, 300), FreePoint(sketch, 380, 240), FreePoint(sketch, 450, 260)};
  std::vector<SketchObject*> images;
  for (SketchObject* vertex : built.triangle) {
    SketchObject* rotated = Built(sketch, C::kRotateByFixedAngle, {vertex, built.centre}, AngleData(std::numbers::pi / 6));
    images.push_back(Built(sketch, C::kDilateByFixedRatio, {rotated, built.centre}, RatioData(0.9)));
  }
  for (std::size_t i = 0; i < 3; ++i) Built(sketch, C::kSegment, {images[i], images[(i + 1) % 3]});
  CreateRuleRequest one;
  one.seeds = built.triangle;
  one.maps = {images};
  one.depth = 12;
  built.oneMapRule = CreateIterationRule(sketch, one).rule;
  if (built.oneMapRule)
    for (SketchObject* image : RuleImages(*built.oneMapRule))
      if (image->Parent(0) == images[0]) built.terminal = Built(sketch, C::kTerminalPoint, {image});

  SketchObject* a = FreePoint(sketch, 100, 500);
  SketchObject* b = FreePoint(sketch, 500, 500);
  SketchObject* p = FreePoint(sketch, 300, 150);
  CreateRuleRequest two;
  two.seeds = {p};
  two.maps = {{Built(sketch, C::kDilateByFixedRatio, {p, a}, RatioData(0.5))},
              {Built(sketch, C::kDilateByFixedRatio, {p, b}, RatioData(0.5))}};
  two.depth = 4;
  two.finalOnly = true;
  built.twoMapRule = CreateIterationRule(sketch, two).rule;
  return built;
}

}  // namespace plinthora::test
