#pragma once
// Scalar measurements: one number computed from the parents (points, straight objects, circles,
// arcs, interiors, a coordinate system) and shown as a line of formatted text, the name built from
// the parents' labels, " = ", the number and its units.
//
// Geometry is in sketch pixels with y growing downwards and radians growing clockwise on the
// screen; values are turned to the mathematical orientation (counter-clockwise positive, y up) and
// to the document's units as they become values.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/geometry_types.h"
#include "core/options.h"
#include "core/sketch.h"
#include "text/mfs_node.h"
#include "values/dimension.h"

namespace plinthora {

struct PayloadArguments;

// What a compute routine found: a value in display units (infinities are values), no value, or
// that the measurement itself does not exist.
struct MeasuredValue {
  bool exists = true;
  bool hasValue = true;
  double value = 0;
};

// A compute routine: the parents in the construction's order and the page's units.
using MeasureFn = MeasuredValue (*)(const OptionsBlock& options, std::span<SketchObject* const> parents);

inline constexpr int kMeasurementVariantCount = 18;
inline constexpr std::int16_t kTemplateByParentCount = 30;  // chosen by the number of parents
inline constexpr std::int16_t kNoTemplate = 31;

// One row per measurement variant (the construction table gives each measurement construction its
// variant). Variants 12 (calculations) and 15 (functions) compute elsewhere: no routine here.
struct MeasurementVariant {
  Dimension dimension;
  std::int16_t templateItem;  // list 6 item, kTemplateByParentCount or kNoTemplate
  MeasureFn compute;
};
extern const std::array<MeasurementVariant, kMeasurementVariantCount> kMeasurementVariants;

// The name template (list 6 item) of a variant with `parentCount` parents; -1 for none.
[[nodiscard]] int ResolvedTemplate(int variant, int parentCount);

// The angle A-B-C with u = A - B and v = C - B, in screen orientation: the angle in (-pi, pi]
// (positive turns clockwise on the screen), the ratio dot / |u|^2 (the signed length of v along u,
// in lengths of u) and the turn (+1, -1, or 0 when |cross| < 0.0004). Nothing when |u|^2 < 0.0004;
// no angle when dot and cross are both within 0.0004.
struct SignedAngleResult {
  std::optional<double> angle;
  double ratio = 0;
  int turn = 0;
};
[[nodiscard]] std::optional<SignedAngleResult> SignedAngle(Vec2 a, Vec2 b, Vec2 c);

// The measurement's dimension (the variant table's pair, consistent).
[[nodiscard]] Dimension MeasurementDimension(const SketchObject& object);

// What expressions and tables read: the value when the measurement exists and has one.
struct MeasurementReading {
  bool hasValue = false;
  double value = 0;
};
[[nodiscard]] MeasurementReading MeasurementValue(const SketchObject& object);

// The precision new measurements of a dimension take: a pure distance the distance precision, a
// pure angle the angle precision, everything else (dimensionless included) the "other" one.
[[nodiscard]] int DefaultPrecision(const OptionsBlock& options, int distancePower, int anglePower);

// The construction routine of the measurement constructions: runs the variant's routine, then
// brings the text up to date (rebuilt when there is none or the units changed). Does nothing while
// the text is being built.
void RecomputeMeasurement(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// The class's initPayload: chooses the name template by the variant and the number of parents.
bool InitMeasurementPayload(SketchObject* object, const PayloadArguments* arguments);

// Changes the name mode (0..3; 2 with `customName`, which the measurement then owns): a previous
// custom name is freed, and when the mode changes (or is 2) the text is rebuilt.
void SetNameMode(Sketch& sketch, SketchObject& object, int mode, MfsTree customName);

// Sets the digits after the point (0..5) and shows the number again.
void SetMeasurementPrecision(SketchObject& object, int precision);

// The measurement's name as formatted text ("<%N>" with the measurement's resolver), for
// descriptions and for objects that show the measurement's name; null when it cannot be built.
[[nodiscard]] MfsTree MeasurementName(Sketch& sketch, SketchObject& object);

// Builds the measurement's text again from its template (labels of its parents changed).
void RebuildMeasurementText(Sketch& sketch, SketchObject& object);

// Shows the value in the text, building the text first when asked, when there is none or when the
// units changed since it was built; then the box is measured again. For calculations too, whose
// recomputation is their own.
void RefreshMeasurementText(Sketch& sketch, SketchObject& object, bool rebuild);

// The page's units become these (a unit outside its range is left as it is); every object is
// recomputed, so values follow and the texts of measurements are rebuilt.
void ChangeUnits(Sketch& sketch, int distanceUnit, int angleUnit);

}  // namespace plinthora
