// Function plots: samples of the four expression kinds against the mapping computed directly, points
// on plots that satisfy the function in the system's coordinates, the jump rule at asymptotes and
// branch ends (checked from the samples' variable values), counts and domains, recomputation when
// the function or the system changes, the trigonometry question, undo, and documents.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/drag.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "geometry/construct_commands.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"
#include "persistence/document.h"
#include "persistence/test_files.h"
#include "shell/alerts.h"
#include "support/sketch_fixture.h"
#include "values/calculations.h"
#include "values/coordinate_commands.h"
#include "values/coordinate_systems.h"
#include "values/expression_support.h"
#include "values/function_plots.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

using C = Construction;

constexpr double kPi = std::numbers::pi;

class FunctionPlots : public test::SketchTest {
 protected:
  // The page's objects as a document holds them: sampling leaves a function's variable at the end
  // of the domain, which is no state of the document.
  std::vector<test::ObjectState> snapshot() {
    std::vector<test::ObjectState> states = test::Snapshot(sketch());
    for (test::ObjectState& state : states)
      if (CalculationPayload* c = CalculationIf(state.payload); c != nullptr && !c->compiled.constants.empty())
        c->compiled.constants[0] = 0;
    return states;
  }

  void SetUp() override {
    SetScreenResolution(96);
    SetCurrentSketch(&sketch());
    sketch().visibleArea = {0, 0, 800, 600};
    sketch().options.angleUnit = kUnitRadians;
    ResetTrigonometryQuestionForTesting();
  }
  void TearDown() override { ResetTrigonometryQuestionForTesting(); }

  SketchObject* Function(std::string_view spelling, ExpressionKind kind = ExpressionKind::kYOfX,
                         std::vector<SketchObject*> parents = {}) {
    ExpressionDraft draft;
    draft.kind = kind;
    draft.tokens = test::Tokens(spelling);
    draft.parents = std::move(parents);
    const CalculationOutcome outcome = NewCalculation(sketch(), draft);
    EXPECT_EQ(outcome.compile, CompileResult::kOk) << spelling;
    return outcome.object;
  }

  SketchObject* Plot(SketchObject* function, std::optional<double> from = std::nullopt,
                     std::optional<double> to = std::nullopt, std::optional<std::int64_t> count = std::nullopt) {
    FunctionPlotArguments arguments;
    arguments.from = from;
    arguments.to = to;
    arguments.sampleCount = count;
    SketchObject* functions[] = {function};
    const BatchOutcome outcome =
        PlotFunctions(sketch(), functions, from || count ? &arguments : nullptr);
    EXPECT_EQ(outcome.result, kOk);
    if (outcome.results.empty()) return nullptr;
    return outcome.results.back();
  }

  const CoordinateSystemPayload& System() {
    SketchObject* system = FindCoordinateSystem(sketch());
    EXPECT_NE(system, nullptr);
    return std::get<CoordinateSystemPayload>(system->payload);
  }

  static const LocusPayload& PayloadOf(const SketchObject* plot) { return *LocusIf(plot->payload); }

  // The variable's value at sample i, as the plot steps through its domain.
  static double VariableAt(const LocusPayload& payload, std::uint32_t i) {
    const double a = std::min(payload.rangeLow, payload.rangeHigh), b = std::max(payload.rangeLow, payload.rangeHigh);
    return a + (b - a) * i / (payload.sampleCount - 1);
  }
};

