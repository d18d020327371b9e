#pragma once
// The device the engine measures texts on while the desktop program runs: the Qt drawing surface
// on a small image, so that the bounds the engine computes for buttons, captions and labels come
// from the fonts they are drawn in. Making one installs it; destroying it puts the engine's fixed
// metrics back.

#include <memory>

#include <QImage>
#include <QPainter>

namespace plinthora {

class QtDrawSurface;

class CTextMeasuring {
 public:
  CTextMeasuring();
  ~CTextMeasuring();
  CTextMeasuring(const CTextMeasuring&) = delete;
  CTextMeasuring& operator=(const CTextMeasuring&) = delete;

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtDrawSurface> surface_;
};

}  // namespace plinthora
