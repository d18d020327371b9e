// Measurements on a coordinate system: coordinates, equations, abscissa, ordinate, coordinate
// distance and slope, with a system built directly (origin and units in pixels).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/construction_table.h"
#include "support/sketch_fixture.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/analytic_measurements.h"
#include "values/measure_commands.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;
constexpr double kPi = std::numbers::pi;

class OnASystem : public test::SketchTest {
 protected:
  // A resolution of 96 pixels per inch fixes the pixel-to-unit conversion that the measurements
  // depend on.
  void SetUp() override { SetScreenResolution(96); }

  // Builds a coordinate system straight from its payload: origin (ox, oy) and unit lengths ux and
  // uy, all in screen pixels. gridType defaults to 1. The tests below pass 0 to get the polar
  // results, the "deg" theta and kCoordinatesTextOnSystem. The object is marked as existing before
  // it is inserted.
  SketchObject* System(double ox, double oy, double ux, double uy, int gridType = 1) {
    ObjectTemplate t;
    t.kind = Kind::kCoordinateSystem;
    ObjectPtr object = AllocateObject(ObjectClass::kCoordinateSystem, t);
    object->kind = Kind::kCoordinateSystem;
    CoordinateSystemPayload system;
    system.ox = ox, system.oy = oy, system.ux = ux, system.uy = uy, system.gridType = gridType;
    object->payload = system;
    object->exists = 1;
    return InsertObject(sketch(), std::move(object));
  }
  static std::string TextOf(const SketchObject* object) { return MfsPlainTextString(TextTreeOf(*object)); }
  // Dereferences AnalyticIf without a check, so it is only for objects whose payload is analytic.
  static const AnalyticPayload& Analytic(const SketchObject* object) { return *AnalyticIf(object->payload); }
  // Records a test failure when the reading has no value, and still returns reading.value, so a
  // failed check is followed by an unreliable number.
  static double ValueOf(const SketchObject* m) {
    const MeasurementReading reading = MeasurementValue(*m);
    EXPECT_TRUE(reading.hasValue);
    return reading.value;
  }
};

TEST_F(OnASystem, CoordinatesAgreeWithTheSystemsUnits) {
  // The plane is seeded with 61, so all 30 trials draw the same origins, units and points on every
  // run.
  test::RandomPlane plane(61);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const Vec2 origin = plane.PointIn(200);
    const double ux = plane.Positive(5, 120), uy = plane.Positive(5, 120);
    SketchObject* system = System(origin.x, origin.y, ux, uy);
    const Vec2 p = plane.PointIn();
    SketchObject* P = Point(p.x, p.y);
    SketchObject* rectangular = Make(C::kCoordinatesText, {P, system});
    SketchObject* abscissa = Make(C::kMeasureAbscissa, {P, system});
    SketchObject* ordinate = Make(C::kMeasureOrdinate, {P, system});
    // Screen y grows downward, so y is measured from the origin upward. With origin (100, 100),
    // unit 50 and point (150, 0): x = 50/50 = 1 and y = 100/50 = 2, which is the "(1.00, 2.00)" of
    // the next test.
    const double x = (p.x - origin.x) / ux, y = (origin.y - p.y) / uy;
    EXPECT_EQ(Analytic(rectangular).form, kFormRectangular);
    // The tolerance is relative, scaled by the size of the expected value.
    EXPECT_NEAR(Analytic(rectangular).numbers[0], x, 1e-12 * test::ScaleOf({x}));
    EXPECT_NEAR(Analytic(rectangular).numbers[1], y, 1e-12 * test::ScaleOf({y}));
    EXPECT_NEAR(ValueOf(abscissa), x, 1e-12 * test::ScaleOf({x}));
    EXPECT_NEAR(ValueOf(ordinate), y, 1e-12 * test::ScaleOf({y}));
    const Vec2 q = plane.PointIn();
    // Each difference is divided by its own unit before Pythagoras. With ux different from uy, the
    // coordinate distance is not the pixel distance divided by a single unit.
    const double dx = (p.x - q.x) / ux, dy = (p.y - q.y) / uy;
    const double expected = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(ValueOf(Make(C::kMeasureCoordinateDistance, {P, Point(q.x, q.y), system})), expected,
                1e-12 * test::ScaleOf({expected}));
  }
}