// Each kind's samples sit where the direct mapping of its value puts them (the polar recurrence
// included); samples the function leaves undefined are invalid.
TEST_F(FunctionPlots, SamplesOfEveryExpressionKindFollowTheirMapping) {
  struct Case {
    const char* spelling;
    ExpressionKind kind;
    double from, to;
    double (*f)(double);
  };
  const Case cases[] = {
      {"x ^ 2 - 1", ExpressionKind::kYOfX, -3, 3, [](double x) { return x * x - 1; }},
      {"sin( x ) * 2", ExpressionKind::kXOfY, -4, 4, [](double y) { return std::sin(y) * 2; }},
      {"1 + x / 2", ExpressionKind::kROfTheta, 0, 4 * kPi, [](double t) { return 1 + t / 2; }},
      {"x / 3", ExpressionKind::kThetaOfR, 0, 5, [](double r) { return r / 3; }},
      {"sqrt( x )", ExpressionKind::kYOfX, -2, 2, [](double x) { return x >= 0 ? std::sqrt(x) : NAN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    SketchObject* plot = Plot(Function(c.spelling, c.kind), c.from, c.to, 400);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->Exists());
    const LocusPayload& payload = PayloadOf(plot);
    EXPECT_EQ(payload.mode, static_cast<std::int32_t>(c.kind));
    ASSERT_EQ(payload.records.count, 400u);
    const CoordinateSystemPayload& s = System();
    for (std::uint32_t i = 0; i < payload.records.count; ++i) {
      const double t = VariableAt(payload, i);
      const double v = c.f(t);
      const LocusSample& sample = payload.records.samples[i];
      if (std::isnan(v)) {
        EXPECT_FALSE(sample.exists) << "sample " << i;
        continue;
      }
      ASSERT_TRUE(sample.exists) << "sample " << i;
      Vec2 expected{};
      switch (c.kind) {
        case ExpressionKind::kYOfX: expected = FromCoordinates(s, {t, v}); break;
        case ExpressionKind::kXOfY: expected = FromCoordinates(s, {v, t}); break;
        case ExpressionKind::kROfTheta: expected = FromCoordinates(s, {v * std::cos(t), v * std::sin(t)}); break;
        default: expected = FromCoordinates(s, {t * std::cos(v), t * std::sin(v)}); break;
      }
      EXPECT_NEAR(sample.point.x, expected.x, 1e-6) << "sample " << i;
      EXPECT_NEAR(sample.point.y, expected.y, 1e-6) << "sample " << i;
    }
  }
}

// A point on a plot satisfies the plot's equation in the system's coordinates, wherever along
// the plot it is placed, and keeps satisfying it when the system is rescaled.
TEST_F(FunctionPlots, PointsOnAPlotSatisfyTheFunction) {
  SketchObject* plot = Plot(Function("x ^ 3 / 4 - x"), -3, 3, 100);
  ASSERT_NE(plot, nullptr);
  std::vector<SketchObject*> points;
  for (double t : {0.0, 0.1234, 0.5, 0.77, 1.0}) {
    SketchObject* p = Make(C::kPointOnPath, {plot}, EncodeParameter(kPathCurve, PathParameter{t, 0, 1, 0}));
    ASSERT_NE(p, nullptr);
    points.push_back(p);
  }
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const CoordinateSystemPayload& s = System();
    for (SketchObject* p : points) {
      ASSERT_TRUE(p->Exists());
      const Vec2 xy = ToCoordinates(s, {p->point().x, p->point().y});
      EXPECT_NEAR(xy.y, xy.x * xy.x * xy.x / 4 - xy.x, 1e-9);
      EXPECT_GE(xy.x, -3 - 1e-9);
      EXPECT_LE(xy.x, 3 + 1e-9);
    }
  };
  check("as made");
  // Rescale the x axis through its unit point: the plot and the points follow.
  SketchObject* system = FindCoordinateSystem(sketch());
  SketchObject* xAxis = const_cast<SketchObject*>(HorizontalAxisOf(*system));
  ASSERT_NE(xAxis, nullptr);
  SketchObject* unit = xAxis->Parent(1);
  ASSERT_EQ(unit->objectClass, ObjectClass::kPoint);
  const Vec2 start{unit->point().x, unit->point().y};
  const double ox = System().ox;
  DragPlan plan;
  unit->nextMoved = nullptr;
  ASSERT_EQ(PlanDrag(sketch(), unit, kDragTranslate, plan), kOk);
  ApplyDrag(sketch(), plan, start, {ox + 61, start.y});
  ASSERT_EQ(FinishDrag(sketch(), plan), kOk);
  EXPECT_NEAR(System().ux, 61, 1e-9);
  check("after rescaling");
  const LocusPayload& payload = PayloadOf(plot);
  const Vec2 first = ToCoordinates(System(), payload.records.samples[0].point);
  EXPECT_NEAR(first.x, -3, 1e-9);
}

