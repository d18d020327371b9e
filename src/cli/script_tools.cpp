/*
 * Implements the script commands that create, apply, step through, rename, delete, list and print
 * custom tools, writing results as JSON lines or script lines to ctx.out. Each command checks its
 * arguments, loads the tool by name from the current document, and reports problems through
 * Failed, which fills ctx.result and ctx.error. A single stepping session, kept in
 * ctx.runner.toolStepping across statements, remembers which tool is being stepped. Commands that
 * apply, rename or delete a tool end that session first so it never refers to a stale tool.
 * Objects made by a command are appended to ctx.bound when the caller supplied it.
 */
#include "cli/script_tools.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/kind_table.h"
#include "customtools/custom_tool.h"
#include "customtools/script_view.h"
#include "customtools/tool_apply.h"
#include "customtools/tool_options.h"
#include "customtools/tool_stepping.h"
#include "display/tool_clicks.h"
#include "text/labels.h"

namespace plinthora::cli {

namespace {

// Returns true only when result is a failure, storing it and its message with the optional detail
// in parentheses; a non-failure result is combined into ctx.result instead. Callers therefore
// write "if (Failed(...)) return false" or "return !Failed(...)".
bool Failed(ScriptContext& ctx, Result result, const std::string& more = {}) {
  if (!IsFailure(result)) {
    ctx.result = ErrorAccumulate(ctx.result, result);
    return false;
  }
  ctx.result = result;
  ctx.error = ResultError(result);
  if (!more.empty()) ctx.error += " (" + more + ")";
  return true;
}

bool ToolName(ScriptContext& ctx, std::span<const ScriptValue> args, std::string& name) {
  if (args.empty() || args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected the tool's name in double quotes";
    return false;
  }
  name = args[0].text;
  return true;
}

// The objects the names stand for, in order; a name bound to several objects (both points of an
// intersection) stands for all of them.
bool Objects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  for (const ScriptValue& arg : args) {
    if (arg.type == ScriptValue::Type::kName) {
      const std::vector<SketchObject*> bound = ctx.runner.Lookup(arg.text);
      if (bound.size() > 1) {
        objects.insert(objects.end(), bound.begin(), bound.end());
        continue;
      }
    }
    SketchObject* object = ArgObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  return true;
}

// Reports kErrToolMissing when the load itself succeeds but yields no tool, so a null tool is
// never returned as success.
bool Load(ScriptContext& ctx, const std::string& name, std::unique_ptr<CustomTool>& tool) {
  const Result result = LoadToolByName(ctx.runner.CurrentDocument(), name, tool);
  if (IsFailure(result) || !tool) {
    Failed(ctx, IsFailure(result) ? result : kErrToolMissing, name);
    return false;
  }
  return true;
}

// Givens carry only the assumed flag, while steps carry their construction number and a hidden
// flag that is the inverse of IsShown.
void PrintToolObject(std::ostream& out, Sketch& toolSketch, SketchObject& object, bool given) {
  out << "{\"label\": \"" << JsonEscaped(LabelText(toolSketch, object)) << "\", \"kind\": \""
      << JsonEscaped(KindName(object.kind, false, 0)) << "\"";
  if (given) out << ", \"assumed\": " << (IsAssumedGiven(object) ? "true" : "false");
  else out << ", \"construction\": " << NumberOf(object.construction) << ", \"hidden\": " << (object.IsShown() ? "false" : "true");
  out << "}";
}

// Writes one JSON line, and the first flag keeps commas between array elements only.
void PrintTool(std::ostream& out, const CustomTool& tool) {
  Sketch& sketch = *tool.sketch;
  out << "{\"tool\": \"" << JsonEscaped(tool.Name()) << "\", \"givens\": [";
  bool first = true;
  for (SketchObject* given : tool.Givens()) {
    out << (first ? "" : ", ");
    PrintToolObject(out, sketch, *given, true);
    first = false;
  }
  out << "], \"steps\": [";
  first = true;
  for (SketchObject* step : tool.Steps()) {
    out << (first ? "" : ", ");
    PrintToolObject(out, sketch, *step, false);
    first = false;
  }
  out << "]}\n";
}

// A no-op when the caller gave no binding target.
void Bind(ScriptContext& ctx, const std::vector<SketchObject*>& objects) {
  if (ctx.bound) ctx.bound->insert(ctx.bound->end(), objects.begin(), objects.end());
}

// The tool being stepped through, across statements.
struct Stepping {
  // Compared against tool names to decide whether a statement continues this session; empty once
  // the session ends.
  std::string name;
  // Owns the loaded tool so it outlives the statement that began stepping.
  std::unique_ptr<CustomTool> tool;
  ToolStepping stepping;
};

// Creates the session lazily on first use and relies on toolStepping holding a Stepping.
Stepping& CurrentStepping(ScriptContext& ctx) {
  if (!ctx.runner.toolStepping) ctx.runner.toolStepping = std::make_shared<Stepping>();
  return *static_cast<Stepping*>(ctx.runner.toolStepping.get());
}

void EndStepping(ScriptContext& ctx) {
  Stepping& s = CurrentStepping(ctx);
  s.stepping.End();
  // Clearing the name as well makes later name comparisons fail, so the next step command starts
  // afresh.
  s.tool.reset();
  s.name.clear();
}

}  // namespace

bool CommandToolCreate(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string name;
  if (!ToolName(ctx, args, name)) return false;
  if (args.size() < 2 || args[1].type != ScriptValue::Type::kName || args[1].text != "from") {
    ctx.error = "expected tool create \"NAME\" from OBJ...";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args.subspan(2), objects)) return false;
  // Replaces the user's selection with the listed objects, because the tool is defined from the
  // selection; the new selection stays after the command.
  DeselectAll(ctx.sketch);
  for (SketchObject* object : objects) Select(ctx.sketch, *object);
  std::unique_ptr<CustomTool> tool;
  ToolDefinitionOptions options;
  options.includeNonExisting = 1;
  if (Failed(ctx, DefineToolFromSelection(ctx.sketch, name, tool, options))) return false;
  if (Failed(ctx, AddToolToDocument(ctx.runner.CurrentDocument(), *tool), name)) return false;
  PrintTool(ctx.out, *tool);
  return true;
}

