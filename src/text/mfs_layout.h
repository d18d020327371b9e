#pragma once
// Layout and drawing of formatted-text trees on a drawing surface.
//
// Everything is in integer device pixels with y growing downwards; a node's origin is the left end
// of its baseline and its (x, y) is that origin relative to its parent's. Layout is lazy: only
// nodes whose layout state is non-zero are measured again, and measuring clears the states.

#include <cstdint>

#include "display/draw_surface.h"
#include "text/mfs_node.h"

namespace plinthora {

// What measuring and drawing work in: the device, the style in force at the node, and (for
// drawing) the pen at the node's origin, on its baseline.
struct MfsDrawContext {
  DrawSurface* device = nullptr;
  MfsStyle style;
  std::int16_t penX = 0;
  std::int16_t penY = 0;
  double printScale = 0;   // > 0 while printing: font sizes are scaled by it
  bool wrapLines = true;   // word wrap of Stacks with a wrap width; the editor can switch it off
  // The font selection cache of one pass: the style whose font and colour are selected.
  bool fontSelected = false;
  MfsStyle selectedStyle;
};

// Process-wide drawing metrics in pixels, reset to their defaults and rescaled when printing starts.
struct MfsDrawingMetrics {
  int barThickness = 1;   // fraction bar below size 25
  int fractionMargin = 2; // `fraction margin`: space at each end of the bar
  int fractionGap = 3;    // `fraction gap`: space between the bar and numerator or denominator
  int spare = 5;
};
[[nodiscard]] const MfsDrawingMetrics& DrawingMetrics();
void ResetDrawingMetrics();
// Each metric becomes floor(default * scale + 0.5).
void ScaleDrawingMetrics(double scale);

// The standard sizes that levels step down through.
inline constexpr int kMfsStandardSizes[] = {6, 8, 9, 10, 12, 14, 24, 36, 48, 72, 96};
inline constexpr int kMfsDefaultSize = 12;

// The pixel size of a style's font: its "#" size (12 when unset) stepped down by its level.
[[nodiscard]] int StyledSize(const MfsStyle& style, double printScale = 0);

// The font a style selects, at normal width (the condensed and extended widths need the font's
// average width, which only the surface knows; SelectStyleFont applies them).
[[nodiscard]] FontSpec FontForStyle(const MfsStyle& style, double printScale = 0);

// The symbol font at a pixel height.
[[nodiscard]] FontSpec SymbolFontSpec(int pixelHeight);

// Selects the font and text colour of the context's style, unless they are selected already.
void SelectStyleFont(MfsDrawContext& context);

// Measures every node whose layout state is non-zero, bottom-up, and clears the states. Returns
// whether the root's metrics changed.
bool MfsMeasure(MfsNode* root, MfsDrawContext& context);

// Draws the tree with its origin at the context's pen, measuring first when the root is dirty.
// The device state is saved before and restored after.
void MfsDraw(MfsNode* root, MfsDrawContext& context);

// The extra box ascent an over-decoration adds to a text of `width` at styled size `size`.
[[nodiscard]] int OverDecorationHeight(int decoration, int size, int width);

// What a node offers at its left or right end, for aligning a row: whether that end is a text leaf
// and its text ascent; ySum adds up the y offsets of the nodes passed on the way down to the leaf.
struct MfsEdge {
  bool isText = true;
  int textAscent = 0;
  int ySum = 0;
};
[[nodiscard]] MfsEdge MfsEdgeOf(const MfsNode& node, bool rightEdge);

}  // namespace plinthora
