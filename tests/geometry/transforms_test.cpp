/*
 * Tests the transformation commands and the point maps beneath them: rotation, reflection,
 * dilation and translation by fixed or marked amounts. The fixture selects the objects, runs
 * TransformSelection and records the last question the command asks through a callback whose
 * answer each test chooses. Marks for a centre, mirror, angle, distance, ratio or vector are set
 * beforehand with Mark and MarkObjects. Other tests apply the maps directly to TransformRecord
 * values, compute records for measured amounts from a supplied value, check that inverse and
 * identity chains return existing objects, and save and reload a fixed amount's construction data.
 */
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/construction_table.h"
#include "core/transfer.h"
#include "geometry/angles.h"
#include "geometry/arcs.h"
#include "core/marks.h"
#include "geometry/point_maps.h"
#include "geometry/transform_commands.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::RandomPlane;
using test::ScaleOf;

constexpr double kPi = std::numbers::pi;

class Transforms : public test::SketchTest {
 public:
  // Fixed rotation angles in these tests are typed in degrees.
  Transforms() { sketch().options.angleUnit = kUnitDegrees; }

  // Runs a Transform command on `objects`, answering questions with `answer`.
  BatchOutcome Apply(TransformKind kind, std::vector<SketchObject*> objects, bool answer = true) {
    // Transform commands act on the selection, so it is replaced with exactly `objects`.
    DeselectAll(sketch());
    for (SketchObject* object : objects) Select(sketch(), *object);
    // Reset so that a run asking nothing leaves kOk.
    asked = kOk;
    return TransformSelection(sketch(), kind, {}, [this, answer](Result question) {
      asked = question;
      // The answer decides whether the command goes on after a question.
      return answer;
    });
  }

  SketchObject* RotateFixed(SketchObject* object, double degrees) {
    sketch().transformValues.rotateMarked = false;
    // rotateAngle is held in radians, so the degrees are converted here.
    sketch().transformValues.rotateAngle = degrees * kPi / 180;
    BatchOutcome outcome = Apply(TransformKind::kRotate, {object});
    EXPECT_EQ(outcome.result, kOk);
    // The first image, or nullptr when the command made none.
    return outcome.results.empty() ? nullptr : outcome.results.front();
  }

  // The last question the command asked, or kOk.
  Result asked = kOk;
};

TEST_F(Transforms, VariantTableMatchesTheConstructionTable) {
  // Each variant's table entry must lead to a construction that maps back to the same variant,
  // both through its info and through TransformVariantOf.
  for (int variant = 0; variant < kTransformVariantCount; ++variant) {
    SCOPED_TRACE(variant);
    const Construction construction = kTransformVariantTable[static_cast<std::size_t>(variant)].construction;
    EXPECT_EQ(ConstructionInfoOf(construction).transformVariant, variant);
    EXPECT_EQ(TransformVariantOf(construction), variant);
    // Transformations by fixed amounts, and only they, move their data through a transfer routine.
    const bool fixed = FixedDataWords(variant) > 0;
    if (variant < 19) {
      EXPECT_EQ(ConstructionInfoOf(construction).transferData != nullptr, fixed);
    }
    // Transformations by marked amounts have one parent per used role (slot groups count their
    // points), matching their parent responses: the pre-image answers with 1.
    if (variant < 19) {
      EXPECT_EQ(ConstructionInfoOf(construction).Response(0, 0), 1);
    }
  }
}

