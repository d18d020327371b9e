/*
 * Measures and draws formatted-text trees. MfsMeasure walks down from the root through the kind
 * table. Each node's measure routine first measures its children in the style the parent gives
 * them, then sets their x and y offsets relative to the node's pen point, and finally sets its own
 * metrics. A node that is clean and has the same child count is skipped. MfsDraw measures a stale
 * root first, then draws through the table, moving the pen by each child's offset and restoring
 * the pen and style afterwards. Stacks with a wrap width reflow their lines by splitting at spaces
 * and rejoining at soft breaks. Font selection is cached in the context and cleared whenever the
 * symbol font is selected.
 */
#include "text/mfs_layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "shell/string_lists.h"
#include "text/font_list.h"
#include "text/mfs_kinds.h"
#include "text/symbol_font.h"

namespace plinthora {
namespace {

// Process-wide fraction and bar metrics, read through DrawingMetrics. ScaleDrawingMetrics always
// rescales from the defaults, never from the current values, so repeated scaling does not
// compound.
MfsDrawingMetrics gDrawingMetrics;

// Metrics are kept well inside 32 bits so that sums of many of them cannot overflow.
constexpr long long kMetricLimit = 1LL << 28;

// Clamps to ±2^28, so a row or stack that sums many metrics in long long and clamps once cannot
// overflow int.
int Clamp(long long value) { return static_cast<int>(std::clamp(value, -kMetricLimit, kMetricLimit)); }
// Child offsets are stored as int16, so a position beyond ±32767 is pinned to the limit.
std::int16_t ClampOffset(long long value) { return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767)); }
// Device coordinates are pinned to ±kScreenLimit before any drawing call.
std::int16_t ClampScreen(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(value, -kScreenLimit, kScreenLimit));
}

Rect16 MakeRect(long long left, long long top, long long right, long long bottom) {
  return {ClampScreen(left), ClampScreen(top), ClampScreen(right), ClampScreen(bottom)};
}

ScreenPoint MakePoint(long long h, long long v) { return {ClampScreen(h), ClampScreen(v)}; }

// Scales the size by 0.8 per level. Levels up to 5 use exact integer powers of 4/5, which are
// truncated: size 20 at level 2 gives 20*16/25 = 12. Higher levels use floating point with
// rounding: size 20 at level 6 gives 20*0.262144 = 5.24, rounded to 5. Level 0 or below keeps the
// size.
int GeometricStep(int size, int level) {
  if (level <= 0) return size;
  if (level == 1) return size * 4 / 5;
  if (level <= 5) {
    long long numerator = 1;
    long long denominator = 1;
    for (int i = 0; i < level; ++i) {
      numerator *= 4;
      denominator *= 5;
    }
    return static_cast<int>(size * numerator / denominator);
  }
  return static_cast<int>(std::floor(size * std::pow(0.8, level) + 0.5));
}

// The style's colour is passed through the device's fading before use, so every stroke, fill and
// text in a node uses the same faded colour.
Colour TextColour(const MfsDrawContext& context) {
  return context.device->FadeColour(MfsStyleColour(context.style));
}

// ---- measuring and drawing through the kind table ----

bool MeasureNode(MfsNode& node, MfsDrawContext& context) {
  // A node that is clean and has the child count it was last measured with is skipped. Comparing
  // the count means that adding or removing a child forces a remeasure even when the layout state
  // was not marked dirty.
  const int count = node.ChildCount();
  if (node.layoutState == kMfsClean && count == node.measuredChildCount) return false;
  const MfsMetrics before = node.metrics;
  const MfsKindOps& ops = MfsKindOpsOf(node.kind);
  // A kind with no measure routine keeps its previous metrics, but it is still marked clean.
  if (ops.measure != nullptr) ops.measure(node, context);
  node.layoutState = kMfsClean;
  node.measuredChildCount = node.ChildCount();
  // Reports whether the metrics changed; MfsMeasure passes this back to its caller.
  return node.metrics != before;
}

// Measures a child in the style its parent gives it.
bool MeasureChild(const MfsNode& parent, MfsNode& child, MfsDrawContext& context) {
  // Saves the style and restores it after the measure, so each sibling starts from the parent's
  // style and not from the one its predecessor was given.
  const MfsStyle saved = context.style;
  context.style = MfsChildStyle(parent, child, saved, true);
  const bool changed = MeasureNode(child, context);
  context.style = saved;
  return changed;
}

// The change flags are dropped; parents always recompute their own metrics from all children.
void MeasureAllChildren(MfsNode& node, MfsDrawContext& context) {
  for (MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) MeasureChild(node, *c, context);
}

// A missing child measures as default metrics, so a fraction or script with only one child lays
// out with a zero-sized second part.
const MfsMetrics& MetricsOf(const MfsNode* node) {
  static const MfsMetrics kNone;
  return node != nullptr ? node->metrics : kNone;
}

// Kinds with no draw routine, such as Parameter and LegacyFormat, draw nothing.
void DrawNode(const MfsNode& node, MfsDrawContext& context) {
  const MfsKindOps& ops = MfsKindOpsOf(node.kind);
  if (ops.draw != nullptr) ops.draw(node, context);
}

// The pen moves by the child's offset, which its parent's measure routine computed. The style and
// both pen coordinates are restored, so siblings draw from the parent's pen point.
void DrawChild(const MfsNode& parent, const MfsNode& child, MfsDrawContext& context) {
  const MfsStyle savedStyle = context.style;
  const std::int16_t savedX = context.penX;
  const std::int16_t savedY = context.penY;
  context.style = MfsChildStyle(parent, child, savedStyle, true);
  context.penX = ClampScreen(static_cast<long long>(context.penX) + child.x);
  context.penY = ClampScreen(static_cast<long long>(context.penY) + child.y);
  DrawNode(child, context);
  context.style = savedStyle;
  context.penX = savedX;
  context.penY = savedY;
}

// Draws a line with a pen `w` pixels wide and `h` high that hangs below and to the right of the
// points it passes: the area swept is the hull of the pen rectangle at both ends.
void PenStroke(DrawSurface& device, long long x1, long long y1, long long x2, long long y2, int w, int h,
               Colour colour) {
  // A pen of at most one pixel in both directions is drawn as a plain one-pixel line.
  if (w <= 1 && h <= 1) {
    device.SetPen(Pen{colour, 0, Pen::Style::kSolid});
    device.Line(ClampScreen(x1), ClampScreen(y1), ClampScreen(x2), ClampScreen(y2));
    return;
  }
  // Otherwise the eight corners of the pen rectangle at both ends are collected, and their convex
  // hull is filled.
  std::array<ScreenPoint, 8> corners = {MakePoint(x1, y1), MakePoint(x1 + w, y1), MakePoint(x1, y1 + h),
                                        MakePoint(x1 + w, y1 + h), MakePoint(x2, y2), MakePoint(x2 + w, y2),
                                        MakePoint(x2, y2 + h), MakePoint(x2 + w, y2 + h)};
  // Sorts by x, then by y, as the monotone-chain hull construction needs.
  std::sort(corners.begin(), corners.end(), [](ScreenPoint a, ScreenPoint b) {
    return a.h != b.h ? a.h < b.h : a.v < b.v;
  });
  const auto cross = [](ScreenPoint o, ScreenPoint a, ScreenPoint b) {
    return static_cast<long long>(a.h - o.h) * (b.v - o.v) - static_cast<long long>(a.v - o.v) * (b.h - o.h);
  };
  // The hull buffer holds twice the corner count, which is the most that the lower and upper
  // passes can push together.
  std::array<ScreenPoint, 16> hull{};
  std::size_t k = 0;
  for (const ScreenPoint& p : corners) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Setting lower to k+1 keeps the upper pass from popping points that belong to the finished
  // lower hull.
  const std::size_t lower = k + 1;
  for (std::size_t i = corners.size() - 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
    hull[k++] = corners[i];
  }
  device.SetPen(Pen{colour, 0, Pen::Style::kNone});
  device.SetBrush(Brush{colour, false});
  // The upper pass ends back at the first corner, so the last point repeats the first and is left
  // out of the polygon.
  device.Polygon(std::span<const ScreenPoint>(hull.data(), k > 1 ? k - 1 : k));
}

