#pragma once
// How objects travel in documents, per class and per construction, and the checks a reader applies
// before it lets an object into a sketch: a document is outside input, and every later routine
// (recompute, drawing, hit testing) relies on an object's class, kind and parents fitting its
// construction.

#include <array>
#include <cstdint>
#include <span>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/result.h"
#include "core/sketch_object.h"

namespace plinthora {

class Transfer;
struct SectionFormat;

// Moves the class data (record 2300 + class) of an object.
using ClassDataFn = Result (*)(SketchObject& object, Transfer& transfer, const SectionFormat& format);

struct ClassRecordInfo {
  // Objects of the class are written and built from documents by this version. Objects of the
  // other classes are skipped when read (notice 9) and left out when written (notice 10).
  bool built;
  // A free object (construction 0) of the class carries its own state, record 2200 + class.
  bool hasState;
  // Record 2300 + class follows the parents; a built class needs its transfer routine.
  bool hasClassData;
  ClassDataFn transferClassData;
  // The object's kind must be one of these kinds or one of their special kinds (0 ends the list).
  std::array<std::int8_t, 3> kindRoots;
};

extern const std::array<ClassRecordInfo, kObjectClassCount> kClassRecordTable;

[[nodiscard]] inline const ClassRecordInfo& ClassRecords(int objectClass) {
  return kClassRecordTable[static_cast<std::size_t>(objectClass)];
}

// Whether this version reads and writes objects of the construction: the geometric constructions
// (free objects, points, straight objects, circles, interiors, intersections, points on paths,
// transformations, arcs). Objects of the others (loci, iteration, measurements, calculations,
// texts, buttons, pictures, tables) are skipped when read (notice 9) and left out when written.
[[nodiscard]] bool ConstructionBuilt(int construction);

// Whether an object of `objectClass` may have `kind` (so that whatever looks at the kind finds the
// payload it expects).
[[nodiscard]] bool KindFitsClass(int kind, int objectClass);

// The fewest parents a construction's routines read.
extern const std::array<std::uint8_t, kConstructionCount> kMinimumParents;

// Whether the parents fit the construction: at least the minimum count, each of the kind its
// position accepts (the construction's entry of the parent-kind table), and distinct where the
// construction says so.
[[nodiscard]] bool ParentsFit(int construction, std::span<SketchObject* const> parents);

// The kind the parent-kind table accepts at `position` for a construction with `count` parents:
// true when `kind` is accepted.
[[nodiscard]] bool ParentKindAccepted(int construction, std::size_t count, std::size_t position, int kind);

}  // namespace plinthora
