#pragma once
// SketchObject: every thing a user sees in a sketch is one of these records, a common header
// followed by its class's payload. Three numbers place it in the static tables: its construction
// (how it is defined from its parents), its class (storage shape and operations) and its kind
// (the naming category shown to the user).
//
// An object is either outside any sketch (its sketch links are kUnlinked: being built, or held by
// an undo step) or in exactly one sketch, in construction order and in one layer ring.

#include <cstdint>
#include <memory>
#include <string>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/geometry_types.h"
#include "core/kind_table.h"
#include "core/object_list.h"
#include "core/payloads.h"
#include "text/mfs_style.h"

namespace plinthora {

// Drawing attribute bits.
enum ObjectAttribute : std::uint8_t {
  kAttrEmphasised = 0x01,
  kAttrStrongFade = 0x04,
  kAttrCurrentFade = 0x08,
  kAttrOpaqueInterior = 0x80,
};

// Marks used while dependents are collected.
enum RecomputeMarkBits : std::int32_t {
  kMarkDependent = 0x1,
  kMarkMoved = 0x4,
  kMarkMovedAlso = 0x8,
};

inline constexpr std::int32_t kMarkSlotBit = 0x8000;  // markBits: the object occupies a mark slot

// Label settings and position of an object.
struct LabelBlock {
  std::int32_t shown = 0;            // drawn in the sketch (first: every redraw asks)
  std::string text;
  std::int16_t subscriptStart = -1;  // "[" opening a trailing bracketed part; 0 none; -1 unknown
  std::int32_t source = 0;           // level the text came from (0 none .. 8 guard)
  std::uint16_t setting = 0;         // carried unchanged through documents
  double anchor = 9101966.0335;      // parameter along the path; this value means "not placed"
  std::int16_t offsetX = 8;
  std::int16_t offsetY = 5;
  std::int16_t boxLeft = 0, boxTop = 0, boxWidth = -1, boxHeight = 0;  // negative width: stale
  friend bool operator==(const LabelBlock&, const LabelBlock&) = default;
};

inline constexpr double kLabelNotPlaced = 9101966.0335;

// Bit of the label setting: the object's use-label flag. In a sketch its label goes with it into a
// custom tool; a tool's step gives its label to the objects it makes; a tool's given is matched
// automatically to a sketch object with its label (an assumed given).
inline constexpr std::uint16_t kLabelSettingUseLabel = 0x0001;

struct SketchObject;

// The "not linked" value of sketch, selection, layer and motion links.
inline SketchObject* const kUnlinked = reinterpret_cast<SketchObject*>(~std::uintptr_t{0});

struct SketchObject {
  // The fields every recomputation and every drawing pass reads come first, next to each other.
  Construction construction = Construction::kFree;
  ObjectClass objectClass = ObjectClass::kText;
  std::int32_t exists = 0;
  std::int32_t visibility = 0;  // 0 shown; 1 ordinary hidden (counted by the sketch); documents keep 0..4
  std::int32_t toolSlot = -1;
  std::int32_t recomputeCount = 0;
  std::int32_t recomputeMark = 0;
  std::int32_t selectable = 1;
  std::int32_t hitExcluded = 0;
  std::uint8_t attributes = 0;
  Rect16 bounds{};
  Rect16 extentBounds{};
  ObjectListHandle parents;
  SketchObject* nextMoved = nullptr;
  Payload payload;
  LabelBlock label;

  ObjectListHandle children;
  DataListHandle constructionData;
  std::int32_t traced = 0;
  std::int32_t lineStyle = 1;
  Kind kind = Kind::kNone;
  std::uint32_t colour = 0;     // 0x00BBGGRR
  MfsStyle textStyle;

