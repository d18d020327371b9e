/*
 * Implements objects of class Calculation: calculations, parameters and functions that hold a
 * compiled expression over their parent objects. ObjectExpressionParents adapts a span of parent
 * objects to the expression engine's ExpressionParents interface, supplying values, dimensions,
 * labels and nested function lists; a fresh one is built for each compile, evaluation or
 * typesetting. New objects and edits both go through CompileDraft, which compacts the referenced
 * objects into the parent list and computes the expression's dimension. An edit then installs the
 * new state with RestoreState, carries any dimension change to dependent calculations, recomputes,
 * and commits an undo step that holds the previous ExpressionState. Executing that entry swaps the
 * saved and current states, so one routine serves both undo and redo.
 */
#include "values/calculations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "shell/alerts.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "text/object_reference.h"
#include "text/text_objects.h"
#include "values/expression_eval.h"
#include "values/expression_typeset.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {

namespace {

// Null-tolerant access to the calculation payload; a null object or a payload of another class
// gives null.
CalculationPayload* CalcOf(SketchObject* object) { return object ? CalculationIf(object->payload) : nullptr; }
const CalculationPayload* CalcOf(const SketchObject* object) { return object ? CalculationIf(object->payload) : nullptr; }

// A function object is one whose calculation payload holds a function-kind expression; every other
// object, including a non-calculation, is not.
bool IsFunctionObject(const SketchObject& object) {
  const CalculationPayload* c = CalcOf(&object);
  return c != nullptr && IsFunctionKind(c->expressionKind);
}

// The measurements whose default name reads as one quantity next to an operator.
bool ShowsOneQuantity(Construction construction) {
  switch (construction) {
    case Construction::kMeasureLength:
    case Construction::kMeasureDistance:
    case Construction::kMeasureDistanceToStraight:
    case Construction::kMeasureAngle:
    case Construction::kMeasureArcAngle:
    case Construction::kMeasureRatio: return true;
    default: return false;
  }
}

}  // namespace

// ---- the parents as an expression reads them ----

ObjectExpressionParents::ObjectExpressionParents(Sketch* sketch, std::span<SketchObject* const> parents)
    : sketch_(sketch), parents_(parents) {}

ObjectExpressionParents::~ObjectExpressionParents() = default;

// Builds the parent's decorated label and flattens it to plain text; the MfsTree takes ownership
// so the node is freed on return. Any failure, or a missing label, gives an empty string.
std::string ObjectExpressionParents::Name(int index) const {
  MfsNode* label = nullptr;
  if (MfsFailed(Label(index, nullptr, &label)) || label == nullptr) return {};
  MfsTree owned(label);
  return MfsPlainTextString(owned.get());
}

// Function objects have no value here, so an expression that reads one as a number fails to
// evaluate; otherwise the measurement reading supplies the value when it has one.
bool ObjectExpressionParents::Value(int index, double& value) const {
  if (index < 0 || index >= Count()) return false;
  const SketchObject& parent = *parents_[static_cast<std::size_t>(index)];
  if (IsFunctionObject(parent)) return false;
  const MeasurementReading reading = MeasurementValue(parent);
  if (!reading.hasValue) return false;
  value = reading.value;
  return true;
}

Dimension ObjectExpressionParents::ValueDimension(int index) const {
  if (index < 0 || index >= Count()) return {};
  return MeasurementDimension(*parents_[static_cast<std::size_t>(index)]);
}

// Gives the expression engine the parent's compiled function, its parent list and its cache. A
// missing payload, a non-function parent or one that does not exist gives an empty reference.
FunctionRef ObjectExpressionParents::Function(int index) const {
  if (index < 0 || index >= Count()) return {};
  SketchObject* parent = parents_[static_cast<std::size_t>(index)];
  CalculationPayload* function = CalcOf(parent);
  if (function == nullptr || !IsFunctionKind(function->expressionKind) || !parent->Exists()) return {};
  // Grown lazily to one slot per parent; the slots hold unique_ptrs, so a resize moves only the
  // pointers and lists already handed out in earlier FunctionRefs stay valid.
  if (nested_.size() < parents_.size()) nested_.resize(parents_.size());
  std::unique_ptr<ObjectExpressionParents>& own = nested_[static_cast<std::size_t>(index)];
  // Each function's own parents are wrapped once and kept until this list is destroyed, because
  // the returned reference points into it.
  if (!own) own = std::make_unique<ObjectExpressionParents>(sketch_, parent->parents.Entries());
  return {&function->compiled, own.get(), &function->cache};
}

