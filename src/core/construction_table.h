#pragma once
// The construction table: how an object is defined from its parents. The construction number of
// an object is the position of its row (0..92).

#include <array>
#include <cstdint>
#include <span>

#include "core/result.h"
#include "core/sketch_object.h"

namespace plinthora {

class Transfer;
struct Sketch;

inline constexpr int kConstructionCount = 93;
inline constexpr int kFileCodeCount = 95;

inline constexpr int kClassOfFirstParent = 20;  // result class: the family class of the first parent
inline constexpr int kKindOfFirstParent = 76;   // default kind: the first parent's, generalised
inline constexpr int kKindLocusRule = 77;       // default kind: 37 when tracing a point, else 38
inline constexpr int kNoTransformVariant = 21;
inline constexpr int kNoMeasurementVariant = 18;
inline constexpr int kResponseUnaffected = 7;   // moving the parent does not affect the child

// Construction flags.
enum ConstructionFlag : std::uint32_t {
  kFlagNeedsParents = 0x1,        // exists only while all parents exist
  kFlagFree = 0x2,                // position is its own data
  kFlagOnPath = 0x4,              // point on a path keeping a parameter
  kFlagConstrainedPoint = 0x8,    // can be split from what defines it
  kFlagCarried = 0x10,            // carried without behaviour
  kFlagTiesParents = 0x20,        // splitting a shared point keeps its parents in one group
  kFlagUsesValue = 0x40,          // a value parent is used as a length, angle or number
  kFlagShowsValues = 0x80,        // shows its parents' values
  kFlagStyleFromParent = 0x100,   // line style and colour from the first parent
  kFlagFunctionValue = 0x200,
  kFlagThroughFirst = 0x400,      // passes through its first parent (a point)
  kFlagThroughSecond = 0x800,     // passes through its second parent (a point)
  kFlagOnFirst = 0x1000,          // the point lies on its first parent
  kFlagLabelFromSecond = 0x2000,
  kFlagDerivedLabel = 0x4000,
  kFlagCompanionMask = 0x38000,   // bits 15..17: companion code on deletion
  kFlagNeverExists = 0x40000,
};
inline constexpr int kCompanionShift = 15;

enum DuplicateTest : std::int8_t {
  kDupNever = 0,
  kDupSameParents = 1,
  kDupSameData = 2,
  kDupSameData3 = 3,
  kDupEitherOrder = 4,
  kDupEitherOrderOrSharedPoint = 5,
  kDupRotation = 6,
  kDupReflection = 7,
  kDupFirstParent = 9,
  kDupMeasurement = 10,
  kDupCalculation = 11,
};

// Recomputes an object from its parents: writes its payload and may clear exists.
using RecomputeFn = void (*)(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
// Moves the construction data's saved state, as a class's transferPayload does for the payload.
using TransferDataFn = Result (*)(SketchObject& object, Transfer& transfer);

struct ParentResponses {
  // [mode][position]: mode 0 translate, 1 rotate, 2 dilate; positions above 4 use the fifth.
  std::array<std::array<std::int8_t, 5>, 3> codes;
};

struct ConstructionInfo {
  std::int8_t fileCode;
  std::int8_t resultClass;     // class number, or kClassOfFirstParent
  std::int8_t defaultKind;     // kind number, or kKindOfFirstParent / kKindLocusRule
  DuplicateTest duplicateTest;
  std::uint16_t distinctRule;  // 0 none, 255 all different, 1 at least three, else position-set bytes
  std::uint16_t parentKindStart;
  std::int8_t transformVariant;    // 0..20, kNoTransformVariant
  std::int8_t measurementVariant;  // 0..17, kNoMeasurementVariant
  std::int16_t descriptionItem;    // list 11 (descriptions) and list 13 (script steps)
  std::int16_t descriptionCount;
  RecomputeFn recompute;
  TransferDataFn transferData;
  std::uint32_t flags;
  std::int8_t derivedFromParent;   // position of the parent this object is an image or offshoot of
  std::int16_t extraNumber;
  std::int8_t reasonItem;          // list 12 item used when it does not exist for a reason of its own
  ParentResponses responses;

  [[nodiscard]] constexpr int CompanionCode() const { return static_cast<int>((flags & kFlagCompanionMask) >> kCompanionShift); }
  [[nodiscard]] constexpr std::int8_t Response(int mode, std::size_t position) const {
    return responses.codes[static_cast<std::size_t>(mode)][position > 4 ? 4 : position];
  }
};

extern const std::array<ConstructionInfo, kConstructionCount> kConstructionTable;
// File code -> construction number; -1 for invalid codes.
extern const std::array<std::int8_t, kFileCodeCount> kConstructionFromFileCode;

[[nodiscard]] inline const ConstructionInfo& ConstructionInfoOf(int construction) {
  return kConstructionTable[static_cast<std::size_t>(construction)];
}
[[nodiscard]] inline const ConstructionInfo& ConstructionInfoOf(const SketchObject& object) {
  return ConstructionInfoOf(object.construction);
}

// The class of an object of `construction` with these parents.
[[nodiscard]] int ResultClass(int construction, std::span<SketchObject* const> parents);

// Whether these parents satisfy the construction's parent distinctness rule.
[[nodiscard]] bool ParentsDistinct(int construction, std::span<SketchObject* const> parents);

// The parent-kind table: for each parent position in turn the kind it accepts (special values
// 79, 80, 81, 83 as described with the table).
inline constexpr int kParentKindCount = 110;
extern const std::array<std::int8_t, kParentKindCount> kParentKindTable;

}  // namespace plinthora
