/*
 * Draws points, straights, circles, arcs, interiors and action buttons on a DrawSurface, either on
 * the screen or through a DrawTransform for scaled output. The public Draw and DrawTransformed
 * functions build a Placement and call Paint helpers, which set the pen and brush from PenFor and
 * the fade rules. The Paint helpers then call Emit helpers, which send only geometry. The
 * Selection functions call the Emit helpers directly with whatever pen the caller set. Emit
 * helpers keep coordinates within the screen limit: shapes that fit use the surface's native or
 * exact calls, and others are sampled and clipped to the limit square first. Button drawing and
 * hit tests on the stored bounds follow at the end.
 */
#include "display/class_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/kind_table.h"
#include "geometry/arcs.h"
#include "geometry/region_tests.h"
#include "geometry/straight.h"
#include "text/mfs_layout.h"

namespace plinthora {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLimit = kScreenLimit;
// Shapes the surface draws natively must keep their whole box (and a pixel more) in range.
constexpr double kNativeLimit = kScreenLimit - 2;
// Sampled curves: at most this many vertices for a whole circle.
constexpr int kMaxCircleSamples = 20000;
// The most segments sampled for one visible piece of an arc.
constexpr int kMaxPartSamples = 4096;

// Keeps Save and Restore paired even when drawing is cut short.
class SavedSurface {
 public:
  // Save in the constructor and Restore in the destructor, so the pen, brush and interior mode
  // come back however the scope is left.
  explicit SavedSurface(DrawSurface& surface) : surface_(surface) { surface_.Save(); }
  ~SavedSurface() { surface_.Restore(); }
  SavedSurface(const SavedSurface&) = delete;
  SavedSurface& operator=(const SavedSurface&) = delete;

 private:
  DrawSurface& surface_;
};

// Clamps to ±kScreenLimit before narrowing to 16 bits, so large values saturate instead of
// wrapping.
std::int16_t Clamp(int value) { return static_cast<std::int16_t>(std::clamp(value, -kScreenLimit, kScreenLimit)); }
ScreenPoint Screen(Vec2 p) { return {ToScreen(p.x), ToScreen(p.y)}; }

// Where sketch geometry lands: the sketch itself on the screen, or through a scaled output's
// transform.
struct Placement {
  const DrawTransform* transform = nullptr;
  // A null transform means screen drawing, where sketch coordinates are used unchanged.
  [[nodiscard]] Vec2 Map(Vec2 p) const { return transform ? transform->Apply(p) : p; }
  [[nodiscard]] double Length(double d) const { return transform ? d * transform->scale : d; }
};

// k of 20 parts come from the background: at k = 15, a channel of 0 over a background of 255 gives
// (255 * 15 + 0 * 5) / 20 = 191; k = 10 is halfway.
Colour FadeToward(Colour colour, Colour background, int k) {
  auto mix = [&](int c, int b) { return (b * k + c * (20 - k)) / 20; };
  return Rgb(mix(RedOf(colour), RedOf(background)), mix(GreenOf(colour), GreenOf(background)),
             mix(BlueOf(colour), BlueOf(background)));
}

// The object's colour faded by attribute bits 3 (or being edited) and 2, before emphasis.
Colour FadedColour(const DrawContext& context, const SketchObject& object) {
  Colour colour = object.colour;
  // The edited object is faded by the same level as attribute-faded ones; the strong fade can then
  // apply on top.
  if ((object.attributes & kAttrCurrentFade) || &object == context.options.editedObject)
    colour = FadeToward(colour, context.background, context.options.fadeLevel);
  if (object.attributes & kAttrStrongFade) colour = FadeToward(colour, context.background, 15);
  return colour;
}

// Halves each channel, so 200 becomes 100; used for the outline of points.
Colour Darker(Colour colour) { return Rgb(RedOf(colour) / 2, GreenOf(colour) / 2, BlueOf(colour) / 2); }

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// The width of a thin line: one device pixel on the screen, round(s / 3 + 1) at an output scale s.
int ThinWidth(const DrawContext& context) {
  if (context.options.mode == DrawMode::kScreen) return 0;
  // Width 0 is the surface's one-pixel pen; at scale 6, round(6 / 3 + 1) = 3.
  return RoundHalfUp(context.options.transform.scale / 3 + 1);
}

int PointRadius(const DrawContext& context, const Placement& placement) {
  const int size = context.pointSize;
  // On the screen the size is used as is; scaled output rounds it and keeps at least 1, so size 3
  // at scale 0.2 gives round(0.6) = 1.
  return placement.transform ? std::max(1, RoundHalfUp(placement.Length(size))) : size;
}

bool FitsNatively(Vec2 centre, double radius) {
  // Adding the radius to each centre coordinate tests the whole bounding box; NaN or infinite
  // input fails the test.
  return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius) &&
         std::fabs(centre.x) + radius <= kNativeLimit && std::fabs(centre.y) + radius <= kNativeLimit;
}

