#pragma once
// What an expression reads of the objects its references name. Position k is entry k of the
// owner's parent list (the list compiling gave it). The owner supplies an implementation: the
// calculation classes plug in their parents; tests and dialog fields supply values directly.

#include <optional>
#include <string>

#include "text/mfs_node.h"
#include "values/dimension.h"
#include "values/expressions.h"

namespace plinthora {

class ExpressionParents;

// A function object as an application of it needs it: its compiled form (whose constant entry 0
// receives the argument), its own parents and its cache. All three null when the parent is not a
// function.
struct FunctionRef {
  CompiledExpression* compiled = nullptr;
  const ExpressionParents* parents = nullptr;
  FunctionCache* cache = nullptr;
  [[nodiscard]] bool Valid() const { return compiled != nullptr && parents != nullptr && cache != nullptr; }
};

class ExpressionParents : public ParentIdentities, public ParentNames {
 public:
  // Writes the value in display units into `value` and answers true; false when the parent has no
  // value now (infinities are values). Evaluation calls this once per reference token, so it
  // answers through a flag rather than an optional, which costs a round trip through memory.
  [[nodiscard]] virtual bool Value(int index, double& value) const = 0;
  [[nodiscard]] virtual Dimension ValueDimension(int index) const = 0;
  // The parent as a function; the default says it is none.
  [[nodiscard]] virtual FunctionRef Function(int index) const;
  // Builds the parent's label under `parent` and stores its root in `out` (the default: a Text of
  // Name). A code above MfsPartial must leave nothing attached.
  virtual MfsResult Label(int index, MfsNode* parent, MfsNode** out) const;
  // Whether the parent is a Length, Distance, Angle, Arc Angle or Ratio measurement shown under its
  // default name: its label reads as one quantity ("AB", "m∠ABC") even when it is built of several
  // parts, so it is not enclosed in parentheses.
  [[nodiscard]] virtual bool ShowsMeasurementName(int index) const;
  // Every position its own object unless overridden.
  [[nodiscard]] const void* Identity(int index) const override;
};

// No parents: constant expressions, dialog fields.
class NoParents final : public ExpressionParents {
 public:
  [[nodiscard]] int Count() const override { return 0; }
  [[nodiscard]] std::string Name(int) const override { return {}; }
  [[nodiscard]] bool Value(int, double&) const override { return false; }
  [[nodiscard]] Dimension ValueDimension(int) const override { return {}; }
};

}  // namespace plinthora
