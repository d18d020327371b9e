/*
 * Creates, frees and serializes object records. AllocateObject stamps a run-wide uid, copies the
 * template's fields and picks the payload variant: PayloadForObject handles the analytic text
 * constructions, and PayloadForClass handles the rest by the class's storage shape, then by class.
 * FreeObject lets the class's freePayload release what the payload owns before the record is
 * deleted; ObjectDeleter routes ObjectPtr through it. TransferDataWords moves construction data
 * through a Transfer in whichever direction it runs.
 */
#include "core/sketch_object.h"

#include <bit>

#include "core/transfer.h"


namespace plinthora {

// Transfer copies memory bytes into files as they are, so the byte order of the machine must match
// the files' order.
static_assert(std::endian::native == std::endian::little, "files and memory images are little-endian");

// The storage shape decides first: polygon and arc payloads are boxed, while point, straight and
// circle payloads are held directly.
Payload PayloadForClass(ObjectClass objectClass) {
  switch (ClassInfo(objectClass).shape) {
    case kShapePoint: return PointPayload{};
    case kShapeStraight: return StraightPayload{};
    case kShapeCircle: return CirclePayload{};
    case kShapePolygon: return Boxed<PolygonPayload>();
    case kShapeArc: return Boxed<ArcPayload>();
    case kShapeNone: break;
  }
  // Only classes whose shape is kShapeNone reach this point; an axis stores a straight payload
  // even so.
  if (objectClass == ObjectClass::kAxis) return StraightPayload{};
  switch (objectClass) {
    case ObjectClass::kText: return Boxed<TextPayload>();
    case ObjectClass::kMeasurement: return Boxed<MeasurementPayload>();
    case ObjectClass::kCalculation: return Boxed<CalculationPayload>();
    case ObjectClass::kCoordinateSystem: return CoordinateSystemPayload{};
    case ObjectClass::kLocus: return Boxed<LocusPayload>();
    case ObjectClass::kIterationRule: return Boxed<IterationRulePayload>();
    case ObjectClass::kIteratedImage: return Boxed<IteratedImagePayload>();
    case ObjectClass::kActionButton: return Boxed<ButtonPayload>();
    default: return std::monostate{};
  }
}

// Text objects built by the four coordinate and equation constructions carry an analytic payload
// instead of the plain text payload their class would give.
Payload PayloadForObject(ObjectClass objectClass, Construction construction) {
  if (objectClass == ObjectClass::kText) {
    switch (construction) {
      case Construction::kCoordinatesText:
      case Construction::kCoordinatesTextOnSystem:
      case Construction::kLinearEquationText:
      case Construction::kQuadraticEquationText: return Boxed<AnalyticPayload>();
      default: break;
    }
  }
  return PayloadForClass(objectClass);
}

ObjectPtr AllocateObject(ObjectClass objectClass, const ObjectTemplate& objectTemplate) {
  // The counter is shared by all records and only ever grows, so a uid stays unique for the run
  // even after its record is freed.
  static std::uint64_t nextUid = 1;
  ObjectPtr object(new SketchObject);
  object->uid = nextUid++;
  object->objectClass = objectClass;
  object->construction = objectTemplate.construction;
  object->traced = objectTemplate.traced;
  object->visibility = objectTemplate.visibility;
  object->lineStyle = objectTemplate.lineStyle;
  object->colour = objectTemplate.colour;
  object->payload = PayloadForObject(objectClass, objectTemplate.construction);
  return object;
}

void FreeObject(SketchObject* object) {
  if (object == nullptr) return;
  // The payload is released before the record because the class hook needs the record's payload to
  // find what it owns.
  if (auto freePayload = OpsOf(*object).freePayload) freePayload(*object);
  delete object;
}

void ObjectDeleter::operator()(SketchObject* object) const { FreeObject(object); }

Result TransferDataWords(SketchObject& object, Transfer& transfer, std::size_t words) {
  if (transfer.Reading()) {
    // The length is checked before allocating: 3 words need 12 remaining bytes, and with fewer the
    // data is left as it was.
    if (transfer.Remaining() < words * 4) return kNoticeUnknownObjects;
    object.constructionData = DataListHandle::Create(static_cast<std::uint32_t>(words), static_cast<std::uint32_t>(words));
    for (std::uint32_t& word : object.constructionData) transfer.U32(word);
  } else {
    // The data must already hold at least `words` entries, because each one is read by index.
    for (std::size_t i = 0; i < words; ++i) {
      std::uint32_t word = object.constructionData.Entry(i);
      transfer.U32(word);
    }
  }
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

bool LabelFollowsGeometry(const SketchObject& object) {
  switch (ClassInfo(object.objectClass).labelFollows) {
    case LabelFollows::kAlways:
      return true;
    case LabelFollows::kNever:
      return false;
    case LabelFollows::kWhenTracingPoint:
      // A locus follows its geometry when what it traces is a point; loci record that class.
      return false;
  }
  return false;
}

}  // namespace plinthora
