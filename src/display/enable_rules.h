#pragma once
// Enable rules: the byte code that decides, from the census of the selection, what a construction,
// transformation or measurement item says, whether it is enabled, and which command code and
// variant it runs. Every rule lives in one area of bytes; a command row of enable function 1 holds
// the offset of its rule.
//
// A rule is a sequence of clauses. A clause starts with its length in bytes (that byte included)
// and holds operations; it fails at its first false operation and evaluation moves on to the next
// clause. Operations (opcode, then operands):
//   0 text state enabled code variantHigh variantLow   the result; ends the rule
//   1 n (kind value)*n   count tests; value with bit 7 set: count >= value - 128, else count = value
//   2 a b c              count of kind a = count of kind b + c
//   3 k / 4 k            census flag k is set / clear
//   5 n                  the two selected objects have n intersections now
//   6 t / 8 t            rule test t is true / false
//   7 a n kind*n         count of kind a = the sum of the counts of the listed kinds
//   9 shift              the Line Width result (the row decides the style); ends the rule
// A rule's last clause is an unconditional result, normally disabled, that gives the item's
// default text.
//
// The area is written below with a few constexpr helpers so that each rule reads as its clauses;
// what the program interprets are the bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/kind_table.h"
#include "display/command_ids.h"

namespace plinthora {

enum RuleOpcode : std::uint8_t {
  kOpResult = 0,
  kOpCounts = 1,
  kOpCountIs = 2,
  kOpFlagSet = 3,
  kOpFlagClear = 4,
  kOpIntersections = 5,
  kOpTestTrue = 6,
  kOpCountIsSum = 7,
  kOpTestFalse = 8,
  kOpLineWidth = 9,
};

namespace rule_code {

// Called only where a rule outgrows its buffer: constant evaluation stops there.
void RuleTooLong();

inline constexpr std::size_t kCapacity = 192;

struct Bytes {
  std::array<std::uint8_t, kCapacity> data{};
  std::size_t size = 0;