void FillBox(DrawSurface& device, long long left, long long top, long long right, long long bottom, Colour colour) {
  // An empty or inverted box draws nothing.
  if (right <= left || bottom <= top) return;
  device.FillRect(MakeRect(left, top, right, bottom), colour);
}

// Measures `text` in the symbol font at `height` pixels; the style font is selected again on next use.
int SymbolWidth(MfsDrawContext& context, int height, const std::string& text, FontMetrics* metrics = nullptr) {
  // Selecting the symbol font replaces the style font, so fontSelected is cleared; the next
  // SelectStyleFont call then selects the style font again instead of trusting its cache.
  context.device->SelectFont(SymbolFontSpec(height));
  context.fontSelected = false;
  if (metrics != nullptr) *metrics = context.device->Metrics();
  return context.device->TextWidth(text);
}

void DrawSymbolText(MfsDrawContext& context, int height, long long x, long long yFromTop, const std::string& text) {
  // Callers pass as yFromTop the top of the glyph's cell (baseline minus the symbol font's
  // ascent), not a baseline.
  SelectStyleFont(context);  // the text colour of the style
  context.device->SelectFont(SymbolFontSpec(height));
  context.fontSelected = false;
  context.device->DrawText(ClampScreen(x), ClampScreen(yFromTop), text);
}

// Only the decorations from segment to arc add height, and only to the box ascent. The text ascent
// stays as it was, so rows still align baselines by the undecorated text.
void AddOverDecoration(MfsMetrics& metrics, const MfsDrawContext& context) {
  const int decoration = context.style[MfsStyle::kOver];
  if (decoration < MfsStyle::kOverSegment || decoration > MfsStyle::kOverArc) return;
  metrics.boxAscent =
      Clamp(static_cast<long long>(metrics.boxAscent) +
            OverDecorationHeight(decoration, StyledSize(context.style, context.printScale), metrics.width));
}

// The stroke thickness b is size/13 + 1; size 26 gives b = 3. In italic styles the decoration
// shifts right by a ninth of the box ascent to follow the slant.
void DrawOverDecoration(const MfsNode& node, MfsDrawContext& context) {
  const int decoration = context.style[MfsStyle::kOver];
  if (decoration < MfsStyle::kOverSegment || decoration > MfsStyle::kOverArc) return;
  DrawSurface& device = *context.device;
  const int size = StyledSize(context.style, context.printScale);
  const int b = size / 13 + 1;
  const long long width = node.metrics.width;
  const long long boxAscent = node.metrics.boxAscent;
  const long long x = context.penX + (context.style.IsItalic() ? boxAscent / 9 : 0);
  const Colour colour = TextColour(context);
  if (decoration == MfsStyle::kOverArc) {
    // The arc is part of a circle with diameter width·√2, centred over the node with its top at
    // the box top. Its end points are inset by about 0.146·d, the 45° points, so the chord spans
    // the node's width.
    const auto d = static_cast<long long>(static_cast<double>(width) * 1.414213562731);
    const long long top = context.penY - boxAscent;
    const long long left = x + (width - d) / 2;
    const auto inset = static_cast<long long>(static_cast<double>(d) * 0.1464461);
    device.SetPen(Pen{colour, b, Pen::Style::kSolid});
    device.SetBrush(Brush{colour, true});
    device.Arc(MakeRect(left, top, left + d, top + d), MakePoint(left + d - inset, top + inset),
               MakePoint(left + inset, top + inset));
    return;
  }
  // A segment bar lies one pixel below the box top. Rays and lines move down by 3b − b/2 so that
  // their arrowheads, which reach 2b above and below the bar, stay inside the height added by
  // AddOverDecoration; with b = 3 the shift is 8.
  long long y = context.penY - boxAscent + 1;
  if (decoration != MfsStyle::kOverSegment) y += 3 * b - b / 2;
  const long long end = x + width - 1;
  PenStroke(device, x, y, end, y, 1, b, colour);
  // A ray gets an arrowhead at the right end only; a line gets one at both ends.
  if (decoration == MfsStyle::kOverSegment) return;
  PenStroke(device, end - 2 * b, y - 2 * b, end, y, 1, b, colour);
  PenStroke(device, end - 2 * b, y + 2 * b, end, y, 1, b, colour);
  if (decoration != MfsStyle::kOverLine) return;
  PenStroke(device, x + 2 * b, y - 2 * b, x, y, 1, b, colour);
  PenStroke(device, x + 2 * b, y + 2 * b, x, y, 1, b, colour);
}

// ---- word wrap ----

bool IsBlank(const MfsNode& node) {
  // A node is blank when it is an empty Text, a Placeholder, or a Row or Style made only of blank
  // nodes. Every other kind counts as content even when its children are empty.
  switch (node.kind) {
    case kMfsText: return node.text().empty();
    case kMfsPlaceholder: return true;
    case kMfsRow:
    case kMfsStyle:
      for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling)
        if (!IsBlank(*c)) return false;
      return true;
    default: return false;
  }
}

// A place where a line may break: the Text node, the byte index of its space, and the width of the
// line before it.
struct SpaceCandidate {
  MfsNode* text = nullptr;
  std::size_t position = 0;
  long long precedingWidth = 0;
};

// Finds the spaces of the Texts inside Rows and Styles of a measured line, with the width of the
// line before each.
void CollectSpaces(MfsNode& node, long long x, MfsDrawContext& context, std::vector<SpaceCandidate>& out) {
  // Each prefix width is measured in the Text's own style font, which the caller has put in the
  // context, and x accumulates the child offsets down from the line.
  if (node.kind == kMfsText) {
    const std::string& bytes = node.text();
    for (std::size_t i = bytes.find(' '); i != std::string::npos; i = bytes.find(' ', i + 1)) {
      SelectStyleFont(context);
      const long long prefix = i == 0 ? 0 : context.device->TextWidth(std::string_view(bytes).substr(0, i));
      out.push_back({&node, i, x + prefix});
    }
    return;
  }
  // Only Rows and Styles are searched, so spaces inside fractions, brackets, scripts or stacks are
  // never break points.
  if (node.kind != kMfsRow && node.kind != kMfsStyle) return;
  for (MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) {
    const MfsStyle saved = context.style;
    context.style = MfsChildStyle(node, *c, saved, true);
    CollectSpaces(*c, x + c->x, context, out);
    context.style = saved;
  }
}

struct Halves {
  MfsNode* left = nullptr;
  MfsNode* right = nullptr;
};

