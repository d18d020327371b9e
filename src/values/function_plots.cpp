/*
 * Samples a function object over a domain and turns its values into screen points of a locus whose
 * two parents are the function and a coordinate system. ConstructFunctionPlot packs the arguments
 * for InitFunctionPlotPayload, which sets the kind, domain and sample count and sizes the record
 * buffer. RecomputeFunctionPlot then evaluates the function at evenly spaced variable values, maps
 * each value through the expression kind and publishes the bounds. FunctionPlotPointAt evaluates a
 * single point from the stored domain in the same way. A process-wide flag remembers that the
 * radians question was declined.
 */
#include "values/function_plots.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/sampling.h"
#include "geometry/locus_shapes.h"
#include "shell/alerts.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"
#include "values/expression_eval.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {

namespace {

// The default r = f(theta) domain ends after one full turn, in radians.
constexpr double kTwoPiDomain = 6.2831853071796;
// Valid screen coordinates of a sample.
constexpr double kScreenLow = -32768, kScreenHigh = 32767;
// The bounds of a plot reach this far beyond its samples.
constexpr int kBoundsMargin = 5;

// The question is asked again only after the program starts again.
bool gTrigDeclined = false;

// A stored mode outside 0..3 falls back to y = f(x), so a bad mode read from a document still
// plots.
ExpressionKind PlotKind(const LocusPayload& payload) {
  return payload.mode >= 0 && payload.mode <= 3 ? static_cast<ExpressionKind>(payload.mode) : ExpressionKind::kYOfX;
}

// Saturates to the int16 range; for example 32770 becomes 32767 and -40000 becomes -32768.
std::int16_t Clamped16(int value) {
  return static_cast<std::int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// An empty rectangle stays empty, so a plot with no valid samples gets no margin box. For example,
// {0,0,100,50} grown by 5 becomes {-5,-5,105,55}.
Rect16 Grown(Rect16 r, int by) {
  if (r.IsEmpty()) return r;
  return {Clamped16(r.left - by), Clamped16(r.top - by), Clamped16(r.right + by), Clamped16(r.bottom + by)};
}


// A non-calculation object yields false. The depth cap ends the walk through chains of applied
// functions.
bool UsesTrigonometryAt(const SketchObject& function, int depth) {
  const CalculationPayload* c = CalculationIf(function.payload);
  if (c == nullptr || depth > kMaxFunctionNesting) return false;
  for (CompiledToken token : c->compiled.tokens) {
    const int index = CompiledIndexOf(token);
    switch (CompiledClassOf(token)) {
      // Function tokens whose index lies from kFnSin to kFnArctan are the trigonometric ones.
      case kClassFunction:
        if (index >= kFnSin && index <= kFnArctan) return true;
        break;
      case kClassApplication:
        // An application token's index names a parent; it is bounds-checked before the recursion
        // into that applied function.
        if (static_cast<std::size_t>(index) < function.ParentCount() &&
            UsesTrigonometryAt(*function.Parent(static_cast<std::size_t>(index)), depth + 1))
          return true;
        break;
      default: break;
    }
  }
  return false;
}

// The variable's value the function receives for domain value t.
double ArgumentOf(ExpressionKind kind, double t, int angleUnit) {
  // For r = f(theta), t is in radians and is converted into the document's angle unit before the
  // function receives it.
  return kind == ExpressionKind::kROfTheta ? ToAngleUnitsOf(t, angleUnit, true) : t;
}

// Both bounds are inclusive.
bool OnScreen(Vec2 p) { return p.x >= kScreenLow && p.x <= kScreenHigh && p.y >= kScreenLow && p.y <= kScreenHigh; }

}  // namespace

PlotDomain DefaultPlotDomain(ExpressionKind kind, const CoordinateSystemPayload* system, const Rect16& view) {
  if (kind == ExpressionKind::kROfTheta) return {0, kTwoPiDomain};
  // The test !(ux > 0) also rejects NaN units. A missing system, a nonpositive unit or an empty
  // view gives PlotDomain's -10..10.
  if (system == nullptr || !(system->ux > 0) || !(system->uy > 0) || view.IsEmpty()) return {};
  switch (kind) {
    // For example, with view left 0, right 800, ox 400 and ux 40, the domain is -10..10.
    case ExpressionKind::kYOfX: return {(view.left - system->ox) / system->ux, (view.right - system->ox) / system->ux};
    // Screen y grows downward, so the view's bottom gives the low end.
    case ExpressionKind::kXOfY: return {(system->oy - view.bottom) / system->uy, (system->oy - view.top) / system->uy};
    case ExpressionKind::kThetaOfR: {
      double to = (view.right - system->ox) / system->ux;
      // When the origin lies right of the view, r runs over half the view width instead; for
      // example, 800 pixels at ux 40 gives 0..10.
      if (to < 0) to = (view.right - view.left) / 2.0 / system->ux;
      return {0, to};
    }
    default: return {};
  }
}

std::optional<Vec2> PlotScreenPoint(ExpressionKind kind, const CoordinateSystemPayload& s, double t, double v,
                                    int angleUnit) {
  if (!std::isfinite(v)) return std::nullopt;
  Vec2 p{};
  switch (kind) {
    // Screen y is flipped: larger values move up.
    case ExpressionKind::kYOfX: p = {s.ox + s.ux * t, s.oy - s.uy * v}; break;
    case ExpressionKind::kXOfY: p = {s.ox + s.ux * v, s.oy - s.uy * t}; break;
    case ExpressionKind::kROfTheta: p = {s.ox + s.ux * v * std::cos(t), s.oy - s.uy * v * std::sin(t)}; break;
    case ExpressionKind::kThetaOfR: {
      // For theta = f(r), t is the radius and v is an angle in the document's unit, converted back
      // to radians.
      const double angle = FromAngleUnits(v, angleUnit);
      p = {s.ox + s.ux * t * std::cos(angle), s.oy - s.uy * t * std::sin(angle)};
      break;
    }
    default: return std::nullopt;
  }
  if (!OnScreen(p)) return std::nullopt;
  return p;
}

ConstructOutcome ConstructFunctionPlot(Sketch& sketch, SketchObject& function, SketchObject& system,
                                       const FunctionPlotArguments* arguments, bool findDuplicate) {
  FunctionPlotArguments given = arguments != nullptr ? *arguments : FunctionPlotArguments{};
  // Without arguments, the default domain covers the sketch's visible area rather than the
  // struct's 800 by 600 view.
  if (arguments == nullptr) given.view = sketch.visibleArea;
  PayloadArguments payloadArguments;
  // The pointer refers to the local given, which lives until Construct returns;
  // InitFunctionPlotPayload casts it back.
  payloadArguments.extra = &given;
  ConstructRequest request;
  request.construction = Construction::kFunctionPlot;
  request.parents = {&function, &system};
  request.arguments = &payloadArguments;
  request.findDuplicate = findDuplicate;
  return Construct(sketch, std::move(request));
}

void PublishFunctionPlotBounds(SketchObject& object) {
  const LocusPayload* payload = LocusIf(object.payload);
  if (payload == nullptr) return;
  object.bounds = Grown(payload->records.bounds, kBoundsMargin);
  object.extentBounds = object.bounds;
}

bool UsesTrigonometry(const SketchObject& function) { return UsesTrigonometryAt(function, 0); }

void OfferRadiansForTrigonometry(Sketch& sketch, std::span<SketchObject* const> functions) {
  if (gTrigDeclined || sketch.options.angleUnit == kUnitRadians) return;
  bool trigonometric = false;
  for (const SketchObject* function : functions) trigonometric = trigonometric || UsesTrigonometry(*function);
  if (!trigonometric) return;
  if (AskResult(kQuestionTrigInRadians, false)) ChangeUnits(sketch, -1, kUnitRadians);
  else gTrigDeclined = true;
}

void ResetTrigonometryQuestionForTesting() { gTrigDeclined = false; }

bool IsFunctionPlot(const SketchObject& object) {
  return object.construction == Construction::kFunctionPlot && LocusIf(object.payload) != nullptr;
}

bool FunctionPlotPointAt(Sketch& sketch, SketchObject& plot, double t, Vec2& point) {
  const LocusPayload* payload = LocusIf(plot.payload);
  if (payload == nullptr || plot.ParentCount() < 2) return false;
  SketchObject& function = *plot.Parent(kPlotFunction);
  const CoordinateSystemPayload* system = UsableSystem(plot.Parent(kPlotSystem));
  if (system == nullptr) return false;
  const ExpressionKind kind = PlotKind(*payload);
  const double at = payload->rangeLow + (payload->rangeHigh - payload->rangeLow) * t;
  const int angleUnit = sketch.options.angleUnit;
  const std::optional<double> value = FunctionValue(sketch, function, ArgumentOf(kind, at, angleUnit));
  if (!value) return false;
  const std::optional<Vec2> p = PlotScreenPoint(kind, *system, at, *value, angleUnit);
  if (!p) return false;
  point = *p;
  return true;
}

bool InitFunctionPlotPayload(SketchObject* object, const PayloadArguments* arguments) {
  // A null object has nothing to set up and reports success.
  if (object == nullptr) return true;
  LocusPayload* payload = LocusIf(object->payload);
  if (payload == nullptr || object->ParentCount() != 2) return false;
  const FunctionPlotArguments* given =
      arguments != nullptr && arguments->extra != nullptr ? static_cast<const FunctionPlotArguments*>(arguments->extra)
                                                          : nullptr;
  const AppPreferences& preferences = TheEngine().preferences;
  payload->tracedClass = ObjectClass::kPoint;
  payload->colourFlag = 0;
  // Samples are stored as point samples, so the jump rule of point loci joins them.
  payload->sampleSize = LocusSampleSize(ObjectClass::kPoint, false);
  payload->endKind = kPlotEndMode;
  std::int32_t count = 0;
  if (given == nullptr) {
    // Read from a document: its record gave the domain, the kind and the count.
    count = ClampSampleCount(payload->sampleCount > 0 ? payload->sampleCount : preferences.plotSamples,
                             preferences.maxSamples);
    if (payload->mode < 0 || payload->mode > 3) payload->mode = 0;
  } else {
    const ExpressionKind kind = ExpressionKindOf(*object->Parent(kPlotFunction));
    // Non-function kinds fall back to mode 0.
    payload->mode = IsFunctionKind(kind) ? static_cast<std::int32_t>(kind) : 0;
    const PlotDomain domain = DefaultPlotDomain(PlotKind(*payload), UsableSystem(object->Parent(kPlotSystem)), given->view);
    // Each end falls back to the default on its own, so giving only one end keeps the other
    // default.
    payload->rangeLow = given->from.value_or(domain.from);
    payload->rangeHigh = given->to.value_or(domain.to);
    payload->word = 0;
    count = ClampSampleCount(given->sampleCount.value_or(preferences.plotSamples), preferences.maxSamples);
  }
  payload->sampleCount = count;
  // Returns false when the sample buffer cannot be prepared.
  return PrepareSampleRecords(payload->records, ObjectClass::kPoint, static_cast<std::uint32_t>(count), false, false) == kOk;
}

void RecomputeFunctionPlot(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  LocusPayload* payload = LocusIf(object.payload);
  if (payload == nullptr || parents.size() < 2) {
    object.exists = 0;
    return;
  }
  SketchObject& function = *parents[kPlotFunction];
  CalculationPayload* calculation = CalculationIf(function.payload);
  const CoordinateSystemPayload* system = UsableSystem(parents[kPlotSystem]);
  // The plot stops existing while the system is unusable or the function parent is missing, not a
  // function, or does not exist.
  if (system == nullptr || calculation == nullptr || !function.Exists() || !IsFunctionKind(calculation->expressionKind)) {
    object.exists = 0;
    return;
  }
  SampleRecords& records = payload->records;
  // A count given back by undo gets its buffer here; without memory the old count stays.
  if (records.capacity != static_cast<std::uint32_t>(payload->sampleCount) &&
      PrepareSampleRecords(records, ObjectClass::kPoint, static_cast<std::uint32_t>(payload->sampleCount), false,
                           false) != kOk)
    payload->sampleCount = static_cast<std::int32_t>(records.capacity);
  const ExpressionKind kind = PlotKind(*payload);
  const int angleUnit = sketch.options.angleUnit;
  // The loop runs over the buffer's capacity, so it never writes past the records even when the
  // count is stale.
  const int n = static_cast<int>(records.capacity);
  double a = payload->rangeLow, b = payload->rangeHigh;
  // Reversed ranges are sampled from low to high.
  if (a > b) std::swap(a, b);
  // For example, a = -10, b = 10 and n = 5 give step 5 and samples at -10, -5, 0, 5 and 10. With a
  // single sample the step is 0.
  const double step = n > 1 ? (b - a) / (n - 1) : 0;
  const ObjectExpressionParents functionParents(&sketch, function.parents.Entries());
  const FunctionRef ref{&calculation->compiled, &functionParents, &calculation->cache};
  BeginSampling(records);
  // r = f(theta) advances the angle's cosine and sine by rotating them through the step.
  const double stepCos = std::cos(step), stepSin = std::sin(step);
  // These start at angle a and are advanced every iteration, but only the r = f(theta) branch
  // reads them.
  double cosine = std::cos(a), sine = std::sin(a);
  double t = a;
  for (int i = 0; i < n; ++i) {
    const std::optional<double> value = ApplyFunction(ref, ArgumentOf(kind, t, angleUnit));
    std::optional<Vec2> p;
    if (value && std::isfinite(*value)) {
      if (kind == ExpressionKind::kROfTheta) {
        // This is the same mapping PlotScreenPoint uses, with the rotated cosine and sine in place
        // of fresh cos and sin calls.
        const Vec2 q{system->ox + system->ux * *value * cosine, system->oy - system->uy * *value * sine};
        if (OnScreen(q)) p = q;
      } else {
        p = PlotScreenPoint(kind, *system, t, *value, angleUnit);
      }
    }
    // Invalid samples are recorded as not valid, so the curve breaks there.
    RecordPointSample(records, p.value_or(Vec2{}), p.has_value());
    t += step;
    // The angle-addition formulas advance the angle by step. nextCos holds the new cosine because
    // the sine update still needs the old one.
    const double nextCos = cosine * stepCos - sine * stepSin;
    sine = sine * stepCos + cosine * stepSin;
    cosine = nextCos;
  }
  FinishSampling(records);
  // The bounds are left as they were while SamplingRunning reports true.
  if (!SamplingRunning()) PublishFunctionPlotBounds(object);
  // The plot exists even when every sample is invalid.
  object.exists = 1;
}

}  // namespace plinthora
