/*
 * Checks calculations, functions and parameters made from token drafts through NewCalculation,
 * NewParameter and EditCalculation, on a sketch at 96 pixels per inch. Values are compared with
 * formulas worked out in the tests, across distance units and moving points. The kind and
 * precision of a result follow the dimension of its expression. Parameter settings take defaults
 * by unit, are clamped, and angle settings are stored in radians. Each value change, rename and
 * edit must be one undo step that Undo and Redo exchange, and AlertLog records the warning an
 * interactive edit shows when a circle's radius changes dimension.
 */
#include "values/calculations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "shell/alerts.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "geometry/value_parents.h"
#include "values/expression_support.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;

class Calculations : public test::SketchTest {
 protected:
  // 96 pixels per inch makes 1 inch 96 pixels and 1 cm 96/2.54 pixels, the factors the expected
  // values below use. The fixture's sketch is also set as the current sketch.
  void SetUp() override {
    SetScreenResolution(96);
    SetCurrentSketch(&sketch());
  }

  // `#n` in the spelling refers to parents[n], and `@n` applies a function parent. The helper
  // expects compiling and making to succeed, and returns the outcome's object, which can be null
  // when they fail.
  SketchObject* Calculate(std::string_view spelling, std::vector<SketchObject*> parents = {},
                          ExpressionKind kind = ExpressionKind::kCalculation) {
    ExpressionDraft draft;
    draft.kind = kind;
    draft.tokens = test::Tokens(spelling);
    draft.parents = std::move(parents);
    const CalculationOutcome outcome = NewCalculation(sketch(), draft);
    EXPECT_EQ(outcome.compile, CompileResult::kOk) << spelling;
    EXPECT_EQ(outcome.result, kOk) << spelling;
    return outcome.object;
  }
  static std::optional<double> ValueOf(const SketchObject* object) {
    const MeasurementReading reading = MeasurementValue(*object);
    if (!reading.hasValue) return std::nullopt;
    return reading.value;
  }
  static std::string TextOf(const SketchObject* object) { return MfsPlainTextString(TextTreeOf(*object)); }
  // Sets the label text and its source directly, with no undo step.
  static void Label(SketchObject* object, const char* text) {
    object->label.text = text;
    object->label.source = 7;
  }
};

TEST_F(Calculations, PlusAndMinusStepTheSelectedParameterByItsKeyboardStep) {
  SketchObject* p = NewParameter(sketch(), "p", 1, NumberUnit::kNone).object;
  ASSERT_NE(p, nullptr);
  ParameterSettingsValues settings = ParameterSettings(sketch(), *p);
  // The keyboard step is 0.5. Starting at 1, +1 gives 1.5, then two -1 steps give 1.0 and then
  // 0.5, for three undo steps. One Undo takes back only the last step and returns to 1.
  settings.keyboardStep = 0.5;
  SetParameterSettings(sketch(), *p, settings);
  const double step = ParameterSettings(sketch(), *p).keyboardStep;
  DeselectAll(sketch());
  EXPECT_EQ(StepSelectedParameters(sketch(), 1), kErrCancelled) << "nothing selected";
  Select(sketch(), *p);
  const std::size_t steps = sketch().undo.doneCount;
  ASSERT_EQ(StepSelectedParameters(sketch(), 1), kOk);
  EXPECT_DOUBLE_EQ(ObjectValue(*p).value_or(0), 1 + step);
  ASSERT_EQ(StepSelectedParameters(sketch(), -1), kOk);
  ASSERT_EQ(StepSelectedParameters(sketch(), -1), kOk);
  EXPECT_DOUBLE_EQ(ObjectValue(*p).value_or(0), 1 - step);
  EXPECT_EQ(sketch().undo.doneCount, steps + 3);
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_DOUBLE_EQ(ObjectValue(*p).value_or(0), 1);
}

TEST_F(Calculations, AConstantCalculationIsAFreeMeasurementShowingItsValue) {
  SketchObject* c = Calculate("2 + 3");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->objectClass, ObjectClass::kCalculation);
  EXPECT_EQ(c->construction, C::kFree);
  EXPECT_EQ(c->ParentCount(), 0u);
  EXPECT_EQ(c->kind, Kind::kNumberMeasurement);
  EXPECT_EQ(ValueOf(c), 5);
  EXPECT_FALSE(IsParameter(*c));
  // A constant calculation is made free, with no parents, and its text shows the expression and
  // its value.
  EXPECT_EQ(TextOf(c), "2 + 3 = 5.00");
}

