// Menus built from menu definitions: the default menus, damaged and incomplete definitions, the
// order of sources, refreshing by group, running items; the command table's and the rule area's
// cross-references; the rule interpreter's blocked mode and Line Width results.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/undo.h"
#include "display/command_handlers.h"
#include "display/command_table.h"
#include "display/enable_functions.h"
#include "display/enable_rules.h"
#include "display/menus.h"
#include "display/selection_census.h"
#include "shell/string_lists.h"
#include "support/sketch_fixture.h"

namespace plinthora::test {
namespace {

using C = Construction;
using Cmd = Command;

// The commands of a menu in order, -1 for a separator and -2 for a submenu.
std::vector<int> Layout(const MenuBar& bar, const Menu& menu) {
  std::vector<int> layout;
  for (int index : menu.items) {
    // A menu holds indices into the bar's shared item array, not the items themselves.
    const MenuItem& item = bar.items[static_cast<std::size_t>(index)];
    layout.push_back(item.type == MenuItemType::kCommand ? item.commandNumber : item.type == MenuItemType::kSeparator ? -1 : -2);
  }
  return layout;
}

const Menu& Submenu(const MenuBar& bar, const Menu& menu, std::size_t position) {
  // Follows the item at position to its submenu index in bar.menus, so that item must be a
  // submenu.
  return bar.menus[static_cast<std::size_t>(bar.items[static_cast<std::size_t>(menu.items[position])].submenu)];
}

class Menus : public SketchTest {
 protected:
  Menus() {
    // The session works on the test's own sketch and behaves as if a document were open.
    session_.environment.sketch = &sketch();
    session_.environment.document.open = true;
  }
  void SelectOnly(const std::vector<SketchObject*>& objects) {
    DeselectAll(sketch());
    for (SketchObject* o : objects) Select(sketch(), *o);
  }
  // The built item of a command.
  const MenuItem* ItemOf(Cmd command) const {
    // Linear scan of the built items. Returns nullptr when the command was not put into any menu.
    for (const MenuItem& item : session_.bar.items)
      if (item.type == MenuItemType::kCommand && item.commandNumber == NumberOf(command)) return &item;
    return nullptr;
  }
  // Pointer distance from the start of bar.items, so the command must be present in the built bar.
  int IndexOf(Cmd command) const { return static_cast<int>(ItemOf(command) - session_.bar.items.data()); }

