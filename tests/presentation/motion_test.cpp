#include "presentation/motion.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "core/construct.h"
#include "geometry/path_types.h"
#include "support/sketch_fixture.h"
#include "values/calculations.h"
#include "values/coordinate_commands.h"
#include "values/coordinate_systems.h"

namespace plinthora {
namespace {

using C = Construction;

class MotionTest : public test::SketchTest {
 protected:
  Result Animate(std::vector<SketchObject*> objects, MotionSettings settings = {}) {
    return AnimateObjects(sketch(), objects, settings);
  }
  // Fires the timer every 16 ms for `count` ticks.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      clock_ += kMotionTickMs;
      MotionTick(sketch(), clock_);
    }
  }
  static double Medium() { return 3 * TheEngine().preferences.motionBaseSpeed; }
  std::int64_t clock_ = 1000;
};

// A point on the segment from (0,0) to (100,0) runs by the medium speed each tick; the oracle is
// where the way gone puts it: modulo the length forward and backward, a triangle wave when it
// turns back at the ends.
TEST_F(MotionTest, PointOnSegmentWrapsOrTurnsBackAtItsEnds) {
  struct Case {
    const char* name;
    MotionDirection direction;
    std::function<double(double start, double way)> expected;
  };
  const Case cases[] = {
      {"forward wraps", MotionDirection::kForward, [](double s, double w) { return std::fmod(s + w, 100.0); }},
      {"backward wraps", MotionDirection::kBackward,
       [](double s, double w) { return std::fmod(std::fmod(s - w, 100.0) + 100.0, 100.0); }},
      {"bidirectional reflects", MotionDirection::kBidirectional,
       [](double s, double w) {
         const double r = std::fmod(s + w, 200.0);
         return r <= 100 ? r : 200 - r;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SketchObject* a = Point(0, 0);
    SketchObject* b = Point(100, 0);
    SketchObject* segment = Make(C::kSegment, {a, b});
    SketchObject* p = PointOn(segment, 0.9);
    ASSERT_EQ(Animate({p}, {.direction = c.direction}), kOk);
    bool wrapped = false;
    double previous = At(p).x;
    for (int n = 1; n <= 200; ++n) {
      Ticks(1);
      SCOPED_TRACE(n);
      // Wrapping makes the two ends one place: compare around the segment there.
      const double off = std::abs(At(p).x - c.expected(90, n * Medium()));
      const bool wraps = c.direction != MotionDirection::kBidirectional;
      ASSERT_LT(wraps ? std::min(off, 100 - off) : off, 1e-6) << At(p).x;
      ASSERT_EQ(At(p).y, 0);
      if (std::abs(At(p).x - previous) > 50) wrapped = true;
      previous = At(p).x;
    }
    EXPECT_EQ(wrapped, c.direction != MotionDirection::kBidirectional) << "only wrapping jumps to the other end";
    StopMotions(sketch(), {}, true, false);
  }
}

// Stopping leaves every object where the last tick put it, and later firings change nothing.
TEST_F(MotionTest, StopLeavesEverythingWhereItIs) {
  SketchObject* o = Point(200, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(300, 200)});
  SketchObject* p = PointOn(circle, 0.3);
  SketchObject* free = Point(50, 60);
  ASSERT_EQ(Animate({p, free}), kOk);
  Ticks(25);
  EXPECT_TRUE(MotionsRunning(sketch()));
  StopMotions(sketch(), {}, true, true);
  EXPECT_FALSE(MotionsRunning(sketch()));
  EXPECT_EQ(SelectionCount(sketch()), 2u) << "the stopped objects are selected";
  const auto before = test::Snapshot(sketch());
  Ticks(25);
  EXPECT_EQ(test::Snapshot(sketch()), before);
}

// Each tick recomputes what depends on the moved point: the midpoint of a segment from a point
// running around a circle stays the midpoint, and the running point stays on its circle.
TEST_F(MotionTest, TickRecomputesDependents) {
  SketchObject* o = Point(200, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(300, 200)});
  SketchObject* d = PointOn(circle, 0);
  SketchObject* f = Point(400, 400);
  SketchObject* segment = Make(C::kSegment, {d, f});
  SketchObject* m = Make(C::kMidpoint, {segment});
  ASSERT_EQ(Animate({m}), kOk) << "a dependent point animates its parents";
  EXPECT_NE(MotionOf(sketch(), *d), nullptr);
  EXPECT_NE(MotionOf(sketch(), *f), nullptr) << "both movable ends of its segment run";
  EXPECT_EQ(MotionOf(sketch(), *m), nullptr);
  for (int n = 0; n < 100; ++n) {
    Ticks(1);
    SCOPED_TRACE(n);
    ASSERT_NEAR(std::hypot(At(d).x - 200, At(d).y - 200), 100, 1e-9);
    ASSERT_NEAR(At(m).x, (At(d).x + At(f).x) / 2, 1e-9);
    ASSERT_NEAR(At(m).y, (At(d).y + At(f).y) / 2, 1e-9);
  }
  EXPECT_GT(std::hypot(At(d).x - 300, At(d).y - 200), 10) << "the point went round the circle";
}

