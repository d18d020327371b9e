/*
 * Recomputes sketch objects in four ways: one object at a time, every object in construction
 * order, the moved objects and their dependents, or the objects of a sampling run. Each
 * recomputation sets existence from the parents when the construction needs them, and runs the
 * construction's routine only for an existing object. On counted passes it also re-places a shown
 * label, and it can grow a dirty area. CollectDependents marks objects through recomputeMark,
 * copies them out in sketch order and clears the marks, and RecomputeDependents then works through
 * that list. The sampling routines set the shared ScreenGeometryDeferred flag for each object and
 * restore it afterwards.
 */
#include "core/recompute.h"

#include <new>

#include "core/construction_table.h"
#include "core/label_routines.h"
#include "core/sampling.h"
#include "core/sketch.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

// RecomputeObject, in line for the loops of this file.
inline void Recompute(Sketch& sketch, SketchObject& object, Rect16* area, bool counted) {
  // Returns before the count, existence, label or area are touched, so an object held by a tool
  // slot keeps its state unchanged.
  if (object.toolSlot != -1) return;  // being matched by a custom tool
  if (counted) ++object.recomputeCount;
  const ConstructionInfo& info = ConstructionInfoOf(object);
  // Existence starts true and only a missing parent clears it. Without kFlagNeedsParents the
  // parents are not consulted at all.
  object.exists = 1;
  if (info.flags & kFlagNeedsParents) {
    for (SketchObject* parent : object.parents) {
      if (!parent->Exists()) {
        object.exists = 0;
        break;
      }
    }
  }
  // A missing object skips its routine and so keeps its last payload.
  if (object.exists && info.recompute) info.recompute(sketch, object, object.parents.Entries());
  // Labels move only on counted passes, and only when kLabelRoutines supplies a place routine.
  if (counted && object.exists && object.label.shown && LabelFollowsGeometry(object) && kLabelRoutines.place)
    kLabelRoutines.place(object);
  // The area is added after recomputation, so it covers the new geometry. Callers that want the
  // old geometry invalidated add it beforehand.
  if (area) AddObjectArea(*area, object);
}

}  // namespace

void RecomputeObject(Sketch& sketch, SketchObject& object, Rect16* area, bool counted) {
  Recompute(sketch, object, area, counted);
}

void RecomputeAtSample(Sketch& sketch, std::span<SketchObject* const> objects, const SketchObject* recorded) {
  // The flag is shared state. Its value on entry is restored after the loop, so the caller's
  // setting survives.
  bool& deferred = ScreenGeometryDeferred();
  const bool was = deferred;
  for (SketchObject* object : objects) {
    // A shown label is placed from its object's screen geometry; classes without a traced shape
    // (texts, values, loci, images) may read what they or their parents show.
    deferred = object != recorded && !object->label.shown && ClassInfo(object->objectClass).shape != kShapeNone;
    // The recorded object and any object showing a label run with the flag clear, because label
    // placement reads the screen geometry.
    Recompute(sketch, *object, nullptr, true);
  }
  deferred = was;
}

void PrepareSampleChain(std::span<SketchObject* const> objects, const SketchObject* recorded,
                        std::vector<SampleChainEntry>& chain) {
  chain.clear();
  // Entries never exceed objects.size(), so this reserve is the only step that can throw, and a
  // throw leaves chain empty.
  chain.reserve(objects.size());
  for (SketchObject* object : objects) {
    // Tool slots are read once, here. An object that takes a slot after preparation is still
    // recomputed by RecomputeSampleChain.
    if (object->toolSlot != -1) continue;
    const ConstructionInfo& info = ConstructionInfoOf(*object);
    SampleChainEntry entry;
    entry.object = object;
    entry.recompute = info.recompute;
    entry.needsParents = (info.flags & kFlagNeedsParents) != 0;
    entry.deferred = object != recorded && !object->label.shown && ClassInfo(object->objectClass).shape != kShapeNone;
    entry.placesLabel = object->label.shown;
    chain.push_back(entry);
  }
}

void RecomputeSampleChain(Sketch& sketch, std::span<const SampleChainEntry> chain) {
  bool& deferred = ScreenGeometryDeferred();
  const bool was = deferred;
  for (const SampleChainEntry& entry : chain) {
    SketchObject& object = *entry.object;
    deferred = entry.deferred;
    // Always counted, as RecomputeAtSample is; the chain adds no area.
    ++object.recomputeCount;
    object.exists = 1;
    if (entry.needsParents) {
      for (SketchObject* parent : object.parents) {
        if (!parent->Exists()) {
          object.exists = 0;
          break;
        }
      }
    }
    if (!object.exists) continue;
    if (entry.recompute) entry.recompute(sketch, object, object.parents.Entries());
    // placesLabel is the snapshot taken at preparation, so label.shown is checked again in case
    // the label has been hidden since.
    if (entry.placesLabel && object.exists && object.label.shown && LabelFollowsGeometry(object) && kLabelRoutines.place)
      kLabelRoutines.place(object);
  }
  deferred = was;
}

void RecomputeAll(Sketch& sketch, bool accumulateOldAreas) {
  Rect16 area = kEmptyRect;
  for (SketchObject* object : sketch.Objects()) {
    // The old area goes in before recomputing and RecomputeObject adds the new one, so dirtyRect
    // covers both positions.
    if (accumulateOldAreas) AddObjectArea(area, *object);
    RecomputeObject(sketch, *object, &area, true);
  }
  UnionRect(sketch.dirtyRect, area);
}