// tan over -10..10: no joined pair of samples straddles an asymptote, and every branch between
// two asymptotes is drawn.
TEST_F(FunctionPlots, TangentBreaksAtEveryAsymptoteAndKeepsEveryBranch) {
  SketchObject* plot = Plot(Function("tan( x )"), -10, 10);
  ASSERT_NE(plot, nullptr);
  const LocusPayload& payload = PayloadOf(plot);
  EXPECT_EQ(payload.sampleCount, TheEngine().preferences.plotSamples);
  const SampleRecords& records = payload.records;
  std::vector<int> joinedPerBranch(8, 0);
  for (std::uint32_t i = 1; i < records.count; ++i) {
    if (!records.samples[i].joined) continue;
    ASSERT_TRUE(records.samples[i - 1].exists);
    const double a = VariableAt(payload, i - 1), b = VariableAt(payload, i);
    // The asymptotes at pi/2 + k pi: the same branch index at both ends.
    const double branchA = std::floor((a - kPi / 2) / kPi), branchB = std::floor((b - kPi / 2) / kPi);
    EXPECT_EQ(branchA, branchB) << "joined across an asymptote between " << a << " and " << b;
    const int branch = static_cast<int>(branchA) + 4;
    if (branch >= 0 && branch < 8) ++joinedPerBranch[static_cast<std::size_t>(branch)];
  }
  // -10..10 meets the branches -4 .. 2 (floor((x - pi/2) / pi)); each of them is drawn.
  for (int branch = 0; branch <= 6; ++branch) EXPECT_GT(joinedPerBranch[static_cast<std::size_t>(branch)], 5) << branch;
}

