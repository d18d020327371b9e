#pragma once
// A one-page document made current, with helpers that build objects the way commands do.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"

namespace plinthora::testing {

class SketchTest : public ::testing::Test {
 public:
  SketchTest() {
    document_.pages.push_back(CreateSketch(&document_));
    sketch_ = document_.pages.front().get();
    SetCurrentSketch(sketch_);
  }
  ~SketchTest() override { SetCurrentSketch(nullptr); }

  Sketch& sketch() { return *sketch_; }

  SketchObject* Point(double x, double y) {
    ConstructRequest request;
    ConstructOutcome outcome = Construct(sketch(), std::move(request));
    EXPECT_NE(outcome.object, nullptr);
    outcome.object->point() = {x, y};
    RecomputeObject(sketch(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // Constructs (finding duplicates) and recomputes a new object.
  SketchObject* Make(Construction construction, std::vector<SketchObject*> parents, std::vector<std::uint32_t> data = {}) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    request.data = std::move(data);
    ConstructOutcome outcome = Construct(sketch(), std::move(request));
    EXPECT_NE(outcome.object, nullptr);
    if (outcome.object && outcome.flags == 0) RecomputeObject(sketch(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // Moves a free point and recomputes everything that depends on it.
  void MovePoint(SketchObject* point, double x, double y) {
    point->point() = {x, y};
    point->nextMoved = nullptr;
    std::vector<DependentEntry> dependents;
    ASSERT_EQ(CollectDependents(sketch(), point, dependents), kOk);
    RecomputeDependents(sketch(), dependents, nullptr, false);
    RecomputeObject(sketch(), *point, nullptr, true);
  }

  static Vec2 At(const SketchObject* point) { return {point->point().x, point->point().y}; }

 private:
  Document document_;
  Sketch* sketch_ = nullptr;
};

// Uniform doubles for random configurations (fixed seeds: every run sees the same cases).
class RandomPlane {
 public:
  explicit RandomPlane(std::uint64_t seed) : engine_(seed) {}
  double Coordinate(double limit = 1000) { return std::uniform_real_distribution<double>(-limit, limit)(engine_); }
  double Positive(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  Vec2 PointIn(double limit = 1000) { return {Coordinate(limit), Coordinate(limit)}; }

 private:
  std::mt19937_64 engine_;
};

// Distance from p to the line through a and b.
inline double DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = Sub(b, a);
  return std::fabs(Cross(d, Sub(p, a))) / std::sqrt(Dot(d, d));
}

// The scale of a configuration, for relative tolerances.
inline double ScaleOf(std::initializer_list<double> values) {
  double scale = 1;
  for (double v : values) scale = std::max(scale, std::fabs(v));
  return scale;
}

}  // namespace plinthora::testing
