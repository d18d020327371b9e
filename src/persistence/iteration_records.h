#pragma once
// Record 2314, an iteration rule's settings (24 bytes):
//
//   offset 0   depth of older writers (16-bit; written as 0, read when the depth at 16 is 0)
//          2   randomPlacement (16-bit, read back as 0 or 1)
//          4   finalOnly (16-bit, read back as 0 or 1)
//          6   seedCount, 8 mapCount (16-bit each), 10 zero (16-bit)
//         12   seed (32-bit), 16 depth (32-bit), 20 zero (32-bit)
//
// Reading checks the settings against the rule's parents: at least one seed and one map, a parent
// for every seed and map image, seeds that are points or values and images of their seed's sort.
// Anything else is damage (kErrDamaged).

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

[[nodiscard]] Result TransferIterationRuleRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
