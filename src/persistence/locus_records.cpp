/*
 * Moves a locus's settings record both ways through one routine: the payload's fields are copied
 * to locals, transferred in record order, and only on reading checked and stored back into the
 * payload, which must exist in either direction.
 */
#include "persistence/locus_records.h"

#include "core/transfer.h"

namespace plinthora {

Result TransferLocusRecord(SketchObject& object, Transfer& transfer, const SectionFormat&) {
  LocusPayload* locus = LocusIf(object.payload);
  if (locus == nullptr) return kErrDamaged;
  double low = locus->rangeLow, high = locus->rangeHigh;
  std::int32_t count = locus->sampleCount;
  std::int16_t mode = static_cast<std::int16_t>(locus->mode);
  std::int16_t endKind = static_cast<std::int16_t>(locus->endKind);
  std::int16_t word = static_cast<std::int16_t>(locus->word != 0 ? 1 : 0);
  transfer.F64(low);
  transfer.F64(high);
  transfer.I32(count);
  transfer.I16(mode);
  transfer.I16(endKind);
  transfer.I16(word);
  transfer.Pad(6);
  // Writing returns here without checking the transfer's state.
  if (!transfer.Reading()) return kOk;
  if (!transfer.Ok()) return kErrDamaged;
  // A count that is not positive takes the default at set-up.
  locus->rangeLow = low;
  locus->rangeHigh = high;
  // A count of -5, like 0, is stored as 0.
  locus->sampleCount = count > 0 ? count : 0;
  locus->mode = mode;
  // An endKind outside 0..3, such as 7, is stored as 1.
  locus->endKind = endKind < 0 || endKind > 3 ? 1 : endKind;
  locus->word = word != 0 ? 1 : 0;
  return kOk;
}

}  // namespace plinthora
