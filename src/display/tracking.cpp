/*
 * Turns pointer input into sketch edits and feedback. HitTest walks the layer rings from the top
 * down, then adds label, path, crossing and button facts to the nearest hit; ConstructPointAt and
 * the construction tools build on that result. ToolTracker::Impl is a state machine: Down picks a
 * state from the modifiers and the tool, Move advances that state, and Up finishes it (a click, a
 * drag, a button press, a label move or a construction) before Hover refreshes the hint and
 * emphasis. Every public entry point runs inside Guarded, which abandons the tracking and reports
 * an error when memory runs out. Emphasis marks on objects are cleared whenever the sketch's
 * structure counter changes.
 */
#include "display/tracking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <unordered_set>
#include <vector>

#include "core/class_table.h"
#include "core/construct.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "display/class_draw.h"
#include "display/draw_sketch.h"
#include "display/hints.h"
#include "geometry/class_ops.h"
#include "geometry/construct_commands.h"
#include "geometry/intersections.h"
#include "core/marks.h"
#include "geometry/path_types.h"
#include "geometry/straight.h"
#include "presentation/buttons.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"

namespace plinthora {

namespace {

constexpr int kDragThreshold = 6;          // device pixels the pointer may move before a drag starts
constexpr std::int64_t kHoldThreshold = 500;  // ms after which any movement starts a drag
constexpr int kConstructThreshold = 7;     // device pixels before a construction tool follows the pointer

// Halves round toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
double RoundHalfUp(double value) { return std::floor(value + 0.5); }

// A small box around the pointer: for h = 10 it spans 9 to 12, and likewise vertically.
Rect16 HitRect(int h, int v) {
  return {static_cast<std::int16_t>(h - 1), static_cast<std::int16_t>(v - 1), static_cast<std::int16_t>(h + 2),
          static_cast<std::int16_t>(v + 2)};
}

// Classes that set usesExtentBounds are hit-tested and band-selected against extentBounds rather
// than bounds.
const Rect16& BoundsOf(const SketchObject& object) {
  return ClassInfo(object.objectClass).usesExtentBounds ? object.extentBounds : object.bounds;
}

// Hit testing --------------------------------------------------------------------------------

struct HitQuery {
  // The pointer in screen pixels, converted once so that every candidate is tested against the
  // same pixel.
  int h = 0, v = 0;
  Rect16 rect;
  bool acceptAll = false;
  bool allowFaded = false;

  // allowFaded lets strongly faded objects be hit; acceptAll also lets unselectable objects be
  // hit.
  HitQuery(Vec2 point, bool all, bool faded)
      : h(ToScreen(point.x)), v(ToScreen(point.y)), rect(HitRect(h, v)), acceptAll(all), allowFaded(faded) {}

  // Bounds first, then the class's own test.
  [[nodiscard]] bool Candidate(const SketchObject& o) const {
    if (!o.Exists() || !o.IsShown() || o.hitExcluded != 0) return false;
    if ((o.attributes & kAttrStrongFade) && !allowFaded) return false;
    if (!acceptAll && o.selectable == 0) return false;
    // The cheap bounds check rejects most objects before the class's own point test runs.
    if (!RectsIntersect(BoundsOf(o), rect)) return false;
    auto test = OpsOf(o).hitTestPoint;
    // A class with no point test can never be hit.
    return test != nullptr && test(o, h, v);
  }
};

// Visits the candidates from the topmost down until `visit` returns true.
template <typename Visit>
void WalkCandidates(Sketch& sketch, const HitQuery& query, Visit visit) {
  // Layers are walked from the highest down to 1; layer 0 is never hit.
  for (int layer = kLayerCount - 1; layer >= 1; --layer) {
    SketchObject* head = sketch.layerRing[static_cast<std::size_t>(layer)];
    if (head == nullptr) continue;
    // Each layer is a circular list, and the head's previous entry is the last one drawn.
    SketchObject* start = head->layerPrev;  // the last drawn, on top
    SketchObject* remembered = sketch.lastSelectedInLayer[static_cast<std::size_t>(layer)];
    // When the last selected object in this layer is still linked and under the pointer, the walk
    // starts just below it and wraps round, so it is visited last. This lets repeated clicks step
    // down through stacked objects.
    if (remembered && remembered->layerPrev != kUnlinked && query.Candidate(*remembered)) start = remembered->layerPrev;
    SketchObject* object = start;
    // One full turn of the ring, ending when the walk returns to where it started.
    do {
      if (query.Candidate(*object) && visit(*object)) return;
      object = object->layerPrev;
    } while (object != start);
  }
}

bool IsIntersectable(const SketchObject& object) { return ClassInfo(object.objectClass).intersectable != 0; }

// Axes count as paths even though they have no path type.
bool IsPathObject(const SketchObject& object) {
  return PathTypeOf(object) != kPathNone || object.objectClass == ObjectClass::kAxis;
}

// An intersection of `hit` with another object hit here, within the hit tolerance of the point.
void FindCrossing(Sketch& sketch, const HitQuery& query, SketchObject& hit, Vec2 point, HitResult& result) {
  // The nearest crossing within the tolerance wins: each closer one overwrites the result, and the
  // visitor returns false so every candidate is examined.
  double best = kHitTolerance;
  WalkCandidates(sketch, query, [&](SketchObject& other) {
    if (&other == &hit || !IsIntersectable(other)) return false;
    // The plan may list the two parents in the opposite order from (hit, other); the result keeps
    // the plan's order, which the construction expects.
    const IntersectionPlan plan = PlanIntersections(hit, other);
    for (int i = 0; i < plan.count; ++i) {
      const Construction construction = plan.constructions[static_cast<std::size_t>(i)];
      const std::optional<Vec2> at = IntersectionPoint(construction, *plan.parents[0], *plan.parents[1], false);
      if (!at) continue;
      const double distance = Distance(*at, point);
      if (distance > best) continue;
      best = distance;
      result.flags |= kHitIntersection;
      result.crossing = &other;
      result.intersectionConstruction = construction;
      result.intersectionParents[0] = plan.parents[0];
      result.intersectionParents[1] = plan.parents[1];
      result.intersectionPoint = *at;
    }
    return false;
  });
}

// Construction targets ------------------------------------------------------------------------

// A point a construction tool will use or make where the pointer is.
struct PendingPoint {
  // kNone means nothing will be made; kExisting reuses a point; the other three describe a point
  // that still has to be constructed.
  enum class Type : std::uint8_t { kNone, kExisting, kFree, kOnPath, kIntersection };
  Type type = Type::kNone;
  SketchObject* object = nullptr;  // the existing point, the path, or the hit crossing object
  std::array<SketchObject*, 2> parents{};  // intersection parents, in the construction's order
  Construction construction = Construction::kIntersectStraights;
  Vec2 position{};
  PathParameter parameter;