int ParentResponse(const SketchObject& child, std::size_t position, int mode) {
  if (child.construction == Construction::kLocus && position == 1) {
    // The path of a locus: when the driving point is not on a path and the path is not the driving
    // point's own first parent, moving the path changes the locus.
    const SketchObject* driver = child.Parent(2);
    // Returns 0 for the locus's path parent unless the driver is a point on a path or has the path
    // as its own first parent. Without a driver, the table decides.
    if (driver && driver->construction != Construction::kPointOnPath && driver->Parent(0) != child.Parent(1)) return 0;
  }
  return ConstructionInfoOf(child).Response(mode, position);
}

namespace {

// Marks the descendants of `object` with kMarkDependent; returns how many objects got their first
// mark. Iterative, so that long chains do not exhaust the stack.
std::size_t MarkDescendants(SketchObject* root, int mode, std::vector<SketchObject*>& stack) {
  // Counts only objects whose mark was 0, so a moved object that is also a dependent is not
  // counted twice.
  std::size_t newlyMarked = 0;
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    SketchObject* object = stack.back();
    stack.pop_back();
    for (SketchObject* child : object->children) {
      // A child already marked dependent is not pushed again, which keeps the walk finite when a
      // descendant is reachable by several routes.
      if (child->recomputeMark & kMarkDependent) continue;
      // The child may list the parent more than once; any affected position makes it dependent.
      bool affected = false;
      // Scans the child's parent positions until one holds `object` and responds in this mode.
      for (std::size_t i = 0; i < child->parents.Count() && !affected; ++i)
        affected = child->parents[i] == object && ParentResponse(*child, i, mode) != kResponseUnaffected;
      if (!affected) continue;
      if (child->recomputeMark == 0) ++newlyMarked;
      child->recomputeMark |= kMarkDependent;
      stack.push_back(child);
    }
  }
  return newlyMarked;
}

}  // namespace

Result CollectDependents(Sketch& sketch, SketchObject* firstMoved, std::vector<DependentEntry>& out, int mode) {
  out.clear();
  std::size_t count = 0;
  for (SketchObject* moved = firstMoved; moved; moved = moved->nextMoved) {
    // Counts each moved object whose mark was clear before this call.
    if (moved->recomputeMark == 0) ++count;
    moved->recomputeMark |= kMarkMoved | kMarkMovedAlso;
  }
  try {
    std::vector<SketchObject*> stack;
    // One stack serves every root. After the loop, count equals the number of objects with a
    // nonzero mark.
    for (SketchObject* moved = firstMoved; moved; moved = moved->nextMoved) count += MarkDescendants(moved, mode, stack);
    // Reserving exactly that count keeps the push_backs below from allocating, so only this block
    // can throw.
    out.reserve(count);
  } catch (const std::bad_alloc&) {
    // Clears the marks of every object, including those set on the moved chain and by a partial
    // walk.
    for (SketchObject* object : sketch.Objects()) object->recomputeMark = 0;
    out.clear();
    return kErrNoMemory;
  }
  // Walking the sketch's objects yields the list in stored order and clears each mark as it is
  // copied, so no mark outlives the call.
  for (SketchObject* object : sketch.Objects()) {
    if (object->recomputeMark == 0) continue;
    out.push_back({object, object->recomputeMark});
    object->recomputeMark = 0;
  }
  return kOk;
}

void RecomputeDependents(Sketch& sketch, const std::vector<DependentEntry>& list, Rect16* area,
                         bool oldAreasAlreadyAdded) {
  // Long lists run far beyond the caches: ask for the records a few entries ahead.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Hints the record 16 entries ahead into cache in three 64-byte steps. These prefetches do not
    // change any result.
    if (i + kAhead < list.size()) {
      const auto* ahead = reinterpret_cast<const char*>(list[i + kAhead].object);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    const DependentEntry& entry = list[i];
    // A moved object that depends on no other moved object contributes only its area. One that is
    // both moved and dependent is recomputed.
    if ((entry.mark & kMarkMoved) && !(entry.mark & kMarkDependent)) {
      if (area) AddObjectArea(*area, *entry.object);
      continue;
    }
    // The old area is added first unless the caller has already added it. RecomputeObject then
    // adds the new area.
    if (area && !oldAreasAlreadyAdded) AddObjectArea(*area, *entry.object);
    RecomputeObject(sketch, *entry.object, area, true);
  }
}

ExistenceReason NonExistenceReason(const SketchObject& object) {
  if (object.Exists()) return {};
  int missing = 0;
  const SketchObject* lastMissing = nullptr;
  for (const SketchObject* parent : object.parents) {
    if (!parent->Exists()) {
      ++missing;
      lastMissing = parent;
    }
  }
  // Item 2 names the single missing parent, and with several missing, item 3 names none. With none
  // missing, the construction's own reasonItem is used.
  if (missing == 1) return {2, lastMissing};
  if (missing > 1) return {3, nullptr};
  return {ConstructionInfoOf(object).reasonItem, nullptr};
}

std::string NonExistenceText(const SketchObject& object, std::string (*nameOf)(const SketchObject&)) {
  ExistenceReason reason = NonExistenceReason(object);
  if (reason.item == 0) return {};
  std::string text(ListString(kListReasons, reason.item));
  if (reason.parent) {
    // Only the first ^A is replaced. Without nameOf it becomes an empty string.
    const std::size_t at = text.find("^A");
    if (at != std::string::npos) text.replace(at, 2, nameOf ? nameOf(*reason.parent) : std::string());
  }
  return text;
}

}  // namespace plinthora