MfsResult ObjectExpressionParents::Label(int index, MfsNode* parent, MfsNode** out) const {
  if (index < 0 || index >= Count()) return MfsSyntax;
  SketchObject& object = *parents_[static_cast<std::size_t>(index)];
  // Called only for its effect: the page gives the parent a label on first use, so DecoratedLabel
  // has one to typeset.
  if (sketch_ != nullptr) (void)LabelText(*sketch_, object);
  return DecoratedLabel(object, sketch_, 0, false, parent, out);
}

// True only for a measurement payload with nameMode 0 whose construction is one of the
// single-quantity measurements, so its default name can stand next to an operator.
bool ObjectExpressionParents::ShowsMeasurementName(int index) const {
  if (index < 0 || index >= Count()) return false;
  const SketchObject& parent = *parents_[static_cast<std::size_t>(index)];
  const MeasurementPayload* m = MeasurementIf(parent.payload);
  return parent.objectClass == ObjectClass::kMeasurement && m != nullptr && m->nameMode == 0 &&
         ShowsOneQuantity(parent.construction);
}

// The parent's address serves as its identity, so two references to the same object compare equal.
const void* ObjectExpressionParents::Identity(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return parents_[static_cast<std::size_t>(index)];
}

// ---- kinds ----

ExpressionKind ExpressionKindOf(const SketchObject& object) {
  // An object without a calculation payload reads as a plain calculation.
  const CalculationPayload* c = CalcOf(&object);
  return c != nullptr ? c->expressionKind : ExpressionKind::kCalculation;
}

bool IsParameterExpression(const CompiledExpression& compiled) {
  const std::vector<CompiledToken>& t = compiled.tokens;
  auto isConstant = [](CompiledToken token) {
    const int cls = CompiledClassOf(token);
    return cls == kClassConstant || cls == kClassAngle || cls == kClassDistance;
  };
  // A trailing negation is stripped before the shape test, so "-7" qualifies just as "7" does.
  const CompiledToken negate = MakeCompiledToken(kClassOperator, kOpNegate);
  std::size_t n = t.size();
  if (n >= 2 && t[n - 1] == negate) --n;
  if (n == 1) return isConstant(t[0]);
  // A number in exponent form compiles to five tokens in postfix order. For example 2.5×10^3 gives
  // [2.5, 10, 3, ^, ×]; the second token must be the literal constant 10, checked through the
  // constant table with a bounds test.
  if (n != 5) return false;
  // mantissa, 10, exponent, ^, x
  const bool ten = CompiledClassOf(t[1]) == kClassConstant &&
                   static_cast<std::size_t>(CompiledIndexOf(t[1])) < compiled.constants.size() &&
                   compiled.constants[static_cast<std::size_t>(CompiledIndexOf(t[1]))] == 10;
  return isConstant(t[0]) && ten && isConstant(t[2]) && t[3] == MakeCompiledToken(kClassOperator, kOpPower) &&
         t[4] == MakeCompiledToken(kClassOperator, kOpTimes);
}

// A parameter must be free (no parents), a plain calculation and a bare number, so a function or
// any computed expression never qualifies.
bool IsParameter(const SketchObject& object) {
  const CalculationPayload* c = CalcOf(&object);
  return c != nullptr && object.construction == Construction::kFree && c->expressionKind == ExpressionKind::kCalculation &&
         IsParameterExpression(c->compiled);
}

// Objects without a calculation payload keep their stored kind. Parameters are sorted by dimension
// alone; for example a free "5 cm" with distance power 1 becomes kDistanceParameter. Other
// calculations become distance, angle or area measurements only when the dimension is consistent,
// and everything else, including an inconsistent dimension, becomes a number measurement.
Kind CalculationKind(const SketchObject& object) {
  const CalculationPayload* c = CalcOf(&object);
  if (c == nullptr) return object.kind;
  if (IsFunctionKind(c->expressionKind)) return Kind::kFunction;
  const Dimension& d = c->compiled.dimension;
  if (IsParameter(object)) {
    if (d.distancePower == 1 && d.anglePower == 0) return Kind::kDistanceParameter;
    if (d.anglePower == 1 && d.distancePower == 0) return Kind::kAngleParameter;
    return Kind::kParameter;
  }
  if (!d.inconsistent && d.anglePower == 0 && d.distancePower == 1) return Kind::kDistanceMeasurement;
  if (!d.inconsistent && d.anglePower == 1 && d.distancePower == 0) return Kind::kAngleMeasurement;
  if (!d.inconsistent && d.anglePower == 0 && d.distancePower == 2) return Kind::kAreaMeasurement;
  return Kind::kNumberMeasurement;
}

// ---- the text ----

