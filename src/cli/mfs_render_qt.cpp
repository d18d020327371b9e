/*
 * Renders markup lines into a PNG in two passes. First each parsed tree is measured on a one-pixel
 * scratch image to size the picture. Then each tree is drawn on a white image of that size, one
 * row per line that parsed.
 */
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include <clocale>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "cli/mfs_command.h"
#include "cli/mfs_render.h"
#include "text/mfs_layout.h"

namespace plinthora::cli {

int RenderMfsLines(const std::vector<std::string>& lines, const std::string& path, int pixelSize, std::ostream& err) {
  // Headless: no display is needed for fonts and images.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "plinthora-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  std::setlocale(LC_ALL, "C");  // the application switched to the user's locale

  std::vector<MfsLine> parsed;
  for (const std::string& line : lines) parsed.push_back(ProcessMfsLine(line));

  MfsStyle style;
  // The size is clamped to 4..400 here as well, whatever range the caller checked.
  style[MfsStyle::kSize] = static_cast<std::int16_t>(std::clamp(pixelSize, 4, 400));
  // The margin is half the pixel size but at least 8: 24 pixels give 12, and 10 pixels give 8.
  const int margin = std::max(8, pixelSize / 2);

  // Measure on a scratch image, then draw on one of the right size.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter measurePainter(&scratch);
  QtDrawSurface measureSurface(measurePainter);
  MfsDrawContext context;
  context.device = &measureSurface;
  context.style = style;
  int width = 2 * margin;
  int height = margin;
  for (MfsLine& line : parsed) {
    // Lines that did not parse get no row. Each row adds its box ascent, its descent and a margin.
    // The width is the widest line plus its italic overhang and both side margins.
    if (line.tree == nullptr) continue;
    MfsMeasure(line.tree.get(), context);
    width = std::max(width, line.tree->metrics.width + line.tree->metrics.italicOverhang + 2 * margin);
    height += line.tree->metrics.boxAscent + line.tree->metrics.descent + margin;
  }
  measurePainter.end();
  width = std::min(width, 30000);
  // Both sides are capped at 30000 pixels.
  height = std::min(std::max(height, 2 * margin), 30000);

  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    QtDrawSurface surface(painter);
    MfsDrawContext drawContext;
    drawContext.device = &surface;
    drawContext.style = style;
    int y = margin;
    for (MfsLine& line : parsed) {
      if (line.tree == nullptr) continue;
      MfsMarkDirty(line.tree.get());
      // The pen moves down by the box ascent before drawing, and by the descent and a margin
      // after, which matches the measured height.
      y += line.tree->metrics.boxAscent;
      drawContext.penX = static_cast<std::int16_t>(margin);
      drawContext.penY = static_cast<std::int16_t>(std::min(y, 30000));
      MfsDraw(line.tree.get(), drawContext);
      y += line.tree->metrics.descent + margin;
    }
  }
  if (!image.save(QString::fromStdString(path), "PNG")) {
    err << "cannot write " << path << "\n";
    return 1;
  }
  return 0;
}

}  // namespace plinthora::cli
