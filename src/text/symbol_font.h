#pragma once
// The symbol font. Symbol codes 0..254 are characters of the symbol encoding (0x70 pi, 0x71 theta,
// 0xB0 degree sign, 0xD0 angle sign, 0xD7 dot operator, 0xDE double arrow, the bracket pieces
// 0xE6..0xFE, ...). Linux has no font with that encoding, so each code is mapped to its Unicode
// character and drawn with an ordinary font that has the glyph. Codes 256..258 are signs the
// program draws itself; every other code shows as "?".

#include <cstdint>
#include <string>

namespace plinthora {

enum SymbolCode : std::int32_t {
  kSymbolPi = 0x70,
  kSymbolTheta = 0x71,
  kSymbolInfinity = 0xA5,
  kSymbolDegree = 0xB0,
  kSymbolAngle = 0xD0,
  kSymbolDotOperator = 0xD7,
  kSymbolDoubleArrow = 0xDE,
  kSymbolCircleSign = 256,
  kSymbolParallelSign = 257,
  kSymbolTriangleSign = 258,
};

// The Unicode character of a symbol-encoding code, or 0 when the code has no character.
[[nodiscard]] char32_t SymbolToUnicode(std::int32_t code);

// Whether the program draws the code itself (circle, parallel and triangle signs).
[[nodiscard]] constexpr bool IsDrawnSymbol(std::int32_t code) { return code >= 256 && code <= 258; }

// The UTF-8 text to draw in the symbol font for a code: its character, or "?" for a code that has
// none (drawn signs included: they are not characters).
[[nodiscard]] std::string SymbolGlyphText(std::int32_t code);

// UTF-8 of one character.
[[nodiscard]] std::string Utf8Of(char32_t character);

}  // namespace plinthora