// Splits `node` (on the path from a line down to `text`) at the space at `position` of `text`:
// what lies before goes to the left half, what lies after to the right half, the space itself is
// dropped. The node's children are moved into the halves; the node is left empty.
bool SplitNode(MfsNode* node, const std::vector<MfsNode*>& path, std::size_t depth, std::size_t position,
               Halves& halves) {
  // At the Text at the end of the path, the bytes before the space become the left half and the
  // bytes after it the right half. For a space at index 3 of "ab cd" the halves are "ab " minus
  // the space, "ab", and "cd".
  if (depth + 1 == path.size()) {
    const std::string& bytes = node->text();
    halves.left = MfsNewText(nullptr, std::string_view(bytes).substr(0, position));
    halves.right = MfsNewText(nullptr, std::string_view(bytes).substr(position + 1));
    return halves.left != nullptr && halves.right != nullptr;
  }
  const bool isStyle = node->kind == kMfsStyle;
  // An intermediate node on the path is a Style, whose style both halves copy, or a Row; no other
  // kind reaches this point because CollectSpaces only descends through these two.
  halves.left = isStyle ? MfsNewStyle(nullptr, node->style()) : MfsNewNode(kMfsRow, nullptr, 0);
  halves.right = isStyle ? MfsNewStyle(nullptr, node->style()) : MfsNewNode(kMfsRow, nullptr, 0);
  if (halves.left == nullptr || halves.right == nullptr) return false;
  MfsNode* onPath = path[depth + 1];
  while (node->firstChild != onPath) MfsAppendChild(halves.left, MfsDetach(node->firstChild));
  Halves inner;
  const bool split = SplitNode(onPath, path, depth + 1, position, inner);
  MfsAppendChild(halves.left, inner.left);
  MfsAppendChild(halves.right, inner.right);
  // When an inner allocation fails, the halves keep whatever was already moved and the node keeps
  // the rest, including onPath. SplitLine then frees the halves.
  if (!split) return false;
  MfsFreeNode(onPath);
  while (node->firstChild != nullptr) MfsAppendChild(halves.right, MfsDetach(node->firstChild));
  return true;
}

// Drops the empty texts a split leaves in the rows of a half, and rows left with one child.
MfsNode* TidyRows(MfsNode* node) {
  // Rows and Styles are tidied recursively; any other node is returned as it is.
  if (node->kind != kMfsRow && node->kind != kMfsStyle) return node;
  for (MfsNode* c = node->firstChild; c != nullptr;) {
    MfsNode* next = c->nextSibling;
    // An empty Text in a Row is dropped only while the Row has another child, so a Row never loses
    // its last child here.
    if (node->kind == kMfsRow && c->kind == kMfsText && c->text().empty() && node->firstChild->nextSibling != nullptr) {
      MfsFreeNode(c);
    } else {
      MfsNode* tidied = TidyRows(c);
      // A child Row that has collapsed to its single child is replaced by that child, and the
      // emptied Row is freed.
      if (tidied != c) {
        MfsReplace(c, tidied);
        MfsFreeNode(c);
      }
    }
    c = next;
  }
  // A Row that is left with one child hands that child back in its place.
  if (node->kind == kMfsRow && node->firstChild != nullptr && node->firstChild->nextSibling == nullptr)
    return MfsDetach(node->firstChild);
  return node;
}

// A half that holds nothing becomes a Placeholder.
MfsNode* Tidy(MfsNode* half) {
  // A half that holds only blanks becomes a Placeholder, so a line split at a leading or trailing
  // space still has a node. If the Placeholder cannot be allocated, the blank half is kept.
  if (half == nullptr) return half;
  if (!IsBlank(*half)) {
    MfsNode* tidied = TidyRows(half);
    if (tidied != half) MfsFreeNode(half);
    return tidied;
  }
  MfsNode* placeholder = MfsNewNode(kMfsPlaceholder, nullptr, 0);
  if (placeholder == nullptr) return half;
  MfsFreeNode(half);
  return placeholder;
}

// Splits a line that is wider than the wrap width at a space; false when it has none.
bool SplitLine(MfsNode& stack, MfsNode* line, std::size_t gap, int wrapWidth, MfsDrawContext& context) {
  // The spaces are collected in the style the stack gives the line, which is the same style
  // MeasureChild measured it with.
  std::vector<SpaceCandidate> spaces;
  const MfsStyle saved = context.style;
  context.style = MfsChildStyle(stack, *line, saved, true);
  CollectSpaces(*line, 0, context, spaces);
  context.style = saved;
  if (spaces.empty()) return false;
  // Takes the last space whose preceding width is under the wrap width. With spaces at widths 40,
  // 90 and 130 and a wrap width of 100, it breaks at 90. If every space lies beyond the width, it
  // takes the first one, and that line stays too wide.
  const SpaceCandidate* chosen = &spaces.front();
  for (const SpaceCandidate& candidate : spaces)
    if (candidate.precedingWidth < wrapWidth) chosen = &candidate;

  std::vector<MfsNode*> path;
  // The path runs from the line down to the Text, so path[0] is the line itself and the last entry
  // is the Text.
  for (MfsNode* n = chosen->text; n != line->parent; n = n->parent) path.push_back(n);
  std::reverse(path.begin(), path.end());
  Halves halves;
  const bool split = SplitNode(line, path, 0, chosen->position, halves);
  if (!split) {
    // Out of memory halfway: the line keeps what was not moved yet and stays unsplit.
    MfsFreeNode(halves.left);
    MfsFreeNode(halves.right);
    return false;
  }
  MfsNode* left = Tidy(halves.left);
  MfsNode* right = Tidy(halves.right);
  MfsNode* after = line->nextSibling;
  // The left half takes the line's place and the right half goes right after it.
  MfsReplace(line, left);
  MfsFreeNode(line);
  MfsInsertBefore(&stack, after, right);
  std::vector<std::uint8_t>& marks = stack.stack().breakMarks;
  // A soft break, marked with a space character, is recorded at the gap between the two halves, so
  // that Reflow can rejoin them with a space later. The index is clamped to the current mark
  // count.
  marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(std::min(gap, marks.size())), static_cast<std::uint8_t>(' '));
  return true;
}

// Joins two lines that a soft break separates into one Row with the break character between them.
MfsNode* JoinLines(MfsNode* first, MfsNode* second, char breakCharacter) {
  // Returns null, with both lines untouched, when the Row or separator cannot be allocated.
  MfsNode* joined = MfsNewNode(kMfsRow, nullptr, 0);
  MfsNode* separator = MfsNewText(nullptr, std::string_view(&breakCharacter, 1));
  if (joined == nullptr || separator == nullptr) {
    MfsFreeNode(joined);
    MfsFreeNode(separator);
    return nullptr;
  }
  // The joined Row takes the first line's place before the parts are taken apart, so its position
  // in the stack is kept.
  MfsReplace(first, joined);
  MfsDetach(second);
  // A Row part gives up its children and is freed, a Placeholder part is dropped, and any other
  // node is appended whole.
  for (MfsNode* part : {first, separator, second}) {
    if (part->kind == kMfsRow) {
      while (part->firstChild != nullptr) MfsAppendChild(joined, MfsDetach(part->firstChild));
      MfsFreeNode(part);
    } else if (part->kind == kMfsPlaceholder) {
      MfsFreeNode(part);
    } else {
      MfsAppendChild(joined, part);
    }
  }
  // Neighbouring texts merge, so that the line can be split again at the same space.
  for (MfsNode* c = joined->firstChild; c != nullptr && c->nextSibling != nullptr;) {
    MfsNode* next = c->nextSibling;
    if (c->kind == kMfsText && next->kind == kMfsText) {
      c->text().append(next->text());
      MfsFreeNode(next);
      MfsMarkDirty(c);
      // The loop does not advance after a merge, so three adjacent Texts merge into one in a
      // single pass.
      continue;
    }
    c = next;
  }
  // A join that leaves a single node puts that node in the Row's place.
  if (joined->firstChild != nullptr && joined->firstChild->nextSibling == nullptr) {
    MfsNode* only = MfsDetach(joined->firstChild);
    MfsReplace(joined, only);
    MfsFreeNode(joined);
    joined = only;
  }
  return joined;
}

