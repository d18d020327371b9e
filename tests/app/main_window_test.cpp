// The desktop program's main window driven by simulated mouse events: tools draw, arrows drag,
// menu commands construct, undo takes back, documents save, reopen and export.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/calculator_dialog.h"
#include "app/child_frame.h"
#include "app/document_options_dialog.h"
#include "app/help_pages.h"
#include "app/preferences_dialog.h"
#include "app/main_frame.h"
#include "app/qt_draw_surface.h"
#include "app/sketch_view.h"
#include "app/toolbox.h"
#include "core/construct.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/sketch.h"
#include "display/menus.h"
#include "display/tracking.h"
#include "presentation/buttons.h"
#include "support/sketch_fixture.h"
#include "text/mfs_layout.h"
#include "core/marks.h"
#include "shell/alerts.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/calculations.h"
#include "values/measurements.h"

namespace plinthora {
namespace {

std::vector<SketchObject*> ObjectsOf(const Sketch& sketch) {
  std::vector<SketchObject*> objects;
  for (SketchObject* o : sketch.Objects()) objects.push_back(o);
  return objects;
}

std::vector<SketchObject*> OfKind(const Sketch& sketch, Kind kind) {
  std::vector<SketchObject*> objects;
  for (SketchObject* o : sketch.Objects())
    if (KindIs(o->kind, kind)) objects.push_back(o);
  return objects;
}

double Distance(const SketchObject* a, const SketchObject* b) {
  return std::hypot(a->point().x - b->point().x, a->point().y - b->point().y);
}

// The calculator while it runs: modal by hand, so it is found among the windows.
CCalcDialog* OpenCalculator() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<CCalcDialog*>(window); dialog != nullptr && dialog->isVisible()) return dialog;
  return nullptr;
}

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() : frame_(StartupSettings{}) {
    frame_.SetQuietAlerts(true);
    EXPECT_EQ(frame_.Create(), kOk);
    frame_.resize(1000, 760);
    frame_.show();
    child_ = frame_.NewDocument();
    child_->showMaximized();
    QApplication::processEvents();
  }
  ~MainWindow() override {
    for (CChildFrame* child : frame_.Children()) child->SetSkipSaveQuestion(true);
    frame_.close();
  }

  CZYLView& View() { return child_->View(); }
  Sketch& Page() { return View().Page(); }
  QWidget* Viewport() { return View().viewport(); }

  // A press, moves in steps of at most 10 pixels, and a release, as a hand would make them.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(Viewport(), Qt::LeftButton, modifiers, from);
    const QPoint delta = to - from;
    const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 10);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(Viewport(), from + delta * i / steps);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, modifiers, to);
    QApplication::processEvents();
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, at);
    QApplication::processEvents();
  }
  // The middle of an object's bounds, in the viewport.
  QPoint Middle(const SketchObject* object) {
    const Vec2 at{(object->bounds.left + object->bounds.right) / 2.0, (object->bounds.top + object->bounds.bottom) / 2.0};
    const Vec2 window = View().Tracker().View().ToWindow(at);
    return QPoint(static_cast<int>(window.x), static_cast<int>(window.y));
  }
  void Trigger(Command command) {
    frame_.RefreshCommands();
    QAction* action = frame_.CommandAction(command);
    ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    action->trigger();
    QApplication::processEvents();
  }

  CMainFrame frame_;
  const ScopedAlertHost alerts_{frame_};  // as the program installs it at start-up
  CChildFrame* child_ = nullptr;
};

TEST_F(MainWindow, HasTheToolboxMenusAndAnEmptyDocument) {
  ASSERT_NE(frame_.Toolbox(), nullptr);
  EXPECT_EQ(frame_.Toolbox()->ButtonCount(), 6);
  EXPECT_TRUE(frame_.Toolbox()->ButtonAt(0)->isChecked()) << "the translation arrow is the first tool";
  EXPECT_TRUE(frame_.Toolbox()->ButtonAt(4)->isEnabled()) << "the text tool, with the information tool";
  EXPECT_TRUE(frame_.Toolbox()->ButtonAt(5)->isEnabled()) << "the custom tool button";
  EXPECT_EQ(child_->windowTitle(), QStringLiteral("Sketch1[*]"));
  EXPECT_FALSE(child_->isWindowModified());
  EXPECT_TRUE(ObjectsOf(Page()).empty());
  EXPECT_FALSE(frame_.CommandAction(Command::kUndo)->isEnabled());
  EXPECT_EQ(frame_.CommandAction(Command::kSave)->text(), QStringLiteral("&Save..."));
}

// The menu bar comes from the default menu definition, followed by the Work menu of the custom
// tools and the window's own menu.
TEST_F(MainWindow, TheMenuBarShowsTheDefinedMenus) {
  QStringList titles;
  for (QAction* action : frame_.menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Display", "&Construct", "&Transform", "&Measure", "&Graph", "&Work",
                                 "&Window", "&Help"}));
  // Every command item of the built menus has its action, with its shortcut where it has one.
  QAction* midpoint = frame_.CommandAction(Command::kMidpoint);
  ASSERT_NE(midpoint, nullptr);
  EXPECT_EQ(midpoint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  EXPECT_EQ(frame_.CommandAction(Command::kClear)->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(frame_.CommandAction(Command::kCalculate)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Equal));
  EXPECT_EQ(frame_.CommandAction(Command::kDelete), nullptr) << "Delete is in no default menu";
  // Open Recent follows Open in the File menu.
  auto* file = qobject_cast<QMenu*>(frame_.CommandAction(Command::kOpen)->parent());
  ASSERT_NE(file, nullptr);
  const QList<QAction*> fileItems = file->actions();
  const qsizetype open = fileItems.indexOf(frame_.CommandAction(Command::kOpen));
  ASSERT_LT(open + 1, fileItems.size());
  EXPECT_EQ(fileItems[open + 1]->text(), QStringLiteral("Open &Recent"));
  auto* construct = qobject_cast<QMenu*>(midpoint->parent());
  ASSERT_NE(construct, nullptr);
  EXPECT_EQ(construct->title(), QStringLiteral("&Construct"));
}

