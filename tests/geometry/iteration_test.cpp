#include "geometry/iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "core/data_words.h"
#include "core/undo.h"
#include "geometry/path_types.h"
#include "geometry/sample_visits.h"
#include "support/iteration_sketch.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;
constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 1e-9;  // a few hundred rounding steps on coordinates of a few hundred pixels

using test::AngleData;
using test::RatioData;

std::vector<Vec2> PointSamples(const SketchObject& image) {
  std::vector<Vec2> points;
  VisitSamples(image, [&](const VisitedSample& visited) { points.push_back(visited.sample->point); });
  return points;
}

// Allocation hook of the tests: fails every request for more than `gFailAbove` samples and keeps
// the largest request for samples.
std::size_t gFailAbove = ~std::size_t{0};
std::size_t gLargestAsked = 0;
bool FailLargeRequests(IterationAllocation what, std::size_t count) {
  if (what != IterationAllocation::kSamples) return false;
  gLargestAsked = std::max(gLargestAsked, count);
  return count > gFailAbove;
}

class Iteration : public test::SketchTest {
 public:
  Iteration() {
    TheEngine().preferences.maxIterationSamples = 2500;
    gFailAbove = ~std::size_t{0};
    gLargestAsked = 0;
  }
  ~Iteration() override { SetSampleAllocationHook(nullptr); }

  CreateRuleOutcome Rule(std::vector<SketchObject*> seeds, std::vector<std::vector<SketchObject*>> maps,
                         std::uint32_t depth, bool finalOnly = false) {
    CreateRuleRequest request;
    request.seeds = std::move(seeds);
    request.maps = std::move(maps);
    request.depth = depth;
    request.finalOnly = finalOnly;
    CreateRuleOutcome outcome = CreateIterationRule(sketch(), request);
    EXPECT_EQ(outcome.result, kOk);
    return outcome;
  }

  // The image of the rule that shows `shown`.
  static SketchObject* ImageOf(const CreateRuleOutcome& outcome, const SketchObject* shown) {
    for (SketchObject* image : outcome.images)
      if (image->Parent(0) == shown) return image;
    return nullptr;
  }
};

Vec2 Rotate(Vec2 p, Vec2 centre, double screenAngle) {
  // The stored angle turns counter-clockwise on the screen, where y grows downwards.
  const double c = std::cos(screenAngle), s = std::sin(screenAngle);
  const Vec2 d{p.x - centre.x, p.y - centre.y};
  return {centre.x + c * d.x + s * d.y, centre.y - s * d.x + c * d.y};
}

