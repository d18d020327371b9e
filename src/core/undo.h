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
#include "core/undo_steps.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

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


enum class StepMenu { kUndo, kRedo };
// "&Undo Construct Midpoint", "&Redo ...", or the plain item when there is no step.
[[nodiscard]] std::string StepMenuText(const Sketch& sketch, StepMenu which);

// The document's saved state: MarkSaved records lastDone; IsModified compares.
void MarkSaved(Sketch& sketch);
[[nodiscard]] bool IsModified(const Sketch& sketch);
// A change that is not an undo step (an object's settings): the document stays modified until it
// is saved, whatever is undone.
void MarkChangedOutsideSteps(Sketch& sketch);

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