  SketchObject* prevInSketch = kUnlinked;
  SketchObject* nextInSketch = kUnlinked;
  SketchObject* nextSelected = kUnlinked;  // kUnlinked: not selected; null: last selected
  SketchObject* layerPrev = kUnlinked;
  SketchObject* layerNext = kUnlinked;
  std::int32_t markBits = 0;
  SketchObject* nextInMotion = kUnlinked;
  std::int32_t serial = 0;
  std::int32_t motionState = 0;
  // Kept by documents: a clear flag is written as its own record and read back.
  std::int32_t persistent = 1;
  // While the object is out of its sketch (held by an undo step): the object it followed in
  // construction order, so that it can go back to the same place.
  SketchObject* removedAfter = nullptr;
  // Identity of the record for the whole run (never reused), for tools that follow objects by
  // number across undo and redo.
  std::uint64_t uid = 0;

  [[nodiscard]] bool InSketch() const { return prevInSketch != kUnlinked; }
  [[nodiscard]] bool IsSelected() const { return nextSelected != kUnlinked; }
  [[nodiscard]] bool IsShown() const { return visibility == 0; }
  [[nodiscard]] bool Exists() const { return exists != 0; }
  [[nodiscard]] SketchObject* Parent(std::size_t i) const { return parents.Entry(i); }
  [[nodiscard]] std::uint32_t ParentCount() const { return parents.Count(); }

  // The payload as the class says it is; the class must hold that payload.
  PointPayload& point() { return *std::get_if<PointPayload>(&payload); }
  const PointPayload& point() const { return *std::get_if<PointPayload>(&payload); }
  StraightPayload& straight() { return *std::get_if<StraightPayload>(&payload); }
  const StraightPayload& straight() const { return *std::get_if<StraightPayload>(&payload); }
  CirclePayload& circle() { return *std::get_if<CirclePayload>(&payload); }
  const CirclePayload& circle() const { return *std::get_if<CirclePayload>(&payload); }
  PolygonPayload& polygon() { return *PolygonIf(payload); }
  const PolygonPayload& polygon() const { return *PolygonIf(payload); }
  ArcPayload& arc() { return *ArcIf(payload); }
  const ArcPayload& arc() const { return *ArcIf(payload); }
};

// The fields a new object copies from its template.
struct ObjectTemplate {
  Construction construction = Construction::kFree;
  std::int32_t traced = 0;
  std::int32_t visibility = 0;
  std::int32_t lineStyle = 1;
  Kind kind = Kind::kPoint;
  std::uint32_t colour = 0;
};

// Objects are owned through this pointer while they are outside a sketch; a sketch owns the
// objects in its construction order and releases them when it is destroyed.
struct ObjectDeleter {
  void operator()(SketchObject* object) const;
};
using ObjectPtr = std::unique_ptr<SketchObject, ObjectDeleter>;

// A new record of class `objectClass` with the template's fields copied, links unlinked,
// lists empty and the label cleared; kind is left to the caller. Throws std::bad_alloc.
[[nodiscard]] ObjectPtr AllocateObject(ObjectClass objectClass, const ObjectTemplate& objectTemplate);

// Whether the class's label is re-placed when the object's geometry changes.
[[nodiscard]] bool LabelFollowsGeometry(const SketchObject& object);

// Moves `words` words of the object's construction data, as a construction's transferData does:
// reading replaces the data when that many words remain; notice 9 when the record cannot hold them.
[[nodiscard]] Result TransferDataWords(SketchObject& object, Transfer& transfer, std::size_t words);

// Frees what the payload owns (the class's freePayload) and the record.
void FreeObject(SketchObject* object);

[[nodiscard]] inline ObjectClass ObjectClassOf(const SketchObject& object) { return object.objectClass; }
[[nodiscard]] inline Construction ConstructionOf(const SketchObject& object) { return object.construction; }

[[nodiscard]] inline const ObjectClassInfo& ClassInfo(const SketchObject& object) { return ClassInfo(object.objectClass); }
[[nodiscard]] inline const ClassOps& OpsOf(const SketchObject& object) { return ClassInfo(object.objectClass).ops; }
[[nodiscard]] inline const ConstructionInfo& ConstructionInfoOf(const SketchObject& object) {
  return ConstructionInfoOf(object.construction);
}

}  // namespace plinthora
