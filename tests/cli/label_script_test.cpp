// Labels through the script language: script names as labels, automatic letters for names that
// start with "_", the label statements and their undo steps, labels in saved documents.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "script_run.h"
#include "persistence/test_files.h"
#include "support/printers.h"

namespace plinthora::cli {
namespace {

using test::Contains;
using test::RunResult;
using test::RunScript;

// The "label" field of a printed object.
std::string LabelOf(const std::string& printed) {
  // The key includes the value's opening quote, so the value starts right after the match; for
  // `"label": "AB",` the text between that point and the next quote gives AB.
  const std::string key = "\"label\": \"";
  const std::size_t at = printed.find(key);
  // A text that never equals an expected label, so a missing field fails the comparison rather
  // than throwing.
  if (at == std::string::npos) return "<no label field>";
  const std::size_t from = at + key.size();
  // The length is the distance to the next quote; with no closing quote, find gives npos, the
  // length becomes huge and substr takes the rest of the line.
  return printed.substr(from, printed.find('"', from) - from);
}

// P keeps its script name, _a gets the automatic letter A, the segment _s is named after its ends
// as PQ, and the two points of X get X[1] and X[2].
TEST(LabelScripts, NamesBecomeLabelsUnlessTheyStartWithAnUnderscore) {
  const RunResult run = RunScript(
      "P = Point(0,0)\nQ = Point(100,0)\n_a = Point(0,50)\n_s = Segment(P,Q)\nc = Circle(P,Q)\nl = Line(P,Q)\n"
      "X = Intersect(l,c)\nprint P _a _s X\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Four names print five lines because X prints one line for each of its two intersection points.
  ASSERT_EQ(run.lines.size(), 5u);
  const std::vector<std::string> expected{"P", "A", "PQ", "X[1]", "X[2]"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(run.lines[i]);
    EXPECT_EQ(LabelOf(run.lines[i]), expected[i]);
  }
}

// Segment(B,A) finds the segment already made as s, so printing t shows the first name.
TEST(LabelScripts, AnObjectFoundAgainKeepsItsFirstName) {
  const RunResult run = RunScript("A = Point(0,0)\nB = Point(10,0)\ns = Segment(A,B)\nt = Segment(B,A)\nprint t\n");
  ASSERT_EQ(run.lines.size(), 1u) << run.errors;
  EXPECT_EQ(LabelOf(run.lines[0]), "s");
}

// Eight printed lines: after label A "P[1]" the segment reads P[1]B, and undo gives AB back;
// showlabel, hidelabel and showlabel are three undo steps, so three undos leave Construct Segment
// as the next step to take back.
TEST(LabelScripts, LabelStatementsAreOneUndoStepEach) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(100,0)\n_s = Segment(A,B)\n"
      "label A \"P[1]\"\nprint _s\nprint menu undo\nundo\nprint _s\n"
      "showlabel _s\nprint _s\nprint menu undo\nhidelabel _s\nprint menu undo\nshowlabel _s\nprint _s\n"
      "undo\nundo\nundo\nprint menu undo\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 8u) << run.errors;
  EXPECT_EQ(LabelOf(run.lines[0]), "P[1]B") << "named after its ends";
  EXPECT_EQ(run.lines[1], "&Undo Change Point");
  EXPECT_EQ(LabelOf(run.lines[2]), "AB");
  EXPECT_EQ(LabelOf(run.lines[3]), "j") << "a shown label is the segment's own letter";
  EXPECT_EQ(run.lines[4], "&Undo Show Label");
  EXPECT_EQ(run.lines[5], "&Undo Hide Label");
  EXPECT_EQ(LabelOf(run.lines[6]), "j") << "showing again keeps the letter";
  EXPECT_EQ(run.lines[7], "&Undo Construct Segment") << "three label steps were taken back";
}

// One labels statement numbers the objects in turn from the given label, P9, P10 and P11, and
// makes one undo step named in the plural.
TEST(LabelScripts, SeveralObjectsAreLabelledInTurn) {
  const RunResult run = RunScript(
      "_a = Point(0,0)\n_b = Point(10,0)\n_c = Point(20,0)\nlabels \"P9\" _a _b _c\nprint _a _b _c\nprint menu undo\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(LabelOf(run.lines[0]), "P9");
  EXPECT_EQ(LabelOf(run.lines[1]), "P10");
  EXPECT_EQ(LabelOf(run.lines[2]), "P11");
  EXPECT_EQ(run.lines[3], "&Undo Change Points");
}

// With 53 points, the letters run A to Z for the first 26, start again with subscript [1] for the
// 27th to the 52nd (A[1] to Z[1]), and the 53rd gets A[2].
TEST(LabelScripts, ThePointsLettersRunOnWithSubscripts) {
  std::string script;
  // The underscore keeps script names off the labels, so the single showlabel statement below
  // hands out automatic letters.
  for (int i = 1; i <= 53; ++i) script += "_p" + std::to_string(i) + " = Point(" + std::to_string(i) + ", 0)\n";
  script += "showlabel";
  for (int i = 1; i <= 53; ++i) script += " _p" + std::to_string(i);
  script += "\nprint _p1 _p26 _p27 _p52 _p53\n";
  const RunResult run = RunScript(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 5u);
  const std::vector<std::string> expected{"A", "Z", "A[1]", "Z[1]", "A[2]"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(LabelOf(run.lines[i]), expected[i]);
}

// B is labelled "B[2]" and translated by the vector from O to V; the image's shown label puts the
// prime after the letter and before the subscript, giving B'[2].
TEST(LabelScripts, ImagesArePrimedBeforeTheSubscript) {
  const RunResult run = RunScript(
      "O = Point(0,0)\nV = Point(30,40)\nB = Point(100,0)\nlabel B \"B[2]\"\nmark vector O V\n"
      "_i = Translate(B, marked)\nshowlabel _i\nprint _i\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(LabelOf(run.lines[0]), "B'[2]");
}

TEST(LabelScripts, LabelsSurviveSavingAndOpening) {
  TempFolder folder;
  const std::string first = folder.Path("first.zyl"), second = folder.Path("second.zyl");
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(100,0)\n_s = Segment(A,B)\nlabel B \"Vertex[12]\"\nshowlabel A B _s\n"
      "_c = Caption(\"one\", 10, 300)\n_d = Caption(\"two\", 10, 330)\nmerge _c _d\n"
      "save \"" + first + "\"\nopen \"" + first + "\"\nsave \"" + second + "\"\nlist\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // list also prints the merged captions, so only a lower bound on the line count is checked.
  ASSERT_GE(run.lines.size(), 3u);
  EXPECT_EQ(LabelOf(run.lines[1]), "Vertex[12]") << "a label longer than four bytes";
  EXPECT_EQ(LabelOf(run.lines[2]), "j");
  // Listing comes last: naming objects in text gives them labels, which a later save would keep.
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second)) << "save, open, save gives the same bytes";
}

// The value of a printed object's string field.
std::string FieldOf(const std::string& printed, const std::string& name) {
  // Unlike LabelOf, the value may hold escaped quotes.
  const std::string key = "\"" + name + "\": \"";
  const std::size_t at = printed.find(key);
  if (at == std::string::npos) return "<no " + name + " field>";
  std::string value;
  // Each backslash is skipped and the character after it kept, so `say \"hi\"` in the printed line
  // yields say "hi", and only an unescaped quote ends the value.
  for (std::size_t i = at + key.size(); i < printed.size() && printed[i] != '"'; ++i) {
    if (printed[i] == '\\') ++i;
    value += printed[i];
  }
  return value;
}

// M gets a description and no text field; the caption's text keeps the quotes escaped in the
// script; X meets two parallel lines, so it carries a reason and its description ends with that
// reason.
TEST(LabelScripts, PrintedObjectsCarryTheirTextAndDescription) {
  const RunResult run = RunScript(
      "A = Point(0,0)\nB = Point(100,0)\ns = Segment(A,B)\nM = Midpoint(s)\nc = Caption(\"say \\\"hi\\\"\")\n"
      "C = Point(0,50)\nD = Point(100,50)\n_l = Line(A,B)\n_m = Line(C,D)\nX = Intersect(_l,_m)\nprint M c X\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(FieldOf(run.lines[0], "description"), "Point M is the midpoint of Segment s.");
  EXPECT_EQ(FieldOf(run.lines[0], "text"), "<no text field>") << "only texts show a text";
  EXPECT_EQ(FieldOf(run.lines[1], "text"), "say \"hi\"");
  EXPECT_EQ(FieldOf(run.lines[1], "description"), "Caption c is a caption.");
  const std::string reason = " It does not currently exist because its parents do not intersect.";
  EXPECT_EQ(FieldOf(run.lines[2], "reason"), reason);
  EXPECT_EQ(FieldOf(run.lines[2], "description"), "Point X is the intersection of Line AB and Line CD." + reason);
}

// Each statement is bad: no label text, empty text, a name instead of quoted text, an unknown
// object, and showlabel or hidelabel with no objects.
TEST(LabelScripts, LabelStatementsCheckTheirArguments) {
  const char* statements[] = {"label A", "label A \"\"", "label A B", "label Nobody \"x\"", "showlabel", "hidelabel"};
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    const RunResult run = RunScript(std::string("A = Point(0,0)\nB = Point(1,0)\n") + statement + "\nprint A\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("line 3:"), std::string::npos) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(LabelOf(run.lines[0]), "A") << "nothing changed";
  }
}

}  // namespace
}  // namespace plinthora::cli
