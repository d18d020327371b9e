/*
 * Computes the values of measurements from their parents and builds the text that shows them. Each
 * measurement's variant selects a row of kMeasurementVariants giving its dimension, its name
 * template and a compute routine. RecomputeMeasurement runs that routine on pixel geometry,
 * converts the result to the page's units, stores it in the MeasurementPayload, and hands off to
 * RefreshText. RefreshText reparses the markup only when needed, because MeasurementResolver
 * records the slot nodes it creates while parsing, and ShowValue later rewrites just those nodes.
 * The payload's `building` flag keeps recompute and refresh from re-entering while a text is being
 * parsed.
 */
#include "values/measurements.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/recompute.h"
#include "geometry/arcs.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_parse.h"
#include "text/object_reference.h"
#include "text/text_objects.h"
#include "values/coordinate_systems.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {

namespace {

constexpr double kPi = std::numbers::pi;
// Below this, squared lengths, dot and cross products (pixels squared) count as zero.
constexpr double kMeasureTolerance = 0.0004;

// ---- parents ----

std::optional<Vec2> PointOf(const SketchObject* object) {
  // Only a point payload yields coordinates; any other object, or null, gives nullopt, which the
  // compute routines turn into "no value".
  if (object == nullptr) return std::nullopt;
  if (const auto* p = std::get_if<PointPayload>(&object->payload)) return Vec2{p->x, p->y};
  return std::nullopt;
}

const StraightPayload* StraightOf(const SketchObject* object) {
  return object ? std::get_if<StraightPayload>(&object->payload) : nullptr;
}

const CirclePayload* CircleOf(const SketchObject* object) {
  return object ? std::get_if<CirclePayload>(&object->payload) : nullptr;
}

const ArcPayload* ArcOf(const SketchObject* object) { return object ? ArcIf(object->payload) : nullptr; }

const PolygonPayload* PolygonOf(const SketchObject* object) { return object ? PolygonIf(object->payload) : nullptr; }

// An index past the end gives nullptr, so routines can probe optional parents (a third or fourth
// point) and let the payload helpers return null.
const SketchObject* ParentAt(std::span<SketchObject* const> parents, std::size_t i) {
  return i < parents.size() ? parents[i] : nullptr;
}

// A straight arc keeps its end points where a true arc keeps its centre and radius.
bool IsStraightArc(const ArcPayload& arc) { return arc.orientation == 0; }

// A straight arc measures its chord; a true arc measures radius times sweep, so radius 10 and
// sweep pi/2 give about 15.71 pixels.
double ArcLengthOf(const ArcPayload& arc) {
  return IsStraightArc(arc) ? Distance(arc.start, arc.end) : arc.radius * ArcSweep(arc);
}

// Pixel distance between the two stored end points, before any unit conversion.
double EndToEnd(const StraightPayload& s) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  return std::sqrt(dx * dx + dy * dy);
}

// ---- units ----

double ToDistance(const OptionsBlock& options, double pixels) { return ToDistanceUnitsOf(pixels, options.distanceUnit); }

// Radians (counter-clockwise positive) in the page's angle unit; degrees are never negative.
double ToAngle(const OptionsBlock& options, double radians) { return ToAngleUnitsOf(radians, options.angleUnit, false); }

// Value marks an existing measurement with a value; kNoValue keeps the measurement existing but
// without a value, which ShowValue displays as undefined.
MeasuredValue Value(double value) { return {true, true, value}; }
constexpr MeasuredValue kNoValue{true, false, 0};

// ---- compute routines, by variant ----

// 0: the segment's end-to-end length; a segment between two points that coincide measures 0.
MeasuredValue MeasureLength(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* segment = ParentAt(parents, 0);
  const StraightPayload* straight = StraightOf(segment);
  // An existing straight object measures directly; the case below covers a segment that does not
  // exist because its two existing end points coincide.
  if (segment != nullptr && straight != nullptr && segment->Exists()) return Value(ToDistance(options, EndToEnd(*straight)));
  if (segment != nullptr && segment->construction == Construction::kSegment && segment->ParentCount() == 2 &&
      segment->Parent(0)->Exists() && segment->Parent(1)->Exists())
    return Value(0);
  // Neither case applies, so the measurement itself stops existing (RecomputeMeasurement clears
  // `exists`).
  return {false, false, 0};
}

// 1 and 2: to a point, or to the whole line of a straight object (not only its segment or ray).
MeasuredValue MeasureDistance(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const std::optional<Vec2> p = PointOf(ParentAt(parents, 0));
  if (!p) return kNoValue;
  const SketchObject* second = ParentAt(parents, 1);
  if (const std::optional<Vec2> q = PointOf(second)) return Value(ToDistance(options, Distance(*p, *q)));
  if (const StraightPayload* s = StraightOf(second)) {
    const double dx = s->x2 - s->x1;
    const double dy = s->y2 - s->y1;
    // Point-to-line distance in slope form, |(px - x1) m + (y1 - py)| / sqrt(m^2 + 1). For the
    // line through (0,0) and (2,2) and the point (0,2): m = 1, giving |0 - 2| / sqrt 2, about
    // 1.414 pixels.
    if (dx != 0) {
      const double m = dy / dx;
      return Value(ToDistance(options, std::fabs((p->x - s->x1) * m + (s->y1 - p->y)) / std::sqrt(m * m + 1)));
    }
    // A vertical line has no slope, so the distance is the horizontal gap alone.
    return Value(ToDistance(options, std::fabs(s->x1 - p->x)));
  }
  return kNoValue;
}