Rect16 CircleBox(Vec2 centre, double radius) {
  const int h = ToScreen(centre.x), v = ToScreen(centre.y), r = ToScreen(radius);
  // The +1 makes right and bottom one past the last pixel, as in the hit tests below.
  return {Clamp(h - r), Clamp(v - r), Clamp(h + r + 1), Clamp(v + r + 1)};
}

std::vector<ScreenPoint> ToScreenPoints(const std::vector<Vec2>& points) {
  std::vector<ScreenPoint> screen;
  screen.reserve(points.size());
  for (const Vec2& p : points) screen.push_back(Screen(p));
  return screen;
}

// Clips the segment a-b to the square; false when nothing of it is left.
bool ClipSegment(Vec2& a, Vec2& b, double limit) {
  // The parameter range [0, 1] on a + t * direction is narrowed to the part inside the square.
  double tLow = 0, tHigh = 1;
  const Vec2 direction = Sub(b, a);
  if (!ClipParameterRange(a, direction, -limit, -limit, limit, limit, tLow, tHigh)) return false;
  // The origin is kept because a is overwritten before b is computed from it.
  const Vec2 origin = a;
  a = Add(origin, Scale(direction, tLow));
  b = Add(origin, Scale(direction, tHigh));
  return true;
}

std::vector<Vec2> SampleArc(Vec2 centre, double radius, double startAngle, double sweep) {
  // The angle step keeps the sagitta at a quarter pixel, as noted in VisibleArcParts; radius 200
  // gives step 0.1, so a full circle takes ceil(6.28 / 0.1) = 63 segments. The 1e-9 floor avoids
  // dividing by zero, and the count is kept between 8 and kMaxCircleSamples.
  const double step = std::sqrt(2 / std::max(radius, 1e-9));
  const int count = static_cast<int>(std::clamp(std::ceil(sweep / step), 8.0, static_cast<double>(kMaxCircleSamples)));
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(count) + 1);
  // count + 1 points, so the last lands exactly on start + sweep; on a full circle it repeats the
  // first point.
  for (int i = 0; i <= count; ++i) {
    const double angle = startAngle + sweep * i / count;
    points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return points;
}

// A closed shape given by vertices: drawn natively when it fits, clipped to the screen range
// otherwise.
void EmitPolygon(DrawSurface& surface, const std::vector<Vec2>& vertices) {
  // When every vertex is already in range, the polygon is used unchanged; otherwise it is clipped
  // to the square.
  const bool fits = std::all_of(vertices.begin(), vertices.end(),
                                [](const Vec2& p) { return std::fabs(p.x) <= kLimit && std::fabs(p.y) <= kLimit; });
  const std::vector<Vec2> clipped = fits ? vertices : ClipPolygonToSquare(vertices, kLimit);
  // Clipping can leave fewer than two vertices when the shape lies wholly outside; nothing is
  // drawn then.
  if (clipped.size() < 2) return;
  // Exact surfaces take real coordinates; the others get them rounded to screen points.
  if (surface.Exact()) {
    surface.PolygonExact(clipped);
    return;
  }
  const std::vector<ScreenPoint> screen = ToScreenPoints(clipped);
  surface.Polygon(screen);
}