  // True only for the three kinds that will construct a new point.
  [[nodiscard]] bool IsNew() const { return type == Type::kFree || type == Type::kOnPath || type == Type::kIntersection; }
  // Free and on-path targets never compare equal, so a second press in empty space or on the same
  // path always counts as a different point.
  [[nodiscard]] bool SameAs(const PendingPoint& other) const {
    if (type != other.type) return false;
    if (type == Type::kExisting) return object == other.object;
    if (type == Type::kIntersection) return construction == other.construction && parents == other.parents;
    return false;
  }
};

}  // namespace

// ViewTransform ------------------------------------------------------------------------------

Vec2 ViewTransform::ToSketch(double windowX, double windowY) const {
  // Window pixels become sketch units: (w + scroll) / scale, rounded half up and clamped to the
  // screen limit, with a zero scale treated as 1. For w = 105, scroll 5, scale 2 the result is 55.
  auto map = [](double w, double scroll, double scale) {
    const double s = RoundHalfUp((w + scroll) / (scale != 0 ? scale : 1));
    return std::clamp(s, -static_cast<double>(kScreenLimit), static_cast<double>(kScreenLimit));
  };
  return {map(windowX, scrollX, scaleX), map(windowY, scrollY, scaleY)};
}

Vec2 ViewTransform::ToWindow(Vec2 sketchPoint) const {
  // The reverse mapping, without rounding: 55 * 2 - 5 = 105.
  return {sketchPoint.x * scaleX - scrollX, sketchPoint.y * scaleY - scrollY};
}

// Picks the point the point tool would make at `point`: an existing point under it is returned as
// found, otherwise an intersection, a point on the hit path, or a free point.
ConstructOutcome ConstructPointAt(Sketch& sketch, Vec2 point) {
  const HitResult hit = HitTest(sketch, point, false, false);
  ConstructRequest request;
  bool free = true;
  if (hit.object != nullptr && !(hit.flags & kHitLabel)) {
    if (hit.object->objectClass == ObjectClass::kPoint) {
      ConstructOutcome found;
      found.object = hit.object;
      // Found points carry kFoundExisting, which callers use to tell them apart from newly made
      // ones.
      found.flags = kFoundExisting;
      return found;
    }
    if (hit.flags & kHitIntersection) {
      request.construction = hit.intersectionConstruction;
      request.parents = {hit.intersectionParents[0], hit.intersectionParents[1]};
      free = false;
    } else if (hit.flags & kHitOnPath) {
      Vec2 foot;
      PathParameter parameter;
      // When projection onto the path fails, the request stays a free point.
      if (ProjectToPath(*hit.object, point, foot, parameter)) {
        request.construction = Construction::kPointOnPath;
        request.parents = {hit.object};
        request.data = EncodeParameter(PathTypeOf(*hit.object), parameter);
        free = false;
      }
    }
  }
  ConstructOutcome outcome = Construct(sketch, std::move(request));
  // Only a newly constructed object is positioned, recomputed and redrawn.
  if (outcome.object != nullptr && outcome.flags == 0) {
    // A free point takes the pointer position before it is recomputed.
    if (free) outcome.object->point() = {point.x, point.y};
    RecomputeObject(sketch, *outcome.object, nullptr, true);
    InvalidateObject(sketch, *outcome.object);
  }
  return outcome;
}

// The first candidate found is the topmost hit. With wantSelected the walk continues down until it
// meets a selected object, which may be the topmost one itself, and records it as selectedBeneath.
HitResult HitTest(Sketch& sketch, Vec2 point, bool wantSelected, bool acceptAll, bool allowFaded) {
  HitResult result;
  const HitQuery query(point, acceptAll, allowFaded);
  WalkCandidates(sketch, query, [&](SketchObject& object) {
    if (result.object == nullptr) result.object = &object;
    if (!wantSelected) return true;
    if (object.IsSelected()) {
      result.selectedBeneath = &object;
      return true;
    }
    return false;
  });
  // Label hits carry only kHitLabel; the path, crossing and button facts below apply only to
  // direct object hits.
  if (result.object == nullptr) {
    // Only where no object is hit does a label count; axes come with coordinate systems.
    if (SketchObject* labelled = LabelAt(sketch, point)) {
      result.object = labelled;
      result.flags = kHitLabel;
    }
    return result;
  }
  if (IsPathObject(*result.object)) result.flags |= kHitOnPath;
  // Only an intersectable hit looks for a crossing with a second object under the pointer.
  if (IsIntersectable(*result.object)) FindCrossing(sketch, query, *result.object, point, result);
  if (IsActionButton(*result.object) &&
      HitActionButtonFace(*result.object, ToScreen(point.x), ToScreen(point.y)))
    result.flags |= kHitButton;
  return result;
}

std::optional<Vec2> SnapToGrid(const Sketch& sketch, Vec2 point) {
  // No snap when snapping is off or there is no usable current coordinate system.
  if (sketch.snapPoints == 0) return std::nullopt;
  const CoordinateSystemPayload* system = UsableSystem(sketch.currentCoordinateSystem);
  if (system == nullptr) return std::nullopt;
  return SnapPointToGrid(*system, point);
}

// Keeps the larger component and sets the smaller to the 0, 15, 30 or 45 degree slope nearest its
// ratio. For (100, 30) the ratio is 30, which falls in the 15 degree band, so the result is (100,
// round(26.8)) = (100, 27).
Vec2 ConstrainTo15Degrees(Vec2 offset) {
  // Zero components become 1 so the ratio never divides by zero. (0, 50) then has ratio 2 and
  // comes back as (0, 50).
  const double dx = offset.x == 0 ? 1 : offset.x;
  const double dy = offset.y == 0 ? 1 : offset.y;
  const bool xSmaller = std::fabs(dx) < std::fabs(dy);
  const double m = xSmaller ? dx : dy;
  const double big = std::fabs(xSmaller ? dy : dx);
  const int ratio = static_cast<int>(std::trunc(100 * std::fabs(m) / big));
  double magnitude = 0;
  if (ratio <= 13) magnitude = 0;
  else if (ratio <= 41) magnitude = RoundHalfUp(big * 0.268);
  else if (ratio <= 77) magnitude = RoundHalfUp(big * 0.577);
  else magnitude = big;
  const double constrained = m < 0 ? -magnitude : magnitude;
  return xSmaller ? Vec2{constrained, dy} : Vec2{dx, constrained};
}

// ToolTracker --------------------------------------------------------------------------------

struct ToolTracker::Impl {
  Impl(Sketch& s, TrackingHost& h) : sketch(s), host(h) {}

  Sketch& sketch;
  TrackingHost& host;
  ViewTransform view;
  // A fresh tracker starts idle with the translate arrow.
  int tool = kToolTranslateArrow;
  TrackingState state = TrackingState::kIdle;

  // The press, alive until the release.
  Vec2 pressPoint{};
  // The press in window pixels; drag and construction thresholds are measured from here.
  Vec2 pressWindow{};
  std::int64_t pressTime = 0;
  bool shift = false;
  Vec2 lastPoint{};
  unsigned lastModifiers = 0;
  std::int64_t lastTime = 0;
  // The object the press is acting on, such as the object to drag or click, or the button being
  // pressed.
  SketchObject* hitObject = nullptr;
  // A selected object found at or below the press point, which decides whether a drag moves the
  // whole selection and what a click toggles.
  SketchObject* selectedBeneath = nullptr;

  // Dragging a label, or the labelled object a text tool press is on: the label's state at the
  // press and where in its box the press was.
  SketchObject* labelObject = nullptr;
  // The label as it was at the press, kept so the move can be recorded as one undo step on
  // release.
  LabelBlock labelBefore;
  Vec2 labelGrab{};

  // Dragging.
  DragPlan plan;
  // The last point given to ApplyDrag, so that repeated moves to the same point are skipped.
  Vec2 appliedPoint{};

