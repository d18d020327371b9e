/*
 * Draws axes with their tick marks and numbers, draws coordinate-system grids, and works out the
 * screen bounds of both. DrawAxis first draws the underlying straight object. It then walks the
 * tick indices that fall inside the visible area, marking every markPeriod-th tick and numbering
 * every numberPeriod-th one except the origin. RefreshAxis widens the straight object's bounds so
 * that marks and numbers fall inside the area that gets redrawn. DrawCoordinateSystem reads grid
 * steps that are already stored on the payload and limits itself to the index range of lines
 * inside the visible area.
 */
#include "values/coordinate_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/class_draw.h"
#include "geometry/straight.h"
#include "values/coordinate_systems.h"
#include "values/number_format.h"

namespace plinthora {

namespace {

// Marks reach this far across the axis on either side; numbers keep this gap from a mark's end.
constexpr int kMarkHalfLength = 4;
constexpr int kNumberGap = 2;
constexpr int kNumberHeight = 12;
// Room the numbers take beside an axis: a row under the x axis, a column left of the y axis.
constexpr int kNumberRowRoom = kMarkHalfLength + kNumberGap + kNumberHeight + 2;
constexpr int kNumberColumnRoom = 60;
constexpr int kGridDotDiameter = 5;
// More grid lines than this across the window means the grid would be a solid fill: skip it.
constexpr double kMostGridLines = 2000;

// Clamps to ±30000 before rounding, so infinite or huge coordinates still give an int that fits
// the 16-bit rectangles and lines; halves round away from zero, so 2.5 gives 3.
int Round(double value) { return static_cast<int>(std::lround(std::clamp(value, -30000.0, 30000.0))); }

// Only the first child holding a coordinate-system payload decides; an axis with no such child
// counts as non-polar.
bool OnPolarSystem(const SketchObject& axis) {
  for (const SketchObject* child : axis.children)
    if (const CoordinateSystemPayload* system = CoordinateSystemIf(child->payload)) return system->gridType == kGridPolar;
  return false;
}

FontSpec TickFont(int height) {
  FontSpec font;
  font.face = "Helvetica";
  font.height = height;
  return font;
}

}  // namespace

// Tick positions come from the payload's tickSpacing, markPeriod and numberPeriod, so the axis
// must be recomputed before it is drawn; numbers show the offset divided by unitLength, in units.
void DrawAxis(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  DrawStraight(surface, context, object);
  const StraightPayload& axis = object.straight();
  // The negated comparisons also reject NaN; with any of these unset, only the line is drawn.
  if (!(axis.tickSpacing > 0) || !(axis.unitLength > 0) || axis.markPeriod <= 0 || axis.numberPeriod <= 0) return;
  const Rect16& area = context.visibleArea;
  const bool horizontal = axis.horizontal != 0;
  // Tick k sits at origin + k * spacing along the axis (upwards for the y axis).
  const double along = horizontal ? axis.originX : axis.originY;
  // Distances from the origin to each window edge along the axis's positive direction; for the y
  // axis the bottom edge is the low end because screen y grows downwards.
  const double low = horizontal ? area.left - along : along - area.bottom;
  const double high = horizontal ? area.right - along : along - area.top;
  // Example: origin x 100, window 0..400 and spacing 5 give low -100 and high 300, so ticks -20
  // through 60.
  const long long first = static_cast<long long>(std::ceil(low / axis.tickSpacing));
  const long long last = static_cast<long long>(std::floor(high / axis.tickSpacing));
  // Keeps a tiny spacing from producing an enormous loop; such an axis draws its line but no
  // ticks.
  if (last - first > 20000) return;
  Pen thin = PenFor(context, object, true);
  surface.SetPen(thin);
  // On a polar system, numbers on the negative side are drawn without their minus sign.
  const bool absolute = OnPolarSystem(object);
  const int across = horizontal ? Round(axis.originY) : Round(axis.originX);
  const FontSpec font = TickFont(kNumberHeight);
  const FontSpec small = TickFont(kNumberHeight - 3);
  surface.SetTextColour(thin.colour);
  for (long long k = first; k <= last; ++k) {
    // For a negative k the C++ remainder is zero exactly when k is a multiple, so ticks below the
    // origin follow the same periods.
    if (k % axis.markPeriod != 0) continue;
    const double offset = static_cast<double>(k) * axis.tickSpacing;
    const int at = horizontal ? Round(axis.originX + offset) : Round(axis.originY - offset);
    if (horizontal) surface.Line(at, across - kMarkHalfLength, at, across + kMarkHalfLength);
    else surface.Line(across - kMarkHalfLength, at, across + kMarkHalfLength, at);
    if (k == 0 || k % axis.numberPeriod != 0) continue;
    double value = offset / axis.unitLength;
    if (absolute) value = std::fabs(value);
    const TickLabel label = TickLabelText(value);
    // Reselected for every number, because drawing an exponent leaves the smaller font selected.
    surface.SelectFont(font);
    const FontMetrics metrics = surface.Metrics();
    const int mantissaWidth = surface.TextWidth(label.mantissa);
    int exponentWidth = 0;
    if (!label.exponent.empty()) {
      surface.SelectFont(small);
      exponentWidth = surface.TextWidth(label.exponent) + 2;
      surface.SelectFont(font);
    }
    const int width = mantissaWidth + exponentWidth;
    int x = 0, y = 0;  // top-left of the mantissa
    // An x-axis number is centred below its mark; a y-axis number ends just left of the mark and
    // is centred on it vertically.
    if (horizontal) {
      x = at - width / 2;
      y = across + kMarkHalfLength + kNumberGap;
    } else {
      x = across - kMarkHalfLength - kNumberGap - width;
      y = at - (metrics.ascent + metrics.descent) / 2;
    }
    // DrawText takes a baseline, so the top y moves down by the ascent; the exponent's baseline
    // sits half an ascent higher, two pixels right of the mantissa.
    surface.DrawText(x, y + metrics.ascent, label.mantissa);
    if (!label.exponent.empty()) {
      surface.SelectFont(small);
      surface.DrawText(x + mantissaWidth + 2, y + metrics.ascent / 2, label.exponent);
    }
  }
}

// Runs after RefreshStraight so the widening applies to fresh bounds; extentBounds gets the same
// widened rectangle.
void RefreshAxis(SketchObject& object) {
  RefreshStraight(object);
  const StraightPayload& axis = object.straight();
  Rect16& b = object.bounds;
  // Empty bounds stay empty instead of being widened into a small rectangle.
  if (b.IsEmpty()) return;
  const auto widen = [](std::int16_t value, int by) {
    return static_cast<std::int16_t>(std::clamp(value + by, -32768, 32767));
  };
  // A y axis takes the 60-pixel number column on its left, and an x axis takes the 20-pixel row (4
  // + 2 + 12 + 2) below it; every other side gets the half mark plus one pixel.
  b.left = widen(b.left, -(axis.horizontal ? kMarkHalfLength + 1 : kNumberColumnRoom));
  b.right = widen(b.right, kMarkHalfLength + 1);
  b.top = widen(b.top, -(kMarkHalfLength + 1));
  b.bottom = widen(b.bottom, axis.horizontal ? kNumberRowRoom : kMarkHalfLength + 1);
  object.extentBounds = b;
}

// Draws nothing without a system payload, with the grid hidden, or while the grid steps are not
// positive.
void DrawCoordinateSystem(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  const CoordinateSystemPayload* system = CoordinateSystemIf(object.payload);
  if (system == nullptr || !system->gridShown || !(system->gridStepX > 0) || !(system->gridStepY > 0)) return;
  const Rect16& area = context.visibleArea;
  const Pen pen = PenFor(context, object, true);
  surface.SetPen(pen);
  const double left = area.left, right = area.right, top = area.top, bottom = area.bottom;
  if (system->gridType != kGridPolar) {
    // Line i lies at ox + i * gridStepX; doubles keep huge index ranges from overflowing before
    // the kMostGridLines check.
    const double i0 = std::ceil((left - system->ox) / system->gridStepX);
    const double i1 = std::floor((right - system->ox) / system->gridStepX);
    const double j0 = std::ceil((top - system->oy) / system->gridStepY);
    const double j1 = std::floor((bottom - system->oy) / system->gridStepY);
    if (i1 - i0 > kMostGridLines || j1 - j0 > kMostGridLines) return;
    const int style = object.lineStyle;
    // A style outside 0..2 draws no grid.
    if (style == 1 || style == 2) {
      for (double i = i0; i <= i1; ++i) {
        const int x = Round(system->ox + i * system->gridStepX);
        surface.Line(x, area.top, x, area.bottom);
      }
      for (double j = j0; j <= j1; ++j) {
        const int y = Round(system->oy + j * system->gridStepY);
        surface.Line(area.left, y, area.right, y);
      }
    }
    if (style == 0 || style == 2) {
      // On screen, dots keep a fixed size; other modes scale them by the output transform. At
      // scale 1, half = Round(2.5) = 3, so a dot spans x-3 to x+4.
      const double scale = context.options.mode == DrawMode::kScreen ? 1 : context.options.transform.scale;
      const int half = std::max(1, Round(kGridDotDiameter * scale / 2));
      surface.SetBrush({pen.colour, false});
      for (double i = i0; i <= i1; ++i)
        for (double j = j0; j <= j1; ++j) {
          const int x = Round(system->ox + i * system->gridStepX);
          const int y = Round(system->oy + j * system->gridStepY);
          surface.Ellipse(Rect16{static_cast<std::int16_t>(x - half), static_cast<std::int16_t>(y - half),
                                 static_cast<std::int16_t>(x + half + 1), static_cast<std::int16_t>(y + half + 1)});
        }
    }
    return;
  }
  // Polar: circles at multiples of the radial step out to the farthest visible corner, and lines
  // through the origin every 15 degrees across the window.
  const double farX = std::max(std::fabs(left - system->ox), std::fabs(right - system->ox));
  // reach is the distance from the origin to the farthest window corner, so circles and rays cover
  // the window even with the origin outside it; origin (100, 100) in a 400 by 300 window gives
  // 300, 200 and a reach of about 360.6.
  const double farY = std::max(std::fabs(top - system->oy), std::fabs(bottom - system->oy));
  const double reach = std::hypot(farX, farY);
  const double step = system->gridStepX;
  if (reach / step > kMostGridLines) return;
  surface.SetBrush({0, true});
  for (double r = step; r <= reach; r += step) {
    // Circles are spaced by gridStepX; unequal steps make them ellipses whose vertical radius is
    // scaled by gridStepY / gridStepX.
    const double rx = r, ry = r * system->gridStepY / system->gridStepX;
    // Stops before a radius leaves the range the int16 ellipse rectangle can hold.
    if (rx > 30000 || ry > 30000) break;
    surface.Ellipse(Rect16{static_cast<std::int16_t>(Round(system->ox - rx)), static_cast<std::int16_t>(Round(system->oy - ry)),
                           static_cast<std::int16_t>(Round(system->ox + rx)), static_cast<std::int16_t>(Round(system->oy + ry))});
  }
  // Twelve lines at k * 15 degrees, from 0 to 165, each drawn through the origin both ways, give
  // rays every 15 degrees; dy is negated because screen y grows downwards.
  for (int k = 0; k < 12; ++k) {
    const double angle = k * std::numbers::pi / 12;
    const double dx = std::cos(angle) * reach, dy = -std::sin(angle) * reach;
    surface.Line(Round(system->ox - dx), Round(system->oy - dy), Round(system->ox + dx), Round(system->oy + dy));
  }
}

// Matches the fixed bounds RecomputeCoordinateSystem sets, so the grid is redrawn wherever the
// window shows.
void RefreshCoordinateSystem(SketchObject& object) {
  object.bounds = object.extentBounds = Rect16{-20000, -20000, 20000, 20000};
}

bool HitCoordinateSystemPoint(const SketchObject&, int, int) { return false; }
bool HitCoordinateSystemRect(const SketchObject&, const Rect16&) { return false; }

}  // namespace plinthora
