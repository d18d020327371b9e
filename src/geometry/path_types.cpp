/*
 * Implements the path operations that place points on objects and sample them. Each path type
 * (segment, ray, line, polygon, circle, curve, arc) has a row of functions in kPathTypeTable. The
 * public entry points look up the row from the object's kind and forward to it, returning false
 * when the row or operation is missing. A PathParameter carries t, plus an edge for polygons and a
 * cosine and sine for circles, and EncodeParameter and DecodeParameter convert it to and from
 * stored words. Evaluating a curve moves its driving point, recomputes the locus chain, reads the
 * traced point and then puts everything back.
 */
#include "geometry/path_types.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/sampling.h"
#include "core/sketch.h"
#include "geometry/angles.h"
#include "geometry/arcs.h"
#include "geometry/curve_routines.h"
#include "geometry/locus_chain.h"
#include "geometry/region_tests.h"
#include "geometry/straight.h"

namespace plinthora {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRandomRange = 32767;

// The NextRandom result is divided by 32767, so 32767 gives exactly 1 and 0 gives 0.
double RandomFraction() { return NextRandom() / kRandomRange; }

// True when the point's screen pixel lies in the view rectangle.
bool InView(Vec2 p, const Rect16& view) { return view.Contains(ToScreen(p.x), ToScreen(p.y)); }

// Random placement makes repeated draws only when it is asked for the view, the path exists and
// its bounds meet the view; otherwise one draw is taken.
bool VisibleIn(const SketchObject& path, bool inView, const Rect16& view) {
  return inView && path.Exists() && RectsIntersect(path.bounds, view);
}

// --- Straight paths --------------------------------------------------------------------------

StraightType TypeOf(const SketchObject& path) { return StraightTypeOfKind(KindInfoOf(path.kind).base); }

// Point at t along (dx, dy) from (x1, y1); StraightProject treats t = 1 as (x2, y2).
Vec2 StraightPoint(const StraightPayload& s, double t) { return {s.x1 + t * s.dx, s.y1 + t * s.dy}; }

// Any t is accepted; segment and ray limits are not enforced here.
bool StraightPointAt(SketchObject& path, const PathParameter& parameter, Vec2& point) {
  point = StraightPoint(path.straight(), parameter.t);
  return true;
}

// Segments always get [0, 1]. Rays and lines start from StraightRange and are clipped to the view.
// If the path is missing, the view is empty, the clip fails or an end stays infinite, the fallback
// is [0, 2] for a ray and [-1, 2] for a line, which spans both defining points.
void StraightVisibleRange(const SketchObject& path, const Rect16& view, double& low, double& high) {
  const StraightType type = TypeOf(path);
  if (type == StraightType::kSegment) {
    low = 0;
    high = 1;
    return;
  }
  const StraightPayload& s = path.straight();
  StraightRange(type, low, high);
  const bool visible = path.Exists() && !view.IsEmpty() &&
                       ClipParameterRange({s.x1, s.y1}, {s.dx, s.dy}, view.left, view.top, view.right, view.bottom,
                                          low, high);
  if (!visible || !std::isfinite(low) || !std::isfinite(high)) {
    low = type == StraightType::kRay ? 0 : -1;
    high = 2;
  }
}

// Segment t is drawn in [0.1, 0.9] and redrawn while it falls strictly between 0.4 and 0.6. When
// the segment is visible, up to 15 draws look for a point in the view, and the last draw is kept
// if none lands there.
void StraightRandom(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point) {
  const StraightPayload& s = path.straight();
  if (TypeOf(path) == StraightType::kSegment) {
    // Away from the ends and from the midpoint, where other constructions tend to put points.
    const int draws = VisibleIn(path, inView, view) ? 15 : 1;
    for (int draw = 0; draw < draws; ++draw) {
      do parameter.t = 0.1 + 0.8 * RandomFraction();
      while (parameter.t > 0.4 && parameter.t < 0.6);
      point = StraightPoint(s, parameter.t);
      if (InView(point, view)) break;
    }
    return;
  }
  // Rays and lines draw over the visible range when inView, else over the fallback range.
  double low = 0, high = 0;
  if (inView) {
    StraightVisibleRange(path, view, low, high);
  } else {
    low = TypeOf(path) == StraightType::kRay ? 0 : -1;
    high = 2;
  }
  // Away from the two defining points.
  for (int draw = 0; draw < 3; ++draw) {
    parameter.t = low + (high - low) * RandomFraction();
    if (std::fabs(parameter.t) >= 0.1 && std::fabs(parameter.t - 1) >= 0.1) break;
  }
  point = StraightPoint(s, parameter.t);
}

// A straight with zero direction projects every point to its first point with t = 0.
void StraightProject(SketchObject& path, Vec2 p, Vec2& foot, PathParameter& parameter) {
  const StraightPayload& s = path.straight();
  if (s.dx == 0 && s.dy == 0) {
    parameter.t = 0;
    foot = {s.x1, s.y1};
    return;
  }
  // The foot of the perpendicular from p.
  Vec2 f;
  // A non-vertical straight uses the stored slope for the foot; a vertical one (dx = 0) keeps x1
  // and the point's y.
  if (s.dx != 0) {
    const double m = s.slope;
    const double denominator = 1 + m * m;
    f = {(m * m * s.x1 - m * s.y1 + m * p.y + p.x) / denominator, (m * m * p.y + m * p.x + s.y1 - m * s.x1) / denominator};
  } else {
    f = {s.x1, p.y};
  }
  // t is read from the larger of the two direction components, so a small component never becomes
  // the divisor. Example: start (0, 0), direction (4, 1) and foot (8, 2) give t = 8 / 4 = 2.
  double t = (s.dx == 0 || std::fabs(s.dy) >= std::fabs(s.dx)) ? (f.y - s.y1) / s.dy : (f.x - s.x1) / s.dx;
  // Rays and segments clamp t below 0 to their start; only segments clamp t above 1, to (x2, y2).
  // Lines keep any t.
  const StraightType type = TypeOf(path);
  if (type != StraightType::kLine && t < 0) {
    t = 0;
    f = {s.x1, s.y1};
  } else if (type == StraightType::kSegment && t > 1) {
    t = 1;
    f = {s.x2, s.y2};
  }
  parameter.t = t;
  foot = f;
}

// 1 for a segment, 2 for a ray, 3 for a line; a type outside the switch falls back to 1.
int StraightEndKind(const SketchObject& path) {
  switch (TypeOf(path)) {
    case StraightType::kSegment: return 1;
    case StraightType::kRay: return 2;
    case StraightType::kLine: return 3;
  }
  return 1;
}

// --- Polygons ----------------------------------------------------------------------------------

bool PolygonPointAt(SketchObject& path, const PathParameter& parameter, Vec2& point) {
  // The edge must index a vertex, and the last edge runs back to vertex 0. t is not clamped to [0,
  // 1].
  const std::vector<Vec2>& v = path.polygon().vertices;
  if (v.empty() || parameter.edge < 0 || static_cast<std::size_t>(parameter.edge) >= v.size()) return false;
  const Vec2 a = v[static_cast<std::size_t>(parameter.edge)];
  const Vec2 b = v[(static_cast<std::size_t>(parameter.edge) + 1) % v.size()];
  point = Add(a, Scale(Sub(b, a), parameter.t));
  return true;
}

// Finds the nearest point over all edges with NearestOnSegment; an empty polygon gives the point
// itself as foot, with a zeroed parameter.
void PolygonProject(SketchObject& path, Vec2 p, Vec2& foot, PathParameter& parameter) {
  const std::vector<Vec2>& v = path.polygon().vertices;
  parameter = {};
  if (v.empty()) {
    foot = p;
    return;
  }
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Edge i runs from vertex i to vertex i + 1; the last one closes the polygon. The earlier edge
    // wins a tie.
    const Vec2 a = v[i], b = v[(i + 1) % v.size()];
    const double t = NearestOnSegment(a, b, p);
    const Vec2 candidate = Add(a, Scale(Sub(b, a), t));
    const Vec2 offset = Sub(candidate, p);
    const double distanceSquared = Dot(offset, offset);
    if (distanceSquared < best) {
      best = distanceSquared;
      foot = candidate;
      parameter.t = t;
      parameter.edge = static_cast<std::int32_t>(i);
    }
  }
}

// Walks the edges until fraction × perimeter is used up, skipping zero-length edges. Example: the
// unit square (0,0), (1,0), (1,1), (0,1) with fraction 0.3 has perimeter 4 and distance 1.2,
// giving (1, 0.2) on the second edge. If the walk runs past the end, the first vertex is returned,
// so v must not be empty.
Vec2 PolygonPointAtPerimeterFraction(const std::vector<Vec2>& v, double fraction) {
  double perimeter = 0;
  for (std::size_t i = 0; i < v.size(); ++i) perimeter += Distance(v[i], v[(i + 1) % v.size()]);
  double remaining = fraction * perimeter;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % v.size()];
    const double length = Distance(a, b);
    if (remaining <= length && length > 0) return Add(a, Scale(Sub(b, a), remaining / length));
    remaining -= length;
  }
  return v.front();
}

// A polygon that does not exist gets a random edge and t with no view check. Otherwise, up to 10
// perimeter draws look for a point in the view when the polygon is visible. The point found is
// projected back, so the parameter ends as an edge and a t.
void PolygonRandom(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point) {
  const std::vector<Vec2>& v = path.polygon().vertices;
  parameter = {};
  if (v.empty()) {
    point = {};
    return;
  }
  if (!path.Exists()) {
    parameter.edge = static_cast<std::int32_t>(static_cast<std::size_t>(NextRandom()) % v.size());
    parameter.t = RandomFraction();
    (void)PolygonPointAt(path, parameter, point);
    return;
  }
  const int draws = VisibleIn(path, inView, view) ? 10 : 1;
  Vec2 candidate{};
  for (int draw = 0; draw < draws; ++draw) {
    candidate = PolygonPointAtPerimeterFraction(v, RandomFraction());
    if (InView(candidate, view)) break;
  }
  PolygonProject(path, candidate, point, parameter);
}

// Polygons, curves and arcs take their parameter in [0, 1] whatever the view.
void UnitRange(const SketchObject&, const Rect16&, double& low, double& high) {
  low = 0;
  high = 1;
}

// 0 marks a closed path with no ends.
int ClosedEndKind(const SketchObject&) { return 0; }

// --- Circles -----------------------------------------------------------------------------------

Vec2 CirclePoint(const CirclePayload& c, double cosine, double sine) {
  // The sine is subtracted from y. Example: centre (0, 0), radius 2, cosine 0, sine 1 give (0,
  // -2).
  return {c.cx + c.radius * cosine, c.cy - c.radius * sine};
}

bool CirclePointAt(SketchObject& path, const PathParameter& parameter, Vec2& point) {
  point = CirclePoint(path.circle(), std::cos(parameter.t), std::sin(parameter.t));
  return true;
}

// Placement uses the stored cosine and sine directly, not t, so the point comes back as it was
// encoded.
bool CirclePlace(SketchObject& path, const PathParameter& stored, Vec2& point) {
  point = CirclePoint(path.circle(), stored.cosine, stored.sine);
  return true;
}

// When the circle is visible, up to 25 angle draws look for a point in the view. The cosine and
// sine are kept with t so that placement can reuse them.
void CircleRandom(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point) {
  const int draws = VisibleIn(path, inView, view) ? 25 : 1;
  for (int draw = 0; draw < draws; ++draw) {
    parameter.t = kTwoPi * RandomFraction();
    parameter.cosine = std::cos(parameter.t);
    parameter.sine = std::sin(parameter.t);
    point = CirclePoint(path.circle(), parameter.cosine, parameter.sine);
    if (InView(point, view)) break;
  }
}

// The angle is measured at the centre from a point 10 units along +x. A point at the centre has no
// angle and falls back to t = 0, and a negative angle gets 2π added.
void CircleProject(SketchObject& path, Vec2 p, Vec2& foot, PathParameter& parameter) {
  const CirclePayload& c = path.circle();
  const Vec2 centre{c.cx, c.cy};
  const AngleResult angle = AngleBetween(p, centre, {c.cx + 10, c.cy});
  if (!angle.pairDefined) {
    parameter.t = 0;
    parameter.cosine = 1;
    parameter.sine = 0;
  } else {
    parameter.t = angle.angle < 0 ? angle.angle + kTwoPi : angle.angle;
    parameter.cosine = angle.cosine;
    parameter.sine = angle.sine;
  }
  foot = CirclePoint(c, parameter.cosine, parameter.sine);
}

// Circles sample one full turn, 0 to 2π.
void CircleRange(const SketchObject&, const Rect16&, double& low, double& high) {
  low = 0;
  high = kTwoPi;
}

// --- Arcs --------------------------------------------------------------------------------------

bool ArcPointAt(SketchObject& path, const PathParameter& parameter, Vec2& point) {
  // The result of ArcPointAtParameter tells whether the point exists.
  return ArcPointAtParameter(path, parameter.t, point);
}

// When the arc is visible, up to 25 draws are made, and a draw counts only if the point exists and
// lies in the view.
void ArcRandom(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point) {
  const int draws = VisibleIn(path, inView, view) ? 25 : 1;
  for (int draw = 0; draw < draws; ++draw) {
    parameter.t = RandomFraction();
    const bool exists = ArcPointAtParameter(path, parameter.t, point);
    if (exists && InView(point, view)) break;
  }
}

void ArcProject(SketchObject& path, Vec2 p, Vec2& foot, PathParameter& parameter) {
  ProjectToArc(path, p, foot, parameter.t);
}

// An arc with no closure has two ends (1); any closure makes it closed (0).
int ArcEndKind(const SketchObject& path) { return ArcClosureOf(path) == ArcClosure::kNone ? 1 : 0; }

// --- Samplers ---------------------------------------------------------------------------------

// The parameter of sample i of count over [low, high], both ends included.
double OpenSampleParameter(int i, int count, double low, double high) {
  // Example: 5 samples over [0, 1] give 0, 0.25, 0.5, 0.75 and 1, and a single sample takes high.
  return count <= 1 ? high : low + (high - low) * i / (count - 1);
}

// The point advances by a fixed vector rather than being recomputed, and t accumulates the same
// way. A count of one samples only high, as OpenSampleParameter does, and a count of zero or less
// visits nothing.
void StraightSample(SketchObject& path, int count, double low, double high, SampleVisitor visit, void* context) {
  const StraightPayload& s = path.straight();
  if (count <= 0) return;
  if (count == 1) {
    const Vec2 end = StraightPoint(s, high);
    visit(context, high, end.x, end.y, 1);
    return;
  }
  const double step = (high - low) / (count - 1);
  Vec2 at = StraightPoint(s, low);
  const Vec2 advance{step * s.dx, step * s.dy};
  double t = low;
  for (int i = 0; i < count; ++i) {
    visit(context, t, at.x, at.y, 1);
    at = Add(at, advance);
    t += step;
  }
}

// The range arguments are ignored. count equal steps start at angle 0 and stop one step short of
// 2π, so the start is not repeated; for example, count 4 gives 0, π/2, π and 3π/2. Each next
// cosine and sine come from rotating by the step, not from new cos and sin calls.
void CircleSample(SketchObject& path, int count, double, double, SampleVisitor visit, void* context) {
  const CirclePayload& c = path.circle();
  if (count <= 0) return;
  const double step = kTwoPi / count;
  const double stepCos = std::cos(step), stepSin = std::sin(step);
  // The offset from the centre in mathematical orientation (y up); the screen point flips y.
  double cosine = 1, sine = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2 at = CirclePoint(c, cosine, sine);
    visit(context, step * i, at.x, at.y, 1);
    const double nextCos = cosine * stepCos - sine * stepSin;
    sine = sine * stepCos + cosine * stepSin;
    cosine = nextCos;
  }
}

// Samples the perimeter fractions i / count, so fraction 1 (the start again) is never visited, and
// every sample is reported as existing.
void PolygonSample(SketchObject& path, int count, double, double, SampleVisitor visit, void* context) {
  const std::vector<Vec2>& v = path.polygon().vertices;
  if (v.empty()) return;
  for (int i = 0; i < count; ++i) {
    const double fraction = static_cast<double>(i) / count;
    const Vec2 at = PolygonPointAtPerimeterFraction(v, fraction);
    visit(context, fraction, at.x, at.y, 1);
  }
}

// Arcs and curves: their own parameters, each sample placed by the path.
void ParameterSample(SketchObject& path, int count, double low, double high, SampleVisitor visit, void* context) {
  // Each sample's existence comes from the path, so arcs and curves can report gaps.
  for (int i = 0; i < count; ++i) {
    const double t = OpenSampleParameter(i, count, low, high);
    Vec2 at{};
    const bool exists = PathPointAtSampleParameter(path, t, at);
    visit(context, t, at.x, at.y, exists ? 1 : 0);
  }
}

// --- Curves (loci of points) -------------------------------------------------------------------

// The curve parameter t in [0, 1] stands for the driving point's parameter lo + (hi - lo) t on
// its own path: the chain is run with the driving point there and the traced point is the answer.
bool CurvePointAt(SketchObject& path, const PathParameter& parameter, Vec2& point) {
  // Fails when there is no locus payload or no current sketch. Function plots go to their plot
  // routine; other curves must be point loci whose driver path exists.
  const LocusPayload* locus = LocusIf(path.payload);
  Sketch* sketch = TheEngine().currentSketch;
  if (locus == nullptr || sketch == nullptr) return false;
  // A function plot evaluates its function at the corresponding value of the variable.
  if (path.construction == Construction::kFunctionPlot)
    return kCurveRoutines.plotPointAt != nullptr && kCurveRoutines.plotPointAt(*sketch, path, parameter.t, point);
  if (!IsPointLocus(path)) return false;
  SketchObject& traced = *path.Parent(kLocusTraced);
  SketchObject& driverPath = *path.Parent(kLocusPath);
  SketchObject& driver = *path.Parent(kLocusDriver);
  if (!driverPath.Exists()) return false;
  Vec2 at{};
  // Example: range [0.2, 0.6] and t = 0.5 put the driver at parameter 0.4 of its path.
  if (!PathPointAtSampleParameter(driverPath, locus->rangeLow + (locus->rangeHigh - locus->rangeLow) * parameter.t, at))
    return false;
  // Inside the sampling scope the driver is moved, the chain is recomputed for the sample and the
  // traced point is read. The driver is then restored and the whole chain recomputed, whether or
  // not the traced point existed.
  SamplingScope scope;
  const DriverState saved = SaveDriver(driver);
  PlaceDriver(driver, at.x, at.y);
  RecomputeLocusChainAtSample(*sketch, path);
  const bool exists = traced.Exists();
  if (exists) point = {traced.point().x, traced.point().y};
  RestoreDriver(driver, saved);
  RecomputeLocusChain(*sketch, path);
  return exists;
}

// Tries up to five random t values. If none gives an existing point, parameter keeps the last draw
// and point is not written.
void CurveRandom(SketchObject& path, bool, const Rect16&, PathParameter& parameter, Vec2& point) {
  for (int draw = 0; draw < 5; ++draw) {
    parameter.t = RandomFraction();
    if (CurvePointAt(path, parameter, point)) return;
  }
}

// The nearest recorded sample stands for the foot; its parameter is the sample's.
void CurveProject(SketchObject& path, Vec2 p, Vec2& foot, PathParameter& parameter) {
  // Searches the recorded samples, not the curve, so the result is only as fine as the last
  // sampling run. t is i / count when closed (endKind 0) and i / (count - 1) when open; for
  // example, sample 3 of 5 gives 0.6 closed and 0.75 open. With no existing sample, foot is not
  // written and parameter stays zeroed.
  parameter = {};
  const LocusPayload* locus = LocusIf(path.payload);
  if (locus == nullptr) return;
  const SampleRecords& records = locus->records;
  double best = std::numeric_limits<double>::infinity();
  const bool closed = locus->endKind == 0;
  for (std::uint32_t i = 0; i < records.count && i < records.samples.size(); ++i) {
    const LocusSample& sample = records.samples[i];
    if (!sample.exists) continue;
    const Vec2 d = Sub(sample.point, p);
    if (Dot(d, d) >= best) continue;
    best = Dot(d, d);
    foot = sample.point;
    const std::uint32_t steps = closed ? records.count : records.count - 1;
    parameter.t = steps > 0 ? static_cast<double>(i) / steps : 1;
  }
}

// Closed (0) when endKind is 0; open (1) otherwise, including when there is no locus payload.
int CurveEndKind(const SketchObject& path) {
  const LocusPayload* locus = LocusIf(path.payload);
  return locus && locus->endKind == 0 ? 0 : 1;
}

}  // namespace

// One row per path type: Segment, Ray, Line, Polygon, Circle, Curve, Arc. Columns: closedness,
// parameter words, PointAtParameter, PlacePointOnPath, RandomParameter, ProjectToPath,
// VisibleRange, EndKind, SamplePath.
constexpr std::array<PathTypeInfo, kPathTypeCount> kPathTypeTable = {{
    /* Segment */ {2, 2, StraightPointAt, StraightPointAt, StraightRandom, StraightProject, StraightVisibleRange, StraightEndKind, StraightSample},
    /* Ray */ {2, 2, StraightPointAt, StraightPointAt, StraightRandom, StraightProject, StraightVisibleRange, StraightEndKind, StraightSample},
    /* Line */ {2, 2, StraightPointAt, StraightPointAt, StraightRandom, StraightProject, StraightVisibleRange, StraightEndKind, StraightSample},
    /* Polygon */ {4, 4, PolygonPointAt, PolygonPointAt, PolygonRandom, PolygonProject, UnitRange, ClosedEndKind, PolygonSample},
    /* Circle */ {4, 4, CirclePointAt, CirclePlace, CircleRandom, CircleProject, CircleRange, ClosedEndKind, CircleSample},
    /* Curve */ {2, 2, CurvePointAt, CurvePointAt, CurveRandom, CurveProject, UnitRange, CurveEndKind, ParameterSample},
    /* Arc */ {2, 2, ArcPointAt, ArcPointAt, ArcRandom, ArcProject, UnitRange, ArcEndKind, ParameterSample},
}};

// The table is indexed by PathType, so these constants must match the row order.
static_assert(kPathSegment == 0 && kPathRay == 1 && kPathLine == 2 && kPathPolygon == 3 && kPathCircle == 4 &&
                  kPathCurve == 5 && kPathArc == 6,
              "path types index the table");

// The path type comes from the object's kind, not from its payload.
PathType PathTypeOf(const SketchObject& object) { return KindInfoOf(object.kind).pathType; }

// Out-of-range types give null, which every entry point below turns into false or 0.
const PathTypeInfo* PathTypeInfoOf(PathType type) {
  if (type < 0 || type >= kPathTypeCount) return nullptr;
  return &kPathTypeTable[static_cast<std::size_t>(type)];
}

namespace {


}  // namespace

