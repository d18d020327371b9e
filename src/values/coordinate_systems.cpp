/*
 * Recomputes the objects that make up a coordinate system, and the step sizes they draw with. Unit
 * points are placed from an origin and a distance that is stored or borrowed. Axes take their
 * origin, orientation and unit length from their parents and derive a tick layout through
 * StepInRange. The system object takes ox, oy, ux and uy from two axes of opposite orientation and
 * derives its grid steps, and plotted points map typed or stored coordinates to pixels through the
 * system in their last parent. Dragging writes a unit point's distance into its construction data,
 * the same words the Transfer functions read and write.
 */
#include "values/coordinate_systems.h"

#include <cmath>
#include <numbers>

#include "core/data_words.h"
#include "geometry/straight.h"
#include "geometry/value_parents.h"
#include "values/units.h"

namespace plinthora {

namespace {

using C = Construction;

// The two defining points of an axis lie this far from the origin, on either side.
constexpr double kAxisPointOffset = 100;
// A system's bounds: it draws its grid wherever the window shows.
constexpr std::int16_t kSystemBoundsLimit = 20000;
// A dragged point snaps only to a grid point closer than this, in pixels, in x and in y.
constexpr double kSnapReach = 100;

Vec2 PointAt(const SketchObject& object) { return {object.point().x, object.point().y}; }

// Every recompute here places points through this: it writes the position, then lets the object's
// class refresh its screen geometry if the class provides that operation.
void PlacePoint(SketchObject& object, Vec2 p) {
  object.point() = {p.x, p.y};
  if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
}

// A point `distance` pixels from `origin` along the x axis (to the right) or the y axis (upwards).
Vec2 AlongAxis(Vec2 origin, bool horizontal, double distance) {
  return horizontal ? Vec2{origin.x + distance, origin.y} : Vec2{origin.x, origin.y - distance};
}

// The distance is one double held in the first two words of the construction data; StoreDistance
// replaces the whole data list with those words.
double StoredDistance(const SketchObject& object) { return WordsDouble(object.constructionData.Entries(), 0); }

void StoreDistance(SketchObject& object, double distance) {
  const auto words = DoubleToWords(distance);
  object.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
}

// A null parent counts as missing, so recomputation stops instead of dereferencing it.
bool AllExist(std::span<SketchObject* const> parents) {
  for (const SketchObject* parent : parents)
    if (parent == nullptr || !parent->Exists()) return false;
  return true;
}

}  // namespace

// Example: 30 pixels per unit in 35..87.5 doubles once to 60 (two units, mantissa 2), while 100
// pixels halves to 50 (half a unit, mantissa 5).
double StepInRange(double unitLength, double low, double high, int* mantissa) {
  // The cycle 1 -> 2 -> 5 -> 10 upwards and 1 -> 0.5 -> 0.2 -> 0.1 downwards, tracked by the
  // mantissa of the current step in units.
  int m = 1;
  double step = unitLength;
  // A non-positive, NaN or infinite length could never reach the range, so it is returned
  // unchanged with mantissa 1.
  if (!(step > 0) || !std::isfinite(step)) {
    if (mantissa) *mantissa = 1;
    return step;
  }
  while (step < low) {
    // Going up from mantissa 2 to 5 is a factor of 2.5; every other step up doubles.
    const double factor = m == 2 ? 2.5 : 2;
    m = m == 1 ? 2 : m == 2 ? 5 : 1;
    step *= factor;
  }
  while (step > high) {
    // Going down from 5 to 2 is a factor of 0.4; going from 1 to 0.5 or from 2 to 1 halves.
    const double factor = m == 5 ? 0.4 : 0.5;
    m = m == 1 ? 5 : m == 5 ? 2 : 1;
    step *= factor;
  }
  if (mantissa) *mantissa = m;
  return step;
}

void GridSteps(CoordinateSystemPayload& system) {
  if (system.gridType != kGridPolar) {
    system.gridStepX = StepInRange(system.ux, 35, 87.5);
    system.gridStepY = StepInRange(system.uy, 35, 87.5);
    return;
  }
  double x = system.ux, y = system.uy;
  // Both steps are scaled by the same factors, so their ratio ux / uy is kept; non-positive or
  // non-finite units are copied unchanged.
  if (x > 0 && y > 0 && std::isfinite(x * y)) {
    static constexpr double kDown[] = {0.5, 0.5, 0.4};
    static constexpr double kUp[] = {2, 2.5, 2};
    // Shrinks until the cell is at most 500 square pixels, then grows until it reaches 500 with
    // both sides at least 15. Example: ux = uy = 40 gives 1600, halves to 20 by 20 (400), then
    // doubles back to 40 by 40.
    for (int i = 0; x * y > 500; ++i) {
      x *= kDown[i % 3];
      y *= kDown[i % 3];
    }
    for (int i = 0; x * y < 500 || x < 15 || y < 15; ++i) {
      x *= kUp[i % 3];
      y *= kUp[i % 3];
    }
  }
  system.gridStepX = x;
  system.gridStepY = y;
}

// Example: 30 pixels per unit shrinks to 15, then 6 pixels, one tick per 0.2 units with mantissa
// 2; marks then fall every 5 ticks (one unit), and an x axis is numbered every 25 ticks (five
// units).
TickLayout AxisTickLayout(double unitLength, bool horizontal) {
  TickLayout layout;
  int m = 1;
  layout.spacing = StepInRange(unitLength, 3.5, 8.75, &m);
  layout.markPeriod = m == 5 ? 2 : 5;
  layout.numberPeriod = !horizontal ? 10 : m == 2 ? 25 : 20;
  return layout;
}

bool UnitPointIsHorizontal(const SketchObject& unitPoint) {
  // Unit points made perpendicular to another follow a chain that ends at a point on an axis; the
  // depth guard only protects against a damaged document.
  const SketchObject* point = &unitPoint;
  // Each step through a perpendicular unit point, whose parent 1 lies on the other axis, flips the
  // answer.
  bool flipped = false;
  for (int depth = 0; depth < 8 && point != nullptr; ++depth) {
    switch (point->construction) {
      case C::kUnitPointOnHorizontalAxis: return !flipped;
      case C::kUnitPointOnVerticalAxis: return flipped;
      case C::kUnitPointSquare:
      case C::kUnitPointAtDistance:
        // A perpendicular point lacking its second parent counts as horizontal, adjusted by the
        // flips made so far.
        if (point->ParentCount() < 2) return !flipped;
        point = point->Parent(1);
        flipped = !flipped;
        break;
      case C::kUnitPointAtAxisUnit:
      case C::kUnitPointOnAxisAtDistance: {
        const SketchObject* axis = point->ParentCount() > 0 ? point->Parent(0) : nullptr;
        // A missing or non-axis parent counts as horizontal.
        const bool horizontal = axis == nullptr || axis->objectClass != ObjectClass::kAxis || axis->straight().horizontal != 0;
        return horizontal != flipped;
      }
      default: return !flipped;
    }
  }
  // Reached only when the chain is deeper than 8 steps.
  return !flipped;
}

std::optional<Vec2> SnapPointToGrid(const CoordinateSystemPayload& system, Vec2 point) {
  // The negated comparisons reject zero, negative and NaN units; no snapping is done then.
  if (!(system.ux > 0) || !(system.uy > 0)) return std::nullopt;
  // In units, with y still growing downwards.
  const double x = (point.x - system.ox) / system.ux;
  const double y = (point.y - system.oy) / system.uy;
  if (x == 0 && y == 0) return std::nullopt;
  Vec2 candidate;
  if (system.gridType != kGridPolar) {
    // Rounds to whole units (ux, uy), not to the drawn grid steps; floor(x + 0.5) rounds halves
    // upwards.
    candidate = {system.ox + system.ux * std::floor(x + 0.5), system.oy + system.uy * std::floor(y + 0.5)};
  } else {
    const double rho = std::floor(std::sqrt(x * x + y * y) + 0.5);
    // y is negated because it grows downwards. Example: 3.2 units right and 0.9 up give radius
    // 3.32, rounded to 3, and 0.274 radians, 1.05 steps of pi/12, rounded to 15 degrees.
    const double alpha = rho != 0 ? std::floor(std::atan2(-y, x) * 12 / std::numbers::pi + 0.5) * std::numbers::pi / 12 : 0;
    candidate = {system.ox + rho * std::cos(alpha) * system.ux, system.oy - rho * std::sin(alpha) * system.uy};
  }
  // The negated test also rejects a NaN candidate.
  if (!(std::fabs(candidate.x - point.x) < kSnapReach) || !(std::fabs(candidate.y - point.y) < kSnapReach))
    return std::nullopt;
  return candidate;
}

bool KeepDraggedUnitPoint(SketchObject& point, Vec2& p) {
  const C construction = point.construction;
  if (construction != C::kUnitPointOnHorizontalAxis && construction != C::kUnitPointOnVerticalAxis &&
      construction != C::kUnitPointAtDistance && construction != C::kUnitPointOnAxisAtDistance)
    return false;
  // Parent 0 supplies the origin: an axis's origin or a point's position.
  if (point.ParentCount() < 1) return false;
  const SketchObject& first = *point.Parent(0);
  Vec2 origin;
  if (first.objectClass == ObjectClass::kAxis) origin = {first.straight().originX, first.straight().originY};
  else if (first.objectClass == ObjectClass::kPoint) origin = PointAt(first);
  else return false;
  const bool horizontal = UnitPointIsHorizontal(point);
  // A signed distance along the axis's positive direction, upward for the y axis; a negative one
  // is stored too, and an axis built by this point then gets a non-positive unit and does not
  // exist.
  const double distance = horizontal ? p.x - origin.x : origin.y - p.y;
  StoreDistance(point, distance);
  // p is moved onto the axis, so the perpendicular part of the drag is dropped.
  p = AlongAxis(origin, horizontal, distance);
  return true;
}

bool IsAnimatableUnitPoint(const SketchObject& point) {
  return point.construction == C::kUnitPointOnHorizontalAxis || point.construction == C::kUnitPointOnVerticalAxis ||
         point.construction == C::kUnitPointAtDistance;
}

double UnitPointDistance(const SketchObject& point) { return StoredDistance(point); }

void SetUnitPointDistance(SketchObject& point, double distance) { StoreDistance(point, distance); }

namespace {

// Unit points that keep the distance they are dragged to.
bool KeepsOwnDistance(const SketchObject& point) {
  switch (point.construction) {
    case C::kUnitPointOnHorizontalAxis:
    case C::kUnitPointOnVerticalAxis:
    case C::kUnitPointAtDistance:
    case C::kUnitPointOnAxisAtDistance: return true;
    default: return false;
  }
}

}  // namespace

// The hand-over check only decides whether the drag is allowed; its outputs are discarded, and the
// axis's own unit point is returned.
Result AxisDragTarget(SketchObject& axis, SketchObject*& unitPoint) {
  unitPoint = nullptr;
  if (axis.construction != C::kAxisByUnitPoint || axis.ParentCount() < 2) return kErrFixedUnitLength;
  SketchObject* point = axis.Parent(1);
  SketchObject* first = nullptr;
  TransformRecord turn;
  if (!KeepsOwnDistance(*point) && !SquareUnitPointHandOver(*point, first, turn)) return kErrFixedUnitLength;
  unitPoint = point;
  return kOk;
}

bool SquareUnitPointHandOver(const SketchObject& point, SketchObject*& first, TransformRecord& turn) {
  first = nullptr;
  if (point.construction != C::kUnitPointSquare || point.ParentCount() < 2) return false;
  SketchObject* origin = point.Parent(0);
  SketchObject* other = point.Parent(1);
  if (origin->objectClass != ObjectClass::kPoint || !KeepsOwnDistance(*other)) return false;
  turn = TransformRecord{};
  turn.cx = origin->point().x;
  turn.cy = origin->point().y;
  // From the x axis a quarter turn anticlockwise on the screen (to the y axis going up), from the
  // y axis a quarter turn clockwise.
  turn.c = 0;
  turn.s = UnitPointIsHorizontal(*other) ? -1 : 1;
  first = other;
  return true;
}

// exists is cleared first and set only once a handled construction has placed the point, so every
// early return leaves it not existing.
void RecomputeUnitPoint(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  object.exists = 0;
  if (parents.empty() || !AllExist(parents)) return;
  const SketchObject& first = *parents[0];
  // Taken from the object's own construction chain, not from its parents' positions.
  const bool horizontal = UnitPointIsHorizontal(object);
  switch (object.construction) {
    case C::kUnitPointOnHorizontalAxis:
    case C::kUnitPointOnVerticalAxis:
      PlacePoint(object, AlongAxis(PointAt(first), horizontal, StoredDistance(object)));
      break;
    case C::kUnitPointSquare: {
      if (parents.size() < 2) return;
      const Vec2 origin = PointAt(first);
      const Vec2 other = PointAt(*parents[1]);
      // Lays the Euclidean distance from the origin to the other unit point along this point's own
      // axis, so both axes get the same pixels per unit.
      PlacePoint(object, AlongAxis(origin, horizontal, std::hypot(other.x - origin.x, other.y - origin.y)));
      break;
    }
    case C::kUnitPointAtDistance:
      PlacePoint(object, AlongAxis(PointAt(first), horizontal, StoredDistance(object)));
      break;
    case C::kUnitPointAtAxisUnit:
    case C::kUnitPointOnAxisAtDistance: {
      if (first.objectClass != ObjectClass::kAxis) return;
      const StraightPayload& axis = first.straight();
      // At the axis unit, the point sits one unit from the origin; otherwise it sits at its stored
      // distance.
      const double distance = object.construction == C::kUnitPointAtAxisUnit ? axis.unitLength : StoredDistance(object);
      PlacePoint(object, AlongAxis({axis.originX, axis.originY}, axis.horizontal != 0, distance));
      break;
    }
    default: return;
  }
  object.exists = 1;
}

void RecomputeAxis(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  object.exists = 0;
  if (parents.empty() || !AllExist(parents)) return;
  StraightPayload& axis = object.straight();
  double unit = 0;
  Vec2 origin;
  switch (object.construction) {
    case C::kAxisByUnitPoint: {
      if (parents.size() < 2) return;
      origin = PointAt(*parents[0]);
      const Vec2 unitPoint = PointAt(*parents[1]);
      // Only this construction sets the orientation; the other constructions keep the axis's
      // stored horizontal flag.
      axis.horizontal = UnitPointIsHorizontal(*parents[1]) ? 1 : 0;
      // A unit point left of or below the origin gives a negative unit, which the check after the
      // switch rejects.
      unit = axis.horizontal ? unitPoint.x - origin.x : origin.y - unitPoint.y;
      break;
    }
    case C::kAxisByUnitDistance: {
      if (parents.size() < 2) return;
      origin = PointAt(*parents[0]);
      // A straight parent gives the length of its direction vector in pixels; any other parent
      // must give a finite value, which is converted from sketch distance units.
      if (const std::optional<StraightDatum> segment = StraightDataOf(*parents[1])) {
        const Vec2 d = segment->Direction();
        unit = std::hypot(d.x, d.y);
      } else {
        const std::optional<double> value = ObjectValue(*parents[1]);
        if (!value || !std::isfinite(*value)) return;
        unit = DistanceToSketchUnits(sketch, *value);
      }
      break;
    }
    case C::kAxisByUnitCircle: {
      const CirclePayload* circle = std::get_if<CirclePayload>(&parents[0]->payload);
      if (circle == nullptr) return;
      origin = {circle->cx, circle->cy};
      unit = circle->radius;
      break;
    }
    default: return;
  }
  if (!(unit > 0) || !std::isfinite(unit)) return;
  axis.unitLength = unit;
  axis.originX = origin.x;
  axis.originY = origin.y;
  const Vec2 direction = axis.horizontal ? Vec2{1, 0} : Vec2{0, -1};
  // For the y axis the direction (0, -1) points up the screen.
  axis.x1 = origin.x - kAxisPointOffset * direction.x;
  axis.y1 = origin.y - kAxisPointOffset * direction.y;
  axis.x2 = origin.x + kAxisPointOffset * direction.x;
  axis.y2 = origin.y + kAxisPointOffset * direction.y;
  const TickLayout ticks = AxisTickLayout(unit, axis.horizontal != 0);
  axis.tickSpacing = ticks.spacing;
  axis.markPeriod = ticks.markPeriod;
  axis.numberPeriod = ticks.numberPeriod;
  // exists is set before FinishStraight receives it; the screen geometry is refreshed only when
  // FinishStraight returns true.
  object.exists = 1;
  if (FinishStraight(axis, object.exists))
    if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
}

void RecomputeCoordinateSystem(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  CoordinateSystemPayload* system = std::get_if<CoordinateSystemPayload>(&object.payload);
  if (system == nullptr) return;
  object.exists = 0;
  // The origin comes from parent 0 whichever orientation it has; ux comes from the horizontal axis
  // and uy from the vertical one.
  if (parents.size() >= 2 && AllExist(parents) && parents[0]->objectClass == ObjectClass::kAxis &&
      parents[1]->objectClass == ObjectClass::kAxis) {
    const StraightPayload& first = parents[0]->straight();
    const StraightPayload& second = parents[1]->straight();
    if ((first.horizontal != 0) != (second.horizontal != 0)) {
      const StraightPayload& horizontal = first.horizontal ? first : second;
      const StraightPayload& vertical = first.horizontal ? second : first;
      system->ox = first.originX;
      system->oy = first.originY;
      system->ux = horizontal.unitLength;
      system->uy = vertical.unitLength;
      GridSteps(*system);
      object.exists = 1;
    }
  }
  // The payload's existed flag mirrors exists, and the bounds are set whether or not the system
  // exists.
  system->existed = object.exists;
  object.bounds = object.extentBounds = Rect16{static_cast<std::int16_t>(-kSystemBoundsLimit),
                                               static_cast<std::int16_t>(-kSystemBoundsLimit), kSystemBoundsLimit,
                                               kSystemBoundsLimit};
}

void RecomputePlottedPoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  object.exists = 0;
  if (parents.empty()) return;
  // The system is always the last parent; UsableSystem rejects it unless it exists with positive
  // units.
  const CoordinateSystemPayload* system = UsableSystem(parents.back());
  if (system == nullptr) return;
  double a = 0, b = 0;
  const bool polar = object.construction == C::kPlottedPointPolar || object.construction == C::kPlottedPointFromPolarValues;
  if (object.construction == C::kPlottedPointRectangular || object.construction == C::kPlottedPointPolar) {
    // Two doubles, at words 0 and 2 of the construction data.
    a = WordsDouble(object.constructionData.Entries(), 0);
    b = WordsDouble(object.constructionData.Entries(), 2);
  } else {
    // Values come from parents 0 and 1, and the system follows them, so three parents are needed.
    if (parents.size() < 3) return;
    const std::optional<double> first = ObjectValue(*parents[0]);
    const std::optional<double> second = ObjectValue(*parents[1]);
    if (!first || !second || !std::isfinite(*first) || !std::isfinite(*second)) return;
    a = *first;
    b = *second;
    // Only a value-driven angle is converted from the sketch's angle unit; a stored polar angle
    // goes straight into cos and sin.
    if (object.construction == C::kPlottedPointFromPolarValues) b = FromAngleUnits(b, sketch.options.angleUnit);
  }
  // Polar (r, theta) becomes (r cos theta, r sin theta) in units; FromCoordinates then flips y for
  // the screen.
  const Vec2 coordinates = polar ? Vec2{a * std::cos(b), a * std::sin(b)} : Vec2{a, b};
  const Vec2 p = FromCoordinates(*system, coordinates);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  PlacePoint(object, p);
  object.exists = 1;
}

