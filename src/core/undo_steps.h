#pragma once
// The records of a sketch's undo chain: steps made of typed entries, and the chain itself. A step is
// a user action described completely enough to take it back and do it again: a header (action and
// name, or its own title text) followed by typed entries. What executing and discarding entries does
// is in core/undo.h.

#include <array>
#include <cstdint>
#include <memory>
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
  kEntryLabelStates = 15,  // label blocks of objects whose labels were shown, hidden, moved or renamed
  kEntryExpression = 16,     // a calculation's expression, parents, construction and kind before an edit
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
  kEntryAppearance = 32,  // line styles and colours of objects before a Display change
  kEntryTextStyles = 33,  // text styles of objects before a style command
};
inline constexpr int kUndoTagCount = 34;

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

// The handlers of every entry tag (the sketch core's, merging's and splitting's), defined with the
// other tables of the engine in its registry.
extern const std::array<UndoEntryHandler, kUndoTagCount> kUndoEntryHandlers;

// Frees what a step's entries own; `done` tells which side of the chain the step was on.
void DiscardStep(UndoStep& step, bool done);

// Frees done steps from the oldest, then undone steps from the newest, until at least bytesNeeded
// bytes were released; 0 frees every step.
void DiscardSteps(UndoHistory& history, std::size_t bytesNeeded);

}  // namespace plinthora
