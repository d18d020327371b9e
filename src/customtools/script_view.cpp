/*
 * Builds the script view of a custom tool as a list of lines: the tool's comment, headings, one
 * line per given, one per step and a closing prompt. Most line text comes from markup templates in
 * the kListScriptSteps string list, parsed with a resolver that fills in script parameters for the
 * line's object. GivenLine rebuilds the given positions from the same layout that ScriptLines
 * produces, so the two must change together. DropGivenOnLine relies on GivenLine to reorder givens
 * by dragging. ChangeToolObject edits a tool object's style only where ToolObjectOffers allows it.
 */
#include "customtools/script_view.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "core/appearance.h"
#include "core/class_table.h"
#include "shell/string_lists.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/object_reference.h"

namespace plinthora {

namespace {

// Item numbers within the kListScriptSteps string list; each selects a template or a fixed text.
constexpr int kItemStepPrefix = 106;
constexpr int kItemGivenHeading = 107;
constexpr int kItemAssumingHeading = 108;
constexpr int kItemStepsHeading = 109;
constexpr int kItemGivenLine = 110;
constexpr int kItemMarkedGivenLine = 111;
constexpr int kItemHiddenMark = 112;
constexpr int kItemDefaultComment = 113;
constexpr int kItemFolderComment = 114;
constexpr int kItemTitle = 121;
constexpr int kItemNoToolTitle = 122;
constexpr int kItemGenericStep = 123;
constexpr int kItemStepName = 127;
constexpr int kItemStepNameOwnLabel = 128;

// The script step resolver: the line number, the step object and the subtree "&" holds for "$".
struct ScriptResolver : ObjectResolver {
  int line = 0;
  SketchObject* step = nullptr;
  MfsTree held;
};

// Parses from a local copy of the view, which is what MfsParse receives as its cursor.
MfsResult ParseInto(std::string_view markup, ScriptResolver& resolver, MfsNode* parent, MfsNode** out) {
  std::string_view cursor = markup;
  return MfsParse(cursor, &resolver, parent, out);
}

// Handles the script-only parameters "#", "=", "&", "$", "*" and "^…"; any other argument goes to
// the ordinary object reference resolver.
MfsResult ResolveScriptParameter(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  auto& resolver = static_cast<ScriptResolver&>(base);
  SketchObject& object = *resolver.step;
  if (argument == "#") {
    if (resolver.line == 0) {
      *out = MfsNewNode(kMfsPlaceholder, parent, 0);
    } else {
      char number[24];
      std::snprintf(number, sizeof number, "%i. ", resolver.line);
      *out = MfsNewText(parent, number);
    }
    return *out != nullptr ? MfsOk : MfsNoMemory;
  }
  if (argument == "=") return ParseInto(ListString(kListScriptSteps, kItemStepPrefix), resolver, parent, out);
  if (argument == "&") {
    MfsNode* name = nullptr;
    // The "<%0>" tree is parsed without a parent and kept in `held`, so a later "$" in the same
    // template can insert a copy of it.
    const MfsResult code = ParseInto("<%0>", resolver, nullptr, &name);
    if (MfsFailed(code)) return code;
    resolver.held.reset(name);
    // The own-label template is chosen only when the label's source is above 2 and its use-label
    // flag is set.
    const bool ownLabel = object.label.source > 2 && (object.label.setting & kLabelSettingUseLabel);
    return ParseInto(ListString(kListScriptSteps, ownLabel ? kItemStepNameOwnLabel : kItemStepName), resolver, parent, out);
  }
  if (argument == "$") {
    // A "$" that comes before any "&" resolves to an empty placeholder.
    if (!resolver.held) {
      *out = MfsNewNode(kMfsPlaceholder, parent, 0);
      return *out != nullptr ? MfsOk : MfsNoMemory;
    }
    // Each "$" inserts a fresh clone, so `held` stays available for repeated use.
    MfsTree copy = MfsClone(*resolver.held);
    if (!copy) return MfsNoMemory;
    *out = MfsAppendChild(parent, copy.release());
    return MfsOk;
  }
  if (argument == "*") {
    *out = object.IsShown() ? MfsNewNode(kMfsPlaceholder, parent, 0)
                            : MfsNewText(parent, ListString(kListScriptSteps, kItemHiddenMark));
    return *out != nullptr ? MfsOk : MfsNoMemory;
  }
  if (!argument.empty() && argument.front() == '^') {
    std::string_view code = argument.substr(1);
    int variant = 0;
    // For "^d|b" the code is "d|b", the letter 'd' and the variant 1; for "^d" the variant stays
    // 0.
    if (code.size() >= 3 && code[1] == '|' && code[2] >= 'a' && code[2] <= 'z') variant = code[2] - 'a';
    if (code.empty()) return MfsSyntax;
    // The resolver holds the sketch as const, but DescriptionCodeText takes it as non-const.
    Sketch& sketch = *const_cast<Sketch*>(resolver.sketch);
    *out = MfsNewText(parent, DescriptionCodeText(sketch, object, code.front(), variant));
    return *out != nullptr ? MfsOk : MfsNoMemory;
  }
  return ResolveObjectReference(out, argument, parent, resolver);
}

ScriptLine TemplateLine(ScriptLineKind kind, Sketch& sketch, SketchObject* object, int line, std::string_view markup) {
  ScriptLine result;
  result.kind = kind;
  result.object = object;
  ScriptResolver resolver;
  resolver.parameter = ResolveScriptParameter;
  resolver.sketch = &sketch;
  resolver.object = object;
  resolver.step = object;
  resolver.line = line;
  MfsParseResult parsed = MfsParse(markup, &resolver);
  // When the template fails to parse, the line shows the object's label, or nothing for a heading.
  if (MfsFailed(parsed.code) || !parsed.tree) {
    result.text = object != nullptr ? LabelText(sketch, *object) : std::string();
    return result;
  }
  MfsNormalize(parsed.tree);
  result.text = MfsPlainTextString(parsed.tree.get());
  result.tree = std::move(parsed.tree);
  return result;
}

ScriptLine PlainLine(ScriptLineKind kind, std::string text) {
  ScriptLine line;
  line.kind = kind;
  line.text = std::move(text);
  return line;
}

}  // namespace

// An empty stored comment shows a default text, which differs for tools supplied by the tool
// folder.
std::string ToolCommentText(const CustomTool& tool) {
  if (!tool.sketch->toolComment.empty()) return tool.sketch->toolComment;
  return std::string(ListString(kListScriptSteps, tool.fromFolder ? kItemFolderComment : kItemDefaultComment));
}

void SetToolComment(CustomTool& tool, const std::string& text) {
  // Storing the default text as empty lets ToolCommentText keep supplying the default.
  tool.sketch->toolComment = text == ListString(kListScriptSteps, kItemDefaultComment) ? std::string() : text;
}

std::string ScriptViewTitle(const CustomTool* tool) {
  if (tool == nullptr) return std::string(ListString(kListScriptSteps, kItemNoToolTitle));
  std::string title(ListString(kListScriptSteps, kItemTitle));
  const std::size_t at = title.find("^A");
  if (at != std::string::npos) title.replace(at, 2, tool->Name());
  return title;
}

// Lines are the comment, a heading, the givens, a blank line and the steps heading, the steps,
// then the prompt. Numbering runs on from the givens into the steps, so with two givens the first
// step is "3. ".
std::vector<ScriptLine> ScriptLines(const CustomTool& tool, const ScriptViewState& state) {
  std::vector<ScriptLine> lines;
  Sketch& sketch = *tool.sketch;
  lines.push_back(PlainLine(ScriptLineKind::kComment, ToolCommentText(tool)));
  const std::vector<SketchObject*>& givens = tool.Givens();
  const std::size_t assumed = tool.AssumedCount();
  int number = 0;
  auto heading = [&](int item) {
    lines.push_back(TemplateLine(ScriptLineKind::kHeading, sketch, nullptr, 0, ListString(kListScriptSteps, item)));
  };
  heading(assumed > 0 ? kItemAssumingHeading : kItemGivenHeading);
  for (std::size_t i = 0; i < givens.size(); ++i) {
    // A blank line and the plain given heading separate the assumed givens from the rest, and only
    // when some givens are assumed.
    if (i == assumed && assumed > 0) {
      lines.push_back(PlainLine(ScriptLineKind::kBlank, {}));
      heading(kItemGivenHeading);
    }
    SketchObject* given = givens[i];
    // Only assumed coordinate-system givens use the marked template.
    const bool marked = IsAssumedGiven(*given) && KindIs(given->kind, Kind::kCoordinateSystem);
    lines.push_back(TemplateLine(ScriptLineKind::kGiven, sketch, given, ++number,
                                 ListString(kListScriptSteps, marked ? kItemMarkedGivenLine : kItemGivenLine)));
  }
  lines.push_back(PlainLine(ScriptLineKind::kBlank, {}));
  heading(kItemStepsHeading);
  std::size_t stepIndex = 0;
  for (SketchObject* step : tool.Steps()) {
    const int item = DescriptionItem(sketch, *step, true);
    std::string_view markup = ListString(kListScriptSteps, item);
    // An empty template, or one that is just the step prefix, falls back to the generic step text.
    if (markup.empty() || item == kItemStepPrefix) markup = ListString(kListScriptSteps, kItemGenericStep);
    ScriptLine line = TemplateLine(ScriptLineKind::kStep, sketch, step, ++number, markup);
    // With appliedSteps 2, steps 0 and 1 are marked applied, and step 2 is marked next when
    // markNext is set.
    line.applied = stepIndex < state.appliedSteps;
    line.next = state.markNext && stepIndex == state.appliedSteps;
    lines.push_back(std::move(line));
    ++stepIndex;
  }
  lines.push_back(PlainLine(ScriptLineKind::kPrompt, state.prompt));
  return lines;
}

std::size_t GivenLine(const CustomTool& tool, std::size_t givenIndex) {
  // Line 0 is the comment, line 1 the first heading; the second group of givens follows a blank
  // line and its own heading.
  const std::size_t assumed = tool.AssumedCount();
  const bool secondGroup = assumed > 0 && givenIndex >= assumed;
  return 2 + givenIndex + (secondGroup ? 2 : 0);
}

bool DropGivenOnLine(CustomTool& tool, std::size_t givenIndex, std::size_t line) {
  std::vector<SketchObject*>& givens = tool.sketch->toolGivens;
  if (givenIndex >= givens.size()) return false;
  std::size_t at = givenIndex;
  const std::size_t start = GivenLine(tool, at);
  if (line == start) return false;
  const bool down = line > start;
  bool changed = false;
  // Each move brings the given's line closer to the drop line or ends the drag; joining the other
  // group does not move it in the list, so at most two moves per given are made.
  for (std::size_t moves = 0; moves < 2 * givens.size() + 2; ++moves) {
    const std::size_t current = GivenLine(tool, at);
    if (down ? current >= line : current <= line) break;
    // The drag stops at either end of the list, even if the drop line lies further on.
    if (down ? at + 1 >= givens.size() : at == 0) break;
    const std::size_t neighbour = down ? at + 1 : at - 1;
    SketchObject* given = givens[at];
    if (IsAssumedGiven(*givens[neighbour]) == IsAssumedGiven(*given)) {
      std::swap(givens[at], givens[neighbour]);
      at = neighbour;
    } else {
      SetAssumed(tool, *given, !IsAssumedGiven(*given));
    }
    changed = true;
  }
  return changed;
}

// Colour changes are offered for every object; line style and tracing depend on the object and its
// class.
bool ToolObjectOffers(const SketchObject& object, ToolObjectChange change) {
  switch (change) {
    case ToolObjectChange::kLineStyle: return HasLineStyle(object);
    case ToolObjectChange::kTrace: return ClassInfo(object).traceable;
    case ToolObjectChange::kSwatchColour:
    case ToolObjectChange::kOtherColour: return true;
  }
  return false;
}

// Returns true only when a line style (0 to 2) or a swatch colour actually changes the value.
// Other colours and tracing are applied but always report false.
bool ChangeToolObject(SketchObject& object, ToolObjectChange change, std::uint32_t value) {
  if (!ToolObjectOffers(object, change)) return false;
  switch (change) {
    case ToolObjectChange::kLineStyle: {
      if (value > 2 || object.lineStyle == static_cast<std::int32_t>(value)) return false;
      object.lineStyle = static_cast<std::int32_t>(value);
      return true;
    }
    case ToolObjectChange::kSwatchColour:
      if (object.colour == value) return false;
      object.colour = value;
      return true;
    case ToolObjectChange::kOtherColour: object.colour = value; return false;
    case ToolObjectChange::kTrace: object.traced = value != 0 ? 1 : 0; return false;
  }
  return false;
}

}  // namespace plinthora