// gap is the index of the break between the current line and the next, and so also the index into
// breakMarks.
void Reflow(MfsNode& stack, MfsDrawContext& context) {
  const int wrapWidth = stack.stack().wrapWidth;
  std::size_t gap = 0;
  MfsNode* line = stack.firstChild;
  // Each step splits, joins or moves on; the bound guards a pathological font.
  for (int steps = 0; line != nullptr && steps < 100000; ++steps) {
    MeasureChild(stack, *line, context);
    std::vector<std::uint8_t>& marks = stack.stack().breakMarks;
    // An over-wide line is split. If it has no space, it stays wide, and the loop moves past it
    // below.
    if (line->metrics.width > wrapWidth) {
      if (SplitLine(stack, line, gap, wrapWidth, context)) {
        // The first half fits (or has no space left); go on with the second half.
        MfsNode* first = stack.Child(static_cast<int>(gap));
        line = first != nullptr ? first->nextSibling : nullptr;
        ++gap;
        continue;
      }
    } else if (line->nextSibling != nullptr && gap < marks.size() && marks[gap] != 0) {
      MfsNode* next = line->nextSibling;
      MeasureChild(stack, *next, context);
      const char breakCharacter = static_cast<char>(marks[gap]);
      SelectStyleFont(context);
      // The joined width is the two line widths plus the break character's width in the current
      // style font.
      const long long joinedWidth = static_cast<long long>(line->metrics.width) +
                                    context.device->TextWidth(std::string_view(&breakCharacter, 1)) +
                                    next->metrics.width;
      if (joinedWidth <= wrapWidth) {
        MfsNode* joined = JoinLines(line, next, breakCharacter);
        if (joined != nullptr) {
          // The gap is removed, and the joined line is tried again, so it may absorb further lines
          // or be split at a better space.
          marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(gap));
          line = joined;
          continue;
        }
      }
    }
    line = line->nextSibling;
    ++gap;
  }
}

}  // namespace

// ---- public interface ----

const MfsDrawingMetrics& DrawingMetrics() { return gDrawingMetrics; }

// Restores the default values that ScaleDrawingMetrics scales from.
void ResetDrawingMetrics() { gDrawingMetrics = MfsDrawingMetrics{}; }

// Each value is the default times the scale, rounded half up; a default of 2 at scale 1.5 gives
// floor(3.5) = 3.
void ScaleDrawingMetrics(double scale) {
  const MfsDrawingMetrics defaults;
  const auto scaled = [scale](int value) { return static_cast<int>(std::floor(value * scale + 0.5)); };
  gDrawingMetrics.barThickness = scaled(defaults.barThickness);
  gDrawingMetrics.fractionMargin = scaled(defaults.fractionMargin);
  gDrawingMetrics.fractionGap = scaled(defaults.fractionGap);
  gDrawingMetrics.spare = scaled(defaults.spare);
}

// A size of zero or below means the default size. For print, the size is scaled (capped at 1e6)
// and reduced by the geometric step per level, with a floor of 1.
int StyledSize(const MfsStyle& style, double printScale) {
  int size = style[MfsStyle::kSize] > 0 ? style[MfsStyle::kSize] : kMfsDefaultSize;
  const int level = style[MfsStyle::kLevel];
  if (printScale > 0) {
    size = static_cast<int>(std::min(size * printScale, 1e6));
    return std::max(1, GeometricStep(size, level));
  }
  // On screen, levels up to 9 for sizes under 96 start at the largest standard size not above the
  // size and step down one list entry per level. A result before the first entry, including a size
  // below every standard size, gives the first entry. Larger sizes or deeper levels use the
  // geometric step.
  if (level <= 0) return size;
  if (level <= 9 && size < 96) {
    int index = -1;
    for (int i = 0; i < static_cast<int>(std::size(kMfsStandardSizes)); ++i)
      if (kMfsStandardSizes[i] <= size) index = i;
    index -= level;
    return index < 0 ? kMfsStandardSizes[0] : kMfsStandardSizes[index];
  }
  return std::max(1, GeometricStep(size, level));
}

// Face and charset come from the style's font-list entry. The height is the styled size, never
// below 1.
FontSpec FontForStyle(const MfsStyle& style, double printScale) {
  FontSpec font;
  const FontEntry& entry = TheFontList().Font(style[MfsStyle::kFont]);
  font.face = entry.face;
  font.charset = entry.charset;
  font.height = std::max(1, StyledSize(style, printScale));
  font.bold = style.IsBold();
  font.italic = style.IsItalic();
  font.underline = style.IsUnderlined();
  return font;
}

// The symbol face name is item 17 of the miscellaneous string list.
FontSpec SymbolFontSpec(int pixelHeight) {
  FontSpec font;
  font.face = std::string(ListString(kListMisc, 17));
  font.charset = kSymbolCharset;
  font.height = std::max(1, pixelHeight);
  font.symbol = true;
  return font;
}

// Selection is skipped when the cached style matches and nothing has cleared fontSelected since.
void SelectStyleFont(MfsDrawContext& context) {
  if (context.fontSelected && context.selectedStyle == context.style) return;
  FontSpec font = FontForStyle(context.style, context.printScale);
  const int width = context.style[MfsStyle::kWidth];
  // Width variants 2 and 3 need the font's average width first, so the font is selected once to
  // read it. Variant 2 narrows characters to 80% and variant 3 widens them to 125%, rounded: an
  // average of 10 gives 8 and 13.
  if (width == 2 || width == 3) {
    context.device->SelectFont(font);
    const int average = context.device->Metrics().averageWidth;
    font.characterWidth = width == 2 ? (average * 8 + 5) / 10 : (average * 5 + 2) / 4;
  }
  context.device->SelectFont(font);
  context.device->SetTextColour(TextColour(context));
  context.fontSelected = true;
  context.selectedStyle = context.style;
}

// The arc adds its rise above its chord: for a circle of diameter width·√2, the rise is width·(√2
// − 1)/2 ≈ 0.2071·width, plus the stroke thickness. An unknown decoration adds nothing.
int OverDecorationHeight(int decoration, int size, int width) {
  switch (decoration) {
    case MfsStyle::kOverSegment: return size / 13 + 2;
    case MfsStyle::kOverRay:
    case MfsStyle::kOverLine: return (size / 13) * 5 + 7;
    case MfsStyle::kOverArc: return size / 13 + 1 + static_cast<int>(width * 0.20710678);
    default: return 0;
  }
}

MfsEdge MfsEdgeOf(const MfsNode& node, bool rightEdge) {
  const MfsKindOps& ops = MfsKindOpsOf(node.kind);
  return ops.edge != nullptr ? ops.edge(node, rightEdge) : MfsEdge{};
}

