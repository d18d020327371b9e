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
// Anti-aliasing (SetAntialiasing) draws outlines through pixel centres, so that one-pixel lines
// stay one pixel wide. A sketch draws thousands of objects per frame while dragging, so two
// common shapes take short cuts on images of 32-bit pixels: one-pixel solid lines in copy mode
// are written straight into the image (Bresenham's lines, or Wu's when anti-aliased), within the
// painter's clip rectangle as it is when the surface is made; small ellipses (points and their
// halos) are stamped from pictures drawn once per look.
//
// Fonts are made once per look and device resolution and kept with their metrics, the widths of
// the texts measured in them and the shaped glyphs of the texts drawn in them, so labels redrawn
// frame after frame are neither measured nor shaped again.
//
// The painter needs a QGuiApplication (the "offscreen" platform serves headless use).

#include <memory>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QPainter>

#include "display/draw_surface.h"

namespace plinthora {

class QtDrawSurface : public DrawSurface {
 public:
  explicit QtDrawSurface(QPainter& painter);

  void SetAntialiasing(bool on);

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

  // A font made for a look, with its metrics and the texts measured and shaped in it (kept by the
  // surface's font cache).
  struct FontEntry;

 private:
  struct State {
    QColor textColour;
    std::shared_ptr<FontEntry> font;         // the selected font; none: the painter's own
    std::shared_ptr<FontEntry> painterFont;  // the font the painter has (none: not one of ours)
    InteriorMode mode = InteriorMode::kCopy;
    Pen pen;
    Brush brush{0, true};
  };

  // The arc angles Qt wants (sixteenths of a degree, counter-clockwise) for the rays from the
  // centre of `box` through `start` and `end`.
  static void ArcAngles(const Rect16& box, ScreenPoint start, ScreenPoint end, int& startAngle, int& spanAngle);
  void ApplyMode();
  // The box Qt outlines an ellipse in, shifted to pixel centres when anti-aliased.
  [[nodiscard]] QRectF OutlineBox(const Rect16& box) const;
  [[nodiscard]] QPointF At(int x, int y) const { return QPointF(x + offset_, y + offset_); }
  // Stamps a small ellipse from its cached picture; false when it must be drawn.
  bool StampEllipse(const Rect16& box);
  // Writes a one-pixel solid line into the image; false when the painter must draw it.
  bool RasterLine(int x1, int y1, int x2, int y2);
  // Gives the painter the selected font when it does not have it yet.
  void ApplyFont();

  QPainter& painter_;
  State state_;
  std::vector<State> saved_;
  bool antialias_ = false;
  QImage* image_ = nullptr;  // the painter's device when lines can be written into it
  QRect deviceClip_;         // the pixels the painter may change, in device coordinates
  double offset_ = 0;  // 0.5 when anti-aliased: outlines run through pixel centres
};

}  // namespace plinthora