TEST(PointMaps, RandomInvariants) {
  RandomPlane random(51);
  // Five thousand random configurations, with points within ±1000 and turns within ±π.
  for (int i = 0; i < 5000; ++i) {
    SCOPED_TRACE(i);
    const Vec2 p = random.PointIn(), q = random.PointIn(), centre = random.PointIn();
    const double theta = random.Coordinate(kPi);
    TransformRecord rotation;
    rotation.cx = centre.x;
    rotation.cy = centre.y;
    rotation.s = std::sin(theta);
    // The record holds the sine and cosine of the turn rather than the angle.
    rotation.c = std::cos(theta);
    const PointMap& rotate = PointMapFor(MapType::kRotate);
    const Vec2 rp = rotate.point(p, rotation);
    const double scale = ScaleOf({p.x, p.y, centre.x, centre.y});
    EXPECT_NEAR(Distance(rp, centre), Distance(p, centre), 1e-9 * scale);
    // AngleBetween from p about the centre to its image measures the turn itself.
    EXPECT_NEAR(AngleBetween(p, centre, rp).angle, theta, 1e-9);
    // A direction angle turns by the same amount.
    EXPECT_NEAR(std::remainder(rotate.angle(DirectionAngle(centre, p), rotation) - DirectionAngle(centre, rp), 2 * kPi), 0, 1e-9);
    // Rotating back is the identity.
    TransformRecord back = rotation;
    // Negating the sine while keeping the cosine turns by -θ.
    back.s = -back.s;
    const Vec2 again = rotate.point(rp, back);
    EXPECT_NEAR(again.x, p.x, 1e-9 * scale);
    EXPECT_NEAR(again.y, p.y, 1e-9 * scale);

    TransformRecord mirror;
    const Vec2 a = random.PointIn(), b = random.PointIn();
    mirror.ax = a.x;
    mirror.ay = a.y;
    mirror.bx = b.x;
    mirror.by = b.y;
    const PointMap& reflect = PointMapFor(MapType::kReflect);
    const Vec2 fp = reflect.point(p, mirror), fq = reflect.point(q, mirror);
    const double mirrorScale = ScaleOf({p.x, p.y, q.x, q.y, a.x, a.y, b.x, b.y});
    EXPECT_NEAR(Distance(fp, fq), Distance(p, q), 1e-9 * mirrorScale) << "an isometry";
    // A point on the line through a and b, up to two lengths either side of a.
    const Vec2 onMirror = Add(a, Scale(Sub(b, a), random.Coordinate(2)));
    EXPECT_LE(Distance(reflect.point(onMirror, mirror), onMirror), 1e-9 * mirrorScale) << "fixes the mirror";
    EXPECT_LE(Distance(reflect.point(fp, mirror), p), 1e-9 * mirrorScale) << "an involution";
    // The reflected direction of p seen from a is the direction of p's image.
    const double reflected = reflect.angle(DirectionAngle(a, p), mirror);
    EXPECT_NEAR(std::remainder(reflected - DirectionAngle(a, fp), 2 * kPi), 0, 1e-9);

    TransformRecord dilation;
    dilation.cx = centre.x;
    dilation.cy = centre.y;
    // Factors come from [-5, 5), so negative ones are included.
    dilation.scale = random.Coordinate(5);
    const PointMap& dilate = PointMapFor(MapType::kDilate);
    const Vec2 dp = dilate.point(p, dilation);
    // The tolerance grows with the largest factor size, 5.
    EXPECT_NEAR(Distance(dp, centre), std::fabs(dilation.scale) * Distance(p, centre), 1e-9 * scale * 5);
    // Directions seen from the centre follow the image (a negative factor turns them around).
    if (Distance(p, centre) > 1 && std::fabs(dilation.scale) > 1e-3) {
      EXPECT_NEAR(std::remainder(dilate.angle(DirectionAngle(centre, p), dilation) - DirectionAngle(centre, dp), 2 * kPi), 0, 1e-9);
    }
  }
}

TEST(PointMaps, ExactQuarterAndHalfTurns) {
  TransformRecord r;
  r.cx = 10;
  r.cy = 20;
  const PointMap& rotate = PointMapFor(MapType::kRotate);
  struct Case {
    double s, c;
    Vec2 image;
    double angle;
  };
  // From (110, 20), 100 to the right of the centre; s > 0 turns clockwise on the screen.
  const Case cases[] = {{1, 6.123233995736766e-17, {10, 120}, kPi / 2},
                        {-1, 6.123233995736766e-17, {10, -80}, -kPi / 2},
                        {1.2246467991473532e-16, -1, {-90, 20}, kPi},
                        {0, 1, {110, 20}, 0}};
  // EXPECT_EQ demands exact results, so a tiny cosine next to a sine of ±1 must not move the image
  // off (10, 120) or (10, -80).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    r.s = c.s;
    r.c = c.c;
    EXPECT_EQ(rotate.point({110, 20}, r), c.image);
    // A direction angle of 0.25 must turn by exactly the rotation angle.
    EXPECT_EQ(rotate.angle(0.25, r), 0.25 + c.angle);
  }
}

