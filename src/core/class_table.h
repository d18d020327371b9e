#pragma once
// The object class table: per class, the storage shape of the record, its operations and how its
// objects travel in documents. A class without an operation has a null slot, and every caller
// skips it.

#include <array>
#include <cstdint>
#include <optional>

#include "core/geometry_types.h"
#include "core/kind_table.h"
#include "core/numbering.h"
#include "core/result.h"
#include "text/mfs_node.h"

namespace plinthora {

struct Sketch;
struct MfsResolver;

class DrawSurface;
class Transfer;
struct DrawContext;
struct DrawTransform;
struct TransformRecord;
struct PointMap;
struct PayloadArguments;
struct SectionFormat;
struct SketchObject;

// Every class, in class-table order.
enum class ObjectClass : std::int32_t {
  kText = 0,
  kPoint = 1,
  kStraight = 2,
  kCircle = 3,
  kPolygonInterior = 4,
  kCircleInterior = 5,
  kLocus = 6,
  kMeasurement = 7,
  kCoordinateSystem = 8,
  kAxis = 9,
  kActionButton = 10,
  kCalculation = 11,
  kArc = 12,
  kArcInterior = 13,
  kIterationRule = 14,
  kIteratedImage = 15,
  kPicture = 16,
  kTable = 17,
};
inline constexpr int kObjectClassCount = 18;

struct ClassOps {
  // Drawing is told the pass's settings (colours, fading, interior mode) through the context; it
  // never looks them up.
  void (*draw)(DrawSurface& surface, const DrawContext& context, const SketchObject& object) = nullptr;
  void (*drawSelection)(DrawSurface& surface, const DrawContext& context, const SketchObject& object) = nullptr;
  void (*drawTransformed)(DrawSurface& surface, const DrawContext& context, const SketchObject& object,
                          const DrawTransform& transform) = nullptr;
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
  // Text content: makes the object's text again after a label it shows has changed.
  void (*labelsChanged)(Sketch& sketch, SketchObject& object) = nullptr;
  // The object's value as formatted text where its texts show it ("+" of a template): a
  // calculation's typeset expression. `resolver` is the text's resolver (an ObjectResolver).
  MfsResult (*valueNode)(const MfsResolver& resolver, const SketchObject& object, MfsNode* parent,
                         MfsNode** out) = nullptr;
  // A parent of the object was shown or hidden (an action button's toggle follows its targets).
  void (*parentVisibilityChanged)(Sketch& sketch, SketchObject& object) = nullptr;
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

// Moves the class's definition record (2300 + class) of an object in a document.
using ReadDefinitionFn = Result (*)(SketchObject& object, Transfer& transfer, const SectionFormat& format);

struct ObjectClassInfo {
  ObjectClass number;                // equals the row's position
  const char* name = "";
  ClassShape shape = kShapeNone;
  ClassOps ops{};
  ObjectClass family = ObjectClass::kText;  // the class an image of this class gets
  LabelFollows labelFollows = LabelFollows::kNever;
  std::int8_t layer = 0;             // 0..11, or kLayerComputed
  bool traceable = false;
  bool hasLineStyle = false;
  bool furtherFlag = false;
  bool usesExtentBounds = false;
  ClassCategory category = kCategoryGeometric;
  std::int8_t intersectable = 0;     // 0 no, -1 yes
  std::int8_t attributeGroup = 3;    // 0 text-like, 1 button and picture, 3 geometric
  std::int8_t colourSlot = 0;        // index into the sketch's eleven default colours

  // Documents. Objects of a class this version does not build are skipped when read (notice 9)
  // and left out when written (notice 10).
  bool built = false;
  bool hasState = false;             // a free object carries its own state, record 2200 + class
  bool hasDefinition = false;        // record 2300 + class follows the parents
  ReadDefinitionFn readDefinition = nullptr;
  // The object's kind must be one of these kinds or one of their special kinds (kNone ends the list).
  std::array<Kind, 3> kindRoots{};
};

extern const std::array<ObjectClassInfo, kObjectClassCount> kObjectClassTable;

[[nodiscard]] inline const ObjectClassInfo& ClassInfo(ObjectClass objectClass) {
  return kObjectClassTable[IndexOf(objectClass)];
}

// The class a document's class code names: documents store the class number (0..17); code 18 and
// anything else is invalid.
[[nodiscard]] std::optional<ObjectClass> ClassFromFileCode(int code);

// Whether an object of `objectClass` may have `kind` (so that whatever looks at the kind finds the
// payload it expects).
[[nodiscard]] bool KindFitsClass(Kind kind, ObjectClass objectClass);

}  // namespace plinthora
