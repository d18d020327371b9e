/*
 * Tests the rule that decides whether consecutive screen samples are joined, and the sample store
 * built on that rule. A store is prepared for a number of samples of one object class, then filled
 * by BeginSampling, one RecordSample per sample and FinishSampling. Joins, bounds, visits and hit
 * tests are then read back from it. The fixture drives one free point through given positions,
 * recomputing it before each record, and a NaN x marks a sample where the point does not exist.
 */
#include "geometry/locus_shapes.h"

#include <gtest/gtest.h>

#include "geometry/sample_joins.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

// The jump rule on both sides of each of its thresholds. Point loci and function plots both join
// their samples through this one rule.
TEST(SampleJoins, EachThresholdFromBothSides) {
  struct Case {
    const char* what;
    ScreenStep step, previous;
    bool joined;
  };
  // Worked limits: a step of (60, -100) after (10, 0) has dot 600 and cross 1000, so five times
  // the dot equals three times the cross and the step stays joined. With -101 the cross is 1010,
  // and 3030 exceeds 3000. A step of 100 after 10 is exactly tenfold and 101 is not.
  const Case kCases[] = {
      {"x below 31 after no step", {30, 0}, {0, 0}, true},
      {"x at 31 after no step", {31, 0}, {0, 0}, false},
      {"y below 31 after no step", {0, -30}, {0, 0}, true},
      {"y at 31 after no step", {0, -31}, {0, 0}, false},
      {"large x going on in the same direction", {31, 0}, {1, 0}, true},
      {"large y going on in the same direction", {0, -200}, {0, -1}, true},
      {"x reversing", {-31, 0}, {10, 0}, false},
      {"x not reversing", {-31, 0}, {-10, 0}, true},
      {"x growing tenfold", {100, -31}, {10, 0}, true},
      {"x growing more than tenfold", {101, -31}, {10, 0}, false},
      {"y growing tenfold", {-31, 100}, {0, 10}, true},
      {"y growing more than tenfold", {-31, 101}, {0, 10}, false},
      {"turn at the limit (5 dot = 3 cross)", {60, -100}, {10, 0}, true},
      {"turn beyond the limit", {60, -101}, {10, 0}, false},
      {"turn beyond the limit the other way", {60, 101}, {10, 0}, false},
      {"backwards but small", {-30, 30}, {10, 0}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SampleStepJoined(c.step, c.previous), c.joined);
  }
}

class SampleRecordsTest : public test::SketchTest {
 protected:
  // Records `positions` of a point; NaN x marks a sample where the point does not exist.
  SampleRecords RecordPoints(const std::vector<Vec2>& positions, bool closed) {
    SampleRecords records;
    SketchObject* p = Point(0, 0);
    // The store is sized to the number of positions, so each position below fills one sample.
    EXPECT_EQ(PrepareSampleRecords(records, ObjectClass::kPoint, static_cast<std::uint32_t>(positions.size()), false,
                                   closed),
              kOk);
    BeginSampling(records);
    for (Vec2 at : positions) {
      // A NaN compares unequal to itself, so this is false only for a missing sample, which keeps
      // the point's previous position.
      if (at.x == at.x) p->point() = {at.x, at.y};
      RecomputeObject(sketch(), *p, nullptr, false);
      // Existence is set after RecomputeObject, so the flag that gets recorded is the one chosen
      // here.
      p->exists = at.x == at.x ? 1 : 0;
      RecordSample(records, *p);
    }
    FinishSampling(records);
    return records;
  }
  // Collects each recorded sample's joined flag in order, for comparison with the expected lists.
  static std::vector<int> Joined(const SampleRecords& records) {
    std::vector<int> joined;
    for (std::uint32_t i = 0; i < records.count; ++i) joined.push_back(records.samples[i].joined);
    return joined;
  }
};

constexpr double kGone = std::numeric_limits<double>::quiet_NaN();