bool InitCalculationPayload(SketchObject* object, const PayloadArguments*) {
  // A null object is treated as success, with nothing to set up.
  if (object == nullptr) return true;
  // "<%2x+0>": the name is the typeset expression itself.
  if (MeasurementPayload* m = MeasurementIf(object->payload)) m->templateItem = 29;
  return true;
}

MfsResult CalculationValueNode(const MfsResolver& resolver, const SketchObject& object, MfsNode* parent,
                               MfsNode** out) {
  const CalculationPayload* c = CalcOf(&object);
  if (c == nullptr) return MfsSyntax;
  // The text being built belongs to a page of the document, which is never const: its parents
  // are given labels there when they have none yet.
  Sketch* sketch = const_cast<Sketch*>(static_cast<const ObjectResolver&>(resolver).sketch);
  // The parents list is built per call from the object's current parents, so the typeset text
  // always matches its present references.
  const ObjectExpressionParents parents(sketch, object.parents.Entries());
  return ExpressionToFormattedText(c->expressionKind, parents, c->compiled, nullptr, parent, out);
}

// ---- recomputation ----

void RecomputeCalculation(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  CalculationPayload* c = CalcOf(&object);
  // An object still being built (building non-zero) is left alone until its expression is in
  // place.
  if (c == nullptr || c->building != 0) return;
  // The precision is chosen lazily from the expression's dimension the first time an object
  // without one is computed.
  if (c->precision == MeasurementPayload::kPrecisionNotChosen)
    c->precision = DefaultPrecision(sketch.options, c->compiled.dimension.distancePower, c->compiled.dimension.anglePower);
  const ObjectExpressionParents list(&sketch, parents);
  // An empty token list, or an evaluation that fails, leaves the calculation without a value; its
  // stored value is then 0 and hasValue 0.
  const std::optional<double> value = c->compiled.tokens.empty() ? std::nullopt : EvaluateExpression(c->compiled, list);
  c->hasValue = value ? 1 : 0;
  c->value = value.value_or(0);
  RefreshMeasurementText(sketch, object, false);
}

// A function has no single value. Clearing the cache makes later applications re-evaluate with the
// current parents, and the text is rebuilt.
void RecomputeFunction(Sketch& sketch, SketchObject& object, std::span<SketchObject* const>) {
  CalculationPayload* c = CalcOf(&object);
  if (c == nullptr || c->building != 0) return;
  c->cache.Clear();
  c->hasValue = 0;
  RefreshMeasurementText(sketch, object, false);
}

void RecomputeFreeCalculation(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  if (IsFunctionObject(object)) RecomputeFunction(sketch, object, parents);
  else RecomputeCalculation(sketch, object, parents);
}

// Evaluates the function at x through its cache; non-functions and objects that do not exist give
// no value.
std::optional<double> FunctionValue(Sketch& sketch, SketchObject& function, double x) {
  CalculationPayload* c = CalcOf(&function);
  if (c == nullptr || !IsFunctionKind(c->expressionKind) || !function.Exists()) return std::nullopt;
  const ObjectExpressionParents parents(&sketch, function.parents.Entries());
  return ApplyFunction({&c->compiled, &parents, &c->cache}, x);
}

// ---- compiling into an object ----

