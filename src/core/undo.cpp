/*
 * Records and replays the undo steps of a sketch. A step is a list of tagged entries, and each
 * entry's tag selects a handler in kUndoEntryHandlers that interprets the entry's objects and
 * bytes. ExecuteStep runs the entries front to back for redo and also, with redo false, for undo.
 * Entries that hold saved states swap them with the objects' current states on every run, so one
 * handler serves both directions. CommitStep appends a step after discarding the undone ones, Undo
 * and Redo move doneCount, and comparing the saved step id with the last done id tells the
 * sketch's listener when the modified state flips.
 */
#include "core/undo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "core/transfer.h"
#include "core/visibility.h"
#include "shell/string_lists.h"

namespace plinthora {


namespace {

// The kind-name item that names the selection: the common kind of the selected objects, singular
// for one and plural for several; the singular of kind 1 when nothing is selected.
int NameFromSelection(const Sketch& sketch) {
  // An empty selection yields item 0.
  const SelectionKindSummary selection = SelectionKind(sketch);
  if (selection.count == 0) return 0;
  return KindNameItem(selection.kind, selection.count > 1);
}

// Entries may name objects that are currently out of the sketch, hidden or not existing; those are
// skipped instead of being selected.
void SelectIfVisible(Sketch& sketch, SketchObject* object) {
  if (object->InSketch() && object->IsShown() && object->Exists() && ClassDrawsSelection(object->objectClass))
    Select(sketch, *object);
}

// Takes objects out of the sketch, each after deleting for good any children it still has.
void DeleteForGood(Sketch& sketch, SketchObject* object) {
  while (!object->children.Empty()) DeleteForGood(sketch, object->children[object->children.Count() - 1]);
  DeleteObject(sketch, object, true);
}

// Children still attached when an object is removed are ones the entry does not hold. They are
// deleted for good, last child first and recursively, so that no child is left pointing at an
// object out of the sketch.
void RemoveObjects(Sketch& sketch, std::vector<SketchObject*>& objects, bool lastFirst) {
  auto remove = [&](SketchObject* object) {
    while (!object->children.Empty()) DeleteForGood(sketch, object->children[object->children.Count() - 1]);
    TakeOutOfSketch(sketch, object);
  };
  if (lastFirst) std::for_each(objects.rbegin(), objects.rend(), remove);
  else std::for_each(objects.begin(), objects.end(), remove);
}

// Stops at the first failure, leaving the objects that follow out of the sketch. Each object
// returned is recomputed at once, so a later child is put back onto parents that are already
// current.
Result PutBack(Sketch& sketch, std::vector<SketchObject*>& objects, bool lastFirst) {
  Result result = kOk;
  auto putBack = [&](SketchObject* object) {
    if (IsFailure(result)) return;
    result = PutBackIntoSketch(sketch, object);
    if (!IsFailure(result)) RecomputeObject(sketch, *object, &sketch.dirtyRect, true);
  };
  if (lastFirst) std::for_each(objects.rbegin(), objects.rend(), putBack);
  else std::for_each(objects.begin(), objects.end(), putBack);
  return result;
}

void ShowObjects(Sketch& sketch, UndoEntry& entry) {
  for (SketchObject* object : entry.objects) {
    SetVisibility(sketch, *object, 0, true);
    SelectIfVisible(sketch, object);
  }
}

// Entry 9: objects the action hid (the hidden state is in bytes, one word per object; 1 when absent).
std::int32_t HiddenState(const UndoEntry& entry, std::size_t i) {
  // Each object owns the word at i*4. For example, with 8 bytes and i = 2 the word would need 12
  // bytes, so the state falls back to 1.
  if (entry.bytes.size() < (i + 1) * 4) return 1;
  std::int32_t state;
  std::memcpy(&state, entry.bytes.data() + i * 4, 4);
  return state;
}

// Saved states ------------------------------------------------------------------------------


void WriteState(SketchObject& object, std::vector<std::uint8_t>& out) {
  // Classes without a transferPayload hook store no state, so they add no bytes. ReadState skips
  // them in the same way, which keeps the offsets of the later objects aligned.
  if (auto transfer = OpsOf(object).transferPayload) {
    Transfer t = Transfer::Write(out);
    (void)transfer(object, t);
  }
}

// Reads the object's state from `in` at `offset`, advancing it.
void ReadState(SketchObject& object, std::span<const std::uint8_t> in, std::size_t& offset) {
  if (auto transfer = OpsOf(object).transferPayload) {
    // An offset past the end yields an empty span, so the fields read as zero. The offset grows
    // only by the bytes actually read, because Position does not advance on a short read.
    Transfer t = Transfer::Read(in.subspan(std::min(offset, in.size())));
    (void)transfer(object, t);
    offset += t.Position();
  }
}

void WriteWord(std::vector<std::uint8_t>& out, std::int32_t word) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &word, 4);
}

