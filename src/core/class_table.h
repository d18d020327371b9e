#pragma once
// The object class table: per class, the storage shape of the record and its operations. A class
// without an operation has a null slot, and every caller skips it.

#include <array>
#include <cstdint>

#include "core/geometry_types.h"
#include "core/result.h"
#include "core/sketch_object.h"

namespace plinthora {

class DrawSurface;
class Transfer;
struct DrawTransform;
struct TransformRecord;
struct PointMap;
struct PayloadArguments;

struct ClassOps {
  void (*draw)(DrawSurface& surface, const SketchObject& object) = nullptr;
  void (*drawSelection)(DrawSurface& surface, const SketchObject& object) = nullptr;
  void (*drawTransformed)(DrawSurface& surface, const SketchObject& object, const DrawTransform& transform) = nullptr;
  void (*refreshScreenGeometry)(SketchObject& object) = nullptr;
  bool (*hitTestPoint)(const SketchObject& object, int h, int v) = nullptr;
  bool (*hitTestRect)(const SketchObject& object, const Rect16& rect) = nullptr;
  // Called once after creation with the construction's extra arguments; with a null object it only
  // releases the arguments. Returning false aborts the construction.
  bool (*initPayload)(SketchObject* object, const PayloadArguments* arguments) = nullptr;
  void (*freePayload)(SketchObject& object) = nullptr;
  Result (*transferPayload)(SketchObject& object, Transfer& transfer) = nullptr;
  void (*copyState)(const SketchObject& from, SketchObject& to) = nullptr;
  // Recomputes destination's geometry from source's defining points passed through `map`;
  // source and destination may be the same object.
  void (*mapPoints)(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                    const PointMap& map) = nullptr;
};

enum ClassShape : std::int8_t {
  kShapePoint = 0,
  kShapeStraight = 1,
  kShapeCircle = 2,
  kShapePolygon = 3,
  kShapeArc = 4,
  kShapeNone = 6,
};

enum ClassCategory : std::int8_t {
  kCategoryGeometric = 0,
  kCategoryText = 1,
  kCategoryValue = 2,
  kCategoryButton = 3,
  kCategoryTable = 4,
  kCategoryRule = 7,  // rules, images and pictures: no default text style, no bounds routine
};

inline constexpr int kLayerComputed = 13;  // a Locus or IteratedImage takes its layer from elsewhere
inline constexpr int kLayerCount = 12;

// Label placement policy of a class.
enum class LabelFollows : std::int8_t { kNever, kAlways, kWhenTracingPoint };

struct ObjectClassInfo {
  std::int8_t number;
  const char* name;
  ClassShape shape;
  ClassOps ops;
  std::int8_t family;          // the class an image of this class gets
  Result (*readDefinition)(SketchObject& object, Transfer& transfer);
  LabelFollows labelFollows;
  std::int8_t layer;           // 0..11, or kLayerComputed
  bool traceable;
  bool hasLineStyle;
  bool furtherFlag;
  bool usesExtentBounds;
  ClassCategory category;
  std::int8_t intersectable;   // 0 no, -1 yes
  std::int8_t attributeGroup;  // 0 text-like, 1 button and picture, 3 geometric
  std::int8_t colourSlot;      // index into the sketch's eleven default colours
};

extern const std::array<ObjectClassInfo, kObjectClassCount> kObjectClassTable;

[[nodiscard]] inline const ObjectClassInfo& ClassInfo(int objectClass) {
  return kObjectClassTable[static_cast<std::size_t>(objectClass)];
}
[[nodiscard]] inline const ClassOps& OpsOf(const SketchObject& object) { return ClassInfo(object.objectClass).ops; }

// Documents store the class number; the reader maps codes through this array, whose last entry
// (code 18) marks an invalid class.
inline constexpr std::array<std::int8_t, 19> kClassFromFileCode = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                                   10, 11, 12, 13, 14, 15, 16, 17, -1};

// Whether the class's label is re-placed when the object's geometry changes.
[[nodiscard]] bool LabelFollowsGeometry(const SketchObject& object);

}  // namespace plinthora
