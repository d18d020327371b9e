/*
 * Deep copying and equality for the two payloads whose formatted text has slot pointers into it.
 * Copying clones the text tree and points each slot at the matching node of the clone, so a copy
 * never points into its source's tree. The copy constructors start from default members and then
 * assign. Equality compares the stored values and the text trees, not the slots or the build
 * bookkeeping.
 */
#include "core/payloads.h"

#include <span>

namespace plinthora {

namespace {

// Copies `from`'s tree into `to` and points the copy's slots at the nodes that stand where
// `from`'s slots stand.
void CopyTextWithSlots(const MfsTree& from, std::span<MfsNode* const> fromSlots, MfsTree& to,
                       std::span<MfsNode*> toSlots) {
  // An absent source tree leaves the copy empty, and the loop then nulls every slot.
  to = from ? MfsClone(*from) : MfsTree{};
  for (std::size_t i = 0; i < toSlots.size(); ++i)
    toSlots[i] = to && fromSlots[i] != nullptr ? MfsCorrespondingNode(*from, fromSlots[i], *to) : nullptr;
}

}  // namespace

MeasurementPayload::MeasurementPayload(const MeasurementPayload& other) { *this = other; }

MeasurementPayload& MeasurementPayload::operator=(const MeasurementPayload& other) {
  if (this == &other) return *this;
  CopyTextWithSlots(other.text, other.slotNodes, text, slotNodes);
  value = other.value;
  hasValue = other.hasValue;
  precision = other.precision;
  nameMode = other.nameMode;
  customName = other.customName ? MfsClone(*other.customName) : MfsTree{};
  templateItem = other.templateItem;
  distanceUnitAtBuild = other.distanceUnitAtBuild;
  angleUnitAtBuild = other.angleUnitAtBuild;
  angleInPi = other.angleInPi;
  // A fresh copy is not mid-rebuild, so it is not blocked from recomputing while its source's flag
  // is set.
  building = 0;
  return *this;
}

bool operator==(const MeasurementPayload& a, const MeasurementPayload& b) {
  // The build-time units, angleInPi and the slots are left out of the comparison.
  return a.value == b.value && a.hasValue == b.hasValue && a.precision == b.precision && a.nameMode == b.nameMode &&
         a.templateItem == b.templateItem && MfsTreesEqual(a.customName.get(), b.customName.get()) &&
         MfsTreesEqual(a.text.get(), b.text.get());
}

AnalyticPayload::AnalyticPayload(const AnalyticPayload& other) { *this = other; }

AnalyticPayload& AnalyticPayload::operator=(const AnalyticPayload& other) {
  if (this == &other) return *this;
  CopyTextWithSlots(other.text, other.slotNodes, text, slotNodes);
  numbers = other.numbers;
  precisions = other.precisions;
  form = other.form;
  angleUnitAtBuild = other.angleUnitAtBuild;
  building = 0;
  return *this;
}

bool operator==(const AnalyticPayload& a, const AnalyticPayload& b) {
  // Angle unit at build and slots are left out, as for measurements.
  return a.numbers == b.numbers && a.precisions == b.precisions && a.form == b.form &&
         MfsTreesEqual(a.text.get(), b.text.get());
}

}  // namespace plinthora
