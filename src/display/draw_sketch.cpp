/*
 * Draws a sketch's objects into a DrawSurface, one layer after another. DrawSketch builds a
 * DrawContext with MakeDrawContext and hands it to a one-pass SketchPainter. The painter walks
 * layers 1 to 11, and each layer's ring from its head, testing every shown object against the
 * update rectangle grown by seven pixels. In screen mode it also orders selection highlights by
 * the layer's kLayerHighlights row, holds back emphasised objects, grows the trace region and
 * records the drawn extent. Scaled and selection passes draw through each class's transformed
 * operation instead.
 */
#include "display/draw_sketch.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "core/sketch.h"
#include "display/class_draw.h"
#include "text/labels.h"

namespace plinthora {

namespace {

constexpr int kUpdateMargin = 7;  // objects up to this far outside the update rectangle are drawn
// Each traced object's drawing rectangle is grown by this much before it joins the trace region,
// so erasing traces invalidates a band beyond the rectangles the objects reported.
constexpr int kTraceMargin = 7;
constexpr int kMaxPutAside = 2;   // emphasised objects per layer drawn last

enum class HighlightTiming : std::uint8_t {
  kNone,     // never drawn
  kBefore,   // beneath the layer's objects
  kAfter,    // on top of the layer's objects
  kReplace,  // selected objects are not drawn; their highlight is drawn after the layer
};

// The brush BeginHighlight selects for a layer: kKeep leaves the current brush, kNone selects an
// empty brush and kWhite an opaque white one.
enum class HighlightFill : std::uint8_t { kKeep, kNone, kWhite };

struct LayerHighlight {
  HighlightTiming timing;
  int penWidth;  // -1: the layer keeps the current pen
  HighlightFill fill;
};

// One row per layer 0..11.
constexpr std::array<LayerHighlight, kLayerCount> kLayerHighlights = {{
    /*  0 rules, never drawn */ {HighlightTiming::kNone, -1, HighlightFill::kKeep},
    /*  1 pictures */ {HighlightTiming::kReplace, -1, HighlightFill::kKeep},
    /*  2 interiors */ {HighlightTiming::kAfter, 1, HighlightFill::kNone},
    /*  3 */ {HighlightTiming::kAfter, 3, HighlightFill::kNone},
    /*  4 coordinate systems */ {HighlightTiming::kReplace, -1, HighlightFill::kKeep},
    /*  5 axes */ {HighlightTiming::kBefore, 7, HighlightFill::kNone},
    /*  6 straight objects, circles, arcs, loci */ {HighlightTiming::kBefore, 7, HighlightFill::kNone},
    /*  7 tables */ {HighlightTiming::kReplace, -1, HighlightFill::kKeep},
    /*  8 texts, measurements, calculations */ {HighlightTiming::kAfter, -1, HighlightFill::kKeep},
    /*  9 action buttons */ {HighlightTiming::kAfter, 3, HighlightFill::kNone},
    /* 10 */ {HighlightTiming::kBefore, 7, HighlightFill::kWhite},
    /* 11 points */ {HighlightTiming::kBefore, 7, HighlightFill::kWhite},
}};

constexpr int kInteriorLayer = 2;

bool IsInterior(const SketchObject& object) {
  return object.objectClass == ObjectClass::kPolygonInterior || object.objectClass == ObjectClass::kCircleInterior ||
         object.objectClass == ObjectClass::kArcInterior;
}

// A label whose box went stale (its text or style changed) is laid out again before it is drawn.
void DrawLabel(DrawSurface& surface, const DrawContext& context, SketchObject& object) {
  // A negative box width marks the stale box; DrawingRect leaves such a box out of the object's
  // rectangle until it is placed here.
  if (object.label.boxWidth < 0) PlaceLabel(object);
  DrawObjectLabel(surface, context, object);
}

// One drawing pass. The update rectangle is grown once, on construction. options_ refers into the
// copied context_, which is why context_ is declared before it.
class SketchPainter {
 public:
  SketchPainter(Sketch& sketch, DrawSurface& surface, const Rect16& rect, const DrawContext& context)
      : sketch_(sketch), surface_(surface), context_(context), options_(context_.options),
        grown_(GrowUpdateRect(rect, kUpdateMargin)), screen_(options_.mode == DrawMode::kScreen) {}

