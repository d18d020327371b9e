#pragma once
// Calculations, parameters and functions: objects of class Calculation, which hold an expression.
//
// - A calculation computes its value from the measurements, calculations and parameters its
//   expression names and shows the typeset expression, " = ", the value and its units.
// - A parameter is a calculation whose expression is one number with an optional unit; it has no
//   parents, shows its label and value, and is changed by setting its value.
// - A function has an expression in one variable and no value; other expressions apply it, plots
//   sample it (FunctionValue).
//
// Values are in display units (the document's distance and angle units); the animation settings of
// parameters are held in internal units (pixels, radians) and given in display units.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/construct.h"
#include "core/result.h"
#include "core/sketch.h"
#include "values/expression_parents.h"
#include "values/expressions.h"

namespace plinthora {

// The parents of an object as an expression reads them: the values of measurements, calculations
// and parameters in display units, functions for applications, labels for typesetting.
class ObjectExpressionParents final : public ExpressionParents {
 public:
  // `sketch` (may be null) is the parents' page: labels are given there on first use.
  ObjectExpressionParents(Sketch* sketch, std::span<SketchObject* const> parents);
  ~ObjectExpressionParents() override;

  [[nodiscard]] int Count() const override { return static_cast<int>(parents_.size()); }
  [[nodiscard]] std::string Name(int index) const override;
  [[nodiscard]] bool Value(int index, double& value) const override;
  [[nodiscard]] Dimension ValueDimension(int index) const override;
  [[nodiscard]] FunctionRef Function(int index) const override;
  MfsResult Label(int index, MfsNode* parent, MfsNode** out) const override;
  [[nodiscard]] bool ShowsMeasurementName(int index) const override;
  [[nodiscard]] const void* Identity(int index) const override;

 private:
  Sketch* sketch_;
  std::span<SketchObject* const> parents_;
  // The parent lists of the functions applied, made on first use and kept while this list lives
  // (an application holds a pointer to them).
  mutable std::vector<std::unique_ptr<ObjectExpressionParents>> nested_;
};

// What an expression is built from: its kind, its editable tokens and the objects its references
// index (any list; compiling keeps the referenced ones, each once, in order of first reference).
struct ExpressionDraft {
  ExpressionKind kind = ExpressionKind::kCalculation;
  std::vector<ExpressionToken> tokens;
  std::vector<SketchObject*> parents;
};

struct CalculationOutcome {
  Result result = kOk;
  CompileResult compile = CompileResult::kOk;  // when it did not compile: the code and the position
  int position = 0;
  SketchObject* object = nullptr;
};

// Compiles the draft and makes the calculation or function (construction 52 or 75 with parents, 0
// without), placed as a new text, selected, as one undo step. A compile failure changes nothing.
[[nodiscard]] CalculationOutcome NewCalculation(Sketch& sketch, const ExpressionDraft& draft);
// The same as the part of a larger batch: compiles the draft now and gives the part that makes the
// object; an empty part when it does not compile, with the code and position in `outcome`.
[[nodiscard]] PartMaker NewCalculationPart(Sketch& sketch, const ExpressionDraft& draft, CalculationOutcome& outcome);

// Compiles the draft and gives the object the new expression, parents and kind as one undo step
// ("Edit Calculation"). A calculation whose dimension changed takes the default precision of the
// new one and the change runs on to the calculations and functions that use it; when an object
// that depends on a dimension uses any of them, an interactive edit shows the Units Warning (126)
// once. References to objects made after the edited one are refused (kErrInvalid): the construction
// order must stay an order of dependency.
[[nodiscard]] CalculationOutcome EditCalculation(Sketch& sketch, SketchObject& object, const ExpressionDraft& draft,
                                                 bool interactive);

// The construction routines: evaluate on the parents and show the value (a calculation); clear the
// cache and build the text when there is none (a function).
void RecomputeCalculation(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeFunction(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
// Construction 0 of class Calculation dispatches to the two above.
void RecomputeFreeCalculation(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// The function applied to x, with the cache rules; none when it is undefined there or the object is
// not a function.
[[nodiscard]] std::optional<double> FunctionValue(Sketch& sketch, SketchObject& function, double x);

[[nodiscard]] ExpressionKind ExpressionKindOf(const SketchObject& object);
[[nodiscard]] bool IsParameter(const SketchObject& object);
// Whether compiled tokens are a parameter's: one constant (plain, angle or distance), or a mantissa
// times a power of ten, optionally negated.
[[nodiscard]] bool IsParameterExpression(const CompiledExpression& compiled);
// The kind the object's expression gives it.
[[nodiscard]] Kind CalculationKind(const SketchObject& object);

// A new parameter: `value` in display units with no unit, the angle unit or the distance unit;
// labelled `name`, with the animation defaults of its kind; one undo step.
[[nodiscard]] CalculationOutcome NewParameter(Sketch& sketch, std::string_view name, double value, NumberUnit unit);
// Gives the parameter a new value (display units, its own unit) as one undo step; nothing when the
// value is the current one. kErrInvalid for an object that is not a parameter or a value without a
// token form (infinities, not-a-number).
[[nodiscard]] Result SetParameterValue(Sketch& sketch, SketchObject& parameter, double value);
// The same without an undo step, as a running motion changes it.
[[nodiscard]] Result MoveParameterValue(Sketch& sketch, SketchObject& parameter, double value);
// The + and − keys: steps every selected parameter by its keyboard step (direction +1 or −1), each
// as one undo step; kErrCancelled when no parameter with a value is selected.
[[nodiscard]] Result StepSelectedParameters(Sketch& sketch, int direction);

// A parameter's animation settings in display units.
struct ParameterSettingsValues {
  double domainFrom = 0;
  double domainTo = 0;
  double changeBy = 0;
  double period = 1;
  double keyboardStep = 1;
  int direction = 0;  // 0 increasing, 1 decreasing, 2 bidirectional, 3 random
  bool continuous = true;
  friend bool operator==(const ParameterSettingsValues&, const ParameterSettingsValues&) = default;
};
[[nodiscard]] ParameterSettingsValues ParameterSettings(const Sketch& sketch, const SketchObject& parameter);
// Clamps the settings as the dialog does and stores them in internal units.
void SetParameterSettings(const Sketch& sketch, SketchObject& parameter, ParameterSettingsValues settings);
// The two conversions behind the pair above, for settings kept elsewhere (an animate button keeps
// its own for each parameter it animates): internal units (radians, pixels) to the parameter's
// display units, and display units to internal ones with the same clamps. The keyboard step goes
// along like the amounts.
[[nodiscard]] ParameterSettingsValues ShownParameterSettings(const Sketch& sketch, const SketchObject& parameter,
                                                             ParameterSettingsValues internal);
[[nodiscard]] ParameterSettingsValues StoredParameterSettings(const Sketch& sketch, const SketchObject& parameter,
                                                              ParameterSettingsValues shown);

// The class's operations: the name template of a calculation, the typeset expression of "+".
bool InitCalculationPayload(SketchObject* object, const struct PayloadArguments* arguments);
MfsResult CalculationValueNode(const MfsResolver& resolver, const SketchObject& object, MfsNode* parent,
                               MfsNode** out);

// Undo entry of an expression edit: exchanges the saved expression, parents, construction and kind
// with the object's current ones and recomputes it and what depends on it.
Result ExecuteExpressionEntry(Sketch& sketch, UndoEntry& entry, bool redo);

}  // namespace plinthora
