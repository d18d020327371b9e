#pragma once
// Record 2306, a locus's settings (32 bytes):
//
//   offset 0   rangeLow, rangeHigh (doubles)
//         16   sampleCount (32-bit)
//         20   mode (16-bit)
//         22   endKind (16-bit)
//         24   the carried word (16-bit; read back as 0 or 1)
//         26   6 bytes of 0
//
// The record precedes the locus's set-up, which clamps the count and allocates the samples.

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

[[nodiscard]] Result TransferLocusRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
