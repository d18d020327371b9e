/*
 * Typesets a compiled expression as a formatted-text tree. BuildExpressionTree turns the postfix
 * tokens into a tree, and Typesetter walks it recursively. The level chosen decides whether
 * quotients are stacked as fractions and powers raised as superscripts; the precedence table
 * decides parentheses, and each node's depth is counted against a limit. ExpressionToFormattedText
 * retries at more compact levels when that limit is met, then puts the optional name and a
 * function form's sign in front and attaches the result. Nodes stay in unique_ptr until appended,
 * so a failure frees what was built, and the outcome is the worst MfsResult met.
 */
#include "values/expression_typeset.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "shell/string_lists.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"
#include "text/symbol_font.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {
namespace {

// The nesting the expression itself may take, leaving room under kMfsMaxDepth for the texts that
// hold it (measurement texts, choices, styles) and for parent labels.
constexpr int kExpressionDepthLimit = 120;
// The most compact level: every operator inline.
constexpr int kInlineLevel = 3;

// Lets unique_ptr dispose of a node not yet attached, through MfsFreeNode.
struct NodeDeleter {
  void operator()(MfsNode* node) const { MfsFreeNode(node); }
};
using Owned = std::unique_ptr<MfsNode, NodeDeleter>;

// Nodes are made without a parent and attached later by Append or Wrap.
Owned NewNode(int kind) { return Owned(MfsNewNode(kind, nullptr, 0)); }
Owned NewText(std::string_view bytes) { return Owned(MfsNewText(nullptr, bytes)); }
Owned NewSymbol(std::int32_t code) { return Owned(MfsNewSymbol(nullptr, code)); }

// Appends an owned node; false (and the node freed) when either is missing.
bool Append(MfsNode* parent, Owned child) {
  if (parent == nullptr || child == nullptr) return false;
  MfsAppendChild(parent, child.release());
  return true;
}

// A container of `kind` holding the given children; null when memory is short.
Owned Wrap(int kind, Owned first, Owned second = nullptr) {
  Owned node = NewNode(kind);
  // A null `second` is left out rather than failing, so callers that need both children check the
  // second first.
  if (node == nullptr || first == nullptr) return nullptr;
  MfsAppendChild(node.get(), first.release());
  if (second != nullptr) MfsAppendChild(node.get(), second.release());
  return node;
}

Owned Parse(std::string_view markup) {
  MfsParseResult parsed = MfsParse(markup);
  // A parse failure gives null, which callers report as MfsNoMemory.
  if (MfsFailed(parsed.code)) return nullptr;
  return Owned(parsed.tree.release());
}

// Renders one compiled program's tree at a chosen level. Level 0 stacks quotients and raises
// powers; levels 1 and 2 write quotients inline; level 3 writes powers inline too. code_ collects
// the worst result of a build and tooDeep_ records meeting the depth limit.
class Typesetter {
 public:
  Typesetter(const CompiledExpression& compiled, const ExpressionParents& parents, ExpressionKind kind)
      : compiled_(compiled), parents_(parents), kind_(kind), tree_(BuildExpressionTree(compiled.tokens)) {}

