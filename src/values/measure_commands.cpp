#include "values/measure_commands.h"

#include <cmath>
#include <new>

#include "core/construction_rules.h"
#include "core/kind_table.h"
#include "core/undo.h"
#include "text/labels.h"
#include "text/text_objects.h"

namespace plinthora {

namespace {

using C = Construction;

// Points count as collinear while the cross product of (P2 - P1) and (P3 - P1) is within this
// (pixels squared).
constexpr double kCollinearTolerance = 0.0004;
// Points lie on a circle of radius r while |d^2 - r^2| < this * r, d their distance from the centre.
constexpr double kOnCircleTolerance = 0.0008;

bool Is(const Sketch& sketch, const SketchObject* object, Kind kind) { return KindIs(KindOf(sketch, *object), kind); }

bool AllAre(const Sketch& sketch, std::span<SketchObject* const> list, std::initializer_list<Kind> kinds) {
  if (list.empty()) return false;
  for (const SketchObject* object : list) {
    bool fits = false;
    for (Kind kind : kinds) fits = fits || Is(sketch, object, kind);
    if (!fits) return false;
  }
  return true;
}

Vec2 PointAt(const SketchObject* object) {
  const auto* p = std::get_if<PointPayload>(&object->payload);
  return p ? Vec2{p->x, p->y} : Vec2{};
}

bool Collinear(const SketchObject* p1, const SketchObject* p2, const SketchObject* p3) {
  const Vec2 a = PointAt(p1);
  const double cross = Cross(Sub(PointAt(p2), a), Sub(PointAt(p3), a));
  return std::fabs(cross) <= kCollinearTolerance;
}

bool OnCircle(const SketchObject* circleObject, std::span<SketchObject* const> points) {
  const auto* circle = std::get_if<CirclePayload>(&circleObject->payload);
  if (circle == nullptr) return false;
  const double r = circle->radius;
  for (const SketchObject* point : points) {
    const Vec2 d = Sub(PointAt(point), {circle->cx, circle->cy});
    if (!(std::fabs(d.x * d.x + d.y * d.y - r * r) < kOnCircleTolerance * r)) return false;
  }
  return true;
}

// One request per object, each with the object alone (and the system when given).
std::vector<MeasureRequest> OnePerObject(Construction construction, std::span<SketchObject* const> list,
                                         SketchObject* system = nullptr) {
  std::vector<MeasureRequest> requests;
  for (SketchObject* object : list) {
    MeasureRequest request{construction, {object}};
    if (system != nullptr) request.parents.push_back(system);
    requests.push_back(std::move(request));
  }
  return requests;
}

// Arc Angle and Arc Length: one per arc, or a circle (moved to the front) with two or three points
// that lie on it.
std::vector<MeasureRequest> ArcRequests(const Sketch& sketch, Construction construction, std::span<SketchObject* const> list) {
  if (AllAre(sketch, list, {Kind::kArc})) return OnePerObject(construction, list);
  if (list.size() != 3 && list.size() != 4) return {};
  SketchObject* circle = nullptr;
  std::vector<SketchObject*> points;
  for (SketchObject* object : list) {
    if (Is(sketch, object, Kind::kCircle) && circle == nullptr) circle = object;
    else if (Is(sketch, object, Kind::kPoint)) points.push_back(object);
    else return {};
  }
  if (circle == nullptr || !OnCircle(circle, points)) return {};
  std::vector<SketchObject*> parents{circle};
  parents.insert(parents.end(), points.begin(), points.end());
  return {{construction, std::move(parents)}};
}


// With `anySystem` the commands on a coordinate system plan as if one were given (their parents then
// lack it): only the selection is checked.
std::vector<MeasureRequest> Requests(const Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> list,
                                     SketchObject* system, bool anySystem) {
  const bool noSystem = system == nullptr && !anySystem;
  switch (command) {
    case MeasureCommand::kLength:
      return AllAre(sketch, list, {Kind::kSegment}) ? OnePerObject(C::kMeasureLength, list) : std::vector<MeasureRequest>{};
    case MeasureCommand::kDistance:
      if (list.size() != 2) return {};
      if (Is(sketch, list[0], Kind::kPoint) && Is(sketch, list[1], Kind::kPoint))
        return {{C::kMeasureDistance, {list[0], list[1]}}};
      if (Is(sketch, list[0], Kind::kPoint) && Is(sketch, list[1], Kind::kStraightObject))
        return {{C::kMeasureDistanceToStraight, {list[0], list[1]}}};
      if (Is(sketch, list[1], Kind::kPoint) && Is(sketch, list[0], Kind::kStraightObject))
        return {{C::kMeasureDistanceToStraight, {list[1], list[0]}}};
      return {};
    case MeasureCommand::kPerimeter:
      return AllAre(sketch, list, {Kind::kPolygonInterior, Kind::kArcInterior}) ? OnePerObject(C::kMeasurePerimeter, list)
                                                                              : std::vector<MeasureRequest>{};
    case MeasureCommand::kCircumference:
      return AllAre(sketch, list, {Kind::kCircle, Kind::kCircleInterior}) ? OnePerObject(C::kMeasureCircumference, list)
                                                                          : std::vector<MeasureRequest>{};
    case MeasureCommand::kAngle:
      if (list.size() != 3 || !AllAre(sketch, list, {Kind::kPoint})) return {};
      return {{C::kMeasureAngle, {list[0], list[1], list[2]}}};
    case MeasureCommand::kArea:
      return AllAre(sketch, list, {Kind::kInterior, Kind::kArcInterior, Kind::kCircle}) ? OnePerObject(C::kMeasureArea, list)
                                                                                       : std::vector<MeasureRequest>{};
    case MeasureCommand::kArcAngle: return ArcRequests(sketch, C::kMeasureArcAngle, list);
    case MeasureCommand::kArcLength: return ArcRequests(sketch, C::kMeasureArcLength, list);
    case MeasureCommand::kGeometricSlope:
      return AllAre(sketch, list, {Kind::kStraightObject}) ? OnePerObject(C::kMeasureGeometricSlope, list)
                                                           : std::vector<MeasureRequest>{};
    case MeasureCommand::kRadius:
      return AllAre(sketch, list, {Kind::kCircle, Kind::kCircleInterior, Kind::kArc}) ? OnePerObject(C::kMeasureRadius, list)
                                                                                      : std::vector<MeasureRequest>{};
    case MeasureCommand::kRatio:
      if (list.size() == 2 && AllAre(sketch, list, {Kind::kSegment})) return {{C::kMeasureRatio, {list[0], list[1]}}};
      if (list.size() == 3 && AllAre(sketch, list, {Kind::kPoint}) && Collinear(list[0], list[1], list[2]))
        return {{C::kMeasureRatio, {list[0], list[1], list[2]}}};
      return {};
    case MeasureCommand::kCoordinates: {
      if (!AllAre(sketch, list, {Kind::kPoint}) || noSystem) return {};
      const auto* frame = system != nullptr ? CoordinateSystemIf(system->payload) : nullptr;
      const bool polar = frame != nullptr && frame->gridType == 0;
      return OnePerObject(polar ? C::kCoordinatesTextOnSystem : C::kCoordinatesText, list, system);
    }
    case MeasureCommand::kAbscissa:
    case MeasureCommand::kOrdinate:
      if (!AllAre(sketch, list, {Kind::kPoint}) || noSystem) return {};
      return OnePerObject(command == MeasureCommand::kAbscissa ? C::kMeasureAbscissa : C::kMeasureOrdinate, list, system);
    case MeasureCommand::kCoordinateDistance:
      if (list.size() != 2 || !AllAre(sketch, list, {Kind::kPoint}) || noSystem) return {};
      return {{C::kMeasureCoordinateDistance, {list[0], list[1], system}}};
    case MeasureCommand::kSlope:
      if (!AllAre(sketch, list, {Kind::kStraightObject}) || noSystem) return {};
      return OnePerObject(C::kMeasureSlope, list, system);
    case MeasureCommand::kEquation: {
      if (!AllAre(sketch, list, {Kind::kLine, Kind::kCircle}) || noSystem) return {};
      std::vector<MeasureRequest> requests;
      for (SketchObject* object : list) {
        const Construction equation = Is(sketch, object, Kind::kLine) ? C::kLinearEquationText : C::kQuadraticEquationText;
        requests.push_back({equation, {object, system}});
      }
      return requests;
    }
  }
  return {};
}

// The objects whose labels name a measured object: the object itself, or for one named after its
// own parents (a segment AB) those parents (showing its own label would give it a letter of its
// own and rename what measures it).
void CollectMeasured(SketchObject& object, int depth, std::vector<SketchObject*>& out) {
  if (object.objectClass == ObjectClass::kCoordinateSystem || !object.IsShown()) return;
  if (ConstructionInfoOf(object).Has(kFlagDerivedLabel) && depth < 3) {
    for (SketchObject* parent : object.parents) CollectMeasured(*parent, depth + 1, out);
    return;
  }
  out.push_back(&object);
}

}  // namespace

bool NeedsSystem(MeasureCommand command) {
  switch (command) {
    case MeasureCommand::kCoordinates:
    case MeasureCommand::kAbscissa:
    case MeasureCommand::kOrdinate:
    case MeasureCommand::kCoordinateDistance:
    case MeasureCommand::kSlope:
    case MeasureCommand::kEquation: return true;
    default: return false;
  }
}

bool MeasureEnabled(const Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection) {
  return !Requests(sketch, command, selection, nullptr, true).empty();
}

std::vector<MeasureRequest> MeasureRequests(const Sketch& sketch, MeasureCommand command,
                                            std::span<SketchObject* const> selection, SketchObject* system) {
  return Requests(sketch, command, selection, NeedsSystem(command) ? system : nullptr, false);
}

namespace {

// Makes the requests (after `prologue`, whose last object stands for a missing system parent) as
// one undo step, and shows the labels of what they measure as part of it.
BatchOutcome MakeRequests(Sketch& sketch, std::vector<MeasureRequest> requests, std::vector<PartMaker> prologue) {
  BatchOutcome outcome;
  if (requests.empty()) {
    outcome.result = kErrCancelled;
    return outcome;
  }
  const std::size_t before = prologue.size();
  std::vector<SketchObject*> made;
  auto maker = [&](Sketch& page, int i) {
    const auto index = static_cast<std::size_t>(i);
    if (index < before) {
      ConstructOutcome part = prologue[index](page, made);
      made.push_back(part.object);
      return part;
    }
    MeasureRequest& wanted = requests[index - before];
    if (before > 0) {
      // The system made just now is the last parent of a measurement on a system.
      std::erase(wanted.parents, nullptr);
      wanted.parents.push_back(made[before - 1]);
    }
    const ObjectClass objectClass = ResultClass(wanted.construction, wanted.parents);
    const ScreenPoint at = PlaceNewObject(page, ClassInfo(objectClass).attributeGroup);
    ConstructRequest request;
    request.construction = wanted.construction;
    request.parents = wanted.parents;
    ConstructOutcome result = Construct(page, std::move(request));
    if (result.object != nullptr && result.flags == 0) MoveTextTo(*result.object, at.h, at.v);
    made.push_back(result.object);
    return result;
  };
  const std::size_t stepsBefore = sketch.undo.doneCount;
  // A system made on the way is not what the command measures: only the measurements are selected.
  outcome = ConstructBatch(sketch, static_cast<int>(before + requests.size()), maker, kNameFromSelection, true, false,
                           IndexRange{before, requests.size()});
  // The labels the measurements show belong to the measuring step: undoing it hides them again.
  UndoStep* step = sketch.undo.doneCount > stepsBefore ? sketch.undo.LastDone() : nullptr;
  if (IsFailure(outcome.result) || step == nullptr || sketch.options.labelMeasured == 0) return outcome;
  std::vector<SketchObject*> labelled;
  for (SketchObject* measurement : outcome.made) {
    if (measurement->objectClass != ObjectClass::kMeasurement && measurement->objectClass != ObjectClass::kText)
      continue;
    for (SketchObject* parent : measurement->parents) CollectMeasured(*parent, 0, labelled);
  }
  LabelMeasuredObjects(sketch, labelled, *step);
  return outcome;
}

}  // namespace

BatchOutcome RunMeasure(Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection,
                        SketchObject* system) {
  std::vector<MeasureRequest> requests;
  try {
    requests = MeasureRequests(sketch, command, selection, system);
  } catch (const std::bad_alloc&) {
    BatchOutcome outcome;
    outcome.result = kErrNoMemory;
    return outcome;
  }
  return MakeRequests(sketch, std::move(requests), {});
}

BatchOutcome RunMeasureMakingSystem(Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection,
                                    std::vector<PartMaker> systemParts) {
  std::vector<MeasureRequest> requests;
  try {
    // Planned as if a system were given: a new one is square, so coordinates are rectangular.
    if (NeedsSystem(command) && !systemParts.empty()) requests = Requests(sketch, command, selection, nullptr, true);
  } catch (const std::bad_alloc&) {
    BatchOutcome outcome;
    outcome.result = kErrNoMemory;
    return outcome;
  }
  return MakeRequests(sketch, std::move(requests), std::move(systemParts));
}

}  // namespace plinthora
