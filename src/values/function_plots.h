#pragma once
// Function plots: the graph of a function object drawn on a coordinate system. A plot is an object
// of class Locus with two parents, the function and the system; its payload keeps the domain (in
// the variable's units, radians for r = f(theta)), the function's expression kind at creation, the
// number of samples and the samples themselves. Sampling evaluates the function at evenly spaced
// values of its variable, maps each value to the screen by the expression kind, and joins the valid
// samples with the jump rule that point loci use, so asymptotes and branch changes break the curve.

#include <cstdint>
#include <optional>
#include <span>

#include "core/construct.h"
#include "core/payloads.h"
#include "core/sketch.h"

namespace plinthora {

// Parent positions of a function plot.
inline constexpr std::size_t kPlotFunction = 0;
inline constexpr std::size_t kPlotSystem = 1;

// The end mode function plots keep (the sampled domain has two bounded ends).
inline constexpr std::int32_t kPlotEndMode = 1;

// What a new plot is made with: the domain (none: the default of its expression kind), the number
// of samples asked for (none: the preference for new plots) and the window the default domain
// covers.
struct FunctionPlotArguments {
  std::optional<double> from, to;
  std::optional<std::int64_t> sampleCount;
  Rect16 view{0, 0, 800, 600};
};

// The domain a new plot of `kind` takes on `system` (null: no usable system) in `view`.
struct PlotDomain {
  double from = -10, to = 10;
};
[[nodiscard]] PlotDomain DefaultPlotDomain(ExpressionKind kind, const CoordinateSystemPayload* system, const Rect16& view);

// The screen point of the function's value `value` at variable value `t` (radians for r = f(theta),
// the document's angle unit for a theta value), or none when it is invalid: an infinite value or a
// screen coordinate outside -32768..32767.
[[nodiscard]] std::optional<Vec2> PlotScreenPoint(ExpressionKind kind, const CoordinateSystemPayload& system, double t,
                                                  double value, int angleUnit);

// The plot of `function` on `system`; `arguments` null makes it with the defaults.
[[nodiscard]] ConstructOutcome ConstructFunctionPlot(Sketch& sketch, SketchObject& function, SketchObject& system,
                                                     const FunctionPlotArguments* arguments, bool findDuplicate);

// Whether the function's expression, or a function it applies, uses sin, cos, tan, Arcsin, Arccos
// or Arctan.
[[nodiscard]] bool UsesTrigonometry(const SketchObject& function);

// Before plotting functions that use trigonometry while angles are not in radians: the question
// "Trigonometric Functions" (once per run of the program unless answered yes); yes switches the
// page to radians.
void OfferRadiansForTrigonometry(Sketch& sketch, std::span<SketchObject* const> functions);
// Forgets that the question was declined (tests).
void ResetTrigonometryQuestionForTesting();

// The point of the plot at curve parameter t in [0, 1] (the variable at from + (to - from) t), by
// evaluating the function there; false where it is undefined.
[[nodiscard]] bool FunctionPlotPointAt(Sketch& sketch, SketchObject& plot, double t, Vec2& point);

// Whether the object is a function plot.
[[nodiscard]] bool IsFunctionPlot(const SketchObject& object);

// The plot's bounds: its valid samples' pixels and 5 pixels around them.
void PublishFunctionPlotBounds(SketchObject& object);

// The set-up of a plot's payload (class Locus dispatches to it for construction 76): a new plot's
// domain, kind and count, or a read one's count clamped, and the sample buffer.
bool InitFunctionPlotPayload(SketchObject* object, const PayloadArguments* arguments);

// The recompute of construction 76: samples the function over the domain.
void RecomputeFunctionPlot(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

}  // namespace plinthora
