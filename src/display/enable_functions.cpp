/*
 * Turns each command row into the state of its menu item. EvaluateRow looks the row up in
 * kCommandTable and calls the enable function the row names through kEnableFunctions. It passes
 * that function the row's 16-bit argument, the selection census and the command environment. Each
 * function uses Make to pack the text item, enabled flag, command code, variant and check state.
 * ItemText then turns that output into the item's words, taking undo, redo and split or merge
 * texts from the sketch and filling the ^A caret with a name for the selection.
 */
#include "display/enable_functions.h"

#include "core/kind_table.h"
#include "core/merge_split.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "display/command_table.h"
#include "display/selection_census.h"
#include "display/tracking.h"
#include "shell/caret_templates.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

using CC = CommandCode;

// Variant and state default to 0; functions that check their item pass kStateChecked as the state.
EnableOutput Make(int text, bool enabled, CommandCode code, std::uint32_t variant = 0, std::uint8_t state = 0) {
  EnableOutput out;
  out.textItem = text;
  out.enabled = enabled;
  out.code = code;
  out.variant = variant;
  out.state = state;
  return out;
}

bool SketchOpen(const CommandEnvironment& environment) { return environment.sketch != nullptr; }

// 0 and 13: everything from the argument; the variant is the row, which the window layer's
// commands are told by.
EnableOutput FixedItem(int row, std::uint16_t argument, bool enabled) {
  // The high byte of the argument is the text item and the low byte the command code, so 0x1203
  // gives text 0x12 and code 3. A code at or past kCommandCodeCount disables the item and is
  // reported as code 0. The variant is the row's command number.
  const int code = argument & 0xFF;
  return Make(argument >> 8, enabled && code < kCommandCodeCount, static_cast<CommandCode>(code < kCommandCodeCount ? code : 0),
              static_cast<std::uint32_t>(NumberOf(CommandOfRow(row))));
}

EnableOutput Fixed(int row, std::uint16_t argument, const SelectionCensus&, const CommandEnvironment&) {
  return FixedItem(row, argument, true);
}

EnableOutput FixedWhenOpen(int row, std::uint16_t argument, const SelectionCensus&, const CommandEnvironment& environment) {
  return FixedItem(row, argument, SketchOpen(environment));
}

EnableOutput ByRule(int row, std::uint16_t argument, const SelectionCensus& census, const CommandEnvironment& environment) {
  return InterpretRule(kRuleArea, argument, row, census, environment);
}

// Undo (argument 0) and Redo (1); with Shift, Undo All and Redo All.
EnableOutput UndoRedo(int, std::uint16_t argument, const SelectionCensus&, const CommandEnvironment& environment) {
  // Variant bit 0 marks Redo and bit 1 marks Shift, so Shift with Redo gives 3. With nothing to
  // undo or redo, the plain word is shown disabled, even with Shift. Otherwise the item gets the
  // Action text, which ItemText replaces with the step's own wording.
  const bool redo = argument == 1;
  const std::uint32_t variant = (redo ? 1u : 0u) | (environment.shift ? 2u : 0u);
  const bool available = SketchOpen(environment) &&
                         (redo ? environment.sketch->undo.NextRedo() : environment.sketch->undo.LastDone()) != nullptr;
  if (!available) return Make(redo ? kTextRedo : kTextUndo, false, CC::kUndoRedo, variant);
  if (environment.shift) return Make(redo ? kTextRedoAll : kTextUndoAll, true, CC::kUndoRedo, variant);
  return Make(redo ? kTextRedoAction : kTextUndoAction, true, CC::kUndoRedo, variant);
}