// 3: the edges of a polygon closing back to the first vertex; an arc interior's arc and what closes
// it (two radii for a sector, the chord for a segment; the chord alone when the arc is straight).
MeasuredValue MeasurePerimeter(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* region = ParentAt(parents, 0);
  if (const PolygonPayload* polygon = PolygonOf(region)) {
    const std::size_t n = polygon->vertices.size();
    double sum = 0;
    // The modulo wraps the last edge back to vertex 0; an empty or single-vertex polygon sums to
    // 0. A square of side 10 gives 40 pixels.
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = polygon->vertices[i];
      const Vec2 b = polygon->vertices[(i + 1) % n];
      sum += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    }
    return Value(ToDistance(options, sum));
  }
  if (const ArcPayload* arc = ArcOf(region); arc != nullptr && region->objectClass == ObjectClass::kArcInterior) {
    const double chord = Distance(arc->start, arc->end);
    if (IsStraightArc(*arc)) return Value(ToDistance(options, chord));
    // Radius 10 with a pi/2 sweep closed by radii gives 15.71 + 20 = 35.71 pixels; closed by the
    // chord, 15.71 + 14.14.
    const double closing = ArcClosureOf(*region) == ArcClosure::kRadii ? 2 * arc->radius : chord;
    return Value(ToDistance(options, ArcLengthOf(*arc) + closing));
  }
  return kNoValue;
}

// 4: 2 pi r.
MeasuredValue MeasureCircumference(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const CirclePayload* circle = CircleOf(ParentAt(parents, 0));
  if (circle == nullptr) return kNoValue;
  return Value(ToDistance(options, 2 * kPi * circle->radius));
}

// 5: the angle from BA to BC, counter-clockwise positive.
MeasuredValue MeasureAngle(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const std::optional<Vec2> a = PointOf(ParentAt(parents, 0));
  const std::optional<Vec2> b = PointOf(ParentAt(parents, 1));
  const std::optional<Vec2> c = PointOf(ParentAt(parents, 2));
  if (!a || !b || !c) return kNoValue;
  // SignedAngle gives no result when A coincides with B, and no angle when C also sits on B.
  const std::optional<SignedAngleResult> angle = SignedAngle(*a, *b, *c);
  if (!angle || !angle->angle) return kNoValue;
  // The angle comes out in screen orientation (y downwards), so negating it makes
  // counter-clockwise positive.
  return Value(ToAngle(options, -*angle->angle));
}

// 6: circles by pi r^2, polygons by the shoelace rule, arc interiors by their sweep.
MeasuredValue MeasureArea(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* region = ParentAt(parents, 0);
  if (const CirclePayload* circle = CircleOf(region)) {
    // The radius is converted first, so the area comes out in squared distance units.
    const double r = ToDistance(options, circle->radius);
    return Value(kPi * r * r);
  }
  if (const PolygonPayload* polygon = PolygonOf(region)) {
    // f is units per pixel; f squared scales the pixel-squared shoelace sum. The absolute value
    // makes the vertex order irrelevant: (0,0), (4,0), (0,3) sums to -12, giving area 6.
    const double f = ToDistance(options, 1);
    const std::size_t n = polygon->vertices.size();
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = polygon->vertices[i];
      const Vec2 b = polygon->vertices[(i + 1) % n];
      sum += b.x * a.y - a.x * b.y;
    }
    return Value(f * f * std::fabs(sum) / 2);
  }
  if (const ArcPayload* arc = ArcOf(region); arc != nullptr && region->objectClass == ObjectClass::kArcInterior) {
    const bool sector = ArcClosureOf(*region) == ArcClosure::kRadii;
    // A straight arc is the limit of a growing radius: its segment is flat, its sector unbounded.
    if (IsStraightArc(*arc)) return Value(sector ? std::numeric_limits<double>::infinity() : 0);
    const double r = ToDistance(options, arc->radius);
    const double theta = ArcSweep(*arc);
    // A sector is r^2 theta / 2; a segment subtracts the triangle, r^2 sin theta / 2. With r = 10
    // and theta = pi/2 these give 78.54 and 28.54.
    return Value(sector ? r * r * theta / 2 : (r * r * theta - r * r * std::sin(theta)) / 2);
  }
  return kNoValue;
}

