// Coordinate systems: conversions both ways, grid steps and tick layouts on the 1-2-5 cycle, grid
// snapping against a brute-force search, the objects a system is made of, plotted points read back
// by the coordinate measurements, rescaling by a dragged unit point, and undo of every command.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "core/drag.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "support/sketch_fixture.h"
#include "values/coordinate_commands.h"
#include "values/coordinate_systems.h"
#include "values/measure_commands.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;

// A step is m * 10^k units with m 1, 2 or 5 (to within rounding of the repeated products).
bool OnOneTwoFiveCycle(double stepInUnits) {
  // The 1e-9 nudge stops a step that rounding leaves just under a power of ten from flooring one
  // exponent too low. For example, 100 × (1 − 1e-12) still gets exponent 2 and mantissa about 1.
  const double exponent = std::floor(std::log10(stepInUnits) + 1e-9);
  const double mantissa = stepInUnits / std::pow(10.0, exponent);
  // Ten is accepted as well, because a mantissa can come out a hair under 10 when the exponent
  // floors low, and that still means the cycle value 1 of the next decade.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (std::fabs(mantissa - m) < 1e-6 * m) return true;
  return false;
}

// Checks that FromCoordinates undoes ToCoordinates for 500 random systems and points, with fixed
// seeds so any failure repeats.
TEST(CoordinateSystemsTest, ToAndFromCoordinatesAreInverse) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> position(-5000, 5000), unit(0.01, 500);
  for (int i = 0; i < 500; ++i) {
    CoordinateSystemPayload system;
    system.ox = position(random);
    system.oy = position(random);
    system.ux = unit(random);
    system.uy = unit(random);
    const Vec2 p{position(random), position(random)};
    SCOPED_TRACE(testing::Message() << "system " << system.ox << "," << system.oy << " units " << system.ux << ","
                                    << system.uy << " point " << p.x << "," << p.y);
    // The tolerance is relative, 1e-9 × (1 + |p|), so points near zero are held to about 1e-9
    // pixels and points near 5000 to about 5e-6.
    const Vec2 back = FromCoordinates(system, ToCoordinates(system, p));
    EXPECT_NEAR(back.x, p.x, 1e-9 * (1 + std::fabs(p.x)));
    EXPECT_NEAR(back.y, p.y, 1e-9 * (1 + std::fabs(p.y)));
    // y grows upwards: a point above the origin has a positive ordinate.
    EXPECT_GT(ToCoordinates(system, {system.ox, system.oy - 1}).y, 0);
  }
}

// Multiplying by 1.37 gives unit lengths that are not round, so most steps need the search rather
// than landing on a power of ten.
TEST(CoordinateSystemsTest, GridStepsStayInRangeOnTheOneTwoFiveCycle) {
  // Unit lengths over nine orders of magnitude, and the two edge cases worked by hand: 1 pixel per
  // unit goes 1 -> 2 -> 5 -> 10 -> 20 -> 50 units (50 pixels); 100 pixels halves to 50.
  for (double unit = 1e-4; unit < 1e5; unit *= 1.37) {
    for (std::int32_t type : {kGridSquare, kGridRectangular}) {
      CoordinateSystemPayload system;
      system.ux = unit;
      // The factor 3.1 makes the two units differ, so each axis's step is checked on its own.
      system.uy = unit * 3.1;
      system.gridType = type;
      GridSteps(system);
      SCOPED_TRACE(testing::Message() << "unit " << unit << " type " << type);
      // The window 35 to 87.5 pixels is 2.5 wide in ratio, the largest gap between neighbours in
      // 1-2-5. So every unit length has exactly one or two cycle steps inside it.
      for (auto [step, u] : {std::pair{system.gridStepX, system.ux}, std::pair{system.gridStepY, system.uy}}) {
        EXPECT_GE(step, 35);
        EXPECT_LE(step, 87.5);
        EXPECT_TRUE(OnOneTwoFiveCycle(step / u)) << step / u;
      }
    }
    CoordinateSystemPayload polar;
    polar.ux = polar.uy = unit;
    polar.gridType = kGridPolar;
    GridSteps(polar);
    SCOPED_TRACE(testing::Message() << "polar unit " << unit);
    // For the polar grid only gridStepX is tested against the cycle. gridStepY is bounded only
    // through the product with gridStepX.
    EXPECT_GE(polar.gridStepX * polar.gridStepY, 500);
    EXPECT_GE(polar.gridStepX, 15);
    EXPECT_TRUE(OnOneTwoFiveCycle(polar.gridStepX / unit)) << polar.gridStepX / unit;

    // The tick window 3.5 to 8.75 is the grid window scaled down by ten, so the same 2.5 ratio
    // holds.
    const TickLayout ticks = AxisTickLayout(unit, true);
    EXPECT_GE(ticks.spacing, 3.5);
    EXPECT_LE(ticks.spacing, 8.75);
    EXPECT_TRUE(OnOneTwoFiveCycle(ticks.spacing / unit));
  }
  // These two checks rely on the payload's default grid type and compare exact pixel steps, not
  // only ranges.
  CoordinateSystemPayload one;
  one.ux = one.uy = 1;
  GridSteps(one);
  EXPECT_DOUBLE_EQ(one.gridStepX, 50);
  one.ux = one.uy = 100;
  GridSteps(one);
  EXPECT_DOUBLE_EQ(one.gridStepX, 50);
}

