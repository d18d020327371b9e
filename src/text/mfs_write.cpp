/*
 * Turns a formatted-text tree into markup or into plain text, counting characters and storing them
 * only when MfsOutput has a buffer. MfsWrite picks the path from the plain-text bit. WriteNode
 * writes '<', the kind's letter, the kind's header writer and '>' around the children, while
 * PlainNode hands each node to its kind's plain-text function from MfsKindOpsOf. The mfs_detail
 * functions call back into WriteNode and PlainNode for nested nodes, and the string helpers count
 * first, then store into a string of that length.
 */
#include "text/mfs_write.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "shell/string_lists.h"
#include "text/mfs_kinds.h"

namespace plinthora {

// Digits are gathered least significant first and put out in reverse: 0x1A stores 'A' then '1' and
// writes "1A". Eight slots hold any 32-bit value.
void MfsOutput::PutHex(std::uint32_t value) {
  char digits[8];
  int count = 0;
  while (value != 0) {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  }
  while (count > 0) Put(digits[--count]);
}

namespace {

// A null node or a kind with no plain-text function adds nothing, so callers can pass Child
// results straight in.
void PlainNode(const MfsNode* node, MfsOutput& output, std::uint32_t bits) {
  if (node == nullptr) return;
  const MfsKindOps& ops = MfsKindOpsOf(node->kind);
  if (ops.plainText != nullptr) ops.plainText(*node, output, bits);
}

// The style, stack and choice rewrites are checked before the hook, so the hook never sees a node
// they replace. Any other node the hook does not claim is written in full.
void WriteNode(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options) {
  const std::uint32_t bits = options.bits;
  if (node.kind == kMfsStyle && (bits & kMfsWriteNoStyles) != 0) {
    for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) WriteNode(*c, output, options);
    return;
  }
  if (node.kind == kMfsStack && (bits & kMfsWriteStacksAsRows) != 0) {
    // Before each line after the first comes a Text in WriteTextHeader's length form: length 1,
    // 'x', then a space.
    output.Put("<H");
    for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) {
      if (c != node.firstChild) output.Put("<T1x >");
      WriteNode(*c, output, options);
    }
    output.Put('>');
    return;
  }
  if (node.kind == kMfsChoice && (bits & kMfsWriteChosenOnly) != 0 && (bits & kMfsWritePlainText) == 0) {
    const MfsNode* chosen = MfsSelectedAlternative(node);
    if (chosen != nullptr) {
      WriteNode(*chosen, output, options);
    } else {
      output.Put("<0>");
    }
    return;
  }
  if (options.hook != nullptr && options.hook(node, output, options)) return;

  const MfsKindOps& ops = MfsKindOpsOf(node.kind);
  output.Put('<');
  output.Put(ops.letter);
  if (ops.writeHeader != nullptr) ops.writeHeader(node, output, options);
  for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) WriteNode(*c, output, options);
  output.Put('>');
}

// The pairs of list 20: a decimal symbol code, then its plain word.
const std::vector<std::pair<std::int32_t, std::string>>& SymbolWords() {
  // Built once, on first use, from the list's items taken two at a time (item 0 code and item 1
  // word, item 2 code and item 3 word, ...) until the first empty code. A code that is not decimal
  // parses as 0.
  static const std::vector<std::pair<std::int32_t, std::string>> words = [] {
    std::vector<std::pair<std::int32_t, std::string>> pairs;
    for (int item = 0;; item += 2) {
      const std::string_view code = ListString(kListSymbols, item);
      if (code.empty()) break;
      pairs.emplace_back(static_cast<std::int32_t>(std::strtol(std::string(code).c_str(), nullptr, 10)),
                         std::string(ListString(kListSymbols, item + 1)));
    }
    return pairs;
  }();
  return words;
}

}  // namespace

std::string_view SymbolPlainWord(std::int32_t code) {
  // A linear search: when a code is listed twice, the first pair wins.
  for (const auto& [listed, word] : SymbolWords())
    if (listed == code) return word;
  return "?";
}

namespace mfs_detail {

void WriteStackHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions&) {
  switch (node.stack().alignment) {
    case kMfsAlignLeft: output.Put('L'); break;
    case kMfsAlignRight: output.Put('R'); break;
    default: output.Put('C'); break;
  }
}

// Text "ab" is written as "2xab"; an empty text writes only 'x', since PutHex writes nothing for
// 0.
void WriteTextHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions&) {
  // Always the length form: it carries any byte, quotes included.
  output.PutHex(static_cast<std::uint32_t>(node.text().size()));
  output.Put('x');
  output.Put(node.text());
}