TEST_F(Transforms, RotationByTheMarkedAngleKeepsDistancesToTheCentre) {
  RandomPlane random(52);
  SketchObject* centre = Point(300, 200);
  SketchObject* first = Point(100, 100);
  SketchObject* vertex = Point(0, 0);
  SketchObject* last = Point(-30, 90);
  // Marking the centre makes the command rotate about (300, 200) instead of choosing a centre
  // itself.
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  // The marked angle runs from first, through vertex, to last.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{first, vertex, last}));
  sketch().transformValues.rotateMarked = true;
  std::vector<SketchObject*> points;
  for (int i = 0; i < 500; ++i) points.push_back(Point(random.Coordinate(), random.Coordinate()));
  const BatchOutcome outcome = Apply(TransformKind::kRotate, points);
  ASSERT_EQ(outcome.result, kOk);
  ASSERT_EQ(outcome.results.size(), points.size());
  // The turn the images should make, measured from the marked points themselves.
  const double marked = AngleBetween(At(first), At(vertex), At(last)).angle;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const SketchObject* image = outcome.results[i];
    // Images built from a marked angle depend on the three angle points, not on a stored value.
    ASSERT_EQ(image->construction, Construction::kRotateByAnglePoints);
    ASSERT_TRUE(image->Exists());
    EXPECT_NEAR(Distance(At(image), At(centre)), Distance(At(points[i]), At(centre)), 1e-9 * 1000);
    EXPECT_NEAR(AngleBetween(At(points[i]), At(centre), At(image)).angle, marked, 1e-9);
  }
  // Moving the angle's last point to the vertex makes the angle undefined: the images vanish.
  MovePoint(last, 0, 0);
  EXPECT_FALSE(outcome.results.front()->Exists());
  EXPECT_EQ(NonExistenceReason(*outcome.results.front()).item, 14);
}

TEST_F(Transforms, ImagesOfInverseTransformationsAreTheOriginal) {
  RandomPlane random(53);
  SketchObject* centre = Point(10, -20);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  // Each round uses a fresh point, and every one rotates about the marked centre.
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    SketchObject* p = Point(random.Coordinate(), random.Coordinate());
    const double degrees = random.Coordinate(180);
    // A zero turn is refused as a zero rotation, so near-zero angles are skipped.
    if (std::fabs(degrees) < 1e-6) continue;
    SketchObject* turned = RotateFixed(p, degrees);
    // Rotating the image by the negative angle must land back on p.
    SketchObject* back = RotateFixed(turned, -degrees);
    ASSERT_NE(back, nullptr);
    EXPECT_LE(Distance(At(back), At(p)), 1e-9 * 1000);

    TransformDialogValues& values = sketch().transformValues;
    values.dilateMarked = false;
    values.dilateNumerator = random.Positive(0.1, 5);
    values.dilateDenominator = random.Positive(0.1, 5);
    SketchObject* scaled = Apply(TransformKind::kDilate, {p}).results.front();
    // Swapping numerator and denominator inverts the ratio.
    std::swap(values.dilateNumerator, values.dilateDenominator);
    SketchObject* unscaled = Apply(TransformKind::kDilate, {scaled}).results.front();
    // The ratio can reach 5 / 0.1 = 50, so the tolerance is fifty times larger.
    EXPECT_LE(Distance(At(unscaled), At(p)), 1e-9 * 1000 * 50);

    values.translateMode = TransformDialogValues::kRectangular;
    values.horizontalMarked = values.verticalMarked = false;
    // Both distances are optional values and are set explicitly here.
    values.horizontalDistance = random.Coordinate();
    values.verticalDistance = random.Coordinate();
    SketchObject* moved = Apply(TransformKind::kTranslate, {p}).results.front();
    // Negating both distances reverses the move.
    values.horizontalDistance = -*values.horizontalDistance;
    values.verticalDistance = -*values.verticalDistance;
    SketchObject* returned = Apply(TransformKind::kTranslate, {moved}).results.front();
    EXPECT_LE(Distance(At(returned), At(p)), 1e-9 * 1000);
  }
}

