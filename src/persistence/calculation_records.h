#pragma once
// Record 2311, a calculation, parameter or function: the measurement's two text blocks (its text
// position, precision, name mode and custom name, as record 2307 holds them), then the expression:
//
//   offset 0   token count n (16-bit)
//          2   expression kind 0..4 (16-bit)
//          4   motion flags (16-bit)
//          6   0 (16-bit)
//          8   keyboard step, domain from, domain to, change by, period (doubles, internal units)
//         48   the n editable tokens (16-bit each)
//
// Reading compiles the tokens on the object's parents: a kind above 4, a count beyond the record,
// tokens that do not compile or references that do not name the parent list exactly, in order of
// first reference, reject the object (kNoticeUnknownObjects: the document opens without it) and
// leave it as it was. Damage to the measurement's text blocks is damage to the document
// (kErrDamaged).

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

[[nodiscard]] Result TransferCalculationRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