void EmitOpenArc(DrawSurface& surface, Vec2 centre, double radius, double startAngle, double sweep) {
  // Each visible piece becomes its own polyline, so no line is drawn across the part that leaves
  // the square.
  for (const std::vector<Vec2>& part : VisibleArcParts(centre, radius, startAngle, sweep, kLimit)) {
    if (surface.Exact()) {
      surface.PolylineExact(part);
      continue;
    }
    const std::vector<ScreenPoint> screen = ToScreenPoints(part);
    surface.Polyline(screen);
  }
}

void EmitLine(DrawSurface& surface, Vec2 a, Vec2 b) {
  // Clipping first keeps the values passed to ToScreen within range.
  if (!ClipSegment(a, b, kLimit)) return;
  if (surface.Exact()) {
    surface.LineExact(a, b);
    return;
  }
  surface.Line(ToScreen(a.x), ToScreen(a.y), ToScreen(b.x), ToScreen(b.y));
}

// Shapes of each class, drawn with the surface's current pen and brush ------------------------

Rect16 PointBox(const DrawContext& context, const SketchObject& object, const Placement& placement) {
  const PointPayload& p = object.point();
  const Vec2 at = placement.Map({p.x, p.y});
  const int h = ToScreen(at.x), v = ToScreen(at.y), r = PointRadius(context, placement);
  return {Clamp(h - r), Clamp(v - r), Clamp(h + r + 1), Clamp(v + r + 1)};
}

void EmitStraight(DrawSurface& surface, const SketchObject& object, const Placement& placement) {
  const StraightPayload& s = object.straight();
  // The straight type comes from the base of the object's kind.
  const StraightType type = StraightTypeOfKind(KindInfoOf(object.kind).base);
  const bool segmentInRange = std::fabs(s.x1) <= kLimit && std::fabs(s.y1) <= kLimit && std::fabs(s.x2) <= kLimit &&
                              std::fabs(s.y2) <= kLimit;
  // On the screen, the ends already placed with the screen geometry are used, except for a segment
  // with an end outside kLimit, which falls through and is clipped here like all transformed
  // straights.
  if (!placement.transform && (type != StraightType::kSegment || segmentInRange)) {
    // Rays and lines run to the clip square, as the screen geometry placed their ends.
    surface.Line(s.drawnEnds[0].h, s.drawnEnds[0].v, s.drawnEnds[1].h, s.drawnEnds[1].v);
    return;
  }
  const Vec2 origin = placement.Map({s.x1, s.y1});
  const Vec2 direction = Sub(placement.Map({s.x2, s.y2}), origin);
  double tLow = 0, tHigh = 0;
  // StraightRange sets the parameter range for the type before clipping narrows it.
  StraightRange(type, tLow, tHigh);
  // A straight that misses the clip square draws nothing.
  if (!ClipParameterRange(origin, direction, -kStraightClipLimit, -kStraightClipLimit, kStraightClipLimit,
                          kStraightClipLimit, tLow, tHigh)) {
    return;
  }
  const Vec2 a = Add(origin, Scale(direction, tLow)), b = Add(origin, Scale(direction, tHigh));
  if (surface.Exact()) {
    surface.LineExact(a, b);
    return;
  }
  surface.Line(ToScreen(a.x), ToScreen(a.y), ToScreen(b.x), ToScreen(b.y));
}

void EmitCircle(DrawSurface& surface, const SketchObject& object, const Placement& placement, bool closed) {
  const CirclePayload& c = object.circle();
  const Vec2 centre = placement.Map({c.cx, c.cy});
  const double radius = placement.Length(c.radius);
  // Fitting circles use the exact call, or the ellipse in their box. Too large circles are sampled
  // into a closed polygon when they are filled and into open visible arcs when only outlined, so
  // no edge runs along the clip border.
  if (FitsNatively(centre, radius) && surface.Exact()) {
    surface.CircleExact(centre, radius);
  } else if (FitsNatively(centre, radius)) {
    surface.Ellipse(CircleBox(centre, radius));
  } else if (closed) {
    EmitPolygon(surface, SampleArc(centre, radius, 0, kTwoPi));
  } else {
    EmitOpenArc(surface, centre, radius, 0, kTwoPi);
  }
}

