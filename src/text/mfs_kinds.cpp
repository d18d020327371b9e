/*
 * Fills the operation table that parsing, writing, normalising and layout use to dispatch on a
 * node's kind, with one row per kind number. Compile-time checks tie the table's size to the kind
 * count and tie the named kind constants to their letters' rows. MfsKindOfLetter maps a kind
 * letter read from a text back to its row. MfsChildStyle gives the style a child works in through
 * the kind's routine, or passes the inherited style on unchanged when the row has none. Style
 * nodes combine their own style with the inherited one, and script nodes put every child after the
 * base one level down.
 */
#include "text/mfs_kinds.h"

namespace plinthora {

using namespace mfs_detail;

// Rows must stay in kind-number order, because MfsKindOpsOf indexes this array directly by kind.
// Parameter and LegacyFormat have only a parser and a leaf edge, so plain-text output, measuring
// and drawing skip them. Placeholder reuses the Text measure and draw routines, so it takes a text
// line's height.
constexpr std::array<MfsKindOps, kMfsKindCount> kMfsKindTable = {{
    // letter, name, parse, writeHeader, plainText, normalise, childStyle, measure, draw, edge
    /* 0 */ {'H', "Row", ParseContainer, nullptr, PlainChildren, NormaliseRow, nullptr, MeasureRow, DrawChildren, EdgeRow},
    /* 1 */ {'V', "Stack", ParseStack, WriteStackHeader, PlainStack, NormaliseStack, nullptr, MeasureStack, DrawChildren, EdgeBox},
    /* 2 */ {'(', "Paren", ParseContainer, nullptr, PlainBracket, NormaliseBox, nullptr, MeasureBracket, DrawBracket, EdgeFirstChild},
    /* 3 */ {'[', "SquareBracket", ParseContainer, nullptr, PlainBracket, NormaliseBox, nullptr, MeasureBracket, DrawBracket, EdgeFirstChild},
    /* 4 */ {'{', "Brace", ParseContainer, nullptr, PlainBracket, NormaliseBox, nullptr, MeasureBracket, DrawBracket, EdgeFirstChild},
    /* 5 */ {'|', "Bars", ParseContainer, nullptr, PlainBracket, NormaliseBox, nullptr, MeasureBars, DrawBars, EdgeFirstChild},
    /* 6 */ {'R', "Radical", ParseContainer, nullptr, PlainRadical, NormaliseBox, nullptr, MeasureRadical, DrawRadical, EdgeFirstChild},
    /* 7 */ {'T', "Text", ParseText, WriteTextHeader, PlainTextBytes, nullptr, nullptr, MeasureText, DrawTextNode, EdgeLeaf},
    /* 8 */ {'/', "Fraction", ParseContainer, nullptr, PlainFraction, NormaliseBox, nullptr, MeasureFraction, DrawFraction, EdgeBox},
    /* 9 */ {'S', "Style", ParseStyle, WriteStyleHeader, PlainChildren, NormaliseStyle, ChildStyleOfStyle, MeasureStyle, DrawChildren, EdgeRow},
    /* 10 */ {'+', "Superscript", ParseContainer, nullptr, PlainSuperscript, NormaliseScript, ChildStyleOfScript, MeasureScript, DrawChildren, EdgeFirstChild},
    /* 11 */ {'!', "Symbol", ParseSymbol, WriteSymbolHeader, PlainSymbol, nullptr, nullptr, MeasureSymbol, DrawSymbol, EdgeLeaf},
    /* 12 */ {'-', "Subscript", ParseContainer, nullptr, PlainSubscript, NormaliseScript, ChildStyleOfScript, MeasureScript, DrawChildren, EdgeFirstChild},
    /* 13 */ {'0', "Placeholder", ParsePlaceholder, nullptr, PlainChildren, nullptr, nullptr, MeasureText, DrawTextNode, EdgeLeaf},
    /* 14 */ {'%', "Parameter", ParseParameter, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, EdgeLeaf},
    /* 15 */ {'?', "Choice", ParseChoice, WriteChoiceHeader, PlainChoice, nullptr, nullptr, MeasureChoice, DrawChoice, EdgeChoice},
    /* 16 */ {'F', "LegacyFormat", ParseLegacyFormat, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, EdgeLeaf},
}};
// The size check catches a table whose row count differs from the kind count.
static_assert(kMfsKindTable.size() == kMfsKindCount);
// Only the named constants are checked against their letters; a swap among the bracket, fraction
// or script rows would pass these checks.
static_assert(kMfsKindTable[kMfsRow].letter == 'H' && kMfsKindTable[kMfsStack].letter == 'V' &&
              kMfsKindTable[kMfsText].letter == 'T' && kMfsKindTable[kMfsStyle].letter == 'S' &&
              kMfsKindTable[kMfsSymbol].letter == '!' && kMfsKindTable[kMfsPlaceholder].letter == '0' &&
              kMfsKindTable[kMfsParameter].letter == '%' && kMfsKindTable[kMfsChoice].letter == '?' &&
              kMfsKindTable[kMfsLegacyFormat].letter == 'F');

// A linear scan that returns the first matching row. An unknown letter such as 'x' gives -1, which
// callers must handle before indexing.
int MfsKindOfLetter(char letter) {
  for (int kind = 0; kind < kMfsKindCount; ++kind)
    if (kMfsKindTable[static_cast<std::size_t>(kind)].letter == letter) return kind;
  return -1;
}

// A null childStyle entry means the child works in exactly the inherited style, as in a Row, a
// bracket or a fraction.
MfsStyle MfsChildStyle(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited, bool forLayout) {
  const MfsKindOps& ops = MfsKindOpsOf(node.kind);
  return ops.childStyle != nullptr ? ops.childStyle(node, child, inherited, forLayout) : inherited;
}

namespace mfs_detail {

// Every child of a Style gets the inherited style overlaid with the node's own style, whichever
// child it is and whether or not layout asks.
MfsStyle ChildStyleOfStyle(const MfsNode& node, const MfsNode&, const MfsStyle& inherited, bool) {
  return CombineStyles(inherited, node.style());
}

// The first child is the base and every later child counts as the script. For layout, a script
// works one level below what it inherits: under an inherited level 1 the base stays at level 1 and
// the script goes to level 2. For normalisation, children start from an empty style, so the base
// has no settings and the script has only level 1.
MfsStyle ChildStyleOfScript(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited, bool forLayout) {
  const bool isScript = node.firstChild != &child;
  if (forLayout) {
    MfsStyle style = inherited;
    if (isScript) style[MfsStyle::kLevel] = static_cast<std::int16_t>(style[MfsStyle::kLevel] + 1);
    return style;
  }
  MfsStyle style;
  if (isScript) style[MfsStyle::kLevel] = 1;
  return style;
}

}  // namespace mfs_detail
}  // namespace plinthora
