// Buttons and pages through the script language: press, page new, page N, page remove, page name,
// pages.

#include <gtest/gtest.h>

#include <string>

#include "script_run.h"

namespace plinthora::cli {
namespace {

using test::RunResult;
using test::RunScript;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A script has no screen to fade on: a hide/show button that fades hides and shows at once, as one
// undo step each.
TEST(ButtonScripts, FadingHideAndShowActAtOnce) {
  const RunResult run = RunScript(
      "A = Point(10, 10)\nh = Button(hide, A)\npress h\nprint A\nprint menu undo\npress h\nprint A\nundo\nprint A\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_TRUE(Contains(run.lines[0], "\"visible\": false")) << run.lines[0];
  EXPECT_TRUE(Contains(run.lines[1], "Undo Hide")) << run.lines[1];
  EXPECT_TRUE(Contains(run.lines[2], "\"visible\": true")) << run.lines[2];
  EXPECT_TRUE(Contains(run.lines[3], "\"visible\": false")) << run.lines[3];
}

// Pages made by the script: statements work on the page shown; a page link shows its page.
TEST(ButtonScripts, PagesAndPageLinks) {
  const RunResult run = RunScript(
      "A = Point(10, 10)\npage new\nB = Point(20, 20)\nC = Point(30, 30)\nlist\npage 1\n"
      "L = Button(page, 2)\npress L\nlist\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The second page's two points, then (after the link) the same two again.
  ASSERT_EQ(run.lines.size(), 4u) << run.errors;
  EXPECT_EQ(run.lines[0], run.lines[2]);
  EXPECT_EQ(run.lines[1], run.lines[3]);
  for (const char* tail : {"page 3\n", "page 0\n", "page 1.5\n", "page\n", "page new 2\n"}) {
    SCOPED_TRACE(tail);
    const RunResult bad = RunScript(std::string("page new\n") + tail);
    EXPECT_NE(bad.status, 0);
    EXPECT_FALSE(bad.errors.empty());
  }
}

// Removing a page: links follow the pages they go to, a link to the removed page breaks, names of
// the removed page's objects no longer resolve, and the last page stays.
TEST(ButtonScripts, RemovedPagesTakeTheirObjectsAndLinksFollow) {
  const RunResult run = RunScript(
      "page new\nB = Point(20, 20)\npage new\nC = Point(30, 30)\npage name 3 \"End\"\npage 1\n"
      "L = Button(page, 3)\nM = Button(page, 2)\npage remove 2\npages\npress M\npress L\nprint C\n"
      "print B\npage remove 2\npage remove 1\n");
  ASSERT_EQ(run.lines.size(), 3u) << run.errors;
  EXPECT_EQ(run.lines[0], "{\"page\": 1, \"name\": null, \"objects\": 2, \"links\": 2, \"shown\": true}");
  EXPECT_EQ(run.lines[1], "{\"page\": 2, \"name\": \"End\", \"objects\": 1, \"links\": 0, \"shown\": false}");
  EXPECT_TRUE(Contains(run.lines[2], "\"name\": \"C\"")) << "the link went to the page that was third";
  EXPECT_TRUE(Contains(run.errors, "result 400")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "unknown name B")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "a document keeps one page")) << run.errors;
}

// Copy and paste through the script: beside the copy in its page, centred in another, one undo step.
TEST(ClipboardScripts, CopyPasteAndCut) {
  const RunResult run = RunScript(
      "A = Point(100, 100)\nB = Point(300, 140)\ns = Segment(A, B)\ncopy s\nR = paste\nprint R\nprint menu undo\n"
      "page new\nT = paste\nprint T\npage 1\ncut s\nlist\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // R's three objects, the undo item, T's three, then page 1 without s: A, B and R's three.
  ASSERT_EQ(run.lines.size(), 3u + 1u + 3u + 5u) << run.errors;
  EXPECT_TRUE(Contains(run.lines[0], "\"x\": 120, \"y\": 120")) << run.lines[0];
  EXPECT_EQ(run.lines[3], "&Undo Paste");
  EXPECT_TRUE(Contains(run.lines[4], "\"x\": 299, \"y\": 279")) << "centred in the new page's window: " << run.lines[4];
  const RunResult empty = RunScript("paste\n");
  EXPECT_NE(empty.status, 0);
  EXPECT_TRUE(Contains(empty.errors, "nothing to paste")) << empty.errors;
}

}  // namespace
}  // namespace plinthora::cli