namespace {

// The compiler's output together with the parent list its references index after compaction.
struct Compiled {
  CompileOutput output;
  std::vector<SketchObject*> parents;
};

// Compiles the draft; the parents are the referenced objects in order of first reference.
Compiled CompileDraft(Sketch& sketch, const ExpressionDraft& draft) {
  Compiled result;
  const ObjectExpressionParents current(&sketch, draft.parents);
  result.output = CompileExpression(draft.tokens, draft.kind, current);
  // The calculator's OK takes an expression that only lacks closing parentheses ("(2 + 3", or
  // "sin((x)" as typed letter by letter): they are implied, as in its preview.
  if (result.output.result == CompileResult::kUnclosed) {
    std::vector<ExpressionToken> closed = draft.tokens;
    for (int added = 0; added < 10 && result.output.result == CompileResult::kUnclosed; ++added) {
      closed.push_back(kTokenClose);
      result.output = CompileExpression(closed, draft.kind, current);
    }
  }
  if (result.output.result != CompileResult::kOk) return result;
  // The compiler lists draft indices in order of first reference; a negative index becomes a null
  // entry.
  for (int index : result.output.parents)
    result.parents.push_back(index >= 0 ? draft.parents[static_cast<std::size_t>(index)] : nullptr);
  // The dimension is computed against the compacted list, because the compiled references now
  // index result.parents rather than draft.parents.
  const ObjectExpressionParents next(&sketch, result.parents);
  std::optional<Dimension> variable;
  // A function's variable is taken as dimensionless.
  if (IsFunctionKind(draft.kind)) variable = Dimension{};
  result.output.compiled.dimension = ExpressionDimension(result.output.compiled, next, variable);
  result.output.compiled.kind = draft.kind;
  return result;
}

// Without parents the object is free whatever its kind; with parents its construction depends on
// whether the expression is a function.
Construction ConstructionFor(ExpressionKind kind, bool withParents) {
  if (!withParents) return Construction::kFree;
  return IsFunctionKind(kind) ? Construction::kFunction : Construction::kCalculation;
}

void StoreExpression(CalculationPayload& c, ExpressionKind kind, Compiled&& compiled) {
  c.expressionKind = kind;
  c.tokens = std::move(compiled.output.tokens);
  c.compiled = std::move(compiled.output.compiled);
  // The cache belonged to the old expression, so it is cleared.
  c.cache.Clear();
}

// The animation defaults of a parameter's kind, in display units.
ParameterSettingsValues DefaultSettings(const Sketch& sketch, Kind kind) {
  ParameterSettingsValues s;
  s.period = 1;
  s.continuous = true;
  if (kind == Kind::kAngleParameter) {
    s.direction = 0;
    if (sketch.options.angleUnit == kUnitRadians) {
      s.domainFrom = 0;
      s.domainTo = 6.2831853071796;
      s.changeBy = 0.78539816339745;
      s.keyboardStep = 0.08726646259971667;
    } else {
      s.domainFrom = 0;
      s.domainTo = 360;
      s.changeBy = 45;
      s.keyboardStep = 5;
    }
  } else if (kind == Kind::kDistanceParameter) {
    s.domainFrom = 0;
    s.domainTo = 100;
    s.changeBy = 1;
    s.keyboardStep = 1;
    s.direction = 2;
  } else {
    s.domainFrom = -100;
    s.domainTo = 100;
    s.changeBy = 1;
    s.keyboardStep = 1;
    s.direction = 2;
  }
  return s;
}

// The expression state that an edit exchanges.
struct ExpressionState : UndoEntryData {
  Construction construction = Construction::kFree;
  Kind kind = Kind::kNone;
  std::vector<SketchObject*> parents;
  ExpressionKind expressionKind = ExpressionKind::kCalculation;
  std::vector<ExpressionToken> tokens;
  CompiledExpression compiled;
  std::int32_t precision = 0;
  std::int32_t nameMode = 0;
  std::uint16_t motionFlags = 0;
  double domainFrom = 0, domainTo = 0, changeBy = 0, period = 1, keyboardStep = 1;
};

// Callers check for a calculation payload before calling, since it is dereferenced directly.
ExpressionState SaveState(const SketchObject& object) {
  const CalculationPayload& c = *CalcOf(&object);
  ExpressionState s;
  s.construction = object.construction;
  s.kind = object.kind;
  s.parents.assign(object.parents.begin(), object.parents.end());
  s.expressionKind = c.expressionKind;
  s.tokens = c.tokens;
  s.compiled = c.compiled;
  s.precision = c.precision;
  s.nameMode = c.nameMode;
  s.motionFlags = c.motionFlags;
  s.domainFrom = c.domainFrom;
  s.domainTo = c.domainTo;
  s.changeBy = c.changeBy;
  s.period = c.period;
  s.keyboardStep = c.keyboardStep;
  return s;
}

// Gives the object a saved state: its parents (relinking the children lists), construction, kind
// and expression.
bool RestoreState(Sketch& sketch, SketchObject& object, const ExpressionState& s) {
  CalculationPayload& c = *CalcOf(&object);
  // The object is invalidated before its parents change, while the old links are still in place.
  InvalidateObject(sketch, object);
  // The object is taken out of each old parent's children list before the new list replaces the
  // old one.
  for (SketchObject* parent : object.parents) parent->children.Remove(&object, true);
  object.parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(s.parents));
  bool linked = true;
  // Append is evaluated before the &&, so every new parent is linked even after a failure; the
  // result reports whether all links succeeded.
  for (SketchObject* parent : object.parents) linked = parent->children.Append(&object) && linked;
  object.construction = s.construction;
  object.kind = s.kind;
  c.expressionKind = s.expressionKind;
  c.tokens = s.tokens;
  c.compiled = s.compiled;
  // The cache is cleared because the restored compiled expression can differ from the one it was
  // filled for.
  c.cache.Clear();
  c.precision = s.precision;
  c.nameMode = s.nameMode;
  c.motionFlags = s.motionFlags;
  c.domainFrom = s.domainFrom;
  c.domainTo = s.domainTo;
  c.changeBy = s.changeBy;
  c.period = s.period;
  c.keyboardStep = s.keyboardStep;
  // The counter is raised because parents and construction may have changed.
  ++sketch.structureCounter;
  return linked;
}

