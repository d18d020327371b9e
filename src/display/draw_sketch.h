#pragma once
// Drawing a sketch: layer order, the update-rectangle test, selection highlights, the pen rule and
// interior fills. Each object draws its own shape through its class's draw operations.

#include <cstdint>

#include "core/geometry_types.h"
#include "display/draw_surface.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum class DrawMode : std::uint8_t {
  kScreen = 0,     // the window: highlights, emphasis, traces
  kScaled = 1,     // printing and exported pictures of the page, every object at `scale`
  kSelection = 2,  // a picture of the selected objects only, each between object comments
};

// An offset and scale applied to sketch coordinates while drawing scaled output.
struct DrawTransform {
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
};

struct DrawOptions {
  DrawMode mode = DrawMode::kScreen;
  DrawTransform transform;
  int fadeLevel = 10;                    // current fade, 0..20
  Colour emphasisColour = Rgb(0, 128, 255);
  bool keepDashedWidth = false;
};

// Draws the sketch's objects that meet `rect` (grown by 7 pixels) on the surface.
void DrawSketch(Sketch& sketch, DrawSurface& surface, const Rect16& rect, const DrawOptions& options = {});

// The pen for an object (the pen rule): faded, widened and dotted by its attributes and line style.
[[nodiscard]] Pen MakePen(const Sketch& sketch, const SketchObject& object, const DrawOptions& options, bool isPoint);

}  // namespace plinthora