TEST_F(Transforms, IdentityImagesAreThePreImageItself) {
  SketchObject* centre = Point(0, 0);
  SketchObject* p = Point(50, 10);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  // A whole turn is the identity, so the pre-image itself comes back and no object is made.
  EXPECT_EQ(RotateFixed(p, 360), p) << "a whole turn";
  SketchObject* quarter = RotateFixed(p, 90);
  SketchObject* half = RotateFixed(quarter, 90);
  SketchObject* threeQuarters = RotateFixed(half, 90);
  // Three quarter turns give a new object, and a fourth must return to p.
  EXPECT_NE(threeQuarters, p);
  EXPECT_EQ(RotateFixed(threeQuarters, 90), p) << "four quarter turns about the same centre";
  // half is the 180 degree image of p, so one more half turn must return p.
  EXPECT_EQ(RotateFixed(half, 180), p) << "two half turns";
  EXPECT_EQ(RotateFixed(p, 90), quarter) << "the same rotation is found, not made again";
  // About another centre the chain does not add up.
  SketchObject* elsewhere = Point(500, 500);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *elsewhere, false));
  EXPECT_NE(RotateFixed(threeQuarters, 90), p);

  // A mirror through (0, 100) and (100, 0).
  SketchObject* mirror = Make(C::kLine, {Point(0, 100), Point(100, 0)});
  ASSERT_TRUE(Mark(sketch(), kMarkMirror, *mirror, false));
  SketchObject* reflected = Apply(TransformKind::kReflect, {p}).results.front();
  EXPECT_NE(reflected, p);
  EXPECT_EQ(Apply(TransformKind::kReflect, {reflected}).results.front(), p) << "a reflection of a reflection";
}

TEST_F(Transforms, ArcsAndCirclesUnderReflectionAndNegativeDilation) {
  // A non-degenerate arc through three points.
  SketchObject* arc = Make(C::kArcThroughPoints, {Point(100, 0), Point(170, -70), Point(200, 100)});
  ASSERT_TRUE(arc->Exists());
  SketchObject* mirror = Make(C::kLine, {Point(-50, -300), Point(10, 400)});
  ASSERT_TRUE(Mark(sketch(), kMarkMirror, *mirror, false));
  SketchObject* reflected = Apply(TransformKind::kReflect, {arc}).results.front();
  ASSERT_TRUE(reflected->Exists());
  // The same mirror as a plain record, so the image can be compared with the map applied directly.
  TransformRecord record;
  record.ax = -50;
  record.ay = -300;
  record.bx = 10;
  record.by = 400;
  const PointMap& reflect = PointMapFor(MapType::kReflect);
  const ArcPayload& a = arc->arc();
  const ArcPayload& r = reflected->arc();
  // Reflection reverses the orientation, so the image's start is the image of the arc's end, and
  // the other way round.
  EXPECT_EQ(r.orientation, -a.orientation);
  EXPECT_LE(Distance(r.start, reflect.point(a.end, record)), 1e-9 * 1000) << "end points exchanged";
  EXPECT_LE(Distance(r.end, reflect.point(a.start, record)), 1e-9 * 1000);
  EXPECT_LE(Distance({r.cx, r.cy}, reflect.point({a.cx, a.cy}, record)), 1e-9 * 1000);
  // The middle of the arc maps into the middle of the image.
  Vec2 middle, imageMiddle;
  ASSERT_TRUE(ArcPointAtParameter(*arc, 0.5, middle));
  ASSERT_TRUE(ArcPointAtParameter(*reflected, 0.5, imageMiddle));
  EXPECT_LE(Distance(imageMiddle, reflect.point(middle, record)), 1e-9 * 1000);

  SketchObject* centre = Point(20, 30);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  TransformDialogValues& values = sketch().transformValues;
  values.dilateMarked = false;
  // A factor of -1 is a half turn about (20, 30).
  values.dilateNumerator = -1;
  values.dilateDenominator = 1;
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(100, 100), Point(150, 100)});
  const BatchOutcome dilated = Apply(TransformKind::kDilate, {circle, arc});
  ASSERT_EQ(dilated.results.size(), 2u);
  const CirclePayload& c = dilated.results[0]->circle();
  EXPECT_EQ(c.radius, 50) << "a circle keeps a positive radius";
  // (100, 100) maps to 2 × (20, 30) - (100, 100) = (-60, -40), and the radius stays 50 rather than
  // -50.
  EXPECT_EQ((Vec2{c.cx, c.cy}), (Vec2{-60, -40}));
  const ArcPayload& d = dilated.results[1]->arc();
  // Arc ends map the same way, to (40 - x, 60 - y), with start still mapping to start.
  EXPECT_LE(Distance(d.start, {40 - a.start.x, 60 - a.start.y}), 1e-9 * 1000) << "end points go through the centre";
  EXPECT_LE(Distance(d.end, {40 - a.end.x, 60 - a.end.y}), 1e-9 * 1000);
}