EnableOutput SplitMerge(int, std::uint16_t, const SelectionCensus& census, const CommandEnvironment& environment) {
  if (!SketchOpen(environment)) return Make(kTextSplitMerge, false, CC::kSplitMerge);
  const SplitMergeChoice choice = SplitMergeState(*environment.sketch, census.selection);
  // A menu item from the choice is used only when a command is available and names one; otherwise
  // the item keeps the generic text.
  const bool enabled = choice.command != SplitMergeCommand::kNone;
  return Make(enabled && choice.menuItem >= 0 ? choice.menuItem : kTextSplitMerge, enabled, CC::kSplitMerge);
}

EnableOutput Toolbox(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  // Always enabled. The variant is 1 when the command would show the toolbox and 0 when it would
  // hide it; the text palette and motion controller items follow the same pattern.
  return Make(environment.toolboxShown ? kTextHideToolbox : kTextShowToolbox, true, CC::kToolbox,
              environment.toolboxShown ? 0u : 1u);
}

EnableOutput SelectAllByTool(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  // Tools other than the five listed keep the plain Select All text. The variant carries the tool,
  // and the item needs at least one object in the sketch.
  int text = kTextSelectAll;
  switch (environment.currentTool) {
    case kToolPoint: text = kTextSelectAllPoints; break;
    case kToolCompass: text = kTextSelectAllCircles; break;
    case kToolSegment: text = kTextSelectAllSegments; break;
    case kToolRay: text = kTextSelectAllRays; break;
    case kToolLine: text = kTextSelectAllLines; break;
    default: break;
  }
  const bool enabled = SketchOpen(environment) && environment.sketch->firstObject != nullptr;
  return Make(text, enabled, CC::kSelectAll, static_cast<std::uint32_t>(environment.currentTool));
}

// Counts any object of the coordinate system class, whether or not it exists, whereas
// ActiveSystem's search looks only at existing ones.
bool HasCoordinateSystem(const CommandEnvironment& environment) {
  if (!SketchOpen(environment)) return false;
  if (environment.sketch->currentCoordinateSystem != nullptr) return true;
  for (const SketchObject* o : environment.sketch->Objects())
    if (o->objectClass == ObjectClass::kCoordinateSystem) return true;
  return false;
}

// The forms are polar, square and rectangular; no form is current until a coordinate system shows
// a grid.
// The marked system, else the first one of the sketch.
const CoordinateSystemPayload* ActiveSystem(const CommandEnvironment& environment) {
  if (!SketchOpen(environment)) return nullptr;
  if (const SketchObject* marked = environment.sketch->currentCoordinateSystem)
    return CoordinateSystemIf(marked->payload);
  for (const SketchObject* o : environment.sketch->Objects())
    if (o->objectClass == ObjectClass::kCoordinateSystem && o->Exists()) return CoordinateSystemIf(o->payload);
  return nullptr;
}

EnableOutput GridForm(int, std::uint16_t argument, const SelectionCensus&, const CommandEnvironment& environment) {
  const CoordinateSystemPayload* system = ActiveSystem(environment);
  // The argument is the form number. It selects the text item kTextPolarGrid + argument, so the
  // form texts lie in form order. The item is checked only while the active system shows a grid of
  // that form.
  const bool current = system != nullptr && system->gridShown != 0 && system->gridType == argument;
  return Make(kTextPolarGrid + argument, HasCoordinateSystem(environment), CC::kGridForm, argument,
              current ? kStateChecked : 0);
}

EnableOutput ShowGrid(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  const CoordinateSystemPayload* system = ActiveSystem(environment);
  const bool shown = system != nullptr && system->gridShown != 0;
  // Shift turns the item into showing or hiding the coordinate system itself, with variant 1 to
  // show and 2 to hide. This is judged on the marked system, or else the first object of its
  // class. Without Shift, variant 0 toggles the active system's grid.
  if (environment.shift) {
    const SketchObject* active = environment.sketch != nullptr ? environment.sketch->currentCoordinateSystem : nullptr;
    if (active == nullptr && SketchOpen(environment))
      for (const SketchObject* o : environment.sketch->Objects())
        if (o->objectClass == ObjectClass::kCoordinateSystem) {
          active = o;
          break;
        }
    if (active != nullptr && active->IsShown())
      return Make(kTextHideCoordinateSystem, SketchOpen(environment), CC::kGrid, 2u);
    return Make(kTextShowCoordinateSystem, SketchOpen(environment), CC::kGrid, 1u);
  }
  return Make(shown ? kTextHideGrid : kTextShowGrid, SketchOpen(environment), CC::kGrid, 0u);
}

