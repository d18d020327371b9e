// Screen rounding against its definition, floor(value + 0.5) clamped to the screen range, at the
// places where a rounding rule could slip: halves, the ulps either side of whole numbers and of
// halves, negatives, the limits, infinities and not-a-number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/geometry_types.h"

namespace plinthora {
namespace {

std::int16_t Definition(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::floor(value + 0.5);
  return static_cast<std::int16_t>(std::clamp(r, -static_cast<double>(kScreenLimit), static_cast<double>(kScreenLimit)));
}

TEST(ScreenRounding, AgreesWithFloorOfValuePlusHalfClamped) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                29999.5, -29999.5, 30000.0, -30000.0, 30000.5, -30000.5, 30001.0, -30001.0, 1e9, -1e9,
                                1e300, -1e300, kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min()};
  for (double whole = -40.0; whole <= 40.0; whole += 1) {
    for (double base : {whole, whole + 0.5, whole - 29990.0, whole + 29990.0}) {
      values.push_back(base);
      values.push_back(std::nextafter(base, kInfinity));
      values.push_back(std::nextafter(base, -kInfinity));
    }
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-40000, 40000);
  for (int i = 0; i < 20000; ++i) values.push_back(wide(random));
  for (const double value : values) {
    EXPECT_EQ(ToScreen(value), Definition(value)) << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace plinthora
