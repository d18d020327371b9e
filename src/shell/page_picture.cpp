/*
 * Finds the part of a sketch a picture shows and places it in an image or on paper as a scale and
 * offsets for DrawSketch. PictureFrame unites the drawing rectangles of shown, drawing objects of
 * bounded size and grows the union by a margin. PlacePicture and PlaceOnPaper take that frame and
 * fit it into the asked size or the paper.
 */
#include "shell/page_picture.h"

#include <algorithm>
#include <cmath>

#include "core/sketch.h"

namespace plinthora {
namespace {

constexpr int kMaxPictureSide = 16000;
// A drawing rectangle this wide or high belongs to an object running off the plane.
constexpr int kUnboundedSide = 30000;

// Rounds to the nearest pixel and keeps the side within 1..16000, so a frame scaled to 0.4 pixels
// still gives a side of 1.
int ClampSide(double side) { return static_cast<int>(std::clamp(std::lround(side), 1L, static_cast<long>(kMaxPictureSide))); }

}  // namespace

Rect16 PictureFrame(const Sketch& sketch, int margin) {
  Rect16 frame = kEmptyRect;
  for (const SketchObject* o : sketch.Objects()) {
    // Hidden, non-existing and layer-0 objects frame nothing, which is the same test
    // HasPrintableObjects makes.
    if (!o->Exists() || !o->IsShown() || ObjectLayer(*o) == 0) continue;
    const Rect16 rect = DrawingRect(*o);
    if (rect.IsEmpty()) continue;
    if (rect.right - rect.left >= kUnboundedSide || rect.bottom - rect.top >= kUnboundedSide) continue;
    UnionRect(frame, rect);
  }
  // With no bounded object drawn, the margin is not added to the visible area.
  if (frame.IsEmpty()) return sketch.visibleArea;
  // The grown sides are clamped to ±32000 so that they still fit the 16-bit rectangle.
  const auto grow = [](int value, int by) { return static_cast<std::int16_t>(std::clamp(value + by, -32000, 32000)); };
  return Rect16{grow(frame.left, -margin), grow(frame.top, -margin), grow(frame.right, margin), grow(frame.bottom, margin)};
}

PicturePlacement PlacePicture(const Rect16& frame, int width, int height) {
  PicturePlacement placement;
  const double frameWidth = std::max(1, frame.right - frame.left);
  const double frameHeight = std::max(1, frame.bottom - frame.top);
  double scale = 1;
  // With both sides asked for, the smaller ratio fits the frame: a 200 by 100 frame in 400 by 400
  // gets scale min(2, 4) = 2.
  if (width > 0 && height > 0) scale = std::min(width / frameWidth, height / frameHeight);
  else if (width > 0) scale = width / frameWidth;
  else if (height > 0) scale = height / frameHeight;
  // No side may pass the limit.
  scale = std::min({scale, kMaxPictureSide / frameWidth, kMaxPictureSide / frameHeight});
  // An asked side is kept (capped at the limit) even where the scaled frame is narrower; the
  // offsets below centre the frame within it.
  placement.width = width > 0 ? std::min(width, kMaxPictureSide) : ClampSide(frameWidth * scale);
  placement.height = height > 0 ? std::min(height, kMaxPictureSide) : ClampSide(frameHeight * scale);
  placement.transform.scale = scale;
  // Centres the scaled frame: in the example above the height is 400, the frame 200 high, so
  // offsetY = 100 - top * 2.
  placement.transform.offsetX = (placement.width - frameWidth * scale) / 2 - frame.left * scale;
  placement.transform.offsetY = (placement.height - frameHeight * scale) / 2 - frame.top * scale;
  return placement;
}

bool HasPrintableObjects(const Sketch& sketch) {
  for (const SketchObject* o : sketch.Objects())
    if (o->Exists() && o->IsShown() && ObjectLayer(*o) != 0) return true;
  return false;
}

PicturePlacement PlaceOnPaper(const Rect16& frame, double paperWidth, double paperHeight, double dotsPerPixel) {
  PicturePlacement placement;
  placement.width = static_cast<int>(std::max(1.0, std::floor(paperWidth)));
  placement.height = static_cast<int>(std::max(1.0, std::floor(paperHeight)));
  const double frameWidth = std::max(1, frame.right - frame.left);
  const double frameHeight = std::max(1, frame.bottom - frame.top);
  // A non-positive dots-per-pixel falls back to 1, and the frame is never scaled above this
  // natural size.
  const double natural = dotsPerPixel > 0 ? dotsPerPixel : 1.0;
  const double scale = std::min({natural, placement.width / frameWidth, placement.height / frameHeight});
  placement.transform.scale = scale;
  placement.transform.offsetX = (placement.width - frameWidth * scale) / 2 - frame.left * scale;
  // Vertically the frame is not centred: its top lands on the paper's top edge.
  placement.transform.offsetY = -frame.top * scale;
  return placement;
}

}  // namespace plinthora
