#pragma once
// The 21 mark slots of a sketch (Sketch::marks) that the Transform commands and the rotate and
// dilate arrow tools read. A slot holds an object of its required kind with state 3. Slots form
// groups; a multi-slot group is marked member by member, its last slot last, and its first slot (the
// head, which holds no object) then carries the group's state: 3 when every member is marked. The
// angle alternatives (slots 5..9) and the ratio alternatives (10..17) exclude each other.
//
// This is the slots' own bookkeeping; marking objects by command is in core/marks.h.

#include <array>
#include <cstdint>

#include "core/kind_table.h"

namespace plinthora {

struct SketchObject;

inline constexpr int kMarkSlotCount = 21;

struct MarkSlot {
  SketchObject* object = nullptr;
  std::int32_t state = 0;
};
using MarkSlots = std::array<MarkSlot, kMarkSlotCount>;

enum MarkSlotIndex : int {
  kMarkCentre = 0,
  kMarkMirror = 1,
  kMarkVector = 2,           // head
  kMarkVectorEnd = 3,
  kMarkVectorStart = 4,
  kMarkAngle = 5,            // head
  kMarkAngleLast = 6,
  kMarkAngleVertex = 7,
  kMarkAngleFirst = 8,
  kMarkAngleMeasurement = 9,
  kMarkScaleFactor = 10,
  kMarkSegmentRatio = 11,    // head
  kMarkRatioDenominator = 12,
  kMarkRatioNumerator = 13,
  kMarkPointRatio = 14,      // head
  kMarkRatioNumeratorEnd = 15,
  kMarkRatioDenominatorEnd = 16,
  kMarkRatioCommon = 17,
  kMarkFirstDistance = 18,
  kMarkSecondDistance = 19,
  kMarkCoordinateSystem = 20,
};

enum MarkGroupFlag : std::uint8_t {
  kGroupFirst = 0x1,       // first slot of a group (the head of a multi-slot group)
  kGroupMember = 0x2,      // part of a multi-slot group
  kGroupLast = 0x4,        // last slot of a group
  kAngleAlternative = 0x8,
  kRatioAlternative = 0x10,
};

inline constexpr std::int32_t kSlotMarked = 3;

struct MarkSlotInfo {
  Kind requiredKind;  // none for group heads, which never hold an object
  std::uint8_t groupFlags;
};
extern const std::array<MarkSlotInfo, kMarkSlotCount> kMarkSlotTable;

// The slot's group flags, and what they make of it.
[[nodiscard]] std::uint8_t MarkSlotFlags(int slot);
[[nodiscard]] bool IsGroupHead(int slot);
[[nodiscard]] bool IsGroupLast(int slot);
[[nodiscard]] bool IsSingleSlot(int slot);
// The head of the multi-slot group a member belongs to.
[[nodiscard]] int GroupHeadOf(int slot);

// Members of the group headed by `head`: the slots after it up to its last slot.
template <typename Visit>
void ForEachGroupMember(int head, Visit visit) {
  for (int slot = head + 1; slot < kMarkSlotCount; ++slot) {
    visit(slot);
    if (MarkSlotFlags(slot) & kGroupLast) break;
  }
}

// Empties a slot; the object it held keeps its marked bit only while another slot holds it.
void EmptyMarkSlot(MarkSlots& marks, int slot);
// Puts the object in the slot, marked.
void PutInMarkSlot(MarkSlots& marks, int slot, SketchObject& object);

// Clears one slot (and the state of its group's head); the object keeps its marked bit only while
// it still occupies another slot.
void ClearMarkSlot(MarkSlots& marks, int slot);
// Clears every slot that holds the object.
void ClearMarks(MarkSlots& marks, const SketchObject& object);

// Whether every member of the group headed by `head` is marked.
[[nodiscard]] bool GroupComplete(const MarkSlots& marks, int head);

}  // namespace plinthora
