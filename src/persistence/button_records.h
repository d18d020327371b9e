#pragma once
// Record 2310, an action button: little-endian 16-bit subtype, options, time, reserved word, and the
// left and top of the button's bounds; URL buttons follow with their address as a counted string
// (16-bit length, the bytes, a NUL byte, padding to an even length). A subtype above 7 leaves the
// button out (notice 9); the older page-link form's options 0xFFFF read as 0. A page link keeps its
// target page in its construction data (one word).

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

[[nodiscard]] Result TransferButtonRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