// With "to", the objects fill the givens directly; with "at", each X Y pair is a click, so "at 1 2
// 3 4" makes clicks at (1,2) and (3,4).
bool CommandToolApply(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string name;
  if (!ToolName(ctx, args, name)) return false;
  if (args.size() < 2 || args[1].type != ScriptValue::Type::kName || (args[1].text != "to" && args[1].text != "at")) {
    ctx.error = "expected tool apply \"NAME\" to OBJ... or at X Y ...";
    return false;
  }
  std::unique_ptr<CustomTool> tool;
  if (!Load(ctx, name, tool)) return false;
  // Any stepping session is ended before applying, even when the applied tool differs from the
  // stepped one.
  EndStepping(ctx);
  if (args[1].text == "to") {
    std::vector<SketchObject*> objects;
    if (!Objects(ctx, args.subspan(2), objects)) return false;
    const ToolApplyOutcome outcome = ApplyToolToObjects(ctx.sketch, *tool, objects);
    if (Failed(ctx, outcome.result, outcome.prompt)) return false;
    Bind(ctx, outcome.results);
    return true;
  }
  const std::span<const ScriptValue> numbers = args.subspan(2);
  if (numbers.empty() || numbers.size() % 2 != 0) {
    ctx.error = "expected pairs of coordinates after at";
    return false;
  }
  ToolApplication application(ctx.sketch, *tool);
  Result result = application.AutoMatchAssumedGivens();
  // Stops at the first failed result or once all givens are matched; later coordinate pairs are
  // then ignored.
  for (std::size_t i = 0; i + 1 < numbers.size() && !IsFailure(result); i += 2) {
    const std::optional<double> x = ArgNumber(ctx, numbers[i]);
    const std::optional<double> y = ArgNumber(ctx, numbers[i + 1]);
    if (!x || !y) return false;
    bool matched = false;
    if (application.Complete()) break;
    // The prompt is taken before the click so a failure message names the given that was being
    // sought.
    const std::string prompt = ToolPrompt(ctx.sketch, *tool, application.MatchedCount(), false);
    const Result click = ClickCustomTool(application, {*x, *y}, matched);
    // A click that hits nothing is skipped rather than treated as an error.
    if (!matched && !IsFailure(click)) continue;
    if (IsFailure(click)) {
      (void)application.Finish();
      Failed(ctx, click, prompt);
      return false;
    }
    ErrorAccumulate(&result, click);
  }
  const Result finished = application.Finish();
  // A failure from matching takes precedence over the result of Finish.
  if (Failed(ctx, IsFailure(result) ? result : finished)) return false;
  // A partial match still returns true, leaving the prompt for the next given in ctx.error.
  if (!application.Complete()) ctx.error = ToolPrompt(ctx.sketch, *tool, application.MatchedCount(), false);
  Bind(ctx, application.StepResults());
  return true;
}