// Each case fixes the pixels per unit so that the tick step's mantissa is known. The expected
// periods then differ by mantissa and by axis, and the vertical cases expect numbering every 10.
TEST(CoordinateSystemsTest, TickPeriodsFollowTheMantissa) {
  struct Case {
    double unit;
    bool horizontal;
    int mark, number;
  };
  // 5 px/unit: 1 unit ticks (m 1); 2 px: 2 units (m 2); 1 px: 5 units (m 5).
  const Case cases[] = {{5, true, 5, 20}, {2, true, 5, 25}, {1, true, 2, 20}, {5, false, 5, 10}, {2, false, 5, 10}};
  // Every case is traced with its unit and axis so a failing row is identified.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << (c.horizontal ? " x" : " y"));
    const TickLayout layout = AxisTickLayout(c.unit, c.horizontal);
    EXPECT_EQ(layout.markPeriod, c.mark);
    EXPECT_EQ(layout.numberPeriod, c.number);
  }
}

// Compares SnapPointToGrid with an independent search: the nearest lattice point for rectangular
// and square grids, and the nearest ring and 15-degree ray for polar grids.
TEST(CoordinateSystemsTest, SnappingLandsOnTheNearestGridPoint) {
  std::mt19937 random(11);
  // Offsets of up to 8 units keep points near the origin, so the search windows below stay small.
  std::uniform_real_distribution<double> unit(5, 120), offset(-8, 8), position(-300, 300);
  for (int i = 0; i < 400; ++i) {
    CoordinateSystemPayload system;
    system.ox = position(random);
    system.oy = position(random);
    system.ux = unit(random);
    system.uy = unit(random);
    // i % 3 cycles the grid type through the values 0 to 2. The polar branch runs whenever that
    // value equals kGridPolar.
    system.gridType = i % 3;
    // Polar cases use equal units, so rings are circles in pixels and the radius is the same along
    // both axes.
    if (system.gridType == kGridPolar) system.uy = system.ux;
    const Vec2 p{system.ox + offset(random) * system.ux, system.oy + offset(random) * system.uy};
    SCOPED_TRACE(testing::Message() << "case " << i << " type " << system.gridType);
    const std::optional<Vec2> snapped = SnapPointToGrid(system, p);
    // In units with y upwards.
    const Vec2 u = ToCoordinates(system, p);
    if (system.gridType != kGridPolar) {
      // Brute force over the neighbouring grid points, in pixels.
      Vec2 best{};
      double bestDistance = INFINITY;
      // The nearest lattice point has each coordinate within one unit of floor(u), so floor ± 2
      // surely contains it.
      for (double gx = std::floor(u.x) - 2; gx <= std::floor(u.x) + 2; ++gx)
        for (double gy = std::floor(u.y) - 2; gy <= std::floor(u.y) + 2; ++gy) {
          const Vec2 g = FromCoordinates(system, {gx, gy});
          const double d = std::hypot(g.x - p.x, g.y - p.y);
          if (d < bestDistance) {
            bestDistance = d;
            best = g;
          }
        }
      // A snap is expected only when the nearest grid point lies within 100 pixels on both axes.
      // Otherwise SnapPointToGrid must return nothing, and ASSERT_EQ checks presence both ways.
      const bool reachable = std::fabs(best.x - p.x) < 100 && std::fabs(best.y - p.y) < 100;
      ASSERT_EQ(snapped.has_value(), reachable);
      if (snapped) {
        EXPECT_NEAR(snapped->x, best.x, 1e-9);
        EXPECT_NEAR(snapped->y, best.y, 1e-9);
      }
      continue;
    }
    // Polar: the whole radius nearest to the point's radius, on the multiple of 15 degrees nearest
    // to its direction.
    const double r = std::hypot(u.x, u.y);
    // Candidate radii run from floor(r) − 1 to floor(r) + 2, skipping negatives. The strict
    // comparison keeps the smaller radius when two are equally close.
    double bestRadius = 0, bestGap = INFINITY;
    for (double rho = std::floor(r) - 1; rho <= std::floor(r) + 2; ++rho)
      if (rho >= 0 && std::fabs(rho - r) < bestGap) {
        bestGap = std::fabs(rho - r);
        bestRadius = rho;
      }
    const double direction = std::atan2(u.y, u.x);
    double bestAngle = 0, bestTurn = INFINITY;
    // k = −12…12 steps by π/12 (15°) over the whole circle. std::remainder wraps each difference
    // into [−π, π], and the 1e-12 margin keeps the first angle found on near-ties such as −π and
    // π.
    for (int k = -12; k <= 12; ++k) {
      const double angle = k * std::numbers::pi / 12;
      const double turn = std::fabs(std::remainder(direction - angle, 2 * std::numbers::pi));
      if (turn < bestTurn - 1e-12) {
        bestTurn = turn;
        bestAngle = angle;
      }
    }
    // At radius zero every angle gives the origin, so the angle is pinned to 0 to make the
    // expected point exact.
    if (bestRadius == 0) bestAngle = 0;
    const Vec2 expected = FromCoordinates(system, {bestRadius * std::cos(bestAngle), bestRadius * std::sin(bestAngle)});
    const bool reachable = std::fabs(expected.x - p.x) < 100 && std::fabs(expected.y - p.y) < 100;
    ASSERT_EQ(snapped.has_value(), reachable);
    if (snapped) {
      // The looser 1e-6 tolerance allows for the cos/sin round trip in the polar expectation.
      EXPECT_NEAR(snapped->x, expected.x, 1e-6);
      EXPECT_NEAR(snapped->y, expected.y, 1e-6);
    }
  }
  // A point exactly on the origin returns no snap, with the default grid type.
  CoordinateSystemPayload system;
  system.ox = 10;
  system.oy = 20;
  system.ux = system.uy = 30;
  EXPECT_FALSE(SnapPointToGrid(system, {10, 20}).has_value()) << "the origin itself stays";
}