TEST_F(Transforms, MeasuredAmountsFollowTheirValues) {
  SketchObject* centre = Point(0, 0);
  // The angle's first arm has no length, so it has no value.
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(0, 0);
  SketchObject* angle = Make(C::kMeasureAngle, {a, b, centre});
  // A length between a and b, both at (0, 0). It is marked later as a distance and then as a
  // ratio.
  SketchObject* distance = Make(C::kMeasureLength, {a, b});
  SketchObject* p = Point(100, 0);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{angle}));
  // Rotations use the marked angle instead of rotateAngle.
  sketch().transformValues.rotateMarked = true;
  // Without a value the image is made anyway (after the question) and does not exist.
  const BatchOutcome rotated = Apply(TransformKind::kRotate, {p});
  // The fixture's default answer, true, lets the command carry on after the question.
  EXPECT_EQ(asked, kQuestionUndefinedAngle);
  ASSERT_EQ(rotated.results.size(), 1u);
  SketchObject* image = rotated.results.front();
  EXPECT_EQ(image->construction, Construction::kRotateByMeasuredAngle);
  EXPECT_FALSE(image->Exists());
  // Once the measurement says 90 degrees, the point to the right of the centre goes above it.
  TransformRecord record;
  const std::vector<SketchObject*> parents(image->parents.begin(), image->parents.end());
  // The callback supplies the measurement's value, 90, in place of the undefined one the sketch
  // holds.
  ASSERT_TRUE(ComputeTransform(sketch(), *image, parents, record, [](const SketchObject&) { return std::optional<double>(90); }));
  // 90 degrees takes (100, 0) to (0, -100), up on the screen.
  EXPECT_EQ(PointMapFor(MapType::kRotate).point({100, 0}, record), (Vec2{0, -100}));
  // A marked distance of 2 cm (polar, fixed angle of 90 degrees) moves up by 2 cm.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kDistance, std::vector<SketchObject*>{distance}));
  TransformDialogValues& values = sketch().transformValues;
  values.translateMode = TransformDialogValues::kPolar;
  values.polarAngleMarked = false;
  // A polar translation at a fixed angle of 90 degrees, by the marked distance.
  values.polarDistanceMarked = true;
  values.translateAngle = kPi / 2;
  SketchObject* moved = Apply(TransformKind::kTranslate, {p}).results.front();
  EXPECT_EQ(moved->construction, Construction::kTranslatePolarMarkedDistance);
  const std::vector<SketchObject*> movedParents(moved->parents.begin(), moved->parents.end());
  ASSERT_TRUE(ComputeTransform(sketch(), *moved, movedParents, record, [](const SketchObject&) { return std::optional<double>(2); }));
  EXPECT_NEAR(record.tx, 0, 1e-9);
  // 2 cm at 96 pixels per 2.54 cm is about 75.6 pixels, and moving up makes y negative.
  EXPECT_NEAR(record.ty, -2 * 96 / 2.54, 1e-9);
  // Scale factors of zero leave only points.
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kRatio, std::vector<SketchObject*>{distance}));
  // Dilation by the marked ratio, which is the same length measurement marked again.
  values.dilateMarked = true;
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(10, 10), Point(20, 10)});
  const BatchOutcome scaled = Apply(TransformKind::kDilate, {p, circle});
  ASSERT_EQ(scaled.results.size(), 2u);
  auto zero = [](const SketchObject&) { return std::optional<double>(0); };
  const std::vector<SketchObject*> pointParents(scaled.results[0]->parents.begin(), scaled.results[0]->parents.end());
  const std::vector<SketchObject*> circleParents(scaled.results[1]->parents.begin(), scaled.results[1]->parents.end());
  // A zero factor still gives a record for the point's image but is refused for the circle's.
  EXPECT_TRUE(ComputeTransform(sketch(), *scaled.results[0], pointParents, record, zero));
  EXPECT_FALSE(ComputeTransform(sketch(), *scaled.results[1], circleParents, record, zero));
}

