// Geometry through the script language, as a user of plinthora-cli sees it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "script_run.h"
#include "support/printers.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// The circle about A through B has radius 100, and the line through A and B is y = 0, so the two
// roots are x = -100 and x = 100.
TEST(GeometryScripts, LineThroughTheCentreMeetsTheCircleTwice) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(100,0)\nc = Circle(A,B)\nl = Line(A,B)\nX = Intersect(l,c)\nprint X\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // One print of a two-root intersection gives two lines, both named X.
  ASSERT_EQ(run.lines.size(), 2u);
  // Construction 11 takes the root earlier along the line (from A towards B), 12 the later one.
  EXPECT_TRUE(Contains(run.lines[0], "\"construction\": 11")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[0], "\"x\": -100, \"y\": 0")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"construction\": 12")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[1], "\"x\": 100, \"y\": 0")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[0], "\"name\": \"X\"") && Contains(run.lines[1], "\"name\": \"X\""));
}

TEST(GeometryScripts, DegenerateCasesPrintTheirReason) {
  struct Case {
    const char* name;
    std::string script;
    std::string reason;
  };
  // Both reasons start with a space, and the check below matches them inside the quoted reason
  // field exactly as written.
  const std::string intersect = " It does not currently exist because its parents do not intersect.";
  const std::string coincident = " It does not currently exist because its parents are coincident.";
  const Case cases[] = {
      {"parallel lines", "A = Point(0,0)\nB = Point(100,0)\nC = Point(0,50)\nD = Point(100,50)\nX = Intersect(Line(A,B), Line(C,D))\n", ""},
      {"parallel", "A = Point(0,0)\nB = Point(100,0)\nC = Point(0,50)\nD = Point(100,50)\nl = Line(A,B)\nm = Line(C,D)\nX = Intersect(l,m)\nprint X\n", intersect},
      {"just beyond tangency", "A = Point(0,0)\nB = Point(100,0)\nc = Circle(A,B)\nE = Point(0,100.0003)\nF = Point(50,100.0003)\nt = Line(E,F)\nX = Intersect(t,c)\nprint X\n", intersect},
      {"coincident centre and point", "A = Point(5,5)\nB = Point(5,5)\nc = Circle(A,B)\nprint c\n", coincident},
      {"coincident segment ends", "A = Point(5,5)\nB = Point(5,5)\ns = Segment(A,B)\nprint s\n", coincident},
      {"concentric circles", "A = Point(0,0)\nB = Point(100,0)\nC = Point(50,0)\nc = Circle(A,B)\nd = Circle(A,C)\nX = Intersect(c,d)\nprint X\n", intersect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunScript(c.script);
    // An empty reason marks a script that must fail, here because Line(...) written inside
    // Intersect is rejected.
    if (c.reason.empty()) {
      EXPECT_EQ(run.status, 2) << "nested constructions are not statements";
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    // Every printed line must be marked as not existing, so for an intersection both roots are
    // checked.
    for (const std::string& line : run.lines) {
      EXPECT_TRUE(Contains(line, "\"exists\": false")) << line;
      EXPECT_TRUE(Contains(line, "\"reason\": \"" + c.reason + "\"")) << line;
    }
  }
}

TEST(GeometryScripts, TangentLineGivesOnePointTwice) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(100,0)\nc = Circle(A,B)\nE = Point(-50,100.0001)\nF = Point(50,100.0001)\n"
      "t = Line(E,F)\nX = Intersect(t,c)\nprint X\n");
  ASSERT_EQ(run.lines.size(), 2u) << run.errors;
  EXPECT_TRUE(Contains(run.lines[0], "\"exists\": true"));
  // Comparing from "x" onward skips the construction number, which differs between the two roots,
  // so the two points must be equal.
  EXPECT_EQ(run.lines[0].substr(run.lines[0].find("\"x\"")), run.lines[1].substr(run.lines[1].find("\"x\"")));
}

// Screen y grows downwards, so turning B at (100, 0) by 90 degrees counter-clockwise about A gives
// (0, -100), and Dilate(C, -1, 2) about A scales C at (0, 100) by -1/2 to (0, -50).
TEST(GeometryScripts, ConstructionsTransformationsAndDragging) {
  const RunResult run = RunScript(
      "units pixels degrees\n"
      "A = Point(0,0)\nB = Point(100,0)\nC = Point(0,100)\n"
      "s = Segment(A,B)\nM = Midpoint(s)\nprint M\n"
      "p = Perpendicular(C, s)\nq = Parallel(C, s)\nprint p q\n"
      "b = Bisector(B, A, C)\nprint b\n"
      "P = Polygon(A, B, C)\nprint P\n"
      "k = Circle(A, B)\nK = CircleInterior(k)\nprint K\n"
      "a = Arc(k, B, C)\nprint a\n"
      "S = Sector(a)\nprint S\n"
      "T = PointOn(s, 0.25)\nprint T\n"
      "mark centre A\nR = Rotate(B, 90)\nprint R\n"
      "mark mirror s\nF = Reflect(C)\nprint F\n"
      "D = Dilate(C, -1, 2)\nprint D\n"
      "U = Translate(A, 30, 40)\nprint U\n"
      "mark vector A C\nV = Translate(B, marked)\nprint V\n"
      "set B 200 0\nprint M T R\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The order follows the print statements, and "print p q" gives two lines; after "set B 200 0" M
  // moves to (100, 0), T to a quarter of 200 = 50, and R to (0, -200).
  const std::vector<std::string> expected = {
      "\"x\": 50, \"y\": 0",                                      // M
      "\"x1\": 0, \"y1\": 50, \"x2\": 0, \"y2\": 150",            // p: perpendicular, centred at C
      "\"x1\": -50, \"y1\": 100, \"x2\": 50, \"y2\": 100",        // q: parallel
      "\"x1\": 0, \"y1\": 0",                                     // b: from the vertex
      "\"vertices\": [[0, 0], [100, 0], [0, 100]]",               // P
      "\"cx\": 0, \"cy\": 0, \"r\": 100",                         // K
      "\"orientation\": -1, \"startX\": 100, \"startY\": 0",      // a
      "\"kind\": \"Arc Sector\"",                                 // S
      "\"x\": 25, \"y\": 0",                                      // T
      "\"x\": 0, \"y\": -100",                                    // R: 90 degrees counter-clockwise
      "\"x\": 0, \"y\": -100",                                    // F: mirrored in the segment's line
      "\"x\": 0, \"y\": -50",                                     // D
      "\"x\": 30, \"y\": -40",                                    // U: up is negative y
      "\"x\": 100, \"y\": 100",                                   // V
      "\"x\": 100, \"y\": 0",                                     // M after the drag
      "\"x\": 50, \"y\": 0",                                      // T
      "\"x\": 0, \"y\": -200",                                    // R
  };
  ASSERT_EQ(run.lines.size(), expected.size()) << run.errors;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(run.lines[i]);
    EXPECT_TRUE(Contains(run.lines[i], expected[i])) << expected[i];
  }
}

// A failing statement does not stop the script: all four errors are collected, and the run ends
// with status 2.
TEST(GeometryScripts, TransformErrorsAreReported) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nR = Reflect(A)\nmark centre A\nX = Rotate(A, 90)\nB = Point(5,5)\nY = Rotate(B, 0)\n"
      "Z = Dilate(B, 0, 1)\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 2: result 105: Reflect: You must construct and mark a mirror")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 4: result 120: Transforming Center Only")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 6: result 111: Cannot Rotate")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 7: result 112: Cannot Dilate")) << run.errors;
}

}  // namespace
}  // namespace plinthora::cli