// Arcs run clockwise on the screen from the start point to the end point; the surface's arcs run
// counter-clockwise, so they are drawn from the end to the start.
void EmitArc(DrawSurface& surface, const SketchObject& object, const Placement& placement) {
  const ArcPayload& a = object.arc();
  const Vec2 start = placement.Map(a.start), end = placement.Map(a.end);
  // Only arc interiors close: a pie through the centre when the closure is radii, and a chord for
  // any other closure.
  const ArcClosure closure = object.objectClass == ObjectClass::kArcInterior
                                 ? (ArcClosureOf(object) == ArcClosure::kRadii ? ArcClosure::kRadii : ArcClosure::kChord)
                                 : ArcClosure::kNone;
  // With orientation 0, only the segment between the two ends is drawn.
  if (a.orientation == 0) {  // an arc that became straight: the segment between its ends
    EmitLine(surface, start, end);
    return;
  }
  const Vec2 centre = placement.Map({a.cx, a.cy});
  const double radius = placement.Length(a.radius);
  const double sweep = ArcSweep(a);
  // The exact arc call is used only for a sweep strictly between 0 and a full turn.
  if (FitsNatively(centre, radius) && surface.Exact() && sweep > 0 && sweep < kTwoPi) {
    surface.ArcExact(centre, radius, start, end, sweep, static_cast<int>(closure));
    return;
  }
  if (FitsNatively(centre, radius)) {
    const Rect16 box = CircleBox(centre, radius);
    // End and start are swapped because the surface's arcs turn the other way.
    const ScreenPoint from = Screen(end), to = Screen(start);
    switch (closure) {
      case ArcClosure::kNone: surface.Arc(box, from, to); break;
      case ArcClosure::kChord: surface.Chord(box, from, to); break;
      case ArcClosure::kRadii: surface.Pie(box, from, to); break;
    }
    return;
  }
  // A too large outline is drawn as its visible parts. A closed one is sampled, and for radii the
  // centre is appended so the polygon closes through it before clipping.
  if (closure == ArcClosure::kNone) {
    EmitOpenArc(surface, centre, radius, a.startAngle, sweep);
    return;
  }
  std::vector<Vec2> outline = SampleArc(centre, radius, a.startAngle, sweep);
  if (closure == ArcClosure::kRadii) outline.push_back(centre);
  EmitPolygon(surface, outline);
}

void EmitInteriorShape(DrawSurface& surface, const SketchObject& object, const Placement& placement) {
  switch (object.objectClass) {
    // Each vertex is mapped on its own; the polygon clipper then handles any that leave the range.
    case ObjectClass::kPolygonInterior: {
      std::vector<Vec2> vertices;
      vertices.reserve(object.polygon().vertices.size());
      for (const Vec2& v : object.polygon().vertices) vertices.push_back(placement.Map(v));
      EmitPolygon(surface, vertices);
      break;
    }
    case ObjectClass::kCircleInterior:
      EmitCircle(surface, object, placement, true);
      break;
    case ObjectClass::kArcInterior:
      EmitArc(surface, object, placement);
      break;
    // Other classes have no interior shape and draw nothing.
    default:
      break;
  }
}

// Drawing with the pen rule --------------------------------------------------------------------

void PaintPoint(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                const Placement& placement) {
  // With isPoint true, PenFor uses line style 1 (thin) whatever the object's own style is.
  Pen pen = PenFor(context, object, true);
  const Colour fill = FadedColour(context, object);
  // Unemphasised points are outlined in a darker shade of their fill; emphasised ones keep the
  // emphasis colour from PenFor.
  if (!(object.attributes & kAttrEmphasised)) pen.colour = Darker(fill);
  surface.SetPen(pen);
  // The filled brush form used by the interiors, as against the {0, true} brush the outline
  // painters set.
  surface.SetBrush({fill, false});
  if (surface.Exact()) {
    const PointPayload& p = object.point();
    surface.CircleExact(placement.Map({p.x, p.y}), PointRadius(context, placement));
    return;
  }
  surface.Ellipse(PointBox(context, object, placement));
}

void PaintStraight(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                   const Placement& placement) {
  surface.SetPen(PenFor(context, object, false));
  EmitStraight(surface, object, placement);
}

