#pragma once
// The undo chain of a sketch. A step is a user action described completely enough to take it back
// and do it again: a header (action and name, or its own title text) followed by typed entries.
// Objects that an undone construction or a deletion took out of the sketch are not copied: the
// step keeps the records until it is discarded. Exactly one owner holds such an object at any
// time: entry 1 (constructed) of an undone step, or entry 2 (deleted) of a done step.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum UndoTag : int {
  kEntryConstructed = 1,
  kEntryDeleted = 2,
  kEntryMergePairs = 3,
  kEntryMergePosition = 4,
  kEntrySplitChildren = 6,
  kEntrySplitFrom = 7,
  kEntryHid = 9,
  kEntryShowed = 10,
  kEntrySavedCopy = 12,
  kEntrySavedCopy13 = 13,
  kEntrySavedCopy14 = 14,
  kEntryMovedStates = 18,
  kEntryMovedStates21 = 21,
  kEntryPathParameter = 23,
  kEntryParentLists = 25,
  kEntrySelect = 26,
  kEntryPriorSelection = 27,
  kEntryReversed = 28,
  kEntryEnd = 29,
  kEntryHeader = 30,
  kEntryText = 31,
};
inline constexpr int kUndoTagCount = 32;

// Undo action names (item of the undo action list).
enum UndoAction : int {
  kActionOwnText = 0,
  kActionConstruct = 1,
  kActionDelete = 2,
  kActionMergePoints = 3,
  kActionMergeTo = 4,
  kActionMergeText = 5,
  kActionSplitPoint = 6,
  kActionSplitFrom = 7,
  kActionSplitText = 8,
  kActionHide = 9,
  kActionShow = 10,
  kActionTranslate = 22,
  kActionRotate = 23,
  kActionDilate = 24,
  kActionReflect = 25,
  kActionPaste = 27,
  kActionChange = 28,
};
inline constexpr int kNameNone = -2;           // no name after the action
inline constexpr int kNameFromSelection = -1;  // derive the name from the selection

// Structured state of an entry, owned by the subsystem that records it.
struct UndoEntryData {
  virtual ~UndoEntryData() = default;
};

struct UndoEntry {
  int tag = 0;
  std::vector<SketchObject*> objects;  // the object list of the entry
  std::vector<std::uint8_t> bytes;     // saved states, in the layout of the entry's owner
  std::unique_ptr<UndoEntryData> data;
};

struct UndoStep {
  std::uint64_t id = 0;  // unique within the sketch; 0 stands for "before any step"
  int action = 0;
  int name = kNameNone;
  bool hidden = false;   // " Hidden" follows the action name
  std::string text;      // the step's own title, used when action is 0
  std::vector<UndoEntry> entries;
  // Objects that the step's removals deleted for good need no owner; this is left for entries
  // whose handlers record extra state.

  [[nodiscard]] std::size_t Bytes() const;
};

// What executing an entry does, per tag; a tag without a handler is skipped.
struct UndoEntryHandler {
  // Executes the entry when the step is undone (redo false) or redone (redo true).
  Result (*execute)(Sketch& sketch, UndoEntry& entry, bool redo) = nullptr;
  // Frees what the entry owns when the step is discarded; stepDone tells which side it was on.
  void (*discard)(UndoEntry& entry, bool stepDone) = nullptr;
};

// The undo chain: steps[0 .. doneCount) are done (the last is lastDone), the rest are undone
// (the first of them is nextRedo).
struct UndoHistory {
  std::vector<std::unique_ptr<UndoStep>> steps;
  std::size_t doneCount = 0;
  std::uint64_t nextId = 1;
  std::uint64_t savedStepId = 0;  // id of lastDone at the last save; kStepLost when discarded
  static constexpr std::uint64_t kStepLost = ~std::uint64_t{0};

  [[nodiscard]] UndoStep* LastDone() const { return doneCount ? steps[doneCount - 1].get() : nullptr; }
  [[nodiscard]] UndoStep* NextRedo() const { return doneCount < steps.size() ? steps[doneCount].get() : nullptr; }
  [[nodiscard]] std::uint64_t LastDoneId() const { return doneCount ? steps[doneCount - 1]->id : 0; }
};