// The turn from P1 through P2 (and P3) about a circle's centre, in screen orientation: the minor
// arc to P2 with two points; with three, the arc from P1 that passes P2 on its way to P3.
std::optional<double> ArcTurn(std::span<SketchObject* const> parents, const CirclePayload& circle) {
  const Vec2 centre{circle.cx, circle.cy};
  const std::optional<Vec2> p1 = PointOf(ParentAt(parents, 1));
  const std::optional<Vec2> p2 = PointOf(ParentAt(parents, 2));
  if (!p1 || !p2) return std::nullopt;
  const std::optional<SignedAngleResult> second = SignedAngle(*p1, centre, *p2);
  if (!second || !second->angle) return std::nullopt;
  const double a2 = *second->angle;
  // With only the circle and two points, the turn is the signed angle to P2, which lies in (-pi,
  // pi] and so follows the minor arc.
  if (parents.size() < 4) return a2;
  const std::optional<Vec2> p3 = PointOf(ParentAt(parents, 3));
  if (!p3) return std::nullopt;
  const std::optional<SignedAngleResult> third = SignedAngle(*p1, centre, *p3);
  if (!third || !third->angle) return std::nullopt;
  const double a3 = *third->angle;
  // When P2 and P3 turn the same way, the short turn to P3 is kept only if it goes past P2;
  // otherwise the turn goes the other way round. For a2 = 1.0 and a3 = 0.5 the result is 0.5 - 2
  // pi, about -5.78.
  if (a3 < 0 && a2 < 0) return a3 >= a2 ? a3 + 2 * kPi : a3;
  if (a3 > 0 && a2 > 0) return a3 > a2 ? a3 : a3 - 2 * kPi;
  // Opposite signs mean the short turn to P3 misses P2, so the long way round is taken.
  return a3 < 0 ? a3 + 2 * kPi : a3 - 2 * kPi;
}

// 7: an arc's own sweep, or the turn over a circle, counter-clockwise positive.
MeasuredValue MeasureArcAngle(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* first = ParentAt(parents, 0);
  // A straight arc sweeps 0; a circle's turn is negated below, like MeasureAngle, to make
  // counter-clockwise positive.
  if (const ArcPayload* arc = ArcOf(first)) return Value(ToAngle(options, IsStraightArc(*arc) ? 0 : ArcSweep(*arc)));
  const CirclePayload* circle = CircleOf(first);
  if (circle == nullptr) return kNoValue;
  const std::optional<double> turn = ArcTurn(parents, *circle);
  if (!turn) return kNoValue;
  return Value(ToAngle(options, -*turn));
}

// 8: an arc's length, or the radius times the turn over a circle.
MeasuredValue MeasureArcLength(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* first = ParentAt(parents, 0);
  if (const ArcPayload* arc = ArcOf(first)) return Value(ToDistance(options, ArcLengthOf(*arc)));
  const CirclePayload* circle = CircleOf(first);
  if (circle == nullptr) return kNoValue;
  const std::optional<double> turn = ArcTurn(parents, *circle);
  if (!turn) return kNoValue;
  // The absolute value keeps the length positive whichever way the turn runs.
  return Value(ToDistance(options, std::fabs(circle->radius * *turn)));
}

// 9: rise over run with y upwards; a vertical object has none.
MeasuredValue MeasureGeometricSlope(const OptionsBlock&, std::span<SketchObject* const> parents) {
  const StraightPayload* s = StraightOf(ParentAt(parents, 0));
  if (s == nullptr) return kNoValue;
  const double dx = s->x2 - s->x1;
  if (dx == 0) return kNoValue;
  // Negated because screen y grows downwards: ends (0,0) and (2,-2) give a slope of 1, rising to
  // the right.
  return Value(-(s->y2 - s->y1) / dx);
}

// 10: a circle's radius; an arc whose three points became collinear has an infinite one.
MeasuredValue MeasureRadius(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const SketchObject* first = ParentAt(parents, 0);
  if (const CirclePayload* circle = CircleOf(first)) return Value(ToDistance(options, circle->radius));
  if (const ArcPayload* arc = ArcOf(first)) {
    // A straight arc keeps no usable radius, so it reports infinity rather than converting a
    // stored value.
    if (IsStraightArc(*arc)) return Value(std::numeric_limits<double>::infinity());
    return Value(ToDistance(options, arc->radius));
  }
  return kNoValue;
}

// 11: the first segment over the second; or for three collinear points P1, P2, P3 the signed
// ratio P1P3 / P1P2 along the line.
MeasuredValue MeasureRatio(const OptionsBlock&, std::span<SketchObject* const> parents) {
  const StraightPayload* numerator = StraightOf(ParentAt(parents, 0));
  const StraightPayload* denominator = StraightOf(ParentAt(parents, 1));
  if (numerator != nullptr && denominator != nullptr) {
    const double a = EndToEnd(*numerator);
    const double b = EndToEnd(*denominator);
    // A zero denominator gives infinity when the numerator has length, and no value when both are
    // 0.
    if (b != 0) return Value(a / b);
    return a != 0 ? Value(std::numeric_limits<double>::infinity()) : kNoValue;
  }
  const std::optional<Vec2> p1 = PointOf(ParentAt(parents, 0));
  const std::optional<Vec2> p2 = PointOf(ParentAt(parents, 1));
  const std::optional<Vec2> p3 = PointOf(ParentAt(parents, 2));
  if (!p1 || !p2 || !p3) return kNoValue;
  // With P1 as the vertex, ratio is dot / |P1P2|^2, the signed projection of P1P3 on P1P2. P1 =
  // (0,0), P2 = (2,0), P3 = (5,0) give 10 / 4 = 2.5; a P3 off the line counts only its projection.
  if (const std::optional<SignedAngleResult> along = SignedAngle(*p2, *p1, *p3)) return Value(along->ratio);
  // This point is reached only when P1 and P2 coincide; P3 also at P2 gives no value, otherwise
  // infinity.
  const Vec2 d = Sub(*p3, *p2);
  return d.x * d.x + d.y * d.y < kMeasureTolerance ? kNoValue : Value(std::numeric_limits<double>::infinity());
}

