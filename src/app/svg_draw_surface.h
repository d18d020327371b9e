#pragma once
// The engine's drawing surface as an SVG picture. Every operation becomes one element in device
// pixels (y down, as the engine draws); pens keep their widths and dash pattern (6 on, 4 off, in
// pen widths), interiors combined by AND or OR with what lies beneath use the multiply and
// screen blend modes (the same colours wherever the components are 0 or 255), and texts are
// text elements measured with Qt's font metrics so that layout matches the screen.
//
// Measuring needs a QGuiApplication (the "offscreen" platform serves headless use).

#include <sstream>
#include <string>
#include <vector>

#include <QFont>

#include "display/draw_surface.h"

namespace plinthora {

class SvgDrawSurface : public DrawSurface {
 public:
  SvgDrawSurface(int width, int height, Colour background);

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

  // The sketch's geometry at its exact coordinates (to a thousandth of a pixel).
  [[nodiscard]] bool Exact() const override { return true; }
  void LineExact(Vec2 a, Vec2 b) override;
  void PolylineExact(std::span<const Vec2> points) override;
  void PolygonExact(std::span<const Vec2> points) override;
  void CircleExact(Vec2 centre, double radius) override;
  void ArcExact(Vec2 centre, double radius, Vec2 from, Vec2 to, double sweep, int closure) override;

  void SelectFont(const FontSpec& font) override;
  [[nodiscard]] FontMetrics Metrics() override;
  [[nodiscard]] int TextWidth(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text) override;
  void SetTextColour(Colour colour) override;

  void BeginObjectComment(std::uint64_t id) override;
  void EndObjectComment(std::uint64_t id) override;

  // The whole document, closed.
  [[nodiscard]] std::string Finish() const;

 private:
  struct State {
    Pen pen;
    Brush brush{0, true};
    InteriorMode mode = InteriorMode::kCopy;
    FontSpec font;
    Colour textColour = 0;
  };

  enum class Paint { kStroke, kFill, kFillAndStroke };
  [[nodiscard]] std::string Style(Paint paint) const;
  // The arc of the ellipse in `box` from the ray through `start` counter-clockwise (on the screen)
  // to the ray through `end`, as path data beginning with a move to the arc's start.
  [[nodiscard]] static std::string ArcPath(const Rect16& box, ScreenPoint start, ScreenPoint end, bool& empty);

  int width_, height_;
  State state_;
  std::vector<State> saved_;
  QFont font_;
  std::ostringstream body_;
};

}  // namespace plinthora