  CommandSession session_;
};

TEST_F(Menus, TheDefaultDefinitionBuildsTheSevenMenus) {
  ASSERT_EQ(MenuBuild(session_, DefaultMenuDefinition()), MenuBuildResult::kBuilt);
  const MenuBar& bar = session_.bar;
  const std::vector<std::string> titles = {"File", "Edit", "Display", "Construct", "Transform", "Measure", "Graph"};
  // The first menu is the bar itself, and its items are the seven titled submenus in order.
  ASSERT_EQ(bar.menus.front().items.size(), titles.size());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    const Menu* menu = bar.FindMenu(titles[i]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, &Submenu(bar, bar.menus.front(), i));
  }
  // S and M stand for the -1 and -2 that Layout gives separators and submenus.
  const int S = -1, M = -2;
  EXPECT_EQ(Layout(bar, *bar.FindMenu("File")), (std::vector<int>{22, 16, S, 17, 18, 89, S, 94, S, 95, 96, 97, S, 15}));
  const Menu& edit = *bar.FindMenu("Edit");
  EXPECT_EQ(Layout(bar, edit), (std::vector<int>{23, 24, S, 98, 99, 100, 101, S, M, S, 46, 47, 48, S, 25, 107, S, 75, S, 74}));
  EXPECT_EQ(WithoutMnemonic(Submenu(bar, edit, 8).title), "Action Buttons");
  EXPECT_EQ(Layout(bar, Submenu(bar, edit, 8)), (std::vector<int>{49, 50, 51, 90, S, 52, 53}));
  const Menu& display = *bar.FindMenu("Display");
  EXPECT_EQ(Layout(bar, display), (std::vector<int>{M, M, 87, S, 20, 21, S, 67, 115, S, 27, 65, S, 26, 28, 29, 66, S, 108, 92, 76}));
  EXPECT_EQ(WithoutMnemonic(Submenu(bar, display, 0).title), "Line Width");
  EXPECT_EQ(Layout(bar, Submenu(bar, display, 0)), (std::vector<int>{81, 82, 83}));
  EXPECT_EQ(WithoutMnemonic(Submenu(bar, display, 1).title), "Color");
  EXPECT_TRUE(Submenu(bar, display, 1).receivesColours);
  EXPECT_EQ(Layout(bar, Submenu(bar, display, 1)), (std::vector<int>{S, 91, 106}));
  EXPECT_EQ(Layout(bar, *bar.FindMenu("Construct")),
            (std::vector<int>{0, 1, 2, S, 3, 64, 63, 4, 5, 6, S, 7, 8, 102, 103, S, 9, S, 19}));
  EXPECT_EQ(Layout(bar, *bar.FindMenu("Transform")), (std::vector<int>{68, 69, 70, 71, 73, 72, S, 10, 11, 12, 13, S, 105}));
  EXPECT_EQ(Layout(bar, *bar.FindMenu("Measure")),
            (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39, 41, 42, S, 43, S, 44, 77, 78, 109, 110, 45}));
  const Menu& graph = *bar.FindMenu("Graph");
  EXPECT_EQ(Layout(bar, graph), (std::vector<int>{54, 55, M, S, 56, 57, S, 58, S, 111, S, 93, 59, S, 104, S, 112, 113, 114}));
  EXPECT_EQ(WithoutMnemonic(Submenu(bar, graph, 2).title), "Grid Form");
  EXPECT_EQ(Layout(bar, Submenu(bar, graph, 2)), (std::vector<int>{60, 61, 62}));
}

// The texts the items show in their default states, against the names of the menus.
TEST_F(Menus, DefaultItemsShowTheirTexts) {
  ASSERT_EQ(MenuBuild(session_, DefaultMenuDefinition()), MenuBuildResult::kBuilt);
  std::vector<std::string> construct;
  for (int index : session_.bar.FindMenu("Construct")->items) {
    const MenuItem& item = session_.bar.items[static_cast<std::size_t>(index)];
    if (item.type == MenuItemType::kCommand) construct.push_back(WithoutMnemonic(item.text));
  }
  EXPECT_EQ(construct, (std::vector<std::string>{"Point On Object", "Midpoint", "Intersection", "Segment", "Ray", "Line",
                                                 "Parallel Line", "Perpendicular Line", "Angle Bisector",
                                                 "Circle By Center+Point", "Circle By Center+Radius", "Arc On Circle",
                                                 "Arc Through 3 Points", "Interior", "Locus"}));
  // Every item has a text, and the mnemonic marks leave a text behind.
  for (const MenuItem& item : session_.bar.items) {
    if (item.type != MenuItemType::kCommand) continue;
    SCOPED_TRACE(item.commandNumber);
    EXPECT_FALSE(WithoutMnemonic(item.text).empty());
  }
}

TEST_F(Menus, ADamagedDefinitionLeavesTheMenus) {
  ASSERT_EQ(MenuBuild(session_, DefaultMenuDefinition()), MenuBuildResult::kBuilt);
  // The item count from the good build shows that a failed build leaves the previous bar in place.
  const std::size_t items = session_.bar.items.size();
  // The header counts one command more than the definition holds.
  MenuDefinitionWriter writer;
  writer.BeginMenu(-1);
  writer.BeginMenu(kTitleConstruct);
  writer.Command(NumberOf(Cmd::kMidpoint));
  const std::vector<std::uint8_t> miscounted = writer.Finish(std::nullopt, 2);
  EXPECT_EQ(MenuBuild(session_, miscounted), MenuBuildResult::kDamaged);
  EXPECT_EQ(session_.bar.items.size(), items);
  EXPECT_NE(session_.bar.FindMenu("Graph"), nullptr);
  // Every proper prefix of a definition is damaged, and so is a header word other than 0.
  const std::vector<std::uint8_t> whole = DefaultMenuDefinition();
  // Prefix lengths run from 0 up to one short of the whole definition.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(MenuBuild(session_, std::span<const std::uint8_t>(whole.data(), size)), MenuBuildResult::kDamaged);
  }
  std::vector<std::uint8_t> badHeader = whole;
  // Setting the first byte to 1 spoils the header word, which must be 0.
  badHeader[0] = 1;
  EXPECT_EQ(MenuBuild(session_, badHeader), MenuBuildResult::kDamaged);
  EXPECT_EQ(session_.bar.items.size(), items);
}