// A document that carries menus of its own shows them while it is active.
TEST_F(MainWindow, ADocumentWithMenusOfItsOwnShowsThem) {
  const auto titles = [this] {
    QStringList list;
    for (QAction* action : frame_.menuBar()->actions()) list << action->text();
    return list;
  };
  MenuDefinitionWriter own;
  own.BeginMenu(-1);
  own.BeginMenu(kTitleConstruct);
  own.Command(NumberOf(Command::kMidpoint));
  child_->Document().Doc().menuBlocks.push_back(own.Finish());
  CChildFrame* other = frame_.NewDocument();
  QApplication::processEvents();
  EXPECT_EQ(titles().size(), 10);
  frame_.MdiArea()->setActiveSubWindow(child_);
  QApplication::processEvents();
  EXPECT_EQ(titles(), (QStringList{"&Construct", "&Window", "&Help"}));
  ASSERT_NE(frame_.CommandAction(Command::kMidpoint), nullptr);
  EXPECT_EQ(frame_.CommandAction(Command::kUndo), nullptr);
  frame_.MdiArea()->setActiveSubWindow(other);
  QApplication::processEvents();
  EXPECT_EQ(titles().size(), 10) << "the program's menus again";
}

// The palette items show and hide their palettes and say which they will do.
TEST_F(MainWindow, PaletteItemsShowAndHideThePalettes) {
  const auto plain = [](QAction* action) { return action->text().remove(QLatin1Char('&')); };
  QAction* palette = frame_.CommandAction(Command::kShowTextPalette);
  QAction* toolbox = frame_.CommandAction(Command::kShowToolbox);
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(toolbox, nullptr);
  EXPECT_EQ(plain(palette), QStringLiteral("Show Text Palette"));
  EXPECT_EQ(plain(toolbox), QStringLiteral("Hide Toolbox"));
  palette->trigger();
  toolbox->trigger();
  QApplication::processEvents();
  EXPECT_EQ(plain(palette), QStringLiteral("Hide Text Palette"));
  EXPECT_EQ(plain(toolbox), QStringLiteral("Show Toolbox"));
  EXPECT_TRUE(frame_.Toolbox()->isHidden());
  palette->trigger();
  toolbox->trigger();
  QApplication::processEvents();
  EXPECT_EQ(plain(palette), QStringLiteral("Show Text Palette"));
  EXPECT_FALSE(frame_.Toolbox()->isHidden());
}

// Every Help item names a page of the help folder, and the pages' links lead to pages that exist.
TEST(HelpPages, TheHelpMenuOpensPagesThatExist) {
  const std::vector<std::pair<QString, QString>> items = HelpMenuItems();
  ASSERT_GE(items.size(), 5u);
  for (const auto& [text, address] : items) {
    SCOPED_TRACE(address.toStdString());
    const QUrl page = HelpPageUrl(address);
    ASSERT_TRUE(page.isLocalFile());
    QFile file(page.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>")));
    // Links between the pages stay inside the folder.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (auto match = link.globalMatch(html); match.hasNext();) {
      const QString target = match.next().captured(1);
      EXPECT_TRUE(QFile::exists(QDir(HelpFolder()).filePath(target))) << target.toStdString();
    }
  }
  EXPECT_EQ(HelpPageUrl(QStringLiteral("https://example.org/")), QUrl(QStringLiteral("https://example.org/")));
}