  constexpr void Push(int byte) {
    if (size >= kCapacity) RuleTooLong();
    data[size++] = static_cast<std::uint8_t>(byte);
  }
  constexpr void Append(const Bytes& other) {
    for (std::size_t i = 0; i < other.size; ++i) Push(other.data[i]);
  }
};

struct CountTest {
  Kind kind;
  int value;  // the encoded value: n for "exactly n", 128 + n for "at least n"
};
[[nodiscard]] constexpr CountTest Is(Kind kind, int count) { return {kind, count}; }
[[nodiscard]] constexpr CountTest AtLeast(Kind kind, int count) { return {kind, 128 + count}; }

[[nodiscard]] constexpr Bytes Counts(std::initializer_list<CountTest> tests) {
  Bytes b;
  b.Push(kOpCounts);
  b.Push(static_cast<int>(tests.size()));
  for (const CountTest& test : tests) {
    b.Push(NumberOf(test.kind));
    b.Push(test.value);
  }
  return b;
}
// Count of `a` = count of `b` + plus.
[[nodiscard]] constexpr Bytes CountIs(Kind a, Kind b, int plus = 0) {
  Bytes bytes;
  bytes.Push(kOpCountIs);
  bytes.Push(NumberOf(a));
  bytes.Push(NumberOf(b));
  bytes.Push(plus);
  return bytes;
}
// Every selected object counted under `a` is one of `kinds`.
[[nodiscard]] constexpr Bytes CountIsSum(Kind a, std::initializer_list<Kind> kinds) {
  Bytes b;
  b.Push(kOpCountIsSum);
  b.Push(NumberOf(a));
  b.Push(static_cast<int>(kinds.size()));
  for (Kind kind : kinds) b.Push(NumberOf(kind));
  return b;
}
// Every selected object is one of `kinds`.
[[nodiscard]] constexpr Bytes AllOf(std::initializer_list<Kind> kinds) { return CountIsSum(Kind::kObject, kinds); }
[[nodiscard]] constexpr Bytes Flag(CensusFlag flag) {
  Bytes b;
  b.Push(kOpFlagSet);
  b.Push(flag);
  return b;
}
[[nodiscard]] constexpr Bytes NoFlag(CensusFlag flag) {
  Bytes b;
  b.Push(kOpFlagClear);
  b.Push(flag);
  return b;
}
[[nodiscard]] constexpr Bytes Intersections(int count) {
  Bytes b;
  b.Push(kOpIntersections);
  b.Push(count);
  return b;
}
[[nodiscard]] constexpr Bytes Holds(RuleTest test) {
  Bytes b;
  b.Push(kOpTestTrue);
  b.Push(test);
  return b;
}
[[nodiscard]] constexpr Bytes Fails(RuleTest test) {
  Bytes b;
  b.Push(kOpTestFalse);
  b.Push(test);
  return b;
}
[[nodiscard]] constexpr Bytes Result(MenuText text, int state, bool enabled, CommandCode code, int variant) {
  Bytes b;
  b.Push(kOpResult);
  b.Push(text);
  b.Push(state);
  b.Push(enabled ? 1 : 0);
  b.Push(NumberOf(code));
  b.Push((variant >> 8) & 0xFF);
  b.Push(variant & 0xFF);
  return b;
}
// An enabled result.
[[nodiscard]] constexpr Bytes Gives(MenuText text, CommandCode code, int variant = 0, int state = 0) {
  return Result(text, state, true, code, variant);
}
[[nodiscard]] constexpr Bytes LineWidth(bool shiftForm) {
  Bytes b;
  b.Push(kOpLineWidth);
  b.Push(shiftForm ? 1 : 0);
  return b;
}
[[nodiscard]] constexpr Bytes Clause(std::initializer_list<Bytes> operations) {
  Bytes body;
  for (const Bytes& operation : operations) body.Append(operation);
  Bytes b;
  b.Push(static_cast<int>(body.size + 1));
  b.Append(body);
  return b;
}
// The last clause: the disabled item with its default text.
[[nodiscard]] constexpr Bytes Otherwise(MenuText text) { return Clause({Result(text, 0, false, CommandCode::kConstruct, 0)}); }
[[nodiscard]] constexpr Bytes RuleOf(std::initializer_list<Bytes> clauses) {
  Bytes b;
  for (const Bytes& clause : clauses) b.Append(clause);
  return b;
}

}  // namespace rule_code

// Every rule of the area, in area order.
enum class Rule : std::uint8_t {
  kPointOnObject,
  kMidpoint,
  kIntersection,
  kSegment,
  kRay,
  kLine,
  kParallelLine,
  kPerpendicularLine,
  kAngleBisector,
  kCircleByCentreAndPoint,
  kCircleByCentreAndRadius,
  kArcOnCircle,
  kArcThroughPoints,
  kInterior,
  kArcSegment,
  kLocus,
  kMarkCentre,
  kMarkMirror,
  kMarkAngle,
  kMarkRatio,
  kMarkVector,
  kMarkDistance,
  kTranslate,
  kRotate,
  kDilate,
  kReflect,
  kIterate,
  kLength,
  kDistance,
  kPerimeter,
  kCircumference,
  kAngle,
  kArea,
  kArcAngle,
  kArcLength,
  kGeometricSlope,
  kRadius,
  kRatio,
  kCoordinates,
  kAbscissa,
  kOrdinate,
  kCoordinateDistance,
  kSlope,
  kEquation,
  kDefineCoordinateSystem,
  kMarkCoordinateSystem,
  kPlotPoints,
  kPlotNewFunction,
  kDerivative,
  kTabulate,
  kAddTableData,
  kRemoveTableData,
  kHideObjects,
  kDelete,
  kCut,
  kCopy,
  kClear,
  kHideShowButton,
  kAnimationButton,
  kMovementButton,
  kScrollButton,
  kPresentationButton,
  kSelectParents,
  kSelectChildren,
  kEditDefinition,
  kProperties,
  kPropertiesOf,
  kShowLabels,
  kLabel,
  kLineWidth,
  kParametricColour,
  kOtherColour,
  kTextStyle,
  kTrace,
  kAnimate,
  kIncreaseSpeed,
  kDecreaseSpeed,
  kStopAnimation,
  kPauseAnimation,
  kCalculate,
  kNewFunction,
  kNewParameter,
  kLinkButton,
};
inline constexpr std::size_t kRuleCount = IndexOf(Rule::kLinkButton) + 1;

namespace rule_code {

using K = Kind;
using CC = CommandCode;

// Button kinds of the Action Buttons items.
inline constexpr int kButtonHideShow = 0;
inline constexpr int kButtonAnimate = 2;
inline constexpr int kButtonMove = 3;
inline constexpr int kButtonScroll = 4;
inline constexpr int kButtonLink = 5;
inline constexpr int kButtonPresent = 7;

// Entries of the construct script table (geometry/construct_commands.h names the same positions).
inline constexpr int kPerpendicular = 0, kPerpendiculars = 5, kMidpoints = 10, kCircleByPoint = 13,
                     kCircleByRadius = 15, kCirclesByRadius = 20, kParallel = 25, kParallels = 30, kBisector = 35,
                     kPolygonInterior = 37, kLineIntersection = 39, kCircleInteriors = 41, kLengths = 44,
                     kDistanceToStraight = 47, kPerimeters = 51, kCircumferences = 54, kAngleOfPoints = 57,
                     kAreas = 59, kArcAngles = 62, kArcAngleOnCircle = 65, kArcLengths = 69, kArcLengthOnCircle = 72,
                     kGeometricSlopes = 76, kRadii = 79, kRatioScript = 82, kAbscissas = 84, kOrdinates = 90,
                     kDistanceOfPoints = 96, kCoordinatesScript = 98, kPlotRectangular = 102, kPlotPolar = 105,
                     kPolarCoordinates = 108, kFunctionPlots = 112, kArcOnCircleScript = 115,
                     kArcOnCircleByPoints = 119, kArcThroughPointsScript = 121, kCoordinateDistanceScript = 130,
                     kSlopes = 133, kTerminalPointsScript = 136, kTabulateScript = 139;

// The constructions the straight-object items make.
inline constexpr int kSegmentConstruction = 2, kLineConstruction = 67, kRayConstruction = 68;

// Point, Straight and their plural forms by points.
constexpr Bytes StraightRule(MenuText single, MenuText plural, int construction) {
  return RuleOf({
      Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 2)}), Flag(kCensusTwoDistinctPoints),
              Gives(single, CC::kStraightByPoints, construction)}),
      Clause({Counts({AtLeast(K::kPoint, 3)}), CountIs(K::kObject, K::kPoint), Gives(plural, CC::kStraightByPoints, construction)}),
      Otherwise(single),
  });
}

