/*
 * Tests that the shell menu command table, the menu item states and the command runs agree with a
 * sketch's selection, its undo history and the document flags. The ShellMenus fixture builds
 * points and segments on a fresh current page and sets a selection. It then asks ShellCommandState
 * for each item's enabled flag and text. RunShellCommand runs commands on the same sketch, and the
 * undo steps they leave are read back through the Undo and Redo items and StepMenuText. Calls that
 * pass no sketch check what the items show when there is no page.
 */
#include "shell/shell_menus.h"

#include <gtest/gtest.h>

#include "core/undo.h"
#include "core/marks.h"
#include "support/sketch_fixture.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

using C = Construction;


class ShellMenus : public test::SketchTest {
 protected:
  // Every call passes the fixture's flags_ and 1, so within one test only the selection and the
  // undo history change what an item shows.
  MenuItemState State(ShellCommand command) { return ShellCommandState(command, &sketch(), flags_, 1); }
  // Clearing first keeps a selection from an earlier step of the same test out of the next
  // command.
  void SelectOnly(std::initializer_list<SketchObject*> objects) {
    DeselectAll(sketch());
    for (SketchObject* o : objects) Select(sketch(), *o);
  }
  std::size_t CountObjects() {
    std::size_t n = 0;
    // Null entries from Objects() are not counted.
    for (SketchObject* o : sketch().Objects()) n += o != nullptr ? 1 : 0;
    return n;
  }
  // With these flags, the file cases below show Save as "&Save..." with both Save and Close
  // enabled.
  DocumentFlags flags_{true, false, false};
};

TEST_F(ShellMenus, TableRowsFollowTheCommandsAndHaveTexts) {
  for (std::size_t i = 0; i < kShellCommandTable.size(); ++i) {
    const ShellCommandRow& row = kShellCommandTable[i];
    SCOPED_TRACE(i);
    // Row i must describe the command whose number is i, so a row placed out of order fails here.
    EXPECT_EQ(static_cast<std::size_t>(row.command), i) << "rows are indexed by command";
    // Only non-negative string indices are looked up, so a negative textItem or pluralItem is read
    // as the row having no such text.
    if (row.textItem >= 0) {
      EXPECT_FALSE(ListString(kListMenuItems, row.textItem).empty());
    }
    if (row.pluralItem >= 0) {
      EXPECT_FALSE(ListString(kListMenuItems, row.pluralItem).empty());
    }
    EXPECT_FALSE(ShellMenuTitle(row.menu).empty());
  }
  EXPECT_EQ(ShellMenuTitle(ShellMenu::kConstruct), "&Construct");
}

// The text takes its singular or plural form from the number of suitable objects selected: one
// segment gives "&Midpoint" and two give "&Midpoints". A mixed selection disables the item and
// keeps the singular text.
TEST_F(ShellMenus, ConstructItemsFollowTheSelection) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* c = Point(0, 100);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* bc = Make(C::kSegment, {b, c});
  struct Case {
    const char* what;
    std::vector<SketchObject*> selection;
    ShellCommand command;
    bool enabled;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"one segment", {ab}, ShellCommand::kMidpoint, true, "&Midpoint"},
      {"two segments", {ab, bc}, ShellCommand::kMidpoint, true, "&Midpoints"},
      {"a segment and a point", {ab, a}, ShellCommand::kMidpoint, false, "&Midpoint"},
      {"two points", {a, b}, ShellCommand::kSegment, true, "&Segment"},
      {"three points", {a, b, c}, ShellCommand::kSegment, true, "&Segments"},
      {"one point", {a}, ShellCommand::kSegment, false, "&Segment"},
      {"two segments meet", {ab, bc}, ShellCommand::kIntersection, true, "&Intersection"},
      {"a path", {ab}, ShellCommand::kPointOnObject, true, "Point &On Segment"},
      {"two paths", {ab, bc}, ShellCommand::kPointOnObject, true, "Points &On Segments"},
      {"no path", {a}, ShellCommand::kPointOnObject, false, "Point &On Object"},
      {"a point and a segment", {a, bc}, ShellCommand::kPerpendicular, true, "Per&pendicular Line"},
      {"centre and point", {a, b}, ShellCommand::kCircle, true, "&Circle By Center+Point"},
      {"a point to mark", {ab, a}, ShellCommand::kMarkCentre, true, "Mark &Center"},
      {"nothing to mark", {ab}, ShellCommand::kMarkCentre, false, "Mark &Center"},
      {"delete one", {ab}, ShellCommand::kDelete, true, "&Delete Segment"},
      {"delete several", {a, b}, ShellCommand::kDelete, true, "&Delete Points"},
      {"nothing to delete", {}, ShellCommand::kDelete, false, "&Delete"},
  };
  // Each case starts from an empty selection, so the cases do not depend on each other even though
  // they share the same five objects.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeselectAll(sketch());
    for (SketchObject* o : c.selection) Select(sketch(), *o);
    const MenuItemState state = State(c.command);
    EXPECT_EQ(state.enabled, c.enabled);
    EXPECT_EQ(state.text, c.text);
  }
}

