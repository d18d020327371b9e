// Custom tools in the desktop program: Create New Tool... from a selection adds the tool to the
// Work menu, choosing it and clicking twice in an empty sketch builds it, the Script View shows its
// steps, and one undo takes the application back; Tool Options... renames, copies and deletes
// tools, the Script View's edits mark the document as they should, a line's Properties change the
// tool where it lives, the script prints, a line held down while stepping points out its sketch
// object, and stepping stops when what it builds on is deleted.

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/child_frame.h"
#include "app/custom_tools_ui.h"
#include "app/main_frame.h"
#include "app/properties_dialog.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "app/tool_options_dialog.h"
#include "core/construct.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "customtools/custom_tool.h"
#include "customtools/script_view.h"
#include "customtools/tool_options.h"
#include "customtools/tool_stepping.h"
#include "display/command_ids.h"
#include "display/tracking.h"
#include "shell/alerts.h"

namespace plinthora {
namespace {

// Fixture for the custom-tool tests: each test starts with a shown main frame holding one
// maximized empty document, and ends with every window closed and the tool folder's list and its
// notice cleared, so no tool, folder copy or notice carries into the next test.
class CustomToolsWindow : public ::testing::Test {
 protected:
  // Showing the frame and the maximized child, then running processEvents, lays the document out
  // and makes it the active child before any test sends mouse clicks to its viewport.
  CustomToolsWindow() : frame_(StartupSettings{}) {
    frame_.SetQuietAlerts(true);
    EXPECT_EQ(frame_.Create(), kOk);
    frame_.resize(1000, 760);
    frame_.show();
    child_ = frame_.NewDocument();
    child_->showMaximized();
    QApplication::processEvents();
  }
  void CloseAll() {
    // Every test that creates a tool leaves its document modified, so the save question is
    // switched off first; otherwise closing would stop on it.
    for (CChildFrame* child : frame_.Children()) child->SetSkipSaveQuestion(true);
    frame_.close();
  }

  // The texts of the Work menu's items, as it shows them when opened.
  QStringList WorkMenuTexts() {
    QMenu* work = frame_.WorkMenu();
    EXPECT_NE(work, nullptr);
    if (work == nullptr) return {};
    // The Work menu's items are built when it is about to show, so emitting the signal fills the
    // menu without opening it; aboutToHide pairs the call.
    emit work->aboutToShow();
    QStringList texts;
    for (QAction* action : work->actions()) texts << action->text();
    emit work->aboutToHide();
    return texts;
  }

  // Points A and B, the segment AB and its midpoint, selected.
  void SelectHalving() {
    Sketch& page = child_->View().Page();
    child_->View().MakeCurrent();
    // A default request makes a free point; its position is set afterwards, and RecomputeAll moves
    // the segment and midpoint after it, so M lands at (100, 50).
    SketchObject* a = Construct(page, ConstructRequest{}).object;
    SketchObject* b = Construct(page, ConstructRequest{}).object;
    a->point() = {50, 50};
    b->point() = {150, 50};
    ConstructRequest segment;
    segment.construction = Construction::kSegment;
    segment.parents = {a, b};
    SketchObject* s = Construct(page, segment).object;
    ConstructRequest midpoint;
    midpoint.construction = Construction::kMidpoint;
    midpoint.parents = {s};
    SketchObject* m = Construct(page, midpoint).object;
    RecomputeAll(page, false);
    // All four objects are selected. The first test shows the tool made from this selection needs
    // two givens and builds the segment and the midpoint.
    for (SketchObject* o : {a, b, s, m}) Select(page, *o);
  }

  // That construction made into the tool "Halve".
  void CreateHalve() {
    SelectHalving();
    const QString name = QStringLiteral("Halve");
    // A failed ASSERT here returns only from this helper, so the calling test goes on.
    ASSERT_EQ(frame_.CustomTools().CreateNewTool(&name, false), kOk);
  }