// The coordinate system is the last parent.
const CoordinateSystemPayload* SystemOf(std::span<SketchObject* const> parents) {
  // UsableSystem decides whether the last parent can serve as a system; when it cannot, the
  // coordinate measurements have no value.
  return parents.empty() ? nullptr : UsableSystem(parents.back());
}

// 13 and 14: the point's coordinates.
MeasuredValue MeasureAbscissa(const OptionsBlock&, std::span<SketchObject* const> parents) {
  const CoordinateSystemPayload* system = SystemOf(parents);
  const std::optional<Vec2> p = PointOf(ParentAt(parents, 0));
  if (system == nullptr || !p) return kNoValue;
  // With origin x 100, unit 20 pixels and point x 160, the abscissa is 3.
  return Value((p->x - system->ox) / system->ux);
}

MeasuredValue MeasureOrdinate(const OptionsBlock&, std::span<SketchObject* const> parents) {
  const CoordinateSystemPayload* system = SystemOf(parents);
  const std::optional<Vec2> p = PointOf(ParentAt(parents, 0));
  if (system == nullptr || !p) return kNoValue;
  // Negated for screen y: origin y 200, unit 20 and point y 140 give -(-60) / 20 = 3.
  return Value(-(p->y - system->oy) / system->uy);
}

// 16: the distance in the system's units, which may differ along x and y.
MeasuredValue MeasureCoordinateDistance(const OptionsBlock&, std::span<SketchObject* const> parents) {
  const CoordinateSystemPayload* system = SystemOf(parents);
  const std::optional<Vec2> p = PointOf(ParentAt(parents, 0));
  const std::optional<Vec2> q = PointOf(ParentAt(parents, 1));
  if (system == nullptr || !p || !q) return kNoValue;
  // Each axis is divided by its own unit length before the Pythagorean sum, so unequal x and y
  // units stretch the distance.
  const double dx = (p->x - q->x) / system->ux;
  const double dy = (p->y - q->y) / system->uy;
  return Value(std::sqrt(dx * dx + dy * dy));
}

// 17: the geometric slope scaled by the system's aspect.
MeasuredValue MeasureSlope(const OptionsBlock& options, std::span<SketchObject* const> parents) {
  const CoordinateSystemPayload* system = SystemOf(parents);
  if (system == nullptr) return kNoValue;
  // MeasureGeometricSlope reads only parent 0, so the system being the last parent does not
  // disturb it.
  const MeasuredValue slope = MeasureGeometricSlope(options, parents);
  if (!slope.hasValue) return slope;
  // Pixel rise over run becomes unit rise over run. With ux = 20 and uy = 10, a pixel slope of 1
  // becomes 2, since 10 pixels of rise is 1 y unit while 10 pixels of run is half an x unit.
  return Value(slope.value * (system->ux / system->uy));
}

}  // namespace

// The variant table: dimension (distance power, angle power), name template, compute routine.
const std::array<MeasurementVariant, kMeasurementVariantCount> kMeasurementVariants = {{
    /*  0 Length              */ {{0, 1, false}, 0, MeasureLength},
    /*  1 Distance            */ {{0, 1, false}, 1, MeasureDistance},
    /*  2 Distance to a line  */ {{0, 1, false}, 2, MeasureDistance},
    /*  3 Perimeter           */ {{0, 1, false}, 3, MeasurePerimeter},
    /*  4 Circumference       */ {{0, 1, false}, 4, MeasureCircumference},
    /*  5 Angle               */ {{1, 0, false}, 5, MeasureAngle},
    /*  6 Area                */ {{0, 2, false}, 6, MeasureArea},
    /*  7 Arc Angle           */ {{1, 0, false}, kTemplateByParentCount, MeasureArcAngle},
    /*  8 Arc Length          */ {{0, 1, false}, kTemplateByParentCount, MeasureArcLength},
    /*  9 Geometric Slope     */ {{0, 0, false}, 13, MeasureGeometricSlope},
    /* 10 Radius              */ {{0, 1, false}, 14, MeasureRadius},
    /* 11 Ratio               */ {{0, 0, false}, kTemplateByParentCount, MeasureRatio},
    /* 12 Calculate           */ {{0, 0, false}, 29, nullptr},
    /* 13 Abscissa            */ {{0, 0, false}, 27, MeasureAbscissa},
    /* 14 Ordinate            */ {{0, 0, false}, 28, MeasureOrdinate},
    /* 15 New Function        */ {{0, 0, false}, kNoTemplate, nullptr},
    /* 16 Coordinate Distance */ {{0, 0, false}, 1, MeasureCoordinateDistance},
    /* 17 Slope               */ {{0, 0, false}, 13, MeasureSlope},
}};

