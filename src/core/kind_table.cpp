/*
 * Answers questions about kinds from kKindTable, which holds one row per kind at the index of its
 * kind number. Compile-time checks prove that row order and that every general kind is smaller
 * than its kind, so stepping through general links always descends and ends. A second table, built
 * at compile time, maps file codes back to kind numbers. KindIs, CommonKind and ImageKind walk the
 * general chains, and union kinds (from kFirstUnionKind on) are tested through their general and
 * base kinds. KindName reads names from a string list and keeps the last three it produced in a
 * static cache.
 */
#include "core/kind_table.h"

#include "shell/string_lists.h"

namespace plinthora {

namespace {

using K = Kind;

}  // namespace

// One row per kind, in kind order. Columns: the kind, file code, general kind, base kind, path type,
// matching number, image falls back.
constexpr std::array<KindInfo, kKindCount + 1> kKindTable = {{
    {K::kNone, 0, K::kNone, K::kNone, kPathNone, 0, false},
    {K::kObject, 1, K::kNone, K::kObject, kPathNone, 0, false},
    {K::kGeometricObject, 2, K::kObject, K::kGeometricObject, kPathNone, 0, false},
    {K::kPointLike, 3, K::kGeometricObject, K::kPointLike, kPathNone, 0, false},
    {K::kPoint, 4, K::kPointLike, K::kPoint, kPathNone, 0, false},
    {K::kPathObject, 5, K::kGeometricObject, K::kPathObject, kPathNone, 0, false},
    {K::kGeometricPath, 6, K::kPathObject, K::kGeometricPath, kPathNone, 0, false},
    {K::kStraightObject, 7, K::kGeometricPath, K::kStraightObject, kPathNone, 0, false},
    {K::kCurve, 8, K::kGeometricPath, K::kCurve, kPathNone, 0, false},
    {K::kInterior, 9, K::kGeometricPath, K::kInterior, kPathNone, 0, false},
    {K::kPointOnPath, 10, K::kPoint, K::kPointOnPath, kPathNone, 0, true},
    {K::kMidpoint, 11, K::kPoint, K::kPoint, kPathNone, 0, true},
    {K::kLine, 12, K::kStraightObject, K::kLine, kPathLine, 0, false},
    {K::kRay, 13, K::kStraightObject, K::kRay, kPathRay, 0, false},
    {K::kSegment, 14, K::kStraightObject, K::kSegment, kPathSegment, 0, false},
    {K::kPolygonInterior, 15, K::kInterior, K::kPolygonInterior, kPathPolygon, 0, false},
    {K::kCircleInterior, 16, K::kInterior, K::kCircleInterior, kPathCircle, 0, false},
    {K::kText, 17, K::kObject, K::kText, kPathNone, 0, false},
    {K::kValueText, 18, K::kText, K::kValueText, kPathNone, 0, false},
    {K::kCaption, 19, K::kText, K::kCaption, kPathNone, 0, false},
    {K::kActionButton, 23, K::kObject, K::kActionButton, kPathNone, 0, false},
    {K::kAnalyticMeasure, 27, K::kText, K::kAnalyticMeasure, kPathNone, 0, false},
    {K::kCircle, 28, K::kCurve, K::kCircle, kPathCircle, 0, false},
    {K::kArcFamily, 66, K::kCurve, K::kArcFamily, kPathNone, 0, false},
    {K::kArc, 67, K::kArcFamily, K::kArc, kPathArc, 0, false},
    {K::kArcInterior, 71, K::kArcFamily, K::kArcInterior, kPathArc, 0, false},
    {K::kArcSector, 68, K::kArcInterior, K::kArcSector, kPathArc, 0, false},
    {K::kArcSegment, 69, K::kArcInterior, K::kArcSegment, kPathArc, 0, false},
    {K::kMeasurement, 33, K::kValueText, K::kMeasurement, kPathNone, 0, false},
    {K::kCoordinates, 34, K::kAnalyticMeasure, K::kCoordinates, kPathNone, 0, false},
    {K::kEquation, 35, K::kAnalyticMeasure, K::kEquation, kPathNone, 0, false},
    {K::kLinearEquation, 36, K::kEquation, K::kLinearEquation, kPathNone, 0, false},
    {K::kQuadraticEquation, 37, K::kEquation, K::kQuadraticEquation, kPathNone, 0, false},
    {K::kAxis, 38, K::kLine, K::kAxis, kPathLine, 0, true},
    {K::kCoordinateSystem, 39, K::kGeometricObject, K::kCoordinateSystem, kPathNone, 0, false},
    {K::kUnitPoint, 40, K::kPoint, K::kUnitPoint, kPathNone, 0, true},
    {K::kOriginPoint, 41, K::kPoint, K::kPoint, kPathNone, 0, true},
    {K::kLocusOfPoint, 42, K::kPathObject, K::kLocusOfPoint, kPathCurve, 0, false},
    {K::kLocus, 43, K::kGeometricObject, K::kLocus, kPathNone, 0, false},
    {K::kBisector, 44, K::kRay, K::kRay, kPathRay, 0, true},
    {K::kIntersection, 45, K::kPoint, K::kPoint, kPathNone, 0, true},
    {K::kParallelLine, 46, K::kLine, K::kLine, kPathLine, 0, true},
    {K::kPerpendicularLine, 47, K::kLine, K::kLine, kPathLine, 0, true},
    {K::kDistanceMeasurement, 48, K::kMeasurement, K::kDistanceMeasurement, kPathNone, 0, false},
    {K::kAngleMeasurement, 49, K::kMeasurement, K::kAngleMeasurement, kPathNone, 0, false},
    {K::kAreaMeasurement, 50, K::kMeasurement, K::kAreaMeasurement, kPathNone, 0, false},
    {K::kNumberMeasurement, 51, K::kMeasurement, K::kNumberMeasurement, kPathNone, 0, false},
    {K::kTriangle, 52, K::kPolygonInterior, K::kPolygonInterior, kPathPolygon, 0, false},
    {K::kQuadrilateral, 53, K::kPolygonInterior, K::kPolygonInterior, kPathPolygon, 0, false},
    {K::kPentagon, 54, K::kPolygonInterior, K::kPolygonInterior, kPathPolygon, 0, false},
    {K::kHexagon, 55, K::kPolygonInterior, K::kPolygonInterior, kPathPolygon, 0, false},
    {K::kIterationRule, 64, K::kObject, K::kIterationRule, kPathNone, 0, false},
    {K::kIteratedImage, 65, K::kGeometricObject, K::kIteratedImage, kPathNone, 0, false},
    {K::kPlottedPoint, 56, K::kPoint, K::kPoint, kPathNone, 0, true},
    {K::kFunction, 57, K::kEquation, K::kFunction, kPathNone, 0, false},
    {K::kFunctionPlot, 58, K::kPathObject, K::kFunctionPlot, kPathCurve, 0, false},
    {K::kMergedText, 59, K::kCaption, K::kMergedText, kPathNone, 0, false},
    {K::kDerivative, 70, K::kFunction, K::kFunction, kPathNone, 0, false},
    {K::kSymbolicDerivative, 75, K::kDerivative, K::kFunction, kPathNone, 0, false},
    {K::kApproximateDerivative, 76, K::kDerivative, K::kFunction, kPathNone, 0, false},
    {K::kImportedObject, 77, K::kObject, K::kImportedObject, kPathNone, 0, false},
    {K::kPicture, 78, K::kImportedObject, K::kPicture, kPathNone, 0, false},
    {K::kParameter, 79, K::kNumberMeasurement, K::kParameter, kPathNone, 0, false},
    {K::kDistanceParameter, 80, K::kDistanceMeasurement, K::kDistanceParameter, kPathNone, 0, false},
    {K::kAngleParameter, 81, K::kAngleMeasurement, K::kAngleParameter, kPathNone, 0, false},
    {K::kTable, 82, K::kObject, K::kTable, kPathNone, 0, true},
    {K::kValueTable, 83, K::kTable, K::kValueTable, kPathNone, 0, true},
    {K::kIterationTable, 84, K::kTable, K::kIterationTable, kPathNone, 0, true},
    {K::kDistance, 60, K::kSegment, K::kDistanceMeasurement, kPathNone, 0, false},
    {K::kRound, 61, K::kCircle, K::kCircleInterior, kPathNone, 0, false},
    {K::kArea, 62, K::kCircle, K::kInterior, kPathNone, 0, false},
    {K::kPreImage, 63, K::kGeometricPath, K::kPointLike, kPathNone, 0, false},
    {K::kRoundCurve, 72, K::kRound, K::kArcFamily, kPathNone, 0, false},
    {K::kRoundArea, 73, K::kArea, K::kArcInterior, kPathNone, 0, false},
    {K::kPerimeteredInterior, 74, K::kPolygonInterior, K::kArcInterior, kPathNone, 0, false},
}};

namespace {

// Proves that kKindTable[IndexOf(kind)] is the row of `kind`, which every lookup below relies on.
constexpr bool RowsAreInKindOrder() {
  for (std::size_t k = 0; k < kKindTable.size(); ++k)
    if (IndexOf(kKindTable[k].kind) != k) return false;
  return true;
}
static_assert(RowsAreInKindOrder(), "every kind's row sits at its number");

// Row 0 is skipped because kNone is its own general. For every other row the general has a smaller
// index, so loops that step to the general strictly decrease and cannot cycle.
constexpr bool ChainsEndAtZero() {
  for (std::size_t k = 1; k < kKindTable.size(); ++k)
    if (IndexOf(kKindTable[k].general) >= k) return false;
  return true;
}
static_assert(ChainsEndAtZero(), "every general kind is smaller than its kind");

// Row 0 is skipped, and slots no row writes stay 0 from value-initialisation. Codes that name no
// kind therefore read as 0, which KindFromNumber rejects.
constexpr std::array<std::int8_t, 128> BuildKindFileCodeMap() {
  std::array<std::int8_t, 128> map{};
  for (std::size_t k = 1; k < kKindTable.size(); ++k)
    map[static_cast<std::size_t>(kKindTable[k].fileCode)] = static_cast<std::int8_t>(k);
  return map;
}

// Kind file code -> kind number; 0 for codes that name no kind.
constexpr std::array<std::int8_t, 128> kKindFromFileCode = BuildKindFileCodeMap();

// Steps up the general chain while `kind` is above `required`; since generals only get smaller,
// `required` is an ancestor exactly when the walk lands on it. Example: kSegment (14) goes to
// kStraightObject (7), then kGeometricPath (6), so it is a kGeometricPath; with kPoint (4) as
// `required` the walk passes 5 and stops at kGeometricObject (2), giving false.
bool OnChain(Kind kind, Kind required) {
  while (kind > required) kind = kKindTable[IndexOf(kind)].general;
  return kind == required;
}

}  // namespace

// Codes outside 0..127 give nullopt without indexing; in-range codes without a kind map to 0,
// which KindFromNumber also turns into nullopt.
std::optional<Kind> KindFromFileCode(int code) {
  if (code < 0 || code >= static_cast<int>(kKindFromFileCode.size())) return std::nullopt;
  return KindFromNumber(kKindFromFileCode[static_cast<std::size_t>(code)]);
}

// 0 is rejected, so neither a number nor a file code can yield kNone.
std::optional<Kind> KindFromNumber(int number) {
  if (number < 1 || number > kKindCount) return std::nullopt;
  return static_cast<Kind>(number);
}

// Kinds whose numbers fall outside 0..kKindCount answer false on either side.
bool KindIs(Kind kind, Kind required) {
  if (NumberOf(kind) < 0 || NumberOf(kind) > kKindCount || NumberOf(required) < 0 || NumberOf(required) > kKindCount)
    return false;
  // A union holds every kind of its general kind and every kind of its base kind. For example,
  // kDistance holds segments (its general) and distance measurements (its base). A union whose
  // base is itself is tested through its general only, which keeps the recursion from calling
  // itself with the same arguments.
  if (required >= kFirstUnionKind) {
    // Unions: of the general kind or of the base kind (which may itself be a union).
    const KindInfo& info = kKindTable[IndexOf(required)];
    if (KindIs(kind, info.general)) return true;
    return info.base != required && KindIs(kind, info.base);
  }
  // Only union kinds are tested on the required side, so a union kind never counts as being of a
  // plain kind.
  if (kind >= kFirstUnionKind) return false;
  return OnChain(kind, required);
}

// Equal kinds return at once, even when both are unions.
Kind CommonKind(Kind a, Kind b) {
  if (a == b) return a;
  // Unions and invalid kinds have no single chain to walk, so kObject is the answer.
  if (a >= kFirstUnionKind || b >= kFirstUnionKind) return Kind::kObject;
  if (!IsValidKind(a) || !IsValidKind(b)) return Kind::kObject;
  // Steps whichever kind is larger up to its general until the two meet. Example: kSegment (14)
  // and kCircle (22): kCircle steps to kCurve (8), kSegment to kStraightObject (7), kCurve to
  // kGeometricPath (6), kStraightObject to 6, so the answer is kGeometricPath.
  while (a != b) {
    if (a > b) a = kKindTable[IndexOf(a)].general;
    else b = kKindTable[IndexOf(b)].general;
  }
  // Chains that meet only at kNone share no real kind, and kObject is returned instead.
  return a == Kind::kNone ? Kind::kObject : a;
}

// Climbs while the row's imageFallsBack column is set. kMidpoint climbs to kPoint, whose row does
// not fall back, so kPoint is its image kind; kBisector likewise yields kRay.
Kind ImageKind(Kind kind) {
  while (IsValidKind(kind) && kKindTable[IndexOf(kind)].imageFallsBack) kind = kKindTable[IndexOf(kind)].general;
  return kind;
}

namespace {

// The last three names asked for.
struct KindNameCache {
  struct Entry {
    // Empty slots keep kNone, which never matches, because KindName returns early for any invalid
    // kind.
    Kind kind = Kind::kNone;
    bool plural = false;
    int form = -1;
    std::string text;
  };
  std::array<Entry, 3> entries;
  // The slot to overwrite next; slots are replaced in turn, and a hit does not refresh its slot.
  std::size_t oldest = 0;
};

}  // namespace

// An invalid kind gives an empty string and leaves the cache untouched.
std::string KindName(Kind kind, bool plural, int form) {
  if (!IsValidKind(kind)) return {};
  static KindNameCache cache;
  // A hit returns a copy of the cached text, matched on kind, plural and form together.
  for (const auto& entry : cache.entries)
    if (entry.kind == kind && entry.plural == plural && entry.form == form) return entry.text;
  // The list item is chosen by kind and plural; VariantText then picks the text for `form` from
  // that item.
  std::string_view item = ListString(kListKindNames, KindNameItem(kind, plural));
  std::string text(VariantText(item, form));
  // Capping before caching makes hits and misses return the same text, at most 255 characters.
  if (text.size() > 255) text.resize(255);
  auto& slot = cache.entries[cache.oldest];
  slot = {kind, plural, form, text};
  cache.oldest = (cache.oldest + 1) % cache.entries.size();
  return text;
}

}  // namespace plinthora