// Only nonzero fields are written, each as its letter and its hex value, and the font field goes
// through fontMapper first when one is set. A field of -1 gives its letter and "FFFFFFFF".
void WriteStyleHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options) {
  const MfsStyle& style = node.style();
  for (int i = 0; i < MfsStyle::kFieldCount; ++i) {
    std::int16_t value = style[i];
    if (value == 0) continue;
    if (i == MfsStyle::kFont && options.fontMapper != nullptr) value = options.fontMapper(value, options);
    output.Put(MfsStyle::kLetters[i]);
    // A negative value goes out as the eight-digit two's complement.
    output.PutHex(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  }
}

void WriteSymbolHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions&) {
  output.PutHex(static_cast<std::uint32_t>(node.symbolCode()));
}

// The alternatives are written inside the header, so they come before the children that WriteNode
// writes next; null alternatives are skipped.
void WriteChoiceHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options) {
  output.PutHex(static_cast<std::uint32_t>(node.choice().selector));
  if (node.tag != 0) {
    output.Put('x');
    output.PutHex(node.tag);
  }
  for (const MfsChoiceAlternative& alternative : node.choice().alternatives)
    if (alternative.node != nullptr) WriteNode(*alternative.node, output, options);
}

void PlainChildren(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) PlainNode(c, output, bits);
}

// Gap k, between child k and child k + 1, uses breakMarks[k] when it is present and nonzero.
// Otherwise it is a space for stacks as rows, else CR LF. For children a, b, c with marks {'/'}
// the text is "a/b", CR LF, "c".
void PlainStack(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  const std::vector<std::uint8_t>& marks = node.stack().breakMarks;
  std::size_t gap = 0;
  for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) {
    if (c != node.firstChild) {
      const std::uint8_t mark = gap < marks.size() ? marks[gap] : 0;
      if (mark != 0) {
        output.Put(static_cast<char>(mark));
      } else if ((bits & kMfsWriteStacksAsRows) != 0) {
        output.Put(' ');
      } else {
        output.Put("\r\n");
      }
      ++gap;
    }
    PlainNode(c, output, bits);
  }
}

// The kind's offset from kMfsParen picks the pair: offset 0 gives "(" and ")", offset 3 gives "|"
// on both sides.
void PlainBracket(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  static constexpr char kPairs[] = "()[]{}||";
  const int index = (node.kind - kMfsParen) * 2;
  output.Put(kPairs[index]);
  PlainChildren(node, output, bits);
  output.Put(kPairs[index + 1]);
}

void PlainRadical(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  output.Put("sqrt(");
  PlainChildren(node, output, bits);
  output.Put(')');
}

void PlainTextBytes(const MfsNode& node, MfsOutput& output, std::uint32_t) { output.Put(node.text()); }

// Gives "(a/b)"; a missing child leaves its side empty.
void PlainFraction(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  output.Put('(');
  PlainNode(node.Child(0), output, bits);
  output.Put('/');
  PlainNode(node.Child(1), output, bits);
  output.Put(')');
}

void PlainSuperscript(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  output.Put('(');
  PlainNode(node.Child(0), output, bits);
  output.Put('^');
  PlainNode(node.Child(1), output, bits);
  output.Put(')');
}

// A base with no script is written alone: "x[2]" with a script, "x" without.
void PlainSubscript(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  PlainNode(node.Child(0), output, bits);
  const MfsNode* script = node.Child(1);
  if (script == nullptr) return;
  output.Put('[');
  PlainNode(script, output, bits);
  output.Put(']');
}

void PlainSymbol(const MfsNode& node, MfsOutput& output, std::uint32_t) {
  output.Put(SymbolPlainWord(node.symbolCode()));
}

void PlainChoice(const MfsNode& node, MfsOutput& output, std::uint32_t bits) {
  PlainNode(MfsSelectedAlternative(node), output, bits);
}

}  // namespace mfs_detail

// A null root gives 0. Null options act as defaults whose bits are 0, so full markup is written.
std::size_t MfsWrite(const MfsNode* root, char* output, const MfsWriteOptions* options) {
  if (root == nullptr) return 0;
  const MfsWriteOptions none;
  const MfsWriteOptions& active = options != nullptr ? *options : none;
  MfsOutput out(output);
  if ((active.bits & kMfsWritePlainText) != 0) {
    PlainNode(root, out, active.bits);
  } else {
    WriteNode(*root, out, active);
  }
  return out.Count();
}

std::size_t MfsPlainText(const MfsNode* root, char* output) {
  MfsOutput out(output);
  PlainNode(root, out, 0);
  return out.Count();
}

std::string MfsWriteString(const MfsNode* root, const MfsWriteOptions* options) {
  // The second pass must write exactly the count of the first, because the string holds only that
  // many characters.
  std::string text(MfsWrite(root, nullptr, options), '\0');
  MfsWrite(root, text.data(), options);
  return text;
}

std::string MfsPlainTextString(const MfsNode* root) {
  std::string text(MfsPlainText(root, nullptr), '\0');
  MfsPlainText(root, text.data());
  return text;
}

}  // namespace plinthora