// Returns an index into the measurement label list, or -1 for an unknown variant or one without a
// template. For example, Arc Angle with a circle and two points has 3 parents and gets item 8.
int ResolvedTemplate(int variant, int parentCount) {
  if (variant < 0 || variant >= kMeasurementVariantCount) return -1;
  const int item = kMeasurementVariants[static_cast<std::size_t>(variant)].templateItem;
  if (item == kNoTemplate) return -1;
  if (item != kTemplateByParentCount) return item;
  // By the number of parents: arcs alone, a circle with two points, a circle with three.
  switch (variant) {
    case 7: return parentCount == 1 ? 7 : parentCount == 3 ? 8 : parentCount == 4 ? 9 : -1;
    case 8: return parentCount == 1 ? 10 : parentCount == 3 ? 11 : parentCount == 4 ? 12 : -1;
    case 11: return parentCount == 2 ? 15 : parentCount == 3 ? 16 : -1;
    default: return -1;
  }
}

// The angle at b from ba to bc, in screen orientation. The result is empty only when a coincides
// with b. ratio is the projection of bc on ba over |ba|^2. turn is the sign of the cross product,
// 0 within tolerance.
std::optional<SignedAngleResult> SignedAngle(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 u = Sub(a, b);
  const Vec2 v = Sub(c, b);
  const double uu = u.x * u.x + u.y * u.y;
  if (std::fabs(uu) < kMeasureTolerance) return std::nullopt;
  const double cross = u.x * v.y - u.y * v.x;
  const double dot = u.x * v.x + u.y * v.y;
  SignedAngleResult result;
  result.ratio = dot / uu;
  result.turn = std::fabs(cross) >= kMeasureTolerance ? (cross > 0 ? 1 : -1) : 0;
  if (std::fabs(dot) >= kMeasureTolerance) {
    // atan covers only (-pi/2, pi/2); a negative dot moves the angle by pi into the back
    // half-plane. For a = (1,0), b = (0,0), c = (-1,1): cross 1, dot -1, atan gives -pi/4, plus pi
    // gives 3pi/4.
    double angle = std::atan(cross / dot);
    if (dot < 0) angle += cross >= 0 ? kPi : -kPi;
    result.angle = angle;
  } else if (std::fabs(cross) >= kMeasureTolerance) {
    result.angle = cross > 0 ? kPi / 2 : -kPi / 2;
  }
  return result;
}

namespace {

// An out-of-range variant becomes -1, so every lookup into kMeasurementVariants is guarded.
int VariantOf(const SketchObject& object) {
  const int variant = ConstructionInfoOf(object).measurementVariant;
  return variant >= 0 && variant < kMeasurementVariantCount ? variant : -1;
}

}  // namespace

Dimension MeasurementDimension(const SketchObject& object) {
  // A calculation carries its compiled dimension; the other measurements take their table row's
  // dimension, and an unknown variant gets the default Dimension.
  if (const CalculationPayload* calculation = CalculationIf(object.payload)) return calculation->compiled.dimension;
  const int variant = VariantOf(object);
  return variant < 0 ? Dimension{} : kMeasurementVariants[static_cast<std::size_t>(variant)].dimension;
}

MeasurementReading MeasurementValue(const SketchObject& object) {
  const MeasurementPayload* m = MeasurementIf(object.payload);
  // A reading has a value only for an existing measurement whose value is defined.
  if (m == nullptr || !object.Exists() || m->hasValue == 0) return {};
  return {true, m->value};
}

// Pure distances such as length and area use the distance precision and pure angles the angle
// precision; dimensionless or mixed values use the other precision.
int DefaultPrecision(const OptionsBlock& options, int distancePower, int anglePower) {
  if (distancePower != 0 && anglePower == 0) return options.distancePrecision;
  if (distancePower == 0 && anglePower != 0) return options.anglePrecision;
  return options.otherPrecision;
}

// ---- the text ----

