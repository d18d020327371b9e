/*
 * Connects the calculator to a sketch page. The constructor collects the page's existing function
 * objects that come before the owner. Reference appends objects to objects_, the list the
 * ExpressionParents read, so a reference token's index is the object's position in that list.
 * CanReference and Values filter the page's objects by existence, payload, kind and their
 * construction order relative to the owner.
 */
#include "shell/calculator_host.h"

#include "text/labels.h"

namespace plinthora {

SketchCalculatorHost::SketchCalculatorHost(Sketch& sketch, const SketchObject* owner)
    : sketch_(sketch), owner_(owner), parents_(std::make_unique<ObjectExpressionParents>(&sketch, objects_)) {
  for (SketchObject* object : sketch.Objects()) {
    if (object == owner) break;  // an edited object names only what was made before it
    if (object->Exists() && IsFunction(*object)) functions_.push_back(object);
  }
}

bool SketchCalculatorHost::CanReference(const SketchObject& object) const {
  // Anything whose payload MeasurementIf does not recognise is refused, as are the owner itself
  // and objects that no longer exist.
  if (&object == owner_ || !object.Exists() || MeasurementIf(object.payload) == nullptr) return false;
  if (owner_ == nullptr) return true;
  // With an owner, the object must be met before the owner in page order. An object not found on
  // the page at all falls through to false.
  for (const SketchObject* o : sketch_.Objects()) {
    if (o == &object) return true;
    if (o == owner_) return false;
  }
  return false;
}

bool SketchCalculatorHost::IsFunction(const SketchObject& object) {
  return CalculationIf(object.payload) != nullptr && IsFunctionKind(ExpressionKindOf(object));
}

std::vector<std::string> SketchCalculatorHost::FunctionNames() const {
  std::vector<std::string> names;
  for (SketchObject* function : functions_) names.push_back(LabelText(sketch_, *function));
  return names;
}

int SketchCalculatorHost::ReferenceFunction(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= functions_.size()) return -1;
  return Reference(functions_[static_cast<std::size_t>(index)]);
}

int SketchCalculatorHost::Reference(SketchObject* object) {
  // This is a linear search, so referencing the same object twice returns its first index and the
  // list never holds an object twice.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] == object) return static_cast<int>(i);
  if (objects_.size() >= static_cast<std::size_t>(kMaxReferenceIndex)) return -1;
  objects_.push_back(object);
  // The list the parents read moved when it grew.
  parents_ = std::make_unique<ObjectExpressionParents>(&sketch_, objects_);
  return static_cast<int>(objects_.size() - 1);
}

std::vector<SketchObject*> SketchCalculatorHost::Values() const {
  std::vector<SketchObject*> values;
  for (SketchObject* object : sketch_.Objects()) {
    // Stopping at the owner keeps page order and ends the list there. Unlike CanReference, hidden
    // objects are skipped.
    if (object == owner_) break;
    if (object->IsShown() && CanReference(*object) && !IsFunction(*object)) values.push_back(object);
  }
  return values;
}

}  // namespace plinthora
