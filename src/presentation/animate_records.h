#pragma once
// How an animate button keeps the settings of its targets in its construction data.
//
// Two words per target come first, in the order of the targets: the direction word (bits 28-29
// the direction: forward or increasing, backward or decreasing, bidirectional, random; bit 30
// alone a parameter that takes random values within its domain; bit 31 once only) and the speed
// word (0 slow, 1 medium, 2 fast; any other value holds the bits of a float, a speed of its own in
// multiples of the base speed). A button that keeps settings for parameters follows these with
// nine words per target: a flags word (bit 0 the record holds settings, bit 1 the value changes
// discretely), then four doubles: the change amount, its period in seconds and the domain's low
// and high ends, amounts in internal units (radians, pixels) so that a change of the document's
// units leaves them meaning the same. Without these records a parameter runs by its own settings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "presentation/motion.h"

namespace plinthora {

inline constexpr std::size_t kAnimateWordsPerTarget = 2;
inline constexpr std::size_t kAnimateParameterWords = 9;
inline constexpr int kAnimateCustomSpeed = 3;

struct AnimateRecord {
  MotionDirection direction = MotionDirection::kForward;
  bool once = false;
  int speed = 1;           // 0 slow, 1 medium, 2 fast, kAnimateCustomSpeed: customSpeed
  double customSpeed = 3;  // multiples of the base speed
  // Parameters: settings of the button's own, in internal units.
  bool hasParameter = false;
  bool continuous = true;
  double changeBy = 1, period = 1, low = 0, high = 1;
  friend bool operator==(const AnimateRecord&, const AnimateRecord&) = default;
};

// One record per target; words missing for a target give the defaults (forward at medium speed,
// no parameter settings).
[[nodiscard]] std::vector<AnimateRecord> DecodeAnimateRecords(std::span<const std::uint32_t> words, std::size_t targets);
// The words of the records: the parameter block only when some record holds parameter settings.
[[nodiscard]] std::vector<std::uint32_t> EncodeAnimateRecords(std::span<const AnimateRecord> records);

}  // namespace plinthora
