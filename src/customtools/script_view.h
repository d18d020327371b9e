#pragma once
// The script view of a custom tool: its comment, its givens and its steps, one formatted line
// each, then a line that tells the user what to do next. Lines are markup templates of the
// script-steps string list, parsed with the script step resolver.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "customtools/custom_tool.h"
#include "text/mfs_node.h"

namespace plinthora {

enum class ScriptLineKind : int { kComment, kHeading, kBlank, kGiven, kStep, kPrompt };

struct ScriptLine {
  ScriptLineKind kind = ScriptLineKind::kBlank;
  SketchObject* object = nullptr;  // the tool object of a given or step line
  MfsTree tree;                    // the line's formatted text (null for plain lines)
  std::string text;                // the line as plain text
  bool applied = false;            // stepping: the step has been made
  bool next = false;               // stepping: the step made next
};

struct ScriptViewState {
  std::string prompt;              // the last line
  std::size_t appliedSteps = 0;    // stepping: steps made so far
  bool markNext = false;           // mark the step after the applied ones as next
};

// The lines of the tool's script, in order.
[[nodiscard]] std::vector<ScriptLine> ScriptLines(const CustomTool& tool, const ScriptViewState& state);
// The window title: "NAME Script", or "Script View" without a tool.
[[nodiscard]] std::string ScriptViewTitle(const CustomTool* tool);
// The comment line's text: the tool's comment, or the default.
[[nodiscard]] std::string ToolCommentText(const CustomTool& tool);
// Stores an edited comment (the default text is not stored).
void SetToolComment(CustomTool& tool, const std::string& text);

// The line of the script (an index of ScriptLines) on which the given at `givenIndex` stands.
[[nodiscard]] std::size_t GivenLine(const CustomTool& tool, std::size_t givenIndex);
// A given dragged to a line of the script: it moves towards the line one place at a time. Next to
// a given of its own group (assumed or not) it changes places with it; next to a given of the
// other group it joins that group instead (its assumed flag changes, its place does not). The
// order of the givens is the order in which the tool matches them. True when the givens changed.
bool DropGivenOnLine(CustomTool& tool, std::size_t givenIndex, std::size_t line);

// What the script view's context menu changes on a tool object.
enum class ToolObjectChange : int {
  kLineStyle,     // value: 0 dashed, 1 thin, 2 thick
  kSwatchColour,  // value: a colour of the colour menu (0x00BBGGRR)
  kOtherColour,   // value: a colour chosen in the colour dialog
  kTrace,         // value: 1 traced, 0 not
};
// Whether the class of the object offers the change (line widths only for classes with a line
// style, tracing only for traceable ones).
[[nodiscard]] bool ToolObjectOffers(const SketchObject& object, ToolObjectChange change);
// Makes the change; true when it marks the tool's document changed (a line width or a swatch
// colour that differs from the object's; the trace and a colour of the dialog do not mark).
bool ChangeToolObject(SketchObject& object, ToolObjectChange change, std::uint32_t value);

}  // namespace plinthora
