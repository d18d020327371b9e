/*
 * Converts a sketch's options block to and from a run of small tagged records on a record stream.
 * OptionsWrite emits every option in one fixed order, clamping fading and the precisions first,
 * and stops at the first failure ErrorAccumulate reports. OptionsReadRecord consumes exactly one
 * record, which must carry an option tag, and changes a field only when the payload is long enough
 * and its value is in range. A reader therefore calls it once per record, over a block that
 * already holds defaults, so that anything missing or rejected keeps its earlier value.
 */
#include "persistence/options_records.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plinthora {

namespace {

// Keeps only the low 16 bits of `value` and writes them, in host byte order, as a record of length
// 2.
Result WriteU16(StreamHandle stream, std::uint32_t tag, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  return StreamWriteRecord(stream, sizeof word, tag, &word);
}

// memcpy reads the word without assuming any alignment of the payload pointer.
std::uint16_t LoadU16(const std::uint8_t* p) {
  std::uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

Result OptionsWrite(StreamHandle stream, const OptionsBlock& options) {
  Result result = kOk;
  if (ErrorAccumulate(&result, WriteU16(stream, kTagLabelMeasured, options.labelMeasured != 0))) return result;
  if (ErrorAccumulate(&result, WriteU16(stream, kTagLabelNewPoints, options.labelNewPoints != 0))) return result;
  if (ErrorAccumulate(&result, WriteU16(stream, kTagPaletteWhenEditing, options.paletteWhenEditing != 0))) return result;
  // Each slot becomes a 6-byte record: bytes 0 to 1 hold the slot number, 2 to 4 hold red, green
  // and blue, and byte 5 stays 0 from the value-initialised array.
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    const Colour colour = options.colours[static_cast<std::size_t>(slot)];
    const auto number = static_cast<std::uint16_t>(slot);
    std::array<std::uint8_t, 6> record{};
    std::memcpy(record.data(), &number, 2);
    record[2] = static_cast<std::uint8_t>(RedOf(colour));
    record[3] = static_cast<std::uint8_t>(GreenOf(colour));
    record[4] = static_cast<std::uint8_t>(BlueOf(colour));
    if (ErrorAccumulate(&result, StreamWriteRecord(stream, record.size(), kTagDefaultColour, record.data()))) return result;
  }
  // A negative rate is written as 0 and anything above 16 as 16, which is the same ceiling the
  // reader applies.
  if (ErrorAccumulate(&result, WriteU16(stream, kTagTraceFading, std::clamp(options.traceFading, 0, 16)))) return result;
  if (ErrorAccumulate(&result, WriteU16(stream, kTagRecolourExisting, options.recolourExisting != 0))) return result;
  const std::array<std::int32_t, 3> precisions = {options.distancePrecision, options.anglePrecision,
                                                  options.otherPrecision};
  // The precision's number goes in the high byte and its clamped value in the low byte. For
  // example, angle precision 7 is written as (1 << 8) | 5 = 261.
  for (int number = 0; number < 3; ++number) {
    const int value = std::clamp(precisions[static_cast<std::size_t>(number)], 0, 5);
    if (ErrorAccumulate(&result, WriteU16(stream, kTagPrecision, (number << 8) | value))) return result;
  }
  if (ErrorAccumulate(&result, WriteU16(stream, kTagDistanceUnit, options.distanceUnit))) return result;
  // This is the last record, so its result is returned whether or not it failed.
  ErrorAccumulate(&result, WriteU16(stream, kTagAngleUnit, options.angleUnit));
  return result;
}

Result OptionsReadRecord(StreamHandle stream, OptionsBlock& options) {
  // Peeking does not move the stream. A foreign tag, or a failed peek (which gives tag 0), is
  // answered with the stream's sticky error if there is one, and otherwise with kErrInvalid.
  if (!IsOptionTag(StreamPeekTag(stream))) {
    const Result error = StreamError(stream);
    return error != kOk ? error : kErrInvalid;
  }
  std::uint32_t tag = 0, length = 0;
  const std::uint8_t* data = nullptr;
  const Result result = StreamReadRecord(stream, &tag, &length, &data);
  if (result != kOk) return result;
  // A payload shorter than 2 bytes reads as word 0, but because hasWord is false no case below
  // stores it.
  const bool hasWord = length >= 2;
  const std::uint16_t word = hasWord ? LoadU16(data) : 0;
  switch (tag) {
    case kTagLabelMeasured:
      if (hasWord) options.labelMeasured = word != 0;
      break;
    case kTagLabelNewPoints:
      if (hasWord) options.labelNewPoints = word != 0;
      break;
    case kTagPaletteWhenEditing:
      if (hasWord) options.paletteWhenEditing = word != 0;
      break;
    case kTagRecolourExisting:
      if (hasWord) options.recolourExisting = word != 0;
      break;
    // The slot number comes from the first word. The record must be a full 6 bytes and name a slot
    // below kColourSlotCount; otherwise it is ignored.
    case kTagDefaultColour:
      if (length >= 6 && word < kColourSlotCount)
        options.colours[word] = Rgb(data[2], data[3], data[4]);
      break;
    case kTagTraceFading:
      if (hasWord) options.traceFading = std::min<int>(word, 16);
      break;
    case kTagPrecision:
      if (hasWord) {
        // For example, word 0x0109 selects number 1 and stores min(9, 5) = 5 in anglePrecision.
        // Numbers above 2 change nothing.
        const int value = std::min(word & 0xFF, 5);
        switch (word >> 8) {
          case 0: options.distancePrecision = value; break;
          case 1: options.anglePrecision = value; break;
          case 2: options.otherPrecision = value; break;
          default: break;
        }
      }
      break;
    case kTagDistanceUnit:
      // Only units 0 to 2 are accepted; any other value leaves the unit as it was.
      if (hasWord && word <= 2) options.distanceUnit = word;
      break;
    case kTagAngleUnit:
      if (hasWord && word <= 2) options.angleUnit = word;
      break;
    default:
      break;
  }
  // Ignored records also return kOk, so only a failed read of the record itself ends a caller's
  // loop.
  return kOk;
}

}  // namespace plinthora
