/*
 * Supplies the device that text layout measures on: the one installed through SetMeasuringDevice,
 * or else a static device with fixed metrics. On that device drawing calls do nothing, and Save
 * and Restore keep only a stack of fonts.
 */
#include "text/text_measure.h"

#include <vector>

namespace plinthora {

namespace {

// Measures with fixed, font-independent metrics and draws nothing.
class FixedMetricsDevice : public DrawSurface {
 public:
  void Save() override { saved_.push_back(font_); }
  void Restore() override {
    if (saved_.empty()) return;
    font_ = saved_.back();
    saved_.pop_back();
  }
  void SetPen(const Pen&) override {}
  void SetBrush(const Brush&) override {}
  void Line(int, int, int, int) override {}
  void Polygon(std::span<const ScreenPoint>) override {}
  void Ellipse(const Rect16&) override {}
  void Arc(const Rect16&, ScreenPoint, ScreenPoint) override {}
  void FillRect(const Rect16&, Colour) override {}
  void SelectFont(const FontSpec& font) override { font_ = font; }
  // For height 12: leading 2, ascent 9 + 2 = 11, descent 3, average width 6.
  FontMetrics Metrics() override {
    FontMetrics m;
    m.internalLeading = font_.height / 6;
    m.ascent = font_.height * 3 / 4 + m.internalLeading;
    m.descent = font_.height / 4;
    m.averageWidth = font_.height / 2;
    return m;
  }
  // UTF-8 continuation bytes are not counted, so "é" counts once. Each character is characterWidth
  // wide when that is set, else height / 2, plus 1 for bold.
  int TextWidth(std::string_view text) override {
    int count = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    const int perCharacter = font_.characterWidth > 0 ? font_.characterWidth : font_.height / 2 + (font_.bold ? 1 : 0);
    return count * perCharacter;
  }
  void DrawText(int, int, std::string_view) override {}
  void SetTextColour(Colour) override {}

 private:
  FontSpec font_;
  std::vector<FontSpec> saved_;
};

DrawSurface* gInstalled = nullptr;

}  // namespace

DrawSurface& MeasuringDevice() {
  static FixedMetricsDevice fixed;
  return gInstalled != nullptr ? *gInstalled : fixed;
}

void SetMeasuringDevice(DrawSurface* device) { gInstalled = device; }

}  // namespace plinthora
