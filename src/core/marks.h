#pragma once
// Marked objects: the 21 mark slots of a sketch (Sketch::marks) that the Transform commands and the
// rotate and dilate arrow tools read. A slot holds an object of its required kind with state 3.
// Slots form groups; a multi-slot group is marked member by member, its last slot last, and its
// first slot (the head, which holds no object) then carries the group's state: 3 when every member
// is marked. The angle alternatives (slots 5..9) and the ratio alternatives (10..17) exclude each
// other: completing one alternative clears the others of its set.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/mark_slots.h"
#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// Told when marks change (menu texts that name the marked objects).
void NotifyMarksChanged(Sketch& sketch);

// Marks `object` in `slot`; false when its kind does not fit the slot (or the slot is a head).
bool Mark(Sketch& sketch, int slot, SketchObject& object, bool notify);

// The Mark commands of the Transform menu, and which slots they fill from the selected objects (in
// the order of selection): the centre is the first point and the mirror the first straight object;
// an angle is three points (first, vertex, last) or an angle measurement; a ratio is two straight
// objects (numerator, denominator), three points (common first point, denominator end, numerator
// end) or a measurement (the scale factor); a vector runs from the first point to the second; each
// distance measurement becomes the second marked distance, the earlier one moving to the first.
enum class MarkCommand { kCentre, kMirror, kAngle, kRatio, kVector, kDistance };
// False when the objects do not make what the command marks.
bool MarkObjects(Sketch& sketch, MarkCommand command, std::span<SketchObject* const> objects);

// The objects that the command's slots hold now, each once, for the window to point out after the
// command ran: the centre; the mirror; the vector's start and end; the marked angle (its three
// points or its measurement); the marked ratio (whichever alternative holds); the latest distance;
// the coordinate system (`kSystem`).
enum class MarkShown { kCentre, kMirror, kAngle, kRatio, kVector, kDistance, kSystem };
[[nodiscard]] std::vector<SketchObject*> MarkedObjects(const Sketch& sketch, MarkShown command);

}  // namespace plinthora
