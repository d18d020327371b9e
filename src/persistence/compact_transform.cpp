#include "persistence/compact_transform.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/data_words.h"
#include "values/units.h"

namespace plinthora {

namespace {

// What a construction's fixed values hold.
struct FixedValues {
  Construction construction;
  bool angle;
  bool ratio;
  bool horizontal;      // a horizontal (or the only) distance
  bool vertical;        // a vertical distance
  bool negateDistance;  // the only distance is a vertical one: negated in the compact form
};

// The transformations by fixed values (translations 21, 22, 23; rotation with translation 25;
// translations 26, 27 by a distance; rotations 28, 31; dilation 34).
constexpr FixedValues kFixedValues[] = {
    {Construction::kTranslateRectangular, false, false, true, true, false},
    {Construction::kTranslateMarkedVertical, false, false, true, false, false},
    {Construction::kTranslateMarkedHorizontal, false, false, true, false, true},
    {Construction::kTranslatePolar, true, false, true, false, false},
    {Construction::kTranslatePolarAnglePoints, false, false, true, false, false},
    {Construction::kTranslatePolarMeasuredAngle, false, false, true, false, false},
    {Construction::kTranslatePolarMarkedDistance, true, false, false, false, false},
    {Construction::kRotateByFixedAngle, true, false, false, false, false},
    {Construction::kDilateByFixedRatio, false, true, false, false, false},
};

constexpr std::size_t kAngleWords = 8;
constexpr std::size_t kDistanceWords = 6;
constexpr std::size_t kRatioWords = 2;

const FixedValues* Find(Construction construction) {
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

// Converting a value as typed to pixels and back rounds each way, and the resolution's pixels per
// centimetre may be formed as a product or a quotient: together a few units in the last place. Any
// change of resolution moves a distance by far more (at least 1 part in 3000).
constexpr double kConversionRounding = 1e-9;

}  // namespace

bool HasCompactForm(Construction construction) { return Find(construction) != nullptr; }

bool CompactFromWords(Construction construction, std::span<const std::uint32_t> words, double pixelsPerInch,
                      std::vector<std::uint8_t>& compact) {
  compact.clear();
  const FixedValues* v = Find(construction);
  if (v == nullptr || words.size() != WholeWords(*v) || !(pixelsPerInch > 0)) return false;
  std::size_t at = 0;
  if (v->angle) {
    PushBytes(compact, WordsDouble(words, 0));
    PushBytes(compact, WordsDouble(words, 2));
    at += kAngleWords;
  }
  if (v->ratio) {
    PushBytes(compact, WordsDouble(words, at));
    at += kRatioWords;
  }
  auto distance = [&](bool negate) {
    const double pixels = WordsDouble(words, at) * 96.0 / pixelsPerInch;
    PushBytes(compact, negate ? -pixels : pixels);
    at += kDistanceWords;
  };
  if (v->horizontal) distance(v->negateDistance);
  if (v->vertical) distance(true);
  return true;
}

bool RecomputeFixedDistances(Construction construction, std::span<std::uint32_t> words, double pixelsPerInch) {
  const FixedValues* v = Find(construction);
  if (v == nullptr || words.size() != WholeWords(*v) || !(pixelsPerInch > 0)) return false;
  std::size_t at = (v->angle ? kAngleWords : 0) + (v->ratio ? kRatioWords : 0);
  const int distances = (v->horizontal ? 1 : 0) + (v->vertical ? 1 : 0);
  for (int i = 0; i < distances; ++i, at += kDistanceWords) {
    // Each distance: pixels, value as typed (doubles), then its unit.
    const double stored = WordsDouble(words, at);
    const double typed = WordsDouble(words, at + 2);
    const double pixels = typed * PixelsPerUnitAt(static_cast<int>(words[at + 4]), pixelsPerInch);
    if (!std::isfinite(pixels) || std::fabs(pixels - stored) <= kConversionRounding * std::fabs(pixels)) continue;
    const auto pair = DoubleToWords(pixels);
    words[at] = pair[0];
    words[at + 1] = pair[1];
  }
  return true;
}

bool WordsFromCompact(Construction construction, std::span<const std::uint8_t> compact, const OptionsBlock& units,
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
    AppendDouble(words, minusSine);
    AppendDouble(words, cosine);
    AppendDouble(words, angle);
    words.push_back(static_cast<std::uint32_t>(units.angleUnit));
    words.push_back(0);
  }
  if (v->ratio) AppendDouble(words, BytesDouble(compact, index++));
  auto distance = [&](bool negate) {
    const double stored = BytesDouble(compact, index++);
    const double pixels = (negate ? -stored : stored) * pixelsPerInch / 96.0;
    AppendDouble(words, pixels);
    AppendDouble(words, pixels / PixelsPerUnitAt(units.distanceUnit, pixelsPerInch));
    words.push_back(static_cast<std::uint32_t>(units.distanceUnit));
    words.push_back(0);
  };
  if (v->horizontal) distance(v->negateDistance);
  if (v->vertical) distance(true);
  return true;
}

}  // namespace plinthora
