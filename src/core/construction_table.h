#pragma once
// The construction table: how an object is defined from its parents. An object's construction is
// the position of its row (0..92); each row holds everything the engine knows about the
// construction, so adding one means one row, its routines and its strings.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/class_table.h"
#include "core/kind_table.h"
#include "core/numbering.h"
#include "core/result.h"

namespace plinthora {

class Transfer;
struct Sketch;
struct SketchObject;

// Every construction, in construction-table order.
enum class Construction : std::int32_t {
  kFree = 0,                        // free objects: their state is their own data
  kMidpoint = 1,
  kSegment = 2,
  kCircleByCentreAndPoint = 3,
  kCircleByCentreAndRadius = 4,
  kPerpendicular = 5,
  kParallel = 6,
  kAngleBisector = 7,
  kPolygonInterior = 8,
  kIntersectStraights = 9,
  kCircleInterior = 10,
  kIntersectStraightCurveFirst = 11,       // side +1 of a straight object and a circle or arc
  kIntersectStraightCurveSecond = 12,      // side -1
  kIntersectCurvesFirst = 13,              // two circles or arcs, side +1
  kIntersectCurvesSecond = 14,
  kPointOnPath = 15,
  kIterationRule = 16,
  kIterationRuleToDepth = 17,              // a rule whose first parent is its depth
  kIteratedImage = 18,
  kTerminalPoint = 19,
  kTranslateByVector = 20,
  kTranslateRectangular = 21,              // both distances fixed
  kTranslateMarkedVertical = 22,
  kTranslateMarkedHorizontal = 23,
  kTranslateMarkedDistances = 24,
  kTranslatePolar = 25,                    // fixed angle and distance
  kTranslatePolarAnglePoints = 26,
  kTranslatePolarMeasuredAngle = 27,
  kTranslatePolarMarkedDistance = 28,
  kTranslatePolarAnglePointsDistance = 29,
  kTranslatePolarMeasuredAngleDistance = 30,
  kRotateByFixedAngle = 31,
  kRotateByAnglePoints = 32,
  kRotateByMeasuredAngle = 33,
  kDilateByFixedRatio = 34,
  kDilateBySegmentRatio = 35,
  kDilateByPointRatio = 36,
  kDilateByScaleFactor = 37,
  kReflect = 38,
  kLocus = 39,
  kMeasureLength = 40,
  kMeasureDistance = 41,
  kMeasureDistanceToStraight = 42,
  kMeasurePerimeter = 43,
  kMeasureCircumference = 44,
  kMeasureAngle = 45,
  kMeasureArea = 46,
  kMeasureArcAngle = 47,
  kMeasureArcLength = 48,
  kMeasureGeometricSlope = 49,
  kMeasureRadius = 50,
  kMeasureRatio = 51,
  kCalculation = 52,
  kCoordinatesText = 53,
  kLinearEquationText = 54,
  kQuadraticEquationText = 55,
  kUnitPointOnHorizontalAxis = 56,
  kUnitPointOnVerticalAxis = 57,
  kUnitPointSquare = 58,
  kUnitPointAtDistance = 59,
  kUnitPointAtAxisUnit = 60,
  kUnitPointOnAxisAtDistance = 61,
  kAxisByUnitPoint = 62,
  kAxisByUnitDistance = 63,
  kAxisByUnitCircle = 64,
  kCoordinateSystem = 65,
  kActionButton = 66,
  kLine = 67,
  kRay = 68,
  kMeasureAbscissa = 69,
  kMeasureOrdinate = 70,
  kPlottedPointRectangular = 71,
  kPlottedPointPolar = 72,
  kPlottedPointFromValues = 73,
  kPlottedPointFromPolarValues = 74,
  kFunction = 75,
  kFunctionPlot = 76,
  kMergedText = 77,
  kCoordinatesTextOnSystem = 78,
  kParametricColour = 79,
  kDerivative = 80,
  kArcOnCircle = 81,
  kArcByCentre = 82,
  kArcThroughPoints = 83,
  kArcSector = 84,
  kArcSegment = 85,
  kPictureOnPoint = 86,
  kPictureOnTwoPoints = 87,
  kMeasureCoordinateDistance = 88,
  kMeasureSlope = 89,
  kTextOnPoint = 90,
  kValueTable = 91,
  kIterationTable = 92,
};

inline constexpr int kConstructionCount = 93;
inline constexpr int kFileCodeCount = 95;

inline constexpr int kNoTransformVariant = 21;
inline constexpr int kNoMeasurementVariant = 18;
inline constexpr int kResponseUnaffected = 7;   // moving the parent does not affect the child

// Construction flags: the documented bit values of the table's flag word.
enum ConstructionFlag : std::uint32_t {
  kFlagNeedsParents = 0x1,        // exists only while all parents exist
  kFlagFree = 0x2,                // position is its own data
  kFlagOnPath = 0x4,              // point on a path keeping a parameter
  kFlagConstrainedPoint = 0x8,    // can be split from what defines it
  kFlagCarried = 0x10,            // carried without behaviour
  kFlagTiesParents = 0x20,        // splitting a shared point keeps its parents in one group
  kFlagUsesValue = 0x40,          // a value parent is used as a length, angle or number
  kFlagShowsValues = 0x80,        // shows its parents' values
  kFlagStyleFromParent = 0x100,   // line style and colour from the first parent
  kFlagFunctionValue = 0x200,
  kFlagThroughFirst = 0x400,      // passes through its first parent (a point)
  kFlagThroughSecond = 0x800,     // passes through its second parent (a point)
  kFlagOnFirst = 0x1000,          // the point lies on its first parent
  kFlagLabelFromSecond = 0x2000,
  kFlagDerivedLabel = 0x4000,
  kFlagCompanionMask = 0x38000,   // bits 15..17: companion code on deletion
  kFlagNeverExists = 0x40000,
};
inline constexpr int kCompanionShift = 15;

// Companion codes (flag bits 15..17): what goes with an object when it is deleted.
enum class Companion : std::uint32_t {
  kNone = 0,
  kAllParents = 1,               // unit points 58..61, coordinate system
  kFirstParentWhenChildless = 2, // unit points 56, 57
  kSecondParentWhenChildless = 3,// iterated image: its rule
  kFirstWhenChildlessAndSecond = 4,  // axis by origin and unit point
};
[[nodiscard]] constexpr std::uint32_t CompanionFlags(Companion companion) {
  return static_cast<std::uint32_t>(companion) << kCompanionShift;
}

enum DuplicateTest : std::int8_t {
  kDupNever = 0,
  kDupSameParents = 1,
  kDupSameData = 2,
  kDupSameData3 = 3,
  kDupEitherOrder = 4,
  kDupEitherOrderOrSharedPoint = 5,
  kDupRotation = 6,
  kDupReflection = 7,
  kDupFirstParent = 9,
  kDupMeasurement = 10,
  kDupCalculation = 11,
};

// How the class of a new object is found.
enum class ClassRule : std::int8_t {
  kFixed,                 // the row's resultClass
  kFamilyOfFirstParent,   // images: the family class of the pre-image's class
};

// How the kind of a new object is found.
enum class KindRule : std::int8_t {
  kFixed,                 // the row's defaultKind
  kFromTemplate,          // free objects and derivatives: the kind the caller gives
  kImageOfFirstParent,    // the pre-image's kind, generalised while images fall back
  kLocus,                 // Locus of Point when the traced object is a point, else Locus
};

// Recomputes an object from its parents: writes its payload and may clear exists.
using RecomputeFn = void (*)(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
// Moves the construction data's saved state, as a class's transferPayload does for the payload.
using TransferDataFn = Result (*)(SketchObject& object, Transfer& transfer);

struct ParentResponses {
  // [mode][position]: mode 0 translate, 1 rotate, 2 dilate; positions above 4 use the fifth.
  std::array<std::array<std::int8_t, 5>, 3> codes{};
};

// Five responses for each of the three modes.
[[nodiscard]] constexpr ParentResponses PerMode(std::array<std::int8_t, 5> translate, std::array<std::int8_t, 5> rotate,
                                                std::array<std::int8_t, 5> dilate) {
  ParentResponses responses;
  responses.codes = {translate, rotate, dilate};
  return responses;
}
// The same five responses in all three modes.
[[nodiscard]] constexpr ParentResponses AllModes(std::array<std::int8_t, 5> codes) {
  return PerMode(codes, codes, codes);
}

struct ConstructionInfo {
  Construction number;                 // equals the row's position
  std::int8_t fileCode = 0;
  ObjectClass resultClass = ObjectClass::kPoint;
  ClassRule classRule = ClassRule::kFixed;
  Kind defaultKind = Kind::kNone;
  KindRule kindRule = KindRule::kFixed;
  DuplicateTest duplicateTest = kDupNever;
  std::uint16_t distinctRule = 0;      // 0 none, 255 all different, 1 at least three, else position-set bytes
  std::uint16_t parentKindStart = 0;   // the construction's entry in kParentKindTable
  std::uint8_t minimumParents = 0;     // the fewest parents its routines read
  std::int8_t transformVariant = kNoTransformVariant;      // 0..20
  std::int8_t measurementVariant = kNoMeasurementVariant;  // 0..17
  std::int16_t descriptionItem = 0;    // list 11 (descriptions) and list 13 (script steps)
  std::int16_t descriptionCount = 1;
  RecomputeFn recompute = nullptr;
  TransferDataFn transferData = nullptr;  // null: the construction data move as plain words
  std::uint32_t flags = 0;
  std::int8_t derivedFromParent = -1;  // position of the parent this object is an image or offshoot of
  std::int16_t extraNumber = 0;
  std::int8_t reasonItem = 1;          // list 12 item used when it does not exist for a reason of its own
  ParentResponses responses{};
  // Objects of the construction are read from and written to documents by this version; the others
  // are skipped when read (notice 9) and left out when written (notice 10).
  bool built = false;

  [[nodiscard]] constexpr Companion CompanionCode() const {
    return static_cast<Companion>((flags & kFlagCompanionMask) >> kCompanionShift);
  }
  [[nodiscard]] constexpr std::int8_t Response(int mode, std::size_t position) const {
    return responses.codes[static_cast<std::size_t>(mode)][position > 4 ? 4 : position];
  }
  [[nodiscard]] constexpr bool Has(ConstructionFlag flag) const { return (flags & flag) != 0; }
};

extern const std::array<ConstructionInfo, kConstructionCount> kConstructionTable;

[[nodiscard]] inline const ConstructionInfo& ConstructionInfoOf(Construction construction) {
  return kConstructionTable[IndexOf(construction)];
}

// The construction a document's construction code names; nothing for invalid codes.
[[nodiscard]] std::optional<Construction> ConstructionFromFileCode(int code);
// The construction with this number (0..92); nothing otherwise.
[[nodiscard]] std::optional<Construction> ConstructionFromNumber(int number);



// Whether these parents satisfy the construction's parent distinctness rule.
[[nodiscard]] bool ParentsDistinct(Construction construction, std::span<SketchObject* const> parents);

// The parent-kind table: for each parent position in turn the kind number it accepts (special
// values 79, 80, 81, 83 as described with the table).
inline constexpr int kParentKindCount = 110;
extern const std::array<std::int8_t, kParentKindCount> kParentKindTable;

// Whether the parent-kind table accepts `kind` at `position` for a construction with `count` parents.
[[nodiscard]] bool ParentKindAccepted(Construction construction, std::size_t count, std::size_t position, Kind kind);


}  // namespace plinthora