EnableOutput ShowAllHidden(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  return Make(kTextShowAllHidden, SketchOpen(environment) && environment.sketch->hiddenCount > 0, CC::kShowAllHidden);
}

EnableOutput EraseTraces(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  // Enabled only while drawing has left a trace region, which the display's EraseTraces empties.
  return Make(kTextEraseTraces, SketchOpen(environment) && !environment.sketch->traceRegion.IsEmpty(), CC::kEraseTraces);
}

EnableOutput SnapPoints(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  const bool on = SketchOpen(environment) && environment.sketch->snapPoints != 0;
  // The variant is the value to set, 1 when snapping is off; the check mark shows it is on.
  return Make(kTextSnapPoints, SketchOpen(environment), CC::kSnapPoints, on ? 0u : 1u, on ? kStateChecked : 0);
}

EnableOutput TextPalette(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  return Make(environment.textPaletteShown ? kTextHideTextPalette : kTextShowTextPalette, true, CC::kTextPalette,
              environment.textPaletteShown ? 0u : 1u);
}

EnableOutput MotionController(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  return Make(environment.motionControllerShown ? kTextHideMotionController : kTextShowMotionController, true,
              CC::kMotionController, environment.motionControllerShown ? 0u : 1u);
}

EnableOutput Save(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  const DocumentState& document = environment.document;
  // Enabled only for an open document that can be saved. Save As reports the same command code
  // with variant 1.
  return Make(document.attached ? kTextSave : kTextSaveUnattached, document.open && document.canSave, CC::kSave, 0);
}

EnableOutput SaveAs(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  // With Shift, the item becomes saving as a web page under its own command code.
  if (environment.shift) return Make(kTextSaveAsHtml, environment.document.open, CC::kSaveAsWebPage, 0);
  return Make(kTextSaveAs, environment.document.open, CC::kSave, 1);
}

// Closing a modified document asks first ("Close...").
EnableOutput Close(int row, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  const DocumentState& document = environment.document;
  // Handed to the window layer the same way as fixed items, with the row's command number as the
  // variant.
  return Make(document.modified ? kTextCloseModified : kTextClose, document.open, CC::kWindowCommand,
              static_cast<std::uint32_t>(NumberOf(CommandOfRow(row))));
}

EnableOutput Preferences(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  return Make(environment.shift ? kTextAdvancedPreferences : kTextPreferences, true, CC::kPreferences,
              environment.shift ? 1u : 0u);
}

EnableOutput Paste(int, std::uint16_t, const SelectionCensus&, const CommandEnvironment& environment) {
  const ClipboardState& clipboard = environment.clipboard;
  // The order decides the variant. While editing text, any text on the clipboard wins (2), then
  // sketch data (0), then a picture (1); with none of these the Paste item is disabled.
  if (environment.textEditing && (clipboard.text || clipboard.formattedText)) return Make(kTextPasteText, true, CC::kPaste, 2);
  if (SketchOpen(environment) && clipboard.sketchData) return Make(kTextPaste, true, CC::kPaste, 0);
  if (SketchOpen(environment) && clipboard.picture) return Make(kTextPastePicture, true, CC::kPaste, 1);
  return Make(kTextPaste, false, CC::kPaste, 0);
}

// The name of the selection for "^A": the common kind of the listed objects, plural for several.
std::string SelectionName(const SelectionCensus& census) {
  if (census.sketch == nullptr || census.selection.empty()) return {};
  // Empty without a sketch or a selection. The first object's kind is folded through CommonKind
  // with every object, itself included, and the name is plural for more than one object.
  Kind kind = KindOf(*census.sketch, *census.selection.front());
  for (const SketchObject* o : census.selection) kind = CommonKind(kind, KindOf(*census.sketch, *o));
  return KindName(kind, census.selection.size() > 1, 0);
}