// The cached font is cleared first, because the device's selected font may have changed since the
// last call.
bool MfsMeasure(MfsNode* root, MfsDrawContext& context) {
  if (root == nullptr || context.device == nullptr) return false;
  context.fontSelected = false;
  try {
    // A std::bad_alloc is caught here; Reflow's vectors can throw it while a stack is rewrapped.
    return MeasureNode(*root, context);
  } catch (const std::bad_alloc&) {
    // Word wrap ran out of memory: the lines stay as they were, the tree is whole.
    return false;
  }
}

void MfsDraw(MfsNode* root, MfsDrawContext& context) {
  if (root == nullptr || context.device == nullptr) return;
  // A stale root, or one whose child count changed, is measured before drawing, so the offsets
  // that DrawChild uses are current.
  if (root->layoutState != kMfsClean || root->ChildCount() != root->measuredChildCount) MfsMeasure(root, context);
  // The device state is saved and restored around drawing, so the pens, brushes and fonts selected
  // here do not leak to the caller.
  context.device->Save();
  context.fontSelected = false;
  try {
    SelectStyleFont(context);
    DrawNode(*root, context);
  } catch (const std::bad_alloc&) {
    // A glyph text could not be built: the rest is not drawn this time.
  }
  context.device->Restore();
  context.fontSelected = false;
}

