/*
 * Reads and writes the text records of captions and measurements through one Transfer that either
 * reads or writes, so each function serves both directions. A text block is a head of raw bytes
 * followed by a body: a 16-bit length, the text, a NUL and padding to an even size. Outside the
 * davuvizozu format the block is framed by a tag, a total size rounded up to a multiple of 4, and
 * the head size. Caption and measurement records put 16-bit coordinates and settings in the heads.
 * From section version 3 on they store the text as markup, before that as plain text, and on
 * reading the text is parsed with the section's font map.
 */
#include "persistence/text_records.h"

#include <algorithm>
#include <cstring>

#include "core/transfer.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"

namespace plinthora {

namespace {

constexpr std::uint32_t kTextBlockTag = 2300;
constexpr std::size_t kFramingSize = 12;  // tag, total size, head size

// The body's bytes: the length (16-bit), the text, a NUL and padding to an even length.
std::size_t BodySize(std::size_t textLength) { return (2 + textLength + 1 + 1) & ~std::size_t{1}; }

// Works in both directions: the length field is written from the text (capped at 0xFFFF, so only
// that many bytes are written) and, when reading, replaced by the stored value. `available` only
// bounds a body that is being read.
Result TransferBody(Transfer& transfer, std::string& text, std::size_t available) {
  std::uint16_t length = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
  transfer.U16(length);
  if (transfer.Reading()) {
    // Checks before allocating that text, NUL and padding fit both in the block and in the data:
    // for length 3, BodySize is 6, so 4 bytes must remain.
    if (!transfer.Ok() || BodySize(length) - 2 > std::min(available, transfer.Remaining())) return kErrDamaged;
    text.assign(length, '\0');
  }
  if (length > 0) transfer.Bytes(text.data(), length);
  // Covers the NUL and the even padding: 1 byte after 3 characters, 2 bytes after 4.
  transfer.Pad(BodySize(length) - 2 - length);
  return transfer.Ok() ? kOk : kErrDamaged;
}

struct FontMapResolver : MfsResolver {
  std::span<const int> fontMap;
};

// The cast requires the resolver to be a FontMapResolver. Numbers index the map from 1: with map
// {7, 3}, font 2 becomes 3, and font 5, beyond the map, falls back to 1. Zero and negative numbers
// pass unchanged.
std::int16_t MapFont(std::int16_t fontNumber, const MfsResolver& resolver) {
  const auto& map = static_cast<const FontMapResolver&>(resolver).fontMap;
  if (fontNumber <= 0) return fontNumber;
  if (map.empty()) return fontNumber;  // the section kept the program's own numbering
  if (static_cast<std::size_t>(fontNumber) > map.size()) return 1;
  return static_cast<std::int16_t>(map[static_cast<std::size_t>(fontNumber - 1)]);
}

// Parses a stored text: markup (mapping the section's font numbers) or plain text.
Result ParseStoredText(const std::string& body, bool markup, const SectionFormat& format, MfsTree& tree) {
  if (markup) {
    FontMapResolver resolver;
    resolver.fontMapper = MapFont;
    resolver.fontMap = format.fontMap;
    MfsParseResult parsed = MfsParse(body, &resolver);
    if (parsed.code == MfsNoMemory) return kErrNoMemory;
    if (MfsFailed(parsed.code)) return kErrDamaged;
    tree = std::move(parsed.tree);
  } else {
    tree.reset(MfsNewText(nullptr, body));
    if (!tree) return kErrNoMemory;
  }
  return kOk;
}

std::string StoredText(const MfsNode* text, bool markup) {
  if (markup) return MfsWriteString(text);
  // The plain text is sized by a first MfsPlainText call with no buffer, then filled by a second
  // call.
  std::string plain(MfsPlainText(text, nullptr), '\0');
  MfsPlainText(text, plain.data());
  return plain;
}

// Head fields are 2-byte values copied in the machine's byte order.
void PutI16(std::vector<std::uint8_t>& head, std::size_t at, std::int16_t value) { std::memcpy(head.data() + at, &value, 2); }
std::int16_t GetI16(const std::vector<std::uint8_t>& head, std::size_t at) {
  std::int16_t value = 0;
  std::memcpy(&value, head.data() + at, 2);
  return value;
}

}  // namespace

Result TransferTextBlock(Transfer& transfer, TextBlock& block, const SectionFormat& format) {
  // The davuvizozu format has no framing: a fixed 4-byte head, then a body that may use whatever
  // data remains.
  if (format.davuvizozu) {
    if (transfer.Reading()) block.head.assign(4, 0);
    transfer.Bytes(block.head.data(), block.head.size());
    return TransferBody(transfer, block.body, transfer.Reading() ? transfer.Remaining() : 0);
  }
  const std::size_t start = transfer.Position();
  std::uint32_t tag = kTextBlockTag;
  std::uint32_t headSize = static_cast<std::uint32_t>(block.head.size());
  // When writing, total is framing plus head plus body, rounded up to a multiple of 4: a 4-byte
  // head and body "abc" (6 bytes) give 22, stored as 24. When reading, all three values are
  // replaced by the stored ones.
  std::uint32_t total = static_cast<std::uint32_t>((kFramingSize + headSize + BodySize(block.body.size()) + 3) & ~std::size_t{3});
  transfer.U32(tag);
  transfer.U32(total);
  transfer.U32(headSize);
  if (transfer.Reading()) {
    // A read frame must carry the tag, be a multiple of 4, and leave room in the data for the head
    // and for the rest of the block.
    if (!transfer.Ok() || tag != kTextBlockTag || total % 4 != 0 || total < kFramingSize + headSize ||
        headSize > transfer.Remaining() || total - kFramingSize > transfer.Remaining() + 0u)
      return kErrDamaged;
    block.head.assign(headSize, 0);
  }
  if (headSize > 0) transfer.Bytes(block.head.data(), headSize);
  // The body may use only what the total leaves after the framing and the head.
  const std::size_t bodyRoom = total - kFramingSize - headSize;
  if (Result body = TransferBody(transfer, block.body, bodyRoom); body != kOk) return body;
  // The block ends at its total size: padding to a multiple of 4 (and, when reading, whatever a
  // later version put after the body).
  const std::size_t used = transfer.Position() - start;
  if (used > total) return kErrDamaged;
  // Advancing to the total puts the position where the next block starts; in the 22-byte example,
  // 2 bytes of padding.
  transfer.Pad(total - used);
  return transfer.Ok() ? kOk : kErrDamaged;
}

Result TransferCaptionRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format) {
  TextBlock block;
  const bool markup = format.sectionVersion >= 3;
  if (!transfer.Reading()) {
    block.head.resize(4);
    std::memcpy(block.head.data(), &object.bounds.left, 2);
    std::memcpy(block.head.data() + 2, &object.bounds.top, 2);
    block.body = StoredText(TextTreeOf(object), markup);
  }
  if (Result result = TransferTextBlock(transfer, block, format); result != kOk) return result;
  if (!transfer.Reading()) return kOk;
  // A framed block may carry a shorter head, but the corner needs 4 bytes.
  if (block.head.size() < 4) return kErrDamaged;
  std::int16_t left = 0, top = 0;
  std::memcpy(&left, block.head.data(), 2);
  std::memcpy(&top, block.head.data() + 2, 2);
  MfsTree tree;
  if (Result parsed = ParseStoredText(block.body, markup, format, tree); parsed != kOk) return parsed;
  // The text is laid out from its corner; constructed captions (merged text) have no state record
  // after this one, so the position read here is the one they keep.
  object.bounds = {left, top, left, top};
  SetObjectText(object, std::move(tree));
  return kOk;
}