  // The expression at a level, or null (code() tells why; tooDeep() when the depth limit was met).
  Owned Build(int level) {
    // Resetting both flags makes each retry report only its own outcome.
    code_ = MfsOk;
    tooDeep_ = false;
    return Render(tree_.root, level, 1);
  }
  MfsResult code() const { return code_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  const ExpressionTree::Node& NodeAt(int node) const { return tree_.nodes[static_cast<std::size_t>(node)]; }

  // Operators written inline (in a row with their sign) at this level.
  bool IsInline(int node, int level) const {
    // A missing operand (negative index) is never inline.
    if (node < 0) return false;
    const auto slot = OperatorSlot(NodeAt(node).token);
    // Negation is always written as a prefix sign, never as an inline binary.
    if (!slot || *slot == PrecedenceSlot::kNegate) return false;
    // Example: at level 0 a/b is a stacked fraction; from level 1 on it is a row a / b.
    if (*slot == PrecedenceSlot::kDivide) return level > 0;
    if (*slot == PrecedenceSlot::kPower) return level >= kInlineLevel;
    return true;
  }

  // The precedence of an operand as written: fractions and raised powers are grouped by their
  // layout and never need parentheses from the precedence table.
  std::optional<PrecedenceSlot> WrittenSlot(int node, int level) const {
    if (node < 0) return std::nullopt;
    const auto slot = OperatorSlot(NodeAt(node).token);
    if (!slot) return std::nullopt;
    if (*slot == PrecedenceSlot::kNegate || IsInline(node, level)) return slot;
    return std::nullopt;
  }
  // Only inline operators and negation can need parentheses, since WrittenSlot gives none for
  // fractions, raised powers and non-operators; the two sides ask the table with the slots in
  // opposite order.
  bool LeftNeedsParentheses(PrecedenceSlot outer, int node, int level) const {
    const auto inner = WrittenSlot(node, level);
    return inner && Precedence(outer, *inner) == PrecedenceAction::kPush;
  }
  bool RightNeedsParentheses(PrecedenceSlot outer, int node, int level) const {
    const auto inner = WrittenSlot(node, level);
    return inner && Precedence(*inner, outer) != PrecedenceAction::kPush;
  }

  Owned Parenthesised(Owned content) { return Wrap(kMfsParen, std::move(content)); }

  // Parentheses add one to the depth of the enclosed content.
  Owned RenderEnclosed(int node, int level, int depth, bool parenthesised) {
    Owned inner = Render(node, level, parenthesised ? depth + 1 : depth);
    return parenthesised && inner != nullptr ? Parenthesised(std::move(inner)) : std::move(inner);
  }

  Owned Fail(MfsResult code) {
    // The worse of the recorded and new codes is kept, so a later partial result does not hide an
    // earlier failure.
    code_ = MfsWorse(code_, code);
    return nullptr;
  }

  Owned Render(int node, int level, int depth) {
    // Meeting the limit fails as MfsNoMemory but sets tooDeep_, which makes
    // ExpressionToFormattedText retry more compactly instead of giving up.
    if (depth > kExpressionDepthLimit) {
      tooDeep_ = true;
      return Fail(MfsNoMemory);
    }
    if (node < 0) {
      // A missing operand becomes a placeholder and downgrades the result to MfsPartial rather
      // than failing it.
      code_ = MfsWorse(code_, MfsPartial);
      Owned placeholder = NewNode(kMfsPlaceholder);
      return placeholder != nullptr ? std::move(placeholder) : Fail(MfsNoMemory);
    }
    const ExpressionTree::Node& n = NodeAt(node);
    const int cls = CompiledClassOf(n.token);
    const int index = CompiledIndexOf(n.token);
    Owned result;
    switch (cls) {
      case kClassConstant:
      case kClassAngle:
      case kClassDistance: result = Constant(cls, index); break;
      case kClassValue: result = Reference(index, true); break;
      case kClassFunction: result = Function(index, n.left, level, depth); break;
      // A function's label is never enclosed; its argument always gets parentheses, and its depth
      // counts the row and the parenthesis.
      case kClassApplication: {
        Owned label = Reference(index, false);
        Owned argument = label != nullptr ? RenderEnclosed(n.left, level, depth + 2, true) : nullptr;
        if (label == nullptr || argument == nullptr) return Fail(MfsNoMemory);
        result = Wrap(kMfsRow, std::move(label), std::move(argument));
        break;
      }
      case kClassOperator:
        // An operator index outside the precedence table is a syntax failure, not a memory one.
        if (!OperatorSlot(n.token)) return Fail(MfsSyntax);
        result = Operator(node, level, depth);
        break;
      default: return Fail(MfsSyntax);
    }
    // Any other null result is charged to memory.
    return result != nullptr ? std::move(result) : Fail(MfsNoMemory);
  }

  Owned Constant(int cls, int index) {
    // An index past the constant table is a syntax failure.
    if (static_cast<std::size_t>(index) >= compiled_.constants.size()) return Fail(MfsSyntax);
    const double value = compiled_.constants[static_cast<std::size_t>(index)];
    if (cls == kClassConstant) {
      // The compiled kind decides whether entry 0 is a variable; kind_ decides how it is drawn:
      // theta for r = f(theta), otherwise calculator list item 34 plus kind_ (35 for x = f(y)), or
      // item 34 when kind_ is not a function form.
      if (index == 0 && IsFunctionKind(compiled_.kind)) {
        if (kind_ == ExpressionKind::kROfTheta) return NewSymbol(kSymbolTheta);
        return NewText(ListString(kListCalculator, 34 + (IsFunctionKind(kind_) ? static_cast<int>(kind_) : 0)));
      }
      // Only values exactly equal to kExpressionPi or kExpressionE get a symbol; others use %g
      // (six significant digits) with the document's decimal separator.
      if (value == kExpressionPi) return NewSymbol(kSymbolPi);
      if (value == kExpressionE) return NewText("e");
      return NewText(WithDecimalSeparator(FormatC("%g", value)));
    }
    const bool angle = cls == kClassAngle;
    // Angle and distance constants, held in radians and pixels, are shown converted to the
    // document's units and followed by their units text.
    const double shown = angle ? ToAngleUnits(value, true) : ToDistanceUnits(value);
    MfsTree units = angle ? UnitsText(1, 0, false) : UnitsText(0, 1, false);
    if (units == nullptr) return nullptr;
    return Wrap(kMfsRow, NewText(WithDecimalSeparator(FormatC("%g", shown))), Owned(units.release()));
  }

  // A parent's label; a value reference is enclosed when its label reads as several parts, unless
  // it is a measurement shown under its default name.
  Owned Reference(int index, bool enclose) {
    MfsNode* label = nullptr;
    // A partial label is kept with its code folded into code_; a failing one is freed here in case
    // Label left a node in `label`.
    const MfsResult code = parents_.Label(index, nullptr, &label);
    if (MfsFailed(code) || label == nullptr) {
      if (label != nullptr) MfsFreeNode(label);
      return Fail(MfsFailed(code) ? code : MfsNoMemory);
    }
    code_ = MfsWorse(code_, code);
    Owned owned(MfsNormalize(label, nullptr));
    if (enclose && IsCompoundLabel(*owned) && !parents_.ShowsMeasurementName(index)) {
      return Parenthesised(std::move(owned));
    }
    return owned;
  }

  Owned Function(int function, int argumentNode, int level, int depth) {
    if (function < 0 || function >= kBuiltInFunctionCount) return Fail(MfsSyntax);
    // Absolute value is drawn with bars, which group without parentheses.
    if (function == kFnAbs) return Wrap(kMfsBars, Render(argumentNode, level, depth + 1));
    // Below the inline level a square root is a radical; its contents move one level more compact
    // from level 1 on (1 becomes 2), while level 0 stays 0.
    if (function == kFnSqrt && level < kInlineLevel) {
      return Wrap(kMfsRadical, Render(argumentNode, level >= 1 ? level + 1 : level, depth + 1));
    }
    // Otherwise the function's name precedes a parenthesised argument: the square root as plain
    // text of its name item, the others parsed from their typeset markup item.
    Owned name = function == kFnSqrt ? NewText(ListString(kListCalculator, kBuiltInFunctions[kFnSqrt].nameItem))
                                     : Parse(ListString(kListCalculator, kBuiltInFunctions[function].typesetItem));
    if (name == nullptr) return nullptr;
    Owned argument = RenderEnclosed(argumentNode, level, depth + 2, true);
    if (argument == nullptr) return nullptr;
    return Wrap(kMfsRow, std::move(name), std::move(argument));
  }

  // Plus and minus are spaced, times is a dot operator, and the default is negation's sign.
  Owned Sign(PrecedenceSlot slot) {
    switch (slot) {
      case PrecedenceSlot::kPlus: return NewText(" + ");
      case PrecedenceSlot::kMinus: return NewText(" - ");
      case PrecedenceSlot::kTimes: return NewSymbol(kSymbolDotOperator);
      case PrecedenceSlot::kDivide: return NewText("/");
      case PrecedenceSlot::kPower: return NewText("^");
      default: return NewText("-");
    }
  }

  // Whether a raised power's base reads as several parts and needs parentheses.
  bool CompoundBase(int node, const MfsNode& rendered) const {
    if (node < 0) return false;
    const ExpressionTree::Node& n = NodeAt(node);
    const int cls = CompiledClassOf(n.token);
    if (cls == kClassOperator || cls == kClassAngle || cls == kClassDistance) return true;
    if (cls == kClassValue) return !rendered.Is(kMfsParen) && IsCompoundLabel(rendered);
    return false;
  }

  Owned Operator(int node, int level, int depth) {
    const ExpressionTree::Node& n = NodeAt(node);
    const PrecedenceSlot slot = *OperatorSlot(n.token);
    // The negated operand is enclosed only when the table says negation binds tighter than it is
    // written.
    if (slot == PrecedenceSlot::kNegate) {
      Owned operand = RenderEnclosed(n.left, level, depth + 1, RightNeedsParentheses(slot, n.left, level));
      if (operand == nullptr) return nullptr;
      return Wrap(kMfsRow, Sign(slot), std::move(operand));
    }
    if (!IsInline(node, level)) {
      if (slot == PrecedenceSlot::kDivide) {
        // Numerator and denominator need no parentheses, since the fraction's layout groups them.
        Owned numerator = Render(n.left, level, depth + 1);
        Owned denominator = numerator != nullptr ? Render(n.right, level, depth + 1) : nullptr;
        if (denominator == nullptr) return nullptr;
        return Wrap(kMfsFraction, std::move(numerator), std::move(denominator));
      }
      // Two levels of depth leave room for the parenthesis CompoundBase may add.
      Owned base = Render(n.left, level, depth + 2);
      if (base == nullptr) return nullptr;
      if (CompoundBase(n.left, *base)) base = Parenthesised(std::move(base));
      // Each exponent is one level more compact: at level 0, x^(a/b) shows a/b inline, and a third
      // nested exponent reaches level 3 and is written inline.
      Owned exponent = base != nullptr ? Render(n.right, level + 1, depth + 1) : nullptr;
      if (exponent == nullptr) return nullptr;
      return Wrap(kMfsSuperscript, std::move(base), std::move(exponent));
    }
    // A left-leaning chain of inline operators (a + b - c + d) becomes one row, so that its
    // length adds no nesting.
    std::vector<int> chain = {node};
    // The walk follows left operands while they are inline and need no parentheses; for ((a + b) -
    // c) + d, if none does, all three operators join one row at depth + 1 instead of three nested
    // rows.
    for (;;) {
      const int current = chain.back();
      const int left = NodeAt(current).left;
      const PrecedenceSlot outer = *OperatorSlot(NodeAt(current).token);
      if (!IsInline(left, level) || LeftNeedsParentheses(outer, left, level)) break;
      chain.push_back(left);
    }
    Owned row = NewNode(kMfsRow);
    if (row == nullptr) return nullptr;
    const ExpressionTree::Node& deepest = NodeAt(chain.back());
    const PrecedenceSlot deepestSlot = *OperatorSlot(deepest.token);
    // The deepest link's left operand opens the row.
    if (!Append(row.get(), RenderEnclosed(deepest.left, level, depth + 1,
                                          LeftNeedsParentheses(deepestSlot, deepest.left, level)))) {
      return nullptr;
    }
    // The chain was collected outermost first, so walking it backwards gives reading order: each
    // link adds its sign and right operand.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const ExpressionTree::Node& link = NodeAt(*it);
      const PrecedenceSlot linkSlot = *OperatorSlot(link.token);
      if (!Append(row.get(), Sign(linkSlot))) return nullptr;
      if (!Append(row.get(), RenderEnclosed(link.right, level, depth + 1,
                                            RightNeedsParentheses(linkSlot, link.right, level)))) {
        return nullptr;
      }
    }
    return row;
  }

