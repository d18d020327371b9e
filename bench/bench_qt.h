#pragma once
// Helpers shared by the benchmarks that paint with QPainter.

#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"

namespace plinthora::bench {

// The application fonts and painting need, on the offscreen platform unless one is chosen.
inline QGuiApplication& OffscreenApplication() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "plinthora_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  return application;
}

// Repaints the area the engine reports changed, with the sketch window's margin around it.
inline void RepaintDirty(Sketch& sketch, QImage& image, bool antialiasing = false) {
  const Rect16 dirty = TakeDirtyRect(sketch);
  if (dirty.IsEmpty()) return;
  QPainter painter(&image);
  const QRect area(QPoint(dirty.left - 7, dirty.top - 7), QPoint(dirty.right + 6, dirty.bottom + 6));
  painter.setClipRect(area.intersected(image.rect()));
  painter.fillRect(area.intersected(image.rect()), Qt::white);
  QtDrawSurface surface(painter);
  surface.SetAntialiasing(antialiasing);
  DrawSketch(sketch, surface, dirty);
}

// An 800 x 600 picture of the whole sketch, the dirty area taken.
inline QImage PaintWhole(Sketch& sketch) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  (void)TakeDirtyRect(sketch);
  QPainter painter(&image);
  QtDrawSurface surface(painter);
  DrawSketch(sketch, surface, kWholeRect);
  return image;
}

}  // namespace plinthora::bench