TEST_F(Transforms, AnImageGoesWhileItsMeasuredAngleIsUndefined) {
  sketch().options.distanceUnit = kUnitPixels;
  sketch().options.angleUnit = kUnitDegrees;
  SketchObject* centre = Point(0, 0);
  SketchObject* c = Point(0, -100);
  // A quarter turn counter-clockwise (up the screen from the right).
  SketchObject* angle = Make(C::kMeasureAngle, {Point(100, 0), centre, c});
  SketchObject* p = Point(50, 0);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{angle}));
  sketch().transformValues.rotateMarked = true;
  // p at (50, 0) turns a quarter to (0, -50).
  SketchObject* image = Apply(TransformKind::kRotate, {p}).results.front();
  EXPECT_EQ(asked, kOk) << "a measured angle with a value asks nothing";
  ASSERT_TRUE(image->Exists());
  EXPECT_LE(Distance(At(image), {0, -50}), 1e-9);
  // Half a turn: the image goes to the other side; no value: it stops existing.
  MovePoint(c, -100, 0);
  ASSERT_TRUE(image->Exists());
  EXPECT_LE(Distance(At(image), {-50, 0}), 1e-9);
  // With c at the vertex the angle has no value.
  MovePoint(c, 0, 0);
  EXPECT_FALSE(image->Exists());
  // It comes back with its value; degrees are never negative, so a clockwise quarter turn still
  // rotates counter-clockwise.
  MovePoint(c, 0, 100);
  ASSERT_TRUE(image->Exists());
  EXPECT_LE(Distance(At(image), {0, -50}), 1e-9);
}

TEST_F(Transforms, FixedVerticalDistanceMovesUp) {
  sketch().options.distanceUnit = kUnitCentimetres;
  TransformDialogValues& values = sketch().transformValues;
  values.translateMode = TransformDialogValues::kRectangular;
  values.horizontalDistance = 0;
  values.verticalDistance.reset();  // one unit: 1 cm
  SketchObject* p = Point(50, 50);
  SketchObject* image = Apply(TransformKind::kTranslate, {p}).results.front();
  EXPECT_EQ(image->construction, Construction::kTranslateRectangular);
  EXPECT_EQ(At(image).x, 50);
  // One centimetre is 96 / 2.54, about 37.8 pixels, subtracted from y to move up.
  EXPECT_NEAR(At(image).y, 50 - 96 / 2.54, 1e-12);
  // New sketches translate polar, by one unit at 90 degrees: straight up.
  sketch().transformValues = {};
  sketch().options.distanceUnit = kUnitPixels;
  SketchObject* up = Apply(TransformKind::kTranslate, {p}).results.front();
  EXPECT_EQ(up->construction, Construction::kTranslatePolar);
  EXPECT_NEAR(At(up).x, 50, 1e-12);
  EXPECT_NEAR(At(up).y, -50, 1e-12);
}