void PaintCircle(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                 const Placement& placement) {
  surface.SetPen(PenFor(context, object, false));
  // Circles and arcs are outlines here; their filled form is drawn by PaintInterior.
  surface.SetBrush({0, true});
  EmitCircle(surface, object, placement, false);
}

void PaintArc(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
              const Placement& placement) {
  surface.SetPen(PenFor(context, object, false));
  surface.SetBrush({0, true});
  EmitArc(surface, object, placement);
}

void PaintInterior(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                   const Placement& placement) {
  const Colour colour = InteriorColour(context, object);
  // The outline of an interior is thin in its own colour; emphasis switches it to the emphasis
  // colour and 2 wider.
  Pen outline{colour, ThinWidth(context), Pen::Style::kSolid};
  if (object.attributes & kAttrEmphasised) outline = {context.options.emphasisColour, outline.width + 2, Pen::Style::kSolid};
  const bool opaque = (object.attributes & kAttrOpaqueInterior) != 0;
  // Restores the interior mode, brush and pen after the shape, so later objects do not inherit
  // them.
  SavedSurface saved(surface);
  // Opaque interiors are copied; the others use the context's interior mode.
  surface.SetInteriorMode(opaque ? InteriorMode::kCopy : context.interiorMode);
  surface.SetBrush({colour, false});
  surface.SetPen(outline);
  EmitInteriorShape(surface, object, placement);
}

}  // namespace

Pen PenFor(const DrawContext& context, const SketchObject& object, bool isPoint) {
  Pen pen;
  pen.colour = FadedColour(context, object);
  const bool emphasised = (object.attributes & kAttrEmphasised) != 0;
  if (emphasised) pen.colour = context.options.emphasisColour;
  const int thin = ThinWidth(context);
  // Thick lines are three thin ones: 3 on the screen, three print widths in scaled output.
  const int thick = context.options.mode == DrawMode::kScreen ? 3 : 3 * thin;
  // Line style 0 is dotted, 2 is thick, and any other value is thin.
  const int style = isPoint ? 1 : object.lineStyle;
  pen.width = style == 2 ? thick : thin;
  // Emphasis adds 2 to whichever width was chosen, so a thick screen line becomes 5.
  if (emphasised) pen.width += 2;
  if (style == 0) {
    pen.style = Pen::Style::kDotted;
    // Dotted lines drop to the 0 pen unless the options keep the dashed width; this also undoes
    // the emphasis widening.
    if (!context.options.keepDashedWidth) pen.width = 0;
  }
  return pen;
}

Colour InteriorColour(const DrawContext& context, const SketchObject& object) {
  Colour colour = FadedColour(context, object);
  // With trace fading off, opaque interiors are faded a further halfway toward the background (k =
  // 10).
  if ((object.attributes & kAttrOpaqueInterior) && context.traceFadingOff) colour = FadeToward(colour, context.background, 10);
  return colour;
}

// Fills the interior's shape in one colour with copy mode and no pen, and restores the surface
// state afterwards.
void UnderpaintInterior(DrawSurface& surface, const SketchObject& object, const DrawTransform* transform, Colour colour) {
  SavedSurface saved(surface);
  surface.SetInteriorMode(InteriorMode::kCopy);
  surface.SetBrush({colour, false});
  surface.SetPen({colour, 0, Pen::Style::kNone});
  EmitInteriorShape(surface, object, Placement{transform});
}

void DrawPoint(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  PaintPoint(surface, context, object, {});
}
// Selection functions set no pen or brush; the caller prepares them.
void DrawPointSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  surface.Ellipse(PointBox(context, object, {}));
}
void DrawPointTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                          const DrawTransform& transform) {
  PaintPoint(surface, context, object, Placement{&transform});
}

void DrawStraight(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  PaintStraight(surface, context, object, {});
}
void DrawStraightSelection(DrawSurface& surface, const DrawContext&, const SketchObject& object) {
  EmitStraight(surface, object, {});
}
void DrawStraightTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                             const DrawTransform& transform) {
  PaintStraight(surface, context, object, Placement{&transform});
}

void DrawCircle(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  PaintCircle(surface, context, object, {});
}
void DrawCircleSelection(DrawSurface& surface, const DrawContext&, const SketchObject& object) {
  EmitCircle(surface, object, {}, false);
}
void DrawCircleTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                           const DrawTransform& transform) {
  PaintCircle(surface, context, object, Placement{&transform});
}

