/*
 * Checks the static tables that describe constructions, object kinds and object classes, and the
 * string lists that supply kind names. The main construction test compares every row of the
 * construction table with a separately written copy, turning the copy's sentinel values -1 and -2
 * into the class and kind rules. Other tests check that file codes map back to their rows, that
 * cross-references stay in range, and the parent minimums and companion codes of chosen
 * constructions. Kind tests walk the general chains, check KindIs over ordinary and union kinds,
 * and check the name forms. A few tests build a small sketch through the fixture so NewObjectKind
 * and ResultClass see real parents.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/class_table.h"
#include "core/construction_rules.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "shell/string_lists.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;
using K = Kind;

// The construction table as it is documented, one row per construction: number, file code, class
// (-1: the family of the first parent), default kind (-1: the first parent's kind, -2: the locus
// rule), description item, non-existence reason, duplicate test, flag word, transformation variant,
// measurement variant. The table in the code is written with named flags and rules; this is the
// independent check that each row still says what the documented row says.
struct DocumentedRow {
  // Only objectClass and kind use the negative sentinels; duplicate is compared with the integer
  // value of the table's duplicate-test enum.
  int number, fileCode, objectClass, kind, description, reason, duplicate;
  // Compared as a whole word, so changing any single named flag in a code row makes its row fail
  // here.
  std::uint32_t flags;
  int transformVariant, measurementVariant;
};
// Each row is looked up by its number column, not its array position; since the size is asserted
// against kConstructionCount, a new construction needs a new row here.
constexpr DocumentedRow kDocumentedRows[] = {
      {0, 0, 1, 4, 111, 0, 0, 0x2, 21, 18},
      {1, 1, 1, 11, 1, 1, 1, 0x1009, 21, 18},
      {2, 2, 2, 14, 2, 6, 4, 0x4c11, 21, 18},
      {3, 3, 3, 22, 5, 6, 1, 0x4001, 21, 18},
      {4, 4, 3, 22, 6, 1, 1, 0x41, 21, 18},
      {5, 5, 2, 42, 7, 1, 1, 0x401, 21, 18},
      {6, 6, 2, 41, 8, 1, 1, 0x401, 21, 18},
      {7, 7, 2, 39, 9, 11, 1, 0x801, 21, 18},
      {8, 8, 4, 15, 10, 1, 1, 0x1, 21, 18},
      {9, 9, 1, 40, 11, 5, 5, 0x1009, 21, 18},
      {10, 10, 5, 16, 12, 1, 1, 0x4001, 21, 18},
      {11, 11, 1, 40, 11, 5, 1, 0x1009, 21, 18},
      {12, 12, 1, 40, 11, 5, 1, 0x1009, 21, 18},
      {13, 13, 1, 40, 11, 5, 1, 0x9, 21, 18},
      {14, 14, 1, 40, 11, 5, 1, 0x9, 21, 18},
      {15, 15, 1, 10, 13, 7, 0, 0x100d, 21, 18},
      {16, 76, 14, 51, 114, 1, 0, 0x40020, 21, 18},
      {17, 89, 14, 51, 114, 1, 0, 0x40020, 21, 18},
      {18, 77, 15, 52, 18, 1, 1, 0x18100, 21, 18},
      {19, 88, 1, 4, 19, 1, 1, 0x108, 21, 18},
      {20, 16, -1, -1, 20, 1, 1, 0x101, 0, 18},
      {21, 17, -1, -1, 21, 1, 3, 0x101, 1, 18},
      {22, 18, -1, -1, 22, 4, 2, 0x141, 2, 18},
      {23, 19, -1, -1, 23, 4, 2, 0x141, 3, 18},
      {24, 20, -1, -1, 24, 4, 1, 0x141, 4, 18},
      {25, 21, -1, -1, 25, 1, 3, 0x101, 5, 18},
      {26, 22, -1, -1, 26, 14, 2, 0x101, 6, 18},
      {27, 23, -1, -1, 27, 4, 2, 0x141, 7, 18},
      {28, 24, -1, -1, 28, 4, 2, 0x141, 8, 18},
      {29, 25, -1, -1, 29, 13, 1, 0x141, 9, 18},
      {30, 26, -1, -1, 30, 4, 1, 0x141, 10, 18},
      {31, 27, -1, -1, 31, 1, 6, 0x101, 11, 18},
      {32, 28, -1, -1, 32, 14, 1, 0x101, 12, 18},
      {33, 29, -1, -1, 33, 4, 1, 0x141, 13, 18},
      {34, 30, -1, -1, 34, 1, 2, 0x101, 14, 18},
      {35, 31, -1, -1, 35, 1, 1, 0x101, 15, 18},
      {36, 32, -1, -1, 36, 15, 1, 0x101, 16, 18},
      {37, 33, -1, -1, 37, 4, 1, 0x141, 17, 18},
      {38, 34, -1, -1, 38, 1, 7, 0x101, 18, 18},
      {39, 35, 6, -2, 39, 1, 1, 0x0, 21, 18},
      {40, 36, 7, 43, 40, 1, 10, 0x0, 21, 0},
      {41, 37, 7, 43, 41, 1, 10, 0x1, 21, 1},
      {42, 38, 7, 43, 73, 1, 10, 0x1, 21, 2},
      {43, 39, 7, 43, 42, 1, 10, 0x1, 21, 3},
      {44, 40, 7, 43, 43, 1, 10, 0x1, 21, 4},
      {45, 41, 7, 44, 44, 1, 10, 0x1, 21, 5},
      {46, 42, 7, 45, 45, 1, 10, 0x1, 21, 6},
      {47, 43, 7, 44, 109, 1, 10, 0x1, 21, 7},
      {48, 44, 7, 43, 108, 1, 10, 0x1, 21, 8},
      {49, 45, 7, 46, 50, 1, 10, 0x1, 21, 9},
      {50, 46, 7, 43, 51, 1, 10, 0x1, 21, 10},
      {51, 47, 7, 46, 107, 1, 10, 0x1, 21, 11},
      {52, 48, 11, 28, 112, 1, 11, 0x41, 21, 12},
      {53, 49, 0, 29, 55, 1, 0, 0x1, 21, 18},
      {54, 50, 0, 31, 56, 1, 0, 0x1, 21, 18},
      {55, 51, 0, 32, 56, 1, 0, 0x1, 21, 18},
      {56, 52, 1, 35, 57, 1, 1, 0x10005, 21, 18},
      {57, 53, 1, 35, 58, 1, 1, 0x10005, 21, 18},
      {58, 54, 1, 35, 58, 1, 1, 0x8001, 19, 18},
      {59, 55, 1, 35, 58, 1, 1, 0x8005, 21, 18},
      {60, 56, 1, 35, 58, 1, 1, 0x8001, 21, 18},
      {61, 57, 1, 35, 58, 1, 1, 0x8005, 21, 18},
      {62, 58, 9, 33, 59, 1, 0, 0x20421, 21, 18},
      {63, 59, 9, 33, 59, 9, 0, 0x461, 21, 18},
      {64, 60, 9, 33, 60, 10, 0, 0x21, 21, 18},
      {65, 61, 8, 34, 61, 1, 1, 0x8020, 21, 18},
      {66, 62, 10, 20, 110, 0, 0, 0x0, 21, 18},
      {67, 63, 2, 12, 4, 6, 4, 0x4c11, 21, 18},
      {68, 64, 2, 13, 3, 6, 1, 0x4c01, 21, 18},
      {69, 65, 7, 46, 62, 1, 10, 0x1, 21, 13},
      {70, 66, 7, 46, 63, 1, 10, 0x1, 21, 14},
      {71, 67, 1, 53, 64, 1, 3, 0x1, 21, 18},
      {72, 68, 1, 53, 65, 1, 3, 0x1, 21, 18},
      {73, 69, 1, 53, 66, 4, 3, 0x1, 21, 18},
      {74, 70, 1, 53, 67, 4, 3, 0x41, 21, 18},
      {75, 71, 11, 54, 68, 1, 11, 0x201, 21, 15},
      {76, 72, 6, 55, 113, 1, 1, 0x1, 21, 18},
      {77, 73, 0, 56, 70, 1, 0, 0x81, 21, 18},
      {78, 74, 0, 29, 72, 1, 0, 0x1, 21, 18},
      {79, 75, -1, -1, 115, 4, 1, 0x101, 20, 18},
      {80, 78, 11, 59, 95, 1, 9, 0x201, 21, 15},
      {81, 79, 12, 24, 87, 10, 1, 0x6001, 21, 18},
      {82, 80, 12, 24, 88, 1, 1, 0x6001, 21, 18},
      {83, 81, 12, 24, 89, 12, 1, 0x4001, 21, 18},
      {84, 82, 13, 26, 90, 8, 1, 0x4001, 21, 18},
      {85, 83, 13, 27, 91, 8, 1, 0x4001, 21, 18},
      {86, 84, 16, 61, 96, 1, 0, 0x3, 21, 18},
      {87, 85, 16, 61, 97, 6, 0, 0x3, 21, 18},
      {88, 86, 7, 46, 102, 1, 10, 0x1, 21, 16},
      {89, 87, 7, 46, 103, 1, 10, 0x1, 21, 17},
      {90, 90, 0, 56, 71, 1, 0, 0x81, 21, 18},
      {91, 91, 17, 66, 104, 0, 1, 0x80, 21, 18},
      {92, 92, 17, 67, 105, 0, 1, 0x80, 21, 18},
};

TEST(ConstructionTable, RowsSayWhatTheDocumentedTableSays) {
  // ASSERT rather than EXPECT, so a missing or extra row stops the test with one failure instead
  // of a cascade from the loop.
  ASSERT_EQ(std::size(kDocumentedRows), static_cast<std::size_t>(kConstructionCount));
  for (const DocumentedRow& row : kDocumentedRows) {
    // Tags every failure in this iteration with the construction number, so a bad column points
    // straight at its row.
    SCOPED_TRACE(row.number);
    // The optional is dereferenced directly, so every number in the copy must be a valid
    // construction number.
    const ConstructionInfo& info = ConstructionInfoOf(*ConstructionFromNumber(row.number));
    EXPECT_EQ(NumberOf(info.number), row.number);
    EXPECT_EQ(info.fileCode, row.fileCode);
    // A negative class column means the class comes from the first parent's family; resultClass is
    // then not compared. For example, row 20 has -1, so only classRule is checked.
    if (row.objectClass < 0) {
      EXPECT_EQ(info.classRule, ClassRule::kFamilyOfFirstParent);
    } else {
      EXPECT_EQ(info.classRule, ClassRule::kFixed);
      EXPECT_EQ(NumberOf(info.resultClass), row.objectClass);
    }
    // For -1 and -2 only the rule is checked; for a fixed kind only defaultKind is compared, not
    // kindRule.
    if (row.kind == -1) {
      EXPECT_EQ(info.kindRule, KindRule::kImageOfFirstParent);
    } else if (row.kind == -2) {
      EXPECT_EQ(info.kindRule, KindRule::kLocus);
    } else {
      EXPECT_EQ(NumberOf(info.defaultKind), row.kind);
    }
    EXPECT_EQ(info.descriptionItem, row.description);
    EXPECT_EQ(info.reasonItem, row.reason);
    EXPECT_EQ(static_cast<int>(info.duplicateTest), row.duplicate);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.transformVariant, row.transformVariant);
    EXPECT_EQ(info.measurementVariant, row.measurementVariant);
  }
}

// File codes differ from construction numbers (construction 16 has file code 76), so the reverse
// map is checked for every row.
TEST(ConstructionTable, FileCodesMapBackToTheirConstruction) {
  for (const ConstructionInfo& info : kConstructionTable) {
    SCOPED_TRACE(NumberOf(info.number));
    EXPECT_EQ(ConstructionFromFileCode(info.fileCode), info.number);
  }
  // No documented row uses 93 or 94, so these gaps must be rejected, as must a negative code and
  // kFileCodeCount itself.
  EXPECT_EQ(ConstructionFromFileCode(93), std::nullopt);
  EXPECT_EQ(ConstructionFromFileCode(94), std::nullopt);
  EXPECT_EQ(ConstructionFromFileCode(-1), std::nullopt);
  EXPECT_EQ(ConstructionFromFileCode(kFileCodeCount), std::nullopt);
}

TEST(ConstructionTable, ColumnsReferToValidRows) {
  for (const ConstructionInfo& info : kConstructionTable) {
    SCOPED_TRACE(NumberOf(info.number));
    // parentKindStart indexes the parent-kind table, so it must stay below that table's count.
    EXPECT_LT(info.parentKindStart, kParentKindCount);
    if (info.kindRule == KindRule::kFixed) {
      EXPECT_TRUE(IsValidKind(info.defaultKind));
    }
    EXPECT_GE(info.reasonItem, 0);
    // Documented reasons run from 0 to 15, with 15 used by construction 36.
    EXPECT_LE(info.reasonItem, 15);
    // LE rather than LT: the "no variant" values themselves are allowed.
    EXPECT_LE(info.transformVariant, kNoTransformVariant);
    EXPECT_LE(info.measurementVariant, kNoMeasurementVariant);
    // A row whose class follows its first parent must name a real transform variant; in the copy
    // above these rows carry variants 0 to 20.
    if (info.classRule == ClassRule::kFamilyOfFirstParent) {
      EXPECT_NE(info.transformVariant, kNoTransformVariant);
    }
    // What documents build, this version recomputes.
    if (info.built) {
      // A construction marked built must have a routine to recompute it, or loading such an object
      // would leave it without geometry.
      EXPECT_NE(info.recompute, nullptr);
    }
  }
}

// The minimums are compared exactly, so raising or lowering one in the table fails here too.
TEST(ConstructionTable, MinimumParentsLetEveryRoutineReadItsParents) {
  // Constructions whose routines read parents by position need at least that many.
  const std::pair<Construction, int> cases[] = {
      {C::kFree, 0}, {C::kMidpoint, 1}, {C::kSegment, 2}, {C::kAngleBisector, 3}, {C::kPolygonInterior, 3},
      {C::kPointOnPath, 1}, {C::kTranslateByVector, 3}, {C::kRotateByAnglePoints, 5}, {C::kArcThroughPoints, 3},
  };
  for (const auto& [construction, minimum] : cases) {
    SCOPED_TRACE(NumberOf(construction));
    EXPECT_EQ(ConstructionInfoOf(construction).minimumParents, minimum);
  }
}

// CompanionCode is derived from the row; the cases give one construction per companion code
// listed, with the midpoint as a construction that has none.
TEST(ConstructionTable, CompanionCodes) {
  const std::pair<Construction, Companion> cases[] = {
      {C::kUnitPointOnHorizontalAxis, Companion::kFirstParentWhenChildless},
      {C::kUnitPointOnVerticalAxis, Companion::kFirstParentWhenChildless},
      {C::kUnitPointSquare, Companion::kAllParents},
      {C::kUnitPointOnAxisAtDistance, Companion::kAllParents},
      {C::kCoordinateSystem, Companion::kAllParents},
      {C::kIteratedImage, Companion::kSecondParentWhenChildless},
      {C::kAxisByUnitPoint, Companion::kFirstWhenChildlessAndSecond},
      {C::kMidpoint, Companion::kNone},
  };
  for (const auto& [construction, code] : cases) {
    SCOPED_TRACE(NumberOf(construction));
    EXPECT_EQ(ConstructionInfoOf(construction).CompanionCode(), code);
  }
}

// Compares whole sets, so order is irrelevant and a failure prints both the extra and the missing
// numbers.
TEST(ConstructionTable, BuiltConstructionsAreTheGeometricOnesTheMeasurementsAndCalculations) {
  std::set<int> built;
  for (const ConstructionInfo& info : kConstructionTable)
    if (info.built) built.insert(NumberOf(info.number));
  std::set<int> expected;
  for (int n = 0; n <= 19; ++n) expected.insert(n);  // with iteration rules, images and terminal points
  // Construction numbers 20 to 38, matching the copy's rows that take class and kind from their
  // first parent.
  for (int n = 20; n <= 38; ++n) expected.insert(n);
  // The measurements, those that need no coordinate system, the numbers measured on one, and the
  // coordinate and equation texts.
  for (int n = NumberOf(C::kMeasureLength); n <= NumberOf(C::kMeasureRatio); ++n) expected.insert(n);
  // Named individually because these numbers are not contiguous.
  for (C c : {C::kMeasureAbscissa, C::kMeasureOrdinate, C::kMeasureCoordinateDistance, C::kMeasureSlope,
              C::kCoordinatesText, C::kCoordinatesTextOnSystem, C::kLinearEquationText, C::kQuadraticEquationText})
    expected.insert(NumberOf(c));
  // Coordinate systems: unit points, axes, the system, plotted points.
  for (int n = NumberOf(C::kUnitPointOnHorizontalAxis); n <= NumberOf(C::kCoordinateSystem); ++n) expected.insert(n);
  for (int n = NumberOf(C::kPlottedPointRectangular); n <= NumberOf(C::kPlottedPointFromPolarValues); ++n)
    expected.insert(n);
  // Added by number; the copy gives 67 and 68 class 2 and 81 to 85 classes 12 and 13.
  for (int n : {67, 68, 81, 82, 83, 84, 85}) expected.insert(n);
  for (int n : {77, 90}) expected.insert(n);  // merged captions
  expected.insert(NumberOf(C::kLocus));
  expected.insert(NumberOf(C::kFunctionPlot));
  // Calculations and functions with parents (without parents they are free objects).
  expected.insert(NumberOf(C::kCalculation));
  expected.insert(NumberOf(C::kFunction));
  expected.insert(NumberOf(C::kActionButton));  // action buttons with targets
  // Any construction outside these ranges that becomes built, or any listed one that stops being
  // built, fails here.
  EXPECT_EQ(built, expected);
}

// Sets up a segment and its midpoint so the kind and class rules can read actual parent objects.
TEST(ConstructionTable, KindOfANewObject) {
  test::TestDocument document;
  Sketch& sketch = document.sketch();
  SketchObject* a = test::FreePoint(sketch, 0, 0);
  SketchObject* b = test::FreePoint(sketch, 100, 0);
  SketchObject* segment = test::Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* midpoint = test::Make(sketch, C::kMidpoint, {segment}).object;
  // The midpoint comes first because these rules read the first parent only; a and b merely fill
  // the other positions.
  SketchObject* const ofMidpoint[] = {midpoint, a, b};
  SketchObject* const ofPoint[] = {a};
  SketchObject* const ofSegment[] = {segment};
  // A free construction has no parents, so the requested kind passes through unchanged.
  EXPECT_EQ(NewObjectKind(C::kFree, K::kPointOnPath, {}), K::kPointOnPath);
  EXPECT_EQ(NewObjectKind(C::kMidpoint, K::kNone, ofSegment), K::kMidpoint);
  // The image rule applies ImageKind to the first parent: a midpoint becomes a plain point, while
  // a segment stays a segment.
  EXPECT_EQ(NewObjectKind(C::kTranslateByVector, K::kNone, ofMidpoint), K::kPoint);  // an image falls back
  EXPECT_EQ(NewObjectKind(C::kTranslateByVector, K::kNone, ofSegment), K::kSegment);
  // The locus kind depends on whether the first parent is a point: kLocusOfPoint for a point,
  // plain kLocus otherwise.
  EXPECT_EQ(NewObjectKind(C::kLocus, K::kNone, ofPoint), K::kLocusOfPoint);
  EXPECT_EQ(NewObjectKind(C::kLocus, K::kNone, ofSegment), K::kLocus);
  // Reflect takes the first parent's family as its class: a segment gives kStraight, a midpoint
  // gives kPoint.
  EXPECT_EQ(ResultClass(C::kReflect, ofSegment), ObjectClass::kStraight);
  EXPECT_EQ(ResultClass(C::kReflect, ofMidpoint), ObjectClass::kPoint);
}

TEST(KindTable, RowsSitAtTheirKindAndChainsEndAtNone) {
  // Each row must sit at the index of its own kind, so KindInfoOf can index the table directly.
  for (std::size_t k = 0; k < kKindTable.size(); ++k) EXPECT_EQ(IndexOf(kKindTable[k].kind), k);
  for (int k = 1; k <= kKindCount; ++k) {
    // Counts steps so that a cycle in the general links ends the walk after kKindCount steps; a
    // cycle then leaves kind short of kNone and fails.
    int steps = 0;
    Kind kind = *KindFromNumber(k);
    while (kind != K::kNone && steps++ < kKindCount) kind = KindInfoOf(kind).general;
    EXPECT_EQ(kind, K::kNone) << "kind " << k;
  }
}

// Every kind's file code must map back to it; 0 and 200 must be rejected.
TEST(KindTable, FileCodesMapBackToTheirKind) {
  for (int k = 1; k <= kKindCount; ++k) {
    const Kind kind = *KindFromNumber(k);
    EXPECT_EQ(KindFromFileCode(KindInfoOf(kind).fileCode), kind) << k;
  }
  EXPECT_EQ(KindFromFileCode(0), std::nullopt);
  EXPECT_EQ(KindFromFileCode(200), std::nullopt);
}

// A specific kind is also each of its more general kinds, but not the reverse. A union kind is met
// by any of its members, though it is never itself one of them.
TEST(KindTable, KindIsFollowsChainsAndUnions) {
  struct Case {
    Kind kind;
    Kind required;
    bool expected;
  };
  const Case cases[] = {
      {K::kMidpoint, K::kPoint, true},
      {K::kPoint, K::kMidpoint, false},
      {K::kSegment, K::kStraightObject, true},
      {K::kSegment, K::kPathObject, true},
      {K::kDistance, K::kSegment, false},  // a union kind is never one of the ordinary kinds
      {K::kSegment, K::kDistance, true},   // Distance: a segment
      {K::kDistanceMeasurement, K::kDistance, true},  // ... or a distance measurement
      {K::kLine, K::kDistance, false},
      {K::kCircle, K::kRound, true},          // Circle: a circle
      {K::kCircleInterior, K::kRound, true},  // ... or a circle interior
      {K::kArc, K::kRound, false},
      {K::kCircle, K::kArea, true},           // Area: a circle
      {K::kPolygonInterior, K::kArea, true},  // ... or any interior
      {K::kPoint, K::kPreImage, true},        // Pre-image: a point-like object
      {K::kSegment, K::kPreImage, true},      // ... or a path object
      {K::kDistanceMeasurement, K::kPreImage, false},
      {K::kArc, K::kRoundCurve, true},             // Curve: an arc
      {K::kCircleInterior, K::kRoundCurve, true},  // ... or a circle interior
      {K::kArcSector, K::kRoundArea, true},        // Area: an arc sector
      {K::kPolygonInterior, K::kRoundArea, true},
      {K::kTriangle, K::kPerimeteredInterior, true},    // Perimetered interior: a triangle
      {K::kArcSegment, K::kPerimeteredInterior, true},  // ... or an arc segment
      {K::kCircle, K::kPerimeteredInterior, false},
  };
  // The trace prints both numbers so a failing pair can be identified.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << NumberOf(c.kind) << " is " << NumberOf(c.required));
    EXPECT_EQ(KindIs(c.kind, c.required), c.expected);
  }
}

// ImageKind drops a specialised kind to its general shape: midpoint to point, parallel line and
// axis to line, bisector to ray; a segment is already general.
TEST(KindTable, ImageKindFallsBack) {
  EXPECT_EQ(ImageKind(K::kMidpoint), K::kPoint);
  EXPECT_EQ(ImageKind(K::kParallelLine), K::kLine);
  EXPECT_EQ(ImageKind(K::kAxis), K::kLine);
  EXPECT_EQ(ImageKind(K::kBisector), K::kRay);
  EXPECT_EQ(ImageKind(K::kSegment), K::kSegment);
}

// The bool selects the plural and the int selects a form, which is a '|'-separated variant of the
// name text. kNone and the raw value 75 give an empty string rather than failing.
TEST(KindNames, FormsAndFallbacks) {
  EXPECT_EQ(KindName(K::kPoint, false, 0), "Point");
  EXPECT_EQ(KindName(K::kPoint, false, 1), "a point");
  EXPECT_EQ(KindName(K::kPoint, false, 3), "Point");  // a form the text lacks gives the first
  EXPECT_EQ(KindName(K::kPoint, true, 0), "Points");
  EXPECT_EQ(KindName(K::kNone, false, 0), "");
  EXPECT_EQ(KindName(static_cast<Kind>(75), false, 0), "");
  // The cache holds three entries; asking for more keeps every answer right.
  for (int round = 0; round < 2; ++round)
    for (Kind k : {K::kPoint, K::kMidpoint, K::kSegment, K::kCircle}) EXPECT_FALSE(KindName(k, false, 0).empty());
}

// Every kind needs a singular, an article form and a plural, since titles such as the undo menu
// text may use any of them.
TEST(KindNames, EveryKindHasItsNames) {
  for (int k = 1; k <= kKindCount; ++k) {
    const Kind kind = *KindFromNumber(k);
    EXPECT_FALSE(KindName(kind, false, 0).empty()) << k;
    EXPECT_FALSE(KindName(kind, false, 1).empty()) << k;
    EXPECT_FALSE(KindName(kind, true, 0).empty()) << k;
  }
}

// Entries hold variants separated by '|'. A missing variant is reported as not found by
// FindVariant, yet VariantText falls back to the first variant.
TEST(StringLists, LookupAndVariants) {
  EXPECT_EQ(ListString(kListKindNames, 0), "Object|an object");
  // Looking the entry up by its id gives the same text as looking it up by list and index.
  EXPECT_EQ(StringById(3072), "Object|an object");
  EXPECT_EQ(VariantSeparator(), '|');
  Variant v = FindVariant("Point|a point", 2);
  EXPECT_FALSE(v.found);
  EXPECT_EQ(VariantText("Point|a point", 2), "Point");
  EXPECT_EQ(VariantText("Point|a point", 1), "a point");
  EXPECT_TRUE(FindVariant("Point|a point", 1).found);
  EXPECT_EQ(ListString(kListKindNames, 5000), "");   // absent id
  // Both an unknown id and an unknown list give an empty string.
  EXPECT_EQ(ListString(24, 0), "");                  // no such list
  EXPECT_EQ(LoadListString(kListKindNames, 0, 7), "Object");  // capacity 7 keeps six bytes
}

// Checks each class row: its position, colour slot 0 to 11, a layer that is either computed or in
// range, and a family whose own family is itself.
TEST(ClassTable, ShapesAndFamilies) {
  for (std::size_t c = 0; c < kObjectClassTable.size(); ++c) {
    SCOPED_TRACE(c);
    const ObjectClassInfo& info = kObjectClassTable[c];
    EXPECT_EQ(IndexOf(info.number), c);
    EXPECT_GE(info.colourSlot, 0);
    EXPECT_LT(info.colourSlot, 12);
    EXPECT_TRUE(info.layer == kLayerComputed || (info.layer >= 0 && info.layer < kLayerCount));
    EXPECT_EQ(ClassInfo(info.family).family, info.family);  // families are fixed points
    // Every class's objects can be told apart from a document's class code, and its kinds fit it.
    EXPECT_EQ(ClassFromFileCode(static_cast<int>(c)), info.number);
    EXPECT_NE(info.kindRoots[0], K::kNone);
    // A class that documents build moves its definition record.
    if (info.built && info.hasDefinition) {
      // A built class with a definition record must have a routine to read it.
      EXPECT_NE(info.readDefinition, nullptr);
    }
  }
  // One past the last class code must be rejected.
  EXPECT_EQ(ClassFromFileCode(kObjectClassCount), std::nullopt);
  // Axes are in the straight family, so straight-object rules apply to them.
  EXPECT_EQ(ClassInfo(ObjectClass::kAxis).family, ObjectClass::kStraight);
  EXPECT_TRUE(KindFitsClass(K::kMidpoint, ObjectClass::kPoint));
  EXPECT_FALSE(KindFitsClass(K::kSegment, ObjectClass::kPoint));
  // A function plot is an object of the locus class.
  EXPECT_TRUE(KindFitsClass(K::kFunctionPlot, ObjectClass::kLocus));
}

}  // namespace
}  // namespace plinthora
