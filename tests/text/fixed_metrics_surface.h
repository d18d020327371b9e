#pragma once
// A drawing surface with fixed, font-independent metrics, so that layout boxes are exact: a font
// of height h has ascent h*3/4 + h/6 (internal leading h/6 included), descent h/4, and every
// character (UTF-8 code point) is h/2 wide (h/2 + 1 when bold, the average width when condensed or
// extended). It records what is drawn, one line per operation.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/draw_surface.h"

namespace plinthora::fixtures {

class FixedMetricsSurface : public DrawSurface {
 public:
  struct Op {
    std::string what;  // "text", "fill", "polygon", "line", "ellipse", "arc"
    int x = 0, y = 0, x2 = 0, y2 = 0;
    std::string text;
    FontSpec font;
    Colour colour = 0;
  };

  static FontMetrics MetricsFor(int height) {
    FontMetrics m;
    m.internalLeading = height / 6;
    m.ascent = height * 3 / 4 + m.internalLeading;
    m.descent = height / 4;
    m.averageWidth = height / 2;
    return m;
  }
  static int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
  }

  void Save() override { saved_.push_back(font_); }
  void Restore() override {
    if (saved_.empty()) return;
    font_ = saved_.back();
    saved_.pop_back();
  }
  void SetPen(const Pen& pen) override { pen_ = pen; }
  void SetBrush(const Brush& brush) override { brush_ = brush; }
  void Line(int x1, int y1, int x2, int y2) override { ops.push_back({"line", x1, y1, x2, y2, {}, font_, pen_.colour}); }
  void Polygon(std::span<const ScreenPoint> points) override {
    int left = 30000, top = 30000, right = -30000, bottom = -30000;
    for (ScreenPoint p : points) {
      left = std::min<int>(left, p.h);
      top = std::min<int>(top, p.v);
      right = std::max<int>(right, p.h);
      bottom = std::max<int>(bottom, p.v);
    }
    ops.push_back({"polygon", left, top, right, bottom, {}, font_, brush_.none ? pen_.colour : brush_.colour});
  }
  void Ellipse(const Rect16& box) override {
    ops.push_back({"ellipse", box.left, box.top, box.right, box.bottom, {}, font_, pen_.colour});
  }
  void Arc(const Rect16& box, ScreenPoint, ScreenPoint) override {
    ops.push_back({"arc", box.left, box.top, box.right, box.bottom, {}, font_, pen_.colour});
  }
  void FillRect(const Rect16& r, Colour colour) override {
    ops.push_back({"fill", r.left, r.top, r.right, r.bottom, {}, font_, colour});
  }
  void SelectFont(const FontSpec& font) override {
    font_ = font;
    ++fontSelections;
  }
  FontMetrics Metrics() override { return MetricsFor(font_.height); }
  int TextWidth(std::string_view text) override {
    ++widthQueries;
    const int perCharacter = font_.characterWidth > 0 ? font_.characterWidth : font_.height / 2 + (font_.bold ? 1 : 0);
    return CodePoints(text) * perCharacter;
  }
  void DrawText(int x, int y, std::string_view text) override {
    ops.push_back({"text", x, y, 0, 0, std::string(text), font_, textColour_});
  }
  void SetTextColour(Colour colour) override { textColour_ = colour; }

  [[nodiscard]] const FontSpec& CurrentFont() const { return font_; }
  // The drawn texts, in order.
  [[nodiscard]] std::vector<Op> Texts() const {
    std::vector<Op> texts;
    for (const Op& op : ops)
      if (op.what == "text") texts.push_back(op);
    return texts;
  }

  std::vector<Op> ops;
  int widthQueries = 0;
  int fontSelections = 0;

 private:
  FontSpec font_;
  std::vector<FontSpec> saved_;
  Pen pen_;
  Brush brush_;
  Colour textColour_ = 0;
};

}  // namespace plinthora::fixtures