void DrawArc(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  PaintArc(surface, context, object, {});
}
void DrawArcSelection(DrawSurface& surface, const DrawContext&, const SketchObject& object) {
  EmitArc(surface, object, {});
}
void DrawArcTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                        const DrawTransform& transform) {
  PaintArc(surface, context, object, Placement{&transform});
}

void DrawInterior(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  PaintInterior(surface, context, object, {});
}
void DrawInteriorSelection(DrawSurface& surface, const DrawContext&, const SketchObject& object) {
  EmitInteriorShape(surface, object, {});
}
void DrawInteriorTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                             const DrawTransform& transform) {
  PaintInterior(surface, context, object, Placement{&transform});
}

// Clips against one border of the square at a time (the Sutherland–Hodgman method), keeping a
// closed polygon.
std::vector<Vec2> ClipPolygonToSquare(const std::vector<Vec2>& polygon, double limit) {
  // One border at a time: keep the inside part of every edge, adding the crossing points.
  struct Border {
    int axis;     // 0: x, 1: y
    double sign;  // inside when sign * coordinate <= limit
  };
  // The four borders are x <= limit, -x <= limit, y <= limit and -y <= limit.
  constexpr Border kBorders[4] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}};
  std::vector<Vec2> current = polygon, next;
  for (const Border& border : kBorders) {
    // Once every vertex has been dropped, the remaining borders cannot add any.
    if (current.empty()) break;
    auto coordinate = [&](const Vec2& p) { return border.sign * (border.axis == 0 ? p.x : p.y); };
    auto inside = [&](const Vec2& p) { return coordinate(p) <= limit; };
    next.clear();
    for (std::size_t i = 0; i < current.size(); ++i) {
      const Vec2& a = current[i];
      // The modulo closes the polygon with the edge from the last vertex to the first.
      const Vec2& b = current[(i + 1) % current.size()];
      const bool aIn = inside(a), bIn = inside(b);
      if (aIn) next.push_back(a);
      if (aIn != bIn) {
        // aIn != bIn means the two coordinates differ, so the division is safe; with limit 10, a
        // at 5 and b at 15, t = 0.5.
        const double t = (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
        next.push_back(Add(a, Scale(Sub(b, a), t)));
      }
    }
    // Swapping reuses both buffers; the clipped result feeds the next border.
    std::swap(current, next);
  }
  return current;
}

std::vector<std::vector<Vec2>> VisibleArcParts(Vec2 centre, double radius, double startAngle, double sweep,
                                               double limit) {
  std::vector<std::vector<Vec2>> parts;
  // The !(x > 0) tests also reject NaN, so degenerate or non-finite input gives no parts.
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !(sweep > 0))
    return parts;
  // Offsets from the start angle where the circle crosses the square's border cut the arc into
  // pieces that lie wholly inside or wholly outside.
  std::vector<double> cuts{0, sweep};
  // The corners are in order, so edges i to i + 1 trace the square's border.
  const Vec2 corners[4] = {{-limit, -limit}, {limit, -limit}, {limit, limit}, {-limit, limit}};
  for (int i = 0; i < 4; ++i) {
    Vec2 crossings[2];
    const int count = CircleSegmentCrossings(centre, radius, corners[i], corners[(i + 1) % 4], crossings);
    for (int k = 0; k < count; ++k) {
      // The offset is measured from the start angle and moved into [0, 2π); for a start of 1.0 and
      // a crossing at 0.5, -0.5 becomes about 5.78.
      double offset = std::fmod(std::atan2(crossings[k].y - centre.y, crossings[k].x - centre.x) - startAngle, kTwoPi);
      if (offset < 0) offset += kTwoPi;
      // Only crossings within the sweep cut the arc.
      if (offset < sweep) cuts.push_back(offset);
    }
  }
  // After sorting, consecutive cuts bound the pieces; duplicate cuts make zero-length pieces that
  // are skipped below.
  std::sort(cuts.begin(), cuts.end());
  const double step = std::sqrt(2 / radius);  // the sagitta radius * step^2 / 8 is a quarter pixel
  double partEnd = -1;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double from = cuts[i], to = cuts[i + 1];
    if (to - from <= 0) continue;
    const double middle = startAngle + (from + to) / 2;
    const Vec2 probe{centre.x + radius * std::cos(middle), centre.y + radius * std::sin(middle)};
    // The midpoint of a piece decides whether all of it is inside, since no crossing lies between
    // its cuts.
    if (std::fabs(probe.x) > limit || std::fabs(probe.y) > limit) continue;
    // Uses the same angle step as SampleArc, with at least 1 and at most kMaxPartSamples segments
    // per piece.
    const int count = static_cast<int>(std::clamp(std::ceil((to - from) / step), 1.0, static_cast<double>(kMaxPartSamples)));
    // A visible piece that starts where the last visible one ended joins it; j starts at 1 so the
    // shared point is not repeated. partEnd starts at -1, so the first piece always opens a new
    // part.
    const bool continues = !parts.empty() && partEnd == from;
    if (!continues) parts.emplace_back();
    std::vector<Vec2>& part = parts.back();
    for (int j = continues ? 1 : 0; j <= count; ++j) {
      const double angle = startAngle + from + (to - from) * j / count;
      part.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    partEnd = to;
  }
  return parts;
}