// Lines through one point and several straight objects, or several points and one straight object.
constexpr Bytes ThroughPointRule(MenuText single, MenuText plural, int onePoint, int severalPoints) {
  return RuleOf({
      Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 1), Is(K::kStraightObject, 1)}), Gives(single, CC::kConstruct, onePoint)}),
      Clause({Counts({Is(K::kPoint, 1), AtLeast(K::kStraightObject, 2)}), AllOf({K::kPoint, K::kStraightObject}),
              Gives(plural, CC::kConstruct, onePoint)}),
      Clause({Counts({AtLeast(K::kPoint, 2), Is(K::kStraightObject, 1)}), AllOf({K::kPoint, K::kStraightObject}),
              Gives(plural, CC::kConstruct, severalPoints)}),
      Otherwise(single),
  });
}

constexpr Bytes TransformRule(MenuText text, int variant) {
  return RuleOf({Clause({Flag(kCensusTransformable), Gives(text, CC::kTransform, variant)}), Otherwise(text)});
}

// All selected objects of one kind, at least one: a measurement (or several) by a script.
constexpr Bytes AllOfKindRule(MenuText text, Kind kind, CommandCode code, int variant) {
  return RuleOf({Clause({Counts({AtLeast(kind, 1)}), CountIs(K::kObject, kind), Gives(text, code, variant)}), Otherwise(text)});
}

constexpr Bytes ArcMeasureRule(MenuText text, int arcs, int onCircle) {
  return RuleOf({
      Clause({Counts({AtLeast(K::kArc, 1)}), CountIs(K::kObject, K::kArc), Gives(text, CC::kConstruct, arcs)}),
      Clause({Counts({Is(K::kObject, 3), Is(K::kCircle, 1), Is(K::kPoint, 2)}), Holds(kTestPointsOnCircle),
              Gives(text, CC::kConstruct, onCircle)}),
      Clause({Counts({Is(K::kObject, 4), Is(K::kCircle, 1), Is(K::kPoint, 3)}), Holds(kTestPointsOnCircle),
              Gives(text, CC::kConstruct, onCircle)}),
      Otherwise(text),
  });
}

constexpr Bytes MarkRule(MenuText text, Bytes condition, int what) {
  return RuleOf({Clause({condition, Gives(text, CC::kMark, what)}), Otherwise(text)});
}

constexpr Bytes ButtonRule(MenuText text, Bytes condition, int kind) {
  return RuleOf({Clause({condition, Gives(text, CC::kActionButton, kind)}), Otherwise(text)});
}

constexpr Bytes SomethingRule(MenuText enabledText, MenuText disabledText, CommandCode code, int variant) {
  return RuleOf({Clause({Counts({AtLeast(K::kObject, 1)}), Gives(enabledText, code, variant)}), Otherwise(disabledText)});
}

