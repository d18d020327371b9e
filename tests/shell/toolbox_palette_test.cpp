/*
 * Tests LoadPalette, which reads a flat list of PaletteEntry records into a Palette of buttons.
 * Each button is either one tool or a group of tool members, and an offer callback decides which
 * members are enabled. Choose and Chosen track the member a group shows, and ButtonOf maps a tool
 * to its button index or -1. The tests also check the tool text tables and string lookups that the
 * menus and popups read.
 */
#include "shell/toolbox_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/string_lists.h"
#include "support/printers.h"

namespace plinthora {
namespace {

bool OfferAll(int) { return true; }
bool OfferNone(int) { return false; }
// Refuses only tool 1, the first member of the first built-in group.
bool OfferAllButTranslation(int tool) { return tool != 1; }

// Member tools in stored order, so the comparisons below also check member order.
std::vector<int> ToolsOf(const PaletteButton& button) {
  std::vector<int> tools;
  for (const PaletteMember& m : button.members) tools.push_back(m.tool);
  return tools;
}

TEST(ToolboxPalette, BuiltInDefinitionGivesSixButtons) {
  Palette palette;
  ASSERT_EQ(LoadPalette(kBuiltInPalette, OfferAll, palette), kOk);
  ASSERT_EQ(palette.buttons.size(), 6u);
  // Tool 9 belongs to none of these buttons, which is why ButtonOf(9) gives -1 below.
  const std::vector<std::vector<int>> expected = {{1, 2, 3}, {4}, {5}, {6, 7, 8}, {10}, {11}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ToolsOf(palette.buttons[i]), expected[i]);
    EXPECT_EQ(palette.buttons[i].IsGroup(), expected[i].size() > 1);
  }
  // Groups show the translation arrow and the segment straightedge first.
  EXPECT_EQ(palette.buttons[0].Chosen().tool, 1);
  EXPECT_EQ(palette.buttons[3].Chosen().tool, 6);
  EXPECT_EQ(palette.ButtonOf(7), 3);
  EXPECT_EQ(palette.ButtonOf(9), -1);
  // Choosing a member makes the button show it; a tool of another button is refused.
  EXPECT_TRUE(palette.buttons[3].Choose(8));
  EXPECT_EQ(palette.buttons[3].Chosen().tool, 8);
  // Tool 2 belongs to button 0, so Choose refuses it and leaves the shown member at 8.
  EXPECT_FALSE(palette.buttons[3].Choose(2));
  EXPECT_EQ(palette.buttons[3].Chosen().tool, 8);
}

TEST(ToolboxPalette, ToolsTheProgramCannotOfferAreDisabled) {
  Palette palette;
  ASSERT_EQ(LoadPalette(kBuiltInPalette, OfferAllButTranslation, palette), kOk);
  const PaletteButton& arrows = palette.buttons[0];
  EXPECT_FALSE(arrows.members[0].enabled);
  // The group stays enabled because other members can still be offered.
  EXPECT_TRUE(arrows.Enabled());
  EXPECT_EQ(arrows.Chosen().tool, 2) << "a group shows its first member that can be offered";
  PaletteButton copy = arrows;
  // Choose is tried on a copy, so the refusal leaves the loaded palette untouched.
  EXPECT_FALSE(copy.Choose(1));

  Palette none;
  // When no tool can be offered, loading fails with kErrPaletteNothing and leaves the output
  // palette empty.
  EXPECT_EQ(LoadPalette(kBuiltInPalette, OfferNone, none), kErrPaletteNothing);
  EXPECT_TRUE(none.buttons.empty()) << "a failed load leaves the palette alone";
}

// Each definition is a head, a top group whose count is the number of buttons, then each button as
// one tool or as a group followed by its members. The passing cases show that a value-initialised
// entry is accepted as the head. They also show that a button group may have 2 to 100 members,
// that groups may not nest, and that entries left over after the declared buttons are refused.
TEST(ToolboxPalette, MalformedDefinitionsGive35) {
  using E = PaletteEntry;
  struct Case {
    const char* what;
    std::vector<PaletteEntry> definition;
    Result expected;
  };
  std::vector<PaletteEntry> hundredOne = {{kPaletteHead, 0, 0, 0}, {kPaletteGroup, 1, 0, 0}, {kPaletteGroup, 101, 0, 0}};
  for (int i = 0; i < 101; ++i) hundredOne.push_back({kPaletteTool, 4, 0, 0});
  // Two buttons, the second a group of exactly 100 members, which still loads with kOk.
  std::vector<PaletteEntry> hundred = {{kPaletteHead, 0, 0, 0}, {kPaletteGroup, 2, 0, 0}, {kPaletteTool, 4, 0, 0},
                                       {kPaletteGroup, 100, 0, 0}};
  for (int i = 0; i < 100; ++i) hundred.push_back({kPaletteTool, 5, 0, 0});
  const std::vector<Case> cases = {
      {"empty", {}, kErrDamaged},
      {"no head", {E{kPaletteGroup, 2, 0, 0}, E{kPaletteTool, 1, 0, 0}, E{kPaletteTool, 4, 0, 0}}, kErrDamaged},
      {"top group of one", {E{}, E{kPaletteGroup, 1, 0, 0}, E{kPaletteTool, 1, 0, 0}}, kErrDamaged},
      {"button group of one",
       {E{}, E{kPaletteGroup, 2, 0, 0}, E{kPaletteTool, 4, 0, 0}, E{kPaletteGroup, 1, 0, 0}, E{kPaletteTool, 5, 0, 0}},
       kErrDamaged},
      {"group of 101", hundredOne, kErrDamaged},
      {"group of 100", hundred, kOk},
      {"members missing", {E{}, E{kPaletteGroup, 3, 0, 0}, E{kPaletteTool, 1, 0, 0}, E{kPaletteTool, 4, 0, 0}},
       kErrDamaged},
      {"nested group",
       {E{}, E{kPaletteGroup, 2, 0, 0}, E{kPaletteTool, 4, 0, 0}, E{kPaletteGroup, 2, 0, 0}, E{kPaletteGroup, 2, 0, 0},
        E{kPaletteTool, 5, 0, 0}, E{kPaletteTool, 6, 0, 0}},
       kErrDamaged},
      {"trailing entries",
       {E{}, E{kPaletteGroup, 2, 0, 0}, E{kPaletteTool, 4, 0, 0}, E{kPaletteTool, 5, 0, 0}, E{kPaletteTool, 6, 0, 0}},
       kErrDamaged},
      {"custom tool entry", {E{}, E{kPaletteGroup, 2, 0, 0}, E{kPaletteTool, 4, 0, 0}, E{kPaletteCustomTool, 0, 7, 0}}, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Palette palette;
    EXPECT_EQ(LoadPalette(c.definition, OfferAll, palette), c.expected);
  }
  Palette custom;
  // The last case is reloaded so its custom tool entry can be inspected.
  ASSERT_EQ(LoadPalette(cases.back().definition, OfferAll, custom), kOk);
  EXPECT_EQ(custom.buttons[1].Chosen().tool, 13) << "a custom tool entry selects tool 13";
  // The custom tool number comes from the entry's third field, 7 here.
  EXPECT_EQ(custom.buttons[1].Chosen().customTool, 7);
}

// Each tool may appear only once in kToolTextTable, and both text ids of every row need non-empty
// parts 0 and 1.
TEST(ToolboxPalette, EveryToolHasItsTexts) {
  std::set<int> tools;
  for (const ToolTextRow& row : kToolTextTable) {
    SCOPED_TRACE(row.tool);
    EXPECT_TRUE(tools.insert(row.tool).second);
    for (int id : {row.buttonText, row.memberText}) {
      EXPECT_FALSE(CommandTextPart(id, 0).empty()) << id;
      EXPECT_FALSE(CommandTextPart(id, 1).empty()) << id;
    }
    EXPECT_FALSE(ToolPopupName(row.tool).empty());
  }
  for (const PaletteEntry& entry : kBuiltInPalette)
    if (entry.kind == kPaletteTool) {
      // Each plain tool of the built-in palette must have a text row.
      EXPECT_NE(ToolTexts(entry.a), nullptr) << entry.a;
    }
  // One id holds two separate strings, read by part index 0 and 1.
  EXPECT_EQ(CommandTextPart(32782, 0), "Select or drag objects");
  EXPECT_EQ(CommandTextPart(32782, 1), "Selection Arrow Tool");
  EXPECT_EQ(ToolPopupName(2), "Rotation Arrow Tool");
  EXPECT_EQ(ToolPopupName(7), "Ray");
  EXPECT_EQ(StringById(32777), "Do you really want to run a second copy of Plinthora?");
}

}  // namespace
}  // namespace plinthora
