/*
 * Runs scripts through ScriptRunner, splitting both standard output and standard error into lines.
 * Each RunScript builds a fresh runner, so no test sees another's objects or undo history. The
 * tests check that an object found again keeps its first name, printed fields, the names of undo
 * steps, error messages after which the run goes on, the menu listing and the command statement.
 * The last test runs the built tool on standard input through a shell pipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "support/printers.h"

namespace plinthora::cli {
namespace {

// Unlike out, err is split into lines, so a test can compare its last error message exactly.
struct RunResult {
  int status;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

// getline drops each newline, and a final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunResult RunScript(const std::string& script) {
  ScriptRunner runner;
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = runner.Run(in, out, err);
  return {status, Lines(out.str()), Lines(err.str())};
}

// Both prints give identical lines carrying the first name, s.
TEST(Script, SegmentInReverseOrderIsTheSameObject) {
  RunResult r = RunScript("A = Point(1,2)\nB = Point(3,4)\ns = Segment(A,B)\nt = Segment(B,A)\nprint s t\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 2u);
  EXPECT_EQ(r.out[0], r.out[1]);
  EXPECT_NE(r.out[0].find("\"name\": \"s\""), std::string::npos);
  EXPECT_NE(r.out[0].find("\"kind\": \"Segment\""), std::string::npos);
}

// As the first object, A gets id 1; an independent point has construction 0.
TEST(Script, PointsPrintTheirFields) {
  RunResult r = RunScript("A = Point(100, 200)\nprint A\n");
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0],
            "{\"id\": 1, \"name\": \"A\", \"label\": \"A\", \"kind\": \"Point\", \"class\": \"Point\", "
            "\"construction\": 0, \"exists\": true, \"visible\": true, "
            "\"description\": \"Point A is an independent object.\", \"x\": 100, \"y\": 200}");
}

// list prints three lines, so out holds the first list, the undo item and the second list; undoing
// the delete must bring back the same lines in the same order.
TEST(Script, DeleteAndUndoRestoreTheOrder) {
  RunResult r = RunScript(
      "A = Point(0,0)\nB = Point(10,0)\ns = Segment(A,B)\nlist\ndelete A\nprint menu undo\nundo\nlist\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 7u);
  EXPECT_EQ(r.out[3], "&Undo Delete Point");
  EXPECT_EQ(std::vector<std::string>(r.out.begin(), r.out.begin() + 3),
            std::vector<std::string>(r.out.begin() + 4, r.out.end()));
}

// Redo hides A again, and show then makes it visible, so the last print shows visible.
TEST(Script, HideShowAndTheirSteps) {
  RunResult r = RunScript("A = Point(0,0)\nhide A\nprint A\nprint menu undo\nundo\nprint A\nredo\nshow A\nprint A\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 4u);
  EXPECT_NE(r.out[0].find("\"visible\": false"), std::string::npos);
  EXPECT_EQ(r.out[1], "&Undo Hide Point");
  EXPECT_NE(r.out[2].find("\"visible\": true"), std::string::npos);
  EXPECT_NE(r.out[3].find("\"visible\": true"), std::string::npos);
}

TEST(Script, FailingStatementsAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"s = Segment(A, Q)", "line 2: unknown name Q"},
      {"s = Segment(A)", "line 2: expected 2 arguments, got 1"},
      {"s = Segment(A, A)", "line 2: neighbouring points must be different"},
      {"s = Circumcircle(A)", "line 2: unknown construction Circumcircle"},
      {"s = Segment(A,", "line 2: expected NAME = Construction(arguments)"},
      {"frobnicate A", "line 2: unknown command frobnicate"},
      {"B = Point(1, \"x\")", "line 2: expected a number, not x"},
      {"undo all\nundo", "line 3: there is nothing to take back or do again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RunResult r = RunScript(std::string("A = Point(0,0)\n") + c.statement + "\nprint menu redo\n");
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.back(), c.message);
    EXPECT_EQ(r.out.size(), 1u);  // the run went on to the last statement
  }
}

// Only a whole line matches, not a part of one.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The menu is printed once with s selected and once after toggling Snap Points and selecting A and
// B; both listings have the same number of lines, which lets the output be split into halves.
TEST(Script, MenuListsEveryItemWithItsState) {
  RunResult r = RunScript("A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nselect s\nmenu\n"
                          "command \"Snap Points\"\ndeselect\nselect A B\nmenu\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty());
  // One line per command item of the seven menus, each time.
  ASSERT_EQ(r.out.size() % 2, 0u);
  const std::size_t half = r.out.size() / 2;
  const std::vector<std::string> first(r.out.begin(), r.out.begin() + static_cast<long>(half));
  const std::vector<std::string> second(r.out.begin() + static_cast<long>(half), r.out.end());
  EXPECT_EQ(first.front(), "File > New Sketch [disabled]");
  EXPECT_TRUE(Has(first, "Construct > Midpoint [enabled]"));
  EXPECT_TRUE(Has(first, "Construct > Point On Segment [enabled]"));
  EXPECT_TRUE(Has(first, "Construct > Segment [disabled]"));
  EXPECT_TRUE(Has(first, "Edit > Undo Construct Segment [enabled]"));
  EXPECT_TRUE(Has(first, "Edit > Action Buttons > Hide/Show [enabled]"));
  EXPECT_TRUE(Has(first, "Graph > Snap Points [enabled]"));
  EXPECT_TRUE(Has(second, "Construct > Midpoint [disabled]"));
  EXPECT_TRUE(Has(second, "Construct > Segment [enabled]"));
  EXPECT_TRUE(Has(second, "Graph > Snap Points [enabled] [checked]"));
}

// With s selected, the Midpoint item makes the midpoint and selects it; undoing it through the
// full item path leaves the segment last in the list.
TEST(Script, CommandRunsAnItemAsAClickDoes) {
  RunResult r = RunScript("A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nselect s\ncommand \"Midpoint\"\nselection\n"
                          "command \"Edit > Undo Construct Midpoint\"\nlist\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty());
  ASSERT_EQ(r.out.size(), 4u);
  EXPECT_NE(r.out[0].find("\"construction\": 1,"), std::string::npos) << "the midpoint is made and selected";
  EXPECT_EQ(r.out.back().find("\"construction\": 2,") != std::string::npos, true) << "undone: the segment is last";

  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"command \"Trisect\"", "line 5: no menu item \"Trisect\""},
      {"command \"Segment\"", "line 5: \"Segment\" is disabled"},
      {"command \"Calculate...\"",
       "line 5: \"Calculate...\" is disabled (result 151: That command is not available in this version of Plinthora.)"},
      {"command Midpoint", "line 5: expected command \"Item text\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RunResult failed = RunScript(std::string("A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nselect s\n") + c.statement + "\n");
    EXPECT_EQ(failed.status, 2);
    ASSERT_FALSE(failed.err.empty());
    EXPECT_EQ(failed.err.back(), c.message);
  }
}

// A # starts a comment anywhere on a line, and blank lines are skipped.
TEST(Script, CommentsAndBlankLines) {
  RunResult r = RunScript("# a comment\n\nA = Point(1, 2)  # trailing\nprint A # why not\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), 1u);
  EXPECT_TRUE(r.err.empty());
}

TEST(Script, TheCommandLineToolRunsStandardInput) {
  // run - reads the script from standard input, and 2>&1 sends the error lines into the same pipe.
  const std::string command = std::string("printf 'A = Point(1,2)\\nprint A\\nbogus\\n' | ") + PLINTHORA_CLI + " run - 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("\"x\": 1"), std::string::npos);
  EXPECT_NE(output.find("line 3: unknown command bogus"), std::string::npos);
}

}  // namespace
}  // namespace plinthora::cli