// Each test gets a fresh document at 96 pixels per inch with centimetres as the distance unit. A
// new system's default unit is then 96 / 2.54 ≈ 37.8 pixels.
class CoordinateCommandsTest : public ::testing::Test {
 protected:
  CoordinateCommandsTest() {
    SetScreenResolution(96);
    sketch().options.distanceUnit = kUnitCentimetres;
  }
  Sketch& sketch() { return doc_.sketch(); }

  // The point is recomputed at once so its position is valid before constructions or measurements
  // use it.
  SketchObject* Point(double x, double y) {
    SketchObject* p = test::FreePoint(sketch(), x, y);
    RecomputeObject(sketch(), *p, nullptr, true);
    return p;
  }

  // The last result of a successful batch is taken as the system. nullptr is returned on an empty
  // batch so callers' ASSERT_NE stops the test.
  SketchObject* System(const BatchOutcome& outcome) {
    EXPECT_EQ(outcome.result, kOk);
    EXPECT_FALSE(outcome.results.empty());
    return outcome.results.empty() ? nullptr : outcome.results.back();
  }

  // The caller must pass a coordinate system object. The payload pointer is dereferenced without a
  // check.
  static const CoordinateSystemPayload& Frame(const SketchObject* system) { return *CoordinateSystemIf(system->payload); }

  test::TestDocument doc_;
};