// Most types read t as a double from words 0 and 1. Circles instead read cosine and sine from
// words 0 to 3 and derive t with atan2. Polygons take the edge from the low 16 bits of word 2, or
// 0 when fewer than three words are stored.
PathParameter DecodeParameter(PathType type, std::span<const std::uint32_t> words) {
  PathParameter parameter;
  switch (type) {
    case kPathPolygon:
      parameter.t = WordsDouble(words, 0);
      parameter.edge = words.size() > 2 ? static_cast<std::int32_t>(words[2] & 0xFFFF) : 0;
      break;
    case kPathCircle:
      parameter.cosine = WordsDouble(words, 0);
      parameter.sine = WordsDouble(words, 2);
      parameter.t = std::atan2(parameter.sine, parameter.cosine);
      break;
    default:
      parameter.t = WordsDouble(words, 0);
      break;
  }
  return parameter;
}

// The inverse of DecodeParameter: a polygon stores t, the edge as 16 bits and a zero word; a
// circle stores cosine then sine; the other types store t alone.
std::vector<std::uint32_t> EncodeParameter(PathType type, const PathParameter& parameter) {
  std::vector<std::uint32_t> words;
  switch (type) {
    case kPathPolygon:
      AppendDouble(words, parameter.t);
      words.push_back(static_cast<std::uint16_t>(parameter.edge));  // 16-bit edge index
      words.push_back(0);
      break;
    case kPathCircle:
      AppendDouble(words, parameter.cosine);
      AppendDouble(words, parameter.sine);
      break;
    default:
      AppendDouble(words, parameter.t);
      break;
  }
  return words;
}

// Decodes the stored words by the path's type and places the point through the row's placement
// operation, which for circles uses cosine and sine rather than t.
bool PlacePointOnPath(SketchObject& path, std::span<const std::uint32_t> stored, Vec2& point) {
  const PathType type = PathTypeOf(path);
  const PathTypeInfo* info = PathTypeInfoOf(type);
  if (!info || !info->placePointOnPath) return false;
  return info->placePointOnPath(path, DecodeParameter(type, stored), point);
}

// Fails only when the type has no row or no projection; a degenerate path still gets a foot.
bool ProjectToPath(SketchObject& path, Vec2 point, Vec2& foot, PathParameter& parameter) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(path));
  if (!info || !info->projectToPath) return false;
  info->projectToPath(path, point, foot, parameter);
  return true;
}

// Fails only for a missing row or operation; the random placement itself always writes a
// parameter.
bool RandomParameter(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(path));
  if (!info || !info->randomParameter) return false;
  info->randomParameter(path, inView, view, parameter, point);
  return true;
}

bool VisibleRange(const SketchObject& path, const Rect16& view, double& low, double& high) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(path));
  if (!info || !info->visibleRange) return false;
  info->visibleRange(path, view, low, high);
  return true;
}

// Types without a row count as closed (0).
int EndKind(const SketchObject& path) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(path));
  return info && info->endKind ? info->endKind(path) : 0;
}

// Fails only for a missing row or sampler; the sampler reports each sample through visit with
// context.
bool SamplePath(SketchObject& path, int count, double low, double high, SampleVisitor visit, void* context) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(path));
  if (!info || !info->samplePath) return false;
  info->samplePath(path, count, low, high, visit, context);
  return true;
}

// For polygons the sampling parameter is a fraction of the perimeter, as PolygonSample reports it,
// not an edge and a position on it. Other types read t as their PointAtParameter does.
// CurvePointAt uses this for the driver's path, and ParameterSample for arcs and curves.
bool PathPointAtSampleParameter(SketchObject& path, double parameter, Vec2& point) {
  const PathType type = PathTypeOf(path);
  switch (type) {
    case kPathPolygon: {
      const std::vector<Vec2>& v = path.polygon().vertices;
      if (v.empty()) return false;
      point = PolygonPointAtPerimeterFraction(v, parameter);
      return true;
    }
    default: {
      const PathTypeInfo* info = PathTypeInfoOf(type);
      if (!info || !info->pointAtParameter) return false;
      PathParameter p;
      p.t = parameter;
      return info->pointAtParameter(path, p, point);
    }
  }
}

}  // namespace plinthora