// --- Action buttons ------------------------------------------------------------------------------
// A bevelled box: the colour swatch at the left, a grey face (darker while it looks pressed), white
// and black bevel lines (swapped while pressed) and the label one line long.

namespace {

// Width of the colour swatch at the left, which the face hit test leaves out.
constexpr int kButtonSwatch = 7;
// Space between the box's left edge and the label, also added after the label when the box is
// widened.
constexpr int kButtonLabelIndent = 9;

bool LooksPressed(const SketchObject& object) {
  const ButtonPayload* b = ButtonIf(object.payload);
  if (b == nullptr) return false;
  // Pressed when being active and being inverted disagree; for example, an inverted button with no
  // activations looks pressed.
  return (b->activeCount > 0) != b->inverted;
}

// The same fades as for other objects, without the edited-object case.
Colour FadedButtonColour(const DrawContext& context, const SketchObject& object, Colour colour) {
  if (object.attributes & kAttrCurrentFade) colour = FadeToward(colour, context.background, context.options.fadeLevel);
  if (object.attributes & kAttrStrongFade) colour = FadeToward(colour, context.background, 15);
  return colour;
}

// The box holds the label as this surface sets it, should its fonts measure wider than the ones
// the bounds were measured with. Leaves the label's font selected.
Rect16 DrawnButtonBox(DrawSurface& surface, const SketchObject& object, const Rect16& bounds, const FontSpec& font,
                      int textOffset) {
  surface.SelectFont(font);
  const FontMetrics metrics = surface.Metrics();
  Rect16 box = bounds;
  // Clamps to ±30000 before narrowing, so a long label cannot wrap the coordinate.
  const auto c16 = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -30000, 30000)); };
  // The box only grows: left 10, indent 9 and a text width of 50 give a right edge of at least 10
  // + 9 + 50 + 9 - 1 = 77.
  box.right = std::max(box.right, c16(box.left + textOffset + surface.TextWidth(object.label.text) + textOffset - 1));
  // The height covers one line of the selected font plus 6.
  box.bottom = std::max(box.bottom, c16(box.top + metrics.ascent + metrics.descent + 6));
  return box;
}

