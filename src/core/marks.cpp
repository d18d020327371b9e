/*
 * Fills and reads the mark slots on behalf of the Mark commands. Mark checks the slot's required
 * kind, shifts distances, derives a group head's state when the last member arrives, and clears
 * the competing angle or ratio alternative once one is complete. MarkObjects picks at most three
 * points, straight objects and measurements from the selection and marks them through MarkInOrder,
 * which puts each group's last slot last and notifies once. MarkedObjects reads back only slots in
 * state 3.
 */
#include "core/marks.h"

#include <algorithm>

#include "core/kind_table.h"

namespace plinthora {

namespace {

// Clears every slot of the alternatives of `set` (angle or ratio) that is not in `keepSlot`'s group
// (or `keepSlot` itself for a single-slot alternative).
void ClearOtherAlternatives(MarkSlots& marks, std::uint8_t set, int keepSlot) {
  // Example: completing the three-point angle at slot 8 keeps head 5, so slot 9 is emptied;
  // marking single slot 9 keeps 9, so slots 5..8 are emptied.
  const int keepHead = IsSingleSlot(keepSlot) ? keepSlot : GroupHeadOf(keepSlot);
  for (int slot = 0; slot < kMarkSlotCount; ++slot) {
    if (!(MarkSlotFlags(slot) & set)) continue;
    const int head = IsSingleSlot(slot) || IsGroupHead(slot) ? slot : GroupHeadOf(slot);
    if (head == keepHead) continue;
    EmptyMarkSlot(marks, slot);
  }
}

}  // namespace

void NotifyMarksChanged(Sketch& sketch) { NotifyChanged(sketch); }

bool Mark(Sketch& sketch, int slot, SketchObject& object, bool notify) {
  if (slot < 0 || slot >= kMarkSlotCount) return false;
  const MarkSlotInfo& info = kMarkSlotTable[static_cast<std::size_t>(slot)];
  // Heads require no kind, so they are always refused here.
  if (info.requiredKind == Kind::kNone || !KindIs(KindOf(sketch, object), info.requiredKind)) return false;
  if (slot == kMarkSecondDistance) {
    // Distances shift: the second one marked before becomes the first.
    SketchObject* second = sketch.marks[kMarkSecondDistance].object;
    // Re-marking the same object leaves slot 18 as it is; when slot 18 is empty, the first
    // distance goes into both slots.
    if (second && second != &object) {
      PutInMarkSlot(sketch.marks, kMarkFirstDistance, *second);
    } else if (sketch.marks[kMarkFirstDistance].object == nullptr) {
      PutInMarkSlot(sketch.marks, kMarkFirstDistance, object);
    }
  }
  PutInMarkSlot(sketch.marks, slot, object);
  if (IsGroupLast(slot)) {
    const int head = GroupHeadOf(slot);
    std::int32_t state = kSlotMarked;
    // Head state is the lowest member state: 3 only when every member is marked, otherwise 0, and
    // then every member, including the one just put, is emptied. So the last slot must be marked
    // after the others.
    ForEachGroupMember(head, [&](int member) { state = std::min(state, sketch.marks[static_cast<std::size_t>(member)].state); });
    sketch.marks[static_cast<std::size_t>(head)].state = state;
    if (state == 0) {
      ForEachGroupMember(head, [&](int member) { EmptyMarkSlot(sketch.marks, member); });
      sketch.marks[static_cast<std::size_t>(head)].state = 0;
    }
  }
  const std::uint8_t set = MarkSlotFlags(slot) & (kAngleAlternative | kRatioAlternative);
  // Only a single slot or a completed group clears the other alternatives.
  if (set && (IsGroupLast(slot) || IsSingleSlot(slot))) {
    const bool complete = IsSingleSlot(slot) || sketch.marks[static_cast<std::size_t>(GroupHeadOf(slot))].state == kSlotMarked;
    if (complete) ClearOtherAlternatives(sketch.marks, set, slot);
  }
  // The coordinate-system slot always notifies.
  if (notify || slot == kMarkCoordinateSystem) NotifyMarksChanged(sketch);
  return true;
}

namespace {

// The first three of the objects of a kind (no command reads more).
struct FirstOfKind {
  std::array<SketchObject*, 3> objects{};
  std::size_t count = 0;
  SketchObject* operator[](std::size_t i) const { return objects[i]; }
};

FirstOfKind OfKind(const Sketch& sketch, std::span<SketchObject* const> objects, Kind kind) {
  FirstOfKind found;
  for (SketchObject* object : objects)
    if (found.count < found.objects.size() && KindIs(KindOf(sketch, *object), kind)) found.objects[found.count++] = object;
  return found;
}

// Marks a group's members in order, its last slot last.
bool MarkInOrder(Sketch& sketch, std::initializer_list<std::pair<int, SketchObject*>> members) {
  bool marked = true;
  // Mark comes first so every member is tried even after a failure; the result is true only if all
  // succeeded.
  for (const auto& [slot, object] : members) marked = Mark(sketch, slot, *object, false) && marked;
  NotifyMarksChanged(sketch);
  return marked;
}

}  // namespace

bool MarkObjects(Sketch& sketch, MarkCommand command, std::span<SketchObject* const> objects) {
  const FirstOfKind points = OfKind(sketch, objects, Kind::kPoint);
  const FirstOfKind straights = OfKind(sketch, objects, Kind::kStraightObject);
  const FirstOfKind measurements = OfKind(sketch, objects, Kind::kMeasurement);
  switch (command) {
    case MarkCommand::kCentre:
      return points.count > 0 && Mark(sketch, kMarkCentre, *points[0], true);
    case MarkCommand::kMirror:
      return straights.count > 0 && Mark(sketch, kMarkMirror, *straights[0], true);
    case MarkCommand::kAngle:
      if (points.count >= 3)
        return MarkInOrder(sketch, {{kMarkAngleLast, points[2]}, {kMarkAngleVertex, points[1]}, {kMarkAngleFirst, points[0]}});
      // Mark rejects a measurement that is not an angle measurement.
      return measurements.count > 0 && Mark(sketch, kMarkAngleMeasurement, *measurements[0], true);
    case MarkCommand::kRatio:
      if (straights.count >= 2)
        return MarkInOrder(sketch, {{kMarkRatioDenominator, straights[1]}, {kMarkRatioNumerator, straights[0]}});
      if (points.count >= 3)
        return MarkInOrder(sketch, {{kMarkRatioNumeratorEnd, points[2]},
                                    {kMarkRatioDenominatorEnd, points[1]},
                                    {kMarkRatioCommon, points[0]}});
      return measurements.count > 0 && Mark(sketch, kMarkScaleFactor, *measurements[0], true);
    case MarkCommand::kVector:
      return points.count >= 2 && MarkInOrder(sketch, {{kMarkVectorEnd, points[1]}, {kMarkVectorStart, points[0]}});
    case MarkCommand::kDistance: {
      bool marked = false;
      for (SketchObject* object : objects)
        if (KindIs(KindOf(sketch, *object), Kind::kDistanceMeasurement))
          marked = Mark(sketch, kMarkSecondDistance, *object, true) || marked;
      return marked;
    }
  }
  return false;
}

std::vector<SketchObject*> MarkedObjects(const Sketch& sketch, MarkShown command) {
  const auto holding = [&](std::initializer_list<int> slots) {
    std::vector<SketchObject*> objects;
    for (int slot : slots) {
      const MarkSlot& mark = sketch.marks[static_cast<std::size_t>(slot)];
      if (mark.object == nullptr || mark.state != kSlotMarked) continue;
      // Keeps the first occurrence only, so an object held in two listed slots appears once.
      if (std::find(objects.begin(), objects.end(), mark.object) == objects.end()) objects.push_back(mark.object);
    }
    return objects;
  };
  switch (command) {
    case MarkShown::kCentre: return holding({kMarkCentre});
    case MarkShown::kMirror: return holding({kMarkMirror});
    case MarkShown::kVector: return holding({kMarkVectorStart, kMarkVectorEnd});
    case MarkShown::kAngle: return holding({kMarkAngleFirst, kMarkAngleVertex, kMarkAngleLast, kMarkAngleMeasurement});
    case MarkShown::kRatio:
      return holding({kMarkRatioNumerator, kMarkRatioDenominator, kMarkRatioCommon, kMarkRatioDenominatorEnd,
                      kMarkRatioNumeratorEnd, kMarkScaleFactor});
    case MarkShown::kDistance: return holding({kMarkSecondDistance});
    case MarkShown::kSystem: return holding({kMarkCoordinateSystem});
  }
  return {};
}

}  // namespace plinthora