TEST_F(Menus, UnknownCommandNumbersAreDroppedAndTheMenusAreIncomplete) {
  MenuDefinitionWriter writer;
  writer.BeginMenu(-1);
  writer.BeginMenu(kTitleConstruct);
  writer.Command(NumberOf(Cmd::kMidpoint));
  // Command number 84 has no row in the command table (see CrossReferencesHold), so this item is
  // dropped.
  writer.Command(NumberOf(Cmd::kNone84));
  writer.Command(NumberOf(Cmd::kSegment));
  writer.EndMenu();
  // A menu whose only command names nothing keeps no lone separator.
  writer.BeginMenu(-1, "Own");
  writer.Separator();
  writer.Command(NumberOf(Cmd::kNone85));
  const std::vector<std::uint8_t> definition = writer.Finish();
  ASSERT_EQ(MenuBuild(session_, definition), MenuBuildResult::kIncomplete);
  const MenuBar& bar = session_.bar;
  // Only Midpoint (1) and Segment (3) survive, and no separator is left in place of the dropped
  // item.
  EXPECT_EQ(Layout(bar, *bar.FindMenu("Construct")), (std::vector<int>{1, 3}));
  ASSERT_NE(bar.FindMenu("Own"), nullptr);
  EXPECT_TRUE(bar.FindMenu("Own")->items.empty());

  // Items this version cannot show make the menus incomplete too; other plain items are skipped.
  MenuDefinitionWriter plain;
  plain.BeginMenu(-1);
  plain.BeginMenu(kTitleEdit);
  plain.Word(0x0042);
  plain.Command(NumberOf(Cmd::kUndo));
  // The first raw word is skipped and still counts as a full build; the word in the next
  // definition is instead counted as an item that cannot be shown.
  EXPECT_EQ(MenuBuild(session_, plain.Finish()), MenuBuildResult::kBuilt);
  MenuDefinitionWriter unshown;
  unshown.BeginMenu(-1);
  unshown.BeginMenu(kTitleEdit);
  unshown.Word(0x2042);
  unshown.Command(NumberOf(Cmd::kUndo));
  EXPECT_EQ(MenuBuild(session_, unshown.Finish()), MenuBuildResult::kIncomplete);
  EXPECT_TRUE(session_.bar.FindMenu("Edit")->hasUnshownItems);
  // The unshown item is left out of the layout, and only Undo (23) remains.
  EXPECT_EQ(Layout(session_.bar, *session_.bar.FindMenu("Edit")), (std::vector<int>{23}));
}

TEST_F(Menus, TitlesAndTagsOfAMenu) {
  MenuDefinitionWriter writer;
  writer.BeginMenu(-1);
  writer.BeginMenu(-1, "Tool");  // an inline title of odd length with its pad byte
  writer.Command(NumberOf(Cmd::kMidpoint));
  writer.EndMenu();
  // A fixed title wins over the inline text, so the menu is found as "Color", and the final flag
  // makes it receive colours.
  writer.BeginMenu(kTitleColour, "ignored", true);
  writer.Command(NumberOf(Cmd::kOtherColour));
  ASSERT_EQ(MenuBuild(session_, writer.Finish()), MenuBuildResult::kBuilt);
  ASSERT_NE(session_.bar.FindMenu("Tool"), nullptr);
  const Menu* colour = session_.bar.FindMenu("Color");
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->receivesColours);
  EXPECT_FALSE(session_.bar.FindMenu("Tool")->receivesColours);
}