  // The selection rectangle.
  std::vector<SketchObject*> selectionAtPress;
  Rect16 band = kEmptyRect;

  // Scrolling: the pointer's last position in window pixels.
  Vec2 scrollWindow{};

  // Construction tools.
  PendingPoint first, second;
  Vec2 constructPointer{};  // where the object being constructed ends (constrained and snapped)
  // Becomes true once the pointer leaves the construction threshold and stays true until the
  // release.
  bool constructFollowing = false;
  // Temporary objects owned by the tracker that are drawn as feedback and never added to the
  // sketch.
  std::vector<SketchObject> feedback;

  // Emphasis: at most two objects, valid while the sketch's structure is unchanged.
  std::array<SketchObject*, 2> emphasised{};
  // The structure counter value for which `emphasised` is still valid.
  std::uint32_t emphasisStructure = 0;

  Hint hint;
  std::string hintText;

  // These ranges rely on the order of the tool constants; the two-point tools are the construction
  // tools from the compass on.
  [[nodiscard]] bool IsArrow() const { return tool >= kToolTranslateArrow && tool <= kToolDilateArrow; }
  [[nodiscard]] bool IsConstructionTool() const { return tool >= kToolPoint && tool <= kToolLine; }
  [[nodiscard]] bool IsTwoPointTool() const { return tool >= kToolCompass && tool <= kToolLine; }

  // Window-pixel offset since the press, so thresholds do not depend on the zoom.
  [[nodiscard]] Vec2 DeviceOffset(Vec2 point) const { return Sub(view.ToWindow(point), pressWindow); }

  // Hints -------------------------------------------------------------------------------------

  void SetHint(const Hint& next) {
    // The host is told only when the resulting text changes, not every time the hint does.
    if (next == hint) return;
    hint = next;
    std::string text = plinthora::HintText(hint);
    if (text == hintText) return;
    hintText = std::move(text);
    host.HintChanged(hintText);
  }

  void SetTrackingHint(int code, const SketchObject* object = nullptr) {
    Hint next;
    next.list = kListTrackingHints;
    next.code = code;
    next.object = object;
    if (object) {
      next.kind = KindOf(sketch, *object);
      next.count = 1;
    }
    // The selection's kind and count are attached to every tracking hint.
    const SelectionKindSummary selection = SelectionKind(sketch);
    next.selectionKind = selection.kind;
    next.selectionCount = static_cast<int>(selection.count);
    if (code == kHintSelected) {  // the selection itself is the object of this hint
      next.kind = next.selectionKind;
      next.count = next.selectionCount;
    }
    SetHint(next);
  }

  void SetPrompt(int code, Kind kind = Kind::kNone, const SketchObject* object = nullptr) {
    Hint next;
    next.list = kListToolPrompts;
    next.code = code;
    next.kind = kind;
    next.object = object;
    SetHint(next);
  }

  // Emphasis ----------------------------------------------------------------------------------

  // Objects may have left the sketch, or come back, since the emphasis was set: after any change
  // of structure the mark is cleared wherever it is left before anything else is done.
  void SyncEmphasis() {
    // The marks are cleared by scanning every object, because the stored pointers cannot be
    // trusted once the structure has changed.
    if (emphasisStructure == sketch.structureCounter) return;
    for (SketchObject* o : sketch.Objects()) {
      if (!(o->attributes & kAttrEmphasised)) continue;
      o->attributes &= static_cast<std::uint8_t>(~kAttrEmphasised);
      InvalidateObject(sketch, *o);
    }
    emphasised = {};
    emphasisStructure = sketch.structureCounter;
  }

  void SetEmphasis(SketchObject* a, SketchObject* b) {
    // A lone object always goes in slot 0, so (x, null) and (null, x) count as the same emphasis.
    if (a == nullptr) std::swap(a, b);
    SyncEmphasis();
    if (emphasised[0] == a && emphasised[1] == b) return;
    // The old marks are removed before the new ones are set, and each affected object is redrawn.
    ClearEmphasis();
    emphasised = {a, b};
    for (SketchObject* o : emphasised) {
      if (o == nullptr) continue;
      o->attributes |= kAttrEmphasised;
      InvalidateObject(sketch, *o);
    }
  }

  void ClearEmphasis() {
    SyncEmphasis();
    for (SketchObject* o : emphasised) {
      // Objects whose mark has already gone are skipped, so no redraw is done for them.
      if (o == nullptr || !(o->attributes & kAttrEmphasised)) continue;
      o->attributes &= static_cast<std::uint8_t>(~kAttrEmphasised);
      InvalidateObject(sketch, *o);
    }
    emphasised = {};
  }

  void EmphasiseHit(const HitResult& hit) {
    // Over a crossing both intersecting objects are emphasised, not the topmost one alone.
    if (hit.flags & kHitIntersection) SetEmphasis(hit.intersectionParents[0], hit.intersectionParents[1]);
    else SetEmphasis(hit.object, nullptr);
  }

  // Press, move, release ----------------------------------------------------------------------

  void Down(unsigned modifiers, Vec2 point, std::int64_t time) {
    // A press while tracking first finishes the earlier tracking as a release at the last known
    // point.
    if (state != TrackingState::kIdle) Up(lastModifiers, lastPoint, time);
    pressPoint = lastPoint = point;
    pressWindow = view.ToWindow(point);
    pressTime = lastTime = time;
    lastModifiers = modifiers;
    shift = (modifiers & kModShift) != 0;
    hitObject = selectedBeneath = labelObject = nullptr;
    // Alt scrolls with any tool and takes priority over the context press and the tool.
    if (modifiers & kModAlt) {
      ClearEmphasis();
      state = TrackingState::kScrolling;
      scrollWindow = pressWindow;
      SetTrackingHint(kHintScrolling);
      return;
    }
    // The context modifier goes first; after it, the tool decides.
    if (modifiers & kModContext) ContextPress(point);
    else if (IsArrow()) ArrowDown(point);
    else if (IsConstructionTool()) ConstructDown(point);
    else if (tool == kToolText) TextDown(point);
    else if (tool == kToolInformation) InformationDown(point);
    // A custom tool's step is applied by the custom tools; tool 11 without a chosen tool only shows
    // hints.
  }

  void Move(unsigned modifiers, Vec2 point, std::int64_t time) {
    lastPoint = point;
    lastModifiers = modifiers;
    lastTime = time;
    switch (state) {
      case TrackingState::kPressedOnObject:
        // A drag starts only once the threshold is passed; until then the release counts as a
        // click.
        if (!PastDragThreshold(point, time)) return;
        StartDrag(point);
        return;
      case TrackingState::kDragging:
        // Dragging is applied only when the point has actually changed.
        if (point != appliedPoint) {
          appliedPoint = point;
          ApplyDrag(sketch, plan, pressPoint, point);
        }
        return;
      case TrackingState::kSelectionRectangle:
        TrackRectangle(point);
        return;
      case TrackingState::kDraggingLabel:
        DragLabel(point);
        return;
      case TrackingState::kScrolling: {
        // Scrolling moves by whole window pixels, and scrollWindow advances by the rounded amount,
        // so a leftover fraction carries into later moves. A move of 2.4 scrolls 2 and keeps 0.4.
        const Vec2 window = view.ToWindow(point);
        const int dx = static_cast<int>(RoundHalfUp(window.x - scrollWindow.x));
        const int dy = static_cast<int>(RoundHalfUp(window.y - scrollWindow.y));
        if (dx == 0 && dy == 0) return;
        scrollWindow = Add(scrollWindow, {static_cast<double>(dx), static_cast<double>(dy)});
        host.ScrollBy(dx, dy);
        return;
      }
      case TrackingState::kConstructing:
        ConstructMove(modifiers, point);
        return;
      case TrackingState::kTextPressed:
        if (!PastDragThreshold(point, time)) return;
        // Once the press becomes a rectangle the label object is dropped, so the release cannot
        // toggle a label.
        labelObject = nullptr;
        state = TrackingState::kTextRectangle;
        [[fallthrough]];
      case TrackingState::kTextRectangle:
        SetBand(point);
        return;
      case TrackingState::kPressingButton:
        // The button looks pressed only while the pointer is over its face.
        if (hitObject != nullptr)
          ShowButtonPressed(HitActionButtonFace(*hitObject, ToScreen(point.x), ToScreen(point.y)));
        return;
      default:
        // Coordinate systems, pictures and captions track here once they exist.
        return;
    }
  }

