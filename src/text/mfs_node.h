#pragma once
// Formatted-text trees. An MfsNode is one typeset element of mathematical text: a row, a stack of
// lines, a bracket, a radical, a run of text, a fraction, a style wrapper, a script, a symbol, a
// placeholder or a choice between alternatives. Every node has the same header (kind, links, tag,
// layout bookkeeping, position and metrics) followed by its kind's payload.
//
// Ownership: a node owns its children (the firstChild/nextSibling chain) and, for a Choice, its
// alternatives, whose parent is the Choice although they are not in the child chain. Freeing a node
// frees its subtree and detaches it from its parent. A root is held through MfsTree.
//
// Dirty marks: layoutState 1 means "measure this node again", 2 "some descendant must be measured
// again". Marking a node dirty sets 1 on it and 2 on each ancestor up to the first one whose state
// is already non-zero, so the marks always cover the path from a dirty node to its root.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/mfs_style.h"

namespace plinthora {

// The kind number is the row of the kind table (text/mfs_kinds.h); the letter follows "<".
enum MfsKind : std::int32_t {
  kMfsRow = 0,            // H
  kMfsStack = 1,          // V
  kMfsParen = 2,          // (
  kMfsSquareBracket = 3,  // [
  kMfsBrace = 4,          // {
  kMfsBars = 5,           // |
  kMfsRadical = 6,        // R
  kMfsText = 7,           // T
  kMfsFraction = 8,       // /
  kMfsStyle = 9,          // S
  kMfsSuperscript = 10,   // +
  kMfsSymbol = 11,        // !
  kMfsSubscript = 12,     // -
  kMfsPlaceholder = 13,   // 0
  kMfsParameter = 14,     // %  never stored: replaced while parsing
  kMfsChoice = 15,        // ?
  kMfsLegacyFormat = 16,  // F  never stored: replaced by a Placeholder while parsing
};
inline constexpr int kMfsKindCount = 17;

// Result codes of parsing and resolving. 0 and 1 are success (1: the tree is complete but a
// Placeholder stands for something), 2 and 3 failure; containers report the largest code met.
enum MfsResult : int {
  MfsOk = 0,
  MfsPartial = 1,
  MfsNoMemory = 2,
  MfsSyntax = 3,
};

[[nodiscard]] constexpr MfsResult MfsWorse(MfsResult a, MfsResult b) { return a > b ? a : b; }
[[nodiscard]] constexpr bool MfsFailed(MfsResult code) { return code > MfsPartial; }

enum MfsLayoutState : std::int32_t {
  kMfsClean = 0,
  kMfsDirty = 1,
  kMfsDescendantDirty = 2,
};

// Integer device pixels; y grows downwards, the origin is the left end of the baseline.
struct MfsMetrics {
  std::int32_t width = 0;
  std::int32_t italicOverhang = 0;  // extra width to the right that the next item may overlap
  std::int32_t textAscent = 0;      // ascent of the font at the node's text edge (row alignment)
  std::int32_t boxAscent = 0;       // extent above the baseline, decorations included
  std::int32_t descent = 0;         // extent below the baseline
  std::int32_t caretCount = 0;      // caret positions inside the node
  friend bool operator==(const MfsMetrics&, const MfsMetrics&) = default;
};

enum MfsAlignment : std::int32_t { kMfsAlignLeft = 0, kMfsAlignCentre = 1, kMfsAlignRight = 2 };

struct MfsStackData {
  std::int32_t alignment = kMfsAlignLeft;
  std::int32_t wrapWidth = 0;  // 0 no wrapping; -1 set from the widest line when measured; > 0 pixels
  // One byte per gap between lines: 0 a hard break, otherwise the character a soft break replaced.
  // Kept at (line count - 1) entries by everything that changes the lines.
  std::vector<std::uint8_t> breakMarks;
};

// Paren, SquareBracket, Brace, Bars and Radical: what layout found for the drawn sides.
struct MfsBracketData {
  std::int32_t sideWidth = 0;     // width of each side part
  std::int32_t glyphHeight = 0;   // pixel height of the symbol font the bracket glyphs use
  std::int32_t glyphOffsetY = 0;  // glyph top relative to the baseline
};

struct MfsTextData {
  std::string bytes;  // no terminator; any byte values
};

struct MfsFractionData {
  std::int32_t barThickness = 0;  // set by layout
  std::int32_t sideOverhang = 0;  // set by layout
};

struct MfsSymbolData {
  std::int32_t code = 0;  // 0..254 symbol-font characters, 256..258 drawn signs, others "?"
};

struct MfsNode;

struct MfsChoiceAlternative {
  MfsNode* node = nullptr;
  std::int32_t dirty = 1;
};

struct MfsChoiceData {
  std::int32_t selector = 0;  // 1-based; 0 shows nothing
  std::vector<MfsChoiceAlternative> alternatives;
};

using MfsPayload = std::variant<std::monostate, MfsStackData, MfsBracketData, MfsTextData, MfsFractionData,
                                MfsStyle, MfsSymbolData, MfsChoiceData>;

struct MfsNode {
  std::int32_t kind = kMfsRow;
  MfsNode* firstChild = nullptr;
  MfsNode* nextSibling = nullptr;
  std::uint32_t tag = 0;  // the creator's tag; a Choice keeps its optional number here
  std::int32_t layoutState = kMfsClean;
  std::int32_t measuredChildCount = 0;  // children at the last measure
  MfsNode* parent = nullptr;
  std::int32_t needsNormalising = 1;
  std::int16_t x = 0;  // origin relative to the parent's origin, set by layout
  std::int16_t y = 0;
  MfsMetrics metrics;
  MfsPayload payload;