// Selecting one segment enables Construct > Midpoint; its action adds the midpoint as one undo
// step; Ctrl+Z takes it back and Ctrl+Shift+Z (as Ctrl+Y) does it again.
TEST_F(MainWindow, MidpointFromTheMenuUndoAndRedoByKeys) {
  frame_.ChooseTool(kToolSegment);
  Drag({100, 100}, {300, 100});
  frame_.ChooseTool(kToolTranslateArrow);
  Click({20, 20});
  QAction* midpoint = frame_.CommandAction(Command::kMidpoint);
  EXPECT_FALSE(midpoint->isEnabled());
  Click({200, 100});
  ASSERT_EQ(SelectionCount(Page()), 1u);
  EXPECT_TRUE(midpoint->isEnabled()) << "the selection change refreshed the item";
  EXPECT_EQ(midpoint->text(), QStringLiteral("&Midpoint"));
  const std::size_t steps = Page().undo.doneCount;
  midpoint->trigger();
  QApplication::processEvents();
  ASSERT_EQ(OfKind(Page(), Kind::kMidpoint).size(), 1u);
  EXPECT_EQ(Page().undo.doneCount, steps + 1);
  EXPECT_EQ(OfKind(Page(), Kind::kMidpoint).front()->point().x, 200);

  frame_.activateWindow();
  View().setFocus();
  QTest::keyClick(Viewport(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(OfKind(Page(), Kind::kMidpoint).empty());
  QTest::keyClick(Viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(OfKind(Page(), Kind::kMidpoint).size(), 1u);
  EXPECT_EQ(Page().undo.doneCount, steps + 1) << "Ctrl+Shift+Z redoes one step";
  QTest::keyClick(Viewport(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Viewport(), Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(OfKind(Page(), Kind::kMidpoint).size(), 1u);
}

// Undo All takes back every step, one at a time with a pause between them.
TEST_F(MainWindow, UndoAllStepsBackToTheStart) {
  frame_.ChooseTool(kToolSegment);
  Drag({100, 100}, {300, 100});
  Drag({100, 200}, {300, 200});
  Drag({100, 300}, {300, 300});
  ASSERT_EQ(Page().undo.doneCount, 3u);
  frame_.RunCommand(Command::kUndo, true);
  EXPECT_EQ(Page().undo.doneCount, 0u);
  EXPECT_TRUE(ObjectsOf(Page()).empty());
  frame_.RunCommand(Command::kRedo, true);
  EXPECT_EQ(Page().undo.doneCount, 3u);
  EXPECT_EQ(OfKind(Page(), Kind::kSegment).size(), 3u);
  // Escape during the first pause stops Undo All after one step (the timer can only fire there).
  QTimer::singleShot(10, this->Viewport(), [this] { QTest::keyClick(Viewport(), Qt::Key_Escape); });
  frame_.RunCommand(Command::kUndo, true);
  EXPECT_EQ(Page().undo.doneCount, 2u);
}

// A right-click on an object that is not selected selects it alone; Escape deselects.
TEST_F(MainWindow, RightClickSelectsTheObjectAloneAndEscapeDeselects) {
  frame_.ChooseTool(kToolPoint);
  Click({100, 100});
  Click({200, 100});
  frame_.ChooseTool(kToolTranslateArrow);
  Click({20, 20});
  Click({100, 100});
  ASSERT_EQ(SelectionCount(Page()), 1u);
  // The context menu is modal: a timer closes it.
  QTimer::singleShot(50, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, {200, 100});
  QApplication::processEvents();
  const std::vector<SketchObject*> selected = SelectionArray(Page());
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_DOUBLE_EQ(selected.front()->point().x, 200);
  View().setFocus();
  QTest::keyClick(Viewport(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(SelectionCount(Page()), 0u);
}

// Cancelling Quit on one modified document leaves every window open, also those answered before.
TEST_F(MainWindow, CancellingQuitKeepsEveryWindow) {
  frame_.ChooseTool(kToolPoint);
  Click({100, 100});
  CChildFrame* older = child_;
  CChildFrame* newer = frame_.NewDocument();
  newer->showMaximized();
  QApplication::processEvents();
  child_ = newer;
  Click({150, 150});
  ASSERT_TRUE(older->Document().IsModified());
  ASSERT_TRUE(newer->Document().IsModified());
  // Documents are asked about newest first: the newer is given up, the older kept.
  newer->SetSaveAnswer(QMessageBox::Discard);
  older->SetSaveAnswer(QMessageBox::Cancel);
  EXPECT_FALSE(frame_.close());
  QApplication::processEvents();
  EXPECT_EQ(frame_.Children().size(), 2u);
  // The newer document's answer was for that quit only: closing it alone asks again.
  newer->SetSaveAnswer(QMessageBox::Cancel);
  EXPECT_FALSE(newer->close());
  EXPECT_EQ(frame_.Children().size(), 2u);
}

// Ctrl+W closes the active document (File > Close), and only that one.
TEST_F(MainWindow, CtrlWClosesTheActiveDocument) {
  CChildFrame* second = frame_.NewDocument();
  QApplication::processEvents();
  ASSERT_EQ(frame_.ActiveChild(), second);
  frame_.activateWindow();
  second->View().setFocus();
  QTest::keyClick(second->View().viewport(), Qt::Key_W, Qt::ControlModifier);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::vector<CChildFrame*> children = frame_.Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children.front(), child_);
}

TEST_F(MainWindow, GroupPopupChoosesTheButtonsTool) {
  CToolButton* straightedges = frame_.Toolbox()->ButtonAt(3);
  // The pop-up is modal: a timer picks the ray in it.
  QTimer::singleShot(50, [] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 3);
    EXPECT_EQ(popup->actions()[1]->text(), QStringLiteral("Ray"));
    popup->setActiveAction(popup->actions()[1]);
    QTest::keyClick(popup, Qt::Key_Return);
  });
  straightedges->OpenPopup();
  QApplication::processEvents();
  EXPECT_EQ(frame_.CurrentTool(), kToolRay);
  EXPECT_EQ(straightedges->Button().Chosen().tool, kToolRay);
  EXPECT_TRUE(straightedges->isChecked());
  EXPECT_FALSE(frame_.Toolbox()->ButtonAt(0)->isChecked());
  // The ray tool draws a ray.
  Drag({100, 100}, {200, 150});
  EXPECT_EQ(OfKind(Page(), Kind::kRay).size(), 1u);
}

TEST_F(MainWindow, StraightedgeDrawsArrowDragsUndoTakesBack) {
  frame_.ChooseTool(kToolSegment);
  EXPECT_TRUE(frame_.Toolbox()->ButtonAt(3)->isChecked());
  Drag({100, 100}, {300, 200});
  ASSERT_EQ(OfKind(Page(), Kind::kSegment).size(), 1u);
  std::vector<SketchObject*> points = OfKind(Page(), Kind::kPoint);
  ASSERT_EQ(points.size(), 2u);
  SketchObject* end = points[0]->point().x > points[1]->point().x ? points[0] : points[1];
  EXPECT_DOUBLE_EQ(end->point().x, 300);
  EXPECT_DOUBLE_EQ(end->point().y, 200);
  EXPECT_TRUE(child_->isWindowModified());
  EXPECT_TRUE(frame_.CommandAction(Command::kUndo)->isEnabled());

  // The translation arrow drags the endpoint; the segment follows.
  frame_.ChooseTool(kToolTranslateArrow);
  Drag({300, 200}, {350, 260});
  EXPECT_DOUBLE_EQ(end->point().x, 350);
  EXPECT_DOUBLE_EQ(end->point().y, 260);
  EXPECT_NE(frame_.CommandAction(Command::kUndo)->text(), QStringLiteral("&Undo"));

  Trigger(Command::kUndo);
  EXPECT_DOUBLE_EQ(end->point().x, 300);
  EXPECT_DOUBLE_EQ(end->point().y, 200);
  Trigger(Command::kRedo);
  EXPECT_DOUBLE_EQ(end->point().x, 350);

  // The view shows the drag's result: the endpoint's colour at its new place.
  const QImage picture = View().Picture();
  EXPECT_EQ(picture.pixelColor(350, 260), QColor(RedOf(end->colour), GreenOf(end->colour), BlueOf(end->colour)));
  EXPECT_EQ(picture.pixelColor(300, 200).rgb(), QColor(Qt::white).rgb()) << "the old place is redrawn";
}

TEST_F(MainWindow, SmallMovesDoNotDragAndHintsFollowThePointer) {
  frame_.ChooseTool(kToolPoint);
  Click({200, 150});
  std::vector<SketchObject*> points = OfKind(Page(), Kind::kPoint);
  ASSERT_EQ(points.size(), 1u);
  frame_.ChooseTool(kToolTranslateArrow);
  // 6 pixels in both directions is within the threshold: a click, no drag.
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, {200, 150});
  QTest::mouseMove(Viewport(), {206, 156});
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, {206, 156});
  EXPECT_DOUBLE_EQ(points[0]->point().x, 200);
  // Hovering over the point names it in the status bar.
  QTest::mouseMove(Viewport(), {201, 151});
  QApplication::processEvents();
  EXPECT_FALSE(frame_.StatusHint().isEmpty());
  EXPECT_TRUE(frame_.StatusHint().contains(QStringLiteral("Point"))) << frame_.StatusHint().toStdString();
}

TEST_F(MainWindow, SelectingAndDeselectingRedrawTheWholeHalo) {
  frame_.ChooseTool(kToolPoint);
  Click({200, 150});
  frame_.ChooseTool(kToolTranslateArrow);
  Click({20, 20});
  // A fresh picture of the unselected point; from here on only what the engine reports is redrawn.
  NotifyChanged(Page());
  (void)View().Picture();
  const Colour selection = Page().options.colours[kSlotSelection];
  const QColor halo(RedOf(selection), GreenOf(selection), BlueOf(selection));
  const QColor background = Qt::white;
  // The halo's pen reaches beyond the point's bounds: all of it comes and goes.
  const std::vector<QPoint> ring = {{205, 150}, {195, 150}, {200, 155}, {200, 145}};
  Click({200, 150});
  ASSERT_EQ(SelectionCount(Page()), 1u);
  QImage picture = View().Picture();
  for (const QPoint& at : ring) {
    SCOPED_TRACE(at.x() * 1000 + at.y());
    EXPECT_EQ(picture.pixelColor(at), halo);
  }
  Click({20, 20});
  ASSERT_EQ(SelectionCount(Page()), 0u);
  picture = View().Picture();
  for (const QPoint& at : ring) {
    SCOPED_TRACE(at.x() * 1000 + at.y());
    EXPECT_EQ(picture.pixelColor(at), background);
  }
}

TEST_F(MainWindow, RotationArrowTurnsAboutTheMarkedCentre) {
  frame_.ChooseTool(kToolPoint);
  Click({200, 200});
  Click({300, 200});
  std::vector<SketchObject*> points = OfKind(Page(), Kind::kPoint);
  ASSERT_EQ(points.size(), 2u);
  SketchObject* centre = points[0]->point().x < points[1]->point().x ? points[0] : points[1];
  SketchObject* moving = centre == points[0] ? points[1] : points[0];
  frame_.ChooseTool(kToolTranslateArrow);
  Click({200, 200});
  Trigger(Command::kMarkCentre);
  EXPECT_EQ(Page().marks[kMarkCentre].object, centre);

  frame_.ChooseTool(kToolRotateArrow);
  Drag({300, 200}, {200, 300});
  EXPECT_NEAR(Distance(centre, moving), 100, 1e-9) << "a rotation keeps the distance to the centre";
  EXPECT_NEAR(moving->point().x, 200, 1e-9);
  EXPECT_NEAR(moving->point().y, 300, 1e-9);

  frame_.ChooseTool(kToolDilateArrow);
  Drag({200, 300}, {200, 350});
  EXPECT_NEAR(Distance(centre, moving), 150, 1e-9) << "a dilation scales the distance to the centre";
}

TEST_F(MainWindow, ConstructMenuMakesMidpointsAndIntersections) {
  frame_.ChooseTool(kToolSegment);
  Drag({100, 100}, {300, 300});
  Drag({100, 300}, {300, 100});
  ASSERT_EQ(OfKind(Page(), Kind::kSegment).size(), 2u);
  frame_.ChooseTool(kToolTranslateArrow);
  Click({20, 20});  // empty space: nothing selected
  Click({150, 150});
  Click({250, 150}, Qt::ShiftModifier);
  ASSERT_EQ(SelectionCount(Page()), 2u);
  frame_.RefreshCommands();
  EXPECT_EQ(frame_.CommandAction(Command::kMidpoint)->text(), QStringLiteral("&Midpoints"));
  Trigger(Command::kMidpoint);
  ASSERT_EQ(OfKind(Page(), Kind::kMidpoint).size(), 2u);
  for (const SketchObject* m : OfKind(Page(), Kind::kMidpoint)) {
    EXPECT_DOUBLE_EQ(m->point().x, 200);
    EXPECT_DOUBLE_EQ(m->point().y, 200);
  }

  Click({20, 20});
  Click({130, 130});
  Click({130, 270}, Qt::ShiftModifier);
  ASSERT_EQ(SelectionCount(Page()), 2u);
  Trigger(Command::kIntersection);
  const std::vector<SketchObject*> crossings = OfKind(Page(), Kind::kIntersection);
  ASSERT_EQ(crossings.size(), 1u);
  EXPECT_NEAR(crossings[0]->point().x, 200, 1e-9);
  EXPECT_NEAR(crossings[0]->point().y, 200, 1e-9);
}

TEST_F(MainWindow, SavesReopensAndExports) {
  frame_.ChooseTool(kToolCompass);
  Drag({200, 200}, {260, 200});
  const std::size_t count = ObjectsOf(Page()).size();
  ASSERT_EQ(count, 3u);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = QDir(folder.path()).filePath(QStringLiteral("circle.zyl")).toStdString();
  ASSERT_FALSE(IsFailure(child_->Document().SaveAs(path, SaveFormat::kDocument)));
  child_->UpdateTitle();
  EXPECT_FALSE(child_->isWindowModified());
  EXPECT_EQ(child_->windowTitle(), QStringLiteral("circle.zyl[*]"));
  frame_.RefreshCommands();
  EXPECT_EQ(frame_.CommandAction(Command::kSave)->text(), QStringLiteral("&Save"));

  // Opening the same file again brings its window forward.
  EXPECT_EQ(frame_.OpenDocument(QString::fromStdString(path)), child_);
  const QString png = QDir(folder.path()).filePath(QStringLiteral("circle.png"));
  const QString svg = QDir(folder.path()).filePath(QStringLiteral("circle.svg"));
  EXPECT_TRUE(frame_.ExportPicture(*child_, png, 1.0));
  const QImage once(png);
  EXPECT_FALSE(once.isNull());
  // Twice the size for a high-density screen, marked to print at the same size.
  EXPECT_TRUE(frame_.ExportPicture(*child_, png, 2.0));
  const QImage twice(png);
  EXPECT_NEAR(twice.width(), 2 * once.width(), 1);
  EXPECT_NEAR(twice.height(), 2 * once.height(), 1);
  EXPECT_NEAR(twice.dotsPerMeterX(), 2 * once.dotsPerMeterX(), 2);
  EXPECT_TRUE(frame_.ExportPicture(*child_, svg));
  EXPECT_TRUE(QFile::exists(svg));
  EXPECT_FALSE(child_->isWindowModified()) << "a picture does not save the document";

  child_->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CChildFrame* reopened = frame_.OpenDocument(QString::fromStdString(path));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(ObjectsOf(reopened->View().Page()).size(), count);
  EXPECT_EQ(OfKind(reopened->View().Page(), Kind::kCircle).size(), 1u);
  EXPECT_FALSE(reopened->isWindowModified());
  child_ = reopened;

  // A handheld file opens as a modified document that will be saved under the document name.
  const std::string handheld = QDir(folder.path()).filePath(QStringLiteral("small.zy4")).toStdString();
  ASSERT_FALSE(IsFailure(child_->Document().SaveAs(handheld, SaveFormat::kDavuvizozu)));
  child_->SetSkipSaveQuestion(true);
  child_->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CChildFrame* small = frame_.OpenDocument(QString::fromStdString(handheld));
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(small->isWindowModified());
  EXPECT_EQ(small->Document().Path(), QDir(folder.path()).filePath(QStringLiteral("small.zyl")).toStdString());
  child_ = small;

  EXPECT_EQ(frame_.OpenDocument(QDir(folder.path()).filePath(QStringLiteral("missing.zyl"))), nullptr);
  ASSERT_FALSE(frame_.CollectedAlerts().empty());
  EXPECT_TRUE(IsFailure(frame_.CollectedAlerts().back()));
}

// Measure > Calculate... opens the calculator; typing 2+3 and Return puts the calculation in the
// sketch with the new document's precision, and Undo takes it away.
TEST_F(MainWindow, CalculateTypesAnExpressionIntoTheSketch) {
  bool seen = false;
  QString preview;
  QTimer::singleShot(0, [&] {
    auto* dialog = OpenCalculator();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    QTest::keyClicks(dialog, QStringLiteral("2+3"));
    preview = dialog->PreviewText();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  Trigger(Command::kCalculate);
  EXPECT_TRUE(seen);
  EXPECT_EQ(preview, QStringLiteral("2 + 3 = 5.00"));
  const std::vector<SketchObject*> objects = ObjectsOf(Page());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->objectClass, ObjectClass::kCalculation);
  EXPECT_EQ(MfsPlainTextString(TextTreeOf(*objects[0])), "2 + 3 = 5.00");
  Trigger(Command::kUndo);
  EXPECT_TRUE(ObjectsOf(Page()).empty());
}

// Cancel makes nothing.
TEST_F(MainWindow, CancellingTheCalculatorMakesNothing) {
  QTimer::singleShot(0, [&] {
    auto* dialog = OpenCalculator();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog, QStringLiteral("7*2"));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  Trigger(Command::kCalculate);
  EXPECT_TRUE(ObjectsOf(Page()).empty());
  EXPECT_FALSE(frame_.CommandAction(Command::kUndo)->isEnabled());
}

// Graph > New Parameter... makes a parameter; Edit > Edit Definition... on it opens the calculator
// on its tokens, and the edit is one undo step.
TEST_F(MainWindow, NewParameterThenEditItsDefinition) {
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("NewParameter"));
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  Trigger(Command::kNewParameter);
  std::vector<SketchObject*> objects = ObjectsOf(Page());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->kind, Kind::kParameter);
  EXPECT_EQ(MfsPlainTextString(TextTreeOf(*objects[0])), "t1 = 1.00");

  QTimer::singleShot(0, [&] {
    auto* dialog = OpenCalculator();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog, QStringLiteral("+4"));
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  DeselectAll(Page());
  Select(Page(), *objects[0]);
  Trigger(Command::kEditDefinition);
  EXPECT_EQ(MeasurementValue(*objects[0]).value, 5);
  Trigger(Command::kUndo);
  EXPECT_EQ(MeasurementValue(*objects[0]).value, 1);
  EXPECT_TRUE(IsParameter(*objects[0]));
}

// While the calculator is open, a click on a value in the sketch inserts a reference to it and a
// click on anything else inserts nothing and changes nothing in the sketch.
TEST_F(MainWindow, ClicksOnValuesInTheSketchGoIntoTheCalculator) {
  SketchObject* parameter = NewParameter(Page(), "t", 4, NumberUnit::kNone).object;
  ASSERT_NE(parameter, nullptr);
  View().FlushDirty();
  QApplication::processEvents();
  DeselectAll(Page());
  QString edit, preview;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    CCalcDialog* dialog = OpenCalculator();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));  // nothing there
    EXPECT_TRUE(dialog->Editor().Tokens().empty());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Middle(parameter));
    QTest::keyClicks(dialog, QStringLiteral("*2"));
    edit = dialog->EditText();
    preview = dialog->PreviewText();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  Trigger(Command::kCalculate);
  ASSERT_TRUE(seen);
  EXPECT_EQ(edit, QStringLiteral("t*2|"));
  EXPECT_TRUE(preview.endsWith(QStringLiteral(" = 8.00"))) << preview.toStdString();
  const std::vector<SketchObject*> objects = ObjectsOf(Page());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(MeasurementValue(*objects[1]).value, 8);
  EXPECT_EQ(objects[1]->parents.Count(), 1u);
  EXPECT_TRUE(SelectionArray(Page()).size() <= 1u) << "the clicks did not select in the sketch";
}

