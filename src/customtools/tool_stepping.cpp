/*
 * Runs a custom tool one step at a time on a sketch. Begin checks and matches the given objects
 * against the tool's givens, then takes a ToolApplication into the stepping. Next builds one step,
 * records it as an undo step, and ends the stepping on failure or after the last step. A single
 * file-level pointer holds the running stepping, so a successful Begin ends any other stepping.
 * The undo id stored after each step lets Continues detect outside changes, and DependsOn walks
 * the ancestors of matched and made objects to guard deletions.
 */
#include "customtools/tool_stepping.h"

#include <new>
#include <unordered_set>
#include <vector>

#include "core/class_table.h"
#include "core/undo.h"
#include "shell/alerts.h"

namespace plinthora {

namespace {

// The program's one running stepping. Begin sets it only after matching succeeds, and End clears
// it only when it points at the instance being ended.
ToolStepping* running = nullptr;

}  // namespace

ToolStepping::~ToolStepping() { End(); }

Result ToolStepping::Begin(Sketch& sketch, const CustomTool& tool, std::span<SketchObject* const> objects,
                           std::string* prompt) {
  // Ending first means a failed Begin leaves this instance inactive rather than still holding a
  // previous stepping.
  End();
  const int matched = MatchSelectionToGivens(sketch, tool, objects);
  const std::size_t ordinary = tool.GivenCount() - tool.AssumedCount();
  // Either only the ordinary givens or every given must be supplied; a tool with 4 givens, 1 of
  // them assumed, accepts 3 or 4 objects.
  const bool all = objects.size() == tool.GivenCount();
  if (matched < 0 || (objects.size() != ordinary && !all)) {
    if (prompt != nullptr) *prompt = ToolPrompt(sketch, tool, matched < 0 ? 0 : static_cast<std::size_t>(matched), true);
    return kErrInvalid;
  }
  try {
    auto application = std::make_unique<ToolApplication>(sketch, tool);
    application->SetStepping(true);
    // With every given supplied, the assumed givens come from the objects too, so automatic
    // matching runs only when they were left out.
    Result result = all ? kOk : application->AutoMatchAssumedGivens();
    std::size_t next = 0;
    for (SketchObject* given : tool.Givens()) {
      if (IsFailure(result) || next >= objects.size()) break;
      // Skipping assumed givens here keeps objects[next] paired with the next ordinary given in
      // the tool's order.
      if (!all && IsAssumedGiven(*given)) continue;
      ErrorAccumulate(&result, application->MatchGiven(*given, *objects[next++], false));
    }
    if (IsFailure(result)) return result;
    // Another running stepping is ended only once this one is sure to start, so a failing Begin
    // leaves it alone.
    if (running != nullptr && running != this) running->End();
    running = this;
    sketch_ = &sketch;
    tool_ = &tool;
    application_ = std::move(application);
    // Matching may have made the marked coordinate system: that is the first step's undo step.
    undoId_ = sketch.undo.LastDoneId();
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result ToolStepping::Next(SketchObject*& made) {
  made = nullptr;
  if (!application_) return kErrInvalid;
  Sketch& sketch = *sketch_;
  const Result result = application_->ConstructNextStep(made);
  // The step selects what it made first, so that its undo step is named after it.
  if (!IsFailure(result) && made != nullptr) {
    // Clearing the selection first makes the new object the only selected one; an object that does
    // not exist, is hidden or whose class draws no selection stays unselected.
    DeselectAll(sketch);
    if (made->Exists() && made->IsShown() && ClassDrawsSelection(made->objectClass)) Select(sketch, *made);
  }
  // The commit runs even after a failed step, and undoId_ is read after it, so the stored id
  // includes this step's own undo entry.
  const Result recorded = application_->CommitPending();
  undoId_ = sketch.undo.LastDoneId();
  if (IsFailure(result) || IsFailure(recorded)) {
    made = nullptr;
    End();
    return IsFailure(result) ? result : recorded;
  }
  // A made object that does not exist is only reported; stepping goes on.
  if (made != nullptr && !made->Exists()) ReportResult(kNoticeStepDoesNotExist);
  if (application_->StepsDone()) End();
  return ErrorAccumulate(result, recorded);
}

void ToolStepping::End() {
  application_.reset();
  sketch_ = nullptr;
  tool_ = nullptr;
  if (running == this) running = nullptr;
}

bool ToolStepping::Continues(const Sketch& sketch) const {
  // Any other undoable change, an undo included, moves LastDoneId away from undoId_. Resume takes
  // the new id when the change is known to leave the stepping's objects alone.
  return application_ != nullptr && sketch_ == &sketch && undoId_ == sketch.undo.LastDoneId();
}

void ToolStepping::Resume(const Sketch& sketch) {
  if (application_ != nullptr && sketch_ == &sketch) undoId_ = sketch.undo.LastDoneId();
}

bool ToolStepping::DependsOn(const Sketch& sketch, std::span<SketchObject* const> objects) const {
  if (!application_ || sketch_ != &sketch || objects.empty()) return false;
  const std::unordered_set<const SketchObject*> deleted(objects.begin(), objects.end());
  // An object the stepping uses goes when it, or one of its ancestors, is deleted.
  std::unordered_set<const SketchObject*> seen;
  std::vector<const SketchObject*> pending;
  for (SketchObject* toolObject : tool_->Objects())
    if (const SketchObject* mapped = application_->Mapped(*toolObject)) pending.push_back(mapped);
  while (!pending.empty()) {
    const SketchObject* object = pending.back();
    pending.pop_back();
    // Shared ancestors are visited once, so the walk ends even when many objects share parents.
    if (!seen.insert(object).second) continue;
    if (deleted.contains(object)) return true;
    for (const SketchObject* parent : object->parents)
      if (parent != nullptr) pending.push_back(parent);
  }
  return false;
}

ToolStepping* RunningToolStepping() { return running; }

bool ConfirmDeleteWhileStepping(Sketch& sketch, std::span<SketchObject* const> objects) {
  ToolStepping* stepping = RunningToolStepping();
  // With no running stepping, or one that does not depend on these objects, deletion goes ahead
  // without asking.
  if (stepping == nullptr || !stepping->DependsOn(sketch, objects)) return true;
  if (!AskResult(kQuestionStopStepping, false)) return false;
  stepping->End();
  return true;
}

}  // namespace plinthora
