#include "geometry/loci.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/recompute.h"
#include "core/sampling.h"
#include "core/undo.h"
#include "geometry/locus_chain.h"
#include "geometry/locus_shapes.h"
#include "geometry/path_types.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

class LociTest : public test::SketchTest {
 protected:
  SketchObject* Locus(SketchObject* traced, SketchObject* path, SketchObject* driver, Result expected = kOk) {
    ConstructOutcome outcome = ConstructLocus(sketch(), traced, path, driver);
    EXPECT_EQ(outcome.result, expected);
    if (outcome.object && outcome.flags == 0) RecomputeObject(sketch(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // The midpoint of a segment whose end D runs along a circle about O through P; F is the fixed end.
  struct MidpointSketch {
    SketchObject *o, *p, *circle, *d, *f, *segment, *m;
  };
  MidpointSketch BuildMidpointSketch() {
    MidpointSketch s{};
    s.o = Point(200, 200);
    s.p = Point(300, 200);
    s.circle = Make(C::kCircleByCentreAndPoint, {s.o, s.p});
    s.d = PointOn(s.circle, 0);
    s.f = Point(400, 400);
    s.segment = Make(C::kSegment, {s.d, s.f});
    s.m = Make(C::kMidpoint, {s.segment});
    return s;
  }

  // Every recorded point lies on the circle of half the radius about the midpoint of the centre
  // and the fixed end.
  static void ExpectOnHalfCircle(const SketchObject& locus, Vec2 centre, Vec2 fixed, double radius) {
    const Vec2 about = Scale(Add(centre, fixed), 0.5);
    std::uint32_t checked = VisitRecordedSamples(LocusIf(locus.payload)->records, [&](const VisitedSample& v) {
      EXPECT_NEAR(Distance(v.sample->point, about), radius / 2, 1e-9) << "sample " << v.index;
    });
    EXPECT_EQ(checked, LocusIf(locus.payload)->records.count);
  }
};

TEST_F(LociTest, MidpointOfASegmentEndOnACircleTracesTheHalfCircleAndPutsEverythingBack) {
  MidpointSketch s = BuildMidpointSketch();
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  SketchObject* locus = Locus(s.m, s.circle, s.d);
  ASSERT_NE(locus, nullptr);
  EXPECT_TRUE(locus->Exists());
  EXPECT_EQ(locus->kind, Kind::kLocusOfPoint);
  const LocusPayload& payload = *LocusIf(locus->payload);
  EXPECT_EQ(payload.sampleCount, TheEngine().preferences.locusSamples);
  EXPECT_EQ(payload.records.count, static_cast<std::uint32_t>(payload.sampleCount));
  ExpectOnHalfCircle(*locus, {200, 200}, {400, 400}, 100);
  // The parents: traced, path, driver, then the chain ending with the traced object.
  ASSERT_EQ(locus->ParentCount(), 5u);
  EXPECT_EQ(locus->Parent(3), s.segment);
  EXPECT_EQ(locus->Parent(4), s.m);
  // Sampling left every object exactly as it was.
  std::vector<test::ObjectState> after = test::Snapshot(sketch());
  after.pop_back();
  EXPECT_EQ(after, before);
  EXPECT_EQ(At(s.d), (Vec2{300, 200}));

  // Dragging the fixed end resamples the locus about the new midpoint.
  MovePoint(s.f, 100, 500);
  RecomputeObject(sketch(), *locus, nullptr, true);
  ExpectOnHalfCircle(*locus, {200, 200}, {100, 500}, 100);
  EXPECT_EQ(At(s.d), (Vec2{300, 200}));
}

// The samples of a locus as a run that recomputes every object of the chain in full at each
// sample (screen geometry included) records them.
struct FullRun {
  Sketch* sketch;
  const SketchObject* locus;
  SketchObject* driver;
  const SketchObject* traced;
  SampleRecords* records;
};

void RecordAfterFullRecompute(void* context, double, double x, double y, int exists) {
  auto& run = *static_cast<FullRun*>(context);
  if (exists) {
    PlaceDriver(*run.driver, x, y);
  } else {
    run.driver->exists = 0;
  }
  RecomputeLocusChain(*run.sketch, *run.locus);
  RecordSample(*run.records, *run.traced);
}

SampleRecords SampledInFull(Sketch& sketch, const SketchObject& locus) {
  const LocusPayload& payload = *LocusIf(locus.payload);
  SketchObject& driver = *locus.Parent(kLocusDriver);
  SampleRecords records;
  EXPECT_EQ(PrepareSampleRecords(records, payload.records.tracedClass, payload.records.capacity, payload.records.colour,
                                 payload.records.closed),
            kOk);
  BeginSampling(records);
  const DriverState saved = SaveDriver(driver);
  {
    SamplingScope scope;
    FullRun run{&sketch, &locus, &driver, locus.Parent(kLocusTraced), &records};
    EXPECT_TRUE(SamplePath(*locus.Parent(kLocusPath), payload.sampleCount, payload.rangeLow, payload.rangeHigh,
                           RecordAfterFullRecompute, &run));
    FinishSampling(records);
    RestoreDriver(driver, saved);
    RecomputeLocusChain(sketch, locus);
  }
  return records;
}

// Sampling leaves the screen geometry of the chain's inner objects as it was at each sample: the
// samples (points, bounds, joins, shapes) are exactly those of a run that recomputes everything,
// and afterwards every object, its bounds included, is as it was.
TEST_F(LociTest, SamplesMatchARunThatRecomputesEveryChainObjectInFull) {
  MidpointSketch s = BuildMidpointSketch();
  // A circle about the midpoint through F, the perpendicular to the segment at the midpoint, and
  // where that perpendicular meets a fixed line: chains through circles and lines.
  SketchObject* around = Make(C::kCircleByCentreAndPoint, {s.m, s.f});
  SketchObject* perpendicular = Make(C::kPerpendicular, {s.m, s.segment});
  SketchObject* fixed = Make(C::kSegment, {Point(-3000, 600), Point(3000, 650)});
  SketchObject* meet = Make(C::kIntersectStraights, {perpendicular, fixed});
  ASSERT_TRUE(meet->Exists());
  struct Bounds {
    Rect16 bounds, extent;
    bool operator==(const Bounds&) const = default;
  };
  auto boundsOf = [this] {
    std::vector<Bounds> all;
    for (const SketchObject* o : sketch().Objects()) all.push_back({o->bounds, o->extentBounds});
    return all;
  };
  // Every object but the new locus (the last one) as it was, bounds included.
  auto expectUnchanged = [&](const std::vector<test::ObjectState>& before, const std::vector<Bounds>& boundsBefore) {
    std::vector<test::ObjectState> after = test::Snapshot(sketch());
    after.pop_back();
    EXPECT_EQ(after, before);
    std::vector<Bounds> boundsAfter = boundsOf();
    boundsAfter.pop_back();
    EXPECT_EQ(boundsAfter, boundsBefore);
  };
  for (SketchObject* traced : {s.m, s.segment, around, perpendicular, meet}) {
    SCOPED_TRACE(static_cast<int>(traced->objectClass));
    const std::vector<test::ObjectState> before = test::Snapshot(sketch());
    const std::vector<Bounds> boundsBefore = boundsOf();
    SketchObject* locus = Locus(traced, s.circle, s.d);
    ASSERT_NE(locus, nullptr);
    ASSERT_TRUE(locus->Exists());
    const SampleRecords& records = LocusIf(locus->payload)->records;
    EXPECT_GT(records.count, 10u);
    EXPECT_TRUE(SampledInFull(sketch(), *locus) == records);
    expectUnchanged(before, boundsBefore);
    // Resampled after a move of the fixed end, still the same.
    MovePoint(s.f, 380, 430);
    EXPECT_TRUE(SampledInFull(sketch(), *locus) == records);
    MovePoint(s.f, 400, 400);
  }

  // A locus whose chain holds another locus and a point on it: at every sample the other locus
  // samples its own chain, and the point runs that chain once more and puts it back in full.
  SketchObject* spare = Make(C::kCircleByCentreAndPoint, {Point(500, 300), Point(540, 300)});
  SketchObject* e = PointOn(spare, 1);
  SketchObject* innerTraced = Make(C::kMidpoint, {Make(C::kSegment, {s.d, e})});
  SketchObject* inner = Locus(innerTraced, s.circle, s.d);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(SetLocusSampleCount(sketch(), *inner, 40), kOk);
  SketchObject* onInner = Make(C::kPointOnPath, {inner}, EncodeParameter(kPathCurve, PathParameter{0.25, 0, 1, 0}));
  SketchObject* traced = Make(C::kMidpoint, {Make(C::kSegment, {onInner, e})});
  ASSERT_TRUE(traced->Exists());
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  const std::vector<Bounds> boundsBefore = boundsOf();
  SketchObject* outer = Locus(traced, spare, e);
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(SampledInFull(sketch(), *outer) == LocusIf(outer->payload)->records);
  expectUnchanged(before, boundsBefore);
}

// A sampling run works out once what each sample does to each object of the chain; what it records
// is still what a full run records when an object of the chain exists at some samples only (where
// the moving segment crosses a fixed one, taking its dependents with it) and when one shows a label
// (its screen geometry is then kept up to date and the label placed at every sample).
TEST_F(LociTest, ChainsWithObjectsThatComeAndGoOrShowLabelsSampleAsAFullRunDoes) {
  MidpointSketch s = BuildMidpointSketch();
  SketchObject* crossing = Make(C::kSegment, {Point(150, 250), Point(450, 250)});
  SketchObject* cross = Make(C::kIntersectStraights, {s.segment, crossing});
  ASSERT_TRUE(cross->Exists());
  SketchObject* traced = Make(C::kMidpoint, {Make(C::kSegment, {cross, s.f})});
  SketchObject* locus = Locus(traced, s.circle, s.d);
  ASSERT_NE(locus, nullptr);
  const SampleRecords& records = LocusIf(locus->payload)->records;
  for (const bool labelled : {false, true}) {
    SCOPED_TRACE(labelled);
    s.segment->label.shown = labelled;
    cross->label.shown = labelled;
    const std::vector<test::ObjectState> before = test::Snapshot(sketch());
    RecomputeObject(sketch(), *locus, nullptr, true);
    std::uint32_t missing = 0;
    for (std::uint32_t i = 0; i < records.count; ++i) missing += records.samples[i].exists ? 0 : 1;
    EXPECT_GT(missing, 10u);
    EXPECT_LT(missing, records.count - 10);
    EXPECT_TRUE(SampledInFull(sketch(), *locus) == records);
    EXPECT_EQ(test::Snapshot(sketch()), before);
  }
}

TEST_F(LociTest, SelectionsThatDoNotDefineALocusAreRefused) {
  MidpointSketch s = BuildMidpointSketch();
  SketchObject* loose = Point(10, 10);
  SketchObject* onSegment = PointOn(s.segment, 0.5);
  struct Case {
    const char* what;
    SketchObject *traced, *path, *driver;
  };
  const Case kCases[] = {
      {"the traced object does not depend on the driver", loose, s.circle, s.d},
      {"the path depends on the driver", onSegment, s.segment, s.d},
      {"the driver itself is traced", s.d, s.circle, s.d},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::size_t count = test::Order(sketch()).size();
    EXPECT_EQ(ConstructLocus(sketch(), c.traced, c.path, c.driver).result, kErrNoLocus);
    EXPECT_FALSE(DefinesLocus(sketch(), c.traced, c.path, c.driver));
    EXPECT_EQ(test::Order(sketch()).size(), count);
  }
  EXPECT_TRUE(DefinesLocus(sketch(), s.m, s.circle, s.d));
  EXPECT_TRUE(DefinesLocus(sketch(), s.segment, s.circle, s.d));
}

TEST_F(LociTest, SampleCountsAreClampedAndStepped) {
  const std::int32_t maximum = TheEngine().preferences.maxSamples;
  struct Case {
    std::int64_t requested;
    std::int32_t given;
  };
  const Case kCases[] = {{5, 10}, {-3, 10}, {10, 10}, {11, 11}, {maximum, maximum}, {maximum + 1LL, maximum}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(ClampSampleCount(c.requested, maximum), c.given);
  }
  EXPECT_EQ(RaisedSampleCount(100), 133);
  EXPECT_EQ(LoweredSampleCount(100), 75);
  EXPECT_EQ(RaisedSampleCount(7), 9);  // 9.31 truncated

  MidpointSketch s = BuildMidpointSketch();
  SketchObject* locus = Locus(s.m, s.circle, s.d);
  ASSERT_NE(locus, nullptr);
  ASSERT_EQ(SetLocusSampleCount(sketch(), *locus, 5), kOk);
  EXPECT_EQ(LocusIf(locus->payload)->records.count, 10u);
  ASSERT_EQ(SetLocusSampleCount(sketch(), *locus, RaisedSampleCount(10)), kOk);
  EXPECT_EQ(LocusIf(locus->payload)->sampleCount, 13);
  ExpectOnHalfCircle(*locus, {200, 200}, {400, 400}, 100);
  EXPECT_EQ(At(s.d), (Vec2{300, 200}));
}

TEST_F(LociTest, ADriverOnALineWidensTheSampledRangeToWhereItIs) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  SketchObject* line = Make(C::kLine, {a, b});
  SketchObject* d = PointOn(line, 0.5);
  SketchObject* e = Point(150, 300);
  SketchObject* m = Make(C::kMidpoint, {Make(C::kSegment, {d, e})});
  SketchObject* locus = Locus(m, line, d);
  ASSERT_NE(locus, nullptr);
  const LocusPayload& payload = *LocusIf(locus->payload);
  // Move the driver beyond the visible range and resample.
  const double far = payload.rangeHigh + 40;
  ASSERT_EQ(EncodeParameter(kPathLine, PathParameter{far, 0, 1, 0}).size(), 2u);
  d->constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(EncodeParameter(kPathLine, PathParameter{far, 0, 1, 0})));
  RecomputeObject(sketch(), *d, nullptr, true);
  RecomputeObject(sketch(), *m->Parent(0), nullptr, true);
  RecomputeObject(sketch(), *m, nullptr, true);
  RecomputeObject(sketch(), *locus, nullptr, true);
  EXPECT_NEAR(payload.rangeHigh, far, 1e-9);
  // The last sample is the driver's own place: the traced midpoint as it is now.
  const SampleRecords& records = payload.records;
  EXPECT_NEAR(records.samples[records.count - 1].point.x, m->point().x, 1e-6);
  EXPECT_NEAR(records.samples[records.count - 1].point.y, m->point().y, 1e-6);
}

TEST_F(LociTest, APointOnALocusRunsTheChainAndStaysOnIt) {
  MidpointSketch s = BuildMidpointSketch();
  SketchObject* locus = Locus(s.m, s.circle, s.d);
  ASSERT_NE(locus, nullptr);
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  for (double t : {0.0, 0.125, 0.5, 0.9}) {
    SCOPED_TRACE(t);
    SketchObject* on = Make(C::kPointOnPath, {locus}, EncodeParameter(kPathCurve, PathParameter{t, 0, 1, 0}));
    ASSERT_NE(on, nullptr);
    ASSERT_TRUE(on->Exists());
    // t stands for the driver's angle 2 pi t on the circle.
    const double angle = 2 * std::numbers::pi * t;
    const Vec2 driverThere{200 + 100 * std::cos(angle), 200 - 100 * std::sin(angle)};
    EXPECT_NEAR(At(on).x, (driverThere.x + 400) / 2, 1e-9);
    EXPECT_NEAR(At(on).y, (driverThere.y + 400) / 2, 1e-9);
  }
  std::vector<test::ObjectState> after = test::Snapshot(sketch());
  after.resize(before.size());
  EXPECT_EQ(after, before);
}

TEST_F(LociTest, EnvelopesAndCirclesRecordTheirShapes) {
  MidpointSketch s = BuildMidpointSketch();
  SketchObject* segmentLocus = Locus(s.segment, s.circle, s.d);
  ASSERT_NE(segmentLocus, nullptr);
  const SampleRecords& records = LocusIf(segmentLocus->payload)->records;
  EXPECT_EQ(segmentLocus->kind, Kind::kLocus);
  EXPECT_EQ(records.shape, kShapeStraight);
  EXPECT_EQ(records.count, static_cast<std::uint32_t>(DefaultSampleCount(ObjectClass::kStraight, TheEngine().preferences)));
  // Every recorded segment runs from a point of the circle to F.
  VisitRecordedSamples(records, [&](const VisitedSample& v) {
    const StraightPayload& seg = std::get<StraightPayload>(*v.shape);
    EXPECT_NEAR(Distance({seg.x1, seg.y1}, {200, 200}), 100, 1e-9);
    EXPECT_EQ((Vec2{seg.x2, seg.y2}), (Vec2{400, 400}));
  });
}

TEST_F(LociTest, AFailedSampleBufferLeavesTheSketchAsItWas) {
  MidpointSketch s = BuildMidpointSketch();
  const std::vector<test::ObjectState> before = test::Snapshot(sketch());
  SetSampleAllocationFailsForTesting(true);
  const ConstructOutcome outcome = ConstructLocus(sketch(), s.m, s.circle, s.d);
  SetSampleAllocationFailsForTesting(false);
  EXPECT_EQ(outcome.result, kErrNoMemory);
  EXPECT_EQ(outcome.object, nullptr);
  EXPECT_EQ(test::Snapshot(sketch()), before);
  test::CheckStructure(sketch());

  SketchObject* locus = Locus(s.m, s.circle, s.d);
  ASSERT_NE(locus, nullptr);
  const LocusPayload kept = *LocusIf(locus->payload);
  SetSampleAllocationFailsForTesting(true);
  EXPECT_EQ(SetLocusSampleCount(sketch(), *locus, 500), kErrNoMemory);
  SetSampleAllocationFailsForTesting(false);
  EXPECT_EQ(*LocusIf(locus->payload), kept);
}

}  // namespace
}  // namespace plinthora
