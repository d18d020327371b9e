#pragma once
// The class records of text-like objects in documents. Their texts travel in text blocks: a 32-bit
// tag (2300), the block's total size (a multiple of 4), the size of its head, the head, then the
// body: the text's length in bytes (16-bit), the bytes, a NUL byte and padding to an even length.
// The handheld format leaves the framing out: the head and the body follow each other directly.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/sketch_object.h"
#include "persistence/document.h"

namespace plinthora {

class Transfer;

struct TextBlock {
  std::vector<std::uint8_t> head;
  std::string body;
};

// Moves one text block; reading gives kErrDamaged for a block whose framing does not hold.
[[nodiscard]] Result TransferTextBlock(Transfer& transfer, TextBlock& block, const SectionFormat& format);

// Record 2300, a caption: one text block whose 4-byte head is the caption's position (left and top
// of its bounds) and whose body is its text in markup (in sections of version 3 and above; plain
// text below).
[[nodiscard]] Result TransferCaptionRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

// Record 2307, a measurement: two text blocks. The first's 4-byte head is the text's position (left
// and top of its bounds) and its body the custom name (markup in sections of version 3 and above,
// plain text below; empty unless the name mode is 2); the second's head is the precision and the
// name mode (16-bit each) and its body is empty. Reading clamps the precision to 5 (a negative one
// is left for the first computation to choose) and reads a name mode above 2 as 3.
[[nodiscard]] Result TransferMeasurementRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format);

}  // namespace plinthora
