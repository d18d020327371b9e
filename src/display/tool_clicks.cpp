/*
 * Matches one click of a custom tool against its next given. An object under the pointer is used
 * when the application accepts it; failing that, for a point given, a point is constructed at the
 * click and offered instead.
 */
#include "display/tool_clicks.h"

#include "core/construct.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "display/tracking.h"

namespace plinthora {

Result ClickCustomTool(ToolApplication& application, Vec2 point, bool& matched) {
  matched = false;
  SketchObject* given = application.NextGiven();
  // With no given left, the click is a success that matches nothing.
  if (given == nullptr) return kOk;
  Sketch& sketch = application.Target();
  const HitResult hit = HitTest(sketch, point, false, false);
  // A hit on a label does not count as a hit on its object.
  if (hit.object != nullptr && !(hit.flags & kHitLabel) && application.Accepts(*given, *hit.object)) {
    matched = true;
    return application.MatchGiven(*given, *hit.object, false);
  }
  // Only a point given can be answered by constructing a new object.
  if (!KindIs(Kind::kPoint, given->kind)) return kErrInvalid;
  ConstructOutcome outcome = ConstructPointAt(sketch, point);
  // A null object with no failure result is reported as out of memory.
  if (outcome.object == nullptr) return IsFailure(outcome.result) ? outcome.result : kErrNoMemory;
  if (!application.Accepts(*given, *outcome.object)) {
    // A refused point is deleted only if it was just made; an existing point it found stays.
    if (outcome.flags == 0) DeleteObject(sketch, outcome.object, true);
    return kErrInvalid;
  }
  matched = true;
  // The last argument is true only when the point was newly constructed here.
  return application.MatchGiven(*given, *outcome.object, outcome.flags == 0);
}

}  // namespace plinthora