// The offset advances by 4 even when fewer bytes remain, and the word then reads as 0; a run of
// reads therefore never goes back over earlier words.
std::int32_t ReadWord(std::span<const std::uint8_t> in, std::size_t& offset) {
  std::int32_t word = 0;
  if (offset + 4 <= in.size()) std::memcpy(&word, in.data() + offset, 4);
  offset += 4;
  return word;
}

// Layout: construction number, visibility and kind number, one word each, followed by the class's
// payload state. ExecuteSavedCopy reads back this same layout.
std::vector<std::uint8_t> SavedCopyOf(SketchObject& object) {
  std::vector<std::uint8_t> bytes;
  WriteWord(bytes, NumberOf(object.construction));
  WriteWord(bytes, object.visibility);
  WriteWord(bytes, NumberOf(object.kind));
  WriteState(object, bytes);
  return bytes;
}

}  // namespace

// Entry 1: objects constructed, in the order of their construction.
Result ExecuteConstructed(Sketch& sketch, UndoEntry& entry, bool redo) {
  // Redo puts the objects back in construction order, parents before their children, and selects
  // those that can be drawn selected.
  if (redo) {
    Result result = PutBack(sketch, entry.objects, false);
    if (IsFailure(result)) return result;
    for (SketchObject* object : entry.objects) SelectIfVisible(sketch, object);
    return kOk;
  }
  // Undo removes the objects last first, so children leave before their parents. The parents that
  // stay in the sketch are then selected.
  RemoveObjects(sketch, entry.objects, true);
  for (SketchObject* object : entry.objects)
    for (SketchObject* parent : object->parents) SelectIfVisible(sketch, parent);
  return kOk;
}

// Entry 2: objects deleted, in the order of their removal (descendants before their parents).
Result ExecuteDeleted(Sketch& sketch, UndoEntry& entry, bool redo) {
  // Redo removes the objects again in the recorded order, descendants first.
  if (redo) {
    RemoveObjects(sketch, entry.objects, false);
    return kOk;
  }
  // Undo puts the objects back last first, so each parent is back before its descendants return.
  Result result = PutBack(sketch, entry.objects, true);
  if (IsFailure(result)) return result;
  for (SketchObject* object : entry.objects) SelectIfVisible(sketch, object);
  return kOk;
}

// Redo hides each object again in its recorded state, and undo shows the objects and selects them.
Result ExecuteHid(Sketch& sketch, UndoEntry& entry, bool redo) {
  if (redo) {
    for (std::size_t i = 0; i < entry.objects.size(); ++i) SetVisibility(sketch, *entry.objects[i], HiddenState(entry, i), true);
  } else {
    ShowObjects(sketch, entry);
  }
  return kOk;
}

// Entry 10: objects the action showed; undoing hides them again in the state kept in bytes as for
// entry 9 (1 when absent).
Result ExecuteShowed(Sketch& sketch, UndoEntry& entry, bool redo) {
  if (redo) {
    ShowObjects(sketch, entry);
  } else {
    for (std::size_t i = 0; i < entry.objects.size(); ++i) SetVisibility(sketch, *entry.objects[i], HiddenState(entry, i), true);
  }
  return kOk;
}

Result ExecuteSelect(Sketch& sketch, UndoEntry& entry, bool) {
  for (SketchObject* object : entry.objects) SelectIfVisible(sketch, object);
  return kOk;
}

