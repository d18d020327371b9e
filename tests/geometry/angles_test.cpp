/*
 * Checks the angle helpers against the standard library. AngleBetween is compared with atan2 of
 * the cross and dot products of its two arms, on random triples and on cases placed just inside
 * and just outside its tolerance bands. PseudoAngle is checked for its eight octant values and for
 * keeping the order of screen angles. DirectionAngle is checked against the screen convention in
 * which y grows downwards. Random input comes from test::RandomPlane with fixed seeds, so a
 * failure repeats, and SCOPED_TRACE names the iteration or case it came from.
 */
#include "geometry/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using test::RandomPlane;

constexpr double kPi = std::numbers::pi;

// The arms run from the vertex o, so the reference angle atan2(cross, dot) is signed and lies in
// (-pi, pi]. The ratio is dot / |u|^2, checked with a relative tolerance plus 1e-12 because it can
// be close to zero.
TEST(AngleBetween, AgreesWithAtan2OnRandomAngles) {
  RandomPlane random(11);
  for (int i = 0; i < 5000; ++i) {
    const Vec2 a = random.PointIn(), o = random.PointIn(), b = random.PointIn();
    const Vec2 u = Sub(a, o), v = Sub(b, o);
    const double expected = std::atan2(Cross(u, v), Dot(u, v));
    const AngleResult angle = AngleBetween(a, o, b);
    SCOPED_TRACE(i);
    // ASSERT ends the test on the first random triple that lands inside a band, since every value
    // check below assumes both arms are defined.
    ASSERT_TRUE(angle.defined);
    ASSERT_TRUE(angle.pairDefined);
    EXPECT_NEAR(angle.angle, expected, 1e-12);
    EXPECT_NEAR(angle.cosine, std::cos(expected), 1e-12);
    EXPECT_NEAR(angle.sine, std::sin(expected), 1e-12);
    EXPECT_NEAR(angle.ratio, Dot(u, v) / Dot(u, u), 1e-9 * std::fabs(Dot(u, v) / Dot(u, u)) + 1e-12);
    EXPECT_EQ(angle.turn, Cross(u, v) > 0 ? 1 : -1);
  }
}

TEST(AngleBetween, ToleranceBands) {
  // 0.0004 bounds |u|^2, dot^2 + cross^2 and |cross|; each case sits just inside or outside a band.
  struct Case {
    const char* name;
    Vec2 a, o, b;
    bool defined, pairDefined;
    int turn;
    double angle;
  };
  // sqrt(0.0004) is 0.02, so the arms are 0.0198 and 0.0202 long and |u|^2 is about 0.000392 and
  // 0.000408.
  const double inside = std::sqrt(0.0004) * 0.99;   // |u|^2 just below 0.0004
  const double outside = std::sqrt(0.0004) * 1.01;  // just above
  // With u = (10, 0) and v = (10, 0.00003) the cross product is 0.0003, inside the band, so turn
  // is 0 although the angle is still atan2(0.0003, 100); v = (10, 0.00005) gives 0.0005 and turn
  // 1. A second arm of zero length keeps defined true and clears only pairDefined.
  const Case cases[] = {
      {"short first arm", {inside, 0}, {0, 0}, {0, 100}, false, true, 1, kPi / 2},
      {"first arm just long enough", {outside, 0}, {0, 0}, {0, 100}, true, true, 1, kPi / 2},
      {"right angle clockwise on screen", {10, 0}, {0, 0}, {0, 10}, true, true, 1, kPi / 2},
      {"right angle counter-clockwise", {10, 0}, {0, 0}, {0, -10}, true, true, -1, -kPi / 2},
      {"cross below the turn band", {10, 0}, {0, 0}, {10, 0.00003}, true, true, 0, std::atan(0.0003 / 100)},
      {"cross above the turn band", {10, 0}, {0, 0}, {10, 0.00005}, true, true, 1, std::atan(0.0005 / 100)},
      {"straight angle", {10, 0}, {0, 0}, {-10, 0}, true, true, 0, kPi},
      {"behind and below", {10, 0}, {0, 0}, {-10, 1}, true, true, 1, kPi - std::atan(0.1)},
      {"behind and above", {10, 0}, {0, 0}, {-10, -1}, true, true, -1, -kPi + std::atan(0.1)},
      {"second arm at the vertex", {10, 0}, {0, 0}, {0, 0}, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AngleResult angle = AngleBetween(c.a, c.o, c.b);
    EXPECT_EQ(angle.defined, c.defined);
    EXPECT_EQ(angle.pairDefined, c.pairDefined);
    EXPECT_EQ(angle.turn, c.turn);
    EXPECT_NEAR(angle.angle, c.angle, 1e-12);
  }
}

// The fixed cases pin one integer per octant and 0 for a point at the centre itself. The random
// part checks that results stay in [0, 8) and order points as atan2 mapped to [0, 2 pi) does.
TEST(PseudoAngle, GrowsWithTheScreenAngle) {
  struct Case {
    Vec2 p;
    double pseudo;
  };
  // Clockwise on the screen from the positive x axis (y grows downwards).
  const Case cases[] = {{{1, 0}, 0}, {{1, 1}, 1}, {{0, 1}, 2}, {{-1, 1}, 3}, {{-1, 0}, 4},
                        {{-1, -1}, 5}, {{0, -1}, 6}, {{1, -1}, 7}, {{0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
    EXPECT_DOUBLE_EQ(PseudoAngle({0, 0}, c.p), c.pseudo);
  }
  RandomPlane random(12);
  for (int i = 0; i < 5000; ++i) {
    const Vec2 c = random.PointIn(), p = random.PointIn(), q = random.PointIn();
    auto screenAngle = [&](Vec2 x) {
      double angle = std::atan2(x.y - c.y, x.x - c.x);
      return angle < 0 ? angle + 2 * kPi : angle;
    };
    const double pp = PseudoAngle(c, p), pq = PseudoAngle(c, q);
    ASSERT_GE(pp, 0);
    ASSERT_LT(pp, 8);
    // Pairs whose screen angles differ by 1e-9 or less are skipped, so only a clear strict order
    // is compared.
    if (std::fabs(screenAngle(p) - screenAngle(q)) > 1e-9) {
      ASSERT_EQ(pp < pq, screenAngle(p) < screenAngle(q)) << i;
    }
  }
}

// A point below the centre on the screen has the larger y, which gives +pi/2.
TEST(DirectionAngle, IsTheScreenAngleFromTheCentre) {
  EXPECT_DOUBLE_EQ(DirectionAngle({5, 5}, {5, 15}), kPi / 2);  // below the centre on the screen
  EXPECT_DOUBLE_EQ(DirectionAngle({5, 5}, {5, -5}), -kPi / 2);
  EXPECT_DOUBLE_EQ(DirectionAngle({5, 5}, {-5, 5}), kPi);
}

}  // namespace
}  // namespace plinthora
