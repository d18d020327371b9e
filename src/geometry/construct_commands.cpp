/*
 * Turns construction commands into batches of construction requests. ScriptRequests walks a script
 * table from an entry, reordering the chosen objects and expanding them into one request or one
 * per matching object. ScriptEntryFor picks that entry from the sorts of the chosen objects, and
 * ScriptIsBuilt checks the construction the walk would reach. The other functions build requests
 * for straights through points, intersections and points on paths. Every batch goes through
 * MakeAll, which constructs the requests together and labels new points, inside Guarded.
 */
#include "geometry/construct_commands.h"

#include <algorithm>
#include <new>

#include "core/kind_table.h"
#include "geometry/intersections.h"
#include "text/labels.h"

namespace plinthora {

namespace {

enum ScriptStep : std::uint8_t {
  kStepConstruct = 0,
  kStepClassToFront = 1,
  kStepEachOfClass = 2,
  kStepEachOfKind = 3,
  kStepMarkedSystem = 4,
  kStepSystemFromValues = 5,
};

// Runs `build` (which gathers the requests and makes them) as an engine entry point.
template <typename Build>
BatchOutcome Guarded(Build build) {
  // Only std::bad_alloc is turned into kErrNoMemory; any other exception passes to the caller.
  try {
    return build();
  } catch (const std::bad_alloc&) {
    BatchOutcome failed;
    failed.result = kErrNoMemory;
    return failed;
  }
}

BatchOutcome MakeAll(Sketch& sketch, std::vector<ConstructRequest> requests) {
  // Each index moves its request out, so each request can be made only once.
  auto maker = [&](Sketch& target, int i) { return Construct(target, std::move(requests[static_cast<std::size_t>(i)])); };
  BatchOutcome batch = ConstructBatch(sketch, static_cast<int>(requests.size()), maker, kNameFromSelection, true, false);
  // New points are labelled only when the batch did not fail.
  if (!IsFailure(batch.result)) LabelNewPoints(sketch, batch.made);
  return batch;
}

ConstructRequest Request(Construction construction, std::vector<SketchObject*> parents) {
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  return request;
}

}  // namespace

std::vector<ConstructRequest> ScriptRequests(const Sketch& sketch, int entry, std::vector<SketchObject*> list) {
  std::vector<ConstructRequest> requests;
  const auto& table = kConstructScriptTable;
  // A negative entry starts past the end of the table and gives no requests; operand reads -1 past
  // the end.
  std::size_t at = entry >= 0 ? static_cast<std::size_t>(entry) : table.size();
  auto operand = [&](std::size_t offset) -> int { return at + offset < table.size() ? table[at + offset] : -1; };
  while (at < table.size()) {
    switch (table[at]) {
      case kStepConstruct:
        // A construct step ends the script with one request whose parents are the whole list in
        // its current order; an unknown construction number yields no request.
        if (const auto construction = ConstructionFromNumber(operand(1))) requests.push_back(Request(*construction, list));
        return requests;
      case kStepClassToFront: {
        const std::optional<ObjectClass> objectClass = ClassFromFileCode(operand(1));
        auto first = std::find_if(list.begin(), list.end(), [&](SketchObject* o) { return o->objectClass == objectClass; });
        // Rotating [begin, first + 1) brings the first object of the class to the front and shifts
        // those before it back one place: [A, B, C] with C the first circle becomes [C, A, B].
        // Without a match the list is unchanged.
        if (first != list.end()) std::rotate(list.begin(), first, first + 1);
        at += 2;
        break;
      }
      case kStepEachOfClass:
      case kStepEachOfKind: {
        // The same operand is read both as a class code and as a kind number; byClass decides
        // which one the match uses.
        const bool byClass = table[at] == kStepEachOfClass;
        const std::optional<ObjectClass> selectedClass = ClassFromFileCode(operand(1));
        const std::optional<Kind> selectedKind = KindFromNumber(operand(1));
        const std::optional<Construction> found = ConstructionFromNumber(operand(2));
        if (!found) return requests;
        const Construction construction = *found;
        std::vector<std::size_t> matches;
        for (std::size_t i = 0; i < list.size(); ++i) {
          const bool match = byClass ? list[i]->objectClass == selectedClass
                                     : selectedKind && KindIs(KindOf(sketch, *list[i]), *selectedKind);
          if (match) matches.push_back(i);
        }
        // With fewer than two matches the construction takes the whole list at once.
        if (matches.size() < 2) {
          requests.push_back(Request(construction, list));
          return requests;
        }
        // Each match gets its own request, taking the place of the first match while the other
        // matches are left out: [P, L1, L2] with both lines matching gives [P, L1] and [P, L2].
        for (std::size_t match : matches) {
          std::vector<SketchObject*> parents;
          for (std::size_t i = 0; i < list.size(); ++i) {
            if (i == matches.front()) parents.push_back(list[match]);
            else if (std::find(matches.begin(), matches.end(), i) == matches.end()) parents.push_back(list[i]);
          }
          requests.push_back(Request(construction, std::move(parents)));
        }
        return requests;
      }
      default:
        // Steps 4 and 5 append coordinate systems; they take effect once coordinate systems exist.
        at += 1;
        break;
    }
  }
  return requests;
}

namespace {

bool Computed(std::optional<Construction> construction) {
  if (!construction) return false;
  const ConstructionInfo& info = ConstructionInfoOf(*construction);
  // A construction counts as available when its table entry is built and has a recompute function.
  return info.built && info.recompute != nullptr;
}

}  // namespace

// Walks the same steps as ScriptRequests without objects and reports on the construction the walk
// ends on. Coordinate-system steps also require the coordinate-system construction. A negative
// entry, or a walk that runs off the table, gives false.
bool ScriptIsBuilt(int entry) {
  const auto& table = kConstructScriptTable;
  if (entry < 0) return false;
  std::size_t at = static_cast<std::size_t>(entry);
  auto operand = [&](std::size_t offset) -> int { return at + offset < table.size() ? table[at + offset] : -1; };
  while (at < table.size()) {
    switch (table[at]) {
      case kStepConstruct:
        return Computed(ConstructionFromNumber(operand(1)));
      case kStepClassToFront:
        at += 2;
        break;
      case kStepEachOfClass:
      case kStepEachOfKind:
        return Computed(ConstructionFromNumber(operand(2)));
      case kStepMarkedSystem:
      case kStepSystemFromValues:
        if (!Computed(Construction::kCoordinateSystem)) return false;
        at += 1;
        break;
      default:
        at += 1;
        break;
    }
  }
  return false;
}

BatchOutcome RunConstructScript(Sketch& sketch, int entry, std::vector<SketchObject*> list) {
  return Guarded([&] { return MakeAll(sketch, ScriptRequests(sketch, entry, std::move(list))); });
}

// Each tally is tested on its own, so one object may add to several. The equality checks below
// demand that the list holds only the wanted sorts, and -1 means no script fits.
int ScriptEntryFor(const Sketch& sketch, ConstructCommand command, std::span<SketchObject* const> list) {
  std::size_t points = 0, straights = 0, segments = 0, distances = 0, circles = 0, arcs = 0;
  for (const SketchObject* object : list) {
    const Kind kind = KindOf(sketch, *object);
    if (KindIs(kind, Kind::kPoint)) ++points;
    if (KindIs(kind, Kind::kStraightObject)) ++straights;
    if (KindIs(kind, Kind::kSegment)) ++segments;
    if (KindIs(kind, Kind::kDistance)) ++distances;
    if (object->objectClass == ObjectClass::kCircle) ++circles;
    if (object->objectClass == ObjectClass::kArc) ++arcs;
  }
  const std::size_t count = list.size();
  switch (command) {
    case ConstructCommand::kPerpendicular:
    case ConstructCommand::kParallel: {
      const bool perpendicular = command == ConstructCommand::kPerpendicular;
      if (points + straights != count) return -1;
      // One point with one or more straights picks the singular script, and two or more points
      // with exactly one straight the plural one; two points with two straights fit neither.
      if (points == 1 && straights >= 1) return perpendicular ? kScriptPerpendicular : kScriptParallel;
      if (points >= 2 && straights == 1) return perpendicular ? kScriptPerpendiculars : kScriptParallels;
      return -1;
    }
    case ConstructCommand::kMidpoint:
      return count >= 1 && segments == count ? kScriptMidpoints : -1;
    case ConstructCommand::kCircleByCentreAndPoint:
      // Two entries that are the same object are refused.
      return count == 2 && points == 2 && list[0] != list[1] ? kScriptCircleByPoint : -1;
    case ConstructCommand::kCircleByCentreAndRadius:
      if (points + distances != count) return -1;
      if (points == 1 && distances >= 1) return kScriptCircleByRadius;
      if (points >= 2 && distances == 1) return kScriptCirclesByRadius;
      return -1;
    case ConstructCommand::kAngleBisector:
      return count == 3 && points == 3 ? kScriptBisector : -1;
    case ConstructCommand::kInterior:
      // Three or more points make a polygon interior; otherwise a list made only of circles picks
      // circle interiors.
      if (count >= 3 && points == count) return kScriptPolygonInterior;
      if (count >= 1 && circles == count) return kScriptCircleInteriors;
      return -1;
    case ConstructCommand::kArcOnCircle:
      if (count == 3 && circles == 1 && points == 2) return kScriptArcOnCircle;
      if (count == 3 && points == 3) return kScriptArcOnCircleByPoints;
      return -1;
    case ConstructCommand::kArcThroughPoints:
      return count == 3 && points == 3 ? kScriptArcThroughPoints : -1;
    case ConstructCommand::kArcSector:
      return count >= 1 && arcs == count ? kScriptArcSectors : -1;
    case ConstructCommand::kArcSegment:
      return count >= 1 && arcs == count ? kScriptArcSegments : -1;
  }
  return -1;
}

BatchOutcome ConstructStraightsByPoints(Sketch& sketch, Construction construction, std::span<SketchObject* const> points) {
  return Guarded([&] {
    std::vector<ConstructRequest> requests;
    // Three or more points form a closed chain, each joined to the next and the last to the first,
    // so A, B, C give AB, BC, CA. Fewer than two points give an empty batch.
    if (points.size() == 2) {
      requests.push_back(Request(construction, {points[0], points[1]}));
    } else if (points.size() >= 3) {
      for (std::size_t i = 0; i < points.size(); ++i)
        requests.push_back(Request(construction, {points[i], points[(i + 1) % points.size()]}));
    }
    return MakeAll(sketch, std::move(requests));
  });
}

namespace {

bool IsStraightObject(const SketchObject& o) { return o.objectClass == ObjectClass::kStraight || o.objectClass == ObjectClass::kAxis; }
bool IsCircleOrArc(const SketchObject& o) { return o.objectClass == ObjectClass::kCircle || o.objectClass == ObjectClass::kArc; }

}  // namespace

IntersectionPlan PlanIntersections(SketchObject& a, SketchObject& b, int side) {
  IntersectionPlan plan;
  // An object is never intersected with itself; the plan keeps count 0.
  if (&a == &b) return plan;
  // Two straights meet once, so one construction is planned. A straight and a curve always put the
  // straight first among the parents.
  if (IsStraightObject(a) && IsStraightObject(b)) {
    plan.parents = {&a, &b};
    plan.constructions = {Construction::kIntersectStraights, Construction::kIntersectStraights};
    plan.count = 1;
    return plan;
  }
  if (IsStraightObject(a) && IsCircleOrArc(b)) {
    plan.parents = {&a, &b};
    plan.constructions = {Construction::kIntersectStraightCurveFirst, Construction::kIntersectStraightCurveSecond};
  } else if (IsStraightObject(b) && IsCircleOrArc(a)) {
    plan.parents = {&b, &a};
    plan.constructions = {Construction::kIntersectStraightCurveFirst, Construction::kIntersectStraightCurveSecond};
  } else if (IsCircleOrArc(a) && IsCircleOrArc(b)) {
    plan.parents = {&a, &b};
    plan.constructions = {Construction::kIntersectCurvesFirst, Construction::kIntersectCurvesSecond};
  } else {
    return plan;
  }
  plan.count = 2;
  // A nonzero side keeps one construction: positive keeps the first, negative copies the second
  // into slot 0.
  if (side != 0) {
    if (side < 0) plan.constructions[0] = plan.constructions[1];
    plan.count = 1;
    return plan;
  }
  // Both sides now, each without falling back on the other: when exactly one gives a point, only
  // that construction is made.
  const bool first = IntersectionPoint(plan.constructions[0], *plan.parents[0], *plan.parents[1], false).has_value();
  const bool second = IntersectionPoint(plan.constructions[1], *plan.parents[0], *plan.parents[1], false).has_value();
  // When both or neither give a point, both constructions stay planned, so a line missing a circle
  // still makes two requests.
  if (first != second) {
    if (second) plan.constructions[0] = plan.constructions[1];
    plan.count = 1;
  }
  return plan;
}

BatchOutcome ConstructIntersections(Sketch& sketch, SketchObject& a, SketchObject& b, int side) {
  const IntersectionPlan plan = PlanIntersections(a, b, side);
  // An empty plan reports kErrCancelled without running a batch.
  if (plan.count == 0) {
    BatchOutcome nothing;
    nothing.result = kErrCancelled;
    return nothing;
  }
  return Guarded([&] {
    std::vector<ConstructRequest> requests;
    for (int i = 0; i < plan.count; ++i)
      requests.push_back(Request(plan.constructions[static_cast<std::size_t>(i)], {plan.parents[0], plan.parents[1]}));
    return MakeAll(sketch, std::move(requests));
  });
}

BatchOutcome ConstructPointsOnPaths(Sketch& sketch, std::span<SketchObject* const> paths) {
  return Guarded([&] {
    std::vector<ConstructRequest> requests;
    for (SketchObject* path : paths) {
      PathParameter parameter;
      Vec2 point;
      // Paths for which RandomParameter finds no parameter are skipped rather than failing the
      // batch; it is told whether the sketch has a window and its visible area.
      if (!RandomParameter(*path, sketch.window != nullptr, sketch.visibleArea, parameter, point)) continue;
      ConstructRequest request = Request(Construction::kPointOnPath, {path});
      request.data = EncodeParameter(PathTypeOf(*path), parameter);
      requests.push_back(std::move(request));
    }
    return MakeAll(sketch, std::move(requests));
  });
}

BatchOutcome ConstructPointOnPath(Sketch& sketch, SketchObject& path, const PathParameter& parameter) {
  return Guarded([&] {
    std::vector<ConstructRequest> requests;
    ConstructRequest request = Request(Construction::kPointOnPath, {&path});
    // The parameter is encoded in the request's data according to the path's type, as in
    // ConstructPointsOnPaths.
    request.data = EncodeParameter(PathTypeOf(path), parameter);
    requests.push_back(std::move(request));
    return MakeAll(sketch, std::move(requests));
  });
}

}  // namespace plinthora