  void Up(unsigned modifiers, Vec2 point, std::int64_t time) {
    // The release point is applied as a final move first, except when idle or scrolling.
    if (state != TrackingState::kIdle && state != TrackingState::kScrolling) Move(modifiers, point, time);
    const TrackingState ending = state;
    // The state goes idle before finishing, so the handlers and the final Hover run as if no
    // tracking were in progress.
    state = TrackingState::kIdle;
    switch (ending) {
      case TrackingState::kPressedOnObject:
        Click();
        break;
      case TrackingState::kDragging: {
        const Result result = FinishDrag(sketch, plan);
        // The plan is discarded after it is finished, so it cannot be finished twice.
        plan = DragPlan{};
        if (IsFailure(result)) host.ShowResult(result);
        break;
      }
      case TrackingState::kPressingButton:
        // The button is pressed only if it still looks pressed, which means the release was over
        // its face.
        if (hitObject != nullptr && ButtonIf(hitObject->payload) != nullptr && ButtonIf(hitObject->payload)->inverted) {
          ShowButtonPressed(false);
          const Result result = PressButton(sketch, *hitObject, nullptr);
          if (IsFailure(result)) host.ShowResult(result);
        }
        break;
      case TrackingState::kDraggingLabel:
        if (labelObject) {
          const Result result = RecordLabelMove(sketch, *labelObject, labelBefore);
          if (IsFailure(result)) host.ShowResult(result);
        }
        break;
      case TrackingState::kTextPressed:
        // A click: the labelled object under the pointer shows or hides its label.
        if (labelObject) {
          SketchObject* objects[] = {labelObject};
          // The label is shown if hidden and hidden if shown.
          const Result result = ShowLabels(sketch, objects, labelObject->label.shown == 0);
          if (IsFailure(result)) host.ShowResult(result);
        }
        break;
      case TrackingState::kSelectionRectangle:
      case TrackingState::kTextRectangle:
        // A caption box of the rectangle's width is made by the text tool once captions exist.
        band = kEmptyRect;
        host.FeedbackChanged();
        break;
      case TrackingState::kScrolling:
        // Tracking was idle before the press (a press ends any earlier tracking): refresh the view.
        NotifyChanged(sketch);
        break;
      case TrackingState::kConstructing:
        CommitConstruction();
        // Pending points and feedback are reset whether or not the construction succeeded.
        first = second = PendingPoint{};
        feedback.clear();
        ClearEmphasis();
        host.FeedbackChanged();
        break;
      default:
        break;
    }
    // The press's objects are cleared, commands are refreshed and the hint is recomputed for the
    // release point.
    hitObject = selectedBeneath = labelObject = nullptr;
    selectionAtPress.clear();
    host.CommandStatesChanged();
    Hover(modifiers, point);
  }

  void Hover(unsigned modifiers, Vec2 point) {
    // Hovering does nothing during tracking, because the hint and emphasis then belong to the
    // tracking.
    if (state != TrackingState::kIdle) return;
    if (modifiers & kModAlt) {
      ClearEmphasis();
      SetTrackingHint(kHintBeginScrolling);
      return;
    }
    if (IsArrow()) {
      const HitResult hit = HitTest(sketch, point, true, false);
      EmphasiseHit(hit);
      ArrowHint(hit);
    } else if (IsConstructionTool() || tool == kToolCustom) {
      // Construction and custom tools emphasise and describe the point a press here would use.
      const PendingPoint target = Classify(point);
      EmphasiseTarget(target, PendingPoint{});
      ConstructionHint(target, false);
    } else if (tool == kToolInformation) {
      const HitResult hit = HitTest(sketch, point, false, false);
      SetEmphasis(hit.object, nullptr);
      if (hit.object) SetTrackingHint(kHintObjectProperties, hit.object);
      else SetHint(NoHint());
    } else if (tool == kToolText) {
      const HitResult hit = HitTest(sketch, point, false, false);
      // The text tool offers a label toggle only over classes that draw a label; everywhere else
      // it offers a caption.
      const bool labelled = hit.object && ClassDrawsLabel(*hit.object);
      SetEmphasis(labelled ? hit.object : nullptr, nullptr);
      SetTrackingHint(labelled ? kHintShowOrHideLabel : kHintCreateCaption, labelled ? hit.object : nullptr);
    } else {
      ClearEmphasis();
      SetHint(NoHint());
    }
  }

  [[nodiscard]] bool PastDragThreshold(Vec2 point, std::int64_t time) const {
    const Vec2 offset = DeviceOffset(point);
    const bool within = std::fabs(offset.x) <= kDragThreshold && std::fabs(offset.y) <= kDragThreshold;
    // An offset of (4, 5) stays inside the 6-pixel box and starts no drag until 500 ms have
    // passed; (7, 0) starts one at once.
    return !within || time - pressTime >= kHoldThreshold;
  }

  // Arrow tools -------------------------------------------------------------------------------

  // The right button, with any tool: the object under the pointer joins (or, without Shift,
  // replaces) the selection and the context menu for it, or for the sketch, is shown.
  void ContextPress(Vec2 point) {
    ClearEmphasis();
    const HitResult hit = HitTest(sketch, point, false, false);
    if (hit.object && !hit.object->IsSelected()) {
      // Without Shift the hit object replaces the selection; an already selected hit leaves the
      // selection as it is.
      if (!shift) DeselectAll(sketch);
      Select(sketch, *hit.object);
    }
    host.ShowContextMenu(hit.object != nullptr);
  }

