#include "text/mfs_parse.h"

#include <new>

#include "text/mfs_kinds.h"

namespace plinthora {
namespace mfs_detail {

// The parse position inside one markup text. Every read checks the end of the text.
struct Parser {
  std::string_view text;
  std::size_t pos = 0;
  MfsResolver& resolver;

  [[nodiscard]] bool AtEnd() const { return pos >= text.size(); }
  [[nodiscard]] char Peek(std::size_t ahead = 0) const {
    return pos + ahead < text.size() ? text[pos + ahead] : '\0';
  }
  [[nodiscard]] bool PeekIs(char c) const { return pos < text.size() && text[pos] == c; }
  [[nodiscard]] std::size_t Remaining() const { return text.size() - pos; }
  bool Take(char c) {
    if (!PeekIs(c)) return false;
    ++pos;
    return true;
  }
  // A run of hexadecimal digits (possibly empty, meaning 0), folded into 32 bits.
  std::uint32_t ReadHex() {
    std::uint32_t value = 0;
    while (pos < text.size()) {
      const int digit = HexDigit(text[pos]);
      if (digit < 0) break;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
      ++pos;
    }
    return value;
  }
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
};

namespace {

MfsResult ParseElement(Parser& parser, MfsNode* parent, MfsNode** out);

// Parses child elements under `node` while the next character is "<". A child code above 1 frees
// the node (detaching it from its parent) and is returned.
MfsResult ParseChildren(Parser& parser, MfsNode* node, MfsResult code) {
  while (parser.PeekIs('<')) {
    MfsNode* child = nullptr;
    const MfsResult childCode = ParseElement(parser, node, &child);
    if (MfsFailed(childCode)) {
      MfsFreeNode(node);
      return childCode;
    }
    code = MfsWorse(code, childCode);
  }
  return code;
}

// Parses elements under no parent and frees them: the children of a legacy format record.
MfsResult SkipElements(Parser& parser, MfsResult code) {
  while (parser.PeekIs('<')) {
    MfsNode* child = nullptr;
    const MfsResult childCode = ParseElement(parser, nullptr, &child);
    if (MfsFailed(childCode)) return childCode;
    MfsFreeNode(child);
    code = MfsWorse(code, childCode);
  }
  return code;
}

bool StartsLineRecord(const Parser& parser) {
  return parser.Peek() == '<' && parser.Peek(1) == 'F' && parser.Peek(2) == '1';
}

// Gaps beyond this many are not recorded: no real stack has that many lines.
constexpr std::size_t kMaxRecordedGaps = 1u << 16;

// A legacy line record inside a Stack: "<F1", a hex length n, "x", n body characters, then any
// elements (a further "<F1" record adds its marks), then ">". The body is: anything up to and
// including an "x"; the wrap width and "x"; the break character and "x"; hex digits ended by "x",
// each digit marking four gaps (bit 8 the first).
MfsResult ParseLineRecord(Parser& parser, MfsNode* stack, bool first) {
  parser.pos += 3;  // "<F1"
  const std::uint32_t length = parser.ReadHex();
  if (!parser.Take('x')) return MfsSyntax;
  if (length >= parser.Remaining()) return MfsSyntax;
  const std::size_t end = parser.pos + length;
  if (parser.text[end] != '>' && parser.text[end] != '<') return MfsSyntax;

  Parser body{parser.text.substr(0, end), parser.pos, parser.resolver};
  while (!body.AtEnd() && body.Peek() != 'x') ++body.pos;
  if (!body.Take('x')) return MfsSyntax;
  const std::uint32_t width = body.ReadHex();
  if (!body.Take('x')) return MfsSyntax;
  const std::uint32_t breakCharacter = body.ReadHex();
  if (!body.Take('x')) return MfsSyntax;
  const std::size_t digitsStart = body.pos;
  (void)body.ReadHex();
  const std::size_t digitsEnd = body.pos;
  if (!body.Take('x')) return MfsSyntax;
  parser.pos = end;

  if ((parser.resolver.flags & kMfsIgnoreLineRecords) == 0) {
    MfsStackData& data = stack->stack();
    if (first) {
      data.breakMarks.clear();
      data.wrapWidth = (parser.resolver.flags & kMfsLineRecordKeepsWidth) != 0 ? static_cast<std::int32_t>(width) : -1;
    }
    try {
      for (std::size_t i = digitsStart; i < digitsEnd; ++i) {
        const int digit = Parser::HexDigit(parser.text[i]);
        for (int bit = 0; bit < 4; ++bit) {
          if ((digit & (8 >> bit)) == 0) continue;
          const std::size_t gap = (i - digitsStart) * 4 + static_cast<std::size_t>(bit);
          if (gap >= kMaxRecordedGaps) continue;
          if (data.breakMarks.size() <= gap) data.breakMarks.resize(gap + 1, 0);
          data.breakMarks[gap] = static_cast<std::uint8_t>(breakCharacter & 0xFF);
        }
      }
    } catch (const std::bad_alloc&) {
      return MfsNoMemory;
    }
  }

  MfsResult code = MfsOk;
  while (parser.PeekIs('<')) {
    if (StartsLineRecord(parser)) {
      code = MfsWorse(code, ParseLineRecord(parser, stack, false));
      if (MfsFailed(code)) return code;
      continue;
    }
    code = SkipElements(parser, code);
    if (MfsFailed(code)) return code;
    break;
  }
  if (!parser.Take('>')) return MfsSyntax;
  return code;
}

MfsResult ParseElement(Parser& parser, MfsNode* parent, MfsNode** out) {
  *out = nullptr;
  if (!parser.Take('<')) return MfsSyntax;
  if (parser.AtEnd()) return MfsSyntax;
  const int kind = MfsKindOfLetter(parser.text[parser.pos]);
  if (kind < 0) return MfsSyntax;
  ++parser.pos;
  if (parser.resolver.depth >= kMfsMaxDepth) return MfsSyntax;

  ++parser.resolver.depth;
  MfsNode* node = nullptr;
  const MfsResult code = MfsKindOpsOf(kind).parse(parser, kind, parent, &node);
  --parser.resolver.depth;
  if (MfsFailed(code)) return code;
  if (!parser.Take('>')) {
    MfsFreeNode(node);
    return MfsSyntax;
  }
  *out = node;
  return code;
}

}  // namespace

MfsResult ParseContainer(Parser& parser, int kind, MfsNode* parent, MfsNode** out) {
  MfsNode* node = MfsNewNode(kind, parent, 0);
  if (node == nullptr) return MfsNoMemory;
  const MfsResult code = ParseChildren(parser, node, MfsOk);
  if (!MfsFailed(code)) *out = node;
  return code;
}

MfsResult ParseStack(Parser& parser, int kind, MfsNode* parent, MfsNode** out) {
  MfsNode* node = MfsNewNode(kind, parent, 0);
  if (node == nullptr) return MfsNoMemory;
  MfsResult code = MfsOk;
  MfsStackData& data = node->stack();
  const char letter = parser.Peek();
  if (letter == 'L') {
    data.alignment = kMfsAlignLeft;
  } else if (letter == 'C') {
    data.alignment = kMfsAlignCentre;
  } else if (letter == 'R') {
    data.alignment = kMfsAlignRight;
  } else {
    data.alignment = kMfsAlignCentre;
    code = MfsPartial;
  }
  // Any letter is the alignment; a missing one ("<V>", "<V<...") is taken as centre.
  if (!parser.AtEnd() && letter != '<' && letter != '>') ++parser.pos;

  bool firstRecord = true;
  int lines = 0;
  while (parser.PeekIs('<')) {
    if (StartsLineRecord(parser)) {
      const MfsResult recordCode = ParseLineRecord(parser, node, firstRecord);
      firstRecord = false;
      if (MfsFailed(recordCode)) {
        MfsFreeNode(node);
        return recordCode;
      }
      code = MfsWorse(code, recordCode);
      continue;
    }
    MfsNode* child = nullptr;
    const MfsResult childCode = ParseElement(parser, node, &child);
    if (MfsFailed(childCode)) {
      MfsFreeNode(node);
      return childCode;
    }
    code = MfsWorse(code, childCode);
    ++lines;
  }
  // One mark per gap between lines.
  try {
    data.breakMarks.resize(static_cast<std::size_t>(lines > 0 ? lines - 1 : 0), 0);
  } catch (const std::bad_alloc&) {
    MfsFreeNode(node);
    return MfsNoMemory;
  }
  *out = node;
  return code;
}

MfsResult ParseStyle(Parser& parser, int kind, MfsNode* parent, MfsNode** out) {
  MfsNode* node = MfsNewNode(kind, parent, 0);
  if (node == nullptr) return MfsNoMemory;
  MfsStyle& style = node->style();
  while (!parser.AtEnd() && !parser.PeekIs('<') && !parser.PeekIs('>')) {
    const int field = MfsStyleFieldOf(parser.text[parser.pos]);
    ++parser.pos;
    auto value = static_cast<std::int16_t>(parser.ReadHex() & 0xFFFF);
    if (field < 0) continue;
    if (field == MfsStyle::kFont && parser.resolver.fontMapper != nullptr)
      value = parser.resolver.fontMapper(value, parser.resolver);
    style[field] = value;
  }
  const MfsResult code = ParseChildren(parser, node, MfsOk);
  if (!MfsFailed(code)) *out = node;
  return code;
}

MfsResult ParseText(Parser& parser, int, MfsNode* parent, MfsNode** out) {
  std::string_view bytes;
  const char quote = parser.Peek();
  if (quote == '\'' || quote == '"') {
    ++parser.pos;
    const std::size_t close = parser.text.find(quote, parser.pos);
    if (close == std::string_view::npos) return MfsSyntax;
    bytes = parser.text.substr(parser.pos, close - parser.pos);
    parser.pos = close + 1;
  } else {
    const std::uint32_t length = parser.ReadHex();
    if (!parser.Take('x')) return MfsSyntax;
    if (length > parser.Remaining()) return MfsSyntax;
    bytes = parser.text.substr(parser.pos, length);
    parser.pos += length;
  }
  MfsNode* node = MfsNewText(parent, bytes);
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return MfsOk;
}

MfsResult ParseSymbol(Parser& parser, int, MfsNode* parent, MfsNode** out) {
  const auto code = static_cast<std::int32_t>(parser.ReadHex());
  MfsNode* node = MfsNewSymbol(parent, code);
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return MfsOk;
}

MfsResult ParsePlaceholder(Parser&, int, MfsNode* parent, MfsNode** out) {
  MfsNode* node = MfsNewNode(kMfsPlaceholder, parent, 0);
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return MfsOk;
}

// Parameter arguments: "<%>" empty; one character directly followed by ">"; a quoted run ("'" or
// a double quote up to the same quote, "[" up to "]"); a hex length n, "x" and n characters.
MfsResult ParseParameter(Parser& parser, int, MfsNode* parent, MfsNode** out) {
  std::string_view argument;
  const char first = parser.Peek();
  if (parser.AtEnd()) return MfsSyntax;
  if (first == '>') {
    argument = {};
  } else if (parser.Peek(1) == '>' && parser.Remaining() >= 2) {
    argument = parser.text.substr(parser.pos, 1);
    ++parser.pos;
  } else if (first == '\'' || first == '"' || first == '[') {
    const char close = first == '[' ? ']' : first;
    ++parser.pos;
    const std::size_t end = parser.text.find(close, parser.pos);
    if (end == std::string_view::npos) return MfsSyntax;
    argument = parser.text.substr(parser.pos, end - parser.pos);
    parser.pos = end + 1;
  } else {
    const std::uint32_t length = parser.ReadHex();
    if (!parser.Take('x')) return MfsSyntax;
    if (length > parser.Remaining()) return MfsSyntax;
    argument = parser.text.substr(parser.pos, length);
    parser.pos += length;
  }

  MfsResult code = MfsPartial;
  MfsNode* node = nullptr;
  if (parser.resolver.parameter != nullptr) {
    code = parser.resolver.parameter(&node, argument, parent, parser.resolver);
    if (MfsFailed(code)) return code;
  }
  if (node == nullptr) {
    // No callback, or one that built nothing: a Placeholder stands for the parameter.
    node = MfsNewNode(kMfsPlaceholder, parent, 0);
    if (node == nullptr) return MfsNoMemory;
    code = MfsWorse(code, MfsPartial);
  }
  *out = node;
  return code;
}

MfsResult ParseChoice(Parser& parser, int kind, MfsNode* parent, MfsNode** out) {
  const std::uint32_t selector = parser.ReadHex();
  std::uint32_t tag = 0;
  if (parser.Take('x')) tag = parser.ReadHex();
  MfsNode* node = MfsNewNode(kind, parent, tag);
  if (node == nullptr) return MfsNoMemory;
  MfsResult code = MfsOk;
  while (parser.PeekIs('<')) {
    MfsNode* alternative = nullptr;
    const MfsResult altCode = ParseElement(parser, nullptr, &alternative);
    if (MfsFailed(altCode)) {
      MfsFreeNode(node);
      return altCode;
    }
    if (!MfsChoiceAppend(node, alternative)) {
      MfsFreeNode(alternative);
      MfsFreeNode(node);
      return MfsNoMemory;
    }
    code = MfsWorse(code, altCode);
  }
  if (selector > node->choice().alternatives.size()) {
    MfsFreeNode(node);
    return MfsSyntax;
  }
  node->choice().selector = static_cast<std::int32_t>(selector);
  *out = node;
  return code;
}

// A legacy format element outside a Stack's line records: one character, a hex length n, then
// (when n is not 0) one character and n characters; its children are parsed and dropped, and a
// Placeholder takes its place.
MfsResult ParseLegacyFormat(Parser& parser, int, MfsNode* parent, MfsNode** out) {
  if (parser.AtEnd()) return MfsSyntax;
  ++parser.pos;
  const std::uint32_t length = parser.ReadHex();
  if (length != 0) {
    if (parser.Remaining() < 1 || length > parser.Remaining() - 1) return MfsSyntax;
    parser.pos += 1 + static_cast<std::size_t>(length);
  }
  const MfsResult code = SkipElements(parser, MfsOk);
  if (MfsFailed(code)) return code;
  MfsNode* node = MfsNewNode(kMfsPlaceholder, parent, 0);
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return code;
}

}  // namespace mfs_detail

MfsResult MfsParse(std::string_view& cursor, MfsResolver* resolver, MfsNode* parent, MfsNode** out) {
  MfsResolver none;
  MfsResolver& active = resolver != nullptr ? *resolver : none;
  mfs_detail::Parser parser{cursor, 0, active};
  const int depth = active.depth;
  MfsResult code = MfsSyntax;
  try {
    code = mfs_detail::ParseElement(parser, parent, out);
  } catch (const std::bad_alloc&) {
    // Only resolver callbacks can throw; they free what they built before letting it through.
    active.depth = depth;
    *out = nullptr;
    code = MfsNoMemory;
  }
  if (!MfsFailed(code)) cursor.remove_prefix(parser.pos);
  return code;
}

MfsParseResult MfsParse(std::string_view text, MfsResolver* resolver) {
  MfsParseResult result;
  MfsNode* root = nullptr;
  result.code = MfsParse(text, resolver, nullptr, &root);
  result.tree.reset(root);
  return result;
}

}  // namespace plinthora
