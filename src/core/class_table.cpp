// The object class table. This unit sits above the routines its rows point at (the geometric
// classes' screen geometry, hit tests, payload transfers and maps, and their draw operations);
// none of those routines includes it.

#include "core/class_table.h"

#include "display/class_draw.h"
#include "geometry/class_ops.h"

namespace plinthora {

namespace {

using OC = ObjectClass;
using K = Kind;

constexpr ClassOps kPointOps{.draw = DrawPoint,
                             .drawSelection = DrawPointSelection,
                             .drawTransformed = DrawPointTransformed,
                             .refreshScreenGeometry = RefreshPoint,
                             .hitTestPoint = HitAlwaysPoint,
                             .hitTestRect = HitAlwaysRect,
                             .transferPayload = TransferPointPayload,
                             .copyState = CopyPointState,
                             .mapPoints = MapPointPoints};
constexpr ClassOps kStraightOps{.draw = DrawStraight,
                                .drawSelection = DrawStraightSelection,
                                .drawTransformed = DrawStraightTransformed,
                                .refreshScreenGeometry = RefreshStraight,
                                .hitTestPoint = HitTestStraightPoint,
                                .hitTestRect = HitTestStraightRect,
                                .transferPayload = TransferStraightPayload,
                                .mapPoints = MapStraightPoints};
// Axes share the straight operations; their own payload fields and transfer come with coordinate
// systems.
constexpr ClassOps kAxisOps{.draw = DrawStraight,
                            .drawSelection = DrawStraightSelection,
                            .drawTransformed = DrawStraightTransformed,
                            .refreshScreenGeometry = RefreshStraight,
                            .hitTestPoint = HitTestStraightPoint,
                            .hitTestRect = HitTestStraightRect,
                            .mapPoints = MapStraightPoints};
constexpr ClassOps kCircleOps{.draw = DrawCircle,
                              .drawSelection = DrawCircleSelection,
                              .drawTransformed = DrawCircleTransformed,
                              .refreshScreenGeometry = RefreshCircle,
                              .hitTestPoint = HitTestCirclePoint,
                              .hitTestRect = HitTestCircleRect,
                              .transferPayload = TransferCirclePayload,
                              .mapPoints = MapCirclePoints};
constexpr ClassOps kCircleInteriorOps{.draw = DrawInterior,
                                      .drawSelection = DrawInteriorSelection,
                                      .drawTransformed = DrawInteriorTransformed,
                                      .refreshScreenGeometry = RefreshCircle,
                                      .hitTestPoint = HitTestCircleInteriorPoint,
                                      .hitTestRect = HitTestCircleRect,
                                      .transferPayload = TransferCirclePayload,
                                      .mapPoints = MapCirclePoints};
constexpr ClassOps kPolygonInteriorOps{.draw = DrawInterior,
                                       .drawSelection = DrawInteriorSelection,
                                       .drawTransformed = DrawInteriorTransformed,
                                       .refreshScreenGeometry = RefreshPolygon,
                                       .hitTestPoint = HitTestPolygonPoint,
                                       .hitTestRect = HitTestPolygonRect,
                                       .initPayload = InitPolygonPayload,
                                       .transferPayload = TransferPolygonPayload,
                                       .mapPoints = MapPolygonPoints};
constexpr ClassOps kArcOps{.draw = DrawArc,
                           .drawSelection = DrawArcSelection,
                           .drawTransformed = DrawArcTransformed,
                           .refreshScreenGeometry = RefreshArc,
                           .hitTestPoint = HitTestArcPoint,
                           .hitTestRect = HitTestArcRect,
                           .transferPayload = TransferArcPayload,
                           .mapPoints = MapArcPoints};
constexpr ClassOps kArcInteriorOps{.draw = DrawInterior,
                                   .drawSelection = DrawInteriorSelection,
                                   .drawTransformed = DrawInteriorTransformed,
                                   .refreshScreenGeometry = RefreshArc,
                                   .hitTestPoint = HitTestArcInteriorPoint,
                                   .hitTestRect = HitTestArcInteriorRect,
                                   .transferPayload = TransferArcPayload,
                                   .mapPoints = MapArcPoints};

}  // namespace

// One row per class, in class order. Classes whose payloads arrive later get their operations and
// document routines then; until then their objects are skipped on reading and left out on writing.
constexpr std::array<ObjectClassInfo, kObjectClassCount> kObjectClassTable = {{
    {.number = OC::kText, .name = "Text", .family = OC::kText, .layer = 8, .hasLineStyle = true,
     .usesExtentBounds = true, .category = kCategoryText, .attributeGroup = 0, .colourSlot = 9,
     .hasState = true, .hasDefinition = true, .kindRoots = {K::kText}},
    {.number = OC::kPoint, .name = "Point", .shape = kShapePoint, .ops = kPointOps, .family = OC::kPoint,
     .labelFollows = LabelFollows::kAlways, .layer = 11, .traceable = true, .colourSlot = 0,
     .built = true, .hasState = true, .kindRoots = {K::kPoint}},
    {.number = OC::kStraight, .name = "Straight", .shape = kShapeStraight, .ops = kStraightOps,
     .family = OC::kStraight, .labelFollows = LabelFollows::kAlways, .layer = 6, .traceable = true,
     .hasLineStyle = true, .usesExtentBounds = true, .intersectable = -1, .colourSlot = 1,
     .built = true, .hasState = true, .kindRoots = {K::kStraightObject}},
    {.number = OC::kCircle, .name = "Circle", .shape = kShapeCircle, .ops = kCircleOps, .family = OC::kCircle,
     .labelFollows = LabelFollows::kAlways, .layer = 6, .traceable = true, .hasLineStyle = true,
     .intersectable = -1, .colourSlot = 2, .built = true, .hasState = true, .kindRoots = {K::kCircle}},
    {.number = OC::kPolygonInterior, .name = "PolygonInterior", .shape = kShapePolygon, .ops = kPolygonInteriorOps,
     .family = OC::kPolygonInterior, .labelFollows = LabelFollows::kAlways, .layer = 2, .traceable = true,
     .colourSlot = 3, .built = true, .hasState = true, .kindRoots = {K::kPolygonInterior}},
    {.number = OC::kCircleInterior, .name = "CircleInterior", .shape = kShapeCircle, .ops = kCircleInteriorOps,
     .family = OC::kCircleInterior, .labelFollows = LabelFollows::kAlways, .layer = 2, .traceable = true,
     .colourSlot = 3, .built = true, .hasState = true, .kindRoots = {K::kCircleInterior}},
    {.number = OC::kLocus, .name = "Locus", .family = OC::kLocus, .labelFollows = LabelFollows::kWhenTracingPoint,
     .layer = kLayerComputed, .traceable = true, .hasLineStyle = true, .usesExtentBounds = true, .colourSlot = 5,
     .hasDefinition = true, .kindRoots = {K::kLocusOfPoint, K::kLocus, K::kFunctionPlot}},
    {.number = OC::kMeasurement, .name = "Measurement", .family = OC::kMeasurement, .layer = 8,
     .furtherFlag = true, .category = kCategoryValue, .attributeGroup = 0, .colourSlot = 9,
     .hasState = true, .hasDefinition = true, .kindRoots = {K::kText}},
    {.number = OC::kCoordinateSystem, .name = "CoordinateSystem", .family = OC::kCoordinateSystem, .layer = 4,
     .hasLineStyle = true, .usesExtentBounds = true, .colourSlot = 8,
     .hasDefinition = true, .kindRoots = {K::kCoordinateSystem}},
    {.number = OC::kAxis, .name = "Axis", .ops = kAxisOps, .family = OC::kStraight,
     .labelFollows = LabelFollows::kAlways, .layer = 5, .traceable = true, .hasLineStyle = true,
     .usesExtentBounds = true, .intersectable = -1, .colourSlot = 1,
     .hasDefinition = true, .kindRoots = {K::kAxis}},
    {.number = OC::kActionButton, .name = "ActionButton", .family = OC::kActionButton, .layer = 9,
     .furtherFlag = true, .category = kCategoryButton, .attributeGroup = 1, .colourSlot = 10,
     .hasState = true, .hasDefinition = true, .kindRoots = {K::kActionButton}},
    {.number = OC::kCalculation, .name = "Calculation", .family = OC::kCalculation, .layer = 8,
     .furtherFlag = true, .category = kCategoryValue, .attributeGroup = 0, .colourSlot = 9,
     .hasState = true, .hasDefinition = true, .kindRoots = {K::kText}},
    {.number = OC::kArc, .name = "Arc", .shape = kShapeArc, .ops = kArcOps, .family = OC::kArc,
     .labelFollows = LabelFollows::kAlways, .layer = 6, .traceable = true, .hasLineStyle = true,
     .intersectable = -1, .colourSlot = 2, .built = true, .hasState = true, .kindRoots = {K::kArc}},
    {.number = OC::kArcInterior, .name = "ArcInterior", .shape = kShapeArc, .ops = kArcInteriorOps,
     .family = OC::kArcInterior, .labelFollows = LabelFollows::kAlways, .layer = 2, .traceable = true,
     .colourSlot = 3, .built = true, .hasState = true, .kindRoots = {K::kArcInterior}},
    {.number = OC::kIterationRule, .name = "IterationRule", .family = OC::kIterationRule, .layer = 0,
     .category = kCategoryRule, .colourSlot = 9, .hasDefinition = true, .kindRoots = {K::kIterationRule}},
    {.number = OC::kIteratedImage, .name = "IteratedImage", .family = OC::kIteratedImage, .layer = kLayerComputed,
     .traceable = true, .hasLineStyle = true, .usesExtentBounds = true, .category = kCategoryRule, .colourSlot = 9,
     .kindRoots = {K::kIteratedImage}},
    {.number = OC::kPicture, .name = "Picture", .family = OC::kPicture, .layer = 1, .category = kCategoryRule,
     .attributeGroup = 1, .colourSlot = 9, .hasState = true, .hasDefinition = true,
     .kindRoots = {K::kImportedObject}},
    {.number = OC::kTable, .name = "Table", .family = OC::kTable, .layer = 7, .furtherFlag = true,
     .category = kCategoryTable, .attributeGroup = 0, .colourSlot = 9, .hasState = true, .hasDefinition = true,
     .kindRoots = {K::kTable}},
}};

namespace {

constexpr bool ClassNumbersArePositions() {
  for (std::size_t c = 0; c < kObjectClassTable.size(); ++c)
    if (IndexOf(kObjectClassTable[c].number) != c) return false;
  return true;
}
static_assert(ClassNumbersArePositions(), "class numbers equal their positions");

constexpr bool BuiltClassesReadTheirDefinitions() {
  for (const ObjectClassInfo& row : kObjectClassTable)
    if (row.built && row.hasDefinition && row.readDefinition == nullptr) return false;
  return true;
}
static_assert(BuiltClassesReadTheirDefinitions(), "a class built from documents moves its definition record");

}  // namespace

}  // namespace plinthora
