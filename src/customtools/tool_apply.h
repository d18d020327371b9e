#pragma once
// Applying a custom tool: each given is matched to an object of the sketch (clicked, constructed on
// the spot, taken from the selection or found by its label), and each step is constructed in the
// sketch from the matched objects. Steps whose parents are all matched are made at once, so that
// the construction grows while givens are matched; an application is one undo step.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"
#include "customtools/custom_tool.h"

namespace plinthora {

enum ToolMapFlag : std::uint32_t {
  kMapMatched = 1,     // a given matched to a sketch object
  kMapMade = 2,        // a step made (or found) in the sketch
  kMapMirrored = 4,    // found with its parents reversed: two-point intersections take the other side
};

struct ToolMapEntry {
  SketchObject* object = nullptr;
  std::uint32_t flags = 0;
};

enum class ToolMode : int {
  kClicking = 0,
  kStepping = 1,
  kSelecting = 2,
};

// One application of a tool to a sketch.
class ToolApplication {
 public:
  ToolApplication(Sketch& sketch, const CustomTool& tool);
  ~ToolApplication();
  ToolApplication(const ToolApplication&) = delete;
  ToolApplication& operator=(const ToolApplication&) = delete;

  [[nodiscard]] const CustomTool& Tool() const { return tool_; }
  [[nodiscard]] Sketch& Target() const { return sketch_; }
  // The map entry of a tool object.
  [[nodiscard]] const ToolMapEntry& Entry(const SketchObject& toolObject) const;
  [[nodiscard]] SketchObject* Mapped(const SketchObject& toolObject) const { return Entry(toolObject).object; }

  // The next given to match (in givens order, assumed givens included), or null when all are.
  [[nodiscard]] SketchObject* NextGiven() const;
  [[nodiscard]] std::size_t MatchedCount() const;
  [[nodiscard]] bool Complete() const { return NextGiven() == nullptr; }
  // Whether an object of the sketch may stand for the given (its kind is the given's or more specific).
  [[nodiscard]] bool Accepts(const SketchObject& given, const SketchObject& object) const;

  // Matches the next given to `object` (which may have been made for it: `made`), then constructs
  // every step that became possible. 27 when the object does not fit the given.
  [[nodiscard]] Result MatchNext(SketchObject& object, bool made);
  // Matches one given (a given of the tool not matched yet) in the same way.
  [[nodiscard]] Result MatchGiven(SketchObject& given, SketchObject& object, bool made);
  // Matches the assumed givens automatically, then constructs what became possible.
  [[nodiscard]] Result AutoMatchAssumedGivens();
  // Constructs every step whose parents are all in the sketch, in tool order.
  [[nodiscard]] Result ConstructReadySteps();
  // Constructs the next step only (stepping); `made` receives its object.
  [[nodiscard]] Result ConstructNextStep(SketchObject*& made);
  [[nodiscard]] bool StepsDone() const;
  [[nodiscard]] std::size_t NextStepIndex() const { return nextStep_; }

  // Records the application as one undo step (when it made or showed anything) and selects the
  // objects it made that exist and are shown. Called once; later calls do nothing.
  [[nodiscard]] Result Finish();
  // Stepping: matching givens constructs nothing by itself, and each step made is its own undo step.
  void SetStepping(bool stepping) { stepping_ = stepping; }
  [[nodiscard]] bool Stepping() const { return stepping_; }
  // Records what was made or shown since the last record as one undo step.
  [[nodiscard]] Result CommitPending();
  // The undo action the made objects are recorded under and the name after it (Construct and the
  // selection's kinds unless set: "Paste" alone).
  void SetUndoAction(int action, int name) {
    undoAction_ = action;
    undoName_ = name;
  }

  // The objects made (new objects, in order) and the objects the steps stand for.
  [[nodiscard]] const std::vector<SketchObject*>& Made() const { return made_; }
  [[nodiscard]] std::vector<SketchObject*> StepResults() const;

 private:
  [[nodiscard]] Result Step(SketchObject& toolObject, SketchObject*& out);

  Sketch& sketch_;
  const CustomTool& tool_;
  std::vector<SketchObject*> objects_;   // the tool's objects by slot
  std::vector<ToolMapEntry> map_;        // by slot
  std::vector<SketchObject*> made_, shown_, prior_;
  std::size_t committedMade_ = 0, committedShown_ = 0;
  bool stepping_ = false;
  std::size_t nextStep_ = 0;             // stepping: the position in Steps() of the next step
  bool finished_ = false;
  int undoAction_ = -1;                  // -1: Construct
  int undoName_ = -1;                    // kNameFromSelection
  ToolMapEntry none_{};
};

// How many leading givens the objects match, in order (assumed givens included); -1 when one of
// them fails to match. Assumed coordinate-system givens at the end may stay unmatched.
[[nodiscard]] int MatchSelectionToGivens(const Sketch& sketch, const CustomTool& tool,
                                         std::span<SketchObject* const> objects);

// Applies the tool to objects in order (the selection order): with as many objects as the
// non-assumed givens, those givens take them and the assumed ones are matched automatically; with
// as many as all givens, every given takes one. 27 with `prompt` set when the objects do not fit.
struct ToolApplyOutcome {
  Result result = kOk;
  std::vector<SketchObject*> results;  // the objects that the steps stand for, in tool order
  std::vector<SketchObject*> made;     // the new ones among them
  std::string prompt;                  // what to select when the objects did not fit
};
[[nodiscard]] ToolApplyOutcome ApplyToolToObjects(Sketch& sketch, const CustomTool& tool,
                                                  std::span<SketchObject* const> objects);

// The prompt for the next given: clicking ("To use this tool, click ..."), or selecting
// (first/next select) when `selecting`; `matched` givens are matched so far.
[[nodiscard]] std::string ToolPrompt(Sketch& sketch, const CustomTool& tool, std::size_t matched, bool selecting);
// The status bar text for a given ("1. Match Point...").
[[nodiscard]] std::string ToolStatusText(Sketch& sketch, const CustomTool& tool, std::size_t givenIndex);

// Expands a label template of a step ("=" then text with "{n}" groups naming tool objects).
[[nodiscard]] std::string ExpandLabelTemplate(Sketch& sketch, const ToolApplication& application, std::string_view text);

}  // namespace plinthora
