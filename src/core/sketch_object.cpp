#include "core/sketch_object.h"

#include <bit>

#include "core/class_table.h"

namespace plinthora {

static_assert(std::endian::native == std::endian::little, "files and memory images are little-endian");

Payload PayloadForClass(int objectClass) {
  switch (ClassInfo(objectClass).shape) {
    case kShapePoint: return PointPayload{};
    case kShapeStraight: return StraightPayload{};
    case kShapeCircle: return CirclePayload{};
    case kShapePolygon: return Boxed<PolygonPayload>();
    case kShapeArc: return Boxed<ArcPayload>();
    case kShapeNone: break;
  }
  if (objectClass == kClassAxis) return StraightPayload{};
  return std::monostate{};
}

ObjectPtr AllocateObject(int objectClass, const ObjectTemplate& objectTemplate) {
  static std::uint64_t nextUid = 1;
  ObjectPtr object(new SketchObject);
  object->uid = nextUid++;
  object->objectClass = objectClass;
  object->construction = objectTemplate.construction;
  object->traced = objectTemplate.traced;
  object->visibility = objectTemplate.visibility;
  object->lineStyle = objectTemplate.lineStyle;
  object->colour = objectTemplate.colour;
  object->payload = PayloadForClass(objectClass);
  return object;
}

void FreeObject(SketchObject* object) {
  if (object == nullptr) return;
  if (auto freePayload = OpsOf(*object).freePayload) freePayload(*object);
  delete object;
}

void ObjectDeleter::operator()(SketchObject* object) const { FreeObject(object); }

}  // namespace plinthora
