#pragma once
// The kind table: the naming category of an object (Point, Midpoint, Segment, ...), its
// generalisation chain and the path type used to put points on it or intersect it. Kinds are
// 1..74; 0 is none. Every general kind is smaller than its kind, so chains end at 0.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbering.h"

namespace plinthora {

// Every kind, in kind-table order. Kinds 1..9 are the inner nodes of the generalisation chains;
// kinds 68..74 are unions of other kinds.
enum class Kind : std::int32_t {
  kNone = 0,
  kObject = 1,
  kGeometricObject = 2,      // everything drawn from geometry: points, paths, systems, loci, images
  kPointLike = 3,
  kPoint = 4,
  kPathObject = 5,           // paths, loci of points and function plots
  kGeometricPath = 6,        // straight objects, curves, interiors
  kStraightObject = 7,
  kCurve = 8,
  kInterior = 9,
  kPointOnPath = 10,
  kMidpoint = 11,
  kLine = 12,
  kRay = 13,
  kSegment = 14,
  kPolygonInterior = 15,
  kCircleInterior = 16,
  kText = 17,
  kValueText = 18,           // texts that show a value
  kCaption = 19,
  kActionButton = 20,
  kAnalyticMeasure = 21,
  kCircle = 22,
  kArcFamily = 23,           // arcs and arc interiors
  kArc = 24,
  kArcInterior = 25,
  kArcSector = 26,
  kArcSegment = 27,
  kMeasurement = 28,
  kCoordinates = 29,
  kEquation = 30,
  kLinearEquation = 31,
  kQuadraticEquation = 32,
  kAxis = 33,
  kCoordinateSystem = 34,
  kUnitPoint = 35,
  kOriginPoint = 36,
  kLocusOfPoint = 37,
  kLocus = 38,
  kBisector = 39,
  kIntersection = 40,
  kParallelLine = 41,
  kPerpendicularLine = 42,
  kDistanceMeasurement = 43,
  kAngleMeasurement = 44,
  kAreaMeasurement = 45,
  kNumberMeasurement = 46,   // measurements without distance or angle dimension
  kTriangle = 47,
  kQuadrilateral = 48,
  kPentagon = 49,
  kHexagon = 50,
  kIterationRule = 51,
  kIteratedImage = 52,
  kPlottedPoint = 53,
  kFunction = 54,
  kFunctionPlot = 55,
  kMergedText = 56,
  kDerivative = 57,
  kSymbolicDerivative = 58,
  kApproximateDerivative = 59,
  kImportedObject = 60,
  kPicture = 61,
  kParameter = 62,
  kDistanceParameter = 63,
  kAngleParameter = 64,
  kTable = 65,
  kValueTable = 66,          // a table of values the user adds entries to
  kIterationTable = 67,      // the table an iteration rule fills
  kDistance = 68,            // union: segment or distance measurement
  kRound = 69,               // union: circle or circle interior
  kArea = 70,                // union: circle or interior
  kPreImage = 71,            // union: path object or point-like object
  kRoundCurve = 72,          // union: kRound or arc
  kRoundArea = 73,           // union: kArea or arc interior
  kPerimeteredInterior = 74, // union: polygon interior or arc interior
};

inline constexpr int kKindCount = 74;
inline constexpr Kind kFirstUnionKind = Kind::kDistance;

enum PathType : std::int8_t {
  kPathSegment = 0,
  kPathRay = 1,
  kPathLine = 2,
  kPathPolygon = 3,
  kPathCircle = 4,
  kPathCurve = 5,
  kPathArc = 6,
  kPathNone = 8,
};

struct KindInfo {
  Kind kind;                // equals the row's position
  std::int8_t fileCode;
  Kind general;             // next entry of the generalisation chain; kNone at the root
  Kind base;                // the kind that stands for the object when drawn or described
  PathType pathType;
  std::int8_t matchNumber;  // used when custom tools match givens
  bool imageFallsBack;      // an image takes the general kind
};

// Indexed by kind; row 0 stands for "no kind".
extern const std::array<KindInfo, kKindCount + 1> kKindTable;

[[nodiscard]] constexpr bool IsValidKind(Kind kind) { return NumberOf(kind) >= 1 && NumberOf(kind) <= kKindCount; }

[[nodiscard]] inline const KindInfo& KindInfoOf(Kind kind) {
  return kKindTable[IsValidKind(kind) ? IndexOf(kind) : 0];
}

// The item of the kind-names list that names the kind, singular or plural.
[[nodiscard]] constexpr int KindNameItem(Kind kind, bool plural) { return 2 * (NumberOf(kind) - 1) + (plural ? 1 : 0); }

// The kind a document's kind code names; nothing for codes that name no kind.
[[nodiscard]] std::optional<Kind> KindFromFileCode(int code);
// The kind with this number (1..74); nothing otherwise.
[[nodiscard]] std::optional<Kind> KindFromNumber(int number);

// Whether `kind` is a `required`; kinds 68..74 are unions.
[[nodiscard]] bool KindIs(Kind kind, Kind required);

// The kind that stands for objects of both kinds (the nearest kind on both generalisation chains).
[[nodiscard]] Kind CommonKind(Kind a, Kind b);

// Form `form` of the kind's singular or plural name (form 0 the title, 1 with an article); a form
// the text does not have gives form 0; kinds outside 1..74 give an empty text.
[[nodiscard]] std::string KindName(Kind kind, bool plural, int form);

// The kind an image of an object of `kind` gets.
[[nodiscard]] Kind ImageKind(Kind kind);

}  // namespace plinthora
