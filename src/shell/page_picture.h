#pragma once
// Pictures of a page (exported files, the command-line renderer): which part of the sketch a
// picture shows and how it is placed in an image of a given size. The picture is drawn by
// DrawSketch in scaled mode with the transform computed here.

#include "core/geometry_types.h"
#include "display/draw_sketch.h"

namespace plinthora {

struct Sketch;

inline constexpr int kPictureMargin = 20;  // sketch pixels around the drawn objects

// The sketch area a picture of the page shows: the drawing rectangles of the shown objects of
// bounded size (lines and rays run to the edge of the plane and frame nothing; the points they
// pass through do), grown by `margin`; the page's visible area when nothing is bounded.
[[nodiscard]] Rect16 PictureFrame(const Sketch& sketch, int margin = kPictureMargin);

// How a frame lands in an image: the image size and the transform from sketch coordinates.
struct PicturePlacement {
  int width = 0, height = 0;
  DrawTransform transform;
};

// The frame at scale 1 when no size is asked for (0); with a width or a height (or both) the
// frame is scaled uniformly to fit and centred; a missing side follows the frame's proportions.
// Sizes are limited to 1..16000 pixels.
[[nodiscard]] PicturePlacement PlacePicture(const Rect16& frame, int width = 0, int height = 0);

// Whether printing the page puts anything on paper: an existing, shown object that draws.
[[nodiscard]] bool HasPrintableObjects(const Sketch& sketch);

// A page printed on paper of `paperWidth` by `paperHeight` device dots, where one sketch pixel at
// its natural size is `dotsPerPixel` dots: the frame keeps its natural size when it fits and is
// scaled down uniformly to fit otherwise; it is centred across the paper and starts at the top.
// The placement's size is the paper's.
[[nodiscard]] PicturePlacement PlaceOnPaper(const Rect16& frame, double paperWidth, double paperHeight,
                                            double dotsPerPixel);

}  // namespace plinthora