TEST_F(Iteration, OneMapRotationReturnsToTheStartAfterNIterates) {
  for (int n : {3, 4, 5, 6, 8, 12}) {
    SCOPED_TRACE(n);
    test::TestDocument document;
    Sketch& s = document.sketch();
    SketchObject* centre = test::FreePoint(s, 200, 200);
    SketchObject* p = test::FreePoint(s, 300, 170);
    ConstructOutcome rotated = test::Make(s, C::kRotateByFixedAngle, {p, centre}, AngleData(2 * kPi / n));
    RecomputeObject(s, *rotated.object, nullptr, true);
    const auto before = test::Snapshot(s);
    CreateRuleRequest request;
    request.seeds = {p};
    request.maps = {{rotated.object}};
    request.depth = static_cast<std::uint32_t>(n);
    CreateRuleOutcome outcome = CreateIterationRule(s, request);
    ASSERT_EQ(outcome.result, kOk);
    ASSERT_NE(outcome.rule, nullptr);
    ASSERT_EQ(outcome.images.size(), 1u);
    const std::vector<Vec2> samples = PointSamples(*outcome.images[0]);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(n));
    // Sample i is the (i + 1)-th image of the rotation: i + 2 turns of the seed, whose first image
    // is the rotated point itself.
    const Vec2 start{300, 170};
    const Vec2 first = SketchTest::At(rotated.object);
    const double turn = std::atan2(-(first.y - 200), first.x - 200) - std::atan2(-(start.y - 200), start.x - 200);
    for (int i = 0; i < n; ++i) {
      const Vec2 expected = Rotate(start, {200, 200}, turn * (i + 2));
      EXPECT_NEAR(samples[static_cast<std::size_t>(i)].x, expected.x, kTolerance) << i;
      EXPECT_NEAR(samples[static_cast<std::size_t>(i)].y, expected.y, kTolerance) << i;
    }
    // n iterates of the seed's first image are back at the first image.
    EXPECT_NEAR(samples.back().x, first.x, kTolerance);
    EXPECT_NEAR(samples.back().y, first.y, kTolerance);
    // The terminal point is the last iterate, and the seeds and their chain are where they were.
    SketchObject* terminal = test::Make(s, C::kTerminalPoint, {outcome.images[0]}).object;
    RecomputeObject(s, *terminal, nullptr, true);
    EXPECT_TRUE(terminal->Exists());
    EXPECT_EQ(SketchTest::At(terminal).x, samples.back().x);
    EXPECT_EQ(SketchTest::At(terminal).y, samples.back().y);
    const auto after = test::Snapshot(s);
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(std::vector(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
  }
}

// Two maps, both dilations by 1/2 about their own centres: the samples come in depth-first
// pre-order, and "final iteration only" visits the deepest level alone.
TEST_F(Iteration, TwoMapsRecordInDepthFirstPreOrder) {
  SketchObject* a = Point(100, 400);
  SketchObject* b = Point(500, 400);
  SketchObject* p = Point(300, 100);
  SketchObject* toA = Make(C::kDilateByFixedRatio, {p, a}, RatioData(0.5));
  SketchObject* toB = Make(C::kDilateByFixedRatio, {p, b}, RatioData(0.5));
  const auto before = test::Snapshot(sketch());
  CreateRuleOutcome outcome = Rule({p}, {{toA}, {toB}}, 3);
  ASSERT_NE(outcome.rule, nullptr);
  const std::array<Vec2, 2> centres{Vec2{100, 400}, Vec2{500, 400}};
  auto map = [&](Vec2 q, int k) {
    return Vec2{(q.x + centres[static_cast<std::size_t>(k)].x) / 2, (q.y + centres[static_cast<std::size_t>(k)].y) / 2};
  };
  // The seed's images are one map further: a sample under maps k1..ka is the point after a + 1 maps.
  std::vector<Vec2> expected, deepest;
  std::function<void(Vec2, int)> walk = [&](Vec2 seed, int level) {
    for (int k = 0; k < 2; ++k) {
      const Vec2 node = map(seed, k);  // the seed takes the image of map k
      expected.push_back(map(node, 0)); // the shown object is the first map's image
      if (level == 2) deepest.push_back(map(node, 0));
      if (level < 2) walk(node, level + 1);
    }
  };
  walk({300, 100}, 0);
  ASSERT_EQ(expected.size(), 14u);
  SketchObject* image = ImageOf(outcome, toA);
  ASSERT_NE(image, nullptr);
  const std::vector<Vec2> samples = PointSamples(*image);
  ASSERT_EQ(samples.size(), expected.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(samples[i].x, expected[i].x, kTolerance);
    EXPECT_NEAR(samples[i].y, expected[i].y, kTolerance);
  }
  ASSERT_EQ(SetRuleProperty(sketch(), *outcome.rule, RuleProperty::kFinalOnly, 1), kOk);
  const std::vector<Vec2> finals = PointSamples(*image);
  ASSERT_EQ(finals.size(), 8u);
  for (std::size_t i = 0; i < finals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(finals[i].x, deepest[i].x, kTolerance);
    EXPECT_NEAR(finals[i].y, deepest[i].y, kTolerance);
  }
  // A terminal point of a rule with several maps does not exist.
  SketchObject* terminal = Make(C::kTerminalPoint, {image});
  EXPECT_FALSE(terminal->Exists());
  const auto after = test::Snapshot(sketch());
  EXPECT_EQ(std::vector(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
}

// A map that swaps two seeds exchanges their states at every level: the transfer is simultaneous.
TEST_F(Iteration, ASwappingMapExchangesTheSeedsAtEveryLevel) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 500);
  SketchObject* c = Point(600, 200);
  SketchObject* midA = Make(C::kMidpoint, {Make(C::kSegment, {a, c})});
  SketchObject* midB = Make(C::kMidpoint, {Make(C::kSegment, {b, c})});
  CreateRuleOutcome outcome = Rule({a, b}, {{b, a}}, 5);
  ASSERT_NE(outcome.rule, nullptr);
  const std::vector<Vec2> fromA = PointSamples(*ImageOf(outcome, midA));
  const std::vector<Vec2> fromB = PointSamples(*ImageOf(outcome, midB));
  ASSERT_EQ(fromA.size(), 5u);
  ASSERT_EQ(fromB.size(), 5u);
  const Vec2 midAC{350, 150}, midBC{450, 350};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // After an odd number of swaps the seeds are exchanged.
    const bool swapped = i % 2 == 0;
    EXPECT_EQ(fromA[i].x, swapped ? midBC.x : midAC.x);
    EXPECT_EQ(fromA[i].y, swapped ? midBC.y : midAC.y);
    EXPECT_EQ(fromB[i].x, swapped ? midAC.x : midBC.x);
    EXPECT_EQ(fromB[i].y, swapped ? midAC.y : midBC.y);
  }
  EXPECT_EQ(At(a).x, 100);
  EXPECT_EQ(At(b).y, 500);
  EXPECT_EQ(At(midA).x, 350);
}