// Functions a teacher plots near their trouble spots: the samples where the function is defined
// are drawn in runs that never span a pole or a jump, and the runs cover the whole graph.
TEST_F(FunctionPlots, PolesJumpsAndEndsOfDomainsAreNotJoined) {
  struct Case {
    const char* spelling;
    double from, to;
    std::vector<double> breaks;  // values of x a joined pair must not straddle
    double (*defined)(double);   // > 0 where the function is defined
  };
  const Case cases[] = {
      {"1 / x", -5, 5, {0}, [](double x) { return x != 0 ? 1.0 : 0.0; }},
      {"sqrt( x )", -1, 1, {}, [](double x) { return x >= 0 ? 1.0 : 0.0; }},
      {"ln( x )", -1, 4, {}, [](double x) { return x > 0 ? 1.0 : 0.0; }},
      {"round( x )", -3, 3, {-2.5, -1.5, -0.5, 0.5, 1.5, 2.5}, [](double) { return 1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    SketchObject* plot = Plot(Function(c.spelling), c.from, c.to, 601);
    ASSERT_NE(plot, nullptr);
    const LocusPayload& payload = PayloadOf(plot);
    const SampleRecords& records = payload.records;
    int joined = 0, valid = 0;
    for (std::uint32_t i = 0; i < records.count; ++i) {
      const double x = VariableAt(payload, i);
      if (c.defined(x) > 0 && std::fabs(x) > 1e-9) {
        EXPECT_TRUE(records.samples[i].exists) << x;
      }
      if (c.defined(x) == 0) {
        EXPECT_FALSE(records.samples[i].exists) << x;
      }
      valid += records.samples[i].exists;
      if (i == 0 || !records.samples[i].joined) continue;
      ++joined;
      const double a = VariableAt(payload, i - 1);
      for (double at : c.breaks) EXPECT_FALSE(a < at && x > at) << "joined across " << at;
    }
    // Everything but the breaks is joined: the graph is not lost.
    EXPECT_GE(joined, valid - 2 - static_cast<int>(2 * c.breaks.size())) << valid;
  }
}

TEST_F(FunctionPlots, SpiralsAreOneJoinedCurve) {
  SketchObject* plot = Plot(Function("x / 3", ExpressionKind::kROfTheta), 0, 6 * kPi, 500);
  ASSERT_NE(plot, nullptr);
  const SampleRecords& records = PayloadOf(plot).records;
  for (std::uint32_t i = 1; i < records.count; ++i) EXPECT_TRUE(records.samples[i].joined) << i;
}

// Requested counts are clamped to 10 .. the maximum; a new plot takes the preference and the
// default domain of its kind.
TEST_F(FunctionPlots, CountsAreClampedAndDomainsDefaultByKind) {
  SketchObject* f = Function("x ^ 2");
  const std::int32_t maximum = TheEngine().preferences.maxSamples;
  const std::pair<std::int64_t, std::int32_t> counts[] = {{5, 10}, {10, 10}, {11, 11}, {777, 777},
                                                          {maximum + 1LL, maximum}, {-3, 10}};
  for (const auto& [asked, given] : counts) {
    SketchObject* plot = Plot(f, -1, 1, asked);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(PayloadOf(plot).sampleCount, given) << asked;
    EXPECT_EQ(PayloadOf(plot).records.count, static_cast<std::uint32_t>(given)) << asked;
  }
  // Without a domain, a plot of a function not yet plotted (one with a domain given is no
  // duplicate to find).
  SketchObject* plot = Plot(Function("x ^ 3"));
  ASSERT_NE(plot, nullptr);
  const CoordinateSystemPayload& s = System();
  EXPECT_EQ(PayloadOf(plot).sampleCount, TheEngine().preferences.plotSamples);
  EXPECT_DOUBLE_EQ(PayloadOf(plot).rangeLow, (0 - s.ox) / s.ux);
  EXPECT_DOUBLE_EQ(PayloadOf(plot).rangeHigh, (800 - s.ox) / s.ux);
  const Rect16 view{0, 0, 800, 600};
  const PlotDomain xOfY = DefaultPlotDomain(ExpressionKind::kXOfY, &s, view);
  EXPECT_DOUBLE_EQ(xOfY.from, (s.oy - 600) / s.uy);
  EXPECT_DOUBLE_EQ(xOfY.to, s.oy / s.uy);
  EXPECT_DOUBLE_EQ(DefaultPlotDomain(ExpressionKind::kROfTheta, &s, view).to, 6.2831853071796);
  EXPECT_DOUBLE_EQ(DefaultPlotDomain(ExpressionKind::kThetaOfR, &s, view).to, (800 - s.ox) / s.ux);
  CoordinateSystemPayload right = s;
  right.ox = 900;
  EXPECT_DOUBLE_EQ(DefaultPlotDomain(ExpressionKind::kThetaOfR, &right, view).to, 400 / s.ux);
  EXPECT_DOUBLE_EQ(DefaultPlotDomain(ExpressionKind::kYOfX, nullptr, view).from, -10);
  EXPECT_DOUBLE_EQ(DefaultPlotDomain(ExpressionKind::kYOfX, nullptr, view).to, 10);
}

// A change of a parameter the function reads, or of the system, samples the plot again; a
// function undefined everywhere leaves a plot that exists and draws nothing.
TEST_F(FunctionPlots, PlotsFollowTheirFunctionsParameters) {
  SketchObject* a = NewParameter(sketch(), "a", 2, NumberUnit::kNone).object;
  ASSERT_NE(a, nullptr);
  SketchObject* plot = Plot(Function("#0 * x", ExpressionKind::kYOfX, {a}), -1, 1, 20);
  ASSERT_NE(plot, nullptr);
  auto slope = [&] {
    const SampleRecords& records = PayloadOf(plot).records;
    const Vec2 p = ToCoordinates(System(), records.samples[records.count - 1].point);
    return p.y / p.x;
  };
  EXPECT_NEAR(slope(), 2, 1e-9);
  ASSERT_EQ(SetParameterValue(sketch(), *a, -0.5), kOk);
  EXPECT_NEAR(slope(), -0.5, 1e-9);

  SketchObject* nowhere = Plot(Function("sqrt( neg 1 - x ^ 2 )"), -1, 1, 50);
  ASSERT_NE(nowhere, nullptr);
  EXPECT_TRUE(nowhere->Exists());
  EXPECT_TRUE(PayloadOf(nowhere).records.bounds.IsEmpty());
}

// Plotting with no system makes one; the whole command is one undo step, and redo brings back
// the same objects in the same places.
TEST_F(FunctionPlots, PlottingIsOneUndoStep) {
  SketchObject* f = Function("x ^ 2");
  const std::vector<test::ObjectState> before = snapshot();
  SketchObject* plot = Plot(f);
  ASSERT_NE(plot, nullptr);
  const std::vector<test::ObjectState> after = snapshot();
  EXPECT_GT(after.size(), before.size() + 4);  // origin, unit point, two axes, system and plot
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(snapshot(), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(snapshot(), after);
}

// Plot New Function makes the function and its plot (and the system when there is none) as one
// undo step: one undo takes all of it back, redo restores the same objects in the same places.
TEST_F(FunctionPlots, PlottingANewFunctionIsOneUndoStep) {
  const auto draft = [](std::string_view spelling) {
    ExpressionDraft made;
    made.kind = ExpressionKind::kYOfX;
    made.tokens = test::Tokens(spelling);
    return made;
  };
  for (const bool systemFirst : {true, false}) {
    SCOPED_TRACE(systemFirst ? "page without a system" : "page with a system");
    const std::vector<test::ObjectState> before = snapshot();
    const std::size_t steps = sketch().undo.doneCount;
    const CalculationOutcome made = PlotNewFunction(sketch(), draft("x ^ 2 - 1"));
    ASSERT_EQ(made.result, kOk);
    ASSERT_NE(made.object, nullptr);
    EXPECT_EQ(sketch().undo.doneCount, steps + 1);
    EXPECT_EQ(SelectionArray(sketch()), std::vector<SketchObject*>{made.object});
    const SketchObject* plot = sketch().lastObject;
    ASSERT_TRUE(IsFunctionPlot(*plot));
    EXPECT_EQ(plot->Parent(kPlotFunction), made.object);
    EXPECT_EQ(plot->Parent(kPlotSystem), sketch().currentCoordinateSystem);
    ASSERT_TRUE(plot->Exists());
    const std::vector<test::ObjectState> after = snapshot();
    // The function and the plot, and the origin, two unit points, two axes and the system.
    EXPECT_EQ(after.size(), before.size() + (systemFirst ? 8 : 2));
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(Redo(sketch()), kOk);
    EXPECT_EQ(snapshot(), after);
  }
  // A draft that does not compile makes nothing.
  const std::vector<test::ObjectState> before = snapshot();
  const std::size_t steps = sketch().undo.doneCount;
  const CalculationOutcome broken = PlotNewFunction(sketch(), draft("x +"));
  EXPECT_NE(broken.compile, CompileResult::kOk);
  EXPECT_EQ(broken.object, nullptr);
  EXPECT_EQ(sketch().undo.doneCount, steps);
  EXPECT_EQ(snapshot(), before);
}

// Plotting trigonometry in degrees asks once whether to switch to radians: yes switches, no is
// remembered.
TEST_F(FunctionPlots, TrigonometryInDegreesOffersRadians) {
  struct Answering final : AlertHost {
    bool answer = true;
    int asked = 0;
    bool Show(const Alert& alert) override {
      if (alert.code == kQuestionTrigInRadians) ++asked;
      return answer;
    }
  } host;
  ScopedAlertHost scope(host);
  sketch().options.angleUnit = kUnitDegrees;
  SketchObject* square = Function("x ^ 2");
  SketchObject* sine = Function("sin( x )");
  ASSERT_NE(Plot(square), nullptr);
  EXPECT_EQ(host.asked, 0);
  host.answer = false;
  ASSERT_NE(Plot(sine), nullptr);
  ASSERT_NE(Plot(sine, -1, 1, 20), nullptr);
  EXPECT_EQ(host.asked, 1);
  EXPECT_EQ(sketch().options.angleUnit, kUnitDegrees);
  ResetTrigonometryQuestionForTesting();
  host.answer = true;
  ASSERT_NE(Plot(sine, -2, 2, 20), nullptr);
  EXPECT_EQ(host.asked, 2);
  EXPECT_EQ(sketch().options.angleUnit, kUnitRadians);
  // Plot New Function asks too.
  sketch().options.angleUnit = kUnitDegrees;
  ExpressionDraft cosine;
  cosine.kind = ExpressionKind::kYOfX;
  cosine.tokens = test::Tokens("cos( x )");
  EXPECT_NE(PlotNewFunction(sketch(), cosine).object, nullptr);
  EXPECT_EQ(host.asked, 3);
  EXPECT_EQ(sketch().options.angleUnit, kUnitRadians);
}

// In degrees, r = f(theta) receives its angle in degrees while its domain stays in radians.
TEST_F(FunctionPlots, PolarPlotsReceiveTheDocumentsAngleUnit) {
  sketch().options.angleUnit = kUnitDegrees;
  SketchObject* plot = Plot(Function("x / 90", ExpressionKind::kROfTheta), 0, kPi, 11);
  ASSERT_NE(plot, nullptr);
  const SampleRecords& records = PayloadOf(plot).records;
  const Vec2 last = ToCoordinates(System(), records.samples[10].point);
  EXPECT_NEAR(last.x, -2, 1e-9);  // r = 180 / 90 at theta = pi
  EXPECT_NEAR(last.y, 0, 1e-9);
}

TEST(FunctionPlotDocuments, PlotsSurviveSaveOpenSaveByteForByte) {
  SetScreenResolution(96);
  TempFolder folder;
  auto original = std::make_unique<Document>();
  original->pages.push_back(CreateSketch(original.get()));
  Sketch& page = *original->pages.front();
  SetCurrentSketch(&page);
  page.options.angleUnit = kUnitRadians;
  const ExpressionKind kinds[] = {ExpressionKind::kYOfX, ExpressionKind::kXOfY, ExpressionKind::kROfTheta,
                                  ExpressionKind::kThetaOfR};
  const char* spellings[] = {"tan( x )", "x ^ 2", "1 + x", "x"};
  for (int i = 0; i < 4; ++i) {
    ExpressionDraft draft;
    draft.kind = kinds[i];
    draft.tokens = test::Tokens(spellings[i]);
    SketchObject* f = NewCalculation(page, draft).object;
    ASSERT_NE(f, nullptr);
    FunctionPlotArguments arguments;
    arguments.from = -1.5 * (i + 1);
    arguments.to = 2.25 * (i + 1);
    arguments.sampleCount = 37 + i;
    SketchObject* functions[] = {f};
    ASSERT_EQ(PlotFunctions(page, functions, i % 2 == 0 ? &arguments : nullptr).result, kOk);
  }
  const std::string first = folder.Path("plots.zyl");
  ASSERT_EQ(SaveDocumentFile(*original, first, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  Sketch& back = *opened.document->pages.front();
  SetCurrentSketch(&back);
  RecomputeAll(back, false);
  std::vector<SketchObject*> was = test::Order(page), now = test::Order(back);
  ASSERT_EQ(was.size(), now.size());
  int plots = 0;
  for (std::size_t i = 0; i < was.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(was[i]->construction, now[i]->construction);
    if (was[i]->construction != C::kFunctionPlot) continue;
    ++plots;
    ASSERT_NE(LocusIf(now[i]->payload), nullptr);
    EXPECT_EQ(*LocusIf(now[i]->payload), *LocusIf(was[i]->payload));
  }
  EXPECT_EQ(plots, 4);
  const std::string second = folder.Path("again.zyl");
  ASSERT_EQ(SaveDocumentFile(*opened.document, second, false), kOk);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora
