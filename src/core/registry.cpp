// The registry: the definitions of the object class table, the construction table and the table
// of undo entry handlers, whose rows point at the routines of every subsystem (geometry, values,
// text, presentation, drawing of the classes, merging and splitting). This unit sits above all of
// those routines and none of them includes it; the tables' types and identities are declared in
// their own headers, low in the engine, where every subsystem reads them.

#include "core/appearance.h"
#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/label_routines.h"
#include "core/merge_split.h"
#include "core/undo.h"
#include "display/class_draw.h"
#include "display/iteration_draw.h"
#include "display/locus_draw.h"
#include "geometry/class_ops.h"
#include "geometry/constructions.h"
#include "geometry/curve_routines.h"
#include "geometry/iteration.h"
#include "geometry/loci.h"
#include "geometry/transforms.h"
#include "persistence/button_records.h"
#include "persistence/calculation_records.h"
#include "persistence/coordinate_records.h"
#include "persistence/iteration_records.h"
#include "persistence/locus_records.h"
#include "persistence/text_records.h"
#include "presentation/buttons.h"
#include "text/captions.h"
#include "text/labels.h"
#include "text/text_objects.h"
#include "text/text_style_commands.h"
#include "values/analytic_measurements.h"
#include "values/calculations.h"
#include "values/coordinate_draw.h"
#include "values/coordinate_systems.h"
#include "values/function_plots.h"
#include "values/measurements.h"

namespace plinthora {

namespace {

using C = Construction;
using OC = ObjectClass;
using K = Kind;

}  // namespace

// Object classes -------------------------------------------------------------------------------

namespace {

// Captions, measurements and calculations: a formatted text at its bounds.
constexpr ClassOps kTextOps{.draw = DrawTextObject,
                            .drawSelection = DrawTextObjectSelection,
                            .drawTransformed = DrawTextObjectTransformed,
                            .refreshScreenGeometry = RefreshTextObject,
                            .hitTestPoint = HitTextObjectPoint,
                            .hitTestRect = HitTextObjectRect,
                            .transferPayload = TransferBoundsPayload,
                            .mapPoints = MapBoundsPoints,
                            .labelsChanged = RebuildAnalyticText};
// Measurements: the shared text operations, and the name template chosen at creation.
constexpr ClassOps kMeasurementOps{.draw = DrawTextObject,
                                   .drawSelection = DrawTextObjectSelection,
                                   .drawTransformed = DrawTextObjectTransformed,
                                   .refreshScreenGeometry = RefreshTextObject,
                                   .hitTestPoint = HitTextObjectPoint,
                                   .hitTestRect = HitTextObjectRect,
                                   .initPayload = InitMeasurementPayload,
                                   .transferPayload = TransferBoundsPayload,
                                   .mapPoints = MapBoundsPoints,
                                   .labelsChanged = RebuildMeasurementText};
// Calculations, parameters and functions: the measurement's text operations, the expression's
// name template and the typeset expression that the text shows.
constexpr ClassOps kCalculationOps{.draw = DrawTextObject,
                                   .drawSelection = DrawTextObjectSelection,
                                   .drawTransformed = DrawTextObjectTransformed,
                                   .refreshScreenGeometry = RefreshTextObject,
                                   .hitTestPoint = HitTextObjectPoint,
                                   .hitTestRect = HitTextObjectRect,
                                   .initPayload = InitCalculationPayload,
                                   .transferPayload = TransferBoundsPayload,
                                   .mapPoints = MapBoundsPoints,
                                   .labelsChanged = RebuildMeasurementText,
                                   .valueNode = CalculationValueNode};
// Action buttons: a bevelled box carrying the label, moved by its bounds like the texts.
constexpr ClassOps kActionButtonOps{.draw = DrawActionButton,
                                    .drawSelection = DrawActionButtonSelection,
                                    .drawTransformed = DrawActionButtonTransformed,
                                    .refreshScreenGeometry = SizeButton,
                                    .hitTestPoint = HitActionButtonPoint,
                                    .hitTestRect = HitActionButtonRect,
                                    .transferPayload = TransferButtonState,
                                    .mapPoints = MapBoundsPoints,
                                    .labelsChanged = ButtonLabelsChanged,
                                    .parentVisibilityChanged = FollowTargetVisibility};
// Point operations. Among the operation sets here, only kPointOps supplies copyState, and its hit
// tests are HitAlwaysPoint and HitAlwaysRect rather than a shape test. The Point row pairs these
// with kShapePoint. As a result, RecomputeAtSample and PrepareSampleChain defer the screen
// geometry of every unlabelled point other than the recorded one.
constexpr ClassOps kPointOps{.draw = DrawPoint,
                             .drawSelection = DrawPointSelection,
                             .drawTransformed = DrawPointTransformed,
                             .refreshScreenGeometry = RefreshPoint,
                             .hitTestPoint = HitAlwaysPoint,
                             .hitTestRect = HitAlwaysRect,
                             .transferPayload = TransferPointPayload,
                             .copyState = CopyPointState,
                             .mapPoints = MapPointPoints};
// Straight operations, used by the Straight row. kAxisOps reuses the selection drawing,
// transformed drawing, hit tests and point mapping, and swaps in DrawAxis and RefreshAxis; it has
// no transferPayload. The Axis row gives OC::kStraight as its family but keeps its own number and
// operations.
constexpr ClassOps kStraightOps{.draw = DrawStraight,
                                .drawSelection = DrawStraightSelection,
                                .drawTransformed = DrawStraightTransformed,
                                .refreshScreenGeometry = RefreshStraight,
                                .hitTestPoint = HitTestStraightPoint,
                                .hitTestRect = HitTestStraightRect,
                                .transferPayload = TransferStraightPayload,
                                .mapPoints = MapStraightPoints};
// Axes: straight lines with their ticks and numbers.
constexpr ClassOps kAxisOps{.draw = DrawAxis,
                            .drawSelection = DrawStraightSelection,
                            .drawTransformed = DrawStraightTransformed,
                            .refreshScreenGeometry = RefreshAxis,
                            .hitTestPoint = HitTestStraightPoint,
                            .hitTestRect = HitTestStraightRect,
                            .mapPoints = MapStraightPoints};
// Coordinate systems draw their grids; they are picked through their axes.
constexpr ClassOps kCoordinateSystemOps{.draw = DrawCoordinateSystem,
                                        .refreshScreenGeometry = RefreshCoordinateSystem,
                                        .hitTestPoint = HitCoordinateSystemPoint,
                                        .hitTestRect = HitCoordinateSystemRect,
                                        .transferPayload = TransferCoordinateSystemState};
// Circle operations. kCircleInteriorOps shares the refresh, rectangle hit test, payload transfer
// and point mapping, so a circle and its interior both pass their payload through
// TransferCirclePayload. Only the drawing and the point hit test differ, and both rows declare
// kShapeCircle.
constexpr ClassOps kCircleOps{.draw = DrawCircle,
                              .drawSelection = DrawCircleSelection,
                              .drawTransformed = DrawCircleTransformed,
                              .refreshScreenGeometry = RefreshCircle,
                              .hitTestPoint = HitTestCirclePoint,
                              .hitTestRect = HitTestCircleRect,
                              .transferPayload = TransferCirclePayload,
                              .mapPoints = MapCirclePoints};
// Drawn with DrawInterior, DrawInteriorSelection and DrawInteriorTransformed, which polygon and
// arc interiors share. The class-specific parts are the refresh, hit tests, payload and mapping.
constexpr ClassOps kCircleInteriorOps{.draw = DrawInterior,
                                      .drawSelection = DrawInteriorSelection,
                                      .drawTransformed = DrawInteriorTransformed,
                                      .refreshScreenGeometry = RefreshCircle,
                                      .hitTestPoint = HitTestCircleInteriorPoint,
                                      .hitTestRect = HitTestCircleRect,
                                      .transferPayload = TransferCirclePayload,
                                      .mapPoints = MapCirclePoints};
// Polygon interiors are the only interiors whose operations include an initPayload routine. The
// refresh, hit tests, transfer and point mapping are polygon routines, and the row declares
// kShapePolygon.
constexpr ClassOps kPolygonInteriorOps{.draw = DrawInterior,
                                       .drawSelection = DrawInteriorSelection,
                                       .drawTransformed = DrawInteriorTransformed,
                                       .refreshScreenGeometry = RefreshPolygon,
                                       .hitTestPoint = HitTestPolygonPoint,
                                       .hitTestRect = HitTestPolygonRect,
                                       .initPayload = InitPolygonPayload,
                                       .transferPayload = TransferPolygonPayload,
                                       .mapPoints = MapPolygonPoints};
// Arc operations. They share RefreshArc, TransferArcPayload and MapArcPoints with kArcInteriorOps,
// and both the Arc and ArcInterior rows declare kShapeArc.
constexpr ClassOps kArcOps{.draw = DrawArc,
                           .drawSelection = DrawArcSelection,
                           .drawTransformed = DrawArcTransformed,
                           .refreshScreenGeometry = RefreshArc,
                           .hitTestPoint = HitTestArcPoint,
                           .hitTestRect = HitTestArcRect,
                           .transferPayload = TransferArcPayload,
                           .mapPoints = MapArcPoints};
// Unlike the geometric sets above, locus operations carry no mapPoints routine; InitLocusPayload
// prepares the payload and TransferLocusState moves the state. The Locus row sits on
// kLayerComputed with LabelFollows::kWhenTracingPoint. Its kindRoots include kFunctionPlot,
// matching the function plot construction, whose result class is OC::kLocus.
constexpr ClassOps kLocusOps{.draw = DrawLocus,
                             .drawSelection = DrawLocusSelection,
                             .drawTransformed = DrawLocusTransformed,
                             .refreshScreenGeometry = RefreshLocus,
                             .hitTestPoint = HitTestLocusPoint,
                             .hitTestRect = HitTestLocusRect,
                             .initPayload = InitLocusPayload,
                             .transferPayload = TransferLocusState};
// Arc interior operations: the shared interior drawing with the arc refresh, payload and mapping,
// plus arc-interior hit tests for points and rectangles.
constexpr ClassOps kArcInteriorOps{.draw = DrawInterior,
                                   .drawSelection = DrawInteriorSelection,
                                   .drawTransformed = DrawInteriorTransformed,
                                   .refreshScreenGeometry = RefreshArc,
                                   .hitTestPoint = HitTestArcInteriorPoint,
                                   .hitTestRect = HitTestArcInteriorRect,
                                   .transferPayload = TransferArcPayload,
                                   .mapPoints = MapArcPoints};

// Iteration rules have no geometry; the settings are their state (undo keeps them).
constexpr ClassOps kIterationRuleOps{.initPayload = InitRulePayload, .transferPayload = TransferRuleSettings};
// Iterated images draw the samples their rule recorded.
constexpr ClassOps kIteratedImageOps{.draw = DrawIteratedImage,
                                     .drawSelection = DrawIteratedImageSelection,
                                     .drawTransformed = DrawIteratedImageTransformed,
                                     .hitTestPoint = HitIteratedImagePoint,
                                     .hitTestRect = HitIteratedImageRect};

}  // namespace

// One row per class, in class order. Classes whose payloads arrive later get their operations and
// document routines then; until then their objects are skipped on reading and left out on writing.
constexpr std::array<ObjectClassInfo, kObjectClassCount> kObjectClassTable = {{
    {.number = OC::kText, .name = "Text", .ops = kTextOps, .family = OC::kText, .layer = 8, .hasLineStyle = true,
     .usesExtentBounds = true, .category = kCategoryText, .attributeGroup = 0, .colourSlot = 9,
     .built = true, .hasState = true, .hasDefinition = true, .readDefinition = TransferCaptionRecord,
     .kindRoots = {K::kText}},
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
    {.number = OC::kLocus, .name = "Locus", .ops = kLocusOps, .family = OC::kLocus,
     .labelFollows = LabelFollows::kWhenTracingPoint, .layer = kLayerComputed, .traceable = true, .hasLineStyle = true,
     .usesExtentBounds = true, .colourSlot = 5, .built = true, .hasDefinition = true,
     .readDefinition = TransferLocusRecord, .kindRoots = {K::kLocusOfPoint, K::kLocus, K::kFunctionPlot}},
    {.number = OC::kMeasurement, .name = "Measurement", .ops = kMeasurementOps, .family = OC::kMeasurement,
     .layer = 8, .furtherFlag = true, .category = kCategoryValue, .attributeGroup = 0, .colourSlot = 9,
     .built = true, .hasState = true, .hasDefinition = true, .readDefinition = TransferMeasurementRecord,
     .kindRoots = {K::kText}},
    {.number = OC::kCoordinateSystem, .name = "CoordinateSystem", .ops = kCoordinateSystemOps,
     .family = OC::kCoordinateSystem, .layer = 4, .hasLineStyle = true, .usesExtentBounds = true, .colourSlot = 8,
     .built = true, .hasDefinition = true, .readDefinition = TransferCoordinateSystemRecord,
     .kindRoots = {K::kCoordinateSystem}},
    {.number = OC::kAxis, .name = "Axis", .ops = kAxisOps, .family = OC::kStraight,
     .labelFollows = LabelFollows::kAlways, .layer = 5, .traceable = true, .hasLineStyle = true,
     .usesExtentBounds = true, .intersectable = -1, .colourSlot = 1,
     .built = true, .hasDefinition = true, .readDefinition = TransferAxisRecord, .kindRoots = {K::kAxis}},
    {.number = OC::kActionButton, .name = "ActionButton", .ops = kActionButtonOps, .family = OC::kActionButton,
     .layer = 9, .furtherFlag = true, .category = kCategoryButton, .attributeGroup = 1, .colourSlot = 10,
     .built = true, .hasState = true, .hasDefinition = true, .readDefinition = TransferButtonRecord,
     .kindRoots = {K::kActionButton}},
    {.number = OC::kCalculation, .name = "Calculation", .ops = kCalculationOps, .family = OC::kCalculation,
     .layer = 8, .furtherFlag = true, .category = kCategoryValue, .attributeGroup = 0, .colourSlot = 9,
     .built = true, .hasState = true, .hasDefinition = true, .readDefinition = TransferCalculationRecord,
     .kindRoots = {K::kText}},
    {.number = OC::kArc, .name = "Arc", .shape = kShapeArc, .ops = kArcOps, .family = OC::kArc,
     .labelFollows = LabelFollows::kAlways, .layer = 6, .traceable = true, .hasLineStyle = true,
     .intersectable = -1, .colourSlot = 2, .built = true, .hasState = true, .kindRoots = {K::kArc}},
    {.number = OC::kArcInterior, .name = "ArcInterior", .shape = kShapeArc, .ops = kArcInteriorOps,
     .family = OC::kArcInterior, .labelFollows = LabelFollows::kAlways, .layer = 2, .traceable = true,
     .colourSlot = 3, .built = true, .hasState = true, .kindRoots = {K::kArcInterior}},
    {.number = OC::kIterationRule, .name = "IterationRule", .ops = kIterationRuleOps, .family = OC::kIterationRule,
     .layer = 0, .category = kCategoryRule, .colourSlot = 9, .built = true, .hasDefinition = true,
     .readDefinition = TransferIterationRuleRecord, .kindRoots = {K::kIterationRule}},
    {.number = OC::kIteratedImage, .name = "IteratedImage", .ops = kIteratedImageOps, .family = OC::kIteratedImage,
     .layer = kLayerComputed, .traceable = true, .hasLineStyle = true, .usesExtentBounds = true,
     .category = kCategoryRule, .colourSlot = 9, .built = true, .kindRoots = {K::kIteratedImage}},
    {.number = OC::kPicture, .name = "Picture", .family = OC::kPicture, .layer = 1, .category = kCategoryRule,
     .attributeGroup = 1, .colourSlot = 9, .hasState = true, .hasDefinition = true,
     .kindRoots = {K::kImportedObject}},
    {.number = OC::kTable, .name = "Table", .family = OC::kTable, .layer = 7, .furtherFlag = true,
     .category = kCategoryTable, .attributeGroup = 0, .colourSlot = 9, .hasState = true, .hasDefinition = true,
     .kindRoots = {K::kTable}},
}};

namespace {

// Checks the class table at compile time: for each position c, the row's number must map through
// IndexOf back to c. Indexing kObjectClassTable by IndexOf of a class therefore reaches that
// class's row. For example, the third row holds OC::kStraight, so IndexOf(OC::kStraight) has to be
// 2. Inserting a row out of order stops the build.
constexpr bool ClassNumbersArePositions() {
  for (std::size_t c = 0; c < kObjectClassTable.size(); ++c)
    if (IndexOf(kObjectClassTable[c].number) != c) return false;
  return true;
}
// Picture and Table are the only rows without ops and without .built = true. Every other row sets
// built and names an operation set.
static_assert(ClassNumbersArePositions(), "class numbers equal their positions");


}  // namespace

// Constructions --------------------------------------------------------------------------------

namespace {

// Free objects keep their own position; a free calculation (a parameter, a calculation of
// constants, a function of its variable alone) still evaluates its expression.
void RecomputeFree(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  // Routes on the object's own class: calculations go to RecomputeFreeCalculation, which evaluates
  // their expression, and every other class goes to RecomputeFreeObject. The kFree row lists
  // OC::kPoint as its result class, but the test reads object.objectClass, not the row. Both
  // routines receive the same parents span.
  if (object.objectClass == OC::kCalculation) RecomputeFreeCalculation(sketch, object, parents);
  else RecomputeFreeObject(sketch, object, parents);
}

}  // namespace

// One row per construction, in construction-number order; fields left out take the defaults of
// ConstructionInfo (no transformation or measurement variant, no recompute routine, plain data
// words, no flags, not derived, reason item 1, following every parent, not built).
constexpr std::array<ConstructionInfo, kConstructionCount> kConstructionTable = {{
    {.number = C::kFree, .fileCode = 0, .resultClass = OC::kPoint, .defaultKind = K::kPoint,
     .kindRule = KindRule::kFromTemplate, .descriptionItem = 111, .recompute = RecomputeFree,
     .flags = kFlagFree, .reasonItem = 0, .built = true},
    {.number = C::kMidpoint, .fileCode = 1, .resultClass = OC::kPoint, .defaultKind = K::kMidpoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 1, .minimumParents = 1, .descriptionItem = 1,
     .recompute = RecomputeMidpoint, .flags = kFlagNeedsParents | kFlagConstrainedPoint | kFlagOnFirst,
     .built = true},
    {.number = C::kSegment, .fileCode = 2, .resultClass = OC::kStraight, .defaultKind = K::kSegment,
     .duplicateTest = kDupEitherOrder, .distinctRule = 255, .parentKindStart = 2, .minimumParents = 2,
     .descriptionItem = 2, .recompute = RecomputeStraightByPoints,
     .flags = kFlagNeedsParents | kFlagCarried | kFlagThroughFirst | kFlagThroughSecond | kFlagDerivedLabel,
     .reasonItem = 6, .built = true},
    {.number = C::kCircleByCentreAndPoint, .fileCode = 3, .resultClass = OC::kCircle, .defaultKind = K::kCircle,
     .duplicateTest = kDupSameParents, .distinctRule = 255, .parentKindStart = 2, .minimumParents = 2,
     .descriptionItem = 5, .recompute = RecomputeCircleByPoint, .flags = kFlagNeedsParents | kFlagDerivedLabel,
     .reasonItem = 6, .built = true},
    {.number = C::kCircleByCentreAndRadius, .fileCode = 4, .resultClass = OC::kCircle, .defaultKind = K::kCircle,
     .duplicateTest = kDupSameParents, .parentKindStart = 4, .minimumParents = 2, .descriptionItem = 6,
     .recompute = RecomputeCircleByRadius, .flags = kFlagNeedsParents | kFlagUsesValue,
     .responses = PerMode({0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}), .built = true},
    {.number = C::kPerpendicular, .fileCode = 5, .resultClass = OC::kStraight, .defaultKind = K::kPerpendicularLine,
     .duplicateTest = kDupSameParents, .parentKindStart = 6, .minimumParents = 2, .descriptionItem = 7,
     .recompute = RecomputePerpendicular, .flags = kFlagNeedsParents | kFlagThroughFirst, .derivedFromParent = 1,
     .responses = PerMode({0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}), .built = true},
    {.number = C::kParallel, .fileCode = 6, .resultClass = OC::kStraight, .defaultKind = K::kParallelLine,
     .duplicateTest = kDupSameParents, .parentKindStart = 6, .minimumParents = 2, .descriptionItem = 8,
     .recompute = RecomputeParallel, .flags = kFlagNeedsParents | kFlagThroughFirst, .derivedFromParent = 1,
     .responses = PerMode({0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}), .built = true},
    {.number = C::kAngleBisector, .fileCode = 7, .resultClass = OC::kStraight, .defaultKind = K::kBisector,
     .duplicateTest = kDupSameParents, .distinctRule = 1548, .parentKindStart = 2, .minimumParents = 3,
     .descriptionItem = 9, .recompute = RecomputeBisector, .flags = kFlagNeedsParents | kFlagThroughSecond,
     .reasonItem = 11, .built = true},
    {.number = C::kPolygonInterior, .fileCode = 8, .resultClass = OC::kPolygonInterior,
     .defaultKind = K::kPolygonInterior, .duplicateTest = kDupSameParents, .distinctRule = 1, .parentKindStart = 2,
     .minimumParents = 3, .descriptionItem = 10, .recompute = RecomputePolygonInterior, .flags = kFlagNeedsParents,
     .built = true},
    {.number = C::kIntersectStraights, .fileCode = 9, .resultClass = OC::kPoint, .defaultKind = K::kIntersection,
     .duplicateTest = kDupEitherOrderOrSharedPoint, .distinctRule = 255, .parentKindStart = 8, .minimumParents = 2,
     .descriptionItem = 11, .recompute = RecomputeIntersection,
     .flags = kFlagNeedsParents | kFlagConstrainedPoint | kFlagOnFirst, .reasonItem = 5, .built = true},
    {.number = C::kCircleInterior, .fileCode = 10, .resultClass = OC::kCircleInterior,
     .defaultKind = K::kCircleInterior, .duplicateTest = kDupSameParents, .parentKindStart = 10,
     .minimumParents = 1, .descriptionItem = 12, .recompute = RecomputeCircleInterior,
     .flags = kFlagNeedsParents | kFlagDerivedLabel, .built = true},
    {.number = C::kIntersectStraightCurveFirst, .fileCode = 11, .resultClass = OC::kPoint,
     .defaultKind = K::kIntersection, .duplicateTest = kDupSameParents, .parentKindStart = 11, .minimumParents = 2,
     .descriptionItem = 11, .recompute = RecomputeIntersection,
     .flags = kFlagNeedsParents | kFlagConstrainedPoint | kFlagOnFirst, .reasonItem = 5, .built = true},
    {.number = C::kIntersectStraightCurveSecond, .fileCode = 12, .resultClass = OC::kPoint,
     .defaultKind = K::kIntersection, .duplicateTest = kDupSameParents, .parentKindStart = 11, .minimumParents = 2,
     .descriptionItem = 11, .recompute = RecomputeIntersection,
     .flags = kFlagNeedsParents | kFlagConstrainedPoint | kFlagOnFirst, .reasonItem = 5, .built = true},
    {.number = C::kIntersectCurvesFirst, .fileCode = 13, .resultClass = OC::kPoint, .defaultKind = K::kIntersection,
     .duplicateTest = kDupSameParents, .distinctRule = 255, .parentKindStart = 13, .minimumParents = 2,
     .descriptionItem = 11, .recompute = RecomputeIntersection, .flags = kFlagNeedsParents | kFlagConstrainedPoint,
     .reasonItem = 5, .built = true},
    {.number = C::kIntersectCurvesSecond, .fileCode = 14, .resultClass = OC::kPoint,
     .defaultKind = K::kIntersection, .duplicateTest = kDupSameParents, .distinctRule = 255, .parentKindStart = 13,
     .minimumParents = 2, .descriptionItem = 11, .recompute = RecomputeIntersection,
     .flags = kFlagNeedsParents | kFlagConstrainedPoint, .reasonItem = 5, .built = true},
    {.number = C::kPointOnPath, .fileCode = 15, .resultClass = OC::kPoint, .defaultKind = K::kPointOnPath,
     .parentKindStart = 15, .minimumParents = 1, .descriptionItem = 13, .recompute = RecomputePointOnPath,
     .transferData = TransferPointOnPathData,
     .flags = kFlagNeedsParents | kFlagOnPath | kFlagConstrainedPoint | kFlagOnFirst, .reasonItem = 7,
     .responses = AllModes({2, 0, 0, 0, 0}), .built = true},
    {.number = C::kIterationRule, .fileCode = 76, .resultClass = OC::kIterationRule,
     .defaultKind = K::kIterationRule, .parentKindStart = 108, .descriptionItem = 114, .recompute = IterateRule,
     .flags = kFlagTiesParents | kFlagNeverExists, .built = true},
    {.number = C::kIterationRuleToDepth, .fileCode = 89, .resultClass = OC::kIterationRule,
     .defaultKind = K::kIterationRule, .parentKindStart = 108, .descriptionItem = 114, .recompute = IterateRule,
     .flags = kFlagTiesParents | kFlagNeverExists, .responses = AllModes({4, 0, 0, 0, 0}), .built = true},
    {.number = C::kIteratedImage, .fileCode = 77, .resultClass = OC::kIteratedImage,
     .defaultKind = K::kIteratedImage, .duplicateTest = kDupSameParents, .parentKindStart = 50, .minimumParents = 2,
     .descriptionItem = 18, .recompute = RecomputeIteratedImage,
     .flags = kFlagStyleFromParent | CompanionFlags(Companion::kSecondParentWhenChildless), .built = true},
    {.number = C::kTerminalPoint, .fileCode = 88, .resultClass = OC::kPoint, .defaultKind = K::kPoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 50, .minimumParents = 1, .descriptionItem = 19,
     .recompute = RecomputeTerminalPoint, .flags = kFlagConstrainedPoint | kFlagStyleFromParent, .built = true},
    {.number = C::kTranslateByVector, .fileCode = 16, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .distinctRule = 6,
     .parentKindStart = 16, .minimumParents = 3, .transformVariant = 0, .descriptionItem = 20,
     .recompute = RecomputeImage, .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0,
     .responses = PerMode({1, 2, 2, 0, 0}, {1, 3, 3, 0, 0}, {1, 3, 3, 0, 0}), .built = true},
    {.number = C::kTranslateRectangular, .fileCode = 17, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData3, .parentKindStart = 19,
     .minimumParents = 1, .transformVariant = 1, .descriptionItem = 21, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagStyleFromParent,
     .derivedFromParent = 0, .responses = AllModes({1, 0, 0, 0, 0}), .built = true},
    {.number = C::kTranslateMarkedVertical, .fileCode = 18, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .parentKindStart = 20,
     .minimumParents = 2, .transformVariant = 2, .descriptionItem = 22, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent,
     .derivedFromParent = 0, .reasonItem = 4, .responses = AllModes({1, 4, 0, 0, 0}), .built = true},
    {.number = C::kTranslateMarkedHorizontal, .fileCode = 19, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .parentKindStart = 20,
     .minimumParents = 2, .transformVariant = 3, .descriptionItem = 23, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent,
     .derivedFromParent = 0, .reasonItem = 4, .responses = AllModes({1, 4, 0, 0, 0}), .built = true},
    {.number = C::kTranslateMarkedDistances, .fileCode = 20, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .parentKindStart = 20,
     .minimumParents = 3, .transformVariant = 4, .descriptionItem = 24, .recompute = RecomputeImage,
     .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent, .derivedFromParent = 0, .reasonItem = 4,
     .responses = AllModes({1, 4, 4, 0, 0}), .built = true},
    {.number = C::kTranslatePolar, .fileCode = 21, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData3, .parentKindStart = 19,
     .minimumParents = 1, .transformVariant = 5, .descriptionItem = 25, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagStyleFromParent,
     .derivedFromParent = 0, .responses = AllModes({1, 0, 0, 0, 0}), .built = true},
    {.number = C::kTranslatePolarAnglePoints, .fileCode = 22, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .distinctRule = 14,
     .parentKindStart = 16, .minimumParents = 4, .transformVariant = 6, .descriptionItem = 26,
     .recompute = RecomputeImage, .transferData = TransferFixedTransformData,
     .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0, .reasonItem = 14,
     .responses = AllModes({1, 2, 2, 2, 0}), .built = true},
    {.number = C::kTranslatePolarMeasuredAngle, .fileCode = 23, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .parentKindStart = 23,
     .minimumParents = 2, .transformVariant = 7, .descriptionItem = 27, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent,
     .derivedFromParent = 0, .reasonItem = 4, .responses = AllModes({1, 4, 0, 0, 0}), .built = true},
    {.number = C::kTranslatePolarMarkedDistance, .fileCode = 24, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .parentKindStart = 20,
     .minimumParents = 2, .transformVariant = 8, .descriptionItem = 28, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent,
     .derivedFromParent = 0, .reasonItem = 4, .responses = AllModes({1, 4, 0, 0, 0}), .built = true},
    {.number = C::kTranslatePolarAnglePointsDistance, .fileCode = 25, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .distinctRule = 28,
     .parentKindStart = 25, .minimumParents = 5, .transformVariant = 9, .descriptionItem = 29,
     .recompute = RecomputeImage, .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent,
     .derivedFromParent = 0, .reasonItem = 13, .responses = AllModes({1, 2, 2, 2, 4}), .built = true},
    {.number = C::kTranslatePolarMeasuredAngleDistance, .fileCode = 26,
     .classRule = ClassRule::kFamilyOfFirstParent, .kindRule = KindRule::kImageOfFirstParent,
     .duplicateTest = kDupSameParents, .parentKindStart = 30, .minimumParents = 3, .transformVariant = 10,
     .descriptionItem = 30, .recompute = RecomputeImage,
     .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent, .derivedFromParent = 0, .reasonItem = 4,
     .responses = AllModes({1, 4, 4, 0, 0}), .built = true},
    {.number = C::kRotateByFixedAngle, .fileCode = 27, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupRotation, .parentKindStart = 16,
     .minimumParents = 2, .transformVariant = 11, .descriptionItem = 31, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagStyleFromParent,
     .derivedFromParent = 0, .responses = AllModes({1, 3, 0, 0, 0}), .built = true},
    {.number = C::kRotateByAnglePoints, .fileCode = 28, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .distinctRule = 56,
     .parentKindStart = 16, .minimumParents = 5, .transformVariant = 12, .descriptionItem = 32,
     .recompute = RecomputeImage, .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0,
     .reasonItem = 14, .responses = AllModes({1, 3, 2, 2, 2}), .built = true},
    {.number = C::kRotateByMeasuredAngle, .fileCode = 29, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .parentKindStart = 33,
     .minimumParents = 3, .transformVariant = 13, .descriptionItem = 33, .recompute = RecomputeImage,
     .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent, .derivedFromParent = 0, .reasonItem = 4,
     .responses = AllModes({1, 3, 4, 0, 0}), .built = true},
    {.number = C::kDilateByFixedRatio, .fileCode = 30, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameData, .parentKindStart = 16,
     .minimumParents = 2, .transformVariant = 14, .descriptionItem = 34, .recompute = RecomputeImage,
     .transferData = TransferFixedTransformData, .flags = kFlagNeedsParents | kFlagStyleFromParent,
     .derivedFromParent = 0, .responses = AllModes({1, 3, 0, 0, 0}), .built = true},
    {.number = C::kDilateBySegmentRatio, .fileCode = 31, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .distinctRule = 24,
     .parentKindStart = 36, .minimumParents = 4, .transformVariant = 15, .descriptionItem = 35,
     .recompute = RecomputeImage, .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0,
     .responses = AllModes({1, 3, 4, 4, 0}), .built = true},
    {.number = C::kDilateByPointRatio, .fileCode = 32, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .distinctRule = 56,
     .parentKindStart = 16, .minimumParents = 5, .transformVariant = 16, .descriptionItem = 36,
     .recompute = RecomputeImage, .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0,
     .reasonItem = 15, .responses = AllModes({1, 3, 2, 2, 2}), .built = true},
    {.number = C::kDilateByScaleFactor, .fileCode = 33, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .parentKindStart = 40,
     .minimumParents = 3, .transformVariant = 17, .descriptionItem = 37, .recompute = RecomputeImage,
     .flags = kFlagNeedsParents | kFlagUsesValue | kFlagStyleFromParent, .derivedFromParent = 0, .reasonItem = 4,
     .responses = AllModes({1, 3, 4, 0, 0}), .built = true},
    {.number = C::kReflect, .fileCode = 34, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupReflection, .parentKindStart = 43,
     .minimumParents = 2, .transformVariant = 18, .descriptionItem = 38, .recompute = RecomputeImage,
     .flags = kFlagNeedsParents | kFlagStyleFromParent, .derivedFromParent = 0,
     .responses = AllModes({1, 3, 0, 0, 0}), .built = true},
    {.number = C::kLocus, .fileCode = 35, .resultClass = OC::kLocus, .kindRule = KindRule::kLocus,
     .duplicateTest = kDupSameParents, .parentKindStart = 45, .minimumParents = 3, .descriptionItem = 39,
     .recompute = SampleLocus, .responses = AllModes({0, 2, 2, 2, 2}), .built = true},
    {.number = C::kMeasureLength, .fileCode = 36, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 1,
     .minimumParents = 1, .measurementVariant = 0, .descriptionItem = 40, .recompute = RecomputeMeasurement,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureDistance, .fileCode = 37, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 2,
     .minimumParents = 2, .measurementVariant = 1, .descriptionItem = 41, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureDistanceToStraight, .fileCode = 38, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 6,
     .minimumParents = 2, .measurementVariant = 2, .descriptionItem = 73, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasurePerimeter, .fileCode = 39, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 99,
     .minimumParents = 1, .measurementVariant = 3, .descriptionItem = 42, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureCircumference, .fileCode = 40, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 80,
     .minimumParents = 1, .measurementVariant = 4, .descriptionItem = 43, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureAngle, .fileCode = 41, .resultClass = OC::kMeasurement, .defaultKind = K::kAngleMeasurement,
     .duplicateTest = kDupMeasurement, .distinctRule = 1548, .parentKindStart = 2, .minimumParents = 3,
     .measurementVariant = 5, .descriptionItem = 44, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureArea, .fileCode = 42, .resultClass = OC::kMeasurement, .defaultKind = K::kAreaMeasurement,
     .duplicateTest = kDupMeasurement, .parentKindStart = 100, .minimumParents = 1, .measurementVariant = 6,
     .descriptionItem = 45, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureArcAngle, .fileCode = 43, .resultClass = OC::kMeasurement,
     .defaultKind = K::kAngleMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 53, .minimumParents = 1,
     .measurementVariant = 7, .descriptionItem = 109, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureArcLength, .fileCode = 44, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 53,
     .minimumParents = 1, .measurementVariant = 8, .descriptionItem = 108, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureGeometricSlope, .fileCode = 45, .resultClass = OC::kMeasurement,
     .defaultKind = K::kNumberMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 60, .minimumParents = 1,
     .measurementVariant = 9, .descriptionItem = 50, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureRadius, .fileCode = 46, .resultClass = OC::kMeasurement,
     .defaultKind = K::kDistanceMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 98,
     .minimumParents = 1, .measurementVariant = 10, .descriptionItem = 51, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureRatio, .fileCode = 47, .resultClass = OC::kMeasurement, .defaultKind = K::kNumberMeasurement,
     .duplicateTest = kDupMeasurement, .parentKindStart = 73, .minimumParents = 2, .measurementVariant = 11,
     .descriptionItem = 107, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kCalculation, .fileCode = 48, .resultClass = OC::kCalculation, .defaultKind = K::kMeasurement,
     .duplicateTest = kDupCalculation, .parentKindStart = 61, .measurementVariant = 12, .descriptionItem = 112,
     .recompute = RecomputeCalculation, .flags = kFlagNeedsParents | kFlagUsesValue,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kCoordinatesText, .fileCode = 49, .resultClass = OC::kText, .defaultKind = K::kCoordinates,
     .parentKindStart = 65, .minimumParents = 2, .descriptionItem = 55, .recompute = RecomputeAnalyticMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kLinearEquationText, .fileCode = 50, .resultClass = OC::kText, .defaultKind = K::kLinearEquation,
     .parentKindStart = 67, .minimumParents = 2, .descriptionItem = 56, .recompute = RecomputeAnalyticMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kQuadraticEquationText, .fileCode = 51, .resultClass = OC::kText,
     .defaultKind = K::kQuadraticEquation, .parentKindStart = 69, .minimumParents = 2, .descriptionItem = 56,
     .recompute = RecomputeAnalyticMeasurement, .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kUnitPointOnHorizontalAxis, .fileCode = 52, .resultClass = OC::kPoint,
     .defaultKind = K::kUnitPoint, .duplicateTest = kDupSameParents, .parentKindStart = 2, .minimumParents = 1,
     .descriptionItem = 57,
     .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | kFlagOnPath | CompanionFlags(Companion::kFirstParentWhenChildless),
     .responses = AllModes({2, 4, 4, 4, 4}), .built = true},
    {.number = C::kUnitPointOnVerticalAxis, .fileCode = 53, .resultClass = OC::kPoint, .defaultKind = K::kUnitPoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 2, .minimumParents = 1, .descriptionItem = 58,
     .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | kFlagOnPath | CompanionFlags(Companion::kFirstParentWhenChildless),
     .responses = AllModes({2, 4, 4, 4, 4}), .built = true},
    {.number = C::kUnitPointSquare, .fileCode = 54, .resultClass = OC::kPoint, .defaultKind = K::kUnitPoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 2, .minimumParents = 1, .transformVariant = 19,
     .descriptionItem = 58, .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | CompanionFlags(Companion::kAllParents),
     .responses = AllModes({1, 4, 4, 4, 4}), .built = true},
    {.number = C::kUnitPointAtDistance, .fileCode = 55, .resultClass = OC::kPoint, .defaultKind = K::kUnitPoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 2, .minimumParents = 1, .descriptionItem = 58,
     .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | kFlagOnPath | CompanionFlags(Companion::kAllParents),
     .responses = AllModes({2, 4, 4, 4, 4}), .built = true},
    {.number = C::kUnitPointAtAxisUnit, .fileCode = 56, .resultClass = OC::kPoint, .defaultKind = K::kUnitPoint,
     .duplicateTest = kDupSameParents, .parentKindStart = 71, .minimumParents = 1, .descriptionItem = 58,
     .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | CompanionFlags(Companion::kAllParents), .responses = AllModes({0, 4, 4, 4, 4}), .built = true},
    {.number = C::kUnitPointOnAxisAtDistance, .fileCode = 57, .resultClass = OC::kPoint,
     .defaultKind = K::kUnitPoint, .duplicateTest = kDupSameParents, .parentKindStart = 71, .minimumParents = 1,
     .descriptionItem = 58, .recompute = RecomputeUnitPoint, .transferData = TransferUnitPointData,
     .flags = kFlagNeedsParents | kFlagOnPath | CompanionFlags(Companion::kAllParents),
     .responses = AllModes({2, 4, 4, 4, 4}), .built = true},
    {.number = C::kAxisByUnitPoint, .fileCode = 58, .resultClass = OC::kAxis, .defaultKind = K::kAxis,
     .parentKindStart = 2, .minimumParents = 1, .descriptionItem = 59,
     .recompute = RecomputeAxis, .flags = kFlagNeedsParents | kFlagTiesParents | kFlagThroughFirst | CompanionFlags(Companion::kFirstWhenChildlessAndSecond), .built = true},
    {.number = C::kAxisByUnitDistance, .fileCode = 59, .resultClass = OC::kAxis, .defaultKind = K::kAxis,
     .parentKindStart = 4, .minimumParents = 2, .descriptionItem = 59,
     .recompute = RecomputeAxis, .flags = kFlagNeedsParents | kFlagTiesParents | kFlagUsesValue | kFlagThroughFirst, .reasonItem = 9,
     .responses = PerMode({0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}), .built = true},
    {.number = C::kAxisByUnitCircle, .fileCode = 60, .resultClass = OC::kAxis, .defaultKind = K::kAxis,
     .parentKindStart = 10, .minimumParents = 1, .descriptionItem = 60,
     .recompute = RecomputeAxis, .flags = kFlagNeedsParents | kFlagTiesParents, .reasonItem = 10, .built = true},
    {.number = C::kCoordinateSystem, .fileCode = 61, .resultClass = OC::kCoordinateSystem,
     .defaultKind = K::kCoordinateSystem, .duplicateTest = kDupSameParents, .parentKindStart = 71,
     .minimumParents = 2, .descriptionItem = 61,
     .recompute = RecomputeCoordinateSystem,
     .flags = kFlagTiesParents | CompanionFlags(Companion::kAllParents), .built = true},
    {.number = C::kActionButton, .fileCode = 62, .resultClass = OC::kActionButton, .defaultKind = K::kActionButton,
     .distinctRule = 255, .parentKindStart = 108, .descriptionItem = 110, .recompute = RecomputeButton,
     .reasonItem = 0, .responses = AllModes({7, 7, 7, 7, 7}), .built = true},
    {.number = C::kLine, .fileCode = 63, .resultClass = OC::kStraight, .defaultKind = K::kLine,
     .duplicateTest = kDupEitherOrder, .distinctRule = 255, .parentKindStart = 2, .minimumParents = 2,
     .descriptionItem = 4, .recompute = RecomputeStraightByPoints,
     .flags = kFlagNeedsParents | kFlagCarried | kFlagThroughFirst | kFlagThroughSecond | kFlagDerivedLabel,
     .reasonItem = 6, .built = true},
    {.number = C::kRay, .fileCode = 64, .resultClass = OC::kStraight, .defaultKind = K::kRay,
     .duplicateTest = kDupSameParents, .distinctRule = 255, .parentKindStart = 2, .minimumParents = 2,
     .descriptionItem = 3, .recompute = RecomputeStraightByPoints,
     .flags = kFlagNeedsParents | kFlagThroughFirst | kFlagThroughSecond | kFlagDerivedLabel, .reasonItem = 6,
     .built = true},
    {.number = C::kMeasureAbscissa, .fileCode = 65, .resultClass = OC::kMeasurement,
     .defaultKind = K::kNumberMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 65, .minimumParents = 2,
     .measurementVariant = 13, .descriptionItem = 62, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureOrdinate, .fileCode = 66, .resultClass = OC::kMeasurement,
     .defaultKind = K::kNumberMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 65, .minimumParents = 2,
     .measurementVariant = 14, .descriptionItem = 63, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kPlottedPointRectangular, .fileCode = 67, .resultClass = OC::kPoint,
     .defaultKind = K::kPlottedPoint, .duplicateTest = kDupSameData3, .parentKindStart = 82, .minimumParents = 1,
     .descriptionItem = 64, .recompute = RecomputePlottedPoint,
     .transferData = TransferPlottedPointData, .flags = kFlagNeedsParents, .built = true},
    {.number = C::kPlottedPointPolar, .fileCode = 68, .resultClass = OC::kPoint, .defaultKind = K::kPlottedPoint,
     .duplicateTest = kDupSameData3, .parentKindStart = 82, .minimumParents = 1, .descriptionItem = 65,
     .recompute = RecomputePlottedPoint,
     .transferData = TransferPlottedPointData, .flags = kFlagNeedsParents, .built = true},
    {.number = C::kPlottedPointFromValues, .fileCode = 69, .resultClass = OC::kPoint,
     .defaultKind = K::kPlottedPoint, .duplicateTest = kDupSameData3, .parentKindStart = 83, .minimumParents = 3,
     .descriptionItem = 66, .recompute = RecomputePlottedPoint, .flags = kFlagNeedsParents, .reasonItem = 4, .responses = AllModes({4, 4, 0, 0, 0}), .built = true},
    {.number = C::kPlottedPointFromPolarValues, .fileCode = 70, .resultClass = OC::kPoint,
     .defaultKind = K::kPlottedPoint, .duplicateTest = kDupSameData3, .parentKindStart = 83, .minimumParents = 3,
     .descriptionItem = 67, .recompute = RecomputePlottedPoint, .flags = kFlagNeedsParents | kFlagUsesValue, .reasonItem = 4,
     .responses = AllModes({4, 4, 0, 0, 0}), .built = true},
    {.number = C::kFunction, .fileCode = 71, .resultClass = OC::kCalculation, .defaultKind = K::kFunction,
     .duplicateTest = kDupCalculation, .parentKindStart = 61, .measurementVariant = 15, .descriptionItem = 68,
     .recompute = RecomputeFunction, .flags = kFlagNeedsParents | kFlagFunctionValue,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kFunctionPlot, .fileCode = 72, .resultClass = OC::kLocus, .defaultKind = K::kFunctionPlot,
     .duplicateTest = kDupSameParents, .parentKindStart = 86, .minimumParents = 2, .descriptionItem = 113,
     .recompute = RecomputeFunctionPlot, .flags = kFlagNeedsParents, .responses = AllModes({4, 0, 0, 0, 0}),
     .built = true},
    {.number = C::kMergedText, .fileCode = 73, .resultClass = OC::kText, .defaultKind = K::kMergedText,
     .parentKindStart = 88, .minimumParents = 1, .descriptionItem = 70, .recompute = RecomputeMergedText,
     .flags = kFlagNeedsParents | kFlagShowsValues, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kCoordinatesTextOnSystem, .fileCode = 74, .resultClass = OC::kText, .defaultKind = K::kCoordinates,
     .parentKindStart = 65, .minimumParents = 2, .descriptionItem = 72, .recompute = RecomputeAnalyticMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kParametricColour, .fileCode = 75, .classRule = ClassRule::kFamilyOfFirstParent,
     .kindRule = KindRule::kImageOfFirstParent, .duplicateTest = kDupSameParents, .parentKindStart = 90,
     .minimumParents = 2, .transformVariant = 20, .descriptionItem = 115,
     .flags = kFlagNeedsParents | kFlagStyleFromParent, .reasonItem = 4, .responses = AllModes({0, 6, 6, 6, 6})},
    {.number = C::kDerivative, .fileCode = 78, .resultClass = OC::kCalculation,
     .defaultKind = K::kApproximateDerivative, .kindRule = KindRule::kFromTemplate,
     .duplicateTest = kDupFirstParent, .parentKindStart = 93, .minimumParents = 1, .measurementVariant = 15,
     .descriptionItem = 95, .flags = kFlagNeedsParents | kFlagFunctionValue,
     .responses = AllModes({5, 5, 5, 5, 5})},
    {.number = C::kArcOnCircle, .fileCode = 79, .resultClass = OC::kArc, .defaultKind = K::kArc,
     .duplicateTest = kDupSameParents, .distinctRule = 6, .parentKindStart = 95, .minimumParents = 3,
     .descriptionItem = 87, .recompute = RecomputeArcByCentre,
     .flags = kFlagNeedsParents | kFlagLabelFromSecond | kFlagDerivedLabel, .reasonItem = 10, .built = true},
    {.number = C::kArcByCentre, .fileCode = 80, .resultClass = OC::kArc, .defaultKind = K::kArc,
     .duplicateTest = kDupSameParents, .distinctRule = 14, .parentKindStart = 2, .minimumParents = 3,
     .descriptionItem = 88, .recompute = RecomputeArcByCentre,
     .flags = kFlagNeedsParents | kFlagLabelFromSecond | kFlagDerivedLabel, .built = true},
    {.number = C::kArcThroughPoints, .fileCode = 81, .resultClass = OC::kArc, .defaultKind = K::kArc,
     .duplicateTest = kDupSameParents, .distinctRule = 14, .parentKindStart = 2, .minimumParents = 3,
     .descriptionItem = 89, .recompute = RecomputeArcThroughPoints, .flags = kFlagNeedsParents | kFlagDerivedLabel,
     .reasonItem = 12, .built = true},
    {.number = C::kArcSector, .fileCode = 82, .resultClass = OC::kArcInterior, .defaultKind = K::kArcSector,
     .duplicateTest = kDupSameParents, .parentKindStart = 101, .minimumParents = 1, .descriptionItem = 90,
     .recompute = RecomputeArcInterior, .flags = kFlagNeedsParents | kFlagDerivedLabel, .reasonItem = 8,
     .built = true},
    {.number = C::kArcSegment, .fileCode = 83, .resultClass = OC::kArcInterior, .defaultKind = K::kArcSegment,
     .duplicateTest = kDupSameParents, .parentKindStart = 101, .minimumParents = 1, .descriptionItem = 91,
     .recompute = RecomputeArcInterior, .flags = kFlagNeedsParents | kFlagDerivedLabel, .reasonItem = 8,
     .built = true},
    {.number = C::kPictureOnPoint, .fileCode = 84, .resultClass = OC::kPicture, .defaultKind = K::kPicture,
     .parentKindStart = 2, .descriptionItem = 96, .flags = kFlagNeedsParents | kFlagFree},
    {.number = C::kPictureOnTwoPoints, .fileCode = 85, .resultClass = OC::kPicture, .defaultKind = K::kPicture,
     .distinctRule = 6, .parentKindStart = 2, .minimumParents = 2, .descriptionItem = 97,
     .flags = kFlagNeedsParents | kFlagFree, .reasonItem = 6},
    {.number = C::kMeasureCoordinateDistance, .fileCode = 86, .resultClass = OC::kMeasurement,
     .defaultKind = K::kNumberMeasurement, .duplicateTest = kDupMeasurement, .parentKindStart = 102,
     .minimumParents = 3, .measurementVariant = 16, .descriptionItem = 102, .recompute = RecomputeMeasurement,
     .flags = kFlagNeedsParents, .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kMeasureSlope, .fileCode = 87, .resultClass = OC::kMeasurement, .defaultKind = K::kNumberMeasurement,
     .duplicateTest = kDupMeasurement, .parentKindStart = 105, .minimumParents = 2, .measurementVariant = 17,
     .descriptionItem = 103, .recompute = RecomputeMeasurement, .flags = kFlagNeedsParents,
     .responses = AllModes({5, 5, 5, 5, 5}), .built = true},
    {.number = C::kTextOnPoint, .fileCode = 90, .resultClass = OC::kText, .defaultKind = K::kMergedText,
     .parentKindStart = 107, .minimumParents = 2, .descriptionItem = 71, .recompute = RecomputeTextOnPoint,
     .flags = kFlagNeedsParents | kFlagShowsValues, .responses = AllModes({0, 2, 5, 5, 5}), .built = true},
    {.number = C::kValueTable, .fileCode = 91, .resultClass = OC::kTable, .defaultKind = K::kValueTable,
     .duplicateTest = kDupSameParents, .parentKindStart = 50, .minimumParents = 1, .descriptionItem = 104,
     .flags = kFlagShowsValues, .reasonItem = 0, .responses = AllModes({5, 5, 5, 5, 5})},
    {.number = C::kIterationTable, .fileCode = 92, .resultClass = OC::kTable, .defaultKind = K::kIterationTable,
     .duplicateTest = kDupSameParents, .parentKindStart = 50, .minimumParents = 1, .descriptionItem = 105,
     .flags = kFlagShowsValues, .reasonItem = 0, .responses = AllModes({5, 5, 5, 5, 5})},
}};

namespace {

// Applies the same check to constructions: row n must carry construction number n. Construction
// numbers and file codes part ways after the first sixteen rows. Position 16 holds
// C::kIterationRule with file code 76, and position 17 holds C::kIterationRuleToDepth with 89.
constexpr bool RowsAreInConstructionOrder() {
  // Rows with .responses give one five-entry list through AllModes or three through PerMode.
  // ParentResponse reads them through Response(mode, position), and MarkDescendants skips a child
  // whose response at the moved parent's position equals kResponseUnaffected. For C::kLocus,
  // ParentResponse can return 0 for position 1 before this list is read.
  for (std::size_t n = 0; n < kConstructionTable.size(); ++n)
    if (IndexOf(kConstructionTable[n].number) != n) return false;
  // The rows without a recompute routine (parametric colour, derivative, both picture
  // constructions and both tables) are also the rows without .built = true. Recompute only sets
  // existence for their objects.
  return true;
}
// Rows without kFlagNeedsParents include kFree, the iteration rules, kIteratedImage,
// kTerminalPoint, kLocus, kMeasureLength, kCoordinateSystem, kActionButton and both tables.
// Recompute keeps their objects existing whatever their parents' state.
static_assert(RowsAreInConstructionOrder(), "every construction's row sits at its number");

// Checks that file codes are unique and lie in 0..kFileCodeCount-1.
constexpr bool FileCodesAreDistinct() {
  // Every code starts unclaimed, and each row claims its own.
  std::array<bool, kFileCodeCount> seen{};
  for (const auto& row : kConstructionTable) {
    // A negative code, a code at or above kFileCodeCount, or one already claimed fails the check.
    // For example, a second row with file code 76 would find seen[76] already set.
    if (row.fileCode < 0 || row.fileCode >= kFileCodeCount || seen[static_cast<std::size_t>(row.fileCode)]) return false;
    seen[static_cast<std::size_t>(row.fileCode)] = true;
  }
  // Only range and uniqueness are checked: codes need not be contiguous, and not every code must
  // be used.
  return true;
}
static_assert(FileCodesAreDistinct(), "every construction has its own file code");
// Only the rows at positions 0 and 15 are tested. The rows between them show codes 1 to 14 at
// positions 1 to 14 in the table itself.
static_assert(kConstructionTable[0].fileCode == 0 && kConstructionTable[15].fileCode == 15,
              "file codes equal the construction number for 0..15");

}  // namespace


// Undo entries ---------------------------------------------------------------------------------

namespace {

// Builds the undo dispatch table at compile time. The array is value-initialized, so every tag not
// assigned below keeps a value-initialized handler. Each handler pairs an execute routine with an
// optional discard routine.
constexpr std::array<UndoEntryHandler, kUndoTagCount> BuildHandlers() {
  std::array<UndoEntryHandler, kUndoTagCount> handlers{};
  // Only four tags have a discard routine: constructed, deleted, merge pairs and split children.
  // Every other tag passes nullptr.
  handlers[kEntryConstructed] = {ExecuteConstructed, DiscardConstructed};
  handlers[kEntryDeleted] = {ExecuteDeleted, DiscardDeleted};
  handlers[kEntryHid] = {ExecuteHid, nullptr};
  handlers[kEntryShowed] = {ExecuteShowed, nullptr};
  handlers[kEntrySelect] = {ExecuteSelect, nullptr};
  handlers[kEntryPriorSelection] = {ExecutePriorSelection, nullptr};
  // Three distinct saved-copy tags share ExecuteSavedCopy.
  handlers[kEntrySavedCopy] = {ExecuteSavedCopy, nullptr};
  handlers[kEntrySavedCopy13] = {ExecuteSavedCopy, nullptr};
  handlers[kEntrySavedCopy14] = {ExecuteSavedCopy, nullptr};
  handlers[kEntryExpression] = {ExecuteExpressionEntry, nullptr};
  // Both moved-states tags share ExecuteMovedStates.
  handlers[kEntryMovedStates] = {ExecuteMovedStates, nullptr};
  handlers[kEntryMovedStates21] = {ExecuteMovedStates, nullptr};
  handlers[kEntryPathParameter] = {ExecutePathParameters, nullptr};
  handlers[kEntryReversed] = {ExecuteReversed, nullptr};
  handlers[kEntryMergePairs] = {ExecuteMergeEntry, DiscardMergeEntry};
  // The merge-position and split-from entries both run ExecuteDefinitionEntry. The merge-pair and
  // split-children entries have their own execute and discard routines.
  handlers[kEntryMergePosition] = {ExecuteDefinitionEntry, nullptr};
  handlers[kEntrySplitFrom] = {ExecuteDefinitionEntry, nullptr};
  handlers[kEntrySplitChildren] = {ExecuteSplitEntry, DiscardSplitEntry};
  handlers[kEntryLabelStates] = {ExecuteLabelEntry, nullptr};
  handlers[kEntryAppearance] = {ExecuteAppearanceEntry, nullptr};
  handlers[kEntryTextStyles] = {ExecuteTextStyleEntry, nullptr};
  return handlers;
}

}  // namespace

// constinit requires constant initialization, so the table is filled before any dynamic
// initializer runs and BuildHandlers never runs at start-up. A change to BuildHandlers that cannot
// be evaluated at compile time fails to compile.
constinit const std::array<UndoEntryHandler, kUndoTagCount> kUndoEntryHandlers = BuildHandlers();

// Labels ---------------------------------------------------------------------------------------

constinit const LabelRoutines kLabelRoutines{.assignDefault = AssignDefaultLabel, .place = PlaceLabel};

// Curves ---------------------------------------------------------------------------------------

constinit const CurveRoutines kCurveRoutines{.plotPointAt = FunctionPlotPointAt};

}  // namespace plinthora
