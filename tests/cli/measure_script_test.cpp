// Measurements through the script language: the Measure commands by name, printed values and texts,
// precisions and units.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "script_run.h"
#include "values/units.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// A 3-4-5 triangle: B(300,0) to C(0,400) is 500, and the text names the points by their labels,
// BC, with two decimals.
TEST(MeasureScripts, TheDistanceOfATriangleSide) {
  const RunResult run =
      RunScript("A = Point(0,0)\nB = Point(300,0)\nC = Point(0,400)\nm = Distance(B,C)\nunits pixels\nprint m\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 1u);
  const std::string& line = run.lines[0];
  EXPECT_TRUE(Contains(line, "\"kind\": \"Distance Measurement\", \"class\": \"Measurement\", \"construction\": 41"))
      << line;
  EXPECT_TRUE(Contains(line, "\"value\": 500, \"text\": \"")) << line;
  // The units follow the statement that changed them; the name comes from the points' labels,
  // which are their script names.
  EXPECT_TRUE(Contains(line, "\"text\": \"BC = 500.00 pixels\"}")) << line;
}

TEST(MeasureScripts, TextsFollowTheLabelsTheyName) {
  // Renaming an endpoint renames the measurement of the point and that of the segment named after
  // it; undoing the rename names them back.
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(300,0)\nC = Point(0,400)\n_s = Segment(A,B)\n_m = Distance(B,C)\n_l = Length(_s)\n"
      "units pixels\nlabel B \"Q\"\nprint _m\nprint _l\nundo\nprint _m\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_TRUE(Contains(run.lines[0], "\"text\": \"QC = 500.00 pixels\"")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "AQ = 300.00 pixels\"")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], "\"text\": \"BC = 500.00 pixels\"")) << run.lines[2];
}

// _p has no label, so its name never shows in the text and only q is checked at the start.
TEST(MeasureScripts, NamesStartingWithAnUnderscoreAreNotLabels) {
  const RunResult run = RunScript("_p = Point(0,0)\nq = Point(0,30)\nunits pixels\nm = Distance(q,_p)\nprint m\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(Contains(run.lines[0], "\"text\": \"q")) << run.lines[0];
  EXPECT_FALSE(Contains(run.lines[0], "_p")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[0], " = 30.00 pixels\"}")) << run.lines[0];
}

TEST(MeasureScripts, EveryMeasureCommandByName) {
  // A at the origin, B at (100,0), C at (100,100) and D at (200,0) give the expected values below:
  // the triangle's perimeter is 100 + 100 + 100√2, its area 100·100/2 = 5000, and the eighth-turn
  // arc of radius 100 is 25π long.
  const std::string points =
      "A = Point(0,0)\nB = Point(100,0)\nC = Point(100,100)\nD = Point(200,0)\nunits pixels\n"
      "s = Segment(A,B)\nt = Segment(A,C)\nc = Circle(A,B)\np = Polygon(A,B,C)\na = ArcCentre(A,B,C)\n";
  // The arc runs clockwise on the screen from B about A towards C: an eighth of a turn.
  struct Case {
    const char* statement;
    // A value of std::nullopt marks a case the tool must refuse, with exit status 2.
    std::optional<double> value;  // nothing: the objects are refused
  };
  constexpr double kPi = std::numbers::pi;
  const Case cases[] = {
      {"m = Length(s)", 100},
      {"m = Distance(A, B)", 100},
      {"m = Distance(C, s)", 100},
      {"m = Perimeter(p)", 200 + 100 * std::sqrt(2.0)},
      {"m = Circumference(c)", 200 * kPi},
      {"m = Angle(B, A, C)", 45},
      {"m = Area(p)", 5000},
      {"m = ArcAngle(a)", 45},
      {"m = ArcLength(a)", 25 * kPi},
      {"m = Slope(t)", -1},
      {"m = Radius(c)", 100},
      {"m = Ratio(t, s)", std::sqrt(2.0)},
      {"m = Ratio(A, B, D)", 2},
      {"m = ArcAngle(c, B, D)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const RunResult run = RunScript(points + c.statement + "\nprint m\n");
    if (!c.value) {
      EXPECT_EQ(run.status, 2) << "D is not on the circle";
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u);
    // The offset of 9 skips `"value": `, and strtod stops at the comma that follows the number.
    const std::size_t at = run.lines[0].find("\"value\": ");
    ASSERT_NE(at, std::string::npos) << run.lines[0];
    // The tolerance is relative to the expected value, and fabs keeps it positive for the slope of
    // -1.
    EXPECT_NEAR(std::strtod(run.lines[0].c_str() + at + 9, nullptr), *c.value, 1e-9 * std::fabs(*c.value)) << run.lines[0];
  }
}

// A vertical line has no slope, so the value prints as null and the text as undefined; the arc
// through three points on one line has an infinite radius, printed as 1e999.
TEST(MeasureScripts, UndefinedAndInfiniteValues) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(0,100)\nl = Line(A,B)\nm = Slope(l)\nprint m\n"
      "C = Point(50,0)\nD = Point(100,0)\na = Arc3(A,C,D)\nr = Radius(a)\nprint r\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_TRUE(Contains(run.lines[0], "\"value\": null, \"text\": \"")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[0], " = undefined\"}")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"value\": 1e999,")) << run.lines[1];
}

