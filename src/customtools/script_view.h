#pragma once
// The script view of a custom tool: its comment, its givens and its steps, one formatted line
// each, then a line that tells the user what to do next. Lines are markup templates of the
// script-steps string list, parsed with the script step resolver.

#include <cstddef>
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

}  // namespace plinthora
