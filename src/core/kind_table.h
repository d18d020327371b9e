#pragma once
// The kind table: the naming category of an object (Point, Midpoint, Segment, ...), its
// generalisation chain and the path type used to put points on it or intersect it. Kinds are
// 1..74; 0 is none. Every general kind is smaller than its kind, so chains end at 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plinthora {

inline constexpr int kKindCount = 74;

// Kinds that code refers to by name.
enum Kind : int {
  kKindNone = 0,
  kKindObject = 1,
  kKindPointLike = 3,
  kKindPoint = 4,
  kKindPathObject = 5,
  kKindStraightObject = 7,
  kKindCurve = 8,
  kKindInterior = 9,
  kKindPointOnPath = 10,
  kKindMidpoint = 11,
  kKindLine = 12,
  kKindRay = 13,
  kKindSegment = 14,
  kKindPolygonInterior = 15,
  kKindCircleInterior = 16,
  kKindText = 17,
  kKindCaption = 19,
  kKindActionButton = 20,
  kKindCircle = 22,
  kKindArc = 24,
  kKindArcSector = 26,
  kKindArcSegment = 27,
  kKindAxis = 33,
  kKindCoordinateSystem = 34,
  kKindLocusOfPoint = 37,
  kKindLocus = 38,
  kKindIntersection = 40,
  kKindFunction = 54,
  kKindDerivative = 59,
  kKindFirstUnion = 68,
  kKindPreImage = 71,
};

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
  std::int8_t fileCode;
  std::int8_t general;      // next entry of the generalisation chain; 0 at the root
  std::int8_t base;         // the kind that stands for the object when drawn or described
  PathType pathType;
  std::int8_t matchNumber;  // used when custom tools match givens
  bool imageFallsBack;      // an image takes the general kind
};

// Indexed by kind; row 0 stands for "no kind".
extern const std::array<KindInfo, kKindCount + 1> kKindTable;
// Kind file code -> kind; 0 for codes that name no kind.
extern const std::array<std::int8_t, 128> kKindFromFileCode;

[[nodiscard]] inline const KindInfo& KindInfoOf(int kind) {
  return kKindTable[kind >= 1 && kind <= kKindCount ? static_cast<std::size_t>(kind) : 0];
}

// Whether `kind` is a `required`; kinds 68..74 are unions.
[[nodiscard]] bool KindIs(int kind, int required);

// The kind that stands for objects of both kinds (the nearest kind on both generalisation chains).
[[nodiscard]] int CommonKind(int a, int b);

// Form `form` of the kind's singular or plural name (form 0 the title, 1 with an article); a form
// the text does not have gives form 0; kinds outside 1..74 give an empty text.
[[nodiscard]] std::string KindName(int kind, bool plural, int form);

// The kind an image of an object of `kind` gets.
[[nodiscard]] int ImageKind(int kind);

}  // namespace plinthora
