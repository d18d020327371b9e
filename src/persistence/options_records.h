#pragma once
// The option records: a sketch's options block as a run of small records (tags 10002 to 10042),
// shared by document pages and the preferences file.

#include <cstdint>

#include "core/options.h"
#include "core/result.h"
#include "persistence/record_stream.h"

namespace plinthora {

enum OptionTag : std::uint32_t {
  kTagOptionsFirst = 10001,
  kTagLabelMeasured = 10002,
  kTagLabelNewPoints = 10003,
  kTagPaletteWhenEditing = 10004,
  kTagDefaultColour = 10020,
  kTagTraceFading = 10021,
  kTagRecolourExisting = 10022,
  kTagPrecision = 10040,
  kTagDistanceUnit = 10041,
  kTagAngleUnit = 10042,
  kTagOptionsLast = 19999,
};

[[nodiscard]] constexpr bool IsOptionTag(std::uint32_t tag) { return tag >= kTagOptionsFirst && tag <= kTagOptionsLast; }

// Writes the whole block: the three flags, the twelve colour slots, fading (a negative rate, fading
// switched off, is written as 0), recolouring, the three precisions and the two units.
[[nodiscard]] Result OptionsWrite(StreamHandle stream, const OptionsBlock& options);

// Reads the next record, which must be an option record (27 otherwise), into the block. Records
// too short for their value, values out of range and unknown option tags are passed over.
[[nodiscard]] Result OptionsReadRecord(StreamHandle stream, OptionsBlock& options);

}  // namespace plinthora
