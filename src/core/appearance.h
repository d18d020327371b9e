#pragma once
// Line style and colour of objects as the Display menu changes them: each change of the selection is
// one undo step ("Change") that exchanges the objects' appearance with what it was.

#include <array>
#include <cstdint>
#include <span>

#include "core/options.h"
#include "core/result.h"

namespace plinthora {

struct Sketch;
struct SketchObject;
struct UndoEntry;

// The colours of the Color menu, in menu order.
inline constexpr std::array<Colour, 16> kColourMenu = {
    Rgb(0, 0, 0),     Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(255, 255, 255),
    Rgb(128, 0, 0),   Rgb(255, 0, 0),     Rgb(128, 128, 0),   Rgb(255, 255, 0),
    Rgb(0, 128, 0),   Rgb(0, 255, 0),     Rgb(0, 128, 128),   Rgb(0, 255, 255),
    Rgb(0, 0, 128),   Rgb(0, 0, 255),     Rgb(128, 0, 128),   Rgb(255, 0, 255),
};

// Whether the object has a line style the Line Width items change.
[[nodiscard]] bool HasLineStyle(const SketchObject& object);

// Gives every selected object that has a line style the style 0 (dashed), 1 (thin) or 2 (thick).
// With `forNewObjects` the style also becomes the one new objects take. kErrCancelled when no
// selected object changes (and the default was not asked for).
[[nodiscard]] Result SetSelectionLineStyle(Sketch& sketch, int style, bool forNewObjects);

// Gives every selected object the colour. kErrCancelled when none changes.
[[nodiscard]] Result SetSelectionColour(Sketch& sketch, Colour colour);

// The colour common to the selected objects, or -1 when they differ or nothing is selected.
[[nodiscard]] std::int64_t CommonSelectionColour(const Sketch& sketch);

// Undo entry: swaps the saved line styles and colours with the objects' current ones.
[[nodiscard]] Result ExecuteAppearanceEntry(Sketch& sketch, UndoEntry& entry, bool redo);

}  // namespace plinthora