TEST_F(SampleRecordsTest, PointSamplesJoinWithinRunsAndBreakAtJumpsAndGaps) {
  const SampleRecords records =
      RecordPoints({{0, 0}, {10, 0}, {20, 0}, {20, 200}, {30, 200}, {kGone, 0}, {40, 200}, {50, 200}}, false);
  // Sample 0 starts an open path. Sample 3 jumps by (0, 200) after a step of (10, 0), which is
  // neither small nor in the same direction. Sample 5 is missing and sample 6 follows the gap, so
  // all three start new runs.
  EXPECT_EQ(Joined(records), (std::vector<int>{0, 1, 1, 0, 1, 0, 0, 1}));
  // The bounds cover every existing sample's point and nothing of the missing one.
  EXPECT_LE(records.bounds.left, 0);
  // The limits lie one past the furthest coordinates, 50 and 200.
  EXPECT_GE(records.bounds.right, 51);
  EXPECT_GE(records.bounds.bottom, 201);
  std::uint32_t visited = VisitRecordedSamples(records, [](const VisitedSample&) {});
  // Only the seven existing samples are visited; the missing one is skipped.
  EXPECT_EQ(visited, 7u);
}

TEST_F(SampleRecordsTest, ClosedPathJoinsTheLastSampleToTheFirst) {
  std::vector<Vec2> square{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  // On a closed path the first sample is joined to the last, a step of (0, -20); an open path
  // starts a run there instead.
  EXPECT_EQ(Joined(RecordPoints(square, true)), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(Joined(RecordPoints(square, false)), (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(SampleRecordsTest, HitTestsFollowTheJoinedSegmentsOnly) {
  const SampleRecords records = RecordPoints({{0, 0}, {20, 0}, {20, 300}}, false);
  struct Case {
    int h, v;
    bool hit;
  };
  // The third sample is not joined, so (20, 150), on the gap, misses, while (20, 297) is within
  // reach of the third sample's own position. (10, 4) and (10, 5) bracket the reach of the first
  // segment.
  const Case kCases[] = {{10, 4, true}, {10, 5, false}, {0, 0, true}, {20, 150, false}, {20, 297, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    EXPECT_EQ(HitTestSamplesPoint(records, c.h, c.v), c.hit);
  }
  // The first rectangle holds the lone third sample; the second only crosses the unjoined gap.
  EXPECT_TRUE(HitTestSamplesRect(records, Rect16{15, 290, 25, 310}));
  EXPECT_FALSE(HitTestSamplesRect(records, Rect16{15, 100, 25, 200}));
}

TEST_F(SampleRecordsTest, CirclesRecordEverySampleAndHitOnTheirOwnCircle) {
  SketchObject* centre = Point(100, 100);
  SketchObject* rim = Point(150, 100);
  SketchObject* circle = Make(Construction::kCircleByCentreAndPoint, {centre, rim});
  SampleRecords records;
  ASSERT_EQ(PrepareSampleRecords(records, ObjectClass::kCircle, 2, false, false), kOk);
  BeginSampling(records);
  // Each record keeps the circle as it is at that moment: radius 50 first, then radius 10 after
  // the rim moves to (110, 100).
  RecordSample(records, *circle);
  MovePoint(rim, 110, 100);
  RecordSample(records, *circle);
  FinishSampling(records);
  EXPECT_EQ(records.count, 2u);
  EXPECT_TRUE(HitTestSamplesPoint(records, 150, 100));  // the first circle, no longer the object's
  EXPECT_TRUE(HitTestSamplesPoint(records, 100, 90));
  // (100, 130) is 30 from the shared centre, so it lies on neither recorded circle.
  EXPECT_FALSE(HitTestSamplesPoint(records, 100, 130));
}

TEST_F(SampleRecordsTest, FailedAllocationLeavesTheStoreAsItWas) {
  SampleRecords records = RecordPoints({{0, 0}, {10, 0}}, false);
  // A copy to compare against after the failed call.
  const SampleRecords before = records;
  SetSampleAllocationFailsForTesting(true);
  // With allocation forced to fail, preparing the store for 500 samples must leave the two earlier
  // records untouched.
  const Result result = PrepareSampleRecords(records, ObjectClass::kPoint, 500, false, false);
  SetSampleAllocationFailsForTesting(false);
  EXPECT_EQ(result, kErrNoMemory);
  EXPECT_EQ(records, before);
}

}  // namespace
}  // namespace plinthora
