#pragma once
// The engine's drawing surface on a QPainter: the desktop program's views, the command-line
// renderer and the tests draw through it. Pens (solid, dotted 6 on / 4 off, none), brushes,
// interior modes as raster operations, polygons, ellipses, arcs, pies and chords, filled and
// inverted rectangles, fonts with their metrics, and text.
//
// Fonts: the program's font faces are mapped to families that a Linux desktop has (DejaVu is
// always there); the symbol font is drawn with DejaVu Sans, the engine having already mapped
// symbol codes to Unicode characters. Pixel sizes are capped at 1000.
//
// The painter needs a QGuiApplication (the "offscreen" platform serves headless use).

#include <vector>

#include <QColor>
#include <QFont>
#include <QPainter>

#include "display/draw_surface.h"

namespace plinthora {

class QtDrawSurface : public DrawSurface {
 public:
  explicit QtDrawSurface(QPainter& painter);

  void Save() override;
  void Restore() override;

  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetInteriorMode(InteriorMode mode) override;

  void Line(int x1, int y1, int x2, int y2) override;
  void Polyline(std::span<const ScreenPoint> points) override;
  void Polygon(std::span<const ScreenPoint> points) override;
  void Rectangle(const Rect16& rect) override;
  void Ellipse(const Rect16& box) override;
  void Arc(const Rect16& box, ScreenPoint start, ScreenPoint end) override;
  void Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) override;
  void Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) override;
  void FillRect(const Rect16& rect, Colour colour) override;
  void InvertRect(const Rect16& rect) override;

  void SelectFont(const FontSpec& font) override;
  [[nodiscard]] FontMetrics Metrics() override;
  [[nodiscard]] int TextWidth(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text) override;
  void SetTextColour(Colour colour) override;

  // The Qt font a font spec selects (also used by the program's font dialogs).
  [[nodiscard]] static QFont FontFor(const FontSpec& font);
  [[nodiscard]] static QColor ColourOf(Colour colour);

 private:
  struct State {
    QColor textColour;
    InteriorMode mode = InteriorMode::kCopy;
  };

  // The arc angles Qt wants (sixteenths of a degree, counter-clockwise) for the rays from the
  // centre of `box` through `start` and `end`.
  static void ArcAngles(const Rect16& box, ScreenPoint start, ScreenPoint end, int& startAngle, int& spanAngle);
  void ApplyMode();

  QPainter& painter_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace plinthora
