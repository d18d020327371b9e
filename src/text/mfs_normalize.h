#pragma once
// Normalisation brings a freshly built formatted-text tree to canonical form before layout: rows
// are flattened and their adjacent texts and equal styles merged, redundant styles dissolved,
// single-line stacks and empty scripts replaced by their content, nested stacks flattened, and a
// stack inside a row made the outer element (the row's neighbours join its first and last lines).

#include "text/mfs_node.h"

namespace plinthora {

// Normalises every node that needs it, starting from `root` with the inherited style (all zero
// when null). Returns the node that now stands for the root (the root itself, or its replacement;
// a replaced root keeps its parent link when it had one).
MfsNode* MfsNormalize(MfsNode* root, const MfsStyle* inherited);

// The same for a tree held by its owner.
void MfsNormalize(MfsTree& tree, const MfsStyle* inherited = nullptr);

}  // namespace plinthora
