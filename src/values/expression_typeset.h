#pragma once
// An expression typeset as formatted text: fractions, raised exponents, radicals and bars, parent
// labels, numbers with their units in the document's units.
//
// The compactness level (normally 0) trades layout for width: at level 0 a quotient is a fraction
// and a power a raised exponent; at levels 1 and 2 quotients are written inline while exponents
// stay raised (built one level more compact); from level 3 every operator is inline. A product
// shows a centred dot; sums, differences and negations show their signs in a row. An operand is
// enclosed in parentheses where the precedence table would otherwise read it differently. An
// expression too deeply nested for the formatted-text depth limit is set again more compactly.

#include "text/mfs_node.h"
#include "values/expression_parents.h"

namespace plinthora {

// Builds the typeset expression under `parent` (or parentless when it is null) and stores its root
// in `out`; with a name, a function's name and its kind's "(x) = " text come first. The tree is
// not normalised. MfsPartial when the program lacks an operand somewhere (a Placeholder stands in);
// a failure code leaves nothing attached.
MfsResult ExpressionToFormattedText(ExpressionKind kind, const ExpressionParents& parents,
                                    const CompiledExpression& compiled, const MfsNode* name, MfsNode* parent,
                                    MfsNode** out, int level = 0);

// The same as an owned tree (null on failure).
[[nodiscard]] MfsTree TypesetExpression(const CompiledExpression& compiled, const ExpressionParents& parents,
                                        const MfsNode* name = nullptr, int level = 0);

// Whether a label reads as several parts ("Area P1", a fraction), so that it needs parentheses
// next to an operator. A single word, a subscripted word, a symbol or a bracketed text is one part.
[[nodiscard]] bool IsCompoundLabel(const MfsNode& label);

}  // namespace plinthora
