/*
 * Prints the document's pages that have printable objects, one per sheet, through one QPainter
 * opened on the printer. Each page is placed on the printable area by PlaceOnPaper and drawn by
 * DrawSketch in scaled mode through a QtDrawSurface. While a page draws it is made the current
 * sketch, and the previous one is restored afterwards.
 */
#include "app/printing.h"

#include <vector>

#include <QPainter>
#include <QPrinter>

#include "app/qt_draw_surface.h"
#include "core/sketch.h"
#include "display/draw_sketch.h"
#include "shell/page_picture.h"

namespace plinthora {

bool HasPrintablePages(const Document& document) {
  for (const std::unique_ptr<Sketch>& page : document.pages)
    if (HasPrintableObjects(*page)) return true;
  return false;
}

Result PrintDocumentPages(Document& document, QPrinter& printer) {
  std::vector<Sketch*> pages;
  for (const std::unique_ptr<Sketch>& page : document.pages)
    if (HasPrintableObjects(*page)) pages.push_back(page.get());
  if (pages.empty()) return kErrNothingToPrint;
  QPainter painter;
  if (!painter.begin(&printer)) return kErrPrintFailed;
  // The printable area measured in printer dots.
  const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
  // A sketch pixel is a pixel of a 96-dot-per-inch screen.
  const double dotsPerPixel = printer.resolution() / 96.0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The second and later pages each need a new sheet first. On failure the painter is ended
    // before returning.
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return kErrPrintFailed;
    }
    Sketch& page = *pages[i];
    DrawOptions options;
    options.mode = DrawMode::kScaled;
    options.transform = PlaceOnPaper(PictureFrame(page), paper.width(), paper.height(), dotsPerPixel).transform;
    Sketch* previous = SetCurrentSketch(&page);
    {
      QtDrawSurface surface(painter);
      surface.SetAntialiasing(false);
      DrawSketch(page, surface, kWholeRect, options);
    }
    SetCurrentSketch(previous);
  }
  // The result of ending the painter decides the final outcome, even after every page has drawn.
  return painter.end() ? kOk : kErrPrintFailed;
}

}  // namespace plinthora