// The value of 2·m + 3 over a measured distance agrees with the distance computed here, in every
// distance unit, and follows the points when they move.
TEST_F(Calculations, ACalculationOnAMeasurementAgreesWithAnIndependentFormula) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-500, 500);
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(300, 0);
  SketchObject* m = Make(C::kMeasureDistance, {a, b});
  Label(m, "m");
  SketchObject* c = Calculate("2 * #0 + 3", {m});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->construction, C::kCalculation);
  ASSERT_EQ(c->ParentCount(), 1u);
  EXPECT_EQ(c->Parent(0), m);
  // A length plus a number has no dimension of its own.
  EXPECT_EQ(c->kind, Kind::kNumberMeasurement);
  for (int unit : {kUnitPixels, kUnitCentimetres, kUnitInches}) {
    ChangeUnits(sketch(), unit, kUnitDegrees);
    for (int i = 0; i < 20; ++i) {
      const Vec2 p{coordinate(random), coordinate(random)};
      const Vec2 q{coordinate(random), coordinate(random)};
      MovePoint(a, p.x, p.y);
      MovePoint(b, q.x, q.y);
      const double pixels = std::hypot(q.x - p.x, q.y - p.y);
      // A centimetre is 96/2.54 ≈ 37.8 pixels and an inch is 96 pixels. For the first placement, A
      // and B 300 pixels apart in inches: m = 3.125 and the expected value is 2 × 3.125 + 3 =
      // 9.25.
      const double perUnit = unit == kUnitPixels ? 1 : unit == kUnitCentimetres ? 96 / 2.54 : 96;
      const double expected = 2 * (pixels / perUnit) + 3;
      ASSERT_TRUE(ValueOf(c).has_value());
      EXPECT_NEAR(*ValueOf(c), expected, 1e-12 * std::max(1.0, std::fabs(expected))) << "unit " << unit;
    }
  }
}

TEST_F(Calculations, AProductOfTwoLengthsIsAnAreaWithTheDistancePrecision) {
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  sketch().options.distancePrecision = 3;
  sketch().options.otherPrecision = 1;
  // Both distances are 96 pixels, which is 2.54 cm, so the product is 6.4516. Its kind is area,
  // and it takes the distance precision 3, not the other precision 1.
  SketchObject* m = Make(C::kMeasureDistance, {Point(0, 0), Point(96, 0)});
  SketchObject* n = Make(C::kMeasureDistance, {Point(0, 10), Point(0, 106)});
  SketchObject* c = Calculate("#0 * #1", {m, n});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, Kind::kAreaMeasurement);
  EXPECT_EQ(MeasurementIf(c->payload)->precision, 3);
  EXPECT_NEAR(*ValueOf(c), 2.54 * 2.54, 1e-12);
}

TEST_F(Calculations, ReferencesToTheSameObjectMakeOneParent) {
  SketchObject* m = Make(C::kMeasureDistance, {Point(0, 0), Point(30, 40)});
  ChangeUnits(sketch(), kUnitPixels, kUnitDegrees);
  // #0 and #1 both name m, so m is a single parent. The 30-40 run is 50 pixels, giving 50 + 50 ×
  // 50 = 2550.
  SketchObject* c = Calculate("#0 + #1 * #0", {m, m});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ParentCount(), 1u);
  EXPECT_EQ(ValueOf(c), 50 + 50 * 50);
}

TEST_F(Calculations, AnUndefinedValueShowsUndefinedAndItsDependantsFail) {
  // The square root of -1 has no value, and a calculation that uses it has no value either.
  SketchObject* c = Calculate("sqrt( 0 - 1 )");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(ValueOf(c).has_value());
  EXPECT_NE(TextOf(c).find("undefined"), std::string::npos) << TextOf(c);
  SketchObject* d = Calculate("#0 + 1", {c});
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(ValueOf(d).has_value());
}

TEST_F(Calculations, ACompileErrorMakesNothing) {
  const std::size_t before = test::Order(sketch()).size();
  // Every spelling fails to compile, including the empty one, and the count of objects in the
  // sketch stays the same.
  for (std::string_view spelling : {"2 +", "2 )", "", "pi 2", "( 2 +"}) {
    SCOPED_TRACE(spelling);
    ExpressionDraft draft;
    draft.tokens = test::Tokens(spelling);
    const CalculationOutcome outcome = NewCalculation(sketch(), draft);
    EXPECT_NE(outcome.compile, CompileResult::kOk);
    EXPECT_EQ(outcome.object, nullptr);
  }
  EXPECT_EQ(test::Order(sketch()).size(), before);
}