Result TransferUnitPointData(SketchObject& object, Transfer& transfer) {
  switch (object.construction) {
    case C::kUnitPointOnHorizontalAxis:
    case C::kUnitPointOnVerticalAxis:
    case C::kUnitPointAtDistance:
    // Two words hold the stored distance; the other unit points have no construction data to
    // transfer.
    case C::kUnitPointOnAxisAtDistance: return TransferDataWords(object, transfer, 2);
    default: return kOk;
  }
}

Result TransferPlottedPointData(SketchObject& object, Transfer& transfer) {
  // Four words: the two stored coordinates.
  return TransferDataWords(object, transfer, 4);
}

Result TransferCoordinateSystemState(SketchObject& object, Transfer& transfer) {
  auto* system = std::get_if<CoordinateSystemPayload>(&object.payload);
  if (system == nullptr) return kNoticeUnknownObjects;
  transfer.I32(system->gridType);
  transfer.I32(system->gridShown);
  // Grid steps are not transferred; after reading they are recomputed from ux and uy for the grid
  // type just read.
  if (transfer.Reading()) GridSteps(*system);
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

const SketchObject* HorizontalAxisOf(const SketchObject& system) {
  // The first axis parent with the matching orientation is returned.
  for (const SketchObject* parent : system.parents)
    if (parent->objectClass == ObjectClass::kAxis && parent->straight().horizontal != 0) return parent;
  return nullptr;
}

const SketchObject* VerticalAxisOf(const SketchObject& system) {
  for (const SketchObject* parent : system.parents)
    if (parent->objectClass == ObjectClass::kAxis && parent->straight().horizontal == 0) return parent;
  return nullptr;
}

}  // namespace plinthora
