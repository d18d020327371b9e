#pragma once
// The program's first menus: File, Edit, Construct, Transform and Window with the commands the
// engine already offers, their texts (string lists 1 and 2) and simple enable rules over the
// selection, until the data-driven menus take over. One row per command; the window builds its
// menus from the table and asks for each item's state after every change.

#include <array>
#include <cstddef>
#include <string>

#include "core/result.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum class ShellMenu : int { kFile = 0, kEdit = 1, kDisplay = 2, kConstruct = 3, kTransform = 4, kWindow = 8 };

enum class ShellCommand : int {
  kNew,
  kOpen,
  kSave,
  kSaveAs,
  kExport,
  kClose,
  kQuit,
  kUndo,
  kRedo,
  kDelete,
  kSelectAll,
  kSplitMerge,
  kPointOnObject,
  kMidpoint,
  kIntersection,
  kSegment,
  kRay,
  kLine,
  kParallel,
  kPerpendicular,
  kCircle,
  kMarkCentre,
  kCascade,
  kTile,
  kShowLabels,  // Display: Show Label(s) or Hide Label(s) of the selection
};

struct ShellCommandRow {
  ShellCommand command;
  ShellMenu menu;
  bool separatorBefore;
  int textItem;     // string list 1; -1: the text is computed (undo, redo, split/merge)
  int pluralItem;   // for several objects; -1: none
};
inline constexpr std::size_t kShellCommandCount = 25;
extern const std::array<ShellCommandRow, kShellCommandCount> kShellCommandTable;

// What the menus need to know of the active document; `open` false: no document window.
struct DocumentFlags {
  bool open = false;
  bool attached = false;  // saved to (or opened from) a file it can be saved to again
  bool modified = false;
};

struct MenuItemState {
  std::string text;
  bool enabled = false;
};

// The item's text and whether it is enabled, for the active page (null when none).
[[nodiscard]] MenuItemState ShellCommandState(ShellCommand command, Sketch* sketch, const DocumentFlags& document,
                                              int currentTool);

// Runs an Edit, Construct or Transform command on the page (the page is made current first).
// Commands that do not apply return kErrCancelled; file and window commands belong to the window.
[[nodiscard]] Result RunShellCommand(ShellCommand command, Sketch& sketch, int currentTool);

// The title of a menu (string list 2).
[[nodiscard]] std::string ShellMenuTitle(ShellMenu menu);

// An object's name in menu texts: its label, else (no label or a provisional one) its kind name.
[[nodiscard]] std::string ObjectMenuName(const SketchObject& object);
// The kind name of the selection: the common kind of the selected objects, plural for several.
[[nodiscard]] std::string SelectionKindName(const Sketch& sketch);
// `text` with "^A" replaced by `a`.
[[nodiscard]] std::string FillCaretA(std::string_view text, std::string_view a);

}  // namespace plinthora