  // Underpainting is needed only for coloured backgrounds, since pure white or black already give
  // interiors their own colour. For example, background Rgb(200, 200, 100) sums to 500, which is
  // above 256, so interiors are ANDed and underpainted white.
  void Draw() {
    const Colour background = sketch_.options.colours[kSlotBackground];
    underpaint_ = background != Rgb(255, 255, 255) && background != Rgb(0, 0, 0);
    underpaintColour_ = InteriorModeFor(background) == InteriorMode::kMask ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    for (int layer = 1; layer < kLayerCount; ++layer) DrawLayer(layer);
    if (screen_) UpdateExtent();
  }

 private:
  bool Passes(const SketchObject& object) const { return object.Exists() && object.IsShown(); }

  // The next object is taken before any continue, so skipping an object still advances round the
  // ring and the loop stops back at the head.
  void DrawLayer(int layer) {
    SketchObject* head = sketch_.layerRing[static_cast<std::size_t>(layer)];
    if (head == nullptr) return;
    const LayerHighlight& highlight = kLayerHighlights[static_cast<std::size_t>(layer)];
    if (layer == kInteriorLayer && underpaint_) Underpaint(head);
    std::array<SketchObject*, kMaxPutAside> putAside{};
    int putAsideCount = 0;
    bool metObject = false, metSelected = false;
    SketchObject* object = head;
    do {
      SketchObject& o = *object;
      object = object->layerNext;
      if (!Passes(o)) continue;
      const Rect16 drawingRect = DrawingRect(o);
      // The extent gathers every shown object, including those outside the update rectangle, so it
      // covers the whole sketch rather than the repainted part.
      if (screen_) UnionRect(extent_, drawingRect);
      if (!RectsIntersect(drawingRect, grown_)) continue;
      // Scaled and selection passes draw no highlights, traces or put-aside objects; selection
      // passes keep only selected objects.
      if (!screen_) {
        if (options_.mode == DrawMode::kSelection && !o.IsSelected()) continue;
        DrawScaled(o);
        continue;
      }
      // Before-highlights are drawn once, just ahead of the first object in the layer that meets
      // the update rectangle.
      if (!metObject) {
        metObject = true;
        if (highlight.timing == HighlightTiming::kBefore) DrawHighlights(layer, head);
      }
      if (o.IsSelected() && highlight.timing == HighlightTiming::kReplace) {
        // Its highlight stands in for it.
      } else if ((o.attributes & kAttrEmphasised) && putAsideCount < kMaxPutAside) {
        putAside[static_cast<std::size_t>(putAsideCount++)] = &o;
      } else {
        DrawOnScreen(o);
      }
      // Tracing and labels run for replaced and put-aside objects too, so a held-back object's
      // label is drawn before its shape.
      if (o.traced && ClassInfo(o.objectClass).traceable) AddTrace(drawingRect);
      if (o.label.shown && ClassDrawsLabel(o)) DrawLabel(surface_, context_, o);
      if (o.IsSelected()) metSelected = true;
    } while (object != head);
    if (!screen_) return;
    // Put-aside objects are drawn last, in reverse order: with emphasised A met before B, B is
    // drawn first and then A on top of it.
    for (int i = putAsideCount; i-- > 0;) DrawOnScreen(*putAside[static_cast<std::size_t>(i)]);
    const bool after = highlight.timing == HighlightTiming::kAfter || highlight.timing == HighlightTiming::kReplace;
    // After-highlights, including those standing in for selected objects, are drawn only when a
    // selected object in this layer met the update rectangle.
    if (after && metSelected) DrawHighlights(layer, head);
  }

  // An object whose drawing runs out of memory (clipped curves need room) is left out and drawing
  // goes on with the next.
  void DrawOnScreen(const SketchObject& object) {
    try {
      if (auto draw = OpsOf(object).draw) draw(surface_, context_, object);
    } catch (const std::bad_alloc&) {
    }
  }