// What the calculator's OK accepts, only closing parentheses missing, makes the calculation with
// them added (the preview shows the same).
TEST_F(Calculations, MissingClosingParenthesesAreImplied) {
  // Both missing closing parentheses are added, giving 2 + 12 = 14, and the text is written with
  // no parentheses left.
  SketchObject* c = Calculate("( 2 + ( 3 * 4");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ValueOf(c), 14.0);
  EXPECT_EQ(TextOf(c), "2 + 3*4 = 14.00");
  // "sqrt(x)" typed letter by letter is sqrt((x): the function's own parenthesis is implied too.
  SketchObject* f = Calculate("sqrt( ( x )", {}, ExpressionKind::kYOfX);
  ASSERT_NE(f, nullptr);
  // The function is √x, so f(0.25) = 0.5.
  EXPECT_EQ(FunctionValue(sketch(), *f, 0.25), 0.5);
}

// f(x) = x^2 + 1: FunctionValue is the formula, an application inside a calculation too, and
// the function's cache is emptied when the function is recomputed.
TEST_F(Calculations, FunctionsEvaluateTheirFormulaThroughTheCache) {
  // A function is free and has no measurement value, and FunctionValue gives x² + 1 exactly at
  // each x tried, 1e3 included.
  SketchObject* f = Calculate("x ^ 2 + 1", {}, ExpressionKind::kYOfX);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, Kind::kFunction);
  EXPECT_EQ(f->construction, C::kFree);
  EXPECT_FALSE(ValueOf(f).has_value());
  for (double x : {-3.5, 0.0, 2.0, 1e3}) EXPECT_EQ(FunctionValue(sketch(), *f, x), x * x + 1) << x;
  // @0(3) applies f to 3, giving 10, twice, so the sum is 20.
  SketchObject* c = Calculate("@0( 3 ) + @0( 3 )", {f});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->construction, C::kCalculation);
  EXPECT_EQ(ValueOf(c), 20);
  RecomputeObject(sketch(), *f, nullptr, true);
  EXPECT_FALSE(CalculationIf(f->payload)->cache.valid);
  EXPECT_NE(TextOf(f).find(" = "), std::string::npos) << TextOf(f);
}

TEST_F(Calculations, ParametersTakeTheirKindAndTheDefaultsOfIt) {
  struct Case {
    NumberUnit unit;
    int angleUnit;
    Kind kind;
    ParameterSettingsValues defaults;
  };
  // The braces list domainFrom, domainTo, changeBy, period, keyboardStep, direction and
  // continuous. A number parameter defaults to -100 to 100, a distance parameter to 0 to 100, and
  // an angle parameter to 0 to 360 with changeBy 45 and keyboard step 5. The loop checks every
  // field except period.
  const Case cases[] = {
      {NumberUnit::kNone, kUnitDegrees, Kind::kParameter, {-100, 100, 1, 1, 1, 2, true}},
      {NumberUnit::kDistance, kUnitDegrees, Kind::kDistanceParameter, {0, 100, 1, 1, 1, 2, true}},
      {NumberUnit::kAngle, kUnitDegrees, Kind::kAngleParameter, {0, 360, 45, 1, 5, 0, true}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.kind));
    ChangeUnits(sketch(), kUnitCentimetres, test.angleUnit);
    const CalculationOutcome outcome = NewParameter(sketch(), "t", 2.5, test.unit);
    ASSERT_NE(outcome.object, nullptr);
    EXPECT_TRUE(IsParameter(*outcome.object));
    EXPECT_EQ(outcome.object->kind, test.kind);
    EXPECT_EQ(outcome.object->construction, C::kFree);
    EXPECT_EQ(MeasurementIf(outcome.object->payload)->nameMode, 3);
    const ParameterSettingsValues s = ParameterSettings(sketch(), *outcome.object);
    EXPECT_NEAR(s.domainFrom, test.defaults.domainFrom, 1e-9);
    EXPECT_NEAR(s.domainTo, test.defaults.domainTo, 1e-9);
    EXPECT_NEAR(s.changeBy, test.defaults.changeBy, 1e-9);
    EXPECT_NEAR(s.keyboardStep, test.defaults.keyboardStep, 1e-9);
    EXPECT_EQ(s.direction, test.defaults.direction);
    EXPECT_TRUE(s.continuous);
    EXPECT_NEAR(*ValueOf(outcome.object), 2.5, 1e-12);
  }
}