TEST_F(OnASystem, TheCoordinatesTextShowsTheLabelOnlyWhenItIsShown) {
  SketchObject* system = System(100, 100, 50, 50);
  SketchObject* P = Point(150, 0);
  SketchObject* coordinates = Make(C::kCoordinatesText, {P, system});
  EXPECT_EQ(TextOf(coordinates), "(1.00, 2.00)");
  coordinates->label = {.shown = 1, .text = "A", .source = 7};
  // A new label needs the text built again; showing or hiding it only selects the Choice.
  RebuildAnalyticText(sketch(), *coordinates);
  EXPECT_EQ(TextOf(coordinates), "A: (1.00, 2.00)");
  // x = (75 - 100)/50 = -0.5 and y = (100 - 150)/50 = -1.
  MovePoint(P, 75, 150);
  EXPECT_EQ(TextOf(coordinates), "A: (-0.50, -1.00)");
  const MfsNode* tree = TextTreeOf(*coordinates);
  coordinates->label.shown = 0;
  MovePoint(P, 150, 0);
  EXPECT_EQ(TextOf(coordinates), "(1.00, 2.00)");
  // Hiding the label only switches which branch of the same tree is shown, so the tree pointer is
  // the one saved before the label was hidden.
  EXPECT_EQ(TextTreeOf(*coordinates), tree);
}