// The rules, indexed by Rule.
inline constexpr std::array<Bytes, kRuleCount> kRules = {{
    // Point On Object: points on path objects.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kPathObject, 1)}), Gives(kTextPointOnKind, CC::kPointOnObject)}),
        Clause({Counts({AtLeast(K::kPathObject, 2)}), CountIs(K::kObject, K::kPathObject),
                Gives(kTextPointsOnKind, CC::kPointOnObject)}),
        Otherwise(kTextPointOnObject),
    }),
    // Midpoint.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kSegment, 1)}), Gives(kTextMidpoint, CC::kConstruct, kMidpoints)}),
        Clause({Counts({AtLeast(K::kSegment, 1)}), CountIs(K::kObject, K::kSegment), Gives(kTextMidpoints, CC::kConstruct, kMidpoints)}),
        Otherwise(kTextMidpoint),
    }),
    // Intersection: two straight objects that meet; or a curve with a straight object or curve.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kStraightObject, 2)}), Holds(kTestStraightsMeet),
                Gives(kTextIntersection, CC::kConstruct, kLineIntersection)}),
        Clause({Counts({Is(K::kObject, 2), AtLeast(K::kCurve, 1)}), AllOf({K::kStraightObject, K::kCircle, K::kArc}),
                Intersections(1), Gives(kTextIntersection, CC::kIntersection)}),
        Clause({Counts({Is(K::kObject, 2), AtLeast(K::kCurve, 1)}), AllOf({K::kStraightObject, K::kCircle, K::kArc}),
                Intersections(2), Gives(kTextIntersections, CC::kIntersection)}),
        Otherwise(kTextIntersection),
    }),
    StraightRule(kTextSegment, kTextSegments, kSegmentConstruction),
    StraightRule(kTextRay, kTextRays, kRayConstruction),
    StraightRule(kTextLine, kTextLines, kLineConstruction),
    ThroughPointRule(kTextParallelLine, kTextParallelLines, kParallel, kParallels),
    ThroughPointRule(kTextPerpendicularLine, kTextPerpendicularLines, kPerpendicular, kPerpendiculars),
    // Angle Bisector: three points, the vertex second.
    RuleOf({
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Fails(kTestBisectorDegenerate),
                Gives(kTextAngleBisector, CC::kConstruct, kBisector)}),
        Otherwise(kTextAngleBisector),
    }),
    // Circle By Center+Point.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 2)}), Flag(kCensusTwoDistinctPoints),
                Gives(kTextCircleByCentreAndPoint, CC::kConstruct, kCircleByPoint)}),
        Otherwise(kTextCircleByCentreAndPoint),
    }),
    // Circle By Center+Radius: centres and segments or defined distance measurements.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 1), Is(K::kDistance, 1)}), Flag(kCensusValuesDefined),
                Gives(kTextCircleByCentreAndRadius, CC::kConstruct, kCircleByRadius)}),
        Clause({Counts({Is(K::kPoint, 1), AtLeast(K::kDistance, 2)}), AllOf({K::kPoint, K::kDistance}),
                Flag(kCensusValuesDefined), Gives(kTextCirclesByCentreAndRadii, CC::kConstruct, kCircleByRadius)}),
        Clause({Counts({AtLeast(K::kPoint, 2), Is(K::kDistance, 1)}), AllOf({K::kPoint, K::kDistance}),
                Flag(kCensusValuesDefined), Gives(kTextCirclesByCentresAndRadius, CC::kConstruct, kCirclesByRadius)}),
        Otherwise(kTextCircleByCentreAndRadius),
    }),
    // Arc On Circle: a circle and two points on it, or three points (the centre first).
    RuleOf({
        Clause({Counts({Is(K::kObject, 3), Is(K::kCircle, 1), Is(K::kPoint, 2)}), Holds(kTestPointsOnCircle),
                Gives(kTextArcOnCircle, CC::kConstruct, kArcOnCircleScript)}),
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Gives(kTextArcOnCircle, CC::kConstruct, kArcOnCircleByPoints)}),
        Otherwise(kTextArcOnCircle),
    }),
    // Arc Through 3 Points.
    RuleOf({
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Fails(kTestCollinear),
                Gives(kTextArcThroughPoints, CC::kConstruct, kArcThroughPointsScript)}),
        Otherwise(kTextArcThroughPoints),
    }),
    // Interior: a polygon of points, circle interiors, arc interiors (sectors).
    RuleOf({
        Clause({Counts({AtLeast(K::kPoint, 7)}), CountIs(K::kObject, K::kPoint), Gives(kTextPolygonInterior, CC::kConstruct, kPolygonInterior)}),
        Clause({Counts({AtLeast(K::kPoint, 3)}), CountIs(K::kObject, K::kPoint), Gives(kTextKindInterior, CC::kConstruct, kPolygonInterior)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kCircle, 1)}), Gives(kTextCircleInterior, CC::kConstruct, kCircleInteriors)}),
        Clause({Counts({AtLeast(K::kCircle, 2)}), CountIs(K::kObject, K::kCircle), Gives(kTextCircleInteriors, CC::kConstruct, kCircleInteriors)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kArc, 1)}), Gives(kTextArcInterior, CC::kArcInterior, 0)}),
        Clause({Counts({AtLeast(K::kArc, 2)}), CountIs(K::kObject, K::kArc), Gives(kTextArcInteriors, CC::kArcInterior, 0)}),
        Otherwise(kTextInterior),
    }),
    // Arc Segment: the other interior of arcs.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kArc, 1)}), Gives(kTextArcSegment, CC::kArcInterior, 1)}),
        Clause({Counts({AtLeast(K::kArc, 2)}), CountIs(K::kObject, K::kArc), Gives(kTextArcSegments, CC::kArcInterior, 1)}),
        Otherwise(kTextArcSegment),
    }),
    // Locus: a driver on a path and what it drives; or a point, a path and what the point drives;
    // or a point on a path alone.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kGeometricObject, 2), AtLeast(K::kPoint, 1)}), Holds(kTestDefinesLocus),
                Gives(kTextLocus, CC::kLocus, 0)}),
        Clause({Counts({Is(K::kObject, 3), Is(K::kGeometricObject, 3), AtLeast(K::kPoint, 1), AtLeast(K::kPathObject, 1)}),
                Holds(kTestDefinesLocus), Gives(kTextLocus, CC::kLocus, 0)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kPoint, 1)}), Holds(kTestPointOnPath), Gives(kTextLocus, CC::kLocus, 1)}),
        Otherwise(kTextLocus),
    }),
    MarkRule(kTextMarkCentre, Counts({AtLeast(K::kPoint, 1)}), 0),
    MarkRule(kTextMarkMirror, Counts({AtLeast(K::kStraightObject, 1)}), 1),
    // Mark Angle: three points, or a defined angle measurement.
    RuleOf({
        Clause({Counts({AtLeast(K::kPoint, 3)}), Gives(kTextMarkAngle, CC::kMark, 2)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kAngleMeasurement, 1)}), Flag(kCensusValuesDefined), Gives(kTextMarkAngle, CC::kMark, 2)}),
        Otherwise(kTextMarkAngle),
    }),
    // Mark Ratio: two segments, three collinear points, or a defined measurement.
    RuleOf({
        Clause({Counts({AtLeast(K::kSegment, 2)}), Gives(kTextMarkSegmentRatio, CC::kMark, 3)}),
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Holds(kTestCollinear), Gives(kTextMarkRatio, CC::kMark, 3)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kMeasurement, 1)}), Flag(kCensusValuesDefined), Gives(kTextMarkScaleFactor, CC::kMark, 3)}),
        Otherwise(kTextMarkRatio),
    }),
    MarkRule(kTextMarkVector, Counts({AtLeast(K::kPoint, 2)}), 4),
    // Mark Distance: defined distance measurements.
    RuleOf({
        Clause({Counts({AtLeast(K::kDistanceMeasurement, 1)}), CountIs(K::kObject, K::kDistanceMeasurement),
                Flag(kCensusValuesDefined), Gives(kTextMarkDistance, CC::kMark, 5)}),
        Otherwise(kTextMarkDistance),
    }),
    TransformRule(kTextTranslate, 0),
    TransformRule(kTextRotate, 1),
    TransformRule(kTextDilate, 2),
    TransformRule(kTextReflect, 3),
    // Iterate: to depth with Shift; terminal points of iterated images.
    RuleOf({
        Clause({Flag(kCensusShift), Holds(kTestValueAndPreImages), Gives(kTextIterateToDepth, CC::kIterate, 1)}),
        Clause({Flag(kCensusAnimatable), Gives(kTextIterate, CC::kIterate, 0)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kIteratedImage, 1)}), Holds(kTestTerminalPoints),
                Gives(kTextTerminalPoint, CC::kConstruct, kTerminalPointsScript)}),
        Clause({Counts({AtLeast(K::kIteratedImage, 2)}), CountIs(K::kObject, K::kIteratedImage), Holds(kTestTerminalPoints),
                Gives(kTextTerminalPoints, CC::kConstruct, kTerminalPointsScript)}),
        Otherwise(kTextIterate),
    }),
    AllOfKindRule(kTextLength, K::kSegment, CC::kConstruct, kLengths),
    // Distance: two points, or a point and a straight object.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 2)}), Gives(kTextDistance, CC::kConstruct, kDistanceOfPoints)}),
        Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 1), Is(K::kStraightObject, 1)}),
                Gives(kTextDistance, CC::kConstruct, kDistanceToStraight)}),
        Otherwise(kTextDistance),
    }),
    AllOfKindRule(kTextPerimeter, K::kPerimeteredInterior, CC::kConstruct, kPerimeters),
    AllOfKindRule(kTextCircumference, K::kRound, CC::kConstruct, kCircumferences),
    // Angle: three points, the vertex second.
    RuleOf({
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Gives(kTextAngle, CC::kConstruct, kAngleOfPoints)}),
        Otherwise(kTextAngle),
    }),
    AllOfKindRule(kTextArea, K::kRoundArea, CC::kConstruct, kAreas),
    ArcMeasureRule(kTextArcAngle, kArcAngles, kArcAngleOnCircle),
    ArcMeasureRule(kTextArcLength, kArcLengths, kArcLengthOnCircle),
    AllOfKindRule(kTextGeometricSlope, K::kStraightObject, CC::kConstruct, kGeometricSlopes),
    AllOfKindRule(kTextRadius, K::kRoundCurve, CC::kConstruct, kRadii),
    // Ratio: two segments, or three collinear points.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kSegment, 2)}), Gives(kTextRatio, CC::kConstruct, kRatioScript)}),
        Clause({Counts({Is(K::kObject, 3), Is(K::kPoint, 3)}), Holds(kTestCollinear), Gives(kTextRatio, CC::kConstruct, kRatioScript)}),
        Otherwise(kTextRatio),
    }),
    // Coordinates: rectangular or polar by the coordinate system.
    RuleOf({
        Clause({Counts({AtLeast(K::kPoint, 1)}), CountIs(K::kObject, K::kPoint), Holds(kTestRectangularSystem),
                Gives(kTextCoordinates, CC::kConstruct, kCoordinatesScript)}),
        Clause({Counts({AtLeast(K::kPoint, 1)}), CountIs(K::kObject, K::kPoint), Gives(kTextCoordinates, CC::kConstruct, kPolarCoordinates)}),
        Otherwise(kTextCoordinates),
    }),
    AllOfKindRule(kTextAbscissa, K::kPoint, CC::kConstruct, kAbscissas),
    AllOfKindRule(kTextOrdinate, K::kPoint, CC::kConstruct, kOrdinates),
    // Coordinate Distance: two points.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kPoint, 2)}), Gives(kTextCoordinateDistance, CC::kConstruct, kCoordinateDistanceScript)}),
        Otherwise(kTextCoordinateDistance),
    }),
    AllOfKindRule(kTextSlope, K::kStraightObject, CC::kConstruct, kSlopes),
    // Equation: lines or circles.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1)}), AllOf({K::kLine, K::kCircle}), Gives(kTextEquation, CC::kEquation)}),
        Clause({Counts({AtLeast(K::kObject, 2)}), AllOf({K::kLine, K::kCircle}), Gives(kTextEquations, CC::kEquation)}),
        Otherwise(kTextEquation),
    }),
    // Define Coordinate System: by an origin, a unit circle, unit distances, or a new system.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kPoint, 1)}), Gives(kTextDefineOrigin, CC::kCoordinateSystem, 0)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kCircle, 1)}), Gives(kTextDefineUnitCircle, CC::kCoordinateSystem, 1)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kDistance, 1)}), Flag(kCensusValuesDefined),
                Gives(kTextDefineUnitDistance, CC::kCoordinateSystem, 2)}),
        Clause({Counts({Is(K::kObject, 2), Is(K::kDistance, 1), Is(K::kPoint, 1)}), Flag(kCensusValuesDefined),
                Gives(kTextDefineUnitDistance, CC::kCoordinateSystem, 2)}),
        Clause({Counts({Is(K::kObject, 2), Is(K::kDistance, 2)}), Flag(kCensusValuesDefined),
                Gives(kTextDefineUnitDistances, CC::kCoordinateSystem, 3)}),
        Clause({Counts({Is(K::kObject, 3), Is(K::kDistance, 2), Is(K::kPoint, 1)}), Flag(kCensusValuesDefined),
                Gives(kTextDefineUnitDistances, CC::kCoordinateSystem, 3)}),
        Clause({Fails(kTestHasCoordinateSystem), Gives(kTextDefineCoordinateSystem, CC::kCoordinateSystem, 4)}),
        Otherwise(kTextDefineCoordinateSystem),
    }),
    // Mark Coordinate System.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1)}), Holds(kTestCanDefineSystem), Gives(kTextMarkCoordinateSystem, CC::kCoordinateSystem, 5)}),
        Otherwise(kTextMarkCoordinateSystem),
    }),
    // Plot Points: two defined measurements as (x, y) or (r, theta); a table; otherwise the dialog.
    RuleOf({
        Clause({Counts({Is(K::kObject, 2), Is(K::kMeasurement, 2)}), Flag(kCensusValuesDefined), Holds(kTestRectangularSystem),
                Gives(kTextPlotRectangular, CC::kConstruct, kPlotRectangular)}),
        Clause({Counts({Is(K::kObject, 2), Is(K::kMeasurement, 2)}), Flag(kCensusValuesDefined),
                Gives(kTextPlotPolar, CC::kConstruct, kPlotPolar)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kTable, 1)}), Gives(kTextPlotTableData, CC::kPlotTableData)}),
        Clause({Gives(kTextPlotPoints, CC::kPlotPoints)}),
    }),
    // Plot New Function: plots of the selected functions, or a new function.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kFunction, 1)}), Gives(kTextPlotFunction, CC::kConstruct, kFunctionPlots)}),
        Clause({Counts({AtLeast(K::kFunction, 2)}), CountIs(K::kObject, K::kFunction), Gives(kTextPlotFunctions, CC::kConstruct, kFunctionPlots)}),
        Clause({Counts({Is(K::kObject, 0)}), Gives(kTextPlotNewFunction, CC::kPlotFunction)}),
        Otherwise(kTextPlotNewFunction),
    }),
    // Derivative.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kFunction, 1)}), Gives(kTextDerivative, CC::kDerivative)}),
        Clause({Counts({AtLeast(K::kFunction, 2)}), CountIs(K::kObject, K::kFunction), Gives(kTextDerivatives, CC::kDerivative)}),
        Otherwise(kTextDerivative),
    }),
    // Tabulate: measurements, analytic measurements or merged texts.
    RuleOf({
        Clause({Counts({AtLeast(K::kObject, 1)}), AllOf({K::kMeasurement, K::kAnalyticMeasure, K::kMergedText}),
                Gives(kTextTabulate, CC::kConstruct, kTabulateScript)}),
        Otherwise(kTextTabulate),
    }),
    RuleOf({Clause({Counts({Is(K::kObject, 1), Is(K::kTable, 1)}), Gives(kTextAddTableData, CC::kAddTableData)}),
            Otherwise(kTextAddTableData)}),
    RuleOf({Clause({Counts({Is(K::kObject, 1), Is(K::kTable, 1)}), Holds(kTestRemovableTableData),
                    Gives(kTextRemoveTableData, CC::kRemoveTableData)}),
            Otherwise(kTextRemoveTableData)}),
    SomethingRule(kTextHideObjectsOf, kTextHideObjects, CC::kHide, 0),
    SomethingRule(kTextDeleteObjects, kTextDelete, CC::kDelete, 0),
    // Cut and Copy: selected objects, or a selected range of edited text.
    RuleOf({Clause({Holds(kTestTextEditing), Holds(kTestTextRange), Gives(kTextCut, CC::kCut, 1)}),
            Clause({Counts({AtLeast(K::kObject, 1)}), Gives(kTextCut, CC::kCut, 0)}), Otherwise(kTextCut)}),
    RuleOf({Clause({Holds(kTestTextEditing), Holds(kTestTextRange), Gives(kTextCopy, CC::kCopy, 1)}),
            Clause({Counts({AtLeast(K::kObject, 1)}), Gives(kTextCopy, CC::kCopy, 0)}), Otherwise(kTextCopy)}),
    RuleOf({Clause({Holds(kTestTextEditing), Holds(kTestTextRange), Gives(kTextClear, CC::kDelete, 2)}),
            Clause({Counts({AtLeast(K::kObject, 1)}), Gives(kTextClearObjects, CC::kDelete, 1)}), Otherwise(kTextClear)}),
    ButtonRule(kTextHideShowButton, Counts({AtLeast(K::kObject, 1)}), kButtonHideShow),
    ButtonRule(kTextAnimationButton, Flag(kCensusAnimatable), kButtonAnimate),
    // Movement: an even number of points, at least two.
    RuleOf({Clause({Counts({AtLeast(K::kPoint, 2)}), CountIs(K::kObject, K::kPoint), Holds(kTestEvenCount),
                    Gives(kTextMovementButton, CC::kActionButton, kButtonMove)}),
            Otherwise(kTextMovementButton)}),
    ButtonRule(kTextScrollButton, Counts({Is(K::kObject, 1), Is(K::kPoint, 1)}), kButtonScroll),
    RuleOf({Clause({Counts({AtLeast(K::kActionButton, 1)}), CountIs(K::kObject, K::kActionButton),
                    Gives(kTextPresentationButton, CC::kActionButton, kButtonPresent)}),
            Otherwise(kTextPresentationButton)}),
    RuleOf({Clause({Flag(kCensusHasParents), Gives(kTextSelectParents, CC::kSelectRelatives, 0)}), Otherwise(kTextSelectParents)}),
    RuleOf({Clause({Flag(kCensusHasChildren), Gives(kTextSelectChildren, CC::kSelectRelatives, 1)}), Otherwise(kTextSelectChildren)}),
    // Edit Definition: of a parameter, a function that is not a derivative, a calculation, a plotted point.
    RuleOf({
        Clause({Counts({Is(K::kObject, 1), Is(K::kParameter, 1)}), Gives(kTextEditParameter, CC::kCalculate, 3)}),
        Clause({Counts({Is(K::kObject, 1), Is(K::kFunction, 1), Is(K::kDerivative, 0)}), Gives(kTextEditFunction, CC::kCalculate, 3)}),
        Clause({Flag(kCensusEditableCalculation), Gives(kTextEditCalculation, CC::kCalculate, 3)}),
        Clause({Counts({Is(K::kObject, 1)}), Holds(kTestPlottedPoint), Gives(kTextEditPlottedPoint, CC::kCalculate, 3)}),
        Otherwise(kTextEditDefinition),
    }),
    RuleOf({Clause({Counts({Is(K::kObject, 1)}), Gives(kTextProperties, CC::kProperties)}), Otherwise(kTextProperties)}),
    RuleOf({Clause({Counts({Is(K::kObject, 1)}), Gives(kTextPropertiesOf, CC::kProperties)}), Otherwise(kTextProperties)}),
    // Show Labels: hide them when every labelable object shows its label.
    RuleOf({
        Clause({Flag(kCensusLabelable), Flag(kCensusAllLabelsShown), Counts({Is(K::kObject, 1)}), Gives(kTextHideLabel, CC::kLabels, 1)}),
        Clause({Flag(kCensusLabelable), Flag(kCensusAllLabelsShown), Gives(kTextHideLabels, CC::kLabels, 1)}),
        Clause({Flag(kCensusLabelable), Counts({Is(K::kObject, 1)}), Gives(kTextShowLabel, CC::kLabels, 0)}),
        Clause({Flag(kCensusLabelable), Gives(kTextShowLabels, CC::kLabels, 0)}),
        Otherwise(kTextShowLabels),
    }),
    RuleOf({Clause({Flag(kCensusLabelable), Gives(kTextLabelObjects, CC::kEditLabel)}), Otherwise(kTextLabel)}),
    // Line Width: the row names the style; Shift gives the Shift form.
    RuleOf({Clause({Flag(kCensusShift), LineWidth(true)}), Clause({LineWidth(false)})}),
    // Parametric colour: objects with one value, or with three values.
    RuleOf({
        Clause({Counts({Is(K::kMeasurement, 1), AtLeast(K::kObject, 2)}), Flag(kCensusValuesDefined),
                Gives(kTextParametric, CC::kParametricColour, 0)}),
        Clause({Counts({Is(K::kMeasurement, 3), AtLeast(K::kObject, 4)}), Flag(kCensusValuesDefined),
                Gives(kTextParametric, CC::kParametricColour, 1)}),
        Otherwise(kTextParametric),
    }),
    RuleOf({Clause({Counts({AtLeast(K::kObject, 1)}), Flag(kCensusColourable), Gives(kTextOtherColour, CC::kOtherColour)}),
            Otherwise(kTextOtherColour)}),
    RuleOf({Clause({Flag(kCensusAllStyled), Gives(kTextTextStyle, CC::kTextStyle)}), Otherwise(kTextTextStyle)}),
    // Trace: checked when every traceable selected object is traced.
    RuleOf({
        Clause({Flag(kCensusTraceable), NoFlag(kCensusUntraceable), Flag(kCensusAllTraced),
                Gives(kTextTraceObjectsOf, CC::kTrace, 0, kStateChecked)}),
        Clause({Flag(kCensusTraceable), NoFlag(kCensusUntraceable), Gives(kTextTraceObjectsOf, CC::kTrace, 1)}),
        Otherwise(kTextTraceObjects),
    }),
    RuleOf({Clause({Flag(kCensusAnimatable), Gives(kTextAnimate, CC::kAnimate)}), Otherwise(kTextAnimate)}),
    RuleOf({Clause({Flag(kCensusMotionAbove1), Gives(kTextIncreaseSpeed, CC::kSpeed, 0)}), Otherwise(kTextIncreaseSpeed)}),
    RuleOf({Clause({Flag(kCensusMotionAbove1), Gives(kTextDecreaseSpeed, CC::kSpeed, 1)}), Otherwise(kTextDecreaseSpeed)}),
    RuleOf({Clause({Flag(kCensusMotionExists), Gives(kTextStopAnimation, CC::kStop)}), Otherwise(kTextStopAnimation)}),
    RuleOf({Clause({Flag(kCensusMotionPaused), Gives(kTextResumeAnimation, CC::kPauseResume, 1)}),
            Clause({Flag(kCensusMotionRunning), Gives(kTextPauseAnimation, CC::kPauseResume, 0)}),
            Otherwise(kTextPauseAnimation)}),
    // Calculate, New Function, New Parameter and Link need nothing selected.
    RuleOf({Clause({Gives(kTextCalculate, CC::kCalculate, 0)})}),
    RuleOf({Clause({Gives(kTextNewFunction, CC::kCalculate, 1)})}),
    RuleOf({Clause({Gives(kTextNewParameter, CC::kCalculate, 2)})}),
    RuleOf({Clause({Gives(kTextLinkButton, CC::kActionButton, kButtonLink)})}),
}};

