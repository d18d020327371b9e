#pragma once
// Parsing formatted-text markup into a node tree.
//
// Markup is a byte sequence without white space between elements: "<", a kind letter, the kind's
// header, child elements, ">". Numbers are hexadecimal runs (possibly empty, meaning 0) folded
// into 32 bits. Parameters ("<%...>") are handed to the resolver, which builds the subtree that
// stands for them; without a resolver callback a Placeholder stands in and the result is MfsPartial.
//
// The parser never reads past the end of the text it is given: a quoted run or counted text that
// would run past the end, and nesting deeper than kMfsMaxDepth, are syntax errors.

#include <cstdint>
#include <string_view>

#include "text/mfs_node.h"

namespace plinthora {

struct MfsResolver;

// Builds the subtree for a parameter argument under `parent` (which may be null) and stores its
// root in `out`. A code above MfsPartial aborts the parse; the callback must then leave nothing
// attached to the parent.
using MfsParameterCallback = MfsResult (*)(MfsNode** out, std::string_view argument, MfsNode* parent,
                                           MfsResolver& resolver);

// Maps a font number read from markup to an index of the program's font list.
using MfsFontMapper = std::int16_t (*)(std::int16_t fontNumber, const MfsResolver& resolver);

// Resolver flag bits: they only change how a legacy line record inside a Stack is applied.
enum MfsResolverFlags : std::uint32_t {
  kMfsLineRecordKeepsWidth = 1,  // the record's wrap width becomes the Stack's (else -1)
  kMfsIgnoreLineRecords = 2,     // line records change nothing
};

// The parse context. Resolvers that need more (the object being described, counters, a held
// subtree) derive from this struct; their callback knows the derived type it was installed with.
struct MfsResolver {
  MfsParameterCallback parameter = nullptr;
  MfsFontMapper fontMapper = nullptr;
  std::uint32_t flags = 0;
  int depth = 0;  // current element nesting, shared by nested parses through this resolver
};

// Parses exactly one element at the start of `cursor` and advances the cursor past its closing
// ">". The node is attached under `parent` when one is given. On failure (code 2 or 3) nothing is
// attached, `out` is null and the cursor position is unspecified.
[[nodiscard]] MfsResult MfsParse(std::string_view& cursor, MfsResolver* resolver, MfsNode* parent, MfsNode** out);

struct MfsParseResult {
  MfsResult code = MfsSyntax;
  MfsTree tree;
};

// The convenience form: one element from the start of `text`, no parent. What follows the element
// is ignored.
[[nodiscard]] MfsParseResult MfsParse(std::string_view text, MfsResolver* resolver = nullptr);

}  // namespace plinthora