  void DrawScaled(SketchObject& object) {
    const bool picture = options_.mode == DrawMode::kSelection;
    // The end comment sits outside the try, so every begun comment is closed even when drawing
    // fails; a failure in the shape also skips the label.
    if (picture) surface_.BeginObjectComment(object.uid);
    try {
      if (auto draw = OpsOf(object).drawTransformed) draw(surface_, context_, object, options_.transform);
      if (object.label.shown && ClassDrawsLabel(object)) DrawLabel(surface_, context_, object);
    } catch (const std::bad_alloc&) {
    }
    if (picture) surface_.EndObjectComment(object.uid);
  }

  // Interiors are painted opaque beneath themselves first, so that combining them with what lies
  // under them by AND (OR) over white (black) gives their own colour over a coloured background.
  void Underpaint(SketchObject* head) {
    // Screen passes underpaint in window coordinates, while other passes use their output
    // transform. Interiors already marked opaque are skipped.
    const DrawTransform* transform = screen_ ? nullptr : &options_.transform;
    SketchObject* object = head;
    do {
      const SketchObject& o = *object;
      object = object->layerNext;
      if (!Passes(o) || !IsInterior(o) || (o.attributes & kAttrOpaqueInterior)) continue;
      if (options_.mode == DrawMode::kSelection && !o.IsSelected()) continue;
      if (!RectsIntersect(DrawingRect(o), grown_)) continue;
      try {
        UnderpaintInterior(surface_, o, transform, underpaintColour_);
      } catch (const std::bad_alloc&) {
      }
    } while (object != head);
  }

  // Highlight tests use the object's bounds without its label box. The surface is saved and
  // restored only around a run that draws at least one highlight.
  void DrawHighlights(int layer, SketchObject* head) {
    bool begun = false;
    SketchObject* object = head;
    do {
      const SketchObject& o = *object;
      object = object->layerNext;
      if (!o.IsSelected() || !o.Exists() || !o.IsShown()) continue;
      const Rect16& bounds = ClassInfo(o.objectClass).usesExtentBounds ? o.extentBounds : o.bounds;
      if (!RectsIntersect(bounds, grown_)) continue;
      auto highlight = OpsOf(o).drawSelection;
      if (!highlight) continue;
      if (!begun) {
        BeginHighlight(surface_, sketch_, layer, true);
        begun = true;
      }
      try {
        highlight(surface_, context_, o);
      } catch (const std::bad_alloc&) {
      }
    } while (object != head);
    if (begun) BeginHighlight(surface_, sketch_, layer, false);
  }

  void AddTrace(const Rect16& rect) {
    const bool wasEmpty = sketch_.traceRegion.IsEmpty();
    UnionRect(sketch_.traceRegion, GrowUpdateRect(rect, kTraceMargin));
    // The window hears of the trace region only when it turns from empty to non-empty.
    if (wasEmpty && !sketch_.traceRegion.IsEmpty() && sketch_.window) sketch_.window->TraceRegionChanged(sketch_);
  }

  void UpdateExtent() {
    if (extent_ == sketch_.drawnExtent) return;
    sketch_.drawnExtent = extent_;
    if (sketch_.window) sketch_.window->DrawnExtentChanged(sketch_);
  }

