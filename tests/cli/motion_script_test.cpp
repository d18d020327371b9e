// Motion through the script language: animate, tick, stop, pause, faster, slower, reverse.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script_run.h"

namespace plinthora::cli {
namespace {

using test::RunResult;
using test::RunScript;

double Number(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\": ");
  return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size() + 4));
}

const std::string kSegment = "A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nP = PointOn(s, 0.5)\n";
// Medium speed: 3 x the base speed of 0.6 pixels per tick.
constexpr double kMedium = 1.8;

// The x of P after each script tail: ticks of 16 ms move it by the medium speed along the segment;
// stop, pause and reverse hold or turn it, faster x 3 doubles the speed.
TEST(MotionScripts, AnimatedPointFollowsTheScriptClock) {
  struct Case {
    const char* tail;
    double x;
  };
  const Case cases[] = {
      {"animate P\ntick 10\n", 50 + 10 * kMedium},
      {"animate P\ntick 0\n", 50},
      {"animate P backward\ntick 10\n", 50 - 10 * kMedium},
      {"animate P\ntick 10\nstop\ntick 10\n", 50 + 10 * kMedium},
      {"animate P\ntick 5\npause on\ntick 50\npause off\ntick 5\n", 50 + 10 * kMedium},
      {"animate P\ntick 10\nreverse\ntick 10\n", 50},
      {"animate P\nfaster\nfaster\nfaster\ntick 10\n", 50 + 20 * kMedium},
      {"animate P\ntick 50\n", 50 + 50 * kMedium - 100},
      {"animate P bidirectional\ntick 50\n", 200 - (50 + 50 * kMedium)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const RunResult run = RunScript(kSegment + c.tail + "print P\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NEAR(Number(run.lines[0], "x"), c.x, 1e-9) << run.lines[0];
    EXPECT_EQ(Number(run.lines[0], "y"), 0);
  }
}

TEST(MotionScripts, WhatCannotBeAnimatedIsRefused) {
  for (const char* tail : {"animate s\n", "animate\n", "tick -5\n", "pause maybe\n", "animate Q\n"}) {
    SCOPED_TRACE(tail);
    const RunResult run = RunScript(kSegment + tail);
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(run.errors.empty());
  }
}

}  // namespace
}  // namespace plinthora::cli