namespace {

// The measurement's template parameters: "=", "C", "N", "U", "V", "u" and "M" with a parent's
// number; everything else names objects as in any description.
struct MeasurementResolver : ObjectResolver {
  // page duplicates the base resolver's sketch, so the parameter callbacks need no cast to reach
  // the options.
  Sketch* page = nullptr;
  SketchObject* measurement = nullptr;
  // state is the payload being described; templateItem, nameMode and customName are read from it.
  const MeasurementPayload* state = nullptr;
  Dimension dimension;
  // Set by BuildText; the 'U' parameter uses it for the units text.
  bool angleInPi = false;
  // Nodes created during a parse that ShowValue later changes in place. They point into the tree
  // being built, so BuildText keeps them only together with that tree.
  std::array<MfsNode*, MeasurementPayload::kSlotCount> slotNodes{};
};

MfsResult Attached(MfsNode* node, MfsNode** out) {
  // A failed allocation becomes MfsNoMemory; otherwise the node is reported through out.
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return MfsOk;
}

MfsResult ParseInto(std::string_view markup, MeasurementResolver& resolver, MfsNode* parent, MfsNode** out) {
  // MfsParse advances the cursor, so a local copy keeps the caller's markup intact.
  std::string_view cursor = markup;
  return MfsParse(cursor, &resolver, parent, out);
}

MfsResult ResolveName(MeasurementResolver& r, MfsNode* parent, MfsNode** out) {
  // Mode 0 uses the variant's template, mode 1 an empty name, mode 2 the custom name, mode 3 the
  // measurement's own label; any other mode is a syntax error.
  switch (r.state->nameMode) {
    case 0: {
      const int item = r.state->templateItem;
      if (item < 0) return Attached(MfsNewText(parent, ""), out);
      // The template is parsed with the same resolver, so its own parameters such as M1 resolve
      // against this measurement.
      return ParseInto(ListString(kListMeasurementLabels, item), r, parent, out);
    }
    case 1: return Attached(MfsNewText(parent, ""), out);
    case 2: {
      if (!r.state->customName) return Attached(MfsNewText(parent, ""), out);
      // The custom name is cloned so that the payload keeps its own tree while the copy joins the
      // text.
      MfsTree copy = MfsClone(*r.state->customName);
      if (!copy) return MfsNoMemory;
      return Attached(MfsAppendChild(parent, copy.release()), out);
    }
    case 3:
      (void)LabelText(*r.page, *r.measurement);
      return DecoratedLabel(*r.measurement, r.page, 0, false, parent, out);
    default: return MfsSyntax;
  }
}

// A parent's label; one composed from that parent's own parents (a segment named by its ends) is
// preceded by "m ", the measure prefix.
MfsResult ResolveParentLabel(MeasurementResolver& r, int number, MfsNode* parent, MfsNode** out) {
  // Parameter numbers are 1-based; 0 or a number beyond the parent count is a syntax error.
  if (number < 1 || number > static_cast<int>(r.measurement->ParentCount())) return MfsSyntax;
  SketchObject& measured = *r.measurement->Parent(static_cast<std::size_t>(number - 1));
  (void)LabelText(*r.page, measured);
  MfsNode* label = nullptr;
  // The label is built detached (null parent) so that it can still be wrapped in a row with the
  // prefix.
  const MfsResult code = DecoratedLabel(measured, r.page, 0, false, nullptr, &label);
  if (MfsFailed(code)) return code;
  // A label the user set or chose is attached as it is; only a derived label gets the prefix.
  if (measured.label.source != kLabelDerived) return Attached(MfsAppendChild(parent, label), out);
  MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
  // The prefix comes from the units list. If the row or its text cannot be made, both row and
  // label are freed, since neither has been attached yet.
  if (row == nullptr || MfsNewText(row, ListString(kListUnits, 1)) == nullptr) {
    MfsFreeNode(row);
    MfsFreeNode(label);
    return MfsNoMemory;
  }
  MfsAppendChild(row, label);
  return Attached(MfsAppendChild(parent, row), out);
}

MfsResult ResolveMeasurement(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  auto& r = static_cast<MeasurementResolver&>(base);
  if (argument.size() == 1) {
    MfsResult code = MfsOk;
    switch (argument.front()) {
      case '=':
        // With name mode 1 the name is empty, so the equals sign is dropped as well and the value
        // stands alone.
        return Attached(MfsNewText(parent, r.state->nameMode == 1 ? std::string_view() : ListString(kListUnits, 0)), out);
      case 'C': {
        // Units are shown only for a consistent dimension with a nonzero distance or angle power;
        // ratios and slopes get no units.
        const bool withUnits = !r.dimension.inconsistent && (r.dimension.distancePower != 0 || r.dimension.anglePower != 0);
        code = ParseInto(withUnits ? "<?1<H<%=><%V><%u>>>" : "<?1<H<%=><%V>>>", r, parent, out);
        // The recorded value node is the one whose choice ShowValue sets.
        if (!MfsFailed(code)) r.slotNodes[MeasurementPayload::kSlotValue] = *out;
        return code;
      }
      case 'N':
        code = ResolveName(r, parent, out);
        if (!MfsFailed(code)) r.slotNodes[MeasurementPayload::kSlotName] = *out;
        return code;
      case 'U': {
        // The units text follows the dimension's powers and the page's current units, which is why
        // a change of units forces a rebuild.
        MfsTree units = UnitsTextFor(r.dimension.anglePower, r.dimension.distancePower, r.angleInPi,
                                     r.page->options.angleUnit, r.page->options.distanceUnit);
        if (!units) return MfsNoMemory;
        return Attached(MfsAppendChild(parent, units.release()), out);
      }
      case 'V': {
        NumberSlot slot;
        MfsNode* row = BuildNumberNodes(parent, slot);
        if (row == nullptr) return MfsNoMemory;
        // The number, its holder and its exponent are recorded so that the precision or value can
        // change without reparsing.
        r.slotNodes[MeasurementPayload::kSlotNumber] = slot.number;
        r.slotNodes[MeasurementPayload::kSlotHolder] = slot.holder;
        r.slotNodes[MeasurementPayload::kSlotExponent] = slot.exponent;
        *out = row;
        return MfsOk;
      }
      case 'u':
        // Units are wrapped in a choice node and recorded, so that ShowValue can hide them while
        // the value is undefined.
        code = ParseInto("<?1<%U>>", r, parent, out);
        if (!MfsFailed(code)) r.slotNodes[MeasurementPayload::kSlotUnits] = *out;
        return code;
      default: break;
    }
  }
  // Only one digit follows 'M', so the parent labels reachable here are numbers 1 to 9.
  if (argument.size() == 2 && argument[0] == 'M' && argument[1] >= '0' && argument[1] <= '9')
    return ResolveParentLabel(r, argument[1] - '0', parent, out);
  // Any other parameter names objects in the same way as any other description.
  return ResolveObjectReference(out, argument, parent, base);
}

MeasurementResolver ResolverFor(Sketch& sketch, SketchObject& object, const MeasurementPayload& state) {
  MeasurementResolver resolver;
  // The base fields let ResolveObjectReference resolve ordinary object references; the fields
  // after them serve only the measurement parameters.
  resolver.parameter = ResolveMeasurement;
  resolver.object = &object;
  resolver.sketch = &sketch;
  resolver.page = &sketch;
  resolver.measurement = &object;
  resolver.state = &state;
  resolver.dimension = MeasurementDimension(object);
  resolver.valueNode = OpsOf(object).valueNode;
  // A function calculation keeps its kind; any other calculation is given the y-of-x form.
  if (const CalculationPayload* calculation = CalculationIf(object.payload))
    resolver.functionForm = IsFunctionKind(calculation->expressionKind) ? static_cast<int>(calculation->expressionKind)
                                                                        : kFormYOfX;
  return resolver;
}

// A function shows its label, its variable and its typeset expression, and no value.
constexpr std::string_view kFunctionTemplate = "<%[R<H<%0><(<%2xd0>><T' = '><%2x+0>>]>";

bool IsFunctionObject(const SketchObject& object) {
  // True only for calculations whose expression kind is a function; plain measurements are never
  // functions.
  const CalculationPayload* calculation = CalculationIf(object.payload);
  return calculation != nullptr && IsFunctionKind(calculation->expressionKind);
}

// Parses the whole text again; on failure the previous text stays.
void BuildText(Sketch& sketch, SketchObject& object, MeasurementPayload& m) {
  // While this is set, RecomputeMeasurement, RebuildMeasurementText and RefreshMeasurementText
  // return at once, so nothing re-enters this parse.
  m.building = 1;
  MeasurementResolver resolver = ResolverFor(sketch, object, m);
  const OptionsBlock& options = sketch.options;
  // Only a pure angle in radians is shown as a multiple of pi: pi/2 is then stored as a value and
  // displayed as 0.5.
  resolver.angleInPi = options.angleUnit == kUnitRadians && resolver.dimension == Dimension{.anglePower = 1, .distancePower = 0, .inconsistent = false};
  MfsParseResult parsed = MfsParse(IsFunctionObject(object) ? kFunctionTemplate : "<H<%N><%1xC>>", &resolver);
  // Text, slot nodes and the units at build time are replaced together, since the slots point into
  // the new tree; the recorded units let RefreshText detect a change of units.
  if (!MfsFailed(parsed.code) && parsed.tree) {
    m.text = std::move(parsed.tree);
    m.slotNodes = resolver.slotNodes;
    m.distanceUnitAtBuild = options.distanceUnit;
    m.angleUnitAtBuild = options.angleUnit;
    m.angleInPi = resolver.angleInPi ? 1 : 0;
  }
  m.building = 0;
}

// Writes the value (or "undefined") into the number and shows the units only with a value.
void ShowValue(MeasurementPayload& m) {
  const auto& s = m.slotNodes;
  // Without number and holder slots (a function's text has none), only the choices below are set.
  if (s[MeasurementPayload::kSlotNumber] != nullptr && s[MeasurementPayload::kSlotHolder] != nullptr) {
    const NumberSlot slot{s[MeasurementPayload::kSlotNumber], s[MeasurementPayload::kSlotHolder],
                          s[MeasurementPayload::kSlotExponent]};
    if (m.hasValue != 0) {
      // Precision is applied here, so changing it needs no rebuild.
      FormatNumber(slot, m.angleInPi != 0 ? m.value / kPi : m.value, m.precision, kNumberPlain);
    } else {
      // The undefined text comes from the units list, and the holder is reset to plain form so
      // that no exponent is left over from an earlier value.
      MfsSetText(slot.number, ListString(kListUnits, 2));
      MfsSetChoice(slot.holder, static_cast<std::int32_t>(NumberForm::kPlain));
    }
  }
  // Units are shown (choice 1) only while there is a value.
  if (s[MeasurementPayload::kSlotUnits] != nullptr) MfsSetChoice(s[MeasurementPayload::kSlotUnits], m.hasValue != 0 ? 1 : 0);
  if (s[MeasurementPayload::kSlotValue] != nullptr) MfsSetChoice(s[MeasurementPayload::kSlotValue], 1);
}

void RefreshText(Sketch& sketch, SketchObject& object, MeasurementPayload& m, bool rebuild) {
  const OptionsBlock& options = sketch.options;
  // The tree fixes the units text and the pi form at build time, so a change in either page unit
  // forces a full reparse.
  if (rebuild || !m.text || m.distanceUnitAtBuild != options.distanceUnit || m.angleUnitAtBuild != options.angleUnit)
    BuildText(sketch, object, m);
  ShowValue(m);
  RefreshTextObject(object);
}

}  // namespace