  Sketch& sketch_;
  DrawSurface& surface_;
  const DrawContext context_;
  const DrawOptions& options_;
  const Rect16 grown_;
  const bool screen_;
  bool underpaint_ = false;
  Colour underpaintColour_ = 0;
  Rect16 extent_ = kEmptyRect;
};

}  // namespace

DrawContext MakeDrawContext(const Sketch& sketch, const DrawOptions& options) {
  DrawContext context;
  context.options = options;
  // A negative sketch fade level leaves the level given in the options.
  if (sketch.fadeLevel >= 0) context.options.fadeLevel = sketch.fadeLevel;
  context.background = sketch.options.colours[kSlotBackground];
  context.selection = sketch.options.colours[kSlotSelection];
  context.traceFadingOff = sketch.options.traceFading <= 0;
  context.interiorMode = InteriorModeFor(context.background);
  context.pointSize = TheEngine().preferences.pointSize;
  context.visibleArea = sketch.visibleArea;
  return context;
}

void DrawSketch(Sketch& sketch, DrawSurface& surface, const Rect16& rect, const DrawOptions& options) {
  SketchPainter(sketch, surface, rect, MakeDrawContext(sketch, options)).Draw();
}

Pen MakePen(const Sketch& sketch, const SketchObject& object, const DrawOptions& options, bool isPoint) {
  return PenFor(MakeDrawContext(sketch, options), object, isPoint);
}

void BeginHighlight(DrawSurface& surface, const Sketch& sketch, int layer, bool on) {
  if (!on) {
    surface.Restore();
    return;
  }
  BeginHighlight(surface, layer, sketch.options.colours[kSlotSelection]);
}

// Save comes first even for a layer out of range, such as the -1 that DrawObjectHighlight passes
// for an object in no ring. This keeps the later Restore balanced while the current pen and brush
// stay as they are.
void BeginHighlight(DrawSurface& surface, int layer, Colour colour) {
  surface.Save();
  if (layer < 0 || layer >= kLayerCount) return;
  const LayerHighlight& highlight = kLayerHighlights[static_cast<std::size_t>(layer)];
  const Colour selection = colour;
  // For example, layer 5 selects a solid pen 7 wide in the given colour and an empty brush; layers
  // with width -1 keep the pen.
  if (highlight.penWidth >= 0) surface.SetPen({selection, highlight.penWidth, Pen::Style::kSolid});
  if (highlight.fill == HighlightFill::kNone) surface.SetBrush({0, true});
  if (highlight.fill == HighlightFill::kWhite) surface.SetBrush({Rgb(255, 255, 255), false});
}

void DrawObjectHighlight(Sketch& sketch, DrawSurface& surface, const SketchObject& object, Colour colour) {
  if (!object.Exists() || !object.IsShown()) return;
  auto highlight = OpsOf(object).drawSelection;
  if (!highlight) return;
  int layer = -1;
  // Finds the object's layer by walking each ring until it comes back to its head; the first layer
  // holding the object wins.
  for (int l = 1; l < kLayerCount && layer < 0; ++l) {
    const SketchObject* head = sketch.layerRing[static_cast<std::size_t>(l)];
    const SketchObject* o = head;
    while (o != nullptr && layer < 0) {
      if (o == &object) layer = l;
      o = o->layerNext;
      if (o == head) break;
    }
  }
  const DrawContext context = MakeDrawContext(sketch, {});
  BeginHighlight(surface, layer, colour);
  try {
    highlight(surface, context, object);
  } catch (const std::bad_alloc&) {
  }
  BeginHighlight(surface, sketch, layer, false);
}

// A side beyond plus or minus 32760 is taken as unbounded and left alone, and the others are
// clamped to the 16-bit range. For example, left 10 with margin 7 becomes 3, while right 32765
// stays 32765.
Rect16 GrowUpdateRect(const Rect16& rect, int margin) {
  constexpr int kFar = 32760;
  auto grow = [&](std::int16_t side, int by) -> std::int16_t {
    if (side > kFar || side < -kFar) return side;
    return static_cast<std::int16_t>(std::clamp(side + by, -32768, 32767));
  };
  return {grow(rect.left, -margin), grow(rect.top, -margin), grow(rect.right, margin), grow(rect.bottom, margin)};
}

Rect16 DrawingRect(const SketchObject& object) {
  Rect16 rect = ClassInfo(object.objectClass).usesExtentBounds ? object.extentBounds : object.bounds;
  if (object.label.shown && object.label.boxWidth >= 0) {
    const Rect16 box{object.label.boxLeft, object.label.boxTop,
                     static_cast<std::int16_t>(object.label.boxLeft + object.label.boxWidth),
                     static_cast<std::int16_t>(object.label.boxTop + object.label.boxHeight)};
    UnionRect(rect, box);
  }
  return rect;
}

Rect16 TakeDirtyRect(Sketch& sketch) { return std::exchange(sketch.dirtyRect, kEmptyRect); }

void EraseTraces(Sketch& sketch) {
  if (sketch.traceRegion.IsEmpty()) return;
  // Joining the trace region into the dirty rectangle makes the next TakeDirtyRect repaint where
  // the traces were.
  UnionRect(sketch.dirtyRect, sketch.traceRegion);
  sketch.traceRegion = kEmptyRect;
  if (sketch.window) sketch.window->TraceRegionChanged(sketch);
}

}  // namespace plinthora
