/*
 * Sets an object's visibility while keeping the sketch's hidden count, invalidating the object's
 * area before and after the change, and letting its children react when the state really changes.
 */
#include "core/visibility.h"

#include "core/label_routines.h"
#include "core/recompute.h"
#include "core/sketch.h"

namespace plinthora {

void SetVisibility(Sketch& sketch, SketchObject& object, std::int32_t state, bool notify) {
  if (!object.InSketch()) {
    object.visibility = state;
    return;
  }
  InvalidateObject(sketch, object);
  const std::int32_t old = object.visibility;
  object.visibility = state;
  if (state == 1 && old != 1) ++sketch.hiddenCount;
  if (state != 1 && old == 1) --sketch.hiddenCount;
  // Only an object newly shown with toolSlot -1 is recomputed, and its label placed again when it
  // follows the geometry.
  if (state == 0 && object.toolSlot == -1) {
    RecomputeObject(sketch, object, nullptr, false);
    if (object.Exists() && object.label.shown && LabelFollowsGeometry(object) && kLabelRoutines.place)
      kLabelRoutines.place(object);
  }
  InvalidateObject(sketch, object);
  if (old != state)
    for (SketchObject* child : object.children)
      if (const auto follow = OpsOf(*child).parentVisibilityChanged) follow(sketch, *child);
  (void)notify;  // hide and show events reach motions once they exist
  NotifyChanged(sketch);
}

}  // namespace plinthora