Result ExecutePriorSelection(Sketch& sketch, UndoEntry& entry, bool redo) {
  if (redo) return kOk;
  // This entry restores the selection held before the action, so whatever the earlier entries
  // selected is dropped first.
  DeselectAll(sketch);
  for (SketchObject* object : entry.objects) SelectIfVisible(sketch, object);
  return kOk;
}

// The objects a step holds out of the sketch are freed with it.
void DiscardConstructed(UndoEntry& entry, bool stepDone) {
  // stepDone false means the step is undone, so its constructed objects are out of the sketch and
  // nothing else holds them. When the step is done, they belong to the sketch and are left alone.
  if (stepDone) return;
  for (SketchObject* object : entry.objects)
    if (!object->InSketch()) FreeObject(object);
  entry.objects.clear();
}

void DiscardDeleted(UndoEntry& entry, bool stepDone) {
  // The opposite case: while a deletion step is done, its objects are the ones out of the sketch.
  if (!stepDone) return;
  for (SketchObject* object : entry.objects)
    if (!object->InSketch()) FreeObject(object);
  entry.objects.clear();
}

Result ExecuteSavedCopy(Sketch& sketch, UndoEntry& entry, bool) {
  if (entry.objects.empty()) return kOk;
  SketchObject& object = *entry.objects.front();
  // The area the object covers before the change is added to the dirty rectangle, so that the
  // place it leaves is redrawn.
  Rect16 old = kEmptyRect;
  AddObjectArea(old, object);
  UnionRect(sketch.dirtyRect, old);
  // The current state is taken before it is overwritten and becomes the entry's bytes. The next
  // run therefore restores this state, which makes the same handler both undo and redo.
  std::vector<std::uint8_t> current = SavedCopyOf(object);
  std::size_t offset = 0;
  // The words were written from this object's own construction and kind.
  object.construction = static_cast<Construction>(ReadWord(entry.bytes, offset));
  SetVisibility(sketch, object, ReadWord(entry.bytes, offset), false);
  object.kind = static_cast<Kind>(ReadWord(entry.bytes, offset));
  ReadState(object, entry.bytes, offset);
  entry.bytes = std::move(current);
  SketchObject* changed[] = {&object};
  RecomputeChanged(sketch, changed);
  return kOk;
}

// Every object's area is invalidated and its current state written before any saved state is read
// back, so the swap sees all the old states.
Result ExecuteMovedStates(Sketch& sketch, UndoEntry& entry, bool) {
  std::vector<std::uint8_t> current;
  for (SketchObject* object : entry.objects) {
    InvalidateObject(sketch, *object);
    WriteState(*object, current);
  }
  std::size_t offset = 0;
  for (SketchObject* object : entry.objects) ReadState(*object, entry.bytes, offset);
  entry.bytes = std::move(current);
  RecomputeChanged(sketch, entry.objects);
  return kOk;
}

Result ExecutePathParameters(Sketch& sketch, UndoEntry& entry, bool) {
  std::vector<std::uint8_t> current;
  for (SketchObject* object : entry.objects) {
    // Same layout as SavePathParameters: a count word followed by that many data words, for each
    // object.
    WriteWord(current, object->constructionData.Count());
    for (std::uint32_t word : object->constructionData) WriteWord(current, static_cast<std::int32_t>(word));
  }
  std::size_t offset = 0;
  for (SketchObject* object : entry.objects) {
    const std::int32_t count = ReadWord(entry.bytes, offset);
    // A count that is negative or larger than the words left in the bytes is refused. For example,
    // 8 bytes left allow at most 2 words. The refusal comes before any object's bytes are
    // replaced.
    if (count < 0 || static_cast<std::size_t>(count) > (entry.bytes.size() - std::min(offset, entry.bytes.size())) / 4)
      return kErrNoMemory;
    DataListHandle words = DataListHandle::Create(static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count));
    for (std::int32_t i = 0; i < count; ++i) words[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(ReadWord(entry.bytes, offset));
    // A count of 0 leaves the object with an empty data list.
    object->constructionData = count ? std::move(words) : DataListHandle{};
  }
  entry.bytes = std::move(current);
  RecomputeChanged(sketch, entry.objects);
  return kOk;
}

