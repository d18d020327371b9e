#pragma once
// A formatted-text style: eleven signed 16-bit fields, each named by a letter in markup
// ("P#WSUOTRGL+"). Zero means "inherit" for fields 0..9; field 10 (level) is added, not inherited.
//
// Red, green and blue are one group: a style sets a colour only when its red field is non-zero, and
// then all three of its colour fields count (a zero green or blue is the component 255, the low
// byte of 0 - 1). A style with a zero red field takes the whole colour of the style around it.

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

  // Over-decoration values of field O.
  static constexpr int kOverSegment = 2;  // plain bar
  static constexpr int kOverRay = 3;      // bar with an arrowhead at the right end
  static constexpr int kOverLine = 4;     // bar with arrowheads at both ends
  static constexpr int kOverArc = 5;      // arc over the text

  std::array<std::int16_t, kFieldCount> fields{};

  std::int16_t& operator[](int i) { return fields[static_cast<std::size_t>(i)]; }
  constexpr std::int16_t operator[](int i) const { return fields[static_cast<std::size_t>(i)]; }
  friend bool operator==(const MfsStyle&, const MfsStyle&) = default;

  [[nodiscard]] constexpr bool IsEmpty() const {
    for (std::int16_t f : fields)
      if (f != 0) return false;
    return true;
  }
  [[nodiscard]] constexpr bool HasColour() const { return fields[kRed] != 0; }
  [[nodiscard]] constexpr bool IsBold() const { return fields[kWeight] == 2; }
  [[nodiscard]] constexpr bool IsItalic() const { return fields[kSlant] == 2; }
  [[nodiscard]] constexpr bool IsUnderlined() const { return fields[kUnderline] == 2; }
};

// The field index of a markup letter, or -1 for a letter that names no field.
[[nodiscard]] constexpr int MfsStyleFieldOf(char letter) {
  for (int i = 0; i < MfsStyle::kFieldCount; ++i)
    if (MfsStyle::kLetters[i] == letter) return i;
  return -1;
}

// The style `inner` seen inside `outer`: fields 0..6 take the inner value when non-zero; the colour
// group comes whole from the inner style when its red field is set, otherwise whole from the outer
// one; the level is the sum of both.
[[nodiscard]] inline MfsStyle CombineStyles(const MfsStyle& outer, const MfsStyle& inner) {
  MfsStyle result;
  for (int i = 0; i < MfsStyle::kRed; ++i) result[i] = inner[i] != 0 ? inner[i] : outer[i];
  const MfsStyle& colourSource = inner.HasColour() ? inner : outer;
  for (int i = MfsStyle::kRed; i <= MfsStyle::kBlue; ++i) result[i] = colourSource[i];
  result[MfsStyle::kLevel] = static_cast<std::int16_t>(outer[MfsStyle::kLevel] + inner[MfsStyle::kLevel]);
  return result;
}

// Clears the fields of `style` that repeat what `inherited` already gives: fields 0..6 one by one,
// the colour group only when all three components are equal. The level is never cleared (it adds).
inline void ClearInheritedFields(MfsStyle& style, const MfsStyle& inherited) {
  for (int i = 0; i < MfsStyle::kRed; ++i)
    if (style[i] != 0 && style[i] == inherited[i]) style[i] = 0;
  if (style.HasColour() && style[MfsStyle::kRed] == inherited[MfsStyle::kRed] &&
      style[MfsStyle::kGreen] == inherited[MfsStyle::kGreen] && style[MfsStyle::kBlue] == inherited[MfsStyle::kBlue]) {
    style[MfsStyle::kRed] = style[MfsStyle::kGreen] = style[MfsStyle::kBlue] = 0;
  }
}

// The colour a style sets, as 0x00BBGGRR: each component is its field minus one, low byte; black
// when the style sets no colour.
[[nodiscard]] constexpr std::uint32_t MfsStyleColour(const MfsStyle& style) {
  if (!style.HasColour()) return 0;
  const auto component = [&](int field) { return static_cast<std::uint32_t>((style[field] - 1) & 0xFF); };
  return component(MfsStyle::kRed) | (component(MfsStyle::kGreen) << 8) | (component(MfsStyle::kBlue) << 16);
}

}  // namespace plinthora
