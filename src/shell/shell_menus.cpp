/*
 * Works out the text and enabled state of each shell menu command and runs the Edit, Construct,
 * Transform and Display commands on a sketch. `kShellCommandTable` gives each command its menu,
 * separator and string list 1 items. `ShellCommandState` reads that row and then refines it from
 * the document flags and the current selection. `RunShellCommand` repeats the same selection tests
 * before it acts. Both functions share `SelectionCommandOf`, `LabelledSelection` and
 * `SplitMergeState`, so a command's enabled state and what it does rest on the same checks. Label
 * and caret helpers build the object and kind names that appear in the texts.
 */
#include "shell/shell_menus.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "core/construct.h"
#include "core/kind_table.h"
#include "core/merge_split.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "display/sketch_commands.h"
#include "geometry/construct_commands.h"
#include "core/marks.h"
#include "shell/string_lists.h"
#include "text/labels.h"

namespace plinthora {
namespace {

// Items of string list 1.
constexpr int kItemSave = 174;
// Save's text when the document has no file it can be saved to again; `document.attached` chooses
// between this item and `kItemSave`.
constexpr int kItemSaveUnattached = 173;
constexpr int kItemClose = 177;
// Close's text while the document has unsaved changes.
constexpr int kItemCloseModified = 176;
constexpr int kItemDeletePlain = 198;
constexpr int kItemPointOnObject = 199;
constexpr int kItemUndo = 4;
constexpr int kItemRedo = 5;
constexpr int kItemSplitMerge = 6;
constexpr int kItemShowLabel = 160;  // then Show Labels, Hide Label, Hide Labels

// The selected objects that draw a label of their own.
std::vector<SketchObject*> LabelledSelection(Sketch& sketch) {
  std::vector<SketchObject*> objects;
  for (SketchObject* o : SelectionArray(sketch))
    if (ClassDrawsLabel(*o)) objects.push_back(o);
  return objects;
}

// Maps a command to the selection-driven construction it runs, or to nullopt when it has none.
// Circle maps to the centre-and-point form.
std::optional<SelectionCommand> SelectionCommandOf(ShellCommand command) {
  switch (command) {
    case ShellCommand::kPointOnObject: return SelectionCommand::kPointOnObject;
    case ShellCommand::kMidpoint: return SelectionCommand::kMidpoint;
    case ShellCommand::kIntersection: return SelectionCommand::kIntersection;
    case ShellCommand::kSegment: return SelectionCommand::kSegment;
    case ShellCommand::kRay: return SelectionCommand::kRay;
    case ShellCommand::kLine: return SelectionCommand::kLine;
    case ShellCommand::kParallel: return SelectionCommand::kParallel;
    case ShellCommand::kPerpendicular: return SelectionCommand::kPerpendicular;
    case ShellCommand::kCircle: return SelectionCommand::kCircleByCentreAndPoint;
    default: return std::nullopt;
  }
}

// Indexes the table by the enum's value, so the rows of `kShellCommandTable` must stay in exactly
// the order of `ShellCommand`.
const ShellCommandRow& RowOf(ShellCommand command) {
  return kShellCommandTable[static_cast<std::size_t>(command)];
}

std::string Item(int item) { return std::string(ListString(kListMenuItems, item)); }

// Whether the command's plural text applies: several results.
bool Plural(ShellCommand command, Sketch& sketch) {
  // Each command counts its selection in its own way. Point On Object and Midpoint are plural with
  // two or more objects; Segment needs three or more, since two points make one segment.
  const std::vector<SketchObject*> list = SelectionArray(sketch);
  switch (command) {
    case ShellCommand::kPointOnObject:
    case ShellCommand::kMidpoint:
      return list.size() > 1;
    case ShellCommand::kSegment:
      return list.size() > 2;
    case ShellCommand::kIntersection:
      // Intersection is plural only for exactly two objects that meet twice. Two circles crossing
      // at two points give count 2 and the plural text.
      return list.size() == 2 && PlanIntersections(*list[0], *list[1]).count == 2;
    default:
      return false;
  }
}

bool AnyPointSelected(const Sketch& sketch) {
  // Walks the selection chain through `nextSelected` and stops at the first object whose kind is a
  // point.
  for (const SketchObject* o = sketch.firstSelected; o; o = o->nextSelected)
    if (KindIs(KindOf(sketch, *o), Kind::kPoint)) return true;
  return false;
}

}  // namespace

// Rows follow `ShellCommand` order (25 of them, matching `kShellCommandCount`). A `textItem` of -1
// marks a text that `ShellCommandState` computes; a `pluralItem` of -1 means the command has no
// plural text.
const std::array<ShellCommandRow, kShellCommandCount> kShellCommandTable = {{
    /* New Sketch      */ {ShellCommand::kNew, ShellMenu::kFile, false, 171, -1},
    /* Open...         */ {ShellCommand::kOpen, ShellMenu::kFile, false, 172, -1},
    /* Save            */ {ShellCommand::kSave, ShellMenu::kFile, true, kItemSave, -1},
    /* Save As...      */ {ShellCommand::kSaveAs, ShellMenu::kFile, false, 175, -1},
    /* Export Picture  */ {ShellCommand::kExport, ShellMenu::kFile, false, 195, -1},
    /* Close           */ {ShellCommand::kClose, ShellMenu::kFile, false, kItemClose, -1},
    /* Quit            */ {ShellCommand::kQuit, ShellMenu::kFile, true, 178, -1},
    /* Undo            */ {ShellCommand::kUndo, ShellMenu::kEdit, false, -1, -1},
    /* Redo            */ {ShellCommand::kRedo, ShellMenu::kEdit, false, -1, -1},
    /* Delete          */ {ShellCommand::kDelete, ShellMenu::kEdit, true, 179, -1},
    /* Select All      */ {ShellCommand::kSelectAll, ShellMenu::kEdit, true, 180, -1},
    /* Split/Merge     */ {ShellCommand::kSplitMerge, ShellMenu::kEdit, true, -1, -1},
    /* Point On Object */ {ShellCommand::kPointOnObject, ShellMenu::kConstruct, false, 181, 182},
    /* Midpoint        */ {ShellCommand::kMidpoint, ShellMenu::kConstruct, false, 183, 184},
    /* Intersection    */ {ShellCommand::kIntersection, ShellMenu::kConstruct, false, 185, 186},
    /* Segment         */ {ShellCommand::kSegment, ShellMenu::kConstruct, true, 187, 188},
    /* Ray             */ {ShellCommand::kRay, ShellMenu::kConstruct, false, 189, -1},
    /* Line            */ {ShellCommand::kLine, ShellMenu::kConstruct, false, 190, -1},
    /* Parallel Line   */ {ShellCommand::kParallel, ShellMenu::kConstruct, false, 191, -1},
    /* Perpendicular   */ {ShellCommand::kPerpendicular, ShellMenu::kConstruct, false, 192, -1},
    /* Circle          */ {ShellCommand::kCircle, ShellMenu::kConstruct, true, 193, -1},
    /* Mark Center     */ {ShellCommand::kMarkCentre, ShellMenu::kTransform, false, 194, -1},
    /* Cascade         */ {ShellCommand::kCascade, ShellMenu::kWindow, false, 196, -1},
    /* Tile            */ {ShellCommand::kTile, ShellMenu::kWindow, false, 197, -1},
    /* Show Labels     */ {ShellCommand::kShowLabels, ShellMenu::kDisplay, false, -1, -1},
}};

MenuItemState ShellCommandState(ShellCommand command, Sketch* sketch, const DocumentFlags& document, int currentTool) {
  (void)currentTool;
  const ShellCommandRow& row = RowOf(command);
  MenuItemState state;
  // The row's text is the default; the cases below replace it for the commands whose text is
  // computed or depends on state.
  if (row.textItem >= 0) state.text = Item(row.textItem);
  // File and window commands depend only on the document flags. They are settled before the sketch
  // is looked at, so they still work when `sketch` is null.
  switch (command) {
    case ShellCommand::kNew:
    case ShellCommand::kOpen:
    case ShellCommand::kQuit:
      state.enabled = true;
      return state;
    case ShellCommand::kSave:
      state.text = Item(document.attached ? kItemSave : kItemSaveUnattached);
      state.enabled = document.open;
      return state;
    case ShellCommand::kClose:
      state.text = Item(document.modified ? kItemCloseModified : kItemClose);
      state.enabled = document.open;
      return state;
    case ShellCommand::kSaveAs:
    case ShellCommand::kExport:
    case ShellCommand::kCascade:
    case ShellCommand::kTile:
      state.enabled = document.open;
      return state;
    default:
      break;
  }
  // With no page, `enabled` keeps its default of false, so every remaining command shows disabled.
  if (sketch == nullptr) {
    // Without a page the computed texts show their plain forms.
    if (command == ShellCommand::kUndo) state.text = Item(kItemUndo);
    if (command == ShellCommand::kRedo) state.text = Item(kItemRedo);
    if (command == ShellCommand::kSplitMerge) state.text = Item(kItemSplitMerge);
    if (command == ShellCommand::kDelete) state.text = Item(kItemDeletePlain);
    if (command == ShellCommand::kPointOnObject) state.text = Item(kItemPointOnObject);
    if (command == ShellCommand::kShowLabels) state.text = Item(kItemShowLabel);
    return state;
  }
  switch (command) {
    case ShellCommand::kUndo:
      state.text = StepMenuText(*sketch, StepMenu::kUndo);
      state.enabled = sketch->undo.LastDone() != nullptr;
      return state;
    case ShellCommand::kRedo:
      state.text = StepMenuText(*sketch, StepMenu::kRedo);
      state.enabled = sketch->undo.NextRedo() != nullptr;
      return state;
    case ShellCommand::kDelete:
      state.enabled = sketch->firstSelected != nullptr;
      // With a selection, the "^A" in the row text takes the selection's kind name; with none, the
      // plain item is shown.
      state.text = state.enabled ? FillCaretA(state.text, SelectionKindName(*sketch)) : Item(kItemDeletePlain);
      return state;
    case ShellCommand::kSelectAll:
      state.enabled = sketch->firstObject != nullptr;
      return state;
    case ShellCommand::kSplitMerge: {
      // `RunShellCommand` makes the same `SplitMergeState` call, so the text shown and the action
      // taken agree.
      const SplitMergeChoice choice = SplitMergeState(*sketch, SelectionArray(*sketch));
      state.text = SplitMergeMenuText(choice, ObjectMenuName);
      state.enabled = choice.command != SplitMergeCommand::kNone;
      return state;
    }
    case ShellCommand::kMarkCentre:
      state.enabled = AnyPointSelected(*sketch);
      return state;
    case ShellCommand::kShowLabels: {
      const std::vector<SketchObject*> labelled = LabelledSelection(*sketch);
      const bool hide = AllLabelsShown(labelled);
      // Items 160 to 163 are Show Label, Show Labels, Hide Label and Hide Labels. For example, two
      // labelled objects whose labels are all shown give 160 + 2 + 1 = 163, Hide Labels.
      state.text = Item(kItemShowLabel + (hide ? 2 : 0) + (labelled.size() > 1 ? 1 : 0));
      state.enabled = !labelled.empty();
      return state;
    }
    default:
      break;
  }
  // Commands that reach this point and have no selection command, such as Save or Quit, keep the
  // row text and stay disabled.
  if (const auto selection = SelectionCommandOf(command)) {
    state.enabled = CommandApplies(*sketch, *selection);
    // The plural text is chosen only when the command is enabled. For Point On Object it is chosen
    // before the caret fill below, so the fill works on whichever form was picked.
    if (state.enabled && row.pluralItem >= 0 && Plural(command, *sketch)) state.text = Item(row.pluralItem);
    if (command == ShellCommand::kPointOnObject)
      state.text = state.enabled ? FillCaretA(state.text, SelectionKindName(*sketch)) : Item(kItemPointOnObject);
  }
  return state;
}

Result RunShellCommand(ShellCommand command, Sketch& sketch, int currentTool) {
  // The sketch is made current before any engine call below runs.
  SetCurrentSketch(&sketch);
  try {
    switch (command) {
      case ShellCommand::kUndo:
        // Each guard repeats the enable test from `ShellCommandState`, so a command invoked while
        // it is disabled returns `kErrCancelled` instead of acting.
        return sketch.undo.LastDone() ? Undo(sketch) : kErrCancelled;
      case ShellCommand::kRedo:
        return sketch.undo.NextRedo() ? Redo(sketch) : kErrCancelled;
      case ShellCommand::kDelete:
        return sketch.firstSelected ? DeleteSelection(sketch) : kErrCancelled;
      case ShellCommand::kSelectAll:
        SelectAll(sketch, currentTool);
        return kOk;
      case ShellCommand::kSplitMerge: {
        const SplitMergeChoice choice = SplitMergeState(sketch, SelectionArray(sketch));
        return choice.command == SplitMergeCommand::kNone ? kErrCancelled : RunSplitMerge(sketch, choice);
      }
      case ShellCommand::kMarkCentre: {
        const std::vector<SketchObject*> list = SelectionArray(sketch);
        return MarkObjects(sketch, MarkCommand::kCentre, list) ? kOk : kErrCancelled;
      }
      case ShellCommand::kShowLabels: {
        const std::vector<SketchObject*> labelled = LabelledSelection(sketch);
        // The command toggles: when every labelled object already shows its label, it hides them
        // all; otherwise it shows them all.
        return labelled.empty() ? kErrCancelled : ShowLabels(sketch, labelled, !AllLabelsShown(labelled));
      }
      default:
        break;
    }
    if (const auto selection = SelectionCommandOf(command)) return RunSelectionCommand(sketch, *selection);
    return kErrCancelled;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

std::string ShellMenuTitle(ShellMenu menu) { return std::string(ListString(kListMenuTitles, static_cast<int>(menu))); }

std::string ObjectMenuName(const SketchObject& object) {
  // A provisional "#n" is no name to show in a menu; the kind name stands in for it.
  if (object.label.source >= kLabelDerived && !object.label.text.empty()) return object.label.text;
  return KindName(object.kind, false, 0);
}

std::string SelectionKindName(const Sketch& sketch) {
  const SelectionKindSummary selection = SelectionKind(sketch);
  // An empty selection gives an empty name rather than a kind name.
  if (selection.count == 0) return {};
  return KindName(selection.kind, selection.count > 1, 0);
}

std::string FillCaretA(std::string_view text, std::string_view a) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "^" that is not followed by "A", or that ends the text, is copied as it stands. For
    // example, "Delete ^A" with "Points" gives "Delete Points".
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == 'A') {
      out += a;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace plinthora