constexpr std::size_t AreaSize() {
  std::size_t size = 0;
  for (const Bytes& rule : kRules) size += rule.size;
  return size;
}

}  // namespace rule_code

inline constexpr std::size_t kRuleAreaSize = rule_code::AreaSize();

namespace rule_code {

constexpr std::array<std::uint8_t, kRuleAreaSize> BuildArea() {
  std::array<std::uint8_t, kRuleAreaSize> area{};
  std::size_t at = 0;
  for (const Bytes& rule : kRules)
    for (std::size_t i = 0; i < rule.size; ++i) area[at++] = rule.data[i];
  return area;
}

}  // namespace rule_code

// The rule area: every rule's bytes, one after the other.
inline constexpr std::array<std::uint8_t, kRuleAreaSize> kRuleArea = rule_code::BuildArea();
static_assert(kRuleAreaSize < 0x10000, "rule offsets are 16-bit arguments");

// The offset of a rule in the area (the argument of a row of enable function 1).
[[nodiscard]] constexpr std::uint16_t RuleOffset(Rule rule) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < IndexOf(rule); ++i) offset += rule_code::kRules[i].size;
  return static_cast<std::uint16_t>(offset);
}

struct SelectionCensus;
struct CommandEnvironment;

// What an enable function gives for an item.
struct EnableOutput {
  bool enabled = false;
  int textItem = 0;               // item of string list 1
  std::uint8_t state = 0;         // ItemState bits
  CommandCode code = CommandCode::kConstruct;
  std::uint32_t variant = 0;
};

// Interprets the rule at `offset` of `area` for command row `row`. While commands are blocked,
// clauses are skipped up to the first that starts with opcode 9 or 0 (except for row 91), and an
// enabled result is reported disabled. A rule that runs off the area, or a clause of length 0,
// gives a disabled item with text 0.
[[nodiscard]] EnableOutput InterpretRule(std::span<const std::uint8_t> area, std::size_t offset, int row,
                                         const SelectionCensus& census, const CommandEnvironment& environment);

}  // namespace plinthora