// The text of the object and of every calculation and function that uses it, built again after a
// change of expression; `dimensionRelevant` tells whether an object that depends on a dimension
// uses one whose dimension changed.
void PropagateDimension(Sketch& sketch, SketchObject& object, bool changed, bool& dimensionRelevant, int depth) {
  // Stops when nothing changed, or past depth 64, which bounds the recursion through long chains
  // of dependent calculations.
  if (!changed || depth > 64) return;
  for (SketchObject* child : object.children) {
    CalculationPayload* c = CalcOf(child);
    if (c != nullptr) {
      const ObjectExpressionParents parents(&sketch, child->parents.Entries());
      std::optional<Dimension> variable;
      if (IsFunctionKind(c->expressionKind)) variable = Dimension{};
      const Dimension d = ExpressionDimension(c->compiled, parents, variable);
      // Children whose dimension is unchanged are skipped, and so is everything below them.
      if (d == c->compiled.dimension) continue;
      c->compiled.dimension = d;
      // A new dimension resets the child's precision to the default for that dimension and
      // recomputes its kind and text before descending.
      c->precision = DefaultPrecision(sketch.options, d.distancePower, d.anglePower);
      child->kind = CalculationKind(*child);
      RefreshMeasurementText(sketch, *child, true);
      PropagateDimension(sketch, *child, true, dimensionRelevant, depth + 1);
    } else if (ConstructionInfoOf(*child).Has(kFlagUsesValue)) {
      dimensionRelevant = true;
    }
  }
}

// Recomputes the object itself first, then lets RecomputeChanged update everything that depends on
// it.
void Recompute(Sketch& sketch, SketchObject& object) {
  RecomputeFreeCalculation(sketch, object, object.parents.Entries());
  RefreshMeasurementText(sketch, object, true);
  SketchObject* changed[] = {&object};
  RecomputeChanged(sketch, changed);
}

// Records the object's saved state as the step's entry and commits it (the change is made).
Result CommitEdit(Sketch& sketch, SketchObject& object, ExpressionState before, int action, int name) {
  auto step = BeginStep(sketch, action, name);
  auto data = std::make_unique<ExpressionState>(std::move(before));
  // The data is attached to the entry AddEntry has just appended, which is the last one in the
  // step.
  AddEntry(*step, kEntryExpression, {&object}, {});
  step->entries.back().data = std::move(data);
  return CommitStep(sketch, std::move(step), false);
}

// Position in the document's object order. An object that is not found, including null, gives the
// object count, which ranks after every object present.
std::size_t OrderOf(const Sketch& sketch, const SketchObject* wanted) {
  std::size_t i = 0;
  for (const SketchObject* object : sketch.Objects()) {
    if (object == wanted) return i;
    ++i;
  }
  return i;
}

}  // namespace

PartMaker NewCalculationPart(Sketch& sketch, const ExpressionDraft& draft, CalculationOutcome& outcome) {
  // The outcome is reset so that a failure leaves only the compile code and position.
  outcome = CalculationOutcome{};
  // The compiled result is held by a shared pointer, so every copy of the returned part refers to
  // the same result.
  auto compiled = std::make_shared<Compiled>(CompileDraft(sketch, draft));
  outcome.compile = compiled->output.result;
  outcome.position = compiled->output.position;
  if (outcome.compile != CompileResult::kOk) {
    outcome.result = kErrInvalid;
    return {};
  }
  const ExpressionKind kind = draft.kind;
  // A batch makes each part once: the compiled expression moves into the object.
  return [compiled, kind](Sketch& page, const std::vector<SketchObject*>&) {
    const ScreenPoint at = PlaceNewObject(page, ClassInfo(ObjectClass::kCalculation).attributeGroup);
    ConstructRequest request;
    request.construction = ConstructionFor(kind, !compiled->parents.empty());
    // Construct is asked for a calculation even when the draft has no parents.
    if (request.construction == Construction::kFree) request.construction = Construction::kCalculation;
    request.parents = compiled->parents;
    request.findDuplicate = false;
    ConstructOutcome made = Construct(page, std::move(request));
    if (made.object != nullptr) {
      CalculationPayload* c = CalcOf(made.object);
      // An object that has no calculation payload after construction is reported as damaged.
      if (c == nullptr) {
        made.result = kErrDamaged;
        return made;
      }
      StoreExpression(*c, kind, std::move(*compiled));
      made.object->kind = CalculationKind(*made.object);
      // Functions and parameters take nameMode 3; a function also receives a sequence label.
      if (IsFunctionKind(kind)) {
        c->nameMode = 3;
        EnsureLabel(page, *made.object, kLabelSequence);
      }
      if (made.object->kind == Kind::kParameter || made.object->kind == Kind::kDistanceParameter ||
          made.object->kind == Kind::kAngleParameter) {
        c->nameMode = 3;
        SetParameterSettings(page, *made.object, DefaultSettings(page, made.object->kind));
      }
      // The value is computed first and the text built afterwards, and only then is the text moved
      // to the placement point found before construction.
      RecomputeFreeCalculation(page, *made.object, made.object->parents.Entries());
      RefreshMeasurementText(page, *made.object, true);
      MoveTextTo(*made.object, at.h, at.v);
    }
    return made;
  };
}

