/*
 * Moves each fixed record of the document format through one Transfer that measures, writes or
 * reads, so each routine names its fields once, in file order, for both directions. Counted
 * strings and labels share one layout: a 16-bit length, the bytes, a zero byte, and a pad zero
 * when the length is even. Readers check the bytes left before sizing any string, and
 * FixedRecordResult turns the transfer's state into the record's outcome.
 */
#include "persistence/document_records.h"

#include <algorithm>

#include "core/sketch_object.h"
#include "persistence/document.h"
#include "text/mfs_style.h"

namespace plinthora {

// WriteFixedRecord clears and refills this one buffer on every call, so its contents last only
// until the next write.
std::vector<std::uint8_t>& SharedRecordBuffer() {
  static std::vector<std::uint8_t> buffer = [] {
    std::vector<std::uint8_t> b;
    b.reserve(1024);
    return b;
  }();
  return buffer;
}

void TransferDocumentHeader(Transfer& t, DocumentHeader& h) {
  t.U16(h.formatVersion);
  t.U16(h.pages);
  t.U16(h.tools);
  t.U16(h.menus);
  t.U16(h.otherSections);
  t.U16(h.reserved);
  t.U16(h.attribute);
  t.U16(h.minimumReader);
  t.U16(h.currentPage);
  t.U16(h.windowWidth);
  t.U16(h.windowHeight);
  t.U16(h.platform);
  t.U16(h.reserved2);
  t.U16(h.reserved3);
}

void TransferCountedString(Transfer& t, std::string& text) {
  if (!t.Reading() && text.size() > 255) text.resize(255);
  std::uint16_t length = static_cast<std::uint16_t>(text.size());
  t.U16(length);
  // The total is always even: length 4 gives 4 + 1 + 1 = 6 bytes, and length 5 gives 5 + 1 = 6.
  const std::size_t padded = length + 1u + (length % 2 == 0 ? 1u : 0u);
  if (t.Reading()) {
    // The check comes before assign, so a damaged length never sizes the string past the record's
    // remaining bytes.
    if (!t.Ok() || t.Remaining() < padded) {
      t.Pad(padded);  // fails the transfer: the string runs past its record
      return;
    }
    text.assign(length, '\0');
  }
  t.Bytes(text.data(), length);
  t.Pad(padded - length);
}

void TransferSectionDescriptor(Transfer& t, SectionDescriptor& d) {
  t.U16(d.kind);
  t.U16(d.writerVersion);
  t.U16(d.minimumReader);
  t.U16(d.actionUnknownKind);
  t.U16(d.actionTooOld);
  t.U16(d.actionOlder);
  t.U32(d.reserved);
  for (std::string& message : d.messages) TransferCountedString(t, message);
}

void TransferSectionBegin(Transfer& t, SectionBegin& b) {
  // The pads hold the format's unused bytes: 4+2+2+4+4+2+2+2+2+4+8 = 36, which is
  // kSectionBeginSize.
  t.Pad(4);
  t.I16(b.left);
  t.I16(b.top);
  t.U32(b.extent);
  t.Pad(4);
  t.U16(b.angleUnit);
  t.U16(b.distanceUnit);
  t.I16(b.sketchValue);
  t.Pad(2);
  t.I32(b.objectCount);
  t.Pad(8);
}

void TransferObjectHeader(Transfer& t, ObjectHeader& h, bool withColour) {
  t.U16(h.construction);
  t.U16(h.state);
  t.U16(h.flags);
  t.U16(h.objectClass);
  t.U16(h.kind);
  t.U16(h.lineStyle);
  // Without colour the header is 12 bytes; the three colour bytes and a pad make 16.
  if (!withColour) return;
  t.U8(h.red);
  t.U8(h.green);
  t.U8(h.blue);
  t.Pad(1);
}

void TransferLabelCounter(Transfer& t, LabelCounter& c) {
  t.U16(c.position);
  t.U16(c.subscript);
  t.Pad(2);
}

void TransferTextStyle(Transfer& t, MfsStyle& style) {
  for (int field = MfsStyle::kFont; field <= MfsStyle::kBlue; ++field) t.I16(style[field]);
}

void TransferOldObjectStyle(Transfer& t, MfsStyle& style) {
  t.I16(style[MfsStyle::kFont]);
  t.I16(style[MfsStyle::kSize]);
  // A value of 2 sets the bit. Bold plus underline gives face 1 | 4 = 5. Reading turns each bit
  // into 2 when it is set and 1 when it is not.
  std::uint16_t face = static_cast<std::uint16_t>((style[MfsStyle::kWeight] == 2 ? 1 : 0) |
                                                  (style[MfsStyle::kSlant] == 2 ? 2 : 0) |
                                                  (style[MfsStyle::kUnderline] == 2 ? 4 : 0));
  t.U16(face);
  if (t.Reading()) {
    style[MfsStyle::kWeight] = static_cast<std::int16_t>(face & 1 ? 2 : 1);
    style[MfsStyle::kSlant] = static_cast<std::int16_t>(face & 2 ? 2 : 1);
    style[MfsStyle::kUnderline] = static_cast<std::int16_t>(face & 4 ? 2 : 1);
  }
}

void TransferLabel(Transfer& t, LabelBlock& label) {
  t.U16As(label.source);
  t.U16As(label.shown);
  t.U16(label.setting);
  t.I16(label.offsetX);
  // The file holds 32 bits, but reading keeps only the low 16, so 0x00010005 reads as 5.
  std::int32_t offsetY = label.offsetY;
  t.I32(offsetY);
  t.Pad(2);
  t.F64(label.anchor);
  if (!t.Reading() && label.text.size() > 0xFFFF) label.text.resize(0xFFFF);
  std::uint16_t length = static_cast<std::uint16_t>(label.text.size());
  t.U16(length);
  const std::size_t padded = length + 1u + (length % 2 == 0 ? 1u : 0u);
  if (t.Reading()) {
    label.offsetY = static_cast<std::int16_t>(offsetY);  // the low 16 bits
    // These are reset before the length check, so they are set even when the text cannot be read.
    label.subscriptStart = -1;
    label.boxWidth = -1;
    if (!t.Ok() || t.Remaining() < padded) {
      t.Pad(padded);
      return;
    }
    label.text.assign(length, '\0');
  }
  t.Bytes(label.text.data(), length);
  t.Pad(padded - length);
}

void TransferFontRecord(Transfer& t, FontRecord& f) {
  t.U16(f.charset);
  if (t.Reading()) {
    // The face runs to its zero byte; a record without one ends the face at its end.
    std::string face;
    std::uint8_t c = 0;
    // Stops at the first zero byte or at the record's end, and the zero is never stored in the
    // face.
    while (t.Remaining() > 0) {
      t.U8(c);
      if (c == 0) break;
      face.push_back(static_cast<char>(c));
    }
    f.face = std::move(face);
    return;
  }
  t.Bytes(f.face.data(), f.face.size());
  t.Pad(3);
}

std::vector<std::uint8_t> PlainString(const std::string& text) {
  // The text stops at its first embedded zero. "abc" becomes 4 bytes with one zero, and "ab"
  // becomes 4 bytes with two zeros.
  const std::size_t length = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
  std::vector<std::uint8_t> bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  bytes.push_back(0);
  if (length % 2 == 0) bytes.push_back(0);
  return bytes;
}

std::string ReadPlainString(std::span<const std::uint8_t> payload) {
  const auto end = std::find(payload.begin(), payload.end(), std::uint8_t{0});
  return std::string(payload.begin(), end);
}

Result FixedRecordResult(const Transfer& t) {
  // A failed transfer means the record was shorter than its fields. Bytes left over mean it was
  // longer.
  if (!t.Ok()) return kErrDamaged;
  return t.Remaining() > 0 ? kErrRecordLong : kOk;
}

}  // namespace plinthora
