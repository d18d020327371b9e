// Custom tools in the desktop program: Create New Tool... from a selection adds the tool to the
// Work menu, choosing it and clicking twice in an empty sketch builds it, the Script View shows its
// steps, and one undo takes the application back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/child_frame.h"
#include "app/custom_tools_ui.h"
#include "app/main_frame.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "core/construct.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "customtools/custom_tool.h"
#include "display/tracking.h"
#include "shell/alerts.h"

namespace plinthora {
namespace {

class CustomToolsWindow : public ::testing::Test {
 protected:
  CustomToolsWindow() : frame_(StartupSettings{}) {
    frame_.SetQuietAlerts(true);
    EXPECT_EQ(frame_.Create(), kOk);
    frame_.resize(1000, 760);
    frame_.show();
    child_ = frame_.NewDocument();
    child_->showMaximized();
    QApplication::processEvents();
  }
  ~CustomToolsWindow() override {
    for (CChildFrame* child : frame_.Children()) child->SetSkipSaveQuestion(true);
    frame_.close();
  }

  // The texts of the Work menu's items, as it shows them when opened.
  QStringList WorkMenuTexts() {
    QMenu* work = frame_.WorkMenu();
    EXPECT_NE(work, nullptr);
    if (work == nullptr) return {};
    emit work->aboutToShow();
    QStringList texts;
    for (QAction* action : work->actions()) texts << action->text();
    emit work->aboutToHide();
    return texts;
  }

  CMainFrame frame_;
  const ScopedAlertHost alerts_{frame_};
  CChildFrame* child_ = nullptr;
};

TEST_F(CustomToolsWindow, ARecordedToolIsListedAppliedByTwoClicksAndUndoneAtOnce) {
  // A segment with its midpoint, selected with its endpoints.
  Sketch& page = child_->View().Page();
  child_->View().MakeCurrent();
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
  for (SketchObject* o : {a, b, s, m}) Select(page, *o);

  const QStringList before = WorkMenuTexts();
  EXPECT_TRUE(before.contains(QStringLiteral("Create New Tool...")));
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
  ASSERT_EQ(frame_.CustomTools().ChooseTool(name), kOk);
  EXPECT_EQ(frame_.CurrentTool(), kToolCustomApplied);
  EXPECT_TRUE(frame_.StatusHint().contains(QStringLiteral("Match Point"))) << frame_.StatusHint().toStdString();

  Sketch& empty = second->View().Page();
  QWidget* viewport = second->View().viewport();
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
  const Vec2 first = second->View().SketchPoint(QPointF(300, 300));
  const Vec2 last = second->View().SketchPoint(QPointF(500, 300));
  EXPECT_EQ(made.back()->kind, Kind::kMidpoint);
  EXPECT_NEAR(made.back()->point().x, (first.x + last.x) / 2, 1e-9);
  EXPECT_NEAR(made.back()->point().y, (first.y + last.y) / 2, 1e-9);

  const QStringList script = frame_.CustomTools().ScriptText();
  EXPECT_TRUE(script.contains(QStringLiteral("Steps:"))) << script.join('\n').toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("Given:")));

  ASSERT_EQ(Undo(empty), kOk);
  EXPECT_EQ(empty.firstObject, nullptr) << "one undo step takes the whole application back";
}

}  // namespace
}  // namespace plinthora
