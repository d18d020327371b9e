#pragma once
// A formatted-text style: eleven signed 16-bit fields, each named by a letter in markup
// ("P#WSUOTRGL+"). Zero means "inherit" for fields 0..9; field 10 (level) is added, not inherited.

#include <array>
#include <cstdint>

namespace plinthora {

struct MfsStyle {
  enum Field : int {
    kFont = 0,       // P: 1-based index into the font list
    kSize = 1,       // #: point size
    kWeight = 2,     // W: 2 bold, 1 plain
    kSlant = 3,      // S: 2 italic, 1 upright
    kUnderline = 4,  // U: 2 underlined, 1 not
    kOver = 5,       // O: over-decoration 2..5
    kWidth = 6,      // T: 2 condensed, 3 extended, 1 normal
    kRed = 7,        // R: component + 1
    kGreen = 8,      // G
    kBlue = 9,       // L
    kLevel = 10,     // +: size steps down
  };
  static constexpr int kFieldCount = 11;
  static constexpr char kLetters[kFieldCount + 1] = "P#WSUOTRGL+";

  std::array<std::int16_t, kFieldCount> fields{};

  std::int16_t& operator[](int i) { return fields[static_cast<std::size_t>(i)]; }
  std::int16_t operator[](int i) const { return fields[static_cast<std::size_t>(i)]; }
  friend bool operator==(const MfsStyle&, const MfsStyle&) = default;
};

// The style `inner` seen inside `outer`: fields 0..9 take the inner value when non-zero, the level
// is the sum of both.
[[nodiscard]] inline MfsStyle CombineStyles(const MfsStyle& outer, const MfsStyle& inner) {
  MfsStyle result;
  for (int i = 0; i < MfsStyle::kLevel; ++i) result[i] = inner[i] != 0 ? inner[i] : outer[i];
  result[MfsStyle::kLevel] = static_cast<std::int16_t>(outer[MfsStyle::kLevel] + inner[MfsStyle::kLevel]);
  return result;
}

}  // namespace plinthora
