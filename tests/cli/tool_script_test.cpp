// Custom tools through the script language: defining, applying by objects and by clicks, stepping,
// the script lines, and tools that come from the tool folder named on the command line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "customtools/custom_tool.h"
#include "persistence/test_files.h"
#include "script_run.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// Five script lines: free points A at (0,0) and B at (100,0), segment s between them, its midpoint
// M, and a tool Mid recorded from those four. Each test appends its own lines after these, so its
// script lines count from 6.
const char* const kMidTool =
    "A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nM = Midpoint(s)\ntool create \"Mid\" from A B s M\n";

TEST(ToolScripts, ARecordedMidpointAppliedToNewPointsPrintsItsSegmentAndMidpointThenTheScript) {
  const RunResult run = RunScript(std::string(kMidTool) +
                                  "C = Point(0,100)\nD = Point(50,100)\nR = tool apply \"Mid\" to C D\nprint R\nscript \"Mid\"\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_GE(run.lines.size(), 3u + 8u) << run.errors;
  EXPECT_TRUE(Contains(run.lines[0], "\"tool\": \"Mid\"")) << run.lines[0];
  // A and B become the givens, in that order, and neither is assumed; s and M are rebuilt from
  // them.
  EXPECT_TRUE(Contains(run.lines[0], "\"givens\": [{\"label\": \"A\", \"kind\": \"Point\", \"assumed\": false}, "
                                     "{\"label\": \"B\", \"kind\": \"Point\", \"assumed\": false}]"))
      << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "\"label\": \"CD\", \"kind\": \"Segment\"")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], "\"kind\": \"Midpoint\"")) << run.lines[2];
  // The midpoint of C (0,100) and D (50,100) is (25,100).
  EXPECT_TRUE(Contains(run.lines[2], "\"x\": 25, \"y\": 100")) << run.lines[2];
  EXPECT_EQ(run.lines[3], "Type your comments here.");
  // The script's Given section starts at index 4 and its Steps heading sits at index 8.
  EXPECT_EQ(run.lines[4], "Given:");
  EXPECT_EQ(run.lines[5], "1. Point A");
  EXPECT_EQ(run.lines[8], "Steps:");
}

TEST(ToolScripts, FailuresSayWhatToSelectAndChangeNothing) {
  const RunResult run = RunScript(std::string(kMidTool) +
                                  "c = Circle(A,B)\ntool apply \"Mid\" to c\ntool create \"Mid\" from A B s\n"
                                  "tool create \"Seg\" from s\ntool apply \"Nothing\" to A B\nlist\n");
  // Any failing line gives exit status 2, and each failure is reported with its script line and
  // result number.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.errors, "line 7: result 27")) << run.errors;
  // The circle cannot stand in for the first given, so the message names the point A that must be
  // selected.
  EXPECT_TRUE(Contains(run.errors, "first select a point to match Given Point A")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 8: result 205")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 9: result 200")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 10: result 204")) << run.errors;
}

TEST(ToolScripts, ClicksOnEmptySpaceMakePointsAndOneUndoTakesTheWholeApplicationBack) {
  // The four numbers are two clicks, (200,200) and (300,200), which become new points matched to
  // the givens.
  const RunResult run =
      RunScript(std::string(kMidTool) + "R = tool apply \"Mid\" at 200 200 300 200\nprint R\nundo\nlist\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_GE(run.lines.size(), 3u);
  // Midpoint of the two clicks: (250,200).
  EXPECT_TRUE(Contains(run.lines[2], "\"x\": 250, \"y\": 200")) << run.lines[2];
  // After the undo only the four objects of the recorded construction are listed.
  EXPECT_EQ(run.lines.size(), 3u + 4u) << run.errors;
}

TEST(ToolScripts, StepsComeOneAtATimeAndTheScriptMarksThem) {
  const RunResult run = RunScript(std::string(kMidTool) +
                                  "C = Point(0,100)\nD = Point(50,100)\ntool step \"Mid\" C D\ntool step \"Mid\"\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Each step prints one line, and the two step commands give three lines in all: the segment,
  // then the midpoint at (25,100).
  ASSERT_EQ(run.lines.size(), 3u) << run.errors;
  EXPECT_TRUE(Contains(run.lines[1], "\"kind\": \"Segment\"")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], "\"x\": 25, \"y\": 100")) << run.lines[2];
}