Result ExecuteReversed(Sketch& sketch, UndoEntry& entry, bool) {
  // Reversing is its own inverse, so one run serves both undo and redo.
  for (SketchObject* object : entry.objects) ReverseObject(*object);
  RecomputeChanged(sketch, entry.objects);
  return kOk;
}

void ReverseObject(SketchObject& object) {
  if (object.construction == Construction::kIntersectStraightCurveFirst) {
    object.construction = Construction::kIntersectStraightCurveSecond;
  } else if (object.construction == Construction::kIntersectStraightCurveSecond) {
    object.construction = Construction::kIntersectStraightCurveFirst;
  } else if (object.construction == Construction::kPointOnPath && object.constructionData.Count() == 2) {
    // A parameter p becomes 1 - p: 0.25 becomes 0.75, and reversing again gives 0.25.
    SetDataDouble(object.constructionData, 0, 1.0 - DataDouble(object.constructionData, 0));
  }
}

void RecomputeChanged(Sketch& sketch, std::span<SketchObject* const> changed) {
  if (changed.empty()) return;
  // The changed objects are chained through nextMoved in the given order before their dependents
  // are collected from the first of them. The chain is cleared again at the end.
  for (std::size_t i = 0; i < changed.size(); ++i) changed[i]->nextMoved = i + 1 < changed.size() ? changed[i + 1] : nullptr;
  std::vector<DependentEntry> list;
  if (CollectDependents(sketch, changed.front(), list) == kOk) {
    for (DependentEntry& entry : list) {
      // The changed objects took new states of their own: recompute them too.
      AddObjectArea(sketch.dirtyRect, *entry.object);
      RecomputeObject(sketch, *entry.object, &sketch.dirtyRect, true);
    }
  } else {
    // When the dependents cannot be collected, every object is recomputed.
    RecomputeAll(sketch, true);
  }
  for (SketchObject* object : changed) object->nextMoved = nullptr;
}

void AddSavedCopy(UndoStep& step, SketchObject& object) { AddEntry(step, kEntrySavedCopy, {&object}, SavedCopyOf(object)); }

namespace {

// Points on paths and unit points keep where they were dragged to in their construction data.
bool KeepsDragParameter(const SketchObject& object) { return ConstructionInfoOf(object).Has(kFlagOnPath); }

}  // namespace

// Only objects with the on-path construction flag contribute. For example, one such object with 2
// data words adds 12 bytes.
std::vector<std::uint8_t> SavePathParameters(std::span<SketchObject* const> objects) {
  std::vector<std::uint8_t> words;
  for (SketchObject* object : objects) {
    if (!KeepsDragParameter(*object)) continue;
    WriteWord(words, object->constructionData.Count());
    for (std::uint32_t word : object->constructionData) WriteWord(words, static_cast<std::int32_t>(word));
  }
  return words;
}

void AddPathParameters(UndoStep& step, std::span<SketchObject* const> objects, std::vector<std::uint8_t> saved) {
  std::vector<SketchObject*> onPaths;
  for (SketchObject* object : objects)
    if (KeepsDragParameter(*object)) onPaths.push_back(object);
  if (!onPaths.empty()) AddEntry(step, kEntryPathParameter, std::move(onPaths), std::move(saved));
}

void AddMovedStates(UndoStep& step, std::vector<SketchObject*> objects) {
  std::vector<std::uint8_t> states;
  for (SketchObject* object : objects) WriteState(*object, states);
  std::vector<std::uint8_t> parameters = SavePathParameters(objects);
  // The object list is copied into entry 21 rather than moved, because AddPathParameters still
  // needs it. The parameters were saved before, with the same filter that picks the objects of
  // entry 23.
  AddEntry(step, kEntryMovedStates21, objects, std::move(states));
  // Entry 23 after entry 21: the points on paths end placed by their own parameters.
  AddPathParameters(step, objects, std::move(parameters));
}

void AddReversed(UndoStep& step, std::vector<SketchObject*> objects) { AddEntry(step, kEntryReversed, std::move(objects)); }

std::unique_ptr<UndoStep> BeginStep(const Sketch& sketch, int action, int name, std::string text) {
  auto step = std::make_unique<UndoStep>();
  step->action = action;
  // kNameFromSelection is resolved from the selection at the time the step begins.
  step->name = name == kNameFromSelection ? NameFromSelection(sketch) : name;
  step->text = std::move(text);
  return step;
}