TEST_F(Calculations, ADistanceParameterIsHeldInPixelsAndFollowsTheUnits) {
  ChangeUnits(sketch(), kUnitInches, kUnitDegrees);
  const CalculationOutcome outcome = NewParameter(sketch(), "d", 1.5, NumberUnit::kDistance);
  ASSERT_NE(outcome.object, nullptr);
  const CalculationPayload& c = *CalculationIf(outcome.object->payload);
  // The distance is stored as one constant in pixels: 1.5 inches is 144 pixels.
  ASSERT_EQ(c.compiled.constants.size(), 1u);
  EXPECT_DOUBLE_EQ(c.compiled.constants[0], 1.5 * 96);
  EXPECT_NEAR(*ValueOf(outcome.object), 1.5, 1e-12);
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  // The same 144 pixels read in centimetres are 1.5 × 2.54 = 3.81.
  EXPECT_NEAR(*ValueOf(outcome.object), 3.81, 1e-12);
  EXPECT_NE(TextOf(outcome.object).find("3.81"), std::string::npos) << TextOf(outcome.object);
}

TEST_F(Calculations, SettingsAreClampedAsTheDialogDoes) {
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  SketchObject* p = NewParameter(sketch(), "p", 1, NumberUnit::kNone).object;
  ASSERT_NE(p, nullptr);
  struct Case {
    const char* what;
    ParameterSettingsValues in;
    ParameterSettingsValues out;
  };
  // Equal ends lower the start by 1. Reversed ends are swapped. The domain is held within ±1e6. A
  // negative changeBy is made positive and flips the direction between 0 and 1. changeBy is capped
  // at 500000, and 0 becomes 1. The period is kept between 0.001 and 3600. A keyboard step of 0
  // becomes 1, and a negative one loses its sign.
  const Case cases[] = {
      {"equal ends", {10, 10, 1, 1, 1, 0, true}, {9, 10, 1, 1, 1, 0, true}},
      {"reversed ends", {20, -5, 1, 1, 1, 0, true}, {-5, 20, 1, 1, 1, 0, true}},
      {"wide ends", {-5e6, 5e6, 1, 1, 1, 2, false}, {-1e6, 1e6, 1, 1, 1, 2, false}},
      {"negative change reverses", {0, 1, -3, 1, 1, 0, true}, {0, 1, 3, 1, 1, 1, true}},
      {"negative change reverses back", {0, 1, -3, 1, 1, 1, true}, {0, 1, 3, 1, 1, 0, true}},
      {"huge change", {0, 1, 1e7, 1, 1, 3, true}, {0, 1, 500000, 1, 1, 3, true}},
      {"no change", {0, 1, 0, 1, 1, 2, true}, {0, 1, 1, 1, 1, 2, true}},
      {"short period", {0, 1, 1, 1e-6, 1, 2, true}, {0, 1, 1, 0.001, 1, 2, true}},
      {"long period", {0, 1, 1, 1e6, 1, 2, true}, {0, 1, 1, 3600, 1, 2, true}},
      {"no step", {0, 1, 1, 1, 0, 2, true}, {0, 1, 1, 1, 1, 2, true}},
      {"negative step", {0, 1, 1, 1, -2, 2, true}, {0, 1, 1, 1, 2, 2, true}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    SetParameterSettings(sketch(), *p, test.in);
    EXPECT_EQ(ParameterSettings(sketch(), *p), test.out);
  }
}

TEST_F(Calculations, AngleSettingsAreStoredInRadians) {
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  SketchObject* p = NewParameter(sketch(), "a", 30, NumberUnit::kAngle).object;
  ASSERT_NE(p, nullptr);
  // With the angle unit in degrees, 180 is stored as π and the keyboard step 5 as 5π/180. The
  // period 2 is stored as given.
  SetParameterSettings(sketch(), *p, {0, 180, 10, 2, 5, 0, true});
  const CalculationPayload& c = *CalculationIf(p->payload);
  EXPECT_NEAR(c.domainTo, std::acos(-1.0), 1e-12);
  EXPECT_NEAR(c.keyboardStep, 5 * std::acos(-1.0) / 180, 1e-12);
  EXPECT_NEAR(c.period, 2, 0);
}

TEST_F(Calculations, SettingAParameterIsOneStepThatUndoRestores) {
  ChangeUnits(sketch(), kUnitPixels, kUnitDegrees);
  SketchObject* p = NewParameter(sketch(), "p", 4, NumberUnit::kNone).object;
  ASSERT_NE(p, nullptr);
  SketchObject* c = Calculate("#0 * 10", {p});
  ASSERT_NE(c, nullptr);
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  const std::string textBefore = TextOf(c);
  // Setting p to -7.25 gives c = -72.5. Undo must restore the whole snapshot and c's text, not
  // only the values, and Redo must match the snapshot taken after the change.
  ASSERT_EQ(SetParameterValue(sketch(), *p, -7.25), kOk);
  EXPECT_EQ(ValueOf(p), -7.25);
  EXPECT_EQ(ValueOf(c), -72.5);
  EXPECT_TRUE(IsParameter(*p));
  const std::vector<test::ObjectState> after = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(ValueOf(p), 4);
  EXPECT_EQ(ValueOf(c), 40);
  EXPECT_EQ(TextOf(c), textBefore);
  EXPECT_EQ(test::Snapshot(sketch()), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(ValueOf(c), -72.5);
  EXPECT_EQ(test::Snapshot(sketch()), after);
  test::CheckStructure(sketch());
}

// A parameter shows its own name: renaming it renames its text and the texts of the calculations
// that use it, exactly as if it had been made with the new name; undo and redo follow.
TEST_F(Calculations, RenamingAParameterRenamesItsTextAndTheTextsThatNameIt) {
  SketchObject* p = NewParameter(sketch(), "p", 4, NumberUnit::kNone).object;
  ASSERT_NE(p, nullptr);
  SketchObject* c = Calculate("#0 * 10", {p});
  SketchObject* q = NewParameter(sketch(), "q", 4, NumberUnit::kNone).object;
  ASSERT_NE(q, nullptr);
  SketchObject* d = Calculate("#0 * 10", {q});
  const std::string parameterBefore = TextOf(p), calculationBefore = TextOf(c);
  ASSERT_NE(TextOf(p), TextOf(q));
  // After the rename, p and c must read exactly as q and d, which were made with the name q from
  // the start.
  ASSERT_EQ(SetUserLabel(sketch(), *p, "q"), kOk);
  EXPECT_EQ(TextOf(p), TextOf(q));
  EXPECT_EQ(TextOf(c), TextOf(d));
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(TextOf(p), parameterBefore);
  EXPECT_EQ(TextOf(c), calculationBefore);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(TextOf(p), TextOf(q));
  EXPECT_EQ(TextOf(c), TextOf(d));
  test::CheckStructure(sketch());
}

TEST_F(Calculations, SettingTheCurrentValueChangesNothing) {
  SketchObject* p = NewParameter(sketch(), "p", 3, NumberUnit::kNone).object;
  ASSERT_NE(p, nullptr);
  const std::string before = StepMenuText(sketch(), StepMenu::kUndo);
  // Setting the value p already has records no step, so the Undo menu text stays the same.
  ASSERT_EQ(SetParameterValue(sketch(), *p, 3), kOk);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), before);
}

