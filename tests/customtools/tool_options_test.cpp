// Managing tools where they live (renaming, deleting, copying, and which changes mark a document or
// give the tool folder's notice), editing a tool in its script view (moving givens, a step's
// appearance) and stepping through a tool.

#include "customtools/tool_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appearance.h"
#include "core/undo.h"
#include "customtools/script_view.h"
#include "customtools/tool_apply.h"
#include "customtools/tool_stepping.h"
#include "shell/alerts.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

// Keeps the codes of the alerts it is shown and answers as told.
class RecordingHost final : public AlertHost {
 public:
  bool Show(const Alert& alert) override {
    codes.push_back(alert.code);
    return answer;
  }
  std::vector<Result> codes;
  bool answer = true;
};

class ToolOptionsTest : public test::SketchTest {
 protected:
  ToolOptionsTest() { ForgetToolFolderNotice(); }
  ~ToolOptionsTest() override {
    ChangeableToolFolderTools().clear();
    ForgetToolFolderNotice();
  }

  // Selects the objects in order and defines a tool of that name from them.
  std::unique_ptr<CustomTool> Define(std::vector<SketchObject*> selection, const std::string& name = "Tool") {
    DeselectAll(sketch());
    for (SketchObject* object : selection) Select(sketch(), *object);
    std::unique_ptr<CustomTool> tool;
    ToolDefinitionOptions options;
    options.includeNonExisting = 0;
    EXPECT_EQ(DefineToolFromSelection(sketch(), name, tool, options), kOk);
    return tool;
  }

  // A saved document (one page) holding tools: a ray from its first point ("Ray") and a segment
  // with its midpoint ("Mid").
  std::unique_ptr<Document> DocumentWithTools() {
    auto document = std::make_unique<Document>();
    document->pages.push_back(CreateSketch(document.get()));
    SketchObject* a = Point(0, 0);
    SketchObject* b = Point(100, 0);
    std::unique_ptr<CustomTool> ray = Define({a, b, Make(C::kRay, {a, b})}, "Ray");
    SketchObject* s = Make(C::kSegment, {a, b});
    std::unique_ptr<CustomTool> mid = Define({a, b, s, Make(C::kMidpoint, {s})}, "Mid");
    EXPECT_EQ(AddToolToDocument(*document, *ray), kOk);
    EXPECT_EQ(AddToolToDocument(*document, *mid), kOk);
    MarkSaved(*document->pages.front());
    return document;
  }

  static bool Modified(const Document& document) { return IsModified(*document.pages.front()); }

  RecordingHost host_;
  ScopedAlertHost installed_{host_};
};

TEST_F(ToolOptionsTest, RenamingKeepsNamesUniqueAndMarksTheDocument) {
  std::unique_ptr<Document> document = DocumentWithTools();
  const ToolPlace place{document.get()};
  const std::vector<StoredRecord> before = document->tools[1];
  EXPECT_EQ(RenameTool(place, 1, "Ray"), kErrDuplicateToolName);
  EXPECT_EQ(RenameTool(place, 1, ""), kErrInvalid);
  EXPECT_EQ(RenameTool(place, 1, "Mid"), kOk) << "its own name";
  EXPECT_EQ(RenameTool(place, 2, "Other"), kErrInvalid);
  EXPECT_EQ(document->tools[1], before);
  EXPECT_FALSE(Modified(*document)) << "refused and empty renames change nothing";

  ASSERT_EQ(RenameTool(place, 1, "Halve"), kOk);
  EXPECT_EQ(ToolNames(place), (std::vector<std::string>{"Ray", "Halve"}));
  EXPECT_TRUE(Modified(*document));
  std::unique_ptr<CustomTool> renamed;
  ASSERT_EQ(LoadTool(place, 1, renamed), kOk);
  EXPECT_EQ(renamed->Name(), "Halve");
  EXPECT_EQ(renamed->GivenCount(), 2u);
  ASSERT_EQ(renamed->Steps().size(), 2u);
  EXPECT_EQ(renamed->Steps()[1]->construction, C::kMidpoint);
  // Renaming back gives the records the tool had.
  ASSERT_EQ(RenameTool(place, 1, "Mid"), kOk);
  EXPECT_EQ(document->tools[1], before);
  EXPECT_TRUE(host_.codes.empty()) << "document tools give no notice";
}

