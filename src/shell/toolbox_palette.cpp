/*
 * Builds a tool palette from a flat list of `PaletteEntry` records. The list holds a head, a group
 * entry giving the button count, and then each button as either a single tool or custom tool
 * entry, or a group entry followed by that many member entries. The `canOffer` callback decides
 * which members are enabled, and each button starts on its first enabled member. The same file
 * also maps tools to their string ids and derives a tool's popup name from those texts.
 */
#include "shell/toolbox_palette.h"

#include <algorithm>

#include "core/kind_table.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

// Every custom tool entry becomes this tool number, with the entry's `b` kept as `customTool`; it
// matches the "custom tool used" row of `kToolTextTable`.
constexpr int kToolCustomApplied = 13;

// Reads one button at `at` (advancing it): a tool, a custom tool entry or a group of them.
Result ReadButton(std::span<const PaletteEntry> definition, std::size_t& at, bool (*canOffer)(int),
                  PaletteButton& button) {
  if (at >= definition.size()) return kErrDamaged;
  // Turns one tool or custom tool entry into a member. Any other entry kind, including a nested
  // group, returns false.
  const auto member = [&](const PaletteEntry& entry, PaletteMember& out) {
    if (entry.kind == kPaletteTool) {
      out.tool = entry.a;
    } else if (entry.kind == kPaletteCustomTool) {
      out.tool = kToolCustomApplied;
      out.customTool = entry.b;
    } else {
      return false;
    }
    // With no callback, every member is disabled.
    out.enabled = canOffer != nullptr && canOffer(out.tool);
    return true;
  };
  const PaletteEntry& entry = definition[at++];
  if (entry.kind != kPaletteGroup) {
    PaletteMember single;
    if (!member(entry, single)) return kErrDamaged;
    button.members.push_back(single);
    return kOk;
  }
  const int count = entry.a;
  if (count < kPaletteGroupMin || count > kPaletteGroupMax) return kErrDamaged;
  // The group's whole member count must fit in the remaining entries before any of them is read.
  if (definition.size() - at < static_cast<std::size_t>(count)) return kErrDamaged;
  for (int i = 0; i < count; ++i) {
    PaletteMember one;
    if (!member(definition[at++], one)) return kErrDamaged;  // groups do not nest in a button
    button.members.push_back(one);
  }
  return kOk;
}

}  // namespace

bool PaletteButton::Enabled() const {
  return std::any_of(members.begin(), members.end(), [](const PaletteMember& m) { return m.enabled; });
}

// Only an enabled member can be chosen. When none matches, `chosen` is left unchanged and the
// result is false.
bool PaletteButton::Choose(int tool) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].tool == tool && members[i].enabled) {
      chosen = i;
      return true;
    }
  }
  return false;
}

// Returns the first button that contains the tool, whether or not that member is enabled, or -1
// when no button has it.
int Palette::ButtonOf(int tool) const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (const PaletteMember& m : buttons[i].members)
      if (m.tool == tool) return static_cast<int>(i);
  return -1;
}

Result LoadPalette(std::span<const PaletteEntry> definition, bool (*canOffer)(int tool), Palette& palette) {
  // The definition must open with a head followed by the group that counts the buttons; reading
  // starts at entry 2.
  if (definition.size() < 2 || definition[0].kind != kPaletteHead || definition[1].kind != kPaletteGroup)
    return kErrDamaged;
  const int count = definition[1].a;
  if (count < kPaletteGroupMin || count > kPaletteGroupMax) return kErrDamaged;
  Palette loaded;
  std::size_t at = 2;
  for (int i = 0; i < count; ++i) {
    PaletteButton button;
    if (const Result result = ReadButton(definition, at, canOffer, button); result != kOk) return result;
    const auto firstEnabled = std::find_if(button.members.begin(), button.members.end(),
                                           [](const PaletteMember& m) { return m.enabled; });
    // A button with no enabled member still starts on member 0.
    button.chosen = firstEnabled == button.members.end()
                        ? 0
                        : static_cast<std::size_t>(firstEnabled - button.members.begin());
    loaded.buttons.push_back(std::move(button));
  }
  // Entries left over after the last button make the whole definition damaged.
  if (at != definition.size()) return kErrDamaged;
  if (std::none_of(loaded.buttons.begin(), loaded.buttons.end(), [](const PaletteButton& b) { return b.Enabled(); }))
    return kErrPaletteNothing;
  // `palette` changes only on success; on any error the caller's palette keeps its old contents.
  palette = std::move(loaded);
  return kOk;
}

// Each row gives a tool number, two string ids and the kind whose name is used as the popup name,
// or `Kind::kNone` when the popup name comes from text.
const std::array<ToolTextRow, 12> kToolTextTable = {{
    /* translation arrow */ {1, 32782, 32784, Kind::kNone},
    /* rotation arrow    */ {2, 32782, 32785, Kind::kNone},
    /* dilation arrow    */ {3, 32782, 32786, Kind::kNone},
    /* point             */ {4, 32774, 32774, Kind::kNone},
    /* compass           */ {5, 32775, 32775, Kind::kNone},
    /* segment           */ {6, 32783, 32787, Kind::kSegment},
    /* ray               */ {7, 32783, 32783, Kind::kRay},
    /* line              */ {8, 32783, 32783, Kind::kLine},
    /* information       */ {9, 32788, 32788, Kind::kNone},
    /* text              */ {10, 32779, 32779, Kind::kNone},
    /* custom tool       */ {11, 32781, 32781, Kind::kNone},
    /* custom tool used  */ {13, 32781, 32781, Kind::kNone},
}};

const ToolTextRow* ToolTexts(int tool) {
  for (const ToolTextRow& row : kToolTextTable)
    if (row.tool == tool) return &row;
  return nullptr;
}

std::string CommandTextPart(int stringId, int part) {
  const std::string_view text = StringById(stringId);
  const std::size_t newline = text.find('\n');
  // Part 0 is the text up to the first newline, or the whole text when there is none. Any other
  // part is the text after that newline, or empty when there is none. For example, "A\nB" gives
  // "A" for part 0 and "B" for part 1.
  if (part == 0) return std::string(text.substr(0, newline));
  return newline == std::string_view::npos ? std::string() : std::string(text.substr(newline + 1));
}

std::string ToolPopupName(int tool) {
  const ToolTextRow* row = ToolTexts(tool);
  if (row == nullptr) return {};
  // When the row has a kind, the popup shows the kind's singular name; otherwise it shows the
  // second line of the row's `memberText` string.
  if (row->popupKind != Kind::kNone) return KindName(row->popupKind, false, 0);
  return CommandTextPart(row->memberText, 1);
}

}  // namespace plinthora