// Both ends at (5,5) still give an existing segment, measured as 0.
TEST(MeasureScripts, CoincidentSegmentEndsMeasureZero) {
  const RunResult run = RunScript("A = Point(5,5)\nB = Point(5,5)\ns = Segment(A,B)\nm = Length(s)\nprint m\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(Contains(run.lines[0], "\"exists\": true")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[0], "\"value\": 0,")) << run.lines[0];
}

// Each measurement keeps the precision in force when it was made: m two decimals, n four, k none,
// r one; precision 6 and the unknown kind length fail without stopping the run.
TEST(MeasureScripts, PrecisionsApplyToNewMeasurements) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(300,0)\nC = Point(0,100)\nunits pixels\nm = Distance(A,B)\nprecision distance 4\n"
      "n = Distance(A,B)\nprecision angle 0\nk = Angle(B,A,C)\nprecision other 1\nr = Ratio(A,B,A)\n"
      "precision distance 6\nprecision length 2\nprint m n k r\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 12: a precision is a whole number of digits from 0 to 5")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 13: unknown precision length")) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_TRUE(Contains(run.lines[0], " = 300.00 pixels\"")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], " = 300.0000 pixels\"")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], " = 90deg\"")) << run.lines[2];
  EXPECT_TRUE(Contains(run.lines[3], " = 0.0\"")) << run.lines[3];
}

// m is 50 for (30,40); the circle's radius follows m to 100 after B moves to (60,80); the menu
// then shows Construct Point, so the two undos took back the circle and the measurement, and
// printing c fails.
TEST(MeasureScripts, AMeasurementIsOneUndoStepAndMeasuredRadiiFollow) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(30,40)\nO = Point(300,300)\nm = Distance(A,B)\nprint menu undo\n"
      "c = CircleR(O, m)\nprint c\nset B 60 80\nprint c\nundo\nundo\nprint menu undo\nprint c\n");
  EXPECT_EQ(run.status, 2) << "c is gone after the undo";
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0], "&Undo Construct Distance Measurement");
  EXPECT_TRUE(Contains(run.lines[1], "\"r\": 50}")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], "\"r\": 100}")) << run.lines[2];
  EXPECT_EQ(run.lines[3], "&Undo Construct Point");
}

// Angle with two points and Length of a point each fail with a message naming what the measurement
// needs.
TEST(MeasureScripts, WrongObjectsAreRefused) {
  const RunResult run = RunScript("A = Point(0,0)\nB = Point(30,40)\nm = Angle(A,B)\nn = Length(A)\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 3: this measurement needs three points, the vertex second")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 4: this measurement needs segments")) << run.errors;
}

}  // namespace
}  // namespace plinthora::cli