TEST_F(ToolOptionsTest, DeletingTakesOnlyThatTool) {
  std::unique_ptr<Document> document = DocumentWithTools();
  const ToolPlace place{document.get()};
  const std::vector<StoredRecord> mid = document->tools[1];
  EXPECT_EQ(DeleteTool(place, 2), kErrInvalid);
  EXPECT_FALSE(Modified(*document));
  ASSERT_EQ(DeleteTool(place, 0), kOk);
  ASSERT_EQ(document->tools.size(), 1u);
  EXPECT_EQ(document->tools[0], mid);
  EXPECT_TRUE(Modified(*document));
}

// A tool copied from a document into the folder and from there into another document is the same
// tool; changes to folder tools mark no document and give notice 150 once in the run.
TEST_F(ToolOptionsTest, CopyingThroughTheFolderLeavesTheToolUnchanged) {
  std::unique_ptr<Document> first = DocumentWithTools();
  Document second;
  second.pages.push_back(CreateSketch(&second));
  const ToolPlace from{first.get()}, folder{}, to{&second};

  ASSERT_EQ(CopyTool(from, 1, folder), kOk);
  EXPECT_EQ(host_.codes, std::vector<Result>{kNoticeToolFolderChanges});
  EXPECT_FALSE(Modified(*first)) << "copying out does not change the source";
  EXPECT_EQ(CopyTool(from, 1, folder), kErrDuplicateToolName);
  ASSERT_EQ(CopyTool(folder, 0, to), kOk);
  EXPECT_TRUE(IsModified(*second.pages.front()));
  ASSERT_EQ(second.tools.size(), 1u);
  EXPECT_EQ(second.tools[0], first->tools[1]);
  EXPECT_EQ(CopyTool(to, 0, to), kErrDuplicateToolName) << "a copy into its own place is a second name";

  std::unique_ptr<CustomTool> copied;
  ASSERT_EQ(LoadTool(folder, 0, copied), kOk);
  EXPECT_TRUE(copied->fromFolder);
  ASSERT_EQ(RenameTool(folder, 0, "Folder Mid"), kOk);
  EXPECT_EQ(ToolFolderTools()[0].name, "Folder Mid");
  ASSERT_EQ(DeleteTool(folder, 0), kOk);
  EXPECT_TRUE(ToolFolderTools().empty());
  EXPECT_EQ(host_.codes.size(), 1u) << "the notice comes with the first change of the run only";
}

TEST_F(ToolOptionsTest, MovingAGivenChangesTheOrderInWhichTheToolMatches) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  std::unique_ptr<CustomTool> tool = Define({a, b, Make(C::kRay, {a, b})});
  SketchObject* second = tool->Givens()[1];
  ASSERT_TRUE(DropGivenOnLine(*tool, 1, GivenLine(*tool, 0)));
  EXPECT_EQ(tool->Givens()[0], second);

  // Applied to (c, d), the ray now starts at d: what constructing the ray from d through c gives.
  SketchObject* c = Point(0, 200);
  SketchObject* d = Point(100, 250);
  const std::vector<SketchObject*> objects{c, d};
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, objects);
  ASSERT_EQ(outcome.result, kOk);
  ASSERT_EQ(outcome.results.size(), 1u);
  EXPECT_EQ(outcome.results[0], Make(C::kRay, {d, c})) << "the direct construction finds the tool's ray";

  // The order is the tool's: it goes through its records.
  std::vector<StoredRecord> records;
  ASSERT_EQ(ToolToRecords(*tool, records), kOk);
  std::unique_ptr<CustomTool> again;
  ASSERT_EQ(ToolFromRecords(records, again), kOk);
  EXPECT_EQ(again->Givens()[0]->label.text, second->label.text);
}

