/*
 * Loads the string resource that is linked into the program and looks up its texts by string id. A
 * lazily built `StringTable` parses the resource once into a map from id to text. `ListString`
 * turns a list and item into an id through `kStringListTable`; `StringById` looks up an id
 * directly. The remaining helpers cut a text to a caller's capacity or pick one of its
 * separator-delimited variants.
 */
#include "shell/string_lists.h"

#include <unordered_map>

extern const unsigned char kStringsResource[];
extern const std::size_t kStringsResourceSize;

namespace plinthora {
namespace {

// The resource is read once, on first use. Its format, line by line:
//   # comment                     (ignored, as are blank lines)
//   [list L FIRST LAST] remark    (starts list L; its items follow)
//   [ids] remark                  (the shell's own strings follow, each numbered by its string id)
//   ITEM "text"                   (item number, then a quoted text with \" \\ \n \t \xHH escapes)
// The list headers must agree with kStringListTable; items outside a list are ignored.
class StringTable {
 public:
  // The whole resource is parsed here, in the constructor; afterwards the table is only read.
  StringTable() { Parse(std::string_view(reinterpret_cast<const char*>(kStringsResource), kStringsResourceSize)); }

  std::string_view Find(int id) const {
    auto it = texts_.find(id);
    // The view points into the map's own string, which lives as long as the function-static table.
    return it == texts_.end() ? std::string_view{} : std::string_view(it->second);
  }

 private:
  // Reads an optionally negative decimal number and consumes it from `s`. Reading stops once the
  // value reaches 1000000, so any further digits stay in `s`.
  static bool ParseInt(std::string_view& s, int& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') { negative = true; ++i; }
    std::size_t start = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000) { v = v * 10 + (s[i] - '0'); ++i; }
    if (i == start) return false;
    value = static_cast<int>(negative ? -v : v);
    s.remove_prefix(i);
    return true;
  }

  static void SkipSpaces(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Returns false for a missing opening quote, a missing closing quote or a bad `\x` escape; the
  // caller then skips the line. Text after the closing quote is ignored.
  static bool ParseQuoted(std::string_view s, std::string& out) {
    if (s.empty() || s.front() != '"') return false;
    s.remove_prefix(1);
    while (!s.empty()) {
      char c = s.front();
      s.remove_prefix(1);
      if (c == '"') return true;
      if (c != '\\') { out.push_back(c); continue; }
      if (s.empty()) return false;
      char e = s.front();
      s.remove_prefix(1);
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'x': {
          if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) return false;
          out.push_back(static_cast<char>(HexDigit(s[0]) * 16 + HexDigit(s[1])));
          s.remove_prefix(2);
          break;
        }
        // Any other escaped character stands for itself, which is how `\"` and `\\` work.
        default: out.push_back(e); break;
      }
    }
    return false;
  }

  void Parse(std::string_view data) {
    int firstId = -1;
    while (!data.empty()) {
      std::size_t end = data.find('\n');
      std::string_view line = data.substr(0, end);
      data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
      SkipSpaces(line);
      if (line.empty() || line.front() == '#') continue;
      if (line.front() == '[') {
        line.remove_prefix(1);
        // Every header clears the current list first, so items after an unknown or malformed
        // header are dropped until the next valid header.
        firstId = -1;
        if (line.substr(0, 4) == "ids]" || line.substr(0, 4) == "ids ") {
          firstId = 0;
          continue;
        }
        if (line.substr(0, 4) != "list") continue;
        line.remove_prefix(4);
        SkipSpaces(line);
        int list = 0;
        if (!ParseInt(line, list) || list < 0 || list >= kStringListCount) continue;
        // Under a list header, item k is stored at the list's first id plus k.
        firstId = kStringListTable[static_cast<std::size_t>(list)].firstId;
        continue;
      }
      int item = 0;
      // Under "[ids]", `firstId` is 0, so the item number is the string id itself.
      if (firstId < 0 || !ParseInt(line, item) || item < 0) continue;
      SkipSpaces(line);
      std::string text;
      if (!ParseQuoted(line, text)) continue;
      // When an id appears more than once, the later text replaces the earlier one.
      texts_[firstId + item] = std::move(text);
    }
  }

  std::unordered_map<int, std::string> texts_;
};

const StringTable& Table() {
  // Built on first use; C++ makes this static's initialisation happen exactly once.
  static const StringTable table;
  return table;
}

}  // namespace

std::string_view StringById(int id) { return Table().Find(id); }

std::string_view ListString(int list, int item) {
  // Only the list's first id is used, so an item past the list's `lastId` reads into the next
  // list's ids or comes back empty.
  if (list < 0 || list >= kStringListCount || item < 0) return {};
  return Table().Find(kStringListTable[static_cast<std::size_t>(list)].firstId + item);
}

std::string LoadListString(int list, int item, std::size_t capacity) {
  std::string_view text = ListString(list, item);
  if (capacity == 0) return {};
  // Leaves room for a terminator. For example, "aé" (bytes 61 C3 A9) with capacity 3 gives limit
  // 2; byte 2 is a continuation byte, so the limit drops to 1 and the result is "a".
  std::size_t limit = capacity - 1;
  if (text.size() > limit) {
    // Do not cut a UTF-8 sequence in half.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
    text = text.substr(0, limit);
  }
  return std::string(text);
}

char VariantSeparator() {
  static const char separator = [] {
    std::string_view s = ListString(kListMisc, 48);
    // An empty item 48 falls back to '|'.
    return s.empty() ? '|' : s.front();
  }();
  return separator;
}

// For example, with "a|b", index 1 gives {2, 1, true}. Index 2 runs out of separators and gives
// variant 0 as {0, 1, false}.
Variant FindVariant(std::string_view text, int index) {
  const char separator = VariantSeparator();
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t next = text.find(separator, start);
    if (next == std::string_view::npos) {
      std::size_t firstEnd = text.find(separator);
      return {0, firstEnd == std::string_view::npos ? text.size() : firstEnd, false};
    }
    start = next + 1;
  }
  std::size_t end = text.find(separator, start);
  if (end == std::string_view::npos) end = text.size();
  return {start, end - start, true};
}

std::string_view VariantText(std::string_view text, int index) {
  Variant v = FindVariant(text, index);
  return text.substr(v.offset, v.length);
}

}  // namespace plinthora
