#pragma once
// Tools and mouse tracking: the tool numbers, hit testing, the press-drag-release state machine of
// the arrow tools and the construction tools, and the status-bar hints. Events carry sketch
// coordinates and a time in milliseconds, so that the hold threshold can be tested without clocks.
//
// The window turns its events into ToolMouseDown / Move / Up (button down) and ToolHover (button
// up), keeps the tracker's view in step with its scroll position and zoom (SetView), repaints what
// TakeDirtyRect (draw_sketch.h) reports after every event, and paints DrawFeedback over the
// sketch while FeedbackChanged says the feedback moved.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/drag.h"
#include "core/geometry_types.h"
#include "core/result.h"
#include "display/draw_surface.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum Tool : int {
  kToolTranslateArrow = 1,
  kToolRotateArrow = 2,
  kToolDilateArrow = 3,
  kToolPoint = 4,
  kToolCompass = 5,
  kToolSegment = 6,
  kToolRay = 7,
  kToolLine = 8,
  kToolInformation = 9,
  kToolText = 10,
  kToolCustom = 11,
  kToolCustomApplied = 13,
};

enum Modifier : unsigned {
  kModShift = 0x1,
  kModAlt = 0x2,
  kModDoubleClick = 0x4,
  kModContext = 0x8,  // the right button (reported with Shift)
};

enum HitFlag : std::uint8_t {
  kHitOnPath = 0x1,        // a point can be constructed on the object here
  kHitIntersection = 0x2,  // besides, another object crosses here
  kHitButton = 0x4,
  kHitLabel = 0x8,
  kHitLocusHandle = 0x10,
  kHitAxis = 0x20,
  kHitPictureHandle = 0x40,
  kHitCaptionHandle = 0x80,
};

enum class TrackingState : int {
  kIdle = 0,
  kPressedOnObject = 1,
  kDragging = 2,
  kPressingButton = 3,
  kDraggingLabel = 4,
  kSelectionRectangle = 5,
  kScrolling = 6,
  kRescaling = 7,
  kResizingPicture = 8,
  kConstructing = 9,
  kTextPressed = 10,
  kTextRectangle = 11,
  kResizingCaption = 12,
};


// The window's mapping between its device pixels and sketch coordinates: a window point w is the
// sketch point (w + scroll) / scale, rounded and clamped to -30000..30000; a sketch point s is the
// window point s * scale - scroll. The scales are device pixels per sketch pixel (1 at normal size).
struct ViewTransform {
  double scrollX = 0, scrollY = 0;
  double scaleX = 1, scaleY = 1;
  [[nodiscard]] Vec2 ToSketch(double windowX, double windowY) const;
  [[nodiscard]] Vec2 ToWindow(Vec2 sketchPoint) const;
};

// What a double click on an object with an arrow tool opens, as Edit > Edit Definition... would
// for that object alone.
enum class DefinitionEditor : int {
  kNone = 0,
  kCalculator,      // a calculation or function: the calculator on its expression
  kParameterValue,  // a parameter: its name and value
  kRefused,         // a derivative: its definition follows its function and cannot be edited
};
[[nodiscard]] DefinitionEditor DefinitionEditorFor(const SketchObject& object);

// What the window does for the tracker.
class TrackingHost {
 public:
  virtual ~TrackingHost() = default;
  // Moves the sketch's picture by (dx, dy) device pixels (the content follows the pointer); the
  // window then scrolls and hands the tracker its new view.
  virtual void ScrollBy(int /*dx*/, int /*dy*/) {}
  virtual void ShowResult(Result /*code*/) {}  // an alert through the result table
  virtual void ShowContextMenu(bool /*onObject*/) {}
  virtual void HintChanged(const std::string& /*text*/) {}
  // Feedback drawn over the cached picture of the sketch while tracking (rectangle, new object).
  virtual void FeedbackChanged() {}
  // A release ended tracking: menu and command states follow the new selection and undo chain.
  virtual void CommandStatesChanged() {}
  // The information tool was clicked on an object: `title` names it, `description` is its sentence.
  virtual void ShowDescription(const std::string& /*title*/, const std::string& /*description*/) {}
  // A double click chose `object` (now the only selected object): open `editor` on it, once the
  // press is over. Never kNone or kRefused.
  virtual void OpenDefinitionEditor(SketchObject& /*object*/, DefinitionEditor /*editor*/) {}
};

struct HitResult {
  SketchObject* object = nullptr;
  SketchObject* selectedBeneath = nullptr;  // with wantSelected: the first selected candidate
  std::uint8_t flags = 0;
  // With kHitIntersection: the object crossing `object` there, the intersection construction
  // whose point lies there, its parents in the construction's order and that point.
  SketchObject* crossing = nullptr;
  Construction intersectionConstruction = Construction::kIntersectStraights;
  SketchObject* intersectionParents[2] = {nullptr, nullptr};
  Vec2 intersectionPoint{};
};

// Hit tests the 3x3 square around a sketch point, layers 11 down to 1, each walked from the last
// drawn object backwards. When a layer's last selected object is hit here, the walk starts just
// beneath it and comes back to it last, so repeated clicks walk down through stacked objects.
// Objects faded by attribute bit 2 are passed over unless allowFaded.
[[nodiscard]] HitResult HitTest(Sketch& sketch, Vec2 point, bool wantSelected, bool acceptAll,
                                bool allowFaded = false);

// The grid point of the marked coordinate system a new point snaps to, when "Snap Points" is on;
// none while there are no coordinate systems.
[[nodiscard]] std::optional<Vec2> SnapToGrid(const Sketch& sketch, Vec2 point);

// The press-drag-release state machine of one sketch window. It holds pointers into its sketch, so
// it is destroyed before the sketch; it calls its host only from the calls below.
class ToolTracker {
 public:
  ToolTracker(Sketch& sketch, TrackingHost& host);
  ~ToolTracker();
  ToolTracker(const ToolTracker&) = delete;
  ToolTracker& operator=(const ToolTracker&) = delete;

  // Ends any tracking, clears emphasis and sets the hint mode of the tool.
  void SetTool(int tool);
  [[nodiscard]] int CurrentTool() const;

  void SetView(const ViewTransform& view);
  [[nodiscard]] const ViewTransform& View() const;

  void ToolMouseDown(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  void ToolMouseMove(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  void ToolMouseUp(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  // The pointer moves with no button down: emphasis and hints only.
  void ToolHover(unsigned modifiers, Vec2 point);
  // Ends tracking as a release at the last point (the window lost the mouse capture).
  void EndTracking();
  // The Escape key: with nothing being tracked, deselects everything; false when there was nothing
  // to do (no selection, or a press or drag in progress).
  bool Escape();

  // Draws the tracking feedback (the selection rectangle, the object being constructed) over the
  // sketch, in sketch coordinates like DrawSketch.
  void DrawFeedback(DrawSurface& surface) const;

  [[nodiscard]] TrackingState State() const;
  [[nodiscard]] std::string HintText() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The point a click of the point tool at `point` stands for, made without an undo step: the
// point under the mouse (found, flag kFoundExisting), the intersection of two paths crossing
// there, a point on the path there, or a free point. A new object is recomputed.
[[nodiscard]] ConstructOutcome ConstructPointAt(Sketch& sketch, Vec2 point);

// The Shift constraint of the construction tools: the offset turned to a multiple of 15 degrees.
[[nodiscard]] Vec2 ConstrainTo15Degrees(Vec2 offset);

}  // namespace plinthora
