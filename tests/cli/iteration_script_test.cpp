// Iteration through the script language: the samples `samples` prints follow the iterates of the
// maps, computed here with plain arithmetic; `print` counts what drawing visits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "script_run.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunScript;

double NumberField(const std::string& line, const std::string& name) {
  const std::size_t at = line.find("\"" + name + "\": ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << name << " in " << line;
    return NAN;
  }
  return std::strtod(line.c_str() + at + name.size() + 4, nullptr);
}

TEST(IterationScripts, RotationsByAWholeFractionOfATurnComeBackAndTheSeedStays) {
  for (int n : {3, 5, 8}) {
    SCOPED_TRACE(n);
    const std::string script = "O = Point(200,200)\nP = Point(300,200)\nmark centre O\nQ = Rotate(P, " +
                               std::to_string(360.0 / n) + ")\nR = Iterate(" + std::to_string(n) +
                               ", [P -> Q])\nsamples R\nT = TerminalPoint(R)\nprint T\nprint P\n";
    const test::RunResult run = RunScript(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), static_cast<std::size_t>(n) + 2);
    for (int i = 0; i < n; ++i) {
      // Sample i is the seed turned i + 2 times (its first image is already one turn on).
      const double angle = 2 * std::numbers::pi * (i + 2) / n;
      const std::string& line = run.lines[static_cast<std::size_t>(i)];
      EXPECT_NEAR(NumberField(line, "x"), 200 + 100 * std::cos(angle), 1e-9) << line;
      EXPECT_NEAR(NumberField(line, "y"), 200 - 100 * std::sin(angle), 1e-9) << line;
    }
    // The terminal point is the last sample, n turns on: the first image again.
    const std::string& terminal = run.lines[static_cast<std::size_t>(n)];
    EXPECT_EQ(NumberField(terminal, "x"), NumberField(run.lines[static_cast<std::size_t>(n) - 1], "x"));
    EXPECT_NEAR(NumberField(terminal, "x"), 200 + 100 * std::cos(2 * std::numbers::pi / n), 1e-9);
    EXPECT_TRUE(Contains(run.lines.back(), "\"x\": 300, \"y\": 200")) << run.lines.back();
    EXPECT_TRUE(Contains(run.lines[static_cast<std::size_t>(n)], "is the final point in the iterated images of")) << run.lines[static_cast<std::size_t>(n)];
  }
}

TEST(IterationScripts, DepthsOptionsAndErrors) {
  const test::RunResult run = RunScript(
      "A = Point(100,400)\nB = Point(500,400)\nP = Point(300,100)\nmark centre A\nX = Dilate(P, 1, 2)\n"
      "mark centre B\nY = Dilate(P, 1, 2)\nR = Iterate(3, [P -> X], [P -> Y], final, points)\nprint R\n"
      "depth R 2\nprint R\nundo\nS = Iterate(2, [P -> P])\nU = Iterate(2, [P -> A])\n");
  ASSERT_EQ(run.lines.size(), 6u);
  // Two maps, depth 3, final iteration only: 8 of the 14 samples of each image are drawn.
  EXPECT_TRUE(Contains(run.lines[0], "This iteration rule maps Point P to Points X, Y with 2 mappings.")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"samples\": 8")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[4], "\"samples\": 4")) << run.lines[4];
  EXPECT_TRUE(Contains(run.errors, "line 13: iterating this mapping produces no new images")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 14: image points must be points that depend on the pre-image points")) << run.errors;
}

}  // namespace
}  // namespace plinthora::cli