  void ArrowDown(Vec2 point) {
    ClearEmphasis();
    // selectedBeneath is wanted so that a later drag or click knows whether a selected object lies
    // under the press.
    const HitResult hit = HitTest(sketch, point, true, false);
    if (hit.flags & kHitLabel) {
      // Editing a label on a double click comes with the label dialog; any press drags it.
      state = TrackingState::kDraggingLabel;
      labelObject = hit.object;
      labelBefore = hit.object->label;
      // The offset of the press inside the label box: a press at (105, 52) on a box at (100, 50)
      // grabs at (5, 2).
      labelGrab = Sub(point, {static_cast<double>(labelBefore.boxLeft), static_cast<double>(labelBefore.boxTop)});
      SetTrackingHint(kHintDragLabel, hit.object);
      return;
    }
    if (hit.flags & kHitIntersection) {
      // A press on a crossing constructs the intersection point right away and then carries on as
      // a press on that new point.
      if (SketchObject* made = ConstructIntersection(hit)) {
        // Go on as a press on the new point, which the press has selected.
        state = TrackingState::kPressedOnObject;
        hitObject = made;
        selectedBeneath = nullptr;
        SetTrackingHint(kHintDragOrDeselect, made);
        return;
      }
    }
    // With Shift a press on a button selects it like any object instead of pressing it.
    if ((hit.flags & kHitButton) && !shift) {
      // A press on a button's face shows it pressed; the release over the face presses it.
      state = TrackingState::kPressingButton;
      hitObject = hit.object;
      ShowButtonPressed(true);
      return;
    }
    // A double click on an object with a definition opens it, and no press tracking follows.
    if (hit.object && (lastModifiers & kModDoubleClick) && OpenDefinition(*hit.object)) return;
    if (hit.object) {
      state = TrackingState::kPressedOnObject;
      hitObject = hit.object;
      selectedBeneath = hit.selectedBeneath;
      // The selection changes at the press only when no selected object is under the pointer;
      // otherwise Click or StartDrag decides later.
      if (!hit.object->IsSelected() && hit.selectedBeneath == nullptr) {
        if (!shift) DeselectAll(sketch);
        Select(sketch, *hit.object);
      }
      return;
    }
    // A press in empty space starts a selection band; with Shift the current selection is kept and
    // recorded.
    if (!shift) DeselectAll(sketch);
    state = TrackingState::kSelectionRectangle;
    selectionAtPress = SelectionArray(sketch);
    band = kEmptyRect;
  }

  // The pressed look of the button being clicked.
  void ShowButtonPressed(bool pressed) {
    ButtonPayload* b = hitObject != nullptr ? ButtonIf(hitObject->payload) : nullptr;
    // Nothing happens for objects without a button payload or when the look already matches.
    if (b == nullptr || b->inverted == pressed) return;
    b->inverted = pressed;
    InvalidateObject(sketch, *hitObject);
    NotifyChanged(sketch);
  }

  // A double click on a calculation, function or parameter edits its definition: the object
  // becomes the selection, as the command that edits it needs, and no drag follows.
  bool OpenDefinition(SketchObject& object) {
    const DefinitionEditor editor = DefinitionEditorFor(object);
    if (editor == DefinitionEditor::kNone) return false;
    // The selection is replaced only when the object is not already the sole selected object.
    if (!(object.IsSelected() && object.nextSelected == nullptr && sketch.firstSelected == &object)) {
      DeselectAll(sketch);
      Select(sketch, object);
    }
    // Going idle ensures that no drag or click follows the double click.
    state = TrackingState::kIdle;
    host.CommandStatesChanged();
    if (editor == DefinitionEditor::kRefused) host.ShowResult(kErrDerivativeNotEditable);
    else host.OpenDefinitionEditor(object, editor);
    return true;
  }

  // The label follows the pointer, keeping the place in its box where it was grabbed.
  void DragLabel(Vec2 point) {
    if (labelObject == nullptr) return;
    const Vec2 corner = Sub(point, labelGrab);
    const ScreenPoint position{ToScreen(corner.x), ToScreen(corner.y)};
    // Movement smaller than a whole screen pixel causes no redraw.
    if (position.h == labelObject->label.boxLeft && position.v == labelObject->label.boxTop) return;
    // Invalidating before and after the move redraws both the old and the new place.
    InvalidateObject(sketch, *labelObject);
    MoveLabelTo(*labelObject, position);
    InvalidateObject(sketch, *labelObject);
    NotifyChanged(sketch);
  }

  // The information tool: a press on an object shows its description.
  void InformationDown(Vec2 point) {
    const HitResult hit = HitTest(sketch, point, false, false);
    if (hit.object == nullptr) return;
    // Running out of memory here is reported and the tracking continues.
    try {
      const std::optional<std::string> description = DescribeObject(sketch, *hit.object);
      if (description) host.ShowDescription(ObjectNameWithKind(sketch, *hit.object, 0), *description);
    } catch (const std::bad_alloc&) {
      host.ShowResult(kErrNoMemory);
    }
  }

  // The text tool: a press on a labelled object (or its label) may become a click that shows or
  // hides the label; a press elsewhere may become a caption rectangle.
  void TextDown(Vec2 point) {
    state = TrackingState::kTextPressed;
    const HitResult hit = HitTest(sketch, point, false, false);
    if (hit.object && ClassDrawsLabel(*hit.object)) labelObject = hit.object;
  }

  SketchObject* ConstructIntersection(const HitResult& hit) {
    ConstructRequest request;
    request.construction = hit.intersectionConstruction;
    request.parents = {hit.intersectionParents[0], hit.intersectionParents[1]};
    BatchOutcome batch;
    try {
      // One step produces the single intersection point.
      batch = ConstructBatch(sketch, 1, [&](Sketch& s, int) { return Construct(s, std::move(request)); },
                             kNameFromSelection, true, false);
    } catch (const std::bad_alloc&) {
      batch.result = kErrNoMemory;
    }
    if (IsFailure(batch.result) || batch.results.empty()) {
      if (IsFailure(batch.result)) host.ShowResult(batch.result);
      return nullptr;
    }
    LabelNewPoints(sketch, batch.made);
    // The new point is returned, which ArrowDown then treats as the pressed object.
    return batch.results.front();
  }

  void StartDrag(Vec2 point) {
    // The whole selection moves when Shift is held or a selected object lies under the press;
    // otherwise only the hit object moves.
    const bool whole = shift || selectedBeneath != nullptr;
    std::vector<SketchObject*> moved = whole ? SelectionArray(sketch) : std::vector<SketchObject*>{hitObject};
    if (moved.empty()) moved.push_back(hitObject);
    // An axis is dragged through its unit point, which rescales it.
    for (SketchObject*& object : moved) {
      if (object->objectClass != ObjectClass::kAxis) continue;
      SketchObject* unitPoint = nullptr;
      if (const Result fixed = AxisDragTarget(*object, unitPoint); IsFailure(fixed)) {
        state = TrackingState::kIdle;
        host.ShowResult(fixed);
        return;
      }
      object = unitPoint;
    }
    // Removes later duplicates and keeps the first occurrence, working backwards so that erasing
    // does not shift entries still to be checked; an axis and its own unit point both selected
    // would otherwise list that point twice.
    for (std::size_t i = moved.size(); i-- > 1;)
      if (std::find(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(i), moved[i]) != moved.begin() + static_cast<std::ptrdiff_t>(i))
        moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(i));
    // The moved objects are chained through nextMoved for PlanDrag, starting at the first, and the
    // chain is cleared afterwards.
    for (std::size_t i = 0; i < moved.size(); ++i) moved[i]->nextMoved = i + 1 < moved.size() ? moved[i + 1] : nullptr;
    // The arrow tool is passed as its offset from the translate arrow.
    const Result result = PlanDrag(sketch, moved.front(), tool - kToolTranslateArrow, plan);
    for (SketchObject* o : moved) o->nextMoved = nullptr;
    if (IsFailure(result) || plan.moved.empty()) {
      plan = DragPlan{};
      state = TrackingState::kIdle;
      // When nothing can move, kResultCannotDrag is reported.
      host.ShowResult(IsFailure(result) ? result : kResultCannotDrag);
      return;
    }
    // Dragging a single object makes it the only selection.
    if (!whole) {
      DeselectAll(sketch);
      Select(sketch, *hitObject);
    }
    state = TrackingState::kDragging;
    appliedPoint = point;
    ApplyDrag(sketch, plan, pressPoint, point);
  }

