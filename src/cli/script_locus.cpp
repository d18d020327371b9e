/*
 * Connects script statements to locus construction and to sample reporting. MakeLocus resolves the
 * named objects, makes them the selection in argument order and hands them to
 * ConstructLocusFromSelection, copying the engine's result into the context. CommandSamples either
 * changes the sample count of a locus or function plot, or walks each bound object that records
 * samples through VisitSamples and writes one JSON line per visited sample with PrintShape.
 * PrintSampleFields adds the sample count and bounds to `print`. Every JSON fragment here is built
 * from Field and JsonNumber, so the surrounding braces and first key are always written by the
 * caller.
 */
#include "cli/script_locus.h"

#include <cmath>
#include <ostream>

#include "geometry/loci.h"
#include "geometry/sample_visits.h"
#include "shell/result_table.h"

namespace plinthora::cli {

namespace {

// Writes one `, "name": value` pair with its leading comma, so it can only follow a key the caller
// has already written inside an open object.
void Field(std::ostream& out, const char* name, double value) { out << ", \"" << name << "\": " << JsonNumber(value); }

// The shape's fields, named as `print` names them for an object of the traced class.
void PrintShape(std::ostream& out, const VisitedSample& v) {
  // A visit without a shape, or with an empty variant, counts as a plain point: only the sample's
  // own point is written, as x and y.
  if (v.shape == nullptr || std::holds_alternative<std::monostate>(*v.shape)) {
    Field(out, "x", v.sample->point.x);
    Field(out, "y", v.sample->point.y);
    return;
  }
  if (const auto* s = std::get_if<StraightPayload>(v.shape)) {
    Field(out, "x1", s->x1);
    Field(out, "y1", s->y1);
    Field(out, "x2", s->x2);
    Field(out, "y2", s->y2);
  } else if (const auto* c = std::get_if<CirclePayload>(v.shape)) {
    Field(out, "cx", c->cx);
    Field(out, "cy", c->cy);
    Field(out, "r", c->radius);
  } else if (const auto* a = std::get_if<ArcPayload>(v.shape)) {
    // With orientation 0 the centre, radius and angles are left out; the orientation and both
    // endpoints are written for every arc.
    if (a->orientation != 0) {
      Field(out, "cx", a->cx);
      Field(out, "cy", a->cy);
      Field(out, "r", a->radius);
      Field(out, "startAngle", a->startAngle);
      Field(out, "endAngle", a->endAngle);
    }
    out << ", \"orientation\": " << a->orientation;
    Field(out, "startX", a->start.x);
    Field(out, "startY", a->start.y);
    Field(out, "endX", a->end.x);
    Field(out, "endY", a->end.y);
  } else if (const auto* polygon = std::get_if<PolygonPayload>(v.shape)) {
    // The vertices are written as an array of [x, y] pairs, with a comma only between pairs, so a
    // polygon with no vertices writes [].
    out << ", \"vertices\": [";
    for (std::size_t i = 0; i < polygon->vertices.size(); ++i)
      out << (i ? ", " : "") << "[" << JsonNumber(polygon->vertices[i].x) << ", " << JsonNumber(polygon->vertices[i].y) << "]";
    out << "]";
  }
}

// Resolves the arguments in order and stops at the first that fails, leaving ArgObject's error in
// ctx and the objects found so far in `objects`.
bool NamedObjects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  for (const ScriptValue& arg : args) {
    SketchObject* object = ArgObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  return true;
}

}  // namespace

bool MakeLocus(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  // The count is checked before any name is resolved, so a wrong count is reported even when the
  // names are also bad.
  if (args.size() != 2 && args.size() != 3) {
    ctx.error = "expected 2 or 3 arguments: the traced object, the driving point and, optionally, its path";
    return false;
  }
  std::vector<SketchObject*> selection;
  if (!NamedObjects(ctx, args, selection)) return false;
  // The whole selection is replaced, so objects selected before the statement cannot join the
  // locus; the selection order is the argument order: traced object, driving point, then the
  // optional path.
  DeselectAll(ctx.sketch);
  for (SketchObject* object : selection) Select(ctx.sketch, *object);
  BatchOutcome outcome = ConstructLocusFromSelection(ctx.sketch, selection);
  ctx.result = outcome.result;
  // Failure text: "result N: title: message", taken from the engine's result table.
  if (IsFailure(outcome.result)) {
    ctx.error = "result " + std::to_string(NumberOf(outcome.result)) + ": " + std::string(ResultTitle(outcome.result)) +
                ": " + std::string(ResultMessage(outcome.result));
    return false;
  }
  // On success the made objects are the engine's results, in its order.
  made = std::move(outcome.results);
  return true;
}

bool CommandSamples(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1 && args.size() != 2) {
    ctx.error = "expected samples NAME, or samples NAME COUNT";
    return false;
  }
  // A name may bind several objects (an iteration rule's name binds the rule and its images).
  std::vector<SketchObject*> sampled;
  // Only a bare name can bind several objects; among them, those with sample records are kept in
  // bind order. Quoted text or a number leaves `sampled` empty.
  if (args[0].type == ScriptValue::Type::kName)
    for (SketchObject* bound : ctx.runner.Lookup(args[0].text))
      if (SampleRecordsOf(*bound) != nullptr) sampled.push_back(bound);
  // When nothing sampled was found, ArgObject is called only for its error (unknown name, not an
  // object). If it does resolve, the object exists but records no samples.
  if (sampled.empty()) {
    if (ArgObject(ctx, args[0]) == nullptr) return false;
    ctx.error = args[0].text + " records no samples";
    return false;
  }
  // With a count, only the first sampled object is changed, even when the name binds several
  // images.
  SketchObject* object = sampled.front();
  if (args.size() == 2) {
    const std::optional<double> count = ArgNumber(ctx, args[1]);
    if (!count) return false;
    // NaN, infinities and fractions such as 2.5 are rejected before the object's construction is
    // checked.
    if (!std::isfinite(*count) || *count != std::floor(*count)) {
      ctx.error = "the number of samples is a whole number";
      return false;
    }
    if (object->construction != Construction::kLocus && object->construction != Construction::kFunctionPlot) {
      ctx.error = args[0].text + " is not a locus or a function plot";
      return false;
    }
    // Clamping to the 32-bit range keeps the conversion defined for any finite count: 1e12 becomes
    // 2147483647 and -1e12 becomes -2147483648.
    const double limited = std::clamp(*count, -2147483648.0, 2147483647.0);
    ctx.result = ChangeLocusSampleCount(ctx.sketch, *object, static_cast<std::int64_t>(limited));
    if (IsFailure(ctx.result)) {
      ctx.error = "result " + std::to_string(NumberOf(ctx.result)) + ": " + std::string(ResultTitle(ctx.result));
      return false;
    }
    return true;
  }
  // Listing form: the "image" key (1-based) is written only when more than one object is sampled,
  // so a lone locus gives lines that start with "index".
  for (std::size_t at = 0; at < sampled.size(); ++at) {
    VisitSamples(*sampled[at], [&](const VisitedSample& v) {
      ctx.out << "{";
      if (sampled.size() > 1) ctx.out << "\"image\": " << at + 1 << ", ";
      ctx.out << "\"index\": " << v.index;
      PrintShape(ctx.out, v);
      ctx.out << ", \"joined\": " << (v.joined ? "true" : "false") << "}\n";
    });
  }
  return true;
}

// Objects without sample records add nothing, so `print` output for other objects is unchanged.
void PrintSampleFields(std::ostream& out, const SketchObject& object) {
  if (SampleRecordsOf(object) == nullptr) return;
  // The visitor does nothing; VisitSamples is called only for the count of visited samples it
  // returns.
  const std::uint32_t visited = VisitSamples(object, [](const VisitedSample&) {});
  out << ", \"samples\": " << visited;
  const Rect16& b = object.bounds;
  if (b.left > b.right) out << ", \"bounds\": null";  // nothing recorded exists
  else out << ", \"bounds\": [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
}

}  // namespace plinthora::cli