TEST_F(ToolOptionsTest, AGivenDraggedAcrossTheGroupsJoinsTheOtherGroup) {
  struct Case {
    const char* name;
    bool firstAssumed;          // the first given (A) is assumed before the drag
    std::size_t dragged;        // position of the dragged given
    std::size_t onto;           // position of the given whose line it is dropped on
    const char* order;          // the givens' labels afterwards
    const char* assumed;        // their assumed flags afterwards
  };
  const Case cases[] = {
      {"within one group", false, 2, 0, "CAB", "---"},
      {"a given into the assumed group", true, 1, 0, "BAC", "yy-"},
      {"the only assumed given to the end", true, 0, 2, "BCA", "---"},
      {"onto its own line", false, 1, 1, "ABC", "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SketchObject* a = Point(0, 0);
    SketchObject* b = Point(100, 0);
    SketchObject* p = Point(50, 80);
    std::unique_ptr<CustomTool> tool = Define({a, b, p, Make(C::kAngleBisector, {a, b, p})});
    ASSERT_EQ(tool->GivenCount(), 3u);
    const std::vector<std::string> letters{"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i) tool->Givens()[i]->label.text = letters[i];
    if (c.firstAssumed) SetAssumed(*tool, *tool->Givens()[0], true);
    const bool moved = DropGivenOnLine(*tool, c.dragged, GivenLine(*tool, c.onto));
    std::string order, assumed;
    for (SketchObject* given : tool->Givens()) {
      order += given->label.text;
      assumed += IsAssumedGiven(*given) ? "y" : "-";
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(assumed, c.assumed);
    EXPECT_EQ(moved, c.dragged != c.onto);
    // The script shows each given on the line GivenLine names.
    const std::vector<ScriptLine> lines = ScriptLines(*tool, {});
    for (std::size_t i = 0; i < tool->GivenCount(); ++i) {
      ASSERT_LT(GivenLine(*tool, i), lines.size());
      EXPECT_EQ(lines[GivenLine(*tool, i)].object, tool->Givens()[i]);
    }
  }
}

// A step's line width and a swatch colour mark the tool's document changed; the trace and a
// colour of the colour dialog change the step without marking. Every change reaches what the tool
// makes.
TEST_F(ToolOptionsTest, WhichStepChangesMarkTheDocument) {
  struct Case {
    const char* name;
    ToolObjectChange change;
    std::uint32_t value;
    bool marks;
  };
  const Colour red = kColourMenu[5];
  const Case cases[] = {
      {"line width", ToolObjectChange::kLineStyle, 2, true},
      {"swatch colour", ToolObjectChange::kSwatchColour, red, true},
      {"dialog colour", ToolObjectChange::kOtherColour, 0x123456, false},
      {"trace", ToolObjectChange::kTrace, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Document> document = DocumentWithTools();
    const ToolPlace place{document.get()};
    std::unique_ptr<CustomTool> tool;
    ASSERT_EQ(LoadTool(place, 1, tool), kOk);
    SketchObject& segment = *tool->Steps()[0];
    ASSERT_TRUE(ToolObjectOffers(segment, c.change));
    const bool marks = ChangeToolObject(segment, c.change, c.value);
    EXPECT_EQ(marks, c.marks);
    ASSERT_EQ(StoreChangedTool(place, 1, *tool, marks), kOk);
    EXPECT_EQ(Modified(*document), c.marks);

    std::unique_ptr<CustomTool> stored;
    ASSERT_EQ(LoadTool(place, 1, stored), kOk);
    const std::vector<SketchObject*> objects{Point(0, 300), Point(80, 300)};
    const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *stored, objects);
    ASSERT_EQ(outcome.results.size(), 2u);
    const SketchObject& made = *outcome.results[0];
    switch (c.change) {
      case ToolObjectChange::kLineStyle: EXPECT_EQ(made.lineStyle, 2); break;
      case ToolObjectChange::kSwatchColour:
      case ToolObjectChange::kOtherColour: EXPECT_EQ(made.colour, c.value); break;
      case ToolObjectChange::kTrace: EXPECT_EQ(made.traced, 1); break;
    }
  }
  // The same marking changes to a folder tool give the notice once.
  std::unique_ptr<Document> document = DocumentWithTools();
  ASSERT_EQ(CopyTool({document.get()}, 1, {}), kOk);
  std::unique_ptr<CustomTool> tool;
  ASSERT_EQ(LoadTool({}, 0, tool), kOk);
  ASSERT_TRUE(ChangeToolObject(*tool->Steps()[0], ToolObjectChange::kLineStyle, 0));
  ASSERT_EQ(StoreChangedTool({}, 0, *tool, true), kOk);
  EXPECT_EQ(host_.codes, std::vector<Result>{kNoticeToolFolderChanges});
  EXPECT_EQ(ToolFolderTools()[0].name, "Mid");
}

// Stepping through a tool whose last step does not exist where it is applied: the step is made,
// reported, and stepping then ends because it was the last one.
TEST_F(ToolOptionsTest, SteppingReportsAStepThatDoesNotExist) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* p = Point(150, 0);
  SketchObject* q = Point(250, 0);
  SketchObject* first = Make(C::kCircleByCentreAndPoint, {a, b});
  SketchObject* second = Make(C::kCircleByCentreAndPoint, {p, q});
  std::unique_ptr<CustomTool> tool = Define({a, b, p, q, first, second, Make(C::kIntersectCurvesFirst, {first, second})});
  ASSERT_EQ(tool->Steps().size(), 3u);

  // Circles of radius 10 whose centres are 500 apart do not meet.
  const std::vector<SketchObject*> givens{Point(0, 400), Point(10, 400), Point(500, 400), Point(510, 400)};
  ToolStepping stepping;
  ASSERT_EQ(stepping.Begin(sketch(), *tool, givens), kOk);
  EXPECT_EQ(RunningToolStepping(), &stepping);
  SketchObject* made = nullptr;
  for (int step = 0; step < 2; ++step) {
    ASSERT_EQ(stepping.Next(made), kOk);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Exists());
    EXPECT_EQ(sketch().firstSelected, made) << "a made object that exists is selected";
  }
  EXPECT_TRUE(host_.codes.empty());
  ASSERT_EQ(stepping.Next(made), kOk);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->Exists());
  EXPECT_EQ(host_.codes, std::vector<Result>{kNoticeStepDoesNotExist});
  EXPECT_FALSE(stepping.Active()) << "the last step ends stepping";
  EXPECT_EQ(RunningToolStepping(), nullptr);
}