  // A release without a drag: stacked objects are walked through by repeated clicks.
  void Click() {
    // Without a selected object beneath, the press has already set the selection, so the release
    // does nothing.
    if (selectedBeneath == nullptr || hitObject == nullptr) return;
    // Clicking a selected object that is itself the topmost hit deselects it.
    if (selectedBeneath == hitObject) {
      Deselect(sketch, *hitObject);
      return;
    }
    // Otherwise the top object is selected and, without Shift, the one beneath is deselected, so
    // repeated clicks step down through a stack.
    Select(sketch, *hitObject);
    if (!shift) Deselect(sketch, *selectedBeneath);
  }

  void SetBand(Vec2 point) {
    const int h0 = ToScreen(pressPoint.x), v0 = ToScreen(pressPoint.y);
    const int h1 = ToScreen(point.x), v1 = ToScreen(point.y);
    // The band is normalised and includes both end pixels: a press at (10, 20) and the pointer at
    // (4, 25) give (4, 20, 11, 26).
    const Rect16 next{static_cast<std::int16_t>(std::min(h0, h1)), static_cast<std::int16_t>(std::min(v0, v1)),
                      static_cast<std::int16_t>(std::max(h0, h1) + 1), static_cast<std::int16_t>(std::max(v0, v1) + 1)};
    if (next == band) return;
    band = next;
    host.FeedbackChanged();
  }

  void TrackRectangle(Vec2 point) {
    const Rect16 previous = band;
    SetBand(point);
    if (band == previous) return;
    // The wanted set is rebuilt from the press-time selection every time, so objects that leave
    // the band are deselected again.
    std::vector<SketchObject*> wanted = selectionAtPress;
    const std::unordered_set<SketchObject*> atPress(selectionAtPress.begin(), selectionAtPress.end());
    for (SketchObject* o : sketch.Objects()) {
      if (atPress.count(o) || !o->Exists() || !o->IsShown() || o->selectable == 0) continue;
      if (ObjectLayer(*o) == 0 || !ClassDrawsSelection(o->objectClass)) continue;
      if (!RectsIntersect(BoundsOf(*o), band)) continue;
      auto test = OpsOf(*o).hitTestRect;
      // Classes without a rectangle test are never band-selected.
      if (test && test(*o, band)) wanted.push_back(o);
    }
    const std::unordered_set<SketchObject*> wantedSet(wanted.begin(), wanted.end());
    // Objects no longer wanted are deselected before the wanted ones are selected.
    for (SketchObject* o : SelectionArray(sketch))
      if (!wantedSet.count(o)) Deselect(sketch, *o);
    for (SketchObject* o : wanted) Select(sketch, *o);
  }

  void ArrowHint(const HitResult& hit) {
    if (hit.object == nullptr) {
      // Over empty space the hint depends only on whether anything is selected.
      SetTrackingHint(sketch.firstSelected ? kHintSelected : kHintSelectOrDrag);
      return;
    }
    if (hit.flags & kHitLabel) {
      SetTrackingHint(kHintDragLabel, hit.object);
      return;
    }
    if (hit.flags & kHitIntersection) {
      SetTrackingHint(kHintConstructIntersection, hit.object);
      return;
    }
    // A unit point, or an axis dragged through its unit point, rescales its system.
    SketchObject* unitPoint = nullptr;
    // AxisDragTarget is only probed here, to choose the hint.
    if (KindIs(hit.object->kind, Kind::kUnitPoint) ||
        (hit.object->objectClass == ObjectClass::kAxis && AxisDragTarget(*hit.object, unitPoint) == kOk)) {
      SetTrackingHint(kHintRescale, hit.object);
      return;
    }
    if (hit.object->IsSelected()) {
      SetTrackingHint(SelectionCount(sketch) > 1 ? kHintDragSelectedOrDeselect : kHintDragOrDeselect, hit.object);
      return;
    }
    SetTrackingHint(hit.selectedBeneath ? kHintDragSelectedOrSelectNext : kHintDragOrSelect, hit.object);
  }

  // Construction tools ------------------------------------------------------------------------

  [[nodiscard]] PendingPoint Classify(Vec2 point) {
    // A free point at the pointer is the fallback; a point, crossing or path under the pointer
    // replaces it, in that order of priority.
    PendingPoint target;
    target.type = PendingPoint::Type::kFree;
    target.position = point;
    const HitResult hit = HitTest(sketch, point, false, false);
    if (hit.object == nullptr || (hit.flags & kHitLabel)) return target;
    if (hit.object->objectClass == ObjectClass::kPoint) {
      target.type = PendingPoint::Type::kExisting;
      target.object = hit.object;
      // The target snaps to the existing point's position, not to the pointer.
      target.position = {hit.object->point().x, hit.object->point().y};
    } else if (hit.flags & kHitIntersection) {
      target.type = PendingPoint::Type::kIntersection;
      target.object = hit.object;
      target.parents = {hit.intersectionParents[0], hit.intersectionParents[1]};
      target.construction = hit.intersectionConstruction;
      target.position = hit.intersectionPoint;
    } else if (hit.flags & kHitOnPath) {
      Vec2 foot;
      PathParameter parameter;
      // When projection fails the target stays a free point at the pointer.
      if (ProjectToPath(*hit.object, point, foot, parameter)) {
        target.type = PendingPoint::Type::kOnPath;
        target.object = hit.object;
        target.position = foot;
        target.parameter = parameter;
      }
    }
    // Labels, texts and other targets count as empty space.
    return target;
  }

  void EmphasiseTarget(const PendingPoint& a, const PendingPoint& b) {
    auto objects = [](const PendingPoint& p, std::vector<SketchObject*>& out) {
      if (p.type == PendingPoint::Type::kExisting || p.type == PendingPoint::Type::kOnPath) out.push_back(p.object);
      if (p.type == PendingPoint::Type::kIntersection) out.insert(out.end(), p.parents.begin(), p.parents.end());
    };
    std::vector<SketchObject*> targets;
    // At most two objects are emphasised. A crossing for the second point fills both slots with
    // its parents, so the first target then goes unemphasised.
    objects(b, targets);  // the point being placed comes first
    objects(a, targets);
    SetEmphasis(targets.size() > 0 ? targets[0] : nullptr, targets.size() > 1 ? targets[1] : nullptr);
  }

  [[nodiscard]] Kind KindMade() const {
    switch (tool) {
      case kToolPoint: return Kind::kPoint;
      case kToolCompass: return Kind::kCircle;
      case kToolSegment: return Kind::kSegment;
      case kToolRay: return Kind::kRay;
      case kToolLine: return Kind::kLine;
      // The point and custom tools, and any other tool, fall back to the point kind.
      default: return Kind::kPoint;
    }
  }

