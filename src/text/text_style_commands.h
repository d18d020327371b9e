#pragma once
// The text style commands (Plain, Bold, Italic, Underline, the overbars of the text palette, the
// sizes, Increase and Decrease). Each builds a partial style (only the fields it sets are non-zero)
// from the current style, against which toggles are decided, and applies it to the text being
// edited or to the selected objects that show text.

#include <cstdint>
#include <span>

#include "core/result.h"
#include "text/mfs_style.h"

namespace plinthora {

struct Sketch;
struct UndoEntry;

// "Plain": weight, slant and underline all 1.
[[nodiscard]] MfsStyle PlainStyle();

// Bold, Italic and Underline from the menu: the field becomes 2 when the current style leaves it
// unset, otherwise it flips between 1 and 2.
[[nodiscard]] MfsStyle ToggledStyle(const MfsStyle& current, int field);

// The palette buttons (bold, italic, underline, and the overbars: field O with 2..5): the field
// takes the button's value, or 1 (off) when the current style already has that value.
[[nodiscard]] MfsStyle PaletteStyle(const MfsStyle& current, int field, int value);

// The size commands (9, 10, 12, 14, 18, 24): the "#" field.
[[nodiscard]] MfsStyle SizeStyle(int size);

// The sizes Increase and Decrease step through.
inline constexpr int kStepSizes[] = {8, 9, 10, 12, 14, 18, 24, 36, 48, 64, 72, 128};
// Increase: the next larger list size (below 8 gives 8, 128 or more stays); Decrease: the next
// smaller one (above 128 gives 128, 8 or less stays).
[[nodiscard]] int SteppedTextSize(int size, bool larger);

// The style common to the selected objects: each field where they all agree, 0 elsewhere.
[[nodiscard]] MfsStyle CommonTextStyle(const Sketch& sketch);

// Merges the partial style into every selected object that shows text and into the application's
// default text style of those objects' categories, and redraws them.
Result ApplyTextStyle(Sketch& sketch, const MfsStyle& partial);

// Each change of styles is one undo step; this entry exchanges the saved styles back.
[[nodiscard]] Result ExecuteTextStyleEntry(Sketch& sketch, UndoEntry& entry, bool redo);

// Increase or Decrease: steps each selected object's size; when all changed objects end at one
// size, that size becomes the default size of every object category.
Result StepSelectedTextSizes(Sketch& sketch, bool larger);

}  // namespace plinthora