TEST_F(Menus, SourcesAreTriedInOrder) {
  Document document;
  // A document block that is damaged falls back to the program-wide definition.
  document.menuBlocks.push_back({0, 0});
  MenuDefinitionWriter custom;
  custom.BeginMenu(-1);
  custom.BeginMenu(kTitleWork);
  custom.Command(NumberOf(Cmd::kMidpoint));
  session_.customDefinition = custom.Finish();
  // With the document block unusable, the program-wide custom definition is used.
  EXPECT_EQ(BuildActiveMenus(session_, &document), MenuBuildResult::kBuilt);
  EXPECT_EQ(session_.source, MenuSource::kCustom);
  EXPECT_NE(session_.bar.FindMenu("Work"), nullptr);
  // A usable document block wins.
  MenuDefinitionWriter own;
  own.BeginMenu(-1);
  own.BeginMenu(kTitleHelp);
  own.Command(NumberOf(Cmd::kUndo));
  document.menuBlocks.front() = own.Finish();
  EXPECT_EQ(BuildActiveMenus(session_, &document), MenuBuildResult::kBuilt);
  EXPECT_EQ(session_.source, MenuSource::kDocument);
  EXPECT_NE(session_.bar.FindMenu("Help"), nullptr);
  // Without either, the default.
  session_.customDefinition = {1, 2, 3};
  EXPECT_EQ(BuildActiveMenus(session_, nullptr), MenuBuildResult::kBuilt);
  EXPECT_EQ(session_.source, MenuSource::kDefault);
  EXPECT_NE(session_.bar.FindMenu("Graph"), nullptr);
}

TEST_F(Menus, RefreshingAGroupChangesOnlyItsItems) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  ASSERT_EQ(MenuBuild(session_, DefaultMenuDefinition()), MenuBuildResult::kBuilt);
  EXPECT_FALSE(ItemOf(Cmd::kMidpoint)->enabled);
  SelectOnly({ab});
  // The items keep what they showed until their group is refreshed.
  EXPECT_FALSE(ItemOf(Cmd::kMidpoint)->enabled);
  // Refreshing an unrelated group changes nothing and reports no indices.
  EXPECT_TRUE(MenuRefresh(session_, kGroupUndo).empty());
  const std::vector<int> changed = MenuRefresh(session_, kGroupSelection);
  EXPECT_TRUE(ItemOf(Cmd::kMidpoint)->enabled);
  EXPECT_NE(std::find(changed.begin(), changed.end(), IndexOf(Cmd::kMidpoint)), changed.end());
  for (int index : changed) {
    const MenuItem& item = session_.bar.items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.group, kGroupSelection);
    EXPECT_EQ(kCommandTable[static_cast<std::size_t>(item.row)].group, kGroupSelection);
  }
  // Refresh returns only the indices whose shown state actually changed.
  EXPECT_TRUE(MenuRefresh(session_, kGroupSelection).empty()) << "nothing changed since";
  // The items of a group are linked in menu order, each once.
  std::set<int> seen;
  // Each group's items form a chain from groupHeads through nextInGroup, ended by a negative
  // index; the set catches any item that turns up twice.
  for (int group = 0; group < kRefreshGroupCount; ++group)
    for (int i = session_.bar.groupHeads[static_cast<std::size_t>(group)]; i >= 0; i = session_.bar.items[static_cast<std::size_t>(i)].nextInGroup)
      EXPECT_TRUE(seen.insert(i).second);
  std::size_t commands = 0;
  for (const MenuItem& item : session_.bar.items) commands += item.type == MenuItemType::kCommand ? 1 : 0;
  // Together the chains reach every command item, so each command belongs to exactly one group.
  EXPECT_EQ(seen.size(), commands);
}