  // The prompt for a target; secondPoint: the first point of a two-point tool is placed.
  void ConstructionHint(const PendingPoint& target, bool secondPoint) {
    using Type = PendingPoint::Type;
    const Kind pathKind = target.object ? KindOf(sketch, *target.object) : Kind::kNone;
    // The point and custom tools place a single point, so they never use the "from" and "to"
    // prompts.
    if (tool == kToolPoint || tool == kToolCustom) {
      switch (target.type) {
        case Type::kExisting: SetPrompt(kPromptAtPoint, Kind::kNone, target.object); return;
        case Type::kIntersection: SetPrompt(kPromptOfIntersection, Kind::kNone, target.object); return;
        case Type::kOnPath: SetPrompt(kPromptOn, pathKind, target.object); return;
        default:
          if (tool == kToolCustom) SetPrompt(kPromptClear);
          else SetPrompt(kPromptConstruct, KindMade());
          return;
      }
    }
    if (!secondPoint) {
      switch (target.type) {
        case Type::kExisting: SetPrompt(kPromptFromPoint, Kind::kNone, target.object); return;
        case Type::kIntersection: SetPrompt(kPromptFromIntersection, Kind::kNone, target.object); return;
        case Type::kOnPath: SetPrompt(kPromptFromPointOn, pathKind, target.object); return;
        // In empty space the prompt names the object the tool makes.
        default: SetPrompt(kPromptConstruct, KindMade()); return;
      }
    }
    switch (target.type) {
      case Type::kExisting: SetPrompt(kPromptToPoint, pathKind, target.object); return;
      case Type::kIntersection: SetPrompt(kPromptToIntersection, Kind::kNone, target.object); return;
      case Type::kOnPath: SetPrompt(kPromptToPointOn, pathKind, target.object); return;
      // An end point in empty space, or one equal to the start, gets the clear prompt.
      default: SetPrompt(kPromptClear); return;
    }
  }

  // Falls back to the point itself when grid snapping does not apply.
  [[nodiscard]] Vec2 Snapped(Vec2 point) const { return SnapToGrid(sketch, point).value_or(point); }

  void ConstructDown(Vec2 point) {
    state = TrackingState::kConstructing;
    constructFollowing = false;
    // The press is snapped before it is classified, so the start can be a grid point.
    first = Classify(Snapped(point));
    second = PendingPoint{};
    constructPointer = first.position;
    EmphasiseTarget(first, second);
    ConstructionHint(first, false);
    RebuildFeedback();
  }

  // Nothing follows the pointer until it has moved 7 window pixels in either direction; after that
  // it follows every move.
  void ConstructMove(unsigned modifiers, Vec2 point) {
    if (!constructFollowing) {
      const Vec2 offset = DeviceOffset(point);
      if (std::fabs(offset.x) < kConstructThreshold && std::fabs(offset.y) < kConstructThreshold) return;
      constructFollowing = true;
    }
    // One-point tools move the pending point with the pointer instead of placing a second point.
    if (!IsTwoPointTool()) {
      first = Classify(Snapped(point));
      constructPointer = first.position;
      EmphasiseTarget(first, PendingPoint{});
      ConstructionHint(first, false);
      RebuildFeedback();
      return;
    }
    Vec2 target = point;
    // Shift first constrains the offset from the first point to a 15-degree step, then the result
    // is snapped.
    if (modifiers & kModShift) target = Add(first.position, ConstrainTo15Degrees(Sub(point, first.position)));
    target = Snapped(target);
    second = Classify(target);
    // Ending on the same existing point or crossing as the start yields no second point, so
    // CommitConstruction makes nothing.
    if (second.SameAs(first)) second.type = PendingPoint::Type::kNone;
    constructPointer = second.type == PendingPoint::Type::kNone ? target : second.position;
    EmphasiseTarget(first, second);
    ConstructionHint(second, true);
    RebuildFeedback();
  }

  ConstructOutcome MakePending(Sketch& s, const PendingPoint& p) {
    using Type = PendingPoint::Type;
    // Existing points are handed back as found, without constructing anything.
    if (p.type == Type::kExisting) {
      ConstructOutcome found;
      found.object = p.object;
      found.flags = kFoundExisting;
      return found;
    }
    ConstructRequest request;
    if (p.type == Type::kOnPath) {
      request.construction = Construction::kPointOnPath;
      request.parents = {p.object};
      request.data = EncodeParameter(PathTypeOf(*p.object), p.parameter);
    } else if (p.type == Type::kIntersection) {
      request.construction = p.construction;
      request.parents = {p.parents[0], p.parents[1]};
    }
    ConstructOutcome outcome = Construct(s, std::move(request));
    // A free point takes its stored position only when it was newly made.
    if (p.type == Type::kFree && outcome.object && outcome.flags == 0) outcome.object->point() = {p.position.x, p.position.y};
    return outcome;
  }

  // The construction of the tool's own object; nothing for tools that make only points.
  [[nodiscard]] std::optional<Construction> ToolConstruction() const {
    switch (tool) {
      case kToolCompass: return Construction::kCircleByCentreAndPoint;
      case kToolSegment: return Construction::kSegment;
      case kToolRay: return Construction::kRay;
      case kToolLine: return Construction::kLine;
      default: return std::nullopt;
    }
  }

  // One undo step makes the pending points and the tool's object.
  void CommitConstruction() {
    using Type = PendingPoint::Type;
    // All the points and the tool's object are built in one batch. A segment from an existing
    // point to empty space takes 3 steps: the found point, the free point, then the segment with
    // both as parents.
    std::vector<const PendingPoint*> points{&first};
    Kind kind = KindMade();
    if (IsTwoPointTool()) {
      // A press released before the pointer followed, or on the first point again, makes nothing.
      if (!constructFollowing || second.type == Type::kNone || first.type == Type::kNone) return;
      points.push_back(&second);
    } else if (first.type == Type::kExisting) {
      DeselectAll(sketch);
      Select(sketch, *first.object);
      return;
    } else if (first.type == Type::kNone) {
      return;
    } else if (first.type == Type::kOnPath) {
      // The batch is named after what is actually made: a point on a path or an intersection.
      kind = Kind::kPointOnPath;
    } else if (first.type == Type::kIntersection) {
      kind = Kind::kIntersection;
    }
    std::array<SketchObject*, 2> made{};
    const std::optional<Construction> construction = ToolConstruction();
    const int steps = static_cast<int>(points.size()) + (construction ? 1 : 0);
    auto maker = [&](Sketch& s, int i) {
      const std::size_t index = static_cast<std::size_t>(i);
      if (index < points.size()) {
        ConstructOutcome outcome = MakePending(s, *points[index]);
        made[index] = outcome.object;
        return outcome;
      }
      ConstructRequest request;
      request.construction = *construction;
      // Only reached by two-point tools, whose two points are made in the earlier steps.
      request.parents = {made[0], made[1]};
      return Construct(s, std::move(request));
    };
    BatchOutcome batch;
    try {
      batch = ConstructBatch(sketch, steps, maker, KindNameItem(kind, false), false, false);
    } catch (const std::bad_alloc&) {
      batch.result = kErrNoMemory;
    }
    if (IsFailure(batch.result) || batch.results.empty()) {
      if (IsFailure(batch.result)) host.ShowResult(batch.result);
      return;
    }
    LabelNewPoints(sketch, batch.made);
    DeselectAll(sketch);
    // The last result is the tool's object, or the point for the point tool.
    SketchObject* result = batch.results.back();
    if (result->Exists() && result->IsShown()) Select(sketch, *result);
  }

