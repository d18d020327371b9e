#include "persistence/compact_transform.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "values/units.h"

namespace plinthora {

namespace {

// What a construction's fixed values hold.
struct FixedValues {
  int construction;
  bool angle;
  bool ratio;
  bool horizontal;      // a horizontal (or the only) distance
  bool vertical;        // a vertical distance
  bool negateDistance;  // the only distance is a vertical one: negated in the compact form
};

// The transformations by fixed values (translations 21, 22, 23; rotation with translation 25;
// translations 26, 27 by a distance; rotations 28, 31; dilation 34).
constexpr FixedValues kFixedValues[] = {
    {21, false, false, true, true, false},
    {22, false, false, true, false, false},
    {23, false, false, true, false, true},
    {25, true, false, true, false, false},
    {26, false, false, true, false, false},
    {27, false, false, true, false, false},
    {28, true, false, false, false, false},
    {31, true, false, false, false, false},
    {34, false, true, false, false, false},
};

constexpr std::size_t kAngleWords = 8;
constexpr std::size_t kDistanceWords = 6;
constexpr std::size_t kRatioWords = 2;

const FixedValues* Find(int construction) {
  for (const FixedValues& row : kFixedValues)
    if (row.construction == construction) return &row;
  return nullptr;
}

std::size_t WholeWords(const FixedValues& v) {
  return (v.angle ? kAngleWords : 0) + (v.ratio ? kRatioWords : 0) + (v.horizontal ? kDistanceWords : 0) +
         (v.vertical ? kDistanceWords : 0);
}

std::size_t CompactDoubles(const FixedValues& v) {
  return (v.angle ? 2 : 0) + (v.ratio ? 1 : 0) + (v.horizontal ? 1 : 0) + (v.vertical ? 1 : 0);
}

double WordDouble(std::span<const std::uint32_t> words, std::size_t at) {
  const std::uint64_t bits = static_cast<std::uint64_t>(words[at]) | (static_cast<std::uint64_t>(words[at + 1]) << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PushDouble(std::vector<std::uint32_t>& words, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  words.push_back(static_cast<std::uint32_t>(bits));
  words.push_back(static_cast<std::uint32_t>(bits >> 32));
}

void PushBytes(std::vector<std::uint8_t>& out, double value) {
  std::uint8_t bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  out.insert(out.end(), bytes, bytes + 8);
}

double BytesDouble(std::span<const std::uint8_t> bytes, std::size_t index) {
  double value;
  std::memcpy(&value, bytes.data() + 8 * index, sizeof value);
  return value;
}

}  // namespace

bool HasCompactForm(int construction) { return Find(construction) != nullptr; }

bool CompactFromWords(int construction, std::span<const std::uint32_t> words, double pixelsPerInch,
                      std::vector<std::uint8_t>& compact) {
  compact.clear();
  const FixedValues* v = Find(construction);
  if (v == nullptr || words.size() != WholeWords(*v) || !(pixelsPerInch > 0)) return false;
  std::size_t at = 0;
  if (v->angle) {
    PushBytes(compact, WordDouble(words, 0));
    PushBytes(compact, WordDouble(words, 2));
    at += kAngleWords;
  }
  if (v->ratio) {
    PushBytes(compact, WordDouble(words, at));
    at += kRatioWords;
  }
  auto distance = [&](bool negate) {
    const double pixels = WordDouble(words, at) * 96.0 / pixelsPerInch;
    PushBytes(compact, negate ? -pixels : pixels);
    at += kDistanceWords;
  };
  if (v->horizontal) distance(v->negateDistance);
  if (v->vertical) distance(true);
  return true;
}

bool WordsFromCompact(int construction, std::span<const std::uint8_t> compact, const OptionsBlock& units,
                      double pixelsPerInch, std::vector<std::uint32_t>& words) {
  words.clear();
  const FixedValues* v = Find(construction);
  if (v == nullptr || compact.size() != 8 * CompactDoubles(*v) || !(pixelsPerInch > 0)) return false;
  std::size_t index = 0;
  if (v->angle) {
    const double minusSine = BytesDouble(compact, 0);
    const double cosine = BytesDouble(compact, 1);
    index = 2;
    // The angle as typed: atan of the quotient, corrected by pi on the left half.
    double angle = 0;
    if (cosine != 0 || minusSine != 0) {
      angle = std::atan(-minusSine / cosine);
      if (cosine < 0) angle += std::numbers::pi;
    }
    if (units.angleUnit != 0) angle = angle * 180.0 / std::numbers::pi;
    PushDouble(words, minusSine);
    PushDouble(words, cosine);
    PushDouble(words, angle);
    words.push_back(static_cast<std::uint32_t>(units.angleUnit));
    words.push_back(0);
  }
  if (v->ratio) PushDouble(words, BytesDouble(compact, index++));
  auto distance = [&](bool negate) {
    const double stored = BytesDouble(compact, index++);
    const double pixels = (negate ? -stored : stored) * pixelsPerInch / 96.0;
    PushDouble(words, pixels);
    PushDouble(words, pixels / PixelsPerUnitAt(units.distanceUnit, pixelsPerInch));
    words.push_back(static_cast<std::uint32_t>(units.distanceUnit));
    words.push_back(0);
  };
  if (v->horizontal) distance(v->negateDistance);
  if (v->vertical) distance(true);
  return true;
}

}  // namespace plinthora
