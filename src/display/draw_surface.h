#pragma once
// The drawing surface the engine draws on. The platform (the Qt shell, an image renderer, a
// recording test surface) implements it. Coordinates are integer device pixels with y growing
// downwards; the engine rounds and clamps every coordinate to -30000..30000 before handing it over.
// Texts are UTF-8.
//
// New operations are added with a default body, so every implementation keeps compiling.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/geometry_types.h"
#include "core/options.h"

namespace plinthora {

// A pen. Dotted pens are drawn with a dash pattern of 6 units on, 4 units off (units of the pen
// width, one device pixel for width 0), starting at offset 0.
struct Pen {
  enum class Style : std::uint8_t { kSolid, kDotted, kNone };
  Colour colour = 0;
  int width = 0;  // 0: one device pixel
  Style style = Style::kSolid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  Colour colour = 0;
  bool none = false;  // no fill
  friend bool operator==(const Brush&, const Brush&) = default;
};

// How fills combine with what is already drawn (until changed or restored).
enum class InteriorMode : std::uint8_t {
  kCopy,   // plain copy (opaque)
  kMask,   // bitwise AND of colours (light backgrounds)
  kMerge,  // bitwise OR of colours (dark backgrounds)
};

struct FontSpec {
  std::string face;      // face name; the surface substitutes a font it has
  int charset = 0;
  int height = 12;       // character height in pixels (at least 1)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int characterWidth = 0;  // 0: the font's normal width; otherwise the average character width
  bool symbol = false;   // the math symbol font
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct FontMetrics {
  int ascent = 0;           // internal leading included
  int descent = 0;
  int internalLeading = 0;
  int averageWidth = 0;
};

class DrawSurface {
 public:
  virtual ~DrawSurface() = default;

  // Save and Restore keep pen, brush, interior mode, font, text colour and clip.
  virtual void Save() = 0;
  virtual void Restore() = 0;

  virtual void SetPen(const Pen& pen) = 0;
  virtual void SetBrush(const Brush& brush) = 0;
  virtual void SetInteriorMode(InteriorMode) {}

  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Polyline(std::span<const ScreenPoint> points) {
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1].h, points[i - 1].v, points[i].h, points[i].v);
  }
  // Filled with the brush and outlined with the pen.
  virtual void Polygon(std::span<const ScreenPoint> points) = 0;
  virtual void Rectangle(const Rect16& rect) {
    const ScreenPoint corners[4] = {{rect.left, rect.top}, {static_cast<std::int16_t>(rect.right - 1), rect.top},
                                    {static_cast<std::int16_t>(rect.right - 1), static_cast<std::int16_t>(rect.bottom - 1)},
                                    {rect.left, static_cast<std::int16_t>(rect.bottom - 1)}};
    Polygon(corners);
  }
  // The ellipse inscribed in `box` (right and bottom exclusive), filled and outlined.
  virtual void Ellipse(const Rect16& box) = 0;
  // The arc of the ellipse inscribed in `box`, counter-clockwise on the screen from the ray through
  // `start` to the ray through `end`. `Pie` closes it through the centre, `Chord` through its ends.
  virtual void Arc(const Rect16& box, ScreenPoint start, ScreenPoint end) = 0;
  virtual void Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) { Arc(box, start, end); }
  virtual void Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) { Arc(box, start, end); }
  virtual void FillRect(const Rect16& rect, Colour colour) = 0;
  virtual void InvertRect(const Rect16&) {}

  // Exact geometry. A surface that keeps fractions of a pixel (a vector picture) answers true, and
  // the drawings of the sketch's points, straight objects, circles, arcs and interiors then give it
  // these figures with unrounded coordinates in place of the integer forms above. An arc runs
  // clockwise on the screen from `from` to `to`, `sweep` radians (0 < sweep < 2 pi) about `centre`;
  // `closure` 1 closes it through its ends, 2 through the centre, 0 leaves it open.
  [[nodiscard]] virtual bool Exact() const { return false; }
  virtual void LineExact(Vec2, Vec2) {}
  virtual void PolylineExact(std::span<const Vec2>) {}
  virtual void PolygonExact(std::span<const Vec2>) {}
  virtual void CircleExact(Vec2, double) {}
  virtual void ArcExact(Vec2, double, Vec2, Vec2, double, int) {}

  virtual void SelectFont(const FontSpec& font) = 0;
  [[nodiscard]] virtual FontMetrics Metrics() = 0;
  [[nodiscard]] virtual int TextWidth(std::string_view text) = 0;
  // Draws one line of text with its top-left corner at (x, y), transparent background.
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  virtual void SetTextColour(Colour colour) = 0;
  // The colour to draw with for a requested colour: surfaces that fade the sketch's objects
  // (traces, a dimmed presentation) map it here; the default draws colours as they are.
  [[nodiscard]] virtual Colour FadeColour(Colour colour) { return colour; }

  // A picture being recorded brackets each object with comments, so readers can tell them apart.
  virtual void BeginObjectComment(std::uint64_t) {}
  virtual void EndObjectComment(std::uint64_t) {}
};

}  // namespace plinthora
