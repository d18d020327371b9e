/*
 * Resolves the object-reference arguments of text templates into formatted-text nodes built from
 * the described object and its parents. ResolveObjectReference picks a path by the argument's
 * shape. "R" markup is parsed and normalised, "@" lists go through ResolveList and BuildList, and
 * "TA" goes through ResolveAngle. Everything else goes through ResolveReference and RenderObject.
 * Each builder frees what it made on failure and carries non-failing codes forward with MfsWorse,
 * and only a finished node is appended to the caller's parent.
 */
#include "text/object_reference.h"

#include <algorithm>
#include <string>

#include "core/kind_table.h"
#include "core/sketch.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_normalize.h"
#include "text/symbol_font.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {
namespace {

// A parentless Text; null when memory is short.
MfsNode* NewText(std::string_view bytes) { return MfsNewText(nullptr, bytes); }

// Index 0 is the first parent. A negative or past-the-end index gives null, which callers turn
// into MfsSyntax.
const SketchObject* ParentOf(const SketchObject& object, int index) {
  if (index < 0 || index >= static_cast<int>(object.ParentCount())) return nullptr;
  return object.Parent(static_cast<std::size_t>(index));
}

// ---- lists ("@1".."@5") ----

using ItemBuilder = MfsResult (*)(const ObjectResolver& resolver, int index, MfsNode** out);

// Item i of a list: parent i, or parent i + 1 for a rule whose first parent is its depth.
MfsResult LabelItem(const ObjectResolver& resolver, int index, MfsNode** out) {
  // For a rule to a depth, item 0 is parent 1, because parent 0 is the depth.
  const int shift = resolver.object->construction == Construction::kIterationRuleToDepth ? 1 : 0;
  const SketchObject* item = ParentOf(*resolver.object, index + shift);
  if (item == nullptr) return MfsSyntax;
  return DecoratedLabel(*item, resolver.sketch, 0, false, nullptr, out);
}

// Two items joined by a double arrow.
MfsResult PairItem(const ObjectResolver& resolver, int first, int second, MfsNode** out) {
  // Until they are appended, a and b are freed one by one on failure. After that they are appended
  // even when a piece between them failed, so the failure path frees only the row.
  MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
  if (row == nullptr) return MfsNoMemory;
  MfsNode* a = nullptr;
  MfsNode* b = nullptr;
  MfsResult code = LabelItem(resolver, first, &a);
  if (!MfsFailed(code)) code = MfsWorse(code, LabelItem(resolver, second, &b));
  if (MfsFailed(code)) {
    MfsFreeNode(a);
    MfsFreeNode(b);
    MfsFreeNode(row);
    return code;
  }
  MfsAppendChild(row, a);
  const bool built = MfsNewText(row, " ") != nullptr && MfsNewSymbol(row, kSymbolDoubleArrow) != nullptr &&
                     MfsNewText(row, " ") != nullptr;
  MfsAppendChild(row, b);
  if (!built) {
    MfsFreeNode(row);
    return MfsNoMemory;
  }
  *out = row;
  return code;
}

// A Row of `count` items built by `build`, separated by ", " (the last separator " and " when
// `finalAnd`), with ", " and an ellipsis after the first `maximum` when there are more.
template <typename Build>
MfsResult BuildList(int count, int maximum, bool finalAnd, Build build, MfsNode** out) {
  // With finalAnd, count 3 gives "A, B and C". Count 8 with maximum 6 gives six items joined only
  // by ", ", since " and " needs count <= maximum, then ", " and the ellipsis. Count 0 gives an
  // empty row and MfsOk.
  MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
  if (row == nullptr) return MfsNoMemory;
  const int shown = std::min(count, maximum);
  MfsResult code = MfsOk;
  for (int i = 0; i < shown; ++i) {
    if (i > 0) {
      const bool last = finalAnd && i == shown - 1 && count <= maximum;
      // A failed separator is recorded in code, which skips building the item and frees the row
      // below.
      if (MfsNewText(row, ListString(kListMisc, last ? 28 : 19)) == nullptr) code = MfsNoMemory;
    }
    MfsNode* item = nullptr;
    if (!MfsFailed(code)) code = MfsWorse(code, build(i, &item));
    if (MfsFailed(code)) {
      MfsFreeNode(item);
      MfsFreeNode(row);
      return code;
    }
    MfsAppendChild(row, item);
  }
  if (count > maximum) {
    if (MfsNewText(row, ListString(kListMisc, 19)) == nullptr || MfsNewText(row, ListString(kListMisc, 30)) == nullptr) {
      MfsFreeNode(row);
      return MfsNoMemory;
    }
  }
  *out = row;
  return code;
}

MfsResult ResolveList(const ObjectResolver& resolver, char which, MfsNode** out) {
  // The items: the parents, less the depth of a rule that has one.
  const int shift = resolver.object->construction == Construction::kIterationRuleToDepth ? 1 : 0;
  const int parents = std::max(0, static_cast<int>(resolver.object->ParentCount()) - shift);
  // Negative counts act as 0 and give empty lists.
  const int n = std::max(0, resolver.mappedItemCount);
  const int m = std::max(0, resolver.mappingCount);
  switch (which) {
    case '1':
      return BuildList(parents, 6, true, [&](int i, MfsNode** item) { return LabelItem(resolver, i, item); }, out);
    case '2':
      // Parents pair two at a time, 0 with 1 and 2 with 3; with an odd count the last parent is
      // left out.
      return BuildList(parents / 2, 6, true,
                       [&](int i, MfsNode** item) { return PairItem(resolver, 2 * i, 2 * i + 1, item); }, out);
    case '3':
      // Pair i joins item i with item i + n: with n = 2, items 0 and 2, then items 1 and 3.
      return BuildList(n, 4, true, [&](int i, MfsNode** item) { return PairItem(resolver, i, i + n, item); }, out);
    case '4':
      return BuildList(n, 4, true, [&](int i, MfsNode** item) { return LabelItem(resolver, i, item); }, out);
    case '5':
      // Mapping k lists items (k + 1) * n through (k + 2) * n - 1, joined by commas only and put
      // in parentheses when n > 1. With n = 2 and m = 2 this gives "(C, D) and (E, F)" for items
      // 2, 3 and 4, 5.
      return BuildList(m, 3, true,
                       [&](int k, MfsNode** outer) {
                         MfsNode* inner = nullptr;
                         const MfsResult code = BuildList(
                             n, 4, false,
                             [&](int i, MfsNode** item) { return LabelItem(resolver, (k + 1) * n + i, item); }, &inner);
                         if (MfsFailed(code) || n <= 1) {
                           *outer = inner;
                           return code;
                         }
                         MfsNode* paren = MfsNewNode(kMfsParen, nullptr, 0);
                         if (paren == nullptr) {
                           MfsFreeNode(inner);
                           return MfsNoMemory;
                         }
                         MfsAppendChild(paren, inner);
                         *outer = paren;
                         return code;
                       },
                       out);
    default: return MfsSyntax;
  }
}

// ---- "TA" ----

MfsResult ResolveAngle(const ObjectResolver& resolver, MfsNode** out) {
  // Without an angle value "TA" is a syntax error. Without a sketch, the document's options supply
  // the unit and precision.
  if (!resolver.angleValue.has_value()) return MfsSyntax;
  const OptionsBlock& options = resolver.sketch != nullptr ? resolver.sketch->options : DocumentOptions();
  const double radians = *resolver.angleValue;
  MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
  if (row == nullptr) return MfsNoMemory;
  bool built = true;
  if (options.angleUnit == kUnitRadians) {
    // "Pi" in the text becomes the pi symbol, the text around it stays.
    const std::string text = AngleText(radians, false);
    const std::size_t pi = text.find("Pi");
    if (pi == std::string::npos) {
      built = MfsNewText(row, text) != nullptr;
    } else {
      built = MfsNewText(row, std::string_view(text).substr(0, pi)) != nullptr &&
              MfsNewSymbol(row, kSymbolPi) != nullptr &&
              MfsNewText(row, std::string_view(text).substr(pi + 2)) != nullptr;
    }
    built = built && MfsNewText(row, ListString(kListUnits, 12)) != nullptr;
  } else {
    // Other units convert the radians and format them at the angle precision. Their units-list
    // item is 12 plus the unit clamped to 0..2.
    const NumberParts parts =
        FormatNumberParts(ToAngleUnitsOf(radians, options.angleUnit, false), options.anglePrecision, kNumberPlain);
    built = MfsNewText(row, parts.number) != nullptr &&
            MfsNewText(row, ListString(kListUnits, 12 + std::clamp(options.angleUnit, 0, 2))) != nullptr;
  }
  if (!built) {
    MfsFreeNode(row);
    return MfsNoMemory;
  }
  // A null result from normalising still returns MfsOk, and ResolveObjectReference then reports it
  // as MfsNoMemory.
  MfsNode* normalised = MfsNormalize(row, nullptr);
  *out = normalised;
  return MfsOk;
}

// ---- object renderings ("0".."9" with a format letter) ----

MfsResult RenderObject(const ObjectResolver& resolver, const SketchObject& target, char letter, int form,
                       MfsNode** out) {
  switch (letter) {
    // No format letter: the bare decorated label at form 0, with no kind name.
    case '\0': return DecoratedLabel(target, resolver.sketch, 0, false, nullptr, out);
    case 'L': {
      // The kind name is left out only for a decorated kind at form 0, that is "L" or "L|a".
      const bool withKindName = !IsDecoratedKind(target) || form >= 1;
      return DecoratedLabel(target, resolver.sketch, form, withKindName, nullptr, out);
    }
    case 'X':
    case 'Y':
      // The coordinate names of a system without names of its own.
      *out = NewText(letter == 'X' ? "x" : "y");
      return *out != nullptr ? MfsOk : MfsNoMemory;
    case 'd':
    case 'r': {
      // The variables of the plot forms: y = f(x), x = f(y), r = f(theta), theta = f(r).
      static constexpr const char* kVariables[4][2] = {{"x", "y"}, {"y", "x"}, {nullptr, "r"}, {"r", nullptr}};
      const int form = std::clamp(resolver.functionForm, 0, 3);
      const char* name = kVariables[form][letter == 'd' ? 0 : 1];
      *out = name != nullptr ? NewText(name) : MfsNewSymbol(nullptr, kSymbolTheta);
      return *out != nullptr ? MfsOk : MfsNoMemory;
    }
    case '+':
      if (resolver.valueNode == nullptr) return MfsSyntax;
      // The value is built with no parent; ResolveObjectReference attaches it.
      return resolver.valueNode(resolver, target, nullptr, out);
    default: return MfsSyntax;
  }
}

MfsResult ResolveReference(const ObjectResolver& resolver, std::string_view argument, MfsNode** out) {
  char letter = '\0';
  int form = 0;
  if (!argument.empty() && argument.front() == 'L') {
    letter = 'L';
    argument.remove_prefix(1);
    if (!argument.empty() && argument.front() == '|') {
      // 'a'..'f' give forms 0..5; a '|' without one of them is a syntax error.
      if (argument.size() < 2 || argument[1] < 'a' || argument[1] > 'f') return MfsSyntax;
      form = argument[1] - 'a';
      argument.remove_prefix(2);
    }
  } else if (!argument.empty() && std::string_view("XYdr+").find(argument.front()) != std::string_view::npos) {
    letter = argument.front();
    argument.remove_prefix(1);
  }
  // For example, "L|b12" with three parents renders the first and second parents at form 1 and
  // keeps the second. "L" alone or "L5x" is a syntax error.
  if (argument.empty()) return MfsSyntax;
  for (char digit : argument)
    if (digit < '0' || digit > '9') return MfsSyntax;

  // At most nine parents can be reached. Digit 0 is the object itself and digit d is parent d - 1.
  const int available = std::min<int>(resolver.object->ParentCount(), 9);
  MfsNode* kept = nullptr;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const int digit = argument[i] - '0';
    if (digit > available) {
      MfsFreeNode(kept);
      return MfsSyntax;
    }
    const SketchObject* target = digit == 0 ? resolver.object : ParentOf(*resolver.object, digit - 1);
    if (target == nullptr) {
      MfsFreeNode(kept);
      return MfsSyntax;
    }
    MfsNode* rendered = nullptr;
    const MfsResult code = RenderObject(resolver, *target, letter, form, &rendered);
    // A rendering that reports success but is null counts as MfsNoMemory.
    if (MfsFailed(code) || rendered == nullptr) {
      MfsFreeNode(rendered);
      MfsFreeNode(kept);
      return MfsFailed(code) ? code : MfsNoMemory;
    }
    // Only the last digit's rendering stays; the earlier ones only had to succeed.
    MfsFreeNode(kept);
    kept = rendered;
  }
  *out = kept;
  return MfsOk;
}

}  // namespace