// "^A Interior" names the polygon the selected points make.
std::string PolygonName(const SelectionCensus& census) {
  // Counts the selected points: three to six name a triangle through a hexagon, and any other
  // count gives the generic polygon interior.
  switch (census.Count(Kind::kPoint)) {
    case 3: return KindName(Kind::kTriangle, false, 0);
    case 4: return KindName(Kind::kQuadrilateral, false, 0);
    case 5: return KindName(Kind::kPentagon, false, 0);
    case 6: return KindName(Kind::kHexagon, false, 0);
    default: return KindName(Kind::kPolygonInterior, false, 0);
  }
}

}  // namespace

// Indexed by EnableFunction.
const std::array<EnableFn, kEnableFunctionCount> kEnableFunctions = {{
    /*  0 */ Fixed,
    /*  1 */ ByRule,
    /*  2 */ UndoRedo,
    /*  3 */ SplitMerge,
    /*  4 */ Toolbox,
    /*  5 */ SelectAllByTool,
    /*  6 */ GridForm,
    /*  7 */ ShowGrid,
    /*  8 */ ShowAllHidden,
    /*  9 */ EraseTraces,
    /* 10 */ SnapPoints,
    /* 11 */ TextPalette,
    /* 12 */ Save,
    /* 13 */ FixedWhenOpen,
    /* 14 */ SaveAs,
    /* 15 */ Close,
    /* 16 */ Preferences,
    /* 17 */ Paste,
    /* 18 */ MotionController,
}};

EnableOutput EvaluateRow(int row, const SelectionCensus& census, const CommandEnvironment& environment) {
  if (row < 0 || row >= kCommandRowCount) return {};
  const CommandRow& command = kCommandTable[static_cast<std::size_t>(row)];
  return kEnableFunctions[IndexOf(command.function)](row, command.argument, census, environment);
}

std::string ItemText(int row, const EnableOutput& output, const SelectionCensus& census, const CommandEnvironment& environment) {
  const CommandRow& command = kCommandTable[static_cast<std::size_t>(row)];
  if (environment.sketch != nullptr) {
    // Undo and Redo Action texts are replaced by the step's own menu text, and an enabled split or
    // merge item by the text of its current choice, before any list string is used.
    if (command.function == EnableFunction::kUndoRedo && (output.textItem == kTextUndoAction || output.textItem == kTextRedoAction))
      return StepMenuText(*environment.sketch, output.textItem == kTextUndoAction ? StepMenu::kUndo : StepMenu::kRedo);
    if (command.function == EnableFunction::kSplitMerge && output.enabled)
      return SplitMergeMenuText(SplitMergeState(*environment.sketch, census.selection), ObjectMenuName);
  }
  // Only the ^A caret code is filled: the polygon name for the interior item, otherwise the
  // selection's kind name. Other codes become empty, and an item missing from the list gives empty
  // text.
  CaretTextResolver resolver([&](CaretCode code) -> std::string {
    if (code.Code() != 'A') return {};
    return output.textItem == kTextKindInterior ? PolygonName(census) : SelectionName(census);
  });
  return FormatListString(kListMenuItems, output.textItem, resolver).value_or(std::string());
}

std::string ObjectMenuName(const SketchObject& object) {
  if (!object.label.text.empty()) return object.label.text;
  return KindName(object.kind, false, 0);
}

// Drops each lone ampersand and turns each doubled one into a single ampersand: "Save &As" becomes
// "Save As" and "R&&D" becomes "R&D". A trailing lone ampersand is dropped too.
std::string WithoutMnemonic(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        plain += '&';
        ++i;
      }
      continue;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace plinthora