TEST_F(Iteration, DepthsAreLimitedByTheMaximumNumberOfSamples) {
  struct Case {
    int maps;
    std::uint32_t asked;
    std::int32_t maximum;
    std::uint32_t depth;
  };
  const Case cases[] = {
      {1, 5, 2500, 5},   {1, 5000, 2500, 2500}, {2, 3, 2500, 3}, {2, 25, 2500, 10},
      {2, 25, 5000, 11}, {3, 8, 2500, 6},       {2, 2, 2, 1},    {1, 0, 2500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maps << " maps, depth " << c.asked << ", maximum " << c.maximum);
    test::TestDocument document;
    Sketch& s = document.sketch();
    TheEngine().preferences.maxIterationSamples = c.maximum;
    SketchObject* centre = test::FreePoint(s, 0, 0);
    SketchObject* p = test::FreePoint(s, 300, 170);
    std::vector<std::vector<SketchObject*>> maps;
    for (int k = 0; k < c.maps; ++k) {
      ConstructOutcome image = test::Make(s, C::kDilateByFixedRatio, {p, centre}, RatioData(0.5 + 0.1 * k));
      RecomputeObject(s, *image.object, nullptr, true);
      maps.push_back({image.object});
    }
    SetSampleAllocationHook(FailLargeRequests);
    gLargestAsked = 0;
    CreateRuleRequest request;
    request.seeds = {p};
    request.maps = maps;
    request.depth = c.asked;
    CreateRuleOutcome outcome = CreateIterationRule(s, request);
    ASSERT_NE(outcome.rule, nullptr);
    const IterationRulePayload& rule = *RuleIf(outcome.rule->payload);
    EXPECT_EQ(rule.settings.depth, c.depth);
    EXPECT_EQ(rule.imageCount, ImageCount(static_cast<std::uint32_t>(c.maps), c.depth));
    EXPECT_LE(rule.imageCount, static_cast<std::uint32_t>(c.maximum));
    // No request for samples went beyond the maximum.
    EXPECT_LE(gLargestAsked, static_cast<std::size_t>(c.maximum));
    for (SketchObject* image : outcome.images) {
      std::size_t visited = 0;
      VisitSamples(*image, [&](const VisitedSample&) { ++visited; });
      EXPECT_EQ(visited, rule.imageCount);
    }
    SetSampleAllocationHook(nullptr);
  }
  TheEngine().preferences.maxIterationSamples = 2500;
}