// Each step's expectation depends on the runs before it. Step 1 shows a's label, so step 2 offers
// Hide. With a, b and ab selected and only a shown, the item offers Show, and running it shows all
// three; the next run hides all three.
TEST_F(ShellMenus, TheLabelItemShowsOrHidesTheSelectedLabels) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  struct Step {
    std::vector<SketchObject*> selection;
    bool enabled;
    const char* text;
    bool run;
  };
  const Step steps[] = {
      {{}, false, "Show &Label", false},
      {{a}, true, "Show &Label", true},
      {{a}, true, "Hide &Label", false},
      {{a, b, ab}, true, "Show &Labels", true},  // not all shown: show them all
      {{a, b, ab}, true, "Hide &Labels", true},
      {{a, b, ab}, true, "Show &Labels", false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(i);
    DeselectAll(sketch());
    for (SketchObject* o : step.selection) Select(sketch(), *o);
    const MenuItemState state = State(ShellCommand::kShowLabels);
    EXPECT_EQ(state.enabled, step.enabled);
    EXPECT_EQ(state.text, step.text);
    if (step.run) {
      ASSERT_EQ(RunShellCommand(ShellCommand::kShowLabels, sketch(), 1), kOk);
    }
  }
  // Showing and hiding keep the label text that the sketch gave each object.
  EXPECT_EQ(a->label.text, "A");
  EXPECT_EQ(ab->label.text, "j");
  // The last run was a hide over three objects, so the undo text names it in the plural.
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Hide Labels");
  ASSERT_EQ(Undo(sketch()), kOk);
  // One undo brings all three labels back to shown, so the hide was recorded as a single step.
  EXPECT_TRUE(a->label.shown && b->label.shown && ab->label.shown);
  // With no sketch, the item falls back to the singular Show text.
  EXPECT_EQ(ShellCommandState(ShellCommand::kShowLabels, nullptr, flags_, 1).text, "Show &Label");
}