TEST_F(Calculations, EditingToAnotherDimensionResetsThePrecisionAndUndoes) {
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  sketch().options.distancePrecision = 4;
  sketch().options.anglePrecision = 1;
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* q = Point(100, 100);
  SketchObject* length = Make(C::kMeasureDistance, {a, b});
  SketchObject* angle = Make(C::kMeasureAngle, {b, a, q});
  // c = 2 × length is a distance, and d = c + 1 is a plain number.
  SketchObject* c = Calculate("#0 * 2", {length});
  ASSERT_NE(c, nullptr);
  SketchObject* d = Calculate("#0 + 1", {c});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->kind, Kind::kNumberMeasurement);  // a length plus a number
  ExpressionDraft draft;
  draft.tokens = test::Tokens("#0 / 3");
  draft.parents = {angle};
  // The angle at A from B to Q is 45 degrees, so c becomes 15 with kind angle and takes the angle
  // precision 1, and d follows as 16.
  const CalculationOutcome edit = EditCalculation(sketch(), *c, draft, false);
  ASSERT_EQ(edit.result, kOk);
  EXPECT_EQ(c->kind, Kind::kAngleMeasurement);
  EXPECT_EQ(MeasurementIf(c->payload)->precision, 1);
  ASSERT_EQ(c->ParentCount(), 1u);
  EXPECT_EQ(c->Parent(0), angle);
  EXPECT_NEAR(*ValueOf(c), 15, 1e-9);
  EXPECT_NEAR(*ValueOf(d), 16, 1e-9);
  test::CheckStructure(sketch());
  // Undo restores c's parent and kind. 100 pixels is 2.54 × 100/96 cm, so c is about 5.29 again.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(c->Parent(0), length);
  EXPECT_EQ(c->kind, Kind::kDistanceMeasurement);
  EXPECT_NEAR(*ValueOf(c), 2 * 100 * 2.54 / 96, 1e-9);
  test::CheckStructure(sketch());
}