// A double click on a parameter asks for its value and name; on a calculation it opens the
// calculator on its expression.
TEST_F(MainWindow, DoubleClicksOpenTheEditorsOfDefinitions) {
  SketchObject* parameter = NewParameter(Page(), "t", 4, NumberUnit::kNone).object;
  ASSERT_NE(parameter, nullptr);
  MoveTextTo(*parameter, 100, 100);
  ExpressionDraft sum;
  sum.tokens = {1, kTokenPlus, 2};
  SketchObject* calculation = NewCalculation(Page(), sum).object;
  ASSERT_NE(calculation, nullptr);
  MoveTextTo(*calculation, 100, 200);
  View().FlushDirty();
  QApplication::processEvents();

  bool asked = false;
  QTimer::singleShot(50, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("EditParameter"));
    asked = true;
    auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
    ASSERT_NE(value, nullptr);
    value->setText(QStringLiteral("6.5"));
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Middle(parameter));
  QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Middle(parameter));
  for (int i = 0; i < 20 && !asked; ++i) QTest::qWait(20);
  EXPECT_TRUE(asked);
  EXPECT_EQ(MeasurementValue(*parameter).value, 6.5);
  Trigger(Command::kUndo);
  EXPECT_EQ(MeasurementValue(*parameter).value, 4);

  std::vector<ExpressionToken> tokens;
  QTimer::singleShot(50, [&] {
    CCalcDialog* dialog = OpenCalculator();
    ASSERT_NE(dialog, nullptr);
    tokens = dialog->Editor().Tokens();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Middle(calculation));
  QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Middle(calculation));
  for (int i = 0; i < 20 && tokens.empty(); ++i) QTest::qWait(20);
  EXPECT_EQ(tokens, CalculationIf(calculation->payload)->tokens);
}

