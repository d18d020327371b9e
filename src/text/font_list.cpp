/*
 * Keeps the process-wide font list that styles and formatted text refer to by number. Lookups by
 * number fall back to font 1, or to a fixed face when the list is empty; searches try the face
 * first and then the character set; additions reuse an entry with the same face and set.
 */
#include "text/font_list.h"

#include <algorithm>
#include <cctype>

namespace plinthora {

namespace {

// Case is ignored byte by byte through tolower on unsigned char, so "arial" matches "Arial";
// lengths must be equal first.
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const FontEntry& FontList::Font(int number) const {
  // Static, so the reference returned for an empty list stays valid after the call.
  static const FontEntry kFallback{"Times New Roman", 0};
  if (fonts.empty()) return kFallback;
  // With four fonts, numbers 0 and 5 both give font 1.
  if (number < 1 || number > Count()) number = 1;
  return fonts[static_cast<std::size_t>(number - 1)];
}

int FontList::Find(std::string_view face, int charset) const {
  for (int i = 0; i < Count(); ++i)
    if (SameFace(fonts[static_cast<std::size_t>(i)].face, face)) return i + 1;
  // Reached only when no face matched.
  for (int i = 0; i < Count(); ++i)
    if (fonts[static_cast<std::size_t>(i)].charset == charset) return i + 1;
  return 1;
}

int FontList::Add(std::string_view face, int charset) {
  for (int i = 0; i < Count(); ++i)
    if (SameFace(fonts[static_cast<std::size_t>(i)].face, face) && fonts[static_cast<std::size_t>(i)].charset == charset)
      return i + 1;
  // Only the first 32 bytes of the face are stored.
  std::string name(face.substr(0, 32));
  fonts.push_back({std::move(name), charset});
  return Count();
}

FontList& TheFontList() {
  // Built on the first call; the Symbol face is the one entry with kSymbolCharset.
  static FontList list{{{"Times New Roman", 0}, {"Arial", 0}, {"Courier New", 0}, {"Symbol", kSymbolCharset}}};
  return list;
}

}  // namespace plinthora