TEST_F(CoordinateCommandsTest, EveryFormMakesAnExistingMarkedSystem) {
  SketchObject* origin = Point(120, 80);
  SketchObject* centre = Point(300, 300);
  SketchObject* rim = Point(340, 330);
  // The circle through (340, 330) about (300, 300) has radius hypot(40, 30) = 50, the unit
  // expected for "unit circle".
  SketchObject* circle = test::Make(sketch(), C::kCircleByCentreAndPoint, {centre, rim}).object;
  RecomputeObject(sketch(), *circle, nullptr, true);
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(30, 40);
  SketchObject* c = Point(0, 100);
  // Segment s is hypot(30, 40) = 50 long and t is 100 long, which gives the 50 and 100 units of
  // the "unit distances" case.
  SketchObject* s = test::Make(sketch(), C::kSegment, {a, b}).object;
  SketchObject* t = test::Make(sketch(), C::kSegment, {a, c}).object;
  RecomputeObject(sketch(), *s, nullptr, true);
  RecomputeObject(sketch(), *t, nullptr, true);

  struct Case {
    const char* name;
    SystemForm form;
    std::vector<SketchObject*> selection;
    Vec2 origin;
    double ux, uy;
    std::int32_t grid;
  };
  const double unit = 96 / 2.54;  // one centimetre on a 96-pixel-per-inch screen
  const std::vector<Case> cases = {
      {"new", SystemForm::kNew, {}, {400, 300}, unit, unit, kGridSquare},
      {"origin", SystemForm::kOrigin, {origin}, {120, 80}, unit, unit, kGridSquare},
      {"unit circle", SystemForm::kUnitCircle, {circle}, {300, 300}, 50, 50, kGridSquare},
      {"unit distance", SystemForm::kUnitDistance, {s}, {400, 300}, 50, 50, kGridSquare},
      {"unit distances", SystemForm::kUnitDistances, {origin, s, t}, {120, 80}, 50, 100, kGridRectangular},
  };
  // All cases build systems in the same sketch, so each new system must also take over as
  // currentCoordinateSystem.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SketchObject* system = System(DefineCoordinateSystem(sketch(), k.form, k.selection));
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->Exists());
    EXPECT_EQ(sketch().currentCoordinateSystem, system);
    const CoordinateSystemPayload& frame = Frame(system);
    EXPECT_DOUBLE_EQ(frame.ox, k.origin.x);
    EXPECT_DOUBLE_EQ(frame.oy, k.origin.y);
    EXPECT_NEAR(frame.ux, k.ux, 1e-9);
    EXPECT_NEAR(frame.uy, k.uy, 1e-9);
    EXPECT_EQ(frame.gridType, k.grid);
    EXPECT_EQ(frame.gridShown, 1);
    // Every unit point sits one unit along its axis.
    for (const SketchObject* o : sketch().Objects()) {
      if (o->kind != Kind::kUnitPoint) continue;
      for (const SketchObject* axis : o->children) {
        if (axis->objectClass != ObjectClass::kAxis || axis->children.Empty() || axis->children[0] != system) continue;
        const Vec2 at = ToCoordinates(frame, {o->point().x, o->point().y});
        EXPECT_NEAR(std::hypot(at.x, at.y), 1, 1e-9);
      }
    }
    // The structure is checked after every case, so a fault is caught in the form that caused it.
    test::CheckStructure(sketch());
  }
}

TEST_F(CoordinateCommandsTest, PlottedPointsSitWhereTheCoordinateMeasurementsReadThem) {
  SketchObject* system = System(DefineCoordinateSystem(sketch(), SystemForm::kNew, {}));
  ASSERT_NE(system, nullptr);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> position(50, 750);
  for (int i = 0; i < 20; ++i) {
    SketchObject* p = Point(position(random), position(random));
    SketchObject* selection[] = {p};
    // Both measurements are taken in the explicit system and then plotted back, so the round trip
    // passes through their rounded values.
    const BatchOutcome x = RunMeasure(sketch(), MeasureCommand::kAbscissa, selection, system);
    const BatchOutcome y = RunMeasure(sketch(), MeasureCommand::kOrdinate, selection, system);
    ASSERT_EQ(x.results.size(), 1u);
    ASSERT_EQ(y.results.size(), 1u);
    const BatchOutcome plotted = PlotValues(sketch(), false, *x.results[0], *y.results[0]);
    ASSERT_EQ(plotted.results.size(), 1u);
    const SketchObject* q = plotted.results[0];
    SCOPED_TRACE(testing::Message() << "point " << p->point().x << "," << p->point().y);
    ASSERT_TRUE(q->Exists());
    // The measurements are rounded to their precision; the plot lands within half a digit.
    EXPECT_NEAR(q->point().x, p->point().x, 0.01 * Frame(system).ux);
    EXPECT_NEAR(q->point().y, p->point().y, 0.01 * Frame(system).uy);
  }
}

