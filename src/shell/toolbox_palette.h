#pragma once
// The toolbox: built from a palette definition, a list of entries of four 16-bit values. The
// definition starts with a head; then a group whose members are the toolbox buttons. A button is a
// tool, a custom tool entry, or a group of 2..100 tools sharing the button (which shows its last
// chosen member). Loading checks the definition and disables the tools the program cannot offer.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/kind_table.h"
#include "core/result.h"

namespace plinthora {

enum PaletteEntryKind : std::uint16_t {
  kPaletteHead = 0,
  kPaletteTool = 1,        // a: the tool number
  kPaletteGroup = 2,       // a: the number of members that follow
  kPaletteCustomTool = 3,  // b: the custom tool's number; selects tool 13
};

struct PaletteEntry {
  std::uint16_t kind = kPaletteHead;
  std::uint16_t a = 0, b = 0, c = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};


inline constexpr int kPaletteGroupMin = 2;
inline constexpr int kPaletteGroupMax = 100;

// The built-in toolbox: six buttons, the arrows and the straightedges each a group of three.
inline constexpr std::array<PaletteEntry, 14> kBuiltInPalette = {{
    /* head                  */ {kPaletteHead, 0, 0, 0},
    /* the six buttons       */ {kPaletteGroup, 6, 0, 0},
    /* arrows                */ {kPaletteGroup, 3, 0, 0},
    /*   translation arrow   */ {kPaletteTool, 1, 0, 0},
    /*   rotation arrow      */ {kPaletteTool, 2, 0, 0},
    /*   dilation arrow      */ {kPaletteTool, 3, 0, 0},
    /* point                 */ {kPaletteTool, 4, 0, 0},
    /* compass               */ {kPaletteTool, 5, 0, 0},
    /* straightedges         */ {kPaletteGroup, 3, 0, 0},
    /*   segment             */ {kPaletteTool, 6, 0, 0},
    /*   ray                 */ {kPaletteTool, 7, 0, 0},
    /*   line                */ {kPaletteTool, 8, 0, 0},
    /* text                  */ {kPaletteTool, 10, 0, 0},
    /* custom tool           */ {kPaletteTool, 11, 0, 0},
}};

struct PaletteMember {
  int tool = 0;          // the tool it selects (13 for a custom tool entry)
  int customTool = -1;   // the custom tool's number, for custom tool entries
  bool enabled = false;
};

// One toolbox button. A group has two or more members; `chosen` is the member the button shows
// (the first enabled member at load time) and the one a plain press selects.
struct PaletteButton {
  std::vector<PaletteMember> members;
  std::size_t chosen = 0;
  [[nodiscard]] bool IsGroup() const { return members.size() > 1; }
  [[nodiscard]] bool Enabled() const;
  [[nodiscard]] const PaletteMember& Chosen() const { return members[chosen]; }
  // Makes the member with this tool the chosen one; false when the button has no such enabled member.
  bool Choose(int tool);
};

struct Palette {
  std::vector<PaletteButton> buttons;
  // The button holding `tool`, or -1.
  [[nodiscard]] int ButtonOf(int tool) const;
};

// Loads a definition; canOffer tells which tool numbers the program offers (the others are
// disabled). Results: 0, kErrDamaged, kErrPaletteNothing; the palette is filled only on 0.
[[nodiscard]] Result LoadPalette(std::span<const PaletteEntry> definition, bool (*canOffer)(int tool), Palette& palette);

// The texts of the tools: string ids of "status text\ntool tip" for a button showing the tool and
// for the tool as a member of its group's pop-up.
struct ToolTextRow {
  int tool;
  int buttonText;  // the button's own text (the group's, for members of a group)
  int memberText;  // the tool's text in its group
  Kind popupKind;  // the kind whose name the pop-up shows (none: the tool tip of memberText)
};
extern const std::array<ToolTextRow, 12> kToolTextTable;

// The row of a tool, or null.
[[nodiscard]] const ToolTextRow* ToolTexts(int tool);
// Part `part` (0 the status text, 1 the tool tip) of a "status\ntip" text of the string table.
[[nodiscard]] std::string CommandTextPart(int stringId, int part);
// The name a group's pop-up shows for a tool: its kind name, or its tool tip.
[[nodiscard]] std::string ToolPopupName(int tool);

}  // namespace plinthora
