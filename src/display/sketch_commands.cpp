/*
 * Selects, in one pass over the sketch's objects, everything a given tool works on. The current
 * selection is dropped first, then each existing, shown, selectable object in a nonzero layer that
 * the tool accepts is added.
 */
#include "display/sketch_commands.h"

#include "core/kind_table.h"
#include "core/sketch.h"
#include "display/tracking.h"

namespace plinthora {

void SelectAll(Sketch& sketch, int tool) {
  // Straightedge tools pick the straight class by kind; unknown tools accept every object.
  auto wanted = [&](const SketchObject& o) {
    switch (tool) {
      case kToolPoint: return o.objectClass == ObjectClass::kPoint;
      case kToolCompass: return o.objectClass == ObjectClass::kCircle;
      case kToolSegment: return o.objectClass == ObjectClass::kStraight && KindIs(o.kind, Kind::kSegment);
      case kToolRay: return o.objectClass == ObjectClass::kStraight && KindIs(o.kind, Kind::kRay);
      case kToolLine: return o.objectClass == ObjectClass::kStraight && KindIs(o.kind, Kind::kLine);
      default: return true;
    }
  };
  // Clearing first makes the result replace the selection rather than add to it.
  DeselectAll(sketch);
  for (SketchObject* o : sketch.Objects()) {
    if (!o->Exists() || !o->IsShown() || o->selectable == 0 || !ClassDrawsSelection(o->objectClass)) continue;
    // Objects in layer 0 are skipped, as they are in rectangle selection.
    if (ObjectLayer(*o) == 0 || !wanted(*o)) continue;
    Select(sketch, *o);
  }
}

}  // namespace plinthora
