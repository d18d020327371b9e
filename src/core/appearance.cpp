/*
 * Changes the line style and colour of the selected objects as one undoable step, and undoes that
 * step by exchanging appearances. ChangeSelection walks the selection list and lets a caller's
 * lambda compute each object's wanted appearance. It keeps only the objects whose appearance would
 * differ and saves their old appearance in an AppearanceStates attached to an appearance entry.
 * Only then does it apply the new appearances and commit the step. ExecuteAppearanceEntry swaps
 * the saved and current appearances, so one entry serves both undo and redo.
 */
#include "core/appearance.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/class_table.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "core/undo_steps.h"

namespace plinthora {

namespace {

struct Appearance {
  std::int32_t lineStyle = 1;
  Colour colour = 0;
};

struct AppearanceStates : UndoEntryData {
  std::vector<Appearance> saved;
};

Appearance AppearanceOf(const SketchObject& object) { return {object.lineStyle, object.colour}; }

// Invalidates both before and after writing the fields, so the area drawn with the old style and
// the area drawn with the new style are both repainted.
void Apply(Sketch& sketch, SketchObject& object, const Appearance& appearance) {
  InvalidateObject(sketch, object);  // a thicker pen covers more than the new one
  object.lineStyle = appearance.lineStyle;
  object.colour = appearance.colour;
  InvalidateObject(sketch, object);
}

// Records the objects' present appearance as one step, then gives each its new one.
template <typename Change>
Result ChangeSelection(Sketch& sketch, Change change) {
  try {
    std::vector<SketchObject*> changed;
    std::vector<Appearance> next;
    auto states = std::make_unique<AppearanceStates>();
    for (SketchObject* object = sketch.firstSelected; object != nullptr; object = object->nextSelected) {
      Appearance wanted = AppearanceOf(*object);
      change(*object, wanted);
      // An object the lambda leaves unchanged gets no undo record, for example an object whose
      // class has no line style under SetSelectionLineStyle.
      if (wanted.lineStyle == object->lineStyle && wanted.colour == object->colour) continue;
      changed.push_back(object);
      next.push_back(wanted);
      // saved is filled in the same order as changed, so saved[i] belongs to the entry's i-th
      // object; ExecuteAppearanceEntry depends on this pairing.
      states->saved.push_back(AppearanceOf(*object));
    }
    // When nothing would change, no undo step is created and the result is kErrCancelled.
    if (changed.empty()) return kErrCancelled;
    auto step = BeginStep(sketch, kActionChange, kNameFromSelection);
    AddEntry(*step, kEntryAppearance, changed);
    // The states go onto the appearance entry just added by back(), so this must happen before the
    // select entry is appended.
    step->entries.back().data = std::move(states);
    AddEntry(*step, kEntrySelect, changed);  // undo and redo show what they changed
    // New appearances are applied only after the step is fully built, so a bad_alloc while
    // building leaves every object untouched.
    for (std::size_t i = 0; i < changed.size(); ++i) Apply(sketch, *changed[i], next[i]);
    const Result committed = CommitStep(sketch, std::move(step), false);
    NotifyChanged(sketch);
    return committed;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace

bool HasLineStyle(const SketchObject& object) { return ClassInfo(object.objectClass).hasLineStyle; }

Result SetSelectionLineStyle(Sketch& sketch, int style, bool forNewObjects) {
  // Styles outside 0..2 are rejected before the preference is touched.
  if (style < 0 || style > 2) return kErrCancelled;
  if (forNewObjects) TheEngine().preferences.lineStyle = style;
  const Result result = ChangeSelection(sketch, [style](const SketchObject& object, Appearance& next) {
    if (HasLineStyle(object)) next.lineStyle = style;
  });
  // When the default was also asked for, an unchanged selection still counts as success because
  // the preference was already set.
  return result == kErrCancelled && forNewObjects ? kOk : result;
}

Result SetSelectionColour(Sketch& sketch, Colour colour) {
  // Only the low 24 bits of the colour are kept.
  return ChangeSelection(sketch, [colour](const SketchObject&, Appearance& next) { next.colour = colour & 0xFFFFFFu; });
}

std::int64_t CommonSelectionColour(const Sketch& sketch) {
  // -1 stands for no colour seen yet, so an empty selection returns -1; colours 5, 5, 7 return -1
  // at the third object.
  std::int64_t common = -1;
  for (const SketchObject* object = sketch.firstSelected; object != nullptr; object = object->nextSelected) {
    if (common >= 0 && common != object->colour) return -1;
    common = object->colour;
  }
  return common;
}

Result ExecuteAppearanceEntry(Sketch& sketch, UndoEntry& entry, bool) {
  auto* states = dynamic_cast<AppearanceStates*>(entry.data.get());
  // A missing state or a count mismatch returns kErrDamaged before any object is touched.
  if (states == nullptr || states->saved.size() != entry.objects.size()) return kErrDamaged;
  for (std::size_t i = 0; i < entry.objects.size(); ++i) {
    SketchObject& object = *entry.objects[i];
    const Appearance current = AppearanceOf(object);
    Apply(sketch, object, states->saved[i]);
    // The pre-swap appearance is stored back, so the next execution restores it; the redo flag is
    // not needed.
    states->saved[i] = current;
  }
  NotifyChanged(sketch);
  return kOk;
}

}  // namespace plinthora