// A unit point slides along its axis: the unit length swings between max(1, u0 - 75) and 150
// pixels above that, turning back at both ends, and the system follows it every tick.
TEST_F(MotionTest, AUnitPointRescalesItsSystemBetweenItsBounds) {
  const BatchOutcome made = DefineCoordinateSystem(sketch(), SystemForm::kNew, {});
  ASSERT_EQ(made.result, kOk);
  SketchObject* system = made.results.back();
  SketchObject* unit = nullptr;
  for (SketchObject* o : made.results) {
    if (IsAnimatableUnitPoint(*o)) unit = o;
  }
  ASSERT_NE(unit, nullptr);
  const double u0 = UnitPointDistance(*unit);
  ASSERT_EQ(Animate({unit}), kOk);
  EXPECT_NE(MotionOf(sketch(), *unit), nullptr);
  const double low = std::max(1.0, u0 - 75), high = low + 150;
  double expected = u0, step = Medium();
  for (int n = 0; n < 400; ++n) {
    Ticks(1);
    expected += step;
    if (expected > high) {
      expected = 2 * high - expected;
      step = -step;
    } else if (expected < low) {
      expected = 2 * low - expected;
      step = -step;
    }
    SCOPED_TRACE(n);
    ASSERT_NEAR(UnitPointDistance(*unit), expected, 1e-9);
    ASSERT_NEAR(CoordinateSystemIf(system->payload)->ux, expected, 1e-9) << "the system follows";
    ASSERT_NEAR(At(unit).x - CoordinateSystemIf(system->payload)->ox, expected, 1e-9);
  }
  StopMotions(sketch(), {}, true, false);
  EXPECT_EQ(MotionOf(sketch(), *unit), nullptr);
}

// A discrete parameter from 0 to 10 by 1 a second takes every whole value at one-second
// intervals and then starts again; bidirectional, it turns back at both ends.
TEST_F(MotionTest, DiscreteParameterStepsWrapsAndReflects) {
  struct Case {
    const char* name;
    int direction;
    std::vector<double> values;  // at 0 s, 1 s, 2 s, ...
  };
  const Case cases[] = {
      {"increasing", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2}},
      {"bidirectional", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SketchObject* p = NewParameter(sketch(), "p", 0, NumberUnit::kNone).object;
    ASSERT_NE(p, nullptr);
    ParameterSettingsValues settings = ParameterSettings(sketch(), *p);
    settings.domainFrom = 0;
    settings.domainTo = 10;
    settings.changeBy = 1;
    settings.period = 1;
    settings.continuous = false;
    settings.direction = c.direction;
    SetParameterSettings(sketch(), *p, settings);
    ASSERT_EQ(Animate({p}), kOk);
    const auto value = [&] { return CalculationIf(p->payload)->value; };
    // The first change comes with the first tick, then one a second.
    for (std::size_t second = 0; second < c.values.size(); ++second) {
      SCOPED_TRACE(second);
      Ticks(1);
      EXPECT_EQ(value(), c.values[second]);
      Ticks(61);  // 62 ticks of 16 ms = 992 ms: no change yet
      EXPECT_EQ(value(), c.values[second]);
      clock_ += 1000 - 62 * kMotionTickMs;  // to the next whole second minus one tick
    }
    StopMotions(sketch(), {}, true, false);
  }
}

// Random motion uses the engine's generator: the same seed gives the same way, and a random
// parameter never leaves its domain.
TEST_F(MotionTest, RandomMotionIsReproducibleAndStaysInItsDomain) {
  SketchObject* free = Point(400, 300);
  const auto run = [&] {
    SeedRandom(12345);
    MovePoint(free, 400, 300);
    EXPECT_EQ(Animate({free}), kOk);
    std::vector<Vec2> way;
    for (int n = 0; n < 300; ++n) {
      Ticks(1);
      way.push_back(At(free));
    }
    StopMotions(sketch(), {}, true, false);
    return way;
  };
  const std::vector<Vec2> first = run();
  EXPECT_EQ(run(), first);
  for (const Vec2& v : first) {
    // The edge bending keeps the point near the visible area.
    EXPECT_GT(v.x, -50);
    EXPECT_LT(v.x, 850);
  }

  SketchObject* p = NewParameter(sketch(), "r", 3, NumberUnit::kNone).object;
  ParameterSettingsValues settings = ParameterSettings(sketch(), *p);
  settings.domainFrom = -2;
  settings.domainTo = 5;
  settings.direction = 3;
  settings.continuous = false;
  settings.period = 0.001;
  SetParameterSettings(sketch(), *p, settings);
  ASSERT_EQ(Animate({p}), kOk);
  for (int n = 0; n < 5000; ++n) {
    Ticks(1);
    const double v = CalculationIf(p->payload)->value;
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 5);
  }
}

