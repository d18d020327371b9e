#include "display/sketch_commands.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/construct.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "display/tracking.h"
#include "geometry/construct_commands.h"
#include "geometry/intersections.h"
#include "geometry/path_types.h"

namespace plinthora {

namespace {

bool IsPoint(const Sketch& sketch, const SketchObject* o) { return KindIs(KindOf(sketch, *o), Kind::kPoint); }

// Two points that are distinct objects at distinct places, or three or more points.
bool PointsForStraights(const Sketch& sketch, const std::vector<SketchObject*>& list) {
  if (list.size() < 2 || !std::all_of(list.begin(), list.end(), [&](SketchObject* o) { return IsPoint(sketch, o); }))
    return false;
  if (list.size() > 2) return true;
  const PointPayload& a = list[0]->point();
  const PointPayload& b = list[1]->point();
  return list[0] != list[1] && (a.x != b.x || a.y != b.y);
}

Construction StraightConstruction(SelectionCommand command) {
  switch (command) {
    case SelectionCommand::kRay: return Construction::kRay;
    case SelectionCommand::kLine: return Construction::kLine;
    default: return Construction::kSegment;
  }
}

// Whether the two objects meet now, on either side.
bool Meet(SketchObject& a, SketchObject& b) {
  const IntersectionPlan plan = PlanIntersections(a, b);
  for (int i = 0; i < plan.count; ++i)
    if (IntersectionPoint(plan.constructions[static_cast<std::size_t>(i)], *plan.parents[0], *plan.parents[1], false))
      return true;
  return false;
}

// The construct script a script-driven command runs for the selection, or -1.
int ScriptFor(const Sketch& sketch, SelectionCommand command, const std::vector<SketchObject*>& list) {
  switch (command) {
    case SelectionCommand::kMidpoint: return ScriptEntryFor(sketch, ConstructCommand::kMidpoint, list);
    case SelectionCommand::kParallel: return ScriptEntryFor(sketch, ConstructCommand::kParallel, list);
    case SelectionCommand::kPerpendicular: return ScriptEntryFor(sketch, ConstructCommand::kPerpendicular, list);
    case SelectionCommand::kAngleBisector: return ScriptEntryFor(sketch, ConstructCommand::kAngleBisector, list);
    case SelectionCommand::kCircleByCentreAndPoint:
      return ScriptEntryFor(sketch, ConstructCommand::kCircleByCentreAndPoint, list);
    case SelectionCommand::kCircleByCentreAndRadius:
      return ScriptEntryFor(sketch, ConstructCommand::kCircleByCentreAndRadius, list);
    case SelectionCommand::kArcOnCircle: return ScriptEntryFor(sketch, ConstructCommand::kArcOnCircle, list);
    case SelectionCommand::kArcThroughPoints: return ScriptEntryFor(sketch, ConstructCommand::kArcThroughPoints, list);
    case SelectionCommand::kInterior: {
      const int entry = ScriptEntryFor(sketch, ConstructCommand::kInterior, list);
      // Arcs make arc sectors, the interior bounded by the arc and its radii.
      return entry >= 0 ? entry : ScriptEntryFor(sketch, ConstructCommand::kArcSector, list);
    }
    default: return -1;
  }
}

}  // namespace

bool CommandApplies(const Sketch& sketch, SelectionCommand command) {
  const std::vector<SketchObject*> list = SelectionArray(sketch);
  switch (command) {
    case SelectionCommand::kPointOnObject:
      return !list.empty() &&
             std::all_of(list.begin(), list.end(), [](SketchObject* o) { return PathTypeOf(*o) != kPathNone; });
    case SelectionCommand::kIntersection:
      return list.size() == 2 && Meet(*list[0], *list[1]);
    case SelectionCommand::kSegment:
    case SelectionCommand::kRay:
    case SelectionCommand::kLine:
      return PointsForStraights(sketch, list);
    default:
      return ScriptFor(sketch, command, list) >= 0;
  }
}

Result RunSelectionCommand(Sketch& sketch, SelectionCommand command) {
  try {
    if (!CommandApplies(sketch, command)) return kErrCancelled;
    const std::vector<SketchObject*> list = SelectionArray(sketch);
    BatchOutcome outcome;
    switch (command) {
      case SelectionCommand::kPointOnObject:
        outcome = ConstructPointsOnPaths(sketch, list);
        break;
      case SelectionCommand::kIntersection:
        outcome = ConstructIntersections(sketch, *list[0], *list[1]);
        break;
      case SelectionCommand::kSegment:
      case SelectionCommand::kRay:
      case SelectionCommand::kLine:
        outcome = ConstructStraightsByPoints(sketch, StraightConstruction(command), list);
        break;
      default:
        outcome = RunConstructScript(sketch, ScriptFor(sketch, command, list), list);
        break;
    }
    return outcome.result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

void SelectAll(Sketch& sketch, int tool) {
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
  DeselectAll(sketch);
  for (SketchObject* o : sketch.Objects()) {
    if (!o->Exists() || !o->IsShown() || o->selectable == 0 || !ClassDrawsSelection(o->objectClass)) continue;
    if (ObjectLayer(*o) == 0 || !wanted(*o)) continue;
    Select(sketch, *o);
  }
}

}  // namespace plinthora
