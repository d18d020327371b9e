#pragma once
// Records 2309 (an axis) and 2308 (a coordinate system), after the object's parents:
//
//   axis:   offset 0  1 for the x axis, 0 for the y axis (32-bit); axes by a unit distance or a
//                     unit circle keep their orientation only here
//   system: offset 0  grid type 0 polar, 1 square, 2 rectangular (32-bit)
//                  4  1 when the grid is shown, else 0 (32-bit)
//
// Everything else (origin, units, grid steps) follows from the parents. A value out of range is
// damage (kErrDamaged).

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

[[nodiscard]] Result TransferAxisRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);
[[nodiscard]] Result TransferCoordinateSystemRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
