#pragma once
// Rules of the construction table applied to objects: the class and kind a new object gets from
// its construction and parents, and whether parents fit a construction.

#include <span>

#include "core/construction_table.h"
#include "core/sketch_object.h"

namespace plinthora {

// The class of an object of `construction` with these parents.
[[nodiscard]] ObjectClass ResultClass(Construction construction, std::span<SketchObject* const> parents);

// The kind of a new object of `construction` with these parents; `templateKind` is the kind the
// caller gives free objects and derivatives.
[[nodiscard]] Kind NewObjectKind(Construction construction, Kind templateKind, std::span<SketchObject* const> parents);

// Whether the parents fit the construction: at least the minimum count, each of the kind its
// position accepts, and distinct where the construction says so. Documents are outside input, and
// every later routine relies on an object's parents fitting its construction.
[[nodiscard]] bool ParentsFit(Construction construction, std::span<SketchObject* const> parents);

}  // namespace plinthora