TEST_F(Transforms, CommandErrorsAndQuestions) {
  SketchObject* p = Point(10, 10);
  SketchObject* q = Point(20, 10);
  struct Case {
    const char* name;
    std::function<BatchOutcome(Transforms&)> run;
    Result result;
    Result question;
  };
  // Each case returns the outcome of one command run. The loop resets transform values and marks
  // first, so no case sees another's settings.
  const Case cases[] = {
      {"reflect without a mirror", [p](Transforms& t) { return t.Apply(TransformKind::kReflect, {p}); }, kResultNoMirror, kOk},
      {"rotation by zero",
       [p](Transforms& t) {
         // Rotation by a fixed angle of zero.
         t.sketch().transformValues.rotateAngle = 0;
         return t.Apply(TransformKind::kRotate, {p});
       },
       kResultZeroRotation, kOk},
      {"dilation by zero",
       [p](Transforms& t) {
         t.sketch().transformValues.dilateNumerator = 0;
         return t.Apply(TransformKind::kDilate, {p});
       },
       kResultZeroRatio, kOk},
      {"dilation by an infinite ratio",
       [p](Transforms& t) {
         // A zero denominator makes the ratio infinite, while the numerator keeps its reset value.
         t.sketch().transformValues.dilateDenominator = 0;
         return t.Apply(TransformKind::kDilate, {p});
       },
       kResultInfiniteRatio, kOk},
      {"rotating the centre alone",
       [q](Transforms& t) {
         // With q marked as the centre and selected alone, nothing is left to move.
         EXPECT_TRUE(Mark(t.sketch(), kMarkCentre, *q, false));
         return t.Apply(TransformKind::kRotate, {q});
       },
       kResultCentreOnly, kOk},
      {"reflecting the mirror alone",
       [](Transforms& t) {
         SketchObject* mirror = t.Make(C::kSegment, {t.Point(0, 0), t.Point(0, 10)});
         EXPECT_TRUE(Mark(t.sketch(), kMarkMirror, *mirror, false));
         return t.Apply(TransformKind::kReflect, {mirror});
       },
       kResultMirrorOnly, kOk},
      {"a marked centre that does not exist, declined",
       [p](Transforms& t) {
         // (The commands choose another centre first; the question comes from preparing the image.)
         SketchObject* a = t.Point(0, 0);
         // The midpoint of a segment from a to (10, 0). Once a moves onto (10, 0), the midpoint is
         // expected not to exist.
         SketchObject* gone = t.Make(C::kMidpoint, {t.Make(C::kSegment, {a, t.Point(10, 0)})});
         EXPECT_TRUE(Mark(t.sketch(), kMarkCentre, *gone, false));
         t.MovePoint(a, 10, 0);
         EXPECT_FALSE(gone->Exists());
         DeselectAll(t.sketch());
         Select(t.sketch(), *p);
         TransformArguments arguments;
         BatchOutcome outcome;
         // Called directly with an answer that declines, so the question about the centre ends the
         // run with kErrCancelled.
         outcome.result = PrepareTransformArguments(t.sketch(), 14, false, [&t](Result question) {
           t.asked = question;
           return false;
         }, arguments);
         return outcome;
       },
       kErrCancelled, kQuestionNoCentre},
      {"an angle whose points coincide",
       [p](Transforms& t) {
         SketchObject* v = t.Point(5, 5);
         // The angle's first two points are the same object, so it is undefined, and the fixture's
         // answer false declines to go on.
         EXPECT_TRUE(MarkObjects(t.sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{v, v, t.Point(1, 1)}));
         t.sketch().transformValues.rotateMarked = true;
         return t.Apply(TransformKind::kRotate, {p}, false);
       },
       kErrCancelled, kQuestionUndefinedAngle},
      {"a vector that is not marked",
       [p](Transforms& t) {
         t.sketch().transformValues.translateMode = TransformDialogValues::kMarkedVector;
         // Marked-vector mode with no vector marked returns kQuestionNoVector as the result
         // itself, and asks nothing through the callback.
         return t.Apply(TransformKind::kTranslate, {p});
       },
       kQuestionNoVector, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sketch().transformValues = {};
    sketch().marks = {};
    asked = kOk;
    const BatchOutcome outcome = c.run(*this);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(asked, c.question);
    // No failing or declined case makes any image.
    EXPECT_TRUE(outcome.results.empty());
  }
}

TEST_F(Transforms, TheCentreAndTheVectorAnswerForThemselves) {
  SketchObject* centre = Point(0, 0);
  SketchObject* p = Point(10, 0);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  const BatchOutcome rotated = Apply(TransformKind::kRotate, {centre, p});
  ASSERT_EQ(rotated.results.size(), 2u);
  // The centre is fixed by the rotation, so its image is the centre itself.
  EXPECT_EQ(rotated.results[0], centre);
  SketchObject* start = Point(0, 0);
  SketchObject* end = Point(30, 40);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kVector, std::vector<SketchObject*>{start, end}));
  sketch().transformValues.translateMode = TransformDialogValues::kMarkedVector;
  const BatchOutcome moved = Apply(TransformKind::kTranslate, {start, p});
  ASSERT_EQ(moved.results.size(), 2u);
  // The vector's start moves onto its end, which is returned rather than a new point.
  EXPECT_EQ(moved.results[0], end);
  // (10, 0) moved by (30, 40).
  EXPECT_EQ(At(moved.results[1]), (Vec2{40, 40}));
}