CalculationOutcome NewCalculation(Sketch& sketch, const ExpressionDraft& draft) {
  CalculationOutcome outcome;
  PartMaker part;
  try {
    part = NewCalculationPart(sketch, draft, outcome);
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  if (!part) return outcome;
  const std::vector<SketchObject*> none;
  // A batch of one part, named from the selection; the object is the batch's first result.
  const BatchOutcome batch =
      ConstructBatch(sketch, 1, [&](Sketch& page, int) { return part(page, none); }, kNameFromSelection, true, false);
  outcome.result = batch.result;
  if (!batch.results.empty()) outcome.object = batch.results.front();
  return outcome;
}

CalculationOutcome EditCalculation(Sketch& sketch, SketchObject& object, const ExpressionDraft& draft, bool interactive) {
  CalculationOutcome outcome;
  CalculationPayload* c = CalcOf(&object);
  if (c == nullptr) {
    outcome.result = kErrInvalid;
    return outcome;
  }
  // Derivatives are refused before anything is compiled.
  if (object.construction == Construction::kDerivative) {
    outcome.result = kErrDerivativeNotEditable;
    return outcome;
  }
  Compiled compiled;
  try {
    compiled = CompileDraft(sketch, draft);
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
    return outcome;
  }
  outcome.compile = compiled.output.result;
  outcome.position = compiled.output.position;
  if (outcome.compile != CompileResult::kOk) {
    outcome.result = kErrInvalid;
    return outcome;
  }
  // Every parent must come before the object in document order. For example an object at position
  // 4 that references one at position 7, or references itself, is refused, so dependencies never
  // point forward.
  const std::size_t own = OrderOf(sketch, &object);
  for (SketchObject* parent : compiled.parents) {
    if (parent == &object || OrderOf(sketch, parent) > own) {
      outcome.result = kErrInvalid;
      return outcome;
    }
  }
  ExpressionState before = SaveState(object);
  // The new state starts as a copy of the old, so settings, name mode and precision carry over
  // unless changed below.
  ExpressionState after = before;
  after.parents = compiled.parents;
  after.construction = ConstructionFor(draft.kind, !compiled.parents.empty());
  after.expressionKind = draft.kind;
  after.tokens = std::move(compiled.output.tokens);
  after.compiled = std::move(compiled.output.compiled);
  const bool dimensionChanged = after.compiled.dimension != before.compiled.dimension;
  // Precision is reset only when the dimension changes; otherwise a precision the user chose is
  // kept.
  if (dimensionChanged) after.precision = DefaultPrecision(sketch.options, after.compiled.dimension.distancePower,
                                                           after.compiled.dimension.anglePower);
  (void)RestoreState(sketch, object, after);
  // The kind copied from the old state is replaced with the one the new expression gives.
  object.kind = CalculationKind(object);
  bool relevant = false;
  PropagateDimension(sketch, object, dimensionChanged, relevant, 0);
  Recompute(sketch, object);
  outcome.object = &object;
  outcome.result = CommitEdit(sketch, object, std::move(before), kActionChange, kNameFromSelection);
  // The warning is shown at most once per edit, and only for interactive edits.
  if (relevant && interactive) ReportResult(kWarnDimensionChange);
  return outcome;
}

CalculationOutcome NewParameter(Sketch& sketch, std::string_view name, double value, NumberUnit unit) {
  ExpressionDraft draft;
  draft.tokens = NumberToExpressionTokens(value, NumberTokenForm::kValue, unit);
  // Values without a token form, such as infinities, give no tokens and are refused.
  if (draft.tokens.empty()) {
    CalculationOutcome outcome;
    outcome.result = kErrInvalid;
    return outcome;
  }
  CalculationOutcome outcome = NewCalculation(sketch, draft);
  // The name is applied only after the object exists, and the text is rebuilt so it shows the new
  // label.
  if (outcome.object != nullptr && !name.empty()) {
    EnsureLabel(sketch, *outcome.object, kLabelUser, name);
    RefreshMeasurementText(sketch, *outcome.object, true);
  }
  return outcome;
}

namespace {

// Stores a new value in the parameter's expression and recomputes it and its dependents; `before`
// receives the state an undo step would keep.
Result StoreParameterValue(Sketch& sketch, SketchObject& parameter, double value, ExpressionState* before) {
  // The caller has already checked that this is a parameter, so the payload is present.
  CalculationPayload* c = CalcOf(&parameter);
  // The parameter's own unit follows its value.
  const Dimension& d = c->compiled.dimension;
  // The new value keeps the parameter's current unit; for example a parameter of distance power 1
  // is written back with the distance unit.
  const NumberUnit unit = d.distancePower == 1 ? NumberUnit::kDistance
                          : d.anglePower == 1  ? NumberUnit::kAngle
                                               : NumberUnit::kNone;
  ExpressionDraft draft;
  draft.tokens = NumberToExpressionTokens(value, NumberTokenForm::kValue, unit);
  if (draft.tokens.empty()) return kErrInvalid;
  Compiled compiled;
  try {
    compiled = CompileDraft(sketch, draft);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  if (compiled.output.result != CompileResult::kOk) return kErrInvalid;
  // The old state is saved only after a successful compile, so a failure leaves both the object
  // and `before` untouched.
  if (before != nullptr) *before = SaveState(parameter);
  const Kind oldKind = parameter.kind;
  StoreExpression(*c, ExpressionKind::kCalculation, std::move(compiled));
  parameter.kind = CalculationKind(parameter);
  // When the new value changes the kind, for example from a distance to a plain parameter, the
  // animation settings reset to the new kind's defaults.
  if (parameter.kind != oldKind) SetParameterSettings(sketch, parameter, DefaultSettings(sketch, parameter.kind));
  // A name mode of 0 is replaced with 3.
  if (c->nameMode == 0) c->nameMode = 3;
  InvalidateObject(sketch, parameter);
  Recompute(sketch, parameter);
  return kOk;
}

}  // namespace

Result SetParameterValue(Sketch& sketch, SketchObject& parameter, double value) {
  CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr || !IsParameter(parameter)) return kErrInvalid;
  // An unchanged value returns early, so no empty undo step is recorded.
  if (c->hasValue != 0 && c->value == value) return kOk;
  ExpressionState before;
  const Result stored = StoreParameterValue(sketch, parameter, value, &before);
  if (stored != kOk) return stored;
  return CommitEdit(sketch, parameter, std::move(before), kActionChange, kNameFromSelection);
}

Result MoveParameterValue(Sketch& sketch, SketchObject& parameter, double value) {
  CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr || !IsParameter(parameter)) return kErrInvalid;
  if (c->hasValue != 0 && c->value == value) return kOk;
  return StoreParameterValue(sketch, parameter, value, nullptr);
}