// A new step with an action (list of undo action names) and a name (kind-name item, kNameNone, or
// kNameFromSelection to derive it from the sketch's selection); text is the own title for action 0.
[[nodiscard]] std::unique_ptr<UndoStep> BeginStep(const Sketch& sketch, int action, int name, std::string text = {});
void AddEntry(UndoStep& step, int tag, std::vector<SketchObject*> objects, std::vector<std::uint8_t> bytes = {});
void AddEntry(UndoStep& step, int tag, std::unique_ptr<UndoEntryData> data);
// An entry of the objects linked through nextMoved, starting at first (count at most; -1: all).
void AddObjectList(UndoStep& step, int tag, SketchObject* first, int count = -1);

// Appends the step after lastDone, discarding the undone steps first. With doNow the step is
// executed at once as a redo; a failure then discards it and returns the code.
[[nodiscard]] Result CommitStep(Sketch& sketch, std::unique_ptr<UndoStep> step, bool doNow);
// A step with one object-list entry (Hide, Show and the like).
[[nodiscard]] Result RecordObjects(Sketch& sketch, int action, int name, std::vector<SketchObject*> objects, int tag,
                                   bool doNow);

[[nodiscard]] Result Undo(Sketch& sketch);
[[nodiscard]] Result Redo(Sketch& sketch);
// Repeat Undo (Redo) until no step is left or stop() asks to stop between steps; between steps
// betweenSteps() runs (the shell redraws and pauses there).
[[nodiscard]] Result UndoAll(Sketch& sketch, const std::function<bool()>& stop = {},
                             const std::function<void()>& betweenSteps = {});
[[nodiscard]] Result RedoAll(Sketch& sketch, const std::function<bool()>& stop = {},
                             const std::function<void()>& betweenSteps = {});

// Frees done steps from the oldest, then undone steps from the newest, until at least bytesNeeded
// bytes were released; 0 frees every step.
void DiscardSteps(Sketch& sketch, std::size_t bytesNeeded);

enum class StepMenu { kUndo, kRedo };
// "&Undo Construct Midpoint", "&Redo ...", or the plain item when there is no step.
[[nodiscard]] std::string StepMenuText(const Sketch& sketch, StepMenu which);

// The document's saved state: MarkSaved records lastDone; IsModified compares.
void MarkSaved(Sketch& sketch);
[[nodiscard]] bool IsModified(const Sketch& sketch);

// Entry 12: a saved copy of the object's construction number, visibility, kind and payload state;
// undoing or redoing exchanges it with the current values and recomputes the object and its
// dependents.
void AddSavedCopy(UndoStep& step, SketchObject& object);
// Entry 21: the payload states of objects about to move (followed by entry 23 for points on paths:
// their parameter words); undoing or redoing swaps them with the current states and recomputes
// the dependents.
void AddMovedStates(UndoStep& step, std::vector<SketchObject*> objects);
// The parameter words of the points on paths among `objects`, in entry 23's layout; moving a point
// on a path changes its parameter, so a move that records its states late saves these first.
[[nodiscard]] std::vector<std::uint8_t> SavePathParameters(std::span<SketchObject* const> objects);
// Entry 23 for the points on paths among `objects`, with the words SavePathParameters gave for the
// same objects; nothing when none of them is on a path.
void AddPathParameters(UndoStep& step, std::span<SketchObject* const> objects, std::vector<std::uint8_t> saved);
// Entry 28: objects reversed by a merge (intersections 11 and 12 exchange, points on paths take
// the parameter 1 - t); executing the entry reverses them again.
void AddReversed(UndoStep& step, std::vector<SketchObject*> objects);
// Reverses one object as entry 28 does (without recomputing).
void ReverseObject(SketchObject& object);

// Recomputes the changed objects and everything that depends on them, invalidating the areas.
void RecomputeChanged(Sketch& sketch, std::span<SketchObject* const> changed);

// The handlers of every entry tag (the sketch core's below, merging's and splitting's with them).
extern const std::array<UndoEntryHandler, kUndoTagCount> kUndoEntryHandlers;

// Handlers of the sketch core's own entries.
Result ExecuteConstructed(Sketch& sketch, UndoEntry& entry, bool redo);
void DiscardConstructed(UndoEntry& entry, bool stepDone);
Result ExecuteDeleted(Sketch& sketch, UndoEntry& entry, bool redo);
void DiscardDeleted(UndoEntry& entry, bool stepDone);
Result ExecuteHid(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteShowed(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteSelect(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecutePriorSelection(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteSavedCopy(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteMovedStates(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecutePathParameters(Sketch& sketch, UndoEntry& entry, bool redo);
Result ExecuteReversed(Sketch& sketch, UndoEntry& entry, bool redo);

}  // namespace plinthora