TEST_F(ShellMenus, CommandsMakeOneUndoStepThatUndoAndRedoTakeBackAndRedo) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  const std::size_t before = CountObjects();
  // Objects built by the fixture's Point and Make are expected to leave no undo step, so Undo
  // starts disabled with its plain text.
  EXPECT_FALSE(State(ShellCommand::kUndo).enabled);
  EXPECT_EQ(State(ShellCommand::kUndo).text, "&Undo");

  SelectOnly({ab});
  ASSERT_EQ(RunShellCommand(ShellCommand::kMidpoint, sketch(), 1), kOk);
  EXPECT_EQ(CountObjects(), before + 1);
  const MenuItemState undo = State(ShellCommand::kUndo);
  EXPECT_TRUE(undo.enabled);
  // When enabled, the Undo item uses the same text that StepMenuText builds for the latest step,
  // not the plain text.
  EXPECT_EQ(undo.text, StepMenuText(sketch(), StepMenu::kUndo));
  EXPECT_NE(undo.text, "&Undo");

  ASSERT_EQ(RunShellCommand(ShellCommand::kUndo, sketch(), 1), kOk);
  EXPECT_EQ(CountObjects(), before);
  EXPECT_TRUE(State(ShellCommand::kRedo).enabled);
  ASSERT_EQ(RunShellCommand(ShellCommand::kRedo, sketch(), 1), kOk);
  EXPECT_EQ(CountObjects(), before + 1);
  EXPECT_FALSE(State(ShellCommand::kRedo).enabled);
  // Redo with nothing to redo reports kErrCancelled rather than kOk.
  EXPECT_EQ(RunShellCommand(ShellCommand::kRedo, sketch(), 1), kErrCancelled) << "nothing to redo";

  // Select All picks everything; Delete then takes it all out as one step.
  ASSERT_EQ(RunShellCommand(ShellCommand::kSelectAll, sketch(), 1), kOk);
  // Select All also picks up the midpoint made above, so the count matches every object.
  EXPECT_EQ(SelectionCount(sketch()), CountObjects());
  ASSERT_EQ(RunShellCommand(ShellCommand::kDelete, sketch(), 1), kOk);
  EXPECT_EQ(CountObjects(), 0u);
  // One undo restores all before + 1 objects, so Delete removed the whole selection in one step.
  ASSERT_EQ(RunShellCommand(ShellCommand::kUndo, sketch(), 1), kOk);
  EXPECT_EQ(CountObjects(), before + 1);
}

TEST_F(ShellMenus, MarkCenterMarksTheFirstSelectedPoint) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  // b is selected before a. The check compares with the front of SelectionArray, so the order the
  // selection list keeps decides which point gets the mark.
  SelectOnly({b, a});
  ASSERT_EQ(RunShellCommand(ShellCommand::kMarkCentre, sketch(), 1), kOk);
  const std::vector<SketchObject*> order = SelectionArray(sketch());
  EXPECT_EQ(sketch().marks[kMarkCentre].object, order.front());
  DeselectAll(sketch());
  // With nothing selected the command reports kErrCancelled.
  EXPECT_EQ(RunShellCommand(ShellCommand::kMarkCentre, sketch(), 1), kErrCancelled);
}

TEST_F(ShellMenus, FileItemsFollowTheDocument) {
  // The first flag enables both items. The second switches Save from "&Save..." to "&Save", and
  // the third switches Close from "&Close" to "&Close...".
  const struct {
    DocumentFlags flags;
    std::string save, close;
    bool enabled;
  } cases[] = {
      {{false, false, false}, "&Save...", "&Close", false},
      {{true, false, false}, "&Save...", "&Close", true},
      {{true, true, false}, "&Save", "&Close", true},
      {{true, true, true}, "&Save", "&Close...", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save + " " + c.close);
    const MenuItemState save = ShellCommandState(ShellCommand::kSave, nullptr, c.flags, 1);
    const MenuItemState close = ShellCommandState(ShellCommand::kClose, nullptr, c.flags, 1);
    EXPECT_EQ(save.text, c.save);
    EXPECT_EQ(close.text, c.close);
    EXPECT_EQ(save.enabled, c.enabled);
    EXPECT_EQ(close.enabled, c.enabled);
  }
  // Without a page the sketch commands are off and show their plain texts.
  const MenuItemState undo = ShellCommandState(ShellCommand::kUndo, nullptr, {}, 1);
  EXPECT_FALSE(undo.enabled);
  EXPECT_EQ(undo.text, "&Undo");
  // New stays enabled with default flags and no sketch, while a sketch command such as Midpoint is
  // off.
  EXPECT_TRUE(ShellCommandState(ShellCommand::kNew, nullptr, {}, 1).enabled);
  EXPECT_FALSE(ShellCommandState(ShellCommand::kMidpoint, nullptr, {}, 1).enabled);
}

}  // namespace
}  // namespace plinthora
