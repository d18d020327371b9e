#pragma once
// Transformed images. An image is an object whose construction is one of the transformation
// constructions 20..38 (variants 0..18) or one of the two special maps (variant 19, unit points;
// variant 20, parametrically coloured copies). Its first parent is the pre-image, the others are
// the marked objects the variant uses, always in this order:
//   centre (slot 0), mirror (1), angle measurement (9), angle points first, vertex, last (8, 7, 6),
//   scale factor (10), ratio points common, denominator end, numerator end (17, 16, 15),
//   ratio segments numerator, denominator (13, 12), distances (18, 19), vector start, end (4, 3).
// Fixed amounts typed into the dialogs are construction data words, in this order:
//   angle     8 words: -sin a, cos a (doubles), the value as typed (double), its angle unit, 0
//   ratio     2 words: numerator / denominator (double)
//   distances 6 words each: the value in sketch units (double), as typed (double), its unit, 0;
//             the horizontal (or polar) distance before the vertical one.
// Angles a are in the mathematical orientation (counter-clockwise on the screen).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/sketch.h"
#include "core/transform_record.h"
#include "geometry/value_parents.h"

namespace plinthora {

// Marked objects a variant reads, in parent order.
enum TransformParentRole : std::uint16_t {
  kUsesCentre = 0x1,
  kUsesMirror = 0x2,
  kUsesAngleMeasurement = 0x4,
  kUsesAnglePoints = 0x8,
  kUsesScaleFactor = 0x10,
  kUsesRatioPoints = 0x20,
  kUsesRatioSegments = 0x40,
  kUsesFirstDistance = 0x80,   // horizontal, or the polar distance
  kUsesSecondDistance = 0x100, // vertical
  kUsesVector = 0x200,
};

// Fixed amounts a variant keeps in its construction data, in data order.
enum TransformFixedData : std::uint8_t {
  kFixedAngle = 0x1,
  kFixedRatio = 0x2,
  kFixedHorizontal = 0x4,  // also the polar distance
  kFixedVertical = 0x8,
};

inline constexpr int kFixedAngleWords = 8;
inline constexpr int kFixedRatioWords = 2;
inline constexpr int kFixedDistanceWords = 6;

struct TransformVariantInfo {
  Construction construction;
  MapType map;
  bool polar;
  std::uint16_t parents;  // TransformParentRole bits
  std::uint8_t fixedData;  // TransformFixedData bits
};

inline constexpr int kTransformVariantCount = 21;
extern const std::array<TransformVariantInfo, kTransformVariantCount> kTransformVariantTable;

// The variant of a transformation construction, or -1.
[[nodiscard]] int TransformVariantOf(Construction construction);
// Number of construction data words of a variant's fixed amounts.
[[nodiscard]] int FixedDataWords(int variant);

// Where each fixed amount of a variant starts in the construction data (none when the variant has
// no such amount).
struct FixedDataLayout {
  std::optional<std::size_t> angle, ratio, first, second;  // first: horizontal or polar distance
};
[[nodiscard]] FixedDataLayout FixedDataLayoutOf(int variant);

// Builds the transformation record of an image from its parents and data; false when it cannot
// be computed now (undefined angle or scale, missing value, zero scale for an image that is not a
// point), in which case the image does not exist. Values of value parents come from `values`.
[[nodiscard]] bool ComputeTransform(const Sketch& sketch, const SketchObject& image,
                                    std::span<SketchObject* const> parents, TransformRecord& record,
                                    ValueSource values = ObjectValue);

// The recompute routine of the transformation constructions 20..38.
void RecomputeImage(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// The saved construction data of the transformations by fixed amounts (21, 22, 23, 25, 26, 27, 28,
// 31, 34): the variant's fixed words.
Result TransferFixedTransformData(SketchObject& object, Transfer& transfer);

// Packing of fixed amounts. The angle is in radians (mathematical orientation) and the distance
// in sketch units; the typed values and units are kept for the dialogs.
void AppendFixedAngle(std::vector<std::uint32_t>& words, double radians, double typed, int angleUnit);
void AppendFixedDistance(std::vector<std::uint32_t>& words, double sketchUnits, double typed, int distanceUnit);
void AppendFixedRatio(std::vector<std::uint32_t>& words, double ratio);

}  // namespace plinthora