  // Runs Tool Options... and hands the dialog to `use` while it is open.
  void WithToolOptions(const std::function<void(CToolOptionsDialog&)>& use) {
    bool used = false;
    // The zero-delay timer is queued before the dialog opens and fires inside its modal loop,
    // where the dialog is the active modal widget. Accepting it lets OpenToolOptions return. If no
    // dialog appears, `used` stays false and the expectation below fails.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<CToolOptionsDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      use(*dialog);
      used = true;
      dialog->accept();
    });
    frame_.CustomTools().OpenToolOptions();
    EXPECT_TRUE(used) << "the dialog was shown";
  }

  // Two free points for a tool's givens, at (50, 200) and (250, 200).
  std::pair<SketchObject*, SketchObject*> TwoPoints() {
    Sketch& page = child_->View().Page();
    SketchObject* c = Construct(page, ConstructRequest{}).object;
    SketchObject* d = Construct(page, ConstructRequest{}).object;
    c->point() = {50, 200};
    d->point() = {250, 200};
    RecomputeAll(page, false);
    return {c, d};
  }

  // The Script View row that shows the tool object.
  int RowOf(const SketchObject* object) {
    // Returns the first Script View row whose object is `object`, or -1. Passed nullptr, it finds
    // the first row without an object, such as a heading.
    for (int row = 0; row < frame_.CustomTools().ScriptText().size(); ++row)
      if (frame_.CustomTools().LineObject(row) == object) return row;
    return -1;
  }

  ~CustomToolsWindow() override {
    CloseAll();
    // The tool folder's list and the folder notice are shared by all tests. The rename-and-copy
    // test copies a tool into the folder and expects exactly one folder notice.
    ChangeableToolFolderTools().clear();
    ForgetToolFolderNotice();
  }

  CMainFrame frame_;
  // Declared after frame_, so it is built after the frame and destroyed before it.
  const ScopedAlertHost alerts_{frame_};
  CChildFrame* child_ = nullptr;
};

TEST_F(CustomToolsWindow, ARecordedToolIsListedAppliedByTwoClicksAndUndoneAtOnce) {
  // A segment with its midpoint, selected with its endpoints.
  SelectHalving();

  const QStringList before = WorkMenuTexts();
  EXPECT_TRUE(before.contains(QStringLiteral("Create New Tool...")));
  // With no tools yet, the menu shows the placeholder next to Create New Tool....
  EXPECT_TRUE(before.contains(QStringLiteral("No Tools Available")));
  const QString name = QStringLiteral("Halve");
  ASSERT_EQ(frame_.CustomTools().CreateNewTool(&name, true), kOk);
  ASSERT_EQ(child_->Document().Doc().tools.size(), 1u);
  const QStringList after = WorkMenuTexts();
  EXPECT_TRUE(after.contains(QStringLiteral("-- This Document --")));
  EXPECT_TRUE(after.contains(name));
  // Opening the menu again and again lists the tools once each (its items are made afresh).
  QApplication::processEvents();
  const QStringList again = WorkMenuTexts();
  QApplication::processEvents();
  EXPECT_EQ(WorkMenuTexts(), again);
  EXPECT_EQ(again.count(name), 1);

  // A second, empty document: the tool comes from the other open document.
  CChildFrame* second = frame_.NewDocument();
  second->showMaximized();
  QApplication::processEvents();
  ASSERT_EQ(frame_.ActiveChild(), second);
  // The second document has no tools of its own, so the name is found in the first, still-open
  // document. The hint names the given the next click will make.
  ASSERT_EQ(frame_.CustomTools().ChooseTool(name), kOk);
  EXPECT_EQ(frame_.CurrentTool(), kToolCustomApplied);
  EXPECT_TRUE(frame_.StatusHint().contains(QStringLiteral("Match Point"))) << frame_.StatusHint().toStdString();

  Sketch& empty = second->View().Page();
  QWidget* viewport = second->View().viewport();
  // Each click makes one given. The second click also runs the steps, bringing the page to four
  // objects.
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  QApplication::processEvents();
  std::size_t count = 0;
  for (SketchObject* o : empty.Objects()) count += o != nullptr ? 1 : 0;
  EXPECT_EQ(count, 1u) << "the first click makes the first given";
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
  QApplication::processEvents();
  std::vector<SketchObject*> made;
  for (SketchObject* o : empty.Objects()) made.push_back(o);
  ASSERT_EQ(made.size(), 4u) << "two points, the segment and its midpoint";
  // View pixels are converted to sketch coordinates, so the midpoint check holds whatever the
  // view's scroll. Its x must equal the mean of the two clicked points' sketch x values.
  const Vec2 first = second->View().SketchPoint(QPointF(300, 300));
  const Vec2 last = second->View().SketchPoint(QPointF(500, 300));
  EXPECT_EQ(made.back()->kind, Kind::kMidpoint);
  EXPECT_NEAR(made.back()->point().x, (first.x + last.x) / 2, 1e-9);
  EXPECT_NEAR(made.back()->point().y, (first.y + last.y) / 2, 1e-9);

  const QStringList script = frame_.CustomTools().ScriptText();
  EXPECT_TRUE(script.contains(QStringLiteral("Steps:"))) << script.join('\n').toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("Given:")));

  // A single Undo empties the page, so the givens and steps were recorded as one undo step.
  ASSERT_EQ(Undo(empty), kOk);
  EXPECT_EQ(empty.firstObject, nullptr) << "one undo step takes the whole application back";
}

