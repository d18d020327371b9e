// Object descriptions: one sentence for every construction, with the parents named through their
// labels, stored amounts with their units, and the reason an object does not exist.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/construct.h"
#include "core/kind_table.h"
#include "geometry/transforms.h"
#include "shell/string_lists.h"
#include "support/sketch_fixture.h"
#include "text/captions.h"
#include "text/descriptions.h"
#include "text/labels.h"

namespace plinthora::test {
namespace {

using C = Construction;

class Descriptions : public SketchTest {
 protected:
  std::string Describe(const SketchObject* object) {
    const std::optional<std::string> text = DescribeObject(sketch(), *object);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
  }

  // Labels shown, so that every point has its letter in the order made.
  SketchObject* Lettered(double x, double y) {
    SketchObject* p = Point(x, y);
    ShowLabel(sketch(), *p, true);
    return p;
  }

  static std::vector<std::uint32_t> Distances(double horizontal, double vertical) {
    std::vector<std::uint32_t> words;
    AppendFixedDistance(words, horizontal, horizontal, kUnitPixels);
    AppendFixedDistance(words, vertical, vertical, kUnitPixels);
    return words;
  }
  static std::vector<std::uint32_t> Distance(double pixels) {
    std::vector<std::uint32_t> words;
    AppendFixedDistance(words, pixels, pixels, kUnitPixels);
    return words;
  }
  static std::vector<std::uint32_t> Angle(double degrees) {
    std::vector<std::uint32_t> words;
    AppendFixedAngle(words, degrees * 3.141592653589793 / 180, degrees, kUnitDegrees);
    return words;
  }
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(Descriptions, EveryConstructionDescribesItselfWithoutLeftoverCodes) {
  SketchObject* a = Lettered(0, 0);
  SketchObject* b = Lettered(200, 0);
  SketchObject* c = Lettered(100, 150);
  SketchObject* d = Lettered(300, 120);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* other = Make(C::kSegment, {c, d});
  SketchObject* line = Make(C::kLine, {a, c});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  SketchObject* arc = Make(C::kArcThroughPoints, {a, c, b});
  SketchObject* caption = nullptr;
  ASSERT_EQ(ConstructCaption(sketch(), "note", {10, 300}, &caption), kOk);
  SketchObject* second = nullptr;
  ASSERT_EQ(ConstructCaption(sketch(), "more", {10, 330}, &second), kOk);
  std::vector<std::uint32_t> ratio;
  AppendFixedRatio(ratio, 0.5);
  std::vector<std::uint32_t> polar;
  AppendFixedAngle(polar, 0.5, 30, kUnitDegrees);
  AppendFixedDistance(polar, 50, 50, kUnitPixels);
  std::vector<std::uint32_t> onPath(2, 0);
  // Measurements stand for the values that transformations take (they need not have a value to be
  // named).
  SketchObject* length = Make(C::kMeasureLength, {segment});
  SketchObject* angle = Make(C::kMeasureAngle, {a, c, b});
  SketchObject* factor = Make(C::kMeasureRatio, {segment, other});
  ASSERT_TRUE(length && angle && factor);

  struct Case {
    Construction construction;
    std::vector<SketchObject*> parents;
    std::vector<std::uint32_t> data;
    std::string expected;  // the whole sentence, when the case pins it down
  };
  const std::vector<Case> cases = {
      {C::kMidpoint, {segment}, {}, "Midpoint E is the midpoint of Segment AB."},
      {C::kSegment, {a, d}, {}, "Segment AD joins Point A and Point D."},
      {C::kRay, {a, d}, {}, "Ray AD starts at Point A and passes through Point D."},
      {C::kLine, {b, d}, {}, "Line BD passes through Point B and Point D."},
      {C::kCircleByCentreAndPoint, {b, c}, {}, ""},
      {C::kCircleByCentreAndRadius, {c, segment}, {}, ""},
      {C::kPerpendicular, {c, segment}, {}, ""},
      {C::kParallel, {d, segment}, {}, ""},
      {C::kAngleBisector, {a, c, b}, {}, ""},
      {C::kPolygonInterior, {a, b, d, c, a}, {}, ""},
      {C::kIntersectStraights, {segment, line}, {}, ""},
      {C::kCircleInterior, {circle}, {}, ""},
      {C::kIntersectStraightCurveFirst, {line, circle}, {}, ""},
      {C::kIntersectStraightCurveSecond, {line, circle}, {}, ""},
      {C::kIntersectCurvesFirst, {circle, Make(C::kCircleByCentreAndPoint, {b, a})}, {}, ""},
      {C::kIntersectCurvesSecond, {circle, Make(C::kCircleByCentreAndPoint, {b, a})}, {}, ""},
      {C::kPointOnPath, {other}, onPath, ""},
      {C::kTranslateByVector, {c, a, b}, {}, ""},
      {C::kTranslateRectangular, {c}, Distances(30, 40), ""},
      {C::kTranslatePolar, {c}, polar, ""},
      {C::kTranslatePolarAnglePoints, {d, a, c, b}, Distance(50), ""},
      {C::kTranslateMarkedVertical, {c, length}, Distance(20), ""},
      {C::kTranslateMarkedHorizontal, {c, length}, Distance(20), ""},
      {C::kTranslateMarkedDistances, {c, length, length}, {}, ""},
      {C::kTranslatePolarMeasuredAngle, {c, angle}, Distance(20), ""},
      {C::kTranslatePolarMarkedDistance, {c, length}, Angle(45), ""},
      {C::kTranslatePolarAnglePointsDistance, {c, a, d, b, length}, {}, ""},
      {C::kTranslatePolarMeasuredAngleDistance, {c, angle, length}, {}, ""},
      {C::kRotateByMeasuredAngle, {c, a, angle}, {}, ""},
      {C::kDilateByScaleFactor, {c, a, factor}, {}, ""},
      {C::kRotateByFixedAngle, {d, a}, Angle(90), ""},
      {C::kRotateByAnglePoints, {d, a, b, c, d}, {}, ""},
      {C::kDilateByFixedRatio, {d, a}, ratio, ""},
      {C::kDilateBySegmentRatio, {d, a, segment, other}, {}, ""},
      {C::kDilateByPointRatio, {d, a, b, c, d}, {}, ""},
      {C::kReflect, {d, line}, {}, ""},
      {C::kArcOnCircle, {circle, b, c}, {}, ""},
      {C::kArcByCentre, {a, b, c}, {}, ""},
      {C::kArcThroughPoints, {b, c, d}, {}, ""},
      {C::kArcSector, {arc}, {}, ""},
      {C::kArcSegment, {arc}, {}, ""},
      {C::kMergedText, {caption, second}, {}, "This caption merges 2 text objects."},
      {C::kTextOnPoint, {d, caption}, {}, ""},
  };

  std::set<int> covered{NumberOf(C::kFree)};
  for (const Case& k : cases) {
    SCOPED_TRACE("construction " + std::to_string(NumberOf(k.construction)));
    ConstructRequest request;
    request.construction = k.construction;
    request.parents = k.parents;
    request.data = k.data;
    request.findDuplicate = false;
    ConstructOutcome outcome = Construct(sketch(), std::move(request));
    ASSERT_NE(outcome.object, nullptr);
    RecomputeObject(sketch(), *outcome.object, nullptr, true);
    const std::string text = Describe(outcome.object);
    EXPECT_EQ(text.find('^'), std::string::npos) << text;
    EXPECT_TRUE(EndsWith(text, ".")) << text;
    // The sentence names the object or says what it is.
    const std::string kind = KindName(KindOf(sketch(), *outcome.object), false, 0);
    EXPECT_TRUE(text.rfind(kind + " ", 0) == 0 || text.rfind("This ", 0) == 0) << text;
    if (!k.expected.empty()) {
      EXPECT_EQ(text, k.expected);
    }
    covered.insert(NumberOf(k.construction));
  }
  // Every construction the engine builds is in the table.
  for (int n = 0; n < kConstructionCount; ++n) {
    const ConstructionInfo& info = ConstructionInfoOf(*ConstructionFromNumber(n));
    if (info.built) {
      EXPECT_TRUE(covered.count(n)) << "construction " << n << " has no case";
    }
  }
  EXPECT_EQ(Describe(a), "Point A is an independent object.");
  EXPECT_EQ(Describe(caption), "Caption t is a caption.");
}

TEST_F(Descriptions, StoredAmountsShowInTheUnitsTheyWereTypedIn) {
  SketchObject* a = Lettered(0, 0);
  SketchObject* b = Lettered(100, 0);
  struct Case {
    Construction construction;
    std::vector<SketchObject*> parents;
    std::vector<std::uint32_t> data;
    std::string expected;
  };
  std::vector<std::uint32_t> ratio;
  AppendFixedRatio(ratio, 1.5);
  const Case cases[] = {
      {C::kTranslateRectangular, {b}, Distances(30, -12.5), "Point B' is the translation of Point B by 30.00 pixels horizontally and -12.50 pixels vertically."},
      {C::kRotateByFixedAngle, {b, a}, Angle(90), "Point B' is the rotation of Point B about Point A by 90.00 degrees."},
      {C::kDilateByFixedRatio, {b, a}, ratio, "Point B' is the dilation of Point B about Point A by a ratio of 1.50."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    SketchObject* image = Make(k.construction, k.parents, k.data);
    ShowLabel(sketch(), *image, true);
    EXPECT_EQ(Describe(image), k.expected);
  }
}

TEST_F(Descriptions, ObjectsThatDoNotExistSayWhy) {
  SketchObject* a = Lettered(0, 0);
  SketchObject* b = Lettered(100, 0);
  SketchObject* c = Lettered(0, 50);
  SketchObject* d = Lettered(100, 50);
  // Two parallel lines do not meet.
  SketchObject* first = Make(C::kLine, {a, b});
  SketchObject* second = Make(C::kLine, {c, d});
  SketchObject* crossing = Make(C::kIntersectStraights, {first, second});
  ASSERT_FALSE(crossing->Exists());
  EXPECT_TRUE(EndsWith(Describe(crossing), "Intersection E is the intersection of Line AB and Line CD. It does not currently exist because its parents do not intersect."))
      << Describe(crossing);

  // Two circles apart from each other.
  SketchObject* far = Lettered(1000, 0);
  SketchObject* farther = Lettered(1010, 0);
  SketchObject* small = Make(C::kCircleByCentreAndPoint, {a, b});
  SketchObject* apart = Make(C::kCircleByCentreAndPoint, {far, farther});
  SketchObject* meeting = Make(C::kIntersectCurvesFirst, {small, apart});
  ASSERT_FALSE(meeting->Exists());
  EXPECT_TRUE(EndsWith(Describe(meeting), " It does not currently exist because its parents do not intersect."));

  // One missing parent is named; several are not.
  SketchObject* segment = Make(C::kSegment, {crossing, a});
  SketchObject* middle = Make(C::kMidpoint, {segment});
  ASSERT_FALSE(middle->Exists());
  EXPECT_TRUE(EndsWith(Describe(middle), " It does not currently exist because Segment EA does not exist.")) << Describe(middle);
  SketchObject* both = Make(C::kSegment, {crossing, meeting});
  EXPECT_TRUE(EndsWith(Describe(both), " It does not currently exist because some of its parents do not exist.")) << Describe(both);

  // An existing object ends with its sentence alone.
  SketchObject* exists = Make(C::kMidpoint, {Make(C::kSegment, {a, b})});
  EXPECT_TRUE(EndsWith(Describe(exists), "is the midpoint of Segment AB.")) << Describe(exists);
}

TEST_F(Descriptions, NamesTakeTheirKindInTheFormAsked) {
  SketchObject* p = Point(0, 0);
  ASSERT_EQ(SetUserLabel(sketch(), *p, "C"), kOk);
  EXPECT_EQ(NameWithKind(sketch(), *p, 0), "Point C");
  EXPECT_EQ(NameWithKind(sketch(), *p, 1), "a point C");

  std::vector<SketchObject*> vertices;
  for (int i = 0; i < 12; ++i) vertices.push_back(Point(100 * std::cos(i * 0.5236), 100 * std::sin(i * 0.5236)));
  vertices.push_back(vertices.front());
  SketchObject* polygon = Make(C::kPolygonInterior, vertices);
  const std::string text = Describe(polygon);
  EXPECT_NE(text.find(" is the interior of a polygon with 12 vertices."), std::string::npos) << text;
}

TEST_F(Descriptions, SelectorsChooseTheItemFromTheObject) {
  struct Case {
    Construction construction;
    ObjectClass objectClass;
    Kind kind;
    std::int32_t labelSource;
    int description, scriptStep;
  };
  const Case cases[] = {
      {C::kFree, ObjectClass::kPoint, Kind::kPoint, 0, 0, 0},
      {C::kFree, ObjectClass::kText, Kind::kCaption, 0, 99, 99},
      {C::kFree, ObjectClass::kCalculation, Kind::kFunction, 0, 100, 100},
      {C::kFree, ObjectClass::kCalculation, Kind::kParameter, 0, 101, 101},
      {C::kCalculation, ObjectClass::kCalculation, Kind::kMeasurement, kLabelSequence, 54, 54},
      {C::kCalculation, ObjectClass::kCalculation, Kind::kMeasurement, kLabelDerived, 54, 113},
      {C::kFunctionPlot, ObjectClass::kLocus, Kind::kFunctionPlot, kLabelDerivedShown, 69, 114},
      {C::kFunctionPlot, ObjectClass::kLocus, Kind::kFunctionPlot, kLabelUser, 69, 69},
      {C::kIterationRule, ObjectClass::kIterationRule, Kind::kIterationRule, 0, 14, 14},
      {C::kIterationRuleToDepth, ObjectClass::kIterationRule, Kind::kIterationRule, 0, 15, 15},
      {C::kMidpoint, ObjectClass::kPoint, Kind::kMidpoint, 0, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("construction " + std::to_string(NumberOf(k.construction)) + " kind " + std::to_string(NumberOf(k.kind)));
    ObjectPtr object = AllocateObject(k.objectClass, ObjectTemplate{});
    object->construction = k.construction;
    object->kind = k.kind;
    object->label.source = k.labelSource;
    EXPECT_EQ(DescriptionItem(*object), k.description);
    EXPECT_EQ(DescriptionItem(*object, true), k.scriptStep);
  }
}

TEST_F(Descriptions, TypedArgumentsFillTheirCodes) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  std::vector<CaretArgument> arguments(5);
  arguments[0].type = CaretArgument::Type::kObjectName;
  arguments[0].object = segment;
  arguments[1].type = CaretArgument::Type::kKindName;
  arguments[1].kind = Kind::kCircle;
  arguments[1].plural = true;
  arguments[2].type = CaretArgument::Type::kObjectLabel;
  arguments[2].object = segment;
  arguments[2].labelLevel = kLabelSequence;
  arguments[3].type = CaretArgument::Type::kText;
  arguments[3].text = "plain";
  arguments[4].type = CaretArgument::Type::kListItem;
  arguments[4].list = kListReasons;
  arguments[4].item = 1;
  struct Case {
    const char* caretTemplate;
    std::size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"Properties of ^A", 256, "Properties of Segment AB"},
      {"^A|b and ^B", 256, "a segment AB and Circles"},
      {"Label ^C...", 256, "Label j..."},  // the label raised to a letter of its own
      {"^D^E", 256, "plain It does not currently exist."},
      {"[^D][^F]", 256, "[plain][]"},  // no argument, nothing
      {"Properties of ^A!", 18, "Properties of !"},  // the name does not fit and is dropped
      {"abcdef", 4, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caretTemplate);
    EXPECT_EQ(FillCaretArguments(sketch(), c.caretTemplate, arguments, c.size), c.expected);
  }
}

}  // namespace
}  // namespace plinthora::test