void AddEntry(UndoStep& step, int tag, std::vector<SketchObject*> objects, std::vector<std::uint8_t> bytes) {
  step.entries.push_back({tag, std::move(objects), std::move(bytes), nullptr});
}

void AddEntry(UndoStep& step, int tag, std::unique_ptr<UndoEntryData> data) {
  step.entries.push_back({tag, {}, {}, std::move(data)});
}

void AddObjectList(UndoStep& step, int tag, SketchObject* first, int count) {
  std::vector<SketchObject*> objects;
  // The walk follows the nextMoved chain from `first` and stops at null or after `count` objects.
  // A negative count never reaches zero, so the walk takes the whole chain.
  for (SketchObject* o = first; o && count != 0; o = o->nextMoved, --count) objects.push_back(o);
  AddEntry(step, tag, std::move(objects));
}

namespace {


void AnnounceUndoState(Sketch& sketch, std::uint64_t previousLastDone) {
  UndoHistory& h = sketch.undo;
  const std::uint64_t now = h.LastDoneId();
  if (sketch.window) {
    // The listener hears of modification only when the state flips. With savedStepId 5, a move of
    // the last done id from 5 to 6 reports modified, and a move from 6 to 7 stays silent.
    if ((previousLastDone == h.savedStepId) != (now == h.savedStepId))
      sketch.window->ModifiedChanged(sketch, now != h.savedStepId);
    sketch.window->UndoStateChanged(sketch);
  }
}

Result ExecuteStep(Sketch& sketch, UndoStep& step, bool redo) {
  // The handlers select the objects they touch, so the selection is cleared once before the first
  // entry runs.
  DeselectAll(sketch);
  for (UndoEntry& entry : step.entries) {
    // Entries with an unknown tag, or with a tag that has no execute handler, are passed over.
    if (entry.tag < 0 || entry.tag >= kUndoTagCount) continue;
    auto execute = kUndoEntryHandlers[static_cast<std::size_t>(entry.tag)].execute;
    if (!execute) continue;
    Result result = execute(sketch, entry, redo);
    // On failure, the entries already run stay applied.
    if (IsFailure(result)) return result;
  }
  return kOk;
}

// Discards the undone steps, from the newest back to nextRedo.
void DiscardRedoSide(UndoHistory& h) {
  while (h.steps.size() > h.doneCount) {
    DiscardStep(*h.steps.back(), false);
    h.steps.pop_back();
  }
}

}  // namespace

