#pragma once
// Merging and splitting points: the Edit menu's split/merge command rewires the object graph around
// points. Two points merge into one (and everything that became identical merges with them), a free
// point merges onto a path, a constrained point splits from what defines it, and a free point
// shared by several objects splits into several points. Every change is one undo step. The same
// command merges text objects into one caption, or a text to a point, and splits merged text again.

#include <string>
#include <vector>

#include "core/result.h"
#include "core/undo.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum class SplitMergeCommand { kNone, kSplitPoint, kSplitFrom, kMergePoints, kMergeToPath, kMergeText, kMergeTextToPoint, kSplitText };

struct SplitMergeChoice {
  SplitMergeCommand command = SplitMergeCommand::kNone;
  SketchObject* first = nullptr;   // the point split or merged
  SketchObject* second = nullptr;  // what it is merged into or split from
  int undoAction = 0;
  int menuItem = -1;               // item of the menu list
  std::vector<SketchObject*> parts;  // the texts a text merge merges, in selection order
};

// Which command applies to the selection (in selection order).
[[nodiscard]] SplitMergeChoice SplitMergeState(const Sketch& sketch, const std::vector<SketchObject*>& selection);
// The menu text for the choice ("&Merge Points", "&Split A From s"...); names through nameOf.
[[nodiscard]] std::string SplitMergeMenuText(const SplitMergeChoice& choice, std::string (*nameOf)(const SketchObject&));

// Runs the chosen command.
[[nodiscard]] Result RunSplitMerge(Sketch& sketch, const SplitMergeChoice& choice);

[[nodiscard]] Result MergePoints(Sketch& sketch, SketchObject& freePoint, SketchObject& target);
// Places the free point on the path at `parameter` (its construction data words) and position.
[[nodiscard]] Result MergeToPath(Sketch& sketch, SketchObject& freePoint, SketchObject& path,
                                 const std::vector<std::uint32_t>& parameter);
[[nodiscard]] Result SplitFrom(Sketch& sketch, SketchObject& point);
[[nodiscard]] Result SplitPoint(Sketch& sketch, SketchObject& point);

// The groups the children of a free point fall into (each a list of children); fewer than two means
// the point cannot be split.
[[nodiscard]] std::vector<std::vector<SketchObject*>> ChildGroups(SketchObject& point);

// Whether `object` depends on `ancestor` (is it, or has it among its ancestors).
[[nodiscard]] bool DependsOn(const SketchObject& object, const SketchObject& ancestor);

// Undo entry handlers of merges (tag 3), definition swaps (tags 4 and 7) and splits (tag 6).
Result ExecuteMergeEntry(Sketch& sketch, UndoEntry& entry, bool redo);
void DiscardMergeEntry(UndoEntry& entry, bool stepDone);
Result ExecuteDefinitionEntry(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteSplitEntry(Sketch& sketch, UndoEntry& entry, bool redo);
void DiscardSplitEntry(UndoEntry& entry, bool stepDone);

}  // namespace plinthora
