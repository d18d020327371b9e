#include "core/marks.h"

#include <algorithm>
#include <cmath>

#include "core/kind_table.h"

namespace plinthora {

namespace {

constexpr std::uint8_t kSingle = kGroupFirst | kGroupLast;
constexpr std::uint8_t kHead = kGroupFirst | kGroupMember;

}  // namespace

// One row per slot. Columns: required kind, group flags.
constexpr std::array<MarkSlotInfo, kMarkSlotCount> kMarkSlotTable = {{
    /*  0 centre */ {Kind::kPoint, kSingle},
    /*  1 mirror */ {Kind::kStraightObject, kSingle},
    /*  2 vector */ {Kind::kNone, kHead},
    /*  3 vector end */ {Kind::kPoint, kGroupMember},
    /*  4 vector start */ {Kind::kPoint, kGroupMember | kGroupLast},
    /*  5 angle by three points */ {Kind::kNone, kHead | kAngleAlternative},
    /*  6 angle: last point */ {Kind::kPoint, kGroupMember | kAngleAlternative},
    /*  7 angle: vertex */ {Kind::kPoint, kGroupMember | kAngleAlternative},
    /*  8 angle: first point */ {Kind::kPoint, kGroupMember | kGroupLast | kAngleAlternative},
    /*  9 angle measurement */ {Kind::kAngleMeasurement, kSingle | kAngleAlternative},
    /* 10 scale factor */ {Kind::kMeasurement, kSingle | kRatioAlternative},
    /* 11 segment ratio */ {Kind::kNone, kHead | kRatioAlternative},
    /* 12 ratio: denominator segment */ {Kind::kStraightObject, kGroupMember | kRatioAlternative},
    /* 13 ratio: numerator segment */ {Kind::kStraightObject, kGroupMember | kGroupLast | kRatioAlternative},
    /* 14 ratio by three points */ {Kind::kNone, kHead | kRatioAlternative},
    /* 15 ratio: numerator end */ {Kind::kPoint, kGroupMember | kRatioAlternative},
    /* 16 ratio: denominator end */ {Kind::kPoint, kGroupMember | kRatioAlternative},
    /* 17 ratio: common first point */ {Kind::kPoint, kGroupMember | kGroupLast | kRatioAlternative},
    /* 18 first distance */ {Kind::kDistanceMeasurement, kSingle},
    /* 19 second distance */ {Kind::kDistanceMeasurement, kSingle},
    /* 20 coordinate system */ {Kind::kCoordinateSystem, kSingle},
}};

namespace {

std::uint8_t Flags(int slot) { return kMarkSlotTable[static_cast<std::size_t>(slot)].groupFlags; }
bool IsHead(int slot) { return (Flags(slot) & (kGroupFirst | kGroupMember)) == (kGroupFirst | kGroupMember); }
bool IsGroupLast(int slot) { return (Flags(slot) & (kGroupLast | kGroupFirst)) == kGroupLast; }
bool IsSingle(int slot) { return (Flags(slot) & (kGroupFirst | kGroupLast)) == (kGroupFirst | kGroupLast); }

// The head of the multi-slot group a member belongs to.
int HeadOf(int slot) {
  while (slot > 0 && !IsHead(slot)) --slot;
  return slot;
}

// Members of the group headed by `head`: the slots after it up to its last slot.
template <typename Visit>
void ForEachMember(int head, Visit visit) {
  for (int slot = head + 1; slot < kMarkSlotCount; ++slot) {
    visit(slot);
    if (Flags(slot) & kGroupLast) break;
  }
}

bool OccupiesSlot(const Sketch& sketch, const SketchObject* object) {
  return std::any_of(sketch.marks.begin(), sketch.marks.end(),
                     [object](const MarkSlot& slot) { return slot.object == object; });
}

// Empties a slot; the object it held keeps its marked bit only while another slot holds it.
void Empty(Sketch& sketch, int slot) {
  MarkSlot& mark = sketch.marks[static_cast<std::size_t>(slot)];
  SketchObject* previous = mark.object;
  mark = {};
  if (previous && !OccupiesSlot(sketch, previous)) previous->markBits &= ~kMarkSlotBit;
}

void Put(Sketch& sketch, int slot, SketchObject& object) {
  Empty(sketch, slot);
  MarkSlot& mark = sketch.marks[static_cast<std::size_t>(slot)];
  mark.object = &object;
  mark.state = kSlotMarked;
  object.markBits |= kMarkSlotBit;
}

// Clears every slot of the alternatives of `set` (angle or ratio) that is not in `keepHead`'s group
// (or `keepSlot` itself for a single-slot alternative).
void ClearOtherAlternatives(Sketch& sketch, std::uint8_t set, int keepSlot) {
  const int keepHead = IsSingle(keepSlot) ? keepSlot : HeadOf(keepSlot);
  for (int slot = 0; slot < kMarkSlotCount; ++slot) {
    if (!(Flags(slot) & set)) continue;
    const int head = IsSingle(slot) || IsHead(slot) ? slot : HeadOf(slot);
    if (head == keepHead) continue;
    Empty(sketch, slot);
  }
}

}  // namespace

void NotifyMarksChanged(Sketch& sketch) { NotifyChanged(sketch); }

bool Mark(Sketch& sketch, int slot, SketchObject& object, bool notify) {
  if (slot < 0 || slot >= kMarkSlotCount) return false;
  const MarkSlotInfo& info = kMarkSlotTable[static_cast<std::size_t>(slot)];
  if (info.requiredKind == Kind::kNone || !KindIs(KindOf(sketch, object), info.requiredKind)) return false;
  if (slot == kMarkSecondDistance) {
    // Distances shift: the second one marked before becomes the first.
    SketchObject* second = sketch.marks[kMarkSecondDistance].object;
    if (second && second != &object) {
      Put(sketch, kMarkFirstDistance, *second);
    } else if (sketch.marks[kMarkFirstDistance].object == nullptr) {
      Put(sketch, kMarkFirstDistance, object);
    }
  }
  Put(sketch, slot, object);
  if (IsGroupLast(slot)) {
    const int head = HeadOf(slot);
    std::int32_t state = kSlotMarked;
    ForEachMember(head, [&](int member) { state = std::min(state, sketch.marks[static_cast<std::size_t>(member)].state); });
    sketch.marks[static_cast<std::size_t>(head)].state = state;
    if (state == 0) {
      ForEachMember(head, [&](int member) { Empty(sketch, member); });
      sketch.marks[static_cast<std::size_t>(head)].state = 0;
    }
  }
  const std::uint8_t set = Flags(slot) & (kAngleAlternative | kRatioAlternative);
  if (set && (IsGroupLast(slot) || IsSingle(slot))) {
    const bool complete = IsSingle(slot) || sketch.marks[static_cast<std::size_t>(HeadOf(slot))].state == kSlotMarked;
    if (complete) ClearOtherAlternatives(sketch, set, slot);
  }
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

void ClearMarkSlot(Sketch& sketch, int slot) {
  if (slot < 0 || slot >= kMarkSlotCount) return;
  Empty(sketch, slot);
  if ((Flags(slot) & kGroupMember) && !IsHead(slot)) sketch.marks[static_cast<std::size_t>(HeadOf(slot))].state = 0;
}

bool GroupComplete(const Sketch& sketch, int head) {
  bool complete = true;
  ForEachMember(head, [&](int member) {
    const MarkSlot& mark = sketch.marks[static_cast<std::size_t>(member)];
    complete = complete && mark.object != nullptr && mark.state == kSlotMarked;
  });
  return complete;
}

}  // namespace plinthora
