/*
 * Holds the per-slot table of required kind and group flags, and the bookkeeping that puts objects
 * into and takes them out of a sketch's mark slots. Group structure comes only from the flags: a
 * head carries kGroupFirst and kGroupMember, members kGroupMember, the last member also
 * kGroupLast, and a single slot kGroupFirst and kGroupLast. Every removal goes through
 * EmptyMarkSlot, which keeps an object's kMarkSlotBit set exactly while some slot holds it.
 */
#include "core/mark_slots.h"

#include <algorithm>

#include "core/sketch_object.h"

namespace plinthora {

namespace {

// A head is a first slot that is also a member, which is the pair IsGroupHead tests for.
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

// Indexes the table without a range check, so the slot must be 0..20.
std::uint8_t MarkSlotFlags(int slot) { return kMarkSlotTable[static_cast<std::size_t>(slot)].groupFlags; }
bool IsGroupHead(int slot) {
  return (MarkSlotFlags(slot) & (kGroupFirst | kGroupMember)) == (kGroupFirst | kGroupMember);
}
// Single slots also carry kGroupLast but are excluded by kGroupFirst, so only slots 4, 8, 13 and
// 17 count.
bool IsGroupLast(int slot) { return (MarkSlotFlags(slot) & (kGroupLast | kGroupFirst)) == kGroupLast; }
bool IsSingleSlot(int slot) { return (MarkSlotFlags(slot) & (kGroupFirst | kGroupLast)) == (kGroupFirst | kGroupLast); }

// Steps down to the nearest head; from a single slot it still walks back to an earlier head (slot
// 9 gives 5), and with no head below it stops at 0.
int GroupHeadOf(int slot) {
  while (slot > 0 && !IsGroupHead(slot)) --slot;
  return slot;
}

void EmptyMarkSlot(MarkSlots& marks, int slot) {
  MarkSlot& mark = marks[static_cast<std::size_t>(slot)];
  SketchObject* previous = mark.object;
  mark = {};
  // The slot is reset before the scan, so only another slot can keep the bit set.
  const bool elsewhere = std::any_of(marks.begin(), marks.end(), [previous](const MarkSlot& other) { return other.object == previous; });
  if (previous && !elsewhere) previous->markBits &= ~kMarkSlotBit;
}

void PutInMarkSlot(MarkSlots& marks, int slot, SketchObject& object) {
  // Emptying first lets the previous occupant lose its bit if this was its only slot.
  EmptyMarkSlot(marks, slot);
  MarkSlot& mark = marks[static_cast<std::size_t>(slot)];
  mark.object = &object;
  mark.state = kSlotMarked;
  object.markBits |= kMarkSlotBit;
}

void ClearMarkSlot(MarkSlots& marks, int slot) {
  if (slot < 0 || slot >= kMarkSlotCount) return;
  EmptyMarkSlot(marks, slot);
  // Losing a member makes the group incomplete, so the head's state drops to 0.
  if ((MarkSlotFlags(slot) & kGroupMember) && !IsGroupHead(slot)) marks[static_cast<std::size_t>(GroupHeadOf(slot))].state = 0;
}

void ClearMarks(MarkSlots& marks, const SketchObject& object) {
  for (int slot = 0; slot < kMarkSlotCount; ++slot)
    if (marks[static_cast<std::size_t>(slot)].object == &object) ClearMarkSlot(marks, slot);
}

bool GroupComplete(const MarkSlots& marks, int head) {
  bool complete = true;
  ForEachGroupMember(head, [&](int member) {
    const MarkSlot& mark = marks[static_cast<std::size_t>(member)];
    complete = complete && mark.object != nullptr && mark.state == kSlotMarked;
  });
  return complete;
}

}  // namespace plinthora