// Selecting a segment enables Construct > Midpoint; clicking it adds the midpoint as one step and
// the menus follow.
TEST_F(Menus, RunningAnItemRunsItsCommand) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  ASSERT_EQ(MenuBuild(session_, DefaultMenuDefinition()), MenuBuildResult::kBuilt);
  SelectOnly({ab});
  (void)MenuRefresh(session_, kGroupSelection);
  ASSERT_TRUE(ItemOf(Cmd::kMidpoint)->enabled);
  ASSERT_EQ(CommandRun(session_, IndexOf(Cmd::kMidpoint)), kOk);
  EXPECT_EQ(sketch().lastObject->construction, C::kMidpoint);
  // The whole command counts as a single undo step.
  EXPECT_EQ(sketch().undo.doneCount, 1u);
  EXPECT_EQ(ItemOf(Cmd::kUndo)->text, StepMenuText(sketch(), StepMenu::kUndo));
  EXPECT_FALSE(ItemOf(Cmd::kMidpoint)->enabled) << "the midpoint is selected now";
  // Separators and submenus do not run.
  EXPECT_EQ(CommandRun(session_, session_.bar.FindMenu("Construct")->items[3]), kErrCancelled);
  EXPECT_EQ(CommandRun(session_, -1), kErrCancelled);
}

TEST_F(Menus, CommandEnabledAsksForVariants) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SelectOnly({a, b});
  // Running Segment makes an undo step, so Undo has something to act on.
  ASSERT_EQ(CommandRunNumber(session_, Cmd::kSegment), kOk);
  const int undo = RowOf(Cmd::kUndo);
  EXPECT_TRUE(CommandEnabled(session_, undo));
  EXPECT_TRUE(CommandEnabled(session_, undo, 0));
  EXPECT_FALSE(CommandEnabled(session_, undo, 2, 3)) << "Undo All needs Shift";
  session_.environment.shift = true;
  EXPECT_TRUE(CommandEnabled(session_, undo, 2, 3));
  // Nothing has been undone yet, so Redo stays disabled.
  EXPECT_FALSE(CommandEnabled(session_, RowOf(Cmd::kRedo)));
}

// The tables point at each other correctly.
TEST(CommandTables, CrossReferencesHold) {
  // Each command number reaches its row and back.
  for (int number = 0; number < kCommandNumberCount; ++number) {
    SCOPED_TRACE(number);
    const std::optional<int> row = RowOfCommandNumber(number);
    if (!row) continue;
    EXPECT_EQ(NumberOf(CommandOfRow(*row)), number);
  }
  // 84 and 116 are command numbers with no row.
  EXPECT_FALSE(RowOfCommandNumber(84));
  EXPECT_FALSE(RowOfCommandNumber(116));
  EXPECT_EQ(RowOf(Cmd::kLabel), 86);
  // Fixed rows name texts that exist; rule rows start rules.
  std::set<std::uint16_t> ruleStarts;
  for (std::size_t r = 0; r < kRuleCount; ++r) ruleStarts.insert(RuleOffset(static_cast<Rule>(r)));
  for (std::size_t row = 0; row < kCommandTable.size(); ++row) {
    SCOPED_TRACE(row);
    const CommandRow& command = kCommandTable[row];
    EXPECT_LT(command.group, kRefreshGroupCount);
    if (command.function == EnableFunction::kFixed || command.function == EnableFunction::kFixedWhenOpen) {
      // For fixed rows, the high byte of the argument names the item's text in the menu-item
      // string list.
      EXPECT_FALSE(ListString(kListMenuItems, command.argument >> 8).empty());
    }
    if (command.function == EnableFunction::kRule) {
      // A rule row's argument must be the start offset of one of the rules.
      EXPECT_EQ(ruleStarts.count(command.argument), 1u);
    }
  }
}