TEST_F(Iteration, DepthFromAValueIsItsFloorOrNothing) {
  struct Case {
    bool hasValue;
    double value;
    int maps;
    std::uint32_t depth;
  };
  const Case cases[] = {{true, 3.7, 1, 3},   {true, 0.2, 1, 0},       {true, -1, 1, 0},
                        {false, 4, 1, 0},    {true, INFINITY, 1, 0},  {true, NAN, 1, 0},
                        {true, 1e9, 1, 2500}, {true, 25, 2, 20},      {true, 7.99, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.maps << " maps");
    ObjectTemplate objectTemplate;
    ObjectPtr calculation = AllocateObject(ObjectClass::kCalculation, objectTemplate);
    calculation->exists = 1;
    CalculationIf(calculation->payload)->hasValue = c.hasValue;
    CalculationIf(calculation->payload)->value = c.value;
    EXPECT_EQ(DepthFromValue(*calculation, static_cast<std::uint32_t>(c.maps), 2500), c.depth);
  }
}

TEST_F(Iteration, AFailedWorkAreaLeavesTheSketchAsItWasAndRecordsNothing) {
  SketchObject* centre = Point(200, 200);
  SketchObject* p = Point(300, 200);
  SketchObject* q = Make(C::kRotateByFixedAngle, {p, centre}, AngleData(kPi / 3));
  CreateRuleOutcome outcome = Rule({p}, {{q}}, 6);
  ASSERT_NE(outcome.rule, nullptr);
  const auto before = test::Snapshot(sketch());
  // Samples fit, the work area is refused.
  SetSampleAllocationHook([](IterationAllocation what, std::size_t) { return what == IterationAllocation::kWorkArea; });
  RecomputeObject(sketch(), *outcome.rule, nullptr, true);
  RecomputeObject(sketch(), *outcome.images[0], nullptr, true);
  SetSampleAllocationHook(nullptr);
  EXPECT_FALSE(outcome.images[0]->Exists());
  EXPECT_TRUE(PointSamples(*outcome.images[0]).empty());
  auto after = test::Snapshot(sketch());
  // Only the image differs: it records nothing and does not exist.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  // Refused samples lower the depth one level a failure, and from the third failure straight to 2.
  struct Case {
    std::uint32_t asked;
    std::size_t fitting;
    std::uint32_t depth;
  };
  for (const Case& c : {Case{4, 3, 3}, Case{5, 3, 3}, Case{9, 3, 2}, Case{9, 1, 1}, Case{12, 10, 10}}) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.asked << ", room for " << c.fitting);
    ASSERT_EQ(SetRuleProperty(sketch(), *outcome.rule, RuleProperty::kDepth, 6), kOk);
    gFailAbove = c.fitting;
    SetSampleAllocationHook(FailLargeRequests);
    ASSERT_EQ(SetRuleProperty(sketch(), *outcome.rule, RuleProperty::kDepth, c.asked), kOk);
    SetSampleAllocationHook(nullptr);
    EXPECT_EQ(RuleIf(outcome.rule->payload)->settings.depth, c.depth);
    EXPECT_EQ(PointSamples(*outcome.images[0]).size(), c.depth);
  }
}

