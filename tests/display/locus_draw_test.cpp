/*
 * Checks how the recorded samples of a locus are drawn. Records must be prepared for an object
 * class and a sample count, then used in the order BeginSampling, one RecordSample after each move
 * of the driving point, FinishSampling, and finally DrawSampleRecords onto a recording surface.
 */
#include "display/locus_draw.h"

#include <gtest/gtest.h>

#include "display/recording_surface.h"
#include "geometry/locus_shapes.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

class LocusDrawTest : public test::SketchTest {
 protected:
  DrawContext context;
  test::RecordingSurface surface;
};

TEST_F(LocusDrawTest, PointSamplesDrawOnePolylinePerJoinedRun) {
  SketchObject* p = Point(0, 0);
  // The steps of 10 are joined, while the 400-pixel jump between the third and fourth samples is
  // expected to start a new polyline.
  const std::vector<Vec2> positions{{0, 0}, {10, 0}, {20, 0}, {20, 400}, {30, 400}, {40, 400}};
  SampleRecords records;
  ASSERT_EQ(PrepareSampleRecords(records, ObjectClass::kPoint, 6, false, false), kOk);
  BeginSampling(records);
  for (Vec2 at : positions) {
    MovePoint(p, at.x, at.y);
    RecordSample(records, *p);
  }
  FinishSampling(records);
  DrawSampleRecords(surface, context, *p, records);
  std::vector<std::vector<ScreenPoint>> runs;
  for (const test::DrawCall& call : surface.calls)
    if (call.op == test::DrawCall::Op::kPolyline) runs.push_back(call.points);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::vector<ScreenPoint>{{0, 0}, {10, 0}, {20, 0}}));
  EXPECT_EQ(runs[1], (std::vector<ScreenPoint>{{20, 400}, {30, 400}, {40, 400}}));
}

TEST_F(LocusDrawTest, CirclesDrawEverySample) {
  SketchObject* centre = Point(100, 100);
  SketchObject* rim = Point(150, 100);
  SketchObject* circle = Make(Construction::kCircleByCentreAndPoint, {centre, rim});
  SampleRecords records;
  ASSERT_EQ(PrepareSampleRecords(records, ObjectClass::kCircle, 3, false, false), kOk);
  BeginSampling(records);
  for (double r : {10.0, 20.0, 30.0}) {
    MovePoint(rim, 100 + r, 100);
    RecordSample(records, *circle);
  }
  FinishSampling(records);
  DrawSampleRecords(surface, context, *circle, records);
  std::vector<int> radii;
  for (const test::DrawCall& call : surface.calls)
    if (call.op == test::DrawCall::Op::kEllipse) radii.push_back((call.box.right - call.box.left - 1) / 2);
  EXPECT_EQ(radii, (std::vector<int>{10, 20, 30}));
}

}  // namespace
}  // namespace plinthora