// Display > Animate runs the window's real timer: the point runs along its circle, the segment
// from it follows and the view is redrawn; Stop Animation leaves everything where it is.
TEST_F(MainWindow, AnimateRunsTheTimerUntilStop) {
  frame_.ChooseTool(kToolCompass);
  Drag({200, 200}, {300, 200});
  frame_.ChooseTool(kToolTranslateArrow);
  Click({20, 20});
  Click({200, 300});
  ASSERT_EQ(SelectionCount(Page()), 1u);
  Trigger(Command::kPointOnObject);
  SketchObject* p = nullptr;
  for (SketchObject* o : Page().Objects())
    if (o->construction == Construction::kPointOnPath) p = o;
  ASSERT_NE(p, nullptr);
  frame_.ChooseTool(kToolSegment);
  const Vec2 start{p->point().x, p->point().y};
  Drag({static_cast<int>(std::lround(start.x)), static_cast<int>(std::lround(start.y))}, {500, 450});
  SketchObject* segment = OfKind(Page(), Kind::kSegment).front();
  frame_.ChooseTool(kToolTranslateArrow);
  DeselectAll(Page());
  Select(Page(), *p);
  const std::size_t steps = Page().undo.doneCount;
  const QImage before = Viewport()->grab().toImage();
  Trigger(Command::kAnimate);
  QTest::qWait(400);
  EXPECT_GT(std::hypot(p->point().x - start.x, p->point().y - start.y), 5) << "the point ran";
  EXPECT_NEAR(std::hypot(p->point().x - 200, p->point().y - 200), 100, 1e-6) << "along its circle";
  EXPECT_EQ(segment->straight().x1, p->point().x);
  EXPECT_EQ(segment->straight().y1, p->point().y);
  EXPECT_NE(Viewport()->grab().toImage(), before) << "the view was redrawn";
  Trigger(Command::kStopAnimation);
  const Vec2 stopped{p->point().x, p->point().y};
  QTest::qWait(100);
  EXPECT_EQ(p->point().x, stopped.x);
  EXPECT_EQ(p->point().y, stopped.y);
  EXPECT_EQ(Page().undo.doneCount, steps) << "motion makes no undo steps";
}

