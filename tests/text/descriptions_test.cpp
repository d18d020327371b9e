/*
 * Tests for object descriptions. Each test labels objects through the fixture, builds
 * constructions with Make, and then checks several outputs: the text from DescribeObject, the
 * reason appended when an object does not exist, the per-code pieces from DescriptionCodeText, and
 * caret substitution in FillCaretArguments. The table-wide test builds one object for every row of
 * kConstructionTable, attaching up to six named points as parents. It describes each object both
 * existing and not existing, so every template is rendered in both states.
 */
#include "text/descriptions.h"

#include <gtest/gtest.h>

#include "core/construction_rules.h"
#include "core/construction_table.h"
#include "geometry/transforms.h"
#include "shell/string_lists.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"

namespace plinthora {
namespace {

class DescriptionTest : public test::SketchTest {
 protected:
  // Gives the object a label whose source is kLabelUser and returns the same pointer, so a call
  // can wrap Make directly and label the result in one expression.
  SketchObject* Labelled(SketchObject* object, std::string_view label) {
    EnsureLabel(sketch(), *object, kLabelUser, label);
    return object;
  }
  SketchObject* NamedPoint(std::string_view label, double x, double y) { return Labelled(Point(x, y), label); }

  // A missing description is recorded as a failure, but an empty string is still returned so the
  // caller's own expectation runs and shows the mismatch.
  std::string Describe(SketchObject* object) {
    std::optional<std::string> text = DescribeObject(sketch(), *object);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
  }
};

// Expected endings are loaded from the reasons list by item number, so the tests never repeat its
// wording.
std::string Reason(int item) { return LoadListString(kListReasons, item); }

TEST_F(DescriptionTest, MidpointOfAnExistingSegmentHasNoReason) {
  SketchObject* a = NamedPoint("A", 0, 0);
  SketchObject* b = NamedPoint("B", 100, 0);
  SketchObject* ab = Labelled(Make(Construction::kSegment, {a, b}), "AB");
  SketchObject* c = Labelled(Make(Construction::kMidpoint, {ab}), "C");
  EXPECT_EQ(Describe(c), "Point C is the midpoint of Segment AB.");
}

// Both circles have radius 10, with centres 200 apart; since 200 > 10 + 10 they cannot meet, so E
// has no position.
TEST_F(DescriptionTest, MissingParentsAndOwnReasons) {
  SketchObject* a = NamedPoint("A", 0, 0);
  SketchObject* b = NamedPoint("B", 10, 0);
  SketchObject* c = NamedPoint("C", 200, 0);
  SketchObject* d = NamedPoint("D", 210, 0);
  SketchObject* first = Labelled(Make(Construction::kCircleByCentreAndPoint, {a, b}), "c1");
  SketchObject* second = Labelled(Make(Construction::kCircleByCentreAndPoint, {c, d}), "c2");
  SketchObject* meet = Labelled(Make(Construction::kIntersectCurvesFirst, {first, second}), "E");
  ASSERT_FALSE(meet->Exists());
  const std::string apart = Describe(meet);
  EXPECT_TRUE(apart.ends_with(" It does not currently exist because its parents do not intersect.")) << apart;

  // A point on a segment whose endpoint does not exist names that endpoint.
  SketchObject* onMeet = Labelled(Make(Construction::kSegment, {meet, a}), "s");
  // F depends on s, which depends on the missing E; the reason names the direct parent s, not E.
  SketchObject* onPath = Labelled(Make(Construction::kPointOnPath, {onMeet}, {0, 0}), "F");
  ASSERT_FALSE(onPath->Exists());
  const std::string text = Describe(onPath);
  EXPECT_TRUE(text.ends_with(" It does not currently exist because Segment s does not exist.")) << text;

  // Two missing parents, and one missing parent named twice.
  SketchObject* other = Labelled(Make(Construction::kIntersectCurvesSecond, {first, second}), "G");
  // Both parents of this unlabelled segment are missing, and the expected ending is a fixed list
  // item rather than a parent's name.
  SketchObject* both = Make(Construction::kSegment, {meet, other});
  EXPECT_TRUE(Describe(both).ends_with(Reason(3)));
  EXPECT_EQ(NonExistenceReason(sketch(), *onMeet), " It does not currently exist because Point E does not exist.");
}

TEST_F(DescriptionTest, CodesOfKindsCountsAndAmounts) {
  SketchObject* c = NamedPoint("C", 5, 5);
  std::vector<SketchObject*> vertices;
  // Twelve points on a radius-100 circle, 0.5 radians apart; 11 × 0.5 = 5.5 < 2π, so no two points
  // coincide.
  for (int i = 0; i < 12; ++i) vertices.push_back(Point(100 * std::cos(i * 0.5), 100 * std::sin(i * 0.5)));
  SketchObject* polygon = Make(Construction::kPolygonInterior, vertices);
  EXPECT_NE(Describe(polygon).find(" 12 vertices"), std::string::npos) << Describe(polygon);

  // The code character selects what is substituted; 'x' gives the vertex count and 'Y' a plural
  // kind name for the polygon's points.
  EXPECT_EQ(DescriptionCodeText(sketch(), *c, 'A', 1), "a point C");
  EXPECT_EQ(DescriptionCodeText(sketch(), *c, 'a', 0), "C");
  EXPECT_EQ(DescriptionCodeText(sketch(), *polygon, 'x', 0), "12");
  EXPECT_EQ(DescriptionCodeText(sketch(), *polygon, 'Y', 0), "Points");

  // A fixed rotation names its angle as typed, in its unit.
  std::vector<std::uint32_t> data;
  // The expected text shows 30 in degrees, the value paired with kUnitDegrees.
  AppendFixedAngle(data, 0.5, 30, kUnitDegrees);
  SketchObject* image = Make(Construction::kRotateByFixedAngle, {c, vertices[0]}, data);
  // O is labelled after the image is made, yet appears in the description, because labels are read
  // when describing.
  Labelled(vertices[0], "O");
  // One decimal place turns 30 into "30.0°".
  sketch().options.anglePrecision = 1;
  EXPECT_EQ(DescriptionCodeText(sketch(), *image, '4', 0), "30.0°");
  EXPECT_NE(Describe(image).find("about Point O by 30.0°"), std::string::npos) << Describe(image);
  // Codes an object has no amount for give nothing.
  EXPECT_EQ(DescriptionCodeText(sketch(), *image, '1', 0), "");
}

// Every construction's template renders completely: no caret code is left, and an object that does
// not exist for a reason of its own ends with that reason.
TEST_F(DescriptionTest, EveryConstructionRendersWithoutCaretCodes) {
  std::vector<SketchObject*> parents;
  // Points P to U at (10i, i²): distinct positions for up to six parents.
  for (int i = 0; i < 6; ++i) parents.push_back(NamedPoint(std::string(1, static_cast<char>('P' + i)), 10 * i, i * i));
  for (const ConstructionInfo& row : kConstructionTable) {
    SCOPED_TRACE(NumberOf(row.number));
    // A row needing three parents takes P, Q and R; a row needing none gets an empty span, and a
    // need above six is cut to six.
    const std::size_t count = row.minimumParents > 0 ? std::min<std::size_t>(row.minimumParents, parents.size()) : 0;
    std::span<SketchObject* const> given(parents.data(), count);
    ObjectTemplate objectTemplate;
    objectTemplate.construction = row.number;
    // The object is assembled field by field, with its kind copied from P, so rows are described
    // without running their construction.
    ObjectPtr object = AllocateObject(ResultClass(row.number, given), objectTemplate);
    object->kind = KindOf(sketch(), *parents[0]);
    object->parents = ObjectListHandle::FromSpan(given);
    object->label.text = "X";
    object->label.source = kLabelUser;
    for (int exists : {1, 0}) {
      object->exists = exists;
      const std::optional<std::string> text = DescribeObject(sketch(), *object);
      ASSERT_TRUE(text.has_value());
      // The item must be a real template below the selector range, and its text must be non-empty.
      const int item = DescriptionItem(sketch(), *object, false);
      EXPECT_LT(item, kFirstDescriptionSelector);
      EXPECT_FALSE(LoadListString(kListDescriptions, item).empty()) << "item " << item;
      EXPECT_EQ(text->find('^'), std::string::npos) << *text;
      // Templates ending in "^#" carry a reason; when such an object does not exist, its text must
      // end with the row's own reason item.
      const bool withReason = LoadListString(kListDescriptions, item).ends_with("^#");
      if (!exists && withReason) {
        EXPECT_TRUE(text->ends_with(Reason(row.reasonItem))) << *text;
      }
      if (exists) {
        EXPECT_EQ(text->find(" It does not currently exist"), std::string::npos) << *text;
      }
    }
  }
}

// Arguments bind by position: ^A takes the first, ^E the fifth, and ^F, with no argument, yields
// nothing.
TEST_F(DescriptionTest, FillCaretArgumentsTakesEachKindOfArgument) {
  SketchObject* c = NamedPoint("C", 0, 0);
  const std::vector<CaretArgument> arguments = {std::string("plain"), CaretListItem{kListReasons, 1},
                                                CaretKindName{Kind::kPoint, true}, CaretObjectName{c},
                                                CaretObjectLabel{c}};
  EXPECT_EQ(FillCaretArguments(sketch(), "^A;^B;^C;^D|b;^E;^F.", arguments, 256),
            "plain; It does not currently exist.;Points;a point C;C;.");
  // A substitution that does not fit is dropped; the text around it stays.
  const std::string cut = FillCaretArguments(sketch(), "^A and ^E", arguments, 8);
  EXPECT_LE(cut.size(), 8u);
  EXPECT_EQ(cut.find("plain"), std::string::npos) << cut;
}

}  // namespace
}  // namespace plinthora
