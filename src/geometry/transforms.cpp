/*
 * Describes each transform variant and computes its effect. The variant table links each transform
 * construction to its point map and states which marked parents and fixed data words it uses.
 * FixedDataWords and FixedDataLayoutOf derive the size and offsets of those words from the table.
 * ComputeTransform reads an image's parents in the table's order plus its stored words into a
 * TransformRecord (centre, mirror line, cosine and sine, scale, translation). RecomputeImage uses
 * that record to map the pre-image. The Append functions write the fixed words in the layout
 * order: angle, ratio, first distance, second distance.
 */
#include "geometry/transforms.h"

#include <cmath>
#include <cstring>

#include "core/construction_table.h"
#include "core/transfer.h"
#include "geometry/angles.h"
#include "geometry/point_maps.h"
#include "geometry/straight.h"

namespace plinthora {

namespace {

using C = Construction;

}  // namespace

// One row per variant. Columns: construction, map, polar, marked parents, fixed data.
constexpr std::array<TransformVariantInfo, kTransformVariantCount> kTransformVariantTable = {{
    /*  0 */ {C::kTranslateByVector, MapType::kTranslate, false, kUsesVector, 0},
    /*  1 */ {C::kTranslateRectangular, MapType::kTranslate, false, 0, kFixedHorizontal | kFixedVertical},
    /*  2 */ {C::kTranslateMarkedVertical, MapType::kTranslate, false, kUsesSecondDistance, kFixedHorizontal},
    /*  3 */ {C::kTranslateMarkedHorizontal, MapType::kTranslate, false, kUsesFirstDistance, kFixedVertical},
    /*  4 */ {C::kTranslateMarkedDistances, MapType::kTranslate, false, kUsesFirstDistance | kUsesSecondDistance, 0},
    /*  5 */ {C::kTranslatePolar, MapType::kTranslate, true, 0, kFixedAngle | kFixedHorizontal},
    /*  6 */ {C::kTranslatePolarAnglePoints, MapType::kTranslate, true, kUsesAnglePoints, kFixedHorizontal},
    /*  7 */ {C::kTranslatePolarMeasuredAngle, MapType::kTranslate, true, kUsesAngleMeasurement, kFixedHorizontal},
    /*  8 */ {C::kTranslatePolarMarkedDistance, MapType::kTranslate, true, kUsesFirstDistance, kFixedAngle},
    /*  9 */ {C::kTranslatePolarAnglePointsDistance, MapType::kTranslate, true, kUsesAnglePoints | kUsesFirstDistance, 0},
    /* 10 */ {C::kTranslatePolarMeasuredAngleDistance, MapType::kTranslate, true, kUsesAngleMeasurement | kUsesFirstDistance, 0},
    /* 11 */ {C::kRotateByFixedAngle, MapType::kRotate, false, kUsesCentre, kFixedAngle},
    /* 12 */ {C::kRotateByAnglePoints, MapType::kRotate, false, kUsesCentre | kUsesAnglePoints, 0},
    /* 13 */ {C::kRotateByMeasuredAngle, MapType::kRotate, false, kUsesCentre | kUsesAngleMeasurement, 0},
    /* 14 */ {C::kDilateByFixedRatio, MapType::kDilate, false, kUsesCentre, kFixedRatio},
    /* 15 */ {C::kDilateBySegmentRatio, MapType::kDilate, false, kUsesCentre | kUsesRatioSegments, 0},
    /* 16 */ {C::kDilateByPointRatio, MapType::kDilate, false, kUsesCentre | kUsesRatioPoints, 0},
    /* 17 */ {C::kDilateByScaleFactor, MapType::kDilate, false, kUsesCentre | kUsesScaleFactor, 0},
    /* 18 */ {C::kReflect, MapType::kReflect, false, kUsesMirror, 0},
    /* 19 */ {C::kUnitPointSquare, MapType::kRotate, false, 0, 0},
    /* 20 */ {C::kParametricColour, MapType::kCopy, false, 0, 0},
}};


// Gives -1 both for a construction number the table does not know and for a construction whose
// variant is not below kTransformVariantCount.
int TransformVariantOf(Construction construction) {
  if (!ConstructionFromNumber(NumberOf(construction))) return -1;
  const int variant = ConstructionInfoOf(construction).transformVariant;
  return variant < kTransformVariantCount ? variant : -1;
}

int FixedDataWords(int variant) {
  const std::uint8_t fixed = kTransformVariantTable[static_cast<std::size_t>(variant)].fixedData;
  // Example: variant 5 stores a fixed angle and a horizontal distance, so it holds
  // kFixedAngleWords + kFixedDistanceWords words; variant 0 holds none.
  return ((fixed & kFixedAngle) ? kFixedAngleWords : 0) + ((fixed & kFixedRatio) ? kFixedRatioWords : 0) +
         ((fixed & kFixedHorizontal) ? kFixedDistanceWords : 0) + ((fixed & kFixedVertical) ? kFixedDistanceWords : 0);
}

FixedDataLayout FixedDataLayoutOf(int variant) {
  FixedDataLayout layout;
  const std::uint8_t fixed = kTransformVariantTable[static_cast<std::size_t>(variant)].fixedData;
  // Offsets grow in the fixed order angle, ratio, first, second; parts a variant lacks stay unset.
  // For variant 5 the angle starts at 0 and the first distance at kFixedAngleWords.
  std::size_t word = 0;
  if (fixed & kFixedAngle) {
    layout.angle = word;
    word += kFixedAngleWords;
  }
  if (fixed & kFixedRatio) {
    layout.ratio = word;
    word += kFixedRatioWords;
  }
  if (fixed & kFixedHorizontal) {
    layout.first = word;
    word += kFixedDistanceWords;
  }
  // The vertical distance is last, so the running offset needs no further update.
  if (fixed & kFixedVertical) layout.second = word;
  return layout;
}

namespace {

const PointPayload* PointOf(const SketchObject* object) {
  return object ? std::get_if<PointPayload>(&object->payload) : nullptr;
}

Vec2 At(const PointPayload& p) { return {p.x, p.y}; }

std::optional<double> FiniteValue(ValueSource values, const SketchObject* object) {
  if (object == nullptr) return std::nullopt;
  const std::optional<double> value = values(*object);
  // A missing object, a missing value, NaN or an infinite value all make the parent unusable.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

bool ComputeTransform(const Sketch& sketch, const SketchObject& image, std::span<SketchObject* const> parents,
                      TransformRecord& record, ValueSource values) {
  // The record is reset first, so fields a variant does not set keep their defaults.
  record = {};
  const int variant = TransformVariantOf(image.construction);
  if (variant < 0 || parents.empty() || parents[0] == nullptr) return false;
  const TransformVariantInfo& info = kTransformVariantTable[static_cast<std::size_t>(variant)];
  const bool imageIsPoint = image.objectClass == ObjectClass::kPoint;
  std::size_t next = 1;
  // Each call takes the next parent after the pre-image, or null when the list is short, so the
  // if-blocks below must stay in the order in which PrepareTransformArguments appended the
  // parents.
  auto parent = [&]() -> const SketchObject* { return next < parents.size() ? parents[next++] : nullptr; };

  // Variant 19 uses no marked parents: its centre is the first parent of the pre-image, and it
  // turns by a quarter (cosine 0, sine ±1). The sine is -1 when the pre-image was made on the
  // horizontal axis.
  if (variant == 19) {
    // A unit point turned a quarter about the origin it was made from.
    const PointPayload* origin = PointOf(parents[0]->Parent(0));
    if (!origin) return false;
    record.cx = origin->x;
    record.cy = origin->y;
    record.c = 0;
    record.s = parents[0]->construction == Construction::kUnitPointOnHorizontalAxis ? -1 : 1;
    return true;
  }

  if (info.parents & kUsesCentre) {
    const PointPayload* centre = PointOf(parent());
    if (!centre) return false;
    record.cx = centre->x;
    record.cy = centre->y;
  }
  if (info.parents & kUsesMirror) {
    const SketchObject* mirror = parent();
    const std::optional<StraightDatum> datum = mirror ? StraightDataOf(*mirror) : std::nullopt;
    // A mirror whose two points coincide has no direction to reflect across, so the image cannot
    // exist.
    if (!datum || datum->p1 == datum->p2) return false;
    record.ax = datum->p1.x;
    record.ay = datum->p1.y;
    record.bx = datum->p2.x;
    record.by = datum->p2.y;
  }
  if (info.parents & kUsesAngleMeasurement) {
    const std::optional<double> value = FiniteValue(values, parent());
    if (!value) return false;
    const double angle = AngleToRadians(*value, sketch.options.angleUnit);
    // The sine is stored negated, the same convention AppendFixedAngle uses for typed angles.
    record.s = -std::sin(angle);
    record.c = std::cos(angle);
  }
  if (info.parents & kUsesAnglePoints) {
    const PointPayload* first = PointOf(parent());
    const PointPayload* vertex = PointOf(parent());
    const PointPayload* last = PointOf(parent());
    if (!first || !vertex || !last) return false;
    const AngleResult angle = AngleBetween(At(*first), At(*vertex), At(*last));
    if (!angle.pairDefined) return false;
    record.c = angle.cosine;
    record.s = angle.sine;
  }
  if (info.parents & kUsesScaleFactor) {
    const std::optional<double> value = FiniteValue(values, parent());
    // A zero scale collapses the image to one point, which is accepted only when the image is
    // itself a point.
    if (!value || (*value == 0 && !imageIsPoint)) return false;
    record.scale = *value;
  }
  if (info.parents & kUsesRatioPoints) {
    const PointPayload* common = PointOf(parent());
    const PointPayload* denominatorEnd = PointOf(parent());
    const PointPayload* numeratorEnd = PointOf(parent());
    if (!common || !denominatorEnd || !numeratorEnd) return false;
    const AngleResult ratio = AngleBetween(At(*denominatorEnd), At(*common), At(*numeratorEnd));
    if (!ratio.defined || (ratio.ratio == 0 && !imageIsPoint)) return false;
    record.scale = ratio.ratio;
  }
  if (info.parents & kUsesRatioSegments) {
    const SketchObject* numerator = parent();
    const SketchObject* denominator = parent();
    const std::optional<StraightDatum> n = numerator ? StraightDataOf(*numerator) : std::nullopt;
    const std::optional<StraightDatum> d = denominator ? StraightDataOf(*denominator) : std::nullopt;
    if (!n || !d) return false;
    const Vec2 nd = n->Direction(), dd = d->Direction();
    const double denominatorLength = std::sqrt(dd.x * dd.x + dd.y * dd.y);
    if (denominatorLength == 0) return false;
    // The scale is the numerator segment's length over the denominator segment's: lengths 6 and 3
    // give 2.
    record.scale = std::sqrt(nd.x * nd.x + nd.y * nd.y) / denominatorLength;
    if (record.scale == 0 && !imageIsPoint) return false;
  }
  double polarDistance = 0;
  if (info.parents & kUsesFirstDistance) {
    const std::optional<double> value = FiniteValue(values, parent());
    if (!value) return false;
    const double distance = DistanceToSketchUnits(sketch, *value);
    if (info.polar) polarDistance = distance;
    else record.tx = distance;
  }
  if (info.parents & kUsesSecondDistance) {
    const std::optional<double> value = FiniteValue(values, parent());
    if (!value) return false;
    // Positive vertical distances point up on the screen.
    record.ty = -DistanceToSketchUnits(sketch, *value);
  }
  if (info.parents & kUsesVector) {
    const PointPayload* start = PointOf(parent());
    const PointPayload* end = PointOf(parent());
    if (!start || !end) return false;
    record.tx = end->x - start->x;
    record.ty = end->y - start->y;
  }

  // Fixed words stored with the image are read after the marked parents. A variant has either a
  // marked or a fixed source for each value, as the table shows.
  const DataListHandle& data = image.constructionData;
  const FixedDataLayout fixed = FixedDataLayoutOf(variant);
  if (fixed.angle) {
    record.s = DataDouble(data, *fixed.angle);
    // The cosine starts two words after the sine, since AppendFixedAngle writes each double as two
    // words.
    record.c = DataDouble(data, *fixed.angle + 2);
  }
  if (fixed.ratio) record.scale = DataDouble(data, *fixed.ratio);
  if (fixed.first) {
    const double distance = DataDouble(data, *fixed.first);
    if (info.polar) polarDistance = distance;
    else record.tx = distance;
  }
  if (fixed.second) record.ty = -DataDouble(data, *fixed.second);
  if (info.polar) {
    // The polar distance is split using the cosine and negated sine: a 90 degree angle and
    // distance 10 give tx = 0 and ty = -10.
    record.tx = polarDistance * record.c;
    record.ty = polarDistance * record.s;
  }
  return true;
}

void RecomputeImage(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  TransformRecord record;
  // Any unusable parent or degenerate input makes the image not exist rather than keep stale
  // geometry.
  if (!ComputeTransform(sketch, object, parents, record)) {
    object.exists = 0;
    return;
  }
  const int variant = TransformVariantOf(object.construction);
  // The pre-image's points are mapped with the point map of the variant's map type; objects whose
  // class has no mapPoints are left as they are.
  if (auto map = OpsOf(object).mapPoints)
    map(*parents[0], object, record, PointMapFor(kTransformVariantTable[static_cast<std::size_t>(variant)].map));
}

Result TransferFixedTransformData(SketchObject& object, Transfer& transfer) {
  const int variant = TransformVariantOf(object.construction);
  // An unknown transform construction cannot say how many words it holds, so it is reported as
  // unknown instead of transferred.
  if (variant < 0) return kNoticeUnknownObjects;
  return TransferDataWords(object, transfer, static_cast<std::size_t>(FixedDataWords(variant)));
}

namespace {


}  // namespace

// Writes five parts: the negated sine, the cosine, the typed value, the angle unit and a zero
// word. ComputeTransform reads back only the first two.
void AppendFixedAngle(std::vector<std::uint32_t>& words, double radians, double typed, int angleUnit) {
  AppendDouble(words, -std::sin(radians));
  AppendDouble(words, std::cos(radians));
  AppendDouble(words, typed);
  words.push_back(static_cast<std::uint32_t>(angleUnit));
  words.push_back(0);
}

// Writes the distance in sketch units first (the part ComputeTransform reads), then the typed
// value, the distance unit and a zero word.
void AppendFixedDistance(std::vector<std::uint32_t>& words, double sketchUnits, double typed, int distanceUnit) {
  AppendDouble(words, sketchUnits);
  AppendDouble(words, typed);
  words.push_back(static_cast<std::uint32_t>(distanceUnit));
  words.push_back(0);
}

void AppendFixedRatio(std::vector<std::uint32_t>& words, double ratio) { AppendDouble(words, ratio); }

}  // namespace plinthora