TEST_F(OnASystem, PolarCoordinates) {
  // gridType 0 makes the system polar. A point at the origin has r = 0, and theta is reported as 0
  // there.
  SketchObject* system = System(100, 100, 50, 50, 0);
  SketchObject* P = Point(100, 100);
  SketchObject* polar = Make(C::kCoordinatesTextOnSystem, {P, system});
  EXPECT_EQ(TextOf(polar), "(0.00, 0.00deg)") << "the origin has r = 0 and theta = 0";
  // (150, 50) is one unit right of the origin and one unit up, so r = √2 and theta = 45 degrees.
  MovePoint(P, 150, 50);
  EXPECT_NEAR(Analytic(polar).numbers[0], std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(Analytic(polar).numbers[1], 45, 1e-12);
  // The polar angle is directed in plain degrees too: below the x axis it is negative.
  MovePoint(P, 150, 150);
  EXPECT_NEAR(Analytic(polar).numbers[1], -45, 1e-12);
  ChangeUnits(sketch(), kUnitCentimetres, kUnitDirectedDegrees);
  EXPECT_NEAR(Analytic(polar).numbers[1], -45, 1e-12);
  // (50, 150) lies at x = -1, y = -1. Theta is -135 and not 225, so the angle stays signed in
  // directed degrees too.
  MovePoint(P, 50, 150);
  EXPECT_NEAR(Analytic(polar).numbers[1], -135, 1e-12);
  MovePoint(P, 150, 150);
  // In radians theta is shown as a multiple of pi, and the text is built again with the pi sign.
  const MfsNode* before = TextTreeOf(*polar);
  // In radians, -45 degrees is -π/4, which is held as the multiple -0.25 of π. The text tree is
  // built again, so its pointer changes, and theta takes the sketch's angle precision.
  ChangeUnits(sketch(), kUnitCentimetres, kUnitRadians);
  EXPECT_NE(TextTreeOf(*polar), before);
  EXPECT_NEAR(Analytic(polar).numbers[1], -0.25, 1e-12);
  EXPECT_EQ(TextOf(polar), "(1.41, -0.25pi radians)");
  EXPECT_EQ(Analytic(polar).precisions[1], sketch().options.anglePrecision);
}

TEST_F(OnASystem, ALineSwitchesFormWithoutParsingAgain) {
  // A system with its origin at (0, 0) and units of 10 pixels maps A to (0, 1) and B to (2, 5).
  // That gives slope 2 and intercept 1, which is "y = 2.00x+1.00".
  SketchObject* system = System(0, 0, 10, 10);
  SketchObject* A = Point(0, -10);
  SketchObject* B = Point(20, -50);
  SketchObject* line = Make(C::kLine, {A, B});
  SketchObject* equation = Make(C::kLinearEquationText, {line, system});
  EXPECT_EQ(Analytic(equation).form, kFormLine);
  EXPECT_EQ(TextOf(equation), "y = 2.00x+1.00");
  const MfsNode* tree = TextTreeOf(*equation);
  struct Step {
    Vec2 b;
    AnalyticForm form;
    const char* text;
  };
  // In units, B becomes (0, 5), the same x as A, so the line is vertical. Then (2, 1), level with
  // A, so it is horizontal. Then (1, 0), slope -1, where a coefficient of 1 is written with no
  // digits. Then (2, 3), slope 1. Then (2, -3), slope -2.
  const Step steps[] = {
      {{0, -50}, kFormVerticalLine, "x = 0.00"},
      {{20, -10}, kFormHorizontalLine, "y = 1.00"},
      {{10, 0}, kFormLine, "y = -x+1.00"},
      {{20, -30}, kFormLine, "y = x+1.00"},
      {{20, 30}, kFormLine, "y = -2.00x+1.00"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    MovePoint(B, step.b.x, step.b.y);
    EXPECT_EQ(Analytic(equation).form, step.form);
    EXPECT_EQ(TextOf(equation), step.text);
    // Each change of form keeps the tree built at the start and only changes which form it shows.
    EXPECT_EQ(TextTreeOf(*equation), tree);
  }
  // A at the origin and B at (2, 2) give slope 1 and intercept 0, and both terms are left out of
  // the text.
  MovePoint(A, 0, 0);
  MovePoint(B, 20, -20);
  EXPECT_EQ(TextOf(equation), "y = x") << "a zero term disappears";
}

TEST_F(OnASystem, CircleFormsFollowTheCentreAndTheUnits) {
  struct Case {
    Vec2 centre;
    double uy;
    AnalyticForm form;
    const char* text;
  };
  // The radius is the 20-pixel horizontal run from the centre, which is 2 units when both units
  // are 10. Centre (30, -20) maps to (3, 2). (0, 40) maps to (0, -4), on the y axis. (-10, 0) maps
  // to (-1, 0), on the x axis. With uy = 5 the same 20 pixels are 2 units across and 4 units up,
  // so the circle is written as an ellipse.
  const Case cases[] = {
      {{30, -20}, 10, kFormCircle, "((x-3.00)^2)+((y-2.00)^2) = (2.00^2)"},
      {{0, 40}, 10, kFormCircleOnYAxis, "(x^2)+((y+4.00)^2) = (2.00^2)"},
      {{-10, 0}, 10, kFormCircleOnXAxis, "((x+1.00)^2)+(y^2) = (2.00^2)"},
      {{0, 0}, 10, kFormCircleAtOrigin, "(x^2)+(y^2) = (2.00^2)"},
      {{0, 0}, 5, kFormEllipse, "(((x)^2)/(2.00^2))+(((y)^2)/(4.00^2)) = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SketchObject* system = System(0, 0, 10, c.uy);
    SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(c.centre.x, c.centre.y), Point(c.centre.x + 20, c.centre.y)});
    SketchObject* equation = Make(C::kQuadraticEquationText, {circle, system});
    EXPECT_EQ(Analytic(equation).form, c.form);
    EXPECT_EQ(TextOf(equation), c.text);
  }
}

// ux = 30 and uy = 10. The line from (0, 0) to (10, -20) rises 20 pixels over a run of 10, so its
// geometric slope is 2. In units it rises 2 over 1/3, a slope of 6, which is 2 scaled by ux/uy =
// 3.
TEST_F(OnASystem, SlopeScalesTheGeometricSlopeByTheAspect) {
  SketchObject* system = System(0, 0, 30, 10);
  SketchObject* B = Point(10, -20);
  SketchObject* line = Make(C::kLine, {Point(0, 0), B});
  SketchObject* slope = Make(C::kMeasureSlope, {line, system});
  SketchObject* geometric = Make(C::kMeasureGeometricSlope, {line});
  EXPECT_DOUBLE_EQ(ValueOf(geometric), 2.0);
  EXPECT_DOUBLE_EQ(ValueOf(slope), 6.0);
  // B straight above the origin makes the line vertical, so the slope has no value and its text
  // says "undefined".
  MovePoint(B, 0, -20);
  EXPECT_FALSE(MeasurementValue(*slope).hasValue) << "a vertical line has no slope";
  EXPECT_NE(TextOf(slope).find("undefined"), std::string::npos);
}

TEST_F(OnASystem, MeasurementsOnASystemThatIsGoneHaveNoValue) {
  SketchObject* system = System(0, 0, 10, 10);
  SketchObject* abscissa = Make(C::kMeasureAbscissa, {Point(5, 5), system});
  SketchObject* coordinates = Make(C::kCoordinatesText, {abscissa->Parent(0), system});
  ASSERT_TRUE(MeasurementValue(*abscissa).hasValue);
  // A zero x unit is written straight into the payload. Both dependants are then recomputed by
  // hand: the abscissa loses its value, and the coordinates text stops existing.
  std::get<CoordinateSystemPayload>(system->payload).ux = 0;
  RecomputeObject(sketch(), *abscissa, nullptr, true);
  RecomputeObject(sketch(), *coordinates, nullptr, true);
  EXPECT_FALSE(MeasurementValue(*abscissa).hasValue);
  EXPECT_FALSE(coordinates->Exists());
}

TEST_F(OnASystem, TheCommandsTakeTheGivenSystem) {
  SketchObject* square = System(0, 0, 10, 10, 1);
  SketchObject* polar = System(0, 0, 10, 10, 0);
  SketchObject* P = Point(10, 10);
  SketchObject* Q = Point(30, 10);
  SketchObject* line = Make(C::kLine, {P, Q});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {P, Q});
  struct Case {
    MeasureCommand command;
    std::vector<SketchObject*> selection;
    SketchObject* system;
    std::vector<MeasureRequest> expected;
  };
  // MeasureRequests builds one request per suitable object, in selection order. A polar system
  // turns the coordinates command into kCoordinatesTextOnSystem. The coordinate distance keeps the
  // order Q, P. An equation selection that holds a point gives nothing, and no system gives
  // nothing.
  const Case cases[] = {
      {MeasureCommand::kCoordinates, {P, Q}, square, {{C::kCoordinatesText, {P, square}}, {C::kCoordinatesText, {Q, square}}}},
      {MeasureCommand::kCoordinates, {P}, polar, {{C::kCoordinatesTextOnSystem, {P, polar}}}},
      {MeasureCommand::kAbscissa, {Q}, square, {{C::kMeasureAbscissa, {Q, square}}}},
      {MeasureCommand::kOrdinate, {Q}, square, {{C::kMeasureOrdinate, {Q, square}}}},
      {MeasureCommand::kCoordinateDistance, {Q, P}, square, {{C::kMeasureCoordinateDistance, {Q, P, square}}}},
      {MeasureCommand::kSlope, {line}, square, {{C::kMeasureSlope, {line, square}}}},
      {MeasureCommand::kEquation, {circle, line}, square,
       {{C::kQuadraticEquationText, {circle, square}}, {C::kLinearEquationText, {line, square}}}},
      {MeasureCommand::kEquation, {circle, P}, square, {}},
      {MeasureCommand::kAbscissa, {Q}, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << static_cast<int>(c.command));
    const std::vector<MeasureRequest> requests = MeasureRequests(sketch(), c.command, c.selection, c.system);
    ASSERT_EQ(requests.size(), c.expected.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].construction, c.expected[i].construction);
      EXPECT_EQ(requests[i].parents, c.expected[i].parents);
    }
    // MeasureEnabled is given no system. It must be true wherever requests were made, and also
    // where only the missing system stopped them. It must be false for the circle and point
    // selection.
    EXPECT_EQ(MeasureEnabled(sketch(), c.command, c.selection), !c.expected.empty() || c.system == nullptr);
  }
  // P and Q both lie at screen y 10 and the unit is 10, so the line is horizontal at y = -1 in
  // units.
  const BatchOutcome made = RunMeasure(sketch(), MeasureCommand::kEquation, std::vector<SketchObject*>{line}, square);
  ASSERT_EQ(made.result, kOk);
  ASSERT_EQ(made.results.size(), 1u);
  EXPECT_EQ(TextOf(made.results[0]), "y = -1.00");
}

}  // namespace
}  // namespace plinthora
