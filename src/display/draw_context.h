#pragma once
// What a drawing pass tells every object that draws itself: the mode of the pass, the output
// transform of scaled pictures, fading, and the sketch's colours with the interior mode chosen from
// its background. Drawing routines receive it as a parameter and never look the sketch up.

#include <cstdint>

#include "core/geometry_types.h"
#include "core/options.h"
#include "display/draw_surface.h"

namespace plinthora {

struct SketchObject;

enum class DrawMode : std::uint8_t {
  kScreen = 0,     // the window: highlights, emphasis, traces
  kScaled = 1,     // printing and exported pictures of the page, every object at `scale`
  kSelection = 2,  // a picture of the selected objects only, each between object comments
};

// An offset and scale applied to sketch coordinates while drawing scaled output: a sketch point p
// is drawn at p * scale + offset.
struct DrawTransform {
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  [[nodiscard]] Vec2 Apply(Vec2 p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }
};

struct DrawOptions {
  DrawMode mode = DrawMode::kScreen;
  DrawTransform transform;               // scaled and selection modes only
  int fadeLevel = 10;                    // current fade k, 0..20: k twentieths toward the background
  Colour emphasisColour = Rgb(0, 128, 255);
  bool keepDashedWidth = false;          // dashed lines keep the width of solid ones
  const SketchObject* editedObject = nullptr;  // the object being edited, drawn faded like bit 3
};

struct DrawContext {
  DrawOptions options;
  Colour background = Rgb(255, 255, 255);
  Colour selection = Rgb(255, 0, 255);
  bool traceFadingOff = true;  // the sketch's trace fading is off (opaque interiors fade by half)
  InteriorMode interiorMode = InteriorMode::kMask;
  int pointSize = 3;           // half-size of a drawn point, in pixels
  Rect16 visibleArea{0, 0, 800, 600};  // the part of the sketch the window shows (grids cover it)
};

// How interiors combine with what lies under them: AND over a light background (red + green +
// blue above 256), OR over a dark one.
[[nodiscard]] constexpr InteriorMode InteriorModeFor(Colour background) {
  return RedOf(background) + GreenOf(background) + BlueOf(background) > 256 ? InteriorMode::kMask
                                                                            : InteriorMode::kMerge;
}

}  // namespace plinthora