TEST_F(Iteration, UndoAndRedoRestoreTheSketchForEveryCommand) {
  SketchObject* centre = Point(200, 200);
  SketchObject* p = Point(320, 210);
  SketchObject* q = Make(C::kRotateByFixedAngle, {p, centre}, AngleData(kPi / 5));
  Make(C::kSegment, {p, q});
  const auto start = test::Snapshot(sketch());
  CreateRuleOutcome outcome = Rule({p}, {{q}}, 4);
  ASSERT_NE(outcome.rule, nullptr);
  EXPECT_EQ(outcome.images.size(), 2u);  // the rotated point and the segment
  const auto made = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), start);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), made);
  EXPECT_EQ(PointSamples(*ImageOf(outcome, q)).size(), 4u);

  // The + key: one undo step that changes every selected image's rule.
  DeselectAll(sketch());
  Select(sketch(), *outcome.images[0]);
  ASSERT_EQ(ApplyToSelectedRules(sketch(), RuleProperty::kDepth, 1), kOk);
  EXPECT_EQ(RuleIf(outcome.rule->payload)->settings.depth, 5u);
  EXPECT_EQ(PointSamples(*ImageOf(outcome, q)).size(), 5u);
  const auto deeper = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(RuleIf(outcome.rule->payload)->settings.depth, 4u);
  EXPECT_EQ(PointSamples(*ImageOf(outcome, q)).size(), 4u);
  EXPECT_EQ(test::Snapshot(sketch()), made);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), deeper);
  // The - key never takes a depth below 1.
  DeselectAll(sketch());
  Select(sketch(), *outcome.images[0]);
  for (int i = 0; i < 6; ++i) (void)ApplyToSelectedRules(sketch(), RuleProperty::kDepth, -1);
  EXPECT_EQ(RuleIf(outcome.rule->payload)->settings.depth, 1u);

  // Terminal points: one undo step.
  const auto beforeTerminal = test::Snapshot(sketch());
  DeselectAll(sketch());
  Select(sketch(), *ImageOf(outcome, q));
  BatchOutcome terminal = ConstructTerminalPoints(sketch());
  ASSERT_EQ(terminal.result, kOk);
  ASSERT_EQ(terminal.results.size(), 1u);
  EXPECT_TRUE(terminal.results[0]->Exists());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), beforeTerminal);
}

// Points on paths among the map images go to random places drawn from the rule's own seed: the
// same at every run until the seed changes, and the engine's generator is left as it was.
TEST_F(Iteration, RandomPlacementRepeatsUntilANewSeed) {
  SketchObject* p = Point(300, 300);
  // The circle about the seed through the seed moved 60 to the right.
  SketchObject* r = Make(C::kTranslateByVector, {p, Point(0, 0), Point(60, 0)});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {p, r});
  SketchObject* onCircle = Make(C::kPointOnPath, {circle}, EncodeParameter(kPathCircle, {0, 0, 1, 0}));
  const auto before = test::Snapshot(sketch());
  CreateRuleRequest request;
  request.seeds = {p};
  request.maps = {{onCircle}};
  request.depth = 8;
  request.randomPlacement = true;
  CreateRuleOutcome outcome = CreateIterationRule(sketch(), request);
  ASSERT_EQ(outcome.result, kOk);
  ASSERT_NE(outcome.rule, nullptr);
  EXPECT_TRUE(RuleHasPointsOnPaths(*outcome.rule));
  SketchObject* image = ImageOf(outcome, onCircle);
  ASSERT_NE(image, nullptr);
  const auto first = PointSamples(*image);
  ASSERT_EQ(first.size(), 8u);
  SeedRandom(12345);
  const std::uint32_t generator = TheEngine().randomSeed;
  RecomputeObject(sketch(), *outcome.rule, nullptr, true);
  RecomputeObject(sketch(), *image, nullptr, true);
  EXPECT_EQ(TheEngine().randomSeed, generator);
  EXPECT_EQ(PointSamples(*image), first);
  // Each sample lies on the circle about the seed's new place, the previous image: radius 60.
  Vec2 centre{360, 300};
  for (const Vec2& sample : first) {
    EXPECT_NEAR(std::hypot(sample.x - centre.x, sample.y - centre.y), 60, 1e-6);
    centre = sample;
  }
  ASSERT_EQ(SetRuleProperty(sketch(), *outcome.rule, RuleProperty::kSeed, 0), kOk);
  EXPECT_NE(PointSamples(*image), first);
  const auto after = test::Snapshot(sketch());
  EXPECT_EQ(std::vector(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
}

}  // namespace
}  // namespace plinthora
