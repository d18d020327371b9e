#include "text/text_objects.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/sketch.h"
#include "core/transfer.h"
#include "display/class_draw.h"
#include "text/mfs_layout.h"
#include "text/text_measure.h"

namespace plinthora {

namespace {

std::int16_t Clamp16(int value) { return static_cast<std::int16_t>(std::clamp(value, -kScreenLimit, kScreenLimit)); }

MfsStyle StyleWithColour(const MfsStyle& style, Colour colour) {
  MfsStyle result = style;
  if (!result.HasColour()) {
    // Colour fields hold component + 1 (a zero green or blue is 255).
    result[MfsStyle::kRed] = static_cast<std::int16_t>(RedOf(colour) + 1);
    result[MfsStyle::kGreen] = static_cast<std::int16_t>(GreenOf(colour) + 1);
    result[MfsStyle::kBlue] = static_cast<std::int16_t>(BlueOf(colour) + 1);
  }
  return result;
}

}  // namespace

MfsNode* TextTreeOf(SketchObject& object) {
  return const_cast<MfsNode*>(TextTreeOf(static_cast<const SketchObject&>(object)));
}

const MfsNode* TextTreeOf(const SketchObject& object) {
  if (const TextPayload* text = TextIf(object.payload)) return text->text.get();
  if (const MeasurementPayload* measurement = MeasurementIf(object.payload)) return measurement->text.get();
  if (const AnalyticPayload* analytic = AnalyticIf(object.payload)) return analytic->text.get();
  return nullptr;
}

MfsStyle BaseTextStyle(const SketchObject& object, Colour colour) { return StyleWithColour(object.textStyle, colour); }

void SetObjectText(SketchObject& object, MfsTree text) {
  TextPayload* payload = TextIf(object.payload);
  if (payload == nullptr) return;
  payload->text = std::move(text);
  RefreshTextObject(object);
}

void MoveTextTo(SketchObject& object, int left, int top) {
  const int width = object.bounds.right - object.bounds.left;
  const int height = object.bounds.bottom - object.bounds.top;
  object.bounds = {Clamp16(left), Clamp16(top), Clamp16(left + std::max(width, 0)), Clamp16(top + std::max(height, 0))};
  object.extentBounds = object.bounds;
}

void RefreshTextObject(SketchObject& object) {
  MfsNode* text = TextTreeOf(object);
  int width = 0, height = 0;
  if (text != nullptr) {
    MfsDrawContext context;
    context.device = &MeasuringDevice();
    context.style = BaseTextStyle(object, object.colour);
    MfsMeasure(text, context);
    width = text->metrics.width + text->metrics.italicOverhang;
    height = text->metrics.boxAscent + text->metrics.descent;
  }
  const int left = object.bounds.left <= object.bounds.right ? object.bounds.left : 0;
  const int top = object.bounds.top <= object.bounds.bottom ? object.bounds.top : 0;
  object.bounds = {Clamp16(left), Clamp16(top), Clamp16(left + width), Clamp16(top + height)};
  object.extentBounds = object.bounds;
}

void DrawTextObject(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  MfsNode* text = const_cast<MfsNode*>(TextTreeOf(object));
  if (text == nullptr) return;
  MfsDrawContext mfs;
  mfs.device = &surface;
  mfs.style = BaseTextStyle(object, PenFor(context, object, false).colour);
  MfsMeasure(text, mfs);
  mfs.penX = object.bounds.left;
  mfs.penY = Clamp16(object.bounds.top + text->metrics.boxAscent);
  MfsDraw(text, mfs);
}

void DrawTextObjectSelection(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  surface.Save();
  surface.SetPen({context.selection, 1, Pen::Style::kSolid});
  surface.SetBrush({0, true});
  const Rect16& b = object.bounds;
  surface.Rectangle({Clamp16(b.left - 2), Clamp16(b.top - 1), Clamp16(b.right + 2), Clamp16(b.bottom + 1)});
  surface.Restore();
}

void DrawTextObjectTransformed(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                               const DrawTransform& transform) {
  MfsNode* text = const_cast<MfsNode*>(TextTreeOf(object));
  if (text == nullptr) return;
  MfsDrawContext mfs;
  mfs.device = &surface;
  mfs.printScale = transform.scale;
  mfs.style = BaseTextStyle(object, PenFor(context, object, false).colour);
  // Fonts are scaled for the output: the text is measured again at that scale, and measured back
  // on the screen's metrics when the window next lays it out.
  MfsMarkDirty(text);
  MfsMeasure(text, mfs);
  const Vec2 at = transform.Apply({static_cast<double>(object.bounds.left), static_cast<double>(object.bounds.top)});
  mfs.penX = ToScreen(at.x);
  mfs.penY = Clamp16(ToScreen(at.y) + text->metrics.boxAscent);
  MfsDraw(text, mfs);
  MfsMarkDirty(text);
}

namespace {

// The placement of new objects of an attribute group: the default corner, the gap left below an
// object, and the size of the box that must stay clear.
struct PlacementRule {
  int left, top, gap, width, height;
};
constexpr PlacementRule kTextPlacement{10, 5, 1, 60, 15};
constexpr PlacementRule kButtonPlacement{10, 5, 3, 50, 15};

Rect16 BoxAt(int left, int top, const PlacementRule& rule) {
  return {Clamp16(left), Clamp16(top), Clamp16(left + rule.width), Clamp16(top + rule.height)};
}

// Whether bounds take in the whole view (a coordinate system with its grid, a line across it): no
// place in the view is clear of such an object, so it cannot be what a new text keeps away from.
bool CoversView(const Rect16& bounds, const Rect16& visible) {
  return bounds.left <= visible.left && bounds.top <= visible.top && bounds.right >= visible.right &&
         bounds.bottom >= visible.bottom;
}

// Moves the trial box down past the shown objects it meets, and to the next fifth of the visible
// width when it runs out of the visible area; nothing when it runs out to the right.
std::optional<ScreenPoint> SearchFrom(const Sketch& sketch, int left, int top, const PlacementRule& rule) {
  const Rect16& visible = sketch.visibleArea;
  const int step = std::max(1, (visible.right - visible.left) / 5);
  // Each round moves the box down or to the right, so the visible area bounds the rounds.
  for (int round = 0; round < 200000; ++round) {
    if (top + rule.height > visible.bottom) {
      left += step;
      top = rule.top + visible.top;
      if (left + rule.width > visible.right) return std::nullopt;
      continue;
    }
    const Rect16 box = BoxAt(left, top, rule);
    const SketchObject* blocking = nullptr;
    for (const SketchObject* o = sketch.lastObject; o != nullptr && blocking == nullptr; o = o->prevInSketch)
      if (o->IsShown() && RectsIntersect(o->bounds, box) && !CoversView(o->bounds, visible))
        blocking = o;
    if (blocking == nullptr) return ScreenPoint{Clamp16(left), Clamp16(top)};
    left = std::max(left, static_cast<int>(blocking->bounds.left));
    top = blocking->bounds.bottom + rule.gap;
  }
  return std::nullopt;
}

}  // namespace

ScreenPoint PlaceNewObject(const Sketch& sketch, int attributeGroup) {
  const PlacementRule& rule = attributeGroup == 1 ? kButtonPlacement : kTextPlacement;
  if (sketch.window == nullptr) return {Clamp16(rule.left), Clamp16(rule.top)};
  const Rect16& visible = sketch.visibleArea;
  for (const SketchObject* o = sketch.lastObject; o != nullptr; o = o->prevInSketch) {
    if (ClassInfo(o->objectClass).attributeGroup != attributeGroup || !o->IsShown() || !RectsIntersect(o->bounds, visible))
      continue;
    if (const auto found = SearchFrom(sketch, o->bounds.left, o->bounds.bottom + rule.gap, rule)) return *found;
    break;
  }
  if (const auto found = SearchFrom(sketch, rule.left + visible.left, rule.top + visible.top, rule)) return *found;
  return {Clamp16(rule.left + visible.left), Clamp16(rule.top + visible.top)};
}

bool HitTextObjectPoint(const SketchObject&, int, int) { return true; }
bool HitTextObjectRect(const SketchObject&, const Rect16&) { return true; }

Result TransferBoundsPayload(SketchObject& object, Transfer& transfer) {
  Rect16& b = object.bounds;
  transfer.I16(b.left);
  transfer.I16(b.top);
  transfer.I16(b.right);
  transfer.I16(b.bottom);
  if (transfer.Reading()) object.extentBounds = b;
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

void MapBoundsPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                     const PointMap& map) {
  const Rect16 from = source.bounds;
  const Vec2 centre{(from.left + from.right) / 2.0, (from.top + from.bottom) / 2.0};
  const Vec2 moved = map.point(centre, record);
  const int dx = static_cast<int>(std::floor(moved.x - centre.x + 0.5));
  const int dy = static_cast<int>(std::floor(moved.y - centre.y + 0.5));
  destination.bounds = {Clamp16(from.left + dx), Clamp16(from.top + dy), Clamp16(from.right + dx), Clamp16(from.bottom + dy)};
  destination.extentBounds = destination.bounds;
}

}  // namespace plinthora