namespace mfs_detail {

// ---- edges ----

MfsEdge EdgeLeaf(const MfsNode& node, bool) { return {true, node.metrics.textAscent, 0}; }

// A boxed kind such as a fraction or stack is a non-text edge, so neighbouring texts get centred
// against it.
MfsEdge EdgeBox(const MfsNode& node, bool) { return {false, node.metrics.textAscent, 0}; }

// A Row's edge is its first or last child's edge. ySum adds that child's vertical offset, so
// nested rows report where the edge element's baseline lies relative to the outer node's baseline.
MfsEdge EdgeRow(const MfsNode& node, bool rightEdge) {
  const MfsNode* child = rightEdge ? node.LastChild() : node.firstChild;
  if (child == nullptr) return {true, 0, 0};
  MfsEdge edge = MfsEdgeOf(*child, rightEdge);
  edge.ySum += child->y;
  return edge;
}

// Brackets, bars, radicals and scripts report their content's or base's edge on both sides.
MfsEdge EdgeFirstChild(const MfsNode& node, bool rightEdge) {
  const MfsNode* child = node.firstChild;
  if (child == nullptr) return {true, 0, 0};
  MfsEdge edge = MfsEdgeOf(*child, rightEdge);
  edge.ySum += child->y;
  return edge;
}

// A Choice reports the edge of its selected alternative; with none selected, it reports an empty
// text edge.
MfsEdge EdgeChoice(const MfsNode& node, bool rightEdge) {
  const MfsNode* chosen = MfsSelectedAlternative(node);
  if (chosen == nullptr) return {true, 0, 0};
  MfsEdge edge = MfsEdgeOf(*chosen, rightEdge);
  edge.ySum += chosen->y;
  return edge;
}

// ---- measure and draw per kind ----

void MeasureText(MfsNode& node, MfsDrawContext& context) {
  SelectStyleFont(context);
  const FontMetrics font = context.device->Metrics();
  const std::string& bytes = node.text();
  MfsMetrics m;
  // An empty Text has zero width but keeps the full font ascent and descent, so an empty line
  // keeps its height. caretCount is one per byte.
  m.width = bytes.empty() ? 0 : Clamp(context.device->TextWidth(bytes));
  m.textAscent = m.boxAscent = font.ascent;
  m.descent = font.descent;
  // The italic overhang is an eighth of the ascent plus one pixel.
  m.italicOverhang = context.style.IsItalic() ? font.ascent / 8 + 1 : 0;
  m.caretCount = Clamp(static_cast<long long>(bytes.size()));
  AddOverDecoration(m, context);
  node.metrics = m;
}

void DrawTextNode(const MfsNode& node, MfsDrawContext& context) {
  SelectStyleFont(context);
  // Placeholders share this routine but draw no text, only a decoration if the style has one. Text
  // is drawn from the top of its ascent.
  if (node.kind == kMfsText && !node.text().empty())
    context.device->DrawText(context.penX, ClampScreen(static_cast<long long>(context.penY) - node.metrics.textAscent),
                             node.text());
  DrawOverDecoration(node, context);
}

void MeasureSymbol(MfsNode& node, MfsDrawContext& context) {
  SelectStyleFont(context);
  const FontMetrics font = context.device->Metrics();
  const std::int32_t code = node.symbolCode();
  MfsMetrics m;
  // The circle and triangle signs are drawn as square shapes one ascent wide, and the parallel
  // sign as two bars 7/8 of an ascent apart. Every other code is measured as its glyph in the
  // symbol font at the styled size.
  if (code == kSymbolCircleSign || code == kSymbolTriangleSign) {
    m.width = font.ascent;
  } else if (code == kSymbolParallelSign) {
    m.width = font.ascent * 7 / 8;
  } else {
    m.width = Clamp(SymbolWidth(context, StyledSize(context.style, context.printScale), SymbolGlyphText(code)));
  }
  m.textAscent = m.boxAscent = font.ascent;
  m.descent = font.descent;
  m.italicOverhang = context.style.IsItalic() ? font.ascent / 8 + 1 : 0;
  m.caretCount = 1;
  AddOverDecoration(m, context);
  node.metrics = m;
}

void DrawSymbol(const MfsNode& node, MfsDrawContext& context) {
  SelectStyleFont(context);
  DrawSurface& device = *context.device;
  const std::int32_t code = node.symbolCode();
  const int size = StyledSize(context.style, context.printScale);
  const long long ascent = node.metrics.textAscent;
  const long long x = context.penX;
  const long long y = context.penY;
  const Colour colour = TextColour(context);
  // The stroke width is a ninth of the styled size, with a minimum of 1.
  const int penWidth = std::max(1, size / 9);
  // The circle fills the square one ascent wide that stands on the baseline. Its centre dot is a
  // single pixel for a one-pixel pen, or a filled disc one pen wide otherwise.
  if (code == kSymbolCircleSign) {
    device.SetPen(Pen{colour, penWidth, Pen::Style::kSolid});
    device.SetBrush(Brush{colour, true});
    device.Ellipse(MakeRect(x, y - ascent, x + ascent, y));
    const long long cx = x + ascent / 2;
    const long long cy = y - ascent / 2;
    if (penWidth == 1) {
      FillBox(device, cx, cy, cx + 1, cy + 1, colour);
    } else {
      device.SetPen(Pen{colour, 0, Pen::Style::kNone});
      device.SetBrush(Brush{colour, false});
      device.Ellipse(MakeRect(cx - penWidth / 2, cy - penWidth / 2, cx - penWidth / 2 + penWidth,
                              cy - penWidth / 2 + penWidth));
    }
  } else if (code == kSymbolParallelSign) {
    // The two bars stand on the baseline. Their height is the ascent less the font's internal
    // leading, so they reach the top of capital letters and not the top of the font's cell.
    const long long width = node.metrics.width;
    const long long height = ascent - device.Metrics().internalLeading;
    FillBox(device, x, y - height, x + penWidth, y, colour);
    FillBox(device, x + width - penWidth, y - height, x + width, y, colour);
  } else if (code == kSymbolTriangleSign) {
    const ScreenPoint corners[3] = {MakePoint(x, y - 1), MakePoint(x + ascent - 1, y - 1),
                                    MakePoint(x + ascent / 2, y - ascent)};
    device.SetPen(Pen{colour, penWidth, Pen::Style::kSolid});
    device.SetBrush(Brush{colour, true});
    device.Polygon(corners);
  } else {
    // The glyph is measured in the symbol font first to get that font's ascent, so that its
    // baseline sits on the pen's baseline.
    FontMetrics symbolFont;
    const std::string glyph = SymbolGlyphText(code);
    (void)SymbolWidth(context, size, glyph, &symbolFont);
    DrawSymbolText(context, size, x, y - symbolFont.ascent, glyph);
  }
  DrawOverDecoration(node, context);
}

// h is the current baseline's height above the row's baseline. Each child's baseline is placed at
// y = −h.
void MeasureRow(MfsNode& node, MfsDrawContext& context) {
  MfsMetrics m;
  long long h = 0;  // baseline shift, positive up
  bool previousIsText = true;
  long long previousHalfAscent = 0;
  long long width = 0;
  long long boxAscent = LLONG_MIN;
  long long descent = LLONG_MIN;
  long long carets = 0;
  for (MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) {
    MeasureChild(node, *c, context);
    const MfsEdge left = MfsEdgeOf(*c, false);
    // Going from a text edge to a box raises the baseline by half the previous text's ascent, and
    // going back to text lowers it by half the new text's ascent. With text ascent 12 before a
    // fraction, h becomes 6, so the fraction bar sits at the text's middle. Text after it with
    // ascent 12 brings h back to 0.
    if (previousIsText && !left.isText) h += previousHalfAscent;
    if (left.isText && !previousIsText) h -= left.textAscent / 2;
    const MfsEdge right = MfsEdgeOf(*c, true);
    if (right.isText) previousHalfAscent = right.textAscent / 2;
    previousIsText = right.isText;
    h = std::clamp(h, -kMetricLimit, kMetricLimit);
    c->x = ClampOffset(width);
    c->y = ClampOffset(-h);
    width += c->metrics.width;
    boxAscent = std::max(boxAscent, h + c->metrics.boxAscent);
    descent = std::max(descent, c->metrics.descent - h);
    carets += c->metrics.caretCount;
    // The italic overhang is the last child's, since only the right end of the row can overhang.
    m.italicOverhang = c->metrics.italicOverhang;
    // The next child continues on the baseline of this child's rightmost element, which lies ySum
    // below the child's own baseline.
    h -= right.ySum;
  }
  // An empty Row keeps all-zero metrics instead of the LLONG_MIN starting values.
  if (node.firstChild != nullptr) {
    m.width = Clamp(width);
    m.boxAscent = m.textAscent = Clamp(boxAscent);
    m.descent = Clamp(descent);
    m.caretCount = Clamp(carets);
  }
  node.metrics = m;
}

void DrawChildren(const MfsNode& node, MfsDrawContext& context) {
  for (const MfsNode* c = node.firstChild; c != nullptr; c = c->nextSibling) DrawChild(node, *c, context);
}

void MeasureStyle(MfsNode& node, MfsDrawContext& context) {
  // A single child sits at the Style's origin, and its metrics become the Style's metrics
  // unchanged.
  if (node.firstChild != nullptr && node.firstChild->nextSibling == nullptr) {
    MfsNode& child = *node.firstChild;
    MeasureChild(node, child, context);
    child.x = 0;
    child.y = 0;
    node.metrics = child.metrics;
    return;
  }
  // Several children sit side by side, as in a row.
  MeasureRow(node, context);
}

void MeasureStack(MfsNode& node, MfsDrawContext& context) {
  MfsStackData& data = node.stack();
  const int lineCount = node.ChildCount();
  // There is one break mark per gap between lines. Gaps added by the resize are hard breaks (0),
  // and surplus marks are dropped.
  data.breakMarks.resize(static_cast<std::size_t>(lineCount > 0 ? lineCount - 1 : 0), 0);
  // Reflow only runs when the context asks for wrapping and the wrap width is positive, so −1 and
  // 0 never wrap.
  if (context.wrapLines && data.wrapWidth > 0) Reflow(node, context);
  MeasureAllChildren(node, context);

  MfsMetrics m;
  long long widest = 0;
  long long total = 0;
  long long carets = 0;
  long long baseline = 0;
  const MfsNode* previous = nullptr;
  for (MfsNode* line = node.firstChild; line != nullptr; line = line->nextSibling) {
    // Each line's baseline lies below the previous one by the previous line's descent plus this
    // line's box ascent. The first line's baseline is the stack's baseline. With two lines of
    // ascent 10 and descent 3, the second sits at y = 13 and the stack has ascent 10 and descent
    // 16.
    if (previous != nullptr) baseline += static_cast<long long>(previous->metrics.descent) + line->metrics.boxAscent;
    line->y = ClampOffset(baseline);
    total += static_cast<long long>(line->metrics.boxAscent) + line->metrics.descent;
    // Each line adds one caret for its line end, and the last one is removed afterwards.
    carets += static_cast<long long>(line->metrics.caretCount) + 1;
    if (line->metrics.width > widest || previous == nullptr) {
      widest = line->metrics.width;
      m.italicOverhang = line->metrics.italicOverhang;
    }
    previous = line;
  }
  for (MfsNode* line = node.firstChild; line != nullptr; line = line->nextSibling) {
    const long long spare = widest - line->metrics.width;
    // Left alignment puts every line at 0, right alignment moves a line over by all of its spare
    // width, and any other value centres it, rounding down.
    line->x = ClampOffset(data.alignment == kMfsAlignLeft ? 0 : data.alignment == kMfsAlignRight ? spare : spare / 2);
  }
  if (node.firstChild != nullptr) {
    m.width = Clamp(widest);
    m.boxAscent = m.textAscent = node.firstChild->metrics.boxAscent;
    m.descent = Clamp(total - m.boxAscent);
    m.caretCount = Clamp(std::max(0LL, carets - 1));
  }
  node.metrics = m;
  // A wrap width of −1 becomes one more than the widest line, so the current lines fit and later
  // reflows split only lines that grow wider.
  if (data.wrapWidth == -1) data.wrapWidth = Clamp(widest + 1);
}

void MeasureFraction(MfsNode& node, MfsDrawContext& context) {
  MeasureAllChildren(node, context);
  MfsNode* numerator = node.Child(0);
  MfsNode* denominator = node.Child(1);
  const MfsMetrics& n = MetricsOf(numerator);
  const MfsMetrics& d = MetricsOf(denominator);
  const MfsDrawingMetrics& dm = DrawingMetrics();
  const int size = StyledSize(context.style, context.printScale);
  // The bar thickness is the drawing metric below size 25 and size/12 from 25 up; size 36 gives 3.
  const long long t = size < 25 ? dm.barThickness : size / 12;
  const long long gap = dm.fractionGap;
  const long long margin = dm.fractionMargin;
  const long long inner = std::max(static_cast<long long>(n.width) + n.italicOverhang,
                                   static_cast<long long>(d.width) + d.italicOverhang);
  // The bar overhangs the wider part by 1/32 of that part's width on each side, and always by at
  // least 2 pixels.
  const long long overhang = std::max(2LL, inner / 32);
  MfsMetrics m;
  m.width = Clamp(inner + 2 * margin + 2 * overhang);
  // The fraction's baseline is the centre of the bar. The numerator's baseline lies above it by
  // the numerator's descent, half the bar thickness and the gap.
  m.textAscent = m.boxAscent = Clamp(static_cast<long long>(n.descent) + n.boxAscent + t / 2 + gap);
  m.descent = Clamp(static_cast<long long>(d.boxAscent) + d.descent + (t + 1) / 2 + gap);
  m.caretCount = Clamp(static_cast<long long>(n.caretCount) + d.caretCount + 3);
  if (numerator != nullptr) {
    numerator->y = ClampOffset(-static_cast<long long>(n.descent) - t / 2 - gap);
    // Both parts are centred over the full width.
    numerator->x = ClampOffset((m.width - static_cast<long long>(n.width)) / 2);
  }
  if (denominator != nullptr) {
    denominator->y = ClampOffset((t + 1) / 2 + d.boxAscent + gap);
    denominator->x = ClampOffset((m.width - static_cast<long long>(d.width)) / 2);
  }
  // The thickness and overhang are stored so that DrawFraction can draw the bar without
  // recomputing the size.
  node.fraction().barThickness = static_cast<std::int32_t>(t);
  node.fraction().sideOverhang = static_cast<std::int32_t>(overhang);
  node.metrics = m;
}

void DrawFraction(const MfsNode& node, MfsDrawContext& context) {
  if (node.firstChild != nullptr) DrawChild(node, *node.firstChild, context);
  if (const MfsNode* denominator = node.Child(1)) DrawChild(node, *denominator, context);
  const long long t = node.fraction().barThickness;
  const long long margin = DrawingMetrics().fractionMargin;
  // The bar is t pixels high around the baseline and is inset by the margin on both sides, so it
  // spans the wider part plus both overhangs.
  const long long top = context.penY - t / 2;
  FillBox(*context.device, context.penX + margin, top, context.penX + node.metrics.width - margin, top + t,
          TextColour(context));
}

void MeasureScript(MfsNode& node, MfsDrawContext& context) {
  MeasureAllChildren(node, context);
  MfsNode* base = node.Child(0);
  MfsNode* script = node.Child(1);
  const MfsMetrics& b = MetricsOf(base);
  const MfsMetrics& s = MetricsOf(script);
  const long long A = b.boxAscent;
  const long long D = b.descent;
  const long long a = s.boxAscent;
  const long long d = s.descent;
  long long r = 0;
  // r is how far the script's baseline is raised above the base's baseline. Take A=12, D=3, a=9,
  // d=2. A superscript starts at r = 12/5 = 2. Because 2+9 < 12, its top is raised to meet the
  // base's top, giving r = 3. Its bottom at 3−2 = 1 lies below the base's middle of 4, so r = 2 +
  // 9/5 = 3.
  if (node.kind == kMfsSuperscript) {
    r = A / 5;
    if (r + a < A) r = A - a;  // the script's top reaches the base's top
    if (r - d < (A - D) / 2) r = d + (A - D) / 5;
  } else {
    r = A - a;
    if (r - d > -D) r = d - D;  // the script's bottom at the base's bottom
    if (r + a > (A - D) / 2) r = (A - D) * 3 / 4 - a;
  }
  if (base != nullptr) {
    base->x = 0;
    base->y = 0;
  }
  if (script != nullptr) {
    // The script starts after the base's width and its italic overhang, so it clears a slanted
    // last letter.
    script->x = ClampOffset(static_cast<long long>(b.width) + b.italicOverhang);
    script->y = ClampOffset(-r);
  }
  MfsMetrics m;
  m.boxAscent = m.textAscent = Clamp(std::max(r + a, A));
  m.descent = Clamp(std::max(D, d - r));
  m.width = Clamp(static_cast<long long>(b.width) + b.italicOverhang + s.width + s.italicOverhang);
  m.caretCount = Clamp(static_cast<long long>(b.caretCount) + s.caretCount + 2);
  node.metrics = m;
}

void MeasureBracket(MfsNode& node, MfsDrawContext& context) {
  MeasureAllChildren(node, context);
  MfsNode* content = node.firstChild;
  const MfsMetrics& c = MetricsOf(content);
  const long long A = c.boxAscent;
  const long long D = c.descent;
  const long long H = A + D;
  SelectStyleFont(context);
  const FontMetrics font = context.device->Metrics();
  const int size = StyledSize(context.style, context.printScale);
  // The kind's distance from Paren picks the bracket pair in "()[]{}", which relies on Paren,
  // SquareBracket and Brace being consecutive kinds.
  const int index = (node.kind - kMfsParen) * 2;
  const std::string open(1, "()[]{}"[index]);
  const std::string close(1, "()[]{}"[index + 1]);
  MfsBracketData& data = node.brackets();
  MfsMetrics m;
  FontMetrics glyphFont;
  // The content counts as plain text when its ascent and descent equal those of the style font.
  if (A == font.ascent && D == font.descent) {
    // A single line of plain text: the bracket characters at the text's size.
    data.glyphHeight = size;
    const int openWidth = SymbolWidth(context, data.glyphHeight, open, &glyphFont);
    // The close bracket is measured while the symbol font is still selected, and the wider of the
    // two brackets sets both side widths.
    data.sideWidth = std::max(openWidth, context.device->TextWidth(close));
    data.glyphOffsetY = -glyphFont.ascent;
    m.boxAscent = static_cast<std::int32_t>(A);
    m.descent = static_cast<std::int32_t>(D);
  } else {
    // The characters as tall as the content; a taller glyph grows the box evenly above and below.
    data.glyphHeight = static_cast<std::int32_t>(std::clamp<long long>(H, 1, 32767));
    const int openWidth = SymbolWidth(context, data.glyphHeight, open, &glyphFont);
    data.sideWidth = std::max(openWidth, context.device->TextWidth(close));
    // The glyph's visible height leaves out its internal leading. Any excess over the content
    // height is split between the box's ascent and descent, with the odd pixel going below: height
    // 30 and glyph 33 give ascent +1 and descent +2.
    const long long glyphHeight = static_cast<long long>(glyphFont.ascent) - glyphFont.internalLeading + glyphFont.descent;
    const long long excess = glyphHeight - H;
    m.boxAscent = Clamp(A + std::max(0LL, excess / 2));
    m.descent = Clamp(D + std::max(0LL, excess - excess / 2));
    // glyphOffsetY is the glyph's top relative to the baseline, raised by the internal leading so
    // that the visible part starts excess/2 above the content's top.
    data.glyphOffsetY = Clamp(-A - excess / 2 - glyphFont.internalLeading);
  }
  if (content != nullptr) {
    content->x = ClampOffset(data.sideWidth);
    content->y = 0;
  }
  m.width = Clamp(static_cast<long long>(c.width) + c.italicOverhang + 2LL * data.sideWidth);
  // The text ascent stays the content's, so rows centre neighbouring boxes on the content and not
  // on a taller glyph.
  m.textAscent = c.textAscent;
  m.caretCount = Clamp(static_cast<long long>(c.caretCount) + 2);
  node.metrics = m;
}

void DrawBracket(const MfsNode& node, MfsDrawContext& context) {
  DrawChildren(node, context);
  const MfsBracketData& data = node.brackets();
  const MfsMetrics& c = MetricsOf(node.firstChild);
  const int index = (node.kind - kMfsParen) * 2;
  const long long top = static_cast<long long>(context.penY) + data.glyphOffsetY;
  // The close bracket follows the content's width and overhang, and both brackets share the top
  // that MeasureBracket computed.
  DrawSymbolText(context, data.glyphHeight, context.penX, top, std::string(1, "()[]{}"[index]));
  DrawSymbolText(context, data.glyphHeight,
                 static_cast<long long>(context.penX) + data.sideWidth + c.width + c.italicOverhang, top,
                 std::string(1, "()[]{}"[index + 1]));
}

namespace {

struct LineBox {
  // k is about 1/80 of the content height, rounded and at least 1: height 100 gives k = 1, and
  // height 200 gives k = 3.
  long long k;  // inner spacing unit
  long long g;  // height of the drawn sides
};

// g is the content height plus k above and below.
LineBox LineBoxOf(const MfsMetrics& content) {
  const long long height = static_cast<long long>(content.boxAscent) + content.descent;
  const long long k = std::max(1LL, (height + 40) / 80);
  return {k, height + 2 * k};
}

}  // namespace

void MeasureBars(MfsNode& node, MfsDrawContext& context) {
  MeasureAllChildren(node, context);
  MfsNode* content = node.firstChild;
  const MfsMetrics& c = MetricsOf(content);
  const LineBox box = LineBoxOf(c);
  // The bar width is about 1/40 of g, with a minimum of 1. Each side holds the bar plus 2k of
  // space on both sides of it.
  const long long barWidth = std::max(1LL, (box.g + 20) / 40);
  const long long side = barWidth + 4 * box.k;
  MfsMetrics m;
  // The box grows by 2k above and below the content.
  m.boxAscent = Clamp(c.boxAscent + 2 * box.k);
  m.descent = Clamp(c.descent + 2 * box.k);
  m.textAscent = c.textAscent;
  m.width = Clamp(static_cast<long long>(c.width) + c.italicOverhang + 2 * side);
  m.caretCount = Clamp(static_cast<long long>(c.caretCount) + 2);
  node.brackets().sideWidth = Clamp(side);
  if (content != nullptr) {
    content->x = ClampOffset(side);
    content->y = 0;
  }
  node.metrics = m;
}

void DrawBars(const MfsNode& node, MfsDrawContext& context) {
  DrawChildren(node, context);
  const MfsMetrics& c = MetricsOf(node.firstChild);
  const LineBox box = LineBoxOf(c);
  const long long barWidth = std::max(1LL, (box.g + 20) / 40);
  // Each bar starts k below the box top and is g high, so it runs from k above the content's top
  // to k below its bottom. Each bar is 2k in from the outer edge of its side.
  const long long top = static_cast<long long>(context.penY) - node.metrics.boxAscent + box.k;
  const long long leftBar = static_cast<long long>(context.penX) + 2 * box.k;
  const long long rightBar = static_cast<long long>(context.penX) + node.brackets().sideWidth + c.width +
                             c.italicOverhang + 2 * box.k;
  const Colour colour = TextColour(context);
  FillBox(*context.device, leftBar, top, leftBar + barWidth, top + box.g, colour);
  FillBox(*context.device, rightBar, top, rightBar + barWidth, top + box.g, colour);
}

void MeasureRadical(MfsNode& node, MfsDrawContext& context) {
  MeasureAllChildren(node, context);
  MfsNode* content = node.firstChild;
  const MfsMetrics& c = MetricsOf(content);
  const LineBox box = LineBoxOf(c);
  // m is the room kept above the content for the overbar stroke: about 1/70 of g, at least 1.
  const long long m = std::max(1LL, (box.g + 25) / 70);
  // The sign takes 2k + g/2 on the left, and 2k are kept on the right for the end of the overbar.
  const long long left = 2 * box.k + box.g / 2;
  const long long right = 2 * box.k;
  MfsMetrics metrics;
  metrics.boxAscent = Clamp(c.boxAscent + 2 * box.k + m);
  metrics.descent = c.descent;
  metrics.textAscent = c.textAscent;
  metrics.width = Clamp(static_cast<long long>(c.width) + c.italicOverhang + left + right);
  metrics.caretCount = Clamp(static_cast<long long>(c.caretCount) + 2);
  node.brackets().sideWidth = Clamp(left);
  if (content != nullptr) {
    content->x = ClampOffset(left);
    content->y = 0;
  }
  node.metrics = metrics;
}

void DrawRadical(const MfsNode& node, MfsDrawContext& context) {
  DrawChildren(node, context);
  const MfsMetrics& c = MetricsOf(node.firstChild);
  const LineBox box = LineBoxOf(c);
  const long long m = std::max(1LL, (box.g + 25) / 70);
  const long long g = box.g;
  // The pen height grows by one pixel per 50 pixels of box height and is capped so that it fits an
  // int.
  const int penHeight = static_cast<int>(std::min<long long>(
      (static_cast<long long>(node.metrics.boxAscent) + node.metrics.descent) / 50 + 1, 30000));
  const long long x = static_cast<long long>(context.penX) + box.k;
  const long long top = static_cast<long long>(context.penY) - node.metrics.boxAscent + box.k;
  // The sign reaches down to top + G + m/2, but never so far that the pen, which hangs below the
  // points it passes, would paint outside the box (what is outside is not erased with the text).
  const long long bottom =
      std::min(top + g + m / 2, static_cast<long long>(context.penY) + node.metrics.descent - penHeight);
  // The tick starts a third of the sign's height above its bottom.
  const long long tickY = bottom - (g + m / 2) / 3;
  const Colour colour = TextColour(context);
  DrawSurface& device = *context.device;
  // The sign is drawn as four strokes: a short tick from x to x + g/8, a stroke down to the bottom
  // at x + g/4, a long stroke up to the top at x + g/2, and the overbar running to k short of the
  // box's right edge.
  PenStroke(device, x, tickY, x + g / 8, tickY, 1, penHeight, colour);
  PenStroke(device, x + g / 8, tickY, x + g / 4, bottom, 1, penHeight, colour);
  PenStroke(device, x + g / 4, bottom, x + g / 2, top, 1, penHeight, colour);
  PenStroke(device, x + g / 2, top, static_cast<long long>(context.penX) + node.metrics.width - box.k, top, 1,
            penHeight, colour);
}

void MeasureChoice(MfsNode& node, MfsDrawContext& context) {
  // Only the selected alternative is measured and placed at the origin. Alternatives that are not
  // selected keep their old metrics.
  MfsNode* chosen = MfsSelectedAlternative(node);
  MfsMetrics m;
  if (chosen != nullptr) {
    MeasureChild(node, *chosen, context);
    chosen->x = 0;
    chosen->y = 0;
    m = chosen->metrics;
    // The whole Choice counts as a single caret step, whatever the alternative holds.
    m.caretCount = 1;
  }
  // Alternatives whose node is the one just measured are no longer marked dirty.
  for (MfsChoiceAlternative& alternative : node.choice().alternatives)
    if (alternative.node == chosen) alternative.dirty = 0;
  node.metrics = m;
}

void DrawChoice(const MfsNode& node, MfsDrawContext& context) {
  // Only the selected alternative is drawn; with none selected, nothing is drawn.
  if (const MfsNode* chosen = MfsSelectedAlternative(node)) DrawChild(node, *chosen, context);
}

}  // namespace mfs_detail
}  // namespace plinthora