TEST_F(CustomToolsWindow, ToolOptionsRenamesCopiesAndDeletesTools) {
  CreateHalve();
  EXPECT_TRUE(child_->Document().IsModified()) << "a new tool is a change of the document";
  EXPECT_TRUE(WorkMenuTexts().contains(QStringLiteral("Tool Options...")));
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  // Pages are marked saved after choosing the tool, so IsModified below reflects only what the
  // dialog does.
  for (auto& page : child_->Document().Doc().pages) MarkSaved(*page);

  WithToolOptions([&](CToolOptionsDialog& dialog) {
    // Place 0 lists the document's tools. The first copy to the folder succeeds; a second copy of
    // the same name is refused.
    dialog.ShowPlace(0);
    dialog.SelectTool(0);
    EXPECT_EQ(dialog.ToolTexts(), QStringList{QStringLiteral("Halve")});
    EXPECT_EQ(dialog.RenameSelected(QStringLiteral("Bisect")), kOk);
    EXPECT_EQ(dialog.CopySelectedTo(1), kOk) << "the second place is the tool folder";
    EXPECT_EQ(dialog.CopySelectedTo(1), kErrDuplicateToolName);
  });
  EXPECT_TRUE(child_->Document().IsModified());
  ASSERT_NE(frame_.CustomTools().Tool(), nullptr);
  EXPECT_EQ(frame_.CustomTools().Tool()->Name(), "Bisect") << "the current tool follows its new name";
  ASSERT_EQ(ToolFolderTools().size(), 1u);
  EXPECT_EQ(ToolFolderTools()[0].name, "Bisect");
  // Only one notice is collected: the failed duplicate copy adds none.
  EXPECT_EQ(frame_.CollectedAlerts(), std::vector<Result>{kNoticeToolFolderChanges});
  // The folder's copy is chosen from the folder, the document's from the document.
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Bisect"), ToolPlace{}), kOk);
  EXPECT_TRUE(frame_.CustomTools().Tool()->fromFolder);
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Bisect")), kOk);
  EXPECT_FALSE(frame_.CustomTools().Tool()->fromFolder);

  WithToolOptions([&](CToolOptionsDialog& dialog) {
    dialog.ShowPlace(0);
    dialog.SelectTool(0);
    EXPECT_EQ(dialog.DeleteSelected(), kOk);
    EXPECT_TRUE(dialog.ToolTexts().isEmpty());
  });
  EXPECT_TRUE(child_->Document().Doc().tools.empty());
  EXPECT_FALSE(frame_.CustomTools().Active()) << "a deleted current tool is left";
}

