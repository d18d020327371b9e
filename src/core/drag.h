#pragma once
// Dragging with the arrow tools. Planning decides which objects the drag moves directly (and with
// which transformation) and which are recomputed from their parents; applying moves the directly
// moved objects from their saved states on every mouse movement and recomputes their dependents in
// one pass in construction order.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry_types.h"
#include "core/recompute.h"
#include "core/result.h"
#include "core/transform_record.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

enum DragMode : int { kDragTranslate = 0, kDragRotate = 1, kDragDilate = 2 };

// Plan entry flags.
enum DragEntryFlag : std::uint8_t {
  kDragRigid = 0x2,         // moved rigidly with a group
  kDragMovedDirectly = 0x4, // its own defining data are transformed
  kDragTakesDrag = 0x8,     // receives the drag transformation itself
  kDragTurned = 0x10,       // receives it turned by `turn` (dragged through a point placed by a turn)
};

struct DragPlanEntry {
  SketchObject* object = nullptr;
  std::uint8_t flags = 0;
  int referenceCount = 0;
  int reference = -1;         // an earlier entry whose object is a child of this one; -1 for none
  bool groupDiffers = false;  // the referenced object is an image: conjugate through its transformation
  std::size_t savedOffset = 0;  // of the state at the start of the drag, for entries moved directly
  TransformRecord record;       // filled on every movement
  TransformRecord turn;         // with kDragTurned: the rotation from this object to the one dragged
};

struct DragPlan {
  int mode = kDragTranslate;
  Vec2 centre{};                            // the marked centre, for rotations and dilations
  std::vector<DragPlanEntry> entries;       // referenced entries come before the entries that use them
  std::vector<std::uint8_t> savedStates;    // payload states at the start of the drag
  std::vector<std::uint8_t> savedParameters;  // parameter words of the moved points on paths, at the start
  std::vector<SketchObject*> moved;         // entries moved directly, in plan order
  std::vector<DependentEntry> dependents;   // recomputed after every movement
};

// Plans a drag of the moved objects (linked through nextMoved from firstMoved) in `mode`; rotations
// and dilations turn about the sketch's marked centre.
[[nodiscard]] Result PlanDrag(Sketch& sketch, SketchObject* firstMoved, int mode, DragPlan& plan);

// The drag transformation for a drag from `start` to `current` (sketch coordinates) in `mode`
// about `centre`.
[[nodiscard]] TransformRecord DragTransform(int mode, Vec2 start, Vec2 current, Vec2 centre);

// Moves the planned objects for the pointer at `current` (the drag started at `start`) and
// recomputes their dependents, invalidating the changed area. Allocates nothing.
void ApplyDrag(Sketch& sketch, DragPlan& plan, Vec2 start, Vec2 current);

// Ends the drag: one undo step "Translate", "Rotate" or "Dilate" records the saved states.
[[nodiscard]] Result FinishDrag(Sketch& sketch, DragPlan& plan);

}  // namespace plinthora