TEST_F(CoordinateCommandsTest, TypedPlotsFollowTheSystemAndFitTheWindow) {
  // A point far outside makes a system scaled to show it with a tenth to spare.
  sketch().visibleArea = Rect16{0, 0, 400, 400};
  const BatchOutcome far = PlotPoint(sketch(), false, 1000, 1000);
  ASSERT_EQ(far.result, kOk);
  const SketchObject* point = far.results.back();
  const SketchObject* system = sketch().currentCoordinateSystem;
  ASSERT_NE(system, nullptr);
  // 1000 units plus a tenth is 1100 units over 200 pixels, half the window's side. The point then
  // sits about 182 pixels from the origin, inside the window.
  EXPECT_NEAR(Frame(system).ux, 200 / 1100.0, 1e-12);
  EXPECT_GT(point->point().x, 0);
  EXPECT_LT(point->point().x, 400);
  EXPECT_GT(point->point().y, 0);
  EXPECT_LT(point->point().y, 400);
  // A polar plot at (r, theta) lies at the same place as (r cos theta, r sin theta).
  const BatchOutcome polar = PlotPoint(sketch(), true, 500, std::numbers::pi / 3);
  const BatchOutcome rectangular = PlotPoint(sketch(), false, 250, 500 * std::sin(std::numbers::pi / 3));
  EXPECT_NEAR(polar.results.back()->point().x, rectangular.results.back()->point().x, 1e-9);
  EXPECT_NEAR(polar.results.back()->point().y, rectangular.results.back()->point().y, 1e-9);
}

TEST_F(CoordinateCommandsTest, DraggingAUnitPointRescalesEverythingPlotted) {
  SketchObject* system = System(DefineCoordinateSystem(sketch(), SystemForm::kNew, {}));
  ASSERT_NE(system, nullptr);
  const BatchOutcome plotted = PlotPoint(sketch(), false, 2, 3);
  SketchObject* q = plotted.results.back();
  SketchObject* unitPoint = nullptr;
  for (SketchObject* o : sketch().Objects())
    if (o->construction == C::kUnitPointOnHorizontalAxis) unitPoint = o;
  ASSERT_NE(unitPoint, nullptr);
  const Vec2 start{unitPoint->point().x, unitPoint->point().y};
  const double ox = Frame(system).ox;
  DragPlan plan;
  unitPoint->nextMoved = nullptr;
  ASSERT_EQ(PlanDrag(sketch(), unitPoint, kDragTranslate, plan), kOk);
  // The target is 60 pixels right of the origin and 17 pixels off the axis. Only the along-axis
  // part is expected to count, which gives a unit of 60.
  ApplyDrag(sketch(), plan, start, {ox + 60, start.y + 17});  // off the axis: it stays on it
  ASSERT_EQ(FinishDrag(sketch(), plan), kOk);
  EXPECT_DOUBLE_EQ(unitPoint->point().y, start.y);
  EXPECT_NEAR(Frame(system).ux, 60, 1e-9);
  EXPECT_NEAR(Frame(system).uy, 60, 1e-9) << "a square system keeps its units equal";
  // The plotted point keeps its coordinates (2, 3) and moves with the unit, so its pixel x becomes
  // ox + 2 × 60.
  const Vec2 at = ToCoordinates(Frame(system), {q->point().x, q->point().y});
  EXPECT_NEAR(at.x, 2, 1e-9);
  EXPECT_NEAR(at.y, 3, 1e-9);
  EXPECT_NEAR(q->point().x, ox + 120, 1e-9);
  // One undo step puts the unit and the plot back.
  const auto rescaled = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  // Before the drag the unit point was one unit right of the origin, so its offset start.x − ox
  // was the old unit.
  EXPECT_NEAR(Frame(system).ux, start.x - ox, 1e-9);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), rescaled);
}