void DrawButtonBox(DrawSurface& surface, const DrawContext& context, const SketchObject& object, const Rect16& bounds,
                   const FontSpec& font, int textOffset) {
  const bool pressed = LooksPressed(object);
  const auto faded = [&](Colour c) { return FadedButtonColour(context, object, c); };
  // Paired with the Restore at the end; it also undoes the font that DrawnButtonBox leaves
  // selected for the metrics and the label.
  surface.Save();
  const Rect16 box = DrawnButtonBox(surface, object, bounds, font, textOffset);
  const FontMetrics metrics = surface.Metrics();
  // A lighter grey face when raised, a darker one when pressed.
  surface.FillRect(box, faded(pressed ? Rgb(128, 128, 128) : Rgb(192, 192, 192)));
  // The swatch is cut at the box's right edge when the box is narrower than the swatch.
  const Rect16 swatch{box.left, box.top, static_cast<std::int16_t>(std::min<int>(box.left + kButtonSwatch, box.right)),
                      box.bottom};
  surface.FillRect(swatch, faded(object.colour));
  const Colour light = faded(Rgb(255, 255, 255)), dark = faded(Rgb(0, 0, 0));
  const int right = box.right - 1, bottom = box.bottom - 1;
  // Top and left edges are light and bottom and right are dark when raised; pressing swaps them.
  surface.SetPen({pressed ? dark : light, 0, Pen::Style::kSolid});
  surface.Line(box.left, box.top, right, box.top);
  surface.Line(box.left, box.top, box.left, bottom);
  surface.SetPen({pressed ? light : dark, 0, Pen::Style::kSolid});
  surface.Line(box.left, bottom, right, bottom);
  surface.Line(right, box.top, right, bottom);
  // The label style's colour (components stored plus one), or black when it names none.
  const MfsStyle& style = object.textStyle;
  // A stored red of 1 means component 0; a red of 0 means the style names no colour.
  const Colour text = style[MfsStyle::kRed] > 0 ? Rgb(style[MfsStyle::kRed] - 1, style[MfsStyle::kGreen] - 1,
                                                      style[MfsStyle::kBlue] - 1)
                                                 : Rgb(0, 0, 0);
  surface.SetTextColour(faded(text));
  // A pressed label moves one pixel right and down.
  const int shift = pressed ? 1 : 0;
  // Centres one line of text vertically in the box.
  const int top = box.top + (box.bottom - box.top - metrics.ascent - metrics.descent) / 2;
  surface.DrawText(box.left + textOffset + shift, top + shift, object.label.text);
  surface.Restore();
}

}  // namespace

void DrawActionButton(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  DrawButtonBox(surface, context, object, object.bounds, FontForStyle(object.textStyle), kButtonLabelIndent);
}

void DrawActionButtonSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  surface.Save();
  const Rect16 b = DrawnButtonBox(surface, object, object.bounds, FontForStyle(object.textStyle), kButtonLabelIndent);
  // The selection frame is drawn 3 pixels outside the widened box with a 3-wide pen and no fill.
  surface.SetPen({context.selection, 3, Pen::Style::kSolid});
  surface.SetBrush({0, true});
  const auto c = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -30000, 30000)); };
  surface.Rectangle({c(b.left - 3), c(b.top - 3), c(b.right + 3), c(b.bottom + 3)});
  surface.Restore();
}

void DrawActionButtonTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                                 const DrawTransform& transform) {
  // Only the two corners are mapped; the font size and the label indent are scaled by
  // transform.scale, so an indent of 9 at scale 2 becomes 18.
  const Vec2 a = transform.Apply({static_cast<double>(object.bounds.left), static_cast<double>(object.bounds.top)});
  const Vec2 b = transform.Apply({static_cast<double>(object.bounds.right), static_cast<double>(object.bounds.bottom)});
  const auto c = [](double v) { return static_cast<std::int16_t>(std::clamp(std::lround(v), -30000L, 30000L)); };
  const Rect16 box{c(a.x), c(a.y), c(b.x), c(b.y)};
  DrawButtonBox(surface, context, object, box, FontForStyle(object.textStyle, transform.scale),
                static_cast<int>(std::lround(kButtonLabelIndent * transform.scale)));
}

// Right and bottom are exclusive. The test uses the stored bounds, not the box widened for
// drawing.
bool HitActionButtonPoint(const SketchObject& object, int h, int v) {
  const Rect16& b = object.bounds;
  return h >= b.left && h < b.right && v >= b.top && v < b.bottom;
}

bool HitActionButtonRect(const SketchObject& object, const Rect16& rect) { return RectsIntersect(object.bounds, rect); }

// The face starts after the swatch, so a click on the swatch is not a click on the face.
bool HitActionButtonFace(const SketchObject& object, int h, int v) {
  const Rect16& b = object.bounds;
  return h >= b.left + kButtonSwatch && h < b.right && v >= b.top && v < b.bottom;
}

}  // namespace plinthora