Result CommitStep(Sketch& sketch, std::unique_ptr<UndoStep> step, bool doNow) {
  try {
    UndoHistory& h = sketch.undo;
    const std::uint64_t previous = h.LastDoneId();
    if (h.savedStepId != UndoHistory::kStepLost) {
      // A saved state on the redo side can never come back.
      for (std::size_t i = h.doneCount; i < h.steps.size(); ++i)
        if (h.steps[i]->id == h.savedStepId) h.savedStepId = UndoHistory::kStepLost;
    }
    DiscardRedoSide(h);
    // Ids only grow, so a step id that has been discarded never matches a later step.
    step->id = h.nextId++;
    if (doNow) {
      Result result = ExecuteStep(sketch, *step, true);
      if (IsFailure(result)) {
        // A step that fails when done now is freed as undone, which frees the objects it holds out
        // of the sketch. The history then holds no step for it.
        DiscardStep(*step, false);
        return result;
      }
    }
    h.steps.push_back(std::move(step));
    // The new step is the last done one, with nothing left to redo.
    h.doneCount = h.steps.size();
    AnnounceUndoState(sketch, previous);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result RecordObjects(Sketch& sketch, int action, int name, std::vector<SketchObject*> objects, int tag, bool doNow) {
  try {
    auto step = BeginStep(sketch, action, name);
    AddEntry(*step, tag, std::move(objects));
    return CommitStep(sketch, std::move(step), doNow);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result Undo(Sketch& sketch) {
  UndoHistory& h = sketch.undo;
  UndoStep* step = h.LastDone();
  if (!step) return kNothingToUndo;
  const std::uint64_t previous = h.LastDoneId();
  try {
    Result result = ExecuteStep(sketch, *step, false);
    if (IsFailure(result)) return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  // doneCount is changed only after a successful run, so a failed undo leaves the same step as the
  // last done one.
  --h.doneCount;
  AnnounceUndoState(sketch, previous);
  return kOk;
}

Result Redo(Sketch& sketch) {
  UndoHistory& h = sketch.undo;
  UndoStep* step = h.NextRedo();
  if (!step) return kNothingToUndo;
  const std::uint64_t previous = h.LastDoneId();
  try {
    Result result = ExecuteStep(sketch, *step, true);
    if (IsFailure(result)) return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  ++h.doneCount;
  AnnounceUndoState(sketch, previous);
  return kOk;
}

Result UndoAll(Sketch& sketch, const std::function<bool()>& stop, const std::function<void()>& betweenSteps) {
  while (sketch.undo.LastDone()) {
    Result result = Undo(sketch);
    if (IsFailure(result)) return result;
    // betweenSteps runs only when another step remains, and stop is asked after it, so stopping
    // never leaves a pending callback unrun.
    if (!sketch.undo.LastDone()) break;
    if (betweenSteps) betweenSteps();
    if (stop && stop()) break;
  }
  return kOk;
}

Result RedoAll(Sketch& sketch, const std::function<bool()>& stop, const std::function<void()>& betweenSteps) {
  while (sketch.undo.NextRedo()) {
    Result result = Redo(sketch);
    if (IsFailure(result)) return result;
    // Mirrors UndoAll, with the redo side as the end condition.
    if (!sketch.undo.NextRedo()) break;
    if (betweenSteps) betweenSteps();
    if (stop && stop()) break;
  }
  return kOk;
}


std::string StepMenuText(const Sketch& sketch, StepMenu which) {
  // Menu items: 0/1 the template "&Undo ^A^B ^C" / "&Redo ^A^B ^C", 4/5 the plain item.
  const bool undo = which == StepMenu::kUndo;
  const UndoStep* step = undo ? sketch.undo.LastDone() : sketch.undo.NextRedo();
  // When there is no step, the plain menu item is returned.
  if (!step) return std::string(ListString(kListMenuItems, undo ? 4 : 5));
  std::string a, b, c;
  if (step->action != kActionOwnText) {
    a = ListString(kListUndoActions, step->action);
    if (step->hidden) b = ListString(kListUndoActions, 0);
    if (step->name >= 0) c = VariantText(ListString(kListKindNames, step->name), 0);
  } else {
    a = step->text;
  }
  std::string text;
  const std::string_view templ = ListString(kListMenuItems, undo ? 0 : 1);
  // ^A, ^B and ^C are replaced by the action, the hidden word and the kind name. Any other caret
  // is copied as it is, as is a caret at the end.
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '^' && i + 1 < templ.size() && templ[i + 1] >= 'A' && templ[i + 1] <= 'C') {
      text += templ[i + 1] == 'A' ? a : templ[i + 1] == 'B' ? b : c;
      ++i;
    } else {
      text += templ[i];
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Trailing spaces are trimmed first, so an empty ^C leaves no space at the end. The result is
  // kept to at most 254 characters.
  if (text.size() > 254) text.resize(254);
  return text;
}

void MarkSaved(Sketch& sketch) {
  const std::uint64_t previous = sketch.undo.savedStepId;
  // From now on, undoing or redoing away from this step marks the sketch modified.
  sketch.undo.savedStepId = sketch.undo.LastDoneId();
  if (sketch.window && previous != sketch.undo.savedStepId) sketch.window->ModifiedChanged(sketch, false);
}

void MarkChangedOutsideSteps(Sketch& sketch) {
  const bool was = IsModified(sketch);
  // kStepLost matches no step id, so the sketch stays modified until it is next saved.
  sketch.undo.savedStepId = UndoHistory::kStepLost;
  if (sketch.window && !was) sketch.window->ModifiedChanged(sketch, true);
}

bool IsModified(const Sketch& sketch) { return sketch.undo.LastDoneId() != sketch.undo.savedStepId; }

}  // namespace plinthora
