#include "app/text_measuring.h"

#include "app/qt_draw_surface.h"
#include "text/text_measure.h"

namespace plinthora {

// The views draw into images of this format; fonts are sized in pixels, so the image's own size
// and resolution do not change what is measured.
CTextMeasuring::CTextMeasuring() : image_(1, 1, QImage::Format_RGB32) {
  painter_ = std::make_unique<QPainter>(&image_);
  surface_ = std::make_unique<QtDrawSurface>(*painter_);
  SetMeasuringDevice(surface_.get());
}

CTextMeasuring::~CTextMeasuring() {
  SetMeasuringDevice(nullptr);
  surface_.reset();
  painter_.reset();
}

}  // namespace plinthora