// Edit > Action Buttons > Hide/Show on a segment makes a "Hide Segment" button; a click on it hides
// the segment and the button becomes "Show Segment"; the next click shows it again.
TEST_F(MainWindow, AHideShowButtonHidesItsSegmentWhenClicked) {
  frame_.ChooseTool(kToolSegment);
  Drag({200, 300}, {400, 320});
  SketchObject* segment = OfKind(Page(), Kind::kSegment).front();
  frame_.ChooseTool(kToolTranslateArrow);
  DeselectAll(Page());
  Select(Page(), *segment);
  Trigger(Command::kHideShowButton);
  SketchObject* button = OfKind(Page(), Kind::kActionButton).front();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->label.text, "Hide Segment");
  View().FlushDirty();
  QApplication::processEvents();
  // The segment fades out on the window's timer before it is hidden, and fades in again.
  Click(Middle(button));
  EXPECT_TRUE(segment->IsShown()) << "fading";
  QTRY_VERIFY(!segment->IsShown());
  EXPECT_EQ(button->label.text, "Show Segment");
  Click(Middle(button));
  QTRY_VERIFY(segment->IsShown() && !ButtonRunning(*button));
  EXPECT_EQ(button->label.text, "Hide Segment");
}

// A button's box is measured in the font the window draws its label in: the box the engine keeps
// for clicks and redrawing is the box on the screen.
TEST_F(MainWindow, AButtonsBoxFitsItsLabelAsDrawn) {
  SketchObject* a = nullptr;
  SketchObject* made = nullptr;
  frame_.ChooseTool(kToolPoint);
  Click({300, 300});
  a = OfKind(Page(), Kind::kPoint).front();
  SketchObject* targets[] = {a};
  ASSERT_EQ(CreateButton(Page(), ButtonSubtype::kHide, targets, true, false, &made), kOk);
  ASSERT_NE(made, nullptr);
  const QFontMetrics metrics(QtDrawSurface::FontFor(FontForStyle(made->textStyle)));
  const Rect16 box = made->bounds;
  EXPECT_EQ(box.right - box.left, 9 + metrics.horizontalAdvance(QString::fromStdString(made->label.text)) + 8);
  EXPECT_EQ(box.bottom - box.top, metrics.ascent() + metrics.descent() + 6);
  // The dark bevel runs along the inside of the right edge; the page shows just outside it.
  View().FlushDirty();
  const QImage picture = View().Picture().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = picture.devicePixelRatio();
  const QPoint origin = View().ScrollOffset();
  const int y = static_cast<int>(((box.top + box.bottom) / 2 - origin.y()) * ratio);
  EXPECT_EQ(picture.pixelColor(static_cast<int>((box.right - 1 - origin.x()) * ratio), y), QColor(0, 0, 0));
  EXPECT_EQ(picture.pixelColor(static_cast<int>((box.right + 1 - origin.x()) * ratio), y), QColor(255, 255, 255));
}