// The alerts an edit shows.
class AlertLog final : public AlertHost {
 public:
  bool Show(const Alert& alert) override {
    codes.push_back(alert.code);
    return true;
  }
  std::vector<Result> codes;
};

// A circle whose radius is a calculation depends on the calculation's dimension: changing it
// warns once when the user edits, never when a program does, and the chain of calculations in
// between carries the change.
TEST_F(Calculations, ADimensionChangeUnderACircleWarnsOncePerInteractiveEdit) {
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDegrees);
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* q = Point(100, 100);
  SketchObject* length = Make(C::kMeasureDistance, {a, b});
  SketchObject* angle = Make(C::kMeasureAngle, {b, a, q});
  SketchObject* c = Calculate("#0 / 2", {length});
  ASSERT_NE(c, nullptr);
  SketchObject* d = Calculate("#0 * 3", {c});
  ASSERT_NE(d, nullptr);
  // The circle's radius is d = 3c, so it depends on the dimension of c through d.
  SketchObject* circle = Make(C::kCircleByCentreAndRadius, {a, d});
  ASSERT_NE(circle, nullptr);
  AlertLog log;
  const ScopedAlertHost installed(log);
  ExpressionDraft toAngle;
  toAngle.tokens = test::Tokens("#0 / 2");
  toAngle.parents = {angle};
  // Turning c from a length into an angle, interactively, shows exactly one kWarnDimensionChange,
  // and d becomes an angle too.
  ASSERT_EQ(EditCalculation(sketch(), *c, toAngle, true).result, kOk);
  EXPECT_EQ(log.codes, std::vector<Result>{kWarnDimensionChange});
  EXPECT_EQ(d->kind, Kind::kAngleMeasurement);  // the change ran on to d
  // The same dimension again: no warning.
  ExpressionDraft sameDimension;
  sameDimension.tokens = test::Tokens("#0 / 4");
  sameDimension.parents = {angle};
  ASSERT_EQ(EditCalculation(sketch(), *c, sameDimension, true).result, kOk);
  EXPECT_EQ(log.codes.size(), 1u);
  // A program's edit (not interactive) shows nothing.
  ExpressionDraft back;
  back.tokens = test::Tokens("#0 / 2");
  back.parents = {length};
  // A non-interactive edit back to a length shows nothing and turns d back into a distance. The
  // Undo after it shows nothing either and returns d to an angle.
  ASSERT_EQ(EditCalculation(sketch(), *c, back, false).result, kOk);
  EXPECT_EQ(log.codes.size(), 1u);
  EXPECT_EQ(d->kind, Kind::kDistanceMeasurement);
  // Undo shows nothing either.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(log.codes.size(), 1u);
  EXPECT_EQ(d->kind, Kind::kAngleMeasurement);
  test::CheckStructure(sketch());
}

TEST_F(Calculations, AnEditCannotReferToObjectsMadeAfterIt) {
  SketchObject* c = Calculate("2");
  ASSERT_NE(c, nullptr);
  SketchObject* later = Make(C::kMeasureDistance, {Point(0, 0), Point(3, 4)});
  ExpressionDraft draft;
  draft.tokens = test::Tokens("#0 + 1");
  draft.parents = {later};
  // `later` was made after c, so using it as a parent is refused and c keeps no parents. c as its
  // own parent is refused in the same way.
  EXPECT_EQ(EditCalculation(sketch(), *c, draft, true).result, kErrInvalid);
  EXPECT_EQ(c->ParentCount(), 0u);
  draft.parents = {c};
  EXPECT_EQ(EditCalculation(sketch(), *c, draft, true).result, kErrInvalid);
}

}  // namespace
}  // namespace plinthora