TEST_F(CoordinateCommandsTest, EachCommandIsOneUndoStep) {
  SketchObject* a = Point(10, 10);
  // This is taken after point a exists, so it is the state with no system, not a blank sketch.
  const auto empty = test::Snapshot(sketch());
  struct Step {
    const char* name;
    std::function<Result()> run;
  };
  const std::vector<Step> steps = {
      {"define", [&] { return DefineCoordinateSystem(sketch(), SystemForm::kNew, {}).result; }},
      {"plot", [&] { return PlotPoint(sketch(), false, 1, 2).result; }},
      {"polar grid", [&] { return SetGridType(sketch(), kGridPolar); }},
      {"hide grid", [&] { return SetGridShown(sketch(), false); }},
      {"define origin", [&] {
         SketchObject* selection[] = {a};
         return DefineCoordinateSystem(sketch(), SystemForm::kOrigin, selection).result;
       }},
  };
  std::vector<std::vector<test::ObjectState>> before;
  std::vector<CoordinateSystemPayload> frames;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    before.push_back(test::Snapshot(sketch()));
    // doneCount must rise by exactly one per command, or undo would need several steps to reverse
    // it.
    const std::size_t done = sketch().undo.doneCount;
    ASSERT_EQ(step.run(), kOk);
    EXPECT_EQ(sketch().undo.doneCount, done + 1);
  }
  const auto after = test::Snapshot(sketch());
  // The `i-- > 0` form counts down from size − 1 to 0 without an unsigned wrap. Each undo must
  // match the snapshot taken just before that step.
  for (std::size_t i = steps.size(); i-- > 0;) {
    SCOPED_TRACE(steps[i].name);
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(test::Snapshot(sketch()), before[i]);
  }
  EXPECT_EQ(test::Snapshot(sketch()), empty);
  // Redoing every step must rebuild exactly the state that all the commands produced.
  for (std::size_t i = 0; i < steps.size(); ++i) ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), after);
}

// Hide Coordinate System hides the system's own objects (the origin only while it serves the
// system alone) as one step; Show Coordinate System brings them back.
TEST_F(CoordinateCommandsTest, HidingAndShowingTheSystemIsOneStepEach) {
  SketchObject* system = System(DefineCoordinateSystem(sketch(), SystemForm::kNew, {}));
  ASSERT_NE(system, nullptr);
  // The parts are gathered before hiding, so each one can be checked afterwards.
  const std::vector<SketchObject*> parts = CoordinateSystemParts(sketch());
  ASSERT_EQ(parts.size(), 6u);  // system, two axes, two unit points, the origin made for it
  const auto before = test::Snapshot(sketch());
  ASSERT_EQ(SetCoordinateSystemShown(sketch(), false), kOk);
  for (const SketchObject* part : parts) EXPECT_FALSE(part->IsShown()) << NumberOf(part->construction);
  EXPECT_FALSE(CoordinateSystemShown(sketch()));
  // Hiding an already hidden system is rejected with kErrCancelled rather than recorded as an
  // empty step.
  EXPECT_EQ(SetCoordinateSystemShown(sketch(), false), kErrCancelled);
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  // Redo hides again, then showing must restore every part's shown state to the snapshot before
  // hiding.
  ASSERT_EQ(SetCoordinateSystemShown(sketch(), true), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before);

  // A system on the user's own point, which the user's segment also uses, leaves that point alone.
  SketchObject* mine = Point(100, 100);
  ASSERT_NE(test::Make(sketch(), C::kSegment, {mine, Point(200, 150)}).object, nullptr);
  SketchObject* const selection[] = {mine};
  SketchObject* other = System(DefineCoordinateSystem(sketch(), SystemForm::kOrigin, selection));
  ASSERT_NE(other, nullptr);
  // Hiding acts on the current system, the one made on the user's point. The first system, shown
  // again earlier, stays visible.
  ASSERT_EQ(SetCoordinateSystemShown(sketch(), false), kOk);
  EXPECT_FALSE(other->IsShown());
  EXPECT_TRUE(mine->IsShown());
  EXPECT_TRUE(system->IsShown());
}

}  // namespace
}  // namespace plinthora