bool CommandToolStep(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string name;
  if (!ToolName(ctx, args, name)) return false;
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args.subspan(1), objects)) return false;
  Stepping& s = CurrentStepping(ctx);
  // A new session starts when objects are given, when a different tool is named, or when the
  // current session cannot continue on this sketch; otherwise the existing session takes its next
  // step.
  if (!objects.empty() || s.name != name || !s.stepping.Continues(ctx.sketch)) {
    EndStepping(ctx);
    std::unique_ptr<CustomTool> tool;
    if (!Load(ctx, name, tool)) return false;
    // Without listed objects the current selection supplies the givens.
    if (objects.empty()) objects = SelectionArray(ctx.sketch);
    std::string prompt;
    const Result begun = s.stepping.Begin(ctx.sketch, *tool, objects, &prompt);
    if (Failed(ctx, begun, prompt)) return false;
    s.name = name;
    s.tool = std::move(tool);
  }
  SketchObject* made = nullptr;
  const Result result = s.stepping.Next(made);
  // The finished session is ended before the result is checked, so a failing last step also clears
  // it.
  if (!s.stepping.Active()) EndStepping(ctx);
  if (Failed(ctx, result)) return false;
  if (made != nullptr) {
    Bind(ctx, {made});
    // The made object is printed only when it is not being bound to a name.
    if (!ctx.bound) ctx.runner.PrintObject(ctx.out, *made);
  }
  return true;
}

bool CommandToolRename(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 2 || args[0].type != ScriptValue::Type::kText || args[1].type != ScriptValue::Type::kText) {
    ctx.error = "expected tool rename \"OLD\" \"NEW\"";
    return false;
  }
  const ToolPlace place{&ctx.runner.CurrentDocument()};
  const int index = FindTool(place, args[0].text);
  if (index < 0) return !Failed(ctx, kErrToolMissing, args[0].text);
  // The session tracks its tool by name, so renaming that tool ends it.
  if (CurrentStepping(ctx).name == args[0].text) EndStepping(ctx);
  return !Failed(ctx, RenameTool(place, static_cast<std::size_t>(index), args[1].text), args[1].text);
}

bool CommandToolDelete(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string name;
  if (!ToolName(ctx, args, name)) return false;
  if (args.size() != 1) {
    ctx.error = "expected tool delete \"NAME\"";
    return false;
  }
  const ToolPlace place{&ctx.runner.CurrentDocument()};
  const int index = FindTool(place, name);
  if (index < 0) return !Failed(ctx, kErrToolMissing, name);
  if (CurrentStepping(ctx).name == name) EndStepping(ctx);
  return !Failed(ctx, DeleteTool(place, static_cast<std::size_t>(index)));
}

// Lists document tools before folder tools, one JSON line each; a record set that cannot be turned
// into a tool shows "missing": true instead of counts.
bool CommandTools(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!args.empty()) {
    ctx.error = "tools takes no arguments";
    return false;
  }
  auto print = [&](const std::vector<StoredRecord>& records, const char* where, const std::string& file) {
    std::unique_ptr<CustomTool> tool;
    const Result result = ToolFromRecords(records, tool);
    ctx.out << "{\"name\": \"" << JsonEscaped(ToolRecordsName(records)) << "\", \"where\": \"" << where << "\"";
    if (!file.empty()) ctx.out << ", \"file\": \"" << JsonEscaped(file) << "\"";
    if (tool && !IsFailure(result))
      ctx.out << ", \"givens\": " << tool->GivenCount() << ", \"steps\": " << tool->Steps().size();
    else
      ctx.out << ", \"missing\": true";
    ctx.out << "}\n";
  };
  for (const std::vector<StoredRecord>& records : ctx.runner.CurrentDocument().tools) print(records, "document", {});
  for (const ToolFolderTool& entry : ToolFolderTools()) print(entry.records, "folder", entry.file);
  return true;
}

bool CommandScript(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string name;
  if (!ToolName(ctx, args, name)) return false;
  if (args.size() != 1) {
    ctx.error = "expected script \"NAME\"";
    return false;
  }
  std::unique_ptr<CustomTool> tool;
  if (!Load(ctx, name, tool)) return false;
  ScriptViewState state;
  const Stepping& s = CurrentStepping(ctx);
  // Only a session on this same tool that can still continue contributes applied steps.
  const bool stepping = s.name == name && s.stepping.Continues(ctx.sketch);
  if (stepping) {
    state.appliedSteps = s.stepping.AppliedSteps();
    state.markNext = true;
  }
  const std::vector<SketchObject*> selection = SelectionArray(ctx.sketch);
  const int matched = MatchSelectionToGivens(ctx.sketch, *tool, selection);
  // A negative match count is shown as zero givens matched.
  state.prompt = ToolPrompt(ctx.sketch, *tool, matched < 0 ? 0 : static_cast<std::size_t>(matched), true);
  // When the selection already matches every given, the next step is marked even without a
  // session.
  if (!stepping && matched >= 0 && static_cast<std::size_t>(matched) == tool->GivenCount()) state.markNext = true;
  for (const ScriptLine& line : ScriptLines(*tool, state)) ctx.out << line.text << "\n";
  return true;
}

}  // namespace plinthora::cli