TEST_F(ToolOptionsTest, DeletingWhatSteppingBuildsOnAsksFirst) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  std::unique_ptr<CustomTool> tool = Define({a, b, s, Make(C::kMidpoint, {s})});
  SketchObject* c = Point(0, 200);
  SketchObject* d = Point(100, 200);
  SketchObject* other = Point(500, 500);
  SketchObject* dependsOnC = Make(C::kSegment, {c, other});
  const std::vector<SketchObject*> givens{c, d};
  ToolStepping stepping;
  ASSERT_EQ(stepping.Begin(sketch(), *tool, givens), kOk);
  SketchObject* made = nullptr;
  ASSERT_EQ(stepping.Next(made), kOk);

  const std::vector<SketchObject*> unrelated{other, dependsOnC};
  EXPECT_FALSE(stepping.DependsOn(sketch(), unrelated)) << "objects built on a given are not what stepping uses";
  EXPECT_TRUE(ConfirmDeleteWhileStepping(sketch(), unrelated));
  EXPECT_TRUE(host_.codes.empty());

  const std::vector<SketchObject*> given{c};
  const std::vector<SketchObject*> step{made};
  EXPECT_TRUE(stepping.DependsOn(sketch(), step));
  host_.answer = false;
  EXPECT_FALSE(ConfirmDeleteWhileStepping(sketch(), given));
  EXPECT_TRUE(stepping.Continues(sketch())) << "No keeps stepping";
  host_.answer = true;
  EXPECT_TRUE(ConfirmDeleteWhileStepping(sketch(), step));
  EXPECT_EQ(host_.codes, (std::vector<Result>{kQuestionStopStepping, kQuestionStopStepping}));
  EXPECT_FALSE(stepping.Active()) << "Yes ends stepping";
}

}  // namespace
}  // namespace plinthora