void RecomputeMeasurement(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  const int variant = VariantOf(object);
  // Nothing happens for a non-measurement, during a build, or for an unknown variant.
  if (m == nullptr || m->building != 0 || variant < 0) return;
  const MeasurementVariant& row = kMeasurementVariants[static_cast<std::size_t>(variant)];
  // Calculate and New Function have no compute routine, so their values are left as they are.
  if (row.compute == nullptr) return;
  // Precision is chosen on the first recompute, from the variant's dimension, unless one was
  // already set.
  if (m->precision == MeasurementPayload::kPrecisionNotChosen)
    m->precision = DefaultPrecision(sketch.options, row.dimension.distancePower, row.dimension.anglePower);
  const MeasuredValue measured = row.compute(sketch.options, parents);
  // A measurement that does not exist keeps its old value and text; only `exists` is cleared.
  if (!measured.exists) {
    object.exists = 0;
    return;
  }
  m->hasValue = measured.hasValue ? 1 : 0;
  // An undefined value is stored as 0, so stale numbers never linger in the payload.
  m->value = measured.hasValue ? measured.value : 0;
  RefreshText(sketch, object, *m, false);
}

bool InitMeasurementPayload(SketchObject* object, const PayloadArguments*) {
  // A null object still reports success.
  if (object == nullptr) return true;
  if (MeasurementPayload* m = MeasurementIf(object->payload))
    m->templateItem = static_cast<std::int16_t>(ResolvedTemplate(VariantOf(*object), static_cast<int>(object->ParentCount())));
  return true;
}

