#pragma once
// Tools and mouse tracking: the tool numbers, hit testing, the press-drag-release state machine of
// the arrow tools and the construction tools, and the status-bar hints. Events carry sketch
// coordinates and a time in milliseconds, so that the hold threshold can be tested without clocks.

#include <cstdint>
#include <memory>
#include <string>

#include "core/drag.h"
#include "core/geometry_types.h"
#include "core/result.h"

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
  kModContext = 0x8,
};

enum HitFlag : std::uint8_t {
  kHitOnPath = 0x1,
  kHitIntersection = 0x2,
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

// What the window does for the tracker.
class TrackingHost {
 public:
  virtual ~TrackingHost() = default;
  virtual void ScrollBy(int /*dx*/, int /*dy*/) {}
  virtual void ShowResult(Result /*code*/) {}  // an alert through the result table
  virtual void ShowContextMenu(bool /*onObject*/) {}
  virtual void HintChanged(const std::string& /*text*/) {}
  // Feedback drawn over the cached picture of the sketch while tracking (rectangle, new object).
  virtual void FeedbackChanged() {}
};

struct HitResult {
  SketchObject* object = nullptr;
  SketchObject* selectedBeneath = nullptr;  // with wantSelected: a selected object under the hit
  std::uint8_t flags = 0;
};

// Hit tests the 3x3 square around a sketch point, from the topmost layer down.
[[nodiscard]] HitResult HitTest(Sketch& sketch, Vec2 point, bool wantSelected, bool acceptAll);

// The press-drag-release state machine of one sketch window.
class ToolTracker {
 public:
  ToolTracker(Sketch& sketch, TrackingHost& host);
  ~ToolTracker();

  void SetTool(int tool);
  [[nodiscard]] int CurrentTool() const;

  void ToolMouseDown(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  void ToolMouseMove(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  void ToolMouseUp(unsigned modifiers, Vec2 point, std::int64_t timeMs);
  // The pointer moves with no button down: emphasis and hints only.
  void ToolHover(unsigned modifiers, Vec2 point);

  [[nodiscard]] TrackingState State() const;
  [[nodiscard]] std::string HintText() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The Shift constraint of the construction tools: the offset turned to a multiple of 15 degrees.
[[nodiscard]] Vec2 ConstrainTo15Degrees(Vec2 offset);

}  // namespace plinthora
