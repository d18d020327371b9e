#include "core/class_table.h"

#include "geometry/class_ops.h"

namespace plinthora {

namespace {

constexpr ClassOps kNoOps{};

}  // namespace

// One row per class. Columns: number, name, shape, operations, family, readDefinition, label
// follows geometry, layer, traceable, has a line style, further flag, uses extent bounds,
// category, intersectable, attribute default group, colour slot.
constexpr std::array<ObjectClassInfo, kObjectClassCount> kObjectClassTable = {{
    {0, "Text", kShapeNone, kNoOps, 0, nullptr, LabelFollows::kNever, 8, false, true, false, true, kCategoryText, 0, 0, 9},
    {1, "Point", kShapePoint, kPointOps, 1, nullptr, LabelFollows::kAlways, 11, true, false, false, false, kCategoryGeometric, 0, 3, 0},
    {2, "Straight", kShapeStraight, kStraightOps, 2, nullptr, LabelFollows::kAlways, 6, true, true, false, true, kCategoryGeometric, -1, 3, 1},
    {3, "Circle", kShapeCircle, kCircleOps, 3, nullptr, LabelFollows::kAlways, 6, true, true, false, false, kCategoryGeometric, -1, 3, 2},
    {4, "PolygonInterior", kShapePolygon, kPolygonInteriorOps, 4, nullptr, LabelFollows::kAlways, 2, true, false, false, false, kCategoryGeometric, 0, 3, 3},
    {5, "CircleInterior", kShapeCircle, kCircleInteriorOps, 5, nullptr, LabelFollows::kAlways, 2, true, false, false, false, kCategoryGeometric, 0, 3, 3},
    {6, "Locus", kShapeNone, kNoOps, 6, nullptr, LabelFollows::kWhenTracingPoint, kLayerComputed, true, true, false, true, kCategoryGeometric, 0, 3, 5},
    {7, "Measurement", kShapeNone, kNoOps, 7, nullptr, LabelFollows::kNever, 8, false, false, true, false, kCategoryValue, 0, 0, 9},
    {8, "CoordinateSystem", kShapeNone, kNoOps, 8, nullptr, LabelFollows::kNever, 4, false, true, false, true, kCategoryGeometric, 0, 3, 8},
    {9, "Axis", kShapeNone, kAxisOps, 2, nullptr, LabelFollows::kAlways, 5, true, true, false, true, kCategoryGeometric, -1, 3, 1},
    {10, "ActionButton", kShapeNone, kNoOps, 10, nullptr, LabelFollows::kNever, 9, false, false, true, false, kCategoryButton, 0, 1, 10},
    {11, "Calculation", kShapeNone, kNoOps, 11, nullptr, LabelFollows::kNever, 8, false, false, true, false, kCategoryValue, 0, 0, 9},
    {12, "Arc", kShapeArc, kArcOps, 12, nullptr, LabelFollows::kAlways, 6, true, true, false, false, kCategoryGeometric, -1, 3, 2},
    {13, "ArcInterior", kShapeArc, kArcInteriorOps, 13, nullptr, LabelFollows::kAlways, 2, true, false, false, false, kCategoryGeometric, 0, 3, 3},
    {14, "IterationRule", kShapeNone, kNoOps, 14, nullptr, LabelFollows::kNever, 0, false, false, false, false, kCategoryRule, 0, 3, 9},
    {15, "IteratedImage", kShapeNone, kNoOps, 15, nullptr, LabelFollows::kNever, kLayerComputed, true, true, false, true, kCategoryRule, 0, 3, 9},
    {16, "Picture", kShapeNone, kNoOps, 16, nullptr, LabelFollows::kNever, 1, false, false, false, false, kCategoryRule, 0, 1, 9},
    {17, "Table", kShapeNone, kNoOps, 17, nullptr, LabelFollows::kNever, 7, false, false, true, false, kCategoryTable, 0, 0, 9},
}};

namespace {

constexpr bool ClassNumbersArePositions() {
  for (int c = 0; c < kObjectClassCount; ++c)
    if (kObjectClassTable[static_cast<std::size_t>(c)].number != c) return false;
  return true;
}
static_assert(ClassNumbersArePositions(), "class numbers equal their positions");

}  // namespace

bool LabelFollowsGeometry(const SketchObject& object) {
  switch (ClassInfo(object.objectClass).labelFollows) {
    case LabelFollows::kAlways:
      return true;
    case LabelFollows::kNever:
      return false;
    case LabelFollows::kWhenTracingPoint:
      // A locus follows its geometry when what it traces is a point; loci record that class.
      return false;
  }
  return false;
}

}  // namespace plinthora
