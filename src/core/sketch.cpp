/*
 * Owns the engine singleton and keeps each sketch's object structures in step: a doubly linked
 * construction list, one circular ring per drawing layer, and a selection stack linked through
 * nextSelected. Objects enter through InsertObject and leave through RemoveObject, and both keep
 * the list, the layer rings and the hidden count consistent. DeleteObject and TakeOutOfSketch also
 * detach an object from its parents' child lists and from the selection and marks. TakeOutOfSketch
 * remembers the predecessor so PutBackIntoSketch can restore the same place. Structural and
 * selection edits bump structureCounter and selectionCounter.
 */
#include "core/sketch.h"

#include <algorithm>

#include "core/construction_table.h"
#include "core/kind_table.h"

namespace plinthora {

// Every style field is 1 in all five categories except the size, which is 10 for the table
// category and 12 for the others.
std::array<MfsStyle, 5> DefaultCategoryTextStyles() {
  std::array<MfsStyle, 5> styles{};
  for (std::size_t category = 0; category < styles.size(); ++category) {
    MfsStyle& style = styles[category];
    style[MfsStyle::kFont] = 1;
    style[MfsStyle::kSize] = category == kCategoryTable ? 10 : 12;
    style[MfsStyle::kWeight] = 1;
    style[MfsStyle::kSlant] = 1;
    style[MfsStyle::kUnderline] = 1;
    style[MfsStyle::kWidth] = 1;
  }
  return styles;
}

// The lambda runs once, on the first call, so no caller ever sees preferences without the default
// category styles.
Engine& TheEngine() {
  static Engine engine = [] {
    Engine e;
    e.preferences.categoryTextStyles = DefaultCategoryTextStyles();
    return e;
  }();
  return engine;
}

// A linear congruential step on the engine's seed, wrapping modulo 2^32. The result is bits 16 to
// 30, so it lies in 0..32767. Example: seed 0 becomes 12345, and 12345 >> 16 is 0, so the call
// returns 0.
int NextRandom() {
  std::uint32_t& seed = TheEngine().randomSeed;
  seed = seed * 1103515245u + 12345u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

// Reseeding with the same value repeats the same NextRandom sequence.
void SeedRandom(std::uint32_t seed) { TheEngine().randomSeed = seed; }

// The owner is only recorded, not owned. The dirty rectangle starts as the whole sketch, so the
// first redraw paints everything.
std::unique_ptr<Sketch> CreateSketch(Document* owner) {
  auto sketch = std::make_unique<Sketch>();
  sketch->owner = owner;
  sketch->options = TheEngine().preferences.options;
  sketch->dirtyRect = kWholeRect;
  return sketch;
}

Sketch::~Sketch() {
  // The sketch is current while it is torn down. Afterwards the previous current sketch comes
  // back, or none if it was this one, so the engine keeps no pointer to it.
  Sketch* previous = SetCurrentSketch(this);
  DeselectAll(*this);
  marks = {};
  DiscardSteps(undo, 0);
  while (lastObject) DeleteObject(*this, lastObject, true);
  SetCurrentSketch(previous == this ? nullptr : previous);
}

void DestroySketch(std::unique_ptr<Sketch> sketch) { sketch.reset(); }

// Returns the previous current sketch so callers can restore it. currentIsActive is true only for
// a non-null sketch that is also the active one.
Sketch* SetCurrentSketch(Sketch* sketch) {
  Engine& engine = TheEngine();
  Sketch* previous = engine.currentSketch;
  engine.currentSketch = sketch;
  engine.currentOwner = sketch ? sketch->owner : nullptr;
  engine.currentIsActive = sketch != nullptr && sketch == engine.activeSketch;
  return previous;
}

// With no current sketch, the active sketch becomes null and nothing is notified.
void MakeCurrentActive() {
  Engine& engine = TheEngine();
  engine.activeSketch = engine.currentSketch;
  engine.activeOwner = engine.currentOwner;
  engine.currentIsActive = engine.currentSketch != nullptr;
  if (engine.currentSketch) NotifyChanged(*engine.currentSketch);
}

// A null text clears the name and hasName; an empty string still counts as a name.
void SetPageName(Sketch& sketch, const std::string* text) {
  sketch.hasName = text != nullptr;
  sketch.name = text ? *text : std::string();
}

void NotifyChanged(Sketch& sketch) {
  if (sketch.window) sketch.window->SketchChanged(sketch);
}

// The class's own layer is used unless the class marks it as computed. An iterated image then
// takes the layer of its first parent, found recursively.
int ObjectLayer(const SketchObject& object) {
  int layer = ClassInfo(object.objectClass).layer;
  if (layer != kLayerComputed) return layer;
  if (object.objectClass == ObjectClass::kIteratedImage) {
    const SketchObject* first = object.Parent(0);
    return first ? ObjectLayer(*first) : 6;
  }
  // A locus draws in the layer of straight objects and curves.
  return 6;
}

namespace {

bool IsPathPoint(const SketchObject& o) { return (ConstructionInfoOf(o).flags & kFlagOnPath) != 0; }

// Links `object` into the ring just before `head` (that is, as the last one drawn after the head's
// predecessor).
void LinkBefore(SketchObject* object, SketchObject* head) {
  // With a ring of one, head->layerPrev is head itself, so this yields a two-element ring.
  object->layerNext = head;
  object->layerPrev = head->layerPrev;
  head->layerPrev->layerNext = object;
  head->layerPrev = object;
}

void LinkAfter(SketchObject* object, SketchObject* at) {
  object->layerPrev = at;
  object->layerNext = at->layerNext;
  at->layerNext->layerPrev = object;
  at->layerNext = object;
}

void InsertIntoLayer(Sketch& sketch, SketchObject* object) {
  const std::size_t layer = static_cast<std::size_t>(ObjectLayer(*object));
  SketchObject*& head = sketch.layerRing[layer];
  if (head == nullptr) {
    object->layerPrev = object->layerNext = object;
    head = object;
    return;
  }
  // Points on paths (segments among straight objects) stay at the front of the drawing order
  // without becoming head; free points (rays) go behind the last object that is not one of them.
  auto isFront = [&](const SketchObject& o) -> bool {
    // For a point, only path points count as front. For anything else, segments do.
    if (object->objectClass == ObjectClass::kPoint) return o.objectClass == ObjectClass::kPoint && IsPathPoint(o);
    return o.kind == Kind::kSegment;
  };
  const bool pointOrStraight = object->objectClass == ObjectClass::kPoint || object->objectClass == ObjectClass::kStraight;
  if (pointOrStraight) {
    const bool front = isFront(*object);
    const bool behind = object->objectClass == ObjectClass::kPoint ? object->construction == Construction::kFree : object->kind == Kind::kRay;
    // The object becomes head's predecessor, last when walking layerNext from head, and head stays
    // unchanged.
    if (front) {
      LinkBefore(object, head);
      return;
    }
    if (behind && !isFront(*head)) {
      SketchObject* at = head->layerPrev;
      while (at != head && isFront(*at)) at = at->layerPrev;
      LinkAfter(object, at);
      return;
    }
  }
  // Default case: the object becomes the new head, with the old head as its successor.
  LinkBefore(object, head);
  head = object;
}

void RemoveFromLayer(Sketch& sketch, SketchObject* object) {
  // Scans every layer rather than only the object's. It clears any last-selected pointer to the
  // object and moves a head that is this object to its successor, or empties the ring when it was
  // alone.
  for (std::size_t layer = 0; layer < kLayerCount; ++layer) {
    SketchObject*& head = sketch.layerRing[layer];
    if (head == nullptr) continue;
    if (sketch.lastSelectedInLayer[layer] == object) sketch.lastSelectedInLayer[layer] = nullptr;
    if (head == object) head = object->layerNext == object ? nullptr : object->layerNext;
  }
  // A lone or already unlinked object has no neighbours to join; both cases just reset its links.
  if (object->layerNext != kUnlinked && object->layerNext != object) {
    object->layerPrev->layerNext = object->layerNext;
    object->layerNext->layerPrev = object->layerPrev;
  }
  object->layerPrev = object->layerNext = kUnlinked;
}

}  // namespace

// The sketch takes ownership. after == kUnlinked appends at the end, and after == nullptr inserts
// at the front.
SketchObject* InsertObject(Sketch& sketch, ObjectPtr owned, SketchObject* after) {
  SketchObject* object = owned.release();
  ++sketch.structureCounter;
  if (after == kUnlinked) after = sketch.lastObject;
  object->prevInSketch = after;
  object->nextInSketch = after ? after->nextInSketch : sketch.firstObject;
  if (object->nextInSketch) object->nextInSketch->prevInSketch = object;
  else sketch.lastObject = object;
  if (after) after->nextInSketch = object;
  else sketch.firstObject = object;
  InsertIntoLayer(sketch, object);
  // Objects with visibility 1 are counted in hiddenCount, and RemoveObject undoes this.
  if (object->visibility == 1) ++sketch.hiddenCount;
  NotifyChanged(sketch);
  return object;
}

ObjectPtr RemoveObject(Sketch& sketch, SketchObject* object) {
  // An object not in the sketch is handed back with no links or counters touched.
  if (!object->InSketch()) return ObjectPtr(object);
  if (object->prevInSketch) object->prevInSketch->nextInSketch = object->nextInSketch;
  else sketch.firstObject = object->nextInSketch;
  if (object->nextInSketch) object->nextInSketch->prevInSketch = object->prevInSketch;
  else sketch.lastObject = object->prevInSketch;
  object->prevInSketch = object->nextInSketch = kUnlinked;
  RemoveFromLayer(sketch, object);
  if (object->visibility == 1) --sketch.hiddenCount;
  ++sketch.structureCounter;
  return ObjectPtr(object);
}

// Only the construction list changes; layer rings and drawing order are left as they are. Moving
// after itself, or to where it already is, does nothing.
void MoveInConstructionOrder(Sketch& sketch, SketchObject* object, SketchObject* after) {
  if (object == after || object->prevInSketch == after) return;
  if (object->prevInSketch) object->prevInSketch->nextInSketch = object->nextInSketch;
  else sketch.firstObject = object->nextInSketch;
  if (object->nextInSketch) object->nextInSketch->prevInSketch = object->prevInSketch;
  else sketch.lastObject = object->prevInSketch;
  object->prevInSketch = after;
  object->nextInSketch = after ? after->nextInSketch : sketch.firstObject;
  if (object->nextInSketch) object->nextInSketch->prevInSketch = object;
  else sketch.lastObject = object;
  if (after) after->nextInSketch = object;
  else sketch.firstObject = object;
  ++sketch.structureCounter;
}

void DeleteObject(Sketch& sketch, SketchObject* object, bool unlinkFromSketch) {
  // Deselects first, because RemoveObject resets the links that Deselect's list walk and the layer
  // bookkeeping rely on.
  if (object->IsSelected() && object->InSketch()) Deselect(sketch, *object);
  for (SketchObject* parent : object->parents) parent->children.Remove(object, true);
  // An object still in the sketch always leaves it before it is freed.
  (void)unlinkFromSketch;
  ObjectPtr owned = RemoveObject(sketch, object);
  ClearMarks(sketch.marks, *object);
  if (sketch.currentCoordinateSystem == object) sketch.currentCoordinateSystem = nullptr;
  ++sketch.structureCounter;
}

// Objects that do not exist or are hidden add nothing. A shown label with a non-negative width
// adds its box too: boxLeft 10 and boxWidth 30 give a right edge of 40.
void AddObjectArea(Rect16& area, const SketchObject& object) {
  if (!object.Exists() || !object.IsShown()) return;
  UnionRect(area, ClassInfo(object.objectClass).usesExtentBounds ? object.extentBounds : object.bounds);
  if (object.label.shown && object.label.boxWidth >= 0) {
    const Rect16 box{object.label.boxLeft, object.label.boxTop,
                     static_cast<std::int16_t>(object.label.boxLeft + object.label.boxWidth),
                     static_cast<std::int16_t>(object.label.boxTop + object.label.boxHeight)};
    UnionRect(area, box);
  }
}

void InvalidateObject(Sketch& sketch, const SketchObject& object) { AddObjectArea(sketch.dirtyRect, object); }


// Pushes onto the front, so the list runs newest first. The object also becomes the last selected
// one in its layer.
void Select(Sketch& sketch, SketchObject& object) {
  if (object.IsSelected()) return;
  object.nextSelected = sketch.firstSelected;
  sketch.firstSelected = &object;
  sketch.lastSelectedInLayer[static_cast<std::size_t>(ObjectLayer(object))] = &object;
  InvalidateObject(sketch, object);
  ++sketch.selectionCounter;
  if (sketch.window) sketch.window->SelectionChanged(sketch);
}

void Deselect(Sketch& sketch, SketchObject& object) {
  if (!object.IsSelected()) return;
  // Walking by pointer-to-link removes the first element without a special case. The cost is
  // linear in the selection size.
  SketchObject** link = &sketch.firstSelected;
  while (*link && *link != &object) link = &(*link)->nextSelected;
  if (*link == &object) *link = object.nextSelected;
  object.nextSelected = kUnlinked;
  InvalidateObject(sketch, object);
  ++sketch.selectionCounter;
  if (sketch.window) sketch.window->SelectionChanged(sketch);
}

// Notifies the window even when nothing was selected.
void DeselectAll(Sketch& sketch) {
  SketchObject* object = sketch.firstSelected;
  while (object) {
    SketchObject* next = object->nextSelected;
    object->nextSelected = kUnlinked;
    InvalidateObject(sketch, *object);
    object = next;
  }
  sketch.firstSelected = nullptr;
  sketch.lastSelectedInLayer = {};
  ++sketch.selectionCounter;
  if (sketch.window) sketch.window->SelectionChanged(sketch);
}

std::vector<SketchObject*> SelectionArray(const Sketch& sketch) {
  std::vector<SketchObject*> selected;
  for (SketchObject* o = sketch.firstSelected; o; o = o->nextSelected) selected.push_back(o);
  // Reverses the newest-first list into selection order: selecting A then B gives the list B, A
  // and the array A, B.
  std::reverse(selected.begin(), selected.end());
  return selected;
}

std::size_t SelectionCount(const Sketch& sketch) {
  std::size_t count = 0;
  for (SketchObject* o = sketch.firstSelected; o; o = o->nextSelected) ++count;
  return count;
}

// Folds CommonKind over the selection. An empty selection returns the default summary with count
// 0, and an invalid common kind becomes kObject.
SelectionKindSummary SelectionKind(const Sketch& sketch) {
  SelectionKindSummary summary;
  for (const SketchObject* o = sketch.firstSelected; o; o = o->nextSelected) {
    const Kind k = KindOf(sketch, *o);
    summary.kind = summary.count == 0 ? k : CommonKind(summary.kind, k);
    ++summary.count;
  }
  if (summary.count > 0 && !IsValidKind(summary.kind)) summary.kind = Kind::kObject;
  return summary;
}

Kind KindOf(const Sketch& sketch, const SketchObject& object) {
  // Overrides are searched only for objects whose toolSlot is not -1 and is below the override
  // count. The search is linear, by object pointer.
  if (object.toolSlot != -1 && static_cast<std::size_t>(object.toolSlot) < sketch.kindOverrides.size()) {
    for (const KindOverride& entry : sketch.kindOverrides)
      if (entry.object == &object) return entry.kind;
  }
  return object.kind;
}

// Serials run 1..n in construction order; an empty sketch gives 0.
std::int32_t NumberObjects(Sketch& sketch) {
  std::int32_t n = 0;
  for (SketchObject* object : sketch.Objects()) object->serial = ++n;
  sketch.objectCount = n;
  return n;
}

bool ClassDrawsSelection(ObjectClass objectClass) { return objectClass != ObjectClass::kIterationRule; }

void TakeOutOfSketch(Sketch& sketch, SketchObject* object) {
  if (object->IsSelected()) Deselect(sketch, *object);
  InvalidateObject(sketch, *object);
  for (SketchObject* parent : object->parents) parent->children.Remove(object, true);
  // Must be read before RemoveObject, which resets prevInSketch to kUnlinked.
  object->removedAfter = object->prevInSketch;
  ObjectPtr owned = RemoveObject(sketch, object);
  ClearMarks(sketch.marks, *object);
  // A system taken out (by undo) is no longer the active one: the undo step may free it later.
  if (sketch.currentCoordinateSystem == object) sketch.currentCoordinateSystem = nullptr;
  owned.release();  // the recording undo step owns it now
}

// Reverses TakeOutOfSketch. If any parent cannot take the child back, the earlier parents' appends
// are undone and the object stays out.
Result PutBackIntoSketch(Sketch& sketch, SketchObject* object) {
  if (object->InSketch()) return kOk;
  for (std::size_t i = 0; i < object->parents.Count(); ++i) {
    if (!object->parents[i]->children.Append(object)) {
      for (std::size_t j = 0; j < i; ++j) object->parents[j]->children.Remove(object, true);
      return kErrNoMemory;
    }
  }
  InsertObject(sketch, ObjectPtr(object), object->removedAfter);
  object->removedAfter = nullptr;
  // Serial 0 until NumberObjects runs again.
  object->serial = 0;
  return kOk;
}

}  // namespace plinthora