TEST_F(Transforms, AChosenCentre) {
  // Nothing marked and no window: the point nearest (100, 100).
  SketchObject* far = Point(500, 500);
  SketchObject* near = Point(90, 120);
  // near, at (90, 120), is about 22 from (100, 100), while far is about 566 away. Choosing a
  // centre also marks it.
  EXPECT_EQ(MarkedCentre(sketch(), TransformKind::kRotate), near);
  EXPECT_EQ(sketch().marks[kMarkCentre].object, near);
  // A marked angle's vertex comes first for rotations, a hidden one only when nothing shown is left.
  sketch().marks = {};
  SketchObject* vertex = Point(400, 400);
  ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kAngle, std::vector<SketchObject*>{far, vertex, near}));
  // The angle's vertex wins over the nearer point for rotations.
  EXPECT_EQ(MarkedCentre(sketch(), TransformKind::kRotate), vertex);
  // An empty sketch gets a new free point at (100, 100).
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& empty = *document.pages.front();
  // An empty sketch has no point to choose, so a dilation centre is made as a new free point and
  // marked.
  SketchObject* made = MarkedCentre(empty, TransformKind::kDilate);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(At(made), (Vec2{100, 100}));
  EXPECT_EQ(empty.marks[kMarkCentre].object, made);
  // The fixture's sketch is made current again for the rest of the test.
  SetCurrentSketch(&sketch());
}

TEST_F(Transforms, FixedDataTransfer) {
  SketchObject* centre = Point(0, 0);
  ASSERT_TRUE(Mark(sketch(), kMarkCentre, *centre, false));
  SketchObject* image = RotateFixed(Point(5, 5), 30);
  // A fixed-angle image stores exactly kFixedAngleWords words of construction data.
  ASSERT_EQ(image->constructionData.Count(), static_cast<unsigned>(kFixedAngleWords));
  EXPECT_NEAR(DataDouble(image->constructionData, 4), 30, 1e-12) << "the value as typed, in degrees";
  // Word 6 holds the unit the angle was typed in.
  EXPECT_EQ(image->constructionData.Entry(6), static_cast<std::uint32_t>(kUnitDegrees));
  std::vector<std::uint8_t> bytes;
  Transfer writer = Transfer::Write(bytes);
  ASSERT_EQ(ConstructionInfoOf(*image).transferData(*image, writer), kOk);
  // Transfer writes four bytes per word.
  ASSERT_EQ(bytes.size(), 4u * kFixedAngleWords);
  const std::vector<std::uint32_t> saved(image->constructionData.begin(), image->constructionData.end());
  // Clearing the data first shows that reading rebuilds every word.
  image->constructionData = {};
  Transfer reader = Transfer::Read(bytes);
  ASSERT_EQ(ConstructionInfoOf(*image).transferData(*image, reader), kOk);
  EXPECT_EQ(std::vector<std::uint32_t>(image->constructionData.begin(), image->constructionData.end()), saved);
  // A record cut short is refused and leaves nothing half read.
  image->constructionData = {};
  // The same bytes without the last one.
  Transfer shortReader = Transfer::Read(std::span<const std::uint8_t>(bytes).first(bytes.size() - 1));
  EXPECT_NE(ConstructionInfoOf(*image).transferData(*image, shortReader), kOk);
  EXPECT_TRUE(image->constructionData.Empty());
}

}  // namespace
}  // namespace plinthora
