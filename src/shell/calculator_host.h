#pragma once
// The calculator's view of a sketch page: the objects referenced so far are the owner's parents
// (a click on a value or a function, or a menu choice, adds one), and the page's function objects
// can be completed by name. The desktop dialog and plinthora-cli share it.

#include <memory>
#include <string>
#include <vector>

#include "core/sketch.h"
#include "shell/calculator_editor.h"
#include "values/calculations.h"

namespace plinthora {

class SketchCalculatorHost final : public CalculatorHost {
 public:
  // `owner`, when editing, is left out of the functions offered (an expression cannot apply
  // itself).
  explicit SketchCalculatorHost(Sketch& sketch, const SketchObject* owner = nullptr);

  [[nodiscard]] const ExpressionParents& Parents() const override { return *parents_; }
  [[nodiscard]] std::vector<std::string> FunctionNames() const override;
  int ReferenceFunction(int index) override;

  // The parent index of `object`, added to the parents when it is not one yet; -1 when no more
  // can be referenced.
  int Reference(SketchObject* object);
  // Whether `object` is a function: a reference to it is an application.
  [[nodiscard]] static bool IsFunction(const SketchObject& object);

  [[nodiscard]] const std::vector<SketchObject*>& Objects() const { return objects_; }
  [[nodiscard]] const std::vector<SketchObject*>& Functions() const { return functions_; }
  // The value objects of the page an expression can name: measurements, calculations and
  // parameters (not functions), in construction order.
  [[nodiscard]] std::vector<SketchObject*> Values() const;
  // Whether the expression can name `object`: an existing value or function that is not the owner
  // and, when an object is edited, was made before it (its parents must come first).
  [[nodiscard]] bool CanReference(const SketchObject& object) const;

  [[nodiscard]] Sketch& Page() const { return sketch_; }

 private:
  Sketch& sketch_;
  const SketchObject* owner_;
  std::vector<SketchObject*> objects_;
  std::vector<SketchObject*> functions_;
  std::unique_ptr<ObjectExpressionParents> parents_;
};

}  // namespace plinthora
