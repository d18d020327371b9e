// Scripts with coordinate systems: the objects a system is made of, points plotted at typed and
// measured coordinates, the grid and snapping commands, and documents that carry all of them
// (save, open, save gives the same bytes).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>

#include "cli/script_run.h"
#include "persistence/test_files.h"

namespace plinthora::cli::test {
namespace {

// The number after "KEY": on the line, or NaN.
double Field(const std::string& line, const std::string& key) {
  const std::regex pattern("\"" + key + "\": (-?[0-9.e+-]+)");
  std::smatch match;
  if (!std::regex_search(line, match, pattern)) return NAN;
  return std::stod(match[1]);
}

std::string LineWith(const RunResult& run, const std::string& part) {
  for (const std::string& line : run.lines)
    if (Contains(line, part)) return line;
  return {};
}

TEST(CoordinateScript, PlottedPointsSitAtTheirCoordinates) {
  const RunResult run = RunScript(
      "window 640 480\nCS = CoordinateSystem()\nprint CS\nP = PlotPoint(1, 1)\nprint P\n"
      "Q = PlotPoint(-2.5, 0.75)\nprint Q\nunits cm radians\nR = PlotPoint(2, 1.2, polar)\nprint R\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string system = LineWith(run, "\"class\": \"CoordinateSystem\"");
  ASSERT_FALSE(system.empty());
  const double ox = Field(system, "ox"), oy = Field(system, "oy"), ux = Field(system, "ux"), uy = Field(system, "uy");
  EXPECT_EQ(ox, 320);
  EXPECT_EQ(oy, 240);
  EXPECT_NEAR(ux, 96 / 2.54, 1e-9);
  EXPECT_TRUE(Contains(system, "\"grid\": \"square\"")) << system;
  EXPECT_GE(Field(system, "gridx"), 35);
  EXPECT_LE(Field(system, "gridx"), 87.5);
  struct Expected {
    const char* name;
    double x, y;
  };
  const Expected points[] = {{"\"name\": \"P\"", 1, 1},
                             {"\"name\": \"Q\"", -2.5, 0.75},
                             {"\"name\": \"R\"", 2 * std::cos(1.2), 2 * std::sin(1.2)}};
  for (const Expected& p : points) {
    SCOPED_TRACE(p.name);
    const std::string line = LineWith(run, p.name);
    ASSERT_FALSE(line.empty());
    EXPECT_NEAR(Field(line, "x"), ox + ux * p.x, 1e-9);
    EXPECT_NEAR(Field(line, "y"), oy - uy * p.y, 1e-9) << "one unit up is uy pixels towards the top";
  }
}

TEST(CoordinateScript, GridCommandsAndSnapping) {
  const RunResult run = RunScript(
      "CS = CoordinateSystem()\ngrid polar\nprint CS\ngrid off\nprint CS\nundo\nprint CS\n"
      "grid rectangular\nsnap on\nA = Point(431, 277)\ndrag A by 3 -2\nprint A\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> systems;
  for (const std::string& line : run.lines)
    if (Contains(line, "CoordinateSystem")) systems.push_back(line);
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_TRUE(Contains(systems[0], "\"grid\": \"polar\"")) << systems[0];
  EXPECT_TRUE(Contains(systems[1], "\"grid\": \"off\"")) << systems[1];
  EXPECT_TRUE(Contains(systems[2], "\"grid\": \"polar\"")) << "undo shows the grid again";
  // A dragged free point lands on a grid point: a whole number of units from the origin.
  const double ux = Field(systems[0], "ux");
  const std::string a = LineWith(run, "\"name\": \"A\"");
  const double x = (Field(a, "x") - 400) / ux, y = (Field(a, "y") - 300) / ux;
  EXPECT_NEAR(x, std::round(x), 1e-9) << a;
  EXPECT_NEAR(y, std::round(y), 1e-9) << a;
  EXPECT_NEAR(x, 1, 1e-9);
  EXPECT_NEAR(y, -1, 1e-9);
}

TEST(CoordinateScript, DocumentsCarrySystemsAndPlottedPoints) {
  TempFolder folder;
  const std::string first = folder.Path("first.zyl"), second = folder.Path("second.zyl");
  const RunResult run = RunScript(
      "CS = CoordinateSystem()\nP = PlotPoint(2, -1)\nQ = PlotPoint(3, 0.5, polar)\n"
      "A = Point(100, 100)\nB = Point(160, 100)\nC = Point(100, 20)\ns = Segment(A, B)\nt = Segment(A, C)\n"
      "U = CoordinateSystem(A, s, t)\nO = Circle(B, C)\nV = CoordinateSystem(O)\nmark system CS\ngrid polar\n"
      "m = Length(s)\nn = Length(t)\nW = PlotAs(m, n)\n"
      "save \"" + first + "\"\nopen \"" + first + "\"\nsave \"" + second + "\"\nlist\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string a = ReadWholeFile(first), b = ReadWholeFile(second);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b) << "save, open, save gives the same bytes";
  int systems = 0, plotted = 0;
  for (const std::string& line : run.lines) {
    if (Contains(line, "\"class\": \"CoordinateSystem\"") && Contains(line, "\"exists\": true")) ++systems;
    if (Contains(line, "\"kind\": \"Plotted Point\"") && Contains(line, "\"exists\": true")) ++plotted;
  }
  EXPECT_EQ(systems, 3);
  EXPECT_EQ(plotted, 3);
  const std::string polar = LineWith(run, "\"grid\": \"polar\"");
  EXPECT_FALSE(polar.empty()) << "the grid type is kept";
}

// A plot with 5 samples asked for has 10; a point plotted at (1, 1) sits one unit right of and one
// unit above the origin.
TEST(CoordinateScript, PlotOfAFunctionAndAPlottedPoint) {
  const RunResult run = RunScript(
      "CS = CoordinateSystem()\nf = Function(\"x^2\")\nG = Plot(f, -2, 2, 5)\nprint G\nP = PlotPoint(1, 1)\n"
      "print P\nprint CS\nsamples G\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string plot = LineWith(run, "\"name\": \"G\"");
  EXPECT_TRUE(Contains(plot, "\"kind\": \"Function Plot\"")) << plot;
  EXPECT_EQ(Field(plot, "samples"), 10) << plot;
  const std::string system = LineWith(run, "\"class\": \"CoordinateSystem\"");
  const double ox = Field(system, "ox"), oy = Field(system, "oy"), ux = Field(system, "ux"), uy = Field(system, "uy");
  const std::string point = LineWith(run, "\"name\": \"P\"");
  EXPECT_NEAR(Field(point, "x"), ox + ux, 1e-9);
  EXPECT_NEAR(Field(point, "y"), oy - uy, 1e-9);
  // The samples lie on y = x^2 from x = -2 to 2, joined into one curve from the third on (the
  // 60-pixel first step has no step before it to show it turns smoothly).
  int samples = 0;
  for (const std::string& line : run.lines) {
    if (!Contains(line, "\"index\"")) continue;
    const double x = (Field(line, "x") - ox) / ux, y = (oy - Field(line, "y")) / uy;
    EXPECT_NEAR(y, x * x, 1e-9) << line;
    EXPECT_NEAR(x, -2 + 4.0 * samples / 9, 1e-9) << line;
    if (samples != 1) {
      EXPECT_EQ(Contains(line, "\"joined\": true"), samples > 0) << line;
    }
    ++samples;
  }
  EXPECT_EQ(samples, 10);
}

// y = tan(x) over -10..10: the samples never join across an asymptote.
TEST(CoordinateScript, TangentPlotBreaksAtAsymptotes) {
  const RunResult run = RunScript("units cm radians\nf = Function(\"tax)\")\nG = Plot(f, -10, 10)\nsamples G\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  int joined = 0, samples = 0;
  for (const std::string& line : run.lines) {
    const double index = Field(line, "index");
    if (std::isnan(index)) continue;
    ++samples;
    if (!Contains(line, "\"joined\": true")) continue;
    ++joined;
    const double a = -10 + 20 * (index - 1) / 499, b = -10 + 20 * index / 499;
    EXPECT_EQ(std::floor((a - std::numbers::pi / 2) / std::numbers::pi), std::floor((b - std::numbers::pi / 2) / std::numbers::pi)) << line;
  }
  EXPECT_GT(samples, 400);
  EXPECT_GT(joined, samples - 20);
}

}  // namespace
}  // namespace plinthora::cli::test