// A page link shows its page in the document's window and presses the button chosen for arrival
// there; the window keeps working on the new page.
TEST_F(MainWindow, APageLinkShowsItsPageAndPressesTheArrivalButton) {
  Document& document = child_->Document().Doc();
  Sketch& first = Page();
  document.pages.push_back(CreateSketch(&document));
  Sketch& second = *document.pages.back();
  SetCurrentSketch(&second);
  SketchObject* p = test::FreePoint(second, 200, 200);
  SketchObject* targets[] = {p};
  SketchObject* hide = nullptr;
  ASSERT_EQ(CreateButton(second, ButtonSubtype::kHide, targets, true, false, &hide), kOk);
  SetCurrentSketch(&first);
  SketchObject* link = nullptr;
  ASSERT_EQ(CreateButton(first, ButtonSubtype::kPageLink, {}, true, false, &link), kOk);
  ASSERT_EQ(SubtypeOf(*link), ButtonSubtype::kPageLink);
  ButtonSettings settings = SettingsOf(*link);
  EXPECT_EQ(settings.target, 1) << "a new link goes to the other page";
  settings.time = 1;  // the first button there
  ASSERT_EQ(EditButton(first, *link, settings), kOk);
  View().FlushDirty();
  QApplication::processEvents();
  Click(Middle(link));
  QTRY_VERIFY(&View().Page() == &second);
  EXPECT_EQ(document.shownPage, 1u);
  EXPECT_EQ(&child_->Document().ShownPage(), &second);
  QTRY_VERIFY(!p->IsShown());
  // The new view takes clicks: the hide button, now a show button, shows the point again.
  View().FlushDirty();
  QApplication::processEvents();
  Click(Middle(hide));
  QTRY_VERIFY(p->IsShown() && !ButtonRunning(*hide));
}

// Runs Document Options with `use` acting on the dialog while it is open, then OK.
Result WithDocumentOptions(CMainFrame& frame, CChildFrame& child, const std::function<void(CDocumentOptionsDialog&)>& use) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDocumentOptionsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    use(*dialog);
    dialog->accept();
  });
  return frame.DocumentOptions(child);
}

TEST_F(MainWindow, DocumentOptionsAddsNamesAndRemovesPagesWithTheirTabs) {
  Document& document = child_->Document().Doc();
  Sketch* first = &Page();
  EXPECT_TRUE(child_->PageTabTexts() == QStringList{QStringLiteral("1")});
  ASSERT_EQ(WithDocumentOptions(frame_, *child_, [](CDocumentOptionsDialog& dialog) {
              dialog.NewPage();
              dialog.NamePage(QStringLiteral("Proof"));
            }),
            kOk);
  ASSERT_EQ(document.pages.size(), 2U);
  EXPECT_EQ(&View().Page(), first) << "the page shown stays shown";
  EXPECT_EQ(child_->PageTabTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("2. Proof")}));
  EXPECT_TRUE(child_->Document().IsModified());
  EXPECT_TRUE(frame_.CollectedAlerts().empty()) << "adding a page asks nothing";

  ASSERT_TRUE(child_->ShowPage(1));
  Sketch* second = &View().Page();
  SetCurrentSketch(second);
  test::FreePoint(*second, 100, 100);
  // The page shown goes: the window shows the one left, and the tabs go with the second page.
  ASSERT_EQ(WithDocumentOptions(frame_, *child_, [](CDocumentOptionsDialog& dialog) {
              EXPECT_EQ(dialog.PageTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("2. Proof")}));
              dialog.SelectRow(1);
              dialog.RemovePage();
            }),
            kOk);
  EXPECT_EQ(frame_.CollectedAlerts(), std::vector<Result>{kQuestionPagesRemoved});
  ASSERT_EQ(document.pages.size(), 1U);
  EXPECT_EQ(&View().Page(), first);
  EXPECT_EQ(child_->PageTabTexts(), QStringList{QStringLiteral("1")});
  // The new view takes clicks.
  frame_.ChooseTool(kToolPoint);
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_EQ(test::Order(*first).size(), 1U);
}

