#pragma once
// The device texts are measured on outside drawing. The bounds of text objects and of labels follow
// their formatted text, and they are computed when an object changes, not only when it is drawn; the
// shell installs a device that knows the desktop's fonts. Without one, a device with fixed metrics
// stands in (a font of height h: ascent 3h/4 + h/6, descent h/4, every character h/2 wide), so the
// engine lays out texts the same way everywhere it runs without a display.

#include "display/draw_surface.h"

namespace plinthora {

[[nodiscard]] DrawSurface& MeasuringDevice();

// Installs the device texts are measured on; null puts the fixed metrics back. The device must
// outlive its installation.
void SetMeasuringDevice(DrawSurface* device);

}  // namespace plinthora
