/*
 * Reads or writes an action button record through one two-way Transfer. The six fixed words go
 * through locals, and a URL button then exchanges its counted address. Only when reading are the
 * locals copied back into the payload and the bounds.
 */
#include "persistence/button_records.h"

#include <algorithm>
#include <string>

#include "core/transfer.h"

namespace plinthora {

namespace {

constexpr std::uint16_t kLastSubtype = 7;
constexpr std::uint16_t kPageLink = 5;
constexpr std::uint16_t kUrlLink = 6;
constexpr std::uint16_t kOldPageLinkOptions = 0xFFFF;

}  // namespace

Result TransferButtonRecord(SketchObject& object, Transfer& transfer, const SectionFormat&) {
  ButtonPayload* b = ButtonIf(object.payload);
  if (b == nullptr) return kErrDamaged;
  std::uint16_t subtype = static_cast<std::uint16_t>(b->subtype);
  std::uint16_t options = static_cast<std::uint16_t>(b->options);
  std::uint16_t time = static_cast<std::uint16_t>(b->time);
  std::uint16_t reserved = static_cast<std::uint16_t>(b->reserved);
  std::int16_t x = object.bounds.left, y = object.bounds.top;
  transfer.U16(subtype);
  transfer.U16(options);
  transfer.U16(time);
  transfer.U16(reserved);
  transfer.I16(x);
  transfer.I16(y);
  if (!transfer.Ok()) return kErrDamaged;
  // An unknown subtype returns the notice, not damage, before the payload is touched, so the
  // button's fields stay as they were.
  if (transfer.Reading() && subtype > kLastSubtype) return kNoticeUnknownObjects;
  if (subtype == kUrlLink) {
    // Writing caps the address at 0xFFFE bytes, so the length plus the NUL byte still fits 16
    // bits; reading replaces this length with the stored one.
    std::uint16_t length = static_cast<std::uint16_t>(std::min<std::size_t>(b->url.size(), 0xFFFE));
    transfer.U16(length);
    std::string text = transfer.Reading() ? std::string(length, '\0') : b->url.substr(0, length);
    if (transfer.Reading() && length > transfer.Remaining()) return kErrDamaged;
    if (length > 0) transfer.Bytes(text.data(), length);
    std::uint8_t zero = 0;
    transfer.U8(zero);
    // Length, bytes and the NUL byte padded to an even count.
    if ((length + 1) % 2 != 0) {
      // For example, a 5-byte address takes 2 + 5 + 1 = 8 bytes with no pad, while a 4-byte one
      // needs this pad byte to reach 8.
      std::uint8_t pad = 0;
      transfer.U8(pad);
    }
    if (!transfer.Ok()) return kErrDamaged;
    if (transfer.Reading()) b->url = std::move(text);
  }
  if (!transfer.Reading()) return kOk;
  if (subtype == kPageLink && options == kOldPageLinkOptions) options = 0;
  b->subtype = subtype;
  b->options = static_cast<std::int16_t>(options);
  b->time = static_cast<std::int16_t>(time);
  b->reserved = reserved;
  b->x = x;
  b->y = y;
  if (subtype == kPageLink && object.constructionData.Count() >= 1)
    b->target = static_cast<std::int32_t>(object.constructionData.Entry(0));
  // The saved left and top become a zero-size rectangle, and the extent bounds copy it.
  object.bounds = {x, y, x, y};
  object.extentBounds = object.bounds;
  return kOk;
}

}  // namespace plinthora