  const CompiledExpression& compiled_;
  const ExpressionParents& parents_;
  ExpressionKind kind_;
  ExpressionTree tree_;
  MfsResult code_ = MfsOk;
  bool tooDeep_ = false;
};

}  // namespace

// A text with a space, a fraction, a stack, or a row or style with more than one child is
// compound; a single child is looked through, so a row holding only the text "A B" is compound.
bool IsCompoundLabel(const MfsNode& label) {
  switch (label.kind) {
    case kMfsText: return label.text().find(' ') != std::string::npos;
    case kMfsFraction:
    case kMfsStack: return true;
    case kMfsRow:
    case kMfsStyle: {
      const int children = label.ChildCount();
      if (children == 1) return IsCompoundLabel(*label.firstChild);
      return children > 1;
    }
    default: return false;
  }
}

// *out is nulled first so that every failure leaves it null.
MfsResult ExpressionToFormattedText(ExpressionKind kind, const ExpressionParents& parents,
                                    const CompiledExpression& compiled, const MfsNode* name, MfsNode* parent,
                                    MfsNode** out, int level) {
  *out = nullptr;
  // Allocations inside the typesetter that throw bad_alloc are reported as MfsNoMemory.
  try {
    Typesetter typesetter(compiled, parents, kind);
    Owned expression;
    // Too deep for the formatted text: inline quotients flatten chains of them, and inline powers
    // flatten the rest.
    for (const int tried : {level, std::max(level, 1), std::max(level, kInlineLevel)}) {
      expression = typesetter.Build(tried);
      if (expression != nullptr || !typesetter.tooDeep()) break;
    }
    // Build resets the code each time, so a failure reports the last attempt's code, or
    // MfsNoMemory when it recorded none.
    if (expression == nullptr) return MfsFailed(typesetter.code()) ? typesetter.code() : MfsNoMemory;
    MfsResult code = typesetter.code();
    Owned root;
    // With a name the row is a copy of the name, for a function form the markup item 47 plus kind
    // (47 for y = f(x)), then the expression.
    if (name != nullptr) {
      root = NewNode(kMfsRow);
      MfsTree nameCopy = MfsClone(*name);
      // A failed clone leaves nameCopy null, so Append fails and the build reports MfsNoMemory.
      if (root == nullptr || !Append(root.get(), Owned(nameCopy.release()))) return MfsNoMemory;
      if (IsFunctionKind(kind) &&
          !Append(root.get(), Parse(ListString(kListCalculator, 47 + static_cast<int>(kind))))) {
        return MfsNoMemory;
      }
      if (!Append(root.get(), std::move(expression))) return MfsNoMemory;
    } else {
      root = std::move(expression);
    }
    *out = MfsAppendChild(parent, root.release());
    // The code may be MfsPartial, which is not a failure: the tree is attached with placeholders
    // in it.
    return code;
  } catch (const std::bad_alloc&) {
    return MfsNoMemory;
  }
}

// Uses compiled.kind both for the variable's name and for the name's sign; builds without a
// parent, so a partial result still yields a tree and a failed one null.
MfsTree TypesetExpression(const CompiledExpression& compiled, const ExpressionParents& parents, const MfsNode* name,
                          int level) {
  MfsNode* out = nullptr;
  const MfsResult code = ExpressionToFormattedText(compiled.kind, parents, compiled, name, nullptr, &out, level);
  if (MfsFailed(code)) return nullptr;
  return MfsTree(out);
}

}  // namespace plinthora