  // Kind payloads; the node must be of a kind that has the payload.
  MfsStackData& stack() { return std::get<MfsStackData>(payload); }
  const MfsStackData& stack() const { return std::get<MfsStackData>(payload); }
  MfsBracketData& brackets() { return std::get<MfsBracketData>(payload); }
  const MfsBracketData& brackets() const { return std::get<MfsBracketData>(payload); }
  std::string& text() { return std::get<MfsTextData>(payload).bytes; }
  const std::string& text() const { return std::get<MfsTextData>(payload).bytes; }
  MfsFractionData& fraction() { return std::get<MfsFractionData>(payload); }
  const MfsFractionData& fraction() const { return std::get<MfsFractionData>(payload); }
  MfsStyle& style() { return std::get<MfsStyle>(payload); }
  const MfsStyle& style() const { return std::get<MfsStyle>(payload); }
  std::int32_t& symbolCode() { return std::get<MfsSymbolData>(payload).code; }
  std::int32_t symbolCode() const { return std::get<MfsSymbolData>(payload).code; }
  MfsChoiceData& choice() { return std::get<MfsChoiceData>(payload); }
  const MfsChoiceData& choice() const { return std::get<MfsChoiceData>(payload); }

  [[nodiscard]] int ChildCount() const;
  [[nodiscard]] MfsNode* Child(int index) const;  // null past the last child
  [[nodiscard]] MfsNode* LastChild() const;
  [[nodiscard]] bool Is(MfsKind k) const { return kind == k; }
};

// Owns a root and frees it (with its subtree) on destruction.
struct MfsNodeDeleter {
  void operator()(MfsNode* node) const;
};
using MfsTree = std::unique_ptr<MfsNode, MfsNodeDeleter>;

// A new node of `kind`, appended as the last child of `parent` when one is given, marked dirty and
// needing normalisation. Null when memory is short or the kind cannot be stored (Parameter,
// LegacyFormat, numbers outside 0..16).
[[nodiscard]] MfsNode* MfsNewNode(int kind, MfsNode* parent, std::uint32_t tag);

// A new Text (or Placeholder, for kMfsPlaceholder) holding `bytes`.
[[nodiscard]] MfsNode* MfsNewText(MfsNode* parent, std::string_view bytes);
[[nodiscard]] MfsNode* MfsNewSymbol(MfsNode* parent, std::int32_t code);
[[nodiscard]] MfsNode* MfsNewStyle(MfsNode* parent, const MfsStyle& style);

// Appends a parentless node as the last child of `parent` and marks the parent dirty. A null parent
// returns the node itself.
MfsNode* MfsAppendChild(MfsNode* parent, MfsNode* node);

// Frees the node and its subtree, detaching it from its parent first (the parent is marked dirty).
// Runs without recursion, so any depth is safe.
void MfsFreeNode(MfsNode* node);

void MfsMarkDirty(MfsNode* node);

// Unlinks the node from its parent's children (or from its Choice's alternatives) and marks the
// parent dirty; the caller owns the node afterwards.
MfsNode* MfsDetach(MfsNode* node);

// Puts `replacement` (parentless) where `old` is and detaches `old`, which the caller then owns.
void MfsReplace(MfsNode* old, MfsNode* replacement);

// Inserts a parentless node before `before` (a child of `parent`), or last when `before` is null.
void MfsInsertBefore(MfsNode* parent, MfsNode* before, MfsNode* node);

// Choice nodes. Appending can fail for lack of memory (false; the alternative is not taken).
[[nodiscard]] bool MfsChoiceAppend(MfsNode* choice, MfsNode* alternative);
// Selects alternative `selector` (1-based; 0 none). Setting the current value does nothing; a new
// value marks the Choice dirty.
void MfsSetChoice(MfsNode* choice, std::int32_t selector);
[[nodiscard]] MfsNode* MfsSelectedAlternative(const MfsNode& choice);

// Replaces a Text's bytes and marks it dirty when they change.
void MfsSetText(MfsNode* text, std::string_view bytes);

// A deep copy of the node and its subtree (children and alternatives), parentless and marked dirty;
// null when memory is short. Trees deeper than parsing accepts are not copied.
[[nodiscard]] MfsTree MfsClone(const MfsNode& node);

// The node of `copy` that stands where `node` stands in `original`, when `copy` is a clone of
// `original` (MfsClone keeps children and alternatives in order); null when `node` is not in
// `original` or the copy has no such node.
[[nodiscard]] MfsNode* MfsCorrespondingNode(const MfsNode& original, const MfsNode* node, MfsNode& copy);

// Whether two trees say the same thing in markup: kinds, texts, styles, stack alignments, symbol
// codes, choice selectors, tags and alternatives, children in order. Layout results and the soft
// line breaks of stacks (which markup does not carry) are not compared.
[[nodiscard]] bool MfsTreesEqual(const MfsNode* a, const MfsNode* b);

// The deepest nesting that parsing accepts; deeper markup is a syntax error, so every recursive
// walk of a parsed tree stays well inside the stack.
inline constexpr int kMfsMaxDepth = 200;

}  // namespace plinthora
