/*
 * Builds, links, copies, compares and frees formatted-text node trees. Creating functions allocate
 * with nothrow and catch bad_alloc, so shortage of memory shows up as a null result rather than an
 * exception. Every structural change (append, insert, detach, replace, appending or selecting a
 * Choice alternative, setting text) ends in MfsMarkDirty, which marks the path up to the root so
 * that measuring can find the change. A Choice's alternatives name it as parent but sit in a
 * vector outside the child chain, so detaching, replacing, freeing, cloning and comparing each
 * handle that vector beside the sibling chain.
 */
#include "text/mfs_node.h"

#include <new>

namespace plinthora {
namespace {

// Placeholder shares MfsTextData with Text so text() works on both; kinds with no payload type,
// such as Row and the scripts, get monostate.
MfsPayload PayloadForKind(int kind) {
  switch (kind) {
    case kMfsStack: return MfsStackData{};
    case kMfsParen:
    case kMfsSquareBracket:
    case kMfsBrace:
    case kMfsBars:
    case kMfsRadical: return MfsBracketData{};
    case kMfsText:
    case kMfsPlaceholder: return MfsTextData{};
    case kMfsFraction: return MfsFractionData{};
    case kMfsStyle: return MfsStyle{};
    case kMfsSymbol: return MfsSymbolData{};
    case kMfsChoice: return MfsChoiceData{};
    default: return std::monostate{};
  }
}

// Unlinks `node` from the child chain of its parent; false when it is not in the chain.
bool UnlinkFromChildren(MfsNode* parent, MfsNode* node) {
  // Walking a pointer to the link itself lets the first child and a later child be unlinked by the
  // same assignment.
  MfsNode** link = &parent->firstChild;
  while (*link != nullptr && *link != node) link = &(*link)->nextSibling;
  if (*link == nullptr) return false;
  *link = node->nextSibling;
  node->nextSibling = nullptr;
  return true;
}

}  // namespace

int MfsNode::ChildCount() const {
  int count = 0;
  for (const MfsNode* c = firstChild; c != nullptr; c = c->nextSibling) ++count;
  return count;
}

MfsNode* MfsNode::Child(int index) const {
  MfsNode* c = firstChild;
  while (c != nullptr && index-- > 0) c = c->nextSibling;
  return c;
}

MfsNode* MfsNode::LastChild() const {
  MfsNode* c = firstChild;
  while (c != nullptr && c->nextSibling != nullptr) c = c->nextSibling;
  return c;
}

void MfsNodeDeleter::operator()(MfsNode* node) const { MfsFreeNode(node); }

namespace {

// Copies `node` with its subtree under `parent`; false (with what was made freed by the caller's
// tree) when memory is short or the tree is deeper than markup can be.
bool CloneInto(const MfsNode& node, MfsNode* parent, MfsNode** out, int depth) {
  *out = nullptr;
  // The root is cloned at depth 0, so a subtree more than kMfsMaxDepth levels deep fails instead
  // of recursing further.
  if (depth > kMfsMaxDepth) return false;
  MfsNode* copy = new (std::nothrow) MfsNode;
  if (copy == nullptr) return false;
  // The copy is not linked anywhere yet, so when copying the payload runs out of memory a plain
  // delete is enough.
  try {
    copy->kind = node.kind;
    copy->tag = node.tag;
    copy->needsNormalising = node.needsNormalising;
    // The alternatives vector holds owning pointers; copying it would leave both trees owning the
    // same alternatives, so only the selector is taken here and the alternatives are cloned one by
    // one below.
    if (node.Is(kMfsChoice)) {
      MfsChoiceData data;
      data.selector = node.choice().selector;
      copy->payload = std::move(data);
    } else {
      copy->payload = node.payload;
    }
  } catch (const std::bad_alloc&) {
    delete copy;
    return false;
  }
  // The copy is linked before its children are made, so after a failure deeper down, everything
  // built so far is reachable from the root the caller frees. With a null parent this links
  // nothing.
  MfsAppendChild(parent, copy);
  MfsMarkDirty(copy);
  *out = copy;
  for (const MfsNode* child = node.firstChild; child != nullptr; child = child->nextSibling) {
    MfsNode* made = nullptr;
    // A child that failed partway is already linked under the copy, so nothing is freed here.
    if (!CloneInto(*child, copy, &made, depth + 1)) return false;
  }
  if (node.Is(kMfsChoice)) {
    for (const MfsChoiceAlternative& alternative : node.choice().alternatives) {
      MfsNode* made = nullptr;
      // Null alternatives are skipped, so the copy holds only the non-null ones, in order.
      if (alternative.node == nullptr) continue;
      // An alternative is built parentless and is not reachable from the caller's root, so a
      // partial one is freed here.
      if (!CloneInto(*alternative.node, nullptr, &made, depth + 1)) {
        MfsFreeNode(made);
        return false;
      }
      if (!MfsChoiceAppend(copy, made)) {
        MfsFreeNode(made);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

MfsNode* MfsCorrespondingNode(const MfsNode& original, const MfsNode* node, MfsNode& copy) {
  // The way down from the root: at each level the position among the children, or among the
  // alternatives (counting those a clone keeps) for a node that is a Choice's alternative.
  struct Step {
    bool alternative;
    int index;
  };
  std::vector<Step> path;
  // The walk records the position of each node from `node` up to `original`; the path is then
  // replayed downwards from `copy`.
  for (const MfsNode* at = node; at != &original; at = at->parent) {
    // Reaching a parentless node before `original` means `node` is not under it; the size bound
    // stops a walk longer than any tree cloning accepts.
    if (at == nullptr || at->parent == nullptr || path.size() > static_cast<std::size_t>(kMfsMaxDepth) + 1) return nullptr;
    const MfsNode* parent = at->parent;
    int index = 0;
    bool found = false;
    for (const MfsNode* c = parent->firstChild; c != nullptr && !found; c = c->nextSibling, ++index)
      if (c == at) {
        found = true;
        path.push_back({false, index});
      }
    // A node missing from the child chain may be one of the Choice's alternatives; its index
    // counts only non-null alternatives. For example, with alternatives [A, null, B], B gets index
    // 1, and the clone holds [A', B'], where index 1 is B'.
    if (!found && parent->Is(kMfsChoice)) {
      index = 0;
      for (const MfsChoiceAlternative& alternative : parent->choice().alternatives) {
        if (alternative.node == nullptr) continue;
        if (alternative.node == at) {
          found = true;
          path.push_back({true, index});
          break;
        }
        ++index;
      }
    }
    if (!found) return nullptr;
  }
  MfsNode* at = &copy;
  // The path was recorded bottom-up, so it is replayed in reverse; Child returns null past the
  // last child, which ends the loop.
  for (auto step = path.rbegin(); step != path.rend() && at != nullptr; ++step) {
    if (!step->alternative) {
      at = at->Child(step->index);
    } else if (at->Is(kMfsChoice) && step->index < static_cast<int>(at->choice().alternatives.size())) {
      at = at->choice().alternatives[static_cast<std::size_t>(step->index)].node;
    } else {
      at = nullptr;
    }
  }
  return at;
}

MfsTree MfsClone(const MfsNode& node) {
  MfsNode* root = nullptr;
  const bool complete = CloneInto(node, nullptr, &root, 0);
  // Wrapping the root before resetting lets the deleter free a partial clone, so an incomplete
  // copy is returned as an empty tree.
  MfsTree tree(root);
  if (!complete) tree.reset();
  return tree;
}

MfsNode* MfsNewNode(int kind, MfsNode* parent, std::uint32_t tag) {
  // Parameter and LegacyFormat are replaced while parsing, so they are never created as nodes.
  if (kind < 0 || kind >= kMfsKindCount || kind == kMfsParameter || kind == kMfsLegacyFormat) return nullptr;
  MfsNode* node = new (std::nothrow) MfsNode;
  if (node == nullptr) return nullptr;
  try {
    node->payload = PayloadForKind(kind);
  } catch (const std::bad_alloc&) {
    delete node;
    return nullptr;
  }
  node->kind = kind;
  node->tag = tag;
  // Appending marks the parent; marking the node itself then sets its own state to 1.
  MfsAppendChild(parent, node);
  MfsMarkDirty(node);
  return node;
}

MfsNode* MfsNewText(MfsNode* parent, std::string_view bytes) {
  // The node is made parentless so that a failed assignment can free it without touching `parent`.
  MfsNode* node = MfsNewNode(kMfsText, nullptr, 0);
  if (node == nullptr) return nullptr;
  try {
    node->text().assign(bytes);
  } catch (const std::bad_alloc&) {
    MfsFreeNode(node);
    return nullptr;
  }
  return MfsAppendChild(parent, node);
}

MfsNode* MfsNewSymbol(MfsNode* parent, std::int32_t code) {
  MfsNode* node = MfsNewNode(kMfsSymbol, parent, 0);
  // The code is stored as given, without a range check.
  if (node != nullptr) node->symbolCode() = code;
  return node;
}

MfsNode* MfsNewStyle(MfsNode* parent, const MfsStyle& style) {
  MfsNode* node = MfsNewNode(kMfsStyle, parent, 0);
  if (node != nullptr) node->style() = style;
  return node;
}

MfsNode* MfsAppendChild(MfsNode* parent, MfsNode* node) {
  // Neither a null parent nor a null node links anything.
  if (parent == nullptr || node == nullptr) return node;
  node->parent = parent;
  node->nextSibling = nullptr;
  if (parent->firstChild == nullptr) {
    parent->firstChild = node;
  } else {
    // Each append walks the whole chain to find its end.
    parent->LastChild()->nextSibling = node;
  }
  MfsMarkDirty(parent);
  return node;
}

void MfsMarkDirty(MfsNode* node) {
  if (node == nullptr) return;
  node->layoutState = kMfsDirty;
  // The walk stops at the first ancestor whose state is already non-zero, because its own
  // ancestors were marked when it was. For example, a clean Text in a clean Row in a clean Stack
  // becomes Text 1, Row 2, Stack 2.
  for (MfsNode* up = node->parent; up != nullptr && up->layoutState == kMfsClean; up = up->parent) {
    up->layoutState = kMfsDescendantDirty;
    // A Choice remembers which alternative changed.
    if (up->kind == kMfsChoice) {
      for (MfsChoiceAlternative& alternative : up->choice().alternatives)
        if (alternative.node == node) alternative.dirty = 1;
    }
    node = up;
  }
}

MfsNode* MfsDetach(MfsNode* node) {
  if (node == nullptr || node->parent == nullptr) return node;
  MfsNode* parent = node->parent;
  // The alternatives are searched only when the node is not in the child chain.
  if (!UnlinkFromChildren(parent, node) && parent->kind == kMfsChoice) {
    auto& alternatives = parent->choice().alternatives;
    for (auto it = alternatives.begin(); it != alternatives.end(); ++it) {
      if (it->node == node) {
        alternatives.erase(it);
        break;
      }
    }
    std::int32_t& selector = parent->choice().selector;
    // The selector is 1-based, so it may equal the size. For example, with 3 alternatives and
    // selector 3, erasing one leaves 2, and the selector becomes 0.
    if (selector > static_cast<std::int32_t>(alternatives.size())) selector = 0;
  }
  node->parent = nullptr;
  node->nextSibling = nullptr;
  MfsMarkDirty(parent);
  return node;
}

void MfsReplace(MfsNode* old, MfsNode* replacement) {
  if (old == nullptr || replacement == nullptr || old == replacement) return;
  MfsNode* parent = old->parent;
  // A root has no place to take, so nothing happens.
  if (parent == nullptr) return;
  replacement->parent = parent;
  MfsNode** link = &parent->firstChild;
  while (*link != nullptr && *link != old) link = &(*link)->nextSibling;
  if (*link == old) {
    replacement->nextSibling = old->nextSibling;
    *link = replacement;
  } else if (parent->kind == kMfsChoice) {
    for (MfsChoiceAlternative& alternative : parent->choice().alternatives)
      if (alternative.node == old) alternative.node = replacement;
  }
  old->parent = nullptr;
  old->nextSibling = nullptr;
  // Marking the replacement also marks the parent and the path above it.
  MfsMarkDirty(replacement);
}

void MfsInsertBefore(MfsNode* parent, MfsNode* before, MfsNode* node) {
  if (parent == nullptr || node == nullptr) return;
  if (before == nullptr) {
    MfsAppendChild(parent, node);
    return;
  }
  MfsNode** link = &parent->firstChild;
  while (*link != nullptr && *link != before) link = &(*link)->nextSibling;
  node->parent = parent;
  node->nextSibling = *link;
  *link = node;
  MfsMarkDirty(parent);
}

void MfsFreeNode(MfsNode* node) {
  if (node == nullptr) return;
  // Detaching first keeps the parent from pointing at freed memory; it also leaves the node's
  // nextSibling null, so only its own subtree enters the chain.
  MfsDetach(node);
  // Every node still to be freed is chained through nextSibling; a freed node hands its children
  // and alternatives to the chain, so the walk needs no recursion.
  MfsNode* pending = node;
  while (pending != nullptr) {
    MfsNode* current = pending;
    pending = current->nextSibling;
    if (current->firstChild != nullptr) {
      // The children are spliced in front of the nodes still pending, so each freed node's subtree
      // is handled before the rest.
      MfsNode* last = current->firstChild;
      while (last->nextSibling != nullptr) last = last->nextSibling;
      last->nextSibling = pending;
      pending = current->firstChild;
    }
    if (current->kind == kMfsChoice) {
      for (MfsChoiceAlternative& alternative : current->choice().alternatives) {
        if (alternative.node == nullptr) continue;
        // Alternatives are in no child chain, so their nextSibling is free to carry the chain.
        alternative.node->nextSibling = pending;
        pending = alternative.node;
      }
    }
    delete current;
  }
}

bool MfsChoiceAppend(MfsNode* choice, MfsNode* alternative) {
  if (choice == nullptr || alternative == nullptr || choice->kind != kMfsChoice) return false;
  auto& alternatives = choice->choice().alternatives;
  try {
    // Capacity grows by five entries at a time, starting at five.
    if (alternatives.size() == alternatives.capacity()) alternatives.reserve(alternatives.capacity() + 5);
    alternatives.push_back({alternative, 1});
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The alternative names the Choice as parent but is not added to its child chain.
  alternative->parent = choice;
  alternative->nextSibling = nullptr;
  MfsMarkDirty(choice);
  return true;
}

void MfsSetChoice(MfsNode* choice, std::int32_t selector) {
  if (choice == nullptr || choice->kind != kMfsChoice) return;
  MfsChoiceData& data = choice->choice();
  // Values below 0 or above the number of alternatives become 0, which shows nothing.
  if (selector < 0 || selector > static_cast<std::int32_t>(data.alternatives.size())) selector = 0;
  if (data.selector == selector) return;
  data.selector = selector;
  MfsMarkDirty(choice);
}

MfsNode* MfsSelectedAlternative(const MfsNode& choice) {
  if (choice.kind != kMfsChoice) return nullptr;
  const MfsChoiceData& data = choice.choice();
  // A selector of 0, or one beyond the alternatives, gives null; otherwise alternative selector -
  // 1 is returned.
  if (data.selector < 1 || data.selector > static_cast<std::int32_t>(data.alternatives.size())) return nullptr;
  return data.alternatives[static_cast<std::size_t>(data.selector - 1)].node;
}

void MfsSetText(MfsNode* text, std::string_view bytes) {
  if (text == nullptr || (text->kind != kMfsText && text->kind != kMfsPlaceholder)) return;
  // Equal bytes skip the dirty mark, so layout is not redone.
  if (text->text() == bytes) return;
  text->text().assign(bytes);
  MfsMarkDirty(text);
}

bool MfsTreesEqual(const MfsNode* a, const MfsNode* b) {
  // Two null trees are equal; a null tree and a non-null tree are not.
  if (a == nullptr || b == nullptr) return a == b;
  if (a->kind != b->kind || a->tag != b->tag) return false;
  // Bracket and Fraction payloads hold only layout results, and a Stack's wrap width and break
  // marks are not looked at, so none of them affect equality.
  switch (a->kind) {
    case kMfsStack:
      if (a->stack().alignment != b->stack().alignment) return false;
      break;
    case kMfsText:
    case kMfsPlaceholder:
      if (a->text() != b->text()) return false;
      break;
    case kMfsStyle:
      if (a->style() != b->style()) return false;
      break;
    case kMfsSymbol:
      if (a->symbolCode() != b->symbolCode()) return false;
      break;
    case kMfsChoice: {
      const MfsChoiceData& ca = a->choice();
      const MfsChoiceData& cb = b->choice();
      if (ca.selector != cb.selector || ca.alternatives.size() != cb.alternatives.size()) return false;
      for (std::size_t i = 0; i < ca.alternatives.size(); ++i)
        if (!MfsTreesEqual(ca.alternatives[i].node, cb.alternatives[i].node)) return false;
      break;
    }
    default: break;
  }
  const MfsNode* ca = a->firstChild;
  const MfsNode* cb = b->firstChild;
  for (; ca != nullptr && cb != nullptr; ca = ca->nextSibling, cb = cb->nextSibling)
    if (!MfsTreesEqual(ca, cb)) return false;
  // Both chains must end together, so trees whose child counts differ are unequal.
  return ca == nullptr && cb == nullptr;
}

}  // namespace plinthora
