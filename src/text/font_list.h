#pragma once
// The program's font list. Fonts are numbered from 1; each entry is a face name (at most 32 bytes)
// and a character set. Styles and formatted text refer to fonts by number; documents carry their
// own list, which a reader maps onto this one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plinthora {

inline constexpr int kSymbolCharset = 2;

struct FontEntry {
  std::string face;
  int charset = 0;
};

struct FontList {
  std::vector<FontEntry> fonts;  // font n is fonts[n - 1]

  [[nodiscard]] int Count() const { return static_cast<int>(fonts.size()); }
  // Font n, or font 1 when n is 0 or out of range.
  [[nodiscard]] const FontEntry& Font(int number) const;
  // The font with this face (compared without regard to case), else the first with the same
  // character set, else font 1.
  [[nodiscard]] int Find(std::string_view face, int charset) const;
  // The number of the font with this face and character set, adding it when missing.
  int Add(std::string_view face, int charset);
};

// The process-wide font list, with the program's standard fonts first.
[[nodiscard]] FontList& TheFontList();

}  // namespace plinthora