Result StepSelectedParameters(Sketch& sketch, int direction) {
  // The result stays kErrCancelled when no eligible parameter is selected; otherwise it is the
  // first step's result, overwritten by any later failure, so the last failure wins. For example,
  // if the second of three steps fails and the third succeeds, the second step's error is
  // returned.
  Result result = kErrCancelled;
  for (SketchObject* object : SelectionArray(sketch)) {
    const CalculationPayload* c = CalcOf(object);
    if (c == nullptr || !IsParameter(*object) || c->hasValue == 0) continue;
    // The step comes from ParameterSettings and is in display units, the same units as the value.
    const double step = ParameterSettings(sketch, *object).keyboardStep;
    const Result stepped = SetParameterValue(sketch, *object, c->value + (direction < 0 ? -step : step));
    if (result == kErrCancelled || IsFailure(stepped)) result = stepped;
  }
  return result;
}

namespace {

// Angle parameters show the document's angle unit, distance parameters its distance unit.
double ShownAmount(const Sketch& sketch, const Dimension& d, double internal) {
  // Only a pure angle or a pure distance is converted; an area or a plain number passes through
  // unchanged.
  if (d.anglePower == 1 && d.distancePower == 0) return ToAngleUnitsOf(internal, sketch.options.angleUnit, true);
  if (d.distancePower == 1 && d.anglePower == 0) return ToDistanceUnitsOf(internal, sketch.options.distanceUnit);
  return internal;
}
double InternalAmount(const Sketch& sketch, const Dimension& d, double shown) {
  if (d.anglePower == 1 && d.distancePower == 0) return FromAngleUnits(shown, sketch.options.angleUnit);
  if (d.distancePower == 1 && d.anglePower == 0) return FromDistanceUnits(shown, sketch.options.distanceUnit);
  return shown;
}

}  // namespace