TEST_F(CustomToolsWindow, ScriptViewEditsMarkTheDocumentAsTheyShould) {
  CreateHalve();
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  Sketch& page = child_->View().Page();
  DeselectAll(page);
  // Marking saved here means the IsModified check below can only come from DropGiven.
  MarkSaved(page);
  ASSERT_TRUE(frame_.CustomTools().GivensMovable());
  const CustomTool& tool = *frame_.CustomTools().Tool();
  SketchObject* second = tool.Givens()[1];
  // The second given is dropped onto the first given's line, which swaps their order.
  frame_.CustomTools().DropGiven(1, GivenLine(tool, 0));
  EXPECT_EQ(frame_.CustomTools().Tool()->Givens()[0], second);
  EXPECT_TRUE(child_->Document().IsModified()) << "a moved given marks";
  std::unique_ptr<CustomTool> stored;
  ASSERT_EQ(LoadTool(ToolPlace{&child_->Document().Doc()}, 0, stored), kOk);
  // The reloaded tool's objects are new, so labels are compared instead of pointers.
  EXPECT_EQ(stored->Givens()[0]->label.text, second->label.text) << "the new order is the document's";

  SketchObject& segment = *frame_.CustomTools().Tool()->Steps()[0];
  MarkSaved(page);
  // Changing the trace leaves the document unmarked. The stored tool is only reloaded after the
  // line-style change marks it, so that reload also shows the trace value has reached the
  // document's records.
  frame_.CustomTools().ChangeStep(segment, ToolObjectChange::kTrace, 1);
  EXPECT_FALSE(child_->Document().IsModified()) << "the trace does not mark";
  frame_.CustomTools().ChangeStep(segment, ToolObjectChange::kLineStyle, 2);
  EXPECT_TRUE(child_->Document().IsModified()) << "a line width marks";
  ASSERT_EQ(LoadTool(ToolPlace{&child_->Document().Doc()}, 0, stored), kOk);
  EXPECT_EQ(stored->Steps()[0]->lineStyle, 2);
  EXPECT_EQ(stored->Steps()[0]->traced, 1) << "the unmarked change is kept too";
}

TEST_F(CustomToolsWindow, ALinesPropertiesChangeTheToolWhereItLives) {
  CreateHalve();
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  Sketch& page = child_->View().Page();
  // Step 1 is the midpoint; step 0 is the segment.
  const int row = RowOf(frame_.CustomTools().Tool()->Steps()[1]);
  ASSERT_GE(row, 0);
  // Hidden ticked and OK (or the dialog cancelled) in the line's Properties.
  auto answer = [&](bool hide) {
    QTimer::singleShot(0, [hide] {
      auto* dialog = qobject_cast<CPropertiesDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("&Hidden")) box->setChecked(true);
      if (hide) {
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
  };
  MarkSaved(page);
  answer(false);
  EXPECT_EQ(frame_.CustomTools().EditLineProperties(row), kErrCancelled);
  EXPECT_FALSE(child_->Document().IsModified());
  answer(true);
  ASSERT_EQ(frame_.CustomTools().EditLineProperties(row), kOk);
  EXPECT_TRUE(child_->Document().IsModified()) << "the changed tool is the document's";
  EXPECT_TRUE(frame_.CustomTools().ScriptText()[row].endsWith(QStringLiteral(" (hidden)."))) << frame_.CustomTools().ScriptText()[row].toStdString();
  std::unique_ptr<CustomTool> stored;
  ASSERT_EQ(LoadTool(ToolPlace{&child_->Document().Doc()}, 0, stored), kOk);
  EXPECT_FALSE(stored->Steps()[1]->IsShown()) << "the document's tool has the hidden step";
  // RowOf(nullptr) gives a heading row, which has no object to edit.
  EXPECT_EQ(frame_.CustomTools().EditLineProperties(RowOf(nullptr)), kErrInvalid) << "a heading has no Properties";
}

TEST_F(CustomToolsWindow, AToolWhoseRecordsNoLongerMakeAToolIsListedAsMissing) {
  CreateHalve();
  Document& document = child_->Document().Doc();
  ASSERT_EQ(document.tools.size(), 1U);
  // Every object record cut short; the title record still names the tool.
  for (StoredRecord& record : document.tools[0])
    if (ToolRecordsName({record}).empty() && record.payload.size() > 2) record.payload.resize(2);
  ASSERT_EQ(ToolNames(ToolPlace{&document}), std::vector<std::string>{"Halve"});
  EXPECT_TRUE(WorkMenuTexts().contains(QStringLiteral("(Missing)")));
  EXPECT_FALSE(WorkMenuTexts().contains(QStringLiteral("Halve")));
  EXPECT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kErrToolMissing);
  EXPECT_FALSE(frame_.CustomTools().Active());
}

TEST_F(CustomToolsWindow, TheScriptPrintsOnePageForAShortTool) {
  CreateHalve();
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("script.pdf"));
  // The script is printed to a PDF in a temporary folder so its pages can be counted from the
  // file's bytes.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ASSERT_EQ(frame_.CustomTools().PrintScript(printer), kOk);
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // Requiring a newline or carriage return after "/Type /Page" leaves out the page tree's "/Type
  // /Pages". One match means one page.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1) << "the title and nine lines fit one page";
}