// Installs the reference callback, so every resolver derived from ObjectResolver starts with it.
ObjectResolver::ObjectResolver() { parameter = ResolveObjectReference; }

bool IsDecoratedKind(const SketchObject& object) {
  switch (object.objectClass) {
    case ObjectClass::kCircle:
    case ObjectClass::kCircleInterior:
    case ObjectClass::kArc:
    case ObjectClass::kArcInterior: return true;
    default: break;
  }
  // Circles and arcs, with their interiors, are matched by class; segments, rays, lines and
  // triangles are matched by kind.
  return object.kind == Kind::kSegment || object.kind == Kind::kRay || object.kind == Kind::kLine ||
         object.kind == Kind::kTriangle;
}

MfsResult DecoratedLabel(const SketchObject& object, const Sketch* sketch, int form, bool withKindName,
                         MfsNode* parent, MfsNode** out) {
  return DecoratedLabelNode(object, sketch, form, withKindName, parent, out);
}

// The static_cast needs base to be an ObjectResolver. Without an object, every argument fails as
// MfsSyntax.
MfsResult ResolveObjectReference(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  auto& resolver = static_cast<ObjectResolver&>(base);
  if (resolver.object == nullptr) return MfsSyntax;
  MfsNode* node = nullptr;
  MfsResult code = MfsSyntax;
  // The "R" form needs at least two characters of markup after the 'R'. Shorter forms fall through
  // to ResolveReference, where 'R' is not a digit, so they fail as syntax. The markup is parsed
  // with this same resolver, so references inside it name the same object.
  if (argument.size() > 2 && argument.front() == 'R') {
    MfsParseResult parsed = MfsParse(argument.substr(1), &resolver);
    if (MfsFailed(parsed.code)) return parsed.code;
    MfsNormalize(parsed.tree);
    code = parsed.code;
    node = parsed.tree.release();
  } else if (argument.size() == 2 && argument.front() == '@') {
    code = ResolveList(resolver, argument[1], &node);
  } else if (argument == "TA") {
    code = ResolveAngle(resolver, &node);
  } else {
    code = ResolveReference(resolver, argument, &node);
  }
  if (MfsFailed(code)) {
    MfsFreeNode(node);
    return code;
  }
  if (node == nullptr) return MfsNoMemory;
  *out = MfsAppendChild(parent, node);
  return code;
}

}  // namespace plinthora