// Three Faster presses double a speed, three Slower halve it; speeds stop at the floor.
TEST_F(MotionTest, FasterAndSlowerByTheCubeRootOfTwo) {
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(100, 0)});
  SketchObject* p = PointOn(segment, 0.5);
  ASSERT_EQ(Animate({p}), kOk);
  const double start = MotionOf(sketch(), *p)->speed;
  for (int i = 0; i < 3; ++i) SetMotionSpeed(sketch(), {}, true, kMotionFaster, true);
  EXPECT_NEAR(MotionOf(sketch(), *p)->speed, 2 * start, 1e-12);
  for (int i = 0; i < 6; ++i) SetMotionSpeed(sketch(), {}, true, kMotionSlower, true);
  EXPECT_NEAR(MotionOf(sketch(), *p)->speed, start / 2, 1e-12);
  for (int i = 0; i < 200; ++i) SetMotionSpeed(sketch(), {}, true, kMotionSlower, true);
  EXPECT_EQ(MotionOf(sketch(), *p)->speed, kMotionSpeedFloor * TheEngine().preferences.motionBaseSpeed);
  // Reverse runs the other way by the same step.
  SetMotionSpeed(sketch(), {}, true, 1, false);
  const double x0 = At(p).x;
  Ticks(1);
  const double forward = At(p).x - x0;
  ReverseMotions(sketch(), {}, true);
  Ticks(1);
  EXPECT_NEAR(At(p).x, x0, 1e-9);
  EXPECT_NEAR(forward, Medium(), 1e-9);
  // Paused motions keep their state.
  PauseAllMotions(sketch(), true);
  Ticks(10);
  EXPECT_NEAR(At(p).x, x0, 1e-9);
  PauseAllMotions(sketch(), false);
  Ticks(1);
  EXPECT_NEAR(At(p).x, x0 - Medium(), 1e-9);
}

// A once-only motion ends by itself where it started, after one way round.
TEST_F(MotionTest, OnceOnlyEndsWhereItStarted) {
  SketchObject* o = Point(200, 200);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {o, Point(300, 200)});
  SketchObject* p = PointOn(circle, 1.0);
  const Vec2 start = At(p);
  ASSERT_EQ(Animate({p}, {.once = true}), kOk);
  const int ticks = static_cast<int>(std::ceil(2 * std::numbers::pi * 100 / Medium()));
  Ticks(ticks - 1);
  EXPECT_TRUE(MotionsRunning(sketch()));
  Ticks(1);
  EXPECT_FALSE(MotionsRunning(sketch()));
  EXPECT_NEAR(At(p).x, start.x, 1e-9);
  EXPECT_NEAR(At(p).y, start.y, 1e-9);
}

// Deleting what moves (or the path it runs on) ends its motion; undoing the deletion brings the
// objects back standing still. Every command still works on the list afterwards.
TEST_F(MotionTest, DeletedObjectsEndTheirMotions) {
  struct Case {
    const char* name;
    bool deletePath;
  };
  for (const Case c : {Case{"the point", false}, Case{"its path", true}}) {
    SCOPED_TRACE(c.name);
    SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(100, 0)});
    SketchObject* p = PointOn(segment, 0.5);
    SketchObject* free = Point(300, 300);
    ASSERT_EQ(Animate({p, free}), kOk);
    Ticks(3);
    DeselectAll(sketch());
    Select(sketch(), c.deletePath ? *segment : *p);
    ASSERT_EQ(DeleteSelection(sketch()), kOk);
    SetMotionSpeed(sketch(), {}, true, kMotionFaster, true);
    ReverseMotions(sketch(), {}, true);
    Ticks(3);
    EXPECT_EQ(sketch().motionCount, 1) << "the free point still runs";
    EXPECT_NE(MotionOf(sketch(), *free), nullptr);
    StopMotions(sketch(), {}, true, true);
    EXPECT_EQ(sketch().motionCount, 0);
    test::CheckStructure(sketch());
  }
}

}  // namespace
}  // namespace plinthora