TEST_F(CustomToolsWindow, HoldingALineWhileSteppingPointsOutItsSketchObject) {
  CreateHalve();
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  Sketch& page = child_->View().Page();
  auto [c, d] = TwoPoints();
  const CustomTool& tool = *frame_.CustomTools().Tool();
  frame_.CustomTools().PressLine(RowOf(tool.Givens()[0]));
  // Before stepping starts, pressing a line points out nothing.
  EXPECT_TRUE(child_->View().PointedOut().empty()) << "only while stepping";
  DeselectAll(page);
  Select(page, *c);
  Select(page, *d);
  // With c and d selected as givens, the first step builds the segment on them and selects it, so
  // firstSelected is that segment.
  frame_.CustomTools().ApplyNextStep();
  ASSERT_NE(RunningToolStepping(), nullptr);
  SketchObject* segment = page.firstSelected;
  frame_.CustomTools().PressLine(RowOf(tool.Givens()[1]));
  // Given 1 is matched to d, the second selected point.
  EXPECT_EQ(child_->View().PointedOut(), std::vector<SketchObject*>{d});
  frame_.CustomTools().PressLine(RowOf(tool.Steps()[0]));
  EXPECT_EQ(child_->View().PointedOut(), std::vector<SketchObject*>{segment}) << "a step made";
  frame_.CustomTools().ReleaseLine();
  EXPECT_TRUE(child_->View().PointedOut().empty());
  frame_.CustomTools().PressLine(RowOf(tool.Steps()[1]));
  // Step 1, the midpoint, has not been made yet, so there is nothing to point out.
  EXPECT_TRUE(child_->View().PointedOut().empty()) << "a step not made yet has nothing to point out";
}

TEST_F(CustomToolsWindow, DeletingWhatSteppingBuildsOnAsksAndStopsStepping) {
  CreateHalve();
  ASSERT_EQ(frame_.CustomTools().ChooseTool(QStringLiteral("Halve")), kOk);
  Sketch& page = child_->View().Page();
  auto [c, d] = TwoPoints();
  DeselectAll(page);
  Select(page, *c);
  Select(page, *d);
  frame_.CustomTools().ApplyNextStep();
  ASSERT_NE(RunningToolStepping(), nullptr);
  ASSERT_NE(page.firstSelected, nullptr);
  EXPECT_EQ(page.firstSelected->Parent(0), c) << "the first step is made on the selection and selected";
  DeselectAll(page);
  Select(page, *c);
  // Clearing c removes a given the running stepping builds on. Because alerts are quiet, the
  // stop-stepping question is collected rather than shown, and it is taken as answered Yes:
  // stepping ends and c leaves the sketch.
  frame_.RunCommand(Command::kClear);
  QApplication::processEvents();
  EXPECT_EQ(frame_.CollectedAlerts(), std::vector<Result>{kQuestionStopStepping});
  EXPECT_EQ(RunningToolStepping(), nullptr) << "answered Yes: stepping ends and the point goes";
  EXPECT_FALSE(c->InSketch());
}

}  // namespace
}  // namespace plinthora
