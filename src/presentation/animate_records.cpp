/*
 * Converts an animate button's per-target settings between the 32-bit words of its construction
 * data and AnimateRecord values. DecodeAnimateRecords reads the two direction and speed words of
 * every target first. It reads the nine-word parameter blocks that follow them only when the list
 * is long enough to hold a block for every target. EncodeAnimateRecords writes the same layout
 * back and adds the parameter blocks only when some record has settings of its own. Both sides
 * split each double into its low word first and its high word second, so the two functions must
 * keep the same word order.
 */
#include "presentation/animate_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace plinthora {
namespace {

constexpr std::uint32_t kOnceBit = 0x80000000u;
constexpr std::uint32_t kRandomValueBits = 4;  // bits 28-30 holding 4: bit 30 alone
constexpr std::uint32_t kHasParameter = 0x1;
constexpr std::uint32_t kDiscrete = 0x2;

// Rebuilds a double from two words: the low half at `at`, the high half at `at + 1`. The caller
// keeps `at + 1` in range. With 3 targets and the parameter check passed, the last read is at 6 +
// 18 + 8 = 32, which is below the 33 words required.
double DoubleAt(std::span<const std::uint32_t> words, std::size_t at) {
  const std::uint64_t bits = static_cast<std::uint64_t>(words[at]) | (static_cast<std::uint64_t>(words[at + 1]) << 32);
  return std::bit_cast<double>(bits);
}
void PutDouble(std::vector<std::uint32_t>& words, double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  words.push_back(static_cast<std::uint32_t>(bits));
  words.push_back(static_cast<std::uint32_t>(bits >> 32));
}
// Stored amounts are read as written; anything not finite falls back to the default.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

std::vector<AnimateRecord> DecodeAnimateRecords(std::span<const std::uint32_t> words, std::size_t targets) {
  std::vector<AnimateRecord> records(targets);
  // Parameter blocks are read only if every target has one. For 2 targets that needs 2 × 11 = 22
  // words, so a list of 21 words reads none of them.
  const bool parameters = words.size() >= targets * (kAnimateWordsPerTarget + kAnimateParameterWords);
  for (std::size_t i = 0; i < targets; ++i) {
    AnimateRecord& r = records[i];
    // A list that ends early leaves this record and all later ones at their defaults.
    if (words.size() < kAnimateWordsPerTarget * (i + 1)) break;
    const std::uint32_t direction = words[kAnimateWordsPerTarget * i];
    // Reads bits 28-30. A value of exactly 4 is the random-values marker. Any other pattern keeps
    // only its low two bits, so 5 reads as the direction whose value is 1.
    const std::uint32_t bits = (direction >> 28) & 7;
    r.direction = bits == kRandomValueBits ? MotionDirection::kRandom : static_cast<MotionDirection>(bits & 3);
    r.once = (direction & kOnceBit) != 0;
    const std::uint32_t speed = words[kAnimateWordsPerTarget * i + 1];
    // Values 0-2 are the preset speeds. Anything larger is taken as float bits. A float that is
    // not finite, or not positive, leaves the default medium speed in place.
    if (speed < 3) {
      r.speed = static_cast<int>(speed);
    } else {
      const float custom = std::bit_cast<float>(speed);
      if (std::isfinite(custom) && custom > 0) {
        r.speed = kAnimateCustomSpeed;
        r.customSpeed = custom;
      }
    }
    if (!parameters) continue;
    // The parameter blocks start after all the direction and speed words. With 3 targets, target
    // 1's block starts at 3 × 2 + 9 × 1 = 15.
    const std::size_t at = kAnimateWordsPerTarget * targets + kAnimateParameterWords * i;
    if ((words[at] & kHasParameter) == 0) continue;
    r.hasParameter = true;
    r.continuous = (words[at] & kDiscrete) == 0;
    // Each amount that is not finite falls back to the same value the record already holds by
    // default.
    r.changeBy = Finite(DoubleAt(words, at + 1), 1);
    r.period = Finite(DoubleAt(words, at + 3), 1);
    r.low = Finite(DoubleAt(words, at + 5), 0);
    r.high = Finite(DoubleAt(words, at + 7), 1);
  }
  return records;
}

std::vector<std::uint32_t> EncodeAnimateRecords(std::span<const AnimateRecord> records) {
  std::vector<std::uint32_t> words;
  for (const AnimateRecord& r : records) {
    // The random-values marker 4 is written only for records with parameter settings. Any other
    // random direction is written as 3 in bits 28-29, and both forms decode back to random.
    const std::uint32_t direction =
        r.hasParameter && r.direction == MotionDirection::kRandom ? kRandomValueBits : static_cast<std::uint32_t>(r.direction) & 3;
    words.push_back((direction << 28) | (r.once ? kOnceBit : 0));
    // A custom speed is stored as the bits of a float. A preset speed is clamped to 0-2, so it
    // never reads back as a custom speed.
    words.push_back(r.speed == kAnimateCustomSpeed ? std::bit_cast<std::uint32_t>(static_cast<float>(r.customSpeed))
                                                   : static_cast<std::uint32_t>(std::clamp(r.speed, 0, 2)));
  }
  // When no record has parameter settings, the list has two words per target. The decoder's length
  // test then finds no parameter blocks.
  if (std::none_of(records.begin(), records.end(), [](const AnimateRecord& r) { return r.hasParameter; })) return words;
  for (const AnimateRecord& r : records) {
    // A record without settings gets nine zero words. Its flags word has bit 0 clear, so decoding
    // leaves its defaults in place.
    words.push_back(r.hasParameter ? kHasParameter | (r.continuous ? 0 : kDiscrete) : 0);
    PutDouble(words, r.hasParameter ? r.changeBy : 0);
    PutDouble(words, r.hasParameter ? r.period : 0);
    PutDouble(words, r.hasParameter ? r.low : 0);
    PutDouble(words, r.hasParameter ? r.high : 0);
  }
  return words;
}

}  // namespace plinthora
