#pragma once
// Pictures of a sketch page: the page drawn by DrawSketch in scaled mode into a PNG image (through
// the QPainter surface) or an SVG document (through the SVG surface), framed as PictureFrame
// chooses. The desktop program's export and plinthora-cli render share these.
//
// Needs a QGuiApplication (the "offscreen" platform serves headless use).

#include <string>

#include <QImage>

#include "shell/page_picture.h"

namespace plinthora {

struct Sketch;

enum class PictureFormat { kPng, kSvg };

// The format a file name asks for: ".svg" (in any case) is SVG, everything else PNG.
[[nodiscard]] PictureFormat PictureFormatForPath(const std::string& path);

// The page drawn into an image of the placement's size, on the page's background colour,
// anti-aliased unless asked not to. The image's resolution says how large it prints: 96 dots per
// inch times the placement's scale, so an image drawn at twice the size prints at the same size, as
// a picture for a high-density screen does.
[[nodiscard]] QImage RenderPageImage(Sketch& page, const PicturePlacement& placement, bool antialias = true);
// A picture of the selected objects alone (what Copy offers other programs): their drawing
// rectangles grown by 10 units and cut to the page's visible area, on the page's background; a
// null image when that leaves nothing.
[[nodiscard]] QImage RenderSelectionImage(Sketch& page);
// The page as an SVG document.
[[nodiscard]] std::string RenderPageSvg(Sketch& page, const PicturePlacement& placement);

// Writes a picture of the page to `path`; `width` and `height` (0: the frame's own size) size it,
// anti-aliased.
// False with a reason in `error` when the file cannot be written.
[[nodiscard]] bool WritePagePicture(Sketch& page, const std::string& path, PictureFormat format, int width, int height,
                                    std::string& error);

}  // namespace plinthora