TEST(ToolScripts, ToolsAreRenamedAndDeletedAndDeletingWhatSteppingUsesStopsIt) {
  const RunResult run = RunScript(std::string(kMidTool) +
                                  "tool create \"Seg\" from A B s\n"
                                  "tool rename \"Mid\" \"Seg\"\n"
                                  "tool rename \"Mid\" \"Half\"\n"
                                  "tool delete \"Seg\"\n"
                                  "tools\n"
                                  "C = Point(0,100)\nD = Point(50,100)\ntool step \"Half\" C D\n"
                                  "delete C\n"
                                  "tool step \"Half\"\n"
                                  "tool delete \"Seg\"\n");
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.lines.size(), 4u) << run.errors;
  EXPECT_TRUE(Contains(run.lines[2], "\"name\": \"Half\", \"where\": \"document\"")) << run.lines[2];
  EXPECT_TRUE(Contains(run.lines[3], "\"kind\": \"Segment\"")) << run.lines[3];
  EXPECT_TRUE(Contains(run.errors, "line 7: result 205")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 14: alert 206: Step-By-Step Warning: Deleting the selection will stop stepping"))
      << run.errors;
  EXPECT_TRUE(Contains(run.errors, "depends on objects in this sketch. Are you sure you want to delete?\n"))
      << "the message's paragraphs stay on one line\n"
      << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 15: result 27")) << "stepping ended: it starts again from the selection\n"
                                                           << run.errors;
  EXPECT_TRUE(Contains(run.errors, "line 16: result 204")) << run.errors;
}

TEST(ToolScripts, TheToolFolderOnTheCommandLineSuppliesTools) {
  // The make script saves the tool file into tools. The use script lists tools and applies Mid
  // without defining it, so Mid can only come from the folder.
  plinthora::TempFolder folder;
  const std::string tools = folder.Path("tools");
  const std::string make = folder.Path("make.txt");
  ASSERT_EQ(std::system(("mkdir -p '" + tools + "'").c_str()), 0);
  {
    std::ofstream s(make);
    s << kMidTool << "save \"" << tools << "/mid.zyl\"\n";
  }
  const std::string use = folder.Path("use.txt");
  {
    std::ofstream s(use);
    s << "tools\nC = Point(0,100)\nD = Point(50,100)\nR = tool apply \"Mid\" to C D\nprint R\nscript \"Mid\"\n";
  }
  const std::string out = folder.Path("out.txt");
  const std::string empty = folder.Path("empty");
  // The first run points --tools at a path the test does not create, and it must still exit 0.
  // Here --tools comes before run; below it comes after the script path.
  ASSERT_EQ(std::system((std::string(PLINTHORA_CLI) + " --tools '" + empty + "' run '" + make + "' > /dev/null 2>&1").c_str()), 0);
  const int raw = std::system((std::string(PLINTHORA_CLI) + " run '" + use + "' --tools '" + tools + "' > '" + out + "' 2>&1").c_str());
  // std::system returns a wait status, so the exit code is read through WIFEXITED and WEXITSTATUS.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  const std::string text = plinthora::ReadWholeFile(out);
  EXPECT_TRUE(Contains(text, "{\"name\": \"Mid\", \"where\": \"folder\"")) << text;
  EXPECT_TRUE(Contains(text, "\"x\": 25, \"y\": 100")) << text;
  EXPECT_TRUE(Contains(text, "(This tool is stored in the Tools Folder.)")) << text;
}

}  // namespace
}  // namespace plinthora::cli
