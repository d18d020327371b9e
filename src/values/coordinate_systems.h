#pragma once
// Coordinates on a coordinate system: x grows to the right in units of ux pixels, y grows upwards
// on the screen in units of uy pixels, from the origin (ox, oy) in sketch pixels.
//
// A system is a group of ordinary objects: an origin point, one or two unit points, two axes and
// the system object itself, made in that order. Each axis carries its unit length (pixels per
// unit) and its orientation; the system takes its origin from its first axis and ux, uy from the
// horizontal and the vertical one, whichever parent each is.

#include <optional>
#include <span>

#include "core/geometry_types.h"
#include "core/payloads.h"
#include "core/result.h"
#include "core/transfer.h"
#include "core/transform_record.h"
#include "core/sketch.h"
#include "core/sketch_object.h"

namespace plinthora {

[[nodiscard]] inline Vec2 ToCoordinates(const CoordinateSystemPayload& system, Vec2 pixels) {
  return {(pixels.x - system.ox) / system.ux, -(pixels.y - system.oy) / system.uy};
}

[[nodiscard]] inline Vec2 FromCoordinates(const CoordinateSystemPayload& system, Vec2 coordinates) {
  return {system.ox + system.ux * coordinates.x, system.oy - system.uy * coordinates.y};
}

// The system an object holds when it exists and both its units are positive, else null.
[[nodiscard]] inline const CoordinateSystemPayload* UsableSystem(const SketchObject* object) {
  if (object == nullptr || !object->Exists()) return nullptr;
  const CoordinateSystemPayload* system = CoordinateSystemIf(object->payload);
  return system != nullptr && system->ux > 0 && system->uy > 0 ? system : nullptr;
}

// Grid types of CoordinateSystemPayload::gridType.
inline constexpr std::int32_t kGridPolar = 0;
inline constexpr std::int32_t kGridSquare = 1;
inline constexpr std::int32_t kGridRectangular = 2;

// Grid steps within 35..87.5 pixels (square and rectangular grids, each axis on its own) or, for
// a polar grid, a cell of about 500 square pixels with no step below 15 pixels; every step is
// 1, 2 or 5 times a power of ten units.
void GridSteps(CoordinateSystemPayload& system);

// A length of `unitLength` pixels per unit brought into [low, high] along the cycle 1, 2, 5, 10,
// 20, ... units (and 0.5, 0.2, 0.1, ... below one unit). `mantissa` receives 1, 2 or 5.
[[nodiscard]] double StepInRange(double unitLength, double low, double high, int* mantissa = nullptr);

// The tick layout of an axis: ticks 3.5..8.75 pixels apart, marks every markPeriod ticks and
// numbers every numberPeriod ticks.
struct TickLayout {
  double spacing = 0;
  std::int32_t markPeriod = 5;
  std::int32_t numberPeriod = 10;
};
[[nodiscard]] TickLayout AxisTickLayout(double unitLength, bool horizontal);

// Whether a unit point marks the x axis (true) or the y axis. Unit points placed perpendicular to
// another unit point follow that one's axis.
[[nodiscard]] bool UnitPointIsHorizontal(const SketchObject& unitPoint);

// The grid point a dragged free point lands on: the nearest grid point of a square or rectangular
// grid, or on a polar grid the nearest whole radius on the nearest multiple of 15 degrees. None
// when the point is at the origin or the grid point is 100 pixels or more away in x or in y.
[[nodiscard]] std::optional<Vec2> SnapPointToGrid(const CoordinateSystemPayload& system, Vec2 point);

// A dragged unit point that keeps a distance: the position `p` it was dragged to becomes its new
// distance from the origin along its axis, and p is moved onto the axis. False for other points.
bool KeepDraggedUnitPoint(SketchObject& point, Vec2& p);

// Unit points that slide along their axis when animated (on the horizontal or vertical axis, or at
// a distance perpendicular to the other unit point), and the distance from the origin they keep:
// the axis's unit length. Setting it takes effect when the point is recomputed.
[[nodiscard]] bool IsAnimatableUnitPoint(const SketchObject& point);
[[nodiscard]] double UnitPointDistance(const SketchObject& point);
void SetUnitPointDistance(SketchObject& point, double distance);

// What dragging an axis moves: its unit point, which rescales the axis (an axis by a unit point
// that keeps its own distance, or by a square system's second unit point, which takes the first
// one's). The other axes have a fixed unit length: kErrFixedUnitLength.
[[nodiscard]] Result AxisDragTarget(SketchObject& axis, SketchObject*& unitPoint);

// A square system's second unit point (placed at the first one's distance on the other axis) has no
// distance of its own: dragging it drags the first unit point, with the drag turned a quarter about
// the origin so that moving it out along its axis moves the first one out along its own. Gives the
// first unit point and the quarter turn that carries the first one's position to the second's (a
// rotation record); false for any other point.
[[nodiscard]] bool SquareUnitPointHandOver(const SketchObject& point, SketchObject*& first, TransformRecord& turn);

// Recomputation of the constructions of coordinate systems (rows of the construction table).
void RecomputeUnitPoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeAxis(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeCoordinateSystem(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputePlottedPoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// Construction data: a unit point's distance (one double), a plotted point's two typed numbers.
[[nodiscard]] Result TransferUnitPointData(SketchObject& object, Transfer& transfer);
[[nodiscard]] Result TransferPlottedPointData(SketchObject& object, Transfer& transfer);

// The state an undo step keeps of a system: its grid type and whether the grid is shown.
[[nodiscard]] Result TransferCoordinateSystemState(SketchObject& object, Transfer& transfer);

// The horizontal and vertical axis of a system object, or null.
[[nodiscard]] const SketchObject* HorizontalAxisOf(const SketchObject& system);
[[nodiscard]] const SketchObject* VerticalAxisOf(const SketchObject& system);

}  // namespace plinthora
