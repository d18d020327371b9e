#include "text/mfs_normalize.h"

#include <new>
#include <vector>

#include "text/mfs_kinds.h"

namespace plinthora {
namespace {

// Puts `replacement` (parentless) in the place of `node`, which is left parentless. At the root
// there is no place: the replacement simply becomes the new root.
void PutInPlace(MfsNode* node, MfsNode* replacement) {
  if (node->parent != nullptr) MfsReplace(node, replacement);
}

// Replaces `node` by its child `child` and frees the node with whatever else it held.
MfsNode* ReplaceByChild(MfsNode* node, MfsNode* child) {
  MfsDetach(child);
  PutInPlace(node, child);
  MfsFreeNode(node);
  return child;
}

// Moves every child of `from` to the end of `to`'s children.
void MoveChildren(MfsNode* from, MfsNode* to) {
  while (from->firstChild != nullptr) MfsAppendChild(to, MfsDetach(from->firstChild));
}

// Replaces a node by its children: none gives a Placeholder, one the child itself, several a Row.
// Null when memory is short (nothing changes then).
MfsNode* Dissolve(MfsNode* node) {
  const int count = node->ChildCount();
  if (count == 1) return ReplaceByChild(node, node->firstChild);
  MfsNode* replacement = MfsNewNode(count == 0 ? kMfsPlaceholder : kMfsRow, nullptr, 0);
  if (replacement == nullptr) return nullptr;
  MoveChildren(node, replacement);
  PutInPlace(node, replacement);
  MfsFreeNode(node);
  return replacement;
}

bool IsEmptyLeaf(const MfsNode& node) {
  return node.kind == kMfsPlaceholder || (node.kind == kMfsText && node.text().empty());
}

bool IsStyleAroundStack(const MfsNode& node) {
  return node.kind == kMfsStyle && node.firstChild != nullptr && node.firstChild->nextSibling == nullptr &&
         node.firstChild->kind == kMfsStack;
}

// Wraps `node` (in its place) in a new Style; null when memory is short.
MfsNode* WrapInStyle(MfsNode* node, const MfsStyle& style) {
  MfsNode* wrapper = MfsNewStyle(nullptr, style);
  if (wrapper == nullptr) return nullptr;
  PutInPlace(node, wrapper);
  MfsAppendChild(wrapper, node);
  return wrapper;
}

MfsNode* NormaliseNode(MfsNode* node, const MfsStyle& inherited) {
  // Every normaliser either changes nothing or makes the tree strictly simpler, so the repeats end;
  // the bound only guards against a rule that would undo another.
  for (int round = 0; node != nullptr && node->needsNormalising != 0 && round < 10000; ++round) {
    node->needsNormalising = 0;
    for (MfsNode* child = node->firstChild; child != nullptr;) {
      MfsNode* next = child->nextSibling;
      if (child->needsNormalising != 0)
        NormaliseNode(child, MfsChildStyle(*node, *child, inherited, false));
      child = next;
    }
    if (node->kind == kMfsChoice) {
      // Alternatives can be replaced while they are normalised; walk by index.
      for (std::size_t i = 0; i < node->choice().alternatives.size(); ++i) {
        MfsNode* alternative = node->choice().alternatives[i].node;
        if (alternative != nullptr && alternative->needsNormalising != 0) NormaliseNode(alternative, inherited);
      }
    }
    const MfsKindOps& ops = MfsKindOpsOf(node->kind);
    if (ops.normalise != nullptr) node = ops.normalise(node, inherited);
  }
  return node;
}

}  // namespace

namespace mfs_detail {

// Rule common to rows, brackets, radicals, fractions and scripts: when every child (Placeholders
// aside) is a Style and all those styles are equal, one Style goes around the node instead.
MfsNode* NormaliseBox(MfsNode* node, const MfsStyle&) {
  const MfsStyle* shared = nullptr;
  for (MfsNode* c = node->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kMfsPlaceholder) continue;
    if (c->kind != kMfsStyle) return node;
    if (shared != nullptr && c->style() != *shared) return node;
    shared = &c->style();
  }
  if (shared == nullptr) return node;
  const MfsStyle style = *shared;
  MfsNode* wrapper = WrapInStyle(node, style);
  if (wrapper == nullptr) return node;
  for (MfsNode* c = node->firstChild; c != nullptr;) {
    MfsNode* next = c->nextSibling;
    if (c->kind == kMfsStyle) {
      if (node->kind == kMfsRow || c->ChildCount() == 1) {
        while (c->firstChild != nullptr) MfsInsertBefore(node, c, MfsDetach(c->firstChild));
        MfsFreeNode(c);
      } else {
        // A script or fraction part must stay one node: its content becomes a Row.
        MfsNode* content = MfsNewNode(kMfsRow, nullptr, 0);
        if (content != nullptr) {
          MoveChildren(c, content);
          MfsReplace(c, content);
          MfsFreeNode(c);
        }
      }
    }
    c = next;
  }
  node->needsNormalising = 1;
  return wrapper;
}

MfsNode* NormaliseRow(MfsNode* node, const MfsStyle& inherited) {
  MfsNode* wrapped = NormaliseBox(node, inherited);
  if (wrapped != node) return wrapped;
  if (node->firstChild == nullptr) return node;
  if (node->firstChild->nextSibling == nullptr) return ReplaceByChild(node, node->firstChild);

  bool changed = false;
  MfsNode* previous = nullptr;
  for (MfsNode* c = node->firstChild; c != nullptr;) {
    MfsNode* next = c->nextSibling;
    const bool several = node->firstChild->nextSibling != nullptr;
    if (several && IsEmptyLeaf(*c)) {
      MfsFreeNode(c);
      changed = true;
      c = next;
      continue;
    }
    if (c->kind == kMfsRow) {
      // A nested row dissolves into this one; its children are looked at in their new place.
      MfsNode* firstMoved = c->firstChild;
      while (c->firstChild != nullptr) MfsInsertBefore(node, c, MfsDetach(c->firstChild));
      MfsFreeNode(c);
      changed = true;
      c = firstMoved != nullptr ? firstMoved : next;
      continue;
    }
    if (IsStyleAroundStack(*c)) {
      // The style goes inside, around each line, so that the stack can become the outer element.
      MfsNode* stack = c->firstChild;
      const MfsStyle style = c->style();
      for (MfsNode* line = stack->firstChild; line != nullptr;) {
        MfsNode* nextLine = line->nextSibling;
        if (WrapInStyle(line, style) == nullptr) return node;
        line = nextLine;
      }
      stack->needsNormalising = 1;
      ReplaceByChild(c, stack);
      changed = true;
      c = stack;
      continue;
    }
    if (c->kind == kMfsStack) {
      MfsNode* firstLine = c->firstChild;
      if (firstLine == nullptr) {
        MfsFreeNode(c);
        changed = true;
        c = next;
        continue;
      }
      // The children before the stack join its first line, the ones after it its last line, and
      // the stack takes the row's place.
      MfsNode* stack = c;
      MfsNode* lastLine = stack->LastChild();
      if (node->firstChild != stack) {
        MfsNode* joined = MfsNewNode(kMfsRow, nullptr, 0);
        if (joined == nullptr) return node;
        while (node->firstChild != stack) MfsAppendChild(joined, MfsDetach(node->firstChild));
        MfsReplace(firstLine, joined);
        MfsAppendChild(joined, firstLine);
        if (lastLine == firstLine) lastLine = joined;
      }
      if (stack->nextSibling != nullptr) {
        MfsNode* joined = MfsNewNode(kMfsRow, nullptr, 0);
        if (joined == nullptr) return node;
        MfsReplace(lastLine, joined);
        MfsAppendChild(joined, lastLine);
        while (stack->nextSibling != nullptr) MfsAppendChild(joined, MfsDetach(stack->nextSibling));
      }
      stack->needsNormalising = 1;
      return ReplaceByChild(node, stack);
    }
    if (previous != nullptr && c->kind == kMfsStyle && previous->kind == kMfsStyle && c->style() == previous->style()) {
      // Both contents become one Row under the first Style.
      MfsNode* content = previous->firstChild;
      if (content == nullptr || content->kind != kMfsRow || content->nextSibling != nullptr) {
        content = MfsNewNode(kMfsRow, nullptr, 0);
        if (content == nullptr) return node;
        MoveChildren(previous, content);
        MfsAppendChild(previous, content);
      }
      MoveChildren(c, content);
      MfsFreeNode(c);
      content->needsNormalising = 1;
      previous->needsNormalising = 1;
      changed = true;
      c = next;
      continue;
    }
    if (previous != nullptr && c->kind == kMfsText && previous->kind == kMfsText) {
      try {
        previous->text().append(c->text());
      } catch (const std::bad_alloc&) {
        return node;
      }
      MfsMarkDirty(previous);
      MfsFreeNode(c);
      changed = true;
      c = next;
      continue;
    }
    previous = c;
    c = next;
  }
  if (changed) {
    node->needsNormalising = 1;
    MfsMarkDirty(node);
  }
  return node;
}

MfsNode* NormaliseStyle(MfsNode* node, const MfsStyle& inherited) {
  MfsNode* only = node->firstChild != nullptr && node->firstChild->nextSibling == nullptr ? node->firstChild : nullptr;
  if (only != nullptr && only->kind == kMfsStyle) {
    // Inner fields win, levels add; the inner wrapper goes.
    node->style() = CombineStyles(node->style(), only->style());
    MfsDetach(only);
    MoveChildren(only, node);
    MfsFreeNode(only);
    node->needsNormalising = 1;
    MfsMarkDirty(node);
    return node;
  }
  if (only != nullptr && only->kind == kMfsPlaceholder) return ReplaceByChild(node, only);
  ClearInheritedFields(node->style(), inherited);
  if (node->style().IsEmpty() || node->firstChild == nullptr) {
    MfsNode* replacement = Dissolve(node);
    return replacement != nullptr ? replacement : node;
  }
  return node;
}

MfsNode* NormaliseScript(MfsNode* node, const MfsStyle& inherited) {
  MfsNode* wrapped = NormaliseBox(node, inherited);
  if (wrapped != node) return wrapped;
  MfsNode* base = node->firstChild;
  if (base == nullptr) return node;
  MfsNode* script = base->nextSibling;
  if (script == nullptr || script->kind == kMfsPlaceholder) return ReplaceByChild(node, base);
  return node;
}

MfsNode* NormaliseStack(MfsNode* node, const MfsStyle&) {
  MfsStackData& data = node->stack();
  if (node->firstChild != nullptr && node->firstChild->nextSibling == nullptr && data.wrapWidth == 0)
    return ReplaceByChild(node, node->firstChild);

  const int lineCount = node->ChildCount();
  try {
    data.breakMarks.resize(static_cast<std::size_t>(lineCount > 0 ? lineCount - 1 : 0), 0);
  } catch (const std::bad_alloc&) {
    return node;
  }
  bool changed = false;
  std::size_t index = 0;
  for (MfsNode* line = node->firstChild; line != nullptr;) {
    MfsNode* nextLine = line->nextSibling;
    const bool styled = IsStyleAroundStack(*line);
    if (line->kind != kMfsStack && !styled) {
      ++index;
      line = nextLine;
      continue;
    }
    // A nested stack dissolves: its lines take its place (each in the style that was around it)
    // and its break marks go between them.
    MfsNode* inner = styled ? line->firstChild : line;
    const int innerLines = inner->ChildCount();
    std::vector<std::uint8_t> innerMarks;
    try {
      innerMarks = inner->stack().breakMarks;
      innerMarks.resize(static_cast<std::size_t>(innerLines > 0 ? innerLines - 1 : 0), 0);
    } catch (const std::bad_alloc&) {
      return node;
    }
    for (MfsNode* innerLine = inner->firstChild; innerLine != nullptr;) {
      MfsNode* nextInner = innerLine->nextSibling;
      MfsDetach(innerLine);
      MfsNode* placed = innerLine;
      if (styled) {
        placed = MfsNewStyle(nullptr, line->style());
        if (placed == nullptr) {
          MfsFreeNode(innerLine);
          return node;
        }
        MfsAppendChild(placed, innerLine);
      }
      MfsInsertBefore(node, line, placed);
      innerLine = nextInner;
    }
    std::vector<std::uint8_t>& marks = data.breakMarks;
    if (innerLines == 0) {
      // The line disappears with the gap after it (or before it, for the last line).
      if (!marks.empty()) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(std::min(index, marks.size() - 1)));
    } else {
      try {
        marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(std::min(index, marks.size())), innerMarks.begin(),
                     innerMarks.end());
      } catch (const std::bad_alloc&) {
        marks.clear();  // short of memory the soft breaks are forgotten: every gap is a hard break
      }
      index += static_cast<std::size_t>(innerLines);
    }
    MfsFreeNode(line);
    changed = true;
    line = nextLine;
  }
  if (changed) {
    node->needsNormalising = 1;
    MfsMarkDirty(node);
  }
  return node;
}

}  // namespace mfs_detail

MfsNode* MfsNormalize(MfsNode* root, const MfsStyle* inherited) {
  if (root == nullptr) return nullptr;
  const MfsStyle none;
  return NormaliseNode(root, inherited != nullptr ? *inherited : none);
}

void MfsNormalize(MfsTree& tree, const MfsStyle* inherited) {
  MfsNode* root = tree.release();
  tree.reset(MfsNormalize(root, inherited));
}

}  // namespace plinthora
