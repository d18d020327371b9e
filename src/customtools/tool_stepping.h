#pragma once
// Applying a custom tool one step at a time ("Apply next step"). The objects that stand for the
// givens are matched first (the selection: the last selected object matches the last given, and
// so on backwards; assumed givens left out are found by their labels); then each Next makes one
// step, as its own undo step, and selects what it made when that exists and is shown. Stepping
// ends when the last step is made, when a step fails, when the tool or the window changes (End),
// and when anything else changes the sketch in between (an undo, a deletion: Continues is then
// false). One stepping runs in the program at a time; deleting objects it builds on asks first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/result.h"
#include "core/sketch.h"
#include "customtools/custom_tool.h"
#include "customtools/tool_apply.h"

namespace plinthora {

class ToolStepping {
 public:
  ToolStepping() = default;
  ~ToolStepping();
  ToolStepping(const ToolStepping&) = delete;
  ToolStepping& operator=(const ToolStepping&) = delete;

  // Starts stepping through the tool (which must outlive the stepping) with the objects standing
  // for its givens; it becomes the running stepping. 27, with what to select in `prompt`, when
  // the objects do not stand for the givens.
  [[nodiscard]] Result Begin(Sketch& sketch, const CustomTool& tool, std::span<SketchObject* const> objects,
                             std::string* prompt = nullptr);
  // Makes the next step. A made object that does not exist is reported (notice 203) and stepping
  // goes on; a failing step ends stepping and returns its code; the last step ends stepping.
  [[nodiscard]] Result Next(SketchObject*& made);
  void End();

  [[nodiscard]] bool Active() const { return application_ != nullptr; }
  // Stepping goes on in this sketch: it is active there and only its own steps changed the sketch.
  [[nodiscard]] bool Continues(const Sketch& sketch) const;
  // A change of the sketch that leaves what the stepping uses alone (deleting objects it does not
  // depend on): stepping goes on after it.
  void Resume(const Sketch& sketch);
  [[nodiscard]] const CustomTool* Tool() const { return tool_; }
  [[nodiscard]] const ToolApplication* Application() const { return application_.get(); }
  // The steps made so far (the script view marks them, and the next one).
  [[nodiscard]] std::size_t AppliedSteps() const { return application_ ? application_->NextStepIndex() : 0; }
  // Whether deleting the objects (and so everything built on them) would take away an object the
  // stepping matched or made.
  [[nodiscard]] bool DependsOn(const Sketch& sketch, std::span<SketchObject* const> objects) const;

 private:
  Sketch* sketch_ = nullptr;
  const CustomTool* tool_ = nullptr;
  std::unique_ptr<ToolApplication> application_;
  std::uint64_t undoId_ = 0;  // the sketch's last undo step after the last step made
};

// The stepping that runs in the program, or null.
[[nodiscard]] ToolStepping* RunningToolStepping();

// Before objects of the sketch are deleted: when the running stepping depends on them, asks
// question 206; Yes ends the stepping and answers true, No answers false. Answers true when the
// stepping does not depend on them.
[[nodiscard]] bool ConfirmDeleteWhileStepping(Sketch& sketch, std::span<SketchObject* const> objects);

}  // namespace plinthora
