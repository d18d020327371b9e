// Loci through the script language: Locus, samples and what print adds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script_run.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// D runs round the circle of radius 100 about O, and M is the midpoint of D and F(400,400), so M
// traces the circle of radius 50 about (300,300).
const std::string kMidpointSketch =
    "O = Point(200,200)\nP = Point(300,200)\nc = Circle(O,P)\nD = PointOn(c, 0)\nF = Point(400,400)\n"
    "s = Segment(D,F)\nM = Midpoint(s)\n";

// The number after "key": in a JSON line.
double Number(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\": ");
  // The skip of key.size() + 4 passes the two quotes, the colon and the space; stod stops at the
  // following comma, and NaN on a missing key makes every comparison fail.
  return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size() + 4));
}

// Printing the locus leaves D where PointOn(c, 0) put it, at (300,200).
TEST(LocusScripts, ALocusExistsWithTheDefaultSamplesAndTheDriverStaysPut) {
  const RunResult run = RunScript(kMidpointSketch + "L = Locus(M, D)\nprint L\nprint D\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_TRUE(Contains(run.lines[0], "\"construction\": 39, \"exists\": true")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[0], "\"samples\": 250")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"x\": 300, \"y\": 200")) << run.lines[1];
}

// Every visited sample lies on the circle of radius 50 about (300, 300); the count follows the
// samples command (clamped) and its undo.
TEST(LocusScripts, SamplesListWhatIsDrawnAndFollowTheCount) {
  // Asking for 5 samples still lists ten sample lines, each on M's circle and joined to the last;
  // undo of the samples command brings the count back to 250.
  const RunResult run = RunScript(kMidpointSketch + "L = Locus(M, D)\nsamples L 5\nsamples L\nundo\nprint L\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(run.lines[static_cast<std::size_t>(i)]);
    const std::string& line = run.lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(Number(line, "index"), i);
    EXPECT_NEAR(std::hypot(Number(line, "x") - 300, Number(line, "y") - 300), 50, 1e-9);
    EXPECT_TRUE(Contains(line, "\"joined\": true"));
  }
  EXPECT_TRUE(Contains(run.lines[10], "\"samples\": 250")) << run.lines[10];
}

// Q does not depend on D, and Locus with three arguments is refused as well; both lines fail with
// result 109, and list then shows no object of construction 39.
TEST(LocusScripts, SelectionsThatDefineNoLocusAreRefused) {
  const RunResult run = RunScript(kMidpointSketch + "Q = Point(5,5)\nL = Locus(Q, D)\nK = Locus(s, D, s)\nlist\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 9: result 109")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 10: result 109")) << run.errors;
  for (const std::string& line : run.lines) EXPECT_FALSE(Contains(line, "\"construction\": 39")) << line;
}

}  // namespace
}  // namespace plinthora::cli