ParameterSettingsValues ShownParameterSettings(const Sketch& sketch, const SketchObject& parameter,
                                               ParameterSettingsValues s) {
  const CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr) return s;
  const Dimension& d = c->compiled.dimension;
  s.domainFrom = ShownAmount(sketch, d, s.domainFrom);
  s.domainTo = ShownAmount(sketch, d, s.domainTo);
  s.changeBy = ShownAmount(sketch, d, s.changeBy);
  s.keyboardStep = ShownAmount(sketch, d, s.keyboardStep);
  return s;
}

ParameterSettingsValues StoredParameterSettings(const Sketch& sketch, const SketchObject& parameter,
                                                ParameterSettingsValues s) {
  // The clamps act on display units, before conversion. For example a domain from 10 to 5 becomes
  // 5 to 10, and 3 to 3 becomes 2 to 3.
  if (s.domainFrom > s.domainTo) std::swap(s.domainFrom, s.domainTo);
  if (s.domainFrom == s.domainTo) s.domainFrom = s.domainTo - 1;
  s.domainFrom = std::max(s.domainFrom, -1000000.0);
  s.domainTo = std::min(s.domainTo, 1000000.0);
  s.direction &= CalculationPayload::kDirectionMask;
  // A negative change amount becomes positive and swaps increasing and decreasing; for example -2
  // with direction 0 becomes 2 with direction 1. Bidirectional and random motion keep their
  // direction.
  if (s.changeBy < 0) {
    s.changeBy = -s.changeBy;
    if (s.direction == 0) s.direction = 1;
    else if (s.direction == 1) s.direction = 0;
  }
  if (s.changeBy > 500000) s.changeBy = 500000;
  // A zero change amount, or a zero keyboard step, falls back to 1.
  if (s.changeBy == 0) s.changeBy = 1;
  s.period = std::clamp(s.period, 0.001, 3600.0);
  if (s.keyboardStep == 0) s.keyboardStep = 1;
  const CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr) return s;
  const Dimension& d = c->compiled.dimension;
  s.domainFrom = InternalAmount(sketch, d, s.domainFrom);
  s.domainTo = InternalAmount(sketch, d, s.domainTo);
  s.changeBy = InternalAmount(sketch, d, s.changeBy);
  // The keyboard step is stored as a magnitude, so a negative step entered in the dialog becomes
  // positive.
  s.keyboardStep = std::fabs(InternalAmount(sketch, d, s.keyboardStep));
  return s;
}

ParameterSettingsValues ParameterSettings(const Sketch& sketch, const SketchObject& parameter) {
  ParameterSettingsValues s;
  const CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr) return s;
  s.domainFrom = c->domainFrom;
  s.domainTo = c->domainTo;
  s.changeBy = c->changeBy;
  s.period = c->period;
  s.keyboardStep = c->keyboardStep;
  // The low bits of motionFlags hold the direction, and the kDiscrete bit set means not
  // continuous.
  s.direction = c->motionFlags & CalculationPayload::kDirectionMask;
  s.continuous = (c->motionFlags & CalculationPayload::kDiscrete) == 0;
  return ShownParameterSettings(sketch, parameter, s);
}

void SetParameterSettings(const Sketch& sketch, SketchObject& parameter, ParameterSettingsValues settings) {
  CalculationPayload* c = CalcOf(&parameter);
  if (c == nullptr) return;
  const ParameterSettingsValues s = StoredParameterSettings(sketch, parameter, settings);
  c->domainFrom = s.domainFrom;
  c->domainTo = s.domainTo;
  c->changeBy = s.changeBy;
  c->period = s.period;
  c->keyboardStep = s.keyboardStep;
  // Packs the direction and the discrete bit back into motionFlags, the reverse of
  // ParameterSettings.
  c->motionFlags = static_cast<std::uint16_t>(s.direction | (s.continuous ? 0 : CalculationPayload::kDiscrete));
}

Result ExecuteExpressionEntry(Sketch& sketch, UndoEntry& entry, bool) {
  auto* saved = dynamic_cast<ExpressionState*>(entry.data.get());
  // An entry without expression data, without objects, or whose object has no calculation payload
  // does nothing and still reports success.
  if (saved == nullptr || entry.objects.empty() || CalcOf(entry.objects.front()) == nullptr) return kOk;
  SketchObject& object = *entry.objects.front();
  ExpressionState current = SaveState(object);
  // The dimensions are compared before the swap, while both states are still at hand.
  const bool dimensionChanged = current.compiled.dimension != saved->compiled.dimension;
  (void)RestoreState(sketch, object, *saved);
  *saved = std::move(current);
  bool relevant = false;
  PropagateDimension(sketch, object, dimensionChanged, relevant, 0);
  Recompute(sketch, object);
  return kOk;
}

}  // namespace plinthora