Result TransferMeasurementRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  if (m == nullptr) return kErrDamaged;
  const bool markup = format.sectionVersion >= 3;
  TextBlock placed, attributes;
  if (!transfer.Reading()) {
    placed.head.resize(4);
    PutI16(placed.head, 0, object.bounds.left);
    PutI16(placed.head, 2, object.bounds.top);
    // The custom name is stored only in name mode 2; otherwise the body stays empty.
    if (m->nameMode == 2 && m->customName) placed.body = StoredText(m->customName.get(), markup);
    attributes.head.resize(4);
    PutI16(attributes.head, 0, static_cast<std::int16_t>(m->precision));
    PutI16(attributes.head, 2, static_cast<std::int16_t>(m->nameMode));
  }
  if (Result result = TransferTextBlock(transfer, placed, format); result != kOk) return result;
  // Both directions use the same order: placement and custom name first, then precision and name
  // mode.
  if (Result result = TransferTextBlock(transfer, attributes, format); result != kOk) return result;
  if (!transfer.Reading()) return kOk;
  if (placed.head.size() < 4 || attributes.head.size() < 4) return kErrDamaged;
  const std::int16_t precision = GetI16(attributes.head, 0);
  const std::int16_t nameMode = GetI16(attributes.head, 2);
  // Stored settings are clamped: a negative precision means none was chosen and anything above 5
  // becomes 5; name modes are kept within 0 to 3.
  m->precision = precision < 0 ? MeasurementPayload::kPrecisionNotChosen : std::min<int>(precision, 5);
  m->nameMode = nameMode < 0 ? 0 : std::min<int>(nameMode, 3);
  // The old name is dropped first, so only mode 2 ends with a name, and a failed parse leaves
  // none.
  m->customName.reset();
  if (m->nameMode == 2) {
    if (Result parsed = ParseStoredText(placed.body, markup, format, m->customName); parsed != kOk) return parsed;
  }
  // The position is applied last, so a failure above leaves the text where it was.
  MoveTextTo(object, GetI16(placed.head, 0), GetI16(placed.head, 2));
  return kOk;
}

}  // namespace plinthora
