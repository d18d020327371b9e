/*
 * Renders a sketch page into a raster image or SVG text and writes either to a file. Each renderer
 * fills the page's background colour, makes the page the current sketch only while DrawSketch runs
 * and restores the previous one afterwards, with the placement giving the pixel size and the
 * transform of the scaled drawing. WritePagePicture picks the renderer by format and writes
 * through QSaveFile, so the file at the path is replaced only when the commit succeeds.
 */
#include "app/page_render.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include "app/qt_draw_surface.h"
#include "app/svg_draw_surface.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "shell/file_types.h"

namespace plinthora {
namespace {

DrawOptions ScaledOptions(const PicturePlacement& placement) {
  DrawOptions options;
  options.mode = DrawMode::kScaled;
  options.transform = placement.transform;
  return options;
}

Colour Background(const Sketch& page) { return page.options.colours[kSlotBackground]; }

}  // namespace

PictureFormat PictureFormatForPath(const std::string& path) {
  // Any path that HasExtension does not match for svg gets PNG.
  return HasExtension(path, "svg") ? PictureFormat::kSvg : PictureFormat::kPng;
}

QImage RenderPageImage(Sketch& page, const PicturePlacement& placement, bool antialias) {
  // RGB32 keeps the AND and OR raster operations of interiors exact.
  QImage image(placement.width, placement.height, QImage::Format_RGB32);
  image.fill(QtDrawSurface::ColourOf(Background(page)));
  // 96 dots per inch in metres, about 3780, times the placement's scale: a scale of 2 records
  // about 7559, keeping the image's physical size that of the page at 96 dpi.
  constexpr double kDotsPerMetre = 96.0 / 0.0254;
  // A scale of zero or below counts as 1.
  const double scale = placement.transform.scale > 0 ? placement.transform.scale : 1.0;
  image.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMetre * scale)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(kDotsPerMetre * scale)));
  // The page is current only while it is drawn; the caller's current sketch is put back
  // afterwards.
  Sketch* previous = SetCurrentSketch(&page);
  {
    // The painter lives in its own block so it has finished with the image before the sketch is
    // restored and the image returned.
    QPainter painter(&image);
    QtDrawSurface surface(painter);
    surface.SetAntialiasing(antialias);
    DrawSketch(page, surface, kWholeRect, ScaledOptions(placement));
  }
  SetCurrentSketch(previous);
  return image;
}

QImage RenderSelectionImage(Sketch& page) {
  Rect16 frame = kEmptyRect;
  // The frame is the union of the drawing rectangles of the selected objects that exist and are
  // shown.
  for (const SketchObject* o : SelectionArray(page))
    if (o->Exists() && o->IsShown()) UnionRect(frame, DrawingRect(*o));
  // No visible selection gives a null image.
  if (frame.IsEmpty()) return {};
  const Rect16& view = page.visibleArea;
  // Pads 10 on each side, then clips to the visible area: a selection at {50, 50, 80, 90} in a
  // view {0, 0, 400, 300} becomes {40, 40, 90, 100}.
  frame = Rect16{static_cast<std::int16_t>(std::max(frame.left - 10, static_cast<int>(view.left))),
                 static_cast<std::int16_t>(std::max(frame.top - 10, static_cast<int>(view.top))),
                 static_cast<std::int16_t>(std::min(frame.right + 10, static_cast<int>(view.right))),
                 static_cast<std::int16_t>(std::min(frame.bottom + 10, static_cast<int>(view.bottom)))};
  // Empty again when the selection lies outside the visible area.
  if (frame.IsEmpty()) return {};
  const PicturePlacement placement = PlacePicture(frame);
  QImage image(placement.width, placement.height, QImage::Format_RGB32);
  image.fill(QtDrawSurface::ColourOf(Background(page)));
  Sketch* previous = SetCurrentSketch(&page);
  {
    QPainter painter(&image);
    QtDrawSurface surface(painter);
    // Always antialiased, whereas RenderPageImage leaves the choice to its caller.
    surface.SetAntialiasing(true);
    DrawOptions options = ScaledOptions(placement);
    options.mode = DrawMode::kSelection;
    DrawSketch(page, surface, kWholeRect, options);
  }
  SetCurrentSketch(previous);
  return image;
}

std::string RenderPageSvg(Sketch& page, const PicturePlacement& placement) {
  SvgDrawSurface surface(placement.width, placement.height, Background(page));
  Sketch* previous = SetCurrentSketch(&page);
  DrawSketch(page, surface, kWholeRect, ScaledOptions(placement));
  SetCurrentSketch(previous);
  return surface.Finish();
}

bool WritePagePicture(Sketch& page, const std::string& path, PictureFormat format, int width, int height,
                      std::string& error) {
  // The placement comes from the page's picture frame and the requested width and height.
  const PicturePlacement placement = PlacePicture(PictureFrame(page), width, height);
  const QString name = QString::fromStdString(path);
  if (format == PictureFormat::kPng) {
    QSaveFile file(name);
    // Failing to open, to encode the PNG or to commit gives false; without a commit QSaveFile
    // leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !RenderPageImage(page, placement).save(&file, "PNG") || !file.commit()) {
      // The file's error string is appended only when there is one.
      error = "cannot write " + path + (file.errorString().isEmpty() ? "" : ": " + file.errorString().toStdString());
      return false;
    }
    return true;
  }
  // Any format other than PNG is written as SVG text, and the write must report every byte
  // written.
  const std::string svg = RenderPageSvg(page, placement);
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(svg.data(), static_cast<qint64>(svg.size())) != static_cast<qint64>(svg.size()) ||
      !file.commit()) {
    error = "cannot write " + path + ": " + file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace plinthora