void SetNameMode(Sketch& sketch, SketchObject& object, int mode, MfsTree customName) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  // Out-of-range modes are ignored; the custom name is kept only for mode 2 and cleared otherwise.
  if (m == nullptr || mode < 0 || mode > 3) return;
  m->customName = mode == 2 ? std::move(customName) : MfsTree{};
  const bool changed = m->nameMode != mode;
  m->nameMode = mode;
  // Mode 2 rebuilds even when unchanged because the custom name may be new. Without any text yet,
  // the first refresh builds it anyway.
  if ((changed || mode == 2) && m->text) RefreshText(sketch, object, *m, true);
}

void SetMeasurementPrecision(SketchObject& object, int precision) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  // Only precisions 0 to 5 are accepted; the number is reformatted in place without a reparse.
  if (m == nullptr || precision < 0 || precision > 5) return;
  m->precision = precision;
  ShowValue(*m);
  RefreshTextObject(object);
}

MfsTree MeasurementName(Sketch& sketch, SketchObject& object) {
  const MeasurementPayload* m = MeasurementIf(object.payload);
  if (m == nullptr) return {};
  MeasurementResolver resolver = ResolverFor(sketch, object, *m);
  // The slots recorded in this local resolver are dropped, so the payload's own text and slots
  // stay untouched.
  MfsParseResult parsed = MfsParse("<%N>", &resolver);
  if (MfsFailed(parsed.code)) return {};
  return std::move(parsed.tree);
}

void RebuildMeasurementText(Sketch& sketch, SketchObject& object) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  // Always reparses, unlike RefreshMeasurementText, which leaves the choice to the caller.
  if (m == nullptr || m->building != 0) return;
  RefreshText(sketch, object, *m, true);
}

void RefreshMeasurementText(Sketch& sketch, SketchObject& object, bool rebuild) {
  MeasurementPayload* m = MeasurementIf(object.payload);
  if (m == nullptr || m->building != 0) return;
  RefreshText(sketch, object, *m, rebuild);
}

void ChangeUnits(Sketch& sketch, int distanceUnit, int angleUnit) {
  // Each unit is checked on its own, so one out-of-range argument does not block the other.
  if (distanceUnit >= kUnitPixels && distanceUnit <= kUnitInches) sketch.options.distanceUnit = distanceUnit;
  if (angleUnit >= kUnitRadians && angleUnit <= kUnitDirectedDegrees) sketch.options.angleUnit = angleUnit;
  // Values are converted when they are computed, so they must be recomputed; each text rebuilds
  // once its refresh finds units differing from those recorded at build.
  RecomputeAll(sketch, true);
}

}  // namespace plinthora