  // Ends tracking without a release: a drag in progress keeps what it moved as its undo step.
  void Abandon() {
    // Drags and label moves are still recorded, but failures are not reported, since the host may
    // not be usable.
    if (state == TrackingState::kDragging) (void)FinishDrag(sketch, plan);
    if (state == TrackingState::kDraggingLabel && labelObject) (void)RecordLabelMove(sketch, *labelObject, labelBefore);
    plan = DragPlan{};
    state = TrackingState::kIdle;
    first = second = PendingPoint{};
    feedback.clear();
    band = kEmptyRect;
    selectionAtPress.clear();
    hitObject = selectedBeneath = labelObject = nullptr;
  }

  // Feedback ----------------------------------------------------------------------------------

  void RebuildFeedback() {
    feedback.clear();
    const auto& colours = sketch.options.colours;
    const int lineStyle = TheEngine().preferences.lineStyle;
    // The preview shape appears only for a followed two-point tool whose pointer has left the
    // first point, so a zero-length circle or straight is never shown.
    if (IsTwoPointTool() && constructFollowing && Distance(first.position, constructPointer) > 0) {
      SketchObject& shape = feedback.emplace_back();
      shape.exists = 1;
      shape.lineStyle = lineStyle;
      if (tool == kToolCompass) {
        shape.objectClass = ObjectClass::kCircle;
        shape.kind = Kind::kCircle;
        shape.colour = colours[kSlotCircles];
        // The circle is centred on the first point, with a radius reaching the pointer.
        shape.payload = CirclePayload{first.position.x, first.position.y, Distance(first.position, constructPointer)};
        RefreshCircle(shape);
      } else {
        shape.objectClass = ObjectClass::kStraight;
        shape.kind = KindMade();
        shape.colour = colours[kSlotStraights];
        StraightPayload straight;
        straight.x1 = first.position.x;
        straight.y1 = first.position.y;
        straight.x2 = constructPointer.x;
        straight.y2 = constructPointer.y;
        shape.payload = straight;
        FinishStraight(shape);
        RefreshStraight(shape);
      }
    }
    auto addPoint = [&](const PendingPoint& p) {
      // Only points that would be newly made are previewed; existing points are already drawn.
      if (!p.IsNew()) return;
      SketchObject& point = feedback.emplace_back();
      point.exists = 1;
      point.objectClass = ObjectClass::kPoint;
      point.kind = Kind::kPoint;
      point.colour = colours[kSlotPoints];
      point.payload = PointPayload{p.position.x, p.position.y};
      RefreshPoint(point);
    };
    addPoint(first);
    // The second point is previewed only once the pointer is followed.
    if (IsTwoPointTool() && constructFollowing) addPoint(second);
    host.FeedbackChanged();
  }

  void DrawFeedbackOn(DrawSurface& surface) const {
    // During band selection only the dotted band is drawn, not the construction feedback.
    if ((state == TrackingState::kSelectionRectangle || state == TrackingState::kTextRectangle) && !band.IsEmpty()) {
      surface.Save();
      surface.SetPen({Rgb(128, 128, 128), 0, Pen::Style::kDotted});
      surface.SetBrush({0, true});
      surface.Rectangle(band);
      surface.Restore();
      return;
    }
    if (state != TrackingState::kConstructing || feedback.empty()) return;
    // Feedback objects are drawn by their class's own draw routine, so they look like real
    // objects.
    const DrawContext context = MakeDrawContext(sketch, {});
    for (const SketchObject& object : feedback)
      if (auto draw = OpsOf(object).draw) draw(surface, context, object);
  }
};

ToolTracker::ToolTracker(Sketch& sketch, TrackingHost& host) : impl_(std::make_unique<Impl>(sketch, host)) {}

// Abandon does not notify the host, which may already be gone.
ToolTracker::~ToolTracker() {
  // The host may be going away with the tracker: end without telling it.
  impl_->Abandon();
  impl_->ClearEmphasis();
}

void ToolTracker::SetTool(int tool) {
  // Ongoing tracking is ended as a release, which notifies the host, before the tool changes.
  if (impl_->state != TrackingState::kIdle) EndTracking();
  impl_->ClearEmphasis();
  impl_->tool = tool;
  impl_->SetHint(NoHint());
  impl_->host.CommandStatesChanged();
}

int ToolTracker::CurrentTool() const { return impl_->tool; }

void ToolTracker::SetView(const ViewTransform& view) { impl_->view = view; }
const ViewTransform& ToolTracker::View() const { return impl_->view; }

namespace {

// The tracker's entry points: running out of memory abandons the tracking and is reported.
template <typename Call>
void Guarded(ToolTracker::Impl& impl, Call call) {
  // Memory failure abandons the tracking, so the tracker is left idle rather than half updated.
  try {
    call();
  } catch (const std::bad_alloc&) {
    impl.Abandon();
    impl.host.ShowResult(kErrNoMemory);
  }
}

}  // namespace

DefinitionEditor DefinitionEditorFor(const SketchObject& object) {
  // Only objects with a calculation payload have a definition editor.
  if (CalculationIf(object.payload) == nullptr) return DefinitionEditor::kNone;
  // Derivatives get the refused editor, which ArrowDown reports as an error instead of opening
  // anything.
  if (object.construction == Construction::kDerivative) return DefinitionEditor::kRefused;
  return IsParameter(object) ? DefinitionEditor::kParameterValue : DefinitionEditor::kCalculator;
}

void ToolTracker::ToolMouseDown(unsigned modifiers, Vec2 point, std::int64_t timeMs) {
  // Each pointer event is forwarded to the Impl under Guarded.
  Guarded(*impl_, [&] { impl_->Down(modifiers, point, timeMs); });
}
void ToolTracker::ToolMouseMove(unsigned modifiers, Vec2 point, std::int64_t timeMs) {
  Guarded(*impl_, [&] { impl_->Move(modifiers, point, timeMs); });
}
void ToolTracker::ToolMouseUp(unsigned modifiers, Vec2 point, std::int64_t timeMs) {
  Guarded(*impl_, [&] { impl_->Up(modifiers, point, timeMs); });
}
void ToolTracker::ToolHover(unsigned modifiers, Vec2 point) {
  Guarded(*impl_, [&] { impl_->Hover(modifiers, point); });
}

void ToolTracker::EndTracking() {
  if (impl_->state == TrackingState::kIdle) return;
  // A release is synthesised at the last known pointer position, modifiers and time.
  Guarded(*impl_, [&] { impl_->Up(impl_->lastModifiers, impl_->lastPoint, impl_->lastTime); });
}

void ToolTracker::DrawFeedback(DrawSurface& surface) const {
  // When memory runs out while drawing, the feedback is simply not drawn.
  try {
    impl_->DrawFeedbackOn(surface);
  } catch (const std::bad_alloc&) {
  }
}

bool ToolTracker::Escape() {
  // Escape is handled only when idle with something selected; the return value says whether it was
  // consumed.
  if (impl_->state != TrackingState::kIdle || impl_->sketch.firstSelected == nullptr) return false;
  Guarded(*impl_, [&] {
    DeselectAll(impl_->sketch);
    impl_->host.CommandStatesChanged();
  });
  return true;
}

TrackingState ToolTracker::State() const { return impl_->state; }
// Returns the text last given to the host, which is empty until a hint produces text.
std::string ToolTracker::HintText() const { return impl_->hintText; }

}  // namespace plinthora