// Walks every rule of the area clause by clause: lengths add up, opcodes and their operands are in
// range, result texts exist, and each rule ends with a clause that always gives a result.
TEST(CommandTables, TheRuleAreaIsWellFormed) {
  std::set<int> codes;
  for (std::size_t r = 0; r < kRuleCount; ++r) {
    SCOPED_TRACE(r);
    // A rule runs from its own offset up to the next rule's offset, and the last rule runs to the
    // end of the area.
    std::size_t at = RuleOffset(static_cast<Rule>(r));
    const std::size_t end = r + 1 < kRuleCount ? RuleOffset(static_cast<Rule>(r + 1)) : kRuleArea.size();
    bool lastAlwaysGives = false;
    while (at < end) {
      // The first byte of a clause is its whole length, that byte included. A length above 1
      // guarantees at least one opcode byte and keeps the walk moving.
      const std::size_t length = kRuleArea[at];
      ASSERT_GT(length, 1u);
      ASSERT_LE(at + length, end);
      std::size_t i = at + 1;
      bool conditional = false;
      bool gives = false;
      while (i < at + length) {
        const int opcode = kRuleArea[i];
        switch (opcode) {
          case kOpResult:
            // A result takes 7 bytes. The text sits at +1, and the code at +4 is collected only
            // when the byte at +3 is nonzero.
            ASSERT_LE(i + 7, at + length);
            EXPECT_FALSE(ListString(kListMenuItems, kRuleArea[i + 1]).empty());
            EXPECT_LT(kRuleArea[i + 4], kCommandCodeCount);
            if (kRuleArea[i + 3] != 0) codes.insert(kRuleArea[i + 4]);
            gives = true;
            i += 7;
            break;
          case kOpCounts: {
            const int n = kRuleArea[i + 1];
            for (int k = 0; k < n; ++k) EXPECT_LE(kRuleArea[i + 2 + 2 * k], kKindCount);
            // Skips the opcode, the count byte and n pairs, checking the first byte of each pair
            // as a kind.
            i += 2 + 2 * static_cast<std::size_t>(n);
            conditional = true;
            break;
          }
          case kOpCountIs:
            EXPECT_LE(kRuleArea[i + 1], kKindCount);
            EXPECT_LE(kRuleArea[i + 2], kKindCount);
            i += 4;
            conditional = true;
            break;
          case kOpFlagSet:
          case kOpFlagClear:
            EXPECT_LT(kRuleArea[i + 1], kCensusFlagCount);
            i += 2;
            conditional = true;
            break;
          case kOpIntersections:
            i += 2;
            conditional = true;
            break;
          case kOpTestTrue:
          case kOpTestFalse:
            EXPECT_LT(kRuleArea[i + 1], kRuleTestCount);
            i += 2;
            conditional = true;
            break;
          case kOpCountIsSum:
            // The byte at i + 2 gives how many bytes follow the three fixed ones.
            i += 3 + kRuleArea[i + 2];
            conditional = true;
            break;
          case kOpLineWidth:
            i += 2;
            gives = true;
            break;
          default:
            FAIL() << "opcode " << opcode;
        }
      }
      ASSERT_EQ(i, at + length);
      EXPECT_TRUE(gives) << "every clause gives a result";
      // Each clause overwrites the flag, so after the loop it describes only the rule's final
      // clause.
      lastAlwaysGives = !conditional;
      at += length;
    }
    EXPECT_TRUE(lastAlwaysGives) << "a rule ends with an unconditional result";
  }
  // The codes the rules give all have a place in the handler table; the codes without a command of
  // their own are never given.
  for (int code : {6, 7, 15, 16, 17, 22, 41, 55, 56, 57, 58, 59}) EXPECT_EQ(codes.count(code), 0u) << code;
}

// A tiny environment for the interpreter.
class Interpreter : public SketchTest {
 protected:
  EnableOutput Interpret(std::span<const std::uint8_t> area, int row, bool blocked = false, bool shift = false) {
    CommandEnvironment environment;
    environment.sketch = &sketch();
    environment.commandsBlocked = blocked;
    environment.shift = shift;
    // The rule is read from offset 0 of the given area, with a census taken from the same
    // environment.
    return InterpretRule(area, 0, row, TakeCensus(environment), environment);
  }
};

