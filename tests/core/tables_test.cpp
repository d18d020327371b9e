#include <gtest/gtest.h>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

TEST(ConstructionTable, FileCodesMapBackToTheirConstruction) {
  for (int n = 0; n < kConstructionCount; ++n) {
    SCOPED_TRACE(n);
    const int code = ConstructionInfoOf(n).fileCode;
    ASSERT_GE(code, 0);
    ASSERT_LT(code, kFileCodeCount);
    EXPECT_EQ(kConstructionFromFileCode[static_cast<std::size_t>(code)], n);
  }
  EXPECT_EQ(kConstructionFromFileCode[93], -1);
  EXPECT_EQ(kConstructionFromFileCode[94], -1);
}

TEST(ConstructionTable, ColumnsReferToValidRows) {
  for (int n = 0; n < kConstructionCount; ++n) {
    SCOPED_TRACE(n);
    const ConstructionInfo& info = ConstructionInfoOf(n);
    EXPECT_LT(info.parentKindStart, kParentKindCount);
    EXPECT_TRUE(info.resultClass == kClassOfFirstParent || (info.resultClass >= 0 && info.resultClass < kObjectClassCount));
    EXPECT_TRUE(info.defaultKind == kKindOfFirstParent || info.defaultKind == kKindLocusRule ||
                (info.defaultKind >= 1 && info.defaultKind <= kKindCount));
    EXPECT_GE(info.reasonItem, 0);
    EXPECT_LE(info.reasonItem, 15);
    EXPECT_LE(info.transformVariant, kNoTransformVariant);
    EXPECT_LE(info.measurementVariant, kNoMeasurementVariant);
    if (info.resultClass == kClassOfFirstParent) {
      EXPECT_NE(info.transformVariant, kNoTransformVariant);
    }
  }
}

TEST(ConstructionTable, CompanionCodes) {
  struct Case {
    Construction construction;
    int code;
  };
  for (Case c : {Case{56, 2}, Case{57, 2}, Case{58, 1}, Case{61, 1}, Case{65, 1}, Case{18, 3}, Case{62, 4}, Case{1, 0}}) {
    SCOPED_TRACE(c.construction);
    EXPECT_EQ(ConstructionInfoOf(c.construction).CompanionCode(), c.code);
  }
}

TEST(KindTable, EveryChainEndsAtZero) {
  for (int k = 1; k <= kKindCount; ++k) {
    int steps = 0;
    Kind kind = k;
    while (kind != 0 && steps++ < kKindCount) kind = KindInfoOf(kind).general;
    EXPECT_EQ(kind, 0) << "kind " << k;
  }
}

TEST(KindTable, KindIsFollowsChainsAndUnions) {
  struct Case {
    Kind kind;
    Kind required;
    bool expected;
  };
  const Case cases[] = {
      {11, 4, true},    // a midpoint is a point
      {4, 11, false},
      {14, 7, true},    // a segment is a straight object
      {14, 5, true},    // ... and a path object
      {68, 14, false},  // a union kind is never one of the ordinary kinds
      {14, 68, true},   // Distance: a segment
      {43, 68, true},   // ... or a distance measurement
      {12, 68, false},
      {22, 69, true},   // Circle: a circle
      {16, 69, true},   // ... or a circle interior
      {24, 69, false},
      {22, 70, true},   // Area: a circle
      {15, 70, true},   // ... or any interior
      {4, 71, true},    // Pre-image: a point-like object
      {14, 71, true},   // ... or a path object
      {43, 71, false},
      {24, 72, true},   // Curve: an arc
      {16, 72, true},   // ... or a circle interior
      {26, 73, true},   // Area: an arc sector
      {15, 73, true},
      {47, 74, true},   // Perimetered interior: a triangle
      {27, 74, true},   // ... or an arc segment
      {22, 74, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " is " << c.required);
    EXPECT_EQ(KindIs(c.kind, c.required), c.expected);
  }
}

TEST(KindTable, ImageKindFallsBack) {
  EXPECT_EQ(ImageKind(11), 4);   // image of a midpoint: a point
  EXPECT_EQ(ImageKind(41), 12);  // of a parallel line: a line
  EXPECT_EQ(ImageKind(33), 12);  // of an axis: a line
  EXPECT_EQ(ImageKind(39), 13);  // of a bisector: a ray
  EXPECT_EQ(ImageKind(14), 14);  // a segment stays a segment
}

TEST(KindNames, FormsAndFallbacks) {
  EXPECT_EQ(KindName(4, false, 0), "Point");
  EXPECT_EQ(KindName(4, false, 1), "a point");
  EXPECT_EQ(KindName(4, false, 3), "Point");  // a form the text lacks gives the first
  EXPECT_EQ(KindName(4, true, 0), "Points");
  EXPECT_EQ(KindName(0, false, 0), "");
  EXPECT_EQ(KindName(75, false, 0), "");
  // The cache holds three entries; asking for more keeps every answer right.
  for (int round = 0; round < 2; ++round)
    for (int k : {4, 11, 14, 22}) EXPECT_FALSE(KindName(k, false, 0).empty()) << k;
}

TEST(KindNames, EveryKindHasItsNames) {
  for (int k = 1; k <= kKindCount; ++k) {
    EXPECT_FALSE(KindName(k, false, 0).empty()) << k;
    EXPECT_FALSE(KindName(k, false, 1).empty()) << k;
    EXPECT_FALSE(KindName(k, true, 0).empty()) << k;
  }
}

TEST(StringLists, LookupAndVariants) {
  EXPECT_EQ(ListString(kListKindNames, 0), "Object|an object");
  EXPECT_EQ(StringById(3072), "Object|an object");
  EXPECT_EQ(VariantSeparator(), '|');
  Variant v = FindVariant("Point|a point", 2);
  EXPECT_FALSE(v.found);
  EXPECT_EQ(VariantText("Point|a point", 2), "Point");
  EXPECT_EQ(VariantText("Point|a point", 1), "a point");
  EXPECT_TRUE(FindVariant("Point|a point", 1).found);
  EXPECT_EQ(ListString(kListKindNames, 5000), "");   // absent id
  EXPECT_EQ(ListString(24, 0), "");                  // no such list
  EXPECT_EQ(LoadListString(kListKindNames, 0, 7), "Object");  // capacity 7 keeps six bytes
}

TEST(ClassTable, ShapesAndFamilies) {
  for (int c = 0; c < kObjectClassCount; ++c) {
    SCOPED_TRACE(c);
    const ObjectClassInfo& info = ClassInfo(c);
    EXPECT_EQ(info.number, c);
    EXPECT_GE(info.colourSlot, 0);
    EXPECT_LT(info.colourSlot, 12);
    EXPECT_TRUE(info.layer == kLayerComputed || (info.layer >= 0 && info.layer < kLayerCount));
    EXPECT_EQ(ClassInfo(info.family).family, info.family);  // families are fixed points
  }
  EXPECT_EQ(ClassInfo(ObjectClass::kAxis).family, ObjectClass::kStraight);
}

}  // namespace
}  // namespace plinthora