// Runs Advanced Preferences... with `use` acting on the dialog while it is open, then OK.
Result WithPreferences(CMainFrame& frame, const std::function<void(CPreferencesDialog&)>& use) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CPreferencesDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    use(*dialog);
    dialog->TakeControls();
    dialog->accept();
  });
  return frame.EditPreferences(true);
}

// Preferences: inches for this sketch and new ones reach the page (marked modified) and the
// application's options; an untouched speed field keeps the speed exactly; a new screen resolution
// says that a restart is needed and leaves the one in effect; Cancel changes nothing.
TEST_F(MainWindow, PreferencesSetTheUnitsOfThePageAndOfNewSketches) {
  const AppPreferences saved = TheEngine().preferences;
  const double speed = saved.motionBaseSpeed;
  ASSERT_EQ(WithPreferences(frame_, [](CPreferencesDialog& dialog) {
              EXPECT_EQ(dialog.Pages()->count(), 6);
              dialog.findChild<QComboBox*>(QStringLiteral("distanceUnit"))->setCurrentIndex(kUnitInches);
              for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                if (box->text() == QStringLiteral("New Sketches")) {
                  box->click();
                  break;
                }
              }
            }),
            kOk);
  EXPECT_EQ(Page().options.distanceUnit, kUnitInches);
  EXPECT_EQ(TheEngine().preferences.options.distanceUnit, kUnitInches);
  EXPECT_EQ(TheEngine().preferences.motionBaseSpeed, speed);
  EXPECT_TRUE(child_->Document().IsModified());
  EXPECT_TRUE(frame_.CollectedAlerts().empty());

  const int inEffect = TheEngine().preferences.resolutionInEffect;
  ASSERT_EQ(WithPreferences(frame_, [inEffect](CPreferencesDialog& dialog) {
              // The page is in inches now: the field shows pixels per inch.
              const auto fields = dialog.findChildren<QDoubleSpinBox*>();
              for (QDoubleSpinBox* field : fields) {
                if (field->suffix() == QStringLiteral(" pix/in")) field->setValue(inEffect + 20);
              }
            }),
            kOk);
  EXPECT_EQ(frame_.CollectedAlerts(), std::vector<Result>{kNoticeRestartForResolution});
  EXPECT_EQ(TheEngine().preferences.screenResolution, inEffect + 20);
  EXPECT_EQ(TheEngine().preferences.resolutionInEffect, inEffect);

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<CPreferencesDialog*>(QApplication::activeModalWidget())) {
      dialog->findChild<QComboBox*>(QStringLiteral("distanceUnit"))->setCurrentIndex(kUnitPixels);
      dialog->reject();
    }
  });
  EXPECT_EQ(frame_.EditPreferences(false), kErrCancelled);
  EXPECT_EQ(Page().options.distanceUnit, kUnitInches);
  TheEngine().preferences = saved;
}

TEST_F(MainWindow, PrintingAnEmptyDocumentSaysThereIsNothingToPrint) {
  for (Command command : {Command::kPrint, Command::kPrintPreview}) {
    frame_.RunCommand(command);
    QApplication::processEvents();
  }
  EXPECT_EQ(frame_.CollectedAlerts(), (std::vector<Result>{kErrNothingToPrint, kErrNothingToPrint}));
}

TEST_F(MainWindow, CopyPasteAndCutCarryObjectsBetweenDocuments) {
  Sketch& source = Page();
  View().MakeCurrent();
  SketchObject* a = test::FreePoint(source, 100, 100);
  SketchObject* b = test::FreePoint(source, 300, 140);
  SketchObject* s = test::Make(source, Construction::kSegment, {a, b}).object;
  RecomputeAll(source, false);
  DeselectAll(source);
  Select(source, *s);
  frame_.RunCommand(Command::kCopy);
  ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(CMainFrame::kSketchScriptMime)));
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull()) << "a picture for other programs";

  CChildFrame* other = frame_.NewDocument();
  other->showMaximized();
  QApplication::processEvents();
  frame_.RunCommand(Command::kPaste);
  Sketch& target = other->View().Page();
  const std::vector<SketchObject*> pasted = test::Order(target);
  ASSERT_EQ(pasted.size(), 3U) << "two free points and the segment between them";
  EXPECT_EQ(pasted[2]->Parent(0), pasted[0]);
  EXPECT_TRUE(pasted[2]->IsSelected());
  EXPECT_EQ(StepMenuText(target, StepMenu::kUndo), "&Undo Paste");

  // Cut: the segment goes from its page (its points stay) and pastes back where it was, moved on.
  other->SetSkipSaveQuestion(true);
  other->close();
  QApplication::processEvents();
  frame_.MdiArea()->setActiveSubWindow(child_);
  QApplication::processEvents();
  DeselectAll(source);
  Select(source, *s);
  frame_.RunCommand(Command::kCut);
  EXPECT_FALSE(s->InSketch());
  EXPECT_EQ(test::Order(source).size(), 2U);
  frame_.RunCommand(Command::kPaste);
  EXPECT_EQ(test::Order(source).size(), 5U);
  EXPECT_TRUE(frame_.CollectedAlerts().empty());
}

}  // namespace
}  // namespace plinthora