TEST_F(Interpreter, BlockedCommandsSkipToTheUnconditionalClauses) {
  using namespace rule_code;
  constexpr Bytes kRule = RuleOf({
      Clause({Counts({Is(Kind::kObject, 0)}), Gives(kTextMidpoint, CommandCode::kConstruct, 10)}),
      Clause({Gives(kTextMidpoints, CommandCode::kConstruct, 10)}),
  });
  const std::span<const std::uint8_t> area(kRule.data.data(), kRule.size);
  const EnableOutput free = Interpret(area, 1);
  EXPECT_TRUE(free.enabled);
  EXPECT_EQ(free.textItem, kTextMidpoint);
  const EnableOutput blocked = Interpret(area, 1, true);
  EXPECT_FALSE(blocked.enabled) << "an enabled result is reported disabled";
  EXPECT_EQ(blocked.textItem, kTextMidpoints) << "the counting clause is skipped";
  const EnableOutput parametric = Interpret(area, kParametricColourRow, true);
  EXPECT_EQ(parametric.textItem, kTextMidpoint) << "row 91 evaluates every clause";
  EXPECT_FALSE(parametric.enabled);
  // A clause of length 0 or one that runs off the area gives a disabled item.
  const std::uint8_t broken[] = {0, 8, 0, 91, 0, 1, 0, 0, 10};
  EXPECT_FALSE(Interpret(broken, 1).enabled);
  const std::uint8_t cut[] = {9, 0, 91, 0, 1, 0, 0, 10};
  EXPECT_FALSE(Interpret(cut, 1).enabled);
}

TEST_F(Interpreter, LineWidthItemsFollowTheSelectedStyles) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* ab = Make(C::kSegment, {a, b});
  SketchObject* ray = Make(C::kRay, {a, b});
  // The area starts at the Line Width rule's offset and runs to the end of the rule area.
  const std::span<const std::uint8_t> area(kRuleArea.data() + RuleOffset(Rule::kLineWidth), kRuleArea.size() - RuleOffset(Rule::kLineWidth));
  // Rows 81 to 83 are the three items of the default Line Width submenu.
  EXPECT_FALSE(Interpret(area, 82).enabled) << "nothing with a line style is selected";
  ab->lineStyle = 2;
  ray->lineStyle = 0;
  Select(sketch(), *ab);
  const EnableOutput thick = Interpret(area, 83);
  EXPECT_TRUE(thick.enabled);
  EXPECT_EQ(thick.textItem, kTextThick);
  EXPECT_EQ(thick.variant, 2u);
  EXPECT_EQ(thick.state, kStateChecked);
  // Row 82 matches no selected style, so it stays unchecked.
  EXPECT_EQ(Interpret(area, 82).state, 0);
  Select(sketch(), *ray);
  EXPECT_EQ(Interpret(area, 81).textItem, kTextDashed);
  EXPECT_EQ(Interpret(area, 81).state, kStateChecked | kStateMixed) << "several styles are selected";
  EXPECT_EQ(Interpret(area, 81, false, true).variant, 0x80u) << "the Shift form";
}

TEST(Shortcuts, TextsFollowTheCharacters) {
  EXPECT_EQ(ShortcutText(*ShortcutOf(Cmd::kMidpoint)), "Ctrl+M");
  EXPECT_EQ(ShortcutText(*ShortcutOf(Cmd::kUndo), true), "Shift+Ctrl+Z");
  EXPECT_EQ(ShortcutText(*ShortcutOf(Cmd::kCalculate)), "Alt+=");
  EXPECT_EQ(ShortcutText(*ShortcutOf(Cmd::kClear)), "Del");
  EXPECT_FALSE(ShortcutOf(Cmd::kLocus));
  std::set<char> characters;
  // Inserting into the set fails on a repeated character, so no two shortcuts may share one.
  for (const Shortcut& shortcut : Shortcuts()) EXPECT_TRUE(characters.insert(shortcut.character).second);
}

}  // namespace
}  // namespace plinthora::test
